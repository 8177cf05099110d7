#pragma once
// Eskelin: the lake-sample header.
#include <QString>

// Opens the lake-sample header of *qw_sample_id in `mode` ("NEW" or "EDIT"). Non-zero when a sample was
// saved; *qw_sample_id is not written.
using EskelinFORM_t = int (*)(int* qw_sample_id, const QString& mode);
