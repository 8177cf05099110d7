// The close guard every edit window shares: each way out with nothing pending, with an edit kept (No)
// and with an edit given up (Yes); then the same ways out for a form whose Cancel reverts, one that leaves
// rejected, one that cannot undo what its edit left behind, and one that closes only through its buttons.

#include "platform/ui/editwindow.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using brix::ui::EditWindow;
using brix::ui::MessageBox;

namespace {

class Form : public EditWindow {
public:
    Form()
    {
        edit = new QLineEdit(this);
        closeButton = new QPushButton(QStringLiteral("CLOSE"), this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        setCloseButton(closeButton);
        setCancelButton(cancel);
        connect(edit, &QLineEdit::textChanged, this, [this] { setModified(); });
    }
    void load(const QString& text)
    {
        const Loading loading(*this);
        edit->setText(text);
    }
    QLineEdit* edit;
    QPushButton* closeButton;
    QPushButton* cancel;
    int discarded = 0;
    bool discardWorks = true;
    bool cancelReverts = false;
    int reverted = 0;

protected:
    bool discardChanges() override
    {
        ++discarded;
        return discardWorks;
    }
    void cancelEdit() override
    {
        if (!cancelReverts) {
            EditWindow::cancelEdit();
            return;
        }
        if (confirmDiscard()) {
            ++reverted;
            load(QStringLiteral("stored"));
        }
    }
};

void leaveBy(Form& form, const QString& way)
{
    if (way == QLatin1String("CLOSE"))
        form.closeButton->click();
    else if (way == QLatin1String("Cancel"))
        form.cancel->click();
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(form.edit, Qt::Key_Escape);
    else
        form.close();
}

const QStringList ways{"CLOSE", "Cancel", "Escape", "close box"};

}  // namespace

class TestEditWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { MessageBox::setAnswerer({}); }

    void waysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("result");
        for (const QString& way : ways) {
            const int cleanResult = way == QLatin1String("Cancel") ? QDialog::Rejected : QDialog::Accepted;
            QTest::addRow("%s, nothing typed", qPrintable(way)) << way << false << false << 0 << true << cleanResult;
            QTest::addRow("%s, edit kept", qPrintable(way)) << way << true << false << 1 << false << -1;
            QTest::addRow("%s, edit given up", qPrintable(way)) << way << true << true << 1 << true << int(QDialog::Rejected);
        }
    }
    void waysOut()
    {
        QFETCH(QString, way);
        QFETCH(bool, typed);
        QFETCH(bool, answerYes);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        QFETCH(int, result);
        QList<brix::ui::MessageRecord> asked;
        MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
            asked << r;
            return answerYes ? QMessageBox::Yes : QMessageBox::No;
        });
        Form form;
        form.load(QStringLiteral("stored"));
        QVERIFY(!form.isModified());
        int finished = -1;
        connect(&form, &QDialog::finished, &form, [&](int r) { finished = r; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (typed)
            QTest::keyClicks(form.edit, QStringLiteral("x"));
        leaveBy(form, way);
        QCOMPARE(asked.size(), questions);
        if (questions) {
            QCOMPARE(asked.first().text, QStringLiteral("Cancel Changes?"));
            QCOMPARE(asked.first().defaultButton, QMessageBox::No);
        }
        QCOMPARE(!form.isVisible(), closed);
        QCOMPARE(finished, result);
        QCOMPARE(form.discarded, answerYes ? 1 : 0);
        QCOMPARE(form.isModified(), typed && !answerYes);
        QCOMPARE(form.edit->text(), typed ? QStringLiteral("storedx") : QStringLiteral("stored"));
    }

    // A window that closes only through its buttons: Escape does nothing, pending entries or not; the
    // window system's close request (the close box) is answered with the refusal text where the window has
    // one, else it too does nothing. An Escape that an open grid cell takes only takes back that cell's edit.
    void closesOnlyThroughButtons_data()
    {
        QTest::addColumn<QString>("way");  // "Escape", "close box" or "Escape in a cell"
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QStringList>("said");
        const QString refusal = QStringLiteral("Use the buttons to close this window");
        for (const bool typed : {false, true}) {
            const char* entries = typed ? "entries pending" : "nothing pending";
            QTest::addRow("Escape, no refusal text, %s", entries) << "Escape" << QString() << typed << QStringList();
            QTest::addRow("Escape, refusal text, %s", entries) << "Escape" << refusal << typed << QStringList();
            QTest::addRow("close box, no refusal text, %s", entries) << "close box" << QString() << typed << QStringList();
            QTest::addRow("close box, refusal text, %s", entries) << "close box" << refusal << typed << QStringList{refusal};
        }
        QTest::newRow("Escape in a cell, no refusal text") << "Escape in a cell" << QString() << false << QStringList();
        QTest::newRow("Escape in a cell, refusal text") << "Escape in a cell" << refusal << false << QStringList();
    }
    void closesOnlyThroughButtons()
    {
        QFETCH(QString, way);
        QFETCH(QString, refusal);
        QFETCH(bool, typed);
        QFETCH(QStringList, said);
        QStringList asked;
        MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
            asked << r.text;
            return QMessageBox::Yes;
        });
        Form form;
        form.setClosesOnlyThroughButtons(refusal);
        auto* grid = new QTableWidget(1, 1, &form);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("12")));
        int finished = -1;
        connect(&form, &QDialog::finished, &form, [&](int r) { finished = r; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (typed)
            QTest::keyClicks(form.edit, QStringLiteral("x"));
        if (way == QLatin1String("Escape in a cell")) {
            grid->setFocus();
            grid->setCurrentCell(0, 0);
            grid->editItem(grid->item(0, 0));
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(cell && grid->isAncestorOf(cell));
            QTest::keyClicks(cell, QStringLiteral("3"));
            QTest::keyClick(cell, Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!grid->indexWidget(grid->model()->index(0, 0)), 10000);
            QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("12"));
        } else {
            leaveBy(form, way);
        }
        QCOMPARE(asked, said);
        QVERIFY(form.isVisible());
        QCOMPARE(finished, -1);
        QCOMPARE(form.isModified(), typed);
        QCOMPARE(form.discarded, 0);

        // The buttons still end it.
        form.closeWindow();
        QVERIFY(!form.isVisible());
        QCOMPARE(finished, int(QDialog::Accepted));
    }

    // A form whose Cancel reverts and stays open, leaving rejected where it has no CLOSE to confirm with:
    // Escape and the close box do what Cancel does while entries are pending, and give the leave result
    // when nothing is.
    void escapeCancels_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("reverted");
        for (const QString& way : ways) {
            const bool cancelsEdit = way != QLatin1String("CLOSE");
            // Cancel reverts even with nothing pending; Escape and the close box then just leave.
            const bool leaves = way != QLatin1String("Cancel");
            const int cleanResult = way == QLatin1String("CLOSE") ? QDialog::Accepted : QDialog::Rejected;
            QTest::addRow("%s, nothing typed", qPrintable(way))
                << way << false << false << leaves << (leaves ? cleanResult : -1) << (leaves ? 0 : 1);
            QTest::addRow("%s, edit kept", qPrintable(way)) << way << true << false << false << -1 << 0;
            QTest::addRow("%s, edit given up", qPrintable(way))
                << way << true << true << !cancelsEdit << (cancelsEdit ? -1 : int(QDialog::Rejected))
                << (cancelsEdit ? 1 : 0);
        }
    }
    void escapeCancels()
    {
        QFETCH(QString, way);
        QFETCH(bool, typed);
        QFETCH(bool, answerYes);
        QFETCH(bool, closed);
        QFETCH(int, result);
        QFETCH(int, reverted);
        int questions = 0;
        MessageBox::setAnswerer([&](const brix::ui::MessageRecord&) {
            ++questions;
            return answerYes ? QMessageBox::Yes : QMessageBox::No;
        });
        Form form;
        form.cancelReverts = true;
        form.setEscapeCancels(true);
        form.setLeaveResult(QDialog::Rejected);
        form.load(QStringLiteral("stored"));
        int finished = -1;
        connect(&form, &QDialog::finished, &form, [&](int r) { finished = r; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (typed)
            QTest::keyClicks(form.edit, QStringLiteral("x"));
        leaveBy(form, way);
        QCOMPARE(questions, typed ? 1 : 0);
        QCOMPARE(!form.isVisible(), closed);
        QCOMPARE(finished, result);
        QCOMPARE(form.reverted, reverted);
        QCOMPARE(form.edit->text(), typed && !reverted ? QStringLiteral("storedx") : QStringLiteral("stored"));
        QCOMPARE(form.isModified(), typed && !answerYes);
    }

    // The leave result alone: Escape and the close box give it with nothing pending; CLOSE stays accepted
    // and Cancel rejected.
    void leaveResult_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("CLOSE") << QStringLiteral("CLOSE") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << QStringLiteral("Cancel") << int(QDialog::Rejected);
        QTest::newRow("Escape") << QStringLiteral("Escape") << int(QDialog::Rejected);
        QTest::newRow("close box") << QStringLiteral("close box") << int(QDialog::Rejected);
    }
    void leaveResult()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        Form form;
        form.setLeaveResult(QDialog::Rejected);
        int finished = -1;
        connect(&form, &QDialog::finished, &form, [&](int r) { finished = r; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        leaveBy(form, way);
        QVERIFY(!form.isVisible());
        QCOMPARE(finished, result);
    }

    // What the edit left behind could not be undone: every way out keeps the window open with the entries
    // still pending, so the next try asks again.
    void discardFails_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString& way : ways)
            QTest::newRow(qPrintable(way)) << way;
    }
    void discardFails()
    {
        QFETCH(QString, way);
        int questions = 0;
        MessageBox::setAnswerer([&](const brix::ui::MessageRecord&) {
            ++questions;
            return QMessageBox::Yes;
        });
        Form form;
        form.discardWorks = false;
        int finished = -1;
        connect(&form, &QDialog::finished, &form, [&](int r) { finished = r; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClicks(form.edit, QStringLiteral("x"));
        leaveBy(form, way);
        QCOMPARE(questions, 1);
        QCOMPARE(form.discarded, 1);
        QVERIFY(form.isVisible());
        QCOMPARE(finished, -1);
        QVERIFY(form.isModified());
        QCOMPARE(form.edit->text(), QStringLiteral("x"));

        form.discardWorks = true;
        leaveBy(form, way);
        QCOMPARE(questions, 2);
        QVERIFY(!form.isVisible());
        QCOMPARE(finished, int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestEditWindow)
#include "test_editwindow.moc"
