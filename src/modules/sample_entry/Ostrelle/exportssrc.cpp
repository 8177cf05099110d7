// The coding of a water-quality sample: the ground-water and the surface-water form.

#include "qwsamplecodingformsrc.h"

#include "common/entries/Ostrelle.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/loader/entry.h"

#include <type_traits>

using sampleentry::runDetailForm;

// The form of the sample in `mode` (cedit or cadd), modal until closed; 0 whatever the user did.
BRIX_ENTRY int do_gwqwcodingform(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runDetailForm<Tgwqw_code_form>(qw_sample_id, mode); });
}

BRIX_ENTRY int do_swqwcodingform(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runDetailForm<Tswqw_code_form>(qw_sample_id, mode); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwqwcodingform), do_gwqwcodingform_t>);
static_assert(std::is_same_v<decltype(&do_swqwcodingform), do_swqwcodingform_t>);
