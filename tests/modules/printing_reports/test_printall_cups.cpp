// Print-all on a real print path: PRINTALL sends its reports to a queue of a CUPS daemon the test starts
// itself (tests/support/cupspeer.h), and the queue's files hold the pages.
#include "common/entries/Pelmora.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/cupspeer.h"

#include <QtTest>

using brix::db::Connection;

namespace {

QString pdfText(const QString& path)
{
    QString out;
    brixtest::CupsPeer::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, &out);
    return out;
}

int pdfPages(const QString& path)
{
    QString out;
    brixtest::CupsPeer::run(QStringLiteral("pdfinfo"), {path}, &out);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

class TestPrintAllCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printAllToTheQueue();

private:
    brixtest::CupsPeer cups;
    brixtest::TempProgram program;
    int sample = 0;
};

void TestPrintAllCups::initTestCase()
{
    if (!brixtest::CupsPeer::available())
        QSKIP("cups-daemon is not installed (scripts/setup installs it)");
    QString error;
    QVERIFY2(cups.start(QStringLiteral("brixpdf"), &error), qPrintable(error));
    QVERIFY(program.makeDatabase());
    const Connection db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0101', 'QUEUE CREEK')"));
    const qint64 site = db.lastInsertId();
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt) VALUES (:s, '2026-05-04 08:30:00')"),
            {{QStringLiteral("s"), site}});
    sample = int(db.lastInsertId());
    for (int status : {1, 0, 3})
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, error_status_cd, UserCode) VALUES (:q, :st, 'U' || :st)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("st"), status}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, PomVistMemo) VALUES (:q, 'QUEUED LOAD REPORT')"),
            {{QStringLiteral("q"), sample}});
}

void TestPrintAllCups::printAllToTheQueue()
{
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto printAll = lib.entry<PRINTALL_t>("PRINTALL");
    QVERIFY(printAll);
    const QString sql =
        QStringLiteral("SELECT qw_sample_id, 'SWQW' AS qw_samp_ty_nm FROM qw_sample WHERE qw_sample_id = %1").arg(sample);
    brixtest::MessageRecorder yes;

    // No copies of the transaction report: only the lab-request form reaches the queue. (The field sheets
    // have tests of their own; here they are left out.)
    QCOMPARE(printAll(QStringLiteral("brixpdf"), 1, 0, 1, 1, 1, 0, sql), -1);
    QStringList files = cups.printedFiles();
    QVERIFY2(files.size() == 1, qPrintable(files.join(QLatin1Char(',')) + cups.log()));
    QCOMPARE(pdfPages(files[0]), 2);  // the requests of status 1 and 3, not 0
    QVERIFY(pdfText(files[0]).contains(QStringLiteral("ANALYTICAL SERVICES REQUEST FORM")));

    // With the pomvist flag and a copy: the transaction report first, then the lab-request form.
    QCOMPARE(printAll(QStringLiteral("brixpdf"), 1, 0, 1, 1, 1, 1, sql), -1);
    files = cups.printedFiles();
    QCOMPARE(files.size(), 3);
    QVERIFY(pdfText(files[1]).contains(QStringLiteral("QUEUED LOAD REPORT")));
    QVERIFY(pdfText(files[2]).contains(QStringLiteral("ANALYTICAL SERVICES REQUEST FORM")));
    QCOMPARE(yes.texts().size(), 2);  // the two questions, no failure
}

QTEST_MAIN(TestPrintAllCups)
#include "test_printall_cups.moc"
