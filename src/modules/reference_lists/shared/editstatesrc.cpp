#include "editstatesrc.h"

#include <QPushButton>

namespace reflists {

void EditPanels::setPanels(QWidget* editPanel, QPushButton* save, QWidget* closePanel, QPushButton* close)
{
    m_editPanel = editPanel;
    m_save = save;
    m_closePanel = closePanel;
    m_close = close;
}

void EditPanels::show(bool changed)
{
    // The panel going away is hidden first: a child shown lays its window out at once, and with both
    // panels shown for that moment the window would grow by one panel and stay grown.
    QWidget* going = changed ? m_closePanel.data() : m_editPanel.data();
    QWidget* coming = changed ? m_editPanel.data() : m_closePanel.data();
    if (going)
        going->setVisible(false);
    if (coming)
        coming->setVisible(true);
    if (m_save)
        m_save->setDefault(changed);
    if (m_close)
        m_close->setDefault(!changed);
}

}  // namespace reflists
