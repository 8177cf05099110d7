// The ground-water level note sheet, shown in the print preview from which the user prints.

#include "DMprintSrc.h"
#include "WLPrintFNSformsrc.h"

#include "common/entries/Rinshaw.h"
#include "platform/loader/entry.h"
#include "platform/report/report.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <type_traits>

namespace {

// The print preview, maximized at full size, from which the user prints.
void previewSheet(const brix::report::Document& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.layout());
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialog(&printer, parent);
    brix::report::keyboardPreview(dialog);
    dialog.setWindowTitle(doc.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* target) { brix::report::paint(doc, *target); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomFactor(1.0);
    // The whole screen also where no window manager maximizes.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

}  // namespace

// Always -1; a level that does not exist shows nothing.
BRIX_ENTRY int PrintGWLNS(int wlsampleindex)
{
    brix::guardEntry(0, [&] {
        const notesheet::Tdmprint dm;
        const std::optional<notesheet::NoteSheet> sheet = dm.load(wlsampleindex);
        if (sheet)
            previewSheet(notesheet::buildNoteSheet(*sheet), QApplication::activeWindow());
        return 0;
    });
    return -1;
}

// The entry type above must stay the one callers are built against.
static_assert(std::is_same_v<decltype(&PrintGWLNS), PrintGWLNS_t>);
