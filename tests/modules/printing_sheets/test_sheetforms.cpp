// The field sheets' drawn forms read back from the printed pages: every front-page item in the box its
// caption names (both sheets), and the ground-water sheet's water level on the water-level form.
#include "fieldsheetsrc.h"

#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QtTest>

using brix::db::Connection;
using brix::report::Document;

// Checks that the printed field sheets carry the database's values in the right boxes.
// initTestCase fills a temporary database with one site, two complete samples (ground water and
// surface water), one bare sample and a water level linked only to the ground-water sample, and
// stores their ids for later. pages() prints a sheet to PDF and reads it back as one laid-out text
// string per page. The test slots look up a caption with cellBelow and compare the text beneath it
// with the expected value. Each call to pages() prints the sheet again, so no printed pages are
// shared between slots.
class TestSheetForms : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots and sets the sample ids they use; if it fails, QtTest skips
    // the rest.
    void initTestCase();
    // Each row of frontPage_data runs frontPage once with that row's caption and value.
    void frontPage_data();
    void frontPage();
    void emptyBoxesStayBlank();
    // Rows for waterLevelForm, matched by prefix rather than by whole value.
    void waterLevelForm_data();
    void waterLevelForm();
    void waterLevelReadings();

private:
    // The pages of one sample's sheet as pdftotext sets them.
    QStringList pages(SheetKind kind, int sample);

    // Owns the temporary database; db is the connection taken from it in initTestCase.
    brixtest::TempProgram program;
    Connection db;
    // Default folder for the printed PDFs, removed together with the test object.
    QTemporaryDir dir;
    // These stay 0 until initTestCase has inserted the samples.
    int gwSample = 0, swSample = 0, bareSample = 0;
};

void TestSheetForms::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES "
                           "('ZZZZ', '401234074560001', 'Pine Hollow obs well 3')"));
    // The site id is bound into every sample row and into the water level.
    const int site = int(db.lastInsertId());
    // Inserts one sample with both timestamps, its medium, QC flag and field id, then its three
    // fixed parameters and its national record number, and returns the new id. Both complete
    // samples share every other value, so frontPage expects the same text on both sheets except
    // under FIELD ID and MEDIUM.
    const auto sample = [&](const char* medium, const char* field, int qc) {
        db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, sample_end_dt, medium_cd, "
                               "samp_type_cd, qc_samp_col_fg, FieldID, sample_initials_tx, SampProjAct, SampProjName) "
                               "VALUES (:s, '2026-05-04 08:30:00', '2026-05-05 16:45:00', :m, '7', :qc, :f, 'RKB', "
                               "'4471-CX9', 'Coastal plain nitrate network')"),
                {{QStringLiteral("s"), site}, {QStringLiteral("m"), QString::fromLatin1(medium)},
                 {QStringLiteral("qc"), qc}, {QStringLiteral("f"), QString::fromLatin1(field)}});
        // Taken before the next inserts, which replace lastInsertId.
        const int id = int(db.lastInsertId());
        // The front page shows the 50280 and 71999 values with their text, and the water-level
        // form shows 72006 under SAMPLING CONDITION.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES "
                               "(:q, '50280', '1003'), (:q, '71999', '15'), (:q, '72006', '1')"),
                {{QStringLiteral("q"), id}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, site_id, YARBDB, YARBRecNumber) "
                               "VALUES (:q, :s, '01', '02600123')"),
                {{QStringLiteral("q"), id}, {QStringLiteral("s"), site}});
        return id;
    };
    // A qc of -1 gives the ticked QC box that frontPage expects.
    gwSample = sample("WG", "GW-0504", -1);
    swSample = sample("WS", "SW-0504", -1);
    // Only site and medium are set, so every other box on this sample's sheet has no data; it is
    // inserted after the full samples, and emptyBoxesStayBlank checks that none of their text
    // shows up here.
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, medium_cd) VALUES (:s, 'WG')"),
            {{QStringLiteral("s"), site}});
    bareSample = int(db.lastInsertId());

    // The ground-water sample's level: purge data, every item a value of its own, three readings and a
    // fourth that has no line on the form, the second in use.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, well_lvl_dt, FieldID, casing_volume, C16, C323, C243, "
                           "C245, C238, C239, C244, C246, C247, C248, C249, C276, C858, C402, C79, C83, gw_well_type, "
                           "gw_pri_use, gw_casing_mat, C267) VALUES (:s, '2026-05-04 08:05:00', 'WL-0504', '3.2', "
                           "'112.5', '2.1', 'M', 'NAVD88', '1', 'S', 'S', 'RKB', 'ZYYY', '3', 'ST-220', '1', 'N', "
                           "'EST', '6', '45', 'Observation', 'Monitoring', 'PVC', 'Cap replaced')"),
            {{QStringLiteral("s"), site}});
    // Only gwSample is linked to this level, so the surface-water sheet has no level to print.
    const int wl = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
            {{QStringLiteral("q"), gwSample}, {QStringLiteral("w"), wl}});
    // Only reading 2 has Use -1, so its check box is the one ticked and 18.40 is the reported
    // level. Reading 4 uses 77.77 and 08:07, which appear nowhere else, so their absence shows
    // that its row was left out.
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_HOLD, DTW_CUT, "
                           "DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL) VALUES "
                           "(:w, 1, '1899-12-30 08:01:00', 0, '20', '1.62', '18.38', '16.28', '96.22'), "
                           "(:w, 2, '1899-12-30 08:03:00', -1, '20', '1.60', '18.40', '16.30', '96.20'), "
                           "(:w, 3, '1899-12-30 08:05:00', 0, '19', '0.59', '18.41', '16.31', '96.19'), "
                           "(:w, 4, '1899-12-30 08:07:00', 0, '19', '0.55', '77.77', '77.77', '77.77')"),
            {{QStringLiteral("w"), wl}});
}

QStringList TestSheetForms::pages(SheetKind kind, int sample)
{
    // Each call builds a new sheet and document, so nothing from an earlier print carries over.
    FieldSheet sheet(kind);
    Document doc = FieldSheet::newDocument();
    // An empty list signals failure, and every caller rejects it with QVERIFY(!p.isEmpty()).
    if (!sheet.prepare_print(db, sample, doc))
        return {};
    // BRIX_KEEP_PDF names a folder that keeps the sheets for a look at them.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    // For example, ground-water sample 1 gives "<folder>/sheet-gw-1.pdf"; printing the same sheet
    // again overwrites that file.
    const QString path = (keep.isEmpty() ? dir.path() : keep) +
                         QStringLiteral("/sheet-%1-%2.pdf").arg(kind == SheetKind::GroundWater ? "gw" : "sw").arg(sample);
    if (!brix::report::writePdf(doc, path))
        return {};
    return brixtest::pdfLayoutPages(path);
}

void TestSheetForms::frontPage_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::newRow("site") << "STATION NUMBER" << "ZZZZ 401234074560001";
    QTest::newRow("station name") << "STATION NAME" << "Pine Hollow obs well 3";
    QTest::newRow("field id") << "FIELD ID" << "?-0504";  // GW- or SW- by the sheet
    QTest::newRow("national record number") << "NATIONAL RECORD NUMBER" << "(01) 02600123";
    QTest::newRow("medium") << "MEDIUM" << "?";
    QTest::newRow("sample type") << "SAMPLE TYPE" << "(7) Replicate";
    // U+2612 is the ballot box with an X, the ticked state of the QC box.
    QTest::newRow("qc sample") << "QC SAMPLE" << "\u2612 collected as QC";
    QTest::newRow("start date") << "BEGIN DATE (MM/DD/YYYY)" << "05/04/2026";
    QTest::newRow("start time") << "BEGIN TIME (HH:MM)" << "08:30";
    QTest::newRow("end date") << "END DATE (MM/DD/YYYY)" << "05/05/2026";
    QTest::newRow("end time") << "END TIME (HH:MM)" << "16:45";
    QTest::newRow("50280") << "PURPOSE OF SITE VISIT (50280)" << "(1003) Low-flow visit";
    QTest::newRow("71999") << "SAMPLE PURPOSE (71999)" << "(15) Project or special study";
    QTest::newRow("sampler initials") << "SAMPLER INITIALS" << "RKB";
    QTest::newRow("project account") << "PROJECT ACCOUNT" << "4471-CX9";
    QTest::newRow("project name") << "PROJECT NAME" << "Coastal plain nitrate network";
}

// Each item in the box its caption names, on the ground-water and the surface-water front page alike.
void TestSheetForms::frontPage()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    // Each row prints and checks both sheets, so a single row fails if either sheet is wrong.
    for (const SheetKind kind : {SheetKind::GroundWater, SheetKind::SurfaceWater}) {
        const bool gw = kind == SheetKind::GroundWater;
        const QStringList p = pages(kind, gw ? gwSample : swSample);
        QVERIFY(!p.isEmpty());
        const QString front = p.first();
        // The title check makes sure the boxes are read from the intended sheet; on failure the
        // whole page is printed.
        QVERIFY2(front.contains(gw ? QStringLiteral("GROUND-WATER QUALITY FIELD NOTES")
                                   : QStringLiteral("SURFACE-WATER QUALITY FIELD NOTES")),
                 qPrintable(front));
        // For FIELD ID, "?-0504" becomes "GW" + "-0504" = "GW-0504" on the ground-water sheet and
        // "SW-0504" on the surface-water one.
        QString expected = value;
        if (caption == QLatin1String("FIELD ID"))
            expected = (gw ? QStringLiteral("GW") : QStringLiteral("SW")) + value.mid(1);
        else if (caption == QLatin1String("MEDIUM"))
            expected = gw ? QStringLiteral("(WG) Ground water") : QStringLiteral("(WS) Surface water");
        // A null result means the caption was not found, while an empty string means nothing lies
        // below it.
        const QString cell = brixtest::cellBelow(front, caption);
        QVERIFY2(!cell.isNull(), qPrintable(QStringLiteral("no caption \"%1\" in\n%2").arg(caption, front)));
        // Both sides are simplified, so the spacing pdftotext adds between columns does not
        // matter.
        QVERIFY2(cell.simplified() == expected.simplified(),
                 qPrintable(QStringLiteral("under \"%1\": \"%2\"\n%3").arg(caption, cell, front)));
    }
}

// A sample without the items prints the same form with its boxes blank (nothing of the previous sample),
// the QC box unticked.
void TestSheetForms::emptyBoxesStayBlank()
{
    const QStringList p = pages(SheetKind::GroundWater, bareSample);
    QVERIFY(!p.isEmpty());
    const QString front = p.first();
    // OTHER FIELD PERSONNEL and NOTES CHECKED BY are filled by no sample, so they show the blank
    // layout of the form itself.
    for (const char* caption : {"FIELD ID", "NATIONAL RECORD NUMBER", "SAMPLE TYPE",
                                "BEGIN DATE (MM/DD/YYYY)", "END TIME (HH:MM)", "PURPOSE OF SITE VISIT (50280)",
                                "SAMPLER INITIALS", "PROJECT NAME", "OTHER FIELD PERSONNEL", "NOTES CHECKED BY"}) {
        const QString cell = brixtest::cellBelow(front, QLatin1String(caption));
        QVERIFY2(!cell.isNull(), caption);
        // Below a blank box stands the next row's caption (or nothing), never a value.
        QVERIFY2(cell.isEmpty() || cell == cell.toUpper(), qPrintable(QLatin1String(caption) + ": " + cell));
    }
    // U+2610 is the empty ballot box.
    QCOMPARE(brixtest::cellBelow(front, QStringLiteral("QC SAMPLE")).simplified(),
             QStringLiteral("\u2610 collected as QC"));
    // Text that only the complete samples contain, so finding any of it would mean data leaked
    // from an earlier sheet.
    for (const char* gone : {"RKB", "4471-CX9", "02600123", "Replicate", "05/05/2026"})
        QVERIFY2(!front.contains(QLatin1String(gone)), gone);
}

void TestSheetForms::waterLevelForm_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");  // how the printed value starts (long descriptions are cut)
    QTest::newRow("site") << "STATION NUMBER" << "ZZZZ 401234074560001";
    QTest::newRow("station name") << "STATION NAME" << "Pine Hollow obs well 3";
    QTest::newRow("field id") << "FIELD ID" << "WL-0504";
    // The caption is passed to cellBelow as written, so the double space before each code must
    // match the page text.
    QTest::newRow("date") << "DATE  C235" << "05/04/2026";
    QTest::newRow("time") << "TIME  C709" << "08:05";
    QTest::newRow("C402") << "TIME DATUM  C402" << "EST";
    QTest::newRow("C246") << "PERSON MEASURING  C246" << "RKB";
    QTest::newRow("C247") << "MEASURING AGENCY  C247" << "ZYYY";
    QTest::newRow("C243") << "LEVEL TYPE  C243" << "M";
    QTest::newRow("C245") << "ALTITUDE DATUM  C245" << "NAVD88 North American";
    QTest::newRow("C238") << "SITE STATUS  C238" << "1 Static";
    QTest::newRow("C239") << "METHOD OF MEASUREMENT  C239" << "S";
    QTest::newRow("C276") << "WATER-LEVEL ACCURACY  C276" << "1 Nearest tenth of a foot";
    QTest::newRow("C244") << "SOURCE OF WATER-LEVEL DATA  C244" << "S Measured by personnel";
    QTest::newRow("C249") << "TAPE / LEVEL IDENTIFIER  C249" << "ST-220";
    QTest::newRow("C248") << "MP SEQUENCE NUMBER  C248" << "3";
    QTest::newRow("C858") << "RECORD READY FOR WEB  C858" << "N Not ready for web";
    QTest::newRow("C323") << "MP HEIGHT  C323" << "2.1";
    QTest::newRow("C16") << "LSD ALTITUDE  C16" << "112.5";
    QTest::newRow("reported item") << "REPORTED ITEM" << "C241";
    // 18.40 is the depth from the measuring point of reading 2, the reading marked in use.
    QTest::newRow("reported level") << "REPORTED LEVEL, FEET" << "18.40";
    QTest::newRow("C79") << "CASING DIAMETER  C79" << "6";
    QTest::newRow("C83") << "TOP OF OPENING  C83" << "45";
    QTest::newRow("well type") << "WELL TYPE" << "Observation";
    QTest::newRow("primary use") << "PRIMARY USE" << "Monitoring";
    QTest::newRow("casing material") << "CASING MATERIAL" << "PVC";
    QTest::newRow("sampling condition") << "SAMPLING CONDITION (72006)" << "(1) Pumping";
    QTest::newRow("C267") << "REMARKS  C267" << "Cap replaced";
}

// The ground-water sheet's last page is the water-level form with the sample's level in its boxes.
void TestSheetForms::waterLevelForm()
{
    QFETCH(QString, caption);
    QFETCH(QString, value);
    const QStringList p = pages(SheetKind::GroundWater, gwSample);
    QVERIFY(!p.isEmpty());
    // The water-level form is expected as the last page of the ground-water sheet.
    const QString form = p.last();
    QVERIFY2(form.contains(QStringLiteral("GROUND-WATER LEVEL NOTE SHEET")), qPrintable(form));
    const QString cell = brixtest::cellBelow(form, caption);
    QVERIFY2(!cell.isNull(), qPrintable(QStringLiteral("no caption \"%1\" in\n%2").arg(caption, form)));
    // For example, the stored "NAVD88" is printed with its description, and the check only needs
    // "NAVD88 North American" at the start.
    QVERIFY2(cell.simplified().startsWith(value),
             qPrintable(QStringLiteral("under \"%1\": \"%2\"\n%3").arg(caption, cell, form)));
}

// Readings 1 to 3 each on their line of the depth-to-water table with the check box of the one in use;
// reading 4 nowhere. The surface-water sheet has no water-level form.
void TestSheetForms::waterLevelReadings()
{
    const QStringList p = pages(SheetKind::GroundWater, gwSample);
    QVERIFY(!p.isEmpty());
    const QString form = p.last();
    // Each pattern matches one whole line between newlines: sequence number, time, check box, then
    // the five values of the reading in the seeded column order, with whitespace runs taking up
    // the column spacing.
    QVERIFY(form.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+08:01\\s+\u2610\\s+20\\s+1.62\\s+18.38\\s+16.28\\s+96.22\\n"))));
    QVERIFY(form.contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s+08:03\\s+\u2612\\s+20\\s+1.60\\s+18.40\\s+16.30\\s+96.20\\n"))));
    QVERIFY(form.contains(QRegularExpression(QStringLiteral("\\n\\s*3\\s+08:05\\s+\u2610\\s+19\\s+0.59\\s+18.41\\s+16.31\\s+96.19\\n"))));
    // 77.77 and 08:07 come only from reading 4.
    QVERIFY(!form.contains(QStringLiteral("77.77")));
    QVERIFY(!form.contains(QStringLiteral("08:07")));
    // All pages are joined so that a note sheet on any page of the surface-water sheet would be
    // found.
    const QString sw = pages(SheetKind::SurfaceWater, swSample).join(QLatin1Char('\n'));
    QVERIFY(!sw.contains(QStringLiteral("NOTE SHEET")));
}

QTEST_MAIN(TestSheetForms)
#include "test_sheetforms.moc"
