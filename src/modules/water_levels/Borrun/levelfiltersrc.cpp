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

    // In the order of the boxes on the panel, "SENT VIA EMAIL" before "GENERATED BATCH FILES".
    const QList<int> statuses = f.statuses();
    if (!statuses.isEmpty()) {
        open();
        for (const int status : statuses) {
            q.where << prefix + QStringLiteral("gw_level.ProcessStatus = %1").arg(status);
            prefix = QStringLiteral("OR ");
        }
        prefix = QStringLiteral(") AND(");
    }

    if (f.hasDates()) {
        double bd = 0;
        double ed = 0;
        q.problem = f.readDates(&bd, &ed);
        if (q.problem.isEmpty()) {
            open();
            // Every level of the end day is listed, whatever its time.
            q.where << QStringLiteral("gw_level.well_lvl_dt >= %1 AND gw_level.well_lvl_dt < %2")
                           .arg(brix::db::sqlQuote(brix::text::tdatetimeToIso(date_only(bd))),
                                brix::db::sqlQuote(brix::text::tdatetimeToIso(date_only(ed) + 1)));
            prefix = QStringLiteral(") AND(");
        }
    }

    const QString station = f.stationPattern();
    if (!station.isEmpty()) {
        open();
        // Matched against the sites, not against each level's joined row: the few matching sites then
        // lead to their levels by the site index instead of every level being read.
        q.where << QStringLiteral("gw_level.site_id IN (SELECT sitefile.site_id FROM sitefile WHERE sitefile.site_no LIKE %1 ESCAPE '\\')")
                       .arg(station);
    }

    if (opened)
        q.where << QStringLiteral(")");
    if (prefix.trimmed() == QLatin1String("WHERE("))
        q.where << prefix + QStringLiteral("gw_level.site_id = sitefile.site_id)");
    else
        q.where << QStringLiteral("AND (gw_level.site_id = sitefile.site_id)");
    return q;
}
