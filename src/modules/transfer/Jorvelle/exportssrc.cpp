// The water-quality batch files: the one entry of the batch library.

#include "genqwbatchsrc.h"

#include "common/entries/Jorvelle.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"

#include <type_traits>

// Shows no window and no message: the upload runs it on a worker thread, where no message box may open.
// A failure (the list cannot be read, a batch file cannot be written) gives 0, as an empty list does, and
// goes to the log; the caller tells the user.
BRIX_ENTRY int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir)
{
    try {
        return jorvelle::genqwbatch(start_date, end_date, sql, outdir);
    } catch (...) {
        qCWarning(brix::log::modules, "batch files not written: %s", qPrintable(brix::log::currentExceptionText()));
        return 0;
    }
}

static_assert(std::is_same_v<decltype(&genqwbatch), genqwbatch_t>);
