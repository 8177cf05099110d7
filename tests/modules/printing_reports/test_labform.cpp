// The printed lab-request form read back word by word from the PDF (pdftotext -bbox): every stored text of
// a request at its stored width prints whole, no two words overprint, nothing runs into the foot of a page,
// and a form whose texts need more room goes on over a second page.
#include "dmPASRC.h"
#include "quibasrreportformsrc.h"

#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QtTest>

using brix::db::Connection;
using brixtest::PdfWord;
using namespace brix::report;

namespace {

// PDF coordinates from pdftotext are in points, so millimetre figures below are scaled by 72/25.4,
// about 2.835 points per millimetre; for example, a 2 mm gap is about 5.67 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// Where BRIX_KEEP_PDF names a folder, the PDFs are kept there to be looked at.
QString pdfPath(const QTemporaryDir& dir, const QString& name)
{
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    // With the variable unset or empty, the file goes into the temporary folder and is removed
    // with it. Otherwise it is named inside the given folder and outlives the test.
    return keep.isEmpty() ? dir.filePath(name) : keep + QLatin1Char('/') + name;
}

// A text's words as they may stand in the PDF: a word may be broken after a hyphen at a line's end.
QStringList wordsOf(const QString& text)
{
    QStringList out;
    // Any run of whitespace splits words, so the CR LF line breaks inside stored texts count the
    // same as spaces.
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        int from = 0;
        // The loop stops before the last character, so a trailing hyphen gives no empty piece. For
        // example, "x-y-z" becomes "x-", "y-", "z", while "a-" stays whole.
        for (int i = 0; i < word.size() - 1; ++i)
            if (word[i] == QLatin1Char('-')) {
                // Each piece keeps its hyphen, like the part of a broken word left at the end of
                // the line before the break.
                out << word.mid(from, i + 1 - from);
                from = i + 1;
            }
        out << word.mid(from);
    }
    return out;
}

// The words of `text` missing from the PDF's words, which must hold them in the text's order.
QStringList missingWords(const QList<PdfWord>& words, const QString& text)
{
    QStringList printed;
    // Printed words are cut the same way, so a word printed whole and one broken over two lines
    // compare equal piece by piece.
    for (const PdfWord& w : words)
        printed << wordsOf(w.text);
    QStringList missing;
    // `at` moves past each match, so each expected word must be found after the previous one, and
    // a repeated word needs a later occurrence of its own.
    qsizetype at = 0;
    for (const QString& word : wordsOf(text)) {
        // A miss leaves `at` where it was, so one missing word does not make the words after it
        // fail as well.
        const qsizetype found = printed.indexOf(word, at);
        if (found < 0)
            missing << word;
        else
            at = found + 1;
    }
    return missing;
}

// Two words overprint when their boxes share more than the sliver by which neighbouring lines' boxes touch.
bool overprint(const PdfWord& a, const PdfWord& b)
{
    const QRectF i = a.box.intersected(b.box);
    // The boxes must share more than 0.5 pt across and more than 1.0 pt in height. Boxes on
    // different pages never count, even when their rectangles meet.
    return a.page == b.page && i.width() > 0.5 && i.height() > 1.0;
}

// The first word with this text (on that page, or any with 0) after word `after`.
const PdfWord* find(const QList<PdfWord>& words, const QString& text, int page = 0, const PdfWord* after = nullptr)
{
    // The search starts one past `after` by its index, so `after` must point into this same list.
    // A null `after` starts at the front.
    for (qsizetype i = after ? after - words.constData() + 1 : 0; i < words.size(); ++i)
        if (words[i].text == text && (page == 0 || words[i].page == page))
            return &words[i];
    return nullptr;
}

}  // namespace

class TestLabForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStoredTextPrintsWhole_data();
    void everyStoredTextPrintsWhole();

private:
    int addRequest(const QMap<QString, QString>& texts, bool fullLists);

    // Owns the temporary program and its database, which last for the whole test case.
    brixtest::TempProgram program;
    Connection db;
    // Key of the one sample made in initTestCase; every request is attached to it.
    int sample = 0;
};

void TestLabForm::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    const QString station =
        QStringLiteral("HARLOW FEN DRAIN BELOW OLD MILL WEIR AT NORTH FOOTBRIDGE, LEFT BANK, UPSTREAM OF GRAVEL PITS OUTFALL");
    // The name must be exactly 100 characters, and the same text is expected back whole from the
    // PDF.
    QCOMPARE(station.size(), 100);
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZZ', '394512104591201', :n)"),
            {{QStringLiteral("n"), station}});
    // Each lastInsertId gives the new row's key, which links the sample to its site and the field
    // values to the sample.
    const int site = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, sample_end_dt, medium_cd, samp_type_cd, "
                           "anl_stat_cd, hyd_cond_cd, hyd_event_cd, FieldID) VALUES (:s, '2026-05-04 08:30:00', "
                           "'2026-05-04 09:45:00', 'WSQ', '9', 'A', '8', '9', 'FLD-2026-0504-SW-A12')"),
            {{QStringLiteral("s"), site}});
    sample = int(db.lastInsertId());
    // A long conductance value with its remark, a value at its stored width of 20.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_cd, fld_va, rmk_cd) VALUES "
                           "(:q, '00095', '51234.5678', 'E'), (:q, '00400', '7.25', ''), "
                           "(:q, '39086', '12345678.90123456789', '<')"),
            {{QStringLiteral("q"), sample}});
    // The family row is inserted only when it is absent, so the new database never holds it twice.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
}

// Builds one request from `texts`, whose keys are column names, and hangs its schedules, lab codes
// and bottles under it. It returns the request's key, which the test does not use.
int TestLabForm::addRequest(const QMap<QString, QString>& texts, bool fullLists)
{
    // Clearing the table keeps each data row to a single request; prepare is then checked to
    // return exactly one.
    db.exec(QStringLiteral("DELETE FROM LU_ZELLASR"));
    QStringList columns{QStringLiteral("qw_sample_id"), QStringLiteral("error_status_cd"), QStringLiteral("shipdate")};
    QStringList values{QStringLiteral(":q"), QStringLiteral("1"), QStringLiteral("'2026-05-06 00:00:00'")};
    brix::db::Params params{{QStringLiteral("q"), sample}};
    // Each key serves as both the column name and the parameter name. Columns and placeholders are
    // appended in the same pass, so they stay aligned.
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        columns << it.key();
        values << QLatin1Char(':') + it.key();
        params.insert(it.key(), it.value());
    }
    db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (%1) VALUES (%2)").arg(columns.join(u','), values.join(u',')), params);
    const int asr = int(db.lastInsertId());
    // Full lists give 12 schedules, 15 lab codes and 20 bottles; otherwise 2, 3 and 4. The loop
    // runs to 20, the largest of these counts.
    const int schedules = fullLists ? 12 : 2, labcodes = fullLists ? 15 : 3, bottles = fullLists ? 20 : 4;
    for (int i = 1; i <= 20; ++i) {
        // The index is padded to two digits, so 7 becomes "07" and the rows read SW07, LC07 and
        // BT07, as the test expects them.
        const brix::db::Params p{{QStringLiteral("a"), asr}, {QStringLiteral("i"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))}};
        if (i <= schedules)
            db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (:a, 'SW' || :i)"), p);
        if (i <= labcodes)
            db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel) VALUES (:a, 'LC' || :i, 'A')"), p);
        if (i <= bottles)
            db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, 'BT' || :i, '12')"), p);
    }
    return asr;
}

void TestLabForm::everyStoredTextPrintsWhole_data()
{
    // Each row gives the hazard text, whether the lists are full, and the number of pages the PDF
    // must have.
    QTest::addColumn<QString>("hazard");
    QTest::addColumn<bool>("fullLists");
    QTest::addColumn<int>("pages");
    // Both hazards are 224 characters, which the test checks: one is a single paragraph, the other
    // is lines joined by CR LF.
    const QString oneRun = QStringLiteral(
        "Sample acidified with nitric acid to pH below 2: wear nitrile gloves and eye protection when opening. "
        "Acidified bottle is marked with red tape; the field blank holds preservative too. Store it upright, away "
        "from heat source.");
    const QString lines = QStringLiteral(
        "Acidified with nitric acid to pH below 2.\r\nWear nitrile gloves and eye protection when opening a bottle.\r\n"
        "Acidified bottle is marked with red tape.\r\nField blank holds preservative too.\r\n"
        "Store upright, away from heat sources.");
    QTest::newRow("hazard in one run") << oneRun << false << 1;
    QTest::newRow("hazard in lines") << lines << false << 1;
    QTest::newRow("hazard in lines, full lists: one page with less room to write in the lists") << lines << true << 1;
    // A stored hazard of 25 short lines does not leave room for the rest on one page.
    const QString list = QStringLiteral(
        "HNO3|pH < 2|gloves|goggles|go slow|red tape|acid|upright|no heat|no food|wash|spill kit|call lab|cool|ice|"
        "seal lid|label all|log temp|sign COC|ship now|tell lab|no glass|bag each|pad box|check the pH.")
                             .split(u'|')
                             .join(QStringLiteral("\r\n"));
    // The expected count of 2 makes this row fail if the form squeezes everything onto one page.
    QTest::newRow("hazard of 25 lines, full lists: the form goes on over a second page") << list << true << 2;
}

// A request with every header text at its stored width, six lines of comments and a hazard of 224
// characters: every word of every text is printed, in its order, no two words overprint, and nothing is
// set below the top of the page's foot (the version line) or outside the printable area.
void TestLabForm::everyStoredTextPrintsWhole()
{
    QFETCH(QString, hazard);
    QFETCH(bool, fullLists);
    QFETCH(int, pages);
    // A data row whose hazard is not exactly 224 characters fails here, before anything is
    // printed.
    QCOMPARE(hazard.size(), 224);
    const QString comments = QStringLiteral(
        "Line one: filtered on site at 0.45 um\r\nLine two: bottle FCA rinsed 3 times\r\nLine three: low flow, "
        "water very clear.\r\nLine four: duplicate is SET26-A42\r\nLine five: cooler held at 4 deg C\r\n"
        "Line six: ship overnight, call first");
    QVERIFY(comments.size() <= 224);
    const QMap<QString, QString> texts{
        {QStringLiteral("UserCode"), QStringLiteral("ZQX")},
        {QStringLiteral("DistContactEmail"), QStringLiteral("hydrology.fieldtm2@example.org")},
        {QStringLiteral("DistContactPhone"), QStringLiteral("+1 555 0142 7788 x1234")},
        {QStringLiteral("ProjectAccount"), QStringLiteral("WQ-NUTR-2026-42")},
        {QStringLiteral("ZELLProposalNumber"), QStringLiteral("WZP-2026-NUTRIENT-WETLAND-0042")},
        {QStringLiteral("ZELLContactName"), QStringLiteral("Marguerite Quillfeather-Osmann")},
        {QStringLiteral("ZELLContactEmail"), QStringLiteral("marguerite.quill72@example.org")},
        {QStringLiteral("ProgramProject"), QStringLiteral("NWQP CYCLE3 LOWFLOWS")},
        {QStringLiteral("ShipContact"), QStringLiteral("Bartholomew Fenwick-Hargreaves")},
        {QStringLiteral("ShipContactPhone"), QStringLiteral("+1 555 0199 2233 ext 4455 cell")},
        {QStringLiteral("ChainOfCustody"), QStringLiteral("Y")},
        {QStringLiteral("SampleSet"), QStringLiteral("SET26-A042")},
        {QStringLiteral("ZELLComments"), comments},
        {QStringLiteral("Hazards"), hazard},
    };
    // Each text in this map must have exactly its width. Chain of custody, comments and hazard are
    // not listed; their lengths are checked elsewhere or not at all.
    const QMap<QString, int> widths{{QStringLiteral("UserCode"), 3},          {QStringLiteral("DistContactEmail"), 30},
                                    {QStringLiteral("DistContactPhone"), 22},  {QStringLiteral("ProjectAccount"), 15},
                                    {QStringLiteral("ZELLProposalNumber"), 30}, {QStringLiteral("ZELLContactName"), 30},
                                    {QStringLiteral("ZELLContactEmail"), 30}, {QStringLiteral("ProgramProject"), 20},
                                    {QStringLiteral("ShipContact"), 30},       {QStringLiteral("ShipContactPhone"), 30},
                                    {QStringLiteral("SampleSet"), 10}};
    for (auto it = widths.begin(); it != widths.end(); ++it)
        QVERIFY2(texts.value(it.key()).size() == it.value(), qPrintable(it.key()));
    addRequest(texts, fullLists);

    TdmPA dm;
    TQUIBSRFORM form;
    form.formloading = false;
    // Reads the sample's requests back from the database into form pages.
    const QList<AsrPage> requests = form.prepare(dm, sample);
    QCOMPARE(requests.size(), 1);
    Document doc = TQUIBSRFORM::newDocument();
    TQUIBSRFORM::layout(doc, requests);
    QTemporaryDir dir;
    // The file is named after the data tag's text before its colon, with spaces turned into
    // hyphens and commas removed. For example, "hazard in lines, full lists: …" gives
    // "labform-hazard-in-lines-full-lists.pdf".
    const QString path = pdfPath(dir, QStringLiteral("labform-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0).replace(u' ', u'-').remove(u',')));
    QVERIFY(writePdf(doc, path));
    const int printed = brixtest::pdfPageCount(path);
    const QList<PdfWord> words = brixtest::pdfWordBoxes(path);
    QVERIFY(!words.isEmpty());

    // Every word of every text, in its order.
    QMap<QString, QString> expected = texts;
    // These texts come from the site, sample and field-value rows rather than the request. They
    // are compared word by word, so only their words and order matter, not spacing.
    expected.insert(QStringLiteral("station name"),
                    QStringLiteral("HARLOW FEN DRAIN BELOW OLD MILL WEIR AT NORTH FOOTBRIDGE, LEFT BANK, UPSTREAM OF GRAVEL PITS OUTFALL"));
    expected.insert(QStringLiteral("station, medium, begin"), QStringLiteral("394512104591201 WSQ 9 2026 05 04 08:30"));
    expected.insert(QStringLiteral("agency and field ID"), QStringLiteral("ZZZZZ FLD-2026-0504-SW-A12"));
    expected.insert(QStringLiteral("ship date"), QStringLiteral("05/06/2026"));
    expected.insert(QStringLiteral("field values"), QStringLiteral("51234.5678 E 7.25 12345678.90123456789 <"));
    // Whatever the prepared page holds as its version line must appear whole.
    expected.insert(QStringLiteral("version line"), requests.first().lbBRIXversion);
    // The lists' items stand in columns, which the PDF's reading order may take down before across.
    QStringList items;
    for (int i = 1; i <= (fullLists ? 12 : 2); ++i)
        items << QStringLiteral("SW%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= (fullLists ? 15 : 3); ++i)
        items << QStringLiteral("LC%1 A").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= (fullLists ? 20 : 4); ++i)
        items << QStringLiteral("12 BT%1").arg(i, 2, 10, QLatin1Char('0'));
    // Each item is an expected text of its own, so only the order inside an item is checked; for
    // example, "LC01" must come before its "A".
    for (const QString& item : items)
        expected.insert(QStringLiteral("list item ") + item, item);
    QStringList problems;
    // Every failure is collected into `problems` and reported together at the end, so one run
    // shows all faults.
    if (printed != pages)
        problems << QStringLiteral("%1 pages, not %2").arg(printed).arg(pages);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QStringList missing = missingWords(words, it.value());
        if (!missing.isEmpty())
            problems << QStringLiteral("%1: not printed: %2").arg(it.key(), missing.join(u' '));
    }
    // A remark stands apart from its value.
    const PdfWord* value = find(words, QStringLiteral("51234.5678"));
    // The remark is searched for only after its value, so an earlier "E" elsewhere on the form is
    // not taken for it.
    const PdfWord* remark = value ? find(words, QStringLiteral("E"), 0, value) : nullptr;
    // The gap between the value's right edge and the remark's left edge must be at least 2 mm,
    // about 5.67 pt. A missing value or remark counts as a problem too.
    if (!value || !remark || remark->box.left() - value->box.right() < 2 * kPtPerMm)
        problems << QStringLiteral("the remark E does not stand apart from its value 51234.5678");

    // No two words overprint; every word inside the printable area and above the page's foot, but for the
    // foot's own words.
    const QRectF printable = QRectF(6.35 * kPtPerMm, 6.35 * kPtPerMm, (215.9 - 12.7) * kPtPerMm, (279.4 - 12.7) * kPtPerMm)
                                 .adjusted(-0.5, -0.5, 0.5, 0.5);
    // The version line's own words and the page-numbering words may stand at the foot's top
    // without counting as running into it.
    const QStringList foot = (requests.first().lbBRIXversion + QStringLiteral(" Page 1 2 of")).split(u' ');
    for (int page = 1; page <= printed; ++page) {
        // The first word "Printed" on a page marks the version line, and its top is taken as the
        // top of the foot.
        const PdfWord* version = find(words, QStringLiteral("Printed"), page);
        if (!version) {
            problems << QStringLiteral("page %1 has no version line").arg(page);
            continue;
        }
        const double footTop = version->box.top();
        const PdfWord* which = find(words, QStringLiteral("Page"), page);
        // With more than one page, a "Page" word must stand level with the foot, within 1 pt of
        // its top.
        if (printed > 1 && !(which && qAbs(which->box.top() - footTop) < 1))
            problems << QStringLiteral("page %1 of %2 does not say which it is").arg(page).arg(printed);
        QList<PdfWord> onPage;
        for (const PdfWord& w : words)
            if (w.page == page)
                onPage << w;
        for (const PdfWord& w : onPage) {
            const QString where = QStringLiteral("page %1: \"%2\" at (%3, %4)-(%5, %6)")
                                      .arg(page)
                                      .arg(w.text)
                                      .arg(w.box.left())
                                      .arg(w.box.top())
                                      .arg(w.box.right())
                                      .arg(w.box.bottom());
            // The whole box must lie inside the area; a word that only partly crosses the edge
            // still counts.
            if (!printable.contains(w.box))
                problems << where + QStringLiteral(" outside the printable area");
            // A word whose bottom passes the foot's top by more than 0.5 pt is a problem, unless
            // it is one of the foot's words set at the foot's level.
            if (w.box.bottom() > footTop + 0.5 && !(foot.contains(w.text) && qAbs(w.box.top() - footTop) < 1))
                problems << where + QStringLiteral(" runs into the foot");
        }
        // Each pair on the page is compared once.
        for (int i = 0; i < onPage.size(); ++i)
            for (int j = i + 1; j < onPage.size(); ++j)
                if (overprint(onPage[i], onPage[j]))
                    problems << QStringLiteral("page %1: \"%2\" and \"%3\" overprint").arg(page).arg(onPage[i].text, onPage[j].text);
    }

    // A hazard's own lines stand one under the other, each from the start of its line.
    const QStringList hazardLines = hazard.split(QStringLiteral("\r\n"));
    const PdfWord* previous = nullptr;
    // Runs only for a hazard of more than one line, so the single-paragraph row skips this check.
    for (int i = 0; hazardLines.size() > 1 && i < hazardLines.size(); ++i) {
        // Each line's first word is searched for after the previous line's first word, so the
        // lines must print in their stored order.
        const PdfWord* first = find(words, hazardLines[i].section(u' ', 0, 0), 0, previous);
        if (!first) {
            problems << QStringLiteral("hazard line %1 not printed").arg(i + 1);
            // The search stops at the first missing line, because the lines after it would be
            // looked for from the wrong place.
            break;
        }
        // Left edges must agree within 1 pt, and a line's top may rise at most 0.5 pt above the
        // bottom of the line before it.
        if (previous && (qAbs(first->box.left() - previous->box.left()) > 1 || first->box.top() < previous->box.bottom() - 0.5))
            problems << QStringLiteral("hazard line %1 does not start under line %2").arg(i + 1).arg(i);
        previous = first;
    }
    // On failure, every problem collected is printed, one per line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestLabForm)
#include "test_labform.moc"
