/*
 * Builds the control centre's sample list as separate SELECT, FROM, WHERE and ORDER BY texts from
 * the filter panel, with the date bounds as named parameters. buildSampleListSql must run first:
 * the data pump check and the water-level batch list reuse its FROM, WHERE and params and add a
 * condition of their own. Every filter group joins the WHERE as one parenthesised OR of
 * conditions, inside an outer parenthesis that the base condition opens and the end closes.
 */
#include "samplefiltersrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QStringList>

using brix::db::Connection;
using brix::db::RowSet;

namespace {

// A group of conditions of which any one lets a sample through.
QString anyOf(const QStringList& conditions)
{
    // For {"a", "b"} this gives "\n AND (\na\nOR b\n)". Callers pass only non-empty lists, since
    // an empty one would leave nothing between the parentheses.
    return QStringLiteral("\n AND (\n") + conditions.join(QStringLiteral("\nOR ")) + QStringLiteral("\n)");
}

}  // namespace

QString SampleListSql::text() const
{
    // The parts are joined by newlines, and where already carries its closing parenthesis.
    return select + QLatin1Char('\n') + from + QLatin1Char('\n') + where + QLatin1Char('\n') + orderBy;
}

SampleListSql buildSampleListSql(const SampleFilter& f)
{
    SampleListSql q;
    q.select = QStringLiteral(
        "SELECT qw_sample.qw_sample_id, ifnull(sitefile.agency_cd, '') || ' ' || ifnull(sitefile.site_no, '') AS site_info, "
        "sitefile.station_nm, qw_sample.FieldID, qw_sample.sample_start_dt, "
        "strftime('%m/%d/%Y %H:%M', qw_sample.sample_start_dt) AS sample_start_dt_info, qw_samp_ty_cd.qw_samp_ty_ds, "
        "qw_sample.ProcessStatus, qw_sample.qw_samp_ty_cd, qw_samp_ty_cd.qw_samp_ty_nm, qw_sample.yarb_er_stat_cd, "
        "qw_sample.zell_er_stat_cd");
    q.from = QStringLiteral(
        "FROM (sitefile INNER JOIN qw_sample ON sitefile.site_id = qw_sample.site_id) "
        "INNER JOIN qw_samp_ty_cd ON qw_sample.qw_samp_ty_cd = qw_samp_ty_cd.qw_samp_ty_cd");
    // Reading samples of the subsample logs are never listed on their own.
    QString where = QStringLiteral(
        "WHERE ((qw_samp_ty_cd.qw_samp_ty_nm <> 'SWXS' AND qw_samp_ty_cd.qw_samp_ty_nm <> 'GWWP')");

    QStringList types;
    if (f.swqw)
        types << QStringLiteral("qw_samp_ty_cd.qw_samp_ty_nm = 'SWQW'");
    if (f.gwqw)
        types << QStringLiteral("qw_samp_ty_cd.qw_samp_ty_nm = 'GWQW'");
    // With neither type ticked, no type group is added, so every type but the two excluded above
    // passes.
    if (!types.isEmpty())
        where += anyOf(types);

    QStringList states;
    // Statuses are ints, so only numbers enter the SQL text.
    for (const int status : f.statuses())
        states << QStringLiteral("qw_sample.ProcessStatus = %1").arg(status);
    // With no status ticked the box says nothing about the list.
    if (!states.isEmpty())
        where += anyOf(states);

    if (f.hasDates()) {
        double bd = 0;
        double ed = 0;
        // When readDates reports a problem, no date group is added, and q.problem alone tells the
        // caller not to read the list.
        q.problem = f.readDates(&bd, &ed);
        if (q.problem.isEmpty()) {
            // The date's day and the time box's time of day make one TDateTime bound.
            q.start = combine_date_time(bd, time_only(f.beginTime));
            const double end = combine_date_time(ed, time_only(f.endTime));
            q.params.insert(QStringLiteral("start_date"), brix::text::tdatetimeToIso(q.start));
            // A bound is a minute on the clock: a sample started at 10:30:40 starts within 10:30.
            if (q.start == end) {
                where += anyOf({QStringLiteral("qw_sample.sample_start_dt >= :start_date AND "
                                               "qw_sample.sample_start_dt < datetime(:start_date, '+1 minute')")});
            } else {
                // end is set only for a real range, so it stays 0 for a single minute. For
                // example, 10:30 to 11:00 lets through samples started from 10:30:00 up to before
                // 11:01.
                q.end = end;
                q.params.insert(QStringLiteral("end_date"), brix::text::tdatetimeToIso(q.end));
                where += anyOf({QStringLiteral("qw_sample.sample_start_dt >= :start_date AND "
                                               "qw_sample.sample_start_dt < datetime(:end_date, '+1 minute')")});
            }
        }
    }

    const QString station = f.stationPattern();
    // The pattern goes in as given, so stationPattern() must already be a quoted LIKE literal that
    // uses backslash as its escape.
    if (!station.isEmpty()) {
        // Matched against the sites, not against each sample's joined row: the few matching sites then
        // lead to their samples by the site index instead of every sample being read.
        where += anyOf({QStringLiteral("qw_sample.site_id IN (SELECT sitefile.site_id FROM sitefile "
                                       "WHERE sitefile.site_no LIKE %1 ESCAPE '\\')")
                            .arg(station)});
    }

    // Closes the outer parenthesis opened by "WHERE ((", so every group added above is ANDed with
    // the type exclusions.
    q.where = where + QStringLiteral("\n)");
    // The sample id breaks ties, so samples with the same start keep a fixed order.
    q.orderBy = QStringLiteral("ORDER BY qw_sample.sample_start_dt DESC, qw_sample.qw_sample_id DESC");
    return q;
}

QStringList dataPumpErrors(const Connection& db, const SampleListSql& list)
{
    // The extra condition follows the closed WHERE, so it narrows the whole filtered list; the
    // same params bind the date names.
    const RowSet rs = db.select(list.select + QLatin1Char('\n') + list.from + QLatin1Char('\n') + list.where
                                    + QStringLiteral("\n AND qw_sample.yarb_er_stat_cd = 0\n") + list.orderBy,
                                list.params);
    QStringList lines;
    for (int r = 0; r < rs.count(); ++r)
        lines << QStringLiteral("ERROR: site has error which must be fixed before using data pump :")
                     + rs.text(r, QStringLiteral("site_info")).trimmed()
                     + rs.text(r, QStringLiteral("sample_start_dt_info")).trimmed();
    return lines;
}

QString harvBatchListSql(const Connection& db, const SampleListSql& list)
{
    // Only ground-water samples (type code 2) with a water-level index of 0 or more count.
    // DISTINCT gives each level once, in index order.
    const RowSet rs = db.select(
        QStringLiteral("SELECT DISTINCT qw_sample_gw.WLIndex FROM qw_sample_gw WHERE qw_sample_gw.WLIndex >= 0 "
                       "AND qw_sample_gw.qw_sample_id IN (SELECT qw_sample.qw_sample_id\n")
            + list.from + QLatin1Char('\n') + list.where
            + QStringLiteral("\n AND qw_sample.qw_samp_ty_cd = 2) ORDER BY qw_sample_gw.WLIndex"),
        list.params);
    QStringList keys;
    for (int r = 0; r < rs.count(); ++r)
        keys << QString::number(rs.value(r, 0).toLongLong());
    return QStringLiteral("SELECT trim(ifnull(sitefile.agency_cd, '')) || ' ' || trim(ifnull(sitefile.site_no, '')) AS C1, gw_level.*\n"
                          "FROM gw_level INNER JOIN sitefile ON gw_level.site_id = sitefile.site_id\n"
                          "WHERE gw_level.WLSAMPLEINDEX IN (")
           + keys.join(QStringLiteral(", "))
           + QStringLiteral(")\nORDER BY sitefile.agency_cd, sitefile.site_no, gw_level.well_lvl_dt");
}
