#pragma once
// "GW Water Levels": ties a ground-water sample to one stored water level of its site, shows the well
// data of that level, works out casing and purge volumes, pump period and pump depth, and records the
// purge method, the number of purges, the flow rate and the pump period. Saving writes the sample's
// ground-water row and the water level, flow rate and pump period as field-parameter rows of the sample.

#include "qwWellPurgeClassSrc.h"

#include "common/qwtypes.h"
#include "platform/ui/editwindow.h"

#include <QString>

#include <memory>

namespace Ui {
class TTobrinForm;
}
class QwStatusButton;
namespace brix::ui {
class ButtonEdit;
}

class TTobrinForm : public brix::ui::EditWindow {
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

protected:
    // A form with nothing stored of its own (clone mode, or a sample without its ground-water row):
    // Cancel closes at once.
    bool cancelClosesAtOnce() const override { return clonemode == cclone || formmode == addform; }
    // Cancel, and Escape or the close box with entries made: a form with nothing stored of its own
    // closes (Escape and the close box asking first), one with a stored row shows it again.
    void cancelEdit() override;

private:
    enum FormMode { editform, addform };

    // One transaction; the sample's transfer status goes back to "updated" in it. False, with the
    // reason shown and the form left as it was, when nothing was stored.
    bool saveform(clonemodetype mode);
    void setform();
    // False, with the field and its text named, while the flow rate or the pump period is no number.
    bool checkNumbers();

    void btSaveReadingsClick();
    void btClearWLClick();
    void btPurgeLogClick();
    void va_tobrinPropertiesButtonClick();
    void va_smdptPropertiesButtonClick();

    void numPurgesChanged();
    void flowRateChanged();
    void diameterFactorChanged();
    void markChanged();
    void recalculate();
    void showLevel(int index);
    void loadSampleDepth();
    void showRowStatus(brix::ui::ButtonEdit* value, brix::ui::ButtonEdit* parm, QwStatusButton* status);
    QString numPurgesText() const;

    std::unique_ptr<Ui::TTobrinForm> ui;
    clonemodetype clonemode = cedit;
    FormMode formmode = editform;
    // Opened without a row of its own (or empty, in clone mode): not stored although nothing was typed
    // yet, so Save shows; leaving asks only once the user has changed something.
    bool m_unsaved = false;
    int qw_sample_id = 0;
};
