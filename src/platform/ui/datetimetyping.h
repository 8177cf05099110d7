#pragma once
// The keys of every date and time field and grid cell: digits alone fill in the separators as they
// are typed, as a masked field does, and typing with the separators works as well (see
// brix/text/datetyping.h). Unlike an input mask the field may stay empty and a one-digit month, day or
// hour can be typed with its separator ("1/5/2026", "9:30").

#include "platform/text/datetyping.h"

#include <QValidator>

class QLineEdit;

namespace brix::ui {

class DateTimeTypingValidator : public QValidator {
    Q_OBJECT

public:
    explicit DateTimeTypingValidator(text::DateTimeShape shape, QObject* parent = nullptr);
    text::DateTimeShape shape() const { return m_shape; }

    // Acceptable for whatever the shape holds: whether the text is a date or time the field marks and
    // its Save checks, so a half-typed date still leaves the field as Tab and Enter expect.
    State validate(QString& input, int& pos) const override;

private:
    text::DateTimeShape m_shape;
};

// Gives `edit` those keys (a validator it owns) and, where it shows none, the shape's placeholder
// ("mm/dd/yyyy", "hh:nn", ...). Texts set by the program (a stored text shown as it stands) are not
// touched.
void typeDateTime(QLineEdit* edit, text::DateTimeShape shape);

}  // namespace brix::ui
