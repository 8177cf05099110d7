#pragma once
// Dates and times typed short ("7/4/24", "7/4", "2:05 PM") are taken by the fields; once the user leaves
// such a field it shows what was taken in the fixed form, so that the year or the hour read is seen
// before anything is saved. A text that is no date or time stays as typed, for its field to mark.

class QLineEdit;

// After the user typed in `edit` and left it: a date ("7/4" is 07/04 of this year), or a date followed by
// a time of free text where the field takes one, is shown "mm/dd/yyyy" (" hh:nn").
void showTypedDateFixed(QLineEdit* edit);
// The same for a time of free text ("14:05:30" and "2:05 PM" are shown 14:05).
void showTypedTimeFixed(QLineEdit* edit);
