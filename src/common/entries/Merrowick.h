#pragma once
// Merrowick: the surface-water sample header.
#include <QString>

// Opens the header of the sample *qw_sample_id in `mode` ("NEW", "EDIT" or "CLONE"). EDIT and CLONE give
// -1 when the id is a surface-water sample, else 0; NEW gives 0 and sets *qw_sample_id to -10 (the id
// of the sample it saves is not handed back).
using SWQWFORM_t = int (*)(int* qw_sample_id, const QString& mode);
