// Microbiology counts: the field-parameter form of the family "mb".

#include "bugsrc.h"

#include "common/entries/Fenwarra.h"
#include "platform/loader/entry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/windowkit.h"

#include <QApplication>

#include <type_traits>

namespace {

int runForm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_form_loc)
{
    return brix::guardEntry(-1, [&] {
        QWidget* parent = QApplication::activeWindow();
        Tbugsform form(parent);
        form.loadform(qw_sample_id, clone_qw_sample_id, parm_form_loc.trimmed());
        brix::ui::centreOver(&form, parent);
        brix::ui::runModal(form);
        return -1;
    });
}

}  // namespace

// -1 whatever the user did: the caller reads the sample's rows again.
BRIX_ENTRY int do_qw_mb_parm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc)
{
    Q_UNUSED(parm_fam_cd);
    return runForm(qw_sample_id, qw_sample_id, parm_form_loc);
}

// The same, with the parameter, tray settings, lots and steps of clone_qw_sample_id offered for qw_sample_id.
BRIX_ENTRY int do_clone_qw_mb_parm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                                   const QString& parm_form_loc)
{
    Q_UNUSED(parm_fam_cd);
    return runForm(qw_sample_id, clone_qw_sample_id, parm_form_loc);
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_qw_mb_parm), do_qw_mb_parm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qw_mb_parm), do_clone_qw_mb_parm_t>);
