/*
 * Loads the control centre's sample list in two phases and serves it, with one sample's lab
 * requests, to Qt views. SampleListModel::load reads the first PageSize rows at once on the
 * caller's connection. It then hands the full query to SampleListReader, whose worker runs it on
 * its own handle and queues the result back as takeRest. A generation counter, raised by every
 * load, ties each background result to its load so older ones are dropped. Tdmmain owns the
 * connection, both models and the last filter, which refreshtables repeats.
 */
#include "dmmainsrc.h"

#include "common/conndbsrc.h"
#include "common/statusInfoSrc.h"
#include "platform/logging.h"

#include <sqlcipher/sqlite3.h>

#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;

// Reads whole lists on a thread of its own (with its own database handle, kept for the thread's life).
// Only the latest request counts: a newer one replaces a waiting one and interrupts a running one.
class SampleListReader {
public:
    using Deliver = std::function<void(quint64 generation, const RowSet& rows, const QString& error)>;

    // Each result is queued to m_context, so deliver runs on that object's thread, not the
    // worker's.
    SampleListReader(QObject* context, Deliver deliver) : m_context(context), m_deliver(std::move(deliver)) {}

    // Stops the worker before joining: m_stop ends its loop, clearing m_pending keeps a waiting
    // request from starting, and the interrupt keeps join from waiting out a long select.
    ~SampleListReader()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_pending = false;
            if (m_running)
                sqlite3_interrupt(m_running);
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    // Overwrites any waiting request instead of queuing it, so only the newest SQL is run. The
    // thread starts on the first request and lives until destruction.
    void request(quint64 generation, const QString& sql, const Params& params)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
            m_generation = generation;
            m_sql = sql;
            m_params = params;
            if (m_running)
                sqlite3_interrupt(m_running);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    // Drops a waiting request and stops a running one.
    void cancel()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = false;
        if (m_running)
            sqlite3_interrupt(m_running);
    }

private:
    // Copies one request out under the lock and runs it without the lock, so request and cancel
    // can interrupt it; it delivers only if nothing newer came meanwhile.
    void run()
    {
        Connection db;
        for (;;) {
            quint64 generation = 0;
            QString sql;
            Params params;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || m_pending; });
                if (m_stop)
                    break;
                m_pending = false;
                generation = m_generation;
                sql = m_sql;
                params = m_params;
            }
            RowSet rows;
            QString error;
            try {
                // The handle is opened on this thread and reused. If opening throws, the error
                // goes out like a read error and the next request tries again.
                if (!db.isOpen())
                    db = open_local_db();
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    // A request that came while the handle was being opened is read next instead.
                    if (m_stop || m_pending)
                        continue;
                    // Published under the lock so request, cancel and the destructor can interrupt
                    // this select from their own threads.
                    m_running = db.raw();
                }
                rows = db.select(sql, params);
            } catch (const DbError& e) {
                error = e.message();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            bool stale = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_running = nullptr;
                // Stop or a newer request makes the result stale. A read that cancel interrupted
                // is not stale here and goes out with its error; takeRest drops it by generation.
                stale = m_stop || m_pending || generation != m_generation;
            }
            if (stale)
                continue;
            // Handed to the GUI thread; dropped there when the list has gone or moved on.
            QMetaObject::invokeMethod(
                m_context, [deliver = m_deliver, generation, rows, error] { deliver(generation, rows, error); },
                Qt::QueuedConnection);
        }
        db.close();
    }

    QObject* m_context;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_stop = false;
    // Set by request; cleared by cancel, the destructor and the worker when it takes the request.
    bool m_pending = false;
    quint64 m_generation = 0;
    QString m_sql;
    Params m_params;
    sqlite3* m_running = nullptr;
};

// ---------------------------------------------------------------------------------------------------


QVariant StatusIcons::icon(const QVariant& status) const
{
    // Null codes, codes outside 0..MSUnstarted and MSNull get no icon. The cache holds one glyph
    // per code 0..MSUnstarted, built on first use, so at(s) stays in range.
    if (status.isNull() || !status.isValid())
        return QVariant();
    const int s = status.toInt();
    if (s < 0 || s > MSUnstarted || s == MSNull)
        return QVariant();
    if (m_icons.isEmpty())
        for (int i = 0; i <= MSUnstarted; ++i)
            m_icons << QwStatusButton::glyph(status_glyph(StatusCodeType(i)));
    return QVariant::fromValue(m_icons.at(s));
}

namespace {


// Tooltip text for the type column by type code; other codes give an empty tooltip.
QString typeHint(const QVariant& typeCd)
{
    switch (typeCd.toInt()) {
    case 1:
        return QStringLiteral("Surface water");
    case 2:
        return QStringLiteral("Ground water");
    case 5:
        return QStringLiteral("Lake");
    default:
        return QString();
    }
}

}  // namespace

SampleListModel::SampleListModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_reader(std::make_unique<SampleListReader>(
          this, [this](quint64 generation, const RowSet& rows, const QString& error) {
              takeRest(generation, rows, error);
          }))
{
}

SampleListModel::~SampleListModel()
{
    m_reader.reset();  // joins the reader before the rows go
}

void SampleListModel::load(const Connection& db, const SampleListSql& list)
{
    // Stops a background read of the previous filter; should it still deliver, the new generation
    // makes takeRest drop it.
    m_reader->cancel();
    const quint64 generation = ++m_generation;
    // The first page in two steps: finding the newest samples reads only their keys and dates, and
    // only the page's own rows are then read in full.
    const RowSet keys = db.select(QStringLiteral("SELECT qw_sample.qw_sample_id\n") + list.from + QLatin1Char('\n')
                                      + list.where + QLatin1Char('\n') + list.orderBy
                                      + QStringLiteral("\nLIMIT %1").arg(PageSize),
                                  list.params);
    // The keys are spliced into the IN list as numbers, not bound. No keys skips the second query
    // and leaves the page empty.
    QStringList ids;
    for (int r = 0; r < keys.count(); ++r)
        ids << QString::number(keys.value(r, 0).toLongLong());
    RowSet page;
    if (!ids.isEmpty())
        page = db.select(list.select + QLatin1Char('\n') + list.from + QStringLiteral("\nWHERE qw_sample.qw_sample_id IN (")
                         + ids.join(QStringLiteral(", ")) + QStringLiteral(")\n") + list.orderBy);
    beginResetModel();
    m_rows = page;
    // Fewer keys than PageSize means the page is the whole list: 37 keys mark it complete and
    // start no background read, while exactly 100 still start one.
    m_complete = keys.count() < PageSize;
    endResetModel();
    if (!m_complete)
        m_reader->request(generation, list.text(), list.params);
    emit rowsArrived();
}

void SampleListModel::takeRest(quint64 generation, const RowSet& rows, const QString& error)
{
    // A load that has since been replaced, or a read that cancel interrupted, carries an older
    // generation and is ignored.
    if (generation != m_generation)
        return;
    if (!error.isEmpty()) {
        qCWarning(brix::log::modules) << "the rest of the sample list was not read:" << error;
        // Marked complete anyway so the form stops saying the rest is being read; the first page
        // stays.
        m_complete = true;
        emit readFailed(error);
        return;
    }
    // The first page is normally the head of the whole list: the rest is added below it, so the
    // user's row and scroll position stay as they are.
    bool sameHead = rows.count() >= m_rows.count();
    for (int r = 0; sameHead && r < m_rows.count(); ++r)
        sameHead = rows.value(r, fQwSampleId) == m_rows.value(r, fQwSampleId);
    m_complete = true;
    if (sameHead) {
        // A full list of the same length adds nothing, so no rows are inserted.
        if (rows.count() > m_rows.count()) {
            beginInsertRows(QModelIndex(), m_rows.count(), rows.count() - 1);
            m_rows = rows;
            endInsertRows();
        }
    } else {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    emit rowsArrived();
}

QVariant SampleListModel::value(int row, SampleField field) const
{
    // Out-of-range rows give a null QVariant, which sampleId turns into 0.
    if (row < 0 || row >= m_rows.count())
        return QVariant();
    return m_rows.value(row, int(field));
}

int SampleListModel::rowOfSample(int qw_sample_id) const
{
    // Only loaded rows are searched: until the background read ends, a sample beyond the first
    // page gives -1.
    for (int r = 0; r < m_rows.count(); ++r)
        if (m_rows.value(r, fQwSampleId).toInt() == qw_sample_id)
            return r;
    return -1;
}

bool SampleListModel::hasGroundWaterSample() const
{
    for (int r = 0; r < m_rows.count(); ++r)
        if (!m_rows.value(r, fTypeCd).isNull() && m_rows.value(r, fTypeCd).toInt() == 2)
            return true;
    return false;
}

int SampleListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

int SampleListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SampleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.count())
        return QVariant();
    const int r = index.row();
    // Each column answers only its own roles. Status gives both word and glyph, and the station
    // name also serves as the tooltip of an elided name.
    switch (index.column()) {
    case cStatus:
        if (role == Qt::DisplayRole)
            return entry_status_word(value(r, fYarbStatus));
        if (role == Qt::DecorationRole)
            return m_icons.icon(value(r, fYarbStatus));
        break;
    case cType:
        if (role == Qt::DisplayRole)
            return value(r, fTypeNm).toString().trimmed();
        if (role == Qt::ToolTipRole)
            return typeHint(value(r, fTypeCd));
        break;
    case cXfer:
        if (role == Qt::DisplayRole)
            return process_status_word(value(r, fProcessStatus));
        break;
    case cStartDate:
        if (role == Qt::DisplayRole)
            return value(r, fSampleStartDtInfo);
        break;
    case cSite:
        if (role == Qt::DisplayRole)
            return value(r, fSiteInfo);
        break;
    case cFieldId:
        if (role == Qt::DisplayRole)
            return value(r, fFieldId);
        break;
    case cStationNm:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return value(r, fStationNm);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant SampleListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case cStatus:
        return QStringLiteral("Status");
    case cType:
        return QStringLiteral("Type");
    case cXfer:
        return QStringLiteral("Xfer Status");
    case cStartDate:
        return QStringLiteral("Start Date");
    case cSite:
        return QStringLiteral("SITE");
    case cFieldId:
        return QStringLiteral("Field ID");
    case cStationNm:
        return QStringLiteral("Station Name");
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------------------------------------------

RowsModel::RowsModel(QList<QPair<QString, QString>> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

// Reset as a whole, since each sample's lab requests replace the previous ones.
void RowsModel::setRows(const RowSet& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int RowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.count();
}

int RowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.count() || index.column() >= m_columns.size())
        return QVariant();
    // Cells are looked up by field name. The field matching m_statusField, compared
    // case-insensitively, shows status word and glyph and no tooltip.
    const QString& field = m_columns.at(index.column()).first;
    const QVariant v = m_rows.value(index.row(), field);
    if (field.compare(m_statusField, Qt::CaseInsensitive) == 0) {
        if (role == Qt::DisplayRole)
            return entry_status_word(v);
        if (role == Qt::DecorationRole)
            return m_icons.icon(v);
        return QVariant();
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return v;
    return QVariant();
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).second;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---------------------------------------------------------------------------------------------------

Tdmmain::Tdmmain(QObject* parent)
    : QObject(parent),
      m_db(open_local_db()),
      m_list(new SampleListModel(this)),
      m_asrs(new RowsModel({{QStringLiteral("error_status_cd"), QStringLiteral("ASR Status")},
                            {QStringLiteral("Description"), QStringLiteral("Description")}},
                           this))
{
    // error_status_cd is both a shown column and the status field, so the ASR status appears as
    // glyph and word.
    m_asrs->setStatusField(QStringLiteral("error_status_cd"));
}

void Tdmmain::applyFilter(const SampleListSql& list)
{
    // The filter is stored only after load returns, so a thrown DbError leaves refreshtables on
    // the last filter that could be read.
    m_list->load(m_db, list);
    m_listSql = list;
}

void Tdmmain::refreshtables()
{
    m_list->load(m_db, m_listSql);
}

void Tdmmain::loadAsrs(int qw_sample_id)
{
    // Id 0 means no current sample and clears the table without a query.
    if (qw_sample_id == 0) {
        m_asrs->setRows(RowSet());
        return;
    }
    // Newest request first by descending ASRIndex; the id is bound as a named parameter.
    m_asrs->setRows(m_db.select(QStringLiteral("SELECT ASRIndex, qw_sample_id, error_status_cd, Description FROM LU_ZELLASR "
                                               "WHERE qw_sample_id = :qw_sample_id ORDER BY ASRIndex DESC"),
                                {{QStringLiteral("qw_sample_id"), qw_sample_id}}));
}

#include "moc_dmmainsrc.cpp"
