#pragma once
// Ostrelle: the coding of a sample.
#include "common/qwtypes.h"

// The coding form of the sample in `mode`; returns 0.
using do_swqwcodingform_t = int (*)(int qw_sample_id, clonemodetype mode);
using do_gwqwcodingform_t = int (*)(int qw_sample_id, clonemodetype mode);
