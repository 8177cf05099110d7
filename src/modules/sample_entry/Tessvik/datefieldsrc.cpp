/*
 * Builds the filter panel's date field on a ButtonEdit. Its calendar button opens a modal day
 * picker, and each text change re-runs markValidity, which sets the colour and hint from isValid.
 */
#include "datefieldsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/pickdateform.h"
#include "common/typeddatetimesrc.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QDateTime>

DateField::DateField(QWidget* parent) : ButtonEdit(parent)
{
    const int calendar = addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Pick a day from the calendar"));
    button(calendar)->setObjectName(QStringLiteral("btCalendar"));
    brix::ui::typeDateTime(lineEdit(), brix::text::DateTimeShape::Date);
    showTypedDateFixed(lineEdit());
    // The lambda ignores which button was clicked, so any button opens the picker.
    connect(this, &ButtonEdit::buttonClicked, this, [this](int) { pickDate(); });
    connect(this, &ButtonEdit::textChanged, this, &DateField::markValidity);
    markValidity();
}

bool DateField::isValid() const
{
    // A blank field counts as valid so an unset filter date is never marked red; the parsed value
    // is thrown away.
    double value = 0;
    return isBlank() || check_date_str(text(), &value);
}

void DateField::markValidity()
{
    if (isValid()) {
        setColor(palette().color(QPalette::Base));
        lineEdit()->setToolTip(QString());
    } else {
        setColor(QColor(brix::ui::winColor(brix::ui::colors::Red)).lighter(170));
        lineEdit()->setToolTip(QStringLiteral("Not a date: type it as mm/dd/yyyy or pick it from the calendar."));
    }
}

void DateField::pickDate()
{
    TPickdateform picker(this);
    double value = 0;
    // The calendar opens on the typed date when it parses, otherwise on today, e.g. for a
    // half-typed field.
    if (check_date_str(text(), &value))
        picker.setDate(brix::text::fromTDateTime(value).date());
    else
        picker.setDate(QDate::currentDate());
    brix::ui::centreOver(&picker, this);
    if (brix::ui::runModal(picker) != QDialog::Accepted)
        return;
    // The picked day is written back at midnight as text; picked is emitted only afterwards, so
    // listeners read the new text.
    setText(date_to_str(brix::text::toTDateTime(QDateTime(picker.date(), QTime(0, 0)))));
    emit picked();
}

#include "moc_datefieldsrc.cpp"
