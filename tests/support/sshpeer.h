#pragma once
// A real OpenSSH server on 127.0.0.1 for the transfer tests: its own configuration, host key and free
// port, and a throwaway account with a password (the tests run as root, which may create and remove
// accounts). The account logs in to csh, whose interactive shells show the prompt "yarb% ", so that a
// command's output may follow a prompt on one line as on the national servers. The account's PATH holds a
// stand-in of the national batch loader `vorpalintak`: run in the upload folder, it keeps a copy of what it
// found, and writes the load report the test gave it (whole, moved into place only when done) into that
// folder.
//
// Nothing is skipped: a missing sshd or useradd makes start() fail with a message saying so.

#include <QByteArray>
#include <QString>

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

namespace brixtest {

class SshPeer {
public:
    // `tag` tells apart the accounts of two servers one test process runs.
    explicit SshPeer(const QString& tag = QString());
    ~SshPeer();  // stops the server and removes the account with its home folder
    SshPeer(const SshPeer&) = delete;
    SshPeer& operator=(const SshPeer&) = delete;

    // Creates the account and the keys, starts sshd and waits until it answers. False with error().
    bool start();
    // Stops the server and ends every session it carries (their shells and commands too). Any thread.
    void stop();
    bool running() const;
    QString error() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    QString home() const { return m_home; }  // the account's home folder, without a trailing "/"
    // Where the session's files end up: home() + "/qwupload".
    QString uploadFolder() const { return m_home + QStringLiteral("/qwupload"); }

    // known-hosts lines for this server: its real key, and another key of the same kind (a server whose
    // key changed, as an impostor would show).
    QString knownHostsLine() const;
    QString otherKnownHostsLine() const;

    // What the loader writes as its report, and under which name, on its next runs. Empty: no report.
    void setLoaderReport(const QByteArray& report, const QString& name = QStringLiteral("pomvist.txt"));
    // From now on the loader reports on the batch it loads, whatever setLoaderReport() gave it: a transaction
    // for each sample record, loaded under the record number "R" followed by the record's twelve begin digits.
    // With `limit` >= 0 it stops after that many (a loader that stops part-way: the rest neither loaded nor
    // reported).
    void setLoaderReportsOnBatch(int limit = -1);
    // Switches of the account and its loader, each a file in ~/.brixpeer: "wrapper" (the loader's work runs
    // under the name python3), "empty" (it writes an empty report), "half" (its report is cut to half its lines), "seqname" (each report has a name of its
    // own, pomvist_<time>.txt), "nops" (the account has no ps), "longps" (its ps lists 70 KB of other
    // processes first).
    void setFlag(const QString& name, bool on);
    // True once two loaders worked on the account at the same time.
    bool loadersOverlapped() const { return existsAt(QStringLiteral(".brixpeer/overlap")); }
    // The regular files the loader found beside it on its last run, sorted.
    QStringList loaderSawFiles() const;
    // The next loader to run holds, once it has noted what it found (loaderSaw(), loaderArguments()), until
    // releaseLoader(): a run whose loader must still work when something else reaches the server. Only one run
    // takes the hold; a loader after it goes on at once. A loader killed while held stays killed. (The file
    // ~/.brixpeer/delay, a number of seconds the loader works, is for a test of the loader's own time only.)
    void holdLoader();
    void releaseLoader();
    bool loaderHeld() const;  // a loader holds now (or was killed while it held)
    // The loader ignores the hang-up of its session: cut off from its upload, it goes on and writes its report.
    void setLoaderIgnoresHangUp(bool ignores);
    // From now on the loader stops the whole server while it runs (the server going away half-way).
    void stopServerDuringLoad();
    // Stops the whole server `delayMs` after `condition` (asked every 20 ms on a thread of its own) first
    // holds: a connection dropping at a chosen moment of a run.
    void stopServerWhen(std::function<bool()> condition, int delayMs);
    // The sample records of every batch the loader loaded (ran on with a report to write), in order.
    QList<QByteArray> loadedRecords() const;
    // What the loader saw on its last run: its arguments, its folder and the two batch files.
    QString loaderArguments() const;
    QString loaderFolder() const;
    QByteArray loaderSaw(const QString& fileName) const;
    // How long the loader's last run worked, from its start to its report written, in ms; -1 while it has
    // not finished one (it notes both times in ~/.brixpeer, so a benchmark can set it apart from the upload).
    qint64 loaderMs() const;
    // The logins the server accepted so far, counted in its log: what a run costs the national server.
    int logins() const;
    // Places a file into the account's home (owned by the account), e.g. an old file in the upload folder.
    bool putFile(const QString& relativePath, const QByteArray& bytes) const;
    // Places a folder into the account's home, last changed `ageSeconds` ago (as another upload's lock).
    bool putFolder(const QString& relativePath, qint64 ageSeconds = 0) const;
    QByteArray fileAt(const QString& relativePath) const;  // empty when missing
    bool existsAt(const QString& relativePath) const;

private:
    bool run(const QString& program, const QStringList& args, const QByteArray& input = QByteArray());
    bool runOnce(const QString& program, const QStringList& args, const QByteArray& input);
    void removeAccount();

    QString m_error;
    QString m_dir;  // configuration, keys, log
    QString m_user;
    QString m_password;
    QString m_home;
    QString m_hostKeyLine;
    QString m_otherKeyLine;
    int m_port = 0;
    std::atomic<qint64> m_pid{0};
    bool m_accountMade = false;
    std::thread m_watcher;
    std::atomic<bool> m_watching{false};
};

}  // namespace brixtest
