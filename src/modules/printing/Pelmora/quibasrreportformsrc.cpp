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
const Font kLabel{Face::Serif, 9, true};
const Font kFoot{Face::Serif, 8};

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

constexpr double kFootMm = 5;     // the version line at the foot of every page
constexpr double kShrinkTo = 8;   // a value too long for its box is set smaller down to this size on one line,
constexpr double kSmallest = 6;   // else on more lines, smaller down to this where one word is wider than the box

// A measured line's rect, with room to spare: a printer whose resolution rounds the type a little larger
// than it was measured must not clip the line's last letter.
QRectF lineRect(double x, double y, double w, double h) { return QRectF(x, y, w + 1, h + 0.5); }

void setLines(Document& doc, double x, double y, double w, const FittedText& t)
{
    const double lh = lineHeightMm(t.font);
    for (const QString& l : t.lines) {
        if (!l.isEmpty())
            doc.text(lineRect(x, y, w, lh), l, t.font);
        y += lh;
    }
}

// One request's form, on as many pages as its texts need: the heading at the top of every page, the
// version line at the foot of every page, and the form's boxes in their order between them. Every stored
// text is printed whole: a box grows where its text needs it, and a page ends only between lines.
class AsrSheet {
public:
    AsrSheet(Document& target, const AsrPage& p, int pages, double keepRoom)
        : doc(target), W(target.contentSizeMm().width()), keep(keepRoom), m_p(p), m_pages(pages),
          m_version(fitText(p.lbBRIXversion, kFoot, W - 42, kSmallest, kSmallest)),
          m_footTop(target.contentSizeMm().height() - std::max(kFootMm, m_version.heightMm + 0.5))
    {
        breakPage();
    }

    Document& doc;
    const double W;
    double y = 0;  // where the next box goes
    // How much of the blank room for handwriting the list boxes keep (1 all, 0 none), so that a request whose
    // texts took that room still prints on one page.
    const double keep;

    QString v(const char* name) const { return m_p.f.value(QString::fromLatin1(name)); }
    int pages() const { return m_page; }
    double footTop() const { return m_footTop; }
    double room() const { return m_footTop - y; }
    // Goes on at the top of the next page unless h fits above the foot (or the page holds only its heading).
    void need(double h)
    {
        if (y + h > m_footTop + 1e-6 && y > m_bodyTop + 1e-6)
            breakPage();
    }
    void breakPage()
    {
        doc.newPage();
        ++m_page;
        doc.text(QRectF(0, 0, 60, 5), QStringLiteral("Wuzo- Zell"), Font{Face::Serif, 10, true});
        doc.text(QRectF(0, 4, W, 8), QStringLiteral("ANALYTICAL SERVICES REQUEST FORM"), Font{Face::Serif, 14, true},
                 Qt::AlignHCenter | Qt::AlignVCenter);
        y = 14;
        if (m_page > 1) {
            // A page that goes on names the sample it belongs to, should the pages part.
            const QString which = QStringLiteral("STATION ID %1   Begin Date %2 %3   (continued)")
                                      .arg(v("site_no"), v("begin_date"), v("begin_time"));
            doc.text(QRectF(0, y, W, 5), which, Font{Face::Serif, 9, true}, Qt::AlignLeft | Qt::AlignVCenter);
            y += 6.5;
        }
        m_bodyTop = y;
        setLines(doc, 0, m_footTop + 0.5, W - 42, m_version);
        if (m_pages > 1)
            doc.text(QRectF(W - 40, m_footTop + 0.5, 40, lineHeightMm(kFoot)),
                     QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pages), kFoot, Qt::AlignRight | Qt::AlignTop);
    }

private:
    const AsrPage& m_p;
    const int m_pages;  // 0 while counting
    const FittedText m_version;
    const double m_footTop;
    double m_bodyTop = 0;
    int m_page = 0;
};

// A ruled box with its caption in small print at the top and the value below.
struct Cell {
    double x, w;
    QString caption, value;
    bool shaded = false;
};

// A row of cells, as tall as its fullest cell needs: 11 mm, more where a value takes a second line.
void cellRow(AsrSheet& s, const QList<Cell>& cells)
{
    constexpr double capH = 3.6;
    QList<FittedText> values;
    double h = 11;
    for (const Cell& c : cells) {
        values << fitText(c.value, kValue, c.w - 2.4, kShrinkTo, kSmallest);
        h = std::max(h, capH + values.last().heightMm + 1.2);
    }
    s.need(h);
    for (int i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        s.doc.box(QRectF(c.x, s.y, c.w, h), 0.25, c.shaded);
        if (!c.caption.isEmpty())
            s.doc.text(QRectF(c.x + 0.8, s.y + 0.4, c.w - 1.6, 3.2), c.caption, kCaption);
        const double area = h - capH - 0.6;
        setLines(s.doc, c.x + 1.2, s.y + capH + (area - values[i].heightMm) / 2, c.w - 2.4, values[i]);
    }
    s.y += h;
}

// A caption followed by its value on a ruled row across the page ("Station Name:" ...).
struct Labelled {
    double x, labelW;
    QString label;
    double w;
    QString value;
};

// A ruled row of labelled values, 7 mm tall, taller where a value takes more lines.
void labelledRow(AsrSheet& s, const QList<Labelled>& items)
{
    const double lh = lineHeightMm(kValue);
    const double pad = (7 - lh) / 2;
    QList<FittedText> values;
    double h = 7;
    for (const Labelled& it : items) {
        values << fitText(it.value, kValue, it.w, kShrinkTo, kSmallest);
        h = std::max(h, 2 * pad + values.last().heightMm);
    }
    s.need(h);
    s.doc.box(QRectF(0, s.y, s.W, h));
    for (int i = 0; i < items.size(); ++i) {
        const Labelled& it = items[i];
        s.doc.text(QRectF(it.x, s.y + pad, it.labelW, lh), it.label, kLabel, Qt::AlignLeft | Qt::AlignVCenter);
        const FittedText& t = values[i];
        const double top = t.lines.size() == 1 ? s.y + pad + (lh - t.heightMm) / 2 : s.y + pad;
        setLines(s.doc, it.x + it.labelW, top, it.w, t);
    }
    s.y += h;
}

// A shaded band naming the group below it; it goes on the page where the group's first `follow` mm go.
void bar(AsrSheet& s, const QString& caption, double follow)
{
    s.need(5 + follow);
    s.doc.box(QRectF(0, s.y, s.W, 5), 0.25, true);
    s.doc.text(QRectF(1, s.y, s.W - 2, 5), caption, kBar, Qt::AlignLeft | Qt::AlignVCenter);
    s.y += 5;
}

// A text in a ruled box across the page, at least minH tall (a box whose spare room is for writing by hand,
// forWriting, keeps AsrSheet::keep of that room): the box grows with its lines, and a text too long for what is
// left of the page goes on in a box of its own on the next.
void memo(AsrSheet& s, double minH, const QString& text, double tabMm, const Font& font = kMemo, bool forWriting = false)
{
    QString t = text;
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // The list texts end with a break for every free slot; those empty lines show nothing and must not
    // grow the box.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    const double w = s.W - 3;
    const QList<WrappedLine> lines = t.isEmpty() ? QList<WrappedLine>{} : wrappedLines(t, font, w, tabMm);
    double textH = 0;
    for (const WrappedLine& l : lines)
        textH += l.heightMm;
    double h = std::max(textH, lineHeightMm(font)) + 2;
    if (minH > h)
        h += (minH - h) * (forWriting ? s.keep : 1.0);
    if (h > s.room())
        s.need(lines.isEmpty() ? h : std::min(h, lines.first().heightMm + 2));
    if (h <= s.room()) {
        s.doc.box(QRectF(0, s.y, s.W, h));
        double ly = s.y + 1;
        for (const WrappedLine& l : lines) {
            if (!l.text.isEmpty())
                s.doc.text(lineRect(1.5, ly, w, l.heightMm), l.text, font, 0, false, tabMm);
            ly += l.heightMm;
        }
        s.y += h;
        return;
    }
    double top = s.y;
    double ly = top + 1;
    for (const WrappedLine& l : lines) {
        if (ly + l.heightMm + 1 > s.footTop() && ly > top + 1) {
            s.doc.box(QRectF(0, top, s.W, ly + 1 - top));
            s.breakPage();
            top = s.y;
            ly = top + 1;
        }
        if (!l.text.isEmpty())
            s.doc.text(lineRect(1.5, ly, w, l.heightMm), l.text, font, 0, false, tabMm);
        ly += l.heightMm;
    }
    s.doc.box(QRectF(0, top, s.W, ly + 1 - top));
    s.y = ly + 1;
}

// A caption with its text written on ruled lines to the right of it, one rule under each line: the text's
// own line breaks stand and a long text takes as many lines as it needs.
void ruledText(AsrSheet& s, const QString& caption, const QString& text)
{
    constexpr double x = 45;
    const double w = s.W - x;
    const double lh = lineHeightMm(kValue);
    const double step = std::max(5.0, lh + 0.8);
    QList<WrappedLine> lines = wrappedLines(text, kValue, w - 1, 12.7);
    if (lines.isEmpty())
        lines << WrappedLine{};
    s.need(step);
    s.doc.text(QRectF(0, s.y, x, step), caption, kLabel, Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            s.need(step);
        if (!lines[i].text.isEmpty())
            s.doc.text(lineRect(x + 0.5, s.y + step - lh - 0.4, w - 1, lh), lines[i].text, kValue, 0, false, 12.7);
        s.doc.line(QPointF(x, s.y + step), QPointF(s.W, s.y + step));
        s.y += step;
    }
    s.y += 1.5;
}

// One group of the field values: the lab/parameter code, the value, the remark and what the value is.
// Code, value and remark stand in ruled columns of their own, so that a remark never reads as part of a
// long value ("51234.5678E").
void fieldGroup(Document& doc, double x, double y, double w, const QString& code, const QString& value,
                const QString& remark, const QString& what, bool hasRemark = true)
{
    constexpr double codeW = 18, remarkW = 10, rowH = 9.5;
    const double valueW = w - codeW - remarkW;
    doc.box(QRectF(x, y, w, 17));
    doc.line(QPointF(x + codeW, y), QPointF(x + codeW, y + rowH), 0.15);
    if (hasRemark)
        doc.line(QPointF(x + codeW + valueW, y), QPointF(x + codeW + valueW, y + rowH), 0.15);
    doc.text(QRectF(x + 1, y + 0.5, codeW - 2, 3.2), QStringLiteral("Lab/P Code"), kCaption);
    doc.text(QRectF(x + codeW + 1, y + 0.5, valueW - 2, 3.2), QStringLiteral("Value"), kCaption);
    if (hasRemark)
        doc.text(QRectF(x + codeW + valueW + 1, y + 0.5, remarkW - 2, 3.2), QStringLiteral("Remark"), kCaption);
    const auto put = [&](double cx, double cw, const QString& t) {
        const FittedText f = fitText(t, kValue, cw - 2, kSmallest, kSmallest);
        setLines(doc, cx + 1, y + 3.8 + (rowH - 3.8 - f.heightMm) / 2, cw - 2, f);
    };
    put(x, codeW, code);
    put(x + codeW, valueW, value);
    put(x + codeW + valueW, remarkW, remark);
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

// One request's form from the top of a new page; the number of pages it took. `pages` is that number when
// known (each page then says which of how many it is), 0 while counting; `keep` as AsrSheet::keep.
static int layoutRequest(Document& doc, const AsrPage& p, int pages, double keep)
{
    AsrSheet s(doc, p, pages, keep);
    const double W = s.W;
    cellRow(s, {{0, 50, QStringLiteral("LAB USE ONLY   SAMPLE  ID NUMBER"), QString(), true},
                {50, 50, QStringLiteral("LAB USE ONLY   ZELL LABORATORY ID"), QString(), true},
                {100, 25, QStringLiteral("User Code"), s.v("UserCode")},
                {125, W - 125, QStringLiteral("Project Account"), s.v("ProjectAccount")}});
    cellRow(s, {{0, 50, QStringLiteral("STATION ID "), s.v("site_no")},
                {50, 22, QStringLiteral("Medium Code"), s.v("medium_cd")},
                {72, 22, QStringLiteral("Sample Type"), s.v("samp_type_cd")},
                {94, 32, QStringLiteral("Begin Date (YYYYMMDD)"), s.v("begin_date")},
                {126, 20, QStringLiteral("Begin Time"), s.v("begin_time")},
                {146, 32, QStringLiteral("End Date (YYYYMMDD)"), s.v("end_date")},
                {178, W - 178, QStringLiteral("  End Time"), s.v("end_time")}});
    cellRow(s, {{0, 25, QStringLiteral("State"), QString()},
                {25, 25, QStringLiteral("County"), QString()},
                {50, 78.2, QStringLiteral("Science Center Contact Email"), s.v("DistContactEmail")},
                {128.2, W - 128.2, QStringLiteral("Science Center Contact Phone Number"), s.v("DistContactPhone")}});
    cellRow(s, {{0, 55, QStringLiteral("ZELL Proposal Number"), s.v("ZELLProposalNumber")},
                {55, 50, QString(), s.v("ZELLContactName")},
                {105, 58.2, QStringLiteral("ZELL Contact Email"), s.v("ZELLContactEmail")},
                {163.2, W - 163.2, QStringLiteral("Program/Project"), s.v("ProgramProject")}});
    s.need(5);
    s.doc.text(QRectF(0, s.y + 0.5, W, 4), QStringLiteral("THIS SECTION MANDATORY FOR SAMPLE LOGIN"),
               Font{Face::Sans, 7, true}, Qt::AlignHCenter | Qt::AlignVCenter);
    s.y += 5;

    bar(s, QStringLiteral("SITE / SAMPLE / SPECIAL PROJECT INFORMATION (Optional)"), 11);
    cellRow(s, {{0, 30, QStringLiteral("Source Agency Code"), s.v("agency_cd")},
                {30, 30, QStringLiteral("Analysis Status*"), s.v("anl_stat_cd")},
                {60, 32, QStringLiteral("Hydrologic Condtion*"), s.v("hyd_cond_cd")},
                {92, 30, QStringLiteral("Hydrologic Event*"), s.v("hyd_event_cd")},
                {122, 40, QStringLiteral("Chain of Custody"), s.v("ChainOfCustody")},
                {162, W - 162, QStringLiteral("Sample Set"), s.v("SampleSet")}});
    labelledRow(s, {{1, 24, QStringLiteral("Station Name:"), 112, s.v("site_nm")},
                    {140, 17, QStringLiteral("Field ID:"), W - 158, s.v("FieldID")}});
    s.y += 1.5;

    s.need(4 + 15);
    s.doc.text(QRectF(0, s.y, 60, 4), QStringLiteral("Comments to ZELL:"), kLabel);
    s.y += 4;
    memo(s, 15, p.ppZELLComments, 12.7);
    s.y += 1;
    ruledText(s, QStringLiteral("HAZARD (please explain):"), s.v("Hazards"));
    s.need(12.5);
    s.doc.text(QRectF(0, s.y, 45, 5), QStringLiteral("ZELL Login Comments:"), kLabel, Qt::AlignVCenter);
    s.doc.line(QPointF(45, s.y + 5), QPointF(W, s.y + 5));
    s.doc.line(QPointF(0, s.y + 10.5), QPointF(W, s.y + 10.5));
    s.y += 12.5;

    bar(s, QStringLiteral("ANALYTICAL WORK REQUESTS:  SCHEDULES AND LAB CODES ( A=add   D=delete)"), 21);
    memo(s, 21, p.ppLabSchedule, 33.02, kMemo, true);
    memo(s, 25, p.ppLabCode, 40.64, kMemo, true);
    s.y += 1.5;

    bar(s, QStringLiteral("SHIPPING INFORMATION ( please fill in number of containers sent )"), 17);
    memo(s, 17, p.ppBottles, 20.32, Font{Face::Sans, 7.5}, true);
    labelledRow(s, {{1, 22, QStringLiteral("Collected by:"), 62, s.v("ShipContact")},
                    {86, 18, QStringLiteral("Phone No.:"), 50, s.v("ShipContactPhone")},
                    {155, 24, QStringLiteral("Date Shipped:"), W - 180, s.v("shipdate")}});
    s.y += 1.5;

    // The field values and the lab's boxes below them stay together with their band.
    bar(s, QStringLiteral("  FIELD VALUES  "), 19 + 10);
    const double g = W / 4;
    fieldGroup(s.doc, 0, s.y, g, QStringLiteral("21/00095"), p.SC_val, p.SC_rmk_cd,
               QStringLiteral("Specific Conductance   uS/cm @ 25 deg C"));
    fieldGroup(s.doc, g, s.y, g, QStringLiteral("51/00400"), p.ph_val, p.ph_rmk_cd, QStringLiteral("pH  Standard Units"));
    fieldGroup(s.doc, 2 * g, s.y, g, QStringLiteral("2/ALK"), p.alk_val, p.alk_rmk_cd,
               QStringLiteral("Alkalinity - IT mg/L as CaCO3"));
    fieldGroup(s.doc, 3 * g, s.y, g, QStringLiteral("BRIX/___"), QStringLiteral("7"), QString(), QString(), false);
    s.y += 19;

    s.need(10);
    const double y = s.y;
    s.doc.box(QRectF(0, y, 45, 10), 0.25, true);
    s.doc.text(QRectF(1, y + 0.5, 40, 3.5), QStringLiteral("Lab Use Only"), kCaption);
    s.doc.check(QPointF(2, y + 4.2), false, 10);
    s.doc.text(QRectF(7, y + 4.2, 30, 5), QStringLiteral("USDA"), Font{Face::Serif, 9});
    s.doc.box(QRectF(50, y, 60, 10));
    s.doc.text(QRectF(50.8, y + 0.4, 58.4, 3.2), QStringLiteral("YARB RECORD NUMBER"), kCaption);
    s.doc.text(QRectF(115, y, 50, 5), QStringLiteral("*MANDATORY FOR YARB"), Font{Face::Sans, 7, true});
    s.y += 10;
    // The laboratory's form number is not printed: its text is not known here, and a made-up
    // number on a request the laboratory files would mislead.
    return s.pages();
}

int TQUIBSRFORM::layout(Document& doc, const QList<AsrPage>& pages)
{
    for (const AsrPage& p : pages) {
        // The fewest pages, with as much room for writing in the list boxes as that allows.
        Document count = newDocument();
        int fewest = layoutRequest(count, p, 0, 1);
        double keep = 1;
        for (double k : {0.75, 0.5, 0.25, 0.0}) {
            if (fewest == 1)
                break;
            Document tighter = newDocument();
            const int n = layoutRequest(tighter, p, 0, k);
            if (n < fewest) {
                fewest = n;
                keep = k;
            }
        }
        layoutRequest(doc, p, fewest, keep);
    }
    return pages.size();
}
