// The upload form through its entry: settings, the batch-files-only way and what a run clears from the
// batch folder, the e-mail way against a real SMTP server on 127.0.0.1, a direct upload whose transfer
// library cannot be loaded, and what the batch writer reports (refused samples, its failure) shown with the
// form's own messages.

#include "common/entries/Harrodel.h"
#include "common/entries/Jorvelle.h"
#include "genqwbatchsrc.h"
#include "platform/ini/inifile.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"
#include "support/longtext.h"
#include "support/pipewriter.h"
#include "support/smtppeer.h"
#include "support/tabwalk.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QProcess>
#include <QTableView>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

class TestDataPump : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void settingsDefaults();
    void activeTab_data();
    void activeTab();
    void batchFilesOnly();
    void writerLeftovers();
    void reportNotRegular_data();
    void reportNotRegular();
    void emptyList();
    void emailSent();
    void emailWithoutServer();
    void emailRefused_data();
    void emailRefused();
    void directUploadWithoutTransfer();
    void writerReport_data();
    void writerReport();
    void batchFail();
    void listParameters();
    void listParametersByPosition();
    void tabLeavesTheList();
    void longTextKeepsTheWidth_data();
    void longTextKeepsTheWidth();

private:
    int addSample(int type, int status);
    int status(int id) const;
    QString listOf(const QList<int>& ids) const;
    // Opens the form through qwupload and runs `act` on it; the form is closed afterwards if still open.
    void runForm(const QString& sql, const std::function<void(QDialog*)>& act, double start = 0, double end = 0);
    QString batchFolder() const { return m_program->file(QStringLiteral("out")); }
    static QString iniValue(const QString& ini, const QString& key);

    std::unique_ptr<brixtest::TempProgram> m_program;
    int m_site = 0;
};

void TestDataPump::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    QVERIFY(m_program->installTestLibraries({}));
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '01234567', 'Test creek')"));
    m_site = int(db.lastInsertId());
}

void TestDataPump::init()
{
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
    m_program->writeIni(QString());
    QDir(batchFolder()).removeRecursively();
}

int TestDataPump::addSample(int type, int status)
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus,"
                           " FieldID) VALUES (:t, :site, '2012-03-05 14:07:00', 'WS', :status, 'F-1')"),
            {{QStringLiteral("t"), type}, {QStringLiteral("site"), m_site}, {QStringLiteral("status"), status}});
    const int id = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:id, '00003', '1')"),
            {{QStringLiteral("id"), id}});
    return id;
}

int TestDataPump::status(int id) const
{
    return m_program->db()
        .scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
        .toInt();
}

QString TestDataPump::listOf(const QList<int>& ids) const
{
    QStringList s;
    for (int id : ids)
        s << QString::number(id);
    return QStringLiteral("SELECT qw_sample.qw_sample_id, qw_sample.qw_samp_ty_cd, qw_sample.ProcessStatus,"
                          " qw_sample.yarb_er_stat_cd, qw_sample.FieldID, sitefile.station_nm,"
                          " strftime('%m/%d/%Y %H:%M', qw_sample.sample_start_dt) AS sample_start_dt_info,"
                          " sitefile.agency_cd || ' ' || sitefile.site_no AS site_info"
                          " FROM qw_sample INNER JOIN sitefile ON qw_sample.site_id = sitefile.site_id"
                          " WHERE qw_sample.qw_sample_id IN (%1) ORDER BY qw_sample.qw_sample_id")
        .arg(s.join(u','));
}

void TestDataPump::runForm(const QString& sql, const std::function<void(QDialog*)>& act, double start, double end)
{
    bool seen = false;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        seen = true;
        auto* form = qobject_cast<QDialog*>(w);
        act(form);
        if (form->isVisible())
            form->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    auto fn = lib.entry<qwupload_t>("qwupload");
    QVERIFY(fn);
    QCOMPARE(fn(start, end, sql), -1);
    QVERIFY(seen);
}

QString TestDataPump::iniValue(const QString& ini, const QString& key)
{
    return brix::IniFile(ini).readString(QStringLiteral("BRIX_DATAPUMP"), key, QStringLiteral("<none>"));
}

void TestDataPump::settingsDefaults()
{
    const int id = addSample(1, 1);
    runForm(listOf({id}), [&](QDialog* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Upload to YARB"));
        QCOMPARE(f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->text(),
                 m_program->file(QStringLiteral("batchfileout")));
        QCOMPARE(f->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->text(), QString());
        QCOMPARE(f->findChild<QTabWidget*>(QStringLiteral("UPLOADhdml"))->currentIndex(), 1);
        QCOMPARE(f->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 1);
        f->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("  a@x.example  "));
        f->findChild<QTabWidget*>(QStringLiteral("UPLOADhdml"))->setCurrentIndex(2);
        f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->setText(QStringLiteral(" /tmp/batch "));
    });
    QCOMPARE(iniValue(m_program->iniPath(), QStringLiteral("BRIXEmailList")), QStringLiteral("a@x.example"));
    QCOMPARE(iniValue(m_program->iniPath(), QStringLiteral("ActiveTab")), QStringLiteral("2"));
    QCOMPARE(iniValue(m_program->iniPath(), QStringLiteral("BRIXBatchPath")), QStringLiteral(" /tmp/batch "));
}

void TestDataPump::activeTab_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("e-mail") << "2" << 2;
    QTest::newRow("direct") << "0" << 0;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("no such tab") << "7" << 1;
}

void TestDataPump::activeTab()
{
    QFETCH(QString, stored);
    QFETCH(int, shown);
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nActiveTab=%1\n").arg(stored));
    const int id = addSample(1, 1);
    runForm(listOf({id}), [&](QDialog* f) {
        QCOMPARE(f->findChild<QTabWidget*>(QStringLiteral("UPLOADhdml"))->currentIndex(), shown);
    });
}

void TestDataPump::batchFilesOnly()
{
    const int a = addSample(1, 3);
    const int b = addSample(2, 1);
    QDir().mkpath(batchFolder() + QStringLiteral("/sub"));
    auto put = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put(batchFolder() + QStringLiteral("/qwsample"), "earlier run\r\n");
    put(batchFolder() + QStringLiteral("/pomvist.txt"), "earlier report\r\n");
    put(batchFolder() + QStringLiteral("/notes.txt"), "the user's own file");
    brixtest::MessageRecorder rec;
    runForm(listOf({a, b}), [&](QDialog* f) {
        // typed with blanks around it: used trimmed, the field keeps what was typed
        f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->setText(QStringLiteral("  ") + batchFolder() + QStringLiteral(" "));
        f->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
        QCOMPARE(f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->text(),
                 QStringLiteral("  ") + batchFolder() + QStringLiteral(" "));
        // the list shows the new transfer statuses
        auto* model = f->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model();
        QCOMPARE(model->index(0, 2).data().toString(), model->index(1, 2).data().toString());
    });
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("Batch Files created in ") + batchFolder()});
    QCOMPARE(status(a), 5);
    QCOMPARE(status(b), 5);
    QVERIFY(brixtest::fileBytes(batchFolder() + QStringLiteral("/qwsample")).startsWith("0\t\tZZZZ\t01234567\t201203051407"));
    QVERIFY(QFile::exists(batchFolder() + QStringLiteral("/qwresult")));
    QVERIFY(!QFile::exists(batchFolder() + QStringLiteral("/pomvist.txt")));
    QCOMPARE(brixtest::fileBytes(batchFolder() + QStringLiteral("/notes.txt")), QByteArray("the user's own file"));
    QVERIFY(QFileInfo(batchFolder() + QStringLiteral("/sub")).isDir());
}

// A run killed while writing leaves the writers' temporary files in the batch folder; the next run removes them,
// and only them: not those of a run still writing (another program folder's), nor names that merely look alike,
// a folder of such a name or the user's files.
void TestDataPump::writerLeftovers()
{
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(batchFolder()));
    QVERIFY(QDir().mkpath(batchFolder()));
    const QDir dir(batchFolder());
    // A run still writing its batch into the same folder, from before the other run began (each writer takes
    // away what killed writes of its file left before it writes).
    auto live = std::make_unique<jorvelle::BatchFile>(batchFolder(), QStringLiteral("qwsample"));
    live->append("half a batch\r\n");
    const QStringList liveLeft = dir.entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(liveLeft.size() == 1 && liveLeft.filter(QRegularExpression(QStringLiteral("^\\.qwsample\\..+\\.tmp$"))).size() == 1,
             qPrintable(liveLeft.join(u' ')));
    // The batch writer in a run of its own, killed once both files are written and synced but not yet in place.
    QProcess killed;
    killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--batch-writer-child"), batchFolder()});
    while (!killed.canReadLine() && killed.waitForReadyRead(60000)) {
    }
    QCOMPARE(killed.readLine(), QByteArray("ready\n"));
    ::kill(pid_t(killed.processId()), SIGKILL);
    QVERIFY(killed.waitForFinished(60000));
    QStringList killedLeft = dir.entryList(QDir::Files | QDir::Hidden);
    killedLeft.removeAll(liveLeft.first());
    QCOMPARE(killedLeft.size(), 2);
    QVERIFY2(killedLeft.filter(QRegularExpression(QStringLiteral("^\\.qwsample\\..+\\.tmp$"))).size() == 1, qPrintable(killedLeft.join(u' ')));
    QVERIFY2(killedLeft.filter(QRegularExpression(QStringLiteral("^\\.qwresult\\..+\\.tmp$"))).size() == 1, qPrintable(killedLeft.join(u' ')));
    // What writes of the run's other files leave when killed (a report cut off mid-download, its copies).
    const QStringList othersLeft{QStringLiteral(".pomvist.txt.0123abcd.tmp"),       QStringLiteral(".qwupload.run.0123abcd.tmp"),
                                 QStringLiteral(".pomvist.earlier.txt.0123abcd.tmp"), QStringLiteral(".pomvist.earlier.run.0123abcd.tmp"),
                                 QStringLiteral(".qwsample.earlier.0123abcd.tmp"),    QStringLiteral(".qwresult.earlier.0123abcd.tmp")};

    const QStringList kept{QStringLiteral("notes.txt"),         QStringLiteral("qwsample.0123abcd.tmp"),
                           QStringLiteral(".qwsample.0123abc.tmp"), QStringLiteral(".qwsample.0123ABCD.tmp"),
                           QStringLiteral(".qwresult.0123abcd.tmp.keep"), QStringLiteral(".qwsample.0123abcd.tmp~"),
                           QStringLiteral(".pomvist.0123abcd.tmp"), QStringLiteral(".qwsample.0123abcd.0123abcd.tmp")};
    for (const QString& name : kept + othersLeft) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the user's own");
    }
    QVERIFY(dir.mkdir(QStringLiteral(".qwresult.89abcdef.tmp")));

    const int id = addSample(1, 1);
    brixtest::MessageRecorder rec;
    runForm(listOf({id}), [](QDialog* f) { f->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click(); });
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("Batch Files created in ") + batchFolder()});

    QStringList expected = kept;
    expected << QStringLiteral("qwresult") << QStringLiteral("qwsample");
    expected << liveLeft;
    expected.sort();
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString& name : kept)
        QCOMPARE(brixtest::fileBytes(dir.filePath(name)), QByteArray("the user's own"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral(".qwresult.89abcdef.tmp"))).isDir());
    // The run that was left alone ends as a run does that gets no further.
    live.reset();
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name).size(), expected.size() - 1);
}

void TestDataPump::reportNotRegular_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("what");
    QTest::newRow("named pipe as a report") << "pomvist.txt" << "fifo" << "a named pipe";
    QTest::newRow("folder as a report") << "pomvist.txt" << "folder" << "a folder";
    QTest::newRow("link to a whole report as a report") << "pomvist.txt" << "link" << "a symbolic link";
    QTest::newRow("named pipe as the earlier report") << "pomvist.earlier.txt" << "fifo" << "a named pipe";
    QTest::newRow("link to a whole report as the earlier report") << "pomvist.earlier.txt" << "link" << "a symbolic link";
    QTest::newRow("folder as the earlier report") << "pomvist.earlier.txt" << "folder" << "a folder";
}

// An entry under a report's name in the batch folder that is no regular file is not read, and the user is told
// which entry it is and what: as pomvist.txt while an earlier upload's sample is in doubt (read back only from
// a report), as pomvist.earlier.txt while an earlier upload's report waits for a sample saved again since,
// which this batch holds (not sent, since that upload may have loaded it). A link is not followed even to a
// whole report of that upload. Nothing is applied, the sample's upload stays open, the entry is still there
// (perhaps kept aside under another name) and what a link leads to is as it was; nothing waits for a writer.
void TestDataPump::reportNotRegular()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, what);
    const bool earlier = name == QLatin1String("pomvist.earlier.txt");
    const QString key = QStringLiteral("0e5a7c1e-0000-4000-8000-0000000000f1");
    const auto db = m_program->db();
    db.exec(QStringLiteral("DELETE FROM upload_run WHERE run_key = :k"), {{QStringLiteral("k"), key}});
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(batchFolder()));
    QVERIFY(QDir().mkpath(batchFolder()));
    // Sent by an upload whose loader was started: in doubt still, or loaded and saved again since.
    const int id = addSample(1, earlier ? 1 : 5);
    db.exec(QStringLiteral("INSERT INTO upload_run (run_key, started, run_state, transactions, samples, prints, doubt,"
                           " server, account, batch_folder) VALUES (:k, '2026-03-01 10:00:00', :state, 1, :id,"
                           " '01234567|201203051407|WS\tprint of the records sent\n', :doubt, 'yarb.example.org',"
                           " 'fieldtech', :folder)"),
            {{QStringLiteral("k"), key}, {QStringLiteral("state"), earlier ? 4 : 3}, {QStringLiteral("id"), QString::number(id)},
             {QStringLiteral("doubt"), earlier ? QString() : QString::number(id)}, {QStringLiteral("folder"), batchFolder()}});
    const QDir dir(batchFolder());
    if (earlier) {
        QFile run(dir.filePath(QStringLiteral("pomvist.earlier.run")));
        QVERIFY(run.open(QIODevice::WriteOnly));
        run.write(QStringLiteral("run=%1\n").arg(key).toLatin1());
    }
    // That upload's whole report, which would mark the sample loaded.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("pomvist.txt"));
    const QByteArray report = " SINT: Transaction number:      1\r\n"
                              "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                              "   Begin Date and Time: 2012/03/05 1407   End Date and Time:\r\n"
                              "   Medium: WS    Sample Type: 9\r\n"
                              "   Record Number: 01200123   Database Number: 01   Sample ID: 1\r\n";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(report), report.size());
    }
    const QString path = dir.filePath(name);
    const QByteArray encoded = QFile::encodeName(path);
    if (entry == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    else if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(target, path));
    else
        QVERIFY(dir.mkdir(name));
    struct stat before {};
    QCOMPARE(::lstat(encoded.constData(), &before), 0);
    std::unique_ptr<brixtest::PipeWriter> writer;
    if (entry == QLatin1String("fifo"))
        writer = std::make_unique<brixtest::PipeWriter>(encoded);

    brixtest::MessageRecorder rec(QMessageBox::No);
    runForm(listOf({id}), [](QDialog* f) { f->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click(); });
    QVERIFY2(!(writer && writer->release()), "a reading opened the named pipe and waited for a writer");

    const QString said = rec.texts().join(QStringLiteral("\n----\n"));
    const QString named = QStringLiteral("%1: it is %2, not a regular file").arg(QDir::toNativeSeparators(path), what);
    const QString refused = QStringLiteral("The load report %1 cannot be read: it is %2, not a regular file")
                                .arg(QDir::toNativeSeparators(path), what);
    QVERIFY2(said.contains(earlier ? refused : named), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Batch Files created")), qPrintable(said));
    if (earlier)
        QVERIFY2(said.contains(QStringLiteral("so it was not sent")), qPrintable(said));
    // Nothing applied: no record number, no load-report row, the upload open with what it waits for.
    QCOMPARE(db.scalar(QStringLiteral("SELECT ifnull(YarbRecNum, '') || '|' || (SELECT count(*) FROM qw_sample_yarbpomvist p"
                                      " WHERE p.qw_sample_id = q.qw_sample_id) FROM qw_sample q WHERE qw_sample_id = :id"),
                       {{QStringLiteral("id"), id}})
                 .toString(),
             QStringLiteral("|0"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT run_state || '|' || ifnull(doubt, '') FROM upload_run WHERE run_key = :k"),
                       {{QStringLiteral("k"), key}})
                 .toString(),
             QStringLiteral("%1|%2").arg(earlier ? 4 : 3).arg(earlier ? QString() : QString::number(id)));
    // The entry is still there, by its name or kept aside, and a link's target is untouched.
    bool kept = false;
    for (const QString& left : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st {};
        kept = kept || (::lstat(QFile::encodeName(dir.filePath(left)).constData(), &st) == 0 && st.st_ino == before.st_ino
                        && st.st_mode == before.st_mode);
    }
    QVERIFY2(kept, qPrintable(dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ')));
    QCOMPARE(brixtest::fileBytes(target), report);
    if (earlier)
        QCOMPARE(brixtest::fileBytes(dir.filePath(QStringLiteral("pomvist.earlier.run"))), QStringLiteral("run=%1\n").arg(key).toLatin1());
    db.exec(QStringLiteral("DELETE FROM upload_run WHERE run_key = :k"), {{QStringLiteral("k"), key}});
}

void TestDataPump::emptyList()
{
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(batchFolder()));
    brixtest::MessageRecorder rec;
    runForm(listOf({-1}), [&](QDialog* f) { f->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click(); });
    QCOMPARE(rec.texts(), QStringList{QStringLiteral("Batch Output Failed! No results created.. ")});
}

void TestDataPump::emailSent()
{
    brixtest::SmtpPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n"
                                       "SMTPSender=noreply@brix.example\n")
                            .arg(batchFolder())
                            .arg(peer.port()));
    const int fresh = addSample(1, 1);
    const int station = addSample(3, 5);  // not written again, still 5 from an earlier run
    const int other = addSample(1, 5);    // not listed
    // Sent by a direct upload whose loader may have loaded it: held back, so not in this mail.
    const int inDoubt = addSample(1, 5);
    m_program->db().exec(QStringLiteral("INSERT INTO upload_run (run_key, started, run_state, transactions, samples, prints,"
                                        " doubt, server, account) VALUES ('0e5a7c1e-0000-4000-8000-000000000001',"
                                        " '2026-03-01 10:00:00', 3, 1, :id, :prints, :id, 'yarb.example.org', 'fieldtech')"),
                         {{QStringLiteral("id"), QString::number(inDoubt)}, {QStringLiteral("prints"), QStringLiteral("k\tx\n")}});
    brixtest::MessageRecorder rec;
    bool closed = false;
    runForm(listOf({fresh, station, inDoubt}), [&](QDialog* f) {
        f->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("batch@example.org, copy@example.org"));
        f->findChild<QPlainTextEdit*>(QStringLiteral("emailComments"))->setPlainText(QStringLiteral("March batch"));
        f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->setText(QStringLiteral(" ") + batchFolder() + QStringLiteral(" "));
        f->findChild<QPushButton*>(QStringLiteral("svEmail"))->click();
        closed = !f->isVisible();
        // the e-mail way writes the trimmed folder back
        QCOMPARE(f->findChild<brix::ui::ButtonEdit*>(QStringLiteral("outfilepath"))->text(), batchFolder());
    });
    QVERIFY(closed);
    QCOMPARE(rec.texts().size(), 2);
    QVERIFY2(rec.texts().at(0).startsWith(QStringLiteral("These samples are held back from this batch: the upload begun "
                                                          "03/01/2026 10:00 to yarb.example.org as fieldtech may have loaded them")),
             qPrintable(rec.texts().at(0)));
    QCOMPARE(rec.texts().at(1), QStringLiteral("QW BATCH FILES  sent via email!"));
    // Only what this mail held is marked sent.
    QCOMPARE(status(fresh), 6);
    QCOMPARE(status(station), 5);
    QCOMPARE(status(other), 5);
    QCOMPARE(status(inDoubt), 5);

    const auto msgs = peer.messages();
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.at(0).recipients, QStringList({"batch@example.org", "copy@example.org"}));
    QVERIFY(QRegularExpression(QStringLiteral("^qwbatch/qwresult - Generated \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                .match(brixtest::SmtpPeer::header(msgs.at(0).raw, "Subject"))
                .hasMatch());
    QCOMPARE(msgs.at(0).fromName, QStringLiteral("BRIX 7 (Do Not Respond)"));
    QCOMPARE(msgs.at(0).fromAddress, QStringLiteral("noreply@brix.example"));
    QVERIFY(msgs.at(0).raw.contains("March batch"));
    const auto att = brixtest::SmtpPeer::attachments(msgs.at(0).raw);
    QCOMPARE(att.size(), 2);
    QCOMPARE(att.at(0).fileName, QStringLiteral("qwsample"));
    QCOMPARE(att.at(0).bytes, brixtest::fileBytes(batchFolder() + QStringLiteral("/qwsample")));
    QCOMPARE(att.at(1).fileName, QStringLiteral("qwresult"));
    QCOMPARE(att.at(1).bytes, brixtest::fileBytes(batchFolder() + QStringLiteral("/qwresult")));
    QVERIFY(!att.at(1).bytes.isEmpty());
}

void TestDataPump::emailWithoutServer()
{
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\n")
                            .arg(batchFolder())
                            .arg(brixtest::freeLocalPort()));
    const int id = addSample(1, 1);
    brixtest::MessageRecorder rec;
    runForm(listOf({id}), [&](QDialog* f) {
        f->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(QStringLiteral("batch@example.org"));
        f->findChild<QPushButton*>(QStringLiteral("svEmail"))->click();
    });
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.messages.at(0).kind, brix::ui::MsgKind::Error);
    QVERIFY2(rec.messages.at(0).text.startsWith(QStringLiteral("QW BATCH NOT SENT VIA EMAIL!")), qPrintable(rec.messages.at(0).text));
    QVERIFY(rec.messages.at(0).text.contains(QStringLiteral("127.0.0.1")));
    // What to check names the relay's settings and where they are kept.
    QVERIFY2(rec.messages.at(0).text.contains(QStringLiteral("What to check: the mail relay 127.0.0.1"))
                 && rec.messages.at(0).text.contains(QStringLiteral("[BRIX_DATAPUMP] section of")),
             qPrintable(rec.messages.at(0).text));
    QCOMPARE(status(id), 5);
}

// A relay that answers but refuses an address: the message names that address, gives the relay's words and
// says what to check, and does not send the user to the network cables; nothing is marked sent.
void TestDataPump::emailRefused_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("recipient") << "noreply@brix.example" << "batch@example.org, refuse-me@example.org"
                               << QStringList{"refused the recipient refuse-me@example.org", "No such user here",
                                              "What to check: that address in the recipient list"};
    QTest::newRow("sender") << "refuse-sender@brix.example" << "batch@example.org"
                            << QStringList{"refused the sender address refuse-sender@brix.example",
                                           "Sender address rejected", "SMTPSender in the [BRIX_DATAPUMP] section of"};
}

void TestDataPump::emailRefused()
{
    QFETCH(QString, sender);
    QFETCH(QString, recipients);
    QFETCH(QStringList, said);
    brixtest::SmtpPeer peer;
    QVERIFY2(peer.start(), qPrintable(peer.error()));
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\nSMTPHost=127.0.0.1\nSMTPPort=%2\nSMTPSender=%3\n")
                            .arg(batchFolder())
                            .arg(peer.port())
                            .arg(sender));
    const int id = addSample(1, 1);
    brixtest::MessageRecorder rec;
    runForm(listOf({id}), [&](QDialog* f) {
        f->findChild<QLineEdit*>(QStringLiteral("mailrecipientlist"))->setText(recipients);
        f->findChild<QPushButton*>(QStringLiteral("svEmail"))->click();
    });
    QCOMPARE(rec.messages.size(), 1);
    QCOMPARE(rec.messages.at(0).kind, brix::ui::MsgKind::Error);
    const QString text = rec.messages.at(0).text;
    QVERIFY2(text.startsWith(QStringLiteral("QW BATCH NOT SENT VIA EMAIL!")), qPrintable(text));
    for (const QString& s : said)
        QVERIFY2(text.contains(s), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("cable")) && !text.contains(QStringLiteral("reaches the agency's network")),
             qPrintable(text));
    QCOMPARE(status(id), 5);
    QCOMPARE(peer.messages().size(), 0);
}

void TestDataPump::directUploadWithoutTransfer()
{
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(batchFolder()));
    const QString ferrilow = m_program->file(QStringLiteral("Ferrilow.so"));
    QFile::remove(ferrilow);
    const int id = addSample(1, 1);
    brixtest::MessageRecorder rec;
    runForm(listOf({id}), [&](QDialog* f) { f->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click(); });
    QCOMPARE(rec.texts(), QStringList({QStringLiteral("Batch Files created in ") + batchFolder(),
                                       QStringLiteral("Unable to Load Ferrilow.dll DLL")}));
    QCOMPARE(status(id), 5);
}

void TestDataPump::writerReport_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("refusedSample");
    QTest::addColumn<bool>("nameTaken");
    QTest::addColumn<QString>("message");
    QTest::newRow("files only, a sample refused") << "cxButton1" << true << false << "Batch Files created in ";
    QTest::newRow("files only, the writer failed") << "cxButton1" << false << true
                                                   << "Batch Output Failed! No results created.. ";
    QTest::newRow("direct upload, the writer failed") << "btyarbpump" << false << true << "QWbatch failed";
}

// What the batch writer reports follows the form's own message: the samples it refused after a run that
// went through, the reason after one that failed (here a folder that holds the name of a batch file).
void TestDataPump::writerReport()
{
    QFETCH(QString, button);
    QFETCH(bool, refusedSample);
    QFETCH(bool, nameTaken);
    QFETCH(QString, message);
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(batchFolder()));
    QList<int> ids{addSample(1, 1)};
    if (refusedSample) {
        ids << addSample(2, 1);
        m_program->db().exec(QStringLiteral("UPDATE qw_sample SET medium_cd = NULL WHERE qw_sample_id = :id"),
                             {{QStringLiteral("id"), ids.last()}});
    }
    if (nameTaken)
        QVERIFY(QDir().mkpath(batchFolder() + QStringLiteral("/qwsample")));
    QVERIFY(QDir().mkpath(batchFolder()));

    // What the writer says about this list and folder, asked directly.
    QString expected;
    {
        brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
        auto genqwbatch = lib.entry<genqwbatch_t>("genqwbatch");
        QVERIFY(genqwbatch);
        QCOMPARE(genqwbatch(0, 0, listOf(ids), batchFolder(), expected) != 0, !nameTaken);
    }
    QVERIFY2(!expected.trimmed().isEmpty(), "the batch writer has nothing to report");

    brixtest::MessageRecorder rec;
    runForm(listOf(ids), [&](QDialog* f) { f->findChild<QPushButton*>(button)->click(); });
    QCOMPARE(rec.texts().value(0), message + (nameTaken ? QString() : batchFolder()) + QStringLiteral("\n\n") + expected.trimmed());
    if (refusedSample)
        QCOMPARE(status(ids.last()), 4);
}

// A failure of the batch step itself (the batch folder cannot be made: its path runs through a file) shows
// "batch fail" with the reason, then that no files were made.
void TestDataPump::batchFail()
{
    const QString blocked = m_program->file(QStringLiteral("plainfile"));
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = blocked + QStringLiteral("/batch");
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n").arg(folder));
    const int id = addSample(1, 1);
    brixtest::MessageRecorder rec;
    runForm(listOf({id}), [&](QDialog* form) { form->findChild<QPushButton*>(QStringLiteral("cxButton1"))->click(); });
    QCOMPARE(rec.texts(), QStringList({QStringLiteral("batch fail\n\nThe batch folder %1 cannot be made.").arg(folder),
                                       QStringLiteral("Batch Output Failed! No results created.. ")}));
    QCOMPARE(rec.messages.at(0).kind, brix::ui::MsgKind::Error);
    QCOMPARE(status(id), 1);
}

void TestDataPump::listParameters()
{
    const int id = addSample(1, 1);
    m_program->db().exec(QStringLiteral("UPDATE qw_sample SET sample_start_dt = '2012-03-05 14:07:00' WHERE qw_sample_id = :id"),
                         {{QStringLiteral("id"), id}});
    const QString sql = listOf({id}).replace(QStringLiteral(" ORDER BY"), QStringLiteral(" AND qw_sample.sample_start_dt = :start_date ORDER BY"));
    // 2012-03-05 14:07:40 is taken to the minute
    const double start = 40973.0 + (14 * 3600 + 7 * 60 + 40) / 86400.0;
    runForm(sql, [&](QDialog* f) { QCOMPARE(f->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 1); },
            start, 0);

    // a list with only the columns the batch needs: the other columns show empty
    brixtest::MessageRecorder rec;
    runForm(QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE qw_sample_id = %1").arg(id),
            [&](QDialog* f) {
                auto* model = f->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model();
                QCOMPARE(model->rowCount(), 1);
                QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("1"));
                QCOMPARE(model->index(0, 4).data().toString(), QString());
            });
    QVERIFY(rec.texts().isEmpty());
}

void TestDataPump::listParametersByPosition()
{
    const int in = addSample(1, 1);
    const int late = addSample(1, 1);
    m_program->db().exec(QStringLiteral("UPDATE qw_sample SET sample_start_dt = '2012-04-05 14:07:00' WHERE qw_sample_id = :id"),
                         {{QStringLiteral("id"), late}});
    // the first two parameters take the dates whatever their names; a quoted ':x' is no parameter
    const QString sql = QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, ':x' AS t FROM qw_sample"
                                       " WHERE sample_start_dt BETWEEN :von AND :bis ORDER BY qw_sample_id");
    bool seen = false;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        seen = true;
        QCOMPARE(w->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount(), 1);
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    auto fn = lib.entry<qwupload_bydatetime_t>("qwupload_bydatetime");
    QVERIFY(fn);
    // 2012-03-01 00:00 to 2012-03-31 00:00
    QCOMPARE(fn(sql, 40969.0, 40999.0), -1);
    QVERIFY(seen);
    Q_UNUSED(in);
}

// The batch writer in a process of its own, for writerLeftovers to kill: both files written and synced, then it
// waits.
static int batchWriterChild(const QString& folder)
{
    std::vector<std::unique_ptr<jorvelle::BatchFile>> files;
    for (const QString& name : {QStringLiteral("qwsample"), QStringLiteral("qwresult")}) {
        files.push_back(std::make_unique<jorvelle::BatchFile>(folder, name));
        files.back()->append("half a batch\r\n");
        files.back()->finish();
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char line[16];
    return std::fgets(line, sizeof line, stdin) ? 0 : 1;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--batch-writer-child") && app.arguments().size() == 3)
        return batchWriterChild(app.arguments().at(2));
    TestDataPump test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

// With samples in the list, Tab goes from the list to the form's other controls and round to the list
// again, both ways; the arrow keys move inside it.
void TestDataPump::tabLeavesTheList()
{
    const QList<int> ids{addSample(1, 1), addSample(2, 1), addSample(1, 3)};
    QStringList problems;
    int rowAfterDown = -1;
    runForm(listOf(ids), [&](QDialog* f) {
        auto* grid = f->findChild<QTableView*>(QStringLiteral("cxGrid1"));
        QCOMPARE(grid->model()->rowCount(), 3);
        problems = brixtest::tabWalkProblems(f, grid);
        problems += brixtest::tabWalkProblems(f, grid, brixtest::TabWay::Backwards);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Down);
        rowAfterDown = grid->currentIndex().row();
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(rowAfterDown, 1);
}

// One long station name or field id neither widens the upload list nor its column: it elides, its whole
// text the cell's tooltip, and the station name takes the spare width.
void TestDataPump::longTextKeepsTheWidth_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("station name") << "sitefile" << "station_nm";
    QTest::newRow("field id") << "qw_sample" << "FieldID";
}

void TestDataPump::longTextKeepsTheWidth()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QString text = brixtest::veryLongText();
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '01234568', 'Test brook')"));
    const int site = int(db.lastInsertId());
    const QList<int> ids{addSample(1, 1), addSample(2, 1), addSample(1, 3)};
    db.exec(QStringLiteral("UPDATE qw_sample SET site_id = :s WHERE qw_sample_id = :id"),
            {{QStringLiteral("s"), site}, {QStringLiteral("id"), ids.at(1)}});
    db.exec(table == QLatin1String("sitefile") ? QStringLiteral("UPDATE sitefile SET station_nm = :t WHERE site_id = :k")
                                               : QStringLiteral("UPDATE qw_sample SET FieldID = :t WHERE qw_sample_id = :k"),
            {{QStringLiteral("t"), text}, {QStringLiteral("k"), table == QLatin1String("sitefile") ? site : ids.at(1)}});
    QStringList problems;
    runForm(listOf(ids), [&](QDialog* f) {
        auto* grid = f->findChild<QTableView*>(QStringLiteral("cxGrid1"));
        QApplication::processEvents();
        brixtest::keepShotsOpenAndSmallest(f, QStringLiteral("wide2-datapump-") + column);
        problems << brixtest::openingSizeProblems(f) << brixtest::longCellProblems(grid, text, QStringLiteral("Station name"));
    });
    db.exec(QStringLiteral("DELETE FROM qw_sample"));
    db.exec(QStringLiteral("DELETE FROM sitefile WHERE site_id = :s"), {{QStringLiteral("s"), site}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

#include "test_datapump.moc"
