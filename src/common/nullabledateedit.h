#pragma once
// A date field that may stay empty: a day typed as "mm/dd/yyyy" ("7/4/24" and "7/4" as well; where the
// field allows it, a time of day may follow and is dropped), with the buttons Clear and Today (also
// Ctrl+T). Digits alone fill in the separators ("12142026" is "12/14/2026").

#include "platform/ui/buttonedit.h"

#include <QVariant>

class NullableDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    // `withTime`: a time of day may follow the day; it only has to be a time, and is dropped.
    explicit NullableDateEdit(QWidget* parent = nullptr, bool withTime = true);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    void clear() { setText(QString()); }

    // Shows the day of a stored value ("YYYY-MM-DD HH:MM:SS"), nothing for a blank value. A stored text
    // that is no date is shown as it stands, so that a save points at it rather than dropping it.
    void setStored(const QString& iso);
    // The day of a TDateTime; 0 or a value that is no date empties the field.
    void setDate(double value);
    // The day as a TDateTime at 00:00; false for a blank text or one that is no date.
    bool date(double* out) const;
    // What the column stores: NULL for a blank field, else "YYYY-MM-DD 00:00:00". False when the text is
    // no date (`out` untouched).
    bool storedValue(QVariant* out) const;
    // Blank, or a date.
    bool isTextValid() const;

    // The day a text names (check_date_str, and check_typed_time for a time after it); false for a blank
    // text or one that names none.
    static bool parseDay(const QString& text, bool withTime, double* out);

private:
    bool m_withTime;
};
