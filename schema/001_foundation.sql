-- Foundation: settings kept in the database, the upgrade log and the median scratch table.

CREATE TABLE configure (
    configure_id   INTEGER PRIMARY KEY AUTOINCREMENT,
    configure_cd   TEXT COLLATE NOCASE,
    last_synch_dt  TEXT
);
CREATE UNIQUE INDEX configure_cd_ux ON configure (configure_cd);

CREATE TABLE updates_log (
    updates_log_id INTEGER PRIMARY KEY AUTOINCREMENT,
    version        TEXT COLLATE NOCASE,
    ver_short      TEXT COLLATE NOCASE,
    vdate          TEXT,
    Comments       TEXT COLLATE NOCASE
);
CREATE INDEX updates_log_vdate_ix ON updates_log (vdate);

CREATE TABLE scratch (
    scratch_id     INTEGER PRIMARY KEY AUTOINCREMENT,
    va             REAL
);
