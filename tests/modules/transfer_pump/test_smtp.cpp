// E-mail through a real SMTP server on 127.0.0.1 (the aiosmtpd sink the fixture starts): attachments
// arrive byte for byte, the headers say who and what, and every failure says why.

#include "platform/net/smtp.h"
#include "support/smtppeer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using brix::net::MailMessage;
using brix::net::SmtpRelay;

class TestSmtp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void recipients_data();
    void recipients();
    void sendsAttachments();
    void failures_data();
    void failures();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    brixtest::SmtpPeer m_peer;
    QTemporaryDir m_dir;
};

void TestSmtp::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
}

QString TestSmtp::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

void TestSmtp::recipients_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("two") << "a@x.example, b@y.example" << QStringList{"a@x.example", "b@y.example"};
    QTest::newRow("empty entries") << " , a@x.example,,  " << QStringList{"a@x.example"};
    QTest::newRow("nothing") << "   " << QStringList{};
}

void TestSmtp::recipients()
{
    QFETCH(QString, text);
    QFETCH(QStringList, list);
    QCOMPARE(brix::net::splitRecipients(text), list);
}

void TestSmtp::sendsAttachments()
{
    // CR LF, TABs, bytes above 127 and a long line: what a batch file holds, and what a mail path must not touch.
    QByteArray sample = "0\t\tZZZZ\t01234567\t201203051407\t\tWS\t\t\t\t9\tH\t\t\t\t\t\t\tGr\xfc\xdf" "e\t\t\tX\r\n";
    sample += QByteArray(3000, 'x') + "\r\n.\r\n..\r\nFrom the start\r\n";
    QByteArray result;
    for (int i = 0; i < 256; ++i)
        result += char(i);
    const QString a = writeFile(QStringLiteral("qwsample"), sample);
    const QString b = writeFile(QStringLiteral("qwresult"), result);

    MailMessage m;
    m.senderName = QStringLiteral("BRIX 7 (Do Not Respond)");
    m.senderAddress = QStringLiteral("noreply@brix.example");
    m.recipients = {QStringLiteral("batch@example.org"), QStringLiteral("copy@example.org")};
    m.subject = QStringLiteral("qwbatch/qwresult - Generated 03/05/2012 14:07");
    m.body = QStringLiteral("Two files.\nÜber alles.");
    m.attachments = {a, b};
    brix::net::sendMail(SmtpRelay{QStringLiteral("127.0.0.1"), m_peer.port(), 20}, m);

    const auto msgs = m_peer.messages();
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.at(0).recipients, m.recipients);
    QCOMPARE(brixtest::SmtpPeer::header(msgs.at(0).raw, "Subject"), m.subject);
    QCOMPARE(brixtest::SmtpPeer::header(msgs.at(0).raw, "From"), QStringLiteral("BRIX 7 (Do Not Respond) <noreply@brix.example>"));
    QCOMPARE(brixtest::SmtpPeer::header(msgs.at(0).raw, "To"), QStringLiteral("batch@example.org, copy@example.org"));
    const auto att = brixtest::SmtpPeer::attachments(msgs.at(0).raw);
    QCOMPARE(att.size(), 2);
    QCOMPARE(att.at(0).fileName, QStringLiteral("qwsample"));
    QCOMPARE(att.at(0).bytes, sample);
    QCOMPARE(att.at(1).fileName, QStringLiteral("qwresult"));
    QCOMPARE(att.at(1).bytes, result);
}

void TestSmtp::failures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("deadPort");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("why");
    const QStringList good{QStringLiteral("batch@example.org")};
    QTest::newRow("no server") << "127.0.0.1" << true << good << "" << "not sent through 127.0.0.1";
    QTest::newRow("refused recipient") << "127.0.0.1" << false
                                       << QStringList{"batch@example.org", "refuse-me@example.org"} << ""
                                       << "550";
    QTest::newRow("no recipient") << "127.0.0.1" << false << QStringList{} << "" << "No recipient";
    QTest::newRow("header in an address") << "127.0.0.1" << false << QStringList{"a@x.example\r\nBcc: b@y.example"} << ""
                                          << "is not an e-mail address";
    QTest::newRow("missing attachment") << "127.0.0.1" << false << good << "nothere" << "cannot be read";
    QTest::newRow("no relay") << "" << false << good << "" << "No mail relay";
}

void TestSmtp::failures()
{
    QFETCH(QString, host);
    QFETCH(bool, deadPort);
    QFETCH(QStringList, to);
    QFETCH(QString, attachment);
    QFETCH(QString, why);
    const int before = m_peer.messages().size();
    MailMessage m;
    m.senderAddress = QStringLiteral("noreply@brix.example");
    m.recipients = to;
    m.subject = QStringLiteral("x");
    if (!attachment.isEmpty())
        m.attachments = {m_dir.filePath(attachment)};
    const int port = deadPort ? brixtest::freeLocalPort() : m_peer.port();
    try {
        brix::net::sendMail(SmtpRelay{host, port, 8}, m);
        QFAIL("a failed send was taken as sent");
    } catch (const brix::net::SmtpError& e) {
        QVERIFY2(e.message().contains(why), qPrintable(e.message()));
    }
    QCOMPARE(m_peer.messages().size(), before);
}

QTEST_MAIN(TestSmtp)
#include "test_smtp.moc"
