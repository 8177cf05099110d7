// The report engine: page breaks, flowing text, and what a PDF holds when read back as text.
#include "platform/report/report.h"
#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace brix::report;

using brixtest::pdfPageCount;
using brixtest::pdfText;

// Checks the report engine through its public functions: a Document collects text, line, box and
// check items page by page, flow and fitText lay text out in millimetres, columnWidths and
// tableCell size table cells, and writePdf, printTo and preview send a finished document out. No
// state is shared between slots; each builds what it checks. PDF output is checked by reading the
// written file back as text through the support helpers. The preview test drives a modal dialog
// from a callback armed before the call that opens it.
class TestReport : public QObject {
    Q_OBJECT
private slots:
    void pageBreakOnEmptyPageDoesNothing();
    void flowBreaksPagesAndKeepsLines();
    void fitTextSetsAShortTextWhole_data();
    void fitTextSetsAShortTextWhole();
    void whatIsANumber_data();
    void whatIsANumber();
    void numberColumnsTakeTheRoom();
    void pdfHoldsTextsGlyphsAndPageSize();
    void missingPrinterFailsAndNoCopiesPrintNothing();
    void previewFromTheKeyboard();
};

void TestReport::pageBreakOnEmptyPageDoesNothing()
{
    Document doc;
    // Breaks on a document with no items add no pages, so the count stays at zero instead of
    // counting blank pages.
    doc.newPage();
    doc.newPage();
    QCOMPARE(doc.pageCount(), 0);
    doc.text(QRectF(0, 0, 50, 5), QStringLiteral("one"));
    // After this first break the count is 2, so the empty page it opens is counted; the next break
    // meets that empty page and adds nothing.
    doc.newPage();
    doc.newPage();  // the second break meets an empty page
    QCOMPARE(doc.pageCount(), 2);
    // A line item makes the page non-empty just as text does, so the following break opens a third
    // page.
    doc.line(QPointF(0, 0), QPointF(10, 0));
    doc.newPage();
    QCOMPARE(doc.pageCount(), 3);
}

void TestReport::flowBreaksPagesAndKeepsLines()
{
    // Letter landscape with 10 mm margins; contentSizeMm is the area inside those margins, and
    // flowed items are placed relative to it.
    Document doc(QPageSize::Letter, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    const Font mono{Face::Mono, 10};
    const double h = lineHeightMm(mono);
    // The bounds keep perPage below meaningful: a line height far off would make the page split
    // meaningless rather than fail loudly.
    QVERIFY(h > 3 && h < 6);
    // Whole lines that fit the content height; for example, with a 195.9 mm tall content area and
    // a 5 mm line, 39 lines fit and the 0.18 of a line left over is dropped by the int cast.
    const int perPage = int(doc.contentSizeMm().height() / h);
    QStringList lines;
    // Five lines more than a page holds, each with a tab, so the overflow must land on a second
    // page and a tab must not split a line into two items.
    for (int i = 1; i <= perPage + 5; ++i)
        lines << QStringLiteral("LINE %1\tTAB").arg(i);
    doc.flow(0, doc.contentSizeMm().width(), lines.join(QLatin1Char('\n')), mono, 20);
    QCOMPARE(doc.pageCount(), 2);
    // Each source line becomes one text item, so the item count per page equals the line count.
    QCOMPARE(doc.page(0).items.size(), perPage);
    QCOMPARE(doc.page(1).items.size(), 5);
    const auto& first = std::get<TextItem>(doc.page(1).items.first());
    QCOMPARE(first.text, QStringLiteral("LINE %1\tTAB").arg(perPage + 1));
    // Text continued on a new page starts at the top of the content area, not at the height where
    // it left the first page.
    QCOMPARE(first.rect.top(), 0.0);

    // A long line wraps inside the width and loses no word.
    Document narrow;
    // A 40 mm width with the default font cannot hold the sentence, so it has to wrap.
    narrow.flow(0, 40, QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa"), Font{});
    QVERIFY(narrow.page(0).items.size() > 1);
    QStringList words;
    for (const Item& it : narrow.page(0).items)
        words << std::get<TextItem>(it).text;
    // Joining the wrapped items with single blanks gives back the sentence, so wrapping breaks
    // only at blanks and drops or splits no word.
    QCOMPARE(words.join(QLatin1Char(' ')), QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa"));
    // Three lines from explicit newlines in a 100 mm width measure more than 2.5 line heights, so
    // newline breaks count toward the height.
    QVERIFY(textHeightMm(QStringLiteral("a\nb\nc"), Font{}, 100) > 2.5 * lineHeightMm(Font{}));
}

void TestReport::fitTextSetsAShortTextWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<QStringList>("lines");
    // Each width is the measured width at the expected size plus 0.05 mm, so the row's text just
    // fits at that size and the slack absorbs rounding.
    const auto width = [](const QString& t, double pt) { return textWidthMm(t, Font{Face::Serif, pt}) + 0.05; };
    const QString proposal = QStringLiteral("WZP-2026-NUTRIENT-WETLAND-0042");
    // 25 mm at 10 pt holds the short text, so neither the size nor the line changes.
    QTest::newRow("fits") << QStringLiteral("ZQX") << 25.0 << 10.0 << QStringList{QStringLiteral("ZQX")};
    // The width fits the whole text at 9 pt only, so shrinking by a point is chosen over breaking
    // it.
    QTest::newRow("smaller on one line") << proposal << width(proposal, 9) << 9.0 << QStringList{proposal};
    // The width fits the last two words at 10 pt, so the text breaks at the blank before them and
    // keeps its size.
    QTest::newRow("broken at blanks") << QStringLiteral("Marguerite Quillfeather Osmann")
                                      << width(QStringLiteral("Quillfeather Osmann"), 10) << 10.0
                                      << QStringList{QStringLiteral("Marguerite"), QStringLiteral("Quillfeather Osmann")};
    const QString wide = QStringLiteral("WWWWWWWWWW");
    // The widest word sets the size: 7 pt is where the ten W's just fit, and at that width the
    // short words around it take lines of their own.
    QTest::newRow("smaller till its widest word fits") << QStringLiteral("a %1 b").arg(wide) << width(wide, 7) << 7.0
                                                       << QStringList{QStringLiteral("a"), wide, QStringLiteral("b")};
    // Twenty W's against a width for five at 6 pt split between letters into four pieces, as 6 pt
    // is the smallest size any word row here gets.
    QTest::newRow("a word wider still is broken between letters")
        << wide + wide << width(QStringLiteral("WWWWW"), 6) << 6.0
        << QStringList{QStringLiteral("WWWWW"), QStringLiteral("WWWWW"), QStringLiteral("WWWWW"), QStringLiteral("WWWWW")};
    // A number is never broken: a reader would take its first line for the whole value.
    const QString ph = QStringLiteral("7.23333333333333");
    // A number goes below the 6 pt that words stop at, here to 5 pt, so it stays on one line.
    QTest::newRow("a number wider than the box in 6 pt: smaller still, whole") << ph << width(ph, 5) << 5.0
                                                                              << QStringList{ph};
    const QString count = QStringLiteral("12345678901234567890");
    // Only the number shrinks to fit whole; the words around it take their own lines rather than
    // being joined to it.
    QTest::newRow("a count among words") << QStringLiteral("n = ") + count + QStringLiteral(" col.") << width(count, 4.5)
                                         << 4.5 << QStringList{QStringLiteral("n ="), count, QStringLiteral("col.")};
    // A leading "<" and an exponent still make the text a number, so it is kept whole at 5.5 pt.
    QTest::newRow("a remark and an exponent") << QStringLiteral("<1.23456789012345E-05") << width(QStringLiteral("<1.23456789012345E-05"), 5.5)
                                              << 5.5 << QStringList{QStringLiteral("<1.23456789012345E-05")};
    // A CRLF in the text ends a line and leaves no CR in either line.
    QTest::newRow("its own line breaks stand") << QStringLiteral("first\r\nsecond") << 50.0 << 10.0
                                               << QStringList{QStringLiteral("first"), QStringLiteral("second")};
}

void TestReport::fitTextSetsAShortTextWhole()
{
    QFETCH(QString, text);
    QFETCH(double, widthMm);
    QFETCH(double, pointSize);
    QFETCH(QStringList, lines);
    // Every row starts from serif 10 pt; the expected sizes are all at or below it.
    const FittedText fitted = fitText(text, Font{Face::Serif, 10}, widthMm, 8, 6);
    QCOMPARE(fitted.font.pointSize, pointSize);
    QCOMPARE(fitted.lines, lines);
    // Beyond matching the expected lines, each set line must measure within the box width at the
    // chosen size.
    for (const QString& line : fitted.lines)
        QVERIFY2(textWidthMm(line, fitted.font) <= widthMm, qPrintable(line));
    // The height is the line count times the line height at the chosen size, with nothing added
    // between lines.
    QCOMPARE(fitted.heightMm, lines.size() * lineHeightMm(fitted.font));
}

void TestReport::whatIsANumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    // Counted as numbers: signs, a leading "<", exponents including a bare trailing E, a percent
    // sign with no blank, clock times, slashed dates and blanks around the value.
    for (const char* n : {"7.23333333333333", "12345678901234567890", "-0.5", "<0.5", "1.5E-03", "51234.5678E", "12.5%",
                          "09:05", "05/04/2026", "1:10", " 10 "})
        QTest::newRow(n) << QString::fromLatin1(n) << true;
    // Rejected: a lone E, codes mixing letters with digits and a unit set off by a blank; the
    // empty text gets the tag "empty" so its row still has a name.
    for (const char* t : {"", "E", "M-1", "00010/THM01", "PHBUF7", "12.5 %", "7.2 pH", "LOT-2024"})
        QTest::newRow(*t ? t : "empty") << QString::fromLatin1(t) << false;
}

void TestReport::whatIsANumber()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(isNumber(text), number);
}

// A table's number column widens as far as its widest number needs in the smallest type; the room comes from
// the text columns, which keep at least half their share; the table keeps its width. A number that finds
// no room even so stands whole in smaller type still.
void TestReport::numberColumnsTakeTheRoom()
{
    const Font body{Face::Sans, 8};
    const QString count = QStringLiteral("12345678901234567890");
    // The shares sum to 100, the table width used below, so a table whose numbers need no extra
    // room gets exactly these widths.
    const QList<double> parts{60, 14, 26};
    const QList<QStringList> rows{{QStringLiteral("Plate count, a long description"), count, QStringLiteral("7.2")},
                                  {QStringLiteral("Second"), QStringLiteral("12"), QStringLiteral("x")}};
    // The 6 is the smallest type size and the 1.2 the cell padding in millimetres, as the need
    // computed below shows.
    const QList<double> even = columnWidths(parts, 100, {{QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("2")}},
                                            body, 6, 1.2);
    QCOMPARE(even.size(), 3);
    // One-digit numbers fit their columns' shares, so no column moves.
    for (int i = 0; i < 3; ++i)
        QVERIFY(qAbs(even[i] - parts[i]) < 1e-9);
    const QList<double> w = columnWidths(parts, 100, rows, body, 6, 1.2);
    QCOMPARE(w.size(), 3);
    // Widening the number column does not change the table's width.
    QVERIFY(qAbs(w[0] + w[1] + w[2] - 100) < 1e-9);
    const double need = textWidthMm(count, Font{Face::Sans, 6}) + 1.2;
    // The number column gets exactly the width its widest number needs at 6 pt plus padding, and
    // no more.
    QVERIFY2(qAbs(w[1] - need) < 1e-9, qPrintable(QString::number(w[1])));
    // The room comes from the two text columns, each keeping at least half its share: 30 of 60 and
    // 13 of 26.
    QVERIFY(w[0] < 60 && w[0] >= 30 && w[2] < 26 && w[2] >= 13);
    // Given its column's width minus padding, the count sets on one line at the smallest type.
    const CellText cell = tableCell(count, body, w[1] - 1.2);
    QCOMPARE(cell.lines.size(), 1);
    QCOMPARE(cell.lines.first().text, count);
    QCOMPARE(cell.font.pointSize, 6.0);
    // Every column a number column with no room to give: the numbers go smaller still, whole.
    const QList<double> tight = columnWidths({1, 1}, 32, {{count, count}}, body, 6, 1.2);
    QVERIFY(tight.size() == 2 && qAbs(tight[0] - 16) < 1e-9 && qAbs(tight[1] - 16) < 1e-9);
    // In 16 − 1.2 = 14.8 mm the count does not fit at 6 pt, so it goes smaller still rather than
    // breaking.
    const CellText small = tableCell(count, body, tight[0] - 1.2);
    QCOMPARE(small.lines.size(), 1);
    QVERIFY(small.font.pointSize < 6 && textWidthMm(count, small.font) <= tight[0] - 1.2);
    // Text wraps at its blanks, as before.
    QVERIFY(tableCell(QStringLiteral("clear then cloudy after rain"), body, 15).lines.size() > 1);
}

void TestReport::pdfHoldsTextsGlyphsAndPageSize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    // Letter landscape, checked at the end as 792 x 612 points, that is 11 and 8.5 inches at 72
    // points per inch.
    Document doc(QPageSize::Letter, QPageLayout::Landscape);
    // Accented letters and unit signs must read back from the PDF as the same characters.
    doc.text(QRectF(10, 10, 150, 8), QStringLiteral("Grüße µS/cm °C"), Font{Face::Serif, 12, true});
    // A checked box reads back as U+2612 and an empty one as U+2610, each followed by its label,
    // as the expressions below require.
    doc.check(QPointF(10, 25), true);
    doc.text(QRectF(16, 25, 40, 6), QStringLiteral("USED"));
    doc.check(QPointF(10, 35), false);
    doc.text(QRectF(16, 35, 40, 6), QStringLiteral("UNUSED"));
    doc.box(QRectF(5, 5, 200, 50));
    doc.newPage();
    doc.text(QRectF(0, 0, 100, 6), QStringLiteral("SECOND PAGE"), Font{Face::Mono, 9});
    QString error;
    // The error text is shown if the write fails, so a failure names its cause.
    QVERIFY2(writePdf(doc, path, &error), qPrintable(error));
    QCOMPARE(pdfPageCount(path), 2);
    const QString p1 = pdfText(path, 1);
    QVERIFY2(p1.contains(QStringLiteral("Grüße µS/cm °C")), qPrintable(p1));
    QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("\u2612\\s+USED"))), qPrintable(p1));
    QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("\u2610\\s+UNUSED"))), qPrintable(p1));
    // Text set after newPage appears only on the second page.
    QVERIFY(!p1.contains(QStringLiteral("SECOND PAGE")));
    QVERIFY(pdfText(path, 2).contains(QStringLiteral("SECOND PAGE")));

    QVERIFY(brixtest::pdfInfo(path).contains(QStringLiteral("792 x 612 pts")));

    // The unwritable path is reported, not taken for success.
    QVERIFY(!writePdf(doc, dir.filePath(QStringLiteral("no/such/folder/r.pdf")), &error));
    // A failed write fills in the error text as well as returning false.
    QVERIFY(!error.isEmpty());
}

void TestReport::missingPrinterFailsAndNoCopiesPrintNothing()
{
    Document doc;
    doc.text(QRectF(0, 0, 50, 5), QStringLiteral("x"));
    QString error;
    // An unknown printer fails, and the error names the queue that was asked for.
    QVERIFY(!printTo(doc, QStringLiteral("brix-no-such-printer"), 1, &error));
    QVERIFY(error.contains(QStringLiteral("brix-no-such-printer")));
    // The same unknown printer succeeds with zero copies, so the copy count is checked before the
    // printer is looked up.
    QVERIFY(printTo(doc, QStringLiteral("brix-no-such-printer"), 0, &error));  // no copy asked: nothing to do
}

// The print preview from the keyboard alone: Tab reaches its Print button (every tool-bar button is a Tab
// stop), Ctrl+PgDown turns the page, Ctrl++ zooms in, and Ctrl+P prints (the print dialog, or the file
// dialog where no printer is set up, comes up).
void TestReport::previewFromTheKeyboard()
{
    Document doc;
    doc.title = QStringLiteral("Three pages");
    for (int i = 0; i < 3; ++i) {
        doc.text(QRectF(0, 0, 50, 5), QStringLiteral("page %1").arg(i + 1));
        // The break after the third page meets an empty page, so the preview shows exactly three
        // pages.
        doc.newPage();
    }
    // The callback sets these flags while the modal dialog runs; they are checked only after
    // preview returns.
    bool reached = false, turned = false, zoomed = false, printAsked = false;
    QStringList notStops;
    brixtest::ModalWait wait;
    wait.what = QStringLiteral("the print preview");
    wait.matches = [](QWidget* w) { return qobject_cast<QPrintPreviewDialog*>(w) != nullptr; };
    wait.act = [&](QWidget* w) {
        auto* dialog = static_cast<QPrintPreviewDialog*>(w);
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        // Visible tool buttons without Tab focus are collected by tooltip, so a failure lists each
        // one.
        for (QToolBar* bar : dialog->findChildren<QToolBar*>())
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->isVisible() && !(b->focusPolicy() & Qt::TabFocus))
                    notStops << b->toolTip();
        // The dialog is made active so key clicks reach its focus widget when there is no real
        // window manager.
        QApplication::setActiveWindow(dialog);
        view->setFocus();
        // At most 40 Tab presses, so a Print button that is never a Tab stop ends the loop instead
        // of hanging the test.
        for (int i = 0; i < 40 && !reached; ++i) {
            // Falls back to the dialog itself when no child has focus.
            QWidget* at = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(at, Qt::Key_Tab);
            auto* b = qobject_cast<QToolButton*>(dialog->focusWidget());
            // The action text is compared with the mnemonic ampersand removed.
            reached = b && b->defaultAction() && b->defaultAction()->text().remove(u'&') == QLatin1String("Print");
        }
        // Focus goes back to the preview widget so the page and zoom keys reach it and not the
        // tool bar.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_PageDown, Qt::ControlModifier);
        // currentPage counts from 1, so page 2 means one turn from the first page.
        turned = view->currentPage() == 2;
        // The zoom factor of an offscreen preview does not follow; what counts is that the key does the zooming.
        for (QAction* a : dialog->actions())
            if (a->text() == QLatin1String("Zoom in"))
                QObject::connect(a, &QAction::triggered, dialog, [&zoomed] { zoomed = true; });
        QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
        // This second wait is armed before Ctrl+P because that key opens another modal dialog; any
        // window other than the preview matches, whether it is the print dialog or a file dialog.
        brixtest::ModalWait print;
        print.what = QStringLiteral("the print dialog");
        print.matches = [dialog](QWidget* d) { return d != dialog; };
        print.act = [&](QWidget* d) {
            printAsked = true;
            // Cancelling keeps anything from being printed or written.
            brixtest::cancelModal(d);
        };
        brixtest::waitForModal(print);
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier);
        // QTRY_VERIFY runs the event loop until the print dialog has been seen, or times out.
        QTRY_VERIFY(printAsked);
        // Rejecting the preview ends its modal loop and lets preview return.
        dialog->reject();
    };
    // The wait is armed before preview, which opens the modal preview dialog.
    brixtest::waitForModal(wait);
    preview(doc);
    QVERIFY2(notStops.isEmpty(), qPrintable(notStops.join(QStringLiteral(", "))));
    QVERIFY(reached);
    QVERIFY(turned);
    QVERIFY(zoomed);
    QVERIFY(printAsked);
}

// QTEST_MAIN sets up a full application object, which the preview dialog's widgets need.
QTEST_MAIN(TestReport)
#include "test_report.moc"
