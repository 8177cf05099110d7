/*
 * Opens one connection in the constructor and answers every query through it, each binding its
 * parameters by name and returning the rows read into a RowSet. fieldValue and alkalinityValue
 * reach a request's sample through LU_ZELLASR and keep only the first matching field row, trimmed.
 * versionLine builds on updates_log.
 */
#include "dmPASRC.h"

#include "common/conndbsrc.h"

using brix::db::Connection;
using brix::db::RowSet;

// The connection string is built from the trimmed local path and trimmed again; a failure to open
// throws out of the constructor.
TdmPA::TdmPA() : m_conn(Connection::open(access_connection_string(local_db_path().trimmed()).trimmed())) {}

RowSet TdmPA::qw_sample(int qw_sample_id) const
{
    // site_info joins the trimmed agency and site number with one space, a null read as empty.
    // Because of the inner join, a sample whose site_id is not in sitefile yields no row.
    return m_conn.select(QStringLiteral(
        "SELECT trim(coalesce(sitefile.agency_cd, '')) || ' ' || trim(coalesce(sitefile.site_no, '')) AS site_info, "
        "sitefile.site_no, sitefile.agency_cd, trim(coalesce(sitefile.station_nm, '')) AS site_nm, qw_sample.* "
        "FROM qw_sample INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id "
        "WHERE qw_sample.qw_sample_id = :qw_sample_id"), {{QStringLiteral("qw_sample_id"), qw_sample_id}});
}

RowSet TdmPA::LU_ZELLASR(int qw_sample_id) const
{
    // Only requests with error_status_cd above 0 are returned.
    return m_conn.select(QStringLiteral("SELECT * FROM LU_ZELLASR WHERE qw_sample_id = :qw_sample_id "
                                        "AND error_status_cd > 0 ORDER BY ASRIndex"),
                         {{QStringLiteral("qw_sample_id"), qw_sample_id}});
}

RowSet TdmPA::updates_log() const
{
    return m_conn.select(QStringLiteral("SELECT * FROM updates_log ORDER BY vdate DESC"));
}

RowSet TdmPA::q_pomvist(int qw_sample_id) const
{
    // rowid order returns the texts in the order they were stored.
    return m_conn.select(QStringLiteral("SELECT * FROM qw_sample_yarbpomvist WHERE qw_sample_id = :qw_sample_id "
                                        "ORDER BY rowid"),
                         {{QStringLiteral("qw_sample_id"), qw_sample_id}});
}

bool TdmPA::fieldValue(int ASRIndex, const QString& parm_cd, QString& value, QString& remark) const
{
    // When several field rows match, ordering by qwsample_fldparm_id makes row 0 the lowest id.
    const RowSet r = m_conn.select(
        QStringLiteral("SELECT qw_sample_fldparm.* FROM LU_ZELLASR INNER JOIN qw_sample_fldparm "
                       "ON LU_ZELLASR.qw_sample_id = qw_sample_fldparm.qw_sample_id "
                       "WHERE LU_ZELLASR.ASRIndex = :ASRIndex AND qw_sample_fldparm.parm_cd = :parm_cd "
                       "ORDER BY qw_sample_fldparm.qwsample_fldparm_id"),
        {{QStringLiteral("ASRIndex"), ASRIndex}, {QStringLiteral("parm_cd"), parm_cd}});
    if (r.isEmpty())
        return false;
    value = r.text(0, QStringLiteral("fld_va")).trimmed();
    remark = r.text(0, QStringLiteral("rmk_cd")).trimmed();
    return true;
}

bool TdmPA::alkalinityValue(int ASRIndex, QString& value, QString& remark) const
{
    // The parameter family table limits the rows to parameters whose parm_fam_cd is 'alk'.
    const RowSet r = m_conn.select(
        QStringLiteral("SELECT LU_ZELLASR.ASRIndex, qw_sample_fldparm.* FROM (LU_ZELLASR INNER JOIN qw_sample_fldparm "
                       "ON LU_ZELLASR.qw_sample_id = qw_sample_fldparm.qw_sample_id) INNER JOIN FLU_PARM_FAM "
                       "ON qw_sample_fldparm.parm_cd = FLU_PARM_FAM.parm_cd "
                       "WHERE FLU_PARM_FAM.parm_fam_cd = 'alk' AND LU_ZELLASR.ASRIndex = :ASRIndex "
                       "ORDER BY qw_sample_fldparm.qwsample_fldparm_id"),
        {{QStringLiteral("ASRIndex"), ASRIndex}});
    if (r.isEmpty())
        return false;
    value = r.text(0, QStringLiteral("fld_va")).trimmed();
    remark = r.text(0, QStringLiteral("rmk_cd")).trimmed();
    return true;
}

QString TdmPA::versionLine() const
{
    const RowSet r = updates_log();
    // An empty log leaves the version blank; the rest of the line is unchanged.
    const QString version = r.isEmpty() ? QString() : r.text(0, QStringLiteral("version"));
    return QStringLiteral("Printed from ") + version + QStringLiteral(" Revised 07/07");
}
