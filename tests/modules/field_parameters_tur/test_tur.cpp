// Turbidity: the six calibration standards, their lot text and the two times as rules, then the form
// driven through the library's entries as the sample header drives them, on a fresh database made by the
// upgrade entry.

#include "turcalrulessrc.h"

#include "common/TimeUtilitySrc.h"
#include "common/entries/Gildarn.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using brix::db::Connection;
using brix::db::Params;
using namespace turcal;

namespace {

// Gives the TDateTime number for midnight UTC on a day, so that dates read back can be compared
// exactly. The tests use 0.0 to mean no date.
double day(int y, int m, int d)
{
    return brix::text::toTDateTime(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC));
}

// The turbidity form as a test sees it.
struct TurForm {
    // The dialog found by the modal hook; a TurForm only looks at it and is used only while the
    // form is open.
    QDialog* d;
    // Each lookup goes by object name and dereferences the result at once, so these names must
    // match the form's own object names.
    brix::ui::ButtonEdit* edit(const QString& name) const { return d->findChild<brix::ui::ButtonEdit*>(name); }
    QLineEdit* line(const char* name) const { return d->findChild<QLineEdit*>(QLatin1String(name)); }
    QString text(const QString& name) const { return edit(name)->text(); }
    void set(const QString& name, const QString& text) const { edit(name)->setText(text); }
    // The form counts as edited when its edit button panel is shown and its close panel is hidden;
    // the tests read this instead of any flag.
    bool changed() const
    {
        return !d->findChild<QWidget*>(QStringLiteral("editBtnPanel"))->isHidden()
               && d->findChild<QWidget*>(QStringLiteral("CloseBtnPanel"))->isHidden();
    }
    void click(const char* button) const { QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
    // Chooses the origin by its shown text; findText gives −1 for an unknown text, and that clears
    // the choice.
    void chooseOrigin(const QString& name) const
    {
        auto* c = d->findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"));
        c->setCurrentIndex(c->findText(name));
    }
};

// Opens the form through the edit entry (or the clone entry when clone_id differs) and plays the user
// with `act`; a form `act` leaves open is closed, its changes let go.
bool withForm(int id, int clone_id, const QString& loc, const std::function<void(const TurForm&)>& act)
{
    // Records that the hook ran, so a form that never opened fails the helper even if the entry
    // returned −1.
    bool shown = false;
    // The hook is set before the entry is called, because the entry runs the dialog modally and
    // returns only once the dialog closes.
    brixtest::onModal(QStringLiteral("Tturcalform"), [&](QWidget* w) {
        shown = true;
        act(TurForm{static_cast<QDialog*>(w)});
        // Leaving a changed form asks "Cancel Changes?"; the test's recorder answers Yes.
        if (w->isVisible())
            static_cast<QDialog*>(w)->reject();
    });
    // The library is loaded on each call; the second argument is the text given if loading fails.
    brix::Library lib(QStringLiteral("Gildarn.dll"), QStringLiteral("Unable to Load Gildarn DLL"));
    int result = 0;
    // Equal ids open the sample itself. Otherwise the clone entry fills sample `id` from
    // `clone_id`, as cloneCopiesCalibration does with 105 from 106.
    if (id == clone_id)
        result = lib.entry<do_qw_tur_parm_t>("do_qw_tur_parm")(id, QStringLiteral("tur"), loc);
    else
        result = lib.entry<do_clone_qw_tur_parm_t>("do_clone_qw_tur_parm")(id, clone_id, QStringLiteral("tur"), loc);
    // Passes only when the form appeared and the entry returned −1.
    return shown && result == -1;
}

// A sample with a stored turbidity result at `loc` and its detail row; the collect time was never
// entered and the measurement was taken at midnight.
void storeLocation(const Connection& db, int id, const QString& loc)
{
    // ProcessStatus starts at 3. A good save leaves 2 (saveRoundTrip), and a refused save leaves 3
    // (badTimeOrDateRefused).
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_sample_id, qw_samp_ty_cd, ProcessStatus) VALUES (:id, 1, 3)"),
            {{QStringLiteral("id"), id}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                           "VALUES (:id, :loc, '63676', 'TS213', '')"),
            {{QStringLiteral("id"), id}, {QStringLiteral("loc"), loc}});
    // The collect time is NULL, so the form should show it empty. The measurement time is midnight
    // on 1899-12-30, the day every stored time carries, so the form should show "00:00".
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, tur_collect_time, "
                           "tur_meas_time) VALUES (:id, :loc, NULL, '1899-12-30 00:00:00')"),
            {{QStringLiteral("id"), id}, {QStringLiteral("loc"), loc}});
}

}  // namespace

class TestTur : public QObject {
    Q_OBJECT

private:
    // One temporary program and database serve the whole test case, so rows persist from test to
    // test; each test keeps apart by its own sample ids.
    std::unique_ptr<brixtest::TempProgram> program;
    // Made fresh for each test, so every test counts only its own messages.
    std::unique_ptr<brixtest::MessageRecorder> messages;
    Connection db() const { return program->db(); }

    // Reads one column of sample 7's 'turparm' row at TableLoc `loc`. The column name is spliced
    // in with arg because a name cannot be bound, and a missing row or a NULL gives a null
    // QVariant.
    QVariant stored(int loc, const char* column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7 "
                                          "AND parm_form_loc = 'turparm' AND TableLoc = :n")
                               .arg(QLatin1String(column)),
                           {{QStringLiteral("n"), loc}});
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(program->makeDatabase());
    }
    void cleanupTestCase() { program.reset(); }
    void init() { messages = std::make_unique<brixtest::MessageRecorder>(); }
    void cleanup() { messages.reset(); }

    // Each standard row goes to its own TableLoc and comes back as it was entered; every save writes
    // all six rows, the empty ones too.
    void standardRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("lotInfo");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("aftr");
        QTest::addColumn<QString>("stdVa");
        QTest::addColumn<QString>("lotNum");
        QTest::addColumn<double>("prep");
        QTest::addColumn<double>("exp");
        QTest::addColumn<QString>("errorPct");

        // The expected lot text follows lot_info_text: value, serial, an empty part and the expiry
        // as MM/dd/yyyy.
        QTest::newRow("stock, a chosen lot") << 1 << "Stock Tur. Standard" << "4000 : AB12 :   :  12/31/2027"
                                             << "21.5" << "3990" << "4000" << "4000" << "AB12" << day(2026, 1, 5)
                                             << day(2027, 12, 31) << "";
        // The blanks around the temperature and reading are there to show they are trimmed on the
        // way to the database.
        QTest::newRow("zero standard, readings only") << 2 << "Zero standard(DIW)" << "" << " 20.1 " << "0.02 "
                                                      << "" << "" << "" << 0.0 << 0.0 << "";
        QTest::newRow("standard 1, nothing entered") << 3 << "Standard 1" << "" << "" << "" << "" << "" << ""
                                                     << 0.0 << 0.0 << "";
        QTest::newRow("standard 2, expiry without preparation")
            << 4 << "Standard 2" << "20 : L-77 :   :  06/30/2027" << "" << "19.8" << "20.0" << "" << "L-77" << 0.0
            << day(2027, 6, 30) << "";
        // An error that is already stored is written and read back unchanged, with no value or
        // reading to check it against.
        QTest::newRow("standard 3, an error kept as stored") << 5 << "Standard 3" << "" << "" << "" << "" << "100"
                                                             << "" << 0.0 << 0.0 << "1.5";
        QTest::newRow("standard 4, preparation without expiry")
            << 6 << "Standard 4" << "800 : Q9 :   :" << "22" << "801" << "799" << "800" << "Q9" << day(2026, 2, 28)
            << 0.0 << "";
    }
    void standardRows()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, lotInfo);
        QFETCH(QString, temp);
        QFETCH(QString, init);
        QFETCH(QString, aftr);
        QFETCH(QString, stdVa);
        QFETCH(QString, lotNum);
        QFETCH(double, prep);
        QFETCH(double, exp);
        QFETCH(QString, errorPct);

        QCOMPARE(std_row_caption(row), caption);

        tur_stds stds;
        tur_std_boxes boxes;
        // TableLoc runs from 1 to 6 while the arrays start at 0, hence row − 1.
        stds[row - 1].set_std_va(stdVa);
        stds[row - 1].set_std_lot_num(lotNum);
        stds[row - 1].set_error_pct_va(errorPct);
        stds[row - 1].std_prep_dt = prep;
        stds[row - 1].std_exp_dt = exp;
        // The boxes are given in the order lot text, temperature, initial reading, after reading,
        // matching the lot_info, temp, init_rdng and aftr_rdng fields read back below.
        boxes[row - 1] = {lotInfo, temp, init, aftr};
        {
            // Every data row writes sample 7 again. The count check below still finds kStdRows
            // rows, so each write replaces the earlier rows instead of adding to them.
            brix::db::Transaction t(db());
            write_std_rows(db(), 7, QStringLiteral("turparm"), stds, boxes);
            t.commit();
        }

        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7")).toInt(),
                 kStdRows);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(TableLoc) FROM (SELECT TableLoc FROM "
                                            "qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7 ORDER BY TableLoc)"))
                     .toString(),
                 QStringLiteral("1,2,3,4,5,6"));
        QCOMPARE(stored(row, "std_temp_va").toString(), temp.trimmed());
        // The preparation date comes back as ISO text only when it was set; for the expiry only
        // NULL against not NULL is checked.
        QCOMPARE(stored(row, "std_prep_dt").toString(),
                 prep > 0 ? brix::text::tdatetimeToIso(prep) : QString());
        QCOMPARE(stored(row, "std_exp_dt").isNull(), exp <= 0);
        // The other rows are still written, but their lot text and temperature are stored as NULL,
        // not as empty strings.
        for (int other = 1; other <= kStdRows; ++other) {
            if (other != row)
                QVERIFY(stored(other, "LotDescription").isNull() && stored(other, "std_temp_va").isNull());
        }

        // The location is passed with blanks yet finds rows written as "turparm", so reading trims
        // the location first.
        const stored_stds back = read_std_rows(db(), 7, QStringLiteral(" turparm "));
        const std_row_boxes& b = back.boxes[row - 1];
        const tur_std_type& s = back.stds[row - 1];
        QCOMPARE(b.lot_info, lotInfo);
        QCOMPARE(b.temp, temp.trimmed());
        QCOMPARE(b.init_rdng, init.trimmed());
        QCOMPARE(b.aftr_rdng, aftr.trimmed());
        QCOMPARE(s.std_va, stdVa);
        QCOMPARE(s.std_lot_num, lotNum);
        QCOMPARE(s.std_prep_dt, prep);
        QCOMPARE(s.std_exp_dt, exp);
        QCOMPARE(s.error_pct_va, errorPct);
        // The lot index is neither stored nor read back, so it comes back empty.
        QVERIFY(s.lotnum_index_va.isEmpty());
    }

    // Stored rows outside 1 to 6 are not standards; values longer than their width are cut.
    void foreignRowsAndWidths()
    {
        // Removes every reading row, sample 7's from standardRows included, so only the rows
        // inserted next exist.
        db().exec(QStringLiteral("DELETE FROM qw_sample_fldparm_tur_rdngs"));
        // TableLoc 7 and 0 lie outside 1 to 6, and row 3 holds values longer than their widths.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                                 "std_temp_va, std_va, std_lot_num, error_pct_va) VALUES "
                                 "(8, 'turparm', 7, 'seven', NULL, NULL, NULL), "
                                 "(8, 'turparm', 0, 'zero', NULL, NULL, NULL), "
                                 "(8, 'turparm', 3, ' 3 ', '12345678901234', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '123456789012345')"));
        const stored_stds back = read_std_rows(db(), 8, QStringLiteral("turparm"));
        QStringList temps;
        for (const auto& b : back.boxes)
            temps << b.temp;
        // Only row 3 fills a box, with its temperature trimmed to "3"; the rows at 0 and 7 are
        // ignored.
        QCOMPARE(temps, QStringList({"", "", "3", "", "", ""}));
        // The value is cut to 10 characters, the lot number to 20 and the error to 11.
        QCOMPARE(back.stds[2].std_va, QStringLiteral("1234567890"));
        QCOMPARE(back.stds[2].std_lot_num, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(back.stds[2].error_pct_va, QStringLiteral("12345678901"));
    }

    void lotText_data()
    {
        QTest::addColumn<QString>("stdVa");
        QTest::addColumn<QString>("serNo");
        QTest::addColumn<QString>("exp");
        QTest::addColumn<QString>("text");
        // The parts are joined by " : " and trimmed, and the expiry is shown as MM/dd/yyyy without
        // its time.
        QTest::newRow("whole") << "4000" << "AB12" << "2027-12-31 00:00:00" << "4000 : AB12 :   :  12/31/2027";
        QTest::newRow("blanks around") << " 20 " << " L 7 " << "2027-01-02" << "20 : L 7 :   :  01/02/2027";
        // Without an expiry the text ends at the last colon, with no blanks after it.
        QTest::newRow("no expiry") << "10" << "L1" << "" << "10 : L1 :   :";
        // Without a value the text begins with the colon, with no blank before it.
        QTest::newRow("no standard value") << "" << "L1" << "2027-03-04 00:00:00" << ": L1 :   :  03/04/2027";
    }
    void lotText()
    {
        QFETCH(QString, stdVa);
        QFETCH(QString, serNo);
        QFETCH(QString, exp);
        QFETCH(QString, text);
        QCOMPARE(lot_info_text(stdVa, serNo, exp), text);
    }

    // A chosen lot gives the row its text, serial and days; a lot that is gone gives nothing.
    void chosenLot()
    {
        // The serial has blanks around it and is longer than 20 characters, and there is no
        // expiry, to test the trimming, the cut and the missing date together.
        db().exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, "
                                 "lotnum_exp_dt) VALUES ('TUR_STD', '40', ' SER-0123456789012345678 ', "
                                 "'2026-03-01 00:00:00', NULL)"));
        // The key of the new row is the index that a chosen lot refers to.
        const int index = int(db().lastInsertId());
        chosen_lot lot;
        QVERIFY(read_chosen_lot(db(), index, &lot));
        // The lot text keeps the whole trimmed serial, while std_lot_num is cut to 20 characters.
        // A NULL expiry gives 0.0 and leaves no date in the text.
        QCOMPARE(lot.lot_info, QStringLiteral("40 : SER-0123456789012345678 :   :"));
        QCOMPARE(lot.std_lot_num, QStringLiteral("SER-0123456789012345"));
        QCOMPARE(lot.prep_dt, day(2026, 3, 1));
        QCOMPARE(lot.exp_dt, 0.0);

        // An index with no row returns false and clears `lot`, even though the call before had
        // filled it.
        QVERIFY(!read_chosen_lot(db(), index + 1000, &lot));
        QVERIFY(lot.lot_info.isEmpty() && lot.std_lot_num.isEmpty() && lot.prep_dt == 0 && lot.exp_dt == 0);

        tur_std_type s;
        // A standard with no lot index stored gives kNoLotIndex; a stored number is parsed back to
        // the same index.
        QCOMPARE(lot_index_in(s), kNoLotIndex);
        s.lotnum_index_va = QString::number(index);
        QCOMPARE(lot_index_in(s), index);
    }

    // A time box stores the time of day cut to the minute, an empty box stores nothing, and a time that
    // was never entered shows empty, never as midnight. The boxes take hours and minutes as their mask
    // does: seconds or AM/PM are no time here.
    void times_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shownAgain");
        // The time is stored as text on day 1899-12-30 with seconds 00. A one-digit hour is
        // accepted and zero-padded when shown again.
        QTest::newRow("9:05") << "9:05" << true << QVariant("1899-12-30 09:05:00") << "09:05";
        QTest::newRow("09:05 in a mask") << " 09:05" << true << QVariant("1899-12-30 09:05:00") << "09:05";
        QTest::newRow("midnight entered") << "00:00" << true << QVariant("1899-12-30 00:00:00") << "00:00";
        // An empty box, or one holding only the mask, is valid and stores NULL.
        QTest::newRow("empty") << "" << true << QVariant() << "";
        QTest::newRow("empty mask") << "  :  " << true << QVariant() << "";
        // The hour must be 0 to 23 and the minute two digits from 00 to 59; anything else is
        // refused.
        QTest::newRow("hour 25") << "25:00" << false << QVariant() << "";
        QTest::newRow("minute 61") << "12:61" << false << QVariant() << "";
        QTest::newRow("half typed") << "12:" << false << QVariant() << "";
        QTest::newRow("one-digit minute") << "09:3" << false << QVariant() << "";
        QTest::newRow("hour 24") << "24:00" << false << QVariant() << "";
        QTest::newRow("seconds") << "14:05:30" << false << QVariant() << "";
        QTest::newRow("PM") << "2:05 PM" << false << QVariant() << "";
        QTest::newRow("no colon") << "152" << false << QVariant() << "";
    }
    void times()
    {
        QFETCH(QString, box);
        QFETCH(bool, valid);
        QFETCH(QVariant, stored);
        QFETCH(QString, shownAgain);
        // Preset to a sentinel so the test can see that a refused time leaves the output alone.
        QVariant out(QStringLiteral("untouched"));
        QCOMPARE(time_to_stored(box, &out), valid);
        if (!valid) {
            QCOMPARE(out.toString(), QStringLiteral("untouched"));
            return;
        }
        QCOMPARE(out.isNull(), stored.isNull());
        QCOMPARE(out.toString(), stored.toString());
        QCOMPARE(time_box_text(out), shownAgain);
    }

    void storedTimeShown_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("box");
        QTest::newRow("null") << QVariant() << "";
        // Blank text shows as empty, like NULL.
        QTest::newRow("blank text") << QVariant(" ") << "";
        QTest::newRow("seconds cut") << QVariant("1899-12-30 14:30:59") << "14:30";
        // The date part is ignored; only the time of day is shown.
        QTest::newRow("a day before it") << QVariant("2026-05-01 07:45:00") << "07:45";
        // Plain hh:nn text is zero-padded to "07:45".
        QTest::newRow("hh:nn text") << QVariant("7:45") << "07:45";
        // Text that is not a whole time is shown as it stands, not padded or guessed.
        QTest::newRow("one-digit minute as it stands") << QVariant("7:4") << "7:4";
    }
    void storedTimeShown()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, box);
        QCOMPARE(time_box_text(stored), box);
    }

    // Readings, standards, dilution and calibration date are stored in one save and shown again; a
    // time never entered stays empty (not midnight) and a midnight entered stays midnight.
    void saveRoundTrip()
    {
        storeLocation(db(), 101, QStringLiteral("turparm"));
        QVERIFY(withForm(101, 101, QStringLiteral("turparm"), [&](const TurForm& f) {
            QCOMPARE(f.d->windowTitle(), QStringLiteral("Turbidity Calibration"));
            QVERIFY(!f.changed());
            QCOMPARE(f.line("tur_collect_time")->text(), QString());
            // NULL shows empty and midnight shows "00:00", so a time that was never entered is
            // kept apart from midnight.
            QCOMPARE(f.line("tur_meas_time")->text(), QStringLiteral("00:00"));
            f.set("tur_fld_va1", "4.2");
            f.set("tur_fld_va2", "4.5");
            f.set("tur_fld_va3", "4.4");
            // The final value is the median of the three readings: 4.2, 4.4, 4.5 sorted gives 4.4.
            QCOMPARE(f.text("final_va"), QStringLiteral("4.4"));
            QCOMPARE(f.d->findChild<QLabel*>(QStringLiteral("lbrdng"))->text(), QStringLiteral("Median of 3 pts"));
            QVERIFY(f.changed());
            f.chooseOrigin(QStringLiteral("Single point"));
            f.set("std_temp_va_2", " 20.1 ");
            f.set("init_rdng_va_6", "801");
            f.set("sample_vol_va", "25");
            f.set("dilution_vol_va", "50");
            f.d->findChild<QCheckBox*>(QStringLiteral("dilution_fg"))->setChecked(true);
            // The date is typed as MM/dd/yyyy and stored as ISO text at midnight.
            f.set("last_cal_dt", "12/01/2026");
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
            f.click("btClose");
        }));
        // No message came up: the save raised nothing, and closing an unchanged form asks nothing.
        QVERIFY(messages->texts().isEmpty());

        const auto detail = db().select(QStringLiteral("SELECT * FROM qw_sample_fldparm_tur WHERE qw_sample_id = 101"));
        QCOMPARE(detail.count(), 1);
        QVERIFY(detail.value(0, "tur_collect_time").isNull());
        QCOMPARE(detail.text(0, "tur_meas_time"), QStringLiteral("1899-12-30 00:00:00"));
        // A ticked box is stored as −1.
        QCOMPARE(detail.value(0, "dilution_fg").toInt(), -1);
        QCOMPARE(detail.text(0, "sample_vol_va"), QStringLiteral("25"));
        QCOMPARE(detail.text(0, "dilution_vol_va"), QStringLiteral("50"));
        QCOMPARE(detail.text(0, "tur_fld_va3"), QStringLiteral("4.4"));
        QCOMPARE(detail.text(0, "last_cal_dt"), QStringLiteral("2026-12-01 00:00:00"));
        // The origin "Single point" is stored as the code 'spt'.
        QCOMPARE(detail.text(0, "qw_samp_loc_cd"), QStringLiteral("spt"));
        // The final value is also written to the parent row's fld_va.
        QCOMPARE(db().scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = 101")).toString(),
                 QStringLiteral("4.4"));
        // All six rows exist after the form's save, with the temperature trimmed in row 2 and the
        // initial reading in row 6.
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(TableLoc || '=' || IFNULL(std_temp_va, '') || '/' || "
                                            "IFNULL(init_rdng_va, ''), ' ') FROM (SELECT * FROM qw_sample_fldparm_tur_rdngs "
                                            "WHERE qw_sample_id = 101 ORDER BY TableLoc)"))
                     .toString(),
                 QStringLiteral("1=/ 2=20.1/ 3=/ 4=/ 5=/ 6=/801"));
        // A good save moves ProcessStatus from 3 to 2.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = 101")).toInt(), 2);

        // Opening again checks that every saved value is shown back and that the form opens
        // unchanged.
        QVERIFY(withForm(101, 101, QStringLiteral("turparm"), [&](const TurForm& f) {
            QVERIFY(!f.changed());
            QCOMPARE(f.line("tur_collect_time")->text(), QString());
            QCOMPARE(f.line("tur_meas_time")->text(), QStringLiteral("00:00"));
            QCOMPARE(f.text("final_va"), QStringLiteral("4.4"));
            QCOMPARE(f.text("std_temp_va_2"), QStringLiteral("20.1"));
            QCOMPARE(f.text("init_rdng_va_6"), QStringLiteral("801"));
            QCOMPARE(f.text("last_cal_dt"), QStringLiteral("12/01/2026"));
            QVERIFY(f.d->findChild<QCheckBox*>(QStringLiteral("dilution_fg"))->isChecked());
            QCOMPARE(f.d->findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"))->currentText(),
                     QStringLiteral("Single point"));
            f.click("btClose");
        }));
    }

    // Typing a time is an edit: Save shows, and the time typed as 9:05 is stored as 09:05.
    void timeEditMarksChanged()
    {
        storeLocation(db(), 102, QStringLiteral("turparm"));
        QVERIFY(withForm(102, 102, QStringLiteral("turparm"), [&](const TurForm& f) {
            QVERIFY(!f.changed());
            // Typing the time marks the form changed, as any edit does.
            QTest::keyClicks(f.line("tur_collect_time"), QStringLiteral("9:05"));
            QVERIFY(f.changed());
            f.chooseOrigin(QStringLiteral("Single point"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        QCOMPARE(db().scalar(QStringLiteral("SELECT tur_collect_time FROM qw_sample_fldparm_tur WHERE qw_sample_id = 102"))
                     .toString(),
                 QStringLiteral("1899-12-30 09:05:00"));
        QVERIFY(withForm(102, 102, QStringLiteral("turparm"), [&](const TurForm& f) {
            QCOMPARE(f.line("tur_collect_time")->text(), QStringLiteral("09:05"));
        }));
    }

    // Times typed as digits alone get their ":" as a masked field's do, and are stored.
    void timesTypedAsDigits()
    {
        storeLocation(db(), 121, QStringLiteral("turparm"));
        QStringList seen;
        QVERIFY(withForm(121, 121, QStringLiteral("turparm"), [&](const TurForm& f) {
            // "0905" is given its colon and becomes "09:05".
            QTest::keyClicks(f.line("tur_collect_time"), QStringLiteral("0905"));
            // Selecting first makes the keys replace the "00:00" shown.
            f.line("tur_meas_time")->selectAll();
            // Five digits are typed; the expected "14:30" shows that only four are kept.
            QTest::keyClicks(f.line("tur_meas_time"), QStringLiteral("14305"));
            seen << f.line("tur_collect_time")->text() << f.line("tur_meas_time")->text();
            f.chooseOrigin(QStringLiteral("Single point"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        QCOMPARE(seen, (QStringList{"09:05", "14:30"}));
        QCOMPARE(db().scalar(QStringLiteral("SELECT tur_collect_time || '|' || tur_meas_time FROM qw_sample_fldparm_tur "
                                            "WHERE qw_sample_id = 121"))
                     .toString(),
                 QStringLiteral("1899-12-30 09:05:00|1899-12-30 14:30:00"));
    }

    // A time or date typed so that it is no whole time or date is marked at once and refused on Save,
    // naming its field; nothing stored changes (a one-digit minute is never taken as "09:03").
    void badTimeOrDateRefused_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("named");
        // "093" becomes "09:3", a one-digit minute, and is refused rather than taken as 09:03.
        QTest::newRow("collect time, one-digit minute") << 141 << "tur_collect_time" << "093" << "09:3" << "\"Collect Time\"";
        QTest::newRow("collect time, hour 24") << 142 << "tur_collect_time" << "2400" << "24:00" << "\"Collect Time\"";
        QTest::newRow("measurement time, one-digit minute") << 143 << "tur_meas_time" << "9:3" << "9:3" << "\"Meas. Time\"";
        QTest::newRow("measurement time, hour 25") << 144 << "tur_meas_time" << "25:00" << "25:00" << "\"Meas. Time\"";
        // A date typed as digits gets its slashes; February 30 is still no date.
        QTest::newRow("calibration date, February 30") << 145 << "last_cal_dt" << "02302026" << "02/30/2026" << "\"Last Calibrated:\"";
        QTest::newRow("calibration date, month 13") << 146 << "last_cal_dt" << "13/01/2026" << "13/01/2026" << "\"Last Calibrated:\"";
    }
    void badTimeOrDateRefused()
    {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        storeLocation(db(), id, QStringLiteral("turparm"));
        const Params key{{QStringLiteral("id"), id}};
        const QString storedSql = QStringLiteral("SELECT ifnull(tur_collect_time, '-') || '|' || ifnull(tur_meas_time, '-') || '|' "
                                                 "|| ifnull(last_cal_dt, '-') FROM qw_sample_fldparm_tur WHERE qw_sample_id = :id");
        const QString before = db().scalar(storedSql, key).toString();
        QString typed;
        bool marked = false, changedAfterSave = false;
        QVERIFY(withForm(id, id, QStringLiteral("turparm"), [&](const TurForm& f) {
            f.chooseOrigin(QStringLiteral("Single point"));
            auto* dateField = f.edit(field);
            // The date field is a ButtonEdit, which f.edit finds. The times are plain line edits,
            // for which f.edit gives null.
            QLineEdit* line = dateField ? dateField->lineEdit() : f.line(field.toLatin1().constData());
            line->selectAll();
            QTest::keyClicks(line, keys);
            typed = line->text();
            const QColor red(brix::ui::winColor(brix::ui::colors::Red));
            // The red mark is read from the ButtonEdit's color, or from the line edit's Base
            // palette colour.
            marked = dateField ? dateField->color() == red : line->palette().color(QPalette::Base) == red;
            // The screenshot is named after the data tag, with blanks turned into dashes and
            // commas removed.
            brixtest::keepShot(f.d, QStringLiteral("turbidity-refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
            f.click("btSaveReadings");
            // The form is still changed after the refused save, because nothing was stored.
            changedAfterSave = f.changed();
        }));
        QCOMPARE(typed, shown);
        QVERIFY(marked);
        QVERIFY(changedAfterSave);
        QCOMPARE(messages->texts().size(), 2);  // the refusal, then "Cancel Changes?" on leaving
        // The refusal names the field by its label in quotes.
        QVERIFY2(messages->texts().at(0).contains(named), qPrintable(messages->texts().join("|")));
        // The times and date stay as they were, no reading rows are written and the status stays
        // 3, so a refused save stores nothing at all.
        QCOMPARE(db().scalar(storedSql, key).toString(), before);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = :id"), key).toInt(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), key).toInt(), 3);
    }

    // A time refused on Save takes the user back to that time, its text selected: the correction typed
    // next replaces it and is stored, also when the user had gone on to another field before saving
    // (the location's description, a reading), which keeps what was typed there.
    void refusedTimeTakesTheCorrection_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("time");       // the refused field
        QTest::addColumn<QString>("then");       // the field typed into next, and what was typed there
        QTest::addColumn<QString>("thenKeys");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("stored");     // time column | the other field's column, as stored
        QTest::newRow("collect time, then the description")
            << 151 << "tur_collect_time" << "qw_samp_loc_ds" << " east bank" << "\"Collect Time\""
            << "1899-12-30 11:05:00|Readings at one point east bank";
        QTest::newRow("measurement time, then reading 3")
            << 152 << "tur_meas_time" << "tur_fld_va3" << "5.3" << "\"Meas. Time\"" << "1899-12-30 11:05:00|5.3";
    }
    void refusedTimeTakesTheCorrection()
    {
        QFETCH(int, id);
        QFETCH(QString, time);
        QFETCH(QString, then);
        QFETCH(QString, thenKeys);
        QFETCH(QString, named);
        QFETCH(QString, stored);
        storeLocation(db(), id, QStringLiteral("turparm"));
        // Alt and the key of the label that leads to `field`, pressed where the focus is.
        const auto altTo = [](QDialog* d, QWidget* field) {
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->buddy() && (l->buddy() == field || field->isAncestorOf(l->buddy()) || l->buddy()->isAncestorOf(field))) {
                    const QKeySequence key = QKeySequence::mnemonic(l->text());
                    QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
                    return;
                }
            QFAIL("no label leads to the field");
        };
        QString focusAfterBox, panel;
        withForm(id, id, QStringLiteral("turparm"), [&](const TurForm& f) {
            f.chooseOrigin(QStringLiteral("Single point"));
            // Makes the dialog the active window so that focus changes and key events reach it.
            QApplication::setActiveWindow(f.d);
            altTo(f.d, f.line(time.toLatin1().constData()));
            // As the digits test shows, "105" becomes "10:5", which is not yet a time.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("105"));  // "10:5": no time yet
            // The next field is clicked into, as a user does.
            QTest::mouseClick(f.edit(then)->lineEdit(), Qt::LeftButton);
            // End puts the keys after what the field already holds. The expected description shows
            // it held "Readings at one point" before the typing.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            QTest::keyClicks(QApplication::focusWidget(), thenKeys);
            brixtest::pressKeyOf(f.d->findChild<QPushButton*>(QStringLiteral("btSaveReadings")));
            // Records where the refusal put the focus; it must be the refused time field, named by
            // its objectName.
            focusAfterBox = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            brixtest::keepShot(f.d, QStringLiteral("turbidity-time-refused-") + time);
            // The refusal leaves the time selected, so "11:05" replaces "10:5" entirely instead of
            // being added to it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11:05"));
            brixtest::pressKeyOf(f.d->findChild<QPushButton*>(QStringLiteral("btSaveReadings")));
            // After the second save the form shows its close panel, so the correction was taken.
            panel = f.changed() ? QStringLiteral("save") : QStringLiteral("close");
            f.click("btClose");
        });
        // Only the refusal appears. The second save succeeded, so closing asks nothing.
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY2(messages->texts().at(0).contains(named + QStringLiteral(" is not a time of day")), qPrintable(messages->texts().join('|')));
        QCOMPARE(focusAfterBox, time);
        QCOMPARE(panel, QStringLiteral("close"));
        // The field object names are also the column names, so the same strings select the stored
        // values.
        QCOMPARE(db().scalar(QStringLiteral("SELECT %1 || '|' || %2 FROM qw_sample_fldparm_tur WHERE qw_sample_id = :id")
                                 .arg(time, then),
                             {{QStringLiteral("id"), id}})
                     .toString(),
                 stored);
    }

    // Choosing the lot of a standard fills its text, serial and days and is an edit: Save shows.
    void lotChoiceMarksChanged()
    {
        storeLocation(db(), 104, QStringLiteral("turparm"));
        // Removes the other turbidity lots so the list shows only the one inserted here.
        db().exec(QStringLiteral("DELETE FROM LU_LotNumber WHERE lotnum_fam_cd = 'TUR_STD'"));
        db().exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, "
                                 "lotnum_exp_dt, favorite) VALUES ('TUR_STD', '20', 'T-20', '2026-10-01 00:00:00', "
                                 "'2027-10-01 00:00:00', -1)"));
        QVERIFY(withForm(104, 104, QStringLiteral("turparm"), [&](const TurForm& f) {
            QVERIFY(!f.changed());
            // Set before the click, since the lot list opens modally from the button; the single
            // row is taken with btSelectLotNum.
            brixtest::onModal(QStringLiteral("Tselectlotsform"), [](QWidget* list) {
                auto* grid = list->findChild<QTableView*>(QStringLiteral("LotNumberGrid"));
                QCOMPARE(grid->model()->rowCount(), 1);
                QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("btSelectLotNum")), Qt::LeftButton);
            });
            // The first button of the lot box for standard 3 opens the lot list.
            QTest::mouseClick(f.edit("lotnum_info_3")->button(0), Qt::LeftButton);
            QCOMPARE(f.text("lotnum_info_3"), QStringLiteral("20 : T-20 :   :  10/01/2027"));
            QVERIFY(f.changed());
            f.chooseOrigin(QStringLiteral("Single point"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        const auto row = db().select(QStringLiteral("SELECT * FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 104 "
                                                    "AND TableLoc = 3"));
        QCOMPARE(row.count(), 1);
        // Box lotnum_info_3 belongs to TableLoc 3, where the lot text is stored as LotDescription
        // along with the lot's serial and dates.
        QCOMPARE(row.text(0, "LotDescription"), QStringLiteral("20 : T-20 :   :  10/01/2027"));
        QCOMPARE(row.text(0, "std_lot_num"), QStringLiteral("T-20"));
        QCOMPARE(row.text(0, "std_prep_dt"), QStringLiteral("2026-10-01 00:00:00"));
        QCOMPARE(row.text(0, "std_exp_dt"), QStringLiteral("2027-10-01 00:00:00"));
    }

    // A location without a stored result opens unchanged once the pickers are cancelled; the first
    // reading shows Save.
    void newLocationOpensUnchanged()
    {
        // A sample with status 1 and no stored parameter row stands for a location without a
        // result.
        db().exec(QStringLiteral("INSERT INTO qw_sample (qw_sample_id, qw_samp_ty_cd, ProcessStatus) VALUES (107, 1, 1)"));
        QStringList pickers;
        // The parameter picker's hook is set inside the meter picker's hook, so it catches a
        // dialog that opens after the meter picker; cancelling both leaves the form to open.
        brixtest::onModal(QStringLiteral("TMeterSrchform"), [&](QWidget* meters) {
            pickers << meters->objectName();
            brixtest::onModal(QStringLiteral("Tloadparamsform"), [&](QWidget* parameters) {
                pickers << parameters->objectName();
                brixtest::cancelModal(parameters);
            });
            brixtest::cancelModal(meters);
        });
        QVERIFY(withForm(107, 107, QStringLiteral("turparm"), [&](const TurForm& f) {
            QVERIFY(!f.changed());
            f.set("tur_fld_va1", "3.1");
            QVERIFY(f.changed());
            QCOMPARE(f.text("final_va"), QStringLiteral("3.1"));
            // Nothing has been stored yet, so cancelling closes the form at once with no question.
            f.click("btCancelx");  // nothing stored yet: closes at once, saving nothing
        }));
        // Both pickers appeared, meter search first.
        QCOMPARE(pickers, QStringList({"TMeterSrchform", "Tloadparamsform"}));
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = 107")).toInt(), 0);
    }

    // A clone takes the calibration block, the meter and the calibration date of its source, but no
    // times, dilution, readings or origin; it opens changed and is stored under the edited sample.
    void cloneCopiesCalibration()
    {
        const Connection d = db();
        // 105 is the sample being edited and 106 is the clone source.
        d.exec(QStringLiteral("INSERT INTO qw_sample (qw_sample_id, qw_samp_ty_cd, ProcessStatus) VALUES (105, 1, 1), (106, 1, 1)"));
        // The source has a result, a remark and a comment; 105's row is checked only for
        // clone_parm, meter and calibration date.
        d.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                              "result_cm) VALUES (106, 'turparm', '63676', 'TS213', '7.5', 'E', 'source')"));
        d.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur (qw_sample_id, parm_form_loc, qw_samp_loc_cd, tur_collect_time, "
                              "dilution_fg, sample_vol_va, fld_mtr_id, meter_ser_no, meter_nm, tur_fld_va1, last_cal_dt) "
                              "VALUES (106, 'turparm', 'spt', '1899-12-30 08:15:00', -1, '25', 3, 'SN-3', 'Turbo', '7.5', "
                              "'2026-11-30 00:00:00')"));
        tur_stds stds;
        tur_std_boxes boxes;
        // Each of the six rows gets lot L1 to L6, expiry 1 to 6 January 2027 and temperature "20"
        // to "25", so every copied row can be told apart.
        for (int i = 0; i < kStdRows; ++i) {
            stds[i].set_std_lot_num(QStringLiteral("L%1").arg(i + 1));
            stds[i].std_exp_dt = day(2027, 1, i + 1);
            boxes[i] = {QStringLiteral("lot %1").arg(i + 1), QStringLiteral("2%1").arg(i), QString(), QString()};
        }
        write_std_rows(d, 106, QStringLiteral("turparm"), stds, boxes);

        QVERIFY(withForm(105, 106, QStringLiteral("turparm"), [&](const TurForm& f) {
            // A clone opens already changed, with Save showing before any edit.
            QVERIFY(f.changed());
            QCOMPARE(f.text("lotnum_info_1"), QStringLiteral("lot 1"));
            // Row 6's temperature "25" shows that the last standard row is copied too.
            QCOMPARE(f.text("std_temp_va_6"), QStringLiteral("25"));
            QCOMPARE(f.text("last_cal_dt"), QStringLiteral("11/30/2026"));
            // The meter text begins with the copied serial number.
            QVERIFY2(f.text("meter_info").startsWith(QStringLiteral("SN-3")), qPrintable(f.text("meter_info")));
            // The times, dilution, sample volume, readings and origin are not copied and show
            // empty.
            QCOMPARE(f.line("tur_collect_time")->text(), QString());
            QVERIFY(!f.d->findChild<QCheckBox*>(QStringLiteral("dilution_fg"))->isChecked());
            QCOMPARE(f.text("sample_vol_va"), QString());
            QCOMPARE(f.text("tur_fld_va1"), QString());
            QCOMPARE(f.d->findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"))->currentText(), QString());
            f.chooseOrigin(QStringLiteral("Single point"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        // The new sample's parameter row is marked as a clone with −1.
        QCOMPARE(d.scalar(QStringLiteral("SELECT clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = 105")).toInt(), -1);
        QCOMPARE(d.scalar(QStringLiteral("SELECT meter_ser_no || ' ' || last_cal_dt FROM qw_sample_fldparm_tur "
                                         "WHERE qw_sample_id = 105")).toString(),
                 QStringLiteral("SN-3 2026-11-30 00:00:00"));
        const stored_stds copied = read_std_rows(d, 105, QStringLiteral("turparm"));
        // Every standard row's lot text, lot number and expiry comes over to sample 105.
        for (int i = 0; i < kStdRows; ++i) {
            QCOMPARE(copied.boxes[i].lot_info, boxes[i].lot_info);
            QCOMPARE(copied.stds[i].std_lot_num, stds[i].std_lot_num);
            QCOMPARE(copied.stds[i].std_exp_dt, stds[i].std_exp_dt);
        }
    }
};

QTEST_MAIN(TestTur)
#include "test_tur.moc"
