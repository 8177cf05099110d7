#pragma once
// Wendmoor: the calibration comments of a water-quality sample (table qw_sample_cal_cm).
#include <QString>

// Shows and edits the comments of the sample. -1 when changes were saved, 0 otherwise; callers read
// nothing back.
using get_qwcal_cm_t = int (*)(int qw_sample_id);
