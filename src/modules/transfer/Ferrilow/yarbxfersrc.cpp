#include "yarbxfersrc.h"

#include "common/conndbsrc.h"
#include "common/entries/Ferrilow.h"
#include "platform/file/regularfile.h"
#include "platform/file/wholefile.h"
#include "platform/logging.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"

#include "uploadrunsrc.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QScopeGuard>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <pwd.h>
#include <unistd.h>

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

namespace yarbxfer {

// The box over the window in front, on the GUI thread when a job runs.
void boxOnGui(brix::ui::JobContext* job, brix::ui::MsgKind kind, const QString& text)
{
    auto box = [&] { brix::ui::MessageBox::show(QApplication::activeModalWidget(), kind, text); };
    if (job)
        job->onGui(box);
    else
        box();
}

}  // namespace yarbxfer

void XferContext::show(const QString& text) const
{
    if (told)
        told->append(text);
    else
        yarbxfer::boxOnGui(job, brix::ui::MsgKind::Error, text);
}

void XferContext::warn(const QString& text) const
{
    yarbxfer::boxOnGui(job, brix::ui::MsgKind::Warning, text);
}

void XferContext::note(const QString& text) const
{
    if (notes)
        notes->append(text);
    else
        yarbxfer::boxOnGui(job, brix::ui::MsgKind::Information, text);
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

// What went wrong, as far as the user can act on it: each kind gets a line on what to check next.
enum class Failure {
    Reach,    // no connection to the server at all
    Login,    // the server refused the user id or the password
    Service,  // logged in, but the server offers no file transfer
    Folder,   // a file or folder operation on the server failed
    Network,  // the connection broke off on the way
    Local,    // this computer's batch folder refused a file
};

QString withWhatToCheck(const QString& text, Failure kind, const XferContext& cx, const QString& server,
                        const QString& user)
{
    QString check;
    switch (kind) {
    case Failure::Reach:
        check = QStringLiteral("What to check: the server name \"%1\" in the login box, the port %2 (YarbPort in the "
                               "settings file), and that this computer reaches the server's network (cable, "
                               "wireless or VPN connected).")
                    .arg(server)
                    .arg(cx.port);
        break;
    case Failure::Login:
        check = QStringLiteral("What to check: the user id \"%1\" and the password typed in the login box (mind the "
                               "Caps Lock key); if they are right, ask the server's administrator whether the account "
                               "is locked or its password has expired.")
                    .arg(user);
        break;
    case Failure::Service:
        check = QStringLiteral("What to check: ask the server's administrator whether the account \"%1\" on %2 may "
                               "use SFTP.")
                    .arg(user, server);
        break;
    case Failure::Folder:
        check = QStringLiteral("What to check: that the account \"%1\" may write in its home folder on %2 and in the "
                               "qwupload folder there, and that the server's disk is not full (the server's "
                               "administrator can tell); then upload again.")
                    .arg(user, server);
        break;
    case Failure::Local:
        check = QStringLiteral("What to check: the batch folder on this computer: that it exists, that no folder or "
                               "protected file stands where the file goes, and that its disk has room; then upload "
                               "again.");
        break;
    case Failure::Network:
        check = QStringLiteral("What to check: the network connection to %1 (cable, wireless or VPN), and choose a "
                               "slower connection speed in the login box if it is slow; then upload again.")
                    .arg(server);
        break;
    }
    if (cx.loaderStarted) {
        // The loader may have loaded the batch already: sending it again by hand would load it twice.
        check = kind == Failure::Folder
                    ? QStringLiteral("What to check: ask the server's administrator whether the account \"%1\" may "
                                     "read its qwupload folder on %2.").arg(user, server)
                    : QStringLiteral("What to check: the network connection to %1 (cable, wireless or VPN) and that "
                                     "the server is running (its administrator can tell).").arg(server);
        check += QStringLiteral("\n\nThe national batch loader had been started on this batch, so the batch may "
                                "already be loaded: its samples go into no batch until its load report is read back.");
    }
    return text + QStringLiteral("\n\n") + check;
}

// A step on the server failed: when the connection broke off on the way, that is what the user must look
// at, not the account's rights or the server's disk.
Failure onServer(const SshConnection& conn)
{
    return conn.isAlive() ? Failure::Folder : Failure::Network;
}

// `name` in the upload folder's ARCHIVE under a name of its own: the file's name with the time added.
QString archivedName(const QString& folder, const QString& name)
{
    const QFileInfo fi(name.trimmed());
    return folder + QStringLiteral("/ARCHIVE/") + fi.completeBaseName()
           + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss"))
           + (fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix());
}

// A failed connect: the host-key refusals say themselves what to do; anything before the key is the
// server not being reached.
QString connectFailure(const SshConnection& conn, const XferContext& cx, const QString& server, const QString& user,
                       const QString& text)
{
    return conn.serverFingerprint().isEmpty() ? withWhatToCheck(text, Failure::Reach, cx, server, user) : text;
}

QString dateTimeText(const QDateTime& t);

}  // namespace

QString XferSftp::home() const { return QFileInfo(folder).path(); }

bool open_xfer_sftp(const XferContext& cx, XferSftp& s, const QString& server, const QString& user,
                    const QString& password, int connectTimeout, int idleTimeout, bool makeFolders, QString* quiet)
{
    s.server = server;
    s.user = user;
    auto fail = [&](const QString& text) {
        if (quiet)
            *quiet = text;
        else
            cx.show(text);
        return false;
    };
    SshConnection& conn = s.conn;
    if (!conn.connect(server, cx.port, connectTimeout, cx.hostKeyPolicy()))
        return fail(connectFailure(conn, cx, server, user,
                                   QStringLiteral("Failed to connect to server ") + server + QStringLiteral("\n\n") + conn.lastError()));
    conn.setIdleTimeout(idleTimeout);
    if (!conn.authenticatePassword(user, password))
        return fail(withWhatToCheck(QStringLiteral("Authentication Failed!\n\n") + conn.lastError(), Failure::Login, cx,
                                    server, user));
    if (!s.sftp.init())
        return fail(withWhatToCheck(QStringLiteral("FTP initialization failure\n\n") + s.sftp.lastError(), Failure::Service,
                                    cx, server, user));
    QString home;
    if (!s.sftp.realPath(QStringLiteral("."), home))
        return fail(withWhatToCheck(s.sftp.lastError(), onServer(conn), cx, server, user));
    s.folder = home + QStringLiteral("/qwupload");
    if (makeFolders) {
        // Both may exist from earlier runs.
        s.sftp.makeDirectory(s.folder);
        s.sftp.makeDirectory(s.folder + QStringLiteral("/ARCHIVE"));
    }
    return true;
}

namespace {

QString dateTimeText(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("MM/dd/yyyy HH:mm")); }

// Empties a lock folder of its holder (and whatever else a run left in it) and removes it. Only a folder is
// emptied: a link put in its place is never listed through.
bool removeLockFolder(SftpClient& sftp, const QString& path)
{
    SftpEntry self;
    if (!sftp.stat(path, self))
        return false;
    if (self.type != SftpEntry::Type::Directory)
        return sftp.removeFile(path);
    QVector<SftpEntry> entries;
    if (!sftp.list(path, entries))
        return false;
    for (const SftpEntry& e : entries)
        if (e.type != SftpEntry::Type::Directory && !sftp.removeFile(path + QLatin1Char('/') + e.name))
            return false;
    return sftp.removeDirectory(path);
}

// The holder of a lock; none where it is anything but a regular file (a link is never read through).
LockHolder readHolder(SftpClient& sftp, const QString& lock)
{
    const QString path = lock + QLatin1Char('/') + kLockHolderName;
    SftpEntry e;
    QByteArray text;
    if (!sftp.stat(path, e) || e.type != SftpEntry::Type::Regular || !sftp.readFile(path, text, 4096))
        return {};
    return parse_lock_holder(text);
}

// The runs of this process still going: a lock that names this process and one of them is live.
QMutex liveMutex;
QSet<QString> liveRunIds;

QSet<QString> liveRuns()
{
    const QMutexLocker lock(&liveMutex);
    return liveRunIds;
}

QString readTrimmed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

}  // namespace

QByteArray lock_holder_text(const LockHolder& holder)
{
    QString text = QStringLiteral("workstation=%1\nstarted=%2\n")
                       .arg(holder.workstation, holder.started.toUTC().toString(Qt::ISODate));
    if (!holder.user.isEmpty())
        text += QStringLiteral("user=%1\n").arg(holder.user);
    if (holder.pid > 0)
        text += QStringLiteral("pid=%1\nprocess_start=%2\nboot=%3\nrun=%4\n")
                    .arg(holder.pid)
                    .arg(holder.processStart, holder.boot, holder.run);
    if (!holder.machine.isEmpty())
        text += QStringLiteral("machine=%1\n").arg(holder.machine);
    if (!holder.database.isEmpty())
        text += QStringLiteral("database=%1\n").arg(holder.database);
    if (!holder.upload.isEmpty())
        text += QStringLiteral("upload=%1\n").arg(holder.upload);
    if (holder.loaderStarted)
        text += QStringLiteral("loader=started\n");
    return text.toUtf8();
}

LockHolder parse_lock_holder(const QByteArray& text)
{
    LockHolder h;
    bool started = false;
    bool workstation = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("workstation")) {
            h.workstation = value;
            workstation = true;
        } else if (key == QLatin1String("started")) {
            h.started = QDateTime::fromString(value, Qt::ISODate).toUTC();
            started = true;
        } else if (key == QLatin1String("user")) {
            h.user = value;
        } else if (key == QLatin1String("pid")) {
            h.pid = value.toLongLong();
        } else if (key == QLatin1String("process_start")) {
            h.processStart = value;
        } else if (key == QLatin1String("boot")) {
            h.boot = value;
        } else if (key == QLatin1String("run")) {
            h.run = value;
        } else if (key == QLatin1String("machine")) {
            h.machine = value;
        } else if (key == QLatin1String("database")) {
            h.database = value;
        } else if (key == QLatin1String("upload")) {
            h.upload = harrodel::is_run_key(value) ? value : QString();
        } else if (key == QLatin1String("loader")) {
            h.loaderStarted = value == QLatin1String("started");
        }
    }
    if (!workstation || !started || !h.isValid())
        return {};
    // A run named in part (cut off while written) proves nothing about itself.
    if (h.pid <= 0 || h.processStart.isEmpty() || h.boot.isEmpty() || h.run.isEmpty()) {
        h.pid = 0;
        h.processStart.clear();
        h.boot.clear();
        h.run.clear();
    }
    return h;
}

QString this_workstation() { return QSysInfo::machineHostName().trimmed(); }

QString this_machine()
{
    const QString id = readTrimmed(QStringLiteral("/etc/machine-id"));
    return id.isEmpty() ? readTrimmed(QStringLiteral("/var/lib/dbus/machine-id")) : id;
}

bool same_workstation(const QString& a, const QString& b)
{
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString process_start(qint64 pid)
{
    if (pid <= 0)
        return QString();
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray stat = f.readAll();
    // The command name may hold blanks and brackets: the fields are counted from its closing bracket.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 22 of the file (starttime) is the 20th after the name; a zombie's run is over all the same.
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return QString();
    return QString::fromLatin1(fields.at(19));
}

LockHolder this_run()
{
    LockHolder me;
    me.workstation = this_workstation();
    me.started = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    me.user = qEnvironmentVariable("USER");
    if (me.user.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::geteuid()))
            me.user = QString::fromLocal8Bit(pw->pw_name);
    }
    me.pid = QCoreApplication::applicationPid();
    me.processStart = process_start(me.pid);
    me.boot = readTrimmed(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    me.run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    me.machine = this_machine();
    return me;
}

bool lock_run_is_over(const LockHolder& holder, const LockHolder& me, const QSet<QString>& liveRuns)
{
    // Only this very boot of this machine can see whether the run's process is gone. A host name proves
    // nothing (laptops cloned from one image share it, and may share the machine id too); another boot id
    // may be another machine as well as this one started again.
    if (!holder.isValid() || !same_workstation(holder.workstation, me.workstation) || holder.boot.isEmpty()
        || me.boot.isEmpty() || holder.boot != me.boot)
        return false;
    if (!holder.machine.isEmpty() && !me.machine.isEmpty() && holder.machine != me.machine)
        return false;
    const QString start = process_start(holder.pid);
    if (start.isEmpty() || start != holder.processStart)
        return true;  // its program is gone (its number may now be another's)
    // Its program still runs: over only when that is this process and the run is none of its live ones.
    return holder.pid == me.pid && !liveRuns.contains(holder.run);
}

QString holder_words(const LockHolder& holder)
{
    QStringList about;
    if (!holder.user.isEmpty())
        about << QStringLiteral("user %1").arg(holder.user);
    if (holder.pid > 0)
        about << QStringLiteral("program process %1").arg(holder.pid);
    return about.isEmpty() ? holder.workstation : QStringLiteral("%1 (%2)").arg(holder.workstation, about.join(QStringLiteral(", ")));
}

namespace {

// The server's clock now: the time the server gives a file it creates. Every age on the server is measured
// against it, never against this workstation's clock, which may be set wrong by hours.
bool serverNow(SftpClient& sftp, const QString& folder, QDateTime& now)
{
    // Made in the account's home, never in the upload folder, where the loader takes every file it finds.
    const QString probe = QFileInfo(folder).path() + QStringLiteral("/.qwupload.clock.") + QUuid::createUuid().toString(QUuid::Id128);
    SftpEntry made;
    const bool ok = sftp.writeFile(probe, QByteArray()) && sftp.stat(probe, made) && made.modified.isValid();
    sftp.removeFile(probe);
    if (ok)
        now = made.modified;
    return ok;
}

}  // namespace

namespace {

QString homeOf(const QString& folder) { return QFileInfo(folder).path(); }

// The lock folders a run takes, in this order: its own in the account's home, and the one the release
// before takes in the upload folder, so that a laptop not yet updated and an updated one never run at once.
QStringList lockPaths(const QString& folder)
{
    return {homeOf(folder) + QLatin1Char('/') + kUploadLockName, folder + QLatin1Char('/') + kUploadLockName};
}

// Writes a small file of the run's own on the server under a new name and renames it into place, so that
// nothing is ever written through a link someone put at the name.
bool writeFresh(SftpClient& sftp, const QString& path, const QByteArray& bytes)
{
    const QString fresh = path + QStringLiteral(".new.") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    if (!sftp.writeFile(fresh, bytes)) {
        sftp.removeFile(fresh);
        return false;
    }
    SftpEntry there;
    if (sftp.stat(path, there) && !sftp.removeFile(path)) {
        sftp.removeFile(fresh);
        return false;
    }
    if (!sftp.rename(fresh, path)) {
        sftp.removeFile(fresh);
        return false;
    }
    return true;
}

// The identity of the batch now in the upload folder, where this release keeps it.
ServerRun readIdentity(SftpClient& sftp, const QString& path)
{
    SftpEntry e;
    QByteArray text;
    if (!sftp.stat(path, e) || e.type != SftpEntry::Type::Regular || !sftp.readFile(path, text, 65536))
        return {};
    return parse_server_run(text);
}

// A whole report of the holder's run, wherever the search finds one: in the upload folder, in ARCHIVE (where
// the archiving or a later run took it) or held for that run in the home. It names every transaction that
// run sent, its last one whole, and each of them is one of that run's records; and it was written after the
// lock noted that the loader may have been started (`since`, by the server's clock), so it is no earlier
// run's. The loader of that run has ended then, whatever became of the program. A run of this database is
// known by the records it stored; another database's only by the count its identity gives.
bool wholeReportThere(SftpClient& sftp, const QString& folder, const LockHolder& holder, const LockHolder& me,
                      const QDateTime& since)
{
    if (holder.upload.isEmpty())
        return false;
    const QString home = homeOf(folder);
    const QString held = home + QLatin1Char('/') + kHeldFolder + QLatin1Char('/') + holder.upload;
    harrodel::UploadRun own;
    int sent = 0;
    if (!me.database.isEmpty() && holder.database.compare(me.database, Qt::CaseInsensitive) == 0) {
        own = harrodel::find_run(open_local_db(), holder.upload);
        if (own.prints.isEmpty())
            own = {};  // settled by a release before this one, which kept no records of it
        sent = own.transactions;
    }
    if (!own.isValid()) {
        ServerRun identity = readIdentity(sftp, home + QLatin1Char('/') + kServerRunName);
        if (!identity.isValid() || identity.run != holder.upload)
            identity = readIdentity(sftp, held + QStringLiteral("/run"));
        if (!identity.isValid() || identity.run != holder.upload)
            return false;
        sent = identity.transactions;
    }
    if (sent <= 0)
        return false;
    auto whole = [&](const QString& path, const SftpEntry& e) {
        if (e.type != SftpEntry::Type::Regular || (since.isValid() && e.modified.isValid() && e.modified < since))
            return false;
        if (own.isValid()) {
            QByteArray head;
            bool all = false;
            if (!sftp.readHead(path, head, 65536, all) || !harrodel::report_head_may_answer(head, all, own))
                return false;
        }
        QByteArray bytes;
        if (!sftp.readFile(path, bytes, qint64(1) << 30))
            return false;
        const harrodel::ReportKeys keys = harrodel::read_report_keys(bytes);
        return !keys.refused && !keys.cut && keys.transactions >= sent
               && (!own.isValid() || harrodel::report_answers_run(keys, own));
    };
    for (const QString& dir : {folder, folder + QStringLiteral("/ARCHIVE")}) {
        QVector<SftpEntry> entries;
        if (!sftp.list(dir, entries))
            continue;
        for (const SftpEntry& e : entries) {
            QString name = e.name;
            if (is_report_name(name) && whole(dir + QLatin1Char('/') + e.name, e))
                return true;
        }
    }
    SftpEntry report;
    return sftp.stat(held + QStringLiteral("/report"), report) && whole(held + QStringLiteral("/report"), report);
}

int takeLockAt(const XferContext& cx, XferSftp& s, const QString& lock, const LockHolder& me, QDateTime& lapses,
               bool& warned)
{
    SftpClient& sftp = s.sftp;
    const QString& folder = s.folder;
    const QString& server = s.server;
    const QString& user = s.user;
    // The lock is this run's once the folder is made; a holder that cannot be written leaves a lock that
    // lapses after the hour, as one of an earlier version.
    auto locked = [&] {
        if (!sftp.writeFile(lock + QLatin1Char('/') + kLockHolderName, lock_holder_text(me)))
            qCWarning(brix::log::modules) << "The upload lock" << lock << "names no holder:" << sftp.lastError();
        SftpEntry now;
        const QDateTime lapse = (sftp.stat(lock, now) && now.modified.isValid() ? now.modified : QDateTime::currentDateTimeUtc())
                                    .addSecs(kStaleLockSeconds);
        if (!lapses.isValid() || lapse > lapses)
            lapses = lapse;
        return 1;
    };
    auto notLocked = [&](const QString& why) {
        cx.show(withWhatToCheck(QStringLiteral("The upload folder %1 on %2 could not be locked for this upload; nothing "
                                               "was changed on the server.\n\n%3")
                                    .arg(folder, server, why),
                                onServer(s.conn), cx, server, user));
        return 0;
    };
    if (sftp.makeDirectory(lock))
        return locked();
    const QString refused = sftp.lastError();
    SftpEntry held;
    if (!sftp.stat(lock, held))
        return notLocked(refused);
    // Only a folder is a lock: anything else at its name (a link made since the look at the run's entries)
    // is never taken over, listed or removed.
    if (held.type != SftpEntry::Type::Directory)
        return notLocked(QStringLiteral("%1 is not a folder; it must be removed on the server.").arg(lock));
    LockHolder holder = readHolder(sftp, lock);
    // Both times are the server's: the lock's age holds whatever this workstation's clock says.
    QDateTime now;
    const bool timed = held.modified.isValid() && serverNow(sftp, folder, now);
    const bool stale = timed && held.modified.secsTo(now) >= kStaleLockSeconds;
    // A run that may have started its loader is over only once a whole report of it is there: its loader
    // may outlive its program, under a name no process list shows.
    const bool own = lock_run_is_over(holder, me, liveRuns())
                     && (!holder.loaderStarted || wholeReportThere(sftp, folder, holder, me, held.modified));
    if (stale || own) {
        // Renaming it away succeeds for one of several runs that found it so; each then tries to lock anew.
        const QString gone = lock + QStringLiteral(".stale.") + QUuid::createUuid().toString(QUuid::Id128);
        bool tookOver = false;
        if (sftp.rename(lock, gone)) {
            tookOver = true;
            if (!removeLockFolder(sftp, gone))
                qCWarning(brix::log::modules) << "The old upload lock" << gone << "stays:" << sftp.lastError();
        }
        if (sftp.makeDirectory(lock)) {
            // Both places of one run's lock are taken over together: the user hears of it once.
            if (warned)
                tookOver = false;
            warned = warned || tookOver;
            if (tookOver && own)
                cx.warn(QStringLiteral("The upload folder %1 on %2 was still locked by an upload from this workstation "
                                       "that began on %3 and broke off: %4. This upload has taken it over.")
                            .arg(folder, server, dateTimeText(holder.started),
                                 holder.pid == me.pid ? QStringLiteral("that run has ended")
                                                      : QStringLiteral("its program is no longer running")));
            else if (tookOver)
                cx.warn(QStringLiteral("The upload folder %1 on %2 was locked on %3 by an upload that never ended. The "
                                       "lock was over an hour old by the server's clock and has been taken over by this "
                                       "upload.")
                            .arg(folder, server, dateTimeText(held.modified)));
            return locked();
        }
        if (!sftp.stat(lock, held))
            return notLocked(sftp.lastError());
        holder = readHolder(sftp, lock);
    }
    const QString lapsesAt = held.modified.isValid() ? dateTimeText(held.modified.addSecs(kStaleLockSeconds)) : QString();
    const QString wait = timed && held.modified.secsTo(now) < kStaleLockSeconds
                             ? QStringLiteral(" by the server's clock, in about %1 minutes")
                                   .arg(std::max<qint64>(1, (kStaleLockSeconds - held.modified.secsTo(now) + 59) / 60))
                             : QStringLiteral(" by the server's clock");
    if (holder.isValid())
        cx.show(QStringLiteral("Another upload to this account is running: the workstation %1 began an upload as %2 to "
                               "%3 on %4 and has had its upload folder %5 locked since %6.\n\nNothing was changed on the "
                               "server. Upload again once that upload has ended. A lock left behind by an upload that "
                               "broke off is taken over one hour after it was set, at %7%8 (at once by an upload from "
                               "the same workstation, when its program is no longer running, the workstation has not "
                               "been started again since, and the national batch loader was not started or has left "
                               "its whole load report).")
                    .arg(holder_words(holder), user, server, dateTimeText(holder.started), folder,
                         dateTimeText(held.modified), lapsesAt, wait));
    else
        cx.show(QStringLiteral("Another upload to this account is running: %1 on %2 has had its upload folder %3 locked "
                               "since %4.\n\nNothing was changed on the server. Upload again once that upload has ended. "
                               "A lock left behind by an upload that broke off is taken over one hour after it was set, "
                               "at %5%6.")
                    .arg(user, server, folder, dateTimeText(held.modified), lapsesAt, wait));
    return 0;
}

bool releaseLockAt(SftpClient& sftp, const QString& lock, const LockHolder& me, QString& error)
{
    SftpEntry there;
    if (!sftp.stat(lock, there)) {
        if (sftp.notThere())
            return true;
        error = sftp.lastError();  // the lock may still be there: the connection, not the server, answered
        return false;
    }
    // A run that outlasted the hour may have lost its lock to another workstation: that one's stays.
    const LockHolder holder = readHolder(sftp, lock);
    const bool mine = holder.run.isEmpty()
                          ? same_workstation(holder.workstation, me.workstation)
                                && holder.started.toSecsSinceEpoch() == me.started.toSecsSinceEpoch()
                          : holder.run == me.run;
    if (there.type != SftpEntry::Type::Directory || (holder.isValid() && !mine)) {
        qCWarning(brix::log::modules) << "The upload lock" << lock << "is not this run's:" << holder.workstation;
        return true;
    }
    if (!removeLockFolder(sftp, lock)) {
        error = sftp.lastError();
        return false;
    }
    return true;
}

}  // namespace

bool refuse_links(const XferContext& cx, XferSftp& s)
{
    QStringList links;
    auto look = [&](const QString& path, int depth) {
        // depth: how many levels of folders below `path` are the run's own (a lock holds its holder; the held
        // reports hold a folder per run holding its report and identity).
        std::function<void(const QString&, int)> visit = [&](const QString& p, int d) {
            SftpEntry e;
            if (!s.sftp.stat(p, e))
                return;
            if (e.type == SftpEntry::Type::Symlink) {
                links << p;
                return;
            }
            if (e.type != SftpEntry::Type::Directory || d == 0)
                return;
            QVector<SftpEntry> entries;
            if (!s.sftp.list(p, entries))
                return;
            for (const SftpEntry& c : entries) {
                if (c.type == SftpEntry::Type::Symlink)
                    links << p + QLatin1Char('/') + c.name;
                else if (c.type == SftpEntry::Type::Directory && d > 1)
                    visit(p + QLatin1Char('/') + c.name, d - 1);
            }
        };
        visit(path, depth);
    };
    for (const QString& base : {s.home(), s.folder}) {
        look(base + QLatin1Char('/') + kUploadLockName, 1);
        look(base + QLatin1Char('/') + kServerRunName, 0);
        look(base + QLatin1Char('/') + kHeldFolder, 2);
    }
    if (links.isEmpty())
        return true;
    cx.show(QStringLiteral("Nothing was changed on the server: the account %1 on %2 has a symbolic link where this "
                           "program keeps a file or folder of its own, and a link is never followed or removed:\n%3\n\n"
                           "The link must be removed on the server (the server's administrator can do so); then upload "
                           "again.")
                .arg(s.user, s.server, links.join(u'\n')));
    return false;
}

int take_upload_lock(const XferContext& cx, XferSftp& s, const LockHolder& me, QDateTime& lapses)
{
    const QStringList locks = lockPaths(s.folder);
    bool warned = false;
    if (takeLockAt(cx, s, locks.at(0), me, lapses, warned) != 1)
        return 0;
    if (takeLockAt(cx, s, locks.at(1), me, lapses, warned) != 1) {
        QString error;
        if (!releaseLockAt(s.sftp, locks.at(0), me, error))
            qCWarning(brix::log::modules) << "The upload lock" << locks.at(0) << "stays:" << error;
        return 0;
    }
    return 1;
}

bool mark_loader_started(XferSftp& s, LockHolder& me, QDateTime& lapses, QString& error)
{
    me.loaderStarted = true;
    for (const QString& lock : lockPaths(s.folder)) {
        if (!writeFresh(s.sftp, lock + QLatin1Char('/') + kLockHolderName, lock_holder_text(me))) {
            error = s.sftp.lastError();
            return false;
        }
        // The holder renamed into the lock's folder makes the folder newer, and other workstations count
        // the hour from then: the time the lock lapses that the user is told moves with it.
        SftpEntry now;
        if (s.sftp.stat(lock, now) && now.modified.isValid() && now.modified.addSecs(kStaleLockSeconds) > lapses)
            lapses = now.modified.addSecs(kStaleLockSeconds);
    }
    return true;
}

bool release_upload_lock(XferSftp& s, const LockHolder& me, QString& error)
{
    const QStringList locks = lockPaths(s.folder);
    return releaseLockAt(s.sftp, locks.at(1), me, error) && releaseLockAt(s.sftp, locks.at(0), me, error);
}

QByteArray server_run_text(const ServerRun& run)
{
    return QStringLiteral("database=%1\nrun=%2\nmachine=%3\nworkstation=%4\ntransactions=%5\n")
        .arg(run.database, run.run, run.machine, run.workstation)
        .arg(run.transactions)
        .toUtf8();
}

ServerRun parse_server_run(const QByteArray& text)
{
    ServerRun run;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("database"))
            run.database = value;
        else if (key == QLatin1String("run"))
            run.run = value;
        else if (key == QLatin1String("machine"))
            run.machine = value;
        else if (key == QLatin1String("workstation"))
            run.workstation = value;
        else if (key == QLatin1String("transactions"))
            run.transactions = value.toInt();
    }
    // A run named without its database (cut off while written) is nobody's.
    if (run.database.isEmpty())
        run.run.clear();
    return run;
}

LoaderState loader_running(SshConnection& connection, int idleTimeout)
{
    // The account's processes with their state and whole command line: a loader started through a wrapper
    // or an interpreter shows under another name, but its command line still names it. ps lists at least
    // itself, so an empty answer means no answer. A process that has ended but was not yet reaped (state Z)
    // runs no more. The command names nothing the user typed, and spells the same for sh and csh. A list cut
    // at its end proves nothing.
    constexpr qsizetype kMost = 64 * 1024 * 1024;
    QByteArray output;
    int status = -1;
    if (!brix::net::runCommand(connection, QStringLiteral("ps -o stat= -o args= -u `id -u`"), output, status, idleTimeout, kMost)
        || status != 0 || output.trimmed().isEmpty() || output.size() >= kMost)
        return LoaderState::Unknown;
    for (const QByteArray& line : output.split('\n')) {
        const QByteArray l = line.simplified();
        const qsizetype blank = l.indexOf(' ');
        if (blank < 0 || l.startsWith('Z'))
            continue;
        // The loader by its name as a word of its command line (a path to it too), not the ps of this query.
        for (const QByteArray& word : l.mid(blank + 1).split(' '))
            if (word == "vorpalintak" || word.endsWith("/vorpalintak"))
                return LoaderState::Running;
    }
    return LoaderState::NotRunning;
}


int settle_earlier_runs(const XferContext& cx, XferSftp& s, const QString& batchFolder, const XferRun& me)
{
    SshConnection& conn = s.conn;
    SftpClient& sftp = s.sftp;
    const QString& folder = s.folder;
    const QString& server = s.server;
    const QString& user = s.user;
    const QString home = homeOf(folder);
    const QString identityPath = home + QLatin1Char('/') + kServerRunName;
    const QString heldRoot = home + QLatin1Char('/') + kHeldFolder;
    const QString archive = folder + QStringLiteral("/ARCHIVE");
    auto serverFault = [&](const QString& text) {
        cx.show(withWhatToCheck(text, onServer(conn), cx, server, user));
        return 0;
    };
    auto reportsIn = [&](const QString& dir, QVector<SftpEntry>& reports) {
        QVector<SftpEntry> entries;
        if (!sftp.list(dir, entries))
            return false;
        for (const SftpEntry& e : entries) {
            QString name = e.name;
            if (e.type == SftpEntry::Type::Regular && !e.name.startsWith(u'.') && is_report_name(name))
                reports << e;
        }
        return true;
    };

    // What the release before left inside the upload folder is read once from there: its identity moves to
    // the home (or, where one is there already, is held for its run), its held reports join ours.
    const QString legacyIdentity = folder + QLatin1Char('/') + kServerRunName;
    SftpEntry legacy;
    if (sftp.stat(legacyIdentity, legacy) && legacy.type == SftpEntry::Type::Regular) {
        SftpEntry current;
        if (!sftp.stat(identityPath, current)) {
            sftp.rename(legacyIdentity, identityPath);
        } else {
            const ServerRun old = readIdentity(sftp, legacyIdentity);
            if (old.isValid() && harrodel::is_run_key(old.run)) {
                sftp.makeDirectory(heldRoot);
                sftp.makeDirectory(heldRoot + QLatin1Char('/') + old.run);
                writeFresh(sftp, heldRoot + QLatin1Char('/') + old.run + QStringLiteral("/run"), server_run_text(old));
            }
            sftp.removeFile(legacyIdentity);
        }
    }
    const QString legacyHeld = folder + QLatin1Char('/') + kHeldFolder;
    QVector<SftpEntry> legacyRuns;
    if (sftp.list(legacyHeld, legacyRuns)) {
        sftp.makeDirectory(heldRoot);
        for (const SftpEntry& e : legacyRuns)
            if (e.type == SftpEntry::Type::Directory && harrodel::is_run_key(e.name))
                sftp.rename(legacyHeld + QLatin1Char('/') + e.name, heldRoot + QLatin1Char('/') + e.name);
        sftp.removeDirectory(legacyHeld);
    }

    ServerRun there = readIdentity(sftp, identityPath);
    // A run name is used in a path only in the form this program writes.
    if (there.isValid() && !harrodel::is_run_key(there.run))
        there = {};
    // The identity is written before its batch goes up, so a report written since it is its run's report: where
    // that run is another database's, its report is never read back here, though its transactions may name
    // records of this database's runs too (two databases holding the same samples).
    SftpEntry identityEntry;
    const bool othersIdentity = there.isValid() && !me.database.isEmpty()
                                && there.database.compare(me.database, Qt::CaseInsensitive) != 0
                                && sftp.stat(identityPath, identityEntry) && identityEntry.modified.isValid();
    auto othersReport = [&](const SftpEntry& report) {
        return othersIdentity && report.modified.isValid() && report.modified >= identityEntry.modified;
    };

    brix::db::Connection db;
    if (!me.database.isEmpty())
        db = open_local_db();
    auto doubtRuns = [&] {
        QList<harrodel::UploadRun> runs;
        if (!!me.database.isEmpty())
            return runs;
        for (const harrodel::UploadRun& r : harrodel::open_runs(db))
            if (r.key != me.run && !r.doubt.isEmpty() && r.wentTo(server, user))
                runs << r;
        return runs;
    };

    // Fetches a report into the batch folder; empty after telling why not.
    const QString fetched = local_batch_file(batchFolder, QStringLiteral("pomvist.fetched.txt"));
    auto fetch = [&](const QString& remote) {
        cx.step(QStringLiteral("Fetching the load report of an earlier upload from %1").arg(server));
        if (sftp.download(remote, fetched))
            return true;
        cx.show(withWhatToCheck(QStringLiteral("An earlier upload to this account may have loaded samples that this "
                                               "database holds back: the load report %1 on %2 could not be fetched to "
                                               "look at it, so nothing was uploaded now.\n\n%3")
                                    .arg(remote, server, sftp.lastError()),
                                sftp.localFault() ? Failure::Local : onServer(conn), cx, server, user));
        return false;
    };
    auto keysOf = [&](const QString& local) {
        QFile f(local);
        return f.open(QIODevice::ReadOnly) ? harrodel::read_report_keys(f.readAll()) : harrodel::ReportKeys{};
    };

    // Reads the fetched report back against `earlier`; 0 after telling why not (nothing was uploaded).
    int result = 1;
    auto readBack = [&](const QString& remote, const harrodel::UploadRun& earlier) {
        harrodel::UploadRun current = harrodel::find_run(db, me.run);
        harrodel::EarlierOutcome outcome;
        const QFileInfo fi(fetched);
        try {
            outcome = harrodel::apply_earlier_report(db, fi.absolutePath(), fi.fileName(), earlier,
                                                     current.isOpen() ? &current : nullptr);
        } catch (const std::exception& e) {
            cx.show(QStringLiteral("The load report %1 of an earlier upload from this database was fetched into the batch "
                                   "folder, but it could not be read back, so nothing was uploaded now; the next upload "
                                   "reads it again.\n\n%2")
                        .arg(remote, QString::fromUtf8(e.what())));
            return 0;
        }
        QString text = harrodel::earlier_outcome_text(db, earlier, outcome);
        if (outcome.refused) {
            text += QStringLiteral("\n\nThe report stays on the server as %1.").arg(remote);
            QFile::remove(fetched);
        } else if (!outcome.waiting.isEmpty()) {
            // Kept for the samples saved again since, to be read against the next batch that holds them.
            const QString kept = local_batch_file(batchFolder, kEarlierLoadReport);
            QFile::remove(kept);
            QString error;
            if (!QFile::rename(fetched, kept)
                || !harrodel::write_run_file(local_batch_file(batchFolder, harrodel::kEarlierRunFile), earlier.key, error))
                qCWarning(brix::log::modules) << "An earlier report kept for samples saved again since stays as" << fetched << error;
        } else {
            QFile::remove(fetched);
        }
        if (outcome.refused && outcome.shared) {
            cx.show(text);
            return 0;
        }
        if (outcome.refused || !outcome.inDoubt.isEmpty() || !outcome.atFive.isEmpty())
            cx.warn(text);
        else
            cx.note(text);
        if (outcome.left == 0 && current.isOpen() && !outcome.dropped.isEmpty())
            result = 2;
        return 1;
    };

    // A report on the server: the run of this database in doubt it answers, read back.
    // 0: stop; 1: read back; -1: it answers none of them.
    auto tryRuns = [&](const QString& remote) {
        QByteArray head;
        bool whole = false;
        if (!sftp.readHead(remote, head, 65536, whole))
            return -1;
        for (const harrodel::UploadRun& run : doubtRuns()) {
            if (!harrodel::report_head_may_answer(head, whole, run))
                continue;
            if (!fetch(remote))
                return 0;
            const harrodel::ReportKeys keys = keysOf(fetched);
            // A report read back before (kept in the archive) names none of the samples still in doubt.
            if (harrodel::report_answers_run(keys, run) && harrodel::samples_of_keys(db, keys.keys).intersects(run.doubt))
                return readBack(remote, run);
            QFile::remove(fetched);
        }
        return -1;
    };
    // A report whose identity carries this database's key but names a run it no longer knows (a backup put
    // back since): read back by the records it names.
    auto readUnknown = [&](const QString& remote, const ServerRun& owner) {
        if (!fetch(remote))
            return 0;
        const harrodel::ReportKeys keys = keysOf(fetched);
        harrodel::UploadRun earlier;
        earlier.key = owner.run;
        earlier.transactions = owner.transactions;
        earlier.samples = harrodel::samples_of_keys(db, keys.keys);
        if (keys.refused || keys.transactions > owner.transactions || earlier.samples.isEmpty()) {
            QFile::remove(fetched);
            return 1;
        }
        return readBack(remote, earlier);
    };
    auto archiveIt = [&](const QString& remote) {
        if (!sftp.rename(remote, archivedName(folder, QFileInfo(remote).fileName() == QLatin1String("report")
                                                           ? QStringLiteral("pomvist.txt") : QFileInfo(remote).fileName())))
            qCWarning(brix::log::modules) << "An earlier upload's report stays where it is:" << remote << sftp.lastError();
    };

    // The upload folder: the batch of the run the identity names, and whatever else a run left there.
    QVector<SftpEntry> here;
    if (!reportsIn(folder, here))
        return serverFault(sftp.lastError());
    bool identityDone = false;
    for (const SftpEntry& entry : here) {
        const QString remote = folder + QLatin1Char('/') + entry.name;
        const bool others = othersReport(entry);
        const int r = others ? -1 : tryRuns(remote);
        if (r == 0)
            return 0;
        if (r == 1) {
            // Read back: it goes into ARCHIVE, where a copy of this database still finds it.
            archiveIt(remote);
            continue;
        }
        if (!there.isValid() || !!me.database.isEmpty())
            continue;
        if (others) {
            // Another database's: held in the home, where only its owner's next run takes it.
            const QString held = heldRoot + QLatin1Char('/') + there.run;
            sftp.makeDirectory(heldRoot);
            sftp.makeDirectory(held);
            SftpEntry taken;
            if (sftp.stat(held + QStringLiteral("/report"), taken)) {
                archiveIt(remote);
                continue;
            }
            if (!sftp.rename(remote, held + QStringLiteral("/report"))
                || !writeFresh(sftp, held + QStringLiteral("/run"), server_run_text(there)))
                return serverFault(QStringLiteral("The load report of an upload from another database is in the upload "
                                                  "folder %1 on %2 and could not be set aside for it, so nothing was "
                                                  "uploaded now.\n\n%3").arg(folder, server, sftp.lastError()));
            qCInfo(brix::log::modules) << "A load report of another database's run was set aside:" << held;
            identityDone = true;
        } else if (there.database.compare(me.database, Qt::CaseInsensitive) == 0
                   && !harrodel::find_run(db, there.run).isValid()) {
            if (readUnknown(remote, there) == 0)
                return 0;
            identityDone = true;
        }
    }
    if (there.isValid() && !me.database.isEmpty()) {
        const bool ours = there.database.compare(me.database, Qt::CaseInsensitive) == 0;
        const harrodel::UploadRun run = ours ? harrodel::find_run(db, there.run) : harrodel::UploadRun{};
        // Settled here, set aside for its owner, or read back by its records: the identity is done with.
        if (identityDone || (ours && run.isValid() && !run.isOpen()))
            sftp.removeFile(identityPath);
    }

    // Reports held in the home for this database.
    QVector<SftpEntry> heldRuns;
    if (!me.database.isEmpty() && sftp.list(heldRoot, heldRuns)) {
        for (const SftpEntry& h : heldRuns) {
            if (h.type != SftpEntry::Type::Directory || !harrodel::is_run_key(h.name))
                continue;
            const QString dir = heldRoot + QLatin1Char('/') + h.name;
            const ServerRun owner = readIdentity(sftp, dir + QStringLiteral("/run"));
            if (!owner.isValid() || owner.run != h.name || owner.database.compare(me.database, Qt::CaseInsensitive) != 0)
                continue;  // another database's: its owner takes it
            const QString report = dir + QStringLiteral("/report");
            SftpEntry has;
            // Only a regular file is read: a named pipe would hold the server's reading of it.
            const bool hasReport = sftp.stat(report, has) && has.type == SftpEntry::Type::Regular;
            const harrodel::UploadRun run = harrodel::find_run(db, owner.run);
            int r = -1;
            if (hasReport && run.isOpen() && !run.doubt.isEmpty())
                r = tryRuns(report);
            else if (hasReport && !run.isValid())
                r = readUnknown(report, owner);
            if (r == 0)
                return 0;
            if (!hasReport && run.isOpen())
                continue;  // a run without its report yet: its report is looked for in every place
            if (hasReport)
                archiveIt(report);
            sftp.removeFile(dir + QStringLiteral("/run"));
            sftp.removeDirectory(dir);
        }
    }

    // The archive, where a report read (or unread) by another run, a copy of this program folder, or a report
    // that could not come down lies.
    if (!doubtRuns().isEmpty()) {
        QVector<SftpEntry> archived;
        reportsIn(archive, archived);
        std::sort(archived.begin(), archived.end(), [](const SftpEntry& x, const SftpEntry& y) { return x.name < y.name; });
        for (const SftpEntry& entry : archived) {
            if (doubtRuns().isEmpty())
                break;
            // The archiving took another database's report along with its batch: it is that run's.
            if (othersReport(entry))
                continue;
            if (tryRuns(archive + QLatin1Char('/') + entry.name) == 0)
                return 0;
        }
    }
    // Every place of this server and account was searched: the samples still in doubt may now be offered to
    // the user, with the next click.
    for (const harrodel::UploadRun& run : doubtRuns())
        harrodel::mark_searched(db, run.key);
    return result;
}

int upload_batch_files(const XferContext& cx, XferSftp& s, const BatchBytes& batch, const QByteArray& runIdentity)
{
    SftpClient& sftp = s.sftp;
    const QString& folder = s.folder;
    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(s.conn), cx, s.server, s.user));
        return 0;
    }
    // Only regular files go: ARCHIVE, this run's lock and the reports held for other databases are folders,
    // and the runs' own files (named with a leading ".qwupload") stay. A load report is never removed: one
    // left here goes into ARCHIVE under a name of its own.
    for (const SftpEntry& e : entries) {
        if (e.type != SftpEntry::Type::Regular || e.name.startsWith(QLatin1String(".qwupload")))
            continue;
        const QString path = folder + QLatin1Char('/') + e.name;
        QString name = e.name;
        if (is_report_name(name) ? !sftp.rename(path, archivedName(folder, e.name)) : !sftp.removeFile(path))
            cx.show(withWhatToCheck(sftp.lastError(), onServer(s.conn), cx, s.server, s.user));
    }
    // The run's identity goes up before its batch, into the home: a batch on the server is never without it.
    if (!runIdentity.isEmpty() && !writeFresh(sftp, homeOf(folder) + QLatin1Char('/') + kServerRunName, runIdentity)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(s.conn), cx, s.server, s.user));
        return 0;
    }
    cx.step(QStringLiteral("Uploading qwsample and qwresult to %1").arg(s.server));
    for (const auto& [bytes, name] : {std::pair{&batch.sample, QStringLiteral("qwsample")}, std::pair{&batch.result, QStringLiteral("qwresult")}}) {
        if (!sftp.writeFile(folder + QLatin1Char('/') + name, *bytes)) {
            cx.show(withWhatToCheck(sftp.lastError(), onServer(s.conn), cx, s.server, s.user));
            return 0;
        }
    }
    return 1;
}

int download_load_report(const XferContext& cx, XferSftp& s, const QString& server, const QString& user,
                         const QString& password, const QString& localFolder, int connectTimeout, int idleTimeout,
                         const harrodel::UploadRun* own)
{
    if (!open_xfer_sftp(cx, s, server, user, password, connectTimeout, idleTimeout, false))
        return 0;
    SshConnection& conn = s.conn;
    SftpClient& sftp = s.sftp;
    const QString& folder = s.folder;
    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
        return 0;
    }
    QStringList names;
    QStringList refused;
    for (const SftpEntry& e : entries) {
        QString trimmed = e.name;
        if (!is_report_name(trimmed))
            continue;
        // Only a regular file is a report: a named pipe would hold the reading for good, a link lead anywhere.
        if (e.type == SftpEntry::Type::Regular)
            names << e.name;  // the name as the server spells it, blanks and all
        else
            refused << folder + QLatin1Char('/') + e.name;
    }
    QString remoteName = names.value(0);
    if (names.size() > 1 && own) {
        // Earlier reports stay where the archive refused them: this run's own is the one whose transactions
        // are all records of its batch.
        remoteName.clear();
        for (const QString& name : names) {
            QByteArray bytes;
            if (sftp.readFile(folder + QLatin1Char('/') + name, bytes, qint64(1) << 30)
                && harrodel::report_answers_run(harrodel::read_report_keys(bytes), *own)) {
                remoteName = name;
                break;
            }
        }
    }
    if (remoteName.isEmpty()) {
        QString text = QStringLiteral("The national batch loader left no load report of this batch in %1 on %2. Look at "
                                      "the loader's messages on the server.")
                           .arg(folder, server);
        if (!refused.isEmpty())
            text += QStringLiteral("\n\nNot read, since they are not regular files:\n") + refused.join(u'\n');
        cx.show(text);
        return 0;
    }
    const QString remote = folder + QLatin1Char('/') + remoteName;
    cx.pause(3000);
    // The loader may still be writing: the report is taken once two readings of its size agree.
    quint64 before = 0;
    if (!sftp.fileSize(remote, before)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
        return 0;
    }
    while (true) {
        cx.pause(500);
        quint64 now = 0;
        if (!sftp.fileSize(remote, now)) {
            cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
            return 0;
        }
        if (now == before)
            break;
        before = now;
    }
    const QString local = local_batch_file(localFolder, QStringLiteral("pomvist.txt"));
    if (!sftp.download(remote, local)) {
        if (!sftp.localFault()) {
            cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
            return 0;
        }
        // The batch is loaded and only this report tells the samples' outcome: it is moved where the next
        // upload's clearing of the upload folder and the next archiving cannot reach it.
        const QString why = sftp.lastError();
        const QString kept = archivedName(folder, remoteName);
        QString stays;
        if (sftp.rename(remote, kept)) {
            stays = QStringLiteral("The report stays on the server as %1. The samples of this batch go into no batch "
                                   "until it is read back: the next direct upload to %2 as %3 looks for it there.")
                        .arg(kept, server, user);
        } else {
            qCWarning(brix::log::modules) << "The load report stays in the upload folder:" << sftp.lastError();
            stays = QStringLiteral("The report stays on the server as %1. The samples of this batch go into no batch "
                                   "until it is read back: the next direct upload to %2 as %3 looks for it there.")
                        .arg(remote, server, user);
        }
        cx.show(QStringLiteral("The national batch loader ran on %1, but its load report could not be stored as "
                               "%2.\n\n%3\n\n%4")
                    .arg(server, QDir::toNativeSeparators(local), why, stays));
        return 0;
    }
    return 1;
}


namespace {

// A batch file read whole, once. Only a regular file is read: a named pipe at its name would hold the
// transfer for good, and a link could lead anywhere.
bool readBatchFile(const QString& path, QByteArray& bytes, QString& why)
{
    const int fd = brix::file::openRegularFile(path, &why);
    if (fd < 0) {
        why = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        why = f.errorString();
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        why = f.errorString();
        return false;
    }
    return true;
}

}  // namespace

int run_remote_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                    const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout)
{
    // The run this batch belongs to, as the upload pump started it in the database and named it in the batch
    // folder, and the batch itself, read once now that the login box is closed. Only a batch that is exactly
    // what an open run of this database wrote and has not sent yet goes up, and it goes up as read here: while
    // the login box showed, another program folder sharing the batch folder, or a second click, may have
    // written another batch there or emptied it, and a batch sent without its run would be loaded with no
    // sample of this database in doubt.
    const QString batchFolder = QFileInfo(sampleFile).absolutePath();
    XferRun run;
    BatchBytes batch;
    harrodel::BatchRecords records;
    brix::db::Connection db;
    const QString runKey = harrodel::run_in_file(local_batch_file(batchFolder, harrodel::kRunFile));
    // Nothing was left to send, but earlier runs of this database wait for a search of this server.
    const bool searchOnly = runKey.isEmpty() && QFileInfo(local_batch_file(batchFolder, harrodel::kSearchFile)).isFile();
    const QString changed = QStringLiteral("The batch folder %1 changed while this upload waited for the login: it no "
                                           "longer holds the batch this upload wrote (another batch was written into "
                                           "it, or its files were removed).\n\nNothing was sent to the server. Write "
                                           "the batch files again and upload them.")
                                .arg(QDir::toNativeSeparators(batchFolder));
    try {
        db = open_local_db();
        run.database = harrodel::database_key(db);
        if (!searchOnly) {
            QString why;
            if (runKey.isEmpty() || !readBatchFile(sampleFile, batch.sample, why) || !readBatchFile(resultFile, batch.result, why)) {
                if (!why.isEmpty())
                    qCWarning(brix::log::modules) << "The batch files cannot be read:" << why;
                cx.show(changed);
                return 0;
            }
            records = harrodel::batch_records_of(batch.sample, batch.result);
            const harrodel::UploadRun stored = harrodel::find_run(db, runKey);
            if (!stored.isOpen() || stored.state != harrodel::RunWritten || !harrodel::batch_is_run(records, stored)) {
                cx.show(changed);
                return 0;
            }
            run.run = runKey;
        }
    } catch (const std::exception& e) {
        cx.show(QStringLiteral("The upload could not be recorded in the database, so nothing was uploaded.\n\n%1")
                    .arg(QString::fromUtf8(e.what())));
        return 0;
    }

    cx.step(QStringLiteral("Connecting to %1").arg(server));
    SshConnection ssh;
    if (!ssh.connect(server, cx.port, idleTimeout, cx.hostKeyPolicy())) {
        cx.show(connectFailure(ssh, cx, server, user, ssh.lastError()));
        return 0;
    }
    ssh.setIdleTimeout(idleTimeout);
    if (!ssh.authenticatePassword(user, password)) {
        cx.show(withWhatToCheck(ssh.lastError(), Failure::Login, cx, server, user));
        return 0;
    }
    SshShell shell(ssh);
    if (!shell.open()) {
        cx.show(withWhatToCheck(shell.lastError(), Failure::Network, cx, server, user));
        return 0;
    }
    if (!shell.requestPty(QStringLiteral("dumb"), 120, 40) || !shell.requestShell())
        return 0;

    // Each command ends with an echo of a marker; the wait for it is the wait for the command. The echo is
    // spelt so that the terminal's echo of the command line cannot pass for the command's output.
    const XferContext* ctx = &cx;
    auto command = [&](const QString& what, const QString& text, const QString& marker) {
        const QString line = marker.isEmpty() ? text : text + SshShell::markerEcho(marker);
        if (!shell.send(line + QLatin1Char('\n')) || (!marker.isEmpty() && !shell.receiveUntil(marker, idleTimeout))) {
            ctx->show(withWhatToCheck(QStringLiteral("%1 on %2 did not finish.\n\n%3").arg(what, server, shell.lastError()),
                                      Failure::Network, *ctx, server, user));
            return false;
        }
        return true;
    };
    if (!command(QStringLiteral("Starting the shell"), QStringLiteral("csh ; echo -off ; echo __csh__"), QString()))
        return 0;

    // The upload's connection, opened once the shell session is up and used for everything of the run up to
    // the loader command.
    XferSftp up;
    if (!open_xfer_sftp(cx, up, server, user, password, connectTimeout, idleTimeout, false))
        return 0;
    cx.step(QStringLiteral("Locking the upload folder on %1").arg(server));
    if (!refuse_links(cx, up))
        return 0;
    up.sftp.makeDirectory(up.folder);
    up.sftp.makeDirectory(up.folder + QStringLiteral("/ARCHIVE"));

    // Every state the run reaches is in the database before the step is taken, so that a run cut off there is
    // settled by the next one.
    auto recorded = [&](const XferContext& c, const std::function<void()>& write) {
        try {
            write();
            return true;
        } catch (const std::exception& e) {
            c.show(QStringLiteral("The upload could not be recorded in the database, so it went no further.\n\n%1")
                       .arg(QString::fromUtf8(e.what())));
            return false;
        }
    };

    LockHolder me = this_run();
    me.database = run.database;
    me.upload = run.run;
    {
        const QMutexLocker lock(&liveMutex);
        liveRunIds.insert(me.run);
    }
    const auto ended = qScopeGuard([&] {
        const QMutexLocker lock(&liveMutex);
        liveRunIds.remove(me.run);
    });
    QDateTime lapses;
    if (take_upload_lock(cx, up, me, lapses) != 1)
        return 0;

    // What goes wrong from here is told together with what became of the lock. Every way out gives the lock
    // back, on a connection of the run that is still up (the download's, else the upload's); only where both
    // broke off is one more login made for it. When the server cannot be reached for it (the connection was
    // cut), the user learns that it stays and when it lapses.
    QStringList told;
    XferContext locked = cx;
    locked.told = &told;
    ctx = &locked;
    XferSftp down;
    auto releaseLock = [&](QString& error) {
        for (XferSftp* s : {&down, &up}) {
            if (!s->isUp())
                continue;
            if (release_upload_lock(*s, me, error))
                return true;
            if (s->isUp())
                return false;  // the server refused, not the connection
        }
        XferSftp again;
        return open_xfer_sftp(cx, again, server, user, password, connectTimeout, idleTimeout, false, &error)
               && release_upload_lock(again, me, error);
    };
    bool lockHeld = true;
    const auto onThrow = qScopeGuard([&] {
        QString error;
        if (lockHeld && !releaseLock(error))
            qCWarning(brix::log::modules) << "The upload lock on" << server << "stays:" << error;
    });
    // Failures after the report is safe in the batch folder are clean-up on the server: told as warnings,
    // the run counts as done.
    QStringList untidy;
    QStringList notes;
    locked.notes = &notes;
    const int result = [&] {
        // A loader that still runs for the account (an earlier upload's, whose program ended or lost its
        // connection) works on the upload folder: nothing there may change under it.
        if (loader_running(ssh, idleTimeout) == LoaderState::Running) {
            locked.show(QStringLiteral("The national batch loader is still running for the account %1 on %2, for an "
                                       "earlier upload. Nothing was changed on the server; upload again once it has "
                                       "ended.").arg(user, server));
            return 0;
        }
        // What earlier runs left on the server is settled before anything there changes: this database's
        // reports are read back (this batch leaving out what they loaded), other databases' set aside.
        const int settled = settle_earlier_runs(locked, up, batchFolder, run);
        if (searchOnly)
            return settled == 0 ? 0 : 2;
        if (settled != 1) {
            if (settled == 2) {
                try {
                    harrodel::settle_run(db, run.run);
                } catch (const std::exception& e) {
                    qCWarning(brix::log::modules) << "A run left with nothing to send stays open:" << e.what();
                }
            }
            return settled;
        }
        // Records an earlier report showed loaded unchanged were left out of the run and its files: the same go
        // from the batch as read, which must then again be exactly the run's.
        harrodel::UploadRun current;
        if (!recorded(locked, [&] { current = harrodel::find_run(db, run.run); }))
            return 0;
        if (!harrodel::batch_is_run(records, current)) {
            QSet<QString> gone;
            for (auto it = records.prints.cbegin(); it != records.prints.cend(); ++it)
                if (!current.prints.contains(it.key()))
                    gone.insert(it.key());
            harrodel::drop_records(batch.sample, batch.result, records, gone);
            records = harrodel::batch_records_of(batch.sample, batch.result);
            if (!harrodel::batch_is_run(records, current)) {
                locked.show(changed);
                return 0;
            }
        }
        ServerRun identity;
        identity.database = run.database;
        identity.run = run.run;
        identity.machine = me.machine;
        identity.workstation = me.workstation;
        identity.transactions = records.transactions;
        if (!recorded(locked, [&] {
                harrodel::set_run_state(db, run.run, harrodel::RunUploading);
                harrodel::set_run_target(db, run.run, server, user);
            }))
            return 0;

        cx.step(QStringLiteral("Clearing the upload folder on %1").arg(server));
        if (!command(QStringLiteral("Clearing the old upload folder"), QStringLiteral("rm -r ./QWUPLOAD ; "),
                     QStringLiteral("__DPAD_")))
            return 0;

        if (upload_batch_files(locked, up, batch, server_run_text(identity)) != 1) {
            locked.show(QStringLiteral("The batch files were not uploaded to %1; nothing was loaded.").arg(server));
            return 0;
        }
        if (!command(QStringLiteral("Changing to the upload folder"), QStringLiteral("cd ./qwupload; "),
                     QStringLiteral("__DPAD_")))
            return 0;
        // From here the batch may be loaded: its samples are in doubt in the database, and the lock says so,
        // before the loader command is sent.
        if (!recorded(locked, [&] { harrodel::start_loading(db, run.run); }))
            return 0;
        {
            QString error;
            if (!mark_loader_started(up, me, lapses, error)) {
                locked.show(withWhatToCheck(QStringLiteral("The upload lock on %1 could not be updated, so the batch was "
                                                           "not loaded.\n\n%2").arg(server, error),
                                            Failure::Network, locked, server, user));
                return 0;
            }
        }
        cx.step(QStringLiteral("Loading the batch on %1").arg(server));
        locked.loaderStarted = true;
        if (!command(QStringLiteral("The national batch loader"),
                     QStringLiteral("vorpalintak -data_to_update field -transaction_type any ; "),
                     QStringLiteral("__DWAE1_")))
            return 0;

        cx.step(QStringLiteral("Downloading the load report"));
        const QString localFolder = QFileInfo(sampleFile).absolutePath();
        const harrodel::UploadRun own = harrodel::find_run(db, run.run);
        if (download_load_report(locked, down, server, user, password, localFolder, 50000, 10000,
                                 own.isValid() ? &own : nullptr) != 1)
            return 0;
        cx.step(QStringLiteral("Archiving the batch on %1").arg(server));
        cx.pause(5000);
        const QString cleanUp = QStringLiteral("The batch was loaded on %1 and its load report is in the batch folder, "
                                               "but archiving the batch files on the server did not finish: %2\n\n"
                                               "Nothing needs to be sent again: the next upload to this account "
                                               "archives them.");
        if (!shell.send(QStringLiteral("mv * ./ARCHIVE ; ") + SshShell::markerEcho(QStringLiteral("__MVARC_"))
                        + QLatin1Char('\n'))
            || !shell.receiveUntil(QStringLiteral("__MVARC_"), idleTimeout) || !shell.sendClose()) {
            untidy << cleanUp.arg(server, shell.lastError());
            return 1;
        }
        if (shell.receivedText().isEmpty())
            untidy << cleanUp.arg(server, QStringLiteral("the server sent no answer in the shell session."));
        ssh.disconnect();
        return 1;
    }();

    lockHeld = false;
    QString error;
    if (!releaseLock(error)) {
        const QString left =
            QStringLiteral("The upload lock was left on %1, since the server could not be reached to remove it: %2\n\n%3")
                .arg(server, error,
                     me.loaderStarted
                         ? QStringLiteral("The national batch loader had been started on this batch, so uploads to this "
                                          "account, from this workstation too, are refused until the loader's whole load "
                                          "report is there or the lock lapses at %1.").arg(dateTimeText(lapses))
                         : QStringLiteral("The next upload from this workstation takes it over. Uploads from other "
                                          "workstations to this account are refused until it lapses at %1.")
                               .arg(dateTimeText(lapses)));
        if (result == 0)
            told << left;
        else
            untidy << (result == 1 && untidy.isEmpty() ? QStringLiteral("The batch was submitted. ") + left : left);
    }
    if (!notes.isEmpty())
        cx.note(notes.join(QStringLiteral("\n\n")));
    if (!untidy.isEmpty())
        cx.warn(untidy.join(QStringLiteral("\n\n")));
    if (!told.isEmpty())
        cx.show(told.join(QStringLiteral("\n\n")));
    return result;
}
