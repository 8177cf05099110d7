#pragma once
// The sampling conditions of a ground-water sample: the water's colour, clarity and odour, the sampling
// point, what the sample touched, and the weather (qw_sample_gw and the weather columns of qw_sample).

#include "common/qwtypes.h"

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

class TgwSampCondForm : public QDialog {
    Q_OBJECT

public:
    explicit TgwSampCondForm(QWidget* parent = nullptr);
    ~TgwSampCondForm() override;

    // Fills the form from the sample; in clone mode nothing is read and the form opens changed.
    void loadform(int qw_sample_id, clonemodetype mode);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The weather columns, the sample's status and its qw_sample_gw row, in one transaction. False, with
    // the reason shown and the entries kept, when nothing was stored.
    bool saveform();
    void setform();
    void changed();
    void btSaveReadingsClick();
    void btCancelxClick();
    void btCloseClick();
    QList<brix::ui::ButtonEdit*> textFields() const;
    QList<QCheckBox*> contactBoxes() const;

    std::unique_ptr<Ui::TgwSampCondForm> ui;
    bool closeok = false;
    clonemodetype clonemode = cedit;
    bool formloading = false;
    bool datachanged = false;
    int qw_sample_id = 0;
};
