/*
 * Colours the date field white while its text reads as a date and red otherwise, and checks again
 * on every text change.
 */
#include "mbdateeditsrc.h"

#include "platform/ui/colors.h"

namespace wystrel {

MbDateEdit::MbDateEdit(QWidget* parent) : NullableDateEdit(parent, false)
{
    connect(this, &ButtonEdit::textChanged, this, &MbDateEdit::markValidity);
    markValidity();
}

void MbDateEdit::markValidity()
{
    setColor(QColor(brix::ui::winColor(isTextValid() ? brix::ui::colors::White : brix::ui::colors::Red)));
}

}  // namespace wystrel

#include "moc_mbdateeditsrc.cpp"
