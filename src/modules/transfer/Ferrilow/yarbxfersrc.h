#pragma once
// The transfer of a batch to the national server: one shell session for the whole run, and an SFTP
// connection each for the upload and for the report's download.

#include "platform/net/ssh.h"

#include "uploadrunsrc.h"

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
    // Set: outcomes the user should know (an earlier upload read back) are collected here instead of shown.
    QStringList* notes = nullptr;
    // Set once the national loader was started on this run's batch: from then on a failure may come after
    // the batch was loaded, and the user is never advised to send it again.
    bool loaderStarted = false;
    // A message box on the GUI thread; also used when no job runs (tests of single steps).
    void show(const QString& text) const;
    void warn(const QString& text) const;
    void note(const QString& text) const;
    void step(const QString& text) const;
    void pause(int ms) const;
    brix::net::HostKeyPolicy hostKeyPolicy() const;
};

// The lock a run holds in the upload folder from before it changes anything on the server until its end, so
// that two workstations uploading to one account never clear each other's batch or load report, and two
// loaders never work on one folder. It is a folder, since creating one over SFTP either succeeds or finds it
// there; the leading dot keeps it out of "mv * ./ARCHIVE", and its name is no report's. A lock older than
// kStaleLockSeconds by the server's clock was left by a run that broke off and is taken over.
inline const QString kUploadLockName = QStringLiteral(".qwupload.lock");
inline constexpr qint64 kStaleLockSeconds = 3600;

// Who holds the lock, as the file kLockHolderName inside it: the workstation (its host name, for the user's
// words, and its machine id), the user, the database the run came from, the run (its program's process,
// that process's start, the machine's boot, and an id of the run) and when the run began. A lock is taken
// over at once only when its run is provably over on this very machine: the same boot (a boot id is never
// shared, not even by laptops cloned from one image), and its process gone (or, in this very process, the
// run ended), and its run did not start the loader or a whole report of it is found. Any other
// lock, also one set by an earlier release that names no run, waits for the hour, measured by the server's
// clock.
inline const QString kLockHolderName = QStringLiteral("holder");
struct LockHolder {
    QString workstation;
    QDateTime started;    // UTC, by this workstation's clock: for the user's words only
    QString user;         // who ran the program on the workstation
    qint64 pid = 0;       // the program's process
    QString processStart; // that process's start, in clock ticks since boot (a pid used again has another)
    QString boot;         // the machine's boot id
    QString run;          // this run's id among the runs of its process
    QString machine;      // the machine id (laptops cloned from one image may share it)
    QString database;     // the key of the database the run came from
    QString upload;       // the key of the upload run whose batch it carries (its identity on the server)
    bool loaderStarted = false;  // the run may have started the national loader: its batch may be loaded
    bool isValid() const { return !workstation.isEmpty() && started.isValid(); }
};
QByteArray lock_holder_text(const LockHolder& holder);
// Invalid unless the text names the workstation and the start (a holder cut off while being written counts
// as none); the run's fields stay empty when it names none.
LockHolder parse_lock_holder(const QByteArray& text);
// This computer's host name, and its machine id.
QString this_workstation();
QString this_machine();
// Host names compare without letter case; an empty name is nobody's.
bool same_workstation(const QString& a, const QString& b);
// The holder of a run that begins now in this process.
LockHolder this_run();
// When process `pid` of this boot started, in clock ticks since boot; empty when there is no such process.
QString process_start(qint64 pid);
// True when the lock of `holder` belongs to a run that is provably over, seen from `me`: see above.
// `liveRuns` are the runs of this process still going.
bool lock_run_is_over(const LockHolder& holder, const LockHolder& me, const QSet<QString>& liveRuns);
// Who holds a lock, for the user: "FIELD-PC-07 (user ann, program process 4711)".
QString holder_words(const LockHolder& holder);

// One SFTP connection of a run and the upload folder it found. A run opens two, as the transfer always did:
// the upload's, right after the shell session is up, which takes the lock, searches for earlier reports,
// uploads the batch and notes that the loader may have been started; and the download's, which fetches the
// report, stays open through the pause before the archiving and gives the lock back. Every login costs a
// field laptop's mobile link seconds, so the run model's work rides on these two and never on the shell,
// whose commands would follow links.
struct XferSftp {
    brix::net::SshConnection conn;  // declared first: the SFTP client must end before it
    brix::net::SftpClient sftp{conn};
    QString server;
    QString user;
    QString folder;  // the upload folder: the home + "/qwupload"
    QString home() const;
    bool isUp() const { return conn.isConnected() && conn.isAlive(); }
};
// Connects, logs in and starts SFTP; the upload folder and its ARCHIVE are made where `makeFolders` asks. On
// failure the user is told, or with `quiet` the reason is only handed back.
bool open_xfer_sftp(const XferContext& cx, XferSftp& s, const QString& server, const QString& user,
                    const QString& password, int connectTimeout, int idleTimeout, bool makeFolders,
                    QString* quiet = nullptr);

// The run's own entries in the home and the upload folder (the lock and its holder, the identity, the held
// reports and their folders, in both places): a symbolic link at any of them is refused before anything
// changes, never followed or removed through. False after telling the user which link must be removed.
bool refuse_links(const XferContext& cx, XferSftp& s);

// 1 when this run holds the lock (the upload folder and its ARCHIVE exist then) and `lapses` tells when
// other runs may take it over (by the server's clock); 0 after telling the user that another upload holds
// it or that it could not be taken.
int take_upload_lock(const XferContext& cx, XferSftp& s, const LockHolder& me, QDateTime& lapses);
// Notes in the lock, before the loader command is sent, that this run may have started the loader: from
// then on the lock is not taken over at once, not even on the same boot with the program gone, until a
// whole report of the run is found. `lapses` moves to when the lock, made newer by the note, lapses.
bool mark_loader_started(XferSftp& s, LockHolder& me, QDateTime& lapses, QString& error);
// Removes the lock held by `me`; a lock another run has taken over meanwhile stays. False (with the reason)
// when the server could not be reached for it.
bool release_upload_lock(XferSftp& s, const LockHolder& me, QString& error);

// Where the run's own files live on the server: in the account's home beside the upload folder, never in it,
// so that the loader starts beside qwsample and qwresult alone and "rm -r ./QWUPLOAD" cannot reach them on a
// server whose file names ignore letter case. The release before kept them inside the upload folder: its
// lock is taken and honoured there too, and an identity or held report found there is read once.
// The identity a run keeps in the home for the batch in the upload folder (from before the upload until the
// next run settles it): the database and the run it came from, the machine, and how many records it sent.
inline const QString kServerRunName = QStringLiteral(".qwupload.run");
// A load report that answers another database's run is held here, as kHeldFolder/<run>/report beside that
// run's identity kHeldFolder/<run>/run, where only its owner's next run takes it.
inline const QString kHeldFolder = QStringLiteral(".qwupload.held");
struct ServerRun {
    QString database;
    QString run;
    QString machine;
    QString workstation;
    int transactions = 0;
    bool isValid() const { return !run.isEmpty(); }
};
QByteArray server_run_text(const ServerRun& run);
ServerRun parse_server_run(const QByteArray& text);

// Whether a national loader of the account runs now, as far as the server answers (it may allow no command
// but the shell): an extra guard before anything in the upload folder changes. Never acts on the process.
enum class LoaderState { NotRunning, Running, Unknown };
LoaderState loader_running(brix::net::SshConnection& connection, int idleTimeout);

// What this transfer knows of the run it carries (no run for a search only).
struct XferRun {
    QString database;  // this database's key
    QString run;       // the run of the batch in the folder
    bool isValid() const { return !run.isEmpty() && !database.isEmpty(); }
};
// Beside no batch, the folder's kSearchFile makes the transfer log in and only look for the reports of
// earlier runs of this database (settle_earlier_runs), sending nothing; its result is then 2.
// Settles what earlier runs left on the server before this run changes anything there: every report in the
// upload folder, the reports held in the home and those in ARCHIVE that answer a run of this database still
// in doubt (by their transactions) is fetched and read back, this batch leaving out what it loaded
// unchanged; a report of this database's key whose run it no longer knows is read back by its records; a
// report of another database's run is held for it. The runs of this database that went to this server and
// account and are still in doubt afterwards are marked searched. 1 when this run may go on, 2 when nothing
// of this batch is left to send, 0 after telling the user why not.
int settle_earlier_runs(const XferContext& cx, XferSftp& s, const QString& batchFolder, const XferRun& me);

// 1 on success; the caller then tells the user, once the progress window is gone. 2 when an earlier load
// report was fetched and nothing of this batch was left to send (nothing was uploaded or loaded).
int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
// The batch files as the transfer read them once, after the login box: what it checked is what goes up.
struct BatchBytes {
    QByteArray sample;
    QByteArray result;
};
// On the upload's connection: clears the upload folder of its regular files and writes the batch as it was
// read once from the batch folder. `runIdentity`, when given, is written to kServerRunName in the home before
// the batch goes up.
int upload_batch_files(const XferContext& cx, XferSftp& s, const BatchBytes& batch,
                       const QByteArray& runIdentity = QByteArray());
// Opens the download's connection in `s` (left open for the archiving and the lock's release) and fetches the
// report into `localFolder` as pomvist.txt. With `own`, where several reports are there, the one whose
// transactions are all records of that run.
int download_load_report(const XferContext& cx, XferSftp& s, const QString& server, const QString& user,
                         const QString& password, const QString& localFolder, int connectTimeout, int idleTimeout,
                         const harrodel::UploadRun* own = nullptr);
