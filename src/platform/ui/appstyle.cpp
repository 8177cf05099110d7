#include "platform/ui/appstyle.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace brix::ui {

namespace {

// A double chevron pointing along the bar ("»" or, for a vertical bar, the same turned down), in the
// colour of button text, at the two sizes Qt's own arrow comes in.
QIcon overflowArrow(bool horizontal, bool rightToLeft, const QColor& colour)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal u = size / 16.0;
        for (const qreal start : {4.0, 8.0}) {
            QPainterPath chevron;
            chevron.moveTo(start * u, 4 * u);
            chevron.lineTo((start + 4) * u, 8 * u);
            chevron.lineTo(start * u, 12 * u);
            p.drawPath(chevron);
        }
        p.end();
        QTransform turn;
        if (!horizontal)
            turn.rotate(90);
        else if (rightToLeft)
            turn.rotate(180);
        icon.addPixmap(turn.isIdentity() ? pm : pm.transformed(turn));
    }
    return icon;
}

}  // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const QPalette pal = widget ? widget->palette() : QApplication::palette();
        const bool rightToLeft = widget ? widget->layoutDirection() == Qt::RightToLeft : QApplication::isRightToLeft();
        return overflowArrow(icon == SP_ToolBarHorizontalExtensionButton, rightToLeft,
                             pal.color(QPalette::ButtonText));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void useAppStyle() { QApplication::setStyle(new AppStyle); }

}  // namespace brix::ui
