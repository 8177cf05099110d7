// The on-screen pickers of the tablets. Each entry writes its output only when the user pressed OK.

#include "common/entries/Vandrel.h"
#include "numberpadform.h"
#include "picktimeform.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <cmath>
#include <type_traits>

namespace {

int runPad(TNumberPadForm::Kind kind, QString& value)
{
    TNumberPadForm pad(kind, value, QApplication::activeWindow());
    if (pad.exec() != QDialog::Accepted)
        return 0;
    value = pad.value();
    return -1;
}

}  // namespace

BRIX_ENTRY int NumberPad(QString& value)
{
    return brix::guardEntry(0, [&] { return runPad(TNumberPadForm::Kind::Number, value); });
}

BRIX_ENTRY int BugNumberPad(QString& value)
{
    return brix::guardEntry(0, [&] { return runPad(TNumberPadForm::Kind::Count, value); });
}

// The picker opens where the user touched the field's clock button (its top-left corner at the point),
// whole on the screen that point is on.
BRIX_ENTRY int pickTime(int x, int y, double* value)
{
    return brix::guardEntry(0, [&] {
        if (!value)
            return 0;
        const QDateTime in = brix::text::fromTDateTime(*value);
        TPickTimeForm picker(in.isValid() ? in.time() : QTime(), QApplication::activeWindow());
        brix::ui::placeAt(&picker, QPoint(x, y));
        if (picker.exec() != QDialog::Accepted)
            return 0;
        // The day of the in-value stays; a value that was no date-time gives a time of day alone.
        const QDate day = in.isValid() ? in.date() : QDate(1899, 12, 30);
        *value = brix::text::toTDateTime(QDateTime(day, picker.time(), Qt::UTC));
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&NumberPad), NumberPad_t>);
static_assert(std::is_same_v<decltype(&BugNumberPad), BugNumberPad_t>);
static_assert(std::is_same_v<decltype(&pickTime), pickTime_t>);
