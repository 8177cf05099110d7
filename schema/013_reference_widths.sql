-- Default reference names that a form copies into a narrower field, shortened to fit it, with the media lots of the renamed types.
--
-- A microbiology count holds 15 characters of a media type, and a water level's record 25 of its time
-- datum's name, which the level's save turns back into the stored code. The earlier default rows named
-- below were longer: picked into a count, the media type was refused, and a level timed in one of the two
-- zones lost its time datum on the way to the database. A new database ships the short names
-- (003_reference_codes.sql); this step renames the earlier rows of a database made before it where they
-- still carry the default name. A name already taken in the list leaves the earlier row as it is.
--
-- A media lot names its type as typed, in any case and with trailing blanks, and finds it without regard
-- to case; the lots of a type follow it only where the type row itself is renamed, so that each lot still
-- finds whether its type has a preparation and a pour date. Each lot statement therefore comes before its
-- type's and asks the same of the list. trim() gives a text without the column's NOCASE, so the lot's
-- comparison names it.

UPDATE LU_BIOAGARINFO SET mediatype = 'Mod. mTEC agar'
 WHERE trim(mediatype) = 'Modified mTEC agar' COLLATE NOCASE
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Modified mTEC agar' COLLATE BINARY)
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Mod. mTEC agar');
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Mod. mTEC agar'
 WHERE mediaType = 'Modified mTEC agar' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Mod. mTEC agar');

UPDATE LU_BIOAGARINFO SET mediatype = 'm-Endo ampoules'
 WHERE trim(mediatype) = 'm-Endo broth, ampoules' COLLATE NOCASE
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'm-Endo broth, ampoules' COLLATE BINARY)
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'm-Endo ampoules');
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'm-Endo ampoules'
 WHERE mediaType = 'm-Endo broth, ampoules' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'm-Endo ampoules');

UPDATE LU_BIOAGARINFO SET mediatype = 'Prepoured plate'
 WHERE trim(mediatype) = 'Pre-poured plates' COLLATE NOCASE
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Pre-poured plates' COLLATE BINARY)
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Prepoured plate');
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Prepoured plate'
 WHERE mediaType = 'Pre-poured plates' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Prepoured plate');

UPDATE LU_BIOAGARINFO SET mediatype = 'DST reagent'
 WHERE trim(mediatype) = 'Defined-substrate reagent' COLLATE NOCASE
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Defined-substrate reagent' COLLATE BINARY)
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'DST reagent');
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'DST reagent'
 WHERE mediaType = 'Defined-substrate reagent' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'DST reagent');

UPDATE LU_BIOAGARINFO SET mediatype = 'Dilution buffer'
 WHERE trim(mediatype) = 'Phosphate-buffered dilution water' COLLATE NOCASE
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Phosphate-buffered dilution water' COLLATE BINARY)
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Dilution buffer');
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Dilution buffer'
 WHERE mediaType = 'Phosphate-buffered dilution water' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Dilution buffer');

UPDATE tz_cd SET tz_nm = 'Hawaii-Aleutian Std Time'
 WHERE tz_cd = 'HST' COLLATE BINARY AND tz_nm = 'Hawaii-Aleutian Standard Time' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM tz_cd t WHERE t.tz_nm = 'Hawaii-Aleutian Std Time');
UPDATE tz_cd SET tz_nm = 'Coordinated Univ. Time'
 WHERE tz_cd = 'UTC' COLLATE BINARY AND tz_nm = 'Coordinated Universal Time' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM tz_cd t WHERE t.tz_nm = 'Coordinated Univ. Time');
