/*
 * Builds the upload transaction report. newDocument sets up a landscape Letter page, and prepare
 * flows each stored memo of the sample after a new page, returning the number of rows.
 */
#include "QWpomvistprintformsrc.h"

#include "dmPASRC.h"

using namespace brix::report;

namespace {
const Font kMemoFont{Face::Mono, 8};
constexpr double kMarginMm = 12.7;
}  // namespace

Document TPomvistprtform::newDocument()
{
    Document doc(QPageSize::Letter, QPageLayout::Landscape, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm));
    doc.title = QStringLiteral("Upload transaction report");
    return doc;
}

int TPomvistprtform::prepare(Document& doc, const TdmPA& dm, int qw_sample_id)
{
    const brix::db::RowSet rows = dm.q_pomvist(qw_sample_id);
    if (rows.isEmpty())
        return 0;
    doc.newPage();
    const double width = doc.contentSizeMm().width();
    for (int i = 0; i < rows.count(); ++i) {
        // No gap goes before the first text, so it starts at the top of the page.
        if (i > 0)
            doc.y += lineHeightMm(kMemoFont);  // a blank line between two stored texts
        doc.flow(0, width, rows.text(i, QStringLiteral("PomVistMemo")), kMemoFont, textWidthMm(QStringLiteral("        "), kMemoFont));
    }
    return rows.count();
}
