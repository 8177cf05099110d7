#include "genqwbatchsrc.h"

#include "qwbatchfilesrc.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace jorvelle {

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;

// ----- files

namespace {

// How a message names the cause of a failed file operation.
QString cause_of(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("there is no right to write there");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder is not there");
    case EIO:
        return QStringLiteral("the disk reported an input/output error");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

std::runtime_error file_error(const QString& what, const QString& path, int error)
{
    return std::runtime_error(QStringLiteral("The batch file %1 cannot be %2: %3.")
                                  .arg(QDir::toNativeSeparators(path), what, cause_of(error))
                                  .toStdString());
}

// The renames of a run reach the disk with the folder's own entry; a file system that cannot sync a
// folder (EINVAL) keeps its renames in order anyway.
void sync_folder(const QString& folder)
{
    auto failed = [&folder](int error) {
        return std::runtime_error(QStringLiteral("The batch folder %1 cannot be written to the disk: %2.")
                                      .arg(QDir::toNativeSeparators(folder), cause_of(error))
                                      .toStdString());
    };
    const int fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw failed(errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0 && error != EINVAL)
        throw failed(error);
}

}  // namespace

BatchFile::BatchFile(const QString& folder, const QString& name) : m_final(QDir(folder).filePath(name))
{
    // Written as every whole file is (the same pattern of name, held while it is written), so that the upload
    // pump's emptying of the batch folder takes away what a killed run left and nothing a live run writes.
    m_fd = m_temp.create(m_final);
    if (m_fd < 0)
        throw file_error(QStringLiteral("written"), m_final, errno);
}

BatchFile::~BatchFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Not put in place: the temporary file goes with m_temp.
}

void BatchFile::fail(const char* what, int error) const
{
    throw file_error(QString::fromLatin1(what), m_final, error);
}

void BatchFile::append(const QByteArray& bytes)
{
    m_buffer += bytes;
    // A system call per line cost a tenth of the run; nothing counts as written before finish() anyway.
    if (m_buffer.size() >= kFlushBytes)
        writeBuffer();
}

void BatchFile::writeBuffer()
{
    const char* at = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("written", errno);
        }
        at += n;
        left -= n;
    }
    m_buffer.clear();
}

void BatchFile::finish()
{
    writeBuffer();
    if (::fsync(m_fd) != 0)
        fail("written", errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail("written", errno);
}

void BatchFile::install()
{
    if (const int err = m_temp.putInPlace(); err != 0)
        fail("put in place", err);
    m_installed = true;
}

void BatchFile::uninstall()
{
    // Not put in place: the destructor removes the temporary file as usual.
    if (!m_installed)
        return;
    if (::unlink(QFile::encodeName(m_final).constData()) != 0)
        qCWarning(brix::log::modules, "batch file %s left in place: %s", qPrintable(m_final), std::strerror(errno));
    m_installed = false;
}

// ----- checks

bool check_sample_for_batch(const RowSet& sample, int row, QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // A site id that names no site reads as none: the site's columns come from a left join.
    if (row < 0 || row >= sample.count() || trim_text(sample.text(row, QStringLiteral("site_id"))).isEmpty()
        || sample.value(row, QStringLiteral("joined_site_id")).isNull())
        return refuse(QStringLiteral("it has no site"));
    bool ok = true;
    const QString begin = trim_text(sample.text(row, QStringLiteral("sample_start_dt")));
    batch_date_time(begin, &ok);
    QStringList missing;
    if (begin.isEmpty())
        missing << QStringLiteral("it has no begin date and time");
    else if (!ok)
        missing << QStringLiteral("its begin date and time \"%1\" cannot be read").arg(shown_text(begin));
    if (trim_text(sample.text(row, QStringLiteral("medium_cd"))).isEmpty())
        missing << QStringLiteral("it has no medium code");
    if (!missing.isEmpty())
        return refuse(missing.join(QStringLiteral("; ")));
    return true;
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
        // A sample without a site still has its row, so that the report can name its begin date.
        samples.rows = db.select(QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, sitefile.site_id AS"
                                                " joined_site_id, qw_sample.* FROM qw_sample"
                                                " LEFT JOIN sitefile ON qw_sample.site_id = sitefile.site_id"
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

// The statuses of a run, written in the run's one transaction once both files are whole.
struct Statuses {
    QList<int> written, failed;
    void store(const Connection& db) const
    {
        for (auto [list, status] : {std::pair{&written, 5}, std::pair{&failed, 4}}) {
            for (qsizetype from = 0; from < list->size(); from += kSlice) {
                Params params;
                const QString in = inList(list->mid(from, kSlice), &params);
                params.insert(QStringLiteral("status"), status);
                db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = :status WHERE qw_sample_id IN (%1)").arg(in),
                        params);
            }
        }
    }
};

// The records one sample gives: they go into the files together or not at all.
struct SampleLines {
    QByteArray samples;
    QByteArray results;
};

// Sample record n and its coded- and field-parameter results. Throws RecordRefused.
void sample_lines(const Slice& slice, int row, int qw_sample_id, int n, SampleLines& out)
{
    const RowSet& s = slice.samples.rows;
    const int r = row;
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
    out.samples += sample_record_line(rec);

    // Coded parameters first, then field parameters, each by its code; an empty value gives no record.
    const RowSet& fx = slice.fxd.rows;
    for (int i : slice.fxd.of(qw_sample_id)) {
        const QString value = trim_text(fx.text(i, QStringLiteral("fxd_val")));
        if (!value.isEmpty())
            out.results += result_record_line(n, fx.text(i, QStringLiteral("parm_cd")), value, {}, {}, {}, {});
    }
    const RowSet& fl = slice.fld.rows;
    for (int i : slice.fld.of(qw_sample_id)) {
        const QString value = trim_text(fl.text(i, QStringLiteral("fld_va")));
        if (value.isEmpty())
            continue;
        out.results += result_record_line(n, fl.text(i, QStringLiteral("parm_cd")), value,
                                          fl.text(i, QStringLiteral("rmk_cd")), fl.text(i, QStringLiteral("meth_cd")),
                                          fl.text(i, QStringLiteral("valq_cd")), fl.text(i, QStringLiteral("result_cm")));
    }
}

// The subsample records of a sample; `counter` goes up by one per record. Throws RecordRefused, naming
// the reading.
void subsample_lines(const Connection& db, const Grouped& readings, int qw_sample_id, int& counter,
                     const SubsampleKind& kind, SampleLines& out)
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
    int reading = 0;
    for (int r : rows) {
        ++reading;
        const int n = ++counter;
        auto col = [&](const QString& c) { return rs.text(r, c); };
        try {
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
            out.samples += sample_record_line(rec);
            auto result = [&](const QString& parm, const QString& value, const QString& meth) {
                out.results += result_record_line(n, parm, value, {}, meth, {}, {});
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
        } catch (const RecordRefused& e) {
            throw RecordRefused(QStringLiteral("its %1 reading %2: %3")
                                    .arg(kind.purge ? QStringLiteral("well-purge") : QStringLiteral("cross-section"))
                                    .arg(reading)
                                    .arg(e.reason()));
        }
    }
}

// How the report names a sample, so that the user can find it: its id, site number and begin.
QString sample_named(const RowSet& s, int row, int qw_sample_id)
{
    if (row < 0)
        return QStringLiteral("Sample %1").arg(qw_sample_id);
    const QString site = shown_text(s.text(row, QStringLiteral("site_no")));
    const QString stored = trim_text(s.text(row, QStringLiteral("sample_start_dt")));
    bool ok = false;
    const double begin = brix::text::isoToTDateTime(stored, &ok);
    const QDateTime at = ok ? brix::text::fromTDateTime(begin) : QDateTime();
    const QString when = at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy HH:mm"))
                         : stored.isEmpty() ? QStringLiteral("no begin date")
                                            : QStringLiteral("begin \"%1\"").arg(shown_text(stored));
    return QStringLiteral("Sample %1 (site %2, %3)")
        .arg(qw_sample_id)
        .arg(site.isEmpty() ? QStringLiteral("none") : site, when);
}

}  // namespace

// ----- the run

namespace {
QString notWritten()
{
    return QStringLiteral("The batch files were not written and no sample's status was changed.");
}
}  // namespace

int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir, QString& report)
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

    QStringList refusals;
    try {
        BatchFile samples(folder, QStringLiteral("qwsample"));
        BatchFile results(folder, QStringLiteral("qwresult"));
        Statuses statuses;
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
                const QList<int> rows = slice.samples.of(id);
                const int row = rows.isEmpty() ? -1 : rows.first();
                QString why;
                SampleLines lines;
                // A refused sample gives no record and, like one that fails its checks, no subsample
                // numbers: the counter moves on by one only.
                int next = counter;
                if (check_sample_for_batch(slice.samples.rows, row, &why)) {
                    try {
                        sample_lines(slice, row, id, counter, lines);
                        subsample_lines(db, type == 1 ? slice.xsects : slice.purges, id, next,
                                        type == 1 ? xsectKind() : purgeKind(), lines);
                    } catch (const RecordRefused& e) {
                        why = e.reason();
                    }
                }
                if (why.isEmpty()) {
                    samples.append(lines.samples);
                    results.append(lines.results);
                    statuses.written << id;
                    counter = next;
                } else {
                    statuses.failed << id;
                    refusals << QStringLiteral("%1: %2.").arg(sample_named(slice.samples.rows, row, id), why);
                }
            }
        }
        samples.finish();
        results.finish();

        // Statuses only for what is on the disk: the status updates wait, uncommitted, until both files
        // are in place, and a failure from there on takes the files away again.
        brix::db::Transaction tx(db);
        statuses.store(db);
        try {
            samples.install();
            results.install();
            sync_folder(folder);
            tx.commit();
        } catch (...) {
            samples.uninstall();
            results.uninstall();
            throw;
        }
    } catch (const brix::db::DbError& e) {
        // Its first line: the statement that failed stays in the log.
        QString why = trim_text(e.message().section(u'\n', 0, 0));
        while (why.endsWith(u'.'))
            why.chop(1);
        report = QStringLiteral("The database failed: %1. %2").arg(why, notWritten());
        qCWarning(brix::log::modules, "batch run failed: %s", qPrintable(e.message()));
        return 0;
    } catch (const std::exception& e) {
        report = QStringLiteral("%1 %2").arg(QString::fromStdString(e.what()), notWritten());
        qCWarning(brix::log::modules, "batch run failed: %s", e.what());
        return 0;
    }
    report = refusals.join(u'\n');
    return -1;
}

}  // namespace jorvelle
