// Pelmora: the field sheets, the lab-request report and the stored load-report texts of water-quality samples.

#include "QWpomvistprintformsrc.h"
#include "dmPASRC.h"
#include "quibasrreportformsrc.h"

#include "common/entries/Pelmora.h"
#include "platform/loader/entry.h"

#include <QApplication>

#include <type_traits>

// Preview of the sample's lab-request pages, printable from the preview. -1; 0 when the report failed.
BRIX_ENTRY int printasr(int qw_sample_id)
{
    return brix::guardEntry(0, [&] {
        TdmPA dm;
        TQUIBSRFORM form;
        form.formloading = false;
        brix::report::Document doc = TQUIBSRFORM::newDocument();
        TQUIBSRFORM::layout(doc, form.prepare(dm, qw_sample_id));
        brix::report::preview(doc, QApplication::activeWindow());
        return -1;
    });
}

// Preview of the sample's stored load-report texts, printable from the preview. -1; 0 when the report failed.
BRIX_ENTRY int printpomvist(int qw_sample_id)
{
    return brix::guardEntry(0, [&] {
        TdmPA dm;
        brix::report::Document doc = TPomvistprtform::newDocument();
        TPomvistprtform::prepare(doc, dm, qw_sample_id);
        brix::report::preview(doc, QApplication::activeWindow());
        return -1;
    });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&printasr), printasr_t>);
static_assert(std::is_same_v<decltype(&printpomvist), printpomvist_t>);
