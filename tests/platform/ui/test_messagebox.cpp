// Where a real message box opens: centred over the window the user works in, also while that window is
// hidden for a library call.

#include "platform/ui/messagebox.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using brix::ui::MessageBox;

namespace {

// Shows an information box for `parent` and returns where its centre stood while it was open.
QPoint boxCentre(QWidget* parent)
{
    QPoint centre(-1, -1);
    QTimer::singleShot(0, [&centre] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            centre = box->frameGeometry().center();
            box->accept();
        }
    });
    MessageBox::information(parent, QStringLiteral("Site saved."));
    return centre;
}

}  // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::setAnswerer({}); }

    // parent: the box's own parent; a window that was shown and then hidden still says where the user
    // works, a child of it too; one never shown gives way to its nearest visible ancestor.
    void centredOverTheWorkingWindow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("visible window") << 0;
        QTest::newRow("window hidden for a call") << 1;
        QTest::newRow("child of a hidden window") << 2;
        QTest::newRow("never-shown dialog over a visible window") << 3;
    }
    void centredOverTheWorkingWindow()
    {
        QFETCH(int, kind);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        main.setWindowTitle(QStringLiteral("Working window"));
        main.setGeometry(area.left() + area.width() / 2, area.top() + area.height() / 2 - 50, area.width() / 3, 300);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QPoint expected = main.frameGeometry().center();
        QWidget child(&main);
        QDialog neverShown(&main);
        QWidget* parent = &main;
        if (kind == 1 || kind == 2)
            main.hide();
        if (kind == 2)
            parent = &child;
        if (kind == 3)
            parent = &neverShown;
        const QPoint centre = boxCentre(parent);
        QVERIFY(centre != QPoint(-1, -1));
        QVERIFY2((centre - expected).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("box centre %1,%2, window centre %3,%4")
                                .arg(centre.x()).arg(centre.y()).arg(expected.x()).arg(expected.y())));
    }

    // A box is at least as wide as its title, whatever the length of its text.
    void asWideAsItsTitle()
    {
        int width = -1, need = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                QFont bold = box->font();
                bold.setBold(true);
                need = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 110;
                box->accept();
            }
        });
        MessageBox::information(nullptr, QStringLiteral("Saved."), QStringLiteral("The project account information was saved"));
        QVERIFY(width > 0);
        QVERIFY2(width >= need, qPrintable(QStringLiteral("box %1 px, its title needs %2").arg(width).arg(need)));
    }

    // The small boxes of a program given a display name (which the title bar shows after the box's own
    // title) show their whole title: "Confirm \u2014 BRIX 7", never "Confi\u2026 RIX 7".
    // Also once the box has laid itself out again, as it does when a window manager first places it (a
    // width given to the box alone was taken back then).
    void titleWholeBesideTheProgramsName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("question") << int(brix::ui::MsgKind::Confirmation);
        QTest::newRow("information") << int(brix::ui::MsgKind::Information);
        QTest::newRow("warning") << int(brix::ui::MsgKind::Warning);
        QTest::newRow("error") << int(brix::ui::MsgKind::Error);
    }
    void titleWholeBesideTheProgramsName()
    {
        QFETCH(int, kind);
        const QString displayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("BRIX 7"));
        QStringList cut{QStringLiteral("no box")};
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QCoreApplication::sendEvent(box, new QEvent(QEvent::LayoutRequest));
                cut = brixtest::titleProblems(box);
                box->accept();
            }
        });
        MessageBox::show(nullptr, brix::ui::MsgKind(kind), QStringLiteral("OK?"),
                         kind == int(brix::ui::MsgKind::Confirmation) ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        QGuiApplication::setApplicationDisplayName(displayName);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // Enter answers the button that has the focus, in a question and in a box with buttons of its own,
    // whatever its default; the box opens on its default.
    void enterAnswersTheFocusedButton_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");  // NoButton: a question through MessageBox::question
        QTest::addColumn<int>("focused");        // NoButton: the focus as the box opens
        QTest::addColumn<int>("answer");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, ok = QMessageBox::Ok, cancel = QMessageBox::Cancel;
        const int none = QMessageBox::NoButton;
        QTest::newRow("question as it opens") << (yes | no) << none << none << no;
        QTest::newRow("question, Yes focused") << (yes | no) << none << yes << yes;
        QTest::newRow("question, No focused") << (yes | no) << none << no << no;
        QTest::newRow("choice as it opens") << (yes | no) << yes << none << yes;
        QTest::newRow("choice, No focused") << (yes | no) << yes << no << no;
        QTest::newRow("three choices, Yes focused") << (yes | no | cancel) << cancel << yes << yes;
        QTest::newRow("three choices, No focused") << (yes | no | cancel) << cancel << no << no;
        QTest::newRow("OK and Cancel, OK focused") << (ok | cancel) << cancel << ok << ok;
        QTest::newRow("information") << ok << none << ok << ok;
    }
    void enterAnswersTheFocusedButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, focused);
        QFETCH(int, answer);
        QString problem = QStringLiteral("no box");
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            problem.clear();
            if (!QTest::qWaitFor([box] { return box->isActiveWindow(); })) {
                problem = QStringLiteral("the box never had the keyboard");
                box->done(QMessageBox::Abort);
                return;
            }
            if (focused != QMessageBox::NoButton) {
                QAbstractButton* b = box->button(QMessageBox::StandardButton(focused));
                b->setFocus(Qt::TabFocusReason);
                if (QApplication::focusWidget() != b)
                    problem = QStringLiteral("the button takes no focus");
            }
            if (QWidget* f = QApplication::focusWidget(); f && f->window() == box)
                QTest::keyClick(f, Qt::Key_Return);
            else
                problem = QStringLiteral("nothing of the box has the focus");
            // A box Enter left open would hold the test.
            if (box->isVisible()) {
                problem += QStringLiteral(" Enter left the box open");
                box->done(QMessageBox::Abort);
            }
        });
        QMessageBox::StandardButton got;
        if (defaultButton == QMessageBox::NoButton && buttons == (QMessageBox::Yes | QMessageBox::No))
            got = MessageBox::question(nullptr, QStringLiteral("Delete the sample?")) ? QMessageBox::Yes : QMessageBox::No;
        else
            got = MessageBox::show(nullptr, brix::ui::MsgKind::Confirmation, QStringLiteral("Append to the file?"),
                                   QMessageBox::StandardButtons(buttons), QString(),
                                   QMessageBox::StandardButton(defaultButton));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(int(got), answer);
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
