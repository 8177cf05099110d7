// The water-level batch cards: the batch form over the caller's list of levels.

#include "harvwelllevelbatchformsrc.h"

#include "common/entries/Sunnevar.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// Shows the batch form over the levels the trimmed `sql` lists (every level with a site when it is
// empty) until it is closed; -1 (0 when the form could not be opened, the reason shown).
BRIX_ENTRY int HARVBATCHOUT(const QString& sql)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tharvbatchform form(sql, parent);
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
        return -1;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&HARVBATCHOUT), HARVBATCHOUT_t>);
