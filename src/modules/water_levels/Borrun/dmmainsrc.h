#pragma once
// The control centre's data: the level list under the current filter and the level commands that
// touch the database. The list reads the keys of all its levels at once and the shown columns of a
// block of rows only when the grid asks for them, so a large database opens and filters quickly.

#include "levelfiltersrc.h"

#include "platform/db/database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

#include <optional>

class LevelListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { cKey = 0, cXfer, cDate, cSite, cStation, ColumnCount };

    explicit LevelListModel(QObject* parent = nullptr);

    // Reads the keys under `list`. Throws DbError; the rows shown are then kept.
    void load(const brix::db::Connection& db, const LevelListSql& list);

    int levelKey(int row) const { return row >= 0 && row < m_keys.size() ? m_keys.at(row) : 0; }
    int rowOfLevel(int key) const;  // -1 when not listed

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows whose shown columns are read in one go.
    static constexpr int BlockSize = 200;

private:
    struct Shown {
        QVariant status;
        QString date, site, station;
    };
    const Shown* shown(int row) const;

    brix::db::Connection m_db;
    QVector<int> m_keys;
    mutable QHash<int, QVector<Shown>> m_blocks;
};

// A ground-water sample that uses a level: its site and start as the messages name them.
struct LinkedSample {
    QString site_info;
    QString sample_dt;
};

class Tdmmain : public QObject {
    Q_OBJECT

public:
    explicit Tdmmain(QObject* parent = nullptr);  // opens the local database; throws DbError

    const brix::db::Connection& db() const { return m_db; }
    LevelListModel* list() const { return m_list; }

    // The list under `list`; DbError when it cannot be read (the rows shown then stay).
    void applyFilter(const LevelListSql& list);
    void refresh();
    const LevelListSql& listSql() const { return m_listSql; }
    // Reads a stretch of the level table from the key `from` on, so that its pages are in the page cache
    // for the first filter by status or date; the key to go on from, or -1 at the end.
    int warmUp(int from) const;
    // The page cache the level list asks of the connection (KiB).
    static constexpr int kListCacheKiB = 65536;

    // The first ground-water sample whose water level is `level`; none when no sample uses it.
    std::optional<LinkedSample> linkedSample(int level) const;
    // Deletes the level and its readings in one transaction, unless a ground-water sample uses it: then
    // nothing is deleted, false, and `message` says which sample. Throws DbError (nothing deleted then).
    bool deletewaterlevel(int level, QString& message) const;

private:
    brix::db::Connection m_db;
    LevelListModel* m_list;
    LevelListSql m_listSql;
};
