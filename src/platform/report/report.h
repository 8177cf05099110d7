#pragma once
// Reports in two steps: prepare fills a Document (pages of positioned texts, lines, boxes and check boxes,
// all in millimetres from the top left of the printable area), and paint puts a Document on a PDF file, a
// named printer or the print preview. Fonts are the bundled Liberation and DejaVu faces, so a page looks
// the same on every machine.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class QPrintPreviewDialog;
#include <variant>

class QFont;
class QPrinter;
class QWidget;

namespace brix::report {

enum class Face { Sans, Serif, Mono, Symbol };  // Liberation Sans / Serif / Mono; DejaVu Sans for glyphs

struct Font {
    Face face = Face::Sans;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
};

// The font at a given device resolution; sizes are set in device pixels so that what prepare measured is
// what paint draws, whatever the device.
QFont deviceFont(const Font& font, double dpi);

struct TextItem {
    QRectF rect;  // mm
    QString text;
    Font font;
    int align = 0;              // Qt::Alignment flags; 0 means left and top
    bool wrap = false;          // wrap at word boundaries inside rect's width
    double tabStopMm = 0;       // a tab stop every tabStopMm (0: Qt's default)
};
struct LineItem {
    QPointF from, to;  // mm
    double penMm = 0.25;
};
struct BoxItem {
    QRectF rect;  // mm
    double penMm = 0.25;
    bool shaded = false;  // light grey fill
};
// A check box drawn as a text glyph (U+2610 / U+2612) so that its state can be read back from the PDF text.
struct CheckItem {
    QPointF topLeft;  // mm
    bool checked = false;
    double pointSize = 11;
};
using Item = std::variant<TextItem, LineItem, BoxItem, CheckItem>;

struct Page {
    QList<Item> items;
};

// Measures in mm, at the resolution paint uses for PDF files.
double lineHeightMm(const Font& font);
double textWidthMm(const QString& text, const Font& font);
double textHeightMm(const QString& text, const Font& font, double widthMm, double tabStopMm = 0);
// The lines a wrapped text breaks into at widthMm, each with its height in mm: set each one unwrapped and
// the page shows exactly what was measured.
struct WrappedLine {
    QString text;
    double heightMm = 0;
};
QList<WrappedLine> wrappedLines(const QString& text, const Font& font, double widthMm, double tabStopMm = 0);

// A short text (a value in a form's box) set whole in a box widthMm wide: on one line in the font's size
// where it fits; else on one line in type down to shrinkToPt; else in the font's size broken into lines at
// its blanks, smaller down to minPt where one word is wider than the box, and a word wider still broken
// between letters; a number among the words is never broken: the type goes smaller still until it fits
// (numberFont). The text's own line breaks stand. Nothing is cut: a box that takes more lines grows.
struct FittedText {
    Font font;
    QStringList lines;
    double heightMm = 0;  // of all the lines
};
FittedText fitText(const QString& text, const Font& font, double widthMm, double shrinkToPt, double minPt);

// Numbers. A value, count or reading broken over lines is misread: a reader takes its first line for the
// whole value. So a number breaks nowhere on any report: it is set on one line, in smaller type where its
// room is narrow, and a table gives a number's column the room it needs (columnWidths). fitText follows the
// same rule: a number among its words is made smaller, never broken between its letters.

// A number as the system writes one: digits, with a sign, a decimal point or comma, an exponent, a remark
// ("<", "E") or a percent sign, or the separators of a time, a date or a dilution ("09:05", "1:10"); no blank.
bool isNumber(const QString& text);
// The smallest type a number is set in where nothing else gives it room; a number wider still runs past its
// box whole, rather than be broken.
constexpr double kNumberFloorPt = 3;
// The font in which `number` stands on one line widthMm wide: the font's own size where it fits, else smaller
// by half points until it fits (not below kNumberFloorPt).
Font numberFont(const QString& number, const Font& font, double widthMm);

// A table cell's text in a column widthMm wide, each line to be set as measured: a number (isNumber) whole on
// one line in numberFont; any other text in the font's size wrapped at its blanks, as wrappedLines does.
struct CellText {
    Font font;
    QList<WrappedLine> lines;
    double heightMm = 0;  // of all the lines
};
CellText tableCell(const QString& text, const Font& font, double widthMm);
// The widths of a table's columns across totalMm, in proportion to `parts`, where every column is wide enough
// for the widest number among its cells in `rows` in minPt (the font's size where that is smaller), plus
// padMm: a column whose numbers need more takes the room from the others, each giving what it has beyond its
// own numbers' need and beyond half its share. Where that is not enough the numbers are set smaller still.
QList<double> columnWidths(const QList<double>& parts, double totalMm, const QList<QStringList>& rows, const Font& font,
                           double minPt, double padMm);

class Document {
public:
    explicit Document(QPageSize::PageSizeId size = QPageSize::Letter,
                      QPageLayout::Orientation orientation = QPageLayout::Portrait,
                      QMarginsF marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35));

    const QPageLayout& layout() const { return m_layout; }
    QSizeF contentSizeMm() const;  // the printable area inside the margins

    QString title;  // the print job's name

    int pageCount() const { return m_pages.size(); }
    const Page& page(int i) const { return m_pages.at(i); }
    bool isEmpty() const { return m_pages.isEmpty(); }

    // Starts a new page. A break on a page that holds nothing yet does nothing.
    void newPage();
    // The page items go to; the first call on an empty document makes page 1.
    Page& current();
    bool currentPageEmpty() const { return m_pages.isEmpty() || m_pages.last().items.isEmpty(); }

    void text(const QRectF& rectMm, const QString& text, const Font& font = {}, int align = 0, bool wrap = false,
              double tabStopMm = 0);
    void line(QPointF fromMm, QPointF toMm, double penMm = 0.25);
    void box(const QRectF& rectMm, double penMm = 0.25, bool shaded = false);
    void check(QPointF topLeftMm, bool checked, double pointSize = 11);

    // Flowing text: `y` is the cursor (mm from the top of the current page). flow() lays the text out in
    // lines of widthMm from x, one text item per line, and starts a new page when a line would pass the
    // bottom (the cursor then restarts at topMm).
    double y = 0;
    double topMm = 0;
    void flow(double xMm, double widthMm, const QString& text, const Font& font, double tabStopMm = 0);

private:
    QPageLayout m_layout;
    QList<Page> m_pages;
};

// Paints every page on a printer that is already set up (page layout, copies), e.g. the preview's.
void paint(const Document& doc, QPrinter& printer);

// Writes the pages to a PDF file (an empty document gives one blank page), whole or not at all. False, with
// the reason, when the file cannot be written; an older file of that name then stays as it was.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// One PDF file made of several documents in turn, each page in its own document's page layout (a printer's
// stand-in where there is none). Written under a temporary name and put in place only by finish(), so a run
// that fails or stops halfway leaves no part-written file and an older file of that name as it was.
// Use it on one thread from open() to finish().
class PdfFile {
public:
    explicit PdfFile(const QString& path);
    ~PdfFile();  // without finish(), the file is left unwritten

    bool open(QString* error = nullptr);
    // Appends the document's pages `copies` times (copies below 1, and an empty document, add nothing).
    bool add(const Document& doc, int copies = 1, QString* error = nullptr);
    int pageCount() const { return m_pages; }
    // Puts the file in place; false, with the reason, when it could not be written or has no page (nothing is
    // left then).
    bool finish(QString* error = nullptr);

    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
    int m_pages = 0;
};

// The names of the system's printers.
QStringList printerNames();

// Prints on the printer of that name with no dialog. Copies below 1, and an empty document, print nothing
// (true). False, with the reason, when there is no such printer or the printer fails.
bool printTo(const Document& doc, const QString& printerName, int copies = 1, QString* error = nullptr);

// Qt's print preview of the pages, modal; the user may print from it. Returns the dialog's result.
int preview(const Document& doc, QWidget* parent = nullptr);

// Every button of a print preview's tool bar a Tab stop with a key of its own (shown in its tooltip):
// Ctrl+P prints, Ctrl+Shift+P sets the page up, Ctrl++ and Ctrl+- zoom, Ctrl+1 and Ctrl+2 fit the width
// and the page, Ctrl+Home, Ctrl+PgUp, Ctrl+PgDown and Ctrl+End go to the first, previous, next and last
// page, Ctrl+Shift+O and Ctrl+Shift+L turn it portrait and landscape, Ctrl+3 to Ctrl+5 show one page,
// facing pages and all pages. Every preview the system shows goes through this.
void keyboardPreview(QPrintPreviewDialog& dialog);

}  // namespace brix::report
