// Long work on a worker thread: the GUI thread keeps going, the window names the step, Cancel stops
// only where the job allows it, and failures come back as results.

#include "platform/db/database.h"
#include "support/brixtest.h"
#include "platform/ui/jobrunner.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QTimer>
#include <QtTest>

#include <atomic>

using brix::ui::JobContext;
using brix::ui::JobOptions;
using brix::ui::JobResult;
using brix::ui::runJob;

namespace {
QDialog* jobWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(brix::ui::kJobWindowName) && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// How long a job of these tests waits for what the test does on the GUI thread before it gives up and lets
// the test fail: never reached unless the runner hangs, however busy the machine.
constexpr qint64 kGiveUpMs = 60000;

// Something the GUI thread sees happen, that a job waits for on its worker: woken when it happens (or after
// kGiveUpMs, which lets a hung runner fail the test), never by polling.
class Happened {
public:
    void set()
    {
        const QMutexLocker lock(&m_mutex);
        m_set = true;
        m_changed.wakeAll();
    }
    explicit operator bool() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_set;
    }
    void waitOnWorker() const
    {
        QMutexLocker lock(&m_mutex);
        QDeadlineTimer deadline(kGiveUpMs);
        while (!m_set && m_changed.wait(&m_mutex, deadline)) {
        }
    }

private:
    mutable QMutex m_mutex;
    mutable QWaitCondition m_changed;
    bool m_set = false;
};
}  // namespace

class TestJobRunner : public QObject {
    Q_OBJECT

private slots:
    void guiKeepsRunningAndStepIsShown()
    {
        // The user's loop ticks while the work waits for it: a loop that ran only at the end would leave
        // the work waiting out its half minute.
        std::atomic<bool> working{false};
        std::atomic<int> ticksWhileWorking{0};
        std::atomic<bool> stepSeen{false};
        Happened enough;  // 20 ticks while working, and the step shown
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            if (working)
                ++ticksWhileWorking;
            if (ticksWhileWorking >= 20 && stepSeen)
                enough.set();
        });
        tick.start(10);

        QString seenStep;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (QDialog* w = jobWindow()) {
                seenStep = w->findChild<QLabel*>(QStringLiteral("jobStep"))->text();
                stepSeen = seenStep == QLatin1String("Reading lots");
            }
        });
        look.start(20);

        std::atomic<bool> onWorker{false};
        const JobResult r = runJob(nullptr, {QStringLiteral("Working"), QStringLiteral("Starting")}, [&](JobContext& ctx) {
            onWorker = QThread::currentThread() != qApp->thread();
            ctx.setStep(QStringLiteral("Reading lots"));
            working = true;
            enough.waitOnWorker();
            working = false;
        });
        QVERIFY(r.ok);
        QVERIFY(onWorker);
        QCOMPARE(seenStep, QStringLiteral("Reading lots"));
        QVERIFY2(ticksWhileWorking >= 20, qPrintable(QString::number(ticksWhileWorking)));
        QVERIFY(!jobWindow());
    }

    // Cancel pressed while the third step works: that step runs to its end, the fourth never begins.
    void cancelStopsAtTheNextSafePoint()
    {
        std::atomic<int> begun{0};
        Happened pressed;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            QDialog* w = jobWindow();
            if (!w || begun < 3 || pressed)
                return;
            w->findChild<QPushButton*>(QStringLiteral("jobCancel"))->click();
            pressed.set();
        });
        look.start(20);
        QStringList done;
        JobOptions o{QStringLiteral("Import"), QString(), true};
        const JobResult r = runJob(nullptr, o, [&](JobContext& ctx) {
            for (int step = 1; step <= 50; ++step) {
                ctx.checkCancel();
                ctx.setStep(QStringLiteral("Step %1").arg(step));
                begun = step;
                if (step == 3)
                    pressed.waitOnWorker();
                done << QString::number(step);  // a step, once begun, runs to its end
            }
        });
        QVERIFY(bool(pressed));
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok);
        QCOMPARE(done, (QStringList{"1", "2", "3"}));
    }

    void escapeAndCloseDoNotStopAJobThatCannotStop()
    {
        Happened tried;
        bool cancelOffered = true;
        bool shownAfter = false;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            QDialog* w = jobWindow();
            if (!w || tried)
                return;
            cancelOffered = w->findChild<QPushButton*>(QStringLiteral("jobCancel")) != nullptr;
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
            shownAfter = w->isVisible();
            tried.set();
        });
        look.start(20);
        const JobResult r = runJob(nullptr, {QStringLiteral("Upload"), QString()}, [&](JobContext& ctx) {
            tried.waitOnWorker();
            ctx.checkCancel();
        });
        QVERIFY(bool(tried));
        QVERIFY(!cancelOffered);
        QVERIFY(shownAfter);
        QVERIFY(r.ok);
    }

    void failuresComeBackAsResults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("database") << 0 << QStringLiteral("The disk is full.");
        QTest::newRow("standard") << 1 << QStringLiteral("bad value");
        QTest::newRow("unknown") << 2 << QStringLiteral("An unexpected error ended the work.");
    }
    void failuresComeBackAsResults()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        const JobResult r = runJob(nullptr, {QStringLiteral("x"), QString()}, [&](JobContext&) {
            if (kind == 0)
                throw brix::db::DbError(QStringLiteral("The disk is full."));
            if (kind == 1)
                throw std::runtime_error("bad value");
            throw 42;
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QCOMPARE(r.error, message);
    }

    void workerHasItsOwnDatabaseHandle()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const brix::db::Connection gui = program.db();
        const int before = brix::db::cachedConnectionCount();
        sqlite3* workerRaw = nullptr;
        const JobResult r = runJob(nullptr, {QStringLiteral("x"), QString()}, [&](JobContext&) {
            const brix::db::Connection db = program.db();
            workerRaw = db.raw();
            // The worker's transaction does not open one on the GUI thread's handle.
            brix::db::Transaction t(db);
            db.exec(QStringLiteral("INSERT INTO scratch DEFAULT VALUES"));
            if (gui.inTransaction())
                throw std::runtime_error("the GUI handle joined the worker's transaction");
            t.commit();
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(workerRaw && workerRaw != gui.raw());
        // The worker's handle went with its thread.
        QCOMPARE(brix::db::cachedConnectionCount(), before);
    }

    void onGuiRunsOnTheGuiThread()
    {
        bool onGui = false;
        const JobResult r = runJob(nullptr, {QStringLiteral("x"), QString()}, [&](JobContext& ctx) {
            ctx.onGui([&] { onGui = QThread::currentThread() == qApp->thread(); });
        });
        QVERIFY(r.ok);
        QVERIFY(onGui);
    }

    // A question asked before the progress window came up stays in front: the window waits for it, and
    // comes up once it has been answered.
    void questionAskedAtOnceIsNotCoveredByTheWindow()
    {
        bool windowUpAtQuestion = false;
        bool windowSeenDuringQuestion = false;
        std::atomic<bool> asked{false};
        Happened windowAfter;
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (asked && jobWindow())
                windowAfter.set();
        });
        look.start(20);
        // The job's question comes first, however late its thread gets a core: until it is up, the GUI thread
        // takes posted calls only (the question is one), no timers (the window's is one).
        QMetaObject::invokeMethod(qApp, [&] {
            while (!asked)
                QCoreApplication::sendPostedEvents();
        }, Qt::QueuedConnection);
        const JobResult r = runJob(nullptr, {QStringLiteral("x"), QString()}, [&](JobContext& ctx) {
            ctx.onGui([&] {
                windowUpAtQuestion = jobWindow() != nullptr;
                QDialog box;
                QTimer lookDuring;
                connect(&lookDuring, &QTimer::timeout, &box, [&] { windowSeenDuringQuestion |= jobWindow() != nullptr; });
                lookDuring.start(20);
                // Up for longer than the window's own wait: it came while the question was up, and kept away.
                QTimer::singleShot(500, &box, &QDialog::accept);
                asked = true;
                box.exec();
            });
            windowAfter.waitOnWorker();
        });
        QVERIFY(r.ok);
        QVERIFY(!windowUpAtQuestion);
        QVERIFY(!windowSeenDuringQuestion);
        QVERIFY(bool(windowAfter));
    }

    // Started from a modal dialog of the caller (the upload form), the window still comes up.
    void windowComesUpOverTheCallersDialog()
    {
        QDialog caller;
        Happened windowSeen;
        QTimer::singleShot(0, &caller, [&] {
            // The job ends once the window has come up, however long that takes on a busy machine.
            const JobResult r = runJob(&caller, {QStringLiteral("x"), QString()}, [&](JobContext&) {
                windowSeen.waitOnWorker();
            });
            QVERIFY(r.ok);
            caller.accept();
        });
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] {
            if (jobWindow())
                windowSeen.set();
        });
        look.start(20);
        caller.exec();
        QVERIFY(bool(windowSeen));
    }
};

QTEST_MAIN(TestJobRunner)
#include "test_jobrunner.moc"
