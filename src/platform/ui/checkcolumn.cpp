/*
 * Keeps the rows a reader returned in memory and shows them in a table view, one column drawn as a
 * check box. A tick runs from the delegate's editorEvent to the model's setData, which calls the
 * writer first and changes the row in memory only once the write returned. A thrown failure
 * restores the box, reads the rows again and shows the message. reload and setRows keep the view's
 * rows in place when the same keys come back in the same order, and reset the model otherwise.
 */
#include "platform/ui/checkcolumn.h"

#include "platform/loader/entry.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTableView>

#include <stdexcept>

namespace brix::ui {
namespace {

// Text is no when blank, "false", "no" or "n" (trimmed, any case), and otherwise yes unless it
// reads as the number zero: "0" is no, "yes" or "x" is yes. Other values tick when their number is
// not zero, so both -1 and 1 are a tick.
bool yesNo(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t.isEmpty() || t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("n"))
            return false;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return !ok || d != 0;
    }
    return v.toDouble() != 0;
}

}  // namespace

CheckColumnModel::CheckColumnModel(int checkColumn, int keyColumn, QObject* parent)
    : QAbstractTableModel(parent), m_checkColumn(checkColumn), m_keyColumn(keyColumn)
{
}

void CheckColumnModel::reload()
{
    if (m_reader)
        setRows(m_reader());
}

void CheckColumnModel::setRows(const db::RowSet& rows)
{
    QList<QVector<QVariant>> fresh;
    fresh.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r)
        fresh.append(rows.row(r));

    // Rows stay in place only when the column names, the row count and each row's key in order all
    // match: keys 3, 5, 7 read back as 3, 5, 7 keep the view's current row and only repaint, while
    // 3, 7, 5 or a fourth row resets the model.
    bool sameKeys = rows.columns() == m_columns && fresh.size() == m_rows.size();
    for (int r = 0; sameKeys && r < fresh.size(); ++r)
        sameKeys = fresh.at(r).value(m_keyColumn) == m_rows.at(r).value(m_keyColumn);

    if (sameKeys) {
        m_rows = std::move(fresh);
        // With no rows there is no cell range to report.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(m_rows.size() - 1, m_columns.size() - 1));
        return;
    }
    // Columns and rows are replaced between begin and end so that the view never reads a
    // half-changed model.
    beginResetModel();
    m_columns = rows.columns();
    m_rows = std::move(fresh);
    endResetModel();
}

int CheckColumnModel::columnIndex(const QString& name) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant CheckColumnModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).value(column);
}

bool CheckColumnModel::isChecked(int row) const
{
    return yesNo(value(row, m_checkColumn));
}

bool CheckColumnModel::setChecked(int row, bool checked)
{
    // Goes through setData, so a tick set by the program is written, undone on failure and
    // signalled just as a user's click is.
    return setData(index(row, m_checkColumn), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

CheckColumnModel::Writer CheckColumnModel::updateWriter(std::function<db::Connection()> open, const QString& table,
                                                        const QString& flagColumn, const QString& keyColumn)
{
    // Only names checked here are pasted into the statement, inside brackets; the flag and the key
    // are bound as parameters.
    for (const QString* name : {&table, &flagColumn, &keyColumn})
        if (!db::isPlainIdentifier(*name))
            throw std::invalid_argument("a check column writes only to plain table and column names");
    const QString sql = QStringLiteral("UPDATE [%1] SET [%2] = :flag WHERE [%3] = :key").arg(table, flagColumn, keyColumn);
    return [open = std::move(open), sql](const QVariant& key, bool checked) {
        // A connection is asked of `open` on each write, not kept by the writer.
        const db::Connection c = open();
        // Yes is stored as -1 and no as 0, the values yesNo reads back as a tick and no tick.
        const int changed = c.exec(sql, {{QStringLiteral("flag"), checked ? -1 : 0}, {QStringLiteral("key"), key}});
        // A result of 0 is taken to mean that no row has the key any more.
        if (changed == 0)
            throw db::DbError(QStringLiteral("The row could not be found for updating: it was changed or deleted "
                                             "since the list was read."));
    };
}

int CheckColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CheckColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant CheckColumnModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (index.column() == m_checkColumn) {
        if (role == Qt::CheckStateRole)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant v = value(index.row(), index.column());
        // NULL shows as empty text rather than as an invalid value.
        return v.isNull() ? QVariant(QString()) : v;
    }
    // A text cut short in a narrow column can still be read whole.
    if (role == Qt::ToolTipRole) {
        const QString text = value(index.row(), index.column()).toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return QVariant();
}

bool CheckColumnModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != m_checkColumn || role != Qt::CheckStateRole
        || index.row() >= m_rows.size())
        return false;
    const int row = index.row();
    // Any value but Qt::Checked, PartiallyChecked included, clears the tick.
    const bool checked = value.toInt() == Qt::Checked;
    // A tick the row already has is not written again and counts as stored.
    if (checked == isChecked(row))
        return true;
    if (m_writer) {
        try {
            m_writer(key(row), checked);
        } catch (...) {
            // The message is taken while the exception is still current, before writeFailed reads
            // the rows again.
            const QString message = exceptionText(std::current_exception());
            emit dataChanged(index, index, {Qt::CheckStateRole});  // the box shows its old state again
            writeFailed(message);
            return false;
        }
    }
    // Changed in memory only after the writer returned, with the same -1 or 0 the database now
    // holds.
    m_rows[row][m_checkColumn] = checked ? -1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checkWritten(row, checked);
    return true;
}

// The rows are read again before the box shows, so that the list the user looks at while reading the
// message is what the database holds.
void CheckColumnModel::writeFailed(const QString& message)
{
    QString readError;
    try {
        // A failed read keeps the old rows; its message follows the write's, so the user sees
        // both.
        reload();
    } catch (...) {
        readError = exceptionText(std::current_exception());
    }
    MessageBox::error(m_messageParent, message);
    if (!readError.isEmpty())
        MessageBox::error(m_messageParent, readError);
}

Qt::ItemFlags CheckColumnModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_checkColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant CheckColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A caption set through setHeaderData wins over the column's name; a section without either
    // gets an empty value.
    if (m_captions.contains(section))
        return m_captions.value(section);
    return m_columns.value(section);
}

bool CheckColumnModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // Kept by section number, so it outlives setRows and reloads that change the rows.
    m_captions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

// ---------------------------------------------------------------------------------------------------

void CheckColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // Background and selection only; the box is drawn on its own, centred.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    // The cell's text is cleared so that the value is not printed beside the box.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    // Only Checked draws the box ticked; any other state draws it empty.
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    // Centred on the cell's own rectangle, whatever the style would place for a check indicator.
    box.rect = QRect(option.rect.center().x() - w / 2, option.rect.center().y() - h / 2, w, h);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool CheckColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    const Qt::ItemFlags f = model->flags(index);
    // A cell that is not checkable or not enabled is left to the view's own handling.
    if (!(f & Qt::ItemIsUserCheckable) || !(f & Qt::ItemIsEnabled))
        return false;
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;  // each click of it already ticked on its release
    if (!isCellPress(event, option))
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

bool isCellPress(const QEvent* event, const QStyleOptionViewItem& option)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<const QMouseEvent*>(event);
        // The release, not the press, ticks, and only inside the cell: a press dragged out of the
        // cell before release ticks nothing.
        return me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    }
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        // Space and Select reach the delegate only for the current cell, so the key ticks the box
        // under the focus.
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
    default:
        return false;
    }
}

void attachCheckColumn(QTableView* view, CheckColumnModel* model)
{
    view->setModel(model);
    // The delegate is given the view as parent, so it goes when the view does.
    view->setItemDelegateForColumn(model->checkColumn(), new CheckColumnDelegate(view));
}

}  // namespace brix::ui

#include "moc_checkcolumn.cpp"
