#include "windowkit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace brix::ui {

void centreOver(QWidget* window, QWidget* parent)
{
    if (!window)
        return;
    QWidget* anchor = parent ? parent->window() : window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (anchor && !anchor->isVisible())
        anchor = nullptr;
    QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    window->adjustSize();
    QRect r = window->frameGeometry();
    if (r.isEmpty())
        r = QRect(QPoint(0, 0), window->sizeHint());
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

}  // namespace brix::ui
