#pragma once
// Vandrel: the on-screen number pads and the time picker of the tablets.
#include <QString>

// In: the field's current text. Non-zero when the user pressed OK: `value` then holds the typed number
// (or is empty when the user cleared it). On Cancel `value` is not touched.
using NumberPad_t = int (*)(QString& value);
// The same for colony counts: a whole number, "TNTC" (too numerous to count) or empty.
using BugNumberPad_t = int (*)(QString& value);
// Opens at the screen point (x, y) on the time of day of *value (a TDateTime; the present time when it
// is no date-time). Non-zero on OK: *value then keeps its day and holds the picked time of day.
using pickTime_t = int (*)(int x, int y, double* value);
