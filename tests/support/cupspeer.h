/*
 * Runs a private cupsd for one test and hands back what it printed. start() builds the folder
 * tree, links the system's CUPS helpers around a copied test backend and writes both configuration
 * files. It then points CUPS_SERVER at the new socket, waits until lpstat sees the scheduler, and
 * adds the queue with lpadmin. printedFiles() waits for the queue to drain and lists the output
 * folder, and run() makes every command-line call.
 */
#pragma once
// A CUPS daemon of the test's own: private configuration, socket and helper folder in a temporary folder,
// CUPS_SERVER pointing at it, one raw queue whose backend (peers/cups-brixout) writes each job unchanged
// to job-<id>.pdf in outDir(). Stopped when the object goes. Header only, so a test uses it without a
// change to the support library.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace brixtest {

class CupsPeer {
public:
    ~CupsPeer() { stop(); }

    static bool available() { return QFile::exists(QStringLiteral("/usr/sbin/cupsd")); }

    // Starts the daemon and adds the queue `queue`; false with the reason when it cannot.
    bool start(const QString& queue, QString* error)
    {
        const QString d = m_dir.path();
        // Stores the reason only where the caller gave room for it and yields false, so each
        // failed step is one return.
        auto fail = [error](const QString& why) {
            if (error)
                *error = why;
            return false;
        };
        // Qt permission flags: owner read, write and execute, group and others read and execute,
        // so the unprivileged helpers can pass through the root folder.
        QFile::setPermissions(d, QFileDevice::Permissions(0x7755));
        for (const char* sub : {"spool", "tmp", "cache", "state", "out", "serverbin/backend"})
            if (!QDir(d).mkpath(QString::fromLatin1(sub)))
                return fail(QStringLiteral("cannot make ") + QString::fromLatin1(sub));
        // The daemon's helpers run as an unprivileged user: they must reach the temporary and the output folder.
        for (const char* sub : {"tmp", "out"})
            QFile::setPermissions(d + QLatin1Char('/') + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
        // The system's filters and helpers, with our own backend folder in place of the system's.
        for (const QFileInfo& fi : QDir(QStringLiteral("/usr/lib/cups")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (fi.fileName() != QLatin1String("backend"))
                QFile::link(fi.absoluteFilePath(), d + QStringLiteral("/serverbin/") + fi.fileName());
        const QString backend = d + QStringLiteral("/serverbin/backend/brixout");
        // QFile::copy does not overwrite, so a second start() on the same object fails here.
        if (!QFile::copy(qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/tests/support/peers/cups-brixout"), backend) ||
            !QFile::setPermissions(backend, QFileDevice::Permissions(0x7755)))
            return fail(QStringLiteral("cannot install the test backend (BRIX_SOURCE_DIR set?)"));
        // Both files take the folder as %1: cupsd.conf listens only on a socket inside it and lets
        // every client administer, and cups-files.conf moves spool, cache, state, logs and helpers
        // into it.
        if (!write(d + QStringLiteral("/cupsd.conf"),
                   QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                       .arg(d)) ||
            !write(d + QStringLiteral("/cups-files.conf"),
                   QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                  "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                                  "ServerBin %1/serverbin\nSystemGroup root\n")
                       .arg(d)))
            return fail(QStringLiteral("cannot write the configuration"));
        // Set before any run(), so lpstat and lpadmin, which inherit the environment, talk to this
        // daemon rather than the system's; nothing here unsets it.
        qputenv("CUPS_SERVER", (d + QStringLiteral("/cups.sock")).toUtf8());
        m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                                                        QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000))
            return fail(QStringLiteral("cupsd did not start"));
        QElapsedTimer t;
        t.start();
        QString out;
        // Started is not yet ready: lpstat -r is polled every 100 ms until it reports the
        // scheduler running, for about 10 s, after which the daemon's error log joins the reason.
        while (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) || !out.contains(QStringLiteral("is running"))) {
            if (t.elapsed() > 10000)
                return fail(QStringLiteral("cupsd not ready: ") + out + log());
            QTest::qWait(100);
        }
        // -E enables the queue and lets it accept jobs; -m raw skips filtering, so the backend
        // receives each job's bytes as submitted.
        if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("brixout:") + outDir(), QStringLiteral("-m"), QStringLiteral("raw")},
                 &out))
            return fail(QStringLiteral("lpadmin: ") + out);
        return true;
    }

    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

    QString outDir() const { return m_dir.path() + QStringLiteral("/out"); }

    // Waits until no job is pending; then the printed files, oldest job first.
    QStringList printedFiles(int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        QString jobs;
        // Waits at least one 200 ms step even on an empty queue, since lpstat -o prints nothing
        // once no job is pending; on timeout it lists whatever files exist by then.
        do {
            QTest::qWait(200);
            run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &jobs);
        } while (!jobs.trimmed().isEmpty() && t.elapsed() < timeoutMs);
        QStringList files = QDir(outDir()).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
        // Compares the number between the first '-' and the first '.', so job-10.pdf comes after
        // job-9.pdf, where a string sort would put it first.
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt() <
                   b.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
        });
        for (QString& f : files)
            f = outDir() + QLatin1Char('/') + f;
        return files;
    }

    QString log() const
    {
        QFile f(m_dir.path() + QStringLiteral("/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static bool run(const QString& program, const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(20000))
            return false;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // Success needs a normal exit with code 0; a run longer than 20 s returns false with out
        // left as it was.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    static bool write(const QString& path, const QString& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }

    // Declared before m_cupsd, so the folder is removed only after the process object has gone.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};

}  // namespace brixtest
