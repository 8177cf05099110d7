/*
 * Reads and writes one water level. LoadHARV fills the WaterLevel record and the readings table
 * dxt1 from gw_level, sitefile and gw_level_levels, and turns each stored code into its
 * description through a code table that is read once, on first use. SaveHARV goes the other way:
 * it turns the descriptions back into codes, derives the reported parameter with SetWLParamCode,
 * and writes the gw_level row and its readings inside one transaction. The load runs in a fixed
 * order: reset, row columns, site, date and time, coded items, readings, and last the first
 * reading's depths copied into the record.
 */
#include "HARVBASEDMSrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/looklistfunctionsrc.h"
#include "platform/text/tdatetime.h"

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;

namespace {

// Item numbers under which the code table files the type, the datum and the method of measurement.
const QString kType = QStringLiteral("243");
const QString kDatum = QStringLiteral("245");
const QString kMethod = QStringLiteral("239");

QVariant textOrNull(const QString& s)
{
    return s.isNull() ? QVariant(QString()) : QVariant(s);
}

// With no time, or a time whose ISO form is empty, the column is bound with an invalid QVariant;
// otherwise it gets the ISO text.
QVariant timeToStored(const std::optional<double>& t)
{
    if (!t)
        return QVariant();
    const QString iso = brix::text::tdatetimeToIso(*t);
    return iso.isEmpty() ? QVariant() : QVariant(iso);
}

}  // namespace

bool SetWLParamCode(const HarvCodeTable& codes, const THARVBASECLASS& rec, WLParamCode& out)
{
    // The record holds descriptions, so the type's label is first mapped back to its code. For
    // example, a C243 label whose code is "M" selects 61055 and the trimmed C241.
    const QString c243 = codes.code(kType, rec.C243);
    bool result = true;
    if (c243 == QLatin1String("L")) {
        out.QWWLParamCode = QStringLiteral("72019");
        out.QWWLRU = QStringLiteral("ft frm LSD");
        out.qw_wl_va = rec.C237.trimmed();
    } else if (c243 == QLatin1String("M")) {
        out.QWWLParamCode = QStringLiteral("61055");
        out.QWWLRU = QStringLiteral("ft frm MP");
        out.qw_wl_va = rec.C241.trimmed();
    } else if (c243 == QLatin1String("S")) {
        const QString c245 = codes.code(kDatum, rec.C245);
        if (c245 == QLatin1String("NGVD29")) {
            out.QWWLParamCode = QStringLiteral("62610");
            out.QWWLRU = QStringLiteral("ft frm MSL(NGVD29)");
            out.qw_wl_va = rec.C242.trimmed();
        } else if (c245 == QLatin1String("NAVD88")) {
            out.QWWLParamCode = QStringLiteral("62611");
            out.QWWLRU = QStringLiteral("ft frm MSL(NAVD88)");
            out.qw_wl_va = rec.C242.trimmed();
        } else {
            out.QWWLParamCode.clear();
            out.QWWLRU.clear();
            out.qw_wl_va.clear();
        }
    } else {
        out.QWWLParamCode.clear();
        out.QWWLRU.clear();
        out.qw_wl_va.clear();
        out.QWWLMethodCode.clear();
        result = false;
    }
    // The method lookup is nested: C239's label gives its code, and that code gives the national
    // method. It runs only when a parameter code was chosen.
    if (!out.QWWLParamCode.isEmpty())
        out.QWWLMethodCode = codes.yarbMethod(kMethod, codes.code(kMethod, rec.C239));
    return result;
}

// Opening the database happens here; the code table is not touched until codes() is first called.
THARVBaseDM::THARVBaseDM() : m_db(open_local_db()) {}

THARVBaseDM::THARVBaseDM(Connection db) : m_db(std::move(db)) {}

const HarvCodeTable& THARVBaseDM::codes()
{
    // If the read throws, m_codesRead stays false, so the next call tries the read again.
    if (!m_codesRead) {
        m_codes = HarvCodeTable::read(m_db);
        m_codesRead = true;
    }
    return m_codes;
}

QString THARVBaseDM::GETHARVDESCRIPTION(const QString& paramcode, const QString& code)
{
    // The only DbError these wrappers can meet comes from the first read of the code table. They
    // turn it into an empty text, so an empty result means either no match or a failed read.
    try {
        return codes().description(paramcode, code);
    } catch (const brix::db::DbError&) {
        return QString();
    }
}

QString THARVBaseDM::GETHARVPARAMVAL(const QString& paramcode, const QString& label)
{
    try {
        return codes().code(paramcode, label);
    } catch (const brix::db::DbError&) {
        return QString();
    }
}

QString THARVBaseDM::GetYarbMethodCode(const QString& paramcode, const QString& code)
{
    try {
        return codes().yarbMethod(paramcode, code);
    } catch (const brix::db::DbError&) {
        return QString();
    }
}

bool THARVBaseDM::levelExists(int n) const
{
    // scalar gives an invalid QVariant when no row matches; any matching row gives a valid one.
    return m_db.scalar(QStringLiteral("SELECT 1 FROM gw_level WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), n}})
        .isValid();
}

// Because of the LEFT JOIN, a site with no gw_lvl_default row still comes back as one row, with
// its default columns null.
RowSet THARVBaseDM::siteQuery(int site_id) const
{
    // The site's own columns, then its water-level defaults; where both tables have a column the site's
    // value is the one shown.
    return m_db.select(QStringLiteral(
                           "SELECT sitefile.site_id, sitefile.agency_cd, sitefile.site_no, sitefile.station_nm, "
                           "sitefile.FieldID, sitefile.alt_va, sitefile.alt_datum_cd, sitefile.well_depth_va, "
                           "sitefile.mpnt_height_va, gw_lvl_default.C243, gw_lvl_default.C238, gw_lvl_default.C239, "
                           "gw_lvl_default.C244, gw_lvl_default.C247, gw_lvl_default.C276, gw_lvl_default.C79, "
                           "gw_lvl_default.gw_pri_use, gw_lvl_default.gw_well_type, gw_lvl_default.gw_casing_mat "
                           "FROM sitefile LEFT JOIN gw_lvl_default ON sitefile.site_id = gw_lvl_default.site_id "
                           "WHERE sitefile.site_id = :site_id"),
                       {{QStringLiteral("site_id"), site_id}});
}

bool THARVBaseDM::LoadHARV(int n)
{
    ResetRecord();
    const RowSet rs = m_db.select(QStringLiteral("SELECT * FROM gw_level WHERE WLSAMPLEINDEX = :n"),
                                  {{QStringLiteral("n"), n}});
    // On a missing row the record and the readings stay emptied by ResetRecord.
    if (rs.isEmpty())
        return false;
    const auto col = [&rs](const char* name) { return rs.text(0, QLatin1String(name)); };
    THARVBASECLASS& w = WaterLevel;
    w.C16 = col("C16");
    w.C323 = col("C323");
    w.site_ID = rs.value(0, QStringLiteral("site_id")).toInt();
    w.FieldID = col("FieldID");
    // The site is looked up by the site_id of the level row. If the site is gone, sitename and C1
    // keep their cleared values.
    const RowSet site = siteQuery(w.site_ID);
    if (!site.isEmpty()) {
        w.sitename = site.text(0, QStringLiteral("station_nm")).trimmed();
        // For example, agency_cd "ab" and site_no "1234" give "(ab) 1234", cut to 25 characters by
        // the record.
        w.C1 = QStringLiteral("(") + site.text(0, QStringLiteral("agency_cd")).trimmed() + QStringLiteral(") ")
            + site.text(0, QStringLiteral("site_no")).trimmed();
    }
    w.C246 = col("C246");
    // One stored value carries both the date and the time. With no stored value, both C235 and
    // C709 are empty.
    const std::optional<double> when = stored_date_time(rs.value(0, QStringLiteral("well_lvl_dt")));
    w.C709 = when ? time_to_str(*when) : QString();
    w.C235 = when ? date_to_str(*when) : QString();
    QString tzName;
    // The row stores a tz_cd code, but the record holds its name; a code with no name gives an
    // empty text.
    w.c402 = get_name_from_code(QStringLiteral("tz_cd"), col("C402").trimmed(), tzName) ? tzName.trimmed() : QString();
    // Each coded column is replaced by its description. A code that is absent from the table gives
    // an empty description, and on save that empty label maps back to no code.
    w.C238 = GETHARVDESCRIPTION(QStringLiteral("238"), col("C238"));
    w.C239 = GETHARVDESCRIPTION(QStringLiteral("239"), col("C239"));
    w.C244 = GETHARVDESCRIPTION(QStringLiteral("244"), col("C244"));
    w.C276 = GETHARVDESCRIPTION(QStringLiteral("276"), col("C276"));
    w.C858 = GETHARVDESCRIPTION(QStringLiteral("858"), col("C858"));
    w.C243 = GETHARVDESCRIPTION(QStringLiteral("243"), col("C243"));
    w.C245 = GETHARVDESCRIPTION(QStringLiteral("245"), col("C245"));
    w.C249 = col("C249");
    w.C247 = col("C247").trimmed();
    w.C248 = col("C248");
    w.C83 = col("C83");
    w.C28 = col("C28");
    w.C79 = col("C79");
    w.C267 = col("C267");
    w.gw_casing_mat = col("gw_casing_mat").trimmed();
    w.gw_well_type = col("gw_well_type").trimmed();
    w.gw_pri_use = col("gw_pri_use").trimmed();
    // Here the full stored text is kept, not the cut one. For example, a 12-character C16 is cut
    // to 10 in the record but stays whole in this map.
    storedNumbers.clear();
    for (const char* c : {"C16", "C323", "C83", "C28", "C79", "C248"})
        storedNumbers.insert(QLatin1String(c), col(c));
    // The readings must be read before FirstLevel2rec, which copies the first reading's depths
    // into C237, C241 and C242.
    Levels2tmp(n);
    FirstLevel2rec();
    return true;
}

void THARVBaseDM::Levels2tmp(int n)
{
    ClearLevels();
    // Rows arrive newest first and wl_sequ_num follows that order, but append places each reading
    // by time. dxt1 therefore ends oldest first, with timeless readings at the front. clear does
    // not reset the key counter, so wl_index keeps rising across loads.
    const RowSet rs = m_db.select(QStringLiteral("SELECT * FROM gw_level_levels WHERE WLSAMPLEINDEX = :n "
                                                 "ORDER BY DTW_TIME DESC"),
                                  {{QStringLiteral("n"), n}});
    for (int r = 0; r < rs.count(); ++r) {
        WLReading reading;
        reading.WLSAMPLEINDEX = rs.value(r, QStringLiteral("WLSAMPLEINDEX")).toInt();
        reading.wl_sequ_num = r + 1;
        // Any stored nonzero Use counts as in use; Tmp2levels stores true as -1.
        reading.use = rs.value(r, QStringLiteral("Use")).toInt() != 0;
        reading.DTW_TIME = stored_date_time(rs.value(r, QStringLiteral("DTW_TIME")));
        // Hold and cut as stored, whole: one too long is marked on the sheet rather than cut.
        reading.DTW_HOLD = rs.text(r, QStringLiteral("DTW_HOLD"));
        reading.DTW_CUT = rs.text(r, QStringLiteral("DTW_CUT"));
        // The computed depths are cut to 10 characters on load, unlike hold and cut.
        reading.DTW_FRM_MP = rs.text(r, QStringLiteral("DTW_FRM_MP")).left(10);
        reading.DTW_FRM_LSD = rs.text(r, QStringLiteral("DTW_FRM_LSD")).left(10);
        reading.DTW_FRM_MSL = rs.text(r, QStringLiteral("DTW_FRM_MSL")).left(10);
        dxt1.append(reading);
    }
}

void THARVBaseDM::delete_level_rows(const QString& table, int n)
{
    // The table name is passed through checkedTable before it is put into the SQL text; the key is
    // bound as a parameter.
    const QString t = m_db.checkedTable(table);
    m_db.exec(QStringLiteral("DELETE FROM [%1] WHERE WLSAMPLEINDEX = :n").arg(t), {{QStringLiteral("n"), n}});
}

void THARVBaseDM::Tmp2levels(int n)
{
    Transaction tx(m_db);
    // All stored readings of the level are deleted and then rewritten from dxt1. Their numbers
    // come from their position in dxt1, not from each reading's own wl_sequ_num.
    delete_level_rows(QStringLiteral("gw_level_levels"), n);
    for (int k = 0; k < dxt1.count(); ++k) {
        const WLReading& r = dxt1.at(k);
        m_db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_HOLD, "
                                 "DTW_CUT, DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL) VALUES (:n, :k, :t, :u, :hold, :cut, "
                                 ":mp, :lsd, :msl)"),
                  {{QStringLiteral("n"), n},
                   {QStringLiteral("k"), k + 1},
                   {QStringLiteral("t"), timeToStored(r.DTW_TIME)},
                   {QStringLiteral("u"), r.use ? -1 : 0},
                   {QStringLiteral("hold"), textOrNull(r.DTW_HOLD)},
                   {QStringLiteral("cut"), textOrNull(r.DTW_CUT)},
                   {QStringLiteral("mp"), textOrNull(r.DTW_FRM_MP)},
                   {QStringLiteral("lsd"), textOrNull(r.DTW_FRM_LSD)},
                   {QStringLiteral("msl"), textOrNull(r.DTW_FRM_MSL)}});
    }
    // The commit is reached only after every insert has succeeded.
    tx.commit();
}

bool THARVBaseDM::SaveHARV(WLSaveMODEType savemode, int& WLindex)
{
    const THARVBASECLASS& w = WaterLevel;
    Transaction tx(m_db);
    int key = WLindex;
    if (savemode == WLEditRecord) {
        // An edit of a row that is gone returns before anything is written, and WLindex keeps its
        // value.
        if (!levelExists(key))
            return false;
    } else {
        // A new level first gets a row holding only site_id, so that it has a key; the UPDATE
        // below fills in the rest.
        m_db.exec(QStringLiteral("INSERT INTO gw_level (site_id) VALUES (:s)"), {{QStringLiteral("s"), w.site_ID}});
        key = int(m_db.lastInsertId());
    }

    // Date and time of the level (the time in hours and minutes): the day alone when no time is given,
    // nothing when the day is no date. A time that is no time leaves the stored value as it was.
    Params p;
    bool writeWhen = true;
    QVariant when;
    double day = 0;
    // For example, a valid C235 with an empty C709 stores the day alone, and with "14:30" it
    // stores the day at 14:30. With "25:99", well_lvl_dt is left out of the UPDATE.
    if (check_date_str(w.C235, &day)) {
        if (w.C709.trimmed().isEmpty()) {
            when = brix::text::tdatetimeToIso(date_only(day));
        } else {
            double time = 0;
            if (check_masked_time(w.C709, &time))
                when = brix::text::tdatetimeToIso(combine_date_time(day, time));
            else
                writeWhen = false;
        }
    }
    QString tzCode;
    // A time-zone name with no tz_cd row gives an empty code.
    if (!get_code_from_name(QStringLiteral("tz_cd"), w.c402.trimmed(), tzCode))
        tzCode.clear();
    ::SetWLParamCode(codes(), w, param);

    // Turns a description back into its code; a description that is not in the table gives a null
    // code.
    const auto code = [this](const char* item, const QString& label) {
        return textOrNull(GETHARVPARAMVAL(QLatin1String(item), label));
    };
    p = {{QStringLiteral("key"), key},
         {QStringLiteral("site_id"), w.site_ID},
         {QStringLiteral("FieldID"), textOrNull(w.FieldID)},
         {QStringLiteral("C246"), textOrNull(w.C246)},
         {QStringLiteral("C402"), textOrNull(tzCode.trimmed())},
         {QStringLiteral("C238"), code("238", w.C238)},
         {QStringLiteral("C239"), code("239", w.C239)},
         {QStringLiteral("C244"), code("244", w.C244)},
         {QStringLiteral("C249"), textOrNull(w.C249)},
         {QStringLiteral("C247"), textOrNull(w.C247.trimmed())},
         {QStringLiteral("C276"), code("276", w.C276)},
         {QStringLiteral("C858"), code("858", w.C858)},
         {QStringLiteral("C243"), code("243", w.C243)},
         {QStringLiteral("C245"), code("245", w.C245)},
         {QStringLiteral("C248"), textOrNull(w.C248)},
         {QStringLiteral("C28"), textOrNull(w.C28)},
         {QStringLiteral("C83"), textOrNull(w.C83)},
         {QStringLiteral("C323"), textOrNull(w.C323)},
         {QStringLiteral("C79"), textOrNull(w.C79)},
         {QStringLiteral("C16"), textOrNull(w.C16)},
         {QStringLiteral("C267"), textOrNull(w.C267)},
         {QStringLiteral("pc"), textOrNull(param.QWWLParamCode)},
         {QStringLiteral("mc"), textOrNull(param.QWWLMethodCode)},
         {QStringLiteral("ru"), textOrNull(param.QWWLRU)},
         {QStringLiteral("va"), textOrNull(param.qw_wl_va)},
         {QStringLiteral("C241"), textOrNull(w.C241)},
         {QStringLiteral("C237"), textOrNull(w.C237)},
         {QStringLiteral("C242"), textOrNull(w.C242)},
         {QStringLiteral("gw_casing_mat"), textOrNull(w.gw_casing_mat)},
         {QStringLiteral("gw_well_type"), textOrNull(w.gw_well_type)},
         {QStringLiteral("gw_pri_use"), textOrNull(w.gw_pri_use)}};
    QString set = QStringLiteral(
        "site_id = :site_id, FieldID = :FieldID, C246 = :C246, C402 = :C402, C238 = :C238, C239 = :C239, "
        "C244 = :C244, C249 = :C249, C247 = :C247, C276 = :C276, C858 = :C858, C243 = :C243, C245 = :C245, "
        "C248 = :C248, C28 = :C28, C83 = :C83, C323 = :C323, C79 = :C79, C16 = :C16, C267 = :C267, "
        "QWWLParamCode = :pc, QwWLMethodCode = :mc, QWWLRU = :ru, qw_wl_va = :va, C241 = :C241, C237 = :C237, "
        "C242 = :C242, gw_casing_mat = :gw_casing_mat, gw_well_type = :gw_well_type, gw_pri_use = :gw_pri_use");
    // Only when the date and time were usable is well_lvl_dt added to the SET list and its
    // parameter bound.
    if (writeWhen) {
        set += QStringLiteral(", well_lvl_dt = :when");
        p.insert(QStringLiteral("when"), when);
    }
    m_db.exec(QStringLiteral("UPDATE gw_level SET %1 WHERE WLSAMPLEINDEX = :key").arg(set), p);
    // The readings are written under the same key inside the outer transaction, so the row and its
    // readings commit together.
    Tmp2levels(key);
    tx.commit();
    // WLindex is changed only after the commit, so a throw leaves the caller's value as it came.
    WLindex = key;
    return true;
}
