// The specific-conductance form driven through its entries as the sample's field-readings list drives
// it: the calibration standards with their lots (one picked in the real lot list), the correction of the
// final value, the save of every row in one step, cloning, and the refusals.

#include "common/entries/Holvane.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/mnemonics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using brixtest::DialogDriver;

namespace {

// Drives the conductance form of Holvane.dll end to end against a temporary database. Fixture
// seeds samples, results, detail rows, standards and lots, and reads back what a save leaves;
// callEdit and callClone open the form through the library's entries; Form and withForm act on the
// open dialog through DialogDriver. Each test registers its handler before the entry call, because
// that call returns only once the modal form has closed, and it copies what it sees into a local
// struct that it checks afterwards. The named strings are combo-box texts and the form class name
// that DialogDriver waits for.
const QString kLoc = QStringLiteral("SC1");
const QString kForm = QStringLiteral("Tqw_scform");
const QString kSinglePoint = QStringLiteral("Single point");
const QString kCalculated = QStringLiteral("Apply Calculated Correction Factor");
const QString kManual = QStringLiteral("Apply Manual Correction Factor");
const QString kOff = QStringLiteral("Apply Correction Factor");

// Owns the temporary program and its connection, and every helper goes through db. A failed
// makeDatabase leaves db unopened, and each test catches that with its isOpen check before it uses
// any helper.
struct Fixture {
    brixtest::TempProgram program;
    Connection db;

    Fixture()
    {
        // On failure the constructor returns early, so db keeps its default, closed state.
        if (!program.makeDatabase())
            return;
        db = program.db();
    }

    // The defaults give type 1 and ProcessStatus 3. The saving tests expect the status to drop to
    // 2 after a successful save and to stay at 3 after a refused or failed one.
    int addSample(int type = 1, int status = 3)
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (:t, :s)"),
                {{QStringLiteral("t"), type}, {QStringLiteral("s"), status}});
        // The new row's id is the sample key passed to the entries and to every other helper.
        return int(db.lastInsertId());
    }
    // A conductance standard of the lot list.
    int addLot(const QString& std, const QString& serial, const QString& yarb, const QString& parm)
    {
        // Every lot gets family SC_STD, method SC01, expiry 2027-06-30 and favorite -1, and its
        // Zell_ID is 'Z-' followed by the serial. Only the standard value, serial, yarb and parm
        // vary between lots.
        db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_yarb_id_no, "
                               "parm_cd, meth_cd, lotnum_exp_dt, lotnum_prep_dt, lotnum_ty_nm, Zell_ID, favorite) "
                               "VALUES ('SC_STD', :std, :ser, :yarb, :parm, 'SC01', '2027-06-30 00:00:00', "
                               "'2026-01-15 00:00:00', 'KCl standard', 'Z-' || :ser, -1)"),
                {{QStringLiteral("std"), std}, {QStringLiteral("ser"), serial}, {QStringLiteral("yarb"), yarb},
                 {QStringLiteral("parm"), parm}});
        // The returned id is what pickLot compares with the lot list model's key for each row.
        return int(db.lastInsertId());
    }
    // A result row of parameter 00095 at the given location. The default fld_va of '1' is the
    // value that tests expecting nothing written compare against.
    void addResult(int sample, const QString& loc, const QString& fld_va = QStringLiteral("1"))
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:id, :loc, '00095', 'SC001', :va)"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("va"), fld_va}});
    }
    // The reading goes to sc_fld_va1 with location code 'spt', and cf_fg and auto_cf_fg take -1
    // for on and 0 for off, as saves write them. The meter columns are fixed, so a clone can be
    // seen carrying meter_ser_no SC-7.
    void addDetail(int sample, const QString& loc, const QString& reading, int cf_fg, int auto_cf_fg, const QString& cf_va)
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc, qw_samp_loc_cd, sc_fld_va1, "
                               "cf_fg, auto_cf_fg, cf_va, fld_mtr_id, meter_ser_no, meter_nm, last_nist_chk_dt) "
                               "VALUES (:id, :loc, 'spt', :r, :cf, :auto, :cfva, 7, 'SC-7', 'Quellmark', '2026-03-02 00:00:00')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("r"), reading},
                 {QStringLiteral("cf"), cf_fg}, {QStringLiteral("auto"), auto_cf_fg}, {QStringLiteral("cfva"), cf_va}});
    }
    // A stored standard with its lot, as a save of the form leaves it.
    void addStandard(int sample, const QString& loc, int n, const QString& std, const QString& reading,
                     const QString& yarb, bool recal)
    {
        // Several columns are built from n: for std 1000 and n 2, LotDescription becomes '1000 :
        // L2', the serial 'L2', the drift code 'D2' and Zell_ID 'Z2'. Both readings take the
        // reading, error_pct_va is left empty, and recal becomes -1 or 0.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                               "std_temp_va, mtr_rdng_va, aftr_rdng_va, error_pct_va, recal_fg, drft_chk_cond_std_cd, "
                               "lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, "
                               "lotnum_desc, parm_cd, meth_cd, lotnum_ty_nm) "
                               "VALUES (:id, :loc, :n, :std || ' : L' || :n, '25.0', :r, :r, '', :recal, 'D' || :n, :std, "
                               "'L' || :n, '2026-01-15 00:00:00', '2027-06-30 00:00:00', :yarb, 'Z' || :n, '', '99220', "
                               "'SC01', 'KCl standard')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("n"), n},
                 {QStringLiteral("std"), std}, {QStringLiteral("r"), reading}, {QStringLiteral("yarb"), yarb},
                 {QStringLiteral("recal"), recal ? -1 : 0}});
    }

    // Tests count these rows to see whether a save wrote a detail row for the location.
    RowSet detail(int sample, const QString& loc = kLoc) const
    {
        return db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_sc WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                         {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}});
    }
    QString result(int sample, const QString& loc = kLoc) const
    {
        const QVariant v = db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                     {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}});
        // An invalid scalar means there is no row; reporting it as '<no row>' keeps it apart from
        // a stored empty value.
        return v.isValid() ? v.toString() : QStringLiteral("<no row>");
    }
    // The stored standards: "n std reading error recal lot yarb parm meth exp" per row, by TableLoc.
    QStringList standards(int sample, const QString& loc = kLoc) const
    {
        const RowSet r = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_sc_rdngs WHERE qw_sample_id = :id "
                                                  "AND parm_form_loc = :loc ORDER BY TableLoc"),
                                   {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}});
        QStringList out;
        // Ten columns per row are joined by '|'. A readings row with no standard therefore reads
        // '1||||0|||||': TableLoc 1, recal_fg 0, and the other eight columns empty.
        for (int i = 0; i < r.count(); ++i)
            out << QStringList{r.text(i, "TableLoc"),          r.text(i, "lotnum_std_va"), r.text(i, "mtr_rdng_va"),
                               r.text(i, "error_pct_va"),      r.text(i, "recal_fg"),      r.text(i, "LotDescription"),
                               r.text(i, "lotnum_yarb_id_no"), r.text(i, "parm_cd"),       r.text(i, "meth_cd"),
                               r.text(i, "lotnum_exp_dt")}
                       .join(QLatin1Char('|'));
        return out;
    }
    // The sample's lot result rows, "location=value parm", by location.
    QStringList lotRows(int sample) const
    {
        // The LIKE pattern also matches the ph and alksc families' lot rows. Ordering is by text,
        // so sclotparm12 sorts between sclotparm1 and sclotparm2.
        const RowSet r = db.select(QStringLiteral("SELECT parm_form_loc, fld_va, parm_cd FROM qw_sample_fldparm "
                                                  "WHERE qw_sample_id = :id AND parm_form_loc LIKE '%lotparm%' "
                                                  "ORDER BY parm_form_loc"),
                                   {{QStringLiteral("id"), sample}});
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1=%2 %3").arg(r.text(i, "parm_form_loc"), r.text(i, "fld_va"), r.text(i, "parm_cd"));
        return out;
    }
    // When the sample row is missing, the invalid scalar's toInt gives 0.
    int status(int sample) const
    {
        return db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                         {{QStringLiteral("id"), sample}})
            .toInt();
    }
};

// Loads the library on each call and resolves do_qw_sc_parm. When the entry cannot be resolved it
// returns 1234, which fails withForm's comparison with -1, so the handler never running cannot
// pass unseen.
int callEdit(int sample, const QString& loc = kLoc)
{
    const brix::Library lib(QStringLiteral("Holvane.dll"), QStringLiteral("Unable to Load Holvane DLL"));
    const auto entry = lib.entry<do_qw_sc_parm_t>("do_qw_sc_parm");
    return entry ? entry(sample, QStringLiteral("sc"), loc) : 1234;
}

// Same as callEdit but for do_clone_qw_sc_parm, which takes the target sample first and the source
// second.
int callClone(int sample, int source, const QString& loc = kLoc)
{
    const brix::Library lib(QStringLiteral("Holvane.dll"), QStringLiteral("Unable to Load Holvane DLL"));
    const auto entry = lib.entry<do_clone_qw_sc_parm_t>("do_clone_qw_sc_parm");
    return entry ? entry(sample, source, QStringLiteral("sc"), loc) : 1234;
}

// The form as the user sees and uses it.
struct Form {
    // d is borrowed from the test, and form is the dialog DialogDriver passed to the handler; both
    // are used only while the handler runs.
    DialogDriver& d;
    QDialog* form;

    ButtonEdit* edit(const char* name) const { return d.find<ButtonEdit>(form, name); }
    // Returns '<missing>' when no ButtonEdit of that name exists, so an expected-text comparison
    // fails instead of dereferencing null.
    QString text(const char* name) const
    {
        auto* e = edit(name);
        return e ? e->text() : QStringLiteral("<missing>");
    }
    // Sets the inner line edit's text. A missing field is skipped silently, and the later asserts
    // on its effects catch that.
    void type(const char* name, const QString& text) const
    {
        if (auto* e = edit(name))
            e->lineEdit()->setText(text);
    }
    QCheckBox* check(const char* name) const { return d.find<QCheckBox>(form, name); }
    void tick(const char* name, bool on) const
    {
        if (auto* c = check(name))
            c->setChecked(on);
    }
    QComboBox* combo(const char* name) const { return d.find<QComboBox>(form, name); }
    void choose(const char* name, const QString& text) const
    {
        if (auto* c = combo(name))
            c->setCurrentText(text);
    }
    // Unsaved changes show as the edit-button panel visible with the close-button panel hidden.
    // withForm and the asserts on saving rely on this pair of panels.
    bool changed() const { return d.shown(form, "editBtnPanel") && !d.shown(form, "CloseBtnPanel"); }
    // A field counts as flagged only when its colour is exactly (255, 255, 128);
    // saveAndReopenWithLots uses this for the error field that is 10 units off.
    bool yellow(const char* name) const
    {
        auto* e = edit(name);
        return e && e->color() == QColor(255, 255, 128);
    }
    // Picks the lot `key` for standard n in the real lot list.
    void pickLot(int n, int key) const
    {
        // The handler is registered before the button click because the lot list opens modally
        // inside that click. It makes the row whose model key equals key current, then confirms
        // with btSelectLotNum.
        d.when(QStringLiteral("Tselectlotsform"), [this, key](QDialog* list) {
            auto* grid = d.find<QTableView>(list, "LotNumberGrid");
            // Keys are read only through a CheckColumnModel; with any other model the handler
            // returns without picking.
            auto* model = grid ? qobject_cast<brix::ui::CheckColumnModel*>(grid->model()) : nullptr;
            if (!model)
                return;
            // The keys come from addLot as distinct inserted ids, so at most one row becomes
            // current.
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->key(r).toInt() == key)
                    grid->setCurrentIndex(model->index(r, 0));
            d.click(list, "btSelectLotNum");
        });
        // The lot field of standard n is named lotnum_info_ followed by n, for example
        // lotnum_info_1, and its first button opens the list.
        auto* lot = edit(QByteArray("lotnum_info_" + QByteArray::number(n)).constData());
        if (lot)
            lot->button(0)->click();
    }
};

// Opens the form through `call`, runs `act` on it and leaves it as a user would: CLOSE when nothing is
// unsaved, else Escape with the changes given up.
void withForm(DialogDriver& d, const std::function<int()>& call, const std::function<void(const Form&)>& act)
{
    // Registered before call(), since the entry returns only when the modal form closes. act is
    // copied into the handler, while d is captured by reference.
    d.when(kForm, [&d, act](QDialog* dlg) {
        Form f{d, dlg};
        act(f);
        // act may already have closed the form, for example by a save followed by CLOSE inside
        // act; then there is nothing left to leave.
        if (!dlg->isVisible())
            return;
        if (f.changed())
            dlg->reject();
        else
            d.click(dlg, "btClose");
    });
    // Every test expects -1 from the entry after these ways of leaving, and the 1234 of an
    // unresolved entry fails here.
    QCOMPARE(call(), -1);
}

}  // namespace

// Each private slot is a QtTest test function with its own Fixture; a slot ending in _data
// supplies rows for the function of the same name.
class TestScForm : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function. Clearing the message-box answerer and
    // closing all connections keeps one test's answers and database from reaching the next.
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // A stored location: one standard's lot picked in the real lot list, the others stored with theirs;
    // the calculated correction; everything written by one save and shown again by the next opening.
    void saveAndReopenWithLots()
    {
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1, 3);
        fx.addResult(sample, kLoc);
        // Standards 2 and 3 are stored beforehand, 2 with recalibration set, so only standard 1 is
        // entered in the form.
        fx.addStandard(sample, kLoc, 2, QStringLiteral("1000"), QStringLiteral("990"), QStringLiteral("Y1000"), true);
        fx.addStandard(sample, kLoc, 3, QStringLiteral("10000"), QStringLiteral("10000"), QStringLiteral("Y10K"), false);
        // Both lots share parm 99220, and only LOT-100 is picked; LOT-500 makes the pick have to
        // find the right row.
        const int lot100 = fx.addLot(QStringLiteral("100"), QStringLiteral("LOT-100"), QStringLiteral("Y100"), QStringLiteral("99220"));
        fx.addLot(QStringLiteral("500"), QStringLiteral("LOT-500"), QStringLiteral("Y500"), QStringLiteral("99220"));
        // Lot rows of the sample: a stale conductance set, and rows of other families that stay.
        for (const auto& [loc, va] : {std::pair{"sclotparm1", "OLD1"}, std::pair{"sclotparm3", "OLD3"},
                                      std::pair{"phlotparm1", "PH1"}, std::pair{"alksclotparm1", "ALK"},
                                      std::pair{"sclotparm12", "KEEP"}})
            fx.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                                      "VALUES (:id, :loc, '99999', :va)"),
                       {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), QString::fromLatin1(loc)},
                        {QStringLiteral("va"), QString::fromLatin1(va)}});

        DialogDriver d;
        // Values are copied out inside the handler, because the widgets are gone once withForm
        // returns.
        struct Seen {
            QStringList errors, flagged;
            QString lot1, factor, corrected, factorHidden;
            bool changedAfterLot = false, savedUnchanged = false;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            // Choosing Single point first makes the save store location code 'spt', as the detail
            // check shows.
            f.choose("qw_samp_loc_info", kSinglePoint);
            f.type("sc_fld_va1", QStringLiteral("550"));
            // Picking the lot alone must mark the form changed, which is read right after.
            f.pickLot(1, lot100);
            seen.lot1 = f.text("lotnum_info_1");
            seen.changedAfterLot = f.changed();
            f.type("mtr_rdng_va_1", QStringLiteral("102"));
            f.type("std_temp_va_1", QStringLiteral("24.9"));
            // The errors are read after standard 1 gets its reading, so all three rows are
            // computed: (102 - 100) / 100 gives 2.00 %, (990 - 1000) / 1000 gives -1.00 %, and
            // 10000 against 10000 gives 0.0 %.
            for (const char* n : {"error_pct_va_1", "error_pct_va_2", "error_pct_va_3"}) {
                seen.errors << f.text(n);
                if (f.yellow(n))
                    seen.flagged << QLatin1String(n);
            }
            // Ticking the correction without choosing a kind gives the calculated kind, as the
            // reopened form and auto_cf_fg show. The expected factor 0.5 lies between the +2 % and
            // -1 % of the two standards around 550.
            f.tick("corr_factor_fg", true);
            seen.factor = f.text("cf_va");
            seen.corrected = f.text("final_va_corr");
            // One click writes the detail row, the corrected result, all three readings rows and
            // the lot rows, after which the form must read unchanged.
            f.d.click(f.form, "btSaveReadings");
            seen.savedUnchanged = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), QStringList());

        QCOMPARE(seen.lot1, QStringLiteral("100 : LOT-100 :   :  06/30/2027"));
        QVERIFY(seen.changedAfterLot);
        // +2 %, -1 % (10 units off: flagged), 0 %.
        QCOMPARE(seen.errors, (QStringList{"2.00%", "-1.00%*", "0.0%"}));
        QCOMPARE(seen.flagged, QStringList{"error_pct_va_2"});
        QCOMPARE(seen.factor, QStringLiteral("0.5"));
        QCOMPARE(seen.corrected, QStringLiteral("547.0"));
        QVERIFY(seen.savedUnchanged);

        const RowSet detail = fx.detail(sample);
        QCOMPARE(detail.count(), 1);
        QCOMPARE(detail.text(0, "sc_fld_va1"), QStringLiteral("550"));
        QCOMPARE(detail.text(0, "qw_samp_loc_cd"), QStringLiteral("spt"));
        // -1 is the stored true of both flags, and auto_cf_fg being set goes with the calculated
        // kind.
        QCOMPARE(detail.value(0, "cf_fg").toInt(), -1);
        QCOMPARE(detail.value(0, "auto_cf_fg").toInt(), -1);
        QCOMPARE(detail.text(0, "cf_va"), QStringLiteral("0.5"));
        // The result row holds the corrected 547.0, not the 550 typed.
        QCOMPARE(fx.result(sample), QStringLiteral("547.0"));
        // Row 1 is what the pick stored: the lot's description and yarb Y100, with the error the
        // form computed. Rows 2 and 3 keep their stored lots and gain their computed errors, with
        // row 2 still at recal_fg -1.
        QCOMPARE(fx.standards(sample),
                 (QStringList{"1|100|102|2.00|0|100 : LOT-100 :   :  06/30/2027|Y100|99220|SC01|2027-06-30 00:00:00",
                              "2|1000|990|-1.00|-1|1000 : L2|Y1000|99220|SC01|2027-06-30 00:00:00",
                              "3|10000|10000|0.0|0|10000 : L3|Y10K|99220|SC01|2027-06-30 00:00:00"}));
        // The stale sclotparm1 and sclotparm3 give way to one row per standard, each carrying its
        // yarb and parm 99220. The ph and alksc rows stay, and so does sclotparm12 although it
        // shares the prefix.
        QCOMPARE(fx.lotRows(sample), (QStringList{"alksclotparm1=ALK 99999", "phlotparm1=PH1 99999",
                                                  "sclotparm1=Y100 99220", "sclotparm12=KEEP 99999",
                                                  "sclotparm2=Y1000 99220", "sclotparm3=Y10K 99220"}));
        // A successful save moves ProcessStatus from 3 to 2.
        QCOMPARE(fx.status(sample), 2);

        // Opened again: the stored state, unchanged.
        struct Again {
            QString lot1, reading1, error2, corrected, kind, factor;
            bool correction = false, recal2 = false, unchanged = false;
        } again;
        // This handler only reads, so the form is unchanged and withForm leaves by CLOSE.
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            again.lot1 = f.text("lotnum_info_1");
            again.reading1 = f.text("mtr_rdng_va_1");
            again.error2 = f.text("error_pct_va_2");
            again.recal2 = f.check("recal_2") && f.check("recal_2")->isChecked();
            again.correction = f.check("corr_factor_fg") && f.check("corr_factor_fg")->isChecked();
            again.kind = f.combo("corr_factor_ds") ? f.combo("corr_factor_ds")->currentText() : QString();
            again.factor = f.text("cf_va");
            again.corrected = f.text("final_va_corr");
            again.unchanged = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(again.lot1, seen.lot1);
        QCOMPARE(again.reading1, QStringLiteral("102"));
        // The '*' mark comes back from the stored readings alone, with nothing typed in this
        // opening.
        QCOMPARE(again.error2, QStringLiteral("-1.00%*"));
        QVERIFY(again.recal2);
        QVERIFY(again.correction);
        QCOMPARE(again.kind, kCalculated);
        QCOMPARE(again.factor, QStringLiteral("0.5"));
        QCOMPARE(again.corrected, QStringLiteral("547.0"));
        QVERIFY(again.unchanged);

        // A second conductance location of the sample replaces the lot set with its own (none here).
        fx.addResult(sample, QStringLiteral("SC2"));
        withForm(d, [&] { return callEdit(sample, QStringLiteral("SC2")); }, [&](const Form& f) {
            f.choose("qw_samp_loc_info", kSinglePoint);
            f.type("sc_fld_va1", QStringLiteral("300"));
            f.d.click(f.form, "btSaveReadings");
        });
        // The other families and sclotparm12 survive this save as well.
        QCOMPARE(fx.lotRows(sample), (QStringList{"alksclotparm1=ALK 99999", "phlotparm1=PH1 99999",
                                                  "sclotparm12=KEEP 99999"}));
        // Three readings rows also with no standard entered.
        QCOMPARE(fx.standards(sample, QStringLiteral("SC2")),
                 (QStringList{"1||||0|||||", "2||||0|||||", "3||||0|||||"}));
        // With the correction not ticked, the typed 300 is stored as it is.
        QCOMPARE(fx.result(sample, QStringLiteral("SC2")), QStringLiteral("300"));
    }

    // A clone takes the standards with their lots, readings and recalibration flags, not the correction.
    void cloneCopiesStandardsNotCorrection()
    {
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        // Source and target both start at status 1. The source holds a manual factor of 2 on 550
        // and the result 539.0, which is 550 less 2 %.
        const int source = fx.addSample(1, 1);
        fx.addResult(source, kLoc, QStringLiteral("539.0"));
        fx.addDetail(source, kLoc, QStringLiteral("550"), -1, 0, QStringLiteral("2"));
        fx.addStandard(source, kLoc, 1, QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("Y100"), true);
        fx.addStandard(source, kLoc, 2, QStringLiteral("1000"), QStringLiteral("990"), QStringLiteral("Y1000"), false);
        const int target = fx.addSample(1, 1);
        // Snapshot of the source's standards, used to show that the clone leaves them as they
        // were.
        const QStringList sourceStandards = fx.standards(source);

        DialogDriver d;
        struct Seen {
            QString lot1, reading2, kind, factor, corrected, readings;
            // The defaults are the opposite of what is expected, so a missing widget fails the
            // asserts.
            bool correction = true, recal1 = false, factorShown = true;
        } seen;
        // The fields are read before any edit; then a single-point value is typed and saved.
        withForm(d, [&] { return callClone(target, source); }, [&](const Form& f) {
            seen.lot1 = f.text("lotnum_info_1");
            seen.reading2 = f.text("mtr_rdng_va_2");
            seen.recal1 = f.check("recal_1") && f.check("recal_1")->isChecked();
            seen.correction = f.check("corr_factor_fg") && f.check("corr_factor_fg")->isChecked();
            seen.kind = f.combo("corr_factor_ds") ? f.combo("corr_factor_ds")->currentText() : QString();
            seen.factorShown = f.edit("cf_va") && f.edit("cf_va")->isVisibleTo(f.form);
            seen.readings = f.text("sc_fld_va1");
            f.choose("qw_samp_loc_info", kSinglePoint);
            f.type("sc_fld_va1", QStringLiteral("600"));
            f.d.click(f.form, "btSaveReadings");
            // Read after the save: with the correction off, the final value is the typed 600.
            seen.corrected = f.text("final_va_corr");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), QStringList());

        // The lot text is the source row's LotDescription, built by addStandard as '100 : L1'.
        QCOMPARE(seen.lot1, QStringLiteral("100 : L1"));
        QCOMPARE(seen.reading2, QStringLiteral("990"));
        QVERIFY(seen.recal1);
        QVERIFY(!seen.correction);
        QCOMPARE(seen.kind, kOff);
        QVERIFY(!seen.factorShown);
        // The reading is not cloned, so sc_fld_va1 starts empty.
        QCOMPARE(seen.readings, QString());
        QCOMPARE(seen.corrected, QStringLiteral("600"));

        // Stored under the target, from the source's standards; the source is untouched.
        QCOMPARE(fx.result(target), QStringLiteral("600"));
        const RowSet detail = fx.detail(target);
        QCOMPARE(detail.count(), 1);
        // The correction flag and factor are not carried over, while the meter serial SC-7 is.
        QCOMPARE(detail.value(0, "cf_fg").toInt(), 0);
        QCOMPARE(detail.text(0, "cf_va"), QString());
        QCOMPARE(detail.text(0, "meter_ser_no"), QStringLiteral("SC-7"));
        // The target's result row is stored with clone_parm -1.
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                              {{QStringLiteral("id"), target}, {QStringLiteral("loc"), kLoc}})
                     .toInt(),
                 -1);
        // Rows 1 and 2 take the source's readings, recalibration flags and lots, with errors 2.00
        // and -1.00 computed from 102 and 990. Row 3 is written empty, as in every save.
        QCOMPARE(fx.standards(target),
                 (QStringList{"1|100|102|2.00|-1|100 : L1|Y100|99220|SC01|2027-06-30 00:00:00",
                              "2|1000|990|-1.00|0|1000 : L2|Y1000|99220|SC01|2027-06-30 00:00:00",
                              "3||||0|||||"}));
        // The target gains lot rows only for its two standards; the source had none and still has
        // none.
        QCOMPARE(fx.lotRows(target), (QStringList{"sclotparm1=Y100 99220", "sclotparm2=Y1000 99220"}));
        QCOMPARE(fx.standards(source), sourceStandards);
        QCOMPARE(fx.result(source), QStringLiteral("539.0"));
        QCOMPARE(fx.lotRows(source), QStringList());
    }

    // The correction switched on without a value it can give: the save is refused, nothing is written
    // and the form keeps its edits; what the user then puts right saves.
    void correctionWithoutValueRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("factor");  // typed after the kind was chosen (calculated: not typed)
        QTest::addColumn<QString>("cause");  // how the refusal begins
        QTest::addColumn<QString>("mendField");  // what the user then puts right
        QTest::addColumn<QString>("mendValue");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("focus");  // where OK on the refusal leaves the user

        // The manual and calculated causes share this first line. Only the not-a-number row's
        // message comes from the number check instead.
        const QString uncorrected = QStringLiteral("The correction is switched on, but no corrected value can be computed.\n");
        const QString noFactor = uncorrected + QStringLiteral("The correction factor is empty or not a number");
        // After a factor of 2 is typed where OK left focus, 550 is stored as 539.0, that is, 550
        // less 2 %.
        QTest::newRow("manual, no factor") << kManual << "550" << "" << noFactor << "cf_va" << "2" << "539.0" << "cf_va";
        // A factor that is no number is refused as every number field refuses one, before the correction.
        QTest::newRow("manual, factor not a number") << kManual << "550" << "2,5"
                                                     << "Correction factor (%): \"2,5\" is not a number." << "cf_va"
                                                     << "2" << "539.0" << "cf_va";
        // 20000 lies above the largest standard, 1000, so no factor can be found. Focus goes to
        // the checkbox rather than the field to mend, so 550 is typed into sc_fld_va1 by name and
        // corrected to 547.0 as in saveAndReopenWithLots.
        QTest::newRow("calculated, final value above the standards")
            << kCalculated << "20000" << "" << uncorrected + "The standards give no correction factor at the final value 20000"
            << "sc_fld_va1" << "550" << "547.0" << "corr_factor_fg";
        // With no final value, focus lands on sc_fld_va1 itself, where 550 is typed, and the
        // manual 2 then stores 539.0.
        QTest::newRow("manual, no final value") << kManual << "" << "2" << uncorrected + "There is no final value to correct"
                                                << "sc_fld_va1" << "550" << "539.0" << "sc_fld_va1";
    }
    // Every row starts from a sample with result 1 and two standards but no detail row, so a
    // detail count of 0 after the refusal shows that nothing was written.
    void correctionWithoutValueRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reading);
        QFETCH(QString, factor);
        QFETCH(QString, cause);
        QFETCH(QString, mendField);
        QFETCH(QString, mendValue);
        QFETCH(QString, stored);
        QFETCH(QString, focus);

        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1, 3);
        fx.addResult(sample, kLoc, QStringLiteral("1"));
        fx.addStandard(sample, kLoc, 1, QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("Y100"), false);
        fx.addStandard(sample, kLoc, 2, QStringLiteral("1000"), QStringLiteral("990"), QStringLiteral("Y1000"), false);
        const QStringList standardsBefore = fx.standards(sample);

        DialogDriver d;
        struct Seen {
            bool keptAfterRefusal = false, savedAfterMend = false;
            QString readingKept, shownAfterRefusal, focusAfterRefusal;
            int status = 0;
            int details = -1;
            QStringList standards;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.choose("qw_samp_loc_info", kSinglePoint);
            f.type("sc_fld_va1", reading);
            f.tick("corr_factor_fg", true);
            f.choose("corr_factor_ds", kind);
            // Only the manual kind takes a typed factor; the calculated kind computes its own.
            if (kind == kManual)
                f.type("cf_va", factor);
            // Read before the save: with the correction on and no value possible, the corrected
            // field is already empty.
            seen.shownAfterRefusal = f.text("final_va_corr");
            f.d.click(f.form, "btSaveReadings");
            seen.keptAfterRefusal = f.changed();
            seen.readingKept = f.text("sc_fld_va1");
            // Compared with the focus column, which names the widget that OK on the refusal should
            // leave focused.
            seen.focusAfterRefusal = brixtest::focusAfterAlt(f.form, QKeySequence());
            // The shot name is the data tag with spaces turned to '-' and commas dropped, so
            // 'manual, no factor' gives 'conductance-correction-refused-manual-no-factor'.
            brixtest::keepShot(f.form, QStringLiteral("conductance-correction-refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
            // Nothing of the refused save is stored.
            seen.details = fx.detail(sample).count();
            // Read while the form is still open, between the refused save and the mended one.
            seen.standards = fx.standards(sample);
            seen.status = fx.status(sample);
            // Typed where OK left the user, when that is the field to put right.
            if (focus == mendField)
                QTest::keyClicks(QApplication::focusWidget(), mendValue);
            else
                f.type(mendField.toLatin1().constData(), mendValue);
            // The second save must succeed, which leaves the form unchanged so withForm leaves by
            // CLOSE.
            f.d.click(f.form, "btSaveReadings");
            seen.savedAfterMend = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));

        // Exactly one message, the refusal: the mended save and the CLOSE show none.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().first().startsWith(cause), qPrintable(messages.texts().first()));
        QCOMPARE(seen.shownAfterRefusal, QString());
        QCOMPARE(seen.focusAfterRefusal, focus);
        QVERIFY(seen.keptAfterRefusal);
        QCOMPARE(seen.readingKept, reading);
        QCOMPARE(seen.details, 0);
        QCOMPARE(seen.standards, standardsBefore);
        QCOMPARE(seen.status, 3);

        QVERIFY(seen.savedAfterMend);
        QCOMPARE(fx.result(sample), stored);
        const RowSet detail = fx.detail(sample);
        QCOMPARE(detail.count(), 1);
        QCOMPARE(detail.value(0, "cf_fg").toInt(), -1);
        // auto_cf_fg follows the kind and is -1 only for the calculated one.
        QCOMPARE(detail.value(0, "auto_cf_fg").toInt(), kind == kCalculated ? -1 : 0);
    }

    // Clearing the correction stores the final value unchanged, and the factor no more.
    void clearedCorrectionStoresFinalValue()
    {
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        // The stored 539.0 is 550 less the manual 2 %, which the form shows as the corrected value
        // on opening.
        const int sample = fx.addSample(1, 1);
        fx.addResult(sample, kLoc, QStringLiteral("539.0"));
        fx.addDetail(sample, kLoc, QStringLiteral("550"), -1, 0, QStringLiteral("2"));

        DialogDriver d;
        struct Seen {
            QString before, after, kind;
            bool factorShown = true, kindEnabled = true;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            seen.before = f.text("final_va_corr");
            // Unticking resets the kind to the plain entry and disables it, hides the factor, and
            // makes the reading 550 the final value.
            f.tick("corr_factor_fg", false);
            seen.after = f.text("final_va_corr");
            seen.kind = f.combo("corr_factor_ds") ? f.combo("corr_factor_ds")->currentText() : QString();
            seen.kindEnabled = f.combo("corr_factor_ds") && f.combo("corr_factor_ds")->isEnabled();
            seen.factorShown = f.edit("cf_va") && f.edit("cf_va")->isVisibleTo(f.form);
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(seen.before, QStringLiteral("539.0"));
        QCOMPARE(seen.after, QStringLiteral("550"));
        QCOMPARE(seen.kind, kOff);
        QVERIFY(!seen.kindEnabled);
        QVERIFY(!seen.factorShown);
        // The save replaces 539.0 with the uncorrected 550 and clears cf_va and both flags.
        QCOMPARE(fx.result(sample), QStringLiteral("550"));
        const RowSet detail = fx.detail(sample);
        QCOMPARE(detail.value(0, "cf_fg").toInt(), 0);
        QCOMPARE(detail.value(0, "auto_cf_fg").toInt(), 0);
        QCOMPARE(detail.text(0, "cf_va"), QString());
    }

    // The subsample median moved out of the standards' range since the corrected value was stored: CLOSE
    // does not write the empty corrected value over the stored result, and says why.
    void closeKeepsStoredResultWhenCorrectionFails()
    {
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        // A type-2 sample whose detail row has an empty reading and the calculated correction on,
        // with factor 0.5.
        const int sample = fx.addSample(2, 1);
        fx.addResult(sample, kLoc, QStringLiteral("547.0"));
        fx.addDetail(sample, kLoc, QString(), -1, -1, QStringLiteral("0.5"));
        // With location code wpmdn the final value is the subsample median, 5000. That is above
        // the largest standard, 1000, so no factor can be found.
        fx.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_sc SET qw_samp_loc_cd = 'wpmdn' WHERE qw_sample_id = :id"),
                   {{QStringLiteral("id"), sample}});
        fx.db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, sc_median_va, sc_parm_cd, sc_meth_cd) "
                                  "VALUES (:id, '5000', '00095', 'SC001')"),
                   {{QStringLiteral("id"), sample}});
        fx.addStandard(sample, kLoc, 1, QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("Y100"), false);
        fx.addStandard(sample, kLoc, 2, QStringLiteral("1000"), QStringLiteral("990"), QStringLiteral("Y1000"), false);

        DialogDriver d;
        struct Seen {
            QString shown, focus;
            bool unchanged = false, stillOpen = false;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            // The corrected field opens empty, yet the form counts as unchanged, so CLOSE is the
            // way a user would leave.
            seen.shown = f.text("final_va_corr");
            seen.unchanged = !f.changed();
            // CLOSE is refused: the form stays open and one message is shown.
            f.d.click(f.form, "btClose");
            seen.stillOpen = f.form->isVisible();
            seen.focus = brixtest::focusAfterAlt(f.form, QKeySequence());
            if (seen.stillOpen)
                f.form->reject();  // unchanged: leaves without a question
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(seen.shown, QString());
        QVERIFY(seen.unchanged);
        QVERIFY(seen.stillOpen);
        // Where the correction is cleared: the standards it lacks may be several.
        QCOMPARE(seen.focus, QStringLiteral("corr_factor_fg"));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.texts().first().startsWith(QStringLiteral("The correction is switched on, but no corrected "
                                                                    "value can be computed.\nThe standards give no "
                                                                    "correction factor at the final value 5000")),
                 qPrintable(messages.texts().first()));
        // The stored 547.0 survives the refused CLOSE.
        QCOMPARE(fx.result(sample), QStringLiteral("547.0"));
    }

    // A readings or lot row the database does not store fails the whole save: nothing of it is kept and
    // the form stays changed.
    void rowNotStoredFailsWholeSave_data()
    {
        QTest::addColumn<QString>("trigger");
        // In SQLite, RAISE(IGNORE) skips the row without an error, so the save can notice only by
        // what was stored, while RAISE(ABORT) fails the statement with its message.
        QTest::newRow("third readings row silently dropped")
            << "CREATE TRIGGER t BEFORE INSERT ON qw_sample_fldparm_sc_rdngs WHEN NEW.TableLoc = 3 "
               "BEGIN SELECT RAISE(IGNORE); END";
        QTest::newRow("second readings row refused")
            << "CREATE TRIGGER t BEFORE INSERT ON qw_sample_fldparm_sc_rdngs WHEN NEW.TableLoc = 2 "
               "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
        QTest::newRow("lot row silently dropped")
            << "CREATE TRIGGER t BEFORE INSERT ON qw_sample_fldparm WHEN NEW.parm_form_loc = 'sclotparm1' "
               "BEGIN SELECT RAISE(IGNORE); END";
    }
    void rowNotStoredFailsWholeSave()
    {
        QFETCH(QString, trigger);
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1, 3);
        fx.addResult(sample, kLoc, QStringLiteral("1"));
        fx.addStandard(sample, kLoc, 1, QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("Y100"), false);
        fx.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                                  "VALUES (:id, 'sclotparm1', '99220', 'OLD')"),
                   {{QStringLiteral("id"), sample}});
        // Created after the OLD lot row is inserted, so the lot-row trigger cannot block that
        // setup row.
        fx.db.exec(trigger);
        // Taken after the trigger exists, as the state a failed save must leave.
        const QStringList standardsBefore = fx.standards(sample);

        DialogDriver d;
        bool keptChanged = false;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.choose("qw_samp_loc_info", kSinglePoint);
            f.type("sc_fld_va1", QStringLiteral("550"));
            f.d.click(f.form, "btSaveReadings");
            keptChanged = f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(keptChanged);
        // The failure was told (the question after it is "Cancel Changes?" on leaving).
        QVERIFY(!messages.texts().isEmpty());
        QVERIFY2(messages.texts().first().startsWith(QStringLiteral("The result could not be saved")),
                 qPrintable(messages.texts().first()));
        // Nothing of the failed save is kept: no detail row, the result still 1, and the earlier
        // readings row and the OLD lot row as they were.
        QCOMPARE(fx.detail(sample).count(), 0);
        QCOMPARE(fx.result(sample), QStringLiteral("1"));
        QCOMPARE(fx.standards(sample), standardsBefore);
        QCOMPARE(fx.lotRows(sample), QStringList{"sclotparm1=OLD 99220"});
        QCOMPARE(fx.status(sample), 3);
    }
};

// QTEST_MAIN creates the application object the dialogs need and runs every test slot, and the moc
// include supplies the Q_OBJECT code for this single-file test.
QTEST_MAIN(TestScForm)
#include "test_sc.moc"
