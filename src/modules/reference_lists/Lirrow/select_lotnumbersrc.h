#pragma once
// The lot-number list: the lots of LU_LotNumber, one tab per lot family, with the lots' entry
// libraries behind Add Entry and Edit.

#include <QDialog>

#include <exception>
#include <memory>

class QTableView;
class QTabBar;

namespace Ui {
class Tselectlotsform;
}
namespace brix::ui {
class CheckColumnModel;
}

class Tselectlotsform : public QDialog {
    Q_OBJECT

public:
    explicit Tselectlotsform(QWidget* parent = nullptr);
    ~Tselectlotsform() override;

    // Tabs of `lotnum_fam_cd` (one named after a known family, else "All" and every valid family) and
    // the lots whose parameter code contains the trimmed `parm_cd`.
    void initform(const QString& lotnum_fam_cd, const QString& parm_cd);

    // Shows the list modally until SELECT or CANCEL; true when a lot was chosen, its key in *index.
    // The list can hide itself while an entry library's form is open without ending its run.
    bool runModal(int* index);

private slots:
    void viewSelChange();
    void CBShowFavoriteClick();
    void btNEWClick();
    void btSelectLotNumClick();
    void btcancelClick();
    void gridClicked(const QModelIndex& index);
    void gridDoubleClicked(const QModelIndex& index);

private:
    // Reads the lots again and makes the lot `positionOn` current (the first row when it is not listed
    // or when no lot is given).
    void reloadList(const QVariant& positionOn = QVariant());
    int currentLotIndex() const;  // -99 when the list has no row
    void editRow(int row);
    void deleteRow(int row);
    // Shows a failure, unless the box just shown said the same and nothing has worked since.
    void report(const std::exception_ptr& failure);

    std::unique_ptr<Ui::Tselectlotsform> ui;
    brix::ui::CheckColumnModel* qlotnum;
    QString yarb_parm_cd;
    bool formloading = false;
    // The family of the current tab; every family when m_allFamilies.
    QString m_family;
    bool m_allFamilies = true;
    int m_favorite = -1;
    bool m_chosen = false;
    int m_chosenIndex = 0;
    QString m_lastFailure;
};

// Calls into the entry library of a lot family (loaded by "qel_" + family, lower case): each loads the
// library, calls its entry once and frees it. A library that cannot be loaded raises EDLLLoadError
// "Unable to Load qel_" + family + ".dll"; a missing entry does nothing.
void edit_lot_num_of_family(const QString& lotnum_fam_cd, int lotnum_index_va);
// The entry's result (0 when it is missing); *lotnum_index_va takes the new lot's key when non-zero.
int add_lot_num_of_family(const QString& lotnum_fam_cd, int* lotnum_index_va);
