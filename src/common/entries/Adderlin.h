#pragma once
// Adderlin: the cross-section field parameters of a surface-water sample.
#include "common/entries/fieldparm.h"
#include "common/qwtypes.h"

// The cross-section form of the sample in `mode`; returns -1.
using do_swqwxsect_t = int (*)(int qw_sample_id, clonemodetype mode);
// The same as a field-parameter edit entry (always cedit); the texts are not read.
using do_swqwxsect_fldparm_t = qw_parm_entry_type;
