/*
 * A base dialog for picking a parameter and method pair. It owns the tick-column model m_q2; a
 * subclass gives it a reader and a writer, calls wire once with its grid and buttons, and then
 * refreshes with reopen. Every positioning helper compares trimmed text without regard to case and
 * reads the grid stored by wire. m_grid is null until wire has run, so reopen, the goTo helpers,
 * currentPair and selectClick all depend on wire being called first.
 */
#include "pairpickersrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

#include <QPushButton>
#include <QTableView>

using brix::ui::CheckColumnModel;

namespace prendal {

namespace {
// Every subclass's query must put the parameter code in column 1 and the method code in column 2.
enum { colParm = 1, colMeth = 2 };
}

// The model is a child of the dialog, so Qt deletes it together with the dialog.
PairPickerDialog::PairPickerDialog(const brix::db::Connection& db, int checkColumn, int keyColumn, QWidget* parent)
    : QDialog(parent), m_db(db), m_q2(new CheckColumnModel(checkColumn, keyColumn, this))
{
}

void PairPickerDialog::wire(QTableView* grid, QPushButton* select, QPushButton* cancel,
                            const QList<QPair<QString, QString>>& captions)
{
    m_grid = grid;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A negative check column means the list has no tick boxes and the model is shown as it is.
    if (m_q2->checkColumn() >= 0)
        brix::ui::attachCheckColumn(grid, m_q2);
    else
        grid->setModel(m_q2);
    // An empty list has nothing to choose: Select waits for a row.
    connect(m_q2, &QAbstractItemModel::modelReset, this, [this, captions, select] {
        brix::ui::arrangeColumns(m_grid, m_q2, captions);
        select->setEnabled(m_q2->rowCount() > 0);
    });
    connect(select, &QPushButton::clicked, this, &PairPickerDialog::selectClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click chooses as Select does; on a favourite box it only ticks.
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != m_q2->checkColumn())
            selectClick();
    });
}

// When the reload throws, quietly logs the error and the rows are cleared.
void PairPickerDialog::reopen()
{
    // A list that cannot be read shows nothing rather than rows of another filter.
    if (!quietly([this] { m_q2->reload(); }))
        m_q2->setRows({});
    // A row that is still current keeps its place; otherwise the first row becomes current.
    if (brix::ui::currentRow(m_grid) < 0)
        brix::ui::goToFirstRow(m_grid);
}

bool PairPickerDialog::goToText(int column, const QString& text)
{
    return brix::ui::goToRow(m_grid, [this, column, text](int r) {
        return m_q2->value(r, column).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0;
    });
}

void PairPickerDialog::goToPair(const QString& parm_cd, const QString& meth_cd)
{
    const QString parm = parm_cd.trimmed();
    const QString meth = meth_cd.trimmed();
    auto same = [this](int row, int column, const QString& text) {
        return m_q2->value(row, column).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0;
    };
    // Example: for the pair (00010, A) with no such row but 00010 listed, the first 00010 row
    // becomes current; with no 00010 rows at all, the first row does.
    if (brix::ui::goToRow(m_grid, [&](int r) { return same(r, colParm, parm) && same(r, colMeth, meth); }))
        return;
    if (!goToText(colParm, parm))
        brix::ui::goToFirstRow(m_grid);
}

bool PairPickerDialog::currentPair(QString& parm_cd, QString& meth_cd) const
{
    const int row = brix::ui::currentRow(m_grid);
    if (row < 0)
        return false;
    parm_cd = m_q2->value(row, colParm).toString().trimmed();
    meth_cd = m_q2->value(row, colMeth).toString().trimmed();
    return true;
}

void PairPickerDialog::selectClick()
{
    if (brix::ui::currentRow(m_grid) < 0)
        return;  // nothing listed: there is nothing to choose
    accept();
}

}  // namespace prendal

#include "moc_pairpickersrc.cpp"
