/*
 * Builds the ground-water level note sheet from the local database. Tdmprint::load reads the level
 * row joined to its site and copies the stored items, then calls readingRows for the level's tape
 * readings and fillreadings to turn them into printed lines and the reported depth item. Finally
 * it calls getharvlabel once per coded item for its description. Look-up failures in readingRows
 * and getharvlabel yield empty text rather than stopping the sheet.
 */
#include "DMprintSrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/text/tdatetime.h"

#include <exception>

namespace notesheet {

ReadingLabels fillreadings(const QList<ReadingRow>& rows, const QString& levelType)
{
    ReadingLabels out;
    QString inUseLsd, inUseMsl, inUseMp;
    // Rows arrive in sequence order, so a later row with the same wl_sequ_num overwrites the line
    // an earlier one filled.
    for (const ReadingRow& row : rows) {
        const int k = row.wl_sequ_num;
        if (k >= 1 && k <= 3) {
            ReadingLine& line = out.dtw[size_t(k - 1)];
            line.time = row.DTW_TIME ? time_to_str(*row.DTW_TIME) : QString();
            line.use = row.use;
            line.hold = row.hold.trimmed();
            line.cut = row.cut.trimmed();
            line.frmMp = row.frmMp.trimmed();
            line.frmLsd = row.frmLsd.trimmed();
            line.frmMsl = row.frmMsl.trimmed();
        }
        // Only rows marked in use update these, so after the loop they hold the last in-use
        // reading; a later row not in use leaves them alone.
        if (row.use) {
            inUseLsd = row.frmLsd.trimmed();
            inUseMsl = row.frmMsl.trimmed();
            inUseMp = row.frmMp.trimmed();
        }
        // Level types are stored codes; the earlier Windows release compared them exactly.
        if (levelType == QLatin1String("L")) {
            out.WLHARVPARAM = QStringLiteral("C237");
            out.WLvalue = inUseLsd;
        } else if (levelType == QLatin1String("M")) {
            out.WLHARVPARAM = QStringLiteral("C241");
            out.WLvalue = inUseMp;
        } else if (levelType == QLatin1String("S")) {
            out.WLHARVPARAM = QStringLiteral("C242");
            out.WLvalue = inUseMsl;
        } else {
            out.WLHARVPARAM.clear();
            out.WLvalue.clear();
        }
    }
    return out;
}

Tdmprint::Tdmprint() : m_db(open_local_db()) {}

Tdmprint::Tdmprint(brix::db::Connection db) : m_db(std::move(db)) {}

QString Tdmprint::getharvlabel(const QString& paramcode, const QString& code) const
{
    // A closed connection gives an empty description without querying.
    if (!m_db.isOpen())
        return QString();
    try {
        const brix::db::RowSet rs = m_db.select(
            QStringLiteral("SELECT Label FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = :p AND HARVCODE = :c"),
            {{QStringLiteral("p"), paramcode.trimmed()}, {QStringLiteral("c"), code.trimmed()}});
        // With several matching rows, only the first row's label is used.
        return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("Label")).trimmed();
    } catch (const std::exception&) {
        return QString();
    }
}

QList<ReadingRow> Tdmprint::readingRows(int wlsampleindex) const
{
    QList<ReadingRow> rows;
    try {
        const brix::db::RowSet rs = m_db.select(
            QStringLiteral("SELECT gw_level_levels.* FROM gw_level INNER JOIN gw_level_levels "
                           "ON gw_level.WLSAMPLEINDEX = gw_level_levels.WLSAMPLEINDEX "
                           "WHERE gw_level_levels.WLSAMPLEINDEX = :n ORDER BY gw_level_levels.wl_sequ_num"),
            {{QStringLiteral("n"), wlsampleindex}});
        for (int r = 0; r < rs.count(); ++r) {
            ReadingRow row;
            row.wl_sequ_num = rs.value(r, QStringLiteral("wl_sequ_num")).toInt();
            // A missing DTW_TIME leaves the optional empty, and fillreadings then prints a blank
            // time for that line.
            row.DTW_TIME = stored_date_time(rs.value(r, QStringLiteral("DTW_TIME")));
            row.use = rs.value(r, QStringLiteral("Use")).toInt() != 0;
            row.hold = rs.text(r, QStringLiteral("DTW_HOLD"));
            row.cut = rs.text(r, QStringLiteral("DTW_CUT"));
            row.frmMp = rs.text(r, QStringLiteral("DTW_FRM_MP"));
            row.frmLsd = rs.text(r, QStringLiteral("DTW_FRM_LSD"));
            row.frmMsl = rs.text(r, QStringLiteral("DTW_FRM_MSL"));
            rows.append(row);
        }
    } catch (const std::exception&) {
        // Drops any rows appended before the failure, so a partial table never prints.
        rows.clear();  // the table prints empty
    }
    return rows;
}

std::optional<NoteSheet> Tdmprint::load(int wlsampleindex) const
{
    const brix::db::RowSet rs = m_db.select(
        QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, sitefile.station_nm, gw_level.* "
                       "FROM sitefile INNER JOIN gw_level ON sitefile.site_id = gw_level.site_id "
                       "WHERE gw_level.WLSAMPLEINDEX = :n"),
        {{QStringLiteral("n"), wlsampleindex}});
    // The inner join drops a level whose site row is absent, so that case also returns none.
    if (rs.isEmpty())
        return std::nullopt;
    // Reads row 0 only; any further joined rows are ignored.
    const auto col = [&rs](const char* name) { return rs.text(0, QLatin1String(name)); };
    NoteSheet s;
    s.c1 = col("agency_cd").trimmed() + QLatin1Char(' ') + col("site_no").trimmed();
    s.stationname = col("station_nm").trimmed();
    s.FieldID = col("FieldID");
    s.C323 = col("C323");
    s.C16 = col("C16");
    // With no stored well_lvl_dt, both date and time stay empty.
    if (const std::optional<double> when = stored_date_time(rs.value(0, QStringLiteral("well_lvl_dt")))) {
        s.date = date_to_str(*when);
        s.time = time_to_str(*when);
    }
    s.C243 = col("C243");
    s.C245 = col("C245");
    s.C239 = col("C239");
    s.C276 = col("C276");
    s.C244 = col("C244");
    s.C247 = col("C247");
    s.C858 = col("C858");
    s.C248 = col("C248");
    s.C238 = col("C238");
    s.C249 = col("C249");
    s.C402 = col("C402");
    s.C246 = col("C246");
    s.C267 = col("C267");

    // The stored C243 code, as read, chooses which depth item fillreadings reports.
    s.readings = fillreadings(readingRows(wlsampleindex), s.C243);
    // Only these eight coded items get descriptions; C248, C249, C402, C246 and C267 print as
    // stored.
    s.lbC243 = getharvlabel(QStringLiteral("243"), s.C243);
    s.lbC245 = getharvlabel(QStringLiteral("245"), s.C245);
    s.lbC238 = getharvlabel(QStringLiteral("238"), s.C238);
    s.lbC239 = getharvlabel(QStringLiteral("239"), s.C239);
    s.lbC276 = getharvlabel(QStringLiteral("276"), s.C276);
    s.lbc244 = getharvlabel(QStringLiteral("244"), s.C244);
    s.lbC247 = getharvlabel(QStringLiteral("247"), s.C247);
    s.lbC858 = getharvlabel(QStringLiteral("858"), s.C858);
    return s;
}

}  // namespace notesheet
