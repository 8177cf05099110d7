#pragma once
// The alkalinity form: one sample's alkalinity (or acid neutralizing capacity) with up to two titrations,
// the acid used, the pH meter and the carbonate speciation, the reported titration summed up in one row.
// The results of both titrations are computed again at every change; Save stores the result rows, the
// alkalinity row, both titration rows and the acid-lot row in one transaction.

#include "AlkFunctionsSrc.h"

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class TAlkForm;
class AlkTitrationPage;
}  // namespace Ui

namespace brix::ui {
class ButtonEdit;
class Refusals;
}

enum class alk_form_mode { editform, addform };

// One result as the form names and stores it; texts copied in are cut to the column widths of the
// earlier Windows release.
struct alk_record_type {
    QString parm_form_loc;  // 20
    QString parm_info;
    QString parm_cd;        // 5
    QString meth_cd;        // 5
    QString rmk_cd;         // 1
    QString valq_cd;        // 5
    QString fld_va;         // 10
    QString result_cm;
    void clear() { *this = alk_record_type(); }
};

class TAlkForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TAlkForm(QWidget* parent = nullptr);
    ~TAlkForm() override;

    // Loads the sample `qw_sample_id_in` with the values of `clone_qw_sample_id_in` (the same sample when
    // not cloning). False, after telling the user where there is something to tell, when the form has
    // nothing to show: the caller does not show it then.
    bool loadform(int qw_sample_id_in, int clone_qw_sample_id_in);

protected:
    // Cancel puts back what is stored; a new alkalinity or a clone has nothing stored and closes.
    void cancelEdit() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Page;

    void buildPage(int n);
    void clearform();
    void readMeter(const brix::db::Connection& db);
    void readTitration(const brix::db::Connection& db, int alkIndex, int n);
    void setform();
    void calcTitration(int n, alk_titrator titrator, alk_speciation speciation);
    void checkform();
    void checkNumbers(brix::ui::Refusals& refusals) const;
    // The number fields of titration `n` (0 or 1) with their captions for messages.
    QList<QPair<QWidget*, QString>> numberFields(int n) const;
    bool saveform();
    void writeResult(const brix::db::Connection& db, const alk_record_type& r);
    int writeAlkRow(const brix::db::Connection& db);
    void writeTitration(const brix::db::Connection& db, int alkIndex, int n);
    int usedTitration() const;  // 0, 1 or -1 for none

    void changed();
    void useTitrationToggled(int n, bool on);
    void btSaveReadingsClick();
    void meterClick();
    void acidLotClick(int n);
    void titrationClick(int n);
    void timeClick(brix::ui::ButtonEdit* edit);
    void setNow(int n, bool begin);

    std::unique_ptr<Ui::TAlkForm> ui;
    std::unique_ptr<Page> pg[2];

    alk_form_mode formmode = alk_form_mode::addform;
    int qw_sample_id = 0;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
    alk_record_type f_alk, f_bcarb, f_carb;
    alk_record_type alk[2], bcarb[2], carb[2];
    QString titration[2];
    int bccount_va[2] = {0, 0};
    int ccount_va[2] = {0, 0};
    QString fld_mtr_id, meter_ser_no, meter_nm, meter_model_no;
};
