// The lab codes a lab request picks from.

#include "ticklistsrc.h"

#include "common/entries/Quillon.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

labreq::TickListLayout labCodeList()
{
    labreq::TickListLayout s;
    s.objectName = QStringLiteral("TSelectLabCodesForm");
    s.caption = QStringLiteral("ASR Lab Codes");
    s.gridName = QStringLiteral("LabCodesView");
    s.table = QStringLiteral("LU_ASR_LabCode");
    s.codeColumn = QStringLiteral("LabCode");
    s.tickColumn = QStringLiteral("sel_fg");
    s.tickCaption = QStringLiteral("Select");
    s.columns = {{QStringLiteral("LabCode"), QStringLiteral("Lab Code")}, {QStringLiteral("Description"), QStringLiteral("Description")}};
    s.orderBy = QStringLiteral("LabCode");
    s.editCaption = QStringLiteral("Edit lab Code");
    // A code keeps the add/delete mark and the favourite the request gave it, so that a Save writes
    // them back with the code.
    s.resetStatements = {QStringLiteral("UPDATE LU_ASR_LabCode SET sel_fg = 0, favorite = 0, adddel = NULL")};
    s.markStatement = QStringLiteral(
        "UPDATE LU_ASR_LabCode SET sel_fg = -1, "
        "adddel = (SELECT t.adddel FROM ZELLASR_LABCODE_tmp t WHERE t.labcode = LU_ASR_LabCode.LabCode), "
        "favorite = (SELECT t.favorite FROM ZELLASR_LABCODE_tmp t WHERE t.labcode = LU_ASR_LabCode.LabCode) "
        "WHERE LabCode IN (SELECT labcode FROM ZELLASR_LABCODE_tmp)");
    s.workingTable = QStringLiteral("ZELLASR_LABCODE_tmp");
    // The new rows take the working table's default favourite (no).
    s.insertStatement = QStringLiteral("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, description, adddel) "
                                       "SELECT :asrindex, LabCode, Description, adddel FROM LU_ASR_LabCode WHERE sel_fg <> 0");
    s.deleteFailure = QStringLiteral("error in deleting labcode temp_table data");
    s.insertFailure = QStringLiteral("error in  updating labcode tmp table");
    s.capacity = 15;
    s.itemsName = QStringLiteral("lab codes");
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("LabCode")).toString() + QLatin1Char(' ')
               + row.value(QStringLiteral("Description")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddLabCodeForm");
    s.entry.table = s.table;
    s.entry.keyColumn = QStringLiteral("rowid");
    s.entry.fields = {{QStringLiteral("LabCode"), QStringLiteral("Lab Code"), QStringLiteral("dbLabCode")},
                      {QStringLiteral("Description"), QStringLiteral("Description"), QStringLiteral("dbDescription")}};
    // What a lab request holds of a lab code.
    s.entry.fields[0].width = TAsrLabCodeItem::kLabCodeWidth;
    s.entry.fields[1].width = TAsrLabCodeItem::kDescriptionWidth;
    s.entry.addCaption = QStringLiteral("ADD LAB CODE");
    s.entry.editCaption = QStringLiteral("EDIT LAB CODE");
    return s;
}

}  // namespace

BRIX_ENTRY int get_LabCode(int asrindex)
{
    return brix::guardEntry(0, [&] { return labreq::runTickPicker(labCodeList(), asrindex); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&get_LabCode), get_LabCode_t>);
