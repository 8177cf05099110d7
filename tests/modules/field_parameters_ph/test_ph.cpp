// The pH form: the buffer check at its boundary; the form opened from a sample's field-readings list,
// typed into, saved and opened again; a clone that takes the calibration; the buffer lots stored as
// results of the sample beside the alkalinity form's own.

#include "modules/sample_entry_header/sampledriver.h"

#include "phbuffersrc.h"

#include "common/entries/Ambrith.h"
#include "common/entries/Caddow.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include <tuple>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::addPhMeter;
using sampletest::Driver;

namespace {

// Form location under which every pH row in these tests is keyed; the insert helpers write it and
// rdngs, storePh and the edit and clone entry points all use it, so one value ties the typed form
// to the rows checked afterwards.
const QString kLoc = QStringLiteral("gwphfldparm1");
// Origin text matched with findText in the origin combo; after a save the detail row is expected
// to hold the code "chmb" for it, so the label and that code must stay paired.
const QString kChamber = QStringLiteral("Flow-through chamber");

// Site and map ids that each test passes on to sampletest::addSample; both stay 0 until
// groundWaterBasics fills them.
struct Sample {
    int site = 0;
    int map = 0;
};

// Creates the site and looks up the map that every test sample is built on, so each test starts
// from the same groundwater sample setup.
Sample groundWaterBasics(const Connection& db)
{
    Sample s;
    s.site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Zandrick Spring Well"));
    s.map = sampletest::mapId(db, QStringLiteral("GW DEFAULT"));
    return s;
}

// Inserts one buffer lot with a fixed family, method, expiry, preparation date, Zell_ID and
// description, binding the standard value, serial, identifier and parameter code; an empty `yarb`
// gives a lot with no identifier, which bufferLotsAsResults uses to show that such a lot yields no
// result row.
int addBufferLot(const Connection& db, const QString& std, const QString& serial, const QString& yarb,
                 const QString& parm)
{
    db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_yarb_id_no, "
                           "parm_cd, meth_cd, lotnum_exp_dt, lotnum_prep_dt, Zell_ID, lotnum_ty_nm, lotnum_desc) "
                           "VALUES ('PH_BUF', :std, :ser, :yarb, :parm, 'BUF01', '2027-04-30 00:00:00', "
                           "'2026-01-15 00:00:00', 'Z-9', 'pH 7 buffer', 'not copied')"),
            {{QStringLiteral("std"), std},
             {QStringLiteral("ser"), serial},
             {QStringLiteral("yarb"), yarb},
             {QStringLiteral("parm"), parm}});
    // The id of the new lot row, narrowed to int.
    return int(db.lastInsertId());
}

// A stored pH result at kLoc with its detail row and, when `withBuffers`, three calibration rows.
void storePh(const Connection& db, int sample, bool withBuffers)
{
    // Shared key for all inserts below; each calibration row copies it into its own Params and
    // adds the row fields, so the key is written once.
    const brix::db::Params id{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}};
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                           "result_cm) VALUES (:id, :loc, '00400', 'PH001', '7.4', 'E', 'source comment')"),
            id);
    // Two stored readings, 7.3 and 7.5, whose median and mean are both 7.4, matching the stored
    // fld_va; later tests rely on this, e.g. typing 7.9 as a third reading makes the median 7.5.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, qw_samp_loc_cd, qw_samp_loc_ds, "
                           "fld_mtr_id, meter_ser_no, meter_nm, ph_fld_va1, ph_fld_va2, last_nist_chk_dt) "
                           "VALUES (:id, :loc, 'chmb', 'at the wellhead', 1, 'PH-77', 'Farnwick', '7.3', '7.5', "
                           "'2026-03-02 00:00:00')"),
            id);
    if (!withBuffers)
        return;
    // Each meter reading sits 0.05 above its table value, so a form that recomputes the error
    // shows 0.05, while the stored error_pct_va is the text 'old'; the clone and failed-save tests
    // use that difference to tell recomputed rows from untouched ones.
    const QStringList table{QStringLiteral("4.00"), QStringLiteral("7.00"), QStringLiteral("10.00")};
    const QStringList reading{QStringLiteral("4.05"), QStringLiteral("7.05"), QStringLiteral("10.05")};
    for (int n = 1; n <= 3; ++n) {
        brix::db::Params p = id;
        p.insert(QStringLiteral("n"), n);
        p.insert(QStringLiteral("t"), table[n - 1]);
        p.insert(QStringLiteral("r"), reading[n - 1]);
        // Per-row values come from SQL: recal_fg is n % 2 * -1, so rows 1 and 3 get -1 and row 2
        // gets 0; the identifier '5000' || n gives 50001 to 50003, the values the clone test later
        // expects as lot results; dates take n as their day digit.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                               "mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, "
                               "aftr_rdng_va, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, "
                               "lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd, meth_cd) "
                               "VALUES (:id, :loc, :n, :t, :r, '21.5', 'lot ' || :n, :n % 2 * -1, '98', '-' || :n, "
                               "'old', :t, :t, 'S-' || :n, '2026-01-0' || :n || ' 00:00:00', "
                               "'2027-01-0' || :n || ' 00:00:00', '5000' || :n, 'Z-' || :n, 'desc', '99133', 'BUF01')"),
                p);
    }
}

// Returns the text of the named ButtonEdit, or "<no name>" when the form has no such field, so a
// renamed field fails as a visible mismatch in QCOMPARE rather than a null dereference.
QString fieldText(QDialog* form, const char* name)
{
    auto* e = form->findChild<brix::ui::ButtonEdit*>(QLatin1String(name));
    return e ? e->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// findText gives -1 for an unknown label, and setCurrentIndex(-1) leaves the combo with no
// selection, so a wrong label shows up as an empty origin.
void chooseOrigin(Driver& d, QDialog* form, const QString& name)
{
    if (auto* combo = d.find<QComboBox>(form, "qw_samp_loc_info"))
        combo->setCurrentIndex(combo->findText(name));
}

// Clears the edit and then sends real key clicks, so the form reacts as it would to typing, e.g.
// recomputing the median and marking itself changed after each key.
void typeInto(Driver& d, QDialog* form, const char* name, const QString& text)
{
    if (auto* e = d.find<brix::ui::ButtonEdit>(form, name)) {
        e->lineEdit()->clear();
        QTest::keyClicks(e->lineEdit(), text);
    }
}

// Chooses the lot with serial `serial` for buffer row `n` through the lot list.
void chooseLot(Driver& d, QDialog* form, int n, const QString& serial)
{
    d.when(QStringLiteral("Tselectlotsform"), [&d, serial](QDialog* list) {
        if (auto* favourites = d.find<QCheckBox>(list, "CBShowFavorite"))
            favourites->setChecked(false);
        d.pick(list, "LotNumberGrid", serial);
        d.click(list, "btSelectLotNum");
    });
    // Builds the lot field name for row `n`, e.g. "lotnum_info_3" for n = 3.
    const QByteArray name = "lotnum_info_" + QByteArray::number(n);
    if (auto* box = d.find<brix::ui::ButtonEdit>(form, name.constData()))
        box->button(0)->click();
}

// Returns one string per calibration row of the sample at kLoc, cells joined by '|' in TableLoc
// order; `columns` is pasted into the SQL as given, and empty or null cells become empty text, so
// "1|||||0" is row 1 holding only recal_fg 0.
QStringList rdngs(const Connection& db, int sample, const QString& columns)
{
    const RowSet r = db.select(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id "
                                              "AND parm_form_loc = :loc ORDER BY TableLoc")
                                   .arg(columns),
                               {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}});
    QStringList rows;
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells;
        for (const QVariant& v : r.row(i))
            cells << v.toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The sample's lot result rows, "location=value parm meth", by location.
QStringList lotRows(const Connection& db, int sample)
{
    const RowSet r = db.select(QStringLiteral("SELECT parm_form_loc, fld_va, parm_cd, meth_cd FROM qw_sample_fldparm "
                                              "WHERE qw_sample_id = :id AND parm_form_loc LIKE '%lotparm%' "
                                              "ORDER BY parm_form_loc"),
                               {{QStringLiteral("id"), sample}});
    QStringList rows;
    for (int i = 0; i < r.count(); ++i)
        rows << QStringLiteral("%1=%2 %3 %4")
                    .arg(r.text(i, "parm_form_loc"), r.text(i, "fld_va"), r.text(i, "parm_cd"), r.text(i, "meth_cd"));
    return rows;
}

// Loads Ambrith.dll and opens the pH form for `sample` at kLoc; when the entry point cannot be
// found it returns 1234, a value no test expects, so a load failure shows as a mismatch against
// -1.
int callEdit(int sample)
{
    const brix::Library lib(QStringLiteral("Ambrith.dll"), QStringLiteral("Unable to Load Ambrith DLL"));
    const auto entry = lib.entry<do_qw_ph_parm_t>("do_qw_ph_parm");
    return entry ? entry(sample, QStringLiteral("ph"), kLoc) : 1234;
}

// Same as callEdit, but through the clone entry point, which takes the calibration of `source`
// into `sample`.
int callClone(int sample, int source)
{
    const brix::Library lib(QStringLiteral("Ambrith.dll"), QStringLiteral("Unable to Load Ambrith DLL"));
    const auto entry = lib.entry<do_clone_qw_ph_parm_t>("do_clone_qw_ph_parm");
    return entry ? entry(sample, source, QStringLiteral("ph"), kLoc) : 1234;
}

// ---- the road from the field-readings list ---------------------------------------------------------

struct RoadSeen {
    // Values captured inside the dialog handlers while the modal forms run, checked only after the
    // Caddow entry point returns.
    QString finalAfterSave, captionAfterSave, errorShown, closeShownAfterSave;
    QStringList reopened;
    bool reopenedUnchanged = false;
    QStringList listValues;
};

// Runs inside the pH form opened from the list: origin first, then five readings whose sorted
// order 7.1, 7.15, 7.2, 7.25, 7.3 gives the median 7.2, then buffer row 2; the error text is read
// before saving so its flagged form "0.20*" is captured.
void typeStep(QDialog* form, Driver& d, RoadSeen& seen)
{
    chooseOrigin(d, form, kChamber);
    const QStringList readings{QStringLiteral("7.1"), QStringLiteral("7.3"), QStringLiteral("7.2"),
                               QStringLiteral("7.25"), QStringLiteral("7.15")};
    for (int i = 0; i < readings.size(); ++i)
        typeInto(d, form, QByteArray("ph_fld_va" + QByteArray::number(i + 1)).constData(), readings[i]);
    // A buffer reading just over 0.2 units off its table value is flagged, and saving still goes on.
    typeInto(d, form, "table_va_2", QStringLiteral("7.0"));
    typeInto(d, form, "mtr_rdng_va_2", QStringLiteral("7.2"));
    typeInto(d, form, "std_temp_va_2", QStringLiteral("21.5"));
    seen.errorShown = fieldText(form, "error_pct_va_2");
    d.click(form, "btSaveReadings");
    // Read after the save: the stored final value, the caption naming how it was derived, and
    // which button panel the saved form shows.
    seen.finalAfterSave = fieldText(form, "fld_va");
    if (auto* caption = d.find<QLabel>(form, "lbrdng"))
        seen.captionAfterSave = caption->text().remove(QLatin1Char('&'));  // the caption carries a key
    seen.closeShownAfterSave = d.shown(form, "CloseBtnPanel") ? QStringLiteral("CLOSE") : QStringLiteral("Save");
    d.click(form, "btClose");
}

// Runs at the second opening and reads back every field typed before, plus the meter text and the
// origin, in the order the test's expected list uses.
void reopenStep(QDialog* form, Driver& d, RoadSeen& seen)
{
    for (const char* name : {"ph_fld_va1", "ph_fld_va2", "ph_fld_va3", "ph_fld_va4", "ph_fld_va5", "fld_va",
                             "table_va_2", "mtr_rdng_va_2", "error_pct_va_2", "meter_info"})
        seen.reopened << fieldText(form, name);
    if (auto* combo = d.find<QComboBox>(form, "qw_samp_loc_info"))
        seen.reopened << combo->currentText();
    // True only when the close panel is shown and the edit panel is not, meaning that opening a
    // saved form did not mark it as changed.
    seen.reopenedUnchanged = d.shown(form, "CloseBtnPanel") && !d.shown(form, "editBtnPanel");
    d.click(form, "btClose");
}

// Drives the field-readings list: selects the kLoc row and opens the form twice, first to type and
// save, then to check that the saved values come back.
void listStep(QDialog* list, Driver& d, RoadSeen& seen)
{
    d.pick(list, "readings", kLoc);
    // A new location asks for the meter first; its pH probe gives the parameter.
    d.when(QStringLiteral("TMeterSrchform"), [&d](QDialog* meters) {
        d.pick(meters, "fieldmeterGrid", QStringLiteral("PH-77"));
        d.click(meters, "btSelectMeter");
    });
    d.when(QStringLiteral("Tqw_phform"), [&d, &seen](QDialog* form) { typeStep(form, d, seen); });
    d.click(list, "btOpenForm");
    // Read once the first form has closed, so the list's Value column is expected to include the
    // saved median.
    seen.listValues = d.column(list, "readings", QStringLiteral("Value"));

    d.pick(list, "readings", kLoc);
    // A fresh handler for the second opening, so this time reopenStep reads the form instead of
    // typing into it.
    d.when(QStringLiteral("Tqw_phform"), [&d, &seen](QDialog* form) { reopenStep(form, d, seen); });
    d.click(list, "btOpenForm");
    d.click(list, "btClose");
}

}  // namespace

// Qt Test class: each private slot is a test, and a slot ending in _data supplies the rows its
// namesake runs once each.
class TestPh : public QObject {
    Q_OBJECT

private slots:
    // Rows for check_ph_buffer: whether both values parse, whether the difference is flagged, and
    // the text shown in the form and stored in the row.
    void bufferCheck_data()
    {
        QTest::addColumn<QString>("theoretical");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");

        // 7.2 - 7.0 is a little above the double 0.2, 10.2 - 10.0 a little below it.
        QTest::newRow("just above the limit") << "7.0" << "7.2" << true << true << "0.20*" << "0.20";
        QTest::newRow("just below the limit") << "10.0" << "10.2" << true << false << "0.20" << "0.20";
        // 0.2 - 0 is exactly the double 0.2 and is not flagged, so the flag needs a difference
        // strictly above the limit.
        QTest::newRow("exactly the limit") << "0" << "0.2" << true << false << "0.20" << "0.20";
        QTest::newRow("below the limit, low side") << "7.00" << "6.95" << true << false << "-0.05" << "-0.05";
        QTest::newRow("far off, low side") << "7.00" << "6.5" << true << true << "-0.50*" << "-0.50";
        // A zero difference is written "0.0", not "0.00".
        QTest::newRow("equal") << "7.01" << "7.01" << true << false << "0.0" << "0.0";
        QTest::newRow("blanks around") << " 4.00 " << " 4.1 " << true << false << "0.10" << "0.10";
        // When either value is blank or does not parse, the check is incomplete and both texts are
        // empty; "7,2" counts as not a number.
        QTest::newRow("no theoretical value") << "" << "7.2" << false << false << "" << "";
        QTest::newRow("no reading") << "7.0" << "  " << false << false << "" << "";
        QTest::newRow("reading not a number") << "7.0" << "7,2" << false << false << "" << "";
        // A difference of a million or more has no significant-figures text; the flag still stands.
        QTest::newRow("too far to write") << "0" << "2000000" << true << true << "*" << "";
    }
    // Calls the check function alone, without a form, and compares each field of the result with
    // the column of the same name.
    void bufferCheck()
    {
        QFETCH(QString, theoretical);
        QFETCH(QString, reading);
        const ph_buffer_check c = check_ph_buffer(theoretical, reading);
        QTEST(c.complete, "complete");
        QTEST(c.flagged, "flagged");
        QTEST(c.shown, "shown");
        QTEST(c.stored, "stored");
    }

    // From the sample's field-readings list: the pH location opened, five readings typed, saved; the
    // median stored with the readings and the calibration rows; opened again, the form shows them.
    void fromFieldReadingsList()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        const int meter = addPhMeter(db);
        const int sample = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 3, basics.map);
        brixtest::MessageRecorder boxes;
        Driver d;
        RoadSeen seen;
        // The list handler has to exist before the entry point is called, since the list and every
        // form it opens run modally inside that call.
        d.when(QStringLiteral("Tfldrdngsform"), [&d, &seen](QDialog* list) { listStep(list, d, seen); });
        {
            // The library is scoped so it is released once the entry point returns, before any
            // assertion runs.
            const brix::Library caddow(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
            const auto entry = caddow.entry<gwqwfldparm_t>("gwqwfldparm");
            QVERIFY(entry);
            entry(sample, cedit);
        }
        // d.problems gathers any step the driver could not carry out; it is joined into the
        // failure text so a missing widget is named.
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());

        QCOMPARE(seen.errorShown, QStringLiteral("0.20*"));
        QCOMPARE(seen.finalAfterSave, QStringLiteral("7.2"));
        QCOMPARE(seen.captionAfterSave, QStringLiteral("Median of 5 pts"));
        QCOMPARE(seen.closeShownAfterSave, QStringLiteral("CLOSE"));

        // Key for reading back the sample's rows at kLoc.
        const brix::db::Params key{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}};
        const RowSet result = db.select(QStringLiteral("SELECT parm_cd, meth_cd, fld_va, clone_parm FROM qw_sample_fldparm "
                                                       "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                        key);
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.text(0, "fld_va"), QStringLiteral("7.2"));
        QCOMPARE(result.text(0, "parm_cd"), QStringLiteral("00400"));
        QCOMPARE(result.text(0, "meth_cd"), QStringLiteral("PH001"));
        // A result saved through the normal form has clone_parm 0; the clone test expects -1.
        QCOMPARE(result.value(0, "clone_parm").toInt(), 0);
        const RowSet detail = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_ph WHERE qw_sample_id = :id "
                                                       "AND parm_form_loc = :loc"),
                                        key);
        QCOMPARE(detail.count(), 1);
        QStringList stored;
        for (const char* c : {"ph_fld_va1", "ph_fld_va2", "ph_fld_va3", "ph_fld_va4", "ph_fld_va5", "qw_samp_loc_cd",
                              "meter_ser_no", "meter_nm"})
            stored << detail.text(0, QLatin1String(c));
        QCOMPARE(stored, (QStringList{"7.1", "7.3", "7.2", "7.25", "7.15", "chmb", "PH-77", "Farnwick"}));
        QCOMPARE(detail.value(0, "fld_mtr_id").toInt(), meter);
        // All three calibration rows, the empty ones too; the stored error carries no flag mark.
        QCOMPARE(rdngs(db, sample, QStringLiteral("TableLoc, table_va, mtr_rdng_va, std_temp_va, error_pct_va, recal_fg")),
                 (QStringList{"1|||||0", "2|7.0|7.2|21.5|0.20|0", "3|||||0"}));
        // No lot was chosen, so no lot result rows are expected.
        QCOMPARE(lotRows(db, sample), QStringList());
        // The uploaded sample counts as changed again.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), sample}})
                     .toInt(),
                 2);

        QVERIFY2(seen.listValues.contains(QStringLiteral("7.2")), qPrintable(seen.listValues.join(",")));
        // Five readings, the median, buffer row 2 with its flagged error, the meter text, and the
        // origin label last.
        QCOMPARE(seen.reopened, (QStringList{"7.1", "7.3", "7.2", "7.25", "7.15", "7.2", "7.0", "7.2", "0.20*",
                                             "PH-77  (Farnwick:)", kChamber}));
        QVERIFY(seen.reopenedUnchanged);
    }

    // The final value is computed again on opening: a subsample median changed since the last save
    // shows at once and leaves the form to be saved; a stored average code (not offered by the pH list)
    // keeps the readings and the stored result.
    void storedOriginOnOpening_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("subsamplePanel");

        // Subsample median 7.35 against a stored 7.30: the form shows 7.35 and marks itself
        // changed at once.
        QTest::newRow("median changed since the save") << "wpmdn" << "7.30" << "7.35" << true << true;
        QTest::newRow("median as saved") << "wpmdn" << "7.35" << "7.35" << false << true;
        // Stored average: the form keeps the stored 7.30 rather than the subsample average 7.32,
        // and shows no subsample panel.
        QTest::newRow("stored average") << "wpavg" << "7.30" << "7.30" << false << false;
        QTest::newRow("readings as saved") << "chmb" << "7.4" << "7.4" << false << false;
        // Readings 7.3 and 7.5 give 7.4, which differs from the stored 7.1, so the form opens
        // changed.
        QTest::newRow("readings differ from the saved value") << "chmb" << "7.1" << "7.4" << true << false;
    }
    void storedOriginOnOpening()
    {
        QFETCH(QString, code);
        QFETCH(QString, stored);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        const int sample = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 1, basics.map);
        const brix::db::Params key{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc},
                                   {QStringLiteral("code"), code}, {QStringLiteral("va"), stored}};
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:id, :loc, '00400', 'PH001', :va)"),
                key);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, qw_samp_loc_cd, meter_ser_no, "
                               "meter_nm, ph_fld_va1, ph_fld_va2) VALUES (:id, :loc, :code, 'PH-77', 'Farnwick', '7.3', '7.5')"),
                key);
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, ph_median_va, ph_avg_va, ph_parm_cd, ph_meth_cd, "
                               "meter_ser_no, meter_model_no) VALUES (:id, '7.35', '7.32', '00400', 'PH002', 'SUB-1', 'M9')"),
                key);
        const QVariant subsample = db.lastInsertId();
        // Four purge-log values, one of them (9.9) with use_calc_fg 0; the expected list "7.2 ,
        // 7.35 , 7.4" leaves it out and sorts the rest ascending.
        for (const auto& [va, use] : {std::pair{"7.4", -1}, std::pair{"7.2", -1}, std::pair{"9.9", 0}, std::pair{"7.35", -1}})
            db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, ph_va, use_calc_fg) VALUES (:s, :va, :use)"),
                    {{QStringLiteral("s"), subsample}, {QStringLiteral("va"), QLatin1String(va)}, {QStringLiteral("use"), use}});

        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown, subsampleList, meter;
        QStringList origins;
        bool changed = false, subsamplePanel = false, readingsPanel = false;
        // Captures by reference what the form shows on opening, then leaves it; the recorder
        // answers Yes so the confirmation box lets the form close unsaved.
        d.when(QStringLiteral("Tqw_phform"), [&](QDialog* form) {
            shown = fieldText(form, "fld_va");
            subsampleList = fieldText(form, "subsample_va");
            meter = fieldText(form, "meter_info");
            changed = d.shown(form, "editBtnPanel") && !d.shown(form, "CloseBtnPanel");
            subsamplePanel = d.shown(form, "P_subsample");
            readingsPanel = d.shown(form, "p_medianrdngs");
            if (auto* combo = d.find<QComboBox>(form, "qw_samp_loc_info"))
                for (int i = 0; i < combo->count(); ++i)
                    origins << combo->itemText(i);
            // Leaves without saving.
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        // -1 is what the entry point returns here when the form is left without saving, as in
        // every test below.
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));

        QTEST(shown, "shown");
        QTEST(changed, "changed");
        QTEST(subsamplePanel, "subsamplePanel");
        // Exactly one of the two panels is expected to show: the subsample panel or the readings
        // panel.
        QCOMPARE(readingsPanel, !subsamplePanel);
        // The pH list offers no average.
        QCOMPARE(origins, (QStringList{"Well-purge log median", "Single point", "Flow-through chamber", "Other"}));
        // With the "chmb" origin the subsample is not used, so its list and meter are not checked.
        if (code != QLatin1String("chmb")) {
            // The subsample gives the meter and the values behind its statistics, in order of value.
            QCOMPARE(subsampleList, QStringLiteral("Sorted Purge Log Values: 7.2 , 7.35 , 7.4"));
            QCOMPARE(meter, QStringLiteral("SUB-1  (Farnwick:M9)"));
        }
        // Leaving without saving keeps the stored value, even in the rows where the form showed
        // another.
        QCOMPARE(db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id AND "
                                          "parm_form_loc = :loc"),
                           key)
                     .toString(),
                 stored);
    }

    // A clone takes the meter, the check date, the codes and all three calibration rows with their lots,
    // but no readings, origin or result; saving stores them under the new sample.
    void cloneTakesTheCalibration()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        addPhMeter(db);
        const int source = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 1, basics.map);
        const int target = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-11 10:00:00"), 1, basics.map);
        storePh(db, source, true);
        const QString columns = QStringLiteral(
            "TableLoc, table_va, mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, aftr_rdng_va, "
            "lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, parm_cd, meth_cd");
        // The source rows as text, compared with the target rows once the clone is saved.
        const QStringList sourceRows = rdngs(db, source, columns);
        QCOMPARE(sourceRows.size(), 3);

        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList opened;
        bool changedOnOpen = false;
        d.when(QStringLiteral("Tqw_phform"), [&](QDialog* form) {
            for (const char* name : {"ph_fld_va1", "ph_fld_va2", "fld_va", "table_va_1", "mtr_rdng_va_3", "lotnum_info_2",
                                     "slope_va_1", "error_pct_va_1", "last_nist_chk_dt"})
                opened << fieldText(form, name);
            if (auto* combo = d.find<QComboBox>(form, "qw_samp_loc_info"))
                opened << combo->currentText();
            if (auto* tick = d.find<QCheckBox>(form, "recal_1"))
                opened << (tick->isChecked() ? QStringLiteral("ticked") : QStringLiteral("not ticked"));
            changedOnOpen = d.shown(form, "editBtnPanel");
            chooseOrigin(d, form, kChamber);
            // One reading makes the final value 7.6 itself, as the stored result later shows.
            typeInto(d, form, "ph_fld_va1", QStringLiteral("7.6"));
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callClone(target, source), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());

        // Readings, final value and origin are empty; table, meter reading, lot text and slope
        // come from the source rows; the error is recomputed as 4.05 - 4.00 = 0.05; recal_1 is
        // ticked because row 1 holds -1.
        QCOMPARE(opened, (QStringList{"", "", "", "4.00", "10.05", "lot 2", "98", "0.05", "03/02/2026", "", "ticked"}));
        // A clone opens as changed, before anything is typed.
        QVERIFY(changedOnOpen);
        // Every listed column matches the source row for row; error_pct_va is left out of this
        // list and checked below.
        QCOMPARE(rdngs(db, target, columns), sourceRows);
        // The error is the form's own, computed again.
        QCOMPARE(rdngs(db, target, QStringLiteral("error_pct_va")), (QStringList{"0.05", "0.05", "0.05"}));
        const RowSet result = db.select(QStringLiteral("SELECT fld_va, rmk_cd, result_cm, clone_parm, parm_cd FROM "
                                                       "qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                        {{QStringLiteral("id"), target}, {QStringLiteral("loc"), kLoc}});
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.text(0, "fld_va"), QStringLiteral("7.6"));
        QCOMPARE(result.text(0, "rmk_cd"), QString());
        QCOMPARE(result.text(0, "result_cm"), QString());
        QCOMPARE(result.text(0, "parm_cd"), QStringLiteral("00400"));
        // -1 marks the result as produced by a clone.
        QCOMPARE(result.value(0, "clone_parm").toInt(), -1);
        // Each source lot carries an identifier (50001 to 50003), so each yields a lot result row
        // under the target.
        QCOMPARE(lotRows(db, target), (QStringList{"phlotparm1=50001 99133 BUF01", "phlotparm2=50002 99133 BUF01",
                                                   "phlotparm3=50003 99133 BUF01"}));
        // The source keeps its own rows.
        QCOMPARE(rdngs(db, source, QStringLiteral("error_pct_va")), (QStringList{"old", "old", "old"}));
    }

    // A save is one transaction: when the third calibration row or a lot result row cannot be written,
    // nothing of the save is stored, the user is told, and the form keeps its edits.
    void failedSaveStoresNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // Each row creates a trigger that aborts one insert: the third calibration row, or the
        // second lot result row, which exists because storePh gives row 2 a lot identifier.
        QTest::newRow("calibration row") << "BEFORE INSERT ON qw_sample_fldparm_ph_rdngs WHEN NEW.TableLoc = 3";
        QTest::newRow("lot result row") << "BEFORE INSERT ON qw_sample_fldparm WHEN NEW.parm_form_loc = 'phlotparm2'";
    }
    void failedSaveStoresNothing()
    {
        QFETCH(QString, trigger);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        const int sample = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 3, basics.map);
        storePh(db, sample, true);
        // RAISE(ABORT) makes the insert fail with the given text, which the user's message is
        // expected to contain.
        db.exec(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk says no'); END").arg(trigger));

        brixtest::MessageRecorder boxes;
        Driver d;
        bool stillChanged = false;
        QString shown;
        d.when(QStringLiteral("Tqw_phform"), [&](QDialog* form) {
            typeInto(d, form, "ph_fld_va1", QStringLiteral("7.9"));
            typeInto(d, form, "mtr_rdng_va_1", QStringLiteral("4.5"));
            d.click(form, "btSaveReadings");
            // After the failed save the form is expected still to show its edit panel and its
            // typed reading.
            stillChanged = d.shown(form, "editBtnPanel") && !d.shown(form, "CloseBtnPanel");
            shown = fieldText(form, "ph_fld_va1");
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Two boxes: the save error, then the question asked when the still-changed form is
        // rejected.
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("The result could not be saved")), qPrintable(boxes.texts().first()));
        QVERIFY(boxes.texts().first().contains(QStringLiteral("disk says no")));
        QCOMPARE(boxes.texts().last(), QStringLiteral("Cancel Changes?"));
        QVERIFY(stillChanged);
        QCOMPARE(shown, QStringLiteral("7.9"));

        const brix::db::Params key{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}};
        // The stored rows keep storePh's values: reading 7.3, result 7.4, calibration errors
        // 'old', no lot rows, status 3.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ph_fld_va1 FROM qw_sample_fldparm_ph WHERE qw_sample_id = :id AND "
                                          "parm_form_loc = :loc"), key).toString(),
                 QStringLiteral("7.3"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id AND "
                                          "parm_form_loc = :loc"), key).toString(),
                 QStringLiteral("7.4"));
        QCOMPARE(rdngs(db, sample, QStringLiteral("mtr_rdng_va, error_pct_va")),
                 (QStringList{"4.05|old", "7.05|old", "10.05|old"}));
        QCOMPARE(lotRows(db, sample), QStringList());
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), key).toInt(), 3);
    }

    // Without the lot list the lot button says so; the form is shown again, its row unchanged, and
    // goes on reacting to edits.
    void lotListMissing()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // Installs the test libraries and then deletes Lirrow.so, so the lot button has no lot
        // list to load.
        QVERIFY(program.installTestLibraries({}));
        QVERIFY(QFile::remove(program.file(QStringLiteral("Lirrow.so"))));
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        const int sample = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 1, basics.map);
        storePh(db, sample, false);

        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("Tqw_phform"), [&](QDialog* form) {
            // The lot button of row 1, clicked with no list available.
            if (auto* box = d.find<brix::ui::ButtonEdit>(form, "lotnum_info_1"))
                box->button(0)->click();
            seen << (form->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                 << fieldText(form, "lotnum_info_1")
                 << (d.shown(form, "editBtnPanel") ? QStringLiteral("changed") : QStringLiteral("unchanged"));
            // Typing 7.9 as a third reading beside 7.3 and 7.5 gives the median 7.5 and marks the
            // form changed.
            typeInto(d, form, "ph_fld_va3", QStringLiteral("7.9"));
            seen << fieldText(form, "fld_va")
                 << (d.shown(form, "editBtnPanel") ? QStringLiteral("changed") : QStringLiteral("unchanged"));
            d.click(form, "btCancelx");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), (QStringList{"Unable to Load Lirrow DLL", "Cancel Changes?"}));
        // After the lot error the form is visible, the lot field empty and the form unchanged;
        // typing afterwards still updates the result.
        QCOMPARE(seen, (QStringList{"shown", "", "unchanged", "7.5", "changed"}));
        // Nothing was saved and storePh wrote no calibration rows, so none exist.
        QCOMPARE(rdngs(db, sample, QStringLiteral("TableLoc")), QStringList());
    }

    // Buffer lots chosen from the lot list: a lot with a national identifier becomes a result row of the
    // sample, one without does not. The rows of the sample's other pH locations are replaced; the
    // alkalinity form's buffer lots stay.
    void bufferLotsAsResults()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Sample basics = groundWaterBasics(db);
        addPhMeter(db);
        const int sample = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-10 09:45:00"), 1, basics.map);
        const int other = sampletest::addSample(db, 2, basics.site, QStringLiteral("2026-06-12 09:45:00"), 1, basics.map);
        storePh(db, sample, false);
        addBufferLot(db, QStringLiteral("7.00"), QStringLiteral("B-700"), QStringLiteral("40001"), QStringLiteral("99133"));
        // A lot with no identifier, to show that it still fills its calibration row but yields no
        // result row.
        addBufferLot(db, QStringLiteral("10.00"), QStringLiteral("B-1000"), QString(), QStringLiteral("99133"));
        // Existing lot results: three alkalinity rows and two pH rows of this sample, plus one pH
        // row of another sample, so the save's effect on each group can be seen.
        for (const auto& [id, loc, va] : {std::tuple{sample, "alkphlotparm1", "A1"}, std::tuple{sample, "alkphlotparm2", "A2"},
                                          std::tuple{sample, "alkphlotparm3", "A3"}, std::tuple{sample, "phlotparm2", "P2"},
                                          std::tuple{sample, "phlotparm3", "P3"}, std::tuple{other, "phlotparm1", "X1"}})
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                                   "VALUES (:id, :loc, '99133', :va)"),
                    {{QStringLiteral("id"), id}, {QStringLiteral("loc"), QLatin1String(loc)}, {QStringLiteral("va"), QLatin1String(va)}});

        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("Tqw_phform"), [&](QDialog* form) {
            chooseLot(d, form, 1, QStringLiteral("B-700"));
            chooseLot(d, form, 3, QStringLiteral("B-1000"));
            for (const char* name : {"lotnum_info_1", "lotnum_info_3", "table_va_1"})
                seen << fieldText(form, name);
            seen << (d.shown(form, "editBtnPanel") ? QStringLiteral("changed") : QStringLiteral("unchanged"));
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());

        // Choosing a lot fills its lot text but leaves table_va_1 empty, and marks the form
        // changed.
        QCOMPARE(seen, (QStringList{"7.00 : B-700 :   :  04/30/2027", "10.00 : B-1000 :   :  04/30/2027", "", "changed"}));
        // The earlier phlotparm2 and phlotparm3 rows are gone, phlotparm1 holds the first lot's
        // identifier, no row is written for the lot without one, and the alkalinity rows stay as
        // they were.
        QCOMPARE(lotRows(db, sample), (QStringList{"alkphlotparm1=A1 99133 ", "alkphlotparm2=A2 99133 ",
                                                   "alkphlotparm3=A3 99133 ", "phlotparm1=40001 99133 BUF01"}));
        // The other sample's rows are untouched.
        QCOMPARE(lotRows(db, other), QStringList{"phlotparm1=X1 99133 "});
        // Both lots are kept with their calibration rows, the one without an identifier too.
        QCOMPARE(rdngs(db, sample, QStringLiteral("TableLoc, LotDescription, lotnum_ser_no, lotnum_yarb_id_no, Zell_ID, "
                                                  "lotnum_exp_dt, lotnum_prep_dt, lotnum_desc")),
                 (QStringList{"1|7.00 : B-700 :   :  04/30/2027|B-700|40001|Z-9|2027-04-30 00:00:00|2026-01-15 00:00:00|",
                              "2|||||||", "3|10.00 : B-1000 :   :  04/30/2027|B-1000||Z-9|2027-04-30 00:00:00|2026-01-15 00:00:00|"}));
    }
};

// QTEST_MAIN supplies main and runs every test slot of TestPh; the .moc include that follows is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPh)
#include "test_ph.moc"
