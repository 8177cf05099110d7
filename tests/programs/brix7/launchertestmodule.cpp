// A stand-in for every library the launcher calls, for the launcher's own tests: each entry notes its
// name and whether the launcher's window showed while it ran, in the host's application object
// (property "launcherCalls", one "entry:shown" or "entry:hidden" per call). Built outside the program
// folder; a test links it into a program folder of its own under a module's name.
// BRIX_TEST_LEAVE names what `qwcontrol` leaves behind when it returns, as a faulty library might: "window"
// (a window of its own still open), "pool" (a task in Qt's global pool that never ends), "thread" (a
// running QThread handed to the application), "stubborn" (the same, deaf to being asked to stop),
// "worker" (a thread of its own that never ends).

#include "common/entries/Borrun.h"
#include "common/entries/Camvet.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Osmire.h"
#include "common/entries/Quandel.h"
#include "common/entries/Tessvik.h"
#include "common/entries/Zandrick.h"
#include "platform/loader/entry.h"

#include <QApplication>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <thread>
#include <type_traits>

namespace {

int note(const char* entry)
{
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("TBrix7MainForm") && w->isVisible())
            shown = true;
    QStringList calls = qApp->property("launcherCalls").toStringList();
    calls << QStringLiteral("%1:%2").arg(QLatin1String(entry), shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    qApp->setProperty("launcherCalls", calls);
    return -1;
}

// Never released: what waits on it waits for ever.
QSemaphore never;

void leaveBehind(const QByteArray& what)
{
    if (what == "window") {
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("LEFT OPEN"));
        w->show();
    } else if (what == "pool") {
        QThreadPool::globalInstance()->start([] { never.acquire(); });
    } else if (what == "thread") {
        // Runs its own event loop: it ends when asked to quit, as a well-behaved worker does.
        auto* t = new QThread;
        t->setObjectName(QStringLiteral("leftWorker"));
        t->setParent(qApp);
        t->start();
    } else if (what == "stubborn") {
        QThread* t = QThread::create([] { never.acquire(); });
        t->setObjectName(QStringLiteral("stubbornWorker"));
        t->setParent(qApp);
        t->start();
    } else if (what == "worker") {
        std::thread([] { never.acquire(); }).detach();
    }
}

}  // namespace

BRIX_ENTRY int qwcontrol()
{
    leaveBehind(qgetenv("BRIX_TEST_LEAVE"));
    return note("qwcontrol");
}

BRIX_ENTRY int WaterLevelControl()
{
    return note("WaterLevelControl");
}

BRIX_ENTRY int show_field_meters()
{
    return note("show_field_meters");
}

BRIX_ENTRY int sitesearch_full(QString&, QString&, int*)
{
    return note("sitesearch_full");
}

BRIX_ENTRY int get_lot(const QString&, const QString&, int*)
{
    return note("get_lot");
}

BRIX_ENTRY int manage_asr_template(int*)
{
    return note("manage_asr_template");
}

BRIX_ENTRY int sync_quarterlyupdate()
{
    return note("sync_quarterlyupdate");
}

static_assert(std::is_same_v<decltype(&qwcontrol), qwcontrol_t>);
static_assert(std::is_same_v<decltype(&WaterLevelControl), WaterLevelControl_t>);
static_assert(std::is_same_v<decltype(&show_field_meters), show_field_meters_t>);
static_assert(std::is_same_v<decltype(&sitesearch_full), sitesearch_full_t>);
static_assert(std::is_same_v<decltype(&get_lot), get_lot_t>);
static_assert(std::is_same_v<decltype(&manage_asr_template), manage_asr_template_t>);
static_assert(std::is_same_v<decltype(&sync_quarterlyupdate), sync_quarterlyupdate_t>);
