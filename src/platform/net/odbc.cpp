/*
 * Wraps the unixODBC wide-character API. OdbcConnection owns one environment handle and one
 * connection handle. OdbcQuery runs one statement at a time on that connection and turns each
 * fetched row into QVariants, using the column kinds it worked out in exec. Failing calls become
 * OdbcError, carrying the driver's diagnostic text and the first SQLSTATE. A query keeps a raw
 * pointer to its connection, so the connection must outlive it, and exec must run before next.
 * Helpers also quote connection-string values and read attributes from a file DSN.
 */
#include "platform/net/odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QDate>
#include <QFile>
#include <QTime>

#include <cstring>
#include <vector>

namespace brix::net {

// Wide buffers are copied to and from QString's UTF-16 data unit for unit, which holds only when
// SQLWCHAR is two bytes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC is built with 2-byte wide characters");

OdbcError::OdbcError(const QString& message, const QString& sqlState)
    : std::runtime_error(message.toStdString()), m_message(message), m_state(sqlState)
{
}

// Braces a value only when it could be misread in a connection string: when it has ';', '{', '}'
// or '=', or spaces at either end. Inside the braces each '}' is doubled, so a}b becomes {a}}b}.
QString odbcConnectionValue(const QString& value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
                       && !value.contains(QLatin1Char('}')) && !value.contains(QLatin1Char('='))
                       && value == value.trimmed();
    if (plain)
        return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

// Builds "Key=Value;" pairs from the [ODBC] section, with each value quoted by odbcConnectionValue
// and keys in leaveOut skipped whatever their case. A file with no [ODBC] header throws; an [ODBC]
// section with no usable keys gives an empty string.
QString odbcFileDsnAttributes(const QString& path, const QStringList& leaveOut)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw OdbcError(QStringLiteral("The file DSN %1 could not be read: %2").arg(path, f.errorString()));
    QString out;
    bool inOdbc = false, sawSection = false;
    // The file is read as UTF-8; splitting on '\n' leaves a '\r' at the end of each line, which
    // trimmed() removes.
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Each header switches inOdbc, so keys of a later section are dropped, while a second
            // [ODBC] section is read as well.
            inOdbc = line.compare(QLatin1String("[ODBC]"), Qt::CaseInsensitive) == 0;
            sawSection = sawSection || inOdbc;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 skips lines with no '=' and lines whose key would be empty.
        if (!inOdbc || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (leaveOut.contains(key, Qt::CaseInsensitive))
            continue;
        out += key + QLatin1Char('=') + odbcConnectionValue(line.mid(eq + 1).trimmed()) + QLatin1Char(';');
    }
    if (!sawSection)
        throw OdbcError(QStringLiteral("The file DSN %1 has no [ODBC] section.").arg(path));
    return out;
}

namespace {

// Copies the UTF-16 units and appends one zero unit so the buffer can be passed with SQL_NTS.
std::vector<SQLWCHAR> wide(const QString& s)
{
    std::vector<SQLWCHAR> w(size_t(s.size()) + 1, 0);
    std::memcpy(w.data(), s.utf16(), size_t(s.size()) * sizeof(SQLWCHAR));
    return w;
}

QString fromWide(const SQLWCHAR* w, qsizetype chars)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(w), chars);
}

// Every diagnostic record of a handle, one a line, and the first record's state.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle, QString* firstState)
{
    QStringList lines;
    // Records are numbered from 1. At most 19 are read, and the loop stops at the first call that
    // does not succeed, which includes SQL_NO_DATA once the records run out.
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, text, SQLSMALLINT(std::size(text)), &len);
        if (!SQL_SUCCEEDED(rc))
            break;
        // The SQLSTATE is five characters; the sixth slot holds its terminator.
        const QString st = fromWide(state, 5);
        if (firstState && firstState->isEmpty())
            *firstState = st;
        // len can exceed the buffer when the text was cut, so it is clamped to 1023, leaving room
        // for the terminator.
        QString msg = fromWide(text, qMin<qsizetype>(len, qsizetype(std::size(text)) - 1)).trimmed();
        lines << msg;
    }
    lines.removeDuplicates();
    return lines.join(QLatin1Char('\n'));
}

// Throws `what`, followed by the handle's diagnostics on new lines when there are any, with the
// first record's SQLSTATE. Without a handle, only `what` is thrown, with an empty state.
[[noreturn]] void fail(const QString& what, SQLSMALLINT type, SQLHANDLE handle)
{
    QString state;
    const QString detail = handle ? diagnostics(type, handle, &state) : QString();
    throw OdbcError(detail.isEmpty() ? what : what + QLatin1Char('\n') + detail, state);
}

void check(SQLRETURN rc, const QString& what, SQLSMALLINT type, SQLHANDLE handle)
{
    if (!SQL_SUCCEEDED(rc))
        fail(what, type, handle);
}

// Maps an SQL type to the way next reads it; any type not listed, including every character type,
// is read as text.
OdbcValueKind kindOf(SQLSMALLINT t)
{
    switch (t) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
        return OdbcValueKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return OdbcValueKind::Real;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
        return OdbcValueKind::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return OdbcValueKind::Binary;
    default:
        return OdbcValueKind::Text;
    }
}

// Only fixed-width character columns get their trailing blanks stripped in next, since SQL pads
// CHAR values to their width.
bool fixedWidth(SQLSMALLINT t)
{
    return t == SQL_CHAR || t == SQL_WCHAR;
}

}  // namespace

struct OdbcConnection::Handles {
    // connected is set only after SQLDriverConnectW succeeds, and it tells disconnect whether
    // SQLDisconnect is due before the handles are freed.
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

OdbcConnection::OdbcConnection() : m_h(std::make_unique<Handles>()) {}

OdbcConnection::~OdbcConnection()
{
    disconnect();
}

// Each call closes any earlier connection and then runs these steps in order: allocate the
// environment, set ODBC 3 (this must come before the connection handle exists), allocate the
// connection handle, apply the optional login timeout, and connect without prompting. On failure
// every handle is freed before the throw, leaving the object unconnected.
void OdbcConnection::connect(const QString& connectionString, int loginTimeoutSeconds)
{
    disconnect();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_h->env)))
        throw OdbcError(QStringLiteral("The ODBC driver manager could not be started."));
    check(SQLSetEnvAttr(m_h->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          QStringLiteral("The ODBC driver manager refused version 3."), SQL_HANDLE_ENV, m_h->env);
    check(SQLAllocHandle(SQL_HANDLE_DBC, m_h->env, &m_h->dbc), QStringLiteral("No ODBC connection could be made."),
          SQL_HANDLE_ENV, m_h->env);
    // A timeout of zero or less leaves the driver's default in place.
    if (loginTimeoutSeconds > 0)
        SQLSetConnectAttrW(m_h->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeoutSeconds)), 0);
    std::vector<SQLWCHAR> in = wide(connectionString);
    SQLWCHAR out[2048];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnectW(m_h->dbc, nullptr, in.data(), SQL_NTS, out, SQLSMALLINT(std::size(out)),
                                           &outLen, SQL_DRIVER_NOPROMPT);
    std::fill(in.begin(), in.end(), SQLWCHAR(0));  // the password goes no further than the driver
    if (!SQL_SUCCEEDED(rc)) {
        QString state;
        // Diagnostics are read before disconnect frees the handle they belong to.
        const QString detail = diagnostics(SQL_HANDLE_DBC, m_h->dbc, &state);
        disconnect();
        throw OdbcError(detail.isEmpty() ? QStringLiteral("The connection failed.") : detail, state);
    }
    m_h->connected = true;
}

// Can be called at any time and more than once: each handle is released only when present and then
// reset to null, the connection handle before the environment that owns it.
void OdbcConnection::disconnect()
{
    if (m_h->dbc != SQL_NULL_HDBC) {
        if (m_h->connected)
            SQLDisconnect(m_h->dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_h->dbc);
        m_h->dbc = SQL_NULL_HDBC;
    }
    if (m_h->env != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_h->env);
        m_h->env = SQL_NULL_HENV;
    }
    m_h->connected = false;
}

bool OdbcConnection::isConnected() const
{
    return m_h->connected;
}

QString OdbcConnection::dbmsName() const
{
    if (!m_h->connected)
        return QString();
    SQLWCHAR name[256] = {};
    SQLSMALLINT len = 0;
    // sizeof name is in bytes, as SQLGetInfoW expects for strings, and len comes back in bytes,
    // hence the division. An empty string means not connected or a failed call.
    if (!SQL_SUCCEEDED(SQLGetInfoW(m_h->dbc, SQL_DBMS_NAME, name, sizeof name, &len)))
        return QString();
    return fromWide(name, len / SQLSMALLINT(sizeof(SQLWCHAR)));
}

// stmt is the statement of the last exec, or null. buffer starts at 512 wide characters and is
// reused for every text value next reads.
struct OdbcQuery::Impl {
    OdbcConnection* conn = nullptr;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    std::vector<SQLWCHAR> buffer = std::vector<SQLWCHAR>(512);
};

OdbcQuery::OdbcQuery(OdbcConnection& connection) : m_d(std::make_unique<Impl>())
{
    m_d->conn = &connection;
}

OdbcQuery::~OdbcQuery()
{
    if (m_d->stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, m_d->stmt);
}

// Frees the previous statement and clears its columns before running the new SQL, so no rows of an
// earlier result remain readable. SQL_NO_DATA, as from an UPDATE that touches no rows, is not
// treated as an error.
void OdbcQuery::exec(const QString& sql)
{
    auto* h = m_d->conn->handles();
    if (!m_d->conn->isConnected())
        throw OdbcError(QStringLiteral("Not connected to the database."));
    if (m_d->stmt != SQL_NULL_HSTMT) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_d->stmt);
        m_d->stmt = SQL_NULL_HSTMT;
    }
    m_columns.clear();
    check(SQLAllocHandle(SQL_HANDLE_STMT, h->dbc, &m_d->stmt), QStringLiteral("No ODBC statement could be made."),
          SQL_HANDLE_DBC, h->dbc);
    std::vector<SQLWCHAR> text = wide(sql);
    const SQLRETURN rc = SQLExecDirectW(m_d->stmt, text.data(), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        fail(QStringLiteral("The query failed: %1").arg(sql), SQL_HANDLE_STMT, m_d->stmt);
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_d->stmt, &count), QStringLiteral("The query's columns could not be read."),
          SQL_HANDLE_STMT, m_d->stmt);
    for (SQLUSMALLINT c = 1; c <= count; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeColW(m_d->stmt, c, name, SQLSMALLINT(std::size(name)), &nameLen, &type, &size, &decimals, &nullable),
              QStringLiteral("The query's columns could not be read."), SQL_HANDLE_STMT, m_d->stmt);
        OdbcColumn col;
        // nameLen can exceed the buffer when a name was cut, so it is clamped to 255 characters.
        col.name = fromWide(name, qMin<qsizetype>(nameLen, qsizetype(std::size(name)) - 1));
        col.sqlType = type;
        // A NUMERIC or DECIMAL with no scale and 1 to 18 digits is then read as an integer,
        // because 18 digits (at most 999,999,999,999,999,999) always fit in a signed 64-bit value,
        // whose limit is about 9.22e18.
        col.kind = kindOf(type);
        // A numeric column without decimals holds whole numbers.
        if ((type == SQL_NUMERIC || type == SQL_DECIMAL) && decimals == 0 && size > 0 && size <= 18)
            col.kind = OdbcValueKind::Integer;
        m_columns.push_back(col);
    }
}

// Fetches one row and fills row with one QVariant per column, in exec's order; a SQL NULL becomes
// an invalid QVariant. Returns false when there is no statement or no rows remain. Columns are
// read in ascending order, the order every ODBC driver supports for SQLGetData.
bool OdbcQuery::next(QVector<QVariant>& row)
{
    if (m_d->stmt == SQL_NULL_HSTMT)
        return false;
    const SQLRETURN rc = SQLFetch(m_d->stmt);
    if (rc == SQL_NO_DATA)
        return false;
    check(rc, QStringLiteral("A row could not be read."), SQL_HANDLE_STMT, m_d->stmt);
    row.resize(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const SQLUSMALLINT c = SQLUSMALLINT(i + 1);
        const OdbcColumn& col = m_columns.at(i);
        SQLLEN ind = 0;
        switch (col.kind) {
        case OdbcValueKind::Integer: {
            SQLBIGINT v = 0;
            check(SQLGetData(m_d->stmt, c, SQL_C_SBIGINT, &v, sizeof v, &ind), QStringLiteral("A value could not be read."),
                  SQL_HANDLE_STMT, m_d->stmt);
            row[i] = ind == SQL_NULL_DATA ? QVariant() : QVariant(qlonglong(v));
            break;
        }
        case OdbcValueKind::Real: {
            double v = 0;
            check(SQLGetData(m_d->stmt, c, SQL_C_DOUBLE, &v, sizeof v, &ind), QStringLiteral("A value could not be read."),
                  SQL_HANDLE_STMT, m_d->stmt);
            row[i] = ind == SQL_NULL_DATA ? QVariant() : QVariant(v);
            break;
        }
        case OdbcValueKind::DateTime: {
            SQL_TIMESTAMP_STRUCT ts{};
            check(SQLGetData(m_d->stmt, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind),
                  QStringLiteral("A date could not be read."), SQL_HANDLE_STMT, m_d->stmt);
            if (ind == SQL_NULL_DATA) {
                row[i] = QVariant();
            } else {
                // A time of day alone lies on 1899-12-30, as the local database keeps it.
                const bool timeOnly = col.sqlType == SQL_TYPE_TIME || col.sqlType == SQL_TIME;
                const QDate d = timeOnly ? QDate(1899, 12, 30) : QDate(ts.year, ts.month, ts.day);
                // The value becomes text of the form "yyyy-MM-dd HH:mm:ss", and the fraction of
                // the second is dropped.
                row[i] = QStringLiteral("%1 %2")
                             .arg(d.toString(QStringLiteral("yyyy-MM-dd")),
                                  QTime(ts.hour, ts.minute, ts.second).toString(QStringLiteral("HH:mm:ss")));
            }
            break;
        }
        case OdbcValueKind::Binary: {
            QByteArray bytes;
            char chunk[4096];
            // The value arrives in 4096-byte pieces. SQL_SUCCESS_WITH_INFO means more is left,
            // SQL_SUCCESS marks the last piece, and SQL_NO_DATA means all was read. When ind is
            // SQL_NO_TOTAL or larger than the chunk, the chunk is full. For example, 10000 bytes
            // come as 4096, 4096, then 1808.
            for (;;) {
                const SQLRETURN r = SQLGetData(m_d->stmt, c, SQL_C_BINARY, chunk, sizeof chunk, &ind);
                if (r == SQL_NO_DATA)
                    break;
                check(r, QStringLiteral("A value could not be read."), SQL_HANDLE_STMT, m_d->stmt);
                if (ind == SQL_NULL_DATA)
                    break;
                const SQLLEN got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof chunk)) ? SQLLEN(sizeof chunk) : ind;
                bytes.append(chunk, got);
                if (r == SQL_SUCCESS)
                    break;
            }
            row[i] = ind == SQL_NULL_DATA ? QVariant() : QVariant(bytes);
            break;
        }
        case OdbcValueKind::Text: {
            QString text;
            bool isNull = false;
            auto& buf = m_d->buffer;
            // Pieces are read as for binary, but each piece ends in a zero character, so the
            // 512-unit buffer yields 511 characters a round. ind is in bytes, hence the division
            // by sizeof(SQLWCHAR).
            for (;;) {
                const SQLRETURN r = SQLGetData(m_d->stmt, c, SQL_C_WCHAR, buf.data(), SQLLEN(buf.size() * sizeof(SQLWCHAR)), &ind);
                if (r == SQL_NO_DATA)
                    break;
                check(r, QStringLiteral("A value could not be read."), SQL_HANDLE_STMT, m_d->stmt);
                if (ind == SQL_NULL_DATA) {
                    isNull = true;
                    break;
                }
                const qsizetype room = qsizetype(buf.size()) - 1;
                const qsizetype chars = (ind == SQL_NO_TOTAL || ind / qsizetype(sizeof(SQLWCHAR)) > room)
                                            ? room
                                            : qsizetype(ind / qsizetype(sizeof(SQLWCHAR)));
                text += fromWide(buf.data(), chars);
                if (r == SQL_SUCCESS)
                    break;
            }
            if (isNull) {
                row[i] = QVariant();
            } else {
                // CHAR and WCHAR values lose their padding blanks, while variable-width text keeps
                // its spaces.
                if (fixedWidth(SQLSMALLINT(col.sqlType))) {
                    qsizetype end = text.size();
                    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                        --end;
                    text.truncate(end);
                }
                row[i] = text;
            }
            break;
        }
        }
    }
    return true;
}

}  // namespace brix::net
