#pragma once
// The pH form: the field-parameter frame for the family "ph" with the meter's check against three pH
// buffers (each with its reagent lot, temperature, the theoretical pH read from the buffer's table, the
// meter's reading, the error, slope, millivolts, a recalibrated tick and the reading after adjustment).
// Besides the frame's rows it stores three calibration rows per location and one result row per buffer
// lot that carries a national lot identifier.

#include "fieldparmframe.h"

#include <array>
#include <memory>

namespace Ui {
class Tqw_phpanel;
}

// The lot of one buffer row, as copied from LU_LotNumber (or from the stored calibration row).
struct ph_std_type {
    QString lotnum_index_va;  // empty when the row has no lot chosen in this form
    QString error_pct_va;     // the error as last computed, without the flag mark
    QString lotnum_std_va;
    QString lotnum_ser_no;
    QString lotnum_ty_nm;
    double lotnum_prep_dt = 0;  // day only; 0 = none
    double lotnum_exp_dt = 0;
    QString parm_cd;
    QString meth_cd;
    QString lotnum_yarb_id_no;
    QString Zell_ID;
    QString lotnum_desc;
};

class Tqw_phform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_phform(QWidget* parent = nullptr);
    ~Tqw_phform() override;

protected:

    void clearFamily() override;
    bool offersOrigin(const QString& code) const override;
    bool isSubsampleMode() const override;
    void showStoredResult(const QString& text) override;
    void loadFamilyRows(const brix::db::Connection& db, bool cloning) override;
    void afterLoad(bool cloning) override;
    void beforeSetform() override;
    bool saveFamilyRows(const brix::db::Connection& db) override;
    bool savePostRows(const brix::db::Connection& db) override;

private:
    struct BufferRow {
        brix::ui::ButtonEdit* lotnum_info = nullptr;
        brix::ui::ButtonEdit* std_temp_va = nullptr;
        brix::ui::ButtonEdit* table_va = nullptr;
        brix::ui::ButtonEdit* mtr_rdng_va = nullptr;
        brix::ui::ButtonEdit* error_pct_va = nullptr;
        brix::ui::ButtonEdit* slope_va = nullptr;
        brix::ui::ButtonEdit* mv_va = nullptr;
        QCheckBox* recal = nullptr;
        brix::ui::ButtonEdit* aftr_rdng_va = nullptr;
    };

    // Shows each complete row's error (flagged beyond 0.2 pH units) and keeps it for the save; true when
    // a row is flagged. Flagging never blocks a save.
    bool check_standards();
    // The lot picker of buffer row n (1..3).
    void lotnum_info_1PropertiesButtonClick(int n);

    std::unique_ptr<Ui::Tqw_phpanel> panel;
    std::array<BufferRow, 3> rows;
    std::array<ph_std_type, 3> stds;
    // The final value as stored, to see whether the value computed on opening differs from it.
    QString m_storedResult;
};
