-- Default parameters, methods, valid pairs, fixed values, parameter families and the two default parameter maps.
--
-- The national tables (parm, meth, parm_meth, fxd) carry an early revision date on purpose: the quarterly
-- update takes every national row revised after the newest local date, so the first update replaces these
-- defaults with the national rows of the same codes and adds the rest.

-- ---------------------------------------------------------------------------------------------------------
-- Parameters
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx, parm_ds, parm_seq_nu, parm_rev_dt) VALUES
-- field parameters with a form of their own
('00010', 'Temperature, water', 'deg C', 'Temperature, water, degrees Celsius', 100, '2000-01-01 00:00:00'),
('00095', 'Specific conductance, water, unfiltered', 'uS/cm @25C', 'Specific conductance, water, unfiltered, microsiemens per centimeter at 25 degrees Celsius', 110, '2000-01-01 00:00:00'),
('00400', 'pH, water, unfiltered, field', 'std units', 'pH, water, unfiltered, field, standard units', 120, '2000-01-01 00:00:00'),
('00300', 'Dissolved oxygen', 'mg/l', 'Dissolved oxygen, water, unfiltered, milligrams per liter', 130, '2000-01-01 00:00:00'),
('00301', 'Dissolved oxygen, percent of saturation', '% saturatn', 'Dissolved oxygen, water, unfiltered, percent of saturation', 131, '2000-01-01 00:00:00'),
('00025', 'Barometric pressure', 'mm Hg', 'Barometric pressure, millimeters of mercury', 140, '2000-01-01 00:00:00'),
('63680', 'Turbidity, FNU', 'FNU', 'Turbidity, water, unfiltered, monochrome near infra-red LED light, 780-900 nm, detection angle 90 +-2.5 degrees, formazin nephelometric units', 150, '2000-01-01 00:00:00'),
('63675', 'Turbidity, NTU', 'NTU', 'Turbidity, water, unfiltered, broad band light source (400-680 nm), detection angle 90 +-30 degrees, nephelometric turbidity units', 151, '2000-01-01 00:00:00'),
('99119', 'Hydrogen sulfide, field sniff test', 'mg/l', 'Hydrogen sulfide, water, unfiltered, field odor (sniff) test, presence or absence', 160, '2000-01-01 00:00:00'),
-- alkalinity titration results (codes fixed by the titration type, filtering, titrator and speciation)
('39086', 'Alkalinity, water, filtered, incremental titration, field', 'mg/l CaCO3', 'Alkalinity, water, filtered, incremental equivalence titration, field, milligrams per liter as calcium carbonate', 200, '2000-01-01 00:00:00'),
('29802', 'Alkalinity, water, filtered, Gran titration, field', 'mg/l CaCO3', 'Alkalinity, water, filtered, Gran titration, field, milligrams per liter as calcium carbonate', 201, '2000-01-01 00:00:00'),
('00419', 'ANC, water, unfiltered, incremental titration, field', 'mg/l CaCO3', 'Acid neutralizing capacity, water, unfiltered, incremental equivalence titration, field, milligrams per liter as calcium carbonate', 202, '2000-01-01 00:00:00'),
('29813', 'ANC, water, unfiltered, Gran titration, field', 'mg/l CaCO3', 'Acid neutralizing capacity, water, unfiltered, Gran titration, field, milligrams per liter as calcium carbonate', 203, '2000-01-01 00:00:00'),
('00453', 'Bicarbonate, water, filtered, incremental titration, field', 'mg/l', 'Bicarbonate, water, filtered, incremental equivalence titration, field, milligrams per liter', 210, '2000-01-01 00:00:00'),
('00450', 'Bicarbonate, water, unfiltered, incremental titration, field', 'mg/l', 'Bicarbonate, water, unfiltered, incremental equivalence titration, field, milligrams per liter', 211, '2000-01-01 00:00:00'),
('63786', 'Bicarbonate, water, filtered, Gran titration, field', 'mg/l', 'Bicarbonate, water, filtered, Gran titration, field, milligrams per liter', 212, '2000-01-01 00:00:00'),
('29797', 'Bicarbonate, water, unfiltered, Gran titration, field', 'mg/l', 'Bicarbonate, water, unfiltered, Gran titration, field, milligrams per liter', 213, '2000-01-01 00:00:00'),
('00452', 'Carbonate, water, filtered, incremental titration, field', 'mg/l', 'Carbonate, water, filtered, incremental equivalence titration, field, milligrams per liter', 220, '2000-01-01 00:00:00'),
('00447', 'Carbonate, water, unfiltered, incremental titration, field', 'mg/l', 'Carbonate, water, unfiltered, incremental equivalence titration, field, milligrams per liter', 221, '2000-01-01 00:00:00'),
('63788', 'Carbonate, water, filtered, Gran titration, field', 'mg/l', 'Carbonate, water, filtered, Gran titration, field, milligrams per liter', 222, '2000-01-01 00:00:00'),
('29798', 'Carbonate, water, unfiltered, Gran titration, field', 'mg/l', 'Carbonate, water, unfiltered, Gran titration, field, milligrams per liter', 223, '2000-01-01 00:00:00'),
-- microbiology
('31501', 'Total coliform, membrane filter, m-Endo', 'col/100 mL', 'Total coliform, water, membrane filter, m-Endo agar, 35 degrees Celsius, colonies per 100 milliliters', 300, '2000-01-01 00:00:00'),
('31625', 'Fecal coliform, membrane filter, m-FC', 'col/100 mL', 'Fecal coliform, water, 0.7-micron membrane filter, m-FC agar, 44.5 degrees Celsius, colonies per 100 milliliters', 301, '2000-01-01 00:00:00'),
('31633', 'E. coli, membrane filter, modified m-TEC', 'col/100 mL', 'Escherichia coli, water, membrane filter, modified m-TEC agar, colonies per 100 milliliters', 302, '2000-01-01 00:00:00'),
('31649', 'Enterococci, membrane filter, mEI', 'col/100 mL', 'Enterococci, water, membrane filter, mEI agar, 41 degrees Celsius, colonies per 100 milliliters', 303, '2000-01-01 00:00:00'),
('50569', 'Total coliform, defined substrate, MPN', 'MPN/100 mL', 'Total coliform, water, defined substrate technology, most probable number per 100 milliliters', 310, '2000-01-01 00:00:00'),
('50468', 'E. coli, defined substrate, MPN', 'MPN/100 mL', 'Escherichia coli, water, defined substrate technology, most probable number per 100 milliliters', 311, '2000-01-01 00:00:00'),
-- water level taken with a ground-water sample, by the level's reference
('72019', 'Depth to water level, feet below land surface', 'ft', 'Depth to water level, feet below land surface', 400, '2000-01-01 00:00:00'),
('61055', 'Depth to water level, feet below measuring point', 'ft', 'Depth to water level, feet below measuring point', 401, '2000-01-01 00:00:00'),
('62610', 'Groundwater level above NGVD 1929, feet', 'ft', 'Groundwater level above National Geodetic Vertical Datum of 1929, feet', 402, '2000-01-01 00:00:00'),
('62611', 'Groundwater level above NAVD 1988, feet', 'ft', 'Groundwater level above North American Vertical Datum of 1988, feet', 403, '2000-01-01 00:00:00'),
-- depths and positions
('00003', 'Sampling depth, feet', 'ft', 'Sampling depth, feet', 500, '2000-01-01 00:00:00'),
('00098', 'Sampling depth, meters', 'm', 'Sampling depth, meters', 501, '2000-01-01 00:00:00'),
('81903', 'Depth to bottom of water body, feet', 'ft', 'Depth to bottom of water body at sampling location, feet', 510, '2000-01-01 00:00:00'),
('00009', 'Location in cross section, ft from left bank', 'ft', 'Location in cross section, distance from left bank looking downstream, feet', 520, '2000-01-01 00:00:00'),
('72103', 'Location in cross section, ft from right bank', 'ft', 'Location in cross section, distance from right bank looking downstream, feet', 521, '2000-01-01 00:00:00'),
-- stream and weather readings of a cross section
('00061', 'Discharge, instantaneous', 'ft3/s', 'Discharge, instantaneous, cubic feet per second', 600, '2000-01-01 00:00:00'),
('00065', 'Gage height', 'ft', 'Gage height, feet', 610, '2000-01-01 00:00:00'),
('00020', 'Temperature, air', 'deg C', 'Temperature, air, degrees Celsius', 620, '2000-01-01 00:00:00'),
-- well pumping, stored by key or in the purge log
('00059', 'Flow rate, instantaneous', 'gal/min', 'Flow rate of well, instantaneous, gallons per minute', 700, '2000-01-01 00:00:00'),
('72004', 'Pump or flow period prior to sampling', 'minutes', 'Pump or flow period prior to sampling, minutes', 701, '2000-01-01 00:00:00'),
('72040', 'Drawdown', 'ft', 'Well drawdown during pumping, feet', 702, '2000-01-01 00:00:00'),
-- field observations, 0 none to 4 extreme
('01300', 'Oil and grease, severity', 'code', 'Oil and grease, water, visual, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 800, '2000-01-01 00:00:00'),
('01305', 'Detergent suds, severity', 'code', 'Detergent suds, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 801, '2000-01-01 00:00:00'),
('01310', 'Gas bubbles, severity', 'code', 'Gas bubbles, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 802, '2000-01-01 00:00:00'),
('01315', 'Sludge, floating, severity', 'code', 'Sludge, floating, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 803, '2000-01-01 00:00:00'),
('01320', 'Garbage, floating, severity', 'code', 'Garbage, floating, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 804, '2000-01-01 00:00:00'),
('01325', 'Algae, floating, severity', 'code', 'Algae, floating mats, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 805, '2000-01-01 00:00:00'),
('01330', 'Odor, atmospheric, severity', 'code', 'Odor, atmospheric, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 806, '2000-01-01 00:00:00'),
('01340', 'Fish, dead, severity', 'code', 'Fish, dead, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 807, '2000-01-01 00:00:00'),
('01345', 'Debris, floating, severity', 'code', 'Debris, floating, water, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 808, '2000-01-01 00:00:00'),
('01350', 'Turbidity, visual, severity', 'code', 'Turbidity, water, visual, severity (0 none, 1 mild, 2 moderate, 3 serious, 4 extreme)', 809, '2000-01-01 00:00:00'),
-- lots of reagents, blank waters, filters and standards (the value stored is the lot's national id)
('99156', 'Hydrochloric acid (6N) preservative, lot number', 'lot no.', 'Hydrochloric acid (6N) preservative, lot number', 900, '2000-01-01 00:00:00'),
('99157', 'Sulfuric acid (4.5N) preservative, lot number', 'lot no.', 'Sulfuric acid (4.5N) preservative, lot number', 901, '2000-01-01 00:00:00'),
('99159', 'Nitric acid (7.5N) preservative, lot number', 'lot no.', 'Nitric acid (7.5N HNO3) preservative, lot number', 902, '2000-01-01 00:00:00'),
('99160', 'Sulfuric acid titrant, lot number', 'lot no.', 'Sulfuric acid titrant for alkalinity, lot number', 903, '2000-01-01 00:00:00'),
('99200', 'Inorganic blank water, lot number', 'lot no.', 'Inorganic blank water, lot number', 910, '2000-01-01 00:00:00'),
('99201', 'Inorganic blank water, second lot number', 'lot no.', 'Inorganic blank water, second lot number', 911, '2000-01-01 00:00:00'),
('99202', 'Organic blank water, lot number', 'lot no.', 'Organic blank water, lot number', 912, '2000-01-01 00:00:00'),
('99203', 'Pesticide blank water, second lot number', 'lot no.', 'Pesticide-grade blank water, second lot number', 913, '2000-01-01 00:00:00'),
('99204', 'Universal blank water, lot number', 'lot no.', 'Universal blank water, lot number', 914, '2000-01-01 00:00:00'),
('99205', 'VOC/pesticide blank water, second lot number', 'lot no.', 'Volatile-organic and pesticide-grade blank water, second lot number', 915, '2000-01-01 00:00:00'),
('99206', 'Filter, lot number', 'lot no.', 'Filter (capsule or disk) used for the sample, lot number', 920, '2000-01-01 00:00:00'),
('99211', 'pH 4 buffer, lot number', 'lot no.', 'pH 4 calibration buffer, lot number', 930, '2000-01-01 00:00:00'),
('99212', 'pH 7 buffer, lot number', 'lot no.', 'pH 7 calibration buffer, lot number', 931, '2000-01-01 00:00:00'),
('99213', 'pH 10 buffer, lot number', 'lot no.', 'pH 10 calibration buffer, lot number', 932, '2000-01-01 00:00:00'),
('99220', 'Specific conductance standard, lot number', 'lot no.', 'Specific conductance calibration standard, lot number', 940, '2000-01-01 00:00:00'),
-- coded and typed parameters of a sample (qw_sample_fxd_parm)
('50280', 'Purpose of site visit', 'code', 'Purpose of site visit (code)', 1000, '2000-01-01 00:00:00'),
('71999', 'Sample purpose', 'code', 'Sample purpose (code)', 1001, '2000-01-01 00:00:00'),
('82398', 'Sampling method', 'code', 'Sampling method (code)', 1002, '2000-01-01 00:00:00'),
('84164', 'Sampler type', 'code', 'Sampler type (code)', 1003, '2000-01-01 00:00:00'),
('72005', 'Sample source', 'code', 'Sample source (code)', 1004, '2000-01-01 00:00:00'),
('72006', 'Sampling condition', 'code', 'Sampling condition (code)', 1005, '2000-01-01 00:00:00'),
('84171', 'Sample splitter type', 'code', 'Sample splitter type (code)', 1006, '2000-01-01 00:00:00'),
('84182', 'Sampler bag or bottle material', 'code', 'Sampler bag or bottle material (code)', 1007, '2000-01-01 00:00:00'),
('72219', 'Sampler nozzle material', 'code', 'Sampler nozzle material (code)', 1008, '2000-01-01 00:00:00'),
('72220', 'Sampler nozzle diameter', 'code', 'Sampler nozzle diameter (code)', 1009, '2000-01-01 00:00:00'),
('00041', 'Weather', 'code', 'Weather (code)', 1010, '2000-01-01 00:00:00'),
('00032', 'Cloud cover', 'percent', 'Cloud cover, percent', 1011, '2000-01-01 00:00:00'),
('00035', 'Wind velocity', 'mph', 'Wind velocity, miles per hour', 1012, '2000-01-01 00:00:00'),
('72053', 'Days since last significant rainfall', 'days', 'Days since last precipitation event of significance', 1013, '2000-01-01 00:00:00'),
('99100', 'Blank, type of solution', 'code', 'Blank, type of solution (code)', 1100, '2000-01-01 00:00:00'),
('99101', 'Blank, source of solution', 'code', 'Blank, source of solution (code)', 1101, '2000-01-01 00:00:00'),
('99102', 'Blank, type of sample', 'code', 'Blank sample type (code)', 1102, '2000-01-01 00:00:00'),
('99103', 'Reference material source', 'code', 'Reference material source (code)', 1103, '2000-01-01 00:00:00'),
('99104', 'Reference material or spike source number', 'text', 'Reference material or spike solution source, code number as given by the supplier', 1104, '2000-01-01 00:00:00'),
('99105', 'Replicate, type', 'code', 'Replicate type (code)', 1105, '2000-01-01 00:00:00'),
('99106', 'Spike, type', 'code', 'Spike type (code)', 1106, '2000-01-01 00:00:00'),
('99107', 'Spike, source', 'code', 'Spike solution source (code)', 1107, '2000-01-01 00:00:00'),
('99108', 'Spike volume', 'mL', 'Spike solution volume, milliliters', 1108, '2000-01-01 00:00:00'),
('99111', 'QC data type associated with sample', 'code', 'Type of quality-control data associated with the sample (code)', 1111, '2000-01-01 00:00:00'),
('99112', 'Purpose of topical QC data', 'code', 'Purpose of topical quality-control data (code)', 1112, '2000-01-01 00:00:00');

-- ---------------------------------------------------------------------------------------------------------
-- Methods
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO meth (meth_cd, meth_nm, meth_ds, meth_rev_dt) VALUES
('THM01', 'Thermistor', 'Temperature, thermistor of a field meter or sonde', '2000-01-01 00:00:00'),
('THM02', 'Thermometer, liquid-in-glass', 'Temperature, liquid-in-glass thermometer', '2000-01-01 00:00:00'),
('THM03', 'Thermometer, digital', 'Temperature, hand-held digital thermometer', '2000-01-01 00:00:00'),
('SC001', 'Conductivity cell, automatic temperature compensation', 'Specific conductance, conductivity cell of a field meter with automatic temperature compensation to 25 degrees Celsius', '2000-01-01 00:00:00'),
('SC002', 'Conductivity cell, manual temperature correction', 'Specific conductance, conductivity cell without temperature compensation, corrected to 25 degrees Celsius by hand', '2000-01-01 00:00:00'),
('PH001', 'Electrode, field meter', 'pH, glass or combination electrode of a field meter', '2000-01-01 00:00:00'),
('PH002', 'Electrode, low ionic strength', 'pH, electrode for water of low ionic strength', '2000-01-01 00:00:00'),
('LUMIN', 'Luminescent sensor', 'Dissolved oxygen, optical (luminescence quenching) sensor', '2000-01-01 00:00:00'),
('AMPER', 'Amperometric membrane sensor', 'Dissolved oxygen, amperometric (membrane, Clark-cell) sensor', '2000-01-01 00:00:00'),
('WINKL', 'Iodometric titration', 'Dissolved oxygen, iodometric (Winkler) titration', '2000-01-01 00:00:00'),
('BARO1', 'Barometer', 'Barometric pressure, aneroid or digital barometer', '2000-01-01 00:00:00'),
('BARO2', 'Barometric sensor of field meter', 'Barometric pressure, sensor built into a field meter', '2000-01-01 00:00:00'),
('TS213', 'Nephelometric, near-infrared light', 'Turbidity, near-infrared LED light source, one detector at 90 degrees', '2000-01-01 00:00:00'),
('TS087', 'Nephelometric, broad-band light', 'Turbidity, broad-band (tungsten) light source, one detector at 90 degrees', '2000-01-01 00:00:00'),
('SNIFF', 'Odor (sniff) test', 'Hydrogen sulfide, field odor test of a freshly collected sample', '2000-01-01 00:00:00'),
('TT056', 'Gran titration, digital titrator, filtered', 'Alkalinity, Gran titration with a digital titrator, filtered sample', '2000-01-01 00:00:00'),
('TT057', 'Gran titration, buret, filtered', 'Alkalinity, Gran titration with a buret, filtered sample', '2000-01-01 00:00:00'),
('TT058', 'Gran titration, digital titrator, unfiltered', 'Acid neutralizing capacity, Gran titration with a digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('TT059', 'Gran titration, buret, unfiltered', 'Acid neutralizing capacity, Gran titration with a buret, unfiltered sample', '2000-01-01 00:00:00'),
('TT061', 'Incremental equivalence, digital titrator, filtered', 'Alkalinity, incremental equivalence titration with a digital titrator, filtered sample', '2000-01-01 00:00:00'),
('TT062', 'Incremental equivalence, buret, filtered', 'Alkalinity, incremental equivalence titration with a buret, filtered sample', '2000-01-01 00:00:00'),
('TT065', 'Incremental equivalence, digital titrator, unfiltered', 'Acid neutralizing capacity, incremental equivalence titration with a digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('TT066', 'Incremental equivalence, buret, unfiltered', 'Acid neutralizing capacity, incremental equivalence titration with a buret, unfiltered sample', '2000-01-01 00:00:00'),
('SSM01', 'Simple mass balance, incremental, digital, filtered', 'Carbonate species by simple mass balance from an incremental equivalence titration, digital titrator, filtered sample', '2000-01-01 00:00:00'),
('SSM02', 'Simple mass balance, incremental, buret, filtered', 'Carbonate species by simple mass balance from an incremental equivalence titration, buret, filtered sample', '2000-01-01 00:00:00'),
('SSM03', 'Simple mass balance, Gran, digital, filtered', 'Carbonate species by simple mass balance from a Gran titration, digital titrator, filtered sample', '2000-01-01 00:00:00'),
('SSM04', 'Simple mass balance, Gran, buret, filtered', 'Carbonate species by simple mass balance from a Gran titration, buret, filtered sample', '2000-01-01 00:00:00'),
('SSM09', 'Simple mass balance, incremental, digital, unfiltered', 'Carbonate species by simple mass balance from an incremental equivalence titration, digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('SSM10', 'Simple mass balance, incremental, buret, unfiltered', 'Carbonate species by simple mass balance from an incremental equivalence titration, buret, unfiltered sample', '2000-01-01 00:00:00'),
('SSM11', 'Simple mass balance, Gran, digital, unfiltered', 'Carbonate species by simple mass balance from a Gran titration, digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('SSM12', 'Simple mass balance, Gran, buret, unfiltered', 'Carbonate species by simple mass balance from a Gran titration, buret, unfiltered sample', '2000-01-01 00:00:00'),
('ASM01', 'Advanced speciation, incremental, digital, filtered', 'Carbonate species by advanced speciation from an incremental equivalence titration, digital titrator, filtered sample', '2000-01-01 00:00:00'),
('ASM02', 'Advanced speciation, incremental, buret, filtered', 'Carbonate species by advanced speciation from an incremental equivalence titration, buret, filtered sample', '2000-01-01 00:00:00'),
('ASM03', 'Advanced speciation, Gran, digital, filtered', 'Carbonate species by advanced speciation from a Gran titration, digital titrator, filtered sample', '2000-01-01 00:00:00'),
('ASM04', 'Advanced speciation, Gran, buret, filtered', 'Carbonate species by advanced speciation from a Gran titration, buret, filtered sample', '2000-01-01 00:00:00'),
('ASM09', 'Advanced speciation, incremental, digital, unfiltered', 'Carbonate species by advanced speciation from an incremental equivalence titration, digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('ASM10', 'Advanced speciation, incremental, buret, unfiltered', 'Carbonate species by advanced speciation from an incremental equivalence titration, buret, unfiltered sample', '2000-01-01 00:00:00'),
('ASM11', 'Advanced speciation, Gran, digital, unfiltered', 'Carbonate species by advanced speciation from a Gran titration, digital titrator, unfiltered sample', '2000-01-01 00:00:00'),
('ASM12', 'Advanced speciation, Gran, buret, unfiltered', 'Carbonate species by advanced speciation from a Gran titration, buret, unfiltered sample', '2000-01-01 00:00:00'),
('MFTC1', 'Membrane filter, m-Endo agar', 'Total coliform, membrane filtration on m-Endo agar, 22-24 hours at 35 degrees Celsius', '2000-01-01 00:00:00'),
('MFFC1', 'Membrane filter, m-FC agar', 'Fecal coliform, membrane filtration on m-FC agar, 22-24 hours at 44.5 degrees Celsius', '2000-01-01 00:00:00'),
('MFEC1', 'Membrane filter, modified m-TEC agar', 'Escherichia coli, membrane filtration on modified m-TEC agar, 2 hours at 35 then 22 hours at 44.5 degrees Celsius', '2000-01-01 00:00:00'),
('MFEN1', 'Membrane filter, mEI agar', 'Enterococci, membrane filtration on mEI agar, 24 hours at 41 degrees Celsius', '2000-01-01 00:00:00'),
('DST01', 'Defined substrate, MPN tray', 'Defined substrate technology in a sealed multi-well tray, most probable number from positive large and small wells', '2000-01-01 00:00:00'),
-- water-level methods: the national methods of the level's method-of-measurement codes
('AIRLN', 'Airline', 'Water level, airline measurement', '2000-01-01 00:00:00'),
('CAIRL', 'Calibrated airline', 'Water level, calibrated airline measurement', '2000-01-01 00:00:00'),
('GRAPH', 'Analog or graphic recorder', 'Water level, analog or graphic recorder', '2000-01-01 00:00:00'),
('TRNSD', 'Pressure transducer', 'Water level, submerged pressure transducer', '2000-01-01 00:00:00'),
('PGAGE', 'Pressure gage', 'Water level, pressure-gage measurement', '2000-01-01 00:00:00'),
('CPGAG', 'Calibrated pressure gage', 'Water level, calibrated pressure-gage measurement', '2000-01-01 00:00:00'),
('GLOGS', 'Geophysical logs', 'Water level interpreted from geophysical logs', '2000-01-01 00:00:00'),
('MANOM', 'Manometer', 'Water level, manometer measurement', '2000-01-01 00:00:00'),
('NRGAG', 'Non-recording gage', 'Water level, non-recording gage', '2000-01-01 00:00:00'),
('STEEL', 'Steel tape', 'Water level, graduated steel tape', '2000-01-01 00:00:00'),
('ETAPE', 'Electric tape', 'Water level, electric tape', '2000-01-01 00:00:00'),
('CETAP', 'Calibrated electric tape', 'Water level, calibrated electric tape', '2000-01-01 00:00:00'),
('CECBL', 'Calibrated electric cable', 'Water level, calibrated electric cable', '2000-01-01 00:00:00'),
('UECBL', 'Uncalibrated electric cable', 'Water level, uncalibrated electric cable', '2000-01-01 00:00:00'),
('RPTD', 'Reported', 'Reported by another party, method not known', '2000-01-01 00:00:00'),
('OTHER', 'Other method', 'Other method, described in the comment', '2000-01-01 00:00:00'),
('ESTIM', 'Estimated', 'Estimated, not measured', '2000-01-01 00:00:00'),
('OBSRV', 'Observed', 'Observed in the field (a level seen at the well, or a condition rated by sight or smell)', '2000-01-01 00:00:00'),
('SOUND', 'Sounding rod, line or tape', 'Depth measured with a sounding rod, weighted line or tape', '2000-01-01 00:00:00'),
('ACOUS', 'Acoustic depth sounder', 'Depth measured with an acoustic depth sounder', '2000-01-01 00:00:00'),
('CALCD', 'Calculated', 'Calculated from other measurements', '2000-01-01 00:00:00'),
('TAGLN', 'Tagline or measured distance', 'Distance measured with a tagline, tape or range finder', '2000-01-01 00:00:00'),
('QCMTR', 'Current meter', 'Discharge measured with a current meter', '2000-01-01 00:00:00'),
('QADCP', 'Acoustic Doppler', 'Discharge measured with an acoustic Doppler current profiler or velocimeter', '2000-01-01 00:00:00'),
('QRATG', 'Stage-discharge rating', 'Discharge computed from gage height and the stage-discharge rating', '2000-01-01 00:00:00'),
('GHSTF', 'Staff gage', 'Gage height read from a staff gage', '2000-01-01 00:00:00'),
('GHWWG', 'Wire-weight gage', 'Gage height read from a wire-weight gage', '2000-01-01 00:00:00'),
('GHRCD', 'Stage recorder', 'Gage height read from the stage recorder of the station', '2000-01-01 00:00:00'),
('LOTNM', 'Lot number', 'Lot number of the reagent, blank water, filter or standard used', '2000-01-01 00:00:00');

-- ---------------------------------------------------------------------------------------------------------
-- Valid parameter-method pairs ("Y" marks a valid pair)
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg, parm_meth_rev_dt) VALUES
('00010', 'THM01', 'Y', '2000-01-01 00:00:00'),
('00010', 'THM02', 'Y', '2000-01-01 00:00:00'),
('00010', 'THM03', 'Y', '2000-01-01 00:00:00'),
('00020', 'THM01', 'Y', '2000-01-01 00:00:00'),
('00020', 'THM02', 'Y', '2000-01-01 00:00:00'),
('00020', 'THM03', 'Y', '2000-01-01 00:00:00'),
('00095', 'SC001', 'Y', '2000-01-01 00:00:00'),
('00095', 'SC002', 'Y', '2000-01-01 00:00:00'),
('00400', 'PH001', 'Y', '2000-01-01 00:00:00'),
('00400', 'PH002', 'Y', '2000-01-01 00:00:00'),
('00300', 'LUMIN', 'Y', '2000-01-01 00:00:00'),
('00300', 'AMPER', 'Y', '2000-01-01 00:00:00'),
('00300', 'WINKL', 'Y', '2000-01-01 00:00:00'),
('00301', 'LUMIN', 'Y', '2000-01-01 00:00:00'),
('00301', 'AMPER', 'Y', '2000-01-01 00:00:00'),
('00025', 'BARO1', 'Y', '2000-01-01 00:00:00'),
('00025', 'BARO2', 'Y', '2000-01-01 00:00:00'),
('63680', 'TS213', 'Y', '2000-01-01 00:00:00'),
('63675', 'TS087', 'Y', '2000-01-01 00:00:00'),
('99119', 'SNIFF', 'Y', '2000-01-01 00:00:00'),
-- alkalinity: first result by titration and titrator, bicarbonate and carbonate by speciation
('39086', 'TT061', 'Y', '2000-01-01 00:00:00'),
('39086', 'TT062', 'Y', '2000-01-01 00:00:00'),
('00419', 'TT065', 'Y', '2000-01-01 00:00:00'),
('00419', 'TT066', 'Y', '2000-01-01 00:00:00'),
('29802', 'TT056', 'Y', '2000-01-01 00:00:00'),
('29802', 'TT057', 'Y', '2000-01-01 00:00:00'),
('29813', 'TT058', 'Y', '2000-01-01 00:00:00'),
('29813', 'TT059', 'Y', '2000-01-01 00:00:00'),
('00453', 'SSM01', 'Y', '2000-01-01 00:00:00'),
('00453', 'ASM01', 'Y', '2000-01-01 00:00:00'),
('00453', 'SSM02', 'Y', '2000-01-01 00:00:00'),
('00453', 'ASM02', 'Y', '2000-01-01 00:00:00'),
('00452', 'SSM01', 'Y', '2000-01-01 00:00:00'),
('00452', 'ASM01', 'Y', '2000-01-01 00:00:00'),
('00452', 'SSM02', 'Y', '2000-01-01 00:00:00'),
('00452', 'ASM02', 'Y', '2000-01-01 00:00:00'),
('00450', 'SSM09', 'Y', '2000-01-01 00:00:00'),
('00450', 'ASM09', 'Y', '2000-01-01 00:00:00'),
('00450', 'SSM10', 'Y', '2000-01-01 00:00:00'),
('00450', 'ASM10', 'Y', '2000-01-01 00:00:00'),
('00447', 'SSM09', 'Y', '2000-01-01 00:00:00'),
('00447', 'ASM09', 'Y', '2000-01-01 00:00:00'),
('00447', 'SSM10', 'Y', '2000-01-01 00:00:00'),
('00447', 'ASM10', 'Y', '2000-01-01 00:00:00'),
('63786', 'SSM03', 'Y', '2000-01-01 00:00:00'),
('63786', 'ASM03', 'Y', '2000-01-01 00:00:00'),
('63786', 'SSM04', 'Y', '2000-01-01 00:00:00'),
('63786', 'ASM04', 'Y', '2000-01-01 00:00:00'),
('63788', 'SSM03', 'Y', '2000-01-01 00:00:00'),
('63788', 'ASM03', 'Y', '2000-01-01 00:00:00'),
('63788', 'SSM04', 'Y', '2000-01-01 00:00:00'),
('63788', 'ASM04', 'Y', '2000-01-01 00:00:00'),
('29797', 'SSM11', 'Y', '2000-01-01 00:00:00'),
('29797', 'ASM11', 'Y', '2000-01-01 00:00:00'),
('29797', 'SSM12', 'Y', '2000-01-01 00:00:00'),
('29797', 'ASM12', 'Y', '2000-01-01 00:00:00'),
('29798', 'SSM11', 'Y', '2000-01-01 00:00:00'),
('29798', 'ASM11', 'Y', '2000-01-01 00:00:00'),
('29798', 'SSM12', 'Y', '2000-01-01 00:00:00'),
('29798', 'ASM12', 'Y', '2000-01-01 00:00:00'),
-- microbiology
('31501', 'MFTC1', 'Y', '2000-01-01 00:00:00'),
('31625', 'MFFC1', 'Y', '2000-01-01 00:00:00'),
('31633', 'MFEC1', 'Y', '2000-01-01 00:00:00'),
('31649', 'MFEN1', 'Y', '2000-01-01 00:00:00'),
('50569', 'DST01', 'Y', '2000-01-01 00:00:00'),
('50468', 'DST01', 'Y', '2000-01-01 00:00:00'),
-- depths, positions, stream readings
('00003', 'SOUND', 'Y', '2000-01-01 00:00:00'),
('00003', 'CALCD', 'Y', '2000-01-01 00:00:00'),
('00003', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('00098', 'SOUND', 'Y', '2000-01-01 00:00:00'),
('00098', 'CALCD', 'Y', '2000-01-01 00:00:00'),
('00098', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('81903', 'SOUND', 'Y', '2000-01-01 00:00:00'),
('81903', 'ACOUS', 'Y', '2000-01-01 00:00:00'),
('81903', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('00009', 'TAGLN', 'Y', '2000-01-01 00:00:00'),
('00009', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('72103', 'TAGLN', 'Y', '2000-01-01 00:00:00'),
('72103', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('00061', 'QCMTR', 'Y', '2000-01-01 00:00:00'),
('00061', 'QADCP', 'Y', '2000-01-01 00:00:00'),
('00061', 'QRATG', 'Y', '2000-01-01 00:00:00'),
('00061', 'ESTIM', 'Y', '2000-01-01 00:00:00'),
('00065', 'GHSTF', 'Y', '2000-01-01 00:00:00'),
('00065', 'GHWWG', 'Y', '2000-01-01 00:00:00'),
('00065', 'GHRCD', 'Y', '2000-01-01 00:00:00'),
-- field observations
('01300', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01305', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01310', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01315', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01320', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01325', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01330', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01340', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01345', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
('01350', 'OBSRV', 'Y', '2000-01-01 00:00:00'),
-- lots
('99156', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99157', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99159', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99160', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99200', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99201', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99202', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99203', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99204', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99205', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99206', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99211', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99212', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99213', 'LOTNM', 'Y', '2000-01-01 00:00:00'),
('99220', 'LOTNM', 'Y', '2000-01-01 00:00:00');

-- Water level: every measuring method with every reference (the level is reported under the method of
-- its method-of-measurement code, whatever its reference).
INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg, parm_meth_rev_dt)
SELECT p.parm_cd, m.meth_cd, 'Y', '2000-01-01 00:00:00'
FROM parm p, meth m
WHERE p.parm_cd IN ('72019', '61055', '62610', '62611')
  AND m.meth_cd IN ('AIRLN', 'CAIRL', 'GRAPH', 'TRNSD', 'PGAGE', 'CPGAG', 'GLOGS', 'MANOM', 'NRGAG', 'STEEL',
                    'ETAPE', 'CETAP', 'CECBL', 'UECBL', 'RPTD', 'OTHER', 'ESTIM', 'OBSRV')
ORDER BY p.parm_seq_nu, m.meth_cd;

-- ---------------------------------------------------------------------------------------------------------
-- Fixed values of coded parameters. A name must be unique within its parameter: the forms find the value
-- by its name. 00032, 00035, 72053, 99104 and 99108 are typed values and have none.
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO fxd (parm_cd, fxd_va, fxd_nm, favorite, fxd_rev_dt) VALUES
('50280', '1001', 'Routine scheduled visit', 0, '2000-01-01 00:00:00'),
('50280', '1002', 'Storm or high-flow event', 0, '2000-01-01 00:00:00'),
('50280', '1003', 'Low-flow visit', 0, '2000-01-01 00:00:00'),
('50280', '1004', 'Synoptic survey', 0, '2000-01-01 00:00:00'),
('50280', '1005', 'Quality-control visit', 0, '2000-01-01 00:00:00'),
('50280', '1006', 'Site reconnaissance', 0, '2000-01-01 00:00:00'),
('50280', '1099', 'Other purpose', 0, '2000-01-01 00:00:00'),
('71999', '10', 'Routine sample', 0, '2000-01-01 00:00:00'),
('71999', '15', 'Project or special study', 0, '2000-01-01 00:00:00'),
('71999', '20', 'Network station', 0, '2000-01-01 00:00:00'),
('71999', '25', 'Reference (benchmark) site', 0, '2000-01-01 00:00:00'),
('71999', '30', 'Event sample', 0, '2000-01-01 00:00:00'),
('71999', '40', 'Low-flow sample', 0, '2000-01-01 00:00:00'),
('71999', '50', 'Quality-control sample', 0, '2000-01-01 00:00:00'),
('71999', '90', 'Other purpose', 0, '2000-01-01 00:00:00'),
-- "50" is the sampling method the well-purge and cross-section logs code their readings with.
('82398', '10', 'Equal width increment (EWI)', 0, '2000-01-01 00:00:00'),
('82398', '20', 'Equal discharge increment (EDI)', 0, '2000-01-01 00:00:00'),
('82398', '30', 'Single vertical', 0, '2000-01-01 00:00:00'),
('82398', '40', 'Multiple verticals', 0, '2000-01-01 00:00:00'),
('82398', '50', 'Point sample', 0, '2000-01-01 00:00:00'),
('82398', '55', 'Composite of point samples', 0, '2000-01-01 00:00:00'),
('82398', '60', 'Weighted bottle', 0, '2000-01-01 00:00:00'),
('82398', '70', 'Grab sample (dip)', 0, '2000-01-01 00:00:00'),
('82398', '80', 'Discharge integrated, centroid', 0, '2000-01-01 00:00:00'),
('82398', '4010', 'Thief sample', 0, '2000-01-01 00:00:00'),
('82398', '4020', 'Open-top bailer', 0, '2000-01-01 00:00:00'),
('82398', '4025', 'Double check-valve bailer', 0, '2000-01-01 00:00:00'),
('82398', '4030', 'Suction pump', 0, '2000-01-01 00:00:00'),
('82398', '4035', 'Submersible centrifugal pump', 0, '2000-01-01 00:00:00'),
('82398', '4040', 'Submersible positive-displacement pump', 0, '2000-01-01 00:00:00'),
('82398', '4050', 'Bladder pump', 0, '2000-01-01 00:00:00'),
('82398', '4080', 'Peristaltic pump', 0, '2000-01-01 00:00:00'),
('82398', '4100', 'Flowing well', 0, '2000-01-01 00:00:00'),
('82398', '8010', 'Other method', 0, '2000-01-01 00:00:00'),
('84164', '3010', 'Depth-integrating sampler, hand-held', 0, '2000-01-01 00:00:00'),
('84164', '3020', 'Depth-integrating sampler, cable-suspended', 0, '2000-01-01 00:00:00'),
('84164', '3030', 'Point-integrating sampler', 0, '2000-01-01 00:00:00'),
('84164', '3040', 'Bag sampler', 0, '2000-01-01 00:00:00'),
('84164', '3060', 'Weighted-bottle sampler', 0, '2000-01-01 00:00:00'),
('84164', '3070', 'Open-mouth bottle (grab)', 0, '2000-01-01 00:00:00'),
('84164', '4010', 'Thief sampler', 0, '2000-01-01 00:00:00'),
('84164', '4020', 'Open-top bailer', 0, '2000-01-01 00:00:00'),
('84164', '4025', 'Double check-valve bailer', 0, '2000-01-01 00:00:00'),
('84164', '4030', 'Suction-lift pump', 0, '2000-01-01 00:00:00'),
('84164', '4035', 'Submersible centrifugal pump', 0, '2000-01-01 00:00:00'),
('84164', '4040', 'Submersible positive-displacement pump', 0, '2000-01-01 00:00:00'),
('84164', '4050', 'Bladder pump', 0, '2000-01-01 00:00:00'),
('84164', '4080', 'Peristaltic pump', 0, '2000-01-01 00:00:00'),
('84164', '4100', 'Flowing well, no pump', 0, '2000-01-01 00:00:00'),
('84164', '8010', 'Other sampler', 0, '2000-01-01 00:00:00'),
('72005', '1', 'Well, pumped from screened or open interval', 0, '2000-01-01 00:00:00'),
('72005', '2', 'Well, water standing in casing', 0, '2000-01-01 00:00:00'),
('72005', '3', 'Spring', 0, '2000-01-01 00:00:00'),
('72005', '4', 'Tap before any treatment', 0, '2000-01-01 00:00:00'),
('72005', '5', 'Tap after treatment', 0, '2000-01-01 00:00:00'),
('72005', '6', 'Holding tank', 0, '2000-01-01 00:00:00'),
('72005', '9', 'Other source', 0, '2000-01-01 00:00:00'),
('72006', '1', 'Pumping', 0, '2000-01-01 00:00:00'),
('72006', '2', 'Flowing', 0, '2000-01-01 00:00:00'),
('72006', '3', 'Static', 0, '2000-01-01 00:00:00'),
('72006', '4', 'Recently pumped', 0, '2000-01-01 00:00:00'),
('72006', '5', 'Nearby well pumping', 0, '2000-01-01 00:00:00'),
('72006', '6', 'Nearby well recently pumped', 0, '2000-01-01 00:00:00'),
('72006', '9', 'Other condition', 0, '2000-01-01 00:00:00'),
('84171', '10', 'Cone splitter', 0, '2000-01-01 00:00:00'),
('84171', '20', 'Churn splitter, 8 liter', 0, '2000-01-01 00:00:00'),
('84171', '30', 'Churn splitter, 14 liter', 0, '2000-01-01 00:00:00'),
('84171', '50', 'Not split', 0, '2000-01-01 00:00:00'),
('84171', '90', 'Other splitter', 0, '2000-01-01 00:00:00'),
('84182', '10', 'Glass', 0, '2000-01-01 00:00:00'),
('84182', '20', 'Polyethylene', 0, '2000-01-01 00:00:00'),
('84182', '30', 'Fluorocarbon polymer', 0, '2000-01-01 00:00:00'),
('84182', '40', 'Polypropylene', 0, '2000-01-01 00:00:00'),
('84182', '50', 'Stainless steel', 0, '2000-01-01 00:00:00'),
('84182', '90', 'Other material', 0, '2000-01-01 00:00:00'),
('72219', '1', 'Brass', 0, '2000-01-01 00:00:00'),
('72219', '2', 'Plastic', 0, '2000-01-01 00:00:00'),
('72219', '3', 'Fluorocarbon polymer', 0, '2000-01-01 00:00:00'),
('72219', '4', 'Stainless steel', 0, '2000-01-01 00:00:00'),
('72219', '9', 'Other material', 0, '2000-01-01 00:00:00'),
('72220', '3', '3/16 inch', 0, '2000-01-01 00:00:00'),
('72220', '4', '1/4 inch', 0, '2000-01-01 00:00:00'),
('72220', '5', '5/16 inch', 0, '2000-01-01 00:00:00'),
('72220', '6', '3/8 inch', 0, '2000-01-01 00:00:00'),
('00041', '0', 'Clear or scattered clouds', 0, '2000-01-01 00:00:00'),
('00041', '1', 'Partly cloudy', 0, '2000-01-01 00:00:00'),
('00041', '2', 'Overcast', 0, '2000-01-01 00:00:00'),
('00041', '3', 'Blowing dust, sand or snow', 0, '2000-01-01 00:00:00'),
('00041', '4', 'Fog or thick haze', 0, '2000-01-01 00:00:00'),
('00041', '5', 'Drizzle', 0, '2000-01-01 00:00:00'),
('00041', '6', 'Rain', 0, '2000-01-01 00:00:00'),
('00041', '7', 'Snow, or rain and snow', 0, '2000-01-01 00:00:00'),
('00041', '8', 'Showers', 0, '2000-01-01 00:00:00'),
('00041', '9', 'Thunderstorm', 0, '2000-01-01 00:00:00'),
('99100', '10', 'Inorganic blank water', 0, '2000-01-01 00:00:00'),
('99100', '20', 'Organic blank water', 0, '2000-01-01 00:00:00'),
('99100', '30', 'Universal blank water', 0, '2000-01-01 00:00:00'),
('99100', '40', 'VOC/pesticide blank water', 0, '2000-01-01 00:00:00'),
('99100', '90', 'Other solution', 0, '2000-01-01 00:00:00'),
('99101', '10', 'Laboratory supply', 0, '2000-01-01 00:00:00'),
('99101', '20', 'Prepared in the office', 0, '2000-01-01 00:00:00'),
('99101', '30', 'Commercial source', 0, '2000-01-01 00:00:00'),
('99101', '90', 'Other source', 0, '2000-01-01 00:00:00'),
('99102', '10', 'Field blank', 0, '2000-01-01 00:00:00'),
('99102', '20', 'Equipment blank', 0, '2000-01-01 00:00:00'),
('99102', '30', 'Trip blank', 0, '2000-01-01 00:00:00'),
('99102', '40', 'Ambient blank', 0, '2000-01-01 00:00:00'),
('99102', '50', 'Source-solution blank', 0, '2000-01-01 00:00:00'),
('99102', '60', 'Filter blank', 0, '2000-01-01 00:00:00'),
('99102', '90', 'Other blank', 0, '2000-01-01 00:00:00'),
('99103', '10', 'Laboratory reference sample', 0, '2000-01-01 00:00:00'),
('99103', '20', 'Commercial standard', 0, '2000-01-01 00:00:00'),
('99103', '30', 'Prepared in the office', 0, '2000-01-01 00:00:00'),
('99103', '90', 'Other source', 0, '2000-01-01 00:00:00'),
('99105', '10', 'Concurrent replicate', 0, '2000-01-01 00:00:00'),
('99105', '20', 'Sequential replicate', 0, '2000-01-01 00:00:00'),
('99105', '30', 'Split replicate', 0, '2000-01-01 00:00:00'),
('99105', '90', 'Other replicate', 0, '2000-01-01 00:00:00'),
('99106', '10', 'Field matrix spike', 0, '2000-01-01 00:00:00'),
('99106', '20', 'Laboratory matrix spike', 0, '2000-01-01 00:00:00'),
('99106', '30', 'Surrogate spike', 0, '2000-01-01 00:00:00'),
('99106', '90', 'Other spike', 0, '2000-01-01 00:00:00'),
('99107', '10', 'Laboratory supply', 0, '2000-01-01 00:00:00'),
('99107', '20', 'Commercial source', 0, '2000-01-01 00:00:00'),
('99107', '90', 'Other source', 0, '2000-01-01 00:00:00'),
('99111', '1', 'No associated quality-control data', 0, '2000-01-01 00:00:00'),
('99111', '10', 'Associated blank', 0, '2000-01-01 00:00:00'),
('99111', '20', 'Associated replicate', 0, '2000-01-01 00:00:00'),
('99111', '30', 'Associated spike', 0, '2000-01-01 00:00:00'),
('99111', '40', 'Associated reference material', 0, '2000-01-01 00:00:00'),
('99111', '50', 'Several kinds associated', 0, '2000-01-01 00:00:00'),
('99111', '90', 'Other associated data', 0, '2000-01-01 00:00:00'),
('99112', '10', 'Equipment comparison', 0, '2000-01-01 00:00:00'),
('99112', '20', 'Method comparison', 0, '2000-01-01 00:00:00'),
('99112', '30', 'Holding-time study', 0, '2000-01-01 00:00:00'),
('99112', '40', 'Sampler comparison', 0, '2000-01-01 00:00:00'),
('99112', '90', 'Other topical study', 0, '2000-01-01 00:00:00');

-- The field observations share one scale; the field sheet prints the same words for 0 to 4.
INSERT INTO fxd (parm_cd, fxd_va, fxd_nm, favorite, fxd_rev_dt)
SELECT p.parm_cd, s.va, s.nm, 0, '2000-01-01 00:00:00'
FROM parm p,
     (SELECT '0' AS va, 'None' AS nm UNION ALL SELECT '1', 'Mild' UNION ALL SELECT '2', 'Moderate'
      UNION ALL SELECT '3', 'Serious' UNION ALL SELECT '4', 'Extreme') s
WHERE p.parm_cd IN ('01300', '01305', '01310', '01315', '01320', '01325', '01330', '01340', '01345', '01350');

-- ---------------------------------------------------------------------------------------------------------
-- Parameter families. edit_function names the entry that edits the family (the generic entry for families
-- without a form of their own); the short description names generic probes and empty labels ("SC()").
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc_short, parm_fam_cd_desc, sw_valid_fg, gw_valid_fg, lk_valid_fg, qw_valid_fg, parm_fam_img_id, edit_function, parm_fam_cd_sort) VALUES
('wt', 'WT', 'WATER TEMPERATURE', -1, -1, -1, -1, 1, 'do_qw_wt_parm', 1),
('sc', 'SC', 'SPECIFIC CONDUCTANCE', -1, -1, -1, -1, 2, 'do_qw_sc_parm', 2),
('ph', 'PH', 'PH', -1, -1, -1, -1, 3, 'do_qw_ph_parm', 3),
('do', 'DO', 'DISSOLVED OXYGEN', -1, -1, -1, -1, 4, 'do_qw_do_parm', 4),
('tur', 'TUR', 'TURBIDITY', -1, -1, -1, -1, 5, 'do_qw_tur_parm', 5),
('bp', 'BP', 'BAROMETRIC PRESSURE', -1, -1, -1, -1, 6, 'do_qw_bp_parm', 6),
('alk', 'ALK', 'ALKALINITY', -1, -1, -1, -1, 7, 'do_qw_alk_parm', 7),
('anc', 'ANC', 'ACID NEUTRALIZING CAPACITY', -1, -1, -1, -1, 8, 'do_qw_alk_parm', 8),
('bcarb', 'BCARB', 'BICARBONATE', -1, -1, -1, -1, 9, 'do_qw_alk_parm', 9),
('carb', 'CARB', 'CARBONATE', -1, -1, -1, -1, 10, 'do_qw_alk_parm', 10),
('mb', 'MB', 'MICROBIOLOGY', -1, -1, -1, -1, 11, 'do_qw_mb_parm', 11),
('slsnf', 'SLSNF', 'SULFIDE SNIFF TEST', 0, -1, 0, -1, 12, 'do_qw_slsnf_parm', 12),
('dis', 'Q', 'DISCHARGE', -1, 0, 0, -1, 13, 'do_qwgenericparm', 13),
('gh', 'GH', 'GAGE HEIGHT', -1, 0, -1, -1, 14, 'do_qwgenericparm', 14),
('airt', 'AT', 'AIR TEMPERATURE', -1, -1, -1, -1, 15, 'do_qwgenericparm', 15),
('tobrin', 'WL', 'WATER LEVEL', 0, -1, 0, -1, 16, 'do_gwqwwl_fldparm', 16),
('smdpt', 'SMDPT', 'SAMPLING DEPTH', -1, -1, -1, -1, 17, 'do_qwgenericparm', 17),
('dtb', 'DTB', 'DEPTH TO BOTTOM', -1, 0, -1, -1, 18, 'do_qwgenericparm', 18),
('dstb', 'DSTB', 'DISTANCE FROM BANK', -1, 0, 0, -1, 19, 'do_qwgenericparm', 19),
('sld', 'SLD', 'SAMPLING LOCATION', -1, 0, -1, -1, 20, 'do_qwgenericparm', 20),
('obs', 'OBS', 'FIELD OBSERVATIONS', -1, 0, -1, -1, 21, 'do_qwgenericparm', 21),
('lot', 'LOT', 'LOT NUMBERS', -1, -1, -1, -1, 22, 'do_qwgenericparm', 22);

-- Parameter -> family. Every result code belongs to exactly one family of a detail table, so the cascade
-- that clears a location finds one family. The two bank distances are also the sampling-location family's.
INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) VALUES
('00010', 'wt'),
('00095', 'sc'),
('00400', 'ph'),
('00300', 'do'),
('00301', 'do'),
('00025', 'bp'),
('63680', 'tur'),
('63675', 'tur'),
('99119', 'slsnf'),
('39086', 'alk'),
('29802', 'alk'),
('00419', 'alk'),
('29813', 'alk'),
('00453', 'bcarb'),
('00450', 'bcarb'),
('63786', 'bcarb'),
('29797', 'bcarb'),
('00452', 'carb'),
('00447', 'carb'),
('63788', 'carb'),
('29798', 'carb'),
('31501', 'mb'),
('31625', 'mb'),
('31633', 'mb'),
('31649', 'mb'),
('50569', 'mb'),
('50468', 'mb'),
('72019', 'tobrin'),
('61055', 'tobrin'),
('62610', 'tobrin'),
('62611', 'tobrin'),
('00003', 'smdpt'),
('00098', 'smdpt'),
('81903', 'dtb'),
('00009', 'dstb'),
('72103', 'dstb'),
('00009', 'sld'),
('72103', 'sld'),
('00061', 'dis'),
('00065', 'gh'),
('00020', 'airt'),
('01300', 'obs'),
('01305', 'obs'),
('01310', 'obs'),
('01315', 'obs'),
('01320', 'obs'),
('01325', 'obs'),
('01330', 'obs'),
('01340', 'obs'),
('01345', 'obs'),
('01350', 'obs'),
('99156', 'lot'),
('99157', 'lot'),
('99159', 'lot'),
('99160', 'lot'),
('99200', 'lot'),
('99201', 'lot'),
('99202', 'lot'),
('99203', 'lot'),
('99204', 'lot'),
('99205', 'lot'),
('99206', 'lot'),
('99211', 'lot'),
('99212', 'lot'),
('99213', 'lot'),
('99220', 'lot');

-- The pickers' dictionary: one row per code (the bank distances are picked as sampling locations).
-- Fixed marks the codes the system sets itself (titration results, water levels, lots): the
-- selectable-parameter editor leaves them alone.
INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd, ReportingUnits, description, favorite, Fixed, fxd_fg)
SELECT f.parm_cd, f.parm_fam_cd, p.parm_unt_tx, p.parm_nm, 0,
       CASE WHEN f.parm_fam_cd IN ('alk', 'bcarb', 'carb', 'tobrin', 'lot') THEN -1 ELSE 0 END,
       CASE WHEN EXISTS (SELECT 1 FROM fxd x WHERE x.parm_cd = f.parm_cd) THEN -1 ELSE 0 END
FROM FLU_PARM_FAM f INNER JOIN parm p ON p.parm_cd = f.parm_cd
WHERE f.parm_fam_cd <> 'dstb'
ORDER BY p.parm_seq_nu;

-- Method dictionary: every valid method of every selectable code (the microbiology definitions join it).
INSERT INTO FLU_MethodCodeDictionary (Paramcode, MethodCode)
SELECT pm.parm_cd, pm.meth_cd
FROM parm_meth pm INNER JOIN FLU_ParamCodeDictionary d ON d.parm_cd = pm.parm_cd
WHERE pm.parm_meth_vld_fg = 'Y'
ORDER BY pm.parm_cd, pm.meth_cd;

-- ---------------------------------------------------------------------------------------------------------
-- Microbiology definitions: plate (membrane-filter) counts with their ideal colony range, tray counts
-- ("COLILERT") without one. Processing steps are one a line.
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO FLU_MicroBioParamCodes (Paramcode, MethodCode, parm_cd, meth_cd, favorite, COUNTTYPE, Description, idealcountmin, idealcountmax, Paramlabel, ParamLongName, ReportingUnit, ProcessSchedule) VALUES
('31501', 'MFTC1', '31501', 'MFTC1', -1, 'REGULAR', 'Total coliform, membrane filter, m-Endo agar', '20', '80', 'Total coliform (MF)',
 'Total coliform, water, membrane filter, m-Endo agar, 35 degrees Celsius, colonies per 100 milliliters', 'COLONIES/100 mL',
 'Sample filtered' || char(10) || 'Incubation started (35 C)' || char(10) || 'Incubation ended (22-24 h)' || char(10) || 'Colonies counted'),
('31625', 'MFFC1', '31625', 'MFFC1', -1, 'REGULAR', 'Fecal coliform, membrane filter, m-FC agar', '20', '60', 'Fecal coliform (MF)',
 'Fecal coliform, water, 0.7-micron membrane filter, m-FC agar, 44.5 degrees Celsius, colonies per 100 milliliters', 'COLONIES/100 mL',
 'Sample filtered' || char(10) || 'Incubation started (44.5 C)' || char(10) || 'Incubation ended (22-24 h)' || char(10) || 'Colonies counted'),
('31633', 'MFEC1', '31633', 'MFEC1', -1, 'REGULAR', 'E. coli, membrane filter, modified m-TEC agar', '20', '80', 'E. coli (MF)',
 'Escherichia coli, water, membrane filter, modified m-TEC agar, colonies per 100 milliliters', 'COLONIES/100 mL',
 'Sample filtered' || char(10) || 'Incubation started (35 C)' || char(10) || 'Moved to 44.5 C (after 2 h)' || char(10) || 'Incubation ended (22-24 h)' || char(10) || 'Colonies counted'),
('31649', 'MFEN1', '31649', 'MFEN1', -1, 'REGULAR', 'Enterococci, membrane filter, mEI agar', '20', '60', 'Enterococci (MF)',
 'Enterococci, water, membrane filter, mEI agar, 41 degrees Celsius, colonies per 100 milliliters', 'COLONIES/100 mL',
 'Sample filtered' || char(10) || 'Incubation started (41 C)' || char(10) || 'Incubation ended (24 h)' || char(10) || 'Colonies counted'),
('50569', 'DST01', '50569', 'DST01', -1, 'COLILERT', 'Total coliform, defined substrate tray', NULL, NULL, 'Total coliform (tray)',
 'Total coliform, water, defined substrate technology, most probable number per 100 milliliters', 'MPN/100 mL',
 'Reagent added' || char(10) || 'Tray sealed' || char(10) || 'Incubation started (35 C)' || char(10) || 'Incubation ended (24 h)' || char(10) || 'Wells read'),
('50468', 'DST01', '50468', 'DST01', -1, 'COLILERT', 'E. coli, defined substrate tray', NULL, NULL, 'E. coli (tray)',
 'Escherichia coli, water, defined substrate technology, most probable number per 100 milliliters', 'MPN/100 mL',
 'Reagent added' || char(10) || 'Tray sealed' || char(10) || 'Incubation started (35 C)' || char(10) || 'Incubation ended (24 h)' || char(10) || 'Wells read (fluorescent)');

-- ---------------------------------------------------------------------------------------------------------
-- Default parameter maps: 1 surface water, 2 ground water.
--
-- Field-result locations contain "fldparm" and carry the map's kind ("sw"/"gw") so that no two maps share
-- one: some look-ups join a sample's results to map rows by the location alone. The locations the forms
-- name themselves (cross section, water level, sampling depth and condition, observations, lots, the
-- alkalinity pH calibration) are the same in every map. parm_fxd_fg -1 opens the family's own form; the
-- dissolved-oxygen form finds its temperature, pressure and conductance companions by it. default_parm_cd
-- is the parameter the lot form stores at its lot locations (elsewhere it only suggests one).
-- Rows are in field-sheet order (the sheet lists field results by parm_loc_id).
-- ---------------------------------------------------------------------------------------------------------

INSERT INTO qw_parm_map (qw_parm_map_id, qw_parm_map_nm, qw_parm_map_ds, sw_fg, gw_fg, lk_fg, qw_parm_map_vld_fg) VALUES
(1, 'SW DEFAULT', 'Default surface-water parameter map', -1, 0, 0, -1),
(2, 'GW DEFAULT', 'Default ground-water parameter map', 0, -1, 0, -1);

INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg, default_parm_cd) VALUES
-- surface water: the section's field parameters on the cross-section form
(1, 'xsectparm1', 'wt', -1, '00010'),
(1, 'xsectparm2', 'sc', -1, '00095'),
(1, 'xsectparm3', 'ph', -1, '00400'),
(1, 'xsectparm4', 'do', -1, '00300'),
(1, 'xsectparm5', 'tur', -1, '63680'),
(1, 'xsectparm6', 'bp', -1, '00025'),
(1, 'xsectparm7', 'dis', 0, '00061'),
(1, 'xsectparm8', 'gh', 0, '00065'),
(1, 'xsectparm9', 'airt', 0, '00020'),
(1, 'swalkfldparm1', 'alk', -1, '39086'),
(1, 'swbcarbfldparm1', 'bcarb', -1, '00453'),
(1, 'swcarbfldparm1', 'carb', -1, '00452'),
(1, 'swmbfldparm1', 'mb', -1, NULL),
(1, 'swmbfldparm2', 'mb', -1, NULL),
(1, 'swmbfldparm3', 'mb', -1, NULL),
(1, 'samplecondparm1', 'sld', 0, '00009'),
(1, 'fxdparm1', 'obs', 0, '01300'),
(1, 'fxdparm2', 'obs', 0, '01305'),
(1, 'fxdparm3', 'obs', 0, '01310'),
(1, 'fxdparm4', 'obs', 0, '01315'),
(1, 'fxdparm5', 'obs', 0, '01320'),
(1, 'fxdparm6', 'obs', 0, '01325'),
(1, 'fxdparm7', 'obs', 0, '01330'),
(1, 'fxdparm8', 'obs', 0, '01345'),
-- ground water
(2, 'gwwtfldparm1', 'wt', -1, '00010'),
(2, 'gwscfldparm1', 'sc', -1, '00095'),
(2, 'gwphfldparm1', 'ph', -1, '00400'),
(2, 'gwdofldparm1', 'do', -1, '00300'),
(2, 'gwturfldparm1', 'tur', -1, '63680'),
(2, 'gwbpfldparm1', 'bp', -1, '00025'),
(2, 'gwalkfldparm1', 'alk', -1, '39086'),
(2, 'gwbcarbfldparm1', 'bcarb', -1, '00453'),
(2, 'gwcarbfldparm1', 'carb', -1, '00452'),
(2, 'gwslsnffldparm1', 'slsnf', -1, '99119'),
(2, 'gwmbfldparm1', 'mb', -1, NULL),
(2, 'gwmbfldparm2', 'mb', -1, NULL),
(2, 'gwmbfldparm3', 'mb', -1, NULL),
(2, 'tobrin', 'tobrin', -1, '72019'),
(2, 'wlparm2', 'smdpt', 0, '00003');

-- Lot locations, the same in both maps. The lot form labels its preservative, blank-water and filter
-- rows with the default parameter and stores the chosen lot under it. The conductance, pH and alkalinity
-- forms store their lots under the lot's own parameter, so those rows name none. The "OTHER" lots have no
-- row: a map row would replace the form's "Other" label with an empty parameter name.
INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg, default_parm_cd)
SELECT m.qw_parm_map_id, l.loc, 'lot', 0, l.parm_cd
FROM qw_parm_map m,
     (SELECT 1 AS n, 'acidlotparm0' AS loc, '99159' AS parm_cd
      UNION ALL SELECT 2, 'acidlotparm1', '99156'
      UNION ALL SELECT 3, 'acidlotparm2', '99157'
      UNION ALL SELECT 4, 'bwlotparm0', '99200'
      UNION ALL SELECT 5, 'bwlotparm1', '99202'
      UNION ALL SELECT 6, 'bwlotparm2', '99204'
      UNION ALL SELECT 7, 'bwlotparm3', '99201'
      UNION ALL SELECT 8, 'bwlotparm4', '99203'
      UNION ALL SELECT 9, 'bwlotparm5', '99205'
      UNION ALL SELECT 10, 'fltlotparm0', '99206'
      UNION ALL SELECT 11, 'sclotparm1', NULL
      UNION ALL SELECT 12, 'sclotparm2', NULL
      UNION ALL SELECT 13, 'sclotparm3', NULL
      UNION ALL SELECT 14, 'phlotparm1', NULL
      UNION ALL SELECT 15, 'phlotparm2', NULL
      UNION ALL SELECT 16, 'phlotparm3', NULL
      UNION ALL SELECT 17, 'alkphlotparm1', NULL
      UNION ALL SELECT 18, 'alkphlotparm2', NULL
      UNION ALL SELECT 19, 'alkphlotparm3', NULL
      UNION ALL SELECT 20, 'AlkAcidLotParm', NULL) l
WHERE m.qw_parm_map_id IN (1, 2)
ORDER BY m.qw_parm_map_id, l.n;

-- The alkalinity form keeps its pH-meter calibration here. It carries no family: as "ph" it would be
-- taken for the sample's pH result and its readings printed as the pH calibration.
INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg, default_parm_cd) VALUES
(1, 'alkphcal', NULL, 0, NULL),
(2, 'alkphcal', NULL, 0, NULL);
