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
