/*
 * Takes a tape reading into a level's readings table. insertTakenReading renumbers the existing
 * readings and adds the new one in use with sequence 0. addReadingAndLimit then has
 * calculate_wellinfo compute the depths and trims the table, whether or not that computation
 * throws.
 */
#include "WLreadingssrc.h"

#include "common/TimeUtilitySrc.h"

int insertTakenReading(WLReadingsTable& readings, int n, const QString& sheetDate, const TakenReading& taken)
{
    // For example, two existing readings become 1 and 2 and lose `use`, so only the new reading,
    // with sequence 0, remains in use.
    for (int i = 0; i < readings.count(); ++i) {
        readings[i].use = false;
        readings[i].wl_sequ_num = i + 1;
    }
    WLReading r;
    r.WLSAMPLEINDEX = n;
    r.wl_sequ_num = 0;
    double time = 0;
    if (check_masked_time(taken.c709, &time)) {
        double day = 0;
        // A sheet date that cannot be read leaves only the time of day. When the time itself
        // cannot be read, DTW_TIME keeps the value a new WLReading starts with.
        r.DTW_TIME = check_date_str(sheetDate, &day) ? combine_date_time(date_only(day), time) : time;
    }
    // The dialog lets only numbers that fit through: nothing to cut.
    r.DTW_HOLD = taken.DTW_HOLD.trimmed();
    r.DTW_CUT = taken.DTW_CUT.trimmed();
    // The depths are cut to ten characters, while the hold and the cut are only trimmed.
    r.DTW_FRM_MP = taken.DTW_FRM_MP.left(10);
    r.DTW_FRM_LSD = taken.DTW_FRM_LSD.left(10);
    r.DTW_FRM_MSL = taken.DTW_FRM_MSL.left(10);
    r.use = true;
    return readings.append(r);
}

void addReadingAndLimit(WLReadingsTable& readings, const THARVBASECLASS& rec, int n, const QString& sheetDate,
                        const TakenReading& taken, bool limit)
{
    insertTakenReading(readings, n, sheetDate, taken);
    const auto keepLimit = [&] {
        // Only the last row of the table is removed, and only once per call, and only when `limit`
        // is set.
        if (limit && readings.count() > kMaxReadings)
            readings.remove(readings.at(readings.count() - 1).wl_index);
    };
    // keepLimit runs on both paths, so a conversion error still leaves the count trimmed before it
    // is rethrown to the caller.
    try {
        calculate_wellinfo(readings, rec);
    } catch (const WLConvertError&) {
        // Another reading's hold or cut is no number: the level still keeps at most three readings.
        keepLimit();
        throw;
    }
    keepLimit();
}
