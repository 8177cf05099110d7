#pragma once
// The dialog that adds a selectable parameter or edits one: its family, reporting unit and description.

#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <memory>

class QWidget;

namespace Ui {
class TaddSelParmsForm;
}

class TaddSelParmsForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    enum EditMode { newParm = 0, editParm = 1 };

    // Opens the local database; throws what the database layer throws.
    explicit TaddSelParmsForm(QWidget* parent = nullptr);
    ~TaddSelParmsForm() override;

    // Adds a parameter: -1 and the trimmed code in `parm_cd` when the dialog was closed with CLOSE, 0
    // (and `parm_cd` untouched) otherwise. The caller places the dialog (brix::ui::centreOver).
    int runNew(QString& parm_cd);
    // Edits the parameter `parm_cd`: -1 when the dialog was closed with CLOSE, 0 otherwise.
    int runEdit(const QString& parm_cd);

    // Puts the dialog in `mode` and shows the stored values of `parm_cd` (edit mode) or empty boxes.
    void prepare(EditMode mode, const QString& parm_cd = QString());

    EditMode Editmode() const { return m_editmode; }

public slots:
    // Check, then save; true when both succeeded.
    bool btSaveReadingsClick();
    void parm_cdButtonClick();
    void parm_fam_cd_descButtonClick();

protected:
    // Cancel of a new parameter leaves the dialog; of a stored one it puts the stored values back.
    void cancelEdit() override;

private:
    void loadParm(const QString& parm_cd);
    void clearBoxes();
    void boxChange(QWidget* box);
    void showButtons();
    bool checkData();
    bool saveData();
    // Paints `box` red with `hint` when `bad`, else in its own colour: required yellow, a locked code
    // green, the rest white.
    void paintBox(QWidget* box, bool bad, const QString& hint = QString());
    void paintAll();
    void lockCode(bool locked);

    std::unique_ptr<Ui::TaddSelParmsForm> ui;
    brix::db::Connection m_db;
    EditMode m_editmode = newParm;
    QString m_code;  // the code the stored values were read for
};

// Marks every selectable parameter that has fixed values. Runs inside the caller's transaction.
void mark_fixed_value_parms(const brix::db::Connection& db);
