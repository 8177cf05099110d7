#pragma once
// The local database: SQLCipher files opened with the password of the connection string.
//
// Every routine still opens "its own" connection, but the keyed handle behind it is cached per process
// and file: deriving the key costs tens of milliseconds and is paid once. No statement stays open across
// user interaction: select() reads the whole result into a RowSet.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <memory>
#include <stdexcept>

struct sqlite3;

namespace brix::db {

// Any failure of the database layer. what() is UTF-8; message() is the text to show a user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0);
    const QString& message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// The database ended an open transaction by itself (a full disk, an I/O error): everything the step
// wrote since its BEGIN is gone and nothing more may be written in its name. A caller that skips a bad
// row and goes on must let this one through: the step as a whole has failed.
class TransactionLost : public DbError {
public:
    using DbError::DbError;
};

// The connection string of the earlier Windows release: "Provider=...;Data Source=<path>;...;Jet OLEDB:Database Password="pw";"
// Keys compare without regard to case; a value may be quoted with " or ' (the quote doubled inside).
struct ConnectionString {
    QString dataSource;
    QString password;
    static ConnectionString parse(const QString& text);
};

// Quotes a value for a connection string only when it needs it (';' or a leading quote or blank).
QString quoteConnectionValue(const QString& value);

// Named parameters, bound by name (":qw_sample_id" or "qw_sample_id").
using Params = QVariantMap;

// A result read into memory. Column names compare without regard to case.
class RowSet {
public:
    RowSet() = default;
    RowSet(QStringList columns, QList<QVector<QVariant>> rows);

    int count() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;  // throws DbError for an unknown column
    QString text(int row, const QString& column) const;    // NULL reads as ""
    const QVector<QVariant>& row(int r) const { return m_rows.at(r); }

private:
    QStringList m_columns;
    QList<QVector<QVariant>> m_rows;
};

class Handle;  // the cached, keyed sqlite3 handle

class Connection {
public:
    Connection() = default;

    // Opens the database a connection string names. A missing file, a folder, an empty file, a file
    // that is not a database or a wrong password throw DbError at once; nothing is ever created or
    // written here. While another program writes the file, opening waits for it (setBusyTimeout).
    static Connection open(const QString& connectionString);
    static Connection openFile(const QString& path, const QString& password);
    // Makes a new, empty encrypted database; refuses when anything exists at the path.
    static Connection createFile(const QString& path, const QString& password);

    bool isOpen() const { return bool(m_handle); }
    void close() { m_handle.reset(); }
    QString path() const;

    RowSet select(const QString& sql, const Params& params = {}) const;
    // Runs one statement; returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {}) const;
    // Runs a script of several statements without parameters (schema files).
    void execScript(const QString& sql) const;
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {}) const;
    qint64 lastInsertId() const;
    bool inTransaction() const;
    bool tableExists(const QString& table) const;
    // The name of a table of this database as the database spells it, for a name that is about to
    // become part of an SQL text; DbError unless it is a plain name (isPlainIdentifier) of a table here.
    QString checkedTable(const QString& table) const;

    sqlite3* raw() const;

private:
    friend class Transaction;
    friend void backupTo(const Connection& source, const QString& path, const QString& password);
    explicit Connection(std::shared_ptr<Handle> h) : m_handle(std::move(h)) {}
    Handle& use() const;  // the handle for a statement; TransactionLost while its step is lost
    std::shared_ptr<Handle> m_handle;
};

// One save = one transaction. Rolls back unless commit() was called. Nested use becomes a savepoint,
// so a routine that runs inside a caller's transaction joins it.
//
// When the database ends the outermost transaction by itself (a full disk, an I/O error), the failing
// statement throws TransactionLost, and so does every later statement on that database, every nested
// Transaction and commit() until the outermost Transaction is gone: nothing of the step is stored.
class Transaction {
public:
    explicit Transaction(const Connection& c);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection m_conn;
    QString m_savepoint;  // empty for the outermost transaction
    bool m_done = false;
};

// Copies the database behind `source` into a new file at `path`, keyed with `password` and the same
// cipher settings, through SQLite's online backup: the copy holds every committed row. Refuses when
// anything exists at the path or while `source` is inside a transaction; a copy that fails is removed.
// The copy is written without file locks (it is new, and no other program opens it before it is whole),
// so a volume that refuses locks takes it too.
void backupTo(const Connection& source, const QString& path, const QString& password);

// How long a statement, and opening a database, waits while another program writes the file before
// DbError says so (milliseconds; 5000 unless set). Applies to every handle, open or opened later.
void setBusyTimeout(int milliseconds);

// Opens the keyed handle of the file into the GUI thread's cache from any thread, and keeps nothing of it
// here: a program starts the key derivation on a worker while its window is being built, and the GUI
// thread's first open finds the handle (an open of the same file meanwhile waits for it rather than
// deriving twice). The handle outlives the worker. Throws DbError as openFile does.
void prefetch(const QString& path, const QString& password);

// Drops every cached handle (tests; a tool that replaces a database file).
void closeAllConnections();
// Number of handles in the cache (tests, benchmarks).
int cachedConnectionCount();

// True for a name of letters, digits and "_" only: the only names placed into an SQL text.
bool isPlainIdentifier(const QString& name);

// A SQL literal for text that must travel inside an SQL string to another library.
QString sqlQuote(const QString& text);
// The same for the pattern part of a LIKE condition: wildcards escaped with '\' (use ESCAPE '\').
QString sqlLikeQuote(const QString& text);

// A LIKE pattern to bind that finds the trimmed `text` anywhere, its own wildcards taken literally; the
// condition must say ESCAPE '\'.
QString likeEscape(const QString& text);
QString likeContains(const QString& text);

// Date-times are stored as ISO text "YYYY-MM-DD HH:MM:SS".
QString isoText(const QVariant& v);

}  // namespace brix::db
