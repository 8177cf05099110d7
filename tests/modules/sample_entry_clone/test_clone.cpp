// The clone-sample picker (Rastavel): which samples it lists under its filters, and what it hands back.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Rastavel.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/longtext.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <QLineEdit>
#include <QtTest>

using brix::db::Connection;
using sampletest::Driver;

namespace {

// Five listable samples around one edited sample, plus reading samples that are never listed.
struct Fixture {
    // Ids of the five listable samples, filled in by the constructor. source is the sample whose
    // clone is being picked, so the picker must leave it out. gw2 is the id chooseOrNot expects
    // back from a clone. The two samples added last keep no id, because no test looks them up;
    // they only have to stay out of every list.
    int source = 0, sw1 = 0, gw2 = 0, sw3 = 0, lake = 0;
    explicit Fixture(const Connection& db)
    {
        // "0100" and "0200" differ only where the station search "02" can tell them apart. The
        // third site number carries a quote and a percent sign, so the search's handling of quotes
        // and wildcard characters is put to the test.
        const int bear = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        const int dry = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Dry Wash"));
        const int odd = sampletest::addSite(db, QStringLiteral("O'Brien%1"), QStringLiteral("Odd Spring"));
        // The source has no status argument and a date earlier than all others. Unfiltered, it
        // would sit last in the newest-first list, so leaving it out is what holds the no-filter
        // row at four dates.
        source = sampletest::addSample(db, 1, bear, QStringLiteral("2024-03-01 09:00:00"));
        // The times straddle day boundaries: 00:00 and 23:59 on 03/05 test both ends of a one-day
        // range, and lake at 03/06 08:00 falls just past a range ending 03/05. The statuses 1, 3,
        // 5 and 1 give the status boxes something to split.
        sw1 = sampletest::addSample(db, 1, bear, QStringLiteral("2024-03-04 10:00:00"), 1);
        gw2 = sampletest::addSample(db, 2, dry, QStringLiteral("2024-03-05 00:00:00"), 3);
        sw3 = sampletest::addSample(db, 1, odd, QStringLiteral("2024-03-05 23:59:00"), 5);
        lake = sampletest::addSample(db, 5, bear, QStringLiteral("2024-03-06 08:00:00"), 1);
        // The two reading samples, kinds 3 and 4, start inside every range the rows use (03/04
        // 11:00 and 03/05 12:00), and one of them sits on site 0200. Any of them showing up in a
        // list means the kind exclusion failed, not a date or station filter.
        sampletest::addSample(db, 3, bear, QStringLiteral("2024-03-04 11:00:00"));
        sampletest::addSample(db, 4, dry, QStringLiteral("2024-03-05 12:00:00"));
    }
};

// Loads the picker's library and calls its getclonesample entry with the source id and the out
// pointer, returning its result. Every dialog handler registered with the Driver beforehand runs
// inside this call, while the picker is modal. 1234 is returned when the entry cannot be resolved;
// no row expects it (they expect 0 or -1), so a missing entry fails the comparison.
int pickClone(int sourceId, int* chosen)
{
    const brix::Library lib(QStringLiteral("Rastavel.dll"), QStringLiteral("Unable to Load Rastavel DLL"));
    const auto fn = lib.entry<getclonesample_t>("getclonesample");
    return fn ? fn(sourceId, chosen) : 1234;
}

}  // namespace

class TestClone : public QObject {
    Q_OBJECT

private slots:
    // The list leaves out the sample being edited and reading samples, newest first; the filters narrow
    // it as the control centre's do. The date range runs from the start of the begin day to the end of
    // the end day; typed station text is matched literally, quotes and wildcards included.
    void filters_data()
    {
        // Per row: the check boxes to tick by object name, the begin and end date texts, the
        // station text, and the Start Date column expected top to bottom.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("listed");  // start dates
        // Start dates in the grid's month-first display format, one per listable sample: d6 is
        // lake, d5late is sw3, d5 is gw2 and d4 is sw1.
        const QString d6 = QStringLiteral("03/06/2024 08:00"), d5late = QStringLiteral("03/05/2024 23:59"),
                      d5 = QStringLiteral("03/05/2024 00:00"), d4 = QStringLiteral("03/04/2024 10:00");
        QTest::newRow("no filter") << QStringList{} << "" << "" << "" << QStringList{d6, d5late, d5, d4};
        // cbSWQW keeps kind 1 only, which is sw3 and sw1. gw2 (kind 2) and lake (kind 5) drop out.
        QTest::newRow("surface water") << QStringList{"cbSWQW"} << "" << "" << "" << QStringList{d5late, d4};
        QTest::newRow("both kinds") << QStringList{"cbSWQW", "cbGWQW"} << "" << "" << ""
                                    << QStringList{d5late, d5, d4};
        // The three boxes together keep statuses 3 and 5: gw2 and sw3. sw1 and lake, both status
        // 1, drop out.
        QTest::newRow("uploaded or batch file") << QStringList{"cbMeasStatus", "CBProcessed", "CBGENBATCH"} << ""
                                                << "" << "" << QStringList{d5late, d5};
        // Ticking the status group box without any status box under it filters nothing, so all
        // four rows stay.
        QTest::newRow("status box alone") << QStringList{"cbMeasStatus"} << "" << "" << ""
                                          << QStringList{d6, d5late, d5, d4};
        // The range 03/04 to 03/05 keeps sw3 at 23:59 on the end day. lake, at 03/06 08:00, falls
        // outside.
        QTest::newRow("range keeps the whole end day") << QStringList{"cbDateRange"} << "03/04/2024" << "03/05/2024"
                                                       << "" << QStringList{d5late, d5, d4};
        // Begin and end on the same day, with the end typed without leading zeros, keeps both
        // samples of 03/05: the one at 00:00 and the one at 23:59.
        QTest::newRow("one day") << QStringList{"cbDateRange"} << "03/05/2024" << "3/5/2024" << ""
                                 << QStringList{d5late, d5};
        // The two-digit year 24 gives the same three samples as the four-digit range 03/04/2024 to
        // 03/05/2024.
        QTest::newRow("two-digit years") << QStringList{"cbDateRange"} << "3/4/24" << "3/5/24" << ""
                                         << QStringList{d5late, d5, d4};
        // No day is both on or after 03/06 and on or before 03/05, so the list is empty.
        QTest::newRow("begin after end") << QStringList{"cbDateRange"} << "03/06/2024" << "03/05/2024" << ""
                                         << QStringList{};
        // A range with a begin date only filters nothing. A date that is no date instead empties
        // the list, as badDateInRange shows.
        QTest::newRow("one date only") << QStringList{"cbDateRange"} << "03/05/2024" << "" << ""
                                       << QStringList{d6, d5late, d5, d4};
        // Dates typed while cbDateRange is left unticked are ignored.
        QTest::newRow("unchecked range") << QStringList{} << "03/05/2024" << "03/05/2024" << ""
                                         << QStringList{d6, d5late, d5, d4};
        // "02" occurs only in site number 0200, so gw2 alone remains; the reading sample on that
        // site is still left out.
        QTest::newRow("part of a station number") << QStringList{"cbStationSearch"} << "" << "" << "02"
                                                  << QStringList{d5};
        QTest::newRow("quote") << QStringList{"cbStationSearch"} << "" << "" << "'" << QStringList{d5late};
        // Taken literally, '%' matches only the site number that contains one. Read as a wildcard,
        // it would match every site.
        QTest::newRow("percent is literal") << QStringList{"cbStationSearch"} << "" << "" << "%" << QStringList{d5late};
        // No site number or name contains an underscore, so a literal match lists nothing; a
        // one-character wildcard would list all four.
        QTest::newRow("underscore is literal") << QStringList{"cbStationSearch"} << "" << "" << "_" << QStringList{};
        QTest::newRow("double quote") << QStringList{"cbStationSearch"} << "" << "" << "\"" << QStringList{};
        // Kind 2 narrows the list to gw2, and gw2 meets every other filter too: status 3, a start
        // of 03/05 00:00 inside the one-day range, and site 0200.
        QTest::newRow("all filters") << QStringList{"cbGWQW", "cbMeasStatus", "CBProcessed", "cbDateRange",
                                                    "cbStationSearch"}
                                     << "03/05/2024" << "03/05/2024" << "0200" << QStringList{d5};
    }
    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, station);
        QFETCH(QStringList, listed);
        // Each data row gets its own program and database, so no row's samples or picks reach the
        // next one.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // Records the message boxes shown during the call. An empty list at the end shows that
        // none of the filters raised one.
        brixtest::MessageRecorder messages;
        Driver d;
        QStringList shown, first;
        // Runs when the picker opens, inside pickClone. first is read before anything is touched,
        // so it holds the unfiltered list. The texts are set before the boxes are ticked, so each
        // box takes effect on text already present.
        d.when(QStringLiteral("Tclonectrlform"), [&](QDialog* dlg) {
            first = d.column(dlg, "cxGrid1", QStringLiteral("Start Date"));
            d.setField(dlg, "esbegindate", begin);
            d.setField(dlg, "esEndDate", end);
            d.type(dlg, "edStationSearch", station);
            // Boxes are found by object name and an unknown name is skipped, so a misspelt name in
            // a row shows up only as a list mismatch.
            for (const QString& box : boxes)
                if (auto* b = d.find<QCheckBox>(dlg, box.toLatin1().constData()))
                    b->setChecked(true);
            shown = d.column(dlg, "cxGrid1", QStringLiteral("Start Date"));
            // Cancel ends the modal picker, so pickClone can return.
            d.click(dlg, "btCancel");
        });
        // 77 is a marker value: Cancel must leave it unwritten, which the last comparison checks.
        int chosen = 77;
        QCOMPARE(pickClone(f.source, &chosen), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(messages.texts(), QStringList());
        // Before any filter the list holds exactly the four listable samples; the edited sample
        // and the reading samples are already left out.
        QCOMPARE(first.size(), 4);
        QCOMPARE(shown, listed);
        QCOMPARE(chosen, 77);
    }

    // A date of the range typed so that it is no date is marked at once, and the list is not read
    // as if that date were not set: it lists no sample and says why, naming the field, and CLONE FROM is
    // refused with the same words until the date is put right or cleared.
    void badDateInRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("begin");  // typed first into the begin date
        QTest::addColumn<QString>("keys");   // then typed into `field`
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("named");
        // The keys carry no slashes, yet the field shows 02/30/2026. Each part is in range, but
        // February has no 30th, so the value is no date.
        QTest::newRow("end date February 30") << "esEndDate" << "03/01/2024" << "02302026" << "02/30/2026" << "End Date";
        // With the begin date blank, the bad end date still empties the list. This differs from
        // "one date only", where a good begin date with a blank end filters nothing.
        QTest::newRow("end date without a begin date") << "esEndDate" << "" << "02302026" << "02/30/2026" << "End Date";
        // Typed day first, 31122024 reads as month 31.
        QTest::newRow("end date day first") << "esEndDate" << "03/01/2024" << "31122024" << "31/12/2024" << "End Date";
        // Month 13 in the begin date; the message must name "Begin Date".
        QTest::newRow("begin date month 13") << "esbegindate" << "" << "13012024" << "13/01/2024" << "Begin Date";
    }
    void badDateInRange()
    {
        QFETCH(QString, field);
        QFETCH(QString, begin);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        brixtest::MessageRecorder messages;
        Driver d;
        QString typed, note;
        QStringList listed;
        bool marked = false, openAfterClone = false;
        d.when(QStringLiteral("Tclonectrlform"), [&](QDialog* dlg) {
            // The range is ticked first, so the dates count as a filter once they are typed.
            if (auto* b = d.find<QCheckBox>(dlg, "cbDateRange"))
                b->setChecked(true);
            // For the begin-date row, begin is blank and the keys then land in this same field.
            d.setField(dlg, "esbegindate", begin);
            auto* date = d.find<brix::ui::ButtonEdit>(dlg, field.toLatin1().constData());
            if (!date)
                return dlg->reject();
            // The field is given focus and the keys are clicked one by one, as a user types them.
            // This exercises the field's per-key handling: typed shows slashes although the keys
            // hold none.
            date->lineEdit()->setFocus();
            QTest::keyClicks(date->lineEdit(), keys);
            typed = date->text();
            // The red mark is compared through winColor, which converts the colours table's value
            // into a QColor.
            marked = date->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            listed = d.column(dlg, "cxGrid1", QStringLiteral("Start Date"));
            if (auto* label = d.find<QLabel>(dlg, "lbFilterProblem"))
                note = label->isVisible() ? label->text() : QString();
            // One screenshot per row, named by the data tag with spaces turned into hyphens.
            brixtest::keepShot(dlg, QStringLiteral("clone-picker-bad-date-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            // Clone From is refused while the date is bad. openAfterClone records that the picker
            // stayed open before Cancel closes it.
            d.click(dlg, "bdCloneBtn");
            openAfterClone = dlg->isVisible();
            d.click(dlg, "btCancel");
        });
        int chosen = 77;
        QCOMPARE(pickClone(f.source, &chosen), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(typed, shown);
        QVERIFY(marked);
        QCOMPARE(listed, QStringList());
        // For example: End Date "02/30/2026" is not a date. The same words must appear in the
        // label and in the message box raised by the refused clone.
        const QString why = QStringLiteral("%1 \"%2\" is not a date").arg(named, shown);
        QVERIFY2(note.contains(why), qPrintable(note));
        QVERIFY(openAfterClone);
        // Exactly one message box, and it comes from the refused clone. Typing the bad date only
        // marks the field.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().value(0).contains(why), qPrintable(messages.texts().join("|")));
        QCOMPARE(chosen, 77);
    }

    // CLONE FROM hands back the current row's sample; on an empty list, or with CANCEL, nothing is
    // written and the result is 0.
    void chooseOrNot_data()
    {
        QTest::addColumn<QString>("pick");  // start date of the row to make current; empty: none
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // -1 is the result of a clone. The row at 03/05/2024 00:00 is gw2, whose id must land in
        // chosen.
        QTest::newRow("clone from the current row") << "03/05/2024 00:00" << "" << "bdCloneBtn" << -1;
        QTest::newRow("cancel") << "03/05/2024 00:00" << "" << "btCancel" << 0;
        // Station text that matches no site empties the list. Clone From then returns 0, as Cancel
        // does, and writes nothing.
        QTest::newRow("clone from an empty list") << "" << "no such site" << "bdCloneBtn" << 0;
    }
    void chooseOrNot()
    {
        QFETCH(QString, pick);
        QFETCH(QString, station);
        QFETCH(QString, button);
        QFETCH(int, result);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        brixtest::MessageRecorder messages;
        Driver d;
        d.when(QStringLiteral("Tclonectrlform"), [&](QDialog* dlg) {
            // The station filter is applied only when a row gives one, so the first two rows pick
            // from the full list.
            if (!station.isEmpty()) {
                if (auto* b = d.find<QCheckBox>(dlg, "cbStationSearch"))
                    b->setChecked(true);
                d.type(dlg, "edStationSearch", station);
            }
            // The empty-list row makes no row current before the button is clicked.
            if (!pick.isEmpty())
                d.pick(dlg, "cxGrid1", pick);
            d.click(dlg, button.toLatin1().constData());
        });
        int chosen = 77;
        QCOMPARE(pickClone(f.source, &chosen), result);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(messages.texts(), QStringList());
        // chosen holds gw2's id only when the result is -1; in every other case the 77 marker must
        // survive.
        QCOMPARE(chosen, result == -1 ? f.gw2 : 77);
    }

    // The list is one control to pick from: Tab (and Shift+Tab) goes from it to CLONE FROM and CANCEL and round the
    // filters back to it, reaching every control shown (the filter groups opened too), while the arrow
    // keys move the current row.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<bool>("groupsOpen");
        QTest::newRow("filters closed") << false;
        QTest::newRow("filter groups open") << true;
    }
    void tabLeavesTheList()
    {
        QFETCH(bool, groupsOpen);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        brixtest::MessageRecorder messages;
        Driver d;
        QStringList problems;
        QString rowAfterDown;
        d.when(QStringLiteral("Tclonectrlform"), [&](QDialog* dlg) {
            // Ticking the three group boxes shows the controls inside them, so the walk has to
            // pass those too.
            if (groupsOpen)
                for (const char* box : {"cbMeasStatus", "cbDateRange", "cbStationSearch"})
                    if (auto* b = d.find<QCheckBox>(dlg, box))
                        b->setChecked(true);
            auto* grid = d.find<QTableView>(dlg, "cxGrid1");
            if (!grid)
                return;
            brixtest::keepShot(dlg, QStringLiteral("clone-picker-tab-") + QTest::currentDataTag());
            // tabWalkProblems starts at the grid and reports what goes wrong walking forward, then
            // backward. The two lists are joined and must both be empty.
            problems = brixtest::tabWalkProblems(dlg, grid);
            problems += brixtest::tabWalkProblems(dlg, grid, brixtest::TabWay::Backwards);
            // The walk moved the focus, so it goes back to the grid before row 0 is made current.
            // Row 0 is lake, at 03/06 08:00.
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Down);
            // After one Down key the second row is current. Its fourth column carries the start
            // date, and the comparison below expects sw3's 03/05/2024 23:59.
            rowAfterDown = grid->currentIndex().siblingAtColumn(3).data().toString();
            d.click(dlg, "btCancel");
        });
        int chosen = 77;
        QCOMPARE(pickClone(f.source, &chosen), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(rowAfterDown, QStringLiteral("03/05/2024 23:59"));
    }

    // The picker opens wide enough for its columns, their captions and its buttons, and within its
    // screen, with short and long station names.
    void opensWideEnough_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("more");  // samples beyond the fixture's, with an entry status each
        QTest::addColumn<bool>("alone");  // the long name is one sample's only, among short ones
        QTest::newRow("short names") << "" << 0 << false;
        // Forty extra samples fill the grid past the number of rows it shows, so the opening size
        // must allow for a scroll bar.
        QTest::newRow("more samples than rows") << "" << 40 << false;
        QTest::newRow("long station name") << "Brindlewash Creek below the old mill bridge near Quarrow Springs" << 40 << false;
        // The very long text becomes the name of one new site only, and a long field id is written
        // on that site's sample; every other site keeps its short name.
        QTest::newRow("one very long station name and field id") << brixtest::veryLongText() << 40 << true;
    }
    void opensWideEnough()
    {
        QFETCH(QString, station);
        QFETCH(int, more);
        QFETCH(bool, alone);
        // A long name's column takes more than the 800 pixels of Qt's own headless screen (the tests'
        // offscreen screen is the laptop's), where the list rightly stays inside its screen and scrolls.
        if (!station.isEmpty() && !alone && QGuiApplication::primaryScreen()->availableGeometry().width() < 1366)
            QSKIP("a long station name needs a screen as wide as the field laptop's (run under a 1366x768 display)");
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db);
        // fieldId is built here for every row but written to a sample only in the alone row.
        const QString fieldId = brixtest::veryLongText(QStringLiteral("FLD"));
        if (alone) {
            // The lone sample is kind 1 with status 1 on new site 0300, starting 02/01/2024, so it
            // is listed and carries the long name.
            const int lone = sampletest::addSample(db, 1, sampletest::addSite(db, QStringLiteral("0300"), station),
                                                   QStringLiteral("2024-02-01 08:00:00"), 1);
            db.exec(QStringLiteral("UPDATE qw_sample SET FieldID = :f WHERE qw_sample_id = :id"), {{"f", fieldId}, {"id", lone}});
        }
        else if (!station.isEmpty())
            db.exec(QStringLiteral("UPDATE sitefile SET station_nm = :s WHERE site_no = '0200'"), {{"s", station}});
        // The extra samples go to site 0200. In the "long station name" row, that is the site
        // whose name was just lengthened, so the long name fills many rows.
        const int dry = db.scalar(QStringLiteral("SELECT site_id FROM sitefile WHERE site_no = '0200'")).toInt();
        // For i from 0 to 39: the kind alternates between 1 and 2, the day of January 2023 runs 01
        // to 28 and wraps (i = 28 gives 01 again), and the status cycles 1 to 6. For example, i =
        // 29 gives kind 2, 2023-01-02 and status 6.
        for (int i = 0; i < more; ++i)
            sampletest::addSample(db, 1 + i % 2, dry, QStringLiteral("2023-01-%1 08:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                  1 + i % 6);
        // Every sample, the fixture's included, gets yarb_er_stat_cd equal to its id modulo 5, so
        // that column shows values from 0 to 4 across the rows.
        db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = qw_sample_id % 5"));
        brixtest::MessageRecorder messages;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("Tclonectrlform"), [&](QDialog* dlg) {
            brixtest::keepShot(dlg, QStringLiteral("clone-picker-") + QTest::currentDataTag());
            // The alone row checks the size at opening plus each long cell, and keeps shots both
            // as opened and at the smallest size. The other rows check the fit to the screen and
            // the picker's width.
            if (alone) {
                brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wide2-clone-picker"));
                auto* grid = dlg->findChild<QTableView*>(QStringLiteral("cxGrid1"));
                unfit = brixtest::openingSizeProblems(dlg)
                        + brixtest::longCellProblems(grid, station, QStringLiteral("Station Name"))
                        + brixtest::longCellProblems(grid, fieldId, QStringLiteral("Station Name"));
            } else {
                unfit = brixtest::windowFitProblems(dlg) + brixtest::pickerWidthProblems(dlg);
            }
            d.click(dlg, "btCancel");
        });
        int chosen = 77;
        QCOMPARE(pickClone(f.source, &chosen), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestClone)
#include "test_clone.moc"
