#pragma once
// A grid whose rows were read into memory, with one yes/no column shown as a check box that the user
// ticks in place. A tick is written to the database at once, through a write the caller supplies
// (an UPDATE bound by the row's key), so nothing is left pending when the list closes. When the
// write fails the user is told why, the tick goes back and the rows are read again.
//
// Used by the quick-list picker and the pick-lists with a `favorite` column.

#include "platform/db/database.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace brix::ui {

class CheckColumnModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Reads the rows (again). Throws what the database layer throws.
    using Reader = std::function<db::RowSet()>;
    // Stores one tick of the row with `key`. Throws on failure (its message is shown to the user).
    using Writer = std::function<void(const QVariant& key, bool checked)>;

    // `checkColumn` and `keyColumn` are column indexes of the rows the reader returns; the model shows
    // every column of those rows in their order (a view hides what it does not show).
    CheckColumnModel(int checkColumn, int keyColumn, QObject* parent = nullptr);

    void setReader(Reader reader) { m_reader = std::move(reader); }
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // The window a failure message belongs to.
    void setMessageParent(QWidget* parent) { m_messageParent = parent; }

    // Reads the rows through the reader. Rows stay in place (and a view keeps its current row) when
    // the same keys come back in the same order. Throws when reading fails; the rows are then kept.
    void reload();
    // Shows `rows` in place of the current ones.
    void setRows(const db::RowSet& rows);

    int checkColumn() const { return m_checkColumn; }
    int keyColumn() const { return m_keyColumn; }
    const QStringList& columnNames() const { return m_columns; }
    int columnIndex(const QString& name) const;  // -1 when absent

    QVariant value(int row, int column) const;
    QVariant key(int row) const { return value(row, m_keyColumn); }
    bool isChecked(int row) const;  // yes/no: anything but zero, empty and NULL is a tick
    // Ticks or clears a row as the user would: written at once; true when it was stored.
    bool setChecked(int row, bool checked);

    // The usual writer: "UPDATE <table> SET <flagColumn> = -1 | 0 WHERE <keyColumn> = :key" on the
    // connection `open` returns. Table and columns are the caller's own names and must be plain
    // identifiers (std::invalid_argument otherwise). A key that no longer finds its row is a failure.
    static Writer updateWriter(std::function<db::Connection()> open, const QString& table,
                               const QString& flagColumn, const QString& keyColumn);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // After a tick was stored.
    void checkWritten(int row, bool checked);

private:
    void writeFailed(const QString& message);

    int m_checkColumn;
    int m_keyColumn;
    Reader m_reader;
    Writer m_writer;
    QPointer<QWidget> m_messageParent;
    QStringList m_columns;
    QList<QVector<QVariant>> m_rows;
    QHash<int, QString> m_captions;
};

// Draws the check column's box centred in its cell and ticks it with one click anywhere in the cell
// or with the space bar.
class CheckColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// True when `event` presses a cell as a button is pressed: the left button released inside the cell's
// rectangle, or the space bar (or Select) on it. For delegates that act on a cell of their own drawing.
bool isCellPress(const QEvent* event, const QStyleOptionViewItem& option);

// Shows `model` in `view` with the check-column delegate on its check column.
void attachCheckColumn(QTableView* view, CheckColumnModel* model);

}  // namespace brix::ui
