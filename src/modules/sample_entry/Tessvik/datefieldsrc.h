#pragma once
// A date of the filter panel: empty, or a date typed as "mm/dd/yyyy" (digits alone fill in the "/") or
// picked from a calendar. A text that is no date is marked red at once, with the reason as its hint.

#include "platform/ui/buttonedit.h"

class DateField : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    // True for a blank field or a date.
    bool isValid() const;

signals:
    // A day was picked from the calendar.
    void picked();

private:
    void pickDate();
    void markValidity();
};
