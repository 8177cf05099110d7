/*
 * Builds one SELECT from the layout and reads it through a check-column model, which writes each
 * tick straight back to the pick-list table by rowid; the grid's captions are laid out again after
 * every reload. loadform resets and marks the ticks in one transaction, then reloads the list. A
 * tick written after that marks the form modified, which swaps the CLOSE panel for Save and
 * Cancel. saveform rewrites the working table from the ticks, binding the request index that
 * loadform stored. done reports Accepted after CLOSE or after any successful save, and
 * runTickPicker turns that into -1.
 */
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

TickPickListForm::TickPickListForm(const TickListLayout& listLayout, QWidget* parent)
    : EditWindow(parent), ui(std::make_unique<Ui::TTickPickListForm>()), m_layout(listLayout)
{
    ui->setupUi(this);
    setObjectName(listLayout.objectName);
    setWindowTitle(listLayout.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->listGrid->setObjectName(listLayout.gridName);

    // Column 0 is the rowid and column 1 the tick, matching kKeyColumn and kTickColumn; the
    // layout's shown columns follow in order.
    QStringList read{QStringLiteral("rowid AS picklist_key"), listLayout.tickColumn};
    for (const auto& c : listLayout.columns)
        read << c.first;
    // The code column is read even when it is not shown. contains compares whole entries ignoring
    // case, so a shown "labcode" already covers a codeColumn of "LabCode".
    if (!read.contains(listLayout.codeColumn, Qt::CaseInsensitive))
        read << listLayout.codeColumn;
    // The button column's index is the count before btEdit is appended. With two shown columns,
    // one of them the code column, the list is rowid, tick and two columns, so the buttons sit in
    // column 4.
    m_editColumn = read.size();
    read << QStringLiteral("'' AS btEdit");
    // rowid always closes the ORDER BY, so rows that tie on orderBy keep a fixed order: "ORDER BY
    // LabCode, rowid", or just "ORDER BY rowid" without an orderBy.
    m_select = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4")
                   .arg(read.join(QStringLiteral(", ")), listLayout.table,
                        listLayout.orderBy.isEmpty() ? QString() : listLayout.orderBy + QStringLiteral(", "),
                        QStringLiteral("rowid"));

    q1 = new CheckColumnModel(kTickColumn, kKeyColumn, this);
    q1->setMessageParent(this);
    // Every reload opens the local database again and runs the same m_select.
    q1->setReader([this] { return open_local_db().select(m_select); });
    // The writer is handed the table, the tick column and rowid as the key column.
    q1->setWriter(CheckColumnModel::updateWriter([] { return open_local_db(); }, listLayout.table, listLayout.tickColumn,
                                                 QStringLiteral("rowid")));
    brix::ui::attachCheckColumn(ui->listGrid, q1);
    ui->listGrid->setItemDelegateForColumn(m_editColumn, new brix::ui::ButtonColumnDelegate(QStringLiteral("Edit"), this));
    m_grid = new PickListGrid(ui->listGrid, q1, kKeyColumn, this);
    // A list that cannot be read again keeps showing its ticks.
    m_grid->setKeepRowsOnFailure(true);
    // Runs after every reload: the tick caption, then the shown columns, then the Edit header.
    // Delete is enabled only while the list has rows.
    connect(q1, &QAbstractItemModel::modelReset, this, [this] {
        QList<QPair<QString, QString>> captions{qMakePair(m_layout.tickColumn, m_layout.tickCaption)};
        captions << m_layout.columns;
        captions << qMakePair(QStringLiteral("btEdit"), m_layout.editCaption);
        // The spare width goes to the last column of text, not to the buttons.
        m_grid->arrange(captions, m_layout.columns.isEmpty() ? QString() : m_layout.columns.last().first);
        ui->DeleteBtn->setEnabled(q1->rowCount() > 0);
    });
    // A write made while the form is loading does not mark it modified; any other written tick
    // shows Save and Cancel.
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
    // The form starts unmodified, so the CLOSE panel shows.
    setform();
    ui->listGrid->setFocus();
}

TickPickListForm::~TickPickListForm() = default;

void TickPickListForm::loadform(int asrindex)
{
    // The index is stored before anything can throw, so Save and Cancel still use this request
    // when the reset fails.
    m_asrindex = asrindex;
    // Holds the first exception, so the reload and the state reset below still run before it is
    // rethrown.
    std::exception_ptr failure;
    try {
        const Loading loading(*this);
        // Untick and tick together: ticks left over from another request never meet this one's.
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        for (const QString& s : m_layout.resetStatements)
            db.exec(s);
        db.exec(m_layout.markStatement);
        // commit is reached only after every statement ran; an exception skips it.
        tx.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs even after a failed reset, so the list shows what the table now holds. A reload error
    // is kept only when the reset did not fail.
    try {
        // Read from the top: the first entry is the current one.
        brix::ui::reloadAtKey(ui->listGrid, kKeyColumn, QVariant(), [this] { q1->reload(); });
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // The form ends unmodified whichever step failed.
    setModified(false);
    setform();
    if (failure)
        std::rethrow_exception(failure);
}

void TickPickListForm::setform()
{
    // Exactly one of the two panels shows, chosen by the modified flag.
    ui->editBtnPanel->setVisible(isModified());
    ui->CloseBtnPanel->setVisible(!isModified());
    // Enter presses the button that shows: Save after a tick, CLOSE otherwise (a hidden default does nothing).
    (isModified() ? ui->btSaveReadings : ui->btClose)->setDefault(true);
}

bool TickPickListForm::saveform()
{
    // Points at the message for the step in progress: deleteFailure until the working table is
    // emptied, then insertFailure. The error shown thus names the statement that threw.
    const QString* step = &m_layout.deleteFailure;
    int ticked = 0;
    try {
        const brix::db::Connection db = open_local_db();
        brix::db::Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM %1").arg(m_layout.workingTable));
        step = &m_layout.insertFailure;
        // The row count exec returns for the insert drives the capacity check below.
        ticked = db.exec(m_layout.insertStatement, {{QStringLiteral("asrindex"), m_asrindex}});
        tx.commit();
    } catch (...) {
        // Nothing of the save is kept: the working table holds the request's list as before.
        MessageBox::error(this, *step + QStringLiteral("\n\n") + brix::exceptionText(std::current_exception()));
        return false;
    }
    // Stays true for the form's life, even when later ticks are cancelled; done relies on it.
    m_saved = true;
    // A capacity of 0 turns the check off. With capacity 15 and 17 ticked, the warning reads "17 …
    // 15", yet all 17 rows stay in the working table.
    if (m_layout.capacity > 0 && ticked > m_layout.capacity)
        MessageBox::warning(this, QStringLiteral("%1 %2 are ticked, but a lab request holds at most %3: only the first %3 in "
                                                 "code order are kept when the request is saved.")
                                      .arg(ticked)
                                      .arg(m_layout.itemsName)
                                      .arg(m_layout.capacity));
    return true;
}

void TickPickListForm::placeOver(QWidget* parent)
{
    m_grid->placeOver(parent);
}

void TickPickListForm::openEntry(bool adding)
{
    editFromList(m_layout.entry, *m_grid, this, adding);
}

void TickPickListForm::newbtnClick()
{
    openEntry(true);
}

void TickPickListForm::DeleteBtnClick()
{
    // The list is read again after a delete and stands on its first row.
    m_grid->deleteRow(m_grid->currentRow(), m_layout.deleteQuestion, m_layout.table, QStringLiteral("rowid"),
                      PickListGrid::AfterDelete::FirstRow);
}

void TickPickListForm::btSaveReadingsClick()
{
    // After a refused save the form stays modified, keeping Save and Cancel so the user can try
    // again or cancel.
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
    // loadform reticks from the working table; its exception goes to guardHandler instead of
    // leaving the handler.
    brix::guardHandler([this] { loadform(m_asrindex); });
    ui->listGrid->setFocus();
}

void TickPickListForm::btCloseClick()
{
    // The flag is true only while closeClicked runs, so a done call made inside it reports
    // Accepted; any other way of closing leaves it false.
    const QScopedValueRollback<bool> closing(m_closedWithClose, true);
    closeClicked();
}

void TickPickListForm::done(int)
{
    // The result passed in is ignored: Accepted after CLOSE or after any successful save, Rejected
    // otherwise.
    EditWindow::done(m_closedWithClose || m_saved ? QDialog::Accepted : QDialog::Rejected);
}

void TickPickListForm::gridClicked(const QModelIndex& index)
{
    // Only a click in the button column opens the entry.
    if (index.isValid() && index.column() == m_editColumn)
        openEntry(false);
}

int runTickPicker(const TickListLayout& listLayout, int asrindex)
{
    QWidget* parent = QApplication::activeWindow();
    TickPickListForm form(listLayout, parent);
    // An exception from loadform leaves here before the form is shown and reaches the caller.
    form.loadform(asrindex);
    form.placeOver(parent);
    // Accepted maps to -1, any other result to 0.
    return brix::ui::runModal(form) == QDialog::Accepted ? -1 : 0;
}

}  // namespace labreq

#include "moc_ticklistsrc.cpp"
