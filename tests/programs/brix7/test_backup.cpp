// The launcher's database backup and about box.

#include "aboutformsrc.h"
#include "backupformsrc.h"
#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"
#include "support/brixtest.h"
#include "support/failvfs.h"
#include "support/tabwalk.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QtTest>

#include <csignal>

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
        QVERIFY(!QFileInfo::exists(folder));  // no empty folder that looks like a backup
        QVERIFY(form.BACKUPDIR().isEmpty());
    }

    // The disk fills up half-way through the copy: the user is told, and neither a partial file nor the
    // time-stamped folder is left behind.
    void failedCopyLeavesNothing()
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
        QCOMPARE(QDir(target.filePath(QStringLiteral("BRIX_BACKUPS"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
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
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--backup-child"), program.folder(), target.path()});
        QVERIFY(child.waitForStarted());
        // Kill it once the copy has written a good part of the file, whatever the file is called.
        bool killed = false;
        QElapsedTimer clock;
        clock.start();
        while (!killed && child.state() == QProcess::Running && clock.elapsed() < 60000) {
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
                QThread::usleep(500);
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

        // The next backup to the same place removes that leftover and its folder, and nothing else: not an
        // earlier backup, not a folder that holds more than the leftover, not a ".part" of another name.
        const QString killedFolder = QFileInfo(left.first()).absolutePath();
        auto put = [&](const QString& relative) {
            const QString path = backups + QLatin1Char('/') + relative;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write("kept") == 4;
        };
        const QStringList others{QStringLiteral("01012020000000/brix7_db.accdb"),
                                 QStringLiteral("02022020000000/brix7_db.accdb.part"), QStringLiteral("02022020000000/notes.txt"),
                                 QStringLiteral("03032020000000/other_db.accdb.part"), QStringLiteral("brix7_db.accdb.part"),
                                 QStringLiteral("copy of 04042020000000/brix7_db.accdb.part")};
        for (const QString& o : others)
            QVERIFY(put(o));
        brixtest::MessageRecorder messages;
        TBackupForm form;
        form.now = [] { return kJuly4; };
        form.setTarget(target.path());
        form.bb_allClick();
        QCOMPARE(form.lastBackupFile(), backupFile(target.path(), QStringLiteral("07042024143005")));
        QVERIFY2(!QFileInfo::exists(killedFolder), qPrintable(left.join(u' ')));
        for (const QString& o : others)
            QCOMPARE(brixtest::fileBytes(backups + QLatin1Char('/') + o), QByteArray("kept"));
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
