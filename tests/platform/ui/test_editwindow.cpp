// The close guard every edit window shares: each way out with nothing pending, with an edit kept (No)
// and with an edit given up (Yes).

#include "platform/ui/editwindow.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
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

protected:
    void discardChanges() override { ++discarded; }
};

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
        const QStringList ways{"CLOSE", "Cancel", "Escape", "close box"};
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
        if (way == QLatin1String("CLOSE"))
            form.closeButton->click();
        else if (way == QLatin1String("Cancel"))
            form.cancel->click();
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(form.edit, Qt::Key_Escape);
        else
            form.close();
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
};

QTEST_MAIN(TestEditWindow)
#include "test_editwindow.moc"
