-- Default reference names that a form copies into a narrower field, shortened to fit it.
--
-- A microbiology count holds 15 characters of a media type, and a water level's record 25 of its time
-- datum's name, which the level's save turns back into the stored code. The earlier default rows named
-- below were longer: picked into a count, the media type was refused, and a level timed in one of the two
-- zones lost its time datum on the way to the database. A new database ships the short names
-- (003_reference_codes.sql); this step renames the earlier rows of a database made before it where they
-- still carry the default name, and the media lots filed under such a type with them, so that a lot's
-- type still finds whether it has a preparation and a pour date. A name already taken in the list leaves
-- the earlier row as it is.

UPDATE LU_BIOAGARINFO SET mediatype = 'Mod. mTEC agar' WHERE trim(mediatype) = 'Modified mTEC agar';
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Mod. mTEC agar'
 WHERE mediaType = 'Modified mTEC agar' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Mod. mTEC agar');

UPDATE LU_BIOAGARINFO SET mediatype = 'm-Endo ampoules' WHERE trim(mediatype) = 'm-Endo broth, ampoules';
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'm-Endo ampoules'
 WHERE mediaType = 'm-Endo broth, ampoules' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'm-Endo ampoules');

UPDATE LU_BIOAGARINFO SET mediatype = 'Prepoured plate' WHERE trim(mediatype) = 'Pre-poured plates';
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Prepoured plate'
 WHERE mediaType = 'Pre-poured plates' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Prepoured plate');

UPDATE LU_BIOAGARINFO SET mediatype = 'DST reagent' WHERE trim(mediatype) = 'Defined-substrate reagent';
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'DST reagent'
 WHERE mediaType = 'Defined-substrate reagent' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'DST reagent');

UPDATE LU_BIOAGARINFO SET mediatype = 'Dilution buffer' WHERE trim(mediatype) = 'Phosphate-buffered dilution water';
UPDATE FLU_AGARMEDIATYPE SET mediaType = 'Dilution buffer'
 WHERE mediaType = 'Phosphate-buffered dilution water' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = 'Dilution buffer');

UPDATE tz_cd SET tz_nm = 'Hawaii-Aleutian Std Time'
 WHERE tz_cd = 'HST' COLLATE BINARY AND tz_nm = 'Hawaii-Aleutian Standard Time' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM tz_cd t WHERE t.tz_nm = 'Hawaii-Aleutian Std Time');
UPDATE tz_cd SET tz_nm = 'Coordinated Univ. Time'
 WHERE tz_cd = 'UTC' COLLATE BINARY AND tz_nm = 'Coordinated Universal Time' COLLATE BINARY
   AND NOT EXISTS (SELECT 1 FROM tz_cd t WHERE t.tz_nm = 'Coordinated Univ. Time');
