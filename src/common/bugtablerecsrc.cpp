/*
 * Holds one microbiology field parameter of a sample and moves it between the form and the local
 * database. It keeps the parameter's codes, who counted and when, and five grid tables: plate
 * counts, tray counts, process steps, media and supplies. Every table is stored as one packed
 * text: cells joined by TAB, each row ended by LF, then a closing '^', with 'R' or 'M' added to
 * the count table to name its layout. readPacked is the one reader; each unpacker gives it a
 * callback that stores a cell, cut to its field width. loadfromsample clears the record, reads the
 * sample's row with its microbiology row, unpacks the tables, and falls back to load_parmcode for
 * process captions. save_sample writes both rows in one transaction, and
 * set_microbugsprinttmp_table refills the print table from those rows.
 */
#include "common/bugtablerecsrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/text/tdatetime.h"

#include <QStringList>

#include <functional>
#include <vector>

using brix::db::Connection;
using brix::db::Params;
using brix::db::RowSet;

namespace {

// Cleared cells hold one space, and line() writes empty cells the same way. unpackprocesstable
// treats a stored text equal to this as no table at all.
const QString kBlank = QStringLiteral(" ");
const QString kOneToOne = QStringLiteral("1:1");

// Only cuts to `width`; a shorter text is returned unchanged, never padded.
QString fit(const QString& s, int width)
{
    return s.left(width);
}

QString cell(const QString& s)
{
    return s.isEmpty() ? kBlank : s;
}

// Cells joined by TAB, as one packed line without its LF.
QString line(const QStringList& cells)
{
    // An empty cell becomes a space, so the cells "a", "" and "c" pack as "a\t \tc".
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out << cell(c);
    return out.join(QLatin1Char('\t'));
}

// The one reading scheme of every packed text: the characters but the last, cells at TAB, rows at LF
// (the cell then going to the line's last field), "^" skipped or, with stopAtCaret, the end.
// `put(row, column, text)` stores a cell; `lastColumn` is where an LF puts it.
void readPacked(const QString& text, int rows, int lastColumn, bool stopAtCaret,
                const std::function<int(int row, int column, const QString& cell)>& put, bool* sawCaret = nullptr)
{
    QString current;
    int row = 0;
    int column = 0;
    // The last character is never read, because it is the closing '^' or the layout letter. A cell
    // still pending when the loop ends, with no LF after it, is dropped.
    for (int i = 0; i + 1 < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            // Rows past `rows` are read but discarded. The callback's return value becomes the
            // current column, which lets a callback move the cells that follow one place to the
            // right.
            if (row < rows)
                column = put(row, column, current);
            ++column;
            current.clear();
        } else if (ch == QLatin1Char('\n')) {
            // The LF cell always goes to lastColumn, however many TABs came before it. In the
            // process row "Incubate\t01/02/2020\t10:00\t35\n", the first three cells land in
            // columns 0 to 2 and "35" lands in column 3.
            if (row < rows)
                put(row, lastColumn, current);
            current.clear();
            column = 0;
            ++row;
        } else if (ch == QLatin1Char('^')) {
            if (sawCaret)
                *sawCaret = true;
            // Stopping here drops the cell being built, so nothing after the '^' is stored.
            if (stopAtCaret)
                return;
        } else {
            current += ch;
        }
    }
}

// Only an exact match against bugDilutions counts. Text that is not a dilution gives -1, which
// volumeOrDilution reads as the older row layout.
int dilutionIndex(const QString& text)
{
    const auto& list = bugDilutions();
    for (int i = 0; i < int(list.size()); ++i)
        if (list[i] == text)
            return i;
    return -1;
}

QString dilutionCell(const QString& dilution)
{
    const QString t = bugTrim(dilution);
    // A blank dilution is written as "1:1", the same value a cleared plate row holds.
    return t.isEmpty() ? kOneToOne : t;
}

QVariant column(const RowSet& r, const char* name)
{
    // A column the query did not return gives a null QVariant, and text() turns that into an empty
    // string. Only row 0 is ever read.
    const int c = r.columnIndex(QLatin1String(name));
    return c < 0 ? QVariant() : r.value(0, c);
}

QString text(const RowSet& r, const char* name)
{
    const QVariant v = column(r, name);
    return v.isNull() ? QString() : v.toString();
}

// A stored date-time as "mm/dd/yyyy" and "hh:mm"; both empty for an empty or unreadable column.
void splitDateTime(const QString& iso, QString& date, QString& time)
{
    date.clear();
    time.clear();
    if (bugTrim(iso).isEmpty())
        return;
    bool ok = false;
    // Any text that does not parse as ISO leaves both outputs empty, the same as a blank column.
    const double v = brix::text::isoToTDateTime(bugTrim(iso), &ok);
    if (!ok)
        return;
    date = date_to_str(v);
    time = time_to_str(v);
}

// The day of `date` and the time of `time` as stored text; NULL when either is no date or time (the
// form refuses to save a count date without its time, or one that is none).
QVariant joinDateTime(const QString& date, const QString& time)
{
    double d = 0;
    double t = 0;
    // When either part fails its check, the result is a null QVariant of string type, so the
    // column is stored as NULL.
    if (!check_date_str(date, &d) || !check_typed_time(time, &t))
        return QVariant(QMetaType(QMetaType::QString));
    const QString iso = brix::text::tdatetimeToIso(combine_date_time(d, t));
    return iso.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(iso);
}

namespace bugcells {

// The first two cells of a plate or tray row: its volume, then its dilution. A row of the older layout
// has no dilution: its second cell is the first count (into `firstCount`), the row reads as "1:1", and
// the cells after it move one column on. Returns the column the row's reading goes on from.
template <class Row>
int volumeOrDilution(Row& r, int col, const QString& c, QString& firstCount, int countWidth)
{
    // Column 0 is always the volume. In column 1, a known dilution is stored with its index.
    // Unknown text that is not empty is the older layout's first count; returning col + 1 makes
    // readPacked move on to column col + 2. For the older row "10\t25\t27\n", "25" becomes the
    // count, "27" is read as column 3 (the recount), and the dilution is set to "1:1". An empty
    // cell leaves the dilution as the clear set it.
    if (col == 0) {
        r.vol = fit(c, bugwidth::vol);
        return col;
    }
    const QString t = bugTrim(c);
    const int i = dilutionIndex(t);
    if (i >= 0) {
        r.dilution = t;
        r.dilutionIndex = i;
    } else if (!c.isEmpty()) {
        firstCount = fit(c, countWidth);
        r.dilution = kOneToOne;
        r.dilutionIndex = 0;
        return col + 1;
    }
    return col;
}

}  // namespace bugcells

}  // namespace

const std::array<QString, 6>& bugDilutions()
{
    // The position in this array is the dilution index. Index 0 must stay "1:1", because clearing
    // and the older-layout fallback pair "1:1" with index 0.
    static const std::array<QString, 6> list{QStringLiteral("1:1"),    QStringLiteral("1:10"),
                                             QStringLiteral("1:100"),  QStringLiteral("1:1000"),
                                             QStringLiteral("1:10000"), QStringLiteral("1:100000")};
    return list;
}

QString bugTrim(const QString& s)
{
    int b = 0;
    int e = s.size();
    // Strips every code unit at or below a space, control characters included, from both ends. A
    // text made only of such characters becomes empty.
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

void TbugtableRecClass::ClearRec()
{
    // Only these text fields are emptied. Fields such as ParamType, ReportingUnit, quantitrayType
    // and the result values keep their old contents.
    for (QString* s : {&paramcode, &MethodCode, &paramlabel, &parm_description, &sampleCollectionDate,
                       &SampleCollectionTime, &processedby, &initalCountBy, &inital_count_dt, &inital_count_dt_time,
                       &ReCountBy, &Recount_dt, &Recount_dt_time})
        s->clear();
    // colilertuse goes back to use2, the same value loadfromsample assumes when the stored text is
    // not "USE3".
    colilertuse = TcolilertuseType::use2;
    ClearBugTable();
    ClearProcessTable();
    clearMediaTable();
    clearSuppliesTable();
    clearColilertTable();
}

void TbugtableRecClass::ClearBugTable()
{
    for (TbugPlateRow& r : bugtable) {
        // A cleared plate row holds spaces, with dilution "1:1" at index 0. A cleared tray row, by
        // contrast, gets a blank dilution.
        r.vol = r.count = r.countUsed = r.recount = r.recountUsed = r.pctDiff = kBlank;
        r.dilution = kOneToOne;
        r.dilutionIndex = 0;
    }
}

void TbugtableRecClass::ClearProcessTable()
{
    for (TbugProcessRow& r : ProcessTable)
        r.caption = r.date = r.time = r.temp = kBlank;
}

void TbugtableRecClass::ClearProcessTableCaption()
{
    // Leaves date, time and temperature untouched, so unpackprocesstableCaption can replace just
    // the step names.
    for (TbugProcessRow& r : ProcessTable)
        r.caption = kBlank;
}

void TbugtableRecClass::clearMediaTable()
{
    for (int i = 0; i < kMediaRows; ++i)
        empty_agar_row(i);
}

void TbugtableRecClass::clearSuppliesTable()
{
    for (int i = 0; i < kSupplyRows; ++i)
        empty_supplies_row(i);
}

void TbugtableRecClass::clearColilertTable()
{
    for (TbugTrayRow& r : ColialertTable)
        r.vol = r.dilution = r.countLarge = r.countSmall = r.intervalRatio = r.recountLarge = r.recountSmall = kBlank;
}

void TbugtableRecClass::empty_agar_row(int rownum)
{
    // A row number out of range is ignored rather than checked as an error.
    if (rownum < 0 || rownum >= kMediaRows)
        return;
    TbugMediaRow& r = MediaTable[rownum];
    r.mediafrom = r.mediatype = r.lot_num = r.received_dt = r.media_exp_dt = r.media_prep_dt = r.media_pour_dt =
        r.pour_exp_days = kBlank;
}

void TbugtableRecClass::empty_supplies_row(int rownum)
{
    if (rownum < 0 || rownum >= kSupplyRows)
        return;
    TbugSupplyRow& r = SuppliesTable[rownum];
    r.supply_type = r.source = r.lot_num = r.received_dt = kBlank;
}

QString TbugtableRecClass::packProcessTable() const
{
    QString out;
    for (const TbugProcessRow& r : ProcessTable)
        out += line({r.caption, r.date, r.time, r.temp}) + QLatin1Char('\n');
    return out + QLatin1Char('^');
}

QString TbugtableRecClass::PackMediaTableLine(int i) const
{
    const TbugMediaRow& r = MediaTable.at(i);
    // Eight cells, read back with lastColumn 7 into pour_exp_days.
    return line({r.mediafrom, r.mediatype, r.lot_num, r.received_dt, r.media_exp_dt, r.media_prep_dt, r.media_pour_dt,
                 r.pour_exp_days});
}

QString TbugtableRecClass::PackSuppliesTableLine(int i) const
{
    const TbugSupplyRow& r = SuppliesTable.at(i);
    return line({r.supply_type, r.source, r.lot_num, r.received_dt});
}

QString TbugtableRecClass::PackMediaTable() const
{
    QString out;
    for (int i = 0; i < kMediaRows; ++i)
        out += PackMediaTableLine(i) + QLatin1Char('\n');
    return out + QLatin1Char('^');
}

QString TbugtableRecClass::PackSuppliesTable() const
{
    QString out;
    for (int i = 0; i < kSupplyRows; ++i)
        out += PackSuppliesTableLine(i) + QLatin1Char('\n');
    return out + QLatin1Char('^');
}

QString TbugtableRecClass::packBugtable(TBugParamType type) const
{
    QString out;
    if (type == TBugParamType::Regular) {
        for (const TbugPlateRow& r : bugtable)
            out += line({r.vol, dilutionCell(r.dilution), r.count, r.recount, r.pctDiff}) + QLatin1Char('\n');
        // The 'R' here and the 'M' below let unpackBugtable reject text packed for the other
        // layout.
        return out + QStringLiteral("^R");
    }
    for (const TbugTrayRow& r : ColialertTable)
        out += line({bugTrim(r.vol).isEmpty() ? kBlank : r.vol, dilutionCell(r.dilution), r.countLarge, r.countSmall,
                     r.recountLarge, r.recountSmall, r.intervalRatio}) +
               QLatin1Char('\n');
    return out + QStringLiteral("^M");
}

bool TbugtableRecClass::unpackprocesstable(const QString& tablest)
{
    // Returns false without clearing the table, so the captions already held survive for
    // load_parmcode to replace.
    if (tablest.isEmpty() || tablest == kBlank)
        return false;
    ClearProcessTable();
    bool caret = false;
    readPacked(tablest, kProcessRows, 3, false,
               [this](int row, int col, const QString& c) {
                   TbugProcessRow& r = ProcessTable[row];
                   QString* fields[] = {&r.caption, &r.date, &r.time, &r.temp};
                   if (col < 4)
                       *fields[col] = fit(c, bugwidth::processCell);
                   return col;
               },
               &caret);
    // The result is whether readPacked met a '^'. When it did not, loadfromsample asks
    // load_parmcode for the process captions.
    return caret;
}

void TbugtableRecClass::unpackprocesstableCaption(const QString& tablest)
{
    // Reads step names without readPacked. Each LF ends a caption, CR and '^' are dropped, and a
    // final line without an LF is still stored. "Incubate\r\nRead^" gives the captions "Incubate"
    // and "Read".
    ClearProcessTableCaption();
    QString current;
    int row = 0;
    for (const QChar ch : tablest) {
        if (ch == QLatin1Char('\n')) {
            if (row < kProcessRows)
                ProcessTable[row].caption = fit(current, bugwidth::processCell);
            current.clear();
            ++row;
        } else if (ch != QLatin1Char('\r') && ch != QLatin1Char('^')) {
            current += ch;
        }
    }
    if (row < kProcessRows && !current.isEmpty())
        ProcessTable[row].caption = fit(current, bugwidth::processCell);
}

void TbugtableRecClass::UnPackMediaTable(const QString& tablest)
{
    clearMediaTable();
    // The media table is read without stopping at '^'. Each cell is cut to its own column's width.
    readPacked(tablest, kMediaRows, 7, false, [this](int row, int col, const QString& c) {
        TbugMediaRow& r = MediaTable[row];
        struct Field {
            QString* f;
            int w;
        } fields[] = {{&r.mediafrom, bugwidth::mediafrom},     {&r.mediatype, bugwidth::mediatype},
                      {&r.lot_num, bugwidth::lot},             {&r.received_dt, bugwidth::date},
                      {&r.media_exp_dt, bugwidth::date},       {&r.media_prep_dt, bugwidth::date},
                      {&r.media_pour_dt, bugwidth::date},      {&r.pour_exp_days, bugwidth::pourDays}};
        // Columns past the eighth, from rows with extra TABs, are ignored.
        if (col < 8)
            *fields[col].f = fit(c, fields[col].w);
        return col;
    });
}

void TbugtableRecClass::UnPackSuppliesTable(const QString& tablest)
{
    clearSuppliesTable();
    // Supplies rows have four columns, and the LF cell lands in column 3, received_dt.
    readPacked(tablest, kSupplyRows, 3, false, [this](int row, int col, const QString& c) {
        TbugSupplyRow& r = SuppliesTable[row];
        struct Field {
            QString* f;
            int w;
        } fields[] = {{&r.supply_type, bugwidth::supplyType},
                      {&r.source, bugwidth::source},
                      {&r.lot_num, bugwidth::lot},
                      {&r.received_dt, bugwidth::date}};
        if (col < 4)
            *fields[col].f = fit(c, fields[col].w);
        return col;
    });
}

void TbugtableRecClass::unpackBugtable(TBugParamType type, const QString& tablest)
{
    if (type == TBugParamType::Regular) {
        ClearBugTable();
        // Text that ends in neither '^' nor 'R' (for example a tray table ending in 'M') leaves
        // the plate table cleared.
        if (!tablest.endsWith(QLatin1Char('^')) && !tablest.endsWith(QLatin1Char('R')))
            return;
        // Columns: volume, dilution, count, recount, percent difference (written, never read back).
        readPacked(tablest, kPlateRows, 4, true, [this](int row, int col, const QString& c) {
            TbugPlateRow& r = bugtable[row];
            if (col < 2)
                return bugcells::volumeOrDilution(r, col, c, r.count, bugwidth::count);
            switch (col) {
            case 2:
                r.count = fit(c, bugwidth::count);
                break;
            case 3:
                r.recount = fit(c, bugwidth::recount);
                break;
            default:
                break;
            }
            return col;
        });
        return;
    }
    clearColilertTable();
    // Only text packed for a tray, ending in 'M', is read. Anything else leaves the tray table
    // cleared.
    if (!tablest.endsWith(QLatin1Char('M')))
        return;
    // Columns: volume, dilution, large, small, recount large, recount small, interval ratio (last).
    readPacked(tablest, kTrayRows, 6, true, [this](int row, int col, const QString& c) {
        TbugTrayRow& r = ColialertTable[row];
        // In the older tray layout, the cell in column 1 becomes the large-well count.
        if (col < 2)
            return bugcells::volumeOrDilution(r, col, c, r.countLarge, bugwidth::well);
        switch (col) {
        case 2:
            r.countLarge = fit(c, bugwidth::well);
            break;
        case 3:
            r.countSmall = fit(c, bugwidth::well);
            break;
        case 4:
            r.recountLarge = fit(c, bugwidth::well);
            break;
        case 5:
            r.recountSmall = fit(c, bugwidth::well);
            break;
        case 6:
            r.intervalRatio = fit(c, bugwidth::intervalRatio);
            break;
        default:
            break;
        }
        return col;
    });
}

bool TbugtableRecClass::load_parmcode(const QString& parm_cd, const QString& meth_cd)
{
    const Connection db = open_local_db();
    const RowSet r = db.select(
        QStringLiteral("SELECT FLU_ParamCodeDictionary.ReportingUnits, FLU_MicroBioParamCodes.* "
                       "FROM (FLU_ParamCodeDictionary INNER JOIN FLU_MethodCodeDictionary "
                       "ON FLU_ParamCodeDictionary.parm_cd = FLU_MethodCodeDictionary.Paramcode) "
                       "INNER JOIN FLU_MicroBioParamCodes ON (FLU_MethodCodeDictionary.MethodCode = FLU_MicroBioParamCodes.MethodCode) "
                       "AND (FLU_MethodCodeDictionary.Paramcode = FLU_MicroBioParamCodes.Paramcode) "
                       "WHERE FLU_ParamCodeDictionary.parm_cd = :parm_cd AND FLU_MethodCodeDictionary.MethodCode = :meth_cd"),
        {{QStringLiteral("parm_cd"), bugTrim(parm_cd)}, {QStringLiteral("meth_cd"), bugTrim(meth_cd)}});
    // Returns true even when nothing matches, and leaves the record unchanged in that case.
    if (r.isEmpty())
        return true;
    paramcode = fit(bugTrim(parm_cd), bugwidth::code);
    MethodCode = fit(bugTrim(meth_cd), bugwidth::code);
    // Any COUNTTYPE other than "COLILERT", empty included, makes the parameter Regular.
    ParamType = bugTrim(text(r, "COUNTTYPE")) == QLatin1String("COLILERT") ? TBugParamType::colilert
                                                                          : TBugParamType::Regular;
    parm_description = text(r, "Description");
    // Each of these columns is used only when the query returned it. A missing column keeps the
    // record's old value.
    if (r.columnIndex(QStringLiteral("idealcountmin")) >= 0)
        ideal_count_min = fit(text(r, "idealcountmin"), bugwidth::idealCount);
    if (r.columnIndex(QStringLiteral("idealcountmax")) >= 0)
        ideal_count_max = fit(text(r, "idealcountmax"), bugwidth::idealCount);
    if (r.columnIndex(QStringLiteral("Paramlabel")) >= 0)
        paramlabel = fit(bugTrim(text(r, "Paramlabel")), bugwidth::code);
    if (r.columnIndex(QStringLiteral("ParamLongName")) >= 0)
        ParamLongName = bugTrim(text(r, "ParamLongName"));
    if (r.columnIndex(QStringLiteral("ReportingUnit")) >= 0)
        ReportingUnit = fit(bugTrim(text(r, "ReportingUnit")), bugwidth::reportingUnit);
    if (r.columnIndex(QStringLiteral("ProcessSchedule")) >= 0)
        ProcessSchedule = bugTrim(text(r, "ProcessSchedule"));
    // Rebuilds the captions from ProcessSchedule. When that column is missing, the captions come
    // from the schedule the record already held.
    unpackprocesstableCaption(ProcessSchedule);
    return true;
}

bool TbugtableRecClass::loadfromsample(int qw_sample_id, const QString& parm_form_loc)
{
    ClearRec();
    RowSet r;
    {
        const Connection db = open_local_db();
        r = db.select(
            QStringLiteral("SELECT qw_sample_fldparm.qw_sample_id, qw_sample_fldparm.parm_form_loc, qw_sample_fldparm.parm_cd, "
                           "qw_sample_fldparm.meth_cd, qw_sample_fldparm.result_cm, qw_sample_fldparm.fld_va, "
                           "qw_sample_fldparm.valq_cd, qw_sample_fldparm.rmk_cd, "
                           "qw_sample_fldparm_mb.ProcessedBy, qw_sample_fldparm_mb.countby, qw_sample_fldparm_mb.inital_count_dt, "
                           "qw_sample_fldparm_mb.recountby, qw_sample_fldparm_mb.recountdatetime, "
                           "qw_sample_fldparm_mb.ReportingUnits, qw_sample_fldparm_mb.processtable, "
                           "qw_sample_fldparm_mb.bugparmtype, qw_sample_fldparm_mb.quantitraytype, "
                           "qw_sample_fldparm_mb.colilertuse, qw_sample_fldparm_mb.filtersize, qw_sample_fldparm_mb.datatable, "
                           "qw_sample_fldparm_mb.mediatable, qw_sample_fldparm_mb.suppliestable "
                           "FROM qw_sample_fldparm LEFT JOIN qw_sample_fldparm_mb "
                           "ON (qw_sample_fldparm.parm_form_loc = qw_sample_fldparm_mb.parm_form_loc) "
                           "AND (qw_sample_fldparm.qw_sample_id = qw_sample_fldparm_mb.qw_sample_id) "
                           "WHERE qw_sample_fldparm.qw_sample_id = :id AND qw_sample_fldparm.parm_form_loc = :loc "
                           "ORDER BY qw_sample_fldparm.qwsample_fldparm_id LIMIT 1"),
            {{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), bugTrim(parm_form_loc)}});
    }
    // No parameter row for this sample and location gives false, with the record already cleared.
    if (r.isEmpty())
        return false;
    paramcode = fit(bugTrim(text(r, "parm_cd")), bugwidth::code);
    MethodCode = fit(bugTrim(text(r, "meth_cd")), bugwidth::code);
    initalCountBy = fit(bugTrim(text(r, "countby")), bugwidth::countby);
    processedby = fit(bugTrim(text(r, "ProcessedBy")), bugwidth::processedby);
    if (bugTrim(text(r, "bugparmtype")) == QLatin1String("COLILERT")) {
        ParamType = TBugParamType::colilert;
        // Any stored tray type other than "QT2000" reads as qt200, and any use other than "USE3"
        // reads as use2. For a Regular parameter neither field is set here.
        quantitrayType = bugTrim(text(r, "quantitraytype")) == QLatin1String("QT2000") ? TquantitrayType::qt2000
                                                                                         : TquantitrayType::qt200;
        colilertuse = bugTrim(text(r, "colilertuse")) == QLatin1String("USE3") ? TcolilertuseType::use3
                                                                                : TcolilertuseType::use2;
    } else {
        ParamType = TBugParamType::Regular;
    }
    // Kept because load_parmcode below may replace ParamType from the current definition.
    const TBugParamType storedType = ParamType;
    splitDateTime(text(r, "inital_count_dt"), inital_count_dt, inital_count_dt_time);
    ReCountBy = fit(bugTrim(text(r, "recountby")), bugwidth::countby);
    splitDateTime(text(r, "recountdatetime"), Recount_dt, Recount_dt_time);
    UnPackMediaTable(text(r, "mediatable"));
    UnPackSuppliesTable(text(r, "suppliestable"));
    // A missing microbiology row (the LEFT JOIN gives NULLs) yields an empty process table. That
    // sends the record to load_parmcode for captions and a new ParamType.
    if (!unpackprocesstable(text(r, "processtable")))
        load_parmcode(paramcode, MethodCode);
    // The table was packed for the stored count type, whatever the definition read above says now.
    unpackBugtable(storedType, text(r, "datatable"));
    // The stored unit replaces whatever load_parmcode set. It is cut to width but not trimmed.
    ReportingUnit = fit(text(r, "ReportingUnits"), bugwidth::reportingUnit);
    filtersize = fit(text(r, "filtersize"), bugwidth::filtersize);
    result_cm = text(r, "result_cm");
    return true;
}

bool TbugtableRecClass::save_sample(int qw_sample_id, const QString& parm_form_loc) const
{
    const QString loc = bugTrim(parm_form_loc);
    const Connection db = open_local_db();
    // Both tables are written inside this one transaction; the commit comes only after the last
    // insert.
    brix::db::Transaction tx(db);
    const Params key{{QStringLiteral("id"), qw_sample_id}, {QStringLiteral("loc"), loc}};

    Params parm = key;
    parm.insert(QStringLiteral("parm_cd"), bugTrim(paramcode));
    parm.insert(QStringLiteral("meth_cd"), bugTrim(MethodCode));
    parm.insert(QStringLiteral("fld_va"), bugTrim(fld_va));
    parm.insert(QStringLiteral("valq_cd"), bugTrim(valq_cd));
    parm.insert(QStringLiteral("rmk_cd"), bugTrim(rmk_cd));
    parm.insert(QStringLiteral("result_cm"), bugTrim(result_cm));
    const int updated = db.exec(QStringLiteral("UPDATE qw_sample_fldparm SET parm_cd = :parm_cd, meth_cd = :meth_cd, "
                                               "fld_va = :fld_va, valq_cd = :valq_cd, rmk_cd = :rmk_cd, result_cm = :result_cm "
                                               "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                parm);
    // When no row matched the update, the parameter row is inserted with the same values.
    if (updated == 0)
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, "
                               "valq_cd, rmk_cd, result_cm) VALUES (:id, :loc, :parm_cd, :meth_cd, :fld_va, :valq_cd, "
                               ":rmk_cd, :result_cm)"),
                parm);

    // The microbiology row is deleted and written again whole, so columns not written below do not
    // keep old values.
    db.exec(QStringLiteral("DELETE FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id AND parm_form_loc = :loc"), key);
    Params mb = key;
    // A tray stores its tray type and use, with filtersize NULL. A Regular parameter stores
    // filtersize, with the two tray columns NULL.
    const bool tray = ParamType == TBugParamType::colilert;
    mb.insert(QStringLiteral("ProcessedBy"), bugTrim(processedby));
    mb.insert(QStringLiteral("countby"), bugTrim(initalCountBy));
    mb.insert(QStringLiteral("inital_count_dt"), joinDateTime(inital_count_dt, inital_count_dt_time));
    mb.insert(QStringLiteral("recountby"), bugTrim(ReCountBy));
    mb.insert(QStringLiteral("recountdatetime"), joinDateTime(Recount_dt, Recount_dt_time));
    mb.insert(QStringLiteral("label_tx"), bugTrim(paramlabel));
    mb.insert(QStringLiteral("ReportingUnits"), bugTrim(ReportingUnit));
    mb.insert(QStringLiteral("processtable"), packProcessTable());
    mb.insert(QStringLiteral("bugparmtype"), tray ? QStringLiteral("COLILERT") : QStringLiteral("REGULAR"));
    mb.insert(QStringLiteral("quantitraytype"),
              tray ? QVariant(quantitrayType == TquantitrayType::qt2000 ? QStringLiteral("QT2000") : QStringLiteral("QT200"))
                   : QVariant(QMetaType(QMetaType::QString)));
    mb.insert(QStringLiteral("colilertuse"),
              tray ? QVariant(colilertuse == TcolilertuseType::use3 ? QStringLiteral("USE3") : QStringLiteral("USE2"))
                   : QVariant(QMetaType(QMetaType::QString)));
    mb.insert(QStringLiteral("filtersize"), tray ? QVariant(QMetaType(QMetaType::QString)) : QVariant(bugTrim(filtersize)));
    mb.insert(QStringLiteral("datatable"), packBugtable(ParamType));
    mb.insert(QStringLiteral("mediatable"), PackMediaTable());
    mb.insert(QStringLiteral("suppliestable"), PackSuppliesTable());
    const std::pair<const char*, const QString*> results[] = {
        {"ICVal", &ICVal}, {"ICRMK", &ICRMK}, {"ICDQI", &ICDQI}, {"ICLCL", &ICLCL}, {"ICUCL", &ICUCL},
        {"RCVal", &RCVal}, {"RCRMK", &RCRMK}, {"RCDQI", &RCDQI}, {"RCLCL", &RCLCL}, {"RCUCL", &RCUCL}};
    for (const auto& [name, value] : results)
        mb.insert(QLatin1String(name), bugTrim(*value));
    // The column list is built from the parameter names, with "id" and "loc" renamed to the key
    // columns. Both lists come from the same pass, so names and binds stay in step, and each new
    // mb.insert adds a column.
    QStringList names;
    QStringList binds;
    for (auto it = mb.cbegin(); it != mb.cend(); ++it) {
        names << (it.key() == QLatin1String("id") ? QStringLiteral("qw_sample_id")
                  : it.key() == QLatin1String("loc") ? QStringLiteral("parm_form_loc")
                                                     : it.key());
        binds << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")),
                                                                                   binds.join(QStringLiteral(", "))),
            mb);
    tx.commit();
    return true;
}

bool TbugtableRecClass::set_microbugsprinttmp_table(int qw_sample_id) const
{
    const Connection db = open_local_db();
    brix::db::Transaction tx(db);
    // The print table is emptied first, so it holds only the rows of this sample.
    db.exec(QStringLiteral("DELETE FROM mbprinttmp"));
    // Copies every parameter of the sample that has a microbiology row. Definition columns come
    // from a LEFT JOIN and are NULL without a definition. parm_meth is built as "(" parm "/" meth
    // ")", so parm "A1" with no method gives "(A1/)".
    const int rows = db.exec(
        QStringLiteral("INSERT INTO mbprinttmp (rmk_cd, valq_cd, fld_va, result_cm, Description, ParamLongName, ReportingUnit, "
                       "Idealcountmin, Idealcountmax, Paramlabel, parm_meth, filtersize, label_tx, inital_count_dt, "
                       "recountby, recountdatetime, bugparmtype, quantitraytype, colilertuse, ReportingUnits, ICVal, ICRmk, "
                       "ICDQI, ICLCL, ICUCL, RCVal, RCRmk, RCDQI, RCLCL, RCUCL, mediatable, suppliestable, countby, "
                       "datatable, processtable) "
                       "SELECT f.rmk_cd, f.valq_cd, f.fld_va, f.result_cm, d.Description, d.ParamLongName, d.ReportingUnit, "
                       "d.idealcountmin, d.idealcountmax, d.Paramlabel, "
                       "'(' || IFNULL(f.parm_cd, '') || '/' || IFNULL(f.meth_cd, '') || ')', "
                       "m.filtersize, m.label_tx, m.inital_count_dt, m.recountby, m.recountdatetime, m.bugparmtype, "
                       "m.quantitraytype, m.colilertuse, m.ReportingUnits, m.ICVal, m.ICRMK, m.ICDQI, m.ICLCL, m.ICUCL, "
                       "m.RCVal, m.RCRMK, m.RCDQI, m.RCLCL, m.RCUCL, m.mediatable, m.suppliestable, m.countby, "
                       "m.datatable, m.processtable "
                       "FROM (qw_sample_fldparm f INNER JOIN qw_sample_fldparm_mb m "
                       "ON f.qw_sample_id = m.qw_sample_id AND f.parm_form_loc = m.parm_form_loc) "
                       "LEFT JOIN FLU_MicroBioParamCodes d ON f.parm_cd = d.Paramcode AND f.meth_cd = d.MethodCode "
                       "WHERE f.qw_sample_id = :id ORDER BY m.parm_form_loc"),
        {{QStringLiteral("id"), qw_sample_id}});
    tx.commit();
    // True only when at least one row was copied.
    return rows > 0;
}
