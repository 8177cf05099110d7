#pragma once
// The two lists of lots that microbiology counts refer to: test media (agar) in LU_BIOAGARINFO and
// supplies (filters, bottles, reagents) in LU_BIOSUPPLIESINFO. Their pickers are one design and their
// entry forms are one design; what differs is held here.

#include <QString>

class QWidget;

namespace wystrel {

enum class MbLotKind { Media, Supplies };

struct MbLotNames {
    const char* table;          // LU_BIOAGARINFO
    const char* key;            // AgarTypeIndex
    const char* typeColumn;     // mediatype: the first word of a delete question
    const char* pickerClass;    // object name of the picker
    const char* pickerCaption;  // "Agar/Media"
    const char* gridName;       // object name of the picker's grid
    const char* entryClass;     // object name of the entry form
    const char* addCaption;     // "ADD MEDIA/AGAR"
    const char* editCaption;    // "EDIT MEDIA/AGAR"
};

const MbLotNames& namesOf(MbLotKind kind);

// The entry form of lot `index` of the kind (an index without a row: a new lot), modal over `parent`.
// -1 and the stored lot's key in *index when it closed with CLOSE; 0 otherwise, *index untouched.
int editMbLot(MbLotKind kind, int* index, QWidget* parent);

// The picker of the kind, modal over `parent`. -1 and the chosen lot's key in *index on SELECT; 0
// otherwise, *index untouched.
int selectMbLot(MbLotKind kind, int* index, QWidget* parent);

}  // namespace wystrel
