// What reading a load report back costs: 200,000 transactions (every twentieth one rejected) applied to a
// database that holds those 200,000 samples at 2,000 sites, all of them sent by the batch. The first
// reading adds a load-report row per sample, the second one replaces them.
//
//   build/benchbin/bench_loadreport        prints the time of each reading (goal < 5 s on two cores) and the
//                                          process's peak memory during it (goal < 150 MB)

#include "benchsupport.h"
#include "common/conndbsrc.h"
#include "parse46pomvistsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <stdexcept>

namespace {

// The process's peak resident memory is set back to what it holds now, so that the next reading of it
// tells the peak of what runs in between (Linux: /proc/self/clear_refs).
bool resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Returns false when the file cannot be opened or the byte is not written, for example off
    // Linux. main then reports the peak as unknown.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Peak resident memory since the last reset, in MB; -1 when unknown.
double peakMemoryMb()
{
    // Reads the VmHWM line. For example, "VmHWM:   153600 kB" gives mid(6) trimmed to "153600 kB",
    // whose first field 153600 divided by 1024 is 150 MB.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    // Returns -1 when there is no VmHWM line.
    return -1;
}

constexpr int kSamples = 200000;
constexpr int kSites = 2000;

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Shared by fill() and report(), so each transaction's site ID matches a sitefile row.
QByteArray siteNo(int s)
{
    return QByteArray::number(1234500000 + s);
}

// The day is id / 100 days after 2020-01-01, and the time is (id % 100) minutes after 06:00. For
// example, id 250 gives 2020-01-03 06:50, and id 200,000 gives 2000 days later at 06:00.
QDateTime beginOf(int id)
{
    return QDateTime(QDate(2020, 1, 1).addDays(id / 100), QTime(6, 0).addSecs((id % 100) * 60));
}

// The samples go in through one prepared statement: the fill is not what is measured.
void fill(const brix::db::Connection& db)
{
    sqlite3* raw = db.raw();
    brix::db::Transaction tx(db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, "INSERT INTO sitefile (site_id, agency_cd, site_no, station_nm) VALUES (?1, 'ZZZZ', ?2, 'Bench creek')",
                           -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw));
    for (int s = 1; s <= kSites; ++s) {
        const QByteArray no = siteNo(s);
        sqlite3_bind_int(st, 1, s);
        sqlite3_bind_text(st, 2, no.constData(), no.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(raw));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Every sample gets ProcessStatus 5 and medium 'WS'. The SQL sets qw_samp_ty_cd to 1 + id % 2,
    // so odd ids get 2 and even ids get 1.
    if (sqlite3_prepare_v2(raw, "INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, medium_cd, sample_start_dt, "
                                "ProcessStatus) VALUES (?1, ?2, 1 + ?1 % 2, 'WS', ?3, 5)",
                           -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw));
    for (int id = 1; id <= kSamples; ++id) {
        // The database holds the begin time as "yyyy-MM-dd HH:mm:ss", while report() writes the
        // same moment as "yyyy/MM/dd HHmm".
        const QByteArray start = beginOf(id).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        sqlite3_bind_int(st, 1, id);
        // Uses the same site formula as report(), 1 + id % kSites.
        sqlite3_bind_int(st, 2, 1 + id % kSites);
        sqlite3_bind_text(st, 3, start.constData(), start.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(raw));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    tx.commit();
    // Runs ANALYZE after the commit, so SQLite has statistics on the 200,000 rows before the
    // report is read.
    exec(raw, "ANALYZE");
}

// Builds the report as a header plus one block per transaction, with CRLF line endings. The
// reserve of about 330 bytes per transaction is meant to spare regrowth of a buffer of tens of MB.
QByteArray report()
{
    QByteArray out = "NATIONAL BATCH LOADER  bench run\r\n\r\n";
    out.reserve(kSamples * 330);
    for (int id = 1; id <= kSamples; ++id) {
        out += " SINT: Transaction number: " + QByteArray::number(id) + "\r\n";
        out += "   Agency and Site ID: ZZZZ " + siteNo(1 + id % kSites) + "      Site Name: BENCH CREEK\r\n";
        out += "   Begin Date and Time: " + beginOf(id).toString(QStringLiteral("yyyy/MM/dd HHmm")).toLatin1()
               + "   End Date and Time:\r\n";
        out += "   Medium: WS    Sample Type: 9\r\n";
        // Ids 20, 40, … (10,000 of them) get a rejection line. The other 190,000 get record number
        // 10,000,000 + id and their sample id.
        if (id % 20 == 0)
            out += "   Sample Rejected. Parameter 00003 has no value.\r\n";
        else
            out += "   Record Number: " + QByteArray::number(10000000 + id) + "   Database Number: 01   Sample ID: "
                   + QByteArray::number(id) + "\r\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    if (!make_bench_database(dir, QStringLiteral("brix7"), out))
        return 1;
    QTemporaryDir batch;
    try {
        const brix::db::Connection db = open_local_db();
        QElapsedTimer t;
        t.start();
        fill(db);
        // The report goes into the batch folder as pomvist.txt, and parse_load_report is given
        // that folder.
        QFile f(batch.filePath(QStringLiteral("pomvist.txt")));
        if (!f.open(QIODevice::WriteOnly) || f.write(report()) < 0)
            throw std::runtime_error("the report cannot be written");
        f.close();
        out << "made " << kSamples << " samples and their report (" << f.size() / 1024 << " KB) in " << t.elapsed()
            << " ms\n";
        out.flush();

        // sent lists every sample id and the transaction count, 200,000 for both.
        harrodel::BatchSent sent;
        for (int id = 1; id <= kSamples; ++id)
            sent.samples.insert(id);
        sent.transactions = kSamples;
        for (int round = 1; round <= 2; ++round) {
            // The reset comes just before the reading, and before is read straight after it. So
            // peak minus before is what the reading itself added.
            const bool peakKnown = resetPeakMemory();
            const double before = peakMemoryMb();
            t.restart();
            const harrodel::LoadReportResult r = harrodel::parse_load_report(batch.path(), sent);
            const double ms = t.nsecsElapsed() / 1e6;
            const double peak = peakMemoryMb();
            out << "load report of " << kSamples << " transactions, reading " << round << ": " << ms
                << " ms (goal < 5000 ms), peak memory ";
            // The peak is printed only when both the reset and the status read succeeded;
            // otherwise it prints "unknown".
            if (peakKnown && peak >= 0)
                out << qRound(peak) << " MB (" << qRound(peak - before) << " MB above the " << qRound(before)
                    << " MB held before; goal < 150 MB)";
            else
                out << "unknown";
            // The fill gave every sample ProcessStatus 5. The counts of statuses 3 and 4 after
            // each reading are printed as uploaded and failed.
            out << ", " << r.applied << " applied, uploaded "
                << db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample WHERE ProcessStatus = 3")).toInt() << ", failed "
                << db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample WHERE ProcessStatus = 4")).toInt() << "\n";
            out.flush();
        }
    } catch (const std::exception& e) {
        // Any std::exception ends the run here with exit code 1, skipping the cleanup below.
        out << "failed: " << e.what() << "\n";
        return 1;
    }
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return 0;
}
