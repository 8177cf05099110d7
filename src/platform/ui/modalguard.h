#pragma once
// A form that calls a library whose form is modal hides itself for the call and shows itself again
// afterwards, also when the call fails or throws. A dialog that hides itself so must have been started
// with runModal() (modalrun.h): QDialog::exec() ends as soon as its dialog is hidden.

#include <QPointer>
#include <QWidget>

namespace brix::ui {

class HideWhileModal {
public:
    explicit HideWhileModal(QWidget* w) : m_widget(w)
    {
        if (m_widget)
            m_widget->hide();
    }
    ~HideWhileModal()
    {
        if (m_widget)
            m_widget->show();
    }
    HideWhileModal(const HideWhileModal&) = delete;
    HideWhileModal& operator=(const HideWhileModal&) = delete;

private:
    QPointer<QWidget> m_widget;
};

}  // namespace brix::ui
