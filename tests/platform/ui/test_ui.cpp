// Shared widgets and the message-box facade.

#include "platform/singleinstance.h"
#include "platform/ui/appstyle.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/colors.h"
#include "platform/ui/datetimetyping.h"
#include "platform/ui/editwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/statusbutton.h"
#include "platform/ui/windowkit.h"
#include "support/brixtest.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"
#include "platform/ui/buttoncolumn.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using brix::ui::StatusButton;
using brix::ui::StatusGlyph;

class TestUi : public QObject {
    Q_OBJECT

private slots:
    // First, while no image has been read in this process: a window with a menu bar, as the launcher
    // opens, reads no image file under the application's style, so no image-format plug-in is loaded;
    // the bar's overflow arrow is still there, at both sizes.
    void menuBarLoadsNoImagePlugin()
    {
        const auto imagePluginsLoaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
        };
        QVERIFY(!imagePluginsLoaded());
        brix::ui::useAppStyle();
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!imagePluginsLoaded());
        const QIcon arrow = window.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &window);
        QCOMPARE(arrow.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QVERIFY(arrow.pixmap(16).toImage().pixelColor(8, 8).alpha() > 0);  // the point of the first chevron
        QCOMPARE(arrow.pixmap(16).toImage().pixelColor(1, 1).alpha(), 0);
        QVERIFY(!window.style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton).isNull());
    }

    void messageBoxesAreAnsweredAndRecorded()
    {
        brixtest::MessageRecorder boxes(QMessageBox::No);
        QVERIFY(!MessageBox::question(nullptr, QStringLiteral("Delete?")));
        boxes.setAnswer(QMessageBox::Yes);
        QVERIFY(MessageBox::question(nullptr, QStringLiteral("Delete?")));
        MessageBox::confirm(nullptr, QStringLiteral("@qwcontrol is nill! "));
        QCOMPARE(boxes.messages.size(), 3);
        QCOMPARE(boxes.messages.last().kind, brix::ui::MsgKind::Confirmation);
        QCOMPARE(boxes.messages.last().text, QStringLiteral("@qwcontrol is nill! "));
        QCOMPARE(boxes.messages.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }


    // What a date or time field shows after the keys, as typed into a real line edit: digits alone
    // fill in the separators, separators typed are kept, a key the shape cannot hold is refused.
    void dateTimeTyping_data()
    {
        using brix::text::DateTimeShape;
        QTest::addColumn<DateTimeShape>("shape");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time digits") << DateTimeShape::Time << "0930" << "09:30";
        QTest::newRow("time half typed") << DateTimeShape::Time << "093" << "09:3";
        QTest::newRow("time two digits: no separator yet") << DateTimeShape::Time << "09" << "09";
        QTest::newRow("time with separator") << DateTimeShape::Time << "09:30" << "09:30";
        QTest::newRow("time one-digit hour") << DateTimeShape::Time << "9:30" << "9:30";
        QTest::newRow("time over-long") << DateTimeShape::Time << "093015" << "09:30";
        QTest::newRow("time letters refused") << DateTimeShape::Time << "9a:3x0" << "9:30";
        QTest::newRow("time separator first refused") << DateTimeShape::Time << ":0930" << "09:30";
        QTest::newRow("time second separator refused") << DateTimeShape::Time << "09:30:" << "09:30";
        QTest::newRow("not a time still shown") << DateTimeShape::Time << "2575" << "25:75";
        QTest::newRow("time with seconds") << DateTimeShape::TimeSeconds << "093015" << "09:30:15";
        QTest::newRow("date digits") << DateTimeShape::Date << "12142026" << "12/14/2026";
        QTest::newRow("date month only") << DateTimeShape::Date << "12" << "12";
        QTest::newRow("date half typed") << DateTimeShape::Date << "121" << "12/1";
        QTest::newRow("date up to the year") << DateTimeShape::Date << "12142" << "12/14/2";
        QTest::newRow("date with separators") << DateTimeShape::Date << "12/14/2026" << "12/14/2026";
        QTest::newRow("date short month and day") << DateTimeShape::Date << "1/5/2026" << "1/5/2026";
        QTest::newRow("date mixed") << DateTimeShape::Date << "12/142026" << "12/14/2026";
        QTest::newRow("date over-long") << DateTimeShape::Date << "121420261" << "12/14/2026";
        QTest::newRow("date double separator refused") << DateTimeShape::Date << "12//14" << "12/14";
        QTest::newRow("date other separators refused") << DateTimeShape::Date << "12-14-2026" << "12/14/2026";
        QTest::newRow("date and time digits") << DateTimeShape::DateTime << "121420260930" << "12/14/2026 09:30";
        QTest::newRow("date and time typed") << DateTimeShape::DateTime << "12/14/2026 9:30" << "12/14/2026 9:30";
        QTest::newRow("date short year") << DateTimeShape::Date << "7/4/24" << "7/4/24";
        QTest::newRow("date without year") << DateTimeShape::Date << "7/4" << "7/4";
        // A time of free text takes seconds and AM/PM as well, the digits still filling in the colons.
        QTest::newRow("free time digits") << DateTimeShape::TimeOfDay << "0930" << "09:30";
        QTest::newRow("free time seconds from digits") << DateTimeShape::TimeOfDay << "140530" << "14:05:30";
        QTest::newRow("free time PM") << DateTimeShape::TimeOfDay << "2:05 PM" << "2:05 PM";
        QTest::newRow("free time pm in capitals") << DateTimeShape::TimeOfDay << "2:05pm" << "2:05PM";
        QTest::newRow("free time AM after seconds") << DateTimeShape::TimeOfDay << "11:59:59 am" << "11:59:59 AM";
        QTest::newRow("free time nothing after PM") << DateTimeShape::TimeOfDay << "2:05 PM7x" << "2:05 PM";
        QTest::newRow("free time no PM after the hour") << DateTimeShape::TimeOfDay << "2 PM" << "2";
        QTest::newRow("free time other letters refused") << DateTimeShape::TimeOfDay << "2:05 XM" << "2:05 ";
        QTest::newRow("free time one blank only") << DateTimeShape::TimeOfDay << "2:05  PM" << "2:05 PM";
        QTest::newRow("hh:nn field takes no PM") << DateTimeShape::Time << "2:05 PM" << "2:05";
        QTest::newRow("date and time PM") << DateTimeShape::DateTime << "7/4/2024 2:05 PM" << "7/4/2024 2:05 PM";
    }
    void dateTimeTyping()
    {
        QFETCH(brix::text::DateTimeShape, shape);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QLineEdit edit;
        brix::ui::typeDateTime(&edit, shape);
        edit.show();
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.cursorPosition(), shown.size());
    }

    // Editing keeps working: backspace takes a digit (and a separator), a digit replaces a selection,
    // the field can be emptied, and a pasted text is shaped as typed digits are.
    void dateTimeTypingEdits()
    {
        QLineEdit edit;
        brix::ui::typeDateTime(&edit, brix::text::DateTimeShape::Date);
        QCOMPARE(edit.placeholderText(), QStringLiteral("mm/dd/yyyy"));
        edit.show();
        QTest::keyClicks(&edit, QStringLiteral("12142026"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12/14/20"));
        QTest::keyClicks(&edit, QStringLiteral("27"));
        QCOMPARE(edit.text(), QStringLiteral("12/14/2027"));
        edit.setSelection(3, 2);
        QTest::keyClicks(&edit, QStringLiteral("01"));
        QCOMPARE(edit.text(), QStringLiteral("12/01/2027"));
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QString());
        edit.insert(QStringLiteral("07042026"));
        QCOMPARE(edit.text(), QStringLiteral("07/04/2026"));
        // A stored text the program shows as it stands is not rewritten.
        edit.setText(QStringLiteral("2026-07-04"));
        QCOMPARE(edit.text(), QStringLiteral("2026-07-04"));
    }

    void buttonEdit()
    {
        ButtonEdit e;
        const int a = e.addButton(QStringLiteral("DB Connected"));
        const int b = e.addButton(QString());
        QCOMPARE(a, 0);
        QCOMPARE(b, 1);
        QSignalSpy clicks(&e, &ButtonEdit::buttonClicked);
        QSignalSpy changes(&e, &ButtonEdit::textChanged);
        e.show();
        QTest::mouseClick(e.button(1), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);
        e.setText(QStringLiteral("abc"));
        e.setText(QStringLiteral("abc"));  // no change, no event
        QCOMPARE(changes.size(), 1);
        e.setButtonVisible(0, false);
        QVERIFY(!e.isButtonVisible(0));
        QVERIFY(e.isButtonVisible(1));
        e.setColor(QColor(brix::ui::winColor(brix::ui::colors::LightYellow)));
        QCOMPARE(e.color(), QColor(255, 255, 128));  // $0080FFFF is blue-green-red
        QCOMPARE(QColor(brix::ui::winColor(brix::ui::colors::Orange)), QColor(255, 128, 64));
    }

    // A field being destroyed loses the focus on the way: it must not report that as the user leaving it.
    // It goes with its window, whose own parts are gone by then, and a handler of the window that runs
    // works on them (a sample header destroyed with the focus in one of its fields crashed so).
    void destroyedFieldTellsNobodyItWasLeft()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new ButtonEdit(&window);
        layout->addWidget(field);
        layout->addWidget(new QLineEdit(&window));
        int left = 0;
        QObject::connect(field, &ButtonEdit::editingFinished, &window, [&left] { ++left; });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("JK"));
        delete field;
        QCOMPARE(left, 0);
    }

    // The field's edit gives up the focus while the field is still whole: a filter on the edit that asks
    // the field about its buttons (the Well Purge Log's F4) read members already destroyed when the form
    // closed with the focus in such a field.
    void destroyedFieldIsWholeWhenItsEditLosesTheFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new ButtonEdit(&window);
        field->addButton(QString());
        layout->addWidget(field);
        layout->addWidget(new QLineEdit(&window));
        int focusOuts = 0;
        int whole = 0;
        class Watch : public QObject {
        public:
            Watch(int& outs, int& whole) : m_outs(outs), m_whole(whole) {}
            bool eventFilter(QObject* watched, QEvent* e) override
            {
                if (e->type() == QEvent::FocusOut) {
                    ++m_outs;
                    if (qobject_cast<ButtonEdit*>(watched->parent()))
                        ++m_whole;
                }
                return false;
            }
            int& m_outs;
            int& m_whole;
        } watch(focusOuts, whole);
        field->lineEdit()->installEventFilter(&watch);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        delete field;
        QCOMPARE(focusOuts, 1);
        QCOMPARE(whole, 1);
    }

    // A picker field is used from the keyboard alone: Tab reaches its button after the edit, and F4 or
    // Alt+Down in the edit opens the picker as the button does (also when the edit is read-only, as a
    // field filled only by its picker is).
    void buttonEditPickerFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << false << true;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << false << true;
        QTest::newRow("F4 read-only") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << true << true;
        QTest::newRow("Alt+Down read-only") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::AltModifier) << true << true;
        QTest::newRow("Down alone") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << false << false;
        QTest::newRow("Alt+F4 is the window's") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier) << false << false;
    }

    void buttonEditPickerFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, readOnly);
        QFETCH(bool, opens);
        QWidget w;
        auto* before = new QLineEdit(&w);
        auto* e = new ButtonEdit(&w);
        auto* after = new QLineEdit(&w);
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(before);
        layout->addWidget(e);
        layout->addWidget(after);
        const int picker = e->addButton(QString());
        e->setReadOnly(readOnly);
        QSignalSpy clicks(e, &ButtonEdit::buttonClicked);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->lineEdit());
        QTest::keyClick(e->lineEdit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), e->button(picker));
        QTest::keyClick(e->button(picker), Qt::Key_Space);
        QCOMPARE(clicks.size(), 1);
        QTest::keyClick(e->button(picker), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab);
        QTest::keyClick(e->button(picker), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), e->lineEdit());

        clicks.clear();
        QTest::keyClick(e->lineEdit(), Qt::Key(key), modifiers);
        QCOMPARE(clicks.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(clicks.first().first().toInt(), picker);
    }

    // The keys open the first button that shows; a field whose buttons are all hidden or disabled has
    // no picker to open.
    void buttonEditKeyOpensTheShownButton()
    {
        QWidget w;
        auto* e = new ButtonEdit(&w);
        new QVBoxLayout(&w);
        w.layout()->addWidget(e);
        e->addButton(QStringLiteral("Edit"));
        e->addButton(QString());
        QSignalSpy clicks(e, &ButtonEdit::buttonClicked);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        e->setFocus();
        e->setButtonVisible(0, false);
        QTest::keyClick(e->lineEdit(), Qt::Key_F4);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);
        e->button(1)->setEnabled(false);
        QTest::keyClick(e->lineEdit(), Qt::Key_F4);
        QCOMPARE(clicks.size(), 1);

        // A button taken out of the Tab chain still opens by its key.
        e->button(1)->setEnabled(true);
        e->setButtonTabStop(1, false);
        QCOMPARE(e->button(1)->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(e->lineEdit(), Qt::Key_F4);
        QCOMPARE(clicks.size(), 2);
    }

    // A label's mnemonic puts the focus into the edit of its button field; the letter is never typed
    // into the field that had the focus.
    void buttonEditIsALabelsBuddy()
    {
        QWidget w;
        auto* layout = new QFormLayout(&w);
        auto* temperature = new ButtonEdit(&w);
        temperature->addButton(QString());
        auto* velocity = new ButtonEdit(&w);
        velocity->addButton(QString());
        auto* tLabel = new QLabel(QStringLiteral("&Temperature:"), &w);
        auto* vLabel = new QLabel(QStringLiteral("Est wind &vel:"), &w);
        tLabel->setBuddy(temperature);
        vLabel->setBuddy(velocity);
        layout->addRow(tLabel, temperature);
        layout->addRow(vLabel, velocity);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        temperature->setFocus();
        QTest::keyClicks(temperature->lineEdit(), QStringLiteral("18"));
        QTest::keyClick(temperature->lineEdit(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), velocity->lineEdit());
        QTest::keyClick(velocity->lineEdit(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), temperature->lineEdit());
        QCOMPARE(temperature->text(), QStringLiteral("18"));
        QCOMPARE(velocity->text(), QString());
    }

    // A status indicator knows only its glyph buttons: the caller's values are their indices.
    void statusButton()
    {
        StatusButton b;
        b.show();
        QCOMPARE(b.addGlyph(StatusGlyph::Tick), 0);
        QCOMPARE(b.addGlyph(StatusGlyph::Cross, QStringLiteral("own hint")), 1);
        QCOMPARE(b.button(1)->toolTip(), QStringLiteral("own hint"));
        QCOMPARE(b.shownGlyph(), -1);  // added hidden
        QCOMPARE(b.value(), -1);
        QVERIFY(!b.lineEdit()->isVisible());  // buttons only

        QSignalSpy clicks(&b, &StatusButton::buttonClicked);
        b.setShowHint(false);
        QVERIFY(b.showGlyph(1));
        QCOMPARE(b.shownGlyph(), 1);
        QVERIFY(!b.button(0)->isVisible());
        QCOMPARE(b.text(), QStringLiteral("1"));
        QCOMPARE(b.value(), 1);
        QVERIFY(b.showHint());
        QTest::mouseClick(b.button(1), Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);

        // No such button: nothing shows, and hints stay as they are.
        b.setShowHint(false);
        QVERIFY(!b.showGlyph(2));
        QCOMPARE(b.shownGlyph(), -1);
        QCOMPARE(b.value(), -1);
        QVERIFY(!b.showHint());
        QVERIFY(!b.showGlyph(-1));
        QCOMPARE(b.shownGlyph(), -1);

        b.setText(QStringLiteral(" 0 "));  // a value written by the form itself
        QCOMPARE(b.value(), 0);
        b.setText(QStringLiteral("x"));
        QCOMPARE(b.value(), -1);

        // Every glyph drawn, and no two alike.
        QList<QImage> images;
        for (int i = 0; i < brix::ui::StatusGlyphCount; ++i) {
            const QImage img = StatusButton::glyph(StatusGlyph(i)).pixmap(16, 16).toImage();
            QVERIFY(!img.isNull());
            QVERIFY2(!images.contains(img), qPrintable(QStringLiteral("glyph %1 repeats another").arg(i)));
            images << img;
        }
        QVERIFY(StatusButton::glyph(StatusGlyph(brix::ui::StatusGlyphCount)).isNull());
    }

    // Tab and Shift+Tab cross a window holding a picker field and a status indicator (whose edit is
    // hidden), reach every control and wrap round; an indicator showing no glyph is passed over.
    void tabCrossesStatusIndicators_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<bool>("glyphShown");
        QTest::newRow("Tab") << false << true;
        QTest::newRow("Shift+Tab") << true << true;
        QTest::newRow("Tab, no glyph") << false << false;
        QTest::newRow("Shift+Tab, no glyph") << true << false;
    }
    void tabCrossesStatusIndicators()
    {
        QFETCH(bool, backwards);
        QFETCH(bool, glyphShown);
        QDialog w;
        auto* layout = new QVBoxLayout(&w);
        auto* first = new QLineEdit(&w);
        auto* picker = new ButtonEdit(&w);
        picker->addButton(QString());
        auto* status = new StatusButton(&w);
        status->addGlyph(StatusGlyph::Tick);
        status->addGlyph(StatusGlyph::Cross);
        if (glyphShown)
            status->showGlyph(1);
        auto* save = new QPushButton(QStringLiteral("&Save"), &w);
        auto* last = new StatusButton(&w);  // an indicator last in the chain, before the wrap
        last->addGlyph(StatusGlyph::Warning);
        last->showGlyph(glyphShown ? 0 : -1);
        for (QWidget* c : {static_cast<QWidget*>(first), static_cast<QWidget*>(picker), static_cast<QWidget*>(status),
                           static_cast<QWidget*>(save), static_cast<QWidget*>(last)})
            layout->addWidget(c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QStringList found = brixtest::tabWalkProblems(
            &w, first, backwards ? brixtest::TabWay::Backwards : brixtest::TabWay::Forwards);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // The glyph that shows is a stop of its own: Space presses it.
        if (glyphShown) {
            QSignalSpy clicks(status, &StatusButton::buttonClicked);
            status->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), status->button(1));
            QTest::keyClick(status->button(1), Qt::Key_Space);
            QCOMPARE(clicks.size(), 1);
        }
    }

    // A window opens centred over the one the user works in; where the screen does not let it (a small
    // window in a corner, as the launcher stands), it keeps the margin that window keeps from the edge
    // instead of sticking to the screen's edge.
    void windowOpensOverItsParent_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::newRow("room to centre") << QString();
        QTest::newRow("top left") << "top left";
        QTest::newRow("bottom right") << "bottom right";
    }
    void windowOpensOverItsParent()
    {
        QFETCH(QString, corner);
        QWidget parent;
        parent.setWindowTitle(QStringLiteral("Launcher"));
        parent.resize(200, 150);
        const QRect area = parent.screen()->availableGeometry();
        QVERIFY(area.width() > 600 && area.height() > 400);
        QPoint at = area.center() - QPoint(100, 75);
        if (corner == QLatin1String("top left"))
            at = area.topLeft() + QPoint(11, 11);
        else if (corner == QLatin1String("bottom right"))
            at = area.bottomRight() - QPoint(200 + 11, 150 + 11);
        parent.move(at);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QDialog box(&parent);
        box.setMinimumSize(500, 300);  // wider and taller than the window it opens over
        brix::ui::centreOver(&box, &parent);
        const QRect p = parent.frameGeometry();
        const QRect b = box.frameGeometry();
        if (corner.isEmpty()) {
            QVERIFY2((b.center() - p.center()).manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(b.x()).arg(b.y())));
        } else {
            // The frame of a window not yet shown is known to a pixel or two.
            const QPoint off = corner == QLatin1String("top left") ? b.topLeft() - p.topLeft() : b.bottomRight() - p.bottomRight();
            QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
                     qPrintable(QStringLiteral("%1,%2 off the window it opens over").arg(off.x()).arg(off.y())));
        }
    }

    // Enter on the focused button of a window placed by the kit presses that button, also where the
    // window's default is another one (a chooser's SELECT while CANCEL has the focus) or none is.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<bool>("withDefault");
        QTest::addColumn<QString>("focused");
        QTest::newRow("default SELECT, SELECT focused") << true << "SELECT";
        QTest::newRow("default SELECT, CANCEL focused") << true << "CANCEL";
        QTest::newRow("no default, SELECT focused") << false << "SELECT";
        QTest::newRow("no default, CANCEL focused") << false << "CANCEL";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(bool, withDefault);
        QFETCH(QString, focused);
        QDialog dlg;
        auto* layout = new QHBoxLayout(&dlg);
        auto* select = new QPushButton(QStringLiteral("&SELECT"), &dlg);
        auto* cancel = new QPushButton(QStringLiteral("&CANCEL"), &dlg);
        select->setAutoDefault(false);
        cancel->setAutoDefault(false);
        select->setDefault(withDefault);
        layout->addWidget(select);
        layout->addWidget(cancel);
        QString pressed = QStringLiteral("none");
        connect(select, &QPushButton::clicked, &dlg, [&] { pressed = QStringLiteral("SELECT"); dlg.accept(); });
        connect(cancel, &QPushButton::clicked, &dlg, [&] { pressed = QStringLiteral("CANCEL"); dlg.reject(); });
        brix::ui::centreOver(&dlg);
        QTimer::singleShot(0, &dlg, [&] {
            if (QTest::qWaitForWindowActive(&dlg)) {
                QPushButton* b = focused == QLatin1String("SELECT") ? select : cancel;
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_Return);
            }
            if (dlg.isVisible())
                dlg.done(-1);
        });
        brix::ui::runModal(dlg);
        QCOMPARE(pressed, focused);
    }

    // A window hidden for a call (a library's form, a box, a print) has the keyboard again once it is
    // back, in the field it had it in, however the call ended; and so has the window a dialog or a box
    // opened over, once that closes. The boxes and dialogs on the way are real and closed from the keyboard.
    void keyboardBackAfterACall_data()
    {
        QTest::addColumn<QString>("hiding");  // "guard": hidden for the call; "": stays, the call opens over it
        QTest::addColumn<QString>("call");
        for (const char* hiding : {"guard", ""}) {
            for (const char* call : {"returns", "throws", "box", "dialog", "dialog with exec", "job", "box after a job"}) {
                if (!*hiding && (!qstrcmp(call, "returns") || !qstrcmp(call, "throws")))
                    continue;
                QTest::addRow("%s, %s", *hiding ? "hidden" : "shown", call) << QString::fromLatin1(hiding) << QString::fromLatin1(call);
            }
        }
    }
    void keyboardBackAfterACall()
    {
        QFETCH(QString, hiding);
        QFETCH(QString, call);
        QDialog host;
        host.setObjectName(QStringLiteral("host"));
        host.setWindowTitle(QStringLiteral("Control form"));
        auto* layout = new QVBoxLayout(&host);
        auto* first = new QLineEdit(&host);
        auto* field = new QLineEdit(&host);
        layout->addWidget(first);
        layout->addWidget(field);
        host.resize(300, 120);
        // As every window of the programs is placed.
        brix::ui::centreOver(&host);
        // Whatever comes up modally over the host is closed as a user would, with Enter or Escape.
        QTimer closer;
        connect(&closer, &QTimer::timeout, &host, [&host] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == &host || !modal->isVisible())
                return;
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == modal ? f : modal,
                            qobject_cast<QMessageBox*>(modal) ? Qt::Key_Return : Qt::Key_Escape);
        });
        closer.start(20);
        bool checked = false;
        QString problem;
        auto run = [&] {
            if (call == QLatin1String("throws"))
                throw std::runtime_error("the library failed");
            if (call == QLatin1String("box"))
                MessageBox::information(&host, QStringLiteral("Job written to PDF file:/tmp/forms.pdf"));
            if (call.startsWith(QLatin1String("dialog"))) {
                QDialog form(&host);
                form.setObjectName(QStringLiteral("form"));
                new QLineEdit(&form);
                if (call == QLatin1String("dialog"))
                    brix::ui::runModal(form);
                else
                    form.exec();
            }
            if (call == QLatin1String("job") || call == QLatin1String("box after a job")) {
                // Long enough for the progress window to come up and take the keyboard.
                brix::ui::runJob(&host, {QStringLiteral("Printing"), QStringLiteral("Printing"), true},
                                 [](brix::ui::JobContext&) { std::this_thread::sleep_for(std::chrono::milliseconds(600)); });
                if (call == QLatin1String("box after a job"))
                    MessageBox::information(&host, QStringLiteral("Job submitted to printer:Office"));
            }
        };
        QTimer::singleShot(0, &host, [&] {
            if (!QTest::qWaitForWindowActive(&host)) {
                problem = QStringLiteral("the host never had the keyboard");
                host.reject();
                return;
            }
            field->setFocus(Qt::TabFocusReason);
            try {
                if (hiding == QLatin1String("guard")) {
                    const brix::ui::HideWhileModal hidden(&host);
                    run();
                } else {
                    run();
                }
            } catch (const std::exception&) {
            }
            checked = true;
            if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &host; }, 2000)) {
                QWidget* active = QApplication::activeWindow();
                problem = QStringLiteral("active afterwards: %1").arg(active ? active->objectName() : QStringLiteral("none"));
            } else if (QApplication::focusWidget() != field) {
                problem = QStringLiteral("the focus is not where it was");
            } else {
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
                if (field->text() != QLatin1String("12"))
                    problem = QStringLiteral("the field took no keys");
            }
            host.accept();
        });
        brix::ui::runModal(host);
        closer.stop();
        QVERIFY(checked);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A form taller than its screen scrolls its body with the buttons kept in view; the scroll area
    // follows the focus and is no Tab stop of its own.
    // A button's key whose button is hidden (CLOSE while Save and Cancel stand in its place) types nothing
    // into the field that has the focus; the keys of the buttons shown still press them.
    void hiddenButtonsKeyTypesNothing()
    {
        QDialog w;
        auto* layout = new QVBoxLayout(&w);
        auto* field = new QLineEdit(&w);
        auto* save = new QPushButton(QStringLiteral("Sa&ve"), &w);
        auto* close = new QPushButton(QStringLiteral("&CLOSE"), &w);
        auto* notes = new QPlainTextEdit(&w);
        layout->addWidget(field);
        layout->addWidget(notes);
        layout->addWidget(save);
        layout->addWidget(close);
        brix::ui::fitToScreen(&w);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        close->hide();
        QSignalSpy saved(save, &QPushButton::clicked);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("YARBDB"));
        QTest::keyClick(field, Qt::Key_C, Qt::AltModifier);
        QTest::keyClick(field, Qt::Key_Q, Qt::AltModifier);  // no control's key at all
        QCOMPARE(field->text(), QStringLiteral("YARBDB"));
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("NOTES"));
        QTest::keyClick(notes, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(notes->toPlainText(), QStringLiteral("NOTES"));
        QTest::keyClick(field, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(saved.count(), 1);  // a button's key clicks it after a moment
    }

    // A label greys with the field its key leads to, from the start and whenever the field (or a panel
    // around it) is disabled, and gives the key back with the field: while the field is locked, the
    // button sharing its letter is pressed by one press of the key.
    void labelGoesWithItsField()
    {
        QDialog w;
        auto* layout = new QFormLayout(&w);
        auto* panel = new QWidget(&w);
        auto* inPanel = new QVBoxLayout(panel);
        auto* depth = new brix::ui::ButtonEdit(panel);
        inPanel->addWidget(depth);
        auto* lbDepth = new QLabel(QStringLiteral("&Depth"), &w);
        lbDepth->setBuddy(depth);
        layout->addRow(lbDepth, panel);
        auto* method = new QLineEdit(&w);
        method->setEnabled(false);
        auto* lbMethod = new QLabel(QStringLiteral("&Method"), &w);
        lbMethod->setBuddy(method);
        layout->addRow(lbMethod, method);
        auto* done = new QPushButton(QStringLiteral("&DONE"), &w);
        layout->addRow(done);
        brix::ui::fitToScreen(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!lbMethod->isEnabled());
        QVERIFY(lbDepth->isEnabled());
        panel->setEnabled(false);
        QVERIFY(!lbDepth->isEnabled());
        QSignalSpy pressed(done, &QPushButton::clicked);
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(pressed.count(), 1);
        panel->setEnabled(true);
        method->setEnabled(true);
        QVERIFY(lbDepth->isEnabled());
        QVERIFY(lbMethod->isEnabled());
        QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), method);
    }

    void tallFormScrollsWithoutAHiddenStop()
    {
        QDialog form;
        form.setObjectName(QStringLiteral("tall"));
        auto* top = new QVBoxLayout(&form);
        auto* fields = new QFormLayout;
        const int rows = form.screen()->availableGeometry().height() / 20;
        for (int i = 0; i < rows; ++i) {
            auto* edit = new QLineEdit(&form);
            edit->setObjectName(QStringLiteral("field%1").arg(i));
            fields->addRow(QStringLiteral("Field %1").arg(i), edit);
        }
        top->addLayout(fields);
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton(QStringLiteral("OK"), &form);
        ok->setObjectName(QStringLiteral("ok"));
        buttons->addWidget(ok);
        top->addLayout(buttons);
        brix::ui::centreOver(&form);
        QVERIFY(form.findChild<QScrollArea*>(QStringLiteral("fitScrollArea")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList forwards = brixtest::tabWalkProblems(&form, form.findChild<QLineEdit*>(QStringLiteral("field0")));
        QVERIFY2(forwards.isEmpty(), qPrintable(forwards.join(QLatin1Char('\n'))));
        const QStringList backwards = brixtest::tabWalkProblems(&form, ok, brixtest::TabWay::Backwards);
        QVERIFY2(backwards.isEmpty(), qPrintable(backwards.join(QLatin1Char('\n'))));
        const QStringList order = brixtest::readingOrderProblems(&form);
        QVERIFY2(order.isEmpty(), qPrintable(order.join(QLatin1Char('\n'))));
    }

    void singleInstance()
    {
        QTemporaryDir dir;
        brix::SingleInstance first(QStringLiteral("brix7"), dir.path());
        QVERIFY(first.acquired());
        brix::SingleInstance second(QStringLiteral("brix7"), dir.path());
        QVERIFY(!second.acquired());
        brix::SingleInstance other(QStringLiteral("Sorrendel"), dir.path());
        QVERIFY(other.acquired());
    }

    // A copy that is killed (or crashes) lets go of its lock with its process: the next start runs.
    void singleInstanceAfterACrash()
    {
        QTemporaryDir dir;
        const QString path = brix::SingleInstance(QStringLiteral("brix7"), dir.path()).lockPath();
        QProcess holder;
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QStringLiteral("import fcntl, sys, time\n"
                                                           "f = open(sys.argv[1], 'a')\n"
                                                           "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                                           "print('held', flush=True)\n"
                                                           "time.sleep(600)\n"),
                      path});
        QVERIFY(holder.waitForReadyRead(120000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("held"));
        QVERIFY(!brix::SingleInstance(QStringLiteral("brix7"), dir.path()).acquired());
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(brix::SingleInstance(QStringLiteral("brix7"), dir.path()).acquired());
    }

    // A list keeps the user's row through a reload, also when rows come and go around it.
    void gridKeepsTheRowThroughAReload()
    {
        QList<QVector<QVariant>> rows{{1, QStringLiteral("A"), 0}, {2, QStringLiteral("B"), 0}, {3, QStringLiteral("C"), -1}};
        brix::ui::CheckColumnModel model(2, 0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setReader([&] { return brix::db::RowSet({QStringLiteral("id"), QStringLiteral("nm"), QStringLiteral("fav")}, rows); });
        model.reload();
        QTableView view;
        view.setModel(&model);
        brix::ui::arrangeColumns(&view, &model, {{QStringLiteral("nm"), QStringLiteral("Name")}, {QStringLiteral("fav"), QStringLiteral("Favorite")}});
        QVERIFY(view.isColumnHidden(0));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("B"));
        QCOMPARE(brix::ui::currentRow(&view), -1);

        QVERIFY(brix::ui::goToRow(&view, [&](int r) { return model.key(r).toInt() == 2; }));
        QCOMPARE(view.currentIndex().column(), 1);  // the first visible column
        rows.prepend({0, QStringLiteral("0"), 0});
        brix::ui::reloadKeepingRow(&view, 0, [&] { model.reload(); });
        QCOMPARE(model.key(brix::ui::currentRow(&view)).toInt(), 2);

        rows.removeAt(2);  // the current row is gone: the first row is current
        brix::ui::reloadKeepingRow(&view, 0, [&] { model.reload(); });
        QCOMPARE(brix::ui::currentRow(&view), 0);

        brix::ui::reloadAtKey(&view, 0, QVariant(qint64(3)), [&] { model.reload(); });
        QCOMPARE(model.key(brix::ui::currentRow(&view)).toInt(), 3);
        QVERIFY(model.isChecked(brix::ui::currentRow(&view)));
    }

    // One long text neither widens its column nor its window: the column keeps its usual width, the text
    // elides and shows whole as the cell's tooltip, a text that fits shows none; the columns need no
    // sideways scrolling. In a column sized to its longest text and in the stretching last column.
    void oneLongTextDoesNotWiden_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("column sized to its texts") << 1;
        QTest::newRow("stretching last column") << 2;
    }
    void oneLongTextDoesNotWiden()
    {
        QFETCH(int, column);
        QDialog window;
        window.setObjectName(QStringLiteral("codes"));
        window.setWindowTitle(QStringLiteral("Codes"));
        auto* layout = new QVBoxLayout(&window);
        auto* view = new QTableView;
        view->setObjectName(QStringLiteral("codesView"));
        layout->addWidget(view);
        QStandardItemModel model(0, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("User Code"), QStringLiteral("Contact Email"), QStringLiteral("Description")});
        for (int r = 0; r < 6; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("UC%1").arg(r)), new QStandardItem(QStringLiteral("office%1@example.org").arg(r)),
                             new QStandardItem(QStringLiteral("Field office %1").arg(r))});
        const QString longText = QStringLiteral("district.office.water.quality.lead@example.org");  // 47 characters
        QList<QStandardItem*> longRow{new QStandardItem(QStringLiteral("UC9")), new QStandardItem(QStringLiteral("office9@example.org")),
                                      new QStandardItem(QStringLiteral("Field office 9"))};
        longRow[column]->setText(longText);
        model.insertRow(2, longRow);
        view->setModel(&model);
        view->resizeColumnsToContents();
        view->horizontalHeader()->setStretchLastSection(true);

        brix::ui::fitToScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList wide = brixtest::listWidthProblems(&window);
        QVERIFY2(wide.isEmpty(), qPrintable(wide.join("; ")));
        QVERIFY2(view->horizontalHeader()->length() <= view->viewport()->width(), qPrintable(QStringLiteral("%1 %2 %3 %4 %5 win %6").arg(view->horizontalHeader()->length()).arg(view->viewport()->width()).arg(view->columnWidth(0)).arg(view->columnWidth(1)).arg(view->columnWidth(2)).arg(window.width())));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);

        auto tipAt = [view](int row, int c) {
            QToolTip::hideText();
            const QPoint at = view->visualRect(view->model()->index(row, c)).center();
            QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QVERIFY(view->columnWidth(column) < view->fontMetrics().horizontalAdvance(longText));
        QCOMPARE(tipAt(3, column), QString());
        QCOMPARE(tipAt(2, column), longText);
        QToolTip::hideText();
    }

    // A window opens at least as wide as its title, which the window manager writes in bold.
    void windowAsWideAsItsTitle()
    {
        QDialog window;
        window.setWindowTitle(QStringLiteral("ADD PROJECT ACCOUNT INFORMATION FOR THE DISTRICT"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        brix::ui::fitToScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList cut = brixtest::titleProblems(&window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // The description takes the spare width, never the tick or the button column standing last; without
    // a description, the last column of text does; a column named by the caller wins.
    void arrangeColumnsStretchesTheDescription_data()
    {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("stretching");
        QTest::newRow("description") << true << QString() << "desc";
        QTest::newRow("no description") << false << QString() << "serial";
        QTest::newRow("named by the caller") << true << "nm" << "nm";
    }
    void arrangeColumnsStretchesTheDescription()
    {
        QFETCH(bool, withDescription);
        QFETCH(QString, named);
        QFETCH(QString, stretching);
        const QStringList names{"id", "nm", "serial", "desc", "fav", "edit"};
        brix::ui::CheckColumnModel model(4, 0);
        model.setReader([&] {
            return brix::db::RowSet(names, {{1, QStringLiteral("Lot A"), QStringLiteral("S-1"), QStringLiteral("Buffer 7"), 0, QString()}});
        });
        model.reload();
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(5, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), &view));
        QList<QPair<QString, QString>> captions{{QStringLiteral("nm"), QStringLiteral("Name")}, {QStringLiteral("serial"), QStringLiteral("Serial")}};
        if (withDescription)
            captions << qMakePair(QStringLiteral("desc"), QStringLiteral("Description"));
        captions << qMakePair(QStringLiteral("fav"), QStringLiteral("Favorite")) << qMakePair(QStringLiteral("edit"), QStringLiteral("Edit"));
        brix::ui::arrangeColumns(&view, &model, captions, named);
        QStringList stretched;
        for (int c = 0; c < model.columnCount(); ++c)
            if (!view.isColumnHidden(c) && view.horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch)
                stretched << names.at(c);
        QCOMPARE(stretched, QStringList{stretching});
        QVERIFY(!view.horizontalHeader()->stretchLastSection());
    }

    void upperCaseValidator_data()
    {
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("state");
        QTest::newRow("letters") << false << QStringLiteral("zürich 7") << QStringLiteral("ZÜRICH 7") << int(QValidator::Acceptable);
        QTest::newRow("digits") << true << QStringLiteral("00400") << QStringLiteral("00400") << int(QValidator::Acceptable);
        QTest::newRow("letter in digits") << true << QStringLiteral("004a") << QStringLiteral("004A") << int(QValidator::Invalid);
        QTest::newRow("empty") << true << QString() << QString() << int(QValidator::Acceptable);
    }
    void upperCaseValidator()
    {
        QFETCH(bool, digitsOnly);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, state);
        brix::ui::UpperCaseValidator v(nullptr, digitsOnly);
        int pos = 0;
        QCOMPARE(int(v.validate(typed, pos)), state);
        QCOMPARE(typed, shown);
    }

    // What presses a cell drawn as a button or a box: a left click released inside it, or the space bar.
    void cellPress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("press");
        const QPoint inside(15, 12), outside(150, 12);
        const int release = QEvent::MouseButtonRelease, keyPress = QEvent::KeyPress;
        QTest::newRow("left release inside") << release << int(Qt::LeftButton) << 0 << inside << true;
        QTest::newRow("left release outside") << release << int(Qt::LeftButton) << 0 << outside << false;
        QTest::newRow("right release inside") << release << int(Qt::RightButton) << 0 << inside << false;
        QTest::newRow("left press inside") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << 0 << inside << false;
        QTest::newRow("double click inside") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton) << 0 << inside
                                             << false;
        QTest::newRow("space") << keyPress << 0 << int(Qt::Key_Space) << QPoint() << true;
        QTest::newRow("select") << keyPress << 0 << int(Qt::Key_Select) << QPoint() << true;
        QTest::newRow("enter") << keyPress << 0 << int(Qt::Key_Return) << QPoint() << false;
        QTest::newRow("space released") << int(QEvent::KeyRelease) << 0 << int(Qt::Key_Space) << QPoint() << false;
    }
    void cellPress()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(QPoint, at);
        QFETCH(bool, press);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 5, 40, 20);
        std::unique_ptr<QEvent> event;
        if (key)
            event = std::make_unique<QKeyEvent>(QEvent::Type(type), key, Qt::NoModifier);
        else
            event = std::make_unique<QMouseEvent>(QEvent::Type(type), QPointF(at), QPointF(at), Qt::MouseButton(button),
                                                  Qt::MouseButton(button), Qt::NoModifier);
        QCOMPARE(brix::ui::isCellPress(event.get(), option), press);
    }
};

QTEST_MAIN(TestUi)
#include "test_ui.moc"
