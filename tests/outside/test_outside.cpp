// The stand-ins for the outside libraries: the database upgrade and the path choosers.

#include "common/conndbsrc.h"
#include "common/entries/Yelverton.h"
#include "platform/db/database.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using brix::db::Connection;

namespace {

// Makes a folder read-only for this process as a volume or share mounted read-only would be. Root
// writes through file modes, so as root the folder is bind-mounted read-only in a mount namespace of
// the test's own, which goes when the process ends; as anyone else taking away the write bits is enough.
class ReadOnlyFolder {
public:
    // Converts the folder to the local file-name encoding once, because every mount and chmod call
    // below takes a C path. m_ok stays false on any failed step, so a caller can skip instead of
    // testing a folder that is still writable.
    explicit ReadOnlyFolder(const QString& folder) : m_path(QFile::encodeName(folder))
    {
        // Non-root branch. The files are made read-only first (0444), then the folder (0555), so
        // no entry can be added or removed in it. m_chmod is set before the calls so the
        // destructor restores the folder's mode even when a chmod fails.
        if (::geteuid() != 0) {
            m_chmod = true;
            // Only plain files directly inside the folder are changed; subfolders are not walked.
            // The destructor restores only the folder's own mode.
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
                ::chmod(QFile::encodeName(f.filePath()).constData(), 0444);
            m_ok = ::chmod(m_path.constData(), 0555) == 0;
            return;
        }
        // Gives the process its own mount namespace, then marks every mount in it private,
        // recursively. Without MS_PRIVATE the bind mount below could propagate back to the shared
        // namespace and stay read-only for everyone.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        // Binding the folder onto itself creates a mount point whose flags can be changed without
        // touching the filesystem that holds it.
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        // m_mounted is set before the read-only remount, so the destructor still detaches the bind
        // mount when the remount fails.
        m_mounted = true;
        // A bind mount can only change its per-mount read-only flag through a remount that also
        // names MS_BIND.
        m_ok = ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    // MNT_DETACH unmounts lazily, so a handle still open on the database does not make the unmount
    // fail. The private namespace itself lasts until the process exits.
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_chmod)
            ::chmod(m_path.constData(), 0755);
    }
    // Whether the folder really refuses writes; callers skip the test when it is false.
    bool ok() const { return m_ok; }

private:
    QByteArray m_path;
    bool m_ok = false;
    bool m_mounted = false;
    bool m_chmod = false;
};

}  // namespace

// Each test builds its own TempProgram, so databases and settings do not leak between them.
class TestOutside : public QObject {
    Q_OBJECT

private slots:
    // A first makeDatabase creates the database with a log row, while a second one must change
    // nothing, not even a byte of the file.
    void updateDbMakesTheDefaultDatabaseOnce()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // A fresh build writes at least one updates_log row, and its newest row (by vdate) names a
        // 7.2 version.
        const int logRows = db.scalar(QStringLiteral("SELECT count(*) FROM updates_log")).toInt();
        QVERIFY(logRows >= 1);
        QVERIFY(db.scalar(QStringLiteral("SELECT version FROM updates_log ORDER BY vdate DESC")).toString().startsWith("BRIX 7.2."));
        QVERIFY(db.tableExists(QStringLiteral("scratch")));
        // The whole file is snapshotted, so any write at all is caught by the later comparison,
        // even one that leaves the row counts as they were.
        const QByteArray before = brixtest::fileBytes(program.dbPath());
        // Closing every connection lets the second makeDatabase open the file afresh, as a new
        // start of the program would.
        brix::db::closeAllConnections();

        QVERIFY(program.makeDatabase());  // up to date: nothing to do
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT count(*) FROM updates_log")).toInt(), logRows);
        QCOMPARE(brixtest::fileBytes(program.dbPath()), before);
    }

    // A settings file that points BRIXDBPath somewhere else makes the build fail. Nothing is
    // created there or at the default path.
    void updateDbNeverCreatesElsewhere()
    {
        brixtest::TempProgram program;
        const QString other = program.file(QStringLiteral("elsewhere.accdb"));
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIXDBPath=%1\n").arg(other));
        QVERIFY(!program.makeDatabase());
        QVERIFY(!QFile::exists(other));
        QVERIFY(!QFile::exists(program.dbPath()));
    }

    void updateDbLeavesBadFilesAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "junk";
        QTest::newRow("wrong password") << "otherkey";
        QTest::newRow("newer than this program") << "newer";
    }
    // Each kind of bad file must make makeDatabase fail and leave the file's bytes exactly as they
    // were.
    void updateDbLeavesBadFilesAlone()
    {
        QFETCH(QString, kind);
        brixtest::TempProgram program;
        brixtest::MessageRecorder boxes;
        if (kind == QLatin1String("junk")) {
            QFile f(program.dbPath());
            f.open(QIODevice::WriteOnly);
            f.write("this is a text file, not a database\n");
        } else if (kind == QLatin1String("otherkey")) {
            // A real database file, but created with a key other than the program's.
            Connection::createFile(program.dbPath(), QStringLiteral("not our key"));
        } else {
            // A normal build whose user_version is then raised to 999, so the file claims a schema
            // newer than the program knows.
            QVERIFY(program.makeDatabase());
            program.db().execScript(QStringLiteral("PRAGMA user_version = 999;"));
        }
        brix::db::closeAllConnections();
        const QByteArray before = brixtest::fileBytes(program.dbPath());
        QVERIFY(!program.makeDatabase());
        QCOMPARE(brixtest::fileBytes(program.dbPath()), before);
        // Only the newer-version case is held to a message. For the other kinds only the failure
        // and the untouched bytes are checked.
        if (kind == QLatin1String("newer")) {
            QCOMPARE(boxes.messages.size(), 1);
            QVERIFY(boxes.messages.first().text.contains(QStringLiteral("newer version")));
        }
    }

    // A database on a read-only volume that is already at the newest version opens as it is.
    void updateDbLeavesAReadOnlyDatabaseThatIsUpToDate()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int logRows = program.db().scalar(QStringLiteral("SELECT count(*) FROM updates_log")).toInt();
        brix::db::closeAllConnections();
        const QByteArray before = brixtest::fileBytes(program.dbPath());
        {
            // The inner block ends before the final comparison, so the ReadOnlyFolder destructor
            // has made the folder writable again by then.
            ReadOnlyFolder readOnly(program.folder());
            if (!readOnly.ok())
                QSKIP("this machine does not let the test make a folder read-only");
            // The probe write proves the folder really refuses writes, so a pass means the
            // read-only path was actually exercised.
            QVERIFY(!QFile(program.file(QStringLiteral("probe"))).open(QIODevice::WriteOnly));
            brixtest::MessageRecorder boxes;
            QVERIFY(program.makeDatabase());
            QVERIFY(boxes.messages.isEmpty());
            QCOMPARE(program.db().scalar(QStringLiteral("SELECT count(*) FROM updates_log")).toInt(), logRows);
            // Connections are closed while the folder is still read-only, before its mount or mode
            // is undone.
            brix::db::closeAllConnections();
        }
        QCOMPARE(brixtest::fileBytes(program.dbPath()), before);
    }

    // The password is deciphered from the settings; a setting that gives none is named, and no file is
    // left where the default database belongs.
    void updateDbNamesAnEmptyPasswordSetting_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::newRow("empty") << "[BRIXDATABASE]\nCipherText=\n";
        QTest::newRow("not a cipher text") << "[BRIXDATABASE]\nCipherText=***\n";
    }
    // Each unusable CipherText setting produces exactly one message naming the setting. That
    // message must not read as a harmless note, and no database file may appear.
    void updateDbNamesAnEmptyPasswordSetting()
    {
        QFETCH(QString, ini);
        brixtest::TempProgram program;
        program.writeIni(ini);
        brixtest::MessageRecorder boxes;
        QVERIFY(!program.makeDatabase());
        QVERIFY(!QFile::exists(program.dbPath()));
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY2(boxes.messages.first().text.contains(QStringLiteral("CipherText")), qPrintable(boxes.messages.first().text));
        QVERIFY(!boxes.messages.first().text.contains(QStringLiteral("not an error")));
    }

    // get_path stores each key's choice in the settings under the Yelverton section. It returns
    // nonzero when something was chosen and 0 when the answer is empty.
    void getPathRemembersPerKey()
    {
        brixtest::TempProgram program;
        QDir(program.folder()).mkpath(QStringLiteral("batch/out"));
        brix::Library lib(QStringLiteral("Yelverton.dll"), QStringLiteral("Unable to Load Yelverton DLL"));
        auto get_path = lib.entry<get_path_t>("get_path");
        QVERIFY(get_path);

        const QString folder = program.file(QStringLiteral("batch/out"));
        QString path = program.folder();
        brixtest::answerFileDialog(folder);
        QVERIFY(get_path(QStringLiteral("YARBPUMPPATH"), path) != 0);
        // A chosen folder comes back with a trailing slash, but it is stored in the settings
        // without one.
        QCOMPARE(path, folder + QLatin1Char('/'));  // a path inside the chosen folder
        QCOMPARE(brix::IniFile(settings_file_name()).readString(QStringLiteral("Yelverton"), QStringLiteral("YARBPUMPPATH")), folder);

        QString unchanged = QStringLiteral("keep");
        // With an empty dialog answer, get_path returns 0 and leaves its argument as it was.
        brixtest::answerFileDialog(QString());
        QCOMPARE(get_path(QStringLiteral("TorvickFilePath"), unchanged), 0);
        QCOMPARE(unchanged, QStringLiteral("keep"));

        QFile(program.file(QStringLiteral("batch/t.txt"))).open(QIODevice::WriteOnly);
        QString file;
        brixtest::answerFileDialog(program.file(QStringLiteral("batch/t.txt")));
        // A chosen file comes back as its exact path, with no slash added.
        QVERIFY(get_path(QStringLiteral("TorvickFilePath"), file) != 0);
        QCOMPARE(file, program.file(QStringLiteral("batch/t.txt")));
    }

    // getdbfilepath replaces a path in a folder that does not exist with the file chosen in the
    // dialog. Here the library is named without its extension.
    void getDbFilePath()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brix::Library lib(QStringLiteral("Yelverton"), QStringLiteral("x"));
        auto getdbfilepath = lib.entry<getdbfilepath_t>("getdbfilepath");
        QString path = QStringLiteral("/no/such/folder/x.accdb");
        brixtest::answerFileDialog(program.dbPath());
        QVERIFY(getdbfilepath(path) != 0);
        QCOMPARE(path, program.dbPath());
    }
};

QTEST_MAIN(TestOutside)
#include "test_outside.moc"
