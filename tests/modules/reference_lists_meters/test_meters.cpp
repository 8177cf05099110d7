// Field meters and their probes: the meter list and editor, the probe list and editor, driven the way a
// user would through their controls on the modal dialog in front.

#include "brix7mainformsrc.h"
#include "common/entries/Camvet.h"
#include "common/entries/Pennick.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"

#include <QApplication>
#include <QDialog>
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

class Driver : public brixtest::DialogDriver {
public:
    // The texts of `column` of a grid's rows, the current one marked with "*".
    QStringList rows(QDialog* dlg, const char* grid, int column)
    {
        QStringList r;
        if (auto* view = find<QTableView>(dlg, grid))
            for (int i = 0; i < view->model()->rowCount(); ++i)
                r << (view->currentIndex().row() == i ? QStringLiteral("*") : QString())
                         + view->model()->index(i, column).data().toString();
        return r;
    }
    void pick(QDialog* dlg, const char* grid, int column, const QString& text)
    {
        auto* view = find<QTableView>(dlg, grid);
        if (!view)
            return;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            if (view->model()->index(i, column).data().toString() == text) {
                view->setCurrentIndex(view->model()->index(i, column));
                return;
            }
        problems << QStringLiteral("%1 does not list %2").arg(QLatin1String(grid), text);
    }
    QStringList tabs(QDialog* dlg)
    {
        QStringList t;
        if (auto* bar = find<QTabBar>(dlg, "viewSel"))
            for (int i = 0; i < bar->count(); ++i)
                t << bar->tabText(i);
        return t;
    }
    int treeRows(QDialog* dlg, const char* tree)
    {
        auto* t = find<QTreeWidget>(dlg, tree);
        return t ? t->topLevelItemCount() : -1;
    }
};

// Grid columns as the lists read them.
constexpr int kMeterSerNo = 1;
constexpr int kProbeName = 1;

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

int addProbe(const Connection& db, const QString& name, const QString& parm, const QString& meth = QString())
{
    db.exec(QStringLiteral("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES (:n, :p, :m)"),
            {{QStringLiteral("n"), name}, {QStringLiteral("p"), parm}, {QStringLiteral("m"), meth}});
    return int(db.lastInsertId());
}

void fit(const Connection& db, int meter, int probe)
{
    db.exec(QStringLiteral("INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES (:m, :p)"),
            {{QStringLiteral("m"), meter}, {QStringLiteral("p"), probe}});
}

int count(const Connection& db, const QString& sql, const Params& p = {})
{
    return db.scalar(sql, p).toInt();
}

int selectMeter(const QString& family, int* meterId)
{
    brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
    auto fn = lib.entry<select_qwfield_meter_t>("select_qwfield_meter");
    return fn ? fn(family, meterId) : 1234;
}

int showMeters()
{
    brix::Library lib(QStringLiteral("Camvet.dll"), QStringLiteral("Unable to Load Camvet DLL"));
    auto fn = lib.entry<show_field_meters_t>("show_field_meters");
    return fn ? fn() : 1234;
}

int getProbe(int meterId, int* probeId)
{
    brix::Library lib(QStringLiteral("Pennick.dll"), QStringLiteral("Unable to Load  Pennick.dll"));
    auto fn = lib.entry<get_meter_probe_t>("get_meter_probe");
    return fn ? fn(meterId, probeId) : 1234;
}

}  // namespace

class TestMeters : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    // Each library is found by the names its callers spell and has every entry they look up.
    void entriesByTheCallersNames_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::newRow("launcher") << "Camvet.dll" << "show_field_meters";
        QTest::newRow("parameter forms") << "Camvet.dll" << "select_qwfield_meter";
        QTest::newRow("without the ending") << "Camvet" << "select_qwfield_meter";
        QTest::newRow("meter editor") << "Pennick.dll" << "get_meter_probe";
    }
    void entriesByTheCallersNames()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
        QVERIFY(lib.symbol(entry.toLatin1().constData()) != nullptr);
    }

    // The launcher's CONFIGURE METERS opens the upkeep list of every family, hidden behind it.
    void launcherOpensTheMeterList()
    {
        brixtest::TempProgram program;
        TBrix7MainForm launcher;
        launcher.show();
        brixtest::MessageRecorder boxes;
        Driver d;
        QString caption;
        bool closeOnly = false, launcherHidden = false;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
            caption = list->windowTitle();
            closeOnly = d.shown(list, "closePanel") && !d.shown(list, "selectPanel");
            launcherHidden = !launcher.isVisible();
            d.click(list, "btClose");
        });
        auto* button = launcher.findChild<QPushButton*>(QStringLiteral("btconfiguremeters"));
        QVERIFY(button);
        button->click();
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(caption, QStringLiteral("FIELD METERS"));
        QVERIFY(closeOnly);
        QVERIFY(launcherHidden);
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
        const QStringList all{"SPECIFIC CONDUCTANCE", "PH"};
        QTest::newRow("all") << "" << "FIELD METERS" << (QStringList{"All"} + all) << QStringList{"SC-9", "*PH-2", "NONE-5"}
                             << QStringList{"*PH-2"};
        QTest::newRow("_ANY_") << " _ANY_ " << "FIELD METERS" << (QStringList{"All"} + all)
                               << QStringList{"SC-9", "*PH-2", "NONE-5"} << QStringList{"*PH-2"};
        QTest::newRow("pH") << "ph" << "PH FIELD METERS" << QStringList{"PH"} << QStringList{"*PH-2"} << QStringList{"*PH-2"};
        QTest::newRow("family without meters") << "tur" << "TURBIDITY FIELD METERS" << QStringList{"TURBIDITY"}
                                               << QStringList{} << QStringList{};
        QTest::newRow("unknown family") << "zz" << "Field Meters" << QStringList{} << QStringList{} << QStringList{};
    }
    void familyLists()
    {
        QFETCH(QString, family);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, lastTabRows);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int sc = addMeter(db, "SC-9", "Conductivity");
        const int ph = addMeter(db, "PH-2", "pH meter");
        addMeter(db, "NONE-5", "Bare");
        fit(db, sc, addProbe(db, "C1", "00095"));
        fit(db, ph, addProbe(db, "P1", "00400"));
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
            if (auto* bar = d.find<QTabBar>(list, "viewSel"))
                bar->setCurrentIndex(bar->count() - 1);
            tabRows = d.rows(list, "fieldmeterGrid", kMeterSerNo);
            d.click(list, "btcancel");
        });
        int meterId = ph;
        QCOMPARE(selectMeter(family, &meterId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(meterId, ph);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTabs, tabs);
        QCOMPARE(shownRows, rows);
        QCOMPARE(tabRows, lastTabRows);
        QCOMPARE(selectEnabled, !rows.isEmpty());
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
                newHadNoSensorButtons = !d.enabled(editor, "btNEWsensor") && !d.enabled(editor, "btdeletesensor");
                if (auto* b = d.find<QPushButton>(editor, "btSaveReadings"))
                    saveCaption = b->text();
                d.type(editor, "meter_ser_no", QStringLiteral(" MTR-1 "));
                d.type(editor, "meter_nm", QStringLiteral("Field pH"));
                d.type(editor, "meter_model_no", QStringLiteral("M 60"));
                if (auto* cm = d.find<QPlainTextEdit>(editor, "meter_cm_tx"))
                    cm->setPlainText(QStringLiteral("  new cable  "));
                d.click(editor, "btSaveReadings");
                savedOffersAdd = d.enabled(editor, "btNEWsensor") && d.shown(editor, "CloseBtnPanel")
                                 && !d.shown(editor, "editBtnPanel");
                emptyOffersRemove = d.enabled(editor, "btdeletesensor");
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
                unchangedAfterSensors = d.shown(editor, "CloseBtnPanel");
                d.click(editor, "btClose");
            });
            d.click(list, "btNEW");
            listAfterEdit = d.rows(list, "fieldmeterGrid", kMeterSerNo);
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
        QCOMPARE(result, choose ? -1 : 0);
        QCOMPARE(meterId, choose ? added : other);
        QVERIFY(newHadNoSensorButtons);
        QCOMPARE(saveCaption, QStringLiteral("Add Meter"));
        QVERIFY(savedOffersAdd);
        QVERIFY(!emptyOffersRemove);
        QVERIFY(fittedOffersRemove);
        QCOMPARE(sensorsAfterFits, 2);
        QVERIFY(unchangedAfterSensors);
        QCOMPARE(listAfterEdit, QStringList({"OLD-1", "*MTR-1"}));
        QCOMPARE(sensorsInList, 1);
        QCOMPARE(meter.text(0, "meter_nm"), QStringLiteral("Field pH"));
        QCOMPARE(meter.text(0, "meter_model_no"), QStringLiteral("M 60"));
        QCOMPARE(meter.value(0, "favorite").toInt(), -1);
        QCOMPARE(db.scalar("SELECT meter_cm_tx FROM lu_meter_cm WHERE meter_id = :m", {{"m", added}}).toString(),
                 QStringLiteral("new cable"));
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meterprobe WHERE meter_id = :m", {{"m", added}}), 1);
        QCOMPARE(count(db, "SELECT probe_id FROM lu_meterprobe WHERE meter_id = :m", {{"m", added}}), probe);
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
        const int meter = addMeter(db, " SN 7 ", "Hydro lab ");
        QMap<QString, int> ids;
        ids["PH-A"] = addProbe(db, "PH-A", "00400");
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
            stayedOpen = list->isVisible();
            if (stayedOpen)
                d.click(list, "cxButton3");
        });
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
        const int gone = addMeter(db, " A-1 ", " Sonde ", "old comment");
        const int kept = addMeter(db, "B-2", "Other", "kept comment");
        const int shared = addProbe(db, "SHARED", "00400");
        const int own = addProbe(db, "OWN", "00095");
        fit(db, gone, shared);
        fit(db, gone, own);
        fit(db, kept, shared);
        if (refused)
            db.execScript(QStringLiteral("CREATE TRIGGER keep_meters BEFORE DELETE ON lu_meter "
                                         "BEGIN SELECT RAISE(ABORT, 'meters are kept'); END;"));
        brixtest::MessageRecorder boxes;  // the question is answered Yes
        Driver d;
        QStringList after;
        d.when(QStringLiteral("TMeterSrchform"), [&](QDialog* list) {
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
        const QString meterTrigger = "CREATE TRIGGER no_comments BEFORE %1 ON lu_meter_cm "
                                     "BEGIN SELECT RAISE(ABORT, 'comments are refused'); END;";
        const QString probeTrigger = "CREATE TRIGGER no_probes BEFORE %1 ON lu_probe "
                                     "BEGIN SELECT RAISE(ABORT, 'probes are refused'); END;";
        QTest::newRow("new meter, database") << "meter" << false << "NEW-1" << meterTrigger.arg("INSERT") << "comments are refused";
        QTest::newRow("meter, database") << "meter" << true << "EDITED" << meterTrigger.arg("UPDATE") << "comments are refused";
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
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int meter = addMeter(db, "M-1", "Meter one", "as it was");
        addProbe(db, "P-1", "00400");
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
                d.type(editor, qPrintable(idField), id);
                if (meterForm) {
                    if (auto* cm = d.find<QPlainTextEdit>(editor, "meter_cm_tx"))
                        cm->setPlainText(QStringLiteral("changed"));
                } else if (auto* parm = editor->findChild<QWidget*>(QStringLiteral("parm_cd"))) {
                    parm->setProperty("text", QStringLiteral("00095"));
                }
                d.click(editor, "btSaveReadings");
                stayedOpen = editor->isVisible();
                stillChanged = d.shown(editor, "editBtnPanel") && !d.shown(editor, "CloseBtnPanel");
                if (auto* e = d.find<QLineEdit>(editor, qPrintable(idField)))
                    keptId = e->text();
                // Leaving: a new one is simply dropped; changes to a saved one are given up on request.
                boxes.setAnswer(QMessageBox::Ok);
                d.click(editor, "btCancel");
                if (editor->isVisible())
                    d.click(editor, "btClose");
            });
            d.click(list, existing ? (meterForm ? "bteditMeter" : "btEdit") : "btNEW");
            d.click(list, meterForm ? "btcancel" : "cxButton3");
        });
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
        QCOMPARE(count(db, "SELECT count(*) FROM lu_meter"), 1);
        QCOMPARE(db.scalar("SELECT meter_ser_no FROM lu_meter").toString(), QStringLiteral("M-1"));
        QCOMPARE(db.scalar("SELECT meter_cm_tx FROM lu_meter_cm").toString(), QStringLiteral("as it was"));
        QCOMPARE(count(db, "SELECT count(*) FROM lu_probe"), 1);
        QCOMPARE(db.scalar("SELECT probe_nm || '/' || parm_cd FROM lu_probe").toString(), QStringLiteral("P-1/00400"));
    }
};

QTEST_MAIN(TestMeters)
#include "test_meters.moc"
