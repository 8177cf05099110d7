#include "platform/net/smtp.h"

#include "platform/ini/inifile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace brix::net {

SmtpError::SmtpError(const QString& message, Cause cause)
    : std::runtime_error(message.toStdString()), m_message(message), m_cause(cause)
{
}

QStringList splitRecipients(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(u',')) {
        const QString t = part.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

namespace {

// An address goes into the envelope and the headers as it stands: anything that could end a line or
// start another header is refused.
bool plainAddress(const QString& a)
{
    if (a.isEmpty() || !a.contains(u'@'))
        return false;
    for (QChar c : a)
        if (c.unicode() <= 0x20 || c == u'<' || c == u'>' || c == u',' || c == u'"' || c.unicode() == 0x7f)
            return false;
    return true;
}

bool printableAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray encodedWord(const QString& text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// A header text outside plain ASCII is sent as an encoded word.
QByteArray headerText(const QString& text)
{
    return printableAscii(text) ? text.toLatin1() : encodedWord(text);
}

// The name beside the sender address. Unquoted, a reader takes "(Do Not Respond)" for a comment and
// drops it, and a quote or "<" in the name would break the address apart: plain ASCII goes in quotes
// (a backslash before each quote and backslash), anything else as an encoded word, which holds any
// character and is never read as a comment.
QByteArray displayName(const QString& name)
{
    if (!printableAscii(name))
        return encodedWord(name);
    QByteArray quoted = "\"";
    for (char c : name.toLatin1()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using List = std::unique_ptr<curl_slist, ListDeleter>;

// The last command the relay was given and the lines of its answer. libcurl's own error says only that a
// command failed, as a send error, the same code it gives for a connection that broke: which address
// was refused, and in what words, is only in the conversation.
struct Conversation {
    QByteArray command;      // "MAIL FROM:<...>", "RCPT TO:<...>", "DATA"; kMessage once the message went out
    QList<QByteArray> reply; // the answer to it, line by line; empty while none came
    bool leaving = false;    // QUIT sent: what follows is the leave-taking, which must not hide a refusal

    static constexpr const char* kMessage = "(message)";

    // The answer's code, 0 while there is none.
    int code() const
    {
        if (reply.isEmpty())
            return 0;
        bool ok = false;
        const int c = reply.last().left(3).toInt(&ok);
        return ok ? c : 0;
    }
    // The answer as one line: the relay's own words.
    QString words() const
    {
        QStringList lines;
        for (const QByteArray& l : reply)
            lines << QString::fromUtf8(l).trimmed();
        return lines.join(u' ');
    }
    // The address in angle brackets of the command.
    QString address() const
    {
        const qsizetype open = command.indexOf('<');
        const qsizetype close = command.indexOf('>', open + 1);
        return open < 0 || close < 0 ? QString() : QString::fromUtf8(command.mid(open + 1, close - open - 1));
    }
    bool commandIs(const char* verb) const { return command.startsWith(verb); }
};

bool lastLineOfReply(const QByteArray& line)
{
    return line.size() <= 3 || line.at(3) != '-';
}

// libcurl tells each command and each line of the relay's answers here (with CURLOPT_VERBOSE on).
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* talk = static_cast<Conversation*>(user);
    try {
        switch (type) {
        case CURLINFO_HEADER_OUT: {
            const QByteArray command = QByteArray(data, qsizetype(size)).trimmed();
            talk->leaving = command.compare("QUIT", Qt::CaseInsensitive) == 0;
            if (talk->leaving)
                break;
            talk->command = command;
            talk->reply.clear();
            break;
        }
        case CURLINFO_DATA_OUT:
            if (talk->command != Conversation::kMessage) {
                talk->command = Conversation::kMessage;
                talk->reply.clear();
            }
            break;
        case CURLINFO_HEADER_IN:
            if (talk->leaving)
                break;
            if (!talk->reply.isEmpty() && lastLineOfReply(talk->reply.last()))
                talk->reply.clear();
            talk->reply << QByteArray(data, qsizetype(size)).trimmed();
            break;
        default:
            break;
        }
    } catch (...) {
        // Out of memory while keeping the conversation: the failure is then told without the relay's words.
    }
    return 0;
}

void append(List& list, const QByteArray& line)
{
    curl_slist* next = curl_slist_append(list.get(), line.constData());
    if (!next)
        throw SmtpError(QStringLiteral("Out of memory while building the e-mail."));
    list.release();
    list.reset(next);
}

}  // namespace

void sendMail(const SmtpRelay& relay, const MailMessage& message)
{
    if (relay.host.trimmed().isEmpty())
        throw SmtpError(QStringLiteral("No mail relay is set."));
    if (!plainAddress(message.senderAddress))
        throw SmtpError(QStringLiteral("The sender address \"%1\" is not an e-mail address.").arg(message.senderAddress));
    if (message.recipients.isEmpty())
        throw SmtpError(QStringLiteral("No recipient is given."));
    for (const QString& r : message.recipients)
        if (!plainAddress(r))
            throw SmtpError(QStringLiteral("The recipient \"%1\" is not an e-mail address.").arg(r));
    for (const QString& f : message.attachments) {
        const QFileInfo info(f);
        if (!info.isFile() || !info.isReadable())
            throw SmtpError(QStringLiteral("The file %1 cannot be read, so it cannot be attached.").arg(f));
    }

    globalInit();
    // Before the handle: libcurl may still write to them while it closes the connection.
    char errorText[CURL_ERROR_SIZE] = {};
    Conversation talk;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw SmtpError(QStringLiteral("The e-mail could not be prepared."));
    CURL* c = curl.get();

    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(relay.host.trimmed()).arg(relay.port).toUtf8();
    const QByteArray from = '<' + message.senderAddress.toUtf8() + '>';
    List rcpt;
    for (const QString& r : message.recipients)
        append(rcpt, '<' + r.toUtf8() + '>');

    List headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + (message.senderName.isEmpty() ? QByteArray() : displayName(message.senderName) + ' ')
                        + from);
    append(headers, "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8());
    append(headers, "Subject: " + headerText(message.subject));
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                        + message.senderAddress.section(u'@', 1).toUtf8() + '>');

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& f : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // libcurl names the part after the file and writes its Content-Disposition itself.
        if (curl_mime_filedata(part, QFile::encodeName(f).constData()) != CURLE_OK)
            throw SmtpError(QStringLiteral("The file %1 cannot be attached.").arg(f));
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &talk);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, relay.timeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, relay.timeoutSeconds / 4)));

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return;
    const QString where = QStringLiteral("%1:%2").arg(relay.host.trimmed()).arg(relay.port);
    // The relay's answer comes first: libcurl gives a refused command the send error of a broken
    // connection, so its code alone would send the user to the network for a mistyped address.
    const int code = talk.code();
    if (code >= 400) {
        const QString answered = QStringLiteral(" It answered: \"%1\"").arg(talk.words());
        // Refused at the greeting, or 421, which closes the connection whatever it answers.
        if (code == 421 || talk.command.isEmpty() || talk.commandIs("EHLO") || talk.commandIs("HELO"))
            throw SmtpError(QStringLiteral("The mail relay %1 did not take mail from this computer, so the e-mail was not sent.")
                                    .arg(where)
                                + answered,
                            SmtpError::Cause::Refused);
        if (talk.commandIs("MAIL FROM:"))
            throw SmtpError(QStringLiteral("The mail relay %1 refused the sender address %2, so the e-mail was not sent.")
                                    .arg(where, talk.address())
                                + answered,
                            SmtpError::Cause::RefusedSender);
        if (talk.commandIs("RCPT TO:"))
            throw SmtpError(QStringLiteral("The mail relay %1 refused the recipient %2, so the e-mail was sent to no one.")
                                    .arg(where, talk.address())
                                + answered,
                            SmtpError::Cause::RefusedRecipient);
        throw SmtpError(QStringLiteral("The mail relay %1 refused the message, so the e-mail was not sent.").arg(where)
                            + answered,
                        SmtpError::Cause::RefusedMessage);
    }
    const bool unreachable = rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_CONNECT
                             || rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR
                             || rc == CURLE_GOT_NOTHING;
    throw SmtpError(QStringLiteral("The e-mail was not sent through %1: %2")
                        .arg(where, QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc))),
                    unreachable ? SmtpError::Cause::Unreachable : SmtpError::Cause::Message);
}

SmtpRelay relayFromSettings(const IniFile& ini, const QString& section)
{
    SmtpRelay relay;
    relay.host = ini.readString(section, QStringLiteral("SMTPHost"), QStringLiteral("localhost")).trimmed();
    bool portOk = false;
    relay.port = ini.readString(section, QStringLiteral("SMTPPort"), QStringLiteral("25")).trimmed().toInt(&portOk);
    if (!portOk || relay.port <= 0 || relay.port > 65535)
        relay.port = 25;
    return relay;
}

QString senderFromSettings(const IniFile& ini, const QString& section)
{
    return ini.readString(section, QStringLiteral("SMTPSender"), QStringLiteral("brix7-noreply@localhost")).trimmed();
}

}  // namespace brix::net
