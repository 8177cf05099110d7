#include "quibasrreportformsrc.h"

#include "dmPASRC.h"

#include "platform/logging.h"

#include <QDateTime>

#include <algorithm>

using namespace brix::report;
using brix::db::RowSet;

namespace {

const Font kCaption{Face::Sans, 6.5};
const Font kValue{Face::Serif, 10};
const Font kBar{Face::Sans, 8, true};
const Font kMemo{Face::Sans, 8};

QDateTime isoDateTime(const QString& text)
{
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

QString dateText(const QString& iso, const QString& format)
{
    const QDateTime dt = isoDateTime(iso);
    return dt.isValid() ? dt.toString(format) : QString();
}

// A ruled cell with its caption in small print at the top and the value below.
void cell(Document& doc, double x, double y, double w, double h, const QString& caption, const QString& value,
          bool shaded = false)
{
    doc.box(QRectF(x, y, w, h), 0.25, shaded);
    if (!caption.isEmpty())
        doc.text(QRectF(x + 0.8, y + 0.4, w - 1.6, 3.2), caption, kCaption);
    doc.text(QRectF(x + 1.2, y + h - 6.2, w - 2.4, 5.6), value, kValue, Qt::AlignLeft | Qt::AlignVCenter);
}

void bar(Document& doc, double y, const QString& caption)
{
    const double w = doc.contentSizeMm().width();
    doc.box(QRectF(0, y, w, 5), 0.25, true);
    doc.text(QRectF(1, y, w - 2, 5), caption, kBar, Qt::AlignLeft | Qt::AlignVCenter);
}

// A memo box at least h tall; a list longer than that grows the box rather than losing its last items.
// Returns the box's height.
double memo(Document& doc, double y, double h, const QString& text, double tabMm, const Font& font = kMemo,
            bool grow = true)
{
    const double w = doc.contentSizeMm().width();
    QString t = text;
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // The list texts end with a break for every free slot; those empty lines show nothing and must not
    // grow the box.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    // One line to spare: the painter may wrap a little differently from the measure.
    const double needed = t.isEmpty() ? 0 : textHeightMm(t, font, w - 3, tabMm) + lineHeightMm(font) + 2;
    if (grow)
        h = std::max(h, needed);
    doc.box(QRectF(0, y, w, h));
    doc.text(QRectF(1.5, y + 1, w - 3, h - 2), t, font, 0, true, tabMm);
    return h;
}

// One group of the field values: the lab/parameter code, the value, the remark and what the value is.
void fieldGroup(Document& doc, double x, double y, double w, const QString& code, const QString& value,
                const QString& remark, const QString& what, bool hasRemark = true)
{
    doc.box(QRectF(x, y, w, 17));
    const double c = w / 3;
    doc.text(QRectF(x + 1, y + 0.5, c, 3.2), QStringLiteral("Lab/P Code"), kCaption);
    doc.text(QRectF(x + c + 1, y + 0.5, c, 3.2), QStringLiteral("Value"), kCaption);
    if (hasRemark)
        doc.text(QRectF(x + 2 * c + 1, y + 0.5, c - 2, 3.2), QStringLiteral("Remark"), kCaption);
    doc.text(QRectF(x + 1, y + 4, c, 5.5), code, kValue);
    doc.text(QRectF(x + c + 1, y + 4, c, 5.5), value, kValue);
    doc.text(QRectF(x + 2 * c + 1, y + 4, c - 2, 5.5), remark, kValue);
    doc.text(QRectF(x + 1, y + 10, w - 2, 6.5), what, kCaption, 0, true);
}

}  // namespace

Document TQUIBSRFORM::newDocument()
{
    Document doc(QPageSize::Letter, QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35));
    doc.title = QStringLiteral("ANALYTICAL SERVICES REQUEST FORM");
    return doc;
}

QList<AsrPage> TQUIBSRFORM::prepare(const TdmPA& dm, int qw_sample_id)
{
    QList<AsrPage> pages;
    const RowSet requests = dm.LU_ZELLASR(qw_sample_id);
    if (requests.isEmpty())
        return pages;
    const RowSet sample = dm.qw_sample(qw_sample_id);
    const QString version = dm.versionLine();
    for (int i = 0; i < requests.count(); ++i) {
        AsrPage page;
        page.ASRIndex = requests.value(i, QStringLiteral("ASRIndex")).toInt();
        for (const QString& col : requests.columns())
            page.f.insert(col, requests.text(i, col).trimmed());
        page.f.insert(QStringLiteral("shipdate"), dateText(requests.text(i, QStringLiteral("shipdate")), QStringLiteral("MM/dd/yyyy")));
        if (!sample.isEmpty()) {
            for (const QString& col : {QStringLiteral("site_no"), QStringLiteral("agency_cd"), QStringLiteral("site_nm"),
                                       QStringLiteral("medium_cd"), QStringLiteral("samp_type_cd"), QStringLiteral("anl_stat_cd"),
                                       QStringLiteral("hyd_cond_cd"), QStringLiteral("hyd_event_cd"), QStringLiteral("FieldID")})
                page.f.insert(col, sample.text(0, col).trimmed());
            const QString start = sample.text(0, QStringLiteral("sample_start_dt"));
            const QString end = sample.text(0, QStringLiteral("sample_end_dt"));
            page.f.insert(QStringLiteral("begin_date"), dateText(start, QStringLiteral("yyyy MM dd")));
            page.f.insert(QStringLiteral("begin_time"), dateText(start, QStringLiteral("HH:mm")));
            page.f.insert(QStringLiteral("end_date"), dateText(end, QStringLiteral("yyyy MM dd")));
            page.f.insert(QStringLiteral("end_time"), dateText(end, QStringLiteral("HH:mm")));
        }
        page.lbBRIXversion = version;
        if (!formloading)
            loadform(dm, requests, i, page);
        pages << page;
    }
    return pages;
}

void TQUIBSRFORM::loadform(const TdmPA& dm, const RowSet& requests, int row, AsrPage& page)
{
    const int ASRIndex = requests.value(row, QStringLiteral("ASRIndex")).toInt();
    if (!(ASRIndex == loaded_asr_index && asr_loaded)) {
        asr_loaded = false;
        m_loaded = AsrPage{};
        try {
            m_loaded.ppZELLComments = requests.text(row, QStringLiteral("ZELLComments"));
            zellasr.LoadScheduleList(ASRIndex);
            m_loaded.ppLabSchedule = zellasr.ScheduleList2memo().trimmed();
            zellasr.LoadLabCodeList(ASRIndex);
            m_loaded.ppLabCode = zellasr.LabCodeList2memo();
            zellasr.LoadContainerList(ASRIndex);
            m_loaded.ppBottles = zellasr.ContainerList2memo();
            try {
                dm.fieldValue(ASRIndex, QStringLiteral("00095"), m_loaded.SC_val, m_loaded.SC_rmk_cd);
                dm.fieldValue(ASRIndex, QStringLiteral("00400"), m_loaded.ph_val, m_loaded.ph_rmk_cd);
                dm.alkalinityValue(ASRIndex, m_loaded.alk_val, m_loaded.alk_rmk_cd);
            } catch (const std::exception& e) {
                qCWarning(brix::log::modules) << "field values of lab request" << ASRIndex << "not read:" << e.what();
            }
            asr_loaded = true;
            loaded_asr_index = ASRIndex;
        } catch (const std::exception& e) {
            qCWarning(brix::log::modules) << "lists of lab request" << ASRIndex << "not read:" << e.what();
        }
    }
    page.ppZELLComments = m_loaded.ppZELLComments;
    page.ppLabSchedule = m_loaded.ppLabSchedule;
    page.ppLabCode = m_loaded.ppLabCode;
    page.ppBottles = m_loaded.ppBottles;
    page.SC_val = m_loaded.SC_val;
    page.SC_rmk_cd = m_loaded.SC_rmk_cd;
    page.ph_val = m_loaded.ph_val;
    page.ph_rmk_cd = m_loaded.ph_rmk_cd;
    page.alk_val = m_loaded.alk_val;
    page.alk_rmk_cd = m_loaded.alk_rmk_cd;
}

int TQUIBSRFORM::layout(Document& doc, const QList<AsrPage>& pages)
{
    const double W = doc.contentSizeMm().width();
    for (const AsrPage& p : pages) {
        doc.newPage();
        auto v = [&p](const char* name) { return p.f.value(QString::fromLatin1(name)); };
        doc.text(QRectF(0, 0, 60, 5), QStringLiteral("Wuzo- Zell"), Font{Face::Serif, 10, true});
        doc.text(QRectF(0, 4, W, 8), QStringLiteral("ANALYTICAL SERVICES REQUEST FORM"), Font{Face::Serif, 14, true},
                 Qt::AlignHCenter | Qt::AlignVCenter);

        double y = 14;
        cell(doc, 0, y, 50, 11, QStringLiteral("LAB USE ONLY   SAMPLE  ID NUMBER"), QString(), true);
        cell(doc, 50, y, 50, 11, QStringLiteral("LAB USE ONLY   ZELL LABORATORY ID"), QString(), true);
        cell(doc, 100, y, 25, 11, QStringLiteral("User Code"), v("UserCode"));
        cell(doc, 125, y, W - 125, 11, QStringLiteral("Project Account"), v("ProjectAccount"));
        y += 11;
        cell(doc, 0, y, 50, 11, QStringLiteral("STATION ID "), v("site_no"));
        cell(doc, 50, y, 22, 11, QStringLiteral("Medium Code"), v("medium_cd"));
        cell(doc, 72, y, 22, 11, QStringLiteral("Sample Type"), v("samp_type_cd"));
        cell(doc, 94, y, 32, 11, QStringLiteral("Begin Date (YYYYMMDD)"), v("begin_date"));
        cell(doc, 126, y, 20, 11, QStringLiteral("Begin Time"), v("begin_time"));
        cell(doc, 146, y, 32, 11, QStringLiteral("End Date (YYYYMMDD)"), v("end_date"));
        cell(doc, 178, y, W - 178, 11, QStringLiteral("  End Time"), v("end_time"));
        y += 11;
        cell(doc, 0, y, 25, 11, QStringLiteral("State"), QString());
        cell(doc, 25, y, 25, 11, QStringLiteral("County"), QString());
        cell(doc, 50, y, 78.2, 11, QStringLiteral("Science Center Contact Email"), v("DistContactEmail"));
        cell(doc, 128.2, y, W - 128.2, 11, QStringLiteral("Science Center Contact Phone Number"), v("DistContactPhone"));
        y += 11;
        cell(doc, 0, y, 55, 11, QStringLiteral("ZELL Proposal Number"), v("ZELLProposalNumber"));
        cell(doc, 55, y, 50, 11, QString(), v("ZELLContactName"));
        cell(doc, 105, y, 58.2, 11, QStringLiteral("ZELL Contact Email"), v("ZELLContactEmail"));
        cell(doc, 163.2, y, W - 163.2, 11, QStringLiteral("Program/Project"), v("ProgramProject"));
        y += 11.5;
        doc.text(QRectF(0, y, W, 4), QStringLiteral("THIS SECTION MANDATORY FOR SAMPLE LOGIN"), Font{Face::Sans, 7, true},
                 Qt::AlignHCenter | Qt::AlignVCenter);
        y += 5;

        bar(doc, y, QStringLiteral("SITE / SAMPLE / SPECIAL PROJECT INFORMATION (Optional)"));
        y += 5;
        cell(doc, 0, y, 30, 11, QStringLiteral("Source Agency Code"), v("agency_cd"));
        cell(doc, 30, y, 30, 11, QStringLiteral("Analysis Status*"), v("anl_stat_cd"));
        cell(doc, 60, y, 32, 11, QStringLiteral("Hydrologic Condtion*"), v("hyd_cond_cd"));
        cell(doc, 92, y, 30, 11, QStringLiteral("Hydrologic Event*"), v("hyd_event_cd"));
        cell(doc, 122, y, 40, 11, QStringLiteral("Chain of Custody"), v("ChainOfCustody"));
        cell(doc, 162, y, W - 162, 11, QStringLiteral("Sample Set"), v("SampleSet"));
        y += 11;
        doc.box(QRectF(0, y, W, 7));
        doc.text(QRectF(1, y, 24, 7), QStringLiteral("Station Name:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(25, y, 110, 7), v("site_nm"), kValue, Qt::AlignVCenter);
        doc.text(QRectF(140, y, 17, 7), QStringLiteral("Field ID:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(157, y, W - 158, 7), v("FieldID"), kValue, Qt::AlignVCenter);
        y += 8.5;

        doc.text(QRectF(0, y, 60, 4), QStringLiteral("Comments to ZELL:"), Font{Face::Serif, 9, true});
        y += 4;
        memo(doc, y, 15, p.ppZELLComments, 0, kMemo, false);
        y += 16;
        doc.text(QRectF(0, y, 45, 5), QStringLiteral("HAZARD (please explain):"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(45, y, W - 45, 5), v("Hazards"), kValue, Qt::AlignVCenter);
        doc.line(QPointF(45, y + 5), QPointF(W, y + 5));
        y += 6.5;
        doc.text(QRectF(0, y, 45, 5), QStringLiteral("ZELL Login Comments:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.line(QPointF(45, y + 5), QPointF(W, y + 5));
        doc.line(QPointF(0, y + 10.5), QPointF(W, y + 10.5));
        y += 12.5;

        bar(doc, y, QStringLiteral("ANALYTICAL WORK REQUESTS:  SCHEDULES AND LAB CODES ( A=add   D=delete)"));
        y += 5;
        y += memo(doc, y, 21, p.ppLabSchedule, 33.02);
        y += memo(doc, y, 25, p.ppLabCode, 40.64) + 1.5;

        bar(doc, y, QStringLiteral("SHIPPING INFORMATION ( please fill in number of containers sent )"));
        y += 5;
        y += memo(doc, y, 17, p.ppBottles, 20.32, Font{Face::Sans, 7.5});
        doc.box(QRectF(0, y, W, 7));
        doc.text(QRectF(1, y, 22, 7), QStringLiteral("Collected by:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(23, y, 62, 7), v("ShipContact"), kValue, Qt::AlignVCenter);
        doc.text(QRectF(86, y, 18, 7), QStringLiteral("Phone No.:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(104, y, 50, 7), v("ShipContactPhone"), kValue, Qt::AlignVCenter);
        doc.text(QRectF(155, y, 24, 7), QStringLiteral("Date Shipped:"), Font{Face::Serif, 9, true}, Qt::AlignVCenter);
        doc.text(QRectF(179, y, W - 180, 7), v("shipdate"), kValue, Qt::AlignVCenter);
        y += 8.5;

        bar(doc, y, QStringLiteral("  FIELD VALUES  "));
        y += 5;
        const double g = W / 4;
        fieldGroup(doc, 0, y, g, QStringLiteral("21/00095"), p.SC_val, p.SC_rmk_cd,
                   QStringLiteral("Specific Conductance   uS/cm @ 25 deg C"));
        fieldGroup(doc, g, y, g, QStringLiteral("51/00400"), p.ph_val, p.ph_rmk_cd, QStringLiteral("pH  Standard Units"));
        fieldGroup(doc, 2 * g, y, g, QStringLiteral("2/ALK"), p.alk_val, p.alk_rmk_cd,
                   QStringLiteral("Alkalinity - IT mg/L as CaCO3"));
        fieldGroup(doc, 3 * g, y, g, QStringLiteral("BRIX/___"), QStringLiteral("7"), QString(), QString(), false);
        y += 19;

        doc.box(QRectF(0, y, 45, 10), 0.25, true);
        doc.text(QRectF(1, y + 0.5, 40, 3.5), QStringLiteral("Lab Use Only"), kCaption);
        doc.check(QPointF(2, y + 4.2), false, 10);
        doc.text(QRectF(7, y + 4.2, 30, 5), QStringLiteral("USDA"), Font{Face::Serif, 9});
        cell(doc, 50, y, 60, 10, QStringLiteral("YARB RECORD NUMBER"), QString());
        doc.text(QRectF(115, y, 50, 5), QStringLiteral("*MANDATORY FOR YARB"), Font{Face::Sans, 7, true});
        y += 11.5;
        // The laboratory's form number is not printed: its text is not known here, and a made-up
        // number on a request the laboratory files would mislead.
        doc.text(QRectF(0, y, 130, 4.5), p.lbBRIXversion, Font{Face::Serif, 8});
    }
    return pages.size();
}
