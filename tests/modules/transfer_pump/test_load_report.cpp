// The load report: cutting it into transactions and reading their fields (tables, no database), refusing
// a report that is no whole report, and applying the records to the samples of the batch on a real
// database, all or nothing.

#include "parse46pomvistsrc.h"
#include "pomvistrecClassSrc.h"
#include "uploadrunsrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"
#include "support/failvfs.h"
#include "support/pipewriter.h"
#include "support/smallvolume.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using harrodel::TPomVistRecClass;

namespace {

// Three transactions as the national loader reports them: loaded, rejected by station, rejected by date.
const char* const kReport =
    "NATIONAL BATCH LOADER  run 2012/03/09\r\n"
    "\r\n"
    " SINT: Transaction number:      1\r\n"
    "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
    "   Begin Date and Time: 2012/03/05 1407   End Date and Time:\r\n"
    "   Medium: WS    Sample Type: 9\r\n"
    "   Record Number: 01200123   Database Number: 01   Sample ID: 7    \r\n"
    "\fSINT: Transaction number:      2\r\n"
    "   Sample Rejected. Station ZZZZ 07654321 does not exist in the sitefile.\r\n"
    "   Begin Date and Time: 2012/03/06 0930   End Date and Time:\r\n"
    "   Medium: WG    Sample Type: 9\r\n"
    " SINT: Transaction number:      3\r\n"
    "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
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
    void lineEnds_data();
    void lineEnds();
    void largeReport_data();
    void largeReport();
    void batchRecords();

    void initTestCase();
    void applied();
    void notFound_data();
    void notFound();
    void missingReport();
    void notRegular_data();
    void notRegular();
    void handOverNotRegular_data();
    void handOverNotRegular();
    void refused_data();
    void refused();
    void partReport_data();
    void partReport();
    void wholeReport_data();
    void wholeReport();
    void outsideBatch();
    void failingDatabase();
    void changedWhileRead_data();
    void changedWhileRead();

private:
    int addSample(int site, const QString& start, const QString& medium, int status = 5);
    QString sampleRow(int id) const;
    static void writeReport(const QTemporaryDir& dir, const QByteArray& bytes);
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

    // Windows-1252 text: its letters beyond ASCII, also those Latin-1 places elsewhere, are kept
    QByteArray named(kReport);
    named.replace("TEST CREEK AT BRIDGE", "CAF\xC9 \x96 CREEK \x80");
    QVERIFY(harrodel::read_load_report(named).at(0).POMVIST.contains(QStringLiteral("CAF\u00C9 \u2013 CREEK \u20AC")));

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

void TestLoadReport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray lf(kReport);
    lf.replace("\r\n", "\n");
    QByteArray cr(kReport);
    cr.replace("\r\n", "\r");
    QByteArray mixed(kReport);
    mixed.replace("Site Name: TEST CREEK AT BRIDGE\r\n", "Site Name: TEST CREEK AT BRIDGE\r");
    mixed.replace("End Date and Time:\r\n", "End Date and Time:\n");
    QTest::newRow("CR LF") << QByteArray(kReport);
    QTest::newRow("LF") << lf;
    QTest::newRow("CR") << cr;
    QTest::newRow("mixed") << mixed;
}

// Whatever ends its lines, a report reads as the CR LF one does, and is whole.
void TestLoadReport::lineEnds()
{
    QFETCH(QByteArray, bytes);
    auto fieldsOf = [](const QList<TPomVistRecClass>& recs) {
        QStringList out;
        for (const TPomVistRecClass& r : recs)
            out << QStringList{r.transaction, r.site_no, brix::text::tdatetimeToIso(r.sample_start_dt), r.medium_cd,
                               r.yarbrecnum, r.YarbDB, r.POMVIST}
                       .join(u'|');
        return out;
    };
    const QStringList expected = fieldsOf(harrodel::read_load_report(kReport));
    QCOMPARE(expected.size(), 3);
    QCOMPARE(fieldsOf(harrodel::read_load_report(bytes)), expected);
    QCOMPARE(harrodel::load_report_refusal(bytes, 3), QString());
}

void TestLoadReport::largeReport_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// A report of many megabytes is read in pieces side by side: it reads as one read line by line does,
// every transaction whole, whatever ends its lines, with a header before the first transaction.
void TestLoadReport::largeReport()
{
    QFETCH(QByteArray, lineEnd);
    QByteArray report = "NATIONAL BATCH LOADER\r\n\r\n";
    for (int i = 0; i < 12000; ++i)
        report += QByteArray(kReport).mid(QByteArray(kReport).indexOf(" SINT:")).replace("Transaction number:      ",
                                                                                          "Transaction number: " + QByteArray::number(i) + "-");
    report.replace("\r\n", lineEnd);
    QVERIFY(report.size() > 8 * 1024 * 1024);
    auto fieldsOf = [](const QList<TPomVistRecClass>& recs) {
        QStringList out;
        for (const TPomVistRecClass& r : recs)
            out << QStringList{r.transaction, r.site_no, brix::text::tdatetimeToIso(r.sample_start_dt), r.medium_cd,
                               r.yarbrecnum, r.YarbDB, r.POMVIST}
                       .join(u'|');
        return out;
    };
    const harrodel::LoadReport whole = harrodel::read_whole_report(report, 36000);
    QCOMPARE(whole.refusal, QString());
    const QStringList expected = fieldsOf(harrodel::read_load_report(report));
    QCOMPARE(expected.size(), 36000);
    QCOMPARE(fieldsOf(whole.records), expected);
    QCOMPARE(harrodel::read_whole_report(report, 36001).refusal,
             QStringLiteral("The load report names 36000 transactions, but the batch sent 36001."));
}

// The records of a batch by what a load report names them by (site, begin to the minute, medium): a record
// sent again unchanged under another number has the same fingerprint, one whose result changed another; a
// transaction of the report finds its record's key whatever the letter case of the site; leaving records
// out of a batch takes their results with them.
void TestLoadReport::batchRecords()
{
    QTemporaryDir earlier, now;
    auto write = [](const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    auto sample = [](int n, const char* site, const char* begin) {
        return QByteArray::number(n) + "\t\tZZZZ\t" + site + "\t" + begin + "\t\tWS\t\t\t\t9\t\t\t\t\t\t\t\t\t\t\t\r\n";
    };
    QVERIFY(write(earlier, "qwsample", sample(1, "SITE-A", "201406010930") + sample(2, "SITE-B", "201406020930")));
    QVERIFY(write(earlier, "qwresult", "1\t00010\t7.5\r\n2\t00010\t8.0\r\n"));
    // A unchanged under another number, B with a changed result, D new.
    QVERIFY(write(now, "qwsample", sample(1, "SITE-B", "201406020930") + sample(2, "SITE-A", "201406010930")
                                       + sample(3, "SITE-D", "201406040930")));
    QVERIFY(write(now, "qwresult", "1\t00010\t8.2\r\n2\t00010\t7.5\r\n3\t00010\t5.0\r\n"));
    harrodel::BatchRecords before, after;
    QString error;
    QVERIFY2(harrodel::read_batch_records(earlier.path(), before, error), qPrintable(error));
    QVERIFY2(harrodel::read_batch_records(now.path(), after, error), qPrintable(error));
    QCOMPARE(after.transactions, 3);
    const QString a = harrodel::record_key(QStringLiteral("SITE-A"), QStringLiteral("201406010930"), QStringLiteral("WS"));
    const QString b = harrodel::record_key(QStringLiteral("SITE-B"), QStringLiteral("201406020930"), QStringLiteral("WS"));
    QCOMPARE(after.prints.value(a), before.prints.value(a));
    QVERIFY(after.prints.value(b) != before.prints.value(b));
    TPomVistRecClass rec;
    rec.site_no = QStringLiteral("site-a");
    rec.medium_cd = QStringLiteral("WS ");
    QVERIFY(harrodel::report_date_time(QStringLiteral("2014/06/01"), QStringLiteral("0930"), &rec.sample_start_dt));
    QCOMPARE(harrodel::record_key(rec), a);

    QVERIFY2(harrodel::drop_batch_records(now.path(), after, {a}, error), qPrintable(error));
    QCOMPARE(brixtest::fileBytes(now.filePath(QStringLiteral("qwsample"))),
             sample(1, "SITE-B", "201406020930") + sample(3, "SITE-D", "201406040930"));
    QCOMPARE(brixtest::fileBytes(now.filePath(QStringLiteral("qwresult"))), QByteArray("1\t00010\t8.2\r\n3\t00010\t5.0\r\n"));
}

// ----- applied to the database

void TestLoadReport::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no) VALUES ('ZZZZ', '01234567')"));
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

QString TestLoadReport::sampleRow(int id) const
{
    const brix::db::RowSet r = m_program->db().select(
        QStringLiteral("SELECT q.ProcessStatus, ifnull(q.YarbRecNum, ''),"
                       " (SELECT group_concat(p.YARBRecNumber || '/' || p.PomVistMemo) FROM qw_sample_yarbpomvist p"
                       "  WHERE p.qw_sample_id = q.qw_sample_id)"
                       " FROM qw_sample q WHERE q.qw_sample_id = :id"),
        {{QStringLiteral("id"), id}});
    QStringList cells;
    for (const QVariant& v : r.row(0))
        cells << v.toString();
    return cells.join(u'|');
}

void TestLoadReport::writeReport(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile f(dir.filePath(QStringLiteral("pomvist.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

void TestLoadReport::applied()
{
    const auto db = m_program->db();
    const int loaded = addSample(m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    const int late = addSample(m_site, QStringLiteral("2030-01-01 09:00:00"), QStringLiteral("WS"));
    QTemporaryDir dir;
    const harrodel::BatchSent sent{{loaded, late}, 3};
    auto row = [&](int id) {
        return db.select(QStringLiteral("SELECT q.ProcessStatus, q.YarbRecNum, p.YARBRecNumber, p.YARBDB, p.PomVistMemo,"
                                        " p.RunDate FROM qw_sample q LEFT JOIN qw_sample_yarbpomvist p"
                                        " ON p.qw_sample_id = q.qw_sample_id WHERE q.qw_sample_id = :id"),
                         {{QStringLiteral("id"), id}});
    };

    writeReport(dir, kReport);
    QCOMPARE(harrodel::parse_load_report(dir.path(), sent).applied, 2);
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
    writeReport(dir, again);
    harrodel::parse_load_report(dir.path(), sent);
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
                                   QStringLiteral("  Agency and Site ID: ZZZZ %1  Site Name: X").arg(siteNo),
                                   QStringLiteral("  Begin Date and Time: 2014/06/01 0815  End Date and Time:"),
                                   QStringLiteral("  Medium: WS  Sample Type: 9"),
                                   QStringLiteral("  Record Number: 5  Database Number: 01  Sample ID: 1")}));
    const auto db = m_program->db();
    QList<TPomVistRecClass> recs{rec};
    const harrodel::LoadReportResult result = harrodel::apply_load_report(db, recs, {id});
    QCOMPARE(result.applied, 0);
    QVERIFY(result.outside.isEmpty());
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
        harrodel::parse_load_report(dir.path(), {});
        QFAIL("a missing report was taken as read");
    } catch (const harrodel::LoadReportError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("pomvist.txt")), e.what());
    }
}

namespace {

// Puts an entry of the kind `entry` names at `path`: "fifo", "folder", or "link" to `target`.
bool makeEntry(const QString& entry, const QString& path, const QString& target = {})
{
    if (entry == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (entry == QLatin1String("link"))
        return QFile::link(target, path);
    return entry == QLatin1String("folder") && QDir().mkdir(path);
}

// A loaded transaction of site 01234567.
QByteArray loadedTransaction(int number, const QString& begin, const QString& recnum, const QByteArray& padding = {})
{
    return QStringLiteral(" SINT: Transaction number:      %1\r\n"
                          "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
                          "   Begin Date and Time: %2   End Date and Time:\r\n"
                          "   Medium: WS    Sample Type: 9\r\n")
               .arg(number)
               .arg(begin)
               .toLatin1()
           + padding
           + QStringLiteral("   Record Number: %1   Database Number: 01   Sample ID: %2\r\n").arg(recnum).arg(number).toLatin1();
}

}  // namespace

void TestLoadReport::notRegular_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("what");
    QTest::newRow("named pipe as the report") << "pomvist.txt" << "fifo" << "a named pipe";
    QTest::newRow("named pipe as the earlier report") << "pomvist.earlier.txt" << "fifo" << "a named pipe";
    QTest::newRow("link to a whole report as the report") << "pomvist.txt" << "link" << "a symbolic link";
    QTest::newRow("link to a whole report as the earlier report") << "pomvist.earlier.txt" << "link" << "a symbolic link";
    QTest::newRow("folder as the report") << "pomvist.txt" << "folder" << "a folder";
}

// A report's name that holds no regular file is refused at once, the entry named with what it is: a named
// pipe is not opened (opened for reading it would wait for a writer, for good), a link is not followed even
// to a whole report of this batch. Nothing is applied, and the entry and what a link leads to stay as they were.
void TestLoadReport::notRegular()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, what);
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample WHERE sample_start_dt LIKE '2016-08-0%'"));
    const int first = addSample(m_site, QStringLiteral("2016-08-01 08:00:00"), QStringLiteral("WS"));
    const int second = addSample(m_site, QStringLiteral("2016-08-02 08:00:00"), QStringLiteral("WS"));
    const QByteArray whole = "NATIONAL BATCH LOADER\r\n" + loadedTransaction(1, QStringLiteral("2016/08/01 0800"), QStringLiteral("0801"))
                             + loadedTransaction(2, QStringLiteral("2016/08/02 0800"), QStringLiteral("0802"));
    QTemporaryDir dir, elsewhere;
    writeReport(elsewhere, whole);
    const QString target = elsewhere.filePath(QStringLiteral("pomvist.txt"));
    const QString path = dir.filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    QVERIFY(makeEntry(entry, path, target));
    struct stat before {};
    QCOMPARE(::lstat(encoded.constData(), &before), 0);

    std::unique_ptr<brixtest::PipeWriter> writer;
    if (entry == QLatin1String("fifo"))
        writer = std::make_unique<brixtest::PipeWriter>(encoded);
    QString refusal;
    harrodel::LoadReportError::Kind kind = harrodel::LoadReportError::Kind::NotStored;
    try {
        harrodel::parse_load_report(dir.path(), {{first, second}, 2}, name);
    } catch (const harrodel::LoadReportError& e) {
        refusal = QString::fromUtf8(e.what());
        kind = e.kind();
    }
    const bool openedByReading = writer && writer->release();

    QVERIFY2(!openedByReading, "the reading opened the named pipe and waited for a writer");
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(path)), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("it is %1, not a regular file").arg(what)), qPrintable(refusal));
    QVERIFY(kind == harrodel::LoadReportError::Kind::Refused);
    QCOMPARE(sampleRow(first), QStringLiteral("5||"));
    QCOMPARE(sampleRow(second), QStringLiteral("5||"));
    struct stat after {};
    QCOMPARE(::lstat(encoded.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(brixtest::fileBytes(target), whole);
    // no copy of anything left beside it
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{name});
}

void TestLoadReport::handOverNotRegular_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("what");
    QTest::newRow("batch file a named pipe") << "qwsample" << "fifo" << "a named pipe";
    QTest::newRow("result file a named pipe") << "qwresult" << "fifo" << "a named pipe";
    QTest::newRow("result file a link to results") << "qwresult" << "link" << "a symbolic link";
    QTest::newRow("run file a named pipe") << "qwupload.run" << "fifo" << "a named pipe";
    QTest::newRow("earlier run file a link to a run file") << "pomvist.earlier.run" << "link" << "a symbolic link";
    QTest::newRow("run file a folder") << "qwupload.run" << "folder" << "a folder";
}

// The files handed over beside a report are read only where they are regular files: the batch's records
// are not read at all (a result file that is something else is not taken for a missing, empty one), a run
// file names no run and says which entry it could not read. Nothing waits for a writer of a pipe.
void TestLoadReport::handOverNotRegular()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, what);
    QTemporaryDir dir, elsewhere;
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QByteArray sample = "1\t\tZZZZ\t01234567\t201406010930\t\tWS\t\t\t\t9\t\t\t\t\t\t\t\t\t\t\t\r\n";
    const QByteArray run = "run=0e5a7c1e-0000-4000-8000-000000000001\n";
    const QByteArray results = "1\t00010\t7.5\r\n";
    const QByteArray handedOver = name.endsWith(QLatin1String(".run")) ? run : name == QLatin1String("qwresult") ? results : sample;
    QVERIFY(write(dir.filePath(QStringLiteral("qwsample")), sample));
    const QString target = elsewhere.filePath(name);
    QVERIFY(write(target, handedOver));
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QVERIFY(makeEntry(entry, path, target));
    std::unique_ptr<brixtest::PipeWriter> writer;
    if (entry == QLatin1String("fifo"))
        writer = std::make_unique<brixtest::PipeWriter>(QFile::encodeName(path));

    QString refusal;
    if (name.endsWith(QLatin1String(".run"))) {
        QCOMPARE(harrodel::run_in_file(path, &refusal), QString());
    } else {
        harrodel::BatchRecords records;
        QVERIFY(!harrodel::read_batch_records(dir.path(), records, refusal));
    }
    QVERIFY2(!(writer && writer->release()), "the reading opened the named pipe and waited for a writer");
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(path)), qPrintable(refusal));
    QVERIFY2(refusal.contains(QStringLiteral("it is %1, not a regular file").arg(what)), qPrintable(refusal));
    QCOMPARE(brixtest::fileBytes(target), handedOver);
    if (name.endsWith(QLatin1String(".run"))) {
        // A run file that is not there names no run, and that is no refusal.
        QVERIFY(QFile::remove(path) || QDir().rmdir(path));
        QCOMPARE(harrodel::run_in_file(path, &refusal), QString());
        QCOMPARE(refusal, QString());
    }
}

void TestLoadReport::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("why");
    const QByteArray whole = "NATIONAL BATCH LOADER\r\n" + loadedTransaction(1, QStringLiteral("2016/04/01 0800"), QStringLiteral("0401"))
                             + loadedTransaction(2, QStringLiteral("2016/04/02 0800"), QStringLiteral("0402"));
    QByteArray withNul = whole;
    withNul.insert(whole.indexOf("Medium:"), '\0');

    QTest::newRow("empty") << QByteArray() << 2 << "is empty";
    QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n\f\r\n") << 2 << "is empty";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << 2 << "not a text file";
    QTest::newRow("a NUL inside the text") << withNul << 2 << "not a text file";
}

// A report that is no report at all (empty, not text) is refused as a whole: nothing applied, the samples
// stay at 5, the report stays where it is, and the message says why.
void TestLoadReport::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sent);
    QFETCH(QString, why);
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample WHERE sample_start_dt LIKE '2016-04-0%'"));
    const int first = addSample(m_site, QStringLiteral("2016-04-01 08:00:00"), QStringLiteral("WS"));
    const int second = addSample(m_site, QStringLiteral("2016-04-02 08:00:00"), QStringLiteral("WS"));
    QTemporaryDir dir;
    writeReport(dir, bytes);
    try {
        harrodel::parse_load_report(dir.path(), {{first, second}, sent});
        QFAIL("the report was applied");
    } catch (const harrodel::LoadReportError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains(why), qPrintable(text));
        QVERIFY2(text.contains(dir.filePath(QStringLiteral("pomvist.txt"))), qPrintable(text));
    }
    QCOMPARE(sampleRow(first), QStringLiteral("5||"));
    QCOMPARE(sampleRow(second), QStringLiteral("5||"));
    QCOMPARE(brixtest::fileBytes(dir.filePath(QStringLiteral("pomvist.txt"))), bytes);
}

// Every whole transaction applies; only the last one can have been cut short, and one that states no outcome
// changes nothing. A report of fewer transactions than the batch sent applies those it names.
void TestLoadReport::partReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("first");   // the first sample's row afterwards
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<QString>("cut");
    const QByteArray whole = "NATIONAL BATCH LOADER\r\n" + loadedTransaction(1, QStringLiteral("2016/04/01 0800"), QStringLiteral("0401"))
                             + loadedTransaction(2, QStringLiteral("2016/04/02 0800"), QStringLiteral("0402"));
    const qsizetype lastRecord = whole.lastIndexOf("   Record Number:");
    const QString loaded1 = QStringLiteral("3|0401|0401");
    const QString loaded2 = QStringLiteral("3|0402|0402");
    const QString untouched = QStringLiteral("5||");
    QTest::newRow("fewer transactions than sent") << whole << loaded1 << loaded2 << 2 << QString();
    QTest::newRow("no transaction at all") << QByteArray("LOADER STOPPED: no space left\r\n") << untouched << untouched << 0 << QString();
    QTest::newRow("only the first of two") << whole.left(whole.indexOf(" SINT:", 30)) << loaded1 << untouched << 1 << QString();
    QTest::newRow("cut before the last outcome") << whole.left(lastRecord) << loaded1 << untouched << 2 << QStringLiteral("2");
    QTest::newRow("cut inside the record number") << whole.left(lastRecord + 22) << loaded1 << untouched << 2 << QStringLiteral("2");
    QTest::newRow("cut inside the last line") << whole.chopped(3) << loaded1 << untouched << 2 << QStringLiteral("2");
    QByteArray twoLines = whole;
    twoLines.replace("0402   Database Number:", "0402\r\n   Database Number:");
    QTest::newRow("cut between the two lines of the numbers") << twoLines.left(twoLines.lastIndexOf("   Database Number:"))
                                                             << loaded1 << untouched << 2 << QStringLiteral("2");
    // read in pieces, the first one applied before the cut at the end is known
    const QByteArray large = "NATIONAL BATCH LOADER\r\n"
                             + loadedTransaction(1, QStringLiteral("2016/04/01 0800"), QStringLiteral("0401"),
                                                 QByteArray("   Remark: ") + QByteArray(6 * 1024 * 1024, 'x') + "\r\n")
                             + loadedTransaction(2, QStringLiteral("2016/04/02 0800"), QStringLiteral("0402"));
    QTest::newRow("large, cut before the last outcome") << large.left(large.lastIndexOf("   Record Number:")) << loaded1 << untouched
                                                        << 2 << QStringLiteral("2");
    QByteArray rejected = whole.left(lastRecord) + "   Sample Rejected.  Station ZZZZ 01234567 does not exist in the sitefile.\r\n";
    QTest::newRow("a whole last transaction without a number is rejected") << rejected << loaded1 << QStringLiteral("4||")
                                                                            << 2 << QString();
}

void TestLoadReport::partReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, transactions);
    QFETCH(QString, cut);
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample WHERE sample_start_dt LIKE '2016-04-0%'"));
    const int a = addSample(m_site, QStringLiteral("2016-04-01 08:00:00"), QStringLiteral("WS"));
    const int b = addSample(m_site, QStringLiteral("2016-04-02 08:00:00"), QStringLiteral("WS"));
    QTemporaryDir dir;
    writeReport(dir, bytes);
    harrodel::LoadReportResult result;
    try {
        result = harrodel::parse_load_report(dir.path(), {{a, b}, 3});
    } catch (const harrodel::LoadReportError& e) {
        QFAIL(e.what());
    }
    QCOMPARE(sampleRow(a).left(first.size()), first);
    QCOMPARE(sampleRow(b).left(second.size()), second);
    QCOMPARE(result.transactions, transactions);
    QCOMPARE(result.cutTransaction, cut);
    QSet<int> named;
    if (first != QLatin1String("5||"))
        named << a;
    if (second != QLatin1String("5||"))
        named << b;
    QCOMPARE(result.named, named);
}

void TestLoadReport::wholeReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray first = loadedTransaction(1, QStringLiteral("2016/05/01 0800"), QStringLiteral("0501"));
    const QByteArray second = loadedTransaction(2, QStringLiteral("2016/05/02 0800"), QStringLiteral("0502"));
    // The loader puts the database number on a line of its own when the numbers do not fit one.
    auto onTwoLines = [](QByteArray t) { return t.replace("   Database Number:", "\r\n   Database Number:"); };
    QTest::newRow("last numbers on two lines") << first + onTwoLines(second);
    QTest::newRow("first numbers on two lines") << onTwoLines(first) + second;
    QTest::newRow("no final line end") << (first + second).chopped(2);
    QTest::newRow("numbers on two lines, no final line end") << (first + onTwoLines(second)).chopped(2);
    QTest::newRow("form feed after the final line end") << first + second + "\f";
}

// A whole report is applied however the loader laid out its numbers and whether or not its last line is
// ended: both samples loaded with their record and database numbers.
void TestLoadReport::wholeReport()
{
    QFETCH(QByteArray, bytes);
    const auto db = m_program->db();
    db.exec(QStringLiteral("DELETE FROM qw_sample WHERE sample_start_dt LIKE '2016-05-0%'"));
    const int first = addSample(m_site, QStringLiteral("2016-05-01 08:00:00"), QStringLiteral("WS"));
    const int second = addSample(m_site, QStringLiteral("2016-05-02 08:00:00"), QStringLiteral("WS"));
    QTemporaryDir dir;
    writeReport(dir, bytes);
    harrodel::LoadReportResult result;
    try {
        result = harrodel::parse_load_report(dir.path(), {{first, second}, 2});
    } catch (const harrodel::LoadReportError& e) {
        QFAIL(e.what());
    }
    QCOMPARE(result.applied, 2);
    QVERIFY(result.outside.isEmpty());
    const QString numbers = QStringLiteral("SELECT q.ProcessStatus || '|' || q.YarbRecNum || '|' || p.YARBRecNumber || '|' || p.YARBDB"
                                           " FROM qw_sample q JOIN qw_sample_yarbpomvist p ON p.qw_sample_id = q.qw_sample_id"
                                           " WHERE q.qw_sample_id = :id");
    QCOMPARE(db.scalar(numbers, {{QStringLiteral("id"), first}}).toString(), QStringLiteral("3|0501|0501|01"));
    QCOMPARE(db.scalar(numbers, {{QStringLiteral("id"), second}}).toString(), QStringLiteral("3|0502|0502|01"));
}

// Records apply only to the samples this batch sent. A sample the report names that was e-mailed (6) or
// uploaded before (3), or that shares its site, begin and medium with a sample of the batch, keeps its
// status, number and load-report row; the result names those transactions.
void TestLoadReport::outsideBatch()
{
    const auto db = m_program->db();
    const int twin = addSample(m_site, QStringLiteral("2015-07-01 10:00:00"), QStringLiteral("WS"), 3);
    const int inBatch = addSample(m_site, QStringLiteral("2015-07-01 10:00:00"), QStringLiteral("WS"));
    const int emailed = addSample(m_site, QStringLiteral("2015-07-02 10:00:00"), QStringLiteral("WS"), 6);
    const int uploaded = addSample(m_site, QStringLiteral("2015-07-03 10:00:00"), QStringLiteral("WS"), 3);
    db.exec(QStringLiteral("UPDATE qw_sample SET YarbRecNum = '0555' WHERE qw_sample_id = :id"), {{QStringLiteral("id"), twin}});
    db.exec(QStringLiteral("UPDATE qw_sample SET YarbRecNum = '0777' WHERE qw_sample_id = :id"), {{QStringLiteral("id"), uploaded}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBRecNumber, PomVistMemo) VALUES (:id, '0777', 'kept')"),
            {{QStringLiteral("id"), uploaded}});

    QTemporaryDir dir;
    writeReport(dir, loadedTransaction(1, QStringLiteral("2015/07/01 1000"), QStringLiteral("0100"))
                         + loadedTransaction(2, QStringLiteral("2015/07/02 1000"), QStringLiteral("0200"))
                         + " SINT: Transaction number:      3\r\n"
                           "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK AT BRIDGE\r\n"
                           "   Begin Date and Time: 2015/07/03 1000   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Sample Rejected. Parameter 00003 has no value.\r\n");
    const harrodel::LoadReportResult result = harrodel::parse_load_report(dir.path(), {{inBatch}, 1});

    QCOMPARE(result.applied, 1);
    QVERIFY(sampleRow(inBatch).startsWith(QStringLiteral("3|0100|0100/ SINT: Transaction number:      1\r\n")));
    QCOMPARE(sampleRow(twin), QStringLiteral("3|0555|"));
    QCOMPARE(sampleRow(emailed), QStringLiteral("6||"));
    QCOMPARE(sampleRow(uploaded), QStringLiteral("3|0777|0777/kept"));
    QCOMPARE(result.outside.size(), 2);
    QVERIFY2(result.outside.at(0).startsWith(QStringLiteral("Transaction 2: site 01234567, begin 07/02/2015 10:00, medium WS")),
             qPrintable(result.outside.at(0)));
    QVERIFY2(result.outside.at(1).startsWith(QStringLiteral("Transaction 3:")), qPrintable(result.outside.at(1)));
}

// The records of one report are stored together: when the disk fills halfway, nothing of the report is
// kept, every sample stays at 5, and the failure is the caller's to show.
void TestLoadReport::failingDatabase()
{
    QList<int> ids;
    QByteArray report;
    const QByteArray padding = QByteArray("   Remark: ") + QByteArray(2000, 'x') + "\r\n";
    for (int i = 0; i < 40; ++i) {
        const QDateTime begin(QDate(2017, 1, 1).addDays(i), QTime(9, 0));
        ids << addSample(m_site, begin.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("WS"));
        report += loadedTransaction(i + 1, begin.toString(QStringLiteral("yyyy/MM/dd HHmm")), QStringLiteral("09%1").arg(i),
                                    padding);
    }
    QTemporaryDir dir;
    writeReport(dir, report);
    QString message;
    {
        brixtest::FailingDisk disk;
        disk.failWritesAfter(16384);
        try {
            harrodel::parse_load_report(dir.path(), {QSet<int>(ids.begin(), ids.end()), 40});
        } catch (const harrodel::LoadReportError& e) {
            message = QString::fromUtf8(e.what());
        }
        QVERIFY(disk.failedWrites() > 0);
    }
    QVERIFY2(message.contains(QStringLiteral("The disk is full")), qPrintable(message));
    for (int id : ids)
        QCOMPARE(sampleRow(id), QStringLiteral("5||"));
}

namespace {

// What another program does to the report while it is read.
enum class Change { CutToNothing, CutInHalf, Rewritten };

// Does `change` to the file at `path` from a thread of its own: at the first read of the file that the
// kernel reports (atFirstRead), or once `afterMs` have passed, whichever comes first. The pages of a
// mapped file are read without a read call: a reader that maps the file meets the change when the time
// is up.
class OtherProgram {
public:
    OtherProgram(const QString& path, Change change, const QByteArray& rewritten, bool atFirstRead, int afterMs)
    {
        const QByteArray name = QFile::encodeName(path);
        m_watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_watch < 0 || ::inotify_add_watch(m_watch, name.constData(), IN_ACCESS | IN_MODIFY | IN_CLOSE_NOWRITE) < 0)
            return;
        m_thread = std::thread([this, name, change, rewritten, atFirstRead, afterMs] {
            QDeadlineTimer deadline(afterMs);
            pollfd p{m_watch, POLLIN, 0};
            while (!deadline.hasExpired() && !m_readBefore)
                if (::poll(&p, atFirstRead ? 1 : 0, int(deadline.remainingTime())) > 0)
                    m_readBefore = readEvents() & IN_ACCESS;
            m_readBefore = (readEvents() & IN_ACCESS) || m_readBefore;
            if (change == Change::Rewritten) {
                const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
                m_done = fd >= 0 && ::pwrite(fd, rewritten.constData(), std::size_t(rewritten.size()), 0) == rewritten.size();
                if (fd >= 0)
                    ::close(fd);
            } else {
                struct stat st {};
                m_done = ::stat(name.constData(), &st) == 0
                         && ::truncate(name.constData(), change == Change::CutInHalf ? st.st_size / 2 : 0) == 0;
            }
        });
    }
    ~OtherProgram() { finish(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Waits until the change is made; true when it was.
    bool finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_watch >= 0) {
            readEvents();
            ::close(m_watch);
        }
        m_watch = -1;
        return m_done;
    }
    // After finish(): the change came surely while the file was read, after the reader had read some of it
    // and before it closed the file. The kernel queues the events of a file in one queue, each once its
    // deed is done, so a change queued before the reader's close came before that close; a change queued
    // after it may have come before it all the same.
    bool changedWhileRead() const
    {
        if (!m_readBefore)
            return false;
        for (const std::uint32_t e : m_events) {
            if (e & IN_MODIFY)
                return true;
            if (e & IN_CLOSE_NOWRITE)
                return false;
        }
        return false;
    }

private:
    // Takes the events queued so far; what they were, together.
    std::uint32_t readEvents()
    {
        alignas(inotify_event) char buffer[4096];
        std::uint32_t all = 0;
        for (;;) {
            const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
            if (n <= 0)
                return all;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                m_events.push_back(e->mask);
                all |= e->mask;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

    int m_watch = -1;
    std::thread m_thread;
    std::vector<std::uint32_t> m_events;  // the thread's until it is joined
    bool m_readBefore = false;            // the change was made after a read of the file
    bool m_done = false;
};

// A loaded transaction of a site this database does not know: it changes nothing, yet is read whole.
QByteArray otherSiteTransaction(int number)
{
    return QStringLiteral(" SINT: Transaction number:      %1\r\n"
                          "   Agency and Site ID: ZZZZ 09999999      Site Name: OTHER CREEK\r\n"
                          "   Begin Date and Time: 2016/06/01 0800   End Date and Time:\r\n"
                          "   Medium: WS    Sample Type: 9\r\n"
                          "   Record Number: 07%1   Database Number: 01   Sample ID: %1\r\n")
        .arg(number)
        .toLatin1();
}

}  // namespace

void TestLoadReport::changedWhileRead_data()
{
    QTest::addColumn<int>("transactions");
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("atFirstRead");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("fullVolume");
    // Where the change is to come while the report is read (tens of megabytes, changed at its first
    // read), the reading is tried again until it does, a few times at most.
    QTest::addColumn<bool>("whileRead");
    QTest::newRow("10 KB, cut to nothing after 1 ms") << 40 << int(Change::CutToNothing) << false << 1 << false << false;
    QTest::newRow("large, cut to nothing after 100 ms") << 120000 << int(Change::CutToNothing) << false << 100 << false << false;
    QTest::newRow("large, cut to nothing at its first read") << 120000 << int(Change::CutToNothing) << true << 50 << false << true;
    QTest::newRow("large, cut in half at its first read") << 120000 << int(Change::CutInHalf) << true << 50 << false << true;
    QTest::newRow("large, rewritten at its first read") << 120000 << int(Change::Rewritten) << true << 50 << false << true;
    QTest::newRow("large, no room for a copy, cut at its first read")
        << 120000 << int(Change::CutToNothing) << true << 50 << true << true;
}

// Another program cuts or rewrites the report while it is read: the report is refused as an unreadable
// one is, nothing applied and the file left where it is. A change that came once the report was read may
// leave it applied, whole, as it was read; never a mix of before and after, and never a crash.
void TestLoadReport::changedWhileRead()
{
    QFETCH(int, transactions);
    QFETCH(int, change);
    QFETCH(bool, atFirstRead);
    QFETCH(int, afterMs);
    QFETCH(bool, fullVolume);
    QFETCH(bool, whileRead);
    QByteArray report = "NATIONAL BATCH LOADER\r\n" + loadedTransaction(1, QStringLiteral("2016/06/02 0800"), QStringLiteral("0601"));
    for (int i = 2; i < transactions; ++i)
        report += otherSiteTransaction(i);
    report += loadedTransaction(transactions, QStringLiteral("2016/06/03 0800"), QStringLiteral("0602"));
    // The loader's next run: the same report but for the numbers it gave the two samples.
    QByteArray rewritten = report;
    rewritten.replace("Record Number: 0601", "Record Number: 0901").replace("Record Number: 0602", "Record Number: 0902");

    std::unique_ptr<brixtest::SmallVolume> volume;
    QTemporaryDir tempDir;
    QString folder = tempDir.path();
    if (fullVolume) {
        volume = std::make_unique<brixtest::SmallVolume>(report.size() + 4 * 1024 * 1024);
        QVERIFY2(volume->isMounted(), qPrintable(volume->error()));
        folder = volume->filePath(QStringLiteral("batch"));
        QVERIFY(QDir().mkpath(folder));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("pomvist.txt"));
    const auto db = m_program->db();

    bool cameWhileRead = false;
    for (int attempt = 1; attempt <= 5 && !cameWhileRead; ++attempt) {
        db.exec(QStringLiteral("DELETE FROM qw_sample WHERE sample_start_dt LIKE '2016-06-0%'"));
        const int first = addSample(m_site, QStringLiteral("2016-06-02 08:00:00"), QStringLiteral("WS"));
        const int last = addSample(m_site, QStringLiteral("2016-06-03 08:00:00"), QStringLiteral("WS"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(report), report.size());
        }
        if (fullVolume && attempt == 1)
            QVERIFY(volume->leaveFree(64 * 1024));
        // Written well before it is read, as a report is: a change while it is read gives it another time.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0), 0);

        OtherProgram other(path, Change(change), rewritten, atFirstRead, afterMs);
        QString refusal;
        harrodel::LoadReportResult result;
        try {
            result = harrodel::parse_load_report(folder, {{first, last}, transactions});
        } catch (const harrodel::LoadReportError& e) {
            refusal = QString::fromUtf8(e.what());
        }
        QVERIFY(other.finish());
        const bool changed = refusal.contains(QStringLiteral("The load report changed while it was read"));
        if (other.changedWhileRead())
            QVERIFY2(changed, qPrintable(refusal));
        cameWhileRead = other.changedWhileRead() || changed;
        if (refusal.isEmpty()) {
            // applied whole, as it was before the change or after it, never part of each
            QCOMPARE(result.applied, 2);
            const QString firstRow = sampleRow(first);
            const QString lastRow = sampleRow(last);
            const bool before = firstRow.startsWith(QStringLiteral("3|0601|")) && lastRow.startsWith(QStringLiteral("3|0602|"));
            const bool after = firstRow.startsWith(QStringLiteral("3|0901|")) && lastRow.startsWith(QStringLiteral("3|0902|"));
            QVERIFY2(before || after, qPrintable(firstRow.left(20) + QStringLiteral(" / ") + lastRow.left(20)));
        } else {
            QVERIFY2(refusal.contains(QDir::toNativeSeparators(path)), qPrintable(refusal));
            QVERIFY2(refusal.contains(QStringLiteral("Nothing of the load report was applied")), qPrintable(refusal));
            QCOMPARE(sampleRow(first), QStringLiteral("5||"));
            QCOMPARE(sampleRow(last), QStringLiteral("5||"));
        }
        // the report stays where it is, and no copy of it is left beside it
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("pomvist.txt")});
        if (!whileRead)
            break;
    }
    if (whileRead)
        QVERIFY2(cameWhileRead, "the change never came while the report was read");
}

QTEST_MAIN(TestLoadReport)
#include "test_load_report.moc"
