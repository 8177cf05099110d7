#include "ticklistsrc.h"

#include "ui_ticklistsrc.h"

#include "platform/ui/buttoncolumn.h"

#include "common/conndbsrc.h"
#include "common/picklistgrid.h"
#include "platform/db/database.h"
#include "platform/loader/entry.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalrun.h"

#include <QApplication>
#include <QScopedValueRollback>

using brix::ui::CheckColumnModel;
using brix::ui::MessageBox;

namespace labreq {

namespace {

constexpr int kKeyColumn = 0;   // the row's rowid, read first and never shown
constexpr int kTickColumn = 1;  // the tick comes next, shown first

}  // namespace

TickPickListForm::TickPickListForm(const TickListSpec& spec, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TTickPickListForm>()), m_spec(spec)
{
    ui->setupUi(this);
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->listGrid->setObjectName(spec.gridName);

    QStringList read{QStringLiteral("rowid AS picklist_key"), spec.tickColumn};
    for (const auto& c : spec.columns)
        read << c.first;
    if (!read.contains(spec.codeColumn, Qt::CaseInsensitive))
        read << spec.codeColumn;
    m_editColumn = read.size();
    read << QStringLiteral("'' AS btEdit");
    m_select = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4")
                   .arg(read.join(QStringLiteral(", ")), spec.table,
                        spec.orderBy.isEmpty() ? QString() : spec.orderBy + QStringLiteral(", "), QStringLiteral("rowid"));

    q1 = new CheckColumnModel(kTickColumn, kKeyColumn, this);
    q1->setMessageParent(this);
    q1->setReader([this] { return open_local_db().select(m_select); });
    q1->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, spec.table, spec.tickColumn,
                                                 QStringLiteral("rowid")));
    brix::ui::attachCheckColumn(ui->listGrid, q1);
    ui->listGrid->setItemDelegateForColumn(m_editColumn, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    m_grid = new PickListGrid(ui->listGrid, q1, kKeyColumn, this);
    // A list that cannot be read again keeps showing its ticks.
    m_grid->setKeepRowsOnFailure(true);
    connect(q1, &QAbstractItemModel::modelReset, this, [this] {
        QList<QPair<QString, QString>> captions{qMakePair(m_spec.tickColumn, m_spec.tickCaption)};
        captions << m_spec.columns;
        captions << qMakePair(QStringLiteral("btEdit"), m_spec.editCaption);
        // The spare width goes to the last column of text, not to the buttons.
        m_grid->arrange(captions, m_spec.columns.isEmpty() ? QString() : m_spec.columns.last().first);
        ui->DeleteBtn->setEnabled(q1->rowCount() > 0);
    });
    connect(q1, &CheckColumnModel::checkWritten, this, [this] {
        if (isLoading())
            return;
        setModified();
        setform();
    });

    connect(ui->newbtn, &QPushButton::clicked, this, &TickPickListForm::newbtnClick);
    connect(ui->DeleteBtn, &QPushButton::clicked, this, &TickPickListForm::DeleteBtnClick);
    connect(ui->btSaveReadings, &QPushButton::clicked, this, &TickPickListForm::btSaveReadingsClick);
    setCancelButton(ui->btCancel);
    connect(ui->btClose, &QPushButton::clicked, this, &TickPickListForm::btCloseClick);
    connect(ui->listGrid, &QTableView::clicked, this, &TickPickListForm::gridClicked);
    // The keyboard reaches the row's Edit button too: F2.
    m_grid->onEditKey([this] { openEntry(false); });
    setform();
    ui->listGrid->setFocus();
}

TickPickListForm::~TickPickListForm() = default;

void TickPickListForm::loadform(int asrindex)
{
    m_asrindex = asrindex;
    std::exception_ptr failure;
    try {
        const Loading loading(*this);
        // Untick and tick together: ticks left over from another request never meet this one's.
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        for (const QString& s : m_spec.resetStatements)
            db.exec(s);
        db.exec(m_spec.markStatement);
        tx.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        brix::ui::reloadKeepingRow(ui->listGrid, kKeyColumn, [this] { q1->reload(); });
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    setModified(false);
    setform();
    if (failure)
        std::rethrow_exception(failure);
}

void TickPickListForm::setform()
{
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    // Enter presses the button that shows: Save after a tick, CLOSE otherwise (a hidden default does nothing).
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

bool TickPickListForm::saveform()
{
    const QString* step = &m_spec.deleteFailure;
    int ticked = 0;
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m_spec.workingTable));
        step = &m_spec.insertFailure;
        ticked = db.exec(m_spec.insertStatement, {{QStringLiteral("asrindex"), m_asrindex}});
        tx.commit();
    } catch (...) {
        // Nothing of the save is kept: the working table holds the request's list as before.
        MessageBox::error(this, *step + QStringLiteral("\n\n") + brix::exceptionText(std::current_exception()));
        return false;
    }
    m_saved = true;
    if (m_spec.capacity > 0 && ticked > m_spec.capacity)
        MessageBox::warning(this, QStringLiteral("%1 %2 are ticked, but a lab request holds at most %3: only the first %3 in "
                                                 "code order are kept when the request is saved.")
                                      .arg(ticked)
                                      .arg(m_spec.itemsName)
                                      .arg(m_spec.capacity));
    return true;
}

void TickPickListForm::placeOver(QWidget* parent)
{
    m_grid->placeOver(parent);
}

void TickPickListForm::openEntry(bool adding)
{
    editFromList(m_spec.entry, *m_grid, this, adding);
}

void TickPickListForm::newbtnClick()
{
    openEntry(true);
}

void TickPickListForm::DeleteBtnClick()
{
    m_grid->deleteRow(m_grid->currentRow(), m_spec.deleteQuestion, m_spec.table, QStringLiteral("rowid"));
}

void TickPickListForm::btSaveReadingsClick()
{
    if (!saveform())
        return;
    setModified(false);
    setform();
    ui->listGrid->setFocus();
}

void TickPickListForm::cancelEdit()
{
    if (!confirmDiscard())
        return;
    brix::guardHandler([this] { loadform(m_asrindex); });
    ui->listGrid->setFocus();
}

void TickPickListForm::btCloseClick()
{
    const QScopedValueRollback<bool> closing(m_closedWithClose, true);
    closeClicked();
}

void TickPickListForm::done(int)
{
    EditWindow::done(m_closedWithClose || m_saved ? QDialog::Accepted : QDialog::Rejected);
}

void TickPickListForm::gridClicked(const QModelIndex& index)
{
    if (index.isValid() && index.column() == m_editColumn)
        openEntry(false);
}

int runTickPicker(const TickListSpec& spec, int asrindex)
{
    QWidget* parent = QApplication::activeWindow();
    TickPickListForm form(spec, parent);
    form.loadform(asrindex);
    form.placeOver(parent);
    return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
}

}  // namespace labreq

#include "moc_ticklistsrc.cpp"
