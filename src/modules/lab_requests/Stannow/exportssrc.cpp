// The bottle and container types a lab request picks from.

#include "ticklistsrc.h"

#include "common/entries/Stannow.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

labreq::TickListLayout bottleList()
{
    labreq::TickListLayout s;
    s.objectName = QStringLiteral("TSelectBottlesForm");
    s.caption = QStringLiteral("ASR Bottle/Container Types");
    s.gridName = QStringLiteral("BottlesView");
    s.table = QStringLiteral("lu_ASR_Containers");
    s.codeColumn = QStringLiteral("container");
    s.tickColumn = QStringLiteral("select_fg");
    s.tickCaption = QStringLiteral("SELECT");
    s.columns = {{QStringLiteral("container"), QStringLiteral("Container")}, {QStringLiteral("Description"), QStringLiteral("Description")}};
    s.orderBy = QStringLiteral("container");
    s.editCaption = QStringLiteral("Edit Container");
    // The request's bottle counts travel through the pick list, so a container already in the request
    // keeps its count and a new one starts without.
    s.resetStatements = {QStringLiteral("UPDATE lu_ASR_Containers SET select_fg = 0, count_va = NULL")};
    s.markStatement = QStringLiteral(
        "UPDATE lu_ASR_Containers SET select_fg = -1, "
        "count_va = (SELECT t.bcount FROM ZELLASR_CONTAINER_tmp t WHERE t.container = lu_ASR_Containers.container) "
        "WHERE container IN (SELECT container FROM ZELLASR_CONTAINER_tmp)");
    s.workingTable = QStringLiteral("ZELLASR_CONTAINER_tmp");
    s.insertStatement = QStringLiteral("INSERT INTO ZELLASR_CONTAINER_tmp (ASRIndex, container, bcount) "
                                       "SELECT :asrindex, container, count_va FROM lu_ASR_Containers WHERE select_fg <> 0");
    s.deleteFailure = QStringLiteral("error in deleting temp_table data");
    s.insertFailure = QStringLiteral("error in updating tmp table");
    s.capacity = 20;
    s.itemsName = QStringLiteral("containers");
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("container")).toString() + QLatin1Char(' ')
               + row.value(QStringLiteral("Description")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddBottleForm");
    s.entry.table = s.table;
    s.entry.keyColumn = QStringLiteral("rowid");
    s.entry.fields = {{QStringLiteral("container"), QStringLiteral("CONTAINER/BOTTLE"), QStringLiteral("dbContainer")},
                      {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), QStringLiteral("dbDescription")}};
    // What a lab request holds of a container.
    s.entry.fields[0].width = TAsrContainerItem::kContainerWidth;
    s.entry.addCaption = QStringLiteral("ADD BOTTLES/CONTAINERS");
    s.entry.editCaption = QStringLiteral("EDIT BOTTLES/CONTAINERS");
    return s;
}

}  // namespace

BRIX_ENTRY int get_Bottles(int ASRIndex)
{
    return brix::guardEntry(0, [&] { return labreq::runTickPicker(bottleList(), ASRIndex); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&get_Bottles), get_Bottles_t>);
