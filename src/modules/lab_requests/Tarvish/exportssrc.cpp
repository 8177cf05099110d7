// Who collected and shipped the samples of a lab request.

#include "headerpicklistsrc.h"

#include "common/entries/Tarvish.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

// Builds the collector list afresh on each call: rows of LU_collectedby keyed by index_id, a grid
// column of "Edit" buttons but no EDIT button and no favourite tick, with the three values handed
// back in the order Get_CollectedBy takes its arguments.
labreq::PickListLayout collectorList()
{
    labreq::PickListLayout s;
    s.objectName = QStringLiteral("TSampCollectedBy");
    s.caption = QStringLiteral("SAMPLE COLLECTED BY");
    s.gridName = QStringLiteral("CollectedByView");
    s.table = QStringLiteral("LU_collectedby");
    s.keyColumn = QStringLiteral("index_id");
    s.columns = {{QStringLiteral("collectedby"), QStringLiteral("Collected By")}, {QStringLiteral("Phone"), QStringLiteral("Phone")}};
    s.orderBy = QStringLiteral("collectedby");
    s.stretch = QStringLiteral("collectedby");
    s.editColumn = true;
    // The dialog puts '&' before this caption, so "SELECT " gets S as its mnemonic. The trailing
    // space stays in the shown text.
    s.selectCaption = QStringLiteral("SELECT ");
    // This replaces the layout's default "CANCEL".
    s.cancelCaption = QStringLiteral("Cancel");
    // "Misc" is handed back but not shown. The list window appends it to the columns it reads
    // because it is not among `columns`.
    s.returned = {QStringLiteral("collectedby"), QStringLiteral("Phone"), QStringLiteral("Misc")};
    // A row with collectedby "Lab desk" and Phone "1234" asks "delete entry : Lab desk 1234".
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("collectedby")).toString() + QLatin1Char(' ')
               + row.value(QStringLiteral("Phone")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddCollectectedByForm");
    // The entry window writes the table and key that the list reads, so a saved row comes back in
    // this list.
    s.entry.table = s.table;
    s.entry.keyColumn = s.keyColumn;
    s.entry.fields = {{QStringLiteral("collectedby"), QStringLiteral("Collected by:"), QStringLiteral("dbcollectedby")},
                      {QStringLiteral("Phone"), QStringLiteral("Phone:"), QStringLiteral("dbphone")}};
    // What a lab request holds of a collector.
    s.entry.fields[0].width = Tzellasr::kShipContact;
    s.entry.fields[1].width = Tzellasr::kShipContactPhone;
    s.entry.addCaption = QStringLiteral("ADD COLLECTED BY ENTRY");
    s.entry.editCaption = QStringLiteral("EDIT  ENTRY");
    return s;
}

}  // namespace

BRIX_ENTRY int Get_CollectedBy(QString& collectedby, QString& phone, QString& misc)
{
    // On a select this gives -1 and fills the three texts; otherwise it gives 0 and leaves them as
    // they were.
    return brix::guardEntry(0, [&] { return labreq::runHeaderPicker(collectorList(), collectedby, phone, misc); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&Get_CollectedBy), Get_CollectedBy_t>);
