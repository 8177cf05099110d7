#include "nullabledateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QShortcut>
#include <QValidator>

namespace {

// Refuses what no date can hold; a text is whole once it is a date (or nothing).
class DateTextValidator : public QValidator {
public:
    DateTextValidator(bool withTime, QObject* parent) : QValidator(parent), m_withTime(withTime) {}

    State validate(QString& input, int&) const override
    {
        if (input.size() > (m_withTime ? 16 : 10))  // "mm/dd/yyyy hh:nn"
            return Invalid;
        for (const QChar c : input)
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('/') && c != QLatin1Char(' ')
                && (!m_withTime || c != QLatin1Char(':')))
                return Invalid;
        double unused = 0;
        return input.trimmed().isEmpty() || NullableDateEdit::parseDay(input, m_withTime, &unused) ? Acceptable
                                                                                                    : Intermediate;
    }

private:
    bool m_withTime;
};

}  // namespace

NullableDateEdit::NullableDateEdit(QWidget* parent, bool withTime) : ButtonEdit(parent), m_withTime(withTime)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    lineEdit()->setValidator(new DateTextValidator(withTime, lineEdit()));
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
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
    double day = 0;
    if (!check_date_str(blank < 0 ? t : t.left(blank), &day))
        return false;
    if (blank >= 0) {
        double time = 0;
        if (!check_time_str(t.mid(blank + 1), &time))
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
