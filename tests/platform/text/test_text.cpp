// Number texts, TDateTime conversion and Windows-1252 files.

#include "platform/text/cp1252.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <cmath>
#include <ctime>
#include <limits>

using namespace brix::text;

// Table-driven tests of the text helpers: number formatting and parsing, conversion between
// TDateTime day counts and ISO texts or QDateTime, and the Windows-1252 codec with its file reader
// and writer and the check for characters that codec cannot hold. Each _data slot fills rows that
// its twin fetches by column name, so names and types must match in both. initTestCase sets a time
// zone with DST before any test runs, so a conversion that used local time would move the
// DST-night rows.
class TestText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void formatFixed_data();
    void formatFixed();
    void formatGeneral_data();
    void formatGeneral();
    void parseFloat_data();
    void parseFloat();

    void tdatetimeIso_data();
    void tdatetimeIso();
    void isoRoundTrip_data();
    void isoRoundTrip();
    void isoRejects_data();
    void isoRejects();
    void qdatetimeKeepsWallClock();

    void cp1252AllBytesRoundTrip();
    void cp1252Mapping_data();
    void cp1252Mapping();
    void cp1252Unmappable_data();
    void cp1252Unmappable();
    void cp1252Files();
    void unfitChars_data();
    void unfitChars();
};

void TestText::initTestCase()
{
    // A zone with DST: no conversion here may consult it, so 02:30 on the spring-forward night must stay.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library reread TZ after qputenv changed it; without it the new zone may
    // not be seen.
    tzset();
}

void TestText::formatFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    const double inf = std::numeric_limits<double>::infinity();

    // Precision counts significant digits and decimals the digits after the point; ties round away
    // from zero, and 2.675 and 1.005, though stored just below the tie, round as their decimal
    // text reads.
    QTest::newRow("tie half up") << 0.125 << 6 << 2 << "0.13";
    QTest::newRow("tie negative away from zero") << -0.125 << 6 << 2 << "-0.13";
    QTest::newRow("binary below tie 2.675") << 2.675 << 6 << 2 << "2.68";
    QTest::newRow("binary below tie 1.005") << 1.005 << 6 << 2 << "1.01";
    QTest::newRow("whole tie 122.5") << 122.5 << 7 << 0 << "123";
    QTest::newRow("whole tie -122.5") << -122.5 << 7 << 0 << "-123";
    QTest::newRow("0.5 to whole") << 0.5 << 6 << 0 << "1";
    QTest::newRow("0.49 to whole") << 0.49 << 6 << 0 << "0";
    QTest::newRow("0.005 carries into new digit") << 0.005 << 6 << 2 << "0.01";
    QTest::newRow("0.004999 to zero") << 0.004999 << 6 << 2 << "0.00";
    // A negative value that rounds to zero prints without a minus sign.
    QTest::newRow("negative to zero has no sign") << -0.001234 << 3 << 2 << "0.00";
    QTest::newRow("negative whole to zero") << -0.4 << 6 << 0 << "0";
    QTest::newRow("zero") << 0.0 << 6 << 2 << "0.00";
    QTest::newRow("negative zero") << -0.0 << 7 << 0 << "0";
    QTest::newRow("tiny") << 1e-20 << 6 << 3 << "0.000";
    QTest::newRow("padding decimals") << -0.5 << 3 << 2 << "-0.50";
    // 5.678 at 2 significant digits gives 5.7, then zeros pad it to 2 decimals.
    QTest::newRow("sig digits then pad") << 5.678 << 2 << 2 << "5.70";
    QTest::newRow("carry 9.96") << 9.96 << 2 << 2 << "10.00";
    QTest::newRow("carry 99.99") << 99.99 << 3 << 2 << "100.00";
    // Rounding twice would give 1.25 at 3 digits and then 1.3 at 1 decimal; rounding once to 1
    // decimal gives 1.2.
    QTest::newRow("one rounding not two") << 1.2451 << 3 << 1 << "1.2";
    QTest::newRow("precision fills integer") << 1234567.0 << 7 << 0 << "1234567";
    QTest::newRow("integer zeros padded") << 1200.4 << 4 << 1 << "1200.0";
    // 123456 has six integer digits, more than the precision of 5, so the output turns scientific
    // and decimals no longer matter; 1234567 at precision 7 just fits and stays fixed.
    QTest::newRow("scientific") << 123456.0 << 5 << 0 << "1.2346E+5";
    QTest::newRow("scientific ignores decimals") << 123456.0 << 5 << 2 << "1.2346E+5";
    QTest::newRow("scientific negative") << -12345678.0 << 7 << 0 << "-1.234568E+7";
    // 99999.6 rounds to 100000, six digits, so the carry itself pushes the output into scientific
    // form.
    QTest::newRow("scientific after carry") << 99999.6 << 5 << 0 << "1.0000E+5";
    QTest::newRow("scientific precision 1") << 1e20 << 1 << 0 << "1E+20";
    QTest::newRow("precision 1 carry") << 0.96 << 1 << 2 << "1.00";
    // NaN and the infinities print as upper-case words, with a sign only for minus infinity.
    QTest::newRow("nan") << std::nan("") << 6 << 2 << "NAN";
    QTest::newRow("inf") << inf << 6 << 2 << "INF";
    QTest::newRow("-inf") << -inf << 6 << 2 << "-INF";
}

void TestText::formatFixed()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(brix::text::formatFixed(value, precision, decimals), expected);
}

void TestText::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("shortest") << 7.25 << "7.25";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("negative") << -1.5 << "-1.5";
    // 0.1 + 0.2 is stored a little above 0.3, and 15 significant digits round that away.
    QTest::newRow("15 digits hide binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("a third") << 1.0 / 3.0 << "0.333333333333333";
    // Up to 15 integer digits stay fixed; 1E15 has 16 and goes scientific, with no plus sign or
    // leading zeros in the exponent, unlike formatFixed.
    QTest::newRow("15 integer digits fixed") << 999999999999999.0 << "999999999999999";
    QTest::newRow("16 integer digits scientific") << 1e15 << "1E15";
    QTest::newRow("large") << 1e20 << "1E20";
    QTest::newRow("large mantissa") << 123456789012345678.0 << "1.23456789012346E17";
    // 0.0001 is the smallest magnitude still written fixed; anything below it is scientific.
    QTest::newRow("0.0001 fixed") << 0.0001 << "0.0001";
    QTest::newRow("0.00001 scientific") << 0.00001 << "1E-5";
    QTest::newRow("small mantissa") << 1.5e-5 << "1.5E-5";
    QTest::newRow("just below 1E-4") << 9.9e-5 << "9.9E-5";
    QTest::newRow("negative small") << -2.5e-10 << "-2.5E-10";
}

void TestText::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(brix::text::formatGeneral(value), expected);
}

void TestText::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    // Accepted: an optional sign, decimal digits with at most one point on either side of them, an
    // optional exponent and blanks around the whole.
    QTest::newRow("plain") << "1.5" << true << 1.5;
    QTest::newRow("blanks around") << "  -2.25\t" << true << -2.25;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1.5E-2" << true << 0.015;
    QTest::newRow("exponent lower plus") << "2e+3" << true << 2000.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "   " << false << 0.0;
    // Non-finite words, commas, hex, non-ASCII digits and values beyond the double range are all
    // refused.
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("infinity") << "-Infinity" << false << 0.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("two points") << "1.5.2" << false << 0.0;
    QTest::newRow("inner blank") << "1 5" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("double sign") << "+-1" << false << 0.0;
    QTest::newRow("exponent only") << "e5" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    QTest::newRow("trailing letter") << "12a" << false << 0.0;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false << 0.0;
    QTest::newRow("overflow") << "1e400" << false << 0.0;
}

void TestText::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    // Presetting out to 42 shows that a refused text leaves it untouched.
    double out = 42.0;
    QCOMPARE(brix::text::parseFloat(text, &out), ok);
    QCOMPARE(out, ok ? expected : 42.0);
}

void TestText::tdatetimeIso_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("iso");
    // Fraction of a day for 14:05:59.
    const double t140559 = (14 * 3600 + 5 * 60 + 59) / 86400.0;
    QTest::newRow("epoch") << 0.0 << "1899-12-30 00:00:00";
    QTest::newRow("noon") << 45477.5 << "2024-07-04 12:00:00";
    // For a negative value the whole part gives the day and the fraction's size the time: −1.25 is
    // one day before the epoch at 06:00, not 18:00.
    QTest::newRow("negative whole part is the day") << -1.25 << "1899-12-29 06:00:00";
    QTest::newRow("negative below one day") << -0.5 << "1899-12-30 12:00:00";
    // 0.4 s past the second is cut off, not rounded.
    QTest::newRow("seconds cut") << 45477 + t140559 + 0.4 / 86400 << "2024-07-04 14:05:59";
    // 0.9996 s rounds to the whole millisecond 1000, which carries into the next minute.
    QTest::newRow("under half a ms rounds up") << 45477 + t140559 + 0.9996 / 86400 << "2024-07-04 14:06:00";
    // 1e−9 of a day is 86.4 µs, so the value rounds up to the next midnight.
    QTest::newRow("carry into next day") << 45477.999999999 << "2024-07-05 00:00:00";
    // For a negative value the carry moves away from the epoch, from day −1 to day −2.
    QTest::newRow("negative carry") << -1.999999999 << "1899-12-28 00:00:00";
    // The range runs from day −693593 to the end of day 2958465; outside it the text is empty and
    // the QDateTime invalid.
    QTest::newRow("first day") << -693593.0 << "0001-01-01 00:00:00";
    QTest::newRow("last day") << 2958465.5 << "9999-12-31 12:00:00";
    QTest::newRow("after last day") << 2958466.0 << "";
    QTest::newRow("before first day") << -693594.0 << "";
    QTest::newRow("nan") << std::nan("") << "";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "";
}

void TestText::tdatetimeIso()
{
    QFETCH(double, value);
    QFETCH(QString, iso);
    QCOMPARE(tdatetimeToIso(value), iso);
    // The QDateTime is valid exactly when an ISO text comes out.
    QCOMPARE(fromTDateTime(value).isValid(), !iso.isEmpty());
}

void TestText::isoRoundTrip_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<double>("value");
    QTest::newRow("date") << "2024-07-04 00:00:00" << 45477.0;
    QTest::newRow("time") << "2024-07-04 06:00:00" << 45477.25;
    QTest::newRow("before epoch") << "1899-12-29 06:00:00" << -1.25;
    // On these two nights 02:30 is skipped or repeated in the zone set in initTestCase; both must
    // keep 02:30 as written.
    QTest::newRow("DST gap wall clock") << "2024-03-31 02:30:00" << 45382 + 2.5 / 24;
    QTest::newRow("DST overlap wall clock") << "2024-10-27 02:30:00" << 45592 + 2.5 / 24;
}

void TestText::isoRoundTrip()
{
    QFETCH(QString, iso);
    QFETCH(double, value);
    bool ok = false;
    const double v = isoToTDateTime(iso, &ok);
    QVERIFY(ok);
    // Exact comparison holds because both sides compute the same 2.5 / 24.
    QCOMPARE(v, value);
    QCOMPARE(tdatetimeToIso(v), iso);
    const QDateTime dt = fromTDateTime(v);
    QCOMPARE(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), iso);
    QCOMPARE(toTDateTime(dt), v);
}

void TestText::isoRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("iso");
    // Date only and minutes only fill the rest with zeros, and T may replace the blank; fields
    // must have their full digit counts and nothing may trail.
    QTest::newRow("date only") << "2024-07-04" << true << "2024-07-04 00:00:00";
    QTest::newRow("minutes only") << "2024-07-04 14:05" << true << "2024-07-04 14:05:00";
    QTest::newRow("T separator") << "2024-07-04T14:05:59" << true << "2024-07-04 14:05:59";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("no such day") << "2024-02-30" << false << "";
    QTest::newRow("hour 24") << "2024-07-04 24:00:00" << false << "";
    QTest::newRow("second 60") << "2024-07-04 14:05:60" << false << "";
    QTest::newRow("short fields") << "2024-7-4" << false << "";
    QTest::newRow("form text") << "07/04/2024" << false << "";
    QTest::newRow("trailing junk") << "2024-07-04 14:05:59x" << false << "";
    QTest::newRow("year zero") << "0000-01-01" << false << "";
}

void TestText::isoRejects()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, iso);
    // The flag starts opposite to the expected result so the comparison proves it was written.
    bool good = !ok;
    const double v = isoToTDateTime(text, &good);
    QCOMPARE(good, ok);
    if (ok)
        QCOMPARE(tdatetimeToIso(v), iso);
    else
        QCOMPARE(v, 0.0);
}

void TestText::qdatetimeKeepsWallClock()
{
    // Whatever zone a QDateTime carries, its date() and time() are taken as they stand.
    const QDateTime offset(QDate(2024, 7, 4), QTime(6, 0), QTimeZone(3600 * 5));
    // A +5 hour offset does not shift the value: 06:00 is a quarter day either way.
    QCOMPARE(toTDateTime(offset), 45477.25);
    const QDateTime local(QDate(2024, 7, 4), QTime(6, 0), Qt::LocalTime);
    QCOMPARE(toTDateTime(local), 45477.25);
    // An invalid QDateTime gives 0.0.
    QCOMPARE(toTDateTime(QDateTime()), 0.0);
    const QDateTime ms(QDate(2024, 7, 4), QTime(6, 0, 0, 7));
    // Milliseconds survive the round trip through the day count.
    QCOMPARE(fromTDateTime(toTDateTime(ms)).time(), QTime(6, 0, 0, 7));
}

void TestText::cp1252AllBytesRoundTrip()
{
    QByteArray all;
    // All 256 byte values, including those Windows-1252 leaves undefined; each decodes to one
    // character and encodes back to the same byte with lossless still true.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    QCOMPARE(text.size(), 256);
    bool lossless = false;
    QCOMPARE(toCp1252(text, &lossless), all);
    QVERIFY(lossless);
}

void TestText::cp1252Mapping_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // Undefined bytes map to the code point of the same number, which is what lets every byte
    // round-trip.
    QTest::newRow("undefined 81") << 0x81 << 0x0081;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("undefined 8D") << 0x8D << 0x008D;
    QTest::newRow("Z caron") << 0x8E << 0x017D;
    QTest::newRow("undefined 8F") << 0x8F << 0x008F;
    QTest::newRow("undefined 90") << 0x90 << 0x0090;
    QTest::newRow("right quote") << 0x92 << 0x2019;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("undefined 9D") << 0x9D << 0x009D;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("nbsp") << 0xA0 << 0x00A0;
    QTest::newRow("micro") << 0xB5 << 0x00B5;
    QTest::newRow("sharp s") << 0xDF << 0x00DF;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void TestText::cp1252Mapping()
{
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const QByteArray bytes(1, char(byte));
    const QString text{QChar(char16_t(unicode))};
    QCOMPARE(fromCp1252(bytes), text);
    QCOMPARE(toCp1252(text), bytes);
}

void TestText::cp1252Unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("greek") << QString::fromUtf8("a\u03b1b") << QByteArray("a?b");
    // U+0080 cannot be encoded, because its byte value already decodes to the euro sign.
    QTest::newRow("C1 control whose byte is the euro") << QString(QChar(0x0080)) << QByteArray("?");
    // A surrogate pair becomes one question mark, not two.
    QTest::newRow("outside BMP is one character") << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void TestText::cp1252Unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Presetting lossless to true shows that the false is written by toCp1252.
    bool lossless = true;
    QCOMPARE(toCp1252(text, &lossless), bytes);
    QVERIFY(!lossless);
}

void TestText::cp1252Files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("qwsample"));
    const QString text = QString::fromUtf8("Grüße € 5 µS\r\n");

    QString error;
    QVERIFY2(writeCp1252File(path, text, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each non-ASCII character is written as a single byte and the CRLF is kept; the literal is
    // split so the hex escape does not swallow the following "e", which is itself a hex digit.
    QCOMPARE(f.readAll(), QByteArray("Gr\xFC\xDF" "e \x80 5 \xB5S\r\n"));
    f.close();

    QString back;
    QVERIFY(readCp1252File(path, &back, &error));
    QCOMPARE(back, text);

    // A failed write reports why and leaves nothing behind.
    const QString badPath = dir.filePath(QStringLiteral("no/such/folder/qwsample"));
    error.clear();
    QVERIFY(!writeCp1252File(badPath, text, &error));
    QVERIFY(!error.isEmpty());
    // A failed write reports its cause and leaves no file behind.
    QVERIFY(!QFile::exists(badPath));

    error.clear();
    back = QStringLiteral("kept");
    QVERIFY(!readCp1252File(dir.filePath(QStringLiteral("missing")), &back, &error));
    QVERIFY(!error.isEmpty());
    // A failed read leaves the output string as it was.
    QCOMPARE(back, QStringLiteral("kept"));
}

void TestText::unfitChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");  // empty: the text fits
    // Everything Windows-1252 can encode fits, including accents and the euro; the control
    // characters below do not.
    QTest::newRow("plain with accents and euro") << QString::fromUtf8("Grüße € ½ ÿ") << QString();
    QTest::newRow("empty") << QString() << QString();
    // TAB, CR, LF and NUL are named by short names, other controls by U+ and hex, and printable
    // characters by the quoted character with its code point.
    QTest::newRow("tab") << QStringLiteral("12\t34") << QStringLiteral("TAB");
    QTest::newRow("cr") << QStringLiteral("a\rb") << QStringLiteral("CR");
    QTest::newRow("lf") << QStringLiteral("a\nb") << QStringLiteral("LF");
    QTest::newRow("nul") << QString(QChar(0)) << QStringLiteral("NUL");
    QTest::newRow("bell") << QStringLiteral("a\ab") << QStringLiteral("U+0007");
    QTest::newRow("del") << QStringLiteral("a\x7f") << QStringLiteral("U+007F");
    QTest::newRow("C1 control") << QString(QChar(0x0085)) << QStringLiteral("U+0085");
    // Only the first character that does not fit is reported.
    QTest::newRow("cjk, first one named") << QString::fromUtf8("site 日本") << QString::fromUtf8("\"日\" (U+65E5)");
    QTest::newRow("omega") << QString::fromUtf8("Ω") << QString::fromUtf8("\"Ω\" (U+03A9)");
    QTest::newRow("not equal") << QString::fromUtf8("a≠b") << QString::fromUtf8("\"≠\" (U+2260)");
    // A character outside the BMP is reported as one code point, not as its two UTF-16 halves.
    QTest::newRow("emoji is one character")
        << QString::fromUtf8("x\U0001F600") << QString::fromUtf8("\"\U0001F600\" (U+1F600)");
}

void TestText::unfitChars()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    const auto cp = firstUnfitChar(text);
    QCOMPARE(cp.has_value(), !named.isEmpty());
    if (cp)
        QCOMPARE(describeChar(*cp), named);
}

// QTEST_GUILESS_MAIN sets up a core application only, which is enough for these tests.
QTEST_GUILESS_MAIN(TestText)
#include "test_text.moc"
