/*
 * Runs a job's work on a std::thread while the GUI thread spins a local event loop that keeps a
 * progress window current. The worker writes its step, progress and cancel flag into a State
 * shared through JobContext, and the window polls that state every 50 ms. Cancel, Escape and the
 * close box only set the cancel flag, which the work sees at its next checkCancel. The window
 * comes up after 150 ms, and not while another modal box is up. When the work ends, the worker
 * fills the JobResult and posts a quit to the loop; runJob then joins the thread and hides the
 * window.
 */
#include "jobrunner.h"

#include "modalguard.h"
#include "windowkit.h"

#include "platform/db/database.h"

#include <QApplication>
#include <QPointer>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

Q_LOGGING_CATEGORY(lcJob, "brix.ui.job")

namespace brix::ui {

// The one state both threads touch: the step text sits under the mutex, while the numbers and the
// cancel flag are atomics read without it.
struct JobContext::State {
    mutable QMutex mutex;
    QString step;
    std::atomic<int> value{0};
    std::atomic<int> maximum{0};
    std::atomic<bool> cancel{false};
};

JobContext::JobContext() : m_state(std::make_shared<State>()) {}
JobContext::~JobContext() = default;

void JobContext::setStep(const QString& text)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->step = text;
    // A new step starts with a busy bar until the work reports progress for it.
    m_state->value = 0;
    m_state->maximum = 0;
}

void JobContext::setProgress(int value, int maximum)
{
    // These are two separate atomic stores, so refresh may pair a new maximum with an old value;
    // refresh bounds the value to the maximum.
    m_state->maximum = maximum;
    m_state->value = value;
}

bool JobContext::cancelRequested() const
{
    return m_state->cancel.load();
}

void JobContext::checkCancel() const
{
    if (cancelRequested())
        throw JobCancelled();
}

void JobContext::requestCancel()
{
    m_state->cancel = true;
}

void JobContext::onGui(const std::function<void()>& fn)
{
    // A blocking queued call made from the GUI thread would wait on its own thread, so fn runs
    // directly there.
    if (QThread::currentThread() == qApp->thread()) {
        fn();
        return;
    }
    // The worker waits here until the GUI thread's event loop, runJob's local loop, has run fn.
    QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
}

namespace {

// The window neither closes nor answers Escape by itself: both ask the job to stop where that is safe.
class ProgressWindow : public QDialog {
public:
    // The title hint without the other hints gives a bare title bar. m_ctx is a reference, so the
    // window must not outlive the JobContext it shows.
    ProgressWindow(QWidget* parent, const JobOptions& options, JobContext& ctx)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ctx(ctx),
          m_cancellable(options.cancellable)
    {
        setObjectName(QLatin1String(kJobWindowName));
        setWindowTitle(options.title);
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_step = new QLabel(options.firstStep, this);
        m_step->setObjectName(QStringLiteral("jobStep"));
        m_step->setMinimumWidth(360);
        m_step->setWordWrap(true);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("jobProgress"));
        // A 0..0 range shows a busy bar until refresh sees a maximum.
        m_bar->setRange(0, 0);
        layout->addWidget(m_step);
        layout->addWidget(m_bar);
        if (m_cancellable) {
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
            m_cancel = buttons->button(QDialogButtonBox::Cancel);
            m_cancel->setObjectName(QStringLiteral("jobCancel"));
            connect(m_cancel, &QPushButton::clicked, this, [this] { askStop(); });
            layout->addWidget(buttons);
        }
        layout->setSizeConstraint(QLayout::SetMinimumSize);
    }

    void refresh()
    {
        const auto state = m_ctx.state();
        QString step;
        {
            QMutexLocker lock(&state->mutex);
            step = state->step;
        }
        // An empty step leaves the shown text as it is, so askStop's stopping notice stays until
        // the job names a new step.
        if (!step.isEmpty() && step != m_step->text())
            m_step->setText(step);
        const int max = state->maximum.load();
        const int value = state->value.load();
        // The range is reset only when it changes; a maximum of 0 puts the bar back into busy
        // mode.
        if (m_bar->maximum() != max)
            m_bar->setRange(0, max);
        if (max > 0)
            m_bar->setValue(qBound(0, value, max));
    }

    void askStop()
    {
        // This also ignores a second press. m_cancel exists only when m_cancellable is set.
        if (!m_cancellable || m_ctx.cancelRequested())
            return;
        m_ctx.requestCancel();
        m_cancel->setEnabled(false);
        m_step->setText(tr("Stopping after the step under way..."));
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        askStop();
    }
    // A QDialog sends Escape to reject; here reject only asks the job to stop.
    void reject() override { askStop(); }

private:
    JobContext& m_ctx;
    bool m_cancellable;
    QLabel* m_step = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace

JobResult runJob(QWidget* parent, const JobOptions& options, const std::function<void(JobContext&)>& work)
{
    JobResult result;
    // ctx, result, loop and finished live on this frame, and the worker captures them by
    // reference; worker.join() below keeps them alive until the worker ends.
    JobContext ctx;
    if (!options.firstStep.isEmpty())
        ctx.setStep(options.firstStep);

    ProgressWindow window(parent, options, ctx);
    const KeyboardReturn caller(parent);
    QEventLoop loop;
    std::atomic<bool> finished{false};

    std::thread worker([&] {
        try {
            work(ctx);
            result.ok = true;
        } catch (const JobCancelled&) {
            result.cancelled = true;
        } catch (const brix::db::DbError& e) {
            result.error = e.message();
            qCWarning(lcJob) << "job" << options.title << "failed:" << result.error;
        } catch (const std::exception& e) {
            result.error = QString::fromUtf8(e.what());
            qCWarning(lcJob) << "job" << options.title << "failed:" << result.error;
        } catch (...) {
            result.error = QStringLiteral("An unexpected error ended the work.");
            qCWarning(lcJob) << "job" << options.title << "failed with an unknown exception";
        }
        // finished is set before the quit is posted, so the show timer never brings the window up
        // for a job that is already done.
        finished = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    // A short job ends before the window would only flash.
    QTimer showTimer;
    showTimer.setSingleShot(true);
    // The caller's own modal dialog (a job started from one) is no question of the job's.
    const QPointer<QWidget> callerModal = QApplication::activeModalWidget();
    QObject::connect(&showTimer, &QTimer::timeout, &window, [&] {
        if (finished || !options.progressWindow)
            return;
        // A question the job asked early is still up: the window must not come up over it.
        if (QWidget* box = QApplication::activeModalWidget(); box && box != &window && box != callerModal) {
            showTimer.start(150);
            return;
        }
        window.refresh();
        centreOver(&window, parent);
        window.show();
    });
    showTimer.start(150);

    QTimer refreshTimer;
    QObject::connect(&refreshTimer, &QTimer::timeout, &window, [&] { window.refresh(); });
    refreshTimer.start(50);

    // A job that is already done skips the loop; its queued quit is removed below.
    if (!finished)
        loop.exec(QEventLoop::DialogExec);
    worker.join();
    refreshTimer.stop();
    showTimer.stop();
    window.hide();
    caller.giveBack(&window);
    // A quit posted after the loop had already ended must not reach a later loop.
    QCoreApplication::removePostedEvents(&loop);
    return result;
}

}  // namespace brix::ui
