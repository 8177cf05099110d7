#pragma once
// The previous version's tables, as the import reads them: whole tables read into memory, one row per
// record, a column looked up by name without regard to case. Values come typed: text (QString), whole
// numbers (qint64), numbers (double), flags (bool), dates (QDate), date-times (QDateTime), times (QTime),
// or null.

#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A table that is missing or cannot be read as a whole, or a column the import needs that it lacks.
class OldTableError : public std::runtime_error {
public:
    explicit OldTableError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One value of one row that cannot be taken (a text that is no date, a code that is no number): the
// row is left out and the import goes on.
class OldValueError : public std::runtime_error {
public:
    explicit OldValueError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct OldTable {
    QString name;
    brix::db::RowSet rows;
    int unreadable = 0;  // records that could not be read and are not in `rows`

    // OldTableError unless every one of `columns` is there.
    void requireColumns(const QStringList& columns) const;
};

class OldTableSource {
public:
    virtual ~OldTableSource() = default;
    // The whole table `name` ("LU_Site.DB" or "LU_Site": the ending is the source's business);
    // OldTableError when it is missing or cannot be read.
    virtual OldTable read(const QString& name) = 0;
    // Whether the table can be opened at all.
    virtual bool canOpen(const QString& name);
};

// Tables held in memory (tests, and any source that is read some other way).
class MemoryOldTables : public OldTableSource {
public:
    void add(const QString& name, const QStringList& columns, const QList<QVector<QVariant>>& rows, int unreadable = 0);
    OldTable read(const QString& name) override;

private:
    QHash<QString, OldTable> m_tables;  // by lower-case name without ".db"
};

// Reading typed old values the way the import stores them.
namespace oldvalue {
// Trimmed text; null is empty; numbers in the runtime's general format; flags "True"/"False";
// dates "mm/dd/yyyy".
QString text(const brix::db::RowSet& rows, int row, const QString& column);
// A yes/no value as the database keeps it: -1 or 0 (null is 0).
int flag(const brix::db::RowSet& rows, int row, const QString& column);
// A date or date-time as ISO text "YYYY-MM-DD HH:MM:SS", or null when empty. A text that is no date
// throws OldValueError.
QVariant dateTime(const brix::db::RowSet& rows, int row, const QString& column);
}  // namespace oldvalue
