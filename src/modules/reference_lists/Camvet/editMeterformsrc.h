#pragma once
// The meter editor: a meter's identity and comment, and the probes fitted to it. A new meter is saved
// first; it then stays open for editing, so that probes can be fitted at once.

#include "editstatesrc.h"

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <memory>

namespace Ui {
class TEditMeterProbeForm;
}

enum TMeterEditmode { AddnewMeter = 0, EditExistMeter = 1 };

class TEditMeterProbeForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TEditMeterProbeForm(QWidget* parent = nullptr);  // opens the local database
    ~TEditMeterProbeForm() override;

    void addMeter();
    void editMeter(int meter_id);
    // Places the loaded editor centred over `parent`'s window, wide enough for the meter's texts and its
    // sensor lines whole, as far as the screen has room.
    void placeOver(QWidget* parent);

    int meter_id() const { return m_meter_id; }
    int probe_id() const { return m_probe_id; }
    TMeterEditmode MeterEditmode() const { return m_mode; }
    // Not stored: entries typed, or a new meter not saved yet.
    bool datachanged() const { return isModified() || m_mode == AddnewMeter; }

    void loadform();
    // One transaction for the meter row and its comment. False, the reason shown and the entries kept
    // as typed, when nothing was saved.
    bool saveform();
    void clearform();
    bool checkform();
    void setbuttons();
    void reloadform();

protected:
    // A new meter not yet saved is let go at once; Cancel of a stored meter puts back what is stored
    // and stays open.
    bool cancelClosesAtOnce() const override { return m_mode == AddnewMeter; }
    void cancelEdit() override;

private:
    void btSaveReadingsClick();
    void btNEWsensorClick();
    void btdeletesensorClick();
    void fieldChanged();
    void loadSensors();
    // How much wider the window must be for the meter's texts and sensor lines to show whole.
    int widthMissing() const;

    std::unique_ptr<Ui::TEditMeterProbeForm> ui;
    brix::db::Connection m_db;
    reflists::EditPanels m_panels;
    TMeterEditmode m_mode = AddnewMeter;
    int m_meter_id = 0;
    int m_probe_id = 0;
};
