// The lab schedules a lab request picks from.

#include "ticklistsrc.h"

#include "common/entries/Olwen.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

// The tick list of lab schedules for one request: ticks live in LU_ASR_LabSchedule.select_fg, and
// the request's choice lives in the working table ZELLASR_SCHED_tmp.
labreq::TickListLayout labScheduleList()
{
    labreq::TickListLayout s;
    s.objectName = QStringLiteral("TSelectLabScheduleForm");
    s.caption = QStringLiteral("ZELL Lab Schedules");
    s.gridName = QStringLiteral("LabSchedulesView");
    s.table = QStringLiteral("LU_ASR_LabSchedule");
    s.codeColumn = QStringLiteral("lab_sched");
    s.tickColumn = QStringLiteral("select_fg");
    s.tickCaption = QStringLiteral("Select");
    s.columns = {{QStringLiteral("lab_sched"), QStringLiteral("Lab Schedule")}, {QStringLiteral("Description"), QStringLiteral("Description")}};
    s.orderBy = QStringLiteral("lab_sched, Description");
    s.editCaption = QStringLiteral("Edit Lab Schedule");
    // The reset clears every tick, and the mark statement sets -1 on the schedules already in the
    // working table, so an earlier choice shows as ticked.
    s.resetStatements = {QStringLiteral("UPDATE LU_ASR_LabSchedule SET select_fg = 0")};
    s.markStatement = QStringLiteral("UPDATE LU_ASR_LabSchedule SET select_fg = -1 WHERE lab_sched IN (SELECT lab_sched FROM ZELLASR_SCHED_tmp)");
    s.workingTable = QStringLiteral("ZELLASR_SCHED_tmp");
    // Copies every ticked row into the working table, tagged with the request's :asrindex. The
    // test is select_fg <> 0, so the -1 of the mark statement counts as ticked.
    s.insertStatement = QStringLiteral("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) "
                                       "SELECT :asrindex, lab_sched, Description FROM LU_ASR_LabSchedule WHERE select_fg <> 0");
    s.deleteFailure = QStringLiteral("error in deleting labschedule temp_table data");
    s.insertFailure = QStringLiteral("error in  updating labcode tmp table");
    s.capacity = 12;
    s.itemsName = QStringLiteral("lab schedules");
    // The confirmation names the row. For example, lab_sched "A1" with Description "Metals" asks
    // "delete entry : A1 Metals".
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("lab_sched")).toString() + QLatin1Char(' ')
               + row.value(QStringLiteral("Description")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddLabScheduleForm");
    s.entry.table = s.table;
    // Entries find their row by rowid, not by the lab_sched code the list shows.
    s.entry.keyColumn = QStringLiteral("rowid");
    s.entry.fields = {{QStringLiteral("lab_sched"), QStringLiteral("Lab Schedule"), QStringLiteral("dbLabSchedule")},
                      {QStringLiteral("Description"), QStringLiteral("Description"), QStringLiteral("dbDescription")}};
    // What a lab request holds of a schedule.
    s.entry.fields[0].width = TAsrScheduleItem::kLabSchedWidth;
    s.entry.fields[1].width = TAsrScheduleItem::kDescriptionWidth;
    s.entry.addCaption = QStringLiteral("ADD LAB SCHEDULE");
    s.entry.editCaption = QStringLiteral("EDIT LAB SCHEDULE");
    s.entry.stampsUpdateTag = true;
    return s;
}

}  // namespace

// Returns 0 when guardEntry catches a failure; otherwise it returns what runTickPicker gives for
// asrindex.
BRIX_ENTRY int get_LabSchedule(int asrindex)
{
    return brix::guardEntry(0, [&] { return labreq::runTickPicker(labScheduleList(), asrindex); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&get_LabSchedule), get_LabSchedule_t>);
