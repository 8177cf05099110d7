/*
 * Draws the ground-water level note sheet into a report Document, in millimetres. drawLevelForm
 * stacks banded rows of captioned boxes while advancing a running y, then adds a tape-reading
 * table with two side boxes, an optional well row, the remarks box and, below the frame, three
 * signature lines. field, checkField and cellText draw the boxes and shrink, wrap or cut text
 * (through fitted) to keep it inside. fitColumns lays out the remarks in smaller fonts and more
 * columns until they fit the height fixedHeight leaves, and hands back what still does not fit.
 * levelFormHeight runs the same remarks layout, so its height matches what drawLevelForm draws.
 */
#include "paperformsrc.h"

#include <algorithm>

namespace paperform {

using brix::report::Document;
using brix::report::Face;
using brix::report::Font;

const Font kCaption{Face::Sans, 6.5};
const Font kValue{Face::Sans, 10};
const Font kStrong{Face::Sans, 10, true};

namespace {

// " (<text>)", or nothing for a blank `text`: the formula line names a height only where there is one.
QString bracketed(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QString() : QStringLiteral(" (") + t + QLatin1Char(')');
}

const Font kTitle{Face::Sans, 14, true};
const Font kBand{Face::Sans, 7.5, true};
// Heights in millimetres. fixedHeight repeats these sums with its own literal numbers, so a change
// to a height here or in drawLevelForm must be made there too.
constexpr double kRow = 12;    // a row of boxes
constexpr double kBandH = 5;   // a group's band
constexpr double kHair = 0.25; // inner rules
constexpr double kFrame = 0.5; // the form's outer frame

// Boxes side by side across [x, x + w) at y, their widths as parts of w (the parts add up to 1).
struct Row {
    Document& doc;
    double x, y, w, h;
    double at = 0;  // part of w used so far

    // Hands out the next box and advances `at`. With w = 180 and parts 0.26, 0.52 and 0.22, the
    // widths are 46.8, 93.6 and 39.6, and the last box ends at x + 180.
    QRectF next(double part)
    {
        const QRectF r(x + at * w, y, part * w, h);
        at += part;
        return r;
    }
};

// Tape readings: numbered lines with the time, the check box of the one in use, hold and cut, and the
// three depths computed from them.
double readingTable(Document& doc, const LevelForm& v, double x0, double y0, double width)
{
    struct Col {
        double part;
        QString caption;
    };
    // Widths are relative parts divided by their total (162 here), so the parts need not add up to
    // any fixed number.
    const Col cols[] = {{9, QStringLiteral("NO.")},
                        {19, QStringLiteral("TIME")},
                        {12, QStringLiteral("USE")},
                        {22, QStringLiteral("HOLD")},
                        {22, QStringLiteral("CUT")},
                        {26, QStringLiteral("BELOW MP\nC241")},
                        {26, QStringLiteral("BELOW LSD\nC237")},
                        {26, QStringLiteral("ABOVE MSL\nC242")}};
    double total = 0;
    for (const Col& c : cols)
        total += c.part;
    // A 9 mm header and three 8 mm reading lines give a table 33 mm high, the 33 that fixedHeight
    // reckons with.
    const double headH = 9, rowH = 8;
    const double height = headH + 3 * rowH;
    // The header box is drawn with the flag the bands use, then the outer box of the whole table,
    // then two rules between the three reading lines.
    doc.box(QRectF(x0, y0, width, headH), kHair, true);
    doc.box(QRectF(x0, y0, width, height), kHair);
    for (int r = 1; r < 3; ++r)
        doc.line(QPointF(x0, y0 + headH + r * rowH), QPointF(x0 + width, y0 + headH + r * rowH), kHair);
    double x = x0;
    for (const Col& c : cols) {
        const double cw = c.part / total * width;
        // No rule at the left edge, which the outer box already draws.
        if (x > x0)
            doc.line(QPointF(x, y0), QPointF(x, y0 + height), kHair);
        doc.text(QRectF(x, y0, cw, headH), c.caption, kCaption, Qt::AlignCenter);
        x += cw;
    }
    for (int r = 0; r < 3; ++r) {
        // Exactly three readings are drawn, so v.readings must hold at least three.
        const LevelReading& line = v.readings[size_t(r)];
        const double y = y0 + headH + r * rowH;
        // The entry for column 2 stays empty because its place holds the check box drawn below.
        const QString values[] = {QString::number(r + 1), line.time, QString(), line.hold, line.cut,
                                  line.frmMp, line.frmLsd, line.frmMsl};
        x = x0;
        for (int c = 0; c < 8; ++c) {
            const double cw = cols[c].part / total * width;
            if (c == 2) {
                // The glyph is about 4 mm wide at 11 pt.
                doc.check(QPointF(x + (cw - 4) / 2, y + 1.5), line.use, 11);
            } else if (!values[c].isEmpty()) {
                // Number and time are centred. Hold, cut and the three depths are right-aligned so
                // their digits line up.
                cellText(doc, QRectF(x + 1, y, cw - 2, rowH), values[c], kValue,
                         c <= 1 ? Qt::AlignHCenter : Qt::AlignRight);
            }
            x += cw;
        }
    }
    return height;
}

}  // namespace

// Chops one character at a time until the text plus "..." fits. If even the dots alone are too
// wide, t ends empty and only "..." is returned.
QString fitted(const QString& text, const Font& font, double widthMm)
{
    if (brix::report::textWidthMm(text, font) <= widthMm)
        return text;
    const QString dots = QStringLiteral("...");
    QString t = text;
    while (!t.isEmpty() && brix::report::textWidthMm(t + dots, font) > widthMm)
        t.chop(1);
    return t + dots;
}

void field(Document& doc, const QRectF& box, const QString& caption, const QString& value, const Font& font,
           int hAlign)
{
    doc.box(box, kHair);
    // The caption takes one line, 0.5 mm below the box's top edge. The value area below it is
    // inset 1.5 mm on the left and 3.5 mm on the right.
    const double capH = brix::report::lineHeightMm(kCaption);
    doc.text(QRectF(box.x() + 1, box.y() + 0.5, box.width() - 2, capH), fitted(caption, kCaption, box.width() - 2),
             kCaption);
    if (value.isEmpty())
        return;
    // The value keeps clear of the next box's, so that the two never read as one. One too long for its
    // box (a code's description) is set smaller on two lines before it is cut.
    const QRectF area(box.x() + 1.5, box.y() + 0.5 + capH, box.width() - 5, box.height() - capH - 1);
    // A number is neither cut nor broken, which would change the value read: smaller on its one line.
    if (brix::report::isNumber(value)) {
        const QString number = value.trimmed();
        // The trimmed number is drawn in the font numberFont chooses for the area's width, centred
        // vertically.
        doc.text(area, number, brix::report::numberFont(number, font, area.width()), hAlign | Qt::AlignVCenter);
        return;
    }
    // A text too wide for one line is first tried wrapped at 80% size (10 pt becomes 8 pt). Only
    // if the wrapped text is taller than the area does it fall through to one line at full size,
    // cut with dots.
    if (brix::report::textWidthMm(value, font) > area.width()) {
        Font small = font;
        small.pointSize = font.pointSize * 0.8;
        if (brix::report::textHeightMm(value, small, area.width()) <= area.height()) {
            doc.text(area, value, small, hAlign | Qt::AlignVCenter, true);
            return;
        }
    }
    doc.text(area, fitted(value, font, area.width()), font, hAlign | Qt::AlignVCenter);
}

void checkField(Document& doc, const QRectF& box, const QString& caption, bool checked, const QString& meaning)
{
    // The empty captioned box is drawn first. The check glyph and its meaning are then centred on
    // the middle of the area below the caption.
    field(doc, box, caption, QString());
    const double capH = brix::report::lineHeightMm(kCaption);
    const double midY = box.y() + 0.5 + capH + (box.height() - capH - 1) / 2;
    doc.check(QPointF(box.x() + 1.5, midY - 2.4), checked, 11);
    // The meaning starts 7 mm in, to the right of the 11 pt glyph, and is cut to the rest of the
    // box.
    doc.text(QRectF(box.x() + 7, midY - 2.5, box.width() - 8, 5), fitted(meaning, kValue, box.width() - 8), kValue,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void band(Document& doc, const QRectF& strip, const QString& name)
{
    // The strip is filled with the same flag as the table header, and the name is set in the bold
    // band font.
    doc.box(strip, kHair, true);
    doc.text(QRectF(strip.x() + 1.5, strip.y(), strip.width() - 3, strip.height()), name, kBand,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void signLine(Document& doc, double x, double y, double w, const QString& caption, const QString& value)
{
    // A value stands in the 5 mm just above the rule, bottom-aligned, and the caption goes beneath
    // the rule.
    if (!value.isEmpty())
        doc.text(QRectF(x + 1.5, y - 5.5, w - 3, 5), fitted(value, kValue, w - 3), kValue,
                 Qt::AlignLeft | Qt::AlignBottom);
    doc.line(QPointF(x, y), QPointF(x + w, y), kHair);
    doc.text(QRectF(x, y + 0.5, w, brix::report::lineHeightMm(kCaption)), caption, kCaption);
}

// Two spaces separate the trimmed code from its description. With no description, only the code is
// shown.
QString coded(const QString& code, const QString& description)
{
    const QString c = code.trimmed();
    if (description.isEmpty())
        return c;
    return c + QStringLiteral("  ") + description;
}

void cellText(Document& doc, const QRectF& cell, const QString& value, const Font& font, int hAlign)
{
    if (value.isEmpty())
        return;
    // The smallest size fitText is offered is 65% of the font but never under 5 pt, which is 6.5
    // pt for the 10 pt value font.
    const brix::report::FittedText f =
        brix::report::fitText(value, font, cell.width(), std::max(5.0, font.pointSize * 0.65), 5.0);
    // Each line gets an equal share of the fitted height. The block is centred vertically, or
    // starts at the cell's top when it is taller than the cell.
    const double lineH = f.heightMm / f.lines.size();
    double y = cell.y() + std::max(0.0, (cell.height() - f.heightMm) / 2);
    for (const QString& line : f.lines) {
        doc.text(QRectF(cell.x(), y, cell.width(), lineH), line, f.font, hAlign | Qt::AlignTop);
        y += lineH;
    }
}

namespace {

constexpr double kColumnGap = 4;  // between columns of a text set in columns
// Upper bound on the columns fitColumns tries at each font size.
constexpr int kMaxColumns = 8;

// endsParagraph marks a paragraph's last wrapped line, so text handed back by fitColumns keeps its
// line breaks.
struct ColumnLine {
    brix::report::WrappedLine line;
    bool endsParagraph = false;
};

// The paragraphs broken into lines of widthMm; an empty paragraph is an empty line.
QList<ColumnLine> columnLines(const QStringList& paragraphs, const Font& font, double widthMm)
{
    QList<ColumnLine> out;
    for (const QString& p : paragraphs) {
        QList<brix::report::WrappedLine> lines = brix::report::wrappedLines(p, font, widthMm);
        // An empty paragraph still takes one line of the font's height, which keeps blank lines
        // between remarks.
        if (lines.isEmpty())
            lines << brix::report::WrappedLine{QString(), brix::report::lineHeightMm(font)};
        for (int i = 0; i < lines.size(); ++i)
            out << ColumnLine{lines.at(i), i == lines.size() - 1};
    }
    return out;
}

// The remarks box: its caption above the remarks; never less than the paper form's box.
constexpr double kRemarksTop = 4, kRemarksFoot = 2, kRemarksMin = 24;

// Everything of the form but its remarks box.
double fixedHeight(const LevelForm& v)
{
    // title, station, measurement, depth to water, [well], signatures
    return 10 + (kBandH + kRow) + (kBandH + 4 * kRow) + (kBandH + 2 + 33 + 6 + kRow) +
           (v.wellRow ? kBandH + kRow : 0) + (4 + 9 + 2 * 11 + 2);
}

ColumnText remarks(const LevelForm& v, double width)
{
    // The remarks text gets what the maximum height leaves after the fixed parts and the box's 4
    // mm top and 2 mm foot. With no maximum (0 or less), room is 0, which fitColumns takes as no
    // limit.
    const double room = v.maxHeightMm > 0 ? v.maxHeightMm - fixedHeight(v) - kRemarksTop - kRemarksFoot : 0;
    // The text is 4 mm narrower than the box, 2 mm on each side, matching drawColumns at x0 + 2.
    return fitColumns(v.C267, width - 4, room);
}

double remarksHeight(const ColumnText& t)
{
    // The box never goes below 24 mm: text 10 mm high gives 4 + 10 + 2 = 16, so the box stays 24.
    return std::max(kRemarksMin, kRemarksTop + t.heightMm + kRemarksFoot);
}

}  // namespace

ColumnText fitColumns(const QString& text, double widthMm, double maxHeightMm)
{
    QString t = text;
    // CR LF and lone CR both become LF, so every kind of line break starts a new paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    // The lines in `columns` columns of (about) as many lines each.
    const auto arrange = [&](const Font& font, int columns) {
        ColumnText out;
        out.font = font;
        // The width less the gaps is shared: 180 mm in 3 columns gives (180 - 8) / 3 ≈ 57.3 mm
        // each.
        out.columnWidthMm = (widthMm - (columns - 1) * kColumnGap) / columns;
        const QList<ColumnLine> lines = columnLines(paragraphs, font, out.columnWidthMm);
        // Lines per column, rounded up: 10 lines in 3 columns gives 4, so the columns hold 4, 4
        // and 2. There is always at least one line, because even empty text is one empty
        // paragraph.
        const qsizetype per = (lines.size() + columns - 1) / columns;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i % per == 0)
                out.columns.append(QList<brix::report::WrappedLine>());
            out.columns.last() << lines.at(i).line;
        }
        for (const auto& column : out.columns) {
            double h = 0;
            for (const brix::report::WrappedLine& l : column)
                h += l.heightMm;
            // The text's height is that of its tallest column.
            out.heightMm = std::max(out.heightMm, h);
        }
        return out;
    };
    const Font normal = kValue;
    // With no limit, one column at the normal size.
    if (maxHeightMm <= 0)
        return arrange(normal, 1);
    // Every column count is tried at a size before the next smaller size: 10 pt with 1 to 8
    // columns, then 9.5 pt, and so on down to 6 pt. The small tolerance keeps 6 pt itself from
    // being skipped.
    for (Font f = normal; f.pointSize >= 6 - 1e-9; f.pointSize -= 0.5)
        for (int columns = 1; columns <= kMaxColumns; ++columns) {
            // A column narrower than a few words is no use.
            if ((widthMm - (columns - 1) * kColumnGap) / columns < 18)
                break;
            // The first layout that fits wins, so fewer columns and larger type are preferred. The
            // break above stops the count once columns would be narrower than 18 mm, since more
            // columns only get narrower.
            ColumnText c = arrange(f, columns);
            if (c.heightMm <= maxHeightMm)
                return c;
        }
    // Longer than any stored remark: as many lines as there is room for, the rest handed back.
    ColumnText out;
    // Fallback: one full-width column at normal size, filled line by line while the next line
    // still fits maxHeightMm.
    out.font = normal;
    out.columnWidthMm = widthMm;
    out.columns.append(QList<brix::report::WrappedLine>());
    const QList<ColumnLine> lines = columnLines(paragraphs, normal, widthMm);
    qsizetype i = 0;
    for (; i < lines.size() && out.heightMm + lines.at(i).line.heightMm <= maxHeightMm; ++i) {
        out.columns.last() << lines.at(i).line;
        out.heightMm += lines.at(i).line.heightMm;
    }
    // The lines left over are joined back into text, with a space between lines of one paragraph
    // and a newline after a paragraph's last line. The final separator is chopped.
    for (; i < lines.size(); ++i)
        out.rest += lines.at(i).line.text + (lines.at(i).endsParagraph ? QLatin1Char('\n') : QLatin1Char(' '));
    out.rest.chop(1);
    return out;
}

void drawColumns(Document& doc, double x, double y, const ColumnText& t)
{
    // Column c starts at x + c × (column width + 4 mm gap) and at y. Empty lines only advance the
    // position.
    for (qsizetype c = 0; c < t.columns.size(); ++c) {
        double at = y;
        for (const brix::report::WrappedLine& l : t.columns.at(c)) {
            if (!l.text.isEmpty())
                doc.text(QRectF(x + c * (t.columnWidthMm + kColumnGap), at, t.columnWidthMm, l.heightMm), l.text, t.font);
            at += l.heightMm;
        }
    }
}

double levelFormHeight(const LevelForm& v, double width)
{
    // Uses the same remarks layout as drawLevelForm, so for the same v and width the predicted
    // height equals the height drawn.
    return fixedHeight(v) + remarksHeight(remarks(v, width));
}

double drawLevelForm(Document& doc, double x0, double y0, double W, const LevelForm& v, QString* remarksLeft)
{
    // The title takes 9 mm, and the frame starts 10 mm down, the 10 fixedHeight counts first.
    doc.text(QRectF(x0, y0, W, 9), QStringLiteral("GROUND-WATER LEVEL NOTE SHEET"), kTitle, Qt::AlignCenter);
    const double top = y0 + 10;
    double y = top;
    // Captures y by reference, so each Row starts at the current y. Each block below adds kRow
    // itself after its boxes.
    const auto row = [&](double h = kRow) { return Row{doc, x0, y, W, h}; };
    const auto bandRow = [&](const QString& name) {
        band(doc, QRectF(x0, y, W, kBandH), name);
        y += kBandH;
    };

    bandRow(QStringLiteral("STATION"));
    {
        Row r = row();
        field(doc, r.next(0.26), QStringLiteral("STATION NUMBER"), v.station, kStrong);
        field(doc, r.next(0.52), QStringLiteral("STATION NAME"), v.stationname, kStrong);
        field(doc, r.next(0.22), QStringLiteral("FIELD ID"), v.FieldID);
        y += kRow;
    }

    bandRow(QStringLiteral("MEASUREMENT"));
    {
        Row r = row();
        field(doc, r.next(0.16), QStringLiteral("DATE  C235"), v.date);
        field(doc, r.next(0.12), QStringLiteral("TIME  C709"), v.time);
        field(doc, r.next(0.17), QStringLiteral("TIME DATUM  C402"), v.C402);
        field(doc, r.next(0.20), QStringLiteral("PERSON MEASURING  C246"), v.C246);
        field(doc, r.next(0.35), QStringLiteral("MEASURING AGENCY  C247"), coded(v.C247, v.lbC247));
        y += kRow;
    }
    const double third = 1.0 / 3;
    {
        Row r = row();
        field(doc, r.next(third), QStringLiteral("LEVEL TYPE  C243"), coded(v.C243, v.lbC243));
        field(doc, r.next(third), QStringLiteral("ALTITUDE DATUM  C245"), coded(v.C245, v.lbC245));
        field(doc, r.next(third), QStringLiteral("SITE STATUS  C238"), coded(v.C238, v.lbC238));
        y += kRow;
    }
    {
        Row r = row();
        field(doc, r.next(third), QStringLiteral("METHOD OF MEASUREMENT  C239"), coded(v.C239, v.lbC239));
        field(doc, r.next(third), QStringLiteral("WATER-LEVEL ACCURACY  C276"), coded(v.C276, v.lbC276));
        field(doc, r.next(third), QStringLiteral("SOURCE OF WATER-LEVEL DATA  C244"), coded(v.C244, v.lbC244));
        y += kRow;
    }
    {
        Row r = row();
        field(doc, r.next(third), QStringLiteral("TAPE / LEVEL IDENTIFIER  C249"), v.C249);
        field(doc, r.next(third), QStringLiteral("MP SEQUENCE NUMBER  C248"), v.C248);
        field(doc, r.next(third), QStringLiteral("RECORD READY FOR WEB  C858"), coded(v.C858, v.lbC858));
        y += kRow;
    }

    bandRow(QStringLiteral("DEPTH TO WATER, FEET"));
    // A 2 mm gap above the table, part of fixedHeight's kBandH + 2 + 33 + 6 + kRow.
    y += 2;
    {
        // The table takes 80% of the width less 2 mm. The right 20% holds MP height and LSD
        // altitude, each half the table's height.
        const double tableW = 0.8 * W - 2;
        const double h = readingTable(doc, v, x0 + 1, y, tableW);
        const double sideX = x0 + 0.8 * W + 1, sideW = 0.2 * W - 2;
        field(doc, QRectF(sideX, y, sideW, h / 2), QStringLiteral("MP HEIGHT  C323"), v.C323);
        field(doc, QRectF(sideX, y + h / 2, sideW, h / 2), QStringLiteral("LSD ALTITUDE  C16"), v.C16);
        y += h;
        // The formula line names the MP height and LSD altitude in brackets only when they are
        // filled in. It takes the 6 mm fixedHeight allows.
        doc.text(QRectF(x0 + 1, y, W - 2, 6),
                 QStringLiteral("BELOW LSD = BELOW MP - MP HEIGHT%1      ABOVE MSL = LSD ALTITUDE%2 - BELOW LSD")
                     .arg(bracketed(v.C323), bracketed(v.C16)),
                 kCaption, Qt::AlignLeft | Qt::AlignVCenter);
        y += 6;
    }
    {
        Row r = row();
        field(doc, r.next(0.25), QStringLiteral("REPORTED ITEM"), v.reportedItem, kStrong);
        field(doc, r.next(0.25), QStringLiteral("REPORTED LEVEL, FEET"), v.reportedValue, kStrong);
        // The previous level and date boxes are drawn with captions only.
        field(doc, r.next(0.25), QStringLiteral("PREVIOUS LEVEL, FEET"), QString());
        field(doc, r.next(0.25), QStringLiteral("PREVIOUS DATE"), QString());
        y += kRow;
    }

    // The well row is drawn only when wellRow is set, as fixedHeight adds its kBandH + kRow only
    // then.
    if (v.wellRow) {
        bandRow(QStringLiteral("WELL"));
        Row r = row();
        field(doc, r.next(0.15), QStringLiteral("CASING DIAMETER  C79"), v.C79);
        field(doc, r.next(0.15), QStringLiteral("TOP OF OPENING  C83"), v.C83);
        field(doc, r.next(0.17), QStringLiteral("WELL TYPE"), v.gw_well_type);
        field(doc, r.next(0.16), QStringLiteral("PRIMARY USE"), v.gw_pri_use);
        field(doc, r.next(0.16), QStringLiteral("CASING MATERIAL"), v.gw_casing_mat);
        field(doc, r.next(0.21), QStringLiteral("SAMPLING CONDITION (72006)"), v.samplingCondition);
        y += kRow;
    }

    {
        // Every line of the remarks (the editor writes several), in columns where they would not fit.
        const ColumnText text = remarks(v, W);
        const double h = remarksHeight(text);
        doc.box(QRectF(x0, y, W, h), kHair);
        doc.text(QRectF(x0 + 1, y + 0.5, 60, brix::report::lineHeightMm(kCaption)), QStringLiteral("REMARKS  C267"),
                 kCaption);
        drawColumns(doc, x0 + 2, y + kRemarksTop, text);
        // The remarks that did not fit go back to the caller, if it asked for them.
        if (remarksLeft)
            *remarksLeft = text.rest;
        y += h;
    }
    // The whole form inside one frame; the signatures stand below it.
    doc.box(QRectF(x0, top, W, y - top), kFrame);

    // 4 mm below the frame, plus 9 mm above the first rule for its value. The three pairs of lines
    // are 11 mm apart, matching fixedHeight's 4 + 9 + 2 * 11 + 2.
    y += 4 + 9;
    const double half = W / 2;
    // Only "MEASURED BY" is filled in, with the person measuring (C246). Each DATE line is 45% of
    // half the width.
    signLine(doc, x0, y, half - 6, QStringLiteral("MEASURED BY"), v.C246);
    signLine(doc, x0 + half, y, half * 0.45, QStringLiteral("DATE"));
    y += 11;
    signLine(doc, x0, y, half - 6, QStringLiteral("COMPILED BY"));
    signLine(doc, x0 + half, y, half * 0.45, QStringLiteral("DATE"));
    y += 11;
    signLine(doc, x0, y, half - 6, QStringLiteral("CHECKED BY"));
    signLine(doc, x0 + half, y, half * 0.45, QStringLiteral("DATE"));
    y += 2;
    // The height includes the title above the frame and the signatures below it.
    return y - y0;
}

}  // namespace paperform
