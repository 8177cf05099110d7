#pragma once
// Long work (an import, a print run, batch files, an upload, the quarterly update) runs on a worker
// thread while a progress window on the GUI thread keeps repainting, names the step under way and,
// where stopping is safe, offers Cancel. The window never freezes, and the caller's code reads as one
// straight call.
//
// The worker must not touch widgets. It opens its own database connection (brix::db hands each thread
// a handle of its own) and reports through the JobContext; anything that must ask the user runs through
// JobContext::onGui().

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace brix::ui {

// Thrown by JobContext::checkCancel() when the user asked to stop; the runner reports it as cancelled.
class JobCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class JobContext {
public:
    JobContext();
    ~JobContext();
    JobContext(const JobContext&) = delete;
    JobContext& operator=(const JobContext&) = delete;

    // The text the progress window shows ("Importing lots"); any thread.
    void setStep(const QString& text);
    // Progress within the step; maximum 0 shows a busy bar. Any thread.
    void setProgress(int value, int maximum);
    // True once the user pressed Cancel (only offered where the job said stopping is safe).
    bool cancelRequested() const;
    // Throws JobCancelled when the user asked to stop: call it only where stopping leaves nothing half done.
    void checkCancel() const;
    // Runs `fn` on the GUI thread and waits for it (a question to the user, a message box).
    void onGui(const std::function<void()>& fn);

    // For the runner and tests.
    struct State;
    std::shared_ptr<State> state() const { return m_state; }
    void requestCancel();

private:
    std::shared_ptr<State> m_state;
};

struct JobOptions {
    QString title;            // window title: what the work is ("Importing the previous version")
    QString firstStep;        // shown until the job names a step
    bool cancellable = false; // offer Cancel; the job must call checkCancel() where stopping is safe
    // False where the caller shows the progress itself (a splash it updates through onGui()): no window
    // of the runner's comes up, and the caller keeps its own windows from taking input meanwhile.
    bool progressWindow = true;
};

struct JobResult {
    bool ok = false;        // the work ran to its end without an exception
    bool cancelled = false; // it stopped at the user's request
    QString error;          // the message of the exception that ended it
};

// Runs `work` on a worker thread and shows the progress window (modal, over `parent`; none where the
// options say so) until it ends.
// Exceptions are caught and returned; nothing is thrown to the caller. Must be called on the GUI thread.
JobResult runJob(QWidget* parent, const JobOptions& options, const std::function<void(JobContext&)>& work);

// The object name of the progress window, so that tests can find it.
inline constexpr const char* kJobWindowName = "jobProgressWindow";

}  // namespace brix::ui
