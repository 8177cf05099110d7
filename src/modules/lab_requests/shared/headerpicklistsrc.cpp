/*
 * Runs one pick-list dialog described by a PickListLayout. The constructor composes a single
 * SELECT from the layout and gives it to a CheckColumnModel, whose reader runs it against the
 * local database. A PickListGrid arranges the columns after every reset of the model. Buttons and
 * grid clicks lead to adding or editing through editFromList, to deleting, or to selecting; a
 * select copies the current row's returned columns into m_values and accepts. runHeaderPicker
 * builds the form on the stack, positions it, runs it modally and copies out three values.
 */
#include "headerpicklistsrc.h"

#include "ui_headerpicklistsrc.h"

#include "platform/ui/buttoncolumn.h"

#include "common/conndbsrc.h"
#include "common/picklistgrid.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/modalrun.h"

#include <QApplication>

using brix::ui::CheckColumnModel;

namespace labreq {

namespace {

constexpr int kKeyColumn = 0;  // the key is read first, and never shown

}  // namespace

HeaderPickListForm::HeaderPickListForm(const PickListLayout& listLayout, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::THeaderPickListForm>()), m_layout(listLayout)
{
    ui->setupUi(this);
    setObjectName(listLayout.objectName);
    setWindowTitle(listLayout.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->listGrid->setObjectName(listLayout.gridName);
    ui->btSelect->setText(QLatin1Char('&') + listLayout.selectCaption);
    ui->btcancel->setText(QLatin1Char('&') + listLayout.cancelCaption);
    ui->Editbtn->setVisible(listLayout.editButton);
    ui->CBShowFavorite->setVisible(listLayout.favorites);

    // The columns read: the key, the shown ones, the ones handed back, the tick, the button column.
    QStringList read{listLayout.keyColumn + QStringLiteral(" AS picklist_key")};
    // Returned columns not already shown (compared without regard to case) are appended, so a
    // select can read them from the row.
    QStringList names;
    for (const auto& c : listLayout.columns)
        names << c.first;
    for (const QString& r : listLayout.returned)
        if (!names.contains(r, Qt::CaseInsensitive))
            names << r;
    read << names;
    if (listLayout.favorites) {
        // Column indexes are positions in the SELECT list, so the model's numbering matches the
        // query. Both stay -1 when the column is absent.
        m_favoriteColumn = read.size();
        read << QStringLiteral("favorite");
    }
    if (listLayout.editColumn) {
        m_editColumn = read.size();
        // An empty literal gives the button delegate a column to paint into.
        read << QStringLiteral("'' AS btEdit");
    }
    m_select = QStringLiteral("SELECT %1 FROM %2").arg(read.join(QStringLiteral(", ")), listLayout.table);
    if (listLayout.favorites)
        m_select += QStringLiteral(" WHERE (IFNULL(favorite, 0) <> 0 OR :all <> 0)");
    const QString orderFirst = listLayout.orderBy.isEmpty() ? QString() : listLayout.orderBy + QStringLiteral(", ");
    // The collector layout yields "SELECT index_id AS picklist_key, collectedby, Phone, Misc, ''
    // AS btEdit FROM LU_collectedby ORDER BY collectedby, index_id". The key comes last so rows
    // with equal sort values keep a fixed order.
    m_select += QStringLiteral(" ORDER BY %1%2").arg(orderFirst, listLayout.keyColumn);

    q1 = new CheckColumnModel(m_favoriteColumn, kKeyColumn, this);
    q1->setMessageParent(this);
    q1->setReader([this] {
        brix::db::Params p;
        if (m_layout.favorites)
            p.insert(QStringLiteral("all"), m_favoritesOnly ? 0 : 1);
        return open_local_db().select(m_select, p);
    });
    if (listLayout.favorites) {
        // A toggled tick is written to the table's favorite column for the row's key.
        q1->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, listLayout.table,
                                                     QStringLiteral("favorite"), listLayout.keyColumn));
        brix::ui::attachCheckColumn(ui->listGrid, q1);
    } else {
        ui->listGrid->setModel(q1);
    }
    if (listLayout.editColumn)
        ui->listGrid->setItemDelegateForColumn(m_editColumn, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    m_grid = new PickListGrid(ui->listGrid, q1, kKeyColumn, this);
    // Runs after each read. The stretch column falls back to the last shown column when the layout
    // names none.
    connect(q1, &QAbstractItemModel::modelReset, this, [this] {
        QList<QPair<QString, QString>> captions = m_layout.columns;
        if (m_layout.favorites)
            captions << qMakePair(QStringLiteral("favorite"), QStringLiteral("Favorite"));
        if (m_layout.editColumn)
            captions << qMakePair(QStringLiteral("btEdit"), QStringLiteral("Edit"));
        m_grid->arrange(captions, m_layout.stretch.isEmpty() && !m_layout.columns.isEmpty() ? m_layout.columns.last().first
                                                                                           : m_layout.stretch);
        // With no rows, Select, EDIT and DELETE are disabled, since each acts on the current row.
        const bool any = q1->rowCount() > 0;
        ui->btSelect->setEnabled(any);
        ui->Editbtn->setEnabled(any);
        ui->DeleteBtn->setEnabled(any);
    });

    connect(ui->CBShowFavorite, &QCheckBox::toggled, this, &HeaderPickListForm::CBShowFavoriteClick);
    connect(ui->newbtn, &QPushButton::clicked, this, &HeaderPickListForm::newbtnClick);
    connect(ui->Editbtn, &QPushButton::clicked, this, &HeaderPickListForm::EditbtnClick);
    connect(ui->DeleteBtn, &QPushButton::clicked, this, &HeaderPickListForm::DeleteBtnClick);
    connect(ui->btSelect, &QPushButton::clicked, this, &HeaderPickListForm::btSelectClick);
    connect(ui->btcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->listGrid, &QTableView::clicked, this, &HeaderPickListForm::gridClicked);
    connect(ui->listGrid, &QTableView::doubleClicked, this, &HeaderPickListForm::gridDoubleClicked);
    // The keyboard reaches the row's Edit button too (a list may have no EDIT button of its own): F2.
    m_grid->onEditKey([this] { openEntry(false); });

    // A database that cannot be read fails the call at once rather than offering an empty list.
    brix::ui::reloadAtKey(ui->listGrid, kKeyColumn, QVariant(), [this] { q1->reload(); });
    ui->listGrid->setFocus();
}

HeaderPickListForm::~HeaderPickListForm() = default;

void HeaderPickListForm::positionOn(const std::function<bool(const QVariantMap& row)>& match)
{
    // If no row matches, the first row becomes current.
    if (!brix::ui::goToRow(ui->listGrid, [&](int row) { return match(m_grid->rowValues(row)); }))
        brix::ui::goToFirstRow(ui->listGrid);
}

void HeaderPickListForm::placeOver(QWidget* parent)
{
    m_grid->placeOver(parent);
}

void HeaderPickListForm::CBShowFavoriteClick()
{
    m_favoritesOnly = ui->CBShowFavorite->isChecked();
    // Read again from the top: the first row is the current one, whichever was before.
    m_grid->reload(QVariant());
}

void HeaderPickListForm::openEntry(bool adding)
{
    editFromList(m_layout.entry, *m_grid, this, adding);
}

void HeaderPickListForm::newbtnClick()
{
    openEntry(true);
}

void HeaderPickListForm::EditbtnClick()
{
    openEntry(false);
}

void HeaderPickListForm::DeleteBtnClick()
{
    // deleteRereadsList picks where the grid stands afterwards: the first row of a fresh read, or
    // the deleted row's neighbour.
    m_grid->deleteRow(m_grid->currentRow(), m_layout.deleteQuestion, m_layout.table, m_layout.keyColumn,
                      m_layout.deleteRereadsList ? PickListGrid::AfterDelete::FirstRow : PickListGrid::AfterDelete::Neighbour);
}

void HeaderPickListForm::gridClicked(const QModelIndex& index)
{
    // m_editColumn is -1 without an Edit column, so a valid index never matches it and plain
    // clicks do nothing.
    if (index.isValid() && index.column() == m_editColumn)
        openEntry(false);
}

void HeaderPickListForm::gridDoubleClicked(const QModelIndex& index)
{
    // The tick and the buttons answer clicks of their own.
    if (index.isValid() && index.column() != m_favoriteColumn && index.column() != m_editColumn)
        btSelectClick();
}

void HeaderPickListForm::btSelectClick()
{
    const int row = m_grid->currentRow();
    // With no current row, nothing happens and the dialog stays open.
    if (row < 0)
        return;
    const QVariantMap values = m_grid->rowValues(row);
    m_values.clear();
    // Each returned name is looked up in the row's values without regard to case. A name not found
    // gives an empty string, so m_values always holds one entry per returned name, in layout
    // order.
    for (const QString& r : m_layout.returned) {
        QString v;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(r, Qt::CaseInsensitive) == 0)
                v = it.value().toString().trimmed();
        m_values << v;
    }
    m_chosen = true;
    accept();
}

bool HeaderPickListForm::runModal(QStringList* values)
{
    // Reset before each run, so only an accept through btSelectClick counts as a pick.
    m_chosen = false;
    if (brix::ui::runModal(*this) != QDialog::Accepted || !m_chosen)
        return false;
    if (values)
        *values = m_values;
    return true;
}

int runHeaderPicker(const PickListLayout& listLayout, QString& first, QString& second, QString& third,
                    const std::function<bool(const QVariantMap& row)>& match)
{
    // The active window may be null; the form then has no parent.
    QWidget* parent = QApplication::activeWindow();
    HeaderPickListForm form(listLayout, parent);
    if (match)
        form.positionOn(match);
    form.placeOver(parent);
    QStringList values;
    // Fewer than three returned names also ends in 0, with the texts untouched.
    if (!form.runModal(&values) || values.size() < 3)
        return 0;
    first = values.at(0);
    second = values.at(1);
    third = values.at(2);
    return -1;
}

}  // namespace labreq

#include "moc_headerpicklistsrc.cpp"
