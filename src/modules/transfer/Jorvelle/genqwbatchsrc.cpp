#include "genqwbatchsrc.h"

#include "qwbatchfilesrc.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDir>
#include <QHash>

#include <stdexcept>

namespace jorvelle {

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;

// ----- files

BatchFile::BatchFile(const QString& path) : m_file(path)
{
    // A file that cannot be created is only noticed at the first line written to it.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qCWarning(brix::log::modules, "batch file %s cannot be created: %s", qPrintable(path),
                  qPrintable(m_file.errorString()));
}

BatchFile::~BatchFile()
{
    discard();
}

void BatchFile::writeLine(const QByteArray& line)
{
    if (!m_file.isOpen())
        throw std::runtime_error("Cannot write " + m_file.fileName().toStdString() + ": it could not be created");
    m_buffer += line;
    // Whole lines reach the file; a system call per line cost a tenth of the run.
    if (m_buffer.size() >= kFlushBytes)
        flushBuffer();
}

void BatchFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    if (m_file.write(m_buffer) != m_buffer.size() || !m_file.flush())
        throw std::runtime_error("Cannot write " + m_file.fileName().toStdString() + ": "
                                 + m_file.errorString().toStdString());
    m_buffer.clear();
}

void BatchFile::close()
{
    if (!m_file.isOpen())
        return;
    flushBuffer();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw std::runtime_error("Cannot write " + m_file.fileName().toStdString() + ": "
                                 + m_file.errorString().toStdString());
}

void BatchFile::discard()
{
    m_buffer.clear();
    if (m_file.isOpen())
        m_file.close();
}

// ----- checks

bool check_sample_for_batch(const RowSet& sample, int row)
{
    if (row < 0 || row >= sample.count() || trim_text(sample.text(row, QStringLiteral("site_id"))).isEmpty())
        return false;
    bool ok = true;
    const QString begin = trim_text(sample.text(row, QStringLiteral("sample_start_dt")));
    batch_date_time(begin, &ok);
    const bool beginOk = !begin.isEmpty() && ok;
    const bool mediumOk = !trim_text(sample.text(row, QStringLiteral("medium_cd"))).isEmpty();
    return beginOk && mediumOk;
}

namespace {

// ----- the rows of a run, read a slice of the list at a time

// Reading each sample's rows with queries of their own cost most of the run (parsing five statements per
// sample); a slice of the list is read with one query per table instead. The ids are bound, one parameter
// each, and stay well below SQLite's limit of 999.
constexpr int kSlice = 250;

QString inList(const QList<int>& ids, Params* params)
{
    QStringList names;
    for (int i = 0; i < ids.size(); ++i) {
        const QString name = QStringLiteral("i%1").arg(i);
        names << u':' + name;
        params->insert(name, ids.at(i));
    }
    return names.join(QStringLiteral(", "));
}

// Rows of a RowSet grouped by a key column, in the order the query returned them.
struct Grouped {
    RowSet rows;
    QHash<int, QList<int>> byId;
    void group(const QString& column)
    {
        const int c = rows.columnIndex(column);
        for (int r = 0; r < rows.count(); ++r)
            byId[rows.value(r, c).toInt()] << r;
    }
    QList<int> of(int id) const { return byId.value(id); }
};

struct SubsampleKind {
    const char* table;       // qw_subsample_gw / qw_subsample_sw
    const char* key;         // its key column
    QStringList prefixes;    // reading results, in the order they are written
    bool purge;              // purge readings also write an empty value (as "#") and three results of their own
};

const SubsampleKind& purgeKind()
{
    static const SubsampleKind k{"qw_subsample_gw", "qw_subsample_gw_id",
                                 {QStringLiteral("wt"), QStringLiteral("ph"), QStringLiteral("sc"),
                                  QStringLiteral("do"), QStringLiteral("tur")},
                                 true};
    return k;
}

const SubsampleKind& xsectKind()
{
    static const SubsampleKind k{"qw_subsample_sw", "qw_subsample_sw_id",
                                 {QStringLiteral("othr_1"), QStringLiteral("othr_2"), QStringLiteral("othr_3"),
                                  QStringLiteral("othr_4"), QStringLiteral("othr_5"), QStringLiteral("wt"),
                                  QStringLiteral("ph"), QStringLiteral("sc"), QStringLiteral("do"),
                                  QStringLiteral("tur")},
                                 false};
    return k;
}

Grouped readSubsamples(const Connection& db, const QList<int>& ids, const SubsampleKind& kind)
{
    Grouped g;
    if (ids.isEmpty())
        return g;
    const QString t = QString::fromLatin1(kind.table);
    const QString key = QString::fromLatin1(kind.key);
    QString readingCols;
    for (const QString& p : kind.prefixes)
        readingCols += QStringLiteral(", qw_subsample.%1_parm_cd, qw_subsample.%1_meth_cd, %2.%1_va").arg(p, t);
    Params params;
    const QString in = inList(ids, &params);
    g.rows = db.select(
        QStringLiteral("SELECT qw_subsample.qw_sample_id AS owner_id, sitefile.agency_cd, sitefile.site_no,"
                       " qw_subsample.Coll_ent_cd, qw_sample.sample_start_dt, qw_subsample.medium_cd,"
                       " qw_subsample.samp_type_cd, qw_sample.anl_stat_cd, qw_sample.hyd_cond_cd, qw_sample.hyd_event_cd,"
                       " qw_subsample.p82398_va, %1.%2%3%4"
                       " FROM ((qw_subsample INNER JOIN %1 ON qw_subsample.qw_subsample_id = %1.qw_subsample_id)"
                       " INNER JOIN qw_sample ON %1.qw_sample_id = qw_sample.qw_sample_id)"
                       " INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id"
                       " WHERE qw_subsample.upload_yarb_fg <> 0 AND qw_subsample.qw_sample_id IN (%5)"
                       " ORDER BY qw_subsample.qw_sample_id, qw_sample.sample_start_dt, %1.%2")
            .arg(t, key, readingCols,
                 kind.purge ? QStringLiteral(", qw_subsample_gw.wl_draw_down_va, qw_subsample_gw.inst_flow_rate_va")
                            : QString(),
                 in),
        params);
    g.group(QStringLiteral("owner_id"));
    return g;
}

struct Slice {
    Grouped samples, fxd, fld, purges, xsects;

    void read(const Connection& db, const QList<int>& ids, const QList<int>& gwIds, const QList<int>& swIds)
    {
        if (ids.isEmpty())
            return;
        Params params;
        const QString in = inList(ids, &params);
        samples.rows = db.select(QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, qw_sample.* FROM qw_sample"
                                                " INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id"
                                                " WHERE qw_sample.qw_sample_id IN (%1)").arg(in),
                                 params);
        samples.group(QStringLiteral("qw_sample_id"));
        fxd.rows = db.select(QStringLiteral("SELECT qw_sample_id, parm_cd, fxd_val FROM qw_sample_fxd_parm"
                                            " WHERE qw_sample_id IN (%1) ORDER BY qw_sample_id, parm_cd").arg(in),
                             params);
        fxd.group(QStringLiteral("qw_sample_id"));
        fld.rows = db.select(QStringLiteral("SELECT qw_sample_id, parm_cd, fld_va, rmk_cd, meth_cd, valq_cd, result_cm"
                                            " FROM qw_sample_fldparm WHERE qw_sample_id IN (%1)"
                                            " ORDER BY qw_sample_id, parm_cd").arg(in),
                             params);
        fld.group(QStringLiteral("qw_sample_id"));
        purges = readSubsamples(db, gwIds, purgeKind());
        xsects = readSubsamples(db, swIds, xsectKind());
    }
};

// The statuses of a slice, written together; also when the run ends early, so that the samples already
// handled keep their new status.
struct Statuses {
    QList<int> written, failed;
    void store(const Connection& db)
    {
        for (auto [list, status] : {std::pair{&written, 5}, std::pair{&failed, 4}}) {
            for (qsizetype from = 0; from < list->size(); from += kSlice) {
                Params params;
                const QString in = inList(list->mid(from, kSlice), &params);
                params.insert(QStringLiteral("status"), status);
                db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = :status WHERE qw_sample_id IN (%1)").arg(in),
                        params);
            }
            list->clear();
        }
    }
};

// Sample record n and its coded- and field-parameter results; false (nothing written) when the checks fail.
bool write_sample_record(const Slice& slice, int qw_sample_id, int n, BatchFile& samples, BatchFile& results)
{
    const QList<int> rows = slice.samples.of(qw_sample_id);
    const RowSet& s = slice.samples.rows;
    const int r = rows.isEmpty() ? -1 : rows.first();
    if (!check_sample_for_batch(s, r))
        return false;
    SampleRecord rec;
    rec.n = n;
    rec.agency_cd = s.text(r, QStringLiteral("agency_cd"));
    rec.site_no = s.text(r, QStringLiteral("site_no"));
    rec.sample_start_dt = s.text(r, QStringLiteral("sample_start_dt"));
    rec.sample_end_dt = s.text(r, QStringLiteral("sample_end_dt"));
    rec.medium_cd = s.text(r, QStringLiteral("medium_cd"));
    rec.project_account = s.text(r, QStringLiteral("SampProjAct"));
    rec.samp_type_cd = s.text(r, QStringLiteral("samp_type_cd"));
    rec.anl_stat_cd = s.text(r, QStringLiteral("anl_stat_cd"));
    rec.hyd_cond_cd = s.text(r, QStringLiteral("hyd_cond_cd"));
    rec.hyd_event_cd = s.text(r, QStringLiteral("hyd_event_cd"));
    rec.comment = s.text(r, QStringLiteral("yarb_samp_cm_tx"));
    rec.coll_ent_cd = s.text(r, QStringLiteral("coll_ent_cd"));
    samples.writeLine(sample_record_line(rec));

    // Coded parameters first, then field parameters, each by its code; an empty value gives no record.
    const RowSet& fx = slice.fxd.rows;
    for (int i : slice.fxd.of(qw_sample_id)) {
        const QString value = trim_text(fx.text(i, QStringLiteral("fxd_val")));
        if (!value.isEmpty())
            results.writeLine(result_record_line(n, fx.text(i, QStringLiteral("parm_cd")), value, {}, {}, {}, {}));
    }
    const RowSet& fl = slice.fld.rows;
    for (int i : slice.fld.of(qw_sample_id)) {
        const QString value = trim_text(fl.text(i, QStringLiteral("fld_va")));
        if (value.isEmpty())
            continue;
        results.writeLine(result_record_line(n, fl.text(i, QStringLiteral("parm_cd")), value,
                                             fl.text(i, QStringLiteral("rmk_cd")), fl.text(i, QStringLiteral("meth_cd")),
                                             fl.text(i, QStringLiteral("valq_cd")), fl.text(i, QStringLiteral("result_cm"))));
    }
    return true;
}

// The subsample records of a written sample; `counter` goes up by one per record.
void write_subsample_records(const Connection& db, const Grouped& readings, int qw_sample_id, int& counter,
                             BatchFile& samples, BatchFile& results, const SubsampleKind& kind)
{
    const QList<int> rows = readings.of(qw_sample_id);
    if (rows.isEmpty())
        return;
    const Params id{{QStringLiteral("id"), qw_sample_id}};
    const QString account = db.select(QStringLiteral("SELECT SampProjAct FROM qw_sample WHERE qw_sample_id = :id"), id)
                                .text(0, QStringLiteral("SampProjAct"));
    // The parent sample's barometric pressure is repeated under each subsample record.
    const RowSet bp = db.select(QStringLiteral(
                                    "SELECT qw_sample_fldparm.parm_cd, qw_sample_fldparm.meth_cd, qw_sample_fldparm.fld_va"
                                    " FROM qw_sample_fldparm INNER JOIN qw_sample_fldparm_bp"
                                    " ON qw_sample_fldparm.parm_form_loc = qw_sample_fldparm_bp.parm_form_loc"
                                    " AND qw_sample_fldparm.qw_sample_id = qw_sample_fldparm_bp.qw_sample_id"
                                    " WHERE qw_sample_fldparm.qw_sample_id = :id"),
                                id);
    const RowSet& rs = readings.rows;
    for (int r : rows) {
        const int n = ++counter;
        auto col = [&](const QString& c) { return rs.text(r, c); };
        SampleRecord rec;
        rec.n = n;
        rec.agency_cd = col(QStringLiteral("agency_cd"));
        rec.site_no = col(QStringLiteral("site_no"));
        rec.sample_start_dt = col(QStringLiteral("sample_start_dt"));
        rec.medium_cd = col(QStringLiteral("medium_cd"));
        rec.project_account = account;
        rec.samp_type_cd = col(QStringLiteral("samp_type_cd"));
        rec.anl_stat_cd = col(QStringLiteral("anl_stat_cd"));
        rec.hyd_cond_cd = col(QStringLiteral("hyd_cond_cd"));
        rec.hyd_event_cd = col(QStringLiteral("hyd_event_cd"));
        rec.coll_ent_cd = col(QStringLiteral("Coll_ent_cd"));
        samples.writeLine(sample_record_line(rec));
        auto result = [&](const QString& parm, const QString& value, const QString& meth) {
            results.writeLine(result_record_line(n, parm, value, {}, meth, {}, {}));
        };
        if (kind.purge) {
            result(QStringLiteral("82398"), col(QStringLiteral("p82398_va")), {});
            result(QStringLiteral("72040"), col(QStringLiteral("wl_draw_down_va")), {});
            result(QStringLiteral("00059"), col(QStringLiteral("inst_flow_rate_va")), {});
        }
        for (const QString& p : kind.prefixes) {
            const QString value = trim_text(col(p + QStringLiteral("_va")));
            if (value.isEmpty() && !kind.purge)
                continue;
            result(col(p + QStringLiteral("_parm_cd")), value, col(p + QStringLiteral("_meth_cd")));
        }
        if (!bp.isEmpty() && !trim_text(bp.text(0, QStringLiteral("fld_va"))).isEmpty())
            result(bp.text(0, QStringLiteral("parm_cd")), bp.text(0, QStringLiteral("fld_va")),
                   bp.text(0, QStringLiteral("meth_cd")));
    }
}

}  // namespace

// ----- the run

int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir)
{
    const QString folder = trim_text(outdir);
    const Connection db = open_local_db();
    // The list's SQL may name :start_date and :end_date; values it does not name are not bound.
    const RowSet list = db.select(trim_text(sql), {{QStringLiteral("start_date"), brix::text::tdatetimeToIso(start_date)},
                                                   {QStringLiteral("end_date"), brix::text::tdatetimeToIso(end_date)}});
    if (list.isEmpty())
        return 0;
    const int idCol = list.columnIndex(QStringLiteral("qw_sample_id"));
    const int typeCol = list.columnIndex(QStringLiteral("qw_samp_ty_cd"));
    if (idCol < 0 || typeCol < 0)
        throw std::runtime_error("The sample list has no qw_sample_id or no qw_samp_ty_cd column");

    const QDir dir(folder);
    BatchFile samples(dir.filePath(QStringLiteral("qwsample")));
    BatchFile results(dir.filePath(QStringLiteral("qwresult")));

    // One transaction for the statuses of the run: ten thousand single commits would take minutes.
    brix::db::Transaction tx(db);
    Statuses statuses;
    bool complete = false;
    try {
        int counter = 0;
        for (int from = 0; from < list.count(); from += kSlice) {
            const int to = qMin<int>(list.count(), from + kSlice);
            QList<int> ids, gwIds, swIds;
            QList<int> types;
            for (int r = from; r < to; ++r) {
                const int id = list.value(r, idCol).toInt();
                const QString type = trim_text(list.value(r, typeCol).toString());
                types << (type == u"1" ? 1 : type == u"2" ? 2 : 0);
                if (types.last() != 0)
                    ids << id;
                if (types.last() == 1)
                    swIds << id;
                else if (types.last() == 2)
                    gwIds << id;
            }
            Slice slice;
            slice.read(db, ids, gwIds, swIds);
            for (int r = from; r < to; ++r, ++counter) {
                const int type = types.at(r - from);
                if (type == 0)
                    continue;  // cross-section stations, purge readings, lakes: left as they are
                const int id = list.value(r, idCol).toInt();
                if (write_sample_record(slice, id, counter, samples, results)) {
                    statuses.written << id;
                    write_subsample_records(db, type == 1 ? slice.xsects : slice.purges, id, counter, samples, results,
                                            type == 1 ? xsectKind() : purgeKind());
                } else {
                    statuses.failed << id;
                }
            }
            statuses.store(db);
        }
        samples.close();
        results.close();
        complete = true;
    } catch (...) {
        qCWarning(brix::log::modules, "batch run ended early: %s", qPrintable(brix::log::currentExceptionText()));
        try {
            statuses.store(db);
        } catch (...) {
            qCWarning(brix::log::modules, "statuses of the last samples not written: %s",
                      qPrintable(brix::log::currentExceptionText()));
        }
    }
    samples.discard();
    results.discard();
    tx.commit();
    return complete ? -1 : 0;
}

}  // namespace jorvelle
