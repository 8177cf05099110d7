// Field meters and their probes: the meter list and editor, the probe list and editor, driven the way a
// user would through their controls on the modal dialog in front.

#include "brix7mainformsrc.h"
#include "common/entries/Camvet.h"
#include "common/entries/Pennick.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::Params;

namespace {

// Adds readers for the grids, the family tab bar and the trees of the meter and probe dialogs,
// plus a row picker. Lookups go by object name through the inherited find. A missing widget gives
// an empty or negative answer instead of stopping the test. A text the grid lacks is added to
// problems. Every test checks problems is empty after its entry point returns.
class Driver : public brixtest::DialogDriver {
public:
    // The texts of `column` of a grid's rows, the current one marked with "*".
    QStringList rows(QDialog* dlg, const char* grid, int column)
    {
        QStringList r;
        // A grid that is not found leaves the list empty. With no current row the view's row is
        // -1, so no text gets a star. For example, rows SC-9, PH-2, NONE-5 with row 1 current read
        // back as "SC-9", "*PH-2", "NONE-5".
        if (auto* view = find<QTableView>(dlg, grid))
            for (int i = 0; i < view->model()->rowCount(); ++i)
                r << (view->currentIndex().row() == i ? QStringLiteral("*") : QString())
                         + view->model()->index(i, column).data().toString();
        return r;
    }
    // Makes current the first row whose text in column equals text exactly, so surrounding spaces
    // count, as in " A-1 ". A missing grid returns quietly. A missing text is added to problems so
    // the test goes on and reports it at its problems check.
    void pick(QDialog* dlg, const char* grid, int column, const QString& text)
    {
        auto* view = find<QTableView>(dlg, grid);
        if (!view)
            return;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            if (view->model()->index(i, column).data().toString() == text) {
                // Going through the view's current index, as a click would, lets whatever the
                // dialog does on a change of current row run, such as the sensor tree the tests
                // then read.
                view->setCurrentIndex(view->model()->index(i, column));
                return;
            }
        problems << QStringLiteral("%1 does not list %2").arg(QLatin1String(grid), text);
    }
    // The texts of the viewSel tabs in their order. The list is empty when the dialog has no such
    // bar, which the unknown family case expects.
    QStringList tabs(QDialog* dlg)
    {
        QStringList t;
        if (auto* bar = find<QTabBar>(dlg, "viewSel"))
            for (int i = 0; i < bar->count(); ++i)
                t << bar->tabText(i);
        return t;
    }
    // A missing tree answers -1, so it cannot pass for an empty tree that answers 0.
    int treeRows(QDialog* dlg, const char* tree)
    {
        auto* t = find<QTreeWidget>(dlg, tree);
        return t ? t->topLevelItemCount() : -1;
    }
};

// Grid columns as the lists read them.
constexpr int kMeterSerNo = 1;
// Both grids keep their readable identity in column 1. rows, pick and the double click in
// pickerKeys all address this column.
constexpr int kProbeName = 1;

// Families and parameters of the test's own, listed after the shipped families: a conductance and a pH
// family with one parameter each, and a turbidity family without parameters.
const char* const kFamilies =
    "INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc_short, parm_fam_cd_desc, parm_fam_cd_sort) VALUES "
    "  ('zsc', 'ZSC', 'ZED CONDUCTANCE', 901), ('zph', 'ZPH', 'ZED PH', 902), ('ztu', 'ZTU', 'ZED TURBIDITY', 903);"
    "INSERT INTO parm (parm_cd, parm_nm, parm_ds, parm_unt_tx) VALUES ('91095', 'ZED CONDUCTANCE', 'Zed conductance', 'uS/cm'), "
    "  ('91400', 'ZED PH', 'Zed pH', 'std units');"
    "INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) VALUES ('91095', 'zsc'), ('91400', 'zph');"
    "INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd) VALUES ('91095', 'zsc'), ('91400', 'zph');";

// The program folder of one test with a fresh database and the test's families.
struct Program {
    // Owns the temporary program folder whose database the entry points open.
    brixtest::TempProgram program;
    // Connection to that database, used to seed rows before a dialog opens and to check them after
    // it closes.
    Connection db;
    // On a failed makeDatabase, QVERIFY marks the test failed and returns from the constructor. db
    // then stays default and the families script is not run.
    Program()
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        // Run for every Program, so each such test has the zsc, zph and ztu families and the
        // parameters 91095 and 91400 that most tests fit probes with.
        db.execScript(QString::fromLatin1(kFamilies));
    }
};

// Drops every '&', so a caption such as "&Add Meter" compares as "Add Meter". The argument is
// taken by value, so the caller's text is untouched.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Inserts the meter with favorite 0 and answers its new id from lastInsertId. A comment row is
// added only for a non-null comment. QString() adds none, while an empty but non-null text would
// add an empty comment.
int addMeter(const Connection& db, const QString& serNo, const QString& name, const QString& comment = QString())
{
    db.exec(QStringLiteral("INSERT INTO lu_meter (meter_ser_no, meter_nm, favorite) VALUES (:s, :n, 0)"),
            {{QStringLiteral("s"), serNo}, {QStringLiteral("n"), name}});
    const int id = int(db.lastInsertId());
    if (!comment.isNull())
        db.exec(QStringLiteral("INSERT INTO lu_meter_cm (meter_id, meter_cm_tx) VALUES (:m, :c)"),
                {{QStringLiteral("m"), id}, {QStringLiteral("c"), comment}});
    return id;
}

// Answers the new probe_id. The method is bound as given, so tests that need a NULL method code
// set it with their own UPDATE afterwards.
int addProbe(const Connection& db, const QString& name, const QString& parm, const QString& meth = QString())
{
    db.exec(QStringLiteral("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES (:n, :p, :m)"),
            {{QStringLiteral("n"), name}, {QStringLiteral("p"), parm}, {QStringLiteral("m"), meth}});
    return int(db.lastInsertId());
}

// A plain insert of one meter–probe link. Nothing here stops the same pair being linked twice; the
// editor's own refusals are what the tests exercise.
void fit(const Connection& db, int meter, int probe)
{
    db.exec(QStringLiteral("INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES (:m, :p)"),
            {{QStringLiteral("m"), meter}, {QStringLiteral("p"), probe}});
}

// A meter list opens within the screen, its title, captions and buttons whole, as wide as its meters'
// names and the current meter's sensor lines need to show whole, and no wider.
QStringList meterListProblems(QWidget* list)
{
    // An empty list means every check passed. Each checker adds its own messages, which the tests
    // join into their failure text.
    return brixtest::windowFitProblems(list) + brixtest::pickerWidthProblems(list)
           + brixtest::listWidthProblems(list, 40, true) + brixtest::cutTextProblems(list);
}

// A NULL or non-numeric result converts to 0. It also serves to read any single integer, such as
// the probe_id in addFitAndSelect.
int count(const Connection& db, const QString& sql, const Params& p = {})
{
    return db.scalar(sql, p).toInt();
}

// Loads the library and calls its meter picker with the family and the caller's meter id. When the
// entry is not found it answers 1234, which is neither 0 nor -1, so every comparison against the
// dialog's answers fails.
int selectMeter(const QString& family, int* meterId)
{
    brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
    auto fn = lib.entry<select_qwfield_meter_t>("select_qwfield_meter");
    return fn ? fn(family, meterId) : 1234;
}

// Opens the upkeep list of every family through the library's entry. The tests expect -1 when it
// is left by CLOSE and 0 when left by Escape.
int showMeters()
{
    brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
    auto fn = lib.entry<show_field_meters_t>("show_field_meters");
    return fn ? fn() : 1234;
}

// Calls the probe picker for a meter with the caller's probe id. As with the meter helpers, a
// missing entry answers 1234.
int getProbe(int meterId, int* probeId)
{
    brix::Library lib(QStringLiteral("Pennick.dll"), QStringLiteral("Unable to Load  Pennick.dll"));
    auto fn = lib.entry<get_meter_probe_t>("get_meter_probe");
    return fn ? fn(meterId, probeId) : 1234;
}

}  // namespace

// Each private slot is one test run by Qt Test. A slot ending in _data supplies the rows of the
// slot of the same name. Every test first registers handlers on a Driver for the dialogs it
// expects, then calls one of the entry helpers. The handlers act on each dialog while it is up and
// copy what they saw into locals. The test compares those locals after the helper returns.
class TestMeters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function. It closes the connections so none outlives the
    // temporary database of the test that opened it.
    void cleanup() { brix::db::closeAllConnections(); }

    // Each library is found by the names its callers spell and has every entry they look up.
    void entriesByTheCallersNames_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::newRow("launcher") << "Camvet.dll" << "show_field_meters";
        QTest::newRow("parameter forms") << "Camvet.dll" << "select_qwfield_meter";
        // The library name without ".dll" must still resolve to the same entry.
        QTest::newRow("without the ending") << "Camvet" << "select_qwfield_meter";
        QTest::newRow("meter editor") << "Pennick.dll" << "get_meter_probe";
    }
    void entriesByTheCallersNames()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
        // A non-null symbol means the entry is exported under exactly the name its callers spell.
        QVERIFY(lib.symbol(entry.toLatin1().constData()) != nullptr);
    }

    // The launcher's CONFIGURE METERS opens the upkeep list of every family, hidden behind it.
    void launcherOpensTheMeterList()
    {
        // Uses TempProgram directly without the test's families, since only the caption, the
        // panels and the launcher's visibility are checked.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // The launcher is shown so that its hiding while the list is up, and its return
        // afterwards, can be observed.
        TBrix7MainForm launcher;
        launcher.show();
        brixtest::MessageRecorder boxes;
        Driver d;
        QString caption;
        bool closeOnly = false, launcherHidden = false;
        // The handler records the state while the list is up. launcherHidden is read here because
        // after CLOSE the launcher is visible again, as the last check shows.
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            caption = list->windowTitle();
            // The upkeep list shows the close panel and not the select panel, since nothing is
            // chosen from it.
            closeOnly = d.shown(list, "closePanel") && !d.shown(list, "selectPanel");
            launcherHidden = !launcher.isVisible();
            d.click(list, "btClose");
        });
        auto* button = launcher.findChild<QPushButton*>(QStringLiteral("btconfiguremeters"));
        QVERIFY(button);
        // QTRY_VERIFY polls the condition while processing events, up to Qt Test's default
        // timeout, so a launcher that connects late does not fail the click.
        QTRY_VERIFY(button->isEnabled());  // once the launcher has connected to the database
        // The list runs during this click, and the handler above closes it before the click
        // returns.
        button->click();
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(caption, QStringLiteral("FIELD METERS"));
        QVERIFY(closeOnly);
        QVERIFY(launcherHidden);
        // Together with launcherHidden, this shows the launcher is hidden while the list is up and
        // shown again after.
        QVERIFY(launcher.isVisible());
    }

    // The list of the caller's family, or of all families with a tab per family that has probes; a
    // meter without probes shows only under "All". An empty list offers nothing to choose.
    void familyLists_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lastTabRows");
        const QStringList all{"ZED CONDUCTANCE", "ZED PH"};
        // The caller's meter id is PH-2's, so it is the current row. NONE-5 has no probe, so it is
        // listed only under All. The last tab, ZED PH, lists only PH-2.
        QTest::newRow("all") << "" << "FIELD METERS" << (QStringList{"All"} + all) << QStringList{"SC-9", "*PH-2", "NONE-5"}
                             << QStringList{"*PH-2"};
        // A family of " _ANY_ " with its spaces gives the same list as an empty family.
        QTest::newRow("_ANY_") << " _ANY_ " << "FIELD METERS" << (QStringList{"All"} + all)
                               << QStringList{"SC-9", "*PH-2", "NONE-5"} << QStringList{"*PH-2"};
        QTest::newRow("pH") << "zph" << "ZED PH FIELD METERS" << QStringList{"ZED PH"} << QStringList{"*PH-2"}
                            << QStringList{"*PH-2"};
        // A family with no meters still gets its own tab and caption, but no rows. The Select
        // button is then disabled, as the last check derives from the empty rows.
        QTest::newRow("family without meters") << "ztu" << "ZED TURBIDITY FIELD METERS" << QStringList{"ZED TURBIDITY"}
                                               << QStringList{} << QStringList{};
        // A family code unknown to the database gets the mixed-case caption and no tab bar at all.
        QTest::newRow("unknown family") << "zz" << "Field Meters" << QStringList{} << QStringList{} << QStringList{};
    }
    void familyLists()
    {
        QFETCH(QString, family);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, lastTabRows);
        Program p;
        const Connection& db = p.db;
        const int sc = addMeter(db, "SC-9", "Conductivity");
        const int ph = addMeter(db, "PH-2", "pH meter");
        addMeter(db, "NONE-5", "Bare");
        fit(db, sc, addProbe(db, "C1", "91095"));
        fit(db, ph, addProbe(db, "P1", "91400"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shownCaption;
        QStringList shownTabs, shownRows, tabRows;
        bool selectEnabled = true;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            shownCaption = list->windowTitle();
            shownTabs = d.tabs(list);
            shownRows = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            selectEnabled = d.enabled(list, "btSelectMeter");
            d.click(list, "btSelectMeter");  // does nothing on an empty list
            // Moves to the last tab. Without a tab bar, as for the unknown family, tabRows is
            // simply the same grid read again.
            if (auto* bar = d.find<QTabBar>(list, "viewSel"))
                bar->setCurrentIndex(bar->count() - 1);
            tabRows = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            d.click(list, "btcancel");
        });
        // The list opens on the caller's meter, which is why PH-2 carries the star. Leaving by
        // Cancel must leave this id unchanged.
        int meterId = ph;
        QCOMPARE(selectMeter(family, &meterId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(meterId, ph);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(shownRows, rows);
        QCOMPARE(tabRows, lastTabRows);
        // The Select button is enabled exactly when the list has rows.
        QCOMPARE(selectEnabled, !rows.isEmpty());
    }

    // A sensor line of the list is the method's name and the unit in brackets, a bar, then the parameter
    // and method codes in brackets; a value the database leaves empty is empty text, its brackets and
    // separators kept.
    void sensorLinesAreReadable_data()
    {
        QTest::addColumn<QString>("parm");
        QTest::addColumn<QString>("meth");
        QTest::addColumn<QString>("line");
        // Method name, then the unit in brackets, a bar, then the parameter and method codes. A
        // missing method leaves nothing before the unit's bracket and nothing after the slash.
        QTest::newRow("full row") << "00400" << "PH001" << "Electrode, field meter(std units)|(00400/PH001)";
        QTest::newRow("no method") << "00400" << "" << "(std units)|(00400/)";
        QTest::newRow("method") << "00010" << "THM01" << "Thermistor(deg C)|(00010/THM01)";
        QTest::newRow("no unit") << "99119" << "" << "()|(99119/)";
        QTest::newRow("no unit, a method") << "99119" << "THM01" << "Thermistor()|(99119/THM01)";
    }
    void sensorLinesAreReadable()
    {
        QFETCH(QString, parm);
        QFETCH(QString, meth);
        QFETCH(QString, line);
        Program p;
        // The "no unit" rows rely on parameter 99119 in the database; this gives it a NULL unit,
        // so its brackets show empty.
        p.db.exec(QStringLiteral("UPDATE parm SET parm_nm = 'Sulfide sniff test', parm_unt_tx = NULL WHERE parm_cd = '99119'"));
        const int probe = addProbe(p.db, "S1", parm, meth);
        // An empty method is stored as NULL rather than as empty text, so the line shows how the
        // list renders a method the database leaves empty.
        if (meth.isEmpty())
            p.db.exec(QStringLiteral("UPDATE lu_probe SET meth_cd = NULL WHERE probe_id = :p"), {{QStringLiteral("p"), probe}});
        // The probe must be fitted to a meter, since the list's sensor lines are those of the
        // current meter.
        fit(p.db, addMeter(p.db, "M-1", "Sonde"), probe);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            // Reads column 1 of the first sensor line. shown stays empty if the tree is missing or
            // has no lines, and the comparison then fails.
            if (auto* sensors = d.find<QTreeWidget>(list, "sensorGrid"); sensors && sensors->topLevelItemCount() > 0)
                shown = sensors->topLevelItem(0)->text(1);
            // The screenshot name comes from the data tag with spaces turned into hyphens and
            // commas removed. For example, "no unit, a method" becomes
            // "sensor-line-no-unit-a-method".
            brixtest::keepShot(list, QStringLiteral("sensor-line-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')));
            d.click(list, "btClose");
        });
        // -1 because the list is left by CLOSE.
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, line);
    }

    // Another tab reads its meters and their sensors from the top: the first meter is current, with its
    // sensor rows, whichever meter was current before and though it is listed under the new tab too.
    void tabChangeStandsOnTheFirstMeter_data()
    {
        QTest::addColumn<QString>("from");  // the tab the meter is picked on
        QTest::addColumn<QString>("meter");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("rows");  // the current one marked "*"
        QTest::addColumn<QStringList>("sensors");
        // Expected sensor lines of the probes fitted below. They have no method, so each ends in
        // "/)".
        const QString sc = QStringLiteral("(uS/cm)|(91095/)");
        const QString ph = QStringLiteral("(std units)|(91400/)");
        // Under a family tab the rows come in serial-number order, and under All in the order the
        // meters were added. The star is always on the first row, whichever meter was picked
        // before the change.
        QTest::newRow("All to a family") << "All" << "Z-1" << "ZED PH" << QStringList{"*B-2", "C-4", "Z-1"}
                                         << QStringList{ph};
        QTest::newRow("a family to All") << "ZED PH" << "C-4" << "All" << QStringList{"*Z-1", "B-2", "A-3", "C-4"}
                                         << QStringList{sc, ph};
        QTest::newRow("a family to another") << "ZED PH" << "Z-1" << "ZED CONDUCTANCE" << QStringList{"*A-3", "Z-1"}
                                             << QStringList{sc};
    }
    void tabChangeStandsOnTheFirstMeter()
    {
        QFETCH(QString, from);
        QFETCH(QString, meter);
        QFETCH(QString, to);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sensors);
        Program p;
        const Connection& db = p.db;
        // Z-1 carries both probes, so it is listed under both family tabs. B-2 and C-4 carry only
        // the pH probe, and A-3 only the conductance probe.
        const int scProbe = addProbe(db, "C1", "91095");
        const int phProbe = addProbe(db, "P1", "91400");
        const int z = addMeter(db, "Z-1", "Both");
        fit(db, z, scProbe);
        fit(db, z, phProbe);
        fit(db, addMeter(db, "B-2", "pH one"), phProbe);
        fit(db, addMeter(db, "A-3", "Conductance"), scProbe);
        fit(db, addMeter(db, "C-4", "pH two"), phProbe);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString picked;
        QStringList shownRows, shownSensors;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            auto* bar = d.find<QTabBar>(list, "viewSel");
            // Selects the tab whose text matches. An unmatched text leaves the current tab as it
            // was. Since the loop does not stop, the last of two equal texts would win.
            const auto select = [&](const QString& tab) {
                for (int i = 0; bar && i < bar->count(); ++i)
                    if (bar->tabText(i) == tab)
                        bar->setCurrentIndex(i);
            };
            select(from);
            d.pick(list, "fieldmeterGrid", kMeterSerNo, meter);
            // The starred row right after picking. It proves the pick took effect on the from tab
            // before the change; an empty value means no row was current.
            picked = d.rows(list, "fieldmeterGrid", kMeterSerNo).filter(QStringLiteral("*")).value(0);
            select(to);
            shownRows = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            if (auto* tree = d.find<QTreeWidget>(list, "sensorGrid"))
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    shownSensors << tree->topLevelItem(i)->text(1);
            d.click(list, "btClose");
        });
        // -1 because the list is left by CLOSE.
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(picked, QStringLiteral("*") + meter);
        QCOMPARE(shownRows, rows);
        QCOMPARE(shownSensors, sensors);
    }

    // Made as small as it goes, the picker still shows every family tab and every button whole.
    void pickerKeepsTabsAndButtonsWhole()
    {
        Program p;
        const int meter = addMeter(p.db, "SONDE-1", "Multi-parameter sonde");
        // Four probes named after their parameter codes are fitted to one meter. The meter is
        // therefore listed under the family tab of every code that has one.
        for (const char* parm : {"00010", "00400", "00300", "91095"})
            fit(p.db, meter, addProbe(p.db, QLatin1String(parm), QLatin1String(parm)));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList cut;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            brixtest::keepShot(list, QStringLiteral("meter-picker-opened"));
            // resize cannot go below the dialog's minimum size, so this makes it as small as it
            // allows. processEvents lets the layout settle before anything is measured.
            list->resize(1, 1);
            QApplication::processEvents();
            brixtest::keepShot(list, QStringLiteral("meter-picker-smallest"));
            if (auto* tabs = d.find<QTabBar>(list, "viewSel"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (!tabs->rect().contains(tabs->tabRect(i)))
                        cut << tabs->tabText(i);
            for (QPushButton* b : list->findChildren<QPushButton*>())
                if (b->isVisible() && (b->width() < b->sizeHint().width() || !list->rect().contains(b->geometry().translated(b->parentWidget()->mapTo(list, QPoint())))))
                    cut << b->text();
            d.click(list, "btcancel");
        });
        int id = 0;
        // An empty family opens the list of all families, with a tab for each.
        QCOMPARE(selectMeter(QString(), &id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // Each picker opens wide enough for its title, its column captions and its usual rows, with no column
    // behind a scroll bar, and no wider; the meter list as wide as its longest name needs, which shows
    // whole.
    void pickersOpenAtTheirWidth_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("family");
        QTest::newRow("all meters") << "meters" << "";
        QTest::newRow("pH meters") << "meters" << "zph";
        QTest::newRow("conductance meters") << "meters" << "zsc";
        QTest::newRow("probes") << "probes" << "";
    }
    void pickersOpenAtTheirWidth()
    {
        QFETCH(QString, picker);
        QFETCH(QString, family);
        Program p;
        const int ph = addMeter(p.db, "PH-2", "pH meter");
        const int sc = addMeter(p.db, "SC-9", "Conductivity");
        // The long name and the five pocket meters give the list several rows and one name wider
        // than usual to size against.
        const int sonde = addMeter(p.db, "SONDE-7", "Sonde of the north district field office, water-quality section, unit 7");
        for (int i = 0; i < 5; ++i)
            addMeter(p.db, QStringLiteral("PH-1%1").arg(i), QStringLiteral("pH pocket meter %1").arg(i));
        fit(p.db, ph, addProbe(p.db, "PH-PROBE-0001", "91400"));
        fit(p.db, sc, addProbe(p.db, "SC-PROBE-17", "91095"));
        fit(p.db, sonde, addProbe(p.db, "SONDE-PH", "91400"));
        const bool meters = picker == QLatin1String("meters");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        // The handler is registered for the meter picker or the probe picker. Each has its own
        // cancel button: btcancel for meters, cxButton3 for probes.
        d.when(meters ? QStringLiteral("TMeterSrchform") : QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            unfit = meters ? meterListProblems(list) : brixtest::openingSizeProblems(list);
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("wide-") + QString::fromLatin1(QTest::currentDataTag()));
            d.click(list, meters ? "btcancel" : "cxButton3");
        });
        int id = 0;
        // Both pickers are left by their cancel buttons and answer 0. The probe picker is opened
        // for the sonde, whose probe is fitted above.
        QCOMPARE(meters ? selectMeter(family, &id) : getProbe(sonde, &id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // Each meter list opens at its width: its title whole (a family's caption is long), no wider than its
    // columns need, a meter's serial number, name and sensor lines whole; the focus on the list, or on
    // "Add New Meter" when there is nothing to choose.
    void meterListsOpenWhole_data()
    {
        QTest::addColumn<QString>("family");  // "upkeep": the launcher's list of every family
        QTest::addColumn<bool>("withMeter");
        QTest::addColumn<bool>("withSensors");
        QTest::addColumn<QString>("name");
        QTest::newRow("upkeep list") << "upkeep" << true << true << "Multi-parameter sonde, north office";
        QTest::newRow("all families") << "" << true << true << "Multi-parameter sonde, north office";
        QTest::newRow("conductance") << "sc" << true << true << "Multi-parameter sonde, north office";
        QTest::newRow("dissolved oxygen") << "do" << true << true << "Multi-parameter sonde, north office";
        QTest::newRow("alkalinity") << "alk" << true << true << "Multi-parameter sonde, north office";
        QTest::newRow("conductance, no meter") << "sc" << false << false << "Multi-parameter sonde, north office";
        QTest::newRow("barometric pressure, no meter") << "bp" << false << false << "Multi-parameter sonde, north office";
        QTest::newRow("conductance, short name") << "sc" << true << true << "SC 3";
        QTest::newRow("acid neutralizing capacity, no meter") << "anc" << false << false << "";
        QTest::newRow("empty upkeep list") << "upkeep" << false << false << "Multi-parameter sonde, north office";
        QTest::newRow("upkeep list, meter without sensors") << "upkeep" << true << false << "Multi-parameter sonde, north office";
        QTest::newRow("all families, meter without sensors") << "" << true << false << "Multi-parameter sonde, north office";
    }
    void meterListsOpenWhole()
    {
        QFETCH(QString, family);
        QFETCH(bool, withMeter);
        QFETCH(bool, withSensors);
        QFETCH(QString, name);
        Program p;
        // A name under 10 characters gets the short serial "S3". For example, "SC 3", of 4
        // characters, pairs with "S3" rather than the long serial.
        const QString serNo = name.size() < 10 ? QStringLiteral("S3") : QStringLiteral("SONDE-NORTH-0042");
        if (withMeter) {
            const int meter = addMeter(p.db, serNo, name);
            // The loop runs in either case but fits probes only with withSensors. withMeter alone
            // therefore leaves a meter without sensor lines.
            for (const char* parm : {"00010", "00095", "00300", "39086"})
                if (withSensors)
                    fit(p.db, meter, addProbe(p.db, QLatin1String(parm), QLatin1String(parm)));
        }
        // "upkeep" is not a family code. It selects showMeters instead of the family picker.
        const bool upkeep = family == QLatin1String("upkeep");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        QString focus, title;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            title = list->windowTitle();
            unfit = meterListProblems(list);
            // The focused widget's object name, or empty when nothing has focus. It is compared
            // with the grid or the add button at the end.
            focus = list->focusWidget() ? list->focusWidget()->objectName() : QString();
            if (auto* view = d.find<QTableView>(list, "fieldmeterGrid"); view && view->model()->rowCount() > 0) {
                const QHeaderView* header = view->horizontalHeader();
                for (int c = 0; c < header->count(); ++c) {
                    const QString text = view->model()->index(0, c).data().toString();
                    // A visible column of the first row needs its text's width plus 8 px. For
                    // example, a cell text of 95 px needs 103, so a column of 100 px is reported.
                    const int need = view->fontMetrics().horizontalAdvance(text) + 8;
                    if (!header->isSectionHidden(c) && header->sectionSize(c) < need)
                        unfit << QStringLiteral("column %1 is %2 px, \"%3\" needs %4").arg(c).arg(header->sectionSize(c)).arg(text).arg(need);
                }
            }
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("meters-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')));
            // Escape leaves both kinds of list without choosing, so both entry points answer 0.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        int id = 0;
        QCOMPARE(upkeep ? showMeters() : selectMeter(family, &id), 0);  // left by Escape, not CLOSE or SELECT METER
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(title + QStringLiteral(": ") + unfit.join("; ")));
        // With a meter the focus is on the grid. With nothing to choose it is on "Add New Meter".
        QCOMPARE(focus, withMeter ? QStringLiteral("fieldmeterGrid") : QStringLiteral("btNEW"));
    }

    // A meter is chosen by its name and its sensors: where the screen has room, the list shows every
    // meter's name and the current meter's sensor lines whole, a name of forty-odd characters as well
    // as the short ones, and so does the meter's editor, its entries and its sensor lines.
    void longNamesShowWhole_data()
    {
        QTest::addColumn<QString>("family");  // "upkeep": the launcher's list of every family
        QTest::addColumn<bool>("longSensors");  // the parameters named in full; else by their short names
        QTest::newRow("upkeep list") << "upkeep" << true;
        QTest::newRow("all families") << "" << true;
        QTest::newRow("conductance meters") << "zsc" << true;
        QTest::newRow("upkeep list, short sensor lines") << "upkeep" << false;
        QTest::newRow("conductance meters, short sensor lines") << "zsc" << false;
    }
    void longNamesShowWhole()
    {
        QFETCH(QString, family);
        QFETCH(bool, longSensors);
        Program p;
        if (longSensors) {
            // Both the name and the description get the long text, so the sensor lines are long
            // whichever of the two they show.
            p.db.exec(QStringLiteral("UPDATE parm SET parm_nm = :t, parm_ds = :t WHERE parm_cd = '91095'"),
                      {{QStringLiteral("t"), QStringLiteral("Specific conductance, water, unfiltered, field, microsiemens per centimeter at 25 degrees Celsius")}});
            p.db.exec(QStringLiteral("UPDATE parm SET parm_nm = :t, parm_ds = :t WHERE parm_cd = '91400'"),
                      {{QStringLiteral("t"), QStringLiteral("pH, water, unfiltered, field, standard units, combination electrode")}});
        }
        const int sonde = addMeter(p.db, "FM-2000-SONDE-0001", "Fieldmaster Multiparameter Sonde Long Name 2000");
        // A long manufacturer and model fill the editor's entries, which are checked for cut text
        // below.
        p.db.exec(QStringLiteral("UPDATE lu_meter SET meter_mfg_nm = 'Fieldmaster Instruments of the Lower Wendle Valley', "
                                 "meter_model_no = 'Multiparameter Sonde 2000, optical series' WHERE meter_id = :m"),
                  {{QStringLiteral("m"), sonde}});
        const int sc = addMeter(p.db, "SC-9", "Conductivity");
        const int ph = addMeter(p.db, "PH-2", "pH meter");
        fit(p.db, sonde, addProbe(p.db, "SC-PROBE-17", "91095"));
        fit(p.db, sonde, addProbe(p.db, "PH-PROBE-1", "91400"));
        fit(p.db, sc, addProbe(p.db, "SC-PROBE-18", "91095"));
        fit(p.db, ph, addProbe(p.db, "PH-PROBE-2", "91400"));
        const bool upkeep = family == QLatin1String("upkeep");
        // The data tag with spaces turned into hyphens and commas removed, used in each screenshot
        // name of this row.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            unfit << meterListProblems(list);
            brixtest::keepShot(list, QStringLiteral("meters-long-") + tag);
            // Every meter in turn: its sensor lines whole too.
            if (auto* view = d.find<QTableView>(list, "fieldmeterGrid"))
                for (int r = view->model()->rowCount() - 1; r >= 0; --r) {
                    view->setCurrentIndex(view->model()->index(r, kMeterSerNo));
                    unfit << brixtest::cutTextProblems(list);
                }
            brixtest::keepShot(list, QStringLiteral("meters-long-") + tag + QStringLiteral("-first-row-again"));
            // Registered before bteditMeter is clicked, so the editor opened by that click is
            // handled here. It is left by Escape with nothing typed.
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                unfit << brixtest::windowFitProblems(editor) + brixtest::cutTextProblems(editor);
                brixtest::keepShot(editor, QStringLiteral("meter-editor-long-") + tag);
                QTest::keyClick(editor, Qt::Key_Escape);
            });
            d.pick(list, "fieldmeterGrid", kMeterSerNo, QStringLiteral("FM-2000-SONDE-0001"));
            d.click(list, "bteditMeter");
            // After the editor closes, Escape leaves the list, which is why the entry point is
            // expected to answer 0.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        int id = 0;
        QCOMPARE(upkeep ? showMeters() : selectMeter(family, &id), 0);  // left by Escape, not CLOSE or SELECT METER
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // A list or editor that opened empty shows what is added to it as it would have opened with it: the
    // upkeep list a new meter's serial number and name whole, the editor every sensor line whole.
    void listsFitWhatIsAdded_data()
    {
        QTest::addColumn<bool>("probes");  // probes to fit (their families then have tabs in the list)
        QTest::newRow("no probes, no families") << false;
        QTest::newRow("three sensors fitted") << true;
    }
    void listsFitWhatIsAdded()
    {
        QFETCH(bool, probes);
        Program p;
        // The probes are only added to the database. They are fitted to the new meter through the
        // editor further on.
        if (probes)
            for (const char* parm : {"00010", "00095", "00300"})
                addProbe(p.db, QLatin1String(parm), QLatin1String(parm));
        brixtest::MessageRecorder boxes;
        Driver d;
        // Starts with a problem so the test fails if the editor's handler never runs. The handler
        // clears it once the meter is saved.
        QStringList unfit{QStringLiteral("not shown")};
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                d.type(editor, "meter_ser_no", QStringLiteral("SONDE-NORTH-0042"));
                d.type(editor, "meter_nm", QStringLiteral("Multi-parameter sonde, north office"));
                // The meter is saved first. A new meter offers no sensor buttons until it is
                // saved, as addFitAndSelect checks.
                d.click(editor, "btSaveReadings");
                unfit.clear();
                if (!probes) {
                    d.click(editor, "btClose");
                    return;
                }
                for (const char* parm : {"00010", "00095", "00300"}) {
                    // parm is copied into the handler so each round picks its own code. The probes
                    // are named after their codes, so picking by name finds them.
                    d.when(QStringLiteral("Tselectprobeform"), [&, parm](QDialog* picker) {
                        d.pick(picker, "probeGrid", kProbeName, QLatin1String(parm));
                        d.click(picker, "btClose");
                    });
                    d.click(editor, "btNEWsensor");
                }
                QApplication::processEvents();
                // Exactly three lines are expected after three fits. A missing tree is not
                // reported here.
                if (auto* sensors = d.find<QTreeWidget>(editor, "sensorGrid"); sensors && sensors->topLevelItemCount() != 3)
                    unfit << QStringLiteral("%1 sensor lines").arg(sensors->topLevelItemCount());
                unfit += brixtest::cutTextProblems(editor);
                unfit += brixtest::windowFitProblems(editor);
                brixtest::keepShotsOpenAndSmallest(editor, QStringLiteral("meter-editor-sensors-added"));
                d.click(editor, "btClose");
            });
            // The editor's handler runs during this click. The list is read after it, with the new
            // meter added.
            d.click(list, "btNEW");
            QApplication::processEvents();
            if (auto* view = d.find<QTableView>(list, "fieldmeterGrid")) {
                unfit += brixtest::cutCellProblems(view);
                // Only the meter just saved exists, so exactly one row is expected.
                if (view->model()->rowCount() != 1)
                    unfit << QStringLiteral("%1 meters listed").arg(view->model()->rowCount());
            }
            unfit += brixtest::windowFitProblems(list);
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("meters-after-adding"));
            d.click(list, "btClose");
        });
        // -1 because the list is left by CLOSE.
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The editor's sensor lines, read again after a sensor is fitted or the changes are cancelled, stand
    // on their first line, whichever line was current before.
    void editorSensorsReadAgainFromTheFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("sensor fitted") << "fit" << QStringList{};
        QTest::newRow("Cancel Changes? Yes") << "cancel" << QStringList{QStringLiteral("Cancel Changes?")};
    }
    void editorSensorsReadAgainFromTheFirst()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, boxes);
        Program p;
        const int meter = addMeter(p.db, QStringLiteral("MTR-7"), QStringLiteral("Sonde"));
        fit(p.db, meter, addProbe(p.db, QStringLiteral("SC-PROBE"), QStringLiteral("91095")));
        fit(p.db, meter, addProbe(p.db, QStringLiteral("PH-PROBE"), QStringLiteral("91400")));
        // A third probe, not fitted, that the "fit" row adds through the probe picker.
        addProbe(p.db, QStringLiteral("WT-PROBE"), QStringLiteral("00010"));
        // Answers Yes, so "Cancel Changes?" gives up the rename in the cancel row.
        brixtest::MessageRecorder recorder(QMessageBox::Yes);
        Driver d;
        int before = -1, after = -1, lines = -1;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                auto* sensors = d.find<QTreeWidget>(editor, "sensorGrid");
                if (!sensors)
                    return;
                // Makes the last of the two lines current, so before is 1. After the sensors are
                // read again, after must be 0.
                sensors->setCurrentItem(sensors->topLevelItem(sensors->topLevelItemCount() - 1));
                before = sensors->indexOfTopLevelItem(sensors->currentItem());
                if (action == QLatin1String("fit")) {
                    d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* probes) {
                        d.pick(probes, "probeGrid", kProbeName, QStringLiteral("WT-PROBE"));
                        d.click(probes, "btClose");
                    });
                    d.click(editor, "btNEWsensor");
                } else {
                    // Typing marks the editor changed, so Cancel asks its question. The fit row
                    // asks nothing, so its box list stays empty.
                    d.type(editor, "meter_nm", QStringLiteral("Sonde, renamed"));
                    d.click(editor, "btCancel");
                }
                lines = sensors->topLevelItemCount();
                after = sensors->indexOfTopLevelItem(sensors->currentItem());
                d.click(editor, "btClose");
            });
            d.pick(list, "fieldmeterGrid", kMeterSerNo, QStringLiteral("MTR-7"));
            d.click(list, "bteditMeter");
            d.click(list, "btClose");
        });
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(recorder.texts(), boxes);
        QCOMPARE(before, 1);
        // Three lines after the fit. After the cancel it is still the two the meter had.
        QCOMPARE(lines, action == QLatin1String("fit") ? 3 : 2);
        QCOMPARE(after, 0);
    }

    // The probe picker with no probe yet opens whole, its focus on "Add Sensor" rather than on a list
    // with nothing to choose.
    void emptyProbeListOpensWhole()
    {
        Program p;
        // No probe exists at all, so the picker opens with an empty grid.
        const int meter = addMeter(p.db, QStringLiteral("SONDE-NORTH-0042"), QStringLiteral("Multi-parameter sonde"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        QString focus;
        d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            unfit = brixtest::openingSizeProblems(list);
            focus = list->focusWidget() ? list->focusWidget()->objectName() : QString();
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("probes-empty"));
            QTest::keyClick(list, Qt::Key_Escape);
        });
        int id = 0;
        QCOMPARE(getProbe(meter, &id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
        QCOMPARE(focus, QStringLiteral("btNEW"));
    }

    // The meter editor opens with its edits wide enough for a meter's usual texts, its sensor buttons
    // at their natural size side by side rather than stretched from edge to edge, and every sensor line
    // whole.
    void meterEditorOpensWhole_data()
    {
        QTest::addColumn<bool>("newMeter");
        QTest::newRow("new meter") << true;
        QTest::newRow("meter with sensors") << false;
    }
    void meterEditorOpensWhole()
    {
        QFETCH(bool, newMeter);
        Program p;
        const int meter = addMeter(p.db, QStringLiteral("SONDE-NORTH-DISTRICT-0042"), QStringLiteral("Multi-parameter sonde, north office"));
        // There is no WHERE clause, so every meter is updated. Only the one added above exists.
        p.db.exec(QStringLiteral("UPDATE lu_meter SET meter_mfg_nm = 'Quellmark Instruments', meter_model_no = 'QM-6600 V2'"));
        for (const char* parm : {"00010", "00095", "00300"})
            fit(p.db, meter, addProbe(p.db, QLatin1String(parm), QLatin1String(parm)));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                QApplication::processEvents();
                unfit = brixtest::windowFitProblems(editor) + brixtest::titleProblems(editor);
                for (QLineEdit* e : editor->findChildren<QLineEdit*>()) {
                    // A serial number or a model's name of 30 characters, as the list's columns read them.
                    const int need = std::max(e->fontMetrics().horizontalAdvance(e->text()), e->fontMetrics().averageCharWidth() * 30) + 10;
                    if (e->width() < need)
                        unfit << QStringLiteral("%1 is %2 px, its text needs %3").arg(e->objectName()).arg(e->width()).arg(need);
                }
                for (const char* name : {"btNEWsensor", "btdeletesensor"})
                    if (auto* b = d.find<QPushButton>(editor, name); b && b->width() > b->sizeHint().width() + 20)
                        unfit << QStringLiteral("%1 stretched to %2 px, its text needs %3").arg(QLatin1String(name)).arg(b->width()).arg(b->sizeHint().width());
                unfit += brixtest::cutTextProblems(editor);
                brixtest::keepShotsOpenAndSmallest(editor, newMeter ? QStringLiteral("meter-editor-new") : QStringLiteral("meter-editor"));
                QTest::keyClick(editor, Qt::Key_Escape);
            });
            // btNEW opens an empty editor. bteditMeter opens the current, and only, meter with its
            // three sensors.
            d.click(list, newMeter ? "btNEW" : "bteditMeter");
            d.click(list, "btClose");
        });
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The two pickers open on their first row with the focus in the grid and every column readable;
    // Enter and a double click choose the current row, Escape cancels.
    void pickerKeys_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("meters") << "meters";
        QTest::newRow("probes") << "probes";
    }
    void pickerKeys()
    {
        QFETCH(QString, picker);
        Program p;
        const int first = addMeter(p.db, "SONDE-NORTH-DISTRICT-0042", "Sonde of the north district, long name");
        addMeter(p.db, "PH-2", "pH meter");
        const int probe = addProbe(p.db, "PH-PROBE-0001", "91400");
        addProbe(p.db, "SC-PROBE-17", "91095");
        const bool meters = picker == QLatin1String("meters");
        const QString form = meters ? "TMeterSrchform" : "Tselectprobeform";
        const char* grid = meters ? "fieldmeterGrid" : "probeGrid";
        // Answers the chosen id when the dialog answers -1, and the result code otherwise. The id
        // starts at -5, so a choice that wrote no id shows as -5.
        auto open = [&] {
            int id = -5;
            const int result = meters ? selectMeter(QString(), &id) : getProbe(first, &id);
            return result == -1 ? id : result;
        };
        brixtest::MessageRecorder boxes;

        Driver d;
        QString focus, current, title;
        QStringList cut, unfit;
        d.when(form, [&](QDialog* list) {
            unfit = brixtest::windowFitProblems(list) + brixtest::pickerWidthProblems(list);
            title = list->windowTitle();
            focus = list->focusWidget() ? list->focusWidget()->objectName() : QString();
            if (auto* view = d.find<QTableView>(list, grid)) {
                current = QString::number(view->currentIndex().row());
                const QHeaderView* header = view->horizontalHeader();
                for (int c = 0; c < header->count(); ++c)
                    if (!header->isSectionHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c))
                        cut << view->model()->headerData(c, Qt::Horizontal).toString();
            }
            QTest::keyClick(list, Qt::Key_Escape);
        });
        // Escape gives 0 from both pickers, so open answers 0.
        QCOMPARE(open(), 0);
        QCOMPARE(title, meters ? QStringLiteral("FIELD METERS") : QStringLiteral("Sensor/Probes"));
        QCOMPARE(focus, QString::fromLatin1(grid));
        QCOMPARE(current, QStringLiteral("0"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));

        // Return in the focused grid chooses the first row. That is the first meter, or
        // PH-PROBE-0001 in the probe picker opened for that meter.
        d.when(form, [&](QDialog* list) { QTest::keyClick(list->focusWidget(), Qt::Key_Return); });
        QCOMPARE(open(), meters ? first : probe);

        d.when(form, [&](QDialog* list) {
            if (auto* view = d.find<QTableView>(list, grid)) {
                // Centre of the identity cell in row 0. The click makes the row current, and the
                // double click chooses it.
                const QPoint cell = view->visualRect(view->model()->index(0, meters ? kMeterSerNo : kProbeName)).center();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
            }
        });
        QCOMPARE(open(), meters ? first : probe);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
    }

    // The upkeep list has nothing to choose: Enter opens the current meter's editor, and Escape closes
    // the list, which answers -1 to its caller only when closed with CLOSE.
    void upkeepListKeys()
    {
        Program p;
        addMeter(p.db, "M-1", "First");
        brixtest::MessageRecorder boxes;
        Driver d;
        QString editorTitle, editing;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                editorTitle = editor->windowTitle();
                if (auto* e = d.find<QLineEdit>(editor, "meter_ser_no"))
                    editing = e->text();
                QTest::keyClick(editor, Qt::Key_Escape);  // nothing typed: it closes without a question
            });
            // Return in the focused grid opens the current meter's editor, where a picker would
            // choose.
            QTest::keyClick(list->focusWidget(), Qt::Key_Return);
            // Escape closes the upkeep list, which then answers 0 rather than the -1 given by
            // CLOSE.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        QCOMPARE(showMeters(), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The editor's title has two spaces between its words.
        QCOMPARE(editorTitle, QStringLiteral("UPDATE  METER"));
        QCOMPARE(editing, QStringLiteral("M-1"));
        QCOMPARE(boxes.texts(), QStringList{});
    }

    // Leaving an editor by Escape or the close box with entries typed and not saved asks "Cancel
    // Changes?": on No the editor stays with the entries, on Yes it goes and nothing is saved. An editor
    // with nothing typed goes without a question, and so does a new meter or probe left by Cancel.
    void leavingAnEditor_data()
    {
        QTest::addColumn<QString>("form");  // meter or probe
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("way");   // Cancel, Escape or close box
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("gone");
        // Columns: which editor, whether it edits an existing row, how it is left, whether an
        // entry was typed, the answer given, whether a question was asked, and whether the editor
        // closed.
        QTest::newRow("new meter, Cancel") << "meter" << false << "Cancel" << true << false << false << true;
        QTest::newRow("new meter, Escape, No") << "meter" << false << "Escape" << true << false << true << false;
        QTest::newRow("new meter, close box, Yes") << "meter" << false << "close box" << true << true << true << true;
        QTest::newRow("new meter untouched, Escape") << "meter" << false << "Escape" << false << false << false << true;
        QTest::newRow("meter, Escape, No") << "meter" << true << "Escape" << true << false << true << false;
        QTest::newRow("meter, close box, Yes") << "meter" << true << "close box" << true << true << true << true;
        QTest::newRow("new probe, Cancel") << "probe" << false << "Cancel" << true << false << false << true;
        QTest::newRow("new probe, Escape, Yes") << "probe" << false << "Escape" << true << true << true << true;
        QTest::newRow("new probe untouched, close box") << "probe" << false << "close box" << false << false << false << true;
        QTest::newRow("probe, close box, No") << "probe" << true << "close box" << true << false << true << false;
    }
    void leavingAnEditor()
    {
        QFETCH(QString, form);
        QFETCH(bool, existing);
        QFETCH(QString, way);
        QFETCH(bool, typed);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(bool, gone);
        Program p;
        addMeter(p.db, "M-1", "Meter one");
        addProbe(p.db, "P-1", "91400");
        const bool meterForm = form == QLatin1String("meter");
        const char* idField = meterForm ? "meter_ser_no" : "probe_nm";
        // The first answer comes from the data row. It is switched to Yes below when the editor
        // must still be closed.
        brixtest::MessageRecorder boxes(yes ? QMessageBox::Yes : QMessageBox::No);
        Driver d;
        bool stillOpen = false;
        QString kept;
        d.when(meterForm ? "TMeterSrchform" : "Tselectprobeform", [&](QDialog* list) {
            d.when(meterForm ? "TEditMeterProbeForm" : "TEditProbeForm", [&](QDialog* editor) {
                if (typed)
                    d.type(editor, idField, QStringLiteral("TYPED"));
                d.leave(editor, way);
                stillOpen = editor->isVisible();
                if (auto* e = d.find<QLineEdit>(editor, idField))
                    kept = e->text();
                // An editor kept open by No is closed here with the answer switched to Yes.
                // Otherwise the list's handler could not go on to its cancel button.
                if (stillOpen) {
                    boxes.setAnswer(QMessageBox::Yes);
                    editor->close();
                }
            });
            // An existing row is edited through the list's edit button on the current row, the
            // only meter or probe there is.
            d.click(list, existing ? (meterForm ? "bteditMeter" : "btEdit") : "btNEW");
            d.click(list, meterForm ? "btcancel" : "cxButton3");
        });
        int any = 0;
        // The answer codes are not checked. Meter id 0 opens the probe picker with no meter.
        if (meterForm)
            selectMeter(QString(), &any);
        else
            getProbe(0, &any);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Only the first box counts. Closing with Yes afterwards may raise the same question
        // again.
        QCOMPARE(boxes.texts().value(0) == QLatin1String("Cancel Changes?"), asked);
        QCOMPARE(stillOpen, !gone);
        if (!gone)
            QCOMPARE(kept, QStringLiteral("TYPED"));
        // Nothing typed is saved. There is still one meter and one probe, and the subquery joins
        // their names as "M-1/P-1".
        QCOMPARE(count(p.db, "SELECT count(*) FROM lu_meter"), 1);
        QCOMPARE(count(p.db, "SELECT count(*) FROM lu_probe"), 1);
        QCOMPARE(p.db.scalar("SELECT meter_ser_no || '/' || (SELECT probe_nm FROM lu_probe) FROM lu_meter").toString(),
                 QStringLiteral("M-1/P-1"));
    }

    // The names beside a probe's codes wrap onto a second line: that line stands whole when the editor
    // opens and when it is made as small as it goes, and the fields keep the width their names need.
    void probeEditorShowsNamesWhole()
    {
        Program p;
        // The longest method name of the shipped list.
        addProbe(p.db, "ALK-1", "00400", "TT065");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList cut;
        QString method;
        d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditProbeForm"), [&](QDialog* editor) {
                // After processing events, a label counts as cut when it is shorter than
                // heightForWidth asks for at its present width.
                const auto look = [&](const QString& when) {
                    QApplication::processEvents();
                    for (const char* name : {"parm_nm", "meth_nm"}) {
                        auto* label = d.find<QLabel>(editor, name);
                        if (label && label->height() < label->heightForWidth(label->width()))
                            cut << QStringLiteral("%1 %2: %3 px high, its name needs %4")
                                       .arg(when, QLatin1String(name))
                                       .arg(label->height())
                                       .arg(label->heightForWidth(label->width()));
                    }
                };
                if (auto* label = d.find<QLabel>(editor, "meth_nm"))
                    method = label->text();
                look(QStringLiteral("opened"));
                brixtest::keepShot(editor, QStringLiteral("probe-editor-opened"));
                // Makes the editor as small as its minimum size, so the wrapped names are checked
                // at their narrowest.
                editor->resize(editor->minimumSize());
                look(QStringLiteral("smallest"));
                brixtest::keepShot(editor, QStringLiteral("probe-editor-smallest"));
                d.click(editor, "btClose");
            });
            d.click(list, "btEdit");
            d.click(list, "cxButton3");
        });
        int any = 0;
        getProbe(0, &any);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The method name label shows the full name of method TT065, which the second line must
        // hold.
        QCOMPARE(method, QStringLiteral("Incremental equivalence, digital titrator, unfiltered"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // A probe is chosen by its name, its parameter and its method, as a meter by its name: where the
    // screen has room the picker shows them whole, and the probe's editor its name.
    void longProbeNamesShowWhole()
    {
        Program p;
        p.db.exec(QStringLiteral("UPDATE parm SET parm_nm = :t, parm_ds = :t WHERE parm_cd = '91095'"),
                  {{QStringLiteral("t"), QStringLiteral("Specific conductance, water, unfiltered, field, uS/cm at 25 degC")}});
        const int meter = addMeter(p.db, "SONDE-1", "Sonde");
        // The probe name is long enough to widen the picker's name column.
        const int probe = addProbe(p.db, "Fieldmaster Multiparameter Sonde Long Name 2000", "91095");
        addProbe(p.db, "PH-PROBE-1", "91400");
        addProbe(p.db, "ALK-1", "00400", "TT065");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            unfit << brixtest::windowFitProblems(list) + brixtest::pickerWidthProblems(list) + brixtest::cutTextProblems(list);
            brixtest::keepShot(list, QStringLiteral("probes-long"));
            d.when(QStringLiteral("TEditProbeForm"), [&](QDialog* editor) {
                unfit << brixtest::windowFitProblems(editor) + brixtest::cutTextProblems(editor);
                brixtest::keepShot(editor, QStringLiteral("probe-editor-long"));
                d.click(editor, "btClose");
            });
            d.click(list, "btEdit");
            d.click(list, "cxButton3");
        });
        // The picker opens on this probe.
        int id = probe;
        // The picker is left by cxButton3 and so answers 0.
        QCOMPARE(getProbe(meter, &id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // A probe measures a parameter of the parameter list: a code the list lacks is marked at once,
    // refused on save with the reason, and kept in the box for correcting; a known code is saved.
    void probeParameterMustBeKnown()
    {
        Program p;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString title, keptCode;
        bool markedAtOnce = false, refusedOpen = false, knownUnmarked = false;
        d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditProbeForm"), [&](QDialog* editor) {
                title = editor->windowTitle();
                d.type(editor, "probe_nm", QStringLiteral("P-9"));
                // The parameter field is found as a ButtonEdit by name. Without it the problem is
                // recorded and the editor rejected, so the picker can close.
                auto* parm = editor->findChild<brix::ui::ButtonEdit*>(QStringLiteral("parm_cd"));
                if (!parm) {
                    d.problems << QStringLiteral("no parm_cd");
                    editor->reject();
                    return;
                }
                // keyClicks types one key at a time, so the code is checked as it is typed, before
                // any save.
                QTest::keyClicks(parm->lineEdit(), QStringLiteral("pH 7"));
                // An unknown code is marked by the field's colour turning pure red.
                markedAtOnce = parm->color() == QColor(255, 0, 0);
                d.click(editor, "btSaveReadings");
                // A refused save keeps the editor up with its edit panel showing.
                refusedOpen = editor->isVisible() && d.shown(editor, "editBtnPanel");
                keptCode = parm->text();
                // Setting a known code takes the red mark away. The second save then stores the
                // probe.
                parm->setText(QStringLiteral("91400"));
                knownUnmarked = parm->color() != QColor(255, 0, 0);
                d.click(editor, "btSaveReadings");
                d.click(editor, "btClose");
            });
            d.click(list, "btNEW");
            d.click(list, "cxButton3");
        });
        int any = 0;
        getProbe(0, &any);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(title, QStringLiteral("EditProbeForm"));
        QVERIFY(markedAtOnce);
        QVERIFY(refusedOpen);
        QCOMPARE(keptCode, QStringLiteral("pH 7"));
        QVERIFY(knownUnmarked);
        // Only the refusal of the unknown code raises a box.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("\"pH 7\" is not a parameter code.")),
                 qPrintable(boxes.texts().first()));
        // group_concat joins every probe row, so exactly one probe saved with the known code gives
        // "P-9/91400".
        QCOMPARE(p.db.scalar("SELECT group_concat(probe_nm || '/' || parm_cd) FROM lu_probe").toString(),
                 QStringLiteral("P-9/91400"));
    }

    // A new meter is saved, fitted with probes from the probe list (each once, however often it is
    // chosen), one removed again, and the meter chosen; the caller's meter id changes only when the
    // user chose.
    void addFitAndSelect_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("SELECT METER") << true;
        QTest::newRow("CANCEL") << false;
    }
    void addFitAndSelect()
    {
        QFETCH(bool, choose);
        // Uses TempProgram directly. The probes measure 00400 and 00095, and the test needs none
        // of its own families.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int other = addMeter(db, "OLD-1", "Old meter");
        const int probe = addProbe(db, "PH-PROBE", "00400");
        addProbe(db, "SC-PROBE", "00095");
        brixtest::MessageRecorder boxes;
        Driver d;
        bool newHadNoSensorButtons = false, savedOffersAdd = false, emptyOffersRemove = true, fittedOffersRemove = false,
             unchangedAfterSensors = false;
        QString saveCaption;
        int sensorsAfterFits = -1, sensorsInList = -1;
        QStringList listAfterEdit;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) {
                // Before the first save a new meter offers neither sensor button.
                newHadNoSensorButtons = !d.enabled(editor, "btNEWsensor") && !d.enabled(editor, "btdeletesensor");
                if (auto* b = d.find<QPushButton>(editor, "btSaveReadings"))
                    saveCaption = withoutMnemonic(b->text());
                // The serial is typed with surrounding spaces, yet the meter is found below as
                // 'MTR-1'. The comment is likewise stored without its spaces.
                d.type(editor, "meter_ser_no", QStringLiteral(" MTR-1 "));
                d.type(editor, "meter_nm", QStringLiteral("Field pH"));
                d.type(editor, "meter_model_no", QStringLiteral("M 60"));
                if (auto* cm = d.find<QPlainTextEdit>(editor, "meter_cm_tx"))
                    cm->setPlainText(QStringLiteral("  new cable  "));
                d.click(editor, "btSaveReadings");
                // After the save the sensor add button is enabled, and the close panel shows in
                // place of the edit panel.
                savedOffersAdd = d.enabled(editor, "btNEWsensor") && d.shown(editor, "CloseBtnPanel")
                                 && !d.shown(editor, "editBtnPanel");
                emptyOffersRemove = d.enabled(editor, "btdeletesensor");
                // PH-PROBE is chosen twice and SC-PROBE once, yet two sensor lines result, since a
                // probe is fitted once however often it is chosen.
                for (int i = 0; i < 2; ++i) {
                    d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* probes) {
                        d.pick(probes, "probeGrid", kProbeName, QStringLiteral("PH-PROBE"));
                        d.click(probes, "btClose");
                    });
                    d.click(editor, "btNEWsensor");
                }
                d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* probes) {
                    d.pick(probes, "probeGrid", kProbeName, QStringLiteral("SC-PROBE"));
                    d.click(probes, "btClose");
                });
                d.click(editor, "btNEWsensor");
                sensorsAfterFits = d.treeRows(editor, "sensorGrid");
                fittedOffersRemove = d.enabled(editor, "btdeletesensor");
                if (auto* sensors = d.find<QTreeWidget>(editor, "sensorGrid"))
                    sensors->setCurrentItem(sensors->findItems(QStringLiteral("(00095/)"), Qt::MatchStartsWith).value(0));
                d.click(editor, "btdeletesensor");
                // Fitting and removing sensors leave the close panel showing, so they do not mark
                // the meter's entries changed.
                unchangedAfterSensors = d.shown(editor, "CloseBtnPanel");
                d.click(editor, "btClose");
            });
            d.click(list, "btNEW");
            // The list still stands on OLD-1, the meter it was opened on, with the new meter after
            // it.
            listAfterEdit = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            d.pick(list, "fieldmeterGrid", kMeterSerNo, QStringLiteral("MTR-1"));
            // With MTR-1 current, the list's sensor tree shows the one probe left.
            sensorsInList = d.treeRows(list, "sensorGrid");
            d.click(list, choose ? "btSelectMeter" : "btcancel");
        });
        int meterId = other;
        const int result = selectMeter(QString(), &meterId);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(" Remove sensor :(00095/) ") && boxes.texts().first().endsWith(") from Meter?"),
                 qPrintable(boxes.texts().first()));

        const auto meter = db.select(QStringLiteral("SELECT * FROM lu_meter WHERE meter_ser_no = 'MTR-1'"));
        QCOMPARE(meter.count(), 1);
        const int added = meter.value(0, "meter_id").toInt();
        // SELECT METER answers -1 and writes the new meter's id. CANCEL answers 0 and leaves the
        // caller's id at OLD-1.
        QCOMPARE(result, choose ? -1 : 0);
        QCOMPARE(meterId, choose ? added : other);
        QVERIFY(newHadNoSensorButtons);
        QCOMPARE(saveCaption, QStringLiteral("Add Meter"));
        QVERIFY(savedOffersAdd);
        QVERIFY(!emptyOffersRemove);
        QVERIFY(fittedOffersRemove);
        QCOMPARE(sensorsAfterFits, 2);
        QVERIFY(unchangedAfterSensors);
        QCOMPARE(listAfterEdit, QStringList({"*OLD-1", "MTR-1"}));
        QCOMPARE(sensorsInList, 1);
        QCOMPARE(meter.text(0, "meter_nm"), QStringLiteral("Field pH"));
        QCOMPARE(meter.text(0, "meter_model_no"), QStringLiteral("M 60"));
        // A meter saved through the editor has favorite -1, where addMeter stores 0.
        QCOMPARE(meter.value(0, "favorite").toInt(), -1);
        QCOMPARE(db.scalar("SELECT meter_cm_tx FROM lu_meter_cm WHERE meter_id = :m", {{"m", added}}).toString(),
                 QStringLiteral("new cable"));
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe WHERE meter_id = :m", {{"m", added}}), 1);
        // count here reads the one linked probe_id, which must be the pH probe.
        QCOMPARE(count(db, "SELECT probe_id FROM lu_meterprobe WHERE meter_id = :m", {{"m", added}}), probe);
    }

    // The row that is current once a list is read again after one of its buttons: the meter list stands
    // on the meter it was opened on (its first row when it opened on none), whichever meter was added,
    // edited or deleted; the probe picker stands on the probe its editor added or edited.
    void listPositionAfterAnAction_data()
    {
        QTest::addColumn<QString>("list");    // meters (opened on OLD-1), all meters (opened on none), probes
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("meter list, Add New Meter") << "meters" << "add" << QStringList{"A-1", "*OLD-1", "NEW-9"};
        QTest::newRow("meter list, another meter edited") << "meters" << "edit A-1" << QStringList{"A-1", "*OLD-1"};
        QTest::newRow("meter list, another meter kept (No)") << "meters" << "delete A-1, No" << QStringList{"A-1", "*OLD-1"};
        QTest::newRow("meter list, another meter deleted") << "meters" << "delete A-1" << QStringList{"*OLD-1"};
        QTest::newRow("meter list opened on none, Add New Meter")
            << "all meters" << "add" << QStringList{"*A-1", "OLD-1", "NEW-9"};
        QTest::newRow("probe picker, Add Sensor") << "probes" << "add" << QStringList{"P-A", "P-B", "*P-NEW"};
        QTest::newRow("probe picker, Edit Sensor") << "probes" << "edit P-B" << QStringList{"P-A", "*P-B2"};
    }
    void listPositionAfterAnAction()
    {
        QFETCH(QString, list);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        Program p;
        addMeter(p.db, "A-1", "First meter");
        const int old = addMeter(p.db, "OLD-1", "Old meter");
        const int probeA = addProbe(p.db, "P-A", "91400");
        addProbe(p.db, "P-B", "91095");
        const bool probes = list == QLatin1String("probes");
        // Only actions ending in "No" answer the delete question No. All other questions are
        // answered Yes.
        brixtest::MessageRecorder boxes(action.endsWith(QLatin1String("No")) ? QMessageBox::No : QMessageBox::Yes);
        Driver d;
        QStringList seen;
        d.when(probes ? "Tselectprobeform" : "TMeterSrchform", [&](QDialog* dlg) {
            const char* grid = probes ? "probeGrid" : "fieldmeterGrid";
            const int column = probes ? kProbeName : kMeterSerNo;
            d.when(probes ? "TEditProbeForm" : "TEditMeterProbeForm", [&](QDialog* editor) {
                const char* name = probes ? "probe_nm" : "meter_ser_no";
                if (action == QLatin1String("add")) {
                    d.type(editor, name, probes ? QStringLiteral("P-NEW") : QStringLiteral("NEW-9"));
                    // A new probe also needs a known parameter code, typed key by key into its
                    // field.
                    if (probes)
                        d.keys(editor, "parm_cd", QStringLiteral("91400"));
                } else if (probes) {
                    d.type(editor, name, QStringLiteral("P-B2"));
                } else {
                    d.type(editor, "meter_nm", QStringLiteral("Renamed"));
                }
                d.click(editor, "btSaveReadings");
                d.click(editor, "btClose");
            });
            if (action.startsWith(QLatin1String("edit")) || action.startsWith(QLatin1String("delete")))
                d.pick(dlg, grid, column, action.section(QLatin1Char(' '), 1, 1).remove(QLatin1Char(',')));
            if (action == QLatin1String("add"))
                d.click(dlg, "btNEW");
            else if (action.startsWith(QLatin1String("edit")))
                d.click(dlg, probes ? "btEdit" : "bteditMeter");
            else
                d.click(dlg, "btDeleteMeter");
            seen = d.rows(dlg, grid, column);
            // The list opened by showMeters is closed by CLOSE, the meter picker by btcancel, and
            // the probe picker by cxButton3.
            d.click(dlg, probes ? "cxButton3" : (list == QLatin1String("all meters") ? "btClose" : "btcancel"));
        });
        // The meter picker opens on OLD-1 and the probe picker on P-A. showMeters takes no id, so
        // that list opens on no meter and stands on its first row.
        int id = probes ? probeA : old;
        if (probes)
            getProbe(old, &id);
        else if (list == QLatin1String("all meters"))
            showMeters();
        else
            selectMeter(QString(), &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, after);
    }

    // A meter holds one probe per parameter code: a second probe of a code it has is refused with the
    // reason and the list stays open; the probe it already holds, or another code, may be chosen.
    void oneProbePerParameterCode_data()
    {
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("message");
        QTest::newRow("same code") << "PH-B"
                                   << " ERROR: The Meter \" SN 7 :Hydro lab \" already has a probe with parameter code "
                                      "\" 00400\" assigned.    A Parameter Code can only be assigned once! ";
        QTest::newRow("the probe it holds") << "PH-A" << "";
        QTest::newRow("another code") << "SC-A" << "";
    }
    void oneProbePerParameterCode()
    {
        QFETCH(QString, probe);
        QFETCH(QString, message);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // The serial and name keep their spaces. The refusal message quotes them as stored.
        const int meter = addMeter(db, " SN 7 ", "Hydro lab ");
        QMap<QString, int> ids;
        ids["PH-A"] = addProbe(db, "PH-A", "00400");
        // Although stored with surrounding spaces, this code counts as the same as PH-A's 00400,
        // so PH-B is refused for the meter holding PH-A.
        ids["PH-B"] = addProbe(db, "PH-B", " 00400 ");
        ids["SC-A"] = addProbe(db, "SC-A", "00095");
        fit(db, meter, ids["PH-A"]);
        fit(db, addMeter(db, "OTHER", "Other meter"), ids["PH-B"]);  // another meter's probes do not count
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList startedOn;
        bool stayedOpen = false;
        d.when(QStringLiteral("Tselectprobeform"), [&](QDialog* list) {
            startedOn = d.rows(list, "probeGrid", kProbeName);
            d.pick(list, "probeGrid", kProbeName, probe);
            d.click(list, "btClose");
            // A refused choice keeps the picker up. It is then left by cxButton3, which answers 0.
            stayedOpen = list->isVisible();
            if (stayedOpen)
                d.click(list, "cxButton3");
        });
        // The picker opens on SC-A, hence the star. A refusal leaves this id unchanged.
        int probeId = ids["SC-A"];
        const int result = getProbe(meter, &probeId);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(startedOn, QStringList({"PH-A", "PH-B", "*SC-A"}));
        if (message.isEmpty()) {
            QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
            QCOMPARE(result, -1);
            QCOMPARE(probeId, ids[probe]);
        } else {
            QCOMPARE(boxes.texts(), QStringList{message});
            QVERIFY(stayedOpen);
            QCOMPARE(result, 0);
            QCOMPARE(probeId, ids["SC-A"]);
        }
        // Only the two links made above exist: PH-A on the meter and PH-B on OTHER.
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe"), 2);  // the list itself fits nothing
    }

    // Deleting a meter takes its probe links and comment with it in one transaction; the probes stay,
    // also where another meter shares them. When the database refuses, nothing goes.
    void deleteMeter_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted") << false;
        QTest::newRow("refused by the database") << true;
    }
    void deleteMeter()
    {
        QFETCH(bool, refused);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // Serial and name with spaces. The delete question names the meter as "Sonde A-1", without
        // them.
        const int gone = addMeter(db, " A-1 ", " Sonde ", "old comment");
        const int kept = addMeter(db, "B-2", "Other", "kept comment");
        const int shared = addProbe(db, "SHARED", "00400");
        const int own = addProbe(db, "OWN", "00095");
        fit(db, gone, shared);
        fit(db, gone, own);
        fit(db, kept, shared);
        // The trigger aborts every delete on lu_meter. Its message must reach the second box, and
        // the meter's links and comment must stay.
        if (refused)
            db.execScript(QStringLiteral("CREATE TRIGGER keep_meters BEFORE DELETE ON lu_meter "
                                         "BEGIN SELECT RAISE(ABORT, 'meters are kept'); END;"));
        brixtest::MessageRecorder boxes;  // the question is answered Yes
        Driver d;
        QStringList after;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            // The stored serial is picked with its spaces, since pick compares texts exactly.
            d.pick(list, "fieldmeterGrid", kMeterSerNo, QStringLiteral(" A-1 "));
            d.click(list, "btDeleteMeter");
            after = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            d.click(list, "btClose");
        });
        QCOMPARE(showMeters(), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().value(0), QStringLiteral("Delete  Meter \nSonde A-1"));
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe"), 2);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe WHERE meter_id = :m", {{"m", kept}}), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meter_cm WHERE meter_id = :m", {{"m", kept}}), 1);
        if (refused) {
            QCOMPARE(boxes.texts().size(), 2);
            QVERIFY2(boxes.texts().at(1).contains("meters are kept"), qPrintable(boxes.texts().at(1)));
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meter"), 2);
            // After the refusal, the meter's two links and its comment are all still there, and
            // the list still shows both meters.
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe WHERE meter_id = :m", {{"m", gone}}), 2);
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meter_cm WHERE meter_id = :m", {{"m", gone}}), 1);
            QCOMPARE(after.size(), 2);
        } else {
            QCOMPARE(boxes.texts().size(), 1);
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meter WHERE meter_id = :m", {{"m", gone}}), 0);
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe WHERE meter_id = :m", {{"m", gone}}), 0);
            QCOMPARE(count(db, "SELECT count(*) FROM lu_meter_cm WHERE meter_id = :m", {{"m", gone}}), 0);
            QCOMPARE(after, QStringList{"*B-2"});
        }
    }

    // A save that is refused, by the form or by the database, says why, writes nothing and leaves the
    // editor open with the entries as typed and still marked changed.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("form");     // meter or probe
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("id");       // the identity typed
        QTest::addColumn<QString>("trigger");  // makes the database refuse
        QTest::addColumn<QString>("message");  // what the first box says, or part of it
        // %1 is the event, INSERT or UPDATE, so the same trigger refuses either a new comment or a
        // changed one.
        const QString meterTrigger = "CREATE TRIGGER no_comments BEFORE %1 ON lu_meter_cm "
                                     "BEGIN SELECT RAISE(ABORT, 'comments are refused'); END;";
        const QString probeTrigger = "CREATE TRIGGER no_probes BEFORE %1 ON lu_probe "
                                     "BEGIN SELECT RAISE(ABORT, 'probes are refused'); END;";
        QTest::newRow("new meter, database") << "meter" << false << "NEW-1" << meterTrigger.arg("INSERT") << "comments are refused";
        QTest::newRow("meter, database") << "meter" << true << "EDITED" << meterTrigger.arg("UPDATE") << "comments are refused";
        // A serial of spaces only is refused by the form itself, so no trigger is needed.
        QTest::newRow("meter, blank ID") << "meter" << true << "   " << "" << " ERROR: Meter  ID/ SN cannot be blank";
        QTest::newRow("new probe, database") << "probe" << false << "NEW-P" << probeTrigger.arg("INSERT") << "probes are refused";
        QTest::newRow("probe, database") << "probe" << true << "EDITED" << probeTrigger.arg("UPDATE") << "probes are refused";
        QTest::newRow("new probe, blank ID") << "probe" << false << "  "  << ""
                                             << " ERROR - \"Probe/Sensor ID:\" cannot be blank, please enter a value.";
    }
    void refusedSaves()
    {
        QFETCH(QString, form);
        QFETCH(bool, existing);
        QFETCH(QString, id);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        Program p;
        const Connection& db = p.db;
        const int meter = addMeter(db, "M-1", "Meter one", "as it was");
        addProbe(db, "P-1", "91400");
        // Only the rows refused by the database install a trigger.
        if (!trigger.isEmpty())
            db.execScript(trigger);
        const bool meterForm = form == QLatin1String("meter");
        const QString listName = meterForm ? "TMeterSrchform" : "Tselectprobeform";
        const QString editorName = meterForm ? "TEditMeterProbeForm" : "TEditProbeForm";
        const QString idField = meterForm ? "meter_ser_no" : "probe_nm";

        brixtest::MessageRecorder boxes(QMessageBox::No);  // "Cancel Changes?" is answered No
        Driver d;
        bool stayedOpen = false, stillChanged = false;
        QString keptId;
        d.when(listName, [&](QDialog* list) {
            d.when(editorName, [&](QDialog* editor) {
                // qPrintable's buffer lives until the end of this full expression, which covers
                // the call.
                d.type(editor, qPrintable(idField), id);
                if (meterForm) {
                    if (auto* cm = d.find<QPlainTextEdit>(editor, "meter_cm_tx"))
                        cm->setPlainText(QStringLiteral("changed"));
                } else if (auto* parm = editor->findChild<QWidget*>(QStringLiteral("parm_cd"))) {
                    // The parameter field is reached as a plain widget through its "text"
                    // property, so a change of code goes with the save.
                    parm->setProperty("text", QStringLiteral("91095"));
                }
                d.click(editor, "btSaveReadings");
                stayedOpen = editor->isVisible();
                // The entries stay marked changed: the edit panel shows and the close panel does
                // not.
                stillChanged = d.shown(editor, "editBtnPanel") && !d.shown(editor, "CloseBtnPanel");
                if (auto* e = d.find<QLineEdit>(editor, qPrintable(idField)))
                    keptId = e->text();
                // Leaving: a new one is simply dropped; changes to a saved one are given up on request.
                boxes.setAnswer(QMessageBox::Ok);
                d.click(editor, "btCancel");
                // A second close only when Cancel left the editor up.
                if (editor->isVisible())
                    d.click(editor, "btClose");
            });
            d.click(list, existing ? (meterForm ? "bteditMeter" : "btEdit") : "btNEW");
            d.click(list, meterForm ? "btcancel" : "cxButton3");
        });
        // The meter id is also the meter the probe picker is opened for. Both entry points are
        // left by their cancel buttons and answer 0.
        int any = meter;
        if (meterForm)
            QCOMPARE(selectMeter(QString(), &any), 0);
        else
            QCOMPARE(getProbe(meter, &any), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!boxes.messages.isEmpty());
        QVERIFY2(boxes.texts().first().contains(message), qPrintable(boxes.texts().first()));
        QVERIFY(stayedOpen);
        QVERIFY(stillChanged);
        QCOMPARE(keptId, id);
        // Nothing was written: the meter, its comment and the probe are all as seeded.
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meter"), 1);
        QCOMPARE(db.scalar("SELECT meter_ser_no FROM lu_meter").toString(), QStringLiteral("M-1"));
        QCOMPARE(db.scalar("SELECT meter_cm_tx FROM lu_meter_cm").toString(), QStringLiteral("as it was"));
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe"), 1);
        QCOMPARE(db.scalar("SELECT probe_nm || '/' || parm_cd FROM lu_probe").toString(), QStringLiteral("P-1/91400"));
    }

    // With rows in its lists, Tab crosses each window to its last button and round, both ways: the meter
    // picker and the upkeep list with the current meter's sensors, the probe picker, and the meter editor
    // with its sensors. A list lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::newRow("meters") << "meters";
        QTest::newRow("upkeep list") << "upkeep";
        QTest::newRow("probes") << "probes";
        QTest::newRow("meter editor") << "editor";
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, picker);
        Program p;
        const int first = addMeter(p.db, "SONDE-NORTH-DISTRICT-0042", "Sonde of the north district");
        const int second = addMeter(p.db, "PH-2", "pH meter");
        // Both probes are fitted to both meters, so every list and sensor tree has two rows to
        // walk.
        for (const int probe : {addProbe(p.db, "PH-PROBE-0001", "91400"), addProbe(p.db, "SC-PROBE-17", "91095")})
            for (const int meter : {first, second})
                fit(p.db, meter, probe);
        const bool probes = picker == QLatin1String("probes");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList problems, emptyLists;
        bool walked = false;
        // Any visible item view with fewer than two rows is reported, so a walk never runs over
        // lists that hold too little. The walk then goes both ways from the named list, and each
        // problem is prefixed with the dialog's name.
        const auto walk = [&](QDialog* dlg, const char* from) {
            walked = true;
            for (QAbstractItemView* list : dlg->findChildren<QAbstractItemView*>())
                if (list->isVisibleTo(dlg) && list->model()->rowCount() < 2)
                    emptyLists << list->objectName();
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                for (const QString& problem : brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, from), way))
                    problems << dlg->objectName() + QStringLiteral(": ") + problem;
            // Escape closes the walked dialog. For the editor, a second Escape then closes the
            // meter list.
            QTest::keyClick(dlg, Qt::Key_Escape);
        };
        d.when(probes ? "Tselectprobeform" : "TMeterSrchform", [&](QDialog* list) {
            if (picker != QLatin1String("editor")) {
                walk(list, probes ? "probeGrid" : "fieldmeterGrid");
                return;
            }
            // The editor is opened by Return in the meter grid, on its first meter, and walked
            // from its sensor tree.
            d.when(QStringLiteral("TEditMeterProbeForm"), [&](QDialog* editor) { walk(editor, "sensorGrid"); });
            QTest::keyClick(d.find<QWidget>(list, "fieldmeterGrid"), Qt::Key_Return);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        int id = -5;
        if (probes)
            getProbe(first, &id);
        else if (picker == QLatin1String("meters"))
            selectMeter(QString(), &id);
        else
            showMeters();
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Fails if no dialog was walked, since empty problem lists would otherwise pass.
        QVERIFY(walked);
        QCOMPARE(emptyLists, QStringList{});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

// Creates the application and runs every test slot of TestMeters. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMeters)
#include "test_meters.moc"
