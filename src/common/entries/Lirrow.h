#pragma once
// Lirrow: the lot-number list (reagents, standards, blank water and filters of LU_LotNumber).
#include <QString>
// The lots of one family (empty: every family, one tab each) whose parameter code contains `parm_cd`
// (empty: every lot, also those without a code). The in-value of *lotnum_index_va is not read.
// -1 when a lot was chosen with SELECT (its key then in *lotnum_index_va); 0 on CANCEL and on SELECT
// over an empty list, *lotnum_index_va untouched.
using get_lot_t = int (*)(const QString& lotnum_fam_cd, const QString& parm_cd, int* lotnum_index_va);
