#pragma once
// Caddow: the field-readings list of a sample.
#include "common/qwtypes.h"

// The field readings of the sample at the locations of its parameter map, each opening its family's
// form. The result carries nothing.
using swqwfldparm_t = int (*)(int qw_sample_id, clonemodetype mode);
using gwqwfldparm_t = int (*)(int qw_sample_id, clonemodetype mode);
