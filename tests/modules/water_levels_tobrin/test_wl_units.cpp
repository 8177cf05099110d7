// The water-level record, its readings and depths, the reporting parameter, the save checks, and the data
// module's load and save on a fresh database.

#include "HARVBASEDMSrc.h"
#include "modules/water_levels/Tobrin/WLchecksrc.h"
#include "modules/water_levels/Tobrin/WLreadingssrc.h"
#include "modules/water_levels/Tobrin/WLsavesrc.h"
#include "common/TimeUtilitySrc.h"
#include "common/looklistfunctionsrc.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;

namespace {

// Site-inventory codes of the tests' own: short labels, and a lower-case source code (the reference rows
// hold none).
HarvCodeTable smallCodes()
{
    // Each row gives the table number, the code, its description and a fourth text. The checks and
    // the parameter lookup match by description, and only some rows carry a fourth text, which
    // SetWLParamCode hands on as the method code ("Steel tape" gives STEEL). The lower-case "a"
    // row tests that a source code is compared by case.
    return HarvCodeTable({
        {"243", "L", "LSD TYPE", ""},
        {"243", "M", "MP TYPE", ""},
        {"243", "S", "MSL TYPE", ""},
        {"243", "Q", "OTHER TYPE", ""},
        {"245", "NGVD29", "Datum 29", ""},
        {"245", "NAVD88", "Datum 88", ""},
        {"245", "LOCAL", "Local datum", ""},
        {"239", "S", "Steel tape", "STEEL"},
        {"239", "E", "Estimated", "ESTIMATED"},
        {"239", "R", "Reported", "RPTD"},
        {"239", "Z", "Other", "OTHER"},
        {"238", "W", "Destroyed", ""},
        {"238", "D", "Dry", ""},
        {"238", "1", "Static", ""},
        {"244", "a", "Another agency (lower case)", ""},
        {"244", "S", "Our staff", ""},
        {"244", "O", "Owner", ""},
        {"276", "1", "Tenth", ""},
        {"858", "Y", "Ready", ""},
    });
}

// Turns a month-first date text and an hh:nn time text into one TDateTime value by reading each
// part with the program's own parsers and adding them with combine_date_time.
double at(const QString& mmddyyyy, const QString& hhnn)
{
    // Both parts start at 0 so the sum stays defined for input the parsers refuse; every caller
    // here passes well-formed text.
    double d = 0, t = 0;
    check_date_str(mmddyyyy, &d);
    check_time_str(hhnn, &t);
    return combine_date_time(d, t);
}

// Builds one reading on the fixed day 05/06/2024 with only its time, hold and cut set. The depths,
// sequence number and in-use mark stay at their defaults so calculate_wellinfo or the table can
// fill them.
WLReading reading(const QString& hhnn, const QString& hold = QString(), const QString& cut = QString())
{
    WLReading r;
    // All readings share one day, so their order in a table depends only on the hh:nn text.
    r.DTW_TIME = at(QStringLiteral("05/06/2024"), hhnn);
    r.DTW_HOLD = hold;
    r.DTW_CUT = cut;
    return r;
}

// Renders a readings table as its times in table order, with "*" after the reading in use. A
// single list comparison then checks both the order and which row carries the mark.
QStringList times(const WLReadingsTable& t)
{
    QStringList out;
    // A reading without a time is passed as -1 so the list still gets one entry per row.
    for (const WLReading& r : t.rows())
        out << time_to_str(r.DTW_TIME.value_or(-1)) + (r.use ? QStringLiteral("*") : QString());
    return out;
}

// A sheet that passes every check: static status, steel tape, land-surface type with its altitude.
WLSheetValues goodSheet()
{
    // Each field holds a description from smallCodes, not a code, because checkwaterlevel_findings
    // looks the texts up by description.
    WLSheetValues v;
    v.C1 = "(ZZZZ) 0500";
    v.C238 = "Static";
    v.C239 = "Steel tape";
    v.C243 = "LSD TYPE";
    // The land-surface type needs an altitude, so removing it is the one change behind the "L
    // without altitude" finding.
    v.alt_va = "100";
    v.C276 = "Tenth";
    v.C244 = "Our staff";
    v.C247 = "ZZZZ";
    v.C858 = "Ready";
    v.C235 = "05/06/2024";
    v.c402 = "Eastern Standard Time";
    // Two readings satisfy the steel-tape rule, which asks for at least two.
    v.readings = 2;
    return v;
}

// Stands in for the time-zone lookup passed to the checks. A known name yields a code, "Nameless"
// is found but yields an empty code, and anything else is not found. The "Nameless" case is the
// only one that sets the invalid flag in checks().
bool tzLookup(const QString& name, QString& code)
{
    if (name == QLatin1String("Eastern Standard Time")) {
        code = "EST";
        return true;
    }
    if (name == QLatin1String("Nameless")) {
        code.clear();
        return true;
    }
    return false;
}

// The blanks around the agency, station number and name test that loading trims them, as
// saveAndLoad expects "(ZZZZ) 0500" and "Deep Well".
int addSite(const Connection& db)
{
    // The rowid of this insert becomes the site_ID of the level.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ ', ' 0500', 'Deep Well ')"));
    return int(db.lastInsertId());
}

// A level filled as the note sheet fills it (descriptions of the reference codes).
void fillLevel(THARVBaseDM& dm, int site)
{
    // These descriptions must match rows of the reference codes in the new database, because
    // SaveHARV stores their codes, for example "Static" as "1" and C243 as "L".
    THARVBASECLASS& w = dm.WaterLevel;
    w.site_ID = site;
    w.FieldID = "DW-1";
    w.C235 = "05/06/2024";
    w.C709 = "09:30";
    // The trailing blank shows that the save trims before it looks up the time datum; the stored
    // C402 is "EST".
    w.c402 = "Eastern Standard Time ";
    w.C238 = "Static";
    w.C239 = "Steel-tape measurement";
    w.C243 = "WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)";
    w.C244 = "Measured by personnel of the reporting agency";
    w.C276 = "Nearest hundredth foot";
    w.C858 = "Ready for web";
    // The leading blank is stripped on save: the stored C247 is "ZZZZ".
    w.C247 = " ZZZZ";
    w.C16 = "100";
    w.C323 = "1.5";
    w.C28 = "150";
    w.C267 = "NOTES:\nclear";
}

}  // namespace

// Lets WLSheetValues travel as a QTest data column in checks_data.
Q_DECLARE_METATYPE(WLSheetValues)

class TestWaterLevelUnits : public QObject {
    Q_OBJECT

private slots:
    // --- record -------------------------------------------------------------------------------------

    void newRecordAndClearRec()
    {
        // A new record starts with LevelUsed 1, site_ID 0 and empty texts.
        THARVBASECLASS w;
        QCOMPARE(w.LevelUsed, 1);
        QCOMPARE(w.site_ID, 0);
        QVERIFY(w.C1.isEmpty() && w.C243.isEmpty() && w.C267.isEmpty() && w.gw_pri_use.isEmpty());

        // The field keeps at most ten characters, so 30 sevens read back as ten.
        w.C16 = QString(30, QLatin1Char('7'));
        QCOMPARE(w.C16.text(), QString(10, QLatin1Char('7')));

        // A load sets these again, so ClearRec leaves them.
        w.C243 = "TYPE";
        w.C28 = "150";
        w.C235 = "05/06/2024";
        w.C247 = "ZZZZ";
        w.C241 = "8.25";
        w.site_ID = 7;
        w.C1 = "(ZZZZ) 1";
        w.C858 = "Ready";
        w.LevelUsed = 0;
        // ClearRec must keep the type, depth, date, agency, measured value and site. It must clear
        // the station and the web flag, and set LevelUsed back to 1 even when it was 0.
        w.ClearRec();
        QCOMPARE(w.C243.text(), QStringLiteral("TYPE"));
        QCOMPARE(w.C28.text(), QStringLiteral("150"));
        QCOMPARE(w.C235.text(), QStringLiteral("05/06/2024"));
        QCOMPARE(w.C247.text(), QStringLiteral("ZZZZ"));
        QCOMPARE(w.C241.text(), QStringLiteral("8.25"));
        QCOMPARE(w.site_ID, 7);
        QVERIFY(w.C1.isEmpty() && w.C858.isEmpty());
        QCOMPARE(w.LevelUsed, 1);
    }

    void purgeVolume_data()
    {
        QTest::addColumn<QString>("depth");
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("purges");
        QTest::addColumn<QString>("volume");
        // With depth 100, diameter 2 and three purges the result is "48.96". A depth that is
        // missing or not a number gives "0", while a purge count that is missing or not a number
        // gives an empty text.
        QTest::newRow("three purges") << "100" << "2" << "3" << "48.96";
        QTest::newRow("no depth") << "" << "2" << "3" << "0";
        QTest::newRow("depth no number") << "deep" << "2" << "3" << "0";
        QTest::newRow("purges no number") << "100" << "2" << "x" << "";
        QTest::newRow("purges empty") << "100" << "2" << "" << "";
    }
    void purgeVolume()
    {
        QFETCH(QString, depth);
        QFETCH(QString, diameter);
        QFETCH(QString, purges);
        THARVBASECLASS w;
        w.C28 = depth;
        w.C79 = diameter;
        QTEST(w.calculate_purge_Volume(purges), "volume");
    }

    // --- depths of the readings -----------------------------------------------------------------------

    void wellinfo_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("mp");   // C323
        QTest::addColumn<QString>("alt");  // C16
        QTest::addColumn<QStringList>("depths");
        // Hold 10.5 minus cut 2.25 gives 8.25 from the measuring point. Minus the mp height 1.5
        // gives 6.75 from land surface, and altitude 100 minus 6.75 gives 93.25. Each later depth
        // is empty when the value it needs is missing.
        QTest::newRow("all") << "10.5" << "2.25" << "1.5" << "100" << QStringList{"8.25", "6.75", "93.25"};
        QTest::newRow("no altitude") << "10.5" << "2.25" << "1.5" << "" << QStringList{"8.25", "6.75", ""};
        QTest::newRow("no mp height") << "10.5" << "2.25" << "" << "100" << QStringList{"8.25", "", ""};
        // The hold is trimmed and an empty cut counts as 0: 10.5, then 10.5 - 1.5 = 9, then 100 -
        // 9 = 91.
        QTest::newRow("empty cut is 0") << " 10.5 " << "" << "1.5" << "100" << QStringList{"10.5", "9", "91"};
        // The plain differences 8.2, 8.1 and 42.6 are expected, so the results are rounded and not
        // the raw binary sums.
        QTest::newRow("binary fractions rounded") << "10.3" << "2.1" << "0.1" << "50.7"
                                                  << QStringList{"8.2", "8.1", "42.6"};
        QTest::newRow("altitude no number") << "10.5" << "2.25" << "1.5" << "n/a" << QStringList{"8.25", "6.75", ""};
    }
    void wellinfo()
    {
        QFETCH(QString, hold);
        QFETCH(QString, cut);
        QFETCH(QString, mp);
        QFETCH(QString, alt);
        THARVBASECLASS w;
        w.C323 = mp;
        w.C16 = alt;
        WLReadingsTable t;
        t.append(reading("09:00", hold, cut));
        // Fills the depths of each reading that has a hold, and numbers the readings by their
        // position, starting at 1.
        calculate_wellinfo(t, w);
        const WLReading& r = t.at(0);
        QTEST((QStringList{r.DTW_FRM_MP, r.DTW_FRM_LSD, r.DTW_FRM_MSL}), "depths");
        QCOMPARE(r.wl_sequ_num, 1);
    }

    // A reading without a hold keeps its values and its number; a hold that is no number stops the walk
    // there, the readings after it untouched.
    void wellinfoSkipsAndStops()
    {
        THARVBASECLASS w;
        w.C323 = "1";
        w.C16 = "100";
        WLReadingsTable t;
        // A reading without a hold keeps its old depth "old" and its number 9.
        WLReading empty = reading("09:00");
        empty.DTW_FRM_MP = "old";
        empty.wl_sequ_num = 9;
        t.append(empty);
        // Hold 5 minus cut 1 gives 4. The row is second in the table, so it is numbered 2 although
        // the first row kept 9.
        t.append(reading("09:10", "5", "1"));
        calculate_wellinfo(t, w);
        QCOMPARE(t.at(0).DTW_FRM_MP, QStringLiteral("old"));
        QCOMPARE(t.at(0).wl_sequ_num, 9);
        QCOMPARE(t.at(1).DTW_FRM_MP, QStringLiteral("4"));
        QCOMPARE(t.at(1).wl_sequ_num, 2);

        // "abc" is no number, so the walk throws WLConvertError at this third row.
        t.append(reading("09:20", "abc", "1"));
        WLReading later = reading("09:30", "7", "1");
        later.DTW_FRM_MP = "kept";
        t.append(later);
        // The hold changes to 6 before the rerun, so the expected 5 shows that rows before the
        // failing one were written again.
        t[1].DTW_HOLD = "6";
        QVERIFY_THROWS_EXCEPTION(WLConvertError, calculate_wellinfo(t, w));
        QCOMPARE(t.at(1).DTW_FRM_MP, QStringLiteral("5"));
        QCOMPARE(t.at(3).DTW_FRM_MP, QStringLiteral("kept"));
    }

    // --- taking readings --------------------------------------------------------------------------------

    void firstReading()
    {
        THARVBASECLASS w;
        w.C323 = "1.5";
        w.C16 = "100";
        WLReadingsTable t;
        // The last argument applies the three-reading limit. Depths are computed at once from the
        // record's mp height and altitude.
        addReadingAndLimit(t, w, 0, "05/06/2024", {"09:05", "10.5", "2.25", "", "", ""}, true);
        QCOMPARE(t.count(), 1);
        QVERIFY(t.at(0).use);
        QCOMPARE(t.at(0).wl_sequ_num, 1);
        // Passing the same value as date and time lets one call show both parts of the stored
        // moment.
        QCOMPARE(date_time_to_str(*t.at(0).DTW_TIME, *t.at(0).DTW_TIME), QStringLiteral("05/06/2024 09:05"));
        QCOMPARE((QStringList{t.at(0).DTW_FRM_MP, t.at(0).DTW_FRM_LSD, t.at(0).DTW_FRM_MSL}),
                 (QStringList{"8.25", "6.75", "93.25"}));
    }

    // The day and time of a new reading are never completed by a guess: a sheet date that is none (also
    // one typed day first) gives no day (the time of day alone), a time cut short or past the day gives no
    // time. The date is read month first, a two-digit year with it.
    void takenTimeReadWhole_data()
    {
        QTest::addColumn<QString>("sheetDate");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("stored");  // ISO text, empty: no time
        QTest::newRow("whole") << "05/06/2024" << "09:05" << "2024-05-06 09:05:00";
        QTest::newRow("one-digit hour") << "5/6/2024" << "9:05" << "2024-05-06 09:05:00";
        QTest::newRow("short year") << "5/6/24" << "09:05" << "2024-05-06 09:05:00";
        // Day 31 cannot be a month, and 02/30 does not exist, so no day is kept. The stored value
        // is the day-zero date of the TDateTime scale with only the time of day.
        QTest::newRow("day first") << "31/12/2024" << "09:05" << "1899-12-30 09:05:00";
        QTest::newRow("impossible date") << "02/30/2024" << "09:05" << "1899-12-30 09:05:00";
        // A cut-short or out-of-range time stores no time at all, which shows as an empty text.
        QTest::newRow("minutes cut short") << "05/06/2024" << "15:2" << "";
        QTest::newRow("past the day") << "05/06/2024" << "24:00" << "";
    }
    void takenTimeReadWhole()
    {
        QFETCH(QString, sheetDate);
        QFETCH(QString, time);
        WLReadingsTable t;
        insertTakenReading(t, 0, sheetDate, {time, "10.5", "2.25", "", "", ""});
        QCOMPARE(t.count(), 1);
        QTEST(t.at(0).DTW_TIME ? brix::text::tdatetimeToIso(*t.at(0).DTW_TIME) : QString(), "stored");
    }

    // Three readings at most: the latest goes, whichever it is; a double-click on the grid adds past
    // the limit.
    void addAndLimit_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("latest is the new one") << "09:30" << true << QStringList{"09:00", "09:10", "09:20"};
        QTest::newRow("earlier new one stays") << "08:50" << true << QStringList{"08:50*", "09:00", "09:10"};
        QTest::newRow("from the grid, no limit") << "09:30" << false
                                                 << QStringList{"09:00", "09:10", "09:20", "09:30*"};
    }
    void addAndLimit()
    {
        QFETCH(QString, time);
        QFETCH(bool, limit);
        THARVBASECLASS w;
        WLReadingsTable t;
        // Three readings already fill the limit. They are appended in time order so the latest is
        // the last one.
        for (const char* hhnn : {"09:00", "09:10", "09:20"})
            t.append(reading(QLatin1String(hhnn), "10", "1"));
        // The latest reading is marked in use, so the first row shows the mark going with the
        // reading that is dropped.
        t[2].use = true;
        // The new reading becomes the only one in use and takes its place in time order. With the
        // limit, the latest of the four is removed, even when that is the new one.
        addReadingAndLimit(t, w, 0, "05/06/2024", {time, "11", "1", "", "", ""}, limit);
        QTEST(times(t), "after");
    }

    void tickAndDeleteInUse()
    {
        WLReadingsTable t;
        int keys[3];
        int i = 0;
        for (const char* hhnn : {"09:00", "09:10", "09:20"})
            keys[i++] = t.append(reading(QLatin1String(hhnn), "10", "1"));
        t[0].use = true;
        // Marks one row in use and clears the mark on every other row, here on 09:00.
        t.setOnlyInUse(keys[1]);
        QCOMPARE(times(t), (QStringList{"09:00", "09:10*", "09:20"}));
        // Removing the row in use leaves no row marked, and inUse() reports -1.
        t.remove(keys[1]);
        QCOMPARE(t.inUse(), -1);
    }

    // --- reporting parameter ----------------------------------------------------------------------------

    void paramCode_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QStringList>("out");  // code, unit, value, method
        QTest::addColumn<bool>("result");
        // Each type takes its own code and unit and one of the record's depths as value, trimmed
        // (" 6.75 " becomes "6.75"). The method is the fourth text of the method row.
        QTest::newRow("L") << "LSD TYPE" << "" << QStringList{"72019", "ft frm LSD", "6.75", "STEEL"} << true;
        QTest::newRow("M") << "MP TYPE" << "" << QStringList{"61055", "ft frm MP", "8.25", "STEEL"} << true;
        QTest::newRow("S NGVD29") << "MSL TYPE" << "Datum 29"
                                  << QStringList{"62610", "ft frm MSL(NGVD29)", "93.25", "STEEL"} << true;
        QTest::newRow("S NAVD88") << "MSL TYPE" << "Datum 88"
                                  << QStringList{"62611", "ft frm MSL(NAVD88)", "93.25", "STEEL"} << true;
        // An MSL type with neither datum still returns true but clears code, unit and value, and
        // the method keeps its old "OLD".
        QTest::newRow("S other datum keeps method") << "MSL TYPE" << "Local datum" << QStringList{"", "", "", "OLD"}
                                                    << true;
        // An unmatched type returns false and clears all four outputs, the old method and code
        // with them.
        QTest::newRow("other type") << "OTHER TYPE" << "" << QStringList{"", "", "", ""} << false;
        QTest::newRow("no type") << "" << "" << QStringList{"", "", "", ""} << false;
        // The code "L" is not taken for the type, because the lookup is by description.
        QTest::newRow("code, not label") << "L" << "" << QStringList{"", "", "", ""} << false;
    }
    void paramCode()
    {
        QFETCH(QString, type);
        QFETCH(QString, datum);
        THARVBASECLASS w;
        w.C243 = type;
        w.C245 = datum;
        w.C239 = "Steel tape";
        // The blanks show that the value is trimmed before it is stored.
        w.C237 = " 6.75 ";
        w.C241 = "8.25";
        w.C242 = "93.25";
        WLParamCode p;
        // Non-empty starting values make it visible which outputs SetWLParamCode overwrites and
        // which it keeps.
        p.QWWLMethodCode = "OLD";
        p.QWWLParamCode = "99999";
        // The result and the four outputs are checked against the same data row.
        QTEST(SetWLParamCode(smallCodes(), w, p), "result");
        QTEST((QStringList{p.QWWLParamCode, p.QWWLRU, p.qw_wl_va, p.QWWLMethodCode}), "out");
    }

    // --- save checks ------------------------------------------------------------------------------------

    void checks_data()
    {
        QTest::addColumn<WLSheetValues>("sheet");
        QTest::addColumn<QStringList>("findings");

        // Only the status is set, so the method is empty and no reading-count finding is added.
        // The other seven required items each give their own finding, in a fixed order.
        WLSheetValues empty;
        empty.C238 = "Static";
        QTest::newRow("seven findings") << empty << QStringList{
            "ERROR: STATION NUMBER (C1) cannot be blank!",
            "ERROR: Water Level Type (C243) Cannot be blank.",
            "ERROR: Water Level Accuracy (C276) cannot be blank!",
            "ERROR: Source for Water Level Data (C244) cannot be blank!",
            "ERROR: Record ready for web (C858) cannot be blank!",
            "ERROR: Date of Water Level Measurment (C235) cannot be blank!",
            "ERROR: Time Datum  (C402) cannot be blank!"};
        QTest::newRow("good") << goodSheet() << QStringList();

        // From here on one sheet is changed step by step, so each row depends on the changes of
        // the rows before it.
        WLSheetValues v = goodSheet();
        v.readings = 0;
        v.C238 = "Destroyed";
        QTest::newRow("status W without readings") << v << QStringList();
        v.C238 = "Static";
        QTest::newRow("steel tape without readings")
            << v << QStringList{"ERROR: At least two Water Levels are Required. "};
        v.readings = 1;
        QTest::newRow("steel tape one reading") << v << QStringList{"ERROR: At least two Water Levels are Required. "};
        v.C239 = "Estimated";
        QTest::newRow("method E one reading") << v << QStringList();
        v.readings = 0;
        QTest::newRow("method E no reading") << v << QStringList{"ERROR: At least one Water Level is Required. "};
        v.C239 = "Reported";
        QTest::newRow("method R no reading") << v << QStringList{"ERROR: At least one Water Level is Required. "};
        // Without a method no reading-count check applies, even with no readings.
        v.C239 = "";
        QTest::newRow("no method, no reading check") << v << QStringList();

        v = goodSheet();
        v.alt_va = "";
        QTest::newRow("L without altitude")
            << v << QStringList{"ERROR:Altitude of land surface(C16) is a required field when C243 = LSD TYPE"};
        v = goodSheet();
        v.C243 = "MP TYPE";
        QTest::newRow("M without sequence")
            << v << QStringList{"ERROR:Measuring Point(C248)  is a required field when C243 = MP TYPE"};
        v.C248 = "1";
        QTest::newRow("M with sequence") << v << QStringList();
        v.C243 = "MSL TYPE";
        QTest::newRow("S without datum")
            << v << QStringList{"ERROR: Altitude Datum(C245) is a required field when C243 = MSL TYPE"};
        v.C243 = "OTHER TYPE";
        QTest::newRow("other type") << v << QStringList();

        v = goodSheet();
        v.C244 = "Another agency (lower case)";
        v.C247 = "  ";
        QTest::newRow("lower-case a needs the agency")
            << v << QStringList{"ERROR: Measuring Agency (C247) cannot be blank!"};
        v.C244 = "Owner";
        QTest::newRow("owner needs no agency") << v << QStringList();

        v = goodSheet();
        // Trailing blanks are trimmed before the time-zone lookup.
        v.c402 = "Eastern Standard Time  ";
        QTest::newRow("time datum trimmed") << v << QStringList();
        // A name the lookup finds but that has no code gives the "invalid" finding and sets the
        // invalid flag.
        v.c402 = "Nameless";
        QTest::newRow("time datum without code") << v << QStringList{"ERROR: Time Datum  (C402) is invalid!"};
        // A date typed that is none is named as such, not as a blank; a date is read month first, as every
        // date field reads one, so a short year or none is a date and a day-first text is not.
        v = goodSheet();
        // A typed text that is no date gets its own finding, which quotes the text, instead of the
        // blank finding.
        v.C235 = "13/45/2024";
        QTest::newRow("date no date")
            << v << QStringList{"ERROR: Date of Water Level Measurement (C235): \"13/45/2024\" is not a date. Type it as "
                                "mm/dd/yyyy."};
        v.C235 = "31/12/2024";
        QTest::newRow("date day first")
            << v << QStringList{"ERROR: Date of Water Level Measurement (C235): \"31/12/2024\" is not a date. Type it as "
                                "mm/dd/yyyy."};
        // A two-digit year and a date with no year both pass, as every date field reads them.
        v.C235 = "7/4/24";
        QTest::newRow("date short year") << v << QStringList();
        v.C235 = "7/4";
        QTest::newRow("date without year") << v << QStringList();
        v.C235 = "   ";
        QTest::newRow("date blanks") << v << QStringList{"ERROR: Date of Water Level Measurment (C235) cannot be blank!"};

        // "*" ends an item of the batch cards and is refused in every text bound for a card; "=" and "#" only
        // where no free text belongs (the measuring-point number), since the person, the tape and the
        // remarks are written as typed behind their own "=".
        const auto star = [](const QString& item) {
            return "ERROR: " + item + " cannot hold \"*\": it ends the items of the batch cards.";
        };
        v = goodSheet();
        // Each text bound for a card is checked separately. The findings follow the list order,
        // and "plain text" gives none.
        v.cardTexts = {{"C246", "J*D"}, {"C267", "NOTES:\nWell #2* dry"}, {"C249", "12*"}, {"C709", "plain text"}};
        QTest::newRow("card item end") << v << QStringList{star("C246"), star("C267"), star("C249")};
        const struct {
            const char* row;
            QString item, text;
        } free[] = {
            {"remark =", "C267", "NOTES:\nMP = top of casing"},
            {"remark #", "C267", "NOTES:\nWell #2"},
            {"remark key-like", "C267", "pump=on #2=off"},
            {"person =", "C246", "J=D"},
            {"person #", "C246", "JD#2"},
            {"tape =", "C249", "T=1"},
            {"tape #", "C249", "#2 tape"},
        };
        for (const auto& c : free) {
            v = goodSheet();
            v.cardTexts = {{c.item, c.text}};
            QTest::newRow(c.row) << v << QStringList();
        }
        v = goodSheet();
        // The measuring-point number refuses all three signs, one finding for each of its three
        // texts.
        v.cardTexts = {{"C248", "1=2"}, {"C248", "1#2"}, {"C248", "1*2"}};
        QTest::newRow("measuring point separators") << v << QStringList(3,
            "ERROR: C248 cannot hold \"*\", \"=\" or \"#\": they separate the items of the batch cards.");

        // Control characters and characters Windows-1252 has no byte for, named with the item; the remark's
        // line breaks are its own and become blanks on the cards.
        const auto unfit = [](const QString& item, const QString& what) {
            return "ERROR: " + item + " cannot hold " + what + ", which the batch cards cannot carry.";
        };
        const struct {
            const char* row;
            QString item, text, finding;
        } chars[] = {
            {"TAB", "C246", "J\tD", "TAB"},
            {"LF in a one-line item", "C249", "T\n1", "LF"},
            {"CR", "C248", "1\r", "CR"},
            {"NUL", "C267", QString("dry") + QChar(0), "NUL"},
            {"BEL", "C267", "dry\a", "U+0007"},
            {"DEL", "C249", "T\x7f", "U+007F"},
            {"TAB in the remark", "C267", "dry\twell", "TAB"},
            {"CJK", "C267", "well 日本", "\"日\" (U+65E5)"},
            {"Omega", "C249", "T\u03A9", "\"\u03A9\" (U+03A9)"},
            {"not equal", "C246", "J\u2260D", "\"\u2260\" (U+2260)"},
            {"emoji", "C267", "wet \U0001F600", "\"\U0001F600\" (U+1F600)"},
            {"remark line breaks", "C267", "NOTES:\nclear\r\nwet", ""},
            {"Windows-1252 letters", "C267", "Grüße € Œ", ""},
        };
        for (const auto& c : chars) {
            v = goodSheet();
            v.cardTexts = {{c.item, c.text}};
            // An empty finding in a row means the text passes. The remark may keep its line
            // breaks, and the Windows-1252 letters have bytes.
            QTest::newRow(c.row) << v << (c.finding.isEmpty() ? QStringList() : QStringList{unfit(c.item, c.finding)});
        }
        // A text with both kinds gives both findings, each naming its item.
        v = goodSheet();
        // The findings for C246 come first, and for C267 the "*" finding comes before the
        // character finding.
        v.cardTexts = {{"C246", "J\tD"}, {"C267", "dry* 日本"}};
        QTest::newRow("both kinds") << v << QStringList{
            unfit("C246", "TAB"),
            star("C267"),
            unfit("C267", "\"日\" (U+65E5)")};
    }
    void checks()
    {
        QFETCH(WLSheetValues, sheet);
        bool invalid = false;
        // The findings come back as a list, and the invalid flag is returned through the pointer.
        QTEST(checkwaterlevel_findings(sheet, smallCodes(), tzLookup, &invalid), "findings");
        // The flag is set only when the time datum is found without a code.
        QCOMPARE(invalid, sheet.c402 == QLatin1String("Nameless"));
    }

    void checkMessage()
    {
        // The findings follow a heading and a blank line, one per line.
        QCOMPARE(checkwaterlevel_message({"A", "B"}), QStringLiteral("INFORMATION NOT SAVED DUE TO ERRORS!\n\nA\nB"));
    }

    // --- data module on a database ----------------------------------------------------------------------

    // A new level comes back whole from the database: codes turned into their descriptions and back,
    // the station shown with its agency, readings stored under the new key in time order.
    void saveAndLoad()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = addSite(db);
        THARVBaseDM dm(db);
        fillLevel(dm, site);
        // The readings are appended out of time order, but the table keeps them sorted, so at(1)
        // below is the 09:20 reading.
        dm.dxt1.append(reading("09:10", "10.5", "2.25"));
        dm.dxt1.append(reading("09:30", "11", "1"));
        dm.dxt1.append(reading("09:20", "12", "1"));
        // The mark goes by the reading's wl_index key and not by its position.
        dm.dxt1.setOnlyInUse(dm.dxt1.at(1).wl_index);
        // Readings are numbered 1 to 3 in time order. The 09:20 reading gets 12 - 1 = 11 from the
        // measuring point and 11 - 1.5 = 9.5 from land surface.
        dm.calculate_wellinfo();
        // The level's measured value is taken from the reading in use, so the stored qw_wl_va is
        // "9.5".
        dm.WaterLevel.C237 = dm.dxt1.at(1).DTW_FRM_LSD;
        int key = 0;
        // A new save returns true and writes the new key into key.
        QVERIFY(dm.SaveHARV(WLNewRecord, key));
        QVERIFY(key > 0);

        const auto stored = db.select(QStringLiteral("SELECT well_lvl_dt, C402, C238, C239, C243, C244, C247, C276, "
                                                     "C858, QWWLParamCode, QwWLMethodCode, QWWLRU, qw_wl_va "
                                                     "FROM gw_level WHERE WLSAMPLEINDEX = :k"),
                                      {{"k", key}});
        QCOMPARE(stored.count(), 1);
        // The descriptions are stored as their codes. The date and time are combined from C235 and
        // C709, and the parameter code follows from type "L" with the in-use value.
        QCOMPARE(stored.row(0).toList(),
                 (QList<QVariant>{"2024-05-06 09:30:00", "EST", "1", "S", "L", "S", "ZZZZ", "2", "Y", "72019", "STEEL",
                                  "ft frm LSD", "9.5"}));
        const auto levels = db.select(QStringLiteral("SELECT wl_sequ_num, DTW_TIME, Use, DTW_FRM_MP FROM gw_level_levels "
                                                     "WHERE WLSAMPLEINDEX = :k ORDER BY wl_sequ_num"),
                                      {{"k", key}});
        QCOMPARE(levels.count(), 3);
        QCOMPARE(levels.text(0, "DTW_TIME"), QStringLiteral("2024-05-06 09:10:00"));
        QCOMPARE(levels.text(1, "DTW_TIME"), QStringLiteral("2024-05-06 09:20:00"));
        QCOMPARE(levels.text(2, "DTW_TIME"), QStringLiteral("2024-05-06 09:30:00"));
        // The reading in use is stored with Use = -1.
        QCOMPARE(levels.value(1, "Use").toInt(), -1);
        QCOMPARE(levels.text(0, "DTW_FRM_MP"), QStringLiteral("8.25"));

        // A fresh data module shows that everything comes back from the database and nothing from
        // memory.
        THARVBaseDM again(db);
        QVERIFY(again.LoadHARV(key));
        const THARVBASECLASS& w = again.WaterLevel;
        QCOMPARE(w.C1.text(), QStringLiteral("(ZZZZ) 0500"));
        QCOMPARE(w.sitename.text(), QStringLiteral("Deep Well"));
        QCOMPARE(w.C235.text(), QStringLiteral("05/06/2024"));
        QCOMPARE(w.C709.text(), QStringLiteral("09:30"));
        QCOMPARE(w.c402.text(), QStringLiteral("Eastern Standard Time"));
        QCOMPARE(w.C243.text(), QStringLiteral("WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)"));
        QCOMPARE(w.C276.text(), QStringLiteral("Nearest hundredth foot"));
        QCOMPARE(w.C247.text(), QStringLiteral("ZZZZ"));
        QCOMPARE(again.dxt1.count(), 3);
        QCOMPARE(times(again.dxt1), (QStringList{"09:10", "09:20*", "09:30"}));
        // C241 comes from the first reading in time order: 10.5 - 2.25 = 8.25.
        QCOMPARE(w.C241.text(), QStringLiteral("8.25"));  // from the first reading

        // A key with no level makes LoadHARV return false.
        QVERIFY(!again.LoadHARV(key + 100));
    }

    // A stored code without a row among the site-inventory codes loads empty and is stored empty.
    void unknownCodeLoadsEmpty()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = addSite(db);
        // "Q" has no row for the status in the reference codes, while "L" is a known type.
        db.exec(QStringLiteral("INSERT INTO gw_level (site_id, C238, C243) VALUES (:s, 'Q', 'L')"), {{"s", site}});
        const int key = int(db.lastInsertId());
        THARVBaseDM dm(db);
        QVERIFY(dm.LoadHARV(key));
        // The unknown status loads as an empty text instead of the raw code.
        QVERIFY(dm.WaterLevel.C238.isEmpty());
        int k = key;
        QVERIFY(dm.SaveHARV(WLEditRecord, k));
        // coalesce folds NULL and empty together, so "|L" shows the status stored empty and the
        // type kept.
        QCOMPARE(db.scalar(QStringLiteral("SELECT coalesce(C238, '') || '|' || C243 FROM gw_level WHERE WLSAMPLEINDEX = :k"),
                           {{"k", key}})
                     .toString(),
                 QStringLiteral("|L"));
    }

    // An edit of a level that is gone stores nothing, also not its readings; a save the database refuses
    // half way leaves nothing of itself behind.
    void saveFailures()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = addSite(db);
        // A reading already sits under key 77 with no level row, to check that a failed edit
        // leaves it unchanged.
        db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_HOLD) VALUES (77, '5')"));
        THARVBaseDM dm(db);
        fillLevel(dm, site);
        dm.dxt1.append(reading("09:00", "1"));
        int key = 77;
        // No gw_level row has key 77, so the edit returns false and does not replace the readings.
        QVERIFY(!dm.SaveHARV(WLEditRecord, key));
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(DTW_HOLD) FROM gw_level_levels WHERE WLSAMPLEINDEX = 77"))
                     .toString(),
                 QStringLiteral("5"));

        // The trigger aborts the insert of a reading with hold "boom". This makes the database
        // refuse the save after the level row is already written.
        db.exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON gw_level_levels WHEN new.DTW_HOLD = 'boom' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        dm.dxt1.append(reading("09:10", "boom"));
        key = 0;
        // The DbError reaches the caller, key stays 0, and the count below shows that the level
        // row was rolled back with it.
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, dm.SaveHARV(WLNewRecord, key));
        QCOMPARE(key, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level")).toInt(), 0);

        formsavemodetype mode = wlAdd;
        int index = 0;
        QString why;
        // store_waterlevel catches the same refusal. It returns false, leaves mode and index
        // unchanged, and puts the database message into why.
        QVERIFY(!store_waterlevel(dm, mode, index, &why));
        QCOMPARE(mode, wlAdd);
        QCOMPARE(index, 0);
        QVERIFY(why.contains("refused"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level")).toInt(), 0);
    }

    // New 1; saved again 1; a level already sent on (5) becomes updated (2); a view stores nothing.
    void statusTransitions()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = addSite(db);
        THARVBaseDM dm(db);
        fillLevel(dm, site);
        formsavemodetype mode = wlAdd;
        int index = 0;
        // The first save of an add switches the mode to edit and sets index to the new key. Later
        // saves then update that same row.
        QVERIFY(store_waterlevel(dm, mode, index));
        QCOMPARE(mode, wlEdit);
        QVERIFY(index > 0);
        const auto status = [&] {
            return db.scalar(QStringLiteral("SELECT ProcessStatus FROM gw_level WHERE WLSAMPLEINDEX = :k"), {{"k", index}})
                .toInt();
        };
        QCOMPARE(status(), 1);
        const int first = index;
        dm.WaterLevel.FieldID = "DW-2";
        QVERIFY(store_waterlevel(dm, mode, index));
        QCOMPARE(index, first);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level")).toInt(), 1);
        // A second save of a level with status 1 inserts no row and keeps status 1.
        QCOMPARE(status(), 1);

        db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 5"));
        QVERIFY(store_waterlevel(dm, mode, index));
        // A level with status 5 is set to 2 when it is saved again.
        QCOMPARE(status(), 2);

        db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = 5"));
        formsavemodetype view = wlReadOnly;
        // In read-only mode the call still returns true but writes nothing, so the status stays 5.
        QVERIFY(store_waterlevel(dm, view, index));
        QCOMPARE(status(), 5);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the moc output must be included here for its
// slots to register.
QTEST_MAIN(TestWaterLevelUnits)
#include "test_wl_units.moc"
