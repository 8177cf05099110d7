// The sampling conditions of a ground-water or surface-water sample, opened from the sample header.

#include "gwsampcondformsrc.h"
#include "swsampcondformsrc.h"

#include "common/entries/Brackwen.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

template <typename Form>
int runForm(int qw_sample_id, clonemodetype mode)
{
    QWidget* parent = QApplication::activeWindow();
    Form form(parent);
    form.loadform(qw_sample_id, mode);
    brix::ui::centreOver(&form, parent);
    brix::ui::runModal(form);
    return 0;
}

}  // namespace

// 0 whatever the user did; the header reads the sample again.
BRIX_ENTRY int do_gwsampconditions(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runForm<TgwSampCondForm>(qw_sample_id, mode); });
}

BRIX_ENTRY int do_swsampconditions(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runForm<TswSampCondForm>(qw_sample_id, mode); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwsampconditions), do_gwsampconditions_t>);
static_assert(std::is_same_v<decltype(&do_swsampconditions), do_swsampconditions_t>);
