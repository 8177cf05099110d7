// How long the launcher takes from process start until it shows with the database connected, against a
// bare Qt window of nine buttons started the same way; and what a first and a cached keyed connection cost.
//
//   build/benchbin/bench_launcher [runs]     runs the measurements and prints them (runs: 11 unless given)
//   (it starts itself again with --launcher or --bare for each start measured, alternating the two)

#include "brix7mainformsrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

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

void printReady(bool ok)
{
    std::printf("%lld %d\n", static_cast<long long>(monotonicNs()), ok ? 1 : 0);
}

// Child: the launcher in the given program folder; prints the monotonic time once it is shown with its
// database connected.
int launcherChild(int argc, char** argv, const QString& folder)
{
    // As main() does.
    brix::setProgramFilePathForTesting(folder + QStringLiteral("/brix7"));
    TBrix7MainForm::startEarly();
    QApplication app(argc, argv);
    TBrix7MainForm form;
    form.show();
    QElapsedTimer limit;
    limit.start();
    while (!form.startupFinished() && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    const bool ok = form.localDBconnected() && form.isVisible();
    printReady(ok);
    return ok ? 0 : 1;
}

// Child: the yardstick, a bare window of nine buttons, shown the same way.
int bareChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 9; ++i)
        layout->addWidget(new QPushButton(QStringLiteral("BUTTON %1").arg(i + 1)));
    window.show();
    QApplication::processEvents();
    printReady(window.isVisible());
    return 0;
}

double startOnce(const QString& self, const QStringList& args, bool* ok)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    const qint64 t0 = monotonicNs();
    p.start(self, args);
    p.waitForFinished(30000);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    *ok = p.exitCode() == 0 && out.size() == 2 && out.at(1) == "1";
    return out.size() == 2 ? (out.at(0).toLongLong() - t0) / 1e6 : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--launcher")
        return launcherChild(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && QByteArray(argv[1]) == "--bare")
        return bareChild(argc, argv);

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    const int runs = std::max(3, argc > 1 ? QByteArray(argv[1]).toInt() : 11);

    QTemporaryDir dir;
    const QStringList launcher{QStringLiteral("--launcher"), dir.path()};
    bool ok = false;
    const double first = startOnce(self, launcher, &ok);
    out << "launcher ready, first start (makes the default database): " << first << " ms"
        << (ok ? "" : " (NOT CONNECTED)") << "\n";

    // Alternated, so that a burst of load on the machine falls on both alike.
    std::vector<double> starts, bare;
    for (int i = 0; i < runs; ++i) {
        starts.push_back(startOnce(self, launcher, &ok));
        if (!ok)
            out << "  run " << i << ": launcher NOT CONNECTED\n";
        bare.push_back(startOnce(self, {QStringLiteral("--bare")}, &ok));
        if (!ok)
            out << "  run " << i << ": bare window NOT SHOWN\n";
    }
    const double launcherMs = median(starts), bareMs = median(bare);
    out << "launcher ready, existing database, median of " << runs << ": " << launcherMs << " ms\n";
    out << "bare Qt window of nine buttons, median of " << runs << ": " << bareMs << " ms\n";
    out << "ratio launcher / bare window: " << launcherMs / bareMs << " (goal < 1.5)\n";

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
