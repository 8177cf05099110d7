-- Default reference rows: code tables, lot families and types, site-inventory codes, quick lists and pick lists.
--
-- A fresh database ships these so that every code look-up, pick-list and quick list has rows. Where a form
-- compares a code or a text, the row carries exactly that code or text; the rest are common national codes
-- that the quarterly update later overwrites code by code. Valid flags are -1, sort numbers ascend in the
-- order listed, and `favorite` keeps its default 0 unless a row says otherwise. Names are unique within a
-- table, since the forms turn a chosen name back into its code.

-- Sample media. The subsample logs code their readings "WGQ" (ground water) and "WSQ" (surface water);
-- `medium_env_qa_cd` "Y" switches the coding form to its quality-control layout.
INSERT INTO medium_cd (medium_cd, medium_nm, medium_vld_fg, medium_srt_nu, medium_env_qa_cd) VALUES
    ('WS',  'Surface water',                     -1,  1, 'N'),
    ('WG',  'Ground water',                      -1,  2, 'N'),
    ('WW',  'Wastewater',                        -1,  3, 'N'),
    ('WL',  'Leachate',                          -1,  4, 'N'),
    ('SB',  'Bed sediment',                      -1,  5, 'N'),
    ('SS',  'Suspended sediment',                -1,  6, 'N'),
    ('OA',  'Blank water',                       -1,  7, 'N'),
    ('WSQ', 'Surface water, quality control',    -1,  8, 'Y'),
    ('WGQ', 'Ground water, quality control',     -1,  9, 'Y'),
    ('OAQ', 'Blank water, quality control',      -1, 10, 'Y');

-- Sample types. "B" is the default sample type of the well-purge and cross-section logs.
INSERT INTO samp_type_cd (samp_type_cd, samp_type_nm, samp_type_vld_fg, samp_type_srt_nu) VALUES
    ('9', 'Regular',             -1,  1),
    ('7', 'Replicate',           -1,  2),
    ('2', 'Blank',               -1,  3),
    ('1', 'Spike',               -1,  4),
    ('3', 'Reference',           -1,  5),
    ('4', 'Blind',               -1,  6),
    ('5', 'Duplicate',           -1,  7),
    ('6', 'Reference material',  -1,  8),
    ('8', 'Spike solution',      -1,  9),
    ('A', 'Not determined',      -1, 10),
    ('B', 'Other QA',            -1, 11),
    ('H', 'Composite (time)',    -1, 12);

INSERT INTO anl_stat_cd (anl_stat_cd, anl_stat_nm, anl_stat_vld_fg, anl_stat_srt_nu) VALUES
    ('H', 'Historical',             -1, 1),
    ('P', 'Provisional',            -1, 2),
    ('R', 'Reviewed and approved',  -1, 3);

INSERT INTO anl_src_cd (anl_src_cd, anl_src_nm, anl_src_vld_fg, anl_src_srt_nu) VALUES
    ('F', 'Field',       -1, 1),
    ('L', 'Laboratory',  -1, 2),
    ('C', 'Calculated',  -1, 3),
    ('O', 'Other',       -1, 4);

INSERT INTO hyd_cond_cd (hyd_cond_cd, hyd_cond_nm, hyd_cond_vld_fg, hyd_cond_srt_nu) VALUES
    ('A', 'Not determined',        -1, 1),
    ('X', 'Not applicable',        -1, 2),
    ('2', 'Stable, low stage',     -1, 3),
    ('3', 'Falling stage',         -1, 4),
    ('4', 'Stable, high stage',    -1, 5),
    ('5', 'Peak stage',            -1, 6),
    ('6', 'Rising stage',          -1, 7),
    ('8', 'Dry',                   -1, 8),
    ('9', 'Stable, normal stage',  -1, 9);

INSERT INTO hyd_event_cd (hyd_event_cd, hyd_event_nm, hyd_event_vld_fg, hyd_event_srt_nu) VALUES
    ('9', 'Routine sample',         -1,  1),
    ('A', 'Not applicable',         -1,  2),
    ('1', 'Spill',                  -1,  3),
    ('2', 'Regulated flow',         -1,  4),
    ('3', 'Snowmelt',               -1,  5),
    ('4', 'Earthquake',             -1,  6),
    ('5', 'Hurricane',              -1,  7),
    ('6', 'Flood',                  -1,  8),
    ('7', 'Drought',                -1,  9),
    ('8', 'Spring breakup',         -1, 10),
    ('B', 'Under ice cover',        -1, 11),
    ('C', 'Glacial lake outbreak',  -1, 12),
    ('D', 'Mudflow',                -1, 13),
    ('E', 'Tidal action',           -1, 14),
    ('F', 'Fire',                   -1, 15),
    ('H', 'Dam break',              -1, 16),
    ('J', 'Storm',                  -1, 17),
    ('K', 'Backwater',              -1, 18);

-- Collecting agencies (`qw_sample.coll_ent_cd`, five characters at most). The valid flag is the national
-- text flag, and the early revision date lets the first quarterly update take every newer national row.
INSERT INTO proto_org_cd (proto_org_cd, proto_org_nm, proto_org_vld_fg, proto_org_srt_nu, proto_org_rev_dt) VALUES
    ('Wuzo',  'Wuzo',                    'Y', 1, '1990-01-01 00:00:00'),
    ('STATE', 'State agency',            'Y', 2, '1990-01-01 00:00:00'),
    ('LOCAL', 'Local or county agency',  'Y', 3, '1990-01-01 00:00:00'),
    ('FED',   'Other federal agency',    'Y', 4, '1990-01-01 00:00:00'),
    ('TRIBE', 'Tribal agency',           'Y', 5, '1990-01-01 00:00:00'),
    ('UNIV',  'University',              'Y', 6, '1990-01-01 00:00:00'),
    ('PRIV',  'Private contractor',      'Y', 7, '1990-01-01 00:00:00');

-- Time datums of a water level (`gw_level.C402`); the save check finds the code by its name, and the
-- level's record holds 25 characters of it (013_reference_widths.sql shortens the longer earlier names).
INSERT INTO tz_cd (tz_cd, tz_nm, tz_vld_fg, tz_srt_nu) VALUES
    ('EST',  'Eastern Standard Time',          -1,  1),
    ('EDT',  'Eastern Daylight Time',          -1,  2),
    ('CST',  'Central Standard Time',          -1,  3),
    ('CDT',  'Central Daylight Time',          -1,  4),
    ('MST',  'Mountain Standard Time',         -1,  5),
    ('MDT',  'Mountain Daylight Time',         -1,  6),
    ('PST',  'Pacific Standard Time',          -1,  7),
    ('PDT',  'Pacific Daylight Time',          -1,  8),
    ('AKST', 'Alaska Standard Time',           -1,  9),
    ('AKDT', 'Alaska Daylight Time',           -1, 10),
    ('HST',  'Hawaii-Aleutian Std Time',       -1, 11),
    ('AST',  'Atlantic Standard Time',         -1, 12),
    ('ADT',  'Atlantic Daylight Time',         -1, 13),
    ('UTC',  'Coordinated Univ. Time',         -1, 14);

-- Medium of the dissolved-oxygen drift check. The form stores the code of the chosen name, so both names
-- it offers by default must be here.
INSERT INTO drft_chk_do_rdng_cd (drft_chk_do_rdng_cd, drft_chk_do_rdng_nm, drft_chk_do_rdng_vld_fg, drft_chk_do_rdng_srt_nu) VALUES
    ('WSA', 'water-saturated air',  -1, 1),
    ('ASW', 'air-saturated water',  -1, 2);

-- Agencies of the measuring-agency search. The agency's own code is a favourite: the search opens with
-- "Favorites Only" ticked and would otherwise start empty. Its partner agencies follow in
-- 011_partner_agencies.sql.
INSERT INTO agency (agency_cd, agency_nm, favorite) VALUES
    ('Wuzo',  'Wuzo',                               -1);

-- Kinds of QW sample. The lists filter on `qw_samp_ty_ds` in one place and on `qw_samp_ty_nm` in others, so
-- surface and ground water carry the same text in both; the lake kind opens the lake header by its
-- description and must not be named like the reading samples (3, 4) that the lists leave out.
INSERT INTO qw_samp_ty_cd (qw_samp_ty_cd, qw_samp_ty_nm, qw_samp_ty_ds) VALUES
    (1, 'SWQW', 'SWQW'),
    (2, 'GWQW', 'GWQW'),
    (3, 'SWXS', 'SWXS'),
    (4, 'GWWP', 'GWWP'),
    (5, 'LKQW', 'Eskelin');

-- Origins of a field parameter's final value. The forms list them in the table's own order, so the
-- subsample-log origins of each kind come first, then the single readings, then the rest. The pH form
-- leaves out the averages ("wpavg", "xsavg", "va").
INSERT INTO qw_samp_loc_cd (qw_samp_loc_cd, qw_samp_loc_nm, qw_samp_loc_ds, qw_samp_swqw_fg, qw_samp_gwqw_fg, qw_samp_lake_fg) VALUES
    ('wpmdn', 'Well-purge log median',      'Median of the well-purge log readings',                         0, -1,  0),
    ('wpavg', 'Well-purge log average',     'Average of the well-purge log readings',                        0, -1,  0),
    ('xsmdn', 'Cross-section log median',   'Median of the cross-section log readings',                     -1,  0,  0),
    ('xsavg', 'Cross-section log average',  'Average of the cross-section log readings',                    -1,  0,  0),
    ('spt',   'Single point',               'Readings at one point',                                        -1, -1, -1),
    ('chmb',  'Flow-through chamber',       'Readings in a flow-through chamber at the wellhead',            0, -1,  0),
    ('churn', 'Churn or cone splitter',     'Readings in the composited sample in the splitter',            -1,  0,  0),
    ('va',    'Vertical average',           'Average of readings over the depth of the water column',       -1,  0, -1),
    ('othr',  'Other',                      'Other origin; describe it',                                    -1, -1, -1);

-- Lot families, one entry library each. The lot list names its tabs after `lotnum_fam_nm` and finds the
-- family again by that name.
INSERT INTO lotnum_fam_cd (lotnum_fam_cd, lotnum_fam_nm, lotnum_fam_vld_fg, lotnum_fam_srt_nu) VALUES
    ('BASE',    'Base',                  -1, 1),
    ('TUR_STD', 'Turbidity Standard',    -1, 2),
    ('SPIKE',   'Spike',                 -1, 3),
    ('ACID',    'Acid',                  -1, 4),
    ('BLANK',   'Blank Water',           -1, 5),
    ('PH_BUF',  'pH Buffer',             -1, 6),
    ('SC_STD',  'Conductance Standard',  -1, 7),
    ('OTHER',   'Other',                 -1, 8),
    ('FILTER',  'Filter',                -1, 9);

-- Lot types with the defaults a new lot takes when its type is chosen. The entry form looks a type up by
-- its name alone, whatever the family, so names are unique across families, and none is "Other" (the
-- form's own item for an untyped lot). The generic types "TUR_STD", "PH_BUF", "SC_STD" and "DO" are the
-- codes that the import from the previous version writes. Acid values carry the normality with a trailing
-- "N", as the alkalinity form expects. Each type that has a lot parameter carries it with the lot method,
-- so the lot forms list its lots under that parameter and store them as a valid pair; types whose lots
-- have no parameter of their own leave both empty.
INSERT INTO lotnum_ty_cd (lotnum_ty_cd, lotnum_fam_cd, lotnum_ty_nm, lotnum_ty_desc, lotnum_std_va, parm_cd, meth_cd, lotnum_ty_vld_fg, lotnum_ty_srt_nu) VALUES
    ('NAOH',      'BASE',    'NaOH preservative',                  'Sodium hydroxide preservative (cyanide)',                     NULL,       NULL,    NULL,    -1,  1),
    ('ZNAC',      'BASE',    'Zinc acetate and NaOH',              'Zinc acetate and sodium hydroxide preservative (sulfide)',    NULL,       NULL,    NULL,    -1,  2),
    ('TUR_STD',   'TUR_STD', 'Turbidity standard',                 'Turbidity calibration standard',                              NULL,       NULL,    NULL,    -1,  3),
    ('TUR4000',   'TUR_STD', 'Formazin stock standard',            'Formazin stock turbidity standard, 4000 NTU',                 '4000',     NULL,    NULL,    -1,  4),
    ('SPK_PACID', 'SPIKE',   'Pesticide spike (acid)',             'Pesticide spike solution, acid fraction',                     NULL,       NULL,    NULL,    -1,  5),
    ('SPK_PBASE', 'SPIKE',   'Pesticide spike (base)',             'Pesticide spike solution, base fraction',                     NULL,       NULL,    NULL,    -1,  6),
    ('SPK_VOC',   'SPIKE',   'VOC spike',                          'Volatile organic compound spike solution',                    NULL,       NULL,    NULL,    -1,  7),
    ('SPK_AS',    'SPIKE',   'Arsenic speciation spike',           'Arsenic speciation spike solution',                           NULL,       NULL,    NULL,    -1,  8),
    ('HNO3',      'ACID',    '7.5N HNO3',                          'Nitric acid preservative, 7.5N',                              '7.5N',     '99159', 'LOTNM', -1,  9),
    ('H2SO4',     'ACID',    '4.5N H2SO4',                         'Sulfuric acid preservative, 4.5N',                            '4.5N',     '99157', 'LOTNM', -1, 10),
    ('HCL',       'ACID',    '6N HCl',                             'Hydrochloric acid preservative for VOC, 6N',                  '6N',       '99156', 'LOTNM', -1, 11),
    ('ALK160',    'ACID',    '1.60N H2SO4 titrant',                'Sulfuric acid titrant, 1.60N',                                '1.60N',    '99160', 'LOTNM', -1, 12),
    ('ALK016',    'ACID',    '0.1600N H2SO4 titrant',              'Sulfuric acid titrant, 0.1600N',                              '0.1600N',  '99160', 'LOTNM', -1, 13),
    ('ALK0016',   'ACID',    '0.01639N H2SO4 titrant',             'Sulfuric acid titrant, 0.01639N',                             '0.01639N', '99160', 'LOTNM', -1, 14),
    ('IBW',       'BLANK',   'Inorganic blank water',              'Inorganic blank water',                                       NULL,       '99200', 'LOTNM', -1, 15),
    ('OBW',       'BLANK',   'Organic blank water',                'Organic blank water',                                         NULL,       '99202', 'LOTNM', -1, 16),
    ('UBW',       'BLANK',   'Universal blank water',              'Universal blank water',                                       NULL,       '99204', 'LOTNM', -1, 17),
    ('IBW2',      'BLANK',   'Inorganic blank water, 2nd lot',     'Inorganic blank water, second lot',                           NULL,       '99201', 'LOTNM', -1, 18),
    ('PBW2',      'BLANK',   'Pesticide blank water, 2nd lot',     'Pesticide blank water, second lot',                           NULL,       '99203', 'LOTNM', -1, 19),
    ('VBW2',      'BLANK',   'VOC/pesticide blank water, 2nd lot', 'VOC/pesticide blank water, second lot',                       NULL,       '99205', 'LOTNM', -1, 20),
    ('PH_BUF',    'PH_BUF',  'pH buffer',                          'pH buffer',                                                   NULL,       NULL,    NULL,    -1, 21),
    ('PH4',       'PH_BUF',  'pH 4.00 buffer',                     'pH 4.00 buffer solution',                                     '4.00',     '99211', 'LOTNM', -1, 22),
    ('PH7',       'PH_BUF',  'pH 7.00 buffer',                     'pH 7.00 buffer solution',                                     '7.00',     '99212', 'LOTNM', -1, 23),
    ('PH10',      'PH_BUF',  'pH 10.00 buffer',                    'pH 10.00 buffer solution',                                    '10.00',    '99213', 'LOTNM', -1, 24),
    ('SC_STD',    'SC_STD',  'Conductance standard (KCl)',         'Potassium chloride conductance standard',                     NULL,       '99220', 'LOTNM', -1, 25),
    ('SC100',     'SC_STD',  '100 uS/cm standard',                 'Conductance standard, 100 uS/cm at 25 deg C',                 '100',      '99220', 'LOTNM', -1, 26),
    ('SC500',     'SC_STD',  '500 uS/cm standard',                 'Conductance standard, 500 uS/cm at 25 deg C',                 '500',      '99220', 'LOTNM', -1, 27),
    ('SC1000',    'SC_STD',  '1000 uS/cm standard',                'Conductance standard, 1000 uS/cm at 25 deg C',                '1000',     '99220', 'LOTNM', -1, 28),
    ('DO',        'OTHER',   'Zero dissolved-oxygen solution',     'Sodium sulfite solution for the dissolved-oxygen zero check', NULL,       NULL,    NULL,    -1, 29),
    ('OTH_REAG',  'OTHER',   'Other reagent',                      'Other reagent',                                               NULL,       NULL,    NULL,    -1, 30),
    ('FLT_GF25',  'FILTER',  '25mm glass fibre filter',            '25 mm glass fibre filter',                                    NULL,       '99206', 'LOTNM', -1, 31),
    ('FLT_DISK',  'FILTER',  'Disk filter',                        'Disk filter',                                                 NULL,       '99206', 'LOTNM', -1, 32),
    ('FLT_BGF47', 'FILTER',  '47mm baked glass fibre filter',      '47 mm baked glass fibre filter',                              NULL,       '99206', 'LOTNM', -1, 33),
    ('FLT_CAP',   'FILTER',  'Capsule filter 0.45 um',             'Capsule filter, 0.45 um',                                     NULL,       '99206', 'LOTNM', -1, 34);

-- Agar media of the microbiology lists; the entry form starts on the first row, so the most common comes
-- first. The flags say whether a medium has a preparation date and a pour date. A count holds 15
-- characters of a media type (013_reference_widths.sql shortens the longer earlier names).
INSERT INTO FLU_AGARMEDIATYPE (mediaType, ShowPrepDate, ShowPourDate) VALUES
    ('m-FC agar',                          -1, -1),
    ('MI agar',                            -1, -1),
    ('mEI agar',                           -1, -1),
    ('Mod. mTEC agar',                     -1, -1),
    ('m-Endo ampoules',                     0,  0),
    ('Prepoured plate',                     0,  0),
    ('DST reagent',                         0,  0),
    ('Dilution buffer',                    -1,  0);

-- Site-inventory items of a water level and their codes. The editor and its save checks look codes up by
-- (item, code) and by (item, label), so labels are unique within an item. Item 243's labels are the upper
-- case of the three texts the editor compares with; its codes L, M and S choose the reporting parameter,
-- and item 245's NGVD29 and NAVD88 pick the datum of type S. Site statuses beginning with C, D, F, N, O or
-- W mean no level; static has a code of its own because the editor switches its panels only for a
-- non-empty status. Methods E, R and Z need one reading, the others two; `YARBMETHOD` is the national
-- method code under which the level is reported. Items 246 to 249 are free text (247 uses the agency
-- list), so they have no codes.
INSERT INTO FLU_HARV_PARAMCODES (HARVPARAMCODE) VALUES
    ('238'), ('239'), ('243'), ('244'), ('245'), ('276'), ('858');

INSERT INTO FLU_HARV_PARAMCODES_DETAIL (HARVPARAMCODE, HARVCODE, Label, YARBMETHOD) VALUES
    ('243', 'L', 'WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)',      NULL),
    ('243', 'M', 'WATER LEVEL REFERENCED TO MEASURING POINT (MP)',          NULL),
    ('243', 'S', 'WATER LEVEL REFERENCED TO VERTICAL DATUM (ALT ABV MSL)',  NULL),

    ('245', 'NGVD29', 'National Geodetic Vertical Datum of 1929',  NULL),
    ('245', 'NAVD88', 'North American Vertical Datum of 1988',     NULL),

    ('238', '1', 'Static',                            NULL),
    ('238', 'A', 'Atmospheric pressure',              NULL),
    ('238', 'B', 'Tidal',                             NULL),
    ('238', 'C', 'Frozen (no level recorded)',        NULL),
    ('238', 'D', 'Dry (no level recorded)',           NULL),
    ('238', 'E', 'Recently flowing',                  NULL),
    ('238', 'F', 'Flowing',                           NULL),
    ('238', 'G', 'Nearby flowing',                    NULL),
    ('238', 'H', 'Nearby recently flowing',           NULL),
    ('238', 'I', 'Injector site',                     NULL),
    ('238', 'J', 'Injector site monitor',             NULL),
    ('238', 'N', 'Measurement discontinued',          NULL),
    ('238', 'O', 'Obstruction (no level recorded)',   NULL),
    ('238', 'P', 'Pumping',                           NULL),
    ('238', 'R', 'Recently pumped',                   NULL),
    ('238', 'S', 'Nearby pumping',                    NULL),
    ('238', 'T', 'Nearby recently pumped',            NULL),
    ('238', 'V', 'Foreign substance present',         NULL),
    ('238', 'W', 'Well destroyed',                    NULL),
    ('238', 'X', 'Surface water effects',             NULL),
    ('238', 'Z', 'Other conditions',                  NULL),

    ('239', 'A', 'Airline measurement',                  'AIRLN'),
    ('239', 'B', 'Analog or graphic recorder',           'GRAPH'),
    ('239', 'C', 'Calibrated airline measurement',       'CAIRL'),
    ('239', 'E', 'Estimated',                            'ESTIM'),
    ('239', 'F', 'Transducer',                           'TRNSD'),
    ('239', 'G', 'Pressure-gage measurement',            'PGAGE'),
    ('239', 'H', 'Calibrated pressure-gage measurement', 'CPGAG'),
    ('239', 'L', 'Interpreted from geophysical logs',    'GLOGS'),
    ('239', 'M', 'Manometer',                            'MANOM'),
    ('239', 'N', 'Non-recording gage',                   'NRGAG'),
    ('239', 'O', 'Observed',                             'OBSRV'),
    ('239', 'R', 'Reported, method not known',           'RPTD'),
    ('239', 'S', 'Steel-tape measurement',               'STEEL'),
    ('239', 'T', 'Electric-tape measurement',            'ETAPE'),
    ('239', 'V', 'Calibrated electric-tape measurement', 'CETAP'),
    ('239', 'W', 'Calibrated electric-cable measurement', 'CECBL'),
    ('239', 'X', 'Uncalibrated electric-cable measurement', 'UECBL'),
    ('239', 'Z', 'Other method',                         'OTHER'),

    ('244', 'A', 'Reported by another government agency',                     NULL),
    ('244', 'D', 'From driller''s log or well schedule',                      NULL),
    ('244', 'G', 'Private geologist, consultant or university associate',    NULL),
    ('244', 'L', 'Interpreted from geophysical logs by the source agency',   NULL),
    ('244', 'M', 'Memory of owner, tenant, driller or other person',          NULL),
    ('244', 'O', 'Reported by owner of well',                                 NULL),
    ('244', 'R', 'Reported by a person other than owner, driller or agency', NULL),
    ('244', 'S', 'Measured by personnel of the reporting agency',             NULL),
    ('244', 'Z', 'Other source',                                              NULL),

    ('276', '0', 'Nearest foot',             NULL),
    ('276', '1', 'Nearest tenth of a foot',  NULL),
    ('276', '2', 'Nearest hundredth foot',   NULL),
    ('276', '9', 'Not to nearest foot',      NULL),

    ('858', 'Y', 'Ready for web',            NULL),
    ('858', 'N', 'Not ready for web',        NULL);

-- Quick lists. Several picks are joined with commas into fields of 20 to 50 characters, so entries are short.
INSERT INTO qlst_ProgramProject (qlst_nm, sel_fg, sort_index) VALUES
    ('COOP', 0, 1), ('FED', 0, 2), ('STATE', 0, 3), ('LOCAL', 0, 4), ('RESEARCH', 0, 5);

INSERT INTO qlst_bottle_type (qlst_nm, sel_fg, sort_index) VALUES
    ('1-L glass bottle', 0, 1), ('1-L polyethylene bottle', 0, 2), ('3-L polyethylene bottle', 0, 3),
    ('1-L FEP bottle', 0, 4), ('3-L FEP bag', 0, 5);

INSERT INTO qlst_gw_casing_mat (qlst_nm, sel_fg, sort_index) VALUES
    ('PVC', 0, 1), ('Steel', 0, 2), ('Stainless steel', 0, 3), ('Galvanized iron', 0, 4),
    ('Fiberglass', 0, 5), ('Concrete', 0, 6), ('Unknown', 0, 7);

INSERT INTO qlst_gw_clarity (qlst_nm, sel_fg, sort_index) VALUES
    ('Clear', 0, 1), ('Slightly turbid', 0, 2), ('Turbid', 0, 3), ('Very turbid', 0, 4), ('Cloudy', 0, 5),
    ('Milky', 0, 6);

INSERT INTO qlst_gw_color (qlst_nm, sel_fg, sort_index) VALUES
    ('Colorless', 0, 1), ('Yellow', 0, 2), ('Orange', 0, 3), ('Brown', 0, 4), ('Gray', 0, 5), ('Green', 0, 6),
    ('Black', 0, 7);

INSERT INTO qlst_gw_odor (qlst_nm, sel_fg, sort_index) VALUES
    ('None', 0, 1), ('Hydrogen sulfide', 0, 2), ('Petroleum', 0, 3), ('Chlorine', 0, 4), ('Musty', 0, 5),
    ('Sewage', 0, 6), ('Sweet', 0, 7);

INSERT INTO qlst_gw_pri_use (qlst_nm, sel_fg, sort_index) VALUES
    ('Domestic', 0, 1), ('Public supply', 0, 2), ('Irrigation', 0, 3), ('Stock', 0, 4), ('Industrial', 0, 5),
    ('Commercial', 0, 6), ('Observation', 0, 7), ('Unused', 0, 8), ('Other', 0, 9);

INSERT INTO qlst_gw_sampler_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Submersible pump', 0, 1), ('Peristaltic pump', 0, 2), ('Bladder pump', 0, 3), ('Piston pump', 0, 4),
    ('Production pump', 0, 5), ('Bailer', 0, 6);

INSERT INTO qlst_gw_well_type (qlst_nm, sel_fg, sort_index) VALUES
    ('Observation', 0, 1), ('Monitoring', 0, 2), ('Production', 0, 3), ('Drilled', 0, 4), ('Driven', 0, 5),
    ('Dug', 0, 6), ('Spring', 0, 7), ('Test hole', 0, 8);

INSERT INTO qlst_samp_pt_desc (qlst_nm, sel_fg, sort_index) VALUES
    ('Wellhead', 0, 1), ('Pump discharge line', 0, 2), ('Tap before pressure tank', 0, 3),
    ('Tap after pressure tank', 0, 4), ('Tap before treatment', 0, 5), ('Spring orifice', 0, 6);

INSERT INTO qlst_sampler_material (qlst_nm, sel_fg, sort_index) VALUES
    ('Stainless steel', 0, 1), ('PTFE', 0, 2), ('PVC', 0, 3), ('Polyethylene', 0, 4), ('Glass', 0, 5),
    ('Brass', 0, 6);

INSERT INTO qlst_supply_type (qlst_nm, sel_fg, sort_index) VALUES
    ('Sterile sample bottles', 0, 1), ('Membrane filters', 0, 2), ('Petri dishes', 0, 3),
    ('Dilution water', 0, 4), ('Buffered rinse water', 0, 5), ('Counting trays', 0, 6), ('Pipettes', 0, 7);

INSERT INTO qlst_sw_bottom_conditions (qlst_nm, sel_fg, sort_index) VALUES
    ('Sand', 0, 1), ('Gravel', 0, 2), ('Cobbles', 0, 3), ('Boulders', 0, 4), ('Silt', 0, 5), ('Clay', 0, 6),
    ('Bedrock', 0, 7), ('Organic debris', 0, 8), ('Aquatic vegetation', 0, 9);

INSERT INTO qlst_sw_color_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Clear', 0, 1), ('Tea-colored', 0, 2), ('Brown', 0, 3), ('Tan', 0, 4), ('Green', 0, 5), ('Gray', 0, 6),
    ('Muddy', 0, 7);

INSERT INTO qlst_sw_flow_type (qlst_nm, sel_fg, sort_index) VALUES
    ('Normal', 0, 1), ('Steady', 0, 2), ('Turbulent', 0, 3), ('Laminar', 0, 4), ('Pooled', 0, 5),
    ('Backwater', 0, 6), ('Tidal', 0, 7), ('No flow', 0, 8);

INSERT INTO qlst_sw_mixing_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Well mixed', 0, 1), ('Partially mixed', 0, 2), ('Poorly mixed', 0, 3), ('Stratified', 0, 4);

INSERT INTO qlst_sw_nozzle_size (qlst_nm, sel_fg, sort_index) VALUES
    ('3/16 inch', 0, 1), ('1/4 inch', 0, 2), ('5/16 inch', 0, 3);

INSERT INTO qlst_sw_samp_loc (qlst_nm, sel_fg, sort_index) VALUES
    ('Centroid of flow', 0, 1), ('Wading', 0, 2), ('Bridge, upstream side', 0, 3),
    ('Bridge, downstream side', 0, 4), ('Cableway', 0, 5), ('Boat', 0, 6), ('Bank', 0, 7);

INSERT INTO qlst_sw_sampler_info (qlst_nm, sel_fg, sort_index) VALUES
    ('DH-81', 0, 1), ('DH-95', 0, 2), ('D-95', 0, 3), ('D-77', 0, 4), ('Weighted bottle', 0, 5),
    ('Van Dorn', 0, 6), ('Grab', 0, 7);

INSERT INTO qlst_sw_splitter_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Churn splitter, 8 L', 0, 1), ('Churn splitter, 14 L', 0, 2), ('Cone splitter', 0, 3), ('None', 0, 4);

INSERT INTO qlst_sw_stage_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Stable, low', 0, 1), ('Stable, normal', 0, 2), ('Stable, high', 0, 3), ('Rising', 0, 4),
    ('Falling', 0, 5), ('Peak', 0, 6);

INSERT INTO qlst_sw_xset_info (qlst_nm, sel_fg, sort_index) VALUES
    ('Uniform', 0, 1), ('Irregular', 0, 2), ('Braided', 0, 3), ('Pools and riffles', 0, 4),
    ('Channelized', 0, 5);

INSERT INTO qlst_tube_material (qlst_nm, sel_fg, sort_index) VALUES
    ('PTFE', 0, 1), ('FEP-lined polyethylene', 0, 2), ('Polyethylene', 0, 3), ('PVC', 0, 4),
    ('Silicone', 0, 5), ('Stainless steel', 0, 6);

INSERT INTO qlst_weather_sky (qlst_nm, sel_fg, sort_index) VALUES
    ('Clear', 0, 1), ('Partly cloudy', 0, 2), ('Mostly cloudy', 0, 3), ('Overcast', 0, 4), ('Fog', 0, 5),
    ('Drizzle', 0, 6), ('Rain', 0, 7), ('Snow', 0, 8);

INSERT INTO qlst_weather_temp (qlst_nm, sel_fg, sort_index) VALUES
    ('Hot', 0, 1), ('Warm', 0, 2), ('Mild', 0, 3), ('Cool', 0, 4), ('Cold', 0, 5), ('Freezing', 0, 6);

INSERT INTO qlst_weather_wind (qlst_nm, sel_fg, sort_index) VALUES
    ('Calm', 0, 1), ('Light breeze', 0, 2), ('Breezy', 0, 3), ('Windy', 0, 4), ('Gusty', 0, 5),
    ('Strong wind', 0, 6);

-- Starter entries of the lab-request pick lists, so the pickers do not open empty; users edit them to their
-- laboratory's own codes. The projects, user codes, collectors and laboratory proposals stay empty: they
-- are the user's own and each picker can add to them.
INSERT INTO LU_ASR_LabSchedule (lab_sched, Description) VALUES
    ('MAJOR', 'Major ions, filtered'),
    ('NUTR',  'Nutrients, filtered'),
    ('TRACE', 'Trace elements, filtered'),
    ('VOC',   'Volatile organic compounds'),
    ('PEST',  'Pesticides, filtered');

INSERT INTO LU_ASR_LabCode (LabCode, Description) VALUES
    ('ALKLB',  'Alkalinity, laboratory titration'),
    ('PHLAB',  'pH, laboratory'),
    ('SCLAB',  'Specific conductance, laboratory'),
    ('TURLAB', 'Turbidity, laboratory'),
    ('TDS180', 'Dissolved solids, residue at 180 deg C');

INSERT INTO lu_ASR_Containers (container, Description) VALUES
    ('FA',  'Filtered, acidified with HNO3, polyethylene'),
    ('FU',  'Filtered, untreated, polyethylene'),
    ('RA',  'Raw, acidified with HNO3, polyethylene'),
    ('RU',  'Raw, untreated, polyethylene'),
    ('FCC', 'Filtered, chilled, brown polyethylene'),
    ('GCC', 'Glass, chilled');
