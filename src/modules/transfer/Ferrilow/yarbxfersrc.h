#pragma once
// The transfer of a batch to the national server: one shell session for the whole run, and an SFTP
// connection each for the upload and for the report's download.

#include "platform/net/ssh.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brix::ui {
class JobContext;
}

// Time-outs in milliseconds by the connection speed the login box keeps.
struct XferTimeouts {
    int shellIdle = 0;
    int uploadConnect = 0;
    int uploadIdle = 0;
};
XferTimeouts timeouts_for_speed(const QString& speed);

// The two local batch files of a batch folder (trimmed; a separator added when it has none at its end).
QString local_batch_file(const QString& batchdir, const QString& name);

// Trims `name` in place; true when it contains "pomvist" (letter case counts).
bool is_report_name(QString& name);

// What every connection of one run shares: the progress window (steps, messages, the host-key question),
// the port and the known-hosts file.
struct XferContext {
    brix::ui::JobContext* job = nullptr;
    int port = 22;
    QString knownHostsFile;
    // Set: messages are collected here instead of shown, to be told together with what became of the lock.
    QStringList* told = nullptr;
    // Set once the national loader was started on this run's batch: from then on a failure may come after
    // the batch was loaded, and the user is never advised to send it again.
    bool loaderStarted = false;
    // A message box on the GUI thread; also used when no job runs (tests of single steps).
    void show(const QString& text) const;
    void warn(const QString& text) const;
    void step(const QString& text) const;
    void pause(int ms) const;
    brix::net::HostKeyPolicy hostKeyPolicy() const;
};

// The lock a run holds in the upload folder from before it changes anything on the server until its end, so
// that two workstations uploading to one account never clear each other's batch or load report. It is a
// folder, since creating one over SFTP either succeeds or finds it there; the leading dot keeps it out of
// "mv * ./ARCHIVE", and its name is no report's. A lock older than kStaleLockSeconds was left by a run that
// broke off and is taken over.
inline const QString kUploadLockName = QStringLiteral(".qwupload.lock");
inline constexpr qint64 kStaleLockSeconds = 3600;

// Who holds the lock, as the file kLockHolderName inside it: the workstation (its host name), the user, the
// run (its program's process, that process's start and the workstation's boot, and an id of the run) and
// when the run began. A lock is taken over at once only when its run is provably over: it is this
// workstation's, and the workstation has been started again since, or it is of this boot and its process is
// gone (or, in this very process, the run has ended). Any other lock, also one set by an earlier release
// that names no run, waits for the hour.
inline const QString kLockHolderName = QStringLiteral("holder");
struct LockHolder {
    QString workstation;
    QDateTime started;    // UTC
    QString user;         // who ran the program on the workstation
    qint64 pid = 0;       // the program's process
    QString processStart; // that process's start, in clock ticks since boot (a pid used again has another)
    QString boot;         // the workstation's boot id
    QString run;          // this run's id among the runs of its process
    bool isValid() const { return !workstation.isEmpty() && started.isValid(); }
};
QByteArray lock_holder_text(const LockHolder& holder);
// Invalid unless the text names the workstation and the start (a holder cut off while being written counts
// as none); the run's fields stay empty when it names none.
LockHolder parse_lock_holder(const QByteArray& text);
// This computer's host name.
QString this_workstation();
// Host names compare without letter case; an empty name is nobody's.
bool same_workstation(const QString& a, const QString& b);
// The holder of a run that begins now in this process.
LockHolder this_run();
// When process `pid` of this boot started, in clock ticks since boot; empty when there is no such process.
QString process_start(qint64 pid);
// True when the lock of `holder` belongs to a run that is over, seen from `me` on its workstation: see
// above. `liveRuns` are the runs of this process still going.
bool lock_run_is_over(const LockHolder& holder, const LockHolder& me, const QSet<QString>& liveRuns);
// Who holds a lock, for the user: "FIELD-PC-07 (user ann, program process 4711)".
QString holder_words(const LockHolder& holder);

// 1 when this run holds the lock (the upload folder and its ARCHIVE exist then) and `lapses` tells when
// other runs may take it over; 0 after telling the user that another upload holds it or that it could not
// be taken.
int take_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                     int connectTimeout, int idleTimeout, const LockHolder& me, QDateTime& lapses);
// Removes the lock held by `me`; a lock another run has taken over meanwhile stays. False (with the reason)
// when the server could not be reached for it.
bool release_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         int connectTimeout, int idleTimeout, const LockHolder& me, QString& error);

// Leaves out of the batch files `sampleFile` and `resultFile` (rewritten whole) every record that an earlier
// batch, `earlierSample` and `earlierResult`, already holds: the same sample record and the same result
// records, the record number aside. A sample changed since then is sent again. `dropped` and `left` count
// the sample records; false with the reason when a file cannot be read or written (then the batch files
// are as they were, or one of them is rewritten and the other not: the run must not upload them).
bool drop_loaded_records(const QString& earlierSample, const QString& earlierResult, const QString& sampleFile,
                         const QString& resultFile, int& dropped, int& left, QString& error);

// What a run found of an earlier upload to the account that broke off after its loader had run: the load
// report it left in the upload folder (newer than that upload's qwsample) fetched into the batch folder as
// kEarlierLoadReport, the samples of that load left out of this batch, that upload's files archived.
struct EarlierLoad {
    bool found = false;
    int dropped = 0;  // sample records of this batch that the earlier load holds
    int left = 0;     // sample records still to send
};
// 1 when there was no such report, or it was fetched and this batch's files were made to leave out what
// it loaded; 0 after telling the user why not (nothing was uploaded then).
int recover_earlier_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout,
                         EarlierLoad& earlier);

// 1 on success; the caller then tells the user, once the progress window is gone. 2 when an earlier load
// report was fetched and nothing of this batch was left to send (nothing was uploaded or loaded).
int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int upload_batch_files(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                       const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int download_load_report(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& localFolder, int connectTimeout, int idleTimeout);
