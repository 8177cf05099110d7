#include "genqwbatchsrc.h"

#include "qwbatchfilesrc.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"

#include <QDir>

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
    close();
}

void BatchFile::writeLine(const QByteArray& line)
{
    if (!m_file.isOpen())
        throw std::runtime_error("Cannot write " + m_file.fileName().toStdString() + ": it could not be created");
    if (m_file.write(line) != line.size() || !m_file.flush())
        throw std::runtime_error("Cannot write " + m_file.fileName().toStdString() + ": "
                                 + m_file.errorString().toStdString());
}

void BatchFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

// ----- statuses and checks

bool set_process_status(const Connection& db, int qw_sample_id, int status)
{
    try {
        db.exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = :status WHERE qw_sample_id = :id"),
                {{QStringLiteral("status"), status}, {QStringLiteral("id"), qw_sample_id}});
        return true;
    } catch (const brix::db::TransactionLost&) {
        throw;
    } catch (...) {
        qCWarning(brix::log::modules, "transfer status of sample %d not written: %s", qw_sample_id,
                  qPrintable(brix::log::currentExceptionText()));
        return false;
    }
}

bool check_sample_for_batch(const RowSet& sample)
{
    if (sample.isEmpty() || trim_text(sample.text(0, QStringLiteral("site_id"))).isEmpty())
        return false;
    bool ok = true;
    const QString begin = trim_text(sample.text(0, QStringLiteral("sample_start_dt")));
    batch_date_time(begin, &ok);
    const bool beginOk = !begin.isEmpty() && ok;
    const bool mediumOk = !trim_text(sample.text(0, QStringLiteral("medium_cd"))).isEmpty();
    return beginOk && mediumOk;
}

// ----- results

void write_result_line(int n, BatchFile& results, const QString& parm_cd, const QString& value,
                       const QString& rmk_cd, const QString& meth_cd, const QString& valq_cd,
                       const QString& result_cm)
{
    results.writeLine(result_record_line(n, parm_cd, value, rmk_cd, meth_cd, valq_cd, result_cm));
}

namespace {

// A single result row that cannot be read is left out and the run goes on; a lost transaction and a
// batch file that cannot be written end the run, since what follows would be reported as written.
template <typename F>
void guardRow(const char* what, int qw_sample_id, F&& body)
{
    try {
        body();
    } catch (const brix::db::TransactionLost&) {
        throw;
    } catch (const brix::db::DbError&) {
        qCWarning(brix::log::modules, "%s of sample %d left out: %s", what, qw_sample_id,
                  qPrintable(brix::log::currentExceptionText()));
    }
}

Params idParam(int qw_sample_id)
{
    return {{QStringLiteral("id"), qw_sample_id}};
}

}  // namespace

void write_fxd_parm_results(const Connection& db, int qw_sample_id, int n, BatchFile& results)
{
    guardRow("coded parameters", qw_sample_id, [&] {
        const RowSet rs = db.select(QStringLiteral("SELECT parm_cd, fxd_val FROM qw_sample_fxd_parm "
                                                   "WHERE qw_sample_id = :id ORDER BY parm_cd"),
                                    idParam(qw_sample_id));
        for (int r = 0; r < rs.count(); ++r) {
            const QString value = trim_text(rs.text(r, QStringLiteral("fxd_val")));
            if (!value.isEmpty())
                write_result_line(n, results, rs.text(r, QStringLiteral("parm_cd")), value, {}, {}, {}, {});
        }
    });
}

void write_fldparm_results(const Connection& db, int qw_sample_id, int n, BatchFile& results)
{
    guardRow("field parameters", qw_sample_id, [&] {
        const RowSet rs = db.select(
            QStringLiteral("SELECT parm_cd, fld_va, rmk_cd, meth_cd, valq_cd, result_cm FROM qw_sample_fldparm "
                           "WHERE qw_sample_id = :id ORDER BY parm_cd"),
            idParam(qw_sample_id));
        for (int r = 0; r < rs.count(); ++r) {
            const QString value = trim_text(rs.text(r, QStringLiteral("fld_va")));
            if (value.isEmpty())
                continue;
            write_result_line(n, results, rs.text(r, QStringLiteral("parm_cd")), value,
                              rs.text(r, QStringLiteral("rmk_cd")), rs.text(r, QStringLiteral("meth_cd")),
                              rs.text(r, QStringLiteral("valq_cd")), rs.text(r, QStringLiteral("result_cm")));
        }
    });
}

// ----- samples

namespace {

bool write_sample_record(const Connection& db, int qw_sample_id, int n, BatchFile& samples, BatchFile& results)
{
    const RowSet s = db.select(
        QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, qw_sample.* FROM qw_sample "
                       "INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id "
                       "WHERE qw_sample.qw_sample_id = :id"),
        idParam(qw_sample_id));
    if (!check_sample_for_batch(s))
        return false;
    SampleRecord rec;
    rec.n = n;
    rec.agency_cd = s.text(0, QStringLiteral("agency_cd"));
    rec.site_no = s.text(0, QStringLiteral("site_no"));
    rec.sample_start_dt = s.text(0, QStringLiteral("sample_start_dt"));
    rec.sample_end_dt = s.text(0, QStringLiteral("sample_end_dt"));
    rec.medium_cd = s.text(0, QStringLiteral("medium_cd"));
    rec.project_account = s.text(0, QStringLiteral("SampProjAct"));
    rec.samp_type_cd = s.text(0, QStringLiteral("samp_type_cd"));
    rec.anl_stat_cd = s.text(0, QStringLiteral("anl_stat_cd"));
    rec.hyd_cond_cd = s.text(0, QStringLiteral("hyd_cond_cd"));
    rec.hyd_event_cd = s.text(0, QStringLiteral("hyd_event_cd"));
    rec.comment = s.text(0, QStringLiteral("yarb_samp_cm_tx"));
    rec.coll_ent_cd = s.text(0, QStringLiteral("coll_ent_cd"));
    samples.writeLine(sample_record_line(rec));
    write_fxd_parm_results(db, qw_sample_id, n, results);
    write_fldparm_results(db, qw_sample_id, n, results);
    return true;
}

}  // namespace

bool write_sw_sample_record(const Connection& db, int qw_sample_id, int n, BatchFile& samples, BatchFile& results)
{
    return write_sample_record(db, qw_sample_id, n, samples, results);
}

bool write_gw_sample_record(const Connection& db, int qw_sample_id, int n, BatchFile& samples, BatchFile& results)
{
    return write_sample_record(db, qw_sample_id, n, samples, results);
}

// ----- subsamples

namespace {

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

bool write_subsample_records(const Connection& db, int qw_sample_id, int& counter, BatchFile& samples,
                             BatchFile& results, const SubsampleKind& kind)
{
    const QString t = QString::fromLatin1(kind.table);
    const QString key = QString::fromLatin1(kind.key);
    QString readingCols;
    for (const QString& p : kind.prefixes)
        readingCols += QStringLiteral(", qw_subsample.%1_parm_cd, qw_subsample.%1_meth_cd, %2.%1_va").arg(p, t);
    const RowSet rows = db.select(
        QStringLiteral("SELECT sitefile.agency_cd, sitefile.site_no, qw_subsample.Coll_ent_cd, "
                       "qw_sample.sample_start_dt, qw_subsample.medium_cd, qw_subsample.samp_type_cd, "
                       "qw_sample.anl_stat_cd, qw_sample.hyd_cond_cd, qw_sample.hyd_event_cd, "
                       "qw_subsample.p82398_va, %1.%2%3%4 "
                       "FROM ((qw_subsample INNER JOIN %1 ON qw_subsample.qw_subsample_id = %1.qw_subsample_id) "
                       "INNER JOIN qw_sample ON %1.qw_sample_id = qw_sample.qw_sample_id) "
                       "INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id "
                       "WHERE qw_subsample.upload_yarb_fg <> 0 AND qw_subsample.qw_sample_id = :id "
                       "ORDER BY qw_sample.sample_start_dt, %1.%2")
            .arg(t, key, readingCols,
                 kind.purge ? QStringLiteral(", qw_subsample_gw.wl_draw_down_va, qw_subsample_gw.inst_flow_rate_va")
                            : QString()),
        idParam(qw_sample_id));
    if (rows.isEmpty())
        return true;

    QString account;
    guardRow("project account", qw_sample_id, [&] {
        account = db.select(QStringLiteral("SELECT SampProjAct FROM qw_sample WHERE qw_sample_id = :id"),
                            idParam(qw_sample_id))
                      .text(0, QStringLiteral("SampProjAct"));
    });
    // The parent sample's barometric pressure is repeated under each subsample record.
    RowSet bp;
    guardRow("barometric pressure", qw_sample_id, [&] {
        bp = db.select(QStringLiteral(
                           "SELECT qw_sample_fldparm.parm_cd, qw_sample_fldparm.meth_cd, qw_sample_fldparm.fld_va "
                           "FROM qw_sample_fldparm INNER JOIN qw_sample_fldparm_bp "
                           "ON qw_sample_fldparm.parm_form_loc = qw_sample_fldparm_bp.parm_form_loc "
                           "AND qw_sample_fldparm.qw_sample_id = qw_sample_fldparm_bp.qw_sample_id "
                           "WHERE qw_sample_fldparm.qw_sample_id = :id"),
                       idParam(qw_sample_id));
    });

    for (int r = 0; r < rows.count(); ++r) {
        const int n = ++counter;
        auto col = [&](const QString& c) { return rows.text(r, c); };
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
        if (kind.purge) {
            write_result_line(n, results, QStringLiteral("82398"), col(QStringLiteral("p82398_va")), {}, {}, {}, {});
            write_result_line(n, results, QStringLiteral("72040"), col(QStringLiteral("wl_draw_down_va")), {}, {},
                              {}, {});
            write_result_line(n, results, QStringLiteral("00059"), col(QStringLiteral("inst_flow_rate_va")), {},
                              {}, {}, {});
        }
        for (const QString& p : kind.prefixes) {
            const QString value = trim_text(col(p + QStringLiteral("_va")));
            if (value.isEmpty() && !kind.purge)
                continue;
            write_result_line(n, results, col(p + QStringLiteral("_parm_cd")), value, {},
                              col(p + QStringLiteral("_meth_cd")), {}, {});
        }
        if (!bp.isEmpty() && !trim_text(bp.text(0, QStringLiteral("fld_va"))).isEmpty())
            write_result_line(n, results, bp.text(0, QStringLiteral("parm_cd")), bp.text(0, QStringLiteral("fld_va")),
                              {}, bp.text(0, QStringLiteral("meth_cd")), {}, {});
    }
    return true;
}

}  // namespace

bool write_gw_purge_records(const Connection& db, int qw_sample_id, int& counter, BatchFile& samples,
                            BatchFile& results)
{
    return write_subsample_records(db, qw_sample_id, counter, samples, results, purgeKind());
}

bool write_sw_xsect_records(const Connection& db, int qw_sample_id, int& counter, BatchFile& samples,
                            BatchFile& results)
{
    return write_subsample_records(db, qw_sample_id, counter, samples, results, xsectKind());
}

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

    // One transaction for the statuses of the run: ten thousand single commits would take minutes. It is
    // committed also when the run ends early, so the samples already handled keep their new status.
    brix::db::Transaction tx(db);
    bool complete = false;
    try {
        int counter = 0;
        for (int r = 0; r < list.count(); ++r, ++counter) {
            const int id = list.value(r, idCol).toInt();
            const QString type = trim_text(list.value(r, typeCol).toString());
            if (type == u"1") {
                if (write_sw_sample_record(db, id, counter, samples, results)) {
                    set_process_status(db, id, 5);
                    write_sw_xsect_records(db, id, counter, samples, results);
                } else {
                    set_process_status(db, id, 4);
                }
            } else if (type == u"2") {
                if (write_gw_sample_record(db, id, counter, samples, results)) {
                    set_process_status(db, id, 5);
                    write_gw_purge_records(db, id, counter, samples, results);
                } else {
                    set_process_status(db, id, 4);
                }
            }
        }
        complete = true;
    } catch (...) {
        qCWarning(brix::log::modules, "batch run ended early: %s", qPrintable(brix::log::currentExceptionText()));
    }
    samples.close();
    results.close();
    tx.commit();
    return complete ? -1 : 0;
}

}  // namespace jorvelle
