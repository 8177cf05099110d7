// The launcher: database path, connection state, start-up, module buttons, keyboard, single instance.

#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Zandrick.h"
#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/dbpathpanel.h"
#include "platform/ui/sessionend.h"
#include "support/brixtest.h"
#include "support/launcher.h"
#include "support/windowfit.h"
#include "support/xserver.h"
#include "typedpaths.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <unistd.h>
#include <xcb/xcb.h>

using brix::ui::ButtonEdit;
using brix::ui::DbPathPanel;

namespace {

const char* const kModuleButtons[] = {"btconfiguresites", "btconfiguremeters", "btQW", "btWaterLevel", "btConfigure", "btbackup"};

struct Launcher : brixtest::ShownLauncher {
    ButtonEdit* path() { return form.findChild<ButtonEdit*>(QStringLiteral("BRIXdbpath")); }
    DbPathPanel* panel() { return form.dbPanel(); }
    QString lampCaption() { return form.findChild<QLabel*>(QStringLiteral("dbconnected"))->text(); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
    QWidget* widget(const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); }

    bool showsConnected() { return form.localDBconnected() && lampCaption() == QLatin1String("DB Connected"); }
    bool showsDisconnected() { return !form.localDBconnected() && lampCaption() == QLatin1String("DB Disconnected"); }
    bool modulesEnabled()
    {
        bool all = true, any = false;
        for (const char* b : kModuleButtons) {
            all = all && button(b)->isEnabled();
            any = any || button(b)->isEnabled();
        }
        if (all != any)
            qWarning("module buttons disagree");
        return all;
    }
    bool editing() { return widget("SavebtnPanel")->isVisible() && !widget("CloseBtnPanel")->isVisible(); }
};

QString password()
{
    QString pw;
    access_db_password(pw);
    return pw;
}

// A program folder of its own for a launcher in a child process: a copy of this test program (libraries
// are looked for beside the running program), the platform library and the upgrade linked in, and
// whatever modules a test links in under their names.
struct ProgramFolder {
    QTemporaryDir dir;
    bool ok = false;
    ProgramFolder()
    {
        const QString bin = brix::libraryFolder();
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QString copy = dir.filePath(QStringLiteral("test_brix7"));
        ok = (::link(self.constData(), QFile::encodeName(copy).constData()) == 0
              || QFile::copy(QCoreApplication::applicationFilePath(), copy))
             && QFile::link(bin + QStringLiteral("libbrixcore.so"), dir.filePath(QStringLiteral("libbrixcore.so")))
             && QFile::link(bin + QStringLiteral("Abernel.so"), dir.filePath(QStringLiteral("Abernel.so")));
    }
    bool linkAs(const QString& target, const QString& library)
    {
        return QFile::link(target, dir.filePath(library + QStringLiteral(".so")));
    }
    // Runs the launcher there, presses `control` once and returns what the child saw ("key=value" lines).
    QMap<QString, QString> press(const QString& control)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
        return run({QStringLiteral("--press"), control}, env);
    }
    // Runs the launcher there on the X display `display` and returns the titles the X server holds for
    // its windows ("window=title" lines, see titlesChild).
    QMap<QString, QString> titlesOn(const QString& display)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return run({QStringLiteral("--titles")}, env);
    }
    QMap<QString, QString> run(const QStringList& arguments, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(dir.filePath(QStringLiteral("test_brix7")), arguments);
        QMap<QString, QString> seen;
        if (!p.waitForFinished(360000)) {
            p.kill();
            p.waitForFinished();
            seen.insert(QStringLiteral("error"), QStringLiteral("the launcher did not end"));
            return seen;
        }
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                seen.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        if (p.exitCode() != 0)
            seen.insert(QStringLiteral("error"), QString::fromLocal8Bit(p.readAllStandardError()));
        return seen;
    }
    // Runs a whole session of the launcher there: presses `control`, whose library leaves `leave` behind
    // (launchertestmodule.cpp), then CLOSE. Empty when the process ended by itself with exit code 0, else
    // what went wrong; `said` gets its error output.
    QString session(const QString& control, const QString& leave, QString& said)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
        env.insert(QStringLiteral("BRIX_TEST_LEAVE"), leave);
        p.setProcessEnvironment(env);
        p.start(dir.filePath(QStringLiteral("test_brix7")), {QStringLiteral("--whole-session"), control});
        // Far beyond the few seconds the workers are given: what is measured is whether it ends at all.
        const bool ended = p.waitForFinished(120000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        said = QString::fromLocal8Bit(p.readAllStandardError());
        if (!ended)
            return QStringLiteral("the launcher did not end");
        if (p.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("the launcher crashed");
        if (p.exitCode() != 0)
            return QStringLiteral("the launcher ended with %1").arg(p.exitCode());
        return QString();
    }
};

// The shipped launcher in a program folder of the test's own (so the shipped folder gets no settings or
// database), started unattended with a runtime folder of its own for its lock.
struct ShippedLauncher {
    QTemporaryDir runtime;
    QTemporaryDir folder;
    QString exe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    bool ok = false;
    ShippedLauncher()
    {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
        env.insert(QStringLiteral("BRIX_AUTO_ANSWER"), QStringLiteral("1"));
        const QString shipped = brix::libraryFolder();
        exe = folder.filePath(QStringLiteral("brix7"));
        ok = QFile::copy(shipped + QStringLiteral("brix7"), exe);
        for (const QString& lib : QDir(shipped).entryList({QStringLiteral("*.so")}, QDir::Files))
            ok = ok && QFile::link(shipped + lib, folder.filePath(lib));
    }
};

}  // namespace

class TestBrix7 : public QObject {
    Q_OBJECT

    QMap<QString, QString> m_xTitles;

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    void firstStartMakesTheDefaultDatabase()
    {
        brixtest::TempProgram program;
        Launcher l;
        QVERIFY(QFile::exists(program.dbPath()));
        QCOMPARE(l.path()->text(), program.dbPath());
        QVERIFY(l.showsConnected());
        QVERIFY(l.modulesEnabled());
        QVERIFY(!l.editing());
        QCOMPARE(l.form.windowTitle(), QStringLiteral("BRIX 7.2"));
    }

    // The window shows at once and the modules wait for the database: the key is derived on a worker
    // and the upgrade and the connect follow on the GUI thread.
    void startupConnectsAfterTheWindowShows()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brix::db::closeAllConnections();
        TBrix7MainForm form;
        form.show();
        QCOMPARE(form.dbPanel()->lamp(), DbPathPanel::Lamp::Connecting);
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("btQW"))->isEnabled());
        QVERIFY(!form.startupFinished());
        QTRY_VERIFY_WITH_TIMEOUT(form.startupFinished(), 20000);
        QVERIFY(form.localDBconnected());
        QVERIFY(form.findChild<QPushButton*>(QStringLiteral("btQW"))->isEnabled());
        QCOMPARE(form.connectedPath(), program.dbPath());
        QCOMPARE(brix::db::cachedConnectionCount(), 1);
    }

    // A path typed while the start-up runs is kept, and is what the lamp shows.
    void pathTypedDuringStartupStays()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const QString other = program.file(QStringLiteral("other.accdb"));
        QVERIFY(QFile::copy(program.dbPath(), other));
        brix::db::closeAllConnections();
        TBrix7MainForm form;
        form.show();
        form.findChild<ButtonEdit*>(QStringLiteral("BRIXdbpath"))->setText(other);
        QTRY_VERIFY_WITH_TIMEOUT(form.startupFinished(), 20000);
        QCOMPARE(form.dbPanel()->text(), other);
        QVERIFY(form.formchanged());
        QCOMPARE(form.connectedPath(), other);
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("btQW"))->isEnabled());
    }

    // A handle opened ahead on a worker is there for the GUI thread after the worker has ended.
    void prefetchedHandleOutlivesItsWorker()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brix::db::closeAllConnections();
        QString error;
        std::thread worker([&] {
            try {
                brix::db::prefetch(program.dbPath(), password());
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        });
        worker.join();
        QCOMPARE(error, QString());
        QCOMPARE(brix::db::cachedConnectionCount(), 1);
        QVERIFY(open_local_db().tableExists(QStringLiteral("configure")));
        QCOMPARE(brix::db::cachedConnectionCount(), 1);
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, brix::db::prefetch(program.file(QStringLiteral("none.accdb")), password()));
    }

    void editSaveAndCancel()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const QString other = program.file(QStringLiteral("other.accdb"));
        QVERIFY(QFile::copy(program.dbPath(), other));
        Launcher l;

        // An edited path is tried at once, but the modules wait for Save.
        l.path()->setText(other);
        QVERIFY(l.showsConnected());
        QVERIFY(!l.modulesEnabled());
        QVERIFY(l.button("btLotNumbers")->isEnabled());
        QVERIFY(l.editing());
        QTest::mouseClick(l.button("btSave"), Qt::LeftButton);
        QVERIFY(l.modulesEnabled());
        QVERIFY(!l.editing());
        QVERIFY(program.readIni().contains(QStringLiteral("BRIXDBPath=") + other));

        // Cancel goes back to the saved path and connects to it again.
        l.path()->setText(program.file(QStringLiteral("missing.accdb")));
        QVERIFY(l.showsDisconnected());
        QTest::mouseClick(l.button("btCancel"), Qt::LeftButton);
        QCOMPARE(l.path()->text(), other);
        QVERIFY(l.showsConnected());
        QVERIFY(l.modulesEnabled());
        QVERIFY(!QFile::exists(program.file(QStringLiteral("missing.accdb"))));

        // Enter in the box saves an edit.
        l.path()->setText(program.dbPath());
        QTest::keyClick(l.path()->lineEdit(), Qt::Key_Return);
        QVERIFY(!l.editing());
        QCOMPARE(local_db_path(), program.dbPath());
    }

    // The launcher keeps its size: a path edit swaps CLOSE for Save/Cancel in the same room, and neither
    // the edit, a path that does not open, Cancel nor Save makes the window or its buttons taller. Its
    // size is fixed, so the window manager offers no maximise box; its title stands whole.
    void keepsItsSize()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Launcher l;
        QApplication::processEvents();
        brixtest::keepShot(&l.form, QStringLiteral("wide-launcher-opened"));
        const QSize opened = l.form.size();
        const int buttonHeight = l.button("btQW")->height();
        QCOMPARE(l.form.minimumSize(), l.form.maximumSize());
        QVERIFY(!(l.form.windowFlags() & Qt::WindowMaximizeButtonHint));
        const QStringList cut = brixtest::titleProblems(&l.form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        QStringList grew;
        auto check = [&](const char* step) {
            QApplication::processEvents();
            if (l.form.size() != opened || l.button("btQW")->height() != buttonHeight)
                grew << QStringLiteral("%1: %2x%3, button %4 (opened %5x%6, button %7)")
                            .arg(QLatin1String(step)).arg(l.form.width()).arg(l.form.height()).arg(l.button("btQW")->height())
                            .arg(opened.width()).arg(opened.height()).arg(buttonHeight);
        };
        QTest::keyClicks(l.path()->lineEdit(), QStringLiteral("x"));
        check("typed");
        QVERIFY(l.editing());
        brixtest::keepShot(&l.form, QStringLiteral("wide-launcher-editing"));
        QTest::mouseClick(l.button("btCancel"), Qt::LeftButton);
        check("cancelled");
        l.path()->setText(program.file(QStringLiteral("missing.accdb")));
        check("path that does not open");
        QTest::mouseClick(l.button("btCancel"), Qt::LeftButton);
        check("cancelled again");
        QVERIFY(!l.editing());
        QVERIFY2(grew.isEmpty(), qPrintable(grew.join("; ")));
    }

    void pathFromTheChooser()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const QString other = program.file(QStringLiteral("chosen.accdb"));
        QVERIFY(QFile::copy(program.dbPath(), other));
        Launcher l;
        brixtest::answerFileDialog(other);
        l.path()->buttonClicked(0);
        QCOMPARE(l.path()->text(), other);
        QVERIFY(l.editing());
        QVERIFY(l.showsConnected());
    }

    void closingWritesAnUnsavedEdit()
    {
        brixtest::TempProgram program;
        {
            Launcher l;
            l.path()->setText(QStringLiteral("./Edited.accdb"));
            QTest::mouseClick(l.button("btClose"), Qt::LeftButton);
            QVERIFY(!l.form.isVisible());
        }
        QVERIFY(program.readIni().contains(QStringLiteral("BRIXDBPath=./Edited.accdb")));
    }

    // A name typed in the box is one file for the lamp, for the saved setting and for every module: below
    // the program folder (never the working folder), in the case it was typed.
    void typedPathIsOneFile_data() { typedpaths::addRows(); }
    void typedPathIsOneFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const QString expected = typedpaths::place(program, typed, file, false);
        QVERIFY(!expected.isEmpty());

        Launcher l;
        l.path()->setText(typed);
        QVERIFY2(l.showsConnected(), qPrintable(l.form.connectionError()));
        QCOMPARE(l.form.connectedPath(), expected);
        QTest::mouseClick(l.button("btSave"), Qt::LeftButton);
        QVERIFY(l.modulesEnabled());
        QCOMPARE(local_db_path(), expected);
        QCOMPARE(open_local_db().path(), expected);
        QVERIFY(brixtest::callEntry(QStringLiteral("Abernel"), "update_db") != 0);  // a library opens it too

        // Shown again, the form reads the saved setting and stays on the same file.
        l.form.hide();
        l.form.show();
        QVERIFY(l.showsConnected());
        QCOMPARE(l.form.connectedPath(), expected);
    }

    // Whatever works on the saved database asks first while an edit is unsaved: No (the default) keeps
    // the edit and starts nothing, Yes lets the edit go and goes on.
    void unsavedEditAsksBeforeLeaving()
    {
        brixtest::TempProgram program;
        Launcher l;
        const QString typed = program.file(QStringLiteral("typed.accdb"));
        l.path()->setText(typed);
        QVERIFY(l.editing());
        int abouts = 0;
        auto answerAbout = [&] {
            brixtest::onModal(QStringLiteral("Taboutform"), [&](QWidget* w) {
                ++abouts;
                qobject_cast<QDialog*>(w)->reject();
            });
        };
        answerAbout();  // waits for the one about box the Yes below lets open

        brixtest::MessageRecorder rec(QMessageBox::No);
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Cancel Changes?")});
        QCOMPARE(rec.messages.first().kind, brix::ui::MsgKind::Confirmation);
        QCOMPARE(rec.messages.first().defaultButton, QMessageBox::No);
        QCOMPARE(abouts, 0);
        QCOMPARE(l.path()->text(), typed);
        QVERIFY(l.editing());

        // Escape asks the same.
        l.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.form));
        QTest::keyClick(&l.form, Qt::Key_Escape);
        QCOMPARE(rec.messages.size(), 2);
        QVERIFY(l.editing());
        QVERIFY(l.form.isVisible());

        rec.setAnswer(QMessageBox::Yes);
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(rec.messages.size(), 3);
        QCOMPARE(abouts, 1);
        QCOMPARE(l.path()->text(), program.dbPath());
        QVERIFY(!l.editing());
        QVERIFY(l.showsConnected());

        // With nothing edited nothing is asked.
        answerAbout();
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(rec.messages.size(), 3);
        QCOMPARE(abouts, 2);
    }

    // Closing saves the box; when an edit cannot be saved, the user is told and the form stays open
    // with the edit.
    void closingWhenTheEditCannotBeSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("iniIsFolder");
        QTest::newRow("settings file is a folder") << "/data/edited.accdb" << true;
        QTest::newRow("name the settings file cannot hold") << QStringLiteral("/data/\u6e56.accdb") << false;
    }
    void closingWhenTheEditCannotBeSaved()
    {
        QFETCH(QString, typed);
        QFETCH(bool, iniIsFolder);
        brixtest::TempProgram program;
        QTemporaryDir elsewhere;  // the fallback of an unreadable settings file lies in the working folder
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        auto restore = qScopeGuard([&] { QDir::setCurrent(cwd); });
        if (iniIsFolder)
            QDir().mkpath(program.iniPath());
        Launcher l;
        l.path()->setText(typed);
        brixtest::MessageRecorder rec;
        QTest::mouseClick(l.button("btClose"), Qt::LeftButton);
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().kind, brix::ui::MsgKind::Error);
        QVERIFY(l.form.isVisible());
        QCOMPARE(l.path()->text(), typed);
        QVERIFY(l.editing());

        // Once the edit is let go, closing goes through.
        QTest::mouseClick(l.button("btCancel"), Qt::LeftButton);
        QTest::mouseClick(l.button("btClose"), Qt::LeftButton);
        QVERIFY(!l.form.isVisible());
        QCOMPARE(rec.messages.size(), 1);
    }

    void badDatabasesShowDisconnected_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("not a database") << "junk";
        QTest::newRow("wrong password") << "otherkey";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("no configure table") << "empty";
    }
    void badDatabasesShowDisconnected()
    {
        QFETCH(QString, kind);
        brixtest::TempProgram program;
        QString path = program.file(QStringLiteral("bad.accdb"));
        if (kind == QLatin1String("folder")) {
            path = program.file(QStringLiteral("afolder"));
            QDir().mkpath(path);
        } else if (kind == QLatin1String("junk")) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("not a database at all");
        } else if (kind == QLatin1String("otherkey")) {
            brix::db::Connection::createFile(path, QStringLiteral("another key"));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(program.makeDatabase());
            QVERIFY(QFile::copy(program.dbPath(), path));
            brix::db::closeAllConnections();
            QFile::remove(program.dbPath());
            // Same password, but no tables of ours.
            brix::db::Connection::openFile(path, password()).execScript(QStringLiteral("DROP TABLE configure;"));
        }
        brix::db::closeAllConnections();
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIXDBPath=%1\n").arg(path));
        const QByteArray before = brixtest::fileBytes(path);

        Launcher l;
        QVERIFY(l.showsDisconnected());
        QVERIFY(!l.modulesEnabled());
        QVERIFY(l.button("btLotNumbers")->isEnabled());
        // The cause, for whoever looks.
        QVERIFY(!l.form.connectionError().isEmpty());
        QCOMPARE(l.panel()->lampLight()->toolTip(), l.form.connectionError());
        QCOMPARE(brixtest::fileBytes(path), before);
        QCOMPARE(QFileInfo::exists(path), kind != QLatin1String("missing"));
        QVERIFY(!QFile::exists(program.dbPath()));  // the default was not made in its place
    }

    void unreadableSettingsFile()
    {
        brixtest::TempProgram program;
        QDir().mkpath(program.iniPath());  // a folder where the settings file should be
        // The fallback path is relative: run where no database lies.
        QTemporaryDir elsewhere;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        auto restore = qScopeGuard([&] { QDir::setCurrent(cwd); });
        Launcher l;
        QVERIFY(l.showsDisconnected());
        QVERIFY(!QFile::exists(program.dbPath()));
        l.form.close();
        QVERIFY(QFileInfo(program.iniPath()).isDir());  // nothing lost, nothing overwritten
    }

    // Every control is reached by Tab in reading order, from the path box down to CLOSE.
    void tabReachesEveryButton()
    {
        brixtest::TempProgram program;
        Launcher l;
        l.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&l.form));
        auto tabFromThePath = [&](const QString& last) {
            l.path()->lineEdit()->setFocus();
            QStringList reached;
            for (int i = 0; i < 12 && !reached.contains(last); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                reached << QApplication::focusWidget()->objectName();
            }
            return reached;
        };
        QCOMPARE(tabFromThePath(QStringLiteral("btClose")),
                 (QStringList{"button0", "btbackup", "btConfigure", "btconfiguremeters", "btconfiguresites",
                              "btLotNumbers", "btQW", "btWaterLevel", "btClose"}));
        // While the path is edited, Save and Cancel stand where CLOSE was, below the modules.
        l.path()->setText(program.file(QStringLiteral("typed.accdb")));
        QCOMPARE(tabFromThePath(QStringLiteral("btCancel")), (QStringList{"button0", "btLotNumbers", "btSave", "btCancel"}));
    }

    // Menus, their items and the buttons carry mnemonics, none taken twice in one place.
    void mnemonics()
    {
        brixtest::TempProgram program;
        Launcher l;
        QStringList menuKeys;
        for (QAction* menu : l.form.menuBar()->actions()) {
            QVERIFY2(menu->text().contains(QLatin1Char('&')), qPrintable(menu->text()));
            menuKeys << menu->text().section(QLatin1Char('&'), 1).left(1).toUpper();
            for (QAction* item : menu->menu()->actions())
                QVERIFY2(item->text().contains(QLatin1Char('&')), qPrintable(item->text()));
        }
        QStringList buttonKeys;
        for (QPushButton* b : l.form.findChildren<QPushButton*>()) {
            QVERIFY2(b->text().contains(QLatin1Char('&')), qPrintable(b->objectName()));
            if (b->objectName() != QLatin1String("btCancel"))  // shown only while CLOSE is not
                buttonKeys << b->text().section(QLatin1Char('&'), 1).left(1).toUpper();
        }
        QCOMPARE(QSet<QString>(menuKeys.begin(), menuKeys.end()).size(), menuKeys.size());
        QCOMPARE(QSet<QString>(buttonKeys.begin(), buttonKeys.end()).size(), buttonKeys.size());
    }

    // The launcher stays above the other windows.
    void launcherStaysOnTop()
    {
        brixtest::TempProgram program;
        Launcher l;
        QVERIFY(l.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(l.form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The about box opens in the middle of the screen, and has a button: Enter closes it.
    void aboutBoxHasAButton()
    {
        brixtest::TempProgram program;
        Launcher l;
        QPoint aboutCentre, screenCentre;
        bool closed = false;
        brixtest::onModal(QStringLiteral("Taboutform"), [&](QWidget* w) {
            aboutCentre = w->frameGeometry().center();
            screenCentre = w->screen()->availableGeometry().center();
            auto* box = w->findChild<QDialogButtonBox*>();
            QVERIFY(box && !box->buttons().isEmpty());
            QTest::keyClick(w, Qt::Key_Return);
            closed = !w->isVisible();
        });
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QVERIFY(closed);
        QVERIFY2((aboutCentre - screenCentre).manhattanLength() <= 4, "the about box is not centred on the screen");
        QVERIFY(l.form.isVisible());
    }

    // Every module call, against a program folder of its own: with a library linked in under the module's
    // name, its entry runs once while the launcher is hidden, and the launcher shows again afterwards;
    // without the library the load-failure text is shown, over the launcher shown again; with a library
    // that lacks the entry, the "nill" text where there is one.
    void moduleCalls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("loadFailure");
        QTest::addColumn<QString>("missingEntry");
        const QList<QStringList> rows{
            {"btQW", "Tessvik", "qwcontrol", "Unable to Load  TessvikDLL", "@qwcontrol is nill! "},
            {"btWaterLevel", "Borrun", "WaterLevelControl", "Unable to Load  BorrunDLL", "@WaterLevelControl is nill! "},
            {"btconfiguremeters", "Camvet", "show_field_meters", "Unable to Load Camvet DLL", ""},
            {"btconfiguresites", "Zandrick", "sitesearch_full", "Unable to Load Zandrick DLL", ""},
            {"btLotNumbers", "Lirrow", "get_lot", "Unable to Load Lirrow DLL", ""},
            {"btConfigure", "Quandel", "manage_asr_template", "Unable to Load Quandel DLL", ""},
            {"PerformQuarterlyUpdate1", "Osmire", "sync_quarterlyupdate", "Unable to Load  Osmire.dll",
             "@sync_quarterlyupdate is nill! "},
        };
        for (const QStringList& r : rows)
            QTest::newRow(qPrintable(r.at(0))) << r.at(0) << r.at(1) << r.at(2) << r.at(3) << r.at(4);
    }
    void moduleCalls()
    {
        QFETCH(QString, control);
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, loadFailure);
        QFETCH(QString, missingEntry);

        ProgramFolder aliased;
        QVERIFY(aliased.ok && aliased.linkAs(QStringLiteral(BRIX7_TEST_MODULE), library.toLower()));
        auto seen = aliased.press(control);
        QVERIFY2(!seen.contains(QStringLiteral("error")), qPrintable(seen.value(QStringLiteral("error"))));
        QCOMPARE(seen.value(QStringLiteral("calls")), entry + QStringLiteral(":hidden"));
        QCOMPARE(seen.value(QStringLiteral("messages")), QString());
        QCOMPARE(seen.value(QStringLiteral("shownAfter")), QStringLiteral("1"));
        QCOMPARE(seen.value(QStringLiteral("connectedAfter")), QStringLiteral("1"));

        ProgramFolder missing;
        QVERIFY(missing.ok);
        seen = missing.press(control);
        QVERIFY2(!seen.contains(QStringLiteral("error")), qPrintable(seen.value(QStringLiteral("error"))));
        QCOMPARE(seen.value(QStringLiteral("calls")), QString());
        QCOMPARE(seen.value(QStringLiteral("messages")), loadFailure);
        QCOMPARE(seen.value(QStringLiteral("shownAtMessage")), QStringLiteral("1"));
        QCOMPARE(seen.value(QStringLiteral("shownAfter")), QStringLiteral("1"));

        ProgramFolder entryless;  // the upgrade's library has none of the modules' entries
        QVERIFY(entryless.ok && entryless.linkAs(brix::libraryFolder() + QStringLiteral("Abernel.so"), library));
        seen = entryless.press(control);
        QVERIFY2(!seen.contains(QStringLiteral("error")), qPrintable(seen.value(QStringLiteral("error"))));
        QCOMPARE(seen.value(QStringLiteral("calls")), QString());
        QCOMPARE(seen.value(QStringLiteral("messages")), missingEntry);
        QCOMPARE(seen.value(QStringLiteral("shownAfter")), QStringLiteral("1"));
    }

    void configureSitesAddsASiteTheSearchFinds()
    {
        brixtest::TempProgram program;
        Launcher l;
        brixtest::onModal(QStringLiteral("Tsitesearchform"), [](QWidget* search) {
            brixtest::onModal(QStringLiteral("Tsiteeditform"), [search](QWidget* editor) {
                editor->findChild<QComboBox*>(QStringLiteral("agency_cd"))->setCurrentText(QStringLiteral("BRIX"));
                editor->findChild<QLineEdit*>(QStringLiteral("site_no"))->setText(QStringLiteral("07144100"));
                editor->findChild<QLineEdit*>(QStringLiteral("station_nm"))->setText(QStringLiteral("Little Tarrow R nr Kelbury"));
                brixtest::onModal(QStringLiteral("Tsitesearchform"), [](QWidget* s) {
                    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btCancel")), Qt::LeftButton);
                });
                QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("btSave")), Qt::LeftButton);
            });
            QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("btAdd")), Qt::LeftButton);
        });
        QTest::mouseClick(l.button("btconfiguresites"), Qt::LeftButton);
        QVERIFY(l.form.isVisible());

        brix::Library zandrick(QStringLiteral("Zandrick.dll"), QStringLiteral("Unable to Load Zandrick DLL"));
        auto sitesearch_full = zandrick.entry<sitesearch_full_t>("sitesearch_full");
        QString search = QStringLiteral("07144100"), station;
        int siteId = -1;
        brixtest::onModal(QStringLiteral("Tsitesearchform"), [](QWidget* s) {
            QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btSelect")), Qt::LeftButton);
        });
        QVERIFY(sitesearch_full(search, station, &siteId) != 0);
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT station_nm FROM sitefile WHERE site_id = :id"),
                                     {{QStringLiteral("id"), siteId}}).toString(),
                 QStringLiteral("Little Tarrow R nr Kelbury"));
    }

    // CLOSE ends the launcher's process whatever a library left behind, and the log names what was left:
    // a window still open kept the event loop going, a task that never ends in Qt's pool kept the
    // application's destructor waiting, a running thread handed to the application aborted the process.
    void closeEndsTheProcess_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("named");
        QTest::newRow("nothing") << QString() << QString();
        QTest::newRow("window left open") << QStringLiteral("window") << QStringLiteral("window QWidget \"LEFT OPEN\"");
        QTest::newRow("task in the pool") << QStringLiteral("pool") << QStringLiteral("thread pool: 1 task(s) running");
        QTest::newRow("thread of the application") << QStringLiteral("thread") << QStringLiteral("object QThread leftWorker (running)");
        QTest::newRow("thread deaf to a stop") << QStringLiteral("stubborn") << QStringLiteral("object QThread stubbornWorker (running)");
        QTest::newRow("thread of the library's own") << QStringLiteral("worker") << QStringLiteral("thread ");
    }
    void closeEndsTheProcess()
    {
        QFETCH(QString, leave);
        QFETCH(QString, named);
        ProgramFolder folder;
        QVERIFY(folder.ok && folder.linkAs(QStringLiteral(BRIX7_TEST_MODULE), QStringLiteral("Tessvik")));
        QString said;
        const QString failure = folder.session(QStringLiteral("btQW"), leave, said);
        QVERIFY2(failure.isEmpty(), qPrintable(failure + QStringLiteral("\n") + said));
        QVERIFY2(said.contains(QLatin1String("calls=qwcontrol:hidden")), qPrintable(said));
        if (named.isEmpty())
            QVERIFY2(!said.contains(QLatin1String("still there at the end of the session")), qPrintable(said));
        else
            QVERIFY2(said.contains(QLatin1String("still there at the end of the session: ") + named), qPrintable(said));
    }

    // A title bar shows each window's own caption and nothing after it: on a real X display the title
    // that the window system gets (_NET_WM_NAME, set by Qt itself) is the caption alone, where the
    // program's name "BRIX 7" once followed every one of them.
    void titlesOnAnXDisplay_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("launcher") << "launcher" << "BRIX 7.2";
        QTest::newRow("question") << "question" << "Confirm";
        QTest::newRow("about box") << "about" << "About BRIX";
    }
    void titlesOnAnXDisplay()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        if (m_xTitles.isEmpty()) {  // one launcher on one display for the whole table
            if (brixtest::XServer::program().isEmpty())
                QSKIP("no Xvfb on this machine");
            brixtest::XServer x;
            QVERIFY2(!x.display.isEmpty(), "Xvfb did not start");
            ProgramFolder folder;
            QVERIFY(folder.ok);
            m_xTitles = folder.titlesOn(x.display);
        }
        QVERIFY2(!m_xTitles.contains(QStringLiteral("error")), qPrintable(m_xTitles.value(QStringLiteral("error"))));
        QCOMPARE(m_xTitles.value(window, QStringLiteral("(not seen)")), title);
    }

    // Two real launchers: the second says so and ends; the first runs on.
    void secondInstanceRefused()
    {
        ShippedLauncher launcher;
        QVERIFY(launcher.ok);

        QProcess first;
        first.setProcessEnvironment(launcher.env);
        first.start(launcher.exe, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(launcher.runtime.path()).entryList({QStringLiteral("brix7-*.lock")}, QDir::Files).isEmpty(),
                                 20000);

        QProcess second;
        second.setProcessEnvironment(launcher.env);
        second.start(launcher.exe, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains(
                     "BRIX 7  is already running. If it has become unresponsive, close it from the task manager, or reboot the computer"),
                 "the second launcher did not say why it ended");
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(5000);
    }

    // A lock file that cannot be opened says nothing of another copy: the launcher names the file and the
    // system's reason and ends. Root ignores file modes, so the place is made unusable by a folder standing
    // in it, or by a read-only mount of the runtime folder in a mount namespace of the launcher's own.
    void unusableLockFile_data()
    {
        QTest::addColumn<bool>("readOnlyMount");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in its place") << false << QStringLiteral("Is a directory");
        QTest::newRow("read-only folder") << true << QStringLiteral("Read-only file system");
    }
    void unusableLockFile()
    {
        QFETCH(bool, readOnlyMount);
        QFETCH(QString, reason);
        ShippedLauncher launcher;
        QVERIFY(launcher.ok);
        const QString lock = launcher.runtime.filePath(QStringLiteral("brix7-%1.lock").arg(::getuid()));
        QProcess p;
        p.setProcessEnvironment(launcher.env);
        if (readOnlyMount) {
            if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
                QSKIP("no mount namespace can be made here");
            p.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\""),
                                                QStringLiteral("sh"), launcher.runtime.path(), launcher.exe});
        } else {
            QVERIFY(QDir().mkdir(lock));
            p.start(launcher.exe, {});
        }
        QVERIFY(p.waitForFinished(20000));
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(!said.contains(QLatin1String("already running")), qPrintable(said));
        QVERIFY2(said.contains(QLatin1String("File: ") + lock + QLatin1Char('\n')), qPrintable(said));
        QVERIFY2(said.contains(QLatin1String("Reason: ") + reason), qPrintable(said));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Nothing was put in the folder's place or beside it.
        QCOMPARE(QFileInfo(lock).isDir(), !readOnlyMount);
        QCOMPARE(QDir(launcher.runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), readOnlyMount ? 0 : 1);
    }
};

// "--press <control>": a launcher in this program's folder (see ProgramFolder); presses the control once
// and prints what it saw.
int pressChild(const QString& control)
{
    QStringList texts;
    bool shownAtMessage = true;
    TBrix7MainForm* launcher = nullptr;
    brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
        texts << r.text;
        shownAtMessage = shownAtMessage && launcher && launcher->isVisible();
        return QMessageBox::Ok;
    });
    TBrix7MainForm form;
    launcher = &form;
    form.show();
    // The start-up upgrades and connects on its own thread: as long as that takes on a busy machine.
    if (!QTest::qWaitFor([&] { return form.startupFinished(); }, 300000) || !form.localDBconnected()) {
        std::fprintf(stderr, "not connected: %s\n", qPrintable(form.connectionError()));
        return 2;
    }
    if (auto* b = form.findChild<QPushButton*>(control))
        b->click();
    else if (auto* a = form.findChild<QAction*>(control))
        a->trigger();
    std::printf("calls=%s\nmessages=%s\nshownAtMessage=%d\nshownAfter=%d\nconnectedAfter=%d\n",
                qPrintable(qApp->property("launcherCalls").toStringList().join(QLatin1Char(','))),
                qPrintable(texts.join(QLatin1Char('|'))), shownAtMessage ? 1 : 0, form.isVisible() ? 1 : 0,
                form.localDBconnected() ? 1 : 0);
    brix::ui::MessageBox::setAnswerer({});
    return 0;
}

// "--whole-session <control>" (QApplication takes "--session" as its own): a whole session of a launcher in
// this program's folder, as the program runs it (main.cpp): presses the control, then CLOSE, and ends the
// way the program ends.
int sessionChild(const QString& control)
{
    TBrix7MainForm form;
    QTimer::singleShot(0, &form, [&] {
        if (!QTest::qWaitFor([&] { return form.startupFinished(); }, 20000) || !form.localDBconnected()) {
            std::fprintf(stderr, "not connected: %s\n", qPrintable(form.connectionError()));
            QCoreApplication::exit(2);
            return;
        }
        form.findChild<QPushButton*>(control)->click();
        std::fprintf(stderr, "calls=%s\n", qPrintable(qApp->property("launcherCalls").toStringList().join(QLatin1Char(','))));
        form.findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    const int code = brix::ui::runMainWindow(&form);
    brix::ui::endSession(&form, code);
    return code;
}

// The title that the X server holds for `w`'s window: what a window manager writes in its title bar.
QString xTitle(QWidget* w)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle())
        return QStringLiteral("(no X window)");
    xcb_connection_t* c = x11->connection();
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    // On the window's own connection: the answer comes after every change Qt has asked of the server.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(w->winId()), atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr);
    const QString title = r ? QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                                xcb_get_property_value_length(r))
                            : QStringLiteral("(no _NET_WM_NAME)");
    std::free(r);
    return title;
}

// The X title of the modal window that `open` shows, which is then closed.
QString titleOfModal(const std::function<void()>& open)
{
    QString title = QStringLiteral("(did not open)");
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        look.stop();
        title = xTitle(w);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            w->close();
    });
    look.start();
    open();
    return title;
}

// "--titles": a launcher in this program's folder, set up as the program sets itself up (main.cpp), on the
// X display it was given; prints the title of each of its windows as the X server holds it.
int titlesChild()
{
    TBrix7MainForm::setUpApplication();
    TBrix7MainForm form;
    form.show();
    if (!QTest::qWaitFor([&] { return form.startupFinished(); }, 300000)) {
        std::fprintf(stderr, "the start-up did not end\n");
        return 2;
    }
    const QString question = titleOfModal([&] { brix::ui::MessageBox::question(&form, QStringLiteral("Go on?")); });
    const QString about = titleOfModal([&] { form.findChild<QAction*>(QStringLiteral("About1"))->trigger(); });
    std::printf("launcher=%s\nquestion=%s\nabout=%s\n", xTitle(&form).toUtf8().constData(),
                question.toUtf8().constData(), about.toUtf8().constData());
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--press") && app.arguments().size() == 3)
        return pressChild(app.arguments().at(2));
    if (app.arguments().value(1) == QLatin1String("--whole-session") && app.arguments().size() == 3)
        return sessionChild(app.arguments().at(2));
    if (app.arguments().value(1) == QLatin1String("--titles") && app.arguments().size() == 2)
        return titlesChild();
    TestBrix7 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_brix7.moc"
