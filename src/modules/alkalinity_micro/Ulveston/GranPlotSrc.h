#pragma once
// The Gran plot of a titration: past the bicarbonate end point F = (V0 + v) * 10^-pH grows in a straight
// line with the titrant v and reaches 0 at the end point. The line is fitted by least squares through the
// last readings; what the window shows and draws is worked out here, without a window.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace gran {

// The digital titrator counts 800 to the millilitre.
inline constexpr long double kCountsPerMl = 800.0L;

struct Reading {
    QString ph;       // trimmed texts as the table holds them; empty or not a number counts as 0
    QString titrant;
};

struct PlotInput {
    QList<Reading> rows;    // in table order
    QString sampleVol;      // mL; empty or not a number counts as 0
    bool digital = true;    // titrant in counts (else mL)
    int position = 0;       // track bar: the last position + 1 rows are fitted
    double xHigh = 0.005;   // upper ends of the scales so far; they only grow
    double yHigh = 0.000001;
};

enum class FitColour { Red, Yellow, Green };

struct PlotResult {
    double xHigh = 0;
    double yHigh = 0;
    QList<QPointF> dataLine;  // every plotted reading (F < 1) in table order, and nothing else
    QList<QPointF> marks;     // the fitted readings
    bool fitted = false;      // at least two rows were fitted; the boxes change only then
    long double r = 0;        // correlation in per cent
    FitColour colour = FitColour::Red;
    // The end point (mL with the burette, counts with the digital titrator); none when the fitted rows
    // share one titrant reading or lie on a flat line.
    std::optional<long double> endpoint;
    std::optional<QLineF> fitLine;  // from the end point on the axis to the last reading
};

// Red below 90 per cent, yellow below 99, green from 99.
FitColour fit_colour(long double r);
QColor fit_qcolor(FitColour c);
// "End Point      DC." or "End Point Acid Vol.".
QString endpoint_label(bool digital);
// The texts of the boxes: r with two decimals, the end point with format_three_digits.
QString r_text(long double r);
QString endpoint_text(long double endpoint);

PlotResult calc_gran_plot(const PlotInput& in);

}  // namespace gran
