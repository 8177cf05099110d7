/*
 * Tzellasr holds one lab request: its header texts and three lists of slots (lab schedules, lab
 * codes, containers), each indexed from 1 to kSlots. The code moves a request between three forms:
 * the LU_ZELLASR row with its three list tables, a packed text of one line per used slot with
 * fields split by kPackedFieldSeparator, and memo text for display. Loads trim each value and cut
 * it to its width constant. Stores write the header and then replace all three list tables inside
 * one transaction, and storeFailed decides whether a failure is logged as false or passed on as
 * TransactionLost.
 */
#include "zellasrsrc.h"

#include "TimeUtilitySrc.h"
#include "conndbsrc.h"
#include "platform/db/database.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/messagebox.h"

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
    // An empty text gives no lines at all rather than one empty line.
    if (st.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = st.split(lineBreak);
    // Splitting "A\r\nB\r\n" gives A, B and an empty last part, which is dropped; an empty line in
    // the middle, as in "A\r\n\r\nB", stays and fills its slot with empty fields.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString field(const QString& line, int n, int width)
{
    // A field longer than its width is cut, not refused.
    return get_packed_field(line, n).left(width);
}

// Called from a catch block of a store. A step the database ended by itself (a full disk) inside a
// caller's transaction has lost that one too: TransactionLost carries the reason on to the caller, who
// tells the user. A store on its own logs the failure and returns false.
bool storeFailed(const Connection& db, bool callersTransaction, const QString& what)
{
    // Rethrowing the exception being handled lets it be sorted by type; this works only inside a
    // catch block, and an exception of any other type leaves this function unchanged.
    try {
        throw;
    } catch (const brix::db::TransactionLost&) {
        // Without a caller's transaction a lost one is only logged below, and the store returns
        // false.
        if (callersTransaction)
            throw;
    } catch (const brix::db::DbError& e) {
        // A DbError after which the open connection is no longer in a transaction means the
        // database ended it; inside a caller's transaction this becomes TransactionLost, so the
        // caller learns its work is gone.
        if (callersTransaction && db.isOpen() && !db.inTransaction())
            throw brix::db::TransactionLost(e.message(), e.code());
    }
    qCWarning(brix::log::common()) << what << "not stored:" << brix::log::currentExceptionText();
    return false;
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
        // The table name enters the SQL text only as checkedTable returns it; all values go in as
        // parameters.
        const QString table = db.checkedTable(tablename);
        QStringList names{QStringLiteral("ASRIndex")};
        QStringList placeholders{QStringLiteral(":asr")};
        for (int i = 0; i < columns.size(); ++i) {
            names << columns.at(i);
            placeholders << QStringLiteral(":f%1").arg(i);
        }
        // With columns lab_sched and Description this gives INSERT INTO <table> (ASRIndex,
        // lab_sched, Description) VALUES (:asr, :f0, :f1); item field i binds to :fi.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

        Transaction tr(db);
        // The old rows go first, inside the same transaction as the new ones, so a request's list
        // is replaced as a whole.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ASRIndex = :asr").arg(table), {{QStringLiteral("asr"), asrIndex}});
        bool all = true;
        for (const QStringList& item : items) {
            Params p{{QStringLiteral("asr"), asrIndex}};
            for (int i = 0; i < item.size(); ++i)
                p.insert(QStringLiteral("f%1").arg(i), item.at(i));
            try {
                // Each insert has its own nested Transaction, so one item's failure is dropped
                // while the outer transaction goes on to the next item.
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
                // all turns false for a dropped item, yet the other items are still committed
                // below, so false here does not mean nothing was stored.
                all = false;
            }
        }
        tr.commit();
        return all;
    } catch (...) {
        // Any failure, including a TransactionLost thrown above, reaches storeFailed, which
        // rethrows it only inside a caller's transaction.
        return storeFailed(db, callersTransaction, QStringLiteral("list %1 of lab request %2").arg(tablename).arg(asrIndex));
    }
}

}  // namespace

QString get_packed_field(const QString& line, int n)
{
    // Fields count from 1: for fields a, b and c joined by the separator, n = 2 gives b and n = 4
    // gives an empty string; n below 1 or an empty line also gives empty.
    if (line.isEmpty() || n < 1)
        return QString();
    const QStringList parts = line.split(kPackedFieldSeparator);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

bool Tzellasr::String2ScheduleList(const QString& st)
{
    // The list is emptied first, so every slot past the last line stays free; line k fills slot k
    // + 1, and lines beyond kSlots are dropped.
    schedules.clear();
    const QStringList lines = packedLines(st);
    for (int k = 0; k < lines.size() && k < schedules.kSlots; ++k) {
        TAsrScheduleItem& item = schedules[k + 1];
        // A line without a separator fills only the first field and leaves the description empty.
        item.lab_sched = field(lines.at(k), 1, TAsrScheduleItem::kLabSchedWidth);
        item.description = field(lines.at(k), 2, TAsrScheduleItem::kDescriptionWidth);
    }
    // The result is always true; a badly formed line gives a slot with empty fields rather than a
    // failure.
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
        // Only slots whose code is not blank after trimming are stored, in slot order and with
        // every field trimmed; a slot with a description but no code is left out.
        if (!it.lab_sched.trimmed().isEmpty())
            items << QStringList{it.lab_sched.trimmed(), it.description.trimmed()};
    }
    // replaceListRows deletes the request's old rows first, so a list with every slot free leaves
    // no rows for asrIndex.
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

namespace {

QString cut(const QString& text, int width)
{
    return text.left(width);
}

// The ship date of the record ("mm/dd/yyyy") as the date column holds it; NULL when it is no date.
QVariant shipDateColumn(const QString& text)
{
    double d = 0;
    if (!check_date_str(text.trimmed(), &d))
        return QVariant();
    // A text that is no date is stored as NULL rather than refused; a valid one is reduced to its
    // day and written in the ISO form the column holds.
    return brix::text::tdatetimeToIso(date_only(d));
}

// The date column as the record holds it ("mm/dd/yyyy"); empty when it holds no date.
QString shipDateText(const QVariant& column)
{
    const QString text = column.toString().trimmed();
    if (text.isEmpty())
        return QString();
    bool ok = false;
    // The column may hold the ISO form that shipDateColumn writes or a date text in the record's
    // form; ISO is tried first, then the typed form, and anything else gives an empty ShipDate.
    const double iso = brix::text::isoToTDateTime(text, &ok);
    if (ok)
        return date_to_str(iso);
    double d = 0;
    return check_date_str(text, &d) ? date_to_str(d) : QString();
}

// The header columns every store writes, with their values; `shipping` adds the sample-only columns.
Params headerParams(const Tzellasr& r, bool shipping)
{
    Params p{
        {QStringLiteral("Description"), r.Description},
        {QStringLiteral("UserCode"), r.UserCode},
        {QStringLiteral("DistContactEmail"), r.DistContactEmail},
        {QStringLiteral("DistContactPhone"), r.DistContactPhone},
        {QStringLiteral("ProjectAccount"), r.ProjectAccount},
        {QStringLiteral("ProjectName"), r.ProjectName},
        {QStringLiteral("ZELLProposalNumber"), r.ZELLProposalNumber},
        {QStringLiteral("ZELLContactName"), r.ZELLContactName},
        {QStringLiteral("ZELLContactEmail"), r.ZELLContactEmail},
        {QStringLiteral("ProgramProject"), r.ProgramProject},
        {QStringLiteral("ZELLComments"), r.ZELLComments},
        {QStringLiteral("Hazards"), r.ZELLHazards},
    };
    // The sample-only columns are left out for a template request, whose row is keyed by
    // template_id instead of qw_sample_id.
    if (shipping) {
        p.insert(QStringLiteral("ShipContact"), r.ShipContact);
        p.insert(QStringLiteral("ShipContactPhone"), r.ShipContactPhone);
        p.insert(QStringLiteral("SampleSet"), r.SampleSet);
        p.insert(QStringLiteral("ChainOfCustody"), r.ChainOfCustody);
        p.insert(QStringLiteral("shipdate"), shipDateColumn(r.ShipDate));
    }
    return p;
}

bool saveLists(const Tzellasr& r, int asrIndex)
{
    // The && stops at the first list that fails: containers first, then schedules, then lab codes,
    // so a failing container list leaves the other two unstored in this call.
    return r.SaveASRContainerListtoTable(QStringLiteral("ZELLASR_CONTAINER"), asrIndex)
           && r.SaveASRLabScheduleListtoTable(QStringLiteral("ZELLASR_SCHED"), asrIndex)
           && r.SaveASRLabCodeListtoTable(QStringLiteral("ZELLASR_LABCODE"), asrIndex);
}

// Inserts a request row with the given key column and its lists, all in one transaction. When the
// database ends the transaction by itself (a full disk) inside a caller's transaction, that one is gone
// too: TransactionLost carries the reason to the caller, who tells the user; on its own the call
// returns false.
bool addRequest(const Tzellasr& r, const QString& keyColumn, const QVariant& key, bool shipping, int* newIndex)
{
    Connection db;
    bool callersTransaction = false;
    try {
        db = open_local_db();
        callersTransaction = db.inTransaction();
        Params p = headerParams(r, shipping);
        p.insert(keyColumn, key);
        QStringList names, holders;
        // Names and placeholders come from one walk over the same Params, so column i always pairs
        // with its own :name, whatever order Params keeps.
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            names << it.key();
            holders << QLatin1Char(':') + it.key();
        }
        Transaction tr(db);
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))), p);
        // The new row's ASRIndex is taken right after its insert and keys the list rows written
        // next.
        const int index = int(db.lastInsertId());
        // A failing list returns before the commit, so the request row is not committed and
        // newIndex is left untouched.
        if (!saveLists(r, index))
            return false;
        tr.commit();
        // newIndex may be null; it is set only after the commit.
        if (newIndex)
            *newIndex = index;
        return true;
    } catch (...) {
        return storeFailed(db, callersTransaction, QStringLiteral("lab request"));
    }
}

// The packed line of one item: fields joined by the separator, an empty further field as one blank.
QString packedLine(const QStringList& fields)
{
    // The first field stays as it is even when empty, and each later empty field becomes one
    // blank: fields X and empty give X, the separator, a blank and \r\n.
    QStringList out{fields.value(0)};
    for (int i = 1; i < fields.size(); ++i)
        out << (fields.at(i).isEmpty() ? QStringLiteral(" ") : fields.at(i));
    return out.join(kPackedFieldSeparator) + QStringLiteral("\r\n");
}

// The display text of a list: `items` the used slots' texts by slot (empty for a free slot); an item
// starts without a TAB when its number is in `noTab`; after every slot, a break while the count of
// items added stands in `breakAt` and the text is not empty.
QString memoText(const QStringList& items, const QList<int>& noTab, const QList<int>& breakAt, const QString& lineBreak)
{
    QString text;
    int k = 0;
    for (const QString& item : items) {
        // A null text marks a free slot: it adds nothing and does not advance k, the number of the
        // used item.
        if (!item.isNull()) {
            ++k;
            // With noTab {1, 7}, the first and seventh used items start without a TAB and all the
            // others get one.
            if (!noTab.contains(k))
                text += QLatin1Char('\t');
            text += item;
        }
        // After the sixth used item, breakAt {6} adds the break, so schedules show six to a line;
        // no break is added while the text is still empty.
        if (!text.isEmpty() && breakAt.contains(k))
            text += lineBreak;
    }
    return text;
}

bool duplicateGuard(const QStringList& codes, const QString& code, int& row, const QString& what)
{
    // row is set to the first free slot, counted from 1, and keeps the caller's value when every
    // slot is used.
    for (int k = 0; k < codes.size(); ++k)
        if (codes.at(k).isEmpty()) {
            row = k + 1;
            break;
        }
    // The duplicate test runs after row is set, so a false result still leaves row changed; the
    // message names the kind of list and the duplicate code.
    if (codes.contains(code)) {
        brix::ui::MessageBox::information(nullptr, QStringLiteral("The %1 %2 is already in the list!").arg(what, code));
        return false;
    }
    return true;
}

brix::db::RowSet listRows(const QString& tablename, int asrindex, const QString& orderColumn)
{
    const Connection db = open_local_db();
    const QString table = db.checkedTable(tablename);
    // orderColumn goes into the SQL text as given, and the callers here pass fixed column names;
    // an empty one adds no ORDER BY.
    return db.select(QStringLiteral("SELECT * FROM %1 WHERE ASRIndex = :asr%2")
                         .arg(table, orderColumn.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderColumn),
                     {{QStringLiteral("asr"), asrindex}});
}

}  // namespace

bool Tzellasr::clear()
{
    // The header fields are emptied before the database is touched, so they stay empty even when
    // emptying the tables fails.
    for (QString* f : {&UserCode, &ProjectAccount, &DistContactPhone, &DistContactEmail, &ZELLProposalNumber,
                       &ZELLContactName, &ZELLContactEmail, &ProgramProject, &ZELLComments, &ShipContact,
                       &ShipContactPhone, &ShipDate})
        f->clear();
    try {
        const Connection db = open_local_db();
        Transaction tr(db);
        // The three _tmp working tables lose every row, not only this request's, in one
        // transaction.
        for (const char* t : {"ZELLASR_CONTAINER_tmp", "ZELLASR_LABCODE_tmp", "ZELLASR_SCHED_tmp"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tr.commit();
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::common()) << "working tables of the lab request not emptied:" << e.message();
        // On failure the in-memory lists keep their items, because the slot clearing below is not
        // reached.
        return false;
    }
    schedules.clear();
    labcodes.clear();
    containers.clear();
    return true;
}

bool Tzellasr::LoadDBRec(int ASRINDEX)
{
    try {
        const Connection db = open_local_db();
        const brix::db::RowSet r = db.select(QStringLiteral("SELECT * FROM LU_ZELLASR WHERE ASRIndex = :i"),
                                             {{QStringLiteral("i"), ASRINDEX}});
        // A missing request returns false with every field as it was before the call.
        if (r.isEmpty())
            return false;
        // Each text column is trimmed, then cut to its width constant.
        auto col = [&](const char* name, int width) { return cut(r.text(0, QLatin1String(name)).trimmed(), width); };
        Description = col("Description", kDescription);
        UserCode = col("UserCode", kUserCode);
        DistContactEmail = col("DistContactEmail", kDistContactEmail);
        DistContactPhone = col("DistContactPhone", kDistContactPhone);
        ProjectAccount = col("ProjectAccount", kProjectAccount);
        ProjectName = col("ProjectName", kProjectName);
        ZELLProposalNumber = col("ZELLProposalNumber", kZELLProposalNumber);
        ZELLContactName = col("ZELLContactName", kZELLContactName);
        ShipContact = col("ShipContact", kShipContact);
        ShipContactPhone = col("ShipContactPhone", kShipContactPhone);
        // shipdate is read as a value rather than text, so shipDateText can tell the stored ISO
        // form from a typed date.
        ShipDate = shipDateText(r.value(0, QStringLiteral("shipdate")));
        ChainOfCustody = col("ChainOfCustody", kChainOfCustody);
        SampleSet = col("SampleSet", kSampleSet);
        ZELLContactEmail = col("ZELLContactEmail", kZELLContactEmail);
        ProgramProject = col("ProgramProject", kProgramProject);
        ZELLComments = col("ZELLComments", kZELLComments);
        ZELLHazards = col("Hazards", kZELLHazards);
        // The lists load ordered by their code columns; their results are not tested, and a
        // DbError from them returns false with the header fields already replaced.
        loadASRScheduleListFromTable(QStringLiteral("ZELLASR_SCHED"), ASRINDEX);
        loadASRLabCodeListFromTable(QStringLiteral("ZELLASR_LABCODE"), ASRINDEX);
        loadASRContainerListFromTable(QStringLiteral("ZELLASR_CONTAINER"), ASRINDEX);
        return true;
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::common()) << "lab request" << ASRINDEX << "not read in full:" << e.message();
        return false;
    }
}

bool Tzellasr::UpdateDbRec(int ASRINDEX) const
{
    Connection db;
    bool callersTransaction = false;
    try {
        db = open_local_db();
        callersTransaction = db.inTransaction();
        Params p = headerParams(*this, true);
        QStringList sets;
        // The SET pairs are built before asr_index is added, so the key appears only in WHERE,
        // never as a column to set.
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            sets << it.key() + QStringLiteral(" = :") + it.key();
        p.insert(QStringLiteral("asr_index"), ASRINDEX);
        Transaction tr(db);
        // exec's count must be exactly 1: when no row has that index, the call returns false
        // without touching the lists.
        if (db.exec(QStringLiteral("UPDATE LU_ZELLASR SET %1 WHERE ASRIndex = :asr_index").arg(sets.join(QStringLiteral(", "))), p) != 1)
            return false;
        if (!saveLists(*this, ASRINDEX))
            return false;
        tr.commit();
        return true;
    } catch (...) {
        return storeFailed(db, callersTransaction, QStringLiteral("update of lab request %1").arg(ASRINDEX));
    }
}

bool Tzellasr::AddDbRec(const QString& qw_sample_id, int* newIndex) const
{
    bool ok = false;
    // A text that is not a whole number after trimming stores nothing and returns false.
    const int id = qw_sample_id.trimmed().toInt(&ok);
    if (!ok)
        return false;
    return addRequest(*this, QStringLiteral("qw_sample_id"), id, true, newIndex);
}

bool Tzellasr::AddTemplateDbRec(const QString& templateID, int* newIndex) const
{
    QVariant id;
    try {
        // ORDER BY template_id puts the smallest id first when several rows share the TEMPLATEID.
        id = open_local_db().scalar(QStringLiteral("SELECT template_id FROM LU_ZELLASR_TEMPLATEID WHERE TEMPLATEID = :n ORDER BY template_id"),
                                    {{QStringLiteral("n"), templateID}});
    } catch (const brix::db::DbError& e) {
        qCWarning(brix::log::common()) << "template" << templateID << "not read:" << e.message();
        return false;
    }
    // An invalid or null result returns false without inserting anything.
    if (!id.isValid() || id.isNull())
        return false;
    return addRequest(*this, QStringLiteral("template_id"), id.toInt(), false, newIndex);
}

bool Tzellasr::loadASRScheduleListFromTable(const QString& tablename, int asrindex)
{
    schedules.clear();
    const brix::db::RowSet r = listRows(tablename, asrindex, QStringLiteral("lab_sched"));
    // Rows come sorted by the code column, so the slots are refilled in code order rather than in
    // the order they had; rows beyond kSlots are dropped.
    for (int i = 0; i < r.count() && i < schedules.kSlots; ++i) {
        schedules[i + 1].lab_sched = cut(r.text(i, QStringLiteral("lab_sched")).trimmed(), TAsrScheduleItem::kLabSchedWidth);
        schedules[i + 1].description = cut(r.text(i, QStringLiteral("Description")).trimmed(), TAsrScheduleItem::kDescriptionWidth);
    }
    return true;
}

bool Tzellasr::loadASRLabCodeListFromTable(const QString& tablename, int asrindex)
{
    labcodes.clear();
    const brix::db::RowSet r = listRows(tablename, asrindex, QStringLiteral("labcode"));
    for (int i = 0; i < r.count() && i < labcodes.kSlots; ++i) {
        labcodes[i + 1].labcode = cut(r.text(i, QStringLiteral("labcode")).trimmed(), TAsrLabCodeItem::kLabCodeWidth);
        labcodes[i + 1].adddel = cut(r.text(i, QStringLiteral("adddel")).trimmed(), TAsrLabCodeItem::kAddDelWidth);
        labcodes[i + 1].description = cut(r.text(i, QStringLiteral("Description")).trimmed(), TAsrLabCodeItem::kDescriptionWidth);
    }
    return true;
}

bool Tzellasr::loadASRContainerListFromTable(const QString& tablename, int asrindex)
{
    containers.clear();
    const brix::db::RowSet r = listRows(tablename, asrindex, QStringLiteral("container"));
    for (int i = 0; i < r.count() && i < containers.kSlots; ++i) {
        containers[i + 1].container = cut(r.text(i, QStringLiteral("container")).trimmed(), TAsrContainerItem::kContainerWidth);
        containers[i + 1].bcount = cut(r.text(i, QStringLiteral("bcount")).trimmed(), TAsrContainerItem::kBCountWidth);
    }
    return true;
}

QString Tzellasr::ScheduleList2String() const
{
    QString st;
    // Free slots are skipped, so the packed text has no gaps, and String2ScheduleList reading it
    // back fills the slots from 1 without holes.
    for (int k = 1; k <= schedules.kSlots; ++k)
        if (!schedules[k].lab_sched.isEmpty())
            st += packedLine({schedules[k].lab_sched, schedules[k].description});
    return st;
}

QString Tzellasr::LabCodeList2String() const
{
    QString st;
    for (int k = 1; k <= labcodes.kSlots; ++k)
        if (!labcodes[k].labcode.isEmpty())
            st += packedLine({labcodes[k].labcode, labcodes[k].adddel, labcodes[k].description});
    return st;
}

QString Tzellasr::ContainerList2String() const
{
    QString st;
    for (int k = 1; k <= containers.kSlots; ++k)
        if (!containers[k].container.isEmpty())
            st += packedLine({containers[k].container, containers[k].bcount});
    return st;
}

bool Tzellasr::scheduleOK(const QString& code, int& row) const
{
    QStringList codes;
    for (int k = 1; k <= schedules.kSlots; ++k)
        codes << schedules[k].lab_sched;
    // codes holds one entry per slot in slot order, so the row duplicateGuard gives back is the
    // slot number.
    return duplicateGuard(codes, code, row, QStringLiteral("Lab Schedule"));
}

bool Tzellasr::LabCodeOK(const QString& code, int& row) const
{
    QStringList codes;
    for (int k = 1; k <= labcodes.kSlots; ++k)
        codes << labcodes[k].labcode;
    return duplicateGuard(codes, code, row, QStringLiteral("Lab Code"));
}

bool Tzellasr::BottleOK(const QString& code, int& row) const
{
    QStringList codes;
    for (int k = 1; k <= containers.kSlots; ++k)
        codes << containers[k].container;
    return duplicateGuard(codes, code, row, QStringLiteral("Bottle/Container"));
}

void Tzellasr::LoadScheduleList(int ASRINDEX)
{
    ClearLabSchedules();
    // Rows are ordered by rowid rather than by code as in loadASRScheduleListFromTable, and the
    // slots are emptied through ClearLabSchedules first.
    const brix::db::RowSet r = listRows(QStringLiteral("ZELLASR_SCHED"), ASRINDEX, QStringLiteral("rowid"));
    for (int i = 0; i < r.count() && i < schedules.kSlots; ++i) {
        schedules[i + 1].lab_sched = cut(r.text(i, QStringLiteral("lab_sched")), TAsrScheduleItem::kLabSchedWidth);
        schedules[i + 1].description = cut(r.text(i, QStringLiteral("Description")).trimmed(), TAsrScheduleItem::kDescriptionWidth);
    }
}

void Tzellasr::LoadLabCodeList(int ASRINDEX)
{
    ClearLabCodes();
    const brix::db::RowSet r = listRows(QStringLiteral("ZELLASR_LABCODE"), ASRINDEX, QStringLiteral("rowid"));
    for (int i = 0; i < r.count() && i < labcodes.kSlots; ++i) {
        labcodes[i + 1].labcode = cut(r.text(i, QStringLiteral("labcode")).trimmed(), TAsrLabCodeItem::kLabCodeWidth);
        labcodes[i + 1].adddel = cut(r.text(i, QStringLiteral("adddel")).trimmed(), TAsrLabCodeItem::kAddDelWidth);
        labcodes[i + 1].description = cut(r.text(i, QStringLiteral("Description")).trimmed(), TAsrLabCodeItem::kDescriptionWidth);
    }
}

void Tzellasr::LoadContainerList(int ASRINDEX)
{
    ClearContainers();
    const brix::db::RowSet r = listRows(QStringLiteral("ZELLASR_CONTAINER"), ASRINDEX, QStringLiteral("rowid"));
    for (int i = 0; i < r.count() && i < containers.kSlots; ++i) {
        containers[i + 1].container = cut(r.text(i, QStringLiteral("container")).trimmed(), TAsrContainerItem::kContainerWidth);
        containers[i + 1].bcount = cut(r.text(i, QStringLiteral("bcount")).trimmed(), TAsrContainerItem::kBCountWidth);
    }
}

QString Tzellasr::ScheduleList2memo() const
{
    QStringList items;
    int k = 0;
    // k numbers only the used schedules, so the third filled slot reads SCHED3 even when slot 2 is
    // free.
    for (int s = 1; s <= schedules.kSlots; ++s)
        items << (schedules[s].lab_sched.isEmpty() ? QString()
                                                   : QStringLiteral("SCHED%1: %2").arg(++k).arg(schedules[s].lab_sched));
    return memoText(items, {1, 7}, {6}, QStringLiteral("\n"));
}

QString Tzellasr::LabCodeList2memo() const
{
    QStringList items;
    for (int s = 1; s <= labcodes.kSlots; ++s)
        items << (labcodes[s].labcode.isEmpty() ? QString()
                                                : QStringLiteral("Lab Code: ") + labcodes[s].labcode + QStringLiteral("  ") + labcodes[s].adddel);
    // Lab codes are set five to a line: items 1, 6 and 11 start a line without a TAB, and breaks
    // follow the fifth and tenth items.
    return memoText(items, {1, 6, 11}, {5, 10}, QStringLiteral("\n"));
}

QString Tzellasr::ContainerList2memo() const
{
    QStringList items;
    for (int s = 1; s <= containers.kSlots; ++s)
        items << (containers[s].container.isEmpty() ? QString()
                                                    : containers[s].bcount + QLatin1Char(' ') + containers[s].container);
    // Each container reads as its count, a blank and its code, nine to the first line, with \n\r
    // passed as the break.
    return memoText(items, {1, 10}, {9}, QStringLiteral("\n\r"));
}
