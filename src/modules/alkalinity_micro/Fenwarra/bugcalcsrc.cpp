/*
 * Computes the bacteria results of one TbugtableRecClass record. Plate records are counted from
 * plate rows using the volume times the dilution factor of each row, separately for the count and
 * the recount; PlateSide names the cells each of the two reads and writes. Colilert records take
 * the most probable number and its limits for one tray row from a TrayLookup. calculate_bugs and
 * calculate_recount_bugs fill a BugResult and the record's IC or RC fields; the other entries
 * compare count with recount, fill tray interval ratios or round a result text. Dilution factors
 * are recomputed from each row's dilution text on every pass.
 */
#include "bugcalcsrc.h"

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/text/numtext.h"

#include <QLocale>

#include <cmath>
#include <limits>

using brix::text::formatFixed;
using brix::text::formatGeneral;
using brix::text::parseFloat;

namespace {

// A single space stands for an empty cell. blankText treats it like empty text, and empty plate
// remarks are written as it.
const QString kBlank = QStringLiteral(" ");
const QString kTNTC = QStringLiteral("TNTC");

// InRange lies within the ideal limits, OutAbove0 outside them with a count above 0, and OutZero
// outside them with a count of 0 or less. TooMany is "TNTC", and NotUsed takes no part.
enum PlateStatus : quint8 { InRange = 0, TooMany = 1, OutAbove0 = 2, OutZero = 3, NotUsed = 4 };

// A whole number as the count and volume cells hold it (blanks around allowed).
bool wholeNumber(const QString& text, int* out)
{
    bool ok = false;
    // Base 10 only, so "12.5" or "1e2" is no whole number; on failure out is left untouched.
    const int v = bugTrim(text).toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

bool isNumber(const QString& text)
{
    double v = 0;
    return parseFloat(text, &v);
}

bool blankText(const QString& text)
{
    return text.isEmpty() || text == kBlank;
}

bool factorOf(QString& dilution, double& factor, bool multiplier)
{
    // The last list entry equal to the trimmed text gives the index, and text found nowhere takes
    // index 0. The text is rewritten to that entry. The factor is 10^index for Colilert and
    // 10^-index for plates, so index 2 gives 100 or 0.01.
    const QString t = bugTrim(dilution);
    const auto& list = bugDilutions();
    int index = 0;
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i] == t)
            index = i;
    dilution = list[index];
    factor = multiplier ? std::pow(10.0, index) : 1.0 / std::pow(10.0, index);
    return true;
}

// Which cells of a plate row one computation reads and writes.
struct PlateSide {
    // These member pointers let countPlate and emptyTable serve both the count and the recount.
    QString TbugPlateRow::*text;
    int TbugPlateRow::*number;
    quint8 TbugPlateRow::*status;
    QString TbugPlateRow::*used;
    int firstRow;      // the count's status pass starts at row 0, the recount's at row 1
    bool badTextFills;  // a recount text that is neither a number nor "TNTC" still makes its table not empty
};

const PlateSide kCount{&TbugPlateRow::count, &TbugPlateRow::countN, &TbugPlateRow::countStatus,
                       &TbugPlateRow::countUsed, 0, false};
const PlateSide kRecount{&TbugPlateRow::recount, &TbugPlateRow::recountN, &TbugPlateRow::recountStatus,
                         &TbugPlateRow::recountUsed, 1, true};

enum class Trend { Single, Increasing, Decreasing };

Trend dilutionTrend(TbugtableRecClass& rec)
{
    // Compares row 1's volume times factor with that of the last of rows 8 down to 2 that has a
    // volume text. Row 1 at 10 with factor 1 gives 10; a last row at 1 with factor 0.01 gives
    // 0.01, so the trend is Decreasing. No volume in row 1, none after it, or equal values give
    // Single.
    auto& t = rec.bugtable;
    if (bugTrim(t[1].vol).isEmpty())
        return Trend::Single;
    // Row 1's volume and factor are the ones countPlate left; the last row's volume is parsed
    // again here and its factor refreshed.
    const double first = t[1].volume * t[1].dilutionFactor;
    int last = -1;
    for (int i = 8; i >= 2 && last < 0; --i)
        if (!bugTrim(t[i].vol).isEmpty())
            last = i;
    if (last < 0)
        return Trend::Single;
    double v = 0;
    if (parseFloat(t[last].vol, &v))
        t[last].volume = v;
    get_dilution_factor(t[last].dilution, t[last].dilutionFactor);
    const double lastValue = t[last].volume * t[last].dilutionFactor;
    if (first > lastValue)
        return Trend::Decreasing;
    if (lastValue > first)
        return Trend::Increasing;
    return Trend::Single;
}

// x as the result text: a result above 0 and below 1 is 1; halves go to the even neighbour.
QString wholeText(double x)
{
    if (x > 0 && x < 1)
        x = 1;
    // Examples: 0.4 gives "1", 2.5 gives "2", 3.5 gives "4".
    return QString::number(qint64(std::nearbyint(x)));
}

bool usableDenominator(double d)
{
    // An infinite, NaN or zero denominator gives no result.
    return std::isfinite(d) && d != 0;
}

void countPlate(TbugtableRecClass& rec, const PlateSide& side, BugResult& out)
{
    // The first pass sets each row's status from its text and volume. The second pass picks one
    // rule from the statuses that occurred, in this order: only TNTC, any row in range, any row
    // outside above 0, otherwise only zero counts. Each rule marks rows 1 to 8.
    auto& rows = rec.bugtable;
    double maxCount = 0;
    double minCount = 0;
    // A missing limit bounds nothing.
    const bool haveMax = parseFloat(rec.ideal_count_max, &maxCount);
    const bool haveMin = parseFloat(rec.ideal_count_min, &minCount);
    bool T = false;
    bool I = false;
    bool O = false;

    for (int r = side.firstRow; r < TbugtableRecClass::kPlateRows; ++r) {
        TbugPlateRow& row = rows[r];
        get_dilution_factor(row.dilution, row.dilutionFactor);
        quint8 status = NotUsed;
        const QString text = row.*side.text;
        if (!blankText(text)) {
            int n = 0;
            if (!wholeNumber(text, &n)) {
                // A recount that is no count is kept as typed, for the form to mark and its save to refuse;
                // it takes no part in the count.
                if (text == kTNTC) {
                    status = TooMany;
                    T = true;
                }
            } else {
                row.*side.number = n;
                if ((haveMax && n > maxCount) || (haveMin && n < minCount)) {
                    status = n > 0 ? OutAbove0 : OutZero;
                    O = O || n > 0;
                } else {
                    status = InRange;
                    I = true;
                }
            }
        }
        // A counted row also needs a volume. Empty volume text drops the row, and a whole number
        // becomes its volume. "Blank" keeps the row with the volume it had before, and any other
        // text drops it.
        if (status != NotUsed) {
            int vol = 0;
            if (row.vol.isEmpty())
                status = NotUsed;
            else if (wholeNumber(row.vol, &vol))
                row.volume = vol;
            else if (row.vol != QLatin1String("Blank"))
                status = NotUsed;
        }
        row.*side.status = status;
    }

    auto volumeOf = [&](int r) { return rows[r].volume * rows[r].dilutionFactor; };
    auto mark = [&](int r, bool yes) {
        TbugPlateRow& row = rows[r];
        // Used rows read "Yes", NotUsed rows a blank, and all others "No".
        row.*side.used = yes ? QStringLiteral("Yes") : row.*side.status == NotUsed ? kBlank : QStringLiteral("No");
    };

    double x = 0;
    bool ok = false;
    QString rmk = kBlank;
    QString vc = kBlank;
    // With only TNTC rows, the result is the maximum ideal count times 100 over the chosen row's
    // volume times factor, with remark ">"; a limit of 80 over 10 × 1 gives 800. The threshold
    // starts at 1000000 and becomes each picked row's volume.
    if (T && !I && !O) {
        int chosen = -1;
        double threshold = 1000000;
        for (int r = 1; r < 9; ++r)
            if (rows[r].*side.status == TooMany && rows[r].volume > 0 && volumeOf(r) < threshold) {
                chosen = r;
                threshold = rows[r].volume;
            }
        for (int r = 1; r < 9; ++r)
            mark(r, r == chosen);
        if (chosen >= 0 && usableDenominator(volumeOf(chosen))) {
            x = maxCount * 100 / volumeOf(chosen);
            ok = true;
        }
        rmk = QStringLiteral(">");
    } else if (I) {
        double counts = 0;
        double volume = 0;
        for (int r = 1; r < 9; ++r) {
            const bool in = rows[r].*side.status == InRange;
            if (in) {
                counts += rows[r].*side.number;
                volume += volumeOf(r);
            }
            mark(r, in);
        }
        if (usableDenominator(volume)) {
            x = 100 * counts / volume;
            ok = true;
        }
    } else if (O) {
        QList<int> walk;
        switch (dilutionTrend(rec)) {
        case Trend::Increasing:
            for (int r = 1; r < 9; ++r)
                walk << r;
            break;
        case Trend::Decreasing:
            for (int r = 8; r >= 1; --r)
                walk << r;
            break;
        case Trend::Single:
            walk << 1;
            break;
        }
        double counts = 0;
        double volume = 0;
        bool anyTaken = false;
        for (int r : walk) {
            const quint8 status = rows[r].*side.status;
            const bool taken = (status == OutAbove0 && rows[r].*side.number > 0) || (status == OutZero && anyTaken);
            if (taken) {
                anyTaken = true;
                counts += rows[r].*side.number;
                volume += volumeOf(r);
            }
            mark(r, taken);
        }
        if (anyTaken && usableDenominator(volume)) {
            x = std::max(1.0, 100 * counts / volume);
            ok = true;
        }
        rmk = QStringLiteral("E");
        vc = QStringLiteral("k");
    } else {
        int chosen = -1;
        double best = 0;
        for (int r = 1; r < 9; ++r)
            if (rows[r].*side.status == OutZero && rows[r].volume > best) {
                chosen = r;
                best = rows[r].volume;
            }
        for (int r = 1; r < 9; ++r)
            mark(r, r == chosen);
        if (chosen >= 0 && usableDenominator(volumeOf(chosen))) {
            x = 100 / volumeOf(chosen);
            ok = true;
        }
        rmk = QStringLiteral("<");
    }

    // Clearing all three fields keeps an earlier result from standing when this count gives none.
    if (!ok || !std::isfinite(x)) {
        out.result.clear();
        out.rmk.clear();
        out.vc.clear();
        return;
    }
    out.result = wholeText(x);
    out.rmk = rmk;
    out.vc = vc;
}

// The most probable number of one tray row with its limits, remark and interval ratio.
struct TrayResult {
    QString mpn, ucl, lcl, rmk, ratio;
};

TrayResult trayRow(TbugtableRecClass& rec, int r, bool recount, const TrayLookup& lookup)
{
    // Every text stays empty unless the large-well count is a whole number and, for qt2000, the
    // small-well count is one too; qt200 looks up with a small count of 0. A missing lookup or no
    // table row also gives empty texts.
    TrayResult out;
    TbugTrayRow& row = rec.ColialertTable[r];
    get_colilert_dilution_factor(row.dilution, row.dilutionFactor);
    const QString largeText = recount ? row.recountLarge : row.countLarge;
    const QString smallText = recount ? row.recountSmall : row.countSmall;
    if (bugTrim(largeText).isEmpty() || !lookup)
        return out;
    int large = 0;
    int small = 0;
    if (!wholeNumber(largeText, &large))
        return out;
    if (rec.quantitrayType == TquantitrayType::qt2000 && !wholeNumber(smallText, &small))
        return out;
    const std::optional<TrayTableRow> found = lookup(rec.quantitrayType, large, small);
    if (!found)
        return out;
    // Each looked-up value is multiplied by the row's dilution factor. A null or non-numeric value
    // gives empty text and leaves its number at 0.
    auto scaled = [&](const QVariant& v, double* value) {
        bool ok = false;
        const double d = v.isNull() ? 0 : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return QString();
        *value = d * row.dilutionFactor;
        return formatGeneral(*value);
    };
    double mpn = 0;
    double ucl = 0;
    double lcl = 0;
    out.mpn = scaled(found->mpn, &mpn);
    out.ucl = scaled(found->ucl, &ucl);
    out.lcl = scaled(found->lcl, &lcl);
    out.rmk = found->rmk;
    // The ratio is made for the count only: (MPN − LCL) / MPN, to three decimals. MPN 10 and LCL 6
    // give 0.4.
    if (!recount && !out.mpn.isEmpty() && !out.lcl.isEmpty() && mpn != 0) {
        const double ratio = (mpn - lcl) / mpn;
        if (std::isfinite(ratio))
            out.ratio = formatFixed(ratio, 15, 3);
    }
    return out;
}

void countTray(TbugtableRecClass& rec, bool recount, BugResult& out, const TrayLookup& lookup)
{
    // The tray result comes from row 2 with use3 and from row 1 otherwise.
    const int r = rec.colilertuse == TcolilertuseType::use3 ? 2 : 1;
    const TrayResult t = trayRow(rec, r, recount, lookup);
    out.result = t.mpn;
    out.rmk = t.rmk;
    out.lcl = t.lcl;
    out.ucl = t.ucl;
    // The tray writes the record's fields itself, cut to their widths, with DQI cleared; out.vc is
    // left as it was.
    if (recount) {
        rec.RCVal = t.mpn.left(bugwidth::result);
        rec.RCRMK = t.rmk.left(bugwidth::remark);
        rec.RCLCL = t.lcl.left(bugwidth::limit);
        rec.RCUCL = t.ucl.left(bugwidth::limit);
        rec.RCDQI.clear();
    } else {
        rec.ICVal = t.mpn.left(bugwidth::result);
        rec.ICRMK = t.rmk.left(bugwidth::remark);
        rec.ICLCL = t.lcl.left(bugwidth::limit);
        rec.ICUCL = t.ucl.left(bugwidth::limit);
        rec.ICDQI.clear();
    }
}

bool emptyTable(TbugtableRecClass& rec, const PlateSide& side)
{
    // A row from 1 on fills the table only when it has a numeric volume and a non-blank count text
    // that is "TNTC" or a number; for the recount any non-blank text fills it.
    bool empty = true;
    for (int r = 1; r < TbugtableRecClass::kPlateRows; ++r) {
        TbugPlateRow& row = rec.bugtable[r];
        const QString text = row.*side.text;
        if (blankText(row.vol) || !isNumber(row.vol) || blankText(text))
            continue;
        if (text == kTNTC || isNumber(text) || side.badTextFills)
            empty = false;
    }
    return empty;
}

}  // namespace

std::optional<TrayTableRow> tray_lookup_db(TquantitrayType type, int large, int small)
{
    const brix::db::Connection db = open_local_db();
    // The 200 table is keyed by large wells alone and the 2000 table by both counts. MPN, UCL and
    // LCL are read by column position, RMK by name, and no row gives nullopt.
    const brix::db::RowSet r =
        type == TquantitrayType::qt200
            ? db.select(QStringLiteral("SELECT MPN, UCL, LCL, RMK FROM FLU_QTRAY200 WHERE L_Well = :large"),
                        {{QStringLiteral("large"), large}})
            : db.select(QStringLiteral("SELECT MPN, UCL, LCL, RMK FROM FLU_QTRAY2000 WHERE L_Well = :large AND S_Well = :small"),
                        {{QStringLiteral("large"), large}, {QStringLiteral("small"), small}});
    if (r.isEmpty())
        return std::nullopt;
    return TrayTableRow{r.value(0, 0), r.value(0, 1), r.value(0, 2), r.text(0, QStringLiteral("RMK"))};
}

bool get_dilution_factor(QString& dilution, double& factor)
{
    // Plate dilutions divide: index 1 gives 0.1.
    return factorOf(dilution, factor, false);
}

bool get_colilert_dilution_factor(QString& dilution, double& factor)
{
    // Colilert dilutions multiply: index 1 gives 10.
    return factorOf(dilution, factor, true);
}

bool empty_counttable(TbugtableRecClass& rec)
{
    return emptyTable(rec, kCount);
}

bool empty_recounttable(TbugtableRecClass& rec)
{
    return emptyTable(rec, kRecount);
}

namespace {

// The count or the recount of the record into `out` and the record's result fields of that count.
void countInto(TbugtableRecClass& rec, bool recount, BugResult& out, const TrayLookup& lookup, QString& val,
               QString& rmk, QString& dqi, QString& lcl, QString& ucl)
{
    // A Colilert record is handled by countTray, which writes the record's fields itself; the
    // references passed in go unused.
    if (rec.ParamType == TBugParamType::colilert) {
        countTray(rec, recount, out, lookup);
        return;
    }
    const PlateSide& side = recount ? kRecount : kCount;
    // An empty table clears the result instead of counting it.
    if (emptyTable(rec, side)) {
        out.result.clear();
        out.rmk.clear();
        out.vc.clear();
    } else {
        countPlate(rec, side, out);
    }
    // The plate result goes to the record's fields trimmed and cut to width, with vc as the DQI.
    // Plates have no limits, so those fields are cleared.
    val = bugTrim(out.result).left(bugwidth::result);
    rmk = bugTrim(out.rmk).left(bugwidth::remark);
    dqi = bugTrim(out.vc).left(bugwidth::remark);
    lcl.clear();
    ucl.clear();
}

}  // namespace

void calculate_bugs(TbugtableRecClass& rec, BugResult& out, const TrayLookup& lookup)
{
    countInto(rec, false, out, lookup, rec.ICVal, rec.ICRMK, rec.ICDQI, rec.ICLCL, rec.ICUCL);
}

void calculate_recount_bugs(TbugtableRecClass& rec, BugResult& out, const TrayLookup& lookup)
{
    countInto(rec, true, out, lookup, rec.RCVal, rec.RCRMK, rec.RCDQI, rec.RCLCL, rec.RCUCL);
}

void calculate_pctDifference(TbugtableRecClass& rec)
{
    // Covers every plate row, row 0 included. A row is blank when either text is empty or both are
    // equal, and "N/A" when either is no number. Otherwise it is 100 minus smaller over larger
    // times 100, rounded: 100 and 80 give "20%", and anything under 5 reads "< 5%".
    for (TbugPlateRow& row : rec.bugtable) {
        if (bugTrim(row.count).isEmpty() || bugTrim(row.recount).isEmpty()) {
            row.pctDiff = kBlank;
            continue;
        }
        row.pctDiff = kBlank;
        double count = 0;
        double recount = 0;
        const bool countOk = parseFloat(row.count, &count);
        const bool recountOk = parseFloat(row.recount, &recount);
        if (!countOk || !recountOk) {
            row.pctDiff = QStringLiteral("N/A");
            continue;
        }
        const double a = std::fabs(count);
        const double b = std::fabs(recount);
        double d = 0;
        if (a > b && a != 0)
            d = 100 - b / a * 100;
        else if (b > a && b != 0)
            d = 100 - a / b * 100;
        else
            continue;
        row.pctDiff = d >= 5 ? (QString::number(qint64(std::nearbyint(d))) + QLatin1Char('%')).left(bugwidth::pctDiff)
                             : QStringLiteral("< 5%");
    }
}

void calculate_MPNRatio(TbugtableRecClass& rec, const TrayLookup& lookup)
{
    // Each tray row's ratio comes from a full count-side lookup of that row.
    for (int r = 0; r < TbugtableRecClass::kTrayRows; ++r)
        rec.ColialertTable[r].intervalRatio = trayRow(rec, r, false, lookup).ratio.left(bugwidth::intervalRatio);
}

void round_two_significant(const QString& value, QString& out)
{
    // The value is rounded to two significant digits and written as a plain decimal. out is left
    // unchanged for a blank or non-numeric value, or one whose magnitude is 1e15 or more.
    if (value.isEmpty() || value == kBlank)
        return;
    double v = 0;
    if (!parseFloat(value, &v) || std::fabs(v) >= 1e15)
        return;
    // The decimal digits of |v| to 15 significant digits, without exponent.
    const double a = QString::number(std::fabs(v), 'g', 15).toDouble();
    const QString digits = QString::number(a, 'f', QLocale::FloatingPointShortest);
    const int dot = digits.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? digits : digits.left(dot);
    const QString fraction = dot < 0 ? QString() : digits.mid(dot + 1);

    // The integer part, rounded up when the first fraction digit is 5 or more.
    qint64 n = whole.toLongLong();
    if (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5'))
        ++n;
    QString s = QString::number(n);
    int k = 0;
    // When that has fewer than 4 digits and a fraction exists, the number is scaled by 10^k
    // instead. k reaches the second significant fraction digit and later digits are cut, so
    // 0.01234 gives k = 3 and 12, and 12.34 gives k = 2 and 1234.
    if (s.size() < 4 && !fraction.isEmpty()) {
        // Down to the second significant digit of the fraction, cut there.
        int firstNonZero = 0;
        while (firstNonZero < fraction.size() && fraction.at(firstNonZero) == QLatin1Char('0'))
            ++firstNonZero;
        k = firstNonZero + 2;
        s = QString::number((whole + fraction.leftJustified(k, QLatin1Char('0'), true)).toLongLong());
    }
    const int L = s.size();
    n = s.toLongLong();
    // With four digits or more, everything past the second digit rounds half up: 12345 gives 12000
    // and 1234 gives 1200.
    if (L >= 4) {
        qint64 r = 1;
        for (int i = 0; i < L - 2; ++i)
            r *= 10;
        const qint64 tail = n % r;
        if (tail != 0)
            n = n - tail + (tail >= r / 2 ? r : 0);
    } else if (L == 3) {
        const int second = s.at(1).digitValue();
        const int third = s.at(2).digitValue();
        n -= third;
        if (third == 5)
            n += second % 2 == 1 ? 10 : 0;
        else if (third > 5)
            n += 10;
    }
    if (n == 0) {
        out = QStringLiteral("0");
        return;
    }
    // n / 10^k in the shortest decimal form: a zero after the last significant digit is not written.
    QString t = QString::number(n);
    if (k > 0) {
        // Padding to k + 1 digits keeps a leading 0 before the point: 12 with k = 3 becomes 0012,
        // then 0.012.
        t = t.rightJustified(k + 1, QLatin1Char('0'));
        t.insert(t.size() - k, QLatin1Char('.'));
        // 1200 with k = 2 becomes 12.00 and then 12.
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    out = t;
}
