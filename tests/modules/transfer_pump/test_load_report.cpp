// The load report: cutting it into transactions and reading their fields (tables, no database), and
// applying the records to the local samples on a real database.

#include "parse46pomvistsrc.h"
#include "pomvistrecClassSrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"

#include <QtTest>

#include <memory>

using harrodel::TPomVistRecClass;

namespace {

// Three transactions as the national loader reports them: loaded, rejected by station, rejected by date.
const char* const kReport =
    "NATIONAL BATCH LOADER  run 2012/03/09\r\n"
    "\r\n"
    " SINT: Transaction number:      1\r\n"
    "   Agency and Site ID: USGS 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
    "   Begin Date and Time: 2012/03/05 1407   End Date and Time:\r\n"
    "   Medium: WS    Sample Type: 9\r\n"
    "   Record Number: 01200123   Database Number: 01   Sample ID: 7    \r\n"
    "\fSINT: Transaction number:      2\r\n"
    "   Sample Rejected. Station USGS 07654321 does not exist in the sitefile.\r\n"
    "   Begin Date and Time: 2012/03/06 0930   End Date and Time:\r\n"
    "   Medium: WG    Sample Type: 9\r\n"
    " SINT: Transaction number:      3\r\n"
    "   Agency and Site ID: USGS 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
    "   Sample Rejected. The sample-start date 2030/01/01 0900 after current date-time.\r\n"
    "   Medium: WS    Sample Type: 9\r\n"
    "   Database Number: 02\r\n";

}  // namespace

class TestLoadReport : public QObject {
    Q_OBJECT

private slots:
    void recordStart_data();
    void recordStart();
    void splitting();
    void fields();
    void dateTime_data();
    void dateTime();

    void initTestCase();
    void applied();
    void notFound_data();
    void notFound();
    void missingReport();

private:
    int addSample(int site, const QString& start, const QString& medium, int status = 5);
    std::unique_ptr<brixtest::TempProgram> m_program;
    int m_site = 0;
};

void TestLoadReport::recordStart_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("start");
    QTest::newRow("second character") << " SINT: Transaction number: 1" << true;
    QTest::newRow("form feed before") << "\fSINT: Transaction number: 1" << true;
    QTest::newRow("first character") << "SINT: Transaction number: 1" << false;
    QTest::newRow("third character") << "  SINT: Transaction number: 1" << false;
    QTest::newRow("no transaction number") << " SINT: summary" << false;
}

void TestLoadReport::recordStart()
{
    QFETCH(QString, line);
    QFETCH(bool, start);
    QCOMPARE(harrodel::is_record_start(line), start);
}

void TestLoadReport::splitting()
{
    const QList<QStringList> records = harrodel::split_records(harrodel::report_lines(kReport));
    QCOMPARE(records.size(), 3);
    // the first two end with the start line of the transaction after them; the header belongs to none
    QCOMPARE(records.at(0).first(), QStringLiteral(" SINT: Transaction number:      1"));
    QCOMPARE(records.at(0).last(), QStringLiteral("\fSINT: Transaction number:      2"));
    QCOMPARE(records.at(1).last(), QStringLiteral(" SINT: Transaction number:      3"));
    QCOMPARE(records.at(2).last(), QStringLiteral("   Database Number: 02"));
    QCOMPARE(records.at(0).size(), 6);

    QVERIFY(harrodel::split_records(harrodel::report_lines("no transactions\r\nat all\r\n")).isEmpty());
}

void TestLoadReport::fields()
{
    const QList<TPomVistRecClass> recs = harrodel::read_load_report(kReport);
    QCOMPARE(recs.size(), 3);

    const TPomVistRecClass& loaded = recs.at(0);
    QCOMPARE(loaded.site_no, QStringLiteral("01234567"));
    QCOMPARE(brix::text::tdatetimeToIso(loaded.sample_start_dt), QStringLiteral("2012-03-05 14:07:00"));
    QCOMPARE(loaded.medium_cd, QStringLiteral("WS"));
    QCOMPARE(loaded.yarbrecnum, QStringLiteral("01200123"));
    QCOMPARE(loaded.YarbDB, QStringLiteral("01"));
    QVERIFY(loaded.agency_cd.isEmpty());
    QVERIFY(loaded.POMVIST.startsWith(QStringLiteral(" SINT: Transaction number:      1\r\n   Agency")));
    QVERIFY(loaded.POMVIST.endsWith(QStringLiteral("\fSINT: Transaction number:      2\r\n")));
    QVERIFY(loaded.POMVIST.contains(QStringLiteral("Sample ID: 7\r\n")));  // right-trimmed

    const TPomVistRecClass& station = recs.at(1);
    QCOMPARE(station.site_no, QStringLiteral("07654321"));
    QCOMPARE(station.medium_cd, QStringLiteral("WG"));
    QVERIFY(station.yarbrecnum.isEmpty());

    const TPomVistRecClass& late = recs.at(2);
    QCOMPARE(late.site_no, QStringLiteral("01234567"));
    QCOMPARE(brix::text::tdatetimeToIso(late.sample_start_dt), QStringLiteral("2030-01-01 09:00:00"));
    QVERIFY(late.yarbrecnum.isEmpty());
    QCOMPARE(late.YarbDB, QStringLiteral("02"));

    // a time written with a colon does not convert: that transaction is left out
    QByteArray colon(kReport);
    colon.replace("2012/03/05 1407", "2012/03/05 14:07");
    QCOMPARE(harrodel::read_load_report(colon).size(), 2);
}

void TestLoadReport::dateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("iso");
    QTest::newRow("slashes and hhmm") << "2012/05/06 1430" << true << "2012-05-06 14:30:00";
    QTest::newRow("midnight") << "2012/05/06 0000" << true << "2012-05-06 00:00:00";
    QTest::newRow("colon") << "2012/05/06 14:30" << false << "";
    QTest::newRow("no such day") << "2012/02/30 1430" << false << "";
    QTest::newRow("hour 24") << "2012/05/06 2400" << false << "";
    QTest::newRow("short date") << "12/5/6 1430" << false << "";
}

void TestLoadReport::dateTime()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, iso);
    double v = -1;
    QCOMPARE(harrodel::report_date_time(text, text, &v), ok);
    if (ok)
        QCOMPARE(brix::text::tdatetimeToIso(v), iso);
    // the eight-digit date with its time given apart
    QVERIFY(harrodel::report_date_time(QStringLiteral("20120506"), QStringLiteral("1430"), &v));
    QCOMPARE(brix::text::tdatetimeToIso(v), QStringLiteral("2012-05-06 14:30:00"));
}

// ----- applied to the database

void TestLoadReport::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no) VALUES ('USGS', '01234567')"));
    m_site = int(db.lastInsertId());
    // the same number under another agency comes later: the first one is used
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no) VALUES ('XX', '01234567')"));
}

int TestLoadReport::addSample(int site, const QString& start, const QString& medium, int status)
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus)"
                           " VALUES (1, :site, :start, :medium, :status)"),
            {{QStringLiteral("site"), site}, {QStringLiteral("start"), start}, {QStringLiteral("medium"), medium},
             {QStringLiteral("status"), status}});
    return int(db.lastInsertId());
}

void TestLoadReport::applied()
{
    const auto db = m_program->db();
    const int loaded = addSample(m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    const int late = addSample(m_site, QStringLiteral("2030-01-01 09:00:00"), QStringLiteral("WS"));
    QTemporaryDir dir;
    auto writeReport = [&](const QByteArray& bytes) {
        QFile f(dir.filePath(QStringLiteral("pomvist.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto row = [&](int id) {
        return db.select(QStringLiteral("SELECT q.ProcessStatus, q.YarbRecNum, p.YARBRecNumber, p.YARBDB, p.PomVistMemo,"
                                        " p.RunDate FROM qw_sample q LEFT JOIN qw_sample_yarbpomvist p"
                                        " ON p.qw_sample_id = q.qw_sample_id WHERE q.qw_sample_id = :id"),
                         {{QStringLiteral("id"), id}});
    };

    writeReport(kReport);
    harrodel::parse_load_report(dir.path());
    brix::db::RowSet r = row(loaded);
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.value(0, QStringLiteral("ProcessStatus")).toInt(), 3);
    QCOMPARE(r.text(0, QStringLiteral("YarbRecNum")), QStringLiteral("01200123"));
    QCOMPARE(r.text(0, QStringLiteral("YARBRecNumber")), QStringLiteral("01200123"));
    QCOMPARE(r.text(0, QStringLiteral("YARBDB")), QStringLiteral("01"));
    QVERIFY(r.text(0, QStringLiteral("PomVistMemo")).contains(QStringLiteral("Record Number: 01200123")));
    QVERIFY(!r.text(0, QStringLiteral("RunDate")).isEmpty());

    // rejected: 4, and a row with an empty record number
    r = row(late);
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.value(0, QStringLiteral("ProcessStatus")).toInt(), 4);
    QCOMPARE(r.text(0, QStringLiteral("YARBRecNumber")), QString());
    QCOMPARE(r.text(0, QStringLiteral("YARBDB")), QStringLiteral("02"));

    // loaded later: 3, its number, and the one row replaced
    QByteArray again(kReport);
    again.replace("   Sample Rejected. The sample-start date 2030/01/01 0900 after current date-time.\r\n",
                  "   Begin Date and Time: 2030/01/01 0900   End Date and Time:\r\n   Record Number: 0999   "
                  "Database Number: 03   Sample ID: 8\r\n");
    again.replace("   Database Number: 02\r\n", "");
    writeReport(again);
    harrodel::parse_load_report(dir.path());
    r = row(late);
    QCOMPARE(r.count(), 1);
    QCOMPARE(r.value(0, QStringLiteral("ProcessStatus")).toInt(), 3);
    QCOMPARE(r.text(0, QStringLiteral("YarbRecNum")), QStringLiteral("0999"));
    QCOMPARE(r.text(0, QStringLiteral("YARBRecNumber")), QStringLiteral("0999"));
    QCOMPARE(r.text(0, QStringLiteral("YARBDB")), QStringLiteral("03"));
}

void TestLoadReport::notFound_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("siteNo");
    QTest::newRow("begin with seconds") << "2014-06-01 08:15:30" << "WS" << "01234567";
    QTest::newRow("medium in another case") << "2014-06-01 08:15:00" << "ws" << "01234567";
    QTest::newRow("site not there") << "2014-06-01 08:15:00" << "WS" << "09999999";
}

void TestLoadReport::notFound()
{
    QFETCH(QString, start);
    QFETCH(QString, medium);
    QFETCH(QString, siteNo);
    const int id = addSample(m_site, start, medium);
    TPomVistRecClass rec;
    QVERIFY(rec.ScanPomVistRecord({QStringLiteral(" SINT: Transaction number: 9"),
                                   QStringLiteral("  Agency and Site ID: USGS %1  Site Name: X").arg(siteNo),
                                   QStringLiteral("  Begin Date and Time: 2014/06/01 0815  End Date and Time:"),
                                   QStringLiteral("  Medium: WS  Sample Type: 9"),
                                   QStringLiteral("  Record Number: 5  Database Number: 01  Sample ID: 1")}));
    const auto db = m_program->db();
    QCOMPARE(harrodel::UpdateBrixDB(db, rec), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                       {{QStringLiteral("id"), id}})
                 .toInt(),
             5);
    db.exec(QStringLiteral("DELETE FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}});
}

void TestLoadReport::missingReport()
{
    QTemporaryDir dir;
    try {
        harrodel::parse_load_report(dir.path());
        QFAIL("a missing report was taken as read");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("pomvist.txt")), e.what());
    }
}

QTEST_MAIN(TestLoadReport)
#include "test_load_report.moc"
