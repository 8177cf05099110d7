#pragma once
// The transfer of a batch to the national server: one shell session for the whole run, and an SFTP
// connection each for the upload and for the report's download.

#include "platform/net/ssh.h"

#include <QDateTime>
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

// Who holds the lock, as the file kLockHolderName inside it: the workstation (its host name) and when its run
// began. A run of the workstation that holds the lock takes it over at once, since that workstation's
// earlier run is over; other workstations wait for the hour, as they do for a lock without a holder (one
// set by an earlier version, or whose holder could not be written).
inline const QString kLockHolderName = QStringLiteral("holder");
struct LockHolder {
    QString workstation;
    QDateTime started;  // UTC
    bool isValid() const { return !workstation.isEmpty() && started.isValid(); }
};
QByteArray lock_holder_text(const LockHolder& holder);
// Invalid unless the text names both (a holder cut off while being written counts as none).
LockHolder parse_lock_holder(const QByteArray& text);
// This computer's host name.
QString this_workstation();
// Host names compare without letter case; an empty name is nobody's.
bool same_workstation(const QString& a, const QString& b);

// 1 when this run holds the lock (the upload folder and its ARCHIVE exist then) and `lapses` tells when
// other workstations may take it over; 0 after telling the user that another upload holds it or that it
// could not be taken. `mayTakeOwn` is false while another run of this program uploads to the account.
int take_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                     int connectTimeout, int idleTimeout, const LockHolder& me, bool mayTakeOwn, QDateTime& lapses);
// Removes the lock held by `me`; a lock another run has taken over meanwhile stays. False (with the reason)
// when the server could not be reached for it.
bool release_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         int connectTimeout, int idleTimeout, const LockHolder& me, QString& error);

// 1 on success; the caller then tells the user, once the progress window is gone.
int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int upload_batch_files(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                       const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int download_load_report(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& localFolder, int connectTimeout, int idleTimeout);
