#pragma once
// A date of a lot (received, expiry, preparation, pour): the nullable date field, a day alone (no time
// of day), and a text that is not (yet) a date marked red at once.

#include "common/nullabledateedit.h"

namespace wystrel {

class MbDateEdit : public NullableDateEdit {
    Q_OBJECT

public:
    explicit MbDateEdit(QWidget* parent = nullptr);

private:
    void markValidity();
};

}  // namespace wystrel
