/*
 * Each read runs one parameterised select on a connection opened just for that call, so no
 * connection outlives a method. The site query builds its display text in SQL, trimming every part
 * and treating nulls as empty. The sample-type check joins the type-code table, so a sample of
 * another type gives no rows. The load-report text uses only the row with the lowest rowid.
 */
#include "gwdmsrc.h"

#include "common/conndbsrc.h"

using brix::db::Connection;
using brix::db::RowSet;

Connection TGWdm::asrformsession() const
{
    return open_local_db();
}

RowSet TGWdm::site_info_by_site_id(int site_id) const
{
    // For example, agency_cd "X ", site_no " 12" and a null station_nm give site_info "(X) 12 :".
    return asrformsession().select(
        QStringLiteral("SELECT sitefile.site_id, sitefile.agency_cd, sitefile.site_no, "
                       "'(' || trim(ifnull(agency_cd, '')) || ') ' || trim(ifnull(site_no, '')) || ' :' || "
                       "trim(ifnull(station_nm, '')) AS site_info, sitefile.FieldID "
                       "FROM sitefile WHERE sitefile.site_id = :site_id"),
        {{QStringLiteral("site_id"), site_id}});
}

RowSet TGWdm::qw_sample_by_sample_id(int qw_sample_id) const
{
    return asrformsession().select(QStringLiteral("SELECT qw_sample.* FROM qw_sample WHERE qw_sample.qw_sample_id = :qw_sample_id"),
                                   {{QStringLiteral("qw_sample_id"), qw_sample_id}});
}

RowSet TGWdm::sample_of_type(int qw_sample_id, const QString& qw_samp_ty_nm) const
{
    return asrformsession().select(
        QStringLiteral("SELECT qw_sample.qw_sample_id, qw_sample.site_id FROM qw_sample INNER JOIN qw_samp_ty_cd "
                       "ON qw_sample.qw_samp_ty_cd = qw_samp_ty_cd.qw_samp_ty_cd "
                       "WHERE qw_sample.qw_sample_id = :qw_sample_id AND qw_samp_ty_cd.qw_samp_ty_nm = :ty"),
        {{QStringLiteral("qw_sample_id"), qw_sample_id}, {QStringLiteral("ty"), qw_samp_ty_nm}});
}

QString TGWdm::yarb_record_text(int qw_sample_id) const
{
    const RowSet rs = asrformsession().select(
        QStringLiteral("SELECT YARBDB, YARBRecNumber FROM qw_sample_yarbpomvist WHERE qw_sample_id = :qw_sample_id "
                       "ORDER BY rowid LIMIT 1"),
        {{QStringLiteral("qw_sample_id"), qw_sample_id}});
    // With no row the result is empty text rather than a lone space.
    if (rs.isEmpty())
        return QString();
    return rs.text(0, QStringLiteral("YARBDB")).trimmed() + QLatin1Char(' ') +
           rs.text(0, QStringLiteral("YARBRecNumber")).trimmed();
}
