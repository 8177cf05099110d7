/*
 * Copies the lists kept in an old program's tables into the local database in eleven steps that
 * run() calls in order: sites with their water-level defaults, seven lists matched by a key
 * through listStep, lab-request templates, meters with their probes, and favourite marks. Each
 * step reads its old table through readOld, opens one Transaction for the whole step and stores
 * every old row inside inRow, a nested Transaction, so that a failing row is rolled back alone,
 * counted in m_skipped and passed over. KeyIndex gives each step an indexed look-up from a key to
 * the new row. When the database loses the step's transaction, stepLost turns the error into a
 * TransactionLost naming the step, and run() restores the skipped counts and rethrows, leaving the
 * steps already committed in place.
 */
#include "brix6importsrc.h"

#include "common/conndbsrc.h"
#include "common/zellasrsrc.h"
#include "platform/logging.h"
#include "platform/text/numtext.h"

#include <QSet>

#include <optional>

using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;
using brix::db::Transaction;
using brix::db::TransactionLost;

namespace {

// Shorthand for the Latin-1 literals used below as table, column and parameter names.
QString S(const char* s)
{
    return QString::fromLatin1(s);
}

// Column value taken as trimmed text, as a -1/0 flag, or as a date.
std::function<QVariant(const RowSet&, int)> textOf(const QString& column)
{
    // Each returned function keeps its own copy of `column`, because it outlives the argument;
    // listStep calls it once per old row with that row's RowSet and index to get the value bound
    // to a new column.
    return [column](const RowSet& rows, int r) { return QVariant(oldvalue::text(rows, r, column)); };
}
std::function<QVariant(const RowSet&, int)> flagOf(const QString& column)
{
    return [column](const RowSet& rows, int r) { return QVariant(oldvalue::flag(rows, r, column)); };
}
std::function<QVariant(const RowSet&, int)> dateOf(const QString& column)
{
    return [column](const RowSet& rows, int r) { return oldvalue::dateTime(rows, r, column); };
}

// The water-level items whose defaults a new site takes, in this order.
const char* const kGwItems[] = {"243", "238", "239", "244", "247", "276"};

// Code tables whose favourite marks come from an old list, and the list's id.
const struct {
    // Name of a new code table, which is also the name of its code column: codeFavorites searches
    // `table` WHERE `table` = code.
    const char* table;
    // Value of the old Paramid column whose rows carry this table's marks; two tables read the
    // same list.
    const char* listId;
} kFavoriteLists[] = {
    {"anl_stat_cd", "ANALYSISSTATUS"}, {"hyd_cond_cd", "HYDROLOGICCONDITION"}, {"hyd_event_cd", "HYDROLOGICEVENT"},
    {"medium_cd", "SAMPLETYPE"},       {"samp_type_cd", "SAMPLETYPE"},         {"proto_org_cd", "Coll_ent_cd"},
};

// Coded parameters whose fixed values take their favourite marks from the old list of the same id.
const char* const kFavoriteCodedParameters[] = {"50280", "71999", "72005", "72006", "82398", "84164",
                                                "84171", "99100", "99101", "99102", "99103", "99105",
                                                "99106", "99107", "99111", "99112"};

// The sensors of an old meter: flag, parameter code, method code, probe id (none for some).
const struct {
    // Old column whose flag says the meter has this sensor; importMeters attaches no probe when it
    // reads 0.
    const char* flag;
    // Old column holding the sensor's parameter code; an empty one attaches nothing, since
    // attachProbe returns at once.
    const char* parm;
    const char* meth;
    // Old column holding the probe's name. Null means importMeters neither requires nor reads it,
    // and attachProbe names the probe after the parameter's family instead.
    const char* probe;
} kSensors[] = {
    {"Temperature", "TemperatureParamCode", "TemperatureMethodCode", nullptr},
    {"SpecificConductance", "SCParamCode", "SCMethodCode", "SCProbeID"},
    {"PH", "PhParamCode", "PhMethodCode", "PHProbeID"},
    {"DissolvedOxygen", "DOParamCode", "DOMethodCode", "DOProbeID"},
    {"Turbidity", "TurParamCode", "TurMethodCode", nullptr},
    {"BarometricPressure", "BPParamCode", "BPMethodCode", nullptr},
};

// What each step carries, for the text of a step that failed as a whole.
const char* const kStepNames[] = {"sites",         "proposals",   "lab codes", "lab schedules",
                                  "collectors",    "projects",    "user codes", "lots",
                                  "lab-request templates", "meters", "favourite marks"};

// The new rows of one table by their match key, for the length of one step: the key columns of the
// new tables have no index, and a look-up that reads the whole table per old row makes a step's time
// grow with the square of its rows. The keys are copied into an indexed table of the connection's own
// (temporary, held in memory), so they compare exactly as the key columns do (NOCASE, as every text
// column), a key names its first row as "ORDER BY rowid LIMIT 1" does, and a key added inside a row's
// savepoint goes when that row is rolled back. A row without a key (NULL) matches nothing.
class KeyIndex {
public:
    // Builds one temporary table per new table, with one NOCASE text column per key column plus
    // rid. For columns {UserCode, ContactEmail} it makes k0 and k1, and find runs "k0 = :k0 AND k1
    // = :k1". Must be built inside the step's transaction, so that the table goes with a rollback.
    KeyIndex(const brix::db::Connection& db, const QString& table, const QStringList& columns)
        : m_db(db), m_table(QStringLiteral("quelbrand_keys_") + table)
    {
        // Four lists kept parallel by key position i: the column name, its definition, its
        // equality test and its placeholder.
        QStringList keys, defs, where, params;
        for (int i = 0; i < columns.size(); ++i) {
            keys << QStringLiteral("k%1").arg(i);
            defs << QStringLiteral("k%1 TEXT COLLATE NOCASE").arg(i);
            where << QStringLiteral("k%1 = :k%1").arg(i);
            params << QStringLiteral(":k%1").arg(i);
        }
        // Only rows whose every key column is non-NULL are copied, so a row with any NULL part of
        // its key is never found.
        QStringList notNull;
        for (const QString& c : columns)
            notNull << c + QStringLiteral(" IS NOT NULL");
        // A table left over from an earlier step whose destructor could not drop it would make the
        // CREATE fail, so any old copy goes first.
        drop();
        m_db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2, rid INTEGER)").arg(m_table, defs.join(QStringLiteral(", "))));
        // The index leads with the keys and ends with rid, so a look-up finds the lowest rid of
        // equal keys without a sort.
        m_db.exec(QStringLiteral("CREATE INDEX temp.%1_ix ON %1 (%2, rid)").arg(m_table, keys.join(QStringLiteral(", "))));
        // Copies the rowid as rid; among rows with equal keys, find then returns the one with the
        // lowest rowid.
        m_db.exec(QStringLiteral("INSERT INTO temp.%1 SELECT %2, rowid FROM main.%3 WHERE %4")
                      .arg(m_table, columns.join(QStringLiteral(", ")), table, notNull.join(QStringLiteral(" AND "))));
        // Prepared once here; find and add only bind values to these texts.
        m_find = QStringLiteral("SELECT rid FROM temp.%1 WHERE %2 ORDER BY rid LIMIT 1").arg(m_table, where.join(QStringLiteral(" AND ")));
        m_add = QStringLiteral("INSERT INTO temp.%1 VALUES (%2, :rid)").arg(m_table, params.join(QStringLiteral(", ")));
    }
    ~KeyIndex()
    {
        try {
            drop();
        } catch (const DbError& e) {
            // Made inside the step's transaction, it went with a transaction that was rolled back; one
            // left over is dropped by the next step that makes it.
            qCDebug(brix::log::programs()) << "the look-up table" << m_table << "was not dropped:" << e.message();
        }
    }
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // Values must come in the order and number of the constructor's columns, since value i binds
    // :k{i}. An empty result gives an invalid QVariant, which becomes nullopt.
    std::optional<qint64> find(const QStringList& values) const
    {
        const QVariant rowid = m_db.scalar(m_find, params(values));
        return rowid.isValid() ? std::optional<qint64>(rowid.toLongLong()) : std::nullopt;
    }
    // Call inside the savepoint that wrote the row.
    void add(const QStringList& values, qint64 rowid) const
    {
        // Adds without checking for an equal key already there; a duplicate does no harm, because
        // find returns the lowest rid.
        Params p = params(values);
        p.insert(QStringLiteral("rid"), rowid);
        m_db.exec(m_add, p);
    }

private:
    // Binds values.at(i) to :k{i}; add also binds :rid.
    static Params params(const QStringList& values)
    {
        Params p;
        for (int i = 0; i < values.size(); ++i)
            p.insert(QStringLiteral("k%1").arg(i), values.at(i));
        return p;
    }
    void drop() const { m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(m_table)); }

    brix::db::Connection m_db;
    // "quelbrand_keys_" plus the new table's name, so each new table has one look-up table at a
    // time.
    QString m_table;
    QString m_find;
    QString m_add;
};

// Columns copied as text from each old template row into LU_ZELLASR under the same names; position
// i binds :t{i}, and importTemplates also requires them in the old table.
const char* const kTemplateTexts[] = {"Description",      "UserCode",        "DistContactEmail", "DistContactPhone",
                                      "ProjectAccount",   "ProjectName",     "ZELLProposalNumber", "ZELLContactName",
                                      "ZELLContactEmail", "ProgramProject",  "ZELLComments",     "Hazards"};

}  // namespace

TBrix6Import::TBrix6Import(OldTableSource& old) : m_old(old), m_db(open_local_db())
{
}

// Adds up the rows left out across all tables, unreadable ones from readOld included;
// {"LU_Meters": 1, "LU_Site.DB": 2} gives 3.
int TBrix6Import::skippedCount() const
{
    int n = 0;
    for (int v : m_skipped)
        n += v;
    return n;
}

// Maps an old lot type to the new type code and conductivity-standard type. Comparison is exact
// after trimming, so " TURBIDITY " gives TUR_STD, while "PH" is not "pH" and passes through as
// "PH". Only SPECIFIC CONDUCTANCE gets a second code.
TLotTypeMapping TBrix6Import::mapLotType(const QString& lotType)
{
    const QString t = lotType.trimmed();
    if (t == QLatin1String("DISSOLVED OXYGEN"))
        return {S("DO"), {}};
    if (t == QLatin1String("pH"))
        return {S("PH_BUF"), {}};
    if (t == QLatin1String("SPECIFIC CONDUCTANCE"))
        return {S("SC_STD"), S("KCL")};
    if (t == QLatin1String("TURBIDITY"))
        return {S("TUR_STD"), {}};
    return {t, {}};
}

// A count of zero or less leaves the map untouched, so no table shows with zero rows left out;
// inRow calls it with the table alone for a single row.
void TBrix6Import::countSkipped(const QString& table, int n)
{
    if (n > 0)
        m_skipped[table] += n;
}

// The name set here is the one inRow and codeFavorites log and count under, and the rows readOld
// could not read are counted as left out at once.
OldTable TBrix6Import::readOld(const QString& table, const QStringList& columns)
{
    OldTable t = m_old.read(table);
    t.name = table;
    t.requireColumns(columns);
    countSkipped(table, t.unreadable);
    return t;
}

// Runs `work` for one old row in a nested Transaction and returns true when it was committed. An
// exception leaves `row` uncommitted, so the row's writes, its KeyIndex entries included, are
// rolled back as it goes. A DbError while the step's transaction is still open, or an
// OldValueError, is logged and counted as one row left out, and false is returned; other
// exceptions pass through.
bool TBrix6Import::inRow(const QString& table, const std::function<void()>& work)
{
    try {
        Transaction row(m_db);
        work();
        row.commit();
        return true;
    } catch (const TransactionLost& e) {
        // A lost transaction ends the whole step: stepLost adds the step's name to the error for
        // run() and the caller.
        throw stepLost(e);
    } catch (const DbError& e) {
        // When the database ends the step's transaction itself, the row's failure is all it reports; a
        // next row would then start a transaction of its own and be stored by itself.
        if (!m_db.inTransaction())
            throw stepLost(e);
        qCWarning(brix::log::programs()) << "a row of" << table << "was left out:" << e.message();
    } catch (const OldValueError& e) {
        qCWarning(brix::log::programs()) << "a row of" << table << "was left out:" << e.what();
    }
    // Reached only through a caught DbError or OldValueError; a stored row returns above.
    countSkipped(table);
    return false;
}

// A failed commit of the step is reported the way a lost transaction is, so run() undoes the
// step's skipped counts and stops.
void TBrix6Import::commitStep(Transaction& tr)
{
    try {
        tr.commit();
    } catch (const DbError& e) {
        throw stepLost(e);  // the transaction is rolled back as `tr` goes
    }
}

// Logs the cause and builds the text the user sees. A full disk during step 3 gives "Step 3 of
// kSteps (lab schedules) stopped: the disk is full: nothing of this step was stored." and so on.
// Only the first line of the database's message is kept, and the cause's code goes along with it.
TransactionLost TBrix6Import::stepLost(const DbError& cause) const
{
    qCWarning(brix::log::programs()) << "step" << m_step << "lost its transaction:" << cause.message();
    QString why;
    switch (cause.code() & 0xff) {  // the primary result code of SQLite
    case 13:                        // SQLITE_FULL
        why = QStringLiteral("the disk is full");
        break;
    case 10:  // SQLITE_IOERR
        why = QStringLiteral("the database file could not be written (%1)").arg(cause.message().section(QLatin1Char('\n'), 0, 0));
        break;
    default:
        why = QStringLiteral("the database ended its changes (%1)").arg(cause.message().section(QLatin1Char('\n'), 0, 0));
        break;
    }
    // Step 0 is named in words of its own, although kStepNames also holds "sites" at index 0 so
    // that the indices match m_step.
    const QString step = m_step == 0 ? QStringLiteral("The import of the sites")
                                     : QStringLiteral("Step %1 of %2 (%3)").arg(m_step).arg(kSteps).arg(QString::fromLatin1(kStepNames[m_step]));
    return TransactionLost(QStringLiteral("%1 stopped: %2: nothing of this step was stored. The steps before it are kept.")
                               .arg(step, why),
                           cause.code());
}

// Entry i of `steps` is the step that sets m_step to i, so that stepLost and kStepNames name the
// same step. The first exception ends the run, and the steps already committed stay.
void TBrix6Import::run()
{
    const std::function<void()> steps[] = {
        [this] { importSites(); },
        [this] { importProposals(); },    [this] { importLabCodes(); },  [this] { importLabSchedules(); },
        [this] { importCollectors(); },   [this] { importProjects(); },  [this] { importUserCodes(); },
        [this] { importLotNumbers(); },   [this] { importTemplates(); }, [this] { importMeters(); },
        [this] { importFavorites(); },
    };
    // The bound 10 is the last index of the eleven entries of `steps`.
    for (int n = 0; n <= 10; ++n) {
        // The sites step is not announced; beforeStep hears of steps 1 to 10 only.
        if (n >= 1 && beforeStep)
            beforeStep(n);
        // Rows left out of a step that stored nothing are no news.
        const QMap<QString, int> skippedBefore = m_skipped;
        try {
            steps[n]();
        } catch (const TransactionLost&) {
            // The failed step stored nothing, so the rows it counted as left out are taken back
            // before the error goes on.
            m_skipped = skippedBefore;
            throw;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sites

void TBrix6Import::importSites()
{
    // Step 0 makes stepLost speak of "The import of the sites".
    m_step = 0;
    const OldTable old = readOld(S("LU_Site.DB"), {S("StationNumber"), S("StationName"), S("FieldId"),
                                                   S("Groundwater"), S("SurfaceWater")});
    Transaction tr(m_db);
    // Site ids already taken, those in sitefile at the start plus each new site stored; a new site
    // takes the smallest id not in it.
    QSet<qint64> used;
    const RowSet ids = m_db.select(S("SELECT site_id FROM sitefile"));
    for (int i = 0; i < ids.count(); ++i)
        used.insert(ids.value(i, 0).toLongLong());
    // Site numbers are matched NOCASE, as the key columns compare.
    KeyIndex numbers(m_db, S("sitefile"), {S("site_no")});
    // The smallest free id only grows as sites are added: the search for the next one starts here.
    qint64 freeFrom = 0;

    for (int r = 0; r < old.rows.count(); ++r) {
        const QString siteNo = oldvalue::text(old.rows, r, S("StationNumber"));
        // A row without a station number is passed over without being counted as left out.
        if (siteNo.isEmpty())
            continue;
        if (numbers.find({siteNo}))
            continue;  // an existing site keeps its row and gets no defaults
        // The water-level tables are needed from the first new site on; a missing one ends the run.
        if (!m_gwLoaded) {
            // Loaded only when the first new site appears, and once per import object, so a run
            // that adds no site needs none of these tables.
            m_gwOld = readOld(S("groundwaterfile.DB"), {S("Sitenumber"), S("C243"), S("C238"), S("C239"), S("C244"),
                                                        S("C247"), S("C276")});
            // Walks backwards so that, as each insert overwrites, a site number that appears in
            // several rows keeps its first row.
            for (int i = m_gwOld.rows.count() - 1; i >= 0; --i)
                m_gwRowOfSite.insert(oldvalue::text(m_gwOld.rows, i, S("Sitenumber")), i);
            const OldTable master = readOld(S("FLU_HARV_PARAMCODES"), {S("HARVPARAMCODE")});
            const OldTable detail = readOld(S("FLU_HARV_PARAMCODES_DETAIL"), {S("HARVPARAMCODE"), S("Label"), S("HARVCODE")});
            QSet<QString> items;
            // Detail rows whose item is not in the master table are dropped: a join made by hand,
            // in detail order.
            for (int i = 0; i < master.rows.count(); ++i)
                items.insert(oldvalue::text(master.rows, i, S("HARVPARAMCODE")));
            QList<QVector<QVariant>> joined;
            for (int i = 0; i < detail.rows.count(); ++i) {
                const QString item = oldvalue::text(detail.rows, i, S("HARVPARAMCODE"));
                if (items.contains(item))
                    joined << QVector<QVariant>{item, detail.rows.value(i, S("Label")), detail.rows.value(i, S("HARVCODE"))};
            }
            m_harvCodes.name = S("FLU_HARV_PARAMCODES_DETAIL");
            m_harvCodes.rows = RowSet({S("HARVPARAMCODE"), S("Label"), S("HARVCODE")}, joined);
            m_gwLoaded = true;
        }
        // With {0, 1, 3} used, freeFrom stops at 2; after site 2 is stored, the next search goes
        // on to 4. An id whose row failed is not marked used, so the next site takes it.
        while (used.contains(freeFrom))
            ++freeFrom;
        const qint64 id = freeFrom;
        // The site row, its key and its defaults go in one savepoint: a failing default takes the
        // site with it.
        const bool ok = inRow(old.name, [&] {
            m_db.exec(S("INSERT INTO sitefile (site_id, agency_cd, site_no, station_nm, FieldID, gw_fg, sw_fg) "
                        "VALUES (:id, 'Wuzo', :no, :nm, :field, :gw, :sw)"),
                      {{S("id"), id},
                       {S("no"), siteNo},
                       {S("nm"), oldvalue::text(old.rows, r, S("StationName"))},
                       {S("field"), oldvalue::text(old.rows, r, S("FieldId"))},
                       {S("gw"), oldvalue::flag(old.rows, r, S("Groundwater"))},
                       {S("sw"), oldvalue::flag(old.rows, r, S("SurfaceWater"))}});
            numbers.add({siteNo}, id);
            siteDefaults(id, siteNo);
        });
        if (ok)
            used.insert(id);
    }
    // The sites are stored only here, all together.
    commitStep(tr);
}

// For each item in kGwItems order, reads the old label in column C<item> (item "243" reads
// "C243"), finds its code under that item among the loaded codes, reads the label the new
// FLU_HARV_PARAMCODES_DETAIL gives that item and code, and writes it to the same-named column of
// the site's gw_lvl_default row. An item whose old value is empty, whose label has no code or
// whose code has no label in the new table is left unset.
void TBrix6Import::siteDefaults(qint64 siteId, const QString& siteNo)
{
    // A site missing from the old water-level table gets no default row at all.
    const int oldRow = m_gwRowOfSite.value(siteNo, -1);
    if (oldRow < 0)
        return;
    for (const char* item : kGwItems) {
        const QString itemCode = QString::fromLatin1(item);
        const QString column = QStringLiteral("C") + itemCode;
        const QString v = oldvalue::text(m_gwOld.rows, oldRow, column);
        if (v.isEmpty())
            continue;
        // The old table kept the label; its code is looked up under the same item only, since items
        // share labels with other codes.
        QString code;
        bool found = false;
        for (int i = 0; i < m_harvCodes.rows.count() && !found; ++i) {
            if (m_harvCodes.rows.text(i, S("HARVPARAMCODE")) == itemCode
                && m_harvCodes.rows.value(i, S("Label")).toString() == v) {
                code = oldvalue::text(m_harvCodes.rows, i, S("HARVCODE"));
                found = true;
            }
        }
        if (!found)
            continue;
        // The label is taken from the new table, trimmed, rather than copied from the old one.
        const QString label = m_db.scalar(S("SELECT Label FROM FLU_HARV_PARAMCODES_DETAIL "
                                            "WHERE HARVPARAMCODE = :item AND HARVCODE = :code "
                                            "ORDER BY HARVPARAMCODE, HARVCODE LIMIT 1"),
                                          {{S("item"), itemCode}, {S("code"), code}})
                                  .toString()
                                  .trimmed();
        if (label.isEmpty())
            continue;
        // A new site has no row at first: the first item it has inserts one, and each later item
        // updates that same row.
        const QVariant rowid = m_db.scalar(S("SELECT rowid FROM gw_lvl_default WHERE site_id = :id ORDER BY rowid LIMIT 1"),
                                           {{S("id"), siteId}});
        if (rowid.isValid())
            m_db.exec(S("UPDATE gw_lvl_default SET %1 = :label WHERE rowid = :rowid").arg(column),
                      {{S("label"), label}, {S("rowid"), rowid}});
        else
            m_db.exec(S("INSERT INTO gw_lvl_default (site_id, %1) VALUES (:id, :label)").arg(column),
                      {{S("id"), siteId}, {S("label"), label}});
    }
}

// ---------------------------------------------------------------------------------------------------------
// Lists matched by a key (steps 1 to 7)

void TBrix6Import::listStep(const ListStep& s)
{
    // Maps each old row to a new row: the key read from the old columns matchOld is looked up
    // against the new columns matchNew, position by position; a match has every mapped column
    // overwritten, and no match inserts a row. The `after` hook then runs on the new row's rowid
    // inside the same savepoint.
    const OldTable old = readOld(s.oldTable, s.oldColumns);
    QStringList names, placeholders, sets;
    for (int i = 0; i < s.columns.size(); ++i) {
        names << s.columns.at(i).name;
        placeholders << QStringLiteral(":c%1").arg(i);
        sets << QStringLiteral("%1 = :c%2").arg(s.columns.at(i).name).arg(i);
    }
    // Sets every mapped column, the key columns included, so a match that differs only in case
    // takes the old row's spelling.
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :rowid").arg(s.newTable, sets.join(QStringLiteral(", ")));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(s.newTable, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

    Transaction tr(m_db);
    // Made after the step's transaction opened, so its table goes with the step if that is rolled
    // back.
    KeyIndex rows(m_db, s.newTable, s.matchNew);
    for (int r = 0; r < old.rows.count(); ++r) {
        // A row that fails is counted by inRow; the step goes on with the next one.
        inRow(old.name, [&] {
            QStringList key;
            for (const QString& c : s.matchOld)
                key << oldvalue::text(old.rows, r, c);
            Params values;
            for (int i = 0; i < s.columns.size(); ++i)
                values.insert(QStringLiteral("c%1").arg(i), s.columns.at(i).value(old.rows, r));
            qint64 rowid = -1;
            if (const std::optional<qint64> found = rows.find(key)) {
                rowid = *found;
                values.insert(S("rowid"), rowid);
                m_db.exec(update, values);
            } else {
                m_db.exec(insert, values);
                // The new row's rowid is recorded under its key, so a later old row with the same
                // key updates this row instead of adding another.
                rowid = m_db.lastInsertId();
                rows.add(key, rowid);
            }
            // Runs inside the row's savepoint: a failure in the hook rolls back the row's insert
            // or update too.
            if (s.after)
                s.after(old.rows, r, rowid);
        });
    }
    commitStep(tr);
}

void TBrix6Import::importProposals()
{
    m_step = 1;
    // Proposals are matched on Proposal in both tables; the old Hide column fills favorite through
    // flagOf.
    listStep({S("LU_ZELLProposal"), S("LU_ZELLProposal"), {S("Proposal")}, {S("Proposal")},
              {S("Proposal"), S("ContactName"), S("ContactEmail"), S("Hide")},
              {{S("Proposal"), textOf(S("Proposal"))},
               {S("ContactName"), textOf(S("ContactName"))},
               {S("ContactEmail"), textOf(S("ContactEmail"))},
               {S("favorite"), flagOf(S("Hide"))}},
              {}});
}

void TBrix6Import::importLabCodes()
{
    m_step = 2;
    // Lab codes go from LU_LabCode into LU_ASR_LabCode, matched on LabCode.
    listStep({S("LU_LabCode"), S("LU_ASR_LabCode"), {S("LabCode")}, {S("LabCode")}, {S("LabCode"), S("Description")},
              {{S("LabCode"), textOf(S("LabCode"))}, {S("Description"), textOf(S("Description"))}},
              {}});
}

void TBrix6Import::importLabSchedules()
{
    m_step = 3;
    // The old LabSchedule column both matches and fills the new lab_sched column.
    listStep({S("LU_LabSchedule"), S("LU_ASR_LabSchedule"), {S("lab_sched")}, {S("LabSchedule")},
              {S("LabSchedule"), S("Description")},
              {{S("lab_sched"), textOf(S("LabSchedule"))}, {S("Description"), textOf(S("Description"))}},
              {}});
}

void TBrix6Import::importCollectors()
{
    m_step = 4;
    // The old CollectedBy is matched against the new collectedby; the key compares NOCASE either
    // way.
    listStep({S("LU_collectedby"), S("LU_collectedby"), {S("collectedby")}, {S("CollectedBy")},
              {S("CollectedBy"), S("Phone"), S("Misc")},
              {{S("collectedby"), textOf(S("CollectedBy"))}, {S("Phone"), textOf(S("Phone"))}, {S("Misc"), textOf(S("Misc"))}},
              {}});
}

void TBrix6Import::importProjects()
{
    m_step = 5;
    // Projects are matched on their account, so a project renamed in the old table updates its
    // row.
    listStep({S("LU_Project"), S("LU_Project"), {S("Account")}, {S("Account")},
              {S("Account"), S("Name"), S("Chief"), S("Hide")},
              {{S("Name"), textOf(S("Name"))},
               {S("Account"), textOf(S("Account"))},
               {S("Chief"), textOf(S("Chief"))},
               {S("favorite"), flagOf(S("Hide"))}},
              {}});
}

void TBrix6Import::importUserCodes()
{
    m_step = 6;
    // Matched on the pair, so one user code with another e-mail address is a row of its own.
    listStep({S("LU_UserCode"), S("LU_UserCode"), {S("UserCode"), S("ContactEmail")}, {S("UserCode"), S("ContactEmail")},
              {S("UserCode"), S("ContactEmail"), S("PhoneNumber"), S("Description"), S("Hide")},
              {{S("UserCode"), textOf(S("UserCode"))},
               {S("ContactEmail"), textOf(S("ContactEmail"))},
               {S("PhoneNumber"), textOf(S("PhoneNumber"))},
               {S("Description"), textOf(S("Description"))},
               {S("favorite"), flagOf(S("Hide"))}},
              {}});
}

void TBrix6Import::importLotNumbers()
{
    m_step = 7;
    // Fills lot_num_ty_cd with the mapped type code on each import.
    auto typeCode = [](const RowSet& rows, int r) {
        return QVariant(mapLotType(oldvalue::text(rows, r, S("LotType"))).lot_num_ty_cd);
    };
    // The lot list and the lot forms file a lot by its family and type and list only lots with a
    // parameter code. A lot that lacks them is completed from its type among the lot types (its own
    // type code when it has one, else the imported one; an unknown type is an "Other" lot) and gets an
    // empty parameter code unless it has one already. What a lot has is kept: an import run again must
    // not undo the edits made to a lot since.
    QHash<QString, RowSet> types;  // by exact type code, read once each
    // The listStep hook that completes a lot from its type after its row is written.
    auto complete = [this, &types](const RowSet& rows, int r, qint64 rowid) {
        const TLotTypeMapping m = mapLotType(oldvalue::text(rows, r, S("LotType")));
        // Only SPECIFIC CONDUCTANCE has a standard type; it is written again on every import.
        if (!m.cond_std_ty_cd.isEmpty())
            m_db.exec(S("UPDATE LU_LotNumber SET cond_std_ty_cd = :k WHERE rowid = :rowid"),
                      {{S("k"), m.cond_std_ty_cd}, {S("rowid"), rowid}});
        // The type code the lot already has in lotnum_ty_cd, which listStep does not write, comes
        // before the mapped one.
        const QString own = m_db.scalar(S("SELECT lotnum_ty_cd FROM LU_LotNumber WHERE rowid = :rowid"), {{S("rowid"), rowid}})
                                .toString()
                                .trimmed();
        const QString code = own.isEmpty() ? m.lot_num_ty_cd : own;
        // Holds one look-up per type code for the step; a code with no type holds an empty RowSet,
        // so that is not read again either.
        auto known = types.constFind(code);
        if (known == types.constEnd())
            known = types.insert(code, m_db.select(S("SELECT lotnum_ty_cd, lotnum_fam_cd, lotnum_ty_nm, parm_cd, meth_cd "
                                                     "FROM lotnum_ty_cd WHERE lotnum_ty_cd = :code COLLATE BINARY LIMIT 1"),
                                                   {{S("code"), code}}));
        const RowSet& type = *known;
        Params p{{S("rowid"), rowid}};
        // An unknown type is completed as an Other lot. Its parameter code is an empty string
        // rather than NULL, so once filled, later imports leave it as it is.
        if (type.isEmpty()) {
            p.insert(S("ty"), S("OTHER"));
            p.insert(S("fam"), S("OTHER"));
            p.insert(S("nm"), S("Other"));
            p.insert(S("parm"), QString(""));
            p.insert(S("meth"), QVariant());
        } else {
            p.insert(S("ty"), type.text(0, S("lotnum_ty_cd")).trimmed());
            p.insert(S("fam"), type.text(0, S("lotnum_fam_cd")).trimmed());
            p.insert(S("nm"), type.text(0, S("lotnum_ty_nm")).trimmed());
            p.insert(S("parm"), type.text(0, S("parm_cd")).trimmed());
            const QString meth = type.text(0, S("meth_cd")).trimmed();
            p.insert(S("meth"), meth.isEmpty() ? QVariant() : QVariant(meth));
        }
        // Each CASE keeps a value that is not blank. SQLite evaluates every SET expression on the
        // row as it was, so "parm_cd IS NULL" sees the old parm_cd whatever order the SET lists
        // them in: a method is filled only with a missing parameter code.
        m_db.exec(S("UPDATE LU_LotNumber SET "
                    "lotnum_ty_cd = CASE WHEN TRIM(IFNULL(lotnum_ty_cd, '')) = '' THEN :ty ELSE lotnum_ty_cd END, "
                    "lotnum_fam_cd = CASE WHEN TRIM(IFNULL(lotnum_fam_cd, '')) = '' THEN :fam ELSE lotnum_fam_cd END, "
                    "lotnum_ty_nm = CASE WHEN TRIM(IFNULL(lotnum_ty_nm, '')) = '' THEN :nm ELSE lotnum_ty_nm END, "
                    "meth_cd = CASE WHEN parm_cd IS NULL THEN :meth ELSE meth_cd END, "
                    "parm_cd = COALESCE(parm_cd, :parm) WHERE rowid = :rowid"),
                  p);
    };
    // Lots are matched by their serial number, old Lotnumber_Id to new lotnum_ser_no.
    listStep({S("LU_LotNumber"), S("LU_LotNumber"), {S("lotnum_ser_no")}, {S("Lotnumber_Id")},
              {S("Lotnumber_Id"), S("Std_val"), S("YARB_ID"), S("Description"), S("Expdate"), S("prepdate"), S("LotType"),
               S("Hide")},
              {{S("lotnum_std_va"), textOf(S("Std_val"))},
               {S("lotnum_ser_no"), textOf(S("Lotnumber_Id"))},
               {S("lotnum_yarb_id_no"), textOf(S("YARB_ID"))},
               {S("lotnum_desc"), textOf(S("Description"))},
               {S("lotnum_exp_dt"), dateOf(S("Expdate"))},
               {S("lotnum_prep_dt"), dateOf(S("prepdate"))},
               {S("lot_num_ty_cd"), typeCode},
               {S("favorite"), flagOf(S("Hide"))}},
              complete});
}

// ---------------------------------------------------------------------------------------------------------
// Lab-request templates (step 8)

void TBrix6Import::importTemplates()
{
    // The templates and their requests are stored under one transaction.
    m_step = 8;
    QStringList columns{S("TEMPLATEID"), S("LabSchedules"), S("LabCodes"), S("Bottles")};
    for (const char* c : kTemplateTexts)
        columns << QString::fromLatin1(c);
    const OldTable old = readOld(S("LU_TEMPLATE_ZELLASR"), columns);

    // A template's rows share its name; its requests are all taken at its first row.
    QStringList order;
    QHash<QString, QList<int>> rowsOf;
    // Groups the old rows by template name in the order names first appear, so templates are
    // stored in that order and each keeps its rows in table order.
    for (int r = 0; r < old.rows.count(); ++r) {
        const QString t = oldvalue::text(old.rows, r, S("TEMPLATEID"));
        auto it = rowsOf.find(t);
        if (it == rowsOf.end()) {
            order << t;
            it = rowsOf.insert(t, {});
        }
        it->append(r);
    }

    Transaction tr(m_db);
    // Looks templates up by name; "Basic" finds a stored "BASIC", and the update below makes it
    // "Basic".
    KeyIndex templates(m_db, S("LU_ZELLASR_TEMPLATEID"), {S("TEMPLATEID")});
    for (const QString& t : order) {
        // Stays -1 when the row fails; templateRequests is then not called.
        qint64 templateId = -1;
        const bool ok = inRow(old.name, [&] {
            if (const std::optional<qint64> id = templates.find({t})) {
                m_db.exec(S("UPDATE LU_ZELLASR_TEMPLATEID SET TEMPLATEID = :t WHERE template_id = :id"),
                          {{S("t"), t}, {S("id"), *id}});
                templateId = *id;
            } else {
                m_db.exec(S("INSERT INTO LU_ZELLASR_TEMPLATEID (TEMPLATEID) VALUES (:t)"), {{S("t"), t}});
                templateId = m_db.lastInsertId();
                templates.add({t}, templateId);
            }
        });
        // The requests are stored after the template's savepoint ends, each in one of its own, so
        // a failing request leaves the template and its other requests stored.
        if (ok)
            templateRequests(old, rowsOf.value(t), templateId);
    }
    commitStep(tr);
}

// Stores each old row of a template as a request with its three lists; the insert text is built
// once per template.
void TBrix6Import::templateRequests(const OldTable& old, const QList<int>& rows, qint64 templateId)
{
    QStringList names{S("template_id")};
    QStringList placeholders{S(":template_id")};
    for (int i = 0; i < int(std::size(kTemplateTexts)); ++i) {
        names << QString::fromLatin1(kTemplateTexts[i]);
        placeholders << QStringLiteral(":t%1").arg(i);
    }
    const QString insert = QStringLiteral("INSERT INTO LU_ZELLASR (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));

    for (int r : rows) {
        inRow(old.name, [&] {
            const QString description = oldvalue::text(old.rows, r, S("Description"));
            // A request whose template already has one with the same Description is left as it is
            // and not counted as left out.
            if (m_db.scalar(S("SELECT 1 FROM LU_ZELLASR WHERE template_id = :id AND Description = :d"),
                            {{S("id"), templateId}, {S("d"), description}})
                    .isValid())
                return;  // requests already there are left as they are
            Params p{{S("template_id"), templateId}};
            for (int i = 0; i < int(std::size(kTemplateTexts)); ++i)
                p.insert(QStringLiteral("t%1").arg(i), oldvalue::text(old.rows, r, QString::fromLatin1(kTemplateTexts[i])));
            m_db.exec(insert, p);
            // The new request's rowid, narrowed to int for the list tables.
            const int asrIndex = int(m_db.lastInsertId());

            // Splits the old row's lab-schedule, lab-code and bottle texts into lists and stores
            // each in its own table under asrIndex; the && stops at the first list that fails.
            Tzellasr request;
            request.String2ScheduleList(oldvalue::text(old.rows, r, S("LabSchedules")));
            request.String2LabCodeList(oldvalue::text(old.rows, r, S("LabCodes")));
            request.String2ContainerList(oldvalue::text(old.rows, r, S("Bottles")));
            const bool stored = request.SaveASRLabScheduleListtoTable(S("ZELLASR_SCHED"), asrIndex)
                                && request.SaveASRLabCodeListtoTable(S("ZELLASR_LABCODE"), asrIndex)
                                && request.SaveASRContainerListtoTable(S("ZELLASR_CONTAINER"), asrIndex);
            // Thrown as a DbError while the step's transaction is still open, so inRow rolls back
            // the request row too and counts it as left out.
            if (!stored)
                throw DbError(QStringLiteral("The lists of lab request %1 could not be stored.").arg(description));
        });
    }
}

// ---------------------------------------------------------------------------------------------------------
// Meters and probes (step 9)

void TBrix6Import::importMeters()
{
    m_step = 9;
    // A sensor's probe-id column is required in the old table only when it has one.
    QStringList columns{S("WNum"), S("Make")};
    for (const auto& s : kSensors) {
        columns << QString::fromLatin1(s.flag) << QString::fromLatin1(s.parm) << QString::fromLatin1(s.meth);
        if (s.probe)
            columns << QString::fromLatin1(s.probe);
    }
    const OldTable old = readOld(S("LU_Meters"), columns);

    Transaction tr(m_db);
    // Meters are matched by serial number.
    KeyIndex meters(m_db, S("lu_meter"), {S("meter_ser_no")});
    for (int r = 0; r < old.rows.count(); ++r) {
        const QString serial = oldvalue::text(old.rows, r, S("WNum"));
        // Not counted as left out: a meter already there is not imported again.
        if (meters.find({serial}))
            continue;  // a meter already there is skipped whole, probes included
        // A meter and all its probe links go in one savepoint, so a failing probe leaves the whole
        // meter out.
        inRow(old.name, [&] {
            m_db.exec(S("INSERT INTO lu_meter (meter_ser_no, meter_model_no) VALUES (:no, :model)"),
                      {{S("no"), serial}, {S("model"), oldvalue::text(old.rows, r, S("Make"))}});
            const qint64 meterId = m_db.lastInsertId();
            meters.add({serial}, meterId);
            for (const auto& s : kSensors) {
                if (oldvalue::flag(old.rows, r, QString::fromLatin1(s.flag)) == 0)
                    continue;
                attachProbe(meterId, oldvalue::text(old.rows, r, QString::fromLatin1(s.parm)),
                            oldvalue::text(old.rows, r, QString::fromLatin1(s.meth)),
                            s.probe ? oldvalue::text(old.rows, r, QString::fromLatin1(s.probe)) : QString());
            }
        });
    }
    commitStep(tr);
}

// Finds the probe with this name, parameter and method, adds it when there is none, and links it
// to the meter once. Without a probe id the name is "Generic " plus the short name of the
// parameter's first family by rowid; a parameter without a family gives plain "Generic" after the
// trim.
void TBrix6Import::attachProbe(qint64 meterId, const QString& parm, const QString& meth, const QString& probeNo)
{
    if (parm.isEmpty())
        return;
    QString name = probeNo;
    if (name.isEmpty()) {
        const QString family = m_db.scalar(S("SELECT FAM_CD.parm_fam_cd_desc_short FROM FAM_CD INNER JOIN FLU_PARM_FAM "
                                             "ON FAM_CD.parm_fam_cd = FLU_PARM_FAM.parm_fam_cd "
                                             "WHERE FLU_PARM_FAM.parm_cd = :p ORDER BY FLU_PARM_FAM.rowid LIMIT 1"),
                                           {{S("p"), parm}})
                                   .toString()
                                   .trimmed();
        name = QStringLiteral("Generic ") + family;
    }
    // Stored trimmed, so it is looked up trimmed: a family without a name must not add a probe per run.
    name = name.trimmed();
    // The same bindings serve the look-up and the insert, so a probe added here is the one found
    // on the next run.
    const Params key{{S("nm"), name}, {S("p"), parm}, {S("c"), meth}};
    // A stored NULL method matches an empty method text, since IFNULL turns it into ''.
    QVariant probeId = m_db.scalar(S("SELECT probe_id FROM lu_probe WHERE probe_nm = :nm AND parm_cd = :p "
                                     "AND IFNULL(meth_cd, '') = :c ORDER BY probe_id LIMIT 1"),
                                   key);
    if (!probeId.isValid()) {
        m_db.exec(S("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES (:nm, :p, :c)"), key);
        probeId = m_db.lastInsertId();
    }
    const Params link{{S("m"), meterId}, {S("p"), probeId}};
    // A meter and probe are linked at most once, even where two sensors lead to the same probe.
    if (!m_db.scalar(S("SELECT 1 FROM lu_meterprobe WHERE meter_id = :m AND probe_id = :p"), link).isValid())
        m_db.exec(S("INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES (:m, :p)"), link);
}

// ---------------------------------------------------------------------------------------------------------
// Favourite marks (step 10)

void TBrix6Import::importFavorites()
{
    // One transaction for all the marks; each old mark is stored in a savepoint of its own through
    // inRow.
    m_step = 10;
    const OldTable favs = readOld(S("FLU_parameterdb"), {S("Paramid"), S("paramcode"), S("Favorite")});
    Transaction tr(m_db);
    // Every list reads the same old table, read once above, and takes only its own rows.
    for (const auto& l : kFavoriteLists)
        codeFavorites(favs, QString::fromLatin1(l.table), QString::fromLatin1(l.listId));
    for (const char* code : kFavoriteCodedParameters)
        fixedValueFavorites(favs, QString::fromLatin1(code));
    commitStep(tr);
}

// Copies the favourite flag of each old row of list `listId` to the first row of `table` whose
// code column equals the row's paramcode. A code that is not in the table changes nothing and is
// not counted as left out.
void TBrix6Import::codeFavorites(const OldTable& favs, const QString& table, const QString& listId)
{
    const QString find = QStringLiteral("SELECT rowid FROM %1 WHERE %1 = :code ORDER BY rowid LIMIT 1").arg(table);
    const QString update = QStringLiteral("UPDATE %1 SET favorite = :fav WHERE rowid = :rowid").arg(table);
    for (int r = 0; r < favs.rows.count(); ++r) {
        if (oldvalue::text(favs.rows, r, S("Paramid")) != listId)
            continue;
        inRow(favs.name, [&] {
            const QVariant rowid = m_db.scalar(find, {{S("code"), oldvalue::text(favs.rows, r, S("paramcode"))}});
            if (rowid.isValid())
                m_db.exec(update, {{S("fav"), oldvalue::flag(favs.rows, r, S("Favorite"))}, {S("rowid"), rowid}});
        });
    }
}

// Matches the old codes of parameter `parmCd` to its fixed values by number, so an old "1.0" marks
// a value stored as "1"; only the first matching value by rowid is marked.
void TBrix6Import::fixedValueFavorites(const OldTable& favs, const QString& parmCd)
{
    // The fixed values are read once per parameter, before any mark of that parameter is stored.
    const RowSet values = m_db.select(S("SELECT rowid, fxd_va FROM fxd WHERE parm_cd = :p ORDER BY rowid"), {{S("p"), parmCd}});
    for (int r = 0; r < favs.rows.count(); ++r) {
        if (oldvalue::text(favs.rows, r, S("Paramid")) != parmCd)
            continue;
        inRow(favs.name, [&] {
            const QString code = oldvalue::text(favs.rows, r, S("paramcode"));
            double wanted = 0;
            // An old code that is no number fails its row, which inRow counts as left out.
            if (!brix::text::parseFloat(code, &wanted))
                throw OldValueError(QStringLiteral("The code \"%1\" of parameter %2 is no number.").arg(code, parmCd));
            for (int i = 0; i < values.count(); ++i) {
                double v = 0;
                // A stored value that is no number is passed over.
                if (brix::text::parseFloat(values.text(i, S("fxd_va")), &v) && v == wanted) {
                    m_db.exec(S("UPDATE fxd SET favorite = :fav WHERE rowid = :rowid"),
                              {{S("fav"), oldvalue::flag(favs.rows, r, S("Favorite"))}, {S("rowid"), values.value(i, 0)}});
                    break;
                }
            }
        });
    }
}
