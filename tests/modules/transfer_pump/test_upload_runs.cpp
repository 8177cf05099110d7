// The direct upload cut off at each state of its run (docs/UPLOAD-RUNS.md, one row each), and the runs after
// it: from the same database, from another program folder with a database of its own on this machine, and
// from another machine of the same host name (its own boot and machine id, in a mount namespace of its own).
// Against a real OpenSSH server whose stand-in loader reports on the batch it loads. Every run is a program
// of its own, driven as a user would drive the upload form, and killed with SIGKILL where its row cuts it.
// Across all runs of a row: no transaction is loaded twice, two loaders never run at once, every sample the
// loader loaded ends at 3 with its record number in the database that sent it, no sample is marked that
// the loader did not load, and every sample left at 5 was named to the user.

#include "common/conndbsrc.h"
#include "common/entries/Abernel.h"
#include "common/entries/Harrodel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "platform/ui/messagebox.h"
#include "support/brixtest.h"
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
#include <memory>
#include <utime.h>

namespace {

// The control centre's usual list: the samples new or changed since their last batch.
const QString kUsualList = QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, ProcessStatus FROM qw_sample"
                                          " WHERE ProcessStatus IN (1, 2) ORDER BY qw_sample_id");
const QString kLock = QStringLiteral("qwupload/.qwupload.lock");

// A program folder with a database of its own: a field laptop.
class Laptop {
public:
    explicit Laptop(const QString& siteNo) : m_site(siteNo) {}
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString batch() const { return folder() + QStringLiteral("batch"); }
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
        brix::Library lib(QStringLiteral("Abernel"), QStringLiteral("Unable to Load Abernel"));
        auto update = lib.entry<update_db_t>("update_db");
        if (!update || update() == 0)
            return false;
        const brix::db::Connection c = db();
        c.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', :s, 'Test creek')"),
               {{QStringLiteral("s"), m_site}});
        m_siteId = int(c.lastInsertId());
        return true;
    }
    void useServer(const brixtest::SshPeer& peer) const
    {
        QFile ini(folder() + QStringLiteral("brix7.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(QStringLiteral("[BRIX_DATAPUMP]\r\nBRIXBatchPath=%1\r\n[SolvaneDataPump]\r\nYarbServerName=%2\r\n"
                                 "YarbUserId=%3\r\nYarbPort=%4\r\n")
                      .arg(batch(), peer.host(), peer.user())
                      .arg(peer.port())
                      .toUtf8());
        QFile known(folder() + QStringLiteral("yarb_known_hosts"));
        known.open(QIODevice::WriteOnly | QIODevice::Truncate);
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

    QStringList said;  // every message box of every run from this laptop, in order

private:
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

private:
    // Starts a run of `laptop` in a program of its own; `stop` "login" holds it at the login box, "success"
    // at the box saying the file was submitted.
    void start(QProcess& run, const Laptop& laptop, const QString& stop = QString(), Where where = Where::Here);
    // Waits for the run to end by itself; what it said goes to the laptop.
    void finish(QProcess& run, Laptop& laptop);
    // Kills the run with SIGKILL once `cut` holds; what it said until then goes to the laptop.
    void killWhen(QProcess& run, Laptop& laptop, const std::function<bool()>& cut);
    void runToEnd(Laptop& laptop, Where where = Where::Here);
    // A lock's time set back by an hour and a minute, as an hour's wait would leave it.
    void ageLock();
    // The invariants of every row, over the laptops given.
    void checkRuns(const QList<Laptop*>& laptops, bool loadedMayWait);

    brixtest::SshPeer m_peer;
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
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    QDir(m_peer.uploadFolder()).removeRecursively();
    for (const char* f : {"loaded", "args", "delay", "nohup", "report"})
        QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/") + QLatin1String(f));
    m_peer.setLoaderReportsOnBatch();
}

void TestUploadRuns::start(QProcess& run, const Laptop& laptop, const QString& stop, Where where)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
    QStringList args{QStringLiteral("--run"), laptop.folder(), m_peer.password(), stop};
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
    if (run.state() != QProcess::NotRunning && !run.waitForFinished(120000)) {
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished(10000);
        QFAIL(qPrintable(QStringLiteral("a run did not end within two minutes; it said:\n") + saidBy(run).join(u'\n')));
    }
    laptop.said << saidBy(run);
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QStringLiteral("the run ended with %1 (%2)").arg(run.exitCode()).arg(run.errorString())));
}

void TestUploadRuns::killWhen(QProcess& run, Laptop& laptop, const std::function<bool()>& cut)
{
    QVERIFY2(QTest::qWaitFor([&] { return cut() || run.state() == QProcess::NotRunning; }, 60000),
             "the run did not reach the state its row cuts it at");
    QVERIFY2(run.state() != QProcess::NotRunning, "the run ended before the state its row cuts it at");
    ::kill(pid_t(run.processId()), SIGKILL);
    QVERIFY(run.waitForFinished(10000));
    laptop.said << saidBy(run);
}

void TestUploadRuns::runToEnd(Laptop& laptop, Where where)
{
    QProcess run;
    start(run, laptop, QString(), where);
    finish(run, laptop);
}

void TestUploadRuns::ageLock()
{
    const QString lock = m_peer.home() + QLatin1Char('/') + kLock;
    const time_t when = ::time(nullptr) - 61 * 60;
    const struct utimbuf times{when, when};
    QVERIFY(::utime(lock.toLocal8Bit().constData(), &times) == 0);
}

void TestUploadRuns::checkRuns(const QList<Laptop*>& laptops, bool loadedMayWait)
{
    QMap<QString, int> loads;  // site and begin of each sample record the loader loaded, and how often
    for (const QByteArray& record : m_peer.loadedRecords()) {
        const QList<QByteArray> f = record.split('\t');
        QVERIFY(f.size() >= 7);
        ++loads[QString::fromLatin1(f.at(3) + '|' + f.at(4))];
    }
    for (auto it = loads.cbegin(); it != loads.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("loaded %1 times: %2").arg(it.value()).arg(it.key())));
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
// folder, or another machine of the same host name) and then from A. After the cut, A has two new samples,
// so that each of its later runs has a batch of its own.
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
    row(QStringLiteral("report written on the server"), here);
    row(QStringLiteral("report written on the server"), here, QStringLiteral("a sample saved again unchanged"));
    row(QStringLiteral("report written on the server"), here, QStringLiteral("the loader stops part-way"));
    row(QStringLiteral("report written on the server"), other);
    row(QStringLiteral("report written on the server"), machine);
    row(QStringLiteral("report downloaded"), here);
    row(QStringLiteral("report downloaded"), other);
    row(QStringLiteral("archived"), here);
    row(QStringLiteral("report applied"), machine);
    row(QStringLiteral("report applied"), here, QStringLiteral("the loader stops part-way"));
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
    if (also == QLatin1String("the loader stops part-way"))
        m_peer.setLoaderReportsOnBatch(2);
    const bool goesOn = also == QLatin1String("the loader goes on");
    // A loader that outlives its session is still at work when the next run comes.
    if (cut == QLatin1String("batch uploaded") || cut.startsWith(QLatin1String("loader started")))
        QVERIFY(m_peer.putFile(QStringLiteral(".brixpeer/delay"), goesOn ? "25" : "8"));
    m_peer.setLoaderIgnoresHangUp(goesOn);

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
    } else {
        start(first, a);
        finish(first, a);
    }
    if (QTest::currentTestFailed())
        return;
    QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/delay"));
    m_peer.setLoaderReportsOnBatch();
    a.addSample(11);
    a.addSample(12);
    if (also == QLatin1String("a sample saved again unchanged"))
        a.db().exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 2 WHERE qw_sample_id = :id"),
                    {{QStringLiteral("id"), a.samples().first()}});

    // The runs after it.
    std::unique_ptr<Laptop> b;
    if (next != QLatin1String("this database")) {
        b = std::make_unique<Laptop>(QStringLiteral("07654321"));
        QVERIFY(b->make(m_peer));
        b->addSample(21);
        b->addSample(22);
        const Where where = next == QLatin1String("another machine") ? Where::OtherMachine : Where::Here;
        runToEnd(*b, where);
        if (where == Where::OtherMachine && m_peer.existsAt(kLock)) {
            // The cut run's lock is taken over only after the hour by the server's clock.
            QVERIFY2(b->said.join(u'\n').contains(QStringLiteral("Another upload to this account is running")),
                     qPrintable(b->said.join(u'\n')));
            QCOMPARE(b->status(b->samples().first()), 5);
            ageLock();
            runToEnd(*b, where);
        }
        // A report of A's run is never read back into B, and never archived out of A's reach.
        QVERIFY2(!b->said.join(u'\n').contains(QStringLiteral("earlier upload to YARB from this database")),
                 qPrintable(b->said.join(u'\n')));
    }
    if (goesOn) {
        // The loader cut off from its upload goes on: nothing on the server may change under it.
        runToEnd(a);
        QVERIFY2(a.said.join(u'\n').contains(QStringLiteral("The national batch loader is still running")),
                 qPrintable(a.said.join(u'\n')));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(remoteReport); }, 40000));
        QTest::qWait(500);
        a.addSample(13);
    }
    runToEnd(a);

    QList<Laptop*> laptops{&a};
    if (b)
        laptops << b.get();
    const bool partWay = also == QLatin1String("the loader stops part-way");
    checkRuns(laptops, partWay);
    const QString saidByA = a.said.join(u'\n');
    // Where the report reached the server, A read it back and said so; a refused one is named as such.
    if (!partWay && (cut.startsWith(QLatin1String("report written")) || cut == QLatin1String("report downloaded") || goesOn))
        QVERIFY2(saidByA.contains(QStringLiteral("Its load report has been read back now (5 samples marked")), qPrintable(saidByA));
    // A report of 2 of the 5 transactions sent is no whole report of that batch: nothing of it is taken, and
    // nothing says that samples were loaded.
    if (partWay)
        QVERIFY2(saidByA.contains(QStringLiteral("names 2 transactions, but the batch sent 5")) && !saidByA.contains(QStringLiteral("had been loaded")),
                 qPrintable(saidByA));
    if (also == QLatin1String("a sample saved again unchanged"))
        QVERIFY2(saidByA.contains(QStringLiteral("1 samples of this batch had been loaded unchanged by that upload")),
                 qPrintable(saidByA));
    // The reports stay on the server: none is ever removed, and none is left held once its owner has run.
    QVERIFY2(!m_peer.existsAt(QStringLiteral("qwupload/.qwupload.held")) || QDir(m_peer.uploadFolder() + QStringLiteral("/.qwupload.held"))
                                                                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(),
             "a held report is left after its owner's run");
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
    QVERIFY(m_peer.putFile(QStringLiteral(".brixpeer/delay"), "6"));
    QProcess live;
    start(live, a);
    QVERIFY(QTest::qWaitFor([&] { return m_peer.existsAt(QStringLiteral(".brixpeer/args")); }, 60000));
    QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/delay"));
    runToEnd(b, Where(where));
    const QString refused = b.said.join(u'\n');
    QVERIFY2(refused.contains(QStringLiteral("Another upload to this account is running")) && refused.contains(QStringLiteral("program process %1").arg(live.processId())),
             qPrintable(refused));
    finish(live, a);
    QVERIFY2(a.said.contains(QStringLiteral("batch loaded into YARB")), qPrintable(a.said.join(u'\n')));
    QCOMPARE(b.status(b.samples().first()), 5);
    QList<Laptop*> both{&a, &b};
    checkRuns(both, false);
}

// "--run <program folder> <password> <stop>": one run of the upload form's direct upload from that program
// folder; every message box's text goes to standard output, one line each (percent-encoded).
int runChild(const QStringList& args)
{
    const QString folder = args.at(2);
    const QString password = args.at(3);
    const QString stop = args.at(4);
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
            return QMessageBox::Yes;
        return QMessageBox::StandardButton(int(r.buttons) & -int(r.buttons));
    });
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            if (stop == QLatin1String("login"))
                holdHere(QStringLiteral("at-login"));
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(password);
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, 60000);
        brixtest::ModalWait preview;
        preview.what = QStringLiteral("the load report's preview");
        preview.matches = [](QWidget* d) { return d->inherits("QPrintPreviewDialog"); };
        preview.act = [](QWidget* d) { static_cast<QDialog*>(d)->reject(); };
        preview.deadlineMs = 60000;
        preview.mustComeUp = false;
        brixtest::waitForModal(preview);
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 30000);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    lib.entry<qwupload_t>("qwupload")(0, 0, kUsualList);
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--run") && app.arguments().size() == 5)
        return runChild(app.arguments());
    TestUploadRuns test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_upload_runs.moc"
