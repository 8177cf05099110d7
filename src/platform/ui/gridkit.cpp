#include "gridkit.h"

#include "checkcolumn.h"

#include <QChildEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace brix::ui {

namespace {

// Tab and Shift+Tab of a typing grid, on the grid and on the editor of its open cell.
class TypingGridKeys : public QObject {
public:
    explicit TypingGridKeys(QTableView* view) : QObject(view), m_view(view)
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An editor opens as a child of the viewport. Its Tab must be seen here before the delegate takes
        // it, so this filter goes in front of the delegate's once the view has set the editor up.
        if (watched == m_view->viewport() && event->type() == QEvent::ChildAdded) {
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                w->installEventFilter(this);
                QTimer::singleShot(0, w, [this, w] {
                    w->removeEventFilter(this);
                    w->installEventFilter(this);
                });
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key->key() == Qt::Key_Tab && !shift)
            return walk(true, watched != m_view);
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && shift))
            return walk(false, watched != m_view);
        return false;
    }

private:
    bool editable(const QModelIndex& index) const
    {
        return index.isValid() && !m_view->isColumnHidden(index.column()) && !m_view->isRowHidden(index.row()) &&
               (index.flags() & Qt::ItemIsEnabled) && (index.flags() & Qt::ItemIsEditable);
    }

    QModelIndex next(bool forwards) const
    {
        const QAbstractItemModel* model = m_view->model();
        if (!model)
            return {};
        const int columns = model->columnCount();
        const int cells = model->rowCount() * columns;
        const QModelIndex at = m_view->currentIndex();
        int i = at.isValid() ? at.row() * columns + at.column() : (forwards ? -1 : cells);
        for (i += forwards ? 1 : -1; i >= 0 && i < cells; i += forwards ? 1 : -1) {
            const QModelIndex index = model->index(i / columns, i % columns);
            if (editable(index))
                return index;
        }
        return {};
    }

    bool walk(bool forwards, bool fromEditor)
    {
        const QModelIndex to = next(forwards);
        if (to.isValid()) {
            // Moving the current cell commits and closes an open edit.
            m_view->setCurrentIndex(to);
            m_view->scrollTo(to);
            if (fromEditor)
                m_view->edit(to);
            return true;
        }
        // Past the edge: the control before or after the grid, which also ends an open edit.
        QWidget* w = m_view;
        for (int guard = 0; guard < 1000; ++guard) {
            w = forwards ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == m_view)
                break;
            if (m_view->isAncestorOf(w) || w->window() != m_view->window() || w->focusProxy())
                continue;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(forwards ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return true;
    }

    QPointer<QTableView> m_view;
};

}  // namespace

void makeTypingGrid(QTableView* view)
{
    view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    view->setTabKeyNavigation(true);
    // Tells the window tests that walking the cells on Tab is meant here.
    view->setProperty("brixTypingGrid", true);
    new TypingGridKeys(view);
}

int currentRow(const QAbstractItemView* view)
{
    const QModelIndex index = view ? view->currentIndex() : QModelIndex();
    return index.isValid() ? index.row() : -1;
}

bool goToRow(QTableView* view, const std::function<bool(int row)>& match)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return false;
    for (int r = 0; r < model->rowCount(); ++r) {
        if (!match(r))
            continue;
        int column = 0;
        while (column < model->columnCount() - 1 && view->isColumnHidden(column))
            ++column;
        const QModelIndex index = model->index(r, column);
        view->setCurrentIndex(index);
        view->scrollTo(index);
        return true;
    }
    return false;
}

void goToFirstRow(QTableView* view)
{
    goToRow(view, [](int) { return true; });
}

void reloadAtKey(QTableView* view, int keyColumn, const QVariant& key, const std::function<void()>& reload)
{
    reload();
    const QAbstractItemModel* model = view->model();
    const bool found = key.isValid() && !key.isNull() && goToRow(view, [&](int r) {
        return model->index(r, keyColumn).data(Qt::EditRole) == key;
    });
    if (!found)
        goToFirstRow(view);
}

void reloadKeepingRow(QTableView* view, int keyColumn, const std::function<void()>& reload)
{
    const int row = currentRow(view);
    const QVariant key = row >= 0 && view->model() ? view->model()->index(row, keyColumn).data(Qt::EditRole) : QVariant();
    reloadAtKey(view, keyColumn, key, reload);
}

void arrangeColumns(QTableView* view, CheckColumnModel* model, const QList<QPair<QString, QString>>& captions)
{
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnHidden(c, true);
    for (const auto& [name, caption] : captions) {
        const int c = model->columnIndex(name);
        if (c < 0)
            continue;
        model->setHeaderData(c, Qt::Horizontal, caption);
        view->setColumnHidden(c, false);
    }
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    view->resizeColumnsToContents();
    header->setStretchLastSection(true);
}

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    input = input.toUpper();
    if (m_digitsOnly)
        for (const QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
    return Acceptable;
}

}  // namespace brix::ui
