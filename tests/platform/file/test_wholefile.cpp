// Files replaced whole where their name is a symbolic link, and the permissions a replaced file keeps. (The
// same writers on a volume that fills up: tests/platform/fullvolume.)

#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/text/cp1252.h"
#include "support/brixtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

namespace {

// A writer replacing the file at `path`; true when it answered success.
using Writer = std::function<bool(const QString& path)>;

}  // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void linkAtTheName_data();
    void linkAtTheName();
    void permissions();
};

// A batch file, a report or any file of the system's own folders replaces a link of its name by a regular file
// and leaves what the link leads to alone, whether that exists or not. The settings file is the exception: an
// installation may keep it elsewhere and link it in, so it is written where the link leads and the link stays.
void TestWholeFile::linkAtTheName_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("throughLink");  // the link stays and its target gets the new text

    const Writer whole = [](const QString& path) { return brix::file::writeWholeFile(path, "[Batch]\r\nKey=new\r\n"); };
    const Writer cp1252 = [](const QString& path) {
        return brix::text::writeCp1252File(path, QStringLiteral("[Batch]\r\nKey=new\r\n"));
    };
    const Writer settings = [](const QString& path) {
        brix::IniFile(path).writeString(QStringLiteral("Batch"), QStringLiteral("Key"), QStringLiteral("new"));
        return true;
    };
    QTest::newRow("whole file, dangling link") << whole << false << false;
    QTest::newRow("whole file, link to a file") << whole << true << false;
    QTest::newRow("Windows-1252 text, dangling link") << cp1252 << false << false;
    QTest::newRow("Windows-1252 text, link to a file") << cp1252 << true << false;
    QTest::newRow("settings file, dangling link") << settings << false << true;
    QTest::newRow("settings file, link to a file") << settings << true << true;
}

void TestWholeFile::linkAtTheName()
{
    QFETCH(Writer, writer);
    QFETCH(bool, targetExists);
    QFETCH(bool, throughLink);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("shared.ini"));
    const QByteArray old = "[Batch]\r\nKey=old\r\n";
    if (targetExists)
        QVERIFY(brix::file::writeWholeFile(target, old));
    const QString entry = folder.filePath(QStringLiteral("qwsample"));
    QVERIFY(QFile::link(target, entry));

    QVERIFY(writer(entry));

    const QByteArray written = brixtest::fileBytes(entry);
    QVERIFY2(written.contains("Key=new"), written.constData());
    QCOMPARE(QFileInfo(entry).isSymLink(), throughLink);
    if (throughLink) {
        QCOMPARE(brixtest::fileBytes(target), written);
    } else if (targetExists) {
        QCOMPARE(brixtest::fileBytes(target), old);
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    // No temporary file left on either side.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"qwsample"});
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             targetExists || throughLink ? QStringList{"shared.ini"} : QStringList());
}

// A replaced file keeps the permissions it had (one kept from other users stays so); a new one gets the usual.
void TestWholeFile::permissions()
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept"));
    QVERIFY(brix::file::writeWholeFile(kept, "old"));
    QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    QVERIFY(brix::file::writeWholeFile(kept, "new"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(kept).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(brixtest::fileBytes(kept), QByteArray("new"));

    const mode_t mask = ::umask(022);
    const QString fresh = folder.filePath(QStringLiteral("fresh"));
    const bool written = brix::file::writeWholeFile(fresh, "new");
    ::umask(mask);
    QVERIFY(written);
    QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
}

QTEST_MAIN(TestWholeFile)
#include "test_wholefile.moc"
