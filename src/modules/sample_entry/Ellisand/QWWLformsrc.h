#pragma once
// "GW Water Levels": ties a ground-water sample to one stored water level of its site, shows the well
// data of that level, works out casing and purge volumes, pump period and pump depth, and records the
// purge method, the number of purges, the flow rate and the pump period. Saving writes the sample's
// ground-water row and the water level, flow rate and pump period as field-parameter rows of the sample.

#include "qwWellPurgeClassSrc.h"

#include "common/qwtypes.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TTobrinForm;
}
class QwStatusButton;
namespace brix::ui {
class ButtonEdit;
}

class TTobrinForm : public QDialog {
    Q_OBJECT

public:
    explicit TTobrinForm(QWidget* parent = nullptr);
    ~TTobrinForm() override;

    // Fills the form for the sample in `mode`. False, and nothing loaded, when no such sample is stored:
    // there is nothing to tie a water level to.
    bool loadform(int qw_sample_id_in, clonemodetype mode_in);
    // Shows the well data and level of WLPurge and works out the results from them.
    void WLPurgeClass2form();

    // The calculator of the level the sample uses.
    TWellPurgeClass WLPurge;

public slots:
    void reject() override;  // Escape: Cancel while changed, else CLOSE

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    enum FormMode { editform, addform };

    // One transaction; the sample's transfer status goes back to "updated" in it. False, with the
    // reason shown and the form left as it was, when nothing was stored.
    bool saveform(clonemodetype mode);
    void setform();

    void btSaveReadingsClick();
    void btCancelClick();
    void btCloseClick();
    void btClearWLClick();
    void btPurgeLogClick();
    void va_tobrinPropertiesButtonClick();
    void va_smdptPropertiesButtonClick();
    void numberPad(brix::ui::ButtonEdit* field);

    void numPurgesChanged();
    void flowRateChanged();
    void diameterFactorChanged();
    void markChanged();
    void recalculate();
    void showLevel(int index);
    void loadSampleDepth();
    void showRowStatus(brix::ui::ButtonEdit* value, brix::ui::ButtonEdit* parm, QwStatusButton* status);
    QString numPurgesText() const;
    void closeWith(int result);

    std::unique_ptr<Ui::TTobrinForm> ui;
    bool closeok = false;
    clonemodetype clonemode = cedit;
    FormMode formmode = editform;
    bool formloading = false;
    bool datachanged = false;
    // The user changed something since the form was loaded: only then does leaving a form that opened
    // changed (no row yet, clone mode) ask before the entries go.
    bool useredited = false;
    int qw_sample_id = 0;
};
