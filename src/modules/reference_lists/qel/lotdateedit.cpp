/*
 * Builds the lot date field on the shared button edit, with Clear and Today buttons and a
 * validator that lets through only characters that can make up a date. The validator, storedValue
 * and setStored all rely on isDate. isDate checks the day and any time of day with the shared date
 * utilities, and gives the day back as ISO text with a zero time.
 */
#include "lotdateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>
#include <QShortcut>
#include <QValidator>

namespace qel {

namespace {

// Refuses what no date can hold; a text is whole once it is a date (or nothing).
class DateTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // No text longer than this pattern can ever be parsed, so the extra keystroke is refused
        // outright.
        if (input.size() > 16)  // "mm/dd/yyyy hh:nn"
            return Invalid;
        for (const QChar c : input)
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('/') && c != QLatin1Char(':')
                && c != QLatin1Char(' '))
                return Invalid;
        QVariant unused;
        // Intermediate keeps part-typed text such as "03/1" in the field while it is not yet a
        // date.
        return LotDateEdit::isDate(input, &unused) ? Acceptable : Intermediate;
    }
};

}  // namespace

LotDateEdit::LotDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    lineEdit()->setValidator(new DateTextValidator(lineEdit()));
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    // Shared by the Ctrl+T shortcut and the Today button, so both write the same text.
    auto today = [this] { setText(date_to_str(brix::text::toTDateTime(QDateTime::currentDateTime()))); };
    // The buttons take no focus: the keyboard reaches Today through its shortcut.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, today);
    // Only two buttons were added, so any index other than Clear's is Today.
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton, today](int index) {
        if (index == clearButton)
            clear();
        else
            today();
    });
}

void LotDateEdit::setStored(const QString& iso)
{
    if (iso.trimmed().isEmpty()) {
        clear();
        return;
    }
    bool ok = false;
    const double value = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    // A stored text that fails to parse is shown trimmed, so storedValue refuses it on the next
    // save.
    setText(ok ? date_to_str(value) : iso.trimmed());
}

bool LotDateEdit::storedValue(QVariant* out) const
{
    return isDate(text(), out);
}

bool LotDateEdit::isDate(const QString& text, QVariant* out)
{
    const QString t = text.simplified();
    // Blank counts as valid and gives a null QVariant, which is stored as NULL.
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    // The day, then an optional time of day, which only has to be a time to be dropped.
    const int blank = t.indexOf(QLatin1Char(' '));
    double day = 0;
    // For "mm/dd/yyyy hh:nn" the blank is at index 10, so the day part is the first ten characters
    // and the time part is what follows it.
    if (!check_date_str(blank < 0 ? t : t.left(blank), &day))
        return false;
    if (blank >= 0) {
        double time = 0;
        if (!check_time_str(t.mid(blank + 1), &time))
            return false;
        // A malformed time still refuses the whole text even though date_only drops it below.
        // `out` is written only on success.
        day = combine_date_time(day, time);
    }
    const QString iso = brix::text::tdatetimeToIso(date_only(day));
    if (iso.isEmpty())
        return false;
    *out = iso;
    return true;
}

}  // namespace qel
