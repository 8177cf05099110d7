#pragma once
// A real SMTP server on 127.0.0.1 for the e-mail tests: python3-aiosmtpd with the handler in
// peers/smtpsink.py, on a free port, keeping each message it accepts in a folder of its own. Nothing is
// skipped: when python3 or aiosmtpd is missing, start() fails and error() says what to install.
// It refuses, as a relay does, a sender or recipient whose local part begins with "refuse" (553 to MAIL
// FROM, 550 to RCPT TO), a message whose Subject begins with "refuse" (554 after its data), and answers a
// recipient whose local part begins with "busy" with 421, as a relay that stops taking mail.

#include "support/localport.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brixtest {

class SmtpPeer {
public:
    SmtpPeer();
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    // Starts the server and waits until it accepts connections; false with error() set otherwise.
    bool start();
    void stop();
    bool running() const;
    const QString& error() const { return m_error; }
    int port() const { return m_port; }

    struct Message {
        QByteArray raw;         // as the client sent it
        QStringList recipients; // envelope recipients
        QString fromName;       // the From header as a mail reader reads it (Python's e-mail parser)
        QString fromAddress;
    };
    // The messages accepted so far, in the order they arrived.
    QList<Message> messages() const;

    // The parts of a MIME message: each attachment's file name and decoded bytes (base64 parts only).
    struct Attachment {
        QString fileName;
        QByteArray bytes;
    };
    static QList<Attachment> attachments(const QByteArray& raw);
    // A header's value (the first one of that name, unfolded).
    static QString header(const QByteArray& raw, const QByteArray& name);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};

}  // namespace brixtest
