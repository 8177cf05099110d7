#pragma once
// qel_base, qel_tur_std, qel_spike, qel_acid, qel_blank, qel_ph_buf, qel_sc_std, qel_other, qel_filter:
// the lot-number entry libraries, one per lot family, all with the same two entries.
#include <QString>

// Edits the lot with this key. -1 when the form was closed with CLOSE, else 0.
using edit_lot_num_t = int (*)(int lotnum_index_va);
// Adds a lot of the library's family. -1 when the form was closed with CLOSE (the key of the saved
// lot then in *lotnum_index_va, 0 when nothing was saved); 0 otherwise, *lotnum_index_va untouched.
using add_lot_num_t = int (*)(int* lotnum_index_va);

// The file name a lot family's entry library is loaded by: "qel_" + the trimmed family code, in lower
// case, + ".dll" (TUR_STD -> "qel_tur_std.dll").
inline QString qel_library_name(const QString& lotnum_fam_cd)
{
    return (QStringLiteral("qel_") + lotnum_fam_cd.trimmed() + QStringLiteral(".dll")).toLower();
}
