/*
 * Draws a 14-pixel antialiased disc in the given colour, with a darker outline, on a transparent
 * background.
 */
#include "platform/ui/lamp.h"

#include <QPainter>

namespace brix::ui {

QPixmap lampPixmap(const QColor& c)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(c.darker());
    p.drawEllipse(1, 1, 12, 12);
    return pm;
}

}  // namespace brix::ui
