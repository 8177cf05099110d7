#pragma once
// The list of media lots or supply lots: favourites only or every lot, a favourite tick stored as it is
// made, lots added, edited and deleted from here through the entry form, one chosen with SELECT.

#include "mblotkindsrc.h"

#include <QDialog>

#include <memory>

class PickListGrid;
namespace Ui {
class TselectMbLotsform;
}
namespace brix::ui {
class CheckColumnModel;
}

namespace wystrel {

class TselectMbLotsform : public QDialog {
    Q_OBJECT

public:
    TselectMbLotsform(MbLotKind kind, QWidget* parent = nullptr);
    ~TselectMbLotsform() override;

    // Sizes the list to show its columns whole and centres it over `parent`.
    void placeOver(QWidget* parent);

    // Shows the list modally until SELECT or CANCEL; true when a lot was chosen, its key in *index. The
    // list hides itself while the entry form is open without ending its run.
    bool runModal(int* index);

private slots:
    void CBShowFavoriteClick();
    void btNEWClick();
    void btSelectLotNumClick();
    void btcancelClick();
    void gridClicked(const QModelIndex& index);
    void gridDoubleClicked(const QModelIndex& index);

private:
    void reloadList(int positionOn);
    int currentKey() const;  // 0 when the list has no row
    void editRow(int key);
    void deleteRow(int row);

    std::unique_ptr<Ui::TselectMbLotsform> ui;
    MbLotKind m_kind;
    const MbLotNames& m_names;
    brix::ui::CheckColumnModel* qlotnum;
    PickListGrid* m_grid;
    bool m_favoritesOnly = true;
    bool m_chosen = false;
    int m_chosenKey = 0;
};

}  // namespace wystrel
