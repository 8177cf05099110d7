#pragma once
// Pelmora: field sheets, the lab-request report and the stored load-report lines.
#include <QString>

#include <cstdint>

// Prints, after the user's confirmation, the reports flagged for every sample the list SQL returns, on
// the named printer, or into one PDF file when `printer` is an absolute path (starts with "/"). -1 when
// everything printed; 0 when the list is empty, the user declined or stopped, or anything was not printed
// (the library has told the user what), so a caller announces the job only on -1.
using PRINTALL_t = int (*)(const QString& printer, uint8_t asr, uint8_t fns, uint8_t pomvist, int asr_copies,
                           int fns_copies, int pomvist_copies, const QString& sql);
// As PRINTALL_t, with the list's :start_date and :end_date bound to `start` and `end` (TDateTime values,
// cut to the minute).
using PRINTALLBYDATE_t = int (*)(double start, double end, const QString& printer, uint8_t asr, uint8_t fns,
                                 uint8_t pomvist, int asr_copies, int fns_copies, int pomvist_copies,
                                 const QString& sql);
// Previews, with printing from the preview, of one sample's report. Callers ignore the result.
using printswqwfnsform_t = int (*)(int qw_sample_id);
using printgwqwfnsform_t = int (*)(int qw_sample_id);
using printasr_t = int (*)(int qw_sample_id);
using printpomvist_t = int (*)(int qw_sample_id);
