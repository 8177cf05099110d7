// The water-quality control centre.

#include "dmmainsrc.h"
#include "mainformsrc.h"

#include "common/entries/Tessvik.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"

#include <type_traits>

// Shows the control centre until it is closed; -1 (0 when it could not be opened, the reason shown).
BRIX_ENTRY int qwcontrol()
{
    return brix::guardEntry(0, [] {
        Tdmmain dm;
        Tmainform form(&dm);
        brix::ui::runModal(form);
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&qwcontrol), qwcontrol_t>);
