/*
 * Opens the pad library anew for each call, looks up the named entry and runs it on a copy of the
 * caller's value. The value is written back only when the entry returns nonzero, and a missing
 * entry answers false.
 */
#include "common/loadnumpadutilssrc.h"

#include "common/entries/Vandrel.h"
#include "platform/loader/library.h"

namespace {

const QString kLibrary = QStringLiteral("Vandrel.dll");
const QString kLoadFailure = QStringLiteral("Unable to Load Vandrel.dll");

// The pad works on a copy, so the field's text changes only on a confirmation, whatever the pad does.
template <typename Fn>
bool callPad(const char* entry, QString& value)
{
    brix::Library lib(kLibrary, kLoadFailure);
    auto pad = lib.entry<Fn>(entry);
    if (!pad)
        return false;
    QString text = value;
    if (pad(text) == 0)
        return false;
    value = text;
    return true;
}

}  // namespace

bool call_picktime(const QPoint& pt, double& value)
{
    brix::Library lib(kLibrary, kLoadFailure);
    auto pick = lib.entry<pickTime_t>("pickTime");
    if (!pick)
        return false;
    // Works on a copy as callPad does, so a cancelled pick leaves `value` as it was.
    double picked = value;
    if (pick(pt.x(), pt.y(), &picked) == 0)
        return false;
    value = picked;
    return true;
}

bool call_numberpad(QString& value)
{
    return callPad<NumberPad_t>("NumberPad", value);
}

bool call_bugnumberpad(QString& value)
{
    return callPad<BugNumberPad_t>("BugNumberPad", value);
}
