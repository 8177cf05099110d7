/*
 * Builds the one-line labels of a parameter and method pair from the local database's parm,
 * parm_meth and meth tables. Each call opens the local connection itself and reads only the first
 * row its query returns.
 */
#include "common/parameter_utils.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"

using brix::db::RowSet;

bool get_parm_meth_info(const QString& parm_fam_cd, const QString& parm_cd, const QString& meth_cd, QString& info)
{
    const brix::db::Connection db = open_local_db();
    const RowSet rows = db.select(
        QStringLiteral("SELECT DISTINCT parm_meth.parm_cd AS parm_cd, parm_meth.meth_cd AS meth_cd, parm.parm_nm AS parm_nm, "
                       "meth.meth_nm AS meth_nm, parm.parm_unt_tx AS parm_unt_tx "
                       "FROM (parm INNER JOIN parm_meth ON parm.parm_cd = parm_meth.parm_cd) "
                       "LEFT JOIN meth ON parm_meth.meth_cd = meth.meth_cd "
                       "WHERE parm.parm_cd = :parm AND parm_meth.meth_cd = :meth"),
        {{QStringLiteral("parm"), parm_cd.trimmed()}, {QStringLiteral("meth"), meth_cd.trimmed()}});
    // The valid flag is not checked here. A pair whose method has no row in meth still matches
    // through the left join, and its method name comes out empty, as in "(P1/M1) Name-  (unit)".
    if (!rows.isEmpty()) {
        auto t = [&](const char* column) { return rows.text(0, QLatin1String(column)).trimmed(); };
        info = QStringLiteral("(%1/%2) %3-%4  (%5)")
                   .arg(t("parm_cd"), t("meth_cd"), t("parm_nm"), t("meth_nm"), t("parm_unt_tx"));
        return true;
    }
    // The fallback is the family's short text. An unknown family gives no value, whose text is
    // empty, so info becomes "()".
    const QVariant shortDesc = db.scalar(
        QStringLiteral("SELECT parm_fam_cd_desc_short FROM FAM_CD WHERE parm_fam_cd = :fam"),
        {{QStringLiteral("fam"), parm_fam_cd.trimmed()}});
    info = shortDesc.toString().trimmed() + QStringLiteral("()");
    return false;
}

bool get_valid_parm_meth(const QString& parm_fam_cd, const QString& parm_cd, const QString& meth_cd,
                         QString& description, QString& parm_unt_tx)
{
    Q_UNUSED(parm_fam_cd);
    // The codes are bound as given, untrimmed, and only rows flagged valid match. parm_meth_index
    // decides which row comes first when several match.
    const RowSet rows = open_local_db().select(
        QStringLiteral("SELECT parm.parm_cd AS parm_cd, parm_meth.meth_cd AS meth_cd, meth.meth_nm AS meth_nm, "
                       "parm.parm_nm AS parm_nm, parm.parm_unt_tx AS parm_unt_tx "
                       "FROM parm INNER JOIN (parm_meth LEFT JOIN meth ON parm_meth.meth_cd = meth.meth_cd) "
                       "ON parm.parm_cd = parm_meth.parm_cd "
                       "WHERE parm.parm_cd = :parm AND parm_meth.meth_cd = :meth AND parm_meth.parm_meth_vld_fg = 'Y' "
                       "ORDER BY parm_meth.parm_meth_index"),
        {{QStringLiteral("parm"), parm_cd}, {QStringLiteral("meth"), meth_cd}});
    if (rows.isEmpty())
        return false;
    auto t = [&](const char* column) { return rows.text(0, QLatin1String(column)).trimmed(); };
    const QString meth = t("meth_cd");
    // The parameter name and method name run together with no separator. With parm_cd "P1" and an
    // empty method code the result ends in "(P1)" with no slash.
    description = t("parm_nm") + t("meth_nm") + QLatin1Char('(') + t("parm_cd")
                  + (meth.isEmpty() ? QString() : QLatin1Char('/') + meth) + QLatin1Char(')');
    parm_unt_tx = t("parm_unt_tx");
    return true;
}
