#pragma once
// Harrodel: the upload pump of the water-quality batch.
#include <QString>

// Shows the upload form on the list `sql`; where the text holds ":start_date" or ":end_date" those
// parameters get start_dt and end_dt (TDateTime values, cut to the minute). Returns -1.
using qwupload_t = int (*)(double start_dt, double end_dt, const QString& sql);

// The same form on a list whose first two parameters, whatever their names, take start_dt and end_dt
// (cut to the minute). Returns -1.
using qwupload_bydatetime_t = int (*)(const QString& sql, double start_dt, double end_dt);
