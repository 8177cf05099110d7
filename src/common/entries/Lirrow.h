#pragma once
// Lirrow: the lot-number list.
#include <QString>
// Family empty for all families. Non-zero when a lot was chosen; *lotnum_index_va then holds it.
using get_lot_t = int (*)(const QString& lotnum_fam_cd, const QString& parm_cd, int* lotnum_index_va);
