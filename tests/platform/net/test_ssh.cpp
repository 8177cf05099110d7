// The SSH and SFTP layer against a real OpenSSH server on 127.0.0.1: where a download lands when its local name
// is a symbolic link.

#include "platform/net/ssh.h"
#include "support/brixtest.h"
#include "support/sshpeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestSsh : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadReplacesALink_data();
    void downloadReplacesALink();

private:
    brixtest::SshPeer m_peer;
};

void TestSsh::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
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
