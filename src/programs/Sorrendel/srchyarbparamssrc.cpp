/*
 * Lists the rows of the parm table in a pick grid and lets the user choose one parameter code. The
 * constructor hands the grid, the Select and Cancel buttons and the code box to PickForm through
 * attach, with colCode as the picked column. It wires both search boxes to refresh on every
 * change, then fills the grid once. openQuery keeps only rows whose code and description contain
 * the boxes' texts, and passes them to showRows. pick_yarb_parm builds the form and returns what
 * runPick returns.
 */
#include "srchyarbparamssrc.h"

#include "ui_srchyarbparamssrc.h"

#include "platform/ui/gridkit.h"

#include <QStandardItemModel>

namespace {
// The order must match both the header list given to attach and the three items each row appends
// in openQuery.
enum { colCode, colUnit, colDesc };
}

TsrchYarbParams::TsrchYarbParams(const brix::db::Connection& db, QWidget* parent)
    : PickForm(db, parent), ui(std::make_unique<Ui::TsrchYarbParams>())
{
    ui->setupUi(this);
    attach(ui->srchGrid, ui->btSelect, ui->btCancel, ui->parm_cd_srch, colCode,
           {QStringLiteral("Parm Code"), QStringLiteral("Unit"), QStringLiteral("Description")});
    ui->parm_cd_srch->setValidator(new brix::ui::UpperCaseValidator(ui->parm_cd_srch, true));
    ui->parm_ds_srch->setValidator(new brix::ui::UpperCaseValidator(ui->parm_ds_srch));
    connect(ui->parm_cd_srch, &QLineEdit::textChanged, this, &TsrchYarbParams::refresh);
    connect(ui->parm_ds_srch, &QLineEdit::textChanged, this, &TsrchYarbParams::refresh);
    // Fills the grid as soon as the form is built, before the user has typed anything.
    openQuery();
}

TsrchYarbParams::~TsrchYarbParams() = default;

void TsrchYarbParams::openQuery()
{
    // IFNULL makes a NULL code or description compare as empty text, so LIKE does not drop such a
    // row outright; ESCAPE makes a backslash in a pattern turn a following % or _ into a literal
    // character.
    const brix::db::RowSet rows = m_db.select(
        QStringLiteral("SELECT parm.* FROM parm "
                       "WHERE IFNULL(parm.parm_cd, '') LIKE :parm_cd ESCAPE '\\' "
                       "AND IFNULL(parm.parm_ds, '') LIKE :parm_ds ESCAPE '\\' "
                       "ORDER BY parm.parm_cd"),
        {{QStringLiteral("parm_cd"), brix::db::likeContains(ui->parm_cd_srch->text())},
         {QStringLiteral("parm_ds"), brix::db::likeContains(ui->parm_ds_srch->text())}});
    QList<QList<QStandardItem*>> items;
    for (int r = 0; r < rows.count(); ++r)
        items.append({sorrendel::textItem(rows.text(r, QStringLiteral("parm_cd"))),
                      sorrendel::textItem(rows.text(r, QStringLiteral("parm_unt_tx"))),
                      sorrendel::textItem(rows.text(r, QStringLiteral("parm_ds")))});
    // Each inner list becomes one grid row of code, unit and description, in the colCode, colUnit,
    // colDesc order.
    showRows(items);
}

int pick_yarb_parm(QWidget* parent, const brix::db::Connection& db, QString& parm_cd)
{
    TsrchYarbParams form(db, parent);
    return sorrendel::runPick(form, parent, parm_cd);
}

#include "moc_srchyarbparamssrc.cpp"
