#pragma once
// The dissolved-oxygen form: the field-parameter frame for the family "do" with two blocks of its own.
// The calibration block holds the meter's reading before and after adjustment, the medium of the drift
// check, the temperature, pressure and conductance at calibration and from them the table reading and
// salinity factor; the sample block shows the sample's own water temperature, barometric pressure and
// conductance (each editable through its own family's form) and from them the table reading, the
// salinity factor and the percent saturation of the final value. The family's detail row is one per
// sample, shared by every dissolved-oxygen location of it.

#include "fieldparmframe.h"

#include <memory>

namespace Ui {
class Tqw_docalpanel;
class Tqw_dosamplepanel;
}

// A companion result of the sample (water temperature, conductance, barometric pressure): where it is
// stored and its final value. Texts are cut to the widths the earlier Windows release kept.
struct fld_parm_type {
    QString parm_cd;        // at most 5
    QString meth_cd;        // at most 5
    QString parm_fam_cd;    // not filled here
    QString parm_info;      // not filled here
    QString fld_mtr_id;     // not filled here
    QString meter_ser_no;   // not filled here
    QString meter_nm;       // not filled here
    QString parm_form_loc;  // at most 20
    QString fld_va;         // at most 20
};

class Tqw_doform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_doform(QWidget* parent = nullptr);
    ~Tqw_doform() override;

    // The stored result of family `parm_fam_cd` of this sample into `record`: the sample's own result
    // row at a location that the sample's own parameter map gives to the family. Without one, the
    // record is emptied and takes the location the map gives the family (where that family's form will
    // store a new result), or no location.
    void read_family_row(const QString& parm_fam_cd, fld_parm_type& record) const;

protected:
    void clearFamily() override;
    void loadDetail(const brix::db::RowSet& row, bool cloning) override;
    void loadResult(const brix::db::RowSet& row, bool cloning) override;
    void afterLoad(bool cloning) override;
    void detailColumns(brix::db::Params& columns) override;

private:
    // Table reading and salinity factor of the calibration block, from its temperature, pressure and
    // conductance.
    void cal_wt_vaPropertiesChange();
    // Table reading, salinity factor and percent saturation of the sample block.
    void wt_vaPropertiesChange();
    // Opens the companion family's form for this sample and takes its stored value back.
    void companionButtonClick(const QString& parm_fam_cd, fld_parm_type& record, brix::ui::ButtonEdit* box);
    // The sample block's computed boxes, all at once.
    void showSampleComputation(const QString& saturation, const QString& factor);

    std::unique_ptr<Ui::Tqw_docalpanel> cal;
    std::unique_ptr<Ui::Tqw_dosamplepanel> smp;
    fld_parm_type wt;
    fld_parm_type sc;
    fld_parm_type bp;
    // What the sample computation gave on opening (empty without a stored result, or while cloning).
    QString m_loadSaturation;
    QString m_loadFactor;
};
