// The dissolved-oxygen saturation arithmetic: table readings and salinity factors as the form shows them,
// published solubilities reproduced, and the percent saturation with its warning.

#include "dissolvedOcalcssrc.h"

#include <QtTest>

#include <cmath>

class TestDoCalc : public QObject {
    Q_OBJECT

private slots:
    // The texts of one block of the form (pressure, temperature, conductance) and what the calculator
    // writes back. The outputs start empty, as the form passes them.
    void saturation_data()
    {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("conductance");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("saturation");
        QTest::newRow("20 C, sea level, fresh") << "760" << "20" << "" << true << "" << "9.09";
        QTest::newRow("0 C: one decimal above 10") << "760" << "0" << "" << true << "" << "14.6";
        QTest::newRow("25 C, sea water") << "760" << "25" << "50000" << true << "0.83" << "6.84";
        QTest::newRow("15 C, 700 mm, 500 uS") << "700" << "15" << "500" << true << "1.00" << "9.26";
        QTest::newRow("10.5 C, 740 mm, 250 uS") << "740" << "10.5" << "250" << true << "1.00" << "10.8";
        QTest::newRow("blanks around the texts") << " 760 " << " 20 " << "  " << true << "" << "9.09";
        QTest::newRow("blank pressure") << "" << "20" << "500" << true << "" << "";
        QTest::newRow("blank temperature") << "760" << "  " << "500" << true << "" << "";
        QTest::newRow("temperature not a number") << "760" << "warm" << "500" << false << "" << "";
        QTest::newRow("temperature with a comma") << "760" << "20,5" << "" << false << "" << "";
        QTest::newRow("conductance not a number") << "760" << "20" << "high" << true << "" << "9.09";
        QTest::newRow("pressure not a number") << "sea" << "15" << "500" << true << "1.00" << "";
        // -273.15 typed is absolute zero exactly in extended precision: the solubility divides by zero.
        QTest::newRow("absolute zero") << "760" << "-273.15" << "" << false << "" << "";
    }
    void saturation()
    {
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        QFETCH(QString, conductance);
        QFETCH(bool, result);
        QFETCH(QString, factor);
        QFETCH(QString, saturation);
        QString f, s;
        QCOMPARE(do_saturation(pressure, temperature, conductance, f, s), result);
        QCOMPARE(f, factor);
        QCOMPARE(s, saturation);
    }

    // Published solubility of oxygen in fresh water at 760 mm Hg (mg/L, two decimals): the formula
    // lands on each, and the table reading shows it to the calculator's digits (one decimal above 10,
    // two up to 10).
    void publishedSolubility_data()
    {
        QTest::addColumn<int>("celsius");
        QTest::addColumn<double>("published");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << 14.62 << "14.6";
        QTest::newRow("5") << 5 << 12.77 << "12.8";
        QTest::newRow("10") << 10 << 11.29 << "11.3";
        QTest::newRow("15") << 15 << 10.08 << "10.1";
        QTest::newRow("20") << 20 << 9.09 << "9.09";
        QTest::newRow("25") << 25 << 8.26 << "8.26";
        QTest::newRow("30") << 30 << 7.56 << "7.56";
    }
    void publishedSolubility()
    {
        QFETCH(int, celsius);
        QFETCH(double, published);
        QFETCH(QString, shown);
        long double cstar = 0;
        QVERIFY(do_solubility(cstar, celsius + 273.15L));
        QVERIFY2(std::fabs(double(cstar) - published) <= 0.005,
                 qPrintable(QStringLiteral("C* %1 against %2").arg(double(cstar), 0, 'f', 5).arg(published)));
        QString f, s;
        QVERIFY(do_saturation(QStringLiteral("760"), QString::number(celsius), QString(), f, s));
        QCOMPARE(s, shown);
        QCOMPARE(f, QString());
    }

    // The steps on their own, at the digits of the worked figures.
    void steps()
    {
        long double v = 0;
        QVERIFY(do_solubility(v, 293.15L));
        QCOMPARE(std::round(double(v) * 1e4) / 1e4, 9.0924);
        QVERIFY(do_solubility(v, 273.15L));
        QCOMPARE(std::round(double(v) * 1e4) / 1e4, 14.6208);
        QCOMPARE(std::round(double(salinity_from_conductance(50000)) * 100) / 100, 33.36);
        QVERIFY(salinity_correction_factor(v, 298.15L, 50000));
        QCOMPARE(std::round(double(v) * 1e4) / 1e4, 0.8272);
        QVERIFY(salinity_correction_factor(v, 288.15L, 500));
        QCOMPARE(std::round(double(v) * 1e5) / 1e5, 0.99829);
        QVERIFY(pressure_correction_factor(v, 288.15L, 700));
        QCOMPARE(std::round(double(v) * 1e5) / 1e5, 0.91976);
        // At one atmosphere the pressure factor is 1 whatever the temperature.
        for (const long double T : {273.15L, 288.15L, 303.15L}) {
            QVERIFY(pressure_correction_factor(v, T, 760));
            QVERIFY(std::fabs(double(v) - 1.0) < 1e-15);
        }
        QVERIFY(!do_solubility(v, 0.0L));
        QVERIFY(!salinity_correction_factor(v, 0.0L, 500));
    }

    void percent_data()
    {
        QTest::addColumn<QString>("measured");
        QTest::addColumn<QString>("saturation");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("warned");
        QTest::newRow("above saturation") << "9.5" << "9.09" << "105" << true;
        QTest::newRow("at saturation") << "9.09" << "9.09" << "100" << false;
        QTest::newRow("below") << "8" << "9.09" << "88" << false;
        QTest::newRow("just above rounds to 100, still warned") << "9.0901" << "9.09" << "100" << true;
        QTest::newRow("half rounds up") << "1.235" << "1" << "124" << true;
        QTest::newRow("measured not a number") << "n/a" << "9.09" << "0" << false;
        QTest::newRow("saturation zero") << "8" << "0" << "" << false;
        QTest::newRow("saturation not a number") << "8" << "x" << "" << false;
        QTest::newRow("saturation empty") << "8" << "" << "" << false;
        QTest::newRow("measured empty") << " " << "9.09" << "" << false;
    }
    void percent()
    {
        QFETCH(QString, measured);
        QFETCH(QString, saturation);
        QFETCH(QString, percent);
        QFETCH(bool, warned);
        QString message = QStringLiteral("left over"), pct = QStringLiteral("left over");
        do_percent_saturation(measured, saturation, message, pct);
        QCOMPARE(pct, percent);
        QCOMPARE(message, warned ? QStringLiteral("Ensure conditions allow for super saturation!") : QString());
    }
};

QTEST_GUILESS_MAIN(TestDoCalc)
#include "test_docalc.moc"
