/*
 * Presents a database row set as a Qt table whose columns are only the (field, caption) pairs
 * given at construction. setRows replaces the rows wholesale inside a model reset. One field may
 * be treated as a status and shown as a word with a glyph. One field may be editable, and its
 * edits are passed to the writer, with edited emitted only after the writer returns.
 */
#include "asrrowsmodel.h"

#include "common/qwtypes.h"
#include "common/statusInfoSrc.h"
#include "platform/loader/entry.h"

AsrRowsModel::AsrRowsModel(QList<QPair<QString, QString>> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void AsrRowsModel::setRows(const brix::db::RowSet& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QVariant AsrRowsModel::field(int row, const QString& name) const
{
    // Yields a null variant for a row outside the set or a field name the row set lacks, so a
    // caption column with no matching field simply shows empty.
    if (row < 0 || row >= m_rows.count() || m_rows.columnIndex(name) < 0)
        return QVariant();
    return m_rows.value(row, name);
}

void AsrRowsModel::setEditable(const QString& field, std::function<void(int, const QString&)> writer)
{
    m_editField = field;
    m_writer = std::move(writer);
}

int AsrRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

int AsrRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AsrRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.count() || index.column() >= m_columns.size())
        return QVariant();
    const QString& name = m_columns.at(index.column()).first;
    const QVariant v = field(index.row(), name);
    // The status field is matched without regard to case. It answers only the display and
    // decoration roles, and a null code or one outside 0..MSUnstarted gets no glyph.
    if (!m_statusField.isEmpty() && name.compare(m_statusField, Qt::CaseInsensitive) == 0) {
        if (role == Qt::DisplayRole)
            return entry_status_word(v);
        if (role == Qt::DecorationRole && !v.isNull() && v.toInt() >= 0 && v.toInt() <= MSUnstarted)
            return brix::ui::StatusButton::glyph(status_glyph(StatusCodeType(v.toInt())));
        return QVariant();
    }
    // The edit role returns the text too, so an editor opens on the current value.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::EditRole)
        return v.toString();
    return QVariant();
}

bool AsrRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The field name is compared without regard to case, exactly as in flags, so only a cell that
    // views offer as editable is accepted.
    if (role != Qt::EditRole || !index.isValid() || !m_writer
        || m_columns.value(index.column()).first.compare(m_editField, Qt::CaseInsensitive) != 0)
        return false;
    bool stored = false;
    // stored becomes true only when the writer returns normally. m_rows is not changed here, so
    // the cell keeps showing the old text until setRows is called again.
    brix::guardHandler([&] {
        m_writer(index.row(), value.toString());
        stored = true;
    });
    if (stored)
        emit edited();
    return stored;
}

Qt::ItemFlags AsrRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_writer && m_columns.value(index.column()).first.compare(m_editField, Qt::CaseInsensitive) == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant AsrRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Captions are given only for horizontal display of known sections; every other request goes
    // to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).second;
    return QAbstractTableModel::headerData(section, orientation, role);
}

#include "moc_asrrowsmodel.cpp"
