-- Text indexes ordered without regard to case for every letter, not only A to Z.
--
-- Indexes on NOCASE columns were built while NOCASE folded ASCII letters only; every connection now folds
-- all letters (the database layer's own NOCASE), so each such index is rebuilt in that order. A unique
-- index that now finds two rows differing only in the case of a non-ASCII letter stops this step, and
-- the upgrade names the index.

REINDEX NOCASE;
