// Every number field of the field-parameter forms (water temperature, conductance with its standards and
// correction, pH with its buffers, dissolved oxygen with its calibration and sample conditions, turbidity
// with its standards and dilution, barometric pressure, the generic form) and the value of the
// field-readings list: a text that is no number, or longer than the result holds, turns the field red as
// it is typed, Save refuses it naming the field and the text, and nothing stored changes; a blank is
// taken. A reading stored so by an earlier release shows as stored, marked.

#include "common/entries/Caddow.h"
#include "common/entries/fieldparm.h"
#include "common/qw_parm_interface_src.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/mnemonics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::Params;
using brix::ui::ButtonEdit;

namespace {

// Seeds a temporary database with the stored value in every number column of one form, opens that
// form on the sample, and drives it through a callback. In that callback each number field is
// typed into and checked for red, then Save is pressed and the message recorded, the focus and the
// form's changed state are checked. Afterwards each field's column is read back through its own
// statement. kStored is both the seeded value and what a refused field is typed back to, so
// reading it back after Save shows that nothing was written.
const QString kStored = QStringLiteral("7.5");

// One number field: its object name, the name Save's refusal gives it, and the statement that reads
// back what it stores (empty: it stores nothing of its own).
struct Field {
    // Object name looked up by lineOf and compared with the focused widget's name after a refusal.
    QString name;
    // The refusal must contain this caption, then `: "` and the typed text.
    QString caption;
    // Run with no bound parameters. Each test starts from a fresh database holding one sample, so
    // a table-wide SELECT reads that sample's single row.
    QString column;
};

// One form of the area: how it is opened, what a stored result of it holds, and its number fields.
struct FormCase {
    // Empty only for the list case, and that emptiness is what sends openForm through the
    // readings-list dialog instead of a form library.
    QString library;
    // Exported symbol looked up in the library; kept as bytes because the lookup takes a C string.
    QByteArray entry;
    // Object name of the dialog that openForm waits for; the callback runs on that dialog only.
    QString formName;
    // Table suffix in every statement of the case and the family argument passed to the entry
    // point.
    QString family;
    // The parm_form_loc of every seeded row, e.g. key "sc" gives "sc1"; it must match the literals
    // in the insert statements.
    QString loc;
    // Only the list's value form overrides this, with "btSave".
    QString saveButton = QStringLiteral("btSaveReadings");
    QStringList store;  // statements with :id for the sample, storing kStored in every number column
    // Order is the typing order; only the first field gets the screenshot on the comma row.
    QList<Field> fields;
};

// For example, numbered("std_temp_va_", 2) gives "std_temp_va_2" and numbered("pH buffer ", 1, ",
// ") gives "pH buffer 1, ".
QString numbered(const QString& prefix, int n, const QString& suffix = QString())
{
    return prefix + QString::number(n) + suffix;
}

// The readings of a family: five boxes and their columns in the family's detail table.
void addReadings(FormCase& f, const QString& name)
{
    // For family "wt" and name "Water Temperature", i = 2 gives box "wt_fld_va2", caption "Water
    // Temperature reading 2" and column "SELECT wt_fld_va2 FROM qw_sample_fldparm_wt".
    for (int i = 1; i <= 5; ++i)
        f.fields << Field{numbered(f.family + QStringLiteral("_fld_va"), i), numbered(name + QStringLiteral(" reading "), i),
                          QStringLiteral("SELECT %1_fld_va%2 FROM qw_sample_fldparm_%1").arg(f.family).arg(i)};
}

QString resultRow(const QString& loc)
{
    // The shared result row every case ends with, holding kStored in fld_va at the case's
    // location. The bp, gen and list fields read their value back from it.
    return QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                          "VALUES (:id, '%1', '99010', 'ZM01', '7.5')")
        .arg(loc);
}

FormCase formCase(const QString& key)
{
    FormCase f;
    f.family = key;
    f.loc = key + QStringLiteral("1");
    // Spliced as %1 into each family's five reading columns, so all five readings start at
    // kStored.
    const QString five = QStringLiteral("'7.5', '7.5', '7.5', '7.5', '7.5'");
    if (key == QLatin1String("wt")) {
        f.library = QStringLiteral("Cobblin.dll");
        f.entry = "do_qw_wt_parm";
        f.formName = QStringLiteral("Tqw_wtform");
        // Water temperature seeds only the five readings, so its fields are just those from
        // addReadings.
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc, qw_samp_loc_cd, wt_fld_va1, "
                                  "wt_fld_va2, wt_fld_va3, wt_fld_va4, wt_fld_va5) VALUES (:id, 'wt1', 'spt', %1)")
                       .arg(five);
        addReadings(f, QStringLiteral("Water Temperature"));
    } else if (key == QLatin1String("sc")) {
        f.library = QStringLiteral("Holvane.dll");
        f.entry = "do_qw_sc_parm";
        f.formName = QStringLiteral("Tqw_scform");
        // Besides the readings, the header row stores the correction flags as given and kStored as
        // the correction factor, so cf_va has a value to read back.
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc, qw_samp_loc_cd, sc_fld_va1, "
                                  "sc_fld_va2, sc_fld_va3, sc_fld_va4, sc_fld_va5, cf_fg, auto_cf_fg, cf_va) "
                                  "VALUES (:id, 'sc1', 'spt', %1, -1, 0, '7.5')")
                       .arg(five);
        addReadings(f, QStringLiteral("Specific Conductance"));
        // Three standard rows. TableLoc n is the same n that suffixes the box names, so box
        // "mtr_rdng_va_2" is read back from the row with TableLoc = 2.
        for (int n = 1; n <= 3; ++n) {
            f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                                      "std_temp_va, mtr_rdng_va, aftr_rdng_va) VALUES (:id, 'sc1', %1, '7.5', '7.5', '7.5')")
                           .arg(n);
            const QString standard = numbered(QStringLiteral("Conductance standard "), n, QStringLiteral(", "));
            const QString rdng = QStringLiteral("SELECT %1 FROM qw_sample_fldparm_sc_rdngs WHERE TableLoc = %2");
            f.fields << Field{numbered(QStringLiteral("std_temp_va_"), n), standard + QStringLiteral("Std Temp (deg C)"),
                              rdng.arg(QStringLiteral("std_temp_va")).arg(n)}
                     << Field{numbered(QStringLiteral("mtr_rdng_va_"), n), standard + QStringLiteral("Inital Reading"),
                              rdng.arg(QStringLiteral("mtr_rdng_va")).arg(n)}
                     << Field{numbered(QStringLiteral("aftr_rdng_va_"), n), standard + QStringLiteral("Reading After Adj."),
                              rdng.arg(QStringLiteral("aftr_rdng_va")).arg(n)};
        }
        // The correction factor lives in the header table, not the standards rows, so it is read
        // without a TableLoc filter.
        f.fields << Field{QStringLiteral("cf_va"), QStringLiteral("Correction factor (%)"),
                          QStringLiteral("SELECT cf_va FROM qw_sample_fldparm_sc")};
    } else if (key == QLatin1String("ph")) {
        f.library = QStringLiteral("Ambrith.dll");
        f.entry = "do_qw_ph_parm";
        f.formName = QStringLiteral("Tqw_phform");
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, qw_samp_loc_cd, ph_fld_va1, "
                                  "ph_fld_va2, ph_fld_va3, ph_fld_va4, ph_fld_va5) VALUES (:id, 'ph1', 'spt', %1)")
                       .arg(five);
        addReadings(f, QStringLiteral("pH"));
        for (int n = 1; n <= 3; ++n) {
            f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                                      "std_temp_va, table_va, mtr_rdng_va, slope_va, milivolts_va, aftr_rdng_va) "
                                      "VALUES (:id, 'ph1', %1, '7.5', '7.5', '7.5', '7.5', '7.5', '7.5')")
                           .arg(n);
            const QString buffer = numbered(QStringLiteral("pH buffer "), n, QStringLiteral(", "));
            const QString rdng = QStringLiteral("SELECT %1 FROM qw_sample_fldparm_ph_rdngs WHERE TableLoc = %2");
            // Box prefix, column and caption per buffer row. These are listed apart because the
            // millivolts box "mv_va_" reads column "milivolts_va", so box names cannot be derived
            // from columns here.
            const struct {
                const char* box;
                const char* column;
                const char* caption;
            } boxes[] = {{"std_temp_va_", "std_temp_va", "Buffer Temp (deg C)"},
                         {"table_va_", "table_va", "Theoretical pH from Table"},
                         {"mtr_rdng_va_", "mtr_rdng_va", "Inital Reading"},
                         {"slope_va_", "slope_va", "Slope"},
                         {"mv_va_", "milivolts_va", "Millivolts"},
                         {"aftr_rdng_va_", "aftr_rdng_va", "Reading After Adj."}};
            for (const auto& b : boxes)
                f.fields << Field{numbered(QLatin1String(b.box), n), buffer + QLatin1String(b.caption),
                                  rdng.arg(QLatin1String(b.column)).arg(n)};
        }
    } else if (key == QLatin1String("do")) {
        f.library = QStringLiteral("Ketterel.dll");
        f.entry = "do_qw_do_parm";
        f.formName = QStringLiteral("Tqw_doform");
        // The header stores the five calibration values and dotbl_va, the table reading that the
        // three sample-condition boxes below are judged by.
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1, "
                                  "do_fld_va2, do_fld_va3, do_fld_va4, do_fld_va5, rdng_bfr_adj_va, rdng_afr_adj_va, cal_wt_va, "
                                  "cal_bp_va, cal_sc_va, cf_va, dotbl_va) "
                                  "VALUES (:id, 'do1', 'spt', %1, '7.5', '7.5', '7.5', '7.5', '7.5', '7.5', '7.5')")
                       .arg(five);
        addReadings(f, QStringLiteral("Dissolved Oxygen"));
        const QString col = QStringLiteral("SELECT %1 FROM qw_sample_fldparm_do");
        f.fields << Field{QStringLiteral("rdng_bfr_adj_va"), QStringLiteral("Calibration reading BEFORE Adj. (mg/L)"),
                          col.arg(QStringLiteral("rdng_bfr_adj_va"))}
                 << Field{QStringLiteral("rdng_afr_adj_va"), QStringLiteral("Calibration reading AFTER Adj. (mg/L)"),
                          col.arg(QStringLiteral("rdng_afr_adj_va"))}
                 << Field{QStringLiteral("cal_wt_va"), QStringLiteral("Calibration Temp (deg C)"), col.arg(QStringLiteral("cal_wt_va"))}
                 << Field{QStringLiteral("cal_bp_va"), QStringLiteral("Calibration Barometric Pressure (mm HG)"),
                          col.arg(QStringLiteral("cal_bp_va"))}
                 << Field{QStringLiteral("cal_sc_va"), QStringLiteral("Calibration Conductance"), col.arg(QStringLiteral("cal_sc_va"))}
                 // The sample's conditions are other results' values; what they decide here is the stored
                 // table reading.
                 << Field{QStringLiteral("wt_va"), QStringLiteral("Sample Temp (deg C)"), col.arg(QStringLiteral("dotbl_va"))}
                 << Field{QStringLiteral("bp_va"), QStringLiteral("Sample Barometric Pressure (mm HG)"),
                          col.arg(QStringLiteral("dotbl_va"))}
                 << Field{QStringLiteral("sc_va"), QStringLiteral("Sample Conductance"), col.arg(QStringLiteral("dotbl_va"))};
    } else if (key == QLatin1String("tur")) {
        f.library = QStringLiteral("Gildarn.dll");
        f.entry = "do_qw_tur_parm";
        f.formName = QStringLiteral("Tturcalform");
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, qw_samp_loc_cd, tur_fld_va1, "
                                  "tur_fld_va2, tur_fld_va3, tur_fld_va4, tur_fld_va5, sample_vol_va, dilution_vol_va) "
                                  "VALUES (:id, 'tur1', 'spt', %1, '7.5', '7.5')")
                       .arg(five);
        addReadings(f, QStringLiteral("Turbidity"));
        // Captions of the six standard rows in TableLoc order; index n - 1 picks the caption for
        // TableLoc n.
        const QStringList rows{"Stock Tur. Standard", "Zero standard(DIW)", "Standard 1", "Standard 2", "Standard 3",
                               "Standard 4"};
        for (int n = 1; n <= 6; ++n) {
            f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                                      "std_temp_va, init_rdng_va, aftr_rdng_va) VALUES (:id, 'tur1', %1, '7.5', '7.5', '7.5')")
                           .arg(n);
            const QString standard = rows.at(n - 1) + QStringLiteral(", ");
            const QString rdng = QStringLiteral("SELECT %1 FROM qw_sample_fldparm_tur_rdngs WHERE TableLoc = %2");
            f.fields << Field{numbered(QStringLiteral("std_temp_va_"), n), standard + QStringLiteral("Temp (deg C)"),
                              rdng.arg(QStringLiteral("std_temp_va")).arg(n)}
                     << Field{numbered(QStringLiteral("init_rdng_va_"), n), standard + QStringLiteral("Inital Reading"),
                              rdng.arg(QStringLiteral("init_rdng_va")).arg(n)}
                     << Field{numbered(QStringLiteral("aftr_rdng_va_"), n), standard + QStringLiteral("Reading after adj."),
                              rdng.arg(QStringLiteral("aftr_rdng_va")).arg(n)};
        }
        f.fields << Field{QStringLiteral("sample_vol_va"), QStringLiteral("Sample Vol."),
                          QStringLiteral("SELECT sample_vol_va FROM qw_sample_fldparm_tur")}
                 << Field{QStringLiteral("dilution_vol_va"), QStringLiteral("Dilution Vol."),
                          QStringLiteral("SELECT dilution_vol_va FROM qw_sample_fldparm_tur")};
    } else if (key == QLatin1String("bp")) {
        f.library = QStringLiteral("Nimbrel.dll");
        f.entry = "do_qw_bp_parm";
        f.formName = QStringLiteral("Tqw_bpform");
        f.store << QStringLiteral("INSERT INTO qw_sample_fldparm_bp (qw_sample_id, parm_form_loc) VALUES (:id, 'bp1')");
        f.fields << Field{QStringLiteral("fld_va"), QStringLiteral("Barometric Pressure value"),
                          QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")};
    } else if (key == QLatin1String("gen")) {
        f.library = QStringLiteral("Larraby.dll");
        f.entry = "do_qwgenericparm";
        f.formName = QStringLiteral("TqwGenform");
        // No family table is seeded; the form's only stored number is the result row added below.
        f.fields << Field{QStringLiteral("fld_va"), QStringLiteral("Field Parameter value"),
                          QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")};
    } else if (key == QLatin1String("list")) {
        // The field-readings list's own entry of a value, at a location of the sample's map.
        f.loc = QStringLiteral("gen1");
        f.formName = QStringLiteral("Tfldvalueform");
        f.saveButton = QStringLiteral("btSave");
        // A map with one detail at "gen1", pointed to by the sample, gives the list a location to
        // enter a value at. The library stays empty, which selects the list route in openForm.
        f.store << QStringLiteral("INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg) "
                                  "VALUES (77, 'gen1', 'zz', 0)")
                << QStringLiteral("UPDATE qw_sample SET qw_parm_map_id = 77 WHERE qw_sample_id = :id");
        f.fields << Field{QStringLiteral("fld_va"), QStringLiteral("Value"), QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")};
    }
    // Added for every key, so each case, the list included, has a result row at its own location
    // holding kStored.
    f.store << resultRow(f.loc);
    return f;
}

QLineEdit* lineOf(QWidget* form, const QString& name)
{
    // Several widgets may share a name. The first that is a ButtonEdit or a QLineEdit wins, and
    // for a ButtonEdit its inner line edit is returned, since that is what takes the typing and
    // the colour.
    for (QWidget* w : form->findChildren<QWidget*>(name)) {
        if (auto* b = qobject_cast<ButtonEdit*>(w))
            return b->lineEdit();
        if (auto* l = qobject_cast<QLineEdit*>(w))
            return l;
    }
    // nullptr when nothing matches; everyNumberField reports that as "no such field" and goes on
    // with the next field.
    return nullptr;
}

bool red(const QLineEdit* e)
{
    // Only the platform's red base colour counts as marked; any other base colour is taken as
    // plain.
    return e->palette().color(QPalette::Base) == QColor(brix::ui::winColor(brix::ui::colors::Red));
}

// Types `text` as a user does: into an emptied field, key by key (a long text pasted at once).
void typeInto(QLineEdit* e, const QString& text)
{
    // Cleared first so the typed text replaces the stored 7.5 instead of being appended to it.
    e->clear();
    // Only the 400-digit text goes in at once. The 21-digit text and the short texts go key by
    // key, so the field's reaction to each key is exercised.
    if (text.size() > 40)
        e->insert(text);
    else
        QTest::keyClicks(e, text);
}

struct Program {
    brixtest::TempProgram program;
    Connection db;
    // Id of the one sample row, bound as :id in the seeding statements.
    int sample = 0;
    explicit Program(const FormCase& f)
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        // Status 3 is what both tests expect to find unchanged after a refused Save.
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
        sample = int(db.lastInsertId());
        for (const QString& sql : f.store)
            db.exec(sql, sql.contains(QLatin1String(":id")) ? Params{{QStringLiteral("id"), sample}} : Params{});
    }
    // A NULL comes back as an empty string, so a column left NULL and one stored empty both
    // compare equal to QString().
    QString value(const QString& sql) const { return db.scalar(sql).toString(); }
};

// Opens the form of `f` for the program's sample and plays `act` on it; a form left open is left as
// Escape leaves it (the recorder's answer to "Cancel Changes?" decides).
void openForm(const FormCase& f, int sample, const std::function<void(QDialog*)>& act)
{
    // List route: the value form is reached from the field-readings list, not from a form library.
    if (f.library.isEmpty()) {
        brixtest::DialogDriver d;
        // The value form's handler is registered only once the list is up. It then fires for the
        // form opened by btEnterValue, and the list is closed after that form is done.
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* list) {
            d.when(f.formName, [&](QDialog* value) {
                act(value);
                // A form the callback left open is cancelled here, so the list's btClose can run
                // afterwards.
                if (value->isVisible())
                    d.click(value, "btCancel");
            });
            d.click(list, "btEnterValue");
            d.click(list, "btClose");
        });
        const brix::Library caddow(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
        // The list is entered through this export with the sample id.
        const auto entry = caddow.entry<swqwfldparm_t>("swqwfldparm");
        QVERIFY(entry);
        entry(sample, cedit);
        // Any problem the driver met, such as a dialog that never appeared, fails the test with
        // its text.
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        return;
    }
    brixtest::ModalWait wait;
    wait.what = f.formName;
    // The form is matched by object name only; cancelLeftOpen makes the wait cancel a form the
    // callback leaves open.
    wait.matches = [name = f.formName](QWidget* w) { return w->objectName() == name; };
    wait.act = [act](QWidget* w) { act(static_cast<QDialog*>(w)); };
    wait.cancelLeftOpen = true;
    brixtest::waitForModal(std::move(wait));
    brix::Library lib(f.library, QStringLiteral("Unable to Load ") + f.library);
    const auto entry = lib.entry<qw_parm_entry_type>(f.entry.constData());
    QVERIFY(entry);
    // The entry point must return -1 after the form is done, whether it was saved or cancelled.
    QCOMPARE(entry(sample, f.family, f.loc), -1);
}

bool stillChanged(QDialog* form)
{
    // The edit button panel shows while there are unsaved changes.
    auto* panel = form->findChild<QWidget*>(QStringLiteral("editBtnPanel"));
    // isVisibleTo judges the panel relative to the form itself. A form without the panel counts as
    // changed for as long as it stays open.
    return panel ? panel->isVisibleTo(form) : form->isVisible();
}

}  // namespace

class TestFieldParmNumbers : public QObject {
    Q_OBJECT

private slots:
    // Closing every connection between rows lets each row's Program start on its own fresh
    // database.
    void cleanup() { brix::db::closeAllConnections(); }

    // Water temperature read as 12.3, 12,4 and 12.5: the comma reading is red at once and left out of the
    // median, Save refuses it naming it, and nothing is stored. Stored so by an earlier release, it shows
    // as stored, red, and the form opens unchanged.
    void readingWithACommaIsRefused()
    {
        FormCase wt = formCase(QStringLiteral("wt"));
        // Replaces the seeding with empty readings and an empty result, so any stored value found
        // afterwards could only come from the refused Save.
        wt.store = {QStringLiteral("INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc, qw_samp_loc_cd) "
                                   "VALUES (:id, 'wt1', 'spt')"),
                    QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                                   "VALUES (:id, 'wt1', '99010', '')")};
        Program p(wt);
        // Answers Yes to every box, including "Cancel Changes?" when the form is left, so the form
        // closes without saving.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QList<bool> marks;
        QStringList shown;
        bool changedAfterSave = false;
        openForm(wt, p.sample, [&](QDialog* form) {
            const QStringList typed{"12.3", "12,4", "12.5"};
            for (int i = 0; i < typed.size(); ++i) {
                QLineEdit* e = lineOf(form, QStringLiteral("wt_fld_va%1").arg(i + 1));
                typeInto(e, typed.at(i));
                marks << red(e);
            }
            // The ampersand is the label's mnemonic marker and is removed before comparing.
            shown << lineOf(form, QStringLiteral("fld_va"))->text() << form->findChild<QLabel*>("lbrdng")->text().remove(QLatin1Char('&'));
            brixtest::keepShot(form, QStringLiteral("wt-reading-with-comma"));
            form->findChild<QPushButton*>("btSaveReadings")->click();
            changedAfterSave = stillChanged(form);
        });
        QCOMPARE(marks, (QList<bool>{false, true, false}));
        // With 12,4 left out, the median of 12.3 and 12.5 is 12.4 over two points.
        QCOMPARE(shown, (QStringList{"12.4", "Median of 2 pts"}));
        QVERIFY(changedAfterSave);
        QCOMPARE(boxes.texts().size(), 2);  // the refusal, then "Cancel Changes?" on leaving
        QVERIFY2(boxes.texts().at(0).contains(QStringLiteral("Water Temperature reading 2: \"12,4\" is not a number.")),
                 qPrintable(boxes.texts().at(0)));
        // Empty readings, an empty result and status 3 concatenate to "|||3"; the literal is split
        // in two but is that same text.
        QCOMPARE(p.value(QStringLiteral("SELECT ifnull(wt_fld_va1, '') || '|' || ifnull(wt_fld_va2, '') || '|' || "
                                        "ifnull(fld_va, '') || '|' || ProcessStatus FROM qw_sample_fldparm_wt, "
                                        "qw_sample_fldparm, qw_sample")),
                 QStringLiteral("||" "|3"));

        // As an earlier release stored it.
        p.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_wt SET wt_fld_va1 = '12.3', wt_fld_va2 = '12,4', wt_fld_va3 = '12.5'"));
        // The result an earlier release would have computed from the three readings.
        p.db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET fld_va = '12.4'"));
        QStringList reopened;
        bool markedOnOpen = false, changedOnOpen = true;
        openForm(wt, p.sample, [&](QDialog* form) {
            QLineEdit* e = lineOf(form, QStringLiteral("wt_fld_va2"));
            reopened << e->text() << lineOf(form, QStringLiteral("fld_va"))->text();
            markedOnOpen = red(e);
            changedOnOpen = stillChanged(form);
            // The form was opened unchanged, so Close leaves without a "Cancel Changes?" box.
            form->findChild<QPushButton*>("btClose")->click();
        });
        QCOMPARE(reopened, (QStringList{"12,4", "12.4"}));
        QVERIFY(markedOnOpen);
        QVERIFY(!changedOnOpen);
        // Merely opening and closing the form leaves the comma reading stored as it was.
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va2 FROM qw_sample_fldparm_wt")), QStringLiteral("12,4"));
    }

    // Each row types one kind of text into every number field of one form in turn. Refused: the field is
    // red as typed, Save refuses naming the field and the text, the form stays changed, and the field
    // typed back to its stored value is plain again; left, the stored values are unchanged and reopened
    // as stored, none red. A blank is taken in every field and stored empty.
    void everyNumberField_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        const QString longNumber = QString(400, QLatin1Char('9'));  // beyond any number a field holds
        for (const char* form : {"wt", "sc", "ph", "do", "tur", "bp", "gen", "list"}) {
            // These three forms keep their number only in the result row, so their too-long text
            // is 21 digits; the other forms get the 400-digit text.
            const bool widthOfAResult = QByteArray(form) == "bp" || QByteArray(form) == "gen" || QByteArray(form) == "list";
            // Each form gets four rows: comma, letter and too long are refused, while blank is
            // accepted.
            QTest::newRow(qPrintable(QStringLiteral("%1: comma").arg(form))) << form << "3,5" << true;
            QTest::newRow(qPrintable(QStringLiteral("%1: letter").arg(form))) << form << "12x" << true;
            QTest::newRow(qPrintable(QStringLiteral("%1: too long").arg(form)))
                << form << (widthOfAResult ? QStringLiteral("123456789012345678901") : longNumber) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1: blank").arg(form))) << form << "" << false;
        }
    }
    void everyNumberField()
    {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const FormCase f = formCase(form);
        Program p(f);
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QStringList wrong;  // what a field did that it should not
        openForm(f, p.sample, [&](QDialog* dlg) {
            // Only on the blank row: the correction is unchecked first, so the blank correction
            // factor is not refused on its own account.
            if (!refused) {
                // A blank correction factor is the correction's own refusal: the correction goes first.
                if (auto* correction = dlg->findChild<QCheckBox*>(QStringLiteral("corr_factor_fg")))
                    correction->setChecked(false);
            }
            for (const Field& field : f.fields) {
                QLineEdit* e = lineOf(dlg, field.name);
                if (!e) {
                    wrong << field.name + QStringLiteral(": no such field");
                    continue;
                }
                typeInto(e, typed);
                // After typing, a refused text must leave the field red and an accepted one must
                // leave it plain.
                if (red(e) != refused)
                    wrong << field.name + (refused ? QStringLiteral(": not red as typed") : QStringLiteral(": red"));
                if (!refused)
                    continue;
                // One screenshot per form, taken on the comma row at the first field, with that
                // field scrolled into view.
                if (field.name == f.fields.first().name && typed == QLatin1String("3,5")) {
                    for (QWidget* w = e; w; w = w->parentWidget())
                        if (auto* scroll = qobject_cast<QScrollArea*>(w))
                            scroll->ensureWidgetVisible(e);
                    brixtest::keepShot(dlg, QStringLiteral("numbers-%1").arg(form));
                }
                const qsizetype before = boxes.texts().size();
                dlg->findChild<QPushButton*>(f.saveButton)->click();
                // Empty unless Save raised exactly one box, so a missing refusal or an extra box
                // also fails the check below.
                const QString said = boxes.texts().size() == before + 1 ? boxes.texts().last() : QString();
                // Only the first 40 characters of the typed text are required in the refusal, so
                // the 400-digit text need not appear there whole.
                if (!said.contains(field.caption + QStringLiteral(": \"") + typed.left(40)))
                    wrong << field.name + QStringLiteral(": refusal \"%1\"").arg(said);
                // OK leaves the user in the field named, ready to type it again (in the field-parameter
                // forms; the list's value entry is the outside list's own).
                if (const QString focus = brixtest::focusAfterAlt(dlg, QKeySequence());
                    !f.library.isEmpty() && focus != field.name)
                    wrong << field.name + QStringLiteral(": the focus went to %1").arg(focus);
                if (!stillChanged(dlg))
                    wrong << field.name + QStringLiteral(": saved");
                // Restoring kStored leaves only one bad field at a time, so the next Save's
                // refusal can only be about the next field. It also means every field holds its
                // stored value when the form is finally cancelled.
                e->setText(kStored);
                if (red(e))
                    wrong << field.name + QStringLiteral(": still red when typed back");
            }
            if (!refused) {
                // A single Save with a blank in every field; the form must then leave its changed
                // state.
                dlg->findChild<QPushButton*>(f.saveButton)->click();
                if (stillChanged(dlg))
                    wrong << QStringLiteral("a blank in every field was not saved: ") + boxes.texts().join(QLatin1Char('|'));
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

        for (const Field& field : f.fields) {
            // On the blank row the sample-condition boxes are not compared, since dotbl_va is the
            // stored table reading those conditions decide and it need not come back blank.
            if (field.column.isEmpty() || (!refused && field.column.contains(QLatin1String("dotbl_va"))))
                continue;
            // A refused row must leave kStored in every column; a blank row must leave every
            // column empty.
            QCOMPARE(p.value(field.column), refused ? kStored : QString());
        }
        if (!refused)
            return;
        // The refused Saves also leave the sample's status at the seeded 3.
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample")), QStringLiteral("3"));
        // Opened again: what is stored, plain.
        openForm(f, p.sample, [&](QDialog* dlg) {
            for (const Field& field : f.fields) {
                QLineEdit* e = lineOf(dlg, field.name);
                // The sample-condition boxes show other results' values, so for them only the
                // colour is checked.
                const bool companion = field.column.contains(QLatin1String("dotbl_va"));
                // A field that is not found is skipped here, because the first pass already
                // reported it.
                if (e && ((!companion && e->text() != kStored) || red(e)))
                    wrong << field.name + QStringLiteral(" reopened: \"%1\"%2").arg(e->text(), red(e) ? " red" : "");
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestFieldParmNumbers)
#include "test_numbers.moc"
