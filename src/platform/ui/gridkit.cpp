#include "gridkit.h"

#include "buttoncolumn.h"
#include "checkcolumn.h"

#include <QChildEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <vector>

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
        // it, so this filter goes in front of the delegate's once the view has set the editor up. The view
        // is asked only for an event of those two kinds: the filter also sees the events of the view's
        // destruction, when what is left of it is no table view any more.
        if (event->type() != QEvent::ChildAdded && event->type() != QEvent::KeyPress)
            return false;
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

// Rows read to find a column's usual width (the header reads as many to size a column to its contents).
constexpr int kUsualRowsRead = 1000;

// The text a cell shows, as its delegate writes it (a date column formats its value).
QString shownText(const QAbstractItemView* view, const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto* styled = qobject_cast<const QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
        return styled->displayText(value, view->locale());
    return value.toString();
}

// Shows an elided cell's whole text as its tooltip, and no tooltip for a cell that shows whole.
class ElidedCellTips : public QObject {
public:
    explicit ElidedCellTips(QAbstractItemView* view) : QObject(view), m_view(view)
    {
        setObjectName(QStringLiteral("brixElidedCellTips"));
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        // A tooltip the model gives is the model's to show.
        if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString text = shownText(m_view, index);
        const QRect cell = m_view->visualRect(index);
        if (!text.isEmpty() && m_view->sizeHintForIndex(index).width() > cell.width()) {
            QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
            return true;
        }
        QToolTip::hideText();
        return true;
    }

private:
    QAbstractItemView* m_view;
};

// What a view adds to a column beyond its cells' own width: a table's grid line, a tree's indentation.
int columnExtra(const QAbstractItemView* view, int column)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->showGrid() ? 1 : 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(view); tree && column == tree->header()->logicalIndex(0))
        return tree->rootIsDecorated() ? tree->indentation() : 0;
    return 0;
}

}  // namespace

QHeaderView* columnHeader(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

int usualColumnWidth(const QAbstractItemView* view, int column, int* longest, int characters)
{
    const QHeaderView* header = columnHeader(view);
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!header || !model)
        return 0;
    // The caption whole, with a pixel or two of air (the header's own hint rounds the text's width down).
    const int caption = header->isHidden() ? 0 : header->sectionSizeHint(column) + 2;
    const int rows = std::min(model->rowCount(view->rootIndex()), kUsualRowsRead);
    const QFontMetrics fm = view->fontMetrics();
    std::vector<int> widths;
    widths.reserve(rows);
    // A text of `characters` letters shows whole whatever its letters (capitals take more room than the
    // average letter), a longer one at least as far: its first `characters` letters.
    int usualText = 0;
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model->index(r, column, view->rootIndex());
        const int hint = view->sizeHintForIndex(index).width();
        widths.push_back(hint);
        const QString text = index.data(Qt::DisplayRole).toString();
        usualText = std::max(usualText, text.size() <= characters
                                            ? hint
                                            : hint - fm.horizontalAdvance(text) + fm.horizontalAdvance(text.left(characters)));
    }
    if (widths.empty()) {
        if (longest)
            *longest = caption;
        return caption;
    }
    std::sort(widths.begin(), widths.end());
    if (longest)
        *longest = std::max(caption, widths.back() + columnExtra(view, column));
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int usual = std::max(fm.averageCharWidth() * characters + margin, usualText);
    // Nine rows in ten, never the longest one: a single row's text alone sets no width.
    if (widths.size() > 1)
        usual = std::max(usual, widths[std::min((widths.size() - 1) * 9 / 10, widths.size() - 2)]);
    return std::max(caption, std::min(usual, widths.back()) + columnExtra(view, column));
}

int usualListWidth(const QAbstractItemView* view)
{
    const QHeaderView* header = columnHeader(view);
    if (!header)
        return 0;
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += std::max(header->isHidden() ? 0 : header->sectionSizeHint(c), usualColumnWidth(view, c));
    return width;
}

void sizeColumnsToUsualContent(QTableView* view)
{
    QHeaderView* header = view->horizontalHeader();
    int last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            last = c;
    for (int c = 0; c < header->count(); ++c) {
        const bool stretches = header->sectionResizeMode(c) == QHeaderView::Stretch || (c == last && header->stretchLastSection());
        if (!header->isSectionHidden(c) && !stretches && header->sectionResizeMode(c) == QHeaderView::Interactive)
            header->resizeSection(c, usualColumnWidth(view, c));
    }
    tipElidedCells(view);
}

void tipElidedCells(QAbstractItemView* view)
{
    if (view && !view->findChild<ElidedCellTips*>(QStringLiteral("brixElidedCellTips"), Qt::FindDirectChildrenOnly))
        new ElidedCellTips(view);
}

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

void arrangeColumns(QTableView* view, CheckColumnModel* model, const QList<QPair<QString, QString>>& captions,
                    const QString& stretch)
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
    header->setStretchLastSection(false);
    // The description takes the spare width, never a tick or a button column that happens to stand last.
    int stretching = stretch.isEmpty() ? -1 : model->columnIndex(stretch);
    for (int c = 0; c < model->columnCount() && stretching < 0 && stretch.isEmpty(); ++c)
        if (!view->isColumnHidden(c)
            && model->headerData(c, Qt::Horizontal).toString().compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0)
            stretching = c;
    for (int c = model->columnCount() - 1; c >= 0 && stretching < 0; --c)
        if (!view->isColumnHidden(c) && c != model->checkColumn()
            && !dynamic_cast<ButtonColumnDelegate*>(view->itemDelegateForColumn(c)))
            stretching = c;
    if (stretching >= 0)
        header->setSectionResizeMode(stretching, QHeaderView::Stretch);
    else
        header->setStretchLastSection(true);
    sizeColumnsToUsualContent(view);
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
