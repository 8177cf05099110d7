#include "selectmblotsformsrc.h"

#include "ui_selectmblotsformsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/datecolumndelegate.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttoncolumn.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalguard.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QKeyEvent>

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
    qlotnum->setReader([this, media, key] {
        // Anything but zero is a favourite, as every yes/no column is read.
        return open_local_db().select((media ? kMediaColumns : kSupplyColumns)
                                          + QStringLiteral(" WHERE (IFNULL(favorite, 0) <> 0 OR :all <> 0) ORDER BY %1").arg(key),
                                      {{QStringLiteral("all"), m_favoritesOnly ? 0 : 1}});
    });
    qlotnum->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, table, QStringLiteral("favorite"), key));
    brix::ui::attachCheckColumn(ui->lotGrid, qlotnum);
    auto* dates = new DateColumnDelegate(this);
    for (int c = 3; c < favoriteColumn(kind); ++c)
        ui->lotGrid->setItemDelegateForColumn(c, dates);
    ui->lotGrid->setItemDelegateForColumn(editColumn(kind), new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    ui->lotGrid->setItemDelegateForColumn(deleteColumn(kind), new brix::ui::ButtonColumnDelegate(QStringLiteral("Delete"), this));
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
        brix::ui::arrangeColumns(ui->lotGrid, qlotnum, captions);
        // The spare width goes to the source, not to the tick or the buttons.
        ui->lotGrid->horizontalHeader()->setStretchLastSection(false);
        ui->lotGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    });

    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &TselectMbLotsform::CBShowFavoriteClick);
    connect(ui->btNEW, &QPushButton::clicked, this, &TselectMbLotsform::btNEWClick);
    connect(ui->btSelectLotNum, &QPushButton::clicked, this, &TselectMbLotsform::btSelectLotNumClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &TselectMbLotsform::btcancelClick);
    connect(ui->lotGrid, &QTableView::clicked, this, &TselectMbLotsform::gridClicked);
    connect(ui->lotGrid, &QTableView::doubleClicked, this, &TselectMbLotsform::gridDoubleClicked);
    // The keyboard reaches the row's Edit and Delete buttons too: F2 and Delete.
    ui->lotGrid->installEventFilter(this);

    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    reloadList(0);
    ui->lotGrid->setFocus();
}

TselectMbLotsform::~TselectMbLotsform() = default;

void TselectMbLotsform::placeOver(QWidget* parent)
{
    // Wide enough for every column whole (within the screen); the user may narrow it afterwards.
    const QTableView* table = ui->lotGrid;
    const QAbstractItemView* grid = table;
    int width = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int c = 0; c < qlotnum->columnCount(); ++c)
        if (!table->isColumnHidden(c))
            width += qMax(table->horizontalHeader()->sectionSizeHint(c), grid->sizeHintForColumn(c));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    const int held = ui->lotGrid->minimumWidth();
    ui->lotGrid->setMinimumWidth(qMin(width, widest));
    brix::ui::centreOver(this, parent);
    ui->lotGrid->setMinimumWidth(held);
}

void TselectMbLotsform::report(const std::exception_ptr& failure)
{
    const QString text = brix::exceptionText(failure);
    if (text == m_lastFailure)
        return;
    m_lastFailure = text;
    brix::reportException(failure);
}

void TselectMbLotsform::reloadList(int positionOn)
{
    try {
        brix::ui::reloadAtKey(ui->lotGrid, keyColumn(m_kind), positionOn ? QVariant(positionOn) : QVariant(),
                              [this] { qlotnum->reload(); });
        m_lastFailure.clear();
    } catch (...) {
        qlotnum->setRows(brix::db::RowSet());
        report(std::current_exception());
    }
    const bool any = qlotnum->rowCount() > 0;
    ui->btSelectLotNum->setEnabled(any);
}

int TselectMbLotsform::currentKey() const
{
    const int row = brix::ui::currentRow(ui->lotGrid);
    return row < 0 ? 0 : qlotnum->key(row).toInt();
}

void TselectMbLotsform::CBShowFavoriteClick()
{
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    reloadList(currentKey());
}

bool TselectMbLotsform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->lotGrid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const int row = brix::ui::currentRow(ui->lotGrid);
    if (key->modifiers() != Qt::NoModifier || row < 0 || (key->key() != Qt::Key_F2 && key->key() != Qt::Key_Delete))
        return QDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_F2)
        editRow(qlotnum->key(row).toInt());
    else
        deleteRow(row);
    return true;
}

void TselectMbLotsform::gridClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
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
    int edited = key;
    int result = 0;
    std::exception_ptr failure;
    {
        const brix::ui::HideWhileModal hide(this);
        try {
            result = editMbLot(m_kind, &edited, this);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    reloadList(result != 0 ? edited : currentKey());
    if (failure)
        report(failure);
}

void TselectMbLotsform::btNEWClick()
{
    editRow(-9999);
}

void TselectMbLotsform::deleteRow(int row)
{
    const int key = qlotnum->key(row).toInt();
    const QString text = QStringLiteral("delete entry : ")
                         + qlotnum->value(row, qlotnum->columnIndex(QLatin1String(m_names.typeColumn))).toString()
                         + QLatin1Char(' ') + qlotnum->value(row, qlotnum->columnIndex(QStringLiteral("lot_num"))).toString();
    if (!MessageBox::question(this, text))
        return;
    const int next = row + 1 < qlotnum->rowCount() ? qlotnum->key(row + 1).toInt()
                     : row > 0                      ? qlotnum->key(row - 1).toInt()
                                                    : 0;
    try {
        const brix::db::Connection db = open_local_db();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(QLatin1String(m_names.table), QLatin1String(m_names.key)),
                {{QStringLiteral("key"), key}});
    } catch (...) {
        // The lot stays; the user learns why.
        report(std::current_exception());
        reloadList(key);
        return;
    }
    reloadList(next);
}

void TselectMbLotsform::btSelectLotNumClick()
{
    const int key = currentKey();
    if (key == 0)
        return;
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
    m_chosen = false;
    if (brix::ui::runModal(*this) != QDialog::Accepted || !m_chosen)
        return false;
    if (index)
        *index = m_chosenKey;
    return true;
}

}  // namespace wystrel
