#include "platform/ui/editwindow.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QSessionManager>

#include <algorithm>

namespace brix::ui {

EditWindow::EditWindow(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    keepAltKeysOutOfFields();
    enterPressesTheFocusedButton();
    giveKeyboardBackAfterDialogs();
    keepLabelsWithTheirFields();
}

// The form's own parts are destroyed before this runs; its fields go after, and the one holding the focus
// would report being left (editingFinished of a plain line edit) to a handler of the form. Nothing a
// field says from here on reaches the form.
EditWindow::~EditWindow()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
}

void EditWindow::setModified(bool modified)
{
    if (m_loading > 0 || m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void EditWindow::setClosesOnlyThroughButtons(const QString& refusal)
{
    m_buttonsOnly = true;
    m_refusal = refusal;
}

void EditWindow::setCloseButton(QAbstractButton* button)
{
    connect(button, &QAbstractButton::clicked, this, &EditWindow::closeClicked);
}

void EditWindow::setCancelButton(QAbstractButton* button)
{
    connect(button, &QAbstractButton::clicked, this, &EditWindow::cancelClicked);
}

bool EditWindow::confirmDiscard(const QString& question)
{
    if (!m_modified)
        return true;
    // A second Escape while the question is up must not stack another question.
    if (m_asking)
        return false;
    m_asking = true;
    const bool yes = MessageBox::question(this, question);
    m_asking = false;
    if (yes)
        setModified(false);
    return yes;
}

void EditWindow::closeWindow(int result)
{
    m_closing = true;
    done(result);
}

bool EditWindow::giveUp()
{
    if (discardChanges())
        return true;
    setModified();
    return false;
}

void EditWindow::leave(int cleanResult)
{
    if (m_closing)
        return;
    if (!m_modified) {
        closeWindow(cleanResult);
        return;
    }
    if (!confirmDiscard(discardQuestion()) || !giveUp())
        return;
    closeWindow(QDialog::Rejected);
}

void EditWindow::closeClicked()
{
    leave(QDialog::Accepted);
}

void EditWindow::cancelClicked()
{
    if (m_closing)
        return;
    if (!cancelClosesAtOnce()) {
        cancelEdit();
        return;
    }
    const bool pending = m_modified;
    setModified(false);
    if (pending && !giveUp())
        return;
    closeWindow(QDialog::Rejected);
}

void EditWindow::cancelEdit()
{
    const bool pending = m_modified;
    if (!confirmDiscard())
        return;
    if (pending && !giveUp())
        return;
    closeWindow(QDialog::Rejected);
}

void EditWindow::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Escape says nothing in a window that closes only through its buttons: its refusal answers the
    // window system's close request alone.
    if (m_buttonsOnly)
        return;
    if (m_escapeCancels && m_modified)
        cancelEdit();
    else
        leave(m_leaveResult);
}

void EditWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    if (m_buttonsOnly) {
        if (!m_refusal.isEmpty())
            MessageBox::information(this, m_refusal);
        return;
    }
    reject();
}

bool EditWindow::letGoAtSessionEnd()
{
    if (!m_modified || m_closing)
        return true;
    // The window's own question, as leaving it would ask. One already up for this window (the user
    // pressed Escape as the log-out came) is not stacked: the entries are kept until it is answered.
    return confirmDiscard(discardQuestion()) && giveUp();
}

namespace {

// The edit windows holding entries not stored, the innermost (the one opened last over the others) first.
QList<QPointer<EditWindow>> pendingEditWindows()
{
    QList<QPair<int, EditWindow*>> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* e = qobject_cast<EditWindow*>(w);
        if (!e || !e->isModified() || e->isClosing())
            continue;
        int depth = 0;
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
            ++depth;
        found.append({depth, e});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<QPointer<EditWindow>> windows;
    for (const auto& f : found)
        windows.append(f.second);
    return windows;
}

}  // namespace

bool editEntriesPending()
{
    return !pendingEditWindows().isEmpty();
}

bool sessionMayEnd(bool interactionAllowed)
{
    // Without leave to interact the session manager holds every input back and ends the program
    // whatever it is told (a cancel may only follow the user's answer): nothing is asked, nothing is
    // stored, and the session ends. The database holds what was last saved, whole, since every save is
    // one transaction; the entries typed since go with the program, as they would at a power cut.
    if (!interactionAllowed)
        return true;
    for (const QPointer<EditWindow>& w : pendingEditWindows()) {
        // A window closed by an answer to another one's question has nothing left to ask.
        if (w && !w->letGoAtSessionEnd())
            return false;
    }
    return true;
}

void askEditWindowsAtSessionEnd()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& manager) {
        // Leave to interact holds up the log-out of every other program until it is given: asked for
        // only when there is something to lose.
        if (!editEntriesPending())
            return;
        if (!sessionMayEnd(manager.allowsInteraction()))
            manager.cancel();
    }, Qt::DirectConnection);
}

}  // namespace brix::ui

#include "moc_editwindow.cpp"
