// Text compared, ordered, made unique and searched with LIKE without regard to case for every letter,
// on real SQLCipher files opened through the database layer.

#include "platform/db/database.h"
#include "platform/db/unicodecase.h"
#include "support/brixtest.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <functional>

using namespace brix::db;

namespace {

// The key for both the layer's Connection and RawDb, so the two can open the same encrypted files.
const QString kPassword = QStringLiteral("pw-uc");

// A connection of SQLite's own, without the layer's NOCASE and like(): what the earlier builds of the
// layer and the sqlcipher shell see.
class RawDb {
public:
    explicit RawDb(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = kPassword.toUtf8();
        sqlite3_key(m_db, key.constData(), key.size());
        exec("PRAGMA cipher_page_size = 1024; PRAGMA kdf_iter = 64000; PRAGMA cipher_use_hmac = ON;");
    }
    // sqlite3_close_v2 closes the handle once no statement is left open. Copying is deleted, so
    // each handle is closed exactly once.
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // True only when every statement in `sql` ran; sqlite3_exec runs them in turn and stops at the
    // first error.
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // One integer result of `sql` with two bound texts.
    int scalar(const char* sql, const QByteArray& a, const QByteArray& b)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the QByteArrays need
        // not outlive the statement. Explicit byte lengths bind every byte, the escape character
        // included.
        sqlite3_bind_text(st, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), b.size(), SQLITE_TRANSIENT);
        // Returns -99 when no row comes back, for example when prepare or step fails. LIKE gives 0
        // or 1 and the comparison query gives -1, 0 or 1, so -99 always counts as a disagreement.
        const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -99;
        sqlite3_finalize(st);
        return v;
    }

private:
    // The handle this object owns, set by sqlite3_open_v2 in the constructor and closed in the
    // destructor.
    sqlite3* m_db = nullptr;
};

// Returns the first column of each row as text, in the order the row set holds them; no rows give
// an empty list.
QStringList column(const RowSet& rows)
{
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << rows.value(r, 0).toString();
    return out;
}

// Returns the message of a DbError thrown by `f`, or an empty string when `f` returns normally.
// Exceptions of any other type pass through to the caller.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.message();
    }
    return QString();
}

// Reduces a comparison result to -1, 0 or 1, so that any negative or positive result from
// compareFolded can be checked against the CASE query's three values.
int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

// Each test function works on its own file in a shared temporary folder. The file holds table t,
// whose name column uses NOCASE and is indexed, so both plain comparisons and index walks go
// through the layer's folding collation.
class TestUnicodeCase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The connection to the current test's file. Assigning an empty Connection in cleanup gives up
    // this handle.
    Connection m_db;

private slots:
    void init()
    {
        // Closing every connection first drops anything the previous test left open. The old file
        // is then removed, so each test, and each data row of a data-driven test, starts from a
        // new file.
        closeAllConnections();
        const QString path = m_dir.filePath(QStringLiteral("uc_%1.db").arg(QTest::currentTestFunction()));
        QFile::remove(path);
        m_db = Connection::createFile(path, kPassword);
        // An index on a column declared COLLATE NOCASE is built under that collation, so t_name_ix
        // is ordered by the layer's NOCASE.
        m_db.execScript(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE);"
                                       "CREATE INDEX t_name_ix ON t (name);"));
    }
    void cleanup()
    {
        // Releases this test's handle before closeAllConnections, so nothing keeps the file open
        // into the next test.
        m_db = Connection();
        closeAllConnections();
    }

    // Equality under NOCASE, as an expression and as a look-up on an indexed NOCASE column. Simple case
    // folding maps one letter to one letter: "ß" stays "ß" (so "STRASSE" differs) and the capital sharp
    // s folds to it; final sigma folds to sigma.
    void equality_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("equal");
        QTest::newRow("umlaut") << "Zürich" << "zürich" << true;
        QTest::newRow("umlaut upper") << "Zürich" << "ZÜRICH" << true;
        QTest::newRow("Nordic") << "ÆØÅ" << "æøå" << true;
        QTest::newRow("oe ligature") << "Œuvre" << "œUVRE" << true;
        QTest::newRow("caron") << "Šárka Žižka" << "šÁRKA žIŽKA" << true;
        QTest::newRow("y diaeresis") << "Ÿ" << "ÿ" << true;
        QTest::newRow("Greek final sigma") << "ΣΊΣΥΦΟΣ" << "σίσυφος" << true;
        QTest::newRow("capital sharp s") << "straße" << "STRAẞE" << true;
        QTest::newRow("sharp s is not ss") << "straße" << "STRASSE" << false;
        QTest::newRow("accents still count") << "Zürich" << "Zurich" << false;
        QTest::newRow("ASCII") << "Apple" << "aPPLE" << true;
        QTest::newRow("prefix only") << "Zür" << "zürich" << false;
    }
    void equality()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, equal);
        // First as a bare expression, where the COLLATE on the right operand decides the
        // comparison. Then as a look-up on t, where the column's own NOCASE decides.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT :a = :b COLLATE NOCASE"), {{"a", stored}, {"b", asked}}).toInt(),
                 equal ? 1 : 0);
        // The 'other' row means the look-up has to pick one row out of two instead of returning
        // whatever the table holds.
        m_db.exec(QStringLiteral("INSERT INTO t (name) VALUES (:n), ('other')"), {{"n", stored}});
        // Only the stored row may come back. For example, 'Zürich' asked as 'ZÜRICH' gives
        // {'Zürich'}, and asked as 'Zurich' gives an empty list.
        QCOMPARE(column(m_db.select(QStringLiteral("SELECT name FROM t WHERE name = :b"), {{"b", asked}})),
                 equal ? QStringList{stored} : QStringList{});
    }

    // LIKE (always with ESCAPE '\' in the system's queries) folds every letter and keeps "%", "_" and the
    // escape as SQLite does.
    void like_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("contains upper") << "Zürich" << "%ZÜR%" << true;
        QTest::newRow("contains lower") << "ZÜRICH" << "%zür%" << true;
        QTest::newRow("one character") << "Zürich" << "z_rich" << true;
        QTest::newRow("one folded character") << "Zürich" << "zü_ich" << true;
        QTest::newRow("Nordic prefix") << "Æøå lake" << "æØÅ%" << true;
        QTest::newRow("oe ligature") << "Œuvre complète" << "%ŒUVRE COMPLÈTE" << true;
        QTest::newRow("sharp s is not ss") << "Straße" << "STRASSE" << false;
        QTest::newRow("ASCII prefix") << "abcdef" << "ABC%" << true;
        QTest::newRow("ASCII prefix no match") << "abdef" << "ABC%" << false;
        // LIKE matches the whole text, so a pattern that matches only a prefix fails.
        QTest::newRow("whole text only") << "abc" << "ab" << false;
        // An empty pattern matches only empty text.
        QTest::newRow("empty pattern") << "x" << "" << false;
        // '%' also matches zero characters, so empty text matches it.
        QTest::newRow("percent on empty") << "" << "%" << true;
        QTest::newRow("run then tail") << "aXbXc" << "a%c" << true;
        // The '%' runs have to be tried at different lengths before 'IP_I' lines up with the last
        // four letters 'ippi'.
        QTest::newRow("backtracking") << "pelissarippi" << "%ISS%IP_I" << true;
        QTest::newRow("escaped percent") << "100%" << "100\\%" << true;
        // The escaped '%' stands for a literal percent sign, so '1000' does not match.
        QTest::newRow("escaped percent literal") << "1000" << "100\\%" << false;
        QTest::newRow("escaped underscore") << "a_b" << "a\\_b" << true;
        QTest::newRow("escaped underscore literal") << "axb" << "a\\_b" << false;
        QTest::newRow("escaped escape") << "a\\b" << "a\\\\b" << true;
        // An escaped letter is a literal letter but still folds, so '\ä' matches 'Ä'.
        QTest::newRow("escaped letter folds") << "Ä" << "\\ä" << true;
        // An escape with nothing after it leaves the pattern unable to match anything, even the
        // identical text.
        QTest::newRow("trailing escape") << "a\\" << "a\\" << false;
        // U+212A folds to plain 'k' under Unicode simple case folding, so an ASCII pattern finds
        // it.
        QTest::newRow("Kelvin sign folds to k") << "\u212Aelvin" << "k%" << true;
    }
    void like()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // Checked first as an expression and then through the NOCASE column. The count can only be
        // 1 or 0, because init gives each data row a new table holding just the inserted row.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT :t LIKE :p ESCAPE '\\'"), {{"t", text}, {"p", pattern}}).toInt(),
                 matches ? 1 : 0);
        m_db.exec(QStringLiteral("INSERT INTO t (name) VALUES (:n)"), {{"n", text}});
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE name LIKE :p ESCAPE '\\'"), {{"p", pattern}})
                     .toInt(),
                 matches ? 1 : 0);
    }

    // NULL in gives NULL out, a wrong escape is an error, GLOB still sees case.
    void likeEdges()
    {
        // A NULL text, a NULL pattern or a NULL escape each give NULL rather than 0.
        QVERIFY(m_db.scalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
        QVERIFY(m_db.scalar(QStringLiteral("SELECT 'a' LIKE NULL")).isNull());
        QVERIFY(m_db.scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE NULL")).isNull());
        // NOT LIKE negates the folded result: 'Ü' matches 'ü', so NOT LIKE gives 0.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT 'Ü' NOT LIKE 'ü'")).toInt(), 0);
        // A number is matched as its text '12.5', in which '_' takes the '5'.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT 12.5 LIKE '12._'")).toInt(), 1);
        // The escape must be exactly one character. Two characters and the empty string both raise
        // a DbError with the same message.
        QVERIFY(errorOf([&] { m_db.scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'ab'")); })
                    .contains(QStringLiteral("ESCAPE expression must be a single character")));
        QVERIFY(errorOf([&] { m_db.scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE ''")); })
                    .contains(QStringLiteral("ESCAPE expression must be a single character")));
        // GLOB keeps case, so only the pattern spelled 'Zür' matches.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT 'Zürich' GLOB 'zür*'")).toInt(), 0);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT 'Zürich' GLOB 'Zür*'")).toInt(), 1);
    }

    // On ASCII text the layer's LIKE and NOCASE give exactly what SQLite's own give, wildcards, escapes
    // and the order of punctuation between the letters included.
    void asciiAgreesWithSqlite()
    {
        // A second connection on the same file, with SQLite's built-in LIKE and NOCASE, which fold
        // only ASCII letters. On ASCII-only input the two connections must agree exactly.
        RawDb raw(m_db.path());
        // Holds letters in both cases, the wildcards, the escape and '['. '_' and '[' sit between
        // 'Z' and 'a' in ASCII, so they show which case letters fold to. SQLite folds 'A' to 'a'
        // (0x61), which puts it after '_' (0x5F). sizeof - 1 keeps the terminating zero from ever
        // being drawn.
        const char alphabet[] = "aAbBz_%\\[";
        // A fixed seed draws the same 3000 cases on every run, so a failure can be repeated.
        QRandomGenerator rng(20240501);
        auto randomText = [&](int maxLength) {
            QByteArray s;
            // bounded(maxLength + 1) gives a length from 0 to maxLength inclusive, so empty texts
            // and empty patterns are drawn too.
            const int n = int(rng.bounded(maxLength + 1));
            for (int i = 0; i < n; ++i)
                s.append(alphabet[rng.bounded(int(sizeof alphabet) - 1)]);
            return s;
        };
        int disagreements = 0;
        QString first;
        for (int i = 0; i < 3000; ++i) {
            const QByteArray text = randomText(7);
            const QByteArray pattern = randomText(5);
            const int own = raw.scalar("SELECT ?1 LIKE ?2 ESCAPE '\\'", text, pattern);
            // likeFolded takes the pattern before the text, the reverse of the SQL operands, with
            // the escape given as a UTF-32 character.
            const bool ours = likeFolded(pattern.constData(), pattern.size(), text.constData(), text.size(), U'\\');
            // ?1 and ?2 are the two texts scalar binds. The CASE turns the NOCASE comparison into
            // -1, 0 or 1.
            const int ownCmp = raw.scalar("SELECT CASE WHEN ?1 < ?2 COLLATE NOCASE THEN -1 WHEN ?1 = ?2 COLLATE NOCASE "
                                          "THEN 0 ELSE 1 END",
                                          text, pattern);
            // Compares text with pattern in the same order as ?1 with ?2 in the query above.
            const int ourCmp = sign(compareFolded(text.constData(), text.size(), pattern.constData(), pattern.size()));
            if (own != int(ours) || ownCmp != ourCmp) {
                // Every disagreement is counted but only the first is kept, as '[text] [pattern]:
                // like own/ours, compare own/ours', for the failure message.
                if (first.isEmpty())
                    first = QStringLiteral("[%1] [%2]: like %3/%4, compare %5/%6")
                                .arg(QString::fromLatin1(text), QString::fromLatin1(pattern))
                                .arg(own)
                                .arg(int(ours))
                                .arg(ownCmp)
                                .arg(ourCmp);
                ++disagreements;
            }
        }
        QVERIFY2(disagreements == 0, qPrintable(first));
    }

    // ORDER BY on a NOCASE column, with and without its index: letters that differ only in case sort
    // together, non-ASCII letters by their folded code point.
    void order()
    {
        // plain has the same NOCASE column without an index, so its ORDER BY sorts under the
        // collation itself instead of walking an index.
        m_db.execScript(QStringLiteral("CREATE TABLE plain (name TEXT COLLATE NOCASE);"));
        for (const char* n : {"Öl", "äpfel", "Ähre", "öde", "apfel", "Zebra", "ÄHRE2"}) {
            m_db.exec(QStringLiteral("INSERT INTO t (name) VALUES (:n)"), {{"n", QString::fromUtf8(n)}});
            m_db.exec(QStringLiteral("INSERT INTO plain (name) VALUES (:n)"), {{"n", QString::fromUtf8(n)}});
        }
        // ASCII names come first, and 'apfel' precedes 'Zebra' because NOCASE folds 'Z' to 'z'.
        // The umlauts fold to code points above every ASCII letter, with 'ä' (U+00E4) before 'ö'
        // (U+00F6). 'Ähre' precedes 'ÄHRE2' as its prefix, and 'öde' precedes 'Öl' because 'd'
        // comes before 'l'.
        const QStringList expected{"apfel", "Zebra", "Ähre", "ÄHRE2", "äpfel", "öde", "Öl"};
        // INDEXED BY makes SQLite use t_name_ix or fail the query, so this order comes from
        // walking the index.
        QCOMPARE(column(m_db.select(QStringLiteral("SELECT name FROM t INDEXED BY t_name_ix ORDER BY name"))), expected);
        QCOMPARE(column(m_db.select(QStringLiteral("SELECT name FROM plain ORDER BY name"))), expected);
        // 'äHRE' folds to 'ähre', the lowest of the 'ä' rows, and 'Ö' folds to 'ö', which lies
        // above 'äpfel' and below 'öde'. The range therefore returns exactly the three 'ä' rows,
        // read through the index.
        QCOMPARE(column(m_db.select(
                     QStringLiteral("SELECT name FROM t INDEXED BY t_name_ix WHERE name >= 'äHRE' AND name < 'Ö'"))),
                 (QStringList{"Ähre", "ÄHRE2", "äpfel"}));
        m_db.exec(QStringLiteral("INSERT INTO plain (name) VALUES ('öL')"));
        // 'öL' folds equal to 'Öl', and DISTINCT on the column uses its NOCASE, so the count stays
        // at the 7 names inserted before.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(DISTINCT name) FROM plain")).toInt(), expected.size());
    }

    // A unique NOCASE index of the schema refuses a value that differs from a stored one only in case.
    void uniqueRefusesOtherCase()
    {
        brixtest::TempProgram program;
        // The program's own schema is built here, not the table t from init.
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QVERIFY(db.scalar(QStringLiteral("PRAGMA user_version")).toInt() >= 7);
        // 'ZÜRICH' differs from 'zürich' only in case and is refused with a UNIQUE error. 'ZURICH'
        // has a different letter and goes in, which leaves two rows for 99991.
        db.exec(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99991', 'zürich', 'a')"));
        const QString error = errorOf([&] {
            db.exec(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99991', 'ZÜRICH', 'b')"));
        });
        QVERIFY2(error.contains(QStringLiteral("UNIQUE")), qPrintable(error));
        db.exec(QStringLiteral("INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES ('99991', 'ZURICH', 'c')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM fxd WHERE parm_cd = '99991'")).toInt(), 2);
    }

    // A database whose NOCASE indexes were built in the ASCII order holds non-ASCII rows: the upgrade
    // step rebuilds them, after which the integrity check passes and look-ups through the index find the
    // rows in any case.
    void reindexStepMendsOldIndexes()
    {
        const QString path = m_db.path();
        // The layer's connection is closed first, so only RawDb writes the rows.
        m_db = Connection();
        closeAllConnections();
        {
            // RawDb's NOCASE folds only ASCII, so the index entries it writes follow that order,
            // which differs from the layer's once 'Ä', 'ä', 'É' and their kin are mixed in.
            RawDb raw(path);
            // All 300 inserts go in one transaction with a single commit.
            QVERIFY(raw.exec("BEGIN"));
            for (int i = 0; i < 300; ++i) {
                // The first letter cycles through eight in turn, the second steps by 7 through the
                // alphabet, and the row number follows. i = 0 gives 'Äa 0' and i = 1 gives 'äh 1',
                // the row looked up at the end.
                const QByteArray name = QStringLiteral("%1%2 %3")
                                            .arg(QStringList{"Ä", "ä", "Ö", "ö", "a", "Z", "É", "é"}.at(i % 8))
                                            .arg(QChar(u'a' + (i * 7) % 26))
                                            .arg(i)
                                            .toUtf8();
                QVERIFY(raw.exec(("INSERT INTO t (name) VALUES ('" + name + "')").constData()));
            }
            QVERIFY(raw.exec("COMMIT"));
        }
        // Reopening through the layer brings back its folding NOCASE, under which the old index
        // order no longer holds.
        m_db = Connection::openFile(path, kPassword);
        // integrity_check checks each index's order against the collation, so the ASCII-built
        // index has to fail here.
        QVERIFY2(m_db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"),
                 "the ASCII-ordered index should not pass under the folding order");

        // BRIX_SOURCE_DIR has to name the source tree; without it the step file does not open and
        // the check below fails.
        QFile step(qEnvironmentVariable("BRIX_SOURCE_DIR") + QStringLiteral("/schema/007_unicode_case.sql"));
        QVERIFY(step.open(QIODevice::ReadOnly));
        m_db.execScript(QString::fromUtf8(step.readAll()));

        // After the step's rebuild the index order matches the collation again.
        QCOMPARE(m_db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // 'äh 1' and 'ÄH 1' both find row 1 through the rebuilt index, each with a count of
        // exactly 1.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM t INDEXED BY t_name_ix WHERE name = 'äh 1'")).toInt(),
                 1);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM t INDEXED BY t_name_ix WHERE name = 'ÄH 1'")).toInt(),
                 1);
    }
};

QTEST_MAIN(TestUnicodeCase)
#include "test_unicodecase.moc"
