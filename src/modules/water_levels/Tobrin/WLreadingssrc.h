#pragma once
// Taking a tape reading on the note sheet: the new reading becomes the one in use, the depths are
// computed, and a level keeps at most three readings (the latest goes). Pure: works on the readings
// table and the record.

#include "HARVBASECLASSSrc.h"
#include "HARVreadingssrc.h"

// What the reading dialog gives: the time typed ("hh:mm") and the tape texts.
struct TakenReading {
    QString c709;
    QString DTW_HOLD, DTW_CUT, DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL;
};

// Clears `use` on every reading and numbers them 1, 2 ... in order, then adds the taken reading in use
// under level key `n`, at the day of `sheetDate` ("mm/dd/yyyy") and the typed time ("hh:nn"; the dialog
// refuses a time that is none). A blank time leaves the reading without one; a sheet without a date keeps
// the typed time of day alone.
// Returns the new reading's wl_index.
int insertTakenReading(WLReadingsTable& readings, int n, const QString& sheetDate, const TakenReading& taken);

// The whole step of "TAKE A WATER LEVEL" after the dialog confirmed: insert, compute the depths and, with
// `limit`, drop the latest reading while more than three remain (a double-click on the grid adds without
// the limit). WLConvertError from the computation passes through; the reading is added and the limit kept
// then.
void addReadingAndLimit(WLReadingsTable& readings, const THARVBASECLASS& rec, int n, const QString& sheetDate,
                        const TakenReading& taken, bool limit);

inline constexpr int kMaxReadings = 3;
