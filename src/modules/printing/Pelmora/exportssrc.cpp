// Pelmora: the field sheets, the lab-request report and the stored load-report texts of water-quality samples.

#include "QWpomvistprintformsrc.h"
#include "dmPASRC.h"
#include "fieldsheetsrc.h"
#include "printallformssrc.h"
#include "quibasrreportformsrc.h"

#include "common/entries/Pelmora.h"
#include "platform/loader/entry.h"

#include <QApplication>

#include <memory>
#include <stdexcept>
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

namespace {
// The field sheets print-all runs per sample type.
// One sheet per kind for the whole run: the form's headings carry over from sample to sample.
FieldSheetSteps fieldSheetSteps()
{
    const auto step = [](SheetKind kind) {
        auto sheet = std::make_shared<FieldSheet>(kind);
        return [sheet](const TdmPA& dm, int qw_sample_id) {
            brix::report::Document doc = FieldSheet::newDocument();
            // A listed sample whose sheet cannot be made is a failure of the run, not a sheet left out.
            if (!sheet->prepare_print(dm.dmpaConnection(), qw_sample_id, doc))
                throw std::runtime_error("the sample or its site was not found");
            return doc;
        };
    };
    return {step(SheetKind::GroundWater), step(SheetKind::SurfaceWater)};
}

// Preview of one sample's field sheet, printable from the preview. -1; 0 when the sample does not exist.
int previewFieldSheet(SheetKind kind, int qw_sample_id)
{
    TdmPA dm;
    FieldSheet sheet(kind);
    brix::report::Document doc = FieldSheet::newDocument();
    if (!sheet.prepare_print(dm.dmpaConnection(), qw_sample_id, doc))
        return 0;
    brix::report::preview(doc, QApplication::activeWindow());
    return -1;
}
}  // namespace

// Prints, after the user's confirmation, the flagged reports of every sample the list SQL returns on the
// named printer, or into the PDF file when `printer` is a path. -1 when everything printed; 0 when the list
// was empty, the user declined or stopped, or something was not printed (the user has been told what).
BRIX_ENTRY int PRINTALL(const QString& printer, uint8_t asr, uint8_t fns, uint8_t pomvist, int asr_copies,
                        int fns_copies, int pomvist_copies, const QString& sql)
{
    return brix::guardEntry(0, [&] {
        const PrintAllSettings settings{asr != 0, fns != 0, pomvist != 0, asr_copies, fns_copies, pomvist_copies};
        return printAllEntry(printer, settings, sql, {}, fieldSheetSteps());
    });
}

// As PRINTALL, the list's :start_date and :end_date bound to start and end cut to the minute.
BRIX_ENTRY int PRINTALLBYDATE(double start, double end, const QString& printer, uint8_t asr, uint8_t fns,
                              uint8_t pomvist, int asr_copies, int fns_copies, int pomvist_copies, const QString& sql)
{
    return brix::guardEntry(0, [&] {
        const PrintAllSettings settings{asr != 0, fns != 0, pomvist != 0, asr_copies, fns_copies, pomvist_copies};
        return printAllEntry(printer, settings, sql, printAllDateParams(start, end), fieldSheetSteps());
    });
}

BRIX_ENTRY int printgwqwfnsform(int qw_sample_id)
{
    return brix::guardEntry(0, [&] { return previewFieldSheet(SheetKind::GroundWater, qw_sample_id); });
}

BRIX_ENTRY int printswqwfnsform(int qw_sample_id)
{
    return brix::guardEntry(0, [&] { return previewFieldSheet(SheetKind::SurfaceWater, qw_sample_id); });
}

// The entry types above must stay the ones callers are built against.
static_assert(std::is_same_v<decltype(&printasr), printasr_t>);
static_assert(std::is_same_v<decltype(&printpomvist), printpomvist_t>);
static_assert(std::is_same_v<decltype(&PRINTALL), PRINTALL_t>);
static_assert(std::is_same_v<decltype(&PRINTALLBYDATE), PRINTALLBYDATE_t>);
static_assert(std::is_same_v<decltype(&printgwqwfnsform), printgwqwfnsform_t>);
static_assert(std::is_same_v<decltype(&printswqwfnsform), printswqwfnsform_t>);
