/*
 * Prints every sample of a list. printAllEntry reads the list, asks the user to confirm, and runs
 * runPrintAll as a background job. Each document goes either to a named printer or into one PDF
 * file for the whole run. runPrintAll takes the rows in order and runs the field sheet,
 * transaction report and lab request steps that the settings choose. Each step is wrapped in step,
 * so its error is recorded in the outcome and the run goes on. A PrintAllStop or a cancel between
 * samples ends the run. The results are reported to the user only after the job returns.
 */
#include "printallformssrc.h"

#include "QWpomvistprintformsrc.h"
#include "dmPASRC.h"
#include "quibasrreportformsrc.h"

#include "common/conndbsrc.h"
#include "platform/logging.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"

#include <QApplication>

#include <cmath>
#include <stdexcept>

using brix::db::RowSet;
using brix::report::Document;

namespace {

// Runs one step of one sample; an error is noted and does not stop the run.
void step(PrintAllOutcome& out, int id, const QString& report, const std::function<void()>& body)
{
    try {
        body();
    } catch (const PrintAllStop&) {
        // Rethrown so that a sink which can write nothing more ends the whole run, not only this
        // step.
        throw;
    } catch (const std::exception& e) {
        // One line per failed step, for example "12 field sheet: <reason>".
        out.failed << QStringLiteral("%1 %2: %3").arg(id).arg(report, QString::fromUtf8(e.what()));
    } catch (...) {
        out.failed << QStringLiteral("%1 %2: unknown error").arg(id).arg(report);
    }
}

void send(const PrintSink& sink, const Document& doc, int copies)
{
    // An empty document, such as a sample that has no sheet, sends nothing and does not count as a
    // failure.
    if (doc.isEmpty())
        return;
    QString error;
    // A refused document throws, so the enclosing step records the sink's reason as this step's
    // failure.
    if (!sink(doc, copies, &error))
        throw std::runtime_error(error.toStdString());
}

}  // namespace

void runPrintAll(const TdmPA& dm, const RowSet& list, const PrintAllSettings& settings, const FieldSheetSteps& sheets,
                 const PrintSink& sink, PrintAllOutcome& out, brix::ui::JobContext* ctx)
{
    // This one form object serves every row. Its loaded lists are reused when the next request has
    // the same ASRIndex. With formloading false, prepare fills each page's lists through loadform.
    TQUIBSRFORM asrForm;
    asrForm.formloading = false;
    for (int row = 0; row < list.count(); ++row) {
        if (ctx) {
            // This is called outside step, so a cancel is never recorded as a step failure. It
            // leaves the loop between samples, and out keeps the count so far.
            ctx->checkCancel();
            ctx->setProgress(row, list.count());
        }
        const int id = list.value(row, QStringLiteral("qw_sample_id")).toInt();
        if (ctx)
            ctx->setStep(QStringLiteral("Printing sample %1 of %2").arg(row + 1).arg(list.count()));
        if (settings.fns) {
            // Trimmed and upper-cased, so " gwqw " selects the ground-water sheet. Any other type
            // gets an empty step and prints no sheet, with no failure.
            const QString type = list.text(row, QStringLiteral("qw_samp_ty_nm")).trimmed().toUpper();
            const FieldSheetStep& sheet = type == QLatin1String("GWQW") ? sheets.gw
                                          : type == QLatin1String("SWQW") ? sheets.sw
                                                                          : FieldSheetStep();
            if (sheet)
                step(out, id, QStringLiteral("field sheet"), [&] { send(sink, sheet(dm, id), settings.fns_copies); });
        }
        if (settings.pomvist) {
            step(out, id, QStringLiteral("transaction report"), [&] {
                Document doc = TPomvistprtform::newDocument();
                TPomvistprtform::prepare(doc, dm, id);
                send(sink, doc, settings.pomvist_copies);
            });
        }
        if (settings.asr) {
            step(out, id, QStringLiteral("lab requests"), [&] {
                Document doc = TQUIBSRFORM::newDocument();
                TQUIBSRFORM::layout(doc, asrForm.prepare(dm, id));
                send(sink, doc, settings.asr_copies);
            });
        }
        // Counts every row that was gone through, including rows whose steps failed.
        ++out.samples;
    }
}

brix::db::Params printAllDateParams(double start, double end)
{
    // Whole minutes: the seconds of the dialog's times never narrow the list.
    auto minute = [](double t) {
        const QString iso = brix::text::tdatetimeToIso(t);
        // Keeps the ISO text up to the minute and appends ":00", dropping any seconds.
        return iso.left(16) + QStringLiteral(":00");
    };
    return {{QStringLiteral("start_date"), minute(start)}, {QStringLiteral("end_date"), minute(end)}};
}

bool isPdfDestination(const QString& destination)
{
    // Only a leading '/' marks a PDF path. Any other text, including a relative path, is treated
    // as a printer name.
    return destination.startsWith(QLatin1Char('/'));
}

int printAllEntry(const QString& printer, const PrintAllSettings& settings, const QString& sql,
                  const brix::db::Params& params, const FieldSheetSteps& sheets)
{
    QWidget* parent = QApplication::activeWindow();
    const brix::db::Connection conn =
        brix::db::Connection::open(access_connection_string(local_db_path().trimmed()).trimmed());
    const RowSet list = conn.select(sql, params);
    // An empty list returns 0 without asking the user anything.
    if (list.isEmpty())
        return 0;
    if (!brix::ui::MessageBox::question(parent, QStringLiteral("You have selected ") + QString::number(list.count()) +
                                                    QStringLiteral(" records to print.  Print Selected Records?")))
        return 0;

    const bool toPdf = isPdfDestination(printer);
    PrintAllOutcome outcome;
    int pdfPages = 0;
    // The lambda runs on the worker and fills outcome and pdfPages through the references it
    // captures. They are read only after runJob returns.
    const brix::ui::JobResult job = brix::ui::runJob(
        parent, {QStringLiteral("Printing"), QStringLiteral("Printing"), true}, [&](brix::ui::JobContext& ctx) {
            const TdmPA dm;  // the worker's own connection
            if (!toPdf) {
                runPrintAll(dm, list, settings, sheets,
                            [&printer](const Document& doc, int copies, QString* error) {
                                return brix::report::printTo(doc, printer, copies, error);
                            },
                            outcome, &ctx);
                return;
            }
            // The whole run is one file; a stopped run or one the disk refuses leaves no part of it.
            brix::report::PdfFile pdf(printer);
            QString error;
            if (!pdf.open(&error))
                throw std::runtime_error(error.toStdString());
            runPrintAll(dm, list, settings, sheets,
                        [&pdf](const Document& doc, int copies, QString* why) {
                            // All samples share the one file, so a failed add stops the run
                            // instead of going on to the next sample.
                            if (!pdf.add(doc, copies, why))
                                throw PrintAllStop(why->toStdString());
                            return true;
                        },
                        outcome, &ctx);
            pdfPages = pdf.pageCount();
            // finish runs only when pages were added. A run with no pages writes no file, and this
            // is reported below.
            if (pdfPages > 0 && !pdf.finish(&error))
                throw std::runtime_error(error.toStdString());
        });
    // An open or finish error, or a PrintAllStop, reaches the user through job.error. A cancel is
    // not listed as a problem.
    QStringList problems = outcome.failed;
    if (!job.ok && !job.cancelled)
        problems << job.error;
    // Failures are reported even for a cancelled run, because this check comes before the cancel
    // check.
    if (!problems.isEmpty()) {
        qCWarning(brix::log::modules) << "print-all failures:" << problems;
        brix::ui::MessageBox::warning(parent, QStringLiteral("These samples were not printed completely:\n") +
                                                  problems.join(QLatin1Char('\n')));
        return 0;
    }
    if (job.cancelled)
        return 0;
    if (toPdf && pdfPages == 0) {
        brix::ui::MessageBox::information(parent, QStringLiteral("The listed samples have none of the chosen forms: "
                                                                 "no PDF file was written."));
        return 0;
    }
    // Reached only when nothing failed, the run was not cancelled, and a PDF run wrote at least
    // one page.
    return -1;
}
