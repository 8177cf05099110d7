// The cross-section field parameters of a surface-water sample (Adderlin): the form "SW Cross Section"
// driven through its entry and from the surface-water sample header, on a fresh database.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Adderlin.h"
#include "common/entries/Merrowick.h"
#include "common/qwtypes.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QRegularExpression>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

// The cross-section form has nine parameter rows, xsectparm1 to xsectparm9. readRows and statuses
// both count up to this value, and comparisons against QStringList(kRows, ...) depend on it.
constexpr int kRows = 9;

// The program folder with the shipped libraries and the generic field-parameter stand-in.
bool useGenericStandIn(brixtest::TempProgram& program)
{
    // If the shipped libraries cannot be installed, false reaches the test's QVERIFY before
    // anything is linked.
    if (!program.installTestLibraries({}))
        return false;
    // The shipped Larraby.so is removed first because QFile::link does not overwrite an existing
    // file. The link then makes the program load xsstub_Larraby.so under that name, whose edit
    // entry stores 5 and whose clone entry stores 7.
    const QString file = program.file(QStringLiteral("Larraby.so"));
    QFile::remove(file);
    return QFile::link(QStringLiteral(BRIX_TEST_LIB_DIR "/xsstub_Larraby.so"), file);
}

// Kind 1 is the kind these tests give the surface-water samples; cancelledImportLeavesTheRows
// passes 2 for its ground-water one. The map is looked up by name, so passing "GW DEFAULT" gives a
// kind-1 sample whose map has no cross-section locations.
int addSwSample(const Connection& db, int site, const QString& start, int status, const QString& map = "SW DEFAULT")
{
    return sampletest::addSample(db, 1, site, start, status, sampletest::mapId(db, map));
}

// Writes a result straight into qw_sample_fldparm, bypassing every form check. The value is stored
// exactly as given, so " 12.5 " keeps its blanks and text such as "abc12..5" is accepted.
void addResult(const Connection& db, int id, const QString& loc, const QString& parm, const QString& meth,
               const QString& value)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                           "VALUES (:id, :l, :p, :m, :v)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("l"), loc},
             {QStringLiteral("p"), parm},
             {QStringLiteral("m"), meth},
             {QStringLiteral("v"), value}});
}

// Callers read either count(), for example 0 once an import removed the row or 1 after a refused
// save, or the first row through text(0, column).
RowSet atLocation(const Connection& db, int id, const QString& loc)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :l"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("l"), loc}});
}

// Returns the sample's qw_sample_sw row holding the section numbers; a count of 0 means the form
// never stored one.
RowSet swRow(const Connection& db, int id)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample_sw WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}});
}

// In these tests a saved change turns 3 into 2, while 1 stays 1.
int status(const Connection& db, int id)
{
    return db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                     {{QStringLiteral("id"), id}})
        .toInt();
}

// The form is modal, so this call returns only after a handler registered with Driver::when has
// closed it. Every check of the open window therefore happens inside those handlers.
int callXsect(int id, clonemodetype mode)
{
    const brix::Library lib(QStringLiteral("Adderlin.dll"), QStringLiteral("Unable to Load Adderlin DLL"));
    const auto fn = lib.entry<do_swqwxsect_t>("do_swqwxsect");
    // If the entry is missing, 1234 comes back, a value no test expects, so a QCOMPARE against -1
    // fails instead of calling through an empty pointer.
    return fn ? fn(id, mode) : 1234;
}

// What the nine parameter rows show: label, value, status glyph, and "orange" for a row an import
// offers for confirmation.
struct Rows {
    // Lists are in row order; orange holds only the location names of orange rows, so its size
    // counts them.
    QStringList labels, values, orange;
    // Glyph values as compared against MSComplete, MSIncomplete, MSUnstarted and MSError.
    QList<int> statuses;
};

Rows readRows(Driver& d, QDialog* dlg)
{
    Rows r;
    for (int n = 1; n <= kRows; ++n) {
        // For n = 3 the location is "xsectparm3", and the row's controls are lb_xsectparm3,
        // va_xsectparm3 and bt_xsectparm3.
        const QByteArray loc = QByteArrayLiteral("xsectparm") + QByteArray::number(n);
        auto* lb = d.find<QLabel>(dlg, ("lb_" + loc).constData());
        auto* va = d.find<brix::ui::ButtonEdit>(dlg, ("va_" + loc).constData());
        auto* bt = d.find<brix::ui::StatusButton>(dlg, ("bt_" + loc).constData());
        // A missing control ends the read early with shorter lists, so any comparison against nine
        // entries fails.
        if (!lb || !va || !bt)
            return r;
        r.labels << lb->text().remove(QLatin1Char('&'));  // as read, without its key
        r.values << va->text();
        r.statuses << bt->shownGlyph();
        // Orange is compared exactly against the platform's orange; only those rows add their
        // location to orange.
        if (va->color() == QColor(brix::ui::winColor(brix::ui::colors::Orange)))
            r.orange << QString::fromLatin1(loc);
    }
    return r;
}

// Button 0 of the value edit opens the row's family form. With the linked library that form stores
// 5, or 7 when importing, and the row then shows it. A missing edit is passed over without a
// click.
void openRow(Driver& d, QDialog* dlg, const char* name)
{
    if (auto* va = d.find<brix::ui::ButtonEdit>(dlg, name))
        va->button(0)->click();
}

// statuses({MSComplete, MSIncomplete}, MSUnstarted) yields Complete, Incomplete and then seven
// Unstarted entries. A first list longer than kRows is returned unchanged.
QList<int> statuses(std::initializer_list<int> first, int rest)
{
    QList<int> s(first);
    while (s.size() < kRows)
        s << rest;
    return s;
}

// A QCOMPARE inside a handler would only return from the lambda, so the handlers record what they
// see here and the test compares after callXsect returns.
struct RowsSeen {
    Rows atOpen, afterEntry;
    QStringList keyProblems;
    QString tooltip;
    bool cleanAfterEntry = false;
};

void rowsStep(QDialog* dlg, Driver& d, RowsSeen& seen)
{
    // The rows are read before any click, so atOpen shows what was stored when the form opened.
    seen.atOpen = readRows(d, dlg);
    seen.keyProblems = brixtest::mnemonicClashes(dlg) + brixtest::labelKeyProblems(dlg);
    if (auto* lb = d.find<QLabel>(dlg, "lb_xsectparm1"))
        seen.tooltip = lb->toolTip();
    // Clicking the Incomplete glyph of row 2 is what raises the "NOTE: Incomplete Entry" box that
    // rowsOfTheMap expects as the only message.
    if (auto* bt = d.find<brix::ui::StatusButton>(dlg, "bt_xsectparm2"))
        bt->button(MSIncomplete)->click();
    openRow(d, dlg, "va_xsectparm8");
    seen.afterEntry = readRows(d, dlg);
    // The form shows CloseBtnPanel when nothing is unsaved and editBtnPanel while changes are
    // pending. Entering a row through its own form is expected to leave it clean.
    seen.cleanAfterEntry = d.shown(dlg, "CloseBtnPanel");
    d.click(dlg, "btClose");
}

// The counts start at -1, so a step that never ran differs from a real count of 0.
struct ImportSeen {
    Rows imported, confirmed, saved;
    QStringList sectionAfterImport;
    bool changedAfterImport = false, changedAfterFailure = false, cleanAfterSave = false;
    int resultsAfterFailure = -1, statusAfterFailure = -1;
};

void importStep(QDialog* dlg, Driver& d, const Connection& db, int target, ImportSeen& seen)
{
    // The picker is modal and opens inside trigger(), so its handler is registered first. It picks
    // the grid row whose text matches the source sample's start time.
    d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
        d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
        d.click(picker, "bdCloneBtn");
    });
    // Without the CLONE1 action a problem is recorded, and the test's d.problems check fails.
    if (auto* clone = dlg->findChild<QAction*>(QStringLiteral("CLONE1")))
        clone->trigger();
    else
        d.problems << QStringLiteral("no CLONE1");
    seen.imported = readRows(d, dlg);
    for (const char* f : {"rightbank_va", "leftbank_va"})
        seen.sectionAfterImport << d.field(dlg, f);
    // An import leaves the form with pending changes, shown by editBtnPanel.
    seen.changedAfterImport = d.shown(dlg, "editBtnPanel");

    // Rows 7 and 8 are entered through the clone entry, which stores 7. Row 9 is left open, so it
    // stays orange.
    openRow(d, dlg, "va_xsectparm7");
    openRow(d, dlg, "va_xsectparm8");
    seen.confirmed = readRows(d, dlg);
    // The blanks show trimming on save: " 6.5 " is expected back as "6.5".
    d.setField(dlg, "rightbank_va", QStringLiteral(" 6.5 "));

    // The trigger aborts any insert into qw_sample_sw, so this save fails partway. The test then
    // expects the target's own xsectparm9 row (value 11) still present and status still 3.
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_sample_sw BEGIN "
                           "SELECT RAISE(ABORT, 'disk refused the row'); END"));
    d.click(dlg, "btSaveReadings");
    seen.changedAfterFailure = d.shown(dlg, "editBtnPanel");
    seen.resultsAfterFailure = atLocation(db, target, QStringLiteral("xsectparm9")).count();
    seen.statusAfterFailure = status(db, target);
    // The trigger is dropped before the second save so that this one can succeed.
    db.exec(QStringLiteral("DROP TRIGGER refuse"));

    d.click(dlg, "btSaveReadings");
    seen.saved = readRows(d, dlg);
    seen.cleanAfterSave = d.shown(dlg, "CloseBtnPanel");
    d.click(dlg, "btClose");
}

struct HeaderSeen {
    QStringList leftBanks;
    bool logOpened = false, backFromLog = false;
};

// leftbank_va is recorded on each opening. A non-empty type is entered and saved; an empty one
// opens the log instead, whose handler closes it unsaved, and backFromLog checks the form is still
// up afterwards.
void xsectStep(QDialog* dlg, Driver& d, HeaderSeen& seen, const QString& type)
{
    seen.leftBanks << d.field(dlg, "leftbank_va");
    if (!type.isEmpty()) {
        d.setField(dlg, "leftbank_va", type);
        d.click(dlg, "btSaveReadings");
    } else {
        // The log window's class differs from the cross-section form's only in the case of one
        // letter, so the two handlers are keyed apart.
        d.when(QStringLiteral("TswxsectForm"), [&seen](QDialog* log) {
            seen.logOpened = true;
            log->reject();
        });
        d.click(dlg, "btxsectLog");
        seen.backFromLog = dlg->isVisible();
    }
    d.click(dlg, "btClose");
}

void headerStep(QDialog* dlg, Driver& d, HeaderSeen& seen)
{
    // The first opening saves "4.2" and the second only reads it back and visits the log. Each
    // handler is registered just before its click, and leftBanks is expected as {"", "4.2"} in
    // that order.
    d.when(QStringLiteral("TswXsectForm"), [&d, &seen](QDialog* w) { xsectStep(w, d, seen, QStringLiteral("4.2")); });
    d.click(dlg, "btCrossSections");
    d.when(QStringLiteral("TswXsectForm"), [&d, &seen](QDialog* w) { xsectStep(w, d, seen, QString()); });
    d.click(dlg, "btCrossSections");
    d.click(dlg, "btClose");
}


// Every stored row of the sample that the field-parameter forms write, as text, to compare before and after.
QStringList fieldParameterRows(const Connection& db, int id)
{
    QStringList rows;
    // ORDER BY name keeps the table order fixed, so the lists taken before and after compare entry
    // for entry.
    const RowSet tables = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                   "AND name LIKE 'qw_sample_fldparm%' ORDER BY name"));
    for (int t = 0; t < tables.count(); ++t) {
        const QString table = tables.text(t, QStringLiteral("name"));
        // The table name is placed with arg because a bound parameter cannot name a table. The
        // names come from sqlite_master.
        const RowSet r = db.select(QStringLiteral("SELECT * FROM %1 WHERE qw_sample_id = :id").arg(table),
                                   {{QStringLiteral("id"), id}});
        for (int i = 0; i < r.count(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columns().size(); ++c)
                cells << r.value(i, c).toString();
            // Example entry: the table name, ": ", then each column's text joined by '|'.
            rows << table + QStringLiteral(": ") + cells.join(QLatin1Char('|'));
        }
    }
    // The status is appended so that a status change also makes the before and after lists differ.
    rows << QStringLiteral("status %1").arg(status(db, id));
    return rows;
}

}  // namespace

// Each slot builds its own TempProgram and database, so the tests share no rows. Window checks run
// in Driver::when handlers during a blocking entry call.
class TestXsect : public QObject {
    Q_OBJECT

private slots:
    // One row per cross-section location of the sample's map: a stored result shows its parameter and
    // value (complete), a parameter without a value is incomplete and its status button says so, a
    // location without a result shows the family's short name, unstarted. A row's button opens its
    // family's form and the row then shows what was stored there. A map without cross-section locations
    // leaves every row empty and unstarted.
    void rowsOfTheMap()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // Only tests that open a row's family form link the library that writes 5 or 7.
        QVERIFY(useGenericStandIn(program));
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 1);
        addResult(db, id, QStringLiteral("xsectparm1"), QStringLiteral("00010"), QStringLiteral("THM01"), QStringLiteral(" 12.5 "));
        // A parameter without a value makes row 2 Incomplete.
        addResult(db, id, QStringLiteral("xsectparm2"), QStringLiteral("00095"), QString(), QString());
        brixtest::MessageRecorder boxes;
        Driver d;
        RowsSeen seen;
        // The handler must be in place before callXsect, which blocks while the modal form is
        // open.
        d.when(QStringLiteral("TswXsectForm"), [&d, &seen](QDialog* dlg) { rowsStep(dlg, d, seen); });
        QCOMPARE(callXsect(id, cedit), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({"NOTE: Incomplete Entry - no final value entered!"}));
        QCOMPARE(seen.atOpen.labels, QStringList({"Temperature, water", "Specific conductance, water, unfiltered", "PH",
                                                  "DO", "TUR", "BP", "Q", "GH", "AT"}));
        // Each parameter's label gets a letter of its caption that no other control answers; "BP" and "GH"
        // have none left beside the bank, depth, ice and log fields, and stay without one.
        QCOMPARE(seen.keyProblems, QStringList({"\"BP\" (lb_xsectparm6) has no key", "\"GH\" (lb_xsectparm8) has no key"}));
        QCOMPARE(seen.atOpen.values, QStringList({"12.5", "", "", "", "", "", "", "", ""}));
        QCOMPARE(seen.atOpen.statuses, statuses({MSComplete, MSIncomplete}, MSUnstarted));
        QCOMPARE(seen.tooltip, QStringLiteral("(00010/THM01) Temperature, water - Thermistor"));
        // Row 8 shows "GH" until a result is stored. The stored row takes the map's default
        // parameter, and the label then reads "Gage height".
        QCOMPARE(seen.afterEntry.labels.value(7), QStringLiteral("Gage height"));
        QCOMPARE(seen.afterEntry.values.value(7), QStringLiteral("5"));
        QCOMPARE(seen.afterEntry.statuses.value(7), int(MSComplete));
        QVERIFY(seen.cleanAfterEntry);

        // The "GW DEFAULT" map has no cross-section locations, so every label is empty and every
        // row unstarted.
        const int gw = addSwSample(db, site, QStringLiteral("2024-05-07 09:30:00"), 1, QStringLiteral("GW DEFAULT"));
        Rows other;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            other = readRows(d, dlg);
            d.click(dlg, "btClose");
        });
        callXsect(gw, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(other.labels, QStringList(kRows, QString()));
        QCOMPARE(other.statuses, statuses({}, MSUnstarted));
    }

    // The section's numbers are stored trimmed and shown again; "Cancel Changes?" answered No keeps the
    // entry; a sample that had gone further than "new" becomes "updated". A clone-mode call of the
    // entry has no sample of its own and shows nothing.
    void sectionSaveAndCancel()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 3);
        // Every box here is answered No, so "Cancel Changes?" keeps the unsaved entry.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            // Clean means the close panel is shown and the log button enabled; after an edit the
            // edit panel shows and the log is disabled.
            seen << (d.shown(dlg, "CloseBtnPanel") && d.enabled(dlg, "btxsectLog") ? "clean" : "changed");
            d.setField(dlg, "rightbank_va", QStringLiteral(" 12.5 "));
            d.setField(dlg, "pct_ice_va", QStringLiteral("40"));
            seen << (d.shown(dlg, "editBtnPanel") && !d.enabled(dlg, "btxsectLog") ? "changed" : "clean");
            d.click(dlg, "btCancel");
            // After No, the field still holds " 12.5 " untrimmed and the form is still changed.
            seen << d.field(dlg, "rightbank_va") << (d.shown(dlg, "editBtnPanel") ? "changed" : "clean");
            d.click(dlg, "btSaveReadings");
            seen << (d.shown(dlg, "CloseBtnPanel") ? "clean" : "changed");
            d.click(dlg, "btClose");
        });
        callXsect(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({"Cancel Changes?"}));
        QCOMPARE(seen, QStringList({"clean", "changed", " 12.5 ", "changed", "clean"}));
        const RowSet sw = swRow(db, id);
        QCOMPARE(sw.count(), 1);
        // The saved row holds "12.5" trimmed, leftbank_va empty because it was not typed, and
        // "40".
        QCOMPARE(QStringList({sw.text(0, "rightbank_va"), sw.text(0, "leftbank_va"), sw.text(0, "pct_ice_va")}),
                 QStringList({"12.5", "", "40"}));
        // The sample started at 3, and one save makes it 2.
        QCOMPARE(status(db, id), 2);

        QStringList reopened;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            reopened << d.field(dlg, "rightbank_va") << d.field(dlg, "pct_ice_va");
            d.click(dlg, "btClose");
        });
        callXsect(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(reopened, QStringList({"12.5", "40"}));

        bool shown = false;
        {
            QObject call;  // the call's return proves that no window came
            // Any modal dialog during the call sets shown. The watcher is tied to the local object
            // call, which ends with this block.
            brixtest::whenModal([&](QDialog*) { shown = true; }, &call);
            QCOMPARE(callXsect(id, cclone), -1);
        }
        QVERIFY(!shown);
    }

    // Importing the coding of an earlier sample offers its parameters without values (orange) and
    // empties the section. Two of three rows are entered; a save the database refuses keeps everything
    // as it was and says so; the next one keeps the two entered rows, removes what the sample held at
    // the third location (then unstarted), stores the section as entered and returns to the sample's
    // own rows.
    void importCoding()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QVERIFY(useGenericStandIn(program));
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        // The source has results at locations 7 to 9 and a section of 9 and 8; the target holds
        // its own result, 11, at location 9 and has status 3.
        const int source = addSwSample(db, site, QStringLiteral("2024-03-01 09:00:00"), 1);
        addResult(db, source, QStringLiteral("xsectparm7"), QStringLiteral("00061"), QString(), QStringLiteral("100"));
        addResult(db, source, QStringLiteral("xsectparm8"), QStringLiteral("00065"), QString(), QStringLiteral("2.5"));
        addResult(db, source, QStringLiteral("xsectparm9"), QStringLiteral("00020"), QString(), QStringLiteral("15"));
        db.exec(QStringLiteral("INSERT INTO qw_sample_sw (qw_sample_id, rightbank_va, leftbank_va) VALUES (:id, '9', '8')"),
                {{QStringLiteral("id"), source}});
        const int target = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 3);
        addResult(db, target, QStringLiteral("xsectparm9"), QStringLiteral("00020"), QString(), QStringLiteral("11"));
        brixtest::MessageRecorder boxes;
        Driver d;
        ImportSeen seen;
        d.when(QStringLiteral("TswXsectForm"),
               [&d, &db, target, &seen](QDialog* dlg) { importStep(dlg, d, db, target, seen); });
        callXsect(target, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));

        QCOMPARE(seen.imported.labels.mid(6),
                 QStringList({"Discharge, instantaneous", "Gage height", "Temperature, air"}));
        // An import offers parameters without values: all nine empty and all nine orange.
        QCOMPARE(seen.imported.values, QStringList(kRows, QString()));
        QCOMPARE(seen.imported.orange.size(), kRows);
        QCOMPARE(seen.sectionAfterImport, QStringList({"", ""}));
        QVERIFY(seen.changedAfterImport);
        // Rows 7 and 8 got 7 from the clone entry; row 9 stays empty and orange.
        QCOMPARE(seen.confirmed.values.mid(6), QStringList({"7", "7", ""}));
        QVERIFY(!seen.confirmed.orange.contains(QStringLiteral("xsectparm7")));
        QVERIFY(seen.confirmed.orange.contains(QStringLiteral("xsectparm9")));

        // The single box is the failure message from the refused save.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().value(0).startsWith(QStringLiteral("The cross section was not saved.")),
                 qPrintable(boxes.texts().join("|")));
        QVERIFY(seen.changedAfterFailure);
        // A refused save leaves the target's location-9 result and its status of 3 untouched.
        QCOMPARE(seen.resultsAfterFailure, 1);
        QCOMPARE(seen.statusAfterFailure, 3);

        QVERIFY(seen.cleanAfterSave);
        QCOMPARE(seen.saved.orange, QStringList());
        QCOMPARE(seen.saved.values.mid(6), QStringList({"7", "7", ""}));
        QCOMPARE(seen.saved.labels.value(8), QStringLiteral("AT"));
        QCOMPARE(seen.saved.statuses.mid(6), QList<int>({MSComplete, MSComplete, MSUnstarted}));
        QCOMPARE(atLocation(db, target, QStringLiteral("xsectparm7")).text(0, "parm_cd"), QStringLiteral("00061"));
        QCOMPARE(atLocation(db, target, QStringLiteral("xsectparm8")).text(0, "fld_va"), QStringLiteral("7"));
        // The second save removed the target's location-9 row while the source's 15 stayed;
        // location 7 took the source's parameter 00061.
        QCOMPARE(atLocation(db, target, QStringLiteral("xsectparm9")).count(), 0);
        QCOMPARE(atLocation(db, source, QStringLiteral("xsectparm9")).text(0, "fld_va"), QStringLiteral("15"));
        const RowSet sw = swRow(db, target);
        // " 6.5 " is stored trimmed, and leftbank_va is empty because the import emptied the
        // section.
        QCOMPARE(QStringList({sw.text(0, "rightbank_va"), sw.text(0, "leftbank_va")}), QStringList({"6.5", ""}));
        QCOMPARE(swRow(db, source).text(0, "rightbank_va"), QStringLiteral("9"));
        QCOMPARE(status(db, target), 2);
    }

    // From the surface-water header: "Cross Sections" opens the form on the stored sample, and a bank
    // position saved there is shown when the button is pressed again; the form's "Cross Section Log"
    // opens the sample's log and the form comes back after it.
    void fromTheHeader()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 1);
        brixtest::MessageRecorder boxes;
        Driver d;
        HeaderSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&d, &seen](QDialog* dlg) { headerStep(dlg, d, seen); });
        // The header takes the sample id through a pointer, so it is passed by address.
        int shownId = id;
        QCOMPARE(sampletest::callHeader<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &shownId,
                                                    QStringLiteral("EDIT")),
                 -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The only question is the new log's own, on leaving it unsaved.
        QCOMPARE(boxes.texts().filter(QRegularExpression(QStringLiteral("^(?!Cancel Changes\\?$)"))), QStringList());
        QCOMPARE(seen.leftBanks, QStringList({"", "4.2"}));
        QVERIFY(seen.logOpened);
        QVERIFY(seen.backFromLog);
        QCOMPARE(swRow(db, id).text(0, "leftbank_va"), QStringLiteral("4.2"));
    }

    // A section field holds a number by the system's rule or nothing. Any other text is marked red as it
    // is typed, and Save names the field and stores nothing, keeping the text; a number is stored in its
    // plain form.
    void sectionNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        // Rows with stored "" expect refusal; the others give the plain form expected in
        // qw_sample_sw, for example "1e3" as "1000".
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("comma") << "3,5" << "";
        QTest::newRow("comma and letter") << "5,0x" << "";
        QTest::newRow("letter after the point") << "12.x" << "";
        QTest::newRow("letters and two points") << "abc12..5" << "";
        QTest::newRow("exponent") << "1e3" << "1000";
        QTest::newRow("blanks around") << " 7.1 " << "7.1";
    }
    void sectionNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 1);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, changedAfterSave = false;
        QString kept;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            auto* field = d.find<brix::ui::ButtonEdit>(dlg, "rightbank_va");
            if (!field)
                return dlg->reject();
            field->lineEdit()->setFocus();
            // Typed key by key with focus in the field, so the red mark is judged as the text is
            // entered.
            QTest::keyClicks(field->lineEdit(), typed);
            brixtest::keepShot(dlg, QStringLiteral("cross-section-bank-") + QTest::currentDataTag());
            marked = field->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btSaveReadings");
            kept = field->text();
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            // A refused save leaves the form changed. Cancel is then answered Yes so that the form
            // can close, which is why refused rows expect two boxes: the refusal and "Cancel
            // Changes?".
            if (changedAfterSave) {
                boxes.setAnswer(QMessageBox::Yes);
                d.click(dlg, "btCancel");
            }
            d.click(dlg, "btClose");
        });
        callXsect(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(marked, stored.isEmpty());
        if (stored.isEmpty()) {
            QCOMPARE(boxes.texts().size(), 2);
            QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("Right bank(ft.)")) &&
                         boxes.texts().value(0).contains(typed.trimmed()),
                     qPrintable(boxes.texts().join("|")));
            QVERIFY(changedAfterSave);
            QCOMPARE(kept, typed);
            // Nothing is stored on refusal, and the status stays at 1.
            QCOMPARE(swRow(db, id).count(), 0);
            QCOMPARE(status(db, id), 1);
        } else {
            QCOMPARE(boxes.texts(), QStringList());
            QVERIFY(!changedAfterSave);
            QCOMPARE(swRow(db, id).text(0, "rightbank_va"), stored);
        }
    }

    // A result stored as typed that holds no number is never shown as complete: it shows the error mark,
    // and its status button says why.
    void resultThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("letters and two points") << "abc12..5" << int(MSError);
        QTest::newRow("comma") << "3,5" << int(MSError);
        // "1e3" counts as a number, so it shows as complete and no box is expected.
        QTest::newRow("exponent") << "1e3" << int(MSComplete);
    }
    void resultThatIsNoNumber()
    {
        QFETCH(QString, value);
        QFETCH(int, shown);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 1);
        addResult(db, id, QStringLiteral("xsectparm1"), QStringLiteral("00010"), QStringLiteral("THM01"), value);
        brixtest::MessageRecorder boxes;
        Driver d;
        Rows seen;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            seen = readRows(d, dlg);
            brixtest::keepShot(dlg, QStringLiteral("cross-section-result-") + QTest::currentDataTag());
            if (auto* bt = d.find<brix::ui::StatusButton>(dlg, "bt_xsectparm1"))
                bt->button(bt->shownGlyph())->click();
            d.click(dlg, "btClose");
        });
        callXsect(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen.values.value(0), value);
        QCOMPARE(seen.statuses.value(0), shown);
        if (shown == MSError)
            QVERIFY2(boxes.texts().size() == 1 && boxes.texts().value(0).contains(value), qPrintable(boxes.texts().join("|")));
    }

    // An import from a ground-water sample, a row entered through its "..." and then Cancel answered
    // Yes: the sample's field-parameter rows are as they were before the window opened.
    void cancelledImportLeavesTheRows()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QVERIFY(useGenericStandIn(program));
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        // This earlier sample is the one whose start time the picker matches.
        sampletest::addSample(db, 2, site, QStringLiteral("2024-03-01 09:00:00"), 1, sampletest::mapId(db, "GW DEFAULT"));
        const int target = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 3);
        addResult(db, target, QStringLiteral("xsectparm1"), QStringLiteral("00010"), QStringLiteral("THM01"),
                  QStringLiteral("12.5"));
        addResult(db, target, QStringLiteral("xsectparm2"), QStringLiteral("00095"), QString(), QStringLiteral("410"));
        // Snapshot of every field-parameter row and the status, taken before the window opens.
        const QStringList before = fieldParameterRows(db, target);
        // "Cancel Changes?" is answered Yes, so Cancel discards the import and both entered rows
        // and closes the form.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        bool closed = false;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
                d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
                d.click(picker, "bdCloneBtn");
            });
            if (auto* clone = dlg->findChild<QAction*>(QStringLiteral("CLONE1")))
                clone->trigger();
            openRow(d, dlg, "va_xsectparm1");
            openRow(d, dlg, "va_xsectparm2");
            d.click(dlg, "btCancel");
            // If Cancel did not close the form, it is rejected so callXsect can return; closed
            // then fails the test.
            closed = !dlg->isVisible();
            if (!closed)
                dlg->reject();
        });
        callXsect(target, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({"Cancel Changes?"}));
        QVERIFY(closed);
        QCOMPARE(fieldParameterRows(db, target), before);
    }

    // Tab crosses the whole form, every control it shows, and comes back round, both ways.
    void tabCrossesTheForm()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int id = addSwSample(db, site, QStringLiteral("2024-05-06 09:30:00"), 1);
        addResult(db, id, QStringLiteral("xsectparm1"), QStringLiteral("00010"), QStringLiteral("THM01"), QStringLiteral("12.5"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList forwards, backwards;
        d.when(QStringLiteral("TswXsectForm"), [&](QDialog* dlg) {
            brixtest::keepShot(dlg, QStringLiteral("cross-section"));
            QWidget* first = d.find<brix::ui::ButtonEdit>(dlg, "va_xsectparm1");
            // The walk starts at row 1's value edit and goes each way; each list holds a text for
            // every problem found.
            forwards = brixtest::tabWalkProblems(dlg, first);
            backwards = brixtest::tabWalkProblems(dlg, first, brixtest::TabWay::Backwards);
            d.click(dlg, "btClose");
        });
        callXsect(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(forwards.isEmpty(), qPrintable(forwards.join("; ")));
        QVERIFY2(backwards.isEmpty(), qPrintable(backwards.join("; ")));
    }
};

// QTEST_MAIN creates the QApplication that the forms need and runs the private slots in order.
QTEST_MAIN(TestXsect)
#include "test_xsect.moc"
