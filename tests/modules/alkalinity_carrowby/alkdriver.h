#pragma once
// What the alkalinity tests share: a ground-water sample with its map, the form's fields by name, and
// the sample's stored rows in a form the tests compare.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Carrowby.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace alktest {

using brix::db::Connection;
using brix::db::Params;
using sampletest::addPhMeter;

inline const QString kAlkLoc = QStringLiteral("gwalkfldparm1");
inline const QString kBcarbLoc = QStringLiteral("gwbcarbfldparm1");
inline const QString kCarbLoc = QStringLiteral("gwcarbfldparm1");

// A ground-water sample of the default map, status `status`.
inline int groundWaterSample(const Connection& db, int status = 3)
{
    const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Zandrick Spring Well"));
    return sampletest::addSample(db, 2, site, QStringLiteral("2026-06-10 09:45:00"), status,
                                 sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
}

// A stored alkalinity calibration of `sample`: the meter row and two buffers.
inline void storeCalibration(const Connection& db, int sample, int meter)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, fld_mtr_id, meter_ser_no, meter_nm, "
                           "last_nist_chk_dt) VALUES (:id, 'alkphcal', :m, 'PH-77', 'Pellmark', '2026-03-02 00:00:00')"),
            {{QStringLiteral("id"), sample}, {QStringLiteral("m"), meter}});
    for (int n = 1; n <= 2; ++n)
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                               "mtr_rdng_va) VALUES (:id, 'alkphcal', :n, '7.00', '7.0' || :n)"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("n"), n}});
}

// A stored first titration of `sample`: incremental, digital, "Simple Mass-Balance", end points at
// counts 40 and 400; `beginAt` (ISO, may be empty) its begin.
inline void storeSimpleTitration(const Connection& db, int sample, const QString& beginAt = QString())
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:id, :loc)"),
            {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kAlkLoc}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_index, alk_titration_num, "
                           "alk_titration_type, titrator_type_cd, speciation_type, alk_samp_fltr_fg, alk_samp_vol_va, "
                           "alk_acid_normality_va, alk_acid_corr_factor, cnt_nrc_va, cnt_nrbc_va, use_titration_fg, "
                           "alk_begin_dt) VALUES (:id, :ai, 1, 'Incremental Equivalence', 'Digital Titrator', "
                           "'Simple Mass-Balance', -1, 100, '1.6', 1, '40', '400', -1, :begin)"),
            {{QStringLiteral("id"), sample},
             {QStringLiteral("ai"), db.lastInsertId()},
             {QStringLiteral("begin"), beginAt.isEmpty() ? QVariant() : QVariant(beginAt)}});
}

// The database a test starts from: one ground-water sample (groundWaterSample); WithMeter adds the pH
// meter, Calibrated also the sample's stored calibration with it.
struct AlkDb {
    enum Meter { NoMeter, WithMeter, Calibrated };
    brixtest::TempProgram program;
    Connection db;
    int meter = 0;
    int sample = 0;

    bool open(Meter m = NoMeter)
    {
        if (!program.makeDatabase())
            return false;
        db = program.db();
        if (m != NoMeter) {
            meter = addPhMeter(db);
            // The make and model of a meter of these tests are invented ones.
            db.exec(QStringLiteral("UPDATE lu_meter SET meter_nm = 'Pellmark', meter_model_no = 'PX-21' WHERE meter_id = :m"),
                    {{QStringLiteral("m"), meter}});
        }
        sample = groundWaterSample(db);
        if (m == Calibrated)
            storeCalibration(db, sample, meter);
        return true;
    }
};

// The alkalinity form of `sample` opened for editing, as the field-readings list opens it.
inline int callEdit(int sample)
{
    const brix::Library lib(QStringLiteral("Carrowby.dll"), QStringLiteral("Unable to Load Carrowby"));
    const auto entry = lib.entry<do_qw_alk_parm_t>("do_qw_alk_parm");
    return entry ? entry(sample, QStringLiteral("alk"), kAlkLoc) : 1234;
}

// The text a field of the form shows, whatever kind of field it is.
inline QString text(QWidget* form, const QString& name)
{
    QWidget* w = form->findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<brix::ui::ButtonEdit*>(w))
        return b->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
    return QStringLiteral("<no %1>").arg(name);
}

// Types into a field as the user would (a list takes the text as its choice).
inline bool type(QWidget* form, const QString& name, const QString& value)
{
    QWidget* w = form->findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(value);
    } else if (auto* b = qobject_cast<brix::ui::ButtonEdit*>(w)) {
        b->setText(value);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setCurrentText(value);
        else
            c->setCurrentIndex(c->findText(value));
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setChecked(value == QLatin1String("ticked"));
    } else {
        return false;
    }
    return true;
}

// A titration typed in full: 400 counts of 1.60 N acid on 100 mL, advanced speciation at pH 8.3.
inline void typeTitration(QWidget* form, int n)
{
    const QString s = QStringLiteral("_%1").arg(n);
    for (const auto& [name, value] : {std::pair{"alk_samp_vol_va", "100"}, std::pair{"alk_acid_normality_va", "1.60"},
                                      std::pair{"alk_acid_corr_factor", "1.00"}, std::pair{"alk_samp_temp_va", "25"},
                                      std::pair{"alk_samp_cond_va", "500"}, std::pair{"start_ph_va", "8.3"},
                                      std::pair{"cnt_nrc_va", "40"}, std::pair{"cnt_nrbc_va", "400"},
                                      std::pair{"alk_initals", "JQP"}})
        type(form, QLatin1String(name) + s, QLatin1String(value));
}

// Rows of a sample as "column=value" lines, for comparing.
inline QStringList rows(const Connection& db, const QString& sql, int sample)
{
    const brix::db::RowSet r = db.select(sql, {{QStringLiteral("id"), sample}});
    QStringList out;
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells;
        for (int c = 0; c < r.columns().size(); ++c)
            cells << r.value(i, c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Everything the alkalinity form and its calibration write for a sample, in a fixed order.
inline QStringList everything(const Connection& db, int sample)
{
    QStringList all;
    all << rows(db, QStringLiteral("SELECT parm_form_loc, parm_cd, meth_cd, rmk_cd, valq_cd, fld_va, result_cm, clone_parm "
                                   "FROM qw_sample_fldparm WHERE qw_sample_id = :id ORDER BY parm_form_loc"),
                sample);
    all << rows(db, QStringLiteral("SELECT * FROM qw_sample_fldparm_alk WHERE qw_sample_id = :id"), sample);
    all << rows(db, QStringLiteral("SELECT * FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id ORDER BY alk_titration_num"),
                sample);
    all << rows(db, QStringLiteral("SELECT * FROM qw_sample_fldparm_ph WHERE qw_sample_id = :id"), sample);
    all << rows(db, QStringLiteral("SELECT * FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id ORDER BY TableLoc"),
                sample);
    all << rows(db, QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), sample);
    return all;
}

}  // namespace alktest
