/*
 * Prints one ground-water level as a note sheet. The level's values are copied into a
 * paperform::LevelForm and drawn on one Letter portrait page, with a dashed tear-off stub below
 * them. Remarks that did not fit are flowed onto a second page. buildNoteSheet relies on
 * drawLevelForm returning the height it reached and handing back the remarks text it left undrawn.
 */
#include "WLPrintFNSformsrc.h"

#include "common/paperformsrc.h"

#include <algorithm>

namespace notesheet {

using brix::report::Document;

namespace {

// Copies the sheet's values one to one into the form. The three readings of s.readings.dtw fill
// v.readings in the same order, so both must hold at least three entries.
paperform::LevelForm formValues(const NoteSheet& s)
{
    paperform::LevelForm v;
    v.station = s.c1;
    v.stationname = s.stationname;
    v.FieldID = s.FieldID;
    v.date = s.date;
    v.time = s.time;
    v.C402 = s.C402;
    v.C243 = s.C243;
    v.lbC243 = s.lbC243;
    v.C245 = s.C245;
    v.lbC245 = s.lbC245;
    v.C238 = s.C238;
    v.lbC238 = s.lbC238;
    v.C239 = s.C239;
    v.lbC239 = s.lbC239;
    v.C276 = s.C276;
    v.lbC276 = s.lbC276;
    v.C244 = s.C244;
    v.lbC244 = s.lbc244;
    v.C247 = s.C247;
    v.lbC247 = s.lbC247;
    v.C858 = s.C858;
    v.lbC858 = s.lbC858;
    v.C246 = s.C246;
    v.C248 = s.C248;
    v.C249 = s.C249;
    v.C323 = s.C323;
    v.C16 = s.C16;
    v.C267 = s.C267;
    for (size_t k = 0; k < 3; ++k) {
        const ReadingLine& in = s.readings.dtw[k];
        paperform::LevelReading& out = v.readings[k];
        out.time = in.time;
        out.use = in.use;
        out.hold = in.hold;
        out.cut = in.cut;
        out.frmMp = in.frmMp;
        out.frmLsd = in.frmLsd;
        out.frmMsl = in.frmMsl;
    }
    v.reportedItem = s.readings.WLHARVPARAM;
    v.reportedValue = s.readings.WLvalue;
    return v;
}

}  // namespace

Document buildNoteSheet(const NoteSheet& s)
{
    Document doc(QPageSize::Letter, QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35));
    doc.title = QStringLiteral("Ground-water level note sheet");
    const double W = doc.contentSizeMm().width();
    const double H = doc.contentSizeMm().height();
    // The sheet and its stub on the one page, inside the printer's margins: the remarks make room for
    // the stub below them.
    constexpr double kStubGap = 8, kStubH = 4 + 12;
    paperform::LevelForm v = formValues(s);
    // The form may grow no taller than the page less the stub and its gap, so the stub always fits
    // on page one. That leaves 8 + 16 = 24 mm below the form.
    v.maxHeightMm = H - kStubGap - kStubH;
    QString remarksLeft;
    double y = paperform::drawLevelForm(doc, 0, 0, W, v, &remarksLeft);

    // Stub torn off and kept with the level's field papers.
    y = std::min(std::max(y + kStubGap, 236.0), H - kStubH);
    // The tear line sits at least 236 mm down, and no lower than leaves room for the stub. It is
    // drawn as 2 mm dashes every 4 mm, with the last dash clipped at W.
    for (double x = 0; x < W; x += 4)
        doc.line(QPointF(x, y), QPointF(std::min(x + 2, W), y), 0.2);
    // The stub's boxes start 4 mm under the tear line and are 12 mm tall, which is the 4 + 12 of
    // kStubH.
    y += 4;
    const double quarter = W / 4;
    paperform::field(doc, QRectF(0, y, quarter, 12), QStringLiteral("FIELD ID"), s.FieldID);
    paperform::field(doc, QRectF(quarter, y, quarter, 12), QStringLiteral("DATE"), s.date);
    paperform::field(doc, QRectF(2 * quarter, y, quarter, 12), QStringLiteral("MP HEIGHT  C323"), s.C323);
    paperform::field(doc, QRectF(3 * quarter, y, W - 3 * quarter, 12), QStringLiteral("LSD ALTITUDE  C16"), s.C16);

    // Remarks longer than the column holds (written by other means) go on over a second page.
    if (!remarksLeft.isEmpty()) {
        doc.newPage();
        doc.text(QRectF(0, 0, W, 5), QStringLiteral("REMARKS  C267 (continued)"), paperform::kCaption);
        // On the new page the flowed remarks start 6 mm down, just under the 5 mm caption line.
        doc.topMm = 6;
        doc.y = 6;
        doc.flow(2, W - 4, remarksLeft, paperform::kValue);
    }
    return doc;
}

}  // namespace notesheet
