#pragma once
// Plays the user on modal dialogs. A step that finds a control missing notes it and closes the dialog,
// so a broken form fails the test instead of hanging it; pending steps die with the driver.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace brixtest {

class DialogDriver : public QObject {
public:
    QStringList problems;

    // Runs `step` once the dialog named `name` is the modal widget in front.
    void when(const QString& name, std::function<void(QDialog*)> step, int tries = 500)
    {
        QTimer::singleShot(tries == 500 ? 0 : 10, this, [this, name, step, tries] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dlg && dlg->objectName() == name) {
                step(dlg);
            } else if (tries > 0) {
                when(name, step, tries - 1);
            } else {
                problems << QStringLiteral("%1 never came up").arg(name);
                if (dlg)
                    dlg->reject();
            }
        });
    }

    template <typename T>
    T* find(QDialog* dlg, const char* name)
    {
        T* w = dlg->findChild<T*>(QLatin1String(name));
        if (!w) {
            problems << QStringLiteral("%1 has no %2").arg(dlg->objectName(), QLatin1String(name));
            dlg->reject();
        }
        return w;
    }
    void click(QDialog* dlg, const char* button)
    {
        if (auto* b = find<QPushButton>(dlg, button))
            b->click();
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
};

}  // namespace brixtest
