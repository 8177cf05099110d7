#pragma once
// Fenwarra: microbiology counts.
#include "common/entries/fieldparm.h"

// Microbiology counts form of the sample at the trimmed location; the family text is not read.
using do_qw_mb_parm_t = qw_parm_entry_type;
using do_clone_qw_mb_parm_t = qw_clone_parm_entry_type;
