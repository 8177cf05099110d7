// The SSH and SFTP layer against a real OpenSSH server on 127.0.0.1: how the server's key is checked against
// a known-hosts file that an earlier release or a disk left in a poor state, and where a download lands when
// its local name is a symbolic link.

#include "platform/net/ssh.h"
#include "support/brixtest.h"
#include "support/sshpeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The server's key as a known-hosts line carries it ("ssh-ed25519 AAAA...").
QByteArray keyOf(const QString& knownHostsLine)
{
    return knownHostsLine.section(QLatin1Char(' '), 1, 2).toUtf8();
}

// The lines of a known-hosts file that name a key, without their ends: comments and blank lines left out.
QList<QByteArray> keyLines(const QByteArray& file)
{
    QList<QByteArray> out;
    for (QByteArray line : file.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith('#'))
            out << line;
    }
    return out;
}

}  // namespace

class TestSsh : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedKnownHosts_data();
    void damagedKnownHosts();
    void downloadReplacesALink_data();
    void downloadReplacesALink();

private:
    brixtest::SshPeer m_peer;
};

void TestSsh::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
}

// A known-hosts file with lines libssh cannot read: the server's own line ended by CR LF, a line holding a NUL
// byte, a line of this server cut short on a full disk. Lines after a damaged one still count, so a key that is
// there is recognised (no question, the file stays as it is) and a changed key is still refused unasked; a key
// that is not there is asked for once and recorded once, with every readable line kept. A damaged line that
// names this server holds a key that cannot be compared, so the server is refused unasked. A file kept
// elsewhere and linked in is read and written where the link leads, also when nothing is there yet. Each file
// is used for two connections in a row, as a transfer makes them.
void TestSsh::damagedKnownHosts_data()
{
    // {server} stands for this server's line, {other} for another key of it, {...-cut} for such a line cut short,
    // {other-nul} for that other line with a NUL byte half-way
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("questions");  // asked over both connections
    // Both connections refused, with a message holding this text ({file}: the known-hosts file, {peer}: the
    // server as the file names it); empty: both accepted.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("unreadable");  // the lines the log names as left out
    // Where the known-hosts name is a symbolic link into another folder: "to a file" (which holds `file`) or
    // "dangling" (the file it names is not there yet); empty: no link.
    QTest::addColumn<QString>("link");

    const QByteArray elsewhere = "[192.0.2.14]:2222 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHh5ejEyMzQ1Njc4OWFiY2RlZmdoaWprbG1ub3Bx";
    const QByteArray nul = QByteArray("[192.0.2.15]:2222 ssh-ed25519 AAAAC3Nza") + '\0' + QByteArray("\0\0\0 left by a crash", 20);
    const QString changed = QStringLiteral("has changed");
    const QString damaged = QStringLiteral("The known-hosts file {file} has a line for {peer} that cannot be read (line %1)");
    QTest::newRow("server line ends CR LF") << QByteArray(elsewhere + "\r\n{server}\r\n") << 0 << QString() << QString()
                                            << QString();
    QTest::newRow("NUL in an earlier line") << QByteArray(elsewhere + "\n" + nul + "\n{server}\n") << 0 << QString()
                                            << QStringLiteral("2") << QString();
    QTest::newRow("cut line of this server, then its line") << QByteArray("{server-cut}\n{server}\n") << 0 << QString()
                                                            << QStringLiteral("1") << QString();
    QTest::newRow("garbage line, then the server line") << QByteArray("\x01\x02\xff garbage\n{server}\n") << 0
                                                        << QString() << QString() << QString();
    QTest::newRow("overlong line, then the server line") << QByteArray(QByteArray(10000, 'x') + "\n{server}\n") << 0
                                                         << QString() << QStringLiteral("1") << QString();
    QTest::newRow("only a damaged line") << QByteArray(elsewhere + "\n" + nul + "\n") << 1 << QString()
                                         << QStringLiteral("2") << QString();
    QTest::newRow("CR LF lines of other servers only") << QByteArray("# kept\r\n" + elsewhere + "\r\n") << 1 << QString()
                                                       << QString() << QString();
    QTest::newRow("changed key behind a NUL line") << QByteArray(nul + "\n{other}\n") << 0 << changed
                                                   << QStringLiteral("1") << QString();
    QTest::newRow("changed key ending CR LF") << QByteArray("{other}\r\n") << 0 << changed << QString() << QString();
    QTest::newRow("only line of this server cut, another key") << QByteArray(elsewhere + "\n{other-cut}\n") << 0
                                                               << damaged.arg(2) << QStringLiteral("2") << QString();
    QTest::newRow("only line of this server holds a NUL, another key") << QByteArray("{other-nul}\n" + nul + "\n") << 0
                                                                       << damaged.arg(1) << QStringLiteral("1, 2")
                                                                       << QString();
    QTest::newRow("dangling link") << QByteArray() << 1 << QString() << QString() << QStringLiteral("dangling");
    QTest::newRow("link to a file with a damaged line") << QByteArray(elsewhere + "\n" + nul + "\n") << 1 << QString()
                                                        << QStringLiteral("2") << QStringLiteral("to a file");
}

void TestSsh::damagedKnownHosts()
{
    QFETCH(QByteArray, file);
    QFETCH(int, questions);
    QFETCH(QString, refusal);
    QFETCH(QString, unreadable);
    QFETCH(QString, link);
    const QByteArray server = m_peer.knownHostsLine().toUtf8();
    const QByteArray other = m_peer.otherKnownHostsLine().toUtf8();
    file.replace("{server-cut}", server.left(server.size() - 20))
        .replace("{server}", server)
        .replace("{other-cut}", other.left(other.size() - 20))
        .replace("{other-nul}", other.left(other.size() / 2) + '\0' + other.mid(other.size() / 2))
        .replace("{other}", other);
    QTemporaryDir dir;
    QTemporaryDir shared;
    const QString known = dir.filePath(QStringLiteral("yarb_known_hosts"));
    const QString target = link.isEmpty() ? known : shared.filePath(QStringLiteral("shared_known_hosts"));
    if (!link.isEmpty())
        QVERIFY(QFile::link(target, known));
    if (link != QLatin1String("dangling")) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    }
    refusal.replace(QStringLiteral("{file}"), QDir::toNativeSeparators(known))
        .replace(QStringLiteral("{peer}"), m_peer.knownHostsLine().section(QLatin1Char(' '), 0, 0));

    int asked = 0;
    brix::net::HostKeyPolicy policy;
    policy.knownHostsFile = known;
    policy.askFirstContact = [&asked](const QString&, const QString&, const QString&) {
        ++asked;
        return true;
    };
    for (int round = 1; round <= 2; ++round) {
        // Said in the log at each connection, until a recorded key sets the damaged lines aside.
        if (!unreadable.isEmpty() && (round == 1 || questions == 0))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("line\\(s\\) %1 cannot be read").arg(unreadable)));
        brix::net::SshConnection c;
        const bool ok = c.connect(m_peer.host(), m_peer.port(), 10000, policy);
        if (!refusal.isEmpty()) {
            QVERIFY2(!ok, qPrintable(QStringLiteral("connection %1 was accepted").arg(round)));
            QVERIFY2(c.lastError().contains(refusal), qPrintable(c.lastError()));
        } else {
            QVERIFY2(ok, qPrintable(QStringLiteral("connection %1: %2").arg(round).arg(c.lastError())));
            QVERIFY2(c.authenticatePassword(m_peer.user(), m_peer.password()), qPrintable(c.lastError()));
        }
    }
    QCOMPARE(asked, questions);

    // A link stays a link, and what was written went where it leads.
    if (!link.isEmpty()) {
        QCOMPARE(QFileInfo(known).symLinkTarget(), target);
        QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(target).fileName()});
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("yarb_known_hosts")});
    const QByteArray now = brixtest::fileBytes(target);
    if (questions == 0) {
        QCOMPARE(now, file);  // nothing to record: the file is not touched
        return;
    }
    // The new key once, on a line of its own; every line that could be read before is still there (line ends
    // made LF), and nothing of the damaged line is lost.
    const QList<QByteArray> lines = keyLines(now);
    QCOMPARE(lines.count(server), 1);
    QCOMPARE(now.count(keyOf(m_peer.knownHostsLine())), 1);
    QVERIFY2(!now.contains('\r') && !now.contains('\0'), now.toPercentEncoding(" []:@#\n").constData());
    for (const QByteArray& before : keyLines(file)) {
        if (!before.contains('\0'))
            QVERIFY2(lines.contains(before), before.constData());
    }
    if (file.contains('\0'))
        QVERIFY2(now.contains("left by a crash"), now.constData());
}

// The report, the earlier report and the earlier batch files are fetched under fixed names into the batch
// folder. An entry of that name that is a symbolic link is replaced by the downloaded file itself, and nothing
// outside the folder is made or changed, whether the link led to a file or nowhere.
void TestSsh::downloadReplacesALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("dangling link as pomvist.txt") << QStringLiteral("pomvist.txt") << false;
    QTest::newRow("dangling link as pomvist.earlier.txt") << QStringLiteral("pomvist.earlier.txt") << false;
    QTest::newRow("link to a file outside as qwsample.earlier") << QStringLiteral("qwsample.earlier") << true;
}

void TestSsh::downloadReplacesALink()
{
    QFETCH(QString, name);
    QFETCH(bool, targetExists);
    const QByteArray report = "Record 1 loaded into YARBDB\r\n";
    QVERIFY(m_peer.putFile(QStringLiteral("dl/") + name, report));

    QTemporaryDir batch;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray kept = "a file of another folder\n";
    if (targetExists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
    }
    const QString local = batch.filePath(name);
    QVERIFY(QFile::link(target, local));

    QTemporaryDir program;
    brix::net::HostKeyPolicy policy;
    policy.knownHostsFile = program.filePath(QStringLiteral("yarb_known_hosts"));
    policy.askFirstContact = [](const QString&, const QString&, const QString&) { return true; };
    brix::net::SshConnection c;
    QVERIFY2(c.connect(m_peer.host(), m_peer.port(), 10000, policy), qPrintable(c.lastError()));
    QVERIFY2(c.authenticatePassword(m_peer.user(), m_peer.password()), qPrintable(c.lastError()));
    brix::net::SftpClient sftp(c);
    QVERIFY2(sftp.init(), qPrintable(sftp.lastError()));
    QVERIFY2(sftp.download(QStringLiteral("dl/") + name, local), qPrintable(sftp.lastError()));

    const QFileInfo entry(local);
    QVERIFY2(!entry.isSymLink() && entry.isFile(), qPrintable(entry.symLinkTarget()));
    QCOMPARE(brixtest::fileBytes(local), report);
    if (targetExists)
        QCOMPARE(brixtest::fileBytes(target), kept);
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             targetExists ? QStringList{QStringLiteral("elsewhere.txt")} : QStringList());
    QCOMPARE(QDir(batch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

QTEST_MAIN(TestSsh)
#include "test_ssh.moc"
