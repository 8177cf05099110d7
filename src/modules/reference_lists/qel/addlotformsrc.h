#pragma once
// The entry form of one lot of LU_LotNumber, shared by the nine lot-number entry libraries; the family
// table decides captions, fields and save rules.

#include "lotfamilies.h"

#include <QDialog>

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

    // Only CLOSE, a successful save and Cancel on a new lot let the form go; every other way out
    // (Escape, the title bar) is refused until then.
    void reject() override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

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
    void formchange(QWidget* field, QRgb color);
    void connectField(QWidget* field, QRgb color);
    bool hasValueField() const { return m_family.value == ValueRule::Field; }

    Ui::Taddlotform* ui;
    const LotFamily& m_family;
    bool formloading = false;
    bool datachanged = false;
    FormMode formmode = newItem;
    QString lotnum_ty_cd;
    int lotnum_index_va = 0;
    bool m_mayClose = false;
};

}  // namespace qel
