// The coding of a water-quality sample: the ground-water and the surface-water form.

#include "qwsamplecodingformsrc.h"

#include "common/entries/Ostrelle.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

// The form of the sample in `mode` (cedit or cadd), modal until closed; 0 whatever the user did.
template <typename Form>
int runCoding(int qw_sample_id, clonemodetype mode)
{
    QWidget* parent = QApplication::activeWindow();
    Form form(parent);
    form.loadform(qw_sample_id, mode);
    brix::ui::centreOver(&form, parent);
    brix::ui::runModal(form);
    return 0;
}

}  // namespace

BRIX_ENTRY int do_gwqwcodingform(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runCoding<Tgwqw_code_form>(qw_sample_id, mode); });
}

BRIX_ENTRY int do_swqwcodingform(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(0, [&] { return runCoding<Tswqw_code_form>(qw_sample_id, mode); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwqwcodingform), do_gwqwcodingform_t>);
static_assert(std::is_same_v<decltype(&do_swqwcodingform), do_swqwcodingform_t>);
