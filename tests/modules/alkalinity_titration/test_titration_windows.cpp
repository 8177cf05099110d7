// The two titration windows driven through their entries as the alkalinity form calls them: typing a
// titration, the table handed back on DONE or CLOSE, cancelling, importing, and the Gran end point.

#include "common/entries/Torvick.h"
#include "common/entries/Ulveston.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/tabwalk.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QWindow>
#include <QtTest>

namespace {

const QString kIeExample = QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n0.5\r\n0.480\r\n^");
const QString kGranRows = QStringLiteral("7.00\r\n0\r\n^4.50\r\n1.0\r\n^4.00\r\n1.5\r\n^3.70\r\n2.0\r\n^");

class Driver : public brixtest::DialogDriver {
public:
    // The grid's rows as "pH/titrant" (plus the differences in the inflection-point window).
    QStringList rows(QDialog* dlg)
    {
        QStringList out;
        auto* view = find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return out;
        const int cols = view->model()->columnCount() - 1;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << view->model()->index(r, c).data().toString();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    // Keys as the user types them into the cell open for typing.
    QWidget* target()
    {
        if (!m_dlg)
            return nullptr;
        auto* view = m_dlg->findChild<QTableView*>(QStringLiteral("tqtGrid"));
        QWidget* editor = view ? view->indexWidget(view->currentIndex()) : nullptr;
        QWidget* edit = editor ? editor->findChild<QLineEdit*>() : nullptr;
        if (!edit)
            problems << QStringLiteral("no cell is open for typing");
        return edit;
    }
    void begin(QDialog* dlg)
    {
        m_dlg = dlg;
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    }
    void keys(const QString& text)
    {
        if (QWidget* w = target())
            QTest::keyClicks(w, text);
    }
    void key(Qt::Key k)
    {
        if (QWidget* w = target())
            QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    QString focusedCell(QDialog* dlg)
    {
        auto* view = find<QTableView>(dlg, "tqtGrid");
        return view ? QStringLiteral("%1,%2").arg(view->currentIndex().row()).arg(view->currentIndex().column())
                    : QString();
    }
    // Puts the focus on a cell, open for typing, as a click on it does.
    void goTo(QDialog* dlg, int row, int column)
    {
        if (auto* view = find<QTableView>(dlg, "tqtGrid")) {
            view->setCurrentIndex(view->model()->index(row, column));
            QApplication::processEvents();
        }
    }
    // What a refresh of the working table changes: the differences of the first `rows` rows in the
    // inflection-point window; the end point and the track bar's range in the Gran window.
    QString refreshed(QDialog* dlg, int rows)
    {
        auto* view = dlg->findChild<QTableView*>(QStringLiteral("tqtGrid"));
        auto* bar = dlg->findChild<QSlider*>(QStringLiteral("TrackBar1"));
        auto* endpoint = dlg->findChild<QLineEdit*>(QStringLiteral("edBC_va"));
        if (bar && endpoint)
            return endpoint->text() + QStringLiteral(" of ") + QString::number(bar->maximum());
        QStringList cells;
        for (int r = 0; view && r < qMin(rows, view->model()->rowCount()); ++r)
            for (int c = 2; c < 5; ++c)
                cells << view->model()->index(r, c).data().toString();
        return cells.join(QLatin1Char('/'));
    }
    // Whether a cell of the grid is open for typing.
    bool cellOpen(QDialog* dlg)
    {
        auto* view = dlg->findChild<QTableView*>(QStringLiteral("tqtGrid"));
        return view && view->indexWidget(view->currentIndex());
    }
    void trigger(QDialog* dlg, const char* action)
    {
        if (auto* a = dlg->findChild<QAction*>(QLatin1String(action)))
            a->trigger();
        else
            problems << QStringLiteral("no action %1").arg(QLatin1String(action));
    }

private:
    QDialog* m_dlg = nullptr;
};

struct IeArgs {
    QString titration;
    QString phCarb = QStringLiteral("pc");
    QString phBicarb = QStringLiteral("pb");
    QString volCarb = QStringLiteral("vc");
    QString volBicarb = QStringLiteral("vb");
    QString phStart = QStringLiteral("ps");
    QString phEnd = QStringLiteral("pe");
    int call(const QString& temp = QString(), const QString& cond = QString())
    {
        brix::Library lib(QStringLiteral("Torvick.dll"), QStringLiteral("Unable to Load Torvick"));
        auto fn = lib.entry<IEtitration_6_t>("IEtitration_6");
        if (!fn)
            return 99;
        return fn(titration, phCarb, phBicarb, volCarb, volBicarb, phStart, phEnd, temp, cond);
    }
};

struct GranArgs {
    QString titration;
    QString sampVol;
    QString unused = QStringLiteral("untouched");
    QString endpoint = QStringLiteral("ep");
    QString phStart = QStringLiteral("ps");
    QString phEnd = QStringLiteral("pe");
    int carb = 42;
    int bicarb = 0;
    QString titrator;
    int call()
    {
        brix::Library lib(QStringLiteral("Ulveston.dll"), QStringLiteral("Unable to Load Ulveston"));
        auto fn = lib.entry<grantitration_t>("grantitration");
        if (!fn)
            return 99;
        return fn(titration, sampVol, unused, endpoint, phStart, phEnd, &carb, &bicarb, titrator);
    }
};

}  // namespace

class TestTitrationWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedAtTheBench_data();
    void typedAtTheBench();
    void keyTable_data();
    void keyTable();
    void readingThatIsNoNumberStays_data();
    void readingThatIsNoNumberStays();
    void lastEditAndDeletedRowOnDone();
    void cancelLeavesArguments_data();
    void cancelLeavesArguments();
    void escapeAndCloseRequestKeepTheWindow_data();
    void escapeAndCloseRequestKeepTheWindow();
    void tabLeavesTheGrid_data();
    void tabLeavesTheGrid();
    void numberPadRefreshes();
    void loadsPackedTextAndImports();
    void granEndPoint();
    void granEmptyTableAndTrackBar();
    void granLastEditOnClose();
    void granSampleVolume_data();
    void granSampleVolume();
    void tableColumnsFitTheirContent_data();
    void tableColumnsFitTheirContent();

private:
    std::unique_ptr<brixtest::TempProgram> m_program;
};

void TestTitrationWindows::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->installTestLibraries({}));
}

void TestTitrationWindows::typedAtTheBench_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("readings");  // "pH/titrant" in the order they are read
    QTest::addColumn<QStringList>("early");     // the grid after the second reading's pH
    QTest::addColumn<QStringList>("grid");      // the grid after the last reading's pH
    QTest::addColumn<QString>("titration");     // the table handed back
    QTest::addColumn<QStringList>("results");   // start and end pH, end points
    // The start pH's titrant is left as it stands (Enter on it): empty in a new inflection-point table,
    // handed back as 0. Counts; no temperature or conductance, so the carbonate range is pH 6.37 to 10.34.
    QTest::addRow("inflection point")
        << "TIETitrationform"
        << QStringList({"8.60/", "8.40/10", "8.00/20", "7.20/30", "6.50/40", "6.00/50", "5.00/60", "4.30/70", "3.90/80"})
        << QStringList({"8.6////", "8.4/10/0.200/10.000/0.020", "////"})
        << QStringList({"8.6////", "8.4/10/0.200/10.000/0.020", "8/20/0.400/10.000/0.040", "7.2/30/0.800/10.000/0.080",
                        "6.5/40/0.700/10.000/0.070", "6/50/0.500/10.000/0.050", "5/60/1.000/10.000/0.100",
                        "4.3/70/0.700/10.000/0.070", "3.9/80/0.400/10.000/0.040", "////"})
        << QStringLiteral("8.6\r\n0\r\n0\r\n^8.4\r\n10\r\n0.020\r\n^8\r\n20\r\n0.040\r\n^7.2\r\n30\r\n0.080\r\n^"
                          "6.5\r\n40\r\n0.070\r\n^6\r\n50\r\n0.050\r\n^5\r\n60\r\n0.100\r\n^4.3\r\n70\r\n0.070\r\n^"
                          "3.9\r\n80\r\n0.040\r\n^")
        << QStringList({"8.6", "3.9", "7.60", "25.0", "5.50", "55.0"});
    // Digital counts on 100 mL; a new table holds the track bar at most at 1, so the last two readings
    // are fitted: their line crosses zero at 925 counts.
    QTest::addRow("Gran") << "Tgrantitrationform"
                          << QStringList({"7.00/", "4.50/800", "4.00/1200", "3.70/1600", "3.50/2000"})
                          << QStringList({"7/0", "4.5/800", "/"})
                          << QStringList({"7/0", "4.5/800", "4/1200", "3.7/1600", "3.5/2000", "/"})
                          << QStringLiteral("7\r\n0\r\n^4.5\r\n800\r\n^4\r\n1200\r\n^3.7\r\n1600\r\n^3.5\r\n2000\r\n^")
                          << QStringList({"7", "3.5", "925"});
}

void TestTitrationWindows::typedAtTheBench()
{
    // Start pH, Enter, its titrant, Enter; then for every addition the titrant, Enter, the pH, Enter.
    // Each Enter leads to the cell read next, and the pH of the last row refreshes the differences and
    // opens a new row on its titrant.
    QFETCH(QString, window);
    QFETCH(QStringList, readings);
    QFETCH(QStringList, early);
    QFETCH(QStringList, grid);
    QFETCH(QString, titration);
    QFETCH(QStringList, results);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList seenEarly, seen, focusAfterEnter;
    const auto enter = [&](QDialog* dlg) {
        d.key(Qt::Key_Return);
        focusAfterEnter << d.focusedCell(dlg);
    };
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        for (int r = 0; r < readings.size(); ++r) {
            const QString ph = readings[r].section(QLatin1Char('/'), 0, 0);
            const QString titrant = readings[r].section(QLatin1Char('/'), 1, 1);
            if (r == 0) {
                d.keys(ph);
                enter(dlg);
                d.keys(titrant);
                enter(dlg);
                continue;
            }
            d.keys(titrant);
            enter(dlg);
            d.keys(ph);
            enter(dlg);
            if (r == 1)
                seenEarly = d.rows(dlg);
        }
        seen = d.rows(dlg);
        brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("titration-typed-") + window);
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("digital");
    QCOMPARE(ie ? ieArgs.call() : granArgs.call(), ie ? -1 : 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QStringList walk({"0,1", "1,1"});
    for (int r = 1; r < readings.size(); ++r)
        walk << QStringLiteral("%1,0").arg(r) << QStringLiteral("%1,1").arg(r + 1);
    QCOMPARE(focusAfterEnter, walk);
    QCOMPARE(seenEarly, early);
    for (int r = 0; r < grid.size(); ++r)
        QCOMPARE(seen.value(r), grid.at(r));
    QCOMPARE(seen.size(), grid.size());
    // The trailing empty row is not handed back; the end pH is that of the last row with one.
    QCOMPARE(ie ? ieArgs.titration : granArgs.titration, titration);
    if (ie)
        QCOMPARE(QStringList({ieArgs.phStart, ieArgs.phEnd, ieArgs.phCarb, ieArgs.volCarb, ieArgs.phBicarb, ieArgs.volBicarb}),
                 results);
    else
        QCOMPARE(QStringList({granArgs.phStart, granArgs.phEnd, granArgs.endpoint}), results);
}

void TestTitrationWindows::keyTable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");     // "pH/titrant" rows loaded, ";" between rows
    QTest::addColumn<QString>("at");        // the cell the key is pressed in, "row,column" (0 pH, 1 titrant)
    QTest::addColumn<QString>("typed");     // typed over the cell's value first, unless empty
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("grid");  // afterwards
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("refreshed");    // the differences (Gran: the fit) follow
    const QString ie = QStringLiteral("TIETitrationform");
    const QString gran = QStringLiteral("Tgrantitrationform");
    const QString three = QStringLiteral("8.60/0;8.40/10;8.00/20");
    const QString granThree = QStringLiteral("7.00/0;4.50/800;4.00/1200");
    const QStringList loaded({"8.6/0///", "8.4/10/0.200/10.000/0.020", "8/20/0.400/10.000/0.040"});
    const auto with = [](QStringList rows, int r, const QString& row) {
        if (r < rows.size())
            rows[r] = row;
        else
            rows << row;
        return rows;
    };
    // Enter in the pH column: the titrant of the same row; at the last row a new row after a refresh.
    QTest::addRow("ie, Enter, pH, first row") << ie << three << "0,0" << "8.7" << int(Qt::Key_Return)
                                              << with(loaded, 0, "8.7/0///") << "0,1" << false;
    QTest::addRow("ie, Enter, pH, middle row") << ie << three << "1,0" << "8.3" << int(Qt::Key_Return)
                                               << with(loaded, 1, "8.3/10/0.200/10.000/0.020") << "1,1" << false;
    QTest::addRow("ie, Enter, pH, last row") << ie << three << "2,0" << "7.9" << int(Qt::Key_Return)
                                             << with(with(loaded, 2, "7.9/20/0.500/10.000/0.050"), 3, "////") << "3,1" << true;
    QTest::addRow("ie, Enter, pH, only row") << ie << "8.60/0" << "0,0" << "8.7" << int(Qt::Key_Return)
                                             << QStringList({"8.7/0///"}) << "0,1" << false;
    // Enter in the titrant column: the next row's titrant; at the last row its pH after a refresh; at
    // the only row a new row on its titrant.
    QTest::addRow("ie, Enter, titrant, first row") << ie << three << "0,1" << "" << int(Qt::Key_Return) << loaded << "1,1" << false;
    QTest::addRow("ie, Enter, titrant, middle row") << ie << three << "1,1" << "12" << int(Qt::Key_Return)
                                                    << with(loaded, 1, "8.4/12/0.200/10.000/0.020") << "2,1" << false;
    QTest::addRow("ie, Enter, titrant, last row") << ie << three << "2,1" << "25" << int(Qt::Key_Return)
                                                  << with(loaded, 2, "8/25/0.400/15.000/0.027") << "2,0" << true;
    QTest::addRow("ie, Enter, titrant, only row") << ie << "8.60/0" << "0,1" << "" << int(Qt::Key_Return)
                                                  << QStringList({"8.6/0///", "////"}) << "1,1" << false;
    // Tab and Right refresh, then go on as Enter.
    QTest::addRow("ie, Tab, pH, middle row") << ie << three << "1,0" << "8.3" << int(Qt::Key_Tab)
                                             << with(with(loaded, 1, "8.3/10/0.300/10.000/0.030"), 2, "8/20/0.300/10.000/0.030")
                                             << "1,1" << true;
    QTest::addRow("ie, Right, titrant, middle row") << ie << three << "1,1" << "12" << int(Qt::Key_Right)
                                                    << with(with(loaded, 1, "8.4/12/0.200/12.000/0.017"), 2, "8/20/0.400/8.000/0.050")
                                                    << "2,1" << true;
    QTest::addRow("ie, Tab, titrant, last row") << ie << three << "2,1" << "25" << int(Qt::Key_Tab)
                                                << with(loaded, 2, "8/25/0.400/15.000/0.027") << "2,0" << true;
    QTest::addRow("ie, Right, pH, last row") << ie << three << "2,0" << "7.9" << int(Qt::Key_Right)
                                             << with(with(loaded, 2, "7.9/20/0.500/10.000/0.050"), 3, "////") << "3,1" << true;
    // Left: from the titrant to the pH of the row; in the pH column as Enter.
    QTest::addRow("ie, Left, titrant") << ie << three << "1,1" << "12" << int(Qt::Key_Left)
                                       << with(loaded, 1, "8.4/12/0.200/10.000/0.020") << "1,0" << false;
    QTest::addRow("ie, Left, pH") << ie << three << "1,0" << "8.3" << int(Qt::Key_Left)
                                  << with(loaded, 1, "8.3/10/0.200/10.000/0.020") << "1,1" << false;
    // Up goes back a row from the third row on; every key takes what was typed.
    QTest::addRow("ie, Up, third row") << ie << three << "2,1" << "25" << int(Qt::Key_Up)
                                       << with(loaded, 2, "8/25/0.400/10.000/0.040") << "1,1" << false;
    QTest::addRow("ie, Up, second row") << ie << three << "1,0" << "8.3" << int(Qt::Key_Up)
                                        << with(loaded, 1, "8.3/10/0.200/10.000/0.020") << "1,0" << false;
    QTest::addRow("ie, Up, first row") << ie << three << "0,1" << "" << int(Qt::Key_Up) << loaded << "0,1" << false;
    // Delete empties the cell it is pressed in, without a refresh.
    QTest::addRow("ie, Delete, titrant") << ie << three << "1,1" << "" << int(Qt::Key_Delete)
                                         << with(loaded, 1, "8.4//0.200/10.000/0.020") << "1,1" << false;
    QTest::addRow("ie, Delete, pH") << ie << three << "2,0" << "" << int(Qt::Key_Delete)
                                    << with(loaded, 2, "/20/0.400/10.000/0.040") << "2,0" << false;

    // The Gran window walks the same way; Enter in the titrant of a row before the last goes to the
    // next row's titrant, the first titrant's new row is followed by a refresh, and Tab and Right do
    // not refresh.
    const QStringList granLoaded({"7/0", "4.5/800", "4/1200"});
    QTest::addRow("gran, Enter, titrant, first row") << gran << granThree << "0,1" << "" << int(Qt::Key_Return)
                                                     << granLoaded << "1,1" << false;
    QTest::addRow("gran, Enter, titrant, middle row") << gran << granThree << "1,1" << "900" << int(Qt::Key_Return)
                                                      << with(granLoaded, 1, "4.5/900") << "2,1" << false;
    QTest::addRow("gran, Enter, titrant, last row") << gran << granThree << "2,1" << "1300" << int(Qt::Key_Return)
                                                    << with(granLoaded, 2, "4/1300") << "2,0" << true;
    QTest::addRow("gran, Enter, titrant, only row") << gran << "7.00/0" << "0,1" << "" << int(Qt::Key_Return)
                                                    << QStringList({"7/0", "/"}) << "1,1" << true;
    QTest::addRow("gran, Enter, pH, middle row") << gran << granThree << "1,0" << "4.4" << int(Qt::Key_Return)
                                                 << with(granLoaded, 1, "4.4/800") << "1,1" << false;
    QTest::addRow("gran, Enter, pH, last row") << gran << granThree << "2,0" << "3.9" << int(Qt::Key_Return)
                                               << with(with(granLoaded, 2, "3.9/1200"), 3, "/") << "3,1" << true;
    QTest::addRow("gran, Tab, pH, middle row") << gran << granThree << "1,0" << "4.4" << int(Qt::Key_Tab)
                                               << with(granLoaded, 1, "4.4/800") << "1,1" << false;
    QTest::addRow("gran, Right, titrant, middle row") << gran << granThree << "1,1" << "900" << int(Qt::Key_Right)
                                                      << with(granLoaded, 1, "4.5/900") << "2,1" << false;
    QTest::addRow("gran, Tab, titrant, last row") << gran << granThree << "2,1" << "1300" << int(Qt::Key_Tab)
                                                  << with(granLoaded, 2, "4/1300") << "2,0" << true;
    QTest::addRow("gran, Left, titrant") << gran << granThree << "2,1" << "1300" << int(Qt::Key_Left)
                                         << with(granLoaded, 2, "4/1300") << "2,0" << false;
    QTest::addRow("gran, Up, third row") << gran << granThree << "2,0" << "3.9" << int(Qt::Key_Up)
                                         << with(granLoaded, 2, "3.9/1200") << "1,0" << false;
    QTest::addRow("gran, Up, second row") << gran << granThree << "1,1" << "" << int(Qt::Key_Up) << granLoaded << "1,1" << false;
    QTest::addRow("gran, Delete, titrant") << gran << granThree << "1,1" << "" << int(Qt::Key_Delete)
                                           << with(granLoaded, 1, "4.5/") << "1,1" << false;
}

void TestTitrationWindows::keyTable()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, at);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QStringList, grid);
    QFETCH(QString, focus);
    QFETCH(bool, refreshed);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList seen;
    QString seenFocus, before, after;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        d.goTo(dlg, at.section(QLatin1Char(','), 0, 0).toInt(), at.section(QLatin1Char(','), 1, 1).toInt());
        const int rowsBefore = int(table.count(QLatin1Char(';'))) + 1;
        before = d.refreshed(dlg, rowsBefore);
        if (!typed.isEmpty()) {
            if (auto* edit = qobject_cast<QLineEdit*>(d.target()))
                edit->selectAll();
            d.keys(typed);
        }
        d.key(Qt::Key(key));
        seen = d.rows(dlg);
        seenFocus = d.focusedCell(dlg);
        after = d.refreshed(dlg, rowsBefore);
        if (!d.cellOpen(dlg))
            d.problems << QStringLiteral("no cell is open after the key");
        dlg->done(QDialog::Accepted);
    });
    QString packed;
    for (const QString& row : table.split(QLatin1Char(';')))
        packed += row.section(QLatin1Char('/'), 0, 0) + QStringLiteral("\r\n") + row.section(QLatin1Char('/'), 1, 1) +
                  QStringLiteral("\r\n^");
    IeArgs ieArgs;
    GranArgs granArgs;
    ieArgs.titration = packed;
    granArgs.titration = packed;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("digital");
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(seen, grid);
    QCOMPARE(seenFocus, focus);
    QVERIFY2((before != after) == refreshed, qPrintable(before + QStringLiteral(" -> ") + after));
}

void TestTitrationWindows::readingThatIsNoNumberStays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addRow("inflection point, comma") << "TIETitrationform" << "8,3";
    QTest::addRow("inflection point, letter") << "TIETitrationform" << "8x";
    QTest::addRow("Gran, comma") << "Tgrantitrationform" << "4,5";
    QTest::addRow("Gran, unfinished exponent") << "Tgrantitrationform" << "1e";
}

void TestTitrationWindows::readingThatIsNoNumberStays()
{
    // A reading typed that is no number stays in its cell as typed and marked; Tab and CLOSE say which
    // reading and go nowhere, so it is never read as another number or dropped. The refused text is left
    // selected, so the number typed next replaces it and is handed back.
    QFETCH(QString, window);
    QFETCH(QString, typed);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    brixtest::MessageRecorder boxes;
    QString shown, focusAfterTab, selectedAfterTab;
    bool marked = false, openAfterClose = false;
    int boxesBeforeFix = 0;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        d.keys(typed);
        if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(d.target() ? d.target()->parentWidget() : nullptr))
            marked = edit->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
        d.key(Qt::Key_Tab);
        focusAfterTab = d.focusedCell(dlg);
        if (auto* w = qobject_cast<QLineEdit*>(d.target())) {
            shown = w->text();
            selectedAfterTab = w->selectedText();
        }
        d.click(dlg, "btClose");
        openAfterClose = dlg->isVisible();
        boxesBeforeFix = boxes.texts().size();
        if (openAfterClose) {
            d.keys(QStringLiteral("7.5"));
            d.key(Qt::Key_Tab);
            d.keys(QStringLiteral("0"));
            d.click(dlg, "btClose");
        }
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("digital");
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(marked);
    QCOMPARE(focusAfterTab, QStringLiteral("0,0"));
    QCOMPARE(shown, typed);
    QCOMPARE(selectedAfterTab, typed);
    QVERIFY(openAfterClose);
    QCOMPARE(boxesBeforeFix, 2);
    QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("\"%1\" is not a number").arg(typed)), qPrintable(boxes.texts().join('|')));
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2((ie ? ieArgs.titration : granArgs.titration).startsWith(QStringLiteral("7.5\r\n0\r\n")),
             qPrintable(ie ? ieArgs.titration : granArgs.titration));
}

void TestTitrationWindows::lastEditAndDeletedRowOnDone()
{
    // Table A; the row 6.00/50 is deleted, and the last pH (3.9 over 4.10) is typed and not confirmed
    // before DONE.
    Driver d;
    brixtest::MessageRecorder answers(QMessageBox::Yes);
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        const QModelIndex del = view->model()->index(5, view->model()->columnCount() - 1);
        emit view->clicked(del);
        view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
        QApplication::processEvents();
        d.keys(QStringLiteral("3.9"));
        d.trigger(dlg, "DONE1");
    });
    IeArgs a;
    a.titration = QStringLiteral("8.60\r\n0\r\n^8.40\r\n10\r\n^8.00\r\n20\r\n^7.20\r\n30\r\n^6.50\r\n40\r\n^"
                                 "6.00\r\n50\r\n^5.00\r\n60\r\n^4.30\r\n70\r\n^4.10\r\n80\r\n^");
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(answers.texts(), QStringList({"Delete the row pH = \"6\" and  Vol = \"50\"?"}));
    QVERIFY2(!a.titration.contains(QLatin1String("6\r\n50")), qPrintable(a.titration));
    QVERIFY2(a.titration.endsWith(QLatin1String("^3.9\r\n80\r\n0.040\r\n^")), qPrintable(a.titration));
    QCOMPARE(a.phEnd, QStringLiteral("3.9"));
    QCOMPARE(a.phCarb, QStringLiteral("7.60"));
    QCOMPARE(a.volCarb, QStringLiteral("25.0"));
    // Without the row 6.00/50 the row 5.00/60 has the slope 0.075 over 20; 4.30/70 (0.070) stays below.
    QCOMPARE(a.phBicarb, QStringLiteral("5.75"));
    QCOMPARE(a.volBicarb, QStringLiteral("50.0"));
}

// CANCEL AND CLOSE asks whether or not anything was typed.
void TestTitrationWindows::cancelLeavesArguments_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a reading typed") << QStringLiteral("7.5");
    QTest::newRow("nothing typed") << QString();
}

void TestTitrationWindows::cancelLeavesArguments()
{
    QFETCH(QString, typed);
    Driver d;
    brixtest::MessageRecorder answers(QMessageBox::No);
    bool stillOpen = false;
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        if (!typed.isEmpty())
            d.keys(typed);
        d.trigger(dlg, "CANCELANDCLOSE1");
        stillOpen = dlg->isVisible();
        answers.setAnswer(QMessageBox::Yes);
        d.trigger(dlg, "CANCELANDCLOSE1");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(stillOpen);
    QCOMPARE(answers.texts(), QStringList({"Close Table without saving changes?", "Close Table without saving changes?"}));
    const IeArgs untouched;
    QCOMPARE(a.titration, kIeExample);
    QCOMPARE(QStringList({a.phCarb, a.phBicarb, a.volCarb, a.volBicarb, a.phStart, a.phEnd}),
             QStringList({untouched.phCarb, untouched.phBicarb, untouched.volCarb, untouched.volBicarb,
                          untouched.phStart, untouched.phEnd}));
}

void TestTitrationWindows::escapeAndCloseRequestKeepTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("way");
    for (const char* window : {"TIETitrationform", "Tgrantitrationform"})
        for (const char* way : {"Escape", "close()", "window system"})
            QTest::addRow("%s, %s", window[1] == 'I' ? "inflection point" : "Gran", way)
                << QString::fromLatin1(window) << QString::fromLatin1(way);
}

void TestTitrationWindows::escapeAndCloseRequestKeepTheWindow()
{
    // A first pH is changed and taken, then a titrant half typed. Escape in the cell takes back the
    // half-typed titrant and closes the cell, asking nothing. A second Escape, on the grid and then on
    // the control Tab leads to, closes neither window; a close request (close(), or the window system's
    // close as a close box or Alt+F4 sends it) is refused without a word. The window stays with its
    // table, and CLOSE afterwards hands back the changed table.
    QFETCH(QString, window);
    QFETCH(QString, way);
    const bool ie = window == QLatin1String("TIETitrationform");
    const bool escape = way == QLatin1String("Escape");
    Driver d;
    brixtest::MessageRecorder answers(QMessageBox::Ok);
    QStringList afterCellEscape, rowsAfter;
    QString shownAfterCellEscape, leftTo;
    bool openAfterCellEscape = true, openOnGrid = false, stillOpen = false;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        d.keys(QStringLiteral("8.5"));
        d.key(Qt::Key_Return);
        if (!ie)
            if (auto* digital = d.find<QRadioButton>(dlg, "rbDigital"))
                digital->setChecked(true);
        d.goTo(dlg, 0, 1);
        d.keys(QStringLiteral("9"));
        if (escape) {
            d.key(Qt::Key_Escape);
            openAfterCellEscape = d.cellOpen(dlg);
            afterCellEscape = d.rows(dlg);
            shownAfterCellEscape = d.focusedCell(dlg);
            // Keys where the focus is, as the user's keys go.
            const auto press = [&](Qt::Key k) {
                if (QWidget* w = QApplication::focusWidget())
                    QTest::keyClick(w, k);
                else
                    d.problems << QStringLiteral("nothing has the focus");
                QApplication::processEvents();
            };
            press(Qt::Key_Escape);
            openOnGrid = dlg->isVisible();
            press(Qt::Key_Tab);
            leftTo = brixtest::controlName(QApplication::focusWidget());
            press(Qt::Key_Escape);
        } else if (way == QLatin1String("close()")) {
            dlg->close();
        } else if (QWindow* w = dlg->windowHandle()) {
            w->close();
        } else {
            d.problems << QStringLiteral("the window has no window of the window system");
        }
        QApplication::processEvents();
        stillOpen = dlg->isVisible();
        rowsAfter = d.rows(dlg);
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    ieArgs.titration = kIeExample;
    granArgs.titration = kGranRows;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("burette");
    QCOMPARE(ie ? ieArgs.call() : granArgs.call(), ie ? -1 : 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(stillOpen);
    if (escape) {
        QVERIFY(!openAfterCellEscape);
        QCOMPARE(shownAfterCellEscape, QStringLiteral("0,1"));
        QCOMPARE(afterCellEscape.value(0), ie ? QStringLiteral("8.5/0///") : QStringLiteral("8.5/0"));
        QVERIFY(openOnGrid);
        QCOMPARE(leftTo, ie ? QStringLiteral("btClose \"C&LOSE\"") : QStringLiteral("TrackBar1"));
        QCOMPARE(rowsAfter, afterCellEscape);
    }
    QCOMPARE(answers.texts(), QStringList());
    // What Escape took back never reaches the table; after a refused close request CLOSE takes the
    // half-typed titrant, as it takes every reading as it shows.
    const QString kept = escape ? QStringLiteral("0") : QStringLiteral("9");
    if (ie) {
        QVERIFY2(ieArgs.titration.startsWith(QStringLiteral("8.5\r\n%1\r\n0\r\n^8.21\r\n").arg(kept)), qPrintable(ieArgs.titration));
        QCOMPARE(ieArgs.phStart, QStringLiteral("8.5"));
    } else {
        QVERIFY2(granArgs.titration.startsWith(QStringLiteral("8.5\r\n%1\r\n^4.5\r\n").arg(kept)), qPrintable(granArgs.titration));
        QCOMPARE(granArgs.phStart, QStringLiteral("8.5"));
        QCOMPARE(granArgs.titrator, QStringLiteral("digital"));
    }
}

void TestTitrationWindows::tabLeavesTheGrid_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("inflection point") << "TIETitrationform";
    QTest::newRow("Gran") << "Tgrantitrationform";
}

void TestTitrationWindows::tabLeavesTheGrid()
{
    // Tab in an open cell is the walk's own key. With no cell open (after Escape, or reached by Tab) the
    // grid is one stop of the window, forwards and backwards; Shift+Tab takes an open cell and leaves.
    QFETCH(QString, window);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList problems;
    QString backFromCell, typedOnGrid;
    QStringList afterBack;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        d.keys(QStringLiteral("8.5"));
        QTest::keyClick(d.target(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        backFromCell = brixtest::controlName(QApplication::focusWidget());
        afterBack = d.rows(dlg);
        d.goTo(dlg, 1, 1);
        d.key(Qt::Key_Escape);
        problems << brixtest::tabWalkProblems(dlg, view);
        problems << brixtest::tabWalkProblems(dlg, view, brixtest::TabWay::Backwards);
        // Back on the grid, a key typed opens the current cell with it.
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(view, QStringLiteral("7"));
        if (auto* edit = qobject_cast<QLineEdit*>(d.target()))
            typedOnGrid = edit->text();
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    ieArgs.titration = kIeExample;
    granArgs.titration = kGranRows;
    granArgs.sampVol = QStringLiteral("100");
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(afterBack.value(0), ie ? QStringLiteral("8.5/0///") : QStringLiteral("8.5/0"));
    QCOMPARE(typedOnGrid, QStringLiteral("7"));
    QCOMPARE(ie ? ieArgs.titration.section(QLatin1Char('^'), 1, 1) : granArgs.titration.section(QLatin1Char('^'), 1, 1),
             ie ? QStringLiteral("8.21\r\n7\r\n0.041\r\n") : QStringLiteral("4.5\r\n7\r\n"));
    QCOMPARE(backFromCell, ie ? QStringLiteral("btClose \"C&LOSE\"") : QStringLiteral("rbburette \"&Burette Titrator\""));
}

void TestTitrationWindows::numberPadRefreshes()
{
    // The second reading's pH from the number pad: the row's differences follow at once.
    Driver d;
    QStringList seen;
    QString editorText;
    brixtest::onModal(QStringLiteral("NumberPad"), [](QWidget* pad) {
        for (const char* key : {"btnClear", "btn8", "btnPoint", "btn0", "btn1", "btnOK"})
            if (auto* b = pad->findChild<QPushButton*>(QLatin1String(key)))
                b->click();
    });
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        view->setCurrentIndex(view->model()->index(1, 0));
        QApplication::processEvents();
        auto* edit = qobject_cast<brix::ui::ButtonEdit*>(view->indexWidget(view->currentIndex()));
        if (!edit) {
            d.problems << QStringLiteral("no number-pad field");
            d.click(dlg, "btClose");
            return;
        }
        edit->button(0)->click();
        seen = d.rows(dlg);
        editorText = edit->text();
        d.click(dlg, "btClose");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(seen, QStringList({"8.45/0///", "8.01/0.5/0.440/0.500/0.880"}));
    QCOMPARE(editorText, QStringLiteral("8.01"));
    QCOMPARE(a.titration, QStringLiteral("8.45\r\n0\r\n0\r\n^8.01\r\n0.5\r\n0.880\r\n^"));
}

void TestTitrationWindows::loadsPackedTextAndImports()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("titration.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pH\tVolume\r\n\r\n8.1\t0\r\n7.9\t5\tx\r\n");
    f.close();

    Driver d;
    QStringList loaded;
    QStringList imported;
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        loaded = d.rows(dlg);
        brixtest::answerFileDialog(file);
        d.trigger(dlg, "IMPORT1");
        imported = d.rows(dlg);
        d.click(dlg, "btClose");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(loaded, QStringList({"8.45/0///", "8.21/0.5/0.240/0.500/0.480"}));
    QCOMPARE(imported, QStringList({"8.1/0///"}));
    QCOMPARE(a.titration, QStringLiteral("8.1\r\n0\r\n0\r\n^"));
}

void TestTitrationWindows::granEndPoint()
{
    Driver d;
    QString label;
    QString r;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        if (auto* l = d.find<QLabel>(dlg, "Label9"))
            label = l->text();
        if (auto* e = d.find<QLineEdit>(dlg, "edR"))
            r = e->text();
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.titration = kGranRows;
    a.sampVol = QStringLiteral(" 100 ");
    a.bicarb = 2;
    a.titrator = QStringLiteral("burette");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(label, QStringLiteral("End Point Acid Vol."));
    QCOMPARE(r, QStringLiteral("99.41"));
    QCOMPARE(a.endpoint, QStringLiteral("0.85"));
    QCOMPARE(a.sampVol, QStringLiteral("100"));
    QCOMPARE(a.titration, QStringLiteral("7\r\n0\r\n^4.5\r\n1\r\n^4\r\n1.5\r\n^3.7\r\n2\r\n^"));
    QCOMPARE(a.phStart, QStringLiteral("7"));
    QCOMPARE(a.phEnd, QStringLiteral("3.7"));
    QCOMPARE(a.bicarb, 2);
    QCOMPARE(a.carb, 42);
    QCOMPARE(a.unused, QStringLiteral("untouched"));
    QCOMPARE(a.titrator, QStringLiteral("burette"));
}

void TestTitrationWindows::granEmptyTableAndTrackBar()
{
    Driver d;
    brixtest::MessageRecorder answers;
    QStringList seen;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        seen = d.rows(dlg);
        if (auto* bar = d.find<QSlider>(dlg, "TrackBar1"))
            bar->setValue(1);
        d.click(dlg, "btClose");
    });
    GranArgs a;
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(seen, QStringList({"/0"}));
    QCOMPARE(answers.texts(), QStringList({"Sample Volume must be greater than zero!"}));
    QCOMPARE(a.titrator, QStringLiteral("digital"));
    QCOMPARE(a.phStart, QString());
    QCOMPARE(a.phEnd, QString());
    QCOMPARE(a.endpoint, QString());
    QCOMPARE(a.titration, QStringLiteral("\r\n0\r\n^"));
}

void TestTitrationWindows::granLastEditOnClose()
{
    // A fifth reading typed and not confirmed before CLOSE counts in the table and the fit.
    Driver d;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        view->setCurrentIndex(view->model()->index(3, 0));
        QApplication::processEvents();
        d.key(Qt::Key_Return);
        d.keys(QStringLiteral("2.5"));
        d.key(Qt::Key_Return);
        d.keys(QStringLiteral("3.5"));
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.titration = kGranRows;
    a.sampVol = QStringLiteral("100");
    a.bicarb = 2;
    a.titrator = QStringLiteral("burette");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(a.titration, QStringLiteral("7\r\n0\r\n^4.5\r\n1\r\n^4\r\n1.5\r\n^3.7\r\n2\r\n^3.5\r\n2.5\r\n^"));
    QCOMPARE(a.phEnd, QStringLiteral("3.5"));
    QVERIFY(a.endpoint != QLatin1String("0.85"));
}

// The Gran window's sample volume is typed as it stands and marked red while it is no number; it goes
// back as typed, for the alkalinity form to mark and refuse.
void TestTitrationWindows::granSampleVolume_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marked");
    QTest::newRow("comma") << "3,5" << true;
    QTest::newRow("letter") << "12x" << true;
    QTest::newRow("over-long") << QString(400, QLatin1Char('9')) << true;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("number") << "100" << false;
}

void TestTitrationWindows::granSampleVolume()
{
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    Driver d;
    brixtest::MessageRecorder answers;
    bool red = !marked;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        auto* vol = d.find<brix::ui::ButtonEdit>(dlg, "SampleVol");
        if (!vol)
            return;
        vol->lineEdit()->setFocus(Qt::OtherFocusReason);
        vol->lineEdit()->selectAll();
        QTest::keyClick(vol->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(vol->lineEdit(), typed);
        red = vol->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.sampVol = QStringLiteral("50");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(red, marked);
    QCOMPARE(a.sampVol, typed);
}

void TestTitrationWindows::tableColumnsFitTheirContent_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("inflection point") << "TIETitrationform";
    QTest::newRow("Gran") << "Tgrantitrationform";
}

void TestTitrationWindows::tableColumnsFitTheirContent()
{
    // The pH column is as wide as its readings; the columns fill the table at opening, at the
    // window's smallest and when it is made wider, the extra room going to the last reading column
    // while the delete buttons keep their size at the right edge.
    QFETCH(QString, window);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList problems;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return d.click(dlg, "btClose");
        QHeaderView* header = view->horizontalHeader();
        const int deleteColumn = view->model()->columnCount() - 1;
        const auto look = [&](const QString& when) {
            QApplication::processEvents();
            const int phNeed = qMax(header->sectionSizeHint(0), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0));
            if (header->sectionSize(0) > phNeed + 8)
                problems << QStringLiteral("%1: the pH column is %2 px for readings of %3").arg(when).arg(header->sectionSize(0)).arg(phNeed);
            if (header->length() < view->viewport()->width() - 1)
                problems << QStringLiteral("%1: the columns take %2 of %3 px").arg(when).arg(header->length()).arg(view->viewport()->width());
            if (header->sectionSize(deleteColumn) > qMax(header->sectionSizeHint(deleteColumn), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(deleteColumn)) + 8)
                problems << QStringLiteral("%1: the delete column is %2 px").arg(when).arg(header->sectionSize(deleteColumn));
            for (int c = 0; c < deleteColumn; ++c)
                if (header->sectionSize(c) < header->sectionSizeHint(c) - 1)
                    problems << QStringLiteral("%1: \"%2\" is cut").arg(when, view->model()->headerData(c, Qt::Horizontal).toString());
        };
        look(QStringLiteral("opened"));
        brixtest::keepShot(dlg, QStringLiteral("titration-opened-") + window);
        dlg->resize(dlg->width() + 400, dlg->height());
        look(QStringLiteral("wider"));
        dlg->resize(dlg->minimumSize());
        look(QStringLiteral("smallest"));
        brixtest::keepShot(dlg, QStringLiteral("titration-smallest-") + window);
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    ieArgs.titration = kIeExample;
    GranArgs granArgs;
    granArgs.titration = kGranRows;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(TestTitrationWindows)
#include "test_titration_windows.moc"
