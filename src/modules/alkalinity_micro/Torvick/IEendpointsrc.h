#pragma once
// The working table of the inflection-point titration window and what is read from it: the
// differences of each row, the two end points (where the pH falls fastest within the range the carbonic
// acid constants give) and the packed text. Five text cells per row: pH, titrant, dpH, dV, dpH/dV.
// Pure: no window and no database.

#include "PackedTitrationSrc.h"

#include <QString>

namespace ietitration {

enum endpointtype { carbonate = 0, bicarbonate = 1 };

inline constexpr int kColumns = 5;

// pK2' for carbonate, pK1' for bicarbonate at the temperature (deg C, empty: 20.0) and conductance
// (uS/cm, empty: 50.0); 7.0 when the constants cannot be worked out.
long double get_endpoint_ph(endpointtype ep, const QString& temperature, const QString& conductance);

// Cells 2 to 4 of every row from cells 0 and 1: emptied, then, when the last row has a pH, dpH = pH[r-1]
// - pH[r], dV = V[r] - V[r-1] (empty cells count as 0) and dpH/dV where dV is not 0, all with three
// decimals.
void calc_deltas(titration::WorkingTable& table);

// Rows without a pH removed from the end; row 0 always stays.
void trim_working_table(titration::WorkingTable& table);

// The end point of `ep` (pH and titrant as the alkalinity form shows them), or two empty texts. Every
// empty or non-numeric cell of the table becomes "0" on the way (when a range is searched).
void getendpoint(titration::WorkingTable& table, endpointtype ep, const QString& wt, const QString& sc,
                 QString& pHst, QString& volst);

// The packed text of the table: empty cells become "0", the slope takes the place of dpH, three cells a
// row. The table is changed accordingly (three columns afterwards).
QString saveform_text(titration::WorkingTable& table);

}  // namespace ietitration
