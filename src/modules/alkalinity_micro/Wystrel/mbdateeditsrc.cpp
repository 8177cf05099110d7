#include "mbdateeditsrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"

#include <QDateTime>
#include <QShortcut>
#include <QValidator>

namespace wystrel {

namespace {

// Refuses what no date can hold.
class DateTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.size() > 10)  // "mm/dd/yyyy"
            return Invalid;
        for (const QChar c : input)
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('/') && c != QLatin1Char(' '))
                return Invalid;
        QVariant unused;
        return MbDateEdit::isDate(input, &unused) ? Acceptable : Intermediate;
    }
};

}  // namespace

MbDateEdit::MbDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    button(todayButton)->setToolTip(QStringLiteral("Today (Ctrl+T)"));
    lineEdit()->setValidator(new DateTextValidator(lineEdit()));
    lineEdit()->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    auto today = [this] { setText(date_to_str(brix::text::toTDateTime(QDateTime::currentDateTime()))); };
    // The buttons take no focus: the keyboard reaches Today through its shortcut.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), lineEdit(), nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, today);
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton, today](int index) {
        if (index == clearButton)
            clear();
        else
            today();
    });
    connect(this, &ButtonEdit::textChanged, this, &MbDateEdit::markValidity);
    markValidity();
}

void MbDateEdit::setStored(const QString& iso)
{
    bool ok = false;
    const double value = brix::text::isoToTDateTime(iso.trimmed(), &ok);
    setText(iso.trimmed().isEmpty() ? QString() : ok ? date_to_str(value) : iso.trimmed());
}

bool MbDateEdit::storedValue(QVariant* out) const
{
    return isDate(text(), out);
}

bool MbDateEdit::isDate(const QString& text, QVariant* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    double day = 0;
    if (!check_date_str(t, &day))
        return false;
    const QString iso = brix::text::tdatetimeToIso(date_only(day));
    if (iso.isEmpty())
        return false;
    *out = iso;
    return true;
}

void MbDateEdit::markValidity()
{
    QVariant unused;
    setColor(QColor(brix::ui::winColor(storedValue(&unused) ? brix::ui::colors::White : brix::ui::colors::Red)));
}

}  // namespace wystrel
