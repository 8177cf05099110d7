/*
 * Lists the parameter families whose description contains the search box's text, ordered by family
 * code, with one unticked-or-ticked box per validity flag, and hands back the picked family's code
 * through the shared pick form. The constructor wires grid, buttons and search box through attach,
 * then reads the first listing; every edit of the search box reads the rows again through refresh,
 * which reports a repeated failure once and keeps the rows already listed.
 */
#include "parmfamilysrchsrc.h"

#include "ui_parmfamilysrchsrc.h"

#include "platform/ui/gridkit.h"

#include <QStandardItemModel>

namespace {
// Grid columns in the order of the captions and of each row's items; colCode holds the text handed
// back on a pick.
enum { colDesc, colCode, colSw, colGw, colLake, colQw };
}

Tparmfamilysrch::Tparmfamilysrch(const brix::db::Connection& db, QWidget* parent)
    : PickForm(db, parent), ui(std::make_unique<Ui::Tparmfamilysrch>())
{
    ui->setupUi(this);
    attach(ui->srchGrid, ui->btSelect, ui->btCancel, ui->parm_fam_cd_desc, colCode,
           {QStringLiteral("Description"), QStringLiteral("Family Code"), QStringLiteral("SW "), QStringLiteral("GW"),
            QStringLiteral("LAKE"), QStringLiteral("QW")});
    ui->parm_fam_cd_desc->setValidator(new brix::ui::UpperCaseValidator(ui->parm_fam_cd_desc));
    connect(ui->parm_fam_cd_desc, &QLineEdit::textChanged, this, &Tparmfamilysrch::refresh);
    // The first listing is read directly, so a database error here leaves the constructor, unlike
    // the later readings through refresh, which catch it.
    openQuery();
}

Tparmfamilysrch::~Tparmfamilysrch() = default;

void Tparmfamilysrch::openQuery()
{
    const brix::db::RowSet rows = m_db.select(
        QStringLiteral("SELECT FAM_CD.* FROM FAM_CD "
                       "WHERE IFNULL(FAM_CD.parm_fam_cd_desc, '') LIKE :parm_fam_cd_desc ESCAPE '\\' "
                       "ORDER BY FAM_CD.parm_fam_cd"),
        {{QStringLiteral("parm_fam_cd_desc"), brix::db::likeContains(ui->parm_fam_cd_desc->text())}});
    QList<QList<QStandardItem*>> items;
    for (int r = 0; r < rows.count(); ++r)
        items.append({sorrendel::textItem(rows.text(r, QStringLiteral("parm_fam_cd_desc"))),
                      sorrendel::textItem(rows.text(r, QStringLiteral("parm_fam_cd"))),
                      sorrendel::flagItem(rows.value(r, QStringLiteral("sw_valid_fg"))),
                      sorrendel::flagItem(rows.value(r, QStringLiteral("gw_valid_fg"))),
                      sorrendel::flagItem(rows.value(r, QStringLiteral("lk_valid_fg"))),
                      sorrendel::flagItem(rows.value(r, QStringLiteral("qw_valid_fg")))});
    showRows(items);
}

int pick_parm_family(QWidget* parent, const brix::db::Connection& db, QString& parm_fam_cd)
{
    Tparmfamilysrch form(db, parent);
    return sorrendel::runPick(form, parent, parm_fam_cd);
}

#include "moc_parmfamilysrchsrc.cpp"
