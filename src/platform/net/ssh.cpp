#include "platform/net/ssh.h"

#include "platform/file/wholefile.h"
#include "platform/logging.h"
#include "platform/text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>
#include <utility>
#include <sys/stat.h>

namespace brix::net {

namespace {

QByteArray local8(const QString& s) { return s.toUtf8(); }

// libssh hands out C strings that must be freed with its own call.
struct SshString {
    char* p = nullptr;
    ~SshString() { if (p) ssh_string_free_char(p); }
    QString text() const { return p ? QString::fromUtf8(p) : QString(); }
};

struct KeyGuard {
    ssh_key key = nullptr;
    ~KeyGuard() { if (key) ssh_key_free(key); }
};

struct AttrGuard {
    sftp_attributes attr = nullptr;
    ~AttrGuard() { if (attr) sftp_attributes_free(attr); }
};

struct DirGuard {
    sftp_dir dir = nullptr;
    ~DirGuard() { if (dir) sftp_closedir(dir); }
};

struct FileGuard {
    sftp_file file = nullptr;
    ~FileGuard() { if (file) sftp_close(file); }
    // Closing is where a write the server could not finish shows up, so a caller that cares closes here.
    int close()
    {
        int rc = sftp_close(file);
        file = nullptr;
        return rc;
    }
};

// The server may take part of a write; the rest goes in further writes.
bool writeAllRemote(sftp_file file, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = sftp_write(file, data, static_cast<size_t>(size));
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

long timeoutUsec(int ms) { return static_cast<long>(ms) * 1000L; }

SftpEntry entryOf(sftp_attributes attr)
{
    SftpEntry e;
    switch (attr->type) {
    case SSH_FILEXFER_TYPE_REGULAR: e.type = SftpEntry::Type::Regular; break;
    case SSH_FILEXFER_TYPE_DIRECTORY: e.type = SftpEntry::Type::Directory; break;
    case SSH_FILEXFER_TYPE_SYMLINK: e.type = SftpEntry::Type::Symlink; break;
    default: e.type = SftpEntry::Type::Other;
    }
    e.size = attr->size;
    if (attr->flags & SSH_FILEXFER_ATTR_ACMODTIME)
        e.modified = QDateTime::fromSecsSinceEpoch(attr->mtime, Qt::UTC);
    return e;
}

struct EntryGuard {
    ssh_knownhosts_entry* entry = nullptr;
    ~EntryGuard() { SSH_KNOWNHOSTS_ENTRY_FREE(entry); }
};

// The known-hosts file as read here for one server. libssh reads it line by line and stops early: at a line
// holding a NUL byte or longer than its line buffer it takes the file to end there, and at a line for the
// server that it cannot parse (one cut short on a full disk, one ending in CR LF as the earlier Windows release
// wrote its files) it gives up on the whole file. A key standing after such a line counts as unknown: the user
// is asked again and the key is added again at every connection, and a changed key is offered for acceptance
// instead of being refused. So the file is read here first, each line judged by libssh's own parser as it
// would judge it for this server (a line of another server is only matched, never parsed further), and libssh
// is handed only the lines it can read. A damaged line that names the server hides the key recorded for it,
// which may well be another than the server shows: such a server is refused, not asked about as a new one.
struct KnownHostsLines {
    QList<QByteArray> lines;  // without their line ends (LF, or CR LF)
    QList<bool> readable;     // by libssh, connecting to this server
    QStringList damagedForServer;  // the numbers (from 1) of the unreadable lines that name this server
    bool crLf = false;
    bool read = false;  // false: missing, or not readable at all
    QString error;      // why a file that is there could not be read

    // libssh may read the file as it stands.
    bool clean() const { return !crLf && !readable.contains(false); }
    // The readable lines, each ended by LF.
    QByteArray readableText() const
    {
        QByteArray out;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (readable.at(i))
                out += lines.at(i) + '\n';
        return out;
    }
};

// Longer lines are taken for damage: libssh reads a line into a buffer of 8 KiB (8,190 bytes, its LF and a NUL)
// and takes the file to end at a longer one. No key line comes near this: an RSA key of 16,384 bits takes some
// 2,800 characters.
constexpr qsizetype kLongestKnownHostsLine = 8000;

bool libsshReads(const QByteArray& line, const QByteArray& server)
{
    if (line.contains('\0') || line.size() > kLongestKnownHostsLine)
        return false;
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith('#'))
        return true;
    EntryGuard e;
    return ssh_known_hosts_parse_line(server.constData(), line.constData(), &e.entry) != SSH_ERROR;
}

// Whether a line libssh cannot read names the server: up to a NUL byte (where libssh's parser would stop) it
// is no comment, and the parser does not pass it over as another server's line.
bool namesServer(const QByteArray& line, const QByteArray& server)
{
    const qsizetype nul = line.indexOf('\0');
    const QByteArray head = nul < 0 ? line : line.left(nul);
    const QByteArray t = head.trimmed();
    if (t.isEmpty() || t.startsWith('#'))
        return false;
    EntryGuard e;
    return ssh_known_hosts_parse_line(server.constData(), head.constData(), &e.entry) != SSH_AGAIN;
}

// `server` as libssh names it: "host", or "[host]:port" for another port than 22.
KnownHostsLines readKnownHosts(const QString& path, const QString& server)
{
    KnownHostsLines k;
    // A symbolic link that leads nowhere yet is a file not made yet (recording a key makes it where the link
    // leads); QFile::exists() would see the link itself and take it for a file that cannot be opened.
    if (!QFileInfo::exists(path))
        return k;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        k.error = f.errorString();
        return k;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        k.error = f.errorString();
        return k;
    }
    k.read = true;
    k.lines = bytes.split('\n');
    if (bytes.endsWith('\n') || bytes.isEmpty())
        k.lines.removeLast();
    const QByteArray serverName = server.toUtf8();
    for (QByteArray& line : k.lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
            k.crLf = true;
        }
        k.readable << libsshReads(line, serverName);
        if (!k.readable.last() && namesServer(line, serverName))
            k.damagedForServer << QString::number(k.readable.size());
    }
    return k;
}

// A line libssh cannot read is kept in the file as a comment, with its control bytes written out, so that
// nothing of it is lost and libssh reads past it.
QByteArray setAside(const QByteArray& line)
{
    QByteArray out = "# unreadable line set aside: ";
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// The line numbers (from 1) of the lines libssh cannot read, for the log.
QString unreadableLines(const KnownHostsLines& k)
{
    QStringList numbers;
    for (qsizetype i = 0; i < k.readable.size(); ++i)
        if (!k.readable.at(i))
            numbers << QString::number(i + 1);
    return numbers.join(QStringLiteral(", "));
}

// Adds the server's key to the known-hosts file. libssh's own update appends through stdio and never
// learns that a full disk refused the line, leaving no entry or a cut one that spoils the next; the file is
// replaced whole instead, or left as it was. The new file holds the old readable lines with LF ends, the
// unreadable ones set aside as comments, and the key once: another program of this workstation may have
// recorded it since this connection read the file.
bool recordKnownHost(ssh_session s, ssh_key key, const QString& server, const QString& knownHostsFile, QString* why)
{
    SshString entry;
    if (ssh_session_export_known_hosts_entry(s, &entry.p) != SSH_OK || !entry.p) {
        *why = QString::fromUtf8(ssh_get_error(s));
        return false;
    }
    const QFileInfo fi(knownHostsFile);
    if (!QDir().mkpath(fi.absolutePath())) {
        *why = QStringLiteral("its folder cannot be made");
        return false;
    }
    const KnownHostsLines k = readKnownHosts(knownHostsFile, server);
    if (!k.error.isEmpty()) {
        *why = k.error;
        return false;
    }
    QByteArray bytes;
    bool present = false;
    const QByteArray serverBytes = server.toUtf8();
    for (qsizetype i = 0; i < k.lines.size(); ++i) {
        const QByteArray& line = k.lines.at(i);
        if (!k.readable.at(i)) {
            bytes += setAside(line) + '\n';
            continue;
        }
        bytes += line + '\n';
        EntryGuard e;
        if (ssh_known_hosts_parse_line(serverBytes.constData(), line.constData(), &e.entry) == SSH_OK
            && e.entry->publickey && ssh_key_cmp(e.entry->publickey, key, SSH_KEY_CMP_PUBLIC) == 0)
            present = true;
    }
    if (present && k.clean())
        return true;
    if (!present) {
        bytes += QByteArray(entry.p);
        if (!bytes.endsWith('\n'))
            bytes += '\n';
    }
    // The file may be kept elsewhere and linked in beside the program, as the settings file may.
    return brix::file::writeWholeFile(knownHostsFile, bytes, why, brix::file::AtLink::WriteTarget);
}

}  // namespace

struct SshConnection::Handle {
    ssh_session session = nullptr;
    bool connected = false;
    ~Handle()
    {
        if (session) {
            if (connected)
                ssh_disconnect(session);
            ssh_free(session);
        }
    }
};

SshConnection::SshConnection() = default;

SshConnection::~SshConnection() { disconnect(); }

bool SshConnection::isConnected() const { return m_handle && m_handle->connected; }

bool SshConnection::isAlive() const { return isConnected() && ssh_is_connected(m_handle->session) != 0; }

void SshConnection::attach(void* owner, std::function<void()> release)
{
    detach(owner);
    m_dependents.push_back({owner, std::move(release)});
}

void SshConnection::detach(void* owner)
{
    for (qsizetype i = m_dependents.size() - 1; i >= 0; --i)
        if (m_dependents.at(i).first == owner)
            m_dependents.remove(i);
}

void SshConnection::releaseDependents()
{
    const auto dependents = std::exchange(m_dependents, {});
    for (const auto& d : dependents)
        d.second();
}

void SshConnection::disconnect()
{
    releaseDependents();
    m_handle.reset();
}

bool SshConnection::connect(const QString& host, int port, int timeoutMs, const HostKeyPolicy& policy)
{
    disconnect();
    m_host = host;
    m_fingerprint.clear();
    auto h = std::make_unique<Handle>();
    h->session = ssh_new();
    if (!h->session) {
        m_error = QStringLiteral("The SSH library could not start a session.");
        return false;
    }
    ssh_session s = h->session;
    const QByteArray hostBytes = local8(host);
    QByteArray knownHosts = local8(policy.knownHostsFile);
    // libssh reads the file while it connects (to ask for a kind of key it knows) and when it checks the key:
    // a file with lines it cannot read is handed over as a copy of its readable lines, for as long as this
    // call runs. A file that cannot be read at all goes to libssh as it is, which says why.
    const QString server = port == 22 ? host : QStringLiteral("[%1]:%2").arg(host).arg(port);
    const KnownHostsLines known = readKnownHosts(policy.knownHostsFile, server);
    QTemporaryFile readableCopy(QDir::tempPath() + QStringLiteral("/brix_known_hosts.XXXXXX"));
    if (known.read && !known.clean()) {
        const QByteArray text = known.readableText();
        if (!readableCopy.open() || readableCopy.write(text) != text.size() || !readableCopy.flush()) {
            m_error = QStringLiteral("The known-hosts file %1 has lines that cannot be read, and the copy of its other "
                                     "lines could not be made: %2")
                          .arg(QDir::toNativeSeparators(policy.knownHostsFile), readableCopy.errorString());
            return false;
        }
        knownHosts = local8(readableCopy.fileName());
        const QString unreadable = unreadableLines(known);
        if (!unreadable.isEmpty())
            qCWarning(brix::log::platform, "known-hosts file %s: line(s) %s cannot be read and are left out; "
                      "they are set aside as comments when the next key is recorded",
                      qPrintable(policy.knownHostsFile), qPrintable(unreadable));
    }
    unsigned int portValue = static_cast<unsigned int>(port);
    bool processConfig = false;  // the user's ~/.ssh/config must not redirect the national server
    ssh_options_set(s, SSH_OPTIONS_PROCESS_CONFIG, &processConfig);
    ssh_options_set(s, SSH_OPTIONS_HOST, hostBytes.constData());
    ssh_options_set(s, SSH_OPTIONS_PORT, &portValue);
    ssh_options_set(s, SSH_OPTIONS_KNOWNHOSTS, knownHosts.constData());
    ssh_options_set(s, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    if (timeoutMs > 0) {
        long usec = timeoutUsec(timeoutMs);
        ssh_options_set(s, SSH_OPTIONS_TIMEOUT_USEC, &usec);
    }
    if (ssh_connect(s) != SSH_OK) {
        m_error = QStringLiteral("Failed to connect to %1 (port %2): %3")
                      .arg(host).arg(port).arg(QString::fromUtf8(ssh_get_error(s)));
        return false;
    }
    h->connected = true;

    KeyGuard key;
    if (ssh_get_server_publickey(s, &key.key) != SSH_OK) {
        m_error = QStringLiteral("The server %1 sent no usable host key: %2").arg(host, QString::fromUtf8(ssh_get_error(s)));
        return false;
    }
    unsigned char* hash = nullptr;
    size_t hashLen = 0;
    if (ssh_get_publickey_hash(key.key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLen) != 0) {
        m_error = QStringLiteral("The host key of %1 could not be read.").arg(host);
        return false;
    }
    SshString fp;
    fp.p = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLen);
    ssh_clean_pubkey_hash(&hash);
    m_fingerprint = fp.text();
    const QString keyType = QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key.key)));

    switch (ssh_session_is_known_server(s)) {
    case SSH_KNOWN_HOSTS_OK:
        break;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        m_error = QStringLiteral("The host key of %1 has changed (it is now %2 %3). The connection was refused and "
                                 "no password was sent: someone may be posing as the server. If the server's key "
                                 "was replaced on purpose, remove its line from %4 and connect again.")
                      .arg(server, keyType, m_fingerprint, QDir::toNativeSeparators(policy.knownHostsFile));
        return false;
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN: {
        if (!known.damagedForServer.isEmpty()) {
            const bool one = known.damagedForServer.size() == 1;
            m_error = QStringLiteral("The known-hosts file %1 has %2 for %3 that cannot be read (%4 %5), so the key the "
                                     "server shows (%6 %7) cannot be checked against the one recorded there. The "
                                     "connection was refused and no password was sent. Repair or remove %8 and "
                                     "connect again.")
                          .arg(QDir::toNativeSeparators(policy.knownHostsFile),
                               one ? QStringLiteral("a line") : QStringLiteral("lines"), server,
                               one ? QStringLiteral("line") : QStringLiteral("lines"),
                               known.damagedForServer.join(QStringLiteral(", ")), keyType, m_fingerprint,
                               one ? QStringLiteral("that line") : QStringLiteral("those lines"));
            return false;
        }
        const bool accepted = policy.askFirstContact && policy.askFirstContact(server, keyType, m_fingerprint);
        if (!accepted) {
            m_error = QStringLiteral("The host key of %1 (%2 %3) is not known and was not accepted; no password was sent.")
                          .arg(server, keyType, m_fingerprint);
            return false;
        }
        QString why;
        if (!recordKnownHost(s, key.key, server, policy.knownHostsFile, &why)) {
            m_error = QStringLiteral("The host key of %1 (%2 %3) was accepted but could not be recorded in %4: %5\n\n"
                                     "The connection was not used. Make room on that disk (or make the file writable) "
                                     "and connect again.")
                          .arg(server, keyType, m_fingerprint, QDir::toNativeSeparators(policy.knownHostsFile), why);
            return false;
        }
        break;
    }
    case SSH_KNOWN_HOSTS_ERROR:
    default:
        m_error = QStringLiteral("The known-hosts file %1 could not be read: %2")
                      .arg(policy.knownHostsFile, QString::fromUtf8(ssh_get_error(s)));
        return false;
    }
    m_handle = std::move(h);
    m_error.clear();
    return true;
}

bool SshConnection::authenticatePassword(const QString& user, const QString& password)
{
    if (!isConnected()) {
        m_error = QStringLiteral("Not connected.");
        return false;
    }
    ssh_session s = m_handle->session;
    const QByteArray u = local8(user);
    ssh_options_set(s, SSH_OPTIONS_USER, u.constData());
    const QByteArray p = local8(password);
    const int rc = ssh_userauth_password(s, nullptr, p.constData());
    if (rc == SSH_AUTH_SUCCESS) {
        m_error.clear();
        return true;
    }
    if (rc == SSH_AUTH_DENIED || rc == SSH_AUTH_PARTIAL)
        m_error = QStringLiteral("The server %1 refused the user id or the password of %2.").arg(m_host, user);
    else
        m_error = QStringLiteral("Password authentication with %1 failed: %2").arg(m_host, QString::fromUtf8(ssh_get_error(s)));
    return false;
}

void SshConnection::setIdleTimeout(int timeoutMs)
{
    if (!isConnected())
        return;
    long usec = timeoutMs > 0 ? timeoutUsec(timeoutMs) : 0;
    ssh_options_set(m_handle->session, SSH_OPTIONS_TIMEOUT_USEC, &usec);
}

// ---- shell --------------------------------------------------------------------------------------------------

struct SshShell::Channel {
    ssh_channel channel = nullptr;
    bool open = false;
    ~Channel()
    {
        if (channel) {
            if (open && ssh_channel_is_open(channel))
                ssh_channel_close(channel);
            ssh_channel_free(channel);
        }
    }
};

SshShell::SshShell(SshConnection& connection) : m_connection(connection) {}

SshShell::~SshShell()
{
    m_connection.detach(this);
}

static QString sessionError(SshConnection& c, const QString& what)
{
    const char* e = c.handle() ? ssh_get_error(c.handle()->session) : "";
    QString detail = QString::fromUtf8(e).trimmed();
    if (detail.isEmpty())
        detail = QStringLiteral("the connection to the server was lost");
    return QStringLiteral("%1: %2").arg(what, detail);
}

bool SshShell::open()
{
    if (!m_connection.isConnected()) {
        m_error = QStringLiteral("Not connected.");
        return false;
    }
    m_channel.reset();
    auto ch = std::make_unique<Channel>();
    ch->channel = ssh_channel_new(m_connection.handle()->session);
    if (!ch->channel || ssh_channel_open_session(ch->channel) != SSH_OK) {
        m_error = sessionError(m_connection, QStringLiteral("The server did not open a session channel"));
        return false;
    }
    ch->open = true;
    m_channel = std::move(ch);
    m_connection.attach(this, [this] { m_channel.reset(); });
    return true;
}

bool SshShell::requestPty(const QString& terminal, int columns, int rows)
{
    if (!m_channel) return false;
    const QByteArray t = terminal.toLatin1();
    if (ssh_channel_request_pty_size(m_channel->channel, t.constData(), columns, rows) != SSH_OK) {
        m_error = sessionError(m_connection, QStringLiteral("The server refused a terminal"));
        return false;
    }
    return true;
}

bool SshShell::requestShell()
{
    if (!m_channel) return false;
    if (ssh_channel_request_shell(m_channel->channel) != SSH_OK) {
        m_error = sessionError(m_connection, QStringLiteral("The server refused a shell"));
        return false;
    }
    return true;
}

bool SshShell::send(const QString& text)
{
    if (!m_channel) {
        m_error = QStringLiteral("No shell is open.");
        return false;
    }
    const QByteArray bytes = brix::text::toCp1252(text);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const int n = ssh_channel_write(m_channel->channel, bytes.constData() + done,
                                        static_cast<uint32_t>(bytes.size() - done));
        if (n == SSH_ERROR || n < 0) {
            m_error = sessionError(m_connection, QStringLiteral("A command could not be sent"));
            return false;
        }
        done += n;
    }
    return true;
}

// A marker counts where it ends a line: the output of "echo marker" may stand behind a prompt that the shell
// printed before it ("% __DPAD_") when the command's echo came first, and the echoed command line itself
// ends otherwise because the command spells the marker with an empty quote inside (see markerEcho).
static qsizetype findMarkerLine(const QByteArray& buf, qsizetype from, const QByteArray& marker)
{
    qsizetype lineStart = from;
    while (true) {
        const qsizetype nl = buf.indexOf('\n', lineStart);
        if (nl < 0)
            return -1;
        if (buf.mid(lineStart, nl - lineStart).trimmed().endsWith(marker))
            return nl + 1;
        lineStart = nl + 1;
    }
}

QString SshShell::markerEcho(const QString& marker)
{
    const qsizetype half = (marker.size() + 1) / 2;
    return QStringLiteral("echo ") + marker.left(half) + QStringLiteral("\"\"") + marker.mid(half);
}

bool SshShell::receiveUntil(const QString& marker, int idleTimeoutMs)
{
    if (!m_channel) {
        m_error = QStringLiteral("No shell is open.");
        return false;
    }
    const QByteArray m = brix::text::toCp1252(marker);
    // Only whole lines are judged, so the search resumes at the start of the last, unfinished line.
    qsizetype lineStart = m_searchFrom;
    char buf[4096];
    while (true) {
        const qsizetype end = findMarkerLine(m_received, lineStart, m);
        if (end >= 0) {
            m_searchFrom = end;
            return true;
        }
        const qsizetype lastNl = m_received.lastIndexOf('\n');
        if (lastNl + 1 > lineStart)
            lineStart = lastNl + 1;
        const int n = ssh_channel_read_timeout(m_channel->channel, buf, sizeof buf, 0,
                                               idleTimeoutMs > 0 ? idleTimeoutMs : -1);
        if (n == SSH_ERROR || n < 0) {
            m_error = sessionError(m_connection, QStringLiteral("The connection to the server ended before the command's "
                                                                "end mark %1 came back").arg(marker));
            return false;
        }
        if (n == 0) {
            if (ssh_channel_is_eof(m_channel->channel) || !ssh_channel_is_open(m_channel->channel)) {
                m_error = QStringLiteral("The server ended the session before the command's end mark %1 came back.").arg(marker);
                return false;
            }
            m_error = QStringLiteral("The server sent nothing for %1 seconds while the command's end mark %2 was awaited.")
                          .arg(idleTimeoutMs / 1000.0).arg(marker);
            return false;
        }
        m_received.append(buf, n);
    }
}

bool SshShell::sendClose()
{
    if (!m_channel) {
        m_error = QStringLiteral("No shell is open.");
        return false;
    }
    if (ssh_channel_close(m_channel->channel) != SSH_OK) {
        m_error = sessionError(m_connection, QStringLiteral("The shell could not be closed"));
        return false;
    }
    m_channel->open = false;
    return true;
}

QString SshShell::receivedText() const { return brix::text::fromCp1252(m_received); }

// ---- SFTP ---------------------------------------------------------------------------------------------------

struct SftpClient::Session {
    sftp_session sftp = nullptr;
    ~Session()
    {
        if (sftp)
            sftp_free(sftp);
    }
};

SftpClient::SftpClient(SshConnection& connection) : m_connection(connection) {}

SftpClient::~SftpClient()
{
    m_connection.detach(this);
}

QString SftpClient::sftpError(const QString& what, const QString& path) const
{
    QString reason;
    switch (m_session && m_session->sftp ? sftp_get_error(m_session->sftp) : SSH_FX_OK) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH: reason = QStringLiteral("no such file or folder"); break;
    case SSH_FX_PERMISSION_DENIED: reason = QStringLiteral("permission denied"); break;
    case SSH_FX_FILE_ALREADY_EXISTS: reason = QStringLiteral("it exists already"); break;
    case SSH_FX_WRITE_PROTECT: reason = QStringLiteral("the server's disk is write-protected"); break;
    case SSH_FX_NO_MEDIA: reason = QStringLiteral("no medium on the server"); break;
    case SSH_FX_FAILURE: reason = QStringLiteral("the server reported a failure"); break;
    default: {
        const char* e = m_connection.handle() ? ssh_get_error(m_connection.handle()->session) : "";
        reason = QString::fromUtf8(e).trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("the connection to the server was lost");
    }
    }
    return QStringLiteral("SFTP: %1 %2 failed: %3").arg(what, path, reason);
}

bool SftpClient::init()
{
    if (!m_connection.isConnected()) {
        m_error = QStringLiteral("Not connected.");
        return false;
    }
    m_session.reset();
    auto s = std::make_unique<Session>();
    s->sftp = sftp_new(m_connection.handle()->session);
    if (!s->sftp) {
        m_error = sessionError(m_connection, QStringLiteral("The server did not start SFTP"));
        return false;
    }
    m_session = std::move(s);
    m_connection.attach(this, [this] { m_session.reset(); });
    if (sftp_init(m_session->sftp) != SSH_OK) {
        m_error = sessionError(m_connection, QStringLiteral("The server did not start SFTP"));
        m_session.reset();
        return false;
    }
    return true;
}

bool SftpClient::realPath(const QString& path, QString& resolved)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    SshString r;
    r.p = sftp_canonicalize_path(m_session->sftp, local8(path).constData());
    if (!r.p) {
        m_error = sftpError(QStringLiteral("real path of"), path);
        return false;
    }
    resolved = r.text();
    return true;
}

bool SftpClient::makeDirectory(const QString& path)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    if (sftp_mkdir(m_session->sftp, local8(path).constData(), 0755) != 0) {
        m_error = sftpError(QStringLiteral("creating the folder"), path);
        return false;
    }
    return true;
}

bool SftpClient::list(const QString& path, QVector<SftpEntry>& entries)
{
    entries.clear();
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    DirGuard dir;
    dir.dir = sftp_opendir(m_session->sftp, local8(path).constData());
    if (!dir.dir) {
        m_error = sftpError(QStringLiteral("opening the folder"), path);
        return false;
    }
    while (true) {
        AttrGuard a;
        a.attr = sftp_readdir(m_session->sftp, dir.dir);
        if (!a.attr)
            break;
        const QString name = QString::fromUtf8(a.attr->name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        SftpEntry e = entryOf(a.attr);
        e.name = name;
        entries.push_back(e);
    }
    if (!sftp_dir_eof(dir.dir)) {
        m_error = sftpError(QStringLiteral("reading the folder"), path);
        entries.clear();
        return false;
    }
    const int rc = sftp_closedir(dir.dir);
    dir.dir = nullptr;
    if (rc != 0) {
        m_error = sftpError(QStringLiteral("closing the folder"), path);
        return false;
    }
    return true;
}

bool SftpClient::removeFile(const QString& path)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    if (sftp_unlink(m_session->sftp, local8(path).constData()) != 0) {
        m_error = sftpError(QStringLiteral("removing"), path);
        return false;
    }
    return true;
}

bool SftpClient::removeDirectory(const QString& path)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    if (sftp_rmdir(m_session->sftp, local8(path).constData()) != 0) {
        m_error = sftpError(QStringLiteral("removing the folder"), path);
        return false;
    }
    return true;
}

bool SftpClient::rename(const QString& from, const QString& to)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    if (sftp_rename(m_session->sftp, local8(from).constData(), local8(to).constData()) != 0) {
        m_error = sftpError(QStringLiteral("renaming"), QStringLiteral("%1 to %2").arg(from, to));
        return false;
    }
    return true;
}

bool SftpClient::stat(const QString& path, SftpEntry& entry)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    AttrGuard a;
    a.attr = sftp_lstat(m_session->sftp, local8(path).constData());
    m_notThere = false;
    if (!a.attr) {
        const int status = sftp_get_error(m_session->sftp);
        m_notThere = status == SSH_FX_NO_SUCH_FILE || status == SSH_FX_NO_SUCH_PATH;
        m_error = sftpError(QStringLiteral("reading the entry"), path);
        return false;
    }
    entry = entryOf(a.attr);
    return true;
}

bool SftpClient::fileSize(const QString& path, quint64& size)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    AttrGuard a;
    a.attr = sftp_stat(m_session->sftp, local8(path).constData());
    if (!a.attr) {
        m_error = sftpError(QStringLiteral("reading the size of"), path);
        return false;
    }
    size = a.attr->size;
    return true;
}

bool SftpClient::writeFile(const QString& remotePath, const QByteArray& bytes)
{
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    FileGuard f;
    f.file = sftp_open(m_session->sftp, local8(remotePath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!f.file) {
        m_error = sftpError(QStringLiteral("opening"), remotePath);
        return false;
    }
    if (!writeAllRemote(f.file, bytes.constData(), bytes.size())) {
        m_error = sftpError(QStringLiteral("writing"), remotePath);
        return false;
    }
    if (f.close() != 0) {
        m_error = sftpError(QStringLiteral("closing"), remotePath);
        return false;
    }
    return true;
}

bool SftpClient::readFile(const QString& remotePath, QByteArray& bytes, qint64 maxBytes)
{
    bool whole = false;
    if (!readHead(remotePath, bytes, maxBytes, whole))
        return false;
    if (!whole) {
        m_error = QStringLiteral("SFTP: %1 is larger than %2 bytes.").arg(remotePath).arg(maxBytes);
        bytes.clear();
        return false;
    }
    return true;
}

bool SftpClient::readHead(const QString& remotePath, QByteArray& bytes, qint64 maxBytes, bool& whole)
{
    bytes.clear();
    whole = false;
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    FileGuard f;
    f.file = sftp_open(m_session->sftp, local8(remotePath).constData(), O_RDONLY, 0);
    if (!f.file) {
        m_error = sftpError(QStringLiteral("opening"), remotePath);
        return false;
    }
    char buf[4096];
    while (bytes.size() <= maxBytes) {
        const ssize_t n = sftp_read(f.file, buf, sizeof buf);
        if (n == 0) {
            whole = true;
            return true;
        }
        if (n < 0) {
            m_error = sftpError(QStringLiteral("reading"), remotePath);
            bytes.clear();
            return false;
        }
        bytes.append(buf, n);
    }
    bytes.truncate(maxBytes);
    return true;
}

bool SftpClient::upload(const QString& localPath, const QString& remotePath)
{
    m_localFault = false;
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The file %1 could not be read: %2").arg(localPath, in.errorString());
        m_localFault = true;
        return false;
    }
    FileGuard f;
    f.file = sftp_open(m_session->sftp, local8(remotePath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!f.file) {
        m_error = sftpError(QStringLiteral("opening"), remotePath);
        return false;
    }
    QByteArray chunk;
    while (!(chunk = in.read(32768)).isEmpty()) {
        if (!writeAllRemote(f.file, chunk.constData(), chunk.size())) {
            m_error = sftpError(QStringLiteral("writing"), remotePath);
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("The file %1 could not be read: %2").arg(localPath, in.errorString());
        m_localFault = true;
        return false;
    }
    if (f.close() != 0) {
        m_error = sftpError(QStringLiteral("closing"), remotePath);
        return false;
    }
    return true;
}

bool SftpClient::download(const QString& remotePath, const QString& localPath)
{
    m_localFault = false;
    if (!m_session) { m_error = QStringLiteral("SFTP is not started."); return false; }
    FileGuard f;
    f.file = sftp_open(m_session->sftp, local8(remotePath).constData(), O_RDONLY, 0);
    if (!f.file) {
        m_error = sftpError(QStringLiteral("opening"), remotePath);
        return false;
    }
    brix::file::WholeFile out(localPath);
    QString why;
    if (!out.open(&why)) {
        m_error = QStringLiteral("The file %1 could not be written: %2").arg(localPath, why);
        m_localFault = true;
        return false;
    }
    char buf[32768];
    while (true) {
        const ssize_t n = sftp_read(f.file, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            m_error = sftpError(QStringLiteral("reading"), remotePath);
            return false;
        }
        if (!out.write(buf, n)) {
            m_error = QStringLiteral("The file %1 could not be written: %2").arg(localPath, out.refusal());
            m_localFault = true;
            return false;
        }
    }
    f.close();
    if (!out.commit(&why)) {
        m_error = QStringLiteral("The file %1 could not be written: %2").arg(localPath, why);
        m_localFault = true;
        return false;
    }
    return true;
}

// ---- one command ---------------------------------------------------------------------------------------------

bool runCommand(SshConnection& connection, const QString& command, QByteArray& output, int& exitStatus,
                int idleTimeoutMs, qsizetype maxBytes)
{
    output.clear();
    exitStatus = -1;
    if (!connection.isConnected())
        return false;
    ssh_channel channel = ssh_channel_new(connection.handle()->session);
    if (!channel)
        return false;
    // The channel goes before the connection whatever happens (libssh frees channels with the session).
    bool open = false;
    auto release = [&] {
        if (channel) {
            if (open && ssh_channel_is_open(channel))
                ssh_channel_close(channel);
            ssh_channel_free(channel);
            channel = nullptr;
        }
    };
    connection.attach(&channel, release);
    const auto done = qScopeGuard([&] {
        connection.detach(&channel);
        release();
    });
    if (ssh_channel_open_session(channel) != SSH_OK)
        return false;
    open = true;
    const QByteArray cmd = command.toUtf8();
    if (ssh_channel_request_exec(channel, cmd.constData()) != SSH_OK)
        return false;
    char buf[4096];
    while (true) {
        const int n = ssh_channel_read_timeout(channel, buf, sizeof buf, 0, idleTimeoutMs > 0 ? idleTimeoutMs : -1);
        if (n == SSH_ERROR || n < 0)
            return false;
        if (n == 0) {
            if (ssh_channel_is_eof(channel))
                break;
            return false;  // the idle time ran out
        }
        if (output.size() < maxBytes)
            output.append(buf, std::min<qsizetype>(n, maxBytes - output.size()));
    }
    // Whatever the command wrote to its error output is drained so that the exit status can come.
    while (ssh_channel_read_timeout(channel, buf, sizeof buf, 1, idleTimeoutMs > 0 ? idleTimeoutMs : -1) > 0) {
    }
    ssh_channel_send_eof(channel);
    exitStatus = ssh_channel_get_exit_status(channel);
    return true;
}

}  // namespace brix::net
