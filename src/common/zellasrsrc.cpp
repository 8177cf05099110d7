#include "zellasrsrc.h"

#include "conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"

#include <QRegularExpression>
#include <QStringList>

using brix::db::Connection;
using brix::db::Params;
using brix::db::Transaction;

namespace {

// The lines of a packed list text. Every line ends with a line break, the last one included, so a
// break at the very end opens no further line.
QStringList packedLines(const QString& st)
{
    if (st.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = st.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString field(const QString& line, int n, int width)
{
    return get_packed_field(line, n).left(width);
}

// Replaces the rows of one request in a list table. `columns` are the item columns after ASRIndex;
// `items` the used slots' trimmed fields. The old rows go and the new ones come in one transaction;
// an item that cannot be stored is left out and the others are kept. When the database ends the
// transaction by itself (a full disk), nothing is stored: inside a caller's transaction that one is gone
// too, and TransactionLost tells the caller so; on its own the call returns false.
bool replaceListRows(const QString& tablename, int asrIndex, const QStringList& columns,
                     const QList<QStringList>& items)
{
    Connection db;
    bool callersTransaction = false;
    try {
        db = open_local_db();
        callersTransaction = db.inTransaction();
        const QString table = db.checkedTable(tablename);
        QStringList names{QStringLiteral("ASRIndex")};
        QStringList placeholders{QStringLiteral(":asr")};
        for (int i = 0; i < columns.size(); ++i) {
            names << columns.at(i);
            placeholders << QStringLiteral(":f%1").arg(i);
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

        Transaction tr(db);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ASRIndex = :asr").arg(table), {{QStringLiteral("asr"), asrIndex}});
        bool all = true;
        for (const QStringList& item : items) {
            Params p{{QStringLiteral("asr"), asrIndex}};
            for (int i = 0; i < item.size(); ++i)
                p.insert(QStringLiteral("f%1").arg(i), item.at(i));
            try {
                Transaction row(db);
                db.exec(insert, p);
                row.commit();
            } catch (const brix::db::TransactionLost&) {
                throw;
            } catch (const brix::db::DbError& e) {
                // An item's failure that ended the transaction is no bad item: a next item would be
                // stored on its own.
                if (!db.inTransaction())
                    throw brix::db::TransactionLost(e.message(), e.code());
                qCWarning(brix::log::common()) << "item of lab request" << asrIndex << "not stored in" << table << ":"
                                               << e.message();
                all = false;
            }
        }
        tr.commit();
        return all;
    } catch (const brix::db::TransactionLost&) {
        if (callersTransaction)
            throw;
        qCWarning(brix::log::common()) << "list" << tablename << "of lab request" << asrIndex
                                       << "not stored:" << brix::log::currentExceptionText();
        return false;
    } catch (const brix::db::DbError& e) {
        if (callersTransaction && db.isOpen() && !db.inTransaction())
            throw brix::db::TransactionLost(e.message(), e.code());
        qCWarning(brix::log::common()) << "list" << tablename << "of lab request" << asrIndex << "not stored:" << e.message();
        return false;
    }
}

}  // namespace

QString get_packed_field(const QString& line, int n)
{
    if (line.isEmpty() || n < 1)
        return QString();
    const QStringList parts = line.split(kPackedFieldSeparator);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

bool Tzellasr::String2ScheduleList(const QString& st)
{
    schedules.clear();
    const QStringList lines = packedLines(st);
    for (int k = 0; k < lines.size() && k < schedules.kSlots; ++k) {
        TAsrScheduleItem& item = schedules[k + 1];
        item.lab_sched = field(lines.at(k), 1, TAsrScheduleItem::kLabSchedWidth);
        item.description = field(lines.at(k), 2, TAsrScheduleItem::kDescriptionWidth);
    }
    return true;
}

bool Tzellasr::String2LabCodeList(const QString& st)
{
    labcodes.clear();
    const QStringList lines = packedLines(st);
    for (int k = 0; k < lines.size() && k < labcodes.kSlots; ++k) {
        TAsrLabCodeItem& item = labcodes[k + 1];
        item.labcode = field(lines.at(k), 1, TAsrLabCodeItem::kLabCodeWidth);
        item.adddel = field(lines.at(k), 2, TAsrLabCodeItem::kAddDelWidth);
        item.description = field(lines.at(k), 3, TAsrLabCodeItem::kDescriptionWidth);
    }
    return true;
}

bool Tzellasr::String2ContainerList(const QString& st)
{
    containers.clear();
    const QStringList lines = packedLines(st);
    for (int k = 0; k < lines.size() && k < containers.kSlots; ++k) {
        TAsrContainerItem& item = containers[k + 1];
        item.container = field(lines.at(k), 1, TAsrContainerItem::kContainerWidth);
        item.bcount = field(lines.at(k), 2, TAsrContainerItem::kBCountWidth);
    }
    return true;
}

bool Tzellasr::SaveASRLabScheduleListtoTable(const QString& tablename, int asrIndex) const
{
    QList<QStringList> items;
    for (int k = 1; k <= schedules.kSlots; ++k) {
        const TAsrScheduleItem& it = schedules[k];
        if (!it.lab_sched.trimmed().isEmpty())
            items << QStringList{it.lab_sched.trimmed(), it.description.trimmed()};
    }
    return replaceListRows(tablename, asrIndex, {QStringLiteral("lab_sched"), QStringLiteral("Description")}, items);
}

bool Tzellasr::SaveASRLabCodeListtoTable(const QString& tablename, int asrIndex) const
{
    QList<QStringList> items;
    for (int k = 1; k <= labcodes.kSlots; ++k) {
        const TAsrLabCodeItem& it = labcodes[k];
        if (!it.labcode.trimmed().isEmpty())
            items << QStringList{it.labcode.trimmed(), it.adddel.trimmed(), it.description.trimmed()};
    }
    return replaceListRows(tablename, asrIndex,
                           {QStringLiteral("labcode"), QStringLiteral("adddel"), QStringLiteral("Description")}, items);
}

bool Tzellasr::SaveASRContainerListtoTable(const QString& tablename, int asrIndex) const
{
    QList<QStringList> items;
    for (int k = 1; k <= containers.kSlots; ++k) {
        const TAsrContainerItem& it = containers[k];
        if (!it.container.trimmed().isEmpty())
            items << QStringList{it.container.trimmed(), it.bcount.trimmed()};
    }
    return replaceListRows(tablename, asrIndex, {QStringLiteral("container"), QStringLiteral("bcount")}, items);
}
