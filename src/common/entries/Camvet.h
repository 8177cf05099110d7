#pragma once
// Camvet: field meters.
#include <QString>
// The meter list of all families, for upkeep. -1 when closed with CLOSE, else 0.
using show_field_meters_t = int (*)();
// The meter list of one family (empty or "_ANY_" for all), positioned on *meter_id. -1 when a meter was
// chosen (its key then in *meter_id); 0 otherwise, *meter_id untouched.
using select_qwfield_meter_t = int (*)(const QString& parm_fam_cd, int* meter_id);
