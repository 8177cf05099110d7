#pragma once
// The change state of an editor of these lists (meter, probe, lot). While the entries are not stored,
// the panel with Save and Cancel shows and Save answers Enter; otherwise the panel with CLOSE shows and
// CLOSE answers Enter. What the form itself writes into its fields while loading is no change. Entries
// the user typed and did not store are given up only when the user says so ("Cancel Changes?").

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

class EditState {
public:
    // The panels of the form and their first buttons; call once the form's controls exist.
    void setPanels(QWidget* editPanel, QPushButton* save, QWidget* closePanel, QPushButton* close);

    // Holds the form's loading for its lifetime; nests.
    class Loading {
    public:
        explicit Loading(EditState& state) : m_state(state) { ++m_state.m_loading; }
        ~Loading() { --m_state.m_loading; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        EditState& m_state;
    };
    bool isLoading() const { return m_loading > 0; }

    // The entries are not stored (a new record is not stored until its first save).
    bool changed() const { return m_changed; }
    // The user has changed an entry since the form was loaded or last saved.
    bool edited() const { return m_edited; }

    // A record just loaded or saved: nothing pending.
    void stored();
    // A new record: not stored, but nothing typed yet.
    void startNew();
    // The user changed an entry; false (nothing marked) while the form is loading.
    bool userChanged();

    // Shows the panel that fits the state and makes its first button answer Enter.
    void showPanels();

    // Leaving the form (Cancel, Escape, the close box) with entries typed and not stored asks "Cancel
    // Changes?" (the edit stays on No); true when the form may go.
    bool mayLeave(QWidget* form) const;

private:
    EditPanels m_panels;
    int m_loading = 0;
    bool m_changed = false;
    bool m_edited = false;
};

}  // namespace reflists
