-- Every table the system reads and writes, with the keys and indexes its lists, cascades and look-ups use.

CREATE TABLE qw_sample (
    qw_sample_id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_samp_ty_cd                INTEGER,
    yarb_er_stat_cd              INTEGER,
    zell_er_stat_cd              INTEGER,
    ProcessStatus                INTEGER,
    sample_start_dt              TEXT,
    site_id                      INTEGER,
    sample_end_dt                TEXT,
    medium_cd                    TEXT COLLATE NOCASE,
    anl_stat_cd                  TEXT COLLATE NOCASE,
    samp_type_cd                 TEXT COLLATE NOCASE,
    hyd_event_cd                 TEXT COLLATE NOCASE,
    hyd_cond_cd                  TEXT COLLATE NOCASE,
    SampProjAct                  TEXT COLLATE NOCASE,
    SIDNO                        TEXT COLLATE NOCASE,
    upload_yarb_fg               INTEGER NOT NULL DEFAULT 0,
    qw_parm_map_id               INTEGER,
    FieldID                      TEXT COLLATE NOCASE,
    sample_initials_tx           TEXT COLLATE NOCASE,
    SampProjName                 TEXT COLLATE NOCASE,
    yarb_samp_cm_tx              TEXT COLLATE NOCASE,
    fld_obs_cm_tx                TEXT COLLATE NOCASE,
    weather_temp                 TEXT COLLATE NOCASE,
    weather_wind                 TEXT COLLATE NOCASE,
    weather_sky                  TEXT COLLATE NOCASE,
    weather_wind_vel             TEXT COLLATE NOCASE,
    weather_cm                   TEXT COLLATE NOCASE,
    medium_env_qa_cd             INTEGER NOT NULL DEFAULT 0,
    coll_ent_cd                  TEXT COLLATE NOCASE,
    qc_samp_col_fg               INTEGER NOT NULL DEFAULT 0,
    YarbRecNum                   TEXT COLLATE NOCASE
);
CREATE INDEX qw_sample_site_id_ix ON qw_sample (site_id);
CREATE INDEX qw_sample_qw_parm_map_id_ix ON qw_sample (qw_parm_map_id);

CREATE TABLE gw_level (
    WLSAMPLEINDEX                INTEGER PRIMARY KEY AUTOINCREMENT,
    ProcessStatus                INTEGER,
    site_id                      INTEGER,
    well_lvl_dt                  TEXT,
    FieldID                      TEXT COLLATE NOCASE,
    QWWLParamCode                TEXT COLLATE NOCASE,
    QwWLMethodCode               TEXT COLLATE NOCASE,
    qw_wl_va                     TEXT COLLATE NOCASE,
    C16                          TEXT COLLATE NOCASE,
    C28                          TEXT COLLATE NOCASE,
    C79                          TEXT COLLATE NOCASE,
    C83                          TEXT COLLATE NOCASE,
    C323                         TEXT COLLATE NOCASE,
    C241                         TEXT COLLATE NOCASE,
    C237                         TEXT COLLATE NOCASE,
    C242                         TEXT COLLATE NOCASE,
    C238                         TEXT COLLATE NOCASE,
    C239                         TEXT COLLATE NOCASE,
    C243                         TEXT COLLATE NOCASE,
    C245                         TEXT COLLATE NOCASE,
    gw_casing_mat                TEXT COLLATE NOCASE,
    gw_well_type                 TEXT COLLATE NOCASE,
    gw_pri_use                   TEXT COLLATE NOCASE,
    WLIndex                      INTEGER,
    GWQWPurgeMethod              TEXT COLLATE NOCASE,
    num_purges                   TEXT COLLATE NOCASE,
    purge_volume                 TEXT COLLATE NOCASE,
    casing_volume                TEXT COLLATE NOCASE,
    dp_frm_lsd                   TEXT COLLATE NOCASE,
    dp_frm_mp                    TEXT COLLATE NOCASE,
    dp_frm_msl                   TEXT COLLATE NOCASE,
    C402                         TEXT COLLATE NOCASE,
    C244                         TEXT COLLATE NOCASE,
    C246                         TEXT COLLATE NOCASE,
    C247                         TEXT COLLATE NOCASE,
    C248                         TEXT COLLATE NOCASE,
    C249                         TEXT COLLATE NOCASE,
    C276                         TEXT COLLATE NOCASE,
    C858                         TEXT COLLATE NOCASE,
    C267                         TEXT COLLATE NOCASE,
    C235                         TEXT COLLATE NOCASE,
    C709                         TEXT COLLATE NOCASE,
    C269                         TEXT COLLATE NOCASE,
    C23                          TEXT COLLATE NOCASE,
    QWWLRU                       TEXT COLLATE NOCASE
);
CREATE INDEX gw_level_site_id_ix ON gw_level (site_id);
CREATE INDEX gw_level_WLIndex_ix ON gw_level (WLIndex);

CREATE TABLE gw_level_levels (
    wl_index                     INTEGER PRIMARY KEY AUTOINCREMENT,
    WLSAMPLEINDEX                INTEGER,
    wl_sequ_num                  INTEGER,
    DTW_TIME                     TEXT,
    Use                          INTEGER NOT NULL DEFAULT 0,
    DTW_HOLD                     TEXT COLLATE NOCASE,
    DTW_CUT                      TEXT COLLATE NOCASE,
    DTW_FRM_MP                   TEXT COLLATE NOCASE,
    DTW_FRM_LSD                  TEXT COLLATE NOCASE,
    DTW_FRM_MSL                  TEXT COLLATE NOCASE
);
CREATE INDEX gw_level_levels_WLSAMPLEINDEX_ix ON gw_level_levels (WLSAMPLEINDEX);

CREATE TABLE LU_ZELLASR (
    ASRIndex                     INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_sample_id                 INTEGER,
    UserCode                     TEXT COLLATE NOCASE,
    DistContactEmail             TEXT COLLATE NOCASE,
    DistContactPhone             TEXT COLLATE NOCASE,
    ProjectAccount               TEXT COLLATE NOCASE,
    ShipContact                  TEXT COLLATE NOCASE,
    shipdate                     TEXT,
    ShipContactPhone             TEXT COLLATE NOCASE,
    error_status_cd              INTEGER,
    site_id                      INTEGER,
    template_id                  INTEGER,
    Description                  TEXT COLLATE NOCASE,
    ProjectName                  TEXT COLLATE NOCASE,
    ZELLProposalNumber           TEXT COLLATE NOCASE,
    ZELLContactName              TEXT COLLATE NOCASE,
    ZELLContactEmail             TEXT COLLATE NOCASE,
    ProgramProject               TEXT COLLATE NOCASE,
    ZELLComments                 TEXT COLLATE NOCASE,
    Hazards                      TEXT COLLATE NOCASE,
    ChainOfCustody               TEXT COLLATE NOCASE,
    SampleSet                    TEXT COLLATE NOCASE,
    UpDateTag                    TEXT
);
CREATE INDEX LU_ZELLASR_qw_sample_id_ix ON LU_ZELLASR (qw_sample_id);
CREATE INDEX LU_ZELLASR_site_id_ix ON LU_ZELLASR (site_id);
CREATE INDEX LU_ZELLASR_template_id_ix ON LU_ZELLASR (template_id);

CREATE TABLE ZELLASR_SCHED (
    ASRIndex                     INTEGER,
    lab_sched                    TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE
);
CREATE INDEX ZELLASR_SCHED_ASRIndex_ix ON ZELLASR_SCHED (ASRIndex);

CREATE TABLE ZELLASR_LABCODE (
    ASRIndex                     INTEGER,
    labcode                      TEXT COLLATE NOCASE,
    adddel                       TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE
);
CREATE INDEX ZELLASR_LABCODE_ASRIndex_ix ON ZELLASR_LABCODE (ASRIndex);

CREATE TABLE ZELLASR_CONTAINER (
    ASRIndex                     INTEGER,
    container                    TEXT COLLATE NOCASE,
    bcount                       TEXT COLLATE NOCASE
);
CREATE INDEX ZELLASR_CONTAINER_ASRIndex_ix ON ZELLASR_CONTAINER (ASRIndex);

CREATE TABLE medium_cd (
    medium_cd                    TEXT COLLATE NOCASE,
    medium_nm                    TEXT COLLATE NOCASE,
    medium_vld_fg                INTEGER NOT NULL DEFAULT 0,
    medium_srt_nu                INTEGER,
    medium_env_qa_cd             TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX medium_cd_ux0 ON medium_cd (medium_cd);

CREATE TABLE fxd (
    parm_cd                      TEXT COLLATE NOCASE,
    fxd_va                       TEXT COLLATE NOCASE,
    fxd_nm                       TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    fxd_rev_dt                   TEXT
);
CREATE UNIQUE INDEX fxd_ux0 ON fxd (parm_cd, fxd_va);

CREATE TABLE qw_sample_fxd_parm (
    qw_sample_id                 INTEGER,
    parm_cd                      TEXT COLLATE NOCASE,
    fxd_val                      TEXT COLLATE NOCASE,
    site_id                      INTEGER
);
CREATE UNIQUE INDEX qw_sample_fxd_parm_ux0 ON qw_sample_fxd_parm (qw_sample_id, parm_cd);
CREATE INDEX qw_sample_fxd_parm_parm_cd_ix ON qw_sample_fxd_parm (parm_cd);
CREATE INDEX qw_sample_fxd_parm_site_id_ix ON qw_sample_fxd_parm (site_id);

CREATE TABLE qw_samp_ty_cd (
    qw_samp_ty_cd                INTEGER,
    qw_samp_ty_nm                TEXT COLLATE NOCASE,
    qw_samp_ty_ds                TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_samp_ty_cd_ux0 ON qw_samp_ty_cd (qw_samp_ty_cd);

CREATE TABLE qw_sample_fldparm (
    qwsample_fldparm_id          INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    parm_fam_cd                  TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    fld_va                       TEXT COLLATE NOCASE,
    rmk_cd                       TEXT COLLATE NOCASE,
    valq_cd                      TEXT COLLATE NOCASE,
    result_cm                    TEXT COLLATE NOCASE,
    parm_unt_tx                  TEXT COLLATE NOCASE,
    parm_key_cd                  TEXT COLLATE NOCASE,
    clone_parm                   INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX qw_sample_fldparm_ux0 ON qw_sample_fldparm (qw_sample_id, parm_form_loc) WHERE parm_form_loc <> '';
CREATE INDEX qw_sample_fldparm_site_id_ix ON qw_sample_fldparm (site_id);
CREATE INDEX qw_sample_fldparm_parm_cd_ix ON qw_sample_fldparm (parm_cd);

CREATE TABLE qw_sample_fldparm_sc (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    sc_fld_va1                   TEXT COLLATE NOCASE,
    sc_fld_va2                   TEXT COLLATE NOCASE,
    sc_fld_va3                   TEXT COLLATE NOCASE,
    sc_fld_va4                   TEXT COLLATE NOCASE,
    sc_fld_va5                   TEXT COLLATE NOCASE,
    last_nist_chk_dt             TEXT,
    cf_fg                        INTEGER NOT NULL DEFAULT 0,
    auto_cf_fg                   INTEGER NOT NULL DEFAULT 0,
    cf_va                        TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_fldparm_sc_ux0 ON qw_sample_fldparm_sc (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_sc_site_id_ix ON qw_sample_fldparm_sc (site_id);

CREATE TABLE qw_sample_fldparm_ph (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    ph_fld_va1                   TEXT COLLATE NOCASE,
    ph_fld_va2                   TEXT COLLATE NOCASE,
    ph_fld_va3                   TEXT COLLATE NOCASE,
    ph_fld_va4                   TEXT COLLATE NOCASE,
    ph_fld_va5                   TEXT COLLATE NOCASE,
    last_nist_chk_dt             TEXT
);
CREATE UNIQUE INDEX qw_sample_fldparm_ph_ux0 ON qw_sample_fldparm_ph (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_ph_site_id_ix ON qw_sample_fldparm_ph (site_id);

CREATE TABLE qw_sample_fldparm_do (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    do_fld_va1                   TEXT COLLATE NOCASE,
    do_fld_va2                   TEXT COLLATE NOCASE,
    do_fld_va3                   TEXT COLLATE NOCASE,
    do_fld_va4                   TEXT COLLATE NOCASE,
    do_fld_va5                   TEXT COLLATE NOCASE,
    last_nist_chk_dt             TEXT,
    do_zero_chk_dt               TEXT,
    cal_wt_va                    TEXT COLLATE NOCASE,
    cal_bp_va                    TEXT COLLATE NOCASE,
    cal_sc_va                    TEXT COLLATE NOCASE,
    cal_cf_va                    TEXT COLLATE NOCASE,
    cal_dotbl_va                 TEXT COLLATE NOCASE,
    rdng_bfr_adj_va              TEXT COLLATE NOCASE,
    rdng_afr_adj_va              TEXT COLLATE NOCASE,
    cf_va                        TEXT COLLATE NOCASE,
    dotbl_va                     TEXT COLLATE NOCASE,
    drft_chk_do_rdng_cd          TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_fldparm_do_ux0 ON qw_sample_fldparm_do (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_do_site_id_ix ON qw_sample_fldparm_do (site_id);

CREATE TABLE qw_sample_fldparm_tur (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    tur_collect_time             TEXT,
    tur_meas_time                TEXT,
    dilution_fg                  INTEGER NOT NULL DEFAULT 0,
    dilution_vol_va              TEXT COLLATE NOCASE,
    sample_vol_va                TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    tur_fld_va1                  TEXT COLLATE NOCASE,
    tur_fld_va2                  TEXT COLLATE NOCASE,
    tur_fld_va3                  TEXT COLLATE NOCASE,
    tur_fld_va4                  TEXT COLLATE NOCASE,
    tur_fld_va5                  TEXT COLLATE NOCASE,
    last_cal_dt                  TEXT
);
CREATE UNIQUE INDEX qw_sample_fldparm_tur_ux0 ON qw_sample_fldparm_tur (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_tur_site_id_ix ON qw_sample_fldparm_tur (site_id);

CREATE TABLE qw_sample_fldparm_wt (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    last_nist_chk_dt             TEXT,
    wt_fld_va1                   TEXT COLLATE NOCASE,
    wt_fld_va2                   TEXT COLLATE NOCASE,
    wt_fld_va3                   TEXT COLLATE NOCASE,
    wt_fld_va4                   TEXT COLLATE NOCASE,
    wt_fld_va5                   TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_fldparm_wt_ux0 ON qw_sample_fldparm_wt (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_wt_site_id_ix ON qw_sample_fldparm_wt (site_id);

CREATE TABLE qw_sample_fldparm_bp (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    last_chk_dt                  TEXT
);
CREATE UNIQUE INDEX qw_sample_fldparm_bp_ux0 ON qw_sample_fldparm_bp (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_bp_site_id_ix ON qw_sample_fldparm_bp (site_id);

CREATE TABLE qw_sample_fldparm_alk (
    alk_index                    INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    fld_mtr_id                   INTEGER,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_model_no               TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    last_nist_chk_dt             TEXT
);
CREATE INDEX qw_sample_fldparm_alk_qw_sample_id_ix ON qw_sample_fldparm_alk (qw_sample_id);
CREATE INDEX qw_sample_fldparm_alk_site_id_ix ON qw_sample_fldparm_alk (site_id);

CREATE TABLE qw_sample_fldparm_alk_t (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    alk_index                    INTEGER,
    alk_titration_num            INTEGER,
    alk_initals                  TEXT COLLATE NOCASE,
    alk_begin_dt                 TEXT,
    bccount_va                   INTEGER,
    ccount_va                    INTEGER,
    alk_begin_temp_va            REAL,
    alk_end_dt                   TEXT,
    alk_end_temp_va              REAL,
    alk_stirrer                  TEXT COLLATE NOCASE,
    alk_titration_type           TEXT COLLATE NOCASE,
    alk_samp_fltr_fg             INTEGER NOT NULL DEFAULT 0,
    alk_samp_vol_va              REAL,
    titrator_type_cd             TEXT COLLATE NOCASE,
    alk_acid_info                TEXT COLLATE NOCASE,
    alk_acid_lotnum              TEXT COLLATE NOCASE,
    alk_acid_lotnum_exp_dt       TEXT,
    alk_acid_normality_va        TEXT COLLATE NOCASE,
    alk_acid_corr_factor         REAL,
    parm_cd                      TEXT COLLATE NOCASE,
    lotnum_yarb_val              TEXT COLLATE NOCASE,
    alk_samp_temp_va             REAL,
    alk_samp_cond_va             REAL,
    speciation_type              TEXT COLLATE NOCASE,
    start_ph_va                  REAL,
    end_ph_va                    REAL,
    ph_nrc_va                    REAL,
    cnt_nrc_va                   TEXT COLLATE NOCASE,
    ph_nrbc_va                   REAL,
    cnt_nrbc_va                  TEXT COLLATE NOCASE,
    use_titration_fg             INTEGER NOT NULL DEFAULT 0,
    titration_table              TEXT COLLATE NOCASE,
    alk_fld_va                   TEXT COLLATE NOCASE,
    carb_fld_va                  TEXT COLLATE NOCASE,
    bcarb_fld_va                 TEXT COLLATE NOCASE,
    alk_rmk                      TEXT COLLATE NOCASE,
    bcarb_rmk                    TEXT COLLATE NOCASE,
    carb_rmk                     TEXT COLLATE NOCASE
);
CREATE INDEX qw_sample_fldparm_alk_t_qw_sample_id_ix ON qw_sample_fldparm_alk_t (qw_sample_id);
CREATE INDEX qw_sample_fldparm_alk_t_site_id_ix ON qw_sample_fldparm_alk_t (site_id);
CREATE INDEX qw_sample_fldparm_alk_t_parm_cd_ix ON qw_sample_fldparm_alk_t (parm_cd);

CREATE TABLE qw_sample_fldparm_mb (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    ProcessedBy                  TEXT COLLATE NOCASE,
    countby                      TEXT COLLATE NOCASE,
    inital_count_dt              TEXT,
    recountby                    TEXT COLLATE NOCASE,
    recountdatetime              TEXT,
    label_tx                     TEXT COLLATE NOCASE,
    ReportingUnits               TEXT COLLATE NOCASE,
    processtable                 TEXT COLLATE NOCASE,
    bugparmtype                  TEXT COLLATE NOCASE,
    quantitraytype               TEXT COLLATE NOCASE,
    colilertuse                  TEXT COLLATE NOCASE,
    filtersize                   TEXT COLLATE NOCASE,
    datatable                    TEXT COLLATE NOCASE,
    mediatable                   TEXT COLLATE NOCASE,
    suppliestable                TEXT COLLATE NOCASE,
    ICVal                        TEXT COLLATE NOCASE,
    ICRMK                        TEXT COLLATE NOCASE,
    ICDQI                        TEXT COLLATE NOCASE,
    ICLCL                        TEXT COLLATE NOCASE,
    ICUCL                        TEXT COLLATE NOCASE,
    RCVal                        TEXT COLLATE NOCASE,
    RCRMK                        TEXT COLLATE NOCASE,
    RCDQI                        TEXT COLLATE NOCASE,
    RCLCL                        TEXT COLLATE NOCASE,
    RCUCL                        TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_fldparm_mb_ux0 ON qw_sample_fldparm_mb (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_fldparm_mb_site_id_ix ON qw_sample_fldparm_mb (site_id);

CREATE TABLE qw_sample_fldparm_sc_rdngs (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    TableLoc                     INTEGER,
    LotDescription               TEXT COLLATE NOCASE,
    std_temp_va                  TEXT COLLATE NOCASE,
    mtr_rdng_va                  TEXT COLLATE NOCASE,
    aftr_rdng_va                 TEXT COLLATE NOCASE,
    error_pct_va                 TEXT COLLATE NOCASE,
    recal_fg                     INTEGER NOT NULL DEFAULT 0,
    drft_chk_cond_std_cd         TEXT COLLATE NOCASE,
    lotnum_std_va                TEXT COLLATE NOCASE,
    lotnum_ser_no                TEXT COLLATE NOCASE,
    lotnum_prep_dt               TEXT,
    lotnum_exp_dt                TEXT,
    lotnum_yarb_id_no            TEXT COLLATE NOCASE,
    Zell_ID                      TEXT COLLATE NOCASE,
    lotnum_desc                  TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    lotnum_ty_nm                 TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_fldparm_sc_rdngs_ux0 ON qw_sample_fldparm_sc_rdngs (qw_sample_id, parm_form_loc, TableLoc);
CREATE INDEX qw_sample_fldparm_sc_rdngs_site_id_ix ON qw_sample_fldparm_sc_rdngs (site_id);
CREATE INDEX qw_sample_fldparm_sc_rdngs_parm_cd_ix ON qw_sample_fldparm_sc_rdngs (parm_cd);

CREATE TABLE qw_sample_fldparm_ph_rdngs (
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
    ph_cal_index                 INTEGER
);
CREATE UNIQUE INDEX qw_sample_fldparm_ph_rdngs_ux0 ON qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc);
CREATE INDEX qw_sample_fldparm_ph_rdngs_site_id_ix ON qw_sample_fldparm_ph_rdngs (site_id);
CREATE INDEX qw_sample_fldparm_ph_rdngs_parm_cd_ix ON qw_sample_fldparm_ph_rdngs (parm_cd);

CREATE TABLE qw_sample_fldparm_tur_rdngs (
    qw_sample_id                 INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    site_id                      INTEGER,
    TableLoc                     INTEGER,
    std_va                       TEXT COLLATE NOCASE,
    std_temp_va                  TEXT COLLATE NOCASE,
    init_rdng_va                 TEXT COLLATE NOCASE,
    aftr_rdng_va                 TEXT COLLATE NOCASE,
    LotDescription               TEXT COLLATE NOCASE,
    error_pct_va                 TEXT COLLATE NOCASE,
    std_lot_num                  TEXT COLLATE NOCASE,
    std_prep_dt                  TEXT,
    std_exp_dt                   TEXT
);
CREATE UNIQUE INDEX qw_sample_fldparm_tur_rdngs_ux0 ON qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc);
CREATE INDEX qw_sample_fldparm_tur_rdngs_site_id_ix ON qw_sample_fldparm_tur_rdngs (site_id);

CREATE TABLE qw_subsample (
    qw_subsample_id              INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_sample_id                 INTEGER,
    medium_cd                    TEXT COLLATE NOCASE,
    upload_yarb_fg               INTEGER NOT NULL DEFAULT 0,
    ph_avg_va                    TEXT COLLATE NOCASE,
    ph_median_va                 TEXT COLLATE NOCASE,
    sc_avg_va                    TEXT COLLATE NOCASE,
    sc_median_va                 TEXT COLLATE NOCASE,
    do_avg_va                    TEXT COLLATE NOCASE,
    do_median_va                 TEXT COLLATE NOCASE,
    wt_avg_va                    TEXT COLLATE NOCASE,
    wt_median_va                 TEXT COLLATE NOCASE,
    tur_avg_va                   TEXT COLLATE NOCASE,
    tur_median_va                TEXT COLLATE NOCASE,
    samp_type_cd                 TEXT COLLATE NOCASE,
    p82398_va                    TEXT COLLATE NOCASE,
    default_yarb_coding_fg       INTEGER NOT NULL DEFAULT 0,
    ph_parm_cd                   TEXT COLLATE NOCASE,
    ph_meth_cd                   TEXT COLLATE NOCASE,
    sc_parm_cd                   TEXT COLLATE NOCASE,
    sc_meth_cd                   TEXT COLLATE NOCASE,
    wt_parm_cd                   TEXT COLLATE NOCASE,
    wt_meth_cd                   TEXT COLLATE NOCASE,
    do_parm_cd                   TEXT COLLATE NOCASE,
    do_meth_cd                   TEXT COLLATE NOCASE,
    tur_parm_cd                  TEXT COLLATE NOCASE,
    tur_meth_cd                  TEXT COLLATE NOCASE,
    fld_mtr_id                   TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    meter_model_no               TEXT COLLATE NOCASE,
    meter_ser_no                 TEXT COLLATE NOCASE,
    ph_ru                        TEXT COLLATE NOCASE,
    sc_ru                        TEXT COLLATE NOCASE,
    do_ru                        TEXT COLLATE NOCASE,
    wt_ru                        TEXT COLLATE NOCASE,
    tur_ru                       TEXT COLLATE NOCASE,
    othr_1_parm_cd               TEXT COLLATE NOCASE,
    othr_1_meth_cd               TEXT COLLATE NOCASE,
    othr_2_parm_cd               TEXT COLLATE NOCASE,
    othr_2_meth_cd               TEXT COLLATE NOCASE,
    othr_3_parm_cd               TEXT COLLATE NOCASE,
    othr_3_meth_cd               TEXT COLLATE NOCASE,
    Coll_ent_cd                  TEXT COLLATE NOCASE,
    othr_4_parm_cd               TEXT COLLATE NOCASE,
    othr_4_meth_cd               TEXT COLLATE NOCASE,
    othr_5_parm_cd               TEXT COLLATE NOCASE,
    othr_5_meth_cd               TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_subsample_ux0 ON qw_subsample (qw_sample_id);

CREATE TABLE qw_subsample_gw (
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
    othr_1_va                    REAL,
    othr_2_va                    REAL,
    othr_3_va                    REAL,
    othr_4_va                    REAL,
    othr_5_va                    REAL,
    Gwsamplingpointdesc          TEXT COLLATE NOCASE
);
CREATE INDEX qw_subsample_gw_qw_subsample_id_ix ON qw_subsample_gw (qw_subsample_id);
CREATE INDEX qw_subsample_gw_qw_sample_id_ix ON qw_subsample_gw (qw_sample_id);

CREATE TABLE qw_subsample_sw (
    qw_subsample_sw_id           INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_subsample_id              INTEGER,
    qw_sample_id                 INTEGER,
    use_calc_fg                  INTEGER NOT NULL DEFAULT 0,
    ph_va                        TEXT COLLATE NOCASE,
    sc_va                        TEXT COLLATE NOCASE,
    do_va                        TEXT COLLATE NOCASE,
    wt_va                        TEXT COLLATE NOCASE,
    tur_va                       TEXT COLLATE NOCASE,
    subsample_processed_fg       INTEGER NOT NULL DEFAULT 0,
    station_va                   REAL,
    chl_va                       REAL,
    bp_va                        REAL,
    othr_1_va                    TEXT COLLATE NOCASE,
    othr_2_va                    TEXT COLLATE NOCASE,
    othr_3_va                    TEXT COLLATE NOCASE,
    othr_4_va                    TEXT COLLATE NOCASE,
    othr_5_va                    TEXT COLLATE NOCASE
);
CREATE INDEX qw_subsample_sw_qw_subsample_id_ix ON qw_subsample_sw (qw_subsample_id);
CREATE INDEX qw_subsample_sw_qw_sample_id_ix ON qw_subsample_sw (qw_sample_id);

CREATE TABLE qw_sample_lotum (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    lotnum_std_va                TEXT COLLATE NOCASE,
    lotnum_ser_no                TEXT COLLATE NOCASE,
    lotnum_ty_desc               TEXT COLLATE NOCASE,
    lotnum_ty_nm                 TEXT COLLATE NOCASE,
    lotnum_exp_dt                TEXT,
    lotnum_prep_dt               TEXT,
    lotnum_yarb_id_no            TEXT COLLATE NOCASE,
    Zell_ID                      TEXT COLLATE NOCASE,
    lotnum_desc                  TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    lotnum_lb_nm                 TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_lotum_ux0 ON qw_sample_lotum (qw_sample_id, parm_form_loc);
CREATE INDEX qw_sample_lotum_site_id_ix ON qw_sample_lotum (site_id);
CREATE INDEX qw_sample_lotum_parm_cd_ix ON qw_sample_lotum (parm_cd);

CREATE TABLE qw_sample_lots (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    VolPC                        TEXT COLLATE NOCASE,
    filter_A                     TEXT COLLATE NOCASE,
    filter_B                     TEXT COLLATE NOCASE,
    filter_C                     TEXT COLLATE NOCASE,
    Lotpestacidspike             TEXT COLLATE NOCASE,
    Lotpestbasespike             TEXT COLLATE NOCASE,
    Lotvocspike                  TEXT COLLATE NOCASE,
    Lot25mmglassfibrefilter      TEXT COLLATE NOCASE,
    LotDiskFilter                TEXT COLLATE NOCASE,
    Lot47mmBGFF                  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_lots_ux0 ON qw_sample_lots (qw_sample_id);
CREATE INDEX qw_sample_lots_site_id_ix ON qw_sample_lots (site_id);

CREATE TABLE LU_LotNumber (
    lotnum_index_va              INTEGER PRIMARY KEY AUTOINCREMENT,
    lotnum_ser_no                TEXT COLLATE NOCASE,
    lotnum_std_va                TEXT COLLATE NOCASE,
    lotnum_yarb_id_no            TEXT COLLATE NOCASE,
    lotnum_desc                  TEXT COLLATE NOCASE,
    lotnum_exp_dt                TEXT,
    lotnum_prep_dt               TEXT,
    lot_num_ty_cd                TEXT COLLATE NOCASE,
    lotnum_ty_cd                 TEXT COLLATE NOCASE,
    lotnum_fam_cd                TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    cond_std_ty_cd               TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    lotnum_ty_nm                 TEXT COLLATE NOCASE,
    Zell_ID                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE
);
CREATE INDEX LU_LotNumber_lotnum_fam_cd_ix ON LU_LotNumber (lotnum_fam_cd);
CREATE INDEX LU_LotNumber_parm_cd_ix ON LU_LotNumber (parm_cd);

CREATE TABLE lu_meter (
    meter_id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    meter_ser_no                 TEXT COLLATE NOCASE,
    meter_model_no               TEXT COLLATE NOCASE,
    meter_nm                     TEXT COLLATE NOCASE,
    meter_mfg_nm                 TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT COLLATE NOCASE
);

CREATE TABLE lu_meter_cm (
    meter_id                     INTEGER,
    meter_cm_tx                  TEXT COLLATE NOCASE
);
CREATE INDEX lu_meter_cm_meter_id_ix ON lu_meter_cm (meter_id);

CREATE TABLE lu_probe (
    probe_id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    probe_nm                     TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    probe_start_dt               TEXT,
    probe_end_dt                 TEXT,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT COLLATE NOCASE
);
CREATE INDEX lu_probe_parm_cd_ix ON lu_probe (parm_cd);

CREATE TABLE lu_meterprobe (
    meter_id                     INTEGER,
    probe_id                     INTEGER
);
CREATE UNIQUE INDEX lu_meterprobe_ux0 ON lu_meterprobe (meter_id, probe_id);
CREATE INDEX lu_meterprobe_probe_id_ix ON lu_meterprobe (probe_id);

CREATE TABLE LU_Project (
    projectid                    INTEGER PRIMARY KEY AUTOINCREMENT,
    Name                         TEXT COLLATE NOCASE,
    Account                      TEXT COLLATE NOCASE,
    Chief                        TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT
);

CREATE TABLE LU_ZELLASR_TEMPLATEID (
    template_id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    TEMPLATEID                   TEXT COLLATE NOCASE
);

CREATE TABLE sitefile (
    site_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    agency_cd                    TEXT COLLATE NOCASE,
    site_no                      TEXT COLLATE NOCASE,
    station_nm                   TEXT COLLATE NOCASE,
    FieldID                      TEXT COLLATE NOCASE,
    gw_fg                        INTEGER NOT NULL DEFAULT 0,
    sw_fg                        INTEGER NOT NULL DEFAULT 0,
    alt_va                       TEXT COLLATE NOCASE,
    alt_datum_cd                 TEXT COLLATE NOCASE,
    well_depth_va                TEXT COLLATE NOCASE,
    mpnt_height_va               TEXT COLLATE NOCASE
);

CREATE TABLE qw_sample_gw (
    WLIndex                      INTEGER,
    qw_sample_id                 INTEGER,
    gw_color                     TEXT COLLATE NOCASE,
    gw_clarity                   TEXT COLLATE NOCASE,
    gw_odor                      TEXT COLLATE NOCASE,
    samp_pt_desc                 TEXT COLLATE NOCASE,
    con_atm_fg                   INTEGER NOT NULL DEFAULT 0,
    con_nitro_fg                 INTEGER NOT NULL DEFAULT 0,
    con_oxy_fg                   INTEGER NOT NULL DEFAULT 0,
    con_other_fg                 INTEGER NOT NULL DEFAULT 0,
    Purgefactor                  TEXT COLLATE NOCASE,
    GWQWPurgeMethod              TEXT COLLATE NOCASE,
    NUM_PURGES                   TEXT COLLATE NOCASE,
    PURGE_VOLUME                 TEXT COLLATE NOCASE,
    casing_volume                TEXT COLLATE NOCASE,
    dp_frm_lsd                   TEXT COLLATE NOCASE,
    dp_frm_mp                    TEXT COLLATE NOCASE,
    dp_frm_msl                   TEXT COLLATE NOCASE,
    gw_sampler_info              TEXT COLLATE NOCASE,
    sampler_material             TEXT COLLATE NOCASE,
    tube_material                TEXT COLLATE NOCASE,
    calc_pumpPeriod              TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_gw_ux0 ON qw_sample_gw (qw_sample_id);
CREATE INDEX qw_sample_gw_WLIndex_ix ON qw_sample_gw (WLIndex);

CREATE TABLE qw_sample_yarbpomvist (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    YARBDB                       TEXT COLLATE NOCASE,
    YARBRecNumber                TEXT COLLATE NOCASE,
    RunDate                      TEXT,
    PomVistMemo                  TEXT COLLATE NOCASE
);
CREATE INDEX qw_sample_yarbpomvist_qw_sample_id_ix ON qw_sample_yarbpomvist (qw_sample_id);
CREATE INDEX qw_sample_yarbpomvist_site_id_ix ON qw_sample_yarbpomvist (site_id);

CREATE TABLE qw_sample_cal_cm (
    qw_sample_id                 INTEGER,
    site_id                      INTEGER,
    qw_sample_cal_cm_tx          TEXT COLLATE NOCASE
);
CREATE INDEX qw_sample_cal_cm_qw_sample_id_ix ON qw_sample_cal_cm (qw_sample_id);
CREATE INDEX qw_sample_cal_cm_site_id_ix ON qw_sample_cal_cm (site_id);

CREATE TABLE qw_sample_sw (
    qw_sample_id                 INTEGER,
    sw_color_info                TEXT COLLATE NOCASE,
    sw_xset_info                 TEXT COLLATE NOCASE,
    sw_flow_type                 TEXT COLLATE NOCASE,
    sw_stage_info                TEXT COLLATE NOCASE,
    sw_mixing_info               TEXT COLLATE NOCASE,
    sw_bottom_conditions         TEXT COLLATE NOCASE,
    sw_samp_loc                  TEXT COLLATE NOCASE,
    rightbank_va                 TEXT COLLATE NOCASE,
    leftbank_va                  TEXT COLLATE NOCASE,
    meandepth_va                 TEXT COLLATE NOCASE,
    pct_ice_va                   TEXT COLLATE NOCASE,
    icethickness_va              TEXT COLLATE NOCASE,
    sw_sampler_info              TEXT COLLATE NOCASE,
    bottle_type                  TEXT COLLATE NOCASE,
    sw_nozzle_size               TEXT COLLATE NOCASE,
    sampler_material             TEXT COLLATE NOCASE,
    sw_splitter_info             TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_sample_sw_ux0 ON qw_sample_sw (qw_sample_id);

CREATE TABLE FLU_PARM_FAM (
    parm_cd                      TEXT COLLATE NOCASE,
    parm_fam_cd                  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX FLU_PARM_FAM_ux0 ON FLU_PARM_FAM (parm_cd, parm_fam_cd);

CREATE TABLE FAM_CD (
    parm_fam_cd                  TEXT COLLATE NOCASE,
    parm_fam_cd_desc_short       TEXT COLLATE NOCASE,
    parm_fam_cd_desc             TEXT COLLATE NOCASE,
    sw_valid_fg                  INTEGER NOT NULL DEFAULT 0,
    gw_valid_fg                  INTEGER NOT NULL DEFAULT 0,
    lk_valid_fg                  INTEGER NOT NULL DEFAULT 0,
    qw_valid_fg                  INTEGER NOT NULL DEFAULT 0,
    parm_fam_img_id              INTEGER,
    edit_function                TEXT COLLATE NOCASE,
    parm_fam_cd_sort             INTEGER
);
CREATE UNIQUE INDEX FAM_CD_ux0 ON FAM_CD (parm_fam_cd);

CREATE TABLE qw_parm_map_detail (
    parm_loc_id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_parm_map_id               INTEGER,
    parm_form_loc                TEXT COLLATE NOCASE,
    parm_fam_cd                  TEXT COLLATE NOCASE,
    parm_fxd_fg                  INTEGER NOT NULL DEFAULT 0,
    default_parm_cd              TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX qw_parm_map_detail_ux0 ON qw_parm_map_detail (qw_parm_map_id, parm_form_loc);

CREATE TABLE parm (
    parm_cd                      TEXT COLLATE NOCASE,
    parm_nm                      TEXT COLLATE NOCASE,
    parm_unt_tx                  TEXT COLLATE NOCASE,
    parm_ds                      TEXT COLLATE NOCASE,
    parm_seq_nu                  INTEGER,
    parm_rev_dt                  TEXT
);
CREATE UNIQUE INDEX parm_ux0 ON parm (parm_cd);

CREATE TABLE parm_meth (
    parm_meth_index              INTEGER PRIMARY KEY AUTOINCREMENT,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    parm_meth_vld_fg             TEXT COLLATE NOCASE,
    parm_meth_rev_dt             TEXT
);
CREATE UNIQUE INDEX parm_meth_ux0 ON parm_meth (parm_cd, meth_cd);

CREATE TABLE meth (
    meth_cd                      TEXT COLLATE NOCASE,
    meth_nm                      TEXT COLLATE NOCASE,
    meth_ds                      TEXT COLLATE NOCASE,
    meth_rev_dt                  TEXT
);
CREATE UNIQUE INDEX meth_ux0 ON meth (meth_cd);

CREATE TABLE FLU_ParamCodeDictionary (
    parm_cd                      TEXT COLLATE NOCASE,
    parm_fam_cd                  TEXT COLLATE NOCASE,
    ReportingUnits               TEXT COLLATE NOCASE,
    description                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    Fixed                        INTEGER NOT NULL DEFAULT 0,
    fxd_fg                       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX FLU_ParamCodeDictionary_ux0 ON FLU_ParamCodeDictionary (parm_cd);

CREATE TABLE gw_csng_01 (
    site_id                      INTEGER,
    csng_seq_nu                  INTEGER,
    csng_top_va                  TEXT COLLATE NOCASE,
    csng_bot_va                  TEXT COLLATE NOCASE,
    csng_dia_va                  TEXT COLLATE NOCASE,
    csng_mat_cd                  TEXT COLLATE NOCASE
);
CREATE INDEX gw_csng_01_site_id_ix ON gw_csng_01 (site_id);

CREATE TABLE gw_hole_01 (
    site_id                      INTEGER,
    hole_seq_nu                  INTEGER,
    hole_top_va                  TEXT COLLATE NOCASE,
    hole_bot_va                  TEXT COLLATE NOCASE,
    hole_dia_va                  TEXT COLLATE NOCASE
);
CREATE INDEX gw_hole_01_site_id_ix ON gw_hole_01 (site_id);

CREATE TABLE gw_lvl_default (
    site_id                      INTEGER,
    C243                         TEXT COLLATE NOCASE,
    C238                         TEXT COLLATE NOCASE,
    C239                         TEXT COLLATE NOCASE,
    C244                         TEXT COLLATE NOCASE,
    C247                         TEXT COLLATE NOCASE,
    C276                         TEXT COLLATE NOCASE,
    C79                          TEXT COLLATE NOCASE,
    gw_pri_use                   TEXT COLLATE NOCASE,
    gw_well_type                 TEXT COLLATE NOCASE,
    gw_casing_mat                TEXT COLLATE NOCASE,
    alt_va                       TEXT COLLATE NOCASE,
    alt_datum_cd                 TEXT COLLATE NOCASE,
    mpnt_height_va               TEXT COLLATE NOCASE,
    well_depth_va                TEXT COLLATE NOCASE,
    FieldID                      TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX gw_lvl_default_ux0 ON gw_lvl_default (site_id);

CREATE TABLE gw_mpnt (
    site_id                      INTEGER,
    mpnt_seq_nu                  INTEGER,
    mpnt_beg_dt                  TEXT,
    mpnt_end_dt                  TEXT,
    mpnt_ht_va                   TEXT COLLATE NOCASE,
    mpnt_rmk_tx                  TEXT COLLATE NOCASE
);
CREATE INDEX gw_mpnt_site_id_ix ON gw_mpnt (site_id);

CREATE TABLE gw_open (
    site_id                      INTEGER,
    open_seq_nu                  INTEGER,
    open_top_va                  TEXT COLLATE NOCASE,
    open_bot_va                  TEXT COLLATE NOCASE,
    open_ty_cd                   TEXT COLLATE NOCASE
);
CREATE INDEX gw_open_site_id_ix ON gw_open (site_id);

CREATE TABLE lookup_initials (
    initials_tx                  TEXT COLLATE NOCASE,
    initials_nm                  TEXT COLLATE NOCASE
);

CREATE TABLE LU_ASR_LabCode (
    LabCode                      TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE,
    adddel                       TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX LU_ASR_LabCode_ux0 ON LU_ASR_LabCode (LabCode);

CREATE TABLE LU_ASR_LabSchedule (
    lab_sched                    TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    select_fg                    INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT
);
CREATE UNIQUE INDEX LU_ASR_LabSchedule_ux0 ON LU_ASR_LabSchedule (lab_sched);

CREATE TABLE LU_BIOAGARINFO (
    AgarTypeIndex                INTEGER PRIMARY KEY AUTOINCREMENT,
    mediatype                    TEXT COLLATE NOCASE,
    mediafrom                    TEXT COLLATE NOCASE,
    lot_num                      TEXT COLLATE NOCASE,
    received_dt                  TEXT,
    media_exp_dt                 TEXT,
    media_prep_dt                TEXT,
    media_pour_dt                TEXT,
    pour_exp_days                INTEGER,
    pour_exp_dt                  TEXT,
    favorite                     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LU_BIOSUPPLIESINFO (
    bio_supplies_index           INTEGER PRIMARY KEY AUTOINCREMENT,
    supply_type                  TEXT COLLATE NOCASE,
    source                       TEXT COLLATE NOCASE,
    lot_num                      TEXT COLLATE NOCASE,
    received_dt                  TEXT,
    favorite                     INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LU_collectedby (
    index_id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    collectedby                  TEXT COLLATE NOCASE,
    Phone                        TEXT COLLATE NOCASE,
    Misc                         TEXT COLLATE NOCASE
);

CREATE TABLE LU_LabCode (
    LabCode                      TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE
);

CREATE TABLE LU_LabSchedule (
    LabSchedule                  TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE
);

CREATE TABLE LU_ZELLProposal (
    Proposal                     TEXT COLLATE NOCASE,
    ContactName                  TEXT COLLATE NOCASE,
    ContactEmail                 TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT
);
CREATE UNIQUE INDEX LU_ZELLProposal_ux0 ON LU_ZELLProposal (Proposal);

CREATE TABLE LU_UserCode (
    UserCode                     TEXT COLLATE NOCASE,
    ContactEmail                 TEXT COLLATE NOCASE,
    PhoneNumber                  TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    UpDateTag                    TEXT
);

CREATE TABLE ZELLASR_CONTAINER_tmp (
    ASRIndex                     INTEGER,
    container                    TEXT COLLATE NOCASE,
    bcount                       TEXT COLLATE NOCASE
);
CREATE INDEX ZELLASR_CONTAINER_tmp_ASRIndex_ix ON ZELLASR_CONTAINER_tmp (ASRIndex);

CREATE TABLE ZELLASR_LABCODE_tmp (
    ASRIndex                     INTEGER,
    labcode                      TEXT COLLATE NOCASE,
    adddel                       TEXT COLLATE NOCASE,
    description                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ZELLASR_LABCODE_tmp_ASRIndex_ix ON ZELLASR_LABCODE_tmp (ASRIndex);

CREATE TABLE ZELLASR_SCHED_tmp (
    ASRIndex                     INTEGER,
    lab_sched                    TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE
);
CREATE INDEX ZELLASR_SCHED_tmp_ASRIndex_ix ON ZELLASR_SCHED_tmp (ASRIndex);

CREATE TABLE PRINTTEMP (
    qw_sample_id                 INTEGER,
    print_seq_nu                 INTEGER
);
CREATE INDEX PRINTTEMP_qw_sample_id_ix ON PRINTTEMP (qw_sample_id);

CREATE TABLE FLU_HARV_PARAMCODES_DETAIL (
    HARVPARAMCODE                TEXT COLLATE NOCASE,
    HARVCODE                     TEXT COLLATE NOCASE,
    Label                        TEXT COLLATE NOCASE,
    YARBMETHOD                   TEXT COLLATE NOCASE,
    Favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX FLU_HARV_PARAMCODES_DETAIL_ux0 ON FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE);

CREATE TABLE anl_stat_cd (
    anl_stat_cd                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    anl_stat_nm                  TEXT COLLATE NOCASE,
    anl_stat_vld_fg              INTEGER NOT NULL DEFAULT 0,
    anl_stat_srt_nu              INTEGER
);
CREATE UNIQUE INDEX anl_stat_cd_ux0 ON anl_stat_cd (anl_stat_cd);

CREATE TABLE hyd_cond_cd (
    hyd_cond_cd                  TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    hyd_cond_nm                  TEXT COLLATE NOCASE,
    hyd_cond_vld_fg              INTEGER NOT NULL DEFAULT 0,
    hyd_cond_srt_nu              INTEGER
);
CREATE UNIQUE INDEX hyd_cond_cd_ux0 ON hyd_cond_cd (hyd_cond_cd);

CREATE TABLE hyd_event_cd (
    hyd_event_cd                 TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    hyd_event_nm                 TEXT COLLATE NOCASE,
    hyd_event_vld_fg             INTEGER NOT NULL DEFAULT 0,
    hyd_event_srt_nu             INTEGER
);
CREATE UNIQUE INDEX hyd_event_cd_ux0 ON hyd_event_cd (hyd_event_cd);

CREATE TABLE samp_type_cd (
    samp_type_cd                 TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    samp_type_nm                 TEXT COLLATE NOCASE,
    samp_type_vld_fg             INTEGER NOT NULL DEFAULT 0,
    samp_type_srt_nu             INTEGER
);
CREATE UNIQUE INDEX samp_type_cd_ux0 ON samp_type_cd (samp_type_cd);

CREATE TABLE proto_org_cd (
    proto_org_cd                 TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    proto_org_nm                 TEXT COLLATE NOCASE,
    proto_org_vld_fg             TEXT COLLATE NOCASE,
    proto_org_srt_nu             INTEGER,
    proto_org_rev_dt             TEXT
);
CREATE UNIQUE INDEX proto_org_cd_ux0 ON proto_org_cd (proto_org_cd);

CREATE TABLE qlst_ProgramProject (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_bottle_type (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_casing_mat (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_clarity (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_color (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_odor (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_pri_use (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_sampler_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_gw_well_type (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_samp_pt_desc (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sampler_material (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_supply_type (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_bottom_conditions (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_color_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_flow_type (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_mixing_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_nozzle_size (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_samp_loc (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_sampler_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_splitter_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_stage_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_sw_xset_info (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_tube_material (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_weather_sky (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_weather_temp (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE qlst_weather_wind (
    qlst_id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    qlst_nm                      TEXT COLLATE NOCASE,
    sel_fg                       INTEGER NOT NULL DEFAULT 0,
    sort_index                   INTEGER
);

CREATE TABLE FLU_MicroBioParamCodes (
    "Index"                      INTEGER PRIMARY KEY AUTOINCREMENT,
    Paramcode                    TEXT COLLATE NOCASE,
    MethodCode                   TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    COUNTTYPE                    TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE,
    idealcountmin                TEXT COLLATE NOCASE,
    idealcountmax                TEXT COLLATE NOCASE,
    Paramlabel                   TEXT COLLATE NOCASE,
    ParamLongName                TEXT COLLATE NOCASE,
    ReportingUnit                TEXT COLLATE NOCASE,
    ProcessSchedule              TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE
);
CREATE INDEX FLU_MicroBioParamCodes_parm_cd_ix ON FLU_MicroBioParamCodes (parm_cd);

CREATE TABLE anl_src_cd (
    anl_src_cd                   TEXT COLLATE NOCASE,
    anl_src_nm                   TEXT COLLATE NOCASE,
    anl_src_srt_nu               INTEGER,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    anl_src_vld_fg               INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX anl_src_cd_ux0 ON anl_src_cd (anl_src_cd);

CREATE TABLE FLU_HARV_PARAMCODES (
    HARVPARAMCODE                TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX FLU_HARV_PARAMCODES_ux0 ON FLU_HARV_PARAMCODES (HARVPARAMCODE);

CREATE TABLE agency (
    agency_cd                    TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0,
    agency_nm                    TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX agency_ux0 ON agency (agency_cd);

CREATE TABLE lu_probe_cm (
    probe_id                     INTEGER,
    probe_cm_tx                  TEXT COLLATE NOCASE
);
CREATE INDEX lu_probe_cm_probe_id_ix ON lu_probe_cm (probe_id);

CREATE TABLE lotnum_fam_cd (
    lotnum_fam_cd                TEXT COLLATE NOCASE,
    lotnum_fam_nm                TEXT COLLATE NOCASE,
    lotnum_fam_vld_fg            INTEGER NOT NULL DEFAULT 0,
    lotnum_fam_srt_nu            INTEGER
);
CREATE UNIQUE INDEX lotnum_fam_cd_ux0 ON lotnum_fam_cd (lotnum_fam_cd);

CREATE TABLE lotnum_ty_cd (
    lotnum_ty_cd                 TEXT COLLATE NOCASE,
    lotnum_fam_cd                TEXT COLLATE NOCASE,
    lotnum_ty_nm                 TEXT COLLATE NOCASE,
    lotnum_ty_desc               TEXT COLLATE NOCASE,
    lotnum_std_va                TEXT COLLATE NOCASE,
    Zell_ID                      TEXT COLLATE NOCASE,
    parm_cd                      TEXT COLLATE NOCASE,
    meth_cd                      TEXT COLLATE NOCASE,
    lotnum_ty_vld_fg             INTEGER NOT NULL DEFAULT 0,
    lotnum_ty_srt_nu             INTEGER
);
CREATE UNIQUE INDEX lotnum_ty_cd_ux0 ON lotnum_ty_cd (lotnum_ty_cd);
CREATE INDEX lotnum_ty_cd_lotnum_fam_cd_ix ON lotnum_ty_cd (lotnum_fam_cd);
CREATE INDEX lotnum_ty_cd_parm_cd_ix ON lotnum_ty_cd (parm_cd);

CREATE TABLE qw_samp_loc_cd (
    qw_samp_loc_cd               TEXT COLLATE NOCASE,
    qw_samp_loc_nm               TEXT COLLATE NOCASE,
    qw_samp_loc_ds               TEXT COLLATE NOCASE,
    qw_samp_swqw_fg              INTEGER NOT NULL DEFAULT 0,
    qw_samp_gwqw_fg              INTEGER NOT NULL DEFAULT 0,
    qw_samp_lake_fg              INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX qw_samp_loc_cd_ux0 ON qw_samp_loc_cd (qw_samp_loc_cd);

CREATE TABLE drft_chk_do_rdng_cd (
    drft_chk_do_rdng_cd          TEXT COLLATE NOCASE,
    drft_chk_do_rdng_nm          TEXT COLLATE NOCASE,
    drft_chk_do_rdng_vld_fg      INTEGER NOT NULL DEFAULT 0,
    drft_chk_do_rdng_srt_nu      INTEGER,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX drft_chk_do_rdng_cd_ux0 ON drft_chk_do_rdng_cd (drft_chk_do_rdng_cd);

CREATE TABLE tz_cd (
    tz_cd                        TEXT COLLATE NOCASE,
    tz_nm                        TEXT COLLATE NOCASE,
    tz_vld_fg                    INTEGER NOT NULL DEFAULT 0,
    tz_srt_nu                    INTEGER,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX tz_cd_ux0 ON tz_cd (tz_cd);

CREATE TABLE mbprinttmp (
    rmk_cd                       TEXT COLLATE NOCASE,
    valq_cd                      TEXT COLLATE NOCASE,
    fld_va                       TEXT COLLATE NOCASE,
    result_cm                    TEXT COLLATE NOCASE,
    Description                  TEXT COLLATE NOCASE,
    ParamLongName                TEXT COLLATE NOCASE,
    ReportingUnit                TEXT COLLATE NOCASE,
    Idealcountmin                TEXT COLLATE NOCASE,
    Idealcountmax                TEXT COLLATE NOCASE,
    Paramlabel                   TEXT COLLATE NOCASE,
    parm_meth                    TEXT COLLATE NOCASE,
    filtersize                   TEXT COLLATE NOCASE,
    label_tx                     TEXT COLLATE NOCASE,
    inital_count_dt              TEXT,
    recountby                    TEXT COLLATE NOCASE,
    recountdatetime              TEXT,
    bugparmtype                  TEXT COLLATE NOCASE,
    quantitraytype               TEXT COLLATE NOCASE,
    colilertuse                  TEXT COLLATE NOCASE,
    ReportingUnits               TEXT COLLATE NOCASE,
    ICVal                        TEXT COLLATE NOCASE,
    ICRmk                        TEXT COLLATE NOCASE,
    ICDQI                        TEXT COLLATE NOCASE,
    ICLCL                        TEXT COLLATE NOCASE,
    ICUCL                        TEXT COLLATE NOCASE,
    RCVal                        TEXT COLLATE NOCASE,
    RCRmk                        TEXT COLLATE NOCASE,
    RCDQI                        TEXT COLLATE NOCASE,
    RCLCL                        TEXT COLLATE NOCASE,
    RCUCL                        TEXT COLLATE NOCASE,
    mediatable                   TEXT COLLATE NOCASE,
    suppliestable                TEXT COLLATE NOCASE,
    countby                      TEXT COLLATE NOCASE,
    datatable                    TEXT COLLATE NOCASE,
    processtable                 TEXT COLLATE NOCASE
);

CREATE TABLE FLU_MethodCodeDictionary (
    Paramcode                    TEXT COLLATE NOCASE,
    MethodCode                   TEXT COLLATE NOCASE
);

CREATE TABLE FLU_QTRAY200 (
    L_Well                       INTEGER,
    MPN                          REAL,
    UCL                          REAL,
    LCL                          REAL,
    RMK                          TEXT COLLATE NOCASE,
    S_Well                       INTEGER
);
CREATE UNIQUE INDEX FLU_QTRAY200_ux0 ON FLU_QTRAY200 (L_Well);

CREATE TABLE FLU_QTRAY2000 (
    L_Well                       INTEGER,
    S_Well                       INTEGER,
    MPN                          REAL,
    UCL                          REAL,
    LCL                          REAL,
    RMK                          TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX FLU_QTRAY2000_ux0 ON FLU_QTRAY2000 (L_Well, S_Well);

CREATE TABLE FLU_AGARMEDIATYPE (
    mediaType                    TEXT COLLATE NOCASE,
    ShowPrepDate                 INTEGER NOT NULL DEFAULT 0,
    ShowPourDate                 INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX FLU_AGARMEDIATYPE_ux0 ON FLU_AGARMEDIATYPE (mediaType);

CREATE TABLE lu_ASR_Containers (
    container                    TEXT COLLATE NOCASE,
    UpDateTag                    TEXT,
    Description                  TEXT COLLATE NOCASE,
    select_fg                    INTEGER NOT NULL DEFAULT 0,
    count_va                     TEXT COLLATE NOCASE,
    favorite                     INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX lu_ASR_Containers_ux0 ON lu_ASR_Containers (container);
CREATE TABLE qw_parm_map (
    qw_parm_map_id               INTEGER PRIMARY KEY AUTOINCREMENT,
    qw_parm_map_nm               TEXT COLLATE NOCASE,
    qw_parm_map_ds               TEXT COLLATE NOCASE,
    sw_fg                        INTEGER NOT NULL DEFAULT 0,
    gw_fg                        INTEGER NOT NULL DEFAULT 0,
    lk_fg                        INTEGER NOT NULL DEFAULT 0,
    qw_parm_map_vld_fg           INTEGER NOT NULL DEFAULT -1
);
