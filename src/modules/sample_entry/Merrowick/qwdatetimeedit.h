#pragma once
// The date and time fields of the sample forms: a date typed as "mm/dd/yyyy" (or "7/4/24", "7/4") with the
// buttons Clear and Today, and a time of day typed as "hh:nn" (or "14:05:30", "2:05 PM") with a clock
// button; leaving a field shows its date or time in the fixed form. Either may stay empty. Digits alone
// fill in the separators ("0930" is "09:30"), or the separators are typed; a text that is no date or time
// (yet) is reported by isTextValid() at once, so a form can mark it before anything is saved.

#include "platform/ui/buttonedit.h"

namespace qwsamp {

class QwDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit QwDateEdit(QWidget* parent = nullptr);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    // Blank, or a valid date.
    bool isTextValid() const;
    // The day as a TDateTime (00:00); false for a blank or invalid text (`out` untouched).
    bool date(double* out) const;
    // Shows the day of `value`; a value that is no date empties the field.
    void setDate(double value);
    // The buttons Clear and Today (hidden while the field is locked).
    void setButtonsVisible(bool visible);

signals:
    // A double-click on the field.
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};

class QwTimeEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit QwTimeEdit(QWidget* parent = nullptr);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    bool isTextValid() const;
    // The time of day on day 0; false for a blank or invalid text.
    bool time(double* out) const;
    void setTime(double value);
    void setButtonsVisible(bool visible);

signals:
    // The clock button was pressed; the form shows the time picker.
    void clockClicked();
};

}  // namespace qwsamp
