#pragma once
// Two services of the alkalinity form: the names and national codes of a titration's three results,
// and the copy of a sample's pH-meter calibration for the alkalinity from another sample.

#include <QString>

// Titrator and speciation as the code table orders them.
enum alk_titrator : int { alk_digital = 0, alk_burette = 1 };
enum alk_speciation : int { alk_simple = 0, alk_advanced = 1 };

struct alk_codes {
    QString alk_nm, alk_parm_cd, alk_meth_cd;
    QString bcarb_nm, bcarb_parm_cd, bcarb_meth_cd;
    QString carb_nm, carb_parm_cd, carb_meth_cd;
};

// The results of a titration of `titration_type` ("Incremental Equivalence" or "Gran Titration") on a
// filtered sample (alkalinity) or an unfiltered one (acid neutralizing capacity). False for any other
// type, `codes` then untouched.
bool alk_parameter_codes(const QString& titration_type, bool filtered, alk_titrator titrator,
                         alk_speciation speciation, alk_codes& codes);

// The form location of the alkalinity's pH-meter calibration rows.
inline constexpr const char* kAlkPhCalLoc = "alkphcal";

// Replaces the target sample's calibration rows (buffer readings and meter row at "alkphcal") with copies
// of the source's. Key columns are never copied: the copies get keys of their own. 0 when the two ids
// are equal (nothing done), else 1. Runs inside the caller's transaction when there is one; a database
// failure reaches the caller as brix::db::DbError with nothing copied.
int copy_alk_ph_calibration(int target_qw_sample_id, int source_qw_sample_id);
