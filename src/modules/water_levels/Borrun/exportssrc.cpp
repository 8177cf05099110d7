// The ground-water-level control centre.

#include "dmmainsrc.h"
#include "mainformsrc.h"

#include "common/entries/Borrun.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"

#include <QApplication>

#include <type_traits>

// Shows the control centre until it is closed; -1 always (the reason shown when it could not be opened).
BRIX_ENTRY int WaterLevelControl()
{
    return brix::guardEntry(-1, [] {
        Tdmmain dm;
        Tmainform form(&dm, QApplication::activeWindow());
        brix::ui::runModal(form);
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&WaterLevelControl), WaterLevelControl_t>);
