#include "WLPrintFNSformsrc.h"

namespace notesheet {

using brix::report::Document;
using brix::report::Face;
using brix::report::Font;

namespace {

const Font kTitle{Face::Sans, 14, true};
const Font kCaption{Face::Sans, 6.5};
const Font kValue{Face::Sans, 10};
const Font kBold{Face::Sans, 10, true};
const Font kHeading{Face::Sans, 9, true};

// The text cut (with "...") to fit the width, so that a long stored value never runs into the next box.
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

// A box with a small caption in its top-left corner and the value below it.
void field(Document& doc, double x, double y, double w, double h, const QString& caption, const QString& value,
           const Font& font = kValue)
{
    doc.box(QRectF(x, y, w, h), 0.25);
    const double capH = brix::report::lineHeightMm(kCaption);
    doc.text(QRectF(x + 1, y + 0.5, w - 2, capH), fitted(caption, kCaption, w - 2), kCaption);
    if (!value.isEmpty())
        doc.text(QRectF(x + 1.5, y + 0.5 + capH, w - 3, h - capH - 1), fitted(value, font, w - 3), font,
                 Qt::AlignLeft | Qt::AlignVCenter);
}

// A coded item: the stored code and its description.
QString coded(const QString& code, const QString& label)
{
    const QString c = code.trimmed();
    if (label.isEmpty())
        return c;
    return c + QStringLiteral("  ") + label;
}

// A line to sign on, with its caption below.
void signLine(Document& doc, double x, double y, double w, const QString& caption)
{
    doc.line(QPointF(x, y), QPointF(x + w, y), 0.25);
    doc.text(QRectF(x, y + 0.5, w, brix::report::lineHeightMm(kCaption)), caption, kCaption);
}

void readingTable(Document& doc, const NoteSheet& s, double x0, double y0)
{
    struct Col {
        double w;
        QString caption;
    };
    const Col cols[] = {{9, QStringLiteral("NO.")},
                        {19, QStringLiteral("TIME")},
                        {12, QStringLiteral("USE")},
                        {22, QStringLiteral("HOLD")},
                        {22, QStringLiteral("CUT")},
                        {26, QStringLiteral("BELOW MP\nC241")},
                        {26, QStringLiteral("BELOW LSD\nC237")},
                        {26, QStringLiteral("ABOVE MSL\nC242")}};
    const double headH = 9, rowH = 8;
    double width = 0;
    for (const Col& c : cols)
        width += c.w;
    doc.box(QRectF(x0, y0, width, headH), 0.25, true);
    doc.box(QRectF(x0, y0, width, headH + 3 * rowH), 0.35);
    for (int r = 1; r <= 3; ++r)
        doc.line(QPointF(x0, y0 + headH + (r - 1) * rowH), QPointF(x0 + width, y0 + headH + (r - 1) * rowH));
    double x = x0;
    for (const Col& c : cols) {
        if (x > x0)
            doc.line(QPointF(x, y0), QPointF(x, y0 + headH + 3 * rowH));
        doc.text(QRectF(x, y0, c.w, headH), c.caption, kCaption, Qt::AlignCenter);
        x += c.w;
    }
    for (int r = 0; r < 3; ++r) {
        const ReadingLine& line = s.readings.dtw[size_t(r)];
        const double y = y0 + headH + r * rowH;
        const QString values[] = {QString::number(r + 1), line.time, QString(), line.hold, line.cut,
                                  line.frmMp, line.frmLsd, line.frmMsl};
        x = x0;
        for (int c = 0; c < 8; ++c) {
            const double w = cols[c].w;
            if (c == 2) {
                // The glyph is about 4 mm wide at 11 pt.
                doc.check(QPointF(x + (w - 4) / 2, y + 1.5), line.use, 11);
            } else if (!values[c].isEmpty()) {
                const int align = (c <= 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
                doc.text(QRectF(x + 1, y, w - 2, rowH), fitted(values[c], kValue, w - 2), kValue, align);
            }
            x += w;
        }
    }
}

}  // namespace

Document buildNoteSheet(const NoteSheet& s)
{
    Document doc(QPageSize::Letter, QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35));
    doc.title = QStringLiteral("Ground-water level note sheet");
    const double W = doc.contentSizeMm().width();

    doc.text(QRectF(0, 0, W, 9), QStringLiteral("GROUND-WATER LEVEL NOTE SHEET"), kTitle, Qt::AlignCenter);

    // Station.
    double y = 11;
    field(doc, 0, y, 55, 12, QStringLiteral("STATION NUMBER"), s.c1, kBold);
    field(doc, 55, y, 110, 12, QStringLiteral("STATION NAME"), s.stationname, kBold);
    field(doc, 165, y, W - 165, 12, QStringLiteral("FIELD ID"), s.FieldID);

    // When and of what kind.
    y = 25;
    field(doc, 0, y, 30, 12, QStringLiteral("DATE  C235"), s.date);
    field(doc, 30, y, 22, 12, QStringLiteral("TIME  C709"), s.time);
    field(doc, 52, y, 30, 12, QStringLiteral("TIME DATUM  C402"), s.C402);
    field(doc, 82, y, 60, 12, QStringLiteral("LEVEL TYPE  C243"), coded(s.C243, s.lbC243));
    field(doc, 142, y, W - 142, 12, QStringLiteral("ALTITUDE DATUM  C245"), coded(s.C245, s.lbC245));

    // Depth to water, beside the heights it is computed from.
    y = 40;
    doc.text(QRectF(0, y, 100, 5), QStringLiteral("DEPTH TO WATER"), kHeading);
    readingTable(doc, s, 0, y + 6);
    field(doc, 166, y + 6, W - 166, 16, QStringLiteral("MP HEIGHT  C323"), s.C323);
    field(doc, 166, y + 22, W - 166, 17, QStringLiteral("LSD ALTITUDE  C16"), s.C16);
    y += 6 + 9 + 24 + 2;
    doc.text(QRectF(0, y, W, 5),
             QStringLiteral("BELOW LSD = BELOW MP - MP HEIGHT (%1)      ABOVE MSL = LSD ALTITUDE (%2) - BELOW LSD")
                 .arg(s.C323.trimmed().isEmpty() ? QStringLiteral("  ") : s.C323.trimmed(),
                      s.C16.trimmed().isEmpty() ? QStringLiteral("  ") : s.C16.trimmed()),
             kCaption, Qt::AlignLeft | Qt::AlignVCenter);

    // The level reported, by the level type.
    y = 90;
    field(doc, 0, y, 40, 12, QStringLiteral("REPORTED ITEM"), s.readings.WLHARVPARAM, kBold);
    field(doc, 40, y, 50, 12, QStringLiteral("REPORTED LEVEL"), s.readings.WLvalue, kBold);
    field(doc, 90, y, 56, 12, QStringLiteral("C249"), s.C249);
    field(doc, 146, y, W - 146, 12, QStringLiteral("C248"), s.C248);

    // Site-inventory items.
    y = 104;
    const double third = W / 3;
    field(doc, 0, y, third, 12, QStringLiteral("SITE STATUS  C238"), coded(s.C238, s.lbC238));
    field(doc, third, y, third, 12, QStringLiteral("METHOD  C239"), coded(s.C239, s.lbC239));
    field(doc, 2 * third, y, W - 2 * third, 12, QStringLiteral("ACCURACY  C276"), coded(s.C276, s.lbC276));
    y = 116;
    field(doc, 0, y, third, 12, QStringLiteral("MEASURING AGENCY  C244"), coded(s.C244, s.lbc244));
    field(doc, third, y, third, 12, QStringLiteral("C247"), coded(s.C247, s.lbC247));
    field(doc, 2 * third, y, W - 2 * third, 12, QStringLiteral("C858"), coded(s.C858, s.lbC858));
    y = 128;
    field(doc, 0, y, third, 12, QStringLiteral("TAPE  C246"), s.C246);

    // Remarks.
    y = 142;
    doc.box(QRectF(0, y, W, 32), 0.25);
    doc.text(QRectF(1, y + 0.5, 60, brix::report::lineHeightMm(kCaption)), QStringLiteral("REMARKS  C267"), kCaption);
    doc.text(QRectF(2, y + 4, W - 4, 27), s.C267, kValue, Qt::AlignLeft | Qt::AlignTop, true);

    // Signatures.
    y = 186;
    signLine(doc, 0, y, 95, QStringLiteral("MEASURED BY"));
    signLine(doc, 0, y + 14, 95, QStringLiteral("COMPILED BY"));
    signLine(doc, 105, y + 14, 45, QStringLiteral("DATE"));
    signLine(doc, 0, y + 28, 95, QStringLiteral("CHECKED BY"));
    signLine(doc, 105, y + 28, 45, QStringLiteral("DATE"));

    // Stub torn off and kept with the tape.
    y = 228;
    for (double x = 0; x < W; x += 4)
        doc.line(QPointF(x, y), QPointF(std::min(x + 2, W), y), 0.2);
    y = 232;
    const double fifth = W / 5;
    field(doc, 0, y, fifth, 12, QStringLiteral("FIELD ID"), s.FieldID);
    field(doc, fifth, y, fifth, 12, QStringLiteral("DATE"), s.date);
    field(doc, 2 * fifth, y, fifth, 12, QStringLiteral("MP HEIGHT  C323"), s.C323);
    field(doc, 3 * fifth, y, fifth, 12, QStringLiteral("LSD ALTITUDE  C16"), s.C16);
    field(doc, 4 * fifth, y, W - 4 * fifth, 12, QStringLiteral("TAPE  C246"), s.C246);
    return doc;
}

}  // namespace notesheet
