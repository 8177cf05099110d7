#pragma once
// Larraby: the generic field parameter.
#include "common/entries/fieldparm.h"

// Field-parameter form of any family.
using do_qwgenericparm_t = qw_parm_entry_type;
using do_clone_qwgenericparm_t = qw_clone_parm_entry_type;
