/*
 * Lists the lots of LU_LotNumber in a grid, one tab per lot family, and lets the user pick, add,
 * edit or delete lots. initform builds the tabs and then calls viewSelChange, which sets the
 * family filter and calls CBShowFavoriteClick, which sets the favourites filter and calls
 * reloadList. The model's reader binds those members each time it runs, so each filter change only
 * sets them and reloads. Add and Edit load the family's entry library for one call while the list
 * is hidden, then read the list again positioned on the lot. Failures all pass through report,
 * which shows the same message only once in a row.
 */
#include "select_lotnumbersrc.h"

#include "ui_select_lotnumbersrc.h"

#include "seltype_formsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/datecolumndelegate.h"
#include "common/entries/qel.h"
#include "common/looklistfunctionsrc.h"
#include "common/picklistgrid.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttoncolumn.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

using brix::db::Connection;
using brix::db::Params;
using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace {

// Columns of the lots as read, in the order the grid shows them.
enum {
    colStdVa,
    colPrepDt,
    colExpDt,
    colSerNo,
    colDesc,
    colYarbLotnum,
    // The tick column that CheckColumnModel writes back; double clicks on it and on the columns
    // after it do not choose a lot.
    colFavorite,
    // colEdit and colDelete read empty placeholder columns that the button delegates draw over.
    colEdit,
    colDelete,
    // The model's key column: lotnum_index_va identifies a lot for positioning, editing, deleting
    // and choosing.
    colIndex,
    colFamily,
};

// A missing entry library and a family code that could not name one fail alike.
brix::Library loadEntryLibrary(const QString& lotnum_fam_cd)
{
    // The message is built first so that a rejected code and a failed load report the same text.
    const QString message = QStringLiteral("Unable to Load qel_") + lotnum_fam_cd + QStringLiteral(".dll");
    // The code is checked after trimming, before any library name is formed from it.
    if (!brix::db::isPlainIdentifier(lotnum_fam_cd.trimmed()))
        throw brix::EDLLLoadError(message, QStringLiteral("not a lot family code"));
    return brix::Library(qel_library_name(lotnum_fam_cd), message);
}

}  // namespace

void edit_lot_num_of_family(const QString& lotnum_fam_cd, int lotnum_index_va)
{
    // The library object is local, so it lives only for the one entry call.
    const brix::Library lib = loadEntryLibrary(lotnum_fam_cd);
    if (auto edit_lot_num = lib.entry<edit_lot_num_t>("edit_lot_num"))
        edit_lot_num(lotnum_index_va);
}

int add_lot_num_of_family(const QString& lotnum_fam_cd, int* lotnum_index_va)
{
    const brix::Library lib = loadEntryLibrary(lotnum_fam_cd);
    auto add_lot_num = lib.entry<add_lot_num_t>("add_lot_num");
    if (!add_lot_num)
        return 0;
    // The caller's value is written only when the entry returns non-zero; for example, a result of
    // 0 leaves *lotnum_index_va as it was.
    int index = 0;
    const int result = add_lot_num(&index);
    if (result != 0 && lotnum_index_va)
        *lotnum_index_va = index;
    return result;
}

Tselectlotsform::Tselectlotsform(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tselectlotsform>()), qlotnum(new CheckColumnModel(colFavorite, colIndex, this))
{
    ui->setupUi(this);
    // In the middle of the screen, whichever form asked for a lot.
    brix::ui::opensCentredOnScreen(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->viewSel->setExpanding(false);

    qlotnum->setMessageParent(this);
    // The reader runs on every reload and reads yarb_parm_cd, m_allFamilies, m_family and
    // m_favorite at that moment. With m_favorite 0, lots whose favorite is -1, 0 or NULL show;
    // with -1, only those at -1.
    qlotnum->setReader([this] {
        // NULL codes and favourites count as empty and "no"; the tab's family is a bound value.
        return open_local_db().select(
            QStringLiteral("SELECT lotnum_std_va, lotnum_prep_dt, lotnum_exp_dt, lotnum_ser_no, lotnum_desc, "
                           "lotnum_yarb_id_no, favorite, '' AS bteditcolumn, '' AS btdelentry, lotnum_index_va, "
                           "lotnum_fam_cd FROM LU_LotNumber "
                           "WHERE IFNULL(parm_cd, '') LIKE :parm_cd ESCAPE '\\' "
                           "AND (:all_families <> 0 OR lotnum_fam_cd = :lotnum_fam_cd) "
                           "AND (IFNULL(favorite, 0) = -1 OR IFNULL(favorite, 0) = :favorite) "
                           "ORDER BY lotnum_fam_cd, lotnum_exp_dt DESC, lotnum_index_va"),
            {{QStringLiteral("parm_cd"), brix::db::likeContains(yarb_parm_cd)},
             {QStringLiteral("all_families"), m_allFamilies ? 1 : 0},
             {QStringLiteral("lotnum_fam_cd"), m_family},
             {QStringLiteral("favorite"), m_favorite}});
    });
    // A changed tick is written to LU_LotNumber.favorite for the row's lotnum_index_va, on a
    // connection opened for the write.
    qlotnum->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, QStringLiteral("LU_LotNumber"),
                                                      QStringLiteral("favorite"), QStringLiteral("lotnum_index_va")));
    brix::ui::attachCheckColumn(ui->LotNumberGrid, qlotnum);
    auto* dates = new DateColumnDelegate(this);
    ui->LotNumberGrid->setItemDelegateForColumn(colPrepDt, dates);
    ui->LotNumberGrid->setItemDelegateForColumn(colExpDt, dates);
    ui->LotNumberGrid->setItemDelegateForColumn(colEdit, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    ui->LotNumberGrid->setItemDelegateForColumn(colDelete, new brix::ui::ButtonColumnDelegate(QStringLiteral("Delete"), this));
    // A reload resets the model, so the headings and column layout are applied again after each
    // reset.
    connect(qlotnum, &QAbstractItemModel::modelReset, this, [this] {
        brix::ui::arrangeColumns(ui->LotNumberGrid, qlotnum,
                                 {{QStringLiteral("lotnum_std_va"), QStringLiteral("Std. Value")},
                                  {QStringLiteral("lotnum_prep_dt"), QStringLiteral("Prep. Date")},
                                  {QStringLiteral("lotnum_exp_dt"), QStringLiteral("Exp Date")},
                                  {QStringLiteral("lotnum_ser_no"), QStringLiteral("Man. serial/Lot Num.")},
                                  {QStringLiteral("lotnum_desc"), QStringLiteral("Description")},
                                  {QStringLiteral("lotnum_yarb_id_no"), QStringLiteral("Yarb #")},
                                  {QStringLiteral("favorite"), QStringLiteral("Favorite")},
                                  {QStringLiteral("bteditcolumn"), QStringLiteral("Edit")},
                                  {QStringLiteral("btdelentry"), QStringLiteral("Delete")}});
    });

    connect(ui->viewSel, &QTabBar::currentChanged, this, &Tselectlotsform::viewSelChange);
    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &Tselectlotsform::CBShowFavoriteClick);
    connect(ui->btNEW, &QPushButton::clicked, this, &Tselectlotsform::btNEWClick);
    connect(ui->btSelectLotNum, &QPushButton::clicked, this, &Tselectlotsform::btSelectLotNumClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &Tselectlotsform::btcancelClick);
    connect(ui->LotNumberGrid, &QTableView::clicked, this, &Tselectlotsform::gridClicked);
    connect(ui->LotNumberGrid, &QTableView::doubleClicked, this, &Tselectlotsform::gridDoubleClicked);
    // The row's Edit and Delete buttons from the keyboard: F2 and Delete on the row, Enter or Space on the
    // button's own cell, as in the other lists a lot is picked from.
    auto* keys = new PickListGrid(ui->LotNumberGrid, qlotnum, colIndex, this);
    keys->onEditKey([this] { editRow(brix::ui::currentRow(ui->LotNumberGrid)); });
    keys->onDeleteKey([this] { deleteRow(brix::ui::currentRow(ui->LotNumberGrid)); });
    keys->setButtonColumns(colEdit, colDelete);
}

Tselectlotsform::~Tselectlotsform() = default;

void Tselectlotsform::initform(const QString& lotnum_fam_cd, const QString& parm_cd)
{
    m_lastFailure.clear();
    yarb_parm_cd = parm_cd.trimmed();
    // formloading makes viewSelChange ignore the currentChanged signals raised while tabs are
    // removed, added and selected.
    formloading = true;
    while (ui->viewSel->count() > 0)
        ui->viewSel->removeTab(0);

    // A tab carries its family's code: the list never has to find a family again by its name.
    const QString family = lotnum_fam_cd.trimmed();
    QString name;
    // For a known family there is a single tab holding its code, so the user cannot switch to
    // another family.
    if (!family.isEmpty() && get_name_from_code(QStringLiteral("lotnum_fam_cd"), family, name)) {
        ui->viewSel->setTabData(ui->viewSel->addTab(name.trimmed()), family);
    } else {
        // The "All" tab has no tab data; viewSelChange reads that invalid value as every family.
        ui->viewSel->addTab(QStringLiteral("All"));
        try {
            const auto tabs = open_local_db().select(
                QStringLiteral("SELECT lotnum_fam_cd, lotnum_fam_nm FROM lotnum_fam_cd "
                               "WHERE CAST(lotnum_fam_vld_fg AS REAL) <> 0 ORDER BY lotnum_fam_nm"));
            for (int r = 0; r < tabs.count(); ++r)
                ui->viewSel->setTabData(ui->viewSel->addTab(tabs.text(r, QStringLiteral("lotnum_fam_nm")).trimmed()),
                                        tabs.text(r, QStringLiteral("lotnum_fam_cd")).trimmed());
        } catch (...) {
            // If the families cannot be read, only the "All" tab remains and the list still loads.
            report(std::current_exception());
        }
    }
    ui->viewSel->setCurrentIndex(0);
    formloading = false;
    // Called directly because the signals raised during loading were ignored.
    viewSelChange();
    ui->LotNumberGrid->setFocus();
}

void Tselectlotsform::report(const std::exception_ptr& failure)
{
    const QString text = brix::exceptionText(failure);
    // The same text twice in a row is shown once. For example, two reloads failing with one
    // message give one box, because m_lastFailure is cleared only after a successful reload or a
    // new initform.
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    brix::reportException(failure);
}

void Tselectlotsform::viewSelChange()
{
    if (formloading)
        return;
    const QVariant family = ui->viewSel->tabData(ui->viewSel->currentIndex());
    // An invalid tab value (the "All" tab) lifts the family filter; m_family is then empty and
    // unused.
    m_allFamilies = !family.isValid();
    m_family = family.toString();
    CBShowFavoriteClick();
}

void Tselectlotsform::CBShowFavoriteClick()
{
    if (formloading)
        return;
    m_favorite = ui->CBShowFavorite->isChecked() ? -1 : 0;
    // Another tab or the favourites filter reads the list from the top: its first lot is the current one.
    reloadList();
}

void Tselectlotsform::reloadList(const QVariant& positionOn)
{
    try {
        brix::ui::reloadAtKey(ui->LotNumberGrid, colIndex, positionOn, [this] { qlotnum->reload(); });
        // A successful read clears the suppression, so the next failure is shown even if its text
        // repeats.
        m_lastFailure.clear();
    } catch (...) {
        // On failure the grid is emptied rather than left showing rows that no longer match the
        // filters.
        qlotnum->setRows(brix::db::RowSet());
        report(std::current_exception());
    }
}

int Tselectlotsform::currentLotIndex() const
{
    const int row = brix::ui::currentRow(ui->LotNumberGrid);
    // A key of -99 means no row; reloadList(-99) finds no such lot and falls to the first row.
    return row < 0 ? -99 : qlotnum->key(row).toInt();
}

void Tselectlotsform::gridClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (index.column() == colEdit)
        editRow(index.row());
    else if (index.column() == colDelete)
        deleteRow(index.row());
}

void Tselectlotsform::gridDoubleClicked(const QModelIndex& index)
{
    // The tick and the buttons answer clicks of their own.
    if (index.isValid() && index.column() < colFavorite)
        btSelectLotNumClick();
}

void Tselectlotsform::editRow(int row)
{
    // The key and family are read before the editor opens, because the later reload replaces the
    // rows.
    const int index = qlotnum->key(row).toInt();
    const QString family = qlotnum->value(row, colFamily).toString().trimmed();
    std::exception_ptr failure;
    {
        // The hide ends with this block, so the list is visible again before it is reread.
        brix::ui::HideWhileModal hide(this);
        try {
            edit_lot_num_of_family(family, index);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The list is reread even after a failure, because the entry may have saved before it threw.
    // The message is shown after that read, over a current list.
    reloadList(index);
    if (failure)
        report(failure);
}

void Tselectlotsform::btNEWClick()
{
    // Without a current lot this is -99, so the reload then lands on the first row.
    int index = currentLotIndex();
    QString family;
    std::exception_ptr failure;
    // If no family is chosen, nothing is added and the list is reloaded on the same lot.
    if (select_lot_family(&family, this)) {
        brix::ui::HideWhileModal hide(this);
        try {
            // added starts at the current key. An entry returning non-zero with key 0 leaves added
            // at 0, which the check below rejects, so the position stays.
            int added = index;
            // A form closed before anything was saved reports key 0: stay where the list was.
            if (add_lot_num_of_family(family, &added) != 0 && added > 0)
                index = added;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    reloadList(index);
    if (failure)
        report(failure);
}

void Tselectlotsform::deleteRow(int row)
{
    const int index = qlotnum->key(row).toInt();
    const QString text = QStringLiteral("delete entry : ") + qlotnum->value(row, colDesc).toString() + QLatin1Char(' ')
                         + qlotnum->value(row, colSerNo).toString();
    // Nothing is deleted without the user's confirmation.
    if (!MessageBox::question(this, text))
        return;
    std::exception_ptr failure;
    try {
        const Connection db = open_local_db();
        // The delete is committed in a transaction; a throw before commit leaves the lot in place.
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM LU_LotNumber WHERE lotnum_index_va = :id"), {{QStringLiteral("id"), index}});
        tx.commit();
    } catch (...) {
        // The lot stays; the user learns why.
        failure = std::current_exception();
    }
    // Read again from the top, the lot gone or not.
    reloadList();
    if (failure)
        report(failure);
}

void Tselectlotsform::btSelectLotNumClick()
{
    const int index = currentLotIndex();
    // With no current row, the dialog is still accepted, but m_chosen stays false, so runModal
    // returns false.
    m_chosen = index != -99;
    m_chosenIndex = m_chosen ? index : 0;
    accept();
}

void Tselectlotsform::btcancelClick()
{
    m_chosen = false;
    reject();
}

bool Tselectlotsform::runModal(int* index)
{
    // exec() would end as soon as the list hides itself for an entry library's form.
    m_chosen = false;
    // An accepted close without a chosen lot counts as no choice, and *index is then left as it
    // was.
    if (brix::ui::runModal(*this) != QDialog::Accepted || !m_chosen)
        return false;
    if (index)
        *index = m_chosenIndex;
    return true;
}

#include "moc_select_lotnumbersrc.cpp"
