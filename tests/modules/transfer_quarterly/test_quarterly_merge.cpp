// The merge rules of the quarterly update on seeded scratch tables of a real database, without a national
// server: code lists taken whole, newer rows cut at the start of the local newest day, the parameter-method
// pairs and organisations marked not valid, fixed values matched by number, empty local tables, and a
// merge that fails half-way. Also the settings' text rules (tnsnames.ora, the file DSN).

#include "blocksynchsrc.h"
#include "jrotoolssrc.h"

#include "platform/db/database.h"
#include "support/brixtest.h"
#include "support/failvfs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using brix::db::Connection;

// Each test gets a fresh TempProgram from init and loses it in cleanup, so the scratch tables,
// updates and deletes of one test never reach the next; every query goes through that program's
// connection.
class TestQuarterlyMerge : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void codeTableTakenWhole();
    void newerRowsByTheDayCut_data();
    void newerRowsByTheDayCut();
    void invalidPairsDeletedOnBothSides();
    void invalidOrganisationsSkipped();
    void fixedValuesMatchedByNumber();
    void emptyLocalTableTakesNothing_data();
    void emptyLocalTableTakesNothing();
    void failureHalfWayLeavesTheTable();

    void tnsnames();
    void tnsnamesDefaultPlace_data();
    void tnsnamesDefaultPlace();
    void dsnRewritten();
    void dsnMissing();

private:
    // Valid only between init and cleanup, since m_program is empty outside them.
    Connection db() const { return m_program->db(); }
    QStringList rowsOf(const QString& sql) const;

    std::unique_ptr<brixtest::TempProgram> m_program;
};

void TestQuarterlyMerge::init()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    // A database that cannot be made stops init here, so no test body runs against a half-built
    // program.
    QVERIFY(m_program->makeDatabase());
}

void TestQuarterlyMerge::cleanup()
{
    // Destroying the program drops its database, so the next test starts from the seeded rows
    // again.
    m_program.reset();
}

// Every row of a query, its values joined by "|".
QStringList TestQuarterlyMerge::rowsOf(const QString& sql) const
{
    const brix::db::RowSet rows = db().select(sql);
    QStringList out;
    // Each value goes through QVariant::toString, so a NULL becomes an empty string and flags
    // print as -1 or 0; rows come in query order, which is why every caller gives an ORDER BY.
    for (int r = 0; r < rows.count(); ++r) {
        QStringList v;
        for (int c = 0; c < rows.columns().size(); ++c)
            v << rows.value(r, c).toString();
        out << v.join(QLatin1Char('|'));
    }
    return out;
}

// The national columns come in upper case and carry "Y"/"N" flags; the local favourite tick stays.
void TestQuarterlyMerge::codeTableTakenWhole()
{
    const Connection c = db();
    // Ticking 'WS' as a favourite lets the check below prove that the merge keeps the local
    // favorite column on a row it overwrites.
    c.exec(QStringLiteral("UPDATE medium_cd SET favorite = -1 WHERE medium_cd = 'WS'"));
    // Every row other than the two touched codes, taken before the merge, to prove the merge
    // leaves them unchanged.
    const QStringList before = rowsOf(QStringLiteral("SELECT * FROM medium_cd WHERE upper(trim(medium_cd)) NOT IN ('WS', 'XQ') ORDER BY medium_cd"));
    // The scratch table has upper-case column names and an extra column that the checks never
    // read.
    c.exec(QStringLiteral("CREATE TABLE medium_cd_tmp1 (MEDIUM_CD TEXT, MEDIUM_NM TEXT, MEDIUM_VLD_FG TEXT, MEDIUM_SRT_NU INTEGER, "
                          "MEDIUM_ENV_QA_CD TEXT, MEDIUM_EXTRA TEXT)"));
    // 'ws ' is lower case with a trailing space, so it can only reach the local 'WS' if codes are
    // compared trimmed and without case.
    c.exec(QStringLiteral("INSERT INTO medium_cd_tmp1 VALUES ('ws ', 'Surface water (national)', 'N', 40, 'N', 'x'), "
                          "('XQ', 'New medium', 'Y', 41, 'Y', 'y')"));

    const MergeResult r = merge_code_table(c, QStringLiteral("medium_cd"));
    // One update ('ws ' onto WS) and one append (XQ).
    QCOMPARE(r.updated, 1);
    QCOMPARE(r.appended, 1);
    // Traced: the updated row takes the national text 'ws ' as it is, 'N' becomes 0 and keeps
    // favourite -1; the new XQ row turns 'Y' into -1 and starts with favourite 0.
    QCOMPARE(rowsOf(QStringLiteral("SELECT medium_cd, medium_nm, medium_vld_fg, medium_srt_nu, favorite FROM medium_cd "
                                   "WHERE upper(trim(medium_cd)) IN ('WS', 'XQ') ORDER BY medium_srt_nu")),
             QStringList({QStringLiteral("ws |Surface water (national)|0|40|-1"), QStringLiteral("XQ|New medium|-1|41|0")}));
    QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM medium_cd WHERE upper(trim(medium_cd)) NOT IN ('WS', 'XQ') ORDER BY medium_cd")), before);
}

void TestQuarterlyMerge::newerRowsByTheDayCut_data()
{
    // The cut is the start of 2012-03-15, not the local time 14:00. So 09:00 that day is taken
    // even though it is earlier than 14:00. Exactly 00:00 is not taken, because the cut is strict.
    // 23:59:59 the day before is not taken. A NULL date is never taken.
    QTest::addColumn<QString>("revised");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same day, before the newest local time") << "2012-03-15 09:00:00" << true;
    QTest::newRow("same day, at midnight") << "2012-03-15 00:00:00" << false;
    QTest::newRow("the day before") << "2012-03-14 23:59:59" << false;
    QTest::newRow("a later year") << "2013-01-01 00:00:00" << true;
    QTest::newRow("no revision date") << QString() << false;
}

// The newest local parm_rev_dt is 03/15/2012 14:00: every national row revised after 03/15/2012 00:00 is
// taken, an existing code overwritten and a new one appended.
void TestQuarterlyMerge::newerRowsByTheDayCut()
{
    QFETCH(QString, revised);
    QFETCH(bool, taken);
    const Connection c = db();
    // The expectations hold only while this is the newest parm_rev_dt among the seeded rows.
    c.exec(QStringLiteral("UPDATE parm SET parm_rev_dt = '2012-03-15 14:00:00' WHERE parm_cd = '00010'"));
    c.exec(QStringLiteral("CREATE TABLE parm_tmp1 (parm_cd TEXT, parm_nm TEXT, parm_rev_dt TEXT)"));
    // An empty data string becomes a NULL QVariant, so that row carries no revision date rather
    // than an empty text.
    const QVariant rev = revised.isEmpty() ? QVariant() : QVariant(revised);
    // Both rows share one date, so either the overwrite of 00095 and the append of 99999 both
    // happen or neither does.
    c.exec(QStringLiteral("INSERT INTO parm_tmp1 VALUES ('00095', 'Conductance (national)', :rev), ('99999', 'New', :rev)"),
           {{QStringLiteral("rev"), rev}});
    // The old name is taken before the merge, so the test can tell whether an untaken row kept it.
    const QString oldName = c.scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = '00095'")).toString();

    merge_parm(c);
    QCOMPARE(c.scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = '00095'")).toString(),
             taken ? QStringLiteral("Conductance (national)") : oldName);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM parm WHERE parm_cd = '99999'")).toInt(), taken ? 1 : 0);
}

// A pair marked not valid locally disappears; one the national table marks so is not taken over, and the
// local row of that pair stays as it was.
void TestQuarterlyMerge::invalidPairsDeletedOnBothSides()
{
    const Connection c = db();
    // Emptying the seeded pairs lets the expected list below cover the whole table.
    c.exec(QStringLiteral("DELETE FROM parm_meth"));
    // THM02 is marked not valid locally and must be gone after the merge.
    c.exec(QStringLiteral("INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg, parm_meth_rev_dt) VALUES "
                          "('00010', 'THM01', 'Y', '2010-01-01 00:00:00'), ('00010', 'THM02', 'N', '2010-01-01 00:00:00'), "
                          "('00400', 'PROBE', 'Y', '2010-01-01 00:00:00')"));
    c.exec(QStringLiteral("CREATE TABLE parm_meth_tmp1 (PARM_CD TEXT, METH_CD TEXT, PARM_METH_VLD_FG TEXT, PARM_METH_REV_DT TEXT)"));
    // Traced: 00400/PROBE 'N' is not taken, so the local Y row from 2010 stays; 00095/NEW01 'N' is
    // not appended; '00095 '/NEW02 'Y' is appended with its trailing space; 00010/thm01 meets
    // THM01 without case and overwrites it.
    c.exec(QStringLiteral("INSERT INTO parm_meth_tmp1 VALUES ('00400', 'PROBE', 'N', '2011-01-01 00:00:00'), "
                          "('00095', 'NEW01', 'N', '2011-01-01 00:00:00'), ('00095 ', 'NEW02', 'Y', '2011-01-01 00:00:00'), "
                          "('00010', 'thm01', 'Y', '2011-02-02 00:00:00')"));

    const MergeResult r = merge_parm_meth(c);
    // The one update is thm01 and the one append is NEW02.
    QCOMPARE(r.updated, 1);
    QCOMPARE(r.appended, 1);
    // Ordering by parm_meth_index puts the appended NEW02 after the two rows that were already
    // there.
    QCOMPARE(rowsOf(QStringLiteral("SELECT parm_cd, meth_cd, parm_meth_vld_fg, parm_meth_rev_dt FROM parm_meth ORDER BY parm_meth_index")),
             QStringList({QStringLiteral("00010|thm01|Y|2011-02-02 00:00:00"), QStringLiteral("00400|PROBE|Y|2010-01-01 00:00:00"),
                          QStringLiteral("00095 |NEW02|Y|2011-01-01 00:00:00")}));
    // The rows the national side marks not valid are deleted from the scratch table as well.
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM parm_meth_tmp1 WHERE parm_meth_vld_fg = 'N'")).toInt(), 0);
}

// An organisation marked not valid is not taken over, neither new nor over an existing row.
void TestQuarterlyMerge::invalidOrganisationsSkipped()
{
    const Connection c = db();
    c.exec(QStringLiteral("CREATE TABLE proto_org_tmp1 (proto_org_cd TEXT, proto_org_nm TEXT, proto_org_vld_fg TEXT, proto_org_rev_dt TEXT)"));
    // STATE is 'N' and keeps its local 'State agency' row; NEWN is 'N' and is never added; NEWY is
    // added; LOCAL is valid and ends up with the national name.
    c.exec(QStringLiteral("INSERT INTO proto_org_tmp1 VALUES ('STATE', 'Gone', 'N', '2015-01-01 00:00:00'), "
                          "('NEWN', 'Never', 'N', '2015-01-01 00:00:00'), ('NEWY', 'Taken', 'Y', '2015-01-01 00:00:00'), "
                          "('LOCAL', 'Local (national)', 'Y', '2015-01-01 00:00:00')"));
    merge_proto_org(c);
    QCOMPARE(rowsOf(QStringLiteral("SELECT proto_org_cd, proto_org_nm, proto_org_vld_fg FROM proto_org_cd "
                                   "WHERE proto_org_cd IN ('STATE', 'NEWN', 'NEWY', 'LOCAL') ORDER BY proto_org_cd")),
             QStringList({QStringLiteral("LOCAL|Local (national)|Y"), QStringLiteral("NEWY|Taken|Y"),
                          QStringLiteral("STATE|State agency|Y")}));
}

// The code is compared trimmed and the value as a number: the national "1.00" is the local "1".
void TestQuarterlyMerge::fixedValuesMatchedByNumber()
{
    const Connection c = db();
    c.exec(QStringLiteral("DELETE FROM fxd"));
    // A numeric value '1' carrying favourite -1, and a letter value 'A'.
    c.exec(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm, favorite, fxd_rev_dt) VALUES "
                          "('84164', '1', 'Old one', -1, '2014-06-01 10:00:00'), ('84164', 'A', 'Letter', 0, '2014-06-01 10:00:00')"));
    c.exec(QStringLiteral("CREATE TABLE fxd_tmp1 (PARM_CD TEXT, FXD_VA TEXT, FXD_NM TEXT, FXD_REV_DT TEXT)"));
    // Traced: '84164 '/'1.00' meets 84164/'1' (trimmed code, equal number) and overwrites it with
    // the national text but keeps favourite -1; 'a' meets 'A' without case; 2.5 and the 99999 row
    // have no match and are appended, even though 99999 shares the value 1.
    c.exec(QStringLiteral("INSERT INTO fxd_tmp1 VALUES ('84164 ', '1.00', 'One', '2014-07-01 00:00:00'), "
                          "('84164', '2.5', 'Two and a half', '2014-07-01 00:00:00'), ('84164', 'a', 'Letter (national)', '2014-07-01 00:00:00'), "
                          "('99999', '1', 'Other parameter', '2014-07-01 00:00:00')"));
    const MergeResult r = merge_fxd(c);
    QCOMPARE(r.updated, 2);
    QCOMPARE(r.appended, 2);
    // Ordering by rowid shows the two overwritten rows kept their places, and the two appends
    // follow them.
    QCOMPARE(rowsOf(QStringLiteral("SELECT parm_cd, fxd_va, fxd_nm, favorite FROM fxd ORDER BY rowid")),
             QStringList({QStringLiteral("84164 |1.00|One|-1"), QStringLiteral("84164|a|Letter (national)|0"),
                          QStringLiteral("84164|2.5|Two and a half|0"), QStringLiteral("99999|1|Other parameter|0")}));
}

void TestQuarterlyMerge::emptyLocalTableTakesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("scratchColumns");
    QTest::addColumn<QString>("scratchRow");
    QTest::newRow("fxd") << "fxd" << "parm_cd, fxd_va, fxd_nm, fxd_rev_dt" << "'00010', '1', 'x', '2030-01-01 00:00:00'";
    QTest::newRow("meth") << "meth" << "meth_cd, meth_nm, meth_rev_dt" << "'M1', 'x', '2030-01-01 00:00:00'";
    QTest::newRow("parm") << "parm" << "parm_cd, parm_nm, parm_rev_dt" << "'P1', 'x', '2030-01-01 00:00:00'";
    QTest::newRow("parm_meth") << "parm_meth" << "parm_cd, meth_cd, parm_meth_vld_fg, parm_meth_rev_dt"
                               << "'P1', 'M1', 'Y', '2030-01-01 00:00:00'";
    QTest::newRow("proto_org_cd") << "proto_org_cd" << "proto_org_cd, proto_org_nm, proto_org_vld_fg, proto_org_rev_dt"
                                  << "'O1', 'x', 'Y', '2030-01-01 00:00:00'";
}

void TestQuarterlyMerge::emptyLocalTableTakesNothing()
{
    QFETCH(QString, table);
    QFETCH(QString, scratchColumns);
    QFETCH(QString, scratchRow);
    const Connection c = db();
    // The organisation table's scratch name is proto_org_tmp1, not the table name plus "_tmp1" as
    // for the others.
    const QString scratch = table == QLatin1String("proto_org_cd") ? QStringLiteral("proto_org_tmp1") : table + QStringLiteral("_tmp1");
    // With the local table empty there is no newest local date to cut by; even a row dated 2030
    // must not be taken.
    c.exec(QStringLiteral("DELETE FROM [%1]").arg(table));
    c.exec(QStringLiteral("CREATE TABLE [%1] (%2)").arg(scratch, scratchColumns));
    c.exec(QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(scratch, scratchRow));
    // Every data row's table has a key here; a table missing from the map would yield an empty
    // std::function, and calling it would throw.
    const QHash<QString, std::function<MergeResult(const Connection&)>> merges{
        {QStringLiteral("fxd"), [](const Connection& d) { return merge_fxd(d); }},
        {QStringLiteral("meth"), [](const Connection& d) { return merge_meth(d); }},
        {QStringLiteral("parm"), [](const Connection& d) { return merge_parm(d); }},
        {QStringLiteral("parm_meth"), [](const Connection& d) { return merge_parm_meth(d); }},
        {QStringLiteral("proto_org_cd"), [](const Connection& d) { return merge_proto_org(d); }},
    };
    merges.value(table)(c);
    QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt(), 0);
}

// The disk fills while the merge writes: the local table keeps every row as it was, and the message
// names the table.
void TestQuarterlyMerge::failureHalfWayLeavesTheTable()
{
    {
        const Connection c = db();
        c.exec(QStringLiteral("CREATE TABLE hyd_event_cd_tmp1 (hyd_event_cd TEXT, hyd_event_nm TEXT)"));
        // The 3000 rows go in under one transaction and are committed together before the merge
        // begins.
        brix::db::Transaction tx(c);
        // The long names spread the rows over many pages, so the merge must write well past the
        // limit set below and is cut off partway.
        for (int i = 0; i < 3000; ++i)
            c.exec(QStringLiteral("INSERT INTO hyd_event_cd_tmp1 VALUES (:cd, :nm)"),
                   {{QStringLiteral("cd"), QStringLiteral("E%1").arg(i)},
                    {QStringLiteral("nm"), QStringLiteral("National event %1 with a long enough name to fill pages").arg(i)}});
        c.exec(QStringLiteral("UPDATE hyd_event_cd_tmp1 SET hyd_event_nm = 'changed' WHERE hyd_event_cd = 'E1'"));
        tx.commit();
    }
    const QStringList before = rowsOf(QStringLiteral("SELECT * FROM hyd_event_cd ORDER BY rowid"));
    // A non-empty table makes the comparison below prove that rows survived, and not that two
    // empty lists matched.
    QVERIFY(!before.isEmpty());
    QString message;
    {
        brixtest::FailingDisk disk;
        // The failing writes apply only while `disk` lives in this block; the checks after it run
        // on a working disk.
        disk.failWritesAfter(8192);
        // Only DbError is caught; any other exception fails the test, and a merge that throws
        // nothing leaves `message` empty so the check below fails.
        try {
            merge_code_table(db(), QStringLiteral("hyd_event_cd"));
        } catch (const brix::db::DbError& e) {
            message = e.message();
        }
        // Proves the limit was actually reached during the merge, so a merge that wrote too little
        // to fail cannot pass the test.
        QVERIFY(disk.failedWrites() > 0);
    }
    QVERIFY2(message.contains(QStringLiteral("hyd_event_cd")), qPrintable(message));
    // The same rows in the same rowid order as before, so nothing of the interrupted write
    // remains.
    QCOMPARE(rowsOf(QStringLiteral("SELECT * FROM hyd_event_cd ORDER BY rowid")), before);
}

void TestQuarterlyMerge::tnsnames()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tnsnames.ora"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Traced: a "# DBName = X" line names the database for the next alias line, with or without
    // spaces around '='; blank and whitespace-only lines and other comment lines are skipped;
    // OTHER has no DBName line before it and is left out. Each result is "alias:database".
    f.write("# National servers\n"
            "# DBName = AQUADB\n"
            "\n"
            "   \n"
            "FIELDSRV = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = field.example)(PORT = 1521)))\n"
            "#DBName=LABDB\n"
            "LABSRV=(DESCRIPTION=(ADDRESS=(HOST=lab.example)))\n"
            "OTHER = (DESCRIPTION = ())\n");
    f.close();
    // Starting with "stale" shows that the parser clears the list rather than appending to it.
    QStringList list{QStringLiteral("stale")};
    QVERIFY(parse_tnsnames(path, list));
    QCOMPARE(list, QStringList({QStringLiteral("FIELDSRV:AQUADB"), QStringLiteral("LABSRV:LABDB")}));
    // A missing file returns false and still leaves the list empty.
    QVERIFY(!parse_tnsnames(dir.filePath(QStringLiteral("missing.ora")), list));
    QVERIFY(list.isEmpty());
}

// The default tnsnames.ora is the one in the folder TNS_ADMIN names; without that variable there is no
// default (never a file at the root of the disk).
void TestQuarterlyMerge::tnsnamesDefaultPlace_data()
{
    // "unset" and "empty" both give no path; a trailing slash on the folder is not doubled.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("tnsAdmin");
    QTest::addColumn<QString>("path");
    QTest::newRow("unset") << false << QString() << QString();
    QTest::newRow("empty") << true << QString() << QString();
    QTest::newRow("folder") << true << "/opt/oracle/network/admin" << "/opt/oracle/network/admin/tnsnames.ora";
    QTest::newRow("folder with a slash") << true << "/opt/oracle/admin/" << "/opt/oracle/admin/tnsnames.ora";
}
void TestQuarterlyMerge::tnsnamesDefaultPlace()
{
    QFETCH(bool, set);
    QFETCH(QString, tnsAdmin);
    QFETCH(QString, path);
    // Both the value and whether it was set are kept, since an empty TNS_ADMIN is a different case
    // from an unset one.
    const QByteArray kept = qgetenv("TNS_ADMIN");
    const bool wasSet = qEnvironmentVariableIsSet("TNS_ADMIN");
    if (set)
        qputenv("TNS_ADMIN", tnsAdmin.toLocal8Bit());
    else
        qunsetenv("TNS_ADMIN");
    const QString found = tns_admin_path();
    // The environment is restored before QCOMPARE, because a failing QCOMPARE returns at once and
    // would leave TNS_ADMIN changed for the tests that follow.
    if (wasSet)
        qputenv("TNS_ADMIN", kept);
    else
        qunsetenv("TNS_ADMIN");
    QCOMPARE(found, path);
}

// DBQ= and SERVER= take the choice; other lines, and the file's line ends, stay; no TMP.dsn is left.
void TestQuarterlyMerge::dsnRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YARB.dsn"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CRLF line ends and an empty UID= line, which the rewrite has to leave as they are.
    f.write("[ODBC]\r\nDRIVER=Some Driver\r\nDBQ=OLD\r\nSERVER=OLD\r\nUID=\r\n");
    f.close();
    // The server and database are given with surrounding spaces; the expected file shows them
    // written trimmed.
    rewrite_yarb_dsn(path, QStringLiteral(" FIELDSRV "), QStringLiteral("AQUADB "));
    // A byte comparison, so a change of line ends or of any other line fails the test.
    QCOMPARE(brixtest::fileBytes(path), QByteArray("[ODBC]\r\nDRIVER=Some Driver\r\nDBQ=AQUADB\r\nSERVER=FIELDSRV\r\nUID=\r\n"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("TMP.dsn"))));
}

void TestQuarterlyMerge::dsnMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YARB.dsn"));
    QString message;
    // std::exception catches any standard exception; if nothing is thrown, `message` stays empty
    // and the check below fails.
    try {
        rewrite_yarb_dsn(path, QStringLiteral("FIELDSRV"), QStringLiteral("AQUADB"));
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(path) && message.contains(QStringLiteral("not found")), qPrintable(message));
    // Neither the DSN nor its temporary file may be created when the DSN is missing.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("TMP.dsn"))));
}

QTEST_MAIN(TestQuarterlyMerge)
#include "test_quarterly_merge.moc"
