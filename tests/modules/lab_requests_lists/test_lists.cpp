// The list pickers of a lab request (lab codes, lab schedules, bottles and containers), driven through
// their entries by the names their callers spell, and through the request editor that calls them.

#include "common/entries/Olwen.h"
#include "common/entries/Quandel.h"
#include "common/entries/Quillon.h"
#include "common/entries/Stannow.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/checkcolumn.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/tabwalk.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <type_traits>

using brix::db::Connection;
using brix::ui::CheckColumnModel;

namespace {

static_assert(std::is_same_v<get_LabCode_t, get_LabSchedule_t> && std::is_same_v<get_LabCode_t, get_Bottles_t>);

// What a test needs to know of one picker.
struct Picker {
    QString library;  // as the editor spells it
    const char* entry;
    QString form;
    QString grid;
    QString table;  // the pick list
    QString code;
    QString tick;
    QString working;      // the request's working table
    QString workingCode;  // its code column
    QString workingRow;   // one working row as text, for comparing
    QString addForm;
    const char* codeField;
    int capacity;
    QString itemsName;
    QString deleteFailure;
    QString insertFailure;
    QString editorButton;  // the request editor's button
    const char* editorGrid;
    QString stored;        // the stored request's list table
};

Picker picker(const QString& which)
{
    if (which == QLatin1String("codes"))
        return {"QUILLON.dll", "get_LabCode", "TSelectLabCodesForm", "LabCodesView", "LU_ASR_LabCode", "LabCode", "sel_fg",
                "ZELLASR_LABCODE_tmp", "labcode", "ASRIndex || ':' || labcode || ':' || IFNULL(adddel, '')", "TAddLabCodeForm",
                "dbLabCode", 15, "lab codes", "error in deleting labcode temp_table data", "error in  updating labcode tmp table",
                "btLabCOde", "LabCodesView", "ZELLASR_LABCODE"};
    if (which == QLatin1String("schedules"))
        return {"Olwen.dll", "get_LabSchedule", "TSelectLabScheduleForm", "LabSchedulesView", "LU_ASR_LabSchedule", "lab_sched",
                "select_fg", "ZELLASR_SCHED_tmp", "lab_sched", "ASRIndex || ':' || lab_sched || ':' || IFNULL(Description, '')",
                "TAddLabScheduleForm", "dbLabSchedule", 12, "lab schedules", "error in deleting labschedule temp_table data",
                "error in  updating labcode tmp table", "btLabSchedule", "labschedulesview", "ZELLASR_SCHED"};
    return {"STANNOW.dll", "get_Bottles", "TSelectBottlesForm", "BottlesView", "lu_ASR_Containers", "container", "select_fg",
            "ZELLASR_CONTAINER_tmp", "container", "ASRIndex || ':' || container || ':' || IFNULL(bcount, '')", "TAddBottleForm",
            "dbContainer", 20, "containers", "error in deleting temp_table data", "error in updating tmp table", "btBottles",
            "ContainersView", "ZELLASR_CONTAINER"};
}

int callPicker(const Picker& p, int asrindex)
{
    const brix::Library lib(p.library, QStringLiteral("Unable to Load ") + p.library);
    const auto fn = lib.entry<get_LabCode_t>(p.entry);
    return fn ? fn(asrindex) : 1234;
}

QStringList working(const Connection& db, const Picker& p)
{
    QStringList rows;
    const auto r = db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(p.workingRow, p.working, p.workingCode));
    for (int i = 0; i < r.count(); ++i)
        rows << r.value(i, 0).toString();
    return rows;
}

class Driver : public brixtest::DialogDriver {
public:
    CheckColumnModel* model(QDialog* dlg, const QString& grid)
    {
        auto* view = find<QTableView>(dlg, grid.toLatin1().constData());
        return view ? qobject_cast<CheckColumnModel*>(view->model()) : nullptr;
    }
    int rowOf(QDialog* dlg, const Picker& p, const QString& code)
    {
        auto* m = model(dlg, p.grid);
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (m->value(r, m->columnIndex(p.code)).toString() == code)
                return r;
        problems << QStringLiteral("%1 does not list %2").arg(p.grid, code);
        return -1;
    }
    QStringList codes(QDialog* dlg, const Picker& p, bool tickedOnly)
    {
        QStringList out;
        auto* m = model(dlg, p.grid);
        for (int r = 0; m && r < m->rowCount(); ++r)
            if (!tickedOnly || m->isChecked(r))
                out << m->value(r, m->columnIndex(p.code)).toString();
        return out;
    }
    QString current(QDialog* dlg, const Picker& p)
    {
        auto* view = find<QTableView>(dlg, p.grid.toLatin1().constData());
        auto* m = model(dlg, p.grid);
        const int row = view && m ? view->currentIndex().row() : -1;
        return row >= 0 ? m->value(row, m->columnIndex(p.code)).toString() : QString();
    }
    // A click into the row's cell of `column`, as the user gives it.
    void clickCell(QDialog* dlg, const Picker& p, const QString& code, const QString& column)
    {
        auto* view = find<QTableView>(dlg, p.grid.toLatin1().constData());
        auto* m = model(dlg, p.grid);
        const int row = rowOf(dlg, p, code);
        if (!view || !m || row < 0)
            return;
        const QModelIndex cell = m->index(row, m->columnIndex(column));
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    }
    void tick(QDialog* dlg, const Picker& p, const QString& code) { clickCell(dlg, p, code, p.tick); }
};

// The request 7 holds one entry in its working table; the pick list still carries the ticks (and for
// containers a count) of the request opened before it.
struct Fixture {
    brixtest::TempProgram program;
    Connection db;
    Picker p;
    explicit Fixture(const QString& which) : p(picker(which))
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        if (which == QLatin1String("codes")) {
            db.exec("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, description, favorite) "
                    "VALUES (7, 'PHLAB', 'D', 'pH, laboratory', -1)");
            db.exec("UPDATE LU_ASR_LabCode SET sel_fg = -1, adddel = 'A' WHERE LabCode = 'SCLAB'");
        } else if (which == QLatin1String("schedules")) {
            db.exec("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) VALUES (7, 'NUTR', 'Nutrients, filtered')");
            db.exec("UPDATE LU_ASR_LabSchedule SET select_fg = -1 WHERE lab_sched = 'VOC'");
        } else {
            db.exec("INSERT INTO ZELLASR_CONTAINER_tmp (ASRIndex, container, bcount) VALUES (7, 'FU', '3')");
            db.exec("UPDATE lu_ASR_Containers SET select_fg = -1, count_va = '9' WHERE container = 'RA'");
        }
    }
};

// Opens request `asr` in the request editor as its sample's list does; the editor's result.
int editRequest(int asr)
{
    const brix::Library quandel(QStringLiteral("Quandel.dll"), QStringLiteral("Unable to Load Quandel DLL"));
    const auto edit = quandel.entry<EditASR_t>("EditASR");
    return edit ? edit(asr) : 1234;
}

// What the editor's grid of the picker's list shows, its first column.
QStringList editorList(Driver& d, QDialog* editor, const Picker& p)
{
    QStringList out;
    if (auto* v = d.find<QTableView>(editor, p.editorGrid))
        for (int r = 0; r < v->model()->rowCount(); ++r)
            out << v->model()->index(r, 0).data().toString();
    return out;
}

// The list of the picker as stored with request `asr`, in code order.
QStringList storedList(const Connection& db, const Picker& p, int asr)
{
    QStringList out;
    const auto r = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE ASRIndex = :a ORDER BY %1").arg(p.workingCode, p.stored), {{"a", asr}});
    for (int i = 0; i < r.count(); ++i)
        out << r.value(i, 0).toString();
    return out;
}

void addPickerRows()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("lab codes") << "codes";
    QTest::newRow("lab schedules") << "schedules";
    QTest::newRow("containers") << "containers";
}

}  // namespace

class TestLists : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // Callers spell the file names in their own case; each library is found and has its entry.
    void librariesLoadByTheNamesCallersSpell_data()
    {
        QTest::addColumn<QString>("spelled");
        QTest::addColumn<QString>("entry");
        QTest::newRow("QUILLON.dll") << "QUILLON.dll" << "get_LabCode";
        QTest::newRow("Olwen.dll") << "Olwen.dll" << "get_LabSchedule";
        QTest::newRow("STANNOW.dll") << "STANNOW.dll" << "get_Bottles";
        QTest::newRow("stannow") << "stannow" << "get_Bottles";
    }
    void librariesLoadByTheNamesCallersSpell()
    {
        QFETCH(QString, spelled);
        QFETCH(QString, entry);
        brix::Library lib(spelled, QStringLiteral("Unable to Load ") + spelled);
        QVERIFY(lib.symbol(entry.toLatin1().constData()) != nullptr);
    }

    // Opening ticks exactly what the request's working table holds (ticks left by another request go);
    // a tick asks for Save; Save writes the ticked entries under the request's index, a lab code with
    // the mark the request gave it, a container with its count (a new one without); CLOSE returns -1.
    void tickAndSave_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("lab codes") << "codes" << "PHLAB" << "ALKLB" << QStringList{"7:ALKLB:", "7:PHLAB:D"};
        QTest::newRow("lab schedules") << "schedules" << "NUTR" << "MAJOR"
                                       << QStringList{"7:MAJOR:Major ions, filtered", "7:NUTR:Nutrients, filtered"};
        QTest::newRow("containers") << "containers" << "FU" << "FA" << QStringList{"7:FA:", "7:FU:3"};
    }
    void tickAndSave()
    {
        QFETCH(QString, which);
        QFETCH(QString, ticked);
        QFETCH(QString, added);
        QFETCH(QStringList, saved);
        Fixture f(which);
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList first;
        bool closeFirst = false, saveOffered = false, closeAfterSave = false;
        d.when(f.p.form, [&](QDialog* dlg) {
            first = d.codes(dlg, f.p, true);
            closeFirst = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
            d.tick(dlg, f.p, added);
            saveOffered = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btSaveReadings");
            closeAfterSave = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(first, QStringList{ticked});
        QVERIFY(closeFirst);
        QVERIFY(saveOffered);
        QVERIFY(closeAfterSave);
        QCOMPARE(working(f.db, f.p), saved);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Left untouched, only CLOSE tells the caller to read the working table again: Escape and the close
    // box return 0 and ask nothing.
    void leftUntouched_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("CLOSE") << "CLOSE" << -1;
        QTest::newRow("Escape") << "Escape" << 0;
        QTest::newRow("close box") << "close box" << 0;
    }
    void leftUntouched()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        Fixture f(QStringLiteral("codes"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.leave(dlg, way, d.find<QTableView>(dlg, f.p.grid.toLatin1().constData()));
        });
        QCOMPARE(callPicker(f.p, 7), result);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Enter after a tick saves (Save is then the default button); Enter again closes with CLOSE.
    void enterAfterATickSaves_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("added");
        QTest::newRow("lab codes") << "codes" << "ALKLB";
        QTest::newRow("lab schedules") << "schedules" << "MAJOR";
        QTest::newRow("containers") << "containers" << "FA";
    }
    void enterAfterATickSaves()
    {
        QFETCH(QString, which);
        QFETCH(QString, added);
        Fixture f(which);
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList afterEnter;
        bool closeAfterEnter = false;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.tick(dlg, f.p, added);
            QTest::keyClick(d.find<QTableView>(dlg, f.p.grid.toLatin1().constData()), Qt::Key_Return);
            afterEnter = working(f.db, f.p);
            closeAfterEnter = d.shown(dlg, "CloseBtnPanel");
            if (dlg->isVisible())
                QTest::keyClick(d.find<QTableView>(dlg, f.p.grid.toLatin1().constData()), Qt::Key_Return);
            if (dlg->isVisible())  // Enter did nothing: leave, so that the test ends
                dlg->reject();
        });
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(afterEnter.size(), 2);
        QVERIFY(closeAfterEnter);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Cancel answered No keeps the tick; Yes ticks again what the working table holds. Leaving by the
    // close box asks too, returns 0 and leaves the working table as it was. Nothing is written.
    void cancelWritesNothing_data() { addPickerRows(); }
    void cancelWritesNothing()
    {
        QFETCH(QString, which);
        Fixture f(which);
        const QStringList before = working(f.db, f.p);
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList keptOnNo, afterCancel;
        bool offeredOnNo = false, closeAfterCancel = false;
        d.when(f.p.form, [&](QDialog* dlg) {
            const QString other = d.codes(dlg, f.p, false).constLast();
            d.tick(dlg, f.p, other);
            boxes.setAnswer(QMessageBox::No);
            d.click(dlg, "btCancel");
            keptOnNo = d.codes(dlg, f.p, true);
            offeredOnNo = d.shown(dlg, "editBtnPanel");
            boxes.setAnswer(QMessageBox::Yes);
            d.click(dlg, "btCancel");
            afterCancel = d.codes(dlg, f.p, true);
            closeAfterCancel = d.shown(dlg, "CloseBtnPanel");
            d.tick(dlg, f.p, other);
            dlg->close();
        });
        QCOMPARE(callPicker(f.p, 7), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(keptOnNo.size(), 2);
        QVERIFY(offeredOnNo);
        QCOMPARE(afterCancel.size(), 1);
        QVERIFY(closeAfterCancel);
        QCOMPARE(boxes.texts(), (QStringList{"Cancel Changes?", "Cancel Changes?", "Cancel Changes?"}));
        QCOMPARE(working(f.db, f.p), before);
    }

    // With its entries listed, Tab crosses each picker to its last button and round, both ways, as opened
    // (CLOSE) and after a tick (Save, Cancel): the list lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("ticked");
        for (const char* which : {"codes", "schedules", "containers"}) {
            QTest::newRow(which) << which << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, ticked").arg(QLatin1String(which)))) << which << true;
        }
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, which);
        QFETCH(bool, ticked);
        Fixture f(which);
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList problems;
        int rows = 0;
        d.when(f.p.form, [&](QDialog* dlg) {
            auto* view = d.find<QTableView>(dlg, f.p.grid.toLatin1().constData());
            if (!view)
                return;
            rows = view->model()->rowCount();
            if (ticked)
                d.tick(dlg, f.p, d.codes(dlg, f.p, false).constLast());
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(dlg, view, way);
            if (ticked)
                d.click(dlg, "btCancel");
            d.click(dlg, "btClose");
        });
        callPicker(f.p, 7);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(rows > 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Unticking everything and saving empties the working table; once a Save rewrote it, leaving by the
    // close box still tells the caller to read it again.
    void untickAllSaveThenCloseBox()
    {
        Fixture f(QStringLiteral("codes"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.tick(dlg, f.p, QStringLiteral("PHLAB"));
            d.click(dlg, "btSaveReadings");
            dlg->close();
        });
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(working(f.db, f.p), QStringList());
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Save replaces the working table in one transaction: when the database refuses either step the
    // user is told which, the working table keeps the request's list, and the ticks stay offered for
    // saving; the next Save stores them.
    void refusedSaveKeepsTheWorkingTable_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("refused");
        for (const char* w : {"codes", "schedules", "containers"})
            for (const char* step : {"DELETE", "INSERT"})
                QTest::addRow("%s, %s refused", w, step) << w << step;
    }
    void refusedSaveKeepsTheWorkingTable()
    {
        QFETCH(QString, which);
        QFETCH(QString, refused);
        Fixture f(which);
        const QStringList before = working(f.db, f.p);
        f.db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disk refused'); END").arg(refused, f.p.working));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList afterFailure;
        bool offered = false;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.tick(dlg, f.p, d.codes(dlg, f.p, false).constFirst());
            d.click(dlg, "btSaveReadings");
            afterFailure = working(f.db, f.p);
            offered = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
            f.db.exec(QStringLiteral("DROP TRIGGER refuse"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(afterFailure, before);
        QVERIFY(offered);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Error);
        const QString text = boxes.messages.first().text;
        QVERIFY2(text.startsWith((refused == "DELETE" ? f.p.deleteFailure : f.p.insertFailure) + "\n") && text.contains("disk refused"),
                 qPrintable(text));
        QCOMPARE(working(f.db, f.p).size(), 2);
    }

    // More ticked entries than a request holds are saved, with a warning that the request keeps only
    // the first ones; as many as it holds are saved without a word.
    void overTheLimitWarns_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("over");
        for (const char* w : {"codes", "schedules", "containers"}) {
            QTest::addRow("%s, as many as a request holds", w) << w << 0;
            QTest::addRow("%s, one more", w) << w << 1;
        }
    }
    void overTheLimitWarns()
    {
        QFETCH(QString, which);
        QFETCH(int, over);
        Fixture f(which);
        f.db.exec(QStringLiteral("DELETE FROM %1").arg(f.p.table));
        const int n = f.p.capacity + over;
        for (int i = 1; i <= n; ++i)
            f.db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:c)").arg(f.p.table, f.p.code),
                      {{"c", QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))}});
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(f.p.form, [&](QDialog* dlg) {
            if (auto* m = d.model(dlg, f.p.grid))
                for (int r = 0; r < m->rowCount(); ++r)
                    m->setChecked(r, true);
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(working(f.db, f.p).size(), n);
        if (over == 0) {
            QCOMPARE(boxes.texts(), QStringList());
            return;
        }
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Warning);
        QCOMPARE(boxes.messages.first().text, QStringLiteral("%1 %2 are ticked, but a lab request holds at most %3: only the first %3 "
                                                             "in code order are kept when the request is saved.")
                                                  .arg(n)
                                                  .arg(f.p.itemsName)
                                                  .arg(f.p.capacity));
    }

    // NEW adds an entry and makes it current; its Edit button edits it in place, its tick kept (a lab
    // schedule is stamped with the time of its save); DELETE asks and removes it. The working table is
    // not touched without a Save.
    void newEditDelete_data() { addPickerRows(); }
    void newEditDelete()
    {
        QFETCH(QString, which);
        Fixture f(which);
        const QStringList before = working(f.db, f.p);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString addCaption, editCaption, editShown, currentAfterAdd, currentAfterEdit;
        QStringList tickedAfterEdit, listedAfterDelete;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.when(f.p.addForm, [&](QDialog* add) {
                addCaption = add->windowTitle();
                d.type(add, f.p.codeField, QStringLiteral("NEW1"));
                d.type(add, "dbDescription", QStringLiteral("Added here"));
                d.click(add, "btSave");
            });
            d.click(dlg, "newbtn");
            currentAfterAdd = d.current(dlg, f.p);
            d.tick(dlg, f.p, QStringLiteral("NEW1"));
            d.when(f.p.addForm, [&](QDialog* edit) {
                editCaption = edit->windowTitle();
                if (auto* e = d.find<QLineEdit>(edit, f.p.codeField))
                    editShown = e->text();
                d.type(edit, f.p.codeField, QStringLiteral("NEW2"));
                d.click(edit, "btSave");
            });
            d.clickCell(dlg, f.p, QStringLiteral("NEW1"), QStringLiteral("btEdit"));
            currentAfterEdit = d.current(dlg, f.p);
            tickedAfterEdit = d.codes(dlg, f.p, true);
            d.click(dlg, "DeleteBtn");
            listedAfterDelete = d.codes(dlg, f.p, false);
            boxes.setAnswer(QMessageBox::Yes);
            dlg->close();
        });
        QCOMPARE(callPicker(f.p, 7), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(addCaption.startsWith("ADD "));
        QVERIFY(editCaption.startsWith("EDIT "));
        QCOMPARE(currentAfterAdd, QStringLiteral("NEW1"));
        QCOMPARE(editShown, QStringLiteral("NEW1"));
        QCOMPARE(currentAfterEdit, QStringLiteral("NEW2"));
        QVERIFY(tickedAfterEdit.contains("NEW2"));
        QVERIFY(!listedAfterDelete.contains("NEW2"));
        QCOMPARE(boxes.texts(), (QStringList{"delete entry : NEW2 Added here", "Cancel Changes?"}));
        QCOMPARE(working(f.db, f.p), before);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 LIKE 'NEW%'").arg(f.p.table, f.p.code)).toInt(), 0);
    }

    // A delete, and Cancel answered Yes, read the list again from its first row, whichever row was
    // current before.
    void rereadStandsOnTheFirstRow_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("action");
        for (const char* action : {"delete", "Cancel"}) {
            QTest::newRow(qPrintable(QStringLiteral("lab codes, ") + action)) << "codes" << action;
            QTest::newRow(qPrintable(QStringLiteral("lab schedules, ") + action)) << "schedules" << action;
            QTest::newRow(qPrintable(QStringLiteral("containers, ") + action)) << "containers" << action;
        }
    }
    void rereadStandsOnTheFirstRow()
    {
        QFETCH(QString, which);
        QFETCH(QString, action);
        Fixture f(which);
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList before, after;
        QString current;
        d.when(f.p.form, [&](QDialog* dlg) {
            before = d.codes(dlg, f.p, false);
            if (before.size() < 4) {
                dlg->close();
                return;
            }
            if (action == QLatin1String("delete")) {
                auto* view = d.find<QTableView>(dlg, f.p.grid.toLatin1().constData());
                view->setCurrentIndex(view->model()->index(2, d.model(dlg, f.p.grid)->columnIndex(f.p.code)));
                d.click(dlg, "DeleteBtn");
            } else {
                d.tick(dlg, f.p, before.at(2));
                d.click(dlg, "btCancel");
            }
            after = d.codes(dlg, f.p, false);
            current = d.current(dlg, f.p);
            dlg->close();
        });
        callPicker(f.p, 7);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(before.size() >= 4, qPrintable(before.join(QLatin1Char(','))));
        QCOMPARE(boxes.texts().size(), 1);
        QStringList expected = before;
        if (action == QLatin1String("delete"))
            expected.removeAt(2);
        else
            QCOMPARE(boxes.texts().first(), QStringLiteral("Cancel Changes?"));
        QCOMPARE(after, expected);
        QCOMPARE(current, before.first());
    }

    // The entry window holds the request's width of the code (10 characters): " SCHED12345XY" is refused
    // where it is typed and by Save, naming the width, and nothing is stored; ten characters are stored
    // as typed.
    void entryHoldsTheCodeWidth_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        for (const char* which : {"codes", "schedules", "bottles"}) {
            QTest::addRow("%s, 10 characters", which) << QString::fromLatin1(which) << QStringLiteral("WIDE123456") << true;
            QTest::addRow("%s, 12 characters", which) << QString::fromLatin1(which) << QStringLiteral(" WIDE12345XY") << false;
        }
    }
    void entryHoldsTheCodeWidth()
    {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        Fixture f(which);
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.when(f.p.addForm, [&](QDialog* add) {
                d.type(add, f.p.codeField, typed);
                d.type(add, "dbDescription", QStringLiteral("Width"));
                d.click(add, "btSave");
                if (add->isVisible())
                    d.click(add, "btCancel");
            });
            d.click(dlg, "newbtn");
            dlg->close();
        });
        callPicker(f.p, 7);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const QVariant code = f.db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE '%WIDE%'").arg(f.p.code, f.p.table));
        QCOMPARE(code.isValid(), stored);
        if (stored)
            QCOMPARE(code.toString(), typed);
        else
            QVERIFY2(!boxes.texts().isEmpty() && boxes.texts().first().contains(QStringLiteral("holds at most 10 characters")),
                     qPrintable(boxes.texts().join(u'|')));
    }

    // A lab schedule's save stamps it with the time of the save.
    void scheduleSaveStampsItsTime()
    {
        Fixture f(QStringLiteral("schedules"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(f.p.form, [&](QDialog* dlg) {
            d.when(f.p.addForm, [&](QDialog* add) {
                d.type(add, f.p.codeField, QStringLiteral("NEW1"));
                d.click(add, "btSave");
            });
            d.click(dlg, "newbtn");
            d.click(dlg, "btClose");
        });
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(callPicker(f.p, 7), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const QDateTime stamp = QDateTime::fromString(
            f.db.scalar("SELECT UpDateTag FROM LU_ASR_LabSchedule WHERE lab_sched = 'NEW1'").toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(stamp >= start.addSecs(-1) && stamp <= QDateTime::currentDateTime().addSecs(1), qPrintable(stamp.toString()));
    }

    // When the ticks cannot be set for the request, the picker does not open: the call fails with the
    // reason and the working table stays as it was.
    void refusedTicksFailTheCall()
    {
        Fixture f(QStringLiteral("codes"));
        f.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON LU_ASR_LabCode BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        brixtest::MessageRecorder boxes;
        bool shown = false;
        {
            QObject call;  // the call's return proves that no window came
            brixtest::whenModal([&](QDialog* dlg) { shown = dlg->objectName() == f.p.form; }, &call);
            QCOMPARE(callPicker(f.p, 7), 0);
        }
        QVERIFY(!shown);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Error);
        QCOMPARE(working(f.db, f.p), QStringList{"7:PHLAB:D"});
    }

    // From the request editor: each list button opens its picker on the request; what is ticked and
    // saved there shows in the editor's grid, and the editor's Save stores it with the request. A request
    // keeps at most 15 lab codes: with 16 ticked it stores the first 15 in code order.
    void editorShowsThePickedItems_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("tick");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("lab schedules") << "schedules" << QStringList{"NUTR", "MAJOR"} << QStringList{"MAJOR", "NUTR"}
                                       << QStringList{"MAJOR", "NUTR"};
        QTest::newRow("lab codes") << "codes" << QStringList{"TDS180"} << QStringList{"TDS180"} << QStringList{"TDS180"};
        QTest::newRow("containers") << "containers" << QStringList{"FA", "RU"} << QStringList{"FA", "RU"} << QStringList{"FA", "RU"};
        QStringList sixteen{"ALKLB", "PHLAB", "SCLAB", "TDS180", "TURLAB"};
        for (int i = 1; i <= 11; ++i)
            sixteen << QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("16 lab codes") << "codes" << sixteen << sixteen << sixteen.mid(0, 15);
    }
    void editorShowsThePickedItems()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, tick);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Picker p = picker(which);
        for (const QString& c : tick)
            if (c.startsWith('X'))
                db.exec(QStringLiteral("INSERT INTO LU_ASR_LabCode (LabCode, Description) VALUES (:c, 'extra')"), {{"c", c}});
        db.exec("INSERT INTO LU_ZELLASR (qw_sample_id, Description) VALUES (1, 'x')");
        const int asr = int(db.lastInsertId());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList inGrid;
        bool offered = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* editor) {
            d.when(p.form, [&](QDialog* dlg) {
                for (const QString& c : tick)
                    d.tick(dlg, p, c);
                d.click(dlg, "btSaveReadings");
                d.click(dlg, "btClose");
            });
            d.click(editor, p.editorButton.toLatin1().constData());
            inGrid = editorList(d, editor, p);
            offered = d.shown(editor, "editBtnPanel");
            d.click(editor, "btSaveReadings");
            d.click(editor, "btClose");
        });
        QCOMPARE(editRequest(asr), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(inGrid, shown);
        QVERIFY(offered);
        // The picker's warning of a sixteenth lab code, then the editor's question.
        QCOMPARE(boxes.texts().size(), tick.size() > p.capacity ? 2 : 1);
        QCOMPARE(boxes.texts().constLast(), QStringLiteral("Save changes?"));
        QCOMPARE(storedList(db, p, asr), stored);
    }

    // A pick the request cannot hold (an entry longer than its width, stored so by the earlier release)
    // is refused once, naming it, and is not listed: the editor's grid leaves it out, the next pick of
    // another list and the Save do not refuse it again, the list opens with it unticked, and the request
    // is stored with the rest of the pick.
    void refusedPickIsNotListed_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("entry");  // the over-long entry, inserted into the pick list
        QTest::addColumn<QString>("fits");   // an entry ticked with it
        QTest::addColumn<QString>("named");
        QTest::newRow("lab code") << "codes" << "INSERT INTO LU_ASR_LabCode (LabCode, Description) VALUES ('LC1234567890XY', 'x')"
                                  << "ALKLB" << "Lab code \"LC1234567890XY\" is longer than the 10 characters";
        QTest::newRow("lab code description")
            << "codes" << QStringLiteral("INSERT INTO LU_ASR_LabCode (LabCode, Description) VALUES ('LONGDS', '%1')").arg(QString(51, 'd'))
            << "ALKLB" << "Lab code description \"ddd";
        QTest::newRow("lab schedule") << "schedules"
                                      << "INSERT INTO LU_ASR_LabSchedule (lab_sched, Description) VALUES ('SCHED12345XY', 'x')"
                                      << "NUTR" << "Lab schedule \"SCHED12345XY\" is longer than the 10 characters";
        QTest::newRow("container") << "containers" << "INSERT INTO lu_ASR_Containers (container, Description) VALUES ('BOTTLE12345', 'x')"
                                   << "FA" << "Container \"BOTTLE12345\" is longer than the 10 characters";
    }
    void refusedPickIsNotListed()
    {
        QFETCH(QString, which);
        QFETCH(QString, entry);
        QFETCH(QString, fits);
        QFETCH(QString, named);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Picker p = picker(which);
        const Picker other = picker(which == QLatin1String("codes") ? QStringLiteral("schedules") : QStringLiteral("codes"));
        db.exec(entry);
        const QString refused = db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(p.code, p.table)).toString();
        db.exec("INSERT INTO LU_ZELLASR (qw_sample_id, Description) VALUES (1, 'x')");
        const int asr = int(db.lastInsertId());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList inGrid, saidAfterPick, saidAfterOtherPick, tickedWhenReopened;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* editor) {
            d.when(p.form, [&](QDialog* dlg) {
                d.tick(dlg, p, refused);
                d.tick(dlg, p, fits);
                d.click(dlg, "btSaveReadings");
                d.click(dlg, "btClose");
            });
            d.click(editor, p.editorButton.toLatin1().constData());
            saidAfterPick = boxes.texts();
            inGrid = editorList(d, editor, p);
            brixtest::keepShot(editor, QStringLiteral("lab-request-refused-pick-") + which);
            // Another list picked: the lists are read again.
            d.when(other.form, [&](QDialog* dlg) {
                d.tick(dlg, other, other.code == QLatin1String("LabCode") ? QStringLiteral("PHLAB") : QStringLiteral("MAJOR"));
                d.click(dlg, "btSaveReadings");
                d.click(dlg, "btClose");
            });
            d.click(editor, other.editorButton.toLatin1().constData());
            saidAfterOtherPick = boxes.texts();
            // The refused entry's list opened again shows it unticked.
            d.when(p.form, [&](QDialog* dlg) {
                tickedWhenReopened = d.codes(dlg, p, true);
                d.click(dlg, "btClose");
            });
            d.click(editor, p.editorButton.toLatin1().constData());
            d.click(editor, "btSaveReadings");
            d.click(editor, "btClose");
        });
        QCOMPARE(editRequest(asr), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(saidAfterPick.size(), 1);
        QVERIFY2(saidAfterPick.at(0).startsWith(named) && saidAfterPick.at(0).contains(QStringLiteral("so it was not taken")),
                 qPrintable(saidAfterPick.at(0)));
        QCOMPARE(inGrid, QStringList{fits});
        QCOMPARE(saidAfterOtherPick, saidAfterPick);
        QCOMPARE(tickedWhenReopened, QStringList{fits});
        QCOMPARE(boxes.texts().mid(1), QStringList{"Save changes?"});
        QCOMPARE(storedList(db, p, asr), QStringList{fits});
    }
};

QTEST_MAIN(TestLists)
#include "test_lists.moc"
