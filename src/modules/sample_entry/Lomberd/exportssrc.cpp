// The lot numbers used by a water-quality sample.

#include "lotnumformsrc.h"

#include "common/entries/Lomberd.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

// The lot form of the sample, modal until closed; 0 whatever the user did.
BRIX_ENTRY int do_lotnumberform(int qw_sample_id)
{
    return brix::guardEntry(0, [&] {
        QWidget* parent = QApplication::activeWindow();
        TlotNumForm form(parent);
        form.loadform(qw_sample_id, qw_sample_id);
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
        return 0;
    });
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&do_lotnumberform), do_lotnumberform_t>);
