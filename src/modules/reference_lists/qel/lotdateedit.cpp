#include "lotdateedit.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QDateTime>

namespace qel {

LotDateEdit::LotDateEdit(QWidget* parent) : ButtonEdit(parent)
{
    const int clearButton = addButton(QStringLiteral("Clear"));
    const int todayButton = addButton(QStringLiteral("Today"));
    button(clearButton)->setObjectName(QStringLiteral("btClear"));
    button(todayButton)->setObjectName(QStringLiteral("btToday"));
    connect(this, &ButtonEdit::buttonClicked, this, [this, clearButton](int index) {
        if (index == clearButton)
            clear();
        else
            setText(date_to_str(brix::text::toTDateTime(QDateTime::currentDateTime())));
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
    setText(ok ? date_to_str(value) : iso.trimmed());
}

bool LotDateEdit::storedValue(QVariant* out) const
{
    const QString t = text().simplified();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    // The day, then an optional time of day, which only has to be a time to be dropped.
    const int blank = t.indexOf(QLatin1Char(' '));
    double day = 0;
    if (!check_date_str(blank < 0 ? t : t.left(blank), &day))
        return false;
    if (blank >= 0) {
        double time = 0;
        if (!check_time_str(t.mid(blank + 1), &time))
            return false;
        day = combine_date_time(day, time);
    }
    const QString iso = brix::text::tdatetimeToIso(date_only(day));
    if (iso.isEmpty())
        return false;
    *out = iso;
    return true;
}

}  // namespace qel
