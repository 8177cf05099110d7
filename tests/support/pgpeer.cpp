/*
 * Runs a throwaway PostgreSQL server for the tests. start() finds the newest installed server
 * tools and the psqlODBC driver, creates a cluster once in a temporary folder, then starts the
 * server on a free local port and recreates the yarb database. Every tool goes through run(),
 * which switches to the postgres account when the test runs as root and leaves its message in
 * m_error on failure. exec() and writeFileDsn() use the tools folder, port, password and driver
 * that start() sets, so they depend on a successful start(). The destructor stops the server
 * before deleting the folder.
 */
#include "support/pgpeer.h"

#include "support/localport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brixtest {

namespace {


// Folder names are sorted by name and walked from the last, so with "15" and "16" present "16" is
// tried first; the first with an executable initdb wins, and the result is empty when none
// qualifies.
QString newestServerBin()
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return QString();
}

// The first driver found among the x86-64, arm64 and generic paths; empty when none exists.
QString psqlOdbcDriver()
{
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so",
                          "/usr/lib/odbc/psqlodbcw.so"})
        if (QFileInfo::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    return QString();
}

}  // namespace

PgPeer::PgPeer()
{
    m_password = QStringLiteral("Yarb;pw{%1}").arg(::getpid());  // characters a connection string must quote
}

PgPeer::~PgPeer()
{
    // The server is stopped first, while its data folder still exists for pg_ctl to read.
    stop();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

bool PgPeer::run(const QStringList& command, const QByteArray& input, int timeoutMs, const QStringList& env)
{
    QStringList args = command;
    QString program = args.takeFirst();
    // As root, "initdb -D …" becomes "runuser -u postgres -- initdb -D …".
    if (::geteuid() == 0) {
        // The server and its tools refuse root; runuser keeps the environment (PGPASSWORD).
        args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args;
        program = QStringLiteral("/usr/sbin/runuser");
    }
    QProcess p;
    // Merged channels put both stdout and stderr into the failure message below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir.isEmpty() ? QDir::tempPath() : m_dir);
    // Each "NAME=value" entry is split at its first '=', so a value may itself hold '='; it is
    // added to the test's own environment.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        m_error = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return false;
    }
    if (!input.isEmpty())
        p.write(input);
    // Closing stdin even with no input lets "psql -f -" reach end of input and finish.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // After a timeout the process is still running; it is killed so it does not outlive this
        // call.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(2000);
        }
        m_error = QStringLiteral("%1 failed (exit %2): %3").arg(command.join(QLatin1Char(' '))).arg(p.exitCode())
                      .arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

bool PgPeer::start()
{
    // A second call after success does nothing.
    if (m_running)
        return true;
    m_bin = newestServerBin();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("No PostgreSQL server under /usr/lib/postgresql/*/bin: install postgresql (scripts/setup).");
        return false;
    }
    for (const char* tool : {"initdb", "pg_ctl", "postgres", "psql"})
        if (!QFileInfo(m_bin + QLatin1Char('/') + QLatin1String(tool)).isExecutable()) {
            m_error = QStringLiteral("%1/%2 is missing: install postgresql (scripts/setup).").arg(m_bin, QLatin1String(tool));
            return false;
        }
    m_driver = psqlOdbcDriver();
    if (m_driver.isEmpty()) {
        m_error = QStringLiteral("The psqlODBC driver psqlodbcw.so is missing: install odbc-postgresql (scripts/setup).");
        return false;
    }
    // Running as root needs the postgres account both for runuser and for handing over the folder.
    if (::geteuid() == 0 && !::getpwnam("postgres")) {
        m_error = QStringLiteral("There is no postgres account to run the server as: install postgresql (scripts/setup).");
        return false;
    }

    // The cluster is made once per object: a start() after stop() reuses the existing folder and
    // data.
    if (m_dir.isEmpty()) {
        QByteArray templ = QDir::tempPath().toLocal8Bit() + "/brix-pg-XXXXXX";
        if (!::mkdtemp(templ.data())) {
            m_error = QStringLiteral("No temporary folder for the PostgreSQL test server.");
            return false;
        }
        m_dir = QString::fromLocal8Bit(templ);
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            // initdb runs as postgres and must be able to create the data folder inside this one.
            if (::chown(templ.constData(), pw->pw_uid, pw->pw_gid) != 0) {
                m_error = QStringLiteral("%1 could not be given to the postgres account.").arg(m_dir);
                return false;
            }
        }
        const QString pwfile = m_dir + QStringLiteral("/pw");
        QFile f(pwfile);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_password.toUtf8() + '\n') < 0) {
            m_error = QStringLiteral("%1 could not be written.").arg(pwfile);
            return false;
        }
        f.close();
        // Read access for others lets the postgres account read a file that root wrote and owns.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        if (!run({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-U"),
                  user(), QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-A"), QStringLiteral("scram-sha-256"),
                  QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C")},
                 {}, 60000)) {
            return false;
        }
        // The file only seeds the superuser password at initdb and is not needed afterwards.
        QFile::remove(pwfile);
    }
    // A port reported free can be taken before the server binds it, so up to five ports are tried.
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        m_port = brixtest::freeLocalPort();
        // -k places the server's Unix socket in the temporary folder; the three settings turned
        // off give up crash safety for speed.
        const QString opts = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off "
                                            "-c full_page_writes=off")
                                 .arg(m_port).arg(m_dir);
        m_running = run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-o"),
                         opts, QStringLiteral("-l"), m_dir + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                         QStringLiteral("30"), QStringLiteral("start")},
                        {}, 40000);
    }
    if (!m_running)
        return false;
    // The database the national tables live in.
    return run({m_bin + QStringLiteral("/psql"), QStringLiteral("-h"), host(), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), user(), QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-q"),
                QStringLiteral("-c"), QStringLiteral("DROP DATABASE IF EXISTS yarb"), QStringLiteral("-c"),
                QStringLiteral("CREATE DATABASE yarb")},
               {}, 30000, {QStringLiteral("PGPASSWORD=") + m_password});
}

void PgPeer::stop()
{
    if (!m_running)
        return;
    // An immediate shutdown skips the final checkpoint; m_running is cleared even if pg_ctl fails.
    run({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"),
         QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
        {}, 30000);
    m_running = false;
}

bool PgPeer::running() const
{
    return m_running;
}

bool PgPeer::exec(const QString& sql)
{
    // ON_ERROR_STOP makes psql exit non-zero at the first failing statement, so run() returns
    // false instead of skipping the error.
    return run({m_bin + QStringLiteral("/psql"), QStringLiteral("-h"), host(), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), user(), QStringLiteral("-d"), database(), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral("-")},
               sql.toUtf8(), 120000, {QStringLiteral("PGPASSWORD=") + m_password});
}

bool PgPeer::writeFileDsn(const QString& path, const QString& server, const QString& dbq) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // CRLF lines in the form KEY=value; port 5433 gives "PORT=5433". The result is true only when
    // every byte was written.
    const QByteArray text = QStringLiteral("[ODBC]\r\nDRIVER=%1\r\nSERVER=%2\r\nPORT=%3\r\nDATABASE=%4\r\nDBQ=%5\r\n")
                                .arg(m_driver, server).arg(m_port).arg(database(), dbq)
                                .toUtf8();
    return f.write(text) == text.size();
}

}  // namespace brixtest
