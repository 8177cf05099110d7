#pragma once
// Lomberd: the lot numbers used by a sample.

// The lot-number form of the sample; returns 0.
using do_lotnumberform_t = int (*)(int qw_sample_id);
