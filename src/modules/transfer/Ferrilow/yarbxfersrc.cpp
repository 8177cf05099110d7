#include "yarbxfersrc.h"

#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

using brix::net::SftpClient;
using brix::net::SftpEntry;
using brix::net::SshConnection;
using brix::net::SshShell;

XferTimeouts timeouts_for_speed(const QString& speed)
{
    if (speed == QLatin1String("LAN (fastest)"))
        return {10000, 5000, 10000};
    if (speed == QLatin1String("Remote VPN/LAN (Slow)"))
        return {20000, 10000, 20000};
    if (speed == QLatin1String("Remote VPN/Phone (Slowest)"))
        return {40000, 20000, 40000};
    return {0, 0, 0};
}

QString local_batch_file(const QString& batchdir, const QString& name)
{
    const QString dir = batchdir.trimmed();
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

bool is_report_name(QString& name)
{
    name = name.trimmed();
    return name.contains(QLatin1String("pomvist"), Qt::CaseSensitive);
}

void XferContext::show(const QString& text) const
{
    auto box = [&] { brix::ui::MessageBox::error(QApplication::activeModalWidget(), text); };
    if (job)
        job->onGui(box);
    else
        box();
}

void XferContext::step(const QString& text) const
{
    if (job)
        job->setStep(text);
}

void XferContext::pause(int ms) const { QThread::msleep(static_cast<unsigned long>(ms)); }

brix::net::HostKeyPolicy XferContext::hostKeyPolicy() const
{
    brix::net::HostKeyPolicy p;
    p.knownHostsFile = knownHostsFile;
    brix::ui::JobContext* j = job;
    p.askFirstContact = [j](const QString& server, const QString& keyType, const QString& fingerprint) {
        bool yes = false;
        auto ask = [&] {
            yes = brix::ui::MessageBox::question(
                QApplication::activeModalWidget(),
                QStringLiteral("The server %1 is not known on this computer yet.\n\n"
                               "Its %2 key has the fingerprint\n%3\n\n"
                               "Compare it with the fingerprint the server's administrator gave you. "
                               "Connect and trust this key from now on?")
                    .arg(server, keyType, fingerprint),
                QStringLiteral("Unknown server"));
        };
        if (j)
            j->onGui(ask);
        else
            ask();
        return yes;
    };
    return p;
}

namespace {

// The first steps of both SFTP connections: connect, password, subsystem, upload folder.
bool openSftp(const XferContext& cx, SshConnection& conn, SftpClient& sftp, const QString& server, const QString& user,
              const QString& password, int connectTimeout, int idleTimeout, QString& folder)
{
    if (!conn.connect(server, cx.port, connectTimeout, cx.hostKeyPolicy())) {
        cx.show(QStringLiteral("Failed to connect to server ") + server + QStringLiteral("\n\n") + conn.lastError());
        return false;
    }
    conn.setIdleTimeout(idleTimeout);
    if (!conn.authenticatePassword(user, password)) {
        cx.show(QStringLiteral("Authentication Failed!"));
        return false;
    }
    if (!sftp.init()) {
        cx.show(QStringLiteral("FTP initialization failure"));
        return false;
    }
    QString home;
    if (!sftp.realPath(QStringLiteral("."), home)) {
        cx.show(sftp.lastError());
        return false;
    }
    folder = home + QStringLiteral("/qwupload");
    return true;
}

}  // namespace

int upload_batch_files(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                       const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout)
{
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openSftp(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return 0;
    // Both may exist from earlier runs.
    sftp.makeDirectory(folder);
    sftp.makeDirectory(folder + QStringLiteral("/ARCHIVE"));

    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(sftp.lastError());
        return 0;
    }
    for (const SftpEntry& e : entries) {
        if (e.type != SftpEntry::Type::Regular)
            continue;
        if (!sftp.removeFile(folder + QLatin1Char('/') + e.name))
            cx.show(sftp.lastError());
    }
    cx.step(QStringLiteral("Uploading qwsample and qwresult to %1").arg(server));
    if (!sftp.upload(sampleFile, folder + QStringLiteral("/qwsample"))) {
        cx.show(sftp.lastError());
        return 0;
    }
    if (!sftp.upload(resultFile, folder + QStringLiteral("/qwresult"))) {
        cx.show(sftp.lastError());
        return 0;
    }
    return 1;
}

int download_load_report(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& localFolder, int connectTimeout, int idleTimeout)
{
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openSftp(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return 0;
    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(sftp.lastError());
        return 0;
    }
    QString remoteName;
    for (const SftpEntry& e : entries) {
        QString trimmed = e.name;
        if (is_report_name(trimmed)) {
            remoteName = e.name;  // the name as the server spells it, blanks and all
            break;
        }
    }
    if (remoteName.isEmpty()) {
        cx.show(QStringLiteral("The national batch loader left no load report in %1 on %2, so nothing shows that the "
                               "batch was loaded. The samples keep their status; look at the loader's messages on "
                               "the server and upload again.")
                    .arg(folder, server));
        return 0;
    }
    const QString remote = folder + QLatin1Char('/') + remoteName;
    cx.pause(3000);
    // The loader may still be writing: the report is taken once two readings of its size agree.
    quint64 before = 0;
    if (!sftp.fileSize(remote, before)) {
        cx.show(sftp.lastError());
        return 0;
    }
    while (true) {
        cx.pause(500);
        quint64 now = 0;
        if (!sftp.fileSize(remote, now)) {
            cx.show(sftp.lastError());
            return 0;
        }
        if (now == before)
            break;
        before = now;
    }
    const QString local = local_batch_file(localFolder, QStringLiteral("pomvist.txt"));
    if (!sftp.download(remote, local)) {
        cx.show(sftp.lastError());
        return 0;
    }
    return 1;
}

int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout)
{
    cx.step(QStringLiteral("Connecting to %1").arg(server));
    SshConnection ssh;
    if (!ssh.connect(server, cx.port, idleTimeout, cx.hostKeyPolicy())) {
        cx.show(ssh.lastError());
        return 0;
    }
    ssh.setIdleTimeout(idleTimeout);
    if (!ssh.authenticatePassword(user, password)) {
        cx.show(ssh.lastError());
        return 0;
    }
    SshShell shell(ssh);
    if (!shell.open()) {
        cx.show(shell.lastError());
        return 0;
    }
    if (!shell.requestPty(QStringLiteral("dumb"), 120, 40) || !shell.requestShell())
        return 0;

    // Each command ends with an echo of a marker; the wait for it is the wait for the command. The echo is
    // spelt so that the terminal's echo of the command line cannot pass for the command's output.
    auto command = [&](const QString& what, const QString& text, const QString& marker) {
        const QString line = marker.isEmpty() ? text : text + SshShell::markerEcho(marker);
        if (!shell.send(line + QLatin1Char('\n')) || (!marker.isEmpty() && !shell.receiveUntil(marker, idleTimeout))) {
            cx.show(QStringLiteral("%1 on %2 did not finish.\n\n%3").arg(what, server, shell.lastError()));
            return false;
        }
        return true;
    };
    if (!command(QStringLiteral("Starting the shell"), QStringLiteral("csh ; echo -off ; echo __csh__"), QString()))
        return 0;
    cx.step(QStringLiteral("Clearing the upload folder on %1").arg(server));
    if (!command(QStringLiteral("Clearing the old upload folder"), QStringLiteral("rm -r ./QWUPLOAD ; "),
                 QStringLiteral("__DPAD_")))
        return 0;

    if (upload_batch_files(cx, server, user, password, sampleFile, resultFile, connectTimeout, idleTimeout) != 1) {
        cx.show(QStringLiteral("The batch files were not uploaded to %1; nothing was loaded.").arg(server));
        return 0;
    }
    if (!command(QStringLiteral("Changing to the upload folder"), QStringLiteral("cd ./qwupload; "),
                 QStringLiteral("__DPAD_")))
        return 0;
    cx.step(QStringLiteral("Loading the batch on %1").arg(server));
    if (!command(QStringLiteral("The national batch loader"),
                 QStringLiteral("vorpalintak -data_to_update field -transaction_type any ; "),
                 QStringLiteral("__DWAE1_")))
        return 0;

    cx.step(QStringLiteral("Downloading the load report"));
    const QString localFolder = QFileInfo(sampleFile).absolutePath();
    if (download_load_report(cx, server, user, password, localFolder, 50000, 10000) != 1) {
        cx.show(QStringLiteral("The load report was not downloaded from %1.").arg(server));
        return 0;
    }
    cx.step(QStringLiteral("Archiving the batch on %1").arg(server));
    cx.pause(5000);
    if (!command(QStringLiteral("Archiving the batch"), QStringLiteral("mv * ./ARCHIVE ; "),
                 QStringLiteral("__MVARC_")))
        return 0;
    if (!shell.sendClose()) {
        cx.show(shell.lastError());
        return 0;
    }
    if (shell.receivedText().isEmpty()) {
        cx.show(QStringLiteral("The server %1 sent no answer in the shell session.").arg(server));
        return 0;
    }
    ssh.disconnect();
    return 1;
}
