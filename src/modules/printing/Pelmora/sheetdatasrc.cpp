/*
 * Gathers everything a field sheet prints for one sample into a SheetData and its SheetHeadings by
 * querying the database. gatherSheet resets the data, loads the sample and site row (returning
 * false where there is none), then fills the labels and fixed values and loads the field
 * parameters and the ground- and surface-water rows. It then runs the lot, well or surface-label,
 * subsample and calibration steps in that order. Later steps read what earlier ones stored: the
 * water level needs d.gw, the micro counts need d.mbCal, and the subsample headings need d.kind.
 * Nearly every look-up runs inside guarded, so a failing query leaves only its own item empty;
 * content() then turns the gathered rows into the flags of the sections to print.
 */
#include "sheetdatasrc.h"

#include "PackedTitrationSrc.h"
#include "common/bugtablerecsrc.h"
#include "common/looklistfunctionsrc.h"
#include "platform/text/tdatetime.h"

#include <algorithm>
#include <QDateTime>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;

namespace {

// Tries three stored forms in turn: with seconds, with minutes only, then a bare date taken at
// midnight. Text that fits none gives an invalid QDateTime, because an invalid date makes the
// whole value invalid.
QDateTime stored(const QString& text)
{
    QDateTime d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d;
}

// The time of day as "HH:mm", or empty where the stored text is not a readable date-time.
QString hhmm(const QString& text)
{
    const QDateTime d = stored(text);
    return d.isValid() ? d.toString(QStringLiteral("HH:mm")) : QString();
}

// The date as "MM/dd/yyyy", or empty where the stored text cannot be read.
QString mdy(const QString& text)
{
    const QDateTime d = stored(text);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// "(<parm>/<meth>)" as an SQL text. The "/" stays where the value has no method code: "(00059/)" tells
// the reader that the method was left open, and the sheet's texts are read as they always were.
QString codesSql(const char* parm, const char* meth)
{
    // Each code is wrapped in coalesce before the join, because a NULL in an SQL "||" chain would
    // otherwise make the whole text NULL rather than leave that code empty.
    return QStringLiteral("'(' || trim(coalesce(") + QLatin1String(parm) + QStringLiteral(", '')) || '/' || trim(coalesce(") +
           QLatin1String(meth) + QStringLiteral(", '')) || ')'");
}

// Each look-up is guarded: a failed one leaves its item empty and the sheet goes on.
template <class F>
void guarded(F&& f)
{
    // Only exceptions derived from std::exception are swallowed here; anything else thrown by f
    // still reaches the caller.
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Binds the sample id as ":id", so every statement passed here must use that name; any further
// named values come in through extra.
RowSet sel(const Connection& db, const QString& sql, int id, Params extra = {})
{
    extra.insert(QStringLiteral("id"), id);
    return db.select(sql, extra);
}

QString t(const RowSet& r, const QString& col, int row = 0)
{
    // Checks the row count and the column before reading, so a missing row or column gives an
    // empty string rather than a failed read. The row defaults to the first.
    return r.count() > row && r.columnIndex(col) >= 0 ? r.text(row, col).trimmed() : QString();
}

QString t(const RowSet& r, const char* col, int row = 0)
{
    return t(r, QString::fromLatin1(col), row);
}

bool flag(const QVariant& v)
{
    // A number counts as true when it is non-zero ("1" or "-1" are true, "0" is false). Any other
    // text counts only when it equals "true" in any case, so "True" is true and "yes" is false; an
    // empty value is false.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d != 0 : v.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// "(value) name" for a stored fixed value, the value alone without a name, empty when the sample has none.
void fixedValue(const RowSet& fxd, const QString& code, QMap<QString, QString>& labels)
{
    // The label key is "info_" followed by the parameter code.
    const QString key = QStringLiteral("info_") + code;
    guarded([&] {
        // Only the first row with the code is used; any later row with the same code is ignored.
        for (int i = 0; i < fxd.count(); ++i) {
            if (fxd.text(i, QStringLiteral("parm_cd")).trimmed() != code)
                continue;
            const QString v = fxd.text(i, QStringLiteral("fxd_val")).trimmed();
            QString name;
            // When get_fxd_name finds a name, value "10" with name N gives "(10) N"; when it finds
            // none, the value "10" stands alone.
            labels[key] = get_fxd_name(code, v, name) ? QStringLiteral("(") + v + QStringLiteral(") ") + name : v;
            return;
        }
        // No row for the code still writes the key, so the sheet always finds an entry for every
        // code it asks about.
        labels[key] = QString();
    });
}

void gatherLots(const Connection& db, int id, SheetData& d)
{
    guarded([&] {
        const RowSet r = sel(db, QStringLiteral(
            "SELECT qw_sample_fldparm.*, parm.parm_nm FROM qw_sample_fldparm INNER JOIN parm "
            "ON qw_sample_fldparm.parm_cd = parm.parm_cd WHERE qw_sample_fldparm.qw_sample_id = :id "
            "AND qw_sample_fldparm.parm_form_loc LIKE '%lotparm%' ORDER BY qw_sample_fldparm.parm_cd"), id);
        // Rows come in parameter-code order, and each new (code, lot number) pair is appended
        // once, keeping that order.
        for (int i = 0; i < r.count(); ++i) {
            YarbLot lot;
            lot.lot_num = t(r, "fld_va", i);
            lot.parm_cd = t(r, "parm_cd", i);
            // One lot used by several forms (a pH buffer in the field pH and in the alkalinity) is one
            // lot used: listed once.
            const bool listed = std::any_of(d.yarbLots.cbegin(), d.yarbLots.cend(), [&lot](const YarbLot& l) {
                return l.parm_cd == lot.parm_cd && l.lot_num == lot.lot_num;
            });
            if (listed)
                continue;
            // The first description is the parameter's name; the second query below may replace it
            // with the lot type name.
            lot.parm_desc = QStringLiteral("(") + lot.parm_cd + QStringLiteral(") ") + r.text(i, QStringLiteral("parm_nm"));
            d.yarbLots << lot;
        }
        // With no lot rows there is nothing for the type names to attach to; the "OTHER" lines and
        // sample lots below may still set d.lots.
        if (r.isEmpty())
            return;
        d.lots = true;
        // Only locations whose lot record has a non-blank type name come back, each joined on the
        // same sample and form location.
        const RowSet n = sel(db, QStringLiteral(
            "SELECT qw_sample_fldparm.parm_cd, qw_sample_lotum.lotnum_ty_nm, qw_sample_lotum.lotnum_ser_no "
            "FROM qw_sample_fldparm INNER JOIN qw_sample_lotum ON qw_sample_fldparm.qw_sample_id = "
            "qw_sample_lotum.qw_sample_id AND qw_sample_fldparm.parm_form_loc = qw_sample_lotum.parm_form_loc "
            "WHERE qw_sample_fldparm.qw_sample_id = :id AND qw_sample_fldparm.parm_form_loc LIKE '%lotparm%' "
            "AND trim(coalesce(qw_sample_lotum.lotnum_ty_nm, '')) <> '' ORDER BY qw_sample_fldparm.parm_cd"), id);
        for (int i = 0; i < n.count(); ++i) {
            const QString code = t(n, "parm_cd", i);
            // Only the first lot listed with the code receives the type, serial and new
            // description, because of the break.
            for (YarbLot& lot : d.yarbLots) {
                if (lot.parm_cd == code) {
                    lot.parm_desc = QStringLiteral("(") + code + QStringLiteral(") ") + n.text(i, QStringLiteral("lotnum_ty_nm"));
                    lot.lotnum_ty_nm = t(n, "lotnum_ty_nm", i);
                    lot.lotnum_ser_no = t(n, "lotnum_ser_no", i);
                    break;
                }
            }
        }
    });
    // The "OTHER" lines sit at the index their form location ends in, whatever order they were stored in.
    guarded([&] {
        // The locations are pre-filtered in SQL, and the prefix check below then keeps only those
        // that start with "otherlotparm".
        const RowSet o = sel(db, QStringLiteral(
            "SELECT parm_form_loc, lotnum_ser_no, lotnum_lb_nm FROM qw_sample_lotum WHERE qw_sample_id = :id "
            "AND parm_form_loc LIKE '%otherlotparm%'"), id);
        for (int i = 0; i < o.count(); ++i) {
            const QString loc = t(o, "parm_form_loc", i);
            if (!loc.startsWith(QStringLiteral("otherlotparm"), Qt::CaseInsensitive))
                continue;
            bool ok = false;
            // "otherlotparm" is twelve characters long, so the rest is the slot: "otherlotparm3"
            // gives 3. A bare "otherlotparm" or a non-numeric tail fails toInt and is skipped.
            const int k = loc.mid(12).toInt(&ok);
            // Only slots 0 to 4 are filled; any other index is dropped.
            if (!ok || k < 0 || k > 4)
                continue;
            d.otherSer[k] = t(o, "lotnum_ser_no", i);
            d.otherLb[k] = t(o, "lotnum_lb_nm", i);
        }
    });
    guarded([&] {
        // Any row in the sample's own lot table also turns the lots section on.
        d.sampleLots = sel(db, QStringLiteral("SELECT * FROM qw_sample_lots WHERE qw_sample_id = :id"), id);
        if (!d.sampleLots.isEmpty())
            d.lots = true;
    });
}

// "<name> <method>(<parm>/<meth>):" and "<value> <unit>" of the sample's field value found by `where`.
bool fieldLine(const Connection& db, int id, const QString& where, const QString& key, QString& heading,
               QString& value)
{
    // Stays false, and heading and value stay untouched, when no row matches or the query fails;
    // callers rely on this before using heading.
    bool found = false;
    guarded([&] {
        // `where` names a column and is inserted into the SQL text, while key is bound as ":key".
        // Only the first matching row is read.
        const RowSet r = sel(db, QStringLiteral(
            "SELECT qw_sample_fldparm.*, trim(coalesce(parm.parm_nm, '')) || ' ' || trim(coalesce(meth.meth_nm, '')) "
            "AS parm_info, parm.parm_unt_tx AS unit FROM (qw_sample_fldparm INNER JOIN parm ON "
            "qw_sample_fldparm.parm_cd = parm.parm_cd) LEFT JOIN meth ON qw_sample_fldparm.meth_cd = meth.meth_cd "
            "WHERE qw_sample_fldparm.qw_sample_id = :id AND ") + where + QStringLiteral(" = :key"),
            id, {{QStringLiteral("key"), key}});
        if (r.isEmpty())
            return;
        found = true;
        // The name and method as they are joined, the blank between them kept where there is no method:
        // "Flow rate, instantaneous (00059/):".
        heading = r.text(0, QStringLiteral("parm_info")) + QStringLiteral("(") + t(r, "parm_cd") + QStringLiteral("/") +
                  t(r, "meth_cd") + QStringLiteral("):");
        // The value, a blank and its unit: a missing value leaves the unit standing, a blank to fill in
        // by hand on the field sheet.
        value = t(r, "fld_va") + QStringLiteral(" ") + t(r, "unit");
    });
    return found;
}

void gatherWellData(const Connection& db, int id, SheetHeadings& h, SheetData& d)
{
    guarded([&] {
        // The level row is reached through the sample's groundwater row (its WLIndex) and carries
        // the site's agency and number as c1 along with the station name.
        d.gwLevel = sel(db, QStringLiteral(
            "SELECT trim(coalesce(sitefile.agency_cd, '')) || ' ' || trim(coalesce(sitefile.site_no, '')) AS c1, "
            "trim(coalesce(sitefile.station_nm, '')) AS stationname, gw_level.* FROM ((qw_sample INNER JOIN "
            "qw_sample_gw ON qw_sample.qw_sample_id = qw_sample_gw.qw_sample_id) INNER JOIN gw_level ON "
            "qw_sample_gw.WLIndex = gw_level.WLSAMPLEINDEX) INNER JOIN sitefile ON qw_sample.site_id = "
            "sitefile.site_id WHERE qw_sample.qw_sample_id = :id"), id);
    });
    // The purge section is printed when any one of these columns holds a value in the first level
    // row.
    for (const char* c : {"GWQWPurgeMethod", "num_purges", "purge_volume", "casing_volume", "dp_frm_lsd",
                          "dp_frm_mp", "dp_frm_msl"})
        if (!t(d.gwLevel, c).isEmpty())
            d.purgeData = true;
    // Without purge data the rest of the well data is not gathered, and that includes the
    // water-level readings.
    if (!d.purgeData)
        return;
    QString heading, unused;
    // heading is shared by the calls below, so it is copied into the headings only when that call
    // found its row.
    if (fieldLine(db, id, QStringLiteral("qw_sample_fldparm.parm_key_cd"), QStringLiteral("frwl"), heading, d.frwl))
        h.lbfrwl = heading;
    // Only the value is kept for this field; its heading goes to a throw-away string.
    fieldLine(db, id, QStringLiteral("qw_sample_fldparm.parm_key_cd"), QStringLiteral("pmppr"), unused, d.pmppr);
    if (fieldLine(db, id, QStringLiteral("qw_sample_fldparm.parm_form_loc"), QStringLiteral("wlparm2"), heading,
                  d.wlparm2))
        h.lbSamplingDepth = heading;
    guarded([&] {
        const RowSet r = sel(db, QStringLiteral(
            "SELECT '(' || trim(coalesce(qw_sample_fxd_parm.fxd_val, '')) || ') ' || trim(coalesce(fxd.fxd_nm, '')) "
            "AS parm_info FROM qw_sample_fxd_parm LEFT JOIN fxd ON qw_sample_fxd_parm.fxd_val = fxd.fxd_va AND "
            "qw_sample_fxd_parm.parm_cd = fxd.parm_cd WHERE qw_sample_fxd_parm.parm_cd = '72006' AND "
            "qw_sample_fxd_parm.qw_sample_id = :id"), id);
        // The left join and coalesce give "(<value>) " even where the fixed value has no name, and
        // the label is empty where the sample has no such fixed value.
        d.labels[QStringLiteral("WL_info_72006")] = t(r, "parm_info");
    });
    // Read from d.gw, which gatherSheet must already have loaded.
    const QString wlIndex = t(d.gw, "WLIndex");
    if (wlIndex.isEmpty() || d.gwLevel.isEmpty())
        return;
    d.waterLevel = true;
    guarded([&] {
        const RowSet r = db.select(QStringLiteral(
            "SELECT * FROM gw_level_levels WHERE WLSAMPLEINDEX = :wl ORDER BY wl_sequ_num"),
            {{QStringLiteral("wl"), wlIndex}});
        // The level row's C243 code picks which measured depth becomes the water level.
        const QString type = t(d.gwLevel, "C243").toUpper();
        for (int i = 0; i < r.count(); ++i) {
            WaterLevelReading w;
            w.n = r.value(i, QStringLiteral("wl_sequ_num")).toInt();
            w.time = hhmm(r.text(i, QStringLiteral("DTW_TIME")));
            w.use = flag(r.value(i, QStringLiteral("Use")));
            w.hold = t(r, "DTW_HOLD", i);
            w.cut = t(r, "DTW_CUT", i);
            w.frmMp = t(r, "DTW_FRM_MP", i);
            w.frmLsd = t(r, "DTW_FRM_LSD", i);
            w.frmMsl = t(r, "DTW_FRM_MSL", i);
            d.readings << w;
            // A reading not marked for use is still listed but never sets the level.
            if (!w.use)
                continue;
            // Each used reading overwrites the one before, so the last used reading in sequence
            // order sets the value: "L" takes the depth from land surface, "M" the depth from the
            // measuring point, and "S" the depth from sea level. Any other type clears both.
            if (type == QLatin1String("L")) {
                d.WLHARVPARAM = QStringLiteral("C237");
                d.WLvalue = w.frmLsd;
            } else if (type == QLatin1String("M")) {
                d.WLHARVPARAM = QStringLiteral("C241");
                d.WLvalue = w.frmMp;
            } else if (type == QLatin1String("S")) {
                d.WLHARVPARAM = QStringLiteral("C242");
                d.WLvalue = w.frmMsl;
            } else {
                d.WLHARVPARAM.clear();
                d.WLvalue.clear();
            }
        }
    });
    // For item "243", the code stored in column C243 of the level row is looked up, and its label
    // is stored under "lbC243"; it is left empty when no row matches.
    for (const char* item : {"243", "245", "238", "239", "276", "244", "247", "858"}) {
        const QString col = QStringLiteral("C") + QLatin1String(item);
        guarded([&] {
            const RowSet r = db.select(QStringLiteral(
                "SELECT Label FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = :p AND HARVCODE = :c"),
                {{QStringLiteral("p"), QString::fromLatin1(item)}, {QStringLiteral("c"), t(d.gwLevel, col)}});
            d.wlItemLabels[QStringLiteral("lb") + col] = t(r, "Label");
        });
    }
}

void gatherSubsamples(const Connection& db, int id, SheetHeadings& h, SheetData& d)
{
    guarded([&] {
        // Only the first subsample row feeds the headings and meter text below.
        const RowSet s = sel(db, QStringLiteral("SELECT * FROM qw_subsample WHERE qw_sample_id = :id"), id);
        // No subsample means no purge log: d.subsample stays false and the per-row lines are not
        // read.
        if (s.isEmpty())
            return;
        d.subsample = true;
        // With no codes stored for a family, head gives "pH  ()  Method ()".
        const auto head = [&](const char* name, const char* p, const char* m) {
            // The brackets print also where the sample has no parameter or method for the family.
            return QString::fromUtf8(name) + QStringLiteral("  (") + t(s, p) + QStringLiteral(")  Method (") + t(s, m)
                   + QStringLiteral(")");
        };
        h.XsectPHLabel = head("pH", "ph_parm_cd", "ph_meth_cd");
        h.XsectWTLabel = head("T\u00B0C", "wt_parm_cd", "wt_meth_cd");
        h.XsectSCLabel = head("SC", "sc_parm_cd", "sc_meth_cd");
        h.XsectDOLabel = head("DO", "do_parm_cd", "do_meth_cd");
        h.XsectTurLabel = head("TUR", "tur_parm_cd", "tur_meth_cd");
        // The "/" prints also where the serial or the model is missing, as the brackets of the headings do.
        d.meter_info = t(s, "meter_ser_no") + QStringLiteral("/") + t(s, "meter_model_no");
        // Surface water only. othr_1_label is set only for the two listed codes and otherwise
        // keeps what it held.
        if (d.kind == SheetKind::SurfaceWater) {
            const QString o1 = t(s, "othr_1_parm_cd");
            if (o1 == QLatin1String("00009"))
                h.othr_1_label = QStringLiteral("ft From L Bank (00009)");
            else if (o1 == QLatin1String("72103"))
                h.othr_1_label = QStringLiteral("ft From R Bank (72103)");
            h.othr_2_label = QStringLiteral("DEPTH  (") + t(s, "othr_2_parm_cd") + QStringLiteral(")");
            h.othr_3_label = QStringLiteral("SAMPLE DEPTH  (") + t(s, "othr_3_parm_cd") + QStringLiteral(")");
        }
    });
    if (!d.subsample)
        return;
    const bool gw = d.kind == SheetKind::GroundWater;
    guarded([&] {
        // The table name is one of two fixed words, chosen by the sheet kind, and is joined into
        // the SQL.
        const QString table = gw ? QStringLiteral("qw_subsample_gw") : QStringLiteral("qw_subsample_sw");
        const RowSet r = sel(db, QStringLiteral(
            "SELECT qw_sample.sample_start_dt, r.*, qw_sample_yarbpomvist.YARBRecNumber, qw_sample_yarbpomvist.YARBDB "
            "FROM ((") + table + QStringLiteral(" r INNER JOIN qw_subsample ON r.qw_subsample_id = "
            "qw_subsample.qw_subsample_id) INNER JOIN qw_sample ON r.qw_sample_id = qw_sample.qw_sample_id) "
            "LEFT JOIN qw_sample_yarbpomvist ON qw_sample.qw_sample_id = qw_sample_yarbpomvist.qw_sample_id "
            "WHERE qw_subsample.qw_sample_id = :id ORDER BY qw_sample.sample_start_dt"), id);
        // Each row becomes one tab-joined line of twelve cells: five that differ by kind (the time
        // comes first for ground water and third for surface water), five readings, then the
        // record database and number.
        for (int i = 0; i < r.count(); ++i) {
            QStringList cells;
            const QString time = hhmm(r.text(i, QStringLiteral("sample_start_dt")));
            if (gw)
                cells << time << t(r, "wlblwmp_va", i) << t(r, "wl_draw_down_va", i) << t(r, "inst_flow_rate_va", i)
                      << t(r, "wellyield_va", i);
            else
                cells << t(r, "station_va", i) << t(r, "othr_1_va", i) << time << t(r, "othr_2_va", i)
                      << t(r, "othr_3_va", i);
            cells << t(r, "ph_va", i) << t(r, "wt_va", i) << t(r, "sc_va", i) << t(r, "do_va", i) << t(r, "tur_va", i)
                  << t(r, "YARBDB", i) << t(r, "YARBRecNumber", i);
            d.xsectrpt << cells.join(QLatin1Char('\t'));
        }
    });
}

RowSet calQuery(const Connection& db, int id, const QString& table, const QString& extra = {})
{
    // Stays empty when the query fails, so the section reads as having no calibration.
    RowSet r;
    guarded([&] {
        // extra is appended to the select list and must begin with a comma. parm_info for name N,
        // method M and parameter P with no method code reads "N -M (P/)".
        r = sel(db, QStringLiteral(
            "SELECT DISTINCT c.*, f.fld_va, f.rmk_cd, f.valq_cd, parm.parm_unt_tx, "
            "trim(coalesce(parm.parm_nm, '')) || ' -' || trim(coalesce(meth.meth_nm, '')) || ' ' || ") +
            codesSql("f.parm_cd", "f.meth_cd") + QStringLiteral(" AS parm_info") + extra +
            QStringLiteral(" FROM (((") + table + QStringLiteral(" c INNER JOIN qw_sample_fldparm f ON c.qw_sample_id = "
            "f.qw_sample_id AND c.parm_form_loc = f.parm_form_loc) LEFT JOIN meth ON f.meth_cd = meth.meth_cd) LEFT JOIN parm ON "
            "f.parm_cd = parm.parm_cd) WHERE c.qw_sample_id = :id ORDER BY c.parm_form_loc"), id);
    });
    return r;
}

RowSet simple(const Connection& db, int id, const QString& sql)
{
    // Same as sel, except that a failed query gives an empty RowSet.
    RowSet r;
    guarded([&] { r = sel(db, sql, id); });
    return r;
}

// The rows of a packed table in stored order: rows end at LF, cells at TAB, "^" (and its mark) closes it.
QList<QStringList> packedRows(const QString& packed)
{
    QString text = packed;
    // Text from the first "^" on is dropped; without a "^" the whole text is read.
    const int end = text.indexOf(QLatin1Char('^'));
    if (end >= 0)
        text.truncate(end);
    QList<QStringList> rows;
    // Blank lines are skipped and every cell is trimmed: "a\t b\n\nc^x" gives [["a","b"],["c"]].
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString& c : cells)
            c = c.trimmed();
        rows << cells;
    }
    return rows;
}

void gatherMicro(SheetData& d)
{
    // Lots are de-duplicated across every micro parameter of the sample, with media and supplies
    // kept apart; a row without a lot number is not listed.
    QStringList mediaLots, supplyLots;
    for (int i = 0; i < d.mbCal.count(); ++i) {
        guarded([&] {
            TbugtableRecClass bug;
            bug.UnPackMediaTable(d.mbCal.text(i, QStringLiteral("mediatable")));
            for (const TbugMediaRow& m : bug.MediaTable) {
                const QString lot = m.lot_num.trimmed();
                if (lot.isEmpty() || mediaLots.contains(lot))
                    continue;
                mediaLots << lot;
                // Eight tab-separated cells per media line, the lot third.
                d.media << QStringList{m.mediatype.trimmed(), m.mediafrom.trimmed(), lot, m.received_dt.trimmed(),
                                       m.media_exp_dt.trimmed(), m.media_prep_dt.trimmed(), m.media_pour_dt.trimmed(),
                                       m.pour_exp_days.trimmed()}.join(QLatin1Char('\t'));
            }
            bug.UnPackSuppliesTable(d.mbCal.text(i, QStringLiteral("suppliestable")));
            for (const TbugSupplyRow& s : bug.SuppliesTable) {
                const QString lot = s.lot_num.trimmed();
                if (lot.isEmpty() || supplyLots.contains(lot))
                    continue;
                supplyLots << lot;
                d.supplies << QStringList{s.supply_type.trimmed(), s.source.trimmed(), lot, s.received_dt.trimmed()}
                                  .join(QLatin1Char('\t'));
            }
        });
        // One count per mbCal row is appended even when unpacking fails, so d.counts stays aligned
        // row for row with d.mbCal.
        MicroCount c;
        guarded([&] {
            // Every row the form holds is printed: the count is made of all of them.
            for (const QStringList& r : packedRows(d.mbCal.text(i, QStringLiteral("processtable"))))
                c.process << r.mid(0, 4).join(QLatin1Char('\t'));
            // A parameter is regular only when its type reads "REGULAR" in any case.
            c.regular = t(d.mbCal, "bugparmtype", i).compare(QStringLiteral("REGULAR"), Qt::CaseInsensitive) == 0;
            const QList<QStringList> rows = packedRows(d.mbCal.text(i, QStringLiteral("datatable")));
            for (const QStringList& r : rows)
                c.counts << r.mid(0, c.regular ? 5 : 7);
            // The ideal range whole, its "-" and " Col." also where the parameter has no minimum or maximum.
            if (c.regular)
                c.idealCount = t(d.mbCal, "idealcountmin", i) + QStringLiteral("-") + t(d.mbCal, "idealcountmax", i) +
                               QStringLiteral(" Col.");
            else
                c.trayVersion = t(d.mbCal, "colilertuse", i);
        });
        d.counts << c;
    }
}

// A calibration's meter as the sheet names it, "SERIAL (<serial>) MAKE/MODEL:<name>", always whole: on a
// field sheet a part without its value is a blank to fill in by hand.
const QString kMeterInfo = QStringLiteral(
    "'SERIAL (' || trim(coalesce(c.meter_ser_no, '')) || ') MAKE/MODEL:' || trim(coalesce(c.meter_nm, '')) AS meter_info");

void gatherCalibrations(const Connection& db, int id, SheetData& d)
{
    // Prefixed with a comma because calQuery appends it to its select list.
    const QString meter = QStringLiteral(", ") + kMeterInfo;
    d.wtCal = calQuery(db, id, QStringLiteral("qw_sample_fldparm_wt"));
    // Only the pH calibrations carry the meter text among these calibration families.
    d.phCal = calQuery(db, id, QStringLiteral("qw_sample_fldparm_ph"), meter);
    d.scCal = calQuery(db, id, QStringLiteral("qw_sample_fldparm_sc"));
    // The drift-check reading's name comes from a subquery, so it is NULL where the code has no
    // match instead of dropping the row.
    d.doCal = calQuery(db, id, QStringLiteral("qw_sample_fldparm_do"),
                       QStringLiteral(", (SELECT k.drft_chk_do_rdng_nm FROM drft_chk_do_rdng_cd k WHERE "
                                      "k.drft_chk_do_rdng_cd = c.drft_chk_do_rdng_cd) AS drft_chk_do_rdng_nm"));
    d.turCal = calQuery(db, id, QStringLiteral("qw_sample_fldparm_tur"));
    // The pH readings are those of the pH family's form locations: family codes are text, never numbers.
    d.phRdngs = simple(db, id, QStringLiteral(
        "SELECT DISTINCT r.* FROM qw_sample_fldparm_ph_rdngs r INNER JOIN qw_parm_map_detail m ON r.parm_form_loc = "
        "m.parm_form_loc WHERE m.parm_fam_cd = 'ph' AND r.qw_sample_id = :id ORDER BY r.TableLoc"));
    d.scRdngs = simple(db, id, QStringLiteral(
        "SELECT * FROM qw_sample_fldparm_sc_rdngs WHERE qw_sample_id = :id AND trim(coalesce(parm_form_loc, '')) "
        "<> '' ORDER BY TableLoc"));
    d.turRdngs = simple(db, id, QStringLiteral(
        "SELECT * FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = :id ORDER BY TableLoc"));
    // The alkalinity pH calibration is kept apart under its own form location, with its meter.
    d.alkPhCal = simple(db, id, QStringLiteral(
        "SELECT DISTINCT c.*, ") + kMeterInfo + QStringLiteral(" FROM qw_sample_fldparm_ph c WHERE c.qw_sample_id = :id AND "
        "c.parm_form_loc = 'alkphcal'"));
    d.alkPhRdngs = simple(db, id, QStringLiteral(
        "SELECT DISTINCT * FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND parm_form_loc = 'alkphcal' "
        "ORDER BY TableLoc"));
    d.calComments = simple(db, id, QStringLiteral(
        "SELECT qw_sample_cal_cm_tx FROM qw_sample_cal_cm WHERE qw_sample_id = :id"));
    // Must be loaded before gatherMicro, which reads its packed media, supplies, process and data
    // tables.
    d.mbCal = simple(db, id, QStringLiteral(
        "SELECT f.rmk_cd, f.valq_cd, f.fld_va, f.result_cm, c.Description, c.ParamLongName, c.ReportingUnit, "
        "c.idealcountmin, c.idealcountmax, c.Paramlabel, m.*, ") + codesSql("f.parm_cd", "f.meth_cd") + QStringLiteral(
        " AS parm_meth FROM (qw_sample_fldparm_mb m INNER JOIN qw_sample_fldparm f ON "
        "m.qw_sample_id = f.qw_sample_id AND m.parm_form_loc = f.parm_form_loc) LEFT JOIN FLU_MicroBioParamCodes c "
        "ON f.meth_cd = c.MethodCode AND f.parm_cd = c.parm_cd WHERE m.qw_sample_id = :id ORDER BY m.parm_form_loc"));
    gatherMicro(d);
    // The alk, bcarb and carb values are read only when the sample has at least one alkalinity
    // form row.
    d.alkCal = simple(db, id, QStringLiteral(
        "SELECT DISTINCT fam.parm_fam_cd, f.fld_va, f.rmk_cd FROM qw_sample_fldparm f INNER JOIN FLU_PARM_FAM fam ON "
        "f.parm_cd = fam.parm_cd WHERE fam.parm_fam_cd IN ('alk', 'bcarb', 'carb') AND f.qw_sample_id = :id AND "
        "EXISTS (SELECT 1 FROM qw_sample_fldparm_alk a WHERE a.qw_sample_id = f.qw_sample_id) ORDER BY fam.parm_fam_cd"));
    // With no alkalinity values the titrations are not read, and content() turns the alkalinity
    // section off.
    if (d.alkCal.isEmpty())
        return;
    guarded([&] {
        const RowSet r = sel(db, QStringLiteral(
            "SELECT * FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id ORDER BY alk_titration_num"), id);
        for (int i = 0; i < r.count(); ++i) {
            Titration ti;
            ti.number = r.value(i, QStringLiteral("alk_titration_num")).toInt();
            ti.table = titration::titration_print_lines(r.text(i, QStringLiteral("titration_table")));
            // Every column is kept by name: expiry dates ("_exp_dt") as MM/dd/yyyy, begin and end
            // as HH:mm, everything else trimmed.
            for (const QString& col : r.columns()) {
                const QString v = r.text(i, col).trimmed();
                if (col.endsWith(QStringLiteral("_exp_dt"), Qt::CaseInsensitive))
                    ti.values[col] = mdy(v);
                else if (col.compare(QStringLiteral("alk_begin_dt"), Qt::CaseInsensitive) == 0 ||
                         col.compare(QStringLiteral("alk_end_dt"), Qt::CaseInsensitive) == 0)
                    ti.values[col] = hhmm(v);
                else
                    ti.values[col] = v;
            }
            ti.used = flag(r.value(i, QStringLiteral("use_titration_fg")));
            // Each titration marked for use overwrites the chosen values, so with several the last
            // in titration-number order wins; number 2 reads "Alkalinity Titration # 2".
            if (ti.used) {
                d.use_alk_va = t(r, "alk_fld_va", i);
                d.use_bcarb_va = t(r, "bcarb_fld_va", i);
                d.use_carb_va = t(r, "carb_fld_va", i);
                d.use_alk_num = QStringLiteral("Alkalinity Titration # ") + QString::number(ti.number);
            }
            d.titrations << ti;
        }
    });
}

void gatherSurfaceLabels(const Connection& db, int id, SheetData& d)
{
    // Defaults that stand when the sample has no sample-location value.
    d.labels[QStringLiteral("samplecondparm1")] = QStringLiteral("Sample Location  ()");
    d.labels[QStringLiteral("samplecondparm1_va")] = QString();
    guarded([&] {
        const RowSet r = sel(db, QStringLiteral(
            "SELECT trim(coalesce(parm.parm_nm, '')) || ' ' || ") + codesSql("parm.parm_cd", "meth.meth_cd") + QStringLiteral(
            " || '   ' || trim(coalesce(parm.parm_unt_tx, '')) AS parm_info, f.parm_form_loc, f.fld_va FROM (qw_sample_fldparm f LEFT JOIN parm ON f.parm_cd = parm.parm_cd) LEFT JOIN "
            "meth ON f.meth_cd = meth.meth_cd WHERE f.parm_form_loc LIKE '%samplecondparm%' AND f.qw_sample_id = :id "
            "ORDER BY f.parm_form_loc"), id);
        for (int i = 0; i < r.count(); ++i) {
            const QString loc = t(r, "parm_form_loc", i);
            if (loc != QLatin1String("samplecondparm1"))  // the only such label on the sheet
                continue;
            d.labels[loc] = t(r, "parm_info", i);
            // The label takes the name text even without a value; the value itself is replaced
            // only when it is not blank.
            if (!t(r, "fld_va", i).isEmpty())
                d.labels[loc + QStringLiteral("_va")] = t(r, "fld_va", i);
        }
    });
    // Eight slots, fxdparm1 to fxdparm8, start empty; only these keys are filled below.
    for (int n = 1; n <= 8; ++n) {
        d.labels[QStringLiteral("fxdparm%1_ds").arg(n)] = QString();
        d.labels[QStringLiteral("fxdparm%1_va").arg(n)] = QString();
    }
    guarded([&] {
        const RowSet r = sel(db, QStringLiteral(
            "SELECT f.fld_va, f.parm_form_loc, f.parm_cd, parm.parm_nm FROM qw_sample_fldparm f INNER JOIN parm ON "
            "f.parm_cd = parm.parm_cd WHERE f.parm_form_loc LIKE '%fxdparm%' AND f.qw_sample_id = :id "
            "ORDER BY f.parm_form_loc"), id);
        for (int i = 0; i < r.count(); ++i) {
            const QString loc = t(r, "parm_form_loc", i);
            // A form location outside the eight slots, such as "fxdparm9", finds no key and is
            // skipped.
            if (!d.labels.contains(loc + QStringLiteral("_ds")))
                continue;
            d.labels[loc + QStringLiteral("_ds")] =
                t(r, "parm_nm", i) + QStringLiteral("(") + t(r, "parm_cd", i) + QStringLiteral("):");
            // Stored values 0 to 4 print as words; anything else prints empty.
            d.labels[loc + QStringLiteral("_va")] = severityWord(t(r, "fld_va", i));
        }
    });
    d.xsectParms = simple(db, id, QStringLiteral(
        "SELECT trim(coalesce(parm.parm_nm, '')) || ' ' || ") + codesSql("parm.parm_cd", "meth.meth_cd") + QStringLiteral(
        " || '   ' || trim(coalesce(parm.parm_unt_tx, '')) AS parm_info, f.* FROM "
        "(qw_sample_fldparm f LEFT JOIN parm ON f.parm_cd = parm.parm_cd) LEFT JOIN meth ON f.meth_cd = meth.meth_cd "
        "WHERE f.qw_sample_id = :id AND f.parm_form_loc LIKE '%xsectparm%' ORDER BY f.parm_form_loc"));
}

}  // namespace

// "2" gives "Moderate" and " 4 " gives "Extreme"; "5", "-1" and non-numbers give an empty string.
QString severityWord(const QString& value)
{
    static const char* const words[] = {"None", "Mild", "Moderate", "Serious", "Extreme"};
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 4 ? QLatin1String(words[v]) : QString();
}

SheetContent SheetData::content() const
{
    // Each section flag comes either from a flag set while gathering or from whether its rows are
    // empty; the purge log follows the subsample rows.
    SheetContent c;
    c.qc = qaqc;
    c.purgeData = purgeData;
    c.lots = lots;
    c.purgeLog = subsample;
    c.waterLevel = waterLevel;
    c.wtCal = !wtCal.isEmpty();
    c.phCal = !phCal.isEmpty();
    c.scCal = !scCal.isEmpty();
    c.doCal = !doCal.isEmpty();
    c.turCal = !turCal.isEmpty();
    c.micro = !mbCal.isEmpty();
    c.alk = !alkCal.isEmpty();
    return c;
}

bool gatherSheet(const Connection& db, SheetKind kind, int id, SheetHeadings& headings, SheetData& d)
{
    // The data is reset so nothing from an earlier sample remains. headings is not reset, and it
    // keeps any heading this sample does not supply.
    d = SheetData();
    d.kind = kind;
    // Not guarded: a failure here reaches the caller instead of leaving the sheet empty.
    d.sample = db.select(QStringLiteral(
        "SELECT trim(coalesce(sitefile.agency_cd, '')) || ' ' || trim(coalesce(sitefile.site_no, '')) AS site_info, "
        "sitefile.site_no, sitefile.agency_cd, trim(coalesce(sitefile.station_nm, '')) AS site_nm, qw_sample.* "
        "FROM qw_sample INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id "
        "WHERE qw_sample.qw_sample_id = :id"), {{QStringLiteral("id"), id}});
    if (d.sample.isEmpty())
        return false;
    d.site_info = t(d.sample, "site_info");
    // Printed as "MM/dd/yyyy HH:mm", or empty when the stored start cannot be read.
    const QDateTime start = stored(d.sample.text(0, QStringLiteral("sample_start_dt")));
    d.startText = start.isValid() ? start.toString(QStringLiteral("MM/dd/yyyy HH:mm")) : QString();

    try {
        // The version with the latest vdate. An empty log leaves the version empty, and only a
        // failed query prints the error text.
        const RowSet v = db.select(QStringLiteral("SELECT version FROM updates_log ORDER BY vdate DESC"));
        if (!v.isEmpty())
            d.version = t(v, "version");
    } catch (const std::exception&) {
        d.version = QStringLiteral("ERROR: version not found!");
    }
    guarded([&] {
        // Database D and number N give "(D)  N"; with both empty the trim leaves "()".
        const RowSet r = sel(db, QStringLiteral(
            // The brackets print also where the database number is empty.
            "SELECT trim('(' || trim(coalesce(YARBDB, '')) || ')  ' || trim(coalesce(YARBRecNumber, ''))) AS yarb_rec_info "
            "FROM qw_sample_yarbpomvist WHERE qw_sample_id = :id"), id);
        d.recNum = t(r, "yarb_rec_info");
    });
    guarded([&] {
        d.qaqc = flag(d.sample.value(0, QStringLiteral("qc_samp_col_fg"))) ||
                 medium_env_qa_flag(t(d.sample, "medium_cd"));
    });
    // Each code gives "info_<column>" as "(code) name", or an empty label when no name is found
    // for it.
    for (const char* f : {"medium_cd", "samp_type_cd", "anl_stat_cd", "hyd_cond_cd", "hyd_event_cd"}) {
        QString name;
        const QString code = t(d.sample, f);
        d.labels[QStringLiteral("info_") + QLatin1String(f)] =
            get_name_from_code(QLatin1String(f), code, name) ? QStringLiteral("(") + code + QStringLiteral(") ") + name
                                                            : QString();
    }
    // Read once and searched by fixedValue for each code; a failed read leaves every fixed-value
    // label empty.
    const RowSet fxd = simple(db, id, QStringLiteral("SELECT * FROM qw_sample_fxd_parm WHERE qw_sample_id = :id"));
    const QStringList codes = kind == SheetKind::GroundWater
        ? QStringList{"50280", "71999", "82398", "84164", "72005", "72006"}
        : QStringList{"50280", "71999", "82398", "84164", "84171", "72219", "72220", "84182", "00041", "00032",
                      "00035", "72053"};
    for (const QString& c : codes)
        fixedValue(fxd, c, d.labels);
    // The QA codes are looked up only for quality-control samples.
    if (d.qaqc)
        for (const char* c : {"99111", "99112", "99105", "99103", "99100", "99101", "99102", "99106", "99107", "99104",
                              "99108"})
            fixedValue(fxd, QLatin1String(c), d.labels);

    // The field parameters come in the order of their location id in the parameter map.
    d.fldparms = simple(db, id, QStringLiteral(
        "SELECT DISTINCT trim(coalesce(parm.parm_nm, '')) || '( Method:' || trim(coalesce(meth.meth_nm, '')) || ')' "
        "AS parm_info, parm.parm_unt_tx AS unit, m.parm_loc_id, f.* FROM ((qw_sample_fldparm f INNER JOIN "
        "qw_parm_map_detail m ON f.parm_form_loc = m.parm_form_loc) INNER JOIN parm ON f.parm_cd = parm.parm_cd) "
        "LEFT JOIN meth ON f.meth_cd = meth.meth_cd WHERE f.qw_sample_id = :id AND f.parm_form_loc LIKE '%fldparm%' "
        "ORDER BY m.parm_loc_id"));
    d.gw = simple(db, id, QStringLiteral("SELECT * FROM qw_sample_gw WHERE qw_sample_id = :id"));
    d.sw = simple(db, id, QStringLiteral("SELECT * FROM qw_sample_sw WHERE qw_sample_id = :id"));

    // The order matters: gatherWellData reads d.gw, loaded above; gatherSubsamples reads d.kind;
    // gatherCalibrations loads d.mbCal before gatherMicro reads it.
    gatherLots(db, id, d);
    if (kind == SheetKind::GroundWater)
        gatherWellData(db, id, headings, d);
    else
        gatherSurfaceLabels(db, id, d);
    gatherSubsamples(db, id, headings, d);
    gatherCalibrations(db, id, d);
    return true;
}

QString printListDate(double tdatetime)
{
    // The seconds always print as "00"; an invalid result gives an empty string.
    const QDateTime d = brix::text::fromTDateTime(tdatetime);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:00")) : QString();
}

QString joined(const QStringList& parts, const QString& sep)
{
    // Blank parts are dropped and the rest trimmed: {" a ", "", "b"} with ", " gives "a, b".
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(sep);
}
