#pragma once
// Number texts as the original runtime wrote them, always with "." and never through the C locale.

#include <QString>

namespace brix::text {

// "precision p, d decimals": the value is rounded to p significant digits, half away from zero (after
// taking it to 15 significant digits, so a typed 2.675 stays 2.675), then written with d decimals.
// A value with more integer digits than p comes out in scientific notation ("1.2346E+5").
QString formatFixed(double value, int precision, int decimals);

// "general": 15 significant digits, shortest form; scientific below 1E-5 or above 15 integer digits.
QString formatGeneral(double value);

// Reads a number typed by a user or stored as text: blanks around it allowed, "." as the decimal
// separator, an optional exponent. False (out untouched) for anything else, also for "nan"/"inf".
bool parseFloat(const QString& text, double* out);

}  // namespace brix::text
