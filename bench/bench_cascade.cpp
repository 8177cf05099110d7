// What deleting a sample costs when its log has many readings: a ground-water sample whose subsample
// log has 1,000 readings, each with its reading sample and that sample's field results, in a database of
// 30,000 samples and 600,000 field-result rows. The delete runs as the forms call it (delete_qw_sample,
// its own connection and transaction).
//
//   build/benchbin/bench_cascade                   prints the time of the delete (goal < 1 s)
//   build/benchbin/bench_cascade --without-index   first times it with the field results' sample index dropped,
//                                             as the schema was before step 006 (takes minutes)

#include "benchsupport.h"
#include "common/DeleteUtilitySrc.h"
#include "common/conndbsrc.h"
#include "common/entries/Abernel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int kSamples = 30000;
constexpr int kFieldRowsPerSample = 20;  // 600,000 in all
constexpr int kReadings = 1000;          // readings of the deleted sample's log

// One prepared statement, reset and bound again for each row.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert& integer(int i, qint64 v)
    {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    Insert& text(int i, const QByteArray& v)
    {
        sqlite3_bind_text(m_st, i, v.constData(), v.size(), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_reset(m_st);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

const char* const kLocations[kFieldRowsPerSample] = {
    "phfldparm1", "phfldparm2", "scfldparm1", "scfldparm2", "dofldparm1", "dofldparm2", "wtfldparm1",
    "wtfldparm2", "turfldparm1", "turfldparm2", "bpfldparm1", "alkfldparm1", "mbfldparm1", "mbfldparm2",
    "obsfldparm1", "obsfldparm2", "dtbfldparm1", "smdptfldparm1", "airtfldparm1", "disfldparm1"};

// Sample 1 is the one deleted: ground water (kind 2) with a log whose readings point at samples
// 2 .. kReadings + 1 (kind 4, reading samples). Every sample has its field results; every tenth has a
// lab request with its lists and pH calibration rows.
void fill(const brix::db::Connection& db)
{
    sqlite3* raw = db.raw();
    brix::db::Transaction tx(db);
    Insert sample(raw, "INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, medium_cd, sample_start_dt, "
                       "ProcessStatus) VALUES (?1, ?2, ?3, 'WG', '2024-05-01 10:00:00', 1)");
    Insert field(raw, "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, site_id, parm_cd, fld_va) "
                      "VALUES (?1, ?2, ?3, '00400', '7.50')");
    Insert phRow(raw, "INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, site_id) VALUES (?1, 'phfldparm1', ?2)");
    Insert phReading(raw, "INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, site_id, TableLoc, "
                          "table_va) VALUES (?1, 'phfldparm1', ?2, ?3, '7.00')");
    Insert request(raw, "INSERT INTO LU_ZELLASR (ASRIndex, qw_sample_id, site_id) VALUES (?1, ?1, ?2)");
    Insert schedule(raw, "INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (?1, '2020')");
    Insert labcode(raw, "INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode) VALUES (?1, '10')");
    Insert reading(raw, "INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, use_calc_fg, ph_va) "
                        "VALUES (1, ?1, -1, '7.50')");
    QList<QByteArray> locations;
    for (const char* l : kLocations)
        locations << QByteArray(l);
    for (int id = 1; id <= kSamples; ++id) {
        const int site = 1 + id % 500;
        const int kind = id == 1 ? 2 : (id <= kReadings + 1 ? 4 : 1 + id % 2);
        sample.integer(1, id).integer(2, site).integer(3, kind).run();
        for (int f = 0; f < kFieldRowsPerSample; ++f)
            field.integer(1, id).text(2, locations.at(f)).integer(3, site).run();
        if (id % 10 == 0) {
            phRow.integer(1, id).integer(2, site).run();
            for (int t = 1; t <= 3; ++t)
                phReading.integer(1, id).integer(2, site).integer(3, t).run();
            request.integer(1, id).integer(2, site).run();
            schedule.integer(1, id).run();
            labcode.integer(1, id).run();
        }
    }
    db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_subsample_id, qw_sample_id, medium_cd) VALUES (1, 1, 'WG')"));
    for (int id = 2; id <= kReadings + 1; ++id)
        reading.integer(1, id).run();
    tx.commit();
}

// Milliseconds of one delete of sample 1 as the forms make it, its commit included.
double timeDelete(const brix::db::Connection& db, QTextStream& out)
{
    QElapsedTimer t;
    t.start();
    delete_qw_sample(1);
    const double ms = t.nsecsElapsed() / 1e6;
    const qint64 left = db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toLongLong();
    const qint64 fields = db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm")).toLongLong();
    if (left != kSamples - kReadings - 1 || fields != qint64(left) * kFieldRowsPerSample)
        out << "  (the delete left " << left << " samples and " << fields << " field rows: wrong)\n";
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const bool withoutIndex = app.arguments().contains(QStringLiteral("--without-index"));

    QTemporaryDir dir;
    if (!make_bench_database(dir, QStringLiteral("brix7"), out))
        return 1;

    try {
        const brix::db::Connection db = open_local_db();
        QElapsedTimer t;
        t.start();
        fill(db);
        out << "made " << kSamples << " samples with " << kSamples * kFieldRowsPerSample << " field rows in "
            << t.elapsed() << " ms\n";
        out.flush();

        if (withoutIndex) {
            // Inside a transaction that is rolled back, so the rows and the index are there again after it.
            brix::db::Transaction keep(db);
            db.exec(QStringLiteral("DROP INDEX qw_sample_fldparm_qw_sample_id_ix"));
            QElapsedTimer slow;
            slow.start();
            delete_qw_sample(1);
            out << "without the field results' sample index (before step 006): " << slow.nsecsElapsed() / 1e6
                << " ms\n";
            out.flush();
        }
        out << "delete_qw_sample, a sample with " << kReadings << " reading samples: " << timeDelete(db, out)
            << " ms (goal < 1000 ms)\n";
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return 0;
}
