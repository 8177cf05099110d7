// Code-table and fixed-value look-ups, the quick-list picker, the check column that writes ticks at
// once, and the readings of a subsample log taken by value.

#include "common/MathFunctionsSrc.h"
#include "common/getcodesrc.h"
#include "common/looklistfunctionsrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/ui/checkcolumn.h"
#include "support/brixtest.h"
#include "support/tabwalk.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

using brix::db::Connection;
using brix::ui::CheckColumnModel;

namespace {

// Outputs start as this sentinel, so a check can tell "never written" from "written with an empty
// string".
const QString kUnchanged = QStringLiteral("<unchanged>");

// Runs `act` on the picker once it is the modal window. `act` must close it.
void onPicker(std::function<void(Tgetcodesform&)> act, int tries = 200)
{
    // get_codes opens the picker modally and blocks, so the check is queued before the call; it
    // polls every 5 ms, up to 200 retries (about one second), and gives up silently if no picker
    // appears.
    QTimer::singleShot(5, [act, tries] {
        if (auto* f = qobject_cast<Tgetcodesform*>(QApplication::activeModalWidget())) {
            act(*f);
            return;
        }
        if (tries > 0)
            onPicker(act, tries - 1);
    });
}

// Counts the pickers that come up while it lives, and closes each, so a test never hangs on one.
class PickersShown : public QObject {
public:
    // Filtering on the application sees the events of every object, so pickers created anywhere
    // are caught.
    PickersShown() { qApp->installEventFilter(this); }
    ~PickersShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Each Show of a picker counts once; the reject is queued with the picker as context, so
        // it runs inside the modal loop and is dropped if the picker is already gone.
        if (auto* picker = qobject_cast<Tgetcodesform*>(o); picker && e->type() == QEvent::Show) {
            ++count;
            QTimer::singleShot(0, picker, &QDialog::reject);
        }
        // Returning false lets every event through, so the picker still shows and behaves
        // normally.
        return false;
    }
};

// Clicks the centre of the cell in viewport coordinates; the cell must be visible, or the
// rectangle is empty and the click misses.
void clickCell(QTableView* grid, int row, int column)
{
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// Runs against one temporary program database made in initTestCase; slots run in declaration
// order, and later tests rely on the fixture rows and the restores done by earlier ones.
class TestLookups : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;
    // Kept open for all tests and copied into the check column's reader and writer lambdas.
    Connection m_db;

    // The list name is spliced into the table name qlst_<list>; returns the trimmed names of
    // ticked rows (any sel_fg other than 0) in sort order.
    QStringList ticksInDb(const QString& list) const
    {
        QStringList names;
        const auto rows = m_db.select(QStringLiteral("SELECT qlst_nm FROM qlst_%1 WHERE sel_fg <> 0 ORDER BY sort_index").arg(list));
        for (int r = 0; r < rows.count(); ++r)
            names << rows.text(r, QStringLiteral("qlst_nm")).trimmed();
        return names;
    }

private slots:
    void initTestCase()
    {
        // makeDatabase must succeed before db() is taken; the QVERIFY ends setup early otherwise.
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        // The rows below test edge cases: WG's name and ' PB''s code carry blanks, XX has validity
        // flag 0 and sorts first, PB's flag is 1 (still valid), QT's name holds double quotes, and
        // proto_org_cd uses text flags 'Y'/'N'.
        m_db = m_program->db();
        // Rows of our own, whatever reference rows the schema brings.
        m_db.execScript(QStringLiteral(R"(
            DELETE FROM medium_cd;
            INSERT INTO medium_cd (medium_cd, medium_nm, medium_vld_fg, medium_srt_nu, medium_env_qa_cd) VALUES
                ('WS',  'Surface water',          -1, 2, 'N'),
                ('WG',  ' Ground water ',         -1, 1, NULL),
                ('OAQ', 'Blank, artificial',      -1, 3, ' Y '),
                ('XX',  'Retired medium',          0, 0, 'Y'),
                (' PB', 'Padded code',             1, 5, 'N'),
                ('QT',  'Sample "split" water',   -1, 4, 'N');
            DELETE FROM hyd_cond_cd;
            INSERT INTO hyd_cond_cd (hyd_cond_cd, hyd_cond_nm, hyd_cond_vld_fg, hyd_cond_srt_nu) VALUES
                ('A', 'Retired one', 0, 1), ('B', 'Retired two', 0, 2);
            DELETE FROM proto_org_cd;
            INSERT INTO proto_org_cd (proto_org_cd, proto_org_nm, proto_org_vld_fg, proto_org_srt_nu) VALUES
                ('STATE', 'State agency', 'Y', 2), ('GONE', 'Dissolved agency', 'N', 1), ('LOCAL', 'Local agency', 'Y', 1);
            DELETE FROM fxd WHERE parm_cd IN ('99001', '99002');
            INSERT INTO fxd (parm_cd, fxd_va, fxd_nm) VALUES
                ('99001', '50', '  Fifty  '), ('99001', '10', 'Ten'), ('99001', 'A1', 'Letter code'),
                ('99002', '50.0', 'Fifty as decimal'), ('99002', '"q"', 'Quoted'), ('99002', '7', 'Überlauf');
        )"));
    }

    void cleanupTestCase()
    {
        // The connection is closed before the temporary program and its files are removed.
        m_db.close();
        m_program.reset();
    }

    void cdTablePrefix_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("medium_cd") << "medium_cd" << "medium";
        QTest::newRow("two words") << "hyd_event_cd" << "hyd_event";
        QTest::newRow("anl_stat_cd") << "anl_stat_cd" << "anl_stat";
        // The prefix is everything before the first "_cd": "parm_cd_cd" gives "parm", not
        // "parm_cd".
        QTest::newRow("first _cd only") << "parm_cd_cd" << "parm";
        // Rows expecting "" check that the output is overwritten with an empty string rather than
        // left as kUnchanged.
        QTest::newRow("no _cd") << "site_id" << "";
        QTest::newRow("_cd first") << "_cd" << "";
        QTest::newRow("empty") << "" << "";
    }

    void cdTablePrefix()
    {
        QFETCH(QString, field);
        QFETCH(QString, prefix);
        QString got = kUnchanged;
        cd_table_prefix(field, got);
        QCOMPARE(got, prefix);
    }

    // get_name_from_code looks the code up as given; get_code_from_name trims the name. Outputs are
    // trimmed and written only when a row was found.
    void codeLookups_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("output");
        QTest::newRow("name of code") << true << "medium_cd" << "WS" << true << "Surface water";
        QTest::newRow("name trimmed") << true << "medium_cd" << "WG" << true << "Ground water";
        // " WS" finds nothing because the code is not trimmed before lookup.
        QTest::newRow("code with blanks not trimmed") << true << "medium_cd" << " WS" << false << kUnchanged;
        QTest::newRow("stored blanks found as given") << true << "medium_cd" << " PB" << true << "Padded code";
        QTest::newRow("stored blanks not found trimmed") << true << "medium_cd" << "PB" << false << kUnchanged;
        QTest::newRow("unknown code") << true << "medium_cd" << "ZZ" << false << kUnchanged;
        QTest::newRow("code of name") << false << "medium_cd" << "Surface water" << true << "WS";
        QTest::newRow("name searched trimmed") << false << "medium_cd" << "  Surface water  " << true << "WS";
        QTest::newRow("code trimmed") << false << "medium_cd" << "Padded code" << true << "PB";
        QTest::newRow("double quote in name") << false << "medium_cd" << "Sample \"split\" water" << true << "QT";
        // A quote inside the code is matched literally: no row, no error.
        QTest::newRow("double quote in code") << true << "medium_cd" << "Q\"T" << false << kUnchanged;
        // The whole text is taken as one name, so the injected OR clause never runs and nothing
        // matches.
        QTest::newRow("quote breaking out") << false << "medium_cd" << "x\" OR \"1\"=\"1" << false << kUnchanged;
        QTest::newRow("unknown name") << false << "medium_cd" << "Lake" << false << kUnchanged;
    }

    void codeLookups()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(bool, found);
        QFETCH(QString, output);
        QString got = kUnchanged;
        // The ternary sends the same input to either lookup; the returned bool must equal found,
        // and the output must stay kUnchanged on a miss.
        QCOMPARE(byCode ? get_name_from_code(field, input, got) : get_code_from_name(field, input, got), found);
        QCOMPARE(got, output);
    }

    // A field without a code table, or one whose name is not a plain identifier, fails like a query
    // error: false, outputs untouched, nothing run.
    void badFieldNames_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("no _cd") << "site_id";
        QTest::newRow("no such table") << "nosuch_cd";
        // If this prefix ran as SQL it would empty medium_cd; the row count checked at the end
        // shows it did not.
        QTest::newRow("statement in the prefix") << "x; DELETE FROM medium_cd; --_cd";
        QTest::newRow("quote in the prefix") << "medium\"_cd";
        QTest::newRow("blank in the prefix") << "medium _cd";
    }

    void badFieldNames()
    {
        QFETCH(QString, field);
        QString out = kUnchanged;
        QVERIFY(!get_name_from_code(field, QStringLiteral("WS"), out));
        QVERIFY(!get_code_from_name(field, QStringLiteral("Surface water"), out));
        QStringList list{kUnchanged};
        // load_valid_names must also leave its list untouched on failure, not clear it.
        QVERIFY(!load_valid_names(field, &list));
        QCOMPARE(out, kUnchanged);
        QCOMPARE(list, QStringList{kUnchanged});
        // Six is the fixture's medium_cd row count.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM medium_cd")).toInt(), 6);
    }

    void loadValidNames_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("names");
        // Order follows medium_srt_nu 1 to 5; XX is left out because its flag is 0, while PB with
        // flag 1 is kept, so any non-zero flag counts as valid.
        QTest::newRow("valid rows in sort order")
            << "medium_cd" << true
            << QStringList{"Ground water", "Surface water", "Blank, artificial", "Sample \"split\" water", "Padded code"};
        // All rows retired: success with an empty list, not failure.
        QTest::newRow("no valid rows") << "hyd_cond_cd" << true << QStringList{};
        // With text flags, 'Y' rows are kept and 'N' dropped; LOCAL and STATE come out in sort
        // order 1, 2.
        QTest::newRow("text flag") << "proto_org_cd" << true << QStringList{"Local agency", "State agency"};
        // A table that exists but lacks the expected columns fails and leaves the list as it was.
        QTest::newRow("table without the columns") << "qw_samp_ty_cd" << false << QStringList{kUnchanged};
    }

    void loadValidNames()
    {
        QFETCH(QString, field);
        QFETCH(bool, ok);
        QFETCH(QStringList, names);
        QStringList list{kUnchanged};
        QCOMPARE(load_valid_names(field, &list), ok);
        QCOMPARE(list, names);
        // A null list pointer is answered with false.
        QVERIFY(!load_valid_names(field, nullptr));
    }

    void fixedValues_data()
    {
        QTest::addColumn<QString>("parm");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::newRow("value") << "99001" << "50" << true << "Fifty";
        // The value is trimmed before lookup, unlike codes in get_name_from_code.
        QTest::newRow("value trimmed") << "99001" << " 10 " << true << "Ten";
        // 99002 stores "50.0", and "50" still finds it, so values are compared as numbers.
        QTest::newRow("number matches by value") << "99002" << "50" << true << "Fifty as decimal";
        QTest::newRow("text value") << "99001" << "A1" << true << "Letter code";
        QTest::newRow("quoted text value") << "99002" << "\"q\"" << true << "Quoted";
        // 50.5 is not stored under 99001, and the 50.0 row of 99002 is not consulted.
        QTest::newRow("other parameter") << "99001" << "50.5" << false << kUnchanged;
        // Blank and empty values find nothing and leave the output alone.
        QTest::newRow("blank value") << "99001" << "   " << false << kUnchanged;
        QTest::newRow("empty value") << "99001" << "" << false << kUnchanged;
    }

    void fixedValues()
    {
        QFETCH(QString, parm);
        QFETCH(QString, value);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QString got = kUnchanged;
        QCOMPARE(get_fxd_name(parm, value, got), found);
        QCOMPARE(got, name);
    }

    void fixedValueOfName()
    {
        QString va = kUnchanged;
        QVERIFY(get_fxd_value(QStringLiteral("99001"), QStringLiteral("Letter code"), va));
        QCOMPARE(va, QStringLiteral("A1"));
        va = kUnchanged;
        QVERIFY(get_fxd_value(QStringLiteral("99002"), QStringLiteral("Quoted"), va));
        // The stored value comes back with its quotes, unchanged.
        QCOMPARE(va, QStringLiteral("\"q\""));
        va = kUnchanged;
        // Name matching ignores case, including non-ASCII letters: "üBERLAUF" finds "Überlauf".
        QVERIFY(get_fxd_value(QStringLiteral("99002"), QStringLiteral("üBERLAUF"), va));
        QCOMPARE(va, QStringLiteral("7"));
        va = kUnchanged;
        // Names are searched within the given parameter only; "Ten" belongs to 99001.
        QVERIFY(!get_fxd_value(QStringLiteral("99002"), QStringLiteral("Ten"), va));
        QCOMPARE(va, kUnchanged);
    }

    // Readings are kept as text but taken by value: 9 before 10 and 100, and an empty reading is no
    // value, so it neither lists nor pulls the median or the average towards 0. Readings not marked for
    // the statistics and those of the other kind of log stay out.
    void readingsByValue()
    {
        // Runs an insert and returns its generated key, so the parent/child rows can be chained.
        const auto id = [&](const QString& sql) {
            m_db.exec(sql);
            return m_db.lastInsertId();
        };
        // The sample is of type 2, and for it the readings come from qw_subsample_gw; the _sw row
        // below with value '2' shows up in neither the list nor the statistics.
        const qlonglong parent = id(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd) VALUES (2)"));
        const qlonglong log = id(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id) VALUES (%1)").arg(parent));
        // Of these six marked readings only 9, 10 and 100 count: "" and "  " are no value, " 10"
        // reads as 10, and "abc" is dropped.
        for (const char* va : {"100", "", "9", "  ", " 10", "abc"})
            m_db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, use_calc_fg, ph_va) VALUES (:log, -1, :va)"),
                      {{QStringLiteral("log"), log}, {QStringLiteral("va"), QString::fromLatin1(va)}});
        // use_calc_fg 0 keeps this '1' out of all results.
        m_db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, use_calc_fg, ph_va) VALUES (:log, 0, '1')"),
                  {{QStringLiteral("log"), log}});
        m_db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, use_calc_fg, ph_va) VALUES (:log, -1, '2')"),
                  {{QStringLiteral("log"), log}});

        // Sorted by value, not as text, where "10" and "100" would come before "9".
        QCOMPARE(subsample_point_values(int(parent), QStringLiteral("ph")), (QStringList{"9", "10", "100"}));
        QString median, average;
        // The field name "PH " with capitals and a trailing blank is still accepted.
        QVERIFY(subsample_median_gw(int(parent), QStringLiteral("PH "), median));
        // Median of 9, 10, 100 is the middle one, 10.
        QCOMPARE(median, QStringLiteral("10"));
        QVERIFY(subsample_average_gw(int(parent), QStringLiteral("ph"), average));
        // Average is (9 + 10 + 100) / 3 = 119 / 3, about 39.67, compared after the same
        // significant-figure formatting.
        QCOMPARE(average, format_sig_figs(119.0 / 3));
        // No sc readings were inserted, so the list is empty.
        QCOMPARE(subsample_point_values(int(parent), QStringLiteral("sc")), QStringList{});

        const qlonglong lake = id(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd) VALUES (5)"));
        // A type 5 sample with no subsample rows gives an empty list rather than an error.
        QCOMPARE(subsample_point_values(int(lake), QStringLiteral("ph")), QStringList{});
        // A field name carrying a statement throws DbError instead of running.
        QVERIFY_THROWS_EXCEPTION(brix::db::DbError, subsample_point_values(int(parent), QStringLiteral("ph_va; --")));
    }

    void mediumEnvQaFlag_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<bool>("flag");
        // The stored " Y " is trimmed before comparison, so it counts as set.
        QTest::newRow("\" Y \"") << "OAQ" << true;
        QTest::newRow("code trimmed") << "  OAQ " << true;
        QTest::newRow("N") << "WS" << false;
        // A NULL flag, a missing row and a blank code all give false rather than an error.
        QTest::newRow("NULL") << "WG" << false;
        QTest::newRow("no row") << "ZZ" << false;
        QTest::newRow("empty") << "  " << false;
    }

    void mediumEnvQaFlag()
    {
        QFETCH(QString, medium);
        QFETCH(bool, flag);
        QCOMPARE(medium_env_qa_flag(medium), flag);
    }

    // The look-ups answer false when the database cannot be opened; the medium flag lets the error
    // reach its caller.
    void databaseMissing()
    {
        // The current settings file is saved, pointed at a missing database, and restored
        // afterwards; all results are captured first and checked only after the restore, because a
        // failing QVERIFY returns early and would leave the bad settings for later tests.
        const bool hadSettings = QFile::exists(m_program->iniPath());
        const QString settings = hadSettings ? m_program->readIni() : QString();
        m_program->writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIXDBPath=%1\n").arg(m_program->file(QStringLiteral("gone.accdb"))));
        QString out = kUnchanged;
        QStringList list;
        const bool name = get_name_from_code(QStringLiteral("medium_cd"), QStringLiteral("WS"), out);
        const bool names = load_valid_names(QStringLiteral("medium_cd"), &list);
        const bool fxd = get_fxd_name(QStringLiteral("99001"), QStringLiteral("50"), out);
        bool thrown = false;
        try {
            medium_env_qa_flag(QStringLiteral("OAQ"));
        } catch (const brix::db::DbError&) {
            thrown = true;
        }
        if (hadSettings)
            m_program->writeIni(settings);
        else
            QFile::remove(m_program->iniPath());
        QVERIFY(!name);
        QVERIFY(!names);
        QVERIFY(!fxd);
        // Both get_name_from_code and get_fxd_name wrote into out, so this shows neither touched
        // it.
        QCOMPARE(out, kUnchanged);
        QVERIFY(thrown);
    }

    // ---- quick lists ------------------------------------------------------------------------------

    // Each call starts with every tick of the list cleared (a previous call left b ticked); ticks are
    // in the database while the picker is still open; the result follows the sort order.
    void picker_data()
    {
        // Rows are in sort order: 0 is " a", 1 is "b", 2 is "c ".
        QTest::addColumn<QList<int>>("clicks");  // rows whose box is clicked, in order
        QTest::addColumn<int>("current");        // row highlighted last (-1: as opened)
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("codes");
        // Ticks c then a; the result still follows sort order, trimmed and comma-joined.
        QTest::newRow("a and c") << QList<int>{2, 0} << -1 << true << "a,c";
        // a is ticked, c ticked, a unticked again, leaving only c.
        QTest::newRow("ticked, unticked") << QList<int>{0, 2, 0} << -1 << true << "c";
        // With no tick, the highlighted row is taken: row 1, "b".
        QTest::newRow("nothing ticked: highlighted") << QList<int>{} << 1 << true << "b";
        // With no tick and no click, the row current at opening is taken, the first one, "a".
        QTest::newRow("nothing ticked: as opened") << QList<int>{} << -1 << true << "a";
        // Cancel gives an empty string, not kUnchanged, so the output is always written.
        QTest::newRow("cancel") << QList<int>{0} << -1 << false << "";
    }

    void picker()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(int, current);
        QFETCH(bool, select);
        QFETCH(QString, codes);
        // b starts ticked so that ticksAtOpen being empty proves the call clears every tick before
        // showing.
        m_db.execScript(QStringLiteral(R"(
            DELETE FROM qlst_weather_sky;
            INSERT INTO qlst_weather_sky (qlst_nm, sel_fg, sort_index) VALUES ('c ', 0, 3), (' a', 0, 1), ('b', -1, 2);
        )"));
        // Records message boxes instead of showing them; none are expected on these paths.
        brixtest::MessageRecorder boxes;

        QString caption, selectText, cancelText;
        QStringList headers, names, ticksAtOpen, ticksBeforeClose, shownTicks;
        onPicker([&](Tgetcodesform& f) {
            caption = f.windowTitle();
            selectText = f.findChild<QPushButton*>(QStringLiteral("btClose"))->text().remove(QLatin1Char('&'));
            cancelText = f.findChild<QPushButton*>(QStringLiteral("btCancel"))->text().remove(QLatin1Char('&'));
            auto* grid = f.findChild<QTableView*>(QStringLiteral("cxGrid1"));
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    headers << grid->model()->headerData(c, Qt::Horizontal).toString();
            // Column 1 holds the raw entry text, so names keep their stored blanks.
            auto* model = f.q_qlst();
            for (int r = 0; r < model->rowCount(); ++r)
                names << model->value(r, 1).toString();
            ticksAtOpen = ticksInDb(QStringLiteral("weather_sky"));
            for (int row : clicks)
                clickCell(grid, row, model->checkColumn());
            if (current >= 0)
                clickCell(grid, current, 1);
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->isChecked(r))
                    shownTicks << model->value(r, 1).toString().trimmed();
            // Read before closing: each click must already be stored, matching the ticks the model
            // shows.
            ticksBeforeClose = ticksInDb(QStringLiteral("weather_sky"));
            QTest::mouseClick(f.findChild<QPushButton*>(select ? QStringLiteral("btClose") : QStringLiteral("btCancel")),
                              Qt::LeftButton);
        });
        QString result = kUnchanged;
        get_codes(QStringLiteral("weather_sky"), result);

        QCOMPARE(caption, QStringLiteral("Codes"));
        QCOMPARE(selectText, QStringLiteral("SELECT"));
        QCOMPARE(cancelText, QStringLiteral("Cancel"));
        QCOMPARE(headers, (QStringList{"Selected", "Entry"}));
        QCOMPARE(names, (QStringList{" a", "b", "c "}));
        QCOMPARE(ticksAtOpen, QStringList{});
        QCOMPARE(ticksBeforeClose, shownTicks);
        QCOMPARE(result, codes);
        QCOMPARE(boxes.messages.size(), 0);
    }

    // With entries listed, Tab crosses the picker to its last button and round, both ways: the list lets
    // Tab go at once, its arrow keys move inside.
    void pickerTabLeavesTheList()
    {
        // Three rows make the list non-empty, which the tab walk needs to test leaving it.
        m_db.execScript(QStringLiteral(R"(
            DELETE FROM qlst_weather_sky;
            INSERT INTO qlst_weather_sky (qlst_nm, sel_fg, sort_index) VALUES ('clear', 0, 1), ('cloudy', 0, 2), ('rain', 0, 3);
        )"));
        int rows = 0;
        QStringList problems;
        onPicker([&](Tgetcodesform& f) {
            QTableView* grid = f.cxGrid1();
            rows = grid->model()->rowCount();
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(&f, grid, way);
            // Closing is required here, or get_codes would never return.
            f.reject();
        });
        QString result;
        get_codes(QStringLiteral("weather_sky"), result);
        QCOMPARE(rows, 3);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // A list that is not there, or a name that is not a list's name, is reported and no picker
    // shows; nothing of any list changes.
    void pickerOfMissingList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such list") << "no_such_list";
        // A name carrying an SQL statement must be refused, not run against qlst_weather_sky.
        QTest::newRow("statement in the name") << "weather_sky SET sel_fg = 5; --";
        QTest::newRow("quote in the name") << "weather_sky\"";
    }

    void pickerOfMissingList()
    {
        QFETCH(QString, name);
        // a starts ticked; it is still ticked at the end, so a failed call clears no ticks.
        m_db.execScript(QStringLiteral(R"(
            DELETE FROM qlst_weather_sky;
            INSERT INTO qlst_weather_sky (qlst_nm, sel_fg, sort_index) VALUES ('a', -1, 1);
        )"));
        brixtest::MessageRecorder boxes;
        // A modal picker could only appear during get_codes, so counting while this object lives
        // covers it.
        PickersShown shown;  // the picker is modal: it could only come up inside the call
        QString result = kUnchanged;
        get_codes(name, result);
        QCOMPARE(shown.count, 0);
        // The result is written as empty, not left as kUnchanged.
        QCOMPARE(result, QString());
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.first().kind, brix::ui::MsgKind::Error);
        // The error text names the table that was tried, qlst_ followed by the name.
        QVERIFY2(boxes.messages.first().text.contains(QStringLiteral("qlst_") + name), qPrintable(boxes.messages.first().text));
        QCOMPARE(ticksInDb(QStringLiteral("weather_sky")), QStringList{"a"});
    }

    // A tick the database refuses is reported, goes back, and the list shows what is stored.
    void pickerTickRefused()
    {
        // The trigger aborts any update that ticks gusty, so the database refuses that one write.
        m_db.execScript(QStringLiteral(R"(
            DELETE FROM qlst_weather_wind;
            INSERT INTO qlst_weather_wind (qlst_nm, sel_fg, sort_index) VALUES ('calm', 0, 1), ('gusty', 0, 2);
            CREATE TRIGGER wind_ticks_locked BEFORE UPDATE OF sel_fg ON qlst_weather_wind
                WHEN NEW.sel_fg <> 0 AND OLD.qlst_nm = 'gusty'
                BEGIN SELECT RAISE(ABORT, 'gusty cannot be picked'); END;
        )"));
        brixtest::MessageRecorder boxes;
        bool shownAfterRefusal = true;
        int messagesWhileOpen = 0;
        onPicker([&](Tgetcodesform& f) {
            auto* grid = f.cxGrid1();
            // Row 1 column 0 is gusty's check box; the refusal is reported while the picker is
            // still open.
            clickCell(grid, 1, 0);
            messagesWhileOpen = boxes.messages.size();
            shownAfterRefusal = f.q_qlst()->isChecked(1);
            // Row 0 is calm, whose tick is allowed.
            clickCell(grid, 0, 0);
            f.findChild<QPushButton*>(QStringLiteral("btClose"))->click();
        });
        QString result;
        get_codes(QStringLiteral("weather_wind"), result);
        // The trigger is dropped at once so later tests on this shared database can tick gusty.
        m_db.execScript(QStringLiteral("DROP TRIGGER wind_ticks_locked;"));

        QCOMPARE(messagesWhileOpen, 1);
        QVERIFY(boxes.messages.first().text.contains(QStringLiteral("gusty cannot be picked")));
        QVERIFY(!shownAfterRefusal);
        QCOMPARE(ticksInDb(QStringLiteral("weather_wind")), QStringList{"calm"});
        QCOMPARE(result, QStringLiteral("calm"));
    }

    // ---- the check column on its own: a `favorite` column of a code table ---------------------------

    void checkColumnWritesAtOnce()
    {
        // Every favorite starts at 0, so the counts below see only this test's writes.
        m_db.exec(QStringLiteral("UPDATE medium_cd SET favorite = 0"));
        CheckColumnModel model(0, 1);
        const QString select = QStringLiteral("SELECT favorite, medium_cd, medium_nm FROM medium_cd ORDER BY medium_srt_nu");
        // The connection is copied into the lambdas; the reader re-runs the select on every
        // reload.
        const Connection db = m_db;
        model.setReader([db, select] { return db.select(select); });
        // The writer updates the favorite column of the medium_cd row whose medium_cd key matches
        // the clicked row.
        model.setWriter(CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("medium_cd"),
                                                       QStringLiteral("favorite"), QStringLiteral("medium_cd")));
        model.reload();
        QTableView view;
        brix::ui::attachCheckColumn(&view, &model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        brixtest::MessageRecorder boxes;

        // XX sorts first (0), WG second (1).
        clickCell(&view, 1, 0);
        // A tick is stored as -1 straight away, without any save step.
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT favorite FROM medium_cd WHERE medium_cd = 'WG'")).toInt(), -1);
        view.setCurrentIndex(model.index(1, 0));
        // Space on the current cell toggles it back, storing 0.
        QTest::keyClick(view.viewport(), Qt::Key_Space);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT favorite FROM medium_cd WHERE medium_cd = 'WG'")).toInt(), 0);
        QCOMPARE(boxes.messages.size(), 0);

        // A row deleted behind the list's back: the tick fails, is reported, and the list is read again.
        const int before = model.rowCount();
        m_db.exec(QStringLiteral("DELETE FROM medium_cd WHERE medium_cd = 'XX'"));
        // Row 0 was XX, now deleted; setChecked returns false, reports once and reloads, so the
        // row count drops by one.
        QVERIFY(!model.setChecked(0, true));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(model.rowCount(), before - 1);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM medium_cd WHERE favorite <> 0")).toInt(), 0);
        // XX is put back so the fixture matches what the other tests expect.
        m_db.exec(QStringLiteral("INSERT INTO medium_cd (medium_cd, medium_nm, medium_vld_fg, medium_srt_nu, medium_env_qa_cd) "
                                 "VALUES ('XX', 'Retired medium', 0, 0, 'Y')"));

        // A table name carrying a statement is rejected when the writer is built, before any SQL
        // runs.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 CheckColumnModel::updateWriter([db] { return db; }, QStringLiteral("medium_cd; --"),
                                                                QStringLiteral("favorite"), QStringLiteral("medium_cd")));
    }
};

// Creates the application object that the widgets and modal pickers need, then runs the slots in
// order.
QTEST_MAIN(TestLookups)
#include "test_lookups.moc"
