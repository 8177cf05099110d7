// The generic field parameter: the result of a sample at one form location for a parameter of any
// family, edited or taken over from another sample. The family only narrows the parameter picker.

#include "qwgenericformsrc.h"

#include "common/entries/Larraby.h"

#include <type_traits>

BRIX_ENTRY int do_qwgenericparm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<TqwGenform>(qw_sample_id, qw_sample_id, parm_fam_cd, parm_form_loc);
}

BRIX_ENTRY int do_clone_qwgenericparm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                                      const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<TqwGenform>(qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc);
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_qwgenericparm), do_qwgenericparm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qwgenericparm), do_clone_qwgenericparm_t>);
