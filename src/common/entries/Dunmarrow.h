#pragma once
// Dunmarrow: the parameter template of a new water-quality sample.
#include <QString>

#include <cstdint>

// The flags name the kind of sample the template is for (non-zero = yes): ground water, surface water,
// lake. Callers pass (0, 1, 0) for a surface-water sample and (1, 0, 0) for a ground-water one.
// Non-zero when a template was chosen; its qw_parm_map_id is then in the int.
using get_parameter_template_t = int (*)(uint8_t gw, uint8_t sw, uint8_t lake, int* qw_parm_map_id);
