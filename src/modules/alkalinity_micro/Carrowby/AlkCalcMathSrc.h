#pragma once
// The arithmetic of a field alkalinity titration: the alkalinity from the titrant used to the end point,
// the carbonate equilibrium constants at the sample's temperature and conductance, and the split of the
// alkalinity into bicarbonate and carbonate, by equilibrium (advanced) or from the two end points
// (simple). It works on the texts the user typed or a titration window returned, keeps no state and
// touches no database.
//
// Texts are read as numbers without the locale ("." only, blanks around allowed). Arithmetic is done in
// long double; every step that could divide by zero, take the root of a negative number or the logarithm
// of a temperature at or below absolute zero is checked, and a result that is not finite is no result.

#include <QString>

#include <optional>
#include <stdexcept>

namespace alkcalc {

// Milligrams per equivalent of calcium carbonate, per mole of bicarbonate and of carbonate.
inline constexpr long double kCaCO3PerEq = 50043.6L;
inline constexpr long double kHCO3PerMol = 61017.1L;
inline constexpr long double kCO3PerMol = 60009.2L;
// The digital titrator counts 800 to the millilitre.
inline constexpr long double kCountsPerMl = 800.0L;

// A temperature or conductance text that is not a number, or a negative conductance.
class AlkCalcError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A text read as every step here reads a number; none when it is not one.
std::optional<long double> number(const QString& text);

}  // namespace alkcalc

// The alkalinity in mg/L as CaCO3 from the titrant to the second end point (counts with the digital
// titrator, mL with the burette), the sample volume (mL), the acid normality and its correction factor.
// False when the titrant, volume or normality is empty, or the titrant, normality or correction factor
// (an empty one included) is not a number. True otherwise; `value` is then set only when there is one: a
// volume of 0 (or not a number), a titrant written exactly "0" and a result that cannot be computed give
// none.
bool calc_alkalinity(const QString& titrant, const QString& samp_vol, const QString& normality,
                     const QString& corr_factor, bool burette, std::optional<long double>& value);

// Kw', K1', K2' and the monovalent activity coefficient at the conductance (uS/cm) and temperature
// (deg C). gamma1 is always written; each of Kw', K1', K2' only when it could be worked out (a
// temperature at or below absolute zero leaves all three as they were). Throws alkcalc::AlkCalcError for
// a text that is not a number and for a negative conductance.
void calc_carbonate_constants(const QString& conductance, const QString& temperature, long double& kw,
                              long double& k1, long double& k2, long double& gamma1);

// Bicarbonate and carbonate (mg/L) by equilibrium from the start pH, the conductance, the temperature and
// the alkalinity (mg/L). Each text is the value with one decimal; a value that shows as "0.0" becomes
// "0.1" with the remark "<", else the remark is empty. A pH text of exactly "0" does nothing and is true.
// False when any step fails; what was written before the failure stays.
bool calc_speciation_advanced(const QString& ph, const QString& conductance, const QString& temperature,
                              long double alkalinity, QString& carb_text, QString& bcarb_text, QString& carb_rmk,
                              QString& bcarb_rmk);

// Bicarbonate and carbonate (mg/L) from the titrant to the first end point (P, near pH 8.1) and to the
// second (T, near pH 4.5). An empty P (or one that is not a number) gives no carbonate and counts as 0
// for the bicarbonate; a T that is not a number gives no bicarbonate. A normality or correction factor
// that is not a number counts as 0.
void calc_speciation_simple(const QString& samp_vol, const QString& p, const QString& t, const QString& normality,
                            const QString& corr_factor, bool burette, QString& carb_text, QString& bcarb_text);
