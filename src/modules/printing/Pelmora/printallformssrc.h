#pragma once
// Print-all: every sample of a list, report by report, to a printer chosen by name.
#include "platform/db/database.h"
#include "platform/report/report.h"

#include <QStringList>

#include <functional>
#include <stdexcept>

class TdmPA;
namespace brix::ui {
class JobContext;
}

struct PrintAllSettings {
    bool asr = false, fns = false, pomvist = false;
    int asr_copies = 1, fns_copies = 1, pomvist_copies = 1;
};

// A field sheet of one sample as a document of its own (empty when the sample has none).
using FieldSheetStep = std::function<brix::report::Document(const TdmPA& dm, int qw_sample_id)>;
struct FieldSheetSteps {
    FieldSheetStep gw;  // "GWQW"
    FieldSheetStep sw;  // "SWQW"
};

// Sends one report of one sample to the printer; false, with the reason, when it was not printed. A sink
// that can print nothing more (the PDF file of the run failed) throws PrintAllStop: the run ends there.
struct PrintAllStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};
using PrintSink = std::function<bool(const brix::report::Document& doc, int copies, QString* error)>;

struct PrintAllOutcome {
    int samples = 0;     // samples gone through
    QStringList failed;  // "<qw_sample_id> <report>: <reason>", one per failed step
};

// For each row of `list` (columns qw_sample_id and qw_samp_ty_nm), in list order: the field sheet of its
// type when fns is set, its stored load-report texts when pomvist is set and it has some, its lab requests
// when asr is set and it has printable ones; each report one print job with that report's copies. A step's
// error is recorded and the run goes on with the next step and sample. ctx (may be null) shows progress
// and lets the user stop between samples.
// What was done is in `out` also when the user stopped the run (JobCancelled is thrown on).
void runPrintAll(const TdmPA& dm, const brix::db::RowSet& list, const PrintAllSettings& settings,
                 const FieldSheetSteps& sheets, const PrintSink& sink, PrintAllOutcome& out,
                 brix::ui::JobContext* ctx = nullptr);

// The list SQL of PRINTALLBYDATE gets :start_date and :end_date as ISO texts cut to the minute.
brix::db::Params printAllDateParams(double start, double end);

// A destination that is an absolute file path is a PDF file to write (a printer name never starts with "/").
bool isPdfDestination(const QString& destination);

// The entries' common body: opens the list, asks, runs the print on the job runner (to the printer, or into
// one PDF file put in place at the end), tells of failures. -1 when every chosen form went out; 0 when the
// list was empty, the user declined or stopped the run, or anything was not printed (the user was told what),
// so a caller announces the job only on -1.
int printAllEntry(const QString& printer, const PrintAllSettings& settings, const QString& sql,
                  const brix::db::Params& params, const FieldSheetSteps& sheets);
