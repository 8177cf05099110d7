#pragma once
// The date of a water level: empty or "mm/dd/yyyy", with the buttons Clear and Today (also Ctrl+T);
// digits alone fill in the "/", and a text that is not (yet) a date is marked red at once.

#include "platform/ui/buttonedit.h"

class WLDateEdit : public brix::ui::ButtonEdit {
    Q_OBJECT

public:
    explicit WLDateEdit(QWidget* parent = nullptr);
    void setToday();

private:
    void markValidity();
};
