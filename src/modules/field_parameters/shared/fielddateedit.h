#pragma once
// A date of the field-parameter forms (meter check dates, calibration dates): the nullable date field,
// a time of day allowed after the day, and a text that is not (yet) a date marked red at once.

#include "common/nullabledateedit.h"

#include <QVariant>

namespace fieldparm {

class FieldDateEdit : public NullableDateEdit {
    Q_OBJECT

public:
    explicit FieldDateEdit(QWidget* parent = nullptr);

    // Shows the day of a stored value; a blank value, one that is no date or day 0 leaves the field
    // empty (these forms never carry a stored text they cannot show as a day).
    void setStored(const QString& iso);
    // What the column stores: NULL for a blank field or a text that is no date, else the day as
    // "YYYY-MM-DD 00:00:00".
    using NullableDateEdit::storedValue;
    QVariant storedValue() const;

private:
    void markValidity();
};

}  // namespace fieldparm
