#pragma once
// The transfer of a batch to the national server: one shell session for the whole run, and an SFTP
// connection each for the upload and for the report's download.

#include "platform/net/ssh.h"

#include <QString>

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
    // A message box on the GUI thread; also used when no job runs (tests of single steps).
    void show(const QString& text) const;
    void step(const QString& text) const;
    void pause(int ms) const;
    brix::net::HostKeyPolicy hostKeyPolicy() const;
};

// 1 on success; the caller then tells the user, once the progress window is gone.
int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int upload_batch_files(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                       const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout);
int download_load_report(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& localFolder, int connectTimeout, int idleTimeout);
