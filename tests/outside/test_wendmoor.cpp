// The calibration comments editor: add, edit and delete saved in one go, cancel asks, a failed save
// writes nothing and keeps the user's work.

#include "common/entries/Wendmoor.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/tabwalk.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::Params;

using brixtest::whenModal;

namespace {

void click(QDialog* dlg, const char* name)
{
    dlg->findChild<QPushButton*>(name)->click();
}

void type(QDialog* dlg, const QString& text)
{
    dlg->findChild<QPlainTextEdit*>("cm_tx")->setPlainText(text);
}

QListWidget* list(QDialog* dlg)
{
    return dlg->findChild<QListWidget*>("cm_list");
}

// Inserts a sample with fixed type code and status under the given site and returns its new row
// id; the site matters because a comment added through the editor takes it, which the first test
// checks with 77.
int newSample(const Connection& db, int site)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus, site_id) VALUES (1, 1, :s)"),
            Params{{QStringLiteral("s"), site}});
    return int(db.lastInsertId());
}

// Writes a comment row straight to the table under the fixed site 5, so a test can tell stored
// rows apart from rows the editor writes with the sample's own site.
void addComment(const Connection& db, int sample, const QString& text)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_cal_cm (qw_sample_id, site_id, qw_sample_cal_cm_tx) VALUES (:id, 5, :t)"),
            Params{{QStringLiteral("id"), sample}, {QStringLiteral("t"), text}});
}

// Notes every dialog that comes up while it lives, and closes it, so a test never hangs on one.
class DialogsShown : public QObject {
public:
    // Filtering on the application object lets it see events for every object, so each dialog's
    // Show event passes through here; the destructor removes the filter so it stops watching when
    // the object leaves scope.
    DialogsShown() { qApp->installEventFilter(this); }
    ~DialogsShown() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    // Returns false so the Show event still reaches the dialog; the filter only observes it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* dlg = qobject_cast<QDialog*>(o);
        if (dlg && e->type() == QEvent::Show) {
            names << dlg->objectName();
            // The reject runs from a zero-delay timer on the event loop after the Show event is
            // handled; with the dialog as context, the queued call is dropped if the dialog is
            // deleted first.
            QTimer::singleShot(0, dlg, &QDialog::reject);
        }
        return false;
    }
};

// Ordering by rowid returns the comments in the order their rows were inserted, and only the given
// sample's rows are read.
QStringList comments(const Connection& db, int sample)
{
    const auto rs = db.select(QStringLiteral("SELECT qw_sample_cal_cm_tx FROM qw_sample_cal_cm WHERE qw_sample_id = :id ORDER BY rowid"),
                              Params{{QStringLiteral("id"), sample}});
    QStringList out;
    for (int r = 0; r < rs.count(); ++r)
        out << rs.text(r, QStringLiteral("qw_sample_cal_cm_tx"));
    return out;
}

// Loads the library, resolves the get_qwcal_cm entry and calls it with the sample id; -99 marks a
// missing entry and differs from the 0 and -1 results the tests expect.
int callEditor(int sample)
{
    brix::Library lib(QStringLiteral("Wendmoor.dll"), QStringLiteral("Unable to Load Wendmoor DLL"));
    auto edit = lib.entry<get_qwcal_cm_t>("get_qwcal_cm");
    return edit ? edit(sample) : -99;
}

}  // namespace

class TestWendmoor : public QObject {
    Q_OBJECT

private slots:
    // Two old comments are listed; row 0 is edited, row 1 deleted, one comment is added with
    // spaces around it and a second Add is left blank. The expected result is two rows: the edit
    // and the new text trimmed to "new comment\nsecond line".
    void addEditDeleteSavedAndReadBack()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = newSample(db, 77);
        const int other = newSample(db, 78);
        addComment(db, sample, QStringLiteral("old one"));
        addComment(db, sample, QStringLiteral("old two"));
        addComment(db, other, QStringLiteral("not mine"));

        int listed = -1;
        // The lambda acts on the editor while it is open, before callEditor returns its result.
        whenModal([&](QDialog* dlg) {
            listed = list(dlg)->count();
            list(dlg)->setCurrentRow(0);
            type(dlg, QStringLiteral("first, edited"));
            list(dlg)->setCurrentRow(1);
            click(dlg, "btDelete");
            click(dlg, "btAdd");
            type(dlg, QStringLiteral("  new comment\nsecond line  "));
            click(dlg, "btAdd");  // left blank: not stored
            click(dlg, "btSave");
        });
        QCOMPARE(callEditor(sample), -1);
        QCOMPARE(listed, 2);
        QCOMPARE(comments(db, sample), (QStringList{"first, edited", "new comment\nsecond line"}));
        // The other sample's comment is untouched, so the save only replaced rows of this sample.
        QCOMPARE(comments(db, other), QStringList{"not mine"});
        // The new row got site 77, the sample's site, not the 5 that addComment uses.
        QCOMPARE(db.scalar(QStringLiteral("SELECT site_id FROM qw_sample_cal_cm WHERE qw_sample_cal_cm_tx LIKE 'new%'")).toInt(), 77);

        // Read back: the editor lists what was saved.
        QStringList shown;
        // The list shows only the first line of a comment: "new comment" is the second item, while
        // selecting that row puts the full two-line text into the text box.
        whenModal([&](QDialog* dlg) {
            for (int i = 0; i < list(dlg)->count(); ++i)
                shown << list(dlg)->item(i)->text();
            list(dlg)->setCurrentRow(1);
            shown << dlg->findChild<QPlainTextEdit*>("cm_tx")->toPlainText();
            click(dlg, "btCancel");  // nothing changed: closes without asking
        });
        // Created before the call so any message box the editor raises is recorded; none is
        // expected for a cancel with no changes.
        brixtest::MessageRecorder boxes;
        QCOMPARE(callEditor(sample), 0);
        QCOMPARE(shown, (QStringList{"first, edited", "new comment", "new comment\nsecond line"}));
        QVERIFY(boxes.messages.isEmpty());
    }

    // Cancel, Escape and the close box ask before changes are dropped; No keeps the editor and its text.
    void leavingAsksBeforeDroppingChanges_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    // Each way out is tried twice: answered No, the editor stays open with the typed text;
    // answered Yes, it closes, nothing is stored and the call returns 0.
    void leavingAsksBeforeDroppingChanges()
    {
        QFETCH(QString, how);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = newSample(db, 1);
        // The recorder answers No to the first question; it is switched to Yes inside the lambda
        // before the second attempt.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        bool keptOpen = false;
        QString keptText;
        whenModal([&](QDialog* dlg) {
            auto leave = [&] {
                if (how == QLatin1String("Cancel"))
                    click(dlg, "btCancel");
                else if (how == QLatin1String("Escape"))
                    QTest::keyClick(dlg, Qt::Key_Escape);
                else
                    dlg->close();
            };
            click(dlg, "btAdd");
            type(dlg, QStringLiteral("typed, then dropped"));
            leave();
            keptOpen = dlg->isVisible();
            keptText = dlg->findChild<QPlainTextEdit*>("cm_tx")->toPlainText();
            boxes.setAnswer(QMessageBox::Yes);
            leave();
        });
        QCOMPARE(callEditor(sample), 0);
        QVERIFY(keptOpen);
        QCOMPARE(keptText, QStringLiteral("typed, then dropped"));
        QCOMPARE(boxes.texts(), QStringList({"Cancel Changes?", "Cancel Changes?"}));
        QVERIFY(comments(db, sample).isEmpty());
    }

    // With nothing typed every way out leaves at once, and the caller hears that nothing was saved.
    void leavingUntouchedSavesNothing_data() { leavingAsksBeforeDroppingChanges_data(); }
    // The recorder would answer No, so if any question came up the dialog would stay open and
    // closed would be false.
    void leavingUntouchedSavesNothing()
    {
        QFETCH(QString, how);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = newSample(db, 1);
        addComment(db, sample, QStringLiteral("stored"));
        brixtest::MessageRecorder boxes(QMessageBox::No);
        bool closed = false;
        whenModal([&](QDialog* dlg) {
            if (how == QLatin1String("Cancel"))
                click(dlg, "btCancel");
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
            closed = !dlg->isVisible();
        });
        QCOMPARE(callEditor(sample), 0);
        QVERIFY(closed);
        QVERIFY(boxes.messages.isEmpty());
        QCOMPARE(comments(db, sample), QStringList{"stored"});
    }

    // The trigger aborts only the insert of "boom". That save also edits row 0 and adds "fine",
    // yet afterwards the table still holds only "keep me", so every change in the save is rolled
    // back together.
    void failedSaveWritesNothingAndKeepsTheWork()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = newSample(db, 3);
        addComment(db, sample, QStringLiteral("keep me"));
        db.execScript(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON qw_sample_cal_cm "
                                     "WHEN NEW.qw_sample_cal_cm_tx = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        brixtest::MessageRecorder boxes;
        bool keptOpen = false;
        QStringList afterFailure;
        // After the failed save, the same dialog takes a new text for the failing row and saves
        // again; the result keeps list order: "changed", "fine", "fixed".
        whenModal([&](QDialog* dlg) {
            list(dlg)->setCurrentRow(0);
            type(dlg, QStringLiteral("changed"));
            click(dlg, "btAdd");
            type(dlg, QStringLiteral("fine"));
            click(dlg, "btAdd");
            type(dlg, QStringLiteral("boom"));
            click(dlg, "btSave");
            keptOpen = dlg->isVisible();
            afterFailure = comments(db, sample);
            type(dlg, QStringLiteral("fixed"));  // the failing row is still the current one
            click(dlg, "btSave");
        });
        QCOMPARE(callEditor(sample), -1);
        QVERIFY(keptOpen);
        QCOMPARE(afterFailure, QStringList{"keep me"});
        // Only the failed save raised a box; the second save succeeds without one.
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().text.startsWith(QStringLiteral("The calibration comments could not be saved")));
        QCOMPARE(comments(db, sample), (QStringList{"changed", "fine", "fixed"}));
    }

    // An unknown sample id makes the call return 0 after one message box, with no dialog shown and
    // no comment row written.
    void unknownSampleIsRefused()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brixtest::MessageRecorder boxes;
        // The editor would be modal, so it could only have come up inside the call.
        DialogsShown shown;
        QCOMPARE(callEditor(424242), 0);
        QCOMPARE(shown.names, QStringList());
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_cal_cm")).toInt(), 0);
    }

    // With comments listed, Tab crosses the editor to its last button and round, both ways, as opened and
    // changed: the list lets Tab go at once, the comment's text takes no Tab of its own.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("as opened") << false;
        QTest::newRow("changed") << true;
    }
    // Row 1 is selected and, in the changed case, edited before the tab walk, so both the clean
    // and the changed state of the editor are walked.
    void tabLeavesTheList()
    {
        QFETCH(bool, changed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = newSample(db, 1);
        for (const char* text : {"first", "second", "third"})
            addComment(db, sample, QString::fromLatin1(text));
        // Yes answers the cancel question in the changed case so the dialog closes; as opened, no
        // question comes up.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        int rows = 0;
        QStringList problems;
        whenModal([&](QDialog* dlg) {
            rows = list(dlg)->count();
            list(dlg)->setCurrentRow(1);
            if (changed)
                type(dlg, QStringLiteral("second, edited"));
            // Problems from both directions are gathered and reported together after the call
            // returns.
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(dlg, list(dlg), way);
            click(dlg, "btCancel");
        });
        QCOMPARE(callEditor(sample), 0);
        QCOMPARE(rows, 3);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

// With the widgets module linked, QTEST_MAIN builds a QApplication, which the dialogs need, and
// runs every private slot in turn.
QTEST_MAIN(TestWendmoor)
#include "test_wendmoor.moc"
