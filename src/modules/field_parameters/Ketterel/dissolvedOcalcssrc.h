#pragma once
// Dissolved oxygen at saturation (Benson and Krause, with the salinity and barometric-pressure
// corrections and specific conductance taken to salinity) and the percent saturation of a measured
// value. The arithmetic runs in extended precision (long double), as the earlier Windows release
// computed it, so a table reading shows the same digits it did there. No state: each routine works on
// its arguments alone.
//
// Texts are trimmed and read without the locale ("." as the decimal separator). A routine whose
// arithmetic overflows, divides by zero or is invalid (a temperature of -273.15, for one) reports false;
// an underflow gives 0 and is no failure.

#include <QString>

// Solubility of oxygen in fresh water at 1 atm, mg/L, at the absolute temperature T (K).
bool do_solubility(long double& cstar, long double T);
// Salinity from specific conductance (uS/cm at 25 degrees C); 0 when the arithmetic fails.
long double salinity_from_conductance(long double SC);
// Salinity correction factor of the solubility at T (K) for specific conductance SC.
bool salinity_correction_factor(long double& Fs, long double T, long double SC);
// Barometric-pressure correction factor at T (K) for a pressure in mm Hg; 1 at 760 mm Hg.
bool pressure_correction_factor(long double& Fp, long double T, long double pressure_mm_hg);

// The saturation concentration and the salinity factor of one set of conditions, as the texts the form
// shows ("DO  Table Reading  (mg/L)" and "Salinity Corr. Factor").
// - Blank pressure or temperature: true, neither output written.
// - Temperature that is not a number, or arithmetic that fails: false, neither output written.
// - Conductance blank or not a number: no salinity correction, factor text empty.
// - Pressure that is not a number: true, the factor written, the saturation not.
// Callers pass empty outputs, so an output not written shows as empty.
bool do_saturation(const QString& pressure, const QString& temperature, const QString& conductance,
                   QString& factor, QString& saturation);

// The percent saturation of the measured value against the saturation text, as a whole number, and the
// super-saturation warning when it lies above 100 (strictly). Either text blank, or a saturation of 0:
// empty percent and no message. A text that is not a number counts as 0.
void do_percent_saturation(const QString& measured, const QString& saturation, QString& message,
                           QString& percent);

// The warning shown above 100 % saturation.
inline constexpr const char* kSuperSaturationWarning = "Ensure conditions allow for super saturation!";
