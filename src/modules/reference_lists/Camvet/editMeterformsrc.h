#pragma once
// The meter editor: a meter's identity and comment, and the probes fitted to it. A new meter is saved
// first; it then stays open for editing, so that probes can be fitted at once.

#include "editstatesrc.h"

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TEditMeterProbeForm;
}

enum TMeterEditmode { AddnewMeter = 0, EditExistMeter = 1 };

class TEditMeterProbeForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditMeterProbeForm(QWidget* parent = nullptr);  // opens the local database
    ~TEditMeterProbeForm() override;

    void addMeter();
    void editMeter(int meter_id);

    int meter_id() const { return m_meter_id; }
    int probe_id() const { return m_probe_id; }
    TMeterEditmode MeterEditmode() const { return m_mode; }
    bool datachanged() const { return m_edit.changed(); }

    void loadform();
    // One transaction for the meter row and its comment. False, the reason shown and the entries kept
    // as typed, when nothing was saved.
    bool saveform();
    void clearform();
    bool checkform();
    void setbuttons();
    void reloadform();

public slots:
    // Escape and the close box: entries typed and not saved are given up only when the user says so.
    void reject() override;

private:
    void btSaveReadingsClick();
    void btCancelClick();
    void btNEWsensorClick();
    void btdeletesensorClick();
    void fieldChanged();
    void loadSensors();

    std::unique_ptr<Ui::TEditMeterProbeForm> ui;
    brix::db::Connection m_db;
    reflists::EditState m_edit;
    TMeterEditmode m_mode = AddnewMeter;
    int m_meter_id = 0;
    int m_probe_id = 0;
};
