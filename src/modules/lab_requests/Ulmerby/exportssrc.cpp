// The laboratory's proposals (the agreements a lab request is billed under) with their contacts.

#include "headerpicklistsrc.h"

#include "common/entries/Ulmerby.h"
#include "platform/loader/entry.h"
#include "common/zellasrsrc.h"

#include <type_traits>

namespace {

// Proposal list: rows of LU_ZELLProposal keyed by rowid, with a favourite tick and its Favorites
// Only filter, an EDIT button, and no Edit column. The cancel caption stays at its default
// "CANCEL".
labreq::PickListLayout proposalList()
{
    labreq::PickListLayout s;
    s.objectName = QStringLiteral("Tproposalsrch");
    s.caption = QStringLiteral("ZELL Proposals");
    s.gridName = QStringLiteral("ProposalsView");
    s.table = QStringLiteral("LU_ZELLProposal");
    s.keyColumn = QStringLiteral("rowid");
    s.columns = {{QStringLiteral("Proposal"), QStringLiteral("ZELL Proposal")},
                 {QStringLiteral("ContactName"), QStringLiteral("ZELL Contact Name")},
                 {QStringLiteral("ContactEmail"), QStringLiteral("ZELL Contact Email")}};
    s.orderBy = QStringLiteral("Proposal");
    // With favourites on, the list query gains the :all filter, and each toggle of the tick is
    // written to the table's favorite column straight away.
    s.favorites = true;
    s.editButton = true;
    // A proposal is deleted without the list being read again.
    s.deleteRereadsList = false;
    s.selectCaption = QStringLiteral("SELECT PROPOSAL");
    // The values handed back are the three shown columns, in the order get_ZELLProposal takes its
    // arguments.
    s.returned = {QStringLiteral("Proposal"), QStringLiteral("ContactName"), QStringLiteral("ContactEmail")};
    s.deleteQuestion = [](const QVariantMap& row) {
        return QStringLiteral("delete entry : ") + row.value(QStringLiteral("Proposal")).toString();
    };
    s.entry.objectName = QStringLiteral("TAddZELLProposalForm");
    s.entry.table = s.table;
    s.entry.keyColumn = s.keyColumn;
    s.entry.fields = {{QStringLiteral("Proposal"), QStringLiteral("ZELL Proposal"), QStringLiteral("dbProposal")},
                      {QStringLiteral("ContactName"), QStringLiteral("ZELL Contact Name"), QStringLiteral("dbContactName")},
                      {QStringLiteral("ContactEmail"), QStringLiteral("ZELL Contact Email"), QStringLiteral("dbContactEmail")}};
    // What a lab request holds of a proposal.
    s.entry.fields[0].width = Tzellasr::kZELLProposalNumber;
    s.entry.fields[1].width = Tzellasr::kZELLContactName;
    s.entry.fields[2].width = Tzellasr::kZELLContactEmail;
    s.entry.addCaption = QStringLiteral("ADD ZELL PROPOSAL INFORMATION");
    s.entry.editCaption = QStringLiteral("EDIT ZELL PROPOSAL INFORMATION");
    // Every save writes favorite = 0. A proposal just added or edited therefore drops out of the
    // Favorites Only view until it is ticked again in the list.
    s.entry.clearsFavorite = true;
    // Every save also writes UpDateTag, the current date and time as ISO text.
    s.entry.stampsUpdateTag = true;
    // Used when editRow finds no row with the listed key; the window then switches to adding.
    // Listed Proposal "  P12 " gives "Proposal P12 not found - please add.".
    s.entry.missingText = [](const QVariantMap& listed) {
        return QStringLiteral("Proposal ") + listed.value(QStringLiteral("Proposal")).toString().trimmed()
               + QStringLiteral(" not found - please add.");
    };
    return s;
}

}  // namespace

BRIX_ENTRY int get_ZELLProposal(QString& Proposal, QString& ContactName, QString& ContactEmail)
{
    // -1 with the three texts filled on a select; 0 with them untouched otherwise.
    return brix::guardEntry(0, [&] { return labreq::runHeaderPicker(proposalList(), Proposal, ContactName, ContactEmail); });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&get_ZELLProposal), get_ZELLProposal_t>);
