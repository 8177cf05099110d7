#pragma once
// Ulveston: the Gran titration window.
#include <QString>

// The window on the packed titration table `titration` (empty for a new titration), the sample volume
// (mL), the titrator ("digital" or "burette") and the track-bar position *bicarbcounter. Always 0, and
// always written back: the packed table, the sample volume, the end point (titrant to the bicarbonate
// end point, mL or counts), the first and last pH, the track-bar position and the titrator. `unused` and
// *carbcounter are not touched.
using grantitration_t = int (*)(QString& titration, QString& samp_vol, QString& unused, QString& vol_bicarb,
                                QString& ph_start, QString& ph_end, int* carbcounter, int* bicarbcounter,
                                QString& titrator);
