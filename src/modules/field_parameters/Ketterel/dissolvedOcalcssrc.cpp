#include "dissolvedOcalcssrc.h"

#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// A step "raised" when any value it produced is infinite or NaN: division by zero and overflow give an
// infinity, an invalid operation a NaN. Checking the values, rather than the floating-point status
// flags, cannot be upset by the compiler moving arithmetic across the flag test.
bool finite(long double v)
{
    return std::isfinite(v);
}

// The text's value at extended precision, so that a typed -273.15 and the 273.15 added to it cancel
// exactly, as they did in the earlier Windows release. What counts as a number is the platform's rule;
// the extended value is read from the same characters.
bool toNumber(const QString& text, long double& out)
{
    double v = 0;
    if (!brix::text::parseFloat(text, &v))
        return false;
    const QByteArray s = text.trimmed().toLatin1();
    const char* first = s.constData();
    const char* last = first + s.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    long double x = 0;
    const auto [end, ec] = std::from_chars(first, last, x);
    if (ec != std::errc() || end != last) {
        out = v;
        return true;
    }
    out = negative ? -x : x;
    return true;
}

}  // namespace

bool do_solubility(long double& cstar, long double T)
{
    const long double T2 = T * T;
    const long double T3 = T2 * T;
    const long double T4 = T3 * T;
    // Added in this order, each term divided by its own power of T.
    long double lnC = -139.34411L;
    lnC += 157570.1L / T;
    lnC -= 66423080.0L / T2;
    lnC += 12438000000.0L / T3;
    lnC -= 862194900000.0L / T4;
    if (!finite(lnC))
        return false;
    const long double c = std::exp(lnC);
    if (!finite(c))
        return false;
    cstar = c;
    return true;
}

long double salinity_from_conductance(long double SC)
{
    const long double S = 0.0005572L * SC + 0.0000000022L * SC * SC;
    return finite(S) ? S : 0.0L;
}

bool salinity_correction_factor(long double& Fs, long double T, long double SC)
{
    const long double S = salinity_from_conductance(SC);
    const long double k = 0.017674L - 10.754L / T + 2140.7L / (T * T);
    if (!finite(k))
        return false;
    const long double f = std::exp(-S * k);
    if (!finite(f))
        return false;
    Fs = f;
    return true;
}

bool pressure_correction_factor(long double& Fp, long double T, long double pressure_mm_hg)
{
    const long double t = T - 273.15L;
    const long double P = pressure_mm_hg / 760.0L;
    const long double Pwv = std::exp(11.8571L - 3840.7L / T - 216961.0L / (T * T));
    const long double theta = 0.000975L - 0.00001426L * t + 0.00000006436L * t * t;
    const long double f = (P - Pwv) * (1.0L - theta * P) / ((1.0L - Pwv) * (1.0L - theta));
    if (!finite(t) || !finite(P) || !finite(Pwv) || !finite(theta) || !finite(f))
        return false;
    Fp = f;
    return true;
}

bool do_saturation(const QString& pressure, const QString& temperature, const QString& conductance,
                   QString& factor, QString& saturation)
{
    const QString p = pressure.trimmed();
    if (p.isEmpty())
        return true;
    const QString w = temperature.trimmed();
    if (w.isEmpty())
        return true;

    long double t = 0;
    if (!toNumber(w, t))
        return false;
    const long double T = t + 273.15L;
    long double cstar = 0;
    if (!do_solubility(cstar, T))
        return false;

    long double Fs = 1.0L;
    long double SC = 0;
    const QString c = conductance.trimmed();
    if (!c.isEmpty() && toNumber(c, SC)) {
        if (salinity_correction_factor(Fs, T, SC)) {
            factor = format_three_digits(double(Fs));
        } else {
            factor.clear();
            Fs = 1.0L;
        }
    } else {
        factor.clear();
    }

    long double mm = 0;
    if (!toNumber(p, mm))
        return true;  // the factor stands; the saturation cannot be told without a pressure
    long double Fp = 0;
    if (!pressure_correction_factor(Fp, T, mm)) {
        factor.clear();
        saturation.clear();
        return false;
    }
    const long double sat = Fp * Fs * cstar;
    if (!finite(sat)) {
        factor.clear();
        saturation.clear();
        return false;
    }
    saturation = format_three_digits(double(sat));
    return true;
}

void do_percent_saturation(const QString& measured, const QString& saturation, QString& message,
                           QString& percent)
{
    message.clear();
    const QString m = measured.trimmed();
    const QString s = saturation.trimmed();
    if (m.isEmpty() || s.isEmpty()) {
        percent.clear();
        return;
    }
    long double a = 0;
    long double b = 0;
    if (!toNumber(m, a))
        a = 0;
    if (!toNumber(s, b))
        b = 0;
    if (b == 0) {
        percent.clear();
        return;
    }
    const double p = double(a / b * 100.0L);
    if (!std::isfinite(p)) {
        percent.clear();
        return;
    }
    if (p > 100)
        message = QString::fromLatin1(kSuperSaturationWarning);
    percent = format_whole(p);
}
