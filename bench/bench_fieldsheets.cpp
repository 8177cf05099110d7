// Print-all of 100 field sheets to PDF: 50 ground-water and 50 surface-water samples, each with field
// values, lots, a purge log or cross section of 12 readings, a pH calibration and, for ground water, a
// water level with three readings. The run goes through print-all's own loop (runPrintAll), its sink
// writing each sheet as a PDF file, as a PDF print queue would.
//
//   build/benchbin/bench_fieldsheets      prints the time of the run (goal < 10 s)

#include "benchsupport.h"
#include "dmPASRC.h"
#include "fieldsheetsrc.h"
#include "printallformssrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

using brix::db::Connection;

namespace {

// main returns success only when the sink wrote exactly this many sheets.
constexpr int kSamples = 100;
// Each sample's subsample log gets this many reading rows, all pointing at the same subsample.
constexpr int kReadings = 12;

// Everything goes in one transaction on a single site. Even i gives a 'WG' sample and odd i a 'WS'
// sample, so 50 of each, with FieldIDs 'B-0' to 'B-99'.
void seed(const Connection& db)
{
    brix::db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0123', 'BENCH WELL')"));
    // The site id must be read right after its insert; the next insert changes lastInsertId.
    const qint64 site = db.lastInsertId();
    for (int i = 0; i < kSamples; ++i) {
        const bool gw = i % 2 == 0;
        db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, FieldID, fld_obs_cm_tx) "
                               "VALUES (:s, '2026-05-04 08:30:00', :m, :f, 'Clear, no odour; pump set at 40 ft.')"),
                {{QStringLiteral("s"), site}, {QStringLiteral("m"), gw ? QStringLiteral("WG") : QStringLiteral("WS")},
                 {QStringLiteral("f"), QStringLiteral("B-%1").arg(i)}});
        // The same applies here: q is taken before the child inserts that follow.
        const qint64 q = db.lastInsertId();
        // These parameters are shared by the child inserts that use :q or :s.
        const brix::db::Params p{{QStringLiteral("q"), q}, {QStringLiteral("s"), site}};
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'lotparm1', '99960', 'L-1'), (:q, 'phparm1', '00400', '7.2'), "
                               "(:q, 'fxdparm1', '01300', '2')"), p);
        db.exec(QStringLiteral("INSERT INTO qw_sample_lotum (qw_sample_id, parm_form_loc, lotnum_ser_no, lotnum_lb_nm) "
                               "VALUES (:q, 'otherlotparm0', 'O-0', 'other')"), p);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, ph_fld_va1, meter_ser_no) "
                               "VALUES (:q, 'phparm1', '7.25', 'PH-77')"), p);
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, ph_parm_cd, meter_ser_no) VALUES (:q, '00400', 'M-9')"), p);
        // The subsample id is read once, right after its insert, and reused for all 12 readings.
        const qint64 sub = db.lastInsertId();
        for (int r = 0; r < kReadings; ++r)
            db.exec(gw ? QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, ph_va, wlblwmp_va) "
                                        "VALUES (:sub, :q, '7.1', '10.2')")
                       : QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, ph_va, station_va) "
                                        "VALUES (:sub, :q, '7.9', '1')"),
                    {{QStringLiteral("sub"), sub}, {QStringLiteral("q"), q}});
        // Only 'WG' samples get a water level. It is linked to the sample through
        // qw_sample_gw.WLIndex and has three readings with sequence numbers 1 to 3.
        if (gw) {
            db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, casing_volume) VALUES (:s, 'M', '3.2')"), p);
            const qint64 wl = db.lastInsertId();
            db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
                    {{QStringLiteral("q"), q}, {QStringLiteral("w"), wl}});
            db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP) "
                                   "VALUES (:w, 1, '2026-05-04 08:00:00', 0, '10.1'), (:w, 2, '2026-05-04 08:05:00', -1, "
                                   "'10.4'), (:w, 3, '2026-05-04 08:10:00', 0, '10.5')"),
                    {{QStringLiteral("w"), wl}});
        }
    }
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir folder;
    if (!make_bench_database(folder, QStringLiteral("brix7"), out))
        return 1;
    // The seed uses a temporary connection from open_local_db; dm below has its own.
    seed(open_local_db());

    TdmPA dm;
    // The type name comes from the medium: 'WG' gives 'GWQW', and any other medium gives 'SWQW'.
    // With the seed above, ids alternate between the two.
    const brix::db::RowSet list = dm.dmpaConnection().select(QStringLiteral(
        "SELECT qw_sample_id, CASE medium_cd WHEN 'WG' THEN 'GWQW' ELSE 'SWQW' END AS qw_samp_ty_nm FROM qw_sample "
        "ORDER BY qw_sample_id"));
    // Each call builds one FieldSheet of the given kind, shared by the returned function across
    // every sample it prints. Each call of that function fills a fresh Document.
    const auto step = [](SheetKind kind) {
        auto sheet = std::make_shared<FieldSheet>(kind);
        return [sheet](const TdmPA& d, int id) {
            brix::report::Document doc = FieldSheet::newDocument();
            sheet->prepare_print(d.dmpaConnection(), id, doc);
            return doc;
        };
    };
    QTemporaryDir pdfs;
    int n = 0, pages = 0;
    // n is incremented before naming, so files run 1.pdf, 2.pdf, …, and n ends as the number of
    // sheets written. The int argument is ignored. writePdf's result and error are passed back to
    // runPrintAll.
    const PrintSink sink = [&](const brix::report::Document& doc, int, QString* error) {
        pages += doc.pageCount();
        return brix::report::writePdf(doc, pdfs.filePath(QStringLiteral("%1.pdf").arg(++n)), error);
    };
    PrintAllSettings settings;
    // Only fns is set; every other setting keeps its default.
    settings.fns = true;
    PrintAllOutcome outcome;
    QElapsedTimer t;
    t.start();
    // The timer covers only the print-all loop and its PDF writing, not the seeding. The
    // ground-water step is listed before the surface-water one.
    runPrintAll(dm, list, settings, {step(SheetKind::GroundWater), step(SheetKind::SurfaceWater)}, sink, outcome);
    const qint64 ms = t.elapsed();
    out << "print-all of " << n << " field sheets (" << pages << " pages) to PDF: " << ms << " ms (goal < 10000 ms); "
        << outcome.failed.size() << " failed\n";
    // Exit code 0 needs both no failed entries and exactly 100 sheets written.
    return outcome.failed.isEmpty() && n == kSamples ? 0 : 1;
}
