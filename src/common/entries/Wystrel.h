#pragma once
// Wystrel: the lists of microbiology media (agar) lots and supply lots, and their entry forms.
// Each entry shows its form modally and returns -1 when the user confirmed, writing its argument only
// then; 0 otherwise.

// The media list; -1 and the chosen lot's AgarTypeIndex in *AgarTypeIndex on SELECT.
using select_mbmedia_t = int (*)(int* AgarTypeIndex);
// The supply list; -1 and the chosen lot's bio_supplies_index in *bio_supplies_index on SELECT.
using select_mbsupplies_t = int (*)(int* bio_supplies_index);
// The media lot entry form for *AgarTypeIndex (an index without a row adds a lot); -1 and the saved
// lot's key when closed with CLOSE.
using edit_mb_bioagar_t = int (*)(int* AgarTypeIndex);
// The same for a supply lot.
using edit_mb_supplies_t = int (*)(int* bio_supplies_index);
