/*
 * Lists the fixed values (fxd rows) of one parameter inside the shared code-search dialog. The
 * constructor hands wire the widgets, column titles and a writer that stores Favorite ticks into
 * fxd by rowid, and titles the window with the parameter's code and name. The overrides supply the
 * query for the current filters, the jump to a typed number, and the value and name kept when a
 * row is chosen.
 */
#include "PrmCdsrchsrc.h"

#include "ui_PrmCdsrchsrc.h"

#include "platform/ui/checkcolumn.h"
#include "platform/ui/gridkit.h"

using brix::ui::CheckColumnModel;

namespace {
// Columns of readRows.
enum { colName = 0, colCode = 1, colFavorite = 2, colParm = 3, colParmName = 4, colKey = 5 };
}  // namespace

Tfxdparmsrchform::Tfxdparmsrchform(const brix::db::Connection& db, const QString& parm_cd, const QString& value,
                                   QWidget* parent)
    : CodeSearchDialog(db, value, parent), ui(std::make_unique<Ui::Tfxdparmsrchform>()), m_parm_cd(parm_cd.trimmed())
{
    ui->setupUi(this);
    const brix::db::Connection conn = m_db;
    wire({ui->PageControl1, ui->fxd_va, ui->code_desc, ui->CBShowFavorite, ui->cxGrid1, ui->btSelect, ui->btCancel},
         {{QStringLiteral("fxd_nm"), QStringLiteral("Description")},
          {QStringLiteral("fxd_va"), QStringLiteral("Code")},
          {QStringLiteral("favorite"), QStringLiteral("Favorite")}},
         true, colFavorite, colKey,
         CheckColumnModel::updateWriter([conn] { return conn; }, QStringLiteral("fxd"), QStringLiteral("favorite"),
                                        QStringLiteral("rowid")));

    // Titled by the parameter, also when it has no fixed value to list.
    QString name;
    // When no name comes back, the title is the code followed by a space.
    prendal::quietly([&] {
        name = m_db.scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = :parm_cd"),
                           {{QStringLiteral("parm_cd"), m_parm_cd}})
                   .toString()
                   .trimmed();
    });
    setWindowTitle(m_parm_cd + QLatin1Char(' ') + name);
}

Tfxdparmsrchform::~Tfxdparmsrchform() = default;

brix::db::RowSet Tfxdparmsrchform::readRows(const brix::db::Params& filters) const
{
    // The given filters are copied and the parameter added to them; in the query IFNULL lets a
    // NULL value or name still match a pattern as an empty string.
    brix::db::Params params = filters;
    params.insert(QStringLiteral("parm_cd"), m_parm_cd);
    // Fixed values are numbers kept as text: they list by value (4 before 10), an empty one first as no
    // value.
    return m_db.select(
        QStringLiteral("SELECT fxd.fxd_nm AS fxd_nm, fxd.fxd_va AS fxd_va, fxd.favorite AS favorite, "
                       "fxd.parm_cd AS parm_cd, parm.parm_nm AS parm_nm, fxd.rowid AS row_key "
                       "FROM fxd LEFT JOIN parm ON fxd.parm_cd = parm.parm_cd "
                       "WHERE fxd.parm_cd = :parm_cd AND IFNULL(fxd.fxd_va, '') LIKE :fxd_va%1 "
                       "AND IFNULL(fxd.fxd_nm, '') LIKE :fxd_nm%1 AND %2 "
                       "ORDER BY CAST(NULLIF(TRIM(fxd.fxd_va), '') AS REAL), fxd.fxd_va, fxd.rowid")
            .arg(prendal::likeEscape(), prendal::favoriteClause(QStringLiteral("fxd.favorite"))),
        params);
}

// The code box takes digits: the list goes to the value equal to that number.
bool Tfxdparmsrchform::goToCodeText(const QString& codeText)
{
    bool ok = false;
    // Text that is not a number returns false without moving the list.
    const double wanted = codeText.toDouble(&ok);
    if (!ok)
        return false;
    return brix::ui::goToRow(ui->cxGrid1, [this, wanted](int row) {
        bool isNumber = false;
        // Compared as numbers: typing 4.0 finds the row stored as 4, while rows whose value is
        // empty or not a number never match.
        const double v = m_model->value(row, colCode).toString().trimmed().toDouble(&isNumber);
        return isNumber && v == wanted;
    });
}

void Tfxdparmsrchform::storeChoice(int row)
{
    m_st_fxd_va = m_model->value(row, colCode).toString().trimmed();
    m_st_fxd_nm = m_model->value(row, colName).toString().trimmed();
}

#include "moc_PrmCdsrchsrc.cpp"
