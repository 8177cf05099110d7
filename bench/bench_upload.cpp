// What one direct upload costs the user and the national server: a field laptop's click on "AUTO LOAD TO
// YARB" with 5 new samples, driven as a user would (the login box answered, the load report's preview
// closed), against the tests' own OpenSSH server and its stand-in loader (tests/support/sshpeer.h). Each
// click is a program of its own, as the upload is for a user; each click has 5 new samples, so that it has a
// batch. Beside the time stand the logins the server accepted during the click (each one a key exchange and
// a password check on the national server) and what the click cannot go below: the transfer's fixed pauses
// and the loader's own work. Needs root: the server makes a throwaway account.
//
//   build/benchbin/bench_upload [clicks]    prints each click and the medians (goal: at most 3 SSH logins)

#include "common/conndbsrc.h"
#include "common/entries/Harrodel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/process.h"
#include "platform/ui/messagebox.h"
#include "support/brixtest.h"
#include "support/sshpeer.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// The control centre's usual list: the samples new or changed since their last batch.
const QString kUsualList = QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, ProcessStatus FROM qw_sample"
                                          " WHERE ProcessStatus IN (1, 2, 5) ORDER BY qw_sample_id");
constexpr int kSamplesPerClick = 5;
// A click that has not ended by then hangs; a fault-free one takes seconds.
constexpr int kClickMs = 300000;
// The transfer's own waits in a fault-free click: before the report's size is read, one poll at least until
// two readings agree, and before the batch is archived.
constexpr int kFixedPausesMs = 3000 + 500 + 5000;
const QString kSubmitted = QStringLiteral("File successfully submitted to Fendle");

// A program folder with a database of its own and the server in its settings: a field laptop.
class Laptop {
public:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    bool make(const brixtest::SshPeer& peer)
    {
        brix::setProgramFilePathForTesting(folder() + QStringLiteral("brix7"));
        QFile ini(folder() + QStringLiteral("brix7.ini"));
        QFile known(folder() + QStringLiteral("yarb_known_hosts"));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || ini.write(QStringLiteral("[BRIX_DATAPUMP]\r\nBRIXBatchPath=%1batch\r\n[SolvaneDataPump]\r\nYarbServerName=%2\r\n"
                                        "YarbUserId=%3\r\nYarbPort=%4\r\n")
                             .arg(folder(), peer.host(), peer.user())
                             .arg(peer.port())
                             .toUtf8()) < 0
            || !known.open(QIODevice::WriteOnly | QIODevice::Truncate) || known.write(peer.knownHostsLine().toUtf8() + '\n') < 0)
            return false;
        ini.close();
        known.close();
        if (!brixtest::makeProgramDatabase())
            return false;
        const brix::db::Connection c = open_local_db();
        c.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '01234567', 'Test creek')"));
        m_siteId = int(c.lastInsertId());
        return true;
    }
    // New samples (status 1), an hour apart from every sample before them, so that no two share a begin.
    QList<int> addSamples(int count)
    {
        const brix::db::Connection c = open_local_db();
        QList<int> ids;
        for (int i = 0; i < count; ++i, ++m_made) {
            const QDateTime begin = QDateTime(QDate(2014, 6, 1), QTime(9, 30)).addSecs(3600LL * m_made);
            c.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus)"
                                  " VALUES (1, :site, :start, 'WS', 1)"),
                   {{QStringLiteral("site"), m_siteId}, {QStringLiteral("start"), begin.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
            ids << int(c.lastInsertId());
        }
        return ids;
    }
    int loaded(const QList<int>& ids) const
    {
        const brix::db::Connection c = open_local_db();
        int n = 0;
        for (int id : ids)
            n += c.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}}).toInt() == 3;
        return n;
    }

private:
    QTemporaryDir m_dir;
    int m_siteId = 0;
    int m_made = 0;
};

struct Click {
    qint64 ms = -1;      // from the click to the form's return, measured by the clicking program
    int logins = 0;      // accepted by the server while the clicking program ran
    qint64 loaderMs = -1;
};

template <typename T>
T median(QList<T> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

// "--click <program folder> <password>": one click of the upload form's direct upload from that program
// folder. Every message box goes to standard output as "said <text>" (percent-encoded), the click's time
// as "click <ms>".
int clickOnce(const QString& folder, const QString& password)
{
    brix::setProgramFilePathForTesting(folder + QStringLiteral("brix7"));
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
        out.write("said " + r.text.toUtf8().toPercentEncoding() + '\n');
        out.flush();
        if (r.buttons.testFlag(QMessageBox::Ok))
            return QMessageBox::Ok;
        // A question has no place in a fault-free click: the cautious answer, and the parent reports it.
        if (r.buttons.testFlag(QMessageBox::No))
            return QMessageBox::No;
        return QMessageBox::StandardButton(int(r.buttons) & -int(r.buttons));
    });
    QElapsedTimer clicked;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(password);
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, kClickMs);
        brixtest::ModalWait preview;
        preview.what = QStringLiteral("the load report's preview");
        preview.matches = [](QWidget* d) { return d->inherits("QPrintPreviewDialog"); };
        preview.act = [](QWidget* d) { static_cast<QDialog*>(d)->reject(); };
        preview.deadlineMs = kClickMs;
        preview.mustComeUp = false;
        brixtest::waitForModal(preview);
        clicked.start();
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, kClickMs);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    lib.entry<qwupload_t>("qwupload")(0, 0, kUsualList);
    out.write("click " + QByteArray::number(clicked.isValid() ? clicked.elapsed() : -1) + '\n');
    out.flush();
    return 0;
}

// One click in a program of its own; what it said goes to `said`. False when it did not end by itself.
bool runClick(const Laptop& laptop, const brixtest::SshPeer& peer, Click& click, QStringList& said, QByteArray& errors)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), brixtest::offscreenPlatform());
    run.setProcessEnvironment(env);
    const int before = peer.logins();
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--click"), laptop.folder(), peer.password()});
    if (!run.waitForStarted(10000) || !run.waitForFinished(kClickMs)) {
        run.kill();
        run.waitForFinished(10000);
        errors = run.readAllStandardError();
        return false;
    }
    click.logins = peer.logins() - before;
    click.loaderMs = peer.loaderMs();
    errors = run.readAllStandardError();
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        if (line.startsWith("said "))
            said << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5)));
        else if (line.startsWith("click "))
            click.ms = line.mid(6).toLongLong();
    }
    return run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--click") && args.size() == 4)
        return clickOnce(args.at(2), args.at(3));
    QTextStream out(stdout);
    bool given = false;
    const int clicks = args.size() > 1 ? args.at(1).toInt(&given) : 5;
    if ((args.size() > 1 && !given) || clicks < 1) {
        out << "usage: bench_upload [clicks]   (5 unless told)\n";
        return 1;
    }

    brixtest::SshPeer peer;
    if (!peer.start()) {
        out << "the SSH test server could not be started: " << peer.error() << "\n";
        return 1;
    }
    peer.setLoaderReportsOnBatch();
    Laptop laptop;
    if (!laptop.make(peer)) {
        out << "the laptop's program folder could not be made\n";
        return 1;
    }

    QList<qint64> times;
    QList<int> logins;
    QList<qint64> loader;
    for (int i = 1; i <= clicks; ++i) {
        const QList<int> samples = laptop.addSamples(kSamplesPerClick);
        Click click;
        QStringList said;
        QByteArray errors;
        const bool ended = runClick(laptop, peer, click, said, errors);
        const int loaded = laptop.loaded(samples);
        // Only a fault-free click counts: every sample of its batch loaded and the submission said.
        if (!ended || click.ms < 0 || loaded != kSamplesPerClick || !said.contains(kSubmitted)) {
            out << "click " << i << " was not fault-free (" << loaded << " of " << kSamplesPerClick
                << " samples loaded); it said:\n  " << said.join(QStringLiteral("\n  ")) << "\n"
                << QString::fromLocal8Bit(errors);
            return 1;
        }
        times << click.ms;
        logins << click.logins;
        loader << click.loaderMs;
        out << "click " << i << ": " << click.ms << " ms, " << click.logins << " SSH logins, loader " << click.loaderMs
            << " ms\n";
        out.flush();
    }

    const qint64 ms = median(times);
    const int login = median(logins);
    const qint64 loaderMs = median(loader);
    out << "medians of " << clicks << " clicks: " << ms << " ms, " << login << " SSH logins (goal: at most 3), loader "
        << loaderMs << " ms\n"
        << "fixed pauses of the transfer " << kFixedPausesMs << " ms (3 s before the report's size, at least one 500 ms poll, 5 s"
        << " before archiving) + loader " << loaderMs << " ms = " << kFixedPausesMs + loaderMs << " ms; the click beyond them "
        << ms - kFixedPausesMs - loaderMs << " ms\n";
    brix::db::closeAllConnections();
    brix::setProgramFilePathForTesting(QString());
    return login <= 3 ? 0 : 2;
}
