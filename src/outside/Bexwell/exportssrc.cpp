// Bexwell stand-in: shows the national loader's report (pomvist.txt of a batch folder) in the print
// preview, in a fixed-width font on landscape pages, so the user can print it.

#include "common/entries/Bexwell.h"
#include "platform/loader/entry.h"
#include "platform/report/report.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>

#include <type_traits>

// -1 when the preview was shown; 0, after saying why, when the report cannot be read.
BRIX_ENTRY int printPomVistFromFile(const QString& batchdir)
{
    return brix::guardEntry(0, [&] {
        const QString path = QDir(batchdir.trimmed()).filePath(QStringLiteral("pomvist.txt"));
        QString text, error;
        if (!brix::text::readCp1252File(path, &text, &error)) {
            brix::ui::MessageBox::error(
                QApplication::activeWindow(),
                QStringLiteral("Unable to read the load report ") + QDir::toNativeSeparators(path)
                    + QStringLiteral("\n\n") + error
                    + QStringLiteral("\n\nWhat to check: the load report comes back into the batch folder only with a "
                                     "direct upload (AUTO LOAD TO YARB), and the next batch written there replaces it; "
                                     "upload the batch, or choose the batch folder of that upload."));
            return 0;
        }
        brix::report::Document doc(QPageSize::Letter, QPageLayout::Landscape, QMarginsF(12.7, 12.7, 12.7, 12.7));
        doc.title = QStringLiteral("Load report");
        const brix::report::Font mono{brix::report::Face::Mono, 8};
        doc.flow(0, doc.contentSizeMm().width(), text, mono, brix::report::textWidthMm(QStringLiteral("        "), mono));
        brix::report::preview(doc, QApplication::activeWindow());
        return -1;
    });
}

static_assert(std::is_same_v<decltype(&printPomVistFromFile), printPomVistFromFile_t>);
