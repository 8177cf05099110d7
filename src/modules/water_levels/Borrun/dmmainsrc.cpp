/*
 * LevelListModel keeps the keys of every level under a filter, sorted newest first. It reads the
 * shown columns in blocks of 200 rows only when the grid asks for them, caching the blocks in a
 * mutable hash because data() is const. Tdmmain owns the connection, the model and the current
 * filter. It raises the page cache, can warm that cache chunk by chunk, and deletes a level only
 * when no ground-water sample uses it.
 */
#include "dmmainsrc.h"

#include "common/conndbsrc.h"
#include "common/statusInfoSrc.h"

#include <algorithm>
#include <functional>

using brix::db::Connection;
using brix::db::RowSet;

LevelListModel::LevelListModel(QObject* parent) : QAbstractTableModel(parent) {}

void LevelListModel::load(const Connection& db, const LevelListSql& list)
{
    // All keys are read before beginResetModel, so a DbError leaves the model as it was.
    const RowSet rs = db.select(list.keysText());
    QVector<int> keys;
    keys.reserve(rs.count());
    for (int r = 0; r < rs.count(); ++r)
        keys << rs.row(r).at(0).toInt();
    // The list's order, the last entered first.
    std::sort(keys.begin(), keys.end(), std::greater<int>());
    beginResetModel();
    m_db = db;
    m_keys = std::move(keys);
    m_blocks.clear();
    endResetModel();
}

int LevelListModel::rowOfLevel(int key) const
{
    // This is a linear search over the keys and gives -1 when the key is not listed.
    return int(m_keys.indexOf(key));
}

const LevelListModel::Shown* LevelListModel::shown(int row) const
{
    if (row < 0 || row >= m_keys.size())
        return nullptr;
    // For example, row 450 lies in block 2, which covers rows 400 to 599, or up to the last key
    // when fewer exist. The row returned is entry 50 of that block.
    const int block = row / BlockSize;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        const int first = block * BlockSize;
        const int last = std::min<int>(first + BlockSize, m_keys.size());
        QStringList in;
        for (int r = first; r < last; ++r)
            in << QString::number(m_keys.at(r));
        // A key missing from the result, or every key after a DbError, gets an empty Shown through
        // byKey.value.
        QHash<int, Shown> byKey;
        try {
            const RowSet rs = m_db.select(QStringLiteral(
                "SELECT gw_level.WLSAMPLEINDEX, gw_level.ProcessStatus, "
                "strftime('%m/%d/%Y %H:%M', gw_level.well_lvl_dt) AS WL_DT_INFO, "
                "ifnull(sitefile.agency_cd, '') || ifnull(sitefile.site_no, '') AS SITE, sitefile.station_nm "
                "FROM gw_level LEFT JOIN sitefile ON gw_level.site_id = sitefile.site_id "
                "WHERE gw_level.WLSAMPLEINDEX IN (") + in.join(QLatin1Char(',')) + QStringLiteral(")"));
            for (int r = 0; r < rs.count(); ++r)
                byKey.insert(rs.value(r, 0).toInt(), Shown{rs.value(r, 1), rs.text(r, QStringLiteral("WL_DT_INFO")),
                                                           rs.text(r, QStringLiteral("SITE")),
                                                           rs.text(r, QStringLiteral("station_nm"))});
        } catch (const brix::db::DbError&) {
            // A level deleted meanwhile, or a database that went away: the row shows its key alone.
        }
        QVector<Shown> rows;
        rows.reserve(last - first);
        for (int r = first; r < last; ++r)
            rows << byKey.value(m_keys.at(r));
        // A long scroll keeps only a few blocks in memory.
        if (m_blocks.size() > 64)
            m_blocks.clear();
        it = m_blocks.insert(block, rows);
    }
    // The pointer stays valid only until m_blocks changes, which a later call for another block
    // can cause, so callers use it at once.
    return &it->at(row % BlockSize);
}

int LevelListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int LevelListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LevelListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // The key comes straight from m_keys without reading a block; the key column gives no tooltip.
    if (index.column() == cKey)
        return role == Qt::DisplayRole ? QVariant(levelKey(index.row())) : QVariant();
    const Shown* s = shown(index.row());
    if (!s)
        return QVariant();
    switch (index.column()) {
    case cXfer:
        return process_status_word(s->status);
    case cDate:
        return s->date;
    case cSite:
        return s->site;
    case cStation:
        return s->station;
    default:
        return QVariant();
    }
}

QVariant LevelListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case cKey:
        return QStringLiteral("Level No.");
    case cXfer:
        return QStringLiteral("Xfer Status");
    case cDate:
        return QStringLiteral("Begin Date");
    case cSite:
        return QStringLiteral("Station Number");
    case cStation:
        return QStringLiteral("Station Name");
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------------------------------------------

Tdmmain::Tdmmain(QObject* parent) : QObject(parent), m_db(open_local_db()), m_list(new LevelListModel(this))
{
    // A filter by status or date reads every level's row: with the decrypted pages of the level table
    // kept in memory, only the first such read pays for the decryption.
    const qint64 cache = m_db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
    // cache_size reports pages when positive and KiB when negative. For example, -2000 means 2000
    // KiB, which is below 65536, so the cache is set to -65536. A larger cache is never lowered.
    if (cache >= 0 ? cache * 1024 < kListCacheKiB * 1024LL : -cache < kListCacheKiB)
        m_db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kListCacheKiB));
}

int Tdmmain::warmUp(int from) const
{
    constexpr int kChunk = 4000;
    // Aggregating over the chunk makes SQLite read those rows' pages into the cache; the result
    // itself is discarded.
    m_db.scalar(QStringLiteral("SELECT max(ProcessStatus) || max(well_lvl_dt) FROM gw_level WHERE WLSAMPLEINDEX >= :a AND "
                               "WLSAMPLEINDEX < :b"),
                {{QStringLiteral("a"), from}, {QStringLiteral("b"), from + kChunk}});
    const QVariant next = m_db.scalar(QStringLiteral("SELECT min(WLSAMPLEINDEX) FROM gw_level WHERE WLSAMPLEINDEX >= :b"),
                                      {{QStringLiteral("b"), from + kChunk}});
    // Returns the next existing key at or above from + 4000, which skips gaps. For example, from 1
    // reads keys 1 to 4000; if the next key is 9000, the call returns 9000.
    return next.isNull() ? -1 : next.toInt();
}

void Tdmmain::applyFilter(const LevelListSql& list)
{
    m_list->load(m_db, list);
    // The filter is stored only after load succeeds, so after a failure refresh reloads the
    // previous filter.
    m_listSql = list;
}

void Tdmmain::refresh()
{
    m_list->load(m_db, m_listSql);
}

std::optional<LinkedSample> Tdmmain::linkedSample(int level) const
{
    // With several samples on one level, the one with the lowest qw_sample_id is reported.
    const RowSet rs = m_db.select(
        QStringLiteral("SELECT qw_sample_gw.qw_sample_id, ifnull(sitefile.agency_cd, '') || ' ' || ifnull(sitefile.site_no, '') "
                       "AS site_info, strftime('%m/%d/%Y %H:%M', qw_sample.sample_start_dt) AS sample_dt "
                       "FROM (qw_sample_gw INNER JOIN qw_sample ON qw_sample_gw.qw_sample_id = qw_sample.qw_sample_id) "
                       "LEFT JOIN sitefile ON qw_sample.site_id = sitefile.site_id "
                       "WHERE qw_sample_gw.WLIndex = :n ORDER BY qw_sample_gw.qw_sample_id LIMIT 1"),
        {{QStringLiteral("n"), level}});
    if (rs.isEmpty())
        return std::nullopt;
    return LinkedSample{rs.text(0, QStringLiteral("site_info")).trimmed(), rs.text(0, QStringLiteral("sample_dt")).trimmed()};
}

bool Tdmmain::deletewaterlevel(int level, QString& message) const
{
    brix::db::Transaction tx(m_db);
    // Checked inside the transaction, so that no sample can take the level between check and delete.
    if (const auto s = linkedSample(level)) {
        message = QStringLiteral(" ERROR:  Water level is associated with QWSAMPLE :") + s->site_info + QStringLiteral("@")
                  + s->sample_dt + QStringLiteral("\nQWSAMPLE must be Deleted before level can be removed!");
        // This returns before commit, so nothing is deleted.
        return false;
    }
    const brix::db::Params p{{QStringLiteral("n"), level}};
    // The level's readings in gw_level_levels are deleted first, then the level row itself, inside
    // the same transaction.
    m_db.exec(QStringLiteral("DELETE FROM gw_level_levels WHERE WLSAMPLEINDEX = :n"), p);
    m_db.exec(QStringLiteral("DELETE FROM gw_level WHERE WLSAMPLEINDEX = :n"), p);
    tx.commit();
    return true;
}

#include "moc_dmmainsrc.cpp"
