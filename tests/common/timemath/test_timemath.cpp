// Date and time texts of the forms, number formatting of readings, and the median.

#include "common/MathFunctionsSrc.h"
#include "common/TimeUtilitySrc.h"
#include "platform/db/database.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

#include <cmath>
#include <limits>

using brix::text::isoToTDateTime;
using brix::text::tdatetimeToIso;

namespace {

// Reads ISO text into the numeric date-time value the table rows need. A text that isoToTDateTime
// refuses stops the whole run with qFatal, so bad test data never turns into a silent wrong value
// in a row.
double iso(const QString& text)
{
    bool ok = false;
    const double v = isoToTDateTime(text, &ok);
    if (!ok)
        qFatal("bad ISO text in test data: %s", qPrintable(text));
    return v;
}

// Pads the year to four digits so early years still match the ISO form, e.g. 49 gives "0049" and
// 2024 stays "2024".
QString yearText(int year) { return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')); }

}  // namespace

// Qt Test calls each _data slot to build a table of named rows, then runs the slot of the same
// name once per row; slots without a _data partner run once.
class TestTimeMath : public QObject {
    Q_OBJECT

private slots:
    void toText_data();
    void toText();
    void toTextIgnoresLocale();
    void cutValues_data();
    void cutValues();
    void checkDate_data();
    void checkDate();
    void checkTime_data();
    void checkTime();
    void typedTime_data();
    void typedTime();

    void formatting_data();
    void formatting();

    void medianWithoutDatabase();
    void median_data();
    void median();
    void medianDatabaseError();
};

// Each row gives a value together with its expected month-first date text and its hours:minutes
// text; NaN and a value of 1e9 days both expect empty texts.
void TestTimeMath::toText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    const double nan = std::nan("");
    QTest::newRow("seconds cut") << iso("2024-07-04 14:05:59") << "07/04/2024" << "14:05";
    QTest::newRow("just before midnight") << iso("2024-12-31 23:59:59") << "12/31/2024" << "23:59";
    // Value 0 is day zero, 1899-12-30 at midnight, as the cutValues rows also show.
    QTest::newRow("epoch") << 0.0 << "12/30/1899" << "00:00";
    QTest::newRow("four-digit year padded") << iso("0001-01-01 01:02:00") << "01/01/0001" << "01:02";
    QTest::newRow("nan") << nan << "" << "";
    QTest::newRow("out of range") << 1e9 << "" << "";
}

void TestTimeMath::toText()
{
    QFETCH(double, value);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QCOMPARE(date_to_str(value), date);
    QCOMPARE(time_to_str(value), time);
    // The joined text is date, one blank, then time. When the date text is empty the join must be
    // a null QString, so a failing value may not leave a lone blank behind.
    QCOMPARE(date_time_to_str(value, value), date.isEmpty() ? QString() : date + QLatin1Char(' ') + time);
}

void TestTimeMath::toTextIgnoresLocale()
{
    // Day-first regional settings never change the month-first text, and date and time come from
    // their own arguments.
    const QLocale saved;
    // The default locale is process-wide, so it is restored before any QCOMPARE. A failing compare
    // returns from the slot and would otherwise leave a German default in place for later slots.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The date comes from the first argument, 4 July 2024, and the time from the second, 08:30:15.
    // The seconds are dropped, and the first argument's 23:00 is ignored, which gives "07/04/2024
    // 08:30".
    const QString text = date_time_to_str(iso("2024-07-04 23:00:00"), iso("2023-01-01 08:30:15"));
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("07/04/2024 08:30"));
    // A NaN time alone empties the whole text, even though 0 is a valid date.
    QCOMPARE(date_time_to_str(0, std::nan("")), QString());
}

void TestTimeMath::cutValues_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("expected");
    const double nan = std::nan("");
    // The routine column picks one of three routines; the second value is read only by
    // combine_date_time.
    QTest::newRow("time_only cuts seconds") << "time" << iso("2024-07-04 14:05:59") << 0.0 << "1899-12-30 14:05:00";
    QTest::newRow("time_only of time alone") << "time" << iso("1899-12-30 00:59:59") << 0.0 << "1899-12-30 00:59:00";
    // A NaN input yields day zero at midnight, not NaN.
    QTest::newRow("time_only failure") << "time" << nan << 0.0 << "1899-12-30 00:00:00";
    QTest::newRow("date_only cuts time") << "date" << iso("2024-07-04 23:59:00") << 0.0 << "2024-07-04 00:00:00";
    // -1.75 expects 1899-12-29, day -1, so the whole-day part is taken toward zero rather than
    // down to day -2.
    QTest::newRow("date_only before epoch") << "date" << -1.75 << 0.0 << "1899-12-29 00:00:00";
    QTest::newRow("date_only failure") << "date" << nan << 0.0 << "1899-12-30 00:00:00";
    QTest::newRow("combine keeps seconds")
        << "combine" << iso("2024-07-04 17:00:00") << iso("2023-01-01 08:30:15") << "2024-07-04 08:30:15";
    // 0.7 / 86400 adds 0.7 of a second; the combined value drops it, so 08:30:15.7 reads back as
    // 08:30:15.
    QTest::newRow("combine cuts milliseconds")
        << "combine" << iso("2024-07-04 00:00:00") << iso("2023-01-01 08:30:15") + 0.7 / 86400
        << "2024-07-04 08:30:15";
    // A date before day zero keeps its own day: the row expects 06:00 on 1899-12-29.
    QTest::newRow("combine before epoch")
        << "combine" << iso("1899-12-29 00:00:00") << iso("2023-01-01 06:00:00") << "1899-12-29 06:00:00";
    QTest::newRow("combine failure") << "combine" << iso("2024-07-04 00:00:00") << nan << "1899-12-30 00:00:00";
}

void TestTimeMath::cutValues()
{
    QFETCH(QString, routine);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, expected);
    double v = -99;
    // Any routine name other than "time" or "date" falls through to combine_date_time.
    if (routine == QLatin1String("time"))
        v = time_only(first);
    else if (routine == QLatin1String("date"))
        v = date_only(first);
    else
        v = combine_date_time(first, second);
    // The ISO text is compared first so that a failure prints readable dates; the exact double
    // compare follows.
    QCOMPARE(tdatetimeToIso(v), expected);
    // A value built to the minute or second is exactly what the ISO text reads back as.
    QCOMPARE(v, iso(expected));
}

void TestTimeMath::checkDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // ISO date, empty when invalid
    // The two-digit-year rows are built from the year of the run, so they follow the window around
    // today instead of going stale.
    const int year = QDate::currentDate().year();
    // Keeps the last two digits, zero-padded, e.g. 2005 gives "05".
    const auto two = [](int y) { return QStringLiteral("%1").arg(y % 100, 2, 10, QLatin1Char('0')); };

    QTest::newRow("month first") << "07/04/2024" << "2024-07-04";
    QTest::newRow("single digits") << "7/4/2024" << "2024-07-04";
    QTest::newRow("blanks around") << "  12/31/2024 " << "2024-12-31";
    QTest::newRow("leap day") << "2/29/2024" << "2024-02-29";
    QTest::newRow("no year: current year") << "3/15" << yearText(year) + "-03-15";
    // A two-digit year reaches back at most 50 years. In a 2025 run, "74" (from 1974, 51 back)
    // expects 2074, which is 2025 + 49.
    QTest::newRow("two-digit year last year") << "1/2/" + two(year - 1) << yearText(year - 1) + "-01-02";
    QTest::newRow("two-digit year 50 back") << "1/2/" + two(year - 50) << yearText(year - 50) + "-01-02";
    QTest::newRow("two-digit year 51 back goes ahead") << "1/2/" + two(year - 51) << yearText(year + 49) + "-01-02";
    // Only month-first order is read, so 31 is refused as a month.
    QTest::newRow("day first") << "31/12/2024" << "";
    QTest::newRow("month 13") << "13/01/2024" << "";
    QTest::newRow("month 0") << "0/1/2024" << "";
    QTest::newRow("no leap day") << "2/29/2023" << "";
    QTest::newRow("no such day") << "4/31/2024" << "";
    QTest::newRow("year 0") << "1/1/0000" << "";
    // The year may be omitted, or given in two or four digits; three digits and 0000 are refused.
    QTest::newRow("three-digit year") << "7/4/024" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("dashes") << "7-4-2024" << "";
    QTest::newRow("ISO") << "2024-07-04" << "";
    QTest::newRow("with time") << "7/4/2024 10:00" << "";
    QTest::newRow("one part") << "7" << "";
    QTest::newRow("letters") << "Jul/4/2024" << "";
}

void TestTimeMath::checkDate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // -7 is a value no accepted date yields here; a refusal must leave it untouched.
    double out = -7;
    QCOMPARE(check_date_str(text, &out), !expected.isEmpty());
    if (expected.isEmpty())
        QCOMPARE(out, -7.0);
    else
        QCOMPARE(tdatetimeToIso(out), expected + QStringLiteral(" 00:00:00"));
}

void TestTimeMath::checkTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // "HH:MM:SS" on day 0, empty when invalid
    QTest::newRow("hh:nn") << "14:05" << "14:05:00";
    QTest::newRow("one-digit hour") << "9:05" << "09:05:00";
    QTest::newRow("seconds") << " 14:05:30 " << "14:05:30";
    QTest::newRow("midnight") << "0:00" << "00:00:00";
    QTest::newRow("last second") << "23:59:59" << "23:59:59";
    // With AM or PM the hour must be 1 to 12: 12 AM becomes hour 0 and 12 PM stays 12, while 13 PM
    // and 0 AM are refused.
    QTest::newRow("12 AM") << "12:00 AM" << "00:00:00";
    QTest::newRow("12 pm") << "12:00 pm" << "12:00:00";
    QTest::newRow("PM no blank") << "1:15PM" << "13:15:00";
    QTest::newRow("am with seconds") << "11:59:59 am" << "11:59:59";
    QTest::newRow("hour 24") << "24:00" << "";
    QTest::newRow("minute 60") << "14:60" << "";
    QTest::newRow("second 60") << "14:05:60" << "";
    QTest::newRow("13 PM") << "13:00 PM" << "";
    QTest::newRow("0 AM") << "0:30 AM" << "";
    QTest::newRow("hour only") << "14" << "";
    // Seconds take no fraction, and a point never stands in for the colon.
    QTest::newRow("milliseconds") << "14:05:30.5" << "";
    QTest::newRow("point") << "14.05" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks only") << "  " << "";
    QTest::newRow("words") << "noon" << "";
}

void TestTimeMath::checkTime()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    double out = -7;
    QCOMPARE(check_time_str(text, &out), !expected.isEmpty());
    if (expected.isEmpty())
        QCOMPARE(out, -7.0);
    else
        QCOMPARE(tdatetimeToIso(out), QStringLiteral("1899-12-30 ") + expected);
}

// The two readings of a typed time: a field of free text takes what check_time_str reads, to the minute,
// but not a minute or second cut short nor digits without their colon; a field of hours and minutes (an
// "hh:nn" mask) takes those alone.
void TestTimeMath::typedTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("free");    // "HH:MM:SS" on day 0, empty when refused
    QTest::addColumn<QString>("masked");
    // The masked reading takes only hours:minutes, with a one-digit hour allowed once the blanks
    // are trimmed.
    QTest::newRow("hh:nn") << "14:05" << "14:05:00" << "14:05:00";
    QTest::newRow("one-digit hour") << " 9:05 " << "09:05:00" << "09:05:00";
    // The free reading accepts seconds but stores 14:05, while the masked reading refuses the text
    // outright.
    QTest::newRow("seconds cut to the minute") << "14:05:30" << "14:05:00" << "";
    QTest::newRow("PM") << "2:05 PM" << "14:05:00" << "";
    QTest::newRow("pm without a blank") << "2:05pm" << "14:05:00" << "";
    QTest::newRow("12 AM") << "12:10 AM" << "00:10:00" << "";
    QTest::newRow("AM with seconds") << "11:59:59 AM" << "11:59:00" << "";
    // A minute or second of one digit is refused by both readings, with or without AM/PM.
    QTest::newRow("one-digit minute") << "09:3" << "" << "";
    QTest::newRow("one-digit second") << "14:05:3" << "" << "";
    QTest::newRow("one-digit minute with PM") << "2:5 PM" << "" << "";
    QTest::newRow("no colon") << "152" << "" << "";
    QTest::newRow("four digits") << "1505" << "" << "";
    QTest::newRow("hour 24") << "24:00" << "" << "";
    QTest::newRow("13 PM") << "13:05 PM" << "" << "";
    QTest::newRow("colon at the end") << "12:" << "" << "";
    QTest::newRow("words") << "noon" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTimeMath::typedTime()
{
    QFETCH(QString, text);
    QFETCH(QString, free);
    QFETCH(QString, masked);
    double out = -7;
    QCOMPARE(check_typed_time(text, &out), !free.isEmpty());
    // Even a refusal is compared through ISO text, so an overwritten -7 would show as a wrong
    // date.
    QCOMPARE(tdatetimeToIso(out), free.isEmpty() ? tdatetimeToIso(-7) : QStringLiteral("1899-12-30 ") + free);
    // Reset so that a value written by check_typed_time cannot pass for an untouched out in
    // check_masked_time.
    out = -7;
    QCOMPARE(check_masked_time(text, &out), !masked.isEmpty());
    QCOMPARE(tdatetimeToIso(out), masked.isEmpty() ? tdatetimeToIso(-7) : QStringLiteral("1899-12-30 ") + masked);
}

void TestTimeMath::formatting_data()
{
    // The decimals column is read only by format_fixed.
    QTest::addColumn<QString>("routine");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const double nan = std::nan("");

    // 0.125 is exact in binary, so this is a true tie, and it rounds up to 0.13. Likewise -2.5
    // with no decimals rounds away from zero to -3.
    QTest::newRow("fixed tie") << "fixed" << 0.125 << 2 << "0.13";
    // 1234.5678 keeps six significant digits, 1234.57, then is padded to the three requested
    // decimals.
    QTest::newRow("fixed precision 6") << "fixed" << 1234.5678 << 3 << "1234.570";
    // Seven integer digits exceed six significant digits, so the text switches to scientific form
    // with six digits: 1.23457E+6.
    QTest::newRow("fixed scientific") << "fixed" << 1234567.0 << 1 << "1.23457E+6";
    QTest::newRow("fixed no decimals") << "fixed" << -2.5 << 0 << "-3";

    QTest::newRow("sig zero") << "sig" << 0.0 << 0 << "0.0";
    QTest::newRow("sig -0.5") << "sig" << -0.5 << 0 << "-0.50";
    // Below 1 the value is rounded to two decimals: 0.001234 gives 0.00, 0.1234 gives 0.12 and
    // 0.9996 gives 1.00.
    QTest::newRow("sig small cut to decimals") << "sig" << 0.001234 << 0 << "0.00";
    QTest::newRow("sig below 1") << "sig" << 0.1234 << 0 << "0.12";
    QTest::newRow("sig below 1 rounds to 1") << "sig" << 0.9996 << 0 << "1.00";
    // From 1 up to 100 the value is rounded to tenths and shown with two decimals. So 5.678 gives
    // 5.70, and 99.99 becomes 100.00, still in that form.
    QTest::newRow("sig two digits 1-10") << "sig" << 5.678 << 0 << "5.70";
    QTest::newRow("sig 9.96") << "sig" << 9.96 << 0 << "10.00";
    QTest::newRow("sig 1 exactly") << "sig" << 1.0 << 0 << "1.00";
    QTest::newRow("sig 10-100") << "sig" << 12.345 << 0 << "12.30";
    QTest::newRow("sig 99.99") << "sig" << 99.99 << 0 << "100.00";
    // From 100 the text keeps one decimal; from 1000 it is a rounded whole number, with ties away
    // from zero (-12345.5 gives -12346).
    QTest::newRow("sig 100-1000") << "sig" << 123.456 << 0 << "123.0";
    QTest::newRow("sig 1000-10000") << "sig" << 1234.5 << 0 << "1235";
    QTest::newRow("sig 10000-100000") << "sig" << -12345.5 << 0 << "-12346";
    // Six integer digits use scientific form with five significant digits. A magnitude of
    // 1,000,000 or more gives an empty text, as NaN does.
    QTest::newRow("sig six integer digits") << "sig" << 123456.0 << 0 << "1.2346E+5";
    QTest::newRow("sig 1000000") << "sig" << 1000000.0 << 0 << "";
    QTest::newRow("sig 2000000") << "sig" << -2000000.0 << 0 << "";
    QTest::newRow("sig nan") << "sig" << nan << 0 << "";

    QTest::newRow("three 10") << "three" << 10.0 << 0 << "10.00";
    QTest::newRow("three -10") << "three" << -10.0 << 0 << "-10.00";
    QTest::newRow("three 10.04") << "three" << 10.04 << 0 << "10.0";
    // At the 10 and 100 borders rounding can carry a value into the next band: 99.96 gives
    // "100.0", yet exactly 100 gives "100".
    QTest::newRow("three 99.96") << "three" << 99.96 << 0 << "100.0";
    QTest::newRow("three 100") << "three" << 100.0 << 0 << "100";
    QTest::newRow("three small") << "three" << 0.125 << 0 << "0.13";

    // Ties round away from zero, so 122.5 gives 123 and 123.5 gives 124, and -0.4 shows as "0"
    // with no minus sign. Up to seven digits stay plain; eight switch to scientific form with
    // seven significant digits.
    QTest::newRow("whole 123.5") << "whole" << 123.5 << 0 << "124";
    QTest::newRow("whole 122.5") << "whole" << 122.5 << 0 << "123";
    QTest::newRow("whole -0.4") << "whole" << -0.4 << 0 << "0";
    QTest::newRow("whole 7 digits") << "whole" << 9999999.4 << 0 << "9999999";
    QTest::newRow("whole 8 digits") << "whole" << 12345678.0 << 0 << "1.234568E+7";
}

void TestTimeMath::formatting()
{
    QFETCH(QString, routine);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QString text;
    if (routine == QLatin1String("fixed"))
        text = format_fixed(value, uint8_t(decimals));
    else if (routine == QLatin1String("sig"))
        text = format_sig_figs(value);
    else if (routine == QLatin1String("three"))
        text = format_three_digits(value);
    else
        text = format_whole(value);
    QCOMPARE(text, expected);
}

void TestTimeMath::medianWithoutDatabase()
{
    // No row and one row never reach the database: no program folder is set up here.
    QString result = QStringLiteral("kept");
    const double one = 7.25;
    // The count argument is the last index, size - 1: -1 means no values and 0 means one. Neither
    // case touches the database and both return 0. No values, or a null pointer, leave the result
    // as it was; a single value is written as its own text.
    QCOMPARE(get_median(&one, -1, result), 0);
    QCOMPARE(result, QStringLiteral("kept"));
    QCOMPARE(get_median(nullptr, 3, result), 0);
    QCOMPARE(result, QStringLiteral("kept"));
    QCOMPARE(get_median(&one, 0, result), 0);
    QCOMPARE(result, QStringLiteral("7.25"));
}

void TestTimeMath::median_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("odd") << QList<double>{5, 1, 3} << "3";
    QTest::newRow("even: mean of the middle two") << QList<double>{4, 1, 3, 2} << "2.5";
    QTest::newRow("two") << QList<double>{2, 2} << "2";
    QTest::newRow("negatives and duplicates") << QList<double>{-1.5, 10, 0.1, 3, 3} << "3";
    // The mean of 0.1 and 0.2 is not exact in binary, yet the expected text is plainly "0.15".
    QTest::newRow("general text hides binary noise") << QList<double>{0.2, 0.1} << "0.15";
    // Forty values from 20.0 down to 0.5 in steps of 0.5. Sorted, the 20th and 21st are 10.0 and
    // 10.5, and their mean is 10.25.
    QTest::newRow("large set") << [] {
        QList<double> v;
        for (int i = 40; i >= 1; --i)
            v << i * 0.5;
        return v;
    }() << "10.25";
}

void TestTimeMath::median()
{
    QFETCH(QList<double>, values);
    QFETCH(QString, expected);
    // Each row gets its own temporary program folder and fresh database.
    brixtest::TempProgram program;
    QVERIFY(program.makeDatabase());
    // Rows left from an earlier call must not take part.
    program.db().exec(QStringLiteral("INSERT INTO scratch (va) VALUES (1000), (-1000), (1000)"));

    QString result;
    // A return of 1 marks that the database path computed the result.
    QCOMPARE(get_median(values.constData(), int(values.size()) - 1, result), 1);
    QCOMPARE(result, expected);
    QCOMPARE(program.db().scalar(QStringLiteral("SELECT count(*) FROM scratch")).toInt(), values.size());

    // A value that is not a number has no place in an order: an error, never a median over a hole.
    values[1] = std::nan("");
    result = QStringLiteral("kept");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, get_median(values.constData(), int(values.size()) - 1, result));
    QCOMPARE(result, QStringLiteral("kept"));
}

void TestTimeMath::medianDatabaseError()
{
    brixtest::TempProgram program;
    QVERIFY(program.makeDatabase());
    // With the scratch table gone the database step fails. brix::db::DbError comes out of
    // get_median, and the result is left as it was.
    program.db().exec(QStringLiteral("DROP TABLE scratch"));
    const double values[] = {1, 2, 3};
    QString result = QStringLiteral("kept");
    QVERIFY_THROWS_EXCEPTION(brix::db::DbError, get_median(values, 2, result));
    QCOMPARE(result, QStringLiteral("kept"));
}

QTEST_MAIN(TestTimeMath)
#include "test_timemath.moc"
