// Shared widgets and the message-box facade.

#include "platform/singleinstance.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "support/brixtest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

class TestUi : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestUi)
#include "test_ui.moc"
