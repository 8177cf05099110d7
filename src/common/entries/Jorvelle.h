#pragma once
// Jorvelle: the water-quality batch files.
#include <QString>

// Writes the samples the list `sql` selects (parameters :start_date and :end_date, when it names them,
// get start_date and end_date) into `qwsample` and `qwresult` in the folder `outdir` and marks each
// written (5) or failed (4). -1 when the list had rows and the run went through; 0 otherwise.
// `report` receives, one per line, why each refused sample was refused and, on 0, why the run failed
// (empty when there is nothing to say); the caller shows it.
using genqwbatch_t = int (*)(double start_date, double end_date, const QString& sql, const QString& outdir,
                             QString& report);
