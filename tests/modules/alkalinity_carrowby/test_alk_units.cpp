// The alkalinity arithmetic and the result codes, held to their tables without a form; the copy of a
// sample's alkalinity pH calibration on a real database.

#include "AlkCalcMathSrc.h"
#include "AlkFunctionsSrc.h"

#include "common/MathFunctionsSrc.h"

#include "support/brixtest.h"

#include <QtTest>

#include <cmath>

using brix::db::Connection;
using brix::db::Params;

namespace {

// The value as the form shows it, or "none".
QString shown(const std::optional<long double>& v)
{
    // Four decimals match the value column of alkalinity_data, so 400.3488 compares as "400.3488"
    // and an empty optional as "none".
    return v ? QString::number(double(*v), 'f', 4) : QStringLiteral("none");
}

// Adds a bare sample row (type code 2, status 1) and returns its new key, so each test gets sample
// keys of its own.
int addSample(const Connection& db)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (2, 1)"));
    return int(db.lastInsertId());
}

// Writes one 'alkphcal' meter row and then one reading row per buffer, keyed by TableLoc from 1 to
// buffers.
void addCalibration(const Connection& db, int sample, int buffers, const QString& meterSerial)
{
    // The same id and serial bind the meter row here and feed each reading row below.
    const Params id{{QStringLiteral("id"), sample}, {QStringLiteral("ser"), meterSerial}};
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, fld_mtr_id, meter_ser_no, "
                           "meter_nm, last_nist_chk_dt) VALUES (:id, 'alkphcal', 7, :ser, 'Pellmark', '2026-02-01 00:00:00')"),
            id);
    // Buffer n gets table value 3n+1 and a reading 0.05 higher: n=1 gives "4.00"/"4.05", n=2
    // "7.00"/"7.05", n=3 "10.00"/"10.05"; its lot number is the serial and n joined by SQL, as
    // "SRC-2".
    for (int n = 1; n <= buffers; ++n)
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                               "mtr_rdng_va, recal_fg, lotnum_ser_no, parm_cd) "
                               "VALUES (:id, 'alkphcal', :n, :t, :r, -1, :ser || '-' || :n, '99133')"),
                {{QStringLiteral("id"), sample},
                 {QStringLiteral("n"), n},
                 {QStringLiteral("t"), QString::number(3 * n + 1) + QStringLiteral(".00")},
                 {QStringLiteral("r"), QString::number(3 * n + 1) + QStringLiteral(".05")},
                 {QStringLiteral("ser"), meterSerial}});
}

// The sample's calibration rows as "TableLoc|table_va|mtr_rdng_va|recal_fg|lotnum_ser_no", and the meter row.
QStringList calibration(const Connection& db, int sample)
{
    // The rows carry no sample id and no ph_cal_index, so a copy under another sample, with keys
    // of its own, reads the same as its source.
    QStringList rows;
    const Params id{{QStringLiteral("id"), sample}};
    // Ordering by TableLoc keeps the list in buffer order, so two calibrations compare row by row.
    const auto r = db.select(QStringLiteral("SELECT TableLoc, table_va, mtr_rdng_va, recal_fg, lotnum_ser_no FROM "
                                            "qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND "
                                            "parm_form_loc = 'alkphcal' ORDER BY TableLoc"),
                             id);
    for (int i = 0; i < r.count(); ++i) {
        QStringList cells;
        // Every selected cell is turned to text, and a null cell becomes an empty piece between
        // the bars.
        for (const QVariant& v : r.row(i))
            cells << v.toString();
        rows << cells.join(QLatin1Char('|'));
    }
    // The meter rows come after the readings, so a changed meter serial or check date also breaks
    // the comparison.
    const auto m = db.select(QStringLiteral("SELECT fld_mtr_id, meter_ser_no, last_nist_chk_dt FROM qw_sample_fldparm_ph "
                                            "WHERE qw_sample_id = :id AND parm_form_loc = 'alkphcal'"),
                             id);
    for (int i = 0; i < m.count(); ++i)
        rows << QStringLiteral("meter %1 %2 %3").arg(m.text(i, "fld_mtr_id"), m.text(i, "meter_ser_no"),
                                                     m.text(i, "last_nist_chk_dt"));
    return rows;
}

}  // namespace

// Each slot pairs with a _data slot of the same name, and QtTest runs it once per row that slot
// adds.
class TestAlkUnits : public QObject {
    Q_OBJECT

private slots:
    // result is what calc_alkalinity returns, value is the optional as shown() prints it, text is
    // the one-decimal form or "" when there is no value.
    void alkalinity_data()
    {
        QTest::addColumn<QString>("titrant");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("normality");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("burette");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");

        // Digital counts 400 in volume 100 at normality 1.60 and factor 1.00 give 400.3488, shown
        // to one place as 400.3.
        QTest::newRow("digital, 400 counts") << "400" << "100" << "1.60" << "1.00" << false << true << "400.3488" << "400.3";
        QTest::newRow("burette, 4 mL") << "4.00" << "50" << "0.01639" << "1" << true << true << "65.6172" << "65.6";
        // The same numbers read as a burette volume give 800 times the digital result: 400.3488 ×
        // 800 = 320279.04.
        QTest::newRow("burette from the digital counts") << "400" << "100" << "1.60" << "1.00" << true << true
                                                         << "320279.0400" << "320279.0";
        // A zero volume still returns true but leaves no value.
        QTest::newRow("volume 0") << "400" << "0" << "1.60" << "1" << false << true << "none" << "";
        QTest::newRow("volume not a number counts as 0") << "400" << "x" << "1.60" << "1" << false << true << "none" << "";
        // "0" leaves no value, but "0.0" in the next row yields 0.0000, so the zero case follows
        // the text and not the number.
        QTest::newRow("titrant 0") << "0" << "100" << "1.60" << "1" << false << true << "none" << "";
        QTest::newRow("titrant 0.0 is a value") << "0.0" << "100" << "1.60" << "1" << false << true << "0.0000" << "0.0";
        QTest::newRow("negative volume used as it is") << "400" << "-100" << "1.60" << "1" << false << true << "-400.3488"
                                                       << "-400.3";
        // Any empty field makes calc_alkalinity return false and leaves the value empty.
        QTest::newRow("empty normality") << "400" << "100" << "" << "1" << false << false << "none" << "";
        QTest::newRow("empty titrant") << "" << "100" << "1.60" << "1" << false << false << "none" << "";
        QTest::newRow("empty volume") << "400" << "" << "1.60" << "1" << false << false << "none" << "";
        QTest::newRow("empty correction factor") << "400" << "100" << "1.60" << "" << false << false << "none" << "";
        QTest::newRow("titrant not a number") << "4OO" << "100" << "1.60" << "1" << false << false << "none" << "";
        // Numbers are read without the locale: a comma is no decimal separator.
        QTest::newRow("comma in the normality") << "400" << "100" << "1,60" << "1" << false << false << "none" << "";
    }
    // The value starts empty, so a row expecting "none" also proves nothing was written.
    void alkalinity()
    {
        QFETCH(QString, titrant);
        QFETCH(QString, volume);
        QFETCH(QString, normality);
        QFETCH(QString, factor);
        QFETCH(bool, burette);
        std::optional<long double> value;
        QTEST(calc_alkalinity(titrant, volume, normality, factor, burette, value), "result");
        QTEST(shown(value), "value");
        // An empty QString when there is no value lines up with the "" entries of the text column.
        QTEST(value ? format_fixed(double(*value), 1) : QString(), "text");
    }

    // At zero ionic strength the constants are the fits themselves, read back through the activity
    // coefficients: Kw' = Kw / g1, K1' = K1 / g1, K2' = K2 g1 / g2.
    void constantsAtZeroConductance()
    {
        // Starting the outputs at zero shows that each one is really written.
        long double kw = 0, k1 = 0, k2 = 0, g1 = 0;
        // Conductance "0" and 25 degrees is the zero ionic strength case described above.
        calc_carbonate_constants(QStringLiteral("0"), QStringLiteral("25"), kw, k1, k2, g1);
        // calc_carbonate_constants hands back only g1, so g2 is set here to the fixed power of ten
        // needed to undo K2.
        const long double g2 = std::pow(10.0L, 0.01205665L);
        QCOMPARE(QString::number(double(g1), 'f', 6), QStringLiteral("1.010987"));
        // Multiplying by g1 reverses Kw' = Kw / g1, leaving the log of the fitted Kw.
        QCOMPARE(QString::number(double(std::log10(kw * g1)), 'f', 6), QStringLiteral("-13.999531"));
        QCOMPARE(QString::number(double(std::log10(k1 * g1)), 'f', 6), QStringLiteral("-6.351864"));
        // Since K2' = K2 g1 / g2, multiplying by g2 / g1 gives back the fitted K2.
        QCOMPARE(QString::number(double(std::log10(k2 * g2 / g1)), 'f', 6), QStringLiteral("-10.328854"));
    }

    // The end-point range of an inflection-point titration without temperature and conductance.
    void constantsAt20Degrees()
    {
        long double kw = 0, k1 = 0, k2 = 0, g1 = 0;
        // Conductance 50 at 20 degrees; the expected pK1 and pK2 are compared to five places.
        calc_carbonate_constants(QStringLiteral("50"), QStringLiteral("20"), kw, k1, k2, g1);
        QCOMPARE(QString::number(double(-std::log10(k1)), 'f', 5), QStringLiteral("6.37326"));
        QCOMPARE(QString::number(double(-std::log10(k2)), 'f', 5), QStringLiteral("10.34315"));
    }

    void constantsFailures_data()
    {
        // throws means an AlkCalcError escapes; written means k1, k2 and kw all moved from their
        // starting value.
        QTest::addColumn<QString>("sc");
        QTest::addColumn<QString>("t");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("written");

        // Input that cannot be read, or a negative conductance, throws and writes nothing.
        QTest::newRow("negative conductance") << "-1" << "20" << true << false;
        QTest::newRow("conductance not a number") << "abc" << "20" << true << false;
        QTest::newRow("temperature not a number") << "50" << "" << true << false;
        // At or below absolute zero nothing is thrown and nothing is written either.
        QTest::newRow("absolute zero") << "50" << "-273.15" << false << false;
        QTest::newRow("below absolute zero") << "50" << "-300" << false << false;
        // So close to absolute zero the constants underflow to zero: no failure of their own.
        QTest::newRow("just above absolute zero") << "50" << "-273" << false << true;
        // Blanks around either number are accepted and the constants are written.
        QTest::newRow("blanks around") << " 50 " << " 20 " << false << true;
    }
    void constantsFailures()
    {
        QFETCH(QString, sc);
        QFETCH(QString, t);
        QFETCH(bool, throws);
        QFETCH(bool, written);
        // -1 is the marker for "not written"; the finite check below also covers these markers
        // when nothing is written.
        long double kw = -1, k1 = -1, k2 = -1, g1 = -1;
        bool thrown = false;
        try {
            calc_carbonate_constants(sc, t, kw, k1, k2, g1);
        } catch (const alkcalc::AlkCalcError&) {
            thrown = true;
        }
        QCOMPARE(thrown, throws);
        // A constant that cannot be worked out keeps what it was; none is ever infinite or NaN.
        QCOMPARE(k1 != -1 && k2 != -1 && kw != -1, written);
        for (long double v : {kw, k1, k2, g1})
            QVERIFY(std::isfinite(v));
    }

    void advancedSpeciation_data()
    {
        // pH, conductance and temperature come in as text and alkalinity as a number; each result
        // pairs a value with a remark column.
        QTest::addColumn<QString>("ph");
        QTest::addColumn<QString>("sc");
        QTest::addColumn<QString>("t");
        QTest::addColumn<double>("alk");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("carb");
        QTest::addColumn<QString>("carbRmk");
        QTest::addColumn<QString>("bcarb");
        QTest::addColumn<QString>("bcarbRmk");

        QTest::newRow("pH 8.3") << "8.3" << "500" << "25" << 100.0 << true << "1.4" << "" << "118.9" << "";
        // A species below 0.1 is written as "0.1" with the remark "<".
        QTest::newRow("carbonate below 0.1") << "7.0" << "200" << "15" << 50.0 << true << "0.1" << "<" << "60.9" << "";
        QTest::newRow("both below 0.1") << "7.0" << "200" << "15" << 0.0 << true << "0.1" << "<" << "0.1" << "<";
        // A pH of exactly "0" means no pH was taken: nothing is written.
        QTest::newRow("pH 0") << "0" << "200" << "15" << 50.0 << true << "old" << "old" << "old" << "old";
        // Every refusal returns false and leaves all four outputs at "old".
        QTest::newRow("negative conductance") << "8.3" << "-5" << "25" << 100.0 << false << "old" << "old" << "old"
                                              << "old";
        QTest::newRow("pH not a number") << "8,3" << "500" << "25" << 100.0 << false << "old" << "old" << "old" << "old";
        QTest::newRow("temperature below absolute zero") << "8.3" << "500" << "-300" << 100.0 << false << "old" << "old"
                                                         << "old" << "old";
        // The hydrogen ion is a number, the bicarbonate beyond what a result can hold.
        QTest::newRow("pH beyond any number") << "-400" << "500" << "25" << 100.0 << false << "old" << "old" << "old"
                                              << "old";
    }
    void advancedSpeciation()
    {
        QFETCH(QString, ph);
        QFETCH(QString, sc);
        QFETCH(QString, t);
        QFETCH(double, alk);
        // All four outputs start as "old", so a row expecting "old" proves that output was not
        // touched.
        QString carb = QStringLiteral("old"), carbRmk = carb, bcarb = carb, bcarbRmk = carb;
        // The call takes carbonate, bicarbonate, then their two remarks, an order that differs
        // from the columns.
        QTEST(calc_speciation_advanced(ph, sc, t, alk, carb, bcarb, carbRmk, bcarbRmk), "result");
        QTEST(carb, "carb");
        QTEST(carbRmk, "carbRmk");
        QTEST(bcarb, "bcarb");
        QTEST(bcarbRmk, "bcarbRmk");
    }

    void simpleSpeciation_data()
    {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("normality");
        QTest::addColumn<bool>("burette");
        QTest::addColumn<QString>("carb");
        QTest::addColumn<QString>("bcarb");

        // Digital, volume 100, P 40, T 400, normality 1.6: carbonate 48.0 and bicarbonate 390.5;
        // with no P all goes to bicarbonate as 488.1.
        QTest::newRow("digital with P") << "100" << "40" << "400" << "1.6" << false << "48.0" << "390.5";
        QTest::newRow("digital without P") << "100" << "" << "400" << "1.6" << false << "" << "488.1";
        QTest::newRow("P not a number counts as 0") << "100" << "4O" << "400" << "1.6" << false << "" << "488.1";
        QTest::newRow("burette with P") << "50" << "0.5" << "4.00" << "0.01639" << true << "9.8" << "60.0";
        // A T that cannot be read empties only the bicarbonate; a normality that cannot be read
        // gives 0.0 for both.
        QTest::newRow("T not a number") << "100" << "40" << "" << "1.6" << false << "48.0" << "";
        QTest::newRow("normality not a number counts as 0") << "100" << "40" << "400" << "N" << false << "0.0" << "0.0";
        // A zero volume empties both outputs.
        QTest::newRow("no volume") << "0" << "40" << "400" << "1.6" << false << "" << "";
    }
    void simpleSpeciation()
    {
        QFETCH(QString, volume);
        QFETCH(QString, p);
        QFETCH(QString, t);
        QFETCH(QString, normality);
        QFETCH(bool, burette);
        // The outputs start as "old", so an expected "" means the function wrote an empty value.
        QString carb = QStringLiteral("old"), bcarb = QStringLiteral("old");
        // The correction factor is fixed at "1" and the return value is not checked; only the two
        // outputs are.
        calc_speciation_simple(volume, p, t, normality, QStringLiteral("1"), burette, carb, bcarb);
        QTEST(carb, "carb");
        QTEST(bcarb, "bcarb");
    }

    // All sixteen combinations of type, filtering, titrator and speciation.
    void parameterCodes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("titrator");
        QTest::addColumn<int>("speciation");
        QTest::addColumn<QStringList>("codes");

        // One Row per type and filtering; the nested loops below expand it over titrator and
        // speciation.
        struct Row {
            const char* type;
            bool filtered;
            QStringList first;   // name, parm, digital method, burette method
            QStringList species; // bicarbonate name, parm, carbonate name, parm
            QStringList methods; // digital simple, digital advanced, burette simple, burette advanced
        };
        const Row rows[] = {
            {"Incremental Equivalence", true, {"Alkalinity", "39086", "TT061", "TT062"},
             {"Bicarbonate", "00453", "Carbonate", "00452"}, {"SSM01", "ASM01", "SSM02", "ASM02"}},
            {"Incremental Equivalence", false, {"ANC", "00419", "TT065", "TT066"},
             {"Bicarbonate", "00450", "Carbonate", "00447"}, {"SSM09", "ASM09", "SSM10", "ASM10"}},
            {"Gran Titration", true, {"Alkalinity", "29802", "TT056", "TT057"},
             {"Bicarbonate", "63786", "Carbonate", "63788"}, {"SSM03", "ASM03", "SSM04", "ASM04"}},
            {"Gran Titration", false, {"ANC", "29813", "TT058", "TT059"}, {"", "29797", "", "29798"},
             {"SSM11", "ASM11", "SSM12", "ASM12"}},
        };
        // 4 rows × 2 titrators × 2 speciations gives the sixteen cases.
        for (const Row& r : rows)
            for (int titrator = 0; titrator <= 1; ++titrator)
                for (int speciation = 0; speciation <= 1; ++speciation) {
                    // methods is indexed as titrator × 2 + speciation: burette (1) with advanced
                    // (1) picks entry 3, for example "ASM02".
                    const QString m = r.methods[titrator * 2 + speciation];
                    QTest::addRow("%s, %s, %s, %s", r.type, r.filtered ? "filtered" : "unfiltered",
                                  titrator ? "burette" : "digital", speciation ? "advanced" : "simple")
                        << QString::fromLatin1(r.type) << r.filtered << titrator << speciation
                        << QStringList{r.first[0], r.first[1], r.first[2 + titrator], r.species[0], r.species[1], m,
                                       r.species[2], r.species[3], m};
                }
    }
    void parameterCodes()
    {
        QFETCH(QString, type);
        QFETCH(bool, filtered);
        QFETCH(int, titrator);
        QFETCH(int, speciation);
        alk_codes c;
        // The two ints are cast to the enums, with 0 for digital and simple and 1 for burette and
        // advanced, as the row tags name them.
        QVERIFY(alk_parameter_codes(type, filtered, alk_titrator(titrator), alk_speciation(speciation), c));
        // The fields are listed in the same order as the codes column built above.
        QTEST((QStringList{c.alk_nm, c.alk_parm_cd, c.alk_meth_cd, c.bcarb_nm, c.bcarb_parm_cd, c.bcarb_meth_cd,
                           c.carb_nm, c.carb_parm_cd, c.carb_meth_cd}),
              "codes");
    }

    void parameterCodesUnknownType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("empty") << "";
        // Type names must match exactly: a change of case or a trailing blank is unknown.
        QTest::newRow("other case") << "gran titration";
        QTest::newRow("blank after") << "Gran Titration ";
    }
    void parameterCodesUnknownType()
    {
        QFETCH(QString, type);
        alk_codes c;
        // Presetting alk_nm shows that a failed lookup leaves the codes as they were.
        c.alk_nm = QStringLiteral("kept");
        QVERIFY(!alk_parameter_codes(type, true, alk_digital, alk_simple, c));
        QCOMPARE(c.alk_nm, QStringLiteral("kept"));
        QVERIFY(c.alk_parm_cd.isEmpty());
    }

    // The target ends with the source's rows exactly, each with a key of its own; the source keeps its
    // rows; the pH form's own calibration of the target is left alone.
    void copyCalibration_data()
    {
        // A count of 0 means that sample gets no 'alkphcal' rows at all, not even a meter row.
        QTest::addColumn<int>("targetBuffers");
        QTest::addColumn<int>("sourceBuffers");
        QTest::newRow("three replaced by two") << 3 << 2;
        QTest::newRow("source without rows") << 3 << 0;
        QTest::newRow("target without rows") << 0 << 3;
    }
    void copyCalibration()
    {
        QFETCH(int, targetBuffers);
        QFETCH(int, sourceBuffers);
        // Each data row gets a fresh database, so the keys and counts start clean.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int source = addSample(db);
        const int target = addSample(db);
        if (sourceBuffers > 0)
            addCalibration(db, source, sourceBuffers, QStringLiteral("SRC"));
        if (targetBuffers > 0)
            addCalibration(db, target, targetBuffers, QStringLiteral("TGT"));
        // A row of the pH form ('gwphfldparm1') on the target, which the copy must not remove.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va) "
                               "VALUES (:id, 'gwphfldparm1', 1, '7.00')"),
                {{QStringLiteral("id"), target}});
        // Captured before the copy so the source can be checked as unchanged and the target as
        // matching it.
        const QStringList sourceBefore = calibration(db, source);

        // 1 is the result of a copy between two different samples, even when the source has no
        // rows.
        QCOMPARE(copy_alk_ph_calibration(target, source), 1);

        // The target's own readings and its "TGT" meter row must be gone, replaced by the source's
        // readings and meter.
        QCOMPARE(calibration(db, target), sourceBefore);
        QCOMPARE(calibration(db, source), sourceBefore);
        // No key shared between the copies and the rows they came from.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(DISTINCT ph_cal_index) FROM qw_sample_fldparm_ph_rdngs")).toInt(),
                 db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_ph_rdngs")).toInt());
        // The pH form row is still present on the target, exactly once.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND "
                                          "parm_form_loc = 'gwphfldparm1'"),
                           {{QStringLiteral("id"), target}})
                     .toInt(),
                 1);
    }

    void copyCalibrationSameSample()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int sample = addSample(db);
        addCalibration(db, sample, 2, QStringLiteral("SRC"));
        const QStringList before = calibration(db, sample);
        // Copying a sample onto itself returns 0 and leaves its calibration exactly as it was.
        QCOMPARE(copy_alk_ph_calibration(sample, sample), 0);
        QCOMPARE(calibration(db, sample), before);
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestAlkUnits)
#include "test_alk_units.moc"
