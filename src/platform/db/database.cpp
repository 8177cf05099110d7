/*
 * Wraps SQLCipher-keyed SQLite files behind Connection, which shares one open Handle per file,
 * password and thread through a cache guarded by a mutex. acquire checks the file, opens and keys
 * it through openKeyed, and stores the Handle under the canonical path, a hash of the password
 * and, off the GUI thread, a thread tag. Statement prepares one statement, binds named parameters
 * and routes each failure through fail. Transaction begins an immediate transaction or nests a
 * savepoint, and the Handle's step flags record when the database ended the outer transaction by
 * itself, so every later call throws TransactionLost until that Transaction ends. backupTo copies
 * a connection into a new file and reopens the copy to check its key.
 */
#include "platform/db/database.h"
#include "platform/db/pagecipher.h"
#include "platform/db/passwordcipher.h"
#include "platform/db/unicodecase.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QTime>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDb, "brix.db")

namespace brix::db {

// The QString is kept beside what(), so message() returns the text exactly as given. code holds
// the SQLite result code, which may be an extended code because openKeyed turns extended codes on.
DbError::DbError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
{
}

// ---------------------------------------------------------------------------------------------------
// Connection string

ConnectionString ConnectionString::parse(const QString& text)
{
    // Reads `key=value` pairs separated by ';' and keeps only Data Source and the two password
    // keys, matched without regard to case. Other keys are skipped, and a later duplicate
    // overrides an earlier one. Text with no further '=' ends the parse.
    ConnectionString cs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        // A value may be quoted with '"' or '\'', and a doubled quote inside stands for one quote,
        // e.g. `Password="a""b;c"` gives a"b;c with the ';' kept.
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
            const QChar q = text.at(j++);
            while (j < n) {
                if (text.at(j) == q) {
                    if (j + 1 < n && text.at(j + 1) == q) {  // doubled quote inside the value
                        value += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Anything after the closing quote, up to the next ';', is dropped.
            while (j < n && text.at(j) != QLatin1Char(';'))
                ++j;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), j);
            const int end = semi < 0 ? n : semi;
            // An unquoted value runs to the next ';' or to the end of the text, with spaces
            // trimmed.
            value = text.mid(j, end - j).trimmed();
            j = end;
        }
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            cs.dataSource = value;
        else if (key.compare(QLatin1String("Jet OLEDB:Database Password"), Qt::CaseInsensitive) == 0
                 || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            cs.password = value;
        // Skips the ';'; past the end of the text the loop simply stops.
        i = j + 1;
    }
    return cs;
}

QString quoteConnectionValue(const QString& value)
{
    // Quoting is needed exactly where parse would otherwise change the value: a ';' would end it,
    // a leading quote would start quoting, and edge spaces would be trimmed. Example: " pw"
    // becomes "\" pw\"".
    const bool needs = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('"'))
                       || value.startsWith(QLatin1Char('\'')) || value != value.trimmed();
    if (!needs)
        return value;
    QString q = value;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------------------
// RowSet

RowSet::RowSet(QStringList columns, QList<QVector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int RowSet::columnIndex(const QString& name) const
{
    // The lookup ignores case and returns -1 when no column has the name.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::value(int row, int column) const
{
    return m_rows.at(row).at(column);
}

QVariant RowSet::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    // An unknown name throws rather than returning an empty value.
    if (c < 0)
        throw DbError(QStringLiteral("Unknown column: %1").arg(column));
    return m_rows.at(row).at(c);
}

QString RowSet::text(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    // SQL NULL comes back as a null QString rather than as the text of an invalid variant.
    return v.isNull() ? QString() : v.toString();
}

// ---------------------------------------------------------------------------------------------------
// Handles and their cache

class Handle {
public:
    // Owns the sqlite3 handle and closes it when the last shared_ptr goes, whether that is the
    // cache entry or a Connection. dev and ino identify the opened file, so the cache can tell
    // when the file at a path was replaced.
    Handle(sqlite3* handle, QString file, dev_t device, ino_t inode)
        : db(handle), path(std::move(file)), dev(device), ino(inode)
    {
    }
    ~Handle() { sqlite3_close_v2(db); }
    sqlite3* db;
    QString path;
    dev_t dev;
    ino_t ino;
    // Counts the open nested Transactions and names the next savepoint.
    int savepointDepth = 0;
    bool stepOpen = false;  // an outermost Transaction is in scope
    bool stepLost = false;  // ... and the database ended its transaction by itself
    // The first loss's code and text are thrown again by every call until the outer Transaction
    // ends.
    int lostCode = 0;
    QString lostMessage;
};

namespace {

// Guards only the cache map. Statements on a Handle take no lock.
std::mutex g_cacheMutex;
std::map<QString, std::shared_ptr<Handle>>& cache()
{
    // A function-local static, so it is built on first use.
    static std::map<QString, std::shared_ptr<Handle>> c;
    return c;
}

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The busy timeout in milliseconds: applied to each new handle, pushed to cached ones by
// setBusyTimeout, and used to size the backup's waits. Default 5000.
std::atomic<int> g_busyMs {5000};

QString busyText(const QString& path)
{
    return QStringLiteral("Another Brix program is writing to the database %1; try again in a moment.").arg(path);
}

QString lossText(const Handle& h, int rc, const QString& detail)
{
    // `& 0xff` reduces an extended code to its primary code, e.g. SQLITE_IOERR_WRITE to
    // SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("The disk is full: nothing of this step was stored. Free some space on the disk, then try "
                              "again.");
    case SQLITE_IOERR:
        return QStringLiteral("The disk failed while the database %1 was written (%2): nothing of this step was stored.")
            .arg(h.path, detail);
    case SQLITE_NOMEM:
        return QStringLiteral("The computer ran out of memory: nothing of this step was stored.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The database %1 is damaged (%2): nothing of this step was stored.").arg(h.path, detail);
    default:
        return QStringLiteral("The database %1 broke off the step (%2): nothing of this step was stored.").arg(h.path, detail);
    }
}

// The database file or its journal could not be written: a full volume or a failing disk.
bool diskFailure(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// After a failure inside a step: SQLite rolls the whole transaction back by itself on some errors, and
// it says so only through autocommit mode. On a disk that refused a write it may undo the statement
// alone and keep the transaction open; the step ends here all the same, so that no later COMMIT stores
// a part of it. Marks the step lost; true when it is.
bool noteLoss(Handle& h, int rc, const QString& detail)
{
    // On a disk failure with the transaction still open, the whole step is rolled back here so
    // that no later COMMIT stores part of it.
    if (h.stepOpen && !h.stepLost && !sqlite3_get_autocommit(h.db) && diskFailure(rc)
        && sqlite3_exec(h.db, "ROLLBACK;", nullptr, nullptr, nullptr) != SQLITE_OK)
        qCWarning(lcDb) << "rolling back after a disk failure failed:" << lastError(h.db);
    // A step counts as lost when SQLite has already left the transaction (autocommit) or when it
    // was a disk failure rolled back just above. Only the first loss is recorded; later errors
    // keep its code and text.
    if (h.stepOpen && !h.stepLost && (sqlite3_get_autocommit(h.db) || diskFailure(rc))) {
        h.stepLost = true;
        h.lostCode = rc;
        h.lostMessage = lossText(h, rc, detail);
    }
    return h.stepLost;
}

[[noreturn]] void fail(Handle& h, int rc, const QString& message, const QString& detail)
{
    // A loss comes before every other case, so inside a lost step the caller always sees
    // TransactionLost.
    if (noteLoss(h, rc, detail))
        throw TransactionLost(h.lostMessage, h.lostCode);
    // With busy_timeout set, BUSY means another writer held the file for the whole timeout.
    if ((rc & 0xff) == SQLITE_BUSY)
        throw DbError(busyText(h.path), rc);
    if ((rc & 0xff) == SQLITE_FULL)
        throw DbError(QStringLiteral("The disk is full: the database %1 could not be written. Free some space on the "
                                     "disk, then try again.")
                          .arg(h.path),
                      rc);
    throw DbError(message, rc);
}

// Pinned so that a later library version never reads our files with other defaults.
const char* const kCipherPragmas =
    "PRAGMA cipher_page_size = 1024;"
    "PRAGMA kdf_iter = 64000;"
    "PRAGMA cipher_use_hmac = ON;";
constexpr unsigned kKdfIterations = 64000;  // kdf_iter above
constexpr int kSaltBytes = 16;               // SQLCipher's salt, the first bytes of the file
constexpr int kKeyBytes = 32;                // AES-256

// The key of an existing file in SQLCipher's raw-key form ("x'<hex>'"), derived here as SQLCipher
// derives it from the password (PBKDF2-HMAC-SHA1 over the file's salt): the derivation is most of a
// first open, and done here it takes a sixth of the time of the library SQLCipher calls. Empty when the file
// holds no salt (too short) or cannot be read: then SQLCipher derives it and reports the file.
QByteArray rawKey(const QString& path, const QByteArray& password)
{
    // With an empty password no raw key is made, and SQLCipher is keyed with the empty text as
    // given.
    if (password.isEmpty())
        return QByteArray();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // The salt is read straight from the start of the file.
    const QByteArray salt = f.read(kSaltBytes);
    if (salt.size() != kSaltBytes)
        return QByteArray();
    QByteArray key(kKeyBytes, '\0');
    pbkdf2HmacSha1(reinterpret_cast<const uint8_t*>(password.constData()), size_t(password.size()),
                   reinterpret_cast<const uint8_t*>(salt.constData()), kSaltBytes, kKdfIterations,
                   reinterpret_cast<uint8_t*>(key.data()), kKeyBytes);
    // 32 key bytes give 64 hex digits, wrapped into the 67-character form "x'…'".
    QByteArray hex = key.toHex();
    QByteArray text;
    text.reserve(hex.size() + 3);
    text.append("x'").append(hex).append('\'');
    // Both the hex text and the binary key are burned; only the returned text still holds the key.
    burn(hex);
    burn(key);
    return text;
}

// `path` as an SQLite file name that takes no locks: "file:" and the path, percent-encoded byte by byte
// (SQLite reads "?", "#" and "%" in a path as the start of a parameter, a fragment or an escape).
QByteArray locklessName(const QString& path)
{
    // Example: "/data/a b#1.db" becomes "file:/data/a%20b%231.db?nolock=1". Every byte outside
    // letters, digits and "/.-_" becomes two lowercase hex digits after '%'.
    const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QByteArray name = "file:";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' || u == '.'
            || u == '-' || u == '_')
            name += c;
        else
            name += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return name + "?nolock=1";
}

// `lockless`: for a file no other program may open yet (a backup being written), on a volume that may
// refuse file locks (a network share whose lock service is down): SQLite takes no locks on it, which
// would otherwise fail there as if another program held the file.
sqlite3* openKeyed(const QString& path, const QString& password, bool create, bool lockless = false)
{
    usePageCipher();
    sqlite3* db = nullptr;
    // SQLITE_OPEN_URI is what makes SQLite read the "file:" name and its nolock parameter.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | (lockless ? SQLITE_OPEN_URI : 0);
    const QByteArray name = lockless ? locklessName(path) : QFile::encodeName(path);
    int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 leaves db null only when it could not allocate one, and closing a null
        // handle does nothing.
        const QString msg = db ? lastError(db) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("The database %1 cannot be opened: %2").arg(path, msg), rc);
    }
    // Before the first read: a program that starts while another one writes waits for it.
    sqlite3_busy_timeout(db, g_busyMs.load());
    sqlite3_extended_result_codes(db, 1);
    QByteArray key = password.toUtf8();
    // A new file has no salt yet, so SQLCipher derives its key from the password itself.
    if (!create) {
        QByteArray raw = rawKey(path, key);
        if (!raw.isEmpty()) {
            burn(key);
            key = std::move(raw);
        }
    }
    // The key is either the password text or the derived "x'…'" raw key. Both are burned straight
    // after keying.
    rc = sqlite3_key(db, key.constData(), key.size());
    burn(key);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCipherPragmas, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = lastError(db);
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("The database %1 cannot be opened: %2").arg(path, msg), rc);
    }
    // A wrong key is not reported by keying, only by the first read: read at once.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // NOTADB covers both a wrong password and a file that is not a database at all.
        const QString msg = (rc & 0xff) == SQLITE_NOTADB
            ? QStringLiteral("The file %1 is not a Brix database, or its password is wrong.").arg(path)
            : (rc & 0xff) == SQLITE_BUSY ? busyText(path)
                                         : QStringLiteral("The database %1 cannot be read: %2").arg(path, lastError(db));
        sqlite3_close_v2(db);
        throw DbError(msg, rc);
    }
    useUnicodeCase(db, path);  // text compares without regard to case beyond A to Z
    return db;
}

// The same file and password on the same thread share one handle. A different password gives a
// separate entry, such as "/data/x.db\n" followed by 64 hex digits.
QString cacheKey(const QString& canonicalPath, const QString& password)
{
    // The key text itself is not kept in the cache's keys.
    return canonicalPath + QLatin1Char('\n')
           + QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void checkFile(const QString& path, struct stat* st)
{
    if (path.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database file is named."));
    // stat follows symbolic links, so a link to a database passes.
    if (::stat(QFile::encodeName(path).constData(), st) != 0)
        throw DbError(QStringLiteral("The database file %1 does not exist.").arg(path), SQLITE_CANTOPEN);
    if (S_ISDIR(st->st_mode))
        throw DbError(QStringLiteral("%1 is a folder, not a database file.").arg(path), SQLITE_CANTOPEN);
    // SQLite would take an empty file for a new database and let the first write build one in it.
    if (S_ISREG(st->st_mode) && st->st_size == 0)
        throw DbError(QStringLiteral("The file %1 is empty; it is not a Brix database.").arg(path), SQLITE_NOTADB);
}

// ----- binding and reading

void bindValue(sqlite3_stmt* st, int idx, const QVariant& v)
{
    // Invalid and null variants both bind SQL NULL.
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, idx);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            // true binds as -1 and false as 0.
            rc = sqlite3_bind_int(st, idx, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Every integer type binds as a 64-bit integer.
            rc = sqlite3_bind_int64(st, idx, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, idx, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `b` is
            // destroyed at the end of this case.
            rc = sqlite3_bind_blob(st, idx, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime: {
            // Dates and times bind as text in isoText's format.
            const QByteArray t = isoText(v).toUtf8();
            rc = sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type, QString included, binds as the UTF-8 of its toString().
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, idx, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot bind a value: %1").arg(lastError(sqlite3_db_handle(st))), rc);
}

QVariant columnValue(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        // Integers always come back as qlonglong and NULL as an invalid QVariant, so callers
        // convert with toInt or toLongLong.
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant();
    }
}

class Statement {
public:
    Statement(Handle& h, const QString& sql, const Params& params) : m_h(h)
    {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        // Passing the byte length means the text needs no terminator.
        const int rc = sqlite3_prepare_v2(h.db, text.constData(), text.size(), &m_st, &tail);
        if (rc != SQLITE_OK) {
            const QString detail = lastError(h.db);
            fail(h, rc, QStringLiteral("%1\n%2").arg(detail, sql), detail);
        }
        // SQLite gives no statement for text that holds only blanks or comments.
        if (!m_st)
            throw DbError(QStringLiteral("Empty statement: %1").arg(sql));
        // Only blanks and ';' may follow the first statement, so "SELECT 1; SELECT 2" is refused
        // and "SELECT 1;" is accepted.
        if (tail && *tail) {
            for (const char* p = tail; *p; ++p)
                if (!(*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t' || *p == ';')) {
                    // A constructor that throws runs no destructor, so each failure path finalizes
                    // the statement itself.
                    sqlite3_finalize(m_st);
                    throw DbError(QStringLiteral("Only one statement may be run at a time: %1").arg(sql));
                }
        }
        // A name used twice in the SQL, like :pattern in a LIKE on two columns, is one parameter
        // and takes one value.
        const int count = sqlite3_bind_parameter_count(m_st);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(m_st, i);
            // A '?' parameter has no name and is refused.
            if (!raw) {
                sqlite3_finalize(m_st);
                throw DbError(QStringLiteral("Parameters are bound by name: %1").arg(sql));
            }
            const QString name = QString::fromUtf8(raw + 1);  // without ':', '@' or '$'
            // Lookup order: the name without its prefix, then with it, then without regard to
            // case. For example ":Site_ID" finds the key "site_id" on the third try.
            auto it = params.constFind(name);
            if (it == params.constEnd())
                it = params.constFind(QString::fromUtf8(raw));
            if (it == params.constEnd()) {
                for (auto p = params.constBegin(); p != params.constEnd(); ++p)
                    if (p.key().compare(name, Qt::CaseInsensitive) == 0) {
                        it = p;
                        break;
                    }
            }
            if (it == params.constEnd()) {
                sqlite3_finalize(m_st);
                throw DbError(QStringLiteral("No value for parameter :%1").arg(name));
            }
            try {
                bindValue(m_st, i, it.value());
            } catch (...) {
                sqlite3_finalize(m_st);
                throw;
            }
        }
    }
    ~Statement() { sqlite3_finalize(m_st); }

    bool step()
    {
        // SQLITE_ROW returns true and SQLITE_DONE returns false. Every other code goes to fail,
        // which never returns.
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const QString detail = lastError(m_h.db);
        fail(m_h, rc, detail, detail);
    }
    sqlite3_stmt* get() const { return m_st; }

private:
    // A reference into the Handle. The Connection that passed it to the constructor keeps the
    // Handle alive while the statement runs.
    Handle& m_h;
    sqlite3_stmt* m_st = nullptr;
};

// A worker thread (long work on the job runner) gets handles of its own: a transaction on the GUI
// thread's handle must never take in a worker's statements, nor the other way round. They are closed
// when the thread ends.
QString threadTag()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Empty on the GUI thread or when there is no application object, so those callers share the
    // GUI entry.
    if (!app || QThread::currentThread() == app->thread())
        return QString();
    return QStringLiteral("\nthread ") + QString::number(quintptr(QThread::currentThreadId()), 16);
}

struct WorkerHandles {
    std::vector<QString> keys;
    // Runs at thread exit and drops the cache's reference to each handle the thread opened. A
    // Handle still held by a Connection stays open until that Connection goes.
    ~WorkerHandles()
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (const QString& k : keys)
            cache().erase(k);
    }
};
thread_local WorkerHandles t_workerHandles;

// `forGuiThread`: the handle goes into the GUI thread's cache whichever thread opens it (prefetch).
std::shared_ptr<Handle> acquire(const QString& path, const QString& password, bool create, bool forGuiThread = false)
{
    const QString tag = forGuiThread ? QString() : threadTag();
    struct stat st {};
    if (create) {
        if (path.trimmed().isEmpty())
            throw DbError(QStringLiteral("No database file is named."));
        // lstat counts even a dangling link as existing.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            throw DbError(QStringLiteral("%1 already exists; a new database is never written over it.").arg(path));
    } else {
        checkFile(path, &st);
    }
    // canonicalFilePath needs an existing file, so a file that is to be created uses its absolute
    // path instead.
    const QString canonical = create ? QFileInfo(path).absoluteFilePath() : QFileInfo(path).canonicalFilePath();
    const QString key = cacheKey(canonical, password) + tag;

    // Held across the open, so two threads asking for the same key cannot both open the file;
    // every other acquire waits meanwhile.
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto& c = cache();
    if (!create) {
        auto it = c.find(key);
        if (it != c.end()) {
            // The same file still? A replaced or restored file must be opened anew.
            if (it->second->dev == st.st_dev && it->second->ino == st.st_ino)
                return it->second;
            c.erase(it);
        }
    }
    // Nothing was at the path before: a database that could not be made leaves nothing behind, not
    // even the empty file that opening creates (it would pass for a database later).
    auto discardNew = [&path] {
        const QByteArray native = QFile::encodeName(path);
        ::unlink(native.constData());
        ::unlink((native + "-journal").constData());
    };
    sqlite3* db = nullptr;
    try {
        db = openKeyed(path, password, create);
    } catch (...) {
        if (create)
            discardNew();
        throw;
    }
    if (create) {
        // Writing the first page makes the file; read its identity afterwards.
        char* err = nullptr;
        const int rc = sqlite3_exec(db, "PRAGMA user_version = 0; CREATE TABLE brix_init(x); DROP TABLE brix_init;",
                                    nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : "");
            sqlite3_free(err);
            sqlite3_close_v2(db);
            discardNew();
            throw DbError(QStringLiteral("The database %1 cannot be created: %2").arg(path, msg), rc);
        }
        ::stat(QFile::encodeName(path).constData(), &st);
    }
    auto h = std::make_shared<Handle>(db, canonical, st.st_dev, st.st_ino);
    // The created file is stored under its canonical path, which is the key a later openFile of
    // the same path computes.
    const QString storedKey = create ? cacheKey(QFileInfo(path).canonicalFilePath(), password) + tag : key;
    c[storedKey] = h;
    // Recorded, so the entry is erased when this worker thread ends.
    if (!tag.isEmpty())
        t_workerHandles.keys.push_back(storedKey);
    return h;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Connection

Connection Connection::open(const QString& connectionString)
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    // Only Data Source and the password are taken from the string.
    return openFile(cs.dataSource, cs.password);
}

Connection Connection::openFile(const QString& path, const QString& password)
{
    return Connection(acquire(path, password, false));
}

Connection Connection::createFile(const QString& path, const QString& password)
{
    return Connection(acquire(path, password, true));
}

void prefetch(const QString& path, const QString& password)
{
    // The handle goes into the GUI thread's cache, so a later openFile there reuses it and skips
    // keying. The Connection is dropped here, and the cache keeps the handle.
    acquire(path, password, false, true);
}

QString Connection::path() const
{
    return m_handle ? m_handle->path : QString();
}

sqlite3* Connection::raw() const
{
    if (!m_handle)
        throw DbError(QStringLiteral("The database is not connected."));
    return m_handle->db;
}

// Every query passes through here. Once the step is lost, it throws TransactionLost until the
// outer Transaction ends.
Handle& Connection::use() const
{
    if (!m_handle)
        throw DbError(QStringLiteral("The database is not connected."));
    if (m_handle->stepLost)
        throw TransactionLost(m_handle->lostMessage, m_handle->lostCode);
    return *m_handle;
}

// All rows are read into memory before returning.
RowSet Connection::select(const QString& sql, const Params& params) const
{
    Statement st(use(), sql, params);
    QStringList columns;
    const int n = sqlite3_column_count(st.get());
    for (int c = 0; c < n; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(st.get(), c));
    QList<QVector<QVariant>> rows;
    while (st.step()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = columnValue(st.get(), c);
        rows.append(std::move(row));
    }
    return RowSet(std::move(columns), std::move(rows));
}

int Connection::exec(const QString& sql, const Params& params) const
{
    Statement st(use(), sql, params);
    // Any rows are stepped through and discarded.
    while (st.step()) {
    }
    // sqlite3_changes reports the rows changed by the last INSERT, UPDATE or DELETE completed on
    // the handle.
    return sqlite3_changes(raw());
}

void Connection::execScript(const QString& sql) const
{
    // sqlite3_exec runs every statement in the text, with no parameters.
    Handle& h = use();
    char* err = nullptr;
    const int rc = sqlite3_exec(h.db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        fail(h, rc, msg, msg);
    }
}

QVariant Connection::scalar(const QString& sql, const Params& params) const
{
    Statement st(use(), sql, params);
    // No row gives an invalid QVariant; only the first column of the first row is read.
    if (!st.step())
        return QVariant();
    return columnValue(st.get(), 0);
}

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(raw());
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(raw()) == 0;
}

bool Connection::tableExists(const QString& table) const
{
    // Views count as tables here, and the name is matched without regard to case.
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = :t COLLATE NOCASE"),
                  {{QStringLiteral("t"), table}})
               .toLongLong()
           > 0;
}

QString Connection::checkedTable(const QString& table) const
{
    // Returns the name as stored, for building SQL text. Only plain identifiers are looked up, and
    // names starting with "sqlite_" are refused.
    const QString t = table.trimmed();
    if (isPlainIdentifier(t)) {
        const QVariant name = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = :t "
                                                    "COLLATE NOCASE AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
                                     {{QStringLiteral("t"), t}});
        if (name.isValid())
            return name.toString();
    }
    throw DbError(QStringLiteral("There is no table \"%1\"").arg(t));
}

// ---------------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(const Connection& c) : m_conn(c)
{
    Handle& h = m_conn.use();
    // Nests when an outer Transaction is in scope or SQLite is already inside a transaction.
    // Savepoints are named by depth: brix_sp_1, brix_sp_2 and so on.
    if (h.stepOpen || !sqlite3_get_autocommit(h.db)) {
        const QString name = QStringLiteral("brix_sp_%1").arg(h.savepointDepth + 1);
        m_conn.execScript(QStringLiteral("SAVEPOINT %1;").arg(name));
        m_savepoint = name;
        ++h.savepointDepth;
    } else {
        // IMMEDIATE takes the write lock at once, so waiting on another writer happens before any
        // work is done.
        m_conn.execScript(QStringLiteral("BEGIN IMMEDIATE;"));
        h.stepOpen = true;
        h.stepLost = false;
        h.savepointDepth = 0;
    }
}

Transaction::~Transaction()
{
    // Uses m_handle directly rather than use(), which would throw after a loss and must not throw
    // from a destructor.
    Handle& h = *m_conn.m_handle;
    if (!m_savepoint.isEmpty()) {
        if (m_done)
            return;
        // A lost step has no savepoint left to roll back to.
        if (!h.stepLost) {
            // Undoes only the nested work and keeps the outer transaction open.
            const QByteArray sql = QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(m_savepoint).toUtf8();
            const int rc = sqlite3_exec(h.db, sql.constData(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK && !noteLoss(h, rc, lastError(h.db)))
                qCWarning(lcDb) << "rolling back a savepoint failed:" << lastError(h.db);
        }
        --h.savepointDepth;
        return;
    }
    if (m_done)
        return;
    // A lost step was already rolled back, and a committed one is caught by m_done above.
    if (!h.stepLost && !sqlite3_get_autocommit(h.db)) {
        if (sqlite3_exec(h.db, "ROLLBACK;", nullptr, nullptr, nullptr) != SQLITE_OK)
            qCWarning(lcDb) << "rolling back a transaction failed:" << lastError(h.db);
    }
    // Resets all step state, so the next Transaction starts clean after a loss.
    h.stepOpen = false;
    h.stepLost = false;
    h.lostCode = 0;
    h.lostMessage.clear();
    h.savepointDepth = 0;
}

void Transaction::commit()
{
    if (m_done)
        return;
    // Throws TransactionLost for a lost step, so it is never committed. When COMMIT itself fails,
    // m_done stays false and the destructor rolls back.
    Handle& h = m_conn.use();
    if (m_savepoint.isEmpty()) {
        m_conn.execScript(QStringLiteral("COMMIT;"));
        h.stepOpen = false;
    } else {
        m_conn.execScript(QStringLiteral("RELEASE %1;").arg(m_savepoint));
        --h.savepointDepth;
    }
    m_done = true;
}

// ---------------------------------------------------------------------------------------------------
// Backup

void backupTo(const Connection& source, const QString& path, const QString& password)
{
    const Handle& h = source.use();
    sqlite3* src = h.db;
    // Refused during any open transaction on this handle.
    if (h.stepOpen || sqlite3_get_autocommit(src) == 0)
        throw DbError(QStringLiteral("The database is in the middle of a change and cannot be backed up now."));
    if (path.trimmed().isEmpty())
        throw DbError(QStringLiteral("No backup file is named."));

    // Made here, exclusively, so that an existing file is never written over, not even one that
    // appeared a moment ago. An empty file is an empty database to SQLite.
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL fails with EEXIST if the file appeared in the meantime.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST)
            throw DbError(QStringLiteral("%1 already exists; a backup is never written over it.").arg(path));
        throw DbError(QStringLiteral("The backup file %1 cannot be created: %2")
                          .arg(path, QString::fromLocal8Bit(std::strerror(err))));
    }
    ::close(fd);
    auto discard = [&native] {
        ::unlink(native.constData());
        ::unlink((native + "-journal").constData());
    };

    sqlite3* dest = nullptr;
    try {
        // Lockless, because no other program should open the backup while it is being written.
        dest = openKeyed(path, password, false, true);
    } catch (...) {
        discard();
        throw;
    }
    int rc = SQLITE_OK;
    QString msg;
    if (sqlite3_backup* b = sqlite3_backup_init(dest, "main", src, "main")) {
        // Another program writing the database holds it only briefly: wait for it a few seconds.
        const int maxWaits = g_busyMs.load() / 50;
        int waits = 0;
        do {
            rc = sqlite3_backup_step(b, -1);
            if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && waits++ < maxWaits)
                sqlite3_sleep(50);
            else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                break;
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        const int finished = sqlite3_backup_finish(b);
        // finish frees the backup object. Its code replaces SQLITE_DONE, so success ends as
        // SQLITE_OK.
        if (rc == SQLITE_DONE)
            rc = finished;
        if (rc != SQLITE_OK)
            msg = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? busyText(source.path()) : lastError(dest);
    } else {
        rc = sqlite3_errcode(dest);
        msg = lastError(dest);
    }
    // Closed before the copy is reopened for the key check.
    sqlite3_close_v2(dest);
    if (rc == SQLITE_OK) {
        // The copy must open with the key it is meant to open with.
        try {
            // openKeyed's first read fails on a copy the password does not open.
            sqlite3_close_v2(openKeyed(path, password, false, true));
        } catch (const DbError& e) {
            // A DbError without a code still counts as a failure.
            rc = e.code() ? e.code() : SQLITE_ERROR;
            msg = e.message();
        }
    }
    if (rc != SQLITE_OK) {
        // On every failure the new file and its journal are removed, so no partial backup is left
        // behind.
        discard();
        throw DbError(QStringLiteral("The backup %1 cannot be written: %2").arg(path, msg), rc);
    }
}

// ---------------------------------------------------------------------------------------------------

void setBusyTimeout(int milliseconds)
{
    // A negative value becomes 0. The new timeout reaches cached handles at once and later opens
    // through g_busyMs.
    g_busyMs = qMax(0, milliseconds);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (const auto& entry : cache())
        sqlite3_busy_timeout(entry.second->db, g_busyMs.load());
}

void closeAllConnections()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Drops only the cache's references; handles held by live Connections stay open until those
    // go.
    cache().clear();
}

int cachedConnectionCount()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    return int(cache().size());
}

bool isPlainIdentifier(const QString& name)
{
    // Accepts ASCII letters, digits and '_' only, with a leading digit allowed ("1abc" passes).
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'))
            return false;
    }
    return true;
}

QString sqlQuote(const QString& text)
{
    QString t = text;
    // Example: "O'Brien" becomes "'O''Brien'".
    t.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString likeEscape(const QString& text)
{
    QString t = text;
    // Backslashes are doubled first, so the ones added below are not doubled again. Example:
    // "50%_a" becomes "50\%\_a". The SQL must use ESCAPE '\'.
    t.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    t.replace(QLatin1String("%"), QLatin1String("\\%"));
    t.replace(QLatin1String("_"), QLatin1String("\\_"));
    return t;
}

QString likeContains(const QString& text)
{
    // Trims the text and then matches it anywhere in the value.
    return QLatin1Char('%') + likeEscape(text.trimmed()) + QLatin1Char('%');
}

QString sqlLikeQuote(const QString& text)
{
    return sqlQuote(likeEscape(text));
}

QString isoText(const QVariant& v)
{
    // Dates get a midnight time and times get a fixed date, so every kind binds as "yyyy-MM-dd
    // HH:mm:ss".
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QTime:
        return QStringLiteral("1899-12-30 ") + v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

}  // namespace brix::db
