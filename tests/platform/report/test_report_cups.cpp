// A real print path: a CUPS daemon of the test's own (private configuration, socket and helper folder,
// CUPS_SERVER pointing at it) with one queue whose backend (tests/support/peers/cups-brixout) writes each job
// to a file; the engine prints to that queue by its name.
#include "platform/report/report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace brix::report;

namespace {

bool run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

}  // namespace

class TestReportCups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsToTheNamedQueue();

private:
    QTemporaryDir dir;
    QProcess cupsd;
    QString outFile;
    bool ready = false;
};

void TestReportCups::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")))
        QSKIP("cups-daemon is not installed (scripts/setup installs it)");
    const QString d = dir.path();
    QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
    for (const char* sub : {"spool", "tmp", "cache", "state", "out", "serverbin/backend"})
        QVERIFY(QDir(d).mkpath(QString::fromLatin1(sub)));
    // The daemon's helpers run as an unprivileged user: they must reach the temporary and the output folder.
    for (const char* sub : {"tmp", "out"})
        QFile::setPermissions(d + QLatin1Char('/') + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
    // The system's filters and helpers, with our own backend folder in place of the system's.
    for (const QFileInfo& fi : QDir(QStringLiteral("/usr/lib/cups")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (fi.fileName() != QLatin1String("backend"))
            QVERIFY(QFile::link(fi.absoluteFilePath(), d + QStringLiteral("/serverbin/") + fi.fileName()));
    }
    const QString backend = d + QStringLiteral("/serverbin/backend/brixout");
    QVERIFY(QFile::copy(qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/tests/support/peers/cups-brixout"), backend));
    QVERIFY(QFile::setPermissions(backend, QFileDevice::Permissions(0x7755)));
    writeFile(d + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(d));
    writeFile(d + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                             "ServerBin %1/serverbin\nSystemGroup root\n")
                  .arg(d));
    qputenv("CUPS_SERVER", (d + QStringLiteral("/cups.sock")).toUtf8());
    cupsd.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                                  QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    QVERIFY(cupsd.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    QString out;
    while (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) || !out.contains(QStringLiteral("is running"))) {
        QVERIFY2(t.elapsed() < 10000, qPrintable(out));
        QTest::qWait(100);
    }
    outFile = d + QStringLiteral("/out/job-1.pdf");
    // A queue that hands the job's PDF unchanged to the backend.
    QVERIFY2(run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("brixpdf"), QStringLiteral("-E"),
                                             QStringLiteral("-v"), QStringLiteral("brixout:") + d + QStringLiteral("/out"),
                                             QStringLiteral("-m"), QStringLiteral("raw")}, &out),
             qPrintable(out));
    ready = true;
}

void TestReportCups::cleanupTestCase()
{
    if (cupsd.state() != QProcess::NotRunning) {
        cupsd.terminate();
        if (!cupsd.waitForFinished(5000))
            cupsd.kill();
        cupsd.waitForFinished(5000);
    }
}

void TestReportCups::printsToTheNamedQueue()
{
    QVERIFY(ready);
    QVERIFY2(printerNames().contains(QStringLiteral("brixpdf")), qPrintable(printerNames().join(QLatin1Char(','))));

    Document doc(QPageSize::Letter, QPageLayout::Landscape);
    doc.title = QStringLiteral("queue test");
    doc.text(QRectF(10, 10, 150, 8), QStringLiteral("FIRST PAGE ON THE QUEUE"));
    doc.check(QPointF(10, 20), true);
    doc.newPage();
    doc.text(QRectF(10, 10, 150, 8), QStringLiteral("SECOND PAGE ON THE QUEUE"));
    QString error;
    QVERIFY2(printTo(doc, QStringLiteral("brixpdf"), 1, &error), qPrintable(error));

    // The job is done when the queue is empty again.
    QElapsedTimer t;
    t.start();
    QString jobs;
    do {
        QTest::qWait(200);
        run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("brixpdf")}, &jobs);
    } while (!jobs.trimmed().isEmpty() && t.elapsed() < 30000);
    QVERIFY2(jobs.trimmed().isEmpty(), qPrintable(jobs));
    if (!QFile::exists(outFile)) {
        QFile log(dir.filePath(QStringLiteral("error_log")));
        log.open(QIODevice::ReadOnly);
        QFAIL(qPrintable(QStringLiteral("nothing printed; the daemon's log:\n") + QString::fromUtf8(log.readAll())));
    }

    QString text;
    QVERIFY(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), outFile, QStringLiteral("-")}, &text));
    QVERIFY2(text.contains(QStringLiteral("FIRST PAGE ON THE QUEUE")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("SECOND PAGE ON THE QUEUE")));
    QVERIFY(text.contains(QChar(0x2612)));
    QString info;
    run(QStringLiteral("pdfinfo"), {outFile}, &info);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("792 x 612 pts")), qPrintable(info));  // landscape reached the printer
}

QTEST_MAIN(TestReportCups)
#include "test_report_cups.moc"
