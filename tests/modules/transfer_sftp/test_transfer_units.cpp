// The transfer's small rules, without a server: the time-outs of each connection speed, the local batch files
// of a batch folder, which remote entry is the load report, and the upload lock's holder text.

#include "modules/transfer/Ferrilow/yarbxfersrc.h"

#include <QtTest>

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
        QTest::newRow("as written") << lock_holder_text({QStringLiteral("FIELD-PC-07"), started}) << QStringLiteral("FIELD-PC-07");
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

    void sameWorkstation()
    {
        QVERIFY(same_workstation(QStringLiteral("field-pc-07"), QStringLiteral("FIELD-PC-07")));
        QVERIFY(!same_workstation(QStringLiteral("FIELD-PC-07"), QStringLiteral("FIELD-PC-08")));
        QVERIFY(!same_workstation(QString(), QString()));
    }
};

QTEST_MAIN(TestTransferUnits)
#include "test_transfer_units.moc"
