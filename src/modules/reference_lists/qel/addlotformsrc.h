#pragma once
// The entry form of one lot of LU_LotNumber, shared by the nine lot-number entry libraries; the family
// table decides captions, fields and save rules.

#include "editstatesrc.h"
#include "lotfamilies.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Taddlotform;
}

namespace qel {

class Taddlotform : public QDialog {
    Q_OBJECT

public:
    enum FormMode { newItem = 0, editItem = 1 };

    explicit Taddlotform(const LotFamily& family, QWidget* parent = nullptr);
    ~Taddlotform() override;

    void addLotItem();
    void editLotItem(int lotnum_index_va);

    int lotIndex() const { return lotnum_index_va; }
    FormMode mode() const { return formmode; }

    // Escape and the title bar: a form with entries typed and not saved asks "Cancel Changes?" first; a
    // stored lot then closes as CLOSE does, a new one as Cancel does. Nothing is saved either way.
    void reject() override;

private slots:
    void btSaveClick();
    void btcancelClick();
    void btCloseClick();
    void lotnum_ty_nmChange();

private:
    void fillTypeList();
    void addLinks();
    void clearlot();
    void loadlot(int index);
    bool savelot();
    QString checklot();
    void load_type_defaults();
    void setbuttons();
    void formchange();
    void connectField(QWidget* field);
    // Colours every field by what it holds: required fields yellow, a field holding what cannot be
    // saved red (a required one once a save found it blank), the others white.
    void markFields();
    bool hasValueField() const { return m_family.value == ValueRule::Field; }
    // The standard value is empty or, where the family reads it as a number, a number.
    bool standardValueFits() const;

    std::unique_ptr<Ui::Taddlotform> ui;
    const LotFamily& m_family;
    reflists::EditState m_edit;
    FormMode formmode = newItem;
    QString lotnum_ty_cd;
    int lotnum_index_va = 0;
    bool m_requiredChecked = false;  // a save found a required field blank
};

}  // namespace qel
