#pragma once
// The level list of the control centre as SQL: which levels the filter boxes let through, the last entered
// first.
// The same text travels to the batch library, so a user's text sits in it only as a quoted literal with
// its LIKE wildcards escaped, and a date range as literals of whole days (the end day included).

#include "common/controlcentresrc.h"

#include <QString>
#include <QStringList>

// What the filter panel holds: the groups every control centre has, nothing more.
using LevelFilter = ListFilter;

struct LevelListSql {
    QString select;       // the columns handed on (SITE, WL_DT_INFO, station_nm, every level column)
    QString from;         // "FROM sitefile, gw_level"
    QStringList where;    // the condition lines, starting with " WHERE("
    QString orderBy;
    // Non-empty when a date of the range is no date: the list must not be read under this filter.
    QString problem;

    // The whole list, its lines joined by line breaks, as handed to the batch library.
    QString text() const;
    // The same levels, only their keys, in no order (the list sorts them itself: an order by the database
    // would read every listed level's row, where the keys alone come from an index).
    QString keysText() const;
};

LevelListSql ApplyLevelFilter(const LevelFilter& filter);
