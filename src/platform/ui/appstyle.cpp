#include "platform/ui/appstyle.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace brix::ui {

namespace {

// A double chevron pointing along the bar ("»", or for a vertical bar the same turned down), in the
// colour of button text. Drawn only when the arrow shows, that is when a bar is too narrow for its
// items: painting at start-up would itself pull in the rasteriser's arithmetic.
class OverflowArrow : public QIconEngine {
public:
    OverflowArrow(bool horizontal, bool rightToLeft, const QColor& colour)
        : m_horizontal(horizontal), m_rightToLeft(rightToLeft), m_colour(colour)
    {
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal size = qMin(rect.width(), rect.height());
        const qreal u = size / 16.0;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->translate(rect.center() + QPointF(0.5, 0.5));
        p->rotate(m_horizontal ? (m_rightToLeft ? 180 : 0) : 90);
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.4f);
        p->setPen(QPen(colour, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const qreal start : {-4.0, 0.0}) {
            QPainterPath chevron;
            chevron.moveTo(start * u, -4 * u);
            chevron.lineTo((start + 4) * u, 0);
            chevron.lineTo(start * u, 4 * u);
            p->drawPath(chevron);
        }
        p->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(16, 16), QSize(32, 32)}; }
    QIconEngine* clone() const override { return new OverflowArrow(*this); }

private:
    bool m_horizontal;
    bool m_rightToLeft;
    QColor m_colour;
};

}  // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        const QPalette pal = widget ? widget->palette() : QApplication::palette();
        const bool rightToLeft = widget ? widget->layoutDirection() == Qt::RightToLeft : QApplication::isRightToLeft();
        return QIcon(new OverflowArrow(icon == SP_ToolBarHorizontalExtensionButton, rightToLeft,
                                       pal.color(QPalette::ButtonText)));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void useAppStyle() { QApplication::setStyle(new AppStyle); }

}  // namespace brix::ui
