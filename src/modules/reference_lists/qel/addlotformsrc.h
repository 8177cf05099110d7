#pragma once
// The entry form of one lot of LU_LotNumber, shared by the nine lot-number entry libraries; the family
// table decides captions, fields and save rules.

#include "editstatesrc.h"
#include "lotfamilies.h"

#include "platform/ui/editwindow.h"
#include "platform/ui/refusals.h"

#include <memory>

namespace Ui {
class Taddlotform;
}

namespace qel {

class Taddlotform : public brix::ui::EditWindow {
    Q_OBJECT

public:
    enum FormMode { newItem = 0, editItem = 1 };

    explicit Taddlotform(const LotFamily& family, QWidget* parent = nullptr);
    ~Taddlotform() override;

    void addLotItem();
    void editLotItem(int lotnum_index_va);

    int lotIndex() const { return lotnum_index_va; }
    FormMode mode() const { return formmode; }

protected:
    // A new lot not yet saved is let go at once; Cancel of a stored lot puts back what is stored and
    // stays open.
    bool cancelClosesAtOnce() const override { return formmode == newItem; }
    void cancelEdit() override;

private slots:
    void btSaveClick();
    void lotnum_ty_nmChange();

private:
    void fillTypeList();
    void addLinks();
    void clearlot();
    void loadlot(int index);
    bool savelot();
    brix::ui::Refusals checklot();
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
    reflists::EditPanels m_panels;
    FormMode formmode = newItem;
    QString lotnum_ty_cd;
    int lotnum_index_va = 0;
    bool m_requiredChecked = false;  // a save found a required field blank
};

}  // namespace qel
