#pragma once
// The on-screen number pads and time picker of the outside library Vandrel, loaded for one call each
// and released afterwards. A library that cannot be loaded raises brix::EDLLLoadError "Unable to Load
// Vandrel.dll" (the field keeps its value); a library without the entry answers false, without a
// message. True only when the picker confirmed; only then is the argument written.

#include <QPoint>
#include <QString>

// The time picker at the screen point `pt`, on the time of day of `value` (a TDateTime). On true
// `value` holds the picked time (its day kept).
bool call_picktime(const QPoint& pt, double& value);
// The number pad on the field's text. On true `value` holds the typed number (empty: cleared).
bool call_numberpad(QString& value);
// The pad for colony counts: a whole number, "TNTC" or empty.
bool call_bugnumberpad(QString& value);
