#pragma once
// The control centre's data: the sample list under the current filter and the lab requests of one
// sample. The list shows its first page at once and reads the rest on a worker thread, so that a
// large database never freezes the window; a later filter drops a read still under way.

#include "samplefiltersrc.h"

#include "platform/db/database.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <memory>

class SampleListReader;

// The glyph of an entry status in the grids (its word is entry_status_word), drawn once per grid
// rather than for every cell painted.
class StatusIcons {
public:
    QVariant icon(const QVariant& status) const;

private:
    mutable QList<QIcon> m_icons;
};

// Columns of a list row, in the order of the list SQL.
enum SampleField {
    fQwSampleId = 0,
    fSiteInfo,
    fStationNm,
    fFieldId,
    fSampleStartDt,
    fSampleStartDtInfo,
    fTypeDs,
    fProcessStatus,
    fTypeCd,
    fTypeNm,
    fYarbStatus,
    fZellStatus,
    SampleFieldCount
};

// The sample rows, shown as the grid's columns (see SampleColumn); the fields stay readable by value().
class SampleListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum SampleColumn { cStatus = 0, cType, cXfer, cStartDate, cSite, cFieldId, cStationNm, ColumnCount };

    explicit SampleListModel(QObject* parent = nullptr);
    ~SampleListModel() override;

    // Reads the list again under `list`: its first page before this returns, the rest afterwards.
    // Throws DbError when the first page cannot be read; the rows shown are then kept.
    void load(const brix::db::Connection& db, const SampleListSql& list);
    // True once every row of the last load is in.
    bool isComplete() const { return m_complete; }
    // Rows read per page before the rest is read in the background.
    static constexpr int PageSize = 100;

    QVariant value(int row, SampleField field) const;
    int sampleId(int row) const { return value(row, fQwSampleId).toInt(); }
    int rowOfSample(int qw_sample_id) const;  // -1 when not listed
    bool hasGroundWaterSample() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Rows came in (the first page, or the rest of the list).
    void rowsArrived();
    // Reading the rest of the list failed (not for a read that a later load replaced).
    void readFailed(const QString& message);

private:
    void takeRest(quint64 generation, const brix::db::RowSet& rows, const QString& error);

    brix::db::RowSet m_rows;
    StatusIcons m_icons;
    quint64 m_generation = 0;
    bool m_complete = true;
    std::unique_ptr<SampleListReader> m_reader;
};

// A read-only table of rows with the captions given per column (the lab requests of a sample).
class RowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `columns`: pairs of (field name in the rows, caption); only these are shown.
    RowsModel(QList<QPair<QString, QString>> columns, QObject* parent = nullptr);
    void setRows(const brix::db::RowSet& rows);
    const brix::db::RowSet& rows() const { return m_rows; }
    // The field `statusField` is shown with its status glyph and word.
    void setStatusField(const QString& field) { m_statusField = field; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QPair<QString, QString>> m_columns;
    QString m_statusField;
    StatusIcons m_icons;
    brix::db::RowSet m_rows;
};


// The data module: the connection, the current list and the lab requests of the current sample.
class Tdmmain : public QObject {
    Q_OBJECT

public:
    explicit Tdmmain(QObject* parent = nullptr);  // opens the local database; throws DbError

    const brix::db::Connection& db() const { return m_db; }
    SampleListModel* list() const { return m_list; }
    RowsModel* asrs() const { return m_asrs; }

    // The list under `filter`; DbError when it cannot be read (the rows shown then stay).
    void applyFilter(const SampleListSql& list);
    // The list again under the last filter.
    void refreshtables();
    const SampleListSql& listSql() const { return m_listSql; }

    // The lab requests of one sample (none for 0).
    void loadAsrs(int qw_sample_id);

private:
    brix::db::Connection m_db;
    SampleListModel* m_list;
    RowsModel* m_asrs;
    SampleListSql m_listSql;
};
