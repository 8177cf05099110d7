#pragma once
// Torvick: the inflection-point titration window.
#include <QString>

// The window on the packed titration table `titration` (empty for a new titration), with the end points
// sought at the titration's water temperature (deg C) and specific conductance (uS/cm). Always -1. Only
// when the window was confirmed are the outputs written: the packed table, the carbonate end point
// (pH and titrant), the bicarbonate end point (pH and titrant) and the first and last pH; a window
// cancelled leaves every argument as it was.
using IEtitration_6_t = int (*)(QString& titration, QString& ph_carb, QString& ph_bicarb, QString& vol_carb,
                                QString& vol_bicarb, QString& ph_start, QString& ph_end, const QString& temp,
                                const QString& cond);
