#pragma once
// Prepared statements kept for the length of one bulk step (an import or a merge of many thousand rows):
// the same few INSERT and UPDATE texts run again and again, and preparing each anew would cost more than
// running it. Values are bound by position; every statement ends with the cache.

#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3_stmt;

namespace osmire {

class StatementCache {
public:
    explicit StatementCache(const brix::db::Connection& db) : m_db(db) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Runs `sql` with `values`. False when a constraint of the table refused the row (nothing written);
    // any other failure throws DbError.
    bool run(const QString& sql, const QVector<QVariant>& values);
    void clear();

private:
    brix::db::Connection m_db;
    QHash<QString, sqlite3_stmt*> m_statements;
};

}  // namespace osmire
