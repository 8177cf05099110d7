#include "windowkit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace brix::ui {

QWidget* workingWindow(QWidget* widget)
{
    for (QWidget* w = widget ? widget->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        // A window hidden during a call still has the place it was shown at; one never shown has none.
        if (w->isVisible() || (w->testAttribute(Qt::WA_WState_Created) && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            return w;
    }
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

void placeOver(QWidget* window, QWidget* parent)
{
    if (!window)
        return;
    QWidget* anchor = workingWindow(parent ? parent : window->parentWidget());
    if (anchor == window)
        anchor = nullptr;
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    QRect r = window->frameGeometry();
    if (r.isEmpty())
        r = QRect(QPoint(0, 0), window->sizeHint());
    // The frame as Qt keeps it, not a position asked of the window system: a hidden window's is stale there.
    r.moveCenter(anchor ? anchor->frameGeometry().center() : screen ? screen->availableGeometry().center() : r.center());
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        if (r.left() < area.left())
            r.moveLeft(area.left());
        if (r.top() < area.top())
            r.moveTop(area.top());
    }
    window->move(r.topLeft());
}

void centreOver(QWidget* window, QWidget* parent)
{
    if (!window)
        return;
    window->adjustSize();
    placeOver(window, parent);
}

}  // namespace brix::ui
