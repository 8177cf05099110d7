-- The samples of a direct upload that may be loaded: from the moment the national loader may have been
-- started on a batch until a load report that names them is read back, or the user releases them, they go
-- into no batch, so that no transaction reaches the national database twice.
--
-- doubt: ids of the run's samples still in doubt. server, account: where its batch went (a report is
-- looked for there). batch_folder: the batch folder the run used. searched: -1 once a run that reached
-- that server and account looked in every place a report of it may lie and found none, so that its
-- samples may be offered to the user to send again.
ALTER TABLE upload_run ADD COLUMN doubt TEXT;
ALTER TABLE upload_run ADD COLUMN server TEXT COLLATE NOCASE;
ALTER TABLE upload_run ADD COLUMN account TEXT COLLATE NOCASE;
ALTER TABLE upload_run ADD COLUMN batch_folder TEXT;
ALTER TABLE upload_run ADD COLUMN searched INTEGER NOT NULL DEFAULT 0;
-- A run of the release before, left with its loader started: every sample it sent is in doubt.
UPDATE upload_run SET doubt = samples WHERE run_state = 3 AND doubt IS NULL;
