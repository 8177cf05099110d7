#pragma once
// The merges of the quarterly update: the national rows waiting in a scratch table ("<table>_tmp1") go
// into the local reference table.
//
// Each merge is one transaction: when it fails part-way (a full disk, a lost file) the local table is as
// it was before, and the DbError names the table. A single row the local table refuses (a unique index
// it would break) is skipped and counted, as the earlier Windows release cancelled such a row and went on.
//
// For each scratch row the local row with the same key is overwritten column by column (every scratch
// column that the local table has, names compared without regard to case), or a new row is appended.
// Values take the local column's kind: a national "Y"/"N" flag becomes -1/0 in a yes/no column, numbers
// become text in a text column; a value that fits the column in no way leaves that column alone.

#include "platform/db/database.h"

#include <QString>

#include <functional>

struct MergeResult {
    int updated = 0;
    int appended = 0;
    int skipped = 0;  // rows the local table refused
};

// Called every few hundred rows; it may throw (the user cancelled) to roll the merge back.
using MergeTick = std::function<void()>;

// A code list taken whole: the key is the column named as the table.
MergeResult merge_code_table(const brix::db::Connection& db, const QString& table, const MergeTick& tick = {});

// Newer rows only: the scratch rows revised after the start of the calendar day of the local table's
// newest revision date. A local table without rows takes nothing.
MergeResult merge_fxd(const brix::db::Connection& db, const MergeTick& tick = {});        // parm_cd + fxd_va as a number
MergeResult merge_meth(const brix::db::Connection& db, const MergeTick& tick = {});       // meth_cd
MergeResult merge_parm(const brix::db::Connection& db, const MergeTick& tick = {});       // parm_cd
// Pairs marked not valid ("N") are deleted from both tables first: a local pair so marked disappears, and
// one the national table marks so is not taken over, so that a local row of that pair stays as it was.
MergeResult merge_parm_meth(const brix::db::Connection& db, const MergeTick& tick = {});  // parm_cd + meth_cd
// Organisations marked not valid are only not taken over.
MergeResult merge_proto_org(const brix::db::Connection& db, const MergeTick& tick = {});  // proto_org_cd

// The start of the day that the newer-row merges cut at, from a stored revision date ("2012-03-15 14:00:00"
// gives "2012-03-15 00:00:00"); an empty or unreadable date gives the first day of the calendar the earlier
// Windows release counted from, so that every dated national row is newer.
QString revision_day_start(const QString& newestRevision);
