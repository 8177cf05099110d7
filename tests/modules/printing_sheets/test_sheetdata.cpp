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
#include "support/pdflayout.h"

#include <QPrintPreviewDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

using brix::db::Connection;
using brix::report::Document;

// Qt Test driver. initTestCase fills one database with a site and samples, each built for one
// group of checks. gwSample serves lots, levels and the purge log; swSample serves observations
// and the cross section; the others serve micro, alkalinity, calibrations and missing values. The
// tests then gather or print these samples, and some add or change rows of their own. Results that
// many rows read are printed once and kept in the cached text fields.
class TestSheetData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void groundWaterSample();
    void labelsResetForTheNextSample();
    void surfaceWaterSample();
    void headingsKeepTheirBrackets_data();
    void headingsKeepTheirBrackets();
    void severityWords_data();
    void severityWords();
    void listDatesCutToTheMinute();
    void groundWaterSheetPdf();
    void surfaceWaterSheetPdf();
    void entriesPreviewOrReturnZero();
    void microbiologyListsAndCounts();
    void alkalinityOnlySurfaceSheet();
    void alkalinityColumnsSideBySide_data();
    void alkalinityColumnsSideBySide();
    void alkalinityReadingsUsedTitrationAndMeter();
    void calibrationRowsPrintTheirOwnFlags();
    void countTableHeadsStandOverTheirValues();
    void phChartStandsBeforeTheReadings();
    void calibrationValuesCarryTheirUnits();
    void weatherValuesLineUp_data();
    void weatherValuesLineUp();
    void subHeadingsStandApart();
    void codesKeepTheirSlashWithoutAMethod_data();
    void codesKeepTheirSlashWithoutAMethod();
    void missingValuesLeaveNoLeftovers_data();
    void missingValuesLeaveNoLeftovers();
    void valuesKeepTheirUnitAndRange_data();
    void valuesKeepTheirUnitAndRange();
    void calibrationMeterText_data();
    void calibrationMeterText();

private:
    int addSample(const QString& medium, int qc);
    // Binds :q to the given sample and :s to siteId on every call, so a statement may use either
    // or both placeholders.
    void exec(const QString& sql, int q)
    {
        db.exec(sql, {{QStringLiteral("q"), q}, {QStringLiteral("s"), siteId}});
    }

    QStringList pdfPages(const Document& doc, const QString& name);
    // One word as pdftotext -bbox reports it. x and right are its left and right edges, and y is
    // its top, in points from the page's top, so y grows downwards. page counts from 0.
    struct Word {
        QString text;
        int page = 0;
        double x = 0, right = 0, y = 0;
    };
    QList<Word> pdfWords(const Document& doc, const QString& name);
    QString alkalinityPage();

    // Prints the ground- or surface-water sample that has every optional value missing, once. The
    // joined page text is cached for the missingValuesLeaveNoLeftovers rows.
    QString emptySheet(bool gw);
    QString emptyGwText, emptySwText;  // the sheets of emptyGw and emptySw, printed once
    // emptyGw is taken as one less than emptySw, because both samples come from one two-row insert
    // whose last id is the surface-water one.
    int emptyGw = 0, emptySw = 0;

    QString alkPage;  // the alkalinity page of alkSample's sheet, printed once

    brixtest::TempProgram program;
    Connection db;
    int siteId = 0;
    // Set in initTestCase, except that each test that needs a sample of its own adds it through
    // addSample.
    int gwSample = 0, bareSample = 0, swSample = 0, microSample = 0, swAlkSample = 0, alkSample = 0, calSample = 0;
    int rangedMicro = 0;  // a plate count of a parameter with its ideal range
};

// qc is stored in qc_samp_col_fg. bareSample passes -1, which gathers as a QC sample (d.qaqc); the
// others pass 0.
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
    // INSERT OR IGNORE leaves any parameter row the database already has in place. These names
    // feed labels such as "(99960) Lot A" and "Oil(99971):".
    db.exec(QStringLiteral("INSERT OR IGNORE INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES "
                           "('99960', 'Lot A', ''), ('99961', 'Lot B', ''), ('99971', 'Oil', ''), ('99972', 'Foam', '')"));

    gwSample = addSample(QStringLiteral("WG"), 0);
    bareSample = addSample(QStringLiteral("WG"), -1);
    swSample = addSample(QStringLiteral("WS"), 0);

    // Record number with a NULL database number.
    exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, site_id, YARBDB, YARBRecNumber) VALUES "
                        "(:q, :s, NULL, ' 4711 ')"), gwSample);
    // Lots: two national lots, the first also used as the alkalinity's pH buffer (listed once), "OTHER"
    // lots stored out of order, one past the five lines.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'lotparm1', '99960', ' L-1 '), (:q, 'lotparm2', '99961', 'L-2'), "
                        "(:q, 'alkphlotparm1', '99960', 'L-1')"), gwSample);
    // lotparm2's type name stands in for its parameter name, giving "(99961) Buffer 7". The OTHER
    // lots are stored in the order 3, 0, 7. groundWaterSample finds 0 and 3 at those indexes, and
    // groundWaterSheetPdf finds no O-7.
    exec(QStringLiteral("INSERT INTO qw_sample_lotum (qw_sample_id, parm_form_loc, lotnum_ty_nm, lotnum_ser_no, "
                        "lotnum_lb_nm) VALUES (:q, 'lotparm2', 'Buffer 7', 'SER-2', NULL), "
                        "(:q, 'otherlotparm3', NULL, 'O-3', 'third'), (:q, 'otherlotparm0', NULL, 'O-0', 'zero'), "
                        "(:q, 'otherlotparm7', NULL, 'O-7', 'seventh')"), gwSample);
    // Well data and a water level measured from the measuring point, the second reading used.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, casing_volume) VALUES (:s, 'M', '3.2')"),
            {{QStringLiteral("s"), siteId}});
    const int wl = int(db.lastInsertId());
    // The sample reaches its water level only through WLIndex, the id of the gw_level row just
    // inserted.
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:q, :w)"),
            {{QStringLiteral("q"), gwSample}, {QStringLiteral("w"), wl}});
    // Two readings, with Use 0 and -1. groundWaterSample expects both readings listed, the second
    // marked used, and WLvalue 10.4, that reading's DTW_FRM_MP. Its time prints cut to "08:10".
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP, "
                           "DTW_FRM_LSD) VALUES (:w, 1, '2026-05-04 08:00:00', 0, '10.1', '8.1'), "
                           "(:w, 2, '2026-05-04 08:10:00', -1, '10.4', '8.4')"),
            {{QStringLiteral("w"), wl}});
    // Purge log: a subsample with two readings.
    exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, ph_parm_cd, ph_meth_cd, meter_ser_no, meter_model_no) "
                        "VALUES (:q, '00400', 'PROBE', 'M-9', NULL)"), gwSample);
    const int sub = int(db.lastInsertId());
    // One purge reading: pH 7.1 at 10.2 below MP. With the sample's start time and record number
    // it forms the single xsectrpt row.
    db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, ph_va, wlblwmp_va) VALUES "
                           "(:sub, :q, '7.1', '10.2')"),
            {{QStringLiteral("sub"), sub}, {QStringLiteral("q"), gwSample}});

    // The table is cleared first, so the two rows below are the only versions there. Every printed
    // page is expected to read "Printed from BRIX 7.3.1", the one with the later vdate.
    db.exec(QStringLiteral("DELETE FROM updates_log"));
    db.exec(QStringLiteral("INSERT INTO updates_log (version, vdate) VALUES ('BRIX 7.2.0', '2025-01-01 00:00:00'), "
                           "('BRIX 7.3.1', '2026-02-01 00:00:00')"));
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'phparm1', '00400', '7.2')"), gwSample);
    // The pH calibration carries meter PH-77 under location phparm1, beside the pH field value
    // 7.2.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, ph_fld_va1, meter_ser_no) VALUES "
                        "(:q, 'phparm1', '7.25', 'PH-77')"), gwSample);

    // Microbiology: a plate count and a tray count sharing one media lot.
    microSample = addSample(QStringLiteral("WG"), 0);
    {
        // a holds the plate count's media and supplies. b copies a, so both share media lot
        // LOT-M1, then adds a second media row. microbiologyListsAndCounts expects the shared lot
        // listed once and two media in all.
        TbugtableRecClass a;
        a.MediaTable[0] = TbugMediaRow{QStringLiteral("BRELLIN"), QStringLiteral("mTEC"), QStringLiteral("LOT-M1"),
                                       QStringLiteral("05/01/2026"), {}, {}, {}, {}};
        a.SuppliesTable[0] = TbugSupplyRow{QStringLiteral("Filters"), QStringLiteral("NORB"), QStringLiteral("LOT-S1"), {}};
        TbugtableRecClass b = a;
        b.MediaTable[1] = TbugMediaRow{QStringLiteral("TARVENO"), QStringLiteral("Tray reagent"), QStringLiteral("LOT-M2"),
                                       {}, {}, {}, {}, {}};
        // Every cell its own text, so a heading can be checked against the value below it.
        for (int r = 0; r < TbugtableRecClass::kTrayRows; ++r) {
            TbugTrayRow& t = b.ColialertTable[r];
            t.vol = QStringLiteral("TV%1").arg(r);
            t.countLarge = QStringLiteral("CL%1").arg(r);
            t.countSmall = QStringLiteral("CS%1").arg(r);
            t.recountLarge = QStringLiteral("RL%1").arg(r);
            t.recountSmall = QStringLiteral("RS%1").arg(r);
            t.intervalRatio = QStringLiteral("IR%1").arg(r);
        }
        // The plate's first row has distinct texts in each cell, so
        // countTableHeadsStandOverTheirValues can tell which heading stands over which cell.
        a.bugtable[0].vol = QStringLiteral("PV0");
        a.bugtable[0].count = QStringLiteral("PC0");
        a.bugtable[0].recount = QStringLiteral("PR0");
        a.bugtable[0].pctDiff = QStringLiteral("PD0");
        // mbparm1 is a REGULAR count with a's packed tables, and mbparm2 a COLILERT count with
        // b's. colilertuse '2' is what prints as "Tray Version: 2".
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
    // One conductance standard with a percent error of '2.5'. The calibrations page shows it as
    // "2.50 %", with two decimals and a blank before the sign.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                        "error_pct_va) VALUES (:q, 'scparm1', 1, 'STD 1000', '2.5')"), gwSample);

    // Surface water with alkalinity only: two titrations, the second one used.
    swAlkSample = addSample(QStringLiteral("WS"), 0);
    // The same guarded insert as in test_numbers. The alkalinity block of the surface sheet is
    // checked only through this family row's parameter 39086.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'alkparm1', '39086', '123')"), swAlkSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:q, 'alkparm1')"),
         swAlkSample);
    // In titration_table, "\n" or "\r\n" ends a cell and "^" ends a row. So 'c\r\nd^e\nf^' gives
    // the rows "c\td" and "e\tf". The first titration's begin time gathers as "09:05", the
    // second's is NULL, and use_titration_fg -1 marks the second as used.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                        "alk_fld_va, titration_table, alk_begin_dt) VALUES "
                        "(:q, 1, 0, '120', 'a\nb^', '2026-05-04 09:05:00'), (:q, 2, -1, '125', 'c\r\nd^e\nf^', NULL)"),
         swAlkSample);

    // Surface water: observations, a cross section from the right bank.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'fxdparm1', '99971', '3'), (:q, 'fxdparm2', '99972', '7')"), swSample);
    // The three othr codes head the cross-section columns: 72103 as "ft From R Bank (72103)",
    // 00064 as "DEPTH  (00064)" and 00003 as the sample depth.
    exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, othr_1_parm_cd, othr_2_parm_cd, othr_3_parm_cd, "
                        "meter_ser_no, meter_model_no) VALUES (:q, '72103', '00064', '00003', 'S-1', 'X2')"), swSample);
    const int swSub = int(db.lastInsertId());
    // Station 1 with the first extra column at 12.5 and pH 7.9. The cross-section row reads "1",
    // "12.5", the time, then the pH.
    db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, station_va, othr_1_va, ph_va) "
                           "VALUES (:sub, :q, '1', '12.5', '7.9')"),
            {{QStringLiteral("sub"), swSub}, {QStringLiteral("q"), swSample}});
    // Ground water with both titrations filled in, the second one used, and the alkalinity meter's calibration.
    alkSample = addSample(QStringLiteral("WG"), 0);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'alkparm1', '39086', '119.6')"), alkSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:q, 'alkparm1')"),
         alkSample);
    // Two full titrations, the second used. The first titration's table has text after its last
    // "^" ("7.77"), which must not print as a row. The first carbonate's remark '<' prints before
    // its value as "<0.1". Numbers stored as numbers print without trailing zeros, so 13.0 shows
    // as "13 deg C".
    exec(QStringLiteral(
        "INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, alk_titration_type, titrator_type_cd, "
        "speciation_type, alk_acid_lotnum, alk_acid_lotnum_exp_dt, alk_acid_normality_va, alk_acid_corr_factor, "
        "alk_samp_vol_va, alk_samp_fltr_fg, alk_stirrer, start_ph_va, end_ph_va, alk_samp_temp_va, alk_samp_cond_va, "
        "alk_begin_dt, alk_begin_temp_va, alk_end_dt, alk_end_temp_va, alk_initals, cnt_nrc_va, cnt_nrbc_va, "
        "alk_fld_va, bcarb_fld_va, carb_fld_va, carb_rmk, use_titration_fg, titration_table) VALUES "
        "(:q, 1, 'Incremental Equivalence', 'Digital Titrator', 'Advanced Speciation', 'AC-501', '2027-03-31 00:00:00', "
        "'1.60', 1.01, 100, -1, 'magnetic', 8.42, 4.21, 12.5, 455, '2026-05-04 09:05:00', 12.4, '2026-05-04 09:25:00', "
        "12.9, 'JQP', '12', '456', '118.3', '144.2', '0.1', '<', 0, "
        "'8.42\r\n0\r\n0\r\n^6.30\r\n230\r\n0.009\r\n^4.21\r\n456\r\n0.012\r\n^7.77\r\n'), "
        "(:q, 2, 'Gran Titration', 'Burette Titrator', 'Simple Mass-Balance', 'AC-502', '2027-04-30 00:00:00', "
        "'0.1600', 0.98, 50, 0, 'manual', 8.11, 4.05, 13.1, 460, '2026-05-04 10:02:00', 13.0, '2026-05-04 10:31:00', "
        "13.4, 'KLM', '0.35', '11.92', '119.6', '145.9', '0', NULL, -1, "
        "'8.11\r\n0\r\n^7.52\r\n2.10\r\n^4.05\r\n11.92\r\n^')"), alkSample);
    // The alkalinity pH-meter calibration under location alkphcal. Its last check date prints as
    // "Thermistor checked: 01/15/2026".
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, meter_ser_no, meter_nm, "
                        "last_nist_chk_dt) VALUES (:q, 'alkphcal', 'AP-9', 'Farnwick', '2026-01-15 00:00:00')"), alkSample);
    // recal_fg -1 prints "Yes" and 0 prints "No" beside each buffer.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                        "recal_fg) VALUES (:q, 'alkphcal', 1, 'ALKBUF7', -1), (:q, 'alkphcal', 2, 'ALKBUF10', 0)"),
         alkSample);

    // Calibrations whose rows differ in their flags: only the first standard of each was recalibrated, only
    // the first turbidity measurement diluted.
    calSample = addSample(QStringLiteral("WG"), 0);
    // One sample with pH, conductance and two turbidity parameters. Their calibration rows differ
    // only in flags, so a row that copied the first row's flags would print "Yes" where "No" is
    // expected.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'gwphfldparm1', '00400', '7.2'), (:q, 'scparm1', '00095', '512'), "
                        "(:q, 'turparm1', '63680', '1.1'), (:q, 'turparm2', '63680', '1.3')"), calSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc) VALUES (:q, 'gwphfldparm1')"),
         calSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                        "recal_fg) VALUES (:q, 'gwphfldparm1', 1, 'PHBUF7', -1), (:q, 'gwphfldparm1', 2, 'PHBUF4', 0), "
                        "(:q, 'gwphfldparm1', 3, 'PHBUF10', 0)"), calSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc) VALUES (:q, 'scparm1')"),
         calSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc, LotDescription, "
                        "recal_fg) VALUES (:q, 'scparm1', 1, 'SCSTD1', -1), (:q, 'scparm1', 2, 'SCSTD2', 0), "
                        "(:q, 'scparm1', 3, 'SCSTD3', 0)"), calSample);
    // turparm1 is diluted (5 into 25) and turparm2 is not, with empty volumes.
    // calibrationRowsPrintTheirOwnFlags expects "Yes / 5" once and a lone "No" once.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, meter_ser_no, dilution_fg, "
                        "dilution_vol_va, sample_vol_va) VALUES (:q, 'turparm1', 'TURM1', -1, '5', '25'), "
                        "(:q, 'turparm2', 'TURM2', 0, '', '')"),
         calSample);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'doparm1', '00300', '9.1')"), calSample);
    // Dissolved-oxygen calibration values 745 and 12.5. These are the numbers
    // calibrationValuesCarryTheirUnits expects with "mm HG" and "deg C".
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, cal_bp_va, cal_wt_va) VALUES "
                        "(:q, 'doparm1', '745', '12.5')"), calSample);

    // Samples where every optional value is missing: no start date, no method codes, no well heights, no
    // pump period, no count limits, no dilution volume, a flow rate without a value.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES "
                           "('00059', 'Flow rate', 'gal/min'), ('00003', 'Sampling depth', 'ft'), "
                           "('00009', 'Location in cross section', 'ft'), ('00061', 'Discharge', 'ft3/s'), "
                           "('00065', 'Gage height', 'ft'), ('63680', 'Turbidity', 'FNU'), ('31625', 'Fecal coliform', '')"));
    // Both empty samples come from one statement with NULL start dates: ground water first, then
    // surface water.
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qc_samp_col_fg) VALUES "
                           "(:s, NULL, 'WG', 0), (:s, NULL, 'WS', 0)"),
            {{QStringLiteral("s"), siteId}});
    emptySw = int(db.lastInsertId());
    emptyGw = emptySw - 1;
    // Well data with one height NULL and one empty, so both kinds of missing text are exercised.
    // The depth-to-water reading below is the only level.
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C243, dp_frm_mp, C323, C16) VALUES (:s, 'M', '40', NULL, '')"),
            {{QStringLiteral("s"), siteId}});
    const int emptyWl = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex, calc_pumpPeriod) VALUES (:q, :w, NULL)"),
            {{QStringLiteral("q"), emptyGw}, {QStringLiteral("w"), emptyWl}});
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, Use, DTW_FRM_MP) VALUES (:w, 1, -1, '12.0')"),
            {{QStringLiteral("w"), emptyWl}});
    // wlparm1 has a NULL method and a NULL value, and gathers as " gal/min". wlparm2 has an empty
    // method and value 20, giving "20 ft". There is also a turbidity with an empty value and a
    // plate count of 4 without a method.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_key_cd, parm_cd, meth_cd, fld_va) "
                        "VALUES (:q, 'wlparm1', 'frwl', '00059', NULL, NULL), (:q, 'wlparm2', NULL, '00003', '', '20'), "
                        "(:q, 'turparm1', NULL, '63680', NULL, ''), (:q, 'mbparm1', NULL, '31625', NULL, '4')"),
         emptyGw);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, dilution_fg, dilution_vol_va) "
                        "VALUES (:q, 'turparm1', 0, NULL)"), emptyGw);
    // Count limits NULL and empty: the ideal count gathers as "- Col." and no "Count limits: -"
    // may print.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, bugparmtype, ICLCL, ICUCL) "
                        "VALUES (:q, 'mbparm1', 'REGULAR', NULL, '')"), emptyGw);
    // Cross-section and sample-location parameters with a NULL or empty method, each expected to
    // print as "(code/)".
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) VALUES "
                        "(:q, 'xsectparm1', '00009', NULL, '15'), (:q, 'xsectparm2', '00061', '', '3.2'), "
                        "(:q, 'samplecondparm1', '00065', NULL, '2.1')"), emptySw);

    // The insert sets no ICLCL or ICUCL, yet valuesKeepTheirUnitAndRange expects "20-60 Col.". The
    // range therefore comes from something other than the columns set here.
    rangedMicro = addSample(QStringLiteral("WG"), 0);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) VALUES "
                        "(:q, 'mbparm1', '31625', 'MFFC1', '30')"), rangedMicro);
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, bugparmtype) VALUES "
                        "(:q, 'mbparm1', 'REGULAR')"), rangedMicro);
}

void TestSheetData::groundWaterSample()
{
    SheetHeadings h;
    SheetData d;
    // gatherSheet fills headings h and data d for one sample without laying out a page.
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, gwSample, h, d));
    // The station name is NULL, so site_info holds only agency and number, joined by one blank.
    QCOMPARE(d.site_info, QStringLiteral("ZZZ 0123"));
    QCOMPARE(d.startText, QStringLiteral("05/04/2026 08:30"));
    QCOMPARE(d.recNum, QStringLiteral("()  4711"));  // no database number: its brackets print empty

    QVERIFY(d.lots);
    // Three lot rows give two lots. alkphlotparm1 repeats lot L-1 of parameter 99960 and is listed
    // once, and ' L-1 ' is trimmed.
    QCOMPARE(d.yarbLots.size(), 2);
    QCOMPARE(d.yarbLots[0].lot_num, QStringLiteral("L-1"));
    QCOMPARE(d.yarbLots[0].parm_desc, QStringLiteral("(99960) Lot A"));
    QCOMPARE(d.yarbLots[1].parm_desc, QStringLiteral("(99961) Buffer 7"));
    QCOMPARE(d.yarbLots[1].lotnum_ser_no, QStringLiteral("SER-2"));
    // OTHER lots land at the index in their form location's name, so index 1 stays empty while 0
    // and 3 are set.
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
    QCOMPARE(d.meter_info, QStringLiteral("M-9/"));  // no model: the "/" prints all the same
    // One purge row of tab-separated cells: time, level below MP, three empty cells, pH, five
    // empty cells and the record number trimmed to "4711".
    QCOMPARE(d.xsectrpt, QStringList{QStringLiteral("08:30\t10.2\t\t\t\t7.1\t\t\t\t\t\t4711")});

    // sheetBlocks decides from the gathered content which blocks a ground-water sheet shows. This
    // sample has no QC block.
    const SheetBlocks b = sheetBlocks(SheetKind::GroundWater, d.content());
    QVERIFY(b.lotNumbers && b.wellPurge && b.wellData && b.waterLevel && !b.qaqc);
}

void TestSheetData::labelsResetForTheNextSample()
{
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, gwSample, h, d));
    // The same h and d are reused for the bare sample. Every per-sample field must be cleared, so
    // nothing of gwSample carries over into its sheet.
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
    // An unknown sample id makes gatherSheet return false.
    QVERIFY(!gatherSheet(db, SheetKind::GroundWater, 999999, h, d));
}

void TestSheetData::surfaceWaterSample()
{
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::SurfaceWater, swSample, h, d));
    // Observation labels are keyed by form location with _ds and _va. fxdparm1's value 3 gathers
    // as "Serious"; fxdparm2's 7 is outside 0 to 4 and gives no word.
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm1_ds")), QStringLiteral("Oil(99971):"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm1_va")), QStringLiteral("Serious"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm2_ds")), QStringLiteral("Foam(99972):"));
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm2_va")), QString());
    QCOMPARE(d.labels.value(QStringLiteral("fxdparm3_ds")), QString());
    QCOMPARE(h.othr_1_label, QStringLiteral("ft From R Bank (72103)"));
    QCOMPARE(h.othr_2_label, QStringLiteral("DEPTH  (00064)"));
    QCOMPARE(d.meter_info, QStringLiteral("S-1/X2"));
    // The surface-water row begins with station, first extra column and time, and keeps a trailing
    // empty cell where the ground-water row has its record number.
    QCOMPARE(d.xsectrpt, QStringList{QStringLiteral("1\t12.5\t08:30\t\t\t7.9\t\t\t\t\t\t")});
    QVERIFY(!d.lots);
}

// The headings of the purge and cross-section tables and the sample-location label keep their brackets
// where the sample has no code for them ("gw" and "sw" are the samples above; "sw without codes" has a
// cross section whose depth and parameter codes are all empty).
void TestSheetData::headingsKeepTheirBrackets_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pH with its codes") << "gw" << "XsectPHLabel" << "pH  (00400)  Method (PROBE)";
    QTest::newRow("temperature without codes") << "gw" << "XsectWTLabel" << "T\u00B0C  ()  Method ()";
    QTest::newRow("turbidity without codes") << "sw" << "XsectTurLabel" << "TUR  ()  Method ()";
    QTest::newRow("depth with its code") << "sw" << "othr_2_label" << "DEPTH  (00064)";
    QTest::newRow("sample depth with its code") << "sw" << "othr_3_label" << "SAMPLE DEPTH  (00003)";
    QTest::newRow("depth without a code") << "sw without codes" << "othr_2_label" << "DEPTH  ()";
    QTest::newRow("sample depth without a code") << "sw without codes" << "othr_3_label" << "SAMPLE DEPTH  ()";
    QTest::newRow("sample location without a row") << "sw" << "samplecondparm1" << "Sample Location  ()";
}

void TestSheetData::headingsKeepTheirBrackets()
{
    QFETCH(QString, sample);
    QFETCH(QString, heading);
    QFETCH(QString, expected);
    // gwSample for "gw", swSample otherwise. The "sw without codes" case replaces it with a fresh
    // sample.
    int id = sample == QLatin1String("gw") ? gwSample : swSample;
    const bool bare = sample == QLatin1String("sw without codes");
    // The fresh sample gets one subsample with two empty codes and one NULL code, so both kinds of
    // missing code must keep their brackets.
    if (bare) {
        id = addSample(QStringLiteral("WS"), 0);
        exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, othr_1_parm_cd, othr_2_parm_cd, othr_3_parm_cd) "
                            "VALUES (:q, '', '', NULL)"), id);
    }
    // The guard deletes the fresh sample's rows on every exit, including the early return of a
    // failing QVERIFY, so no later test meets an extra surface-water sample.
    const auto cleanUp = qScopeGuard([&] {
        if (bare) {
            exec(QStringLiteral("DELETE FROM qw_subsample WHERE qw_sample_id = :q"), id);
            exec(QStringLiteral("DELETE FROM qw_sample WHERE qw_sample_id = :q"), id);
        }
    });
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, sample == QLatin1String("gw") ? SheetKind::GroundWater : SheetKind::SurfaceWater, id, h, d));
    const QMap<QString, QString> headings{{QStringLiteral("XsectPHLabel"), h.XsectPHLabel},
                                          {QStringLiteral("XsectWTLabel"), h.XsectWTLabel},
                                          {QStringLiteral("XsectTurLabel"), h.XsectTurLabel},
                                          {QStringLiteral("othr_2_label"), h.othr_2_label},
                                          {QStringLiteral("othr_3_label"), h.othr_3_label},
                                          {QStringLiteral("samplecondparm1"), d.labels.value(QStringLiteral("samplecondparm1"))}};
    // A heading name missing from the map compares as "no heading <name>", so a misspelt data row
    // fails with its own name in the message.
    QCOMPARE(headings.value(heading, QStringLiteral("no heading ") + heading), expected);
}

void TestSheetData::severityWords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("word");
    // Whole numbers 0 to 4, after trimming, map to words. Anything out of range, fractional or
    // empty gives an empty word.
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
    // 08:30:59.900 prints as 08:30:00: seconds and milliseconds are cut, not rounded up to 08:31.
    const double v = brix::text::toTDateTime(QDateTime(QDate(2026, 5, 4), QTime(8, 30, 59, 900)));
    QCOMPARE(printListDate(v), QStringLiteral("2026-05-04 08:30:00"));
    // Compared as text with stored start times, the cut keeps a sample of that minute inside.
    QVERIFY(QStringLiteral("2026-05-04 08:30:00") >= printListDate(v));
}

// Writes doc as a PDF and returns the layout text of each page. If writing fails, the error text
// is returned as the only page, so the page-count checks fail.
QStringList TestSheetData::pdfPages(const Document& doc, const QString& name)
{
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    QTemporaryDir dir;
    // With BRIX_KEEP_PDF set, the file goes to that folder and outlives dir. Otherwise it is
    // removed with dir when the function returns.
    const QString path = (keep.isEmpty() ? dir.path() : keep) + QLatin1Char('/') + name;
    QString error;
    if (!brix::report::writePdf(doc, path, &error))
        return {error};
    return brixtest::pdfLayoutPages(path);
}

void TestSheetData::groundWaterSheetPdf()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, gwSample, doc));
    const QStringList pages = pdfPages(doc, QStringLiteral("gwsheet.pdf"));
    // front | sampling..comments | lots | purge log | calibrations | water level
    QCOMPARE(pages.size(), 6);
    // Every page carries the header (site, "@", start time) and the footer with the version from
    // updates_log.
    for (const QString& p : pages) {
        QVERIFY2(p.contains(QRegularExpression(QStringLiteral("ZZZ 0123\\s+@\\s+05/04/2026 08:30"))), qPrintable(p));
        QVERIFY2(p.contains(QStringLiteral("Printed from BRIX 7.3.1")), qPrintable(p));
    }
    const QString all = pages.join(QLatin1Char('\n'));
    // Each block with data must print, and the QC, micro, alkalinity and cross-section blocks must
    // not, since this sample has none of their data.
    for (const char* h : {"GROUND-WATER QUALITY FIELD NOTES", "SAMPLING INFORMATION", "WEATHER", "WELL DATA",
                          "FIELD OBSERVATIONS", "LOT NUMBERS", "WELL PURGE LOG", "METER CALIBRATIONS", "GROUND-WATER LEVEL"})
        QVERIFY2(all.contains(QLatin1String(h)), h);
    for (const char* h : {"QUALITY-CONTROL INFORMATION", "MICROBIOLOGY FIELD FORM", "Field Alkalinity", "CROSS SECTION"})
        QVERIFY2(!all.contains(QLatin1String(h)), h);
    QVERIFY(pages[2].contains(QStringLiteral("LOT NUMBERS")));
    QVERIFY(pages[3].contains(QStringLiteral("WELL PURGE LOG")));
    // The purge row reads time, level, pH and record number in order. The empty cells between them
    // print as whitespace only.
    QVERIFY(pages[3].contains(QRegularExpression(QStringLiteral("08:30\\s+10.2\\s+7.1\\s+4711"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("OTHER:\\s+zero\\s+O-0"))));
    QVERIFY(pages[2].contains(QRegularExpression(QStringLiteral("OTHER:\\s+third\\s+O-3"))));
    // O-7, at index 7, is past the five OTHER lines and never prints.
    QVERIFY(!pages[2].contains(QStringLiteral("O-7")));
    QVERIFY(pages[5].contains(QRegularExpression(QStringLiteral("C241\\s+10.4"))));
    QVERIFY(pages[4].contains(QRegularExpression(QStringLiteral("STD 1000.*2.50 %"))));
    QVERIFY(pages[4].contains(QRegularExpression(QStringLiteral("Correction Factor:\\s+1.02"))));

    // The next sample in the same run: a QC sample with nothing optional prints two pages.
    Document next = FieldSheet::newDocument();
    // The same FieldSheet object prints a second sample into a new document. Neither the lots nor
    // record number 4711 of the first sample may remain.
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
    // \b makes the station "1" a word of its own, not the end of a longer number.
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
    // For each entry, a known sample opens a modal print preview and the entry returns -1. An
    // unknown sample opens nothing and returns 0.
    for (auto [fn, id] : {std::pair{gw, gwSample}, std::pair{sw, swSample}}) {
        bool shown = false;
        // The handler is set before the call because the modal dialog would otherwise block
        // fn(id). It records whether the dialog is a print preview and rejects it, so the call
        // returns.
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
    // data() gives the content gathered by prepare_print, so lists and counts are checked on the
    // same run that prints.
    const SheetData& d = sheet.data();
    QCOMPARE(d.media.size(), 2);  // the shared lot once
    QVERIFY(d.media[0].startsWith(QStringLiteral("mTEC\tBRELLIN\tLOT-M1\t05/01/2026")));
    QVERIFY(d.media[1].startsWith(QStringLiteral("Tray reagent\tTARVENO\tLOT-M2")));
    QCOMPARE(d.supplies.size(), 1);
    QCOMPARE(d.counts.size(), 2);
    QVERIFY(d.counts[0].regular);
    // The plate count's first row, first cell is the volume "PV0" set in initTestCase.
    QCOMPARE(d.counts[0].counts.value(0).value(0), QStringLiteral("PV0"));
    QVERIFY(!d.counts[1].regular);
    // Only three tray rows are kept, and each keeps its own volume, "TV0" to "TV2".
    QCOMPARE(d.counts[1].counts.size(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(d.counts[1].counts[r].value(0), QStringLiteral("TV%1").arg(r));
    QCOMPARE(d.counts[1].trayVersion, QStringLiteral("2"));

    const QStringList pages = pdfPages(doc, QStringLiteral("gwsheet-micro.pdf"));
    // front | sampling..comments | media and supplies | counts
    QCOMPARE(pages.size(), 4);
    QVERIFY(pages[2].contains(QStringLiteral("MICROBIOLOGY FIELD FORM")));
    // The media lot shared by both counts prints once on the media page.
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
    // All six breaks stand set, yet the hidden blocks add no page (four pages below).
    QVERIFY(b.fldparm_break && b.comments_break && b.lotnum_break && b.xsection_break && b.break_calibrations &&
            b.break_microbugs);
    const SheetData& d = sheet.data();
    QCOMPARE(d.titrations.size(), 2);
    QCOMPARE(d.titrations[0].table, (QStringList{QStringLiteral("a\tb")}));
    // The second titration's table splits at "^" into two rows, with cells split at either line
    // ending.
    QCOMPARE(d.titrations[1].table, (QStringList{QStringLiteral("c\td"), QStringLiteral("e\tf")}));
    QCOMPARE(d.titrations[0].values.value(QStringLiteral("alk_begin_dt")), QStringLiteral("09:05"));
    // The titration flagged used names the line and gives the alkalinity value 125.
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

QList<TestSheetData::Word> TestSheetData::pdfWords(const Document& doc, const QString& name)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + name;
    if (!brix::report::writePdf(doc, path))
        return {};
    QProcess p;
    // pdftotext -bbox writes an XHTML page per PDF page, with one word element per word and its
    // box, to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Waits up to 20 s. The output is then read whole, and a failed run gives an empty list.
    p.waitForFinished(20000);
    // One pattern matches either a page tag or a word with its box. page starts at -1 and each
    // page tag moves it on, so the first page's words get 0.
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    int page = -1;
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(4);
        // Undoes the four entities pdftotext escapes, with &amp; last, so "&amp;lt;" becomes
        // "&lt;" and not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Words are stored as text, page, xMin, xMax and yMin. yMax is matched but not captured.
        words << Word{text, page, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()};
    }
    return words;
}

QString TestSheetData::alkalinityPage()
{
    // Prints alkSample's sheet on the first call and keeps the text of each page with "Field
    // Alkalinity". A failed print leaves the cache empty, so the next call tries again.
    if (alkPage.isEmpty()) {
        FieldSheet sheet(SheetKind::GroundWater);
        Document doc = FieldSheet::newDocument();
        if (!sheet.prepare_print(db, alkSample, doc))
            return {};
        for (const QString& p : pdfPages(doc, QStringLiteral("gwsheet-alk.pdf")))
            if (p.contains(QStringLiteral("Field Alkalinity")))
                alkPage += p;
    }
    return alkPage;
}

// Each titration's column carries every label with that titration's own value, the two columns side by side.
void TestSheetData::alkalinityColumnsSideBySide_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Each row's data tag is its label, so a failure names the label that lost its line.
    const auto row = [](const char* label, const char* first, const char* second) {
        QTest::newRow(label) << QString::fromUtf8(label) << QString::fromUtf8(first) << QString::fromUtf8(second);
    };
    row("Titration type:", "Incremental Equivalence", "Gran Titration");
    row("Titrator type:", "Digital Titrator", "Burette Titrator");
    row("Speciation method:", "Advanced Speciation", "Simple Mass-Balance");
    row("Acid lot number:", "AC-501", "AC-502");
    row("Lot expiry date:", "03/31/2027", "04/30/2027");
    // The normalities are stored as text and print as stored, including trailing zeros.
    row("Acid normality:", "1.60", "0.1600");
    row("HACH/Normality Corr. Factor:", "1.01", "0.98");
    row("Sample volume:", "100 mL", "50 mL");
    // alk_samp_fltr_fg -1 prints the checked box U+2612 and 0 the empty box U+2610.
    row("Filtered:", "\u2612", "\u2610");
    row("Stirrer:", "magnetic", "manual");
    row("Start pH:", "8.42", "8.11");
    row("End pH:", "4.21", "4.05");
    row("Sample temperature:", "12.5 deg C", "13.1 deg C");
    row("Sample conductance:", "455 uS/cm", "460 uS/cm");
    row("Begin time:", "09:05", "10:02");
    // The second begin temperature is stored as 13.0 and prints as "13 deg C".
    row("Begin water temperature:", "12.4 deg C", "13 deg C");
    row("End time:", "09:25", "10:31");
    row("End water temperature:", "12.9 deg C", "13.4 deg C");
    row("Initials:", "JQP", "KLM");
    // The titrant is counts with the digital titrator, millilitres with the burette.
    row("Acid to pH 8.3 end point:", "12 counts", "0.35 mL");
    row("Acid to pH 4.5 end point:", "456 counts", "11.92 mL");
    row("Alkalinity:", "118.3", "119.6");
    row("Bicarbonate:", "144.2", "145.9");
    row("Carbonate:", "<0.1", "0");  // the remark stays with its value
}

void TestSheetData::alkalinityColumnsSideBySide()
{
    QFETCH(QString, label);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString page = alkalinityPage();
    const QString l = QRegularExpression::escape(label);
    // The whole line must be label, first value, label again and second value, separated only by
    // whitespace. It is anchored at both ends with MultilineOption, so a value in the wrong column
    // or an extra word fails. Escaping keeps ".", "(" and "/" in labels literal.
    const QRegularExpression line(QStringLiteral("^\\s*") + l + QStringLiteral("\\s+") +
                                      QRegularExpression::escape(first) + QStringLiteral("\\s+") + l +
                                      QStringLiteral("\\s+") + QRegularExpression::escape(second) + QStringLiteral("\\s*$"),
                                  QRegularExpression::MultilineOption);
    QVERIFY2(page.contains(line), qPrintable(page));
}

void TestSheetData::alkalinityReadingsUsedTitrationAndMeter()
{
    const QString page = alkalinityPage();
    // The two result headings stand side by side on one line.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("FIRST TITRATION RESULTS\\s+SECOND TITRATION RESULTS"))));
    // Reading rows of the two titrations side by side; the text after the last "^" is no row.
    for (const char* row : {"8\\.42\\s+0\\s+0\\s+8\\.11\\s+0\\s*$", "6\\.30\\s+230\\s+0\\.009\\s+7\\.52\\s+2\\.10\\s*$",
                            "4\\.21\\s+456\\s+0\\.012\\s+4\\.05\\s+11\\.92\\s*$"})
        QVERIFY2(page.contains(QRegularExpression(QLatin1String(row), QRegularExpression::MultilineOption)), row);
    // The first titration's text after its last "^" must not print anywhere on the page.
    QVERIFY2(!page.contains(QStringLiteral("7.77")), qPrintable(page));

    // The used titration's summary stands on one line: its number and its alkalinity, bicarbonate
    // and carbonate.
    const QRegularExpression used(QStringLiteral(
        "Alkalinity Titration # 2\\s+Alkalinity:\\s+119\\.6\\s+Bicarbonate:\\s+145\\.9\\s+Carbonate:\\s+0\\s*$"),
        QRegularExpression::MultilineOption);
    QVERIFY2(page.contains(used), qPrintable(page));
    const qsizetype meter = page.indexOf(QStringLiteral("ALKALINITY pH-METER CALIBRATION"));
    // The meter calibration starts after the used-titration line.
    QVERIFY(meter > page.indexOf(used));
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("Meter:\\s+SERIAL \\(AP-9\\) MAKE/MODEL:Farnwick"))));
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("Thermistor checked:\\s+01/15/2026"))));
    // The flag word must be on the buffer's own line, since "." does not match a newline.
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("ALKBUF7\\s.*\\bYes\\b"))));
    QVERIFY(page.contains(QRegularExpression(QStringLiteral("ALKBUF10\\s.*\\bNo\\b"))));
}

// Every calibration row prints its own flags, not those of the sub-block's first row.
void TestSheetData::calibrationRowsPrintTheirOwnFlags()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, calSample, doc));
    const QString all = pdfPages(doc, QStringLiteral("gwsheet-cal.pdf")).join(QLatin1Char('\n'));
    // The first standard of each calibration was recalibrated and the others were not, so each lot
    // must show its own word.
    for (const auto& [lot, flag] : {std::pair{"PHBUF7", "Yes"}, std::pair{"PHBUF4", "No"}, std::pair{"PHBUF10", "No"},
                                    std::pair{"SCSTD1", "Yes"}, std::pair{"SCSTD2", "No"}, std::pair{"SCSTD3", "No"}}) {
        // The lot name, then anything up to the whole flag word on the same line.
        const QRegularExpression line(QLatin1String(lot) + QStringLiteral("\\s.*\\b") + QLatin1String(flag) +
                                      QStringLiteral("\\b"));
        QVERIFY2(all.contains(line), lot);
    }
    // Exactly one diluted turbidity, printed with its dilution volume.
    QCOMPARE(all.count(QRegularExpression(QStringLiteral("Diluted / dilution water:\\s+Yes / 5"))), 1);
    // Not diluted and no volume: the flag alone, no separator left behind.
    QCOMPARE(all.count(QRegularExpression(QStringLiteral("Diluted / dilution water:\\s+No(?!\\s*/)"))), 1);
}

// The plate and tray count tables: each heading stands over the cells of its own column.
void TestSheetData::countTableHeadsStandOverTheirValues()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, microSample, doc));
    // Word boxes are needed because the check is about horizontal positions, not text order.
    const QList<Word> words = pdfWords(doc, QStringLiteral("gwsheet-counts.pdf"));
    QVERIFY(!words.isEmpty());
    // The words of one printed line joined into cells: words closer than a few points belong to one cell.
    const auto cells = [&](const Word& on) {
        QList<Word> line;
        for (const Word& w : words)
            if (w.page == on.page && qAbs(w.y - on.y) < 1.5)
                line << w;
        std::sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
        QList<Word> out;
        for (const Word& w : line) {
            if (!out.isEmpty() && w.x - out.last().right < 4) {
                out.last().text += QLatin1Char(' ') + w.text;
                out.last().right = w.right;
            } else {
                out << w;
            }
        }
        return out;
    };
    // Returns the first word in the list with this text, or an empty Word when there is none.
    const auto find = [&](const QString& text) {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        return Word{};
    };
    // For each table: the anchor (the first row's first value) and, for every value of that row,
    // the heading expected over it.
    const QList<QPair<QString, QMap<QString, QString>>> tables{
        {QStringLiteral("PV0"), {{"PV0", "Vol"}, {"1:1", "Dilution"}, {"PC0", "Count"}, {"PR0", "Recount"},
                                 {"PD0", "% Diff"}}},
        {QStringLiteral("TV0"), {{"TV0", "Vol"}, {"1:1", "Dilution"}, {"CL0", "Count L"}, {"CS0", "Count S"},
                                 {"RL0", "Recount L"}, {"RS0", "Recount S"}, {"IR0", "Ratio"}}}};
    for (const auto& [anchor, expected] : tables) {
        const Word first = find(anchor);
        QVERIFY2(!first.text.isEmpty(), qPrintable(anchor));
        // The table's heading line: the nearest line above the first row that names "Vol".
        Word head;
        // Keeps the "Vol" with the largest y still above the first row, on its page. As y grows
        // downwards, that is the nearest heading line.
        for (const Word& w : words)
            if (w.page == first.page && w.text == QLatin1String("Vol") && w.y < first.y && w.y > head.y)
                head = w;
        QVERIFY2(!head.text.isEmpty(), qPrintable(anchor));
        const QList<Word> heads = cells(head);
        const QList<Word> values = cells(first);
        // The row must split into exactly as many cells as the table has headings, so merged or
        // split cells fail here.
        QCOMPARE(values.size(), expected.size());
        for (const Word& v : values) {
            QString over;
            // A heading stands over a value when their left edges are within 1 pt. A value with no
            // such heading compares an empty string and fails.
            for (const Word& h : heads)
                if (qAbs(h.x - v.x) < 1)
                    over = h.text;
            QCOMPARE(over, expected.value(v.text));
        }
    }
}

QString TestSheetData::emptySheet(bool gw)
{
    // A reference into the matching cache, so the text printed once is stored for the next call.
    QString& text = gw ? emptyGwText : emptySwText;
    if (text.isEmpty()) {
        FieldSheet sheet(gw ? SheetKind::GroundWater : SheetKind::SurfaceWater);
        Document doc = FieldSheet::newDocument();
        if (sheet.prepare_print(db, gw ? emptyGw : emptySw, doc))
            text = pdfPages(doc, gw ? QStringLiteral("gwsheet-empty.pdf") : QStringLiteral("swsheet-empty.pdf"))
                       .join(QLatin1Char('\n'));
    }
    return text;
}

// A parameter's "(code/method)" keeps its "/" where the value has no method code, and the name before it
// the blank that stands between name and method: the texts exactly as gathered for the sheets whose
// values have no method ("gw" and "sw" are the samples with every optional value missing, "cal" the
// calibrations' sample, whose pH has no method either: its "( Method:)" stays too).
void TestSheetData::codesKeepTheirSlashWithoutAMethod_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // "<00400>" stands for the name of parameter 00400
    QTest::newRow("gw flow rate") << "gw" << "lbfrwl" << "Flow rate, instantaneous (00059/):";
    QTest::newRow("gw sampling depth") << "gw" << "lbSamplingDepth" << "Sampling depth, feet (00003/):";
    QTest::newRow("gw turbidity calibration") << "gw" << "turCal" << "Turbidity, FNU - (63680/)";
    QTest::newRow("gw microbiology count") << "gw" << "mbCal" << "(31625/)";
    QTest::newRow("sw sample location") << "sw" << "samplecondparm1" << "Gage height (00065/)   ft";
    QTest::newRow("sw cross section, no method") << "sw" << "xsect 0" << "Location in cross section, ft from left bank (00009/)   ft";
    QTest::newRow("sw cross section, blank method") << "sw" << "xsect 1" << "Discharge, instantaneous (00061/)   ft3/s";
    QTest::newRow("field parameter without method") << "cal" << "fldparms" << "<00400>( Method:)";
}

void TestSheetData::codesKeepTheirSlashWithoutAMethod()
{
    QFETCH(QString, sample);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    SheetHeadings h;
    SheetData d;
    // gw and sw are the samples with every optional value missing. Any other tag uses calSample on
    // a ground-water sheet.
    const int id = sample == QLatin1String("gw") ? emptyGw : sample == QLatin1String("sw") ? emptySw : calSample;
    QVERIFY(gatherSheet(db, sample == QLatin1String("sw") ? SheetKind::SurfaceWater : SheetKind::GroundWater, id, h, d));
    // Returns the column of the given row, or "no row" when the set is shorter, so a missing row
    // fails with a readable value.
    const auto first = [](const brix::db::RowSet& r, const char* col, int row = 0) {
        return r.count() > row ? r.text(row, QLatin1String(col)) : QStringLiteral("no row");
    };
    const QMap<QString, QString> texts{{QStringLiteral("lbfrwl"), h.lbfrwl},
                                       {QStringLiteral("lbSamplingDepth"), h.lbSamplingDepth},
                                       {QStringLiteral("turCal"), first(d.turCal, "parm_info")},
                                       {QStringLiteral("mbCal"), first(d.mbCal, "parm_meth")},
                                       {QStringLiteral("samplecondparm1"), d.labels.value(QStringLiteral("samplecondparm1"))},
                                       {QStringLiteral("xsect 0"), first(d.xsectParms, "parm_info", 0)},
                                       {QStringLiteral("xsect 1"), first(d.xsectParms, "parm_info", 1)},
                                       {QStringLiteral("fldparms"), first(d.fldparms, "parm_info")}};
    // The pH's stored name is read, trimmed, and put in place of "<00400>" in the expected text.
    const QString name = db.scalar(QStringLiteral("SELECT trim(parm_nm) FROM parm WHERE parm_cd = '00400'")).toString();
    QVERIFY(!name.isEmpty());
    QCOMPARE(texts.value(text), QString(expected).replace(QStringLiteral("<00400>"), name));
}

// A missing value prints nothing: its brackets, separators and units go with it. Each row names a text that
// must print (so the block is there) and the leftover that must not. The exceptions are the sheets' own
// labels, which print as blanks to fill in by hand: a parameter without a method code keeps the "/" of its
// "(code/method)" (the shortened "(code)" must not stand in for it), the header its "@" (a site without it
// must not print), the pump period its "Min"; so do the well data's units and a count's ideal range
// (valuesKeepTheirUnitAndRange).
void TestSheetData::missingValuesLeaveNoLeftovers_data()
{
    QTest::addColumn<bool>("gw");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("leftover");
    const auto row = [](const char* name, bool gw, const char* present, const char* leftover) {
        QTest::newRow(name) << gw << QString::fromUtf8(present) << QString::fromUtf8(leftover);
    };
    // Fails when the header's site stands without a following "@".
    row("header without start date", true, "ZZZ 0123 @", "^\\s*ZZZ 0123(?!\\s+@)");
    row("sw header without start date", false, "ZZZ 0123 @", "^\\s*ZZZ 0123(?!\\s+@)");
    row("MP height", true, "BELOW LSD = BELOW MP - MP HEIGHT", "HEIGHT\\s*\\(");
    row("LSD altitude", true, "ABOVE MSL = LSD ALTITUDE", "ALTITUDE\\s*\\(");
    row("flow rate without method", true, "Flow rate, instantaneous (00059/):", "\\(00059\\)");
    row("sampling depth without method", true, "Sampling depth, feet (00003/):", "\\(00003\\)");
    row("micro without method", true, "(31625/)", "\\(31625\\)");
    row("turbidity without method", true, "Turbidity, FNU - (63680/)", "\\(63680\\)");
    // Any empty pair of brackets anywhere on the ground-water sheet is a leftover.
    row("any empty brackets", true, "WELL DATA", "\\(\\s*\\)");
    row("sw empty brackets", false, "CROSS SECTION", "\\(\\s*\\)");
    row("cross section without method", false, "Location in cross section, ft from left bank (00009/)", "\\(00009\\)");
    row("discharge without method", false, "Discharge, instantaneous (00061/)", "\\(00061\\)");
    row("gage height without method", false, "Gage height (00065/)", "\\(00065\\)");
    // Empty limits must not print as a bare "-" after the label.
    row("count limits", true, "Count limits:", "Count limits:\\s*-");
    row("dilution volume", true, "Diluted / dilution water:", "dilution water:\\s*No\\s*/");
    // The label must be followed by "Min", even with no pump period.
    row("pump period", true, "Calculated pump period:", "pump period:(?!\\s*Min)");
}

void TestSheetData::missingValuesLeaveNoLeftovers()
{
    QFETCH(bool, gw);
    QFETCH(QString, present);
    QFETCH(QString, leftover);
    // The sheet is printed once and shared by all rows for the same kind.
    const QString text = emptySheet(gw);
    QVERIFY2(text.contains(present), qPrintable(text));
    const QRegularExpressionMatch m = QRegularExpression(leftover).match(text);
    // On failure, the message shows the match and up to 160 characters of text around it, starting
    // 80 before the match. std::max keeps that start from falling before the text.
    QVERIFY2(!m.hasMatch(), qPrintable(QStringLiteral("\"%1\" in: %2")
                                           .arg(m.captured(), text.mid(std::max(0LL, m.capturedStart() - 80), 160))));
}

// A well-data value is its value, a blank and its unit, and a plate count's ideal range its minimum, "-", its
// maximum and " Col.": the unit and the "-" stand also where the value or the range is missing, blanks to
// fill in by hand on the field sheet. Each row: the text as gathered and the line it prints in (the well-data
// pair, the counting block's pair).
void TestSheetData::valuesKeepTheirUnitAndRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("printed");
    // The value is missing, so the text is a blank and the unit: " gal/min".
    QTest::newRow("flow rate without value") << "frwl" << " gal/min" << "\\(00059/\\):\\s+gal/min";
    QTest::newRow("sampling depth with value") << "wlparm2" << "20 ft" << "\\(00003/\\):\\s+20 ft";
    QTest::newRow("ideal count without range") << "ideal, no range" << "- Col." << "Ideal count:\\s+- Col\\.";
    QTest::newRow("ideal count with range") << "ideal, range" << "20-60 Col." << "Ideal count:\\s+20-60 Col\\.";
}

void TestSheetData::valuesKeepTheirUnitAndRange()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, printed);
    // Only the ranged row uses rangedMicro. The other rows read the empty ground-water sample's
    // first count.
    const int sample = text == QLatin1String("ideal, range") ? rangedMicro : emptyGw;
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, sample, doc));
    const SheetData& d = sheet.data();
    const QMap<QString, QString> texts{{QStringLiteral("frwl"), d.frwl},
                                       {QStringLiteral("wlparm2"), d.wlparm2},
                                       {QStringLiteral("ideal, no range"), d.counts.value(0).idealCount},
                                       {QStringLiteral("ideal, range"), d.counts.value(0).idealCount}};
    QCOMPARE(texts.value(text), expected);
    // The gathered text must also print in its line.
    const QString all = pdfPages(doc, QStringLiteral("gwsheet-kept.pdf")).join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QRegularExpression(printed)), qPrintable(all));
}

QTEST_MAIN(TestSheetData)
// A buffer is read against its chart value: the pH readings table heads lot, temperature, chart, initial.
// A calibration's meter prints "SERIAL (<serial>) MAKE/MODEL:<name>" whole, the pH calibration's as the
// alkalinity calibration's: a part without its value stays a blank to fill in by hand on the field sheet.
void TestSheetData::calibrationMeterText_data()
{
    QTest::addColumn<QVariant>("serial");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("expected");
    // Serial and name are trimmed inside the text.
    QTest::newRow("serial and name") << QVariant(QStringLiteral(" AP-9 ")) << QVariant(QStringLiteral("Farnwick "))
                                     << "SERIAL (AP-9) MAKE/MODEL:Farnwick";
    QTest::newRow("name without serial") << QVariant() << QVariant(QStringLiteral("Quorrel 7"))
                                         << "SERIAL () MAKE/MODEL:Quorrel 7";
    // A serial of blanks prints like a missing one: "SERIAL ()".
    QTest::newRow("blank serial") << QVariant(QStringLiteral("  ")) << QVariant(QStringLiteral("Quorrel 7"))
                                  << "SERIAL () MAKE/MODEL:Quorrel 7";
    QTest::newRow("serial without name") << QVariant(QStringLiteral("AP-9")) << QVariant() << "SERIAL (AP-9) MAKE/MODEL:";
    QTest::newRow("no meter") << QVariant() << QVariant() << "SERIAL () MAKE/MODEL:";
}

void TestSheetData::calibrationMeterText()
{
    QFETCH(QVariant, serial);
    QFETCH(QVariant, name);
    QFETCH(QString, expected);
    // Each data row gets a fresh sample, so the meter rows of one row never reach another.
    const int sample = addSample(QStringLiteral("WG"), 0);
    // The alkphcal parameter row has a NULL code and a NULL value; only its location ties it to
    // the calibration below.
    exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                        "(:q, 'phparm1', '00400', '7.2'), (:q, 'alkphcal', NULL, NULL)"), sample);
    // The same serial and name go to both locations, so the pH and alkalinity calibrations must
    // print the same text.
    for (const char* loc : {"phparm1", "alkphcal"})
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, meter_ser_no, meter_nm) "
                               "VALUES (:q, :loc, :ser, :nm)"),
                {{QStringLiteral("q"), sample}, {QStringLiteral("loc"), QLatin1String(loc)},
                 {QStringLiteral("ser"), serial}, {QStringLiteral("nm"), name}});
    SheetHeadings h;
    SheetData d;
    QVERIFY(gatherSheet(db, SheetKind::GroundWater, sample, h, d));
    // Every pH calibration row gathered must carry the same meter text.
    QVERIFY(d.phCal.count() > 0);
    for (int r = 0; r < d.phCal.count(); ++r)
        QCOMPARE(d.phCal.text(r, QStringLiteral("meter_info")), expected);
    QCOMPARE(d.alkPhCal.count(), 1);
    QCOMPARE(d.alkPhCal.text(0, QStringLiteral("meter_info")), expected);
}

void TestSheetData::phChartStandsBeforeTheReadings()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, calSample, doc));
    const QList<Word> words = pdfWords(doc, QStringLiteral("gwsheet-ph-order.pdf"));
    // Keeps the last "Chart" in word order, whose line is then rebuilt.
    Word chart;
    for (const Word& w : words)
        if (w.text == QLatin1String("Chart"))
            chart = w;
    QVERIFY(!chart.text.isEmpty());
    QStringList line;
    QList<Word> sameLine;
    // Words within 1.5 pt of that top, on its page, form the line.
    for (const Word& w : words)
        if (w.page == chart.page && qAbs(w.y - chart.y) < 1.5)
            sameLine << w;
    std::sort(sameLine.begin(), sameLine.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
    for (const Word& w : sameLine)
        line << w.text;
    // The headings read left to right, with Chart before Initial.
    QCOMPARE(line.join(QLatin1Char(' ')), QStringLiteral("Lot Temp pH Chart Initial Calibrated? After adj. Slope mV"));
}

// Calibration values print with the unit their entry form shows beside them.
void TestSheetData::calibrationValuesCarryTheirUnits()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, calSample, doc));
    const QString all = pdfPages(doc, QStringLiteral("gwsheet-units.pdf")).join(QLatin1Char('\n'));
    // Each value is followed by its unit after one blank.
    for (const char* pattern : {"Barometric pressure:\\s+[0-9.]+ mm HG", "Calibration temperature:\\s+[0-9.]+ deg C",
                                "Sample volume:\\s+[0-9.]+ mL"})
        QVERIFY2(all.contains(QRegularExpression(QLatin1String(pattern))), pattern);
}

// The weather values and comments stand in one column with the pairs above them.
void TestSheetData::weatherValuesLineUp_data()
{
    QTest::addColumn<bool>("groundWater");
    QTest::newRow("ground water") << true;
    QTest::newRow("surface water") << false;
}

void TestSheetData::weatherValuesLineUp()
{
    QFETCH(bool, groundWater);
    const int sample = groundWater ? gwSample : swSample;
    // Distinctive values are written in, so the words can be found by text in the PDF.
    db.exec(QStringLiteral("UPDATE qw_sample SET weather_temp = 'TMP17', weather_cm = 'WXCOMMENT' WHERE qw_sample_id = :q"),
            {{QStringLiteral("q"), sample}});
    if (groundWater)
        db.exec(QStringLiteral("UPDATE qw_sample_gw SET gw_sampler_info = 'PUMP9' WHERE qw_sample_id = :q"),
                {{QStringLiteral("q"), sample}});
    FieldSheet sheet(groundWater ? SheetKind::GroundWater : SheetKind::SurfaceWater);
    Document doc = FieldSheet::newDocument();
    const bool printed = sheet.prepare_print(db, sample, doc);
    const QList<Word> words = printed ? pdfWords(doc, QStringLiteral("weather.pdf")) : QList<Word>();
    // The weather values are reset before the checks, so a failing check does not leave them set
    // for later tests.
    db.exec(QStringLiteral("UPDATE qw_sample SET weather_temp = NULL, weather_cm = NULL WHERE qw_sample_id = :q"),
            {{QStringLiteral("q"), sample}});
    QVERIFY(printed);
    QMap<QString, double> x;
    // Keeps each word's left edge. For "Sample", only the first occurrence in word order is kept.
    for (const Word& w : words)
        if (w.text == QLatin1String("TMP17") || w.text == QLatin1String("WXCOMMENT") || w.text == QLatin1String("PUMP9")
            || w.text == QLatin1String("Pump/Sampler") || (w.text == QLatin1String("Sample") && !x.contains(w.text)))
            x.insert(w.text, w.x);
    QVERIFY2(x.contains(QStringLiteral("TMP17")) && x.contains(QStringLiteral("WXCOMMENT")), qPrintable(QStringList(x.keys()).join(',')));
    // The weather temperature and comment start at the same x, within 1 pt.
    QVERIFY2(qAbs(x.value(QStringLiteral("TMP17")) - x.value(QStringLiteral("WXCOMMENT"))) < 1.0,
             qPrintable(QStringLiteral("%1 %2").arg(x.value(QStringLiteral("TMP17"))).arg(x.value(QStringLiteral("WXCOMMENT")))));
    if (groundWater) {
        // The sampling information stands in two columns; its value column on the left is where the pump's
        // value stands on the right, moved by the distance between the two columns' labels.
        QVERIFY(x.contains(QStringLiteral("PUMP9")) && x.contains(QStringLiteral("Pump/Sampler")) && x.contains(QStringLiteral("Sample")));
        // leftValues = PUMP9.x − (Pump/Sampler.x − Sample.x). For example, with labels at 40 and
        // 300 and PUMP9 at 380, leftValues is 120, and TMP17 must start within 1 pt of it.
        const double leftValues = x.value(QStringLiteral("PUMP9")) - (x.value(QStringLiteral("Pump/Sampler")) - x.value(QStringLiteral("Sample")));
        QVERIFY2(qAbs(x.value(QStringLiteral("TMP17")) - leftValues) < 1.0,
                 qPrintable(QStringLiteral("%1 %2").arg(x.value(QStringLiteral("TMP17"))).arg(leftValues)));
    }
}

// A sub-heading that follows a block stands apart from it: the conductance heading is more than a table
// row below the last pH buffer row (about 12 pt) on the page.
void TestSheetData::subHeadingsStandApart()
{
    FieldSheet sheet(SheetKind::GroundWater);
    Document doc = FieldSheet::newDocument();
    QVERIFY(sheet.prepare_print(db, calSample, doc));
    const QList<Word> words = pdfWords(doc, QStringLiteral("gwsheet-subs.pdf"));
    // Keeps the last PHBUF10 and the first SPECIFIC in word order.
    Word lastRow, heading;
    for (const Word& w : words) {
        if (w.text == QLatin1String("PHBUF10"))
            lastRow = w;
        if (w.text == QLatin1String("SPECIFIC") && heading.text.isEmpty())
            heading = w;
    }
    QVERIFY(!lastRow.text.isEmpty() && !heading.text.isEmpty());
    // The gap is measured on one page only, so the heading must not have moved to the next page.
    QCOMPARE(heading.page, lastRow.page);
    // The gap between the two tops must exceed 16 pt, more than one table row.
    QVERIFY2(heading.y - lastRow.y > 16, qPrintable(QString::number(heading.y - lastRow.y)));
}

#include "test_sheetdata.moc"
