#include "sessionend.h"

#include "platform/logging.h"
#include "platform/ui/windowkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace brix::ui {

namespace {

// The time the workers get to end once the session is over, and the time the rest of the ending may take.
constexpr int kWorkerGraceMs = 3000;
constexpr std::chrono::seconds kEndingLimit{15};

// Threads of the window system's and the desktop's libraries: they end with the process and keep no
// destructor waiting.
bool platformThread(const QString& name)
{
    static const QStringList names{QStringLiteral("QXcbEventQueue"), QStringLiteral("QDBusConnection"),
                                   QStringLiteral("gmain"), QStringLiteral("gdbus"), QStringLiteral("dconf worker")};
    return names.contains(name);
}

struct ThreadInfo {
    QString tid;
    QString name;
};

// The process's threads other than the GUI thread and the platform's own.
QList<ThreadInfo> otherThreads()
{
    QList<ThreadInfo> threads;
    const QString self = QString::number(::getpid());
    const QStringList tids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : tids) {
        if (tid == self)
            continue;
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (!comm.open(QIODevice::ReadOnly))
            continue;  // ended meanwhile
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (!platformThread(name))
            threads.append({tid, name});
    }
    return threads;
}

// Whether the object's class is one of Qt's own (an internal helper the application owns).
bool qtsOwn(const QObject* o)
{
    Dl_info info{};
    if (!dladdr(o->metaObject(), &info) || !info.dli_fname)
        return false;
    return QFileInfo(QFile::decodeName(info.dli_fname)).fileName().startsWith(QLatin1String("libQt"));
}

QList<QWidget*> leftWindows(QWidget* mainWindow)
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != mainWindow && !w->parentWidget() && !(qtsOwn(w) && !w->isVisible()))
            windows.append(w);
    return windows;
}

QList<QObject*> leftObjects()
{
    QList<QObject*> objects;
    if (!qApp)
        return objects;
    for (QObject* o : qApp->children())
        if (!o->isWidgetType() && (!qtsOwn(o) || qobject_cast<QThread*>(o)))
            objects.append(o);
    return objects;
}

QString describe(const QObject* o)
{
    QString text = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty())
        text += QLatin1Char(' ') + o->objectName();
    return text;
}

}  // namespace

QStringList sessionLeftovers(QWidget* mainWindow)
{
    QStringList said;
    for (QWidget* w : leftWindows(mainWindow))
        said << QStringLiteral("window %1 \"%2\"%3").arg(describe(w), w->windowTitle(),
                                                          w->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    for (QObject* o : leftObjects()) {
        auto* t = qobject_cast<QThread*>(o);
        said << QStringLiteral("object %1%2").arg(describe(o), t && t->isRunning() ? QStringLiteral(" (running)") : QString());
    }
    if (const int active = QThreadPool::globalInstance()->activeThreadCount())
        said << QStringLiteral("thread pool: %1 task(s) running").arg(active);
    for (const ThreadInfo& t : otherThreads())
        said << QStringLiteral("thread %1 %2").arg(t.tid, t.name);
    return said;
}

int runMainWindow(QWidget* mainWindow)
{
    // Closing the main window ends the program, also where a library left a window of its own open (the
    // application would otherwise wait for that one too).
    class CloseWatch : public QObject {
    public:
        explicit CloseWatch(QWidget* w) : QObject(w), m_window(w) {}
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (watched == m_window && e->type() == QEvent::Close) {
                // Whether the window accepted the close is known once it has handled the event.
                QMetaObject::invokeMethod(this, [this] {
                    if (m_window && !m_window->isVisible())
                        QCoreApplication::exit(0);
                }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        QPointer<QWidget> m_window;
    };
    QPointer<QWidget> window(mainWindow);
    auto* watch = new CloseWatch(mainWindow);
    mainWindow->installEventFilter(watch);
    giveKeyboardBackAfterDialogs();
    mainWindow->show();
    const int code = QApplication::exec();
    if (window)
        window->removeEventFilter(watch);
    return code;
}

void endSession(QWidget* mainWindow, int exitCode)
{
    for (const QString& line : sessionLeftovers(mainWindow))
        qCWarning(brix::log::platform()) << "still there at the end of the session:" << qPrintable(line);

    // The windows are hidden, not closed (a close may ask a question nobody is there to answer) nor
    // deleted (their owners may be a library's own); the application deletes its objects as it goes.
    for (QWidget* w : leftWindows(mainWindow))
        w->hide();
    QList<QPointer<QThread>> threads;
    for (QObject* o : leftObjects()) {
        if (auto* t = qobject_cast<QThread*>(o)) {
            // Deleted with the application while it runs, a QThread aborts the process: asked to stop,
            // waited for below, and the process ends without that deletion when it does not.
            t->requestInterruption();
            t->quit();
            threads.append(t);
        }
    }

    QDeadlineTimer deadline(kWorkerGraceMs);
    bool poolDone = QThreadPool::globalInstance()->waitForDone(int(qMax<qint64>(0, deadline.remainingTime())));
    bool threadsDone = true;
    for (const QPointer<QThread>& t : threads)
        if (t && !t->wait(deadline))
            threadsDone = false;
    QList<ThreadInfo> running = otherThreads();
    while (!running.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(50);
        running = otherThreads();
    }
    if (!poolDone || !threadsDone || !running.isEmpty()) {
        for (const QString& line : sessionLeftovers(mainWindow))
            qCWarning(brix::log::platform()) << "still running after" << kWorkerGraceMs << "ms:" << qPrintable(line);
        qCWarning(brix::log::platform()) << "ending the process without waiting for them";
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }

    // What remains is the application's and the libraries' own ending: should that hang still, the
    // process ends all the same.
    std::thread([exitCode] {
        std::this_thread::sleep_for(kEndingLimit);
        std::fprintf(stderr, "The program's ending took longer than %d s; ending it.\n", int(kEndingLimit.count()));
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }).detach();
}

}  // namespace brix::ui
