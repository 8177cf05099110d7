#pragma once
// A form that calls a library whose form is modal hides itself for the call and shows itself again
// afterwards, also when the call fails or throws. A dialog that hides itself so must have been started
// with runModal() (modalrun.h): QDialog::exec() ends as soon as its dialog is hidden.

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace brix::ui {

// While the form is hidden, a box the called library shows may be the only window left: closing it must
// not end the program, so the application does not quit on its last window closed until the form is
// back on screen.
class HideWhileModal {
public:
    explicit HideWhileModal(QWidget* w) : m_widget(w), m_quitOnLastClosed(QGuiApplication::quitOnLastWindowClosed())
    {
        if (m_widget) {
            QGuiApplication::setQuitOnLastWindowClosed(false);
            m_widget->hide();
        }
    }
    ~HideWhileModal()
    {
        if (m_widget)
            m_widget->show();
        QGuiApplication::setQuitOnLastWindowClosed(m_quitOnLastClosed);
    }
    HideWhileModal(const HideWhileModal&) = delete;
    HideWhileModal& operator=(const HideWhileModal&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_quitOnLastClosed;
};

}  // namespace brix::ui
