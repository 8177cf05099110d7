// The lot-number list's entry.

#include "select_lotnumbersrc.h"

#include "common/entries/Lirrow.h"
#include "platform/loader/entry.h"
#include "windowsrc.h"

#include <QApplication>

#include <type_traits>

BRIX_ENTRY int get_lot(const QString& lotnum_fam_cd, const QString& parm_cd, int* lotnum_index_va)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tselectlotsform form(parent);
        form.initform(lotnum_fam_cd, parm_cd);
        reflists::placeWindow(&form, parent);
        int chosen = 0;
        if (!form.runModal(&chosen))
            return 0;
        if (lotnum_index_va)
            *lotnum_index_va = chosen;
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&get_lot), get_lot_t>);
