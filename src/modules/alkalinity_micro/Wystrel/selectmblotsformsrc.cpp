/*
 * Lists the media or supply lots of one kind in a grid read from the local database. Each row has
 * a favourite tick that is written back as it is toggled, plus Edit and Delete buttons. Every
 * column position follows from the kind's favourite column, so the SELECT text, the delegates and
 * the click handling must keep the same order. New and edited lots go through editMbLot while the
 * list is hidden; afterwards the list is reread and positioned on the edited key. SELECT records
 * the current key and accepts, and runModal hands that key out.
 */
#include "selectmblotsformsrc.h"

#include "ui_selectmblotsformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/datecolumndelegate.h"
#include "common/picklistgrid.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttoncolumn.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"

#include <QApplication>

using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace wystrel {

namespace {

// The columns as read, in the order the grid shows them; the key last.
const QString kMediaColumns = QStringLiteral(
    "SELECT mediatype, mediafrom, lot_num, media_prep_dt, media_exp_dt, favorite, '' AS btEdit, '' AS btDelete, "
    "AgarTypeIndex FROM LU_BIOAGARINFO");
const QString kSupplyColumns = QStringLiteral(
    "SELECT supply_type, source, lot_num, received_dt, favorite, '' AS btEdit, '' AS btDelete, bio_supplies_index "
    "FROM LU_BIOSUPPLIESINFO");

// Media rows have two date columns (prep and expiry) where supply rows have one (received). So the
// tick sits at 5 for media and 4 for supplies. Edit, Delete and the key follow it in that order,
// as in the two SELECT lists.
int favoriteColumn(MbLotKind kind)
{
    return kind == MbLotKind::Media ? 5 : 4;
}
int editColumn(MbLotKind kind)
{
    return favoriteColumn(kind) + 1;
}
int deleteColumn(MbLotKind kind)
{
    return favoriteColumn(kind) + 2;
}
int keyColumn(MbLotKind kind)
{
    return favoriteColumn(kind) + 3;
}

}  // namespace

TselectMbLotsform::TselectMbLotsform(MbLotKind kind, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TselectMbLotsform>()),
      m_kind(kind),
      m_names(namesOf(kind)),
      qlotnum(new CheckColumnModel(favoriteColumn(kind), keyColumn(kind), this))
{
    ui->setupUi(this);
    setObjectName(QLatin1String(m_names.pickerClass));
    ui->lotGrid->setObjectName(QLatin1String(m_names.gridName));
    setWindowTitle(QLatin1String(m_names.pickerCaption));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    const bool media = kind == MbLotKind::Media;
    const QString table = QLatin1String(m_names.table);
    const QString key = QLatin1String(m_names.key);
    qlotnum->setMessageParent(this);
    // :all is 0 while only favourites are shown, so only a non-zero favourite passes; 1 makes the
    // WHERE true for every row. The reader looks at m_favoritesOnly each time it runs, so the flag
    // must be set before any reload.
    qlotnum->setReader([this, media, key] {
        // Anything but zero is a favourite, as every yes/no column is read.
        return open_local_db().select((media ? kMediaColumns : kSupplyColumns)
                                          + QStringLiteral(" WHERE (IFNULL(favorite, 0) <> 0 OR :all <> 0) ORDER BY %1").arg(key),
                                      {{QStringLiteral("all"), m_favoritesOnly ? 0 : 1}});
    });
    // The tick is written through the favorite column and the kind's key column, the same key the
    // reader orders by.
    qlotnum->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, table, QStringLiteral("favorite"), key));
    brix::ui::attachCheckColumn(ui->lotGrid, qlotnum);
    auto* dates = new DateColumnDelegate(this);
    // Columns from 3 up to the tick hold dates. For media that is 3 and 4 (prep, expiry); for
    // supplies it is 3 alone (received).
    for (int c = 3; c < favoriteColumn(kind); ++c)
        ui->lotGrid->setItemDelegateForColumn(c, dates);
    ui->lotGrid->setItemDelegateForColumn(editColumn(kind), new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    ui->lotGrid->setItemDelegateForColumn(deleteColumn(kind), new brix::ui::ButtonColumnDelegate(QStringLiteral("Delete"), this));
    // m_grid must exist before the first reload below, because the modelReset handler and the key
    // handlers all call through it.
    m_grid = new PickListGrid(ui->lotGrid, qlotnum, keyColumn(kind), this);
    // Captions and widths are set again after every reread, because a reset drops them. SELECT is
    // enabled only while at least one row is listed.
    connect(qlotnum, &QAbstractItemModel::modelReset, this, [this, media] {
        QList<QPair<QString, QString>> captions;
        if (media)
            captions = {{QStringLiteral("mediatype"), QStringLiteral("Media Type")},
                        {QStringLiteral("mediafrom"), QStringLiteral("Media From")},
                        {QStringLiteral("lot_num"), QStringLiteral("Lot Number")},
                        {QStringLiteral("media_prep_dt"), QStringLiteral("Prep Date")},
                        {QStringLiteral("media_exp_dt"), QStringLiteral("Exp. Date")}};
        else
            captions = {{QStringLiteral("supply_type"), QStringLiteral("Type")},
                        {QStringLiteral("source"), QStringLiteral("Source")},
                        {QStringLiteral("lot_num"), QStringLiteral("Lot Number")},
                        {QStringLiteral("received_dt"), QStringLiteral("Received Date")}};
        captions << qMakePair(QStringLiteral("favorite"), QStringLiteral("Favorite"))
                 << qMakePair(QStringLiteral("btEdit"), QStringLiteral("Edit"))
                 << qMakePair(QStringLiteral("btDelete"), QStringLiteral("Delete"));
        // The spare width goes to the source, not to the tick or the buttons.
        m_grid->arrange(captions, captions.at(1).first);
        ui->btSelectLotNum->setEnabled(qlotnum->rowCount() > 0);
    });

    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &TselectMbLotsform::CBShowFavoriteClick);
    connect(ui->btNEW, &QPushButton::clicked, this, &TselectMbLotsform::btNEWClick);
    connect(ui->btSelectLotNum, &QPushButton::clicked, this, &TselectMbLotsform::btSelectLotNumClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &TselectMbLotsform::btcancelClick);
    connect(ui->lotGrid, &QTableView::clicked, this, &TselectMbLotsform::gridClicked);
    connect(ui->lotGrid, &QTableView::doubleClicked, this, &TselectMbLotsform::gridDoubleClicked);
    // The keyboard reaches the row's Edit and Delete buttons too: F2 and Delete, or Enter and Space on
    // the button's own cell.
    m_grid->onEditKey([this] { editRow(currentKey()); });
    m_grid->onDeleteKey([this] { deleteRow(m_grid->currentRow()); });
    m_grid->setButtonColumns(editColumn(kind), deleteColumn(kind));

    // The reader uses this flag, so it is taken from the check box before the first read.
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    reloadList(0);
    ui->lotGrid->setFocus();
}

TselectMbLotsform::~TselectMbLotsform() = default;

void TselectMbLotsform::placeOver(QWidget* parent)
{
    m_grid->placeOver(parent);
}

void TselectMbLotsform::reloadList(int positionOn)
{
    // A key of 0 is passed on as an empty QVariant, so no particular lot is asked for.
    m_grid->reload(positionOn ? QVariant(positionOn) : QVariant());
}

int TselectMbLotsform::currentKey() const
{
    // An empty list, or a key that does not read as a number, gives 0, which btSelectLotNumClick
    // treats as no choice.
    return m_grid->currentKey().toInt();
}

void TselectMbLotsform::CBShowFavoriteClick()
{
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    // Read again from the top: the first lot is the current one, whichever was before.
    reloadList(0);
}

void TselectMbLotsform::gridClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Edit goes by the key of the clicked row; Delete goes by the row number, which the grid's
    // deleteRow takes.
    if (index.column() == editColumn(m_kind))
        editRow(qlotnum->key(index.row()).toInt());
    else if (index.column() == deleteColumn(m_kind))
        deleteRow(index.row());
}

void TselectMbLotsform::gridDoubleClicked(const QModelIndex& index)
{
    // The tick and the buttons answer clicks of their own.
    if (index.isValid() && index.column() < favoriteColumn(m_kind))
        btSelectLotNumClick();
}

void TselectMbLotsform::editRow(int key)
{
    // A copy, so editMbLot can write the stored lot's key into it while key still holds the one
    // asked for.
    int edited = key;
    int result = 0;
    std::exception_ptr failure;
    {
        // The list is hidden only for this block. It is therefore shown again before the reload
        // and the error report, even when the entry form throws.
        const brix::ui::HideWhileModal hide(this);
        // An exception is held here and reported after the reread, rather than leaving the slot.
        try {
            result = editMbLot(m_kind, &edited, this);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // After a confirmed edit the list positions on the stored lot, including a newly added one;
    // otherwise it stays on the lot that was current.
    reloadList(result != 0 ? edited : currentKey());
    if (failure)
        m_grid->report(failure);
}

void TselectMbLotsform::btNEWClick()
{
    // Opens the entry form on key -9999; a key that finds no row puts the form in add mode.
    editRow(-9999);
}

void TselectMbLotsform::deleteRow(int row)
{
    // The question names the lot by its type column (mediatype or supply_type) followed by its lot
    // number.
    const QString type = QLatin1String(m_names.typeColumn);
    m_grid->deleteRow(
        row,
        [&type](const QVariantMap& lot) {
            return QStringLiteral("delete entry : ") + lot.value(type).toString() + QLatin1Char(' ')
                   + lot.value(QStringLiteral("lot_num")).toString();
        },
        QLatin1String(m_names.table), QLatin1String(m_names.key), PickListGrid::AfterDelete::FirstRow);
}

void TselectMbLotsform::btSelectLotNumClick()
{
    const int key = currentKey();
    // With an empty list currentKey is 0, and SELECT does nothing.
    if (key == 0)
        return;
    // The flag is set before accept because runModal requires it as well as the Accepted result.
    m_chosen = true;
    m_chosenKey = key;
    accept();
}

void TselectMbLotsform::btcancelClick()
{
    m_chosen = false;
    reject();
}

bool TselectMbLotsform::runModal(int* index)
{
    // Cleared first so a choice from an earlier run cannot count; only btSelectLotNumClick sets
    // it.
    m_chosen = false;
    if (brix::ui::runModal(*this) != QDialog::Accepted || !m_chosen)
        return false;
    if (index)
        *index = m_chosenKey;
    return true;
}

}  // namespace wystrel

#include "moc_selectmblotsformsrc.cpp"
