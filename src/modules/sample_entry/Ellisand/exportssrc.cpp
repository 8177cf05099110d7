// Water level with a ground-water sample: the form the sample header's "Well Purge Log" button opens,
// and the same form as the field-parameter form of the water-level family.

#include "QWWLformsrc.h"

#include "common/entries/Ellisand.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

// The form shows only for a stored sample: a call for any other id (a clone-mode call without a sample
// of its own among them) has nothing to tie a water level to and does nothing.
int runForm(int qw_sample_id, clonemodetype mode)
{
    QWidget* parent = QApplication::activeWindow();
    TTobrinForm form(parent);
    if (form.loadform(qw_sample_id, mode)) {
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
    }
    return -1;
}

}  // namespace

// -1 whatever the user did; the caller reads the database again.
BRIX_ENTRY int do_gwqwwl(int qw_sample_id, clonemodetype mode)
{
    return brix::guardEntry(-1, [&] { return runForm(qw_sample_id, mode); });
}

// The water-level family's field-parameter form: the same form, always on the sample's own rows.
BRIX_ENTRY int do_gwqwwl_fldparm(int qw_sample_id, const QString& /*parm_fam_cd*/, const QString& /*parm_form_loc*/)
{
    return brix::guardEntry(-1, [&] { return runForm(qw_sample_id, cedit); });
}

// Nothing is taken from the clone sample: a water level belongs to the sample's own visit.
BRIX_ENTRY int do_clone_gwqwwl_fldparm(int qw_sample_id, int /*clone_qw_sample_id*/, const QString& /*parm_fam_cd*/,
                                       const QString& /*parm_form_loc*/)
{
    return brix::guardEntry(-1, [&] { return runForm(qw_sample_id, cedit); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_gwqwwl), do_gwqwwl_t>);
static_assert(std::is_same_v<decltype(&do_gwqwwl_fldparm), do_gwqwwl_fldparm_t>);
static_assert(std::is_same_v<decltype(&do_clone_gwqwwl_fldparm), do_clone_gwqwwl_fldparm_t>);
