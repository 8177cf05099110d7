#pragma once
// A direct upload as a run that the next one can settle when it was cut off part-way (a killed program, a
// lost connection, a loader that stopped): the database keeps each run it started with the samples and the
// records it sent and how far it got (table upload_run), and the batch folder and the server keep the
// run's key beside its files. A load report is read back only into the database whose run it answers, and
// only for the samples of that run. docs/UPLOAD-RUNS.md lists the states a run can be left in and what the
// next run does about each.

#include "parse46pomvistsrc.h"

#include "platform/db/database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace harrodel {

enum RunState {
    RunWritten = 1,    // batch files written, the samples at 5; nothing sent yet
    RunUploading = 2,  // the upload has begun: the batch may be on the server, not loaded
    RunLoading = 3,    // the national loader was started on the batch: it may be loaded
    RunInPart = 4,     // its report was read back for the samples not saved again since; the rest waits
    RunSettled = 9,
};

// The files of the hand-over in the batch folder beside qwsample and qwresult: the run whose batch the
// folder holds, and the run an earlier load report (kEarlierLoadReport) answers. One line "run=<key>".
inline const QString kRunFile = QStringLiteral("qwupload.run");
inline const QString kEarlierRunFile = QStringLiteral("pomvist.earlier.run");

struct UploadRun {
    QString key;
    QString started;  // local date and time, for the user's words
    int state = 0;
    int transactions = 0;
    QSet<int> samples;
    QHash<QString, QByteArray> prints;  // record key -> fingerprint of its records
    bool isValid() const { return !key.isEmpty(); }
    bool isOpen() const { return isValid() && state != RunSettled; }
};

// The records of a pair of batch files by record key: the site number (letter case folded), the begin as
// twelve digits and the medium code, which is also what a load report names a transaction by.
struct BatchRecords {
    QHash<QString, QByteArray> prints;  // key -> fingerprint of its sample and result records, numbers aside
    QHash<QString, QList<QByteArray>> numbers;  // key -> the record numbers it has in this pair
    int transactions = 0;               // sample records
};
QString record_key(const QString& siteNo, const QString& begin12, const QString& medium);
QString record_key(const TPomVistRecClass& rec);
// False with the reason when a file cannot be read; a missing qwresult counts as empty.
bool read_batch_records(const QString& folder, BatchRecords& out, QString& error);
// Rewrites qwsample and qwresult of `folder` whole without the records of `keys`.
bool drop_batch_records(const QString& folder, const BatchRecords& records, const QSet<QString>& keys, QString& error);

// This database's own key, made and stored on first use.
QString database_key(const brix::db::Connection& db);

// Starts run of the batch just written into `folder` for `samples` (state RunWritten), and names it in the
// folder's kRunFile. Throws DbError, or std::runtime_error when the folder's files cannot be read or written.
UploadRun begin_run(const brix::db::Connection& db, const QString& folder, const QSet<int>& samples);
UploadRun find_run(const brix::db::Connection& db, const QString& key);  // invalid when unknown
QList<UploadRun> open_runs(const brix::db::Connection& db);
void set_run_state(const brix::db::Connection& db, const QString& key, int state);
// The run's batch after records were left out of it.
void update_run_batch(const brix::db::Connection& db, const UploadRun& run);
// Settled: the run's lists go, its key stays known (a report of it found later is this database's).
void settle_run(const brix::db::Connection& db, const QString& key);

// The run named in a run file; empty when there is none or it names none.
QString run_in_file(const QString& path);
bool write_run_file(const QString& path, const QString& key, QString& error);

// The samples among `ids` that still have the transfer status `status`, as the user knows them: "site
// 01234567, begin 06/01/2014 09:30, medium WS", at most `limit` lines and a line saying how many more.
QList<int> samples_at(const brix::db::Connection& db, const QSet<int>& ids, int status);
QString sample_lines(const brix::db::Connection& db, const QList<int>& ids, int limit = 15);

// What reading an earlier run's load report did.
struct EarlierOutcome {
    bool refused = false;
    QString refusal;         // why it was not applied (nothing of it was)
    bool shared = false;     // refused, and the current batch holds records that run sent: it must not go
    int applied = 0;         // samples that took the report's outcome
    QList<int> waiting;      // named loaded but saved again since, not in a batch yet: they wait for one
    QList<int> numbered;     // named loaded but saved again since and not in this batch: number kept, status too
    QList<int> dropped;      // samples of the current batch left out of it: loaded unchanged by that run
    QList<int> atFive;       // that run's samples still at 5 once it was read (the report named none of them)
    int left = 0;            // sample records of the current batch still to send
    QStringList outside;
    bool settled = false;    // the run is settled (else it waits for the next batch: RunInPart)
};

// Reads `fileName` in `folder` as the load report of the earlier run `earlier` of this database: checked
// against that run's transaction count, matched only to that run's samples. A sample not saved again since
// that run takes the outcome. A sample saved again since takes it only where the current batch (`current`,
// the batch files in `folder`, when given) holds its records unchanged: those records are left out of the
// batch, which is rewritten, and `current` is updated. Without a current batch such samples wait (the run
// stays RunInPart), with one they keep their status. Throws LoadReportError when the outcome cannot be
// stored (nothing changed then); a report that is refused is said in the outcome, and settles the run.
EarlierOutcome apply_earlier_report(const brix::db::Connection& db, const QString& folder, const QString& fileName,
                                    const UploadRun& earlier, UploadRun* current);
// The user's words on it: what was read back, what was left out of this batch, what stays at 5 and why.
QString earlier_outcome_text(const brix::db::Connection& db, const UploadRun& earlier, const EarlierOutcome& outcome);

}  // namespace harrodel
