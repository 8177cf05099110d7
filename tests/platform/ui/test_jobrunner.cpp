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
#include <QElapsedTimer>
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
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            if (working)
                ++ticksWhileWorking;
        });
        tick.start(10);

        QString seenStep;
        std::atomic<bool> stepSeen{false};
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
            QElapsedTimer waited;
            waited.start();
            while ((ticksWhileWorking < 20 || !stepSeen) && waited.elapsed() < 30000)
                QThread::msleep(5);
            working = false;
        });
        QVERIFY(r.ok);
        QVERIFY(onWorker);
        QCOMPARE(seenStep, QStringLiteral("Reading lots"));
        QVERIFY2(ticksWhileWorking >= 20, qPrintable(QString::number(ticksWhileWorking)));
        QVERIFY(!jobWindow());
    }

    void cancelStopsAtTheNextSafePoint()
    {
        QTimer::singleShot(300, this, [] {
            QDialog* w = jobWindow();
            QVERIFY(w);
            w->findChild<QPushButton*>(QStringLiteral("jobCancel"))->click();
        });
        QStringList done;
        JobOptions o{QStringLiteral("Import"), QString(), true};
        const JobResult r = runJob(nullptr, o, [&](JobContext& ctx) {
            for (int step = 1; step <= 50; ++step) {
                ctx.checkCancel();
                ctx.setStep(QStringLiteral("Step %1").arg(step));
                QThread::msleep(40);
                done << QString::number(step);  // a step, once begun, runs to its end
            }
        });
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok);
        QVERIFY(done.size() > 2 && done.size() < 50);
    }

    void escapeAndCloseDoNotStopAJobThatCannotStop()
    {
        QTimer::singleShot(250, this, [] {
            QDialog* w = jobWindow();
            QVERIFY(w);
            QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("jobCancel")));
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
        });
        const JobResult r = runJob(nullptr, {QStringLiteral("Upload"), QString()}, [&](JobContext& ctx) {
            QThread::msleep(500);
            ctx.checkCancel();
        });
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

    // A question asked before the progress window came up stays in front: the window waits for it.
    void questionAskedAtOnceIsNotCoveredByTheWindow()
    {
        bool windowSeenDuringQuestion = false;
        const JobResult r = runJob(nullptr, {QStringLiteral("x"), QString()}, [&](JobContext& ctx) {
            ctx.onGui([&] {
                QDialog box;
                QTimer look;
                connect(&look, &QTimer::timeout, &box, [&] { windowSeenDuringQuestion |= jobWindow() != nullptr; });
                look.start(20);
                QTimer::singleShot(500, &box, &QDialog::accept);
                box.exec();
            });
            QThread::msleep(300);
        });
        QVERIFY(r.ok);
        QVERIFY(!windowSeenDuringQuestion);
    }

    // Started from a modal dialog of the caller (the upload form), the window still comes up.
    void windowComesUpOverTheCallersDialog()
    {
        QDialog caller;
        bool windowSeen = false;
        QTimer::singleShot(0, &caller, [&] {
            const JobResult r = runJob(&caller, {QStringLiteral("x"), QString()}, [&](JobContext&) {
                QThread::msleep(600);
            });
            QVERIFY(r.ok);
            caller.accept();
        });
        QTimer look;
        connect(&look, &QTimer::timeout, this, [&] { windowSeen |= jobWindow() != nullptr; });
        look.start(20);
        caller.exec();
        QVERIFY(windowSeen);
    }
};

QTEST_MAIN(TestJobRunner)
#include "test_jobrunner.moc"
