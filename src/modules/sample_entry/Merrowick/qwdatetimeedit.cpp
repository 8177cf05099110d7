/*
 * Provides the sample header's date and time fields as button edits that are typed, checked and
 * normalised through the shared date and time helpers. Each field parses its text with a helper
 * and returns the value through an out-parameter. On editingFinished it rewrites text it can parse
 * into the fixed form and leaves unparseable text for isTextValid to report. The date field's
 * Clear and Today buttons set the text and then emit editingFinished. The time field's clock
 * button only emits clockClicked, so its owner does the picking. Read-only fields ignore their
 * buttons.
 */
#include "qwdatetimeedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/datetimetyping.h"

#include <QDateTime>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QRegularExpression>

namespace qwsamp {

namespace {


// A clock face drawn here, so the button needs no image file or icon theme.
QIcon clockGlyph()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Scales the 16-pixel design: at size 32, w is 2, so the ring spans 3 to 29 and the hands
        // meet at (16, 16).
        const qreal w = size / 16.0;
        p.setPen(QPen(QColor(40, 40, 40), 1.4 * w));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5 * w, 1.5 * w, 13 * w, 13 * w));
        const QPointF c(8 * w, 8 * w);
        p.drawLine(c, QPointF(8 * w, 4 * w));
        p.drawLine(c, QPointF(11 * w, 9.5 * w));
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

QwDateEdit::QwDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    brix::ui::typeDateTime(lineEdit(), brix::text::DateTimeShape::Date);
    lineEdit()->setFixedWidth(lineEdit()->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    lineEdit()->installEventFilter(this);
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton](int index) {
        if (isReadOnly())
            return;
        if (index == clearButton)
            setText(QString());
        else
            setDate(brix::text::toTDateTime(QDateTime::currentDateTime()));
        // Emitting editingFinished makes a button click look like leaving the field to listeners,
        // and also sends the Today text through the normalising connection below.
        emit editingFinished();
    });
    // A date typed short ("7/4/24", "7/4") is shown in the fixed form.
    connect(this, &ButtonEdit::editingFinished, this, [this] {
        double d = 0;
        // The text is rewritten only when it differs, so a field already in fixed form is left
        // alone and setText is not called again.
        if (date(&d)) {
            const QString fixed = date_to_str(d);
            if (fixed != text())
                setText(fixed);
        }
    });
}

bool QwDateEdit::isTextValid() const
{
    double d = 0;
    // A blank field counts as valid; only non-blank text that fails to parse is invalid.
    return isBlank() || date(&d);
}

bool QwDateEdit::date(double* out) const
{
    double d = 0;
    if (!check_date_str(text(), &d))
        return false;
    *out = date_only(d);
    return true;
}

void QwDateEdit::setDate(double value)
{
    setText(date_to_str(value));
}

void QwDateEdit::setButtonsVisible(bool visible)
{
    for (int i = 0; i < buttonCount(); ++i)
        setButtonVisible(i, visible);
}

bool QwDateEdit::eventFilter(QObject* watched, QEvent* e)
{
    // Double-clicks reach the line edit rather than this widget, which is why the constructor
    // installs this filter; the event still goes on to the base filter.
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonDblClick)
        emit doubleClicked();
    return ButtonEdit::eventFilter(watched, e);
}

QwTimeEdit::QwTimeEdit(QWidget* parent) : ButtonEdit(parent)
{
    // A time of free text: seconds and AM/PM may be typed ("2:05 PM"); leaving the field shows it "hh:nn".
    brix::ui::typeDateTime(lineEdit(), brix::text::DateTimeShape::TimeOfDay);
    lineEdit()->setFixedWidth(lineEdit()->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 PM")) + 12);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const int clock = addButton(QString(), clockGlyph(), QStringLiteral("Pick the time"));
    button(clock)->setObjectName(QStringLiteral("btClock"));
    // The time field has only the clock button, so the clicked index is not checked.
    connect(this, &ButtonEdit::buttonClicked, this, [this] {
        if (!isReadOnly())
            emit clockClicked();
    });
    connect(this, &ButtonEdit::editingFinished, this, [this] {
        double t = 0;
        if (time(&t)) {
            const QString fixed = time_to_str(t);
            if (fixed != text())
                setText(fixed);
        }
    });
}

bool QwTimeEdit::isTextValid() const
{
    double t = 0;
    return isBlank() || time(&t);
}

bool QwTimeEdit::time(double* out) const
{
    return check_typed_time(text(), out);
}

void QwTimeEdit::setTime(double value)
{
    setText(time_to_str(value));
}

void QwTimeEdit::setButtonsVisible(bool visible)
{
    for (int i = 0; i < buttonCount(); ++i)
        setButtonVisible(i, visible);
}

}  // namespace qwsamp

#include "moc_qwdatetimeedit.cpp"
