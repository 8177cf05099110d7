#pragma once
// A program ends when its main window closes, whatever the libraries it called left behind: a window
// still open, an object handed to the application, a worker still running. Left to Qt, such a window keeps
// the event loop going (the process stays, and the next start finds it "already running"), and a worker
// still running makes the application's destructor wait for ever, or abort the process (a QThread
// destroyed while it runs).

#include <QStringList>

class QWidget;

namespace brix::ui {

// Shows `mainWindow` and runs the application's event loop until that window is closed (a close it
// accepted), also while other windows are open. Returns the loop's exit code; endSession follows.
int runMainWindow(QWidget* mainWindow);

// After the event loop: names in the log (brix.platform) every window other than `mainWindow`, every
// object parented to the application and every thread still alive; hides the windows, asks the
// application's threads to stop and gives the workers a few seconds to end. When a worker still runs then, the process ends
// here with `exitCode` (its settings and database are closed by then; the destructors that would wait on
// the worker do not run). Otherwise it returns, and a watchdog ends the process should the rest of its
// ending (the application's and the libraries' destructors) still hang.
void endSession(QWidget* mainWindow, int exitCode);

// What endSession would name, one line each ("window Tqwform \"WATER QUALITY\"", "thread 1234 worker"):
// for tests.
QStringList sessionLeftovers(QWidget* mainWindow);

}  // namespace brix::ui
