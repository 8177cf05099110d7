#pragma once
// The call into the probe library.

// Shows the probe list for `meter_id`, positioned on *probe_id; the picker's result (non-zero: *probe_id
// holds the chosen probe). 0 when the library has no such entry (the user is told). Throws
// brix::EDLLLoadError when the library cannot be loaded.
int call_get_meter_probe(int meter_id, int* probe_id);
