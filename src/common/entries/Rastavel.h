#pragma once
// Rastavel: the clone-sample picker.

// Lists the water-quality samples other than `qw_sample_id` under the control centre's filters. -1 when
// the user chose one (its id then in *clone_qw_sample_id); 0 otherwise, *clone_qw_sample_id untouched.
using getclonesample_t = int (*)(int qw_sample_id, int* clone_qw_sample_id);
