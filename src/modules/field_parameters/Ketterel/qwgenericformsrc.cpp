#include "qwgenericformsrc.h"

#include "dissolvedOcalcssrc.h"
#include "ui_qwdocalpanel.h"
#include "ui_qwdosamplepanel.h"

#include "common/conndbsrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/qw_parm_interface_src.h"

#include <utility>

using brix::db::Params;
using brix::db::RowSet;
using brix::ui::ButtonEdit;

namespace {

const QString kDriftField = QStringLiteral("drft_chk_do_rdng_cd");

fieldparm::FieldParmFamily dissolvedOxygen()
{
    fieldparm::FieldParmFamily f;
    f.code = QStringLiteral("do");
    f.caption = QStringLiteral("Dissolved Oxygen");
    f.detailTable = QStringLiteral("qw_sample_fldparm_do");
    f.detailKeyedBySample = true;
    f.readingCount = 5;
    f.checkDateColumn = QStringLiteral("last_nist_chk_dt");
    return f;
}

// The widths the companion record keeps.
QString cut(const QString& text, int width)
{
    return text.trimmed().left(width);
}

}  // namespace

Tqw_doform::Tqw_doform(QWidget* parent)
    : FieldParmFrame(dissolvedOxygen(), parent),
      cal(std::make_unique<Ui::Tqw_docalpanel>()),
      smp(std::make_unique<Ui::Tqw_dosamplepanel>())
{
    setObjectName(QStringLiteral("Tqw_doform"));

    auto* calPanel = new QGroupBox(this);
    cal->setupUi(calPanel);
    addPanel(calPanel, fieldparm::PanelPlace::AfterMeter);
    auto* samplePanel = new QGroupBox(this);
    smp->setupUi(samplePanel);
    addPanel(samplePanel, fieldparm::PanelPlace::AfterResult);
    ctl.gbResult->setTitle(QStringLiteral("Sample DO"));

    // The drift-check media of the code table, valid ones in their order; the two media above stay when
    // the table cannot be read.
    QStringList media;
    if (load_valid_names(kDriftField, &media)) {
        cal->drft_chk_do_rdng_nm->clear();
        cal->drft_chk_do_rdng_nm->addItems(media);
    }
    cal->drft_chk_do_rdng_nm->setCurrentIndex(-1);

    const std::pair<ButtonEdit*, const char*> calibration[] = {
        {cal->rdng_bfr_adj_va, "Calibration reading BEFORE Adj. (mg/L)"},
        {cal->rdng_afr_adj_va, "Calibration reading AFTER Adj. (mg/L)"},
        {cal->cal_wt_va, "Calibration Temp (deg C)"},
        {cal->cal_bp_va, "Calibration Barometric Pressure (mm HG)"},
        {cal->cal_sc_va, "Calibration Conductance"}};
    for (const auto& [e, caption] : calibration) {
        e->lineEdit()->setMinimumWidth(70);
        addNumberField(e, QLatin1String(caption));
    }
    // Computed: shown, never typed.
    for (ButtonEdit* e : {cal->cal_dotbl_va, cal->cal_cf_va, smp->dotbl_va, smp->cf_va, smp->do_sat_pct}) {
        e->setReadOnly(true);
        e->lineEdit()->setMinimumWidth(70);
    }

    // What the readings' handler runs for: the check dates, the calibration readings and the medium.
    for (QWidget* w : {static_cast<QWidget*>(cal->do_zero_chk_dt), static_cast<QWidget*>(cal->rdng_bfr_adj_va),
                       static_cast<QWidget*>(cal->rdng_afr_adj_va), static_cast<QWidget*>(cal->drft_chk_do_rdng_nm)})
        watchReading(w);
    for (ButtonEdit* e : {cal->cal_wt_va, cal->cal_bp_va, cal->cal_sc_va})
        connect(e, &ButtonEdit::textChanged, this,
                [this] { brix::guardHandler([this] { cal_wt_vaPropertiesChange(); }); });
    // The sample's conditions decide the stored table reading and factor: one typed here that is no
    // number would leave them empty without a word. What they show as stored is the companion's own
    // result, corrected in its own form: told, never refused here.
    const auto companionNote = [](const char* result) {
        return QStringLiteral("It is the sample's stored %1 result: correct it in that form, opened by the button "
                              "beside the box. Until then no saturation is computed from it.")
            .arg(QLatin1String(result));
    };
    heldNumberField(smp->wt_va, QStringLiteral("Sample Temp (deg C)"), [this] { return wt.fld_va; },
                    companionNote("Water Temperature"));
    heldNumberField(smp->bp_va, QStringLiteral("Sample Barometric Pressure (mm HG)"), [this] { return bp.fld_va; },
                    companionNote("Barometric Pressure"));
    heldNumberField(smp->sc_va, QStringLiteral("Sample Conductance"), [this] { return sc.fld_va; },
                    companionNote("Specific Conductance"));
    // The zero-check date is stored as its day: a text that is no date would be stored empty.
    dateField(cal->do_zero_chk_dt, cal->lbZeroChk->text());
    for (ButtonEdit* e : {smp->wt_va, smp->bp_va, smp->sc_va}) {
        e->lineEdit()->setMinimumWidth(70);
        connect(e, &ButtonEdit::textChanged, this, [this] { brix::guardHandler([this] { wt_vaPropertiesChange(); }); });
    }

    // The sample's own companion results, each opened in its family's form.
    struct Companion {
        ButtonEdit* box;
        const char* family;
        fld_parm_type* record;
        const char* hint;
    };
    for (const Companion& c : {Companion{smp->wt_va, "wt", &wt, "Water temperature of the sample"},
                               Companion{smp->bp_va, "bp", &bp, "Barometric pressure of the sample"},
                               Companion{smp->sc_va, "sc", &sc, "Specific conductance of the sample"}}) {
        const int index = c.box->addButton(QStringLiteral("..."), QIcon(), QString::fromLatin1(c.hint));
        c.box->button(index)->setObjectName(QStringLiteral("btCompanion"));
        ButtonEdit* box = c.box;
        const QString family = QString::fromLatin1(c.family);
        fld_parm_type* record = c.record;
        connect(box, &ButtonEdit::buttonClicked, this, [this, box, family, record, index](int clicked) {
            if (clicked == index)
                brix::guardHandler([&] { companionButtonClick(family, *record, box); });
        });
    }
}

Tqw_doform::~Tqw_doform() = default;

// ---- load -------------------------------------------------------------------------------------------

void Tqw_doform::clearFamily()
{
    cal->do_zero_chk_dt->clear();
    for (ButtonEdit* e : {cal->rdng_bfr_adj_va, cal->rdng_afr_adj_va, cal->cal_wt_va, cal->cal_bp_va, cal->cal_sc_va,
                          cal->cal_cf_va, cal->cal_dotbl_va, smp->wt_va, smp->bp_va, smp->sc_va, smp->cf_va,
                          smp->dotbl_va, smp->do_sat_pct})
        e->setText(QString());
    smp->lbsupersatwarning->clear();
    cal->drft_chk_do_rdng_nm->setCurrentIndex(-1);
    wt = {};
    sc = {};
    bp = {};
    m_loadSaturation.clear();
    m_loadFactor.clear();
}

void Tqw_doform::read_family_row(const QString& parm_fam_cd, fld_parm_type& record) const
{
    const brix::db::Connection db = open_local_db();
    const Params params{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("fam"), parm_fam_cd.trimmed()}};
    // The sample's own result at a location its own parameter map gives to the family: never a row of
    // another sample, nor a location only another sample's map names.
    const RowSet row = db.select(
        QStringLiteral("SELECT f.parm_cd, f.meth_cd, f.fld_va, f.parm_form_loc "
                       "FROM (qw_sample s INNER JOIN qw_parm_map_detail d ON s.qw_parm_map_id = d.qw_parm_map_id) "
                       "INNER JOIN qw_sample_fldparm f ON f.qw_sample_id = s.qw_sample_id "
                       "AND f.parm_form_loc = d.parm_form_loc "
                       "WHERE s.qw_sample_id = :id AND d.parm_fam_cd = :fam AND d.parm_fxd_fg <> 0 "
                       "ORDER BY d.parm_loc_id LIMIT 1"),
        params);
    if (!row.isEmpty()) {
        record.parm_cd = cut(row.text(0, QStringLiteral("parm_cd")), 5);
        record.meth_cd = cut(row.text(0, QStringLiteral("meth_cd")), 5);
        record.fld_va = cut(row.text(0, QStringLiteral("fld_va")), 20);
        record.parm_form_loc = cut(row.text(0, QStringLiteral("parm_form_loc")), 20);
        return;
    }
    // No result yet: where that family's form will store one.
    const RowSet loc = db.select(
        QStringLiteral("SELECT d.parm_form_loc FROM qw_sample s "
                       "INNER JOIN qw_parm_map_detail d ON s.qw_parm_map_id = d.qw_parm_map_id "
                       "WHERE s.qw_sample_id = :id AND d.parm_fam_cd = :fam AND d.parm_fxd_fg <> 0 "
                       "ORDER BY d.parm_loc_id LIMIT 1"),
        params);
    record.parm_cd.clear();
    record.meth_cd.clear();
    record.fld_va.clear();
    record.parm_form_loc = loc.isEmpty() ? QString() : cut(loc.text(0, QStringLiteral("parm_form_loc")), 20);
}

void Tqw_doform::loadDetail(const RowSet& row, bool cloning)
{
    // The companions are the edited sample's own; a clone source lends none.
    if (!cloning) {
        read_family_row(QStringLiteral("wt"), wt);
        read_family_row(QStringLiteral("sc"), sc);
        read_family_row(QStringLiteral("bp"), bp);
        smp->wt_va->setText(wt.fld_va);
        smp->sc_va->setText(sc.fld_va);
        smp->bp_va->setText(bp.fld_va);
    }
    if (row.isEmpty())
        return;
    auto column = [&](const char* name) {
        const QString n = QLatin1String(name);
        return row.columnIndex(n) >= 0 ? row.text(0, n).trimmed() : QString();
    };
    if (!column("do_zero_chk_dt").isEmpty())
        cal->do_zero_chk_dt->setStored(column("do_zero_chk_dt"));
    if (!cloning) {
        cal->cal_wt_va->setText(column("cal_wt_va"));
        cal->cal_bp_va->setText(column("cal_bp_va"));
        cal->cal_sc_va->setText(column("cal_sc_va"));
        cal->cal_cf_va->setText(column("cal_cf_va"));
        cal->cal_dotbl_va->setText(column("cal_dotbl_va"));
        cal->rdng_bfr_adj_va->setText(column("rdng_bfr_adj_va"));
        cal->rdng_afr_adj_va->setText(column("rdng_afr_adj_va"));
        smp->cf_va->setText(column("cf_va"));
        smp->dotbl_va->setText(column("dotbl_va"));
    }
    // The stored medium, also from a clone source. A medium no longer offered still shows, so that
    // saving the form again keeps it.
    QString name;
    QComboBox* drift = cal->drft_chk_do_rdng_nm;
    const QString code = column("drft_chk_do_rdng_cd");
    if (!code.isEmpty() && get_name_from_code(kDriftField, code, name)) {
        if (drift->findText(name) < 0)
            drift->addItem(name);
        drift->setCurrentIndex(drift->findText(name));
    } else {
        drift->setCurrentIndex(-1);
    }
}

void Tqw_doform::loadResult(const RowSet& row, bool cloning)
{
    Q_UNUSED(row);
    // The table readings are always those of the boxes now shown, whatever was stored with them.
    QString factor, saturation;
    if (do_saturation(cal->cal_bp_va->text(), cal->cal_wt_va->text(), cal->cal_sc_va->text(), factor, saturation)) {
        cal->cal_dotbl_va->setText(saturation);
        cal->cal_cf_va->setText(factor);
    } else {
        cal->cal_dotbl_va->setText(QString());
        cal->cal_cf_va->setText(QString());
    }
    if (!cloning) {
        factor.clear();
        saturation.clear();
        if (do_saturation(smp->bp_va->text(), smp->wt_va->text(), smp->sc_va->text(), factor, saturation)) {
            m_loadSaturation = saturation;
            m_loadFactor = factor;
        }
    }
}

void Tqw_doform::afterLoad(bool cloning)
{
    Q_UNUSED(cloning);
    const LoadingScope loading(*this);
    // Without a stored result, or while cloning, the sample block shows no computed values until one of
    // its three boxes changes.
    showSampleComputation(m_loadSaturation, m_loadFactor);
}

void Tqw_doform::showSampleComputation(const QString& saturation, const QString& factor)
{
    QString message, percent;
    do_percent_saturation(finalValue().trimmed(), saturation, message, percent);
    smp->do_sat_pct->setText(percent);
    smp->dotbl_va->setText(saturation);
    smp->cf_va->setText(factor);
    smp->lbsupersatwarning->setText(message);
}

// ---- computations -----------------------------------------------------------------------------------

void Tqw_doform::cal_wt_vaPropertiesChange()
{
    if (formloading)
        return;
    QString factor, saturation;
    // A failed computation shows nothing rather than a reading of other conditions.
    if (!do_saturation(cal->cal_bp_va->text(), cal->cal_wt_va->text(), cal->cal_sc_va->text(), factor, saturation)) {
        factor.clear();
        saturation.clear();
    }
    {
        const LoadingScope loading(*this);
        cal->cal_dotbl_va->setText(saturation);
        cal->cal_cf_va->setText(factor);
    }
    // The typed condition is an edit whatever the computation made of it.
    fld_vaPropertiesChange();
}

void Tqw_doform::wt_vaPropertiesChange()
{
    if (formloading)
        return;
    QString factor, saturation;
    if (!do_saturation(smp->bp_va->text(), smp->wt_va->text(), smp->sc_va->text(), factor, saturation)) {
        factor.clear();
        saturation.clear();
    }
    {
        const LoadingScope loading(*this);
        showSampleComputation(saturation, factor);
    }
    fld_vaPropertiesChange();
}

void Tqw_doform::companionButtonClick(const QString& parm_fam_cd, fld_parm_type& record, ButtonEdit* box)
{
    whileHidden([&] {
        // A companion library that cannot be loaded throws: the box and record stay as they were.
        if (do_qw_parm(qw_sample_id, parm_fam_cd, record.parm_form_loc, true)) {
            read_family_row(parm_fam_cd, record);
            box->setText(record.fld_va);  // runs the sample computation when the value changed
        }
    });
}

// ---- save -------------------------------------------------------------------------------------------

void Tqw_doform::detailColumns(Params& columns)
{
    columns.insert(QStringLiteral("do_zero_chk_dt"), cal->do_zero_chk_dt->storedValue());
    const struct {
        const char* column;
        const ButtonEdit* box;
    } texts[] = {{"cal_wt_va", cal->cal_wt_va},         {"cal_bp_va", cal->cal_bp_va},
                 {"cal_sc_va", cal->cal_sc_va},         {"cal_cf_va", cal->cal_cf_va},
                 {"cal_dotbl_va", cal->cal_dotbl_va},   {"rdng_bfr_adj_va", cal->rdng_bfr_adj_va},
                 {"rdng_afr_adj_va", cal->rdng_afr_adj_va}, {"cf_va", smp->cf_va},
                 {"dotbl_va", smp->dotbl_va}};
    for (const auto& t : texts)
        columns.insert(QLatin1String(t.column), t.box->text().trimmed());
    // A medium the code table does not know is stored as no medium.
    QString code;
    if (!get_code_from_name(kDriftField, cal->drft_chk_do_rdng_nm->currentText().trimmed(), code))
        code.clear();
    columns.insert(kDriftField, code);
}

#include "moc_qwgenericformsrc.cpp"
