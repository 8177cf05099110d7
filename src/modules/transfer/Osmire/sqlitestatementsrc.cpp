/*
 * Runs SQL through prepared statements cached by their exact text, so a repeated INSERT is
 * prepared once per cache. Each run resets the statement, binds the values by position, steps it
 * once and resets it again. A constraint refusal returns false, and any other SQLite error throws
 * DbError with the message, the SQL and the code. clear() finalizes every cached statement.
 */
#include "sqlitestatementsrc.h"

#include <sqlcipher/sqlite3.h>

namespace osmire {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& sql)
{
    throw brix::db::DbError(QStringLiteral("%1\n%2").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql), sqlite3_errcode(db));
}

}  // namespace

bool StatementCache::run(const QString& sql, const QVector<QVariant>& values)
{
    sqlite3* db = m_db.raw();
    sqlite3_stmt* st = m_statements.value(sql, nullptr);
    if (!st) {
        const QByteArray text = sql.toUtf8();
        // prepare_v2 can succeed and still give no statement when the text holds only whitespace
        // or comments; that case fails too.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK || !st)
            fail(db, sql);
        m_statements.insert(sql, st);
    }
    // A cached statement may still hold the values of its last run, so clearing the bindings first
    // sets every parameter back to NULL.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            // SQLite numbers its parameters from 1, so values[0] binds ?1.
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed when the
                // case ends.
                rc = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray b = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(db, sql);
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        sqlite3_reset(st);
        return true;
    }
    // Extended codes such as SQLITE_CONSTRAINT_UNIQUE keep the primary code in their low byte, so
    // every kind of constraint refusal ends up here.
    if ((rc & 0xff) == SQLITE_CONSTRAINT) {
        sqlite3_reset(st);
        return false;
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db);
    sqlite3_reset(st);
    throw brix::db::DbError(QStringLiteral("%1\n%2").arg(message, sql), code);
}

void StatementCache::clear()
{
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}

}  // namespace osmire
