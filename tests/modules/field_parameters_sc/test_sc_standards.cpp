// The conductance calibration check and the correction arithmetic, on the texts the form shows.

#include "scstandardssrc.h"

#include <QtTest>

using holvane::Standards;

namespace {

// Standards as the form holds them after its check: each value with the error its reading gives.
Standards checked(const QStringList& values, const QStringList& readings)
{
    // Fills the first holvane::kStandards slots by position. QStringList::value gives an empty
    // string past the end of a list, so a short list, or the empty one in "no standards", leaves
    // the later standards blank.
    Standards stds;
    for (int n = 0; n < holvane::kStandards; ++n) {
        stds[n].lotnum_std_va = values.value(n);
        // Only the error text is kept from the check, not its flag, so a flagged standard still
        // takes part in interpolation; "between the first two, flagged one included" relies on
        // this.
        stds[n].error_pct_va = holvane::check_standard(values.value(n), readings.value(n)).error_pct_va;
    }
    return stds;
}

}  // namespace

class TestScStandards : public QObject {
    Q_OBJECT

private slots:
    // The rows show a flag whenever the error passes 3 % either way or the reading is more than 5
    // units from the standard; a standard counts only when both texts are numbers and the standard
    // is whole.
    void errorAndFlag_data()
    {
        QTest::addColumn<QString>("standard");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("shown");  // the error box: empty when the standard does not count

        // (1004 − 1000) / 1000 = 0.40 %, and 4 units is within 5, so there is no star.
        QTest::newRow("0.4 % off, 4 units: passes") << "1000" << "1004" << "0.40%";
        // 0.6 % is well within 3 %, but 6 units is over 5, so the unit bound alone sets the flag.
        QTest::newRow("0.6 % off but 6 units: flagged") << "1000" << "1006" << "0.60%*";
        QTest::newRow("6 units under: flagged") << "1000" << "994" << "-0.60%*";
        QTest::newRow("4 % off: flagged") << "100" << "104" << "4.00%*";
        QTest::newRow("3 % and 3 units exactly: passes") << "100" << "103" << "3.00%";
        QTest::newRow("-3 % exactly: passes") << "100" << "97" << "-3.00%";
        QTest::newRow("5 units exactly: passes") << "10000" << "10005" << "0.05%";
        // 5.1 units is over the 5-unit bound, although the percentage still rounds to 0.05 %.
        QTest::newRow("5.1 units: flagged") << "10000" << "10005.1" << "0.05%*";
        // An exact reading shows one decimal ("0.0%") rather than the two the other errors carry;
        // the expected text holds that form as it stands.
        QTest::newRow("exact reading") << "1413" << "1413" << "0.0%";
        QTest::newRow("blanks around both") << " 100 " << " 102 " << "2.00%";
        // 99.6 is not whole, so the standard does not count and the error box stays empty.
        QTest::newRow("standard with decimals: no error") << "99.6" << "100" << "";
        QTest::newRow("standard not a number") << "abc" << "100" << "";
        QTest::newRow("no standard") << "" << "100" << "";
        QTest::newRow("no reading") << "100" << "" << "";
        QTest::newRow("reading not a number") << "100" << "1O2" << "";
        // A comma is not taken as a decimal point, so "102,5" is no reading.
        QTest::newRow("reading with a comma") << "100" << "102,5" << "";
        // With a standard of 0 no relative error exists, so the box shows 0.0 % and only the
        // 5-unit bound decides: 4 passes here and 6 flags in the next row.
        QTest::newRow("standard 0: no relative error, 4 units pass") << "0" << "4" << "0.0%";
        QTest::newRow("standard 0: 6 units flag") << "0" << "6" << "0.0%*";
    }
    void errorAndFlag()
    {
        QFETCH(QString, standard);
        QFETCH(QString, reading);
        QFETCH(QString, shown);
        const holvane::StandardCheck c = holvane::check_standard(standard, reading);
        QCOMPARE(c.shown(), shown);
        // A standard counts exactly when its box shows something.
        QCOMPARE(c.counts, !shown.isEmpty());
        // What is stored is the error without its percent sign or flag.
        QString stored = shown;
        // For example "-0.60%*" is stored as "-0.60"; an empty box stores an empty error.
        stored.remove(QLatin1Char('*')).remove(QLatin1Char('%'));
        QCOMPARE(c.error_pct_va, stored);
    }

    // The factor is interpolated linearly in error between two standards that bracket the final
    // value. For 550 between 100 (+2) and 1000 (−1): 2 + (550 − 100) / 900 × (−3) = 0.5. For 5500
    // between 1000 (−1) and 10000 (0): −1 + 4500 / 9000 × 1 = −0.5.
    void interpolatedFactor_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("fld_va");
        QTest::addColumn<QString>("factor");

        const QStringList three{"100", "1000", "10000"};
        // Errors +2 %, -1 % (flagged: 10 units) and 0 %.
        const QStringList read{"102", "990", "10000"};
        QTest::newRow("between the first two, flagged one included") << three << read << "550" << "0.5";
        QTest::newRow("between the last two") << three << read << "5500" << "-0.5";
        // A final value equal to a standard gives that standard's own error, with nothing to
        // interpolate.
        QTest::newRow("on a standard") << three << read << "100" << "2";
        QTest::newRow("on the top standard") << three << read << "10000" << "0";
        QTest::newRow("final value with blanks") << three << read << " 550 " << "0.5";
        QTest::newRow("below every standard: no extrapolation") << three << read << "50" << "";
        QTest::newRow("above every standard: no extrapolation") << three << read << "20000" << "";
        // Pairs need not ascend: 1000 then 100 still brackets 550 and gives 0.5.
        QTest::newRow("descending standards") << QStringList{"1000", "100", ""} << QStringList{"990", "102", ""}
                                              << "550" << "0.5";
        // 100 and 10000 come next to each other in the list and bracket 5050, giving 2 + 4950 /
        // 9900 × (0 − 2) = 1. The 1000–10000 pair would give −0.55, so the pairs are taken in list
        // order.
        QTest::newRow("first neighbouring pair wins") << QStringList{"100", "10000", "1000"}
                                                      << QStringList{"102", "10000", "990"} << "5050" << "1";
        QTest::newRow("one usable standard") << QStringList{"100", "", ""} << QStringList{"102", "", ""} << "100"
                                             << "";
        // 99.6 gets no error, which leaves only 1000 usable and no pair to interpolate between.
        QTest::newRow("standard with decimals left out") << QStringList{"99.6", "1000", ""}
                                                         << QStringList{"100", "990", ""} << "550" << "";
        // The 1000 standard has no reading and so no error. 100 and 10000 then become neighbours
        // and give 1, as in the reordered row above.
        QTest::newRow("standard without a reading left out") << QStringList{"100", "1000", "10000"}
                                                             << QStringList{"102", "", "10000"} << "5050" << "1";
        // The result 0.5 matches the first 100 (+2 %) being the one kept. The second 100 (+4 %)
        // paired with 1000 would give 4 + 0.5 × (−5) = 1.5.
        QTest::newRow("repeated standard value left out") << QStringList{"100", "100", "1000"}
                                                          << QStringList{"102", "104", "990"} << "550" << "0.5";
        QTest::newRow("final value not a number") << three << read << "n/a" << "";
        QTest::newRow("no final value") << three << read << "" << "";
        // An empty list gives every standard a blank value, so nothing can be interpolated.
        QTest::newRow("no standards") << QStringList{} << QStringList{} << "550" << "";
    }
    void interpolatedFactor()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, readings);
        QFETCH(QString, fld_va);
        QFETCH(QString, factor);
        QCOMPARE(holvane::calc_correction_factor(checked(values, readings), fld_va), factor);
    }

    void correctedValue_data()
    {
        QTest::addColumn<QString>("fld_va");
        QTest::addColumn<QString>("cf_va");
        QTest::addColumn<QString>("corrected");

        // A positive factor lowers the value: 550 less 2 % is 539.
        QTest::newRow("manual 2 %") << "550" << "2" << "539.0";
        QTest::newRow("calculated 0.5 %") << "550" << "0.5" << "547.0";
        // A negative factor raises the value: 100 less −1 % is 101.
        QTest::newRow("negative factor raises") << "100" << "-1" << "101.0";
        // Blanks around the factor are ignored.
        QTest::newRow("factor with blanks") << "1413" << " 1 " << "1399";
        // An empty, blank or non-numeric factor, or a final value that is not a number, gives an
        // empty result rather than an unchanged value.
        QTest::newRow("no factor") << "550" << "" << "";
        QTest::newRow("blank factor") << "550" << "  " << "";
        QTest::newRow("factor not a number") << "550" << "two" << "";
        QTest::newRow("no final value") << "" << "2" << "";
        QTest::newRow("final value not a number") << "x" << "2" << "";
    }
    void correctedValue()
    {
        QFETCH(QString, fld_va);
        QFETCH(QString, cf_va);
        QFETCH(QString, corrected);
        QCOMPARE(holvane::corrected_value(fld_va, cf_va), corrected);
    }

    // Texts from the lot list and the stored rows keep the widths of the earlier release's fields.
    void textsCutToWidth()
    {
        // "ABCDEFG" is cut to "ABCD", so this width is 4. A text already short enough comes back
        // whole, and a null string stays null.
        QCOMPARE(holvane::cut(QStringLiteral("ABCDEFG"), holvane::width::drft_chk_cond_std_cd), QStringLiteral("ABCD"));
        QCOMPARE(holvane::cut(QStringLiteral("00095"), holvane::width::parm_cd), QStringLiteral("00095"));
        QCOMPARE(holvane::cut(QString(), holvane::width::Zell_ID), QString());
    }
};

QTEST_GUILESS_MAIN(TestScStandards)
#include "test_sc_standards.moc"
