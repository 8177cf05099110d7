#pragma once
// The date and time fields of the water-level windows. The date of a level: empty or "mm/dd/yyyy", with
// the buttons Clear and Today (also Ctrl+T). The time of a reading (the reading dialog and the grid's
// cell): empty or "hh:nn". Digits alone fill in the separators; a text that is not (yet) a whole date or
// time is marked red at once, and Save refuses it naming the field: nothing is completed by a guess.

#include "platform/ui/buttonedit.h"

class WLDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit WLDateEdit(QWidget* parent = nullptr);
    void setToday();
};

// Blank, or a whole time of day "hh:nn" (24 hours).
bool isTimeOrBlank(const QString& text);

// Gives `field` the keys of a time of day and keeps it red while its text is neither blank nor a whole
// time; in the colour it has now otherwise.
void typeTimeOfDay(brix::ui::ButtonEdit* field);
