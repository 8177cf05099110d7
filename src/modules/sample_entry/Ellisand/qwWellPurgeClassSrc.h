#pragma once
// How much water to purge from a well before a ground-water sample is pumped, how long the pump must run
// and where to hang it: worked out from the well and water-level data of one stored water level
// (gw_level). Values are held as text, as the water-level record holds them; numbers are read without
// the locale and results written as text. No operation throws for a value that is not a number: the
// result is then empty (0 inside the casing volume).

#include <QString>

// The chosen reading of a level.
struct TGWWellLevelMeasType {
    QString DTW_HOLD;  // tape hold and cut: emptied, never filled here
    QString DTW_CUT;
    QString C241;  // depth to water below the measuring point
    QString C237;  // depth to water below land surface
    QString C242;  // altitude of the water level
};

class TWellPurgeClass {
public:
    TWellPurgeClass();

    TGWWellLevelMeasType Level;
    // The level's key WLSAMPLEINDEX as text, whole; empty while no level is chosen.
    QString WLIndex;
    // Parameter, method and value under which the level is reported with the sample.
    QString WLParam;
    QString WLMethod;
    QString WLValue;
    QString WLRU;
    QString wlInfo;  // label text of the level parameter

    // Kept for the sample's record of the purge; emptied by clear and not otherwise used.
    QString FlowRateParam, FlowRateMethod, FlowRateValue, FlowRateRU, FlowRateInfo;
    QString SamplingDepthParam, SamplingDepthMethod, SamplingDepthValue, SamplingDepthRU, SamplingDepthInfo;
    QString PumpPeriodParam, PumpPeriodMethod, PumpPeriodValue, PumpPeriodRU, PumpPeriodInfo;

    QString C16;   // altitude of land surface
    QString C28;   // well depth
    QString C79;   // diameter of casing
    QString C83;   // depth to top of open interval
    QString C235;  // date of the level, "mm/dd/yyyy"
    QString C238;
    QString C239;
    QString C243;  // the kind of level reading
    QString C245;  // the altitude datum
    QString C323;  // height of the measuring point
    QString C709;  // time of the level, "hh:nn"
    QString gw_casing_mat;
    QString gw_well_type;
    QString gw_pri_use;

    // Empties every text and the level reading; the three well descriptions keep their contents.
    void clear();

    // clear, then the level whose key is the trimmed text as a whole number. True when it was found;
    // false (the object cleared) for an empty text, a text that is no key, or a key without a level.
    // A database error reaches the caller as brix::db::DbError.
    bool LoadHARVClass(const QString& index);
    bool LoadHARVClass(int index);

    // Casing volume in gallons: 0.0408 x diameter^2 x (well depth - depth to water), 2 decimals.
    // Empty while the well depth or the depth to water is empty.
    QString Calculate_CasingVol() const;
    // The casing volume as shown (2 decimals) times the number of purges, 2 decimals.
    QString calculate_purgeVol(int numberofpurges) const;
    // Minutes the pump runs: purge volume / flow rate, 2 decimals. Empty for a flow rate of 0.
    QString calculate_pump_Period(const QString& flowrate, const QString& purgevol) const;
    // Where to set the pump, for the diameter factor "x7", "x8", "x9" or "x10" (blanks around ignored;
    // any other text counts as "x7"): below the measuring point, below land surface, as an altitude.
    QString calculate_pump_depth_frm_MP(const QString& diameterfactor) const;
    QString calculate_pump_depth_frm_LSD(const QString& diameterfactor) const;
    QString calculate_pump_depth_frm_MSL(const QString& diameterfactor) const;

private:
    bool load(int index);
};
