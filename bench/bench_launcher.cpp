// How long the launcher takes from process start until it shows with the database connected, and how
// much memory it holds at its peak, against a bare Qt window of nine buttons; and what a first and a
// cached keyed connection cost.
//
//   build/benchbin/bench_launcher [runs]     runs the measurements and prints them (runs: 21 unless given)
//
// Both are whole processes of their own: bench_launcher_start links what brix7 links and starts as its
// main() does; bench_launcher_bare links Qt Widgets alone. They are started alternately, so that a burst
// of load on the machine falls on both alike; time is process start to shown, memory the peak resident
// set of the whole process as the system accounts it.

#include "benchlaunchready.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Start {
    double ms = -1;      // process start to shown
    double peakMiB = -1; // peak resident set of the whole process
    bool ok = false;
};

Start startOnce(const QByteArray& program, const QByteArrayList& args)
{
    Start s;
    int out[2];
    if (pipe(out) != 0)
        return s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    // Qt's offscreen platform says what it cannot do on every start: not ours to show.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);

    const long long t0 = benchlaunch::monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            text.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    if (spawned != 0)
        return s;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const QList<QByteArray> fields = QByteArray::fromStdString(text).trimmed().split(' ');
    if (fields.size() != 2)
        return s;
    s.ms = (fields.at(0).toLongLong() - t0) / 1e6;
    s.peakMiB = usage.ru_maxrss / 1024.0;  // KiB
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fields.at(1) == "1";
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = std::max(3, argc > 1 ? QByteArray(argv[1]).toInt() : 21);
    const QString here = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QByteArray launcherProgram = QFile::encodeName(here + QStringLiteral("bench_launcher_start"));
    const QByteArray bareProgram = QFile::encodeName(here + QStringLiteral("bench_launcher_bare"));
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir dir;
    const QByteArrayList launcher{QFile::encodeName(dir.path())};
    const Start first = startOnce(launcherProgram, launcher);
    out << "launcher ready, first start (makes the default database): " << first.ms << " ms"
        << (first.ok ? "" : " (NOT CONNECTED)") << "\n";
    startOnce(bareProgram, {});  // the yardstick's warm-up

    std::vector<double> startMs, startMiB, bareMs, bareMiB;
    for (int i = 0; i < runs; ++i) {
        const Start l = startOnce(launcherProgram, launcher);
        if (!l.ok)
            out << "  run " << i << ": launcher NOT CONNECTED\n";
        const Start b = startOnce(bareProgram, {});
        if (!b.ok)
            out << "  run " << i << ": bare window NOT SHOWN\n";
        startMs.push_back(l.ms);
        startMiB.push_back(l.peakMiB);
        bareMs.push_back(b.ms);
        bareMiB.push_back(b.peakMiB);
    }
    const double lMs = median(startMs), lMiB = median(startMiB), bMs = median(bareMs), bMiB = median(bareMiB);
    out << "launcher ready, existing database, median of " << runs << ": " << lMs << " ms, peak memory " << lMiB
        << " MiB\n";
    out << "bare Qt window of nine buttons (Qt Widgets only), median of " << runs << ": " << bMs
        << " ms, peak memory " << bMiB << " MiB\n";
    out << "launcher / bare window: time " << lMs / bMs << " (goal 1.3), peak memory " << lMiB / bMiB
        << " (goal 1.2)\n";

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
