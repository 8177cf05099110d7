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
// invalid text, *out then untouched. Every field and grid cell that takes a typed date reads it with this,
// so "7/4/24" and "7/4" are dates wherever one is typed, and an impossible day ("02/30/2026") or a
// day-first text ("31/12/2024") is refused everywhere.
bool check_date_str(const QString& text, double* out);
// "H:MM" or "H:MM:SS", hours 0-23, or hours 1-12 followed by AM or PM (any case). *out is the time of
// day on day 0. False for an empty or invalid text, *out then untouched.
bool check_time_str(const QString& text, double* out);

// A time of day typed into a field of free text (the sample header's times, the titration, count and
// well-purge times): what check_time_str reads ("14:05", "9:05", "14:05:30", "2:05 PM"), but with two
// digits of minutes and of seconds, so that a text cut short ("09:3") is refused where it is typed instead
// of being completed by a guess, as is one without its separator ("152"). *out is the time of day to the
// minute on day 0. False, *out untouched, for anything else (also an empty text).
bool check_typed_time(const QString& text, double* out);
// A time of day typed into a field that takes hours and minutes only, as an edit with the mask "!90:00"
// does (the turbidity times, the cross-section log's TIME, the water-level times): one or two digits of
// hours, two of minutes, blanks around allowed. False, *out untouched, for anything else.
bool check_masked_time(const QString& text, double* out);

// The refusal of a Save that meets `typed` in the date (time) field the user calls `field`.
QString not_a_date_message(const QString& field, const QString& typed);
QString not_a_time_message(const QString& field, const QString& typed);

// A date-time column as stored (ISO text): its value, or none for NULL, an empty or an unreadable text.
std::optional<double> stored_date_time(const QVariant& v);
