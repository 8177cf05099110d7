#include "srchyarbparamssrc.h"

#include "ui_srchyarbparamssrc.h"

#include "sorrendelutils.h"

#include "platform/loader/entry.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {
enum { colCode, colUnit, colDesc };
}

TsrchYarbParams::TsrchYarbParams(const brix::db::Connection& db, QWidget* parent)
    : QDialog(parent), ui(new Ui::TsrchYarbParams), m_db(db), m_rows(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_rows->setHorizontalHeaderLabels(
        {QStringLiteral("Parm Code"), QStringLiteral("parm_unt_tx"), QStringLiteral("Description")});
    ui->srchGrid->setModel(m_rows);
    ui->srchGrid->horizontalHeader()->setSectionResizeMode(colDesc, QHeaderView::Stretch);
    sorrendel::digitsOnly(ui->parm_cd_srch);
    sorrendel::keepUpperCase(ui->parm_ds_srch);

    connect(ui->parm_cd_srch, &QLineEdit::textChanged, this, &TsrchYarbParams::filterChange);
    connect(ui->parm_ds_srch, &QLineEdit::textChanged, this, &TsrchYarbParams::filterChange);
    connect(ui->btSelect, &QPushButton::clicked, this, &TsrchYarbParams::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    openQuery();
}

TsrchYarbParams::~TsrchYarbParams()
{
    delete ui;
}

QTableView* TsrchYarbParams::grid() const
{
    return ui->srchGrid;
}

void TsrchYarbParams::openQuery()
{
    const brix::db::RowSet rows = m_db.select(
        QStringLiteral("SELECT parm.* FROM parm "
                       "WHERE IFNULL(parm.parm_cd, '') LIKE :parm_cd ESCAPE '\\' "
                       "AND IFNULL(parm.parm_ds, '') LIKE :parm_ds ESCAPE '\\' "
                       "ORDER BY parm.parm_cd"),
        {{QStringLiteral("parm_cd"), brix::db::likeContains(ui->parm_cd_srch->text())},
         {QStringLiteral("parm_ds"), brix::db::likeContains(ui->parm_ds_srch->text())}});
    m_rows->removeRows(0, m_rows->rowCount());
    auto text = [](const QString& t) {
        auto* item = new QStandardItem(t.trimmed());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (int r = 0; r < rows.count(); ++r)
        m_rows->appendRow({text(rows.text(r, QStringLiteral("parm_cd"))),
                           text(rows.text(r, QStringLiteral("parm_unt_tx"))),
                           text(rows.text(r, QStringLiteral("parm_ds")))});
    if (m_rows->rowCount() > 0)
        ui->srchGrid->setCurrentIndex(m_rows->index(0, colCode));
}

void TsrchYarbParams::filterChange()
{
    try {
        openQuery();
    } catch (...) {
        brix::reportException(std::current_exception());
    }
}

void TsrchYarbParams::btSelectClick()
{
    const int row = sorrendel::currentRow(ui->srchGrid);
    if (row < 0)
        return;  // nothing listed: there is nothing to pick
    m_selected = sorrendel::cellText(m_rows, row, colCode);
    accept();
}

int pick_yarb_parm(QWidget* parent, const brix::db::Connection& db, QString& parm_cd)
{
    TsrchYarbParams form(db, parent);
    if (form.exec() != QDialog::Accepted || form.selectedCode().isEmpty())
        return 0;
    parm_cd = form.selectedCode();
    return -1;
}
