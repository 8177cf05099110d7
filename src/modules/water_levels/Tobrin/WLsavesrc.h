#pragma once
// Storing the level of a note sheet with its transfer status, in one transaction: a new level is stored
// as new (1) and the sheet becomes an edit of it; a later save of a level that was already sent on (any
// status but 1) marks it updated (2). A view stores nothing.

#include "HARVBASEDMSrc.h"

#include <cstdint>

enum formsavemodetype : std::uint8_t { wlAdd = 0, wlEdit = 1, wlReadOnly = 2 };

// The record and readings of `dm` are stored. True when stored (or nothing is to be stored); false when
// the level is gone or the database refused, nothing of the save then stored and `mode` and
// `WLSAMPLEINDEX` as they were, and `why` says what failed (shown by the sheet).
bool store_waterlevel(THARVBaseDM& dm, formsavemodetype& mode, int& WLSAMPLEINDEX, QString* why = nullptr);
