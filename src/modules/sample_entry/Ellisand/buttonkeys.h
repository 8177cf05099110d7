#pragma once
// The glyph button of a button edit takes no focus, so the detail forms open it from the keyboard too:
// F4 or Alt+Down in the field, and on a field that cannot be typed into also Space and a double click.

#include "platform/ui/buttonedit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QToolButton>

namespace ellisand {

class ButtonKeys : public QObject {
public:
    explicit ButtonKeys(brix::ui::ButtonEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The field is asked only about a key or a double click: the filter also sees the events of the
        // field's destruction, when its members are gone.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::MouseButtonDblClick)
            return false;
        if (watched != m_edit->lineEdit() || m_edit->buttonCount() == 0 || !m_edit->isButtonVisible(0))
            return false;
        bool open = false;
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            open = k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) ||
                   (k->key() == Qt::Key_Space && m_edit->isReadOnly());
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            open = m_edit->isReadOnly();
        }
        if (!open)
            return false;
        m_edit->button(0)->click();
        return true;
    }

private:
    brix::ui::ButtonEdit* m_edit;
};

inline void openButtonByKey(brix::ui::ButtonEdit* edit)
{
    new ButtonKeys(edit);
}

}  // namespace ellisand
