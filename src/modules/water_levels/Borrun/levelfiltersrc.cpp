#include "levelfiltersrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/db/database.h"
#include "platform/text/tdatetime.h"

QString LevelListSql::text() const
{
    return select + QLatin1Char('\n') + from + QLatin1Char('\n') + where.join(QLatin1Char('\n')) + QLatin1Char('\n') + orderBy;
}

QString LevelListSql::keysText() const
{
    return QStringLiteral("SELECT gw_level.WLSAMPLEINDEX\n") + from + QLatin1Char('\n') + where.join(QLatin1Char('\n'));
}

LevelListSql ApplyLevelFilter(const LevelFilter& f)
{
    LevelListSql q;
    q.select = QStringLiteral(
        "SELECT ifnull(sitefile.agency_cd, '') || ifnull(sitefile.site_no, '') AS SITE, "
        "strftime('%m/%d/%Y %H:%M', gw_level.well_lvl_dt) AS WL_DT_INFO, sitefile.station_nm, gw_level.*");
    q.from = QStringLiteral("FROM sitefile, gw_level");
    q.orderBy = QStringLiteral("ORDER BY gw_level.WLSAMPLEINDEX DESC");
    QString prefix = QStringLiteral(" WHERE(");
    bool opened = false;
    auto open = [&] {
        q.where << prefix;
        opened = true;
        prefix.clear();
    };

    if (f.statusOn) {
        // In the order of the boxes on the panel, "SENT VIA EMAIL" before "GENERATED BATCH FILES".
        const std::pair<bool, int> boxes[] = {{f.newSamples, 1}, {f.updated, 2},   {f.uploaded, 3},
                                              {f.uploadErrors, 4}, {f.emailed, 6}, {f.batchFiles, 5}};
        bool any = false;
        for (const auto& [on, status] : boxes)
            any = any || on;
        if (any) {
            open();
            for (const auto& [on, status] : boxes) {
                if (!on)
                    continue;
                q.where << prefix + QStringLiteral("gw_level.ProcessStatus = %1").arg(status);
                prefix = QStringLiteral("OR ");
            }
            prefix = QStringLiteral(") AND(");
        }
    }

    const QString b = f.beginDate.trimmed();
    const QString e = f.endDate.trimmed();
    if (f.dateRange && !b.isEmpty() && !e.isEmpty()) {
        double bd = 0;
        double ed = 0;
        if (!check_date_str(b, &bd))
            q.problem = QStringLiteral("Begin Date: \"%1\" is not a date (mm/dd/yyyy).").arg(b);
        else if (!check_date_str(e, &ed))
            q.problem = QStringLiteral("End Date: \"%1\" is not a date (mm/dd/yyyy).").arg(e);
        if (q.problem.isEmpty()) {
            open();
            // Every level of the end day is listed, whatever its time.
            q.where << QStringLiteral("gw_level.well_lvl_dt >= %1 AND gw_level.well_lvl_dt < %2")
                           .arg(brix::db::sqlQuote(brix::text::tdatetimeToIso(date_only(bd))),
                                brix::db::sqlQuote(brix::text::tdatetimeToIso(date_only(ed) + 1)));
            prefix = QStringLiteral(") AND(");
        }
    }

    if (f.stationOn && !f.station.isEmpty()) {
        open();
        // Matched against the sites, not against each level's joined row: the few matching sites then
        // lead to their levels by the site index instead of every level being read.
        q.where << QStringLiteral("gw_level.site_id IN (SELECT sitefile.site_id FROM sitefile WHERE sitefile.site_no LIKE %1 ESCAPE '\\')")
                       .arg(brix::db::sqlQuote(QLatin1Char('%') + brix::db::likeEscape(f.station) + QLatin1Char('%')));
    }

    if (opened)
        q.where << QStringLiteral(")");
    if (prefix.trimmed() == QLatin1String("WHERE("))
        q.where << prefix + QStringLiteral("gw_level.site_id = sitefile.site_id)");
    else
        q.where << QStringLiteral("AND (gw_level.site_id = sitefile.site_id)");
    return q;
}
