#pragma once
// Sunnevar: the water-level batch cards.
#include <QString>

// The batch form on the water levels the trimmed `sql` lists (its own default list when empty).
// Returns -1.
using HARVBATCHOUT_t = int (*)(const QString& sql);
