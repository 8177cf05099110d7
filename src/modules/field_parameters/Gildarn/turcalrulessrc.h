#pragma once
// What the turbidity form keeps of its own beside the field-parameter frame: the six calibration
// standards (a record each, the lot text the lot list gives, the readings rows they are stored in) and
// the times of collection and measurement. Nothing here is computed from the standards: they are
// stored as entered.

#include "platform/db/database.h"

#include <QString>
#include <QVariant>

#include <array>

namespace turcal {

// Standard rows 1 to 6, stored as TableLoc 1 to 6.
inline constexpr int kStdRows = 6;
// The lot index handed to the lot list for a row whose lot was not chosen since the form was loaded
// (the list does not read it; the index is not stored).
inline constexpr int kNoLotIndex = -999999999;

// "Stock Tur. Standard", "Zero standard(DIW)", "Standard 1" .. "Standard 4" for rows 1 to 6.
QString std_row_caption(int row);

// One standard. Dates are TDateTime days, 0 for none. Texts longer than their column's width in the
// earlier Windows release are cut when copied in (set_* below).
struct tur_std_type {
    QString std_va;           // at most 10 characters; kept as read, never set by the form
    QString std_lot_num;      // at most 20: the chosen lot's serial number
    double std_prep_dt = 0;
    double std_exp_dt = 0;
    QString lotnum_index_va;  // the lot chosen since the form was loaded; empty otherwise
    QString error_pct_va;     // at most 11; nothing in the form sets it

    void set_std_va(const QString& v);
    void set_std_lot_num(const QString& v);
    void set_error_pct_va(const QString& v);
};
using tur_stds = std::array<tur_std_type, kStdRows>;

// What the boxes of one standard row hold (trimmed when stored).
struct std_row_boxes {
    QString lot_info;   // lotnum_info_N  -> LotDescription
    QString temp;       // std_temp_va_N  -> std_temp_va
    QString init_rdng;  // init_rdng_va_N -> init_rdng_va
    QString aftr_rdng;  // aftr_rdng_va_N -> aftr_rdng_va
};
using tur_std_boxes = std::array<std_row_boxes, kStdRows>;

// The index to pass to the lot list for a record: its chosen index, or kNoLotIndex.
int lot_index_in(const tur_std_type& std);

// A lot of LU_LotNumber as a standard row takes it.
struct chosen_lot {
    QString lot_info;     // "<std value> : <serial> :   :  <expiry mm/dd/yyyy>"
    QString std_lot_num;  // trimmed serial, cut to 20
    double prep_dt = 0;
    double exp_dt = 0;
};
// The lot text as the lot list shows it: the trimmed standard value, " : ", the trimmed serial number,
// two separators " :  " with nothing between them, and the expiry day ("mm/dd/yyyy"; empty when none).
QString lot_info_text(const QString& std_va, const QString& ser_no, const QString& exp_dt_stored);
// Reads the lot `index`; false when it is not in LU_LotNumber (`out` then empty).
bool read_chosen_lot(const brix::db::Connection& db, int index, chosen_lot* out);

// A stored day ("YYYY-MM-DD ..."), as date_only gives it; 0 for a blank or unreadable text.
double day_from_stored(const QString& stored);
// The day to store: NULL for 0 (none).
QVariant day_to_stored(double day);

// A time box's text for a stored time of day: "hh:nn"; empty for NULL or a blank text (never 00:00
// for a time nobody entered).
QString time_box_text(const QVariant& stored);
// The stored value of a time box's text: NULL when the box holds no digit, else the time of day on
// 1899-12-30 cut to the minute. False (`out` untouched) for a text that is no whole time of day
// ("09:3", "24:00", "12:").
bool time_to_stored(const QString& box_text, QVariant* out);

// The six standards as stored for the location.
struct stored_stds {
    tur_stds stds;
    tur_std_boxes boxes;
};
// Reads the rows of (qw_sample_id, parm_form_loc) with TableLoc 1 to 6; other rows are skipped, a
// missing row leaves its standard empty.
stored_stds read_std_rows(const brix::db::Connection& db, int qw_sample_id, const QString& parm_form_loc);
// Replaces the rows of (qw_sample_id, parm_form_loc) with exactly six rows, TableLoc 1 to 6, also when
// every box is empty. Runs inside the caller's transaction; a failure throws DbError.
void write_std_rows(const brix::db::Connection& db, int qw_sample_id, const QString& parm_form_loc,
                    const tur_stds& stds, const tur_std_boxes& boxes);

}  // namespace turcal
