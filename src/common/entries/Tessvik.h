#pragma once
// Tessvik: the water-quality control centre.
using qwcontrol_t = int (*)();
