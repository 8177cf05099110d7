#pragma once
// Wystrel: the microbiology media (agar) and supply lots.
// Each returns -1 when the user confirmed, the key then in the argument; 0 otherwise, the argument untouched.

// The media-lot list, SELECT: the chosen lot's AgarTypeIndex.
using select_mbmedia_t = int (*)(int* AgarTypeIndex);
// The supply-lot list, SELECT: the chosen lot's bio_supplies_index.
using select_mbsupplies_t = int (*)(int* bio_supplies_index);
// The entry form of the media lot *AgarTypeIndex (a key without a row: a new lot); CLOSE after the lot
// is stored: its key.
using edit_mb_bioagar_t = int (*)(int* AgarTypeIndex);
// The same for the supply lot *bio_supplies_index.
using edit_mb_supplies_t = int (*)(int* bio_supplies_index);
