#pragma once
// Plays the user on modal dialogs and notes what went wrong in `problems`, which the test checks: a
// dialog that never comes, or a step that finds a control missing, notes it and closes the dialog, so a
// broken form fails the test instead of hanging it. Pending steps die with the driver.

#include "support/brixtest.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <functional>
#include <source_location>

namespace brixtest {

class DialogDriver : public QObject {
public:
    QStringList problems;

    // Runs `step` once the dialog named `name` is the modal widget in front (brixtest::waitForModal,
    // looking for tries x 10 ms); one that never comes is a problem, not a failure of its own.
    void when(const QString& name, std::function<void(QDialog*)> step, int tries = kModalDeadlineMs / 10,
              std::source_location where = std::source_location::current())
    {
        ModalWait wait;
        wait.what = name;
        wait.matches = [name](QWidget* w) { return qobject_cast<QDialog*>(w) && w->objectName() == name; };
        wait.act = [step = std::move(step)](QWidget* w) { step(static_cast<QDialog*>(w)); };
        wait.deadlineMs = tries * 10;
        wait.owner = this;
        wait.giveUp = [this](const QString& why) { problems << why; };
        waitForModal(std::move(wait), where);
    }

    template <typename T>
    T* find(QDialog* dlg, const char* name)
    {
        T* w = dlg->findChild<T*>(QLatin1String(name));
        if (!w) {
            problems << QStringLiteral("%1 has no %2").arg(dlg->objectName(), QLatin1String(name));
            dlg->reject();
            // A window that closes only through its own buttons refuses Escape: it is ended all the same,
            // so that the test fails instead of hanging.
            if (dlg->isVisible())
                dlg->done(QDialog::Rejected);
        }
        return w;
    }
    void click(QDialog* dlg, const char* button)
    {
        if (auto* b = find<QPushButton>(dlg, button))
            b->click();
    }
    // Leaves an edit window the way a user picks: "CLOSE" (btClose), "Cancel" (btCancel), "Escape" (pressed
    // in `escapeTarget`, the window itself unless given) or anything else for the close box.
    void leave(QDialog* dlg, const QString& way, QWidget* escapeTarget = nullptr)
    {
        if (way == QLatin1String("CLOSE"))
            click(dlg, "btClose");
        else if (way == QLatin1String("Cancel"))
            click(dlg, "btCancel");
        else if (way == QLatin1String("Escape"))
            QTest::keyClick(escapeTarget ? escapeTarget : dlg, Qt::Key_Escape);
        else
            dlg->close();
    }
    bool enabled(QDialog* dlg, const char* button)
    {
        auto* b = find<QPushButton>(dlg, button);
        return b && b->isEnabled();
    }
    bool shown(QDialog* dlg, const char* panel)
    {
        auto* w = find<QWidget>(dlg, panel);
        return w && w->isVisibleTo(dlg);
    }
    void type(QDialog* dlg, const char* field, const QString& text)
    {
        if (auto* e = find<QLineEdit>(dlg, field))
            e->setText(text);
    }
    // Types `keys` into the field (a line edit, or the edit of a field with buttons) as the keyboard
    // does, over what it held: each key passes the field's own rules (validator, length) as typed.
    void keys(QDialog* dlg, const char* field, const QString& keys)
    {
        if (auto* e = editOf(find<QWidget>(dlg, field))) {
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, keys);
        }
    }
    static QLineEdit* editOf(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e;
        return w ? w->findChild<QLineEdit*>() : nullptr;
    }
};

}  // namespace brixtest
