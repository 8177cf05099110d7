/*
 * Derives and stores a sample's subsample statistics and keeps its reading samples in line with
 * it. Family codes pass through familyColumn and readings-table names come from
 * subsample_readings_table before either is put into SQL text. usableReadings feeds average and
 * median; updateStatistics runs one of them for each family and writes the results through
 * setSubsampleColumn. readingsTableOfParent picks the sw or gw log from the parent's type code or
 * type name. Every routine gets its own connection from open_local_db. The writing routines each
 * work inside a Transaction, and sync_subsample_upload_flag ends by running
 * mark_duplicate_samples.
 */
#include "common/qwcommonutilitiessrc.h"

#include "common/MathFunctionsSrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"
#include "platform/text/tdatetime.h"

#include <QStringList>

#include <cmath>
#include <vector>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;

namespace {

// The only family codes accepted. This is also the order updateStatistics walks, and each code is
// the prefix of its columns, as in ph_va or ph_avg_va.
const QStringList kFamilies = {QStringLiteral("ph"), QStringLiteral("sc"), QStringLiteral("do"),
                               QStringLiteral("wt"), QStringLiteral("tur")};

// The family code as it names columns; refuses anything else, since the code becomes part of the SQL.
QString familyColumn(const QString& parm)
{
    // Trimmed and lowered, so " PH " is accepted as "ph"; the error message quotes the trimmed
    // text as given.
    const QString p = parm.trimmed().toLower();
    if (!kFamilies.contains(p))
        throw DbError(QStringLiteral("Unknown subsample parameter \"%1\"").arg(parm.trimmed()));
    return p;
}

// The number drives ordering and the statistics; the text is what subsample_point_values lists.
struct Reading {
    double value;
    QString text;  // as stored, trimmed
};

// The usable readings of one family of the parent's log in readings table `t`, ordered by value. The
// values are stored as text and compare as numbers (9 before 10); an empty text is no value, and one
// that is not a number cannot take part in a statistic.
std::vector<Reading> usableReadings(const Connection& db, const QString& t, int qw_sample_id, const QString& parm)
{
    // The family is checked before the SQL text is built. In every caller `t` comes from
    // subsample_readings_table.
    const QString p = familyColumn(parm);
    // NULLIF drops empty and all-blank texts in SQL. Ordering by the REAL cast puts "9" before
    // "10", and the reading id breaks ties between equal values.
    const RowSet rows = db.select(
        QStringLiteral("SELECT %1.%2_va AS va FROM %1 INNER JOIN qw_subsample ON %1.qw_subsample_id = "
                       "qw_subsample.qw_subsample_id WHERE qw_subsample.qw_sample_id = :id AND "
                       "NULLIF(TRIM(%1.%2_va), '') IS NOT NULL AND %1.use_calc_fg <> 0 "
                       "ORDER BY CAST(TRIM(%1.%2_va) AS REAL), %1.%1_id")
            .arg(t, p),
        {{QStringLiteral("id"), qw_sample_id}});
    std::vector<Reading> values;
    values.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const QVariant v = rows.value(r, 0);
        double d = 0;
        // A value the driver already returns as a number is taken directly. Text goes through
        // parseFloat, and text that does not parse, such as "n/a", is skipped.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) {
            d = v.toDouble();
        } else if (!brix::text::parseFloat(v.toString(), &d)) {
            continue;
        }
        // An infinite or NaN value would spoil a sum or a median, so it is dropped.
        if (std::isfinite(d))
            values.push_back({d, v.toString().trimmed()});
    }
    return values;
}

// Keeps the value order of the readings, so the numbers stay sorted ascending.
std::vector<double> numbersOf(const std::vector<Reading>& readings)
{
    std::vector<double> numbers;
    numbers.reserve(readings.size());
    for (const Reading& r : readings)
        numbers.push_back(r.value);
    return numbers;
}

bool average(const QString& table, int qw_sample_id, const QString& parm, QString& result)
{
    // Opens the local database for each call. No usable readings means false, and `result` is left
    // as it was.
    const std::vector<double> values = numbersOf(usableReadings(open_local_db(), table, qw_sample_id, parm));
    if (values.empty())
        return false;
    double sum = 0;
    for (double v : values)
        sum += v;
    // Readings 7.0, 7.2 and 7.4 sum to 21.6, giving 21.6 / 3 = 7.2. A sum that overflows to
    // infinity is caught by the check below.
    const double avg = sum / double(values.size());
    if (!std::isfinite(avg))
        return false;
    result = format_sig_figs(avg);
    return true;
}

bool median(const QString& table, int qw_sample_id, const QString& parm, QString& result)
{
    const std::vector<double> values = numbersOf(usableReadings(open_local_db(), table, qw_sample_id, parm));
    if (values.empty())
        return false;
    // `values` arrive sorted ascending from usableReadings. get_median is given the last index, so
    // three values pass 2.
    QString text;
    // A single value is its own median; get_median reports it with 0 but writes the text all the same.
    get_median(values.data(), int(values.size()) - 1, text);
    // The return of get_median is not checked, so any non-empty list yields true.
    result = text;
    return true;
}

void setSubsampleColumn(int qw_subsample_id, const QString& parm, const QString& suffix, const QString& value)
{
    // The checked family plus a fixed suffix, so "sc" with "_avg_va" names sc_avg_va.
    const QString column = familyColumn(parm) + suffix;
    const QString v = value.trimmed();
    // An empty trimmed value binds a null QVariant, so the column becomes NULL rather than ''.
    open_local_db().exec(QStringLiteral("UPDATE qw_subsample SET %1 = :va WHERE qw_subsample_id = :id").arg(column),
                         {{QStringLiteral("va"), v.isEmpty() ? QVariant() : QVariant(v)},
                          {QStringLiteral("id"), qw_subsample_id}});
}

// How a parent's kind is told: the statistics go by the type code, the upkeep of the reading samples by
// the type's name, as the earlier Windows release did.
enum class KindBy { Code, Name };

// The readings table of the parent's log; empty for kinds without a log of their own (lake samples,
// reading samples) and for a sample that does not exist.
QString readingsTableOfParent(const Connection& db, int qw_sample_id, KindBy by)
{
    // The LEFT JOIN still returns a row when the type code has no entry in qw_samp_ty_cd; its name
    // is then empty.
    const RowSet type = db.select(
        QStringLiteral("SELECT qw_sample.qw_samp_ty_cd AS code, qw_samp_ty_cd.qw_samp_ty_nm AS name FROM qw_sample "
                       "LEFT JOIN qw_samp_ty_cd ON qw_sample.qw_samp_ty_cd = qw_samp_ty_cd.qw_samp_ty_cd "
                       "WHERE qw_sample.qw_sample_id = :id"),
        {{QStringLiteral("id"), qw_sample_id}});
    // No row means the sample does not exist.
    if (type.isEmpty())
        return {};
    // Code 1 or name SWQW leads to the sw log; code 2 or name GWQW leads to the gw log.
    static const struct {
        int code;
        const char* name;
        const char* log;
    } kinds[] = {{1, "SWQW", "sw"}, {2, "GWQW", "gw"}};
    const QVariant code = type.value(0, QStringLiteral("code"));
    const QString name = type.text(0, QStringLiteral("name")).trimmed();
    for (const auto& k : kinds) {
        // A null type code never matches by code. Names are compared trimmed and without regard to
        // case, so "swqw" matches SWQW.
        const bool match = by == KindBy::Code ? !code.isNull() && code.toInt() == k.code
                                              : name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0;
        if (match)
            return subsample_readings_table(QLatin1String(k.log));
    }
    return {};
}

using Statistic = bool (*)(const QString& table, int qw_sample_id, const QString& parm, QString& result);

// Both statistics walk the same way: the parent's kind decides the readings table; each family's value
// goes into the parent's first subsample row, or empties it when the family has no usable reading.
void updateStatistics(int qw_sample_id, Statistic statistic, const QString& suffix)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    // A parent without a log returns before any write or commit.
    const QString table = readingsTableOfParent(db, qw_sample_id, KindBy::Code);
    if (table.isEmpty())
        return;
    // The parent's first subsample is the one with the lowest id; scalar gives an invalid QVariant
    // when the parent has none.
    const QVariant subsample = db.scalar(
        QStringLiteral("SELECT qw_subsample_id FROM qw_subsample WHERE qw_sample_id = :id ORDER BY qw_subsample_id"),
        {{QStringLiteral("id"), qw_sample_id}});
    if (!subsample.isValid())
        return;
    const int subsampleId = subsample.toInt();

    for (const QString& p : kFamilies) {
        // A false statistic passes an empty QString, which setSubsampleColumn turns into NULL.
        auto step = [&] {
            QString text;
            setSubsampleColumn(subsampleId, p, suffix, statistic(table, qw_sample_id, p, text) ? text : QString());
        };
        // Only pH is wrapped. An error in any other family escapes, so tx is never committed.
        if (p == QLatin1String("ph")) {
            // The pH step is allowed to fail on its own; its savepoint keeps it all or nothing.
            try {
                Transaction phStep(db);
                step();
                phStep.commit();
            } catch (const std::exception&) {
                qCWarning(brix::log::common()) << "pH" << suffix << "of sample" << qw_sample_id
                                               << "not written:" << brix::log::currentExceptionText();
            }
        } else {
            step();
        }
    }
    // Reached only after all five families have been written.
    tx.commit();
}

}  // namespace

// " SW " becomes "qw_subsample_sw". Because the result is checked, callers may put it into SQL
// text.
QString subsample_readings_table(const QString& kind)
{
    const QString k = kind.trimmed().toLower();
    if (k != QLatin1String("gw") && k != QLatin1String("sw"))
        throw DbError(QStringLiteral("Unknown subsample reading kind \"%1\"").arg(kind.trimmed()));
    return QStringLiteral("qw_subsample_") + k;
}

int mark_sample_updated(int qw_sample_id)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    // The ProcessStatus > 1 condition leaves status 1 and NULL untouched, and an unknown id
    // updates nothing.
    db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 2 WHERE qw_sample_id = :id AND ProcessStatus > 1"),
            {{QStringLiteral("id"), qw_sample_id}});
    tx.commit();
    return 0;
}

void update_subsample_averages(int qw_sample_id)
{
    // The suffix picks the columns: ph_avg_va, sc_avg_va and so on.
    updateStatistics(qw_sample_id, average, QStringLiteral("_avg_va"));
}

void update_subsample_medians(int qw_sample_id)
{
    updateStatistics(qw_sample_id, median, QStringLiteral("_median_va"));
}

bool subsample_average_sw(int qw_sample_id, const QString& parm, QString& result)
{
    // Always uses the sw log, whatever the parent's kind; updateStatistics instead chooses the log
    // by type code.
    return average(subsample_readings_table(QStringLiteral("sw")), qw_sample_id, parm, result);
}

bool subsample_average_gw(int qw_sample_id, const QString& parm, QString& result)
{
    return average(subsample_readings_table(QStringLiteral("gw")), qw_sample_id, parm, result);
}

bool subsample_median_sw(int qw_sample_id, const QString& parm, QString& result)
{
    return median(subsample_readings_table(QStringLiteral("sw")), qw_sample_id, parm, result);
}

bool subsample_median_gw(int qw_sample_id, const QString& parm, QString& result)
{
    return median(subsample_readings_table(QStringLiteral("gw")), qw_sample_id, parm, result);
}

QStringList subsample_point_values(int qw_sample_id, const QString& parm)
{
    const Connection db = open_local_db();
    // Only reads. Like the statistics, it chooses the log by type code.
    const QString table = readingsTableOfParent(db, qw_sample_id, KindBy::Code);
    if (table.isEmpty())
        return {};
    QStringList texts;
    for (const Reading& r : usableReadings(db, table, qw_sample_id, parm))
        texts << r.text;
    return texts;
}

void set_subsample_avg(int qw_subsample_id, const QString& parm, const QString& value)
{
    setSubsampleColumn(qw_subsample_id, parm, QStringLiteral("_avg_va"), value);
}

void set_subsample_median(int qw_subsample_id, const QString& parm, const QString& value)
{
    setSubsampleColumn(qw_subsample_id, parm, QStringLiteral("_median_va"), value);
}

int sync_subsample_samples(int qw_sample_id)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    // Chosen by type name, unlike the statistics.
    const QString t = readingsTableOfParent(db, qw_sample_id, KindBy::Name);
    if (t.isEmpty())
        return 0;
    // A non-empty `t` means the parent row exists, so row 0 is present.
    const RowSet parent = db.select(
        QStringLiteral("SELECT site_id, sample_start_dt FROM qw_sample WHERE qw_sample_id = :id"),
        {{QStringLiteral("id"), qw_sample_id}});
    const QVariant site = parent.value(0, QStringLiteral("site_id"));
    bool parentHasStart = false;
    const double parentStart =
        brix::text::isoToTDateTime(parent.text(0, QStringLiteral("sample_start_dt")).trimmed(), &parentHasStart);
    // Used only when both starts parse; the 0 is never combined.
    const double parentDay = parentHasStart ? date_only(parentStart) : 0;

    // Ordered by subsample id, so row 0 belongs to the parent's first subsample, and its flag and
    // medium stand for the whole log.
    const RowSet readings = db.select(
        QStringLiteral("SELECT %1.qw_sample_id, qw_subsample.medium_cd, qw_subsample.upload_yarb_fg FROM qw_subsample "
                       "INNER JOIN %1 ON qw_subsample.qw_subsample_id = %1.qw_subsample_id "
                       "WHERE qw_subsample.qw_sample_id = :id ORDER BY qw_subsample.qw_subsample_id, %1.%1_id")
            .arg(t),
        {{QStringLiteral("id"), qw_sample_id}});
    QString medium;
    // When the first subsample is not flagged for upload, `medium` stays empty and is written as
    // NULL.
    if (!readings.isEmpty() && readings.value(0, QStringLiteral("upload_yarb_fg")).toLongLong() != 0)
        medium = readings.text(0, QStringLiteral("medium_cd")).trimmed();

    // Each reading sample is listed once, in order of first appearance; readings without a sample
    // are skipped.
    QList<qlonglong> ids;
    for (int r = 0; r < readings.count(); ++r) {
        const QVariant id = readings.value(r, QStringLiteral("qw_sample_id"));
        if (!id.isNull() && !ids.contains(id.toLongLong()))
            ids.append(id.toLongLong());
    }
    // Nothing has been written, so returning without a commit changes nothing.
    if (ids.isEmpty())
        return 0;

    for (qlonglong id : ids) {
        const RowSet own = db.select(QStringLiteral("SELECT sample_start_dt FROM qw_sample WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), id}});
        // A reading sample id with no qw_sample row is skipped.
        if (own.isEmpty())
            continue;
        // A reading keeps its own time of day (to the minute) on the parent's day. Without a parent day or
        // an own time there is nothing to move, and the start stays as it is rather than becoming a made-up
        // midnight.
        QVariant start = own.value(0, 0);
        bool ownHasStart = false;
        const double ownStart = brix::text::isoToTDateTime(own.text(0, QStringLiteral("sample_start_dt")).trimmed(),
                                                           &ownHasStart);
        if (parentHasStart && ownHasStart) {
            const QString iso = brix::text::tdatetimeToIso(combine_date_time(parentDay, time_only(ownStart)));
            // An empty ISO text would lose the start, so the stored value is kept instead.
            if (!iso.isEmpty())
                start = iso;
        }
        // The parent's site is copied even when it is NULL.
        db.exec(QStringLiteral("UPDATE qw_sample SET site_id = :site, sample_start_dt = :start, medium_cd = :medium "
                               "WHERE qw_sample_id = :id"),
                {{QStringLiteral("site"), site},
                 {QStringLiteral("start"), start},
                 {QStringLiteral("medium"), medium.isEmpty() ? QVariant() : QVariant(medium)},
                 {QStringLiteral("id"), id}});
    }
    tx.commit();
    return 1;
}

void sync_subsample_upload_flag(int qw_subsample_id)
{
    const Connection db = open_local_db();
    Transaction tx(db);
    const RowSet head = db.select(
        QStringLiteral("SELECT qw_sample_id, upload_yarb_fg FROM qw_subsample WHERE qw_subsample_id = :id"),
        {{QStringLiteral("id"), qw_subsample_id}});
    // An unknown subsample gives no parent and so no table. Only the duplicate marking below then
    // runs.
    const QVariant parent = head.isEmpty() ? QVariant() : head.value(0, QStringLiteral("qw_sample_id"));
    const QString t = parent.isNull() ? QString() : readingsTableOfParent(db, parent.toInt(), KindBy::Name);
    if (!t.isEmpty()) {
        const bool upload = head.value(0, QStringLiteral("upload_yarb_fg")).toLongLong() != 0;
        const Params id{{QStringLiteral("id"), qw_subsample_id}};
        const QString readingSamples =
            QStringLiteral("qw_sample_id IN (SELECT %1.qw_sample_id FROM %1 WHERE %1.qw_subsample_id = :id AND "
                           "%1.qw_sample_id IS NOT NULL)")
                .arg(t);
        // The order is: clear the status when not uploading, then set the flag, then set status 3
        // when uploading. The flag update binds both :id and :fg.
        if (!upload)
            db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = NULL WHERE ") + readingSamples, id);
        db.exec(QStringLiteral("UPDATE qw_sample SET upload_yarb_fg = :fg WHERE ") + readingSamples,
                {{QStringLiteral("id"), qw_subsample_id}, {QStringLiteral("fg"), upload ? -1 : 0}});
        if (upload)
            db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = 3 WHERE ") + readingSamples, id);
    }
    // Runs even when no reading sample was changed, so the duplicate flags are always recomputed.
    mark_duplicate_samples();
    tx.commit();
}

void mark_duplicate_samples()
{
    const Connection db = open_local_db();
    Transaction tx(db);
    // Earlier error marks are cleared first, so a sample whose duplicate is gone loses its mark
    // before the marks are set again.
    db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = NULL WHERE yarb_er_stat_cd = 0"));
    // Same site, same medium, same start minute, another sample, and that other one marked for upload.
    // Starts are ISO texts, so their first 16 characters are the minute.
    db.exec(QStringLiteral(
        "UPDATE qw_sample SET yarb_er_stat_cd = 0 WHERE sample_start_dt IS NOT NULL AND TRIM(sample_start_dt) <> '' "
        "AND EXISTS (SELECT 1 FROM qw_sample AS other WHERE other.site_id = qw_sample.site_id "
        "AND substr(other.sample_start_dt, 1, 16) = substr(qw_sample.sample_start_dt, 1, 16) "
        "AND other.medium_cd = qw_sample.medium_cd AND other.qw_sample_id <> qw_sample.qw_sample_id "
        "AND other.upload_yarb_fg <> 0)"));
    // The clear and the new marks are committed together.
    tx.commit();
}
