-- Field results found by sample; other readings of well purges kept as text; pH buffer rows numbered by the database.

-- The sample's field results. The unique index on (qw_sample_id, parm_form_loc) covers only rows that
-- have a location, so a statement that asks for all of a sample's rows could not use it and read the
-- whole table: deleting a sample with many reading samples took minutes.
CREATE INDEX qw_sample_fldparm_qw_sample_id_ix ON qw_sample_fldparm (qw_sample_id, parm_form_loc);

-- Well-purge readings: the other readings (othr_1_va .. othr_5_va) are text like every other reading and
-- like the same columns of the cross-section readings, so a reading keeps the digits it was entered
-- with. A number stored before is written as text: a whole number without decimals, any other with up
-- to 15 significant digits.
CREATE TABLE new_qw_subsample_gw (
    qw_subsample_gw_id           INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_subsample_id              INTEGER,
    qw_sample_id                 INTEGER,
    use_calc_fg                  INTEGER NOT NULL DEFAULT 0,
    ph_va                        TEXT COLLATE NOCASE,
    sc_va                        TEXT COLLATE NOCASE,
    do_va                        TEXT COLLATE NOCASE,
    wt_va                        TEXT COLLATE NOCASE,
    tur_va                       TEXT COLLATE NOCASE,
    subsample_processed_fg       INTEGER NOT NULL DEFAULT 0,
    wlblwmp_va                   TEXT COLLATE NOCASE,
    wl_draw_down_va              TEXT COLLATE NOCASE,
    inst_flow_rate_va            TEXT COLLATE NOCASE,
    wellyield_va                 TEXT COLLATE NOCASE,
    chl_va                       REAL,
    bp_va                        REAL,
    othr_1_va                    TEXT COLLATE NOCASE,
    othr_2_va                    TEXT COLLATE NOCASE,
    othr_3_va                    TEXT COLLATE NOCASE,
    othr_4_va                    TEXT COLLATE NOCASE,
    othr_5_va                    TEXT COLLATE NOCASE,
    Gwsamplingpointdesc          TEXT COLLATE NOCASE
);
INSERT INTO new_qw_subsample_gw (qw_subsample_gw_id, qw_subsample_id, qw_sample_id, use_calc_fg, ph_va, sc_va,
    do_va, wt_va, tur_va, subsample_processed_fg, wlblwmp_va, wl_draw_down_va, inst_flow_rate_va, wellyield_va,
    chl_va, bp_va, othr_1_va, othr_2_va, othr_3_va, othr_4_va, othr_5_va, Gwsamplingpointdesc)
SELECT qw_subsample_gw_id, qw_subsample_id, qw_sample_id, use_calc_fg, ph_va, sc_va,
    do_va, wt_va, tur_va, subsample_processed_fg, wlblwmp_va, wl_draw_down_va, inst_flow_rate_va, wellyield_va,
    chl_va, bp_va,
    CASE WHEN typeof(othr_1_va) = 'real' AND abs(othr_1_va) < 1e15 AND othr_1_va = CAST(othr_1_va AS INTEGER)
         THEN CAST(CAST(othr_1_va AS INTEGER) AS TEXT) ELSE othr_1_va END,
    CASE WHEN typeof(othr_2_va) = 'real' AND abs(othr_2_va) < 1e15 AND othr_2_va = CAST(othr_2_va AS INTEGER)
         THEN CAST(CAST(othr_2_va AS INTEGER) AS TEXT) ELSE othr_2_va END,
    CASE WHEN typeof(othr_3_va) = 'real' AND abs(othr_3_va) < 1e15 AND othr_3_va = CAST(othr_3_va AS INTEGER)
         THEN CAST(CAST(othr_3_va AS INTEGER) AS TEXT) ELSE othr_3_va END,
    CASE WHEN typeof(othr_4_va) = 'real' AND abs(othr_4_va) < 1e15 AND othr_4_va = CAST(othr_4_va AS INTEGER)
         THEN CAST(CAST(othr_4_va AS INTEGER) AS TEXT) ELSE othr_4_va END,
    CASE WHEN typeof(othr_5_va) = 'real' AND abs(othr_5_va) < 1e15 AND othr_5_va = CAST(othr_5_va AS INTEGER)
         THEN CAST(CAST(othr_5_va AS INTEGER) AS TEXT) ELSE othr_5_va END,
    Gwsamplingpointdesc
FROM qw_subsample_gw ORDER BY qw_subsample_gw_id;
-- Ids of readings deleted before stay used.
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'new_qw_subsample_gw', 0 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'new_qw_subsample_gw');
UPDATE sqlite_sequence SET seq = max(seq, coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'qw_subsample_gw'), 0))
    WHERE name = 'new_qw_subsample_gw';
DROP TABLE qw_subsample_gw;
ALTER TABLE new_qw_subsample_gw RENAME TO qw_subsample_gw;
CREATE INDEX qw_subsample_gw_qw_subsample_id_ix ON qw_subsample_gw (qw_subsample_id);
CREATE INDEX qw_subsample_gw_qw_sample_id_ix ON qw_subsample_gw (qw_sample_id);

-- pH calibration buffer rows: ph_cal_index becomes the row's key, handed out by the database, so rows
-- copied from one sample to another never share an index. A row keeps the index it had; where rows
-- shared one, the first keeps it and the others, like rows without one, get new ones.
CREATE TABLE new_qw_sample_fldparm_ph_rdngs (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    TableLoc                     INTEGER,
    table_va                     TEXT COLLATE NOCASE,
    mtr_rdng_va                  TEXT COLLATE NOCASE,
    std_temp_va                  TEXT COLLATE NOCASE,
    LotDescription               TEXT COLLATE NOCASE,
    recal_fg                     INTEGER NOT NULL DEFAULT 0,
    slope_va                     TEXT COLLATE NOCASE,
    milivolts_va                 TEXT COLLATE NOCASE,
    error_pct_va                 TEXT COLLATE NOCASE,
    aftr_rdng_va                 TEXT COLLATE NOCASE,
    lotnum_std_va                TEXT COLLATE NOCASE,
    lotnum_ser_no                TEXT COLLATE NOCASE,
    lotnum_prep_dt               TEXT,
    lotnum_exp_dt                TEXT,
    lotnum_yarb_id_no            TEXT COLLATE NOCASE,
    Zell_ID                      TEXT COLLATE NOCASE,
    lotnum_desc                  TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    lotnum_ty_nm                 TEXT COLLATE NOCASE,
    ph_cal_index                 INTEGER PRIMARY KEY AUTOINCREMENT
);
-- First the rows that keep their index, so that no index handed out below can collide with one of them.
INSERT INTO new_qw_sample_fldparm_ph_rdngs (ph_cal_index, qw_sample_id, parm_form_loc, site_id, TableLoc, table_va,
    mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, aftr_rdng_va,
    lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd,
    meth_cd, lotnum_ty_nm)
SELECT ph_cal_index, qw_sample_id, parm_form_loc, site_id, TableLoc, table_va,
    mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, aftr_rdng_va,
    lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd,
    meth_cd, lotnum_ty_nm
FROM qw_sample_fldparm_ph_rdngs
WHERE rowid IN (SELECT min(rowid) FROM qw_sample_fldparm_ph_rdngs WHERE typeof(ph_cal_index) = 'integer'
                GROUP BY ph_cal_index)
ORDER BY rowid;
INSERT INTO new_qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, site_id, TableLoc, table_va,
    mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, aftr_rdng_va,
    lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd,
    meth_cd, lotnum_ty_nm)
SELECT qw_sample_id, parm_form_loc, site_id, TableLoc, table_va,
    mtr_rdng_va, std_temp_va, LotDescription, recal_fg, slope_va, milivolts_va, error_pct_va, aftr_rdng_va,
    lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, lotnum_exp_dt, lotnum_yarb_id_no, Zell_ID, lotnum_desc, parm_cd,
    meth_cd, lotnum_ty_nm
FROM qw_sample_fldparm_ph_rdngs
WHERE rowid NOT IN (SELECT min(rowid) FROM qw_sample_fldparm_ph_rdngs WHERE typeof(ph_cal_index) = 'integer'
                    GROUP BY ph_cal_index)
ORDER BY rowid;
DROP TABLE qw_sample_fldparm_ph_rdngs;
ALTER TABLE new_qw_sample_fldparm_ph_rdngs RENAME TO qw_sample_fldparm_ph_rdngs;
CREATE UNIQUE INDEX qw_sample_fldparm_ph_rdngs_ux0 ON qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc);
CREATE INDEX qw_sample_fldparm_ph_rdngs_site_id_ix ON qw_sample_fldparm_ph_rdngs (site_id);
CREATE INDEX qw_sample_fldparm_ph_rdngs_parm_cd_ix ON qw_sample_fldparm_ph_rdngs (parm_cd);
