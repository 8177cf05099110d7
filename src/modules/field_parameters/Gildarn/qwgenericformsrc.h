#pragma once
// The turbidity form: the field-parameter frame for the family "tur" with the six calibration standards
// (each with its lot of family "TUR_STD"), the times of collection and measurement, the sample's dilution
// and the date the meter was last calibrated. Nothing is computed from the standards or the dilution;
// the final value is the frame's (median of the readings, or the subsample's median or average) and
// shows in final_va.

#include "fieldparmframe.h"
#include "turcalrulessrc.h"

#include <QCheckBox>
#include <QLineEdit>

#include <array>
#include <memory>

namespace Ui {
class TurPanel;
}

class Tturcalform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tturcalform(QWidget* parent = nullptr);
    ~Tturcalform() override;

protected:
    void clearFamily() override;
    void loadDetail(const brix::db::RowSet& row, bool cloning) override;
    void loadFamilyRows(const brix::db::Connection& db, bool cloning) override;
    void afterLoad(bool cloning) override;
    void setFinalValue(const QString& text) override;
    QString finalValue() const override;
    bool checkform(QString& message) override;
    void detailColumns(brix::db::Params& columns) override;
    bool saveFamilyRows(const brix::db::Connection& db) override;

private:
    void lotnum_info_1PropertiesButtonClick(brix::ui::ButtonEdit* edit);
    turcal::tur_std_boxes stdBoxes() const;

    std::unique_ptr<Ui::TurPanel> panel;
    brix::ui::ButtonEdit* final_va = nullptr;
    QString fld_va;  // the final value shown in final_va
    turcal::tur_stds stds;
    std::array<brix::ui::ButtonEdit*, turcal::kStdRows> lotnum_info{};
    std::array<brix::ui::ButtonEdit*, turcal::kStdRows> std_temp_va{};
    std::array<brix::ui::ButtonEdit*, turcal::kStdRows> init_rdng_va{};
    std::array<brix::ui::ButtonEdit*, turcal::kStdRows> aftr_rdng_va{};
};
