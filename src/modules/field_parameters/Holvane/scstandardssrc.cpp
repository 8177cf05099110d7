/*
 * Checks conductance standards and derives a correction from them, with no widgets or database
 * access. check_standard compares a whole-number standard value with the meter's reading and gives
 * the relative error in percent and whether it is out of limits. calc_correction_factor
 * interpolates those errors linearly at the final value between two standards that bracket it.
 * corrected_value applies that percentage to the final value.
 */
#include "scstandardssrc.h"

#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"

#include <cmath>
#include <vector>

using brix::text::formatGeneral;
using brix::text::parseFloat;

namespace holvane {

namespace {

// A standard's value counts only as a whole number: a standard of 99.6 is no standard here.
bool parseWhole(const QString& text, long long* out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
        i = 1;
    if (i >= t.size())
        return false;
    for (int k = i; k < t.size(); ++k) {
        if (t.at(k) < QLatin1Char('0') || t.at(k) > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // A number beyond the 32-bit range fails here and does not count as a standard.
    const int v = t.toInt(&ok);  // the earlier release's whole numbers were 32 bits wide
    if (!ok)
        return false;
    *out = v;
    return true;
}

bool parseNumber(const QString& text, double* out)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && parseFloat(t, out);
}

}  // namespace

QString cut(const QString& text, int width)
{
    // Only the text's length is checked; shorter text is returned unchanged.
    return text.size() > width ? text.left(width) : text;
}

QString StandardCheck::shown() const
{
    // A standard that did not count shows nothing, not "0%".
    if (!counts)
        return {};
    return error_pct_va + (flagged ? QStringLiteral("%*") : QStringLiteral("%"));
}

StandardCheck check_standard(const QString& lotnum_std_va, const QString& mtr_rdng_va)
{
    StandardCheck c;
    long long s = 0;
    double r = 0;
    if (!parseWhole(lotnum_std_va, &s) || !parseNumber(mtr_rdng_va, &r))
        return c;
    c.counts = true;
    // Example: standard 1000, reading 1040: d is 40, e is 0.04, the error is 4 %, and it is
    // flagged because 0.04 is over 0.03.
    const double std_va = double(s);
    const double d = r - std_va;
    // A standard of 0 has no relative error; only the difference can flag it.
    double e = 0;
    if (std_va != 0) {
        e = d / std_va;
        if (!std::isfinite(e))
            e = 0;
    }
    c.error_pct_va = cut(format_sig_figs(e * 100).trimmed(), width::error_pct_va);
    // Both limits are strict: 3 % and 5 units exactly still pass.
    c.flagged = std::fabs(e) > 0.03 || std::fabs(d) > 5.0;
    return c;
}

QString calc_correction_factor(const Standards& stds, const QString& fld_va)
{
    std::vector<double> x;
    std::vector<double> e;
    for (const cond_std_type& s : stds) {
        if (s.lotnum_std_va.trimmed().isEmpty())
            continue;
        double xv = 0;
        double ev = 0;
        // Standards whose error did not count are skipped; a value repeated later is ignored and
        // the first one is kept.
        if (!parseNumber(s.lotnum_std_va, &xv) || !parseNumber(s.error_pct_va, &ev))
            continue;
        bool seen = false;
        for (double known : x)
            seen = seen || known == xv;
        if (seen)
            continue;
        x.push_back(xv);
        e.push_back(ev / 100);
    }
    if (x.size() < 2)
        return {};

    double v = 0;
    if (!parseNumber(fld_va, &v))
        return {};

    std::size_t lower = 0;
    std::size_t upper = 0;
    bool bracketed = false;
    // Only neighbours in stored order are tried, in either direction, and the first pair that
    // brackets v is used.
    for (std::size_t j = 0; j + 1 < x.size() && !bracketed; ++j) {
        if (x[j] <= v && v <= x[j + 1]) {
            lower = j;
            upper = j + 1;
            bracketed = true;
        } else if (x[j] >= v && v >= x[j + 1]) {
            lower = j + 1;
            upper = j;
            bracketed = true;
        }
    }
    if (!bracketed)
        return {};

    const double m = (e[upper] - e[lower]) / (x[upper] - x[lower]);
    // Example: 100 at 2 % and 1000 at -1 %, v 550: m is -0.03/900, and the factor is (-0.01 +
    // 0.015) * 100 = 0.5.
    double factor = (m * v + e[upper] - m * x[upper]) * 100;
    if (!std::isfinite(m) || !std::isfinite(factor))
        factor = 1.0;
    return formatGeneral(factor);
}

QString corrected_value(const QString& fld_va, const QString& cf_va)
{
    if (cf_va.trimmed().isEmpty())
        return {};
    double f = 0;
    double c = 0;
    if (!parseNumber(cf_va, &c) || !parseNumber(fld_va, &f))
        return {};
    // Example: 550 with a factor of 0.5 gives 550 * 0.995 = 547.25.
    const double corrected = f * (1 - c / 100);
    if (!std::isfinite(corrected))
        return {};
    return format_sig_figs(corrected);
}

}  // namespace holvane
