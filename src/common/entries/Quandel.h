#pragma once
// Quandel: lab requests and their templates.
using manage_asr_template_t = int (*)(int* template_id);
// The editor of the lab request with that ASRIndex. -1 when closed with OK, else 0.
using EditASR_t = int (*)(int ASRIndex);
// The lab requests of the sample *qw_sample_id. Returns -1.
using manage_sample_asr_t = int (*)(int* qw_sample_id);
// The editor on a new lab request of the sample. -1 when the request was stored, else 0.
using add_samp_asr_t = int (*)(int qw_sample_id);
