#pragma once
// The add/edit window of one row of a lab-request pick-list (a project, a user code, a collector, a
// proposal; also fits the lab-code, schedule and container lists): one edit a column, Save and Cancel.
// A save is one statement in one transaction; a save the database refuses says why and keeps the
// window open with what was typed. Cancel gives the row up and closes at once. The window closes only
// through Save and Cancel: Escape and the close box change nothing.

#include "platform/ui/editwindow.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class PickListGrid;
class QLineEdit;

namespace Ui {
class TPickListEntryForm;
}

namespace labreq {

// One column the window edits.
struct EntryField {
    QString column;      // "Account"
    QString label;       // "Project Account"
    QString objectName;  // "dbProjectAccount"
    // Letters and digits only, letters in upper case (other typed characters are dropped; editing keys
    // such as Backspace, Delete and the arrows work as always).
    bool upperAlnum = false;
    // Why a typed value cannot be stored (empty: it can); Save then names it and writes nothing.
    std::function<QString(const QString& text)> refusal = {};
    // The most characters a lab request holds of it (0: no limit). A longer value turns the field red as
    // it is typed and is refused on Save: a pick would store it cut.
    int width = 0;
};

struct EntryWindowLayout {
    QString objectName;   // "TAddProjectForm"
    QString table;        // "LU_Project"
    QString keyColumn;    // "projectid"; "rowid" for a table without a key of its own
    QList<EntryField> fields;
    QString addCaption;   // "ADD PROJECT ACCOUNT INFORMATION"
    QString editCaption;  // "EDIT PROJECT ACCOUNT INFORMATION"
    QString addButton = QStringLiteral("ADD");
    QString editButton = QStringLiteral("SAVE");
    bool clearsFavorite = false;   // a save writes favorite = 0 (favourites are set in the list)
    bool stampsUpdateTag = false;  // a save writes UpDateTag = now
    // The message when the row to edit is gone (then the window adds a new row instead); given the
    // row's values as the list showed them. Empty: the window says nothing and adds.
    std::function<QString(const QVariantMap& listed)> missingText;
};

class PickListEntryForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    PickListEntryForm(const EntryWindowLayout& entryLayout, QWidget* parent = nullptr);
    ~PickListEntryForm() override;

    void addRow();
    // Edits the row with `key`; when it is gone, tells so (missingText) and adds instead.
    void editRow(const QVariant& key, const QVariantMap& listed = {});

    bool isAdding() const { return m_adding; }
    // True once Save stored the row; key() is then the stored row's key.
    bool saved() const { return m_saved; }
    QVariant key() const { return m_key; }
    QLineEdit* field(const QString& column) const;

protected:
    bool cancelClosesAtOnce() const override { return true; }

private slots:
    void btSaveClick();

private:
    void setMode(bool adding);
    bool save();

    std::unique_ptr<Ui::TPickListEntryForm> ui;
    EntryWindowLayout m_layout;
    QList<QLineEdit*> m_edits;
    QVariant m_key;
    bool m_adding = true;
    bool m_saved = false;
};

// Opens the add window (`adding`) or the edit window of the row `key` over `parent`, modally; the key of
// the row stored by its Save, or `key` when it was left without one. Throws what opening the row threw.
QVariant runEntryWindow(const EntryWindowLayout& entryLayout, QWidget* parent, bool adding, const QVariant& key,
                        const QVariantMap& listed);

// The entry window over a list: adds a row (`adding`) or edits the grid's current row, then the list
// comes back on the row stored, else on the row that was current. A row that cannot be opened is shown.
void editFromList(const EntryWindowLayout& entryLayout, PickListGrid& grid, QWidget* parent, bool adding);

}  // namespace labreq
