#include "fielddateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"

#include <QApplication>
#include <QDateTime>
#include <QShortcut>
#include <QValidator>

namespace fieldparm {

namespace {

// Refuses characters no date holds; a text is whole once it is a date (or nothing).
class DayTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.size() > 16)  // "mm/dd/yyyy hh:nn"
            return Invalid;
        for (const QChar c : input)
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('/') && c != QLatin1Char(':')
                && c != QLatin1Char(' '))
                return Invalid;
        double unused = 0;
        return input.trimmed().isEmpty() || FieldDateEdit::parseDay(input, &unused) ? Acceptable : Intermediate;
    }
};

}  // namespace

FieldDateEdit::FieldDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    lineEdit()->setValidator(new DayTextValidator(lineEdit()));
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    auto today = [this] { setDate(brix::text::toTDateTime(QDateTime::currentDateTime())); };
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, today);
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton, today](int index) {
        if (index == clearButton)
            clear();
        else
            today();
    });
    connect(this, &ButtonEdit::textChanged, this, &FieldDateEdit::markValidity);
}

bool FieldDateEdit::parseDay(const QString& text, double* out)
{
    const QString t = text.simplified();
    if (t.isEmpty())
        return false;
    const int blank = t.indexOf(QLatin1Char(' '));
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

void FieldDateEdit::setStored(const QString& iso)
{
    bool ok = false;
    const double value = iso.trimmed().isEmpty() ? 0 : brix::text::isoToTDateTime(iso.trimmed(), &ok);
    if (ok)
        setDate(date_only(value));
    else
        clear();
}

void FieldDateEdit::setDate(double value)
{
    setText(value == 0 ? QString() : date_to_str(value));
}

bool FieldDateEdit::date(double* out) const
{
    return parseDay(text(), out);
}

QVariant FieldDateEdit::storedValue() const
{
    double d = 0;
    if (!date(&d))
        return QVariant(QMetaType::fromType<QString>());
    return brix::text::tdatetimeToIso(d);
}

bool FieldDateEdit::isTextValid() const
{
    double unused = 0;
    return isBlank() || parseDay(text(), &unused);
}

void FieldDateEdit::markValidity()
{
    if (isTextValid()) {
        setColor(QApplication::palette(lineEdit()).color(QPalette::Base));
        setToolTip(QString());
    } else {
        setColor(QColor(brix::ui::winColor(brix::ui::colors::Red)));
        setToolTip(QStringLiteral("Not a date: type mm/dd/yyyy or leave the field empty"));
    }
}

}  // namespace fieldparm
