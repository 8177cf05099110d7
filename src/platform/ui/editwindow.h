#pragma once
// The one close guard of every edit window. The window owns whether its entries are changed and every
// way out: CLOSE, Cancel, Escape and the title bar's close box. Entries typed and not stored are let go
// only after "Cancel Changes?" is answered Yes (Enter answers No), except by Cancel in the modes where
// the form says it closes at once (cancelClosesAtOnce). A form says what "changed" means (setModified,
// with what it writes itself while loading held out by Loading), how it stores its entries, and, where
// Cancel does more than close, what Cancel does (cancelEdit) and what giving up an edit undoes
// (discardChanges). A window that closes only through its buttons refuses Escape and the close box
// altogether (setClosesOnlyThroughButtons). A desktop log-out asks every edit window holding entries
// its own question too (sessionMayEnd).

#include <QDialog>

class QAbstractButton;
class QCloseEvent;

namespace brix::ui {

class EditWindow : public QDialog {
    Q_OBJECT

public:
    explicit EditWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~EditWindow() override;

    bool isModified() const { return m_modified; }
    // Marks the entries changed (or stored); ignored while the form loads.
    void setModified(bool modified = true);

    // Holds the form's own filling of its fields out of the change state, until end() or the end of its
    // scope; nests.
    class Loading {
    public:
        explicit Loading(EditWindow& window) : m_window(&window) { ++m_window->m_loading; }
        ~Loading() { end(); }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;
        void end()
        {
            if (m_window)
                --m_window->m_loading;
            m_window = nullptr;
        }

    private:
        EditWindow* m_window;
    };
    bool isLoading() const { return m_loading > 0; }

    // The buttons that leave: CLOSE closes (asking first if entries are pending), Cancel runs cancelEdit().
    void setCloseButton(QAbstractButton* button);
    void setCancelButton(QAbstractButton* button);

    // With entries pending, asks `question`; true (and nothing pending any more) when they may go.
    bool confirmDiscard(const QString& question = QStringLiteral("Cancel Changes?"));

    // The question before this window's pending entries go when it is left by Escape or the close box,
    // and at the end of the desktop session: "Cancel Changes?" unless the form asks its own.
    virtual QString discardQuestion() const { return QStringLiteral("Cancel Changes?"); }

    // The desktop session ends: with entries pending, the window asks discardQuestion(); Yes gives them
    // up as leaving by the close box would (the window itself stays: the library call that opened it ends
    // with the program). False while the user keeps them.
    bool letGoAtSessionEnd();

    // Closes without asking: after a save, or once the user has agreed.
    void closeWindow(int result = QDialog::Accepted);

    // True once the window is on its way out (a save that finishes later must not reopen questions).
    bool isClosing() const { return m_closing; }

    // For a form whose Cancel reverts and stays open: with entries pending, Escape and the close box do
    // what Cancel does instead of asking and closing.
    void setEscapeCancels(bool on) { m_escapeCancels = on; }
    // What Escape and the close box give the caller with nothing pending (CLOSE gives Accepted).
    void setLeaveResult(int result) { m_leaveResult = result; }
    // For a window that closes only through its buttons: Escape and a close request of the window system
    // (the close box, Alt+F4) are refused, pending entries or not. Escape does nothing at all; the close
    // request is answered with `refusal` when it is not empty, else it too does nothing.
    // The buttons end the window through closeWindow() (or done()). An Escape that an open grid cell takes
    // stays the cell's: it takes back that cell's edit and the window does not see it.
    void setClosesOnlyThroughButtons(const QString& refusal = {});

signals:
    void modifiedChanged(bool modified);

public slots:
    // CLOSE: nothing pending, or the user lets it go: the window closes accepted.
    void closeClicked();
    // Cancel: where cancelClosesAtOnce() holds, the entries go and the window closes rejected at once,
    // without a question; otherwise see cancelEdit().
    void cancelClicked();

protected:
    // True in a mode where the form has nothing of its own stored to go back to (a new entry or a copy of
    // another not yet saved, an import not yet confirmed) and its Cancel closes at once. Read at each
    // press, so it follows the form's mode. Escape and the close box still ask before typed entries go.
    virtual bool cancelClosesAtOnce() const { return false; }
    // Cancel's work once the user agreed (or nothing was pending): by default the edit is given up and
    // the window closes. A form whose Cancel only reverts to what is stored overrides it.
    virtual void cancelEdit();
    // Undoes what the edit left behind outside the form (rows written for it before Save); called once
    // the user agreed to give the entries up and before the window closes. False (the form has said why)
    // keeps the window open with the entries still pending.
    virtual bool discardChanges() { return true; }

    // Escape, and the close box through closeEvent: with entries pending, "Cancel Changes?"; Yes gives
    // them up and closes rejected (or Cancel's work with its question, see setEscapeCancels); with
    // nothing pending the window closes with the leave result. A window that closes only through its
    // buttons stays.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Every way out but Cancel: closes at once with nothing pending (giving `cleanResult`), else asks first.
    void leave(int cleanResult);
    // After the user let the entries go: false, with them pending again, when their traces could not be undone.
    bool giveUp();

    bool m_modified = false;
    bool m_escapeCancels = false;
    bool m_buttonsOnly = false;
    QString m_refusal;
    int m_leaveResult = QDialog::Accepted;
    bool m_closing = false;
    bool m_asking = false;
    int m_loading = 0;
};

// The answer of this process to the end of the desktop session (the session manager's save request at a
// log-out, QGuiApplication::commitDataRequest): every edit window holding entries not stored, whichever
// library opened it, shown or hidden for a call of its own, is asked through letGoAtSessionEnd, the
// innermost first. True when the session may end; false as soon as the user keeps a window's entries
// (the log-out is then to be cancelled). `interactionAllowed`: what the session manager granted; without
// it nothing is asked and the answer is true (see the definition).
bool sessionMayEnd(bool interactionAllowed);
// True while an edit window holds entries not stored: only then is the session manager asked for leave
// to interact, which holds up the other programs' log-out.
bool editEntriesPending();
// Answers the session manager's save requests of this program's application object through
// sessionMayEnd. Call once, after the application object is made.
void askEditWindowsAtSessionEnd();

}  // namespace brix::ui
