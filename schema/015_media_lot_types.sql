-- Media lots still filed under a renamed default media type in another case of its spelling given its short name.
--
-- Step 013 as first shipped moved a media lot to a type's short name by a comparison that saw case, and
-- whether or not the type row itself was renamed. A lot typed as the earlier name in another case stayed
-- under a name the list no longer holds; this step gives it the short name where the type was renamed
-- (the earlier name is gone from the list, the short one is there).
--
-- Where a type row was left as it was (its short name already taken in the list, or the row spelled in
-- another case), that step still moved the lots of the earlier name's default spelling to the short name.
-- Nothing tells those lots from the ones filed under the short name before, so they are left as they are
-- and their keys are named in this step's line of updates_log, for someone who knows the lots to look at.
-- Only a database that ran that first text of step 013 (its line in updates_log says so) can hold them.
--
-- The upgrade adds the rows of the temporary table upgrade_note to this step's line in updates_log.

CREATE TEMP TABLE renamed_media_type (earlier TEXT, short TEXT);
INSERT INTO temp.renamed_media_type (earlier, short) VALUES
    ('Modified mTEC agar',                'Mod. mTEC agar'),
    ('m-Endo broth, ampoules',            'm-Endo ampoules'),
    ('Pre-poured plates',                 'Prepoured plate'),
    ('Defined-substrate reagent',         'DST reagent'),
    ('Phosphate-buffered dilution water', 'Dilution buffer');

UPDATE LU_BIOAGARINFO
   SET mediatype = (SELECT r.short FROM temp.renamed_media_type r
                     WHERE trim(LU_BIOAGARINFO.mediatype) = r.earlier COLLATE NOCASE)
 WHERE EXISTS (SELECT 1 FROM temp.renamed_media_type r
                WHERE trim(LU_BIOAGARINFO.mediatype) = r.earlier COLLATE NOCASE
                  AND NOT EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = r.earlier COLLATE NOCASE)
                  AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = r.short COLLATE NOCASE));

CREATE TEMP TABLE upgrade_note (note TEXT);
INSERT INTO temp.upgrade_note (note)
SELECT 'Media lots under "' || r.short || '" that step 013 may have moved there from "' || r.earlier
       || '", left as they are: AgarTypeIndex '
       || (SELECT group_concat(l.AgarTypeIndex, ', ') FROM LU_BIOAGARINFO l WHERE l.mediatype = r.short COLLATE BINARY)
       || '.'
  FROM temp.renamed_media_type r
 WHERE EXISTS (SELECT 1 FROM updates_log u
                WHERE u.version = 'BRIX 7.2.013' COLLATE BINARY
                  AND u.Comments = 'Default reference names that a form copies into a narrower field, shortened to fit it.' COLLATE BINARY)
   AND EXISTS (SELECT 1 FROM FLU_AGARMEDIATYPE t WHERE t.mediaType = r.earlier COLLATE NOCASE)
   AND EXISTS (SELECT 1 FROM LU_BIOAGARINFO l WHERE l.mediatype = r.short COLLATE BINARY)
 ORDER BY r.rowid;

DROP TABLE temp.renamed_media_type;
