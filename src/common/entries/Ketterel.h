#pragma once
// Ketterel: dissolved oxygen.
#include "common/entries/fieldparm.h"

// Field-parameter form.
using do_qw_do_parm_t = qw_parm_entry_type;
using do_clone_qw_do_parm_t = qw_clone_parm_entry_type;
