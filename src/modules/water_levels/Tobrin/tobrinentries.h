#pragma once
// The library's own entries, for the selection list that calls them directly.

#include "platform/loader/entry.h"

BRIX_ENTRY int NewWaterLevel();
BRIX_ENTRY int EditWaterLevel(int WLSAMPLEINDEX);
BRIX_ENTRY int ViewWaterLevel(int WLSAMPLEINDEX);
BRIX_ENTRY int SelectWaterLevel(int qw_sample_id, int* WLSAMPLEINDEX);
