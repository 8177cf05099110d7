#include "platform/text/tdatetime.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <cstdlib>

namespace brix::text {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;

QDate epoch() { return QDate(1899, 12, 30); }

// Day number and time of day in one value, the way the earlier Windows release composed them: for days before the
// epoch the time is subtracted, so the whole part stays the day.
double compose(qint64 days, int msOfDay)
{
    const double fraction = double(msOfDay) / double(kMsPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

double toTDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    return compose(epoch().daysTo(dt.date()), dt.time().msecsSinceStartOfDay());
}

QDateTime fromTDateTime(double value)
{
    // 0001-01-01 is day -693593 and 9999-12-31 day 2958465; the margin keeps the product below in range.
    if (!std::isfinite(value) || value <= -693595.0 || value >= 2958467.0)
        return {};
    // Rounding the whole value to milliseconds first, then splitting it, carries 23:59:59.9996 into the
    // next day instead of producing a time of 24:00.
    const qint64 total = std::llround(value * double(kMsPerDay));
    const qint64 days = total / kMsPerDay;  // truncates toward zero: the whole part is the day
    const int ms = int(std::llabs(total % kMsPerDay));
    const QDate date = epoch().addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC);
}

QString tdatetimeToIso(double value)
{
    const QDateTime dt = fromTDateTime(value);
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()),
             twoDigits(t.second()));
}

double isoToTDateTime(const QString& text, bool* ok)
{
    // [0-9] rather than \d: \d would accept digits of other scripts.
    static const QRegularExpression re(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ T]([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?)?$"));
    if (ok)
        *ok = false;
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return 0;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || date.year() < 1 || !time.isValid())
        return 0;
    if (ok)
        *ok = true;
    return compose(epoch().daysTo(date), time.msecsSinceStartOfDay());
}

}  // namespace brix::text
