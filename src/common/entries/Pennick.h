#pragma once
// Pennick: probes (sensors) of field meters.
// The probe list for fitting a probe to meter `meter_id`, positioned on *probe_id. -1 when a probe was
// chosen (its key then in *probe_id); 0 otherwise, *probe_id untouched. A probe whose parameter code
// the meter already holds on another probe is refused.
using get_meter_probe_t = int (*)(int meter_id, int* probe_id);
