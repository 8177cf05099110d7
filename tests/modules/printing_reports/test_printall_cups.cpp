// Print-all on a real print path: PRINTALL sends its reports to a queue of a CUPS daemon the test starts
// itself (tests/support/cupspeer.h), and the queue's files hold the pages.
#include "common/entries/Pelmora.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/cupspeer.h"
#include "support/dialogdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

using brix::db::Connection;

namespace {

QString pdfText(const QString& path)
{
    QString out;
    // Runs pdftotext in layout mode with "-" as its output, so the text comes back through `out`
    // instead of a file.
    brixtest::CupsPeer::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}, &out);
    return out;
}

int pdfPages(const QString& path)
{
    QString out;
    brixtest::CupsPeer::run(QStringLiteral("pdfinfo"), {path}, &out);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    // Returns -1 when no "Pages:" line is found, so a failed pdfinfo run cannot pass for a page
    // count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

class TestPrintAllCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printAllToTheQueue();
    void aPrinterGoneMidwayIsReportedNotSubmitted();

private:
    brixtest::CupsPeer cups;
    brixtest::TempProgram program;
    int sample = 0;
};

void TestPrintAllCups::initTestCase()
{
    // Skipping in initTestCase skips every test of this class.
    if (!brixtest::CupsPeer::available())
        QSKIP("cups-daemon is not installed (scripts/setup installs it)");
    QString error;
    // Starts the daemon with a queue named brixpdf, which both tests print to.
    QVERIFY2(cups.start(QStringLiteral("brixpdf"), &error), qPrintable(error));
    QVERIFY(program.makeDatabase());
    const Connection db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0101', 'QUEUE CREEK')"));
    const qint64 site = db.lastInsertId();
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt) VALUES (:s, '2026-05-04 08:30:00')"),
            {{QStringLiteral("s"), site}});
    sample = int(db.lastInsertId());
    // Three requests with statuses 1, 0 and 3; their user codes U1, U0 and U3 tell them apart.
    for (int status : {1, 0, 3})
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, error_status_cd, UserCode) VALUES (:q, :st, 'U' || :st)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("st"), status}});
    // The memo text that the transaction report must show.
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
    // The list holds every file the queue has written since the daemon started, so counts are
    // cumulative: 1 after this run, 3 after the next.
    QStringList files = cups.printedFiles();
    QVERIFY2(files.size() == 1, qPrintable(files.join(QLatin1Char(',')) + cups.log()));
    QCOMPARE(pdfPages(files[0]), 2);  // the requests of status 1 and 3, not 0
    QVERIFY(pdfText(files[0]).contains(QStringLiteral("ANALYTICAL SERVICES REQUEST FORM")));

    // With the pomvist flag and a copy: the transaction report first, then the lab-request form.
    QCOMPARE(printAll(QStringLiteral("brixpdf"), 1, 0, 1, 1, 1, 1, sql), -1);
    files = cups.printedFiles();
    QCOMPARE(files.size(), 3);
    // The second run's two files follow the first run's file, in the order they were printed.
    QVERIFY(pdfText(files[1]).contains(QStringLiteral("QUEUED LOAD REPORT")));
    QVERIFY(pdfText(files[2]).contains(QStringLiteral("ANALYTICAL SERVICES REQUEST FORM")));
    // Two messages across both runs: one question per run.
    QCOMPARE(yes.texts().size(), 2);  // the two questions, no failure
}

// The control centre's print dialog lists a queue that is taken away before PRINT ALL is pressed: the user
// is told what was not printed, and no "Job submitted to printer:" follows.
void TestPrintAllCups::aPrinterGoneMidwayIsReportedNotSubmitted()
{
    const Connection db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0303', 'GONE CREEK')"));
    const qint64 site = db.lastInsertId();
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, qw_samp_ty_cd, sample_start_dt, FieldID) "
                           "VALUES (:s, 1, '2026-05-06 10:00:00', 'GONE-1')"),
            {{QStringLiteral("s"), site}});
    const int listed = int(db.lastInsertId());
    QString out;
    // lpadmin -p adds the queue brixgone, -E enables it, -v sends its output into the daemon's
    // output folder, and -m raw passes jobs through unchanged.
    QVERIFY2(brixtest::CupsPeer::run(QStringLiteral("lpadmin"),
                                     {QStringLiteral("-p"), QStringLiteral("brixgone"), QStringLiteral("-E"),
                                      QStringLiteral("-v"), QStringLiteral("brixout:") + cups.outDir(),
                                      QStringLiteral("-m"), QStringLiteral("raw")},
                                     &out),
             qPrintable(out));
    // The file count before the run; the end of the test checks that it has not grown.
    const int before = cups.printedFiles().size();

    brixtest::MessageRecorder messages;
    brixtest::DialogDriver d;
    QStringList listedPrinters;
    // The print-form handler is registered only once the control centre is open, and it runs when
    // PRINT ALL there opens the print dialog.
    d.when(QStringLiteral("Tmainform"), [&](QDialog* control) {
        d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
            auto* printers = d.find<QComboBox>(print, "ovcprinter");
            if (!printers)
                return;
            for (int i = 0; i < printers->count(); ++i)
                listedPrinters << printers->itemText(i);
            // The queue is chosen while the dialog still lists it; it is removed only after that.
            printers->setCurrentIndex(printers->findText(QStringLiteral("brixgone")));
            // The lab-request form is left out, so only the field sheet is attempted.
            d.find<QCheckBox>(print, "cbasrprint")->setChecked(false);
            QString removed;
            QVERIFY2(brixtest::CupsPeer::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("brixgone")},
                                             &removed),
                     qPrintable(removed));
            d.click(print, "btALLPRINT");
        });
        d.click(control, "btPrintALL");
        // Closes the control centre after the print run, so qwcontrol can return.
        control->accept();
    });
    QCOMPARE(brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol"), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join(QStringLiteral("; "))));
    // If the dialog never listed the queue, the removal was never exercised.
    QVERIFY2(listedPrinters.contains(QStringLiteral("brixgone")), qPrintable(listedPrinters.join(QLatin1Char(','))));
    QVERIFY2(!messages.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Job submitted to printer:")),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(messages.texts().at(0), QStringLiteral("You have selected 1 records to print.  Print Selected Records?"));
    // The failure must begin with the listed sample's key and "field sheet:".
    QVERIFY2(messages.texts().at(1).startsWith(QStringLiteral("These samples were not printed completely:\n%1 field sheet: ")
                                                   .arg(listed)),
             qPrintable(messages.texts().at(1)));
    QVERIFY2(messages.texts().at(1).contains(QStringLiteral("brixgone")), qPrintable(messages.texts().at(1)));
    // No file reached the daemon's output folder.
    QCOMPARE(cups.printedFiles().size(), before);
}

QTEST_MAIN(TestPrintAllCups)
#include "test_printall_cups.moc"
