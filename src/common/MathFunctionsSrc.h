#pragma once
// How many digits a field reading keeps when it is shown and stored as text. Every text is the fixed-
// point conversion of the earlier Windows release's runtime ("precision p, d decimals": rounded to p
// significant digits, half away from zero, then d decimals; scientific when the value has more integer
// digits than p).

#include <QString>

#include <cstdint>

// Precision 6, the given decimals.
QString format_fixed(double value, uint8_t decimals);
// Significant figures by magnitude |value|: 0 gives "0.0"; below 1: 3 digits, 2 decimals; 1 to 10:
// 2 digits, 2 decimals; 10 to 100: 3 digits, 2 decimals; 100 to 1000: 3 digits, 1 decimal; 1000 to
// 10000: 4 digits; 10000 to 1000000: 5 digits (scientific from six integer digits on); from 1000000
// on, and for a value that is not finite, an empty text.
QString format_sig_figs(double value);
// Precision 6 with 2 decimals up to 10 (10 included), 1 decimal below 100, none from 100 on.
QString format_three_digits(double value);
// Precision 7, no decimals.
QString format_whole(double value);

// Median of first[0..high_index], computed by the local database through its table `scratch` (emptied
// first). high_index < 0: returns 0, result untouched. high_index 0: result is the single value's
// general text, returns 0 (callers show "Single Point " then). Otherwise result is the median's general
// text and 1 is returned. A database error (brix::db::DbError) reaches the caller with result
// untouched, as does std::invalid_argument for a value that is not finite.
int get_median(const double* first, int high_index, QString& result);
