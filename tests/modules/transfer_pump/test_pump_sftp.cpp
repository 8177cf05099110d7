// The direct upload from end to end: the upload form writes the batch files, the transfer library carries
// them to a real OpenSSH server on 127.0.0.1 where the stand-in loader reports on them, and the report it
// downloads is read back into the samples' statuses and load-report rows. Also: a report that is no whole
// report, a report that names samples outside the batch, and a server that refuses the connection. A run cut
// off part-way and the runs after it: test_upload_runs.

#include "common/entries/Harrodel.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/smtppeer.h"
#include "support/sshpeer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestPumpSftp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void directUpload();
    void refusedLogin();
    void reportNotWhole();
    void reportNamesOtherSamples();
    void crossSectionStation();
    void refusedConnection();

private:
    int addSample(const QString& start, int status);
    int status(int id) const;
    void useServer(int port) const;
    // Runs a direct upload of `sql` through qwupload, the password typed into the login box; the load
    // report's preview, when it comes up, is closed.
    void upload(const QString& sql);
    std::unique_ptr<brixtest::TempProgram> m_program;
    brixtest::SshPeer m_peer;
    int m_site = 0;
};

void TestPumpSftp::initTestCase()
{
    QVERIFY2(m_peer.start(), qPrintable(m_peer.error()));
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    QVERIFY(m_program->installTestLibraries({}));
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '01234567', 'Test creek')"));
    m_site = int(db.lastInsertId());
}

int TestPumpSftp::addSample(const QString& start, int status)
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus)"
                           " VALUES (1, :site, :start, 'WS', :status)"),
            {{QStringLiteral("site"), m_site}, {QStringLiteral("start"), start}, {QStringLiteral("status"), status}});
    return int(db.lastInsertId());
}

void TestPumpSftp::directUpload()
{
    const QString folder = m_program->file(QStringLiteral("batch"));
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n[SolvaneDataPump]\nYarbServerName=%2\n"
                                       "YarbUserId=%3\nYarbPort=%4\n")
                            .arg(folder, m_peer.host(), m_peer.user())
                            .arg(m_peer.port()));
    QFile known(m_program->file(QStringLiteral("yarb_known_hosts")));
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write(m_peer.knownHostsLine().toUtf8() + "\n");
    known.close();

    const int loaded = addSample(QStringLiteral("2012-03-05 14:07:00"), 1);
    const int rejected = addSample(QStringLiteral("2012-03-06 09:30:00"), 2);
    m_peer.setLoaderReport(" SINT: Transaction number:      1\r\n"
                           "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2012/03/05 1407   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Record Number: 01200123   Database Number: 01   Sample ID: 7\r\n"
                           " SINT: Transaction number:      2\r\n"
                           "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2012/03/06 0930   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Sample Rejected. Parameter 00003 has no value.\r\n");

    brixtest::MessageRecorder rec;
    bool formSeen = false;
    bool previewSeen = false;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        formSeen = true;
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(m_peer.password());
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, 20000);
        // The downloaded load report comes up in the print preview once the samples are read back.
        brixtest::ModalWait preview;
        preview.what = QStringLiteral("the load report's preview");
        preview.matches = [](QWidget* d) { return d->inherits("QPrintPreviewDialog"); };
        preview.act = [&previewSeen](QWidget* d) {
            previewSeen = true;
            static_cast<QDialog*>(d)->reject();
        };
        preview.deadlineMs = 120000;
        brixtest::waitForModal(preview);
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 20000);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    auto qwupload = lib.entry<qwupload_t>("qwupload");
    QVERIFY(qwupload);
    qwupload(0, 0, QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, ProcessStatus FROM qw_sample ORDER BY qw_sample_id"));
    QVERIFY(formSeen);
    QVERIFY(previewSeen);

    QCOMPARE(rec.texts(), QStringList({QStringLiteral("Batch Files created in ") + folder,
                                       QStringLiteral("File successfully submitted to Fendle"),
                                       QStringLiteral("batch loaded into YARB")}));
    // the loader got the files the pump wrote
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")), brixtest::fileBytes(folder + QStringLiteral("/qwsample")));
    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwresult")), brixtest::fileBytes(folder + QStringLiteral("/qwresult")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/pomvist.txt")));

    const auto db = m_program->db();
    const brix::db::RowSet rs = db.select(
        QStringLiteral("SELECT q.qw_sample_id, q.ProcessStatus, q.YarbRecNum, p.YARBRecNumber, p.PomVistMemo"
                       " FROM qw_sample q LEFT JOIN qw_sample_yarbpomvist p ON p.qw_sample_id = q.qw_sample_id"
                       " ORDER BY q.qw_sample_id"));
    QCOMPARE(rs.count(), 2);
    QCOMPARE(rs.value(0, QStringLiteral("qw_sample_id")).toInt(), loaded);
    QCOMPARE(rs.value(0, QStringLiteral("ProcessStatus")).toInt(), 3);
    QCOMPARE(rs.text(0, QStringLiteral("YarbRecNum")), QStringLiteral("01200123"));
    QCOMPARE(rs.text(0, QStringLiteral("YARBRecNumber")), QStringLiteral("01200123"));
    QCOMPARE(rs.value(1, QStringLiteral("qw_sample_id")).toInt(), rejected);
    QCOMPARE(rs.value(1, QStringLiteral("ProcessStatus")).toInt(), 4);
    QVERIFY(rs.text(1, QStringLiteral("PomVistMemo")).contains(QStringLiteral("Sample Rejected.")));
}

int TestPumpSftp::status(int id) const
{
    return m_program->db()
        .scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
        .toInt();
}

void TestPumpSftp::useServer(int port) const
{
    m_program->writeIni(QStringLiteral("[BRIX_DATAPUMP]\nBRIXBatchPath=%1\n[SolvaneDataPump]\nYarbServerName=%2\n"
                                       "YarbUserId=%3\nYarbPort=%4\n")
                            .arg(m_program->file(QStringLiteral("batch")), m_peer.host(), m_peer.user())
                            .arg(port));
    QFile known(m_program->file(QStringLiteral("yarb_known_hosts")));
    QVERIFY(known.open(QIODevice::WriteOnly));
    known.write(m_peer.knownHostsLine().toUtf8() + "\n");
}

void TestPumpSftp::upload(const QString& sql)
{
    bool formSeen = false;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        formSeen = true;
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(m_peer.password());
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, 20000);
        brixtest::ModalWait preview;
        preview.what = QStringLiteral("the load report's preview");
        preview.matches = [](QWidget* d) { return d->inherits("QPrintPreviewDialog"); };
        preview.act = [](QWidget* d) { static_cast<QDialog*>(d)->reject(); };
        // Looked for as long as the pump's button runs: its return, not a clock, proves that none came.
        QObject pumping;
        brixtest::waitForModalWhile(preview, &pumping);
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 20000);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    lib.entry<qwupload_t>("qwupload")(0, 0, sql);
    QVERIFY(formSeen);
}

// A report the loader cut short (the second transaction ends before its outcome): its whole first
// transaction applies, the second sample stays 5 and in doubt (held back from later batches), the user is
// told which and why, and the report stays in the batch folder.
void TestPumpSftp::reportNotWhole()
{
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
    useServer(m_peer.port());
    const int first = addSample(QStringLiteral("2013-04-01 08:00:00"), 1);
    const int second = addSample(QStringLiteral("2013-04-02 08:00:00"), 1);
    const QByteArray report = " SINT: Transaction number:      1\r\n"
                              "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                              "   Begin Date and Time: 2013/04/01 0800   End Date and Time:\r\n"
                              "   Medium: WS    Sample Type: 9\r\n"
                              "   Record Number: 01300001   Database Number: 01   Sample ID: 1\r\n"
                              " SINT: Transaction number:      2\r\n"
                              "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                              "   Begin Date and Time: 2013/04/02 0800   End Date and Time:\r\n";
    m_peer.setLoaderReport(report);
    brixtest::MessageRecorder rec;
    upload(QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample ORDER BY qw_sample_id"));

    QVERIFY(!rec.messages.isEmpty());
    QCOMPARE(rec.messages.last().kind, brix::ui::MsgKind::Warning);
    const QString told = rec.messages.last().text;
    QVERIFY2(told.contains(QStringLiteral("its last one, number 2, was cut short"))
                 && told.contains(QStringLiteral("site 01234567, begin 04/02/2013 08:00, medium WS"))
                 && !told.contains(QStringLiteral("04/01/2013")),
             qPrintable(told));
    QCOMPARE(status(first), 3);
    QCOMPARE(status(second), 5);
    QCOMPARE(m_program->db()
                 .scalar(QStringLiteral("SELECT count(*) FROM qw_sample_yarbpomvist WHERE qw_sample_id IN (:a, :b)"),
                         {{QStringLiteral("a"), first}, {QStringLiteral("b"), second}})
                 .toInt(),
             1);
    QCOMPARE(m_program->db().scalar(QStringLiteral("SELECT doubt FROM upload_run WHERE run_state = 3")).toString(),
             QString::number(second));
    QCOMPARE(brixtest::fileBytes(m_program->file(QStringLiteral("batch/pomvist.txt"))), report);
}

// The loader reports on a sample that this run did not send (e-mailed earlier, not in the list): it
// keeps its status 6 and gets no national number; the user is told which transaction it was.
void TestPumpSftp::reportNamesOtherSamples()
{
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
    useServer(m_peer.port());
    const int sent = addSample(QStringLiteral("2013-05-01 08:00:00"), 1);
    const int emailed = addSample(QStringLiteral("2013-05-02 08:00:00"), 6);
    m_peer.setLoaderReport(" SINT: Transaction number:      1\r\n"
                           "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2013/05/01 0800   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Record Number: 01300011   Database Number: 01   Sample ID: 1\r\n"
                           " SINT: Transaction number:      2\r\n"
                           "   Agency and Site ID: ZZZZ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2013/05/02 0800   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Record Number: 01300012   Database Number: 01   Sample ID: 2\r\n");
    brixtest::MessageRecorder rec;
    upload(QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE qw_sample_id = %1").arg(sent));

    QVERIFY2(rec.texts().contains(QStringLiteral("batch loaded into YARB")), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(status(sent), 3);
    QCOMPARE(status(emailed), 6);
    QCOMPARE(m_program->db().scalar(QStringLiteral("SELECT ifnull(YarbRecNum, '') FROM qw_sample WHERE qw_sample_id = :id"),
                                    {{QStringLiteral("id"), emailed}}).toString(),
             QString());
    QCOMPARE(rec.messages.last().kind, brix::ui::MsgKind::Warning);
    QVERIFY2(rec.messages.last().text.contains(QStringLiteral("Transaction 2: site 01234567, begin 05/02/2013 08:00, medium WS")),
             qPrintable(rec.messages.last().text));
}

// A surface-water sample with a cross-section station flagged for upload: the writer sends the station's
// record behind the sample's, under the station's own sample, and the report's transaction on it marks
// that sample loaded with its number as the first one marks the sample; nothing is taken for a sample
// the batch did not send.
void TestPumpSftp::crossSectionStation()
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("DELETE FROM qw_sample"));
    useServer(m_peer.port());
    const int sample = addSample(QStringLiteral("2014-06-01 08:00:00"), 1);
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, upload_yarb_fg)"
                           " VALUES (3, :site, '2014-06-01 08:20:00', 'WS', -1)"),
            {{QStringLiteral("site"), m_site}});
    const int station = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, medium_cd, samp_type_cd, upload_yarb_fg, wt_parm_cd)"
                           " VALUES (:id, 'WS', '9', -1, '00010')"),
            {{QStringLiteral("id"), sample}});
    db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, wt_va) VALUES (:sub, :station, '12.5')"),
            {{QStringLiteral("sub"), db.lastInsertId()}, {QStringLiteral("station"), station}});
    m_peer.setLoaderReport(" SINT: Transaction number:      1\r\n"
                           "   Agency and Site ID: XQ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2014/06/01 0800   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Record Number: 01400001   Database Number: 01   Sample ID: 0\r\n"
                           " SINT: Transaction number:      2\r\n"
                           "   Agency and Site ID: XQ 01234567      Site Name: TEST CREEK\r\n"
                           "   Begin Date and Time: 2014/06/01 0820   End Date and Time:\r\n"
                           "   Medium: WS    Sample Type: 9\r\n"
                           "   Record Number: 01400002   Database Number: 01   Sample ID: 1\r\n");
    brixtest::MessageRecorder rec;
    upload(QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE qw_sample_id = %1").arg(sample));

    QCOMPARE(m_peer.loaderSaw(QStringLiteral("qwsample")).count("\r\n"), 2);
    // no warning of transactions on samples the batch did not send
    const QStringList texts = rec.texts();
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.last(), QStringLiteral("batch loaded into YARB"));
    const QString numbers = QStringLiteral("SELECT q.ProcessStatus || '|' || q.YarbRecNum || '|' || p.YARBRecNumber"
                                           " FROM qw_sample q JOIN qw_sample_yarbpomvist p ON p.qw_sample_id = q.qw_sample_id"
                                           " WHERE q.qw_sample_id = :id");
    QCOMPARE(db.scalar(numbers, {{QStringLiteral("id"), sample}}).toString(), QStringLiteral("3|01400001|01400001"));
    QCOMPARE(db.scalar(numbers, {{QStringLiteral("id"), station}}).toString(), QStringLiteral("3|01400002|01400002"));
}

namespace {

// Holds back every request to quit the application and remembers it, so that a test goes on and can say
// that the program would have ended.
class QuitWatch : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == qApp && e->type() == QEvent::Quit) {
            asked = true;
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

// Nothing listens on the server's port: the transfer says so in a box of its own while the upload form
// is hidden. Closing that box must bring the form back, not end the program as closing its last window
// would. The form runs inside the application's own event loop, as in the program.
void TestPumpSftp::refusedConnection()
{
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
    useServer(brixtest::freeLocalPort());
    const int id = addSample(QStringLiteral("2013-06-01 08:00:00"), 1);

    QStringList boxes;
    bool formBack = false;
    bool quitWhileOpen = false;
    QuitWatch quit;
    auto closeBox = [&boxes](QWidget* d) {
        auto* box = static_cast<QMessageBox*>(d);
        boxes << box->text();
        box->button(QMessageBox::Ok)->click();
    };
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        brixtest::ModalWait created{QStringLiteral("the box saying the files were written"),
                                    [](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; }, closeBox};
        brixtest::waitForModal(created);
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(m_peer.password());
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            // Then the form names the sample the failed transfer leaves at 5.
            brixtest::ModalWait leftAtFive{QStringLiteral("the samples left at 5"),
                                           [](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; }, closeBox, 20000};
            brixtest::ModalWait refused{QStringLiteral("the transfer's error"),
                                        [](QWidget* d) { return qobject_cast<QMessageBox*>(d) != nullptr; },
                                        [closeBox, leftAtFive](QWidget* d) {
                                            closeBox(d);
                                            brixtest::waitForModal(leftAtFive);
                                        },
                                        20000};
            brixtest::waitForModal(refused);
        }, 20000);
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        // The form is back once it is the window in front again; then the events the closed box left behind
        // (a quit is a posted event) are handled while the form waits for its user.
        formBack = QTest::qWaitFor([w] { return w->isVisible() && QApplication::activeModalWidget() == w; }, 60000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        quitWhileOpen = quit.asked;
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 20000);
    QTimer::singleShot(0, qApp, [&] {
        brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
        lib.entry<qwupload_t>("qwupload")(0, 0, QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample"));
        QCoreApplication::exit(0);
    });
    QApplication::exec();

    QCOMPARE(boxes.size(), 3);
    QVERIFY(boxes.at(0).startsWith(QStringLiteral("Batch Files created in ")));
    QVERIFY2(boxes.at(1).contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(boxes.at(1)));
    QVERIFY2(boxes.at(2).contains(QStringLiteral("stay at \"batch files generated\" (5):\nsite 01234567, begin 06/01/2013 08:00"))
                 && boxes.at(2).contains(QStringLiteral("was not loaded")),
             qPrintable(boxes.at(2)));
    QVERIFY2(!quitWhileOpen, "closing the transfer's error box asked the program to quit");
    QVERIFY(formBack);
    QCOMPARE(status(id), 5);
}

// A transfer that fails (here: the server refuses the password) reads no report: the samples stay written (5).
void TestPumpSftp::refusedLogin()
{
    m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
    const int id = addSample(QStringLiteral("2012-03-07 10:00:00"), 1);
    brixtest::MessageRecorder rec;
    brixtest::onModal(QStringLiteral("datapumpform"), [&](QWidget* w) {
        brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(QStringLiteral("not the password"));
            login->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        }, 20000);
        w->findChild<QPushButton*>(QStringLiteral("btyarbpump"))->click();
        if (w->isVisible())
            w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 20000);
    brix::Library lib(QStringLiteral("Harrodel.dll"), QStringLiteral("Unable to Load Harrodel DLL"));
    lib.entry<qwupload_t>("qwupload")(0, 0, QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample"));
    QVERIFY(!rec.texts().isEmpty());
    QVERIFY(rec.texts().first().startsWith(QStringLiteral("Batch Files created in ")));
    QVERIFY2(!rec.texts().contains(QStringLiteral("batch loaded into YARB")), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(m_program->db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                                    {{QStringLiteral("id"), id}}).toInt(),
             5);
}

BRIX_TEST_MAIN(TestPumpSftp)
#include "test_pump_sftp.moc"
