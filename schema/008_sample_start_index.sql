-- Samples found by their start, so the control centre's newest-first list and date range read only the rows they show.

CREATE INDEX IF NOT EXISTS qw_sample_start_ix ON qw_sample (sample_start_dt);
