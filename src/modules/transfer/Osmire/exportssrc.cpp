// The quarterly update of the reference tables.

#include "solvanesynchformsrc.h"

#include "common/entries/Osmire.h"
#include "platform/loader/entry.h"
#include "platform/ui/windowkit.h"

#include <type_traits>

BRIX_ENTRY int sync_quarterlyupdate()
{
    return brix::guardEntry(0, [] {
        TSolvaneSynchForm form(nullptr);
        brix::ui::centreOver(&form, nullptr);
        form.promptForSettingsIfEmpty();
        return form.exec() == QDialog::Accepted && form.closeok() ? -1 : 0;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&sync_quarterlyupdate), sync_quarterlyupdate_t>);
