#include "platform/ui/editwindow.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkit.h"

#include <QAbstractButton>
#include <QCloseEvent>

namespace brix::ui {

EditWindow::EditWindow(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    keepAltKeysOutOfFields();
    enterPressesTheFocusedButton();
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
    if (!confirmDiscard() || !giveUp())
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
    if (m_buttonsOnly) {
        if (!m_refusal.isEmpty())
            MessageBox::information(this, m_refusal);
        return;
    }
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
    reject();
}

}  // namespace brix::ui

#include "moc_editwindow.cpp"
