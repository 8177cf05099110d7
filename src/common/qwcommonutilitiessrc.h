#pragma once
// What keeps a sample's derived data in step: its transfer status after a change, the averages and
// medians of its subsample log, the site, day and medium of the log's reading samples, the upload flag
// of the reading samples and the duplicate-sample flag.
//
// Every routine opens the local database itself. A routine that writes does all its writing in one
// transaction: a database error rolls it back whole and reaches the caller as brix::db::DbError.
//
// Parameters of the log are the family codes "ph", "sc", "do", "wt" and "tur" (any case, blanks
// around allowed); any other text is refused with a DbError before any SQL is built from it.

#include <QString>
#include <QStringList>

// The readings table of a subsample log: kind "sw" (cross-section readings) or "gw" (well-purge
// readings), any case, blanks around allowed. Any other kind is refused with a DbError, since the name
// becomes part of the SQL.
QString subsample_readings_table(const QString& kind);

// A sample whose ProcessStatus is above 1 goes back to 2 ("updated"); a new sample (1) stays new.
// Returns 0 in every case.
int mark_sample_updated(int qw_sample_id);

// Writes the five averages (medians) of the readings with use_calc_fg set into the first subsample row
// of the parent sample: surface-water readings for a surface-water parent, ground-water readings for a
// ground-water parent, nothing for other kinds. A family without usable readings is emptied, so an
// average never outlives the readings it came from.
void update_subsample_averages(int qw_sample_id);
void update_subsample_medians(int qw_sample_id);

// The average of the parent's usable readings of one family as the significant-figures text. False and
// `result` untouched when there is none. A reading counts when use_calc_fg is set and its value is a
// number.
bool subsample_average_sw(int qw_sample_id, const QString& parm, QString& result);
bool subsample_average_gw(int qw_sample_id, const QString& parm, QString& result);
// The median of the same readings, as general number text ("100.5").
bool subsample_median_sw(int qw_sample_id, const QString& parm, QString& result);
bool subsample_median_gw(int qw_sample_id, const QString& parm, QString& result);

// The same usable readings of the parent's log as listed beside a median or an average: their stored
// texts (trimmed), ordered by value, so "9" comes before "10" and "100". A reading with an empty text
// has no value and is not listed. Empty for a parent without a log of its own.
QStringList subsample_point_values(int qw_sample_id, const QString& parm);

// Sets <parm>_avg_va (<parm>_median_va) of one subsample row to the trimmed value; an empty value
// empties the column.
void set_subsample_avg(int qw_subsample_id, const QString& parm, const QString& value);
void set_subsample_median(int qw_subsample_id, const QString& parm, const QString& value);

// Gives every reading sample of the parent's log the parent's site, the parent's day (keeping its own
// time of day to the minute) and the log's medium when the log is marked for upload (else no medium).
// Returns 1 when the log has reading samples, else 0 (nothing changed).
int sync_subsample_samples(int qw_sample_id);

// Carries the log's upload flag to its reading samples (with status complete when marked, no status when
// not), then marks duplicate samples again.
void sync_subsample_upload_flag(int qw_subsample_id);

// A sample gets the error status (0) when another sample of the same site, medium and start minute is
// marked for upload; every error status set earlier is cleared first.
void mark_duplicate_samples();
