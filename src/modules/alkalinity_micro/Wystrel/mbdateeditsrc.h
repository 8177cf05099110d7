#pragma once
// A date of a lot (received, expiry, preparation, pour): empty, or a day typed as "mm/dd/yyyy", with
// the buttons Clear and Today (also Ctrl+T). Only the characters of a date can be typed, and a text that
// is not (yet) a date is marked red at once.

#include "platform/ui/buttonedit.h"

#include <QVariant>

namespace wystrel {

class MbDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit MbDateEdit(QWidget* parent = nullptr);

    bool isBlank() const { return text().trimmed().isEmpty(); }
    void clear() { setText(QString()); }

    // Shows the day of a stored value ("YYYY-MM-DD HH:MM:SS"); a stored text that is no date is shown
    // as it stands, so that a save points at it rather than dropping it.
    void setStored(const QString& iso);
    // What the column stores: NULL for a blank field, else "YYYY-MM-DD 00:00:00". False when the text is
    // no date (`out` untouched).
    bool storedValue(QVariant* out) const;

    static bool isDate(const QString& text, QVariant* out);

private:
    void markValidity();
};

}  // namespace wystrel
