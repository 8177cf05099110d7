// Files replaced whole where their name is a symbolic link, and the permissions a replaced file keeps. (The
// same writers on a volume that fills up: tests/platform/fullvolume.)

#include "common/filefunctionsssrc.h"
#include "platform/file/filelock.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/report/report.h"
#include "platform/text/cp1252.h"
#include "support/brixtest.h"
#include "support/smallvolume.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer replacing the file at `path`; true when it answered success.
using Writer = std::function<bool(const QString& path)>;

// What became of the process writing a file when the clean-up runs.
enum class WriterState {
    None,    // no writer: only the files the row makes by hand are there
    Live,    // a real write in another process, between its first bytes and its commit
    Killed,  // the same, killed with SIGKILL part-way
    // The same two where the writer's locks are refused (a share whose lock service fails that client) and
    // this process's locks work: a second copy of the program on the share.
    LiveUnlocked,
    KilledUnlocked,
};

bool isLive(int state) { return state == int(WriterState::Live) || state == int(WriterState::LiveUnlocked); }
bool isKilled(int state) { return state == int(WriterState::Killed) || state == int(WriterState::KilledUnlocked); }
bool locks(int state) { return state != int(WriterState::LiveUnlocked) && state != int(WriterState::KilledUnlocked); }

const QByteArray kFirstHalf = "the first half of the new file\n";
const QByteArray kSecondHalf = "and the second\n";

// Another process writing `path` through WholeFile: it writes half, says "ready" and waits for "commit" on its
// input, and then ends the file whole.
void startWriter(QProcess& child, const QString& path, bool throughLink, bool withLocks)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--writer-child"), path, throughLink ? QStringLiteral("link") : QStringLiteral("replace"),
                 withLocks ? QStringLiteral("locks") : QStringLiteral("no-locks")});
}

int writerChild(const QStringList& args)
{
    brix::file::refuseLocksForTesting(args.at(4) == QLatin1String("no-locks"));
    brix::file::WholeFile file(args.at(2), args.at(3) == QLatin1String("link") ? brix::file::AtLink::WriteTarget
                                                                                 : brix::file::AtLink::Replace);
    QString why;
    if (!file.open(&why)) {
        std::fprintf(stderr, "the writer cannot begin: %s\n", qPrintable(why));
        return 2;
    }
    if (!file.write(kFirstHalf.constData(), kFirstHalf.size()))
        return 3;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin) || QByteArray(line) != "commit\n")
        return 1;
    if (!file.write(kSecondHalf.constData(), kSecondHalf.size()) || !file.commit(&why)) {
        std::fprintf(stderr, "the writer cannot end: %s\n", qPrintable(why));
        return 4;
    }
    return 0;
}

// The files in `folder` but the one written there.
QStringList filesBeside(const QString& written)
{
    QStringList files = QDir(QFileInfo(written).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    files.removeAll(QFileInfo(written).fileName());
    return files;
}

}  // namespace

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void linkAtTheName_data();
    void linkAtTheName();
    void permissions();
    void leftovers_data();
    void leftovers();
    void longNames_data();
    void longNames();
    void sweepBeforeWrite_data();
    void sweepBeforeWrite();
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

// A write killed part-way leaves its temporary file, as large as it had got; the clean-up takes that away once its
// writer is gone, and nothing else: not the file of a writer still at work (another program folder, a second copy
// of the program), not a file of any other name. `cleaned` names the files whose leftovers are cleaned up in the
// folder; empty, the written file itself is, as the settings file is at start (through its link).
void TestWholeFile::leftovers_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QString>("target");       // the name the writer writes, in the folder
    QTest::addColumn<bool>("throughLink");     // that name is a link to a file elsewhere, written where it leads
    QTest::addColumn<QStringList>("cleaned");
    QTest::addColumn<bool>("writersStays");    // the writer's temporary file is there after the clean-up
    QTest::addColumn<QStringList>("made");     // files made by hand, held by no one
    QTest::addColumn<QStringList>("madeStay");  // those of them there after the clean-up

    const QStringList batch{QStringLiteral("qwsample"), QStringLiteral("pomvist.txt")};
    const QString longName = QString(251, QLatin1Char('r')) + QStringLiteral(".txt");
    QTest::newRow("writer killed") << int(WriterState::Killed) << QStringLiteral("pomvist.txt") << false << batch << false
                                   << QStringList() << QStringList();
    QTest::newRow("writer at work") << int(WriterState::Live) << QStringLiteral("pomvist.txt") << false << batch << true
                                    << QStringList() << QStringList();
    // Its lock refused, the writer's file is of no name a clean-up takes, whoever runs it: killed, it stays.
    QTest::newRow("writer at work whose locks are refused")
        << int(WriterState::LiveUnlocked) << QStringLiteral("pomvist.txt") << false << batch << true << QStringList()
        << QStringList();
    QTest::newRow("writer killed whose locks were refused")
        << int(WriterState::KilledUnlocked) << QStringLiteral("pomvist.txt") << false << batch << true << QStringList()
        << QStringList();
    QTest::newRow("writer of a 255-character name killed")
        << int(WriterState::Killed) << longName << false << QStringList{longName} << false << QStringList() << QStringList();
    QTest::newRow("writer of a 255-character name at work")
        << int(WriterState::Live) << longName << false << QStringList{longName} << true << QStringList() << QStringList();
    QTest::newRow("writer of another file killed") << int(WriterState::Killed) << QStringLiteral("notes.txt") << false
                                                   << batch << true << QStringList() << QStringList();
    QTest::newRow("settings writer killed, through a link")
        << int(WriterState::Killed) << QStringLiteral("brix7.ini") << true << QStringList() << false << QStringList()
        << QStringList();
    QTest::newRow("settings writer at work, through a link")
        << int(WriterState::Live) << QStringLiteral("brix7.ini") << true << QStringList() << true << QStringList()
        << QStringList();
    // Left by a writer that is gone (an earlier build's, which held no lock); names that only look alike stay.
    const QStringList lookAlike{QStringLiteral("qwsample.0123abcd.tmp"),     QStringLiteral(".qwsample.0123abc.tmp"),
                                QStringLiteral(".qwsample.0123ABCD.tmp"),    QStringLiteral(".qwsample.0123abcd.tmp~"),
                                QStringLiteral(".qwsample.x.0123abcd.tmp"), QStringLiteral(".qwsample.0123abcd.tmp.keep"),
                                QStringLiteral(".qwsample2.0123abcd.tmp"),  QStringLiteral(".pomvist.0123abcd.tmp")};
    QTest::newRow("unheld files of the pattern, and names alike")
        << int(WriterState::None) << QStringLiteral("qwsample") << false << batch << false
        << (QStringList{QStringLiteral(".qwsample.0123abcd.tmp"), QStringLiteral(".pomvist.txt.89abcdef.tmp")} + lookAlike)
        << lookAlike;
}

void TestWholeFile::leftovers()
{
    QFETCH(int, writer);
    QFETCH(QString, target);
    QFETCH(bool, throughLink);
    QFETCH(QStringList, cleaned);
    QFETCH(bool, writersStays);
    QFETCH(QStringList, made);
    QFETCH(QStringList, madeStay);

    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString path = folder.filePath(target);
    // Where the writer's files land: beside the file a link leads to.
    const QString written = throughLink ? elsewhere.filePath(QStringLiteral("shared.ini")) : path;
    const QString tempFolder = QFileInfo(written).absolutePath();
    const QByteArray old = "the old file\n";
    if (writer != int(WriterState::None)) {
        QVERIFY(brix::file::writeWholeFile(written, old));
        if (throughLink)
            QVERIFY(QFile::link(written, path));
    }
    for (const QString& name : made) {
        QFile f(QDir(tempFolder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("a part"), qint64(6));
    }

    QProcess child;
    if (writer != int(WriterState::None)) {
        startWriter(child, path, throughLink, locks(writer));
        while (!child.canReadLine() && child.waitForReadyRead(60000)) {
        }
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        if (isKilled(writer)) {
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(60000));
        }
    }
    const QStringList before = filesBeside(written);
    QStringList writers = before;
    for (const QString& name : made)
        writers.removeAll(name);
    QCOMPARE(writers.size(), writer == int(WriterState::None) ? 0 : 1);

    const QStringList removed = cleaned.isEmpty() ? brix::file::removeLeftovers(path, brix::file::AtLink::WriteTarget)
                                                  : brix::file::removeLeftovers(tempFolder, cleaned);

    QStringList expected = madeStay;
    if (writersStays)
        expected += writers;
    expected.sort();
    QCOMPARE(filesBeside(written), expected);
    QCOMPARE(removed.size(), before.size() - expected.size());
    for (const QString& name : madeStay)
        QCOMPARE(brixtest::fileBytes(QDir(tempFolder).filePath(name)), QByteArray("a part"));
    if (isKilled(writer))
        QCOMPARE(brixtest::fileBytes(path), old);

    if (isLive(writer)) {
        // The writer that was left alone goes on and puts its file in place whole.
        child.write("commit\n");
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(brixtest::fileBytes(path), kFirstHalf + kSecondHalf);
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
        QCOMPARE(filesBeside(written), QStringList());
    }
}

// Any name the file system takes can be written, however little room it leaves for the temporary name; two long
// names alike but for their ends stay two files.
void TestWholeFile::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("alike");  // a name of the same start, written beside it

    const QString a242(242, QLatin1Char('a'));
    const QString a251(251, QLatin1Char('a'));
    QTest::newRow("242 characters") << a242 << QString();
    QTest::newRow("255 characters") << a251 + QStringLiteral(".txt") << a251 + QStringLiteral(".csv");
    // 255 bytes on the disk: the cut must not split a character.
    const QString twoByte = QString(127, QChar(0x00e9)) + QLatin1Char('x');
    QTest::newRow("255 bytes of two-byte characters") << twoByte << QString(127, QChar(0x00e9)) + QLatin1Char('y');
    QString fourByte = QString(3, QLatin1Char('b'));
    for (int i = 0; i < 63; ++i)
        fourByte += QString::fromUtf8("\xF0\x9F\x92\xA7");  // a character outside the basic plane
    QTest::newRow("255 bytes of four-byte characters") << fourByte << QString();
}

void TestWholeFile::longNames()
{
    QFETCH(QString, name);
    QFETCH(QString, alike);
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QString why;
    QVERIFY2(brix::file::writeWholeFile(path, "first", &why), qPrintable(why));
    QVERIFY2(brix::file::writeWholeFile(path, "second", &why), qPrintable(why));
    QStringList expected{name};
    if (!alike.isEmpty()) {
        QVERIFY2(brix::file::writeWholeFile(folder.filePath(alike), "alike", &why), qPrintable(why));
        expected << alike;
    }
    expected.sort();
    QCOMPARE(brixtest::fileBytes(path), QByteArray("second"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
}

// Every writer takes away what a killed write of its own file left in that folder before it writes (a killed
// print-all's PDF would otherwise stay for good), and nothing else: not a live writer's file of that name, not
// another file's leftover.
void TestWholeFile::sweepBeforeWrite_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throughLink");  // the name is a link to a file elsewhere, written where it leads

    QTest::newRow("whole file (water-level batch cards, the upload's files, downloads)")
        << Writer([](const QString& path) { return brix::file::writeWholeFile(path, "new\n"); }) << QStringLiteral("qwsample")
        << false;
    QTest::newRow("Windows-1252 text")
        << Writer([](const QString& path) { return brix::text::writeCp1252File(path, QStringLiteral("new\r\n")); })
        << QStringLiteral("HARVBATCH.txt") << false;
    QTest::newRow("settings file, through a link") << Writer([](const QString& path) {
        brix::IniFile(path).writeString(QStringLiteral("Batch"), QStringLiteral("Key"), QStringLiteral("new"));
        return true;
    }) << QStringLiteral("brix7.ini") << true;
    QTest::newRow("PDF (print-all)") << Writer([](const QString& path) {
        brix::report::Document doc;
        doc.text(QRectF(10, 10, 80, 10), QStringLiteral("Sample 1"));
        return brix::report::writePdf(doc, path);
    }) << QStringLiteral("samples.pdf") << false;
    QTest::newRow("file moved from another volume") << Writer([](const QString& path) {
        brixtest::SmallVolume volume(1 << 20);
        if (!volume.isMounted())
            qWarning("%s", qPrintable(volume.error()));
        const QString from = volume.filePath(QStringLiteral("moved"));
        return volume.isMounted() && brix::file::writeWholeFile(from, "moved\n") && file_move(from, path);
    }) << QStringLiteral("card.txt") << false;
    QTest::newRow("temporary file put in place (upload batch)") << Writer([](const QString& path) {
        brix::file::TemporaryFile temp;
        const int fd = temp.create(path);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, "new\n", 4) == 4;
        ::close(fd);
        return written && temp.putInPlace() == 0;
    }) << QStringLiteral("pomvist.txt") << false;
}

void TestWholeFile::sweepBeforeWrite()
{
    QFETCH(Writer, writer);
    QFETCH(QString, name);
    QFETCH(bool, throughLink);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString path = folder.filePath(name);
    const QString written = throughLink ? elsewhere.filePath(QStringLiteral("shared.ini")) : path;
    if (throughLink) {
        QVERIFY(brix::file::writeWholeFile(written, "[Batch]\r\nKey=old\r\n"));
        QVERIFY(QFile::link(written, path));
    }
    const QDir tempFolder(QFileInfo(written).absolutePath());
    const QString killed = QLatin1Char('.') + QFileInfo(written).fileName() + QStringLiteral(".0123abcd.tmp");
    const QString otherFiles = QStringLiteral(".other.txt.89abcdef.tmp");
    for (const QString& made : {killed, otherFiles}) {
        QFile f(tempFolder.filePath(made));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("a part"), qint64(6));
    }
    // A writer of the same file at work in this process; its lock keeps its file as any other process's would.
    const QStringList before = filesBeside(written);
    brix::file::TemporaryFile live;
    const int fd = live.create(written);
    QVERIFY(fd >= 0);
    ::close(fd);
    QStringList liveFile = filesBeside(written);
    for (const QString& f : before)
        liveFile.removeAll(f);
    QCOMPARE(liveFile.size(), 1);

    QVERIFY(writer(path));

    QVERIFY(QFileInfo(written).isFile());
    QStringList expected{otherFiles, liveFile.first()};
    expected.sort();
    QCOMPARE(filesBeside(written), expected);
    QCOMPARE(brixtest::fileBytes(tempFolder.filePath(otherFiles)), QByteArray("a part"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--writer-child") && app.arguments().size() == 5)
        return writerChild(app.arguments());
    TestWholeFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_wholefile.moc"
