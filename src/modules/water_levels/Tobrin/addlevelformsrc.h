#pragma once
// The reading dialog of the note sheet: the time of the reading (digits alone fill in the ":"; a text
// that is no time is marked and refused by "Save ") and the tape's hold and cut. The sheet's
// heights are shown for reference.

#include "WLreadingssrc.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TaddLevelform;
}

class TaddLevelform : public QDialog {
    Q_OBJECT

public:
    explicit TaddLevelform(QWidget* parent = nullptr);
    ~TaddLevelform() override;

    // Shows the dialog on the sheet's heights with the present time; true and the reading when "Save "
    // closed it.
    bool addwaterlevel(const QString& mpnt_height_va, const QString& alt_va, TakenReading* taken);

private:
    void pickTime();
    // False, with the reason shown and the dialog kept open, when the hold or cut cannot be stored.
    bool checkTape();
    std::unique_ptr<Ui::TaddLevelform> ui;
};
