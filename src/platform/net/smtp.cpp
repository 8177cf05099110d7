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

// A header text outside plain ASCII is sent as an encoded word.
QByteArray headerText(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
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
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw SmtpError(QStringLiteral("The e-mail could not be prepared."));
    CURL* c = curl.get();
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(relay.host.trimmed()).arg(relay.port).toUtf8();
    const QByteArray from = '<' + message.senderAddress.toUtf8() + '>';
    List rcpt;
    for (const QString& r : message.recipients)
        append(rcpt, '<' + r.toUtf8() + '>');

    List headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + (message.senderName.isEmpty() ? QByteArray() : headerText(message.senderName) + ' ')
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
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, relay.timeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, relay.timeoutSeconds / 4)));

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
        QString why = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
        if (code >= 400)
            why += QStringLiteral(" (the relay answered %1)").arg(code);
        const bool unreachable = rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_CONNECT
                                 || rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR
                                 || rc == CURLE_GOT_NOTHING;
        throw SmtpError(QStringLiteral("The e-mail was not sent through %1:%2: %3")
                            .arg(relay.host.trimmed())
                            .arg(relay.port)
                            .arg(why),
                        unreachable ? SmtpError::Cause::Unreachable
                        : code >= 400 ? SmtpError::Cause::Refused
                                      : SmtpError::Cause::Message);
    }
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
