#pragma once
// The date and time fields of the water-level windows. The date of a level: empty or "mm/dd/yyyy", with
// the buttons Clear and Today (also Ctrl+T). The time of a reading (the reading dialog and the grid's
// cell): empty or "hh:nn", hours and minutes as a masked time editor takes them. Digits alone fill in the
// separators; a date typed short ("7/4/24", "7/4") is shown in the fixed form once the field is left; a
// text that is no date or time (yet) is marked red at once, and Save refuses it naming the field: nothing
// is completed by a guess.

#include "platform/ui/buttonedit.h"

class WLDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit WLDateEdit(QWidget* parent = nullptr);
    void setToday();
};

// Blank, or a time of day "hh:nn" (24 hours).
bool isTimeOrBlank(const QString& text);

// Gives `field` the keys of a time of day and keeps it red while its text is neither blank nor a time;
// in the colour it has now otherwise.
void typeTimeOfDay(brix::ui::ButtonEdit* field);
