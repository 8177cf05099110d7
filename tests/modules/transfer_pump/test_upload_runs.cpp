// The direct upload cut off at each state of its run (docs/UPLOAD-RUNS.md, one row each), and the runs after
// it: from the same database, from another program folder with a database of its own on this machine, from
// another machine of the same host name (its own boot and machine id, in a mount namespace of its own), from a
// copy of the program folder, or with the batch folder, the server's files or the database changed meanwhile.
// Against a real OpenSSH server whose stand-in loader reports on the batch it loads. Every run is a program
// of its own, driven as a user would drive the upload form, and killed with SIGKILL where its row cuts it.
// Across all runs of a row: no transaction is loaded twice, two loaders never work at once, every sample the
// loader loaded ends at 3 with its record number in the database that sent it, no sample is marked that the
// loader did not load, every sample left at 5 was named to the user, and the loader found qwsample and
// qwresult alone beside it.

#include "common/conndbsrc.h"
#include "common/entries/Harrodel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "platform/ui/messagebox.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/sshpeer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <memory>
#include <utime.h>

namespace {

// The control centre's usual list: the samples new or changed since their last batch.
const QString kUsualList = QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, ProcessStatus FROM qw_sample"
                                          " WHERE ProcessStatus IN (1, 2, 5) ORDER BY qw_sample_id");
// How long a run may take to reach a state before it counts as hung. A run reaches any of them in seconds
// alone, but twelve of these tests share two cores with the rest of the suite, and then each step takes
// four times as long; a whole run may take several.
constexpr int kStepMs = 180000;
constexpr int kRunMs = 300000;
// The lock's folder name, in the account's home and (for the release before) in the upload folder.
const QString kLock = QStringLiteral(".qwupload.lock");

// A program folder with a database of its own: a field laptop.
class Laptop {
public:
    explicit Laptop(const QString& siteNo) : m_site(siteNo) {}
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString batch() const { return m_batch.isEmpty() ? folder() + QStringLiteral("batch") : m_batch; }
    QString siteNo() const { return m_site; }

    // This laptop's database from now on, in this process.
    brix::db::Connection db() const
    {
        brix::setProgramFilePathForTesting(folder() + QStringLiteral("brix7"));
        return open_local_db();
    }
    bool make(const brixtest::SshPeer& peer)
    {
        brix::setProgramFilePathForTesting(folder() + QStringLiteral("brix7"));
        useServer(peer);
        if (!brixtest::makeProgramDatabase())
            return false;
        const brix::db::Connection c = db();
        c.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', :s, 'Test creek')"),
               {{QStringLiteral("s"), m_site}});
        m_siteId = int(c.lastInsertId());
        return true;
    }
    void useServer(const brixtest::SshPeer& peer)
    {
        password = peer.password();
        QFile ini(folder() + QStringLiteral("brix7.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(QStringLiteral("[BRIX_DATAPUMP]\r\nBRIXBatchPath=%1\r\n[SolvaneDataPump]\r\nYarbServerName=%2\r\n"
                                 "YarbUserId=%3\r\nYarbPort=%4\r\n")
                      .arg(batch(), peer.host(), peer.user())
                      .arg(peer.port())
                      .toUtf8());
        QFile known(folder() + QStringLiteral("yarb_known_hosts"));
        known.open(QIODevice::WriteOnly | QIODevice::Append);
        known.write(peer.knownHostsLine().toUtf8() + '\n');
    }
    // A new sample (status 1) on day `day` of June 2014 at 09:30.
    int addSample(int day)
    {
        const brix::db::Connection c = db();
        c.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus)"
                              " VALUES (1, :site, :start, 'WS', 1)"),
               {{QStringLiteral("site"), m_siteId},
                {QStringLiteral("start"), QStringLiteral("2014-06-%1 09:30:00").arg(day, 2, 10, QLatin1Char('0'))}});
        const int id = int(c.lastInsertId());
        m_samples << id;
        return id;
    }
    QList<int> samples() const { return m_samples; }
    int status(int id) const
    {
        return db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
            .toInt();
    }
    QString recordNumber(int id) const
    {
        return db().scalar(QStringLiteral("SELECT ifnull(YarbRecNum, '') FROM qw_sample WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), id}}).toString();
    }
    QString begin12(int id) const
    {
        return db().scalar(QStringLiteral("SELECT sample_start_dt FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
            .toString()
            .remove(QRegularExpression(QStringLiteral("[^0-9]")))
            .left(12);
    }
    // How the messages name a sample.
    QString words(int id) const
    {
        const QDateTime begin = QDateTime::fromString(begin12(id), QStringLiteral("yyyyMMddHHmm"));
        return QStringLiteral("site %1, begin %2, medium WS").arg(m_site, begin.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
    }
    int lastRunState() const
    {
        return db().scalar(QStringLiteral("SELECT ifnull(max(run_state), 0) FROM upload_run WHERE upload_run_id ="
                                          " (SELECT max(upload_run_id) FROM upload_run)")).toInt();
    }

    // Another program folder that is a copy of this one (its database, settings and batch folder).
    void copyTo(Laptop& copy) const
    {
        brix::db::closeAllConnections();
        for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
            QFile::remove(copy.folder() + name);
            QFile::copy(folder() + name, copy.folder() + name);
        }
        copy.m_site = m_site;
        copy.m_siteId = m_siteId;
        copy.m_samples = m_samples;
    }
    QString databaseFile() const { return folder() + QStringLiteral("brix7_db.accdb"); }
    void setBatchFolder(const QString& path, const brixtest::SshPeer& peer)
    {
        m_batch = path;
        useServer(peer);
    }

    QStringList said;  // every message box of every run from this laptop, in order
    QStringList lastSaid;  // the messages of its last run
    int refusals = 0;  // how many of them refused the run for another upload's lock
    QString password;  // the password typed in the login box

private:
    QString m_batch;
    QTemporaryDir m_dir;
    QString m_site;
    int m_siteId = 0;
    QList<int> m_samples;
};

// How a run is started: as it is, on another machine of the same host name, or with a clock two hours fast.
enum class Where { Here, OtherMachine, FastClock };

}  // namespace

class TestUploadRuns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cutOff_data();
    void cutOff();
    void liveRunIsNeverTakenOver_data();
    void liveRunIsNeverTakenOver();
    void batchChangedAtLogin_data();
    void batchChangedAtLogin();
    void anotherDatabasesReportIsSetAside();

private:
    // Starts a run of `laptop` in a program of its own; `stop` "login" holds it at the login box, "login-wait"
    // there until the file "go-on" is in the laptop's program folder, "success" at the box saying the file was
    // submitted; "batch-only" writes the batch files only instead of uploading.
    // `answer` is what the user says to the question whether to send again what may be loaded.
    void start(QProcess& run, const Laptop& laptop, const QString& stop = QString(), Where where = Where::Here,
               const QString& answer = QStringLiteral("no"));
    // Waits for the run to end by itself; what it said goes to the laptop.
    void finish(QProcess& run, Laptop& laptop);
    // Kills the run with SIGKILL once `cut` holds; what it said until then goes to the laptop.
    void killWhen(QProcess& run, Laptop& laptop, const std::function<bool()>& cut);
    void runToEnd(Laptop& laptop, Where where = Where::Here, const QString& answer = QStringLiteral("no"));
    // The locks' times set back by an hour and a minute, as an hour's wait would leave them.
    void ageLocks();
    // The invariants of every row, over the laptops given.
    void checkRuns(const QList<Laptop*>& laptops, bool loadedMayWait);

    brixtest::SshPeer m_peer;
    brixtest::SshPeer* m_second = nullptr;  // a second server a row uploads to
    QTemporaryDir m_ids;  // the other machine's boot and machine id
};

void TestUploadRuns::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    QFile boot(m_ids.filePath(QStringLiteral("boot_id")));
    QFile machine(m_ids.filePath(QStringLiteral("machine-id")));
    QVERIFY(boot.open(QIODevice::WriteOnly) && boot.write("0b0e1d00-0000-4000-8000-00000000c10e\n") > 0);
    QVERIFY(machine.open(QIODevice::WriteOnly) && machine.write("c10e0000000040008000000000000001\n") > 0);
}

void TestUploadRuns::init()
{
    m_second = nullptr;
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    const QString archive = m_peer.uploadFolder() + QStringLiteral("/ARCHIVE");
    if (QFileInfo::exists(archive))
        QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir(m_peer.uploadFolder()).removeRecursively();
    for (const char* f : {".qwupload.lock", ".qwupload.held"})
        QDir(m_peer.home() + QLatin1Char('/') + QLatin1String(f)).removeRecursively();
    for (const char* f : {".qwupload.run", ".profile"})
        QFile::remove(m_peer.home() + QLatin1Char('/') + QLatin1String(f));
    m_peer.releaseLoader();
    for (const char* f : {"loaded", "args", "delay", "nohup", "report", "overlap", "running", "saw_files", "wrapper", "nops",
                          "longps", "empty", "seqname", "half"})
        QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/") + QLatin1String(f));
    m_peer.setLoaderReportsOnBatch();
}

void TestUploadRuns::start(QProcess& run, const Laptop& laptop, const QString& stop, Where where, const QString& answer)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
    QStringList args{QStringLiteral("--run"), laptop.folder(), laptop.password, stop, answer};
    QString program = QCoreApplication::applicationFilePath();
    if (where == Where::OtherMachine) {
        // Its own boot and machine id, the host name the same: a laptop cloned from this one's image.
        args.prepend(program);
        args = QStringList{QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                           QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                           QStringLiteral("mount --bind %1 /proc/sys/kernel/random/boot_id && mount --bind %2 /etc/machine-id"
                                          " && exec \"$0\" \"$@\"")
                               .arg(m_ids.filePath(QStringLiteral("boot_id")), m_ids.filePath(QStringLiteral("machine-id")))}
               + args;
        program = QStringLiteral("/usr/bin/unshare");
    } else if (where == Where::FastClock) {
        args.prepend(program);
        args.prepend(QStringLiteral("+2h"));
        args.prepend(QStringLiteral("-f"));
        program = QStringLiteral("/usr/bin/faketime");
        env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    }
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(program, args);
    QVERIFY2(run.waitForStarted(10000), qPrintable(run.errorString()));
}

namespace {

QStringList saidBy(QProcess& run)
{
    QStringList said;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            said << QString::fromUtf8(QByteArray::fromPercentEncoding(line));
    return said;
}

}  // namespace

void TestUploadRuns::finish(QProcess& run, Laptop& laptop)
{
    if (run.state() != QProcess::NotRunning && !run.waitForFinished(kRunMs)) {
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished(10000);
        QFAIL(qPrintable(QStringLiteral("a run did not end within five minutes; it said:\n") + saidBy(run).join(u'\n')));
    }
    laptop.lastSaid = saidBy(run);
    laptop.said << laptop.lastSaid;
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QStringLiteral("the run ended with %1 (%2)").arg(run.exitCode()).arg(run.errorString())));
}

void TestUploadRuns::killWhen(QProcess& run, Laptop& laptop, const std::function<bool()>& cut)
{
    if (!QTest::qWaitFor([&] { return cut() || run.state() == QProcess::NotRunning; }, kStepMs)) {
        // What the run said until then shows how far it came.
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished(10000);
        QFAIL(qPrintable(QStringLiteral("the run did not reach the state its row cuts it at; it said: ")
                         + saidBy(run).join(QStringLiteral(" | "))));
    }
    QVERIFY2(run.state() != QProcess::NotRunning, "the run ended before the state its row cuts it at");
    ::kill(pid_t(run.processId()), SIGKILL);
    QVERIFY(run.waitForFinished(10000));
    laptop.said << saidBy(run);
}

void TestUploadRuns::runToEnd(Laptop& laptop, Where where, const QString& answer)
{
    QProcess run;
    start(run, laptop, QString(), where, answer);
    finish(run, laptop);
}

void TestUploadRuns::ageLocks()
{
    const time_t when = ::time(nullptr) - 61 * 60;
    const struct utimbuf times{when, when};
    for (const QString& lock : {m_peer.home() + QLatin1Char('/') + kLock, m_peer.uploadFolder() + QLatin1Char('/') + kLock})
        if (QFileInfo::exists(lock))
            QVERIFY(::utime(lock.toLocal8Bit().constData(), &times) == 0);
}

void TestUploadRuns::checkRuns(const QList<Laptop*>& laptops, bool loadedMayWait)
{
    QMap<QString, int> loads;  // site and begin of each sample record the loaders loaded, and how often
    QList<QByteArray> records = m_peer.loadedRecords();
    if (m_second)
        records += m_second->loadedRecords();
    for (const QByteArray& record : records) {
        const QList<QByteArray> f = record.split('\t');
        QVERIFY(f.size() >= 7);
        ++loads[QString::fromLatin1(f.at(3) + '|' + f.at(4))];
    }
    for (auto it = loads.cbegin(); it != loads.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("loaded %1 times: %2").arg(it.value()).arg(it.key())));
    QVERIFY2(!m_peer.loadersOverlapped(), "two loaders worked on the account at once");
    // The loader starts beside the batch alone (where the archive takes nothing, earlier reports stay).
    QStringList saw = m_peer.loaderSawFiles();
    saw.removeIf([](const QString& name) { return name.startsWith(QLatin1String("pomvist_")); });
    QVERIFY2(saw.isEmpty() || saw == QStringList({QStringLiteral("qwresult"), QStringLiteral("qwsample")}),
             qPrintable(QStringLiteral("the loader found ") + saw.join(QStringLiteral(", "))));
    for (const Laptop* l : laptops) {
        const QString said = l->said.join(QStringLiteral("\n"));
        for (int id : l->samples()) {
            const bool loaded = loads.contains(l->siteNo() + u'|' + l->begin12(id));
            const int status = l->status(id);
            const QString what = QStringLiteral("%1: status %2, %3").arg(l->words(id)).arg(status).arg(loaded ? "loaded" : "not loaded");
            if (loaded && !(loadedMayWait && status == 5)) {
                QVERIFY2(status == 3, qPrintable(what));
                QCOMPARE(l->recordNumber(id), QStringLiteral("R") + l->begin12(id));
            }
            if (!loaded)
                QVERIFY2(status != 3, qPrintable(what));
            if (status == 5)
                QVERIFY2(said.contains(l->words(id)), qPrintable(what + QStringLiteral(" was never named to the user:\n") + said));
        }
    }
}

// A run of laptop A cut at `cut`; then `next`: runs from A itself, or first from laptop B (another program
// folder, another machine of the same host name, a copy of A's program folder, or another program folder
// that shares A's batch folder) and then from A; `also` changes what lies between. After the cut, A has two
// new samples, so that each of its later runs has a batch of its own. A lock that refuses a run is aged by an
// hour and the run made again; at the end A runs until it holds nothing back, answering Yes to the question
// whether to send again what no report names (each such sample was, in these rows, not loaded).
void TestUploadRuns::cutOff_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("also");
    const QString here = QStringLiteral("this database");
    const QString other = QStringLiteral("another database");
    const QString machine = QStringLiteral("another machine");
    auto row = [](const QString& cut, const QString& next, const QString& also = QString()) {
        QTest::newRow(qPrintable(cut + QStringLiteral(", next from ") + next + (also.isEmpty() ? QString() : QStringLiteral(", ") + also)))
            << cut << next << also;
    };
    row(QStringLiteral("batch files written"), here);
    row(QStringLiteral("batch uploaded"), here);
    row(QStringLiteral("loader started"), here);
    row(QStringLiteral("loader started"), other);
    row(QStringLiteral("loader started"), here, QStringLiteral("the loader goes on"));
    row(QStringLiteral("loader started"), here, QStringLiteral("the loader goes on under another name, the account without ps"));
    row(QStringLiteral("loader started"), here, QStringLiteral("the loader goes on, the account's ps long"));
    row(QStringLiteral("loader started"), here, QStringLiteral("the loader goes on, the next upload to another server"));
    row(QStringLiteral("report written on the server"), here);
    row(QStringLiteral("report written on the server"), here, QStringLiteral("a sample saved again unchanged"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the loader stops part-way"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the database put back from a backup"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the identity removed"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the identity garbled"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the identity a link"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the identity left by the release before"));
    row(QStringLiteral("report written on the server"), other);
    row(QStringLiteral("report written on the server"), machine);
    row(QStringLiteral("report written on the server"), QStringLiteral("a copy of the program folder"));
    row(QStringLiteral("report downloaded"), here);
    row(QStringLiteral("report downloaded"), other);
    row(QStringLiteral("archived"), here);
    row(QStringLiteral("archived"), here, QStringLiteral("another batch folder"));
    row(QStringLiteral("archived"), here, QStringLiteral("the batch folder emptied"));
    row(QStringLiteral("archived"), QStringLiteral("another program folder sharing the batch folder"));
    row(QStringLiteral("archived, killed before the lock's release"), here);
    row(QStringLiteral("report applied"), machine);
    row(QStringLiteral("report applied"), here, QStringLiteral("the loader stops part-way"));
    row(QStringLiteral("report applied"), here, QStringLiteral("a report cut to half its lines"));
    row(QStringLiteral("report applied"), here, QStringLiteral("an empty report"));
    row(QStringLiteral("report applied"), here, QStringLiteral("the report cannot come down"));
    row(QStringLiteral("report applied"), here, QStringLiteral("the archive not writable"));
    row(QStringLiteral("report applied"), here, QStringLiteral("a run name that leaves the home"));
    row(QStringLiteral("report applied"), here, QStringLiteral("the connection cut in the pause"));
}

void TestUploadRuns::cutOff()
{
    QFETCH(QString, cut);
    QFETCH(QString, next);
    QFETCH(QString, also);
    Laptop a(QStringLiteral("01234567"));
    QVERIFY(a.make(m_peer));
    for (int day = 1; day <= 5; ++day)
        a.addSample(day);
    const bool partWay = also == QLatin1String("the loader stops part-way");
    if (partWay)
        m_peer.setLoaderReportsOnBatch(2);
    const bool goesOn = also.startsWith(QLatin1String("the loader goes on"));
    // The loader works until the cut has been made (and one that outlives its session, until the next run
    // has come), however long the run takes to get there.
    if (cut == QLatin1String("batch uploaded") || cut.startsWith(QLatin1String("loader started")))
        m_peer.holdLoader();
    m_peer.setLoaderIgnoresHangUp(goesOn);
    m_peer.setFlag(QStringLiteral("wrapper"), also.contains(QLatin1String("under another name")));
    m_peer.setFlag(QStringLiteral("nops"), also.contains(QLatin1String("without ps")));
    m_peer.setFlag(QStringLiteral("longps"), also.contains(QLatin1String("ps long")));
    m_peer.setFlag(QStringLiteral("empty"), also == QLatin1String("an empty report"));
    const bool half = also == QLatin1String("a report cut to half its lines");
    m_peer.setFlag(QStringLiteral("half"), half);
    const bool seqNames = also == QLatin1String("the archive not writable");
    m_peer.setFlag(QStringLiteral("seqname"), seqNames);
    if (seqNames) {
        // Reports of earlier uploads stay in the upload folder where the archive takes nothing.
        QVERIFY(m_peer.putFolder(QStringLiteral("qwupload/ARCHIVE")));
        QVERIFY(m_peer.putFile(QStringLiteral("qwupload/pomvist_1.txt"), "NATIONAL BATCH LOADER\r\nno transactions\r\n"));
        QVERIFY(QFile::setPermissions(m_peer.uploadFolder() + QStringLiteral("/ARCHIVE"), QFile::ReadOwner | QFile::ExeOwner));
    }
    if (also == QLatin1String("a run name that leaves the home")) {
        // Another database's identity whose run name leads out of the account's home, beside its report.
        QVERIFY(m_peer.putFile(QStringLiteral(".qwupload.run"), "database=0f0f0f0f\nrun=../../y\ntransactions=2\n"));
        QVERIFY(m_peer.putFile(QStringLiteral("qwupload/pomvist.txt"), "NATIONAL BATCH LOADER\r\nno transactions\r\n"));
    }
    if (also == QLatin1String("the report cannot come down"))
        QVERIFY(QDir().mkpath(a.batch() + QStringLiteral("/pomvist.txt")));
    QString backup;
    QTemporaryDir keep;
    if (also == QLatin1String("the database put back from a backup")) {
        a.db().exec(QStringLiteral("INSERT INTO upload_database (database_key) VALUES ('5eed0000-0000-4000-8000-00000000ba5e')"));
        brix::db::closeAllConnections();
        backup = keep.filePath(QStringLiteral("backup"));
        QVERIFY(QFile::copy(a.databaseFile(), backup));
    }

    // The cut.
    QProcess first;
    const QString remoteReport = m_peer.uploadFolder() + QStringLiteral("/pomvist.txt");
    if (cut == QLatin1String("batch files written")) {
        start(first, a, QStringLiteral("login"));
        killWhen(first, a, [&] { return QFile::exists(a.folder() + QStringLiteral("at-login")); });
    } else if (cut == QLatin1String("batch uploaded")) {
        start(first, a);
        killWhen(first, a, [&] { return a.lastRunState() == 2; });
    } else if (cut == QLatin1String("loader started")) {
        start(first, a);
        killWhen(first, a, [&] { return m_peer.existsAt(QStringLiteral(".brixpeer/args")); });
    } else if (cut == QLatin1String("report written on the server")) {
        start(first, a);
        killWhen(first, a, [&] { return QFile::exists(remoteReport); });
    } else if (cut == QLatin1String("report downloaded")) {
        start(first, a);
        killWhen(first, a, [&] { return QFile::exists(a.batch() + QStringLiteral("/pomvist.txt")); });
    } else if (cut == QLatin1String("archived")) {
        start(first, a, QStringLiteral("success"));
        killWhen(first, a, [&] { return QFile::exists(a.folder() + QStringLiteral("at-success")); });
        QVERIFY(!QFile::exists(remoteReport));
    } else if (cut == QLatin1String("archived, killed before the lock's release")) {
        // The connection goes with the program, before it could give the lock back. The program releases the
        // lock a few requests after the archiving, sooner than any watcher stops the server or kills it. So
        // once the loader has written its report (the run has noted the loader in its lock by then), the lock
        // folder is made read-only for the account: the release cannot take anything out of it and leaves it
        // as it was. Its rights come back once the run is cut.
        const QString archived = m_peer.uploadFolder() + QStringLiteral("/ARCHIVE/pomvist.txt");
        const QString lock = m_peer.home() + QLatin1Char('/') + kLock;
        m_peer.stopServerWhen([archived] { return QFile::exists(archived); }, 0);
        start(first, a);
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(remoteReport) || first.state() == QProcess::NotRunning; }, kStepMs));
        const QFile::Permissions rights = QFile::permissions(lock);
        QVERIFY2(first.state() != QProcess::NotRunning && QFile::setPermissions(lock, QFile::ReadOwner | QFile::ExeOwner),
                 "the run ended before its report was read");
        // Killed as soon as the batch is archived, unless it has ended by then (its lock stays either way).
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(archived) || first.state() == QProcess::NotRunning; }, kStepMs));
        if (first.state() != QProcess::NotRunning)
            ::kill(pid_t(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::setPermissions(lock, rights));
        a.said << saidBy(first);
    } else {
        if (also == QLatin1String("the connection cut in the pause"))
            m_peer.stopServerWhen([&a] { return QFile::exists(a.batch() + QStringLiteral("/pomvist.txt")); }, 0);
        start(first, a);
        finish(first, a);
    }
    if (QTest::currentTestFailed())
        return;
    // A server stopped on the way is back for the runs after.
    const bool dropped = !m_peer.running();
    if (dropped) {
        QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
        a.useServer(m_peer);
        QVERIFY2(m_peer.existsAt(kLock), "the cut run gave its lock back");
    }
    if (!goesOn)
        m_peer.releaseLoader();
    m_peer.setLoaderReportsOnBatch();
    m_peer.setFlag(QStringLiteral("empty"), false);
    m_peer.setFlag(QStringLiteral("half"), false);
    if (!backup.isEmpty()) {
        // Put back as taken before the run: the database still knows its key from an earlier upload.
        brix::db::closeAllConnections();
        QFile::remove(a.databaseFile());
        QVERIFY(QFile::copy(backup, a.databaseFile()));
        QFile::remove(a.batch() + QStringLiteral("/qwupload.run"));
    }
    const QString identity = m_peer.home() + QStringLiteral("/.qwupload.run");
    if (also == QLatin1String("the identity removed"))
        QVERIFY(QFile::remove(identity));
    if (also == QLatin1String("the identity garbled"))
        QVERIFY(m_peer.putFile(QStringLiteral(".qwupload.run"), "datab\x01\x02se=\nrun=\xff\xfe"));
    if (also == QLatin1String("the identity a link")) {
        QVERIFY(m_peer.putFile(QStringLiteral(".profile"), "# the account's own\n"));
        QVERIFY(QFile::remove(identity));
        QVERIFY(QFile::link(m_peer.home() + QStringLiteral("/.profile"), identity));
        // Refused, naming the link, until it is removed on the server.
        runToEnd(a);
        const QString said = a.lastSaid.join(u'\n');
        QVERIFY2(said.contains(identity) && said.contains(QStringLiteral("Nothing was changed on the server")), qPrintable(said));
        QVERIFY(QFileInfo(identity).isSymLink());
        QVERIFY(QFile::remove(identity));
    }
    if (also == QLatin1String("the identity left by the release before"))
        QVERIFY(QFile::rename(identity, m_peer.uploadFolder() + QStringLiteral("/.qwupload.run")));
    if (also == QLatin1String("another batch folder"))
        a.setBatchFolder(a.folder() + QStringLiteral("batch2"), m_peer);
    if (also == QLatin1String("the batch folder emptied"))
        for (const QString& f : QDir(a.batch()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(a.batch() + QLatin1Char('/') + f));
    // A copy of the program folder made while the run waits: it knows the run, but not A's later samples.
    std::unique_ptr<Laptop> b;
    if (next == QLatin1String("a copy of the program folder")) {
        b = std::make_unique<Laptop>(QStringLiteral("07654321"));
        QVERIFY(b->make(m_peer));
        a.copyTo(*b);
        b->useServer(m_peer);
        b->addSample(21);
    }
    a.addSample(11);
    a.addSample(12);
    if (also == QLatin1String("a sample saved again unchanged"))
        a.db().exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 2 WHERE qw_sample_id = :id"),
                    {{QStringLiteral("id"), a.samples().first()}});

    // A refused run is made again once the hour has passed by the server's clock.
    auto runAged = [&](Laptop& l, Where where, const QString& answer) {
        runToEnd(l, where, answer);
        const QString said = l.said.join(u'\n');
        if (said.count(QStringLiteral("Another upload to this account is running")) > l.refusals) {
            l.refusals = int(said.count(QStringLiteral("Another upload to this account is running")));
            ageLocks();
            runToEnd(l, where, answer);
        }
    };

    // The runs after it.
    std::unique_ptr<brixtest::SshPeer> second;
    if (next != QLatin1String("this database")) {
        if (!b) {
            b = std::make_unique<Laptop>(QStringLiteral("07654321"));
            QVERIFY(b->make(m_peer));
            b->addSample(21);
            b->addSample(22);
            if (next == QLatin1String("another program folder sharing the batch folder"))
                b->setBatchFolder(a.batch(), m_peer);
        }
        const Where where = next == QLatin1String("another machine") ? Where::OtherMachine : Where::Here;
        runAged(*b, where, QStringLiteral("no"));
        // A report of A's run is never read back into another database.
        if (next != QLatin1String("a copy of the program folder"))
            QVERIFY2(!b->said.join(u'\n').contains(QStringLiteral("earlier upload to YARB from this database")),
                     qPrintable(b->said.join(u'\n')));
    }
    if (also.contains(QLatin1String("another server"))) {
        // The next upload goes to another server: it holds A's samples back and names where they went.
        second = std::make_unique<brixtest::SshPeer>(QStringLiteral("b"));
        m_second = second.get();
        QVERIFY2(second->start(), qPrintable(second->error()));
        second->setLoaderReportsOnBatch();
        a.useServer(*second);
        runToEnd(a, Where::Here, QStringLiteral("no"));
        const QString said = a.said.join(u'\n');
        QVERIFY2(said.contains(QStringLiteral("held back")) && said.contains(QStringLiteral("to %1 as %2").arg(m_peer.host(), m_peer.user())),
                 qPrintable(said));
        QVERIFY(second->loadedRecords().size() == 2);
        a.useServer(m_peer);
    }
    if (goesOn) {
        m_peer.releaseLoader();
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(remoteReport); }, kStepMs));
    }
    runAged(a, Where::Here, QStringLiteral("no"));
    if (b && next == QLatin1String("another program folder sharing the batch folder"))
        runAged(*b, Where::Here, QStringLiteral("no"));
    if (also == QLatin1String("a sample saved again unchanged")) {
        // The sample saved again goes with a later batch, which tells that it is unchanged.
        a.addSample(13);
        runAged(a, Where::Here, QStringLiteral("no"));
        QVERIFY2(a.said.join(u'\n').contains(QStringLiteral("1 samples of this batch had been loaded unchanged by that upload")),
                 qPrintable(a.said.join(u'\n')));
    }
    // What is still held back after every place was searched is the user's to send again. Where the loader
    // loaded samples that its cut report does not name, the user (having compared them) keeps them back.
    const QString answer = half ? QStringLiteral("no") : QStringLiteral("yes");
    for (int i = 0; i < 3 && QString(a.said.join(u'\n')).contains(QStringLiteral("held back")); ++i) {
        const qsizetype before = a.said.size();
        runAged(a, Where::Here, answer);
        if (!a.said.mid(before).join(u'\n').contains(QStringLiteral("held back")))
            break;
    }

    QList<Laptop*> laptops{&a};
    if (b)
        laptops << b.get();
    checkRuns(laptops, half);
    m_second = nullptr;
    if (second)
        QVERIFY(!second->loadersOverlapped());
    const QString saidByA = a.said.join(u'\n');
    // Where the report reached the server whole, A read it back and said so.
    if (!partWay && also.isEmpty() && (cut.startsWith(QLatin1String("report written")) || goesOn))
        QVERIFY2(saidByA.contains(QStringLiteral("Its load report has been read back now (5 samples marked")), qPrintable(saidByA));
    // After the archiving of a run that went through, nothing of a batch is left in the upload folder (unless
    // the archive takes nothing).
    if (!seqNames && a.lastSaid.contains(QStringLiteral("File successfully submitted to Fendle"))) {
        const QStringList left = QDir(m_peer.uploadFolder()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left in the upload folder: ") + left.join(QStringLiteral(", "))));
    }
    if (also == QLatin1String("the identity a link"))
        QCOMPARE(m_peer.fileAt(QStringLiteral(".profile")), QByteArray("# the account's own\n"));
    // A lock left by a routine drop on this workstation, its run's whole report there: never an hour's wait.
    if (dropped)
        QVERIFY2(a.refusals == 0, qPrintable(a.said.join(u'\n')));
    if (also == QLatin1String("a run name that leaves the home"))
        QVERIFY(!QFileInfo::exists(QFileInfo(m_peer.home()).path() + QStringLiteral("/y")));
}

// A run whose program is alive and whose loader works is never taken over: not by a run on another machine
// of the same host name, not by one whose clock runs two hours fast. Each is refused and names the holder;
// the live run's batch and report stay whole and are read back into its own database.
void TestUploadRuns::liveRunIsNeverTakenOver_data()
{
    QTest::addColumn<int>("where");
    QTest::newRow("two machines of one name") << int(Where::OtherMachine);
    QTest::newRow("a clock two hours fast") << int(Where::FastClock);
}

void TestUploadRuns::liveRunIsNeverTakenOver()
{
    QFETCH(int, where);
    Laptop a(QStringLiteral("01234567"));
    Laptop b(QStringLiteral("07654321"));
    QVERIFY(a.make(m_peer) && b.make(m_peer));
    a.addSample(1);
    a.addSample(2);
    b.addSample(21);
    // The live run's loader works until the other run has been refused, however long that takes.
    m_peer.holdLoader();
    QProcess live;
    start(live, a);
    QVERIFY(QTest::qWaitFor([&] { return m_peer.loaderHeld() || live.state() == QProcess::NotRunning; }, kStepMs));
    QVERIFY2(live.state() != QProcess::NotRunning, "the live run ended before its loader started");
    runToEnd(b, Where(where));
    m_peer.releaseLoader();
    const QString refused = b.said.join(u'\n');
    QVERIFY2(refused.contains(QStringLiteral("Another upload to this account is running")) && refused.contains(QStringLiteral("program process %1").arg(live.processId())),
             qPrintable(refused));
    finish(live, a);
    QVERIFY2(a.said.contains(QStringLiteral("batch loaded into YARB")), qPrintable(a.said.join(u'\n')));
    QCOMPARE(b.status(b.samples().first()), 5);
    QList<Laptop*> both{&a, &b};
    checkRuns(both, false);
}

// The batch folder changes while the login box shows: its run file removed, another program folder sharing
// it writes batch files only or uploads a batch of its own, another program folder's batch under this run's
// name (what two clicks at once leave), a named pipe in place of qwsample. The upload sends nothing, starts no
// loader and says that the folder changed and the batch must be written again; its samples stay at 5, named,
// and the next upload sends them once.
void TestUploadRuns::batchChangedAtLogin_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"the run file removed", "batch files only from another program folder",
                               "another program folder's batch under this run's name",
                               "a direct upload from another program folder", "qwsample a named pipe"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestUploadRuns::batchChangedAtLogin()
{
    QFETCH(QString, change);
    Laptop a(QStringLiteral("01234567"));
    QVERIFY(a.make(m_peer));
    for (int day = 1; day <= 3; ++day)
        a.addSample(day);
    std::unique_ptr<Laptop> b;
    if (change.contains(QLatin1String("another program folder"))) {
        b = std::make_unique<Laptop>(QStringLiteral("07654321"));
        QVERIFY(b->make(m_peer));
        b->setBatchFolder(a.batch(), m_peer);
        b->addSample(21);
        b->addSample(22);
    }
    QProcess first;
    start(first, a, QStringLiteral("login-wait"));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(a.folder() + QStringLiteral("at-login")) || first.state() == QProcess::NotRunning; },
                            kStepMs));
    QVERIFY(first.state() != QProcess::NotRunning);
    const QString runFile = a.batch() + QStringLiteral("/qwupload.run");
    if (change == QLatin1String("the run file removed")) {
        QVERIFY(QFile::remove(runFile));
    } else if (change == QLatin1String("batch files only from another program folder")) {
        QProcess other;
        start(other, *b, QStringLiteral("batch-only"));
        finish(other, *b);
    } else if (change == QLatin1String("another program folder's batch under this run's name")) {
        const QByteArray mine = brixtest::fileBytes(runFile);
        QProcess other;
        start(other, *b, QStringLiteral("batch-only"));
        finish(other, *b);
        QFile f(runFile);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(mine) == mine.size());
    } else if (change == QLatin1String("a direct upload from another program folder")) {
        runToEnd(*b);
    } else {
        const QString sample = a.batch() + QStringLiteral("/qwsample");
        QVERIFY(QFile::remove(sample));
        QVERIFY(::mkfifo(QFile::encodeName(sample).constData(), 0600) == 0);
    }
    const QList<QByteArray> loadedBefore = m_peer.loadedRecords();
    QFile go(a.folder() + QStringLiteral("go-on"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    finish(first, a);
    const QString said = a.lastSaid.join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("The batch folder %1 changed while this upload waited for the login")
                               .arg(QDir::toNativeSeparators(QFileInfo(a.batch()).absoluteFilePath()))),
             qPrintable(said));
    QCOMPARE(m_peer.loadedRecords(), loadedBefore);
    for (int id : a.samples())
        QCOMPARE(a.status(id), 5);
    QVERIFY2(said.contains(a.words(a.samples().first())), qPrintable(said));

    if (QFileInfo(a.batch() + QStringLiteral("/qwsample")).isFile() == false)
        QFile::remove(a.batch() + QStringLiteral("/qwsample"));
    runToEnd(a);
    if (b)
        runToEnd(*b);
    QList<Laptop*> laptops{&a};
    if (b)
        laptops << b.get();
    checkRuns(laptops, false);
    for (const Laptop* l : laptops)
        for (int id : l->samples())
            QVERIFY2(l->status(id) == 3, qPrintable(l->words(id)));
}

// A run of laptop A is cut while its loader works, and the loader dies with it. Laptop B, another database
// that holds the same samples, loads them and is cut once its report is on the server. A's next upload must
// not read B's report back as its own although its transactions name A's samples: the identity beside it names
// B's run, so it is set aside for B; A's samples stay in doubt and are named. B's next upload reads it back.
void TestUploadRuns::anotherDatabasesReportIsSetAside()
{
    Laptop a(QStringLiteral("01234567"));
    Laptop b(QStringLiteral("01234567"));
    QVERIFY(a.make(m_peer) && b.make(m_peer));
    for (int day = 1; day <= 3; ++day) {
        a.addSample(day);
        b.addSample(day);
    }
    m_peer.holdLoader();
    QProcess first;
    start(first, a);
    killWhen(first, a, [&] { return m_peer.loaderHeld(); });
    m_peer.releaseLoader();
    ageLocks();

    const QString remoteReport = m_peer.uploadFolder() + QStringLiteral("/pomvist.txt");
    QProcess second;
    start(second, b);
    killWhen(second, b, [&] { return QFile::exists(remoteReport); });
    QCOMPARE(m_peer.loadedRecords().size(), 3);

    runToEnd(a);
    QString said = a.said.join(u'\n');
    QVERIFY2(!said.contains(QStringLiteral("Its load report has been read back now")), qPrintable(said));
    for (int id : a.samples())
        QVERIFY2(a.status(id) == 5, qPrintable(a.words(id) + QStringLiteral(" took another database's outcome")));
    QVERIFY2(said.contains(a.words(a.samples().first())), qPrintable(said));
    QVERIFY(!QFile::exists(remoteReport));

    runToEnd(b);
    said = b.said.join(u'\n');
    QVERIFY2(said.contains(QStringLiteral("Its load report has been read back now (3 samples marked")), qPrintable(said));
    for (int id : b.samples()) {
        QCOMPARE(b.status(id), 3);
        QCOMPARE(b.recordNumber(id), QStringLiteral("R") + b.begin12(id));
    }
    QCOMPARE(m_peer.loadedRecords().size(), 3);
    QVERIFY(!m_peer.loadersOverlapped());
}

// "--run <program folder> <password> <stop> <yes|no>": one run of the upload form's direct upload from that program
// folder; every message box's text goes to standard output, one line each (percent-encoded).
int runChild(const QStringList& args)
{
    const QString folder = args.at(2);
    const QString password = args.at(3);
    const QString stop = args.at(4);
    const bool yes = args.at(5) == QLatin1String("yes");
    brix::setProgramFilePathForTesting(folder + QStringLiteral("brix7"));
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    auto holdHere = [&](const QString& marker) {
        QFile f(folder + marker);
        f.open(QIODevice::WriteOnly);
        f.close();
        for (;;)
            QThread::sleep(1);
    };
    brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
        out.write(r.text.toUtf8().toPercentEncoding() + '\n');
        out.flush();
        if (stop == QLatin1String("success") && r.text == QLatin1String("File successfully submitted to Fendle"))
            holdHere(QStringLiteral("at-success"));
        if (r.buttons.testFlag(QMessageBox::Ok))
            return QMessageBox::Ok;
        if (r.buttons.testFlag(QMessageBox::Yes))
            return yes ? QMessageBox::Yes : QMessageBox::No;
        return QMessageBox::StandardButton(int(r.buttons) & -int(r.buttons));
    });
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            if (stop == QLatin1String("login"))
                holdHere(QStringLiteral("at-login"));
            if (stop == QLatin1String("login-wait")) {
                // The box stays up until the test has changed what it wanted to change meanwhile.
                QFile at(folder + QStringLiteral("at-login"));
                at.open(QIODevice::WriteOnly);
                at.close();
                (void)QTest::qWaitFor([&] { return QFile::exists(folder + QStringLiteral("go-on")); }, kRunMs);
            }
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(password);
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, kStepMs);
        brixtest::ModalWait preview;
        preview.what = QStringLiteral("the load report's preview");
        preview.matches = [](QWidget* d) { return d->inherits("QPrintPreviewDialog"); };
        preview.act = [](QWidget* d) { static_cast<QDialog*>(d)->reject(); };
        // Looked for as long as the pump's button runs: its return, not a clock, proves that none came.
        QObject pumping;
        brixtest::waitForModalWhile(preview, &pumping);
        w->findChild<QPushButton*>(stop == QLatin1String("batch-only") ? QStringLiteral("cxButton1")
                                                                        : QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, kStepMs);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    lib.entry<qwupload_t>("qwupload")(0, 0, kUsualList);
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--run") && app.arguments().size() == 6)
        return runChild(app.arguments());
    TestUploadRuns test;
    QTEST_SET_MAIN_SOURCE_PATH
    return brixtest::execPart(&test, argc, argv);
}
#include "test_upload_runs.moc"
