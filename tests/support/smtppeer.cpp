/*
 * Runs a Python SMTP sink as a child process on a free loopback port and reads back the files it
 * keeps for each accepted message. start checks the interpreter, the script, the folder and the
 * port, launches the sink, waits for "ready" on its stdout and then confirms with a TCP connect.
 * stop closes the sink's stdin and kills it only if it lingers. messages turns the numbered .eml,
 * .rcpt and .from files into Message values. The static header and attachments parse raw bytes
 * without needing the server.
 */
#include "support/smtppeer.h"

#include "support/localport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brixtest {

namespace {

// Debian's interpreter: a python3 found first on PATH may lack the distribution's aiosmtpd.
const char* const kPython = "/usr/bin/python3";

bool canConnect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Beside this file in the source tree, found as the other peers' files are (BRIX_SOURCE_DIR, set by CTest):
// a compiler cache that shortens the paths it compiles with leaves __FILE__ relative to the build folder,
// which is not the folder a test runs in.
QString sinkScript()
{
    const QString source = qEnvironmentVariable("BRIX_SOURCE_DIR");
    if (!source.isEmpty())
        return source + QStringLiteral("/tests/support/peers/smtpsink.py");
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("peers/smtpsink.py"));
}

}  // namespace


SmtpPeer::SmtpPeer() = default;

SmtpPeer::~SmtpPeer()
{
    stop();
}

bool SmtpPeer::start()
{
    // Clearing first keeps a retry from reporting the previous attempt's failure.
    m_error.clear();
    if (!QFileInfo(QString::fromLatin1(kPython)).isExecutable()) {
        m_error = QStringLiteral("%1 is missing: install python3 and python3-aiosmtpd (scripts/setup)").arg(kPython);
        return false;
    }
    const QString script = sinkScript();
    if (!QFileInfo::exists(script)) {
        m_error = QStringLiteral("the SMTP sink script %1 is missing").arg(script);
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the SMTP sink");
        return false;
    }
    // A result of 0 is treated as no port found.
    m_port = freeLocalPort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // Separate channels keep the ready line apart from stderr, which is quoted when the sink dies.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QString::fromLatin1(kPython), {script, QString::number(m_port), m_dir.path()});
    if (!m_process.waitForStarted(-1)) {
        m_error = QStringLiteral("the SMTP sink did not start: %1").arg(m_process.errorString());
        return false;
    }
    // The sink says "ready" once it listens; it may take long on a busy machine, and a sink that fails ends.
    QByteArray said;
    // Output is gathered across reads because "ready\n" may arrive split over several chunks. The
    // wait has no timeout while the sink keeps running.
    while (!said.contains("ready\n")) {
        // The loop gives up only when no data came and the process is no longer running.
        if (!m_process.waitForReadyRead(-1) && m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("the SMTP sink stopped at once (is python3-aiosmtpd installed? scripts/setup): %1")
                          .arg(QString::fromLocal8Bit(m_process.readAllStandardError()));
            return false;
        }
        said += m_process.readAllStandardOutput();
    }
    if (!canConnect(m_port)) {
        m_error = QStringLiteral("the SMTP sink said it was ready but does not accept connections on port %1").arg(m_port);
        // The sink may still be running here, so it is stopped before reporting failure.
        stop();
        return false;
    }
    return true;
}

void SmtpPeer::stop()
{
    // Does nothing when the sink is not running, so the destructor after a failed start or an
    // earlier stop returns at once.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();  // the sink ends when its input ends
    // Allows up to 3 s for a clean end, then kills and waits up to 3 s more.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SmtpPeer::running() const
{
    return m_process.state() == QProcess::Running;
}

QList<SmtpPeer::Message> SmtpPeer::messages() const
{
    QDir d(m_dir.path());
    QStringList names = d.entryList({QStringLiteral("*.eml")}, QDir::Files);
    // Sorts by the number before the first dot, so "10.eml" follows "9.eml", which a plain string
    // sort would reverse.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt(); });
    QList<Message> out;
    for (const QString& n : names) {
        Message m;
        QFile f(d.filePath(n));
        // An unreadable .eml still yields a Message, with empty raw bytes.
        if (f.open(QIODevice::ReadOnly))
            m.raw = f.readAll();
        QFile r(d.filePath(n.section(u'.', 0, 0) + QStringLiteral(".rcpt")));
        if (r.open(QIODevice::ReadOnly))
            m.recipients = QString::fromUtf8(r.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QFile from(d.filePath(n.section(u'.', 0, 0) + QStringLiteral(".from")));
        if (from.open(QIODevice::ReadOnly)) {
            // The first line is the display name and the second the address; value() yields empty
            // strings for missing lines.
            const QStringList lines = QString::fromUtf8(from.readAll()).split(u'\n');
            m.fromName = lines.value(0);
            m.fromAddress = lines.value(1);
        }
        out << m;
    }
    return out;
}

QString SmtpPeer::header(const QByteArray& raw, const QByteArray& name)
{
    // The header block ends at the first blank line. Without one, the whole message counts as
    // headers.
    const qsizetype end = raw.indexOf("\r\n\r\n");
    const QByteArray head = raw.left(end < 0 ? raw.size() : end);
    QString unfolded = QString::fromUtf8(head);
    // Unfolds continuation lines: "Subject: a\r\n b" becomes "Subject: a b".
    unfolded.replace(QRegularExpression(QStringLiteral("\r\n[ \t]+")), QStringLiteral(" "));
    // The name match is case-insensitive, and the first matching line wins.
    for (const QString& line : unfolded.split(QStringLiteral("\r\n")))
        if (line.startsWith(QString::fromLatin1(name) + u':', Qt::CaseInsensitive))
            return line.mid(name.size() + 1).trimmed();
    return QString();
}

QList<SmtpPeer::Attachment> SmtpPeer::attachments(const QByteArray& raw)
{
    QList<Attachment> out;
    // Takes the first boundary parameter anywhere in the message, quoted or not.
    const QRegularExpression boundaryRe(QStringLiteral("boundary=\"?([^\";\r\n]+)\"?"));
    const auto m = boundaryRe.match(QString::fromLatin1(raw));
    if (!m.hasMatch())
        return out;
    // Each delimiter line is "--" plus the boundary. The closing "--boundary--" starts the same
    // way, so it ends the last part.
    const QByteArray boundary = "--" + m.captured(1).toLatin1();
    qsizetype at = raw.indexOf(boundary);
    while (at >= 0) {
        // Text before the first delimiter and after the last one never forms a part.
        const qsizetype next = raw.indexOf(boundary, at + boundary.size());
        if (next < 0)
            break;
        const QByteArray part = raw.mid(at + boundary.size(), next - at - boundary.size());
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QByteArray head = part.left(split);
            const QRegularExpression fileRe(QStringLiteral("filename=\"([^\"]+)\""));
            const auto fm = fileRe.match(QString::fromLatin1(head));
            // Only parts with filename="..." and the exact lowercase text
            // "content-transfer-encoding: base64" are kept.
            if (fm.hasMatch() && head.toLower().contains("content-transfer-encoding: base64")) {
                // The +4 skips the blank line, and removing CRLFs joins the base64 lines before
                // decoding.
                QByteArray body = part.mid(split + 4);
                body.replace("\r\n", "");
                out << Attachment{fm.captured(1), QByteArray::fromBase64(body)};
            }
        }
        at = next;
    }
    return out;
}

}  // namespace brixtest
