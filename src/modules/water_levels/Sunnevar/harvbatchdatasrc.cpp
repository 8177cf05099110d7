#include "harvbatchdatasrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"

#include <QSet>
#include <QStringList>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::RowSet;
using brix::db::Transaction;

namespace harvbatch {

namespace {

// Levels read per query: keys are written into the text as numbers of our own.
constexpr int kBlock = 500;

QString keyList(const QList<int>& keys, int from, int count)
{
    QStringList s;
    for (int i = from; i < from + count && i < keys.size(); ++i)
        s << QString::number(keys.at(i));
    return s.join(QLatin1Char(','));
}

// How a message names a level: its key, site and time as the list shows them. A control character there
// is shown as "?"; the reason that follows names it.
QString levelName(const HarvBatchRecord& rec)
{
    QString site = (rec.Agency.trimmed() + QLatin1Char(' ') + rec.site_no.trimmed()).trimmed();
    for (QChar& c : site)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    QStringList parts;
    if (!site.isEmpty())
        parts << site;
    const QString when = (rec.C235 + QLatin1Char(' ') + rec.C709).trimmed();
    if (!when.isEmpty())
        parts << when;
    QString name = QStringLiteral("Water level %1").arg(rec.WLSAMPLEINDEX);
    if (!parts.isEmpty())
        name += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    return name;
}

}  // namespace

QString defaultListSql()
{
    return QStringLiteral(
        "SELECT trim(ifnull(sitefile.agency_cd, '')) || ' ' || trim(ifnull(sitefile.site_no, '')) AS C1, gw_level.*\n"
        "FROM gw_level INNER JOIN sitefile ON gw_level.site_id = sitefile.site_id");
}

QString bareSql(const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}

QList<int> listedLevels(const Connection& db, const QString& sql)
{
    const QString inner = bareSql(sql);
    RowSet rs;
    try {
        // Only the keys: a list of every column of many levels is not read for them.
        rs = db.select(QStringLiteral("SELECT WLSAMPLEINDEX FROM (\n") + inner + QStringLiteral("\n)"));
    } catch (const DbError&) {
        rs = db.select(inner);
    }
    const int c = rs.columnIndex(QStringLiteral("WLSAMPLEINDEX"));
    if (c < 0)
        throw DbError(QStringLiteral("The list of water levels has no field WLSAMPLEINDEX."));
    QList<int> keys;
    keys.reserve(rs.count());
    for (int r = 0; r < rs.count(); ++r)
        keys << rs.value(r, c).toInt();
    return keys;
}

RowSet listRows(const Connection& db, const QString& sql)
{
    const QString inner = bareSql(sql);
    const RowSet shape = db.select(QStringLiteral("SELECT * FROM (\n") + inner + QStringLiteral("\n) LIMIT 0"));
    const auto has = [&shape](const char* name) { return shape.columnIndex(QLatin1String(name)) >= 0; };
    if (!has("WLSAMPLEINDEX"))
        throw DbError(QStringLiteral("The list of water levels has no field WLSAMPLEINDEX."));
    const QString site = has("SITE") ? QStringLiteral("[SITE]") : has("C1") ? QStringLiteral("[C1]") : QStringLiteral("''");
    const QString status = has("ProcessStatus") ? QStringLiteral("[ProcessStatus]") : QStringLiteral("NULL");
    const QString when = has("well_lvl_dt") ? QStringLiteral("[well_lvl_dt]") : QStringLiteral("NULL");
    return db.select(QStringLiteral("SELECT [WLSAMPLEINDEX] AS WLSAMPLEINDEX, %1 AS ProcessStatus, %2 AS SITE, "
                                    "%3 AS well_lvl_dt FROM (\n")
                         .arg(status, site, when)
                     + inner + QStringLiteral("\n)"));
}

HarvBatchCodes readCodes(const Connection& db)
{
    const RowSet tz = db.select(QStringLiteral("SELECT tz_cd, tz_nm FROM tz_cd"));
    QList<QPair<QString, QString>> zones;
    for (int r = 0; r < tz.count(); ++r)
        zones.append({tz.text(r, QStringLiteral("tz_cd")), tz.text(r, QStringLiteral("tz_nm"))});
    return HarvBatchCodes(HarvCodeTable::read(db), zones);
}

QHash<int, HarvBatchRecord> readRecords(const Connection& db, const QList<int>& keys)
{
    // The descriptions of the stored codes, as the water-level record holds them.
    const HarvCodeTable table = HarvCodeTable::read(db);
    QHash<int, HarvBatchRecord> records;
    records.reserve(keys.size());
    for (int from = 0; from < keys.size(); from += kBlock) {
        const QString in = keyList(keys, from, kBlock);
        const RowSet rs = db.select(QStringLiteral(
            "SELECT gw_level.WLSAMPLEINDEX, gw_level.well_lvl_dt, gw_level.C402, gw_level.C238, gw_level.C239, "
            "gw_level.C243, gw_level.C244, gw_level.C245, gw_level.C276, gw_level.C858, gw_level.C246, gw_level.C247, "
            "gw_level.C248, gw_level.C249, gw_level.C267, sitefile.agency_cd, sitefile.site_no, "
            "(SELECT trim(tz_cd.tz_nm) FROM tz_cd WHERE tz_cd.tz_cd = trim(gw_level.C402) LIMIT 1) AS tz_name "
            "FROM gw_level LEFT JOIN sitefile ON sitefile.site_id = gw_level.site_id "
            "WHERE gw_level.WLSAMPLEINDEX IN (") + in + QStringLiteral(")"));
        for (int r = 0; r < rs.count(); ++r) {
            const auto col = [&rs, r](const char* name) { return rs.text(r, QLatin1String(name)); };
            HarvBatchRecord rec;
            rec.WLSAMPLEINDEX = rs.value(r, 0).toInt();
            rec.Agency = col("agency_cd").trimmed();
            rec.site_no = col("site_no").trimmed();
            bool ok = false;
            const QString when = col("well_lvl_dt").trimmed();
            const double t = when.isEmpty() ? 0 : brix::text::isoToTDateTime(when, &ok);
            if (ok) {
                rec.C709 = time_to_str(t);
                rec.C235 = date_to_str(t);
            }
            rec.c402 = col("tz_name");
            rec.C238 = table.description(QStringLiteral("238"), col("C238"));
            rec.C239 = table.description(QStringLiteral("239"), col("C239"));
            rec.C243 = table.description(QStringLiteral("243"), col("C243"));
            rec.C244 = table.description(QStringLiteral("244"), col("C244"));
            rec.C245 = table.description(QStringLiteral("245"), col("C245"));
            rec.C276 = table.description(QStringLiteral("276"), col("C276"));
            rec.C858 = table.description(QStringLiteral("858"), col("C858"));
            rec.C246 = col("C246");
            rec.C247 = col("C247").trimmed();
            rec.C248 = col("C248");
            rec.C249 = col("C249");
            rec.C267 = col("C267");
            records.insert(rec.WLSAMPLEINDEX, rec);
        }
        // The depths of each level's latest reading (readings without a time come last).
        const RowSet readings = db.select(QStringLiteral(
            "SELECT WLSAMPLEINDEX, DTW_FRM_MP, DTW_FRM_LSD, DTW_FRM_MSL FROM gw_level_levels "
            "WHERE WLSAMPLEINDEX IN (") + in + QStringLiteral(") ORDER BY WLSAMPLEINDEX, DTW_TIME IS NULL, DTW_TIME DESC"));
        int last = -1;
        for (int r = 0; r < readings.count(); ++r) {
            const int key = readings.value(r, 0).toInt();
            if (key == last)
                continue;
            last = key;
            auto it = records.find(key);
            if (it == records.end())
                continue;
            it->C241 = readings.text(r, QStringLiteral("DTW_FRM_MP"));
            it->C237 = readings.text(r, QStringLiteral("DTW_FRM_LSD"));
            it->C242 = readings.text(r, QStringLiteral("DTW_FRM_MSL"));
        }
    }
    for (HarvBatchRecord& rec : records)
        rec = harvcards::heldRecord(std::move(rec));
    return records;
}

QString batchCards(const Connection& db, const QList<int>& keys, QList<int>* written, QStringList* refused,
                   CardsInFile* inFile)
{
    const HarvBatchCodes codes = readCodes(db);
    const QHash<int, HarvBatchRecord> records = readRecords(db, keys);
    struct Level {
        int key;
        QString name;
        QString cards;
        QStringList lines;  // as the file holds them
        bool skip = false;
        bool again = false;
    };
    QList<Level> levels;
    QSet<int> seen;
    for (int key : keys) {
        const auto it = records.constFind(key);
        if (it == records.constEnd())
            continue;
        // A list that names a level twice still gives the file its cards once.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QString why;
        const QString levelCards = harvcards::checkedCards(*it, codes, &why);
        if (!why.isEmpty()) {
            if (refused)
                refused->append(levelName(*it) + QStringLiteral(": ") + why);
            continue;
        }
        levels.append({key, levelName(*it), levelCards, harvcards::batchLines(levelCards)});
    }
    if (inFile) {
        // The cards tell levels apart by site, date, time and time datum alone, and the file keeps every card
        // it was given: for such a key, the cards it holds last are the ones that count. The listed levels
        // that share a key are left out together, and only where the file's last cards of that key are
        // theirs in the list's order; otherwise all of them are written, so that their cards stand last.
        QHash<QString, QList<qsizetype>> byKey;
        for (qsizetype i = 0; i < levels.size(); ++i)
            byKey[harvcards::levelKey(levels.at(i).lines.value(0))].append(i);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            const QList<QStringList> held = inFile->cards.value(it.key());
            const QList<qsizetype>& mine = it.value();
            bool same = held.size() >= mine.size();
            for (qsizetype j = 0; same && j < mine.size(); ++j)
                same = held.at(held.size() - mine.size() + j) == levels.at(mine.at(j)).lines;
            for (qsizetype i : mine) {
                Level& level = levels[i];
                level.skip = same;
                level.again = !same && !held.isEmpty();
                // Written again only to stand after a level of its key that changed: the word says so.
                if (level.again && held.contains(level.lines))
                    level.name += QStringLiteral(" (unchanged, written again after a level of the same site, date and time)");
            }
        }
    }
    QString cards;
    for (const Level& level : levels) {
        if (level.skip) {
            inFile->alreadyIn.append(level.key);
            continue;
        }
        if (level.again)
            inFile->writtenAgain.append(level.name);
        cards += level.cards;
        if (written)
            written->append(level.key);
    }
    return cards;
}

void setProcessStatus(const Connection& db, const QList<int>& keys, int status)
{
    Transaction tx(db);
    for (int from = 0; from < keys.size(); from += kBlock)
        db.exec(QStringLiteral("UPDATE gw_level SET ProcessStatus = :s WHERE WLSAMPLEINDEX IN (") + keyList(keys, from, kBlock)
                    + QStringLiteral(")"),
                {{QStringLiteral("s"), status}});
    tx.commit();
}

}  // namespace harvbatch
