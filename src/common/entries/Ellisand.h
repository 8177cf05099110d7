#pragma once
// Ellisand: water level with a ground-water sample, well-purge calculator.
#include "common/entries/fieldparm.h"
#include "common/qwtypes.h"

// The water level and well-purge log of a ground-water sample in `mode`; returns -1.
using do_gwqwwl_t = int (*)(int qw_sample_id, clonemodetype mode);

// Field-parameter form of the water level taken with a ground-water sample.
using do_gwqwwl_fldparm_t = qw_parm_entry_type;
using do_clone_gwqwwl_fldparm_t = qw_clone_parm_entry_type;
