/*
 * Converts between TDateTime doubles and the fixed texts of the forms, and reads typed dates and
 * times. compose builds its QDateTime in UTC, so no local zone or daylight shift enters a value
 * built from a day and a time. The typed-time readers first check the text's shape with their own
 * stricter pattern, then hand it to check_time_str, which does the range checks and the AM/PM
 * conversion.
 */
#include "common/TimeUtilitySrc.h"

#include "platform/text/tdatetime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

using brix::text::fromTDateTime;
using brix::text::toTDateTime;

namespace {

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString dateText(const QDate& d)
{
    // Zero-padded to a fixed width: July 4, 2024 gives 07/04/2024, and year 5 gives 0005.
    return twoDigits(d.month()) + QLatin1Char('/') + twoDigits(d.day()) + QLatin1Char('/')
        + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString timeText(const QTime& t) { return twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute()); }

double compose(const QDate& d, const QTime& t)
{
    return toTDateTime(QDateTime(d, t, Qt::UTC));
}

// Fraction of a day: 12:00 is 43 200 000 ms, giving 0.5; 18:00 gives 0.75.
double timeOfDay(const QTime& t) { return double(t.msecsSinceStartOfDay()) / 86'400'000.0; }

// The two-digit year window of the earlier Windows release's runtime: a year within the 50 years before the current
// one, else in the century after.
int expandTwoDigitYear(int year, int currentYear)
{
    // Example in 2025: centuryBase is 1975; "24" becomes 1924, below 1975, so 2024; "80" stays
    // 1980; "74" becomes 2074. The window runs from 1975 to 2074.
    const int centuryBase = currentYear - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

}  // namespace

QString date_time_to_str(double date, double time)
{
    // Each value is converted on its own; only the date part of the first and the time part of the
    // second are used.
    const QDateTime d = fromTDateTime(date);
    const QDateTime t = fromTDateTime(time);
    if (!d.isValid() || !t.isValid())
        return {};
    return dateText(d.date()) + QLatin1Char(' ') + timeText(t.time());
}

QString date_to_str(double value)
{
    const QDateTime dt = fromTDateTime(value);
    return dt.isValid() ? dateText(dt.date()) : QString();
}

QString time_to_str(double value)
{
    const QDateTime dt = fromTDateTime(value);
    return dt.isValid() ? timeText(dt.time()) : QString();
}

double combine_date_time(double date, double time)
{
    const QDateTime d = fromTDateTime(date);
    const QDateTime t = fromTDateTime(time);
    if (!d.isValid() || !t.isValid())
        return 0;
    // Milliseconds are dropped here, which cuts the time to the second: 10:15:30.900 becomes
    // 10:15:30.
    const QTime tt = t.time();
    // Composed as one value rather than date + time, which for a day before 1899-12-30 would move the
    // time backwards from the day.
    return compose(d.date(), QTime(tt.hour(), tt.minute(), tt.second()));
}

double date_only(double value)
{
    const QDateTime dt = fromTDateTime(value);
    // Rebuilt from the calendar day, as combine_date_time does, rather than by cutting the
    // double's fraction.
    return dt.isValid() ? compose(dt.date(), QTime(0, 0)) : 0;
}

double time_only(double value)
{
    const QDateTime dt = fromTDateTime(value);
    if (!dt.isValid())
        return 0;
    // The date, seconds and milliseconds are dropped: 14:05:59 on any day gives the fraction of
    // 14:05.
    return timeOfDay(QTime(dt.time().hour(), dt.time().minute()));
}

bool check_date_str(const QString& text, double* out)
{
    // [0-9] rather than \d, which would accept digits of other scripts.
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})(?:/([0-9]{1,2}|[0-9]{4}))?$"));
    // Trimmed, so blanks around the text pass; "31/12/2024" matches the pattern but fails below as
    // month 31.
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const int currentYear = QDate::currentDate().year();
    int year = currentYear;
    // A four-digit year is taken as typed, one or two digits go through the window, and three
    // digits never match the pattern.
    if (m.hasCaptured(3)) {
        const QString y = m.captured(3);
        year = y.toInt();
        if (y.size() <= 2)
            year = expandTwoDigitYear(year, currentYear);
    }
    // QDate refuses impossible days, so "02/30/2026" returns false here with *out untouched.
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid() || year < 1)
        return false;
    if (out)
        *out = compose(date, QTime(0, 0));
    return true;
}

bool check_time_str(const QString& text, double* out)
{
    static const QRegularExpression re(
        QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?(?:\\s*(AM|PM))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (m.hasCaptured(4)) {
        // With AM or PM the hour must be 1 to 12, so "0:30 PM" and "13:00 PM" are refused.
        if (hour < 1 || hour > 12)
            return false;
        const bool pm = m.captured(4).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
        // 12 AM gives 0, 12 PM gives 12, and 2 PM gives 14.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // QTime refuses hours above 23 and minutes or seconds above 59, such as "24:00" or "9:60".
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return false;
    if (out)
        *out = timeOfDay(time);
    return true;
}

bool check_typed_time(const QString& text, double* out)
{
    static const QRegularExpression whole(
        QStringLiteral("^\\s*[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?(?:\\s*[AP]M)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    double t = 0;
    // check_time_str alone accepts one digit of minutes; this pattern demands two, so "09:3" is
    // refused here.
    if (!whole.match(text).hasMatch() || !check_time_str(text, &t))
        return false;
    // Cut to the minute: "14:05:30" stores 14:05.
    if (out)
        *out = time_only(t);
    return true;
}

bool check_masked_time(const QString& text, double* out)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[0-9]{1,2}:[0-9]{2}\\s*$"));
    // No seconds and no AM/PM get past this pattern, so check_time_str's value is already whole
    // minutes.
    return whole.match(text).hasMatch() && check_time_str(text, out);
}

QString not_a_date_message(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: \"%2\" is not a date.\nType it as mm/dd/yyyy (a day that exists, month first), or leave "
                          "the field empty. Nothing was saved.")
        .arg(field, typed.trimmed());
}

QString not_a_time_message(const QString& field, const QString& typed)
{
    return QStringLiteral("%1: \"%2\" is not a time.\nType it as hh:nn (00:00 to 23:59, two digits of minutes), or "
                          "leave the field empty. Nothing was saved.")
        .arg(field, typed.trimmed());
}

std::optional<double> stored_date_time(const QVariant& v)
{
    const QString text = v.toString().trimmed();
    // NULL and blank texts give no value before any parsing; an unreadable text also gives none
    // rather than 0, so it is not mistaken for midnight of day 0.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double t = brix::text::isoToTDateTime(text, &ok);
    return ok ? std::optional<double>(t) : std::nullopt;
}
