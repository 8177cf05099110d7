// Where the field sheets set long texts, read back word by word from the printed PDF (pdftotext -bbox): a
// memo of any length prints whole, line under line, and never under the box that follows it; the page
// header's station name never runs into the sample identity.
#include "fieldsheetsrc.h"

#include "support/brixtest.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using brix::db::Connection;
using brix::report::Document;

namespace {

// One word as pdftotext reports it: the page it stands on, its box from the word's xMin/yMin
// corner to its xMax/yMax corner, and its text. The tests treat y as growing down the page, so a
// larger top lies lower.
struct Word {
    int page = 0;
    QRectF box;  // points
    QString text;
};

// Every word of the PDF with its page (1-based) and box, in reading order.
QList<Word> pdfWords(const QString& pdf)
{
    // Runs pdftotext with "-" as the output file, so the bbox listing comes back on standard
    // output. A start failure, a wait longer than 60 seconds or a non-zero exit all give an empty
    // list, which each test rejects with QVERIFY(!words.isEmpty()).
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // Each match is either a "<page " tag or one whole word element with its four coordinates and
    // its text. The text is taken raw, without unescaping any entities.
    static const QRegularExpression tagRe(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    // Raised on each "<page " tag before that page's words are read, so the first page's words
    // carry 1.
    int page = 0;
    // globalMatch walks the output in order, so words keep pdftotext's reading order and stay
    // grouped by page, which firstOverlap relies on.
    auto it = tagRe.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.append({page, QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

// Two words overlap when their boxes share more than a sliver (neighbouring lines' boxes may touch).
bool overlap(const Word& a, const Word& b)
{
    // Disjoint boxes intersect in an empty rectangle of width and height 0, so they never count.
    // Two lines whose boxes share 1.2 points vertically also pass, being under the 1.5-point
    // limit. Words on different pages never overlap, whatever their coordinates.
    const QRectF i = a.box.intersected(b.box);
    return a.page == b.page && i.width() > 1.0 && i.height() > 1.5;
}

QString describe(const Word& w)
{
    // The text, page and box corners to one decimal, for failure messages, e.g. "m00012" p1
    // (56.7,120.3)-(88.0,131.5).
    return QStringLiteral("\"%1\" p%2 (%3,%4)-(%5,%6)")
        .arg(w.text)
        .arg(w.page)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

// The first pair of overlapping words among these, described; empty when none overlap.
QString firstOverlap(const QList<Word>& words)
{
    // Compares each word only with the later words of its own page: the inner loop stops at the
    // first word of another page. This works because pdfWords lists pages in order. The cost is
    // quadratic in the words per page.
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size() && words[j].page == words[i].page; ++j)
            if (overlap(words[i], words[j]))
                return describe(words[i]) + QStringLiteral(" and ") + describe(words[j]);
    return QString();
}

// The first word set into the page footer's band or below it (the footer's own words aside), described;
// empty when every page's body ends above its footer.
QString footerClash(const QList<Word>& words)
{
    // The first word reading "Printed" on each page marks that page's footer line.
    QMap<int, double> footerTop;  // page -> top of "Printed from ..."
    for (const Word& w : words)
        if (w.text == QLatin1String("Printed") && !footerTop.contains(w.page))
            footerTop.insert(w.page, w.box.top());
    // A word on a page where no "Printed" was found fails at once, before any position is checked.
    for (const Word& w : words) {
        const auto top = footerTop.constFind(w.page);
        if (top == footerTop.cend())
            return describe(w) + QStringLiteral(" on a page without its footer");
        // Words whose top lies within 1 point of the footer's top are taken as the footer's own
        // line.
        if (qAbs(w.box.top() - *top) < 1.0)
            continue;  // the footer's line
        // Every other word must end more than 1.5 points above the footer's top. With the footer
        // at 800, a word ending at 798.4 passes, while one ending at 799 fails because 799 >
        // 798.5.
        if (w.box.bottom() > *top - 1.5)
            return describe(w) + QStringLiteral(" in or below the footer");
    }
    return QString();
}

// "NOTES:" and `lines` short lines "rNN" + filler, as the level editor writes them (line feeds), at most
// 255 characters.
QString remarkOfLines(int lines, const QString& filler, const QString& lineEnd = QStringLiteral("\n"))
{
    // remarkOfLines(2, " wet") gives "NOTES:\nr01 wet\nr02 wet". The length is 6 + lines × (line
    // end + 3 + filler); for 31 lines of " wet" that is 6 + 31 × 8 = 254. The 255 limit is not
    // enforced here: waterLevelRemarksPrintWhole checks it.
    QString text = QStringLiteral("NOTES:");
    // The line number is padded to two digits, so tokens r01 to r99 keep one shape that the tests
    // can look up.
    for (int i = 1; i <= lines; ++i)
        text += lineEnd + QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')) + filler;
    return text;
}

}  // namespace

// A Qt Test class: initTestCase runs first, then each slot with each of its data rows. All slots
// share one database, so rows added by one test stay visible to later ones; each test prints its
// own new sample.
class TestSheetFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void memoPrintsWhole_data();
    void memoPrintsWhole();
    void headerNeverOverprints_data();
    void headerNeverOverprints();
    void longTablesPrintEveryRow_data();
    void longTablesPrintEveryRow();
    void everyStoredLinePrints();
    void waterLevelRemarksPrintWhole_data();
    void waterLevelRemarksPrintWhole();
    void waterLevelBlockUnderItsOwnHeading_data();
    void waterLevelBlockUnderItsOwnHeading();
    void titrationCellsFitTheirColumns();
    void rowTallerThanAPageGoesOn();
    void fieldParametersContinueUnderTheirHeading();

private:
    // Inserts a ground-water sample at `siteId` with the fixed start time that
    // headerNeverOverprints expects in the header. `observations` goes into the field-observations
    // text and "Bottles iced" into the sample comment. Returns the new sample's id.
    int addSample(int site, const QString& observations);
    // A ground-water sample with a level (purge data, one reading in use) whose remarks are `remarks`.
    int addLevelSample(const QString& remarks);
    // The alkalinity parameter of `sample` with the field value `value`, and its titration record.
    void addAlkalinity(int sample, const QString& value);
    // Lays out one sheet of `kind` for `sample`, writes it as PDF and returns its words. Returns
    // an empty list if layout or writing fails.
    QList<Word> print(SheetKind kind, int sample);

    // Owns the temporary database that db connects to.
    brixtest::TempProgram program;
    Connection db;
    // Holds the PDFs unless BRIX_KEEP_PDF names another folder.
    QTemporaryDir dir;
    // The shared station inserted by initTestCase; 0 until then.
    int site = 0;
};

void TestSheetFlow::initTestCase()
{
    // Every later test depends on this database, so a failure here stops the run's use of it.
    QVERIFY(program.makeDatabase());
    db = program.db();
    // The shared station that most tests' samples belong to. Its own name is short, so only
    // headerNeverOverprints exercises long names, using sites of its own.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES "
                           "('ZZZZ', '401234074560001', 'Pine Hollow obs well 3')"));
    site = int(db.lastInsertId());
}

int TestSheetFlow::addSample(int siteId, const QString& observations)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, fld_obs_cm_tx, "
                           "yarb_samp_cm_tx) VALUES (:s, '2026-05-04 08:30:00', 'WG', :o, 'Bottles iced')"),
            {{QStringLiteral("s"), siteId}, {QStringLiteral("o"), observations}});
    return int(db.lastInsertId());
}

QList<Word> TestSheetFlow::print(SheetKind kind, int sample)
{
    // A fresh sheet and document on each call, so printing one sample twice, in different kinds,
    // leaves no state behind.
    FieldSheet sheet(kind);
    Document doc = FieldSheet::newDocument();
    // prepare_print fills `doc` from the database; on false the caller sees an empty list.
    if (!sheet.prepare_print(db, sample, doc))
        return {};
    // BRIX_KEEP_PDF names a folder that keeps the sheets for a look at them.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    // One file per sample id, e.g. "<dir>/flow-42.pdf". Printing a second kind for the same sample
    // overwrites it, which is harmless because each file's words are read before the next print.
    const QString path = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/flow-%1.pdf").arg(sample);
    if (!brix::report::writePdf(doc, path))
        return {};
    return pdfWords(path);
}

void TestSheetFlow::memoPrintsWhole_data()
{
    // Each memo is built from words m00001, m00002, and so on, each six characters long.
    QTest::addColumn<QString>("memo");
    const auto words = [](int n, const QString& sep) {
        QStringList w;
        for (int i = 1; i <= n; ++i)
            w << QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0'));
        return w.join(sep);
    };
    // 90 words joined by single spaces: 90 × 7 − 1 = 629 characters.
    QTest::newRow("a few lines") << words(90, QStringLiteral(" "));
    QTest::newRow("about twenty lines") << words(400, QStringLiteral(" "));
    // 1430 × 6 + 1429 = 10,009 characters, all on one line.
    QTest::newRow("10,000 characters without a line break") << words(1430, QStringLiteral(" "));
    // The same 400 words as the second row, but each on its own line.
    QTest::newRow("many short lines") << words(400, QStringLiteral("\n"));
}

// Every word of the memo is printed, in order; no word overlaps another; the memo ends above the next
// heading's box (on its page) and above the footer line on every page.
void TestSheetFlow::memoPrintsWhole()
{
    QFETCH(QString, memo);
    // Splitting on any run of whitespace gives the same expected list for the space- and
    // line-feed-separated memos.
    const QStringList expected = memo.split(QRegularExpression(QStringLiteral("\\s+")));
    const QList<Word> words = print(SheetKind::GroundWater, addSample(site, memo));
    QVERIFY(!words.isEmpty());

    QList<Word> memoWords;
    // Only whole words of the memo's shape are kept, so their order can be compared with the
    // stored memo.
    static const QRegularExpression memoWordRe(QStringLiteral("^m\\d{5}$"));
    for (const Word& w : words)
        if (memoWordRe.match(w.text).hasMatch())
            memoWords << w;
    QStringList printed;
    for (const Word& w : memoWords)
        printed << w.text;
    // Comparing sizes first reports a missing or doubled word as two counts before the full list
    // comparison.
    QCOMPARE(printed.size(), expected.size());
    QCOMPARE(printed, expected);

    // Overlaps are checked across the whole document, not only among the memo's words.
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));

    // The box of the next heading starts about 1.3 mm above its text.
    const auto next = std::find_if(words.begin(), words.end(), [](const Word& w) {
        // The first word "Field" in reading order whose box is taller than 8 points.
        return w.text == QLatin1String("Field") && w.box.height() > 8;  // the heading's 10-point text
    });
    QVERIFY(next != words.end());
    const Word& last = memoWords.last();
    // Either the memo ends on an earlier page, or its last word ends at least 3.5 points above the
    // heading word. 1.3 mm is 1.3 × 72 / 25.4 ≈ 3.7 points, so 3.5 lets the word touch the
    // heading's box but not enter it.
    QVERIFY2(last.page < next->page || last.box.bottom() <= next->box.top() - 3.5,
             qPrintable(describe(last) + QStringLiteral(" under the heading ") + describe(*next)));
    for (const Word& w : memoWords) {
        // The first "Printed" on the word's own page is that page's footer, as in footerClash.
        const auto footer = std::find_if(words.begin(), words.end(), [&w](const Word& f) {
            return f.page == w.page && f.text == QLatin1String("Printed");
        });
        QVERIFY(footer != words.end());
        QVERIFY2(w.box.bottom() <= footer->box.top() - 1.5, qPrintable(describe(w) + QStringLiteral(" in the footer")));
    }
}

void TestSheetFlow::headerNeverOverprints_data()
{
    QTest::addColumn<QString>("name");
    // Each data row gives the new site's station name.
    QTest::newRow("70 characters")
        << QStringLiteral("Quarry Brook at Lower Fenwick Mill below Tanner Road crossing no. 2 nr");
    QTest::newRow("100 characters")
        << QStringLiteral("Quarry Brook at Lower Fenwick Mill below Tanner Road crossing no. 2 near Hollisford "
                          "Junction gauge A");
    // A name with no blank, so it cannot be broken between words.
    QTest::newRow("100 characters without a blank") << QString(100, QLatin1Char('W'));
}

// On every page the header's words stand apart: the identity whole, the station name beside it.
void TestSheetFlow::headerNeverOverprints()
{
    QFETCH(QString, name);
    // Each data row adds its own site with this name; the shared site is left untouched.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '401234074560777', :n)"),
            {{QStringLiteral("n"), name}});
    const int sample = addSample(int(db.lastInsertId()), QStringLiteral("Clear"));
    // Both sheet kinds print the same sample, so the header is checked in each kind's layout.
    for (const SheetKind kind : {SheetKind::GroundWater, SheetKind::SurfaceWater}) {
        const QList<Word> words = print(kind, sample);
        QVERIFY(!words.isEmpty());
        QList<Word> header;
        for (const Word& w : words)
            if (w.box.bottom() < 18 + 7 * 72 / 25.4)  // above the header rule, 7 mm below the top margin
                header << w;
        const QString clash = firstOverlap(header);
        QVERIFY2(clash.isEmpty(), qPrintable(clash));
        QStringList page1;
        for (const Word& w : header)
            if (w.page == 1)
                page1 << w.text;
        // The header opens with five words: agency, site number, "@", and the sample's start date
        // and time as inserted by addSample.
        QVERIFY2(page1.join(' ').startsWith(QLatin1String("ZZZZ 401234074560777 @ 05/04/2026 08:30")),
                 qPrintable(page1.join(' ')));
        // The name is there, whole or cut short with an ellipsis.
        const QString shown = page1.mid(5).join(' ');
        // Removing blanks lets a name that prints as several words still equal the stored name.
        // Otherwise the shown text must end with the ellipsis character U+2026, showing it was
        // cut.
        const auto bare = [](QString t) { return t.remove(QLatin1Char(' ')); };
        QVERIFY2(!shown.isEmpty() && (bare(name) == bare(shown) || shown.endsWith(QChar(0x2026))), qPrintable(shown));
    }
}

void TestSheetFlow::longTablesPrintEveryRow_data()
{
    // "purge" and "titration" go on the ground-water sheet, "stations" on the surface-water sheet.
    QTest::addColumn<QString>("table");  // purge, stations, titration
    QTest::addColumn<int>("rows");
    // When true, each row's other cell holds a five-word text instead of "12.5".
    QTest::addColumn<bool>("wrapping");
    // Matched with startsWith, so a header cell that begins with this word also counts.
    QTest::addColumn<QString>("head");   // a word of the table's header row
    QTest::newRow("130 purge readings") << QStringLiteral("purge") << 130 << false << QStringLiteral("TIME");
    QTest::newRow("60 purge readings that wrap") << QStringLiteral("purge") << 60 << true << QStringLiteral("TIME");
    QTest::newRow("130 stations") << QStringLiteral("stations") << 130 << false << QStringLiteral("STA");
    QTest::newRow("60 stations that wrap") << QStringLiteral("stations") << 60 << true << QStringLiteral("STA");
    QTest::newRow("150 titration readings") << QStringLiteral("titration") << 150 << false << QStringLiteral("Titrant");
}

// A table of any length, its values short or wrapping in their cells: every row stands on exactly one page,
// below the page header and above the footer, and every page it goes on to starts with its header row; what
// follows the table is printed after it.
void TestSheetFlow::longTablesPrintEveryRow()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(bool, wrapping);
    QFETCH(QString, head);
    // Only "stations" prints on the surface-water sheet; the medium and sample type codes below
    // follow this choice.
    const bool gw = table != QLatin1String("stations");
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', :m, :t)"),
            {{QStringLiteral("s"), site}, {QStringLiteral("m"), gw ? QStringLiteral("WG") : QStringLiteral("WS")},
             {QStringLiteral("t"), gw ? 2 : 1}});
    const int sample = int(db.lastInsertId());
    const QString wrap = QStringLiteral("clear then cloudy after rain");
    // The table's first letter, so tokens read p001, s001 or t001. Three-digit padding keeps every
    // row's token one word of fixed shape for counts up to 999.
    const QString prefix = table.left(1);
    auto token = [&](int i) { return prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); };
    // All of the table's rows are written inside one transaction and committed before printing.
    brix::db::Transaction tx(db);
    if (table == QLatin1String("titration")) {
        addAlkalinity(sample, QStringLiteral("123"));
        QString packed;
        // Each titration row is its token, a line feed and 0.5, ended by "^". Two rows give
        // "t001\n0.5^t002\n0.5^".
        for (int i = 1; i <= rows; ++i)
            packed += token(i) + QStringLiteral("\n0.5^");
        // use_titration_fg -1 marks this titration as the one in use, whose "USED" mark is checked
        // at the end of the test.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                               "alk_fld_va, titration_table) VALUES (:q, 1, -1, '125', :t)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("t"), packed}});
    } else {
        // One subsample with a meter; every reading row below refers to it.
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, meter_ser_no) VALUES (:q, 'M-1')"),
                {{QStringLiteral("q"), sample}});
        const int sub = int(db.lastInsertId());
        for (int i = 1; i <= rows; ++i) {
            // Each reading is its own sample row, one minute after the previous one, with record
            // number 10000000 + i.
            db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                                   "(:s, :d, 'WG', 4)"),
                    {{QStringLiteral("s"), site},
                     {QStringLiteral("d"), QDateTime(QDate(2026, 5, 4), QTime(8, 0)).addSecs(60 * i).toString(
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
            const int reading = int(db.lastInsertId());
            db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBRecNumber, YARBDB) VALUES "
                                   "(:r, :n, '01')"),
                    {{QStringLiteral("r"), reading}, {QStringLiteral("n"), QString::number(10000000 + i)}});
            const QString other = wrapping ? wrap : QStringLiteral("12.5");
            // The token goes into the water-level or station cell, and the other text into the
            // temperature or "other" cell, depending on the sheet kind.
            db.exec(gw ? QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wlblwmp_va, ph_va, "
                                        "wt_va) VALUES (:sub, :r, :v, '7.1', :o)")
                       : QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, station_va, ph_va, "
                                        "othr_2_va) VALUES (:sub, :r, :v, '7.1', :o)"),
                    {{QStringLiteral("sub"), sub}, {QStringLiteral("r"), reading}, {QStringLiteral("v"), token(i)},
                     {QStringLiteral("o"), other}});
        }
    }
    tx.commit();

    const QList<Word> words = print(gw ? SheetKind::GroundWater : SheetKind::SurfaceWater, sample);
    QVERIFY(!words.isEmpty());
    // Anchored at both ends, so only whole cells of the token's shape are counted.
    const QRegularExpression tokenRe(QStringLiteral("^") + prefix + QStringLiteral("\\d{3}$"));
    // The same band as in headerNeverOverprints: 18 + 19.84 ≈ 37.84 points.
    const double headerRule = 18 + 7 * 72 / 25.4;
    QMap<QString, int> seen;
    // Filled from the first token met on each page in reading order, which is the top row there.
    QMap<int, double> firstOnPage;  // page -> top of its first row
    for (const Word& w : words) {
        if (!tokenRe.match(w.text).hasMatch())
            continue;
        // Counting tokens lets a row printed on two pages show up as a count of 2.
        ++seen[w.text];
        QVERIFY2(w.box.top() > headerRule, qPrintable(describe(w) + QStringLiteral(" over the page header")));
        const auto footer = std::find_if(words.begin(), words.end(), [&w](const Word& f) {
            return f.page == w.page && f.text == QLatin1String("Printed");
        });
        QVERIFY(footer != words.end());
        // Each row word needs 1.5 points of clearance above its page's footer.
        QVERIFY2(w.box.bottom() <= footer->box.top() - 1.5, qPrintable(describe(w) + QStringLiteral(" in the footer")));
        if (!firstOnPage.contains(w.page))
            firstOnPage.insert(w.page, w.box.top());
    }
    // As many distinct tokens as rows means every row printed; the loop below then requires each
    // exactly once.
    QCOMPARE(seen.size(), rows);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" printed %1 times").arg(it.value())));
    QVERIFY2(firstOnPage.size() > 1, "the table should run over more than one page");
    for (auto it = firstOnPage.cbegin(); it != firstOnPage.cend(); ++it) {
        // A page is headed if one of its words starts with `head` and ends no more than 0.5 points
        // below the top of that page's first row, i.e. the header row stands above the rows.
        const bool headed = std::any_of(words.begin(), words.end(), [&](const Word& w) {
            return w.page == it.key() && w.text.startsWith(head) && w.box.bottom() <= it.value() + 0.5;
        });
        QVERIFY2(headed, qPrintable(QStringLiteral("page %1 goes on with the table without its header row").arg(it.key())));
    }
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
    if (table == QLatin1String("titration")) {
        const auto used = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == QLatin1String("USED"); });
        QVERIFY2(used != words.end(), "the titration used is not printed");
        // lastKey is the highest page holding rows, so the titration-in-use block must not come
        // before the table's end.
        QVERIFY(used->page >= firstOnPage.lastKey());
    }
}

// Texts of many lines print every line: the water level's remarks (C267, as its editor writes them) on the
// ground-water sheet, every row of a plate count and every processing step of the microbiology form, and a
// calibration without a meter prints its meter line whole, "SERIAL () MAKE/MODEL:", to be filled in by hand.
void TestSheetFlow::everyStoredLinePrints()
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', 'WG', 2)"), {{QStringLiteral("s"), site}});
    const int sample = int(db.lastInsertId());
    // A heading line and nine remark lines, tokens r1 to r9, joined by CR LF.
    QStringList remarks{QStringLiteral("NOTES:")};
    for (int i = 1; i <= 9; ++i)
        remarks << QStringLiteral("r%1 tape wet at mark, reread twice").arg(i);
    // The level row carries the remarks in C267. One reading marked in use, and the link from the
    // sample through WLIndex, put the level on this sample's sheet.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, casing_volume, C267) VALUES (:s, 'M', '3.2', :r)"),
            {{QStringLiteral("s"), site}, {QStringLiteral("r"), remarks.join(QStringLiteral("\r\n"))}});
    const int wl = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP, "
                           "DTW_FRM_LSD) VALUES (:w, 1, '2026-05-04 08:10:00', -1, '10.4', '8.4')"),
            {{QStringLiteral("w"), wl}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("w"), wl}});
    // A plate count of nine rows and seven processing steps; a pH calibration without a meter.
    QString data, process;
    // Plate count rows are tab-separated with blank cells; row 1 is "10\t1:1\tc1\t \t \n", so each
    // row's c-token is its third cell.
    for (int i = 1; i <= 9; ++i)
        data += QStringLiteral("%1\t1:1\tc%2\t \t \n").arg(i * 10).arg(i);
    // Seven processing steps, tokens step1 to step7.
    for (int i = 1; i <= 7; ++i)
        process += QStringLiteral("step%1\t05/04/2026\t09:0%1\t35\n").arg(i);
    // Guarded by NOT EXISTS because the database is shared and addAlkalinity adds a family row in
    // the same way, so repeated runs never duplicate it.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '31625', 'mb' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '31625' AND parm_fam_cd = 'mb')"));
    // One microbiology and one pH parameter, tied to their detail rows by parm_form_loc.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                           "(:q, 'mbparm1', '31625', '298'), (:q, 'phparm1', '00400', '7.2')"),
            {{QStringLiteral("q"), sample}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, bugparmtype, datatable, "
                           "processtable) VALUES (:q, 'mbparm1', 'REGULAR', :d, :p)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("d"), data + QStringLiteral("^R")},
             {QStringLiteral("p"), process + QStringLiteral("^")}});
    // The pH calibration stores a reading but no meter columns, which is what leaves the meter
    // line to be filled in by hand.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, ph_fld_va1) VALUES "
                           "(:q, 'phparm1', '7.25')"), {{QStringLiteral("q"), sample}});

    const QList<Word> words = print(SheetKind::GroundWater, sample);
    QVERIFY(!words.isEmpty());
    QStringList texts;
    for (const Word& w : words)
        texts << w.text;
    // These tokens are not zero-padded, unlike remarkOfLines's.
    for (int i = 1; i <= 9; ++i) {
        QVERIFY2(texts.contains(QStringLiteral("r%1").arg(i)), qPrintable(QStringLiteral("remarks line %1 missing").arg(i)));
        QVERIFY2(texts.contains(QStringLiteral("c%1").arg(i)), qPrintable(QStringLiteral("count row %1 missing").arg(i)));
    }
    for (int i = 1; i <= 7; ++i)
        QVERIFY2(texts.contains(QStringLiteral("step%1").arg(i)), qPrintable(QStringLiteral("step %1 missing").arg(i)));
    // indexOf gives -1 when "SERIAL" is absent, caught before the three-word slice.
    const qsizetype serial = texts.indexOf(QStringLiteral("SERIAL"));
    QVERIFY2(serial >= 0, qPrintable(texts.join(' ')));
    QCOMPARE(texts.mid(serial, 3), (QStringList{"SERIAL", "()", "MAKE/MODEL:"}));
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
}

int TestSheetFlow::addLevelSample(const QString& remarks)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd, yarb_samp_cm_tx) "
                           "VALUES (:s, '2026-05-04 08:30:00', 'WG', 2, 'Bottles iced')"), {{QStringLiteral("s"), site}});
    const int sample = int(db.lastInsertId());
    // Beyond what everyStoredLinePrints stores, the level row also fills FieldID, C323, C16 and
    // C246, so the form prints those cells too. Returns the sample, not the level.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, casing_volume, FieldID, C323, C16, C246, C267) VALUES "
                           "(:s, 'M', '3.2', 'WL-0504', '2.1', '112.5', 'RKB', :r)"),
            {{QStringLiteral("s"), site}, {QStringLiteral("r"), remarks}});
    const int wl = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP, "
                           "DTW_FRM_LSD) VALUES (:w, 1, '1899-12-30 08:10:00', -1, '10.4', '8.4')"),
            {{QStringLiteral("w"), wl}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("w"), wl}});
    return sample;
}

void TestSheetFlow::addAlkalinity(int sample, const QString& value)
{
    // Guarded like the microbiology family row, so several tests may call this on the shared
    // database.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
    // The parameter and its alkalinity row share the location 'alkparm1'. Titration rows are added
    // by callers, into qw_sample_fldparm_alk_t.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                           "(:q, 'alkparm1', '39086', :v)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("v"), value}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:q, 'alkparm1')"),
            {{QStringLiteral("q"), sample}});
}

void TestSheetFlow::waterLevelRemarksPrintWhole_data()
{
    QTest::addColumn<QString>("remarks");
    // How many r-tokens to look for; 0 for the single-line row.
    QTest::addColumn<int>("lines");
    QTest::newRow("10 lines, 153 characters") << remarkOfLines(10, QStringLiteral(" tape wet")) << 10;
    QTest::newRow("20 lines") << remarkOfLines(20, QStringLiteral(" wet")) << 20;
    QTest::newRow("24 lines") << remarkOfLines(24, QStringLiteral(" wet")) << 24;
    QTest::newRow("31 lines, 254 characters") << remarkOfLines(31, QStringLiteral(" wet")) << 31;
    // 30 lines of "r.. we" ended by CR LF: 6 + 30 × 8 = 246 characters.
    QTest::newRow("31 lines ended by CR LF") << remarkOfLines(30, QStringLiteral(" we"), QStringLiteral("\r\n")) << 30;
    QString oneLine = QStringLiteral("NOTES:");
    // Adds " tape" while the text stays within 255: 6 + 5 × 49 = 251 characters, so 49 words
    // "tape".
    while (oneLine.size() + 5 <= 255)
        oneLine += QStringLiteral(" tape");
    QTest::newRow("255 characters in one line") << oneLine << 0;
}

// The water level's remarks (up to the column's 255 characters, in as many lines as the editor takes)
// print every line; the form's signature lines and every other word stand above the footer, no word on
// another.
void TestSheetFlow::waterLevelRemarksPrintWhole()
{
    QFETCH(QString, remarks);
    QFETCH(int, lines);
    // Keeps every data row within the column's 255 characters, which remarkOfLines does not check.
    QVERIFY(remarks.size() <= 255);
    const QList<Word> words = print(SheetKind::GroundWater, addLevelSample(remarks));
    QVERIFY(!words.isEmpty());
    QMap<QString, int> seen;
    for (const Word& w : words)
        ++seen[w.text];
    for (int i = 1; i <= lines; ++i) {
        const QString token = QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(seen.value(token) == 1, qPrintable(QStringLiteral("remarks line %1 printed %2 times").arg(i).arg(seen.value(token))));
    }
    // For the single line, every "tape" must print: 49 of them.
    if (lines == 0)
        QCOMPARE(seen.value(QStringLiteral("tape")), remarks.count(QStringLiteral("tape")));
    QCOMPARE(seen.value(QStringLiteral("NOTES:")), 1);
    // The lines to sign below the remarks, on the form's page.
    const auto form = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == QLatin1String("NOTE"); });
    QVERIFY(form != words.end());
    for (const char* caption : {"MEASURED", "COMPILED", "CHECKED"})
        QVERIFY2(std::count_if(words.begin(), words.end(), [&](const Word& w) {
                     return w.page == form->page && w.text == QLatin1String(caption);
                 }) == 1,
                 caption);
    // Words of every page, not only the form's, must end above the footer.
    const QString low = footerClash(words);
    QVERIFY2(low.isEmpty(), qPrintable(low));
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
}

void TestSheetFlow::waterLevelBlockUnderItsOwnHeading_data()
{
    QTest::addColumn<QString>("before");
    // Each row prints a different block before the water-level form.
    QTest::newRow("after the alkalinity") << QStringLiteral("alkalinity");
    QTest::newRow("after the calibrations") << QStringLiteral("calibrations");
    QTest::newRow("after the comments") << QStringLiteral("comments");
}

// The page on which the water-level form starts is no other block's continuation.
void TestSheetFlow::waterLevelBlockUnderItsOwnHeading()
{
    QFETCH(QString, before);
    // A short remark, so the form's own length does not decide where it starts.
    const int sample = addLevelSample(QStringLiteral("Cap replaced"));
    if (before == QLatin1String("alkalinity")) {
        addAlkalinity(sample, QStringLiteral("123"));
        // The titration in use, with a single-row table.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                               "alk_fld_va, titration_table) VALUES (:q, 1, -1, '125', '8.1\n0\n0\n^')"),
                {{QStringLiteral("q"), sample}});
    } else if (before == QLatin1String("calibrations")) {
        // A pH parameter and its calibration at 'gwphfldparm1'.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'gwphfldparm1', '00400', '7.2')"), {{QStringLiteral("q"), sample}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, ph_fld_va1) VALUES "
                               "(:q, 'gwphfldparm1', '7.25')"), {{QStringLiteral("q"), sample}});
    }
    const QList<Word> words = print(SheetKind::GroundWater, sample);
    QVERIFY(!words.isEmpty());
    const auto form = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text == QLatin1String("NOTE"); });
    QVERIFY2(form != words.end(), "no water-level form");
    QStringList page;
    for (const Word& w : words)
        if (w.page == form->page)
            page << w.text;
    // A "(continued)" word on the form's page would mean another block goes on there.
    QVERIFY2(!page.contains(QStringLiteral("(continued)")), qPrintable(page.join(QLatin1Char(' '))));
    // The block before it did print, on an earlier page.
    const QString mark = before == QLatin1String("alkalinity") ? QStringLiteral("Alkalinity")
                         : before == QLatin1String("calibrations") ? QStringLiteral("CALIBRATIONS")
                                                                   : QStringLiteral("iced");
    // The chosen block must print on a page before the form's.
    QVERIFY(std::any_of(words.begin(), words.end(),
                        [&](const Word& w) { return w.text == mark && w.page < form->page; }));
}

// Titration readings written with 15 significant digits (as the titration windows may store them): every
// cell printed whole in its own column, no two words on one another, in both titrations' columns.
void TestSheetFlow::titrationCellsFitTheirColumns()
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', 'WG', 2)"), {{QStringLiteral("s"), site}});
    const int sample = int(db.lastInsertId());
    addAlkalinity(sample, QStringLiteral("123.456789012345"));
    QStringList cells;
    for (int t = 1; t <= 2; ++t) {
        QString packed;
        for (int i = 0; i < 20; ++i) {
            // For t = 1, i = 0: ph "8.11234567890123" (15 digits), titrant "100.100000000000" (15)
            // and slope "-0.123456789012345" (16).
            const QString ph = QStringLiteral("8.%1%2").arg(t).arg(1234567890123LL + i * 7919LL);
            const QString titrant = QStringLiteral("%1.%2").arg(100 + i).arg(t * 100000000000LL + i * 3);
            const QString slope = QStringLiteral("-0.%1%2").arg(t).arg(23456789012345LL + i);
            cells << ph << titrant << slope;
            // Each row's three cells are separated by CR LF and ended by "^".
            packed += ph + QStringLiteral("\r\n") + titrant + QStringLiteral("\r\n") + slope + QStringLiteral("\r\n^");
        }
        // Two titrations; only the second has use_titration_fg -1.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                               "titrator_type_cd, alk_fld_va, bcarb_fld_va, carb_fld_va, titration_table) VALUES "
                               "(:q, :n, :u, 'Digital Titrator', '123.456789012345', '150.567890123456', "
                               "'0.00123456789012345', :t)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("n"), t}, {QStringLiteral("u"), t == 2 ? -1 : 0},
                 {QStringLiteral("t"), packed}});
    }
    // Confirms that every generated cell really carries at least 15 digits before anything is
    // printed.
    for (const QString& c : cells)
        QVERIFY2(c.count(QRegularExpression(QStringLiteral("\\d"))) >= 15, qPrintable(c));
    const QList<Word> words = print(SheetKind::GroundWater, sample);
    QVERIFY(!words.isEmpty());
    QMap<QString, int> seen;
    for (const Word& w : words)
        ++seen[w.text];
    for (const QString& c : cells)
        QVERIFY2(seen.value(c) == 1, qPrintable(c + QStringLiteral(" printed %1 times whole").arg(seen.value(c))));
    // The carbonate value of the row written here, looked up as a whole word.
    QVERIFY2(seen.value(QStringLiteral("0.00123456789012345")) >= 1, "the titration used's carbonate is cut");
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
    const QString low = footerClash(words);
    QVERIFY2(low.isEmpty(), qPrintable(low));
}

// A field parameter whose comment is longer than a page (6,000 characters, stored by other means than the
// forms): its row goes on over the next page, every word printed once, in order, none in the footer.
void TestSheetFlow::rowTallerThanAPageGoesOn()
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', 'WG', 2)"), {{QStringLiteral("s"), site}});
    const int sample = int(db.lastInsertId());
    QStringList comment;
    // The string is rejoined on each pass. 1000 tokens give 5999 characters, so the loop stops at
    // 1001 tokens and 6005 characters.
    for (int i = 1; comment.join(QLatin1Char(' ')).size() < 6000; ++i)
        comment << QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
    // An empty method code; the long text goes into result_cm.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, result_cm) "
                           "VALUES (:q, 'gwphfldparm1', '00400', '', '7.2', :c)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("c"), comment.join(QLatin1Char(' '))}});
    const QList<Word> words = print(SheetKind::GroundWater, sample);
    QVERIFY(!words.isEmpty());
    QStringList printed;
    int lastPage = 0;
    static const QRegularExpression tokenRe(QStringLiteral("^k\\d{4}$"));
    for (const Word& w : words)
        if (tokenRe.match(w.text).hasMatch()) {
            printed << w.text;
            lastPage = w.page;
        }
    // Same count and order: no word lost or repeated where the row breaks between pages.
    QCOMPARE(printed.size(), comment.size());
    QCOMPARE(printed, comment);
    // Any token on a later page shows the row went on past the first page.
    QVERIFY(lastPage > 1);
    const QString low = footerClash(words);
    QVERIFY2(low.isEmpty(), qPrintable(low));
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
}

// Twelve field parameters with comments of 300 characters run on to a second page: that page goes on
// under "FIELD PARAMETERS (continued)" and the table's header row, as the other blocks' tables do, and the
// rows follow it.
void TestSheetFlow::fieldParametersContinueUnderTheirHeading()
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', 'WG', 2)"), {{QStringLiteral("s"), site}});
    const int sample = int(db.lastInsertId());
    // Twelve form locations, one parameter row each.
    const char* places[] = {"gwwtfldparm1", "gwphfldparm1", "gwscfldparm1", "gwdofldparm1", "gwturfldparm1",
                            "gwbpfldparm1", "gwslsnffldparm1", "gwalkfldparm1", "gwbcarbfldparm1", "gwcarbfldparm1",
                            "gwmbfldparm1", "gwmbfldparm2"};
    for (int i = 1; i <= 12; ++i) {
        QString comment = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
        // Grows by " slack" while within 300 characters: 3 + 6 × 49 = 297.
        while (comment.size() + 6 <= 300)
            comment += QStringLiteral(" slack");
        // Every row uses the same parameter code; the values run 7.1 to 7.12 and the p-token
        // starts each comment.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, "
                               "result_cm) VALUES (:q, :p, '00400', '', :v, :c)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("p"), QLatin1String(places[i - 1])},
                 {QStringLiteral("v"), QStringLiteral("7.%1").arg(i)},
                 {QStringLiteral("c"), comment}});
    }
    // Laid out without writing a PDF, so the document's own items can be read in their layout
    // order.
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, sample, doc));
    // Each page's text items from the top down.
    const auto texts = [&](int page) {
        QList<brix::report::TextItem> items;
        for (const brix::report::Item& it : doc.page(page).items)
            if (const auto* t = std::get_if<brix::report::TextItem>(&it))
                items << *t;
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
        return items;
    };
    int rowsPage = -1;  // the page where the rows go on
    // Pages are indexed from 0, so starting at 1 skips the first page. The regex matches p02 to
    // p12 only, and the first page after it holding one of them is where the rows go on.
    for (int p = 1; p < doc.pageCount() && rowsPage < 0; ++p)
        for (const auto& t : texts(p))
            if (QRegularExpression(QStringLiteral("\\bp(0[2-9]|1[0-2])\\b")).match(t.text).hasMatch())
                rowsPage = p;
    QVERIFY2(rowsPage > 0, "the field parameters do not run on to a second page");
    QStringList order;
    for (const auto& t : texts(rowsPage))
        if (t.rect.top() > 8)  // below the page's header line
            order << t.text;
    const qsizetype heading = order.indexOf(QStringLiteral("FIELD PARAMETERS (continued)"));
    // If either text is missing, the checks below fail: a missing heading gives -1, and a missing
    // "Parameter" makes heading < head false.
    const qsizetype head = order.indexOf(QStringLiteral("Parameter"));
    QVERIFY2(heading >= 0, qPrintable(order.mid(0, 8).join(QStringLiteral(" | "))));
    QVERIFY2(heading < head, qPrintable(order.mid(0, 8).join(QStringLiteral(" | "))));
    // The first item carrying any p-token is the first continued row, which must come after the
    // header row.
    const auto firstRow = std::find_if(order.cbegin(), order.cend(), [](const QString& t) {
        return t.contains(QRegularExpression(QStringLiteral("\\bp\\d\\d\\b")));
    });
    QVERIFY2(firstRow - order.cbegin() > head, qPrintable(order.mid(0, 8).join(QStringLiteral(" | "))));
    // Printed, the heading and the rows stand clear of one another and of the footer.
    const QList<Word> words = print(SheetKind::GroundWater, sample);
    QVERIFY(!words.isEmpty());
    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
    const QString low = footerClash(words);
    QVERIFY2(low.isEmpty(), qPrintable(low));
}

// Builds the test application and runs the slots; the moc include supplies Q_OBJECT's code for a
// class declared in this .cpp.
QTEST_MAIN(TestSheetFlow)
#include "test_sheetflow.moc"
