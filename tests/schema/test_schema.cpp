// The database as the upgrade makes it: every table and column the programs use, upgrades that keep
// rows, and keys that are never handed out twice.

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QFile>
#include <QtTest>

#include "../../src/outside/Abernel/updatedbsrc.h"

using brix::db::Connection;

class TestSchema : public QObject {
    Q_OBJECT

    static QString password()
    {
        QString pw;
        access_db_password(pw);
        return pw;
    }

    // The shipped steps up to and including `last`.
    static QList<SchemaStep> stepsUpTo(int last)
    {
        QList<SchemaStep> steps;
        for (const SchemaStep& s : schema_steps())
            if (s.number <= last)
                steps << s;
        return steps;
    }

private slots:
    void everyColumnTheProgramsUseExists()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QFile f(QStringLiteral(BRIX_FIXTURES "/schema_columns.tsv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList missing;
        int checked = 0;
        QHash<QString, QSet<QString>> columns;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList tc = line.split(QLatin1Char('\t'));
            const QString table = tc.at(0).toLower();
            if (!columns.contains(table)) {
                QSet<QString> names;
                const auto rs = db.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tc.at(0)));
                for (int r = 0; r < rs.count(); ++r)
                    names.insert(rs.text(r, QStringLiteral("name")).toLower());
                columns.insert(table, names);
            }
            if (!columns.value(table).contains(tc.at(1).toLower()))
                missing << tc.at(0) + QLatin1Char('.') + tc.at(1);
            ++checked;
        }
        QVERIFY(checked > 900);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
    }

    void upgradeFromTheFirstVersionKeepsRows()
    {
        brixtest::TempProgram program;
        const QList<SchemaStep> steps = schema_steps();
        QVERIFY(steps.size() >= 2);
        UpgradeResult r = upgrade_database(program.dbPath(), password(), true, steps.mid(0, 1));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.toVersion, 1);
        program.db().exec(QStringLiteral("INSERT INTO configure (configure_cd, last_synch_dt) VALUES ('qrtly_updt', '2024-07-04 14:05:00')"));
        brix::db::closeAllConnections();

        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QCOMPARE(db.scalar(QStringLiteral("SELECT last_synch_dt FROM configure WHERE configure_cd = 'qrtly_updt'")).toString(),
                 QStringLiteral("2024-07-04 14:05:00"));
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), steps.last().number);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM updates_log")).toInt(), steps.size());
    }

    // Each step's text is read only when it is applied; its log row still says which step it was.
    void theLogNamesEachStepByItsFirstComment()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const auto log = program.db().select(QStringLiteral("SELECT version, Comments FROM updates_log ORDER BY version"));
        const QList<SchemaStep> steps = schema_steps();
        QCOMPARE(log.count(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            QFile f(qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/schema/") + steps.at(i).name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString first = QString::fromUtf8(f.readLine()).trimmed();
            QCOMPARE(log.text(i, QStringLiteral("version")), schema_version_text(steps.at(i).number));
            QCOMPARE(log.text(i, QStringLiteral("Comments")), first.mid(2).trimmed());
        }
    }

    // A failing step leaves the database at the step before it, whole.
    void aFailingStepChangesNothing()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int before = program.db().scalar(QStringLiteral("PRAGMA user_version")).toInt();
        QList<SchemaStep> steps = schema_steps();
        SchemaStep bad;
        bad.number = before + 1;
        bad.name = QStringLiteral("999_bad.sql");
        bad.sql = QStringLiteral("CREATE TABLE half_made (x); INSERT INTO no_such_table VALUES (1);");
        steps << bad;
        const UpgradeResult r = upgrade_database(program.dbPath(), password(), false, steps);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        const Connection db = program.db();
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), before);
        QVERIFY(!db.tableExists(QStringLiteral("half_made")));
    }

    void idsAreNeverHandedOutTwice_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("insert");
        QTest::newRow("qw_sample") << "qw_sample" << "qw_sample_id" << "INSERT INTO qw_sample (site_id) VALUES (1)";
        QTest::newRow("gw_level") << "gw_level" << "WLSAMPLEINDEX" << "INSERT INTO gw_level (site_id) VALUES (1)";
        QTest::newRow("LU_ZELLASR") << "LU_ZELLASR" << "ASRIndex" << "INSERT INTO LU_ZELLASR (qw_sample_id) VALUES (1)";
        QTest::newRow("sitefile") << "sitefile" << "site_id" << "INSERT INTO sitefile (site_no) VALUES ('x')";
        QTest::newRow("qw_subsample_gw") << "qw_subsample_gw" << "qw_subsample_gw_id"
                                         << "INSERT INTO qw_subsample_gw (qw_subsample_id) VALUES (1)";
        // Buffer rows copied from another sample carry everything but this index, so it must be handed out.
        QTest::newRow("qw_sample_fldparm_ph_rdngs")
            << "qw_sample_fldparm_ph_rdngs" << "ph_cal_index"
            << "INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc) VALUES (1, 'alkphcal', 1)";
    }
    void idsAreNeverHandedOutTwice()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, insert);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        db.exec(insert);
        const qint64 first = db.lastInsertId();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(table, key), {{QStringLiteral("id"), first}});
        db.exec(insert);
        QVERIFY(db.lastInsertId() > first);
    }

    // Rows written at schema 5 come through the later steps whole: the readings' ids and texts, the
    // other readings of a well purge (stored as numbers then) as text, the buffer rows' indexes.
    void upgradeFromVersion5KeepsRowsAndValues()
    {
        brixtest::TempProgram program;
        const QList<SchemaStep> upToFive = stepsUpTo(5);
        QCOMPARE(upToFive.size(), 5);
        UpgradeResult r = upgrade_database(program.dbPath(), password(), true, upToFive);
        QVERIFY2(r.ok, qPrintable(r.message));
        {
            const Connection old = program.db();
            old.execScript(QStringLiteral(
                "INSERT INTO qw_subsample_gw (qw_subsample_gw_id, qw_subsample_id, qw_sample_id, use_calc_fg, ph_va, wt_va,"
                " chl_va, othr_1_va, othr_2_va, othr_3_va, othr_4_va, othr_5_va, Gwsamplingpointdesc) VALUES"
                " (4, 1, 20, -1, '7.50', '12.0', 3.5, 7.0, 7.25, 'dry', NULL, -0.125, 'tap'),"
                " (9, 1, 21, 0, '7.40', NULL, NULL, 120, NULL, NULL, 0.1, NULL, NULL);"
                "INSERT INTO qw_subsample_gw (qw_subsample_gw_id, qw_subsample_id) VALUES (15, 1);"
                "DELETE FROM qw_subsample_gw WHERE qw_subsample_gw_id = 15;"
                "INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, ph_cal_index)"
                " VALUES (20, 'alkphcal', 1, '4.00', 40), (20, 'alkphcal', 2, '7.00', 41), (20, 'alkphcal', 3, '10.00', NULL),"
                " (21, 'alkphcal', 1, '4.01', 40), (21, 'alkphcal', 2, '7.01', 41);"
                "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES"
                " (20, 'phfldparm1', '00400', '7.50'), (20, '', '00010', '12.0');"));
        }
        brix::db::closeAllConnections();

        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), schema_steps().last().number);

        const auto gw = db.select(QStringLiteral(
            "SELECT qw_subsample_gw_id, qw_sample_id, use_calc_fg, ph_va, wt_va, chl_va, othr_1_va, othr_2_va, othr_3_va,"
            " othr_4_va, othr_5_va, typeof(othr_1_va) AS t1, Gwsamplingpointdesc FROM qw_subsample_gw ORDER BY 1"));
        QCOMPARE(gw.count(), 2);
        const QStringList expected[] = {
            {"4", "20", "-1", "7.50", "12.0", "3.5", "7", "7.25", "dry", "", "-0.125", "text", "tap"},
            {"9", "21", "0", "7.40", "", "", "120", "", "", "0.1", "", "text", ""},
        };
        for (int row = 0; row < 2; ++row) {
            QStringList got;
            for (int c = 0; c < gw.columns().size(); ++c)
                got << (gw.value(row, c).isNull() ? QString() : gw.value(row, c).toString());
            QCOMPARE(got, expected[row]);
        }
        db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id) VALUES (1)"));
        QVERIFY(db.lastInsertId() > 15);

        // Rows keep their index; where two shared one the first keeps it; every row has its own.
        const auto ph = db.select(QStringLiteral("SELECT qw_sample_id, TableLoc, table_va, ph_cal_index "
                                                 "FROM qw_sample_fldparm_ph_rdngs ORDER BY qw_sample_id, TableLoc"));
        QCOMPARE(ph.count(), 5);
        QStringList tables;
        QSet<qlonglong> indexes;
        for (int i = 0; i < ph.count(); ++i) {
            tables << ph.text(i, QStringLiteral("table_va"));
            QVERIFY(!ph.value(i, QStringLiteral("ph_cal_index")).isNull());
            indexes.insert(ph.value(i, QStringLiteral("ph_cal_index")).toLongLong());
        }
        QCOMPARE(tables, QStringList({"4.00", "7.00", "10.00", "4.01", "7.01"}));
        QCOMPARE(indexes.size(), 5);
        QCOMPARE(ph.value(0, QStringLiteral("ph_cal_index")).toInt(), 40);
        QCOMPARE(ph.value(1, QStringLiteral("ph_cal_index")).toInt(), 41);

        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(fld_va, '|') FROM (SELECT fld_va FROM qw_sample_fldparm "
                                          "WHERE qw_sample_id = 20 ORDER BY qwsample_fldparm_id)"))
                     .toString(),
                 QStringLiteral("7.50|12.0"));
    }

    // The agency list of a new database is the agency's own code and invented partners. A database made
    // earlier keeps each of its earlier default agencies that a level, a well's level defaults or a site
    // names, or that its user made a favourite, and loses the others; rows of its own stay.
    void agencyListInventedAndEarlierRowsKeptWhereUsed()
    {
        const QStringList partners{"Pelno", "Quarn", "Torbk", "Velis", "Wuzo", "Ysmar"};
        const auto agencies = [](const Connection& db) {
            QStringList out;
            const auto rs = db.select(QStringLiteral("SELECT agency_cd FROM agency ORDER BY agency_cd"));
            for (int i = 0; i < rs.count(); ++i)
                out << rs.text(i, QStringLiteral("agency_cd"));
            return out;
        };
        {
            brixtest::TempProgram fresh;
            QVERIFY(fresh.makeDatabase());
            QCOMPARE(agencies(fresh.db()), partners);
        }
        brixtest::TempProgram program;
        const QList<SchemaStep> upToTen = stepsUpTo(10);
        QVERIFY(upgrade_database(program.dbPath(), password(), true, upToTen).ok);
        {
            // Stand-ins shaped as the earlier default rows were ("US" codes, "U.S. " names), and one of the
            // user's own.
            const Connection old = program.db();
            old.execScript(QStringLiteral(
                "INSERT INTO agency (agency_cd, agency_nm, favorite) VALUES"
                " ('USAAA', 'U.S. Alder Board', 0), ('USBBB', 'U.S. Birch Office', 0), ('USCCC', 'U.S. Cedar Office', 0),"
                " ('USDDD', 'U.S. Dogwood Office', -1), ('USEEE', 'U.S. Elm Office', 0), ('MINE', 'Our own partner', 0);"
                "INSERT INTO sitefile (agency_cd, site_no) VALUES ('USCCC', '0001');"
                "INSERT INTO gw_level (site_id, C247) VALUES (1, 'usaaa ');"
                "INSERT INTO gw_lvl_default (site_id, C247) VALUES (1, 'USBBB');"));
        }
        brix::db::closeAllConnections();
        QVERIFY(program.makeDatabase());
        QCOMPARE(agencies(program.db()), (QStringList{"MINE", "Pelno", "Quarn", "Torbk", "USAAA", "USBBB", "USCCC", "USDDD",
                                                      "Velis", "Wuzo", "Ysmar"}));
    }

    // The default media types and time datums a database made earlier holds under longer names are renamed
    // to the short names a new database ships, the media lots filed under such a type with them; a name
    // the user changed, and every other row, stays.
    void longDefaultNamesShortenedWhereTheyAreStill()
    {
        const auto names = [](const Connection& db, const QString& sql) {
            QStringList out;
            const auto rs = db.select(sql);
            for (int i = 0; i < rs.count(); ++i)
                out << rs.value(i, 0).toString();
            return out;
        };
        const QString types = QStringLiteral("SELECT mediaType FROM FLU_AGARMEDIATYPE ORDER BY rowid");
        const QString lots = QStringLiteral("SELECT mediatype FROM LU_BIOAGARINFO ORDER BY AgarTypeIndex");
        const QString zones = QStringLiteral("SELECT tz_cd || '=' || tz_nm FROM tz_cd WHERE tz_cd IN ('HST', 'UTC', 'EST') "
                                             "ORDER BY tz_cd");
        QStringList freshTypes, freshZones;
        {
            brixtest::TempProgram fresh;
            QVERIFY(fresh.makeDatabase());
            freshTypes = names(fresh.db(), types);
            freshZones = names(fresh.db(), zones);
        }
        QCOMPARE(freshZones, (QStringList{"EST=Eastern Standard Time", "HST=Hawaii-Aleutian Std Time", "UTC=Coordinated Univ. Time"}));

        brixtest::TempProgram program;
        const QList<SchemaStep> upToTwelve = stepsUpTo(12);
        QVERIFY(upgrade_database(program.dbPath(), password(), true, upToTwelve).ok);
        {
            // The rows as the earlier default database held them, one type renamed by the user, and lots.
            const Connection old = program.db();
            old.execScript(QStringLiteral(
                "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Modified mTEC agar' WHERE mediaType = 'Mod. mTEC agar';"
                "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'm-Endo broth, ampoules' WHERE mediaType = 'm-Endo ampoules';"
                "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Pre-poured plates' WHERE mediaType = 'Prepoured plate';"
                "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Defined-substrate reagent' WHERE mediaType = 'DST reagent';"
                "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Buffered water, ours' WHERE mediaType = 'Dilution buffer';"
                "UPDATE tz_cd SET tz_nm = 'Hawaii-Aleutian Standard Time' WHERE tz_cd = 'HST';"
                "UPDATE tz_cd SET tz_nm = 'Coordinated Universal Time' WHERE tz_cd = 'UTC';"
                "INSERT INTO LU_BIOAGARINFO (mediatype, lot_num) VALUES ('Defined-substrate reagent ', 'R-1'), "
                "('m-FC agar', 'F-1'), ('Buffered water, ours', 'B-1');"));
        }
        brix::db::closeAllConnections();
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QStringList expected = freshTypes;
        expected.replaceInStrings(QStringLiteral("Dilution buffer"), QStringLiteral("Buffered water, ours"));
        QCOMPARE(names(db, types), expected);
        QCOMPARE(names(db, lots), (QStringList{"DST reagent", "m-FC agar", "Buffered water, ours"}));
        QCOMPARE(names(db, zones), freshZones);
    }

    // A media lot follows its type to the short name only where the type row itself was renamed, whatever
    // the case the lot was typed in. The list here: the default "Modified mTEC agar" (renamed), an earlier
    // "Defined-substrate reagent" beside the user's own "DST reagent" (the short name taken: the row stays),
    // and "PRE-POURED PLATES" (not the default spelling: the row stays). A database that ran step 013 as
    // it was first shipped (tests/fixtures/schema_013_earlier.sql) had the lots of the default spellings
    // moved even where the row stayed, and the other cases left: a later step renames the lots the rename
    // missed, and names in the log the moved ones, which nothing tells from lots filed there before.
    void mediaLotsFollowTheirTypeRow_data()
    {
        QTest::addColumn<bool>("earlierStep");
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<QString>("note");  // after the comment in the log line of the step that repairs
        const QStringList kept{"101=Mod. mTEC agar", "102=Mod. mTEC agar", "103=DST reagent"};
        QTest::newRow("upgraded from schema 12")
            << false
            << kept + QStringList{"104=Defined-substrate reagent", "105=defined-substrate REAGENT", "106=Pre-poured plates",
                                  "107=pre-poured plates"}
            << QString();
        QTest::newRow("step 013 ran as first shipped")
            << true
            << kept + QStringList{"104=DST reagent", "105=defined-substrate REAGENT", "106=Prepoured plate", "107=pre-poured plates"}
            << QStringLiteral(" Media lots under \"Prepoured plate\" that step 013 may have moved there from \"Pre-poured plates\", "
                              "left as they are: AgarTypeIndex 106. Media lots under \"DST reagent\" that step 013 may have "
                              "moved there from \"Defined-substrate reagent\", left as they are: AgarTypeIndex 103, 104.");
    }
    void mediaLotsFollowTheirTypeRow()
    {
        QFETCH(bool, earlierStep);
        QFETCH(QStringList, lots);
        QFETCH(QString, note);
        brixtest::TempProgram program;
        const QList<SchemaStep> upToTwelve = stepsUpTo(12);
        QVERIFY(upgrade_database(program.dbPath(), password(), true, upToTwelve).ok);
        program.db().execScript(QStringLiteral(
            "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Modified mTEC agar' WHERE mediaType = 'Mod. mTEC agar';"
            "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Defined-substrate reagent' WHERE mediaType = 'DST reagent';"
            "INSERT INTO FLU_AGARMEDIATYPE (mediaType, ShowPrepDate, ShowPourDate) VALUES ('DST reagent', -1, -1);"
            "UPDATE FLU_AGARMEDIATYPE SET mediaType = 'PRE-POURED PLATES' WHERE mediaType = 'Prepoured plate';"
            "INSERT INTO LU_BIOAGARINFO (AgarTypeIndex, mediatype, lot_num) VALUES"
            " (101, 'modified MTEC agar', 'M-1'), (102, 'Modified mTEC agar ', 'M-2'), (103, 'DST reagent', 'D-1'),"
            " (104, 'Defined-substrate reagent', 'D-2'), (105, 'defined-substrate REAGENT', 'D-3'),"
            " (106, 'Pre-poured plates', 'P-1'), (107, 'pre-poured plates', 'P-2');"));
        if (earlierStep) {
            SchemaStep earlier;
            earlier.number = 13;
            earlier.name = QStringLiteral("013_reference_widths.sql");
            earlier.file = QStringLiteral(BRIX_FIXTURES "/schema_013_earlier.sql");
            const UpgradeResult r = upgrade_database(program.dbPath(), password(), false, upToTwelve + QList<SchemaStep>{earlier});
            QVERIFY2(r.ok && r.toVersion == 13, qPrintable(r.message));
        }
        brix::db::closeAllConnections();
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QStringList got;
        const auto rs = db.select(QStringLiteral("SELECT AgarTypeIndex || '=' || mediatype FROM LU_BIOAGARINFO ORDER BY AgarTypeIndex"));
        for (int i = 0; i < rs.count(); ++i)
            got << rs.value(i, 0).toString();
        QCOMPARE(got, lots);
        // The log line of the step that repairs carries the note.
        SchemaStep repair;
        for (const SchemaStep& s : schema_steps())
            if (s.name == QLatin1String("015_media_lot_types.sql"))
                repair = s;
        QVERIFY(!repair.file.isEmpty());
        QFile f(repair.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString comment = QString::fromUtf8(f.readLine()).trimmed().mid(2).trimmed();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Comments FROM updates_log WHERE version = :v"),
                           {{QStringLiteral("v"), schema_version_text(repair.number)}})
                     .toString(),
                 comment + note);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).toInt(), 0);
    }

    // A database made new and one brought up from schema 5 with rows in it end with the same tables,
    // columns and indexes.
    void freshAndUpgradedSchemasAgree()
    {
        auto schemaOf = [](const Connection& db) {
            QStringList lines;
            const auto rs = db.select(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                     "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY type, name"));
            for (int i = 0; i < rs.count(); ++i)
                lines << QStringList{rs.text(i, QStringLiteral("type")), rs.text(i, QStringLiteral("name")),
                                     rs.text(i, QStringLiteral("tbl_name")), rs.text(i, QStringLiteral("sql"))}
                             .join(QLatin1Char('|'));
            return lines;
        };
        QStringList fresh;
        {
            brixtest::TempProgram program;
            QVERIFY(program.makeDatabase());
            fresh = schemaOf(program.db());
        }
        brixtest::TempProgram program;
        const QList<SchemaStep> upToFive = stepsUpTo(5);
        QVERIFY(upgrade_database(program.dbPath(), password(), true, upToFive).ok);
        program.db().execScript(QStringLiteral(
            "INSERT INTO qw_subsample_gw (qw_subsample_id, othr_1_va) VALUES (1, 2.5);"
            "INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc) VALUES (1, 'alkphcal', 1);"));
        brix::db::closeAllConnections();
        QVERIFY(program.makeDatabase());
        const QStringList upgraded = schemaOf(program.db());
        QVERIFY(fresh.size() > 100);
        QCOMPARE(upgraded, fresh);
    }

    // The readings of a well purge and of a cross section share their columns' meaning, and their type.
    void readingColumnsHaveOneTypeInBothLogs()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        auto types = [&](const QString& table) {
            QHash<QString, QString> t;
            const auto rs = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            for (int i = 0; i < rs.count(); ++i)
                t.insert(rs.text(i, QStringLiteral("name")), rs.text(i, QStringLiteral("type")));
            return t;
        };
        const auto gw = types(QStringLiteral("qw_subsample_gw"));
        const auto sw = types(QStringLiteral("qw_subsample_sw"));
        for (const char* column : {"ph_va", "sc_va", "do_va", "wt_va", "tur_va", "othr_1_va", "othr_2_va", "othr_3_va",
                                   "othr_4_va", "othr_5_va"}) {
            const QString c = QLatin1String(column);
            QCOMPARE(gw.value(c), QStringLiteral("TEXT"));
            QCOMPARE(sw.value(c), QStringLiteral("TEXT"));
        }
    }

    void oneFieldResultPerSampleAndLocation()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const QString ins = QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, fld_va) VALUES (1, :loc, '7.50')");
        db.exec(ins, {{QStringLiteral("loc"), QStringLiteral("scfldparm1")}});
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, db.exec(ins, {{QStringLiteral("loc"), QStringLiteral("SCFLDPARM1")}}));
        // Rows not yet given a location may stand side by side.
        db.exec(ins, {{QStringLiteral("loc"), QString(QLatin1String(""))}});
        db.exec(ins, {{QStringLiteral("loc"), QString(QLatin1String(""))}});
        // A reading keeps the text it was stored with.
        QCOMPARE(db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE parm_form_loc = 'scfldparm1'")).toString(),
                 QStringLiteral("7.50"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
