#pragma once
// What the alkalinity form and its pH-meter calibration window share: the pH meter as the meter list
// names it, the number pad on a reading, the calibration comments, and how either window is shown.

#include "platform/db/database.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace brix::ui {
class ButtonEdit;
}

struct ph_meter_type {
    QString meter_id;
    QString meter_nm;
    QString meter_model_no;
    QString meter_ser_no;
};

// The meter `meter_id` with a pH probe; nothing when the list holds no such meter.
std::optional<ph_meter_type> read_ph_meter(const brix::db::Connection& db, const QString& meter_id);

// A "#" button on `edit` that opens the number pad on its text; a confirmed number replaces the text.
void add_number_pad(brix::ui::ButtonEdit* edit);

// The calibration comments of the sample, kept by the outside library Wendmoor.
void show_calibration_comments(int qw_sample_id);

// A save of the sample's rows: `write` and the mark that the sample was updated in one transaction. A
// save the database refuses stores nothing; it is logged and the user told that the entries are kept
// to save again or cancel. `what` names the rows ("alkalinity"). False when nothing was stored.
bool store_sample_rows(QWidget* form, const QString& what, int qw_sample_id,
                       const std::function<void(const brix::db::Connection&)>& write);

// Shows a loaded window modally, centred over `parent` and no smaller than its contents ask.
void show_alk_window(QDialog& form, QWidget* parent);
