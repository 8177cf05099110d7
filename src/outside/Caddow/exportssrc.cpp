// The field-readings list of a sample, opened from the sample headers.

#include "fldrdngsform.h"

#include "common/entries/Caddow.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

int showReadings(int qw_sample_id, bool groundWater)
{
    QWidget* parent = QApplication::activeWindow();
    Tfldrdngsform form(qw_sample_id, groundWater, parent);
    brix::ui::centreOver(&form, parent);
    // The list hides itself while a family's form is open, so it must wait for its own CLOSE.
    brix::ui::runModal(form);
    return -1;
}

}  // namespace

BRIX_ENTRY int swqwfldparm(int qw_sample_id, clonemodetype /*mode*/)
{
    return brix::guardEntry(0, [&] { return showReadings(qw_sample_id, false); });
}

BRIX_ENTRY int gwqwfldparm(int qw_sample_id, clonemodetype /*mode*/)
{
    return brix::guardEntry(0, [&] { return showReadings(qw_sample_id, true); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&swqwfldparm), swqwfldparm_t>);
static_assert(std::is_same_v<decltype(&gwqwfldparm), gwqwfldparm_t>);
