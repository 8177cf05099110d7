// How long the launcher takes from process start until it shows with the database connected, and what
// a first and a cached keyed connection cost.
//
//   build/bin/bench_launcher            runs the measurements and prints them
//   (it starts itself again with --child for each start-up measured)

#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Child: start the launcher in the given program folder; print the monotonic time once it is shown
// and connected.
int child(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    brix::setProgramFilePathForTesting(folder + QStringLiteral("/brix7"));
    TBrix7MainForm form;
    form.show();
    QApplication::processEvents();
    const qint64 ready = monotonicNs();
    std::printf("%lld %d\n", static_cast<long long>(ready), form.localDBconnected() ? 1 : 0);
    return form.localDBconnected() ? 0 : 1;
}

double startOnce(const QString& self, const QString& folder, bool* ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    const qint64 t0 = monotonicNs();
    p.start(self, {QStringLiteral("--child"), folder});
    p.waitForFinished(30000);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    *ok = p.exitCode() == 0 && out.size() == 2 && out.at(1) == "1";
    return out.isEmpty() ? -1 : (out.at(0).toLongLong() - t0) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString self = QCoreApplication::applicationFilePath();

    QTemporaryDir dir;
    bool ok = false;
    const double first = startOnce(self, dir.path(), &ok);
    out << "launcher ready, first start (makes the default database): " << first << " ms" << (ok ? "" : " (NOT CONNECTED)") << "\n";
    std::vector<double> starts;
    for (int i = 0; i < 7; ++i) {
        starts.push_back(startOnce(self, dir.path(), &ok));
        if (!ok)
            out << "  run " << i << ": NOT CONNECTED\n";
    }
    out << "launcher ready, existing database, median of 7: " << median(starts) << " ms (goal < 250 ms)\n";

    brix::setProgramFilePathForTesting(dir.path() + QStringLiteral("/brix7"));
    brix::db::closeAllConnections();
    QElapsedTimer t;
    t.start();
    brix::db::Connection c = open_local_db();
    c.select(QStringLiteral("SELECT count(*) FROM configure"));
    const double firstOpen = t.nsecsElapsed() / 1e6;
    const int n = 1000;
    t.restart();
    for (int i = 0; i < n; ++i) {
        brix::db::Connection again = open_local_db();
        again.select(QStringLiteral("SELECT count(*) FROM configure"));
    }
    const double cached = t.nsecsElapsed() / 1e6 / n;
    out << "first keyed connection (key derivation + first read): " << firstOpen << " ms\n";
    out << "cached connection (settings read, password deciphered, one query): " << cached << " ms (goal < 1 ms)\n";
    return 0;
}
