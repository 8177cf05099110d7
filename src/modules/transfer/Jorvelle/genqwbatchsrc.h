#pragma once
// The batch run: every listed surface-water and ground-water sample into `qwsample` / `qwresult`, each
// checked first and marked written (5) or failed (4), followed by its subsample records flagged for upload.

#include "platform/db/database.h"

#include <QFile>
#include <QString>

namespace jorvelle {

// One batch file, opened for one run. A line is flushed as soon as it is written; writing to a file that
// could not be created, or a failed write, throws std::runtime_error (that ends the run).
class BatchFile {
public:
    explicit BatchFile(const QString& path);
    ~BatchFile();
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;
    bool isOpen() const { return m_file.isOpen(); }
    void writeLine(const QByteArray& line);
    void close();

private:
    QFile m_file;
};

// ProcessStatus of one sample; false when it could not be written (logged, never thrown).
bool set_process_status(const brix::db::Connection& db, int qw_sample_id, int status);

// The sample checks on the sample row (row 0 of `sample`, which may be empty): a site, a begin date and
// time that reads as one, and a medium code.
bool check_sample_for_batch(const brix::db::RowSet& sample);

// Sample record n and its coded- and field-parameter results; false (nothing written) when the checks fail.
bool write_sw_sample_record(const brix::db::Connection& db, int qw_sample_id, int n, BatchFile& samples,
                            BatchFile& results);
bool write_gw_sample_record(const brix::db::Connection& db, int qw_sample_id, int n, BatchFile& samples,
                            BatchFile& results);
void write_fxd_parm_results(const brix::db::Connection& db, int qw_sample_id, int n, BatchFile& results);
void write_fldparm_results(const brix::db::Connection& db, int qw_sample_id, int n, BatchFile& results);
void write_result_line(int n, BatchFile& results, const QString& parm_cd, const QString& value,
                       const QString& rmk_cd, const QString& meth_cd, const QString& valq_cd,
                       const QString& result_cm);

// The subsample records of a written sample; `counter` goes up by one per record.
bool write_gw_purge_records(const brix::db::Connection& db, int qw_sample_id, int& counter, BatchFile& samples,
                            BatchFile& results);
bool write_sw_xsect_records(const brix::db::Connection& db, int qw_sample_id, int& counter, BatchFile& samples,
                            BatchFile& results);

// -1 when the selection had rows and the run went through; 0 for an empty selection (nothing touched)
// or a run that ended early. Errors opening the selection are thrown to the caller.
int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir);

}  // namespace jorvelle
