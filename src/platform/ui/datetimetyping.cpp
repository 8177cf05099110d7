#include "datetimetyping.h"

#include <QLineEdit>

namespace brix::ui {

DateTimeTypingValidator::DateTimeTypingValidator(text::DateTimeShape shape, QObject* parent)
    : QValidator(parent), m_shape(shape)
{
}

QValidator::State DateTimeTypingValidator::validate(QString& input, int& pos) const
{
    return text::fillDateTimeTyping(m_shape, input, &pos) ? Acceptable : Invalid;
}

void typeDateTime(QLineEdit* edit, text::DateTimeShape shape)
{
    // An input mask would fight the validator (and make an empty field read ":").
    edit->setInputMask(QString());
    edit->setValidator(new DateTimeTypingValidator(shape, edit));
    if (edit->placeholderText().isEmpty())
        edit->setPlaceholderText(text::dateTimePattern(shape));
}

}  // namespace brix::ui

#include "moc_datetimetyping.cpp"
