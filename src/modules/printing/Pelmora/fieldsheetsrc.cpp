#include "fieldsheetsrc.h"

#include "common/paperformsrc.h"

#include <QDateTime>

#include <algorithm>
#include <functional>

using brix::report::Document;
using brix::report::Face;
using brix::report::Font;

namespace {

const Font kBody{Face::Sans, 8};
const Font kBold{Face::Sans, 8, true};
const Font kHead{Face::Sans, 10, true};
const Font kTitle{Face::Serif, 13, true};
const Font kMono{Face::Mono, 7.5};
constexpr double kCellMinPt = 6;  // a number in a table cell is set smaller down to this before its column widens
constexpr double kLine = 4.2;   // body line height, mm
constexpr double kSubGap = 2.5;  // room above a sub-heading that follows a block, mm
constexpr double kTop = 11;     // below the page header
constexpr double kBottom = 9;   // above the page footer

QString tx(const brix::db::RowSet& r, const char* col, int row = 0)
{
    return r.count() > row && r.columnIndex(QLatin1String(col)) >= 0 ? r.text(row, QLatin1String(col)).trimmed()
                                                                       : QString();
}

QString mdyOf(const QString& stored, const char* format)
{
    QDateTime d = QDateTime::fromString(stored.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime::fromString(stored.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(stored.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d.isValid() ? d.toString(QLatin1String(format)) : QString();
}


// A value with the unit its entry form shows beside it; nothing at all without a value.
QString withUnit(const QString& value, const QString& unit)
{
    return value.trimmed().isEmpty() ? QString() : joined({value, unit});
}

// A value beside its label, widthMm wide: a number whole on one line (in smaller type where it must be),
// any other text wrapped at its blanks.
double valueHeight(const QString& value, double widthMm)
{
    return brix::report::isNumber(value) ? brix::report::lineHeightMm(kBody)
                                         : brix::report::textHeightMm(value, kBody, widthMm);
}

void setValue(Document& doc, const QRectF& rect, const QString& value)
{
    if (brix::report::isNumber(value))
        doc.text(rect, value.trimmed(), brix::report::numberFont(value.trimmed(), kBody, rect.width()));
    else
        doc.text(rect, value, kBody, 0, true);
}

bool yes(const brix::db::RowSet& r, const char* col, int row = 0)
{
    bool ok = false;
    const double v = tx(r, col, row).toDouble(&ok);
    return ok && v != 0;
}

// Page-by-page writer: every page starts with the sheet's header and ends with its footer; a page break
// on a page with nothing below the header does nothing.
class Sheet {
public:
    Sheet(Document& doc, const SheetData& d) : m_doc(doc), m_d(d), m_w(doc.contentSizeMm().width()),
        m_h(doc.contentSizeMm().height()) {}

    void start()
    {
        if (!m_doc.currentPageEmpty())
            m_doc.newPage();
        m_block.clear();
        frame();
    }
    // The break takes effect when something follows it: a sheet never ends on a page of header only. A
    // break between blocks ends the block before it, so that what follows is never taken for its
    // continuation; a break inside a block (`withinBlock`) keeps the block's heading for the next page.
    void pageBreak(bool withinBlock = false)
    {
        if (m_body)
            m_pending = true;
        if (!withinBlock)
            m_block.clear();
    }
    // Makes room for h mm of what is drawn next: on a new page when it does not fit below, unless the page
    // holds nothing yet (what is taller than a page starts on its own). What follows counts as the page's
    // body, so that every later piece breaks in its turn. A block that goes on to a new page repeats its
    // heading there.
    void room(double h)
    {
        if (m_pending || (m_doc.y + h > bottom() && m_body))
            turnPage();
        m_body = true;
    }
    // Where the body of a page ends, and how much a page holds below its header.
    double bottom() const { return m_h - kBottom; }
    double bodyMm() const { return m_h - kBottom - kTop; }
    void heading(const QString& text)
    {
        m_block.clear();  // a heading that goes on to a new page is no continuation of the block before
        room(7 + kLine * 2);
        headingBox(text);
        m_block = text;
    }
    // A sub-heading that follows a block of its own stands apart from it; under its heading, or at the
    // top of a page, it needs no room of its own. One that stands under no heading (the front page's field
    // parameters) heads the block that follows: a page it goes on to starts with "<sub-heading> (continued)".
    void sub(const QString& text)
    {
        const int page = m_doc.pageCount();
        const bool afterBlock = m_doc.y > m_headEnd + 0.01;
        room(kLine * 3 + (afterBlock ? kSubGap : 0));
        if (afterBlock && m_doc.pageCount() == page)
            m_doc.y += kSubGap;
        m_doc.text(QRectF(0, m_doc.y, m_w, kLine + 0.6), text, kBold);
        m_doc.line(QPointF(0, m_doc.y + kLine + 0.3), QPointF(m_w, m_doc.y + kLine + 0.3), 0.15);
        m_doc.y += kLine + 1.2;
        m_body = true;
        if (m_block.isEmpty())
            m_block = text;
    }
    // Label/value pairs, two to a line; a long label or value wraps inside its column.
    void pairs(const QList<QPair<QString, QString>>& items, double labelMm = 45)
    {
        const double col = m_w / 2;
        const double valueMm = col - labelMm - 2;
        for (int i = 0; i < items.size(); i += 2) {
            double h = kLine;
            for (int k = 0; k < 2 && i + k < items.size(); ++k)
                h = std::max({h, brix::report::textHeightMm(items[i + k].first, kBold, labelMm - 1) + 0.4,
                              valueHeight(items[i + k].second, valueMm) + 0.4});
            room(h);
            for (int k = 0; k < 2 && i + k < items.size(); ++k) {
                const double x = k * col;
                m_doc.text(QRectF(x, m_doc.y, labelMm - 1, h), items[i + k].first, kBold, 0, true);
                setValue(m_doc, QRectF(x + labelMm, m_doc.y, valueMm, h), items[i + k].second);
            }
            m_doc.y += h;
        }
        m_body = true;
    }
    void pair(const QString& label, const QString& value, double labelMm = 45)
    {
        room(kLine);
        m_doc.text(QRectF(0, m_doc.y, labelMm, kLine), label, kBold);
        para(value, labelMm);
    }
    // Wrapped text from x, set line by line as measured, so that what is painted takes exactly the room that
    // was reserved and a text of any length runs on over as many pages as it needs.
    void para(const QString& text, double x = 0, const Font& font = kBody)
    {
        const double w = m_w - x;
        double used = 0;
        for (const brix::report::WrappedLine& l : brix::report::wrappedLines(text, font, w)) {
            room(l.heightMm);
            if (!l.text.isEmpty())
                m_doc.text(QRectF(x, m_doc.y, w, l.heightMm), l.text, font);
            m_doc.y += l.heightMm;
            used += l.heightMm;
            m_body = true;  // a page this line started may end under it
        }
        m_doc.y += used < kLine ? kLine - used : 0.5;
        m_body = true;
    }
    void checks(const QString& label, const QList<QPair<QString, bool>>& boxes)
    {
        room(kLine + 1);
        m_doc.text(QRectF(0, m_doc.y, 45, kLine + 1), label, kBold);
        double x = 45;
        for (const auto& b : boxes) {
            m_doc.check(QPointF(x, m_doc.y - 0.3), b.second, 9);
            m_doc.text(QRectF(x + 5, m_doc.y, 30, kLine + 1), b.first, kBody);
            x += 32;
        }
        m_doc.y += kLine + 1;
        m_body = true;
    }
    // A table: header cells, relative widths, rows of cells. Every row stands whole on one page; a table
    // that goes on to a new page repeats its header row there. A number stands whole on one line in its
    // cell, in smaller type, in a column that takes the room from the others where it needs it.
    void table(const QStringList& head, const QList<double>& parts, const QList<QStringList>& rows)
    {
        const QList<double> widths = brix::report::columnWidths(parts, m_w, rows, kBody, kCellMinPt, 1.2);
        const auto cells = [&](const QStringList& texts, const Font& f) {
            QList<brix::report::CellText> out;
            for (int i = 0; i < widths.size(); ++i)
                out << brix::report::tableCell(i < texts.size() ? texts[i] : QString(), f, widths[i] - 1.2);
            return out;
        };
        const auto height = [&](const QList<brix::report::CellText>& set) {
            double hh = kLine;
            for (const brix::report::CellText& c : set)
                hh = std::max(hh, c.heightMm + 0.6);
            return hh;
        };
        const auto draw = [&](const QList<brix::report::CellText>& set, bool shaded, double hh) {
            if (shaded)
                m_doc.box(QRectF(0, m_doc.y, m_w, hh), 0.1, true);
            double x = 0;
            for (int i = 0; i < widths.size(); ++i) {
                double y = m_doc.y + 0.3;
                for (const brix::report::WrappedLine& l : set[i].lines) {
                    if (!l.text.isEmpty())
                        m_doc.text(QRectF(x + 0.6, y, widths[i] - 1.2, l.heightMm), l.text, set[i].font);
                    y += l.heightMm;
                }
                x += widths[i];
            }
            m_doc.line(QPointF(0, m_doc.y + hh), QPointF(m_w, m_doc.y + hh), 0.1);
            m_doc.y += hh;
        };
        const QList<brix::report::CellText> headCells = cells(head, kBold);
        const double headH = height(headCells);
        // A row taller than what a page holds under the header row goes on over the next pages.
        const double tallest = bodyMm() - 7.5 - headH;
        const auto firstPart = [&](double hh) { return std::min(hh, 3 * kLine); };
        QList<QList<brix::report::CellText>> body;
        for (const QStringList& r : rows)
            body << cells(r, kBody);
        // The header row never stands alone at the foot of a page.
        room(headH + (body.isEmpty() ? 0 : firstPart(height(body.first()))));
        draw(headCells, true, headH);
        for (const QList<brix::report::CellText>& r : body) {
            const double hh = height(r);
            const int page = m_doc.pageCount();
            room(hh > tallest ? firstPart(hh) : hh);
            if (m_doc.pageCount() != page)
                draw(headCells, true, headH);
            if (hh > tallest)
                drawLongRow(r, widths, [&] { draw(headCells, true, headH); });
            else
                draw(r, false, hh);
        }
        m_doc.y += 1.5;
        m_body = true;
    }
    // A table row too tall for a page, set line by line: each page takes as many of every cell's lines as
    // fit above the footer, the next page goes on with the rest under the table's header row (`head`).
    void drawLongRow(const QList<brix::report::CellText>& cells, const QList<double>& widths,
                     const std::function<void()>& head)
    {
        QList<qsizetype> next(cells.size(), 0);
        const auto left = [&] {
            for (int i = 0; i < cells.size(); ++i)
                if (next[i] < cells[i].lines.size())
                    return true;
            return false;
        };
        while (left()) {
            if (m_doc.y + 0.6 + brix::report::lineHeightMm(kBody) > bottom()) {
                turnPage();
                head();
            }
            const double top = m_doc.y + 0.3;
            double x = 0, used = 0;
            for (int i = 0; i < cells.size(); ++i) {
                const QList<brix::report::WrappedLine>& lines = cells[i].lines;
                double y = top;
                while (next[i] < lines.size() && y + lines[next[i]].heightMm <= bottom() - 0.3) {
                    const brix::report::WrappedLine& l = lines[next[i]++];
                    if (!l.text.isEmpty())
                        m_doc.text(QRectF(x + 0.6, y, widths[i] - 1.2, l.heightMm), l.text, cells[i].font);
                    y += l.heightMm;
                }
                used = std::max(used, y - top);
                x += widths[i];
            }
            m_doc.y = top + used + 0.3;
        }
        m_doc.line(QPointF(0, m_doc.y), QPointF(m_w, m_doc.y), 0.1);
        m_body = true;
    }
    void gap(double mm = 2) { m_doc.y += mm; }
    // Something drawn straight on the page at the cursor, h high.
    void placed(double h)
    {
        m_doc.y += h;
        m_body = true;
    }
    double width() const { return m_w; }
    Document& doc() { return m_doc; }

private:
    void turnPage()
    {
        const bool continues = !m_block.isEmpty();
        m_pending = false;
        m_doc.newPage();
        frame();
        if (continues)
            headingBox(m_block + QStringLiteral(" (continued)"));
        m_body = true;
    }

    void headingBox(const QString& text)
    {
        m_doc.box(QRectF(0, m_doc.y, m_w, 6), 0.2, true);
        m_doc.text(QRectF(2, m_doc.y, m_w - 4, 6), text, kHead, Qt::AlignLeft | Qt::AlignVCenter);
        m_doc.y += 7.5;
        m_headEnd = m_doc.y;
        m_body = true;
    }

    void frame()
    {
        // The "@" is the header's own label: it prints also before a start date that is missing.
        const QString identity = m_d.site_info.trimmed() + QStringLiteral("  @  ") + m_d.startText.trimmed();
        const Font identityFont{Face::Serif, 11, true};
        m_doc.text(QRectF(0, 0, m_w, 6), identity, identityFont, Qt::AlignLeft | Qt::AlignVCenter);
        const double nameX = brix::report::textWidthMm(identity, identityFont) + 4;
        stationName(QRectF(nameX, 0, std::max(0.0, m_w - nameX), 6));
        m_doc.line(QPointF(0, 7), QPointF(m_w, 7), 0.3);
        m_doc.line(QPointF(0, m_h - 5.5), QPointF(m_w, m_h - 5.5), 0.15);
        m_doc.text(QRectF(0, m_h - 5, m_w, 5), QStringLiteral("Printed from ") + m_d.version, Font{Face::Sans, 7},
                   Qt::AlignLeft | Qt::AlignVCenter);
        m_doc.y = kTop;
        m_body = false;
    }

    // The station name takes what the line leaves right of the identity: smaller, then on two lines, then
    // cut with an ellipsis, so that it never runs into the identity.
    void stationName(const QRectF& r)
    {
        const QString name = tx(m_d.sample, "site_nm");
        if (name.isEmpty() || r.width() <= 0)
            return;
        for (double size : {9.0, 8.0, 7.0}) {
            const Font f{Face::Serif, size};
            if (brix::report::textWidthMm(name, f) <= r.width()) {
                m_doc.text(r, name, f, Qt::AlignRight | Qt::AlignVCenter);
                return;
            }
        }
        const Font small{Face::Serif, 7};
        const QList<brix::report::WrappedLine> lines = brix::report::wrappedLines(name, small, r.width());
        if (lines.size() == 2 && lines[0].heightMm + lines[1].heightMm <= r.height() + 0.5) {
            const double h = lines[0].heightMm + lines[1].heightMm;
            double y = r.y() + (r.height() - h) / 2;
            for (const brix::report::WrappedLine& l : lines) {
                m_doc.text(QRectF(r.x(), y, r.width(), l.heightMm), l.text, small, Qt::AlignRight | Qt::AlignTop);
                y += l.heightMm;
            }
            return;
        }
        const QString ellipsis(QChar(0x2026));
        QString cut = name;
        while (!cut.isEmpty() && brix::report::textWidthMm(cut + ellipsis, small) > r.width())
            cut.chop(1);
        if (!cut.isEmpty())
            m_doc.text(r, cut.trimmed() + ellipsis, small, Qt::AlignRight | Qt::AlignVCenter);
    }

    Document& m_doc;
    const SheetData& m_d;
    double m_w, m_h;
    bool m_body = false;
    bool m_pending = false;
    double m_headEnd = 0;  // where the last heading ended on its page
    QString m_block;       // the heading of the block being written
};

QStringList splitTabs(const QString& line)
{
    return line.split(QLatin1Char('\t'));
}

QString L(const SheetData& d, const char* name);

// The agency's paper field form with the sample's values set in its boxes, grouped as on paper:
// identification, time, sampling, people. Boxes the system holds no value for stay blank for handwriting.
void frontPage(Sheet& s, const SheetData& d, bool gw)
{
    const auto& smp = d.sample;
    Document& doc = s.doc();
    const double W = s.width();
    double y = doc.y;
    doc.text(QRectF(0, y, W, 8),
             gw ? QStringLiteral("GROUND-WATER QUALITY FIELD NOTES") : QStringLiteral("SURFACE-WATER QUALITY FIELD NOTES"),
             kTitle, Qt::AlignHCenter | Qt::AlignVCenter);
    y += 10;
    const double top = y;
    constexpr double kBoxH = 12, kBandH = 5;
    const auto band = [&](const QString& name) {
        paperform::band(doc, QRectF(0, y, W, kBandH), name);
        y += kBandH;
    };
    struct Box {
        double part;  // of the form's width
        QString caption, value;
        bool strong = false;
    };
    double at = 0;  // part of the width the current row has used
    const auto next = [&](double part) {
        const QRectF r(at * W, y, part * W, kBoxH);
        at += part;
        return r;
    };
    const auto boxes = [&](const QList<Box>& row) {
        for (const Box& b : row)
            paperform::field(doc, next(b.part), b.caption, b.value, b.strong ? paperform::kStrong : paperform::kValue);
    };
    const auto endRow = [&] {
        y += kBoxH;
        at = 0;
    };
    const QString start = tx(smp, "sample_start_dt"), end = tx(smp, "sample_end_dt");

    band(QStringLiteral("IDENTIFICATION"));
    boxes({{0.24, QStringLiteral("STATION NUMBER"), d.site_info, true},
           {0.52, QStringLiteral("STATION NAME"), tx(smp, "site_nm"), true},
           {0.24, QStringLiteral("FIELD ID"), tx(smp, "FieldID")}});
    endRow();
    boxes({{0.24, QStringLiteral("NATIONAL RECORD NUMBER"), d.recNum},
           {0.26, QStringLiteral("MEDIUM"), L(d, "info_medium_cd")},
           {0.30, QStringLiteral("SAMPLE TYPE"), L(d, "info_samp_type_cd")}});
    paperform::checkField(doc, next(0.20), QStringLiteral("QC SAMPLE"), yes(smp, "qc_samp_col_fg"),
                          QStringLiteral("collected as QC"));
    endRow();

    band(QStringLiteral("TIME"));
    boxes({{0.25, QStringLiteral("BEGIN DATE (MM/DD/YYYY)"), mdyOf(start, "MM/dd/yyyy")},
           {0.25, QStringLiteral("BEGIN TIME (HH:MM)"), mdyOf(start, "HH:mm")},
           {0.25, QStringLiteral("END DATE (MM/DD/YYYY)"), mdyOf(end, "MM/dd/yyyy")},
           {0.25, QStringLiteral("END TIME (HH:MM)"), mdyOf(end, "HH:mm")}});
    endRow();

    band(QStringLiteral("SAMPLING"));
    boxes({{0.5, QStringLiteral("PURPOSE OF SITE VISIT (50280)"), L(d, "info_50280")},
           {0.5, QStringLiteral("SAMPLE PURPOSE (71999)"), L(d, "info_71999")}});
    endRow();

    band(QStringLiteral("PEOPLE"));
    boxes({{0.20, QStringLiteral("SAMPLER INITIALS"), tx(smp, "sample_initials_tx")},
           {0.25, QStringLiteral("PROJECT ACCOUNT"), tx(smp, "SampProjAct")},
           {0.55, QStringLiteral("PROJECT NAME"), tx(smp, "SampProjName")}});
    endRow();
    boxes({{0.50, QStringLiteral("OTHER FIELD PERSONNEL"), QString()},
           {0.30, QStringLiteral("NOTES CHECKED BY"), QString()},
           {0.20, QStringLiteral("DATE CHECKED"), QString()}});
    endRow();
    doc.box(QRectF(0, top, W, y - top), 0.5);
    s.placed(y + 4 - doc.y);

    s.sub(QStringLiteral("FIELD PARAMETERS"));
    QList<QStringList> rows;
    for (int i = 0; i < d.fldparms.count(); ++i) {
        QString info = tx(d.fldparms, "parm_info", i);
        const QString cm = tx(d.fldparms, "result_cm", i);
        if (!cm.isEmpty())
            info += QStringLiteral("\n") + cm;
        rows << QStringList{info, tx(d.fldparms, "parm_cd", i), tx(d.fldparms, "meth_cd", i), tx(d.fldparms, "unit", i),
                            tx(d.fldparms, "fld_va", i), tx(d.fldparms, "rmk_cd", i), tx(d.fldparms, "valq_cd", i)};
    }
    s.table({QStringLiteral("Parameter"), QStringLiteral("P code"), QStringLiteral("Method"), QStringLiteral("Unit"),
             QStringLiteral("Value"), QStringLiteral("Rmk"), QStringLiteral("Valq")},
            {60, 12, 12, 18, 14, 7, 7}, rows);
}

QString L(const SheetData& d, const char* name)
{
    return d.labels.value(QLatin1String(name));
}

void qaqc(Sheet& s, const SheetData& d)
{
    s.heading(QStringLiteral("QUALITY-CONTROL INFORMATION"));
    QList<QPair<QString, QString>> items;
    for (const char* c : {"99111", "99112", "99105", "99103", "99100", "99101", "99102", "99106", "99107", "99104",
                          "99108"})
        items << qMakePair(QStringLiteral("(") + QLatin1String(c) + QStringLiteral("):"),
                           d.labels.value(QStringLiteral("info_") + QLatin1String(c)));
    s.pairs(items, 16);
}

void lotNumbers(Sheet& s, const SheetData& d)
{
    s.heading(QStringLiteral("LOT NUMBERS"));
    QList<QStringList> rows;
    for (const YarbLot& l : d.yarbLots)
        rows << QStringList{l.lot_num, l.parm_desc, l.lotnum_ser_no};
    s.table({QStringLiteral("YARB LOT #"), QStringLiteral("(pcode) Description"), QStringLiteral("Manufacture Lot #")},
            {25, 50, 25}, rows);
    const auto& r = d.sampleLots;
    s.pairs({{QStringLiteral("Pesticide spike, acid:"), tx(r, "Lotpestacidspike")},
             {QStringLiteral("Pesticide spike, base:"), tx(r, "Lotpestbasespike")},
             {QStringLiteral("VOC spike:"), tx(r, "Lotvocspike")},
             {QStringLiteral("25 mm glass fibre filter:"), tx(r, "Lot25mmglassfibrefilter")},
             {QStringLiteral("47 mm baked GFF:"), tx(r, "Lot47mmBGFF")},
             {QStringLiteral("Disk filter:"), tx(r, "LotDiskFilter")},
             {QStringLiteral("Filter A:"), tx(r, "filter_A")},
             {QStringLiteral("Filter B:"), tx(r, "filter_B")},
             {QStringLiteral("Filter C:"), tx(r, "filter_C")},
             {QStringLiteral("Volume of filtered water for PC/PIC:"), tx(r, "VolPC")}},
            48);
    QList<QPair<QString, QString>> other;
    for (int i = 0; i < 5; ++i)
        other << qMakePair(QStringLiteral("OTHER:"), (d.otherLb[i] + QStringLiteral("  ") + d.otherSer[i]).trimmed());
    s.pairs(other, 14);
}

void purgeOrSection(Sheet& s, const SheetData& d, const SheetHeadings& h, bool gw)
{
    QList<QStringList> rows;
    for (const QString& line : d.xsectrpt)
        rows << splitTabs(line);
    if (gw) {
        s.heading(QStringLiteral("WELL PURGE LOG"));
        s.pair(QStringLiteral("Meter serial/model:"), d.meter_info, 30);
        s.table({QStringLiteral("TIME"), QStringLiteral("WL below MP"), QStringLiteral("Draw-down"),
                 QStringLiteral("Flow rate"), QStringLiteral("Yield"), h.XsectPHLabel, h.XsectWTLabel, h.XsectSCLabel,
                 h.XsectDOLabel, h.XsectTurLabel, QStringLiteral("YARB DB"), QStringLiteral("YARB RECORD")},
                {7, 8, 8, 8, 7, 10, 10, 10, 10, 10, 6, 8}, rows);
        return;
    }
    s.heading(QStringLiteral("CROSS SECTION/PROFILE  NOTES"));
    QList<QStringList> parms;
    for (int i = 0; i < d.xsectParms.count(); ++i)
        parms << QStringList{tx(d.xsectParms, "parm_info", i), tx(d.xsectParms, "fld_va", i), tx(d.xsectParms, "rmk_cd", i)};
    if (!parms.isEmpty())
        s.table({QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Rmk")}, {70, 20, 10}, parms);
    s.pairs({{QStringLiteral("left Bank:"), tx(d.sw, "leftbank_va")},
             {QStringLiteral("Right Bank"), tx(d.sw, "rightbank_va")},
             {QStringLiteral("Mean Depth (ft):"), tx(d.sw, "meandepth_va")},
             {QStringLiteral("Ice Thickness (in)"), tx(d.sw, "icethickness_va")},
             {QStringLiteral("Ice Cover (%)"), tx(d.sw, "pct_ice_va")},
             {QStringLiteral("Meter serial/model:"), d.meter_info}},
            32);
    s.table({QStringLiteral("STA"), h.othr_1_label, QStringLiteral("TIME"), h.othr_2_label, h.othr_3_label,
             h.XsectPHLabel, h.XsectWTLabel, h.XsectSCLabel, h.XsectDOLabel, h.XsectTurLabel, QStringLiteral("YARB DB"),
             QStringLiteral("YARB RECORD")},
            {5, 14, 6, 9, 9, 10, 10, 10, 10, 10, 6, 8}, rows);
}

using Pairs = QList<QPair<QString, QString>>;

// Each sub-block's own fields after the ones all five share.
Pairs calibrationExtras(const brix::db::RowSet& r, int i, const QByteArray& prefix)
{
    const auto date = [&](const char* c) { return mdyOf(tx(r, c, i), "MM/dd/yyyy"); };
    if (prefix == "wt")
        return {{QStringLiteral("Date NIST/ASTM checked:"), date("last_nist_chk_dt")}};
    if (prefix == "ph")
        return {{QStringLiteral("Meter:"), tx(r, "meter_info", i)},
                {QStringLiteral("Thermistor checked:"), date("last_nist_chk_dt")}};
    if (prefix == "sc")
        return {{QStringLiteral("Correction Factor:"), tx(r, "cf_va", i)},
                {QStringLiteral("Thermistor checked:"), date("last_nist_chk_dt")}};
    if (prefix == "do")
        return {{QStringLiteral("D.O. Zero Check Date:"), date("do_zero_chk_dt")},
                {QStringLiteral("Barometric pressure:"), withUnit(tx(r, "cal_bp_va", i), QStringLiteral("mm HG"))},
                {QStringLiteral("DO table reading:"), tx(r, "dotbl_va", i)},
                {QStringLiteral("Calibration temperature:"), withUnit(tx(r, "cal_wt_va", i), QStringLiteral("deg C"))},
                {QStringLiteral("Salinity correction factor:"), tx(r, "cal_cf_va", i)},
                {QStringLiteral("Reading before / after adj.:"), joined({tx(r, "rdng_bfr_adj_va", i),
                                                                              tx(r, "rdng_afr_adj_va", i)}, QStringLiteral(" / "))},
                {QStringLiteral("Drift check:"), tx(r, "drft_chk_do_rdng_nm", i)},
                {QStringLiteral("Thermistor checked:"), date("last_nist_chk_dt")}};
    if (prefix == "tur")
        return {{QStringLiteral("Collected / measured:"), joined({mdyOf(tx(r, "tur_collect_time", i), "HH:mm"),
                                                                      mdyOf(tx(r, "tur_meas_time", i), "HH:mm")}, QStringLiteral(" / "))},
                {QStringLiteral("Sample volume:"), withUnit(tx(r, "sample_vol_va", i), QStringLiteral("mL"))},
                {QStringLiteral("Diluted / dilution water:"), joined({yes(r, "dilution_fg", i) ? QStringLiteral("Yes") : QStringLiteral("No"),
                                                                          tx(r, "dilution_vol_va", i)}, QStringLiteral(" / "))},
                {QStringLiteral("Date last calibrated:"), date("last_cal_dt")}};
    return {};
}

void calibration(Sheet& s, const brix::db::RowSet& r, const QString& title, const char* prefix)
{
    if (r.isEmpty())
        return;
    s.sub(title);
    for (int i = 0; i < r.count(); ++i) {
        QStringList readings;
        for (int n = 1; n <= 5; ++n)
            readings << tx(r, (QByteArray(prefix) + "_fld_va" + QByteArray::number(n)).constData(), i);
        Pairs items{{QStringLiteral("Location:"), tx(r, "qw_samp_loc_ds", i)},
                    {QStringLiteral("Parameter:"), tx(r, "parm_info", i)},
                    {QStringLiteral("Readings:"), readings.join(QStringLiteral("   "))},
                    {QStringLiteral("MEDIAN:"), withUnit(tx(r, "fld_va", i), tx(r, "parm_unt_tx", i))},
                    {QStringLiteral("Remark / qualifier:"), tx(r, "rmk_cd", i) + QStringLiteral(" ") + tx(r, "valq_cd", i)},
                    {QStringLiteral("Meter serial:"), tx(r, "meter_ser_no", i)}};
        items << calibrationExtras(r, i, prefix);
        s.pairs(items, 34);
    }
}

// Calibration readings; pH adds the chart value, slope and millivolts, conductance the percent error.
void readingsTable(Sheet& s, const brix::db::RowSet& r, const QByteArray& kind)
{
    if (r.isEmpty())
        return;
    QList<QStringList> rows;
    for (int i = 0; i < r.count(); ++i) {
        const QString initial = kind == "tur" ? tx(r, "init_rdng_va", i) : tx(r, "mtr_rdng_va", i);
        // A buffer is read against its chart value: the chart stands before the readings it checks.
        QStringList row{tx(r, "LotDescription", i), tx(r, "std_temp_va", i)};
        if (kind == "ph")
            row << tx(r, "table_va", i);
        row << initial;
        if (kind != "tur")
            row << (yes(r, "recal_fg", i) ? QStringLiteral("Yes") : QStringLiteral("No"));
        row << tx(r, "aftr_rdng_va", i);
        if (kind == "ph")
            row << tx(r, "slope_va", i) << tx(r, "milivolts_va", i);
        if (kind == "sc") {
            bool ok = false;
            const double e = tx(r, "error_pct_va", i).toDouble(&ok);
            row << (ok ? QString::number(e, 'f', 2) + QStringLiteral(" %") : QString());
        }
        rows << row;
    }
    QStringList head{QStringLiteral("Lot"), QStringLiteral("Temp")};
    if (kind == "ph")
        head << QStringLiteral("pH Chart");
    head << QStringLiteral("Initial");
    if (kind != "tur")
        head << QStringLiteral("Calibrated?");
    head << QStringLiteral("After adj.");
    if (kind == "ph")
        head << QStringLiteral("Slope") << QStringLiteral("mV");
    if (kind == "sc")
        head << QStringLiteral("Error");
    QList<double> widths{35};
    for (int k = 1; k < head.size(); ++k)
        widths << 12;
    s.table(head, widths, rows);
}

void calibrations(Sheet& s, const SheetData& d)
{
    s.heading(QStringLiteral("METER CALIBRATIONS"));
    calibration(s, d.wtCal, QStringLiteral("WATER TEMPERATURE"), "wt");
    calibration(s, d.phCal, QStringLiteral("pH"), "ph");
    readingsTable(s, d.phRdngs, "ph");
    calibration(s, d.scCal, QStringLiteral("SPECIFIC CONDUCTANCE"), "sc");
    readingsTable(s, d.scRdngs, "sc");
    calibration(s, d.doCal, QStringLiteral("DISSOLVED OXYGEN"), "do");
    calibration(s, d.turCal, QStringLiteral("TURBIDITY"), "tur");
    readingsTable(s, d.turRdngs, "tur");
    if (!d.turCal.isEmpty())
        s.para(QStringLiteral("Calibration Criteria  \u00B10.5 TU or \u00B1 5%"));
    s.pair(QStringLiteral("Calibration Notes and Remarks"), tx(d.calComments, "qw_sample_cal_cm_tx"), 48);
}

void microbugs(Sheet& s, const SheetData& d)
{
    s.heading(QStringLiteral("MICROBIOLOGY FIELD FORM"));
    QList<QStringList> media, supplies;
    for (const QString& l : d.media)
        media << splitTabs(l);
    for (const QString& l : d.supplies)
        supplies << splitTabs(l);
    s.sub(QStringLiteral("MEDIA"));
    s.table({QStringLiteral("Type"), QStringLiteral("From"), QStringLiteral("Lot"), QStringLiteral("Received"),
             QStringLiteral("Expires"), QStringLiteral("Prepared"), QStringLiteral("Poured"), QStringLiteral("Pour exp. days")},
            {14, 16, 14, 11, 11, 11, 11, 9}, media);
    s.sub(QStringLiteral("SUPPLIES"));
    s.table({QStringLiteral("Supply"), QStringLiteral("Source"), QStringLiteral("Lot"), QStringLiteral("Received")},
            {35, 25, 20, 20}, supplies);
    s.pageBreak(true);
    const auto& r = d.mbCal;
    for (int i = 0; i < r.count() && i < d.counts.size(); ++i) {
        const MicroCount& c = d.counts[i];
        s.sub(tx(r, "Paramlabel", i) + QStringLiteral("  ") + tx(r, "Description", i) + QStringLiteral("  ") +
              tx(r, "parm_meth", i));
        s.pairs({{QStringLiteral("Filter size:"), tx(r, "filtersize", i)},
                 {QStringLiteral("Reporting unit:"), tx(r, "ReportingUnits", i)},
                 {QStringLiteral("Counted by / date:"), tx(r, "countby", i) + QStringLiteral("  ") +
                                                            mdyOf(tx(r, "inital_count_dt", i), "MM/dd/yyyy hh:mm")},
                 {QStringLiteral("Recounted by / date:"), tx(r, "recountby", i) + QStringLiteral("  ") +
                                                              mdyOf(tx(r, "recountdatetime", i), "MM/dd/yyyy hh:mm")},
                 {QStringLiteral("Count / remark / qualifier:"), tx(r, "ICVal", i) + QStringLiteral(" ") +
                                                                     tx(r, "ICRMK", i) + QStringLiteral(" ") + tx(r, "ICDQI", i)},
                 {QStringLiteral("Count limits:"), joined({tx(r, "ICLCL", i), tx(r, "ICUCL", i)}, QStringLiteral(" - "))},
                 {QStringLiteral("Recount / remark / qualifier:"), tx(r, "RCVal", i) + QStringLiteral(" ") +
                                                                       tx(r, "RCRMK", i) + QStringLiteral(" ") + tx(r, "RCDQI", i)},
                 {QStringLiteral("Recount limits:"), joined({tx(r, "RCLCL", i), tx(r, "RCUCL", i)}, QStringLiteral(" - "))},
                 {QStringLiteral("Processed by:"), tx(r, "ProcessedBy", i)},
                 {c.regular ? QStringLiteral("Ideal count:") : QStringLiteral("Tray Version:"),
                  c.regular ? c.idealCount : c.trayVersion}},
                40);
        QList<QStringList> process;
        for (const QString& l : c.process)
            process << splitTabs(l);
        if (!process.isEmpty())
            s.table({QStringLiteral("Step"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Temp")},
                    {40, 20, 20, 20}, process);
        if (c.regular)  // the cells as packed: volume, dilution, count, recount, percent difference
            s.table({QStringLiteral("Vol"), QStringLiteral("Dilution"), QStringLiteral("Count"), QStringLiteral("Recount"),
                     QStringLiteral("% Diff")},
                    {20, 20, 20, 20, 20}, c.counts);
        else  // large and small wells of the count, then of the recount, then the interval ratio, as packed
            s.table({QStringLiteral("Vol"), QStringLiteral("Dilution"), QStringLiteral("Count L"), QStringLiteral("Count S"),
                     QStringLiteral("Recount L"), QStringLiteral("Recount S"), QStringLiteral("Ratio")},
                    {15, 15, 14, 14, 14, 14, 14}, c.counts);
        if (!tx(r, "result_cm", i).isEmpty())
            s.pair(QStringLiteral("Comments:"), tx(r, "result_cm", i), 25);
    }
}

// One line of an alkalinity column: a label with its value, or with a check box when `check` is 0 or 1.
struct AlkField {
    QString label, value;
    int check = -1;
};

// The titrant of the titrator named: counts with the digital titrator, millilitres with the burette.
QString titrantUnit(const QString& titrator)
{
    if (titrator.compare(QStringLiteral("Digital Titrator"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("counts");
    if (titrator.compare(QStringLiteral("Burette Titrator"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("mL");
    return {};
}

// A titration's column as the paper form lists it; a titration that was not recorded keeps its labels
// with empty values.
QList<AlkField> titrationFields(const Titration* t)
{
    const auto v = [t](const char* c) { return t ? t->values.value(QLatin1String(c)) : QString(); };
    const auto with = withUnit;
    // A remark such as "<" belongs in front of its value.
    const auto result = [&](const char* value, const char* remark) {
        return v(value).isEmpty() ? QString() : v(remark) + v(value);
    };
    const QString unit = titrantUnit(v("titrator_type_cd"));
    bool ok = false;
    const bool filtered = v("alk_samp_fltr_fg").toDouble(&ok) != 0 && ok;
    return {{QStringLiteral("Titration type:"), v("alk_titration_type")},
            {QStringLiteral("Titrator type:"), v("titrator_type_cd")},
            {QStringLiteral("Speciation method:"), v("speciation_type")},
            {QStringLiteral("Acid lot number:"), v("alk_acid_lotnum")},
            {QStringLiteral("Lot expiry date:"), v("alk_acid_lotnum_exp_dt")},
            {QStringLiteral("Acid normality:"), v("alk_acid_normality_va")},
            {QStringLiteral("HACH/Normality Corr. Factor:"), v("alk_acid_corr_factor")},
            {QStringLiteral("Sample volume:"), with(v("alk_samp_vol_va"), QStringLiteral("mL"))},
            {QStringLiteral("Filtered:"), QString(), filtered ? 1 : 0},
            {QStringLiteral("Stirrer:"), v("alk_stirrer")},
            {QStringLiteral("Start pH:"), v("start_ph_va")},
            {QStringLiteral("End pH:"), v("end_ph_va")},
            {QStringLiteral("Sample temperature:"), with(v("alk_samp_temp_va"), QStringLiteral("deg C"))},
            {QStringLiteral("Sample conductance:"), with(v("alk_samp_cond_va"), QStringLiteral("uS/cm"))},
            {QStringLiteral("Begin time:"), v("alk_begin_dt")},
            {QStringLiteral("Begin water temperature:"), with(v("alk_begin_temp_va"), QStringLiteral("deg C"))},
            {QStringLiteral("End time:"), v("alk_end_dt")},
            {QStringLiteral("End water temperature:"), with(v("alk_end_temp_va"), QStringLiteral("deg C"))},
            {QStringLiteral("Initials:"), v("alk_initals")},
            {QStringLiteral("Acid to pH 8.3 end point:"), with(v("cnt_nrc_va"), unit)},
            {QStringLiteral("Acid to pH 4.5 end point:"), with(v("cnt_nrbc_va"), unit)},
            {QStringLiteral("Alkalinity:"), result("alk_fld_va", "alk_rmk")},
            {QStringLiteral("Bicarbonate:"), result("bcarb_fld_va", "bcarb_rmk")},
            {QStringLiteral("Carbonate:"), result("carb_fld_va", "carb_rmk")}};
}

constexpr double kAlkLabelMm = 47;
constexpr double kAlkGutterMm = 3;

// Two columns drawn line by line, a rule between them: `cell(k, x, y, w, measure)` draws (or, measuring,
// only sizes) column k's part of line i and answers its height. `onNewPage`, when set, draws the lines'
// heading again wherever they go on to a new page.
template <class Cell>
void alkColumns(Sheet& s, int lines, Cell&& cell, const std::function<void()>& onNewPage = {})
{
    Document& doc = s.doc();
    const double half = s.width() / 2;
    for (int i = 0; i < lines; ++i) {
        double h = kLine;
        for (int k = 0; k < 2; ++k)
            h = std::max(h, cell(i, k, k * half, doc.y, k == 0 ? half - kAlkGutterMm : half, true));
        const int page = doc.pageCount();
        s.room(h);
        if (onNewPage && doc.pageCount() != page)
            onNewPage();
        for (int k = 0; k < 2; ++k)
            cell(i, k, k * half, doc.y, k == 0 ? half - kAlkGutterMm : half, false);
        doc.line(QPointF(half - kAlkGutterMm / 2, doc.y), QPointF(half - kAlkGutterMm / 2, doc.y + h), 0.15);
        doc.y += h;
    }
}

void alkalinity(Sheet& s, const SheetData& d)
{
    s.heading(QStringLiteral("Field Alkalinity"));
    const Titration* titration[2] = {nullptr, nullptr};
    for (const Titration& t : d.titrations)
        if (t.number == 1 || t.number == 2)
            titration[t.number - 1] = &t;
    Document& doc = s.doc();
    const QString heads[2] = {QStringLiteral("FIRST TITRATION RESULTS"), QStringLiteral("SECOND TITRATION RESULTS")};
    alkColumns(s, 1, [&](int, int k, double x, double y, double w, bool measure) {
        if (!measure) {
            doc.text(QRectF(x, y, w, kLine + 0.6), heads[k], kBold);
            doc.line(QPointF(x, y + kLine + 0.3), QPointF(x + w, y + kLine + 0.3), 0.15);
        }
        return kLine + 1.2;
    });

    const QList<AlkField> fields[2] = {titrationFields(titration[0]), titrationFields(titration[1])};
    alkColumns(s, int(fields[0].size()), [&](int i, int k, double x, double y, double w, bool measure) {
        const AlkField& f = fields[k][i];
        const double valueW = w - kAlkLabelMm;
        const double h = std::max({kLine, brix::report::textHeightMm(f.label, kBold, kAlkLabelMm - 1) + 0.4,
                                   valueHeight(f.value, valueW) + 0.4});
        if (!measure) {
            doc.text(QRectF(x, y, kAlkLabelMm - 1, h), f.label, kBold, 0, true);
            if (f.check >= 0)
                doc.check(QPointF(x + kAlkLabelMm, y - 0.3), f.check == 1, 9);
            else
                setValue(doc, QRectF(x + kAlkLabelMm, y, valueW, h), f.value);
        }
        return h;
    });

    // The readings of each titration, one table row to a line, each cell in a column of its own.
    QList<QStringList> rows[2];
    bool slope[2] = {false, false};
    qsizetype cellCount[2] = {2, 2};
    for (int k = 0; k < 2; ++k) {
        if (!titration[k])
            continue;
        for (const QString& line : titration[k]->table) {
            QStringList cells = splitTabs(line);
            while (!cells.isEmpty() && cells.last().trimmed().isEmpty())
                cells.removeLast();
            slope[k] = slope[k] || cells.size() > 2;
            cellCount[k] = std::max(cellCount[k], cells.size());
            rows[k] << cells;
        }
    }
    if (!rows[0].isEmpty() || !rows[1].isEmpty()) {
        s.gap(1.5);
        // Every cell of a row in a column of its own, as wide as the titration's column allows.
        const auto cellWidth = [&](int k, double w) { return std::min(32.0, w / double(cellCount[k])); };
        const auto head = [&] {
            alkColumns(s, 1, [&](int, int k, double x, double y, double w, bool measure) {
                const double cellMm = cellWidth(k, w);
                if (!measure && titration[k]) {
                    const QString unit = titrantUnit(titration[k]->values.value(QStringLiteral("titrator_type_cd")));
                    QStringList cells{QStringLiteral("pH"), unit.isEmpty()
                                                                ? QStringLiteral("Titrant")
                                                                : QStringLiteral("Titrant (") + unit + QLatin1Char(')')};
                    if (slope[k])
                        cells << QStringLiteral("dpH/dV");
                    for (int c = 0; c < cells.size(); ++c)
                        doc.text(QRectF(x + c * cellMm, y, cellMm - 1, kLine), cells[c], kBold);
                }
                return kLine;
            });
        };
        head();
        const int lines = int(std::max(rows[0].size(), rows[1].size()));
        // A reading of up to 15 significant digits (as the windows store them) stands whole in its cell:
        // in smaller type, or broken over two lines.
        alkColumns(s, lines, [&](int i, int k, double x, double y, double w, bool measure) {
            double h = kLine;
            if (i >= rows[k].size())
                return h;
            const double cellMm = cellWidth(k, w);
            for (int c = 0; c < rows[k][i].size(); ++c) {
                const brix::report::FittedText f =
                    brix::report::fitText(rows[k][i][c].trimmed(), kMono, cellMm - 1.5, 5, 5);
                h = std::max(h, f.heightMm + 0.4);
                double at = y;
                for (const QString& line : f.lines) {
                    if (!measure)
                        doc.text(QRectF(x + c * cellMm, at, cellMm - 1, f.heightMm / f.lines.size()), line, f.font);
                    at += f.heightMm / f.lines.size();
                }
            }
            return h;
        }, head);
    }
    s.gap(2);

    s.sub(QStringLiteral("TITRATION USED"));
    const QPair<QString, QString> used[] = {{QStringLiteral("Alkalinity:"), d.use_alk_va},
                                            {QStringLiteral("Bicarbonate:"), d.use_bcarb_va},
                                            {QStringLiteral("Carbonate:"), d.use_carb_va}};
    // Each value whole in its place, smaller or on two lines where it is long.
    const double valueW = (s.width() - 50) / 3 - 23;
    brix::report::FittedText usedText[3];
    double usedH = kLine;
    for (int k = 0; k < 3; ++k) {
        usedText[k] = brix::report::fitText(used[k].second, kBody, valueW, 6, 5);
        usedH = std::max(usedH, usedText[k].heightMm + 0.4);
    }
    s.room(usedH);
    const double y = doc.y;
    doc.text(QRectF(0, y, 48, kLine), d.use_alk_num, kBold);
    for (int k = 0; k < 3; ++k) {
        const double x = 50 + k * (s.width() - 50) / 3;
        doc.text(QRectF(x, y, 22, kLine), used[k].first, kBold);
        const double lineH = usedText[k].heightMm / usedText[k].lines.size();
        for (int n = 0; n < usedText[k].lines.size(); ++n)
            doc.text(QRectF(x + 22, y + n * lineH, valueW, lineH), usedText[k].lines[n], usedText[k].font);
    }
    doc.y += usedH + 1.5;

    if (!d.alkPhCal.isEmpty() || !d.alkPhRdngs.isEmpty()) {
        s.sub(QStringLiteral("ALKALINITY pH-METER CALIBRATION"));
        s.pairs({{QStringLiteral("Meter:"), tx(d.alkPhCal, "meter_info")},
                 {QStringLiteral("Thermistor checked:"), mdyOf(tx(d.alkPhCal, "last_nist_chk_dt"), "MM/dd/yyyy")}},
                34);
        readingsTable(s, d.alkPhRdngs, "ph");
    }
}

// The sample's water level on the paper water-level form, drawn as the note sheet draws it, with the
// well's construction and the sampling condition in a row of their own.
void waterLevel(Sheet& s, const SheetData& d)
{
    const auto& w = d.gwLevel;
    const auto item = [&](const char* col) { return d.wlItemLabels.value(QStringLiteral("lb") + QLatin1String(col)); };
    paperform::LevelForm v;
    v.station = tx(w, "c1");
    v.stationname = tx(w, "stationname");
    v.FieldID = tx(w, "FieldID");
    v.date = mdyOf(tx(w, "well_lvl_dt"), "MM/dd/yyyy");
    v.time = mdyOf(tx(w, "well_lvl_dt"), "HH:mm");
    v.C402 = tx(w, "C402");
    v.C243 = tx(w, "C243");
    v.lbC243 = item("C243");
    v.C245 = tx(w, "C245");
    v.lbC245 = item("C245");
    v.C238 = tx(w, "C238");
    v.lbC238 = item("C238");
    v.C239 = tx(w, "C239");
    v.lbC239 = item("C239");
    v.C276 = tx(w, "C276");
    v.lbC276 = item("C276");
    v.C244 = tx(w, "C244");
    v.lbC244 = item("C244");
    v.C247 = tx(w, "C247");
    v.lbC247 = item("C247");
    v.C858 = tx(w, "C858");
    v.lbC858 = item("C858");
    v.C246 = tx(w, "C246");
    v.C248 = tx(w, "C248");
    v.C249 = tx(w, "C249");
    v.C323 = tx(w, "C323");
    v.C16 = tx(w, "C16");
    v.C267 = tx(w, "C267");
    for (const WaterLevelReading& r : d.readings) {
        if (r.n < 1 || r.n > 3)
            continue;
        paperform::LevelReading& line = v.readings[size_t(r.n - 1)];
        line.time = r.time;
        line.use = r.use;
        line.hold = r.hold;
        line.cut = r.cut;
        line.frmMp = r.frmMp;
        line.frmLsd = r.frmLsd;
        line.frmMsl = r.frmMsl;
    }
    v.reportedItem = d.WLHARVPARAM;
    v.reportedValue = d.WLvalue;
    v.wellRow = true;
    v.C79 = tx(w, "C79");
    v.C83 = tx(w, "C83");
    v.gw_well_type = tx(w, "gw_well_type");
    v.gw_pri_use = tx(w, "gw_pri_use");
    v.gw_casing_mat = tx(w, "gw_casing_mat");
    v.samplingCondition = L(d, "WL_info_72006");
    // The form stays on its page, its remarks set in columns where they need the room.
    v.maxHeightMm = s.bodyMm();
    s.room(paperform::levelFormHeight(v, s.width()));
    QString remarksLeft;
    s.placed(paperform::drawLevelForm(s.doc(), 0, s.doc().y, s.width(), v, &remarksLeft));
    // Only remarks longer than their column holds (stored by other means) find no room in the form.
    if (!remarksLeft.isEmpty()) {
        s.heading(QStringLiteral("GROUND-WATER LEVEL NOTE SHEET: REMARKS  C267"));
        s.para(remarksLeft, 0, paperform::kValue);
    }
}

}  // namespace

Document FieldSheet::newDocument()
{
    Document doc(QPageSize::Letter, QPageLayout::Portrait, QMarginsF(10, 8, 10, 8));
    doc.title = QStringLiteral("Field sheet");
    doc.topMm = kTop;
    return doc;
}

bool FieldSheet::prepare_print(const brix::db::Connection& db, int qw_sample_id, Document& doc)
{
    if (!gatherSheet(db, m_kind, qw_sample_id, m_headings, m_data))
        return false;
    m_blocks = sheetBlocks(m_kind, m_data.content());
    const bool gw = m_kind == SheetKind::GroundWater;
    const SheetData& d = m_data;
    const auto& smp = d.sample;
    Sheet s(doc, d);
    s.start();
    frontPage(s, d, gw);
    if (m_blocks.fldparm_break)
        s.pageBreak();

    s.heading(QStringLiteral("SAMPLING INFORMATION"));
    QList<QPair<QString, QString>> samp{{QStringLiteral("Sample method (82398)"), L(d, "info_82398")},
                                        {QStringLiteral("Sampler Type (84164)"), L(d, "info_84164")}};
    if (gw)
        samp << qMakePair(QStringLiteral("sample source (72005)"), L(d, "info_72005"))
             << qMakePair(QStringLiteral("Sampling Condition (72006)"), L(d, "info_72006"));
    else
        samp << qMakePair(QStringLiteral("Splitter type(84171)"), L(d, "info_84171"))
             << qMakePair(QStringLiteral("Nozzle Material(72219)"), L(d, "info_72219"))
             << qMakePair(QStringLiteral("Nozzle Dia (72220)"), L(d, "info_72220"))
             << qMakePair(QStringLiteral("Sampler Bag/Bottle Material(84182):"), L(d, "info_84182"));
    samp << qMakePair(QStringLiteral("Analysis Status"), L(d, "info_anl_stat_cd"))
         << qMakePair(QStringLiteral("Hydrologic Condition"), L(d, "info_hyd_cond_cd"))
         << qMakePair(QStringLiteral("Hydrologic Event"), L(d, "info_hyd_event_cd"));
    if (gw)
        samp << qMakePair(QStringLiteral("Pump/Sampler make/model:"), tx(d.gw, "gw_sampler_info"));
    else
        samp << qMakePair(QStringLiteral("Sampler ID:"), tx(d.sw, "sw_sampler_info"))
             << qMakePair(QStringLiteral("Splitter ID:"), tx(d.sw, "sw_splitter_info"));
    s.pairs(samp, 48);

    if (gw) {
        // The weather values stand in the column of the sampling information above them.
        s.heading(QStringLiteral("WEATHER"));
        s.pairs({{QStringLiteral("Temperature:"), tx(smp, "weather_temp")},
                 {QStringLiteral("Sky:"), tx(smp, "weather_sky")},
                 {QStringLiteral("Wind:"), tx(smp, "weather_wind")},
                 {QStringLiteral("Est Wind Vel"), tx(smp, "weather_wind_vel")}},
                48);
        s.pair(QStringLiteral("Weather Comments"), tx(smp, "weather_cm"), 48);
        s.checks(QStringLiteral("Sample Contact with:"),
                 {{QStringLiteral("atmosphere"), yes(d.gw, "con_atm_fg")}, {QStringLiteral("oxygen"), yes(d.gw, "con_oxy_fg")},
                  {QStringLiteral("nitrogen"), yes(d.gw, "con_nitro_fg")}, {QStringLiteral("other"), yes(d.gw, "con_other_fg")}});
        s.pairs({{QStringLiteral("GW Odor:"), tx(d.gw, "gw_odor")}, {QStringLiteral("GW Color:"), tx(d.gw, "gw_color")},
                 {QStringLiteral("GW Clarity:"), tx(d.gw, "gw_clarity")},
                 {QStringLiteral("Sampling point description"), tx(d.gw, "samp_pt_desc")}},
                40);
        if (m_blocks.wellData) {
            s.heading(QStringLiteral("WELL DATA"));
            s.pairs({{m_headings.lbfrwl, d.frwl},
                     {QStringLiteral("Time pumped before sampling (72004):"), d.pmppr},
                     {m_headings.lbSamplingDepth, d.wlparm2},
                     {QStringLiteral("Depth to set pump from MP   (all units in feet)"), tx(d.gwLevel, "dp_frm_mp")},
                     {QStringLiteral("Depth from LSD:"), tx(d.gwLevel, "dp_frm_lsd")},
                     {QStringLiteral("Casing Volume, Gal."), tx(d.gwLevel, "casing_volume")},
                     {QStringLiteral("dia. factor of well"), tx(d.gw, "Purgefactor")},
                     {QStringLiteral("Number of purges:"), tx(d.gw, "NUM_PURGES")},
                     {QStringLiteral("Calculated Purge Vol. , gal."), tx(d.gw, "PURGE_VOLUME")},
                     // "Min" is the block's own label, a blank to fill in by hand where no period was worked out.
                     {QStringLiteral("Calculated pump period:"), joined({tx(d.gw, "calc_pumpPeriod"), QStringLiteral("Min")})}},
                    55);
        }
        s.heading(QStringLiteral("FIELD OBSERVATIONS"));
        s.para(tx(smp, "fld_obs_cm_tx"));
        s.heading(QStringLiteral("Field Sample Comments ( for YARB, 300 characters max.):"));
        s.para(tx(smp, "yarb_samp_cm_tx"));
    } else {
        s.heading(QStringLiteral("SAMPLING CONDITIONS"));
        s.pairs({{QStringLiteral("Temperature:"), tx(smp, "weather_temp")},
                 {QStringLiteral("Sky"), tx(smp, "weather_sky")},
                 {QStringLiteral("Stream Color:"), tx(d.sw, "sw_color_info")},
                 {QStringLiteral("Type of Flow:"), tx(d.sw, "sw_flow_type")},
                 {QStringLiteral("Bottom Conditions:"), tx(d.sw, "sw_bottom_conditions")},
                 {QStringLiteral("Stream Mixing:"), tx(d.sw, "sw_mixing_info")},
                 {QStringLiteral("Cross Section:"), tx(d.sw, "sw_xset_info")},
                 {QStringLiteral("Stage:"), tx(d.sw, "sw_stage_info")},
                 {L(d, "samplecondparm1"), L(d, "samplecondparm1_va")},
                 {QStringLiteral("WeatherCode (00041)"), L(d, "info_00041")},
                 {QStringLiteral("Percent Cloud Cover (00032):"), L(d, "info_00032")},
                 {QStringLiteral("Wind Speed(00035):"), L(d, "info_00035")},
                 {QStringLiteral("Days Since last rainfall event (72053):"), L(d, "info_72053")}},
                50);
        s.pair(QStringLiteral("Weather Comments"), tx(smp, "weather_cm"), 50);
        s.heading(QStringLiteral("Field Sample Comments ( for YARB, 300 characters max.):"));
        s.para(tx(smp, "yarb_samp_cm_tx"));
        s.heading(QStringLiteral("FIELD OBSERVATIONS"));
        s.para(tx(smp, "fld_obs_cm_tx"));
        QList<QPair<QString, QString>> obs;
        for (int n = 1; n <= 8; ++n)
            if (!d.labels.value(QStringLiteral("fxdparm%1_ds").arg(n)).isEmpty())
                obs << qMakePair(d.labels.value(QStringLiteral("fxdparm%1_ds").arg(n)),
                                 d.labels.value(QStringLiteral("fxdparm%1_va").arg(n)));
        s.pairs(obs, 50);
    }
    if (m_blocks.qaqc)
        qaqc(s, d);
    if (m_blocks.comments_break)
        s.pageBreak();
    if (m_blocks.lotNumbers)
        lotNumbers(s, d);
    if (m_blocks.lotnum_break)
        s.pageBreak();
    if (m_blocks.wellPurge || m_blocks.crossSection)
        purgeOrSection(s, d, m_headings, gw);
    if (m_blocks.xsection_break)
        s.pageBreak();
    if (m_blocks.calibrations)
        calibrations(s, d);
    if (m_blocks.break_calibrations)
        s.pageBreak();
    if (m_blocks.microbugs)
        microbugs(s, d);
    if (m_blocks.break_microbugs)
        s.pageBreak();
    if (m_blocks.alkalinity)
        alkalinity(s, d);
    if (m_blocks.break_alk)
        s.pageBreak();
    if (m_blocks.waterLevel)
        waterLevel(s, d);
    return true;
}
