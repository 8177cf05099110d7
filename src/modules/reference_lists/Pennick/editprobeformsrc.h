#pragma once
// The probe editor: a probe's identity and the parameter and method it measures. The method is set
// only through the parameter search; the parameter is one of the parameter list, picked there or typed
// as its code.

#include "editstatesrc.h"

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <memory>

namespace Ui {
class TEditProbeForm;
}

enum TProbeEditmode { AddnewProbe = 0, EditExistProbe = 1 };

class TEditProbeForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    explicit TEditProbeForm(QWidget* parent = nullptr);  // opens the local database
    ~TEditProbeForm() override;

    void addProbe();
    void editProbe(int probe_id);

    int probe_id() const { return m_probe_id; }
    // How much wider the window must be for the probe's name and codes to show whole.
    int widthMissing() const;
    TProbeEditmode ProbeEditmode() const { return m_mode; }
    // Not stored: entries typed, or a new probe not saved yet.
    bool datachanged() const { return isModified() || m_mode == AddnewProbe; }

    void loadform();
    // One transaction. False, the reason shown and the entries kept as typed, when nothing was saved.
    bool saveform();
    void clearform();
    // True when the entries may be saved; otherwise the user is told why and the field is marked.
    bool checkprobe();
    void setbuttons();

protected:
    // A new probe not yet saved is let go at once; Cancel of a stored probe puts back what is stored
    // and stays open.
    bool cancelClosesAtOnce() const override { return m_mode == AddnewProbe; }
    void cancelEdit() override;

private:
    void btSaveReadingsClick();
    void parmSearchClick();
    void fieldChanged();
    // Shows the names of the codes; false when a parameter code is typed that the parameter list lacks.
    bool lookUpNames();

    std::unique_ptr<Ui::TEditProbeForm> ui;
    brix::db::Connection m_db;
    reflists::EditPanels m_panels;
    QString m_sparm_cd;
    QString m_smeth_cd;
    TProbeEditmode m_mode = AddnewProbe;
    int m_probe_id = 0;
};
