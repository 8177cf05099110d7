/*
 * Edits the pH-meter calibration kept with one alkalinity sample: a meter row and up to three
 * buffer reading rows, keyed by the sample and kCalLoc. loadform fills the window from a source
 * sample (the sample itself or a clone source) and runs before the window is shown. saveform
 * writes under qw_sample_id, so a clone's values become the new sample's rows once saved. buf
 * holds each buffer's widgets and stds, at the same index, the lot data they don't show. Edits go
 * through changed(), which marks the window modified and recomputes the errors, except while a
 * Loading guard lives.
 */
#include "phcalformsrc.h"

#include "AlkFunctionsSrc.h"
#include "alkformkitsrc.h"
#include "phbuffersrc.h"
#include "ui_phcalformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Camvet.h"
#include "common/entries/Lirrow.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/pickfit.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;

namespace {

// The form location that every row this form reads and writes is keyed by, together with the
// sample id.
const QString kCalLoc = QLatin1String(kAlkPhCalLoc);

// A stored date as the day it names ("YYYY-MM-DD 00:00:00"); empty for none.
QString storedDayOf(const QString& text)
{
    // The text is parsed as a day number with the time as its fraction. The cast to qint64 drops
    // the fraction, so a stored time such as 14:30 becomes midnight of the same day. Text that
    // doesn't parse, or a value of 0 or less, gives empty text.
    bool ok = false;
    const double d = brix::text::isoToTDateTime(text.trimmed(), &ok);
    return ok && d > 0 ? brix::text::tdatetimeToIso(double(qint64(d))) : QString();
}

QVariant textOrNull(const QString& text)
{
    // Empty text goes to the database as NULL rather than as an empty string; used for the two lot
    // dates.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The lot texts the buffer's record keeps: the column, the caption the lot list gives it, its width, and
// whether it only describes the lot (a description or a type, which may be cut) or names it (a number,
// a code, a value: cut, it would name another).
struct LotText {
    // The ph_std_type member the column fills, so that one table drives both takeLot and lotFits.
    QString ph_std_type::*field;
    const char* column;
    const char* caption;
    // The number of characters kept; these are the widths the ph_std_type fields note.
    int width;
    // False marks the texts lotFits checks before a pick is taken.
    bool describes;
};
// Of the eight lot texts, only lotnum_ty_nm and lotnum_desc describe; the other six name the lot.
const LotText kLotTexts[] = {
    {&ph_std_type::lotnum_std_va, "lotnum_std_va", "Value", 20, false},
    {&ph_std_type::lotnum_ser_no, "lotnum_ser_no", "Manufacturer's Lot Number", 40, false},
    {&ph_std_type::lotnum_ty_nm, "lotnum_ty_nm", "Type", 100, true},
    {&ph_std_type::lotnum_yarb_id_no, "lotnum_yarb_id_no", "Yarb-I Lot Number", 5, false},
    {&ph_std_type::Zell_ID, "Zell_ID", "Zell ID", 15, false},
    {&ph_std_type::lotnum_desc, "lotnum_desc", "Description", 100, true},
    {&ph_std_type::parm_cd, "parm_cd", "Yarb parameter Code", 5, false},
    {&ph_std_type::meth_cd, "meth_cd", "Yarb method Code", 5, false}};

// The lot columns of row `r` as the buffer's record keeps them: texts cut to their widths, dates as days.
// A lot picked in the list is taken only when the texts that name it fit (lotFits), so a pick cuts only
// what describes the lot.
void takeLot(ph_std_type& s, const RowSet& rows, int r)
{
    // Every column is trimmed before it is cut, so blanks around a value never take up its width.
    const auto text = [&](const char* column) { return rows.text(r, QLatin1String(column)).trimmed(); };
    for (const LotText& t : kLotTexts)
        s.*t.field = text(t.column).left(t.width);
    // Dates skip the width table: they are stored as days, or left empty when the text doesn't
    // parse.
    s.lotnum_prep_dt = storedDayOf(text("lotnum_prep_dt"));
    s.lotnum_exp_dt = storedDayOf(text("lotnum_exp_dt"));
}

// The lot list holds longer texts than a buffer keeps. A description or type is taken cut to its width,
// as the buffer always kept it; a lot whose number, code or value would be cut is refused, named.
bool lotFits(QWidget* form, const RowSet& lot)
{
    // Each naming text is read from the first row of the lot and passed with its caption and
    // width.
    QList<brix::ui::PickedText> picked;
    for (const LotText& t : kLotTexts)
        if (!t.describes)
            picked.append({QLatin1String(t.caption), lot.text(0, QLatin1String(t.column)).trimmed(), t.width});
    // A false answer leaves the buffer's lot as it was, since lotClick takes the lot only on true.
    return brix::ui::pickFits(form, QStringLiteral("a pH calibration buffer"), picked);
}

}  // namespace

TCALform::TCALform(QWidget* parent) : EditWindow(parent), ui(new Ui::TCALform)
{
    // After setup, each buffer's widgets are found by object name with the suffix 1 to 3.
    ui->setupUi(this);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const auto edit = [&](const char* stem) { return findChild<ButtonEdit*>(QLatin1String(stem) + n); };
        // The order of this initializer must match the field order of Buffer: lot, temperature,
        // table value, reading, error, recal, reading after adjustment, slope, millivolts.
        buf[i] = {edit("lotnum_info_"), edit("std_temp_va_"), edit("table_va_"), edit("mtr_rdng_va_"),
                  findChild<QLineEdit*>(QStringLiteral("error_pct_va_") + n), findChild<QCheckBox*>(QStringLiteral("recal_") + n),
                  edit("aftr_rdng_va_"), edit("slope_va_"), edit("mv_va_")};
        Buffer& b = buf[i];
        b.lotnum_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the buffer lot"));
        // i is captured by value, so each "..." button opens the lot chooser for its own buffer.
        connect(b.lotnum_info, &ButtonEdit::buttonClicked, this, [this, i] { brix::guardHandler([this, i] { lotClick(i); }); });
        for (ButtonEdit* e : {b.std_temp_va, b.table_va, b.mtr_rdng_va, b.aftr_rdng_va, b.slope_va, b.mv_va}) {
            // Only the six numeric edits get the number pad and the marking; the lot edit takes
            // free text.
            add_number_pad(e);
            // Marked as it is typed, and a stored reading that is no number as it is shown.
            brix::ui::markWhileNotNumber(e);
            // Any typed change marks the form modified. Fills made by the code under a Loading
            // guard are dropped by changed().
            connect(e, &ButtonEdit::textChanged, this, [this] { changed(); });
        }
        connect(b.lotnum_info, &ButtonEdit::textChanged, this, [this, i](const QString& t) {
            // The lot text is longer than its field: the whole of it as a tip.
            buf[i].lotnum_info->setToolTip(t);
            changed();
        });
        // Toggling recal also counts as an edit.
        connect(b.recal, &QCheckBox::toggled, this, [this] { changed(); });
    }
    ui->meter_info->addButton(QStringLiteral("..."), QIcon(), QStringLiteral("Choose the meter"));
    // The meter "..." runs meterClick under guardHandler, like the lot buttons.
    connect(ui->meter_info, &ButtonEdit::buttonClicked, this, [this] { brix::guardHandler([this] { meterClick(); }); });
    connect(ui->meter_info, &ButtonEdit::textChanged, this, [this] { changed(); });
    connect(ui->last_nist_chk_dt, &ButtonEdit::textChanged, this, [this] { changed(); });
    // The modified flag is cleared only when saveform succeeds. refresh runs either way, so the
    // button panels show the current state.
    connect(ui->btSaveReadings, &QPushButton::clicked, this, [this] {
        brix::guardHandler([this] {
            if (saveform())
                setModified(false);
            refresh();
        });
    });
    setCancelButton(ui->btCancel);
    setCloseButton(ui->btClose);
    // Shows the comments of qw_sample_id, the sample being edited, not those of the clone source.
    connect(ui->bt_ca_cml, &QPushButton::clicked, this,
            [this] { brix::guardHandler([this] { show_calibration_comments(qw_sample_id); }); });
    buf[0].table_va->lineEdit()->setFocus();
}

TCALform::~TCALform() = default;

// Empties every widget and all lot and meter data, so a reload shows nothing of rows that are no
// longer stored; loadform calls it first.
void TCALform::clearform()
{
    for (int i = 0; i < 3; ++i) {
        Buffer& b = buf[i];
        for (ButtonEdit* e : {b.lotnum_info, b.std_temp_va, b.table_va, b.mtr_rdng_va, b.aftr_rdng_va, b.slope_va, b.mv_va})
            e->setText(QString());
        b.error_pct_va->clear();
        b.recal->setChecked(false);
        // Resetting to a default ph_std_type also drops the lot index and the stored error.
        stds[i] = ph_std_type();
    }
    fld_mtr_id.clear();
    meter_ser_no.clear();
    meter_model_no.clear();
    meter_nm.clear();
    ui->meter_info->setText(QString());
    ui->last_nist_chk_dt->clear();
}

bool TCALform::loadform(int qw_sample_id_in, int clone_qw_sample_id_in)
{
    try {
        // The guard lives over the whole read, so the setText calls below reach changed() without
        // marking the form modified.
        const Loading loading(*this);
        clearform();
        qw_sample_id = qw_sample_id_in;
        clone_qw_sample_id = clone_qw_sample_id_in;
        // Reading uses the clone source, while qw_sample_id stays the sample the save writes
        // under. With both ids equal this is a plain edit.
        use_qw_sample_id = clone_qw_sample_id_in;
        const Connection db = open_local_db();
        const Params key{{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), kCalLoc}};
        const RowSet meter = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_ph WHERE qw_sample_id = :id AND "
                                                      "parm_form_loc = :loc"),
                                       key);
        // With no meter row the meter stays empty and the check date blank, which sends the load
        // on to the meter choice below.
        if (!meter.isEmpty()) {
            fld_mtr_id = meter.text(0, QStringLiteral("fld_mtr_id")).trimmed();
            meter_ser_no = meter.text(0, QStringLiteral("meter_ser_no")).trimmed();
            meter_nm = meter.text(0, QStringLiteral("meter_nm")).trimmed();
            ui->last_nist_chk_dt->setStored(meter.text(0, QStringLiteral("last_nist_chk_dt")));
        }
        const RowSet rows = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND "
                                                     "parm_form_loc = :loc ORDER BY TableLoc"),
                                      key);
        for (int r = 0; r < rows.count(); ++r) {
            // TableLoc 1 to 3 selects buffer 0 to 2. Rows with any other TableLoc are skipped, and
            // a later row with the same TableLoc overwrites an earlier one.
            const int i = rows.value(r, QStringLiteral("TableLoc")).toInt() - 1;
            if (i < 0 || i > 2)
                continue;
            Buffer& b = buf[i];
            const auto text = [&](const char* column) { return rows.text(r, QLatin1String(column)).trimmed(); };
            b.lotnum_info->setText(text("LotDescription"));
            b.std_temp_va->setText(text("std_temp_va"));
            b.mtr_rdng_va->setText(text("mtr_rdng_va"));
            b.table_va->setText(text("table_va"));
            b.slope_va->setText(text("slope_va"));
            b.mv_va->setText(text("milivolts_va"));
            // Any nonzero recal_fg checks the box; saveform writes -1 for a checked box.
            b.recal->setChecked(rows.value(r, QStringLiteral("recal_fg")).toInt() != 0);
            b.aftr_rdng_va->setText(text("aftr_rdng_va"));
            // The error is not read: it is computed from the buffer's values as they show.
            takeLot(stds[i], rows, r);
        }
        // The serial number and name read from the row are replaced by the meter table's texts for
        // fld_mtr_id. The model number is filled only there.
        if (!fld_mtr_id.isEmpty())
            readMeterText();
    } catch (const brix::db::DbError& e) {
        // Any database error during the read ends the load with a message and false.
        return loadFailed(e);
    }
    if (fld_mtr_id.isEmpty()) {
        // A calibration without a meter starts with the choice of the meter.
        try {
            // This runs after the Loading guard has ended, so a meter chosen here counts as a
            // change.
            meterClick();
        } catch (const brix::db::DbError& e) {
            return loadFailed(e);
        }
        // Set even when no meter is picked, so a new calibration opens with the save panel shown.
        setModified();
    }
    // The errors are computed here, after the guard, from the values just shown.
    refresh();
    return true;
}

// Logs the error and shows it over the parent. It returns false so that callers can return its
// result directly.
bool TCALform::loadFailed(const brix::db::DbError& e)
{
    qCWarning(brix::log::modules) << "alkalinity calibration not loaded:" << e.message();
    MessageBox::error(parentWidget(), QStringLiteral("The calibration could not be read:\n%1").arg(e.message()));
    return false;
}

void TCALform::readMeterText()
{
    // When read_ph_meter finds no meter, the texts of a default ph_meter_type are used.
    const ph_meter_type m = read_ph_meter(open_local_db(), fld_mtr_id).value_or(ph_meter_type());
    meter_nm = m.meter_nm;
    meter_model_no = m.meter_model_no;
    meter_ser_no = m.meter_ser_no;
    // Shown as serial(name), e.g. "A12(Lab)".
    ui->meter_info->setText(meter_ser_no + QLatin1Char('(') + meter_nm + QLatin1Char(')'));
}

// check_ph_buffer compares each buffer's table value with its meter reading. A flag colours the
// error field light yellow; otherwise the field takes back the application's base colour, so a
// cleared flag leaves no colour behind.
void TCALform::computeErrors()
{
    for (int i = 0; i < 3; ++i) {
        Buffer& b = buf[i];
        const ph_buffer_check c = check_ph_buffer(b.table_va->text().trimmed(), b.mtr_rdng_va->text().trimmed());
        QPalette pal = b.error_pct_va->palette();
        pal.setColor(QPalette::Base, c.flagged ? QColor(brix::ui::winColor(brix::ui::colors::LightYellow))
                                               : QApplication::palette(b.error_pct_va).color(QPalette::Base));
        b.error_pct_va->setPalette(pal);
        if (!c.complete) {
            b.error_pct_va->clear();
            continue;
        }
        // The shown and the stored texts come separately from check_ph_buffer; the stored one is
        // cut to the 10 characters of its field.
        b.error_pct_va->setText(c.shown);
        stds[i].error_pct_va = c.stored.left(10);
    }
}

void TCALform::refresh()
{
    // While loading this does nothing, and the refresh that loadform makes afterwards does the
    // work.
    if (isLoading())
        return;
    {
        // The errors are written under a guard of their own, so these fills are never taken for
        // edits.
        const Loading loading(*this);
        computeErrors();
    }
    // The save/cancel panel shows only while the form is modified and the close panel otherwise;
    // the default button follows the panel shown.
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

void TCALform::changed()
{
    // Fills that loadform, refresh and meterClick make under a Loading guard stop here.
    if (isLoading())
        return;
    setModified();
    refresh();
}

bool TCALform::checkNumbers()
{
    // Checks buffer by buffer, field by field in list order. Blank passes; the first text that is
    // no number is refused, focusing that edit and naming it, e.g. "Buffer 2, Slope".
    for (int i = 0; i < 3; ++i) {
        const Buffer& b = buf[i];
        const QList<QPair<ButtonEdit*, const char*>> fields{{b.std_temp_va, "Buffer Temp (deg C)"},
                                                            {b.table_va, "Theoretical pH from Table"},
                                                            {b.mtr_rdng_va, "Recorder/ Live Reading"},
                                                            {b.aftr_rdng_va, "Reading After Adj."},
                                                            {b.slope_va, "Slope"},
                                                            {b.mv_va, "Millivolts"}};
        for (const auto& [e, caption] : fields) {
            if (brix::text::isNumberOrBlank(e->text()))
                continue;
            brix::ui::showRefusal(this,
                                  brix::text::notANumberMessage(
                                      QStringLiteral("Buffer %1, %2").arg(i + 1).arg(QLatin1String(caption)), e->text()),
                                  e, brix::ui::MsgKind::Warning);
            return false;
        }
    }
    return true;
}

bool TCALform::checkDate()
{
    // A date that is none would be stored empty: the save waits until it is put right.
    if (ui->last_nist_chk_dt->isTextValid())
        return true;
    brix::ui::showRefusal(this, not_a_date_message(brix::ui::fieldCaption(ui->last_nist_chk_dt), ui->last_nist_chk_dt->text()),
                          ui->last_nist_chk_dt, brix::ui::MsgKind::Warning);
    return false;
}

bool TCALform::saveform()
{
    // Nothing is written until every reading is a number or blank and the date is valid. All
    // writes run in store_sample_rows' callback on one connection, and its result tells whether
    // they were stored.
    if (!checkNumbers() || !checkDate())
        return false;
    const bool stored = store_sample_rows(this, QStringLiteral("calibration"), qw_sample_id, [&](const Connection& db) {
        // Keyed by qw_sample_id, not by the clone source, so a cloned calibration is written under
        // the new sample.
        const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), kCalLoc}};
        Params meter = key;
        bool ok = false;
        // A meter id that is no whole number is stored as NULL.
        const int meterId = fld_mtr_id.toInt(&ok);
        meter.insert(QStringLiteral("mtr"), ok ? QVariant(meterId) : QVariant());
        meter.insert(QStringLiteral("ser"), meter_ser_no.trimmed());
        meter.insert(QStringLiteral("nm"), meter_nm.trimmed());
        meter.insert(QStringLiteral("chk"), ui->last_nist_chk_dt->storedValue());
        // The update runs first; when it matches no row, the meter row is inserted, so each sample
        // and location keeps a single row.
        if (db.exec(QStringLiteral("UPDATE qw_sample_fldparm_ph SET fld_mtr_id = :mtr, meter_ser_no = :ser, meter_nm = :nm, "
                                   "last_nist_chk_dt = :chk WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                    meter) == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, fld_mtr_id, meter_ser_no, "
                                   "meter_nm, last_nist_chk_dt) VALUES (:id, :loc, :mtr, :ser, :nm, :chk)"),
                    meter);
        // The readings are replaced whole: all rows at the location are deleted, then three are
        // inserted with TableLoc 1 to 3, blank buffers included.
        db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND parm_form_loc = :loc"), key);
        for (int i = 0; i < 3; ++i) {
            const Buffer& b = buf[i];
            const ph_std_type& s = stds[i];
            Params row = key;
            row.insert(QStringLiteral("n"), i + 1);
            row.insert(QStringLiteral("table_va"), b.table_va->text().trimmed());
            row.insert(QStringLiteral("mtr_rdng_va"), b.mtr_rdng_va->text().trimmed());
            row.insert(QStringLiteral("std_temp_va"), b.std_temp_va->text().trimmed());
            row.insert(QStringLiteral("LotDescription"), b.lotnum_info->text().trimmed());
            row.insert(QStringLiteral("recal_fg"), b.recal->isChecked() ? -1 : 0);
            row.insert(QStringLiteral("slope_va"), b.slope_va->text().trimmed());
            row.insert(QStringLiteral("milivolts_va"), b.mv_va->text().trimmed());
            // The error comes from stds, as computeErrors last stored it, not from the shown
            // field.
            row.insert(QStringLiteral("error_pct_va"), s.error_pct_va);
            row.insert(QStringLiteral("aftr_rdng_va"), b.aftr_rdng_va->text().trimmed());
            row.insert(QStringLiteral("lotnum_std_va"), s.lotnum_std_va);
            row.insert(QStringLiteral("lotnum_ser_no"), s.lotnum_ser_no);
            row.insert(QStringLiteral("lotnum_prep_dt"), textOrNull(s.lotnum_prep_dt));
            row.insert(QStringLiteral("lotnum_exp_dt"), textOrNull(s.lotnum_exp_dt));
            row.insert(QStringLiteral("lotnum_yarb_id_no"), s.lotnum_yarb_id_no);
            row.insert(QStringLiteral("Zell_ID"), s.Zell_ID);
            row.insert(QStringLiteral("lotnum_desc"), s.lotnum_desc);
            row.insert(QStringLiteral("lotnum_ty_nm"), s.lotnum_ty_nm);
            row.insert(QStringLiteral("parm_cd"), s.parm_cd);
            row.insert(QStringLiteral("meth_cd"), s.meth_cd);
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                                   "mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, "
                                   "aftr_rdng_va, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, "
                                   "lotnum_yarb_id_no, Zell_ID, lotnum_desc, lotnum_ty_nm, parm_cd, meth_cd) VALUES (:id, :loc, "
                                   ":n, :table_va, :mtr_rdng_va, :std_temp_va, :LotDescription, :recal_fg, :slope_va, "
                                   ":milivolts_va, :error_pct_va, :aftr_rdng_va, :lotnum_std_va, :lotnum_ser_no, "
                                   ":lotnum_prep_dt, :lotnum_exp_dt, :lotnum_yarb_id_no, :Zell_ID, :lotnum_desc, "
                                   ":lotnum_ty_nm, :parm_cd, :meth_cd)"),
                    row);
        }
        // A qw_sample_fldparm row at the calibration location is inserted only when it is missing.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"), key)
                 .isValid())
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc) VALUES (:id, :loc)"), key);
        // Every lot parameter row of the sample is removed, alkphlotparm1 to alkphlotparm3 among
        // them, before the rows of the current lots are written.
        db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc LIKE :like"),
                {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("like"), QStringLiteral("%alkphlotparm%")}});
        for (int i = 0; i < 3; ++i) {
            const ph_std_type& s = stds[i];
            // A buffer adds a row only when its lot has both a parameter code and a Yarb-I lot
            // number; that number becomes the row's fld_va.
            if (s.parm_cd.trimmed().isEmpty() || s.lotnum_yarb_id_no.trimmed().isEmpty())
                continue;
            db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_cd, meth_cd, parm_form_loc, fld_va) "
                                   "VALUES (:id, :parm, :meth, :loc, :va)"),
                    {{QStringLiteral("id"), qw_sample_id},
                     {QStringLiteral("parm"), s.parm_cd},
                     {QStringLiteral("meth"), s.meth_cd},
                     {QStringLiteral("loc"), QStringLiteral("alkphlotparm%1").arg(i + 1)},
                     {QStringLiteral("va"), s.lotnum_yarb_id_no}});
        }
    });
    if (!stored)
        return false;
    // After a save, the sample's own rows are the source, so later reads no longer go to the clone
    // source.
    clone_qw_sample_id = qw_sample_id;
    use_qw_sample_id = qw_sample_id;
    return true;
}

void TCALform::lotClick(int i)
{
    bool ok = false;
    // The chooser opens on the buffer's current lot, or on -1 when there is none. get_lot may
    // change index through the pointer, and a nonzero return means a lot was picked.
    int index = stds[i].lotnum_index_va.toInt(&ok);
    if (!ok)
        index = -1;
    int chosen = 0;
    {
        // The window is hidden while the chooser is up, but only if it was shown. The guard and
        // the library both go when the block ends, before the lot is read.
        const brix::ui::HideWhileModal hide(isVisible() ? this : nullptr);
        const brix::Library lib(QStringLiteral("Lirrow.dll"), QStringLiteral("Unable to Load Lirrow DLL"));
        // If the library has no get_lot entry, chosen stays 0 and nothing changes.
        if (const auto getLot = lib.entry<get_lot_t>("get_lot"))
            chosen = getLot(QStringLiteral("PH_BUF"), QString(), &index);
    }
    if (chosen != 0) {
        // The picked lot is read back by its index. A missing row, or a refusal from lotFits,
        // keeps the buffer's lot as it was.
        const RowSet lot = open_local_db().select(QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_index_va = :i"),
                                                  {{QStringLiteral("i"), index}});
        if (!lot.isEmpty() && lotFits(this, lot)) {
            ph_std_type& s = stds[i];
            s.lotnum_index_va = QString::number(index);
            takeLot(s, lot, 0);
            bool dayOk = false;
            const double exp = brix::text::isoToTDateTime(s.lotnum_exp_dt, &dayOk);
            const QString expText = dayOk ? brix::text::fromTDateTime(exp).toString(QStringLiteral("MM/dd/yyyy")) : QString();
            // The lot edit shows the value, the lot number and the expiry as MM/dd/yyyy; the
            // expiry is left empty when the date doesn't parse.
            buf[i].lotnum_info->setText(s.lotnum_std_va + QStringLiteral(" : ") + s.lotnum_ser_no + QStringLiteral(" :  ") +
                                        QStringLiteral(" :  ") + expText);
            setModified();
        }
    }
    refresh();
}

void TCALform::meterClick()
{
    int meterId = 0;
    int chosen = 0;
    {
        const brix::ui::HideWhileModal hide(isVisible() ? this : nullptr);
        const brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
        if (const auto select = lib.entry<select_qwfield_meter_t>("select_qwfield_meter"))
            chosen = select(QStringLiteral("ph"), &meterId);
    }
    // Only a nonzero answer with a positive meter id replaces fld_mtr_id.
    if (chosen != 0 && meterId > 0) {
        fld_mtr_id = QString::number(meterId);
        setModified();
    }
    {
        // The meter text is read again in every case, under a guard, so filling it is no edit. The
        // form becomes modified only through the setModified above.
        const Loading loading(*this);
        readMeterText();
    }
    refresh();
}

void TCALform::cancelEdit()
{
    brix::guardHandler([this] {
        // Back to what is stored; a calibration that can no longer be read keeps what it shows.
        if (confirmDiscard() && !loadform(qw_sample_id, qw_sample_id))
            setModified();
        refresh();
    });
}

// Opens the sample's own calibration. The result is -1 whether the load failed or the window was
// shown.
int open_ph_calibration(int qw_sample_id, QWidget* parent)
{
    TCALform form(parent);
    if (!form.loadform(qw_sample_id, qw_sample_id))
        return -1;
    show_alk_window(form, parent);
    return -1;
}

#include "moc_phcalformsrc.cpp"
