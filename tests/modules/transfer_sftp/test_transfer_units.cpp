// The transfer's small rules, without a server: the time-outs of each connection speed, the local batch files
// of a batch folder, which remote entry is the load report, and the upload lock's holder text.

#include "modules/transfer/Ferrilow/yarbxfersrc.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A holder as an earlier release wrote it: workstation and start only.
LockHolder holderOf(const QString& workstation, const QDateTime& started)
{
    LockHolder h;
    h.workstation = workstation;
    h.started = started;
    return h;
}

}  // namespace

class TestTransferUnits : public QObject {
    Q_OBJECT

private slots:
    void timeoutsBySpeed_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("shellIdle");
        QTest::addColumn<int>("uploadConnect");
        QTest::addColumn<int>("uploadIdle");
        QTest::newRow("LAN") << QStringLiteral("LAN (fastest)") << 10000 << 5000 << 10000;
        QTest::newRow("VPN/LAN") << QStringLiteral("Remote VPN/LAN (Slow)") << 20000 << 10000 << 20000;
        QTest::newRow("VPN/Phone") << QStringLiteral("Remote VPN/Phone (Slowest)") << 40000 << 20000 << 40000;
        QTest::newRow("other text") << QStringLiteral("lan (fastest)") << 0 << 0 << 0;
        QTest::newRow("empty") << QString() << 0 << 0 << 0;
    }
    void timeoutsBySpeed()
    {
        QFETCH(QString, speed);
        const XferTimeouts t = timeouts_for_speed(speed);
        QTEST(t.shellIdle, "shellIdle");
        QTEST(t.uploadConnect, "uploadConnect");
        QTEST(t.uploadIdle, "uploadIdle");
    }

    void batchFiles_data()
    {
        QTest::addColumn<QString>("batchdir");
        QTest::addColumn<QString>("sample");
        QTest::newRow("no separator") << QStringLiteral("/data/batch") << QStringLiteral("/data/batch/qwsample");
        QTest::newRow("separator") << QStringLiteral("/data/batch/") << QStringLiteral("/data/batch/qwsample");
        QTest::newRow("blanks") << QStringLiteral("  /data/batch/ ") << QStringLiteral("/data/batch/qwsample");
        QTest::newRow("backslash") << QStringLiteral("C:\\batch\\") << QStringLiteral("C:\\batch\\qwsample");
    }
    void batchFiles()
    {
        QFETCH(QString, batchdir);
        QTEST(local_batch_file(batchdir, QStringLiteral("qwsample")), "sample");
    }

    void reportName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isReport");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("plain") << QStringLiteral("pomvist.txt") << true << QStringLiteral("pomvist.txt");
        QTest::newRow("blanks around") << QStringLiteral("  pomvist_0412.txt ") << true << QStringLiteral("pomvist_0412.txt");
        QTest::newRow("upper case") << QStringLiteral("POMVIST.TXT") << false << QStringLiteral("POMVIST.TXT");
        QTest::newRow("batch file") << QStringLiteral("qwsample") << false << QStringLiteral("qwsample");
    }
    void reportName()
    {
        QFETCH(QString, name);
        QTEST(is_report_name(name), "isReport");
        QTEST(name, "trimmed");
    }

    // The holder text as written reads back; a text cut off while being written, or not naming both,
    // is no holder (its lock keeps the hour's rule).
    void lockHolder_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("workstation");
        const QDateTime started(QDate(2019, 5, 1), QTime(14, 7, 30), Qt::UTC);
        QTest::newRow("as written") << lock_holder_text(holderOf(QStringLiteral("FIELD-PC-07"), started)) << QStringLiteral("FIELD-PC-07");
        QTest::newRow("CR LF, blanks") << QByteArray("workstation = FIELD-PC-07 \r\nstarted=2019-05-01T14:07:30Z\r\n")
                                       << QStringLiteral("FIELD-PC-07");
        QTest::newRow("cut off") << QByteArray("workstation=FIELD-PC-07\nstarted=2019-05-0") << QString();
        QTest::newRow("no time") << QByteArray("workstation=FIELD-PC-07\n") << QString();
        QTest::newRow("no workstation") << QByteArray("workstation=\nstarted=2019-05-01T14:07:30Z\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void lockHolder()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, workstation);
        const LockHolder h = parse_lock_holder(text);
        QCOMPARE(h.isValid(), !workstation.isEmpty());
        QCOMPARE(h.workstation, workstation);
        if (h.isValid())
            QCOMPARE(h.started, QDateTime(QDate(2019, 5, 1), QTime(14, 7, 30), Qt::UTC));
    }

    // A lock is taken over at once only when its run is provably over on this very machine: the same boot,
    // its process gone. A program of its own (sleep) stands for another program on this workstation still
    // uploading; one that has ended, for a killed one. Another boot under the same host name may be this
    // machine started again or a laptop cloned from the same image: it waits for the hour.
    void lockRunIsOver_data()
    {
        QTest::addColumn<QString>("holderIs");
        QTest::addColumn<bool>("over");
        QTest::newRow("another workstation") << QStringLiteral("other workstation") << false;
        QTest::newRow("earlier release, this workstation") << QStringLiteral("no run") << false;
        QTest::newRow("same host name, another boot") << QStringLiteral("other boot") << false;
        QTest::newRow("same host name, another machine") << QStringLiteral("other machine") << false;
        QTest::newRow("its program gone") << QStringLiteral("ended program") << true;
        QTest::newRow("its process number used again") << QStringLiteral("pid used again") << true;
        QTest::newRow("its program still running") << QStringLiteral("running program") << false;
        QTest::newRow("a run of this process still going") << QStringLiteral("live run here") << false;
        QTest::newRow("a run of this process that ended") << QStringLiteral("ended run here") << true;
    }
    void lockRunIsOver()
    {
        QFETCH(QString, holderIs);
        QFETCH(bool, over);
        const LockHolder me = this_run();
        QVERIFY(me.pid > 0 && !me.processStart.isEmpty() && !me.boot.isEmpty() && !me.run.isEmpty());
        QProcess running;
        running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(running.waitForStarted());
        QProcess ended;
        ended.start(QStringLiteral("/bin/true"), {});
        QVERIFY(ended.waitForStarted());
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished());

        LockHolder h = me;
        h.run = QStringLiteral("another run");
        QSet<QString> live{me.run};
        if (holderIs == QLatin1String("other workstation")) {
            h.workstation = QStringLiteral("FIELD-PC-07");
            h.pid = endedPid;
        } else if (holderIs == QLatin1String("no run")) {
            h = parse_lock_holder(lock_holder_text(holderOf(me.workstation, me.started)));
        } else if (holderIs == QLatin1String("other boot")) {
            h.boot = QStringLiteral("00000000-0000-0000-0000-000000000000");
            h.pid = running.processId();
            h.processStart = process_start(h.pid);
        } else if (holderIs == QLatin1String("other machine")) {
            h.boot = QStringLiteral("00000000-0000-0000-0000-000000000001");
            h.machine = QStringLiteral("0123456789abcdef0123456789abcdef");
            h.pid = endedPid;
        } else if (holderIs == QLatin1String("ended program")) {
            h.pid = endedPid;
        } else if (holderIs == QLatin1String("pid used again")) {
            h.pid = running.processId();
            h.processStart = QStringLiteral("1");
        } else if (holderIs == QLatin1String("running program")) {
            h.pid = running.processId();
            h.processStart = process_start(h.pid);
        } else if (holderIs == QLatin1String("live run here")) {
            live << h.run;
        }
        // Read back as the server keeps it.
        const LockHolder stored = parse_lock_holder(lock_holder_text(h));
        QCOMPARE(stored.run, h.run);
        QCOMPARE(lock_run_is_over(stored, me, live), over);
        running.kill();
        running.waitForFinished();
    }

    void sameWorkstation()
    {
        QVERIFY(same_workstation(QStringLiteral("field-pc-07"), QStringLiteral("FIELD-PC-07")));
        QVERIFY(!same_workstation(QStringLiteral("FIELD-PC-07"), QStringLiteral("FIELD-PC-08")));
        QVERIFY(!same_workstation(QString(), QString()));
    }
};

QTEST_MAIN(TestTransferUnits)
#include "test_transfer_units.moc"
