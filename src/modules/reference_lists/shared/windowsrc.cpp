#include "windowsrc.h"

#include "platform/ui/windowkit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <utility>
#include <vector>

namespace reflists {

namespace {

// Beside the title the window manager's bar holds the window's icon and its own buttons.
constexpr int kTitleBarExtras = 110;

const QHeaderView* columnsOf(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return nullptr;
}

// The width a grid or list needs to show each of its columns whole: a header sized to its columns
// reports less as soon as its last column stretches into a narrow, not yet shown view.
int wholeWidth(const QAbstractItemView* view, const QHeaderView* header)
{
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += qMax(header->isHidden() ? 0 : header->sectionSizeHint(c), view->sizeHintForColumn(c));
    return width;
}

}  // namespace

void placeWindow(QDialog* window, QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The views hold the window open for the first size only; afterwards the user may narrow it.
    std::vector<std::pair<QAbstractItemView*, int>> held;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        const QHeaderView* header = columnsOf(view);
        if (!header || view->isHidden())
            continue;
        held.emplace_back(view, view->minimumWidth());
        view->setMinimumWidth(qMin(qMax(view->minimumWidth(), wholeWidth(view, header)), widest));
    }
    brix::ui::centreOver(window, parent);
    // The shared placing widens a window whose lists are not laid out yet by the width their columns
    // need, on top of what the views above already hold for them, so that a list opened nearly as wide
    // as the screen with its last column stretched: it goes back to what its rows and its title need.
    const int want = std::max(window->sizeHint().width(),
                              window->fontMetrics().horizontalAdvance(window->windowTitle()) + kTitleBarExtras);
    if (window->width() > want) {
        window->resize(want, window->height());
        brix::ui::placeOver(window, parent);
    }
    for (const auto& [view, minimum] : held)
        view->setMinimumWidth(minimum);
}

}  // namespace reflists
