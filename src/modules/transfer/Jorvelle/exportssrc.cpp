// The water-quality batch files: the one entry of the batch library.

#include "genqwbatchsrc.h"

#include "common/entries/Jorvelle.h"
#include "platform/loader/entry.h"
#include "platform/logging.h"

#include <type_traits>

// Shows no window and no message: the upload runs it on a worker thread, where no message box may open.
// A failure (the list cannot be read, a batch file cannot be written) gives 0, as an empty list does;
// `report` says why (and which samples were refused on a run that went through), and the caller shows it.
BRIX_ENTRY int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir,
                          QString& report)
{
    report.clear();
    try {
        return jorvelle::genqwbatch(start_date, end_date, sql, outdir, report);
    } catch (...) {
        const QString why = brix::log::currentExceptionText();
        qCWarning(brix::log::modules, "batch files not written: %s", qPrintable(why));
        report = QStringLiteral("The batch files were not written: %1").arg(why.section(u'\n', 0, 0).trimmed());
        return 0;
    }
}

static_assert(std::is_same_v<decltype(&genqwbatch), genqwbatch_t>);
