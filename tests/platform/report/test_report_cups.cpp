// A real print path: the engine prints to a queue of a CUPS daemon the test starts itself
// (tests/support/cupspeer.h), chosen by the queue's name.
#include "platform/report/report.h"
#include "support/cupspeer.h"

#include <QtTest>

using namespace brix::report;

// Prints a two-page landscape document with printTo to a queue of a CUPS daemon that the CupsPeer
// member starts in initTestCase, then reads the single job file the daemon caught back with
// pdftotext and pdfinfo. The name given to start is the one later looked up in printerNames and
// passed to printTo, so the two must match.
class TestReportCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsToTheNamedQueue();

private:
    brixtest::CupsPeer cups;
};

void TestReportCups::initTestCase()
{
    // Without the daemon the test is skipped rather than failed.
    if (!brixtest::CupsPeer::available())
        QSKIP("cups-daemon is not installed (scripts/setup installs it)");
    QString error;
    QVERIFY2(cups.start(QStringLiteral("brixpdf"), &error), qPrintable(error));
}

void TestReportCups::printsToTheNamedQueue()
{
    // On failure the message lists the printer names that were found.
    QVERIFY2(printerNames().contains(QStringLiteral("brixpdf")), qPrintable(printerNames().join(QLatin1Char(','))));

    Document doc(QPageSize::Letter, QPageLayout::Landscape);
    doc.title = QStringLiteral("queue test");
    doc.text(QRectF(10, 10, 150, 8), QStringLiteral("FIRST PAGE ON THE QUEUE"));
    doc.check(QPointF(10, 20), true);
    doc.newPage();
    doc.text(QRectF(10, 10, 150, 8), QStringLiteral("SECOND PAGE ON THE QUEUE"));
    QString error;
    QVERIFY2(printTo(doc, QStringLiteral("brixpdf"), 1, &error), qPrintable(error));

    const QStringList files = cups.printedFiles();
    // Both pages must go out as one job; the daemon's log is shown otherwise.
    QVERIFY2(files.size() == 1, qPrintable(cups.log()));
    QString text;
    QVERIFY(brixtest::CupsPeer::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), files.first(), QStringLiteral("-")}, &text));
    QVERIFY2(text.contains(QStringLiteral("FIRST PAGE ON THE QUEUE")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("SECOND PAGE ON THE QUEUE")));
    // The checked box survives the path through the queue.
    QVERIFY(text.contains(QChar(0x2612)));
    QString info;
    // The return value is not checked here; the assertions on info catch a failed run.
    brixtest::CupsPeer::run(QStringLiteral("pdfinfo"), {files.first()}, &info);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("792 x 612 pts")), qPrintable(info));  // landscape reached the printer
}

QTEST_MAIN(TestReportCups)
#include "test_report_cups.moc"
