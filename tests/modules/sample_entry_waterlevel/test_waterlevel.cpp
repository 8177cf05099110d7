// The water level with a ground-water sample (Ellisand): the well-purge calculator on its own, and the
// form "GW Water Levels" driven through its entry and from the ground-water sample header, on a fresh
// database whose water levels are written here (the water-level library itself is not there).

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Dulvaine.h"
#include "common/entries/Ellisand.h"
#include "common/entries/Varnholt.h"
#include "common/parameter_utils.h"
#include "common/qw_parm_interface_src.h"
#include "common/qwtypes.h"
#include "modules/sample_entry/Ellisand/qwWellPurgeClassSrc.h"
#include "support/brixtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

// A level key longer than the six characters the earlier Windows release kept of it.
constexpr int kLevel = 1234567;

struct Level {
    QString parm = QStringLiteral("72019"), meth = QStringLiteral("STEEL"), value = QStringLiteral("23.5");
};

// A ground-water sample of the default ground-water map at a well whose stored level (key kLevel) has
// well depth 100, depth to water 20, casing 2, open interval from 50, measuring point 2.5 and land
// surface at 1000. With `gwRow` the sample already uses that level (factor x7, 3 purges, "LOW-FLOW")
// and has a pump period of 45 minutes stored.
struct Fixture {
    int site = 0, sample = 0;
    Fixture(const Connection& db, int status, bool gwRow, const Level& level = Level())
    {
        site = sampletest::addSite(db, QStringLiteral("0500"), QStringLiteral("Deep Well"), QStringLiteral("DW-1"));
        sample = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), status,
                                       sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
        db.exec(QStringLiteral("INSERT INTO gw_level (WLSAMPLEINDEX, site_id, well_lvl_dt, QWWLParamCode, QwWLMethodCode, "
                               "qw_wl_va, C16, C28, C79, C83, C323, C241, C237, C242, gw_casing_mat, gw_well_type, "
                               "gw_pri_use) VALUES (:k, :s, '2024-05-06 08:15:00', :p, :m, :v, '1000', '100', '2', "
                               "'50', '2.5', '20', '17.5', '982.5', 'PVC', 'OBSERVATION', 'WITHDRAWAL')"),
                {{QStringLiteral("k"), kLevel},
                 {QStringLiteral("s"), site},
                 {QStringLiteral("p"), level.parm},
                 {QStringLiteral("m"), level.meth},
                 {QStringLiteral("v"), level.value}});
        if (!gwRow)
            return;
        db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex, Purgefactor, GWQWPurgeMethod, NUM_PURGES, "
                               "gw_color) VALUES (:id, :k, 'x7', 'LOW-FLOW', '3', 'CLEAR')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("k"), kLevel}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_key_cd, parm_cd, fld_va) "
                               "VALUES (:id, 'pmppr', '72004', '45')"),
                {{QStringLiteral("id"), sample}});
    }
};

int callWaterLevel(int id, clonemodetype mode)
{
    const brix::Library lib(QStringLiteral("Ellisand.dll"), QStringLiteral("Unable to Load Ellisand DLL"));
    const auto fn = lib.entry<do_gwqwwl_t>("do_gwqwwl");
    return fn ? fn(id, mode) : 1234;
}

int callLog(const char* entry, int id)
{
    const brix::Library lib(QStringLiteral("Dulvaine.dll"), QStringLiteral("Unable to Load Dulvaine DLL"));
    const auto fn = lib.entry<do_gwwellpurge_t>(entry);
    return fn ? fn(id, cedit) : 1234;
}

// The caption of the log grid's column whose caption starts with `start`.
QString columnCaption(QDialog* log, const QString& start)
{
    const auto* view = log->findChild<QTableView*>(QStringLiteral("subsamplegrid"));
    for (int c = 0; view && c < view->model()->columnCount(); ++c) {
        const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
        if (caption.startsWith(start))
            return caption;
    }
    return QStringLiteral("no column \"%1\"").arg(start);
}

RowSet byKey(const Connection& db, int id, const QString& key)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_key_cd = :k"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("k"), key}});
}

RowSet atLocation(const Connection& db, int id, const QString& loc)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = :l"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("l"), loc}});
}

RowSet gwRow(const Connection& db, int id)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample_gw WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}});
}

int status(const Connection& db, int id)
{
    return db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                     {{QStringLiteral("id"), id}})
        .toInt();
}

QString lineText(Driver& d, QDialog* dlg, const char* name)
{
    auto* e = d.find<QLineEdit>(dlg, name);
    return e ? e->text() : QString();
}

int shownStatus(Driver& d, QDialog* dlg, const char* name)
{
    auto* s = d.find<brix::ui::StatusButton>(dlg, name);
    return s ? s->shownGlyph() : -1;
}

void setCombo(Driver& d, QDialog* dlg, const char* name, const QString& text)
{
    if (auto* c = d.find<QComboBox>(dlg, name))
        c->setCurrentText(text);
}

// What the header test sees of the water-level form on each of its two openings.
struct HeaderSeen {
    QStringList flowRates;
    QStringList wellDepths;
    bool logOpened = false, backFromLog = false;
};

void waterLevelStep(QDialog* dlg, Driver& d, HeaderSeen& seen, const QString& type)
{
    seen.flowRates << d.field(dlg, "va_frwl");
    seen.wellDepths << lineText(d, dlg, "C28");
    if (!type.isEmpty()) {
        d.setField(dlg, "va_frwl", type);
        d.click(dlg, "btSaveReadings");
    } else {
        d.when(QStringLiteral("TTobrinPurgeForm"), [&seen](QDialog* log) {
            seen.logOpened = true;
            log->reject();
        });
        d.click(dlg, "btPurgeLog");
        seen.backFromLog = dlg->isVisible();
    }
    d.click(dlg, "btClose");
}

void headerStep(QDialog* dlg, Driver& d, HeaderSeen& seen)
{
    d.when(QStringLiteral("TTobrinForm"), [&d, &seen](QDialog* w) { waterLevelStep(w, d, seen, QStringLiteral("3.5")); });
    d.click(dlg, "btwaterLevel");
    d.when(QStringLiteral("TTobrinForm"), [&d, &seen](QDialog* w) { waterLevelStep(w, d, seen, QString()); });
    d.click(dlg, "btwaterLevel");
    d.click(dlg, "btClose");
}

}  // namespace

class TestWaterLevel : public QObject {
    Q_OBJECT

private slots:
    // Casing volume, purge volume, pump period and the three pump depths. The purge volume is the
    // casing volume as shown times the purges, the depth below land surface comes from the rounded
    // depth below the measuring point; a factor other than "x7" to "x10" exactly counts as x7.
    void calculator_data()
    {
        QTest::addColumn<QStringList>("well");  // C28, C241, C79, C83, C323, C16
        QTest::addColumn<QString>("flowRate");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QStringList>("results");  // casing, purge (3), period, from MP, from LSD, altitude
        const QStringList well{"100", "20", "2", "50", "2.5", "1000"};
        QTest::newRow("worked example, x10") << well << "2" << "x10"
                                             << QStringList{"13.06", "39.18", "19.59", "50.83", "48.33", "951.67"};
        QTest::newRow("well depth not a number") << QStringList{"deep", "20", "2", "50", "2.5", "1000"} << "2" << "x10"
                                                 << QStringList{"0.00", "0.00", "0.00", "50.83", "48.33", "951.67"};
        QTest::newRow("no depth to water") << QStringList{"100", "", "2", "50", "2.5", "1000"} << "2" << "x10"
                                           << QStringList{"", "", "", "50.83", "48.33", "951.67"};
        QTest::newRow("flow rate 0") << well << "0" << "x10"
                                     << QStringList{"13.06", "39.18", "", "50.83", "48.33", "951.67"};
        QTest::newRow("x7") << well << "2" << "x7" << QStringList{"13.06", "39.18", "19.59", "51.33", "48.83", "951.17"};
        QTest::newRow("x12 is x7") << well << "2" << "x12"
                                   << QStringList{"13.06", "39.18", "19.59", "51.33", "48.83", "951.17"};
        QTest::newRow("X10 is x7") << well << "2" << "X10"
                                   << QStringList{"13.06", "39.18", "19.59", "51.33", "48.83", "951.17"};
        QTest::newRow("blanks around x9") << well << "2" << " x9 "
                                          << QStringList{"13.06", "39.18", "19.59", "51.00", "48.50", "951.5"};
        QTest::newRow("no measuring-point height") << QStringList{"100", "20", "2", "50", "", "1000"} << "2" << "x10"
                                                   << QStringList{"13.06", "39.18", "19.59", "", "", ""};
    }
    void calculator()
    {
        QFETCH(QStringList, well);
        QFETCH(QString, flowRate);
        QFETCH(QString, factor);
        QFETCH(QStringList, results);
        TWellPurgeClass c;
        c.C28 = well[0];
        c.Level.C241 = well[1];
        c.C79 = well[2];
        c.C83 = well[3];
        c.C323 = well[4];
        c.C16 = well[5];
        const QString purge = c.calculate_purgeVol(3);
        QCOMPARE(QStringList({c.Calculate_CasingVol(), purge, c.calculate_pump_Period(flowRate, purge),
                              c.calculate_pump_depth_frm_MP(factor), c.calculate_pump_depth_frm_LSD(factor),
                              c.calculate_pump_depth_frm_MSL(factor)}),
                 results);
    }

    // A level is found by its whole key and read with its well data, date and label, also when the key
    // given is the object's own; a key without a level leaves the object cleared (the well descriptions kept) and says so.
    void loadLevel()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Fixture f(program.db(), 1, false);
        TWellPurgeClass c;
        QVERIFY(c.LoadHARVClass(QStringLiteral(" 1234567 ")));
        QCOMPARE(c.WLIndex, QStringLiteral("1234567"));
        QCOMPARE(c.WLParam, QStringLiteral("72019"));
        QCOMPARE(c.WLValue, QStringLiteral("23.5"));
        QCOMPARE(c.wlInfo, QStringLiteral("(72019/STEEL) Depth to water level, feet below land surface-Steel tape  (ft)"));
        QCOMPARE(c.C235 + QLatin1Char(' ') + c.C709, QStringLiteral("05/06/2024 08:15"));
        QCOMPARE(QStringList({c.C28, c.Level.C241, c.Level.C237, c.Level.C242, c.gw_casing_mat}),
                 QStringList({"100", "20", "17.5", "982.5", "PVC"}));
        // Loaded again by its own key field, as the form reloads the level it shows.
        QVERIFY(c.LoadHARVClass(c.WLIndex));
        QCOMPARE(c.C28, QStringLiteral("100"));
        QVERIFY(!c.LoadHARVClass(123456));
        QCOMPARE(c.WLIndex, QString());
        QCOMPARE(c.C28, QString());
        QCOMPARE(c.wlInfo, QStringLiteral("Water level ()"));
        QCOMPARE(c.gw_casing_mat, QStringLiteral("PVC"));
    }

    // Texts made of a name and a code or unit in brackets keep their brackets when that code or unit is
    // empty or not found: the description of a pair, the family's short description without a pair, the
    // level and sample-depth labels of the calculator and the form, and the column captions of the two
    // logs this form leads to.
    void textsKeepTheirBrackets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pair with its unit")
            << "info 72019 STEEL" << "(72019/STEEL) Depth to water level, feet below land surface-Steel tape  (ft)";
        QTest::newRow("pair without a unit") << "info Z0001 STEEL" << "(Z0001/STEEL) Count-Steel tape  ()";
        QTest::newRow("no pair, family sc") << "info 00095 NOPE sc" << "SC()";
        QTest::newRow("no pair, family not known") << "info 00095 NOPE nofam" << "()";
        QTest::newRow("calculator cleared") << "calculator cleared" << "Water level ()";
        QTest::newRow("calculator, level under no pair") << "calculator loaded" << " Water Level ()";
        QTest::newRow("form, level under no pair") << "lb_tobrin" << "Water Level ()";
        QTest::newRow("form, no sample depth") << "lb_wlparm2" << "Sample Depth ()";
        QTest::newRow("form, sample depth under no pair") << "lb_wlparm2 stored" << "Sample Depth ()";
        QTest::newRow("well-purge log, pH without codes") << "do_gwwellpurge pH" << "pH () Method ()";
        QTest::newRow("well-purge log, temperature without codes") << "do_gwwellpurge T\u00b0C" << "T\u00b0C () Method ()";
        QTest::newRow("well-purge log, turbidity without codes")
            << "do_gwwellpurge Turbidity" << "Turbidity () Method ()";
        QTest::newRow("cross-section log, no starting bank") << "do_swxsect ft From" << "ft From Bank ()";
    }
    void textsKeepTheirBrackets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Level noParameter;
        noParameter.parm.clear();
        const Fixture f(db, 1, true, noParameter);
        db.exec(QStringLiteral("INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES ('Z0001', 'Count', '')"));
        db.exec(QStringLiteral("INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('Z0001', 'STEEL', 'Y')"));
        const QStringList words = text.split(QLatin1Char(' '));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        if (words[0] == QLatin1String("info")) {
            get_parm_meth_info(words.value(3, QStringLiteral("tobrin")), words[1], words[2], shown);
        } else if (words[0] == QLatin1String("calculator")) {
            TWellPurgeClass c;
            if (words[1] == QLatin1String("loaded"))
                QVERIFY(c.LoadHARVClass(kLevel));
            else
                c.clear();
            shown = c.wlInfo;
        } else if (words[0].startsWith(QLatin1String("lb_"))) {
            if (words.size() > 1)
                db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                       "VALUES (:id, 'wlparm2', '00003', 'NOPE', '20')"),
                        {{QStringLiteral("id"), f.sample}});
            d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
                if (auto* l = d.find<QLabel>(dlg, words[0].toLatin1().constData()))
                    shown = l->text().remove(QLatin1Char('&'));  // as read, without its key
                brixtest::keepShot(dlg, QStringLiteral("gw-water-levels-") + words.join(QLatin1Char('-')));
                d.click(dlg, "btClose");
            });
            callWaterLevel(f.sample, cedit);
        } else {
            const bool crossSection = words[0] == QLatin1String("do_swxsect");
            d.when(crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm"), [&](QDialog* log) {
                if (crossSection)
                    if (auto* bank = d.find<QComboBox>(log, "cbBank"))
                        bank->setCurrentIndex(-1);  // neither bank
                shown = columnCaption(log, words.mid(1).join(QLatin1Char(' ')));
                brixtest::keepShot(log, words[0]);
                log->done(QDialog::Rejected);
            });
            callLog(words[0].toLatin1().constData(), f.sample);
        }
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, expected);
    }

    // The stored sample opens clean with its level's well data and results; choosing x10 moves the
    // depths, a flow rate gives the pump period. Save writes the ground-water row (the level key whole),
    // the flow rate and the emptied pump period under their keys, and the level at the map's water-level
    // location, and puts a sample that had gone further than "new" back to "updated"; reopened, the form
    // shows what was saved.
    void saveAndReopen_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("new stays new") << 1 << 1;
        QTest::newRow("uploaded becomes updated") << 3 << 2;
        QTest::newRow("sent by e-mail becomes updated") << 6 << 2;
    }
    void saveAndReopen()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db, before, true);
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown, afterFactor, reopened;
        bool cleanAtOpen = false, savedClean = false;
        int levelStatus = -1;
        QString label;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            cleanAtOpen = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "editBtnPanel");
            shown = QStringList{lineText(d, dlg, "C28"),          lineText(d, dlg, "wl_dt_info"),
                                d.field(dlg, "va_tobrin"),        d.field(dlg, "casing_volume"),
                                d.field(dlg, "purge_volume"),     d.field(dlg, "DP_FRM_MP"),
                                d.field(dlg, "va_pmppr"),         lineText(d, dlg, "gw_casing_mat")};
            if (auto* l = d.find<QLabel>(dlg, "lb_tobrin"))
                label = l->text().remove(QLatin1Char('&'));  // as read, without its key
            levelStatus = shownStatus(d, dlg, "bt_tobrin");
            setCombo(d, dlg, "diameterfactor", QStringLiteral("x10"));
            d.setField(dlg, "va_frwl", QStringLiteral(" 2 "));
            d.setField(dlg, "va_pmppr", QString());
            afterFactor = QStringList{d.field(dlg, "DP_FRM_MP"), d.field(dlg, "DP_FRM_LSD"), d.field(dlg, "DP_FRM_MSL"),
                                      d.field(dlg, "calc_pumpPeriod")};
            d.click(dlg, "btSaveReadings");
            savedClean = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callWaterLevel(f.sample, cedit), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(cleanAtOpen);
        QCOMPARE(shown, QStringList({"100", "05/06/2024 08:15", "23.5", "13.06", "39.18", "51.33", "45", "PVC"}));
        QVERIFY2(label.startsWith(QStringLiteral("(72019/STEEL)")), qPrintable(label));
        QCOMPARE(levelStatus, int(MSComplete));
        QCOMPARE(afterFactor, QStringList({"50.83", "48.33", "951.67", "19.59"}));
        QVERIFY(savedClean);

        const RowSet gw = gwRow(db, f.sample);
        QCOMPARE(gw.count(), 1);
        QCOMPARE(gw.value(0, "WLIndex").toInt(), kLevel);
        QCOMPARE(QStringList({gw.text(0, "Purgefactor"), gw.text(0, "GWQWPurgeMethod"), gw.text(0, "NUM_PURGES"),
                              gw.text(0, "PURGE_VOLUME"), gw.text(0, "casing_volume"), gw.text(0, "dp_frm_mp"),
                              gw.text(0, "dp_frm_lsd"), gw.text(0, "dp_frm_msl"), gw.text(0, "gw_color")}),
                 QStringList({"x10", "LOW-FLOW", "3", "39.18", "13.06", "50.83", "48.33", "951.67", "CLEAR"}));
        const RowSet flow = byKey(db, f.sample, QStringLiteral("frwl"));
        QCOMPARE(flow.count(), 1);
        QCOMPARE(flow.text(0, "parm_cd"), QStringLiteral("00059"));
        QCOMPARE(flow.text(0, "fld_va"), QStringLiteral("2"));
        const RowSet period = byKey(db, f.sample, QStringLiteral("pmppr"));
        QCOMPARE(period.count(), 1);
        QCOMPARE(period.text(0, "parm_cd"), QStringLiteral("72004"));
        QCOMPARE(period.text(0, "fld_va"), QString());
        const RowSet level = atLocation(db, f.sample, QStringLiteral("tobrin"));
        QCOMPARE(level.count(), 1);
        QCOMPARE(QStringList({level.text(0, "parm_cd"), level.text(0, "meth_cd"), level.text(0, "fld_va")}),
                 QStringList({"72019", "STEEL", "23.5"}));
        QCOMPARE(status(db, f.sample), after);

        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            auto* factor = d.find<QComboBox>(dlg, "diameterfactor");
            reopened = QStringList{d.field(dlg, "va_frwl"), factor ? factor->currentText() : QString(),
                                   d.field(dlg, "DP_FRM_MP"), d.shown(dlg, "CloseBtnPanel") ? "clean" : "changed"};
            d.click(dlg, "btClose");
        });
        callWaterLevel(f.sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(reopened, QStringList({"2", "x10", "50.83", "clean"}));
    }

    // A level reported under no parameter leaves the water-level row unstarted, and saving removes the
    // sample's water-level result, whatever it held before.
    void levelWithoutParameter()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Level noParameter;
        noParameter.parm.clear();
        const Fixture f(db, 1, true, noParameter);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                               "VALUES (:id, 'tobrin', '72019', '19.0')"),
                {{QStringLiteral("id"), f.sample}});
        brixtest::MessageRecorder boxes;
        Driver d;
        int levelStatus = -1;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            levelStatus = shownStatus(d, dlg, "bt_tobrin");
            d.setField(dlg, "va_frwl", QStringLiteral("1.5"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        callWaterLevel(f.sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(levelStatus, int(MSUnstarted));
        QCOMPARE(atLocation(db, f.sample, QStringLiteral("tobrin")).count(), 0);
        QCOMPARE(byKey(db, f.sample, QStringLiteral("frwl")).text(0, "fld_va"), QStringLiteral("1.5"));
    }

    // A save that fails part-way stores nothing, leaves the transfer status alone, says so, and keeps
    // the entries offered for saving; once the database takes them, the next Save stores them.
    void failedSaveStoresNothing()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db, 3, true);
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_sample_fldparm BEGIN "
                               "SELECT RAISE(ABORT, 'disk refused the row'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool stillChanged = false;
        int gwAfterFailure = -1, statusAfterFailure = -1;
        QString factorAfterFailure;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            setCombo(d, dlg, "diameterfactor", QStringLiteral("x9"));
            d.setField(dlg, "va_frwl", QStringLiteral("2"));
            d.click(dlg, "btSaveReadings");
            stillChanged = d.shown(dlg, "editBtnPanel") && !d.enabled(dlg, "btPurgeLog");
            gwAfterFailure = gwRow(db, f.sample).count();
            factorAfterFailure = gwRow(db, f.sample).text(0, "Purgefactor");
            statusAfterFailure = status(db, f.sample);
            db.exec(QStringLiteral("DROP TRIGGER refuse"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        callWaterLevel(f.sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().value(0).startsWith(QStringLiteral("The water level was not saved.")),
                 qPrintable(boxes.texts().join("|")));
        QVERIFY(stillChanged);
        QCOMPARE(gwAfterFailure, 1);
        QCOMPARE(factorAfterFailure, QStringLiteral("x7"));
        QCOMPARE(statusAfterFailure, 3);
        QCOMPARE(gwRow(db, f.sample).text(0, "Purgefactor"), QStringLiteral("x9"));
        QCOMPARE(byKey(db, f.sample, QStringLiteral("frwl")).text(0, "fld_va"), QStringLiteral("2"));
        QCOMPARE(status(db, f.sample), 2);
    }

    // A sample without a ground-water row opens changed and Cancel closes it at once, storing nothing;
    // the water-level button first asks to select a level, and without the water-level library says
    // so and comes back. In clone mode the form opens empty and changed and saves the sample's own row.
    // A clone-mode call for a sample that is not stored shows nothing.
    void withoutStoredRow()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // Without the water-level library: its load failure is what the form shows.
        QVERIFY(program.installTestLibraries({}));
        QFile::remove(program.file(QStringLiteral("Tobrin.so")));
        const Connection db = program.db();
        const Fixture f(db, 1, false);
        brixtest::MessageRecorder boxes;
        Driver d;
        bool openedChanged = false, backAfterLevel = false;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            openedChanged = d.shown(dlg, "editBtnPanel");
            if (auto* level = d.find<brix::ui::ButtonEdit>(dlg, "va_tobrin"))
                level->button(0)->click();
            backAfterLevel = dlg->isVisible();
            d.click(dlg, "btCancel");
        });
        callWaterLevel(f.sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(openedChanged);
        QVERIFY(backAfterLevel);
        QCOMPARE(boxes.texts(), QStringList({"Select Water Level", "Unable to Load Tobrin DLL"}));
        QCOMPARE(gwRow(db, f.sample).count(), 0);

        boxes.messages.clear();
        db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex, Purgefactor) VALUES (:id, :k, 'x9')"),
                {{QStringLiteral("id"), f.sample}, {QStringLiteral("k"), kLevel}});
        QStringList cloneShown;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            cloneShown = QStringList{d.shown(dlg, "editBtnPanel") ? "changed" : "clean", d.field(dlg, "va_tobrin"),
                                     lineText(d, dlg, "C28"), d.field(dlg, "casing_volume")};
            d.setField(dlg, "va_frwl", QStringLiteral("4"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        callWaterLevel(f.sample, cclone);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(cloneShown, QStringList({"changed", "", "", ""}));
        const RowSet gw = gwRow(db, f.sample);
        QCOMPARE(gw.count(), 1);
        QVERIFY(gw.value(0, "WLIndex").isNull());
        QCOMPARE(byKey(db, f.sample, QStringLiteral("frwl")).text(0, "fld_va"), QStringLiteral("4"));

        bool shownForMissing = false;
        {
            QObject call;  // the call's return proves that no window came
            brixtest::whenModal([&](QDialog*) { shownForMissing = true; }, &call);
            QCOMPARE(callWaterLevel(f.sample + 100, cclone), -1);
        }
        QVERIFY(!shownForMissing);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // "Cancel Changes?" answered No keeps the entry and the form changed; Yes brings back what is stored.
    // Escape and the close box do the same as Cancel.
    void cancelChanges_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    void cancelChanges()
    {
        QFETCH(QString, way);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db, 1, true);
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* dlg) {
            const auto leave = [&] { d.leave(dlg, way); };
            d.setField(dlg, "va_frwl", QStringLiteral("4"));
            leave();
            seen << d.field(dlg, "va_frwl") << (d.shown(dlg, "editBtnPanel") ? "changed" : "clean");
            boxes.setAnswer(QMessageBox::Yes);
            leave();
            seen << d.field(dlg, "va_frwl") << (d.shown(dlg, "editBtnPanel") ? "changed" : "clean");
            if (dlg->isVisible())
                d.click(dlg, "btClose");
        });
        callWaterLevel(f.sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({"Cancel Changes?", "Cancel Changes?"}));
        QCOMPARE(seen, QStringList({"4", "changed", "", "clean"}));
        QCOMPARE(byKey(db, f.sample, QStringLiteral("frwl")).count(), 0);
    }

    // The dispatcher opens the form for the water-level family, the clone entry too, always on the
    // sample's own rows: a water level belongs to the sample's own visit.
    void throughTheDispatcher()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db, 1, true);
        const int other = sampletest::addSample(db, 2, f.site, QStringLiteral("2024-04-01 09:30:00"), 1,
                                                sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        const auto look = [&](QDialog* dlg) {
            seen << lineText(d, dlg, "C28") << (d.shown(dlg, "CloseBtnPanel") ? "clean" : "changed");
            d.click(dlg, "btClose");
        };
        d.when(QStringLiteral("TTobrinForm"), look);
        QVERIFY(do_qw_parm(f.sample, QStringLiteral("tobrin"), QStringLiteral("tobrin"), true));
        d.when(QStringLiteral("TTobrinForm"), look);
        QVERIFY(do_clone_qw_parm(f.sample, other, QStringLiteral("tobrin"), true, QStringLiteral("tobrin")));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(seen, QStringList({"100", "clean", "100", "clean"}));
    }

    // From the ground-water header: "Well Purge Log" opens the form on the stored sample, and a flow
    // rate saved there is shown when the button is pressed again; the form's own "Well Purge Log"
    // opens the sample's log and the form comes back after it.
    void fromTheHeader()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const Fixture f(db, 1, true);
        brixtest::MessageRecorder boxes;
        Driver d;
        HeaderSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&d, &seen](QDialog* dlg) { headerStep(dlg, d, seen); });
        int id = f.sample;
        QCOMPARE(sampletest::callHeader<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", &id, QStringLiteral("EDIT")),
                 -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The only question is the new log's own, on leaving it unsaved.
        QCOMPARE(boxes.texts().filter(QRegularExpression(QStringLiteral("^(?!Cancel Changes\\?$)"))), QStringList());
        QCOMPARE(seen.wellDepths, QStringList({"100", "100"}));
        QCOMPARE(seen.flowRates, QStringList({"", "3.5"}));
        QVERIFY(seen.logOpened);
        QVERIFY(seen.backFromLog);
        QCOMPARE(byKey(db, f.sample, QStringLiteral("frwl")).text(0, "fld_va"), QStringLiteral("3.5"));
    }
};

QTEST_MAIN(TestWaterLevel)
#include "test_waterlevel.moc"
