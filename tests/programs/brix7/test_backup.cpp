// The launcher's database backup and about box.

#include "aboutformsrc.h"
#include "backupformsrc.h"
#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"
#include "support/brixtest.h"
#include "support/failvfs.h"
#include "support/smallvolume.h"
#include "support/tabwalk.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QSysInfo>
#include <QtTest>

#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::ui::MsgKind;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QDateTime kJuly4 = QDateTime(QDate(2024, 7, 4), QTime(14, 30, 5));

QString password()
{
    QString pw;
    access_db_password(pw);
    return pw;
}

// Rows the backup must carry over, committed just before it runs.
void writeRows(const Connection& db, const QList<double>& values)
{
    brix::db::Transaction t(db);
    for (double v : values)
        db.exec(QStringLiteral("INSERT INTO scratch (va) VALUES (:va)"), Params{{QStringLiteral("va"), v}});
    t.commit();
}

QList<double> rowsOf(const Connection& db)
{
    QList<double> out;
    const auto rs = db.select(QStringLiteral("SELECT va FROM scratch ORDER BY scratch_id"));
    for (int r = 0; r < rs.count(); ++r)
        out << rs.value(r, 0).toDouble();
    return out;
}

QString backupFile(const QString& target, const QString& stamp)
{
    return target + QStringLiteral("/BRIX_BACKUPS/") + stamp + QStringLiteral("/brix7_db.accdb");
}

// Every entry below `root` but the folder `leaveOut` and what it holds: relative path, size and bytes
// (sizes alone for big files), in order.
QStringList treeOf(const QString& root, const QString& leaveOut = QString())
{
    QStringList out;
    const QDir dir(root);
    for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo fi(it.next());
        const QString relative = dir.relativeFilePath(fi.filePath());
        if (!leaveOut.isEmpty() && (relative == leaveOut || relative.startsWith(leaveOut + QLatin1Char('/'))))
            continue;
        out << relative + QLatin1Char(' ') + (fi.isDir() ? QStringLiteral("folder") : QString::number(fi.size())) + QLatin1Char(' ')
                   + (fi.isFile() && fi.size() < 4096 ? QString::fromLatin1(brixtest::fileBytes(fi.filePath()).toHex()) : QString());
    }
    out.sort();
    return out;
}

// Sets the time `path` was last changed `seconds` back.
bool changedAgo(const QString& path, qint64 seconds)
{
    struct timespec when[2] {};
    when[0].tv_sec = when[1].tv_sec = ::time(nullptr) - seconds;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), when, AT_SYMLINK_NOFOLLOW) == 0;
}

// A process that makes one backup through the launcher's form ("--backup-child"), from `programFolder`.
void startBackupChild(QProcess& child, const QString& programFolder, const QString& target)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--backup-child"), programFolder, target});
}

// Waits until a file below `folder` has grown past 1 MB (the copy is well under way); that file, or empty
// when the child ended first. The child's own end bounds the wait, however slowly a busy machine copies
// (its end is seen by waitForFinished(), which no event loop runs here).
QString growingFile(QProcess& child, const QString& folder)
{
    while (child.state() == QProcess::Running) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileInfo().size() > 1024 * 1024)
                return it.filePath();
        }
        child.waitForFinished(1);
    }
    return QString();
}

// Stops `child` and waits until it has stopped: a write it was making when told has ended.
bool stop(const QProcess& child)
{
    const pid_t pid = pid_t(child.processId());
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    for (int i = 0; i < 10000; ++i) {
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        stat.close();
        // "pid (name) state ...": the name may hold blanks and brackets, the state follows the last ")".
        const qsizetype close = line.lastIndexOf(')');
        if (close > 0 && line.mid(close + 2, 1) == "T")
            return true;
        QThread::usleep(1000);
    }
    return false;
}

// A database of about 40 MB in `program`: a copy that takes a while.
void makeBulk(const brixtest::TempProgram& program)
{
    program.db().execScript(QStringLiteral(
        "CREATE TABLE bulk (b BLOB);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
        "INSERT INTO bulk SELECT randomblob(10000) FROM n;"));
    brix::db::closeAllConnections();
}

// How a state of docs/BACKUP.md's table is brought about for nextBackupAfter.
enum class Writer {
    None,         // the files are put there as the state leaves them
    Live,         // a real backup in another process, stopped mid-copy while the next backup runs
    Killed,       // a real backup in another process, killed mid-copy
};

}  // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    void timeStamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("afternoon") << kJuly4 << QStringLiteral("07042024143005");
        QTest::newRow("padded, morning") << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)) << QStringLiteral("01022024030405");
        QTest::newRow("last second of a year") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))
                                               << QStringLiteral("12312023235959");
    }
    void timeStamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, stamp);
        QCOMPARE(TBackupForm::timeStamp(when), stamp);
    }

    void backupHoldsRowsWrittenJustBefore()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        writeRows(db, {1.5, 2.25, 7});
        QTemporaryDir target;

        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.setTarget(target.path());
        form.show();
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bb_all")), Qt::LeftButton);

        const QString copy = backupFile(target.path(), QStringLiteral("07042024143005"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Backup sucessfully created at : ") + kCrLf + copy});
        QCOMPARE(messages.messages.first().kind, MsgKind::Information);
        QCOMPARE(form.BACKUPDIR(), QStringLiteral("/BRIX_BACKUPS/07042024143005"));
        QVERIFY(!form.isVisible());

        // The copy is a keyed database of its own: it opens with the password only, and holds the rows.
        brix::db::closeAllConnections();
        QCOMPARE(rowsOf(Connection::openFile(copy, password())), (QList<double>{1.5, 2.25, 7}));
        QVERIFY_THROWS_EXCEPTION(DbError, Connection::openFile(copy, QStringLiteral("not the password")));
    }

    // The window can be left without a backup, by its Close button or by Escape.
    void leavingMakesNoBackup_data()
    {
        QTest::addColumn<int>("how");  // 0 the Close button, 1 Escape, 2 Alt+C
        QTest::newRow("Close") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("Alt+C") << 2;
    }
    void leavingMakesNoBackup()
    {
        QFETCH(int, how);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QTemporaryDir target;
        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.setTarget(target.path());
        form.show();
        QApplication::setActiveWindow(&form);
        if (how == 1) {
            QTest::keyClick(&form, Qt::Key_Escape);
        } else if (how == 2) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_C, Qt::AltModifier);
        } else {
            auto* close = form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
            QVERIFY(close);
            QTest::mouseClick(close, Qt::LeftButton);
        }
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(target.filePath(QStringLiteral("BRIX_BACKUPS"))));
    }

    void secondBackupInTheSameSecondFails()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        writeRows(program.db(), {1});
        QTemporaryDir target;
        const QString copy = backupFile(target.path(), QStringLiteral("07042024143005"));

        brixtest::MessageRecorder messages;
        {
            TBackupForm first;
            first.now = [] { return kJuly4; };
            first.setTarget(target.path());
            first.bb_allClick();
        }
        const QByteArray made = brixtest::fileBytes(copy);
        QVERIFY(!made.isEmpty());

        writeRows(program.db(), {2});
        TBackupForm second;
        second.now = [] { return kJuly4; };
        second.setTarget(target.path());
        second.bb_allClick();

        QCOMPARE(messages.messages.size(), 2);
        const QString text = messages.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("Backup failed - database not backed up ") + kCrLf + copy), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("already exists")), qPrintable(text));
        QVERIFY(second.lastBackupFile().isEmpty());
        QCOMPARE(brixtest::fileBytes(copy), made);  // the first backup is left as it was
    }

    void notEnoughSpace()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QTemporaryDir target;
        const qint64 size = QFileInfo(program.dbPath()).size();

        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.freeBytes = [size](const QString&) { return size - 1; };
        form.setTarget(target.path());
        form.bb_allClick();

        const QString folder = target.path() + QStringLiteral("/BRIX_BACKUPS/07042024143005");
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Not enough space on  the Drive!") + kCrLf + folder + kCrLf
                             + QStringLiteral("  size of data = %1 bytes").arg(size) + kCrLf
                             + QStringLiteral("/BRIX_BACKUPS/07042024143005 free space  = %1 bytes").arg(size - 1)
                             + kCrLf + kCrLf + QStringLiteral("BACKUP NOT MADE!")});
        QCOMPARE(messages.messages.first().kind, MsgKind::Error);
        // Looked at once the folder was made: it stays, empty.
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(form.BACKUPDIR(), QStringLiteral("/BRIX_BACKUPS/07042024143005"));
        QVERIFY(form.lastBackupFile().isEmpty());
    }

    // The disk fills up half-way through the copy: the user is told, and the partial copy goes; its
    // time-stamped folder stays, empty.
    void failedCopyLeavesItsFolderEmpty()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QTemporaryDir target;
        const qint64 size = QFileInfo(program.dbPath()).size();
        brixtest::MessageRecorder messages;
        {
            brixtest::FailingDisk disk;
            disk.failWritesAfter(size / 2);
            TBackupForm form;
            form.now = [] { return kJuly4; };
            form.setTarget(target.path());
            form.bb_allClick();
            QVERIFY(disk.failedWrites() > 0);
            QVERIFY(form.lastBackupFile().isEmpty());
        }
        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Backup failed - database not backed up ") + kCrLf
                                 + backupFile(target.path(), QStringLiteral("07042024143005"))),
                 qPrintable(text));
        const QString backups = target.filePath(QStringLiteral("BRIX_BACKUPS"));
        QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("07042024143005")});
        QCOMPARE(QDir(backups + QStringLiteral("/07042024143005")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // The volume fills up (another backup to it, say) between the space check and the copy: the user is
    // told, and nothing of the copy is left; the time-stamped folder stays, empty.
    void fullVolumeLeavesItsFolderEmpty()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brixtest::SmallVolume volume(256 * 1024);
        QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
        const QString backups = volume.filePath(QStringLiteral("BRIX_BACKUPS"));
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(volume.leaveFree(0));

        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.freeBytes = [](const QString&) { return qint64(1) << 30; };  // room when it was looked at
        form.setTarget(volume.path());
        form.bb_allClick();

        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("Backup failed - database not backed up ") + kCrLf
                                 + backupFile(volume.path(), QStringLiteral("07042024143005")) + kCrLf),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("full")), qPrintable(text));
        QCOMPARE(QDir(backups).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("07042024143005")});
        QCOMPARE(QDir(backups + QStringLiteral("/07042024143005")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY(form.lastBackupFile().isEmpty());
    }

    // A backup volume that refuses file locks (a network share whose lock service is down) takes the
    // backup all the same: the copy is new, and no other program opens it before it is whole.
    void lockRefusingVolumeTakesTheBackup()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        writeRows(program.db(), {4.75});
        QTemporaryDir share;
        brixtest::MessageRecorder messages;
        {
            brixtest::FailingDisk disk;
            disk.refuseLocksBelow(share.path());
            TBackupForm form;
            form.now = [] { return kJuly4; };
            form.setTarget(share.path());
            form.bb_allClick();
        }
        const QString copy = backupFile(share.path(), QStringLiteral("07042024143005"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Backup sucessfully created at : ") + kCrLf + copy});
        QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("brix7_db.accdb")});
        QCOMPARE(rowsOf(Connection::openFile(copy, password())), QList<double>{4.75});
    }

    // A backup killed part-way through a big copy: nothing carries the database's name, so nothing can
    // later be opened as if it were the backup.
    void killedBackupLeavesNoFileUnderTheFinalName()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // About 40 MB: a copy that takes a while.
        program.db().execScript(QStringLiteral(
            "CREATE TABLE bulk (b BLOB);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO bulk SELECT randomblob(10000) FROM n;"));
        brix::db::closeAllConnections();
        QTemporaryDir target;
        const QString backups = target.filePath(QStringLiteral("BRIX_BACKUPS"));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--backup-child"), program.folder(), target.path()});
        QVERIFY(child.waitForStarted());
        // Kill it once the copy has written a good part of the file, whatever the file is called.
        bool killed = false;
        while (!killed && child.state() == QProcess::Running) {
            QDirIterator it(backups, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                if (it.fileInfo().size() > 1024 * 1024) {
                    ::kill(pid_t(child.processId()), SIGKILL);
                    killed = true;
                    break;
                }
            }
            if (!killed)
                child.waitForFinished(1);  // sees the child's end: no event loop runs here
        }
        child.waitForFinished(10000);
        if (!killed)
            QSKIP("the copy ended before it could be cut off");

        QStringList left;
        QDirIterator it(backups, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next();
        QVERIFY(!left.isEmpty());  // it was cut off mid-copy
        for (const QString& f : left)
            QVERIFY2(QFileInfo(f).fileName() != QLatin1String("brix7_db.accdb"), qPrintable(f));

        // The next backup to the same place leaves that leftover as it is, and everything else there.
        auto put = [&](const QString& relative) {
            const QString path = backups + QLatin1Char('/') + relative;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("kept") == 4;
        };
        for (const QString& o : {QStringLiteral("01012020000000/brix7_db.accdb"), QStringLiteral("02022020000000/brix7_db.accdb.part"),
                                 QStringLiteral("brix7_db.accdb.part")})
            QVERIFY(put(o));
        const QStringList before = treeOf(backups);
        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.setTarget(target.path());
        form.bb_allClick();
        QCOMPARE(form.lastBackupFile(), backupFile(target.path(), QStringLiteral("07042024143005")));
        QCOMPARE(treeOf(backups, QStringLiteral("07042024143005")), before);
    }

    // Each row is a row of the state table in docs/BACKUP.md, under the same name: a time-stamped folder
    // left in that state, then the next backup to the same place. It leaves the folder as it is, however
    // old and whoever wrote it, and is made whole itself; a writer that was alive ends whole too.
    void nextBackupAfter_data()
    {
        QTest::addColumn<int>("writer");      // Writer
        QTest::addColumn<QStringList>("files");  // put into the folder (Writer::None)
        QTest::addColumn<QByteArray>("marker");  // what ".writing" holds, when it is among them
        QTest::addColumn<bool>("old");        // the folder last changed 13 hours ago

        const QString part = QStringLiteral("brix7_db.accdb.part");
        const QString journal = QStringLiteral("brix7_db.accdb.part-journal");
        const QString whole = QStringLiteral("brix7_db.accdb");
        // What an earlier build's backup on this machine left when it was killed mid-copy.
        const QByteArray earlierMarker = "brix7 backup writer\nmachine=" + QSysInfo::machineUniqueId() + "\nhost="
                                         + QSysInfo::machineHostName().toUtf8() + "\npid=4242\nstarted=2024-07-04T12:00:00Z\n";
        auto row = [](const char* name, Writer w, const QStringList& files, const QByteArray& marker, bool old) {
            QTest::newRow(name) << int(w) << files << marker << old;
        };
        row("folder made", Writer::None, {}, {}, false);
        row("copy being written", Writer::Live, {}, {}, false);
        row("writer killed mid-copy", Writer::Killed, {}, {}, false);
        row("writer killed mid-copy, 12 hours ago", Writer::Killed, {}, {}, true);
        row("backup made", Writer::None, {whole}, {}, true);
        row("leftover of an earlier build", Writer::None, {QStringLiteral(".writing"), part, journal}, earlierMarker, true);
        row("foreign file beside a copy", Writer::None, {part, QStringLiteral("notes.txt")}, {}, true);
    }
    void nextBackupAfter()
    {
        QFETCH(int, writer);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, marker);
        QFETCH(bool, old);

        // The other writer backs up from a program folder of its own, as a second installation does.
        brixtest::TempProgram other;
        if (writer != int(Writer::None)) {
            QVERIFY(other.makeDatabase());
            makeBulk(other);
        }
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        writeRows(program.db(), {3.5});
        QTemporaryDir target;
        const QString backups = target.filePath(QStringLiteral("BRIX_BACKUPS"));

        QString folder;
        QProcess child;
        if (writer == int(Writer::None)) {
            folder = backups + QStringLiteral("/01012020000000");
            QVERIFY(QDir().mkpath(folder));
            for (const QString& f : files) {
                QFile file(folder + QLatin1Char('/') + f);
                QVERIFY(file.open(QIODevice::WriteOnly));
                const QByteArray bytes = f == QLatin1String(".writing") ? marker : QByteArray("a copy's first pages");
                QCOMPARE(file.write(bytes), qint64(bytes.size()));
            }
        } else {
            startBackupChild(child, other.folder(), target.path());
            QVERIFY(child.waitForStarted());
            const QString growing = growingFile(child, backups);
            if (growing.isEmpty()) {
                child.waitForFinished(60000);
                QSKIP("the copy ended before it could be cut off");
            }
            if (writer == int(Writer::Live)) {
                QVERIFY(stop(child));
            } else {
                ::kill(pid_t(child.processId()), SIGKILL);
                QVERIFY(child.waitForFinished(10000));
            }
            folder = QFileInfo(growing).absolutePath();
        }
        if (old) {
            const QDir dir(folder);
            for (const QString& f : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
                QVERIFY(changedAgo(dir.filePath(f), 13 * 3600));
            QVERIFY(changedAgo(folder, 13 * 3600));
        }
        const QStringList before = treeOf(folder);

        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.setTarget(target.path());
        form.bb_allClick();
        const QStringList after = treeOf(folder);
        const bool folderStays = QFileInfo(folder).isDir();
        if (writer == int(Writer::Live))
            ::kill(pid_t(child.processId()), SIGCONT);

        const QString copy = backupFile(target.path(), QStringLiteral("07042024143005"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Backup sucessfully created at : ") + kCrLf + copy});
        QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("brix7_db.accdb")});
        brix::db::closeAllConnections();
        QCOMPARE(rowsOf(Connection::openFile(copy, password())), QList<double>{3.5});

        QVERIFY(folderStays);
        QCOMPARE(after, before);

        if (writer == int(Writer::Live)) {
            // The backup that was held mid-copy goes on and ends whole.
            QVERIFY(child.waitForFinished(120000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{QStringLiteral("brix7_db.accdb")});
            const Connection theirs = Connection::openFile(folder + QStringLiteral("/brix7_db.accdb"), password());
            QCOMPARE(theirs.select(QStringLiteral("SELECT count(*) FROM bulk")).value(0, 0).toInt(), 4000);
        }
    }

    void unusableTarget_data()
    {
        QTest::addColumn<QString>("blocker");  // what is put in the way below the target
        QTest::addColumn<bool>("ready");
        QTest::newRow("missing folder") << QStringLiteral("") << false;
        QTest::newRow("BRIX_BACKUPS is a file") << QStringLiteral("BRIX_BACKUPS") << true;
        QTest::newRow("time-stamped name is a file") << QStringLiteral("BRIX_BACKUPS/07042024143005") << true;
    }
    void unusableTarget()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, ready);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QTemporaryDir dir;
        const QString target = ready ? dir.path() : dir.filePath(QStringLiteral("unplugged"));
        if (!blocker.isEmpty()) {
            QDir().mkpath(QFileInfo(dir.filePath(blocker)).absolutePath());
            QFile f(dir.filePath(blocker));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.setTarget(target);
        form.bb_allClick();

        QCOMPARE(messages.messages.size(), 1);
        const QString text = messages.messages.first().text;
        if (!ready) {
            QCOMPARE(text, target + QStringLiteral(": drive not ready. Place a Good Disk in the drive and try again"));
            QCOMPARE(messages.messages.first().kind, MsgKind::Error);
            QVERIFY(!QFileInfo::exists(target));
        } else {
            QVERIFY2(text.startsWith(QStringLiteral("Backup failed - database not backed up ") + kCrLf
                                     + backupFile(target, QStringLiteral("07042024143005"))),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Cannot create directory ")), qPrintable(text));
        }
        QVERIFY(form.lastBackupFile().isEmpty());
    }

    void backupToRefusesWhatWouldLoseData()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QTemporaryDir dir;

        // An existing file is never written over.
        const QString existing = dir.filePath(QStringLiteral("existing.accdb"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        QVERIFY_THROWS_EXCEPTION(DbError, brix::db::backupTo(db, existing, password()));
        QCOMPARE(brixtest::fileBytes(existing), QByteArray("keep me"));

        // Inside an unfinished change the copy would hold rows that may never be committed.
        const QString during = dir.filePath(QStringLiteral("during.accdb"));
        {
            brix::db::Transaction t(db);
            writeRows(db, {9});
            QVERIFY_THROWS_EXCEPTION(DbError, brix::db::backupTo(db, during, password()));
        }
        QVERIFY(!QFileInfo::exists(during));
    }

    // The copy is named to SQLite in its URI form: characters that mean something there are taken as
    // part of the name.
    void backupToTakesAnyFileName()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        writeRows(program.db(), {6.5});
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a #1? 100% b\u00e4ck-up"));
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/brix7_db.accdb?nolock=0#x");
        brix::db::backupTo(program.db(), copy, password());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("brix7_db.accdb?nolock=0#x")});
        brix::db::closeAllConnections();
        QCOMPARE(rowsOf(Connection::openFile(copy, password())), QList<double>{6.5});
    }

    // The window offers the user's home folder at first: a place that is there and may be written to,
    // where the root of the disk is not; the mounted volumes stay on the list. Tab crosses it.
    void opensOnTheHomeFolder()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        TBackupForm form;
        QCOMPARE(form.target(), QDir::homePath());
        QVERIFY(form.findChild<QComboBox*>(QStringLiteral("backupdrive"))->count() > 1);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QStringList tab = brixtest::tabWalkProblems(&form, form.findChild<QComboBox*>(QStringLiteral("backupdrive")));
        QVERIFY2(tab.isEmpty(), qPrintable(tab.join(u'\n')));
    }

    void backupFromTheLauncher()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        writeRows(program.db(), {42});
        QTemporaryDir target;
        brixtest::MessageRecorder messages;
        TBrix7MainForm main;
        main.show();
        QTRY_VERIFY_WITH_TIMEOUT(main.startupFinished(), 20000);
        const QPoint mainCentre = main.frameGeometry().center();

        bool mainHidden = false;
        QPoint formCentre;
        int formLeft = -1;
        brixtest::onModal(QStringLiteral("TBackupForm"), [&](QWidget* w) {
            mainHidden = !main.isVisible();
            formCentre = w->frameGeometry().center();
            formLeft = w->frameGeometry().left();
            brixtest::keepShot(w, QStringLiteral("backup-window"));
            auto* form = qobject_cast<TBackupForm*>(w);
            form->setTarget(target.path());
            // Enter runs the backup.
            QTest::keyClick(form, Qt::Key_Return);
        });
        QTest::mouseClick(main.findChild<QPushButton*>(QStringLiteral("btbackup")), Qt::LeftButton);

        QVERIFY(mainHidden);
        // Centred over the launcher; where the launcher stands in the screen's corner, lined up with it
        // rather than against the screen's edge.
        QVERIFY2(qAbs(formCentre.y() - mainCentre.y()) <= 2
                     && (qAbs(formCentre.x() - mainCentre.x()) <= 2 || qAbs(formLeft - main.frameGeometry().left()) <= 2),
                 qPrintable(QStringLiteral("the backup window (left %1) is not centred over the launcher (%2)")
                                .arg(formLeft).arg(main.frameGeometry().left())));
        QVERIFY(main.isVisible());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().first().startsWith(QStringLiteral("Backup sucessfully created at : ")),
                 qPrintable(messages.texts().first()));
        const QStringList stamps = QDir(target.filePath(QStringLiteral("BRIX_BACKUPS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(stamps.size(), 1);
        brix::db::closeAllConnections();
        QCOMPARE(rowsOf(Connection::openFile(backupFile(target.path(), stamps.first()), password())), QList<double>{42});
    }

    void aboutShowsTheNewestUpdate()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const QString insert = QStringLiteral("INSERT INTO updates_log (version, ver_short, vdate, Comments) "
                                              "VALUES (:v, '7.2', :d, 'test')");
        db.exec(insert, {{QStringLiteral("v"), QStringLiteral("BRIX 7.2.900")}, {QStringLiteral("d"), QStringLiteral("2099-01-01 08:00:00")}});
        // Rows of one upgrade run share their second: the later one is the newer.
        db.exec(insert, {{QStringLiteral("v"), QStringLiteral("BRIX 7.2.901")}, {QStringLiteral("d"), QStringLiteral("2099-01-01 08:00:00")}});
        db.exec(insert, {{QStringLiteral("v"), QStringLiteral("BRIX 7.1.000")}, {QStringLiteral("d"), QStringLiteral("2001-05-05 10:00:00")}});

        TBrix7MainForm main;
        main.show();
        QTRY_VERIFY_WITH_TIMEOUT(main.startupFinished(), 20000);
        bool mainHidden = false;
        QString version, date, link;
        brixtest::onModal(QStringLiteral("Taboutform"), [&](QWidget* w) {
            mainHidden = !main.isVisible();
            auto* about = qobject_cast<Taboutform*>(w);
            version = about->LVersion();
            date = about->LversionDate();
            link = about->findChild<QLabel*>(QStringLiteral("Label5"))->text();
            about->reject();
        });
        main.findChild<QAction*>(QStringLiteral("About1"))->trigger();

        QVERIFY(mainHidden);
        QVERIFY(main.isVisible());
        QCOMPARE(version, QStringLiteral("BRIX 7.2.901"));
        QCOMPARE(date, QStringLiteral("2099-01-01 08:00:00"));
        QCOMPARE(link, Taboutform::webPage());

        // An empty log shows empty labels.
        db.exec(QStringLiteral("DELETE FROM updates_log"));
        Taboutform empty;
        QCOMPARE(empty.LVersion(), QString());
        QCOMPARE(empty.LversionDate(), QString());
    }
};

// "--backup-child <program folder> <target>": one backup from the launcher's form, in a process the
// test can kill.
int backupChild(const QStringList& args)
{
    brix::setProgramFilePathForTesting(args.at(2) + QStringLiteral("brix7"));
    brixtest::MessageRecorder messages;
    TBackupForm form;
    form.setTarget(args.at(3));
    form.bb_allClick();
    return form.lastBackupFile().isEmpty() ? 1 : 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--backup-child") && app.arguments().size() == 4)
        return backupChild(app.arguments());
    TestBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_backup.moc"
