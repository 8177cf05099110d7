// Specific conductance: the field-parameter form of the family "sc".

#include "qwgenericformsrc.h"

#include "common/entries/Holvane.h"
#include "platform/loader/entry.h"

#include <type_traits>

// -1 whatever the user did: the caller reads the sample's rows again.
BRIX_ENTRY int do_qw_sc_parm(int qw_sample_id, const QString& parm_fam_cd, const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<Tqw_scform>(qw_sample_id, qw_sample_id, parm_fam_cd, parm_form_loc);
}

// The same, with the values of clone_qw_sample_id offered for qw_sample_id.
BRIX_ENTRY int do_clone_qw_sc_parm(int qw_sample_id, int clone_qw_sample_id, const QString& parm_fam_cd,
                                   const QString& parm_form_loc)
{
    return fieldparm::fieldParmEntry<Tqw_scform>(qw_sample_id, clone_qw_sample_id, parm_fam_cd, parm_form_loc);
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&do_qw_sc_parm), do_qw_sc_parm_t>);
static_assert(std::is_same_v<decltype(&do_clone_qw_sc_parm), do_clone_qw_sc_parm_t>);
