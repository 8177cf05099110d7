#include "editstatesrc.h"

#include "platform/ui/messagebox.h"

#include <QPushButton>

namespace reflists {

void EditState::setPanels(QWidget* editPanel, QPushButton* save, QWidget* closePanel, QPushButton* close)
{
    m_editPanel = editPanel;
    m_save = save;
    m_closePanel = closePanel;
    m_close = close;
    showPanels();
}

void EditState::stored()
{
    m_changed = false;
    m_edited = false;
    showPanels();
}

void EditState::startNew()
{
    m_changed = true;
    m_edited = false;
    showPanels();
}

bool EditState::userChanged()
{
    if (isLoading())
        return false;
    m_changed = true;
    m_edited = true;
    showPanels();
    return true;
}

void EditState::showPanels()
{
    if (m_editPanel)
        m_editPanel->setVisible(m_changed);
    if (m_closePanel)
        m_closePanel->setVisible(!m_changed);
    if (m_save)
        m_save->setDefault(m_changed);
    if (m_close)
        m_close->setDefault(!m_changed);
}

bool EditState::mayLeave(QWidget* form) const
{
    return !m_edited || brix::ui::MessageBox::question(form, QStringLiteral("Cancel Changes?"));
}

}  // namespace reflists
