// The pH form: the buffer check at its boundary.

#include "phbuffersrc.h"

#include <QtTest>

class TestPh : public QObject {
    Q_OBJECT

private slots:
    void bufferCheck_data()
    {
        QTest::addColumn<QString>("theoretical");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");

        // 7.2 - 7.0 is a little above the double 0.2, 10.2 - 10.0 a little below it.
        QTest::newRow("just above the limit") << "7.0" << "7.2" << true << true << "0.20*" << "0.20";
        QTest::newRow("just below the limit") << "10.0" << "10.2" << true << false << "0.20" << "0.20";
        QTest::newRow("exactly the limit") << "0" << "0.2" << true << false << "0.20" << "0.20";
        QTest::newRow("below the limit, low side") << "7.00" << "6.95" << true << false << "-0.05" << "-0.05";
        QTest::newRow("far off, low side") << "7.00" << "6.5" << true << true << "-0.50*" << "-0.50";
        QTest::newRow("equal") << "7.01" << "7.01" << true << false << "0.0" << "0.0";
        QTest::newRow("blanks around") << " 4.00 " << " 4.1 " << true << false << "0.10" << "0.10";
        QTest::newRow("no theoretical value") << "" << "7.2" << false << false << "" << "";
        QTest::newRow("no reading") << "7.0" << "  " << false << false << "" << "";
        QTest::newRow("reading not a number") << "7.0" << "7,2" << false << false << "" << "";
        // A difference of a million or more has no significant-figures text; the flag still stands.
        QTest::newRow("too far to write") << "0" << "2000000" << true << true << "*" << "";
    }
    void bufferCheck()
    {
        QFETCH(QString, theoretical);
        QFETCH(QString, reading);
        const ph_buffer_check c = check_ph_buffer(theoretical, reading);
        QTEST(c.complete, "complete");
        QTEST(c.flagged, "flagged");
        QTEST(c.shown, "shown");
        QTEST(c.stored, "stored");
    }
};

QTEST_MAIN(TestPh)
#include "test_ph.moc"
