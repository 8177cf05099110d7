// The launcher: database path, connection state, module buttons, single instance.

#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Zandrick.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using brix::ui::ButtonEdit;

namespace {

const char* const kModuleButtons[] = {"btconfiguresites", "btconfiguremeters", "btQW", "btWaterLevel", "btConfigure", "btbackup"};

struct Launcher {
    TBrix7MainForm form;
    Launcher() { form.show(); }
    ButtonEdit* path() { return form.findChild<ButtonEdit*>(QStringLiteral("BRIXdbpath")); }
    ButtonEdit* indicator() { return form.findChild<ButtonEdit*>(QStringLiteral("dbconnected")); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
    QWidget* panel(const char* name) { return form.findChild<QWidget*>(QLatin1String(name)); }

    bool showsConnected() { return indicator()->isButtonVisible(0) && !indicator()->isButtonVisible(1); }
    bool showsDisconnected() { return !indicator()->isButtonVisible(0) && indicator()->isButtonVisible(1); }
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
    bool editing() { return panel("SavebtnPanel")->isVisible() && !panel("CloseBtnPanel")->isVisible(); }
};

}  // namespace

class TestBrix7 : public QObject {
    Q_OBJECT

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
        QCOMPARE(l.indicator()->button(0)->text(), QStringLiteral("DB Connected"));
        QCOMPARE(l.indicator()->button(1)->text(), QStringLiteral("DB Disconnected"));
        QCOMPARE(l.form.windowTitle(), QStringLiteral("BRIX 7.2"));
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
    void typedPathIsOneFile_data()
    {
        QTest::addColumn<QString>("typed");  // "@" stands for the program folder
        QTest::addColumn<QString>("file");   // where the database lies, below the program folder
        QTest::newRow("bare name") << "Field.ACCDB" << "Field.ACCDB";
        QTest::newRow("./ name") << "./Field.ACCDB" << "Field.ACCDB";
        QTest::newRow("sub folder") << "sub/Field.ACCDB" << "sub/Field.ACCDB";
        QTest::newRow("mixed case") << "./fIELD.AccDb" << "fIELD.AccDb";
        QTest::newRow("with blanks") << "  Field.ACCDB " << "Field.ACCDB";
        QTest::newRow("absolute") << "@sub/Field.ACCDB" << "sub/Field.ACCDB";
    }
    void typedPathIsOneFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const QString expected = program.file(file);
        QDir().mkpath(QFileInfo(expected).path());
        brix::db::closeAllConnections();
        QVERIFY(QFile::rename(program.dbPath(), expected));
        typed.replace(QLatin1Char('@'), program.folder());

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

    // Whatever works on the saved database asks first while an edit is unsaved: No keeps the edit and
    // starts nothing, Yes lets the edit go and goes on.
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
        QCOMPARE(abouts, 0);
        QCOMPARE(l.path()->text(), typed);
        QVERIFY(l.editing());

        rec.setAnswer(QMessageBox::Yes);
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(abouts, 1);
        QCOMPARE(l.path()->text(), program.dbPath());
        QVERIFY(!l.editing());
        QVERIFY(l.showsConnected());

        // With nothing edited nothing is asked.
        answerAbout();
        l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(rec.messages.size(), 2);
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
            brix::db::Connection::openFile(path, [] {
                QString pw;
                access_db_password(pw);
                return pw;
            }()).execScript(QStringLiteral("DROP TABLE configure;"));
        }
        brix::db::closeAllConnections();
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIXDBPath=%1\n").arg(path));
        const QByteArray before = brixtest::fileBytes(path);

        Launcher l;
        QVERIFY(l.showsDisconnected());
        QVERIFY(!l.modulesEnabled());
        QVERIFY(l.button("btLotNumbers")->isEnabled());
        QVERIFY(!l.indicator()->toolTip().isEmpty());  // the cause, for whoever looks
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

    void failedModuleLoadShowsTheFormAgain_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("message");
        QTest::newRow("btQW") << "btQW" << "Tessvik" << "Unable to Load  TessvikDLL";
        QTest::newRow("btWaterLevel") << "btWaterLevel" << "Borrun" << "Unable to Load  BorrunDLL";
        QTest::newRow("btconfiguremeters") << "btconfiguremeters" << "Camvet" << "Unable to Load Camvet DLL";
        QTest::newRow("btconfiguresites") << "btconfiguresites" << "Zandrick" << "Unable to Load Zandrick DLL";
        QTest::newRow("btLotNumbers") << "btLotNumbers" << "Lirrow" << "Unable to Load Lirrow DLL";
        QTest::newRow("btConfigure") << "btConfigure" << "Quandel" << "Unable to Load Quandel DLL";
        QTest::newRow("quarterly update") << "PerformQuarterlyUpdate1" << "Osmire" << "Unable to Load  Osmire.dll";
    }
    void failedModuleLoadShowsTheFormAgain()
    {
        QFETCH(QString, control);
        QFETCH(QString, library);
        QFETCH(QString, message);
        if (!brix::resolveLibraryFile(library).isEmpty())
            QSKIP("this library is built now; its own tests drive it");
        brixtest::TempProgram program;
        Launcher l;
        bool visibleAtMessage = false;
        QStringList texts;
        brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
            texts << r.text;
            visibleAtMessage = l.form.isVisible();
            return QMessageBox::Ok;
        });
        if (auto* b = l.form.findChild<QPushButton*>(control))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            l.form.findChild<QAction*>(control)->trigger();
        brix::ui::MessageBox::setAnswerer({});
        QCOMPARE(texts, QStringList{message});
        QVERIFY(visibleAtMessage);
        QVERIFY(l.form.isVisible());
        QVERIFY(l.showsConnected());
        QVERIFY(l.modulesEnabled());
    }

    void configureSitesAddsASiteTheSearchFinds()
    {
        brixtest::TempProgram program;
        Launcher l;
        brixtest::onModal(QStringLiteral("Tsitesearchform"), [](QWidget* search) {
            brixtest::onModal(QStringLiteral("Tsiteeditform"), [search](QWidget* editor) {
                editor->findChild<QComboBox*>(QStringLiteral("agency_cd"))->setCurrentText(QStringLiteral("BRIX"));
                editor->findChild<QLineEdit*>(QStringLiteral("site_no"))->setText(QStringLiteral("07144100"));
                editor->findChild<QLineEdit*>(QStringLiteral("station_nm"))->setText(QStringLiteral("Little Arkansas R nr Sedgwick"));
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
                 QStringLiteral("Little Arkansas R nr Sedgwick"));
    }

    // Two real launchers: the second says so and ends; the first runs on.
    void secondInstanceRefused()
    {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRIX_AUTO_ANSWER"), QStringLiteral("1"));
        const QString exe = brix::libraryFolder() + QStringLiteral("brix7");

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime.path()).entryList({QStringLiteral("brix7-*.lock")}, QDir::Files).isEmpty(), 20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(exe, {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains(
                     "BRIX 7  is already running. If it has become unresponsive, close it from the task manager, or reboot the computer"),
                 "the second launcher did not say why it ended");
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished(5000);
    }
};

QTEST_MAIN(TestBrix7)
#include "test_brix7.moc"
