#pragma once
// Brackwen: the sampling conditions of a sample.
#include "common/qwtypes.h"

// The sampling-conditions form of the sample in `mode`; returns 0.
using do_swsampconditions_t = int (*)(int qw_sample_id, clonemodetype mode);
using do_gwsampconditions_t = int (*)(int qw_sample_id, clonemodetype mode);
