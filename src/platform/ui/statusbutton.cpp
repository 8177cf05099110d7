/*
 * Shows one status glyph at a time in a button edit whose edit is hidden and read-only: each glyph
 * added becomes a hidden button, and showing one hides the rest. The text holds the shown index,
 * so value() reads it back and turns anything outside the glyphs into -1. The glyphs are painted
 * here on a 16-unit grid. Tooltips, over the widget or over any glyph button through the event
 * filter, are swallowed until a glyph has been shown.
 */
#include "platform/ui/statusbutton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brix::ui {

namespace {

// Draws one glyph into a square of `size` pixels.
QPixmap drawGlyph(StatusGlyph glyph, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One set of coordinates serves every size: at 32 pixels each unit is 2 pixels.
    p.scale(size / 16.0, size / 16.0);  // drawn on a 16 x 16 grid
    // Inset by 1.5 so that the 1-pixel outline, reaching from 1.0 to 15.0, stays inside the
    // square.
    const QRectF disc(1.5, 1.5, 13, 13);
    QPen white(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    switch (glyph) {
    case StatusGlyph::Cross:  // red disc with a white cross
        p.setPen(QPen(QColor(0x90, 0x00, 0x00), 1.0));
        p.setBrush(QColor(0xD8, 0x1E, 0x1E));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case StatusGlyph::Dash:  // grey disc with a dash
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.0));
        p.setBrush(QColor(0xB4, 0xB4, 0xB4));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawLine(QPointF(5.0, 8.0), QPointF(11.0, 8.0));
        break;
    case StatusGlyph::Warning: {  // amber triangle with an exclamation mark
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
    case StatusGlyph::Tick:  // green disc with a white tick
        p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1.0));
        p.setBrush(QColor(0x2E, 0xA0, 0x3A));
        p.drawEllipse(disc);
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.2), QPointF(7.0, 10.7), QPointF(11.5, 5.5)}));
        break;
    case StatusGlyph::Ring:  // blue ring, empty inside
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
}

int StatusButton::addGlyph(StatusGlyph g, const QString& buttonHint)
{
    const int index = addButton(QString(), glyph(g), buttonHint);
    button(index)->setAutoRaise(true);  // no border
    // Filtered so that a tooltip over the glyph button itself is also swallowed while hints are
    // off.
    button(index)->installEventFilter(this);
    setButtonVisible(index, false);
    return index;
}

bool StatusButton::showGlyph(int index)
{
    // The index is written even when out of range; value() then reads -1 back, as for 5 with three
    // glyphs.
    setText(QString::number(index));
    for (int i = 0; i < buttonCount(); ++i)
        setButtonVisible(i, false);
    // Every button is already hidden here, so a refused index leaves none shown and shownGlyph
    // returns -1.
    if (index < 0 || index >= buttonCount())
        return false;
    setButtonVisible(index, true);
    // Hints come on once a glyph is on show.
    m_showHint = true;
    return true;
}

int StatusButton::value() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    // Text that is not a number, is negative or is past the last glyph gives -1.
    return ok && v >= 0 && v < buttonCount() ? v : -1;
}

int StatusButton::shownGlyph() const
{
    for (int i = 0; i < buttonCount(); ++i)
        if (isButtonVisible(i))
            return i;
    return -1;
}

QIcon StatusButton::glyph(StatusGlyph g)
{
    if (int(g) >= StatusGlyphCount)
        return QIcon();
    QIcon icon;
    // Renderings at 16 and 32 pixels, so that the icon has an image drawn for either size.
    icon.addPixmap(drawGlyph(g, 16));
    icon.addPixmap(drawGlyph(g, 32));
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

#include "moc_statusbutton.cpp"
