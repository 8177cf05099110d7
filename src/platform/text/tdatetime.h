#pragma once
// The earlier Windows release's TDateTime: a double counting days since 1899-12-30, its fraction the time of day.
// Values are local wall-clock times without a time zone.
//
// On the QDateTime side the wall clock is kept as it stands: fromTDateTime returns a QDateTime whose
// date() and time() are the wall-clock values, labelled Qt::UTC only so that no zone rule (a DST gap or
// overlap) can move them; toTDateTime reads date() and time() of any QDateTime as they stand, without
// converting between zones. Both directions therefore agree for every value, also across DST changes.

#include <QDateTime>
#include <QString>

namespace brix::text {

// Whole milliseconds are kept (the value is rounded to the nearest millisecond, carrying into the next
// day); a negative value's whole part is the day and its fraction, without sign, the time of day of that
// day, as the earlier Windows release's runtime read it (-1.25 is 1899-12-29 06:00).
// toTDateTime gives 0 for an invalid QDateTime; fromTDateTime gives an invalid QDateTime for a value that
// is not finite or lies outside the years 1 to 9999.
double toTDateTime(const QDateTime& dt);
QDateTime fromTDateTime(double value);

// ISO text of the database, "YYYY-MM-DD HH:MM:SS" (seconds cut, never rounded up); empty for a value
// fromTDateTime cannot turn into a date.
QString tdatetimeToIso(double value);
// Reads "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD HH:MM", "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS"; ok false else
// (and 0 returned).
double isoToTDateTime(const QString& text, bool* ok = nullptr);

}  // namespace brix::text
