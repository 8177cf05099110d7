// What the water-quality batch files cost: 10,000 listed samples (surface and ground water alternately),
// each with 3 coded and 8 field results, every tenth ground-water sample with a well purge of 3 readings
// flagged for upload. The run goes through the batch library's entry as the upload calls it, statuses
// and both files included: each file written under a temporary name, synced and renamed into place before
// the statuses are committed.
//
//   build/benchbin/bench_batch        prints the time of the run (goal < 2 s)

#include "benchsupport.h"
#include "common/conndbsrc.h"
#include "common/entries/Jorvelle.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int kSamples = 10000;

// Wraps one prepared statement that is reused for every row: the bind calls chain, and run() steps
// the statement once and then resets it. Each row in fill() binds all of its parameters again.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : m_db(db)
    {
        // A statement that fails to prepare, such as one naming a column the schema lacks, throws
        // with SQLite's message before any row is inserted.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the bind. That lets the caller pass
        // temporaries, such as QByteArray::number(...) or a literal converted to QByteArray, which
        // die right after the call.
        sqlite3_bind_text(m_st, i, v.constData(), v.size(), SQLITE_TRANSIENT);
        return *this;
    }
    void run()
    {
        // Any result other than SQLITE_DONE throws, for example a constraint error. The exception
        // leaves fill() before tx.commit() is reached.
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        // The reset lets the next set of bindings start a fresh execution of the same statement.
        sqlite3_reset(m_st);
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
};

// Each sample gets one fixed-value row per code here, all with fxd_val '10'. That is 30,000 rows
// for 10,000 samples.
const char* const kFxd[] = {"00003", "71999", "99111"};
// Each pair is {parm_form_loc, parm_cd}. Every sample gets eight field-result rows with meth_cd
// 'M01' and value '7.50'.
const char* const kFld[][2] = {{"phloc", "00400"}, {"scloc", "00095"}, {"doloc", "00300"}, {"wtloc", "00010"},
                               {"turloc", "63680"}, {"bploc", "00025"}, {"alkloc", "39086"}, {"airloc", "00020"}};

// All inserts share one transaction, committed once at the end. The totals are 500 sites, 10,000
// samples, 30,000 fixed rows, 80,000 field rows, 10,000 bp rows, 1,000 subsamples and 3,000
// readings.
void fill(const brix::db::Connection& db)
{
    sqlite3* raw = db.raw();
    brix::db::Transaction tx(db);
    Insert site(raw, "INSERT INTO sitefile (site_id, agency_cd, site_no, station_nm) VALUES (?1, 'ZZZZ', ?2, 'Bench creek')");
    Insert sample(raw, "INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, medium_cd, sample_start_dt, "
                       "sample_end_dt, ProcessStatus, SampProjAct, samp_type_cd, anl_stat_cd, hyd_cond_cd, hyd_event_cd, "
                       "coll_ent_cd, yarb_samp_cm_tx) VALUES (?1, ?2, ?3, ?4, '2024-05-01 10:00:00', "
                       "'2024-05-01 10:30:00', 1, '00ABCDEFG123', '9', 'H', 'A', '9', 'ZZZZ-FLD', "
                       "'Clear water,\tlow flow.\r\nSampled from the bridge.')");
    Insert fxd(raw, "INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val, site_id) VALUES (?1, ?2, '10', ?3)");
    Insert fld(raw, "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, site_id, parm_cd, meth_cd, fld_va, "
                    "rmk_cd) VALUES (?1, ?2, ?3, ?4, 'M01', '7.50', '')");
    Insert bp(raw, "INSERT INTO qw_sample_fldparm_bp (qw_sample_id, parm_form_loc, site_id) VALUES (?1, 'bploc', ?2)");
    Insert sub(raw, "INSERT INTO qw_subsample (qw_subsample_id, qw_sample_id, medium_cd, upload_yarb_fg, samp_type_cd, "
                    "p82398_va, Coll_ent_cd, wt_parm_cd, ph_parm_cd, sc_parm_cd, do_parm_cd, tur_parm_cd) "
                    "VALUES (?1, ?1, 'WGQ', -1, '7', '8010', 'ZZZZ-FLD', '00010', '00400', '00095', '00300', '63680')");
    Insert reading(raw, "INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wt_va, ph_va, sc_va, "
                        "wl_draw_down_va) VALUES (?1, ?1, '12.5', '7.1', '350', '0.4')");
    // Sites 1..500 get site numbers 1234500001..1234500500.
    for (int s = 1; s <= 500; ++s)
        site.integer(1, s).text(2, QByteArray::number(1234500000 + s)).run();
    for (int id = 1; id <= kSamples; ++id) {
        // For example, id 499 goes to site 500 and id 500 to site 1.
        const int siteId = 1 + id % 500;
        // Odd ids become type 2 ('WG') and even ids type 1 ('WS'). For example, id 11 is 'WG' and
        // id 12 is 'WS'.
        const int type = 1 + id % 2;
        sample.integer(1, id).integer(2, siteId).integer(3, type).text(4, type == 1 ? "WS" : "WG").run();
        for (const char* p : kFxd)
            fxd.integer(1, id).text(2, p).integer(3, siteId).run();
        for (const auto& f : kFld)
            fld.integer(1, id).text(2, f[0]).integer(3, siteId).text(4, f[1]).run();
        bp.integer(1, id).integer(2, siteId).run();
        // id % 10 == 1 only holds for odd ids, so these are ids 1, 11, …, 9991, all of them 'WG'.
        // That makes 1,000 subsamples.
        if (type == 2 && id % 10 == 1) {
            // The subsample reuses the sample id as its own id, and each of its three readings
            // points at that same id.
            sub.integer(1, id).run();
            for (int r = 0; r < 3; ++r)
                reading.integer(1, id).run();
        }
    }
    tx.commit();
}

// Counts '\n' bytes, so a last line without a newline is not counted. Returns -1 when the file
// cannot be opened, for example when the batch did not write it.
int lineCount(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Sets the offscreen platform only when none is set, so the bench runs without a display but
    // keeps an explicit choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    if (!make_bench_database(dir, QStringLiteral("brix7"), out))
        return 1;
    // genqwbatch writes its qwsample and qwresult files into this folder. Each round counts the
    // lines found there after that round's call.
    QTemporaryDir batch;
    try {
        const brix::db::Connection db = open_local_db();
        QElapsedTimer t;
        t.start();
        fill(db);
        out << "made " << kSamples << " samples in " << t.elapsed() << " ms\n";
        out.flush();

        // A missing genqwbatch entry throws. The catch below then prints it and exits with 1.
        brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
        auto genqwbatch = lib.entry<genqwbatch_t>("genqwbatch");
        if (!genqwbatch)
            throw std::runtime_error("Jorvelle has no genqwbatch");
        // All three rounds pass the same arguments, and each prints its own time and file sizes.
        for (int round = 1; round <= 3; ++round) {
            t.restart();
            QString report;
            const int rc = genqwbatch(0, 0, QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample ORDER BY qw_sample_id"),
                                      batch.path(), report);
            const double ms = t.nsecsElapsed() / 1e6;
            // The report line count is the number of newlines plus one when the report is not
            // empty. For example, "a\nb" gives 2 and "" gives 0.
            out << "genqwbatch over " << kSamples << " samples: " << ms << " ms (goal < 2000 ms), result " << rc
                << ", qwsample " << lineCount(batch.filePath(QStringLiteral("qwsample"))) << " lines, qwresult "
                << lineCount(batch.filePath(QStringLiteral("qwresult"))) << " lines, "
                << report.count(u'\n') + (report.isEmpty() ? 0 : 1) << " report lines\n";
            out.flush();
        }
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    // Closes the cached connections, then clears the program path set for testing.
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return 0;
}
