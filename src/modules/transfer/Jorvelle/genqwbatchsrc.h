#pragma once
// The batch run: every listed surface-water and ground-water sample into `qwsample` / `qwresult`, each
// checked first and marked written (5) or failed (4), followed by its subsample records flagged for upload.

#include "platform/db/database.h"
#include "platform/file/wholefile.h"

#include <QString>

namespace jorvelle {

// One batch file of a run, written under a temporary name in the batch folder and put under its final
// name only when whole and on the disk, so that the final name never holds a cut-off file. Every failure
// throws std::runtime_error whose text names the file and the cause ("the disk is full").
class BatchFile {
public:
    // Creates the temporary file beside `folder`/`name`.
    BatchFile(const QString& folder, const QString& name);
    // Removes the temporary file when the run did not get as far as putting it in place.
    ~BatchFile();
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;

    void append(const QByteArray& bytes);
    // Writes what is left, syncs it to the disk and closes the temporary file.
    void finish();
    // Renames the finished file over the final name (replacing the file of an earlier run).
    void install();
    // Removes the file install() put in place: a later step of the run failed, and the folder must not
    // hold records the statuses do not speak for.
    void uninstall();
    QString path() const { return m_final; }

private:
    static constexpr qsizetype kFlushBytes = 1 << 16;
    [[noreturn]] void fail(const char* what, int error) const;
    void writeBuffer();
    QString m_final;
    brix::file::TemporaryFile m_temp;
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_installed = false;
};

// The sample checks on row `row` of the sample rows (-1: the sample has none): a site, a begin date and
// time that reads as one, and a medium code. False with *why (for the user) when one fails.
bool check_sample_for_batch(const brix::db::RowSet& samples, int row, QString* why = nullptr);

// -1 when the selection had rows and the run went through; 0 for an empty selection (nothing touched)
// or a run that failed, which changes no status and leaves no file of its own behind. `report` gets
// one line per refused sample and, on 0, the reason of the failure. Errors opening the selection are
// thrown to the caller.
int genqwbatch(double start_date, double end_date, const QString& sql, const QString& outdir, QString& report);

}  // namespace jorvelle
