#include "platform/ui/statusbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brix::ui {

namespace {

// Draws one glyph into a square of `size` pixels.
QPixmap drawGlyph(StatusCodeType status, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);  // drawn on a 16 x 16 grid
    const QRectF disc(1.5, 1.5, 13, 13);
    QPen white(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (status) {
    case MSError:  // red disc with a white cross
        p.setPen(QPen(QColor(0x90, 0x00, 0x00), 1.0));
        p.setBrush(QColor(0xD8, 0x1E, 0x1E));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case MSNull:  // grey disc with a dash: nothing to say
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.0));
        p.setBrush(QColor(0xB4, 0xB4, 0xB4));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawLine(QPointF(5.0, 8.0), QPointF(11.0, 8.0));
        break;
    case MSIncomplete: {  // amber triangle with an exclamation mark
        QPainterPath tri;
        tri.moveTo(8.0, 1.0);
        tri.lineTo(15.0, 14.5);
        tri.lineTo(1.0, 14.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(0x9A, 0x6A, 0x00), 1.0));
        p.setBrush(QColor(0xF5, 0xB8, 0x00));
        p.drawPath(tri);
        p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.0, 5.5), QPointF(8.0, 9.5));
        p.drawPoint(QPointF(8.0, 12.2));
        break;
    }
    case MSComplete:  // green disc with a white tick
        p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1.0));
        p.setBrush(QColor(0x2E, 0xA0, 0x3A));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.2), QPointF(7.0, 10.7), QPointF(11.5, 5.5)}));
        break;
    case MSUnstarted:  // blue ring, empty inside
        p.setPen(QPen(QColor(0x2A, 0x5C, 0xAA), 2.0));
        p.setBrush(QColor(0xF4, 0xF8, 0xFF));
        p.drawEllipse(QRectF(2.0, 2.0, 12, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x5C, 0xAA));
        p.drawEllipse(QPointF(8.0, 8.0), 1.6, 1.6);
        break;
    }
    return pm;
}

}  // namespace

StatusButton::StatusButton(QWidget* parent) : ButtonEdit(parent)
{
    setEditVisible(false);
    setReadOnly(true);
    // Only buttons 3 and 4 were given hints of their own.
    static const char* const buttonHints[GlyphCount] = {"", "", "", "Complete", "Check Unstarted"};
    for (int i = 0; i < GlyphCount; ++i) {
        addButton(QString(), glyph(StatusCodeType(i)), QString::fromLatin1(buttonHints[i]));
        button(i)->setAutoRaise(true);  // no border
        button(i)->installEventFilter(this);
    }
    // Until a status is shown, it reads as unstarted and shows so.
    for (int i = 0; i < GlyphCount; ++i)
        setButtonVisible(i, i == MSUnstarted);
}

void StatusButton::showStatus(StatusCodeType status)
{
    setText(QString::number(int(status)));
    for (int i = 0; i < GlyphCount; ++i)
        setButtonVisible(i, false);
    if (int(status) >= GlyphCount)
        return;
    setButtonVisible(status, true);
    m_showHint = true;
    if (status != MSNull)
        setHint(statusHint(status));
}

StatusCodeType StatusButton::status() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    return ok && v >= 0 && v < GlyphCount ? StatusCodeType(v) : MSUnstarted;
}

int StatusButton::shownGlyph() const
{
    for (int i = 0; i < GlyphCount; ++i)
        if (isButtonVisible(i))
            return i;
    return -1;
}

QString StatusButton::statusHint(StatusCodeType status)
{
    switch (status) {
    case MSError:
        return QStringLiteral("ERROR! - press button for more info");
    case MSIncomplete:
        return QStringLiteral("INCOMPLETE ENTRY- press button for more info");
    case MSComplete:
        return QStringLiteral("VALID ENTRY");
    case MSUnstarted:
        return QStringLiteral("UNSTARTED");
    case MSNull:
        break;
    }
    return QString();
}

QIcon StatusButton::glyph(StatusCodeType status)
{
    if (int(status) >= GlyphCount)
        return QIcon();
    QIcon icon;
    icon.addPixmap(drawGlyph(status, 16));
    icon.addPixmap(drawGlyph(status, 32));
    return icon;
}

bool StatusButton::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !m_showHint)
        return true;  // hints switched off
    return ButtonEdit::event(e);
}

bool StatusButton::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !m_showHint)
        return true;
    return ButtonEdit::eventFilter(watched, e);
}

}  // namespace brix::ui
