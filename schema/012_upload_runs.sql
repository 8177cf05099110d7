-- The direct uploads of this database as runs, so that a run cut off part-way (a killed program, a lost
-- connection) is settled by the next one: which samples it sent, with which records, and how far it got.
--
-- upload_database holds one row: this database's own key, made on its first upload. A copy of the file
-- (a backup put back) shares it, but not the runs made since; a load report is read back only into the
-- database whose run it answers.
CREATE TABLE IF NOT EXISTS upload_database (
    upload_database_id INTEGER PRIMARY KEY AUTOINCREMENT,
    database_key       TEXT NOT NULL COLLATE NOCASE
);

-- run_state: 1 batch files written, 2 upload begun, 3 loader started (the batch may be loaded), 4 report
-- read in part (samples saved again since wait for the next batch), 9 settled. `samples` lists the ids of
-- the samples the run sent; `prints` one line for each record key of the batch (site, begin, medium) with
-- the fingerprint of its records, so that a later batch can tell an unchanged record from a changed one.
CREATE TABLE IF NOT EXISTS upload_run (
    upload_run_id  INTEGER PRIMARY KEY AUTOINCREMENT,
    run_key        TEXT NOT NULL COLLATE NOCASE,
    started        TEXT,
    run_state      INTEGER NOT NULL DEFAULT 1,
    transactions   INTEGER NOT NULL DEFAULT 0,
    samples        TEXT,
    prints         TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS upload_run_key_ux ON upload_run (run_key);
