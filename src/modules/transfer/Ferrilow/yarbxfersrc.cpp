#include "yarbxfersrc.h"

#include "common/entries/Ferrilow.h"
#include "platform/file/wholefile.h"
#include "platform/logging.h"
#include "platform/ui/jobrunner.h"
#include "platform/ui/messagebox.h"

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
                                "already be loaded. Do not send it another way: the next upload to this account first "
                                "fetches the load report the loader left on the server, reads it back, and sends none "
                                "of the samples it loaded again.");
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

// The first steps of every SFTP connection: connect, password, subsystem, upload folder. On failure the
// user is told, or with `quiet` the reason is only handed back.
bool openSftp(const XferContext& cx, SshConnection& conn, SftpClient& sftp, const QString& server, const QString& user,
              const QString& password, int connectTimeout, int idleTimeout, QString& folder, QString* quiet = nullptr)
{
    auto fail = [&](const QString& text) {
        if (quiet)
            *quiet = text;
        else
            cx.show(text);
        return false;
    };
    if (!conn.connect(server, cx.port, connectTimeout, cx.hostKeyPolicy()))
        return fail(connectFailure(conn, cx, server, user,
                                   QStringLiteral("Failed to connect to server ") + server + QStringLiteral("\n\n") + conn.lastError()));
    conn.setIdleTimeout(idleTimeout);
    if (!conn.authenticatePassword(user, password))
        return fail(withWhatToCheck(QStringLiteral("Authentication Failed!\n\n") + conn.lastError(), Failure::Login, cx,
                                    server, user));
    if (!sftp.init())
        return fail(withWhatToCheck(QStringLiteral("FTP initialization failure\n\n") + sftp.lastError(), Failure::Service,
                                    cx, server, user));
    QString home;
    if (!sftp.realPath(QStringLiteral("."), home))
        return fail(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
    folder = home + QStringLiteral("/qwupload");
    return true;
}

// openSftp, then the upload folder and its ARCHIVE made where they are missing (both may exist from
// earlier runs).
bool openUploadFolder(const XferContext& cx, SshConnection& conn, SftpClient& sftp, const QString& server,
                      const QString& user, const QString& password, int connectTimeout, int idleTimeout, QString& folder)
{
    if (!openSftp(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return false;
    sftp.makeDirectory(folder);
    sftp.makeDirectory(folder + QStringLiteral("/ARCHIVE"));
    return true;
}

QString dateTimeText(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("MM/dd/yyyy HH:mm")); }

// Empties a lock folder of its holder (and whatever else a run left in it) and removes it.
bool removeLockFolder(SftpClient& sftp, const QString& path)
{
    QVector<SftpEntry> entries;
    if (!sftp.list(path, entries))
        return false;
    for (const SftpEntry& e : entries)
        if (e.type != SftpEntry::Type::Directory && !sftp.removeFile(path + QLatin1Char('/') + e.name))
            return false;
    return sftp.removeDirectory(path);
}

LockHolder readHolder(SftpClient& sftp, const QString& lock)
{
    QByteArray text;
    if (!sftp.readFile(lock + QLatin1Char('/') + kLockHolderName, text, 4096))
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
    return me;
}

bool lock_run_is_over(const LockHolder& holder, const LockHolder& me, const QSet<QString>& liveRuns)
{
    if (!holder.isValid() || !same_workstation(holder.workstation, me.workstation))
        return false;
    if (holder.boot.isEmpty() || me.boot.isEmpty())
        return false;
    if (holder.boot != me.boot)
        return true;  // the workstation has been started again since: no run of before goes on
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

int take_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                     int connectTimeout, int idleTimeout, const LockHolder& me, QDateTime& lapses)
{
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openUploadFolder(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return 0;
    const QString lock = folder + QLatin1Char('/') + kUploadLockName;
    // The lock is this run's once the folder is made; a holder that cannot be written leaves a lock that
    // lapses after the hour, as one of an earlier version.
    auto locked = [&] {
        if (!sftp.writeFile(lock + QLatin1Char('/') + kLockHolderName, lock_holder_text(me)))
            qCWarning(brix::log::modules) << "The upload lock" << lock << "names no holder:" << sftp.lastError();
        SftpEntry now;
        lapses = (sftp.stat(lock, now) && now.modified.isValid() ? now.modified : QDateTime::currentDateTimeUtc())
                     .addSecs(kStaleLockSeconds);
        return 1;
    };
    auto notLocked = [&](const QString& why) {
        cx.show(withWhatToCheck(QStringLiteral("The upload folder %1 on %2 could not be locked for this upload; nothing "
                                               "was changed on the server.\n\n%3")
                                    .arg(folder, server, why),
                                onServer(conn), cx, server, user));
        return 0;
    };
    if (sftp.makeDirectory(lock))
        return locked();
    const QString refused = sftp.lastError();
    SftpEntry held;
    if (!sftp.stat(lock, held))
        return notLocked(refused);
    LockHolder holder = readHolder(sftp, lock);
    // The server's clock dates the lock, the workstation's tells its age: a skew of minutes does not matter
    // against an hour.
    const bool stale = !held.modified.isValid() || held.modified.secsTo(QDateTime::currentDateTimeUtc()) >= kStaleLockSeconds;
    const bool own = lock_run_is_over(holder, me, liveRuns());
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
            if (tookOver && own)
                cx.warn(QStringLiteral("The upload folder %1 on %2 was still locked by an upload from this workstation "
                                       "that began on %3 and broke off: %4. This upload has taken it over.")
                            .arg(folder, server, dateTimeText(holder.started),
                                 holder.boot != me.boot ? QStringLiteral("the workstation has been started again since")
                                 : holder.pid == me.pid ? QStringLiteral("that run has ended")
                                                        : QStringLiteral("its program is no longer running")));
            else if (tookOver)
                cx.warn(QStringLiteral("The upload folder %1 on %2 was locked on %3 by an upload that never ended. The "
                                       "lock was over an hour old and has been taken over by this upload.")
                            .arg(folder, server, dateTimeText(held.modified)));
            return locked();
        }
        if (!sftp.stat(lock, held))
            return notLocked(sftp.lastError());
        holder = readHolder(sftp, lock);
    }
    const QString lapsesAt = held.modified.isValid() ? dateTimeText(held.modified.addSecs(kStaleLockSeconds)) : QString();
    if (holder.isValid())
        cx.show(QStringLiteral("Another upload to this account is running: the workstation %1 began an upload as %2 to "
                               "%3 on %4 and has had its upload folder %5 locked since %6.\n\nNothing was changed on the "
                               "server. Upload again once that upload has ended. A lock left behind by an upload that "
                               "broke off is taken over one hour after it was set, at %7 (on its own workstation at "
                               "once, when its program is no longer running).")
                    .arg(holder_words(holder), user, server, dateTimeText(holder.started), folder,
                         dateTimeText(held.modified), lapsesAt));
    else
        cx.show(QStringLiteral("Another upload to this account is running: %1 on %2 has had its upload folder %3 locked "
                               "since %4.\n\nNothing was changed on the server. Upload again once that upload has ended. "
                               "A lock left behind by an upload that broke off is taken over one hour after it was set, "
                               "at %5.")
                    .arg(user, server, folder, dateTimeText(held.modified), lapsesAt));
    return 0;
}

bool release_upload_lock(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         int connectTimeout, int idleTimeout, const LockHolder& me, QString& error)
{
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openSftp(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder, &error))
        return false;
    const QString lock = folder + QLatin1Char('/') + kUploadLockName;
    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        error = sftp.lastError();
        return false;
    }
    if (std::none_of(entries.cbegin(), entries.cend(), [](const SftpEntry& e) { return e.name == kUploadLockName; }))
        return true;
    // A run that outlasted the hour may have lost its lock to another workstation: that one's stays.
    const LockHolder holder = readHolder(sftp, lock);
    const bool mine = holder.run.isEmpty()
                          ? same_workstation(holder.workstation, me.workstation)
                                && holder.started.toSecsSinceEpoch() == me.started.toSecsSinceEpoch()
                          : holder.run == me.run;
    if (holder.isValid() && !mine) {
        qCWarning(brix::log::modules) << "The upload lock" << lock << "was taken over by" << holder.workstation;
        return true;
    }
    if (!removeLockFolder(sftp, lock)) {
        error = sftp.lastError();
        return false;
    }
    return true;
}

namespace {

// The lines of a batch file, each with its own line end (the files are passed on byte for byte).
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        lines << bytes.mid(from, end - from);
        from = end;
    }
    return lines;
}

// A record's number (its first field) and the rest of it without its line end.
QByteArray recordNumberOf(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    return tab < 0 ? QByteArray() : line.left(tab);
}

QByteArray withoutNumber(const QByteArray& line)
{
    const qsizetype tab = line.indexOf('\t');
    QByteArray rest = tab < 0 ? line : line.mid(tab);
    while (rest.endsWith('\n') || rest.endsWith('\r'))
        rest.chop(1);
    return rest;
}

bool readAllOf(const QString& path, QByteArray& bytes, QString& error, bool mayBeMissing)
{
    QFile f(path);
    if (mayBeMissing && !f.exists()) {
        bytes.clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

// Each sample record of a batch as one fingerprint of its sample line and its result lines, the record
// numbers left out; in the order of the sample file, with each record's number.
QList<QPair<QByteArray, QByteArray>> recordPrints(const QList<QByteArray>& samples, const QList<QByteArray>& results)
{
    QHash<QByteArray, QCryptographicHash*> resultsOf;
    std::vector<std::unique_ptr<QCryptographicHash>> owned;
    for (const QByteArray& line : results) {
        const QByteArray n = recordNumberOf(line);
        if (n.isEmpty())
            continue;
        QCryptographicHash*& h = resultsOf[n];
        if (!h) {
            owned.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256));
            h = owned.back().get();
        }
        h->addData(withoutNumber(line));
        h->addData("\n");
    }
    QList<QPair<QByteArray, QByteArray>> prints;
    for (const QByteArray& line : samples) {
        const QByteArray n = recordNumberOf(line);
        if (n.isEmpty())
            continue;
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(withoutNumber(line));
        h.addData("\n\n");
        if (QCryptographicHash* r = resultsOf.value(n))
            h.addData(r->result());
        prints << qMakePair(n, h.result());
    }
    return prints;
}

}  // namespace

bool drop_loaded_records(const QString& earlierSample, const QString& earlierResult, const QString& sampleFile,
                         const QString& resultFile, int& dropped, int& left, QString& error)
{
    dropped = 0;
    left = 0;
    QByteArray oldSamples, oldResults, samples, results;
    if (!readAllOf(earlierSample, oldSamples, error, false) || !readAllOf(earlierResult, oldResults, error, true)
        || !readAllOf(sampleFile, samples, error, false) || !readAllOf(resultFile, results, error, true))
        return false;
    QSet<QByteArray> loaded;
    for (const auto& p : recordPrints(linesOf(oldSamples), linesOf(oldResults)))
        loaded.insert(p.second);
    const QList<QByteArray> sampleLines = linesOf(samples);
    const QList<QByteArray> resultLines = linesOf(results);
    QSet<QByteArray> gone;
    for (const auto& p : recordPrints(sampleLines, resultLines)) {
        if (loaded.contains(p.second)) {
            gone.insert(p.first);
            ++dropped;
        } else {
            ++left;
        }
    }
    if (gone.isEmpty())
        return true;
    QByteArray keptSamples, keptResults;
    for (const QByteArray& line : sampleLines)
        if (!gone.contains(recordNumberOf(line)))
            keptSamples += line;
    for (const QByteArray& line : resultLines)
        if (!gone.contains(recordNumberOf(line)))
            keptResults += line;
    QString why;
    if (!brix::file::writeWholeFile(resultFile, keptResults, &why)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(resultFile), why);
        return false;
    }
    if (!brix::file::writeWholeFile(sampleFile, keptSamples, &why)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(sampleFile), why);
        return false;
    }
    return true;
}

int recover_earlier_load(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                         const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout,
                         EarlierLoad& earlier)
{
    earlier = {};
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openSftp(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return 0;
    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
        return 0;
    }
    const SftpEntry* batch = nullptr;
    const SftpEntry* report = nullptr;
    for (const SftpEntry& e : entries) {
        if (e.type != SftpEntry::Type::Regular)
            continue;
        QString name = e.name;
        if (e.name == QLatin1String("qwsample"))
            batch = &e;
        else if (is_report_name(name) && (!report || e.modified > report->modified))
            report = &e;
    }
    // A report older than the batch beside it was not written on that batch.
    if (!batch || !report || !batch->modified.isValid() || !report->modified.isValid() || report->modified < batch->modified)
        return 1;

    cx.step(QStringLiteral("Fetching the load report of an earlier upload from %1").arg(server));
    const QString localFolder = QFileInfo(sampleFile).absolutePath();
    const QString earlierReport = local_batch_file(localFolder, kEarlierLoadReport);
    const QString earlierSample = local_batch_file(localFolder, QStringLiteral("qwsample.earlier"));
    const QString earlierResult = local_batch_file(localFolder, QStringLiteral("qwresult.earlier"));
    const auto noCopies = qScopeGuard([&] {
        QFile::remove(earlierSample);
        QFile::remove(earlierResult);
    });
    const bool hasResults = std::any_of(entries.cbegin(), entries.cend(), [](const SftpEntry& e) {
        return e.type == SftpEntry::Type::Regular && e.name == QLatin1String("qwresult");
    });
    auto fetch = [&](const QString& name, const QString& local) {
        if (sftp.download(folder + QLatin1Char('/') + name, local))
            return true;
        const QString why = sftp.lastError();
        cx.show(withWhatToCheck(QStringLiteral("An earlier upload to this account broke off after the national batch "
                                               "loader had run: its load report %1 is still in %2 on %3. It could not "
                                               "be fetched, so nothing was uploaded now (that batch must not be loaded "
                                               "twice).\n\n%4")
                                    .arg(report->name.trimmed(), folder, server, why),
                                sftp.localFault() ? Failure::Folder : onServer(conn), cx, server, user));
        return false;
    };
    if (!fetch(report->name, earlierReport) || !fetch(QStringLiteral("qwsample"), earlierSample)
        || (hasResults && !fetch(QStringLiteral("qwresult"), earlierResult)))
        return 0;
    QString why;
    if (!drop_loaded_records(earlierSample, earlierResult, sampleFile, resultFile, earlier.dropped, earlier.left, why)) {
        cx.show(QStringLiteral("The load report of an earlier upload to this account was fetched into the batch folder, "
                               "but the samples it loaded could not be left out of this batch, so nothing was uploaded "
                               "now.\n\n%1").arg(why));
        return 0;
    }
    earlier.found = true;
    // That upload's files go into ARCHIVE as its archiving step would have put them; a failure here is
    // only untidiness, since the report is safe in the batch folder.
    for (const SftpEntry& e : entries) {
        QString name = e.name;
        if (e.type != SftpEntry::Type::Regular
            || (e.name != QLatin1String("qwsample") && e.name != QLatin1String("qwresult") && !is_report_name(name)))
            continue;
        if (!sftp.rename(folder + QLatin1Char('/') + e.name, archivedName(folder, e.name)))
            qCWarning(brix::log::modules) << "An earlier upload's file stays in the upload folder:" << e.name
                                          << sftp.lastError();
    }
    return 1;
}

int upload_batch_files(const XferContext& cx, const QString& server, const QString& user, const QString& password,
                       const QString& sampleFile, const QString& resultFile, int connectTimeout, int idleTimeout)
{
    SshConnection conn;
    SftpClient sftp(conn);
    QString folder;
    if (!openUploadFolder(cx, conn, sftp, server, user, password, connectTimeout, idleTimeout, folder))
        return 0;

    QVector<SftpEntry> entries;
    if (!sftp.list(folder, entries)) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
        return 0;
    }
    // Only regular files go: ARCHIVE and this run's lock are folders. A load report is never removed: one
    // left here goes into ARCHIVE under a name of its own.
    for (const SftpEntry& e : entries) {
        if (e.type != SftpEntry::Type::Regular)
            continue;
        const QString path = folder + QLatin1Char('/') + e.name;
        QString name = e.name;
        if (is_report_name(name) ? !sftp.rename(path, archivedName(folder, e.name)) : !sftp.removeFile(path))
            cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
    }
    cx.step(QStringLiteral("Uploading qwsample and qwresult to %1").arg(server));
    if (!sftp.upload(sampleFile, folder + QStringLiteral("/qwsample"))) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
        return 0;
    }
    if (!sftp.upload(resultFile, folder + QStringLiteral("/qwresult"))) {
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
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
        cx.show(withWhatToCheck(sftp.lastError(), onServer(conn), cx, server, user));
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
            stays = QStringLiteral("The report stays on the server as %1; read it there before this batch is "
                                   "uploaded again.").arg(kept);
        } else {
            qCWarning(brix::log::modules) << "The load report stays in the upload folder:" << sftp.lastError();
            stays = QStringLiteral("The report stays on the server as %1 until the next upload to this account clears "
                                   "the upload folder; read it there before then.").arg(remote);
        }
        cx.show(QStringLiteral("The national batch loader ran on %1, but its load report could not be stored as "
                               "%2.\n\n%3\n\n%4")
                    .arg(server, QDir::toNativeSeparators(local), why, stays));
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

    cx.step(QStringLiteral("Locking the upload folder on %1").arg(server));
    const LockHolder me = this_run();
    {
        const QMutexLocker lock(&liveMutex);
        liveRunIds.insert(me.run);
    }
    const auto ended = qScopeGuard([&] {
        const QMutexLocker lock(&liveMutex);
        liveRunIds.remove(me.run);
    });
    QDateTime lapses;
    if (take_upload_lock(cx, server, user, password, connectTimeout, idleTimeout, me, lapses) != 1)
        return 0;

    // What goes wrong from here is told together with what became of the lock. Every way out gives the lock
    // back; when the server cannot be reached for it (the connection was cut), the user learns that it stays
    // and when it lapses.
    QStringList told;
    XferContext locked = cx;
    locked.told = &told;
    ctx = &locked;
    bool lockHeld = true;
    const auto onThrow = qScopeGuard([&] {
        QString error;
        if (lockHeld && !release_upload_lock(cx, server, user, password, connectTimeout, idleTimeout, me, error))
            qCWarning(brix::log::modules) << "The upload lock on" << server << "stays:" << error;
    });
    // Failures after the report is safe in the batch folder are clean-up on the server: told as warnings,
    // the run counts as done.
    QStringList untidy;
    const int result = [&] {
        // An earlier upload of this account that broke off after its loader had run left its report here:
        // it is fetched, and this batch leaves out what it loaded, before anything on the server changes.
        EarlierLoad earlier;
        if (recover_earlier_load(locked, server, user, password, sampleFile, resultFile, connectTimeout, idleTimeout,
                                 earlier) != 1)
            return 0;
        if (earlier.found && earlier.left == 0)
            return 2;

        cx.step(QStringLiteral("Clearing the upload folder on %1").arg(server));
        if (!command(QStringLiteral("Clearing the old upload folder"), QStringLiteral("rm -r ./QWUPLOAD ; "),
                     QStringLiteral("__DPAD_")))
            return 0;

        if (upload_batch_files(locked, server, user, password, sampleFile, resultFile, connectTimeout, idleTimeout) != 1) {
            locked.show(QStringLiteral("The batch files were not uploaded to %1; nothing was loaded.").arg(server));
            return 0;
        }
        if (!command(QStringLiteral("Changing to the upload folder"), QStringLiteral("cd ./qwupload; "),
                     QStringLiteral("__DPAD_")))
            return 0;
        cx.step(QStringLiteral("Loading the batch on %1").arg(server));
        locked.loaderStarted = true;
        if (!command(QStringLiteral("The national batch loader"),
                     QStringLiteral("vorpalintak -data_to_update field -transaction_type any ; "),
                     QStringLiteral("__DWAE1_")))
            return 0;

        cx.step(QStringLiteral("Downloading the load report"));
        const QString localFolder = QFileInfo(sampleFile).absolutePath();
        if (download_load_report(locked, server, user, password, localFolder, 50000, 10000) != 1) {
            locked.show(QStringLiteral("The load report was not downloaded from %1.").arg(server));
            return 0;
        }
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
    if (!release_upload_lock(cx, server, user, password, connectTimeout, idleTimeout, me, error)) {
        const QString left =
            QStringLiteral("The upload lock was left in the upload folder on %1, since the server could not be reached "
                           "to remove it: %2\n\nThe next upload from this workstation takes it over. Uploads from other "
                           "workstations to this account are refused until it lapses at %3.")
                .arg(server, error, dateTimeText(lapses));
        if (result == 0)
            told << left;
        else
            untidy << (result == 1 && untidy.isEmpty() ? QStringLiteral("The batch was submitted. ") + left : left);
    }
    if (!untidy.isEmpty())
        cx.warn(untidy.join(QStringLiteral("\n\n")));
    if (!told.isEmpty())
        cx.show(told.join(QStringLiteral("\n\n")));
    return result;
}
