// The on-screen pickers: what each key does to the display, and that the output is written only on OK.

#include "common/entries/Vandrel.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using brix::text::fromTDateTime;
using brix::text::isoToTDateTime;

using brixtest::whenModal;

namespace {

// Drives an open dialog through a list of key names, in order. Entries beginning "key:" or "type:"
// type text, and "display", "End" and "Enter" are special gestures. Any other name is the object
// name of a QPushButton in the dialog, which is clicked. A missing widget fails with its name in
// the message, and because QVERIFY returns from this function, the keys after it are skipped.
void press(QDialog* dlg, const QStringList& keys)
{
    for (const QString& k : keys) {
        // "key:" and a text: typed on the keyboard rather than pressed on the pad.
        if (k.startsWith(QLatin1String("key:"))) {
            // mid(4) drops the four-character prefix, so "key:12" sends the key events "1" then
            // "2" to the dialog itself rather than to the display.
            QTest::keyClicks(dlg, k.mid(4));
            continue;
        }
        // A touch on the display, or the End key: the start value is kept for editing.
        if (k == QLatin1String("display")) {
            // The display is found by object name; mouseClick without a position clicks its
            // centre.
            auto* display = dlg->findChild<QLineEdit*>(QStringLiteral("display"));
            QVERIFY(display);
            QTest::mouseClick(display, Qt::LeftButton);
            continue;
        }
        // "type:" and a text: typed into the time picker's display.
        if (k.startsWith(QLatin1String("type:"))) {
            auto* display = dlg->findChild<QLineEdit*>(QStringLiteral("display"));
            QVERIFY(display);
            // mid(5) drops "type:", so "type:09:05" sends five key events straight to the line
            // edit, bypassing the dialog's own key handling.
            QTest::keyClicks(display, k.mid(5));
            continue;
        }
        if (k == QLatin1String("End")) {
            // Sent to the dialog. In the row "End: edits the start value", "12.5" then End then
            // "3" gives "12.53".
            QTest::keyClick(dlg, Qt::Key_End);
            continue;
        }
        // Enter where the focus is.
        if (k == QLatin1String("Enter")) {
            // The focused widget is used only when it sits in this dialog's window; if focus is
            // null or elsewhere, the dialog itself gets the Return.
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at && at->window() == dlg ? at : dlg, Qt::Key_Return);
            continue;
        }
        // findChild searches recursively by object name, so buttons nested in layouts or frames
        // are still found.
        auto* b = dlg->findChild<QPushButton*>(k);
        QVERIFY2(b, qPrintable(k));
        b->click();
    }
}

// Converts a Latin-1 "yyyy-mm-dd hh:nn:ss" text to the TDateTime double that the time picker takes
// and returns.
double iso(const char* text)
{
    return isoToTDateTime(QString::fromLatin1(text));
}

}  // namespace

// Each test loads the library, looks up an exported entry, and registers a handler for the modal
// dialog before calling that entry. The handler has run by the time the entry returns, and the
// checks after each call rely on what it recorded.
class TestVandrel : public QObject {
    Q_OBJECT

private slots:
    // Columns: the exported entry to call, the start text passed in, the keys pressed, whether the
    // entry returns nonzero, and the text left in the value afterwards. On every unconfirmed row
    // that text equals the start, unchanged.
    void pads_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("result");

        const QString num = QStringLiteral("NumberPad");
        // The count variant shows a TNTC key and hides the point and minus keys, as pads() checks.
        const QString bug = QStringLiteral("BugNumberPad");
        // The start value opens selected: what is typed or pressed replaces it; a touch on the display
        // or the End key keeps it for editing.
        QTest::newRow("typed digits replace the start value") << num << "3" << QStringList{"key:12", "btnOK"} << true << "12";
        QTest::newRow("pad keys replace the start value") << num << "3" << QStringList{"btn1", "btn2", "btnOK"} << true << "12";
        QTest::newRow("typed point replaces the start value") << num << "3" << QStringList{"key:.5", "btnOK"} << true << "0.5";
        QTest::newRow("minus starts a negative value") << num << "4" << QStringList{"btnMinus", "btn7", "btnOK"} << true << "-7";
        // The whole selected "12.5" goes at Back, and 7 then gives "7".
        QTest::newRow("back removes the selected value") << num << "12.5" << QStringList{"btnBack", "btn7", "btnOK"} << true << "7";
        QTest::newRow("typed over a count") << bug << "12" << QStringList{"key:3", "btnOK"} << true << "3";
        QTest::newRow("TNTC over a count") << bug << "12" << QStringList{"key:t", "btnOK"} << true << "TNTC";
        // After a touch, Back works from the end: "12.5" becomes "12.", and 7 makes "12.7".
        QTest::newRow("display touched: edits the start value")
            << num << "12.5" << QStringList{"display", "btnBack", "btn7", "btnOK"} << true << "12.7";
        QTest::newRow("End: edits the start value") << num << "12.5" << QStringList{"End", "key:3", "btnOK"} << true << "12.53";
        QTest::newRow("start trimmed") << num << "  3 " << QStringList{"btnOK"} << true << "3";
        QTest::newRow("no number: first key replaces it") << num << "abc" << QStringList{"btn5", "btnOK"} << true << "5";
        // A lone zero is replaced rather than extended, so 7 gives "7", not "07".
        QTest::newRow("leading zero replaced") << num << "0" << QStringList{"display", "btn7", "btnOK"} << true << "7";
        QTest::newRow("point on empty") << num << "" << QStringList{"btnPoint", "btn5", "btnOK"} << true << "0.5";
        QTest::newRow("second point ignored") << num << "1.5" << QStringList{"display", "btnPoint", "btn2", "btnOK"} << true << "1.52";
        QTest::newRow("minus toggles the sign") << num << "4" << QStringList{"display", "btnMinus", "btnOK"} << true << "-4";
        QTest::newRow("minus twice") << num << "4" << QStringList{"display", "btnMinus", "btnMinus", "btnOK"} << true << "4";
        // "12" with a point added reads "12."; OK returns "12", without the point.
        QTest::newRow("trailing point dropped") << num << "12" << QStringList{"End", "btnPoint", "btnOK"} << true << "12";
        // An empty field is accepted: OK returns true with an empty value.
        QTest::newRow("cleared field") << num << "7" << QStringList{"btnClear", "btnOK"} << true << "";
        QTest::newRow("cancel leaves the value") << num << "12.5" << QStringList{"btn9", "btnCancel"} << false << "12.5";
        // OK is refused on "abc", so the dialog stays open until Cancel closes it, and the value
        // is left as it was.
        QTest::newRow("no OK on a non-number") << num << "abc" << QStringList{"btnOK", "btnCancel"} << false << "abc";
        QTest::newRow("no OK on a lone minus") << num << "" << QStringList{"btnMinus", "btnOK", "btnCancel"} << false << "";
        // The pad takes what the fields take, by the system's one number rule: a comma is no decimal
        // point, typed or as start value.
        QTest::newRow("no OK on a comma start") << num << "3,5" << QStringList{"btnOK", "btnCancel"} << false << "3,5";
        QTest::newRow("comma start replaced") << num << "3,5" << QStringList{"btn4", "btnOK"} << true << "4";
        // "3," is refused until Back removes the comma, and ".5" then makes "3.5".
        QTest::newRow("typed comma taken back")
            << num << "" << QStringList{"key:3,", "btnBack", "key:.5", "btnOK"} << true << "3.5";
        QTest::newRow("typed point") << num << "" << QStringList{"key:3.5", "btnOK"} << true << "3.5";
        // Accepted and returned as written, not rewritten as "1000".
        QTest::newRow("exponent start is a number") << num << "1e3" << QStringList{"btnOK"} << true << "1e3";
        QTest::newRow("count appended") << bug << "12" << QStringList{"display", "btn3", "btnOK"} << true << "123";
        QTest::newRow("TNTC") << bug << "" << QStringList{"btnTNTC", "btnOK"} << true << "TNTC";
        QTest::newRow("digit after TNTC") << bug << "TNTC" << QStringList{"display", "btn5", "btnOK"} << true << "5";
        QTest::newRow("tntc in any case") << bug << "tntc" << QStringList{"btnOK"} << true << "TNTC";
        QTest::newRow("back removes TNTC whole") << bug << "TNTC" << QStringList{"display", "btnBack", "btnOK"} << true << "";
        QTest::newRow("point and minus are no count keys")
            << bug << "12" << QStringList{"btnPoint", "btnMinus", "btnOK"} << true << "12";
        // Nine digits leave room for one more, so of 1, 2 and 3 only the 1 is kept, giving the ten
        // characters "1234567891".
        QTest::newRow("a count has ten characters at most")
            << bug << "123456789" << QStringList{"display", "btn1", "btn2", "btn3", "btnOK"} << true << "1234567891";
        QTest::newRow("no OK on a decimal count") << bug << "4.5" << QStringList{"btnOK", "btnCancel"} << false << "4.5";
        // TNTC pressed and then cancelled leaves the start "12".
        QTest::newRow("count cancelled") << bug << "12" << QStringList{"btnTNTC", "btnCancel"} << false << "12";
    }
    // In the dialog, this records the selected text before any key is pressed and whether the keys
    // shown match the pad type. It then passes a picture name made from the data tag, with spaces
    // as dashes, before pressing the row's keys.
    void pads()
    {
        QFETCH(QString, entry);
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(bool, confirmed);
        QFETCH(QString, result);

        brix::Library lib(QStringLiteral("Vandrel.dll"), QStringLiteral("Unable to Load Vandrel.dll"));
        auto pad = lib.entry<NumberPad_t>(entry.toLatin1().constData());
        QVERIFY(pad);
        // Starts true, so only a mismatch seen inside the handler fails the check after the call.
        bool keysShown = true;
        QString selected;
        whenModal([&](QDialog* dlg) {
            if (auto* display = dlg->findChild<QLineEdit*>(QStringLiteral("display")))
                selected = display->selectedText();
            const bool count = entry == QLatin1String("BugNumberPad");
            // isVisibleTo(dlg) asks whether each key would show within the dialog, whatever the
            // dialog's own state. TNTC must show exactly on the count pad, and point and minus
            // exactly on the number pad.
            keysShown = dlg->findChild<QPushButton*>("btnTNTC")->isVisibleTo(dlg) == count
                        && dlg->findChild<QPushButton*>("btnPoint")->isVisibleTo(dlg) != count
                        && dlg->findChild<QPushButton*>("btnMinus")->isVisibleTo(dlg) != count;
            brixtest::keepShot(dlg, QStringLiteral("numberpad-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            press(dlg, keys);
        });
        // The pad writes into this string, so a cancelled row must find its start text still
        // there.
        QString value = start;
        QCOMPARE(pad(value) != 0, confirmed);
        QCOMPARE(value, result);
        QVERIFY(keysShown);
        // The user sees that the start value goes at the first key.
        QCOMPARE(selected, start.trimmed().compare(QLatin1String("tntc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TNTC") : start.trimmed());
    }

    // A comma typed on the keyboard shows as typed, the display marked and OK refused, rather than being
    // read as a decimal point.
    void typedCommaIsMarked()
    {
        brix::Library lib(QStringLiteral("Vandrel.dll"), QStringLiteral("Unable to Load Vandrel.dll"));
        auto pad = lib.entry<NumberPad_t>("NumberPad");
        QVERIFY(pad);
        QString shown;
        bool okEnabled = true;
        QColor base;
        whenModal([&](QDialog* dlg) {
            // "3,5" typed to the dialog: the comma has to stay visible as typed.
            QTest::keyClicks(dlg, QStringLiteral("3,5"));
            auto* display = dlg->findChild<QLineEdit*>(QStringLiteral("display"));
            shown = display ? display->text() : QString();
            base = display ? display->palette().color(QPalette::Base) : QColor();
            okEnabled = dlg->findChild<QPushButton*>(QStringLiteral("btnOK"))->isEnabled();
            // Return while OK is disabled must not close the dialog; the Cancel click that follows
            // is what closes it, so the call returns 0 and the empty value stays empty.
            QTest::keyClick(dlg, Qt::Key_Return);
            dlg->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        });
        QString value;
        QCOMPARE(pad(value), 0);
        QCOMPARE(value, QString());
        QCOMPARE(shown, QStringLiteral("3,5"));
        QVERIFY(!okEnabled);
        // The display's Base colour must be the platform red that winColor gives, which is the
        // mark for refused text.
        QCOMPARE(base, QColor(brix::ui::winColor(brix::ui::colors::Red)));
    }

    void pickTime_data()
    {
        // Start is a TDateTime double; NaN stands for no date-time passed in.
        QTest::addColumn<double>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("result");  // ISO; "time only" checks the day 1899-12-30 alone

        // 14:30:45 plus one hour and minus two minutes gives 15:28, and the seconds are dropped to
        // :00.
        QTest::newRow("hour and minutes") << iso("2024-03-05 14:30:45") << QStringList{"btnHourUp", "btnMinuteDown", "btnMinuteDown", "btnOK"}
                                          << true << "2024-03-05 15:28:00";
        // One minute past 23:59 wraps to 00:00 on the same day, not the next.
        QTest::newRow("past midnight keeps the day") << iso("2024-03-05 23:59:00") << QStringList{"btnMinuteUp", "btnOK"} << true
                                                     << "2024-03-05 00:00:00";
        QTest::newRow("cancel") << iso("2024-03-05 14:30:00") << QStringList{"btnHourUp", "btnCancel"} << false
                                << "2024-03-05 14:30:00";
        // Only the date is checked here, since the time of day depends on when the test runs; the
        // date must be TDateTime's day zero.
        QTest::newRow("no date-time in: a time of day out") << std::numeric_limits<double>::quiet_NaN()
                                                            << QStringList{"btnOK"} << true << "time only";
        // The display takes a typed time as every time field of free text does, and refuses what they refuse.
        const double start = iso("2024-03-05 14:30:00");
        QTest::newRow("typed hh:nn") << start << QStringList{"type:09:05", "btnOK"} << true << "2024-03-05 09:05:00";
        // Four digits are read as hhnn, so "0905" is 09:05.
        QTest::newRow("typed digits fill in the colon") << start << QStringList{"type:0905", "btnOK"} << true
                                                        << "2024-03-05 09:05:00";
        // "14:05:30" keeps only hours and minutes: 14:05:00.
        QTest::newRow("typed with seconds: to the minute") << start << QStringList{"type:14:05:30", "btnOK"} << true
                                                           << "2024-03-05 14:05:00";
        QTest::newRow("typed PM") << start << QStringList{"type:2:05 PM", "btnOK"} << true << "2024-03-05 14:05:00";
        // Three digits are no time, so OK is refused and Cancel leaves the start 14:30.
        QTest::newRow("152 is no time: OK refused") << start << QStringList{"type:152", "btnOK", "btnCancel"} << false
                                                    << "2024-03-05 14:30:00";
        QTest::newRow("one-digit minute refused") << start << QStringList{"type:09:3", "btnOK", "btnCancel"} << false
                                                  << "2024-03-05 14:30:00";
        QTest::newRow("hour 24 refused") << start << QStringList{"type:24:00", "btnOK", "btnCancel"} << false
                                         << "2024-03-05 14:30:00";
        // The refused text is selected once the box is answered: the time typed next replaces it, never
        // joins it ("15:2" and "5" made "15:25").
        QTest::newRow("refused time replaced by the next keys") << start << QStringList{"type:152", "Enter", "type:1620", "Enter"}
                                                                << true << "2024-03-05 16:20:00";
        // After the refused "152", Minute Up steps from the last valid time, 14:30, to 14:31.
        QTest::newRow("keys step from the last time shown") << start << QStringList{"type:152", "btnMinuteUp", "btnOK"}
                                                            << true << "2024-03-05 14:31:00";
    }
    void pickTime()
    {
        QFETCH(double, start);
        QFETCH(QStringList, keys);
        QFETCH(bool, confirmed);
        QFETCH(QString, result);

        brix::Library lib(QStringLiteral("Vandrel"), QStringLiteral("Unable to Load Vandrel.dll"));
        auto pick = lib.entry<pickTime_t>("pickTime");
        QVERIFY(pick);
        // Each refused OK says why, naming the text refused.
        brixtest::MessageRecorder boxes;
        whenModal([&](QDialog* dlg) { press(dlg, keys); });
        double value = start;
        // The picker takes a screen point and a pointer to the value, which it reads and, when
        // confirmed, overwrites.
        QCOMPARE(pick(40, 60, &value) != 0, confirmed);
        for (const QString& box : boxes.texts())
            QVERIFY2(box.endsWith(QLatin1String("\" is not a time of day. Type it as hh:nn (24 hours).")), qPrintable(box));
        if (result == QLatin1String("time only"))
            QCOMPARE(fromTDateTime(value).date(), QDate(1899, 12, 30));
        else
            QCOMPARE(brix::text::tdatetimeToIso(value), result);
    }

    // Each number pad opens centred over the window the user works in, with its title whole and every key
    // whole inside it.
    void pickersOpenOverTheirWindow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("number pad") << "NumberPad";
        QTest::newRow("count pad") << "BugNumberPad";
    }
    void pickersOpenOverTheirWindow()
    {
        QFETCH(QString, entry);
        // A shown, active 640x500 window at 60,40 gives the pad a window to centre over.
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Field readings"));
        owner.setGeometry(60, 40, 640, 500);
        owner.show();
        owner.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        brix::Library lib(QStringLiteral("Vandrel.dll"), QStringLiteral("Unable to Load Vandrel.dll"));
        // Starts far off, so the centring check fails if the handler never runs.
        QPoint off(9999, 9999);
        QSize frame;
        QStringList unfit;
        whenModal([&](QDialog* dlg) {
            off = dlg->frameGeometry().center() - owner.frameGeometry().center();
            // Frame size minus client size is the border and title added by the window manager,
            // which is the tolerance for the centring check below.
            frame = dlg->frameGeometry().size() - dlg->size();
            unfit = brixtest::windowFitProblems(dlg) + brixtest::pickerWidthProblems(dlg);
            brixtest::keepShotsOpenAndSmallest(dlg, dlg->objectName());
            // Rejecting closes the pad, so the call returns 0.
            dlg->reject();
        });
        auto pad = lib.entry<NumberPad_t>(entry.toLatin1().constData());
        QVERIFY(pad);
        QString value = QStringLiteral("12");
        QCOMPARE(pad(value), 0);
        // The window manager's frame, added once the picker shows, may shift it by its border and title.
        QVERIFY2(std::abs(off.x()) <= frame.width() + 2 && std::abs(off.y()) <= frame.height() + 2,
                 qPrintable(QStringLiteral("off by %1, %2").arg(off.x()).arg(off.y())));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The time picker opens where the user touched: its top-left corner at the point, pushed back inside
    // the screen where the point is near an edge or off the screen, with its title and keys whole. Points
    // are taken from the screen's own work area, whatever its size.
    void pickTimeOpensAtThePoint_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("inside") << "inside";
        QTest::newRow("near the right edge") << "right";
        QTest::newRow("near the bottom edge") << "bottom";
        QTest::newRow("past the bottom-right corner") << "past corner";
        QTest::newRow("before the top-left corner") << "before corner";
    }
    void pickTimeOpensAtThePoint()
    {
        QFETCH(QString, where);
        // The primary screen's work area, which excludes taskbars, drives every point, so the rows
        // hold on any screen size.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QPoint at;
        if (where == QLatin1String("inside"))
            at = area.topLeft() + QPoint(40, 60);
        else if (where == QLatin1String("right"))
            at = QPoint(area.right() - 5, area.top() + 60);
        else if (where == QLatin1String("bottom"))
            at = QPoint(area.left() + 40, area.bottom() - 5);
        else if (where == QLatin1String("past corner"))
            at = area.bottomRight() + QPoint(500, 500);
        else
            at = area.topLeft() - QPoint(500, 500);

        brix::Library lib(QStringLiteral("Vandrel"), QStringLiteral("Unable to Load Vandrel.dll"));
        auto pick = lib.entry<pickTime_t>("pickTime");
        QVERIFY(pick);
        QRect shown;
        QStringList unfit;
        whenModal([&](QDialog* dlg) {
            shown = dlg->frameGeometry();
            unfit = brixtest::windowFitProblems(dlg) + brixtest::pickerWidthProblems(dlg);
            if (where == QLatin1String("inside"))
                brixtest::keepShot(dlg, QStringLiteral("picktime-at-point"));
            dlg->reject();
        });
        double value = iso("2024-03-05 14:30:00");
        QCOMPARE(pick(at.x(), at.y(), &value), 0);
        const QString got = QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
        // The whole frame, title included, must lie inside the work area.
        QVERIFY2(area.contains(shown), qPrintable(got));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
        if (where == QLatin1String("inside"))
            QCOMPARE(shown.topLeft(), at);
        else if (where == QLatin1String("right"))
            QCOMPARE(shown.top(), at.y());
        else if (where == QLatin1String("bottom"))
            QCOMPARE(shown.left(), at.x());
        else if (where == QLatin1String("before corner"))
            QCOMPARE(shown.topLeft(), area.topLeft());
    }
};

// Creates the application object and runs each private slot, each _data slot feeding the slot of
// the same name row by row.
QTEST_MAIN(TestVandrel)
#include "test_vandrel.moc"
