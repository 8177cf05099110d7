// The batch transfer to the national server, end to end against a real OpenSSH server on 127.0.0.1: the
// login box, the host-key check, the upload, the remote load behind a csh prompt, the report's download and
// the archive, the lock that keeps two workstations on one account apart, and the ways the transfer must stop
// with a clear message instead of reporting success.

#include "common/conndbsrc.h"
#include "common/entries/Ferrilow.h"
#include "modules/transfer/Ferrilow/yarbxfersrc.h"
#include "modules/transfer/Harrodel/uploadrunsrc.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/localport.h"
#include "support/smallvolume.h"
#include "support/sshpeer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <utime.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kSample = "2019-05-01\t0\tSITE 01\r\nnon-ASCII \xB5g/L \xE9t\xE9\r\n";
const QByteArray kResult = QByteArray("00010\t7.5\r\n").repeated(5000);  // larger than one SFTP write
const QByteArray kReport = "Record 1 loaded into YARBDB\r\n";
// The lock an upload holds in the account's upload folder; workstations of one account must agree on it.
const QString kLock = QStringLiteral("qwupload/.qwupload.lock");
const QString kBusy = QStringLiteral("Another upload to this account is running");
const QString kHolder = kLock + QStringLiteral("/holder");
// How long a program of its own may take to reach its loader before it counts as hung: seconds alone, but
// several times that beside a full run of the suite on a busy machine.
constexpr int kStepMs = 180000;

bool writeBatch(const QString& folder, const QByteArray& sample, const QByteArray& result)
{
    for (const auto& [name, bytes] : {std::pair{"qwsample", sample}, std::pair{"qwresult", result}}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// The batch in `folder` started as a run of the program folder of the moment, as the upload pump starts
// one before it hands the folder to the transfer: the transfer sends only such a batch.
bool beginRun(const QString& folder)
{
    try {
        harrodel::begin_run(open_local_db(), folder, {});
        return true;
    } catch (const std::exception& e) {
        qWarning() << "no run for" << folder << e.what();
        return false;
    }
}

}  // namespace

class TestTransferSftp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void uploadLoadAndDownload();
    void leftoverUpperCaseFolder();
    void twoWorkstationsOneAccount();
    void lockHeldElsewhere();
    void staleLockTakenOver();
    void cutRunLockTakenOverByItsWorkstation();
    void lockWithHolder_data();
    void lockWithHolder();
    void twoProgramFoldersOneWorkstation();
    void linksRefused_data();
    void linksRefused();
    void reportNotStoredLocally();
    void reportOnAFullVolume();
    void knownHostsOnASmallVolume_data();
    void knownHostsOnASmallVolume();
    void refusedBeforeUpload_data();
    void refusedBeforeUpload();
    void loginLeftWithoutUpload();
    void missingReportFails();
    void reportThatIsAPipe();
    void serverStoppedHalfWay();

private:
    // Answers the login box with `password` and runs the entry on `batchFolder` (empty: the test's own).
    int transfer(const QString& password, const QString& batchFolder = QString(), QString* shownServer = nullptr,
                 QString* shownPassword = nullptr);
    QString knownHostsFile() const { return m_program->file(QStringLiteral("yarb_known_hosts")); }
    void writeKnownHosts(const QString& line) const;
    // The program's settings and known server key for the server as it runs now (its port changes when it
    // is started again).
    void useServer() const;
    // Sets the locks of both places (the home's and the upload folder's) `seconds` back.
    void ageLocks(qint64 seconds) const;

    brixtest::SshPeer m_peer;
    // Another program of this workstation, running as long as the test does.
    QProcess m_otherProgram;
    std::unique_ptr<brixtest::TempProgram> m_program;
    std::unique_ptr<QTemporaryDir> m_batch;
};

void TestTransferSftp::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    m_otherProgram.start(QStringLiteral("/bin/sleep"), {QStringLiteral("3600")});
    QVERIFY(m_otherProgram.waitForStarted());
}

void TestTransferSftp::cleanupTestCase()
{
    m_otherProgram.kill();
    m_otherProgram.waitForFinished();
}

void TestTransferSftp::init()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    m_program.reset();  // the old program folder's end must not undo the new one's
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    useServer();
    m_batch = std::make_unique<QTemporaryDir>();
    QVERIFY(writeBatch(m_batch->path(), kSample, kResult));
    m_peer.setLoaderReport(kReport);
    QDir(m_peer.uploadFolder()).removeRecursively();
    // The run's own files in the home: its lock, the identity of its batch, the reports held for others.
    QDir(m_peer.home() + QStringLiteral("/.qwupload.lock")).removeRecursively();
    QDir(m_peer.home() + QStringLiteral("/.qwupload.held")).removeRecursively();
    QFile::remove(m_peer.home() + QStringLiteral("/.qwupload.run"));
    QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/args"));
    QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/delay"));
    m_peer.releaseLoader();
}

void TestTransferSftp::ageLocks(qint64 seconds) const
{
    const time_t when = ::time(nullptr) - static_cast<time_t>(seconds);
    const struct utimbuf times{when, when};
    for (const QString& lock : {m_peer.home() + QStringLiteral("/.qwupload.lock"), m_peer.home() + QLatin1Char('/') + kLock})
        if (QFileInfo::exists(lock))
            QVERIFY(::utime(lock.toLocal8Bit().constData(), &times) == 0);
}

void TestTransferSftp::useServer() const
{
    m_program->writeIni(QStringLiteral("[SolvaneDataPump]\r\nYarbServerName=%1\r\nYarbUserId=%2\r\nYarbPort=%3\r\n")
                            .arg(m_peer.host(), m_peer.user())
                            .arg(m_peer.port()));
}

void TestTransferSftp::writeKnownHosts(const QString& line) const
{
    QFile f(knownHostsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(line.toUtf8() + '\n');
}

int TestTransferSftp::transfer(const QString& password, const QString& batchFolder, QString* shownServer,
                               QString* shownPassword)
{
    brixtest::onModal(QStringLiteral("Tloginbox"), [=](QWidget* w) {
        auto* server = w->findChild<QLineEdit*>(QStringLiteral("Server"));
        auto* passwd = w->findChild<QLineEdit*>(QStringLiteral("passwd"));
        if (shownServer)
            *shownServer = server->text();
        if (shownPassword)
            *shownPassword = passwd->text();
        passwd->setText(password);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    const QString folder = batchFolder.isEmpty() ? m_batch->path() : batchFolder;
    // A run begun beforehand (a batch folder that is full by now) is carried as it is.
    const harrodel::UploadRun begun =
        harrodel::find_run(open_local_db(), harrodel::run_in_file(QDir(folder).filePath(harrodel::kRunFile)));
    if (!(begun.isOpen() && begun.state == harrodel::RunWritten) && !beginRun(folder))
        return 1;
    brix::Library lib(QStringLiteral("Ferrilow.dll"), QStringLiteral("Unable to Load Ferrilow.dll DLL"));
    auto fn = lib.entry<XFERQWBATCH2Yarb_t>("XFERQWBATCH2Yarb");
    // The batch folder as the upload pump passes it, without a trailing separator.
    return fn(1000, QStringLiteral("  ") + folder + QStringLiteral(" "));
}

// First contact: the user is shown the key's fingerprint and accepts it; old files in the upload folder go,
// its folders stay; the loader runs in the upload folder on byte-identical files, its report arrives as
// pomvist.txt, and the batch ends in ARCHIVE. The loader takes a few seconds before its report exists, so a
// marker taken from the echoed command line (instead of the command's output) would fetch no report.
void TestTransferSftp::uploadLoadAndDownload()
{
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/old_batch.txt"), "old"));
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/keep/inside.txt"), "kept"));
    QVERIFY(m_peer.putFile(QStringLiteral(".brixpeer/delay"), "4"));
    brixtest::MessageRecorder boxes;
    QString shownServer, shownPassword;
    const int loginsBefore = m_peer.logins();
    const int rc = transfer(m_peer.password(), QString(), &shownServer, &shownPassword);
    // The shell session, the upload's connection and the download's: every login costs a field laptop's
    // mobile link seconds.
    QCOMPARE(m_peer.logins() - loginsBefore, 3);
    QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/delay"));
    QCOMPARE(rc, -1);

    QCOMPARE(shownServer, m_peer.host());
    QCOMPARE(shownPassword, QString());
    QCOMPARE(boxes.messages.size(), 2);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Confirmation);
    QVERIFY2(boxes.messages.first().text.contains(QStringLiteral("SHA256:")), qPrintable(boxes.messages.first().text));
    QCOMPARE(boxes.messages.last().text, QStringLiteral("File successfully submitted to Fendle"));
    // The accepted key is known from now on.
    QVERIFY(QString::fromUtf8(brixtest::fileBytes(knownHostsFile())).contains(m_peer.knownHostsLine().section(QLatin1Char(' '), 2)));

    QCOMPARE(m_peer.loaderFolder(), m_peer.uploadFolder());
    QCOMPARE(m_peer.loaderArguments(), QStringLiteral("-data_to_update field -transaction_type any"));
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwresult")), kResult);
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), kReport);

    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload/old_batch.txt")));
    // Folders outlive the clearing of the upload folder; the archiving step then takes everything along.
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/keep/inside.txt")), QByteArray("kept"));
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/qwsample")), kSample);
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/qwresult")), kResult);
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/pomvist.txt")), kReport);
    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload/qwsample")));

    // The login box kept server and user id; the password is never written.
    const QString ini = m_program->readIni();
    QVERIFY(ini.contains(QStringLiteral("YarbUserId=") + m_peer.user()));
    QVERIFY(!ini.contains(m_peer.password()));
}

// The first command removes an upper-case QWUPLOAD left in the home folder. Removing it prints nothing, so
// csh's prompt stands on the line before the command's end mark ("yarb% __DPAD_"); the mark still counts.
void TestTransferSftp::leftoverUpperCaseFolder()
{
    writeKnownHosts(m_peer.knownHostsLine());
    QVERIFY(m_peer.putFile(QStringLiteral("QWUPLOAD/qwsample"), "an old batch"));
    brixtest::MessageRecorder boxes;
    const int rc = transfer(m_peer.password());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("File successfully submitted to Fendle")});
    QCOMPARE(rc, -1);
    QVERIFY(!m_peer.existsAt(QStringLiteral("QWUPLOAD")));
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), kReport);
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/qwsample")), kSample);
}

// Two uploads to one account at once. The second starts while the first one's loader runs: it finds the
// lock, says so and touches nothing, so the first run's batch and report stay whole. Both run from this one
// program here, so the lock names the second run's own workstation: a lock of a run still going is not taken
// over even so. Once the first run has ended, its lock is gone and the second run goes through with its own
// report.
void TestTransferSftp::twoWorkstationsOneAccount()
{
    writeKnownHosts(m_peer.knownHostsLine());
    const QByteArray firstReport = "Record 1 of the first workstation\r\n";
    const QByteArray secondReport = "Record 1 of the second workstation\r\n";
    const QByteArray secondSample = "2019-05-02\t0\tSITE 02\r\n";
    QTemporaryDir second;
    QVERIFY(writeBatch(second.path(), secondSample, "00010\t8.1\r\n"));
    m_peer.setLoaderReport(firstReport);
    // The first run's loader works until the second run has been refused, however long that takes.
    m_peer.holdLoader();

    brixtest::MessageRecorder boxes;
    int secondRc = 1;
    QTimer whileLoading;
    whileLoading.setInterval(50);
    connect(&whileLoading, &QTimer::timeout, this, [&] {
        if (!m_peer.loaderHeld())
            return;
        whileLoading.stop();
        secondRc = transfer(m_peer.password(), second.path());
        m_peer.releaseLoader();
    });
    whileLoading.start();
    const int firstRc = transfer(m_peer.password());
    whileLoading.stop();

    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().first().contains(kBusy), qPrintable(boxes.texts().first()));
    QCOMPARE(boxes.texts().last(), QStringLiteral("File successfully submitted to Fendle"));
    QCOMPARE(secondRc, 0);
    QCOMPARE(firstRc, -1);
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), firstReport);
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/pomvist.txt")), firstReport);
    QVERIFY(!QFile::exists(second.filePath(QStringLiteral("pomvist.txt"))));
    QVERIFY(!m_peer.existsAt(kLock));

    m_peer.setLoaderReport(secondReport);
    boxes.messages.clear();
    QCOMPARE(transfer(m_peer.password(), second.path()), -1);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("File successfully submitted to Fendle")});
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), secondSample);
    QCOMPARE(brixtest::fileBytes(second.filePath(QStringLiteral("pomvist.txt"))), secondReport);
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), firstReport);
    // The lock is neither left behind nor swept into the archive with the batch.
    QVERIFY(!m_peer.existsAt(kLock));
    QCOMPARE(QDir(m_peer.uploadFolder() + QStringLiteral("/ARCHIVE")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("pomvist.txt"), QStringLiteral("qwresult"), QStringLiteral("qwsample")}));
}

// A lock younger than an hour: another workstation's upload is under way. Nothing on the server changes, not
// even the upper-case folder the first command would remove, and the lock stays its owner's.
void TestTransferSftp::lockHeldElsewhere()
{
    writeKnownHosts(m_peer.knownHostsLine());
    QVERIFY(m_peer.putFolder(kLock, 50 * 60));
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/qwsample"), "their batch"));
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/pomvist.txt"), "their report"));
    QVERIFY(m_peer.putFile(QStringLiteral("QWUPLOAD/qwsample"), "an old batch"));
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().contains(kBusy), qPrintable(boxes.texts().first()));
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/qwsample")), QByteArray("their batch"));
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/pomvist.txt")), QByteArray("their report"));
    QCOMPARE(m_peer.fileAt(QStringLiteral("QWUPLOAD/qwsample")), QByteArray("an old batch"));
    QVERIFY(m_peer.existsAt(kLock));
    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload/qwresult")));
    QVERIFY(m_peer.loaderArguments().isEmpty());
    QVERIFY(!QFile::exists(m_batch->filePath(QStringLiteral("pomvist.txt"))));
}

// A lock over an hour old was left by an upload that broke off: it is taken over with a warning, and the
// run ends with no lock left.
void TestTransferSftp::staleLockTakenOver()
{
    writeKnownHosts(m_peer.knownHostsLine());
    QVERIFY(m_peer.putFolder(kLock, 61 * 60));
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/qwsample"), "a batch broken off"));
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), -1);
    QCOMPARE(boxes.messages.size(), 2);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Warning);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("taken over")), qPrintable(boxes.texts().first()));
    QCOMPARE(boxes.texts().last(), QStringLiteral("File successfully submitted to Fendle"));
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), kReport);
    QVERIFY(!m_peer.existsAt(kLock));
    QCOMPARE(QDir(m_peer.uploadFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("ARCHIVE")});
}

// The connection is cut while the loader runs (the server goes away), so the run cannot remove its lock: the
// message says that the lock was left, that this workstation takes it over, and when it lapses for the
// others. The lock names this workstation; once the server is back, the next upload from here takes the lock
// over at once instead of being refused for an hour, and goes through.
void TestTransferSftp::cutRunLockTakenOverByItsWorkstation()
{
    writeKnownHosts(m_peer.knownHostsLine());
    m_peer.stopServerDuringLoad();
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    QVERIFY(!m_peer.running());
    QVERIFY(m_peer.existsAt(kLock));
    const QString holder = QString::fromUtf8(m_peer.fileAt(kHolder));
    QVERIFY2(holder.contains(QStringLiteral("workstation=") + QSysInfo::machineHostName()), qPrintable(holder));
    // The run holds its lock in both places; it lapses with the later of the two.
    const QDateTime set = std::max(QFileInfo(m_peer.home() + QLatin1Char('/') + kLock).lastModified(),
                                   QFileInfo(m_peer.home() + QStringLiteral("/.qwupload.lock")).lastModified());
    const QString lapses = set.addSecs(3600).toString(QStringLiteral("MM/dd/yyyy HH:mm"));
    QCOMPARE(boxes.texts().size(), 1);
    const QString cut = boxes.texts().first();
    QVERIFY2(cut.startsWith(QStringLiteral("The national batch loader on 127.0.0.1 did not finish."))
                 && cut.contains(QStringLiteral("upload lock was left")) && cut.contains(QStringLiteral("lapses at ") + lapses),
             qPrintable(cut));

    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    useServer();
    writeKnownHosts(m_peer.knownHostsLine());
    // The cut run had started its loader, which may outlive it: its lock waits for the hour, also for this
    // very workstation and program.
    boxes.messages.clear();
    QCOMPARE(transfer(m_peer.password()), 0);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().first().startsWith(kBusy), qPrintable(boxes.texts().first()));
    ageLocks(61 * 60);
    boxes.messages.clear();
    QCOMPARE(transfer(m_peer.password()), -1);
    QCOMPARE(boxes.messages.size(), 2);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Warning);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("over an hour old"))
                 && boxes.texts().first().contains(QStringLiteral("taken over")),
             qPrintable(boxes.texts().first()));
    QCOMPARE(boxes.texts().last(), QStringLiteral("File successfully submitted to Fendle"));
    QCOMPARE(brixtest::fileBytes(m_batch->filePath(QStringLiteral("pomvist.txt"))), kReport);
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/ARCHIVE/qwsample")), kSample);
    QVERIFY(!m_peer.existsAt(kLock));
}

// A lock of ten minutes with a holder. It is taken over at once only when its run is provably over: it
// names this boot of this workstation and a program process that is gone. Any other lock refuses this
// upload and names who holds it and when it lapses: one of another workstation, one of a program on this
// workstation still running (a second program folder, a second user of the machine), one of another boot
// under this host name (started again since, or a laptop cloned from one image), one an earlier release
// wrote without naming its run, and a holder cut off while being written.
void TestTransferSftp::lockWithHolder_data()
{
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<int>("rc");
    QTest::addColumn<QString>("says");
    const QByteArray started = QDateTime::currentDateTimeUtc().addSecs(-600).toString(Qt::ISODate).toUtf8();
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const LockHolder me = this_run();
    auto holder = [&](const QByteArray& workstation, qint64 pid, const QString& processStart, const QString& boot) {
        return QByteArray("workstation=" + workstation + "\nstarted=" + started + "\nuser=ann\npid=" + QByteArray::number(pid)
                          + "\nprocess_start=" + processStart.toUtf8() + "\nboot=" + boot.toUtf8() + "\nrun=r-1\n");
    };
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ended.waitForStarted();
    const qint64 endedPid = ended.processId();
    ended.waitForFinished();
    const qint64 running = m_otherProgram.processId();
    QTest::newRow("another workstation") << holder("FIELD-PC-07", 4711, QStringLiteral("99"), me.boot) << 0
                                         << QStringLiteral("the workstation FIELD-PC-07 (user ann, program process 4711) began an upload");
    QTest::newRow("this workstation, its program running")
        << holder(here.toUpper(), running, process_start(running), me.boot) << 0
        << QStringLiteral("(user ann, program process %1) began an upload").arg(running);
    QTest::newRow("this workstation, earlier release") << QByteArray("workstation=" + here + "\nstarted=" + started + "\n") << 0
                                                       << kBusy;
    QTest::newRow("this workstation, its program gone") << holder(here, endedPid, QStringLiteral("12345"), me.boot) << -1
                                                        << QStringLiteral("its program is no longer running");
    // Started again since, or a laptop cloned from the same image: only the hour tells.
    QTest::newRow("this host name, another boot")
        << holder(here, running, process_start(running), QStringLiteral("00000000-0000-0000-0000-000000000000")) << 0
        << kBusy;
    QTest::newRow("holder cut off") << QByteArray("workstation=" + here + "\nstar") << 0 << kBusy;
}

void TestTransferSftp::lockWithHolder()
{
    QFETCH(QByteArray, holder);
    QFETCH(int, rc);
    QFETCH(QString, says);
    writeKnownHosts(m_peer.knownHostsLine());
    QVERIFY(m_peer.putFile(kHolder, holder));
    QVERIFY(m_peer.putFolder(kLock, 10 * 60));
    QVERIFY(m_peer.putFile(QStringLiteral("qwupload/qwsample"), "their batch"));
    const QDateTime set = QFileInfo(m_peer.home() + QLatin1Char('/') + kLock).lastModified();
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), rc);
    QVERIFY(!boxes.texts().isEmpty());
    const QString first = boxes.texts().first();
    QVERIFY2(first.contains(says), qPrintable(first));
    if (rc == 0) {
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(first.startsWith(kBusy), qPrintable(first));
        QVERIFY2(first.contains(set.addSecs(3600).toString(QStringLiteral("MM/dd/yyyy HH:mm"))), qPrintable(first));
        QCOMPARE(m_peer.fileAt(kHolder), holder);
        QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/qwsample")), QByteArray("their batch"));
        QVERIFY(m_peer.loaderArguments().isEmpty());
    } else {
        QCOMPARE(boxes.texts().last(), QStringLiteral("File successfully submitted to Fendle"));
        QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
        QVERIFY(!m_peer.existsAt(kLock));
    }
}

// The loader ran but its report cannot be stored in the batch folder (a folder stands where it goes): the
// message says so and names where the report stays on the server, out of reach of the next run's clearing.
void TestTransferSftp::reportNotStoredLocally()
{
    writeKnownHosts(m_peer.knownHostsLine());
    QVERIFY(QDir(m_batch->path()).mkdir(QStringLiteral("pomvist.txt")));
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    const QStringList kept = QDir(m_peer.uploadFolder() + QStringLiteral("/ARCHIVE")).entryList({QStringLiteral("pomvist*")});
    QCOMPARE(kept.size(), 1);
    const QString remote = m_peer.uploadFolder() + QStringLiteral("/ARCHIVE/") + kept.first();
    QCOMPARE(brixtest::fileBytes(remote), kReport);
    QVERIFY(!boxes.texts().isEmpty());
    const QString text = boxes.texts().first();
    QVERIFY2(text.contains(QStringLiteral("loader ran")) && text.contains(remote), qPrintable(text));
    QCOMPARE(boxes.texts().filter(QStringLiteral("Fendle")).size(), 0);
    QVERIFY(!m_peer.existsAt(kLock));
}

// The batch folder's volume is full when the report comes back: the download is refused whole (no empty or
// cut report under its name for the pump to read) and the user is told why and where the report stays.
void TestTransferSftp::reportOnAFullVolume()
{
    writeKnownHosts(m_peer.knownHostsLine());
    brixtest::SmallVolume volume(512 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    QVERIFY(writeBatch(volume.path(), kSample, kResult));
    QVERIFY(beginRun(volume.path()));
    QVERIFY(volume.leaveFree(0));
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password(), volume.path()), 0);
    QVERIFY(!QFileInfo::exists(volume.filePath(QStringLiteral("pomvist.txt"))));
    const QStringList kept = QDir(m_peer.uploadFolder() + QStringLiteral("/ARCHIVE")).entryList({QStringLiteral("pomvist*")});
    QCOMPARE(kept.size(), 1);
    QVERIFY(!boxes.texts().isEmpty());
    const QString text = boxes.texts().first();
    QVERIFY2(text.contains(QStringLiteral("No space left on device")) && text.contains(kept.first()), qPrintable(text));
    QVERIFY(!m_peer.existsAt(kLock));
}

// The key accepted on first contact is recorded in a known-hosts file that lies on a volume with no room,
// with room for part of the new line, or with room enough. Without room the old lines stay byte for byte (no
// cut line that would spoil every later entry), the user is told, and nothing is uploaded; with room the
// line is added whole. Either way the user is asked once for the whole transfer, not once per connection.
void TestTransferSftp::knownHostsOnASmallVolume_data()
{
    QTest::addColumn<qint64>("free");  // bytes left free on the volume before the transfer; -1: room enough
    QTest::newRow("full") << qint64(0);
    QTest::newRow("room for part of the line") << qint64(4096);
    QTest::newRow("room") << qint64(-1);
}

void TestTransferSftp::knownHostsOnASmallVolume()
{
    QFETCH(qint64, free);
    brixtest::SmallVolume volume(256 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    const QString known = volume.filePath(QStringLiteral("yarb_known_hosts"));
    // Earlier entries of other servers: 4,050 bytes, one page of the volume, that the new line takes past it.
    QByteArray old;
    for (int i = 0; old.size() < 3900; ++i)
        old += QStringLiteral("[192.0.2.%1]:2222 ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFakeKeyOfAnotherServerNumber%2xx\n")
                   .arg(i % 250).arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    old += "# " + QByteArray(4050 - old.size() - 3, '-') + "\n";
    QCOMPARE(old.size(), 4050);
    {
        QFile f(known);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    m_program->writeIni(QStringLiteral("[SolvaneDataPump]\r\nYarbServerName=%1\r\nYarbUserId=%2\r\nYarbPort=%3\r\n"
                                       "YarbKnownHosts=%4\r\n")
                            .arg(m_peer.host(), m_peer.user())
                            .arg(m_peer.port())
                            .arg(known));
    if (free >= 0)
        QVERIFY(volume.leaveFree(free));

    brixtest::MessageRecorder boxes;
    const int rc = transfer(m_peer.password());
    QList<brix::ui::MessageRecord> questions;
    for (const auto& m : boxes.messages)
        if (m.kind == brix::ui::MsgKind::Confirmation)
            questions << m;
    QCOMPARE(questions.size(), 1);
    const QByteArray now = brixtest::fileBytes(known);
    if (free >= 0) {
        QCOMPARE(rc, 0);
        QCOMPARE(now, old);
        const QString said = boxes.texts().last();
        QVERIFY2(said.contains(QStringLiteral("could not be recorded")) && said.contains(QStringLiteral("No space left on device")),
                 qPrintable(said));
        QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload")));
        QVERIFY(m_peer.loaderArguments().isEmpty());
    } else {
        QCOMPARE(rc, -1);
        QVERIFY(now.startsWith(old));
        const QByteArray added = now.mid(old.size());
        QVERIFY2(added.endsWith('\n') && added.count('\n') == 1, added.constData());
        QVERIFY2(QString::fromUtf8(added).contains(m_peer.knownHostsLine().section(QLatin1Char(' '), 1)), added.constData());
        QCOMPARE(boxes.texts().last(), QStringLiteral("File successfully submitted to Fendle"));
    }
}

// Refused before anything reaches the server: a first-contact key the user declines, a key that changed since
// it was accepted (no question asked: an impostor's key must not be offered for acceptance), a wrong password.
void TestTransferSftp::refusedBeforeUpload_data()
{
    QTest::addColumn<int>("knownHosts");  // 0 none, 1 the server's key, 2 another key for the same server
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("closedPort");  // the settings name a port nothing listens on
    // The line on what to check next; the host-key refusals say themselves what to do.
    QTest::addColumn<QString>("check");
    QTest::newRow("unknown key declined") << 0 << false << true << QStringLiteral("was not accepted") << false << QString();
    QTest::newRow("changed key") << 2 << true << true << QStringLiteral("has changed") << false << QString();
    QTest::newRow("wrong password") << 1 << true << false << QStringLiteral("refused the user id or the password") << false
                                    << QStringLiteral("What to check: the user id \"{user}\" and the password typed in the login box");
    QTest::newRow("nothing at the port") << 1 << true << true << QStringLiteral("Failed to connect to") << true
                                         << QStringLiteral("What to check: the server name \"{host}\" in the login box, the port {port}");
}

void TestTransferSftp::refusedBeforeUpload()
{
    QFETCH(int, knownHosts);
    QFETCH(bool, answerYes);
    QFETCH(bool, rightPassword);
    QFETCH(QString, says);
    QFETCH(bool, closedPort);
    QFETCH(QString, check);
    int port = m_peer.port();
    if (closedPort) {
        port = brixtest::freeLocalPort();
        QVERIFY(port > 0);
        m_program->writeIni(QStringLiteral("[SolvaneDataPump]\r\nYarbServerName=%1\r\nYarbUserId=%2\r\nYarbPort=%3\r\n")
                                .arg(m_peer.host(), m_peer.user())
                                .arg(port));
    }
    if (knownHosts == 1)
        writeKnownHosts(m_peer.knownHostsLine());
    if (knownHosts == 2)
        writeKnownHosts(m_peer.otherKnownHostsLine());
    auto known = [this] { return QFile::exists(knownHostsFile()) ? brixtest::fileBytes(knownHostsFile()) : QByteArray("(none)"); };
    const QByteArray knownBefore = known();

    brixtest::MessageRecorder boxes(answerYes ? QMessageBox::Ok : QMessageBox::No);
    const int rc = transfer(rightPassword ? m_peer.password() : m_peer.password() + QStringLiteral("x"));
    QCOMPARE(rc, 0);

    const QStringList texts = boxes.texts();
    QVERIFY2(!texts.isEmpty() && texts.last().contains(says), qPrintable(texts.join(QStringLiteral(" | "))));
    if (check.isEmpty())
        QVERIFY2(!texts.last().contains(QStringLiteral("What to check")), qPrintable(texts.last()));
    else
        QVERIFY2(texts.last().contains(QString(check)
                                                   .replace(QStringLiteral("{host}"), m_peer.host())
                                                   .replace(QStringLiteral("{user}"), m_peer.user())
                                                   .replace(QStringLiteral("{port}"), QString::number(port))), qPrintable(texts.last()));
    QCOMPARE(texts.filter(QStringLiteral("Fendle")).size(), 0);
    QCOMPARE(boxes.messages.size(), knownHosts == 0 ? 2 : 1);  // the question only on first contact
    QCOMPARE(known(), knownBefore);
    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload")));
    QVERIFY(!QFile::exists(m_batch->filePath(QStringLiteral("pomvist.txt"))));
}

void TestTransferSftp::loginLeftWithoutUpload()
{
    writeKnownHosts(m_peer.knownHostsLine());
    brixtest::MessageRecorder boxes;
    brixtest::onModal(QStringLiteral("Tloginbox"), [](QWidget* w) { brixtest::cancelModal(w); });
    brix::Library lib(QStringLiteral("Ferrilow.dll"), QStringLiteral("Unable to Load Ferrilow.dll DLL"));
    QCOMPARE(lib.entry<XFERQWBATCH2Yarb_t>("XFERQWBATCH2Yarb")(1000, m_batch->path()), 0);
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload")));
}

// A loader that leaves no report: nothing shows that the batch was loaded, so the transfer fails and the
// batch stays in the upload folder instead of being archived.
void TestTransferSftp::missingReportFails()
{
    writeKnownHosts(m_peer.knownHostsLine());
    m_peer.setLoaderReport(QByteArray());
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    const QStringList texts = boxes.texts();
    QVERIFY2(!texts.isEmpty() && texts.first().contains(QStringLiteral("no load report")), qPrintable(texts.join(QStringLiteral(" | "))));
    QCOMPARE(texts.filter(QStringLiteral("Fendle")).size(), 0);
    QVERIFY(!QFile::exists(m_batch->filePath(QStringLiteral("pomvist.txt"))));
    QCOMPARE(m_peer.fileAt(QStringLiteral("qwupload/qwsample")), kSample);
}

// A named pipe called like a report in the upload folder, the loader leaving none: it is never opened (the
// server's reading of it would wait for a writer for good); the transfer fails naming it.
void TestTransferSftp::reportThatIsAPipe()
{
    writeKnownHosts(m_peer.knownHostsLine());
    m_peer.setLoaderReport(QByteArray());
    QVERIFY(m_peer.putFolder(QStringLiteral("qwupload")));
    const QString pipe = m_peer.uploadFolder() + QStringLiteral("/pomvist.txt");
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0666) == 0);
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    const QString said = boxes.texts().join(QStringLiteral(" | "));
    QVERIFY2(said.contains(QStringLiteral("no load report")) && said.contains(QStringLiteral("not regular files"))
                 && said.contains(pipe),
             qPrintable(said));
    QVERIFY(!QFile::exists(m_batch->filePath(QStringLiteral("pomvist.txt"))));
}

// The server goes away while the loader runs: the transfer fails with a message naming the lost connection
// and brings no report.
void TestTransferSftp::serverStoppedHalfWay()
{
    writeKnownHosts(m_peer.knownHostsLine());
    m_peer.stopServerDuringLoad();
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    QVERIFY(!m_peer.running());
    const QStringList texts = boxes.texts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral("The national batch loader on 127.0.0.1 did not finish.")),
             qPrintable(texts.first()));
    QVERIFY2(texts.first().contains(QStringLiteral("What to check: the network connection to 127.0.0.1")), qPrintable(texts.first()));
    QVERIFY(!QFile::exists(m_batch->filePath(QStringLiteral("pomvist.txt"))));
    // The files had arrived before the server went away.
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
}

// Two program folders on one workstation (two users of one PC, or a copy of the program beside another),
// each its own process: while the first one's loader runs, the second one's upload is refused and told
// which workstation, user and program process holds the lock. Then the first program is killed while its
// loader runs: its lock names a process that is gone, so the next upload here takes it over at once instead
// of waiting for the hour.
void TestTransferSftp::twoProgramFoldersOneWorkstation()
{
    writeKnownHosts(m_peer.knownHostsLine());
    QTemporaryDir otherFolder;
    QTemporaryDir otherBatch;
    QVERIFY(writeBatch(otherBatch.path(), "2019-05-03\t0\tSITE 03\r\n", "00010\t6.9\r\n"));
    auto prepareOther = [&] {
        QFile ini(otherFolder.filePath(QStringLiteral("brix7.ini")));
        QFile known(otherFolder.filePath(QStringLiteral("yarb_known_hosts")));
        return ini.open(QIODevice::WriteOnly)
               && ini.write(QStringLiteral("[SolvaneDataPump]\r\nYarbServerName=%1\r\nYarbUserId=%2\r\nYarbPort=%3\r\n")
                                .arg(m_peer.host(), m_peer.user())
                                .arg(m_peer.port())
                                .toUtf8()) > 0
               && known.open(QIODevice::WriteOnly) && known.write(m_peer.knownHostsLine().toUtf8() + '\n') > 0;
    };
    QVERIFY(prepareOther());
    auto startOther = [&](QProcess& other) {
        QFile::remove(m_peer.home() + QStringLiteral("/.brixpeer/args"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
        other.setProcessEnvironment(env);
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--transfer-child"), otherFolder.path() + QLatin1Char('/'), otherBatch.path(), m_peer.password()});
        return other.waitForStarted(-1)
               && QTest::qWaitFor([&] { return m_peer.loaderHeld() || other.state() == QProcess::NotRunning; }, kStepMs)
               && other.state() != QProcess::NotRunning;
    };

    // Each run's loader works until this test has done what it does meanwhile, however long that takes.
    m_peer.holdLoader();
    QProcess first;
    QVERIFY(startOther(first));
    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    QCOMPARE(boxes.texts().size(), 1);
    const QString refused = boxes.texts().first();
    QVERIFY2(refused.startsWith(kBusy) && refused.contains(QStringLiteral("program process %1").arg(first.processId())),
             qPrintable(refused));
    m_peer.releaseLoader();
    QVERIFY(first.waitForFinished(kStepMs));
    const QString firstSaid = QString::fromUtf8(first.readAllStandardOutput());
    QVERIFY2(first.exitCode() == 0 && firstSaid.contains(QStringLiteral("File successfully submitted to Fendle")), qPrintable(firstSaid));
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), QByteArray("2019-05-03\t0\tSITE 03\r\n"));
    QVERIFY(!m_peer.existsAt(kLock));

    QProcess killed;
    m_peer.holdLoader();
    QVERIFY(startOther(killed));
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(10000));
    // Its loader goes with the server, which comes back at once.
    m_peer.stop();
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    useServer();
    writeKnownHosts(m_peer.knownHostsLine());
    m_peer.releaseLoader();
    QVERIFY(m_peer.existsAt(kLock));
    // Its loader had been started: the lock waits for the hour although its program is gone.
    boxes.messages.clear();
    QCOMPARE(transfer(m_peer.password()), 0);
    QVERIFY2(boxes.texts().value(0).startsWith(kBusy), qPrintable(boxes.texts().join(u'|')));
    ageLocks(61 * 60);
    boxes.messages.clear();
    QCOMPARE(transfer(m_peer.password()), -1);
    QCOMPARE(boxes.messages.size(), 2);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Warning);
    QVERIFY2(boxes.texts().first().contains(QStringLiteral("over an hour old")), qPrintable(boxes.texts().first()));
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), kSample);
    QVERIFY(!m_peer.existsAt(kLock));
}

// A symbolic link where a run keeps an entry of its own in the home or the upload folder (one an intruder or
// a mistake put there): the upload is refused before anything on the server changes, and the message names
// the link and says that it must be removed on the server. Nothing is followed, listed or removed through it:
// an hour-old lock that was a link to a folder outside the home once had that folder emptied.
void TestTransferSftp::linksRefused_data()
{
    QTest::addColumn<QString>("link");  // in the home
    QTest::addColumn<bool>("toFolder");  // the link leads to the outside folder, else to a file in it
    const QString held = QStringLiteral(".qwupload.held/0f0f0f0f-0000-4000-8000-000000000001");
    QTest::newRow("the lock, over an hour old") << QStringLiteral(".qwupload.lock") << true;
    QTest::newRow("the lock's holder") << QStringLiteral(".qwupload.lock/holder") << false;
    QTest::newRow("the lock of the release before") << QStringLiteral("qwupload/.qwupload.lock") << true;
    QTest::newRow("the identity") << QStringLiteral(".qwupload.run") << false;
    QTest::newRow("the held reports") << QStringLiteral(".qwupload.held") << true;
    QTest::newRow("a held run's folder") << held << true;
    QTest::newRow("a held report") << held + QStringLiteral("/report") << false;
}

void TestTransferSftp::linksRefused()
{
    QFETCH(QString, link);
    QFETCH(bool, toFolder);
    writeKnownHosts(m_peer.knownHostsLine());
    // A folder outside the home that the account may change, as a shared folder on a server would be.
    QTemporaryDir outside;
    QVERIFY(QFile::setPermissions(outside.path(), QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadOwner
                                                      | QFile::WriteOwner | QFile::ExeOwner));
    const QString kept = outside.filePath(QStringLiteral("holder"));
    {
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("someone else's file\n") > 0);
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    }
    const QString at = m_peer.home() + QLatin1Char('/') + link;
    const QString parent = QFileInfo(link).path();
    if (parent != QLatin1String("."))
        QVERIFY(m_peer.putFolder(parent));
    QVERIFY(QFile::link(toFolder ? outside.path() : kept, at));
    // Removed here whatever the outcome: the next function's clearing of the home would follow it.
    const auto unlink = qScopeGuard([&] { QFile::remove(at); });
    // The link itself an hour old, as a lock left by a run that broke off.
    const struct timespec old[2]{{::time(nullptr) - 61 * 60, 0}, {::time(nullptr) - 61 * 60, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(at).constData(), old, AT_SYMLINK_NOFOLLOW) == 0);

    brixtest::MessageRecorder boxes;
    QCOMPARE(transfer(m_peer.password()), 0);
    QCOMPARE(boxes.texts().size(), 1);
    const QString said = boxes.texts().first();
    QVERIFY2(said.contains(at) && said.contains(QStringLiteral("Nothing was changed on the server"))
                 && said.contains(QStringLiteral("must be removed on the server")),
             qPrintable(said));
    QVERIFY(QFileInfo(at).isSymLink());
    QCOMPARE(brixtest::fileBytes(kept), QByteArray("someone else's file\n"));
    QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("holder")});
    QVERIFY(m_peer.loaderArguments().isEmpty());
    QVERIFY(!m_peer.existsAt(QStringLiteral("qwupload/qwsample")));
}

// "--transfer-child <program folder> <batch folder> <password>": one transfer from another program folder, in
// a process of its own; what it said goes to standard output, and it exits 0 when the transfer succeeded.
int transferChild(const QStringList& args)
{
    brix::setProgramFilePathForTesting(args.at(2) + QStringLiteral("brix7"));
    if (!QFile::exists(args.at(2) + QStringLiteral("brix7_db.accdb")) && !brixtest::makeProgramDatabase())
        return 2;
    if (!beginRun(args.at(3)))
        return 2;
    brixtest::MessageRecorder boxes;
    const QString password = args.at(4);
    brixtest::onModal(QStringLiteral("Tloginbox"), [password](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(password);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    }, kStepMs);
    brix::Library lib(QStringLiteral("Ferrilow.dll"), QStringLiteral("Unable to Load Ferrilow.dll DLL"));
    const int rc = lib.entry<XFERQWBATCH2Yarb_t>("XFERQWBATCH2Yarb")(1000, args.at(3));
    QFile out;
    if (out.open(stdout, QIODevice::WriteOnly))
        out.write(boxes.texts().join(QStringLiteral("\n")).toUtf8() + '\n');
    return rc == -1 ? 0 : 1;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--transfer-child") && app.arguments().size() == 5)
        return transferChild(app.arguments());
    TestTransferSftp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return brixtest::execPart(&test, argc, argv);
}
#include "test_transfer_sftp.moc"
