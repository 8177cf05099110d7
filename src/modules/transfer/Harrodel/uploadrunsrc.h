#pragma once
// A direct upload as a run that the next one can settle when it was cut off part-way (a killed program, a
// lost connection, a loader that stopped): the database keeps each run it started with the samples and the
// records it sent, how far it got and where its batch went (table upload_run), and the batch folder and the
// server keep the run's key beside its files. From the moment the national loader may have been started on
// a batch, each of its samples is in doubt: it goes into no batch until a load report that names it is read
// back, or the user releases it. A report belongs to a run by its transactions, never by its name or age.
// docs/UPLOAD-RUNS.md lists the states a run can be left in and what the next run does about each.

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
    RunLoading = 3,    // the national loader may have been started on the batch: its samples are in doubt
    RunInPart = 4,     // its report was read back; samples saved again since wait for a batch that holds them
    RunSettled = 9,
};

// The files of the hand-over in the batch folder beside qwsample and qwresult: the run whose batch the
// folder holds, and the run an earlier load report (kEarlierLoadReport) answers. One line "run=<key>".
inline const QString kRunFile = QStringLiteral("qwupload.run");
inline const QString kEarlierRunFile = QStringLiteral("pomvist.earlier.run");
// Beside no batch: the transfer only looks on the server for the reports of earlier runs of this database.
inline const QString kSearchFile = QStringLiteral("qwupload.search");

struct UploadRun {
    QString key;
    QString started;  // local date and time, for the user's words
    int state = 0;
    int transactions = 0;
    QSet<int> samples;
    QHash<QString, QByteArray> prints;  // record key -> fingerprint of its records
    QSet<int> doubt;     // samples that may be loaded and that no report read back names yet
    QString server;      // where its batch went (empty: not known, a run of the release before)
    QString account;
    QString folder;      // the batch folder it used
    bool searched = false;  // every place a report of it may lie was searched and none was found
    bool isValid() const { return !key.isEmpty(); }
    bool isOpen() const { return isValid() && state != RunSettled; }
    // Whether its batch went to `server` and `account` (a run that names none may have gone anywhere).
    bool wentTo(const QString& toServer, const QString& toAccount) const;
    // "the upload begun 06/01/2014 09:30 to yarb.example.org as fieldtech"
    QString words() const;
};

// The form of a run's key as this program writes it; a name read from a server or a file is checked
// against it before any path is built from it.
bool is_run_key(const QString& key);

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
// The same of a pair held in memory.
BatchRecords batch_records_of(const QByteArray& samples, const QByteArray& results);
// Whether a batch holds exactly the records `run` stored for it: the same fingerprints, as many transactions.
bool batch_is_run(const BatchRecords& records, const UploadRun& run);
// Rewrites qwsample and qwresult of `folder` whole without the records of `keys`.
bool drop_batch_records(const QString& folder, const BatchRecords& records, const QSet<QString>& keys, QString& error);
// The same of a pair held in memory.
void drop_records(QByteArray& samples, QByteArray& results, const BatchRecords& records, const QSet<QString>& keys);

// This database's own key, made and stored on first use.
QString database_key(const brix::db::Connection& db);

// Starts run of the batch just written into `folder` for `samples` (state RunWritten), and names it in the
// folder's kRunFile. Throws DbError, or std::runtime_error when the folder's files cannot be read or written.
UploadRun begin_run(const brix::db::Connection& db, const QString& folder, const QSet<int>& samples);
UploadRun find_run(const brix::db::Connection& db, const QString& key);  // invalid when unknown
QList<UploadRun> open_runs(const brix::db::Connection& db);
void set_run_state(const brix::db::Connection& db, const QString& key, int state);
// Where the run's batch goes, recorded before anything is sent there.
void set_run_target(const brix::db::Connection& db, const QString& key, const QString& server, const QString& account);
// Recorded before the loader command is sent: from now on every sample of the run is in doubt.
void start_loading(const brix::db::Connection& db, const QString& key);
// The run looked for its report in every place and found none: its samples may be offered to the user.
void mark_searched(const brix::db::Connection& db, const QString& key);
// The samples of every open run still in doubt, with the runs that hold them.
QHash<int, QString> samples_in_doubt(const brix::db::Connection& db);
// The user's word: `ids` leave the doubt of every run; a run left with nothing in doubt is settled.
void release_samples(const brix::db::Connection& db, const QSet<int>& ids);
// The run's doubt is now `doubt`: settled when nothing is left in doubt and `waiting` is false.
void set_doubt(const brix::db::Connection& db, const QString& key, const QSet<int>& doubt, bool waiting);
// The run's batch after records were left out of it.
void update_run_batch(const brix::db::Connection& db, const UploadRun& run);
// Settled: its samples and doubt go; its key stays known (a report of it found later is this database's), and so
// do the fingerprints of its records, by which a whole report of it still tells that its loader has ended.
void settle_run(const brix::db::Connection& db, const QString& key);

// The run named in a run file; empty when there is none or it names none. Only a regular file is read: for
// an entry of that name that is not read (a named pipe, a folder, a symbolic link, one that cannot be
// opened), `refusal` gets the entry and why, since the run it may name is not known.
QString run_in_file(const QString& path, QString* refusal = nullptr);
bool write_run_file(const QString& path, const QString& key, QString& error);

// The samples among `ids` that still have the transfer status `status`, as the user knows them: "site
// 01234567, begin 06/01/2014 09:30, medium WS", at most `limit` lines and a line saying how many more.
QList<int> samples_at(const brix::db::Connection& db, const QSet<int>& ids, int status);
QString sample_lines(const brix::db::Connection& db, const QList<int>& ids, int limit = 15);

// A load report belongs to a run when each of its transactions is one of that run's records (site, begin,
// medium) and it has no more transactions than the run sent. `keys` are the record keys of the report's
// transactions (read_report_keys); an empty report belongs to no run.
struct ReportKeys {
    QStringList keys;      // one per transaction that scans, in order
    int transactions = 0;  // transactions, those that do not scan too
    bool refused = false;  // not a report (not text)
    bool cut = false;      // its last transaction was cut short
};
ReportKeys read_report_keys(const QByteArray& bytes);
bool report_answers_run(const ReportKeys& report, const UploadRun& run);
// Whether a whole transaction in the first bytes of a report (all of it when `whole`) is a record of `run`:
// a cheap look before a whole report is fetched and checked.
bool report_head_may_answer(const QByteArray& head, bool whole, const UploadRun& run);
// The local samples (types 1, 2, 3, 5) that the record keys name.
QSet<int> samples_of_keys(const brix::db::Connection& db, const QStringList& keys);

// What reading an earlier run's load report did.
struct EarlierOutcome {
    bool refused = false;
    QString refusal;         // why it was not applied (nothing of it was)
    bool shared = false;     // refused, and the current batch holds records that run sent: it must not go
    int applied = 0;         // samples that took the report's outcome
    QList<int> waiting;      // named loaded but saved again since, not in a batch yet: they wait for one
    QList<int> dropped;      // samples of the current batch left out of it: loaded unchanged by that run
    QList<int> atFive;       // that run's samples still at 5 once it was read (the report named none of them)
    QList<int> inDoubt;      // that run's samples no whole transaction of the report names: still in doubt
    int left = 0;            // sample records of the current batch still to send
    QStringList outside;
    bool settled = false;    // the run is settled (else it waits for the next batch: RunInPart)
};

// Reads `fileName` in `folder` as the load report of the earlier run `earlier` of this database: every whole
// transaction is matched only to that run's samples, and those it names leave doubt; the samples no whole
// transaction names stay in doubt. A sample not saved again since
// that run takes the outcome. A sample saved again since takes it only where the current batch (`current`,
// the batch files in `folder`, when given) holds its records unchanged: those records are left out of the
// batch, which is rewritten, and `current` is updated. Without a current batch such samples wait (the run
// stays RunInPart), with one they keep their status. Throws LoadReportError when the outcome cannot be
// stored (nothing changed then); a report that is refused (changed while read, not text) is said in the
// outcome and leaves the run as it was. A run that names no samples (a run this database no longer knows, a
// backup put back since) takes the report's records for the samples they name.
EarlierOutcome apply_earlier_report(const brix::db::Connection& db, const QString& folder, const QString& fileName,
                                    const UploadRun& earlier, UploadRun* current);
// The user's words on it: what was read back, what was left out of this batch, what stays at 5 and why.
QString earlier_outcome_text(const brix::db::Connection& db, const UploadRun& earlier, const EarlierOutcome& outcome);

}  // namespace harrodel
