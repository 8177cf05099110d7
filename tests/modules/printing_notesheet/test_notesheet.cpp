// The water-level note sheet: which readings and which reported level it prints (table), the values and
// code descriptions it reads from a real database, the sheet's text in a PDF, and the entry.

#include "DMprintSrc.h"
#include "WLPrintFNSformsrc.h"

#include "common/entries/Rinshaw.h"
#include "platform/loader/library.h"
#include "platform/report/report.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QtTest>

using namespace notesheet;

namespace {

// Builds one reading as fillreadings receives it. The clock time is joined to the date 1899-12-30
// and given seconds, so "09:05" becomes "1899-12-30 09:05:00" before it is parsed. Hold is set to
// "10 " and cut to " 1.5", both with padding, so the readings test can check that they print
// trimmed as "10" and "1.5".
ReadingRow row(int seq, const QString& time, bool use, const QString& mp, const QString& lsd, const QString& msl)
{
    ReadingRow r;
    r.wl_sequ_num = seq;
    bool ok = false;
    r.DTW_TIME = brix::text::isoToTDateTime(QStringLiteral("1899-12-30 ") + time + QStringLiteral(":00"), &ok);
    r.use = use;
    r.hold = QStringLiteral("10 ");
    r.cut = QStringLiteral(" 1.5");
    r.frmMp = mp;
    r.frmLsd = lsd;
    r.frmMsl = msl;
    return r;
}

}  // namespace

// One database, made in initTestCase, serves every test. m_level is a fully filled level with four
// readings, and m_bare is a level with only a site and a level type.
class TestNoteSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readings_data();
    void readings();
    void loadFromDatabase();
    void sheetText();
    void remarksPrintEveryLine();
    void remarksKeepTheSheetWhole_data();
    void remarksKeepTheSheetWhole();
    void readingCellsPrintWhole();
    void captionsOverTheirItems_data();
    void captionsOverTheirItems();
    void entry();

private:
    // Owns the temporary program and its database for the whole run. The tests after initTestCase
    // read from it and add rows to it.
    std::unique_ptr<brixtest::TempProgram> m_program;
    // Id of the level that has every item filled and readings with sequence numbers 1 to 4.
    int m_level = 0;
    // Id of the level that holds only site_id and C243 'L', with no date and no readings.
    int m_bare = 0;
};

// Sets up the shared data. Descriptions are given for codes 243 'M' and 239 'S' but not for 238,
// so the sheet has one code with no description. Labels and site columns are padded with spaces,
// which loadFromDatabase expects to be trimmed. Agency and site number are expected to be joined
// by a single space.
void TestNoteSheet::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    QVERIFY(m_program->installTestLibraries({}));
    const brix::db::Connection db = m_program->db();
    // Clearing these codes first keeps the inserts from stacking on existing rows. It also leaves
    // C238's value 'Z9' with no description.
    db.exec(QStringLiteral("DELETE FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE IN ('243', '239', '238')"));
    db.exec(QStringLiteral("INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) VALUES "
                           "('243', 'M', ' Below measuring point '), ('239', 'S', 'Steel tape')"));
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES "
                           "(' ZZZZ ', '390040075000001 ', ' Well forty ')"));
    // The new site's id becomes site_id for both levels inserted below.
    const int site = int(db.lastInsertId());
    // Every item a value of its own, so that a box showing another item's value is seen.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, well_lvl_dt, FieldID, C323, C16, C243, C239, C238, "
                           "C244, C245, C246, C247, C248, C249, C276, C858, C402, C267) VALUES (:s, "
                           "'2024-05-17 14:05:00', 'FLD-7', '1.5', '100', 'M', 'S', 'Z9', 'O', 'NAVD88', 'JQD', "
                           "'ZYYY', '2', 'TAPE-3', '1', 'Y', 'EST', 'Cap was loose')"),
            {{QStringLiteral("s"), site}});
    // Every reading inserted by the lambda below is tied to this level through WLSAMPLEINDEX.
    m_level = int(db.lastInsertId());
    // Inserts one reading of m_level. Hold is always '10' and cut '1.75', which sheetText expects
    // on each printed line. Use is passed as an integer, with -1 for in use and 0 for not, and
    // loadFromDatabase expects -1 to come back as true.
    const auto reading = [&](int seq, const char* time, int use, const char* mp, const char* lsd, const char* msl) {
        db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_HOLD, "
                               "DTW_CUT, DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL) VALUES (:n, :q, :t, :u, '10', '1.75', "
                               ":mp, :lsd, :msl)"),
                {{QStringLiteral("n"), m_level}, {QStringLiteral("q"), seq}, {QStringLiteral("t"), QString::fromLatin1(time)},
                 {QStringLiteral("u"), use}, {QStringLiteral("mp"), QString::fromLatin1(mp)},
                 {QStringLiteral("lsd"), QString::fromLatin1(lsd)}, {QStringLiteral("msl"), QString::fromLatin1(msl)}});
    };
    // Stored out of order: the sheet sorts by sequence number.
    reading(2, "1899-12-30 14:07:00", -1, "8.25", "6.75", "93.25");
    // Reading 1 is stored after reading 2, yet loadFromDatabase expects it on the first line at
    // 14:05.
    reading(1, "1899-12-30 14:05:00", 0, "8.31", "6.81", "93.19");
    reading(3, "1899-12-30 14:09:00", 0, "8.27", "6.77", "93.23");
    // Reading 4 carries values, 44.44, that appear nowhere else, so sheetText can show that they
    // never print: the sheet has three lines.
    reading(4, "1899-12-30 14:11:00", 0, "44.44", "44.44", "44.44");
    // A level with just a site and type 'L', used to check that missing columns load as empty
    // text.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243) VALUES (:s, 'L')"), {{QStringLiteral("s"), site}});
    m_bare = int(db.lastInsertId());
}

void TestNoteSheet::readings_data()
{
    QTest::addColumn<QList<ReadingRow>>("rows");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("times");  // of lines 1 to 3
    QTest::addColumn<QString>("uses");       // of lines 1 to 3

    const ReadingRow r1 = row(1, "09:05", false, "8.31", "6.81", "93.19");
    // The padded MP " 8.25 " is expected back as "8.25" in the "M, second in use" row.
    const ReadingRow r2 = row(2, "09:10", true, " 8.25 ", "6.75", "93.25");
    const ReadingRow r3 = row(3, "09:15", false, "8.27", "6.77", "93.23");
    // Sequence number 4, which has no line of its own on the sheet.
    const ReadingRow r4 = row(4, "09:20", false, "44.4", "44.4", "44.4");
    const QStringList t123{"09:05", "09:10", "09:15"};
    QTest::newRow("M, second in use") << QList<ReadingRow>{r1, r2, r3} << "M" << "C241" << "8.25" << t123 << "010";
    QTest::newRow("L, second in use") << QList<ReadingRow>{r1, r2, r3} << "L" << "C237" << "6.75" << t123 << "010";
    QTest::newRow("S, second in use") << QList<ReadingRow>{r1, r2, r3} << "S" << "C242" << "93.25" << t123 << "010";
    ReadingRow r2off = r2;
    r2off.use = false;
    // With no reading in use, the item is still named for type M, but the value stays empty.
    QTest::newRow("none in use") << QList<ReadingRow>{r1, r2off, r3} << "M" << "C241" << "" << t123 << "000";
    // A type other than M, L or S names no item and gives no value, though the lines still print.
    QTest::newRow("other type") << QList<ReadingRow>{r1, r2, r3} << "Q" << "" << "" << t123 << "010";
    // Lowercase "m" does not match "M", so no item is named.
    QTest::newRow("type compared exactly") << QList<ReadingRow>{r1, r2, r3} << "m" << "" << "" << t123 << "010";
    // An empty list leaves all three lines blank and no line in use.
    QTest::newRow("no readings") << QList<ReadingRow>{} << "M" << "" << "" << QStringList{"", "", ""} << "000";
    QTest::newRow("reading 4 gets no line") << QList<ReadingRow>{r1, r3, r4} << "M" << "C241" << "" 
                                            << QStringList{"09:05", "", "09:15"} << "000";
    ReadingRow r3on = r3;
    r3on.use = true;
    // With readings 2 and 3 both in use, the value comes from reading 3 (6.77 under type L). The
    // later one decides.
    QTest::newRow("last in use wins") << QList<ReadingRow>{r1, r2, r3on} << "L" << "C237" << "6.77" << t123 << "011";
    ReadingRow noTime = r1;
    noTime.DTW_TIME.reset();
    QTest::newRow("reading without time") << QList<ReadingRow>{noTime} << "M" << "C241" << ""
                                          << QStringList{"", "", ""} << "000";
}

void TestNoteSheet::readings()
{
    QFETCH(QList<ReadingRow>, rows);
    QFETCH(QString, type);
    QFETCH(QString, item);
    QFETCH(QString, value);
    QFETCH(QStringList, times);
    QFETCH(QString, uses);

    const ReadingLabels out = fillreadings(rows, type);
    QCOMPARE(out.WLHARVPARAM, item);
    QCOMPARE(out.WLvalue, value);
    QString gotUses;
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(out.dtw[size_t(k)].time, times.at(k));
        gotUses += out.dtw[size_t(k)].use ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(gotUses, uses);
    // Values are printed trimmed, and no line holds reading 4.
    for (const ReadingLine& line : out.dtw) {
        QVERIFY(line.frmMp != QLatin1String("44.4"));
        QCOMPARE(line.frmMp, line.frmMp.trimmed());
        // Hold and cut are checked only on lines that have a time, because unfilled lines are not
        // expected to carry them.
        if (!line.time.isEmpty()) {
            QCOMPARE(line.hold, QStringLiteral("10"));
            QCOMPARE(line.cut, QStringLiteral("1.5"));
        }
    }
}

// Loads through Tdmprint. An id that matches no level (m_level + 1000) yields no sheet. For the
// full level, the stored "2024-05-17 14:05:00" is expected as date "05/17/2024" and time "14:05".
// Type M selects C241 with reading 2's MP value, 8.25.
void TestNoteSheet::loadFromDatabase()
{
    const Tdmprint dm(m_program->db());
    QVERIFY(!dm.load(m_level + 1000));

    const std::optional<NoteSheet> s = dm.load(m_level);
    QVERIFY(s);
    QCOMPARE(s->c1, QStringLiteral("ZZZZ 390040075000001"));
    QCOMPARE(s->stationname, QStringLiteral("Well forty"));
    QCOMPARE(s->date, QStringLiteral("05/17/2024"));
    QCOMPARE(s->time, QStringLiteral("14:05"));
    QCOMPARE(s->lbC243, QStringLiteral("Below measuring point"));
    QCOMPARE(s->lbC239, QStringLiteral("Steel tape"));
    // A code missing from the list keeps its code and gets no description.
    QCOMPARE(s->C238, QStringLiteral("Z9"));
    QCOMPARE(s->lbC238, QString());
    // The readings were stored in order 2, 1, 3 and come back sorted as 14:05, 14:07, 14:09.
    QCOMPARE(s->readings.dtw[0].time, QStringLiteral("14:05"));
    QCOMPARE(s->readings.dtw[1].time, QStringLiteral("14:07"));
    QCOMPARE(s->readings.dtw[2].time, QStringLiteral("14:09"));
    QVERIFY(s->readings.dtw[1].use);
    QCOMPARE(s->readings.WLHARVPARAM, QStringLiteral("C241"));
    QCOMPARE(s->readings.WLvalue, QStringLiteral("8.25"));

    // A level with no readings and no date still loads; its site columns that are NULL give no "NULL" text.
    const std::optional<NoteSheet> bare = dm.load(m_bare);
    // The sheet loads even though the level has no date and no readings.
    QVERIFY(bare);
    QCOMPARE(bare->date, QString());
    QCOMPARE(bare->readings.WLHARVPARAM, QString());
    QCOMPARE(bare->readings.dtw[0].time, QString());
}

// Loads the full level, builds the sheet as a single page, writes it to PDF and checks the
// extracted text. lineWith returns the first text line containing the given part, with its
// whitespace collapsed, or an empty string if no line contains it.
void TestNoteSheet::sheetText()
{
    const std::optional<NoteSheet> s = Tdmprint(m_program->db()).load(m_level);
    QVERIFY(s);
    const brix::report::Document doc = buildNoteSheet(*s);
    QCOMPARE(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    QVERIFY2(brix::report::writePdf(doc, pdf, &error), qPrintable(error));
    const QString text = brixtest::pdfText(pdf);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto lineWith = [&](const QString& part) {
        for (const QString& l : lines)
            if (l.simplified().contains(part))
                return l.simplified();
        return QString();
    };
    QVERIFY2(text.contains(QStringLiteral("GROUND-WATER LEVEL NOTE SHEET")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("ZZZZ 390040075000001")));
    QVERIFY(text.contains(QStringLiteral("Well forty")));
    QVERIFY(text.contains(QStringLiteral("M Below measuring point")));
    QVERIFY(text.contains(QStringLiteral("Z9")));
    QVERIFY(text.contains(QStringLiteral("Cap was loose")));
    // Setting NOTESHEET_PDF keeps a copy of the generated PDF for inspection. The test does not
    // depend on it.
    if (!qEnvironmentVariableIsEmpty("NOTESHEET_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("NOTESHEET_PDF"));
    // The three readings, each on its own line with its check box; reading 4 nowhere.
    QCOMPARE(lineWith(QStringLiteral("1 14:05")), QStringLiteral("1 14:05 \u2610 10 1.75 8.31 6.81 93.19"));
    QCOMPARE(lineWith(QStringLiteral("14:07")), QStringLiteral("2 14:07 \u2612 10 1.75 8.25 6.75 93.25"));
    QCOMPARE(lineWith(QStringLiteral("14:09")), QStringLiteral("3 14:09 \u2610 10 1.75 8.27 6.77 93.23"));
    QVERIFY(!text.contains(QStringLiteral("14:11")));
    QVERIFY(!text.contains(QStringLiteral("44.44")));
    // The reported item and value by the level type.
    int at = lines.indexOf(lines.filter(QStringLiteral("REPORTED ITEM")).value(0));
    QVERIFY2(at >= 0, qPrintable(text));
    while (++at < lines.size() && lines.at(at).trimmed().isEmpty()) {
    }
    QVERIFY(at < lines.size());
    QVERIFY2(lines.at(at).simplified().startsWith(QStringLiteral("C241 8.25")), qPrintable(lines.at(at)));
    // Field ID and date also on the stub; the person measuring also on the line to sign.
    QCOMPARE(text.count(QStringLiteral("FLD-7")), 2);
    QCOMPARE(text.count(QStringLiteral("05/17/2024")), 2);
    QCOMPARE(text.count(QStringLiteral("JQD")), 2);
    // The tape identifier is printed once only.
    QCOMPARE(text.count(QStringLiteral("TAPE-3")), 1);
}

// Remarks of many lines, as the level editor writes them ("NOTES:" and a line each, 255 characters in
// all): every line is printed, the box growing to hold them.
void TestNoteSheet::remarksPrintEveryLine()
{
    // The remarks come to 231 characters: "NOTES:" is 6, and each of the nine lines is 23
    // characters plus CR LF (25 × 9). That stays within the column's 255.
    const brix::db::Connection db = m_program->db();
    QStringList remarks{QStringLiteral("NOTES:")};
    for (int i = 1; i <= 9; ++i)
        remarks << QStringLiteral("r%1 wet tape, read again").arg(i);
    const QString c267 = remarks.join(QStringLiteral("\r\n"));
    QVERIFY(c267.size() <= 255);
    // Copies m_level's site into a new level of type 'L' whose C267 holds the remarks. The new
    // level's id then comes from lastInsertId.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, C267) SELECT site_id, 'L', :r FROM gw_level WHERE "
                           "WLSAMPLEINDEX = :n"),
            {{QStringLiteral("r"), c267}, {QStringLiteral("n"), m_level}});
    const std::optional<NoteSheet> s = Tdmprint(db).load(int(db.lastInsertId()));
    QVERIFY(s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("remarks.pdf"));
    QString error;
    QVERIFY2(brix::report::writePdf(buildNoteSheet(*s), pdf, &error), qPrintable(error));
    const QString text = brixtest::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("NOTES:")), qPrintable(text));
    for (int i = 1; i <= 9; ++i)
        QVERIFY2(text.contains(QStringLiteral("r%1 wet tape, read again").arg(i)), qPrintable(text));
}

// notes() builds "NOTES:" followed by, for each line, the line end, a two-digit token "rNN" and
// the filler. For example, 31 lines with " wet" and "\n" give 6 + 31 × 8 = 254 characters. The int
// column counts how many rNN tokens must each print once.
void TestNoteSheet::remarksKeepTheSheetWhole_data()
{
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<int>("lines");  // numbered lines "rNN" in it
    const auto notes = [](int lines, const QString& filler, const QString& end) {
        QString t = QStringLiteral("NOTES:");
        for (int i = 1; i <= lines; ++i)
            t += end + QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')) + filler;
        return t;
    };
    QTest::newRow("16 lines, 134 characters") << notes(16, QStringLiteral(" ok"), QStringLiteral("\n")) << 16;
    QTest::newRow("18 lines") << notes(18, QStringLiteral(" ok"), QStringLiteral("\n")) << 18;
    QTest::newRow("24 lines") << notes(24, QStringLiteral(" ok"), QStringLiteral("\n")) << 24;
    QTest::newRow("31 lines, 254 characters") << notes(31, QStringLiteral(" wet"), QStringLiteral("\n")) << 31;
    QTest::newRow("30 lines ended by CR LF") << notes(30, QStringLiteral(" we"), QStringLiteral("\r\n")) << 30;
    // "NOTES:" plus 124 times "\nx" comes to 254 characters in 125 lines. It has no rNN tokens, so
    // the count is 0.
    QTest::newRow("125 lines of one letter") << notes(0, QString(), QString()) + QString(QStringLiteral("\nx")).repeated(124) << 0;
    QString oneLine = QStringLiteral("NOTES:");
    // Appends " tape" while the result stays within 255: 6 + 5 × 49 = 251, and a fiftieth would
    // reach 256. That gives 49 words "tape" on one line.
    while (oneLine.size() + 5 <= 255)
        oneLine += QStringLiteral(" tape");
    QTest::newRow("255 characters in one line") << oneLine << 0;
}

// Remarks of up to the column's 255 characters, in as many lines as they take, print every line on the
// one sheet, with the signature lines and the stub below them; no word comes within the printer's margin
// (18 pt) of the paper's edge, none stands on another.
void TestNoteSheet::remarksKeepTheSheetWhole()
{
    QFETCH(QString, remarks);
    QFETCH(int, lines);
    QVERIFY(remarks.size() <= 255);
    const brix::db::Connection db = m_program->db();
    // The new level has FieldID 'FLD-8', a date and both heights. The stub checks below look for
    // these.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, FieldID, well_lvl_dt, C323, C16, C267) SELECT site_id, 'L', "
                           "'FLD-8', '2024-05-17 14:05:00', '1.5', '100', :r FROM gw_level WHERE WLSAMPLEINDEX = :n"),
            {{QStringLiteral("r"), remarks}, {QStringLiteral("n"), m_level}});
    const std::optional<NoteSheet> s = Tdmprint(db).load(int(db.lastInsertId()));
    QVERIFY(s);
    const brix::report::Document doc = buildNoteSheet(*s);
    QCOMPARE(doc.pageCount(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("remarks.pdf"));
    QString error;
    QVERIFY2(brix::report::writePdf(doc, pdf, &error), qPrintable(error));
    if (!qEnvironmentVariableIsEmpty("NOTESHEET_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("NOTESHEET_PDF"));
    const QList<brixtest::PdfWord> words = brixtest::pdfWordBoxes(pdf);
    QVERIFY(!words.isEmpty());
    QStringList texts;
    for (const brixtest::PdfWord& w : words) {
        texts << w.text;
        QCOMPARE(w.page, 1);
        // The 612 × 792 pt page with an 18 pt margin on every side. Every word box must lie inside
        // it.
        const QRectF inside(18, 18, 612 - 36, 792 - 36);
        QVERIFY2(inside.contains(w.box), qPrintable(QStringLiteral("\"%1\" at (%2,%3)-(%4,%5) is within 18 pt of the edge")
                                                       .arg(w.text).arg(w.box.left()).arg(w.box.top())
                                                       .arg(w.box.right()).arg(w.box.bottom())));
    }
    // Each numbered line must appear exactly once as a word. Zero would mean it was lost, and two
    // would mean it was printed twice.
    for (int i = 1; i <= lines; ++i) {
        const QString token = QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(texts.count(token) == 1, qPrintable(token + QStringLiteral(" printed %1 times").arg(texts.count(token))));
    }
    QCOMPARE(texts.count(QStringLiteral("NOTES:")), 1);
    // Rows without numbered lines are checked by word count instead: each "tape" and each "x" in
    // the remarks must appear as a printed word.
    if (lines == 0) {
        QCOMPARE(texts.count(QStringLiteral("tape")), int(remarks.count(QStringLiteral("tape"))));
        QCOMPARE(texts.count(QStringLiteral("x")), int(remarks.count(QStringLiteral("\nx"))));
    }
    // The stub: field id and date again, the two heights; the three lines to sign.
    int fieldIds = 0;
    // Counts neighbouring "FIELD" "ID" word pairs. Two are expected, one on the form and one on
    // the stub.
    for (int i = 0; i + 1 < texts.size(); ++i)
        fieldIds += texts.at(i) == QLatin1String("FIELD") && texts.at(i + 1) == QLatin1String("ID");
    QCOMPARE(fieldIds, 2);
    QCOMPARE(texts.count(QStringLiteral("FLD-8")), 2);
    QCOMPARE(texts.count(QStringLiteral("HEIGHT")), 2 + 1);  // the table's caption, the form's box, the stub
    for (const char* caption : {"MEASURED", "COMPILED", "CHECKED"})
        QVERIFY2(texts.count(QLatin1String(caption)) == 1, caption);
    // Compares every pair of words. Overlaps up to 1 pt wide or 1.5 pt tall pass, so words that
    // merely touch are not counted as one standing on another.
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const QRectF both = words[i].box.intersected(words[j].box);
            QVERIFY2(both.width() <= 1.0 || both.height() <= 1.5,
                     qPrintable(QStringLiteral("\"%1\" on \"%2\"").arg(words[i].text, words[j].text)));
        }
}

// Readings of 15 significant digits (as the readings form may compute them) stand whole in their cells of
// the depth-to-water table, none on its neighbour.
void TestNoteSheet::readingCellsPrintWhole()
{
    // The sheet is filled by hand, with no database, and every line gets the same five values.
    // Each value must then appear exactly three times as a single word, so a wrapped or cut value
    // fails the count.
    NoteSheet s;
    s.C243 = QStringLiteral("M");
    const QStringList values{QStringLiteral("123.456789012345"), QStringLiteral("1.23456789012345"),
                             QStringLiteral("9876.54321098765"), QStringLiteral("-12.3456789012345"),
                             QStringLiteral("4321.09876543210")};
    for (ReadingLine& line : s.readings.dtw) {
        line.time = QStringLiteral("14:05");
        line.hold = values[0];
        line.cut = values[1];
        line.frmMp = values[2];
        line.frmLsd = values[3];
        line.frmMsl = values[4];
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cells.pdf"));
    QVERIFY(brix::report::writePdf(buildNoteSheet(s), pdf));
    const QList<brixtest::PdfWord> words = brixtest::pdfWordBoxes(pdf);
    QStringList texts;
    for (const brixtest::PdfWord& w : words)
        texts << w.text;
    for (const QString& v : values)
        QVERIFY2(texts.count(v) == 3, qPrintable(v + QStringLiteral(" printed whole %1 times").arg(texts.count(v))));
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const QRectF both = words[i].box.intersected(words[j].box);
            QVERIFY2(both.width() <= 1.0 || both.height() <= 1.5,
                     qPrintable(QStringLiteral("\"%1\" on \"%2\"").arg(words[i].text, words[j].text)));
        }
}

// Each row names a caption and how the value printed under it begins. Descriptions follow their
// code, as in "S Steel tape".
void TestNoteSheet::captionsOverTheirItems_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");  // how the printed value starts (long descriptions are cut)
    QTest::newRow("station") << "STATION NUMBER" << "ZZZZ 390040075000001";
    QTest::newRow("name") << "STATION NAME" << "Well forty";
    QTest::newRow("field id") << "FIELD ID" << "FLD-7";
    QTest::newRow("C235") << "DATE  C235" << "05/17/2024";
    QTest::newRow("C709") << "TIME  C709" << "14:05";
    QTest::newRow("C402") << "TIME DATUM  C402" << "EST";
    QTest::newRow("C243") << "LEVEL TYPE  C243" << "M Below measuring point";
    QTest::newRow("C245") << "ALTITUDE DATUM  C245" << "NAVD88 North American";
    QTest::newRow("C238") << "SITE STATUS  C238" << "Z9";
    QTest::newRow("C239") << "METHOD OF MEASUREMENT  C239" << "S Steel tape";
    QTest::newRow("C276") << "WATER-LEVEL ACCURACY  C276" << "1 Nearest tenth of a foot";
    QTest::newRow("C244 source of the data") << "SOURCE OF WATER-LEVEL DATA  C244" << "O Reported by owner";
    QTest::newRow("C247 measuring agency") << "MEASURING AGENCY  C247" << "ZYYY";
    QTest::newRow("C246 person measuring") << "PERSON MEASURING  C246" << "JQD";
    QTest::newRow("C249 tape") << "TAPE / LEVEL IDENTIFIER  C249" << "TAPE-3";
    // By meaning alone: the agency box holds the agency, the tape box the tape.
    QTest::newRow("measuring agency") << "MEASURING AGENCY" << "ZYYY";
    QTest::newRow("tape") << "TAPE" << "TAPE-3";
    QTest::newRow("C248") << "MP SEQUENCE NUMBER  C248" << "2";
    QTest::newRow("C858") << "RECORD READY FOR WEB  C858" << "Y Ready for web";
    QTest::newRow("C323") << "MP HEIGHT  C323" << "1.5";
    QTest::newRow("C16") << "LSD ALTITUDE  C16" << "100";
    QTest::newRow("C267") << "REMARKS  C267" << "Cap was loose";
    // An empty value selects the signature check in captionsOverTheirItems instead of a box check.
    QTest::newRow("signed by the person measuring") << "MEASURED BY" << QString();
}

// Each box's caption names the item printed in it (a box that printed another item's value, the source of
// the data under "measuring agency" or the person under "tape", is caught here).
void TestNoteSheet::captionsOverTheirItems()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    const std::optional<NoteSheet> s = Tdmprint(m_program->db()).load(m_level);
    QVERIFY(s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(brix::report::writePdf(buildNoteSheet(*s), pdf));
    // Uses the layout text of the first page, where captions and values keep their positions on
    // the page.
    const QString page = brixtest::pdfLayoutPages(pdf).value(0);
    // For a signature line, finds the first line starting with the caption and moves up past blank
    // lines. The first word there must be the initials "JQD".
    if (value.isEmpty()) {
        // The signature line: the initials stand above its caption.
        const QStringList lines = page.split(QLatin1Char('\n'));
        int at = -1;
        for (int i = 0; i < lines.size() && at < 0; ++i)
            if (lines.at(i).trimmed().startsWith(caption))
                at = i;
        // The caption must not be on the first line, so that a line above it exists.
        QVERIFY2(at > 0, qPrintable(page));
        int above = at - 1;
        while (above > 0 && lines.at(above).trimmed().isEmpty())
            --above;
        QCOMPARE(lines.at(above).simplified().section(QLatin1Char(' '), 0, 0), QStringLiteral("JQD"));
        return;
    }
    // cellBelow yields a null string when the caption is not found, which is reported separately
    // from a wrong value.
    const QString cell = brixtest::cellBelow(page, caption);
    QVERIFY2(!cell.isNull(), qPrintable(QStringLiteral("no caption \"%1\" in\n%2").arg(caption, page)));
    QVERIFY2(cell.simplified().startsWith(value),
             qPrintable(QStringLiteral("under \"%1\": \"%2\"\n%3").arg(caption, cell, page)));
}

// Loads Rinshaw.dll and resolves PrintGWLNS. The whenModal handler records the class of the dialog
// that appears and rejects it, so the call can return.
void TestNoteSheet::entry()
{
    brix::Library lib(QStringLiteral("Rinshaw.dll"), QStringLiteral("Unable to Load Rinshaw.dll"));
    const auto fn = lib.entry<PrintGWLNS_t>("PrintGWLNS");
    QVERIFY(fn);

    // A level: the preview comes up (closed here) and the entry returns -1.
    QString shownClass;
    brixtest::whenModal([&](QDialog* d) {
        shownClass = QString::fromLatin1(d->metaObject()->className());
        d->reject();
    });
    // For an existing level the entry returns -1 after the preview dialog has been shown and
    // closed.
    QCOMPARE(fn(m_level), -1);
    QCOMPARE(shownClass, QStringLiteral("QPrintPreviewDialog"));

    // A missing level: no window, still -1.
    bool shown = false;
    {
        QObject call;  // the call's return proves that no window came
        // shown stays false unless a dialog opens while this call is in scope.
        brixtest::whenModal([&](QDialog*) { shown = true; }, &call);
        QCOMPARE(fn(m_level + 1000), -1);
    }
    // The missing level returned -1 without opening any dialog.
    QVERIFY(!shown);
}

// Qt Test runs initTestCase before the test slots, and every test relies on the data it creates.
QTEST_MAIN(TestNoteSheet)
#include "test_notesheet.moc"
