// The parameter reference rows of a fresh database: families, parameter maps, parameters, methods, valid
// pairs and fixed values, as the forms look them up.

#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QtTest>
#include <memory>

using brix::db::Connection;
using brix::db::Params;

namespace {
const int kSurfaceWater = 1;
const int kGroundWater = 2;
}  // namespace

// Holds one database for every slot: initTestCase builds it in a temporary program and each test
// reads the reference tables through m_db. Only formLocationResolves writes to it, adding
// qw_sample rows that stay in place for the rows and slots that run after it.
class TestReferenceParameters : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;
    // Empty until initTestCase assigns it; cleanupTestCase replaces it with an empty Connection
    // before closing connections.
    Connection m_db;

    // Returns column 0 of every result row as text, in the order the query gives, and an empty
    // list when no row matches. The orphan queries rely on that: any row at all is a failure, and
    // the list is joined into the failure message.
    QStringList firstColumn(const QString& sql, const Params& params = {}) const
    {
        QStringList out;
        const auto rs = m_db.select(sql, params);
        for (int r = 0; r < rs.count(); ++r)
            out << rs.value(r, 0).toString();
        return out;
    }

    // Counts parm_meth rows for the pair whose flag is 'Y'. The inner joins also require the
    // parameter to be in parm and the method to be in meth. The count must be exactly 1, so a
    // missing pair, a pair whose method is absent from meth and a duplicated valid pair all return
    // false.
    bool validPair(const QString& parm, const QString& meth) const
    {
        return m_db
                   .scalar(QStringLiteral("SELECT count(*) FROM parm_meth INNER JOIN meth ON meth.meth_cd = parm_meth.meth_cd "
                                          "INNER JOIN parm ON parm.parm_cd = parm_meth.parm_cd "
                                          "WHERE parm_meth.parm_cd = :p AND parm_meth.meth_cd = :m AND parm_meth.parm_meth_vld_fg = 'Y'"),
                           {{QStringLiteral("p"), parm}, {QStringLiteral("m"), meth}})
                   .toInt() == 1;
    }

    // Lists every family the code belongs to in FLU_PARM_FAM. Callers compare the result to a
    // one-element list, so a code filed under a second family also fails.
    QStringList familiesOf(const QString& parm) const
    {
        return firstColumn(QStringLiteral("SELECT parm_fam_cd FROM FLU_PARM_FAM WHERE parm_cd = :p"), {{QStringLiteral("p"), parm}});
    }

private slots:
    // If makeDatabase fails, QVERIFY returns at once and the connection is never taken, so no test
    // runs against a half-built database.
    void initTestCase()
    {
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        m_db = m_program->db();
    }

    // The order matters: m_db is emptied first so this object holds no handle when
    // closeAllConnections runs, and the temporary program is reset last, after no connection is
    // left.
    void cleanupTestCase()
    {
        m_db = Connection();
        brix::db::closeAllConnections();
        m_program.reset();
    }

    // ORDER BY fixes row 0 as map 1 and row 1 as map 2, which the index-based checks below depend
    // on. A count of 2 shows that both ids exist. In these flags -1 is the set value and 0 the
    // clear one, so map 1 is the surface-water map and map 2 the ground-water map.
    void defaultMapsExist()
    {
        const auto rs = m_db.select(QStringLiteral("SELECT qw_parm_map_id, sw_fg, gw_fg, qw_parm_map_vld_fg FROM qw_parm_map "
                                                   "WHERE qw_parm_map_id IN (1, 2) ORDER BY qw_parm_map_id"));
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.value(0, QStringLiteral("sw_fg")).toInt(), -1);
        QCOMPARE(rs.value(0, QStringLiteral("gw_fg")).toInt(), 0);
        QCOMPARE(rs.value(1, QStringLiteral("sw_fg")).toInt(), 0);
        QCOMPARE(rs.value(1, QStringLiteral("gw_fg")).toInt(), -1);
        QCOMPARE(rs.value(0, QStringLiteral("qw_parm_map_vld_fg")).toInt(), -1);
        QCOMPARE(rs.value(1, QStringLiteral("qw_parm_map_vld_fg")).toInt(), -1);
    }

    // Every family a form or the dispatcher names has a row; the meters' families have codes to match
    // probes against, and every family has a short text for generic probes and empty labels.
    void familyExists_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("hasCodes");
        // Each family here is expected to have at least one code in FLU_PARM_FAM.
        for (const char* f : {"wt", "sc", "ph", "do", "bp", "tur", "alk", "carb", "bcarb", "mb", "slsnf", "tobrin",
                              "smdpt", "sld", "dtb", "dstb", "obs", "lot"})
            QTest::newRow(f) << QString::fromLatin1(f) << true;
        QTest::newRow("anc") << QStringLiteral("anc") << false;  // the alkalinity form stores ANC under "alk"
    }
    void familyExists()
    {
        QFETCH(QString, family);
        QFETCH(bool, hasCodes);
        // COLLATE BINARY makes the match case-sensitive whatever collation the column declares, so
        // a row stored as "SC" would not stand in for "sc".
        const auto rs = m_db.select(QStringLiteral("SELECT * FROM FAM_CD WHERE parm_fam_cd = :f COLLATE BINARY"),
                                    {{QStringLiteral("f"), family}});
        // Exactly one row is required, so a duplicated family code fails as surely as a missing
        // one.
        QCOMPARE(rs.count(), 1);
        QVERIFY(!rs.text(0, QStringLiteral("parm_fam_cd_desc")).isEmpty());
        QVERIFY(!rs.text(0, QStringLiteral("parm_fam_cd_desc_short")).isEmpty());
        QVERIFY(rs.value(0, QStringLiteral("qw_valid_fg")).toInt() != 0);
        // The flag is compared both ways. A family marked hasCodes must list at least one
        // parameter, and "anc" must list none.
        QCOMPARE(!firstColumn(QStringLiteral("SELECT parm_cd FROM FLU_PARM_FAM WHERE parm_fam_cd = :f COLLATE BINARY"),
                              {{QStringLiteral("f"), family}})
                      .isEmpty(),
                 hasCodes);
        // Only sc has its short text pinned, and it must be exactly "SC".
        if (family == QLatin1String("sc"))
            QCOMPARE(rs.text(0, QStringLiteral("parm_fam_cd_desc_short")), QStringLiteral("SC"));
    }

    // (map, location) -> family as the forms find it. byFamily: a form asks the sample's map for the
    // family's location, so the family must stand there once. ownForm: the map's flag that opens the
    // family's own form (and by which the dissolved-oxygen form finds wt, sc and bp).
    void formLocationResolves_data()
    {
        QTest::addColumn<int>("map");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("ownForm");
        QTest::addColumn<bool>("byFamily");
        // Row names join the map and the location, for example "1 xsectparm3", so a failing row
        // shows which map it came from.
        auto row = [](int map, const QString& loc, const QString& fam, bool own, bool byFam) {
            QTest::addRow("%d %s", map, qPrintable(loc)) << map << loc << fam << own << byFam;
        };
        const QStringList xsect{QStringLiteral("wt"), QStringLiteral("sc"), QStringLiteral("ph"), QStringLiteral("do"),
                                QStringLiteral("tur"), QStringLiteral("bp"), QStringLiteral("dis"), QStringLiteral("gh"),
                                QStringLiteral("airt")};
        // Locations are numbered from i + 1, so xsectparm1 is wt and xsectparm9 is airt. Only the
        // first six (i < 6, wt through bp) set the own-form flag. For example, i = 5 gives
        // xsectparm6 for bp with the flag set, and i = 6 gives xsectparm7 for dis with it clear.
        for (int i = 0; i < xsect.size(); ++i)
            row(kSurfaceWater, QStringLiteral("xsectparm%1").arg(i + 1), xsect.at(i), i < 6, true);
        // Builds locations such as "swalkfldparm1" from the family code itself.
        for (const char* f : {"alk", "bcarb", "carb"})
            row(kSurfaceWater, QStringLiteral("sw%1fldparm1").arg(QLatin1String(f)), QLatin1String(f), true, true);
        // The mb family stands at three locations on the same map, so a lookup by family would
        // return three rows; byFamily is false for these.
        for (int i = 1; i <= 3; ++i)
            row(kSurfaceWater, QStringLiteral("swmbfldparm%1").arg(i), QStringLiteral("mb"), true, false);
        row(kSurfaceWater, QStringLiteral("samplecondparm1"), QStringLiteral("sld"), false, true);
        // All eight fixed locations belong to obs, so obs cannot be found by family either.
        for (int i = 1; i <= 8; ++i)
            row(kSurfaceWater, QStringLiteral("fxdparm%1").arg(i), QStringLiteral("obs"), false, false);

        for (const char* f : {"wt", "sc", "ph", "do", "tur", "bp", "alk", "bcarb", "carb", "slsnf"})
            row(kGroundWater, QStringLiteral("gw%1fldparm1").arg(QLatin1String(f)), QLatin1String(f), true, true);
        for (int i = 1; i <= 3; ++i)
            row(kGroundWater, QStringLiteral("gwmbfldparm%1").arg(i), QStringLiteral("mb"), true, false);
        row(kGroundWater, QStringLiteral("tobrin"), QStringLiteral("tobrin"), true, true);
        row(kGroundWater, QStringLiteral("wlparm2"), QStringLiteral("smdpt"), false, true);

        // The same lot list is built for both maps: 2 named locations, 3 acid, 6 blank-water and 9
        // meter lots, 20 in all, plus alkphcal.
        for (int map : {kSurfaceWater, kGroundWater}) {
            QStringList lots{QStringLiteral("fltlotparm0"), QStringLiteral("AlkAcidLotParm")};
            for (int i = 0; i <= 2; ++i)
                lots << QStringLiteral("acidlotparm%1").arg(i);
            for (int i = 0; i <= 5; ++i)
                lots << QStringLiteral("bwlotparm%1").arg(i);
            for (int i = 1; i <= 3; ++i)
                lots << QStringLiteral("sclotparm%1").arg(i) << QStringLiteral("phlotparm%1").arg(i)
                     << QStringLiteral("alkphlotparm%1").arg(i);
            for (const QString& loc : lots)
                row(map, loc, QStringLiteral("lot"), false, false);
            // alkphcal must carry no family. The empty expected value also skips the FAM_CD lookup
            // below.
            row(map, QStringLiteral("alkphcal"), QString(), false, false);
        }
    }
    void formLocationResolves()
    {
        QFETCH(int, map);
        QFETCH(QString, location);
        QFETCH(QString, family);
        QFETCH(bool, ownForm);
        QFETCH(bool, byFamily);
        const auto rs = m_db.select(QStringLiteral("SELECT parm_fam_cd, parm_fxd_fg FROM qw_parm_map_detail "
                                                   "WHERE qw_parm_map_id = :m AND parm_form_loc = :l COLLATE BINARY"),
                                    {{QStringLiteral("m"), map}, {QStringLiteral("l"), location}});
        // Exactly one row per map and location, so a location repeated within a map fails.
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.text(0, QStringLiteral("parm_fam_cd")), family);
        // Compares whether the stored flag is nonzero with the expected bool, so any nonzero value
        // counts as set.
        QCOMPARE(rs.value(0, QStringLiteral("parm_fxd_fg")).toInt() != 0, ownForm);
        if (!family.isEmpty())
            QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM FAM_CD WHERE parm_fam_cd = :f COLLATE BINARY"),
                                 {{QStringLiteral("f"), family}})
                         .toInt(),
                     1);
        // Each row inserts a fresh sample, and lastInsertId is read straight after the insert so
        // it names that sample. The sample rows are not removed afterwards.
        if (byFamily) {
            // What a form asks for a sample that uses the map.
            m_db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, qw_parm_map_id) VALUES (1, :m)"), {{QStringLiteral("m"), map}});
            const qint64 sample = m_db.lastInsertId();
            const QStringList found = firstColumn(
                QStringLiteral("SELECT qw_parm_map_detail.parm_form_loc FROM qw_sample INNER JOIN qw_parm_map_detail "
                               "ON qw_sample.qw_parm_map_id = qw_parm_map_detail.qw_parm_map_id "
                               "WHERE qw_sample.qw_sample_id = :s AND qw_parm_map_detail.parm_fam_cd = :f COLLATE BINARY"),
                {{QStringLiteral("s"), sample}, {QStringLiteral("f"), family}});
            // The comparison is with the whole list, so a second location holding the same family
            // in that map makes the lookup ambiguous and fails.
            QCOMPARE(found, QStringList{location});
        }
    }

    // The field sheet joins a sample's results to map rows by the location alone: a field-result location
    // in two maps would print each of its results twice.
    void fieldResultLocationsBelongToOneMap()
    {
        // Groups only by location, not by map, so a location repeated within one map is caught as
        // well as one shared across maps.
        const QStringList shared = firstColumn(QStringLiteral(
            "SELECT parm_form_loc FROM qw_parm_map_detail WHERE parm_form_loc LIKE '%fldparm%' OR parm_form_loc LIKE '%xsect%' "
            "GROUP BY parm_form_loc HAVING count(*) > 1"));
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1String(", "))));
        // Keeps the empty result above from passing when nothing matches the pattern. The data
        // above gives 6 such rows on map 1 (3 sw plus 3 swmb) and 13 on map 2 (10 gw plus 3 gwmb),
        // 19 in all, which is more than 10.
        QVERIFY(m_db.scalar(QStringLiteral("SELECT count(*) FROM qw_parm_map_detail WHERE parm_form_loc LIKE '%fldparm%'")).toInt() > 10);
    }

    // The lot form labels its preservative, blank-water and filter rows with the map's default parameter
    // (in the order of the form's own labels) and stores the lots under it.
    void lotLocationsNameTheirParameter_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("parm");
        QTest::newRow("acidlotparm0") << "acidlotparm0" << "99159";
        // The codes do not rise with the location number (bwlotparm3 carries 99201), so each
        // location is checked against its own code.
        QTest::newRow("bwlotparm0") << "bwlotparm0" << "99200";
        QTest::newRow("bwlotparm1") << "bwlotparm1" << "99202";
        QTest::newRow("bwlotparm2") << "bwlotparm2" << "99204";
        QTest::newRow("bwlotparm3") << "bwlotparm3" << "99201";
        QTest::newRow("bwlotparm4") << "bwlotparm4" << "99203";
        QTest::newRow("bwlotparm5") << "bwlotparm5" << "99205";
        QTest::newRow("fltlotparm0") << "fltlotparm0" << "99206";
    }
    void lotLocationsNameTheirParameter()
    {
        QFETCH(QString, location);
        QFETCH(QString, parm);
        // Both maps must give the same default for each lot location.
        for (int map : {kSurfaceWater, kGroundWater}) {
            // The LEFT JOIN keeps the map row even when the default code is missing from parm.
            // That case then fails on the empty name rather than on the row count.
            const auto rs = m_db.select(QStringLiteral("SELECT qw_parm_map_detail.default_parm_cd, parm.parm_nm FROM qw_parm_map_detail "
                                                       "LEFT JOIN parm ON qw_parm_map_detail.default_parm_cd = parm.parm_cd "
                                                       "WHERE qw_parm_map_id = :m AND parm_form_loc = :l"),
                                        {{QStringLiteral("m"), map}, {QStringLiteral("l"), location}});
            QCOMPARE(rs.count(), 1);
            QCOMPARE(rs.text(0, QStringLiteral("default_parm_cd")), parm);
            QVERIFY(!rs.text(0, QStringLiteral("parm_nm")).isEmpty());
        }
        // The "OTHER" lots keep the form's own label: no map row may name them.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM qw_parm_map_detail WHERE parm_form_loc LIKE '%otherlotparm%'")).toInt(), 0);
    }

    // Each query lists rows that point at something missing; none may.
    void referencesResolve_data()
    {
        // Each value is a complete query whose result rows are the offenders. The queries take no
        // parameters.
        QTest::addColumn<QString>("orphans");
        // Together the two tests pass only five-digit strings. For example, "0041" fails the
        // length test and "0041A" matches the GLOB because of its letter.
        QTest::newRow("parameter code not five digits")
            << "SELECT parm_cd FROM parm WHERE length(parm_cd) <> 5 OR parm_cd GLOB '*[^0-9]*'";
        QTest::newRow("pair of unknown parameter")
            << "SELECT parm_cd FROM parm_meth WHERE parm_cd NOT IN (SELECT parm_cd FROM parm)";
        QTest::newRow("pair of unknown method")
            << "SELECT meth_cd FROM parm_meth WHERE meth_cd NOT IN (SELECT meth_cd FROM meth)";
        QTest::newRow("family of unknown parameter")
            << "SELECT parm_cd FROM FLU_PARM_FAM WHERE parm_cd NOT IN (SELECT parm_cd FROM parm)";
        QTest::newRow("parameter of unknown family")
            << "SELECT parm_fam_cd FROM FLU_PARM_FAM WHERE parm_fam_cd NOT IN (SELECT parm_fam_cd FROM FAM_CD)";
        QTest::newRow("selectable code not a parameter")
            << "SELECT parm_cd FROM FLU_ParamCodeDictionary WHERE parm_cd NOT IN (SELECT parm_cd FROM parm)";
        // Joining FAM_CD also requires the family itself to exist, not only the code-family pair.
        QTest::newRow("selectable code outside its families")
            << "SELECT d.parm_cd FROM FLU_ParamCodeDictionary d WHERE NOT EXISTS "
               "(SELECT 1 FROM FLU_PARM_FAM f INNER JOIN FAM_CD c ON c.parm_fam_cd = f.parm_fam_cd "
               "WHERE f.parm_cd = d.parm_cd AND f.parm_fam_cd = d.parm_fam_cd)";
        // The join to meth means a valid pair whose method is missing from meth does not count.
        QTest::newRow("selectable code without a valid method")
            << "SELECT d.parm_cd FROM FLU_ParamCodeDictionary d WHERE NOT EXISTS (SELECT 1 FROM parm_meth pm "
               "INNER JOIN meth m ON m.meth_cd = pm.meth_cd WHERE pm.parm_cd = d.parm_cd AND pm.parm_meth_vld_fg = 'Y')";
        // Codes of the dstb family are exempt from needing a selectable entry.
        QTest::newRow("family code without a selectable code")
            << "SELECT DISTINCT f.parm_cd FROM FLU_PARM_FAM f WHERE f.parm_fam_cd <> 'dstb' "
               "AND f.parm_cd NOT IN (SELECT parm_cd FROM FLU_ParamCodeDictionary)";
        QTest::newRow("method dictionary pair not valid")
            << "SELECT Paramcode FROM FLU_MethodCodeDictionary c WHERE NOT EXISTS (SELECT 1 FROM parm_meth pm "
               "WHERE pm.parm_cd = c.Paramcode AND pm.meth_cd = c.MethodCode AND pm.parm_meth_vld_fg = 'Y')";
        QTest::newRow("microbiology pair not valid")
            << "SELECT Paramcode FROM FLU_MicroBioParamCodes c WHERE NOT EXISTS (SELECT 1 FROM parm_meth pm "
               "WHERE pm.parm_cd = c.Paramcode AND pm.meth_cd = c.MethodCode AND pm.parm_meth_vld_fg = 'Y')";
        QTest::newRow("map of unknown family")
            << "SELECT parm_form_loc FROM qw_parm_map_detail WHERE parm_fam_cd IS NOT NULL "
               "AND parm_fam_cd NOT IN (SELECT parm_fam_cd FROM FAM_CD)";
        // Blank or null defaults are skipped through ifnull. A default that is set must be a known
        // parameter within the location's own family.
        QTest::newRow("map default outside the location's family")
            << "SELECT parm_form_loc FROM qw_parm_map_detail d WHERE ifnull(default_parm_cd, '') <> '' AND NOT EXISTS "
               "(SELECT 1 FROM FLU_PARM_FAM f INNER JOIN parm p ON p.parm_cd = f.parm_cd "
               "WHERE f.parm_cd = d.default_parm_cd AND f.parm_fam_cd = d.parm_fam_cd)";
        QTest::newRow("map row of unknown map")
            << "SELECT parm_form_loc FROM qw_parm_map_detail WHERE qw_parm_map_id NOT IN (SELECT qw_parm_map_id FROM qw_parm_map)";
        QTest::newRow("fixed value of unknown parameter")
            << "SELECT parm_cd FROM fxd WHERE parm_cd NOT IN (SELECT parm_cd FROM parm)";
        // The forms find a value by its name.
        QTest::newRow("fixed-value name twice in a parameter")
            << "SELECT parm_cd FROM fxd GROUP BY parm_cd, fxd_nm HAVING count(*) > 1";
        // Both sides evaluate to 0 or 1, so a row is listed when the dictionary flag and the
        // presence of fxd rows disagree in either direction. A null fxd_fg makes the comparison
        // null, so that row is not listed.
        QTest::newRow("fixed-value mark of the dictionary")
            << "SELECT parm_cd FROM FLU_ParamCodeDictionary d "
               "WHERE (d.fxd_fg <> 0) <> EXISTS (SELECT 1 FROM fxd x WHERE x.parm_cd = d.parm_cd)";
        // The quarterly update takes national rows revised after the newest local date.
        QTest::newRow("national row without a revision date")
            << "SELECT parm_cd FROM parm WHERE ifnull(parm_rev_dt, '') = '' UNION ALL "
               "SELECT meth_cd FROM meth WHERE ifnull(meth_rev_dt, '') = '' UNION ALL "
               "SELECT parm_cd FROM parm_meth WHERE ifnull(parm_meth_rev_dt, '') = '' UNION ALL "
               "SELECT parm_cd FROM fxd WHERE ifnull(fxd_rev_dt, '') = ''";
        // Rows of the other reference tables that name parameters and methods.
        QTest::newRow("lot type of unknown parameter")
            << "SELECT lotnum_ty_cd FROM lotnum_ty_cd WHERE ifnull(parm_cd, '') <> '' AND parm_cd NOT IN (SELECT parm_cd FROM parm)";
        // Cross-joins every matching detail row with every tobrin code. Each level code must have
        // a valid pair with the first five characters of the trimmed method, so padding around the
        // method or text after the fifth character is ignored.
        QTest::newRow("water-level method not valid for a level parameter")
            << "SELECT d.HARVCODE FROM FLU_HARV_PARAMCODES_DETAIL d, FLU_PARM_FAM f "
               "WHERE d.HARVPARAMCODE = '239' AND ifnull(d.YARBMETHOD, '') <> '' AND f.parm_fam_cd = 'tobrin' "
               "AND NOT EXISTS (SELECT 1 FROM parm_meth pm WHERE pm.parm_cd = f.parm_cd "
               "AND pm.meth_cd = substr(trim(d.YARBMETHOD), 1, 5) AND pm.parm_meth_vld_fg = 'Y')";
    }
    void referencesResolve()
    {
        QFETCH(QString, orphans);
        // The query runs as given. The failure message lists every value it returned.
        const QStringList found = firstColumn(orphans);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
    }

    // The titration's codes: first result by titrator, bicarbonate and carbonate by speciation.
    void alkalinityCodesAreValid_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstMeth");
        QTest::addColumn<QString>("bcarb");
        QTest::addColumn<QString>("carb");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("advanced");
        // Each row holds the first result code and its titrator method, then the bicarbonate and
        // carbonate codes, each paired with both speciation methods.
        QTest::newRow("incremental filtered digital") << "39086" << "TT061" << "00453" << "00452" << "SSM01" << "ASM01";
        QTest::newRow("incremental filtered buret") << "39086" << "TT062" << "00453" << "00452" << "SSM02" << "ASM02";
        QTest::newRow("incremental unfiltered digital") << "00419" << "TT065" << "00450" << "00447" << "SSM09" << "ASM09";
        QTest::newRow("incremental unfiltered buret") << "00419" << "TT066" << "00450" << "00447" << "SSM10" << "ASM10";
        QTest::newRow("Gran filtered digital") << "29802" << "TT056" << "63786" << "63788" << "SSM03" << "ASM03";
        QTest::newRow("Gran filtered buret") << "29802" << "TT057" << "63786" << "63788" << "SSM04" << "ASM04";
        QTest::newRow("Gran unfiltered digital") << "29813" << "TT058" << "29797" << "29798" << "SSM11" << "ASM11";
        QTest::newRow("Gran unfiltered buret") << "29813" << "TT059" << "29797" << "29798" << "SSM12" << "ASM12";
    }
    void alkalinityCodesAreValid()
    {
        QFETCH(QString, first);
        QFETCH(QString, firstMeth);
        QFETCH(QString, bcarb);
        QFETCH(QString, carb);
        QFETCH(QString, simple);
        QFETCH(QString, advanced);
        QVERIFY(validPair(first, firstMeth));
        // Each speciation code must be valid with both the simple and the advanced method; the
        // message names the failing pair as code/method.
        for (const QString& m : {simple, advanced}) {
            QVERIFY2(validPair(bcarb, m), qPrintable(bcarb + QLatin1Char('/') + m));
            QVERIFY2(validPair(carb, m), qPrintable(carb + QLatin1Char('/') + m));
        }
        // The field sheet and the lab request find the results by these families.
        QCOMPARE(familiesOf(first), QStringList{QStringLiteral("alk")});
        QCOMPARE(familiesOf(bcarb), QStringList{QStringLiteral("bcarb")});
        QCOMPARE(familiesOf(carb), QStringList{QStringLiteral("carb")});
    }

    // Coded parameters have fixed values with names; typed ones have none, so they print as typed.
    void codedParameters_data()
    {
        QTest::addColumn<QString>("parm");
        QTest::addColumn<bool>("coded");
        QTest::addColumn<QString>("mustHave");
        // These must be coded but need no particular value, so mustHave stays empty.
        for (const char* p : {"50280", "71999", "84164", "72005", "72006", "84171", "72219", "72220", "84182", "00041", "99100",
                              "99101", "99102", "99103", "99105", "99106", "99107", "99111", "99112"})
            QTest::newRow(p) << QString::fromLatin1(p) << true << QString();
        // the sampling method the well-purge and cross-section logs code their readings with
        QTest::newRow("82398") << "82398" << true << "50";
        // Each of these must include the value "4" among its fixed values.
        for (const char* p : {"01300", "01305", "01310", "01315", "01320", "01325", "01330", "01345"})
            QTest::newRow(p) << QString::fromLatin1(p) << true << "4";
        // Typed parameters must have no fxd rows at all.
        for (const char* p : {"00032", "00035", "72053", "99104", "99108"})
            QTest::newRow(p) << QString::fromLatin1(p) << false << QString();
    }
    void codedParameters()
    {
        QFETCH(QString, parm);
        QFETCH(bool, coded);
        QFETCH(QString, mustHave);
        // The parameter must exist with a non-empty name before its values are checked.
        QVERIFY(!m_db.scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = :p"), {{QStringLiteral("p"), parm}}).toString().isEmpty());
        // Counts only the values whose names are non-blank after trimming.
        const int values = m_db.scalar(QStringLiteral("SELECT count(*) FROM fxd WHERE parm_cd = :p AND trim(ifnull(fxd_nm, '')) <> ''"),
                                       {{QStringLiteral("p"), parm}})
                               .toInt();
        QCOMPARE(values > 0, coded);
        // Total rows must equal named rows, so every value of the parameter has a name. For
        // example, three rows with one blank name give 2 against 3 and fail.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM fxd WHERE parm_cd = :p"), {{QStringLiteral("p"), parm}}).toInt(), values);
        // The value is matched as text, and it must exist with a non-empty name.
        if (!mustHave.isEmpty())
            QVERIFY(!m_db.scalar(QStringLiteral("SELECT fxd_nm FROM fxd WHERE parm_cd = :p AND fxd_va = :v"),
                                 {{QStringLiteral("p"), parm}, {QStringLiteral("v"), mustHave}})
                         .toString()
                         .isEmpty());
    }

    // What the counting form and the microbiology picker read for every definition.
    void microbiologyDefinitionsLoad()
    {
        const auto defs = m_db.select(QStringLiteral("SELECT * FROM FLU_MicroBioParamCodes"));
        // Requires at least four definitions to be present.
        QVERIFY(defs.count() >= 4);
        int trays = 0;
        for (int r = 0; r < defs.count(); ++r) {
            const QString parm = defs.text(r, QStringLiteral("Paramcode"));
            const QString meth = defs.text(r, QStringLiteral("MethodCode"));
            const QString what = parm + QLatin1Char('/') + meth;
            // Repeats the picker's join for this code and method: a dictionary entry in family mb,
            // its method-dictionary row and the microbiology row. Exactly 1 means the definition
            // is neither unreachable nor listed twice.
            const int loads = m_db.scalar(QStringLiteral(
                                              "SELECT count(*) FROM (FLU_ParamCodeDictionary INNER JOIN FLU_MethodCodeDictionary "
                                              "ON FLU_ParamCodeDictionary.parm_cd = FLU_MethodCodeDictionary.Paramcode) "
                                              "INNER JOIN FLU_MicroBioParamCodes ON (FLU_MethodCodeDictionary.MethodCode = FLU_MicroBioParamCodes.MethodCode) "
                                              "AND (FLU_MethodCodeDictionary.Paramcode = FLU_MicroBioParamCodes.Paramcode) "
                                              "WHERE FLU_ParamCodeDictionary.parm_cd = :p AND FLU_MethodCodeDictionary.MethodCode = :m "
                                              "AND FLU_ParamCodeDictionary.parm_fam_cd = 'mb'"),
                                          {{QStringLiteral("p"), parm}, {QStringLiteral("m"), meth}})
                                  .toInt();
            QVERIFY2(loads == 1, qPrintable(what));
            QVERIFY2(validPair(parm, meth), qPrintable(what));
            QVERIFY2(!defs.text(r, QStringLiteral("ReportingUnit")).isEmpty(), qPrintable(what));
            // COLILERT definitions are counted as trays and skip the range check. Every other
            // definition needs whole-number bounds with 0 < lo < hi. For example, "20" and "80"
            // pass, while "80" and "20", or an empty text, fail.
            if (defs.text(r, QStringLiteral("COUNTTYPE")).trimmed() == QLatin1String("COLILERT")) {
                ++trays;
            } else {
                bool okMin = false, okMax = false;
                const int lo = defs.text(r, QStringLiteral("idealcountmin")).toInt(&okMin);
                const int hi = defs.text(r, QStringLiteral("idealcountmax")).toInt(&okMax);
                QVERIFY2(okMin && okMax && lo > 0 && lo < hi, qPrintable(what));
            }
            // Split on newlines, the schedule must have 2 to 7 steps of 1 to 100 characters each.
            // A trailing newline yields an empty last step and fails.
            const QStringList steps = defs.text(r, QStringLiteral("ProcessSchedule")).split(QLatin1Char('\n'));
            QVERIFY2(steps.size() >= 2 && steps.size() <= 7, qPrintable(what));
            for (const QString& s : steps)
                QVERIFY2(!s.isEmpty() && s.size() <= 100, qPrintable(what));
        }
        // Both kinds must appear: at least one tray definition and at least one counted
        // definition.
        QVERIFY(trays > 0);
        QVERIFY(trays < defs.count());
    }
};

// Runs the slots without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReferenceParameters)
#include "test_reference_parameters.moc"
