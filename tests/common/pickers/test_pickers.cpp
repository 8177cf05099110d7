// Picker loaders, date picker, web link, environment, file move, the splash screen, and how the
// shared dialogs open and close.

#include "common/EnvVarUtilSrc.h"
#include "common/OpenBrowserURLSrc.h"
#include "common/SplashScreenU.h"
#include "common/VkThreadedSplashscreenU.h"
#include "common/filefunctionsssrc.h"
#include "common/loadnumpadutilssrc.h"
#include "common/pickdateform.h"
#include "common/yarbserverform.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <sys/stat.h>

#include <functional>
#include <memory>

using brixtest::whenModal;

namespace {

// Each key is the objectName of a child of the dialog, pressed in list order. The name "display"
// is clicked with the mouse as a QLineEdit. Every other name is looked up as a QPushButton child
// and clicked directly.
void press(QDialog* dlg, const QStringList& keys)
{
    for (const QString& k : keys) {
        // A touch on the number pad's display keeps its start value for editing.
        if (k == QLatin1String("display"))
            QTest::mouseClick(dlg->findChild<QLineEdit*>(k), Qt::LeftButton);
        else
            dlg->findChild<QPushButton*>(k)->click();
    }
}

// Opens the file write-only, replacing any earlier content. It returns true only when the open
// succeeds and the write reports every byte, so a short write counts as a failure. For example,
// the 3-byte "new" needs write() to return 3.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Counts a splash as shown only when it is a visible top-level widget with the objectName
// "TVkSplashWindow". A hidden splash window is not counted, nor is one that has been destroyed.
QList<QWidget*> splashWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("TVkSplashWindow") && w->isVisible())
            out << w;
    return out;
}

}  // namespace

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Holds every address handed to open(), in the order received. The tests compare the whole
    // list, which proves that exactly one address reached the desktop.
    QList<QUrl> urls;
public slots:
    // The slot is registered by the name "open" through QDesktopServices::setUrlHandler. For a
    // registered scheme, QDesktopServices::openUrl calls it instead of starting a desktop program.
    void open(const QUrl& u) { urls << u; }
};

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestPickers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup() after every test function, so a splash left up by a failing test
    // does not carry into the next one.
    void cleanup() { hide_splash(); }

    // Each row starts the field at "12.5". In "number OK", touching the display keeps 12.5,
    // btnBack drops the last character to give "12.", and btn4 makes "12.4". Without that touch,
    // the first digit replaces the whole value, so "4" is the result. Both cancelled rows expect
    // false and the untouched "12.5", even after btnClear or btnTNTC.
    void padLoaders_data()
    {
        QTest::addColumn<bool>("countPad");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("result");
        QTest::newRow("number OK") << false << QStringList{"display", "btnBack", "btn4", "btnOK"} << true << "12.4";
        QTest::newRow("number typed over") << false << QStringList{"btn4", "btnOK"} << true << "4";
        QTest::newRow("number cancelled") << false << QStringList{"btnClear", "btnCancel"} << false << "12.5";
        QTest::newRow("count OK") << true << QStringList{"btnTNTC", "btnOK"} << true << "TNTC";
        QTest::newRow("count cancelled") << true << QStringList{"btnTNTC", "btnCancel"} << false << "12.5";
    }
    // whenModal must be armed before the loader is called, because the loader blocks inside the
    // modal dialog until a key closes it. countPad chooses between the count pad and the number
    // pad.
    void padLoaders()
    {
        QFETCH(bool, countPad);
        QFETCH(QStringList, keys);
        QFETCH(bool, confirmed);
        QFETCH(QString, result);
        QString field = QStringLiteral("12.5");
        whenModal([&](QDialog* dlg) { press(dlg, keys); });
        QCOMPARE(countPad ? call_bugnumberpad(field) : call_numberpad(field), confirmed);
        QCOMPARE(field, result);
    }

    // The start time is held as a TDateTime double. After btnHourUp and then Cancel, the loader
    // returns false and the value must still equal start exactly. After btnHourUp and then OK, it
    // returns true and the value reads 09:15:00, one hour later.
    void timeLoader()
    {
        const double start = brix::text::isoToTDateTime(QStringLiteral("2024-06-01 08:15:00"));
        double value = start;
        whenModal([](QDialog* dlg) { press(dlg, {"btnHourUp", "btnCancel"}); });
        QVERIFY(!call_picktime(QPoint(10, 10), value));
        QCOMPARE(value, start);
        whenModal([](QDialog* dlg) { press(dlg, {"btnHourUp", "btnOK"}); });
        QVERIFY(call_picktime(QPoint(10, 10), value));
        QCOMPARE(brix::text::tdatetimeToIso(value), QStringLiteral("2024-06-01 09:15:00"));
    }

    // Pressing Return on the calendar's day grid, its QTableView, stands in for a double click.
    // This must accept the dialog with the chosen date. A second form is closed through cxButton1
    // and must report Rejected.
    void pickDate()
    {
        TPickdateform form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Pickdateform"));
        whenModal([](QDialog* dlg) {
            auto* cal = dlg->findChild<QCalendarWidget*>("MonthCalendar1");
            cal->setSelectedDate(QDate(2023, 2, 14));
            QTest::keyClick(cal->findChild<QTableView*>(), Qt::Key_Return);  // as a double click on the day
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(form.date(), QDate(2023, 2, 14));

        TPickdateform cancelled;
        whenModal([](QDialog* dlg) { press(dlg, {"cxButton1"}); });
        QCOMPARE(cancelled.exec(), int(QDialog::Rejected));
    }

    // The date picker opens with its title whole and its calendar and button whole inside it.
    void pickDateOpensWhole()
    {
        // The owner is shown at a fixed geometry so that the dialog has a real parent window to be
        // placed against.
        QWidget owner;
        owner.setGeometry(60, 40, 640, 500);
        owner.show();
        TPickdateform form(&owner);
        QStringList unfit;
        whenModal([&](QDialog* dlg) {
            // The problems are gathered while the dialog is up and checked only after exec()
            // returns. A QVERIFY inside the lambda would return only from the lambda. reject()
            // ends exec() so the test can go on.
            unfit = brixtest::windowFitProblems(dlg) + brixtest::pickerWidthProblems(dlg);
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("pick-date"));
            dlg->reject();
        });
        form.exec();
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // A shared dialog opens centred over the window that made it, before it is shown.
    void dialogsOpenCentredOverTheirWindow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("date picker") << "TPickdateform";
        QTest::newRow("national server") << "Tyarbserverform";
    }
    void dialogsOpenCentredOverTheirWindow()
    {
        QFETCH(QString, form);
        // The program object lives for the whole test function, through the construction of either
        // form.
        brixtest::TempProgram program;
        QWidget owner;
        owner.setGeometry(40, 60, 900, 700);
        owner.show();
        std::unique_ptr<QDialog> dlg;
        if (form == QLatin1String("TPickdateform"))
            dlg = std::make_unique<TPickdateform>(&owner);
        else
            dlg = std::make_unique<Tyarbserverform>(&owner);
        // The dialog is never shown or executed, so this measures where construction alone placed
        // it. Up to 2 pixels of total offset are allowed: an offset of (1, 1) passes, while (2, 1)
        // fails.
        const QPoint off = dlg->frameGeometry().center() - owner.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1 is off by %2, %3").arg(form).arg(off.x()).arg(off.y())));
    }

    // The national-server form closes only through OK (Enter presses it): the close box and Escape keep it
    // open and show nothing, neither a message box nor a word in the form.
    void serverFormClosesOnlyThroughOk_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << "close box";
        QTest::newRow("Escape") << "Escape";
    }
    void serverFormClosesOnlyThroughOk()
    {
        // The row selects the close route: Escape typed into the password field, or a close
        // request sent to the native window, as the close box does.
        QFETCH(QString, way);
        brixtest::TempProgram program;
        brixtest::MessageRecorder boxes;
        Tyarbserverform f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Only visible labels are collected, so a label that becomes visible or changes its text
        // makes the two snapshots differ.
        const auto shownTexts = [&f] {
            QStringList texts;
            for (const QLabel* l : f.findChildren<QLabel*>())
                if (l->isVisible())
                    texts << l->text();
            return texts;
        };
        const QStringList before = shownTexts();
        auto* passwd = f.findChild<QLineEdit*>(QStringLiteral("passwd"));
        if (way == QLatin1String("Escape"))
            QTest::keyClick(passwd, Qt::Key_Escape);
        else
            f.windowHandle()->close();
        // Lets the close request or key event be handled before the form's state is checked.
        QApplication::processEvents();
        QVERIFY(f.isVisible());
        QVERIFY(!f.closeok());
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shownTexts(), before);
        brixtest::keepShot(&f, QStringLiteral("server-form-after-") + way);
        // Return in the password field acts as OK. It must hide the form with Accepted and still
        // raise no message box.
        QTest::keyClick(passwd, Qt::Key_Return);  // Enter is OK
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // None of these rows is an http, https or nonempty mailto address. The "shell text" row
    // carries an http scheme but is still expected to be refused. The "empty" row holds only
    // spaces.
    void openUrlRefusesWhatIsNoWebAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("ftp") << "ftp://example.org/x";
        QTest::newRow("local path") << "/usr/bin/xterm";
        QTest::newRow("windows path") << "C:\\Windows\\notepad.exe";
        QTest::newRow("shell text") << "http://x.example/\"; rm -rf ~ #";
        QTest::newRow("empty mailto") << "mailto:";
        QTest::newRow("empty") << "   ";
    }
    void openUrlRefusesWhatIsNoWebAddress()
    {
        QFETCH(QString, url);
        UrlCatcher catcher;
        // Catchers are also registered for file, ftp and javascript. If open_url handed any row to
        // the desktop, it would be recorded here instead of launching anything.
        for (const char* s : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), &catcher, "open");
        brixtest::MessageRecorder boxes;
        // open_url returns 0 on refusal, and it must show exactly one message box with the
        // explanation.
        QCOMPARE(open_url(url), 0);
        QVERIFY(catcher.urls.isEmpty());
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().text.startsWith(QStringLiteral("Only web (http, https) and e-mail (mailto)")));
        for (const char* s : {"http", "https", "mailto", "file", "ftp", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }

    void openUrlHandsWebAddressesToTheDesktop_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened");
        QTest::newRow("http, trimmed") << "  http://example.org/qas.shtml?PH_BUF " << "http://example.org/qas.shtml?PH_BUF";
        QTest::newRow("https in capitals") << "HTTPS://Example.org/a" << "https://example.org/a";
        QTest::newRow("no scheme") << "www.example.org/brix" << "http://www.example.org/brix";
        QTest::newRow("mail") << "mailto:brix@example.org" << "mailto:brix@example.org";
    }
    void openUrlHandsWebAddressesToTheDesktop()
    {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        UrlCatcher catcher;
        for (const char* s : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), &catcher, "open");
        brixtest::MessageRecorder boxes;
        // Returns 1 on success. The single address caught must equal the expected text parsed as a
        // QUrl.
        QCOMPARE(open_url(url), 1);
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl(opened)});
        QVERIFY(boxes.messages.isEmpty());
        for (const char* s : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }

    // A set value comes back unchanged. A variable set to empty, an unset variable and an empty
    // name all give an empty QString.
    void envVar()
    {
        qputenv("BRIX_PICKERS_TEST", "C:/oracle/network/admin");
        QCOMPARE(get_env_var(QStringLiteral("BRIX_PICKERS_TEST")), QStringLiteral("C:/oracle/network/admin"));
        qputenv("BRIX_PICKERS_TEST", "");
        QCOMPARE(get_env_var(QStringLiteral("BRIX_PICKERS_TEST")), QString());
        qunsetenv("BRIX_PICKERS_TEST");
        QCOMPARE(get_env_var(QStringLiteral("BRIX_PICKERS_TEST")), QString());
        QCOMPARE(get_env_var(QString()), QString());
    }

    // Both folders sit in one temporary directory, so this move stays on one file system. The CRLF
    // content must arrive byte for byte, with no message box.
    void fileMoveAcrossFolders()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")) && QDir(dir.path()).mkpath(QStringLiteral("b")));
        const QString from = dir.filePath(QStringLiteral("a/TMP.dsn"));
        const QString to = dir.filePath(QStringLiteral("b/YARB.dsn"));
        QVERIFY(writeFile(from, "[ODBC]\r\nDRIVER=x\r\n"));
        brixtest::MessageRecorder boxes;
        QVERIFY(file_move(from, to));
        QVERIFY(!QFile::exists(from));
        QCOMPARE(brixtest::fileBytes(to), QByteArray("[ODBC]\r\nDRIVER=x\r\n"));
        QVERIFY(boxes.messages.isEmpty());
    }

    // /dev/shm is tried as a second place. The move is only meaningful if it lies on another
    // device, because a plain rename cannot cross file systems, so file_move has to copy there.
    void fileMoveAcrossFileSystems()
    {
        QTemporaryDir here;
        QTemporaryDir there(QStringLiteral("/dev/shm/brix-pickers-XXXXXX"));
        if (!there.isValid())
            QSKIP("no second file system to move to");
        // The test is skipped when either stat call fails or both folders report the same st_dev.
        struct stat a {}, b {};
        if (::stat(QFile::encodeName(here.path()).constData(), &a) != 0
            || ::stat(QFile::encodeName(there.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("both folders are on one file system");
        const QString from = here.filePath(QStringLiteral("qwsample"));
        const QString to = there.filePath(QStringLiteral("qwsample"));
        // 200000 bytes are used so that the copy is not a single tiny write.
        const QByteArray bytes(200000, 'q');
        QVERIFY(writeFile(from, bytes));
        QVERIFY(QFile::setPermissions(from, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(file_move(from, to));
        QVERIFY(!QFile::exists(from));
        QCOMPARE(brixtest::fileBytes(to), bytes);
        // The target must keep the source's owner read and write permission and must not gain read
        // access for others.
        QCOMPARE(QFile::permissions(to) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Only the moved file may be present in the target folder afterwards.
        QCOMPARE(QDir(there.path()).entryList(QDir::Files), QStringList{"qwsample"});  // no temporary left
    }

    // Every failure row expects exactly one message that starts with "Unable to move the file "
    // and ends with the reason in the why column.
    void fileMoveFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("target exists") << "exists" << "a file of that name already exists.";
        QTest::newRow("no source") << "missing" << "the file does not exist.";
        QTest::newRow("no target folder") << "nofolder" << "the folder does not exist.";
        QTest::newRow("source is a folder") << "folder" << "it is not a file.";
    }
    void fileMoveFailureSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QString from = dir.filePath(QStringLiteral("TMP.dsn"));
        QString to = dir.filePath(QStringLiteral("YARB.dsn"));
        // The "missing" row writes no source. The "exists" row also writes an older target,
        // "nofolder" aims at a folder that does not exist, and "folder" points the source at a
        // directory instead of the file.
        if (kind != QLatin1String("missing"))
            QVERIFY(writeFile(from, "new"));
        if (kind == QLatin1String("exists"))
            QVERIFY(writeFile(to, "old"));
        if (kind == QLatin1String("nofolder"))
            to = dir.filePath(QStringLiteral("no/such/YARB.dsn"));
        if (kind == QLatin1String("folder")) {
            from = dir.filePath(QStringLiteral("sub"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        }
        brixtest::MessageRecorder boxes;
        QVERIFY(!file_move(from, to));
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().text.startsWith(QStringLiteral("Unable to move the file ")));
        QVERIFY2(boxes.messages.first().text.endsWith(why), qPrintable(boxes.messages.first().text));
        // On failure, nothing may be overwritten or lost. With an existing target, both files keep
        // their bytes. With no target folder, the source stays in place.
        if (kind == QLatin1String("exists")) {  // both files as they were
            QCOMPARE(brixtest::fileBytes(from), QByteArray("new"));
            QCOMPARE(brixtest::fileBytes(to), QByteArray("old"));
        }
        if (kind == QLatin1String("nofolder"))
            QCOMPARE(brixtest::fileBytes(from), QByteArray("new"));
    }

    // The percentage shown comes from the fraction. For example, 0.5 gives 50 and 1/11 ≈ 0.0909
    // gives 9. Values above 1 clamp to 100, while values below 0 and NaN give 0.
    void splashFraction_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("pct");
        QTest::newRow("half") << 0.5 << 50;
        QTest::newRow("step 1 of 11") << 1.0 / 11 << 9;
        QTest::newRow("step 24 of 24") << 1.0 << 100;
        QTest::newRow("above one") << 1.2 << 100;
        QTest::newRow("below zero") << -0.1 << 0;
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void splashFraction()
    {
        QFETCH(double, fraction);
        QFETCH(int, pct);
        TSplashForm form(kImportSplashDesign);
        form.setFraction(fraction);
        QCOMPARE(form.synchPct(), pct);
    }

    // Without a splash, update_splash does nothing. show_splash puts up one window centred within
    // a pixel of the primary screen's available area. A second show_splash, even with another
    // design, keeps the first splash.
    void splashShowUpdateHide()
    {
        QVERIFY(!current_splash());
        update_splash(QStringLiteral("before"), 0.3);  // no splash: nothing happens
        QVERIFY(splashWindows().isEmpty());

        show_splash(kImportSplashDesign);
        TVkThreadedSplashscreen* first = current_splash();
        QVERIFY(first);
        QCOMPARE(splashWindows().size(), 1);
        // A QPointer becomes null when the widget is destroyed, which lets the test show that
        // hide_splash frees the window rather than only hiding it.
        QPointer<QWidget> wnd = first->window();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(wnd->geometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(wnd->geometry().center().y() - area.center().y()) <= 1);

        show_splash(kYarbSynchSplashDesign);  // the first stays
        QCOMPARE(current_splash(), first);
        QCOMPARE(splashWindows().size(), 1);

        // The update must set the status text and draw the bar. The picture is compared with a
        // fresh form set to 0.5, after first confirming that the bar changes the picture at all.
        update_splash(QStringLiteral("Step 1 of 11"), 0.5);
        QCOMPARE(first->statusMessage(), QStringLiteral("Step 1 of 11"));
        TSplashForm half(kImportSplashDesign), none(kImportSplashDesign);
        half.setFraction(0.5);
        const QImage expected = half.picture().toImage();
        QVERIFY(expected != none.picture().toImage());  // the bar shows in the picture
        QCOMPARE(first->Image().toImage(), expected);

        hide_splash();
        QVERIFY(!current_splash());
        QVERIFY(wnd.isNull());
        QVERIFY(splashWindows().isEmpty());
        hide_splash();  // twice: nothing
    }

    void splashStatusBar()
    {
        // Without setUseStatusbar(true), no status bar exists, and messages are dropped even while
        // the splash is shown.
        TVkThreadedSplashscreen quiet;
        quiet.setImage(QPixmap(40, 20));
        quiet.Show();
        quiet.ShowStatusMessage(QStringLiteral("ignored"));
        QVERIFY(!quiet.statusBar());
        QCOMPARE(quiet.statusMessage(), QString());

        QPointer<QWidget> wnd;
        {
            TVkThreadedSplashscreen splash;
            splash.setUseStatusbar(true);
            // A message sent before the splash is visible is ignored, while setLeft and setTop
            // take effect once it is shown at (30, 40).
            splash.ShowStatusMessage(QStringLiteral("not up yet"));  // hidden: ignored
            splash.setLeft(30);
            splash.setTop(40);
            splash.setVisible(true);
            QCOMPARE(splash.statusMessage(), QString());
            QCOMPARE(splash.window()->pos(), QPoint(30, 40));
            splash.ShowStatusMessage(QStringLiteral("Step 3 of 24"));
            QCOMPARE(splash.statusBar()->currentMessage(), QStringLiteral("Step 3 of 24"));
            splash.Hide();
            splash.Show();
            QCOMPARE(splash.statusMessage(), QStringLiteral("Step 3 of 24"));  // the text survives hide and show
            wnd = splash.window();
            QVERIFY(wnd && wnd->isVisible());
        }
        // The splash object was destroyed at the end of the block while still visible, and its
        // window went with it.
        QVERIFY(wnd.isNull());  // freed while visible: the window is gone
    }
};

// QTEST_MAIN builds the application object and runs every test slot of TestPickers.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
