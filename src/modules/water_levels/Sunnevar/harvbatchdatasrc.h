#pragma once
// What the batch reads and writes in the database: the levels a list names, their records for the
// cards (the site's agency and station number, the descriptions of the stored codes, the time-zone
// name, the depths of the latest reading), and their transfer status.

#include "HARVBATCHDMSRC.h"

#include "platform/db/database.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace harvbatch {

// The list the form shows when its caller gives none: every level that has a site.
QString defaultListSql();

// The caller's list text, ready to be read inside another query: trimmed, a closing ";" dropped.
QString bareSql(const QString& sql);

// The levels `sql` lists (its WLSAMPLEINDEX column), in its order. Throws DbError when the text cannot
// be run or has no WLSAMPLEINDEX.
QList<int> listedLevels(const brix::db::Connection& db, const QString& sql);

// The rows the form's grid shows, read from `sql`: WLSAMPLEINDEX, ProcessStatus, SITE (the list's SITE,
// else its C1, else empty) and well_lvl_dt. Throws DbError.
brix::db::RowSet listRows(const brix::db::Connection& db, const QString& sql);

// The site-inventory codes and the time zones. Throws DbError.
HarvBatchCodes readCodes(const brix::db::Connection& db);

// The records of `keys` as the record holds them (harvcards::heldRecord), by key; a level that does not
// exist is absent. Throws DbError.
QHash<int, HarvBatchRecord> readRecords(const brix::db::Connection& db, const QList<int>& keys);

// A file being appended to: the cards it holds (harvcards::levelCards), and what batchCards found there.
struct CardsInFile {
    QHash<QString, QList<QStringList>> cards;
    QList<int> alreadyIn;     // levels left out: the file's last cards for them are the cards they give now
    QStringList writtenAgain;  // how the levels are named whose cards changed: written again, the earlier kept
};

// The cards of the levels of `keys` that exist, in that order, each level once; `written` gets their keys.
// A level whose values cannot stand on a card (harvcards::cardRefusal) is left out, and `refused` gets a
// line naming the level and why. `inFile`: a level is left out (and goes to its alreadyIn) only where the
// last cards the file holds for it are, line for line, the cards it gives now; a level whose cards differ
// is written and named in writtenAgain. Levels the cards cannot tell apart (same site, date, time and
// time datum) are left out or written together.
QString batchCards(const brix::db::Connection& db, const QList<int>& keys, QList<int>* written,
                   QStringList* refused = nullptr, CardsInFile* inFile = nullptr);

// Sets the transfer status of `keys` in one transaction. Throws DbError (nothing changed then).
void setProcessStatus(const brix::db::Connection& db, const QList<int>& keys, int status);

}  // namespace harvbatch
