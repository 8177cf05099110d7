#pragma once
// Olwen: the lab schedules a lab request picks from.

// Ticks what the working table of the open request holds; on Save the working table holds exactly the
// ticked entries under asrindex. -1 when closed with CLOSE, or left any other way after a Save rewrote
// the working table (the caller reads the working table again); 0 otherwise.
using get_LabSchedule_t = int (*)(int asrindex);
