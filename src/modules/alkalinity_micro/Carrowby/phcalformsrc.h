#pragma once
// The pH-meter calibration of the alkalinity titration of one sample: the meter, the date of its last
// check against a NIST thermometer and up to three buffers with their lots, readings, slope and
// millivolts. Its rows stand at the form location "alkphcal", beside the pH parameter's own calibration.

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QDate>
#include <QString>

#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class TCALform;
}
namespace brix::ui {
class ButtonEdit;
}

// The buffer lot of one calibration row, as the lot list gave it; texts are cut to the widths of the
// earlier Windows release. Dates are stored days ("YYYY-MM-DD 00:00:00") or empty.
struct ph_std_type {
    QString lotnum_index_va;
    QString error_pct_va;       // 10
    QString lotnum_std_va;      // 20
    QString lotnum_ser_no;      // 40
    QString lotnum_ty_nm;       // 100
    QString lotnum_prep_dt;
    QString lotnum_exp_dt;
    QString parm_cd;            // 5
    QString meth_cd;            // 5
    QString lotnum_yarb_id_no;  // 5
    QString Zell_ID;            // 15
    QString lotnum_desc;        // 100
};

class TCALform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TCALform(QWidget* parent = nullptr);
    ~TCALform() override;

    // False (the user told) when the rows cannot be read.
    bool loadform(int qw_sample_id_in, int clone_qw_sample_id_in);

protected:
    // Cancel puts back what is stored and leaves the window open.
    void cancelEdit() override;

private:
    struct Buffer {
        brix::ui::ButtonEdit* lotnum_info;
        brix::ui::ButtonEdit* std_temp_va;
        brix::ui::ButtonEdit* table_va;
        brix::ui::ButtonEdit* mtr_rdng_va;
        QLineEdit* error_pct_va;
        QCheckBox* recal;
        brix::ui::ButtonEdit* aftr_rdng_va;
        brix::ui::ButtonEdit* slope_va;
        brix::ui::ButtonEdit* mv_va;
    };

    void clearform();
    bool loadFailed(const brix::db::DbError& e);
    void readMeterText();
    void refresh();
    void computeErrors();
    // False, with the field named, while a reading holds no number; nothing is stored then.
    bool checkNumbers();
    // False, with the field named, while the date of the last NIST check is no date.
    bool checkDate();
    bool saveform();
    void changed();
    void lotClick(int i);
    void meterClick();

    std::unique_ptr<Ui::TCALform> ui;
    Buffer buf[3];
    ph_std_type stds[3];
    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
    QString fld_mtr_id, meter_ser_no, meter_model_no, meter_nm;
};

// Shows the calibration of the sample modally over `parent` and returns -1 whatever the user did.
int open_ph_calibration(int qw_sample_id, QWidget* parent = nullptr);
