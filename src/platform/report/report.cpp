/*
 * Builds reports as Documents of items placed in millimetres, and paints them on printers, the
 * print preview and PDF files. All measuring (eachLine, fitText, tableCell, columnWidths) uses
 * deviceFont at kMeasureDpi. paintItem scales the same millimetre rects to the target device's
 * resolution, with font sizes in device pixels, so measured lines land where they were measured. A
 * Document holds a list of pages and a flow cursor y; items always go to the last page, which is
 * made on demand. PdfFile keeps one file, writer and painter across add() calls, starts the writer
 * at the first page, and commits the file only in finish().
 */
#include "platform/report/report.h"

#include "platform/file/wholefile.h"

#include <QAction>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

// Qt's own default resolution (the screen's, or 96), against which it scales tab stops; exported by QtGui.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace brix::report {

namespace {

// Prepare measures at the resolution PDF files are written with, so a PDF shows exactly what was measured.
constexpr double kMeasureDpi = 1200;

// For example, 1200 dpi gives about 47.24 pixels per millimetre.
double pxPerMm(double dpi) { return dpi / 25.4; }

QString family(Face face)
{
    switch (face) {
    case Face::Sans: return QStringLiteral("Liberation Sans");
    case Face::Serif: return QStringLiteral("Liberation Serif");
    case Face::Mono: return QStringLiteral("Liberation Mono");
    case Face::Symbol: return QStringLiteral("DejaVu Sans");
    }
    // A value outside the switch falls back to the sans face.
    return QStringLiteral("Liberation Sans");
}

// Texts keep their line breaks as Qt's line separators, which both QTextLayout and drawText honour.
QString laidOut(const QString& text)
{
    QString t = text;
    // The "\r\n" pair is replaced first so that it becomes one separator, not two.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return t;
}

// Qt multiplies a tab stop distance by the resolution of the device the font is set for over its own
// default resolution. A font laid out on its own (measuring) has the default and is not scaled; on a
// 1200 dpi PDF or printer a distance given in device pixels would land 1200/96 times too far, so every
// tab wraps to a new line or runs off the page. fontDpi is the resolution the font will be set for.
QTextOption textOption(int align, bool wrap, double tabStopMm, double dpi, double fontDpi = qt_defaultDpiY())
{
    // An align of 0 is taken as left and top.
    QTextOption o(Qt::Alignment(align == 0 ? int(Qt::AlignLeft | Qt::AlignTop) : align));
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    if (tabStopMm > 0 && fontDpi > 0)
        o.setTabStopDistance(tabStopMm * pxPerMm(dpi) * qt_defaultDpiY() / fontDpi);
    return o;
}

// Lays the text out in lines of the given width (device pixels at kMeasureDpi) and calls fn per line.
template <typename Fn>
void eachLine(const QString& text, const Font& font, double widthMm, double tabStopMm, Fn fn)
{
    const QString t = laidOut(text);
    // The layout's font is set for no device, so textOption's default fontDpi leaves the tab
    // distance unscaled here.
    QTextLayout layout(t, deviceFont(font, kMeasureDpi));
    layout.setTextOption(textOption(0, true, tabStopMm, kMeasureDpi));
    layout.beginLayout();
    const double width = widthMm * pxPerMm(kMeasureDpi);
    for (;;) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        // Each line gets the full width; the wrap mode breaks at a word boundary where one fits
        // and anywhere otherwise.
        l.setLineWidth(width);
        QString part = t.mid(l.textStart(), l.textLength());
        // Trailing separators and blanks are dropped from the reported text, because callers set
        // each line unwrapped; the line height still comes from the layout.
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back() == QLatin1Char(' ')))
            part.chop(1);
        fn(part, l.height() / pxPerMm(kMeasureDpi));
    }
    layout.endLayout();
}

void paintItem(QPainter& p, const Item& item, double dpi)
{
    const double k = pxPerMm(dpi);
    // r maps a rectangle in mm to device pixels at dpi; points are scaled by the same k inline.
    auto r = [k](const QRectF& mm) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); };
    if (const auto* t = std::get_if<TextItem>(&item)) {
        p.setFont(deviceFont(t->font, dpi));
        p.setPen(Qt::black);
        // The tab distance is corrected with the device's own logical dpi, because the font is set
        // for that device.
        p.drawText(r(t->rect), laidOut(t->text),
                   textOption(t->align, t->wrap, t->tabStopMm, dpi, p.device()->logicalDpiY()));
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        p.setPen(QPen(Qt::black, l->penMm * k));
        p.drawLine(l->from * k, l->to * k);
    } else if (const auto* b = std::get_if<BoxItem>(&item)) {
        p.setPen(QPen(Qt::black, b->penMm * k));
        p.setBrush(b->shaded ? QBrush(QColor(225, 225, 225)) : QBrush(Qt::NoBrush));
        p.drawRect(r(b->rect));
        // The brush is reset so that no later drawing inherits the grey fill.
        p.setBrush(Qt::NoBrush);
    } else if (const auto* c = std::get_if<CheckItem>(&item)) {
        const Font f{Face::Symbol, c->pointSize};
        p.setFont(deviceFont(f, dpi));
        p.setPen(Qt::black);
        const QString glyph = c->checked ? QString(QChar(0x2612)) : QString(QChar(0x2610));
        // The glyph is set in a square one line of the symbol font high, measured in mm and then
        // scaled by r.
        const double size = lineHeightMm(f);
        p.drawText(r(QRectF(c->topLeft, QSizeF(size, size))), glyph, textOption(0, false, 0, dpi));
    }
}

// nextPage is asked before each page but the first; if it answers false, painting stops and the
// later pages are not drawn.
void paintPages(const Document& doc, QPainter& p, double dpi, const std::function<bool()>& nextPage)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !nextPage())
            return;
        for (const Item& item : doc.page(i).items)
            paintItem(p, item, dpi);
    }
}

}  // namespace

QFont deviceFont(const Font& font, double dpi)
{
    QFont f(family(font.face));
    // Points become device pixels: 10 pt at 1200 dpi is 10 × 1200 / 72 ≈ 166.7, rounded to 167 px,
    // and never less than 1 px.
    f.setPixelSize(std::max(1, qRound(font.pointSize * dpi / 72.0)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Unhinted outline glyphs are not snapped to one device's pixel grid, so the shapes measured
    // at 1200 dpi match what other resolutions draw.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    f.setKerning(true);
    return f;
}

double lineHeightMm(const Font& font)
{
    return QFontMetricsF(deviceFont(font, kMeasureDpi)).height() / pxPerMm(kMeasureDpi);
}

double textWidthMm(const QString& text, const Font& font)
{
    return QFontMetricsF(deviceFont(font, kMeasureDpi)).horizontalAdvance(text) / pxPerMm(kMeasureDpi);
}

double textHeightMm(const QString& text, const Font& font, double widthMm, double tabStopMm)
{
    double h = 0;
    eachLine(text, font, widthMm, tabStopMm, [&h](const QString&, double lineMm) { h += lineMm; });
    return h;
}

QList<WrappedLine> wrappedLines(const QString& text, const Font& font, double widthMm, double tabStopMm)
{
    QList<WrappedLine> lines;
    eachLine(text, font, widthMm, tabStopMm,
             [&lines](const QString& part, double lineMm) { lines.append(WrappedLine{part, lineMm}); });
    return lines;
}

namespace {

double widestMm(const QStringList& texts, const Font& font)
{
    double w = 0;
    for (const QString& t : texts)
        w = std::max(w, textWidthMm(t, font));
    return w;
}

// A paragraph broken into lines at its blanks; a word wider than the line is broken between letters,
// unless it is a number, which stands whole.
QStringList breakAtBlanks(const QString& paragraph, const Font& font, double widthMm)
{
    // fits measures at the paragraph's final font, at kMeasureDpi.
    const auto fits = [&](const QString& t) { return textWidthMm(t, font) <= widthMm; };
    QStringList lines;
    QString line;
    // Runs of blanks collapse, since empty parts are skipped.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(longer)) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word too wide on its own is cut. n starts one letter short and shrinks until the head
        // fits, but it keeps at least one letter so the loop always advances. Example: if only 5
        // letters of "ABCDEFGH" fit, "ABCDE" is emitted and "FGH" carries on as the line.
        while (line.size() > 1 && !fits(line) && !isNumber(line)) {
            qsizetype n = line.size() - 1;
            while (n > 1 && !fits(line.left(n)))
                --n;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    // The last line is appended even when it is empty.
    lines << line;  // an empty paragraph stays an empty line
    return lines;
}

}  // namespace

FittedText fitText(const QString& text, const Font& font, double widthMm, double shrinkToPt, double minPt)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Explicit line breaks split the text into paragraphs that are never joined.
    const QStringList paragraphs = t.split(QLatin1Char('\n'));
    const auto fitted = [](const Font& f, const QStringList& lines) {
        // Height is the line count times one line of the chosen font.
        return FittedText{f, lines, lines.size() * lineHeightMm(f)};
    };
    // Every paragraph fits whole in the given size: it is returned unchanged.
    if (widestMm(paragraphs, font) <= widthMm)
        return fitted(font, paragraphs);
    Font f = font;
    // The font shrinks by half points down to shrinkToPt; 1e-9 absorbs float error. Example: 10 pt
    // with shrinkToPt 8 tries 9.5, 9, 8.5 and 8.
    for (f.pointSize = font.pointSize - 0.5; f.pointSize >= shrinkToPt - 1e-9; f.pointSize -= 0.5)
        if (widestMm(paragraphs, f) <= widthMm)
            return fitted(f, paragraphs);
    QStringList words;
    for (const QString& p : paragraphs)
        words << p.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The search restarts from the full size. It shrinks until the widest single word fits, or
    // until the next step would go below minPt.
    f = font;
    while (f.pointSize - 0.5 >= minPt - 1e-9 && widestMm(words, f) > widthMm)
        f.pointSize -= 0.5;
    // Numbers may push the size smaller still, below minPt down to kNumberFloorPt, starting from
    // the already shrunk font.
    for (const QString& w : words)
        if (isNumber(w))
            f.pointSize = std::min(f.pointSize, numberFont(w, f, widthMm).pointSize);
    QStringList lines;
    for (const QString& p : paragraphs)
        lines << breakAtBlanks(p, f, widthMm);
    return fitted(f, lines);
}

bool isNumber(const QString& text)
{
    // Examples: "1:10" and "-3.5E2" pass; "+-" fails for lack of a digit; an inner blank, as in "1
    // 2", fails. Outer blanks are trimmed first.
    const QString t = text.trimmed();
    bool digit = false;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (!QStringView(u"+-.,:/<>%Ee").contains(c))
            return false;
    }
    return digit;
}

Font numberFont(const QString& number, const Font& font, double widthMm)
{
    Font f = font;
    // The type goes down by half points while the number is too wide, stopping at kNumberFloorPt
    // even if the number still does not fit.
    while (f.pointSize - 0.5 >= kNumberFloorPt - 1e-9 && textWidthMm(number, f) > widthMm)
        f.pointSize -= 0.5;
    return f;
}

CellText tableCell(const QString& text, const Font& font, double widthMm)
{
    CellText c;
    c.font = font;
    if (isNumber(text)) {
        const QString number = text.trimmed();
        c.font = numberFont(number, font, widthMm);
        // The trimmed number is one line, one line-height high in its possibly smaller font.
        c.lines << WrappedLine{number, lineHeightMm(c.font)};
    } else {
        // Other text keeps the font's size and wraps.
        c.lines = wrappedLines(text, font, widthMm);
    }
    for (const WrappedLine& l : c.lines)
        c.heightMm += l.heightMm;
    return c;
}

QList<double> columnWidths(const QList<double>& parts, double totalMm, const QList<QStringList>& rows, const Font& font,
                           double minPt, double padMm)
{
    double sum = 0;
    for (double p : parts)
        sum += p;
    QList<double> widths, need;
    for (double p : parts) {
        // Proportional shares: parts {1, 3} across 100 mm give 25 and 75; parts that sum to zero
        // give all-zero widths.
        widths << (sum > 0 ? p / sum * totalMm : 0);
        need << 0;
    }
    Font small = font;
    // Needs are measured at minPt, or at the font's size where that is smaller.
    small.pointSize = std::min(font.pointSize, minPt);
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i)
            if (isNumber(row[i]))
                need[i] = std::max(need[i], textWidthMm(row[i].trimmed(), small) + padMm);
    double wanted = 0, spare = 0;
    QList<double> gives;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        wanted += std::max(0.0, need[i] - widths[i]);
        // A column can give only what exceeds the larger of its own need and half its share.
        gives << std::max(0.0, widths[i] - std::max(need[i], widths[i] / 2));
        spare += gives[i];
    }
    // If no column needs more, or none can give, the proportional widths stand.
    if (wanted <= 0 || spare <= 0)
        return widths;
    // Worked example: widths 25 and 75 with needs 40 and 0 give wanted 15, and the second column
    // can give 75 − 37.5 = 37.5. Moved is 15, so the result is 40 and 60, and the total stays 100.
    const double moved = std::min(wanted, spare);
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (need[i] > widths[i])
            widths[i] += (need[i] - widths[i]) * moved / wanted;
        else
            widths[i] -= gives[i] * moved / spare;
    }
    return widths;
}

Document::Document(QPageSize::PageSizeId size, QPageLayout::Orientation orientation, QMarginsF marginsMm)
    : m_layout(QPageSize(size), orientation, marginsMm, QPageLayout::Millimeter)
{
}

QSizeF Document::contentSizeMm() const { return m_layout.paintRect(QPageLayout::Millimeter).size(); }

void Document::newPage()
{
    // The cursor returns to topMm even when no page is added.
    y = topMm;
    if (currentPageEmpty())
        return;
    m_pages.append(Page{});
}

Page& Document::current()
{
    // Adding the first item creates page 1.
    if (m_pages.isEmpty())
        m_pages.append(Page{});
    return m_pages.last();
}

void Document::text(const QRectF& rectMm, const QString& t, const Font& font, int align, bool wrap, double tabStopMm)
{
    current().items.append(TextItem{rectMm, t, font, align, wrap, tabStopMm});
}

void Document::line(QPointF fromMm, QPointF toMm, double penMm) { current().items.append(LineItem{fromMm, toMm, penMm}); }

void Document::box(const QRectF& rectMm, double penMm, bool shaded)
{
    current().items.append(BoxItem{rectMm, penMm, shaded});
}

void Document::check(QPointF topLeftMm, bool checked, double pointSize)
{
    current().items.append(CheckItem{topLeftMm, checked, pointSize});
}

void Document::flow(double xMm, double widthMm, const QString& t, const Font& font, double tabStopMm)
{
    const double bottom = contentSizeMm().height();
    eachLine(t, font, widthMm, tabStopMm, [&](const QString& part, double h) {
        // A line moves on only when the page already holds something; an empty page takes it even
        // if it runs past the bottom.
        if (y + h > bottom && !currentPageEmpty())
            newPage();
        if (!part.isEmpty())
            text(QRectF(xMm, y, widthMm, h), part, font, 0, false, tabStopMm);
        else
            current();  // a blank line still belongs to this page
        // The cursor advances for blank lines too.
        y += h;
    });
}

void paint(const Document& doc, QPrinter& printer)
{
    QPainter p;
    // If the painter cannot begin on the printer, nothing is painted and no error is reported.
    if (!p.begin(&printer))
        return;
    // The printer's resolution is the dpi, so millimetres map onto its device pixels.
    paintPages(doc, p, printer.resolution(), [&printer] { return printer.newPage(); });
    p.end();
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    PdfFile pdf(path);
    // An empty document is copied with one empty page made by current(); otherwise finish() would
    // reject the file for having no pages.
    if (doc.isEmpty()) {
        Document blank = doc;
        blank.current();
        return pdf.open(error) && pdf.add(blank, 1, error) && pdf.finish(error);
    }
    return pdf.open(error) && pdf.add(doc, 1, error) && pdf.finish(error);
}

// The shared writing state: the output file, a writer on that file's device, a painter on the
// writer, and failed, which once set makes later add() and finish() calls refuse.
struct PdfFile::State {
    explicit State(const QString& path) : file(path) {}
    brix::file::WholeFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    bool failed = false;
};

PdfFile::PdfFile(const QString& path) : m_state(std::make_unique<State>(path)) {}

// The painter is ended before its writer is destroyed, and the writer before the file is
// cancelled.
PdfFile::~PdfFile()
{
    if (m_state->painter.isActive())
        m_state->painter.end();
    m_state->writer.reset();
    m_state->file.cancel();
}

bool PdfFile::open(QString* error)
{
    QString why;
    if (m_state->file.open(&why))
        return true;
    if (error)
        *error = QStringLiteral("Unable to write %1: %2").arg(m_state->file.fileName(), why);
    return false;
}

bool PdfFile::add(const Document& doc, int copies, QString* error)
{
    State& s = *m_state;
    // Any failure marks the whole file failed, so later add() and finish() calls refuse.
    auto fail = [&](const QString& why) {
        s.failed = true;
        if (error)
            *error = QStringLiteral("Unable to write %1: %2").arg(s.file.fileName(), why);
        return false;
    };
    if (s.failed || !s.file.isOpen())
        return fail(s.file.refusal());
    // With copies below 1 the loop never runs and add() returns true.
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < doc.pageCount(); ++i) {
            // A layout is taken up by the page begun after it is set.
            if (!s.writer) {
                // The writer starts lazily, at the first page actually added, so the first
                // document's layout is set before painter.begin().
                s.writer = std::make_unique<QPdfWriter>(s.file.device());
                s.writer->setResolution(int(kMeasureDpi));
                s.writer->setCreator(QStringLiteral("Brix"));
                s.writer->setTitle(doc.title);
                s.writer->setPageLayout(doc.layout());
                // A refused write says why (a full disk) better than the PDF engine's refusal that follows it.
                if (!s.painter.begin(s.writer.get()))
                    return fail(s.file.refused() ? s.file.refusal() : QStringLiteral("the PDF could not be started"));
                s.painter.setRenderHint(QPainter::Antialiasing);
                s.painter.setRenderHint(QPainter::TextAntialiasing);
            } else {
                s.writer->setPageLayout(doc.layout());
                // Every later page of the file starts here, including the first page of a later
                // document.
                if (!s.writer->newPage())
                    return fail(s.file.refused() ? s.file.refusal() : QStringLiteral("a page could not be added"));
            }
            for (const Item& item : doc.page(i).items)
                paintItem(s.painter, item, kMeasureDpi);
            // Counts pages across all add() calls and copies; finish() needs at least one.
            ++m_pages;
        }
        // A full disk shows on the file as soon as a write is refused.
        if (s.file.refused())
            return fail(s.file.refusal());
    }
    return true;
}

bool PdfFile::finish(QString* error)
{
    State& s = *m_state;
    if (s.painter.isActive())
        s.painter.end();
    // The writer is destroyed after the painter ends, before the commit.
    s.writer.reset();
    if (m_pages == 0) {
        s.failed = true;
        if (error)
            *error = QStringLiteral("Nothing to write to %1: no pages").arg(s.file.fileName());
    } else {
        // why holds the recorded refusal, so a failed file reports its first reason without trying
        // to commit.
        QString why = s.file.refusal();
        if (!s.failed && s.file.commit(&why))
            return true;
        if (error)
            *error = QStringLiteral("Unable to write %1: %2").arg(s.file.fileName(), why);
    }
    // Every failure path cancels the file and leaves it failed.
    s.file.cancel();
    s.failed = true;
    return false;
}

QStringList printerNames() { return QPrinterInfo::availablePrinterNames(); }

bool printTo(const Document& doc, const QString& printerName, int copies, QString* error)
{
    // Nothing to print counts as success.
    if (copies < 1 || doc.isEmpty())
        return true;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("Printer not found: %1").arg(printerName);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(doc.layout());
    printer.setDocName(doc.title);
    // The printer makes the copies; the pages are painted once.
    printer.setCopyCount(copies);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Unable to print on %1").arg(printerName);
        return false;
    }
    paintPages(doc, p, printer.resolution(), [&printer] { return printer.newPage(); });
    p.end();
    // Failures can surface only after painting, so the printer's state is checked at the end.
    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printing on %1 failed").arg(printerName);
        return false;
    }
    return true;
}

void keyboardPreview(QPrintPreviewDialog& dialog)
{
    // Qt's own texts of the tool bar's actions; the system runs untranslated, so they are these.
    const QList<QPair<QString, QKeySequence>> keys{
        {QStringLiteral("Print"), QKeySequence(QKeySequence::Print)},
        {QStringLiteral("Page setup"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {QStringLiteral("Zoom in"), QKeySequence(QKeySequence::ZoomIn)},
        {QStringLiteral("Zoom out"), QKeySequence(QKeySequence::ZoomOut)},
        {QStringLiteral("Fit width"), QKeySequence(Qt::CTRL | Qt::Key_1)},
        {QStringLiteral("Fit page"), QKeySequence(Qt::CTRL | Qt::Key_2)},
        {QStringLiteral("First page"), QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {QStringLiteral("Previous page"), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {QStringLiteral("Next page"), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {QStringLiteral("Last page"), QKeySequence(Qt::CTRL | Qt::Key_End)},
        {QStringLiteral("Portrait"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {QStringLiteral("Landscape"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {QStringLiteral("Show single page"), QKeySequence(Qt::CTRL | Qt::Key_3)},
        {QStringLiteral("Show facing pages"), QKeySequence(Qt::CTRL | Qt::Key_4)},
        {QStringLiteral("Show overview of all pages"), QKeySequence(Qt::CTRL | Qt::Key_5)},
    };
    for (QAction* a : dialog.findChildren<QAction*>()) {
        // Mnemonic ampersands are stripped, and the text is compared without case.
        const QString text = a->text().remove(QLatin1Char('&'));
        for (const auto& k : keys) {
            if (text.compare(k.first, Qt::CaseInsensitive) != 0)
                continue;
            a->setShortcut(k.second);
            a->setShortcutContext(Qt::WindowShortcut);
            a->setToolTip(QStringLiteral("%1 (%2)").arg(k.first, k.second.toString(QKeySequence::NativeText)));
            // The dialog itself carries the action, so its key works wherever the focus is in it.
            dialog.addAction(a);
        }
    }
    // Tool-bar buttons take no focus of their own: without this Tab never reaches them. The window opens
    // wide enough for the whole tool bar, so that none of its buttons hides behind the overflow arrow.
    int width = 0;
    for (QToolBar* bar : dialog.findChildren<QToolBar*>()) {
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            b->setFocusPolicy(Qt::StrongFocus);
        // The dialog is made at least as wide as the widest tool bar.
        width = std::max(width, bar->sizeHint().width());
    }
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    // Without a screen, the room falls back to 1366 by 768 pixels.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // The width is the tool bar plus 24 px where that exceeds the dialog's hint; the height is at
    // least three quarters of the room. Neither exceeds the room.
    dialog.resize(std::min(room.width(), std::max(dialog.sizeHint().width(), width + 24)),
                  std::min(room.height(), std::max(dialog.sizeHint().height(), room.height() * 3 / 4)));
}

int preview(const Document& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.layout());
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialog(&printer, parent);
    keyboardPreview(dialog);
    dialog.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Print Preview") : doc.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* target) { paint(doc, *target); });
    return dialog.exec();
}

}  // namespace brix::report
