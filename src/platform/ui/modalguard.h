#pragma once
// A form that calls a library whose form is modal hides itself for the call and shows itself again
// afterwards, also when the call fails or throws. A dialog that hides itself so must have been started
// with runModal() (modalrun.h): QDialog::exec() ends as soon as its dialog is hidden.

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace brix::ui {

// A window shown again is not given the keyboard by the window manager, and the window under a dialog or
// box that closes is not always given it back: the user would have to click it before typing. So the
// window that had the keyboard when another was opened over it, or that was hidden for a call, takes it
// back when that is over.
class KeyboardReturn {
public:
    // Notes the window that has the keyboard now; where none has it (it is just being shown again),
    // `fallback`'s window, else the modal window in front.
    explicit KeyboardReturn(QWidget* fallback = nullptr) : m_window(QApplication::activeWindow())
    {
        if (!m_window && fallback)
            m_window = fallback->window();
        if (!m_window)
            m_window = QApplication::activeModalWidget();
    }
    // Gives the noted window the keyboard again, unless it is not shown or the keyboard went to another
    // window of the program meanwhile (`leaving`, the window now going away, does not count).
    void giveBack(const QWidget* leaving = nullptr) const { giveBackTo(m_window, leaving); }
    static void giveBackTo(QWidget* window, const QWidget* leaving = nullptr)
    {
        if (!window || !window->isVisible() || window == leaving)
            return;
        QWidget* active = QApplication::activeWindow();
        if (active && active != window && active != leaving && active->isVisible())
            return;
        window->raise();
        window->activateWindow();
        // Where the system never took the keyboard from the window (hidden and shown again with nothing
        // in between), no activation comes back for it: Qt's widgets alone forgot it when it was hidden.
        if (QApplication::activeWindow() != window && QGuiApplication::focusWindow()
            && QGuiApplication::focusWindow() == window->windowHandle())
            QApplication::setActiveWindow(window);
    }

private:
    QPointer<QWidget> m_window;
};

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
        if (m_widget) {
            m_widget->show();
            KeyboardReturn::giveBackTo(m_widget);
        }
        QGuiApplication::setQuitOnLastWindowClosed(m_quitOnLastClosed);
    }
    HideWhileModal(const HideWhileModal&) = delete;
    HideWhileModal& operator=(const HideWhileModal&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_quitOnLastClosed;
};

}  // namespace brix::ui
