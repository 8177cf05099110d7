#pragma once
// One microbiology count of a sample in memory: the common field-parameter row plus its
// qw_sample_fldparm_mb row (who processed and counted, when, the counting tables, the media and supply
// lots, the count and recount results), and the packed texts those tables are stored as.
//
// The packed texts are read by the field sheets as well, so their layout is that of the earlier Windows
// release's rows: cells separated by TAB, one LF after each row, an empty cell written as " ", closed by
// "^" (process, media, supplies), "^R" (plate counts) or "^M" (tray counts).
//
// The record holds no connection: each database step opens the local database itself. Texts are cut to
// their field widths wherever they enter a table.

#include <QString>

#include <array>

enum class TBugParamType { colilert, Regular };
enum class TquantitrayType { qt200, qt2000 };
enum class TcolilertuseType { use2, use3 };

// Field widths of the record's texts.
namespace bugwidth {
inline constexpr int processCell = 100;
inline constexpr int vol = 10, dilution = 10, count = 10, countUsed = 10, recount = 10, recountUsed = 5, pctDiff = 5;
inline constexpr int well = 10, intervalRatio = 10;
inline constexpr int mediafrom = 30, mediatype = 15, lot = 20, date = 12, pourDays = 5;
inline constexpr int supplyType = 30, source = 15;
inline constexpr int result = 10, remark = 5, limit = 10;
inline constexpr int processedby = 20, countby = 10, countDate = 15, countTime = 5;
inline constexpr int reportingUnit = 15, filtersize = 15, fld_va = 20, rmk_cd = 1, valq_cd = 5;
inline constexpr int idealCount = 10, code = 100;
}  // namespace bugwidth

struct TbugProcessRow {
    QString caption, date, time, temp;
};

// In stored order: source, type, lot, date received, expiry, preparation, pour date, pour expiry days.
struct TbugMediaRow {
    QString mediafrom, mediatype, lot_num, received_dt, media_exp_dt, media_prep_dt, media_pour_dt, pour_exp_days;
};

struct TbugSupplyRow {
    QString supply_type, source, lot_num, received_dt;
};

struct TbugPlateRow {
    QString vol;             // mL as typed, or "Blank"
    double volume = 0;       // set by the count rules
    int dilutionIndex = 0;   // position in bugDilutions()
    QString dilution;        // one of bugDilutions()
    double dilutionFactor = 0;
    QString count;           // colonies, "TNTC" or blank
    int countN = 0;
    QString countUsed;       // "Yes", "No" or blank
    QString recount;
    int recountN = 0;
    QString recountUsed;
    QString pctDiff;
    quint8 countStatus = 0;
    quint8 recountStatus = 0;
};

struct TbugTrayRow {
    QString vol;
    int dilutionIndex = 0;
    QString dilution;
    double dilutionFactor = 0;
    QString countLarge, countSmall, intervalRatio, recountLarge, recountSmall;
};

// "1:1", "1:10" ... "1:100000".
const std::array<QString, 6>& bugDilutions();

// Leading and trailing blanks and control characters removed (the earlier Windows release's Trim).
QString bugTrim(const QString& s);

class TbugtableRecClass {
public:
    static constexpr int kProcessRows = 7, kMediaRows = 4, kSupplyRows = 4, kPlateRows = 9, kTrayRows = 3;

    TbugtableRecClass() { ClearRec(); }

    TBugParamType ParamType = TBugParamType::colilert;
    QString Comments;
    TquantitrayType quantitrayType = TquantitrayType::qt200;
    TcolilertuseType colilertuse = TcolilertuseType::use2;
    QString parm_description;
    QString ideal_count_min, ideal_count_max;
    QString sampleCollectionDate, SampleCollectionTime;
    QString processedby;
    QString ICVal, ICRMK, ICDQI, ICLCL, ICUCL;
    QString RCVal, RCRMK, RCDQI, RCLCL, RCUCL;
    QString ReportingUnit, filtersize;
    QString fld_va, rmk_cd, valq_cd, result_cm;
    std::array<TbugProcessRow, kProcessRows> ProcessTable;
    std::array<TbugMediaRow, kMediaRows> MediaTable;
    std::array<TbugSupplyRow, kSupplyRows> SuppliesTable;
    QString initalCountBy, inital_count_dt, inital_count_dt_time;
    QString ReCountBy, Recount_dt, Recount_dt_time;
    QString paramcode, MethodCode, paramlabel, ParamLongName, ProcessSchedule;
    std::array<TbugPlateRow, kPlateRows> bugtable;
    std::array<TbugTrayRow, kTrayRows> ColialertTable;

    void ClearRec();
    void ClearBugTable();
    void ClearProcessTable();
    void ClearProcessTableCaption();
    void clearMediaTable();
    void clearSuppliesTable();
    void clearColilertTable();
    void empty_agar_row(int rownum);
    void empty_supplies_row(int rownum);

    QString packProcessTable() const;
    QString PackMediaTable() const;
    QString PackSuppliesTable() const;
    QString PackMediaTableLine(int i) const;
    QString PackSuppliesTableLine(int i) const;
    QString packBugtable(TBugParamType type) const;

    // False for an empty or blank text (the table then unchanged) and for every text packProcessTable
    // writes; true only when a "^" comes before the text's last character.
    bool unpackprocesstable(const QString& tablest);
    // The parameter's step list, one step a line, into the seven captions.
    void unpackprocesstableCaption(const QString& tablest);
    void UnPackMediaTable(const QString& tablest);
    void UnPackSuppliesTable(const QString& tablest);
    // A plate text must end in "^" or "R", a tray text in "M"; any other text leaves the table cleared.
    void unpackBugtable(TBugParamType type, const QString& tablest);

    // The parameter definition of the pair; nothing changes when the pair has none. Always true.
    bool load_parmcode(const QString& parm_cd, const QString& meth_cd);
    // Clears the record and reads the sample's two rows at the location; false when the parameter row
    // does not exist. Throws brix::db::DbError when the database cannot be read.
    bool loadfromsample(int qw_sample_id, const QString& parm_form_loc);
    // Writes the parameter row and replaces the microbiology row, in one transaction. Throws
    // brix::db::DbError when the database refuses a step: then nothing of the save is stored.
    bool save_sample(int qw_sample_id, const QString& parm_form_loc) const;
    // Fills the scratch table mbprinttmp with every microbiology parameter of the sample (its rows
    // replace whatever the table held), in the order of their locations; true when there was one.
    bool set_microbugsprinttmp_table(int qw_sample_id) const;
};
