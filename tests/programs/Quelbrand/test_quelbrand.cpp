// The previous-version import: Paradox tables written here with pxlib, or rows held in memory, carried
// into a fresh database; the lab-request record's packed lists.

#include "brix6importsrc.h"
#include "mainformsrc.h"
#include "oldtablesrc.h"
#include "paradoxfixture.h"
#include "paradoxtablesrc.h"

#include "common/SplashScreenU.h"
#include "common/VkThreadedSplashscreenU.h"
#include "common/zellasrsrc.h"
#include "platform/db/database.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/jobrunner.h"
#include "support/brixtest.h"
#include "support/failvfs.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using brix::db::Connection;
using pxfixture::Brix6Folder;

namespace {

// The field separator inside one line of a packed list; packed() ends each line with CR LF.
const QChar kSep(14);

// Ends every line with CR LF, the last one included; an empty list gives an empty string.
QString packed(const QStringList& lines)
{
    QString s;
    for (const QString& l : lines)
        s += l + QStringLiteral("\r\n");
    return s;
}

// Joins two fields with kSep, as one line of a schedule or container list.
QString sep(const QString& a, const QString& b)
{
    return a + kSep + b;
}
// Joins three fields with kSep, as one line of a lab-code list.
QString sep(const QString& a, const QString& b, const QString& c)
{
    return a + kSep + b + kSep + c;
}

int count(const Connection& db, const QString& sql, const brix::db::Params& p = {})
{
    // A NULL or non-numeric result gives 0 through QVariant::toInt, so a NULL flag reads as 0.
    return db.scalar(sql, p).toInt();
}

QString text(const Connection& db, const QString& sql, const brix::db::Params& p = {})
{
    // A NULL result gives an empty string.
    return db.scalar(sql, p).toString();
}

// A fresh database holding, as the test sets them, the reference rows the import's results are compared
// with (lot types and families, parameter families, water-level codes, code lists, fixed values), so that
// a change to the shipped rows does not change what these tests check.
bool freshDatabase(const brixtest::TempProgram& program)
{
    if (!program.makeDatabase())
        return false;
    // Run in order after the schema is built. The BINARY delete removes exactly the codes 'DO',
    // 'ph' and '' whatever collation the column has. INSERT OR REPLACE then sets the lot families
    // and types the lot tests expect. The FLU_PARM_FAM delete-then-insert leaves each of the four
    // parameter codes with just the family given. Parameter 50280 is reset to three values, none
    // of them a favourite.
    const char* const rows[] = {
        "DELETE FROM lotnum_ty_cd WHERE lotnum_ty_cd COLLATE BINARY IN ('DO', 'ph', '')",
        "INSERT OR REPLACE INTO lotnum_fam_cd (lotnum_fam_cd, lotnum_fam_nm, lotnum_fam_vld_fg) VALUES "
        "('PH_BUF', 'pH Buffer', -1), ('SC_STD', 'Conductance Standard', -1), ('TUR_STD', 'Turbidity Standard', -1), "
        "('OTHER', 'Other', -1)",
        "INSERT OR REPLACE INTO lotnum_ty_cd (lotnum_ty_cd, lotnum_fam_cd, lotnum_ty_nm, parm_cd, meth_cd, lotnum_ty_vld_fg) "
        "VALUES ('PH_BUF', 'PH_BUF', 'pH buffer', NULL, NULL, -1), ('PH7', 'PH_BUF', 'pH 7.00 buffer', '99212', 'LOTNM', -1), "
        "('SC_STD', 'SC_STD', 'Conductance standard (KCl)', '99220', 'LOTNM', -1), "
        "('SC500', 'SC_STD', '500 uS/cm standard', '99220', 'LOTNM', -1), "
        "('TUR_STD', 'TUR_STD', 'Turbidity standard', NULL, NULL, -1)",
        "DELETE FROM FLU_PARM_FAM WHERE parm_cd IN ('00010', '00300', '00025', '63680')",
        "INSERT OR REPLACE INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc_short) VALUES ('WT', 'WT'), ('DO', 'DO'), "
        "('BP', 'BP'), ('TU', 'TU')",
        "INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) VALUES ('00010', 'WT'), ('00300', 'DO'), ('00025', 'BP'), "
        "('63680', 'TU')",
        "INSERT OR REPLACE INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label) VALUES "
        "('243', 'M', 'WATER LEVEL REFERENCED TO MEASURING POINT (MP)'), "
        "('243', 'L', 'WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)'), ('238', '1', 'Static'), "
        "('239', 'O', 'Observed')",
        "INSERT OR REPLACE INTO medium_cd (medium_cd, favorite) VALUES ('WG', 0)",
        "INSERT OR REPLACE INTO samp_type_cd (samp_type_cd, favorite) VALUES ('9', 0)",
        "INSERT OR REPLACE INTO anl_stat_cd (anl_stat_cd, favorite) VALUES ('P', 0)",
        "DELETE FROM fxd WHERE parm_cd = '50280'",
        "INSERT INTO fxd (parm_cd, fxd_va, favorite) VALUES ('50280', '1001', 0), ('50280', '1002', 0), ('50280', '1003', 0)",
    };
    const Connection db = program.db();
    for (const char* sql : rows)
        db.exec(QString::fromLatin1(sql));
    return true;
}

// A meter row in the old layout: serial, make, then per sensor its flag and codes.
QVariantList meter(const QString& serial, bool temp, bool sc, const QString& scProbe, bool ph, bool dOx, bool tur,
                   bool bp)
{
    // The values follow LU_Meters in layouts(): serial, make, then per sensor its flag, parameter
    // code, method code and, for SC, pH and DO, a probe id, making 23 values. The DO probe id is
    // left empty, so a flagged DO sensor gets the generic probe.
    return {serial, QStringLiteral("Make"),
            temp, QStringLiteral("00010"), QStringLiteral("THM01"),
            sc, QStringLiteral("00095"), QStringLiteral("SC001"), scProbe,
            ph, QString(), QStringLiteral("PH001"), QString(),  // a flagged pH sensor without a code
            dOx, QStringLiteral("00300"), QStringLiteral("LUMIN"), QString(),
            tur, QStringLiteral("63680"), QStringLiteral("TS087"),
            bp, QStringLiteral("00025"), QStringLiteral("BAROM")};
}

// Sixteen values in the column order of LU_TEMPLATE_ZELLASR in layouts(). Only the id, the
// description and the three memo lists at the end vary; the Hazards value 'none' is checked after
// import.
QVariantList templateRow(const QString& id, const QString& description, const QString& schedules,
                         const QString& labcodes = QString(), const QString& bottles = QString())
{
    return {id, description, QStringLiteral("ABC"), QStringLiteral("dist@example.org"), QStringLiteral("555-0100"),
            QStringLiteral("ACC-1"), QStringLiteral("Project One"), QStringLiteral("P-1"), QStringLiteral("Zed"),
            QStringLiteral("zed@example.org"), QStringLiteral("COOP"), QStringLiteral("comments"),
            QStringLiteral("none"), schedules, labcodes, bottles};
}

// Every old table, empty, held in memory; a test adds the rows it needs.
MemoryOldTables memoryTables(const QMap<QString, QList<QVariantList>>& rows)
{
    MemoryOldTables m;
    // Column names come from the same layouts() the file fixture writes, so the in-memory source
    // and the file source present the same tables. A table without entries in `rows` is added
    // empty.
    const auto& layouts = pxfixture::layouts();
    for (auto it = layouts.constBegin(); it != layouts.constEnd(); ++it) {
        QStringList columns;
        for (const auto& c : it.value())
            columns << c.name;
        QList<QVector<QVariant>> data;
        for (const QVariantList& r : rows.value(it.key()))
            data << QVector<QVariant>(r.begin(), r.end());
        m.add(it.key(), columns, data);
    }
    return m;
}

// One of everything the import carries, with the traps it must get past.
Brix6Folder fullFolder()
{
    Brix6Folder f;
    // Four sites: one has no number and must be left out, and one has a quote in its number, which
    // must pass through as an ordinary character.
    f.rows[QStringLiteral("LU_Site")] = {
        {QStringLiteral("1001"), QStringLiteral("Well One"), QStringLiteral("F1"), true, false},
        {QStringLiteral("1002"), QStringLiteral("River Site"), QStringLiteral("F2"), false, true},
        {QString(), QStringLiteral("No number"), QStringLiteral("F0"), false, false},
        {QStringLiteral("12\"34"), QStringLiteral("Quote's site"), QStringLiteral("F3"), true, false},
    };
    // The second row gives two values; row.value fills the missing columns with invalid QVariants,
    // which writeTable stores as nulls.
    f.rows[QStringLiteral("groundwaterfile")] = {
        {QStringLiteral("1001"), QStringLiteral("WATER LEVEL REFERENCED TO MEASURING POINT (MP)"), QStringLiteral("Static"),
         QStringLiteral("Other"), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("12\"34"), QStringLiteral("WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)")},
    };
    f.rows[QStringLiteral("FLU_HARV_PARAMCODES")] = {{QStringLiteral("243")}, {QStringLiteral("238")}, {QStringLiteral("239")}};
    // "Other" is a label of two items with different codes.
    f.rows[QStringLiteral("FLU_HARV_PARAMCODES_DETAIL")] = {
        {QStringLiteral("243"), QStringLiteral("WATER LEVEL REFERENCED TO MEASURING POINT (MP)"), QStringLiteral("M")},
        {QStringLiteral("243"), QStringLiteral("WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)"), QStringLiteral("L")},
        {QStringLiteral("238"), QStringLiteral("Static"), QStringLiteral("1")},
        {QStringLiteral("238"), QStringLiteral("Other"), QStringLiteral("Z")},
        {QStringLiteral("239"), QStringLiteral("Other"), QStringLiteral("O")},
    };
    // The non-ASCII contact name checks that code page 1252 survives the round trip through the
    // table.
    f.rows[QStringLiteral("LU_ZELLProposal")] = {
        {QStringLiteral("P-1"), QStringLiteral("Jürgen Groß"), QStringLiteral("jg@example.org"), true},
        {QStringLiteral("P-2"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"), false},
    };
    f.rows[QStringLiteral("LU_LabCode")] = {{QStringLiteral("1234"), QStringLiteral("Metals")},
                                            {QStringLiteral("5678"), QStringLiteral("Nutrients")}};
    f.rows[QStringLiteral("LU_LabSchedule")] = {{QStringLiteral("2001"), QStringLiteral("Schedule A")}};
    f.rows[QStringLiteral("LU_collectedby")] = {{QStringLiteral("J. Doe"), QStringLiteral("555-1234"), QStringLiteral("misc")}};
    f.rows[QStringLiteral("LU_Project")] = {{QStringLiteral("ACC-1"), QStringLiteral("Project One"), QStringLiteral("Chief"), false}};
    // One user code with two addresses: two rows.
    f.rows[QStringLiteral("LU_UserCode")] = {
        {QStringLiteral("ABC"), QStringLiteral("abc@example.org"), QStringLiteral("555"), QStringLiteral("User"), true},
        {QStringLiteral("ABC"), QStringLiteral("other@example.org"), QStringLiteral("556"), QStringLiteral("Other"), false},
    };
    // LOT-2 has no value, YARB id or dates, so its nulls must survive, and its type is given in
    // words rather than as a code.
    f.rows[QStringLiteral("LU_LotNumber")] = {
        {QStringLiteral("LOT-1"), 7.0, QStringLiteral("Y1"), QStringLiteral("pH 7 buffer"), QDate(2030, 1, 31),
         QDate(2024, 1, 2), QStringLiteral("pH"), false},
        {QStringLiteral("LOT-2"), QVariant(), QVariant(), QStringLiteral("KCl"), QVariant(), QVariant(),
         QStringLiteral("SPECIFIC CONDUCTANCE"), true},
    };
    // Lists longer than the record part of a memo come from the .MB file.
    const QString schedules = packed({sep(QStringLiteral("2001"), QStringLiteral("Schedule A, the long description")),
                                      sep(QStringLiteral("2002"), QStringLiteral(" ")),
                                      sep(QStringLiteral("2003"), QStringLiteral("Schedule C"))});
    const QString labcodes = packed({sep(QStringLiteral("1234"), QStringLiteral("A"), QStringLiteral("Metals")),
                                     sep(QStringLiteral("5678"), QStringLiteral(" "), QStringLiteral(" "))});
    // T1 appears twice with different descriptions and so gives two requests under one template
    // id; T2 has no lists at all.
    f.rows[QStringLiteral("LU_TEMPLATE_ZELLASR")] = {
        templateRow(QStringLiteral("T1"), QStringLiteral("Metals run"), schedules, labcodes,
                    packed({sep(QStringLiteral("FA"), QStringLiteral("2"))})),
        templateRow(QStringLiteral("T1"), QStringLiteral("Nutrients run"), packed({sep(QStringLiteral("9"), QStringLiteral("N"))})),
        templateRow(QStringLiteral("T2"), QStringLiteral("Metals run"), QString()),
    };
    // Only W-1 has an SC probe id; the other flagged sensors share their family's generic probe.
    f.rows[QStringLiteral("LU_Meters")] = {meter(QStringLiteral("W-1"), true, true, QStringLiteral("SC-77"), true, false, true, false),
                                           meter(QStringLiteral("W-2"), true, false, QString(), false, false, false, false)};
    // SAMPLETYPE values mark favourites in both the medium and the sample type lists. '1002.0' for
    // coded parameter 50280 is matched to the stored value '1002' by number.
    f.rows[QStringLiteral("FLU_parameterdb")] = {
        {QStringLiteral("SAMPLETYPE"), QStringLiteral("WG"), true},
        {QStringLiteral("SAMPLETYPE"), QStringLiteral("9"), true},
        {QStringLiteral("ANALYSISSTATUS"), QStringLiteral("P"), true},
        {QStringLiteral("50280"), QStringLiteral("1002.0"), true},
    };
    return f;
}

// The tables the import writes. rowCounts counts each, and importingTwiceAddsNothingTwice checks
// that each gains rows once and never twice.
const QStringList kImportedTables{
    QStringLiteral("sitefile"),        QStringLiteral("gw_lvl_default"),   QStringLiteral("LU_ZELLProposal"),
    QStringLiteral("LU_ASR_LabCode"),  QStringLiteral("LU_ASR_LabSchedule"), QStringLiteral("LU_collectedby"),
    QStringLiteral("LU_Project"),      QStringLiteral("LU_UserCode"),      QStringLiteral("LU_LotNumber"),
    QStringLiteral("LU_ZELLASR_TEMPLATEID"), QStringLiteral("LU_ZELLASR"), QStringLiteral("ZELLASR_SCHED"),
    QStringLiteral("ZELLASR_LABCODE"), QStringLiteral("ZELLASR_CONTAINER"), QStringLiteral("lu_meter"),
    QStringLiteral("lu_probe"),        QStringLiteral("lu_meterprobe")};

QMap<QString, int> rowCounts(const Connection& db)
{
    QMap<QString, int> m;
    for (const QString& t : kImportedTables)
        m[t] = count(db, QStringLiteral("SELECT count(*) FROM %1").arg(t));
    return m;
}

struct Form {
    Tmainform form;
    // The main form is shown as soon as the fixture is built, so visibility checks start from a
    // shown window.
    Form() { form.show(); }
    // Finds a child by object name; the result is null when no child of that type has the name.
    brix::ui::ButtonEdit* edit(const char* name) { return form.findChild<brix::ui::ButtonEdit*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
    // Reads the light widget's 'lit' property; a light that is not lit reads false.
    bool lit(const char* light) { return form.findChild<QWidget*>(QLatin1String(light))->property("lit").toBool(); }
    // Counts as editing when the Save panel is shown and the Close panel is hidden.
    bool editing() { return form.findChild<QWidget*>(QStringLiteral("SavebtnPanel"))->isVisible()
                            && !form.findChild<QWidget*>(QStringLiteral("CloseBtnPanel"))->isVisible(); }
};

// The full folder with `sites` more sites (each with its water-level row) and `lots` more lots: an
// import that takes a while, mostly in the sites and in step 7.
Brix6Folder largeFolder(int sites, int lots)
{
    // Site numbers start at 500000 so they cannot clash with fullFolder's. The site count becomes
    // 3 + sites and the lot count 2 + lots, for example 2003 and 3002 in
    // importKeepsTheWindowResponsive.
    Brix6Folder f = fullFolder();
    for (int i = 0; i < sites; ++i) {
        const QString no = QStringLiteral("%1").arg(500000 + i);
        f.rows[QStringLiteral("LU_Site")] << QVariantList{no, QStringLiteral("Site %1").arg(i), QStringLiteral("F%1").arg(i),
                                                          i % 2 == 0, i % 2 != 0};
        // Each added site gets a water-level row that gives only C238, so step 2 has a default to
        // write for every site.
        f.rows[QStringLiteral("groundwaterfile")] << QVariantList{no, QString(), QStringLiteral("Static")};
    }
    for (int i = 0; i < lots; ++i)
        f.rows[QStringLiteral("LU_LotNumber")] << QVariantList{QStringLiteral("BIG-%1").arg(i), 7.0, QString(),
                                                               QStringLiteral("lot %1").arg(i), QVariant(), QVariant(),
                                                               QStringLiteral("pH"), false};
    return f;
}

// A program folder with a fresh database whose saved old folder is `old`, for the form's tests.
struct Saved {
    // A program folder named Quelbrand, whose database and ini the form opens.
    brixtest::TempProgram program{QStringLiteral("Quelbrand")};
    QTemporaryDir old;
    // Writes `tables` into the old folder (nothing when null) and saves it as the old folder.
    bool make(const Brix6Folder* tables = nullptr)
    {
        // False when the database cannot be built or a table cannot be written. With no tables
        // given, the old folder stays empty.
        if (!freshDatabase(program) || (tables && !tables->write(old.path())))
            return false;
        // Saves the old folder's path under BRIX6DBPath, where the form reads it at start.
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIX6DBPath=%1\n").arg(old.path()));
        return true;
    }
};

// The object names of the visible top-level windows other than `form`.
QStringList otherWindows(const QWidget* form)
{
    QStringList out;
    // Hidden windows and the form itself are left out, so only windows the user could see are
    // listed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible())
            out << w->objectName();
    return out;
}

// Counts the times the application's last window closed while that would end the program.
struct ProgramEnds : QObject {
    int count = 0;
    ProgramEnds()
    {
        // A close counts only while quitOnLastWindowClosed is on, that is, only when it would end
        // the program.
        connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] {
            if (QGuiApplication::quitOnLastWindowClosed())
                ++count;
        });
    }
};

// The splash's picture at `fraction` of the import.
QImage splashPicture(double fraction)
{
    // Builds a separate splash with the import's design at the given fraction, as the reference
    // picture that splashShowsTheSteps compares pixel for pixel.
    TSplashForm form(kImportSplashDesign);
    form.setFraction(fraction);
    return form.picture().toImage();
}

}  // namespace

class TestQuelbrand : public QObject {
    Q_OBJECT

private slots:
    // Closes every connection a test left open before the next test starts.
    void cleanup() { brix::db::closeAllConnections(); }

    // ----- the lab-request record's packed lists

    void packedListsAreSplitAndCapped_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("used");
        QTest::addColumn<QStringList>("first");

        // Each list is built one item longer than its cap: 13 schedules for 12 slots, 16 lab codes
        // for 15, 21 containers for 20.
        QStringList thirteen, sixteen, twentyOne;
        for (int i = 1; i <= 21; ++i) {
            if (i <= 13)
                thirteen << sep(QStringLiteral("S%1").arg(i), QStringLiteral("d"));
            if (i <= 16)
                sixteen << sep(QStringLiteral("L%1").arg(i), QStringLiteral("A"), QStringLiteral("d"));
            twentyOne << sep(QStringLiteral("C%1").arg(i), QStringLiteral("1"));
        }
        // A blank field ' ' is kept in the record as it is.
        QTest::newRow("schedule without description") << "schedule" << packed({sep(QStringLiteral("1234"), QStringLiteral(" "))})
                                                      << 1 << QStringList{"1234", " "};
        QTest::newRow("lab code with blank fields")
            << "labcode" << packed({sep(QStringLiteral("LC1"), QStringLiteral(" "), QStringLiteral(" "))}) << 1
            << QStringList{"LC1", " ", " "};
        // A line without a separator gives the code alone, with the other fields empty.
        QTest::newRow("line without separator") << "labcode" << packed({QStringLiteral("5678")}) << 1
                                                << QStringList{"5678", "", ""};
        // The schedule code is cut to 10 characters and the description to 50.
        QTest::newRow("fields cut to their widths")
            << "schedule" << packed({sep(QStringLiteral("ABCDEFGHIJKL"), QString(60, QLatin1Char('x')))}) << 1
            << QStringList{"ABCDEFGHIJ", QString(50, QLatin1Char('x'))};
        // The container is cut to 10 characters and the count to 5.
        QTest::newRow("container count cut to 5") << "container" << packed({sep(QStringLiteral("BOTTLE-TYPE-X"), QStringLiteral("1234567"))})
                                                  << 1 << QStringList{"BOTTLE-TYP", "12345"};
        QTest::newRow("13 schedules keep 12") << "schedule" << packed(thirteen) << 12 << QStringList{"S1", "d"};
        QTest::newRow("16 lab codes keep 15") << "labcode" << packed(sixteen) << 15 << QStringList{"L1", "A", "d"};
        QTest::newRow("21 containers keep 20") << "container" << packed(twentyOne) << 20 << QStringList{"C1", "1"};
        // CR alone and LF alone each end a line, and a last line with no break still counts, which
        // makes 3 items.
        QTest::newRow("CR, LF and no break at the end")
            << "container" << QString(sep("A", "1") + "\r" + sep("B", "2") + "\n" + sep("C", "3")) << 3 << QStringList{"A", "1"};
        // An empty text gives no items and leaves slot 1 empty.
        QTest::newRow("empty text") << "schedule" << QString() << 0 << QStringList{"", ""};
    }
    void packedListsAreSplitAndCapped()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(int, used);
        QFETCH(QStringList, first);

        Tzellasr r;
        // Whatever the list held before is gone.
        QVERIFY(r.String2ScheduleList(packed({sep("OLD1", "x"), sep("OLD2", "x"), sep("OLD3", "x")})));
        // Each list is filled with three old items first, so that a shorter or empty text must
        // clear the slots it does not refill.
        QVERIFY(r.String2LabCodeList(packed({sep("OLD1", "x", "y"), sep("OLD2", "x", "y"), sep("OLD3", "x", "y")})));
        QVERIFY(r.String2ContainerList(packed({sep("OLD1", "1"), sep("OLD2", "1"), sep("OLD3", "1")})));

        int n = 0;
        QStringList got;
        if (list == QLatin1String("schedule")) {
            QVERIFY(r.String2ScheduleList(text));
            // Slots are numbered from 1, and a slot counts as used when its code is not empty.
            for (int k = 1; k <= 12; ++k)
                n += r.schedules[k].lab_sched.isEmpty() ? 0 : 1;
            got = {r.schedules[1].lab_sched, r.schedules[1].description};
        } else if (list == QLatin1String("labcode")) {
            QVERIFY(r.String2LabCodeList(text));
            for (int k = 1; k <= 15; ++k)
                n += r.labcodes[k].labcode.isEmpty() ? 0 : 1;
            got = {r.labcodes[1].labcode, r.labcodes[1].adddel, r.labcodes[1].description};
        } else {
            QVERIFY(r.String2ContainerList(text));
            for (int k = 1; k <= 20; ++k)
                n += r.containers[k].container.isEmpty() ? 0 : 1;
            got = {r.containers[1].container, r.containers[1].bcount};
        }
        QCOMPARE(n, used);
        QCOMPARE(got, first);
    }

    void listsReplaceTheRequestsRows()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        // Rows of request 7 are replaced; request 8's row must stay.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched, Description) VALUES (7, 'GONE', 'x'), (8, 'KEEP', 'y')"));

        Tzellasr r;
        // Codes and descriptions are trimmed (' S1 ' gives 'S1', ' first ' gives 'first'), the
        // empty line is skipped and S3's blank description is stored empty.
        QVERIFY(r.String2ScheduleList(packed({sep(QStringLiteral(" S1 "), QStringLiteral(" first ")), QString(),
                                              sep(QStringLiteral("S3"), QStringLiteral(" "))})));
        QVERIFY(r.String2LabCodeList(packed({sep(QStringLiteral("L1"), QStringLiteral(" "), QStringLiteral("O'Brien \"x\""))})));
        QVERIFY(r.SaveASRLabScheduleListtoTable(QStringLiteral("ZELLASR_SCHED"), 7));
        QVERIFY(r.SaveASRLabCodeListtoTable(QStringLiteral("ZELLASR_LABCODE"), 7));

        const brix::db::RowSet rows = db.select(QStringLiteral("SELECT lab_sched, Description FROM ZELLASR_SCHED WHERE ASRIndex = 7 ORDER BY rowid"));
        QCOMPARE(rows.count(), 2);  // the empty line between is no item
        QCOMPARE(rows.text(0, "lab_sched"), QStringLiteral("S1"));
        QCOMPARE(rows.text(0, "Description"), QStringLiteral("first"));
        QCOMPARE(rows.text(1, "Description"), QString());
        QCOMPARE(text(db, "SELECT lab_sched FROM ZELLASR_SCHED WHERE ASRIndex = 8"), QStringLiteral("KEEP"));
        // Quotes in a description are stored as plain characters.
        QCOMPARE(text(db, "SELECT Description FROM ZELLASR_LABCODE WHERE ASRIndex = 7"), QStringLiteral("O'Brien \"x\""));
        QCOMPARE(text(db, "SELECT adddel FROM ZELLASR_LABCODE WHERE ASRIndex = 7"), QString());

        // A table name that is not one of the database's plain names changes nothing.
        QVERIFY(!r.SaveASRLabScheduleListtoTable(QStringLiteral("ZELLASR_SCHED; DELETE FROM sitefile"), 7));
        // A plain name that is no table of the database is refused too, and request 7 keeps its
        // two rows.
        QVERIFY(!r.SaveASRLabScheduleListtoTable(QStringLiteral("NO_SUCH_TABLE"), 7));
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_SCHED WHERE ASRIndex = 7"), 2);
    }

    // ----- the import from Paradox tables

    void paradoxImportCarriesTheOldValues()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        QTemporaryDir old;
        QVERIFY(fullFolder().write(old.path()));
        // The long lists do not fit in a memo's record part, so the fixture had to write the .MB
        // file.
        QVERIFY(QFile::exists(old.filePath(QStringLiteral("LU_TEMPLATE_ZELLASR.MB"))));

        ParadoxTables source(old.path());
        TBrix6Import import(source);
        import.run();
        // No row of any table was skipped.
        QCOMPARE(import.skipped(), (QMap<QString, int>{}));

        // Sites: the empty number is left out; a quote in a number is just a character.
        QCOMPARE(count(db, "SELECT count(*) FROM sitefile"), 3);
        QCOMPARE(text(db, "SELECT station_nm FROM sitefile WHERE site_no = :n", {{"n", "12\"34"}}), QStringLiteral("Quote's site"));
        // An old true flag is stored as -1 and false as 0.
        QCOMPARE(count(db, "SELECT gw_fg FROM sitefile WHERE site_no = '1001'"), -1);
        QCOMPARE(count(db, "SELECT sw_fg FROM sitefile WHERE site_no = '1001'"), 0);
        // Each site is given an agency code, one that the old site table never holds.
        QCOMPARE(text(db, "SELECT agency_cd FROM sitefile WHERE site_no = '1002'"), QStringLiteral("Wuzo"));
        const QString defaults = QStringLiteral("SELECT %1 FROM gw_lvl_default d JOIN sitefile s ON s.site_id = d.site_id WHERE s.site_no = :n");
        QCOMPARE(text(db, defaults.arg("C243"), {{"n", "1001"}}), QStringLiteral("WATER LEVEL REFERENCED TO MEASURING POINT (MP)"));
        QCOMPARE(text(db, defaults.arg("C238"), {{"n", "1001"}}), QStringLiteral("Static"));
        // The old label is looked up under its own item: 239's "Other" was code O.
        QCOMPARE(text(db, defaults.arg("C239"), {{"n", "1001"}}), QStringLiteral("Observed"));
        QCOMPARE(text(db, defaults.arg("C243"), {{"n", "12\"34"}}), QStringLiteral("WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)"));

        // Lists, with the old flag copied as it is and the old code page read.
        QCOMPARE(text(db, "SELECT ContactName FROM LU_ZELLProposal WHERE Proposal = 'P-1'"), QStringLiteral("Jürgen Groß"));
        QCOMPARE(count(db, "SELECT favorite FROM LU_ZELLProposal WHERE Proposal = 'P-1'"), -1);
        QCOMPARE(count(db, "SELECT count(*) FROM LU_UserCode WHERE UserCode = 'ABC'"), 2);
        QCOMPARE(text(db, "SELECT lab_sched FROM LU_ASR_LabSchedule"), QStringLiteral("2001"));
        // The value 7.0 is stored as the text '7'.
        QCOMPARE(text(db, "SELECT lotnum_std_va FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-1'"), QStringLiteral("7"));
        // A date is stored as text with a midnight time, and a null date stays NULL.
        QCOMPARE(text(db, "SELECT lotnum_exp_dt FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-1'"), QStringLiteral("2030-01-31 00:00:00"));
        QVERIFY(db.scalar("SELECT lotnum_exp_dt FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-2'").isNull());
        // The worded type 'SPECIFIC CONDUCTANCE' gives the conductance standard code KCL.
        QCOMPARE(text(db, "SELECT cond_std_ty_cd FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-2'"), QStringLiteral("KCL"));

        // Templates: the long lists come whole from the memo file, blank fields stored empty.
        QCOMPARE(count(db, "SELECT count(*) FROM LU_ZELLASR_TEMPLATEID"), 2);
        const int metals = count(db, "SELECT z.ASRIndex FROM LU_ZELLASR z JOIN LU_ZELLASR_TEMPLATEID t ON t.template_id = z.template_id "
                                     "WHERE t.TEMPLATEID = 'T1' AND z.Description = 'Metals run'");
        QCOMPARE(text(db, "SELECT Hazards FROM LU_ZELLASR WHERE ASRIndex = :a", {{"a", metals}}), QStringLiteral("none"));
        // All three schedules come whole from the memo file, the long description included.
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_SCHED WHERE ASRIndex = :a", {{"a", metals}}), 3);
        QCOMPARE(text(db, "SELECT Description FROM ZELLASR_SCHED WHERE ASRIndex = :a AND lab_sched = '2001'", {{"a", metals}}),
                 QStringLiteral("Schedule A, the long description"));
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_SCHED WHERE ASRIndex = :a AND lab_sched = '2002' AND Description = ''",
                       {{"a", metals}}), 1);
        QCOMPARE(text(db, "SELECT adddel FROM ZELLASR_LABCODE WHERE ASRIndex = :a AND labcode = '1234'", {{"a", metals}}),
                 QStringLiteral("A"));
        QCOMPARE(text(db, "SELECT bcount FROM ZELLASR_CONTAINER WHERE ASRIndex = :a AND container = 'FA'", {{"a", metals}}),
                 QStringLiteral("2"));

        // Meters: sensors without a probe id share the family's generic probe; a code-less sensor adds none.
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe"), 3);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe WHERE probe_nm = 'Generic WT'"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe"), 4);

        // Favourite marks: medium and sample type both from the old SAMPLETYPE list; a coded value by number.
        QCOMPARE(count(db, "SELECT favorite FROM medium_cd WHERE medium_cd = 'WG'"), -1);
        QCOMPARE(count(db, "SELECT favorite FROM samp_type_cd WHERE samp_type_cd = '9'"), -1);
        QCOMPARE(count(db, "SELECT favorite FROM anl_stat_cd WHERE anl_stat_cd = 'P'"), -1);
        // '1002.0' marks the value '1002' as a favourite and leaves '1001' unmarked.
        QCOMPARE(count(db, "SELECT favorite FROM fxd WHERE parm_cd = '50280' AND fxd_va = '1002'"), -1);
        QCOMPARE(count(db, "SELECT favorite FROM fxd WHERE parm_cd = '50280' AND fxd_va = '1001'"), 0);
    }

    void importingTwiceAddsNothingTwice()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        QTemporaryDir old;
        QVERIFY(fullFolder().write(old.path()));
        ParadoxTables source(old.path());

        const QMap<QString, int> before = rowCounts(db);
        // The first run must add rows to every listed table.
        TBrix6Import(source).run();
        const QMap<QString, int> once = rowCounts(db);
        for (const QString& t : kImportedTables)
            QVERIFY2(once.value(t) > before.value(t), qPrintable(t));

        // Matched rows are written again with the old values; requests already there stay as they are.
        db.exec(QStringLiteral("UPDATE LU_ZELLProposal SET ContactName = 'changed' WHERE Proposal = 'P-1'"));
        db.exec(QStringLiteral("UPDATE LU_ZELLASR SET Hazards = 'edited' WHERE Description = 'Nutrients run'"));
        db.exec(QStringLiteral("UPDATE sitefile SET station_nm = 'renamed' WHERE site_no = '1001'"));
        TBrix6Import(source).run();
        // The second run adds no row to any table.
        QCOMPARE(rowCounts(db), once);
        // The proposal is matched and written again with its old value, undoing the edit.
        QCOMPARE(text(db, "SELECT ContactName FROM LU_ZELLProposal WHERE Proposal = 'P-1'"), QStringLiteral("Jürgen Groß"));
        QCOMPARE(text(db, "SELECT Hazards FROM LU_ZELLASR WHERE Description = 'Nutrients run'"), QStringLiteral("edited"));
        // The site already there keeps its edited name.
        QCOMPARE(text(db, "SELECT station_nm FROM sitefile WHERE site_no = '1001'"), QStringLiteral("renamed"));
    }

    // ----- single steps on rows held in memory

    void lotTypes_data()
    {
        QTest::addColumn<QString>("lotType");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("condStd");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("parm");

        // Each row gives an old type and what it should become: type code, conductance standard,
        // family and parameter code.
        QTest::newRow("pH") << "pH" << "PH_BUF" << "" << "PH_BUF" << "";
        // 'ph' is not 'pH'. freshDatabase removed the exact code 'ph', so it stays as it is and
        // falls into the family OTHER.
        QTest::newRow("ph in other case stays") << "ph" << "ph" << "" << "OTHER" << "";
        QTest::newRow("dissolved oxygen") << "DISSOLVED OXYGEN" << "DO" << "" << "OTHER" << "";
        QTest::newRow("conductance standard") << "SPECIFIC CONDUCTANCE" << "SC_STD" << "KCL" << "SC_STD" << "99220";
        QTest::newRow("turbidity") << "TURBIDITY" << "TUR_STD" << "" << "TUR_STD" << "";
        // A value that is already a current type code is trimmed and taken as it stands, with that
        // type's family and parameter.
        QTest::newRow("a current type code") << " PH7 " << "PH7" << "" << "PH_BUF" << "99212";
        QTest::newRow("no type") << "" << "" << "" << "OTHER" << "";
    }
    void lotTypes()
    {
        QFETCH(QString, lotType);
        QFETCH(QString, typeCode);
        QFETCH(QString, condStd);
        QFETCH(QString, family);
        QFETCH(QString, parm);

        // The mapping is checked on its own before the same type goes through the database.
        QCOMPARE(TBrix6Import::mapLotType(lotType).lot_num_ty_cd, typeCode);
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        MemoryOldTables old = memoryTables({{QStringLiteral("LU_LotNumber"),
                                             {{QStringLiteral("LOT-9"), 4.5, QStringLiteral("Y9"), QStringLiteral("lot"),
                                               QDate(2031, 5, 6), QVariant(), lotType, true}}}});
        TBrix6Import(old).importLotNumbers();

        const brix::db::RowSet lot = db.select(QStringLiteral("SELECT * FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-9'"));
        QCOMPARE(lot.count(), 1);
        QCOMPARE(lot.text(0, "lot_num_ty_cd"), typeCode);
        QCOMPARE(lot.text(0, "cond_std_ty_cd"), condStd);
        QCOMPARE(lot.text(0, "lotnum_fam_cd"), family);
        QCOMPARE(lot.text(0, "parm_cd"), parm);
        // 4.5 is stored as the text '4.5', and the true flag becomes favorite -1.
        QCOMPARE(lot.text(0, "lotnum_std_va"), QStringLiteral("4.5"));
        QCOMPARE(lot.value(0, "favorite").toInt(), -1);
        // The lot list lists the lot under its family (all lots with a parameter code, favourites first).
        QCOMPARE(count(db, "SELECT count(*) FROM LU_LotNumber WHERE parm_cd LIKE '%%' AND lotnum_fam_cd = :f "
                           "AND (favorite = -1 OR favorite = 0)", {{"f", family}}), 1);
        // The family the lot lands in must exist and be marked valid.
        QVERIFY(count(db, "SELECT count(*) FROM lotnum_fam_cd WHERE lotnum_fam_cd = :f AND lotnum_fam_vld_fg <> 0", {{"f", family}}) == 1);
    }

    // A lot filed by hand since the last import keeps its type, family and name; what it lacks is
    // taken from its own type when it has one, else from the imported one.
    void lotImportKeepsWhatALotHas_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("family");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QStringList>("after");

        QTest::newRow("edited lot") << QVariant("TUR_STD") << QVariant("TUR_STD") << QVariant("My standard")
                                    << QStringList{"TUR_STD", "TUR_STD", "My standard"};
        // A single space counts as no name. The type SC500 supplies its family SC_STD and its name
        // from the lot-type rows freshDatabase set.
        QTest::newRow("type only") << QVariant("SC500") << QVariant() << QVariant(" ")
                                   << QStringList{"SC500", "SC_STD", "500 uS/cm standard"};
        // With nothing of its own the lot takes the imported type PH_BUF, whose family and name
        // are also PH_BUF and 'pH buffer'.
        QTest::newRow("nothing") << QVariant() << QVariant() << QVariant() << QStringList{"PH_BUF", "PH_BUF", "pH buffer"};
    }
    void lotImportKeepsWhatALotHas()
    {
        QFETCH(QVariant, type);
        QFETCH(QVariant, family);
        QFETCH(QVariant, name);
        QFETCH(QStringList, after);

        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        MemoryOldTables old = memoryTables({{QStringLiteral("LU_LotNumber"),
                                             {{QStringLiteral("LOT-5"), 7.0, QString(), QStringLiteral("buffer"), QVariant(),
                                               QVariant(), QStringLiteral("pH"), false}}}});
        TBrix6Import(old).importLotNumbers();
        // The update has no WHERE because the table holds this single lot.
        db.exec(QStringLiteral("UPDATE LU_LotNumber SET lotnum_ty_cd = :t, lotnum_fam_cd = :f, lotnum_ty_nm = :n"),
                {{"t", type}, {"f", family}, {"n", name}});
        TBrix6Import(old).importLotNumbers();

        const brix::db::RowSet lot = db.select(QStringLiteral("SELECT * FROM LU_LotNumber"));
        QCOMPARE(lot.count(), 1);
        QCOMPARE((QStringList{lot.text(0, "lotnum_ty_cd"), lot.text(0, "lotnum_fam_cd"), lot.text(0, "lotnum_ty_nm")}), after);
        QCOMPARE(lot.text(0, "lot_num_ty_cd"), QStringLiteral("PH_BUF"));  // the import's own column is written again
    }

    // A step is stored whole or not at all: a disk that fills up while it runs leaves nothing of it,
    // the steps before it stay, and the failure says so. `free` is the space left when the step starts.
    void fullDiskStoresNothingOfTheStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("free");
        QTest::addColumn<QStringList>("tables");

        const QStringList lots{"LU_LotNumber"};
        const QStringList requests{"LU_ZELLASR_TEMPLATEID", "LU_ZELLASR", "ZELLASR_SCHED", "ZELLASR_LABCODE", "ZELLASR_CONTAINER"};
        // With 0 bytes free the step's first write fails; the midway and late rows let part of the
        // step reach the disk first.
        QTest::newRow("lots, at once") << 7 << 0 << lots;
        QTest::newRow("lots, midway") << 7 << 40000 << lots;
        QTest::newRow("lab requests, early") << 8 << 8000 << requests;
        QTest::newRow("lab requests, midway") << 8 << 40000 << requests;
        QTest::newRow("lab requests, late") << 8 << 100000 << requests;
    }
    void fullDiskStoresNothingOfTheStep()
    {
        QFETCH(int, step);
        QFETCH(int, free);
        QFETCH(QStringList, tables);

        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        QList<QVariantList> lotRows, templateRows;
        // 1500 lots, and 120 requests with 20 items in each list, give steps 7 and 8 enough pages
        // for a write to fail while they run.
        for (int i = 0; i < 1500; ++i)
            lotRows << QVariantList{QStringLiteral("LOT-%1").arg(i), 7.0, QStringLiteral("Y%1").arg(i), QStringLiteral("buffer %1").arg(i),
                                    QVariant(), QVariant(), QStringLiteral("pH"), false};
        QStringList schedules, labcodes, bottles;
        for (int i = 1; i <= 20; ++i) {
            schedules << sep(QStringLiteral("S%1").arg(i), QStringLiteral("schedule %1").arg(i));
            labcodes << sep(QStringLiteral("L%1").arg(i), QStringLiteral("A"), QStringLiteral("lab code %1").arg(i));
            bottles << sep(QStringLiteral("B%1").arg(i), QStringLiteral("%1").arg(i));
        }
        for (int i = 0; i < 120; ++i)
            templateRows << templateRow(QStringLiteral("T%1").arg(i / 4), QStringLiteral("request %1").arg(i), packed(schedules),
                                        packed(labcodes), packed(bottles));
        // The proposal is stored by a step before 7 and must survive the failure.
        MemoryOldTables old = memoryTables({{QStringLiteral("LU_ZELLProposal"), {{QStringLiteral("P-1"), QStringLiteral("Ann"), QString(), false}}},
                                            {QStringLiteral("LU_LotNumber"), lotRows},
                                            {QStringLiteral("LU_TEMPLATE_ZELLASR"), templateRows}});

        brixtest::FailingDisk disk;
        Connection db = program.db();
        // A small page cache writes the step's pages out while it runs, as a large import does.
        db.exec(QStringLiteral("PRAGMA cache_size = 20"));
        TBrix6Import import(old);
        import.beforeStep = [&](int n) {
            if (n == step)
                disk.failWritesAfter(free);
        };
        QString failure;
        try {
            import.run();
        } catch (const brix::db::TransactionLost& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QStringLiteral("not a lost step: ") + QString::fromUtf8(e.what());
        }
        // Lifts the limit so the checks and the second run below can write.
        disk.heal();
        QVERIFY2(disk.failedWrites() > 0, "the disk never filled up");

        for (const QString& t : tables)
            QVERIFY2(count(db, QStringLiteral("SELECT count(*) FROM %1").arg(t)) == 0, qPrintable(t));
        // The message names the step as 'Step n of 11'.
        QVERIFY2(failure.startsWith(QStringLiteral("Step %1 of 11").arg(step)), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("the disk is full: nothing of this step was stored")), qPrintable(failure));
        QCOMPARE(count(db, "SELECT count(*) FROM LU_ZELLProposal WHERE Proposal = 'P-1'"), 1);
        // The failed step's transaction was ended, and none is left open.
        QVERIFY(!db.inTransaction());
        // The disk has room again: the same import now stores the step whole.
        TBrix6Import again(old);
        again.run();
        QCOMPARE(count(db, "SELECT count(*) FROM LU_LotNumber"), 1500);
        QCOMPARE(count(db, "SELECT count(*) FROM LU_ZELLASR"), 120);
        // Containers are capped at 20 per request, so all 20 bottles of each of the 120 requests
        // are kept: 2400 rows.
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_CONTAINER"), 120 * 20);
    }

    void siteIds_data()
    {
        // The sites already in the database and the ids the two new sites must get, which are the
        // lowest ids not in use.
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<QList<int>>("newIds");
        QTest::newRow("no sites yet") << QList<int>{} << QList<int>{0, 1};
        // With 0, 1 and 3 taken, the new sites get the gap 2 and then 4.
        QTest::newRow("a gap") << QList<int>{0, 1, 3} << QList<int>{2, 4};
        // Ids start at 0, so 0 is free before 3.
        QTest::newRow("no zero") << QList<int>{1, 2} << QList<int>{0, 3};
    }
    void siteIds()
    {
        QFETCH(QList<int>, existing);
        QFETCH(QList<int>, newIds);
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        for (int id : existing)
            db.exec(QStringLiteral("INSERT INTO sitefile (site_id, site_no, station_nm) VALUES (:id, :no, 'kept')"),
                    {{"id", id}, {"no", QStringLiteral("X%1").arg(id)}});
        QList<QVariantList> sites{{QStringLiteral("N1"), QStringLiteral("New one"), QString(), false, true},
                                  {QStringLiteral("N2"), QStringLiteral("New two"), QString(), true, false}};
        // The first existing site also appears in the old table under another name and must keep
        // its stored row.
        if (!existing.isEmpty())
            sites.prepend({QStringLiteral("X%1").arg(existing.first()), QStringLiteral("Old name"), QString(), true, false});
        MemoryOldTables old = memoryTables(
            {{QStringLiteral("LU_Site"), sites},
             {QStringLiteral("FLU_HARV_PARAMCODES"), {{QStringLiteral("238")}}},
             {QStringLiteral("FLU_HARV_PARAMCODES_DETAIL"), {{QStringLiteral("238"), QStringLiteral("Static"), QStringLiteral("1")}}},
             {QStringLiteral("groundwaterfile"),
              {{QStringLiteral("X%1").arg(existing.value(0)), QString(), QStringLiteral("Static")},
               {QStringLiteral("N2"), QString(), QStringLiteral("Static")}}}});
        TBrix6Import(old).importSites();

        QCOMPARE(count(db, "SELECT site_id FROM sitefile WHERE site_no = 'N1'"), newIds.at(0));
        QCOMPARE(count(db, "SELECT site_id FROM sitefile WHERE site_no = 'N2'"), newIds.at(1));
        QCOMPARE(text(db, "SELECT C238 FROM gw_lvl_default WHERE site_id = :id", {{"id", newIds.at(1)}}), QStringLiteral("Static"));
        // A site already there keeps its row and gets no defaults.
        QCOMPARE(count(db, "SELECT count(*) FROM gw_lvl_default"), 1);
        if (!existing.isEmpty())
            QCOMPARE(text(db, "SELECT station_nm FROM sitefile WHERE site_id = :id", {{"id", existing.first()}}), QStringLiteral("kept"));
    }

    void metersShareOneGenericProbe()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        MemoryOldTables old = memoryTables(
            {{QStringLiteral("LU_Meters"),
              {meter(QStringLiteral("W-1"), true, true, QStringLiteral("SC-77"), true, true, false, false),
               meter(QStringLiteral("W-2"), true, false, QString(), false, true, false, true)}}});
        // Run twice: the second run must add no meter, probe or link.
        TBrix6Import(old).importMeters();
        TBrix6Import(old).importMeters();

        QCOMPARE(count(db, "SELECT count(*) FROM lu_meter"), 2);
        // Temperature and dissolved oxygen of both meters: one generic probe each; BP of W-2 its own.
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe WHERE probe_nm = 'Generic WT' AND parm_cd = '00010' AND meth_cd = 'THM01'"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe WHERE probe_nm = 'Generic DO'"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe WHERE probe_nm = 'SC-77'"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe WHERE probe_nm = 'Generic BP'"), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe"), 4);
        const QString links = QStringLiteral("SELECT count(*) FROM lu_meterprobe mp JOIN lu_meter m ON m.meter_id = mp.meter_id "
                                             "WHERE m.meter_ser_no = :w");
        QCOMPARE(count(db, links, {{"w", "W-1"}}), 3);  // the flagged pH sensor has no code
        QCOMPARE(count(db, links, {{"w", "W-2"}}), 3);
        // Only WT and DO are linked to both meters, so exactly 2 probes are shared.
        QCOMPARE(count(db, "SELECT count(*) FROM (SELECT probe_id FROM lu_meterprobe GROUP BY probe_id HAVING count(*) = 2)"), 2);
    }

    void duplicateTemplateDescriptionsGiveOneRequest()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        QStringList thirteen;
        for (int i = 1; i <= 13; ++i)
            thirteen << sep(QStringLiteral("S%1").arg(i), QStringLiteral("d"));
        MemoryOldTables old = memoryTables(
            {{QStringLiteral("LU_TEMPLATE_ZELLASR"),
              {templateRow(QStringLiteral("T1"), QStringLiteral("Metals"), packed(thirteen)),
               templateRow(QStringLiteral("T1"), QStringLiteral("Metals"), packed({sep(QStringLiteral("OTHER"), QStringLiteral("x"))})),
               templateRow(QStringLiteral("T1"), QStringLiteral("Nutrients"), QString()),
               templateRow(QStringLiteral("T2"), QStringLiteral("Metals"), QString())}}});
        // Run twice: no template or request is added a second time.
        TBrix6Import(old).importTemplates();
        TBrix6Import(old).importTemplates();

        QCOMPARE(count(db, "SELECT count(*) FROM LU_ZELLASR_TEMPLATEID"), 2);
        const QString requests = QStringLiteral("SELECT count(*) FROM LU_ZELLASR z JOIN LU_ZELLASR_TEMPLATEID t "
                                                "ON t.template_id = z.template_id WHERE t.TEMPLATEID = :t");
        // T1's two 'Metals' rows give one request, which with 'Nutrients' makes 2.
        QCOMPARE(count(db, requests, {{"t", "T1"}}), 2);
        QCOMPARE(count(db, requests, {{"t", "T2"}}), 1);
        const int metals = count(db, "SELECT z.ASRIndex FROM LU_ZELLASR z JOIN LU_ZELLASR_TEMPLATEID t ON t.template_id = z.template_id "
                                     "WHERE t.TEMPLATEID = 'T1' AND z.Description = 'Metals'");
        // The first row's lists, capped at 12 schedules.
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_SCHED WHERE ASRIndex = :a", {{"a", metals}}), 12);
        // S13 falls past the cap, and the duplicate row's 'OTHER' is never read.
        QCOMPARE(count(db, "SELECT count(*) FROM ZELLASR_SCHED WHERE lab_sched IN ('S13', 'OTHER')"), 0);
    }

    void badRowsAreSkippedAndCounted()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        MemoryOldTables old = memoryTables(
            {{QStringLiteral("LU_LotNumber"),
              {{QStringLiteral("LOT-BAD"), 1.0, QString(), QString(), QStringLiteral("31/31/2020"), QVariant(), QStringLiteral("pH"), false},
               {QStringLiteral("LOT-OK"), 1.0, QString(), QString(), QStringLiteral("05/06/2031"), QVariant(), QStringLiteral("pH"), false}}},
             {QStringLiteral("FLU_parameterdb"),
              {{QStringLiteral("50280"), QStringLiteral("abc"), true}, {QStringLiteral("50280"), QStringLiteral("1003"), true}}}});
        TBrix6Import import(old);
        import.run();  // the run goes on past both rows

        // Skipped rows are counted per old table, and skippedCount is their sum.
        QCOMPARE(import.skipped(), (QMap<QString, int>{{QStringLiteral("LU_LotNumber"), 1}, {QStringLiteral("FLU_parameterdb"), 1}}));
        QCOMPARE(import.skippedCount(), 2);
        QCOMPARE(count(db, "SELECT count(*) FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-BAD'"), 0);
        QCOMPARE(text(db, "SELECT lotnum_exp_dt FROM LU_LotNumber WHERE lotnum_ser_no = 'LOT-OK'"), QStringLiteral("2031-05-06 00:00:00"));
        QCOMPARE(count(db, "SELECT favorite FROM fxd WHERE parm_cd = '50280' AND fxd_va = '1003'"), -1);
    }

    void unreadableParadoxRowsAreCounted()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        Connection db = program.db();
        QTemporaryDir old;
        Brix6Folder f;
        // Each line is 4 + 1 + 40 + 2 = 47 characters, far more than a memo's record part holds,
        // so the list lives in the .MB file.
        const QString longList = packed({sep(QStringLiteral("2001"), QString(40, QLatin1Char('x'))),
                                         sep(QStringLiteral("2002"), QString(40, QLatin1Char('y')))});
        f.rows[QStringLiteral("LU_TEMPLATE_ZELLASR")] = {
            templateRow(QStringLiteral("T1"), QStringLiteral("Long"), longList),
            templateRow(QStringLiteral("T1"), QStringLiteral("Short"), packed({sep(QStringLiteral("9"), QStringLiteral("n"))}))};
        QVERIFY(f.write(old.path()));
        // The memo file loses the long list.
        QFile mb(old.filePath(QStringLiteral("LU_TEMPLATE_ZELLASR.MB")));
        // The memo file is cut to 2048 bytes. The short row still reads and the long one is
        // skipped.
        QVERIFY(mb.resize(2048));

        ParadoxTables source(old.path());
        TBrix6Import import(source);
        import.importTemplates();
        // Only the long row is counted as skipped; the import goes on with the next row.
        QCOMPARE(import.skipped(), (QMap<QString, int>{{QStringLiteral("LU_TEMPLATE_ZELLASR"), 1}}));
        QCOMPARE(text(db, "SELECT Description FROM LU_ZELLASR"), QStringLiteral("Short"));
        QCOMPARE(text(db, "SELECT lab_sched FROM ZELLASR_SCHED"), QStringLiteral("9"));
    }

    // ----- the form

    void formRunsTheImportOnTheSavedPaths()
    {
        Saved saved;
        Brix6Folder f = fullFolder();
        // 'ten' cannot be read as a number, so one FLU_parameterdb row is skipped.
        f.rows[QStringLiteral("FLU_parameterdb")] << QVariantList{QStringLiteral("71999"), QStringLiteral("ten"), true};
        QVERIFY(saved.make(&f));

        // Records every message box the form shows.
        brixtest::MessageRecorder boxes;
        Form form;
        QCOMPARE(form.form.windowTitle(), QStringLiteral("BRIX6 to BRIX 7 IMPORT"));
        QVERIFY(form.lit("db6connectedLight"));
        QVERIFY(form.lit("db7connectedLight"));
        QVERIFY(form.button("btImport")->isEnabled());
        QCOMPARE(form.button("btImport")->text().remove(QLatin1Char('&')), QStringLiteral("IMPORT BRIX6 CONFIGURATION  TO BRIX7"));

        QTest::mouseClick(form.button("btImport"), Qt::LeftButton);
        // Two boxes: a warning naming the skipped rows per table, then the done message.
        QCOMPARE(boxes.messages.size(), 2);
        QCOMPARE(boxes.messages.at(0).kind, brix::ui::MsgKind::Warning);
        QVERIFY(boxes.messages.at(0).text.contains(QStringLiteral("FLU_parameterdb: 1")));
        QCOMPARE(boxes.messages.at(1).text, QStringLiteral("BRIX 6 configuration transfered!"));
        // After a successful import the form is no longer shown.
        QVERIFY(!form.form.isVisible());
        QCOMPARE(count(saved.program.db(), "SELECT count(*) FROM sitefile"), 3);
    }

    void formEditsWaitForSave()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        QTemporaryDir old, other;
        // Brix6Folder() writes every table with no rows, enough for the old folder to open.
        QVERIFY(Brix6Folder().write(old.path()));
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIX6DBPath=%1\n").arg(old.path()));

        Form form;
        QVERIFY(form.button("btImport")->isEnabled());
        QVERIFY(!form.editing());

        // A folder without the site table: red light, and no import until saved anyway.
        form.edit("BRIX6DBpath")->setText(other.path());
        QVERIFY(!form.lit("db6connectedLight"));
        QVERIFY(form.editing());
        QVERIFY(!form.button("btImport")->isEnabled());
        // Cancel brings back the saved path and its green light.
        QTest::mouseClick(form.button("btCancel"), Qt::LeftButton);
        QCOMPARE(form.edit("BRIX6DBpath")->text(), old.path());
        QVERIFY(form.lit("db6connectedLight"));
        QVERIFY(form.button("btImport")->isEnabled());

        // Now the other folder has the tables and its light turns green, but the import still
        // waits until the path is saved.
        QVERIFY(Brix6Folder().write(other.path()));
        form.edit("BRIX6DBpath")->setText(other.path());
        QVERIFY(form.lit("db6connectedLight"));
        QVERIFY(!form.button("btImport")->isEnabled());
        QTest::mouseClick(form.button("btSave"), Qt::LeftButton);
        QVERIFY(form.button("btImport")->isEnabled());
        // Save writes the new path to the ini.
        QVERIFY(program.readIni().contains(QStringLiteral("BRIX6DBPath=") + other.path()));

        // A current database that does not open leaves its light red.
        form.edit("BRIX7dbpath")->setText(program.file(QStringLiteral("missing.accdb")));
        QVERIFY(!form.lit("db7connectedLight"));
        // Checking the current database did not create the missing file.
        QVERIFY(!QFile::exists(program.file(QStringLiteral("missing.accdb"))));
    }

    void hiddenCloseKeyTypesNothing()
    {
        // While a path is edited CLOSE is hidden: its key must not land as a letter in the path.
        Saved saved;
        QVERIFY(saved.make());
        Form form;
        // The form must be the active window for keys to reach its shortcuts.
        QApplication::setActiveWindow(&form.form);
        QVERIFY(QTest::qWaitForWindowActive(&form.form));
        QLineEdit* path = form.edit("BRIX6DBpath")->lineEdit();
        path->setFocus();
        path->selectAll();
        // Typing replaces the selected saved path and starts an edit.
        QTest::keyClicks(path, QStringLiteral("/data/old"));
        QVERIFY(form.editing());
        // Alt with these letters must neither type into the path nor trigger a hidden button.
        QTest::keyClick(path, Qt::Key_L, Qt::AltModifier);
        QTest::keyClick(path, Qt::Key_Q, Qt::AltModifier);
        QCOMPARE(path->text(), QStringLiteral("/data/old"));
    }

    void formOldFolderButtonChoosesAFolder()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        QTemporaryDir old;
        QVERIFY(Brix6Folder().write(old.path()));

        Form form;
        // Nothing saved yet: the user's home folder.
        QCOMPARE(form.edit("BRIX6DBpath")->text(), QDir::homePath());
        QVERIFY(!form.editing());

        // Cancelled: nothing changes.
        QString shownAt;
        // The handler runs once the dialog with this object name comes up.
        brixtest::onModal(QStringLiteral("BRIX6DBpathChooser"), [&](QWidget* w) {
            shownAt = static_cast<QFileDialog*>(w)->directory().absolutePath();
            // Rejecting the dialog leaves the path, and the form's state, as they were.
            QMetaObject::invokeMethod(w, "reject");
        });
        form.edit("BRIX6DBpath")->button(0)->click();
        QCOMPARE(shownAt, QDir::homePath());
        QCOMPARE(form.edit("BRIX6DBpath")->text(), QDir::homePath());
        QVERIFY(!form.editing());

        brixtest::onModal(QStringLiteral("BRIX6DBpathChooser"), [&](QWidget* w) {
            auto* dlg = static_cast<QFileDialog*>(w);
            // The chooser picks folders, not files.
            QVERIFY(dlg->fileMode() == QFileDialog::Directory);
            dlg->setDirectory(old.path());
            QMetaObject::invokeMethod(dlg, "accept");
        });
        form.edit("BRIX6DBpath")->button(0)->click();
        // The chosen folder is shown as an absolute path, and choosing it counts as an edit.
        QCOMPARE(form.edit("BRIX6DBpath")->text(), QDir(old.path()).absolutePath());
        QVERIFY(form.lit("db6connectedLight"));
        QVERIFY(form.editing());
        QTest::mouseClick(form.button("btSave"), Qt::LeftButton);
        QVERIFY(program.readIni().contains(QStringLiteral("BRIX6DBPath=") + QDir(old.path()).absolutePath()));
    }

    void formMissingTableEndsTheImport()
    {
        Saved saved;
        Brix6Folder f = fullFolder();
        // The meter table is left out of the old folder, so the step that reads it fails.
        f.omit.insert(QStringLiteral("LU_Meters"));
        QVERIFY(saved.make(&f));

        brixtest::MessageRecorder boxes;
        Form form;
        // Pauses do nothing here, so the run does not wait between steps.
        form.form.pause = [](int) {};
        // Run from the application's own loop, as the program runs it: the splash goes while the form
        // is still hidden, which must not end the program.
        ProgramEnds ends;
        // A zero-delay timer runs the click from inside exec, as the program itself would.
        QTimer::singleShot(0, &form.form, [&] {
            QTest::mouseClick(form.button("btImport"), Qt::LeftButton);
            // Posted after anything the import posted.
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(42); }, Qt::QueuedConnection);
        });
        // 42 shows the loop ended through the queued exit call and not by the program quitting.
        QCOMPARE(QApplication::exec(), 42);
        // The splash closed while the form was hidden, and that must not have counted as the
        // program's end.
        QCOMPARE(ends.count, 0);
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, brix::ui::MsgKind::Error);
        QVERIFY(boxes.messages.at(0).text.contains(QStringLiteral("LU_Meters")));
        // The form comes back shown and enabled for the user after the failure.
        QVERIFY(form.form.isVisible());
        QVERIFY(form.form.isEnabled());
        QVERIFY(!current_splash());
        // The steps before stay; the ones after did not run.
        Connection db = saved.program.db();
        // The template step ran before the failing one, so its rows stay.
        QCOMPARE(count(db, "SELECT count(*) FROM LU_ZELLASR_TEMPLATEID"), 2);
        // The favourites step comes later and did not run, so 'WG' keeps the 0 freshDatabase set.
        QCOMPARE(count(db, "SELECT favorite FROM medium_cd WHERE medium_cd = 'WG'"), 0);
    }

    // ----- the import as the user runs it

    // The import runs beside the GUI thread: the splash keeps repainting and names the step.
    void importKeepsTheWindowResponsive()
    {
        Saved saved;
        // 2000 extra sites and 3000 extra lots make the import long enough to count timer ticks.
        const Brix6Folder large = largeFolder(2000, 3000);
        QVERIFY(saved.make(&large));

        brixtest::MessageRecorder boxes;
        Form form;
        form.form.pause = [](int) {};
        QVERIFY(form.button("btImport")->isEnabled());
        int ticks = 0;
        QSet<QString> steps;
        QTimer tick;
        // Each tick records the splash's current status text, if a splash is up.
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            if (TVkThreadedSplashscreen* splash = current_splash())
                steps.insert(splash->statusMessage());
        });
        QElapsedTimer clock;
        tick.start(10);
        clock.start();
        // The click returns only when the import is done; ticks can fire during it only if the
        // event loop keeps running.
        QTest::mouseClick(form.button("btImport"), Qt::LeftButton);
        const qint64 ms = clock.elapsed();
        tick.stop();

        // One tick each 10 ms: the loop ran all along, not once at the end.
        QVERIFY2(ticks >= 20 && ticks > ms / 40, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(ms)));
        QVERIFY2(steps.contains(QStringLiteral("Step 7 of 11")), qPrintable(QStringList(steps.values()).join(QLatin1Char('|'))));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("BRIX 6 configuration transfered!")});
        // 3 sites from the full folder plus 2000 added.
        QCOMPARE(count(saved.program.db(), "SELECT count(*) FROM sitefile"), 2003);
        // 2 lots from the full folder plus 3000 added.
        QCOMPARE(count(saved.program.db(), "SELECT count(*) FROM LU_LotNumber"), 3002);
    }

    // The splash is the import's only progress window, and nothing offers to stop the import. It comes
    // up over the form; after a pause the form hides. Each step is named on the splash with its share of
    // the bar, with a pause after the work of steps 1 and 2 and before the work of steps 4 to 10. Then
    // the splash goes and the form comes back.
    void splashShowsTheSteps()
    {
        Saved saved;
        const Brix6Folder f = fullFolder();
        QVERIFY(saved.make(&f));

        brixtest::MessageRecorder boxes;
        Form form;
        struct Seen {
            int ms;
            bool formShown;
            QString status;
            QImage picture;
            QStringList windows;
        };
        QList<Seen> seen;
        // Called at each pause with its length. It records whether the form is shown, the splash's
        // status and picture, and the other visible windows.
        form.form.pause = [&](int ms) {
            QTest::qWait(300);  // long enough for any other progress window to come up
            TVkThreadedSplashscreen* splash = current_splash();
            seen << Seen{ms, form.form.isVisible(), splash ? splash->statusMessage() : QStringLiteral("(no splash)"),
                         splash ? splash->Image().toImage() : QImage(), otherWindows(&form.form)};
        };
        QTest::mouseClick(form.button("btImport"), Qt::LeftButton);

        const QList<int> steps{0, 1, 2, 4, 5, 6, 7, 8, 9, 10};  // the step named on the splash at each pause
        QCOMPARE(seen.size(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            const int n = steps.at(i);
            const Seen& at = seen.at(i);
            // Every pause asks for 800 ms.
            QCOMPARE(at.ms, 800);
            // Only at the first pause, step 0, is the form still shown.
            QCOMPARE(at.formShown, n == 0);
            // At step 0 the splash shows no status; after that it shows 'Step n of 11'.
            QCOMPARE(at.status, n == 0 ? QString() : QStringLiteral("Step %1 of 11").arg(n));
            // The bar shows n/11 of the way, for example 4/11, about 0.36, at step 4.
            QVERIFY2(at.picture == splashPicture(n / 11.0), qPrintable(QStringLiteral("pause %1").arg(i)));
            // The splash is the only other window visible at each pause.
            QCOMPARE(at.windows, QStringList{QStringLiteral("TVkSplashWindow")});
        }
        QVERIFY(!current_splash());
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("BRIX 6 configuration transfered!")});
        QVERIFY(!form.form.isVisible());
    }

    // ----- the form's keyboard and its protection of an edit

    void leavingAChangedFormAsks_data()
    {
        QTest::addColumn<bool>("edited");
        // False means the form is closed through its close box instead of Escape.
        QTest::addColumn<bool>("escape");  // else the close box
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("editing");

        // Each row gives whether a box asked, whether the form stays open, and whether the edit
        // goes on.
        QTest::newRow("Escape, No keeps the edit") << true << true << false << true << true << true;
        QTest::newRow("Escape, Yes brings back the saved paths") << true << true << true << true << true << false;
        QTest::newRow("close box, No keeps the edit") << true << false << false << true << true << true;
        QTest::newRow("close box, Yes closes unsaved") << true << false << true << true << false << false;
        QTest::newRow("Escape unchanged closes") << false << true << true << false << false << false;
    }
    void leavingAChangedFormAsks()
    {
        QFETCH(bool, edited);
        QFETCH(bool, escape);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, open);
        QFETCH(bool, editing);

        Saved saved;
        QVERIFY(saved.make());
        QTemporaryDir other;

        // The recorder answers Ok for Yes and No otherwise.
        brixtest::MessageRecorder boxes(yes ? QMessageBox::Ok : QMessageBox::No);
        Form form;
        if (edited)
            form.edit("BRIX6DBpath")->setText(other.path());
        if (escape)
            QTest::keyClick(form.edit("BRIX6DBpath")->lineEdit(), Qt::Key_Escape);
        else
            form.form.close();

        QCOMPARE(boxes.texts(), asked ? QStringList{QStringLiteral("Cancel Changes?")} : QStringList());
        QCOMPARE(form.form.isVisible(), open);
        if (open) {
            QCOMPARE(form.editing(), editing);
            // Yes after Escape brings back the saved path; No keeps the edited one.
            QCOMPARE(form.edit("BRIX6DBpath")->text(), editing ? other.path() : saved.old.path());
        }
        // The unsaved path never reaches the ini, whatever the answer.
        QVERIFY(!saved.program.readIni().contains(other.path()));
    }

    void enterSavesAnEdit()
    {
        Saved saved;
        QVERIFY(saved.make());
        QTemporaryDir other;

        Form form;
        form.edit("BRIX6DBpath")->setText(other.path());
        // Return saves the edit and ends editing.
        QTest::keyClick(form.edit("BRIX6DBpath")->lineEdit(), Qt::Key_Return);
        QVERIFY(!form.editing());
        QVERIFY(saved.program.readIni().contains(QStringLiteral("BRIX6DBPath=") + other.path()));
    }

    // Tab crosses the form in reading order and comes back round to the old folder's path and its button,
    // Shift+Tab the other way, with CLOSE shown and with Save and Cancel after an edit.
    void tabCrossesTheForm_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("unchanged") << false;
        QTest::newRow("edited") << true;
    }
    void tabCrossesTheForm()
    {
        QFETCH(bool, edited);
        Saved saved;
        QVERIFY(saved.make());
        QTemporaryDir other;
        // Any box that comes up during the walk is answered Ok.
        brixtest::MessageRecorder boxes(QMessageBox::Ok);
        Form form;
        // The window must be exposed before focus can move through it.
        QVERIFY(QTest::qWaitForWindowExposed(&form.form));
        if (edited)
            form.edit("BRIX6DBpath")->setText(other.path());
        QWidget* first = form.edit("BRIX6DBpath")->lineEdit();
        // Tab is walked forwards and backwards from the old folder's path, and the reading-order
        // check is added, before anything is compared.
        QStringList problems = brixtest::tabWalkProblems(&form.form, first);
        problems << brixtest::tabWalkProblems(&form.form, first, brixtest::TabWay::Backwards);
        problems << brixtest::readingOrderProblems(&form.form);
        // A screenshot is kept under the data tag for each row.
        brixtest::keepShot(&form.form, QStringLiteral("quelbrand-tab-") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    // A path that does not open is said in words under its box, naming the path and what failed; the words
    // go when the path opens again.
    void formSaysWhyAPathDoesNotOpen()
    {
        Saved saved;
        QVERIFY(saved.make(nullptr));
        // Empty tables in the saved old folder let it open, so both problem lines start hidden.
        QVERIFY(Brix6Folder().write(saved.old.path()));
        QTemporaryDir empty;
        brixtest::MessageRecorder boxes(QMessageBox::Ok);
        Form form;
        // Gives a label's text only while it is visible, else an empty string.
        auto said = [&](const char* name) {
            auto* l = form.form.findChild<QLabel*>(QLatin1String(name));
            return l && l->isVisible() ? l->text() : QString();
        };
        QCOMPARE(said("db6Problem"), QString());
        QCOMPARE(said("db7Problem"), QString());

        form.edit("BRIX6DBpath")->setText(empty.path());
        QVERIFY(!form.lit("db6connectedLight"));
        const QString old = said("db6Problem");
        // The message shows the path with the platform's separators.
        QVERIFY2(old.contains(QDir::toNativeSeparators(empty.path())) && old.contains(QStringLiteral("LU_Site.DB was not found")),
                 qPrintable(old));
        // Both the file and its folder are missing.
        const QString missing = saved.program.file(QStringLiteral("gone/missing.accdb"));
        form.edit("BRIX7dbpath")->setText(missing);
        QVERIFY(!form.lit("db7connectedLight"));
        const QString current = said("db7Problem");
        QVERIFY2(current.contains(QDir::toNativeSeparators(missing)) && current.contains(QStringLiteral("cannot be opened: ")),
                 qPrintable(current));
        brixtest::keepShot(&form.form, QStringLiteral("quelbrand-paths-do-not-open"));
        // The form is tall enough for the words, and the buttons stay on it.
        QVERIFY(form.form.height() >= form.form.minimumSizeHint().height());

        // Cancel brings back the saved paths, which open, and both messages go.
        QTest::mouseClick(form.button("btCancel"), Qt::LeftButton);
        QCOMPARE(said("db6Problem"), QString());
        QCOMPARE(said("db7Problem"), QString());
    }

    void opensWideEnoughForItsPaths()
    {
        brixtest::TempProgram program(QStringLiteral("Quelbrand"));
        QVERIFY(freshDatabase(program));
        QTemporaryDir old;
        // A path two levels deep with long names, to widen what the form must show.
        const QString deep = old.filePath(QStringLiteral("a rather long folder name for the old tables/and one more level below it"));
        QVERIFY(QDir().mkpath(deep));
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIX6DBPath=%1\n").arg(deep));

        Form form;
        // A window opens at most two thirds of the screen wide; a path longer than that scrolls.
        const bool widest = form.form.width() >= form.form.screen()->availableGeometry().width() * 2 / 3;
        for (const char* box : {"BRIX6DBpath", "BRIX7dbpath"}) {
            const QLineEdit* e = form.edit(box)->lineEdit();
            // Either the form opened at its widest, or each box is wider in pixels than the text
            // it holds.
            QVERIFY2(widest || e->width() > e->fontMetrics().horizontalAdvance(e->text()),
                     qPrintable(QStringLiteral("%1: %2 pixels for %3").arg(box).arg(e->width()).arg(e->text())));
        }
    }
};

QTEST_MAIN(TestQuelbrand)
#include "test_quelbrand.moc"
