#pragma once
// E-mail through an SMTP relay (libcurl), with files attached: the batch files go out this way. No
// authentication and no password: the agency's relay accepts mail from inside its network.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace brix {
class IniFile;
}

namespace brix::net {

struct SmtpRelay {
    QString host;
    int port = 25;
    int timeoutSeconds = 60;  // for the whole send; connecting gives up after a quarter of it
};

// The relay and sender address a section of the settings file names (SMTPHost, SMTPPort, SMTPSender),
// with localhost:25 and a no-reply address of this machine where they are missing or not usable.
SmtpRelay relayFromSettings(const IniFile& ini, const QString& section);
QString senderFromSettings(const IniFile& ini, const QString& section);

struct MailMessage {
    QString senderName;     // shown beside the address ("BRIX 7 (Do Not Respond)")
    QString senderAddress;
    QStringList recipients; // full addresses
    QString subject;
    QString body;           // plain text
    QStringList attachments; // files, sent under their own names, byte for byte
};

// A send that failed; message() says why in words for the user (the relay that could not be reached, the
// recipient it refused, the file that could not be read).
class SmtpError : public std::runtime_error {
public:
    // What the user can look at: the relay that was not reached, or what the relay answered but refused:
    // this computer altogether (its greeting, or a 421 that closes the connection), the sender address, one
    // recipient (message() names it), or the message itself.
    enum class Cause { Message, Unreachable, Refused, RefusedSender, RefusedRecipient, RefusedMessage };
    explicit SmtpError(const QString& message, Cause cause = Cause::Message);
    const QString& message() const { return m_message; }
    Cause cause() const { return m_cause; }

private:
    QString m_message;
    Cause m_cause;
};

// Recipients from one comma-separated text (blanks around each ignored, empty entries dropped).
QStringList splitRecipients(const QString& text);

// Sends the message; returns only when the relay accepted it for every recipient, else throws SmtpError.
// Safe to call from a worker thread.
void sendMail(const SmtpRelay& relay, const MailMessage& message);

}  // namespace brix::net
