#pragma once
// The entry form of one media (agar) lot or one supply lot: added when its key finds no row, else
// edited. Save and Cancel show while something is not stored, CLOSE once it is; CLOSE is the only way
// to confirm, so a confirmed form always names a stored lot.

#include "mblotkindsrc.h"

#include <QDialog>

namespace brix::ui {
class Refusals;
}

#include <memory>

namespace Ui {
class TManageMbEntryform;
}

namespace wystrel {

class TManageMbEntryform : public QDialog {
    Q_OBJECT

public:
    enum FormMode { addMode = 0, editMode = 1 };

    TManageMbEntryform(MbLotKind kind, QWidget* parent = nullptr);
    ~TManageMbEntryform() override;

    // Shows the lot whose key is the trimmed `index`: edit mode when it has a row, else add mode.
    void loadform(const QString& index);

    // The key of the lot as text (after a save, the stored lot's key).
    QString AgarTypeIndex() const { return m_index; }
    FormMode formmode() const { return m_formmode; }
    // The lot shown is stored and nothing is pending.
    bool isStored() const { return m_formmode == editMode && !m_datachanged; }

    // Escape and the title bar: with nothing pending the form closes as CLOSE does; a new lot is given up
    // (after "Cancel Changes?" once something was typed); an edited lot with changes stays open and says
    // how to go on.
    void reject() override;

private slots:
    void btsaveClick();
    void btcancelClick();
    void btCloseClick();
    void mediatypeChange();
    void cbNAClick();
    void pour_exp_daysButtonClick();
    void supply_typeButtonClick();

private:
    bool isMedia() const { return m_kind == MbLotKind::Media; }
    void fillTypes();
    void clearControls();
    void changeHandler();
    void showDates();
    void setPanels();
    // Every finding that stops a save, each with the field to correct it in.
    void checkform(brix::ui::Refusals& findings) const;
    // Writes the lot in one transaction; its key on success, 0 when it was not stored (reason shown).
    int writeRow();

    std::unique_ptr<Ui::TManageMbEntryform> ui;
    MbLotKind m_kind;
    const MbLotNames& m_names;
    QString m_index;
    FormMode m_formmode = addMode;
    bool m_formloading = false;
    bool m_datachanged = false;
    bool m_edited = false;  // the user changed something since the last load or save
};

}  // namespace wystrel
