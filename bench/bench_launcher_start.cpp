// bench_launcher's launcher: started by it, once per measured start, with a program folder of its own.
// Starts as brix7's main() does, links what brix7 links, and prints the monotonic time once the launcher
// shows with its database connected.
//
//   build/benchbin/bench_launcher_start <program folder>

#include "benchlaunchready.h"
#include "brix7mainformsrc.h"
#include "platform/process.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    brix::setProgramFilePathForTesting(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/brix7"));
    // As main() does.
    brix::SingleInstance instance(QStringLiteral("brix7"));
    if (instance.acquired())
        TBrix7MainForm::startEarly();
    QApplication app(argc, argv);
    TBrix7MainForm::setUpApplication();
    if (!instance.acquired()) {
        benchlaunch::printReady(false);
        return 1;
    }
    TBrix7MainForm form;
    form.show();
    QElapsedTimer limit;
    limit.start();
    while (!form.startupFinished() && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    const bool ok = form.localDBconnected() && form.isVisible();
    benchlaunch::printReady(ok);
    return ok ? 0 : 1;
}
