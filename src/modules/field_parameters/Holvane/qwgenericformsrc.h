#pragma once
// The specific-conductance result of a sample at one form location: the field-parameter frame plus the
// meter's check against up to three conductance standards picked from the lot list, and an optional
// correction of the final value by a percentage, typed or interpolated from the standards' errors. The
// corrected (or plain) final value is what is stored as the result, and the standards' lots are stored as
// results of the sample (the "sclotparm" rows).

#include "fieldparmframe.h"
#include "scstandardssrc.h"

#include <QCheckBox>
#include <QString>

#include <array>
#include <memory>

namespace Ui {
class Tqw_scpanel;
}

class Tqw_scform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_scform(QWidget* parent = nullptr);
    ~Tqw_scform() override;

    static fieldparm::FieldParmFamily familyTable();

protected:
    void clearFamily() override;
    void loadDetail(const brix::db::RowSet& row, bool cloning) override;
    void loadFamilyRows(const brix::db::Connection& db, bool cloning) override;
    void beforeSetform() override;
    void afterSetform() override;
    void setFinalValue(const QString& text) override;
    QString finalValue() const override;
    QString resultValue() const override;
    bool checkform(QString& message) override;
    void detailColumns(brix::db::Params& columns) override;
    bool saveFamilyRows(const brix::db::Connection& db) override;
    bool savePostRows(const brix::db::Connection& db) override;

private:
    struct StandardRow {
        brix::ui::ButtonEdit* lotnum_info;
        brix::ui::ButtonEdit* std_temp_va;
        brix::ui::ButtonEdit* mtr_rdng_va;
        brix::ui::ButtonEdit* error_pct_va;
        QCheckBox* recal;
        brix::ui::ButtonEdit* aftr_rdng_va;
    };

    bool correctionCalculated() const;
    void check_standards();
    QString calc_correction_factor() const;
    void save_lot_parms(const brix::db::Connection& db);
    void lotnum_info_1PropertiesButtonClick(int n);
    // Why no corrected value can be computed while the correction is on.
    QString correctionProblem() const;
    // The message that refuses to store an empty corrected value; empty when there is a value to store.
    QString correctionRefusal() const;
    // Where the user corrects what correctionRefusal names.
    QWidget* correctionField() const;
    void closeClick();

    std::unique_ptr<Ui::Tqw_scpanel> panel;
    QWidget* panelHolder = nullptr;
    std::array<StandardRow, holvane::kStandards> rows{};

    QString fld_va;   // the final value of the readings or the subsample
    QString corr_va;  // the corrected value; empty when no correction applies
    holvane::Standards stds;
};
