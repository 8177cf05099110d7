/*
 * Keeps old tables in memory under a normalised name and turns their typed cell values into the
 * forms the import stores. MemoryOldTables::add pads each row to the column count and files the
 * table under tableKey, and read looks it up with the same key, so "LU_Site.DB", " lu_site " and
 * "LU_SITE" all reach one entry. The default canOpen is built on read and turns any exception into
 * false plus a log line. Each oldvalue function goes through valueOf, which throws OldTableError
 * for an unknown column, then maps null and each Qt type to text, a -1/0 flag or ISO date text.
 */
#include "oldtablesrc.h"

#include "platform/logging.h"
#include "platform/text/numtext.h"

#include <QDate>
#include <QDateTime>

namespace {

// Lower-cases before the ending check, so ".DB" and ".db" both come off; trimming first makes "
// LU_Site.DB " key as "lu_site".
QString tableKey(QString name)
{
    name = name.trimmed().toLower();
    if (name.endsWith(QLatin1String(".db")))
        name.chop(3);
    return name;
}

}  // namespace

OldTableError::OldTableError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

// Gathers every missing column before throwing, so one message names them all, e.g. "has no column
// a, b."
void OldTable::requireColumns(const QStringList& columns) const
{
    QStringList missing;
    for (const QString& c : columns)
        if (rows.columnIndex(c) < 0)
            missing << c;
    if (!missing.isEmpty())
        throw OldTableError(QStringLiteral("The BRIX 6 table %1 has no column %2.").arg(name, missing.join(QStringLiteral(", "))));
}

// Costs a whole read just to answer yes or no; sources that can answer more cheaply override it.
bool OldTableSource::canOpen(const QString& name)
{
    try {
        read(name);
        return true;
    } catch (...) {
        // The caller shows the answer (a red light); the log keeps why.
        qCInfo(brix::log::programs()) << "the BRIX 6 table" << name << "did not open:" << brix::log::currentExceptionText();
        return false;
    }
}

void MemoryOldTables::add(const QString& name, const QStringList& columns, const QList<QVector<QVariant>>& rows,
                          int unreadable)
{
    OldTable t;
    t.name = name;
    // A short row has nulls in its last columns, as a record has.
    QList<QVector<QVariant>> full = rows;
    // Resizing also cuts a row longer than the column list down to it.
    for (QVector<QVariant>& r : full)
        r.resize(columns.size());
    t.rows = brix::db::RowSet(columns, full);
    t.unreadable = unreadable;
    // A second add under the same key replaces the first table.
    m_tables.insert(tableKey(name), t);
}

OldTable MemoryOldTables::read(const QString& name)
{
    auto it = m_tables.constFind(tableKey(name));
    if (it == m_tables.constEnd())
        throw OldTableError(QStringLiteral("The BRIX 6 table %1 cannot be opened.").arg(name));
    return *it;
}

namespace oldvalue {

namespace {

QVariant valueOf(const brix::db::RowSet& rows, int row, const QString& column)
{
    const int c = rows.columnIndex(column);
    if (c < 0)
        throw OldTableError(QStringLiteral("No column %1 in a BRIX 6 table.").arg(column));
    return rows.value(row, c);
}

}  // namespace

QString text(const brix::db::RowSet& rows, int row, const QString& column)
{
    const QVariant v = valueOf(rows, row, column);
    if (v.isNull())
        return QString();
    // Types not listed (whole numbers, times, text) fall to toString and are trimmed.
    switch (v.typeId()) {
    case QMetaType::Double:
        return brix::text::formatGeneral(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    default:
        return v.toString().trimmed();
    }
}

// Text is trimmed and lower-cased before matching, so " Yes " gives -1; the text "2" gives 0,
// although the number 2 gives -1.
int flag(const brix::db::RowSet& rows, int row, const QString& column)
{
    const QVariant v = valueOf(rows, row, column);
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::Double:
        return v.toDouble() != 0 ? -1 : 0;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong() != 0 ? -1 : 0;
    default: {
        const QString t = v.toString().trimmed().toLower();
        return (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes")
                || t == QLatin1String("y") || t == QLatin1String("-1") || t == QLatin1String("1"))
                   ? -1
                   : 0;
    }
    }
}

QVariant dateTime(const brix::db::RowSet& rows, int row, const QString& column)
{
    const QVariant v = valueOf(rows, row, column);
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // Typed dates skip the text parsing below.
        return brix::db::isoText(v);
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return QVariant();
    // Formats are tried in this order and the first that parses wins; a text matching none ends in
    // OldValueError.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy", "M/d/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return brix::db::isoText(dt);
    }
    throw OldValueError(QStringLiteral("\"%1\" in %2 is no date.").arg(t, column));
}

}  // namespace oldvalue
