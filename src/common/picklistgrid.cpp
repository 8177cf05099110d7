/*
 * Wraps a table view and its check-column model for a pick-list window. The grid filters the
 * view's key presses and hands F2, Delete and button-cell keys to handlers the window sets. reload
 * reads the model again onto a key, then fitRows widens a shown window. deleteRow asks, deletes
 * through the local database and reloads onto another row. The last failure text is kept, so a
 * failure repeated by each reload is shown once.
 */
#include "common/picklistgrid.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>

using brix::ui::CheckColumnModel;

// Parented to the window, the grid lives as long as it does. The filter sees the view's events
// before the view handles them.
PickListGrid::PickListGrid(QTableView* view, CheckColumnModel* model, int keyColumn, QWidget* window)
    : QObject(window), m_view(view), m_model(model), m_keyColumn(keyColumn), m_window(window)
{
    m_view->installEventFilter(this);
}

QVariantMap PickListGrid::rowValues(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= m_model->rowCount())
        return values;
    const QStringList& names = m_model->columnNames();
    for (int c = 0; c < names.size(); ++c)
        values.insert(names.at(c), m_model->value(row, c));
    return values;
}

int PickListGrid::currentRow() const
{
    return brix::ui::currentRow(m_view);
}

QVariant PickListGrid::currentKey() const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : m_model->key(row);
}

void PickListGrid::report(const std::exception_ptr& failure)
{
    const QString text = brix::exceptionText(failure);
    // A successful reload clears the kept text, so the same failure after a good read is shown
    // again.
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    brix::reportException(failure);
}

void PickListGrid::reload(const QVariant& key)
{
    try {
        brix::ui::reloadAtKey(m_view, m_keyColumn, key, [this] { m_model->reload(); });
        m_lastFailure.clear();
    } catch (...) {
        // Without keep, the list is emptied rather than left showing rows from before the failed
        // read.
        if (!m_keepRowsOnFailure)
            m_model->setRows(brix::db::RowSet());
        report(std::current_exception());
    }
    fitRows();
}

void PickListGrid::fitRows()
{
    if (!m_window->isVisible())
        return;
    // Rows edited in place leave the model's shape as it was, so nothing else sizes the columns again.
    brix::ui::sizeColumnsToUsualContent(m_view);
    const int missing = brix::ui::usualListWidth(m_view) - m_view->width();
    const QScreen* screen = m_window->screen();
    if (missing <= 0 || !screen)
        return;
    // The window grows for its usual content as far as its screen allows, about its centre, and stays
    // on that screen; a list that opened empty would otherwise squeeze its stretching column to nothing.
    const QRect room = screen->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    const int border = frame.width() - m_window->width();
    // The new width is the needed one, capped by the screen's room less the frame border, but
    // never below the current width. With width 800, border 16, missing 300 and a room 1920 wide
    // from 0: min(1100, max(800, 1904)) gives 1100.
    const int width = qMin(m_window->width() + missing, qMax(m_window->width(), room.width() - border));
    if (width <= m_window->width())
        return;
    // The window grows equally on both sides, clamped to the screen. In the example, with the
    // frame's left at 400, 400 - 150 = 250 lies between 0 and 1920 - 1100 - 16 = 804, so left is
    // 250.
    const int left = qBound(room.left(), frame.left() - (width - m_window->width()) / 2, qMax(room.left(), room.right() + 1 - width - border));
    m_window->resize(width, m_window->height());
    m_window->move(left, frame.top());
}

void PickListGrid::deleteRow(int row, const std::function<QString(const QVariantMap& row)>& question, const QString& table,
                             const QString& keyColumn, AfterDelete after)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Both keys are taken while row numbers still match the shown rows: this one before the
    // question, and the neighbour's before the delete.
    const QVariant key = m_model->key(row);
    if (!brix::ui::MessageBox::question(m_window, question(rowValues(row))))
        return;
    // An invalid QVariant is a key no row has, so reload lands on the first row.
    const QVariant next = after == AfterDelete::FirstRow    ? QVariant()
                          : row + 1 < m_model->rowCount() ? m_model->key(row + 1)
                          : row > 0                       ? m_model->key(row - 1)
                                                          : QVariant();
    try {
        open_local_db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(table, keyColumn), {{QStringLiteral("key"), key}});
    } catch (...) {
        // The row stays; the user learns why.
        report(std::current_exception());
        reload(key);
        return;
    }
    reload(next);
}

bool PickListGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped, so keypad Enter counts as Enter.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A button cell takes the keys that press a focused button; elsewhere Enter stays the window's SELECT.
    const bool press = (mods == Qt::NoModifier && (enter || key->key() == Qt::Key_Space))
                       || (mods == Qt::ControlModifier && enter);
    const std::function<void()>* handler = nullptr;
    // F2 and Delete are checked before the button columns, so they act on the row whichever cell
    // is current.
    if (mods == Qt::NoModifier && key->key() == Qt::Key_F2)
        handler = &m_editKey;
    else if (mods == Qt::NoModifier && key->key() == Qt::Key_Delete)
        handler = &m_deleteKey;
    else if (press && column >= 0 && column == m_editColumn)
        handler = &m_editKey;
    else if (press && column >= 0 && column == m_deleteColumn)
        handler = &m_deleteKey;
    // With no handler set, or no current row, the key passes on to the view and the window.
    if (!handler || !*handler || currentRow() < 0)
        return QObject::eventFilter(watched, event);
    (*handler)();
    return true;
}

void PickListGrid::arrange(const QList<QPair<QString, QString>>& captions, const QString& stretch)
{
    brix::ui::arrangeColumns(m_view, m_model, captions, stretch);
}

void PickListGrid::placeOver(QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The window may take at most nine tenths of its screen's width; 1200 pixels when no screen is
    // known.
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The grid holds the window open for the first size only, at its columns' usual widths.
    const int held = m_view->minimumWidth();
    m_view->setMinimumWidth(qMin(brix::ui::usualListWidth(m_view), widest));
    brix::ui::centreOver(m_window, parent);
    m_view->setMinimumWidth(held);
}
