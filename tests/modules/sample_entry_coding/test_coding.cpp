// The sample coding (Ostrelle): one design for the ground-water and the surface-water form, driven
// through its entries and, from the sample header, through the header's "Sample Coding" button, with
// the real code searches (Prendal) and clone picker (Rastavel) in front of it.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Ostrelle.h"
#include "common/entries/Varnholt.h"
#include "common/qwtypes.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QScrollArea>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using sampletest::Driver;

namespace {

// Loads Ostrelle and calls the ground-water or surface-water entry with the sample id and mode,
// returning its result. Handlers registered with the Driver run inside this call while the coding
// form is modal. 1234 is returned when an entry cannot be resolved, a value no test expects.
int callCoding(bool groundWater, int id, clonemodetype mode)
{
    const brix::Library lib(QStringLiteral("Ostrelle.dll"), QStringLiteral("Unable to Load Ostrelle DLL"));
    if (groundWater) {
        const auto fn = lib.entry<do_gwqwcodingform_t>("do_gwqwcodingform");
        return fn ? fn(id, mode) : 1234;
    }
    const auto fn = lib.entry<do_swqwcodingform_t>("do_swqwcodingform");
    return fn ? fn(id, mode) : 1234;
}

// The dialog object names that Driver::when waits for, one per kind of form.
QString formName(bool groundWater)
{
    return groundWater ? QStringLiteral("Tgwqw_code_form") : QStringLiteral("Tswqw_code_form");
}

// Inserts a row without replacing one, so each test calls it at most once per parameter on its
// fresh database.
void setCoded(const Connection& db, int id, const QString& parm, const QString& value)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:id, :p, :v)"),
            {{"id", id}, {"p", parm}, {"v", value}});
}

// Returns the stored fixed value, or an empty string when the sample has no row for that
// parameter.
QString coded(const Connection& db, int id, const QString& parm)
{
    return db.scalar(QStringLiteral("SELECT fxd_val FROM qw_sample_fxd_parm WHERE qw_sample_id = :id AND parm_cd = :p"),
                     {{"id", id}, {"p", parm}})
        .toString();
}

// Counts the rows, so a save that adds a second row instead of replacing the first shows up as 2.
int codedRows(const Connection& db, int id, const QString& parm)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fxd_parm WHERE qw_sample_id = :id AND parm_cd = :p"),
                     {{"id", id}, {"p", parm}})
        .toInt();
}

RowSet sampleRow(const Connection& db, int id)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :id"), {{"id", id}});
}

// Returns null when the form has no such field; most callers guard against that.
ButtonEdit* edit(Driver& d, QDialog* dlg, const char* name)
{
    return d.find<ButtonEdit>(dlg, name);
}

// Button 0 opens the field's search. That search is modal and runs inside click(), so its handler
// (chooseInSearch) must be registered before this call.
void pressButton(Driver& d, QDialog* dlg, const char* field)
{
    if (auto* f = edit(d, dlg, field))
        f->button(0)->click();
}

// Leaving a field, as the user does with Tab.
void leave(Driver& d, QDialog* dlg, const char* field)
{
    // Sends FocusOut with TabFocusReason straight to the line edit, without moving focus anywhere.
    // The form reacts as to the user leaving the field with Tab, which is how an imported value is
    // confirmed.
    if (auto* f = edit(d, dlg, field)) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f->lineEdit(), &out);
    }
}

// The rows the QA panel shows, top to bottom: field names, "note" for the note.
QStringList qaRows(QDialog* dlg)
{
    // Reads the qaFields form layout row by row. Each row's widget is taken from the field column
    // or, failing that, from a widget spanning the row. Hidden widgets are skipped and a QLabel is
    // reported as "note". With no such layout, the list is empty.
    QStringList rows;
    auto* form = dlg->findChild<QFormLayout*>(QStringLiteral("qaFields"));
    for (int r = 0; form && r < form->rowCount(); ++r) {
        QLayoutItem* item = form->itemAt(r, QFormLayout::FieldRole);
        if (!item)
            item = form->itemAt(r, QFormLayout::SpanningRole);
        if (item && item->widget() && !item->widget()->isHidden())
            rows << (qobject_cast<QLabel*>(item->widget()) ? QStringLiteral("note") : item->widget()->objectName());
    }
    return rows;
}

// A Prendal search in front: the row with `cell` chosen.
void chooseInSearch(Driver& d, const QString& form, const QString& cell)
{
    // d is captured by reference and cell by value, because the handler runs later, when the
    // search opens inside a click, after this function has returned.
    d.when(form, [&d, cell](QDialog* dlg) {
        d.pick(dlg, "cxGrid1", cell);
        d.click(dlg, "btSelect");
    });
}

// False for a null field, so a missing field fails the colour check instead of crashing.
bool isColour(ButtonEdit* f, unsigned bgr)
{
    return f && f->color() == QColor(brix::ui::winColor(bgr));
}

struct Fixture {
    // The one site every test's samples are added to.
    int site = 0;
    explicit Fixture(const Connection& db)
    {
        site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
    }
};

// ----- steps that open dialogs of their own (their state in their parameters) -----

struct SaveSeen {
    // What saveStep saw, read by the test after callCoding returns: whether the QA layout
    // appeared, whether the form counted as changed, whether Save brought back CLOSE, and the
    // message boxes shown up to then.
    bool qcLayoutAfterMedium = false, changedAfterPicks = false, closeAfterSave = false;
    QStringList boxes;
};

void saveStep(QDialog* dlg, Driver& d, bool groundWater, const QString& quick, SaveSeen& seen,
              brixtest::MessageRecorder& boxes)
{
    // The medium is chosen first. The QA fields, p99100 among them, are part of the
    // quality-control layout only, so they can be filled only after WGQ or WSQ switches the form
    // over.
    chooseInSearch(d, QStringLiteral("Tsamcdsrchform"), groundWater ? QStringLiteral("WGQ") : QStringLiteral("WSQ"));
    pressButton(d, dlg, "medium_nm");
    // Twelve QA rows together with a visible Lot Numbers button mark the quality-control layout,
    // as the layouts rows show.
    seen.qcLayoutAfterMedium = qaRows(dlg).size() == 12 && d.find<QWidget>(dlg, "btLotNumbers")->isVisibleTo(dlg);
    // Two fixed values of 50280 share a name: the one chosen is the one stored.
    chooseInSearch(d, QStringLiteral("Tfxdparmsrchform"), QStringLiteral("1077"));
    pressButton(d, dlg, "p50280");
    // Chosen by its shown name. The test expects it stored by the code 20.
    chooseInSearch(d, QStringLiteral("Tfxdparmsrchform"), QStringLiteral("Organic blank water"));
    pressButton(d, dlg, "p99100");
    // "Provisional" must be stored as the analysis status code "P".
    chooseInSearch(d, QStringLiteral("Tsamcdsrchform"), QStringLiteral("Provisional"));
    pressButton(d, dlg, "anl_stat_nm");
    // The spaces around REF-1 must be trimmed on save; the test expects "REF-1".
    d.setField(dlg, "p99104", QStringLiteral(" REF-1 "));
    // quick names the kind's sampler field, whose text is stored in that kind's child table.
    d.setField(dlg, quick.toLatin1().constData(), QStringLiteral("Pump 7"));
    if (auto* qc = d.find<QCheckBox>(dlg, "qc_samp_col_fg"))
        qc->setChecked(true);
    // After the picks, the edit panel is shown and the close panel hidden: the form counts as
    // changed.
    seen.changedAfterPicks = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
    d.click(dlg, "btSaveReadings");
    seen.closeAfterSave = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
    // The boxes are read before Close, because Close must raise none of its own; the test expects
    // an empty list.
    seen.boxes = boxes.texts();
    d.click(dlg, "btClose");
}

struct ImportSeen {
    bool orangeMedium = false, orange50280 = false, lotsDisabled = false;
    QString shown50280, shown99104, shown99111;
};

void importStep(QDialog* dlg, Driver& d, ImportSeen& seen)
{
    // The picker handler is registered before CLONE1 fires, because the picker opens modally
    // inside trigger(). It picks the source by its start time, 03/01 09:00.
    d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
        d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
        d.click(picker, "bdCloneBtn");
    });
    // CLONE1 is the import action. If it is missing, nothing is imported and the orange checks
    // below fail.
    if (auto* a = dlg->findChild<QAction*>(QStringLiteral("CLONE1")))
        a->trigger();
    seen.orangeMedium = isColour(edit(d, dlg, "medium_nm"), brix::ui::colors::Orange);
    seen.orange50280 = isColour(edit(d, dlg, "p50280"), brix::ui::colors::Orange);
    // Lot Numbers must be disabled while the imported coding waits for confirmation.
    seen.lotsDisabled = !d.enabled(dlg, "btLotNumbers");
    seen.shown50280 = d.field(dlg, "p50280");
    seen.shown99104 = d.field(dlg, "p99104");
    seen.shown99111 = d.field(dlg, "P99111");
    leave(d, dlg, "p50280");  // confirmed; the medium, analysis status and sampler are not
    // The save takes only what was confirmed: 50280 by leave(), plus the values that the takeover
    // test shows come without confirmation.
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

struct HeaderSeen {
    QString before, after;
    bool codingOpened = false;
};

void headerStep(QDialog* header, Driver& d, HeaderSeen& seen)
{
    // Each handler is registered just before the click that opens its form. The first opening
    // reads the stored tube material, types Zedflon and saves.
    d.when(QStringLiteral("Tgwqw_code_form"), [&d, &seen](QDialog* coding) {
        seen.codingOpened = true;
        seen.before = d.field(coding, "tube_material");
        d.setField(coding, "tube_material", QStringLiteral("Zedflon"));
        d.click(coding, "btSaveReadings");
        d.click(coding, "btClose");
    });
    d.click(header, "btSampleCoding");
    // The second opening only reads the tube material back, to show that the saved change reaches
    // a fresh form.
    d.when(QStringLiteral("Tgwqw_code_form"), [&d, &seen](QDialog* coding) {
        seen.after = d.field(coding, "tube_material");
        d.click(coding, "btClose");
    });
    d.click(header, "btSampleCoding");
    d.click(header, "btClose");
}

}  // namespace

class TestCoding : public QObject {
    Q_OBJECT

private slots:
    // Closes every database connection after each test function, before the next one makes its own
    // program and database.
    void cleanup() { brix::db::closeAllConnections(); }

    // A quality-control medium shows every QA parameter in its order with the heading and "Lot Numbers";
    // a plain medium shows 99111, 99112, the note and 99105 only, with the others emptied, except 99108,
    // which keeps its hidden text. The layout's emptying is no change of the user's: the form opens
    // unchanged and the database keeps its rows. Each kind shows its own fields.
    void layouts_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("caption");
        // The quality-control order, with the note after p99112. The plain list below keeps four
        // of these rows in a different order.
        const QStringList qc{"p99100", "p99101", "p99102", "p99103", "p99104", "p99105",
                             "P99111", "p99112", "note",   "p99106", "p99107", "p99108"};
        const QStringList plain{"P99111", "p99112", "note", "p99105"};
        const QString gw = QStringLiteral("Ground Water Quality Sample Coding");
        const QString sw = QStringLiteral("Surface Water Water Quality Sample Coding");
        QTest::newRow("ground water, quality control") << true << "WGQ" << qc << gw;
        QTest::newRow("ground water, plain") << true << "WG" << plain << gw;
        QTest::newRow("surface water, quality control") << false << "WSQ" << qc << sw;
        QTest::newRow("surface water, plain") << false << "WS" << plain << sw;
    }
    void layouts()
    {
        QFETCH(bool, groundWater);
        QFETCH(QString, medium);
        QFETCH(QStringList, rows);
        QFETCH(QString, caption);
        // qc is derived from the row count, since twelve rows occur only in the quality-control
        // layout.
        const bool qc = rows.size() == 12;
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // Kind 2 is a ground-water sample and kind 1 a surface-water one, matching callCoding's
        // choice of entry.
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"));
        // Without a WHERE clause, this applies to the only sample. medium_env_qa_cd is set to -1
        // for a quality-control medium and 0 for a plain one.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m, medium_env_qa_cd = :q"),
                {{"m", medium}, {"q", qc ? -1 : 0}});
        // 99100 = 20 must show as "Organic blank water" under quality control and be emptied under
        // a plain medium. 99105 = 10 shows as "Concurrent replicate" in both. 99108 = 25 shows as
        // raw text, hidden under a plain medium.
        setCoded(db, id, "99100", "20");
        setCoded(db, id, "99105", "10");
        setCoded(db, id, "99108", "25");
        setCoded(db, id, "99111", "1");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown;
        QString title, medium_nm, v99100, v99105, v99108;
        bool heading = false, lots = false, unchanged = false, kindFields = false, v99108Hidden = false;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            shown = qaRows(dlg);
            medium_nm = d.field(dlg, "medium_nm");
            heading = d.find<QWidget>(dlg, "lbQAheading")->isVisibleTo(dlg);
            lots = d.find<QWidget>(dlg, "btLotNumbers")->isVisibleTo(dlg);
            v99100 = d.field(dlg, "p99100");
            v99105 = d.field(dlg, "p99105");
            v99108 = d.field(dlg, "p99108");
            v99108Hidden = !edit(d, dlg, "p99108")->isVisibleTo(dlg);
            // Only CLOSE is offered, so the plain layout's emptying of 99100 did not count as an
            // edit.
            unchanged = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
            // Ground water shows p72006, tube_material and the lbSampleCoding label. Surface water
            // shows P84171 and sw_splitter_info. sw_nozzle_size is shown in neither.
            kindFields = edit(d, dlg, "p72006")->isVisibleTo(dlg) == groundWater &&
                         edit(d, dlg, "P84171")->isVisibleTo(dlg) == !groundWater &&
                         edit(d, dlg, "tube_material")->isVisibleTo(dlg) == groundWater &&
                         edit(d, dlg, "sw_splitter_info")->isVisibleTo(dlg) == !groundWater &&
                         !edit(d, dlg, "sw_nozzle_size")->isVisibleTo(dlg) &&
                         d.find<QWidget>(dlg, "lbSampleCoding")->isVisibleTo(dlg) == groundWater;
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(title, caption);
        QCOMPARE(shown, rows);
        QCOMPARE(heading, qc);
        QCOMPARE(lots, qc);
        QVERIFY(!medium_nm.isEmpty());
        QCOMPARE(v99100, qc ? QStringLiteral("Organic blank water") : QString());
        QCOMPARE(v99105, QStringLiteral("Concurrent replicate"));
        QCOMPARE(v99108, QStringLiteral("25"));
        QCOMPARE(v99108Hidden, !qc);
        QVERIFY(unchanged);
        QVERIFY(kindFields);
        // The plain layout empties 99100 on screen only; its stored 20 remains.
        QCOMPARE(coded(db, id, "99100"), QStringLiteral("20"));
    }

    // While the national database holds the sample (status 2 or 3) its medium is locked: light green,
    // no button, the Delete key leaves it, and the import is not offered; other statuses are not locked.
    void lockByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("locked");
        QTest::newRow("new") << 1 << false;
        QTest::newRow("updated") << 2 << true;
        QTest::newRow("uploaded") << 3 << true;
        QTest::newRow("upload error") << 4 << false;
        QTest::newRow("batch file written") << 5 << false;
        QTest::newRow("sent by e-mail") << 6 << false;
    }
    void lockByStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, locked);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The last argument sets the status (ProcessStatus), which decides the lock.
        const int id = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-05-06 09:30:00"), status);
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG'"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool green = false, button = false, importOffered = false;
        QString afterDelete;
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) {
            auto* medium = edit(d, dlg, "medium_nm");
            green = isColour(medium, brix::ui::colors::LightGreen);
            button = medium->isButtonVisible(0);
            importOffered = dlg->findChild<QAction*>(QStringLiteral("CLONE1"))->isEnabled();
            // On an unlocked medium the Delete key empties the field and the form counts as
            // changed. On a locked medium the text stays.
            QTest::keyClick(medium->lineEdit(), Qt::Key_Delete);
            afterDelete = medium->text();
            // Cancel is clicked only when something changed. Its question is recorded, then Close
            // ends the form.
            if (d.shown(dlg, "editBtnPanel"))
                d.click(dlg, "btCancel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(true, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(green, locked);
        QCOMPARE(button, !locked);
        QCOMPARE(importOffered, !locked);
        QCOMPARE(afterDelete, locked ? QStringLiteral("Ground water") : QString());
        // Only the unlocked rows, changed by the Delete key, ask "Cancel Changes?".
        QCOMPARE(boxes.texts(), locked ? QStringList() : QStringList{QStringLiteral("Cancel Changes?")});
        // WG stays stored either way: no row here saves.
        QCOMPARE(sampleRow(db, id).text(0, "medium_cd"), QStringLiteral("WG"));
    }

    // Cancel of an edited coding lets the entries go only on Yes and shows the stored coding again, the
    // form staying open with nothing pending; No keeps the entries. A sample stored without a medium is
    // searched for one when the form opens, but not again by Cancel, so Cancel leaves nothing pending.
    void cancelShowsTheStoredCoding_data()
    {
        QTest::addColumn<bool>("withMedium");
        QTest::newRow("stored medium") << true;
        QTest::newRow("no medium") << false;
    }
    void cancelShowsTheStoredCoding()
    {
        QFETCH(bool, withMedium);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-05-06 09:30:00"));
        if (withMedium)
            db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG'"));
        // The stored sampler text that Cancel with Yes must bring back onto the form.
        db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, gw_sampler_info) VALUES (:id, 'Stored text')"),
                {{"id", id}});
        // The recorder answers No first, so the first Cancel keeps the entries.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        int searches = 0;
        // Counts every medium search and rejects it, so a search opened at start-up leaves the
        // medium blank.
        d.when(QStringLiteral("Tsamcdsrchform"), [&](QDialog* search) {
            ++searches;
            search->reject();
        });
        // pendingAfterYes starts true, so a handler that never runs fails the check below.
        bool keptOnNo = false, openAfterYes = false, pendingAfterYes = true;
        QString shownAfterYes;
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) {
            auto* typed = edit(d, dlg, "gw_sampler_info");
            d.setField(dlg, "gw_sampler_info", QStringLiteral("Typed over"));
            d.click(dlg, "btCancel");
            keptOnNo = dlg->isVisible() && typed->text() == QStringLiteral("Typed over") && d.shown(dlg, "editBtnPanel");
            // The second Cancel is answered Yes; the form must stay open showing "Stored text",
            // with no edit panel.
            boxes.setAnswer(QMessageBox::Yes);
            d.click(dlg, "btCancel");
            openAfterYes = dlg->isVisible();
            shownAfterYes = typed->text();
            pendingAfterYes = d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btClose");
        });
        callCoding(true, id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(keptOnNo);
        QVERIFY(openAfterYes);
        QCOMPARE(shownAfterYes, QStringLiteral("Stored text"));
        QVERIFY(!pendingAfterYes);
        // A sample with a stored medium opens no search. One without opens exactly one, at
        // opening, and Cancel adds none.
        QCOMPARE(searches, withMedium ? 0 : 1);
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Cancel Changes?"), QStringLiteral("Cancel Changes?")}));
        // Neither Cancel saved anything: the child row still holds its stored text.
        QCOMPARE(db.scalar(QStringLiteral("SELECT gw_sampler_info FROM qw_sample_gw")).toString(), QStringLiteral("Stored text"));
    }

    // A new sample opens with its blank medium marked red; once a medium is chosen the mark goes (the
    // required yellow again), and emptying the field marks it again: red only while the value is wrong.
    void mediumMarkedOnlyWhileBlank()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        bool redAtOpen = false, yellowAfterPick = false, redAfterDelete = false;
        // Rejects the search the form opens for a sample without a medium, so the form starts with
        // that field blank and red.
        d.when(QStringLiteral("Tsamcdsrchform"), [](QDialog* search) { search->reject(); });
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) {
            auto* medium = edit(d, dlg, "medium_nm");
            redAtOpen = isColour(medium, brix::ui::colors::Red);
            edit(d, dlg, "p99104")->lineEdit()->setFocus();  // the user is elsewhere and picks with the mouse
            // Registered for the next search, which pressButton opens; WG is the row chosen in it.
            chooseInSearch(d, QStringLiteral("Tsamcdsrchform"), QStringLiteral("WG"));
            pressButton(d, dlg, "medium_nm");
            yellowAfterPick = !medium->text().isEmpty() && isColour(medium, brix::ui::colors::LightYellow);
            QTest::keyClick(medium->lineEdit(), Qt::Key_Delete);
            redAfterDelete = medium->text().isEmpty() && isColour(medium, brix::ui::colors::Red);
            // Cancel is answered Yes by the recorder, then Close ends the form.
            d.click(dlg, "btCancel");
            d.click(dlg, "btClose");
        });
        callCoding(true, id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(redAtOpen);
        QVERIFY(yellowAfterPick);
        QVERIFY(redAfterDelete);
    }

    // A save through the real searches: the medium switches to the quality-control layout, the chosen
    // fixed value is stored by its code (not found again by its shown name, which two values share),
    // the code fields by their codes, the typed values as typed, the sampler text in the kind's child
    // row, and an uploaded-then-failed sample becomes "updated". Opened again, the form shows it all;
    // a second save with another 99104 text leaves one 99104 row.
    void saveRoundTrip_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<QString>("quick");
        QTest::addColumn<QString>("child");
        QTest::newRow("ground water") << true << "gw_sampler_info" << "qw_sample_gw";
        QTest::newRow("surface water") << false << "sw_sampler_info" << "qw_sample_sw";
    }
    void saveRoundTrip()
    {
        QFETCH(bool, groundWater);
        QFETCH(QString, quick);
        QFETCH(QString, child);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // Adds a 1077 value of 50280 named like another of its values. A lookup by shown name
        // could store the wrong code; the test expects 1077.
        db.exec(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('50280', '1077', 'Routine scheduled visit')"));
        // Status 4 is expected to become 2 after the save, as the ProcessStatus check below shows.
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"), 4);
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m"), {{"m", groundWater ? "WG" : "WS"}});
        brixtest::MessageRecorder boxes;
        Driver d;
        SaveSeen seen;
        d.when(formName(groundWater), [&](QDialog* dlg) { saveStep(dlg, d, groundWater, quick, seen, boxes); });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(seen.qcLayoutAfterMedium);
        QVERIFY(seen.changedAfterPicks);
        QVERIFY(seen.closeAfterSave);
        QCOMPARE(seen.boxes, QStringList());

        const RowSet row = sampleRow(db, id);
        QCOMPARE(row.text(0, "medium_cd"), groundWater ? QStringLiteral("WGQ") : QStringLiteral("WSQ"));
        // -1 comes from the quality-control medium, and qc_samp_col_fg = -1 from the ticked check
        // box.
        QCOMPARE(row.value(0, "medium_env_qa_cd").toInt(), -1);
        QCOMPARE(row.text(0, "anl_stat_cd"), QStringLiteral("P"));
        QCOMPARE(row.value(0, "qc_samp_col_fg").toInt(), -1);
        QCOMPARE(row.value(0, "ProcessStatus").toInt(), 2);
        QCOMPARE(coded(db, id, "50280"), QStringLiteral("1077"));
        QCOMPARE(coded(db, id, "99100"), QStringLiteral("20"));
        QCOMPARE(coded(db, id, "99104"), QStringLiteral("REF-1"));
        // The save writes exactly one 99108 row although nothing was typed there, and none at all
        // for 71999.
        QCOMPARE(codedRows(db, id, "99108"), 1);
        QCOMPARE(codedRows(db, id, "71999"), 0);
        // The column and table names come from the data row, so one query serves both kinds.
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE qw_sample_id = :id").arg(quick, child), {{"id", id}})
                     .toString(),
                 QStringLiteral("Pump 7"));

        QString shown50280, shown99100, shownAnl;
        // The form is opened again: the names must come back from the stored codes, and a second
        // 99104 text is saved.
        d.when(formName(groundWater), [&](QDialog* dlg) {
            shown50280 = d.field(dlg, "p50280");
            shown99100 = d.field(dlg, "p99100");
            shownAnl = d.field(dlg, "anl_stat_nm");
            d.setField(dlg, "p99104", QStringLiteral("REF-2"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown50280, QStringLiteral("Routine scheduled visit"));
        QCOMPARE(shown99100, QStringLiteral("Organic blank water"));
        QCOMPARE(shownAnl, QStringLiteral("Provisional"));
        // The second save replaced the 99104 row instead of adding another, so there is still one.
        QCOMPARE(codedRows(db, id, "99104"), 1);
        QCOMPARE(coded(db, id, "99104"), QStringLiteral("REF-2"));
        QCOMPARE(coded(db, id, "50280"), QStringLiteral("1077"));
    }

    // Taking the coding over from another sample: the source's values show orange and only those the
    // user confirms by leaving them are saved, into the edited sample; 99104 is not imported; 99111 and
    // the check box come without confirmation; "Lot Numbers" waits; the source is untouched.
    void takeOverFromAnotherSample()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The source starts earlier, at 03/01 09:00, which is the time the picker row is picked
        // by.
        const int source = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-03-01 09:00:00"));
        const int edited = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-03-02 10:00:00"));
        // The source has a quality-control medium, analysis status H and a set check box. The
        // edited sample, below, has WG and R.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WGQ', medium_env_qa_cd = -1, anl_stat_cd = 'H', "
                               "qc_samp_col_fg = -1 WHERE qw_sample_id = :id"),
                {{"id", source}});
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG', anl_stat_cd = 'R' WHERE qw_sample_id = :id"),
                {{"id", edited}});
        // Source codes: 50280 = 1002, 99111 = 10 and 99104 = SRC-REF. The edited sample has its
        // own 50280 = 1001, which the import must replace.
        setCoded(db, source, "50280", "1002");
        setCoded(db, source, "99111", "10");
        setCoded(db, source, "99104", "SRC-REF");
        setCoded(db, edited, "50280", "1001");
        db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, gw_sampler_info) VALUES (:id, 'Bailer')"),
                {{"id", source}});
        brixtest::MessageRecorder boxes;
        Driver d;
        ImportSeen seen;
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) { importStep(dlg, d, seen); });
        QCOMPARE(callCoding(true, edited, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(seen.orangeMedium);
        QVERIFY(seen.orange50280);
        QVERIFY(seen.lotsDisabled);
        // Code 1002 shows as "Storm or high-flow event".
        QCOMPARE(seen.shown50280, QStringLiteral("Storm or high-flow event"));
        QCOMPARE(seen.shown99104, QString());
        QCOMPARE(seen.shown99111, QStringLiteral("Associated blank"));

        const RowSet row = sampleRow(db, edited);
        // 1002 was confirmed by leave() and so saved. 99111 = 10 came over without confirmation.
        QCOMPARE(coded(db, edited, "50280"), QStringLiteral("1002"));
        QCOMPARE(coded(db, edited, "99111"), QStringLiteral("10"));
        QCOMPARE(coded(db, edited, "99104"), QString());
        QVERIFY(row.value(0, "medium_cd").isNull());  // never confirmed
        QVERIFY(row.value(0, "anl_stat_cd").isNull());
        // The check box value came over without confirmation.
        QCOMPARE(row.value(0, "qc_samp_col_fg").toInt(), -1);
        // The source's "Bailer" was never confirmed, so the edited sample's sampler text stays
        // empty.
        QCOMPARE(db.scalar(QStringLiteral("SELECT gw_sampler_info FROM qw_sample_gw WHERE qw_sample_id = :id"),
                           {{"id", edited}})
                     .toString(),
                 QString());
        // The source keeps its medium and its 99104.
        QCOMPARE(sampleRow(db, source).text(0, "medium_cd"), QStringLiteral("WGQ"));
        QCOMPARE(coded(db, source, "99104"), QStringLiteral("SRC-REF"));
    }

    // A save the database refuses is reported, keeps the entries offered for saving and leaves nothing
    // half-written; the next save goes through. Cancel in import mode closes at once and writes nothing.
    void failureReported()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The sample starts with status 3, which matters again before the import part.
        const int id = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-05-06 09:30:00"), 3);
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG'"));
        setCoded(db, id, "99105", "10");
        // The trigger aborts every update of qw_sample, so the first save fails with this text.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON qw_sample BEGIN "
                               "SELECT RAISE(ABORT, 'disk refused the row'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool offeredAfterFailure = false, savedAfter = false;
        QString keptText;
        int rows99105AfterFailure = -1, rows99104AfterFailure = -1;
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) {
            // Two changes: new tubing text, and the 99105 value deleted.
            d.setField(dlg, "tube_material", QStringLiteral("Zedflon"));
            if (auto* f105 = edit(d, dlg, "p99105"))
                QTest::keyClick(f105->lineEdit(), Qt::Key_Delete);
            d.click(dlg, "btSaveReadings");
            offeredAfterFailure = d.shown(dlg, "editBtnPanel");
            keptText = d.field(dlg, "tube_material");
            // Read straight after the failed save: 99105 still has its row and no 99104 row was
            // written.
            rows99105AfterFailure = codedRows(db, id, "99105");
            rows99104AfterFailure = codedRows(db, id, "99104");
            // With the trigger gone, the same entries are saved again.
            db.exec(QStringLiteral("DROP TRIGGER refuse"));
            d.click(dlg, "btSaveReadings");
            savedAfter = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(true, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Exactly one box, from the failed save; the successful save raises none.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().value(0).startsWith(QStringLiteral("The coding was not saved.")));
        QVERIFY(boxes.texts().value(0).contains(QStringLiteral("disk refused the row")));
        QVERIFY(offeredAfterFailure);
        QCOMPARE(keptText, QStringLiteral("Zedflon"));
        QCOMPARE(rows99105AfterFailure, 1);  // nothing of the failed save stays written
        QCOMPARE(rows99104AfterFailure, 0);
        QVERIFY(savedAfter);
        // After the successful save, 99105's row is gone.
        QCOMPARE(codedRows(db, id, "99105"), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT tube_material FROM qw_sample_gw WHERE qw_sample_id = :id"), {{"id", id}})
                     .toString(),
                 QStringLiteral("Zedflon"));

        // Import mode: Cancel closes the form at once, without a question or a write.
        const int source = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-03-01 09:00:00"));
        // The source gets a medium and 50280 = 1002, so the import has something to bring over.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG' WHERE qw_sample_id = :id"), {{"id", source}});
        setCoded(db, source, "50280", "1002");
        // The first part's messages are cleared, and the answer is No, so any question would keep
        // the form open and closedAtOnce would be false.
        boxes.messages.clear();
        boxes.setAnswer(QMessageBox::No);
        bool closedAtOnce = false;
        // The picker handler is registered inside the coding handler, to wait for CLONE1's
        // trigger.
        d.when(QStringLiteral("Tgwqw_code_form"), [&](QDialog* dlg) {
            d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
                d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
                d.click(picker, "bdCloneBtn");
            });
            dlg->findChild<QAction*>(QStringLiteral("CLONE1"))->trigger();
            d.click(dlg, "btCancel");
            closedAtOnce = !dlg->isVisible();
            // If the form stayed, it is closed here so callCoding can return.
            if (dlg->isVisible())
                dlg->done(QDialog::Rejected);
        });
        // Status 1 is set because the lock rows show that at 2 or 3 the import action is disabled,
        // and a disabled QAction does not fire on trigger().
        db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 1 WHERE qw_sample_id = :id"), {{"id", id}});
        QCOMPARE(callCoding(true, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(closedAtOnce);
        QCOMPARE(boxes.texts(), QStringList());
        // Import-mode Cancel wrote no 50280 row for the edited sample.
        QCOMPARE(codedRows(db, id, "50280"), 0);
    }

    // Giving up a changed coding by Cancel and answering Yes stores nothing, does not bring back the
    // medium search that opened the form of a sample without one, and keeps the form open on the stored
    // coding. Escape and the close box change nothing: no question, the form stays, nothing is stored.
    void cancelYesCloses_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("way");
        // Without a medium, Cancel, Escape and the close box are each tried. A stored medium is
        // tried with Cancel only.
        QTest::newRow("blank medium, Cancel") << false << "" << "Cancel";
        QTest::newRow("blank medium, Escape") << false << "" << "Escape";
        QTest::newRow("blank medium, close box") << false << "" << "close box";
        QTest::newRow("with a medium, Cancel") << true << "WG" << "Cancel";
    }
    void cancelYesCloses()
    {
        QFETCH(bool, groundWater);
        QFETCH(QString, medium);
        QFETCH(QString, way);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"));
        if (!medium.isEmpty())
            db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m"), {{"m", medium}});
        // The kind's sampler field, and the child table its text would be saved to.
        const QString quick = groundWater ? QStringLiteral("gw_sampler_info") : QStringLiteral("sw_sampler_info");
        const QString child = groundWater ? QStringLiteral("qw_sample_gw") : QStringLiteral("qw_sample_sw");
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        // A sample without a medium opens a search at start-up; it is rejected, so the medium
        // stays blank.
        if (medium.isEmpty())
            d.when(QStringLiteral("Tsamcdsrchform"), [](QDialog* search) { search->reject(); });
        bool closed = false;
        int searchesAfterYes = 0;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            // Typing makes the form count as changed before it is left.
            d.setField(dlg, quick.toLatin1().constData(), QStringLiteral("Pump 7"));
            // A medium search that comes back is counted and left; the watch ends with this step.
            QObject watch;
            brixtest::ModalWait again;
            again.what = QStringLiteral("Tsamcdsrchform");
            again.matches = [](QWidget* w) { return w->objectName() == QLatin1String("Tsamcdsrchform"); };
            again.act = [&searchesAfterYes](QWidget* w) {
                ++searchesAfterYes;
                brixtest::cancelModal(w);
            };
            // The wait stays armed only while watch lives, so it counts searches opened by d.leave
            // below and nothing after this step.
            brixtest::waitForModalWhile(again, &watch);
            // way names how the form is left: "Cancel", "Escape" or "close box".
            d.leave(dlg, way);
            closed = !dlg->isVisible();
            if (!closed)
                dlg->done(QDialog::Rejected);  // the form that stayed must not hold the test
        });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Only Cancel asks a question. Escape and the close box ask nothing.
        QCOMPARE(boxes.texts(), way == QLatin1String("Cancel") ? QStringList{QStringLiteral("Cancel Changes?")} : QStringList());
        QCOMPARE(searchesAfterYes, 0);
        QVERIFY(!closed);
        // No child row was written on any path.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(child)).toInt(), 0);
        // medium_cd is unchanged. For the blank rows it reads back as an empty string.
        QCOMPARE(sampleRow(db, id).text(0, "medium_cd"), medium);
    }

    // Tab (and Shift+Tab) goes through every control of the coding and comes back round, in reading order, with CLOSE
    // shown and with Save and Cancel after an edit, on both kinds of form.
    void tabCrossesTheForm_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<bool>("changed");
        QTest::newRow("surface water, unchanged") << false << false;
        QTest::newRow("surface water, changed") << false << true;
        QTest::newRow("ground water, changed") << true << true;
    }
    void tabCrossesTheForm()
    {
        QFETCH(bool, groundWater);
        QFETCH(bool, changed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"));
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m"), {{"m", groundWater ? "WG" : "WS"}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList problems;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            // A changed form shows Save and Cancel, so the walk must reach them.
            if (changed)
                d.setField(dlg, groundWater ? "gw_sampler_info" : "sw_sampler_info", QStringLiteral("Pump 7"));
            brixtest::keepShot(dlg, QStringLiteral("coding-tab-") + QTest::currentDataTag());
            // The walks start at medium_nm, forward and then backward. The reading-order check is
            // added to the same list.
            problems = brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "medium_nm"));
            problems += brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "medium_nm"), brixtest::TabWay::Backwards);
            problems += brixtest::readingOrderProblems(dlg);
            // Cancel, answered Yes, for a changed form; Close otherwise. If the form is still
            // open, it is then closed outright.
            d.click(dlg, changed ? "btCancel" : "btClose");
            if (dlg->isVisible())
                dlg->done(QDialog::Rejected);
        });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The spike volume takes a number with "." or nothing. Anything else is marked red as it is typed,
    // and Save names the field and the value and stores nothing: the stored volume is what the form
    // shows when opened again. The reference-material code beside it is a code and takes any text.
    void spikeVolumeNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // "<refused>": the stored 40 stays
        const QString refused = QStringLiteral("<refused>");
        QTest::newRow("comma") << QStringLiteral("3,5") << refused;
        QTest::newRow("letter") << QStringLiteral("12x") << refused;
        // Four hundred nines must be refused.
        QTest::newRow("over-long") << QString(400, QLatin1Char('9')) << refused;
        // A blank is stored as nothing, so coded returns an empty string.
        QTest::newRow("blank") << QStringLiteral(" ") << QString();
        QTest::newRow("number") << QStringLiteral("2.5") << QStringLiteral("2.5");
    }
    void spikeVolumeNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const bool refused = stored == QLatin1String("<refused>");
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // Status 5: a refused save must leave it at 5, while the hidden-volume test shows a save
        // moving 5 to 2.
        const int id = sampletest::addSample(db, 1, f.site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // A quality-control medium, so the spike volume field is shown.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WSQ', medium_env_qa_cd = -1"));
        setCoded(db, id, QStringLiteral("99108"), QStringLiteral("40"));
        // A comma in the code field must not mark it; codeMarked starts true so that skipping the
        // check fails.
        setCoded(db, id, QStringLiteral("99104"), QStringLiteral("A,7"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, codeMarked = true, changedAfterSave = false;
        QString kept, reopened, focus;
        d.when(formName(false), [&](QDialog* dlg) {
            ButtonEdit* e = edit(d, dlg, "p99108");
            ButtonEdit* code = edit(d, dlg, "p99104");
            if (!e || !code)
                return;
            codeMarked = code->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            // Makes the dialog active, so focus and keys reach its fields.
            QApplication::setActiveWindow(dlg);
            e->lineEdit()->setFocus(Qt::OtherFocusReason);
            // Select all and Delete clear the stored 40 before the row's text is typed.
            e->lineEdit()->selectAll();
            QTest::keyClick(e->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(e->lineEdit(), typed);
            // Scrolls the field into view for the screenshot.
            if (auto* scroll = dlg->findChild<QScrollArea*>())
                scroll->ensureWidgetVisible(e);
            brixtest::keepShot(dlg, QStringLiteral("coding-spike-volume-") + QTest::currentDataTag());
            marked = e->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            // The user goes on to the sampler before saving.
            edit(d, dlg, "sw_sampler_info")->lineEdit()->setFocus(Qt::TabFocusReason);
            d.click(dlg, "btSaveReadings");
            // With an empty key sequence, focusAfterAlt reports where the focus already is. On
            // refusal, it must have gone back to p99108 from the sampler field.
            focus = brixtest::focusAfterAlt(dlg, QKeySequence());
            if (refused && QTest::currentDataTag() == QLatin1String("comma"))
                brixtest::keepShot(dlg, QStringLiteral("coding-spike-volume-refused"));
            kept = e->text();
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            boxes.setAnswer(QMessageBox::Yes);
            // A refused save leaves the form changed; that Cancel is answered Yes.
            if (changedAfterSave)
                d.click(dlg, "btCancel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(false, id, cedit), 0);
        // The second opening reads what is stored, not what the first form held.
        d.when(formName(false), [&](QDialog* dlg) {
            reopened = d.field(dlg, "p99108");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(false, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!codeMarked);
        QCOMPARE(marked, refused);
        QCOMPARE(changedAfterSave, refused);
        // Refused text stays as typed. Accepted text is compared trimmed, so " " becomes "".
        QCOMPARE(refused ? kept : kept.trimmed(), refused ? typed : stored);
        QCOMPARE(coded(db, id, "99104"), QStringLiteral("A,7"));
        if (refused) {
            // The message names the field and holds at least the first 40 characters typed; for
            // the 400 nines, that is 40 nines.
            QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("Spike volume (mL) (99108)")) &&
                         boxes.texts().value(0).contains(typed.left(40)),
                     qPrintable(boxes.texts().join("|")));
            QCOMPARE(focus, QStringLiteral("p99108"));
            QCOMPARE(coded(db, id, "99108"), QStringLiteral("40"));
            QCOMPARE(reopened, QStringLiteral("40"));
            // Nothing was stored, so the status stays 5.
            QCOMPARE(sampleRow(db, id).value(0, "ProcessStatus").toInt(), 5);
        } else {
            QCOMPARE(boxes.texts().filter(QStringLiteral("99108")), QStringList());
            QCOMPARE(coded(db, id, "99108"), stored);
            QCOMPARE(reopened, stored);
        }
    }

    // A spike volume an earlier release stored as "3,5" under a plain medium, which hides the field:
    // it blocks nothing. The rest of the coding is saved, the volume stays as stored, and a warning names
    // it and says it shows with a quality-control medium.
    void hiddenSpikeVolumeIsToldNotRefused()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, 1, f.site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // A plain medium hides the spike volume; the stored "3,5" is not a number.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WS', medium_env_qa_cd = 0"));
        setCoded(db, id, QStringLiteral("99108"), QStringLiteral("3,5"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool shown = true, savedPanel = false;
        d.when(formName(false), [&](QDialog* dlg) {
            shown = edit(d, dlg, "p99108")->isVisibleTo(dlg);
            d.setField(dlg, "sw_sampler_info", QStringLiteral("Pump 7"));
            d.click(dlg, "btSaveReadings");
            savedPanel = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(false, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!shown);
        QVERIFY(savedPanel);
        // One message, of the warning kind, and the rest of the coding is saved.
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, brix::ui::MsgKind::Warning);
        QVERIFY2(boxes.texts().at(0).startsWith(QStringLiteral("Spike volume (mL) (99108): \"3,5\" is not a number.")) &&
                     boxes.texts().at(0).contains(QStringLiteral("quality-control medium")),
                 qPrintable(boxes.texts().at(0)));
        QCOMPARE(coded(db, id, "99108"), QStringLiteral("3,5"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT sw_sampler_info FROM qw_sample_sw WHERE qw_sample_id = :id"), {{"id", id}})
                     .toString(),
                 QStringLiteral("Pump 7"));
        // The save moved status 5 to 2.
        QCOMPARE(sampleRow(db, id).value(0, "ProcessStatus").toInt(), 2);
    }

    // A text typed key by key into a typed field is stored as typed, in the order typed, both while
    // editing and while taking the coding over from another sample (the imported field confirmed by
    // leaving it with Tab).
    void typedTextStoredAsTyped_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<bool>("importing");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("gw sampler, import, two digits") << true << true << "gw_sampler_info" << "47";
        QTest::newRow("gw sampler, import, words") << true << true << "gw_sampler_info" << "Pump 12 at 30 ft";
        QTest::newRow("gw sampler, edit") << true << false << "gw_sampler_info" << "Pump 12 at 30 ft";
        QTest::newRow("tubing, import") << true << true << "tube_material" << "Zedflon 3/8 in";
        QTest::newRow("sw splitter, edit") << false << false << "sw_splitter_info" << "47";
    }
    void typedTextStoredAsTyped()
    {
        QFETCH(bool, groundWater);
        QFETCH(bool, importing);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int kind = groundWater ? 2 : 1;
        // The source sample keeps no id; the import picks it by its start time.
        sampletest::addSample(db, kind, f.site, QStringLiteral("2024-03-01 09:00:00"));
        const int edited = sampletest::addSample(db, kind, f.site, QStringLiteral("2024-03-02 10:00:00"));
        // Without a WHERE clause, both samples get the kind's medium.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m"), {{"m", groundWater ? "WG" : "WS"}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            if (importing) {
                // The picker handler is registered before CLONE1 fires, since the picker is modal
                // inside trigger().
                d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
                    d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
                    d.click(picker, "bdCloneBtn");
                });
                if (auto* a = dlg->findChild<QAction*>(QStringLiteral("CLONE1")))
                    a->trigger();
            }
            ButtonEdit* e = edit(d, dlg, field.toLatin1().constData());
            if (!e)
                return;
            // Keys are clicked one by one, so order and per-key handling are exercised; shown must
            // equal typed.
            QTest::keyClicks(e->lineEdit(), typed);
            shown = e->text();
            brixtest::keepShot(dlg, QStringLiteral("coding-typed-") + QTest::currentDataTag());
            // Tab, then an explicit FocusOut from leave(), confirms the imported field before
            // Save.
            QTest::keyClick(e->lineEdit(), Qt::Key_Tab);
            leave(d, dlg, field.toLatin1().constData());
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(groundWater, edited, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, typed);
        QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE qw_sample_id = :id")
                               .arg(field, groundWater ? QStringLiteral("qw_sample_gw") : QStringLiteral("qw_sample_sw")),
                           {{"id", edited}})
                     .toString(),
                 typed);
    }

    // From the ground-water header: "Sample Coding" opens the coding of the stored sample, and a change
    // saved there is what the form shows when it is opened again.
    void fromTheHeader()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id0 = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-05-06 09:30:00"));
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG'"));
        brixtest::MessageRecorder boxes;
        Driver d;
        HeaderSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* header) { headerStep(header, d, seen); });
        int id = id0;
        // GWQWFORM takes the id by pointer with mode EDIT. Closing the header gives -1.
        QCOMPARE(sampletest::callHeader<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", &id, QStringLiteral("EDIT")),
                 -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(seen.codingOpened);
        QCOMPARE(seen.before, QString());
        QCOMPARE(seen.after, QStringLiteral("Zedflon"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT tube_material FROM qw_sample_gw WHERE qw_sample_id = :id"), {{"id", id0}})
                     .toString(),
                 QStringLiteral("Zedflon"));
    }

    // Every coding field is wide enough for the longest name of its list, when the form opens and when
    // it is made as small as it goes, and the fields take the room of a window made wider.
    void fieldsHoldTheirLongestNames_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::newRow("ground water") << true;
        QTest::newRow("surface water") << false;
    }
    void fieldsHoldTheirLongestNames()
    {
        QFETCH(bool, groundWater);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"));
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m, medium_env_qa_cd = -1"), {{"m", groundWater ? "WGQ" : "WSQ"}});
        // Each fixed-value field coded with the longest name its list ships.
        const RowSet longest = db.select(QStringLiteral(
            "SELECT parm_cd, fxd_va FROM fxd f WHERE parm_cd IN ('50280', '71999', '82398', '72006', '72005', '84164', "
            "'84171', '84182', '72220', '72219', '99100', '99101', '99102', '99103', '99105', '99111', '99112', '99106', "
            "'99107') AND length(fxd_nm) = (SELECT max(length(fxd_nm)) FROM fxd g WHERE g.parm_cd = f.parm_cd) "
            "GROUP BY parm_cd"));
        // At least 15 of the 19 parameters must have shipped values.
        QVERIFY(longest.count() >= 15);
        for (int r = 0; r < longest.count(); ++r)
            setCoded(db, id, longest.text(r, "parm_cd"), longest.text(r, "fxd_va"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList cut, fixedWidth;
        int looked = 0;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            // Lets the layout settle, then checks each visible, non-empty field. Every field
            // looked at adds to looked.
            const auto look = [&](const QString& when) {
                QApplication::processEvents();
                for (ButtonEdit* field : dlg->findChildren<ButtonEdit*>()) {
                    QLineEdit* e = field->lineEdit();
                    if (!field->isVisible() || e->text().isEmpty())
                        continue;
                    ++looked;
                    // The text stands between the edit's frame and its margins.
                    const int need = e->fontMetrics().horizontalAdvance(e->text()) + 12;
                    // For example, a text 300 px wide needs an edit of at least 312 px.
                    if (e->width() < need)
                        cut << QStringLiteral("%1 %2 \"%3\": %4 px, needs %5")
                                   .arg(when, field->objectName(), e->text())
                                   .arg(e->width())
                                   .arg(need);
                }
            };
            look(QStringLiteral("opened"));
            brixtest::keepShot(dlg, QStringLiteral("coding-names-opened-") + QTest::currentDataTag());
            auto* medium = edit(d, dlg, "medium_nm");
            const int before = medium ? medium->width() : 0;
            // Widens the window by 200 px; medium_nm must then grow.
            dlg->resize(dlg->width() + 200, dlg->height());
            QApplication::processEvents();
            // A window already as wide as its screen holds its body in a scroll area: the check needs room.
            const bool room = dlg->screen()->availableGeometry().width() >= dlg->width() + 40;
            // Checked only when the screen has 40 px to spare beyond the wider window.
            if (room && medium && medium->width() <= before)
                fixedWidth << QStringLiteral("medium_nm stays %1 px in a window 200 px wider").arg(before);
            // The smallest size is checked as well.
            dlg->resize(dlg->minimumSize());
            look(QStringLiteral("smallest"));
            brixtest::keepShot(dlg, QStringLiteral("coding-names-smallest-") + QTest::currentDataTag());
            d.click(dlg, "btClose");
        });
        QCOMPARE(callCoding(groundWater, id, cedit), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Across both looks, at least 20 fields must have held text to check.
        QVERIFY(looked >= 20);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
        QVERIFY2(fixedWidth.isEmpty(), qPrintable(fixedWidth.join("; ")));
    }

    // Alt+letter of a label puts the focus in its field, in both coding forms and with the QA panel's
    // fields shown, and no two controls the form shows answer one letter.
    void keysReachTheirFields_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<bool>("qualityControl");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("gw: hydrologic condition") << true << false << "Alt+H" << "hyd_cond_nm";
        QTest::newRow("gw: tubing material") << true << false << "Alt+M" << "tube_material";
        QTest::newRow("gw: QA data type") << true << false << "Alt+W" << "P99111";
        QTest::newRow("gw, QA: blank source") << true << true << "Alt+K" << "p99101";
        QTest::newRow("sw: splitter ID") << false << false << "Alt+E" << "sw_splitter_info";
        QTest::newRow("sw: nozzle diameter") << false << false << "Alt+0" << "P72220";
        QTest::newRow("sw, QA: spike volume") << false << true << "Alt+8" << "p99108";
    }

    void keysReachTheirFields()
    {
        QFETCH(bool, groundWater);
        QFETCH(bool, qualityControl);
        QFETCH(QString, key);
        QFETCH(QString, field);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, f.site, QStringLiteral("2024-05-06 09:30:00"));
        // With its medium, so that the form opens without looking for one; a quality-control medium shows
        // the whole QA panel.
        const QString medium = QLatin1String(groundWater ? "WG" : "WS") + QLatin1String(qualityControl ? "Q" : "");
        // A quality-control medium gets -1, a plain one 0.
        db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = :m, medium_env_qa_cd = :qa"),
                {{QStringLiteral("m"), medium}, {QStringLiteral("qa"), qualityControl ? -1 : 0}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList clashes;
        QString focused;
        d.when(formName(groundWater), [&](QDialog* dlg) {
            // mnemonicClashes lists letters answered by more than one shown control.
            clashes = brixtest::mnemonicClashes(dlg);
            // focusAfterAlt presses the key and returns the object name of the field that gets the
            // focus.
            focused = brixtest::focusAfterAlt(dlg, QKeySequence(key));
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("coding-keys-") + QTest::currentDataTag());
            // Cancel is clicked only if the form counts as changed, answered Yes, then Close.
            if (d.shown(dlg, "editBtnPanel"))
                d.click(dlg, "btCancel");
            d.click(dlg, "btClose");
        });
        callCoding(groundWater, id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
        QCOMPARE(focused, field);
    }
};

QTEST_MAIN(TestCoding)
#include "test_coding.moc"
