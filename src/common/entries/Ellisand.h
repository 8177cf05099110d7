#pragma once
// Ellisand: water level with a ground-water sample, well-purge calculator.
#include "common/entries/fieldparm.h"

// Field-parameter form of the water level taken with a ground-water sample.
using do_gwqwwl_fldparm_t = qw_parm_entry_type;
using do_clone_gwqwwl_fldparm_t = qw_clone_parm_entry_type;
