#pragma once
// Number texts as the earlier Windows release's runtime wrote them, always with "." and never through the C locale.

#include <QString>

namespace brix::text {

// "precision p, d decimals": the value is rounded to p significant digits, half away from zero (after
// taking it to 15 significant digits, so a typed 2.675 stays 2.675), then written with d decimals.
// It is rounded once, at the p-th significant digit or the d-th decimal, whichever comes first
// (1.2451 with p 3, d 1 is "1.2", not "1.3"). A value that rounds to zero has no minus sign.
// A value with more integer digits than p comes out in scientific notation: a mantissa of p significant
// digits, "E", the exponent's sign and digits ("1.2346E+5"). p is taken within 1..15, d within 0..18.
// NaN and infinities give "NAN", "INF" and "-INF", as the earlier Windows release's runtime wrote them.
QString formatFixed(double value, int precision, int decimals);

// "general": 15 significant digits, shortest form; scientific with more than 15 integer digits or below
// 0.0001 in magnitude ("1E20", "1E-5", "9.9E-5"; 0.0001 stays "0.0001"); 0 is "0".
QString formatGeneral(double value);

// Reads a number typed by a user or stored as text: blanks around it allowed, "." as the decimal
// separator, an optional exponent. False (out untouched) for anything else, also for "nan"/"inf" and for
// a value beyond the range of a double.
bool parseFloat(const QString& text, double* out);

// The one number rule of every field that takes a number: blank, or a number parseFloat reads. A comma
// never stands for the decimal point: the batch files and the national database read "." only, so "3,5"
// is refused where it is typed rather than sent on or guessed at.
bool isNumberOrBlank(const QString& text);

// The refusal of a Save that meets `typed` in the number field the user calls `field`.
QString notANumberMessage(const QString& field, const QString& typed);

// A whole number as a field that counts something holds it (colonies, wells, mL of a plate, days): digits
// 0-9 only, blanks around them allowed, within the range of an int. False (out untouched) for anything
// else: "40.5", "12.", "1e2", a sign, a letter.
bool parseWhole(const QString& text, int* out);

// The rule of every field whose value is read as a whole number: blank, or a number parseWhole reads.
// "0.5" and "1e2" are numbers, but what reads the field would pass over them, so they are refused where
// they are typed.
bool isWholeNumberOrBlank(const QString& text);

// The refusal of a Save that meets `typed` in the whole-number field the user calls `field`.
QString notAWholeNumberMessage(const QString& field, const QString& typed);

}  // namespace brix::text
