/*
 * Works on the titration working table as rows of text cells. calc_deltas fills the difference
 * columns, and getendpoint searches a pH range, set by the carbonic acid constants, for the
 * steepest fall. saveform_text turns the table into packed text. Empty or unreadable numbers count
 * as 0 throughout, and getendpoint and saveform_text rewrite such cells in the table itself. The
 * search reads the slope column, so calc_deltas must run before getendpoint; saveform_text drops
 * two columns, so it comes last.
 */
#include "IEendpointsrc.h"

#include "AlkCalcMathSrc.h"
#include "common/MathFunctionsSrc.h"
#include "platform/text/numtext.h"

#include <cmath>
#include <optional>

namespace ietitration {

namespace {

using alkcalc::number;

long double numberOrZero(const QString& cell)
{
    return number(cell).value_or(0.0L);
}

QString fixed3(long double v)
{
    return brix::text::formatFixed(static_cast<double>(v), 15, 3);
}

// Grows the row with empty cells up to col, so a short row read from packed text can take the
// difference columns; the row itself must already exist.
QString& cell(titration::WorkingTable& table, qsizetype row, int col)
{
    QStringList& r = table[row];
    while (r.size() <= col)
        r.append(QString());
    return r[col];
}

// Every cell is made numeric first, so the reads below never meet a blank; row 0 only gives the
// start volume and the predecessor of row 1.
void locate_endpoint(titration::WorkingTable& table, long double low, long double high, QString& pHst,
                     QString& volst)
{
    for (QStringList& row : table) {
        while (row.size() < kColumns)
            row.append(QString());
        for (QString& c : row) {
            if (!number(c))
                c = QStringLiteral("0");
        }
    }
    const auto ph = [&](qsizetype r) { return numberOrZero(table[r][0]); };
    const auto vol = [&](qsizetype r) { return numberOrZero(table[r][1]); };

    qsizetype best = -1;
    qsizetype partner = -1;
    bool tie = false;
    long double greatest = 0;
    // Only positive slopes count, since greatest starts at 0. The first row with the greatest
    // slope is best; a later row with the same slope becomes partner, and a still later one
    // replaces it.
    for (qsizetype r = 1; r < table.size(); ++r) {
        const long double p = ph(r);
        if (!(p > 0 && p > low && p <= high))
            continue;
        const long double s = numberOrZero(table[r][4]);
        if (s > greatest) {
            greatest = s;
            best = r;
            tie = false;
        } else if (s == greatest && best >= 0) {
            if (tie) {
                partner = r;
            } else if (best != r) {
                tie = true;
                partner = r;
            }
        }
    }
    if (best < 0) {
        pHst.clear();
        volst.clear();
        return;
    }
    const long double v0 = vol(0);
    long double phv;
    long double v;
    if (!tie) {
        phv = (ph(best) + ph(best - 1)) / 2;
        v = (vol(best) + vol(best - 1)) / 2;
    } else {
        phv = ((ph(best) + ph(best - 1)) / 2 + (ph(partner) + ph(partner - 1)) / 2) / 2;
        v = (((vol(best) - v0) + (vol(best - 1) - v0)) / 2 + ((vol(partner) - v0) + (vol(partner - 1) - v0)) / 2) / 2;
    }
    if (!std::isfinite(phv))
        phv = 0;
    if (!std::isfinite(v))
        v = 0;
    pHst = format_three_digits(static_cast<double>(phv));
    volst = format_three_digits(static_cast<double>(v));
}

}  // namespace

long double get_endpoint_ph(endpointtype ep, const QString& temperature, const QString& conductance)
{
    // Only a blank text takes the default; any other text is passed on untrimmed.
    const QString t = temperature.trimmed().isEmpty() ? QStringLiteral("20.0") : temperature;
    const QString c = conductance.trimmed().isEmpty() ? QStringLiteral("50.0") : conductance;
    long double kw = NAN;
    long double k1 = NAN;
    long double k2 = NAN;
    long double gamma1 = NAN;
    // Constants that cannot be worked out raise AlkCalcError, answered by the neutral 7.0 like a
    // non-positive or non-finite constant.
    try {
        calc_carbonate_constants(c, t, kw, k1, k2, gamma1);
    } catch (const alkcalc::AlkCalcError&) {
        return 7.0L;
    }
    const long double k = ep == carbonate ? k2 : k1;
    if (!std::isfinite(k) || k <= 0)
        return 7.0L;
    // fabs makes the pK positive for a constant below 1, e.g. k = 1e-10 gives 10.
    const long double pk = std::fabs(std::log10(k));
    return std::isfinite(pk) ? pk : 7.0L;
}

void calc_deltas(titration::WorkingTable& table)
{
    for (qsizetype r = 0; r < table.size(); ++r) {
        for (int c = 2; c < kColumns; ++c)
            cell(table, r, c).clear();
    }
    // A blank last pH leaves every difference empty, including those of complete rows above it.
    if (table.isEmpty() || cell(table, table.size() - 1, 0).trimmed().isEmpty())
        return;
    // Row 0 has no predecessor and keeps empty differences. Example: pH 8.4 to 8.0 while the
    // titrant goes 1 to 2 gives dpH 0.400, dV 1.000, slope 0.400; with dV 0 the slope stays empty.
    for (qsizetype r = 1; r < table.size(); ++r) {
        const long double dph = numberOrZero(table[r - 1][0]) - numberOrZero(table[r][0]);
        const long double dv = numberOrZero(table[r][1]) - numberOrZero(table[r - 1][1]);
        cell(table, r, 2) = fixed3(dph);
        cell(table, r, 3) = fixed3(dv);
        if (dv != 0) {
            const long double slope = dph / dv;
            cell(table, r, 4) = std::isfinite(slope) ? fixed3(slope) : QStringLiteral("0.0");
        }
    }
}

void trim_working_table(titration::WorkingTable& table)
{
    while (table.size() > 1 && (table.last().isEmpty() || table.last().at(0).trimmed().isEmpty()))
        table.removeLast();
}

void getendpoint(titration::WorkingTable& table, endpointtype ep, const QString& wt, const QString& sc,
                 QString& pHst, QString& volst)
{
    if (table.isEmpty()) {
        pHst.clear();
        volst.clear();
        return;
    }
    // Compared as the double the cell holds, so that a start pH typed as 8.3 counts as 8.3.
    const double start = static_cast<double>(numberOrZero(cell(table, 0, 0)));
    const long double pk1 = get_endpoint_ph(bicarbonate, wt, sc);
    if (ep == carbonate) {
        // A sample starting below pH 8.3 has no carbonate end point and its table is left
        // untouched; carbonate is searched in (pK1', pK2'], bicarbonate in (0, pK1'].
        if (start < 8.3) {
            pHst.clear();
            volst.clear();
            return;
        }
        locate_endpoint(table, pk1, get_endpoint_ph(carbonate, wt, sc), pHst, volst);
    } else {
        locate_endpoint(table, 0, pk1, pHst, volst);
    }
}

QString saveform_text(titration::WorkingTable& table)
{
    for (QStringList& row : table) {
        while (row.size() < kColumns)
            row.append(QString());
        for (QString& c : row) {
            if (c.isEmpty())
                c = QStringLiteral("0");
        }
        // The slope moves into column 2 so that the three cells kept are pH, titrant and dpH/dV.
        row[2] = row[4];
    }
    trim_working_table(table);
    for (QStringList& row : table)
        row = row.mid(0, 3);
    return titration::pack_titration_table(table);
}

}  // namespace ietitration
