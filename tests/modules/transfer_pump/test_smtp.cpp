// E-mail through a real SMTP server on 127.0.0.1 (the aiosmtpd sink the fixture starts): attachments
// arrive byte for byte, the headers say who and what, and every failure says why.

#include "platform/net/smtp.h"
#include "support/smtppeer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using brix::net::MailMessage;
using brix::net::SmtpError;
using brix::net::SmtpRelay;

// Registers the enum with Qt's meta-type system, so that QTest::addColumn<SmtpError::Cause> and
// QFETCH can carry it as a data column in failures_data.
Q_DECLARE_METATYPE(SmtpError::Cause)

class TestSmtp : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other test; if the sink cannot start, each later send would fail
    // against nothing, so it stops here with the peer's own error text.
    void initTestCase();
    void recipients_data();
    void recipients();
    void sendsAttachments();
    void senderName_data();
    void senderName();
    void failures_data();
    void failures();

private:
    // Writes bytes into the temporary folder and returns the full path, or an empty string when
    // opening fails or the write comes up short.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Shared by every test in the run; its message list only grows, so tests that send count the
    // messages before they send.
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
    // A line holding only "." would end the SMTP DATA section unless it is dot-stuffed, ".."
    // checks that stuffing is undone again, and the 3000 x's exceed SMTP's 998-character line
    // limit, so the attachment must be encoded rather than sent as raw lines.
    sample += QByteArray(3000, 'x') + "\r\n.\r\n..\r\nFrom the start\r\n";
    QByteArray result;
    // Every byte value from 0 to 255 once, so any encoding that drops or changes a single byte
    // shows up in the comparison.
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
    // The checks below read the sink right after this call, so they rely on sendMail returning
    // only once the sink has accepted the message.
    brix::net::sendMail(SmtpRelay{QStringLiteral("127.0.0.1"), m_peer.port()}, m);

    const auto msgs = m_peer.messages();
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.at(0).recipients, m.recipients);
    QCOMPARE(brixtest::SmtpPeer::header(msgs.at(0).raw, "Subject"), m.subject);
    // The peer splits the From header into name and address, so this checks that the display name
    // survived quoting and encoding intact.
    QCOMPARE(msgs.at(0).fromName, m.senderName);
    QCOMPARE(msgs.at(0).fromAddress, m.senderAddress);
    QCOMPARE(brixtest::SmtpPeer::header(msgs.at(0).raw, "To"), QStringLiteral("batch@example.org, copy@example.org"));
    const auto att = brixtest::SmtpPeer::attachments(msgs.at(0).raw);
    QCOMPARE(att.size(), 2);
    QCOMPARE(att.at(0).fileName, QStringLiteral("qwsample"));
    QCOMPARE(att.at(0).bytes, sample);
    QCOMPARE(att.at(1).fileName, QStringLiteral("qwresult"));
    QCOMPARE(att.at(1).bytes, result);
}

// The display name as a mail reader shows it: a parenthesis in it is not a comment to drop, a quote or a
// backslash does not end or escape anything, and letters outside ASCII arrive as they were.
void TestSmtp::senderName_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parenthesis") << "BRIX 7 (Do Not Respond)";
    QTest::newRow("water levels") << "BRIX (Do Not Respond)";
    QTest::newRow("quote and backslash") << "Lab \"North\" \\ batch (x)";
    QTest::newRow("outside ASCII") << "Grundwasser Süd (Do Not Respond)";
}

void TestSmtp::senderName()
{
    QFETCH(QString, name);
    MailMessage m;
    m.senderName = name;
    m.senderAddress = QStringLiteral("noreply@brix.example");
    m.recipients = {QStringLiteral("batch@example.org")};
    m.subject = QStringLiteral("x");
    // The sink keeps messages from earlier rows, so success means exactly one more message, and
    // last() is this row's message.
    const int before = m_peer.messages().size();
    brix::net::sendMail(SmtpRelay{QStringLiteral("127.0.0.1"), m_peer.port()}, m);
    const auto msgs = m_peer.messages();
    QCOMPARE(msgs.size(), before + 1);
    QCOMPARE(msgs.last().fromName, name);
    QCOMPARE(msgs.last().fromAddress, m.senderAddress);
}

// Each failure says what failed; what the relay refused is told as such, with the address it refused and
// its own words, and never as a relay that could not be reached.
void TestSmtp::failures_data()
{
    QTest::addColumn<QString>("host");
    // When true, the send goes to freeLocalPort(), where nothing listens, so the expected cause is
    // Unreachable and not a refusal.
    QTest::addColumn<bool>("deadPort");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<SmtpError::Cause>("cause");
    QTest::addColumn<QStringList>("why");
    const QString ip = QStringLiteral("127.0.0.1");
    const QString from = QStringLiteral("noreply@brix.example");
    const QStringList good{QStringLiteral("batch@example.org")};
    QTest::newRow("no server") << ip << true << from << good << "x" << "" << SmtpError::Cause::Unreachable
                               << QStringList{"not sent through 127.0.0.1"};
    QTest::newRow("refused sender") << ip << false << "refuse-sender@brix.example" << good << "x" << ""
                                    << SmtpError::Cause::RefusedSender
                                    << QStringList{"refused the sender address refuse-sender@brix.example",
                                                   "553 5.7.1", "Sender address rejected"};
    QTest::newRow("refused recipient") << ip << false << from
                                       << QStringList{"batch@example.org", "refuse-me@example.org", "copy@example.org"}
                                       << "x" << "" << SmtpError::Cause::RefusedRecipient
                                       << QStringList{"refused the recipient refuse-me@example.org", "550 5.1.1",
                                                      "No such user here"};
    // 421 ends the whole session, whichever command it answers: not the recipient's fault.
    QTest::newRow("relay busy") << ip << false << from << QStringList{"batch@example.org", "busy@example.org"} << "x"
                                << "" << SmtpError::Cause::Refused
                                << QStringList{"did not take mail from this computer", "421 4.3.2"};
    // Only the subject differs from a good send here, so the refusal this row expects is of the
    // message itself, not of an address.
    QTest::newRow("refused message") << ip << false << from << good << "refuse this" << ""
                                     << SmtpError::Cause::RefusedMessage
                                     << QStringList{"refused the message", "554 5.7.1 Message refused by content policy"};
    // The remaining rows carry bad input rather than relay replies: no recipient, a CR LF header
    // smuggled into an address, an unreadable file, or an empty host, all with cause Message.
    QTest::newRow("no recipient") << ip << false << from << QStringList{} << "x" << "" << SmtpError::Cause::Message
                                  << QStringList{"No recipient"};
    QTest::newRow("header in an address") << ip << false << from << QStringList{"a@x.example\r\nBcc: b@y.example"}
                                          << "x" << "" << SmtpError::Cause::Message
                                          << QStringList{"is not an e-mail address"};
    // "nothere" is never written into the temporary folder, so the attachment path points at a
    // file that does not exist.
    QTest::newRow("missing attachment") << ip << false << from << good << "x" << "nothere" << SmtpError::Cause::Message
                                        << QStringList{"cannot be read"};
    QTest::newRow("no relay") << "" << false << from << good << "x" << "" << SmtpError::Cause::Message
                              << QStringList{"No mail relay"};
}

void TestSmtp::failures()
{
    QFETCH(QString, host);
    QFETCH(bool, deadPort);
    QFETCH(QString, sender);
    QFETCH(QStringList, to);
    QFETCH(QString, subject);
    QFETCH(QString, attachment);
    QFETCH(SmtpError::Cause, cause);
    QFETCH(QStringList, why);
    const int before = m_peer.messages().size();
    MailMessage m;
    m.senderAddress = sender;
    m.recipients = to;
    m.subject = subject;
    // An empty attachment column means the message has no attachment at all.
    if (!attachment.isEmpty())
        m.attachments = {m_dir.filePath(attachment)};
    const int port = deadPort ? brixtest::freeLocalPort() : m_peer.port();
    try {
        // The relay's own time limit: an answer of the sink that a busy machine delays is no failure of the send.
        brix::net::sendMail(SmtpRelay{host, port}, m);
        // Reached only if sendMail returned normally, which counts as failure for every row.
        QFAIL("a failed send was taken as sent");
    } catch (const SmtpError& e) {
        // Every fragment must appear in the error text; on a miss, the whole message is printed so
        // that the actual wording can be seen.
        for (const QString& w : why)
            QVERIFY2(e.message().contains(w), qPrintable(e.message()));
        QCOMPARE(e.cause(), cause);
    }
    // A failed send must deliver nothing, not even to the valid recipients of the
    // refused-recipient row.
    QCOMPARE(m_peer.messages().size(), before);
}

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSmtp)
#include "test_smtp.moc"
