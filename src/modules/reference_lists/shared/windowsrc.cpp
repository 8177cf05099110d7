#include "windowsrc.h"

#include "platform/ui/windowkit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <utility>
#include <vector>

namespace reflists {

namespace {

// The width a grid needs to show each of its columns whole: a header sized to its columns reports less
// as soon as its last column stretches into a narrow, not yet shown grid.
int wholeWidth(const QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (!grid->verticalHeader()->isHidden())
        width += grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += qMax(header->sectionSizeHint(c), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c));
    return width;
}

}  // namespace

void placeWindow(QDialog* window, QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The grids hold the window open for the first size only; afterwards the user may narrow it.
    std::vector<std::pair<QTableView*, int>> held;
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        if (grid->isHidden())
            continue;
        held.emplace_back(grid, grid->minimumWidth());
        grid->setMinimumWidth(qMin(qMax(grid->minimumWidth(), wholeWidth(grid)), widest));
    }
    brix::ui::centreOver(window, parent);
    for (const auto& [grid, minimum] : held)
        grid->setMinimumWidth(minimum);
}

}  // namespace reflists
