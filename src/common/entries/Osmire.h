#pragma once
// Osmire: the quarterly update of the reference tables.
using sync_quarterlyupdate_t = int (*)();
