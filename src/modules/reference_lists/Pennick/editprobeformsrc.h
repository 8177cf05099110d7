#pragma once
// The probe editor: a probe's identity and the parameter and method it measures. The method is set
// only through the parameter search; the parameter is one of the parameter list, picked there or typed
// as its code.

#include "editstatesrc.h"

#include "platform/db/database.h"

#include <QDialog>

#include <memory>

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
    bool datachanged() const { return m_edit.changed(); }

    void loadform();
    // One transaction. False, the reason shown and the entries kept as typed, when nothing was saved.
    bool saveform();
    void clearform();
    // True when the entries may be saved; otherwise the user is told why and the field is marked.
    bool checkprobe();
    void setbuttons();

public slots:
    // Escape and the close box: entries typed and not saved are given up only when the user says so.
    void reject() override;

private:
    void btSaveReadingsClick();
    void btCancelClick();
    void parmSearchClick();
    void fieldChanged();
    // Shows the names of the codes; false when a parameter code is typed that the parameter list lacks.
    bool lookUpNames();

    std::unique_ptr<Ui::TEditProbeForm> ui;
    brix::db::Connection m_db;
    reflists::EditState m_edit;
    QString m_sparm_cd;
    QString m_smeth_cd;
    TProbeEditmode m_mode = AddnewProbe;
    int m_probe_id = 0;
};
