#pragma once
// The probe editor: a probe's identity and the parameter and method it measures. The method is set
// only through the parameter search.

#include "platform/db/database.h"

#include <QDialog>

namespace Ui {
class TEditProbeForm;
}

enum TProbeEditmode { AddnewProbe = 0, EditExistProbe = 1 };

class TEditProbeForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditProbeForm(QWidget* parent = nullptr);  // opens the local database
    ~TEditProbeForm() override;

    void addProbe();
    void editProbe(int probe_id);

    int probe_id() const { return m_probe_id; }
    TProbeEditmode ProbeEditmode() const { return m_mode; }
    bool datachanged() const { return m_datachanged; }

    void loadform();
    // One transaction. False, the reason shown and the entries kept as typed, when nothing was saved.
    bool saveform();
    void clearform();
    bool checkprobe();
    void setbuttons();

public slots:
    // Escape and the close box: unsaved changes of a saved probe are given up only when the user says so.
    void reject() override;

private:
    void btSaveReadingsClick();
    void btCancelClick();
    void parmSearchClick();
    void fieldChanged();
    void lookUpNames();

    Ui::TEditProbeForm* ui;
    brix::db::Connection m_db;
    QString m_sparm_cd;
    QString m_smeth_cd;
    bool m_formloading = false;
    bool m_datachanged = false;
    TProbeEditmode m_mode = AddnewProbe;
    int m_probe_id = 0;
};
