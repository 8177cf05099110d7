#pragma once
// The sampling conditions of a ground-water sample: the water's colour, clarity and odour, the sampling
// point, what the sample touched, and the weather (qw_sample_gw and the weather columns of qw_sample).

#include "sampcondsrc.h"

#include <QDialog>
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

    // Fills the form from the sample; in clone mode nothing is read and the form opens changed.
    void loadform(int id, clonemodetype mode) override;

private:
    // The weather columns, the sample's status and its qw_sample_gw row, in one transaction. False, with
    // the reason shown and the entries kept, when nothing was stored.
    bool saveform();
    void setform() override;
    void changed();
    void btSaveReadingsClick();
    QList<brix::ui::ButtonEdit*> textFields() const;
    QList<QCheckBox*> contactBoxes() const;

    std::unique_ptr<Ui::TgwSampCondForm> ui;
};
