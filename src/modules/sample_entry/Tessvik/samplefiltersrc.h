#pragma once
// The sample list of the control centre as SQL: which samples the filter boxes let through, newest
// start first. The same text travels to the upload pump and the print library, so a user's text sits in
// it only as a quoted literal, and dates only as the named parameters :start_date and :end_date, bound
// as ISO date-time texts ("YYYY-MM-DD HH:MM:SS", cut to the minute).

#include "common/controlcentresrc.h"
#include "platform/db/database.h"

#include <QString>

// What the filter panel holds: the groups every control centre has, the sample types and the times of
// day of the date range.
struct SampleFilter : ListFilter {
    bool swqw = false;  // "SWQW"
    bool gwqw = false;  // "GWQW"
    double beginTime = 0;  // time of day (TDateTime fraction)
    double endTime = 0;
};

struct SampleListSql {
    QString select;  // column list, starting with "SELECT"
    QString from;    // starting with "FROM"
    QString where;   // starting with "WHERE"
    QString orderBy;
    brix::db::Params params;
    // The date group's bounds (TDateTime, cut to the minute); 0 when the group is not used or for the
    // end of a single moment.
    double start = 0;
    double end = 0;
    // Non-empty when a date of the range is no date: the list must not be read under this filter.
    QString problem;

    // The whole list, as handed to other libraries.
    QString text() const;
};

SampleListSql buildSampleListSql(const SampleFilter& filter);

// Lines the data pump refuses to start with: one per listed sample whose national entry status is an
// error (0), in list order.
QStringList dataPumpErrors(const brix::db::Connection& db, const SampleListSql& list);

// The water levels the listed ground-water samples point to, as the list handed to the water-level
// batch output: one row per level with the site as C1, then every column of gw_level. The levels are
// named by their keys, read now from the same filter.
QString harvBatchListSql(const brix::db::Connection& db, const SampleListSql& list);
