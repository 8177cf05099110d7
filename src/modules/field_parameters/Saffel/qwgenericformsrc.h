#pragma once
// The sulfide sniff test: the field-parameter frame cut down to the parameter and method, a Yes/No
// answer ("Sulfide Odor") that sets the remark, and the result comment. No meter, check date, value
// qualifier, units or "Final Value From"; only the sample's result row is stored. CLOSE writes nothing.

#include "fieldparmframe.h"

#include "platform/ui/buttonedit.h"

#include <QComboBox>

class Tqw_slsnfform : public fieldparm::FieldParmFrame {
    Q_OBJECT

public:
    explicit Tqw_slsnfform(QWidget* parent = nullptr);

protected:
    void newLocationPickers() override;
    void loadResult(const brix::db::RowSet& row, bool cloning) override;
    void setFinalValue(const QString& text) override;
    QString finalValue() const override;
    void showStoredResult(const QString& text) override;

private:
    void sulf_odorPropertiesChange();
    void showAnswer(const QVariant& stored);

    QComboBox* fld_va = nullptr;
    // The remark as free text; the frame's remark list (hidden) holds the same text for load and save.
    brix::ui::ButtonEdit* rmk_cd = nullptr;
};
