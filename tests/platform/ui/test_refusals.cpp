// What a refused Save tells and where it leaves the user: one box naming every field refused, then the
// first of them brought up (its tab page, its scroll position) with the focus in it; a warning alone lets
// Save go on.

#include "platform/ui/buttonedit.h"
#include "platform/ui/refusals.h"
#include "support/brixtest.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using brix::ui::ButtonEdit;
using brix::ui::MsgKind;
using brix::ui::Refusals;

namespace {

// A window with two tabs; the second holds a tall scroll area with a field at its foot.
struct Window {
    QDialog dlg;
    QTabWidget* tabs = nullptr;
    QScrollArea* scroll = nullptr;
    QLineEdit* onFirstTab = nullptr;
    ButtonEdit* atFoot = nullptr;
    Window()
    {
        auto* layout = new QVBoxLayout(&dlg);
        tabs = new QTabWidget(&dlg);
        layout->addWidget(tabs);
        onFirstTab = new QLineEdit;
        onFirstTab->setObjectName(QStringLiteral("onFirstTab"));
        tabs->addTab(onFirstTab, QStringLiteral("First"));
        scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* tall = new QWidget;
        auto* column = new QVBoxLayout(tall);
        for (int i = 0; i < 40; ++i)
            column->addWidget(new QLineEdit(tall));
        atFoot = new ButtonEdit(tall);
        atFoot->setObjectName(QStringLiteral("atFoot"));
        atFoot->setText(QStringLiteral("3,5"));
        column->addWidget(atFoot);
        scroll->setWidget(tall);
        tabs->addTab(scroll, QStringLiteral("Second"));
        dlg.resize(300, 250);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        onFirstTab->setFocus();
    }
};

}  // namespace

class TestRefusals : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    // Every refusal in one box, the number hint once, the closing last; OK leads to the first refused
    // field, on a tab behind the one shown and below the scroll area's view, with its text selected.
    void refusalLeadsToTheFirstField()
    {
        Window w;
        brixtest::MessageRecorder boxes;
        Refusals r;
        r.refuseNumber(w.atFoot, Refusals::notANumber(QStringLiteral("Spike"), w.atFoot->text()));
        r.refuse(w.onFirstTab, QStringLiteral("Other is blank."));
        r.refuseNumber(nullptr, Refusals::notANumber(QStringLiteral("Long"), QString(50, QLatin1Char('x'))));
        r.warn(QStringLiteral("Not said while something is refused."));
        QVERIFY(!r.allowSave(&w.dlg, QStringLiteral("Nothing was saved.")));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, MsgKind::Error);
        QCOMPARE(boxes.texts().at(0),
                 QStringLiteral("Spike: \"3,5\" is not a number.\nOther is blank.\nLong: \"%1...\" is not a number.\n"
                                "Type each number with \".\" as the decimal separator, or leave the field empty.\n"
                                "Nothing was saved.")
                     .arg(QString(40, QLatin1Char('x'))));
        QCOMPARE(w.tabs->currentIndex(), 1);  // the tab with its page
        QCOMPARE(w.tabs->currentWidget(), w.scroll);
        QCOMPARE(w.dlg.focusWidget(), w.atFoot->lineEdit());
        QCOMPARE(w.atFoot->lineEdit()->selectedText(), QStringLiteral("3,5"));
        QVERIFY(!w.atFoot->visibleRegion().isEmpty());
    }

    // Warnings alone: one warning box, and Save goes on; with nothing at all, no box.
    void warningsLetSaveGoOn()
    {
        Window w;
        brixtest::MessageRecorder boxes;
        Refusals r;
        QVERIFY(r.allowSave(&w.dlg));
        QCOMPARE(boxes.messages.size(), 0);
        r.warn(QStringLiteral("Corrected in the other form."));
        r.warn(QStringLiteral("And this one too."));
        QVERIFY(r.allowSave(&w.dlg, QStringLiteral("Nothing was saved.")));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, MsgKind::Warning);
        QCOMPARE(boxes.texts().at(0), QStringLiteral("Corrected in the other form.\nAnd this one too."));
        QCOMPARE(w.tabs->currentWidget(), w.onFirstTab);
    }

    // A field the form hides stays hidden, and nothing moves: no page is brought up for it.
    void hiddenFieldStaysHidden()
    {
        Window w;
        w.atFoot->hide();
        brix::ui::goToField(w.atFoot);
        QVERIFY(w.atFoot->isHidden());
        QCOMPARE(w.tabs->currentWidget(), w.onFirstTab);
        QCOMPARE(w.dlg.focusWidget(), w.onFirstTab);
    }
};

QTEST_MAIN(TestRefusals)
#include "test_refusals.moc"
