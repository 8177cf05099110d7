#pragma once
// Deleting a sample, a subsample reading, a lab request, the field parameter at one form location, or a
// whole table. The database declares no cascades, so each routine deletes the child rows itself,
// children first.
//
// Each routine is one transaction: when any statement fails, nothing at all is deleted and the error
// reaches the caller as brix::db::DbError (or, where the routine answers with a flag, as false). A
// routine called inside the caller's own transaction joins it.

#include <QString>

// Deletes the rows of `table` that belong to the sample. `table` must be a table of the database whose
// name is letters, digits and "_". False when the statement failed (nothing deleted).
bool delete_sample_rows(const QString& table, int qw_sample_id);

// The sample with everything that hangs on it: its lab requests with their schedule, lab-code and
// container lists, status rows, lots, coding, field parameters of every family, calibration comments,
// its subsample logs with their readings (each reading sample deleted the same way), its ground- and
// surface-water header rows, and the sample row itself. Returns 1.
int delete_qw_sample(int qw_sample_id);

// kind "gw" (well purge) or "sw" (cross-section). One reading, or every reading of a subsample, each with
// its reading sample. Returns 1.
int delete_subsample_reading(const QString& kind, int reading_id);
int delete_subsample_readings(const QString& kind, int qw_subsample_id);

// A lab request with its schedule, lab-code and container lists. True when it all went; false when a
// statement failed, and then nothing is deleted.
bool delete_asr(int ASRIndex);

// The field parameter stored at one form location of the sample (the location compared trimmed) with its
// family's detail and readings rows at that location; for alkalinity, every alkalinity and titration row
// of the sample. Returns 1.
int delete_form_loc_data(int qw_sample_id, const QString& parm_form_loc);

// Empties a table of the database. A name that is not a table of the database raises DbError.
// Returns 1.
int empty_table(const QString& table);
