// The alkalinity form through its entries, the parameter-family dispatcher and the sample's
// field-readings list: results computed as the user types, stored and read back, saves refused or failed
// without a trace, the clone taking the calibration, and the pH-meter calibration window.

#include "alkdriver.h"

#include "AlkCalcMathSrc.h"

#include "common/entries/Caddow.h"
#include "common/entries/Carrowby.h"
#include "common/qw_parm_interface_src.h"
#include "platform/loader/library.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/mnemonics.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QTabWidget>
#include <QtTest>

using namespace alktest;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

// Opens the alkalinity form of `sample` as a clone of `source` through the library's clone entry,
// the same way callEdit opens it for editing. When the entry can't be resolved it returns 1234, so
// every caller's QCOMPARE against -1 fails with a readable mismatch rather than calling a null
// function.
int callClone(int sample, int source)
{
    const brix::Library lib(QStringLiteral("Carrowby.dll"), QStringLiteral("Unable to Load Carrowby"));
    const auto entry = lib.entry<do_clone_qw_alk_parm_t>("do_clone_qw_alk_parm");
    return entry ? entry(sample, source, QStringLiteral("alk"), kAlkLoc) : 1234;
}

// The bicarbonate and carbonate the form must show for the typed titration.
QPair<QString, QString> expectedSpecies()
{
    // Runs the form's own calculation functions on the values typeTitration types (400 counts, 100
    // mL, 1.60 N, factor 1.00, start pH 8.3, conductance 500, temperature 25). The expected
    // species therefore follow any change to the math instead of being written out as fixed
    // numbers.
    std::optional<long double> alk;
    calc_alkalinity(QStringLiteral("400"), QStringLiteral("100"), QStringLiteral("1.60"), QStringLiteral("1.00"), false, alk);
    QString carb, bcarb, carbRmk, bcarbRmk;
    // Speciation takes the total alkalinity computed just above; carbonate and bicarbonate come
    // back as text, and the two remark codes are filled but not used here.
    calc_speciation_advanced(QStringLiteral("8.3"), QStringLiteral("500"), QStringLiteral("25"), *alk, carb, bcarb, carbRmk,
                             bcarbRmk);
    // Bicarbonate comes first in the pair, matching the `[bcarb, carb]` structured binding in
    // fromFieldReadingsList.
    return {bcarb, carb};
}

}  // namespace

// Each private slot is one Qt Test case, and a slot ending in _data supplies the table rows for
// the slot of the same name without it. Every case builds its own temporary database through AlkDb
// or TempProgram, so no stored row passes from one case to the next.
class TestAlkForm : public QObject {
    Q_OBJECT

private slots:
    // Each family of the alkalinity opens the one alkalinity form through the dispatcher.
    void openFromDispatcher_data()
    {
        // The same location kAlkLoc is passed for every family, so all four rows must reach the
        // one form with the same caption and codes.
        QTest::addColumn<QString>("family");
        QTest::newRow("alk") << "alk";
        QTest::newRow("carb") << "carb";
        QTest::newRow("bcarb") << "bcarb";
        QTest::newRow("anc") << "anc";
    }
    void openFromDispatcher()
    {
        QFETCH(QString, family);
        // NoMeter by default: one ground-water sample, no meter and no stored alkalinity, so the
        // form opens as a new entry.
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        // Yes answers the "Cancel Changes?" question that rejecting the new, unsaved form raises.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString caption, codes;
        bool savePanel = false;
        // The handler reads what it needs and rejects the dialog while it is up. The checks run
        // after do_qw_parm returns, because a failing QCOMPARE inside the lambda would only return
        // from the lambda.
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            caption = form->windowTitle();
            codes = text(form, QStringLiteral("alk_parm_info"));
            // editBtnPanel shown with CloseBtnPanel hidden is how these tests read "the form holds
            // unsaved changes"; a new alkalinity opens in that state.
            savePanel = d.shown(form, "editBtnPanel") && !d.shown(form, "CloseBtnPanel");
            form->reject();
        });
        // do_qw_parm is the dispatcher for parameter families; here its result is only checked for
        // truth.
        QVERIFY(do_qw_parm(sample, family, kAlkLoc, true));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(caption, QStringLiteral("AlkForm2"));
        // A new alkalinity: the defaults name the filtered incremental titration with the digital titrator.
        QCOMPARE(codes, QStringLiteral("Alkalinity(39086/TT061)"));
        QVERIFY(savePanel);
        // Leaving the new, unsaved form asked first and stored nothing.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Cancel Changes?")});
        // No alkalinity row exists afterwards, so rejecting a new form leaves nothing behind even
        // when the question is answered Yes.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_alk")).toInt(), 0);
    }

    // The form fits a 1366x768 screen and can be shrunk to it, Save and Cancel within reach.
    void fitsTheLaptopScreen()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // windowFitProblems returns one description per problem, and an empty list means the
            // form fits.
            unfit << brixtest::windowFitProblems(form);
            form->reject();
        });
        QVERIFY(do_qw_parm(sample, QStringLiteral("alk"), kAlkLoc, true));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The titration's times are reached by their own keys as the form shows them (Alt+B the begin date,
    // Alt+D the end date), and no two controls share a letter. "Meter" and "Acid Lot" go without: every
    // letter of theirs is taken (their fields are reached by Tab, their lists by F4).
    void timesHaveTheirKeys()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        // It starts non-empty, so a form that never comes up leaves "no form" behind and the final
        // QVERIFY2 fails. The handler replaces it with the clash list.
        QStringList problems{QStringLiteral("no form")};
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // Alt shortcuts act only on the active window; without the wait the key presses could
            // go nowhere and the focus checks would fail for the wrong reason.
            QVERIFY(QTest::qWaitForWindowActive(form));
            problems = brixtest::mnemonicClashes(form);
            // Each Alt+letter is pressed in turn, and the object name of the widget that then
            // holds the focus is compared with the field its label should lead to.
            for (const auto& [key, field] : {std::pair{'b', "alk_begin_dt_1"}, std::pair{'d', "alk_end_dt_1"}}) {
                const QString reached = brixtest::focusAfterAlt(form, key);
                if (reached != QLatin1String(field))
                    problems << QStringLiteral("Alt+%1 reaches %2, not %3").arg(QChar(key)).arg(reached, QLatin1String(field));
            }
            form->reject();
        });
        QVERIFY(do_qw_parm(fx.sample, QStringLiteral("alk"), kAlkLoc, true));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // Tab and Shift+Tab cross the form and come back round, in reading order, without stopping where
    // nothing shows the focus (the scroll area a small screen puts the form's body in follows the focus;
    // it is no stop).
    void tabCrossesTheForm()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList problems;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            QVERIFY(QTest::qWaitForWindowActive(form));
            // Both walks start at the meter field and are checked separately, so a loop that
            // breaks in one direction only is still reported.
            problems << brixtest::tabWalkProblems(form, d.find<QWidget>(form, "meter_info"));
            problems << brixtest::tabWalkProblems(form, d.find<QWidget>(form, "meter_info"), brixtest::TabWay::Backwards);
            // Reading order is checked apart from the walks: the walks prove each stop is
            // reachable, and this proves the stops come in the order the eye reads them.
            problems << brixtest::readingOrderProblems(form);
            form->reject();
        });
        QVERIFY(do_qw_parm(fx.sample, QStringLiteral("alk"), kAlkLoc, true));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // From the field-readings list: a titration typed, its results shown at once, saved twice, and
    // opened again with everything as it was saved.
    void fromFieldReadingsList()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        // A result stored before without a location gives way to the located one.
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:id, '', '39086', 'TT061', '12')"),
                {{QStringLiteral("id"), sample}});
        // No default answer: this flow saves before each close, so no box is expected at all and
        // boxes.texts() must stay empty.
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown;
        bool closeAfterSave = false;
        // The list handler registers the form handler only once the list is up, then opens the
        // form from the picked row. Both run inside the gwqwfldparm call below, which returns only
        // after the list closes.
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* list) {
            d.pick(list, "readings", kAlkLoc);
            d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
                typeTitration(form, 1);
                type(form, QStringLiteral("alk_result_cm"), QStringLiteral("first comment"));
                type(form, QStringLiteral("Alk_ValQ"), QStringLiteral("e"));
                // Read before the first save: the first titration's three results, the three
                // summary results, the three parameter labels and the titrant caption, which reads
                // "Digital Count" for the digital titrator.
                for (const char* f : {"alk_fld_va_1", "bcarb_fld_va_1", "carb_fld_va_1", "alk_fld_va", "bcarb_fld_va",
                                      "carb_fld_va", "alk_parm_info", "bcarb_parm_info", "carb_parm_info", "lb_acidvol_1"})
                    shown << text(form, QLatin1String(f));
                // After a save that succeeds the form switches to its close panel, which is what
                // closeAfterSave records.
                d.click(form, "btSaveReadings");
                closeAfterSave = d.shown(form, "CloseBtnPanel") && !d.shown(form, "editBtnPanel");
                // The comment is changed and saved again, so the second save must update the
                // stored rows rather than add to them; the counts below check that.
                type(form, QStringLiteral("alk_result_cm"), QStringLiteral("second comment"));
                d.click(form, "btSaveReadings");
                d.click(form, "btClose");
            });
            d.click(list, "btOpenForm");
            d.click(list, "btClose");
        });
        {
            // The field-readings list comes from a second library, kept in its own block so the
            // library object lives only for this one call.
            const brix::Library caddow(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
            const auto entry = caddow.entry<gwqwfldparm_t>("gwqwfldparm");
            QVERIFY(entry);
            entry(sample, cedit);
        }
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // bcarb and carb come from the form's own math, so the lists below compare the form's text
        // against computed values.
        const auto [bcarb, carb] = expectedSpecies();
        // Summary and first-titration values agree because the first titration is the one marked
        // used by default.
        QCOMPARE(shown, (QStringList{"400.3", bcarb, carb, "400.3", bcarb, carb, "Alkalinity(39086/TT061)",
                                     "Bicarbonate(00453/ASM01)", "Carbonate(00452/ASM01)", "Digital Count"}));
        QVERIFY(closeAfterSave);

        // Four result rows: the acid-lot row with every column empty and clone_parm 0, the
        // alkalinity with the second comment and qualifier "e", and the two species. No row with
        // an empty location remains beside the located alkalinity.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc, parm_cd, meth_cd, valq_cd, fld_va, result_cm, clone_parm "
                                         "FROM qw_sample_fldparm WHERE qw_sample_id = :id ORDER BY parm_form_loc"),
                      sample),
                 (QStringList{"AlkAcidLotParm||||||0", "gwalkfldparm1|39086|TT061|e|400.3|second comment|0",
                              "gwbcarbfldparm1|00453|ASM01||" + bcarb + "||0", "gwcarbfldparm1|00452|ASM01||" + carb + "||0"}));
        // Two saves: one alkalinity row and one pair of titration rows.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_alk")).toInt(), 1);
        // Two titration rows are written although only the first was typed. The second stands
        // empty with use_titration_fg 0, and both carry the default titrator, speciation and
        // filter flag; -1 is how these columns store a ticked box, as the first row's use flag
        // shows.
        QCOMPARE(rows(db, QStringLiteral("SELECT alk_titration_num, use_titration_fg, alk_samp_vol_va, alk_acid_normality_va, "
                                         "cnt_nrbc_va, alk_fld_va, bcarb_fld_va, titrator_type_cd, speciation_type, "
                                         "alk_samp_fltr_fg FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id "
                                         "ORDER BY alk_titration_num"),
                      sample),
                 (QStringList{"1|-1|100|1.60|400|400.3|" + bcarb + "|Digital Titrator|Advanced Speciation|-1",
                              "2|0||||||Digital Titrator|Advanced Speciation|-1"}));
        // The sample was created with groundWaterSample's default status 3, and the save moved it
        // to 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), sample}})
                     .toInt(),
                 2);

        // Opened again: what was saved, unchanged.
        QStringList reopened;
        // It stays false unless the form opens again with its close panel shown and its edit panel
        // hidden, that is, with no unsaved change.
        bool unchanged = false;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            for (const char* f : {"alk_samp_vol_va_1", "alk_acid_normality_va_1", "alk_acid_corr_factor_1", "start_ph_va_1",
                                  "cnt_nrc_va_1", "cnt_nrbc_va_1", "alk_initals_1", "alk_fld_va", "alk_result_cm", "Alk_ValQ",
                                  "use_titration_fg_1", "use_titration_fg_2"})
                reopened << text(form, QLatin1String(f));
            unchanged = d.shown(form, "CloseBtnPanel") && !d.shown(form, "editBtnPanel");
            d.click(form, "btClose");
        });
        // callEdit opens the form directly by its entry, without the list; -1 is the return every
        // test expects once the form has closed.
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Each value comes back as typed, except the correction factor: typed "1.00", it reopens
        // as "1". The first titration reopens ticked and the second unticked.
        QCOMPARE(reopened, (QStringList{"100", "1.60", "1", "8.3", "40", "400", "JQP", "400.3", "second comment", "e",
                                        "ticked", "unticked"}));
        QVERIFY(unchanged);
    }

    // The second titration marked used moves the summary to it; the burette reads the titrant in mL.
    void secondTitrationReported()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            typeTitration(form, 2);
            // On the burette the second titration's titrant is a volume, so 0.5 here is in
            // millilitres and its caption becomes "Vol Acid (mL)".
            type(form, QStringLiteral("titrator_type_cd_2"), QStringLiteral("Burette Titrator"));
            type(form, QStringLiteral("cnt_nrbc_va_2"), QStringLiteral("0.5"));
            // Ticking the second titration leaves the first unticked, as the expected list shows,
            // and the summary then follows the second titration.
            type(form, QStringLiteral("use_titration_fg_2"), QStringLiteral("ticked"));
            for (const char* f : {"use_titration_fg_1", "alk_fld_va", "alk_parm_info", "lb_acidvol_2"})
                seen << text(form, QLatin1String(f));
            // No sample volume on the reported titration: no results, and the field says why.
            type(form, QStringLiteral("alk_samp_vol_va_2"), QString());
            // If the field can't be found, vol is null and an empty tooltip fails the comparison
            // instead of crashing the test.
            auto* vol = form->findChild<QWidget*>(QStringLiteral("alk_samp_vol_va_2"));
            seen << text(form, QStringLiteral("alk_fld_va")) << (vol ? vol->toolTip() : QString());
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // With 0.5 mL on the burette the summary still reads 400.3, but the method code in the
        // alkalinity label turns from TT061 to TT062. Once the volume is cleared the summary is
        // blank and the tooltip gives the reason.
        QCOMPARE(seen, (QStringList{"unticked", "400.3", "Alkalinity(39086/TT062)", "Vol Acid (mL)", "",
                                    "Sample Volume can't be blank"}));
    }

    // A save that is refused changes nothing, not even the calibration a clone would copy; the form
    // keeps the user's entries as typed.
    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Each row spoils one field after a full first titration is typed, and message is the
        // exact text of the first box Save must show. A field ending in _2 belongs to the second
        // titration and is refused even though that titration isn't ticked.
        QTest::newRow("no titration used") << "use_titration_fg_1" << "unticked"
                                           << "select an alkalinity titration before saving!";
        QTest::newRow("sample volume not a number") << "alk_samp_vol_va_1" << "1OO"
                                                    << "Sample Volume (First Titration) is not a number: \"1OO\"";
        QTest::newRow("temperature of the second titration") << "alk_end_temp_va_2" << "21,5"
                                                             << "End Temp (Second Titration) is not a number: \"21,5\"";
        // A begin or end is never completed by a guess ("09:3" is not 09:03).
        QTest::newRow("time cut short") << "alk_begin_dt_time_1" << "09:3"
                                        << "Begin Time (First Titration) is not a time (hh:nn): \"09:3\"";
        // 24:00 is refused: the hour must lie from 00 to 23.
        QTest::newRow("time past the day") << "alk_end_dt_time_1" << "24:00"
                                           << "End Time (First Titration) is not a time (hh:nn): \"24:00\"";
        // 31/12/2024 read month first has a 31st month, so it is refused rather than swapped.
        QTest::newRow("day first") << "alk_begin_dt_1" << "31/12/2024"
                                   << "Begin Date (First Titration) is not a date (mm/dd/yyyy): \"31/12/2024\"";
        // February 30 does not exist, so the date is refused rather than rolled into March.
        QTest::newRow("impossible date") << "alk_end_dt_1" << "02/30/2026"
                                         << "End Date (First Titration) is not a date (mm/dd/yyyy): \"02/30/2026\"";
    }
    void refusedSaveChangesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        AlkDb fx;
        // Calibrated gives the source a stored meter and two buffers, so a save that went through
        // would copy them onto the target clone.
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int source = fx.sample;
        const int target = groundWaterSample(db);
        // Captured from the target, the new sample with no rows, since that is where a save would
        // write.
        const QStringList before = everything(db, target);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool stillChanged = false;
        QString kept;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            type(form, field, value);
            d.click(form, "btSaveReadings");
            stillChanged = d.shown(form, "editBtnPanel");
            kept = text(form, field);
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        // The form opens as a clone of source, so an everything(target) that is unchanged shows
        // that neither the titration nor the copied calibration was stored.
        QCOMPARE(callClone(target, source), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QFETCH(QString, message);
        // Only the first box is compared; any later box comes from leaving the still-changed form.
        QCOMPARE(boxes.texts().value(0), message);
        QVERIFY(stillChanged);
        // The refused value is still in the field, exactly as typed, so the user can correct it.
        QCOMPARE(kept, value);
        QCOMPARE(everything(db, target), before);
    }

    // After a refused Save the user types the correction straight away, as the box's OK leaves them: the
    // refused field has the focus, on its titration's page, with its whole text selected, so the keys
    // replace it; the field used last before Save (the start pH) keeps its value. The box is a real one,
    // answered with Enter.
    void correctionTypedAfterRefusal_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("correction");
        // Five columns of each titration row are joined by "|" and the two rows by ";".
        QTest::addColumn<QString>("stored");  // the titrations' begin, start pH, end temperature and normality
        // The date 06/10/2026 and the corrected time 09:35 store "2026-06-10 09:35:00". In the
        // other rows the begin has no time, so it is stored at midnight. The second titration's
        // row is empty except for the corrected end temperature in its own row.
        QTest::newRow("begin time") << "alk_begin_dt_time_1" << "09:3" << "09:35"
                                    << "1|2026-06-10 09:35:00|8.3||1.60;2||||";
        QTest::newRow("end temperature of the second titration")
            << "alk_end_temp_va_2" << "21,5" << "21.5" << "1|2026-06-10 00:00:00|8.3||1.60;2|||21.5|";
        // "1,6" is refused, and the correction "0.1600" is stored with its four decimals as typed.
        QTest::newRow("normality") << "alk_acid_normality_va_1" << "1,6" << "0.1600" << "1|2026-06-10 00:00:00|8.3||0.1600;2||||";
    }
    void correctionTypedAfterRefusal()
    {
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, correction);
        QFETCH(QString, stored);
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        Driver d;
        QString boxText, focused, page;
        QStringList laterBoxes;
        std::optional<brixtest::MessageRecorder> later;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // The form is made active so key clicks land on it; the wait's result is ignored, and
            // a window that never got active shows up later as the wrong focus.
            form->activateWindow();
            (void)QTest::qWaitForWindowActive(form);
            typeTitration(form, 1);
            type(form, QStringLiteral("alk_begin_dt_1"), QStringLiteral("06/10/2026"));
            // d.keys types the refused text into the field key by key, as a user would, rather
            // than setting it.
            d.keys(form, qPrintable(field), refused);
            // The start pH is typed last, and Save pressed from the keyboard.
            d.keys(form, "start_ph_va_1", QStringLiteral("8.3"));
            // The refusal box is answered by pressing Return on it, and its text is kept. The
            // handler is registered before Save because the box blocks until it is answered.
            brixtest::whenModal([&boxText](QDialog* box) {
                if (auto* m = qobject_cast<QMessageBox*>(box))
                    boxText = m->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            d.click(form, "btSaveReadings");
            // A recorder made only after the real box has been answered catches any further box,
            // so laterBoxes holds only what the second Save raises.
            later.emplace();
            if (auto* tabs = form->findChild<QTabWidget*>())
                page = tabs->tabText(tabs->currentIndex());
            // The focused widget's name and its parent's name are kept only for the failure
            // message of laterBoxes.
            QWidget* keys = form->focusWidget();
            focused = keys ? keys->objectName() + QLatin1Char('/') + (keys->parentWidget() ? keys->parentWidget()->objectName() : QString())
                           : QString();
            // The correction goes, one key per character, to whichever widget has the focus after
            // the box. It replaces the refused text only if the form focused that field with all
            // of its text selected; otherwise old text stays or another field changes, and the
            // stored row differs.
            for (const QChar ch : correction)
                if (QWidget* to = form->focusWidget())
                    QTest::keyClick(to, ch.toLatin1());
            d.click(form, "btSaveReadings");
            laterBoxes = later->texts();
            later->setAnswer(QMessageBox::Yes);
            // After a save that succeeds the close panel shows. If the save was refused again,
            // Cancel is pressed and the Yes set above confirms it.
            d.click(form, d.shown(form, "CloseBtnPanel") ? "btClose" : "btCancelx");
        });
        QCOMPARE(callEdit(fx.sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The box must quote the refused text in double quotes, e.g. "09:3".
        QVERIFY2(boxText.contains(QLatin1Char('"') + refused + QLatin1Char('"')), qPrintable(boxText));
        // The tab page follows the field: a name ending in _2 must leave "Second Titration"
        // current.
        QCOMPARE(page, field.endsWith(QLatin1String("_2")) ? QStringLiteral("Second Titration") : QStringLiteral("First Titration"));
        QVERIFY2(laterBoxes.isEmpty(), qPrintable(laterBoxes.join('|') + QStringLiteral(" (focus after the box: ") + focused + ')'));
        QCOMPARE(rows(fx.db,
                      QStringLiteral("SELECT alk_titration_num, alk_begin_dt, start_ph_va, alk_end_temp_va, alk_acid_normality_va "
                                     "FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id ORDER BY alk_titration_num"),
                      fx.sample)
                     .join(';'),
                 stored);
    }

    // Every number field of a titration takes a number with "." or nothing. Anything else is marked red
    // as it is typed, and Save names the field and the value and stores nothing: the stored value is what
    // the form shows when opened again.
    void numberFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Each field is paired with the caption the refusal box must name; start_ph_va_2 is the
        // one field of the second titration.
        const QList<std::pair<const char*, const char*>> fields{
            {"alk_samp_vol_va_1", "Sample Volume"},          {"alk_samp_temp_va_1", "Sample Temp"},
            {"alk_samp_cond_va_1", "Sample Cond."},          {"alk_begin_temp_va_1", "Begin Temp"},
            {"alk_end_temp_va_1", "End Temp"},               {"alk_acid_corr_factor_1", "Correction Factor"},
            {"alk_acid_normality_va_1", "Normality"},        {"start_ph_va_1", "Start pH"},
            {"end_ph_va_1", "End pH"},                       {"ph_nrc_va_1", "pH near 8.1"},
            {"cnt_nrc_va_1", "Titrant near pH 8.1"},         {"ph_nrbc_va_1", "pH near 4.5"},
            {"cnt_nrbc_va_1", "Titrant near pH 4.5"},        {"start_ph_va_2", "Start pH"}};
        // Four rows per field, three refused and one accepted, so the 14 fields give 56 rows
        // tagged "<field> <kind>".
        for (const auto& [field, caption] : fields) {
            // The lambda returns the QTestData so the typed value and the refused flag can be
            // streamed onto the row after field and caption.
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s %s", field, what) << QString::fromLatin1(field) << QString::fromLatin1(caption);
            };
            row("comma") << QStringLiteral("3,5") << true;
            row("letter") << QStringLiteral("12x") << true;
            // 400 nines are digits alone, yet the row expects them refused like the comma and the
            // letter.
            row("over-long") << QString(400, QLatin1Char('9')) << true;
            // A single space counts as blank and must be accepted, not refused as "not a number".
            row("blank") << QStringLiteral(" ") << false;
        }
    }
    void numberFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // The first pass stores a value in every listed field. Each field then shows something
            // when reopened (checked by !shownBefore.isEmpty()), and a refused save can be seen to
            // keep it.
            typeTitration(form, 1);
            for (const auto& [name, value] : {std::pair{"alk_begin_temp_va_1", "20"}, std::pair{"alk_end_temp_va_1", "21"},
                                              std::pair{"end_ph_va_1", "4.4"}, std::pair{"ph_nrc_va_1", "8.1"},
                                              std::pair{"ph_nrbc_va_1", "4.5"}, std::pair{"start_ph_va_2", "8.2"}})
                type(form, QLatin1String(name), QLatin1String(value));
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QCOMPARE(boxes.texts(), QStringList());
        // The stored state after the first save; a refused second save must leave it unchanged.
        const QStringList before = everything(db, sample);

        bool marked = false, changedAfterSave = false;
        QString shownBefore, kept, reopened;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            shownBefore = text(form, field);
            // The field may be a plain line edit, or a button edit or combo box holding one; keys
            // always go to the inner line edit.
            QWidget* w = form->findChild<QWidget*>(field);
            QLineEdit* line = qobject_cast<QLineEdit*>(w);
            if (auto* b = qobject_cast<brix::ui::ButtonEdit*>(w))
                line = b->lineEdit();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                line = c->lineEdit();
            if (!line) {
                d.problems << QStringLiteral("no text field %1").arg(field);
                // Without a text field the case can't type, so it records a problem and leaves the
                // form.
                return form->reject();
            }
            // The field's titration page is shown first so the field can take the focus; index 1
            // is the second titration.
            if (auto* tabs = form->findChild<QTabWidget*>())
                tabs->setCurrentIndex(field.endsWith(QLatin1String("_2")) ? 1 : 0);
            line->setFocus(Qt::OtherFocusReason);
            line->selectAll();
            // The old text is selected and deleted, then the new text is typed key by key, so the
            // colouring done as the user types runs as it would for a user.
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, typed);
            brixtest::keepShot(form, QStringLiteral("alkalinity-") + QTest::currentDataTag());
            // A button edit reports its own colour; any other widget is checked by the Base colour
            // of its palette.
            const QColor red(brix::ui::winColor(brix::ui::colors::Red));
            auto* b = qobject_cast<brix::ui::ButtonEdit*>(w);
            marked = b ? b->color() == red : w->palette().color(QPalette::Base) == red;
            d.click(form, "btSaveReadings");
            kept = text(form, field);
            changedAfterSave = d.shown(form, "editBtnPanel");
            // Yes answers the "Cancel Changes?" raised by Cancel or Close on a changed form.
            boxes.setAnswer(QMessageBox::Yes);
            // Only a refused save leaves the form changed; Cancel then puts back the stored values
            // before Close.
            if (changedAfterSave)
                d.click(form, "btCancelx");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        // A third opening reads what the database now holds for the field.
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            reopened = text(form, field);
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!shownBefore.isEmpty());
        if (refused) {
            QVERIFY(marked);
            QVERIFY(changedAfterSave);
            QCOMPARE(kept, typed);
            QVERIFY2(boxes.texts().value(0).contains(caption) && boxes.texts().value(0).contains(typed),
                     qPrintable(boxes.texts().join("|")));
            // After a refusal nothing stored differs, and the reopened field shows the value of
            // the first save.
            QCOMPARE(everything(db, sample), before);
            QCOMPARE(reopened, shownBefore);
        } else {
            QCOMPARE(boxes.texts().filter(QStringLiteral("not a number")), QStringList());
            QVERIFY(!changedAfterSave);
            // The blank is accepted, the form leaves edit mode, and the field reopens empty.
            QCOMPARE(reopened, QString());
        }
    }

    // A save the database refuses in its middle (the titration rows) stores nothing: no result row, no
    // alkalinity row, no status change; the user is told and the entries stay.
    void failedSaveStoresNothing()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        // The trigger aborts every insert into the titration table, so the save fails in its
        // middle. everything() matching before shows that the writes made ahead of the titration
        // rows are undone as well.
        db.exec(QStringLiteral("CREATE TRIGGER refuse_titration BEFORE INSERT ON qw_sample_fldparm_alk_t "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QStringList before = everything(db, sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool stillChanged = false;
        QString kept;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            d.click(form, "btSaveReadings");
            stillChanged = d.shown(form, "editBtnPanel");
            kept = text(form, QStringLiteral("alk_fld_va"));
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Two boxes: the failure report and the question raised by rejecting the still-changed
        // form.
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().at(0).startsWith(QStringLiteral("The alkalinity could not be saved:")),
                 qPrintable(boxes.texts().at(0)));
        QVERIFY(stillChanged);
        // The result computed from the typed titration, 400.3, is still on screen after the
        // failure.
        QCOMPARE(kept, QStringLiteral("400.3"));
        QCOMPARE(everything(db, sample), before);
    }

    // A map without any alkalinity family: the user is told and no form comes up.
    void noAlkalinityParameters()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Vessing Creek"));
        // Status 1 and no map argument given: the sample's map offers no alkalinity family.
        const int sample = sampletest::addSample(db, 2, site, QStringLiteral("2026-06-10 09:45:00"), 1);
        brixtest::MessageRecorder boxes;
        bool formShown = false;
        {
            QObject call;  // the call's return proves that the form did not come
            // Every modal that comes up during the call passes through this handler, and formShown
            // ends true only if the alkalinity form was one of them.
            brixtest::whenModal([&](QDialog* dlg) { formShown = dlg->objectName() == QLatin1String("TAlkForm"); }, &call);
            // The call returns -1 even though no form came up.
            QCOMPARE(callEdit(sample), -1);
        }
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No Alkalinity Parameters defined!")});
        QVERIFY(!formShown);
    }

    // A map with acid neutralizing capacity but no alkalinity: the first result stands at the "anc"
    // location.
    void ancLocation()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // A new map with three detail rows below: anc, bicarbonate and carbonate, and no
        // alkalinity family.
        db.exec(QStringLiteral("INSERT INTO qw_parm_map (qw_parm_map_nm, gw_fg, qw_parm_map_vld_fg) VALUES ('ANC', -1, -1)"));
        const QVariant map = db.lastInsertId();
        for (const auto& [loc, fam] : {std::pair{"ancparm1", "anc"}, std::pair{"bcparm1", "bcarb"}, std::pair{"cparm1", "carb"}})
            db.exec(QStringLiteral("INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg) "
                                   "VALUES (:m, :loc, :fam, -1)"),
                    {{QStringLiteral("m"), map}, {QStringLiteral("loc"), QLatin1String(loc)}, {QStringLiteral("fam"), QLatin1String(fam)}});
        const int site = sampletest::addSite(db, QStringLiteral("0300"), QStringLiteral("Orrowby Pond"));
        // The sample is tied to the new map by the id its insert returned.
        const int sample = sampletest::addSample(db, 2, site, QStringLiteral("2026-06-10 09:45:00"), 1, map.toInt());
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            // Unticking the filter box stores the unfiltered anc result.
            type(form, QStringLiteral("alk_samp_fltr_fg_1"), QStringLiteral("unticked"));
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // With the acid-lot row left out, the first row is the anc result at "ancparm1", holding
        // the same 400.3 as the alkalinity elsewhere.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc, parm_cd, meth_cd, fld_va FROM qw_sample_fldparm "
                                         "WHERE qw_sample_id = :id AND parm_form_loc <> 'AlkAcidLotParm' ORDER BY parm_form_loc"),
                      sample)
                     .value(0),
                 QStringLiteral("ancparm1|00419|TT065|400.3"));
        // The alkalinity row takes the anc location as its own.
        QCOMPARE(db.scalar(QStringLiteral("SELECT parm_form_loc FROM qw_sample_fldparm_alk")).toString(),
                 QStringLiteral("ancparm1"));
    }

    // A clone: the source's meter shows, its calibration is copied at the first save, the result rows
    // are marked as cloned; the source keeps its rows.
    void cloneTakesCalibration()
    {
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int source = fx.sample;
        const int target = groundWaterSample(db);
        // The source's rows are kept so the test can show that cloning and saving leave them
        // untouched.
        const QStringList sourceBefore = everything(db, source);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString meterShown;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // Read before any save: the meter already comes from the source's calibration.
            meterShown = text(form, QStringLiteral("meter_info"));
            typeTitration(form, 1);
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callClone(target, source), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // Serial, two spaces, then make and model in parentheses, from the meter row the fixture
        // updated.
        QCOMPARE(meterShown, QStringLiteral("PH-77  (Pellmark:PX-21)"));
        QCOMPARE(everything(db, source), sourceBefore);
        // storeCalibration's two buffers (7.00 with readings '7.0' || n, that is 7.01 and 7.02)
        // are now stored under the target.
        QCOMPARE(rows(db, QStringLiteral("SELECT TableLoc, table_va, mtr_rdng_va FROM qw_sample_fldparm_ph_rdngs "
                                         "WHERE qw_sample_id = :id AND parm_form_loc = 'alkphcal' ORDER BY TableLoc"),
                      target),
                 (QStringList{"1|7.00|7.01", "2|7.00|7.02"}));
        // LIKE 'gw%' keeps only the three result locations of the default map; each is marked
        // cloned with -1.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc, clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                                         "AND parm_form_loc LIKE 'gw%' ORDER BY parm_form_loc"),
                      target),
                 (QStringList{"gwalkfldparm1|-1", "gwbcarbfldparm1|-1", "gwcarbfldparm1|-1"}));
        // The meter row is copied with the fixture's meter id, the source's serial and check date,
        // and the model set on lu_meter.
        QCOMPARE(rows(db, QStringLiteral("SELECT fld_mtr_id, meter_ser_no, meter_model_no, meter_nm, last_nist_chk_dt "
                                         "FROM qw_sample_fldparm_alk WHERE qw_sample_id = :id"),
                      target),
                 (QStringList{QStringLiteral("%1|PH-77|PX-21|Pellmark|2026-03-02 00:00:00").arg(fx.meter)}));
    }

    // Enter saves; "Cancel Changes?" answered No keeps the edit; Yes in edit mode restores what is stored.
    void cancelChanges()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            // Enter in a field saves.
            if (auto* vol = d.find<brix::ui::ButtonEdit>(form, "alk_samp_vol_va_1"))
                QTest::keyClick(vol->lineEdit(), Qt::Key_Return);
            seen << (d.shown(form, "editBtnPanel") ? "Save" : "CLOSE");
            // Halving the volume from 100 to 50 roughly doubles the result: 400.3 becomes 800.7.
            type(form, QStringLiteral("alk_samp_vol_va_1"), QStringLiteral("50"));
            // No to "Cancel Changes?" keeps the edit: 50, 800.7 and the edit panel stay.
            boxes.setAnswer(QMessageBox::No);
            d.click(form, "btCancelx");
            seen << text(form, QStringLiteral("alk_samp_vol_va_1")) << text(form, QStringLiteral("alk_fld_va"))
                 << (d.shown(form, "editBtnPanel") ? "Save" : "CLOSE");
            // Yes puts back what the Enter save stored: 100, 400.3 and the close panel.
            boxes.setAnswer(QMessageBox::Yes);
            d.click(form, "btCancelx");
            seen << text(form, QStringLiteral("alk_samp_vol_va_1")) << text(form, QStringLiteral("alk_fld_va"))
                 << (d.shown(form, "editBtnPanel") ? "Save" : "CLOSE");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, (QStringList{"CLOSE", "50", "800.7", "Save", "100", "400.3", "CLOSE"}));
    }

    // The pH-meter calibration from the form's meter field: the meter chosen first, a buffer off by more
    // than 0.2 flagged, two saves leaving three readings rows and one meter row, the meter back in the
    // alkalinity form.
    void calibrationWindow()
    {
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::WithMeter));
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString error, meterAfter;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // The meter search handler is registered inside the form handler ahead of the
            // calibration handler, because the meter is chosen before the calibration opens.
            d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* meters) {
                d.pick(meters, "fieldmeterGrid", QStringLiteral("PH-77"));
                d.click(meters, "btSelectMeter");
            });
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                // Buffer 1: |7.32 - 7.10| = 0.22, over 0.2, so it shows "0.22*". Buffer 2: 4.05 -
                // 4.00 = 0.05, unmarked.
                type(cal, QStringLiteral("table_va_1"), QStringLiteral("7.10"));
                type(cal, QStringLiteral("mtr_rdng_va_1"), QStringLiteral("7.32"));
                type(cal, QStringLiteral("table_va_2"), QStringLiteral("4.00"));
                type(cal, QStringLiteral("mtr_rdng_va_2"), QStringLiteral("4.05"));
                error = text(cal, QStringLiteral("error_pct_va_1")) + QLatin1Char(' ') + text(cal, QStringLiteral("error_pct_va_2"));
                d.click(cal, "btSaveReadings");
                // The slope is typed after the first save, so the second save must update the rows
                // the first one wrote.
                type(cal, QStringLiteral("slope_va_1"), QStringLiteral("98"));
                d.click(cal, "btSaveReadings");
                d.click(cal, "btClose");
            });
            // Button 0 of the meter field opens the meter search and then the calibration; both
            // handlers above run inside this click.
            if (auto* meter = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                meter->button(0)->click();
            meterAfter = text(form, QStringLiteral("meter_info"));
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(error, QStringLiteral("0.22* 0.05"));
        QCOMPARE(meterAfter, QStringLiteral("PH-77  (Pellmark:PX-21)"));
        // Three readings rows after two saves: the two typed buffers and a third empty one. The
        // stored error carries no "*", and only buffer 1 has the slope.
        QCOMPARE(rows(db, QStringLiteral("SELECT TableLoc, table_va, mtr_rdng_va, error_pct_va, slope_va FROM "
                                         "qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND parm_form_loc = 'alkphcal' "
                                         "ORDER BY TableLoc"),
                      sample),
                 (QStringList{"1|7.10|7.32|0.22|98", "2|4.00|4.05|0.05|", "3||||"}));
        QCOMPARE(rows(db, QStringLiteral("SELECT meter_ser_no, meter_nm FROM qw_sample_fldparm_ph WHERE qw_sample_id = :id"), sample),
                 (QStringList{"PH-77|Pellmark"}));
        // Only the calibration result row exists, since no titration was saved.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc FROM qw_sample_fldparm WHERE qw_sample_id = :id"), sample),
                 (QStringList{"alkphcal"}));
        // The calibration save alone moves the sample from status 3 to 2.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), sample}})
                     .toInt(),
                 2);
    }

    // Every reading of the pH-meter calibration takes a number with "." or nothing. Anything else is
    // marked red as it is typed, and Save names the buffer, the field and the value and stores nothing:
    // the stored reading is what the window shows when opened again.
    void calibrationNumbers_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // Buffer 3 appears only because the test inserts its row below.
        const QList<std::pair<const char*, const char*>> fields{
            {"std_temp_va_1", "Buffer 1, Buffer Temp (deg C)"}, {"table_va_1", "Buffer 1, Theoretical pH from Table"},
            {"mtr_rdng_va_1", "Buffer 1, Recorder/ Live Reading"}, {"aftr_rdng_va_1", "Buffer 1, Reading After Adj."},
            {"slope_va_1", "Buffer 1, Slope"},                   {"mv_va_1", "Buffer 1, Millivolts"},
            {"mtr_rdng_va_3", "Buffer 3, Recorder/ Live Reading"}};
        // Seven fields with four rows each give 28 rows.
        for (const auto& [field, caption] : fields) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s %s", field, what) << QString::fromLatin1(field) << QString::fromLatin1(caption);
            };
            row("comma") << QStringLiteral("3,5") << true;
            row("letter") << QStringLiteral("12x") << true;
            row("over-long") << QString(400, QLatin1Char('9')) << true;
            row("blank") << QStringLiteral(" ") << false;
        }
    }
    void calibrationNumbers()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // It fills the stored columns behind the temperature, after-adjustment, slope and
        // millivolt fields so each shows a value first; without it those rows would fail
        // !shownBefore.isEmpty().
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm_ph_rdngs SET std_temp_va = '25', aftr_rdng_va = '7.00', "
                               "slope_va = '98', milivolts_va = '3'"));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, table_va, "
                               "mtr_rdng_va) VALUES (:id, 'alkphcal', 3, '10.00', '10.02')"),
                {{QStringLiteral("id"), sample}});
        const QStringList before = everything(db, sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, changedAfterSave = false;
        QString shownBefore, kept, reopened, selected;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                auto* e = d.find<brix::ui::ButtonEdit>(cal, qPrintable(field));
                // A missing field returns early; shownBefore stays empty and the QVERIFY after the
                // call fails.
                if (!e)
                    return;
                shownBefore = e->text();
                e->lineEdit()->setFocus(Qt::OtherFocusReason);
                e->lineEdit()->selectAll();
                QTest::keyClick(e->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(e->lineEdit(), typed);
                brixtest::keepShot(cal, QStringLiteral("alkalinity-calibration-") + QTest::currentDataTag());
                marked = e->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
                d.click(cal, "btSaveReadings");
                kept = e->text();
                // The refused number waits to be typed over: focused, its whole text selected.
                selected = cal->focusWidget() == e->lineEdit() ? e->lineEdit()->selectedText() : QString();
                changedAfterSave = d.shown(cal, "editBtnPanel");
                boxes.setAnswer(QMessageBox::Yes);
                // The calibration window's cancel is btCancel, not the alkalinity form's
                // btCancelx.
                if (changedAfterSave)
                    d.click(cal, "btCancel");
                d.click(cal, "btClose");
            });
            // Each d.when is registered just before the click that opens its window: the first
            // opening types and saves, the second reads what was stored.
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                reopened = text(cal, field);
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!shownBefore.isEmpty());
        if (refused) {
            QVERIFY(marked);
            QVERIFY(changedAfterSave);
            QCOMPARE(kept, typed);
            QCOMPARE(selected, typed);
            QVERIFY2(boxes.texts().value(0).contains(caption) && boxes.texts().value(0).contains(typed),
                     qPrintable(boxes.texts().join("|")));
            QCOMPARE(everything(db, sample), before);
            QCOMPARE(reopened, shownBefore);
        } else {
            // A blank is never marked red, unlike the three refused kinds.
            QVERIFY(!marked);
            QCOMPARE(boxes.texts().filter(QStringLiteral("not a number")), QStringList());
            QVERIFY(!changedAfterSave);
            QCOMPARE(reopened, QString());
        }
    }

    // Cancel in the calibration puts back what is stored and keeps the window open ("Cancel Changes?" No
    // keeps the edit); Escape with an edit asks, and Yes leaves without storing it.
    void calibrationCancelAndEscape()
    {
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // No by default: the first Cancel is answered No and keeps the edit.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QStringList seen;
        bool closedByEscape = false;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                const auto state = [&] {
                    return text(cal, QStringLiteral("mtr_rdng_va_1")) + QLatin1Char(' ') +
                           (d.shown(cal, "editBtnPanel") ? "Save" : "CLOSE") + (cal->isVisible() ? "" : " closed");
                };
                // 7.50 replaces the stored 7.01 of buffer 1.
                type(cal, QStringLiteral("mtr_rdng_va_1"), QStringLiteral("7.50"));
                d.click(cal, "btCancel");
                seen << state();
                boxes.setAnswer(QMessageBox::Yes);
                // Answered Yes, Cancel puts back the stored 7.01 and the close panel, and the
                // window stays visible.
                d.click(cal, "btCancel");
                seen << state();
                type(cal, QStringLiteral("mtr_rdng_va_1"), QStringLiteral("7.60"));
                // Escape with an unsaved 7.60 asks again; the Yes set above lets the window close
                // without storing it.
                QTest::keyClick(cal, Qt::Key_Escape);
                closedByEscape = !cal->isVisible();
                if (!closedByEscape)
                    d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, (QStringList{"7.50 Save", "7.01 CLOSE"}));
        QVERIFY(closedByEscape);
        // The last question is the new alkalinity's own, left without a save.
        QCOMPARE(boxes.texts(), (QStringList{"Cancel Changes?", "Cancel Changes?", "Cancel Changes?", "Cancel Changes?"}));
        // The stored reading is still storeCalibration's 7.01, so neither 7.50 nor 7.60 was saved.
        QCOMPARE(rows(db, QStringLiteral("SELECT mtr_rdng_va FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id "
                                         "AND TableLoc = 1"),
                      sample),
                 QStringList{"7.01"});
    }

    // The error of a buffer is computed, never read: a buffer whose reading is gone stores no error, even
    // where an earlier save left one.
    void calibrationErrorComputed()
    {
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // Buffer 1's reading is cleared while a stale error of 0.50 is left stored.
        db.exec(QStringLiteral("UPDATE qw_sample_fldparm_ph_rdngs SET mtr_rdng_va = '', error_pct_va = '0.50' "
                               "WHERE qw_sample_id = :id AND TableLoc = 1"),
                {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                shown = text(cal, QStringLiteral("error_pct_va_1"));
                // A slope is typed so there is a change to save, and the save recomputes every
                // buffer's error.
                type(cal, QStringLiteral("slope_va_1"), QStringLiteral("98"));
                d.click(cal, "btSaveReadings");
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, QString());
        // Buffer 1 has no reading and so stores no error; buffer 2 keeps 7.02 against 7.00, error
        // 0.02; the third row is the empty one.
        QCOMPARE(rows(db, QStringLiteral("SELECT TableLoc, mtr_rdng_va, error_pct_va, slope_va FROM qw_sample_fldparm_ph_rdngs "
                                         "WHERE qw_sample_id = :id AND parm_form_loc = 'alkphcal' ORDER BY TableLoc"),
                      sample),
                 (QStringList{"1|||98", "2|7.02|0.02|", "3|||"}));
    }

    // The date of the last NIST thermometer check is a date or refused: an impossible date or one typed
    // day first is marked red as it is typed, and Save names the field and the value and stores nothing
    // (never the date emptied); the window opened again shows the stored date.
    void calibrationNistDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("impossible") << "02/30/2026";
        // Read month first, 13 is no month.
        QTest::newRow("no such month") << "13/01/2026";
        QTest::newRow("day first") << "31/12/2026";
    }
    void calibrationNistDate()
    {
        QFETCH(QString, typed);
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        const QStringList before = everything(db, sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, changedAfterSave = false;
        QString kept, reopened, selected;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                auto* e = d.find<brix::ui::ButtonEdit>(cal, "last_nist_chk_dt");
                if (!e)
                    return;
                e->lineEdit()->setFocus(Qt::OtherFocusReason);
                e->lineEdit()->selectAll();
                QTest::keyClick(e->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(e->lineEdit(), typed);
                marked = e->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
                brixtest::keepShot(cal, QStringLiteral("alkalinity-calibration-nist-") + QTest::currentDataTag());
                d.click(cal, "btSaveReadings");
                kept = e->text();
                // The refused date waits to be typed over: focused, its whole text selected.
                selected = cal->focusWidget() == e->lineEdit() ? e->lineEdit()->selectedText() : QString();
                changedAfterSave = d.shown(cal, "editBtnPanel");
                boxes.setAnswer(QMessageBox::Yes);
                if (changedAfterSave)
                    d.click(cal, "btCancel");
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                reopened = text(cal, QStringLiteral("last_nist_chk_dt"));
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(marked);
        QVERIFY(changedAfterSave);
        QCOMPARE(kept, typed);
        QCOMPARE(selected, typed);
        // The whole message is compared, the typed date included in quotes.
        QCOMPARE(boxes.texts().value(0), QStringLiteral("Last NIST Thermometer Check: \"%1\" is not a date.\nType it as "
                                                        "mm/dd/yyyy (a day that exists, month first), or leave the field "
                                                        "empty. Nothing was saved.")
                                             .arg(typed));
        QCOMPARE(everything(db, sample), before);
        // storeCalibration stored 2026-03-02, which the window shows month first as 03/02/2026.
        QCOMPARE(reopened, QStringLiteral("03/02/2026"));
    }

    // A buffer lot whose text is longer than the calibration keeps of it. A descriptive text (the lot's
    // description, its type) is taken cut to its width: the buffer gets the lot and Save stores the first
    // 100 characters. An identifier or value that a cut would turn into another (a manufacturer's lot
    // number of 63 characters, a Zell ID of 20, a value of 24) is refused at the pick, naming it: the
    // buffer keeps its lot and nothing is cut.
    void calibrationLotTooLong_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("taken");
        // 16 + 134 = 150 characters against a width of 100: taken, and stored cut to the first
        // 100.
        QTest::newRow("description") << "lotnum_desc" << QStringLiteral("pH 7.00 buffer, ") + QString(134, QLatin1Char('d'))
                                     << "Description" << 100 << true;
        // 17 + 103 = 120 characters against 100: taken and cut.
        QTest::newRow("type") << "lotnum_ty_nm" << QStringLiteral("Phosphate buffer ") + QString(103, QLatin1Char('t'))
                              << "Type" << 100 << true;
        // 2 + 61 = 63 characters against 40: refused at the pick.
        QTest::newRow("manufacturer's lot number") << "lotnum_ser_no" << QStringLiteral("B-") + QString(61, QLatin1Char('7'))
                                                   << "Manufacturer's Lot Number" << 40 << false;
        // 2 + 18 = 20 characters against 15: refused.
        QTest::newRow("Zell ID") << "Zell_ID" << QStringLiteral("Z-") + QString(18, QLatin1Char('4')) << "Zell ID" << 15 << false;
        // 22 characters against 20: refused.
        QTest::newRow("value") << "lotnum_std_va" << QStringLiteral("7.00 at 25 deg C, NIST") << "Value" << 20 << false;
    }
    void calibrationLotTooLong()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, taken);
        // This guards each row's data: a value that fits would prove nothing.
        QCOMPARE(value.size() > width, true);
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // A single lot row is inserted, so the UPDATE without WHERE below lengthens only that
        // row's column.
        db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_yarb_id_no, parm_cd, "
                               "meth_cd, lotnum_exp_dt, lotnum_ty_nm, lotnum_desc) VALUES ('PH_BUF', '7.00', 'B-7', '5007', "
                               "'99133', 'LOTNM', '2027-04-30 00:00:00', 'pH 7.00 buffer', 'pH 7.00 buffer solution')"));
        // The column name comes from the data table and is formatted into the SQL, since a bound
        // value can't name a column.
        db.exec(QStringLiteral("UPDATE LU_LotNumber SET %1 = :v").arg(column), {{QStringLiteral("v"), value}});
        const QStringList before = everything(db, sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString lotBefore, lotAfter;
        // It starts opposite to the expected outcome, so a calibration window that never comes up
        // fails either branch.
        bool changed = !taken;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                lotBefore = text(cal, QStringLiteral("lotnum_info_1"));
                // Unticking favourites lets the list show every lot; the lot is then taken with
                // the list's own select button.
                d.when(QStringLiteral("Tselectlotsform"), [&d](QDialog* list) {
                    if (auto* favourites = d.find<QCheckBox>(list, "CBShowFavorite"))
                        favourites->setChecked(false);
                    d.click(list, "btSelectLotNum");
                });
                if (auto* box = d.find<brix::ui::ButtonEdit>(cal, "lotnum_info_1"))
                    box->button(0)->click();
                lotAfter = text(cal, QStringLiteral("lotnum_info_1"));
                changed = d.shown(cal, "editBtnPanel");
                if (changed)
                    d.click(cal, "btSaveReadings");
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        if (taken) {
            // Nothing said about the lot (leaving the alkalinity form asks as ever).
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Cancel Changes?")});
            QVERIFY(changed);
            // The lot's text is its value, serial, an empty part and its expiry; the lengthened
            // column isn't part of it.
            QCOMPARE(lotAfter, QStringLiteral("7.00 : B-7 :   :  04/30/2027"));
            // The stored column holds the first `width` characters, e.g. 100 of the 150-character
            // description.
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_ph_rdngs WHERE qw_sample_id = :id AND "
                                              "parm_form_loc = 'alkphcal' AND TableLoc = 1").arg(column),
                               {{QStringLiteral("id"), sample}})
                         .toString(),
                     value.left(width));
            return;
        }
        // The message gives caption, value, width and actual length, e.g. 40 and 63 for the
        // manufacturer's lot number.
        QCOMPARE(boxes.texts().value(0),
                 QStringLiteral("%1 \"%2\" is longer than the %3 characters a pH calibration buffer holds for it (it has "
                                "%4), so it was not taken.\nShorten it in the list, or pick another.")
                     .arg(caption, value)
                     .arg(width)
                     .arg(value.size()));
        QCOMPARE(lotAfter, lotBefore);
        QVERIFY(!changed);
        // Nothing stored changed, so the long value was never cut into the calibration.
        QCOMPARE(everything(db, sample), before);
    }

    // A stored "Simple Mass-Balance" titration: the speciation panel hides and the species follow the
    // two end points.
    void storedSimpleMassBalance()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        // The begin is stored with a time, 09:50, which the form must split into date and time
        // fields.
        storeSimpleTitration(db, sample, QStringLiteral("2026-06-10 09:50:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        bool panel = true;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            panel = d.shown(form, "PnLAdvSpeciation_1");
            for (const char* f : {"speciation_type_1", "alk_fld_va", "bcarb_fld_va", "carb_fld_va", "carb_parm_info",
                                  "alk_begin_dt_1", "alk_begin_dt_time_1"})
                seen << text(form, QLatin1String(f));
            // A time that is no time of day is refused by Save, naming it, rather than stored as no
            // date-time at all; cleared, the end is its day alone. The begin keeps its day and time.
            type(form, QStringLiteral("alk_end_dt_1"), QStringLiteral("06/10/2026"));
            // 25:99 on the end time is refused on the first Save, and the only box is that
            // refusal.
            type(form, QStringLiteral("alk_end_dt_time_1"), QStringLiteral("25:99"));
            d.click(form, "btSaveReadings");
            // With the time cleared the second Save goes through, and the end is stored at
            // midnight of 06/10/2026.
            type(form, QStringLiteral("alk_end_dt_time_1"), QString());
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("End Time (First Titration) is not a time (hh:nn): \"25:99\"")});
        QVERIFY(!panel);
        // The species follow the end points at counts 40 and 400: bicarbonate 390.5 and carbonate
        // 48.0. The carbonate label's method reads SSM01.
        QCOMPARE(seen, (QStringList{"Simple Mass-Balance", "400.3", "390.5", "48.0", "Carbonate(00452/SSM01)", "06/10/2026",
                                    "09:50"}));
        // The begin keeps 09:50 and the end is the day at 00:00:00.
        QCOMPARE(rows(db, QStringLiteral("SELECT alk_begin_dt, alk_end_dt, speciation_type, carb_fld_va FROM "
                                         "qw_sample_fldparm_alk_t WHERE qw_sample_id = :id AND alk_titration_num = 1"),
                      sample),
                 (QStringList{"2026-06-10 09:50:00|2026-06-10 00:00:00|Simple Mass-Balance|48.0"}));
    }

    // A titration's begin and end take a date typed short, month first ("7/4/24", "7/4" of this year), and a
    // time as free text ("14:35:30" and "2:05 PM" read to the minute): stored as the day and time taken.
    void titrationTimesTypedShort_data()
    {
        QTest::addColumn<QStringList>("typed");  // begin date, begin time, end date, end time
        QTest::addColumn<QString>("stored");     // alk_begin_dt|alk_end_dt
        // The year is taken at run time because "7/4" carries none and is stored in the current
        // year.
        const QString year = QString::number(QDate::currentDate().year());
        // "7/4/24" reads as 2024-07-04, "2:05 PM" as 14:05, and "14:35:30" loses its seconds to
        // 14:35.
        QTest::newRow("short year, PM and seconds") << QStringList{"7/4/24", "2:05 PM", "7/4/24", "14:35:30"}
                                                    << "2024-07-04 14:05:00|2024-07-04 14:35:00";
        // "9:05" reads as 09:05 and "9:10 am" as 09:10, both in the current year.
        QTest::newRow("no year, am") << QStringList{"7/4", "9:05", "7/4", "9:10 am"}
                                     << year + "-07-04 09:05:00|" + year + "-07-04 09:10:00";
    }
    void titrationTimesTypedShort()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        // No begin is given, so the row starts with alk_begin_dt NULL and every stored time comes
        // from the typing.
        storeSimpleTitration(db, sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            // Typed in order begin date, begin time, end date, end time, matching the order of the
            // typed column.
            const char* fields[] = {"alk_begin_dt_1", "alk_begin_dt_time_1", "alk_end_dt_1", "alk_end_dt_time_1"};
            for (int i = 0; i < 4; ++i)
                type(form, QLatin1String(fields[i]), typed[i]);
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(rows(db, QStringLiteral("SELECT alk_begin_dt, alk_end_dt FROM qw_sample_fldparm_alk_t WHERE "
                                         "qw_sample_id = :id AND alk_titration_num = 1"),
                      sample),
                 QStringList{stored});
    }

    // Lots from the lot list: the acid lot gives the lot number, its expiry, the normality ("1.60N" is
    // "1.60") and the acid-lot result of the sample; a buffer lot of the calibration stores a lot result
    // only when it has a national id.
    void lotsFromTheLotList()
    {
        AlkDb fx;
        QVERIFY(fx.open(AlkDb::Calibrated));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // Each lot gets the fixed method LOTNM and the expiry 2027-04-30; only family, standard
        // value, serial, id and parameter vary.
        const auto addLot = [&](const char* fam, const char* std, const char* serial, const char* yarb, const char* parm) {
            db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_yarb_id_no, "
                                   "parm_cd, meth_cd, lotnum_exp_dt) VALUES (:fam, :std, :ser, :yarb, :parm, 'LOTNM', "
                                   "'2027-04-30 00:00:00')"),
                    {{QStringLiteral("fam"), QLatin1String(fam)},
                     {QStringLiteral("std"), QLatin1String(std)},
                     {QStringLiteral("ser"), QLatin1String(serial)},
                     {QStringLiteral("yarb"), QLatin1String(yarb)},
                     {QStringLiteral("parm"), QLatin1String(parm)}});
        };
        // The acid lot's standard value "1.60N" is shown as normality "1.60" once picked.
        addLot("ACID", "1.60N", "A-160", "4711", "99160");
        addLot("PH_BUF", "7.00", "B-7", "5007", "99133");
        // B-4 has an empty id, so picking it stores no lot result row.
        addLot("PH_BUF", "4.00", "B-4", "", "99133");
        brixtest::MessageRecorder boxes;
        Driver d;
        // The list handler is registered before the field's button is clicked; it shows every lot,
        // picks the row by serial and selects it.
        const auto pickLot = [&d](QDialog* form, const char* field, const QString& serial) {
            d.when(QStringLiteral("Tselectlotsform"), [&d, serial](QDialog* list) {
                if (auto* favourites = d.find<QCheckBox>(list, "CBShowFavorite"))
                    favourites->setChecked(false);
                d.pick(list, "LotNumberGrid", serial);
                d.click(list, "btSelectLotNum");
            });
            if (auto* box = d.find<brix::ui::ButtonEdit>(form, field))
                box->button(0)->click();
        };
        QStringList seen;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            typeTitration(form, 1);
            // Normality is cleared so its value can only come from the picked acid lot.
            type(form, QStringLiteral("alk_acid_normality_va_1"), QString());
            pickLot(form, "alk_acid_info_1", QStringLiteral("A-160"));
            for (const char* f : {"alk_acid_info_1", "alk_acid_normality_va_1", "alk_fld_va"})
                seen << text(form, QLatin1String(f));
            d.when(QStringLiteral("TCALform"), [&](QDialog* cal) {
                pickLot(cal, "lotnum_info_1", QStringLiteral("B-7"));
                pickLot(cal, "lotnum_info_2", QStringLiteral("B-4"));
                seen << text(cal, QStringLiteral("lotnum_info_1"));
                d.click(cal, "btSaveReadings");
                d.click(cal, "btClose");
            });
            if (auto* m = d.find<brix::ui::ButtonEdit>(form, "meter_info"))
                m->button(0)->click();
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // The acid field shows serial and expiry; with normality 1.60 from the lot the result is
        // again 400.3.
        QCOMPARE(seen, (QStringList{"A-160  04/30/2027", "1.60", "400.3", "7.00 : B-7 :   :  04/30/2027"}));
        // One lot row each for the acid (its id 4711) and buffer B-7 (its id 5007); buffer B-4
        // adds none.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc, parm_cd, meth_cd, fld_va FROM qw_sample_fldparm WHERE "
                                         "qw_sample_id = :id AND (parm_form_loc LIKE '%lot%' OR parm_form_loc = 'alkphcal') "
                                         "ORDER BY parm_form_loc"),
                      sample),
                 (QStringList{"AlkAcidLotParm|99160||4711", "alkphcal|||", "alkphlotparm1|99133|LOTNM|5007"}));
        // The first titration stores the acid lot's serial, expiry, normality, parameter code and
        // id.
        QCOMPARE(rows(db, QStringLiteral("SELECT alk_acid_lotnum, alk_acid_lotnum_exp_dt, alk_acid_normality_va, parm_cd, "
                                         "lotnum_yarb_val FROM qw_sample_fldparm_alk_t WHERE qw_sample_id = :id AND "
                                         "alk_titration_num = 1"),
                      sample),
                 (QStringList{"A-160|2027-04-30 00:00:00|1.60|99160|4711"}));
    }
};

// Runs TestAlkForm's slots as a test program; the moc include below is needed because the Q_OBJECT
// class is declared in this .cpp file.
BRIX_TEST_MAIN(TestAlkForm)
#include "test_alk_form.moc"
