// The cross-section field parameters of a surface-water sample: the form the sample header's
// "Cross Sections" button opens.

#include "QWSWXSECTformsrc.h"

#include "common/entries/Adderlin.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

// In clone mode the id names only the sample to import from; the form would have no sample of its own
// to save into, so such a call does nothing. The form's own import always has its sample. A sample
// that is not stored has nothing to show either.
int runForm(int qw_sample_id, clonemodetype mode)
{
    if (mode == cclone)
        return -1;
    QWidget* parent = QApplication::activeWindow();
    TswXsectForm form(parent);
    if (form.loadform(qw_sample_id, mode)) {
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
    }
    return -1;
}

}  // namespace

// -1 whatever the user did; the caller reads the database again.
BRIX_ENTRY int do_swqwxsect(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(-1, [&] { return runForm(qw_sample_id, mode); });
}

// The same form as a field-parameter edit entry, always on the sample's own rows.
BRIX_ENTRY int do_swqwxsect_fldparm(int qw_sample_id, const QString& /*parm_fam_cd*/, const QString& /*parm_form_loc*/)
{
    return brix::guardEntry(-1, [&] { return runForm(qw_sample_id, cedit); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_swqwxsect), do_swqwxsect_t>);
static_assert(std::is_same_v<decltype(&do_swqwxsect_fldparm), do_swqwxsect_fldparm_t>);
