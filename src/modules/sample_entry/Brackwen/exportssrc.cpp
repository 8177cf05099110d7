// The sampling conditions of a ground-water or surface-water sample, opened from the sample header.

#include "gwsampcondformsrc.h"
#include "swsampcondformsrc.h"

#include "common/entries/Brackwen.h"
#include "modules/sample_entry/shared/entrykit.h"
#include "platform/loader/entry.h"

#include <type_traits>

using sampleentry::runDetailForm;

// 0 whatever the user did; the header reads the sample again.
BRIX_ENTRY int do_gwsampconditions(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runDetailForm<TgwSampCondForm>(qw_sample_id, mode); });
}

BRIX_ENTRY int do_swsampconditions(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runDetailForm<TswSampCondForm>(qw_sample_id, mode); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwsampconditions), do_gwsampconditions_t>);
static_assert(std::is_same_v<decltype(&do_swsampconditions), do_swsampconditions_t>);
