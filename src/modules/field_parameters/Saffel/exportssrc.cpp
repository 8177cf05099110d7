// Sulfide sniff test: whether sulfide was smelled at one form location of a sample, edited or taken over
// from another sample.

#include "qwgenericformsrc.h"

#include "common/entries/Saffel.h"

#include <type_traits>

BRIX_ENTRY int do_qw_slsnf_parm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<Tqw_slsnfform>(qw_sample_id, qw_sample_id, parm_fam_cd, parm_form_loc);
}

BRIX_ENTRY int do_clone_qw_slsnf_parm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                                      const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<Tqw_slsnfform>(qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc);
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_qw_slsnf_parm), do_qw_slsnf_parm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qw_slsnf_parm), do_clone_qw_slsnf_parm_t>);
