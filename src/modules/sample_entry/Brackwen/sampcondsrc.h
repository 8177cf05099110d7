#pragma once
// What both sampling-conditions forms do: their buttons and when each shows, Save and Cancel, the
// weather of the sample and a row of the sample's own table stored the same way, and with their fields
// the quick lists behind the field buttons and the colours the Tag flags give a field.

#include "common/qwtypes.h"
#include "platform/db/database.h"
#include "platform/ui/editwindow.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;
namespace brix::ui {
class ButtonEdit;
}

namespace sampcond {

// The form's own sample is edited (cedit), or a new one (cadd, changed from the start). An import
// (cclone) waits for Save without being an edit of the user's: Cancel closes the form at once, and
// Escape lets it go without a question while it is left as it came. Outside an import Cancel shows the
// stored sample again.
class CondForm : public brix::ui::EditWindow {
    Q_OBJECT

public:
    using EditWindow::EditWindow;

    virtual void loadform(int id, clonemodetype mode) = 0;

protected:
    struct Buttons {
        QWidget* editPanel;   // Save and Cancel
        QWidget* closePanel;  // CLOSE
        QPushButton* save;
        QPushButton* cancel;
        QPushButton* close;
    };
    void setButtons(const Buttons& buttons);
    // Ends a load in `mode`: what is pending, and the buttons that go with it.
    void loaded(clonemodetype mode);
    // The user's edit.
    void changed() { setModified(); }

    // Everything of the form's own sample in one transaction. False, with the reason shown and the
    // entries kept, when nothing was stored.
    virtual bool saveform() = 0;
    // After a save: the form shows its own sample as stored.
    virtual void saved();
    // Runs `store` in one transaction; false, with the reason shown, when nothing was stored.
    bool storeInTransaction(const std::function<void(const brix::db::Connection&)>& store);

    // Conditions taken over from another sample are let go at once; outside clone mode Cancel shows
    // the stored conditions again.
    bool cancelClosesAtOnce() const override { return clonemode == cclone; }
    void cancelEdit() override;

    clonemodetype clonemode = cedit;
    int qw_sample_id = 0;

private:
    void setform();
    void btSaveReadingsClick();

    Buttons m_buttons{};
    bool m_importWaiting = false;
};

// The weather columns of the sample, from the fields named after them, and the sample marked updated.
// Raises DbError when the sample is no longer stored.
void storeWeather(const brix::db::Connection& db, int qw_sample_id, const QList<brix::ui::ButtonEdit*>& fields);
// The sample's row of `table` (qw_sample_gw, qw_sample_sw) with `values` by column, made when missing.
void storeSampleRow(const brix::db::Connection& db, const QString& table, int qw_sample_id, const brix::db::Params& values);

// A text field of the conditions: tagged, `widthEm` characters wide at the least, and with a quick-list
// button when `quickList`.
void setUpTextField(CondForm* form, brix::ui::ButtonEdit* field, int widthEm, bool quickList);

// The quick list named after the field: the picked text fills an empty field, or follows the field's
// text after a comma. A text that would not fit the field's width is refused with a message and the
// field keeps what it had; Cancel leaves the field as it was. True when the field took the pick.
bool pickQuickList(QWidget* form, brix::ui::ButtonEdit* field);

// The colour of the field's Tag: light blue (16), else light yellow (1), else white.
void paintByTag(brix::ui::ButtonEdit* field);

// The text of a field up to `maxLength` characters, as the stored column takes it.
void limitWidth(brix::ui::ButtonEdit* field, int maxLength);

}  // namespace sampcond
