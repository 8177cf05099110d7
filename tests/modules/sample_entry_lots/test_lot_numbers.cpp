// The lot numbers used by a sample (Lomberd), driven through its entry and from the sample header's
// "Lot Numbers" button, with the real lot list (Lirrow) and clone picker (Rastavel) in front of it.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Lomberd.h"
#include "common/entries/Merrowick.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"

#include <QAction>
#include <QFocusEvent>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using sampletest::Driver;

namespace {

// Runs the lot-number form of a sample against a temporary database and checks what it writes.
// Each test builds a Fixture and registers a handler with `Driver::when` for a form's class name
// before the call that shows that form. The handler fills in fields and copies what it sees into a
// `*Seen` struct or local variables, and the test asserts on those after the call returns. The
// test then reads the sample's rows back through `lotRows`, `fieldParameters` and `lotsColumn`.
// `callLots` returns 1234 when the entry point cannot be found, so every `QCOMPARE(callLots(...),
// 0)` fails instead of crashing.
int callLots(int id)
{
    const brix::Library lib(QStringLiteral("Lomberd.dll"), QStringLiteral("Unable to Load Lomberd DLL"));
    const auto fn = lib.entry<do_lotnumberform_t>("do_lotnumberform");
    return fn ? fn(id) : 1234;
}

// Inserts one LU_LotNumber row with a fixed type, expiry and favorite flag and returns its new id.
// The Fixture ignores that id, because the lot list is driven by its description text.
int addLot(const Connection& db, const QString& family, const QString& parm, const QString& yarb, const QString& serial,
           const QString& desc)
{
    db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, parm_cd, lotnum_yarb_id_no, lotnum_ser_no, "
                           "lotnum_desc, lotnum_ty_nm, lotnum_exp_dt, favorite) VALUES (:f, :p, :y, :s, :d, 'Zed type', "
                           "'2026-01-31 00:00:00', -1)"),
            {{"f", family}, {"p", parm}, {"y", yarb}, {"s", serial}, {"d", desc}});
    return int(db.lastInsertId());
}

// The lot list in front: the lot described `desc` chosen (an empty text cancels the list).
void chooseLot(Driver& d, const QString& desc)
{
    // Only registers the handler, so it must come before the press that opens the list. Each
    // `chooseLot` call is therefore paired with the `pressButton` that follows it.
    d.when(QStringLiteral("Tselectlotsform"), [&d, desc](QDialog* dlg) {
        if (desc.isEmpty()) {
            d.click(dlg, "btcancel");
            return;
        }
        d.pick(dlg, "LotNumberGrid", desc);
        d.click(dlg, "btSelectLotNum");
    });
}

// Clicks the first embedded button of the ButtonEdit, which is what opens the lot list. A field
// that isn't found is skipped silently, so the failure shows up in the later assertions.
void pressButton(Driver& d, QDialog* dlg, const char* field)
{
    if (auto* f = d.find<ButtonEdit>(dlg, field))
        f->button(0)->click();
}

// Sends the Delete key to the field's line edit, the same way a user would clear the lot.
void pressDelete(Driver& d, QDialog* dlg, const char* field)
{
    if (auto* f = d.find<ButtonEdit>(dlg, field))
        QTest::keyClick(f->lineEdit(), Qt::Key_Delete);
}

// Sends a synthetic tab focus-out to the field without moving real focus, so the form handles the
// field as left and its value as confirmed.
void leave(Driver& d, QDialog* dlg, const char* field)
{
    if (auto* f = d.find<ButtonEdit>(dlg, field)) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f->lineEdit(), &out);
    }
}

// Reads the label widget named "lb_" plus the field name; for example "acidlotparm0" looks up
// "lb_acidlotparm0". A missing label gives an empty text.
QString label(Driver& d, QDialog* dlg, const char* field)
{
    auto* l = d.find<QLabel>(dlg, (QByteArray("lb_") + field).constData());
    return l ? l->text().remove(QLatin1Char('&')) : QString();  // as read, without its key
}

// Field-parameter rows of a sample: location -> "parm_cd=fld_va".
QMap<QString, QString> fieldParameters(const Connection& db, int id)
{
    // Keyed by form location; `QMap::insert` replaces on a repeated key, so two rows at one
    // location would show up here as one.
    QMap<QString, QString> rows;
    const RowSet r = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id"), {{"id", id}});
    for (int i = 0; i < r.count(); ++i)
        rows.insert(r.text(i, "parm_form_loc"), r.text(i, "parm_cd") + QLatin1Char('=') + r.text(i, "fld_va"));
    return rows;
}

// Lot rows of a sample: location -> "yarb id/serial/description/label".
QMap<QString, QString> lotRows(const Connection& db, int id)
{
    QMap<QString, QString> rows;
    const RowSet r = db.select(QStringLiteral("SELECT * FROM qw_sample_lotum WHERE qw_sample_id = :id"), {{"id", id}});
    // Empty columns leave empty segments, as in "/F-47/Capsule filter lot/Capsule filter lot" for
    // a lot with no yarb id.
    for (int i = 0; i < r.count(); ++i)
        rows.insert(r.text(i, "parm_form_loc"), QStringList{r.text(i, "lotnum_yarb_id_no"), r.text(i, "lotnum_ser_no"),
                                                            r.text(i, "lotnum_desc"), r.text(i, "lotnum_lb_nm")}
                                                    .join(QLatin1Char('/')));
    return rows;
}

// The column name is put into the SQL text with `arg` rather than bound, so only the literal
// column names used by these tests are passed in. Where a test expects the column to be unset, it
// compares the result to an empty QString.
QString lotsColumn(const Connection& db, int id, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM qw_sample_lots WHERE qw_sample_id = :id").arg(column), {{"id", id}})
        .toString();
}

// A site, a surface-water sample on the shipped map, and one lot of each family the test picks. The map
// puts the preservative parameter 99159 at two locations, as a map of the user's may.
struct Fixture {
    // The ids of the site and sample the constructor creates. `status` becomes the sample's
    // process status, 1 by default.
    int site = 0, sample = 0;
    explicit Fixture(const Connection& db, int status = 1)
    {
        site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int map = sampletest::mapId(db, QStringLiteral("SW DEFAULT"));
        sample = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), status, map);
        // Sets the default parameter code 99159 at the map location acidlotparm1.
        db.exec(QStringLiteral("UPDATE qw_parm_map_detail SET default_parm_cd = '99159' WHERE qw_parm_map_id = :m "
                               "AND parm_form_loc = 'acidlotparm1'"),
                {{"m", map}});
        // Two ACID lots under 99159, so a second choice for one field can replace the first. The
        // SPIKE and OTHER lots have an empty parameter code, and lotPicksWriteRows expects no
        // field-parameter rows for them.
        addLot(db, "ACID", "99159", "Y-ACID-1", "SA1", "Nitric acid one");
        addLot(db, "ACID", "99159", "Y-ACID-2", "SA2", "Nitric acid two");
        addLot(db, "BLANK", "99200", "Y-BW-1", "SB1", "Inorganic blank lot");
        addLot(db, "SPIKE", "", "Y-SP-1", "SP-9", "Pesticide spike lot");
        addLot(db, "OTHER", "", "Y-OT-1", "OT-1", "Buffer kit");
    }
};

// Holds what the handler saw inside the modal form. A failed QCOMPARE in the lambda would only
// return from the lambda, so the values are asserted after `callLots` returns.
struct PickSeen {
    QString acid0, other0, otherLabel, acidLabel, spike;
    bool changed = false, closeAfterSave = false, cancelledListChangedNothing = false;
};

// The order matters: each `chooseLot` is followed by the press it answers, and the reads come
// before the save so they show the unsaved edits.
void pickStep(QDialog* dlg, Driver& d, PickSeen& seen)
{
    seen.acidLabel = label(d, dlg, "acidlotparm0");
    // Cancelling the list must leave the form unchanged: the close panel still shows and the field
    // stays empty.
    chooseLot(d, QString());
    pressButton(d, dlg, "acidlotparm0");
    seen.cancelledListChangedNothing = d.shown(dlg, "CloseBtnPanel") && d.field(dlg, "acidlotparm0").isEmpty();
    // acidlotparm0 is chosen twice, first "Nitric acid two" and then "Nitric acid one". The test
    // expects Y-ACID-1 both in the field and in the one stored row, so the later choice wins.
    chooseLot(d, QStringLiteral("Nitric acid two"));  // replaced below: one row per location
    pressButton(d, dlg, "acidlotparm0");
    chooseLot(d, QStringLiteral("Nitric acid one"));
    pressButton(d, dlg, "acidlotparm0");
    chooseLot(d, QStringLiteral("Nitric acid two"));
    pressButton(d, dlg, "acidlotparm1");
    chooseLot(d, QStringLiteral("Inorganic blank lot"));
    pressButton(d, dlg, "bwlotparm0");
    chooseLot(d, QStringLiteral("Pesticide spike lot"));
    pressButton(d, dlg, "Lotpestacidspike");
    chooseLot(d, QStringLiteral("Buffer kit"));
    pressButton(d, dlg, "otherlotparm0");
    d.setField(dlg, "volPC", QStringLiteral("250"));
    seen.acid0 = d.field(dlg, "acidlotparm0");
    seen.other0 = d.field(dlg, "otherlotparm0");
    seen.otherLabel = label(d, dlg, "otherlotparm0");
    seen.spike = d.field(dlg, "Lotpestacidspike");
    // The edit panel replaces the close panel once something has changed; after the save the close
    // panel is expected back.
    seen.changed = d.shown(dlg, "editBtnPanel");
    d.click(dlg, "btSaveReadings");
    seen.closeAfterSave = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
    d.click(dlg, "btClose");
}

struct ImportSeen {
    bool orangeSpike = false;
    QString acid0, vocBefore;
};

void importStep(QDialog* dlg, Driver& d, ImportSeen& seen)
{
    // Registered before the action is triggered. The row "03/01/2024 09:00" is the source sample
    // that takeOverFromAnotherSample adds at 2024-03-01 09:00.
    d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
        d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
        d.click(picker, "bdCloneBtn");
    });
    dlg->findChild<QAction*>(QStringLiteral("CLONE1"))->trigger();
    // The orange colour is read right after the clone and before any field is left.
    if (auto* f = d.find<ButtonEdit>(dlg, "Lotvocspike"))
        seen.orangeSpike = f->color() == QColor(brix::ui::winColor(brix::ui::colors::Orange));
    // Read after the clone; takeOverFromAnotherSample expects it empty even though the source has
    // a lot at acidlotparm0.
    seen.acid0 = d.field(dlg, "acidlotparm0");
    seen.vocBefore = d.field(dlg, "Lotvocspike");
    leave(d, dlg, "Lotvocspike");  // confirmed; Lotpestacidspike is not
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

// `before` is the spike field on the first visit, `after` the same field on the second.
struct HeaderSeen {
    QString before, after;
};

void headerStep(QDialog* header, Driver& d, HeaderSeen& seen)
{
    // Each handler is registered just before the "Lot Numbers" click that opens its form. The
    // first visit sets the spike lot and saves, and the second only reads it back.
    d.when(QStringLiteral("TlotNumForm"), [&d, &seen](QDialog* lots) {
        seen.before = d.field(lots, "Lotpestacidspike");
        chooseLot(d, QStringLiteral("Pesticide spike lot"));
        pressButton(d, lots, "Lotpestacidspike");
        d.click(lots, "btSaveReadings");
        d.click(lots, "btClose");
    });
    d.click(header, "btLotNumbers");
    d.when(QStringLiteral("TlotNumForm"), [&d, &seen](QDialog* lots) {
        seen.after = d.field(lots, "Lotpestacidspike");
        d.click(lots, "btClose");
    });
    d.click(header, "btLotNumbers");
    d.click(header, "btClose");
}

}  // namespace

class TestLotNumbers : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and closes the connections opened during it.
    void cleanup() { brix::db::closeAllConnections(); }

    // Lots chosen from the list are kept per location in qw_sample_lotum (a second choice for a field
    // replaces its first); the preservative and blank lots the map places become field parameters at
    // their own locations, so a row elsewhere with the same parameter code is left alone and two
    // locations with one code keep a row each; spike and volume go to qw_sample_lots; an uploaded
    // sample becomes "updated". A cancelled lot list changes nothing.
    void lotPicksWriteRows()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Status 3 is given so the test can check the sample's status afterwards, where 2 is
        // expected.
        const Fixture f(db, 3);
        // A row with the same parameter code 99159 at a location the form doesn't manage; it must
        // survive the save unchanged.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                               "VALUES (:id, 'swqcparm1', '99159', 'keep me')"),
                {{"id", f.sample}});
        brixtest::MessageRecorder boxes;
        Driver d;
        PickSeen seen;
        QString caption;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            caption = dlg->windowTitle();
            pickStep(dlg, d, seen);
        });
        // 0 means the form ran and closed normally.
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // No message box may have appeared during the whole run.
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(caption, QStringLiteral("ZZZZ 0100 @ 05/06/2024 09:30"));
        QVERIFY(seen.cancelledListChangedNothing);
        QCOMPARE(seen.acidLabel, QStringLiteral("Nitric acid (7.5N) preservative, lot number(99159)"));
        QCOMPARE(seen.acid0, QStringLiteral("Y-ACID-1"));
        QCOMPARE(seen.spike, QStringLiteral("SP-9"));
        QCOMPARE(seen.other0, QStringLiteral("OT-1"));
        QCOMPARE(seen.otherLabel, QStringLiteral("Buffer kit"));
        QVERIFY(seen.changed);
        QVERIFY(seen.closeAfterSave);

        const QMap<QString, QString> lots = lotRows(db, f.sample);
        // QMap keys come out sorted by UTF-16 value, and 'L' (0x4C) sorts before 'a' (0x61), so
        // "Lotpestacidspike" is listed first.
        QCOMPARE(lots.keys(), QStringList({"Lotpestacidspike", "acidlotparm0", "acidlotparm1", "bwlotparm0", "otherlotparm0"}));
        QCOMPARE(lots.value("acidlotparm0"), QStringLiteral("Y-ACID-1/SA1/Nitric acid one/Nitric acid one"));
        QCOMPARE(lots.value("acidlotparm1"), QStringLiteral("Y-ACID-2/SA2/Nitric acid two/Nitric acid two"));
        QCOMPARE(lots.value("otherlotparm0"), QStringLiteral("Y-OT-1/OT-1/Buffer kit/Buffer kit"));
        const QMap<QString, QString> parms = fieldParameters(db, f.sample);
        // The spike and other lots have no parameter code and get no field-parameter row. The
        // earlier "keep me" row stays beside the two 99159 rows.
        QCOMPARE(parms, (QMap<QString, QString>{{"swqcparm1", "99159=keep me"},
                                                {"acidlotparm0", "99159=Y-ACID-1"},
                                                {"acidlotparm1", "99159=Y-ACID-2"},
                                                {"bwlotparm0", "99200=Y-BW-1"}}));
        QCOMPARE(lotsColumn(db, f.sample, "Lotpestacidspike"), QStringLiteral("SP-9"));
        QCOMPARE(lotsColumn(db, f.sample, "VolPC"), QStringLiteral("250"));
        // Counts the rows of the whole table, so exactly one qw_sample_lots row exists after the
        // save.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_lots")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{"id", f.sample}})
                     .toInt(),
                 2);
    }

    // Opened again the form shows the stored lots; the Delete key removes one, and the next save deletes
    // its location's field parameter and lot row and keeps the others.
    void deleteKeyRemovesALot()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        brixtest::MessageRecorder boxes;
        Driver d;
        PickSeen seen;
        // The first visit stores the same picks as lotPicksWriteRows. The second handler then sees
        // them loaded from the database.
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) { pickStep(dlg, d, seen); });
        QCOMPARE(callLots(f.sample), 0);
        QString acid0, acid1After, bwLabel;
        // Replaces the previous handler use, so the second `callLots` runs the delete scenario.
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            acid0 = d.field(dlg, "acidlotparm0");
            bwLabel = label(d, dlg, "bwlotparm0");
            pressDelete(d, dlg, "acidlotparm1");
            acid1After = d.field(dlg, "acidlotparm1");
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(acid0, QStringLiteral("Y-ACID-1"));
        // This label starts with its parameter code in parentheses, which differs from the acid
        // label's form checked in lotPicksWriteRows.
        QVERIFY(bwLabel.startsWith(QStringLiteral("(99200) ")));
        QCOMPARE(acid1After, QString());
        QVERIFY(!lotRows(db, f.sample).contains("acidlotparm1"));
        QVERIFY(lotRows(db, f.sample).contains("acidlotparm0"));
        QVERIFY(!fieldParameters(db, f.sample).contains("acidlotparm1"));
        QCOMPARE(fieldParameters(db, f.sample).value("acidlotparm0"), QStringLiteral("99159=Y-ACID-1"));
    }

    // Taking the lots over from another sample: its lot rows are written to the edited sample with their
    // lot parameters; the spike fields show the source's values and only the one confirmed is stored; the source keeps its own.
    void takeOverFromAnotherSample()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        const int map = sampletest::mapId(db, QStringLiteral("SW DEFAULT"));
        // The source sample has the same site and map but an earlier time, which is the row the
        // clone picker selects.
        const int source = sampletest::addSample(db, 1, f.site, QStringLiteral("2024-03-01 09:00:00"), 1, map);
        db.exec(QStringLiteral("INSERT INTO qw_sample_lotum (qw_sample_id, parm_form_loc, lotnum_yarb_id_no, lotnum_ser_no, "
                               "lotnum_desc) VALUES (:id, 'acidlotparm0', 'Y-SRC', 'S-SRC', 'Source acid'), "
                               "(:id, 'otherlotparm2', 'Y-OTH', 'O-SRC', 'Source other')"),
                {{"id", source}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                               "VALUES (:id, 'acidlotparm0', '99159', 'Y-SRC')"),
                {{"id", source}});
        // Both samples start with spike values. Afterwards the edited sample is expected to hold
        // the source's VOC spike, which was confirmed by leaving the field, and an empty acid
        // spike instead of its own 'OWN-ACID'.
        db.exec(QStringLiteral("INSERT INTO qw_sample_lots (qw_sample_id, Lotvocspike, Lotpestacidspike) "
                               "VALUES (:id, 'OWN-VOC', 'OWN-ACID'), (:src, 'SRC-VOC', 'SRC-ACID')"),
                {{"id", f.sample}, {"src", source}});
        brixtest::MessageRecorder boxes;
        Driver d;
        ImportSeen seen;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) { importStep(dlg, d, seen); });
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(seen.orangeSpike);
        QCOMPARE(seen.acid0, QString());
        QCOMPARE(seen.vocBefore, QStringLiteral("SRC-VOC"));
        QCOMPARE(lotRows(db, f.sample).keys(), QStringList({"acidlotparm0", "otherlotparm2"}));
        QCOMPARE(fieldParameters(db, f.sample).value("acidlotparm0"), QStringLiteral("99159=Y-SRC"));
        QCOMPARE(lotsColumn(db, f.sample, "Lotvocspike"), QStringLiteral("SRC-VOC"));
        QCOMPARE(lotsColumn(db, f.sample, "Lotpestacidspike"), QString());
        // The clone must leave the source's two lot rows in place.
        QCOMPARE(lotRows(db, source).size(), 2);
    }

    // A lot without a national id is a change of its own although the field stays empty, and its field
    // parameter is stored with an empty value.
    void lotWithoutNationalId()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The yarb id, which the field displays, is empty; the serial number and description still
        // identify the lot.
        addLot(db, "FILTER", "99206", "", "F-47", "Capsule filter lot");
        brixtest::MessageRecorder boxes;
        Driver d;
        bool offered = false;
        QString shown;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            chooseLot(d, QStringLiteral("Capsule filter lot"));
            pressButton(d, dlg, "fltlotparm0");
            shown = d.field(dlg, "fltlotparm0");
            offered = d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // The field stays empty, yet the edit panel is expected to show because the choice itself
        // counts as a change.
        QCOMPARE(shown, QString());
        QVERIFY(offered);
        QCOMPARE(fieldParameters(db, f.sample), (QMap<QString, QString>{{"fltlotparm0", "99206="}}));
        QCOMPARE(lotRows(db, f.sample).value("fltlotparm0"), QStringLiteral("/F-47/Capsule filter lot/Capsule filter lot"));
    }

    // A save the database refuses is reported, keeps the form changed and writes nothing at all.
    void failureReported()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The SQLite trigger aborts every insert into qw_sample_lotum, so the save fails with the
        // trigger's message.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_sample_lotum BEGIN "
                               "SELECT RAISE(ABORT, 'disk refused the row'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool offered = false;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            chooseLot(d, QStringLiteral("Nitric acid one"));
            pressButton(d, dlg, "acidlotparm0");
            d.setField(dlg, "volPC", QStringLiteral("100"));
            d.click(dlg, "btSaveReadings");
            offered = d.shown(dlg, "editBtnPanel");
            // Set after the save and before closing, so the second box, "Cancel Changes?", is
            // answered Yes.
            boxes.setAnswer(QMessageBox::Yes);
            dlg->close();  // the close box, after "Cancel Changes?"
        });
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY(boxes.texts().value(0).startsWith(QStringLiteral("The lot numbers were not saved.")));
        QVERIFY(boxes.texts().value(0).contains(QStringLiteral("disk refused the row")));
        QCOMPARE(boxes.texts().value(1), QStringLiteral("Cancel Changes?"));
        QVERIFY(offered);
        // The field-parameter and qw_sample_lots tables are not touched by the trigger, and they
        // must still end up empty.
        QVERIFY(fieldParameters(db, f.sample).isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_lots")).toInt(), 0);
    }

    // A lot chosen and not saved: "Cancel Changes?" answered Yes, Escape puts back what is stored and
    // keeps the form open, the close box closes it; nothing is stored either way.
    void leavingWithChanges_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void leavingWithChanges()
    {
        QFETCH(bool, escape);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // The recorder answers Yes, so "Cancel Changes?" is accepted in both rows of the data.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        bool open = false, reverted = false;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            chooseLot(d, QStringLiteral("Nitric acid one"));
            pressButton(d, dlg, "acidlotparm0");
            if (escape)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                dlg->close();
            // Read after the answer. Escape is expected to keep the form open and revert it, and
            // the close box to close it.
            open = dlg->isVisible();
            reverted = d.field(dlg, "acidlotparm0").isEmpty() && d.shown(dlg, "CloseBtnPanel");
            // A form left open would stop `callLots` from returning, so it is closed here.
            if (open)
                d.click(dlg, "btClose");
        });
        QCOMPARE(callLots(f.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Cancel Changes?")});
        QCOMPARE(open, escape);
        if (escape)
            QVERIFY(reverted);
        QVERIFY(fieldParameters(db, f.sample).isEmpty());
        QVERIFY(lotRows(db, f.sample).isEmpty());
    }

    // The filtered volume is a text, printed only: whatever is typed is saved trimmed, unmarked and without
    // a box, and is what the form shows when opened again.
    void volumeAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("with its unit") << QStringLiteral("250 mL") << QStringLiteral("250 mL");
        QTest::newRow("comma") << QStringLiteral("3,5") << QStringLiteral("3,5");
        // 400 characters: the test expects the text stored in full.
        QTest::newRow("long") << QString(400, QLatin1Char('9')) << QString(400, QLatin1Char('9'));
        // A lone space is trimmed to nothing and read back as an empty text.
        QTest::newRow("blank") << QStringLiteral(" ") << QString();
        QTest::newRow("number") << QStringLiteral("250.5 ") << QStringLiteral("250.5");
    }
    void volumeAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Status 5, and a stored volume of '40' that the typing has to replace.
        const Fixture fx(db, 5);
        db.exec(QStringLiteral("INSERT INTO qw_sample_lots (qw_sample_id, VolPC) VALUES (:id, '40')"), {{"id", fx.sample}});
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = true, changedAfterSave = true;
        QString reopened;
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            auto* tabs = d.find<QTabWidget>(dlg, "PageControl1");
            auto* f = d.find<ButtonEdit>(dlg, "volPC");
            if (!tabs || !f)
                return;
            // Brings the tab that holds the volume field to the front before typing into it.
            tabs->setCurrentWidget(dlg->findChild<QWidget*>(QStringLiteral("tsTPCN")));
            f->lineEdit()->setFocus(Qt::OtherFocusReason);
            // Selecting all and then pressing Delete clears the stored '40', so only the typed
            // text remains.
            f->lineEdit()->selectAll();
            QTest::keyClick(f->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(f->lineEdit(), typed);
            // Keeps a screenshot named after the data row, taken before the save.
            brixtest::keepShot(dlg, QStringLiteral("lot-numbers-volume-") + QTest::currentDataTag());
            // A red field would mean the value was marked as wrong; no row of the data may be
            // marked.
            marked = f->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btSaveReadings");
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callLots(fx.sample), 0);
        // A second run of the form reads back the saved value, so the test covers the stored value
        // and not only the typed one.
        d.when(QStringLiteral("TlotNumForm"), [&](QDialog* dlg) {
            reopened = d.field(dlg, "volPC");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callLots(fx.sample), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!marked);
        QVERIFY(!changedAfterSave);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(lotsColumn(db, fx.sample, QStringLiteral("VolPC")), stored);
        QCOMPARE(reopened, stored);
    }

    // From the surface-water header: "Lot Numbers" opens the lots of the stored sample, and a lot saved
    // there is shown when the form is opened again.
    void fromTheHeader()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        brixtest::MessageRecorder boxes;
        Driver d;
        HeaderSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* header) { headerStep(header, d, seen); });
        // The header entry takes the sample id by pointer, so it is held in a local variable.
        int id = f.sample;
        // The header is expected to return -1 after its own close button is pressed.
        QCOMPARE(sampletest::callHeader<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("EDIT")),
                 -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // Nothing is stored for the spike before the first visit, so the field starts empty.
        QCOMPARE(seen.before, QString());
        QCOMPARE(seen.after, QStringLiteral("SP-9"));
        QCOMPARE(lotsColumn(db, f.sample, "Lotpestacidspike"), QStringLiteral("SP-9"));
    }
};

// Creates the application and runs each private slot of TestLotNumbers as a test.
QTEST_MAIN(TestLotNumbers)
#include "test_lot_numbers.moc"
