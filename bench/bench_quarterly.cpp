// What the quarterly update costs: 100,000 national reference rows (40,000 parameters, 40,000 fixed values,
// 20,000 parameter-method pairs, a few of each code list) read from a real PostgreSQL server through
// unixODBC and psqlODBC into the scratch tables and merged into a default database, every row newer than
// the local ones. The national server is the tests' own peer (tests/support/pgpeer.h).
//
//   build/benchbin/bench_quarterly    prints the time of the update (goal < 5 s)

#include "benchsupport.h"
#include "yarbsynchtoolssrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "support/pgpeer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The national server's tables: fifty rows for each code list, meth and agency, then 40,000
// parameters, 40,000 fixed values and 19,650 parameter-method pairs, all with revision dates in
// 2030. A fixed value takes its code from i / 10 and its value from i % 10, so i = 123 gives
// parameter '00012' with value 3. A pair takes its parameter from i / 2 and its method from i % 2
// + 1, so i = 1 gives '00000' with 'M0002', and every fiftieth pair is marked 'N'.
const char* const kNational = R"SQL(
CREATE SCHEMA aquadb;
CREATE TABLE aquadb.proto_org (proto_org_cd CHAR(8), proto_org_nm VARCHAR(80), proto_org_vld_fg CHAR(1), proto_org_srt_nu INTEGER, proto_org_rev_dt TIMESTAMP);
INSERT INTO aquadb.proto_org SELECT 'O' || i, 'Organisation ' || i, 'Y', i, '2030-01-01' FROM generate_series(1, 50) i;
CREATE TABLE aquadb.agency (agency_cd CHAR(5), agency_nm VARCHAR(80));
INSERT INTO aquadb.agency SELECT 'A' || i, 'Agency ' || i FROM generate_series(1, 50) i;
CREATE TABLE aquadb.anl_stat_cd (anl_stat_cd CHAR(3), anl_stat_nm VARCHAR(40), anl_stat_vld_fg CHAR(1), anl_stat_srt_nu INTEGER);
INSERT INTO aquadb.anl_stat_cd SELECT 'S' || i, 'Status ' || i, 'Y', i FROM generate_series(1, 50) i;
CREATE TABLE aquadb.hyd_cond_cd (hyd_cond_cd CHAR(3), hyd_cond_nm VARCHAR(40), hyd_cond_vld_fg CHAR(1), hyd_cond_srt_nu INTEGER);
INSERT INTO aquadb.hyd_cond_cd SELECT 'C' || i, 'Condition ' || i, 'Y', i FROM generate_series(1, 50) i;
CREATE TABLE aquadb.hyd_event_cd (hyd_event_cd CHAR(3), hyd_event_nm VARCHAR(40), hyd_event_vld_fg CHAR(1), hyd_event_srt_nu INTEGER);
INSERT INTO aquadb.hyd_event_cd SELECT 'E' || i, 'Event ' || i, 'Y', i FROM generate_series(1, 50) i;
CREATE TABLE aquadb.medium_cd (medium_cd CHAR(3), medium_nm VARCHAR(40), medium_vld_fg CHAR(1), medium_srt_nu INTEGER, medium_env_qa_cd CHAR(1));
INSERT INTO aquadb.medium_cd SELECT 'M' || i, 'Medium ' || i, 'Y', i, 'N' FROM generate_series(1, 50) i;
CREATE TABLE aquadb.samp_type_cd (samp_type_cd CHAR(3), samp_type_nm VARCHAR(40), samp_type_vld_fg CHAR(1), samp_type_srt_nu INTEGER);
INSERT INTO aquadb.samp_type_cd SELECT 'T' || i, 'Type ' || i, 'Y', i FROM generate_series(1, 50) i;
CREATE TABLE aquadb.meth (meth_cd CHAR(5), meth_nm VARCHAR(80), meth_ds VARCHAR(200), meth_rev_dt TIMESTAMP);
INSERT INTO aquadb.meth SELECT 'M' || lpad(i::text, 4, '0'), 'Method ' || i, 'Method description ' || i, '2030-01-01' FROM generate_series(1, 50) i;
CREATE TABLE aquadb.parm (parm_cd CHAR(5), parm_nm VARCHAR(80), parm_unt_tx VARCHAR(20), parm_ds VARCHAR(200), parm_seq_nu INTEGER, parm_rev_dt TIMESTAMP);
INSERT INTO aquadb.parm SELECT lpad(i::text, 5, '0'), 'Parameter ' || i, 'mg/L', 'Parameter description, water, filtered, ' || i, i, '2030-01-01 08:00' FROM generate_series(1, 40000) i;
CREATE TABLE aquadb.fxd (parm_cd CHAR(5), fxd_va NUMERIC(12,2), fxd_nm VARCHAR(80), fxd_rev_dt TIMESTAMP);
INSERT INTO aquadb.fxd SELECT lpad((i / 10)::text, 5, '0'), i % 10, 'Fixed value ' || i, '2030-01-01' FROM generate_series(1, 40000) i;
CREATE TABLE aquadb.parm_meth (parm_cd CHAR(5), meth_cd CHAR(5), parm_meth_vld_fg CHAR(1), parm_meth_rev_dt TIMESTAMP);
INSERT INTO aquadb.parm_meth SELECT lpad((i / 2)::text, 5, '0'), 'M' || lpad((i % 2 + 1)::text, 4, '0'), CASE WHEN i % 50 = 0 THEN 'N' ELSE 'Y' END,
  '2030-01-01' FROM generate_series(1, 19650) i;
)SQL";

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    brixtest::PgPeer pg;
    // Both the server start and the seeding script must succeed before anything local is made; the
    // peer's error text explains which one failed.
    if (!pg.start() || !pg.exec(QString::fromLatin1(kNational))) {
        out << "the national test server could not be made ready: " << pg.error() << "\n";
        return 1;
    }
    QTemporaryDir folder;
    if (!make_bench_database(folder, QStringLiteral("brix7"), out))
        return 1;
    // The file DSN is written into the temporary folder, so it is removed together with the
    // database; it names the database AQUADB on the peer's host.
    const QString dsn = folder.filePath(QStringLiteral("YARB.dsn"));
    if (!pg.writeFileDsn(dsn, pg.host(), QStringLiteral("AQUADB"))) {
        out << "the file DSN could not be written\n";
        return 1;
    }
    // The login carries the DSN file and the peer's own user name and password.
    YarbLogin login{dsn, pg.user(), pg.password(), 30};
    const brix::db::Connection db = open_local_db();
    // The sum of the three row counts, taken before and after the update, shows what the merge
    // added.
    const qint64 before = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM parm) + (SELECT count(*) FROM fxd) + "
                                                   "(SELECT count(*) FROM parm_meth)")).toLongLong();
    QElapsedTimer t;
    // The timer starts just before the update, so starting the server, writing the DSN and
    // counting the rows are not included.
    t.start();
    // Any std::exception from the update ends the run with exit code 1 and prints its message.
    try {
        run_quarterly_update(db, QStringLiteral("aquadb"), login);
    } catch (const std::exception& e) {
        out << "the update failed: " << e.what() << "\n";
        return 1;
    }
    // The elapsed time is read before the second count, so the count is not timed.
    const qint64 ms = t.elapsed();
    const qint64 after = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM parm) + (SELECT count(*) FROM fxd) + "
                                                  "(SELECT count(*) FROM parm_meth)")).toLongLong();
    out << "quarterly update, 100,000 national rows read and merged: " << ms << " ms (goal < 5000 ms); "
        << "parameters, fixed values and pairs " << before << " -> " << after << "\n";
    // The exit code is 0 within the goal and 2 over it (4,800 ms gives 0, 5,000 ms gives 2); setup
    // or update failures return 1 earlier.
    return ms < 5000 ? 0 : 2;
}
