// The database layer on real SQLCipher files.

#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "support/failvfs.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

using namespace brix::db;

class TestDb : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    Connection makeDb(const QString& name, const QString& pw = QStringLiteral("pw-1"))
    {
        Connection c = Connection::createFile(path(name), pw);
        c.execScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, "
                                    "flag INTEGER NOT NULL DEFAULT 0, dt TEXT, va REAL);"));
        return c;
    }

    static QString errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DbError& e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void cleanup() { closeAllConnections(); }

    void connectionString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("password");
        QTest::newRow("original form") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/brix7_db.accdb;Jet OLEDB:Engine Type=5;"
                                          "Jet OLEDB:Database Password=\"se;cret\";"
                                       << "/data/brix7_db.accdb" << "se;cret";
        QTest::newRow("doubled quote") << "Data Source=/a b/x.db;Jet OLEDB:Database Password=\"say \"\"hi\"\"\";"
                                       << "/a b/x.db" << "say \"hi\"";
        QTest::newRow("quoted path with ;") << "data source=\"/odd;dir/x.db\";JET OLEDB:DATABASE PASSWORD='p'"
                                            << "/odd;dir/x.db" << "p";
        QTest::newRow("no password") << "Data Source=x.db" << "x.db" << "";
    }
    void connectionString()
    {
        QFETCH(QString, text);
        const ConnectionString cs = ConnectionString::parse(text);
        QTEST(cs.dataSource, "source");
        QTEST(cs.password, "password");
    }

    void roundTripAndTypes()
    {
        Connection c = makeDb(QStringLiteral("types.db"));
        const QDateTime when(QDate(2024, 7, 4), QTime(14, 5, 59));
        c.exec(QStringLiteral("INSERT INTO t (name, flag, dt, va) VALUES (:name, :flag, :dt, :va)"),
               {{"name", QStringLiteral("Grüße 'µ'")}, {"flag", true}, {"dt", when}, {"va", 2.5}});
        c.exec(QStringLiteral("INSERT INTO t (name, flag, dt, va) VALUES (:name, :flag, :dt, :va)"),
               {{"name", QVariant()}, {"flag", false}, {"dt", QVariant()}, {"va", QVariant()}});
        closeAllConnections();

        Connection again = Connection::openFile(path(QStringLiteral("types.db")), QStringLiteral("pw-1"));
        const RowSet rs = again.select(QStringLiteral("SELECT name, flag, dt, va FROM t ORDER BY id"));
        QCOMPARE(rs.count(), 2);
        QCOMPARE(rs.text(0, "NAME"), QStringLiteral("Grüße 'µ'"));
        QCOMPARE(rs.value(0, "flag").toInt(), -1);  // yes is -1
        QCOMPARE(rs.value(1, "flag").toInt(), 0);
        QCOMPARE(rs.text(0, "dt"), QStringLiteral("2024-07-04 14:05:59"));
        QCOMPARE(rs.value(0, "va").toDouble(), 2.5);
        QVERIFY(rs.value(1, "name").isNull());
        QCOMPARE(rs.text(1, "name"), QString());
        // Text compares without regard to case, as the original engine did.
        QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name = :n"), {{"n", QStringLiteral("GRÜSSE 'µ'")}}).toInt(), 0);
        QCOMPARE(again.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name LIKE 'grü%'")).toInt(), 1);
    }

    void parameterErrors()
    {
        Connection c = makeDb(QStringLiteral("params.db"));
        QVERIFY(errorOf([&] { c.exec(QStringLiteral("INSERT INTO t (name) VALUES (:missing)")); }).contains("missing"));
        QVERIFY(!errorOf([&] { c.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {{"x", 1}}); }).isEmpty());
        // A user's text never becomes SQL: a second statement in one call is refused.
        QVERIFY(!errorOf([&] { c.exec(QStringLiteral("DELETE FROM t; DROP TABLE t")); }).isEmpty());
        QVERIFY(c.tableExists(QStringLiteral("T")));
        QVERIFY(!errorOf([&] { c.select(QStringLiteral("SELECT nope FROM t")); }).isEmpty());
    }

    void openFailures()
    {
        makeDb(QStringLiteral("good.db"), QStringLiteral("right"));
        closeAllConnections();
        QFile junk(path(QStringLiteral("junk.db")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();

        const QString wrongKey = errorOf([&] { Connection::openFile(path(QStringLiteral("good.db")), QStringLiteral("wrong")); });
        QVERIFY2(wrongKey.contains(QStringLiteral("password is wrong")), qPrintable(wrongKey));
        const QString notDb = errorOf([&] { Connection::openFile(path(QStringLiteral("junk.db")), QStringLiteral("right")); });
        QVERIFY2(notDb.contains(QStringLiteral("not a Brix database")), qPrintable(notDb));
        QCOMPARE(QFileInfo(path(QStringLiteral("junk.db"))).size(), 4096);  // left as it was

        const QString missing = errorOf([&] { Connection::openFile(path(QStringLiteral("none.db")), QStringLiteral("right")); });
        QVERIFY2(missing.contains(QStringLiteral("does not exist")), qPrintable(missing));
        QVERIFY(!QFile::exists(path(QStringLiteral("none.db"))));  // never created by opening

        const QString folder = errorOf([&] { Connection::openFile(dir.path(), QStringLiteral("right")); });
        QVERIFY2(folder.contains(QStringLiteral("folder")), qPrintable(folder));
        QVERIFY(!errorOf([&] { Connection::createFile(path(QStringLiteral("good.db")), QStringLiteral("x")); }).isEmpty());
    }

    // The cipher settings are pinned: the stock command-line tool reads our file with the same
    // explicit settings, so no later default can lock the data away.
    void cipherSettingsPinned()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        if (tool.isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        Connection c = makeDb(QStringLiteral("pinned.db"), QStringLiteral("k'ey"));
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('SITE-1')"));
        closeAllConnections();
        QProcess p;
        p.start(tool, {path(QStringLiteral("pinned.db"))});
        p.write("PRAGMA key = 'k''ey'; PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000; "
                "PRAGMA cipher_use_hmac = ON; SELECT name FROM t;\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(p.readAllStandardOutput().contains("SITE-1"), p.readAllStandardError().constData());
        QFile f(path(QStringLiteral("pinned.db")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    }

    void transactions()
    {
        Connection c = makeDb(QStringLiteral("tx.db"));
        {
            Transaction t(c);
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('lost')"));
        }  // no commit: rolled back
        {
            Transaction outer(c);
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('kept')"));
            {
                Transaction inner(c);
                c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('inner lost')"));
            }
            QVERIFY(c.inTransaction());
            outer.commit();
        }
        QVERIFY(!c.inTransaction());
        const RowSet rs = c.select(QStringLiteral("SELECT name FROM t"));
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.text(0, "name"), QStringLiteral("kept"));
        // The id of a deleted row is never handed out again.
        const qint64 keptId = c.scalar(QStringLiteral("SELECT id FROM t")).toLongLong();
        c.exec(QStringLiteral("DELETE FROM t"));
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('new')"));
        QVERIFY(c.lastInsertId() > keptId);
    }

    void cacheFollowsTheFile()
    {
        makeDb(QStringLiteral("cache.db")).exec(QStringLiteral("INSERT INTO t (name) VALUES ('first')"));
        closeAllConnections();
        Connection a = Connection::openFile(path(QStringLiteral("cache.db")), QStringLiteral("pw-1"));
        Connection b = Connection::openFile(path(QStringLiteral("cache.db")), QStringLiteral("pw-1"));
        QCOMPARE(a.raw(), b.raw());
        QCOMPARE(cachedConnectionCount(), 1);
        // A wrong key never reaches the cached handle of the right one.
        QVERIFY(!errorOf([&] { Connection::openFile(path(QStringLiteral("cache.db")), QStringLiteral("pw-2")); }).isEmpty());

        // The file is replaced (a restore, another tool): the next open sees the new file.
        a.close();
        b.close();
        QVERIFY(QFile::remove(path(QStringLiteral("cache.db"))));
        makeDb(QStringLiteral("cache.db")).exec(QStringLiteral("INSERT INTO t (name) VALUES ('second')"));
        const Connection c = Connection::openFile(path(QStringLiteral("cache.db")), QStringLiteral("pw-1"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT name FROM t")).toString(), QStringLiteral("second"));
    }

    // The test disk itself: a keyed file opened while it is armed gets SQLITE_FULL, nothing reaches the
    // file, and once healed the same file takes writes again.
    void failingDiskOnKeyedFile()
    {
        makeDb(QStringLiteral("full.db"));
        brixtest::FailingDisk disk;
        Connection c = Connection::openFile(path(QStringLiteral("full.db")), QStringLiteral("pw-1"));
        disk.failWriteCallsAfter(0);
        try {
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('refused')"));
            QFAIL("a write on a full disk succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.code() & 0xff, SQLITE_FULL);
        }
        QVERIFY(disk.failedWrites() > 0);
        disk.heal();
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('stored')"));
        c.close();
        closeAllConnections();
        const Connection again = Connection::openFile(path(QStringLiteral("full.db")), QStringLiteral("pw-1"));
        QCOMPARE(again.scalar(QStringLiteral("SELECT group_concat(name) FROM t")).toString(), QStringLiteral("stored"));
    }

    void literals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("like");
        QTest::newRow("plain") << "abc" << "'abc'" << "'abc'";
        QTest::newRow("quote") << "O'Brien" << "'O''Brien'" << "'O''Brien'";
        QTest::newRow("wildcards") << "50%_a\\b" << "'50%_a\\b'" << "'50\\%\\_a\\\\b'";
    }
    void literals()
    {
        QFETCH(QString, text);
        QTEST(sqlQuote(text), "quoted");
        QTEST(sqlLikeQuote(text), "like");
        // The quoted literal finds exactly the text.
        Connection c = makeDb(QStringLiteral("lit%1.db").arg(QTest::currentDataTag()));
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES (:n)"), {{"n", text}});
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('50x_a\\b')"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name = ") + sqlQuote(text)).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name LIKE ") + sqlLikeQuote(text)
                          + QStringLiteral(" ESCAPE '\\'")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDb)
#include "test_db.moc"
