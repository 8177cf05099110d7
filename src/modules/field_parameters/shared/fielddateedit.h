#pragma once
// A date of the field-parameter forms (meter check dates, calibration dates): empty, or a day typed as
// "mm/dd/yyyy" (a time of day "hh:nn" may follow and is dropped), with the buttons Clear and Today (also
// Ctrl+T). Only the characters of a date can be typed, and a text that is not (yet) a date is marked red
// at once.

#include "platform/ui/buttonedit.h"

#include <QVariant>

namespace fieldparm {

class FieldDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit FieldDateEdit(QWidget* parent = nullptr);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    void clear() { setText(QString()); }

    // Shows the day of a stored value ("YYYY-MM-DD HH:MM:SS"); a blank value or one that is no date
    // leaves the field empty.
    void setStored(const QString& iso);
    // The day of a TDateTime; 0 or a value that is no date empties the field.
    void setDate(double value);
    // The day as a TDateTime at 00:00; false for a blank text or one that is no date.
    bool date(double* out) const;
    // What the column stores: NULL for a blank field or a text that is no date, else the day as
    // "YYYY-MM-DD 00:00:00".
    QVariant storedValue() const;
    // Blank, or a date.
    bool isTextValid() const;

    // The day a text names (a time of day after it is dropped); false when it names none.
    static bool parseDay(const QString& text, double* out);

private:
    void markValidity();
};

}  // namespace fieldparm
