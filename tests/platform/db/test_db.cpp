// The database layer on real SQLCipher files.

#include "platform/db/database.h"
#include "platform/db/pagecipher.h"
#include "platform/db/passwordcipher.h"
#include "support/failvfs.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <nettle/pbkdf2.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        QTest::newRow("earlier release's form") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/brix7_db.accdb;Jet OLEDB:Engine Type=5;"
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
        // Text compares without regard to case, as the earlier Windows release's engine did.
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

    // SQLite takes an empty file for an empty database; opening one would let the first write build a
    // schema into whatever file that was. It is refused and left exactly as it was.
    void emptyFileIsNoDatabase()
    {
        const QString file = path(QStringLiteral("empty.accdb"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();

        const QString direct = errorOf([&] { Connection::openFile(file, QStringLiteral("pw-1")); });
        QVERIFY2(direct.contains(QStringLiteral("is empty")), qPrintable(direct));
        const QString viaString = errorOf([&] {
            Connection::open(QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=pw-1;").arg(file))
                .exec(QStringLiteral("CREATE TABLE x (a)"));
        });
        QVERIFY2(viaString.contains(QStringLiteral("is empty")), qPrintable(viaString));
        QCOMPARE(QFileInfo(file).size(), 0);
        QCOMPARE(QFileInfo(file).lastModified(), stamp);
        QCOMPARE(cachedConnectionCount(), 0);
    }

    // A program that starts while another one writes the database waits for it; when the other one
    // takes too long, the message says what is going on.
    void busyDatabaseIsWaitedFor_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<bool>("waits");
        QTest::newRow("writer finishes") << 800 << 5000 << true;
        QTest::newRow("writer takes too long") << 1500 << 200 << false;
    }
    void busyDatabaseIsWaitedFor()
    {
        QFETCH(int, holdMs);
        QFETCH(int, timeoutMs);
        QFETCH(bool, waits);
        const QString file = path(QStringLiteral("busy-%1.db").arg(QTest::currentDataTag()));
        makeDb(QFileInfo(file).fileName());
        setBusyTimeout(timeoutMs);
        auto restore = qScopeGuard([] { setBusyTimeout(5000); });
        // Open before the other program starts, and kept: a write on it waits as well.
        const Connection early = Connection::openFile(file, QStringLiteral("pw-1"));
        closeAllConnections();

        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-write-lock"), file, QStringLiteral("pw-1"), QString::number(holdMs)});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));

        const QString opening = errorOf([&] {
            const Connection fresh = Connection::openFile(file, QStringLiteral("pw-1"));
            // The other program's row is there: the open waited for its commit.
            QCOMPARE(fresh.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name = 'other program'")).toInt(), 1);
        });
        const QString writing = errorOf([&] { early.exec(QStringLiteral("INSERT INTO t (name) VALUES ('mine')")); });
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        if (waits) {
            QVERIFY2(opening.isEmpty(), qPrintable(opening));
            QVERIFY2(writing.isEmpty(), qPrintable(writing));
        } else {
            for (const QString& e : {opening, writing})
                QVERIFY2(e.startsWith(QStringLiteral("Another Brix program is writing to the database")) && e.contains(file),
                         qPrintable(e));
        }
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

    // The key derivation against the published PBKDF2-HMAC-SHA1 vectors (RFC 6070), among them a key of
    // more than one digest, a password longer than a hash block and the iteration count of our files.
    void keyDerivation_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("1 iteration") << QByteArray("password") << QByteArray("salt") << 1
                                     << QByteArray::fromHex("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::newRow("2 iterations") << QByteArray("password") << QByteArray("salt") << 2
                                      << QByteArray::fromHex("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
        QTest::newRow("4096 iterations") << QByteArray("password") << QByteArray("salt") << 4096
                                         << QByteArray::fromHex("4b007901b765489abead49d926f721d065a429c1");
        QTest::newRow("25-byte key") << QByteArray("passwordPASSWORDpassword")
                                     << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                     << QByteArray::fromHex("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        QTest::newRow("zero byte inside") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                          << QByteArray::fromHex("56fa6aa75548099dcc37d7f03425e0c3");
        QTest::newRow("long password, our count") << QByteArray(100, 'p') << QByteArray(16, '\x5a') << 64000
                                                  << QByteArray();  // checked against Nettle's generic routine
    }

    void keyDerivation()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); };
        if (key.isEmpty()) {
            key.resize(32);
            pbkdf2_hmac_sha1(size_t(password.size()), bytes(password), unsigned(iterations), size_t(salt.size()),
                             bytes(salt), size_t(key.size()), reinterpret_cast<uint8_t*>(key.data()));
        }
        QByteArray derived(key.size(), '\0');
        pbkdf2HmacSha1(bytes(password), size_t(password.size()), bytes(salt), size_t(salt.size()), unsigned(iterations),
                       reinterpret_cast<uint8_t*>(derived.data()), size_t(derived.size()));
        QCOMPARE(derived.toHex(), key.toHex());
    }

    // Pages are ciphered by our own code, not the library's: files written by the stock tool (the
    // library's own cipher code) are read and extended here, and the tool reads every page back.
    void stockToolFilesBothWays()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        if (tool.isEmpty())
            QSKIP("sqlcipher command-line tool not installed");
        const QByteArray keying = "PRAGMA key = 'pw-2'; PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000; "
                                  "PRAGMA cipher_use_hmac = ON;";
        const auto runTool = [&](const QByteArray& sql) {
            QProcess p;
            p.start(tool, {path(QStringLiteral("stock.db"))});
            p.write(keying + sql + '\n');
            p.closeWriteChannel();
            if (!p.waitForFinished(20000))
                return QByteArray("(tool hung)");
            return p.readAllStandardOutput().trimmed() + p.readAllStandardError().trimmed();
        };
        // 400 rows of 300 bytes: a few hundred pages, and a tree of more than one level.
        QCOMPARE(runTool("CREATE TABLE s (id INTEGER PRIMARY KEY, txt TEXT);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                         "INSERT INTO s SELECT i, printf('%0300d', i) FROM n; SELECT count(*) FROM s;"),
                 QByteArray("400"));

        Connection c = Connection::openFile(path(QStringLiteral("stock.db")), QStringLiteral("pw-2"));
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA cipher_provider")).toString(), QStringLiteral("nettle"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT sum(id) FROM s WHERE txt = printf('%0300d', id)")).toLongLong(),
                 80200LL);
        c.exec(QStringLiteral("UPDATE s SET txt = upper(txt) || 'x' WHERE id % 3 = 0"));
        c.execScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 401 UNION ALL SELECT i + 1 FROM n WHERE i < 800) "
                                    "INSERT INTO s SELECT i, printf('%0300d', i) FROM n;"));
        closeAllConnections();

        QCOMPARE(runTool("PRAGMA integrity_check; SELECT count(*), sum(txt LIKE '%x') FROM s;"),
                 QByteArray("ok\n800|133"));
        QCOMPARE(runTool("PRAGMA cipher_provider;"), QByteArray("openssl"));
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

    // A keyed file opened while the disk is full gets SQLITE_FULL, nothing reaches the file, and once
    // there is room the same file takes writes again. A database that cannot be made leaves nothing
    // behind: an empty file at the path would block every later attempt.
    void fullDiskOutsideAStep()
    {
        makeDb(QStringLiteral("armed.db"));
        brixtest::FailingDisk disk;
        Connection c = Connection::openFile(path(QStringLiteral("armed.db")), QStringLiteral("pw-1"));
        disk.failWriteCallsAfter(0);
        try {
            c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('refused')"));
            QFAIL("a write on a full disk succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.code() & 0xff, SQLITE_FULL);
        }
        QVERIFY(disk.failedWrites() > 0);
        const QString newFile = path(QStringLiteral("never.db"));
        QVERIFY(!errorOf([&] { Connection::createFile(newFile, QStringLiteral("pw-1")); }).isEmpty());
        QVERIFY(!QFileInfo::exists(newFile));
        QVERIFY(!QFileInfo::exists(newFile + QStringLiteral("-journal")));
        disk.heal();
        c.exec(QStringLiteral("INSERT INTO t (name) VALUES ('stored')"));
        c.close();
        closeAllConnections();
        const Connection again = Connection::openFile(path(QStringLiteral("armed.db")), QStringLiteral("pw-1"));
        QCOMPARE(again.scalar(QStringLiteral("SELECT group_concat(name) FROM t")).toString(), QStringLiteral("stored"));
    }

    // A step writes many rows, each in a savepoint of its own, skipping a row that fails as callers
    // do. When the disk fills up the database ends the whole transaction by itself: the step must
    // then fail as a whole, with nothing of it stored and nothing more written in its name.
    void fullDiskLosesTheWholeStep_data()
    {
        QTest::addColumn<int>("cachePages");
        QTest::addColumn<bool>("midStep");
        // A small page cache spills to the file while the step runs; a large one writes at COMMIT.
        QTest::newRow("while writing") << 10 << true;
        QTest::newRow("at commit") << 2000 << false;
    }
    void fullDiskLosesTheWholeStep()
    {
        QFETCH(int, cachePages);
        QFETCH(bool, midStep);
        const QString file = QStringLiteral("step-%1.db").arg(QTest::currentDataTag());
        makeDb(file);
        brixtest::FailingDisk disk;
        Connection c = Connection::openFile(path(file), QStringLiteral("pw-1"));
        c.execScript(QStringLiteral("PRAGMA cache_size = %1;").arg(cachePages));
        const QString insert = QStringLiteral("INSERT INTO t (name) VALUES (:n)");
        const QString text(200, QLatin1Char('w'));
        disk.failWritesAfter(100000);

        int stored = 0;
        int skipped = 0;
        bool lost = false;
        QString error;
        {
            Transaction step(c);
            try {
                for (int i = 0; i < 3000; ++i) {
                    try {
                        Transaction row(c);
                        c.exec(insert, {{"n", text}});
                        row.commit();
                        ++stored;
                    } catch (const TransactionLost&) {
                        throw;
                    } catch (const DbError&) {
                        ++skipped;
                    }
                }
                step.commit();
            } catch (const TransactionLost& e) {
                lost = true;
                error = e.message();
            } catch (const DbError& e) {
                error = e.message();
            }
            QVERIFY2(lost, qPrintable(error));
            QCOMPARE(skipped, 0);
            QCOMPARE(midStep, stored < 3000);
            // Inside the step's scope nothing more runs in its name.
            QVERIFY_THROWS_EXCEPTION(TransactionLost, c.exec(insert, {{"n", QStringLiteral("late")}}));
            QVERIFY_THROWS_EXCEPTION(TransactionLost, Transaction{c});
            QVERIFY_THROWS_EXCEPTION(TransactionLost, step.commit());
            QVERIFY_THROWS_EXCEPTION(TransactionLost, backupTo(c, path(file + QStringLiteral(".copy")), QStringLiteral("pw-1")));
            QVERIFY(!QFileInfo::exists(path(file + QStringLiteral(".copy"))));
            QVERIFY(!c.inTransaction());
        }
        QVERIFY2(error.contains(QStringLiteral("disk is full")) && error.contains(QStringLiteral("nothing of this step")),
                 qPrintable(error));

        // The connection works normally again once the step is gone, savepoints included.
        disk.heal();
        {
            Transaction step(c);
            {
                Transaction row(c);
                c.exec(insert, {{"n", QStringLiteral("after")}});
                row.commit();
            }
            step.commit();
        }
        c.close();
        closeAllConnections();
        const Connection again = Connection::openFile(path(file), QStringLiteral("pw-1"));
        QCOMPARE(again.scalar(QStringLiteral("SELECT group_concat(name) FROM t")).toString(), QStringLiteral("after"));
        QCOMPARE(again.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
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

// Run as `test_platform_db --hold-write-lock <file> <password> <ms>`: another program that writes the
// database and holds it exclusively for a while, as a writer does during its commit.
static int holdWriteLock(const QString& file, const QString& password, int ms)
{
    try {
        const Connection c = Connection::openFile(file, password);
        c.execScript(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO t (name) VALUES ('other program');"));
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        QThread::msleep(ms);
        c.execScript(QStringLiteral("COMMIT;"));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--hold-write-lock") == 0)
        return holdWriteLock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestDb tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_db.moc"
