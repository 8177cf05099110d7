#include "nullabledateedit.h"

#include "common/TimeUtilitySrc.h"
#include "common/typeddatetimesrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/datetimetyping.h"

#include <QDateTime>
#include <QShortcut>

NullableDateEdit::NullableDateEdit(QWidget* parent, bool withTime) : ButtonEdit(parent), m_withTime(withTime)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    // The placeholder names the day alone: the time of day is allowed, not asked for.
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    brix::ui::typeDateTime(lineEdit(), withTime ? brix::text::DateTimeShape::DateTime : brix::text::DateTimeShape::Date);
    showTypedDateFixed(lineEdit());
    auto today = [this] { setDate(brix::text::toTDateTime(QDateTime::currentDateTime())); };
    // The buttons take no focus: the keyboard reaches Today through its shortcut.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, today);
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton, today](int index) {
        if (index == clearButton)
            clear();
        else
            today();
    });
}

bool NullableDateEdit::parseDay(const QString& text, bool withTime, double* out)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return false;
    // The day, then an optional time of day, which only has to be a time to be dropped.
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0 && !withTime)
        return false;
    // The day as every date field reads it; a time after it as a typed time is read ("09:3" is refused,
    // never completed by a guess).
    double day = 0;
    if (!check_date_str(blank < 0 ? t : t.left(blank), &day))
        return false;
    if (blank >= 0) {
        double time = 0;
        if (!check_typed_time(t.mid(blank + 1), &time))
            return false;
    }
    const double d = date_only(day);
    if (brix::text::tdatetimeToIso(d).isEmpty())
        return false;
    *out = d;
    return true;
}

void NullableDateEdit::setStored(const QString& iso)
{
    const QString t = iso.trimmed();
    if (t.isEmpty()) {
        clear();
        return;
    }
    bool ok = false;
    const double value = brix::text::isoToTDateTime(t, &ok);
    setText(ok ? date_to_str(value) : t);
}

void NullableDateEdit::setDate(double value)
{
    setText(value == 0 ? QString() : date_to_str(value));
}

bool NullableDateEdit::date(double* out) const
{
    return parseDay(text(), m_withTime, out);
}

bool NullableDateEdit::storedValue(QVariant* out) const
{
    if (isBlank()) {
        *out = QVariant();
        return true;
    }
    double d = 0;
    if (!date(&d))
        return false;
    *out = brix::text::tdatetimeToIso(d);
    return true;
}

bool NullableDateEdit::isTextValid() const
{
    double unused = 0;
    return isBlank() || date(&unused);
}

#include "moc_nullabledateedit.cpp"
