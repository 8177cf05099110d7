#include "parmfamilysrchsrc.h"

#include "ui_parmfamilysrchsrc.h"

#include "sorrendelutils.h"

#include "platform/loader/entry.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace {
enum { colDesc, colCode, colSw, colGw, colLake, colQw };
}

Tparmfamilysrch::Tparmfamilysrch(const brix::db::Connection& db, QWidget* parent)
    : QDialog(parent), ui(new Ui::Tparmfamilysrch), m_db(db), m_rows(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_rows->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Family Code"),
                                       QStringLiteral("SW "), QStringLiteral("GW"), QStringLiteral("LAKE"),
                                       QStringLiteral("QW")});
    ui->srchGrid->setModel(m_rows);
    ui->srchGrid->horizontalHeader()->setSectionResizeMode(colDesc, QHeaderView::Stretch);
    sorrendel::keepUpperCase(ui->parm_fam_cd_desc);

    connect(ui->parm_fam_cd_desc, &QLineEdit::textChanged, this, &Tparmfamilysrch::parm_fam_cd_descChange);
    connect(ui->btSelect, &QPushButton::clicked, this, &Tparmfamilysrch::btSelectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // "Add Family Code" has no action: families come with the national reference rows.
    openQuery();
}

Tparmfamilysrch::~Tparmfamilysrch()
{
    delete ui;
}

QTableView* Tparmfamilysrch::grid() const
{
    return ui->srchGrid;
}

void Tparmfamilysrch::openQuery()
{
    const brix::db::RowSet rows = m_db.select(
        QStringLiteral("SELECT FAM_CD.* FROM FAM_CD "
                       "WHERE IFNULL(FAM_CD.parm_fam_cd_desc, '') LIKE :parm_fam_cd_desc ESCAPE '\\' "
                       "ORDER BY FAM_CD.parm_fam_cd"),
        {{QStringLiteral("parm_fam_cd_desc"), brix::db::likeContains(ui->parm_fam_cd_desc->text())}});
    m_rows->removeRows(0, m_rows->rowCount());
    auto flag = [](const QVariant& v) {
        auto* item = new QStandardItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(v.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
        return item;
    };
    auto text = [](const QString& t) {
        auto* item = new QStandardItem(t.trimmed());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (int r = 0; r < rows.count(); ++r)
        m_rows->appendRow({text(rows.text(r, QStringLiteral("parm_fam_cd_desc"))),
                           text(rows.text(r, QStringLiteral("parm_fam_cd"))),
                           flag(rows.value(r, QStringLiteral("sw_valid_fg"))),
                           flag(rows.value(r, QStringLiteral("gw_valid_fg"))),
                           flag(rows.value(r, QStringLiteral("lk_valid_fg"))),
                           flag(rows.value(r, QStringLiteral("qw_valid_fg")))});
    if (m_rows->rowCount() > 0)
        ui->srchGrid->setCurrentIndex(m_rows->index(0, colDesc));
}

void Tparmfamilysrch::parm_fam_cd_descChange()
{
    try {
        openQuery();
    } catch (...) {
        brix::reportException(std::current_exception());
    }
}

void Tparmfamilysrch::btSelectClick()
{
    const int row = sorrendel::currentRow(ui->srchGrid);
    if (row < 0)
        return;  // nothing listed: there is nothing to pick
    m_selected = sorrendel::cellText(m_rows, row, colCode);
    accept();
}

int pick_parm_family(QWidget* parent, const brix::db::Connection& db, QString& parm_fam_cd)
{
    Tparmfamilysrch form(db, parent);
    if (form.exec() != QDialog::Accepted || form.selectedCode().isEmpty())
        return 0;
    parm_fam_cd = form.selectedCode();
    return -1;
}
