#pragma once
// A real PostgreSQL server on 127.0.0.1 for the tests that read a national database through unixODBC and
// psqlODBC: its own cluster in a temporary folder (initdb), a free port, password logins only. PostgreSQL
// refuses to run as root, so a root test runs it as the system's postgres account.
//
// Nothing is skipped: a missing server binary, psql or ODBC driver makes start() fail with a message
// saying which package to install.

#include <QString>
#include <QStringList>

namespace brixtest {

class PgPeer {
public:
    PgPeer();
    ~PgPeer();  // stops the server and removes its folder
    PgPeer(const PgPeer&) = delete;
    PgPeer& operator=(const PgPeer&) = delete;

    // Creates the cluster once and starts the server; false with error().
    bool start();
    void stop();
    bool running() const;
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString database() const { return QStringLiteral("yarb"); }
    QString user() const { return QStringLiteral("postgres"); }
    QString password() const { return m_password; }
    QString driverPath() const { return m_driver; }

    // Runs SQL (several statements) in the database through psql; false with error().
    bool exec(const QString& sql);
    // Writes a file DSN for this server as the national server's YARB.dsn is laid out: the driver, the
    // SERVER= and DBQ= lines the settings form rewrites, and the port and database of the test cluster.
    bool writeFileDsn(const QString& path, const QString& server, const QString& dbq) const;

private:
    bool run(const QStringList& command, const QByteArray& input = QByteArray(), int timeoutMs = 30000,
             const QStringList& env = {});

    QString m_error;
    QString m_dir;
    QString m_bin;
    QString m_driver;
    QString m_password;
    int m_port = 0;
    bool m_running = false;
};

}  // namespace brixtest
