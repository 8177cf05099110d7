// The reference rows a fresh database ships: every list the forms open has rows, the codes and texts the
// forms compare against are there exactly, no code or name can be found twice, and every text fits the
// field a form copies it into.

#include "common/bugtablerecsrc.h"
#include "common/zellasrsrc.h"
#include "modules/water_levels/shared/HARVBASECLASSSrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QtTest>

#include <memory>

using brix::db::Connection;

// All slots read one database made once in initTestCase; m_program owns that temporary program for
// the lifetime of the class.
class TestReferenceCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;

    // Goes through m_program, so it can be used only between initTestCase and cleanupTestCase.
    Connection db() const { return m_program->db(); }

private slots:
    // One fresh database for the whole class: these tests only read it.
    void initTestCase()
    {
        // If making the database fails here, QtTest skips every test function of the class, since
        // all of them read it.
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
    }

    void cleanupTestCase()
    {
        // Connections are closed before the temporary program is released, so none still has its
        // database open while the program is torn down.
        brix::db::closeAllConnections();
        m_program.reset();
    }

    void everyReferenceTableHasRows_data()
    {
        QTest::addColumn<QString>("table");
        // Each row is named by its table, so a failure names the empty list.
        for (const char* t : {"medium_cd", "samp_type_cd", "anl_stat_cd", "anl_src_cd", "hyd_cond_cd", "hyd_event_cd",
                              "proto_org_cd", "tz_cd", "drft_chk_do_rdng_cd", "agency", "qw_samp_ty_cd",
                              "qw_samp_loc_cd", "lotnum_fam_cd", "lotnum_ty_cd", "FLU_AGARMEDIATYPE",
                              "FLU_HARV_PARAMCODES", "FLU_HARV_PARAMCODES_DETAIL", "LU_ASR_LabCode",
                              "LU_ASR_LabSchedule", "lu_ASR_Containers"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void everyReferenceTableHasRows()
    {
        QFETCH(QString, table);
        // The name is quoted as an identifier; SQLite matches table names without regard to case,
        // so lu_ASR_Containers need not match the schema's case.
        QVERIFY(db().scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toInt() > 0);
    }

    // The picker opens any table named "qlst_" + list name and shows it by sort_index with all ticks cleared.
    void everyQuickListHasEntriesInOrder()
    {
        const Connection c = db();
        // '_' is a LIKE wildcard, so it is escaped to match only names that begin with the literal
        // qlst_; LIKE ignores ASCII case, so QLST_ names count too.
        const auto lists = c.select(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'qlst\\_%' ESCAPE '\\' ORDER BY name"));
        // The number of quick lists is fixed, so adding or dropping a qlst_ table means changing
        // this count.
        QCOMPARE(lists.count(), 26);
        for (int i = 0; i < lists.count(); ++i) {
            const QString t = lists.text(i, QStringLiteral("name"));
            // One aggregate per list. Comparisons such as sel_fg <> 0 yield 1 or 0, so their sums
            // count the ticked rows and the blank names, while a NULL flag or name counts as
            // neither.
            const auto rs = c.select(QStringLiteral("SELECT count(*) AS n, count(DISTINCT sort_index) AS sorts, "
                                                    "min(sort_index) AS lo, max(sort_index) AS hi, "
                                                    "sum(sel_fg <> 0) AS ticked, sum(trim(qlst_nm) = '') AS blank "
                                                    "FROM \"%1\"").arg(t));
            const int n = rs.value(0, QStringLiteral("n")).toInt();
            QVERIFY2(n > 0, qPrintable(t));
            // n distinct sort_index values with smallest 1 and largest n means exactly 1 to n. For
            // n = 3, {1, 2, 3} passes, {1, 3, 4} fails on the largest and {1, 1, 3} on the
            // distinct count; a NULL is not counted as distinct, so it fails too.
            QVERIFY2(rs.value(0, QStringLiteral("sorts")).toInt() == n, qPrintable(t));
            QVERIFY2(rs.value(0, QStringLiteral("lo")).toInt() == 1 && rs.value(0, QStringLiteral("hi")).toInt() == n,
                     qPrintable(t));
            QVERIFY2(rs.value(0, QStringLiteral("ticked")).toInt() == 0, qPrintable(t));
            QVERIFY2(rs.value(0, QStringLiteral("blank")).toInt() == 0, qPrintable(t));
        }
    }

    // Each query reads what a form compares against; comparisons see case as the forms do.
    void formsFindTheCodesTheyCompare_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");

        // COLLATE BINARY makes the code comparison see case even where the column is declared with
        // a collation that ignores it, as the forms compare codes exactly.
        QTest::newRow("WGQ is a QC medium") << "SELECT medium_env_qa_cd FROM medium_cd WHERE medium_cd = 'WGQ' COLLATE BINARY" << "Y";
        QTest::newRow("WSQ is a QC medium") << "SELECT medium_env_qa_cd FROM medium_cd WHERE medium_cd = 'WSQ' COLLATE BINARY" << "Y";
        // Returns no row at all if WS is missing, so only an existing WS row whose flag is not 'Y'
        // yields 0.
        QTest::newRow("WS is not a QC medium") << "SELECT medium_env_qa_cd = 'Y' FROM medium_cd WHERE medium_cd = 'WS'" << "0";
        QTest::newRow("sample type B") << "SELECT count(*) FROM samp_type_cd WHERE samp_type_cd = 'B' COLLATE BINARY AND samp_type_vld_fg <> 0" << "1";

        // The type number goes in unquoted, so it is compared as a number; each expected value is
        // the name and the description joined by '|'.
        const QString ty = QStringLiteral("SELECT qw_samp_ty_nm || '|' || qw_samp_ty_ds FROM qw_samp_ty_cd WHERE qw_samp_ty_cd = %1");
        QTest::newRow("type 1 surface water") << ty.arg(1) << "SWQW|SWQW";
        QTest::newRow("type 2 ground water") << ty.arg(2) << "GWQW|GWQW";
        QTest::newRow("type 3 cross-section reading") << ty.arg(3) << "SWXS|SWXS";
        QTest::newRow("type 4 well-purge reading") << ty.arg(4) << "GWWP|GWWP";
        QTest::newRow("type 5 lake kind") << "SELECT qw_samp_ty_ds FROM qw_samp_ty_cd WHERE qw_samp_ty_cd = 5" << "Eskelin";
        // IN yields 0 only when the name of type 5 is none of the three texts, blank included.
        QTest::newRow("type 5 not left out of the lists")
            << "SELECT qw_samp_ty_nm IN ('SWXS', 'GWWP', '') FROM qw_samp_ty_cd WHERE qw_samp_ty_cd = 5" << "0";

        // Flags: surface water, ground water, lake.
        const QString loc = QStringLiteral("SELECT qw_samp_swqw_fg || ',' || qw_samp_gwqw_fg || ',' || qw_samp_lake_fg "
                                           "FROM qw_samp_loc_cd WHERE qw_samp_loc_cd = '%1' COLLATE BINARY");
        // Flags read -1 for set and 0 for clear, so "0,-1,0" means ground water only.
        QTest::newRow("origin wpmdn for ground water") << loc.arg(QLatin1String("wpmdn")) << "0,-1,0";
        QTest::newRow("origin wpavg for ground water") << loc.arg(QLatin1String("wpavg")) << "0,-1,0";
        QTest::newRow("origin xsmdn for surface water") << loc.arg(QLatin1String("xsmdn")) << "-1,0,0";
        QTest::newRow("origin xsavg for surface water") << loc.arg(QLatin1String("xsavg")) << "-1,0,0";
        // Exactly one row, with the code in lower case as written.
        QTest::newRow("origin va") << "SELECT count(*) FROM qw_samp_loc_cd WHERE qw_samp_loc_cd = 'va' COLLATE BINARY" << "1";
        // Each sum counts the rows with that flag set; the three comparisons joined by AND give 1
        // only when every kind has at least one origin.
        QTest::newRow("every kind has an origin")
            << "SELECT sum(qw_samp_swqw_fg <> 0) > 0 AND sum(qw_samp_gwqw_fg <> 0) > 0 AND sum(qw_samp_lake_fg <> 0) > 0 FROM qw_samp_loc_cd"
            << "1";

        // Each family must be valid and named, and must have at least one valid type with a
        // description; a family with no such type gives 0, as does a missing family.
        for (const char* fam : {"BASE", "TUR_STD", "SPIKE", "ACID", "BLANK", "PH_BUF", "SC_STD", "OTHER", "FILTER"})
            QTest::newRow(qPrintable(QStringLiteral("lot family %1 with a valid type").arg(QLatin1String(fam))))
                << QStringLiteral("SELECT count(*) FROM lotnum_fam_cd f WHERE f.lotnum_fam_cd = '%1' COLLATE BINARY "
                                  "AND f.lotnum_fam_vld_fg <> 0 AND trim(f.lotnum_fam_nm) <> '' AND EXISTS (SELECT 1 "
                                  "FROM lotnum_ty_cd t WHERE t.lotnum_fam_cd = f.lotnum_fam_cd AND t.lotnum_ty_vld_fg <> 0 "
                                  "AND trim(t.lotnum_ty_desc) <> '')").arg(QLatin1String(fam))
                << "1";
        // "Other" is the form's own item for an untyped lot; a type of that name would take its defaults.
        QTest::newRow("no lot type named Other") << "SELECT count(*) FROM lotnum_ty_cd WHERE trim(lotnum_ty_nm) = 'Other'" << "0";
        QTest::newRow("nitric acid lot code") << "SELECT parm_cd FROM lotnum_ty_cd WHERE lotnum_ty_nm = '7.5N HNO3'" << "99159";
        // A lot is stored at its location under the type's parameter and method; the pair must be valid.
        QTest::newRow("lot types name valid pairs")
            << "SELECT count(*) FROM lotnum_ty_cd t WHERE trim(coalesce(t.parm_cd, '')) <> '' AND NOT EXISTS (SELECT 1 "
               "FROM parm_meth pm WHERE pm.parm_cd = t.parm_cd AND pm.meth_cd = t.meth_cd AND pm.parm_meth_vld_fg = 'Y')"
            << "0";

        // The water-level editor compares C243 with the upper case of these texts, seeing case.
        const QString h243 = QStringLiteral("SELECT Label FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = '243' "
                                            "AND HARVCODE = '%1' COLLATE BINARY");
        // QCOMPARE is exact and only the code is matched here, so the stored label must already be
        // in upper case to equal these texts.
        QTest::newRow("243 L") << h243.arg(QLatin1Char('L'))
                               << QStringLiteral("Water Level referenced to Land Surface Datum (LSD)").toUpper();
        QTest::newRow("243 S") << h243.arg(QLatin1Char('S'))
                               << QStringLiteral("Water Level referenced to Vertical Datum (Alt abv MSL)").toUpper();
        QTest::newRow("243 M") << h243.arg(QLatin1Char('M'))
                               << QStringLiteral("Water Level referenced to Measuring Point (MP)").toUpper();
        // Counts the rows for one item and code that carry a non-blank label, so the expected 1
        // also rules out a second row with the same code.
        const QString hcode = QStringLiteral("SELECT count(*) FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = '%1' "
                                             "AND HARVCODE = '%2' COLLATE BINARY AND trim(Label) <> ''");
        QTest::newRow("245 NGVD29") << hcode.arg(QLatin1String("245"), QLatin1String("NGVD29")) << "1";
        QTest::newRow("245 NAVD88") << hcode.arg(QLatin1String("245"), QLatin1String("NAVD88")) << "1";
        QTest::newRow("244 S") << hcode.arg(QLatin1String("244"), QLatin1String("S")) << "1";
        QTest::newRow("244 A") << hcode.arg(QLatin1String("244"), QLatin1String("A")) << "1";
        // The code search lists an item's codes through its row in the item table.
        for (const char* item : {"238", "239", "243", "244", "245", "276", "858"})
            QTest::newRow(qPrintable(QStringLiteral("item %1 searchable").arg(QLatin1String(item))))
                << QStringLiteral("SELECT count(d.HARVCODE) > 0 FROM FLU_HARV_PARAMCODES m LEFT JOIN FLU_HARV_PARAMCODES_DETAIL d "
                                  "ON m.HARVPARAMCODE = d.HARVPARAMCODE WHERE m.HARVPARAMCODE = '%1'").arg(QLatin1String(item))
                << "1";
        // The editor switches the level panels only for a site status with a code.
        QTest::newRow("a status that allows a level") << "SELECT count(*) > 0 FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = '238' "
                                                         "AND trim(HARVCODE) <> '' AND substr(HARVCODE, 1, 1) NOT IN ('C', 'D', 'F', 'N', 'O', 'W')"
                                                      << "1";
        // Blank and NULL YARBMETHOD both count, since coalesce turns NULL into '' before trimming.
        QTest::newRow("every method has a national method code")
            << "SELECT count(*) FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = '239' AND trim(coalesce(YARBMETHOD, '')) = ''"
            << "0";
        // A level goes out under its reference's parameter with the method of its C239 code.
        QTest::newRow("level methods valid with every level parameter")
            << "SELECT count(*) FROM FLU_HARV_PARAMCODES_DETAIL d, (SELECT '72019' AS p UNION SELECT '61055' UNION "
               "SELECT '62610' UNION SELECT '62611') l WHERE d.HARVPARAMCODE = '239' AND NOT EXISTS (SELECT 1 FROM parm_meth pm "
               "WHERE pm.parm_cd = l.p AND pm.meth_cd = substr(d.YARBMETHOD, 1, 5) AND pm.parm_meth_vld_fg = 'Y')"
            << "0";

        // The name is compared with case; the code only has to be non-blank.
        QTest::newRow("drift check: water-saturated air")
            << "SELECT count(*) FROM drft_chk_do_rdng_cd WHERE drft_chk_do_rdng_nm = 'water-saturated air' COLLATE BINARY AND trim(drft_chk_do_rdng_cd) <> ''"
            << "1";
        QTest::newRow("drift check: air-saturated water")
            << "SELECT count(*) FROM drft_chk_do_rdng_cd WHERE drft_chk_do_rdng_nm = 'air-saturated water' COLLATE BINARY AND trim(drft_chk_do_rdng_cd) <> ''"
            << "1";
        QTest::newRow("time datum EST") << "SELECT count(*) FROM tz_cd WHERE tz_cd = 'EST' COLLATE BINARY AND trim(tz_nm) <> ''" << "1";
        // The agency search opens with "Favorites Only" ticked.
        QTest::newRow("own agency is a favourite") << "SELECT favorite FROM agency WHERE agency_cd = 'Wuzo'" << "-1";
        // The quarterly update takes only rows newer than the newest local revision date.
        QTest::newRow("collecting agencies dated") << "SELECT count(*) FROM proto_org_cd WHERE proto_org_rev_dt IS NULL" << "0";
    }
    // Each row runs its query on the shared database.
    void formsFindTheCodesTheyCompare()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // The first value is compared as text: counts and boolean expressions read "1" or "0", and
        // a NULL reads as empty, which matches none of the expected texts.
        QCOMPARE(db().scalar(sql).toString(), expected);
    }

    // A text picked from a reference list lands in a record field of fixed width: a default row longer than
    // that would be cut on the way (an identifier turned into another) or refused at the pick.
    void everyTextFitsWhereItIsCopied_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("width");
        // Each row holds the query that returns the texts and the width of the field they are
        // copied into.
        const auto row = [](const char* where, const QString& sql, int width) { QTest::newRow(where) << sql << width; };
        // Widths come from the record definitions' own constants, so resizing a field changes what
        // this test demands.
        row("media type of a count", "SELECT mediaType FROM FLU_AGARMEDIATYPE", bugwidth::mediatype);
        row("supply type of a count", "SELECT qlst_nm FROM qlst_supply_type", bugwidth::supplyType);
        row("parameter code of a count", "SELECT Paramcode FROM FLU_MicroBioParamCodes", bugwidth::code);
        row("method code of a count", "SELECT MethodCode FROM FLU_MicroBioParamCodes", bugwidth::code);
        row("parameter label of a count", "SELECT Paramlabel FROM FLU_MicroBioParamCodes", bugwidth::code);
        row("reporting unit of a count", "SELECT ReportingUnit FROM FLU_MicroBioParamCodes", bugwidth::reportingUnit);
        row("ideal count minimum", "SELECT idealcountmin FROM FLU_MicroBioParamCodes", bugwidth::idealCount);
        row("ideal count maximum", "SELECT idealcountmax FROM FLU_MicroBioParamCodes", bugwidth::idealCount);
        // decltype(...)::capacity reads the width from the type of the field in THARVBASECLASS, so
        // the row follows any change to that field's size.
        row("time datum of a level", "SELECT tz_nm FROM tz_cd", decltype(THARVBASECLASS::c402)::capacity);
        row("measuring agency of a level", "SELECT agency_cd FROM agency", decltype(THARVBASECLASS::C247)::capacity);
        // Builds the label query for one item number of FLU_HARV_PARAMCODES_DETAIL and pairs it
        // with the width of the matching C field.
        const auto item = [&](const char* where, const char* number, int width) {
            row(where, QStringLiteral("SELECT Label FROM FLU_HARV_PARAMCODES_DETAIL WHERE HARVPARAMCODE = '%1'")
                           .arg(QLatin1String(number)), width);
        };
        item("site status of a level", "238", decltype(THARVBASECLASS::C238)::capacity);
        item("method of a level", "239", decltype(THARVBASECLASS::C239)::capacity);
        item("type of a level", "243", decltype(THARVBASECLASS::C243)::capacity);
        item("source of a level", "244", decltype(THARVBASECLASS::C244)::capacity);
        item("altitude datum of a level", "245", decltype(THARVBASECLASS::C245)::capacity);
        item("accuracy of a level", "276", decltype(THARVBASECLASS::C276)::capacity);
        item("ready for web of a level", "858", decltype(THARVBASECLASS::C858)::capacity);
        row("casing material of a level", "SELECT qlst_nm FROM qlst_gw_casing_mat", decltype(THARVBASECLASS::gw_casing_mat)::capacity);
        row("well type of a level", "SELECT qlst_nm FROM qlst_gw_well_type", decltype(THARVBASECLASS::gw_well_type)::capacity);
        row("primary use of a level", "SELECT qlst_nm FROM qlst_gw_pri_use", decltype(THARVBASECLASS::gw_pri_use)::capacity);
        // A lot takes its type's defaults; buffer and standard records keep 100 characters of the type and
        // the description and 20 of the value.
        row("lot type name", "SELECT lotnum_ty_nm FROM lotnum_ty_cd", 100);
        row("lot description", "SELECT lotnum_ty_desc FROM lotnum_ty_cd", 100);
        row("lot value", "SELECT lotnum_std_va FROM lotnum_ty_cd", 20);
        row("collecting agency of a sample", "SELECT proto_org_cd FROM proto_org_cd", 5);
        // The TAsr and Tzellasr constants tie the lab request lists to the widths of their record
        // fields.
        row("lab schedule of a request", "SELECT lab_sched FROM LU_ASR_LabSchedule", TAsrScheduleItem::kLabSchedWidth);
        row("lab schedule description", "SELECT Description FROM LU_ASR_LabSchedule", TAsrScheduleItem::kDescriptionWidth);
        row("lab code of a request", "SELECT LabCode FROM LU_ASR_LabCode", TAsrLabCodeItem::kLabCodeWidth);
        row("lab code description", "SELECT Description FROM LU_ASR_LabCode", TAsrLabCodeItem::kDescriptionWidth);
        row("container of a request", "SELECT container FROM lu_ASR_Containers", TAsrContainerItem::kContainerWidth);
        row("program of a request", "SELECT qlst_nm FROM qlst_ProgramProject", Tzellasr::kProgramProject);
        // The sampling conditions' weather fields hold 30 characters, the sampling point 50.
        for (const char* list : {"qlst_weather_sky", "qlst_weather_temp", "qlst_weather_wind"})
            row(list, QStringLiteral("SELECT qlst_nm FROM %1").arg(QLatin1String(list)), 30);
        row("sampling point", "SELECT qlst_nm FROM qlst_samp_pt_desc", 50);
    }
    void everyTextFitsWhereItIsCopied()
    {
        QFETCH(QString, sql);
        QFETCH(int, width);
        // Column 0 of every row is measured, whatever the query names it.
        const auto rs = db().select(sql);
        // A query that returns no rows would pass the width check without measuring anything, so
        // at least one row is required.
        QVERIFY(rs.count() > 0);
        QStringList tooLong;
        for (int r = 0; r < rs.count(); ++r) {
            // Trimmed first, so surrounding blanks do not count; a NULL reads as empty and passes.
            // Length is counted in QString characters.
            const QString text = rs.value(r, 0).toString().trimmed();
            // Every overlong text is collected before failing, so one run lists all of them, e.g.
            // a 34-character sky text against width 30 is reported with "(34)".
            if (text.size() > width)
                tooLong << QStringLiteral("\"%1\" (%2)").arg(text).arg(text.size());
        }
        QVERIFY2(tooLong.isEmpty(), qPrintable(QStringLiteral("longer than %1: ").arg(width) + tooLong.join(QStringLiteral(", "))));
    }

    // Codes are found by code and names turned back into codes, both without regard to case.
    void codesAndNamesAreUnique_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sort");
        // code and name are SQL expressions put into the queries unquoted, so a row can pass a
        // concatenation; sort is a column name, or empty when the table has none to check.
        auto row = [](const char* table, const char* code, const char* name, const char* sort) {
            QTest::newRow(table) << QString::fromLatin1(table) << QString::fromLatin1(code) << QString::fromLatin1(name)
                                 << QString::fromLatin1(sort);
        };
        row("medium_cd", "medium_cd", "medium_nm", "medium_srt_nu");
        row("samp_type_cd", "samp_type_cd", "samp_type_nm", "samp_type_srt_nu");
        row("anl_stat_cd", "anl_stat_cd", "anl_stat_nm", "anl_stat_srt_nu");
        row("anl_src_cd", "anl_src_cd", "anl_src_nm", "anl_src_srt_nu");
        row("hyd_cond_cd", "hyd_cond_cd", "hyd_cond_nm", "hyd_cond_srt_nu");
        row("hyd_event_cd", "hyd_event_cd", "hyd_event_nm", "hyd_event_srt_nu");
        row("proto_org_cd", "proto_org_cd", "proto_org_nm", "proto_org_srt_nu");
        row("tz_cd", "tz_cd", "tz_nm", "tz_srt_nu");
        row("drft_chk_do_rdng_cd", "drft_chk_do_rdng_cd", "drft_chk_do_rdng_nm", "drft_chk_do_rdng_srt_nu");
        row("lotnum_fam_cd", "lotnum_fam_cd", "lotnum_fam_nm", "lotnum_fam_srt_nu");
        row("lotnum_ty_cd", "lotnum_ty_cd", "lotnum_ty_nm", "lotnum_ty_srt_nu");
        row("qw_samp_ty_cd", "qw_samp_ty_cd", "qw_samp_ty_nm", "");
        row("qw_samp_loc_cd", "qw_samp_loc_cd", "qw_samp_loc_nm", "");
        row("agency", "agency_cd", "agency_nm", "");
        row("FLU_AGARMEDIATYPE", "mediaType", "mediaType", "");
        // Codes are unique per item only: the same code under two items, such as S under 243 and
        // under 244, differs once joined with '/'.
        row("FLU_HARV_PARAMCODES_DETAIL", "HARVPARAMCODE || '/' || HARVCODE", "HARVPARAMCODE || '/' || Label", "");
        row("LU_ASR_LabCode", "LabCode", "LabCode", "");
        row("LU_ASR_LabSchedule", "lab_sched", "lab_sched", "");
        row("lu_ASR_Containers", "container", "container", "");
    }
    void codesAndNamesAreUnique()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, sort);
        const Connection c = db();
        // Groups by the lower-cased, trimmed value and counts the groups of more than one row, so
        // "WG" and " wg" collide; NULLs fall into one group, so two NULL values count as a
        // duplicate too.
        const QString dups = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM \"%1\" GROUP BY lower(trim(%2)) HAVING count(*) > 1)");
        QCOMPARE(c.scalar(dups.arg(table, code)).toInt(), 0);
        QCOMPARE(c.scalar(dups.arg(table, name)).toInt(), 0);
        // Counts the rows whose code or name is NULL or blank; coalesce turns NULL into '' before
        // trimming.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE trim(coalesce(%2, '')) = '' OR trim(coalesce(%3, '')) = ''")
                              .arg(table, code, name))
                     .toInt(),
                 0);
        // A table with a sort column must give every row a sort value and never the same one
        // twice; the duplicate query compares the values as text after lower and trim.
        if (!sort.isEmpty()) {
            QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 IS NULL").arg(table, sort)).toInt(), 0);
            QCOMPARE(c.scalar(dups.arg(table, sort)).toInt(), 0);
        }
    }
};

// Runs under a QCoreApplication, since the tests make no widgets.
QTEST_GUILESS_MAIN(TestReferenceCodes)
#include "test_reference_codes.moc"
