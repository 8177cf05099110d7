#pragma once
// Date and time texts of the forms: dates "mm/dd/yyyy", times "hh:nn" (24 hours), with "/" and ":"
// whatever the locale. The formats are fixed here rather than process-wide, so nothing has to be set
// before or restored after a call and the user's regional order never leaks in.
//
// Values are TDateTime doubles (days since 1899-12-30, fraction = time of day, wall clock).
// Conversions cut, never round: to the day, to the minute, or to the second.

#include <QString>
#include <QVariant>

#include <optional>

// "mm/dd/yyyy hh:nn": the day of `date` and the time of day of `time`. Empty when either cannot be
// converted (not finite, outside the years 1 to 9999).
QString date_time_to_str(double date, double time);
// "mm/dd/yyyy"; empty when the value cannot be converted.
QString date_to_str(double value);
// "hh:nn" (24 hours, seconds cut); empty when the value cannot be converted.
QString time_to_str(double value);

// The calendar day of `date` plus the time of day of `time`, cut to the second; 0 on failure.
double combine_date_time(double date, double time);
// The day at 00:00; 0 on failure.
double date_only(double value);
// The time of day cut to the minute, on day 0; 0 on failure.
double time_only(double value);

// Month first: "M/D/YYYY", "M/D/YY" (a two-digit year lies within the 50 years before the current year
// or the 49 after it) or "M/D" (the current year); blanks around the text allowed. False for an empty or
// invalid text, *out then untouched.
bool check_date_str(const QString& text, double* out);
// "H:MM" or "H:MM:SS", hours 0-23, or hours 1-12 followed by AM or PM (any case). *out is the time of
// day on day 0. False for an empty or invalid text, *out then untouched.
bool check_time_str(const QString& text, double* out);

// A date or time as a field of the system shows it, whole: "mm/dd/yyyy" (one or two digits for the month
// and the day, four for the year) and "hh:nn" (one or two digits for the hour, two for the minutes), blanks
// around allowed. Every field and grid cell that takes a typed date or time reads it with these, so that a
// text cut short ("09:3", "1/5/26") or impossible ("02/30/2026", "24:00") is refused where it is typed
// instead of being completed by a guess. False, *out untouched, for anything else (also an empty text).
bool check_typed_date(const QString& text, double* out);
bool check_typed_time(const QString& text, double* out);

// The refusal of a Save that meets `typed` in the date (time) field the user calls `field`.
QString not_a_date_message(const QString& field, const QString& typed);
QString not_a_time_message(const QString& field, const QString& typed);

// A date-time column as stored (ISO text): its value, or none for NULL, an empty or an unreadable text.
std::optional<double> stored_date_time(const QVariant& v);
