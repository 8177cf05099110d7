#pragma once
// Prendal: the parameter pickers and the code, fixed-value, site-inventory and agency searches.
// Every entry shows one modal list and returns -1 when the user confirmed it, 0 otherwise; the
// QString& arguments are written only with -1.
#include <QString>

// The picker of one parameter family (the trimmed `paramfamily`), or of every family when it is blank.
// `parm_cd` and `meth_cd` are in-values too: the list starts on that pair when `parm_cd` is not blank.
// `exclude_params`: parameter codes separated by commas that the picker does not offer.
using load_param_t = int (*)(const QString& paramfamily, QString& parm_cd, QString& meth_cd,
                             const QString& exclude_params);
// The microbiology picker (parameter and method pairs of the microbiology definitions).
using load_microbug_param_t = int (*)(QString& parm_cd, QString& meth_cd, const QString& exclude_params);
// The picker of every family with the code search preset to `parm_cd`.
using get_field_parm_cd_t = int (*)(QString& parm_cd, QString& meth_cd);

// The code table of `field_name` (medium_cd, samp_type_cd, tz_cd ...); `value` in: the current code.
using samp_cd_srch_full_t = int (*)(const QString& field_name, QString& value);
// The fixed values of coded parameter `parm_cd`; `fxd_va` in: the current value. The fourth text is not read.
using parametersearch_full_t = int (*)(const QString& parm_cd, QString& fxd_va, QString& fxd_nm,
                                       const QString& unused);
// The codes of site-inventory item `code` (in: the item number, out: the chosen code's label), titled
// `caption`. `current` is not read.
using Harv_parametersearch_full_t = int (*)(const QString& caption, const QString& current, QString& code);
// Agency codes; `agency_cd` in: the current agency.
using agencysearch_full_t = int (*)(const QString& caption, QString& agency_cd);
