#pragma once
// The sampling conditions of a surface-water sample: the stream's colour, cross section, flow, stage,
// mixing, bottom and sampling location (qw_sample_sw), the weather (qw_sample and the coded or numeric
// weather parameters in qw_sample_fxd_parm) and one sampling-condition field parameter
// (qw_sample_fldparm at "samplecondparm1"). The conditions of another sample can be imported.

#include "sampcondsrc.h"

#include <QList>

#include <memory>

namespace Ui {
class TswSampCondForm;
}
namespace brix::ui {
class ButtonEdit;
}
class QAction;
class QLineEdit;

class TswSampCondForm : public sampcond::CondForm {
    Q_OBJECT

public:
    explicit TswSampCondForm(QWidget* parent = nullptr);
    ~TswSampCondForm() override;

    // Outside clone mode: fills the form from the sample `id`, which the form then edits. In clone mode
    // `id` is the sample to import from: its weather code and sampling-condition parameter come in
    // orange, waiting to be confirmed by leaving the field, and the observations of the visit are
    // emptied; the form still edits its own sample.
    void loadform(int id, clonemodetype mode) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool saveform() override;
    void saved() override;

private:
    void loadFields(int id, clonemodetype mode);
    void paintform();
    // The colour of the field's Tag, or red while a number field holds no number.
    void paint(brix::ui::ButtonEdit* field);
    void markNumber(brix::ui::ButtonEdit* field);
    QString fieldName(brix::ui::ButtonEdit* field) const;
    // False, with every refused field named and the first of them taken to, while a number field holds
    // no number or the weather shown is no weather code; nothing is stored then.
    bool checkform();
    void fieldLeft(brix::ui::ButtonEdit* field);
    void showSampCondParm();
    bool isWaiting(brix::ui::ButtonEdit* field) const;

    void p00041Click();
    void sampcondparm1_btClick();
    void numberPad(brix::ui::ButtonEdit* field);
    void importClick();

    QList<brix::ui::ButtonEdit*> taggedFields() const;
    QList<brix::ui::ButtonEdit*> textFields() const;
    QList<brix::ui::ButtonEdit*> numberFields() const;

    std::unique_ptr<Ui::TswSampCondForm> ui;
    QAction* m_import;
    QLineEdit* parm_sampcondparm1;
    QLineEdit* meth_sampcondparm1;
    int clone_qw_sample_id = 0;
    int use_qw_sample_id = 0;
};
