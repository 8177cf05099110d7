/*
 * Merges national rows waiting in a scratch table into a local SQLite reference table, one
 * transaction per call. Each public merge builds a MergeRule and hands it to mergeRows. mergeRows
 * reads the local column list, maps scratch columns onto it by name, and indexes the local rows by
 * key. It then updates or inserts each scratch row through cached statements. keyPart decides when
 * two keys match, convert reshapes each value for its target column, and revision_day_start gives
 * the cut for the merges that take newer rows only.
 */
#include "blocksynchsrc.h"

#include "sqlitestatementsrc.h"

#include "platform/logging.h"
#include "platform/text/numtext.h"

#include <QDate>
#include <QHash>

#include <cmath>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::RowSet;

namespace {

// How a key column is compared: Text keys ignore case and outer blanks, Number keys compare by
// value when the value reads as a number.
enum class KeyKind { Text, Number };

// What one merge needs; kinds holds one KeyKind per entry of keys, read by the same index, so both
// lists must be equally long, and every statement takes its table's name as %1.
struct MergeRule {
    QString table;
    QString scratch;
    QStringList keys;
    QList<KeyKind> kinds;
    QString revColumn;        // empty: every scratch row
    QStringList localBefore;  // statements on the local table before the merge
    QStringList scratchBefore;
};

// A declared column type sorted as SQLite sorts it; Other takes every type naming none of the
// tested fragments, an empty one included.
enum class Affinity { Integer, Real, Text, Other };

struct LocalColumn {
    QString name;
    Affinity affinity = Affinity::Other;
    bool notNull = false;
};

// The fragments are tested in SQLite's order, so a declared type holding both INT and CHAR counts
// as Integer.
Affinity affinityOf(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Other;
}

// Adding 0.0 turns a negative zero into zero, and 17 significant digits keep distinct doubles
// apart: 2, 2.0 and the text "2.00" all give "N2". The N prefix keeps number keys apart from text
// keys.
QString numberKey(double d)
{
    return QStringLiteral("N") + QString::number(d + 0.0, 'g', 17);
}

// The key of a row as the match sees it: texts trimmed and without regard to case, numbers by value.
QString keyPart(const QVariant& v, KeyKind kind)
{
    // A Number key that is neither stored as a number nor readable as a finite one falls through
    // to a text key, so it can still match an equal text.
    if (kind == KeyKind::Number) {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return numberKey(v.toDouble());
        double d = 0;
        if (brix::text::parseFloat(v.toString().trimmed(), &d) && std::isfinite(d))
            return numberKey(d);
    }
    // Example: " Ab " gives "Tab".
    return QStringLiteral("T") + v.toString().trimmed().toCaseFolded();
}

// The value as the local column takes it; false when it fits the column in no way (the column is then left alone).
bool convert(const QVariant& in, const LocalColumn& col, QVariant& out)
{
    // A missing or null value is written as null, which a NOT NULL column refuses.
    if (!in.isValid() || in.isNull()) {
        out = QVariant();
        return !col.notNull;
    }
    // Only these three stored kinds count as numbers; a bool, for instance, is refused by a
    // numeric column.
    const bool isNumber = in.typeId() == QMetaType::Double || in.typeId() == QMetaType::LongLong
                          || in.typeId() == QMetaType::Int;
    switch (col.affinity) {
    case Affinity::Integer:
    case Affinity::Real: {
        double d = 0;
        if (isNumber) {
            d = in.toDouble();
        } else if (in.typeId() == QMetaType::QString) {
            const QString t = in.toString().trimmed();
            const QString u = t.toUpper();
            // Yes/no flags go into integer columns as -1 and 0; a Real column does not take them
            // and parses them as numbers instead, which fails.
            if (col.affinity == Affinity::Integer && (u == QLatin1String("Y") || u == QLatin1String("YES") || u == QLatin1String("TRUE"))) {
                out = qlonglong(-1);
                return true;
            }
            if (col.affinity == Affinity::Integer && (u == QLatin1String("N") || u == QLatin1String("NO") || u == QLatin1String("FALSE"))) {
                out = qlonglong(0);
                return true;
            }
            if (!brix::text::parseFloat(t, &d) || !std::isfinite(d))
                return false;
        } else {
            return false;
        }
        // Whole values of small enough size are stored as integers: "3.0" gives 3, while 3.5 or
        // 1e16 stay doubles.
        if (col.affinity == Affinity::Integer && d == std::floor(d) && std::fabs(d) < 9.0e15)
            out = qlonglong(d);
        else
            out = d;
        return true;
    }
    case Affinity::Text:
        if (in.typeId() == QMetaType::Double)
            out = brix::text::formatGeneral(in.toDouble());
        else if (in.typeId() == QMetaType::QByteArray)
            return false;
        else
            out = in.toString();
        return true;
    case Affinity::Other:
        out = in;
        return true;
    }
    return false;
}

// Lists the local columns in declared order; a column declared exactly INTEGER with pk 1 is
// reported through rowidAlias, which otherwise stays as the caller left it.
QList<LocalColumn> localColumns(const Connection& db, const QString& table, QString* rowidAlias)
{
    const RowSet info = db.select(QStringLiteral("PRAGMA table_info([%1])").arg(table));
    QList<LocalColumn> cols;
    for (int r = 0; r < info.count(); ++r) {
        LocalColumn c;
        c.name = info.text(r, QStringLiteral("name"));
        const QString type = info.text(r, QStringLiteral("type"));
        c.affinity = affinityOf(type);
        c.notNull = info.value(r, QStringLiteral("notnull")).toInt() != 0;
        if (info.value(r, QStringLiteral("pk")).toInt() == 1 && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            *rowidAlias = c.name;  // the local key numbers rows itself: never written from outside
        cols << c;
    }
    return cols;
}

// Any throw before the commit leaves the transaction uncommitted. A DbError is rethrown naming the
// table, with its code kept. Any other exception, such as one thrown by tick, passes on unchanged.
MergeResult mergeRows(const Connection& db, const MergeRule& rule, const MergeTick& tick)
{
    const QString table = db.checkedTable(rule.table);
    const QString scratch = db.checkedTable(rule.scratch);
    MergeResult result;
    try {
        brix::db::Transaction tx(db);
        // The cleanup runs inside the transaction, so its deletions are undone with the rest when
        // the merge fails.
        for (const QString& sql : rule.localBefore)
            db.exec(sql.arg(table));
        for (const QString& sql : rule.scratchBefore)
            db.exec(sql.arg(scratch));

        QString where;
        brix::db::Params params;
        if (!rule.revColumn.isEmpty()) {
            // An empty local table has no newest revision to cut at: the cleanup is committed and
            // nothing is taken.
            if (db.scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toLongLong() == 0) {
                tx.commit();
                return result;
            }
            // The cut is the start of the newest revision's day, so scratch rows revised later on
            // that same day are taken again.
            const QVariant newest = db.scalar(QStringLiteral("SELECT max([%2]) FROM [%1]").arg(table, rule.revColumn));
            where = QStringLiteral(" WHERE [%1] > :cut").arg(rule.revColumn);
            params.insert(QStringLiteral("cut"), revision_day_start(newest.toString()));
        }

        QString rowidAlias;
        const QList<LocalColumn> local = localColumns(db, table, &rowidAlias);
        const RowSet rows = db.select(QStringLiteral("SELECT * FROM [%1]%2").arg(scratch, where), params);

        // Scratch column -> local column; a scratch column the local table lacks is not taken.
        QVector<int> target(rows.columns().size(), -1);
        // The rowid alias is never a target, so the local table keeps numbering its own rows.
        for (int c = 0; c < rows.columns().size(); ++c)
            for (int l = 0; l < local.size(); ++l)
                if (local.at(l).name.compare(rows.columns().at(c), Qt::CaseInsensitive) == 0
                    && local.at(l).name.compare(rowidAlias, Qt::CaseInsensitive) != 0)
                    target[c] = l;
        // A key column missing from the scratch rows throws, which ends the merge uncommitted.
        QVector<int> keyCols;
        for (const QString& k : rule.keys) {
            const int c = rows.columnIndex(k);
            if (c < 0)
                throw DbError(QStringLiteral("The national rows for %1 have no column %2.").arg(table, k));
            keyCols << c;
        }

        // Local keys once, kept up to date with every appended row: a later national row of the same key
        // overwrites the one appended before it.
        QHash<QString, qint64> byKey;
        {
            QStringList keySql;
            for (const QString& k : rule.keys)
                keySql << QStringLiteral("[%1]").arg(k);
            // The rowid comes first in each row, so key k is read from column k + 1.
            const RowSet keys = db.select(QStringLiteral("SELECT rowid, %1 FROM [%2] ORDER BY rowid").arg(keySql.join(QLatin1String(", ")), table));
            for (int r = 0; r < keys.count(); ++r) {
                QString key;
                for (int k = 0; k < rule.keys.size(); ++k)
                    key += keyPart(keys.value(r, k + 1), rule.kinds.at(k)) + QChar(0x1f);
                // Where local rows share a key, the lowest rowid is the one updated, because rows
                // arrive in rowid order and the first one is kept.
                if (!byKey.contains(key))
                    byKey.insert(key, keys.value(r, 0).toLongLong());
            }
        }

        osmire::StatementCache statements(db);
        QVector<QVariant> values;
        for (int r = 0; r < rows.count(); ++r) {
            // tick runs on row 0 and on every 500th row after it.
            if (tick && r % 500 == 0)
                tick();
            const QVector<QVariant>& row = rows.row(r);
            QString key;
            for (int k = 0; k < keyCols.size(); ++k)
                key += keyPart(row.at(keyCols.at(k)), rule.kinds.at(k)) + QChar(0x1f);

            QStringList names;
            values.clear();
            // Only mapped columns whose value convert accepts are written; the others keep their
            // local value in an update, or their default in an insert.
            for (int c = 0; c < row.size(); ++c) {
                if (target.at(c) < 0)
                    continue;
                QVariant v;
                if (!convert(row.at(c), local.at(target.at(c)), v))
                    continue;
                names << local.at(target.at(c)).name;
                values << v;
            }
            if (names.isEmpty())
                continue;
            const auto found = byKey.constFind(key);
            if (found != byKey.constEnd()) {
                QStringList sets;
                for (const QString& n : names)
                    sets << QStringLiteral("[%1] = ?").arg(n);
                // The rowid goes last, to fill the WHERE placeholder after the SET values.
                values << found.value();
                if (statements.run(QStringLiteral("UPDATE [%1] SET %2 WHERE rowid = ?").arg(table, sets.join(QLatin1String(", "))), values))
                    ++result.updated;
                else
                    ++result.skipped;
            } else {
                QStringList marks;
                for (int i = 0; i < names.size(); ++i)
                    marks << QStringLiteral("?");
                QStringList quoted;
                for (const QString& n : names)
                    quoted << QStringLiteral("[%1]").arg(n);
                if (statements.run(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                       .arg(table, quoted.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                                   values)) {
                    ++result.appended;
                    // Recording the new rowid makes a later scratch row of the same key update
                    // this row instead of appending a second one.
                    byKey.insert(key, db.lastInsertId());
                } else {
                    ++result.skipped;
                }
            }
        }
        statements.clear();
        tx.commit();
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("The national rows could not be merged into %1; the table is as it was before.\n%2")
                          .arg(table, e.message()),
                      e.code());
    }
    if (result.skipped > 0)
        qCWarning(brix::log::modules()) << result.skipped << "national rows refused by" << table;
    return result;
}

}  // namespace

// Only the first ten characters are read, so a date without a time works too; an empty or
// unreadable one gives the fixed fallback day at midnight.
QString revision_day_start(const QString& newestRevision)
{
    const QDate day = QDate::fromString(newestRevision.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return (day.isValid() ? day : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

// A single text key named as the table, and no revision column, so every scratch row is taken.
MergeResult merge_code_table(const Connection& db, const QString& table, const MergeTick& tick)
{
    return mergeRows(db, {table, table + QStringLiteral("_tmp1"), {table}, {KeyKind::Text}, {}, {}, {}}, tick);
}

MergeResult merge_fxd(const Connection& db, const MergeTick& tick)
{
    // fxd_va is a Number key, so "1.50" in one table and 1.5 in the other are the same row.
    return mergeRows(db, {QStringLiteral("fxd"), QStringLiteral("fxd_tmp1"), {QStringLiteral("parm_cd"), QStringLiteral("fxd_va")},
                          {KeyKind::Text, KeyKind::Number}, QStringLiteral("fxd_rev_dt"), {}, {}},
                     tick);
}

MergeResult merge_meth(const Connection& db, const MergeTick& tick)
{
    return mergeRows(db, {QStringLiteral("meth"), QStringLiteral("meth_tmp1"), {QStringLiteral("meth_cd")}, {KeyKind::Text}, QStringLiteral("meth_rev_dt"), {}, {}},
                     tick);
}

MergeResult merge_parm(const Connection& db, const MergeTick& tick)
{
    return mergeRows(db, {QStringLiteral("parm"), QStringLiteral("parm_tmp1"), {QStringLiteral("parm_cd")}, {KeyKind::Text}, QStringLiteral("parm_rev_dt"), {}, {}},
                     tick);
}

MergeResult merge_parm_meth(const Connection& db, const MergeTick& tick)
{
    // The same statement cleans both tables, with %1 naming the local table in one and the scratch
    // table in the other.
    const QString dropInvalid = QStringLiteral("DELETE FROM [%1] WHERE parm_meth_vld_fg = 'N'");
    return mergeRows(db, {QStringLiteral("parm_meth"), QStringLiteral("parm_meth_tmp1"), {QStringLiteral("parm_cd"), QStringLiteral("meth_cd")},
                          {KeyKind::Text, KeyKind::Text}, QStringLiteral("parm_meth_rev_dt"), {dropInvalid}, {dropInvalid}},
                     tick);
}

MergeResult merge_proto_org(const Connection& db, const MergeTick& tick)
{
    // The scratch table's name is not the local name plus _tmp1, and only scratch rows marked N
    // are deleted.
    return mergeRows(db, {QStringLiteral("proto_org_cd"), QStringLiteral("proto_org_tmp1"), {QStringLiteral("proto_org_cd")}, {KeyKind::Text},
                          QStringLiteral("proto_org_rev_dt"), {}, {QStringLiteral("DELETE FROM [%1] WHERE proto_org_vld_fg = 'N'")}},
                     tick);
}
