#pragma once
// Borrun: the ground-water-level control centre.
using WaterLevelControl_t = int (*)();
