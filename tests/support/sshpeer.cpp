#include "support/sshpeer.h"

#include "support/localport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <set>

namespace brixtest {

namespace {

const char* const kSshd = "/usr/sbin/sshd";
// The national servers' accounts log in to csh with a prompt; the transfer must cope with both.
const char* const kLoginShell = "/bin/csh";

bool answers(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

struct ProcInfo {
    qint64 pid;
    qint64 ppid;
    uint uid;
    bool zombie;
};

QList<ProcInfo> processes()
{
    QList<ProcInfo> out;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& n : names) {
        bool ok = false;
        const qint64 pid = n.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> f = s.mid(close + 2).split(' ');
        if (f.size() < 2)
            continue;
        ProcInfo p{pid, f.at(1).toLongLong(), 0, f.at(0) == "Z"};
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("Uid:"))
                    p.uid = line.mid(4).simplified().split(' ').value(0).toUInt();
        }
        out.push_back(p);
    }
    return out;
}

bool alive(qint64 pid)
{
    for (const ProcInfo& p : processes())
        if (p.pid == pid)
            return !p.zombie;
    return false;
}

QString loaderScript()
{
    // Stand-in of the national batch loader. It runs in the upload folder, keeps copies of what it found
    // for the test, and writes its report whole before it ends.
    return QStringLiteral(
        "#!/bin/sh\n"
        "peer=\"$HOME/.brixpeer\"\n"
        // A loader that outlives its session: its work goes on in a session of its own, which the end of the
        // connection does not reach, while the command waits for it as usual.
        "if [ -f \"$peer/nohup\" ] && [ -z \"$BRIXPEER_DETACHED\" ]; then\n"
        "  BRIXPEER_DETACHED=1 setsid \"$0\" \"$@\" < /dev/null > /dev/null 2>&1 &\n"
        "  wait $!\n"
        "  echo \"loader done\"\n"
        "  exit 0\n"
        "fi\n"
        // The delay asked for is read before anything shows that the loader runs.
        // A loader started through an interpreter: its work runs under the name python3.
        "if [ -f \"$peer/wrapper\" ] && [ -z \"$BRIXPEER_WRAPPED\" ]; then\n"
        "  BRIXPEER_WRAPPED=1 exec python3 -c 'import subprocess, sys; sys.exit(subprocess.call([\"sh\"] + sys.argv[1:]))' \"$0\" \"$@\"\n"
        "fi\n"
        // Two loaders at work on the account at once are noted for the test. A loader killed by its session's
        // hang-up may wait a while to be reaped: one that has ended (state Z) works no more.
        "other=$(cat \"$peer/running\" 2>/dev/null)\n"
        "state=$([ -n \"$other\" ] && ps -o stat= -p \"$other\" 2>/dev/null)\n"
        "if [ -n \"$state\" ] && [ \"${state#Z}\" = \"$state\" ]; then echo overlap >> \"$peer/overlap\"; fi\n"
        "echo $$ > \"$peer/running\"\n"
        // Its own working time, for the benchmark of an upload: an end left by an earlier run must not count.
        "rm -f \"$peer/loader_end\"\n"
        "date +%s%N > \"$peer/loader_start\"\n"
        "delay=$(cat \"$peer/delay\" 2>/dev/null)\n"
        // The regular files it found beside it, for the test.
        "ls -A -p | grep -v / > \"$peer/saw_files\"\n"
        "echo \"$*\" > \"$peer/args\"\n"
        "pwd > \"$peer/cwd\"\n"
        "rm -f \"$peer/saw_qwsample\" \"$peer/saw_qwresult\"\n"
        "[ -f qwsample ] && cp qwsample \"$peer/saw_qwsample\"\n"
        "[ -f qwresult ] && cp qwresult \"$peer/saw_qwresult\"\n"
        "[ -n \"$delay\" ] && sleep \"$delay\"\n"
        // Held by the test: the one loader that takes the gate works until the test opens it, however slow
        // the machine. A loader after it finds no gate and goes on at once. Meanwhile it says every two seconds
        // that it works, as a loader busy with a long batch does, so that its session never falls idle (the
        // transfer gives a silent command ten seconds on a fast line).
        "if mv \"$peer/hold\" \"$peer/held\" 2>/dev/null; then\n"
        "  n=0\n"
        "  while [ -e \"$peer/held\" ]; do\n"
        "    sleep 0.05; n=$((n + 1))\n"
        "    [ $((n % 40)) -eq 0 ] && echo \"loading\"\n"
        "  done\n"
        "fi\n"
        // Waits for the server's stop to end it, as a loader cut off by the server going away.
        "if [ -e \"$peer/stop\" ]; then : > \"$peer/stopping\"; while :; do sleep 1; done; fi\n"
        "report=pomvist.txt\n"
        "[ -f \"$peer/seqname\" ] && report=\"pomvist_$(date +%s%N).txt\"\n"
        "if [ -f \"$peer/empty\" ]; then\n"
        "  : > \"$report\"\n"
        "elif [ -f \"$peer/auto\" ] && [ -f qwsample ]; then\n"
        // A report on the batch it loads: a transaction for each sample record, loaded under the record number
        // "R" and the begin's twelve digits; with a limit, the loader stops after that many.
        "  awk -F '\\t' -v limit=\"$(cat \"$peer/auto\")\" -v loaded=\"$peer/loaded\" '\n"
        "    { sub(/\\r$/, \"\") }\n"
        "    NF >= 7 && (limit < 0 || n < limit) {\n"
        "      n++; b = $5\n"
        "      printf \" SINT: Transaction number: %6d\\r\\n\", n\n"
        "      printf \"   Agency and Site ID: %s %s      Site Name: TEST SITE\\r\\n\", $3, $4\n"
        "      printf \"   Begin Date and Time: %s/%s/%s %s   End Date and Time:\\r\\n\", substr(b, 1, 4), substr(b, 5, 2), substr(b, 7, 2), substr(b, 9, 4)\n"
        "      printf \"   Medium: %s    Sample Type: 9\\r\\n\", $7\n"
        "      printf \"   Record Number: R%s   Database Number: 01   Sample ID: %d\\r\\n\", b, n\n"
        "      print $0 >> loaded\n"
        "    }' qwsample > .pomvist.txt.part && mv .pomvist.txt.part \"$report\"\n"
        // A report cut to half its lines, the loader having loaded the whole batch.
        "  if [ -f \"$peer/half\" ]; then n=$(wc -l < \"$report\"); head -n $((n / 2)) \"$report\" > .pomvist.half && mv .pomvist.half \"$report\"; fi\n"
        "elif [ -f \"$peer/report\" ]; then\n"
        "  [ -f qwsample ] && cat qwsample >> \"$peer/loaded\"\n"
        "  name=$(cat \"$peer/report_name\")\n"
        "  cp \"$peer/report\" \".$name.part\" && mv \".$name.part\" \"$name\"\n"
        "fi\n"
        "rm -f \"$peer/running\"\n"
        "date +%s%N > \"$peer/loader_end\"\n"
        "echo \"loader done\"\n");
}

}  // namespace

static void removeLeftovers();

SshPeer::SshPeer(const QString& tag)
{
    const qint64 pid = ::getpid();
    m_user = QStringLiteral("brixssh%1%2").arg(pid).arg(tag);
    m_password = QStringLiteral("Pw-%1.x").arg(pid);
}

SshPeer::~SshPeer()
{
    m_watching = false;
    if (m_watcher.joinable())
        m_watcher.join();
    stop();
    removeAccount();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

bool SshPeer::run(const QString& program, const QStringList& args, const QByteArray& input)
{
    // The account tools lock the system's password files: tests starting side by side wait for each other
    // there, and a tool that found the files locked too long is tried again.
    for (int attempt = 1;; ++attempt) {
        if (runOnce(program, args, input))
            return true;
        if (attempt == 5 || !program.contains(QLatin1String("/usr/sbin/")))
            return false;
        QThread::msleep(static_cast<unsigned long>(500 * attempt));
    }
}

bool SshPeer::runOnce(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) {
        m_error = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return false;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(60000);
    if (!finished)
        p.kill();
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QStringLiteral("%1 %2 failed (%3): %4")
                      .arg(program, args.join(QLatin1Char(' ')),
                           finished ? QStringLiteral("exit %1").arg(p.exitCode()) : QStringLiteral("no end within a minute"))
                      .arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    return true;
}

bool SshPeer::start()
{
    if (running())
        return true;
    if (::geteuid() != 0) {
        m_error = QStringLiteral("The SSH test server needs root: it creates and removes a throwaway account.");
        return false;
    }
    for (const char* tool : {kSshd, kLoginShell, "/usr/bin/ssh-keygen", "/usr/sbin/useradd", "/usr/sbin/userdel", "/usr/sbin/chpasswd"}) {
        if (!QFileInfo(QString::fromLatin1(tool)).isExecutable()) {
            m_error = QStringLiteral("%1 is missing: install openssh-server, openssh-client and csh (scripts/setup).")
                          .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    if (m_dir.isEmpty()) {
        removeLeftovers();
        QByteArray templ = QDir::tempPath().toLocal8Bit() + "/brix-sshd-XXXXXX";
        if (!::mkdtemp(templ.data())) {
            m_error = QStringLiteral("No temporary folder for the SSH test server.");
            return false;
        }
        m_dir = QString::fromLocal8Bit(templ);
        QFile owner(m_dir + QStringLiteral("/owner"));
        if (!owner.open(QIODevice::WriteOnly) || owner.write(QStringLiteral("%1 %2").arg(::getpid()).arg(m_user).toUtf8()) < 0) {
            m_error = QStringLiteral("%1 could not be written.").arg(owner.fileName());
            return false;
        }
    }
    const QString key = m_dir + QStringLiteral("/host_ed25519");
    const QString other = m_dir + QStringLiteral("/other_ed25519");
    for (const QString& k : {key, other}) {
        if (!QFile::exists(k) && !run(QStringLiteral("/usr/bin/ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-C", "", "-f", k}))
            return false;
    }

    if (!m_accountMade) {
        removeAccount();  // a crashed earlier run of this process id
        if (!run(QStringLiteral("/usr/sbin/useradd"), {"-m", "-s", QString::fromLatin1(kLoginShell), m_user}))
            return false;
        m_accountMade = true;
        // SHA-512 crypt, as servers commonly hash their passwords: the system's own default here (yescrypt)
        // spends 80 ms of a core on every login, and the upload tests log in hundreds of times at once.
        if (!run(QStringLiteral("/usr/sbin/chpasswd"), {QStringLiteral("-c"), QStringLiteral("SHA512")},
                 (m_user + QLatin1Char(':') + m_password + QLatin1Char('\n')).toUtf8()))
            return false;
        const passwd* pw = ::getpwnam(m_user.toLocal8Bit().constData());
        if (!pw) {
            m_error = QStringLiteral("The account %1 was not created.").arg(m_user);
            return false;
        }
        m_home = QString::fromLocal8Bit(pw->pw_dir);
        QDir().mkpath(m_home + QStringLiteral("/bin"));
        QDir().mkpath(m_home + QStringLiteral("/.brixpeer"));
        // Every csh, the login shell and the one the transfer starts inside it, reads .cshrc: the loader
        // must be found by its bare name, and an interactive shell shows a prompt as the national server's do.
        QFile cshrc(m_home + QStringLiteral("/.cshrc"));
        QFile loader(m_home + QStringLiteral("/bin/vorpalintak"));
        if (!cshrc.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || cshrc.write("setenv PATH \"${HOME}/bin:${PATH}\"\nif ($?prompt) set prompt = \"yarb% \"\n"
                           // An account without ps, and one whose ps lists 70 KB of other processes first.
                           "if (-e ${HOME}/.brixpeer/nops) alias ps 'echo ps: Command not found.; false'\n"
                           "if (-e ${HOME}/.brixpeer/longps) alias ps 'yes S_______________________________________________________________________________ | head -n 900; /bin/ps'\n") < 0
            || !loader.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || loader.write(loaderScript().toUtf8()) < 0) {
            m_error = QStringLiteral("The account's files could not be written in %1.").arg(m_home);
            return false;
        }
        cshrc.close();
        loader.close();
        loader.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (!run(QStringLiteral("/bin/chown"), {"-R", m_user + QLatin1Char(':'), m_home}))
            return false;
    }

    // A stop asked of an earlier run no longer holds.
    QFile::remove(m_home + QStringLiteral("/.brixpeer/stop"));
    QFile::remove(m_home + QStringLiteral("/.brixpeer/stopping"));
    QDir().mkpath(QStringLiteral("/run/sshd"));  // privilege separation
    QFile::setPermissions(QStringLiteral("/run/sshd"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                          | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = brixtest::freeLocalPort();
        const QString config = m_dir + QStringLiteral("/sshd_config");
        QFile cfg(config);
        if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("%1 could not be written.").arg(config);
            return false;
        }
        cfg.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3/sshd.pid\n"
                                 "PasswordAuthentication yes\nKbdInteractiveAuthentication no\nPubkeyAuthentication no\n"
                                 "UsePAM no\nPermitRootLogin no\nAllowUsers %4\nStrictModes no\nPrintMotd no\n"
                                 "PrintLastLog no\nSubsystem sftp internal-sftp\nMaxStartups 50\n")
                      .arg(m_port).arg(key, m_dir, m_user).toUtf8());
        cfg.close();
        if (!run(QString::fromLatin1(kSshd), {"-t", "-f", config}))
            return false;
        qint64 pid = 0;
        // With a server's usual limit of open files (1024): csh tries to close every descriptor below the
        // limit when it starts, and under the 20000 of a build machine each login shell costs 70 ms of a core.
        if (!QProcess::startDetached(QStringLiteral("/bin/sh"),
                                     {"-c", "ulimit -S -n 1024 && exec \"$0\" \"$@\"", QString::fromLatin1(kSshd), "-D", "-f",
                                      config, "-E", m_dir + QStringLiteral("/sshd.log")},
                                     QString(), &pid)) {
            m_error = QStringLiteral("%1 could not be started.").arg(QString::fromLatin1(kSshd));
            return false;
        }
        m_pid = pid;
        // Until it listens or ends (its port taken meanwhile): a start takes what the machine gives it.
        while (alive(pid) && !answers(m_port))
            QThread::msleep(20);
        if (alive(pid) && answers(m_port)) {
            m_error.clear();
            auto keyLine = [this](const QString& pub) {
                QFile f(pub);
                if (!f.open(QIODevice::ReadOnly))
                    return QString();
                const QStringList parts = QString::fromUtf8(f.readAll()).simplified().split(QLatin1Char(' '));
                return QStringLiteral("[127.0.0.1]:%1 %2 %3").arg(m_port).arg(parts.value(0), parts.value(1));
            };
            m_hostKeyLine = keyLine(key + QStringLiteral(".pub"));
            m_otherKeyLine = keyLine(other + QStringLiteral(".pub"));
            return true;
        }
        stop();
    }
    QFile log(m_dir + QStringLiteral("/sshd.log"));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("sshd did not answer on 127.0.0.1: %1").arg(QString::fromUtf8(log.readAll()).trimmed());
    return false;
}

bool SshPeer::running() const { return m_pid != 0 && alive(m_pid); }

// The master, every session process it forked, and whatever runs under the throwaway account.
static void killServer(qint64 master, const QString& user)
{
    uint uid = static_cast<uint>(-1);
    if (const passwd* pw = ::getpwnam(user.toLocal8Bit().constData()))
        uid = pw->pw_uid;
    const QList<ProcInfo> all = processes();
    std::set<qint64> doomed{master};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const ProcInfo& p : all)
            if (!doomed.count(p.pid) && (doomed.count(p.ppid) || p.uid == uid)) {
                doomed.insert(p.pid);
                grew = true;
            }
    }
    for (qint64 pid : doomed)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    // A master that has ended counts as gone even before it is reaped (alive() skips zombies).
    while (master != 0 && alive(master))
        QThread::msleep(20);
}

static void deleteAccount(const QString& user)
{
    if (!::getpwnam(user.toLocal8Bit().constData()))
        return;
    QProcess p;
    p.start(QStringLiteral("/usr/sbin/userdel"), {"-r", "-f", user});
    p.waitForFinished(20000);
}

// A test that crashed left its server and account behind: its folder names both and the process that made them.
static void removeLeftovers()
{
    const QDir tmp(QDir::tempPath());
    for (const QString& d : tmp.entryList({QStringLiteral("brix-sshd-*")}, QDir::Dirs)) {
        const QString dir = tmp.filePath(d);
        QFile owner(dir + QStringLiteral("/owner"));
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        const QStringList f = QString::fromUtf8(owner.readAll()).split(QLatin1Char(' '));
        owner.close();
        if (f.size() != 2 || alive(f.at(0).toLongLong()))
            continue;
        QFile pid(dir + QStringLiteral("/sshd.pid"));
        if (pid.open(QIODevice::ReadOnly))
            killServer(pid.readAll().trimmed().toLongLong(), f.at(1));
        deleteAccount(f.at(1));
        QDir(dir).removeRecursively();
    }
}

void SshPeer::stop()
{
    const qint64 master = m_pid.exchange(0);
    if (master != 0)
        killServer(master, m_user);
}

void SshPeer::removeAccount()
{
    deleteAccount(m_user);
    m_accountMade = false;
}

QString SshPeer::knownHostsLine() const { return m_hostKeyLine; }
QString SshPeer::otherKnownHostsLine() const { return m_otherKeyLine; }

void SshPeer::setLoaderReport(const QByteArray& report, const QString& name)
{
    const QString peer = m_home + QStringLiteral("/.brixpeer/");
    if (report.isEmpty()) {
        QFile::remove(peer + QStringLiteral("report"));
        return;
    }
    putFile(QStringLiteral(".brixpeer/report"), report);
    putFile(QStringLiteral(".brixpeer/report_name"), name.toUtf8());
}

void SshPeer::setLoaderReportsOnBatch(int limit)
{
    putFile(QStringLiteral(".brixpeer/auto"), QByteArray::number(limit));
}

void SshPeer::setFlag(const QString& name, bool on)
{
    if (on)
        putFile(QStringLiteral(".brixpeer/") + name, QByteArray());
    else
        QFile::remove(m_home + QStringLiteral("/.brixpeer/") + name);
}

QStringList SshPeer::loaderSawFiles() const
{
    QStringList names = QString::fromUtf8(fileAt(QStringLiteral(".brixpeer/saw_files"))).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

void SshPeer::holdLoader()
{
    QFile::remove(m_home + QStringLiteral("/.brixpeer/held"));
    putFile(QStringLiteral(".brixpeer/hold"), QByteArray());
}

void SshPeer::releaseLoader()
{
    QFile::remove(m_home + QStringLiteral("/.brixpeer/hold"));
    QFile::remove(m_home + QStringLiteral("/.brixpeer/held"));
}

bool SshPeer::loaderHeld() const { return existsAt(QStringLiteral(".brixpeer/held")); }

void SshPeer::setLoaderIgnoresHangUp(bool ignores)
{
    if (ignores)
        putFile(QStringLiteral(".brixpeer/nohup"), QByteArray());
    else
        QFile::remove(m_home + QStringLiteral("/.brixpeer/nohup"));
}

void SshPeer::stopServerDuringLoad()
{
    putFile(QStringLiteral(".brixpeer/stop"), QByteArray());
    QFile::remove(m_home + QStringLiteral("/.brixpeer/stopping"));
    const QString flag = m_home + QStringLiteral("/.brixpeer/stopping");
    stopServerWhen([flag] { return QFile::exists(flag); }, 0);
}

void SshPeer::stopServerWhen(std::function<bool()> condition, int delayMs)
{
    if (m_watcher.joinable()) {
        m_watching = false;
        m_watcher.join();
    }
    m_watching = true;
    m_watcher = std::thread([this, condition = std::move(condition), delayMs] {
        while (m_watching) {
            if (condition()) {
                QThread::msleep(static_cast<unsigned long>(delayMs));
                stop();
                return;
            }
            QThread::msleep(20);
        }
    });
}

QList<QByteArray> SshPeer::loadedRecords() const
{
    QList<QByteArray> records;
    for (const QByteArray& line : fileAt(QStringLiteral(".brixpeer/loaded")).split('\n')) {
        const QByteArray record = line.trimmed();
        if (!record.isEmpty())
            records << record;
    }
    return records;
}

QString SshPeer::loaderArguments() const { return QString::fromUtf8(fileAt(QStringLiteral(".brixpeer/args"))).trimmed(); }
QString SshPeer::loaderFolder() const { return QString::fromUtf8(fileAt(QStringLiteral(".brixpeer/cwd"))).trimmed(); }
QByteArray SshPeer::loaderSaw(const QString& fileName) const { return fileAt(QStringLiteral(".brixpeer/saw_") + fileName); }

qint64 SshPeer::loaderMs() const
{
    bool started = false;
    bool ended = false;
    const qint64 start = fileAt(QStringLiteral(".brixpeer/loader_start")).trimmed().toLongLong(&started);
    const qint64 end = fileAt(QStringLiteral(".brixpeer/loader_end")).trimmed().toLongLong(&ended);
    if (!started || !ended || end < start)
        return -1;
    return (end - start) / 1000000;
}

int SshPeer::logins() const
{
    QFile log(m_dir + QStringLiteral("/sshd.log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // One line per login at sshd's default LogLevel, whichever process of the server wrote it.
    const QByteArray accepted = "Accepted password for " + m_user.toUtf8() + " from ";
    int n = 0;
    while (!log.atEnd())
        if (log.readLine().contains(accepted))
            ++n;
    return n;
}

bool SshPeer::putFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = m_home + QLatin1Char('/') + relativePath;
    const QFileInfo fi(path);
    QDir().mkpath(fi.absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    const passwd* pw = ::getpwnam(m_user.toLocal8Bit().constData());
    if (!pw)
        return false;
    // Every folder from the home down to the file belongs to the account, as its own files would.
    for (QString p = path; p.startsWith(m_home + QLatin1Char('/')); p = QFileInfo(p).absolutePath())
        if (::chown(p.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
            return false;
    return true;
}

bool SshPeer::putFolder(const QString& relativePath, qint64 ageSeconds) const
{
    const QString path = m_home + QLatin1Char('/') + relativePath;
    if (!QDir().mkpath(path) || !putFile(relativePath + QStringLiteral("/.x"), QByteArray()) || !QFile::remove(path + QStringLiteral("/.x")))
        return false;
    const time_t when = ::time(nullptr) - static_cast<time_t>(ageSeconds);
    const struct utimbuf times{when, when};
    return ::utime(path.toLocal8Bit().constData(), &times) == 0;
}

QByteArray SshPeer::fileAt(const QString& relativePath) const
{
    QFile f(m_home + QLatin1Char('/') + relativePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool SshPeer::existsAt(const QString& relativePath) const { return QFileInfo::exists(m_home + QLatin1Char('/') + relativePath); }

}  // namespace brixtest
