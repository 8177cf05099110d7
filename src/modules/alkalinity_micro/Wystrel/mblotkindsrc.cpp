/*
 * Holds the table, column, object and caption names of each lot kind. It also opens the entry form
 * or the picker of a kind as a modal dialog. The dialog's outcome becomes -1 with a key written
 * back, or 0 with the key left as it was.
 */
#include "mblotkindsrc.h"

#include "managembentryformsrc.h"
#include "selectmblotsformsrc.h"

#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

namespace wystrel {

const MbLotNames& namesOf(MbLotKind kind)
{
    static const MbLotNames media{"LU_BIOAGARINFO",   "AgarTypeIndex",        "mediatype",     "Tselectmediaform",
                                  "Agar/Media",       "MBMediaGridview",      "TManageAgarEntryform",
                                  "ADD MEDIA/AGAR",   "EDIT MEDIA/AGAR"};
    static const MbLotNames supplies{"LU_BIOSUPPLIESINFO", "bio_supplies_index", "supply_type", "TselectSuppliesform",
                                     "Supplies",           "MBSuppliesGridview", "TManageSuppliesForm",
                                     "ADD SUPPLIES",       "EDIT SUPPLIES"};
    // Any kind other than Media gets the supplies names.
    return kind == MbLotKind::Media ? media : supplies;
}

int editMbLot(MbLotKind kind, int* index, QWidget* parent)
{
    TManageMbEntryform form(kind, parent);
    form.loadform(index ? QString::number(*index) : QString());
    brix::ui::centreOver(&form, parent);
    if (brix::ui::runModal(form) != QDialog::Accepted)
        return 0;
    // Only a stored lot is confirmed; its key is what the form last read back.
    bool ok = false;
    const int key = form.AgarTypeIndex().toInt(&ok);
    // A key that does not parse as a number counts as not confirmed. So does a form left in add
    // mode or with changes pending.
    if (!ok || !form.isStored())
        return 0;
    if (index)
        *index = key;
    // -1 is the success value here, as it is in selectMbLot.
    return -1;
}

int selectMbLot(MbLotKind kind, int* index, QWidget* parent)
{
    TselectMbLotsform form(kind, parent);
    form.placeOver(parent);
    int chosen = 0;
    if (!form.runModal(&chosen))
        return 0;
    if (index)
        *index = chosen;
    return -1;
}

}  // namespace wystrel
