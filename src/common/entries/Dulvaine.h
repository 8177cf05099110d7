#pragma once
// Dulvaine: the subsample logs of a sample, the well-purge readings of a ground-water sample and the
// cross-section station readings of a surface-water sample.
#include "common/qwtypes.h"

// The log of the parent sample `qw_sample_id` in `mode`, modal; returns 0 whatever the user did.
// Callers read the database again: the log keeps its averages and medians in the parent's qw_subsample row.
using do_gwwellpurge_t = int (*)(int qw_sample_id, clonemodetype mode);
using do_swxsect_t = int (*)(int qw_sample_id, clonemodetype mode);
