// What the field sheets read for a sample: labels of one sample never show on the next, "OTHER" lots at
// their location's index, water-level readings and the reported level, purge and cross-section lines,
// observation words, and texts built from NULL columns.
#include "fieldsheetsrc.h"
#include "sheetdatasrc.h"

#include "common/bugtablerecsrc.h"
#include "common/entries/Pelmora.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"

#include <QPrintPreviewDialog>
#include <QProcess>
#include <QtTest>

using brix::db::Connection;
using brix::report::Document;

class TestSheetData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void groundWaterSample();
    void labelsResetForTheNextSample();
    void surfaceWaterSample();
    void severityWords_data();
    void severityWords();
    void listDatesCutToTheMinute();
    void groundWaterSheetPdf();
    void surfaceWaterSheetPdf();
    void entriesPreviewOrReturnZero();
    void microbiologyListsAndCounts();
    void alkalinityOnlySurfaceSheet();

private:
    int addSample(const QString& medium, int qc);
    void exec(const QString& sql, int q)
    {
        db.exec(sql, {{QStringLiteral("q"), q}, {QStringLiteral("s"), siteId}});
    }

    QStringList pdfPages(const Document& doc, const QString& name);

    brixtest::TempProgram program;
    Connection db;
    int siteId = 0;
    int gwSample = 0, bareSample = 0, swSample = 0, microSample = 0, swAlkSample = 0;
};

int TestSheetData::addSample(const QString& medium, int qc)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qc_samp_col_fg) VALUES "
                           "(:s, '2026-05-04 08:30:00', :m, :qc)"),
            {{QStringLiteral("s"), siteId}, {QStringLiteral("m"), medium}, {QStringLiteral("qc"), qc}});
    return int(db.lastInsertId());
}

void TestSheetData::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    // A site without a station name: the header still reads agency and number.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0123', NULL)"));
    siteId = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT OR IGNORE INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES "
                           "('99960', 'Lot A', ''), ('99961', 'Lot B', ''), ('99971', 'Oil', ''), ('99972', 'Foam', '')"));

    gwSample = addSample(QStringLiteral("WG"), 0);
    bareSample = addSample(QStringLiteral("WG"), -1);
    swSample = addSample(QStringLiteral("WS"), 0);

    // Record number with a NULL database number.
    exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, site_id, YARBDB, YARBRecNumber) VALUES "
                        "(:q, :s, NULL, ' 4711 ')"), gwSample);
    // Lots: two national lots, "OTHER" lots stored out of order, one past the five lines.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'lotparm1', '99960', ' L-1 '), (:q, 'lotparm2', '99961', 'L-2')"), gwSample);
    exec(QStringLiteral("INSERT INTO qw_sample_lotum (qw_sample_id, parm_form_loc, lotnum_ty_nm, lotnum_ser_no, "
                        "lotnum_lb_nm) VALUES (:q, 'lotparm2', 'Buffer 7', 'SER-2', NULL), "
                        "(:q, 'otherlotparm3', NULL, 'O-3', 'third'), (:q, 'otherlotparm0', NULL, 'O-0', 'zero'), "
                        "(:q, 'otherlotparm7', NULL, 'O-7', 'seventh')"), gwSample);
    // Well data and a water level measured from the measuring point, the second reading used.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, casing_volume) VALUES (:s, 'M', '3.2')"),
            {{QStringLiteral("s"), siteId}});
    const int wl = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
            {{QStringLiteral("q"), gwSample}, {QStringLiteral("w"), wl}});
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP, "
                           "DTW_FRM_LSD) VALUES (:w, 1, '2026-05-04 08:00:00', 0, '10.1', '8.1'), "
                           "(:w, 2, '2026-05-04 08:10:00', -1, '10.4', '8.4')"),
            {{QStringLiteral("w"), wl}});
    // Purge log: a subsample with two readings.
    exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, ph_parm_cd, ph_meth_cd, meter_ser_no, meter_model_no) "
                        "VALUES (:q, '00400', 'PROBE', 'M-9', NULL)"), gwSample);
    const int sub = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, ph_va, wlblwmp_va) VALUES "
                           "(:sub, :q, '7.1', '10.2')"),
            {{QStringLiteral("sub"), sub}, {QStringLiteral("q"), gwSample}});

    db.exec(QStringLiteral("DELETE FROM updates_log"));
    db.exec(QStringLiteral("INSERT INTO updates_log (version, vdate) VALUES ('BRIX 7.2.0', '2025-01-01 00:00:00'), "
                           "('BRIX 7.3.1', '2026-02-01 00:00:00')"));
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'phparm1', '00400', '7.2')"), gwSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, ph_fld_va1, meter_ser_no) VALUES "
                        "(:q, 'phparm1', '7.25', 'PH-77')"), gwSample);

    // Microbiology: a plate count and a tray count sharing one media lot.
    microSample = addSample(QStringLiteral("WG"), 0);
    {
        TbugtableRecClass a;
        a.MediaTable[0] = TbugMediaRow{QStringLiteral("HACH"), QStringLiteral("mTEC"), QStringLiteral("LOT-M1"),
                                       QStringLiteral("05/01/2026"), {}, {}, {}, {}};
        a.SuppliesTable[0] = TbugSupplyRow{QStringLiteral("Filters"), QStringLiteral("MILL"), QStringLiteral("LOT-S1"), {}};
        TbugtableRecClass b = a;
        b.MediaTable[1] = TbugMediaRow{QStringLiteral("IDEXX"), QStringLiteral("Colilert"), QStringLiteral("LOT-M2"),
                                       {}, {}, {}, {}, {}};
        for (int r = 0; r < TbugtableRecClass::kTrayRows; ++r)
            b.ColialertTable[r].vol = QStringLiteral("TV%1").arg(r);
        a.bugtable[0].vol = QStringLiteral("PV0");
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:q, 'mbparm1', '31625', 'M1', '12'), (:q, 'mbparm2', '50468', 'M2', '3')"),
                {{QStringLiteral("q"), microSample}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, bugparmtype, mediatable, "
                               "suppliestable, datatable, colilertuse) VALUES (:q, 'mbparm1', 'REGULAR', :ma, :sa, :da, ''), "
                               "(:q, 'mbparm2', 'COLILERT', :mb, :sb, :db, '2')"),
                {{QStringLiteral("q"), microSample}, {QStringLiteral("ma"), a.PackMediaTable()},
                 {QStringLiteral("sa"), a.PackSuppliesTable()}, {QStringLiteral("da"), a.packBugtable(TBugParamType::Regular)},
                 {QStringLiteral("mb"), b.PackMediaTable()}, {QStringLiteral("sb"), b.PackSuppliesTable()},
                 {QStringLiteral("db"), b.packBugtable(TBugParamType::colilert)}});
    }

    // Conductance calibration with a reading's percent error.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'scparm1', '00095', '512')"), gwSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc, cf_va) VALUES (:q, 'scparm1', '1.02')"),
         gwSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                        "error_pct_va) VALUES (:q, 'scparm1', 1, 'STD 1000', '2.5')"), gwSample);

    // Surface water with alkalinity only: two titrations, the second one used.
    swAlkSample = addSample(QStringLiteral("WS"), 0);
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'alkparm1', '39086', '123')"), swAlkSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:q, 'alkparm1')"),
         swAlkSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                        "alk_fld_va, titration_table, alk_begin_dt) VALUES "
                        "(:q, 1, 0, '120', 'a\nb^', '2026-05-04 09:05:00'), (:q, 2, -1, '125', 'c\r\nd^e\nf^', NULL)"),
         swAlkSample);

    // Surface water: observations, a cross section from the right bank.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'fxdparm1', '99971', '3'), (:q, 'fxdparm2', '99972', '7')"), swSample);
    exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, othr_1_parm_cd, othr_2_parm_cd, othr_3_parm_cd, "
                        "meter_ser_no, meter_model_no) VALUES (:q, '72103', '00064', '00003', 'S-1', 'X2')"), swSample);
    const int swSub = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, station_va, othr_1_va, ph_va) "
                           "VALUES (:sub, :q, '1', '12.5', '7.9')"),
            {{QStringLiteral("sub"), swSub}, {QStringLiteral("q"), swSample}});
}

void TestSheetData::groundWaterSample()
{
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, gwSample, h, d));
    QCOMPARE(d.site_info, QStringLiteral("ZZZ 0123"));
    QCOMPARE(d.startText, QStringLiteral("05/04/2026 08:30"));
    QCOMPARE(d.recNum, QStringLiteral("()  4711"));

    QVERIFY(d.lots);
    QCOMPARE(d.yarbLots.size(), 2);
    QCOMPARE(d.yarbLots[0].lot_num, QStringLiteral("L-1"));
    QCOMPARE(d.yarbLots[0].parm_desc, QStringLiteral("(99960) Lot A"));
    QCOMPARE(d.yarbLots[1].parm_desc, QStringLiteral("(99961) Buffer 7"));
    QCOMPARE(d.yarbLots[1].lotnum_ser_no, QStringLiteral("SER-2"));
    QCOMPARE(d.otherSer[0], QStringLiteral("O-0"));
    QCOMPARE(d.otherLb[0], QStringLiteral("zero"));
    QCOMPARE(d.otherSer[1], QString());
    QCOMPARE(d.otherSer[3], QStringLiteral("O-3"));
    QCOMPARE(d.otherLb[3], QStringLiteral("third"));

    QVERIFY(d.purgeData);
    QVERIFY(d.waterLevel);
    QCOMPARE(d.readings.size(), 2);
    QCOMPARE(d.readings[1].time, QStringLiteral("08:10"));
    QVERIFY(!d.readings[0].use && d.readings[1].use);
    QCOMPARE(d.WLHARVPARAM, QStringLiteral("C241"));
    QCOMPARE(d.WLvalue, QStringLiteral("10.4"));

    QVERIFY(d.subsample);
    QCOMPARE(h.XsectPHLabel, QStringLiteral("pH  (00400)  Method (PROBE)"));
    QCOMPARE(d.meter_info, QStringLiteral("M-9/"));
    QCOMPARE(d.xsectrpt, QStringList{QStringLiteral("08:30\t10.2\t\t\t\t7.1\t\t\t\t\t\t4711")});

    const SheetBlocks b = sheetBlocks(SheetKind::GroundWater, d.content());
    QVERIFY(b.lotNumbers && b.wellPurge && b.wellData && b.waterLevel && !b.qaqc);
}

void TestSheetData::labelsResetForTheNextSample()
{
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, gwSample, h, d));
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, bareSample, h, d));
    QVERIFY(d.qaqc);
    QVERIFY(!d.lots);
    QVERIFY(d.yarbLots.isEmpty());
    QCOMPARE(d.otherSer[0], QString());
    QCOMPARE(d.recNum, QString());
    QVERIFY(d.readings.isEmpty());
    QCOMPARE(d.WLvalue, QString());
    QVERIFY(d.xsectrpt.isEmpty());
    // The purge-log headings are the paper form's: they keep the last sample's text.
    QCOMPARE(h.XsectPHLabel, QStringLiteral("pH  (00400)  Method (PROBE)"));
    QVERIFY(!gatherSheet(db, SheetKind::GroundWater, 999999, h, d));
}

void TestSheetData::surfaceWaterSample()
{
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::SurfaceWater, swSample, h, d));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm1_ds")), QStringLiteral("Oil(99971):"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm1_va")), QStringLiteral("Serious"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm2_ds")), QStringLiteral("Foam(99972):"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm2_va")), QString());
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm3_ds")), QString());
    QCOMPARE(d.labels.value(QStringLiteral("samplecondparm1")), QStringLiteral("Sample Location  ()"));
    QCOMPARE(h.othr_1_label, QStringLiteral("ft From R Bank (72103)"));
    QCOMPARE(h.othr_2_label, QStringLiteral("DEPTH  (00064)"));
    QCOMPARE(d.meter_info, QStringLiteral("S-1/X2"));
    QCOMPARE(d.xsectrpt, QStringList{QStringLiteral("1\t12.5\t08:30\t\t\t7.9\t\t\t\t\t\t")});
    QVERIFY(!d.lots);
}

void TestSheetData::severityWords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("word");
    QTest::newRow("0") << "0" << "None";
    QTest::newRow("1") << "1" << "Mild";
    QTest::newRow("2") << "2" << "Moderate";
    QTest::newRow("3 padded") << " 3 " << "Serious";
    QTest::newRow("4") << "4" << "Extreme";
    QTest::newRow("5") << "5" << "";
    QTest::newRow("-1") << "-1" << "";
    QTest::newRow("not a number") << "2.5" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSheetData::severityWords()
{
    QFETCH(QString, value);
    QFETCH(QString, word);
    QCOMPARE(severityWord(value), word);
}

void TestSheetData::listDatesCutToTheMinute()
{
    const double v = brix::text::toTDateTime(QDateTime(QDate(2026, 5, 4), QTime(8, 30, 59, 900)));
    QCOMPARE(printListDate(v), QStringLiteral("2026-05-04 08:30:00"));
    // Compared as text with stored start times, the cut keeps a sample of that minute inside.
    QVERIFY(QStringLiteral("2026-05-04 08:30:00") >= printListDate(v));
}

QStringList TestSheetData::pdfPages(const Document& doc, const QString& name)
{
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    QTemporaryDir dir;
    const QString path = (keep.isEmpty() ? dir.path() : keep) + QLatin1Char('/') + name;
    QString error;
    if (!brix::report::writePdf(doc, path, &error))
        return {error};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(20000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void TestSheetData::groundWaterSheetPdf()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, gwSample, doc));
    const QStringList pages = pdfPages(doc, QStringLiteral("gwsheet.pdf"));
    // front | sampling..comments | lots | purge log | calibrations | water level
    QCOMPARE(pages.size(), 6);
    for (const QString& p : pages) {
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("ZZZ 0123\\s+@\\s+05/04/2026 08:30"))), qPrintable(p));
        QVERIFY2(p.contains(QStringLiteral("Printed from BRIX 7.3.1")), qPrintable(p));
    }
    const QString all = pages.join(QLatin1Char('\n'));
    for (const char* h : {"GROUND-WATER QUALITY FIELD NOTES", "SAMPLING INFORMATION", "WEATHER", "WELL DATA",
                          "FIELD OBSERVATIONS", "LOT NUMBERS", "WELL PURGE LOG", "METER CALIBRATIONS", "GROUND-WATER LEVEL"})
        QVERIFY2(all.contains(QLatin1String(h)), h);
    for (const char* h : {"QUALITY-CONTROL INFORMATION", "MICROBIOLOGY FIELD FORM", "Field Alkalinity", "CROSS SECTION"})
        QVERIFY2(!all.contains(QLatin1String(h)), h);
    QVERIFY(pages[2].contains(QStringLiteral("LOT NUMBERS")));
    QVERIFY(pages[3].contains(QStringLiteral("WELL PURGE LOG")));
    QVERIFY(pages[3].contains(QRegularExpression(QStringLiteral("08:30\\s+10.2\\s+7.1\\s+4711"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("OTHER:\\s+zero\\s+O-0"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("OTHER:\\s+third\\s+O-3"))));
    QVERIFY(!pages[2].contains(QStringLiteral("O-7")));
    QVERIFY(pages[5].contains(QRegularExpression(QStringLiteral("C241\\s+10.4"))));
    QVERIFY(pages[4].contains(QRegularExpression(QStringLiteral("STD 1000.*2.50 %"))));
    QVERIFY(pages[4].contains(QRegularExpression(QStringLiteral("Correction Factor:\\s+1.02"))));

    // The next sample in the same run: a QC sample with nothing optional prints two pages.
    Document next = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, bareSample, next));
    const QStringList bare = pdfPages(next, QStringLiteral("gwsheet-bare.pdf"));
    QCOMPARE(bare.size(), 2);
    QVERIFY(bare[1].contains(QStringLiteral("QUALITY-CONTROL INFORMATION")));
    QVERIFY(!bare.join(QString()).contains(QStringLiteral("LOT NUMBERS")));
    QVERIFY(!bare.join(QString()).contains(QStringLiteral("4711")));
}

void TestSheetData::surfaceWaterSheetPdf()
{
    FieldSheet sheet(SheetKind::SurfaceWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, swSample, doc));
    const QStringList pages = pdfPages(doc, QStringLiteral("swsheet.pdf"));
    // front | sampling..observations | cross section (the lot break stands on an empty page)
    QCOMPARE(pages.size(), 3);
    for (const QString& p : pages) {
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("ZZZ 0123\\s+@\\s+05/04/2026 08:30"))), qPrintable(p));
        QVERIFY2(p.contains(QStringLiteral("Printed from BRIX 7.3.1")), qPrintable(p));
    }
    QVERIFY(pages[1].contains(QStringLiteral("SAMPLING CONDITIONS")));
    QVERIFY(pages[1].contains(QRegularExpression(QStringLiteral("Oil\\(99971\\):\\s+Serious"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("CROSS SECTION/PROFILE\\s+NOTES"))));
    QVERIFY(pages[2].contains(QStringLiteral("T\u00B0C")));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("ft From R\\s+Bank"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("\\b1\\s+12.5\\s+08:30\\s+7.9"))));
    const QString all = pages.join(QLatin1Char('\n'));
    for (const char* h : {"LOT NUMBERS", "QUALITY-CONTROL INFORMATION", "METER CALIBRATIONS", "WELL PURGE LOG",
                          "GROUND-WATER LEVEL"})
        QVERIFY2(!all.contains(QLatin1String(h)), h);
}

void TestSheetData::entriesPreviewOrReturnZero()
{
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto gw = lib.entry<printgwqwfnsform_t>("printgwqwfnsform");
    auto sw = lib.entry<printswqwfnsform_t>("printswqwfnsform");
    QVERIFY(gw && sw);
    for (auto [fn, id] : {std::pair{gw, gwSample}, std::pair{sw, swSample}}) {
        bool shown = false;
        brixtest::whenModal([&shown](QDialog* d) {
            shown = qobject_cast<QPrintPreviewDialog*>(d) != nullptr;
            d->reject();
        });
        QCOMPARE(fn(id), -1);
        QVERIFY(shown);
        QCOMPARE(fn(999999), 0);  // no such sample: nothing shown
    }
}

void TestSheetData::microbiologyListsAndCounts()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, microSample, doc));
    const SheetData& d = sheet.data();
    QCOMPARE(d.media.size(), 2);  // the shared lot once
    QVERIFY(d.media[0].startsWith(QStringLiteral("mTEC\tHACH\tLOT-M1\t05/01/2026")));
    QVERIFY(d.media[1].startsWith(QStringLiteral("Colilert\tIDEXX\tLOT-M2")));
    QCOMPARE(d.supplies.size(), 1);
    QCOMPARE(d.counts.size(), 2);
    QVERIFY(d.counts[0].regular);
    QCOMPARE(d.counts[0].counts.value(0).value(0), QStringLiteral("PV0"));
    QVERIFY(!d.counts[1].regular);
    QCOMPARE(d.counts[1].counts.size(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(d.counts[1].counts[r].value(0), QStringLiteral("TV%1").arg(r));
    QCOMPARE(d.counts[1].trayVersion, QStringLiteral("2"));

    const QStringList pages = pdfPages(doc, QStringLiteral("gwsheet-micro.pdf"));
    // front | sampling..comments | media and supplies | counts
    QCOMPARE(pages.size(), 4);
    QVERIFY(pages[2].contains(QStringLiteral("MICROBIOLOGY FIELD FORM")));
    QCOMPARE(pages[2].count(QStringLiteral("LOT-M1")), 1);
    QVERIFY(pages[3].contains(QRegularExpression(QStringLiteral("Tray Version:\\s+2"))));
    QVERIFY(pages[3].contains(QStringLiteral("TV2")));
}

void TestSheetData::alkalinityOnlySurfaceSheet()
{
    FieldSheet sheet(SheetKind::SurfaceWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, swAlkSample, doc));
    const SheetBlocks& b = sheet.blocks();
    QVERIFY(b.fldparm_break && b.comments_break && b.lotnum_break && b.xsection_break && b.break_calibrations &&
            b.break_microbugs);
    const SheetData& d = sheet.data();
    QCOMPARE(d.titrations.size(), 2);
    QCOMPARE(d.titrations[0].table, (QStringList{QStringLiteral("a\tb")}));
    QCOMPARE(d.titrations[1].table, (QStringList{QStringLiteral("c\td"), QStringLiteral("e\tf")}));
    QCOMPARE(d.titrations[0].values.value(QStringLiteral("alk_begin_dt")), QStringLiteral("09:05"));
    QCOMPARE(d.use_alk_num, QStringLiteral("Alkalinity Titration # 2"));
    QCOMPARE(d.use_alk_va, QStringLiteral("125"));

    const QStringList pages = pdfPages(doc, QStringLiteral("swsheet-alk.pdf"));
    // front | sampling..observations | cross section | alkalinity: the breaks of the hidden blocks add no page
    QCOMPARE(pages.size(), 4);
    QVERIFY(pages[3].contains(QStringLiteral("Field Alkalinity")));
    QVERIFY(pages[3].contains(QStringLiteral("FIRST TITRATION RESULTS")));
    QVERIFY(pages[3].contains(QStringLiteral("SECOND TITRATION RESULTS")));
    QVERIFY(pages[3].contains(QStringLiteral("Alkalinity Titration # 2")));
}

QTEST_MAIN(TestSheetData)
#include "test_sheetdata.moc"
