/*
 * Edits the ground-water details of one water-quality sample: the chosen water level and its well
 * values, the purge factor, method and number of purges, the flow rate, the pump period and the
 * sample depth. loadform reads qw_sample, the sample's qw_sample_gw row and its field parameters
 * into the fields, and WLPurge holds the water level that the derived volumes, pump period and
 * pump depths are worked out from. Each entry change runs through markChanged to setform, which
 * swaps the CLOSE panel for the Save/Cancel panel. Save upserts qw_sample_gw and writes the flow
 * rate, pump period and water-level parameter rows in one transaction; levels are chosen or edited
 * through entry points loaded from the Tobrin library.
 */
#include "QWWLformsrc.h"

#include "ui_QWWLformsrc.h"

#include "buttonkeys.h"

#include "common/conndbsrc.h"
#include "common/entries/Dulvaine.h"
#include "common/entries/Tobrin.h"
#include "common/parameter_utils.h"
#include "common/qw_parm_interface_src.h"
#include "common/qw_sample_IOtools_src.h"
#include "common/qwcommonutilitiessrc.h"
#include "common/statusInfoSrc.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/numtext.h"
#include "platform/ui/refusals.h"
#include "platform/ui/windowkit.h"
#include "platform/ui/colors.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <optional>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::ui::ButtonEdit;
using brix::ui::MessageBox;
using brix::ui::winColor;
namespace colors = brix::ui::colors;

namespace {

// The library and its failure text are handed to brix::Library on each edit or choice of a water
// level.
const QString kTobrin = QStringLiteral("Tobrin.dll");
const QString kTobrinFailure = QStringLiteral("Unable to Load Tobrin DLL");

// Turns the level index text into a key for the database: " 42 " gives 42, while an empty or
// non-numeric text such as "4a" gives a null value, so a form without a level stores NULL rather
// than 0 or an empty string.
QVariant keyOrNull(const QString& text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(key) : QVariant();
}

}  // namespace

TTobrinForm::TTobrinForm(QWidget* parent) : EditWindow(parent), ui(std::make_unique<Ui::TTobrinForm>())
{
    ui->setupUi(this);
    // The form ends through CLOSE or Cancel only: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The family codes are set once here; loadform's clearing loop skips these two fields so they
    // survive every reload.
    ui->parm_fam_cd_tobrin->setText(QStringLiteral("tobrin"));
    ui->parm_fam_cd_wlparm2->setText(QStringLiteral("smdpt"));
    // At its minimum the spin box shows a blank, which numPurgesText reads as "no number chosen".
    ui->num_purges->setSpecialValueText(QStringLiteral(" "));

    // The level value cannot be typed; it only changes when WLPurge is loaded from the level
    // editor or picker.
    ui->va_tobrin->setReadOnly(true);
    ui->va_tobrin->addButton(QString(), QIcon(), QStringLiteral("Choose or edit the water level"));
    ui->va_wlparm2->setReadOnly(true);
    ui->va_wlparm2->addButton(QString(), QIcon(), QStringLiteral("Enter the sample depth"));
    for (ButtonEdit* f : {ui->va_frwl, ui->va_pmppr})
        f->addButton(QString(), QIcon(), QStringLiteral("Number pad"));
    // What the form shows but the user does not type is told apart from the entries by its background,
    // and Tab goes from entry to entry; a click still selects a value to copy.
    const QColor shown = palette().color(QPalette::Window);
    for (ButtonEdit* f : {ui->casing_volume, ui->purge_volume, ui->calc_pumpPeriod, ui->DP_FRM_MP, ui->DP_FRM_LSD,
                          ui->DP_FRM_MSL}) {
        f->setReadOnly(true);
        f->setColor(shown);
        f->lineEdit()->setFocusPolicy(Qt::ClickFocus);
    }
    for (QLineEdit* e : {ui->C28, ui->C16, ui->C79, ui->C323, ui->C83, ui->wl_dt_info, ui->gw_casing_mat,
                         ui->gw_well_type, ui->gw_pri_use}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, shown);
        e->setPalette(p);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    for (QWidget* f : {static_cast<QWidget*>(ui->bt_tobrin), static_cast<QWidget*>(ui->bt_wlparm2)})
        f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Long level descriptions and well texts show from their start, the whole text in the hint.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (QLineEdit* e : {ui->C28, ui->C16, ui->C79, ui->C323, ui->C83})
        e->setMinimumWidth(em * 8);
    for (QLineEdit* e : {ui->wl_dt_info, ui->gw_casing_mat, ui->gw_well_type, ui->gw_pri_use})
        e->setMinimumWidth(em * 14);
    ui->va_tobrin->setMinimumWidth(em * 10);

    ellisand::openButtonByKey(ui->va_tobrin);
    ellisand::openButtonByKey(ui->va_wlparm2);
    ellisand::openButtonByKey(ui->va_frwl);
    ellisand::openButtonByKey(ui->va_pmppr);

    // Wraps a member handler so that each connected signal runs it inside brix::guardHandler.
    const auto guarded = [this](void (TTobrinForm::*handler)()) {
        return [this, handler] { brix::guardHandler([&] { (this->*handler)(); }); };
    };
    connect(ui->btSaveReadings, &QPushButton::clicked, this, guarded(&TTobrinForm::btSaveReadingsClick));
    setCancelButton(ui->btCancel);
    setCloseButton(ui->btClose);
    setEscapeCancels(true);
    connect(ui->btClearWL, &QPushButton::clicked, this, guarded(&TTobrinForm::btClearWLClick));
    connect(ui->btPurgeLog, &QPushButton::clicked, this, guarded(&TTobrinForm::btPurgeLogClick));
    connect(ui->va_tobrin, &ButtonEdit::buttonClicked, this, guarded(&TTobrinForm::va_tobrinPropertiesButtonClick));
    connect(ui->va_wlparm2, &ButtonEdit::buttonClicked, this, guarded(&TTobrinForm::va_smdptPropertiesButtonClick));
    connect(ui->va_frwl, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([&] { sampleentry::numberPad(ui->va_frwl); }); });
    connect(ui->va_pmppr, &ButtonEdit::buttonClicked, this,
            [this] { brix::guardHandler([&] { sampleentry::numberPad(ui->va_pmppr); }); });

    // The flow-rate handler also redoes the purge volume, and the diameter factor redoes the three
    // pump depths; the method and pump period only mark the form changed.
    connect(ui->num_purges, &QSpinBox::valueChanged, this, guarded(&TTobrinForm::numPurgesChanged));
    connect(ui->va_frwl, &ButtonEdit::textChanged, this, guarded(&TTobrinForm::flowRateChanged));
    connect(ui->diameterfactor, &QComboBox::currentTextChanged, this, guarded(&TTobrinForm::diameterFactorChanged));
    connect(ui->cbGWPurgeMethod, &QComboBox::currentTextChanged, this, guarded(&TTobrinForm::markChanged));
    connect(ui->va_pmppr, &ButtonEdit::textChanged, this, guarded(&TTobrinForm::markChanged));
    // A flow rate or pump period that is no number is marked as it is typed, and Save names it.
    for (ButtonEdit* f : {ui->va_frwl, ui->va_pmppr})
        brix::ui::markWhileNotNumber(f);
}

TTobrinForm::~TTobrinForm() = default;

// For example, with the spin box at its minimum this gives "", and at 3 it gives "3".
QString TTobrinForm::numPurgesText() const
{
    // No number of purges chosen yet shows and stores as empty.
    return ui->num_purges->value() == ui->num_purges->minimum() ? QString()
                                                                : QString::number(ui->num_purges->value());
}

// ---------------------------------------------------------------------------------------------------
// Loading

bool TTobrinForm::loadform(int qw_sample_id_in, clonemodetype mode_in)
{
    // While loading is held, setform returns at once; it is ended before the setform call at the
    // end so that call takes effect.
    Loading loading(*this);
    clonemode = mode_in;
    // Every value field is emptied except status buttons and the two family codes, so nothing from
    // a previous sample lingers; this happens even when the sample turns out to be missing.
    for (ButtonEdit* f : findChildren<ButtonEdit*>())
        if (!qobject_cast<brix::ui::StatusButton*>(f) && f != ui->parm_fam_cd_tobrin && f != ui->parm_fam_cd_wlparm2)
            f->setText(QString());

    qw_sample_id = qw_sample_id_in;
    const Connection db = open_local_db();
    const Params id{{QStringLiteral("qw_sample_id"), qw_sample_id}};
    const RowSet sample =
        db.select(QStringLiteral("SELECT qw_sample.* FROM qw_sample WHERE qw_sample.qw_sample_id = :qw_sample_id"), id);
    // With no qw_sample row the form stays cleared and the caller learns of it through false.
    if (sample.isEmpty())
        return false;

    // A clone never reads the existing row, so it always takes the empty branch below.
    const RowSet gw =
        clonemode == cclone
            ? RowSet()
            : db.select(QStringLiteral(
                            "SELECT qw_sample_gw.* FROM qw_sample_gw WHERE qw_sample_gw.qw_sample_id = :qw_sample_id"),
                        id);
    if (gw.isEmpty()) {
        // Clone mode starts empty, as does a sample without a row; saving writes the sample's own row.
        if (clonemode != cclone)
            formmode = addform;
        WLPurge.clear();
        WLPurgeClass2form();
        // A clone leaves the sample depth empty as well.
        if (clonemode != cclone)
            loadSampleDepth();
    } else {
        formmode = editform;
        const auto col = [&](const char* name) { return gw.text(0, QLatin1String(name)); };
        WLPurge.WLIndex = col("WLIndex");
        // A stored factor missing from the list is added so it can be shown; an empty stored
        // factor selects nothing unless the list holds an empty item.
        const QString factor = col("Purgefactor");
        if (ui->diameterfactor->findText(factor) < 0 && !factor.isEmpty())
            ui->diameterfactor->addItem(factor);
        ui->diameterfactor->setCurrentIndex(ui->diameterfactor->findText(factor));
        // Text that is not a number becomes 0 and setValue keeps it within the spin box's range.
        ui->num_purges->setValue(col("NUM_PURGES").trimmed().toInt());
        ui->purge_volume->setText(col("PURGE_VOLUME"));
        const QString method = col("GWQWPurgeMethod").trimmed();
        if (ui->cbGWPurgeMethod->findText(method) < 0 && !method.isEmpty())
            ui->cbGWPurgeMethod->addItem(method);
        ui->cbGWPurgeMethod->setCurrentIndex(ui->cbGWPurgeMethod->findText(method));
        WLPurge.LoadHARVClass(WLPurge.WLIndex);
        WLPurgeClass2form();

        // Field parameters of the sample, joined with their units; only the value of each keyed
        // row is used, and the other outputs are discarded.
        FldparmDataset rows(
            QStringLiteral("SELECT qw_sample_fldparm.*, parm.parm_unt_tx FROM qw_sample_fldparm LEFT JOIN parm "
                           "ON qw_sample_fldparm.parm_cd = parm.parm_cd "
                           "WHERE qw_sample_fldparm.qw_sample_id = :qw_sample_id"),
            id, db);
        QString parm, meth, rmk, valq, value, cm, unit;
        read_fldparm_by_key(&rows, qw_sample_id, QStringLiteral("frwl"), parm, meth, rmk, valq, value, cm, unit);
        ui->va_frwl->setText(value);
        read_fldparm_by_key(&rows, qw_sample_id, QStringLiteral("pmppr"), parm, meth, rmk, valq, value, cm, unit);
        ui->va_pmppr->setText(value);
        loadSampleDepth();
    }
    loading.end();
    // A sample without its own row (or a clone) counts as unsaved, so setform shows Save at once;
    // setModified(false) undoes the markChanged calls made by recalculate while the fields were
    // filled.
    m_unsaved = gw.isEmpty();
    setModified(false);
    setform();
    return true;
}

// Fills the level's fields from WLPurge under a Loading guard, then redoes the casing volume and
// the values derived from it.
void TTobrinForm::WLPurgeClass2form()
{
    const Loading loading(*this);
    ui->C16->setText(WLPurge.C16);
    ui->C28->setText(WLPurge.C28);
    ui->C79->setText(WLPurge.C79);
    ui->C83->setText(WLPurge.C83);
    ui->C323->setText(WLPurge.C323);
    // Joins C235 and C709 with a space; trimming removes the stray space when one of them is
    // empty.
    ui->wl_dt_info->setText((WLPurge.C235 + QLatin1Char(' ') + WLPurge.C709).trimmed());
    ui->meth_tobrin->setText(WLPurge.WLMethod.trimmed());
    ui->parm_tobrin->setText(WLPurge.WLParam.trimmed());
    brix::ui::setCaptionWithKey(ui->lb_tobrin, WLPurge.wlInfo.trimmed());
    ui->ru_tobrin->setText(WLPurge.WLRU.trimmed());
    ui->va_tobrin->setText(WLPurge.WLValue.trimmed());
    ui->gw_casing_mat->setText(WLPurge.gw_casing_mat);
    ui->gw_well_type->setText(WLPurge.gw_well_type);
    ui->gw_pri_use->setText(WLPurge.gw_pri_use);
    for (QLineEdit* e : {ui->wl_dt_info, ui->gw_casing_mat, ui->gw_well_type, ui->gw_pri_use}) {
        e->setCursorPosition(0);
        e->setToolTip(e->text());
    }
    // The level's well values are the level's own, corrected in its editor; one that is no number is
    // marked, as the volumes and depths cannot be worked out from it.
    for (QLineEdit* e : {ui->C28, ui->C16, ui->C79, ui->C323, ui->C83}) {
        QPalette p = e->palette();
        // Red marks a well value that is neither blank nor a number; blank or numeric values keep
        // the window background.
        p.setColor(QPalette::Base, brix::text::isNumberOrBlank(e->text()) ? palette().color(QPalette::Window)
                                                                         : QColor(winColor(colors::Red)));
        e->setPalette(p);
    }
    ui->casing_volume->setText(WLPurge.Calculate_CasingVol());
    recalculate();
}

// Shows the sample's smdpt parameter, method and value; without one, or without parameter info,
// the caption falls back to "Sample Depth ()", and with no row the three fields are emptied.
void TTobrinForm::loadSampleDepth()
{
    QString value, meth, parm;
    if (get_family_fldparm(qw_sample_id, QStringLiteral("smdpt"), value, meth, parm)) {
        ui->parm_wlparm2->setText(parm);
        ui->meth_wlparm2->setText(meth);
        ui->va_wlparm2->setText(value);
        QString info;
        brix::ui::setCaptionWithKey(ui->lb_wlparm2, get_parm_meth_info(QStringLiteral("smdpt"), parm, meth, info)
                                                        ? info
                                                        : QStringLiteral("Sample Depth ()"));
    } else {
        brix::ui::setCaptionWithKey(ui->lb_wlparm2, QStringLiteral("Sample Depth ()"));
        ui->parm_wlparm2->setText(QString());
        ui->meth_wlparm2->setText(QString());
        ui->va_wlparm2->setText(QString());
    }
}

// ---------------------------------------------------------------------------------------------------
// Results

void TTobrinForm::recalculate()
{
    // flowRateChanged already refreshes the purge volume before the pump period is worked out from
    // it, so only the pump depths need a separate call.
    flowRateChanged();
    diameterFactorChanged();
}

void TTobrinForm::numPurgesChanged()
{
    const QString n = numPurgesText();
    // For example, 3 purges give calculate_purgeVol(3); with no number chosen the purge volume is
    // emptied.
    ui->purge_volume->setText(n.isEmpty() ? QString() : WLPurge.calculate_purgeVol(n.toInt()));
    markChanged();
}

void TTobrinForm::flowRateChanged()
{
    numPurgesChanged();
    // Depends on the purge volume just written by numPurgesChanged, so that call must come first.
    ui->calc_pumpPeriod->setText(
        WLPurge.calculate_pump_Period(ui->va_frwl->text().trimmed(), ui->purge_volume->text().trimmed()));
    markChanged();
}

void TTobrinForm::diameterFactorChanged()
{
    const QString factor = ui->diameterfactor->currentText();
    ui->DP_FRM_MP->setText(WLPurge.calculate_pump_depth_frm_MP(factor));
    ui->DP_FRM_LSD->setText(WLPurge.calculate_pump_depth_frm_LSD(factor));
    ui->DP_FRM_MSL->setText(WLPurge.calculate_pump_depth_frm_MSL(factor));
    markChanged();
}

void TTobrinForm::markChanged()
{
    setModified();
    setform();
}

// ---------------------------------------------------------------------------------------------------
// Showing

void TTobrinForm::showRowStatus(ButtonEdit* value, ButtonEdit* parm, QwStatusButton* status)
{
    // Without a parameter the row is unstarted on the plain background; with one it is
    // highlighted, complete when a value is present and incomplete otherwise.
    StatusCodeType s = MSUnstarted;
    value->setColor(palette().color(QPalette::Base));
    if (!parm->text().trimmed().isEmpty()) {
        value->setColor(winColor(colors::LightYellow));
        s = value->text().trimmed().isEmpty() ? MSIncomplete : MSComplete;
    }
    show_status_button(status, s);
}

void TTobrinForm::setform()
{
    if (isLoading())
        return;
    // An unsaved new row counts as a change even before any edit, so the Save/Cancel panel shows.
    const bool datachanged = isModified() || m_unsaved;
    showRowStatus(ui->va_tobrin, ui->parm_tobrin, ui->bt_tobrin);
    showRowStatus(ui->va_wlparm2, ui->parm_wlparm2, ui->bt_wlparm2);
    ui->CloseBtnPanel->setVisible(!datachanged);
    ui->editBtnPanel->setVisible(datachanged);
    // The purge log opens only when nothing is waiting to be saved.
    ui->btPurgeLog->setEnabled(!datachanged);
    ui->btSaveReadings->setDefault(datachanged);
    ui->btClose->setDefault(!datachanged);
}

// ---------------------------------------------------------------------------------------------------
// The water level, the sample depth, the purge log

void TTobrinForm::showLevel(int index)
{
    {
        // The inner scope ends the Loading guard before recalculate and setform run; otherwise
        // setform would return without updating.
        const Loading loading(*this);
        WLPurge.LoadHARVClass(index);
        WLPurgeClass2form();
    }
    recalculate();
    setModified();
    setform();
}

void TTobrinForm::va_tobrinPropertiesButtonClick()
{
    // With a level already chosen, its editor is opened, and a nonzero return reloads that level;
    // a missing entry point does nothing.
    const QString current = WLPurge.WLIndex.trimmed();
    if (!current.isEmpty()) {
        const brix::ui::HideWhileModal hidden(this);
        const brix::Library lib(kTobrin, kTobrinFailure);
        const auto edit = lib.entry<EditWaterLevel_t>("EditWaterLevel");
        if (edit && edit(current.toInt()) != 0)
            showLevel(current.toInt());
        return;
    }
    // No level is chosen yet, so the picker is started at -1 and a nonzero return shows the index
    // it wrote back.
    MessageBox::information(this, QStringLiteral("Select Water Level"));
    const brix::ui::HideWhileModal hidden(this);
    const brix::Library lib(kTobrin, kTobrinFailure);
    const auto select = lib.entry<SelectWaterLevel_t>("SelectWaterLevel");
    if (!select)
        return;
    bool ok = false;
    int index = current.toInt(&ok);
    if (!ok)
        index = -1;
    if (select(qw_sample_id, &index) != 0)
        showLevel(index);
}

void TTobrinForm::va_smdptPropertiesButtonClick()
{
    const brix::ui::HideWhileModal hidden(this);
    // A confirmed choice for the smdpt family at location wlparm2 is read back and marks the form
    // changed.
    if (do_qw_parm(qw_sample_id, QStringLiteral("smdpt"), QStringLiteral("wlparm2"), true)) {
        loadSampleDepth();
        setModified();
        setform();
    }
}

void TTobrinForm::btPurgeLogClick()
{
    // Opens the well-purge subsample log for this sample in the form's clone mode.
    sampleentry::openSubsampleLog<do_gwwellpurge_t>(this, "do_gwwellpurge", qw_sample_id, clonemode);
}

void TTobrinForm::btClearWLClick()
{
    // Declining the question leaves the level untouched; Yes empties WLPurge and recalculate marks
    // the form changed.
    if (!MessageBox::question(this, QStringLiteral(" Clear the values for the Water Level? ")))
        return;
    WLPurge.clear();
    WLPurgeClass2form();
    recalculate();
}

// ---------------------------------------------------------------------------------------------------
// Save, Cancel, CLOSE

bool TTobrinForm::checkNumbers()
{
    // Stops at the first field that is neither blank nor a number, names it in the refusal and
    // reports false.
    for (ButtonEdit* f : {ui->va_frwl, ui->va_pmppr}) {
        if (brix::text::isNumberOrBlank(f->text()))
            continue;
        brix::ui::showRefusal(this, brix::text::notANumberMessage(brix::ui::fieldCaption(f), f->text()), f,
                              brix::ui::MsgKind::Warning);
        return false;
    }
    return true;
}

void TTobrinForm::btSaveReadingsClick()
{
    // Save runs only when both numbers pass; after success the form becomes an edit of a stored
    // row, so a later Cancel reloads it. setform runs either way, so a failed save keeps the Save
    // panel.
    if (checkNumbers() && saveform(clonemode)) {
        formmode = editform;
        m_unsaved = false;
        setModified(false);
    }
    setform();
}

bool TTobrinForm::saveform(clonemodetype /*mode*/)
{
    // WLIndex becomes NULL when no numeric level index is set, and NUM_PURGES is empty when no
    // number of purges was chosen.
    const Params values{{QStringLiteral("qw_sample_id"), qw_sample_id},
                        {QStringLiteral("WLIndex"), keyOrNull(WLPurge.WLIndex)},
                        {QStringLiteral("Purgefactor"), ui->diameterfactor->currentText()},
                        {QStringLiteral("GWQWPurgeMethod"), ui->cbGWPurgeMethod->currentText().trimmed()},
                        {QStringLiteral("NUM_PURGES"), numPurgesText()},
                        {QStringLiteral("PURGE_VOLUME"), ui->purge_volume->text().trimmed()},
                        {QStringLiteral("casing_volume"), ui->casing_volume->text().trimmed()},
                        {QStringLiteral("dp_frm_lsd"), ui->DP_FRM_LSD->text().trimmed()},
                        {QStringLiteral("dp_frm_mp"), ui->DP_FRM_MP->text().trimmed()},
                        {QStringLiteral("dp_frm_msl"), ui->DP_FRM_MSL->text().trimmed()}};
    try {
        const Connection db = open_local_db();
        // Commit is only reached at the end; a DbError thrown by any step skips it.
        Transaction t(db);
        // Update first and insert when no row matched: the first save of a sample without a row
        // updates 0 rows and then inserts one.
        const int changed = db.exec(
            QStringLiteral("UPDATE qw_sample_gw SET WLIndex = :WLIndex, Purgefactor = :Purgefactor, "
                           "GWQWPurgeMethod = :GWQWPurgeMethod, NUM_PURGES = :NUM_PURGES, PURGE_VOLUME = :PURGE_VOLUME, "
                           "casing_volume = :casing_volume, dp_frm_lsd = :dp_frm_lsd, dp_frm_mp = :dp_frm_mp, "
                           "dp_frm_msl = :dp_frm_msl WHERE qw_sample_id = :qw_sample_id"),
            values);
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex, Purgefactor, GWQWPurgeMethod, "
                                   "NUM_PURGES, PURGE_VOLUME, casing_volume, dp_frm_lsd, dp_frm_mp, dp_frm_msl) "
                                   "VALUES (:qw_sample_id, :WLIndex, :Purgefactor, :GWQWPurgeMethod, :NUM_PURGES, "
                                   ":PURGE_VOLUME, :casing_volume, :dp_frm_lsd, :dp_frm_mp, :dp_frm_msl)"),
                    values);

        // The flow rate and the pump period are written even when empty, so an emptied one is not kept.
        FldparmDataset rows(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_fldparm.qw_sample_id = "
                                           ":qw_sample_id"),
                            {{QStringLiteral("qw_sample_id"), qw_sample_id}}, db);
        // The writer keeps its error to itself; when the disk refused it, the step is lost and the next
        // statement says so in the database's own words, which are the ones to show.
        const auto written = [&db](bool ok, const QString& what) {
            if (ok)
                return;
            db.scalar(QStringLiteral("SELECT 1"));
            throw DbError(what);
        };
        // Both rows are written with fixed parameter codes, and a refused write is turned into a
        // DbError carrying the given text.
        written(write_fldparm_by_key(&rows, qw_sample_id, QStringLiteral("frwl"), QStringLiteral("00059"), QString(),
                                     QString(), QString(), ui->va_frwl->text().trimmed(), QString()),
                QStringLiteral("The flow rate could not be written."));
        written(write_fldparm_by_key(&rows, qw_sample_id, QStringLiteral("pmppr"), QStringLiteral("72004"), QString(),
                                     QString(), QString(), ui->va_pmppr->text().trimmed(), QString()),
                QStringLiteral("The pump period could not be written."));

        // The water level is written only when the sample has a form location for the tobrin
        // family; with no parameter chosen the row at that location is deleted instead.
        QString location;
        if (get_parm_form_loc(qw_sample_id, QStringLiteral("tobrin"), location)) {
            if (!ui->parm_tobrin->text().trimmed().isEmpty())
                write_fldparm_at_loc(qw_sample_id, location, ui->parm_tobrin->text().trimmed(),
                                     ui->meth_tobrin->text().trimmed(), QString(), QString(),
                                     ui->va_tobrin->text().trimmed(), QString());
            else
                delete_fldparm_at_loc(qw_sample_id, location);
        }
        mark_sample_updated(qw_sample_id);
        t.commit();
    } catch (const DbError& e) {
        // The database's message follows the fixed text; false leaves the form modified so the
        // entries can be saved again.
        MessageBox::error(this, QStringLiteral("The water level was not saved.\n") + e.message());
        return false;
    }
    return true;
}

void TTobrinForm::cancelEdit()
{
    // A form that opened without a row of its own (or empty, to be filled anew) has nothing to go back
    // to: left untouched it closes at once; with entries made it asks first, and Yes lets them go.
    sampleentry::cancelToStored(*this, clonemode == cclone || formmode == addform, [this] {
        // Reloading with the same sample and clone mode brings back the stored values and clears
        // the modified flag before the panels are reset.
        loadform(qw_sample_id, clonemode);
        setform();
    });
}

#include "moc_QWWLformsrc.cpp"
