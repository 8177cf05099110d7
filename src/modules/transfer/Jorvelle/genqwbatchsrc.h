#pragma once
// The batch run: every listed surface-water and ground-water sample into `qwsample` / `qwresult`, each
// checked first and marked written (5) or failed (4), followed by its subsample records flagged for upload.

#include "platform/db/database.h"

#include <QFile>
#include <QString>

namespace jorvelle {

// One batch file, opened for one run. Lines are written whole; writing to a file that could not be
// created, or a failed write, throws std::runtime_error (that ends the run).
class BatchFile {
public:
    explicit BatchFile(const QString& path);
    ~BatchFile();
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;
    bool isOpen() const { return m_file.isOpen(); }
    void writeLine(const QByteArray& line);
    // Writes what is left and closes; throws when that fails.
    void close();
    // Closes without writing what is left (a run that failed).
    void discard();

private:
    static constexpr qsizetype kFlushBytes = 1 << 16;
    void flushBuffer();
    QFile m_file;
    QByteArray m_buffer;
};

// The sample checks on row `row` of the sample rows (-1: the sample has none, as when it has no site): a
// site, a begin date and time that reads as one, and a medium code.
bool check_sample_for_batch(const brix::db::RowSet& samples, int row);

// -1 when the selection had rows and the run went through; 0 for an empty selection (nothing touched)
// or a run that ended early. Errors opening the selection are thrown to the caller.
int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir);

}  // namespace jorvelle
