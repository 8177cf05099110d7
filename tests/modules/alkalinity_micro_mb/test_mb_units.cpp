// The microbiology count record and its rules without a form: the packed texts both ways, the plate
// and tray counts, percent differences, dilution factors and the two-significant-figure rounding; the
// record's save and load on a real database.

#include "bugcalcsrc.h"

#include "common/bugtablerecsrc.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;

namespace {

// One plate row as packBugtable writes an untouched row: a blank volume, dilution "1:1", then
// blank count, recount and fifth cells, ended by LF. Nine of these followed by "^R" make the text
// of a fresh plate table.
const QString kClearedPlateLine = QStringLiteral(" \t1:1\t \t \t \n");

// Joins n copies of s; for n of zero or less the result is an empty string.
QString repeat(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A plate row as "vol|dilution|count|recount".
QString plateRow(const TbugPlateRow& r)
{
    // Leaves out countUsed and pctDiff, so a comparison sees only the four cells the unpack tests
    // set. A cleared row prints " |1:1| | ".
    return QStringList{r.vol, r.dilution, r.count, r.recount}.join(QLatin1Char('|'));
}

// Seven cells in the order the packed tray text uses, so one expected row is one packed line with
// bars in place of tabs.
QString trayRow(const TbugTrayRow& r)
{
    return QStringList{r.vol, r.dilution, r.countLarge, r.countSmall, r.recountLarge, r.recountSmall, r.intervalRatio}
        .join(QLatin1Char('|'));
}

// Plate rows 1.. from "vol|dilution|count" cells.
void fillPlate(TbugtableRecClass& rec, const QStringList& rows, bool recount = false)
{
    // Entry i goes to bugtable[i], so the first entry lands in row 0, which the count rules leave
    // out of every sum.
    for (int i = 0; i < rows.size(); ++i) {
        // QStringList::value answers an empty string for a missing cell, so "100" alone leaves
        // dilution and count empty.
        const QStringList c = rows[i].split(QLatin1Char('|'));
        TbugPlateRow& r = rec.bugtable[i];
        r.vol = c.value(0);
        r.dilution = c.value(1);
        (recount ? r.recount : r.count) = c.value(2);
    }
}

// The tray table rows the tests use: 200-well tray by large wells, 2000-well tray by both.
std::optional<TrayTableRow> fakeTray(TquantitrayType type, int large, int small)
{
    // Answers only the three tray rows the tests use, in the order MPN, upper limit, lower limit,
    // remark, as trayCounts reads them back: 11.1, 5.3 and 20.5 come out as "11.1||5.3|20.5".
    if (type == TquantitrayType::qt200 && large == 10)
        return TrayTableRow{11.1, 20.5, 5.3, QString()};
    // The null upper limit and the ">" remark give the "every well, no upper limit" case its empty
    // ICUCL and its ">" remark.
    if (type == TquantitrayType::qt200 && large == 51)
        return TrayTableRow{200.5, QVariant(), 135.8, QStringLiteral(">")};
    // For the 2000-well tray the lookup is keyed by both counts. With small wells left blank the
    // tests expect an empty result, not this row.
    if (type == TquantitrayType::qt2000 && large == 3 && small == 2)
        return TrayTableRow{5.2, 12.0, 1.9, QString()};
    // Any other combination has no row, so a count such as 12 large wells gives an empty result.
    return std::nullopt;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table of rows for the
// slot of the same name, which reads them with QFETCH.
class TestMbUnits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function. It closes each connection, so no database
    // stays open for the next test.
    void cleanup() { brix::db::closeAllConnections(); }

    void packPlate()
    {
        // The plate table text ends with the "^R" marker, after nine rows.
        TbugtableRecClass rec;
        QCOMPARE(rec.packBugtable(TBugParamType::Regular), repeat(kClearedPlateLine, 9) + QStringLiteral("^R"));
        rec.bugtable[0].vol = QStringLiteral("100");
        rec.bugtable[0].count = QStringLiteral("45");
        rec.bugtable[0].dilution = QString();  // an empty dilution is written "1:1"
        // Row 0 packs as volume, "1:1", count, then a blank recount and a blank fifth cell.
        QCOMPARE(rec.packBugtable(TBugParamType::Regular),
                 QStringLiteral("100\t1:1\t45\t \t \n") + repeat(kClearedPlateLine, 8) + QStringLiteral("^R"));
        // Tray rows: a volume of blanks is written as one blank, the dilution trimmed.
        rec.ColialertTable[1].vol = QStringLiteral("   ");
        // The surrounding blanks are dropped on packing, so the cell reads "1:10".
        rec.ColialertTable[1].dilution = QStringLiteral(" 1:10 ");
        rec.ColialertTable[1].countLarge = QStringLiteral("10");
        // The tray text has three rows of seven cells and ends with "^M". The row at index 1
        // carries "1:10" and 10, and its blank volume shrinks to one blank.
        QCOMPARE(rec.packBugtable(TBugParamType::colilert),
                 QStringLiteral(" \t1:1\t \t \t \t \t \n \t1:10\t10\t \t \t \t \n \t1:1\t \t \t \t \t \n^M"));
    }

    // Each case gives the table type, a packed text and the rows expected at the top of the table
    // after unpacking.
    void unpackBugtable_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");  // the first rows after unpacking

        // A cleared plate row as plateRow prints it.
        const QString cleared = QStringLiteral(" |1:1| | ");
        QTest::newRow("cleared plate table") << false << repeat(kClearedPlateLine, 9) + QStringLiteral("^R")
                                             << QStringList{cleared, cleared, cleared};
        QTest::newRow("plate example")
            << false << QStringLiteral("100\t1:1\t45\t \t \n") + repeat(kClearedPlateLine, 8) + QStringLiteral("^R")
            << QStringList{QStringLiteral("100|1:1|45| "), cleared};
        // Row 2 comes back cleared although the text has only two rows. The " < 5%" cell is not
        // among the four cells plateRow compares.
        QTest::newRow("dilutions and recounts")
            << false << QStringLiteral(" \t1:1\t \t \t \n10\t1:100\tTNTC\t120\t < 5%\n^R")
            << QStringList{cleared, QStringLiteral("10|1:100|TNTC|120"), cleared};
        // A four-cell row is read as volume, count, recount and fifth cell, with the dilution
        // defaulting to "1:1": "50\t12\t10\t4%" gives 50, 1:1, 12, 10.
        QTest::newRow("older four-cell row") << false << QStringLiteral("50\t12\t10\t4%\n^R")
                                             << QStringList{QStringLiteral("50|1:1|12|10"), cleared};
        // A lone "^" still ends the text well enough for the row to be read.
        QTest::newRow("caret without R") << false << QStringLiteral("50\t1:10\t12\t10\t4%\n^")
                                         << QStringList{QStringLiteral("50|1:10|12|10")};
        // With no terminator the whole table stays cleared, even row 0.
        QTest::newRow("plate text without terminator") << false << QStringLiteral("50\t1:10\t12\t10\t4%\n")
                                                       << QStringList{cleared};
        // A fourteen-character volume is kept to its first ten characters.
        QTest::newRow("cells cut to their widths") << false << QStringLiteral("12345678901234\t1:1\t1\t2\t\n^R")
                                                   << QStringList{QStringLiteral("1234567890|1:1|1|2")};

        QTest::newRow("tray table")
            << true << QStringLiteral(" \t1:1\t \t \t \t \t \n100\t1:10\t10\t3\t11\t4\t0.523\n^M")
            << QStringList{QStringLiteral(" |1:1| | | | | "), QStringLiteral("100|1:10|10|3|11|4|0.523")};
        // A six-cell tray row is read as having no dilution, which becomes "1:1".
        QTest::newRow("tray row without dilution")
            << true << QStringLiteral("100\t10\t3\t11\t4\t0.5\n^M") << QStringList{QStringLiteral("100|1:1|10|3|11|4|0.5")};
        // A tray text ending in "^R" instead of "^M" leaves every cell a single blank, the
        // dilution too. A plate text with no terminator keeps "1:1" instead.
        QTest::newRow("tray text without M") << true << QStringLiteral("100\t1:10\t10\t3\t11\t4\t0.523\n^R")
                                             << QStringList{QStringLiteral(" | | | | | | ")};
    }
    void unpackBugtable()
    {
        QFETCH(bool, tray);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        TbugtableRecClass rec;
        // Row 0 of each table is preset, so both plate and tray cases show that the old contents
        // are cleared.
        rec.bugtable[0].count = QStringLiteral("99");  // whatever was there before goes
        rec.ColialertTable[0].countLarge = QStringLiteral("99");
        rec.unpackBugtable(tray ? TBugParamType::colilert : TBugParamType::Regular, text);
        QStringList got;
        // Only as many rows as the case lists are compared, so later rows need not be spelled out.
        for (int i = 0; i < rows.size(); ++i)
            got << (tray ? trayRow(rec.ColialertTable[i]) : plateRow(rec.bugtable[i]));
        QCOMPARE(got, rows);
    }

    // Process, media and supply tables come back as they were packed; the process text answers false,
    // so that the parameter definition is read again on every load.
    void packedListsRoundTrip()
    {
        TbugtableRecClass rec;
        // The four cells are caption, date, time and temperature; the later "A\tB\tC\tD" unpack
        // puts "D" in temp.
        rec.ProcessTable[0] = {QStringLiteral("Sample filtered"), QStringLiteral("05/04/2026"), QStringLiteral("09:15"),
                               QStringLiteral("21.5")};
        rec.ProcessTable[6].caption = QStringLiteral("Colonies counted");
        rec.MediaTable[1] = {QStringLiteral("Lab stock"), QStringLiteral("m-Endo"), QStringLiteral("L-42"),
                             QStringLiteral("04/01/2026"), QStringLiteral("06/30/2026"), QStringLiteral("04/02/2026"),
                             QStringLiteral("04/03/2026"), QStringLiteral("14")};
        rec.SuppliesTable[3] = {QStringLiteral("Filter 0.45"), QStringLiteral("Vendor"), QStringLiteral("F-7"),
                                QStringLiteral("03/15/2026")};
        const QString process = rec.packProcessTable();
        const QString media = rec.PackMediaTable();
        const QString supplies = rec.PackSuppliesTable();
        // Seven LF characters, the last one just before the closing caret. These are the rows up
        // to index 6, where a caption was set.
        QCOMPARE(process.count('\n'), 7);
        QVERIFY(process.endsWith(QLatin1String("\n^")));
        // A single media row packs as eight tab-joined cells with no LF.
        QCOMPARE(rec.PackMediaTableLine(1),
                 QStringLiteral("Lab stock\tm-Endo\tL-42\t04/01/2026\t06/30/2026\t04/02/2026\t04/03/2026\t14"));
        // An untouched supplies row packs as four single blanks.
        QCOMPARE(rec.PackSuppliesTableLine(0), QStringLiteral(" \t \t \t "));

        TbugtableRecClass back;
        // It answers false here because the caret is the last character, yet it still fills the
        // table, as the repacking below shows.
        QVERIFY(!back.unpackprocesstable(process));
        back.UnPackMediaTable(media);
        back.UnPackSuppliesTable(supplies);
        // Each repacked text must equal the original text, so nothing is lost through pack and
        // unpack for these three tables.
        QCOMPARE(back.packProcessTable(), process);
        QCOMPARE(back.PackMediaTable(), media);
        QCOMPARE(back.PackSuppliesTable(), supplies);
        QCOMPARE(back.MediaTable[1].pour_exp_days, QStringLiteral("14"));
        QCOMPARE(back.SuppliesTable[3].received_dt, QStringLiteral("03/15/2026"));

        // A "^" before the last character answers true; an empty or blank text changes nothing.
        QVERIFY(back.unpackprocesstable(QStringLiteral("A\tB\tC\tD\n^\n")));
        // The fourth cell of a line lands in temp.
        QCOMPARE(back.ProcessTable[0].temp, QStringLiteral("D"));
        // A blank text answers false and leaves row 0 from the unpack before it.
        QVERIFY(!back.unpackprocesstable(QStringLiteral(" ")));
        QCOMPARE(back.ProcessTable[0].caption, QStringLiteral("A"));

        // The step list: one caption a line, CR skipped, the text after the last LF on the next row.
        back.unpackprocesstableCaption(QStringLiteral("One\r\nTwo\nThree"));
        // The CR before the first LF is dropped, so the caption is "One" and not "One\r".
        QCOMPARE(back.ProcessTable[0].caption, QStringLiteral("One"));
        QCOMPARE(back.ProcessTable[2].caption, QStringLiteral("Three"));
        // The row after the last caption reads a single blank.
        QCOMPARE(back.ProcessTable[3].caption, QStringLiteral(" "));
    }

    void plateCounts_data()
    {
        QTest::addColumn<QString>("range");     // "min-max"
        QTest::addColumn<QStringList>("rows");  // rows 0.. as "vol|dilution|count"
        QTest::addColumn<QString>("result");    // "result|rmk|vc" of the record, trimmed
        QTest::addColumn<QString>("used");      // count used of rows 1..8

        const QString row0 = QStringLiteral(" |1:1| ");
        // Both rows fall inside 20-60 and are used. (45+30)/(100+100)*100 is 37.5, reported as 38.
        QTest::newRow("in range") << "20-60" << QStringList{row0, "100|1:1|45", "100|1:1|30"} << "38||"
                                  << "Yes|Yes| | | | | | ";
        // All counts are zero. Only the 100 mL row is marked used, and the result is 1 with the
        // "<" remark.
        QTest::newRow("less than") << "20-60" << QStringList{row0, "100|1:1|0", "50|1:1|0"} << "1|<|"
                                   << "Yes|No| | | | | | ";
        // TNTC counts are above range. The 1 mL row is used, and 6000 is the top of the range over
        // that volume: 60/1*100.
        QTest::newRow("greater than") << "20-60" << QStringList{row0, "10|1:1|TNTC", "1|1:1|TNTC"} << "6000|>|"
                                      << "No|Yes| | | | | | ";
        // No count falls in range, so both rows are used. The remark is "E" and the qualifier "k".
        QTest::newRow("estimate, decreasing volumes") << "20-80" << QStringList{row0, "100|1:1|5", "50|1:1|2"}
                                                      << "5|E|k" << "Yes|Yes| | | | | | ";
        QTest::newRow("estimate below 1 is 1") << "20-80" << QStringList{row0, "500|1:1|1"} << "1|E|k"
                                               << "Yes| | | | | | | ";
        // Only the 1:10 row is in range. Its plate factor is 0.1, so 25/(10*0.1)*100 gives 2500.
        // The 1:100 row is marked "No".
        QTest::newRow("dilutions in the average") << "20-60" << QStringList{row0, "10|1:10|25", "10|1:100|2"}
                                                  << "2500||" << "Yes|No| | | | | | ";
        // The in-range count has no volume, so there is no result and its used mark stays blank.
        QTest::newRow("in range without volume fails") << "20-60" << QStringList{row0, "|1:1|30", "100|1:1|0"}
                                                       << "||" << " |No| | | | | | ";
        // The same counts placed in row 0 and row 1 give 30, the row 1 figure alone.
        QTest::newRow("row 0 enters no sum") << "20-60" << QStringList{"100|1:1|45", "100|1:1|30"} << "30||"
                                             << "Yes| | | | | | | ";
        // The text "Blank" as a volume is treated as zero. That row is marked "No" and the 100 mL
        // row gives the "<1" result.
        QTest::newRow("blank volume counts as zero") << "20-60" << QStringList{row0, "Blank|1:1|0", "100|1:1|0"}
                                                     << "1|<|" << "No|Yes| | | | | | ";
        // With only row 0 filled there is no result and every used mark stays blank.
        QTest::newRow("empty table") << "20-60" << QStringList{"100|1:1|45"} << "||" << " | | | | | | | ";
    }
    void plateCounts()
    {
        QFETCH(QString, range);
        QFETCH(QStringList, rows);
        QFETCH(QString, result);
        QFETCH(QString, used);
        TbugtableRecClass rec;
        rec.ParamType = TBugParamType::Regular;
        // "20-60" splits into min "20" and max "60".
        rec.ideal_count_min = range.section('-', 0, 0);
        rec.ideal_count_max = range.section('-', 1, 1);
        fillPlate(rec, rows);
        // A plate calculation is expected to clear the lower limit, whatever it held.
        rec.ICLCL = QStringLiteral("stale");
        BugResult out;
        calculate_bugs(rec, out, fakeTray);
        QCOMPARE(QStringList({rec.ICVal, rec.ICRMK, rec.ICDQI}).join('|'), result);
        QCOMPARE(rec.ICLCL, QString());
        QStringList marks;
        // Rows 1 to 8 only; row 0 takes no mark.
        for (int r = 1; r < 9; ++r)
            marks << rec.bugtable[r].countUsed;
        QCOMPARE(marks.join('|'), used);

        // The recount reads the same rules from the recount cells.
        TbugtableRecClass re;
        re.ParamType = TBugParamType::Regular;
        re.ideal_count_min = rec.ideal_count_min;
        re.ideal_count_max = rec.ideal_count_max;
        // The same cells go into the recount column, so the recount rules must give the same
        // result.
        fillPlate(re, rows, true);
        BugResult rout;
        calculate_recount_bugs(re, rout, fakeTray);
        // The "row 0 enters no sum" case is left out of this recount check.
        if (!rows.first().startsWith(QLatin1String("100")))
            QCOMPARE(QStringList({re.RCVal, re.RCRMK, re.RCDQI}).join('|'), result);
    }

    // A recount that is no count takes no part in the result and is kept as typed: the form marks it and
    // refuses to save it, rather than blanking it unseen.
    void recountOfNoNumberIsKept()
    {
        TbugtableRecClass rec;
        rec.ParamType = TBugParamType::Regular;
        rec.ideal_count_min = QStringLiteral("20");
        rec.ideal_count_max = QStringLiteral("60");
        fillPlate(rec, {QStringLiteral(" |1:1| "), QStringLiteral("100|1:1|abc")}, true);
        BugResult out;
        calculate_recount_bugs(rec, out, fakeTray);
        // The text "abc" is neither used nor rewritten.
        QCOMPARE(rec.bugtable[1].recount, QStringLiteral("abc"));
        QCOMPARE(rec.RCVal, QString());
    }

    void percentDifference_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("recount");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<QString>("recountAfter");
        // The difference is taken over the larger value: |40-30|/40 is 25%, and the swapped case
        // below gives 25% as well.
        QTest::newRow("25%") << "40" << "30" << "25%" << "30";
        QTest::newRow("recount above") << "30" << "40" << "25%" << "40";
        // 1/40 is 2.5%, written as "< 5%".
        QTest::newRow("below 5%") << "40" << "39" << "< 5%" << "39";
        // Equal values give a single blank, not "0%".
        QTest::newRow("equal") << "40" << "40" << " " << "40";
        // A TNTC on either side gives "N/A".
        QTest::newRow("count TNTC") << "TNTC" << "30" << "N/A" << "30";
        QTest::newRow("recount TNTC kept") << "30" << "TNTC" << "N/A" << "TNTC";
        // Kept as typed: the form marks it and refuses to save it, rather than blanking it unseen.
        QTest::newRow("recount no number kept") << "30" << "x" << "N/A" << "x";
        // With no recount the percent cell stays blank.
        QTest::newRow("no recount") << "30" << " " << " " << " ";
        // 3/8 is 37.5, written as 38%.
        QTest::newRow("half rounds to even") << "8" << "5" << "38%" << "5";  // 37.5
    }
    void percentDifference()
    {
        QFETCH(QString, count);
        QFETCH(QString, recount);
        QFETCH(QString, pct);
        QFETCH(QString, recountAfter);
        TbugtableRecClass rec;
        rec.bugtable[4].count = count;
        rec.bugtable[4].recount = recount;
        calculate_pctDifference(rec);
        QCOMPARE(rec.bugtable[4].pctDiff, pct);
        QCOMPARE(rec.bugtable[4].recount, recountAfter);
        // Row 0 has no recount, so its percent cell holds a single blank.
        QCOMPARE(rec.bugtable[0].pctDiff, QStringLiteral(" "));
    }

    void dilutionFactors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("plate");
        QTest::addColumn<double>("tray");
        QTest::addColumn<QString>("after");
        // The plate factor is the reciprocal of the dilution and the tray factor its multiplier:
        // 1:100 gives 0.01 and 100.
        QTest::newRow("1:1") << "1:1" << 1.0 << 1.0 << "1:1";
        QTest::newRow("1:10 trimmed") << " 1:10 " << 0.1 << 10.0 << "1:10";
        QTest::newRow("1:100") << "1:100" << 0.01 << 100.0 << "1:100";
        QTest::newRow("1:1000") << "1:1000" << 0.001 << 1000.0 << "1:1000";
        QTest::newRow("1:10000") << "1:10000" << 0.0001 << 10000.0 << "1:10000";
        QTest::newRow("1:100000") << "1:100000" << 0.00001 << 100000.0 << "1:100000";
        // A ratio outside the listed ones is rewritten to "1:1" with factor 1, and the call still
        // answers true.
        QTest::newRow("1:3") << "1:3" << 1.0 << 1.0 << "1:1";
        // An empty dilution also becomes "1:1".
        QTest::newRow("empty") << "" << 1.0 << 1.0 << "1:1";
    }
    void dilutionFactors()
    {
        QFETCH(QString, text);
        QFETCH(double, plate);
        QFETCH(double, tray);
        QFETCH(QString, after);
        QString t = text;
        double f = 0;
        // Both functions answer true for every row of the table.
        QVERIFY(get_dilution_factor(t, f));
        QCOMPARE(t, after);
        // QCOMPARE compares doubles with qFuzzyCompare, so 0.1 and the computed reciprocal match
        // despite rounding.
        QCOMPARE(f, plate);
        t = text;
        QVERIFY(get_colilert_dilution_factor(t, f));
        QCOMPARE(t, after);
        QCOMPARE(f, tray);
    }

    void trayCounts_data()
    {
        QTest::addColumn<int>("size");  // 200 or 2000
        QTest::addColumn<QString>("dilution");
        QTest::addColumn<QString>("large");
        QTest::addColumn<QString>("small");
        QTest::addColumn<QString>("result");  // "MPN|RMK|LCL|UCL" of the record
        QTest::addColumn<QString>("ratio");
        // At 1:10 the table row is multiplied by ten: 11.1, 5.3 and 20.5 become 111, 53 and 205.
        QTest::newRow("200 at 1:10") << 200 << "1:10" << "10" << "" << "111||53|205" << "0.523";
        // On the 200-well tray the small-well count plays no part.
        QTest::newRow("200 undiluted") << 200 << "1:1" << "10" << "7" << "11.1||5.3|20.5" << "0.523";
        // "1:3" is rewritten to "1:1", so the table row is reported unscaled.
        QTest::newRow("1:3 is 1:1") << 200 << "1:3" << "10" << "" << "11.1||5.3|20.5" << "0.523";
        QTest::newRow("every well, no upper limit") << 200 << "1:1" << "51" << "" << "200.5|>|135.8|" << "0.323";
        // At 1:100, 5.2, 1.9 and 12.0 become 520, 190 and 1200.
        QTest::newRow("2000 by both wells") << 2000 << "1:100" << "3" << "2" << "520||190|1200" << "0.635";
        QTest::newRow("2000 without small wells") << 2000 << "1:1" << "3" << "" << "|||" << "";
        // "10x" is no whole number, so there is no lookup result and no ratio.
        QTest::newRow("no whole number") << 200 << "1:1" << "10x" << "" << "|||" << "";
        QTest::newRow("no row") << 200 << "1:1" << "12" << "" << "|||" << "";
        QTest::newRow("no count") << 200 << "1:1" << " " << "" << "|||" << "";
    }
    void trayCounts()
    {
        QFETCH(int, size);
        QFETCH(QString, dilution);
        QFETCH(QString, large);
        QFETCH(QString, small);
        QFETCH(QString, result);
        QFETCH(QString, ratio);
        TbugtableRecClass rec;
        rec.ParamType = TBugParamType::colilert;
        rec.quantitrayType = size == 200 ? TquantitrayType::qt200 : TquantitrayType::qt2000;
        // use3 picks the row at index 2 for the report, as trayReportedRow checks.
        rec.colilertuse = TcolilertuseType::use3;
        TbugTrayRow& row = rec.ColialertTable[2];
        row.dilution = dilution;
        row.countLarge = large;
        row.countSmall = small;
        // The recount cells match the count cells, so the recount result must equal the count
        // result.
        row.recountLarge = large;
        row.recountSmall = small;
        // A tray calculation is expected to clear the qualifier, unlike the "k" of a plate
        // estimate.
        rec.ICDQI = QStringLiteral("k");
        BugResult out;
        // The tray path writes result, remark and limits into BugResult but leaves vc as it was.
        out.vc = QStringLiteral("untouched");
        calculate_bugs(rec, out, fakeTray);
        QCOMPARE(QStringList({rec.ICVal, rec.ICRMK, rec.ICLCL, rec.ICUCL}).join('|'), result);
        QCOMPARE(QStringList({out.result, out.rmk, out.lcl, out.ucl}).join('|'), result);
        QCOMPARE(out.vc, QStringLiteral("untouched"));
        QCOMPARE(rec.ICDQI, QString());
        BugResult rout;
        calculate_recount_bugs(rec, rout, fakeTray);
        QCOMPARE(QStringList({rec.RCVal, rec.RCRMK, rec.RCLCL, rec.RCUCL}).join('|'), result);
        // Only the row holding a count gets a ratio; row 1 stays empty.
        calculate_MPNRatio(rec, fakeTray);
        QCOMPARE(rec.ColialertTable[2].intervalRatio, ratio);
        QCOMPARE(rec.ColialertTable[1].intervalRatio, QString());
        // The rewrite of "1:3" is kept in the row itself, not just used for the factor.
        QCOMPARE(rec.ColialertTable[2].dilution, dilution == QLatin1String("1:3") ? QStringLiteral("1:1") : dilution);
    }

    // The reported row follows the choice of row 2 or row 3.
    void trayReportedRow()
    {
        // Without colilertuse set, the row at index 1 is reported. Its 10 large wells give 11.1
        // only on the 200-well tray, so that is the tray type of a new record.
        TbugtableRecClass rec;
        rec.ParamType = TBugParamType::colilert;
        rec.ColialertTable[1].countLarge = QStringLiteral("10");
        rec.ColialertTable[2].countLarge = QStringLiteral("51");
        BugResult out;
        calculate_bugs(rec, out, fakeTray);
        QCOMPARE(rec.ICVal, QStringLiteral("11.1"));
        rec.colilertuse = TcolilertuseType::use3;
        calculate_bugs(rec, out, fakeTray);
        // With use3, the 51 wells of the row at index 2 give 200.5.
        QCOMPARE(rec.ICVal, QStringLiteral("200.5"));
    }

    void roundTwoSignificant_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("out");
        // The worked examples.
        for (const auto& [v, o] : {std::pair{"1234", "1200"}, {"1250", "1300"}, {"125", "120"}, {"135", "140"},
                                   {"126", "130"}, {"99", "99"}, {"5.5", "5.5"}, {"12.34", "12"}, {"0.456", "0.45"}})
            QTest::newRow(v) << QString::fromLatin1(v) << QString::fromLatin1(o);
        // Written in the shortest form: no trailing zero after the point, no bare point.
        for (const auto& [v, o] : {std::pair{"1.96", "2"}, {"0.05", "0.05"}, {"0.1", "0.1"}, {"1.04", "1"},
                                   {"2.0", "2"}, {"9.96", "10"}, {"0.0996", "0.099"}, {"0.101", "0.1"}})
            QTest::newRow(v) << QString::fromLatin1(v) << QString::fromLatin1(o);
        // Where the worked formula's scale would go wrong (the fraction rounds up to a whole one).
        for (const auto& [v, o] : {std::pair{"3.999", "4"}, {"5.999", "6"}, {"1.0996", "1.1"}})
            QTest::newRow(v) << QString::fromLatin1(v) << QString::fromLatin1(o);
        // A negative value comes back without its sign, and 0 stays "0".
        for (const auto& [v, o] : {std::pair{"0.29", "0.29"}, {"6000", "6000"}, {"38", "38"}, {"1", "1"},
                                   {"2419.6", "2400"}, {"11.1", "11"}, {"0", "0"}, {"99.5", "100"}, {"1.25", "1.2"},
                                   {"-1250", "1300"}})
            QTest::newRow(v) << QString::fromLatin1(v) << QString::fromLatin1(o);
        // Empty or blank input leaves the output string as it was.
        QTest::newRow("empty") << "" << "kept";
        QTest::newRow("blank") << " " << "kept";
    }
    void roundTwoSignificant()
    {
        QFETCH(QString, value);
        QFETCH(QString, out);
        // The preset text shows whether round_two_significant wrote to the output.
        QString got = QStringLiteral("kept");
        round_two_significant(value, got);
        QCOMPARE(got, out);
    }

    // One save writes both rows; a count date left empty is stored as NULL; loading gives the record back.
    void saveAndLoad()
    {
        brixtest::TempProgram program;
        // makeDatabase builds a fresh database for this test only.
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 1)"));
        // The new sample's id keys every row the save writes.
        const int sample = int(db.lastInsertId());

        TbugtableRecClass rec;
        // load_parmcode reads the parameter definition: the table type, the step captions and the
        // ideal count range.
        QVERIFY(rec.load_parmcode(QStringLiteral("31501"), QStringLiteral("MFTC1")));
        QCOMPARE(rec.ParamType, TBugParamType::Regular);
        QCOMPARE(rec.ProcessTable[0].caption, QStringLiteral("Sample filtered"));
        QCOMPARE(rec.ideal_count_max, QStringLiteral("80"));
        rec.processedby = QStringLiteral("JS");
        rec.initalCountBy = QStringLiteral("AB");
        rec.Recount_dt = QStringLiteral("05/06/2026");
        rec.Recount_dt_time = QStringLiteral("14:30");
        rec.filtersize = QStringLiteral("0.45");
        rec.bugtable[1].vol = QStringLiteral("100");
        rec.bugtable[1].count = QStringLiteral("45");
        rec.ProcessTable[0].date = QStringLiteral("05/05/2026");
        rec.MediaTable[0].lot_num = QStringLiteral("L-1");
        rec.fld_va = QStringLiteral("45");
        rec.ICVal = QStringLiteral("45");
        rec.result_cm = QStringLiteral("ok");
        // The form location is passed with blanks around it, and the check below shows it stored
        // trimmed.
        QVERIFY(rec.save_sample(sample, QStringLiteral(" swmbfldparm1 ")));

        const auto mb = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                  {{QStringLiteral("id"), sample}});
        QCOMPARE(mb.count(), 1);
        QCOMPARE(mb.text(0, "parm_form_loc"), QStringLiteral("swmbfldparm1"));
        QVERIFY(mb.value(0, "inital_count_dt").isNull());
        // The recount date and time are stored together as one timestamp text in year-month-day
        // hour:minute:second form.
        QCOMPARE(mb.text(0, "recountdatetime"), QStringLiteral("2026-05-06 14:30:00"));
        // The table type is stored as the text "REGULAR".
        QCOMPARE(mb.text(0, "bugparmtype"), QStringLiteral("REGULAR"));
        // The data table column holds exactly the packed plate text.
        QCOMPARE(mb.text(0, "datatable"), rec.packBugtable(TBugParamType::Regular));
        QCOMPARE(mb.text(0, "ICVal"), QStringLiteral("45"));
        // fld_va goes to the general parameter table, not the microbiology row.
        QCOMPARE(db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), sample}})
                     .toString(),
                 QStringLiteral("45"));

        // A second save replaces the microbiology row and keeps one parameter row.
        rec.bugtable[1].count = QStringLiteral("50");
        QVERIFY(rec.save_sample(sample, QStringLiteral("swmbfldparm1")));
        // The whole microbiology table is counted, so the first row cannot have stayed beside the
        // new one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_mb")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), sample}})
                     .toInt(),
                 1);

        TbugtableRecClass back;
        QVERIFY(back.loadfromsample(sample, QStringLiteral("swmbfldparm1")));
        QCOMPARE(back.paramcode, QStringLiteral("31501"));
        QCOMPARE(back.processedby, QStringLiteral("JS"));
        // A NULL count date loads as empty date and time strings.
        QCOMPARE(back.inital_count_dt, QString());
        QCOMPARE(back.inital_count_dt_time, QString());
        QCOMPARE(back.Recount_dt, QStringLiteral("05/06/2026"));
        QCOMPARE(back.Recount_dt_time, QStringLiteral("14:30"));
        // The count reads 50, from the second save.
        QCOMPARE(plateRow(back.bugtable[1]), QStringLiteral("100|1:1|50| "));
        QCOMPARE(back.ProcessTable[0].date, QStringLiteral("05/05/2026"));
        QCOMPARE(back.ProcessTable[0].caption, QStringLiteral("Sample filtered"));
        QCOMPARE(back.MediaTable[0].lot_num, QStringLiteral("L-1"));
        QCOMPARE(back.filtersize, QStringLiteral("0.45"));
        QCOMPARE(back.result_cm, QStringLiteral("ok"));
        // A form location with no saved row answers false.
        QVERIFY(!back.loadfromsample(sample, QStringLiteral("swmbfldparm2")));

        // The print scratch table: one row per microbiology parameter of the sample, replacing the last.
        db.exec(QStringLiteral("INSERT INTO mbprinttmp (fld_va) VALUES ('stale')"));
        // The stale row is dropped before the sample's rows are written.
        QVERIFY(back.set_microbugsprinttmp_table(sample));
        const auto print = db.select(QStringLiteral("SELECT * FROM mbprinttmp"));
        QCOMPARE(print.count(), 1);
        QCOMPARE(print.text(0, "fld_va"), QStringLiteral("45"));
        // The method cell joins parameter and method codes as "(code/method)".
        QCOMPARE(print.text(0, "parm_meth"), QStringLiteral("(31501/MFTC1)"));
        QCOMPARE(print.text(0, "Idealcountmax"), QStringLiteral("80"));
        // mb was read after the first save, so putting 50 in place of 45 gives the text of the
        // second save.
        QCOMPARE(print.text(0, "datatable"), mb.text(0, "datatable").replace(QLatin1String("\t45\t"), QLatin1String("\t50\t")));
        // A sample with no parameters answers false and still leaves the print table empty.
        QVERIFY(!back.set_microbugsprinttmp_table(sample + 1));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM mbprinttmp")).toInt(), 0);
    }

    // A parameter row without its microbiology row loads with cleared tables; a save the database
    // refuses halfway stores nothing, not even the parameter row.
    void parameterRowAloneAndRefusedSave()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Sample 7 gets a parameter row but no microbiology row.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, result_cm) "
                               "VALUES (7, 'gwmbfldparm1', '31625', 'MFFC1', 'note')"));
        TbugtableRecClass rec;
        // The load succeeds on the parameter row alone.
        QVERIFY(rec.loadfromsample(7, QStringLiteral("gwmbfldparm1")));
        QCOMPARE(rec.ParamType, TBugParamType::Regular);
        // The ideal maximum comes from the parameter's definition in the database, here 60.
        QCOMPARE(rec.ideal_count_max, QStringLiteral("60"));
        QCOMPARE(rec.result_cm, QStringLiteral("note"));
        // Row 0 of the plate table is cleared.
        QCOMPARE(plateRow(rec.bugtable[0]), QStringLiteral(" |1:1| | "));

        // The trigger aborts every insert into the microbiology table, so each save fails after
        // its parameter row is written.
        db.exec(QStringLiteral("CREATE TRIGGER refuse_mb BEFORE INSERT ON qw_sample_fldparm_mb "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        rec.fld_va = QStringLiteral("12");
        rec.paramcode = QStringLiteral("31633");
        // The save reports the refusal as a brix::db::DbError exception.
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, rec.save_sample(8, QStringLiteral("gwmbfldparm1")));
        // No parameter row remains for sample 8, so the parameter row written first was undone.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = 8")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, rec.save_sample(7, QStringLiteral("gwmbfldparm1")));
        // Sample 7 keeps its old parameter code although the record now holds another.
        QCOMPARE(db.scalar(QStringLiteral("SELECT parm_cd FROM qw_sample_fldparm WHERE qw_sample_id = 7")).toString(),
                 QStringLiteral("31625"));
    }

    // The shipped tray table through the database: the 1:10 row is the table's row times ten.
    void trayTableOfTheDatabase()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // The database row for 10 large wells of the 200-well tray, its columns in the order MPN,
        // UCL, LCL.
        const auto row = program.db().select(QStringLiteral("SELECT MPN, UCL, LCL FROM FLU_QTRAY200 WHERE L_Well = 10"));
        QCOMPARE(row.count(), 1);
        TbugtableRecClass rec;
        rec.ParamType = TBugParamType::colilert;
        rec.ColialertTable[1].dilution = QStringLiteral("1:10");
        rec.ColialertTable[1].countLarge = QStringLiteral("10");
        BugResult out;
        // tray_lookup_db reads the tray table from the database, so the result is the shipped row
        // scaled by the dilution.
        calculate_bugs(rec, out, tray_lookup_db);
        // The 1:10 dilution multiplies each value of the row by ten.
        QCOMPARE(rec.ICVal.toDouble(), row.value(0, 0).toDouble() * 10);
        QCOMPARE(rec.ICUCL.toDouble(), row.value(0, 1).toDouble() * 10);
        QCOMPARE(rec.ICLCL.toDouble(), row.value(0, 2).toDouble() * 10);
        rec.quantitrayType = TquantitrayType::qt2000;
        rec.ColialertTable[1].countSmall = QStringLiteral("0");
        calculate_bugs(rec, out, tray_lookup_db);
        // On the 2000-well tray with 10 large and 0 small wells, only the presence of a result is
        // checked.
        QVERIFY(!rec.ICVal.isEmpty());
    }
};

// QTEST_MAIN supplies main, which runs every slot of TestMbUnits. The moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMbUnits)
#include "test_mb_units.moc"
