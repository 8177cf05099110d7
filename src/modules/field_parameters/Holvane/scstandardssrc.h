#pragma once
// The calibration check of a conductance meter against up to three standards, and the correction of
// the final value by a percentage: the arithmetic alone, on the texts the form shows, so that it can be
// checked without a window or a database.

#include <QString>

#include <array>

namespace holvane {

// One calibration standard as the form carries it between the lot list, the readings rows and the save.
// Texts are cut to the widths the earlier Windows release stored (see cut()).
struct cond_std_type {
    QString drft_chk_cond_std_cd;  // 4
    QString lotnum_index_va;       // set by the lot button only
    QString error_pct_va;          // 10, without the "%"
    QString lotnum_std_va;         // 20
    QString lotnum_ser_no;         // 40
    QString lotnum_ty_nm;          // 100
    double lotnum_prep_dt = 0;     // TDateTime; 0 when not given
    double lotnum_exp_dt = 0;
    QString parm_cd;               // 5
    QString meth_cd;               // 5
    QString lotnum_yarb_id_no;     // 5
    QString Zell_ID;               // 15
    QString lotnum_desc;           // 100; nothing fills it
};

namespace width {
constexpr int drft_chk_cond_std_cd = 4;
constexpr int error_pct_va = 10;
constexpr int lotnum_std_va = 20;
constexpr int lotnum_ser_no = 40;
constexpr int lotnum_ty_nm = 100;
constexpr int parm_cd = 5;
constexpr int meth_cd = 5;
constexpr int lotnum_yarb_id_no = 5;
constexpr int Zell_ID = 15;
constexpr int lotnum_desc = 100;
}  // namespace width

// The text cut to `width` characters, as the fixed-width fields of the earlier Windows release held it.
QString cut(const QString& text, int width);

inline constexpr int kStandards = 3;
using Standards = std::array<cond_std_type, kStandards>;

// The correction kinds of the combo box, and what it shows while no correction applies.
inline const QString kCalculatedCorrection = QStringLiteral("Apply Calculated Correction Factor");
inline const QString kManualCorrection = QStringLiteral("Apply Manual Correction Factor");
inline const QString kNoCorrection = QStringLiteral("Apply Correction Factor");

// The check of one standard: its value (a whole number) against the meter's reading of it.
struct StandardCheck {
    bool counts = false;   // both texts read as numbers, the value as a whole number
    QString error_pct_va;  // the error in percent as the significant-figures text, trimmed; empty unless counts
    bool flagged = false;  // off by more than 3 % or by more than 5 units
    // The text of the error box: the error, "%", and "*" when flagged; empty unless counts.
    QString shown() const;
};
StandardCheck check_standard(const QString& lotnum_std_va, const QString& mtr_rdng_va);

// The correction in percent at `fld_va`, on the straight line between the errors of the two standards
// that bracket it (the first neighbouring pair, in the order 1, 2, 3, of the standards that have a value
// and an error). Empty when fewer than two standards take part, when no pair brackets the final value
// (no extrapolation) or when the final value is not a number; otherwise the general number text.
QString calc_correction_factor(const Standards& stds, const QString& fld_va);

// The final value corrected by `cf_va` percent, F x (1 - C / 100), as the significant-figures text.
// Empty when the factor is empty or either text is not a number.
QString corrected_value(const QString& fld_va, const QString& cf_va);

}  // namespace holvane
