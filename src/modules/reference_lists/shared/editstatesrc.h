#pragma once
// The button panels of an editor of these lists (meter, probe, lot); the editor's changed state and its
// ways out are the shared edit window's.

#include <QPointer>

class QPushButton;
class QWidget;

namespace reflists {

// The two button panels of an editor of these lists: while the entries are not stored, the panel with
// Save and Cancel shows and Save answers Enter; otherwise the panel with CLOSE shows and CLOSE answers
// Enter.
class EditPanels {
public:
    // The panels of the form and their first buttons; call once the form's controls exist.
    void setPanels(QWidget* editPanel, QPushButton* save, QWidget* closePanel, QPushButton* close);
    void show(bool changed);

private:
    QPointer<QWidget> m_editPanel;
    QPointer<QPushButton> m_save;
    QPointer<QWidget> m_closePanel;
    QPointer<QPushButton> m_close;
};

}  // namespace reflists
