/*
 * Shows and stores a sample's specific conductance at one form location on top of the
 * field-parameter frame. The frame drives loading (clearFamily, loadDetail, loadFamilyRows),
 * redisplay (beforeSetform, then afterSetform) and saving (checkform, detailColumns,
 * saveFamilyRows, savePostRows), and this class fills in the conductance parts at each step. The
 * frame hands the final value to setFinalValue, so it lives in fld_va rather than in a box.
 * check_standards recomputes each standard's error and the corrected value corr_va from the shared
 * stds array, and final_va_corr, the stored result, shows corr_va when the correction is on and
 * fld_va otherwise. The button beside a standard's lot box opens the lot list and copies the
 * chosen lot into stds.
 */
#include "qwgenericformsrc.h"

#include "ui_qwgenericformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using fieldparm::FieldParmFamily;
using fieldparm::FieldParmFrame;
using fieldparm::PanelPlace;

namespace {

const QString kLotFamily = QStringLiteral("SC_STD");
// Passed to the lot list when a standard has no lot index that parses as a number.
constexpr int kNoLot = -999999999;

// The day of a stored date; 0 when there is none.
double storedDay(const QString& iso)
{
    // Blank text gives 0 before any parse is tried, so a NULL or empty date column reads as no
    // day.
    const QString t = iso.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = brix::text::isoToTDateTime(t, &ok);
    // Only the day part is kept, and a text that does not parse also gives 0.
    return ok ? date_only(v) : 0;
}

QVariant dayValue(double day)
{
    // A day of 0 or less, or one that cannot be formatted, is stored as a NULL string, never as a
    // date text.
    if (day > 0) {
        const QString iso = brix::text::tdatetimeToIso(day);
        if (!iso.isEmpty())
            return iso;
    }
    return QVariant(QMetaType::fromType<QString>());
}

QVariant flag(bool on)
{
    // On is stored as -1 and off as 0; every reader in this file treats any non-zero value as on.
    return on ? -1 : 0;
}

}  // namespace

FieldParmFamily Tqw_scform::familyTable()
{
    FieldParmFamily f;
    f.code = QStringLiteral("sc");
    f.caption = QStringLiteral("Specific Conductance");
    f.detailTable = QStringLiteral("qw_sample_fldparm_sc");
    // Five reading boxes; the frame builds them as ctl.readings, which the tab chain and
    // correctionField below use.
    f.readingCount = 5;
    f.checkDateColumn = QStringLiteral("last_nist_chk_dt");
    f.lotFamily = kLotFamily;
    f.frameFinalValue = false;
    return f;
}

Tqw_scform::Tqw_scform(QWidget* parent)
    : FieldParmFrame(familyTable(), parent), panel(std::make_unique<Ui::Tqw_scpanel>())
{
    setObjectName(QStringLiteral("Tqw_scform"));
    // The panel's two group boxes go to their own places in the form's stack; the holder stays empty.
    panelHolder = new QWidget(this);
    panelHolder->hide();
    panel->setupUi(panelHolder);
    addPanel(panel->p_standards, PanelPlace::AfterMeter);
    addPanel(panel->p_correction, PanelPlace::AfterReadings);
    placeFinalValueControl(panel->final_va_corr);

    // Row i of rows holds the widgets of standard i+1, and the same index is used for stds, so
    // both arrays must stay in step.
    rows = {{{panel->lotnum_info_1, panel->std_temp_va_1, panel->mtr_rdng_va_1, panel->error_pct_va_1, panel->recal_1,
              panel->aftr_rdng_va_1},
             {panel->lotnum_info_2, panel->std_temp_va_2, panel->mtr_rdng_va_2, panel->error_pct_va_2, panel->recal_2,
              panel->aftr_rdng_va_2},
             {panel->lotnum_info_3, panel->std_temp_va_3, panel->mtr_rdng_va_3, panel->error_pct_va_3, panel->recal_3,
              panel->aftr_rdng_va_3}}};

    for (int i = 0; i < holvane::kStandards; ++i) {
        const StandardRow& r = rows[i];
        const int button = r.lotnum_info->addButton(QStringLiteral("..."), QIcon(),
                                                    QStringLiteral("Choose the lot of standard %1").arg(i + 1));
        r.lotnum_info->button(button)->setObjectName(QStringLiteral("btLot"));
        // The handler gets the edit's tag as the standard's number; tags outside 1 to kStandards
        // are ignored there.
        connect(r.lotnum_info, &ButtonEdit::buttonClicked, this, [this, edit = r.lotnum_info](int) {
            brix::guardHandler([this, edit] { lotnum_info_1PropertiesButtonClick(edit->tag()); });
        });
        const QString standard = QStringLiteral("Conductance standard %1, ").arg(i + 1);
        addNumberField(r.std_temp_va, standard + QStringLiteral("Std Temp (deg C)"));
        addNumberField(r.mtr_rdng_va, standard + QStringLiteral("Inital Reading"));
        addNumberField(r.aftr_rdng_va, standard + QStringLiteral("Reading After Adj."));
        // Computed on every change of the standard or its reading; nothing typed there is kept.
        r.error_pct_va->setReadOnly(true);
        // error_pct_va is not watched: it only changes through check_standards.
        for (QWidget* w : {static_cast<QWidget*>(r.lotnum_info), static_cast<QWidget*>(r.std_temp_va),
                           static_cast<QWidget*>(r.mtr_rdng_va), static_cast<QWidget*>(r.recal),
                           static_cast<QWidget*>(r.aftr_rdng_va)})
            watchChange(w);
    }
    addNumberField(panel->cf_va, QStringLiteral("Correction factor (%)"));

    // Tab follows the panels where they stand: the standards after the parameter, the correction after
    // the readings.
    QList<QWidget*> chain{ctl.parm_info};
    // The chain starts at the parameter box and walks each standard row left to right, so standard
    // 1's after-adjustment box leads to standard 2's lot box.
    for (const StandardRow& r : rows)
        chain << r.lotnum_info << r.std_temp_va << r.mtr_rdng_va << r.error_pct_va << r.recal << r.aftr_rdng_va;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // Without readings there is no box for the correction chain to follow, so its tab order is
    // left as it is.
    if (!ctl.readings.isEmpty()) {
        const QList<QWidget*> correction{ctl.readings.last(), panel->corr_factor_fg, panel->corr_factor_ds, panel->cf_va,
                                         panel->final_va_corr};
        for (int i = 1; i < correction.size(); ++i)
            setTabOrder(correction[i - 1], correction[i]);
    }
    // CLOSE is checked here first (closeClick), then left to the frame.
    disconnect(ctl.btClose, &QPushButton::clicked, this, nullptr);
    connect(ctl.btClose, &QPushButton::clicked, this, [this] { brix::guardHandler([this] { closeClick(); }); });
    for (QWidget* w : {static_cast<QWidget*>(panel->corr_factor_fg), static_cast<QWidget*>(panel->corr_factor_ds),
                       static_cast<QWidget*>(panel->cf_va), static_cast<QWidget*>(panel->final_va_corr)})
        watchChange(w);
}

Tqw_scform::~Tqw_scform() = default;

bool Tqw_scform::correctionCalculated() const
{
    // Only the calculated choice counts; manual and none both give false.
    return panel->corr_factor_ds->currentText().trimmed() == holvane::kCalculatedCorrection;
}

// ---- load -----------------------------------------------------------------------------------------

void Tqw_scform::clearFamily()
{
    // Every box of every standard row is emptied and its recalibration tick cleared before
    // anything is loaded.
    for (const StandardRow& r : rows) {
        for (ButtonEdit* e : {r.lotnum_info, r.std_temp_va, r.mtr_rdng_va, r.error_pct_va, r.aftr_rdng_va})
            e->setText(QString());
        r.recal->setChecked(false);
    }
    // Resets all lot data, error texts and lot indexes, so a standard with no stored row starts
    // empty.
    stds = {};
    // A form that shows no stored row of its own (a new location, a clone) starts without a correction.
    panel->corr_factor_fg->setChecked(false);
    panel->corr_factor_ds->setCurrentText(holvane::kNoCorrection);
    panel->cf_va->setText(QString());
    panel->final_va_corr->setText(QString());
    fld_va.clear();
    corr_va.clear();
}

void Tqw_scform::loadDetail(const RowSet& row, bool isClone)
{
    // A clone, or a location without a detail row, keeps the correction that clearFamily switched
    // off.
    if (isClone || row.isEmpty())
        return;
    auto column = [&](const char* name) {
        const QString n = QLatin1String(name);
        // A missing column gives an invalid QVariant, whose toInt is 0, so an absent cf_fg reads
        // as no correction.
        return row.columnIndex(n) >= 0 ? row.value(0, n) : QVariant();
    };
    panel->cf_va->setText(QString());
    // auto_cf_fg picks between calculated and manual only when cf_fg is on; the stored factor is
    // shown in either case, and beforeSetform clears it again for a calculated one.
    if (column("cf_fg").toInt() != 0) {
        panel->corr_factor_fg->setChecked(true);
        panel->corr_factor_ds->setCurrentText(column("auto_cf_fg").toInt() != 0 ? holvane::kCalculatedCorrection
                                                                                : holvane::kManualCorrection);
        panel->cf_va->setText(column("cf_va").toString().trimmed());
    } else {
        panel->corr_factor_fg->setChecked(false);
        panel->corr_factor_ds->setCurrentText(holvane::kNoCorrection);
        corr_va.clear();
    }
}

void Tqw_scform::loadFamilyRows(const Connection& db, bool)
{
    // The standards come also from a clone source: a clone copies the calibration check.
    const RowSet r = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_sc_rdngs "
                                              "WHERE qw_sample_id = :id AND parm_form_loc = :loc ORDER BY TableLoc"),
                               {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}});
    for (int i = 0; i < r.count(); ++i) {
        const int n = r.value(i, QStringLiteral("TableLoc")).toInt();
        // Rows whose TableLoc lies outside 1 to kStandards are skipped; a standard without a row
        // keeps what clearFamily left.
        if (n < 1 || n > holvane::kStandards)
            continue;
        auto text = [&](const char* name) { return r.text(i, QLatin1String(name)).trimmed(); };
        const StandardRow& w = rows[n - 1];
        w.lotnum_info->setText(text("LotDescription"));
        w.std_temp_va->setText(text("std_temp_va"));
        w.mtr_rdng_va->setText(text("mtr_rdng_va"));
        w.aftr_rdng_va->setText(text("aftr_rdng_va"));
        w.recal->setChecked(r.value(i, QStringLiteral("recal_fg")).toInt() != 0);

        // error_pct_va and lotnum_index_va are not read: the error is recomputed by
        // check_standards, and the lot index stays empty until a lot is picked.
        holvane::cond_std_type& s = stds[n - 1];
        using holvane::cut;
        namespace width = holvane::width;
        s.lotnum_std_va = cut(text("lotnum_std_va"), width::lotnum_std_va);
        s.drft_chk_cond_std_cd = cut(text("drft_chk_cond_std_cd"), width::drft_chk_cond_std_cd);
        s.lotnum_ser_no = cut(text("lotnum_ser_no"), width::lotnum_ser_no);
        s.lotnum_ty_nm = cut(text("lotnum_ty_nm"), width::lotnum_ty_nm);
        s.lotnum_yarb_id_no = cut(text("lotnum_yarb_id_no"), width::lotnum_yarb_id_no);
        s.Zell_ID = cut(text("Zell_ID"), width::Zell_ID);
        s.parm_cd = cut(text("parm_cd"), width::parm_cd);
        s.meth_cd = cut(text("meth_cd"), width::meth_cd);
        s.lotnum_prep_dt = storedDay(text("lotnum_prep_dt"));
        s.lotnum_exp_dt = storedDay(text("lotnum_exp_dt"));
    }
}

// ---- final value and correction -------------------------------------------------------------------

void Tqw_scform::setFinalValue(const QString& text)
{
    // The value is held here rather than shown; afterSetform decides whether the display gets it
    // or the corrected value.
    fld_va = text;
}

QString Tqw_scform::finalValue() const
{
    return fld_va;
}

QString Tqw_scform::resultValue() const
{
    // The stored result is what the display box holds, so it is only right after afterSetform has
    // run.
    return panel->final_va_corr->text();
}

QString Tqw_scform::calc_correction_factor() const
{
    return holvane::calc_correction_factor(stds, fld_va);
}

void Tqw_scform::check_standards()
{
    const QColor flagged(brix::ui::winColor(brix::ui::colors::LightYellow));
    for (int i = 0; i < holvane::kStandards; ++i) {
        const StandardRow& w = rows[i];
        // The stored standard value and the reading in the box are compared; the error text goes
        // into stds as well, which is where saveFamilyRows takes it from.
        const holvane::StandardCheck c = holvane::check_standard(stds[i].lotnum_std_va, w.mtr_rdng_va->text());
        stds[i].error_pct_va = c.error_pct_va;
        w.error_pct_va->setText(c.shown());
        // A flagged error gets a light yellow background; any other resets the box to its own
        // palette's base colour, which also clears an earlier flag.
        w.error_pct_va->setColor(c.flagged ? flagged : QApplication::palette(w.error_pct_va->lineEdit()).color(QPalette::Base));
    }

    // corr_va is emptied first, so it stays empty while the correction is off or cannot be
    // computed.
    corr_va.clear();
    if (!panel->corr_factor_fg->isChecked())
        return;
    // A calculated factor is refilled from the standards each time; when they give none, the box
    // is left empty and corr_va comes out empty.
    if (correctionCalculated())
        panel->cf_va->setText(calc_correction_factor());
    // The factor is read back from the box, so a manual factor typed there is used in the same
    // way.
    corr_va = holvane::corrected_value(fld_va, panel->cf_va->text());
}

void Tqw_scform::beforeSetform()
{
    // setform holds formloading, so what is written here marks nothing as changed.
    if (panel->corr_factor_fg->isChecked()) {
        // Ticking the correction while the choice still says none switches it to calculated.
        if (panel->corr_factor_ds->currentText().trimmed() == holvane::kNoCorrection)
            panel->corr_factor_ds->setCurrentText(holvane::kCalculatedCorrection);
        panel->corr_factor_ds->setEnabled(true);
        panel->cf_va->show();
        const bool calculated = correctionCalculated();
        // The calculated factor comes from the standards (check_standards); only a manual one is typed.
        panel->cf_va->setButtonVisible(0, !calculated);
        panel->cf_va->setReadOnly(calculated);
        // Cleared so a stale or stored factor never lingers; check_standards, called last, puts
        // the computed one back when it exists.
        if (calculated)
            panel->cf_va->setText(QString());
    } else {
        // Turning the correction off also empties the factor, so detailColumns then stores an
        // empty cf_va.
        panel->corr_factor_ds->setCurrentText(holvane::kNoCorrection);
        panel->corr_factor_ds->setEnabled(false);
        panel->cf_va->hide();
        panel->cf_va->setText(QString());
    }
    // Runs last so it sees the correction state set above; afterSetform then shows its result.
    check_standards();
}

void Tqw_scform::afterSetform()
{
    // Example: correction on, fld_va "550" and factor "0.5" show 547.25; off shows 550 unchanged.
    panel->final_va_corr->setText(panel->corr_factor_fg->isChecked() ? corr_va : fld_va);
}

// ---- save -----------------------------------------------------------------------------------------

QString Tqw_scform::correctionProblem() const
{
    double unused = 0;
    // Checked in order: a missing or non-numeric final value is named first, since neither a typed
    // nor a calculated factor can correct it.
    if (fld_va.trimmed().isEmpty() || !brix::text::parseFloat(fld_va.trimmed(), &unused))
        return QStringLiteral("There is no final value to correct.");
    // With a final value present, a calculated correction can only fail because no two standards
    // bracket it.
    if (correctionCalculated())
        return QStringLiteral("The standards give no correction factor at the final value %1: two standards with "
                              "an initial reading must lie on either side of it.")
            .arg(fld_va.trimmed());
    // What is left is a manual correction whose factor box is empty or does not parse.
    return QStringLiteral("The correction factor is empty or not a number; type it in percent.");
}

QString Tqw_scform::correctionRefusal() const
{
    // A correction that is off, or one that gave a value, lets the save go ahead.
    if (!panel->corr_factor_fg->isChecked() || !corr_va.trimmed().isEmpty())
        return QString();
    return QStringLiteral("The correction is switched on, but no corrected value can be computed.\n%1\n"
                          "Enter what is missing, or clear the correction, then save again.")
        .arg(correctionProblem());
}

QWidget* Tqw_scform::correctionField() const
{
    // Where what is missing is typed: the first reading for a final value, the factor of a manual
    // correction; the standards a calculated one lacks may be several, and the correction's tick is where
    // it is cleared.
    double unused = 0;
    // Same test as correctionProblem's first case, so the field points to what the message names.
    const bool finalValue = !fld_va.trimmed().isEmpty() && brix::text::parseFloat(fld_va.trimmed(), &unused);
    // The first reading is offered only when the user can see it; otherwise the tick is used.
    if (!finalValue && !ctl.readings.isEmpty() && ctl.readings.first()->isVisibleTo(this))
        return ctl.readings.first();
    if (finalValue && !correctionCalculated())
        return panel->cf_va;
    return panel->corr_factor_fg;
}

bool Tqw_scform::checkform(QString& message)
{
    // The frame's own checks come first; when they fail, nothing of the correction is added.
    if (!FieldParmFrame::checkform(message))
        return false;
    // An empty corrected value would be stored as the result: the measured value would be lost.
    if (const QString refusal = correctionRefusal(); !refusal.isEmpty())
        refusals().refuse(correctionField(), refusal);
    // The message lists every refusal so far, the frame's and the one added here.
    message = refusals().lines().join(QLatin1Char('\n'));
    return !refusals().refused();
}

void Tqw_scform::closeClick()
{
    // CLOSE stores a final value that changed under the form (the subsample log); an empty corrected
    // value must not replace the stored result that way either.
    const QString refusal = correctionRefusal();
    if (!refusal.isEmpty()) {
        // Only a stored, non-blank result is at risk of being replaced; with nothing stored, the
        // close goes on normally.
        const QVariant stored = open_local_db().scalar(
            QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
            {{QStringLiteral("id"), use_qw_sample_id}, {QStringLiteral("loc"), parm_form_loc.trimmed()}});
        if (!stored.toString().trimmed().isEmpty()) {
            // The close stops here, and the user is shown the refusal and pointed at the field to
            // fix.
            brix::ui::showRefusal(this, refusal, correctionField(), brix::ui::MsgKind::Information);
            return;
        }
    }
    // Every case not stopped above ends in the frame's own close.
    btCloseClick();
}

void Tqw_scform::detailColumns(Params& columns)
{
    const bool on = panel->corr_factor_fg->isChecked();
    columns.insert(QStringLiteral("cf_fg"), flag(on));
    // auto_cf_fg is on only when the correction itself is on and calculated; off always stores
    // both flags as 0.
    columns.insert(QStringLiteral("auto_cf_fg"), flag(on && correctionCalculated()));
    columns.insert(QStringLiteral("cf_va"), on ? panel->cf_va->text().trimmed() : QString());
}

bool Tqw_scform::saveFamilyRows(const Connection& db)
{
    // Keyed by qw_sample_id, the sample being saved, even when the form was filled from a clone
    // source.
    const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), parm_form_loc}};
    // Every old row of the location goes first, so the inserts below never meet a duplicate
    // TableLoc.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_sc_rdngs WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
            key);
    // Three rows whatever was entered: the standards' places stay fixed.
    for (int i = 0; i < holvane::kStandards; ++i) {
        const StandardRow& w = rows[i];
        const holvane::cond_std_type& s = stds[i];
        Params p = key;
        // TableLoc is the standard's position plus one, the value loadFamilyRows maps back to rows
        // and stds.
        p.insert(QStringLiteral("n"), i + 1);
        p.insert(QStringLiteral("mtr"), w.mtr_rdng_va->text().trimmed());
        p.insert(QStringLiteral("temp"), w.std_temp_va->text().trimmed());
        p.insert(QStringLiteral("lot"), w.lotnum_info->text().trimmed());
        p.insert(QStringLiteral("aftr"), w.aftr_rdng_va->text().trimmed());
        // The error comes from the last check_standards run, not from the box, which also carries
        // a percent sign.
        p.insert(QStringLiteral("err"), s.error_pct_va.trimmed());
        p.insert(QStringLiteral("drft"), s.drft_chk_cond_std_cd.trimmed());
        p.insert(QStringLiteral("ser"), s.lotnum_ser_no.trimmed());
        // Dates of 0 become NULL through dayValue.
        p.insert(QStringLiteral("prep"), dayValue(s.lotnum_prep_dt));
        p.insert(QStringLiteral("exp"), dayValue(s.lotnum_exp_dt));
        p.insert(QStringLiteral("recal"), flag(w.recal->isChecked()));
        p.insert(QStringLiteral("yarb"), s.lotnum_yarb_id_no.trimmed());
        p.insert(QStringLiteral("std"), s.lotnum_std_va.trimmed());
        p.insert(QStringLiteral("zell"), s.Zell_ID.trimmed());
        p.insert(QStringLiteral("desc"), s.lotnum_desc.trimmed());
        p.insert(QStringLiteral("parm"), s.parm_cd.trimmed());
        p.insert(QStringLiteral("meth"), s.meth_cd.trimmed());
        const int stored = db.exec(
            QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, mtr_rdng_va, "
                           "std_temp_va, LotDescription, aftr_rdng_va, error_pct_va, drft_chk_cond_std_cd, lotnum_ser_no, "
                           "lotnum_prep_dt, lotnum_exp_dt, recal_fg, lotnum_yarb_id_no, lotnum_std_va, Zell_ID, "
                           "lotnum_desc, parm_cd, meth_cd) VALUES (:id, :loc, :n, :mtr, :temp, :lot, :aftr, :err, :drft, "
                           ":ser, :prep, :exp, :recal, :yarb, :std, :zell, :desc, :parm, :meth)"),
            p);
        // Any insert that does not report exactly one row throws, so the save fails instead of
        // leaving a location with fewer rows than standards.
        if (stored != 1)
            throw DbError(QStringLiteral("The readings of standard %1 were not stored.").arg(i + 1));
    }
    // Always true; every failure leaves by the exception above.
    return true;
}

void Tqw_scform::save_lot_parms(const Connection& db)
{
    // One set per sample, whatever the conductance location: saving any location replaces it. Only these
    // three locations: other lot rows of the sample (pH buffers, alkalinity) are not ours.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                           "AND parm_form_loc IN ('sclotparm1', 'sclotparm2', 'sclotparm3')"),
            {{QStringLiteral("id"), qw_sample_id}});
    for (int i = 0; i < holvane::kStandards; ++i) {
        const holvane::cond_std_type& s = stds[i];
        // A standard needs both a parameter code and a lot id to be stored; any other is left out,
        // and its location stays absent after the delete.
        if (s.parm_cd.trimmed().isEmpty() || s.lotnum_yarb_id_no.trimmed().isEmpty())
            continue;
        const int stored = db.exec(
            QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_cd, meth_cd, parm_form_loc, fld_va) "
                           "VALUES (:id, :parm, :meth, :loc, :va)"),
            {{QStringLiteral("id"), qw_sample_id},
             {QStringLiteral("parm"), s.parm_cd.trimmed()},
             {QStringLiteral("meth"), s.meth_cd.trimmed()},
             {QStringLiteral("loc"), QStringLiteral("sclotparm%1").arg(i + 1)},
             {QStringLiteral("va"), s.lotnum_yarb_id_no.trimmed()}});
        if (stored != 1)
            throw DbError(QStringLiteral("The lot of standard %1 was not stored with the sample.").arg(i + 1));
    }
}

bool Tqw_scform::savePostRows(const Connection& db)
{
    // Runs after the family rows, with the same connection passed in.
    save_lot_parms(db);
    return true;
}

// ---- lot of a standard ----------------------------------------------------------------------------

void Tqw_scform::lotnum_info_1PropertiesButtonClick(int n)
{
    // n is the standard's number, 1 to kStandards; any other number does nothing.
    if (n < 1 || n > holvane::kStandards)
        return;
    holvane::cond_std_type& s = stds[n - 1];

    whileChoosingLot([&] {
        bool ok = false;
        // An index that is empty or not a number, as after every load, is sent to the lot list as
        // kNoLot.
        int index = s.lotnum_index_va.trimmed().toInt(&ok);
        if (!ok)
            index = kNoLot;
        // When the list reports no choice, the standard is left unchanged.
        if (!select_lot(kLotFamily, index))
            return;
        // The index is recorded before the lookup, so it is kept even when the lot is not found
        // below.
        s.lotnum_index_va = QString::number(index);

        const RowSet lot = open_local_db().select(
            QStringLiteral("SELECT lotnum_ser_no, lotnum_std_va, lotnum_exp_dt, lotnum_prep_dt, lotnum_ty_nm, "
                           "lotnum_yarb_id_no, Zell_ID, parm_cd, meth_cd FROM LU_LotNumber WHERE lotnum_index_va = :ix"),
            {{QStringLiteral("ix"), index}});
        // A missing lot leaves the previous lot's values in place.
        if (lot.isEmpty())
            return;
        auto text = [&](const char* name) { return lot.text(0, QLatin1String(name)).trimmed(); };
        using holvane::cut;
        namespace width = holvane::width;
        s.lotnum_ser_no = cut(text("lotnum_ser_no"), width::lotnum_ser_no);
        s.lotnum_std_va = cut(text("lotnum_std_va"), width::lotnum_std_va);
        s.lotnum_exp_dt = storedDay(text("lotnum_exp_dt"));
        s.lotnum_prep_dt = storedDay(text("lotnum_prep_dt"));
        s.lotnum_ty_nm = cut(text("lotnum_ty_nm"), width::lotnum_ty_nm);
        s.lotnum_yarb_id_no = cut(text("lotnum_yarb_id_no"), width::lotnum_yarb_id_no);
        s.Zell_ID = cut(text("Zell_ID"), width::Zell_ID);
        s.parm_cd = cut(text("parm_cd"), width::parm_cd);
        s.meth_cd = cut(text("meth_cd"), width::meth_cd);
        // The lot as the earlier release listed it: value, lot number, an empty type place, expiry day.
        const QString expiry = s.lotnum_exp_dt > 0 ? date_to_str(s.lotnum_exp_dt) : QString();
        // Example: value 1000, serial A12 and no expiry give "1000 : A12 :   :  ", trimmed to
        // "1000 : A12 :   :".
        rows[n - 1].lotnum_info->setText((text("lotnum_std_va") + QStringLiteral(" : ") + text("lotnum_ser_no")
                                          + QStringLiteral(" :  ") + QStringLiteral(" :  ") + expiry)
                                             .trimmed());
        // Set here because the lot data in stds has no box that would report a change.
        datachanged = true;
    });
}

#include "moc_qwgenericformsrc.cpp"
