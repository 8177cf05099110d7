/*
 * Holds the rules for the turbidity standards: captions, lot lookup, and conversions between form
 * text and stored values. Dates are kept as day numbers where 0 means none, and stored as ISO text
 * or NULL. Times are typed as hh:nn and stored as ISO time-of-day text. read_std_rows places rows
 * by TableLoc into kStdRows slots. write_std_rows deletes the sample's rows for the location, then
 * inserts one row per slot, so each save replaces the block whole. Empty texts are written as
 * NULL.
 */
#include "turcalrulessrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

namespace turcal {

using brix::db::Connection;
using brix::db::Params;

namespace {

// Keeps at most max leading characters; a shorter text is returned as is.
QString cut(const QString& v, int max) { return v.left(max); }

// An empty text becomes a null value, so an empty box is stored as NULL rather than "".
QVariant textOrNull(const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); }

}  // namespace

// Rows are 1-based: row 2 gives "Zero standard(DIW)", and anything outside 1..kStdRows gives an
// empty text.
QString std_row_caption(int row)
{
    static const char* const captions[kStdRows] = {"Stock Tur. Standard", "Zero standard(DIW)", "Standard 1",
                                                   "Standard 2", "Standard 3", "Standard 4"};
    return row >= 1 && row <= kStdRows ? QString::fromLatin1(captions[row - 1]) : QString();
}

// The setters cut to 10, 20 and 11 characters; "12.3456789012" set as std_va becomes "12.3456789".
void tur_std_type::set_std_va(const QString& v) { std_va = cut(v, 10); }
void tur_std_type::set_std_lot_num(const QString& v) { std_lot_num = cut(v, 20); }
void tur_std_type::set_error_pct_va(const QString& v) { error_pct_va = cut(v, 11); }

// " 42 " gives 42. Empty or non-numeric text gives kNoLotIndex.
int lot_index_in(const tur_std_type& std)
{
    bool ok = false;
    const int index = std.lotnum_index_va.trimmed().toInt(&ok);
    return ok ? index : kNoLotIndex;
}

// Empty or unreadable text gives 0, the "none" day. A readable ISO value loses its time of day
// through date_only.
double day_from_stored(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const double v = brix::text::isoToTDateTime(stored.trimmed(), &ok);
    return ok ? date_only(v) : 0;
}

// A day of 0 or less gives NULL, the inverse of day_from_stored's 0. The time part is dropped
// before formatting.
QVariant day_to_stored(double day)
{
    if (day <= 0)
        return {};
    const QString iso = brix::text::tdatetimeToIso(date_only(day));
    return iso.isEmpty() ? QVariant() : QVariant(iso);
}

// The expiry is shown only when it reads as a day above 0. For std "10", serial "A1" and no
// expiry, the text is "10 : A1 :   :  ", which trims to "10 : A1 :   :".
QString lot_info_text(const QString& std_va, const QString& ser_no, const QString& exp_dt_stored)
{
    const double exp = day_from_stored(exp_dt_stored);
    const QString expText = exp > 0 ? date_to_str(exp) : QString();
    return (std_va.trimmed() + QStringLiteral(" : ") + ser_no.trimmed() + QStringLiteral(" :  ")
            + QStringLiteral(" :  ") + expText)
        .trimmed();
}

bool read_chosen_lot(const Connection& db, int index, chosen_lot* out)
{
    *out = chosen_lot();
    const auto rows = db.select(QStringLiteral("SELECT lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt "
                                               "FROM LU_LotNumber WHERE lotnum_index_va = :index"),
                                {{QStringLiteral("index"), index}});
    if (rows.isEmpty())
        return false;
    out->lot_info = lot_info_text(rows.text(0, QStringLiteral("lotnum_std_va")),
                                  rows.text(0, QStringLiteral("lotnum_ser_no")),
                                  rows.text(0, QStringLiteral("lotnum_exp_dt")));
    // The serial is cut to 20 characters, the same limit as set_std_lot_num.
    out->std_lot_num = cut(rows.text(0, QStringLiteral("lotnum_ser_no")).trimmed(), 20);
    out->prep_dt = day_from_stored(rows.text(0, QStringLiteral("lotnum_prep_dt")));
    out->exp_dt = day_from_stored(rows.text(0, QStringLiteral("lotnum_exp_dt")));
    return true;
}

QString time_box_text(const QVariant& stored)
{
    // A null or blank stored value gives an empty box.
    const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const double v = brix::text::isoToTDateTime(text, &ok);
    if (ok)
        return time_to_str(v);
    // A time stored by hand as "hh:nn" reads as well; anything else (also "9:3") is shown as it
    // stands, so that saving points at it instead of dropping it or guessing the minutes.
    double t = 0;
    return check_masked_time(text, &t) ? time_to_str(t) : text;
}

bool time_to_stored(const QString& box_text, QVariant* out)
{
    // Text with no digit, such as an empty box or a bare mask, stores NULL and counts as valid.
    bool anyDigit = false;
    for (const QChar c : box_text)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit) {
        *out = QVariant();
        return true;
    }
    double t = 0;
    // Text with digits must read as a masked time, or false is returned and out is left untouched.
    if (!check_masked_time(box_text, &t))
        return false;
    *out = brix::text::tdatetimeToIso(time_only(t));
    return true;
}

// Rows are placed by TableLoc. A TableLoc that is not a number in 1..kStdRows is skipped, and a
// slot with no row stays default. Two rows with the same TableLoc leave the later one read. The
// location is trimmed as write_std_rows trims it, so both select the same rows.
stored_stds read_std_rows(const Connection& db, int qw_sample_id, const QString& parm_form_loc)
{
    stored_stds r;
    const auto rows = db.select(
        QStringLiteral("SELECT TableLoc, std_va, std_temp_va, init_rdng_va, aftr_rdng_va, LotDescription, "
                       "error_pct_va, std_lot_num, std_prep_dt, std_exp_dt FROM qw_sample_fldparm_tur_rdngs "
                       "WHERE qw_sample_id = :qw_sample_id AND parm_form_loc = :parm_form_loc ORDER BY TableLoc"),
        {{QStringLiteral("qw_sample_id"), qw_sample_id}, {QStringLiteral("parm_form_loc"), parm_form_loc.trimmed()}});
    for (int i = 0; i < rows.count(); ++i) {
        bool ok = false;
        const int n = rows.value(i, QStringLiteral("TableLoc")).toInt(&ok);
        if (!ok || n < 1 || n > kStdRows)
            continue;
        tur_std_type& s = r.stds[n - 1];
        std_row_boxes& b = r.boxes[n - 1];
        b.lot_info = rows.text(i, QStringLiteral("LotDescription")).trimmed();
        b.temp = rows.text(i, QStringLiteral("std_temp_va")).trimmed();
        b.init_rdng = rows.text(i, QStringLiteral("init_rdng_va")).trimmed();
        b.aftr_rdng = rows.text(i, QStringLiteral("aftr_rdng_va")).trimmed();
        s.set_std_va(rows.text(i, QStringLiteral("std_va")).trimmed());
        s.set_std_lot_num(rows.text(i, QStringLiteral("std_lot_num")).trimmed());
        s.set_error_pct_va(rows.text(i, QStringLiteral("error_pct_va")).trimmed());
        s.std_prep_dt = day_from_stored(rows.text(i, QStringLiteral("std_prep_dt")));
        s.std_exp_dt = day_from_stored(rows.text(i, QStringLiteral("std_exp_dt")));
    }
    return r;
}

// Deletes every row for the sample and trimmed location, then inserts all kStdRows rows, empty
// ones included. Each row's blank texts become NULL and its 0 dates become NULL.
void write_std_rows(const Connection& db, int qw_sample_id, const QString& parm_form_loc, const tur_stds& stds,
                    const tur_std_boxes& boxes)
{
    const QString loc = parm_form_loc.trimmed();
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_tur_rdngs "
                           "WHERE qw_sample_id = :qw_sample_id AND parm_form_loc = :parm_form_loc"),
            {{QStringLiteral("qw_sample_id"), qw_sample_id}, {QStringLiteral("parm_form_loc"), loc}});
    for (int n = 1; n <= kStdRows; ++n) {
        const tur_std_type& s = stds[n - 1];
        const std_row_boxes& b = boxes[n - 1];
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc, std_va, "
                               "std_temp_va, init_rdng_va, aftr_rdng_va, LotDescription, error_pct_va, std_lot_num, "
                               "std_prep_dt, std_exp_dt) VALUES (:qw_sample_id, :parm_form_loc, :TableLoc, :std_va, "
                               ":std_temp_va, :init_rdng_va, :aftr_rdng_va, :LotDescription, :error_pct_va, "
                               ":std_lot_num, :std_prep_dt, :std_exp_dt)"),
                Params{{QStringLiteral("qw_sample_id"), qw_sample_id},
                       {QStringLiteral("parm_form_loc"), loc},
                       {QStringLiteral("TableLoc"), n},
                       {QStringLiteral("std_va"), textOrNull(s.std_va.trimmed())},
                       {QStringLiteral("std_temp_va"), textOrNull(b.temp.trimmed())},
                       {QStringLiteral("init_rdng_va"), textOrNull(b.init_rdng.trimmed())},
                       {QStringLiteral("aftr_rdng_va"), textOrNull(b.aftr_rdng.trimmed())},
                       {QStringLiteral("LotDescription"), textOrNull(b.lot_info.trimmed())},
                       {QStringLiteral("error_pct_va"), textOrNull(s.error_pct_va.trimmed())},
                       {QStringLiteral("std_lot_num"), textOrNull(s.std_lot_num)},
                       {QStringLiteral("std_prep_dt"), day_to_stored(s.std_prep_dt)},
                       {QStringLiteral("std_exp_dt"), day_to_stored(s.std_exp_dt)}});
    }
}

}  // namespace turcal
