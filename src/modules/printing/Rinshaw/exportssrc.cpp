// The ground-water level note sheet, shown in the print preview from which the user prints.

#include "DMprintSrc.h"
#include "WLPrintFNSformsrc.h"

#include "common/entries/Rinshaw.h"
#include "platform/loader/entry.h"
#include "platform/report/report.h"

#include <QApplication>

#include <type_traits>

// Always -1; a level that does not exist shows nothing.
BRIX_ENTRY int PrintGWLNS(int wlsampleindex)
{
    brix::guardEntry(0, [&] {
        const notesheet::Tdmprint dm;
        const std::optional<notesheet::NoteSheet> sheet = dm.load(wlsampleindex);
        if (sheet)
            brix::report::preview(notesheet::buildNoteSheet(*sheet), QApplication::activeWindow());
        return 0;
    });
    return -1;
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&PrintGWLNS), PrintGWLNS_t>);
