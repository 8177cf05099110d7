// The media and supply lot lists and their entry forms.

#include "mblotkindsrc.h"

#include "common/entries/Wystrel.h"
#include "platform/loader/entry.h"

#include <QApplication>

#include <type_traits>

using wystrel::MbLotKind;

// The media entries pass MbLotKind::Media and the supply entries MbLotKind::Supplies, with the
// caller's index pointer as it stands and the active window as parent. Each returns what the
// wystrel call returns, with 0 handed to guardEntry.
BRIX_ENTRY int select_mbmedia(int* AgarTypeIndex)
{
    return brix::guardEntry(0, [&] { return wystrel::selectMbLot(MbLotKind::Media, AgarTypeIndex, QApplication::activeWindow()); });
}

BRIX_ENTRY int select_mbsupplies(int* bio_supplies_index)
{
    return brix::guardEntry(
        0, [&] { return wystrel::selectMbLot(MbLotKind::Supplies, bio_supplies_index, QApplication::activeWindow()); });
}

// The same pairings as the selection entries above, but through editMbLot.
BRIX_ENTRY int edit_mb_bioagar(int* AgarTypeIndex)
{
    return brix::guardEntry(0, [&] { return wystrel::editMbLot(MbLotKind::Media, AgarTypeIndex, QApplication::activeWindow()); });
}

BRIX_ENTRY int edit_mb_supplies(int* bio_supplies_index)
{
    return brix::guardEntry(
        0, [&] { return wystrel::editMbLot(MbLotKind::Supplies, bio_supplies_index, QApplication::activeWindow()); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&select_mbmedia), select_mbmedia_t>);
static_assert(std::is_same_v<decltype(&select_mbsupplies), select_mbsupplies_t>);
static_assert(std::is_same_v<decltype(&edit_mb_bioagar), edit_mb_bioagar_t>);
static_assert(std::is_same_v<decltype(&edit_mb_supplies), edit_mb_supplies_t>);
