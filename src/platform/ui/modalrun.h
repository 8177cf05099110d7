#pragma once
// Runs a dialog modally in a way that survives the dialog hiding itself. QDialog::exec() ends its loop
// as soon as the dialog is hidden, but a list that hides itself while its editor or another library's
// form is up must go on waiting for its own OK or Cancel.

#include "platform/ui/modalguard.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace brix::ui {

// Shows `dialog` application-modal and returns its result once it is finished (accept, reject, done);
// the window that opened it has the keyboard again then.
inline int runModal(QDialog& dialog)
{
    const KeyboardReturn opener(dialog.parentWidget());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(QDialog::Rejected);
    QEventLoop loop;
    bool finished = false;
    const auto connection = QObject::connect(&dialog, &QDialog::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    dialog.show();
    if (!finished)
        loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(connection);
    opener.giveBack(&dialog);
    return dialog.result();
}

}  // namespace brix::ui
