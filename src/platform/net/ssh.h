#pragma once
// SSH shell sessions and SFTP file transfer (libssh), as the national-server transfer uses them.
//
// Every operation answers true on success; on failure lastError() says what failed in words a user can act
// on. Each object frees its libssh handle in its destructor, on every path: an SftpClient or SshShell must
// end before the SshConnection it was made on (declare the connection first). Objects of one connection
// belong to one thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QPair>
#include <QVector>

#include <functional>
#include <memory>

namespace brix::net {

// How the server's identity is checked before any password is sent. Keys are kept in an OpenSSH
// known-hosts file of the system's own (the user's and the machine's files are not read).
struct HostKeyPolicy {
    QString knownHostsFile;
    // Asked on first contact with a server that file does not know: `server` is "host" or "[host]:port",
    // `fingerprint` the key's SHA-256 fingerprint ("SHA256:..."). True accepts the key and records it.
    // Unset: an unknown server is refused.
    std::function<bool(const QString& server, const QString& keyType, const QString& fingerprint)> askFirstContact;
};

class SshConnection {
public:
    SshConnection();
    ~SshConnection();
    SshConnection(const SshConnection&) = delete;
    SshConnection& operator=(const SshConnection&) = delete;

    // Connects and checks the host key. A changed key, or one of a different kind than the file holds, is
    // refused; so is an unknown key the user does not accept. `timeoutMs` <= 0 leaves libssh's default.
    bool connect(const QString& host, int port, int timeoutMs, const HostKeyPolicy& policy);
    bool authenticatePassword(const QString& user, const QString& password);
    // How long a later blocking call (SFTP, channel set-up) waits for the server; <= 0 without limit.
    void setIdleTimeout(int timeoutMs);
    void disconnect();
    bool isConnected() const;
    // False once the connection has broken off (the server went away, the network dropped).
    bool isAlive() const;

    QString lastError() const { return m_error; }
    // The SHA-256 fingerprint of the server's key after connect() got that far.
    QString serverFingerprint() const { return m_fingerprint; }

    struct Handle;
    Handle* handle() const { return m_handle.get(); }

    // A shell or SFTP client made on this connection: libssh frees a session's channels with the session, so
    // their handles are let go first when the connection ends (disconnect, a new connect, destruction).
    void attach(void* owner, std::function<void()> release);
    void detach(void* owner);

private:
    void releaseDependents();
    std::unique_ptr<Handle> m_handle;
    QVector<QPair<void*, std::function<void()>>> m_dependents;
    QString m_host;
    QString m_error;
    QString m_fingerprint;
};

// An interactive shell on a session channel with a pseudo-terminal. Commands are sent as text; the
// terminal echoes each at once, and a shell with a prompt may print it between the echo and the output, so
// a marker counts where it ends a line of output, whatever stands before it. A command prints its marker
// with markerEcho(), whose echoed text never ends with the marker itself.
class SshShell {
public:
    explicit SshShell(SshConnection& connection);
    ~SshShell();
    SshShell(const SshShell&) = delete;
    SshShell& operator=(const SshShell&) = delete;

    bool open();
    bool requestPty(const QString& terminal, int columns, int rows);
    bool requestShell();
    // Text goes out as Windows-1252 (the earlier Windows release's "ansi").
    bool send(const QString& text);
    // The command that prints `marker` (for sh and csh alike) while its own echo reads differently:
    // "echo __DP\"\"AD_" prints __DPAD_.
    static QString markerEcho(const QString& marker);
    // Reads until a line ends with `marker`; fails when nothing arrives for `idleTimeoutMs` (<= 0:
    // waits without limit), when the session ends or on a transport error. Text received before a match
    // is not searched again by the next call.
    bool receiveUntil(const QString& marker, int idleTimeoutMs);
    bool sendClose();
    // Everything received so far, decoded from Windows-1252.
    QString receivedText() const;

    QString lastError() const { return m_error; }

private:
    struct Channel;
    SshConnection& m_connection;
    std::unique_ptr<Channel> m_channel;
    QByteArray m_received;
    qsizetype m_searchFrom = 0;
    QString m_error;
};

struct SftpEntry {
    QString name;
    enum class Type { Regular, Directory, Symlink, Other } type = Type::Other;
    quint64 size = 0;
    QDateTime modified;  // UTC, by the server's clock
};

class SftpClient {
public:
    explicit SftpClient(SshConnection& connection);
    ~SftpClient();
    SftpClient(const SftpClient&) = delete;
    SftpClient& operator=(const SftpClient&) = delete;

    // Starts the SFTP subsystem on the connection.
    bool init();
    bool realPath(const QString& path, QString& resolved);
    bool makeDirectory(const QString& path);
    // The entries of a folder, "." and ".." left out.
    bool list(const QString& path, QVector<SftpEntry>& entries);
    bool removeFile(const QString& path);
    // Removes an empty folder.
    bool removeDirectory(const QString& path);
    // Fails when `to` exists (SFTP version 3), so of several clients renaming one entry only one succeeds.
    bool rename(const QString& from, const QString& to);
    bool fileSize(const QString& path, quint64& size);
    // Type, size and time of last change of one entry (`name` is left empty).
    bool stat(const QString& path, SftpEntry& entry);
    // A small text of the system's own on the server (a lock's holder): written whole, created or truncated,
    // true only when the remote file was closed without error; read whole, refused when over `maxBytes`.
    bool writeFile(const QString& remotePath, const QByteArray& bytes);
    bool readFile(const QString& remotePath, QByteArray& bytes, qint64 maxBytes);
    // The first `maxBytes` of a file (a look at a report's start); `whole` tells whether that was all of it.
    bool readHead(const QString& remotePath, QByteArray& bytes, qint64 maxBytes, bool& whole);
    // Writes the local file to `remotePath`, created or truncated; true only when the remote file was
    // closed without error.
    bool upload(const QString& localPath, const QString& remotePath);
    // Reads `remotePath` into `localPath`; the local file is replaced only by a whole copy.
    bool download(const QString& remotePath, const QString& localPath);

    QString lastError() const { return m_error; }
    // True when the last failed upload or download failed on the local file (not readable, not writable),
    // not on the server or the connection.
    bool localFault() const { return m_localFault; }
    // True when the last failed stat() found no such entry: the server answered, and the entry is not there
    // (any other failure, a lost connection above all, says nothing of the entry).
    bool notThere() const { return m_notThere; }

private:
    struct Session;
    QString sftpError(const QString& what, const QString& path) const;
    SshConnection& m_connection;
    std::unique_ptr<Session> m_session;
    QString m_error;
    bool m_localFault = false;
    bool m_notThere = false;
};

// Runs one command on a channel of its own, without a terminal, and reads its output to the end (at most
// `maxBytes`). False when the server refuses a command channel (some allow only a shell) or the connection
// ends; `exitStatus` is -1 when the server sends none. The command is run by the account's login shell.
bool runCommand(SshConnection& connection, const QString& command, QByteArray& output, int& exitStatus,
                int idleTimeoutMs, qsizetype maxBytes = 65536);

}  // namespace brix::net
