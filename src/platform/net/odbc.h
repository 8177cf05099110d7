#pragma once
// Reading another database through unixODBC (the national database of the quarterly update).
//
// Every failure throws OdbcError with the driver's own words, so that a user sees why a connection or a
// query failed ("password authentication failed", "could not connect to server"). Objects of one
// connection belong to one thread; a statement must end before its connection.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

namespace brix::net {

class OdbcError : public std::runtime_error {
public:
    OdbcError(const QString& message, const QString& sqlState = QString());
    const QString& message() const { return m_message; }
    // The first diagnostic record's state ("08001", "28000"), empty when the driver gave none.
    const QString& sqlState() const { return m_state; }

private:
    QString m_message;
    QString m_state;
};

// A value for a connection string: wrapped in braces (a '}' doubled) when it holds anything the
// connection-string syntax would read as its own (';', '{', '}', '=', leading or trailing blanks).
QString odbcConnectionValue(const QString& value);

// The keywords of a file DSN's [ODBC] section as a connection string ("DRIVER=...;SERVER=...;"), without those
// named in `leaveOut` (compared without regard to case). The driver manager's own FILEDSN= reading is not used:
// its wide-character entry does not know it, and it keeps the carriage returns of a file written on Windows.
// Throws OdbcError when the file cannot be read or has no [ODBC] section.
QString odbcFileDsnAttributes(const QString& path, const QStringList& leaveOut = {});

class OdbcConnection {
public:
    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Connects with a full connection string ("FILEDSN=/x/YARB.dsn;UID=..;PWD=.."); no dialog is ever shown.
    // `loginTimeoutSeconds` > 0 bounds the wait for a server that does not answer. Throws OdbcError.
    void connect(const QString& connectionString, int loginTimeoutSeconds = 30);
    void disconnect();
    bool isConnected() const;
    // What the driver says it talks to ("PostgreSQL"); empty when not connected.
    QString dbmsName() const;

    struct Handles;
    Handles* handles() const { return m_h.get(); }

private:
    std::unique_ptr<Handles> m_h;
};

// How a column's values come back.
enum class OdbcValueKind {
    Integer,   // qlonglong
    Real,      // double
    Text,      // QString; fixed-width (CHAR) columns without their padding blanks
    DateTime,  // QString "YYYY-MM-DD HH:MM:SS" (dates and times of day too, as the local database keeps them)
    Binary     // QByteArray
};

struct OdbcColumn {
    QString name;  // as the driver spells it
    int sqlType = 0;
    OdbcValueKind kind = OdbcValueKind::Text;
};

// One query, read forward row by row.
class OdbcQuery {
public:
    explicit OdbcQuery(OdbcConnection& connection);
    ~OdbcQuery();
    OdbcQuery(const OdbcQuery&) = delete;
    OdbcQuery& operator=(const OdbcQuery&) = delete;

    // Runs the statement. Throws OdbcError.
    void exec(const QString& sql);
    const QVector<OdbcColumn>& columns() const { return m_columns; }
    // The next row into `row` (one value a column, NULL as an invalid QVariant); false after the last.
    bool next(QVector<QVariant>& row);

private:
    struct Impl;
    std::unique_ptr<Impl> m_d;
    QVector<OdbcColumn> m_columns;
};

}  // namespace brix::net
