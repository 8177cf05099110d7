#pragma once
// The ground-water level note sheet: the blank sheet drawn on one Letter page with the level's values in
// its boxes.

#include "DMprintSrc.h"

#include "platform/report/report.h"

namespace notesheet {

brix::report::Document buildNoteSheet(const NoteSheet& sheet);

}  // namespace notesheet
