// Which blocks and page breaks the field sheets print, by what the sample holds.
#include "sheetvisibilitysrc.h"

#include <QStringList>
#include <QtTest>

namespace {

// Content letters: QC quality control, P purge data, L lots, G well-purge log (subsamples), C pH
// calibration, T water-temperature calibration only, M microbiology, K alkalinity, W water level.
SheetContent contentOf(const QString& letters)
{
    // Tokens are compared whole, so "QC" sets only qc and never phCal: "QC P" gives qc and
    // purgeData true and every other flag false. An empty string yields no tokens, so every flag
    // stays false.
    SheetContent c;
    const QStringList l = letters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    c.qc = l.contains(QStringLiteral("QC"));
    c.purgeData = l.contains(QStringLiteral("P"));
    c.lots = l.contains(QStringLiteral("L"));
    c.purgeLog = l.contains(QStringLiteral("G"));
    c.phCal = l.contains(QStringLiteral("C"));
    c.wtCal = l.contains(QStringLiteral("T"));
    c.micro = l.contains(QStringLiteral("M"));
    c.alk = l.contains(QStringLiteral("K"));
    c.waterLevel = l.contains(QStringLiteral("W"));
    return c;
}

// Renders the blocks, a "|", then the page breaks, always in this fixed order and space-joined, so
// each expected string is checked word for word. For example, only qaqc and fldparm_break give
// "qaqc | fldparm".
QString shown(const SheetBlocks& b)
{
    QStringList s;
    // Appends a name only when its flag is set, so a row's text lists exactly the flags that are
    // on.
    const auto add = [&](bool on, const char* name) {
        if (on)
            s << QLatin1String(name);
    };
    add(b.qaqc, "qaqc");
    add(b.wellData, "welldata");
    add(b.lotNumbers, "lots");
    add(b.wellPurge, "purge");
    add(b.crossSection, "xsect");
    add(b.calibrations, "cal");
    add(b.microbugs, "micro");
    add(b.alkalinity, "alk");
    add(b.waterLevel, "wl");
    // The separator is written even when no block is on, which is why a bare sheet reads "|
    // fldparm".
    s << QStringLiteral("|");
    add(b.fldparm_break, "fldparm");
    add(b.comments_break, "comments");
    add(b.lotnum_break, "lotnum");
    add(b.xsection_break, "xsection");
    add(b.break_calibrations, "calibrations");
    add(b.break_microbugs, "microbugs");
    // "alk" names both a block and a break; its side of the "|" tells them apart, as in "welldata
    // wl | fldparm alk".
    add(b.break_alk, "alk");
    return s.join(QLatin1Char(' '));
}

}  // namespace

class TestSheetVisibility : public QObject {
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
};

void TestSheetVisibility::blocks_data()
{
    QTest::addColumn<bool>("groundWater");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    // Ground water
    QTest::newRow("gw bare") << true << "" << "| fldparm";
    QTest::newRow("gw qc alone breaks nothing more") << true << "QC" << "qaqc | fldparm";
    QTest::newRow("gw lots") << true << "L" << "lots | fldparm comments";
    QTest::newRow("gw purge log") << true << "G" << "purge | fldparm lotnum";
    QTest::newRow("gw ph calibration") << true << "C" << "cal | fldparm comments xsection calibrations";
    QTest::newRow("gw water temperature alone keeps the comments page")
        << true << "T" << "cal | fldparm xsection calibrations";
    QTest::newRow("gw micro") << true << "M" << "micro | fldparm calibrations microbugs";
    QTest::newRow("gw alkalinity") << true << "K" << "alk | fldparm comments microbugs";
    // Water level alone prints no block: "wl" appears only together with purge data (the "P W"
    // row), which also adds the alk break.
    QTest::newRow("gw water level without purge data") << true << "W" << "| fldparm";
    QTest::newRow("gw purge data without water level") << true << "P" << "welldata | fldparm";
    QTest::newRow("gw purge data and water level") << true << "P W" << "welldata wl | fldparm alk";
    // "T" is left out here, so only the pH-calibration letter "C" drives the cal block and its
    // breaks.
    QTest::newRow("gw everything")
        << true << "QC P L G C M K W"
        << "qaqc welldata lots purge cal micro alk wl | fldparm comments lotnum xsection calibrations microbugs alk";

    // Surface water: the cross section always prints
    QTest::newRow("sw bare") << false << "" << "xsect | fldparm comments lotnum";
    QTest::newRow("sw qc") << false << "QC" << "qaqc xsect | fldparm comments lotnum";
    QTest::newRow("sw lots") << false << "L" << "lots xsect | fldparm comments lotnum";
    QTest::newRow("sw calibration") << false << "C" << "xsect cal | fldparm comments lotnum xsection";
    QTest::newRow("sw micro") << false << "M" << "xsect micro | fldparm comments lotnum xsection calibrations";
    QTest::newRow("sw alkalinity alone shows all six breaks")
        << false << "K" << "xsect alk | fldparm comments lotnum xsection calibrations microbugs";
    // The purge-data, purge-log and water-level letters change nothing on a surface-water sheet:
    // the result equals the bare surface-water row.
    QTest::newRow("sw ground-water content ignored") << false << "P G W" << "xsect | fldparm comments lotnum";
}

void TestSheetVisibility::blocks()
{
    QFETCH(bool, groundWater);
    QFETCH(QString, content);
    QFETCH(QString, expected);
    // Maps the row's flag to a sheet kind, builds the content from its letters, and compares the
    // rendered blocks with the expected text.
    QCOMPARE(shown(sheetBlocks(groundWater ? SheetKind::GroundWater : SheetKind::SurfaceWater, contentOf(content))),
             expected);
}

// Runs the cases under a core application with no GUI.
QTEST_GUILESS_MAIN(TestSheetVisibility)
#include "test_sheetvisibility.moc"
