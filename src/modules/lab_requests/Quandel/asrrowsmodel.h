#pragma once
// A table of rows read from the database, shown under the captions a window gives; a status column shows
// its glyph and word; one column may be editable, its edits handed to a writer that stores them at once.

#include "platform/db/database.h"

#include <QAbstractTableModel>
#include <QPair>

#include <functional>

class AsrRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `columns`: pairs of (field name in the rows, caption); only these are shown.
    explicit AsrRowsModel(QList<QPair<QString, QString>> columns, QObject* parent = nullptr);
    void setRows(const brix::db::RowSet& rows);
    const brix::db::RowSet& rows() const { return m_rows; }
    QVariant field(int row, const QString& name) const;
    void setStatusField(const QString& field) { m_statusField = field; }
    // The field that can be typed into; `writer` stores (row, text) and throws when it cannot.
    void setEditable(const QString& field, std::function<void(int row, const QString& text)> writer);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void edited();

private:
    QList<QPair<QString, QString>> m_columns;
    QString m_statusField;
    QString m_editField;
    std::function<void(int, const QString&)> m_writer;
    brix::db::RowSet m_rows;
};
