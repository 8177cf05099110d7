#pragma once
// Varnholt: the ground-water sample header (the same form as Merrowick's).
#include <QString>

// As SWQWFORM_t, for ground-water samples.
using GWQWFORM_t = int (*)(int* qw_sample_id, const QString& mode);
