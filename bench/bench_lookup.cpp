// What one code look-up costs as the forms call it: get_name_from_code opens its own connection
// (settings read, password deciphered, cached keyed handle) and runs one query, on a fresh default
// database.
//
//   build/benchbin/bench_lookup            prints the measurements

#include "benchsupport.h"
#include "common/conndbsrc.h"
#include "common/entries/Abernel.h"
#include "common/looklistfunctionsrc.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Median time of one call in milliseconds, over `rounds` rounds of `perRound` calls.
double medianMs(const std::function<void()>& call, int rounds = 21, int perRound = 200)
{
    // Each round adds one average per call; sorting and taking the middle value gives the median,
    // which ignores rounds the system disturbed. With the default 21 rounds, index 21 / 2 = 10 is
    // the 11th of the 21 sorted values.
    std::vector<double> perCall;
    QElapsedTimer t;
    for (int r = 0; r < rounds; ++r) {
        t.restart();
        for (int i = 0; i < perRound; ++i)
            call();
        // Nanoseconds become milliseconds for the round and are then spread over its calls:
        // 40,000,000 ns over 200 calls gives 40 ms / 200 = 0.2 ms.
        perCall.push_back(t.nsecsElapsed() / 1e6 / perRound);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall.at(perCall.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the caller chose none, so QApplication starts
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    // `dir` must outlive every open_local_db call below, because the program path now points into
    // it.
    if (!make_bench_database(dir, QStringLiteral("brix7"), out))
        return 1;

    const QString field = QStringLiteral("medium_cd");
    QString name;
    // When the default database lacks the code 'WS', it is inserted once and the look-up is tried
    // again, so that the timed calls always find a row; a second miss exits with 1.
    if (!get_name_from_code(field, QStringLiteral("WS"), name)) {
        open_local_db().exec(QStringLiteral("INSERT INTO medium_cd (medium_cd, medium_nm, medium_vld_fg, medium_srt_nu) "
                                            "VALUES ('WS', 'Surface water', -1, 1)"));
        if (!get_name_from_code(field, QStringLiteral("WS"), name)) {
            out << "the look-up finds nothing\n";
            return 1;
        }
    }

    const double lookup = medianMs([&] { get_name_from_code(field, QStringLiteral("WS"), name); });
    // Opening, the query and the table check are each timed on their own to split up the look-up's
    // cost, so their sum need not match the look-up exactly.
    const double open = medianMs([] { open_local_db(); });
    // One connection is opened outside the timed lambdas, so the query and the check are measured
    // without the cost of opening.
    const brix::db::Connection db = open_local_db();
    const double query = medianMs([&] {
        db.select(QStringLiteral("SELECT [medium_nm] FROM [medium_cd] WHERE [medium_cd] = :code"),
                  {{QStringLiteral("code"), QStringLiteral("WS")}});
    });
    const double check = medianMs([&] { is_known_table(db, QStringLiteral("medium_cd")); });

    out << "get_name_from_code, own connection per call: " << lookup << " ms (goal < 0.2 ms)\n";
    out << "  of which open_local_db():                 " << open << " ms\n";
    out << "  of which the table check:                 " << check << " ms\n";
    out << "  of which the query:                       " << query << " ms\n";
    // Connections are closed and the program path cleared before `dir` is removed at the end of
    // main.
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return 0;
}
