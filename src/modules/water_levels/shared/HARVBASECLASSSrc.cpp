/*
 * Resets a water-level visit record to its cleared state and works out the purge volume from the
 * record's casing diameter and well depth. The casing volume is rounded through its text form
 * before it is multiplied by the number of purges.
 */
#include "HARVBASECLASSSrc.h"

#include "platform/text/numtext.h"

#include <cmath>

using brix::text::formatGeneral;
using brix::text::parseFloat;

THARVBASECLASS::THARVBASECLASS()
{
    // A new record starts in the same cleared state that a load starts from.
    ClearRec();
}

void THARVBASECLASS::ClearRec()
{
    C1.clear();
    sitename.clear();
    FieldID.clear();
    C16.clear();
    C79.clear();
    C83.clear();
    C238.clear();
    C249.clear();
    C239.clear();
    C323.clear();
    C709.clear();
    C858.clear();
    C267.clear();
    c402.clear();
    gw_casing_mat.clear();
    gw_well_type.clear();
    gw_pri_use.clear();
    LevelUsed = 1;
}

QString THARVBASECLASS::calculate_purge_Volume(const QString& numberOfPurges) const
{
    double depth = 0, diameter = 0, purges = 0;
    if (!parseFloat(C28, &depth))
        depth = 0;
    if (!parseFloat(C79, &diameter))
        diameter = 0;
    // The casing volume goes through its text, as the earlier Windows release did, so it carries 15
    // significant digits at most.
    double casing = 0;
    // Worked example: diameter "2" and depth "100" give 0.0408 x 4 x 100 = 16.32 gallons per
    // casing volume, so numberOfPurges "3" gives about 48.96.
    if (!parseFloat(formatGeneral(0.0408 * diameter * diameter * depth), &casing))
        return QString();
    if (!parseFloat(numberOfPurges, &purges))
        return QString();
    const double volume = casing * purges;
    // A product that overflows to infinity gives an empty text rather than a printed infinity.
    if (!std::isfinite(volume))
        return QString();
    return formatGeneral(volume);
}
