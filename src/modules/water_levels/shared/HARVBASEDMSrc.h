#pragma once
// The data module through which one water level is read and written: the record `WaterLevel`, the
// readings of the level in memory, the site-inventory codes, and the parameter under which the level is
// reported with a water-quality sample. It opens the local database itself (open_local_db).
//
// A save is one transaction: the row of gw_level and its readings in gw_level_levels are stored together
// or not at all. A save inside a caller's transaction joins it.

#include "HARVBASECLASSSrc.h"
#include "HARVcodessrc.h"
#include "HARVreadingssrc.h"

#include "platform/db/database.h"

#include <QHash>

#include <cstdint>

enum WLSaveMODEType : std::uint8_t { WLNewRecord = 0, WLEditRecord = 1 };

// The parameter under which a level is reported with a water-quality sample.
struct WLParamCode {
    HarvText<5> QWWLParamCode;   // "72019", "61055", "62610", "62611" or empty
    HarvText<5> QWWLMethodCode;  // national method code of the method of measurement (C239)
    HarvText<20> QWWLRU;         // reporting unit text
    HarvText<10> qw_wl_va;       // the level value reported
};

// From the type (C243) and, for type S, the datum (C245):
//   L -> 72019 "ft frm LSD" C237;  M -> 61055 "ft frm MP" C241;
//   S + NGVD29 -> 62610 "ft frm MSL(NGVD29)" C242;  S + NAVD88 -> 62611 "ft frm MSL(NAVD88)" C242;
//   S + any other datum -> code, unit and value empty (method kept), true;
//   any other type -> all four empty, false.
// With a code, the method becomes the first 5 characters of the national method of C239's code.
bool SetWLParamCode(const HarvCodeTable& codes, const THARVBASECLASS& rec, WLParamCode& out);

class THARVBaseDM {
public:
    // Opens the local database (brix::db::DbError when it cannot be opened).
    THARVBaseDM();
    // For a database opened by the caller (tests, a worker's own connection).
    explicit THARVBaseDM(brix::db::Connection db);

    THARVBASECLASS WaterLevel;
    WLReadingsTable dxt1;   // the readings of the level
    // The typed number items of the loaded level as stored (C16, C323, C83, C28, C79, C248), before the
    // record cut them to its capacity: the sheet shows these, so a longer stored text is marked and
    // refused there, never stored back cut.
    QHash<QString, QString> storedNumbers;
    WLParamCode param;      // QWWLParamCode, QWWLMethodCode, QWWLRU, qw_wl_va

    const brix::db::Connection& connection() const { return m_db; }
    // The site-inventory codes, read once.
    const HarvCodeTable& codes();

    // Loads level `n` with its site and readings; false when no row has that key. The record and the
    // readings are emptied before the read, so a caller that must keep what it shows on a failure keeps
    // a copy of its own and puts it back.
    bool LoadHARV(int n);
    // WLNewRecord: adds a row and returns its key in `WLindex`; WLEditRecord: writes over row `WLindex`,
    // false when it is gone (nothing written). The readings replace the stored ones under that key.
    // Database errors are thrown (brix::db::DbError); nothing of the save is stored then, and `WLindex`
    // keeps the value it came with.
    bool SaveHARV(WLSaveMODEType savemode, int& WLindex);

    void Levels2tmp(int n);  // stored readings -> dxt1 (throws DbError)
    void Tmp2levels(int n);  // dxt1 -> stored readings of level n (throws DbError)

    QString GETHARVDESCRIPTION(const QString& paramcode, const QString& code);
    QString GETHARVPARAMVAL(const QString& paramcode, const QString& label);
    QString GetYarbMethodCode(const QString& paramcode, const QString& code);
    bool SetWLParamCode() { return ::SetWLParamCode(codes(), WaterLevel, param); }
    // Always false, as callers never read it; WLConvertError for a hold or cut that is no number.
    bool calculate_wellinfo()
    {
        ::calculate_wellinfo(dxt1, WaterLevel);
        return false;
    }
    void ClearLevels() { dxt1.clear(); }
    void ResetRecord()
    {
        WaterLevel.ClearRec();
        ClearLevels();
    }
    void FirstLevel2rec() { ::FirstLevel2rec(dxt1, WaterLevel); }
    // Deletes the rows of `table` (a table with a WLSAMPLEINDEX column) that belong to level n.
    void delete_level_rows(const QString& table, int n);

    // The site's row of sitefile with its water-level defaults (gw_lvl_default columns prefixed by
    // nothing: sitefile's columns win where both have one); empty when the site is not there.
    brix::db::RowSet siteQuery(int site_id) const;
    // Whether level n exists.
    bool levelExists(int n) const;

private:
    brix::db::Connection m_db;
    HarvCodeTable m_codes;
    bool m_codesRead = false;
};
