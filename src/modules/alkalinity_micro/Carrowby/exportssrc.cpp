// The alkalinity field parameter: the edit and clone entries the parameter-family dispatcher and the
// field-readings list call for the families "alk", "anc", "carb" and "bcarb".

#include "alkformkitsrc.h"
#include "alkformsrc.h"

#include "common/entries/Carrowby.h"
#include "platform/loader/entry.h"

#include <QApplication>

#include <type_traits>

namespace {

// The form of the sample with the values of the clone source; a form that has nothing to show is not
// shown. Always -1: callers read the sample's rows again.
int runAlkForm(int qw_sample_id, int clone_qw_sample_id)
{
    return brix::guardEntry(-1, [&] {
        QWidget* parent = QApplication::activeWindow();
        TAlkForm form(parent);
        if (!form.loadform(qw_sample_id, clone_qw_sample_id))
            return -1;
        show_alk_window(form, parent);
        return -1;
    });
}

}  // namespace

// The family and location are not read: the form finds its locations in the sample's parameter map.
BRIX_ENTRY int do_qw_alk_parm(int qw_sample_id, const QString& /*parm_fam_cd*/, const QString& /*parm_form_loc*/)
{
    return runAlkForm(qw_sample_id, qw_sample_id);
}

BRIX_ENTRY int do_clone_qw_alk_parm(int qw_sample_id, int clone_qw_sample_id, const QString& /*parm_fam_cd*/,
                                    const QString& /*parm_form_loc*/)
{
    return runAlkForm(qw_sample_id, clone_qw_sample_id);
}

static_assert(std::is_same_v<decltype(&do_qw_alk_parm), do_qw_alk_parm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qw_alk_parm), do_clone_qw_alk_parm_t>);
