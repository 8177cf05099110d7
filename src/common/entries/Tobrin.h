#pragma once
// Tobrin: the water-level editor.

// The water levels of the sample's site and start day. -1 when one was selected (its key, or 0 for an
// empty list, in *WLSAMPLEINDEX); 0 on Cancel (*WLSAMPLEINDEX then -1) or without a start date or
// sample (untouched).
using SelectWaterLevel_t = int (*)(int qw_sample_id, int* WLSAMPLEINDEX);
// The editor on the level with that key. -1 when closed with OK, else 0.
using EditWaterLevel_t = int (*)(int WLSAMPLEINDEX);
// A new level on an empty note sheet. -1 when the sheet closed with CLOSE, 0 when the level was cancelled.
using NewWaterLevel_t = int (*)();
// The note sheet locked on the level with that key. -1 when it exists (closed with CLOSE), else 0.
using ViewWaterLevel_t = int (*)(int WLSAMPLEINDEX);
