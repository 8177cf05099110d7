// The counting-tray tables as the upgrade leaves them: the 51-well tray's lower limits are the tray
// maker's published ones in a new database and in one already in use, nothing else in either table
// moves, and the generator in scripts/gen writes what the database holds.

#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include "../../src/outside/Abernel/updatedbsrc.h"

using brix::db::Connection;

namespace {

QString password()
{
    QString pw;
    access_db_password(pw);
    return pw;
}

QString cell(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble(), 'f', 1);
}

// One line per row, "table L S MPN UCL LCL RMK", numbers with one decimal as the tables are published.
QStringList rowsOf(const Connection& db, const QString& table, const QString& columns = QStringLiteral("MPN, UCL, LCL"))
{
    QStringList lines;
    const auto rs = db.select(QStringLiteral("SELECT L_Well, S_Well, %1, RMK FROM %2 ORDER BY L_Well, S_Well")
                                  .arg(columns, table));
    for (int r = 0; r < rs.count(); ++r) {
        QStringList line{table, rs.value(r, 0).toString(), rs.value(r, 1).toString()};
        for (int c = 2; c < rs.columns().size() - 1; ++c)
            line << cell(rs.value(r, c));
        line << rs.text(r, QStringLiteral("RMK"));
        lines << line.join(QLatin1Char(' '));
    }
    return lines;
}

QString lcl(const Connection& db, int wells)
{
    return cell(db.scalar(QStringLiteral("SELECT LCL FROM FLU_QTRAY200 WHERE L_Well = :k AND S_Well = 0"),
                          {{QStringLiteral("k"), wells}}));
}

}  // namespace

class TestTrayTables : public QObject {
    Q_OBJECT

private slots:
    void publishedLowerLimits_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::newRow("new database") << false;
        QTest::newRow("database in use at schema 8") << true;
    }
    void publishedLowerLimits()
    {
        QFETCH(bool, inUse);
        brixtest::TempProgram program;
        QStringList unchanged;
        if (inUse) {
            QList<SchemaStep> upToEight;
            for (const SchemaStep& s : schema_steps())
                if (s.number <= 8)
                    upToEight << s;
            const UpgradeResult r = upgrade_database(program.dbPath(), password(), true, upToEight);
            QVERIFY2(r.ok, qPrintable(r.message));
            const Connection old = program.db();
            // What was shipped at schema 8: 3 wells took the 4-well lower limit, 10 wells 11's, 50 wells 51's.
            QCOMPARE(lcl(old, 4), QStringLiteral("1.1"));
            QCOMPARE(lcl(old, 11), QStringLiteral("6.1"));
            QCOMPARE(lcl(old, 51), QStringLiteral("135.8"));
            // The 51-well row is not in the published table and keeps its values; the other tray keeps all.
            unchanged = rowsOf(old, QStringLiteral("FLU_QTRAY200"), QStringLiteral("MPN, UCL")).mid(51)
                        + rowsOf(old, QStringLiteral("FLU_QTRAY2000"));
            old.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 1)"));
            brix::db::closeAllConnections();
        }
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();

        const QList<std::pair<int, const char*>> published{
            {0, "0.0"}, {1, "0.3"}, {2, "0.6"}, {3, "1.1"}, {10, "6.1"}, {50, "135.8"}, {51, "146.1"}};
        for (const auto& [wells, limit] : published)
            QVERIFY2(lcl(db, wells) == QLatin1String(limit),
                     qPrintable(QStringLiteral("%1 wells: %2, published %3").arg(wells).arg(lcl(db, wells), limit)));

        // The lower limits rise with the wells and stay below the MPN.
        const auto rs = db.select(QStringLiteral("SELECT L_Well, MPN, LCL FROM FLU_QTRAY200 ORDER BY L_Well"));
        QCOMPARE(rs.count(), 52);
        for (int r = 1; r < rs.count(); ++r) {
            QVERIFY2(rs.value(r, 2).toDouble() > rs.value(r - 1, 2).toDouble(), qPrintable(rs.value(r, 0).toString()));
            QVERIFY2(rs.value(r, 2).toDouble() < rs.value(r, 1).toDouble(), qPrintable(rs.value(r, 0).toString()));
        }

        if (inUse) {
            QCOMPARE(rowsOf(db, QStringLiteral("FLU_QTRAY200"), QStringLiteral("MPN, UCL")).mid(51)
                         + rowsOf(db, QStringLiteral("FLU_QTRAY2000")),
                     unchanged);
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt(), 1);
        }
    }

    // The 51-well tray for 0 to 50 positive wells reads as its maker publishes it, digit for digit, in a
    // new database and in one upgraded from the step before; with no positive well the MPN prints "<1".
    void publishedTable_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("new database") << false;
        QTest::newRow("upgraded from the step before") << true;
    }
    void publishedTable()
    {
        QFETCH(bool, upgraded);
        const QString source = qEnvironmentVariable("BRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QFile csv(source + QStringLiteral("/scripts/gen/tray51-published.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList published;
        for (const QByteArray& line : csv.readAll().split('\n').mid(1))
            if (!line.trimmed().isEmpty())
                published << QString::fromUtf8(line.trimmed());
        QCOMPARE(published.size(), 51);

        brixtest::TempProgram program;
        if (upgraded) {
            QList<SchemaStep> before;
            const QList<SchemaStep> all = schema_steps();
            for (const SchemaStep& s : all)
                if (s.number < all.last().number)
                    before << s;
            const UpgradeResult r = upgrade_database(program.dbPath(), password(), true, before);
            QVERIFY2(r.ok, qPrintable(r.message));
            brix::db::closeAllConnections();
        }
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const auto rs = db.select(QStringLiteral("SELECT L_Well, MPN, LCL, UCL, RMK FROM FLU_QTRAY200 WHERE L_Well <= 50 ORDER BY L_Well"));
        QStringList held;
        for (int r = 0; r < rs.count(); ++r) {
            const QString mpn = rs.text(r, QStringLiteral("RMK")) == QLatin1String("<")
                                    ? QStringLiteral("<") + QString::number(rs.value(r, 1).toDouble(), 'f', 0)
                                    : cell(rs.value(r, 1));
            held << QStringLiteral("%1,%2,%3,%4").arg(rs.value(r, 0).toString(), mpn, cell(rs.value(r, 2)), cell(rs.value(r, 3)));
        }
        QCOMPARE(held, published);
        QCOMPARE(rowsOf(db, QStringLiteral("FLU_QTRAY200")).last(), QStringLiteral("FLU_QTRAY200 51 0 200.5 NULL 146.1 >"));
    }

    // Regenerating the tables gives the rows the database holds after every step.
    void generatorWritesWhatTheDatabaseHolds()
    {
        const QString source = qEnvironmentVariable("BRIX_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QProcess gen;
        gen.start(QStringLiteral("python3"), {source + QStringLiteral("/scripts/gen/tray_tables.py")});
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 0);
        QStringList generated;
        static const QRegularExpression insert(
            QStringLiteral("^INSERT INTO (\\w+) \\(L_Well, S_Well, MPN, UCL, LCL, RMK\\) VALUES "
                           "\\((\\d+), (\\d+), ([\\d.]+|NULL), ([\\d.]+|NULL), ([\\d.]+|NULL), '([^']*)'\\);$"));
        for (const QByteArray& raw : gen.readAllStandardOutput().split('\n')) {
            const auto m = insert.match(QString::fromUtf8(raw));
            if (!m.hasMatch())
                continue;
            QStringList line;
            for (int i = 1; i <= 7; ++i)
                line << m.captured(i);
            generated << line.join(QLatin1Char(' '));
        }

        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QCOMPARE(generated, rowsOf(db, QStringLiteral("FLU_QTRAY200")) + rowsOf(db, QStringLiteral("FLU_QTRAY2000")));
    }
};

QTEST_MAIN(TestTrayTables)
#include "test_tray_tables.moc"
