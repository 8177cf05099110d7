#pragma once
// A date field that may stay empty, typed as "mm/dd/yyyy" (a time of day "hh:nn" may follow and is
// dropped), with the buttons Clear and Today (also Ctrl+T). Only the characters of a date can be typed.

#include "platform/ui/buttonedit.h"

#include <QVariant>

namespace qel {

class LotDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit LotDateEdit(QWidget* parent = nullptr);

    // Shows a stored value ("YYYY-MM-DD HH:MM:SS"): its day, or nothing for a blank value. A text the
    // database holds that is no date is shown as it stands, so that a save points at it.
    void setStored(const QString& iso);
    void clear() { setText(QString()); }
    bool isBlank() const { return text().trimmed().isEmpty(); }
    // The day to store: NULL for a blank field, else "YYYY-MM-DD 00:00:00". False when the text is no
    // date (`out` untouched).
    bool storedValue(QVariant* out) const;
    // The same for any text.
    static bool isDate(const QString& text, QVariant* out);
};

}  // namespace qel
