-- Partner agencies of the measuring-agency search, invented for this system, in place of the earlier default national agencies.
--
-- The agency list of a new database holds the agency's own code (003_reference_codes.sql) and these
-- partners; real agency codes are the national list's. A database made before this step keeps every
-- earlier default row that a level, a well's level defaults or a site names as its agency, or that its
-- user made a favourite; the others go. Those rows are the ones whose code begins with "US" and whose
-- name with "U.S. ": nothing but the default rows ever wrote this table, and none of the partners or the
-- own code looks so.

INSERT OR IGNORE INTO agency (agency_cd, agency_nm, favorite) VALUES
    ('Quarn', 'Quarnet Basin Commission',        0),
    ('Velis', 'Velisande County Water Office',   0),
    ('Torbk', 'Torbek Valley Water District',    0),
    ('Ysmar', 'Ysmar Tribal Water Office',       0),
    ('Pelno', 'Pelnor State Water Board',        0);

DELETE FROM agency
 WHERE favorite = 0
   AND agency_cd LIKE 'US%'
   AND agency_nm LIKE 'U.S. %'
   AND agency_cd NOT IN (SELECT trim(C247) FROM gw_level WHERE C247 IS NOT NULL)
   AND agency_cd NOT IN (SELECT trim(C247) FROM gw_lvl_default WHERE C247 IS NOT NULL)
   AND agency_cd NOT IN (SELECT trim(agency_cd) FROM sitefile WHERE agency_cd IS NOT NULL);
