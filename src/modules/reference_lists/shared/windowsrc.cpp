#include "windowsrc.h"

#include "platform/ui/gridkit.h"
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

void placeWindow(QDialog* window, QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The views hold the window open for the first size only; afterwards the user may narrow it.
    std::vector<std::pair<QAbstractItemView*, int>> held;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!brix::ui::columnHeader(view) || view->isHidden())
            continue;
        held.emplace_back(view, view->minimumWidth());
        view->setMinimumWidth(qMin(qMax(view->minimumWidth(), brix::ui::usualListWidth(view)), widest));
    }
    brix::ui::centreOver(window, parent);
    // The shared placing widens a window whose lists are not laid out yet by the width their columns
    // need, on top of what the views above already hold for them, so that a list opened nearly as wide
    // as the screen with its last column stretched: it goes back to what its rows and its title need.
    const int want = std::max(window->sizeHint().width(), brix::ui::titleBarWidth(window));
    if (window->width() > want) {
        window->resize(want, window->height());
        brix::ui::placeOver(window, parent);
    }
    for (const auto& [view, minimum] : held)
        view->setMinimumWidth(minimum);
}

}  // namespace reflists
