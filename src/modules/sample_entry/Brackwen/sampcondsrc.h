#pragma once
// What both sampling-conditions forms do: CLOSE, Cancel, Escape and the close box, and with their fields
// the quick lists behind the field buttons and the colours the Tag flags give a field.

#include "common/qwtypes.h"

#include <QDialog>
#include <QString>

class QWidget;
namespace brix::ui {
class ButtonEdit;
}

namespace sampcond {

// A form with changes asks "Cancel Changes?" before it lets them go (an import is let go without
// asking): Cancel then shows the stored sample again, Escape and the close box close the form. Without
// changes Escape and the close box are CLOSE. A close the form did not start itself goes through reject().
class CondForm : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

    virtual void loadform(int id, clonemodetype mode) = 0;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    virtual void setform() = 0;
    void btCancelxClick();
    void btCloseClick();

    bool closeok = false;
    clonemodetype clonemode = cedit;
    bool formloading = false;
    bool datachanged = false;
    int qw_sample_id = 0;
};

// The quick list named after the field: the picked text fills an empty field, or follows the field's
// text after a comma. A text that would not fit the field's width is refused with a message and the
// field keeps what it had; Cancel leaves the field as it was. True when the field took the pick.
bool pickQuickList(QWidget* form, brix::ui::ButtonEdit* field);

// The colour of the field's Tag: light blue (16), else light yellow (1), else white.
void paintByTag(brix::ui::ButtonEdit* field);

// The text of a field up to `maxLength` characters, as the stored column takes it.
void limitWidth(brix::ui::ButtonEdit* field, int maxLength);

}  // namespace sampcond
