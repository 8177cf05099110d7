#pragma once
// The sampling conditions of a ground-water sample: the water's colour, clarity and odour, the sampling
// point, what the sample touched, and the weather (qw_sample_gw and the weather columns of qw_sample).

#include "sampcondsrc.h"

#include <QList>

#include <memory>

namespace Ui {
class TgwSampCondForm;
}
namespace brix::ui {
class ButtonEdit;
}
class QCheckBox;

class TgwSampCondForm : public sampcond::CondForm {
    Q_OBJECT

public:
    explicit TgwSampCondForm(QWidget* parent = nullptr);
    ~TgwSampCondForm() override;

    // Fills the form from the sample; in clone mode nothing is read and the form waits for Save.
    void loadform(int id, clonemodetype mode) override;

protected:
    // The weather columns, the sample's status and its qw_sample_gw row.
    bool saveform() override;

private:
    QList<brix::ui::ButtonEdit*> textFields() const;
    QList<brix::ui::ButtonEdit*> siteFields() const;
    QList<brix::ui::ButtonEdit*> weatherFields() const;
    QList<QCheckBox*> contactBoxes() const;

    std::unique_ptr<Ui::TgwSampCondForm> ui;
};
