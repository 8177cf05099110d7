#pragma once
// What both sampling-conditions forms do with their fields: quick lists behind the field buttons and the
// colours the Tag flags give a field.

#include <QString>

class QWidget;
namespace brix::ui {
class ButtonEdit;
}

namespace sampcond {

// The quick list named after the field: the picked text fills an empty field, or follows the field's
// text after a comma. A text that would not fit the field's width is refused with a message and the
// field keeps what it had; Cancel leaves the field as it was. True when the field took the pick.
bool pickQuickList(QWidget* form, brix::ui::ButtonEdit* field);

// The colour of the field's Tag: light blue (16), else light yellow (1), else white.
void paintByTag(brix::ui::ButtonEdit* field);

// The text of a field up to `maxLength` characters, as the stored column takes it.
void limitWidth(brix::ui::ButtonEdit* field, int maxLength);

}  // namespace sampcond
