// The quarterly update end to end: the library's entry and form against a real PostgreSQL server on
// 127.0.0.1, read through unixODBC and psqlODBC with a file DSN, the national tables under a schema of
// their own; a wrong password and a server that does not answer; the settings form at the first start.

#include "yarbsynchtoolssrc.h"

#include "common/entries/Osmire.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/pgpeer.h"
#include "support/tabwalk.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using brix::db::Connection;

namespace {

// The national side: code columns fixed-width as the national server keeps them, flags "Y"/"N", revision
// dates as time stamps.
const char* const kNational = R"SQL(
CREATE SCHEMA aquadb;
CREATE TABLE aquadb.proto_org (proto_org_cd CHAR(8), proto_org_nm VARCHAR(80), proto_org_vld_fg CHAR(1), proto_org_srt_nu INTEGER, proto_org_rev_dt TIMESTAMP);
INSERT INTO aquadb.proto_org VALUES ('STATE', 'State agency (national)', 'Y', 2, '2020-05-05 10:00'), ('GONE', 'Withdrawn', 'N', 9, '2020-05-05 10:00'),
  ('NEWORG', 'New organisation', 'Y', 8, '2020-05-05 10:00');
CREATE TABLE aquadb.agency (agency_cd CHAR(5), agency_nm VARCHAR(80));
INSERT INTO aquadb.agency VALUES ('USX', 'An agency');
CREATE TABLE aquadb.anl_stat_cd (anl_stat_cd CHAR(1), anl_stat_nm VARCHAR(40), anl_stat_vld_fg CHAR(1), anl_stat_srt_nu INTEGER);
INSERT INTO aquadb.anl_stat_cd VALUES ('Z', 'New status', 'Y', 90);
CREATE TABLE aquadb.fxd (parm_cd CHAR(5), fxd_va NUMERIC(12,2), fxd_nm VARCHAR(80), fxd_rev_dt TIMESTAMP);
INSERT INTO aquadb.fxd VALUES ('99001', 1, 'One', '2030-01-01 00:00'), ('99001', 2.5, 'Two and a half', '2030-01-01 00:00');
CREATE TABLE aquadb.hyd_cond_cd (hyd_cond_cd CHAR(1), hyd_cond_nm VARCHAR(40), hyd_cond_vld_fg CHAR(1), hyd_cond_srt_nu INTEGER);
INSERT INTO aquadb.hyd_cond_cd VALUES ('Q', 'New condition', 'Y', 50);
CREATE TABLE aquadb.hyd_event_cd (hyd_event_cd CHAR(1), hyd_event_nm VARCHAR(40), hyd_event_vld_fg CHAR(1), hyd_event_srt_nu INTEGER);
INSERT INTO aquadb.hyd_event_cd VALUES ('Q', 'New event', 'N', 50);
CREATE TABLE aquadb.medium_cd (medium_cd CHAR(3), medium_nm VARCHAR(40), medium_vld_fg CHAR(1), medium_srt_nu INTEGER, medium_env_qa_cd CHAR(1));
INSERT INTO aquadb.medium_cd VALUES ('WS', 'Surface water (national)', 'Y', 1, 'N'), ('WQX', 'New medium', 'N', 99, 'Y');
CREATE TABLE aquadb.meth (meth_cd CHAR(5), meth_nm VARCHAR(80), meth_ds VARCHAR(200), meth_rev_dt TIMESTAMP);
INSERT INTO aquadb.meth VALUES ('NEWM1', 'New method', 'A method', '2030-01-01 00:00');
CREATE TABLE aquadb.parm_meth (parm_cd CHAR(5), meth_cd CHAR(5), parm_meth_vld_fg CHAR(1), parm_meth_rev_dt TIMESTAMP);
INSERT INTO aquadb.parm_meth VALUES ('99001', 'NEWM1', 'Y', '2030-01-01 00:00'), ('99001', 'BADM1', 'N', '2030-01-01 00:00');
CREATE TABLE aquadb.parm (parm_cd CHAR(5), parm_nm VARCHAR(80), parm_unt_tx VARCHAR(20), parm_ds VARCHAR(200), parm_seq_nu INTEGER, parm_rev_dt TIMESTAMP);
INSERT INTO aquadb.parm VALUES ('00010', 'Temperature, water (national)', 'deg C', 'Water temperature', 100, '2030-01-01 00:00'),
  ('99001', 'New parameter', 'units', 'A parameter', 990, '2030-01-01 00:00');
CREATE TABLE aquadb.samp_type_cd (samp_type_cd CHAR(1), samp_type_nm VARCHAR(40), samp_type_vld_fg CHAR(1), samp_type_srt_nu INTEGER);
INSERT INTO aquadb.samp_type_cd VALUES ('Q', 'New sample type', 'Y', 70);
)SQL";

// The tables a snapshot records, including configure, which stores the date of the last quarterly
// update.
const QStringList kWatched{QStringLiteral("parm"), QStringLiteral("meth"), QStringLiteral("parm_meth"), QStringLiteral("fxd"),
                           QStringLiteral("proto_org_cd"), QStringLiteral("medium_cd"), QStringLiteral("anl_stat_cd"),
                           QStringLiteral("hyd_cond_cd"), QStringLiteral("hyd_event_cd"), QStringLiteral("samp_type_cd"),
                           QStringLiteral("agency"), QStringLiteral("configure")};

}  // namespace

// One PostgreSQL peer is started in initTestCase and shared by every test, and the tests only read
// its national schema. Each test gets its own TempProgram, with settings and a file DSN that point
// at that peer.
class TestQuarterlyUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeUpdate();
    void loginRefused_data();
    void loginRefused();
    void settingsAtFirstStart();
    void missingDsnSaidBeforeTheLogin();
    void settingsCancelledFromTheKeyboard();
    void progressCountsTheSteps();

private:
    // Everything the update may change, as text.
    QStringList snapshot() const;
    // The same row format as the merge tests: values through QVariant::toString, joined by '|', in
    // query order.
    QStringList rowsOf(const QString& sql) const;
    // Opens the entry, presses PERFORM QUARTERLY UPDATE, logs in with `password`, then CLOSE.
    int runUpdate(const QString& password, QString* dateShown = nullptr);

    // This peer outlives the programs; its host, port, user and password feed the settings, the
    // DSN and the login.
    brixtest::PgPeer m_pg;
    std::unique_ptr<brixtest::TempProgram> m_program;
};

void TestQuarterlyUpdate::initTestCase()
{
    // A failing initTestCase makes QtTest skip every test, so no test runs without a server.
    QVERIFY2(m_pg.start(), qPrintable(m_pg.error()));
    QVERIFY2(m_pg.exec(QString::fromLatin1(kNational)), qPrintable(m_pg.error()));
}

void TestQuarterlyUpdate::init()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    // This replaces any settings file; the CRLF text names the peer's host as the server node and
    // aquadb as the database node.
    m_program->writeIni(QStringLiteral("[SOLVANEMAIN]\r\nYARBSERVERNODE=%1\r\nYARBDBNODE=aquadb\r\n").arg(m_pg.host()));
    QVERIFY(m_pg.writeFileDsn(m_program->file(QStringLiteral("YARB.dsn")), m_pg.host(), QStringLiteral("AQUADB")));
}

void TestQuarterlyUpdate::cleanup()
{
    m_program.reset();
}

QStringList TestQuarterlyUpdate::rowsOf(const QString& sql) const
{
    const brix::db::RowSet rows = m_program->db().select(sql);
    QStringList out;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList v;
        for (int c = 0; c < rows.columns().size(); ++c)
            v << rows.value(r, c).toString();
        out << v.join(QLatin1Char('|'));
    }
    return out;
}

QStringList TestQuarterlyUpdate::snapshot() const
{
    // The table list comes first, so a scratch table that was left behind or dropped changes the
    // snapshot even when the watched rows do not.
    QStringList all = rowsOf(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString& t : kWatched)
        all << t << rowsOf(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(t));
    return all;
}

int TestQuarterlyUpdate::runUpdate(const QString& password, QString* dateShown)
{
    // The handlers are registered before callEntry opens the synch form. The nested login handler
    // is registered only once that form appears, which is before the sync button opens the login.
    // The 60000 wait leaves room for the whole import.
    brixtest::onModal(QStringLiteral("TSolvaneSynchForm"), [=, this](QWidget* form) {
        brixtest::onModal(QStringLiteral("TYarbLoginForm"), [=, this](QWidget* login) {
            login->findChild<QLineEdit*>(QStringLiteral("UserID"))->setText(m_pg.user());
            login->findChild<QLineEdit*>(QStringLiteral("passwd"))->setText(password);
            login->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        });
        // The configure date is read after this click returns, so the label already shows the
        // result of this run.
        form->findChild<QPushButton*>(QStringLiteral("btYarbSYNC"))->click();
        if (dateShown)
            *dateShown = form->findChild<QLabel*>(QStringLiteral("configuredate"))->text();
        form->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 60000);
    return brixtest::callEntry(QStringLiteral("Osmire"), "sync_quarterlyupdate");
}

// Code lists taken whole, newer rows merged, not-valid pairs and organisations left out; the date shown
// and stored is when the button was pressed; only the agency list's scratch table stays.
void TestQuarterlyUpdate::wholeUpdate()
{
    // Leftovers of an aborted run are dropped and imported fresh.
    m_program->db().exec(QStringLiteral("CREATE TABLE parm_tmp1 (parm_cd TEXT, parm_nm TEXT, parm_rev_dt TEXT)"));
    // The stale row dated 2040 would win the day cut; 00095 keeping its old name and its 2000 date
    // proves that the leftover table was dropped and filled again.
    m_program->db().exec(QStringLiteral("INSERT INTO parm_tmp1 VALUES ('00095', 'stale', '2040-01-01 00:00:00')"));
    const QString oldConductance = m_program->db().scalar(QStringLiteral("SELECT parm_nm FROM parm WHERE parm_cd = '00095'")).toString();

    brixtest::MessageRecorder boxes;
    // One second earlier, because the stored time keeps only whole seconds and may round down
    // below the exact moment of pressing.
    const QDateTime pressed = QDateTime::currentDateTime().addSecs(-1);
    QString dateShown;
    // No message box at all is expected from a successful run.
    QCOMPARE(runUpdate(m_pg.password(), &dateShown), -1);
    QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join(QLatin1Char('\n'))));

    const Connection db = m_program->db();
    // The code list comes over whole, including WQX, which is marked 'N'; the flags turn 'Y' into
    // -1 and 'N' into 0.
    QCOMPARE(rowsOf(QStringLiteral("SELECT medium_cd, medium_nm, medium_vld_fg, medium_srt_nu, medium_env_qa_cd FROM medium_cd "
                                   "WHERE medium_cd IN ('WS', 'WQX') ORDER BY medium_srt_nu")),
             QStringList({QStringLiteral("WS|Surface water (national)|-1|1|N"), QStringLiteral("WQX|New medium|0|99|Y")}));
    // 00010 is overwritten, 99001 is appended, and the national timestamps are stored as
    // "yyyy-MM-dd HH:mm:ss".
    QCOMPARE(rowsOf(QStringLiteral("SELECT parm_cd, parm_nm, parm_rev_dt FROM parm WHERE parm_cd IN ('00010', '99001', '00095') ORDER BY parm_cd")),
             QStringList({QStringLiteral("00010|Temperature, water (national)|2030-01-01 00:00:00"),
                          QStringLiteral("00095|%1|2000-01-01 00:00:00").arg(oldConductance),
                          QStringLiteral("99001|New parameter|2030-01-01 00:00:00")}));
    // The 'N' pair 99001/BADM1 is left out.
    QCOMPARE(rowsOf(QStringLiteral("SELECT meth_cd, parm_meth_vld_fg FROM parm_meth WHERE parm_cd = '99001' ORDER BY meth_cd")),
             QStringList({QStringLiteral("NEWM1|Y")}));
    // The NUMERIC(12,2) values 1 and 2.5 are stored as "1" and "2.5".
    QCOMPARE(rowsOf(QStringLiteral("SELECT fxd_va, fxd_nm FROM fxd WHERE parm_cd = '99001' ORDER BY fxd_va")),
             QStringList({QStringLiteral("1|One"), QStringLiteral("2.5|Two and a half")}));
    // The 'N' organisation GONE is left out; STATE takes the national name.
    QCOMPARE(rowsOf(QStringLiteral("SELECT proto_org_cd, proto_org_nm FROM proto_org_cd WHERE proto_org_cd IN ('STATE', 'GONE', 'NEWORG') "
                                   "ORDER BY proto_org_cd")),
             QStringList({QStringLiteral("NEWORG|New organisation"), QStringLiteral("STATE|State agency (national)")}));
    // One new 'Z' or 'Q' row must appear in each table, including hyd_event_cd, whose national row
    // is marked 'N'.
    for (const QString& t : {QStringLiteral("anl_stat_cd"), QStringLiteral("hyd_cond_cd"), QStringLiteral("hyd_event_cd"),
                             QStringLiteral("samp_type_cd")}) {
        // Dropping "_cd" gives the stem of the name column, e.g. anl_stat_cd → anl_stat_nm.
        const QString stem = t.chopped(3);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [%1] IN ('Z', 'Q') AND [%2_nm] LIKE 'New %'").arg(t, stem)).toInt(), 1);
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT meth_nm FROM meth WHERE meth_cd = 'NEWM1'")).toString(), QStringLiteral("New method"));
    // ESCAPE makes the '_' literal, so only names that end in "_tmp1" match.
    QCOMPARE(rowsOf(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%\\_tmp1' ESCAPE '\\'")),
             QStringList({QStringLiteral("agency_tmp1")}));

    const QDateTime stored = QDateTime::fromString(
        db.scalar(QStringLiteral("SELECT last_synch_dt FROM configure WHERE configure_cd = 'qrtly_updt'")).toString(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(stored.isValid());
    QVERIFY(stored >= pressed && stored <= QDateTime::currentDateTime());
    // The label shows the stored time in the form's own format, down to the minute.
    QCOMPARE(dateShown, stored.toString(QStringLiteral("MM/dd/yyyy HH:mm")));
}

void TestQuarterlyUpdate::loginRefused_data()
{
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<QString>("driverSays");
    QTest::newRow("wrong password") << true << "password authentication failed";
    // For a refused password the driver's authentication text must reach the message; for a dead
    // port the host address must.
    QTest::newRow("no server at the port") << false << "127.0.0.1";
}

// A refused login or a server that does not answer says so once and changes nothing, not even an earlier
// run's leftover scratch table or the date of the last update.
void TestQuarterlyUpdate::loginRefused()
{
    QFETCH(bool, serverAnswers);
    QFETCH(QString, driverSays);
    // A leftover scratch table from an earlier run; the snapshot's table list proves that a failed
    // login does not drop it.
    m_program->db().exec(QStringLiteral("CREATE TABLE fxd_tmp1 (parm_cd TEXT)"));
    if (!serverAnswers) {
        // The port of a server that is gone: nothing listens there.
        QFile dsn(m_program->file(QStringLiteral("YARB.dsn")));
        QVERIFY(dsn.open(QIODevice::ReadOnly));
        QByteArray text = dsn.readAll();
        dsn.close();
        // Rewriting the port to 1 leaves nothing listening, so the right password still fails at
        // the connection.
        text.replace("PORT=" + QByteArray::number(m_pg.port()), "PORT=1");
        // The write is checked for every byte, since a short write would leave a DSN that fails
        // for a different reason.
        QVERIFY(dsn.open(QIODevice::WriteOnly | QIODevice::Truncate) && dsn.write(text) == text.size());
    }
    const QStringList before = snapshot();
    brixtest::MessageRecorder boxes;
    QString dateShown;
    QCOMPARE(runUpdate(serverAnswers ? QStringLiteral("wrong") : m_pg.password(), &dateShown), -1);
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Error);
    const QString text = boxes.messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("nothing was changed")) && text.contains(driverSays), qPrintable(text));
    // The password must never be echoed in the error text.
    QVERIFY2(!text.contains(m_pg.password()), qPrintable(text));
    // The fresh database has no stored update date, and a failed run must not add one.
    QCOMPARE(dateShown, QStringLiteral("NOT CONFIGURED"));
    QCOMPARE(snapshot(), before);
}

// Without a server and database the user is asked to choose them first; the server list comes from the
// stored tnsnames.ora, the choice goes into the settings and the file DSN. Only CLOSE closes the form.
void TestQuarterlyUpdate::settingsAtFirstStart()
{
    const QString tns = m_program->file(QStringLiteral("tnsnames.ora"));
    QFile f(tns);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("# DBName = AQUADB\n\nFIELDSRV = (DESCRIPTION = (ADDRESS = (HOST = field.example)))\n"
            "# DBName = LABDB\nLABSRV = (DESCRIPTION = ())\n");
    f.close();
    // This overwrites the settings from init with a file that names only the tnsnames.ora path, so
    // no server or database is chosen yet.
    m_program->writeIni(QStringLiteral("[SOLVANEMAIN]\r\nTNSNAMESpath=%1\r\n").arg(tns));
    const QString dsn = m_program->file(QStringLiteral("YARB.dsn"));
    // A DSN naming OLD for both, which the choice made on the form must replace.
    QVERIFY(m_pg.writeFileDsn(dsn, QStringLiteral("OLD"), QStringLiteral("OLD")));

    brixtest::MessageRecorder boxes;
    QStringList servers, shown;
    bool stayedOpen = false, saidWhy = false;
    brixtest::onModal(QStringLiteral("TYarbConnForm"), [&](QWidget* w) {
        auto* list = w->findChild<QComboBox*>(QStringLiteral("YARBSERVER"));
        for (int i = 0; i < list->count(); ++i)
            servers << list->itemText(i);
        // Choosing LABSRV must fill the database field from the "# DBName = LABDB" line above it.
        list->setCurrentText(QStringLiteral("LABSRV"));
        shown << w->findChild<QLineEdit*>(QStringLiteral("YARBDB"))->text()
              << QString::number(w->findChild<QWidget*>(QStringLiteral("btnpanel"))->isVisible());
        // CLOSE is hidden while Save and Cancel stand in its place: its key types nothing into the field.
        auto* db = w->findChild<QLineEdit*>(QStringLiteral("YARBDB"));
        QApplication::setActiveWindow(w);
        db->setFocus();
        // Alt+C is sent while CLOSE is hidden; the next entry in `shown` proves the field still
        // reads LABDB.
        QTest::keyClick(db, Qt::Key_C, Qt::AltModifier);
        shown << db->text();
        w->findChild<QPushButton*>(QStringLiteral("btSaveStillingWell"))->click();
        // After Save, the CLOSE panel is shown again.
        shown << QString::number(w->findChild<QWidget*>(QStringLiteral("closepanel"))->isVisible());
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    brixtest::onModal(QStringLiteral("TSolvaneSynchForm"), [&](QWidget* w) {
        shown << w->findChild<QLabel*>(QStringLiteral("yarbserver"))->text() << w->findChild<QLabel*>(QStringLiteral("yarbdb"))->text();
        QStringList shownBefore;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible())
                shownBefore << l->text();
        // Neither close() nor Escape may shut the form; `stayedOpen` and `saidWhy` record what
        // they did.
        w->close();
        QTest::keyClick(w, Qt::Key_Escape);
        stayedOpen = w->isVisible();
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible() && !shownBefore.contains(l->text()))
                saidWhy = true;
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 10000);
    QCOMPARE(brixtest::callEntry(QStringLiteral("Osmire"), "sync_quarterlyupdate"), -1);

    // The request to choose comes once, before the settings form opens.
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Select YARB server and Database")}));
    QCOMPARE(servers, QStringList({QStringLiteral("FIELDSRV"), QStringLiteral("LABSRV")}));
    // Traced: LABDB and a visible button panel after the choice, LABDB unchanged after Alt+C, the
    // CLOSE panel visible after Save, then LABSRV and LABDB on the synch form.
    QCOMPARE(shown, QStringList({QStringLiteral("LABDB"), QStringLiteral("1"), QStringLiteral("LABDB"), QStringLiteral("1"),
                                 QStringLiteral("LABSRV"), QStringLiteral("LABDB")}));
    QVERIFY(stayedOpen);
    QVERIFY(!saidWhy);  // the close box and Escape do nothing, and nothing new is shown
    const QString ini = m_program->readIni();
    QVERIFY2(ini.contains(QStringLiteral("YARBSERVERNODE=LABSRV")) && ini.contains(QStringLiteral("YARBDBNODE=LABDB"))
                 && ini.contains(QStringLiteral("TNSNAMESpath=") + tns),
             qPrintable(ini));
    const QByteArray dsnText = brixtest::fileBytes(dsn);
    // Only SERVER and DBQ change; the PORT line still names the peer's port.
    QVERIFY2(dsnText.contains("\r\nSERVER=LABSRV\r\n") && dsnText.contains("\r\nDBQ=LABDB\r\n")
                 && dsnText.contains("PORT=" + QByteArray::number(m_pg.port()) + "\r\n"),
             dsnText.constData());
}

// Without the file DSN there is nothing to log in to: the user hears so at once, and no login is asked.
void TestQuarterlyUpdate::missingDsnSaidBeforeTheLogin()
{
    const QString dsn = m_program->file(QStringLiteral("YARB.dsn"));
    // Removing the DSN leaves nothing to log in to.
    QVERIFY(QFile::remove(dsn));
    const QStringList before = snapshot();
    brixtest::MessageRecorder boxes;
    QString loginAsked;
    brixtest::onModal(QStringLiteral("TSolvaneSynchForm"), [&](QWidget* form) {
        brixtest::ModalWait login;
        login.what = QStringLiteral("the login");
        login.matches = [](QWidget* w) { return w->objectName() == QLatin1String("TYarbLoginForm"); };
        // If a login ever appears, its name is recorded and it is cancelled, so the test does not
        // hang on it.
        login.act = [&](QWidget* w) {
            loginAsked = w->objectName();
            brixtest::cancelModal(w);
        };
        // Looked for as long as the update runs: its return, not a clock, proves that none came.
        QObject updating;
        // The watch lasts only as long as `updating`, which is destroyed when this handler
        // returns, after both clicks.
        brixtest::waitForModalWhile(login, &updating);
        form->findChild<QPushButton*>(QStringLiteral("btYarbSYNC"))->click();
        form->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 10000);
    QCOMPARE(brixtest::callEntry(QStringLiteral("Osmire"), "sync_quarterlyupdate"), -1);
    // An empty name proves that no login form appeared.
    QCOMPARE(loginAsked, QString());
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Error);
    QVERIFY2(boxes.messages.first().text.contains(dsn) && boxes.messages.first().text.contains(QStringLiteral("not found")),
             qPrintable(boxes.messages.first().text));
    QCOMPARE(snapshot(), before);
}

// Tab crosses the settings; their Cancel answers its Alt+letter: "Cancel Changes?", and Yes brings the stored settings back.
void TestQuarterlyUpdate::settingsCancelledFromTheKeyboard()
{
    // Every message box is answered Yes, so "Cancel Changes?" restores the stored settings.
    brixtest::MessageRecorder boxes(QMessageBox::Yes);
    QString db, mnemonic;
    QStringList tab;
    bool closeShown = false;
    brixtest::onModal(QStringLiteral("TYarbConnForm"), [&](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("YARBDB"));
        brixtest::keepShot(w, QStringLiteral("yarb-settings"));
        // The walk starts at the server list; it must report no problems.
        tab = brixtest::tabWalkProblems(w, w->findChild<QComboBox*>(QStringLiteral("YARBSERVER")));
        edit->setFocus();
        // Typing X makes the database field "aquadbX", so there is a change to cancel.
        QTest::keyClicks(edit, QStringLiteral("X"));
        brixtest::keepShot(w, QStringLiteral("yarb-settings-changed"));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btCanceStillingWelll"));
        const QKeySequence key = QKeySequence::mnemonic(cancel->text());
        mnemonic = key.toString();
        // With no Alt+letter, no key is sent and the check on `mnemonic` fails the test.
        if (!key.isEmpty())
            QTest::keyClick(edit, key[0].key(), key[0].keyboardModifiers());
        auto* closePanel = w->findChild<QWidget*>(QStringLiteral("closepanel"));
        closeShown = QTest::qWaitFor([closePanel] { return closePanel->isVisible(); }, 2000);  // a button's key clicks it a moment later
        db = edit->text();
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    brixtest::onModal(QStringLiteral("TSolvaneSynchForm"), [&](QWidget* w) {
        // Opening the settings by hand from the synch form brings up the handler registered above.
        w->findChild<QPushButton*>(QStringLiteral("BtConnSettings"))->click();
        w->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    }, 10000);
    QCOMPARE(brixtest::callEntry(QStringLiteral("Osmire"), "sync_quarterlyupdate"), -1);
    QVERIFY2(tab.isEmpty(), qPrintable(tab.join(u'\n')));
    QVERIFY2(!mnemonic.isEmpty(), "Cancel has no Alt+letter");
    QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Cancel Changes?")}));
    // After Yes the field reads the stored "aquadb" again, without the typed X.
    QCOMPARE(db, QStringLiteral("aquadb"));
    QVERIFY(closeShown);
}

// The progress names steps 1 to 22 once each, "Step n of 24" as the earlier Windows release showed them.
void TestQuarterlyUpdate::progressCountsTheSteps()
{
    QList<int> steps;
    QStringList texts, expected;
    // The callback records every step number and text in order, so a repeated or skipped step
    // shows up in the list comparisons.
    SynchProgress progress;
    progress.step = [&](int step, const QString& text) {
        steps << step;
        texts << text;
    };
    YarbLogin login;
    login.dsnPath = m_program->file(QStringLiteral("YARB.dsn"));
    login.user = m_pg.user();
    login.password = m_pg.password();
    // Runs the update directly, with no forms, using the same DSN, user and password the login
    // would give.
    QVERIFY(run_quarterly_update(m_program->db(), QStringLiteral("aquadb"), login, progress));
    QList<int> numbers;
    for (int n = 1; n <= 22; ++n) {
        numbers << n;
        expected << QStringLiteral("Step %1 of 24").arg(n);
    }
    QCOMPARE(steps, numbers);
    QCOMPARE(texts, expected);
}

QTEST_MAIN(TestQuarterlyUpdate)
#include "test_quarterly_update.moc"
