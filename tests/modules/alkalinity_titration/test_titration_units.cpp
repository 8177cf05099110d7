// The packed titration table, the inflection-point end points and the Gran fit, held to their tables
// without a window.

#include "GranPlotSrc.h"
#include "IEendpointsrc.h"
#include "PackedTitrationSrc.h"

#include <QtTest>

using titration::WorkingTable;

// Registers WorkingTable as a Qt meta-type so that addColumn and QFETCH can carry whole tables as
// test data.
Q_DECLARE_METATYPE(WorkingTable)

namespace {

const QString kIeExample = QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n0.5\r\n0.480\r\n^");
// The same two readings packed for the Gran window, with two cells per row and no slope cell.
const QString kGranExample = QStringLiteral("8.45\r\n0\r\n^8.21\r\n0.5\r\n^");

// Rows of pH and titrant with the differences worked out, as the window's refresh leaves them.
WorkingTable ieTable(const QList<QPair<QString, QString>>& rows)
{
    WorkingTable t;
    // Each row gets three empty cells, which calc_deltas fills. The deltas test shows their order
    // as pH change, titrant change and slope.
    for (const auto& [ph, vol] : rows)
        t.append({ph, vol, QString(), QString(), QString()});
    ietitration::calc_deltas(t);
    return t;
}

// Nine readings falling from pH 8.60 to 3.90 in titrant steps of 10. raise adds a constant to
// every titrant. With tie set, the row at 70 reads pH 4.00, so the rows at 60 and 70 both get
// slope 0.100 (1.00 pH over 10).
WorkingTable tableA(double raise = 0, bool tie = false)
{
    // With no tie, the steepest falls are 8.00 to 7.20 (slope 0.080), whose midpoint is pH 7.60 at
    // 25, and 6.00 to 5.00 (slope 0.100), whose midpoint is pH 5.50 at 55. endpoints_data expects
    // both of these.
    const double rows[][2] = {{8.60, 0},  {8.40, 10}, {8.00, 20}, {7.20, 30}, {6.50, 40},
                              {6.00, 50}, {5.00, 60}, {4.30, 70}, {3.90, 80}};
    QList<QPair<QString, QString>> r;
    for (const auto& row : rows) {
        const double ph = (tie && row[1] == 70) ? 4.00 : row[0];
        // The pH is written with two decimals, as a typed cell would be. The default
        // QString::number writes a titrant of 10 as "10".
        r.append({QString::number(ph, 'f', 2), QString::number(row[1] + raise)});
    }
    return ieTable(r);
}

// Wraps the (pH, titrant) text pairs into gran::Reading values, keeping their order.
QList<gran::Reading> granRows(const QList<QPair<QString, QString>>& rows)
{
    QList<gran::Reading> out;
    for (const auto& [ph, v] : rows)
        out.append({ph, v});
    return out;
}

}  // namespace

// QtTest runs each private slot as a test and feeds every X_data slot's rows to the X slot of the
// same name.
class TestTitrationUnits : public QObject {
    Q_OBJECT

private slots:
    void unpack_data();
    void unpack();
    void roundTrips();
    void printLines();
    void importFile();
    void deltas();
    void endpoints_data();
    void endpoints();
    void endpointRangeBounds();
    void endpointCellsMadeNumeric();
    void endpointPhFailure();
    void saveformPacksSlopes();
    void granFit_data();
    void granFit();
    void granNoFit_data();
    void granNoFit();
    void granColours_data();
    void granColours();
};

// Each row gives the packed text, the number of columns asked for and the table expected. The rows
// show that text after the last "^" makes no row, that missing cells come back as "", and that
// extra cells are dropped.
void TestTitrationUnits::unpack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<WorkingTable>("rows");
    QTest::newRow("empty") << QString() << 3 << WorkingTable{};
    QTest::newRow("blank") << QStringLiteral(" ") << 2 << WorkingTable{};
    QTest::newRow("no caret") << QStringLiteral("7.00\r\n0\r\n") << 2 << WorkingTable{};
    QTest::newRow("after last caret ignored")
        << QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n") << 3 << WorkingTable{{"8.45", "0", "0"}};
    QTest::newRow("gran empty titrant") << QStringLiteral("7.10\r\n\r\n^") << 2 << WorkingTable{{"7.10", ""}};
    QTest::newRow("ie text in gran window keeps pH and titrant")
        << kIeExample << 2 << WorkingTable{{"8.45", "0"}, {"8.21", "0.5"}};
    QTest::newRow("gran text in ie window") << kGranExample << 3
                                            << WorkingTable{{"8.45", "0", ""}, {"8.21", "0.5", ""}};
    // A lone CR and a lone LF each end a cell, the tab and the spaces are trimmed away, and the CR
    // LF after the last caret makes no row.
    QTest::newRow("lone CR and LF, blanks in cells, surrounding control characters")
        << QStringLiteral("\t 7.5 \r 12\n^\r\n") << 2 << WorkingTable{{"7.5", "12"}};
}

void TestTitrationUnits::unpack()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(WorkingTable, rows);
    QCOMPARE(titration::unpack_titration_table(text, columns), rows);
}

// Packing and unpacking undo each other for these tables, empty cells included. An empty table
// packs to an empty string.
void TestTitrationUnits::roundTrips()
{
    QCOMPARE(titration::pack_titration_table({{"8.45", "0", "0"}, {"8.21", "0.5", "0.480"}}), kIeExample);
    QCOMPARE(titration::pack_titration_table(titration::unpack_titration_table(kIeExample, 3)), kIeExample);
    QCOMPARE(titration::pack_titration_table(titration::unpack_titration_table(kGranExample, 2)), kGranExample);
    const WorkingTable withEmpty{{"7.10", ""}, {"", "3"}};
    QCOMPARE(titration::unpack_titration_table(titration::pack_titration_table(withEmpty), 2), withEmpty);
    QCOMPARE(titration::pack_titration_table({}), QString());
}

// Each packed row prints as its cells joined by tabs, with a trailing tab.
void TestTitrationUnits::printLines()
{
    QCOMPARE(titration::titration_print_lines(kIeExample), QStringList({"8.45\t0\t0\t", "8.21\t0.5\t0.480\t"}));
    QVERIFY(titration::titration_print_lines(QStringLiteral(" ")).isEmpty());
    QVERIFY(titration::titration_print_lines(QString()).isEmpty());
    // A row ends at its "^": what follows the last one is no row, on paper as in the windows.
    QCOMPARE(titration::titration_print_lines(QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n")), QStringList({"8.45\t0\t0\t"}));
    QVERIFY(titration::titration_print_lines(QStringLiteral("7.00\r\n0\r\n")).isEmpty());
}

void TestTitrationUnits::importFile()
{
    // A heading, a blank line, 8.1<tab>0 and 7.9<tab>5<tab>x: the second reading's titrant "5<tab>x" is no number.
    const auto rows = titration::read_titration_import(QStringLiteral("pH\tVol\r\n\r\n8.1\t0\r\n7.9\t5\tx\r\n"));
    // Only the 8.1 and 0 reading survives. The heading, the blank line and the row with the bad
    // titrant are all dropped.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].ph, 8.1);
    QCOMPARE(rows[0].vol, 0.0);
    // Of these five lines only 7.5 with 12 and 7.1 with 14 are kept. The empty titrant, the
    // single-cell line and the line with a leading space give no reading.
    const auto more = titration::read_titration_import(QStringLiteral("7.5\t 12 \n7.4\t\n7.3\n 7.2\t3\n7.1\t14"));
    QCOMPARE(more.size(), 2);
    QCOMPARE(more[1].vol, 14.0);
}

void TestTitrationUnits::deltas()
{
    // A typed titration: 8.60/0 then 8.40/10, and a third row whose pH is not typed yet.
    WorkingTable t = ieTable({{"8.60", "0"}, {"8.40", "10"}});
    // The first row has no row before it, so its three derived cells stay empty.
    QCOMPARE(t[0].mid(2), QStringList({"", "", ""}));
    QCOMPARE(t[1].mid(2), QStringList({"0.200", "10.000", "0.020"}));
    // This row has no pH yet. After recalculating, every derived cell in every row is empty,
    // including the stale "x" cells and the cells of the rows before it.
    t.append({"", "15", "x", "x", "x"});
    ietitration::calc_deltas(t);
    for (const QStringList& row : t)
        QCOMPARE(row.mid(2), QStringList({"", "", ""}));
    // A titrant that did not change has no slope; an empty earlier titrant counts as 0.
    t = ieTable({{"8.60", ""}, {"8.50", "0"}, {"8.40", "5"}});
    QCOMPARE(t[1].mid(2), QStringList({"0.100", "0.000", ""}));
    QCOMPARE(t[2].mid(2), QStringList({"0.100", "5.000", "0.020"}));

    // Trailing rows without a pH are removed, but a table is never trimmed below one row, even
    // when that row's pH is empty.
    WorkingTable trailing{{"8.1", "0"}, {"", "3"}, {"", ""}};
    ietitration::trim_working_table(trailing);
    QCOMPARE(trailing.size(), 1);
    WorkingTable lone{{"", "0"}};
    ietitration::trim_working_table(lone);
    QCOMPARE(lone.size(), 1);
}

// Each row lists the expected pH and titrant texts for the carbonate and then the bicarbonate end
// point. A start pH of 8.20 gives no carbonate point, while exactly 8.3 still searches.
void TestTitrationUnits::endpoints_data()
{
    QTest::addColumn<WorkingTable>("table");
    QTest::addColumn<QString>("carbPh");
    QTest::addColumn<QString>("carbVol");
    QTest::addColumn<QString>("bicarbPh");
    QTest::addColumn<QString>("bicarbVol");

    QTest::newRow("table A") << tableA() << "7.60" << "25.0" << "5.50" << "55.0";
    WorkingTable low = tableA();
    low[0][0] = QStringLiteral("8.20");
    QTest::newRow("start pH 8.20: no carbonate") << low << "" << "" << "5.50" << "55.0";
    WorkingTable at = tableA();
    at[0][0] = QStringLiteral("8.3");
    QTest::newRow("start pH exactly 8.3 searches") << at << "7.60" << "25.0" << "5.50" << "55.0";
    QTest::newRow("tie") << tableA(0, true) << "7.60" << "25.0" << "5.00" << "60.0";
    QTest::newRow("tie, counter from 100") << tableA(100, true) << "7.60" << "125" << "5.00" << "60.0";
    QTest::newRow("no tie, counter from 100: raw midpoint") << tableA(100) << "7.60" << "125" << "5.50" << "155";
    // A single row has no slopes, so both end points are empty.
    QTest::newRow("one row") << ieTable({{"8.60", "0"}}) << "" << "" << "" << "";
    // Here the pH rises twice and the titrant is unchanged once, so no step has a positive slope
    // and no end point is found.
    QTest::newRow("only falling slopes in range")
        << ieTable({{"8.60", "0"}, {"8.70", "10"}, {"5.00", "10"}, {"5.10", "20"}}) << "" << "" << "" << "";
}

void TestTitrationUnits::endpoints()
{
    QFETCH(WorkingTable, table);
    // Both outputs start as "old", so an expected empty string shows that getendpoint clears its
    // outputs rather than leaving them as they were.
    QString ph = QStringLiteral("old");
    QString vol = QStringLiteral("old");
    ietitration::getendpoint(table, ietitration::carbonate, QString(), QString(), ph, vol);
    QTEST(ph, "carbPh");
    QTEST(vol, "carbVol");
    ietitration::getendpoint(table, ietitration::bicarbonate, QString(), QString(), ph, vol);
    QTEST(ph, "bicarbPh");
    QTEST(vol, "bicarbVol");
}

void TestTitrationUnits::endpointRangeBounds()
{
    // With empty texts, get_endpoint_ph gives fixed bounds for the two kinds. They are checked
    // only to within 1e-4.
    const long double pk1 = ietitration::get_endpoint_ph(ietitration::bicarbonate, QString(), QString());
    const long double pk2 = ietitration::get_endpoint_ph(ietitration::carbonate, QString(), QString());
    QVERIFY(std::fabs(pk1 - 6.37326L) < 1e-4L);
    QVERIFY(std::fabs(pk2 - 10.34315L) < 1e-4L);
    // A pH equal to the upper bound is a candidate, one equal to the lower bound is not: bounds of 7.0
    // (texts that are no numbers) and rows at pH 7 and 0-ish.
    WorkingTable t = ieTable({{"9.00", "0"}, {"7.00", "10"}, {"6.50", "20"}, {"3.00", "30"}});
    QString ph;
    QString vol;
    ietitration::getendpoint(t, ietitration::bicarbonate, QStringLiteral("x"), QStringLiteral("x"), ph, vol);
    // Row 7.00 (slope 0.200) is in (0, 7.0]; the greater slope 0.350 of row 3.00 wins.
    QCOMPARE(ph, QStringLiteral("4.75"));
    // Rows 7.00 (slope 0.200) and 6.95 (slope 0.005) are both in range. The larger slope gives the
    // midpoint (9.00 + 7.00) / 2 = 8.00.
    t = ieTable({{"9.00", "0"}, {"7.00", "10"}, {"6.95", "20"}});
    ietitration::getendpoint(t, ietitration::bicarbonate, QStringLiteral("x"), QStringLiteral("x"), ph, vol);
    QCOMPARE(ph, QStringLiteral("8.00"));
    ietitration::getendpoint(t, ietitration::carbonate, QStringLiteral("x"), QStringLiteral("x"), ph, vol);
    QCOMPARE(ph, QString());  // the range (7.0, 7.0] holds nothing
}

// getendpoint also writes into the table: afterwards no cell is empty, and the first row's slope
// cell holds "0".
void TestTitrationUnits::endpointCellsMadeNumeric()
{
    WorkingTable t = tableA();
    QString ph;
    QString vol;
    ietitration::getendpoint(t, ietitration::bicarbonate, QString(), QString(), ph, vol);
    for (const QStringList& row : t) {
        for (const QString& c : row)
            QVERIFY2(!c.isEmpty(), qPrintable(row.join('|')));
    }
    QCOMPARE(t[0][4], QStringLiteral("0"));
}

void TestTitrationUnits::endpointPhFailure()
{
    // Text that is not a number, and inputs such as "-5" or "-300", all make get_endpoint_ph
    // return 7.0. The bounds test above relies on this fallback.
    QCOMPARE(ietitration::get_endpoint_ph(ietitration::carbonate, QStringLiteral("abc"), QString()), 7.0L);
    QCOMPARE(ietitration::get_endpoint_ph(ietitration::bicarbonate, QString(), QStringLiteral("-5")), 7.0L);
    QCOMPARE(ietitration::get_endpoint_ph(ietitration::bicarbonate, QStringLiteral("-300"), QString()), 7.0L);
}

void TestTitrationUnits::saveformPacksSlopes()
{
    // Empty cells become "0": the first slope, the slope of an unchanged titrant, an empty titrant.
    WorkingTable t = ieTable({{"8.45", "0"}, {"8.21", "0.5"}, {"8.21", "0.5"}, {"8.00", ""}});
    QCOMPARE(ietitration::saveform_text(t),
             QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n0.5\r\n0.480\r\n^8.21\r\n0.5\r\n0\r\n^8.00\r\n0\r\n-0.420\r\n^"));
    // saveform_text changes the table itself: it keeps all four rows but cuts each one to three
    // cells.
    QCOMPARE(t.size(), 4);
    QCOMPARE(t[0].size(), 3);
    // Trailing rows without a pH are left out when trimmed before (as DONE does).
    t = ieTable({{"8.45", "0"}, {"8.21", "0.5"}, {"", "7"}});
    ietitration::trim_working_table(t);
    ietitration::calc_deltas(t);
    QCOMPARE(ietitration::saveform_text(t), kIeExample);
}

// In both rows the data line places the readings at 1.0, 1.5 and 2.0 mL, so 800 counts stand for 1
// mL here. That makes the digital end point 0.84538 × 800 = 676.30, shown as "676".
void TestTitrationUnits::granFit_data()
{
    QTest::addColumn<bool>("digital");
    QTest::addColumn<QList<gran::Reading>>("rows");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("burette") << false
                             << granRows({{"7.00", "0"}, {"4.50", "1.0"}, {"4.00", "1.5"}, {"3.70", "2.0"}})
                             << "0.85";
    QTest::newRow("digital") << true
                             << granRows({{"7.00", "0"}, {"4.50", "800"}, {"4.00", "1200"}, {"3.70", "1600"}})
                             << "676";
}

void TestTitrationUnits::granFit()
{
    QFETCH(bool, digital);
    QFETCH(QList<gran::Reading>, rows);
    gran::PlotInput in;
    in.rows = rows;
    in.sampleVol = QStringLiteral("100");
    in.digital = digital;
    // With four readings, a position of 2 gives a fit. Positions 0 and 4 do not, as granNoFit_data
    // shows.
    in.position = 2;
    const gran::PlotResult r = gran::calc_gran_plot(in);
    QVERIFY(r.fitted);
    // Only the three readings after the first are fitted, and each gives one mark.
    QCOMPARE(r.marks.size(), 3);
    QVERIFY(std::fabs(r.marks[0].y() - 0.0031939) < 1e-7);
    QVERIFY(std::fabs(r.marks[1].y() - 0.0101500) < 1e-7);
    QVERIFY(std::fabs(r.marks[2].y() - 0.0203517) < 1e-7);
    // An r of 99.41 is at least 99, so the fit is coloured green.
    QCOMPARE(gran::r_text(r.r), QStringLiteral("99.41"));
    QCOMPARE(r.colour, gran::FitColour::Green);
    QVERIFY(r.endpoint.has_value());
    QVERIFY(std::fabs(*r.endpoint - (digital ? 676.30L : 0.84538L)) < (digital ? 0.01L : 0.00001L));
    QTEST(gran::endpoint_text(*r.endpoint), "endpoint");
    // The data line joins the readings and nothing else: the first row is plotted (F = 0.00001) but not
    // fitted, and no point is made up at the origin.
    QCOMPARE(r.dataLine.size(), 4);
    const double titrantMl[] = {0.0, 1.0, 1.5, 2.0};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::fabs(r.dataLine[i].x() - titrantMl[i]) < 1e-9, qPrintable(QString::number(i)));
    QVERIFY(std::fabs(r.dataLine[0].y() - 0.00001) < 1e-9);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(r.dataLine[i], r.marks[i - 1]);
    QVERIFY(r.fitLine.has_value());
    // The fit line has slope 0.0171578 and intercept -0.0145048. It starts on the x axis at
    // 0.0145048 / 0.0171578 = 0.84538, the end point, and runs to the last titrant, 2.0.
    QVERIFY(std::fabs(r.fitLine->p1().x() - 0.84538) < 1e-5);
    QVERIFY(std::fabs(r.fitLine->p2().y() - (0.0171578 * 2.0 - 0.0145048)) < 1e-6);
    QVERIFY(r.xHigh >= 2.0 && r.yHigh >= 0.0203517);
    QCOMPARE(gran::endpoint_label(digital), digital ? QStringLiteral("End Point      DC.")
                                                    : QStringLiteral("End Point Acid Vol."));
}

// Each row gives readings, a position and whether a fit is expected. Equal titrants or equal pH
// values still count as fitted but give no end point. Position 0, position n and a single row give
// no fit at all.
void TestTitrationUnits::granNoFit_data()
{
    QTest::addColumn<QList<gran::Reading>>("rows");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fitted");
    const auto four = granRows({{"7.00", "0"}, {"4.50", "1.0"}, {"4.00", "1.5"}, {"3.70", "2.0"}});
    QTest::newRow("p = 0") << four << 0 << false;
    QTest::newRow("p = n") << four << 4 << false;
    QTest::newRow("one row") << granRows({{"4.00", "1.0"}}) << 1 << false;
    QTest::newRow("all-equal titrant") << granRows({{"4.50", "1.0"}, {"4.00", "1.0"}, {"3.70", "1.0"}}) << 2 << true;
    QTest::newRow("flat line") << granRows({{"4.00", "1.0"}, {"4.00", "1.0"}, {"4.00", "1.0"}}) << 2 << true;
    // pH 0 with V0 = 100 mL: F >= 1 is not plotted and counts as F = 0 in the fit: three zeros, a flat line.
    QTest::newRow("empty pH counts as F = 0") << granRows({{"", "1.0"}, {"", "1.5"}, {"", "2.0"}}) << 2 << true;
}

void TestTitrationUnits::granNoFit()
{
    QFETCH(QList<gran::Reading>, rows);
    QFETCH(int, position);
    QFETCH(bool, fitted);
    gran::PlotInput in;
    in.rows = rows;
    in.sampleVol = QStringLiteral("100");
    in.digital = false;
    in.position = position;
    const gran::PlotResult r = gran::calc_gran_plot(in);
    QCOMPARE(r.fitted, fitted);
    QVERIFY(!r.endpoint.has_value());
    QVERIFY(!r.fitLine.has_value());
    // Even with degenerate data, r must stay finite and its text must never show NAN.
    QVERIFY(std::isfinite(r.r));
    QVERIFY(!gran::r_text(r.r).contains(QLatin1String("NAN")));
}

void TestTitrationUnits::granColours_data()
{
    // The colour is compared as an int, so the data column carries the enum's numeric value.
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("colour");
    // The thresholds are: below 90 is red, 90 up to below 99 is yellow, and 99 or more is green.
    QTest::newRow("89.99 red") << 89.99 << int(gran::FitColour::Red);
    QTest::newRow("90 yellow") << 90.0 << int(gran::FitColour::Yellow);
    QTest::newRow("98.99 yellow") << 98.99 << int(gran::FitColour::Yellow);
    QTest::newRow("99.00 green") << 99.0 << int(gran::FitColour::Green);
}

void TestTitrationUnits::granColours()
{
    QFETCH(double, r);
    QFETCH(int, colour);
    QCOMPARE(int(gran::fit_colour(r)), colour);
}

// QTEST_GUILESS_MAIN runs the tests without a window. Including the moc file supplies the Q_OBJECT
// code for a class declared inside a .cpp file.
QTEST_GUILESS_MAIN(TestTitrationUnits)
#include "test_titration_units.moc"
