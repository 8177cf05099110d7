#pragma once
// Rinshaw: the water-level note sheet.

// Previews the note sheet of the level with that key. Returns -1.
using PrintGWLNS_t = int (*)(int wlsampleindex);
