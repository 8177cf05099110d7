#include "windowsrc.h"

#include "platform/ui/gridkit.h"
#include "platform/ui/windowkit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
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

int widthMissingForWholeColumn(const QAbstractItemView* view, int column)
{
    const QHeaderView* header = view ? brix::ui::columnHeader(view) : nullptr;
    if (!header || !view->model() || column < 0 || column >= header->count())
        return 0;
    int need = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    if (const auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden())
        need += table->verticalHeader()->width();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        if (c != column) {
            need += header->sectionSize(c);
            continue;
        }
        int longest = 0;
        brix::ui::usualColumnWidth(view, c, &longest);
        need += longest;
    }
    return need - view->width();
}

int showColumnsWhole(QAbstractItemView* view)
{
    QHeaderView* header = view ? brix::ui::columnHeader(view) : nullptr;
    if (!header || !view->model())
        return 0;
    const QScreen* screen = view->window()->parentWidget() ? view->window()->parentWidget()->screen() : view->screen();
    const int third = (screen ? screen->availableGeometry().width() : 1366) / 3;
    int last = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            last = c;
    int stretching = -1;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        if (header->sectionResizeMode(c) == QHeaderView::Stretch || (c == last && header->stretchLastSection())) {
            stretching = c;
            continue;
        }
        if (header->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        int longest = 0;
        brix::ui::usualColumnWidth(view, c, &longest);
        if (header->sectionSize(c) < longest)
            header->resizeSection(c, std::min(longest, std::max(header->sectionSize(c), third)));
    }
    return stretching < 0 ? 0 : widthMissingForWholeColumn(view, stretching);
}

int widthMissingForWholeText(const QLineEdit* edit)
{
    if (!edit)
        return 0;
    // The room the edit writes its text in, as it lays the text out when it paints: its contents less its
    // margins and a cursor's width beside the text.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    constexpr int kTextMargin = 2;
    const QFontMetrics fm = edit->fontMetrics();
    const int need = fm.horizontalAdvance(edit->text()) + 1 + std::max(0, -fm.minLeftBearing())
                     + std::max(0, -fm.minRightBearing()) + 2 * kTextMargin;
    return need - contents.width();
}

void widenForWholeTexts(QWidget* window, int extra, QWidget* parent)
{
    if (!window || extra <= 0)
        return;
    if (window->isVisible()) {
        brix::ui::widenWithinScreen(window, extra);
        return;
    }
    const QScreen* screen = parent ? parent->screen() : window->screen();
    // Not shown yet, the window has no frame: leave the window manager's borders their room.
    const int room = (screen ? screen->availableGeometry().width() : 1366) - 2 * 4;
    const int width = std::min(window->width() + extra, std::max(window->width(), room));
    if (width <= window->width())
        return;
    window->resize(width, window->height());
    brix::ui::placeOver(window, parent);
}

}  // namespace reflists
