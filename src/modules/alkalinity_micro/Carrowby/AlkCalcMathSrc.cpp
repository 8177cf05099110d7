/*
 * Reads each text with number() and works in long double, narrowing to double only to check and
 * format a result. calc_speciation_advanced takes an alkalinity in mg/L, such as calc_alkalinity
 * gives. It calls calc_carbonate_constants and turns that function's AlkCalcError into false.
 * calc_speciation_simple needs neither and works from the two end-point readings alone. A result
 * that finite() refuses is never written to an output.
 */
#include "AlkCalcMathSrc.h"

#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"

#include <cmath>

using namespace alkcalc;

std::optional<long double> alkcalc::number(const QString& text)
{
    // A text that parseFloat refuses gives no value; a parsed one is widened from double, so it
    // carries only a double's precision.
    double v = 0;
    if (!brix::text::parseFloat(text, &v))
        return std::nullopt;
    return static_cast<long double>(v);
}

namespace {

// Finite also once it is taken to a double, as results are shown and stored.
bool finite(long double v)
{
    // A long double can be finite beyond the double range, e.g. 1e400L, yet become infinite once
    // narrowed for display or storage.
    return std::isfinite(v) && std::isfinite(static_cast<double>(v));
}

// One decimal, as every result field shows it.
QString oneDecimal(long double v)
{
    return format_fixed(static_cast<double>(v), 1);
}

// A text is exactly "0" (the form hands texts over trimmed).
bool isZeroText(const QString& text)
{
    return text.trimmed() == QLatin1String("0");
}

}  // namespace

bool calc_alkalinity(const QString& titrant, const QString& samp_vol, const QString& normality,
                     const QString& corr_factor, bool burette, std::optional<long double>& value)
{
    if (titrant.trimmed().isEmpty() || samp_vol.trimmed().isEmpty() || normality.trimmed().isEmpty())
        return false;
    // A volume that is not a number counts as 0 and ends with true and no value, unlike a bad
    // normality, which gives false.
    const long double v = number(samp_vol).value_or(0.0L);
    if (v == 0.0L)
        return true;
    const auto n = number(normality);
    auto c = number(titrant);
    const auto cf = number(corr_factor);
    if (!n || !c || !cf)
        return false;
    // Counts of the digital titrator become millilitres, e.g. 800 counts → 1 mL.
    if (!burette)
        *c /= kCountsPerMl;
    // This check comes after the parsing, so a titrant of "0" with a correction factor that is not
    // a number still gives false.
    if (isZeroText(titrant))
        return true;
    // Example: 800 counts (1 mL), normality 0.02, factor 1, volume 100 mL: 50043.6 × 1 × 0.02 × 1
    // / 100 ≈ 10.01 mg/L.
    const long double result = kCaCO3PerEq * *c * *n * *cf / v;
    if (finite(result))
        value = result;
    return true;
}

void calc_carbonate_constants(const QString& conductance, const QString& temperature, long double& kw,
                              long double& k1, long double& k2, long double& gamma1)
{
    const auto sc = number(conductance);
    const auto t = number(temperature);
    if (!sc || !t)
        throw AlkCalcError("temperature or conductance is not a number");
    if (*sc < 0)
        throw AlkCalcError("negative conductance");
    // 273.15 as the text "-273.15" reads, so that this text is absolute zero exactly.
    const long double T = *t + static_cast<long double>(273.15);
    const long double I = *sc * 0.59L * 2.5e-5L;
    const long double s = std::sqrt(I);
    const long double logG1 = -0.5085L * s / (1 + 1.3124L * s) + 0.004745694L + 0.04160762L * I - 0.009284843L * I * I;
    const long double logG2 = -2.034L * s / (1 + 1.4765L * s) + 0.01205665L + 0.09715745L * I - 0.02067746L * I * I;
    const long double gCO2 = std::pow(10.0L, 0.0755L * I);
    const long double g1 = std::pow(10.0L, logG1);
    const long double g2 = std::pow(10.0L, logG2);
    // g1 and g2 are divisors below, and g1 is also one in calc_speciation_advanced, so a zero is
    // refused here.
    if (!finite(g1) || !finite(g2) || !finite(gCO2) || g1 == 0 || g2 == 0)
        throw AlkCalcError("conductance out of range");
    gamma1 = g1;

    // The logarithm of the temperature fails at or below absolute zero; the constants then keep what
    // they were.
    if (!(T > 0))
        return;
    // Base-10 logarithm taken as a ratio of natural logarithms.
    const long double log10T = std::log(T) / std::log(10.0L);
    const long double T2 = T * T;
    const long double logKw = -283.971L - 0.05069842L * T + 13323.0L / T + 102.24447L * log10T - 1119669.0L / T2;
    const long double logK1 = -356.3094L - 0.06091964L * T + 21834.37L / T + 126.8339L * log10T - 1684915.0L / T2;
    const long double logK2 = -107.8871L - 0.03252849L * T + 5151.79L / T + 38.92561L * log10T - 563713.9L / T2;
    const long double kwValue = std::pow(10.0L, logKw) / g1;
    const long double k1Value = std::pow(10.0L, logK1) * gCO2 / g1;
    const long double k2Value = std::pow(10.0L, logK2) * g1 / g2;
    if (finite(kwValue))
        kw = kwValue;
    if (finite(k1Value))
        k1 = k1Value;
    if (finite(k2Value))
        k2 = k2Value;
}

bool calc_speciation_advanced(const QString& ph, const QString& conductance, const QString& temperature,
                              long double alkalinity, QString& carb_text, QString& bcarb_text, QString& carb_rmk,
                              QString& bcarb_rmk)
{
    if (isZeroText(ph))
        return true;
    const auto pH = number(ph);
    if (!pH)
        return false;
    // The NaN start makes a constant that calc_carbonate_constants left unwritten (temperature at
    // or below absolute zero) fail the finite check below. k1 is not used here, so it is not
    // checked.
    long double kw = NAN, k1 = NAN, k2 = NAN, g1 = NAN;
    try {
        calc_carbonate_constants(conductance, temperature, kw, k1, k2, g1);
    } catch (const AlkCalcError&) {
        return false;
    }
    if (!finite(kw) || !finite(k2) || k2 == 0 || !finite(g1))
        return false;
    const long double aeq = alkalinity / kCaCO3PerEq;
    // Example: pH 8 gives h = 1e-8.
    const long double h = std::pow(10.0L, -*pH);
    if (!finite(h) || h == 0)
        return false;
    const long double c = aeq - kw / h + h / g1;
    // The equivalents c are split by the ratio k2/h: with h equal to k2, bicarbonate takes c/3 and
    // carbonate c/3, each times its mass per mole.
    const long double bcarb = c * kHCO3PerMol / (1 + 2 * k2 / h);
    const long double carb = c * kCO3PerMol / (h / k2 + 2);

    // A species too small to show with one decimal is reported as "less than 0.1".
    const auto write = [](long double v, QString& text, QString& rmk) {
        if (!finite(v))
            return false;
        text = oneDecimal(v);
        if (text == QLatin1String("0.0")) {
            text = QStringLiteral("0.1");
            rmk = QStringLiteral("<");
        } else {
            rmk.clear();
        }
        return true;
    };
    // The && stops at a failing carbonate, so the bicarbonate text and remark then keep what they
    // held.
    return write(carb, carb_text, carb_rmk) && write(bcarb, bcarb_text, bcarb_rmk);
}

void calc_speciation_simple(const QString& samp_vol, const QString& p, const QString& t, const QString& normality,
                            const QString& corr_factor, bool burette, QString& carb_text, QString& bcarb_text)
{
    // Cleared first, so every early return leaves both texts empty.
    carb_text.clear();
    bcarb_text.clear();
    const auto v = number(samp_vol);
    if (!v || *v == 0)
        return;
    // With the digital titrator, dividing by 800 turns counts into millilitres.
    const long double d = burette ? 1.0L : kCountsPerMl;
    const long double n = number(normality).value_or(0.0L);
    const long double cf = number(corr_factor).value_or(0.0L);

    long double pValue = 0;
    if (!p.trimmed().isEmpty()) {
        if (const auto pv = number(p)) {
            const long double carb = kCO3PerMol * n * cf / d * *pv / *v;
            if (finite(carb)) {
                carb_text = oneDecimal(carb);
                // pValue is set only when the carbonate was written, so an unusable P counts as 0
                // in the T − 2P below.
                pValue = *pv;
            }
        }
    }
    const auto tv = number(t);
    if (!tv)
        return;
    // Example: T of 1000 counts and P of 100 leave 800 counts for the bicarbonate.
    const long double bcarb = kHCO3PerMol * n * cf / d * (*tv - 2 * pValue) / *v;
    if (finite(bcarb))
        bcarb_text = oneDecimal(bcarb);
}
