/*
 * Computes a Gran plot of a titration. Each reading becomes a point: titrant in mL against F =
 * (sample volume + titrant) x 10^-pH. A least-squares line is fitted through the last position + 1
 * readings, and where it crosses F = 0 is the end point. The fit's correlation, as a percentage,
 * picks a red, yellow or green colour and the texts shown. Digital-titrator counts are turned into
 * mL with kCountsPerMl for the fit and back into counts for the end point.
 */
#include "GranPlotSrc.h"

#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"
#include "platform/ui/colors.h"

#include <cmath>
#include <vector>

namespace gran {

namespace {

long double numberOrZero(const QString& text)
{
    double v = 0;
    return brix::text::parseFloat(text, &v) ? static_cast<long double>(v) : 0.0L;
}

}  // namespace

// Example: r = 95 is yellow and 99 or above is green; a falling line has a negative r and is red.
FitColour fit_colour(long double r)
{
    if (r < 90)
        return FitColour::Red;
    if (r < 99)
        return FitColour::Yellow;
    return FitColour::Green;
}

QColor fit_qcolor(FitColour c)
{
    switch (c) {
    case FitColour::Red:
        return QColor(brix::ui::winColor(0x000000FF));
    case FitColour::Yellow:
        return QColor(brix::ui::winColor(0x0000FFFF));
    case FitColour::Green:
        return QColor(brix::ui::winColor(0x0000FF00));
    }
    // Reached only for a value outside the three enumerators.
    return QColor();
}

QString endpoint_label(bool digital)
{
    return digital ? QStringLiteral("End Point      DC.") : QStringLiteral("End Point Acid Vol.");
}

QString r_text(long double r)
{
    return brix::text::formatFixed(static_cast<double>(r), 15, 2);
}

QString endpoint_text(long double endpoint)
{
    return format_three_digits(static_cast<double>(endpoint));
}

PlotResult calc_gran_plot(const PlotInput& in)
{
    PlotResult out;
    out.xHigh = in.xHigh;
    out.yHigh = in.yHigh;
    const qsizetype n = in.rows.size();
    if (n == 0)
        return out;
    std::vector<long double> xs(n, 0.0L);
    std::vector<long double> ys(n, 0.0L);
    const long double v0 = numberOrZero(in.sampleVol);

    // A single reading plots nothing and keeps its x and F at 0.
    if (n >= 2) {
        for (qsizetype i = 0; i < n; ++i) {
            long double v = numberOrZero(in.rows[i].titrant);
            if (in.digital)
                v /= kCountsPerMl;
            xs[i] = v;
            const long double ph = numberOrZero(in.rows[i].ph);
            // Example: a 50 mL sample with 1 mL titrant at pH 4 gives F = 51 x 10^-4 = 0.0051. A
            // point with F of 1 or more is left off the plot but keeps its x, with F 0, for the
            // fit.
            const long double f = (v0 + v) * std::pow(10.0L, -ph);
            if (f < 1) {
                ys[i] = f;
                // The scales grow to hold the point; a scale at 0 or below would never grow.
                if (out.xHigh > 0) {
                    while (v > out.xHigh)
                        out.xHigh *= 1.1;
                }
                if (out.yHigh > 0) {
                    while (f > out.yHigh)
                        out.yHigh *= 1.2;
                }
                out.dataLine.append(QPointF(static_cast<double>(v), static_cast<double>(f)));
            }
        }
    }

    // The fit takes rows n - position - 1 to n - 1, e.g. n = 5 and position 2 give rows 2 to 4.
    // Position 0 (one point) or a position past the first row fits nothing.
    const qsizetype p = in.position;
    const qsizetype count = p + 1;
    const qsizetype first = n - p - 1;
    if (count <= 1 || first < 0)
        return out;

    out.fitted = true;
    long double sx = 0;
    long double sy = 0;
    long double sxy = 0;
    long double sxx = 0;
    long double syy = 0;
    for (qsizetype i = first; i < n; ++i) {
        out.marks.append(QPointF(static_cast<double>(xs[i]), static_cast<double>(ys[i])));
        sx += xs[i];
        sy += ys[i];
        sxy += xs[i] * ys[i];
        sxx += xs[i] * xs[i];
        syy += ys[i] * ys[i];
    }
    const long double nn = static_cast<long double>(count);
    // Centred sums; r = 100 * Sxy / sqrt(Sxx * Syy), and 0 when either spread is 0.
    const long double sxx2 = sxx - sx * sx / nn;
    const long double syy2 = syy - sy * sy / nn;
    const long double sxy2 = sxy - sx * sy / nn;
    const long double d = std::sqrt(sxx2 * syy2);
    out.r = (d > 0 && std::isfinite(d)) ? 100 * sxy2 / d : 0;
    if (!std::isfinite(out.r))
        out.r = 0;
    out.colour = fit_colour(out.r);

    // Readings that share one titrant (no slope) or a flat line (no crossing) have no end point.
    if (sxx2 == 0)
        return out;
    // Example: points (2, 0.1), (3, 0.2), (4, 0.3) give b = 0.1, a = -0.1, end point x0 = 1 and r
    // = 100.
    const long double b = sxy2 / sxx2;
    const long double a = sy / nn - b * sx / nn;
    if (b == 0 || !std::isfinite(b) || !std::isfinite(a))
        return out;
    const long double x0 = -a / b;
    if (!std::isfinite(x0))
        return out;
    const long double xLast = xs[n - 1];
    // The drawn line runs from the end point on the axis to the fitted F at the last reading's
    // titrant.
    out.fitLine = QLineF(QPointF(static_cast<double>(x0), 0),
                         QPointF(static_cast<double>(xLast), static_cast<double>(b * xLast + a)));
    out.endpoint = in.digital ? x0 * kCountsPerMl : x0;
    return out;
}

}  // namespace gran
