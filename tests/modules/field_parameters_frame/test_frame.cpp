// The field-parameter form frame, driven through the water-temperature library (Cobblin) and the generic
// library (Larraby) as the sample header opens them: the final value of the readings and of the subsample
// log, new, stored and cloned locations saved and read back, Cancel, CLOSE and a save that fails.

#include "common/entries/Camvet.h"
#include "common/entries/Cobblin.h"
#include "common/entries/Larraby.h"
#include "common/qw_parm_interface_src.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/dialogdriver.h"
#include "support/failvfs.h"
#include "support/mnemonics.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::Params;
using brix::ui::ButtonEdit;

namespace {

// A water-temperature parameter and method of the test's own, and a meter with a probe of it.
const char* const kReference =
    "INSERT INTO meth (meth_cd, meth_nm) VALUES ('ZM01', 'Zed thermistor');"
    "INSERT INTO FLU_ParamCodeDictionary (parm_cd, parm_fam_cd, ReportingUnits) VALUES ('99010', 'wt', 'deg C');"
    "INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('99010', 'ZM01', 'Y');"
    "INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) VALUES ('99010', 'wt');"
    "INSERT INTO lu_meter (meter_ser_no, meter_model_no, meter_nm) VALUES ('SER1', 'M-1', 'Zed meter');"
    "INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES ('Zed probe', '99010', 'ZM01');"
    "INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES ((SELECT max(meter_id) FROM lu_meter), "
    "  (SELECT max(probe_id) FROM lu_probe));";

constexpr int kSurfaceWater = 1;
constexpr int kGroundWater = 2;

struct Program {
    brixtest::TempProgram program;
    Connection db;
    int meterId = 0;
    Program()
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        db.execScript(QString::fromLatin1(kReference));
        meterId = db.scalar(QStringLiteral("SELECT max(meter_id) FROM lu_meter")).toInt();
    }

    int addSample(int type, int status = 3) const
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (:t, :s)"),
                {{QStringLiteral("t"), type}, {QStringLiteral("s"), status}});
        return int(db.lastInsertId());
    }

    // A stored water temperature at `loc`: the detail row with the origin and readings, the result row.
    void storeWt(int sample, const QString& loc, const QString& origin, const QStringList& readings,
                 const QString& fld_va, const QString& checkDate = QString()) const
    {
        Params p{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("cd"), origin},
                 {QStringLiteral("meter"), meterId}, {QStringLiteral("dt"), checkDate.isEmpty() ? QVariant() : checkDate}};
        for (int i = 0; i < 5; ++i)
            p.insert(QStringLiteral("r%1").arg(i + 1), readings.value(i));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc, qw_samp_loc_cd, qw_samp_loc_ds, "
                               "fld_mtr_id, meter_ser_no, meter_nm, last_nist_chk_dt, wt_fld_va1, wt_fld_va2, wt_fld_va3, "
                               "wt_fld_va4, wt_fld_va5) VALUES (:id, :loc, :cd, 'as stored', :meter, 'SER1', 'Zed meter', :dt, "
                               ":r1, :r2, :r3, :r4, :r5)"),
                p);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                               "valq_cd, result_cm) VALUES (:id, :loc, '99010', 'ZM01', :va, 'E', 'd', 'stored comment')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("va"), fld_va}});
    }

    // The subsample log of a ground-water sample: its stored median and average and the readings' values
    // (an empty text and a reading left out of the statistics are no values).
    void addWellPurge(int sample, const QString& median, const QString& average, const QStringList& values) const
    {
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, fld_mtr_id, meter_ser_no, meter_model_no, wt_parm_cd, "
                               "wt_meth_cd, wt_median_va, wt_avg_va) VALUES (:id, :m, 'SUB9', 'M-9', '99010', 'ZM01', :md, :av)"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("m"), meterId}, {QStringLiteral("md"), median},
                 {QStringLiteral("av"), average}});
        const qint64 sub = db.lastInsertId();
        for (const QString& v : values)
            db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, use_calc_fg, wt_va) VALUES (:s, -1, :v)"),
                    {{QStringLiteral("s"), sub}, {QStringLiteral("v"), v}});
        db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, use_calc_fg, wt_va) VALUES (:s, 0, '1')"),
                {{QStringLiteral("s"), sub}});
    }

    QString value(const QString& sql, const Params& p = {}) const { return db.scalar(sql, p).toString(); }
    int count(const QString& table) const
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
};

// What the tests read of the form in front.
struct Form {
    QDialog* dlg;
    ButtonEdit* edit(const QString& name) const { return dlg->findChild<ButtonEdit*>(name); }
    QString text(const QString& name) const
    {
        ButtonEdit* e = edit(name);
        return e ? e->text() : QStringLiteral("<no %1>").arg(name);
    }
    void type(const QString& name, const QString& text) const
    {
        if (ButtonEdit* e = edit(name))
            e->setText(text);
        else
            QTest::qFail(qPrintable(QStringLiteral("no field %1").arg(name)), __FILE__, __LINE__);
    }
    QString label(const char* name) const
    {
        // As read: without the '&' of its key.
        auto* l = dlg->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text().remove(QLatin1Char('&')) : QString();
    }
    QComboBox* combo(const char* name) const { return dlg->findChild<QComboBox*>(QLatin1String(name)); }
    void choose(const char* name, const QString& item) const
    {
        if (QComboBox* c = combo(name))
            c->setCurrentIndex(c->findText(item));
    }
    bool shown(const char* name) const
    {
        auto* w = dlg->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(dlg);
    }
    void click(const char* name) const
    {
        if (auto* b = dlg->findChild<QPushButton*>(QLatin1String(name)))
            b->click();
    }
    // The fields Tab reaches from `from` on, by name (a button edit's line edit by its field's name).
    QStringList tabChain(const QString& from, int count) const
    {
        QWidget* w = dlg->findChild<QWidget*>(from);
        if (w && w->focusProxy())
            w = w->focusProxy();
        QStringList names;
        while (w && names.size() < count) {
            w = w->nextInFocusChain();
            if (!w || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(dlg) || w->focusProxy())
                continue;
            QWidget* named = w;
            while (named && named->objectName().isEmpty())
                named = named->parentWidget();
            if (auto* e = qobject_cast<QLineEdit*>(w); e && qobject_cast<ButtonEdit*>(e->parentWidget()))
                named = e->parentWidget();
            names << (named ? named->objectName() : QStringLiteral("?"));
        }
        return names;
    }
    // "save" or "close": the button panel offered.
    QString panel() const
    {
        return shown("editBtnPanel") && !shown("CloseBtnPanel") ? QStringLiteral("save")
            : shown("CloseBtnPanel") && !shown("editBtnPanel")  ? QStringLiteral("close")
                                                                : QStringLiteral("both or none");
    }
};

// Opens the form of `library` through its entry, with `act` played on it once it is in front. A form
// `act` leaves open is cancelled (as Escape) so that a failing test never hangs.
void openForm(const QString& library, const char* entry, const QString& formName, int sample, int clone,
              const QString& family, const QString& loc, std::function<void(const Form&)> act)
{
    brixtest::ModalWait wait;
    wait.what = formName;
    wait.matches = [formName](QWidget* w) { return w->objectName() == formName; };
    wait.act = [act](QWidget* w) { act(Form{static_cast<QDialog*>(w)}); };
    wait.cancelLeftOpen = true;
    brixtest::waitForModal(std::move(wait));
    brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
    int result = 0;
    if (sample == clone) {
        auto fn = lib.entry<qw_parm_entry_type>(entry);
        QVERIFY(fn);
        result = fn(sample, family, loc);
    } else {
        auto fn = lib.entry<qw_clone_parm_entry_type>(entry);
        QVERIFY(fn);
        result = fn(sample, clone, family, loc);
    }
    QCOMPARE(result, -1);
}

void openWt(int sample, const QString& loc, std::function<void(const Form&)> act)
{
    openForm(QStringLiteral("Cobblin.dll"), "do_qw_wt_parm", QStringLiteral("Tqw_wtform"), sample, sample,
             QStringLiteral("wt"), loc, std::move(act));
}

void cloneWt(int sample, int source, const QString& loc, std::function<void(const Form&)> act)
{
    openForm(QStringLiteral("Cobblin.dll"), "do_clone_qw_wt_parm", QStringLiteral("Tqw_wtform"), sample, source,
             QStringLiteral("wt"), loc, std::move(act));
}

// The meter picker of a new location: choose its first meter, or cancel it.
void answerMeterPicker(bool choose)
{
    brixtest::onModal(QStringLiteral("TMeterSrchform"), [choose](QWidget* w) {
        if (auto* b = w->findChild<QPushButton*>(choose ? QStringLiteral("btSelectMeter") : QStringLiteral("btcancel")))
            b->click();
    });
}

void cancelParameterPicker()
{
    brixtest::onModal(QStringLiteral("Tloadparamsform"), [](QWidget* w) {
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btCancel")))
            b->click();
    });
}

// Where `w` stands outside a scroll area around it: the scroll areas that do not show it whole.
QStringList partsOutOfView(QWidget* w)
{
    QStringList out;
    if (!w)
        return {QStringLiteral("no field has the focus")};
    for (QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(a);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(w))
            continue;
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (!area->viewport()->rect().contains(at))
            out << QStringLiteral("%1 at y %2..%3 in %4, which shows y 0..%5")
                       .arg(w->parentWidget()->objectName())
                       .arg(at.top())
                       .arg(at.bottom())
                       .arg(area->objectName())
                       .arg(area->viewport()->height());
    }
    return out;
}

const QString kOriginSingle = QStringLiteral("Single point");
const QString kOriginPurgeMedian = QStringLiteral("Well-purge log median");

}  // namespace

class TestFieldParmFrame : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { brix::db::closeAllConnections(); }

    // The final value of the five readings: the median of those that are numbers, their mean for two, a
    // single reading as the general number text writes it, nothing for none.
    void finalValueOfReadings_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("finalValue");
        QTest::addColumn<QString>("caption");
        QTest::newRow("five, one empty, one no number") << QStringList{"7.1", "7.3", "7.2", "", "x"} << "7.2"
                                                        << "Median of 3 pts";
        QTest::newRow("numbers ordered by value") << QStringList{"10", "9", "100", "", ""} << "10" << "Median of 3 pts";
        QTest::newRow("two: their mean") << QStringList{"", "7.1", "", "7.4", ""} << "7.25" << "Median of 2 pts";
        QTest::newRow("one") << QStringList{"", "", "7.10", "", ""} << "7.1" << "Single Point ";
        QTest::newRow("none that is a number") << QStringList{"", "x", "", "", " "} << "" << "Single Point ";
    }
    void finalValueOfReadings()
    {
        QFETCH(QStringList, readings);
        QFETCH(QString, finalValue);
        QFETCH(QString, caption);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {}, QString());
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QString shownValue, shownCaption, panel;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            for (int i = 0; i < 5; ++i)
                f.type(QStringLiteral("wt_fld_va%1").arg(i + 1), readings.value(i));
            shownValue = f.text(QStringLiteral("fld_va"));
            shownCaption = f.label("lbrdng");
            panel = f.panel();
        });
        QCOMPARE(shownValue, finalValue);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(panel, QStringLiteral("save"));
        // Left by Escape after "Cancel Changes?": nothing was written.
        QCOMPARE(boxes.texts(), QStringList{"Cancel Changes?"});
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va1 FROM qw_sample_fldparm_wt")), QString());
    }

    // "Final Value From" the well-purge median of a ground-water sample: the stored median (not one
    // computed from the values), the usable values listed by value, the readings hidden; the meter and
    // codes come from the log. Without values the count is 0.
    void subsampleMedian_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("values") << QStringList{"100", "9", "", "10"} << "Sorted Purge Log Values: 9 , 10 , 100"
                                << "Median of 3 pts";
        QTest::newRow("no values") << QStringList{} << "" << "Median of 0 pts";
    }
    void subsampleMedian()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, listed);
        QFETCH(QString, caption);
        Program p;
        const int sample = p.addSample(kGroundWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"20.1"}, QStringLiteral("20.1"));
        p.addWellPurge(sample, QStringLiteral("12.5"), QStringLiteral("12.4"), values);
        brixtest::MessageRecorder boxes;
        QString value, shownCaption, shownList, meter, description;
        bool readingsShown = true, valuesShown = false, meterButton = true;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.choose("qw_samp_loc_info", kOriginPurgeMedian);
            value = f.text(QStringLiteral("fld_va"));
            shownCaption = f.label("lbrdng");
            shownList = f.text(QStringLiteral("subsample_va"));
            meter = f.text(QStringLiteral("meter_info"));
            description = f.text(QStringLiteral("qw_samp_loc_ds"));
            readingsShown = f.shown("p_medianrdngs");
            valuesShown = f.shown("P_subsample");
            meterButton = f.edit(QStringLiteral("meter_info"))->isButtonVisible(0);
            f.click("btSaveReadings");
            f.click("btClose");
        });
        QCOMPARE(value, QStringLiteral("12.5"));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownList, listed);
        QCOMPARE(meter, QStringLiteral("SUB9  (Zed meter:M-9)"));
        QCOMPARE(description, QStringLiteral("Median of the well-purge log readings"));
        QVERIFY(!readingsShown);
        QVERIFY(valuesShown);
        QVERIFY(!meterButton);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("12.5"));
        QCOMPARE(p.value(QStringLiteral("SELECT qw_samp_loc_cd || '|' || meter_ser_no FROM qw_sample_fldparm_wt")),
                 QStringLiteral("wpmdn|SUB9"));
    }

    // A new location opens the meter picker first; the chosen meter gives the parameter through its probe;
    // what is entered is stored in the detail and result rows, the check date as its day only, and the
    // sample counts as updated.
    void newLocationThroughTheMeterPicker()
    {
        Program p;
        const int sample = p.addSample(kSurfaceWater, 3);
        brixtest::MessageRecorder boxes;
        answerMeterPicker(true);
        QString panelAtStart, parameter, units, meter, panelAfterSave;
        QStringList tabs;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            QTest::qWait(50);  // the tab order is set once the panels are laid out
            tabs = f.tabChain(QStringLiteral("qw_samp_loc_ds"), 8);
            panelAtStart = f.panel();
            parameter = f.text(QStringLiteral("parm_info"));
            units = f.label("lb_ru");
            meter = f.text(QStringLiteral("meter_info"));
            f.choose("qw_samp_loc_info", kOriginSingle);
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral(" 21.5 "));
            f.type(QStringLiteral("wt_fld_va2"), QStringLiteral("21.7"));
            f.type(QStringLiteral("last_nist_chk_dt"), QStringLiteral("03/04/2026 10:15"));
            f.combo("rmk_cd")->setEditText(QStringLiteral("E"));
            f.type(QStringLiteral("result_cm"), QStringLiteral("by the bridge"));
            f.click("btSaveReadings");
            panelAfterSave = f.panel();
            f.click("btClose");
        });
        QCOMPARE(panelAtStart, QStringLiteral("save"));
        // Tab follows reading order: the description, the five readings, the remark and the qualifier.
        QCOMPARE(tabs, (QStringList{"wt_fld_va1", "wt_fld_va2", "wt_fld_va3", "wt_fld_va4", "wt_fld_va5", "fld_va", "rmk_cd",
                                    "valq_cd"}));
        QCOMPARE(parameter, QStringLiteral("Zed thermistor(99010/ZM01)"));
        QCOMPARE(units, QStringLiteral("deg C"));
        QCOMPARE(meter, QStringLiteral("SER1  (Zed meter:M-1)"));
        QCOMPARE(panelAfterSave, QStringLiteral("close"));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT qw_samp_loc_cd || '|' || qw_samp_loc_ds || '|' || fld_mtr_id || '|' || "
                                        "meter_ser_no || '|' || meter_nm || '|' || last_nist_chk_dt || '|' || wt_fld_va1 "
                                        "|| '|' || wt_fld_va2 || '|' || wt_fld_va3 FROM qw_sample_fldparm_wt")),
                 QStringLiteral("spt|Readings at one point|%1|SER1|Zed meter|2026-03-04 00:00:00|21.5|21.7|").arg(p.meterId));
        QCOMPARE(p.value(QStringLiteral("SELECT parm_form_loc || '|' || parm_cd || '|' || meth_cd || '|' || fld_va || '|' || "
                                        "rmk_cd || '|' || result_cm || '|' || clone_parm FROM qw_sample_fldparm")),
                 QStringLiteral("wt1|99010|ZM01|21.6|E|by the bridge|0"));
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample")), QStringLiteral("2"));
    }

    // A clone takes the meter, check date, parameter and method of the source and nothing else; the save
    // stores them under the target with clone_parm set, and the form edits the target's rows from then on.
    void cloneCopiesMeterDateAndParameterOnly()
    {
        Program p;
        const int source = p.addSample(kSurfaceWater);
        const int target = p.addSample(kSurfaceWater);
        p.storeWt(source, QStringLiteral("wt1"), QStringLiteral("spt"), {"5.5", "5.7"}, QStringLiteral("5.6"),
                  QStringLiteral("2026-02-01 00:00:00"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QStringList atStart, afterReload;
        cloneWt(target, source, QStringLiteral("wt1"), [&](const Form& f) {
            atStart << f.panel() << f.text(QStringLiteral("meter_info"))
                    << f.text(QStringLiteral("last_nist_chk_dt")) << f.text(QStringLiteral("parm_info"))
                    << f.text(QStringLiteral("wt_fld_va1")) << f.combo("qw_samp_loc_info")->currentText()
                    << f.text(QStringLiteral("qw_samp_loc_ds")) << f.combo("rmk_cd")->currentText()
                    << f.combo("valq_cd")->currentText() << f.text(QStringLiteral("result_cm"))
                    << f.text(QStringLiteral("fld_va"));
            f.choose("qw_samp_loc_info", kOriginSingle);
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral("6.0"));
            f.click("btSaveReadings");
            // Now the target's own rows: Cancel after an edit asks and reloads them.
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral("9.9"));
            f.click("btCancelx");
            afterReload << f.panel() << f.text(QStringLiteral("wt_fld_va1")) << f.text(QStringLiteral("fld_va"));
            f.click("btClose");
        });
        QCOMPARE(atStart, (QStringList{"save", "SER1  (Zed meter:)", "02/01/2026",
                                       "Zed thermistor(99010/ZM01)", "", "", "", "", "", "", ""}));
        QCOMPARE(afterReload, (QStringList{"close", "6.0", "6"}));
        QCOMPARE(boxes.texts(), QStringList{"Cancel Changes?"});
        const Params t{{QStringLiteral("t"), target}};
        QCOMPARE(p.value(QStringLiteral("SELECT fld_mtr_id || '|' || meter_ser_no || '|' || last_nist_chk_dt || '|' || "
                                        "qw_samp_loc_cd || '|' || wt_fld_va1 || '|' || wt_fld_va2 FROM qw_sample_fldparm_wt "
                                        "WHERE qw_sample_id = :t"),
                         t),
                 QStringLiteral("%1|SER1|2026-02-01 00:00:00|spt|6.0|").arg(p.meterId));
        QCOMPARE(p.value(QStringLiteral("SELECT parm_cd || '|' || meth_cd || '|' || fld_va || '|' || rmk_cd || '|' || valq_cd "
                                        "|| '|' || result_cm || '|' || clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = :t"),
                         t),
                 QStringLiteral("99010|ZM01|6||||-1"));
        // The source is left as it was.
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va || '|' || clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = :s"),
                         {{QStringLiteral("s"), source}}),
                 QStringLiteral("5.6|0"));
    }

    // Cancel on a new or a cloned location closes at once, without a question, and writes nothing.
    void cancelOnNewOrCloneWritesNothing_data()
    {
        QTest::addColumn<bool>("clone");
        QTest::newRow("new location, pickers cancelled") << false;
        QTest::newRow("clone") << true;
    }
    void cancelOnNewOrCloneWritesNothing()
    {
        QFETCH(bool, clone);
        Program p;
        const int source = p.addSample(kSurfaceWater);
        const int target = p.addSample(kSurfaceWater);
        p.storeWt(source, QStringLiteral("wt1"), QStringLiteral("spt"), {"5.5"}, QStringLiteral("5.5"));
        brixtest::MessageRecorder boxes;
        bool closed = false;
        QString panel;
        auto act = [&](const Form& f) {
            panel = f.panel();
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral("4.4"));
            f.click("btCancelx");
            closed = !f.dlg->isVisible();
        };
        if (clone) {
            cloneWt(target, source, QStringLiteral("wt1"), act);
        } else {
            answerMeterPicker(false);
            cancelParameterPicker();
            openWt(target, QStringLiteral("wt1"), act);
        }
        QCOMPARE(panel, QStringLiteral("save"));
        QVERIFY(closed);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.count(QStringLiteral("qw_sample_fldparm")), 1);
        QCOMPARE(p.count(QStringLiteral("qw_sample_fldparm_wt")), 1);
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :t"),
                         {{QStringLiteral("t"), target}}),
                 QStringLiteral("3"));
    }

    // Escape leaves a form the user has not edited without a question, also a new location whose meter
    // came from the picker and a clone; after an edit it asks, and No keeps the edit.
    void escapeAsksOnlyAfterAnEdit_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("stored") << "stored" << "" << QStringList{};
        QTest::newRow("new location") << "new" << "" << QStringList{};
        QTest::newRow("clone") << "clone" << "" << QStringList{};
        QTest::newRow("stored, edited") << "stored" << "8.5" << QStringList{"Cancel Changes?", "Cancel Changes?"};
        QTest::newRow("new location, edited") << "new" << "8.5" << QStringList{"Cancel Changes?", "Cancel Changes?"};
    }
    void escapeAsksOnlyAfterAnEdit()
    {
        QFETCH(QString, opened);
        QFETCH(QString, typed);
        QFETCH(QStringList, questions);
        Program p;
        const int source = p.addSample(kSurfaceWater);
        const int target = p.addSample(kSurfaceWater);
        p.storeWt(source, QStringLiteral("wt1"), QStringLiteral("spt"), {"7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes(QMessageBox::No);
        bool leftAtFirst = false;
        QString kept;
        auto act = [&](const Form& f) {
            if (!typed.isEmpty())
                QTest::keyClicks(f.edit(QStringLiteral("wt_fld_va2"))->lineEdit(), typed);
            brixtest::keepShot(f.dlg, QStringLiteral("water-temperature-") + QString::fromLatin1(QTest::currentDataTag()));
            QTest::keyClick(f.dlg, Qt::Key_Escape);
            leftAtFirst = !f.dlg->isVisible();
            kept = f.text(QStringLiteral("wt_fld_va2"));
            boxes.setAnswer(QMessageBox::Yes);
            if (f.dlg->isVisible())
                QTest::keyClick(f.dlg, Qt::Key_Escape);
        };
        if (opened == QLatin1String("clone")) {
            cloneWt(target, source, QStringLiteral("wt1"), act);
        } else if (opened == QLatin1String("new")) {
            answerMeterPicker(true);
            openWt(target, QStringLiteral("wt1"), act);
        } else {
            openWt(source, QStringLiteral("wt1"), act);
        }
        QCOMPARE(boxes.texts(), questions);
        QCOMPARE(leftAtFirst, questions.isEmpty());
        if (!leftAtFirst)
            QCOMPARE(kept, typed);
        QCOMPARE(p.count(QStringLiteral("qw_sample_fldparm")), 1);
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va2 FROM qw_sample_fldparm_wt")), QString());
    }

    // "Cancel Changes?" on a stored location: Yes brings back what is stored (a check date typed since
    // is gone), No keeps the edits and the Save and Cancel buttons.
    void cancelChangesQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Yes") << true << QStringList{"close", "7.0", "", "7"};
        QTest::newRow("No") << false << QStringList{"save", "8.5", "05/06/2026", "8.5"};
    }
    void cancelChangesQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, after);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes(yes ? QMessageBox::Yes : QMessageBox::No);
        QStringList shown;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral("8.5"));
            f.type(QStringLiteral("last_nist_chk_dt"), QStringLiteral("05/06/2026"));
            f.click("btCancelx");
            shown << f.panel() << f.text(QStringLiteral("wt_fld_va1")) << f.text(QStringLiteral("last_nist_chk_dt"))
                  << f.text(QStringLiteral("fld_va"));
            boxes.setAnswer(QMessageBox::Yes);  // the Escape that ends the test leaves without saving
        });
        QCOMPARE(shown, after);
        QCOMPARE(boxes.texts().value(0), QStringLiteral("Cancel Changes?"));
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va1 || '|' || ifnull(last_nist_chk_dt, 'null') FROM qw_sample_fldparm_wt")),
                 QStringLiteral("7.0|null"));
    }

    // The meter's check date typed on the keyboard: digits alone get their "/" (and a time of day its
    // blank and ":"), the separators typed work as before; the day is stored.
    void checkDateTypedAsDigits_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("digits alone") << "05062026" << "05/06/2026" << "7.0|2026-05-06 00:00:00";
        QTest::newRow("with separators") << "5/6/2026" << "5/6/2026" << "7.0|2026-05-06 00:00:00";
        QTest::newRow("day and time as digits") << "050620261015" << "05/06/2026 10:15" << "7.0|2026-05-06 00:00:00";
        QTest::newRow("cleared") << "" << "" << "7.0|null";
        // Read month first, as every date field reads one: a two-digit year, or none, is a date; a time
        // after the day is read as any time of free text.
        QTest::newRow("two-digit year") << "7/4/24" << "7/4/24" << "7.0|2024-07-04 00:00:00";
        QTest::newRow("no year") << "7/4" << "7/4"
                                 << "7.0|" + QString::number(QDate::currentDate().year()) + "-07-04 00:00:00";
        QTest::newRow("day and a time with PM") << "7/4/24 2:05 PM" << "7/4/24 2:05 PM" << "7.0|2024-07-04 00:00:00";
    }
    void checkDateTypedAsDigits()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes;
        QString seen;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.type(QStringLiteral("last_nist_chk_dt"), QStringLiteral("01/02/2026"));
            QLineEdit* e = f.edit(QStringLiteral("last_nist_chk_dt"))->lineEdit();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, keys);
            seen = e->text();
            f.click("btSaveReadings");
            f.click("btClose");
        });
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(seen, shown);
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va1 || '|' || ifnull(last_nist_chk_dt, 'null') FROM qw_sample_fldparm_wt")),
                 stored);
    }

    // An empty "Final Value From" refuses the save with the system's message and paints the choice red;
    // a check date that is no date, or a reading that is no number, is told too. One box names them
    // all, and OK takes the user to the first, scrolled into view. Nothing is written and the form stays
    // changed.
    void saveRefused_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("focused");
        const QString noOrigin = QStringLiteral(" ERROR - \"Final Value From\" cannot be blank, please choose an option.");
        const QString noDate =
            QStringLiteral("\"Date Last check with NIST Thermometer/Thermister:\" is not a date: type it as mm/dd/yyyy or clear it.");
        const QString noNumber = QStringLiteral("Water Temperature reading 1: \"8,0\" is not a number.\n"
                                                "Type the number with \".\" as the decimal separator, or leave the field "
                                                "empty.");
        const QString nothing = QStringLiteral("\nNothing was saved.");
        QTest::newRow("no origin") << "" << "02/01/2026" << "8.0" << QStringList{noOrigin + nothing} << true
                                   << "qw_samp_loc_info";
        QTest::newRow("no date") << "spt" << "02/30/2026" << "8.0" << QStringList{noDate + nothing} << false
                                 << "last_nist_chk_dt";
        QTest::newRow("day first") << "spt" << "31/12/2024" << "8.0" << QStringList{noDate + nothing} << false
                                   << "last_nist_chk_dt";
        QTest::newRow("time cut short") << "spt" << "07/04/2024 09:3" << "8.0" << QStringList{noDate + nothing} << false
                                        << "last_nist_chk_dt";
        QTest::newRow("both") << "" << "13/" << "8.0" << QStringList{noOrigin + "\n" + noDate + nothing} << true
                              << "qw_samp_loc_info";
        QTest::newRow("date and reading") << "spt" << "13/" << "8,0"
                                          << QStringList{noDate + "\n" + noNumber + nothing} << false
                                          << "last_nist_chk_dt";
        QTest::newRow("reading") << "spt" << "" << "8,0" << QStringList{noNumber + nothing} << false << "wt_fld_va1";
    }
    void saveRefused()
    {
        QFETCH(QString, origin);
        QFETCH(QString, date);
        QFETCH(QString, reading);
        QFETCH(QStringList, messages);
        QFETCH(bool, red);
        QFETCH(QString, focused);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), origin, {"7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QString panel, focus;
        QColor colour;
        bool inView = false;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.type(QStringLiteral("wt_fld_va1"), reading);
            f.type(QStringLiteral("last_nist_chk_dt"), date);
            // A window made small, scrolled to its foot, with the focus in the comment.
            f.dlg->resize(f.dlg->width(), 260);
            if (auto* scroll = f.dlg->findChild<QScrollArea*>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            f.edit(QStringLiteral("result_cm"))->lineEdit()->setFocus();
            f.click("btSaveReadings");
            panel = f.panel();
            colour = f.combo("qw_samp_loc_info")->palette().color(QPalette::Button);
            focus = brixtest::focusAfterAlt(f.dlg, QKeySequence());
            if (auto* field = f.dlg->findChild<QWidget*>(focused))
                inView = !field->visibleRegion().isEmpty();
            brixtest::keepShot(f.dlg, QStringLiteral("frame-refused-") + QTest::currentDataTag());
        });
        QCOMPARE(boxes.texts().mid(0, 1), messages);
        QCOMPARE(panel, QStringLiteral("save"));
        QCOMPARE(focus, focused);
        QVERIFY(inView);
        QCOMPARE(colour == QColor(brix::ui::winColor(brix::ui::colors::Red)), red);
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("7"));
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va1 || '|' || ifnull(last_nist_chk_dt, 'null') FROM qw_sample_fldparm_wt")),
                 QStringLiteral("7.0|null"));
    }

    // A reading an earlier release stored as "12,4" is hidden while "Final Value From" is the subsample
    // median: it blocks nothing. Another edit is saved, the reading stays as stored, and a warning names
    // it and says where it shows. With the readings shown again, the same reading is refused, and OK
    // takes the user to it.
    void hiddenReadingIsToldNotRefused()
    {
        Program p;
        const int sample = p.addSample(kGroundWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("wpmdn"), {"12.3", "12,4", "12.5"}, QStringLiteral("12.5"));
        p.addWellPurge(sample, QStringLiteral("12.5"), QStringLiteral("12.4"), {"12.5"});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QString panel;
        bool readingsShown = true;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            readingsShown = f.shown("p_medianrdngs");
            f.type(QStringLiteral("result_cm"), QStringLiteral("after the purge"));
            f.click("btSaveReadings");
            panel = f.panel();
            f.click("btClose");
        });
        QVERIFY(!readingsShown);
        QCOMPARE(panel, QStringLiteral("close"));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, brix::ui::MsgKind::Warning);
        const QString warned = boxes.texts().at(0);
        QVERIFY2(warned.startsWith(QStringLiteral("Water Temperature reading 2: \"12,4\" is not a number.")) &&
                     warned.contains(QStringLiteral("\"Final Value From\"")),
                 qPrintable(warned));
        QCOMPARE(p.value(QStringLiteral("SELECT result_cm || '|' || fld_va FROM qw_sample_fldparm")),
                 QStringLiteral("after the purge|12.5"));
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va2 || '|' || qw_samp_loc_cd FROM qw_sample_fldparm_wt")),
                 QStringLiteral("12,4|wpmdn"));

        // The readings shown: the reading is the form's to correct.
        boxes.messages.clear();
        QString focus, refusedPanel;
        bool readingsFit = false;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.choose("qw_samp_loc_info", kOriginSingle);
            // Opened with the readings hidden, the form has their room all the same.
            if (auto* scroll = f.dlg->findChild<QScrollArea*>()) {
                f.dlg->layout()->activate();
                readingsFit = scroll->viewport()->width() >= scroll->widget()->minimumSizeHint().width();
            }
            f.click("btSaveReadings");
            refusedPanel = f.panel();
            focus = brixtest::focusAfterAlt(f.dlg, QKeySequence());
            brixtest::keepShot(f.dlg, QStringLiteral("frame-reading-refused"));
            // Corrected where OK left the user, it is saved with the rest.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12.4"));
            f.click("btSaveReadings");
            panel = f.panel();
            f.click("btClose");
        });
        QVERIFY2(boxes.texts().value(0).startsWith(QStringLiteral("Water Temperature reading 2: \"12,4\" is not a number.")),
                 qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(boxes.messages.value(0).kind, brix::ui::MsgKind::Information);
        QCOMPARE(refusedPanel, QStringLiteral("save"));
        QCOMPARE(focus, QStringLiteral("wt_fld_va2"));
        QVERIFY(readingsFit);
        QCOMPARE(panel, QStringLiteral("close"));
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(p.value(QStringLiteral("SELECT wt_fld_va2 || '|' || qw_samp_loc_cd FROM qw_sample_fldparm_wt")),
                 QStringLiteral("12.4|spt"));
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("12.4"));
    }

    // CLOSE stores a final value that changed without an edit (the subsample log changed the median) and
    // marks the sample updated; an unchanged value writes nothing and leaves the status alone.
    void closeStoresAChangedFinalValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("status");
        QTest::newRow("median changed since the save") << "11.0" << "2";
        QTest::newRow("unchanged") << "12.5" << "3";
    }
    void closeStoresAChangedFinalValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, status);
        Program p;
        const int sample = p.addSample(kGroundWater, 3);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("wpmdn"), {}, stored);
        p.addWellPurge(sample, QStringLiteral("12.5"), QStringLiteral("12.4"), {"12", "13"});
        brixtest::MessageRecorder boxes;
        QString panel, value;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            panel = f.panel();
            value = f.text(QStringLiteral("fld_va"));
            f.click("btClose");
        });
        QCOMPARE(panel, QStringLiteral("close"));
        QCOMPARE(value, QStringLiteral("12.5"));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("12.5"));
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample")), status);
    }

    // The subsample log opens with the form hidden; closing it reloads the form, which shows the median
    // the log stored, and CLOSE then stores it as the result.
    void subsampleLogReloadsTheForm()
    {
        Program p;
        const int sample = p.addSample(kGroundWater, 3);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("wpmdn"), {}, QStringLiteral("11.0"));
        p.addWellPurge(sample, QStringLiteral("11.0"), QStringLiteral("11.0"), {"12", "13"});
        brixtest::MessageRecorder boxes;
        bool formHidden = false;
        brixtest::onModal(QStringLiteral("TTobrinPurgeForm"), [&](QWidget* log) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("Tqw_wtform"))
                    formHidden = !top->isVisible();
            // What the log's own save leaves behind: the median of its readings.
            p.db.exec(QStringLiteral("UPDATE qw_subsample SET wt_median_va = '12.5'"));
            if (auto* b = log->findChild<QPushButton*>(QStringLiteral("btClose")))
                b->click();
        });
        QStringList shown;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            shown << f.text(QStringLiteral("fld_va"));
            f.edit(QStringLiteral("subsample_va"))->button(0)->click();
            shown << f.text(QStringLiteral("fld_va")) << f.panel() << QString::number(f.dlg->isVisible());
            f.click("btClose");
        });
        QVERIFY(formHidden);
        QCOMPARE(shown, (QStringList{"11.0", "12.5", "close", "1"}));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("12.5"));
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample")), QStringLiteral("2"));
    }

    // A reading's number-pad button: the typed number goes into the reading and the final value follows.
    void readingFromTheNumberPad()
    {
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"", "7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        brixtest::onModal(QStringLiteral("NumberPad"), [](QWidget* pad) {
            for (const char* key : {"btn7", "btnPoint", "btn2", "btn5", "btnOK"})
                if (auto* b = pad->findChild<QPushButton*>(QLatin1String(key)))
                    b->click();
        });
        QStringList shown;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.edit(QStringLiteral("wt_fld_va1"))->button(0)->click();
            shown << f.text(QStringLiteral("wt_fld_va1")) << f.text(QStringLiteral("fld_va")) << f.panel();
        });
        QCOMPARE(shown, (QStringList{"7.25", "7.125", "save"}));
    }

    // A save the database refuses (a full disk) is told, stores nothing of the form, and leaves the form
    // changed so that it can be saved again once there is room.
    void failedSaveIsToldAndKeepsTheEdits()
    {
        Program p;
        const int sample = p.addSample(kSurfaceWater, 3);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"7.0"}, QStringLiteral("7"));
        p.db = Connection();
        brixtest::FailingDisk disk;
        brixtest::MessageRecorder boxes;
        QStringList afterFailure, afterRetry;
        openWt(sample, QStringLiteral("wt1"), [&](const Form& f) {
            f.type(QStringLiteral("wt_fld_va1"), QStringLiteral("8.0"));
            disk.failWriteCallsAfter(0);
            f.click("btSaveReadings");
            afterFailure << f.panel() << f.text(QStringLiteral("wt_fld_va1"));
            disk.heal();
            f.click("btSaveReadings");
            afterRetry << f.panel();
            f.click("btClose");
        });
        QCOMPARE(afterFailure, (QStringList{"save", "8.0"}));
        QCOMPARE(afterRetry, QStringList{"close"});
        QCOMPARE(boxes.messages.size(), 1);
        QCOMPARE(boxes.messages.at(0).kind, brix::ui::MsgKind::Error);
        QVERIFY2(boxes.texts().at(0).startsWith(QStringLiteral("The result could not be saved")), qPrintable(boxes.texts().at(0)));
        p.db = p.program.db();
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("8"));
        QCOMPARE(p.value(QStringLiteral("SELECT ProcessStatus FROM qw_sample")), QStringLiteral("2"));
    }

    // The generic form shows the stored row of the location whatever family the caller names; only the
    // parameter picker would differ.
    void genericLoadsTheStoredRowWhateverTheFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("no family") << "";
        QTest::newRow("a family") << "zz";
        QTest::newRow("another family") << "wt";
    }
    void genericLoadsTheStoredRowWhateverTheFamily()
    {
        QFETCH(QString, family);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                                 "valq_cd, result_cm) VALUES (:id, 'gen1', '99010', 'ZM01', ' 3.30', '<', 'e', 'generic')"),
                  {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes;
        QStringList shown;
        openForm(QStringLiteral("Larraby.dll"), "do_qwgenericparm", QStringLiteral("TqwGenform"), sample, sample, family,
                 QStringLiteral(" gen1 "), [&](const Form& f) {
                     shown << f.panel() << f.text(QStringLiteral("fld_va")) << f.combo("rmk_cd")->currentText()
                           << f.combo("valq_cd")->currentText() << f.text(QStringLiteral("result_cm"))
                           << QString::number(f.shown("gbOrigin")) << QString::number(f.shown("p_medianrdngs"));
                     f.type(QStringLiteral("fld_va"), QStringLiteral("3.4"));
                     f.click("btSaveReadings");
                     f.click("btClose");
                 });
        QCOMPARE(shown, (QStringList{"close", "3.30", "<", "e", "generic", "0", "0"}));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va || '|' || parm_cd FROM qw_sample_fldparm")), QStringLiteral("3.4|99010"));
    }

    // Every label of each family's form reaches its field by a key of its own, also the readings, the
    // final value's label whatever it says and the check date; no two controls share a key.
    void keysReachTheFieldsOfEachFamily_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("firstReading");
        QTest::newRow("water temperature") << "Cobblin" << "do_qw_wt_parm" << "Tqw_wtform" << "wt" << "wt_fld_va1";
        QTest::newRow("specific conductance") << "Holvane" << "do_qw_sc_parm" << "Tqw_scform" << "sc" << "sc_fld_va1";
        QTest::newRow("pH") << "Ambrith" << "do_qw_ph_parm" << "Tqw_phform" << "ph" << "ph_fld_va1";
        QTest::newRow("barometric pressure") << "Nimbrel" << "do_qw_bp_parm" << "Tqw_bpform" << "bp" << "";
        QTest::newRow("generic") << "Larraby" << "do_qwgenericparm" << "TqwGenform" << "gen" << "";
    }
    void keysReachTheFieldsOfEachFamily()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, family);
        QFETCH(QString, firstReading);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        // A stored location: the form opens on it without a meter or parameter to pick first.
        const QString loc = family + QLatin1Char('1');
        if (family != QLatin1String("gen"))
            p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_%1 (qw_sample_id, parm_form_loc) VALUES (:id, :loc)").arg(family),
                      {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}});
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, :loc, '99010', 'ZM01', '7.5')"),
                  {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QStringList problems;
        QString finalCaption, altOneLeadsTo;
        openForm(library + QStringLiteral(".dll"), qPrintable(entry), form, sample, sample, family, loc,
                 [&](const Form& f) {
                     problems = brixtest::mnemonicClashes(f.dlg) + brixtest::labelKeyProblems(f.dlg);
                     if (auto* l = f.dlg->findChild<QLabel*>(QStringLiteral("lbrdng")))
                         finalCaption = l->text();
                     if (!firstReading.isEmpty())
                         altOneLeadsTo = brixtest::focusAfterAlt(f.dlg, '1');
                     brixtest::keepShotsOpenAndSmallest(f.dlg, QStringLiteral("fieldparm-keys-") + family);
                     f.dlg->reject();
                 });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The final value's label leads to its field (labelKeyProblems pressed it).
        QVERIFY2(!QKeySequence::mnemonic(finalCaption).isEmpty(), qPrintable(finalCaption));
        if (!firstReading.isEmpty())
            QCOMPARE(altOneLeadsTo, firstReading);
    }

    // A value that is no number is refused by the generic form too: red as typed, Save names it, and
    // the stored value stays.
    void genericRefusesAValueThatIsNoNumber()
    {
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, 'xsectparm1', '00010', 'THM01', '12.5')"),
                  {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        bool marked = false;
        QString panel;
        openForm(QStringLiteral("Larraby.dll"), "do_qwgenericparm", QStringLiteral("TqwGenform"), sample, sample,
                 QStringLiteral("wt"), QStringLiteral("xsectparm1"), [&](const Form& f) {
                     f.type(QStringLiteral("fld_va"), QStringLiteral("abc12..5"));
                     marked = f.edit(QStringLiteral("fld_va"))->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
                     brixtest::keepShot(f.dlg, QStringLiteral("generic-form-no-number"));
                     f.click("btSaveReadings");
                     panel = f.panel();
                 });
        QVERIFY(marked);
        QCOMPARE(panel, QStringLiteral("save"));
        QVERIFY2(boxes.texts().value(0).startsWith(QStringLiteral("Field Parameter value: \"abc12..5\" is not a number.")),
                 qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QCOMPARE(p.value(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm")), QStringLiteral("12.5"));
    }

    // The generic form names the parameter and its method apart; a method without a name adds nothing.
    void genericShowsParameterAndMethodApart_data()
    {
        QTest::addColumn<QString>("meth");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named method") << "THM01" << "Temperature, water - Thermistor(00010/THM01)";
        QTest::newRow("method without a name") << "ZM02" << "Temperature, water(00010/ZM02)";
    }
    void genericShowsParameterAndMethodApart()
    {
        QFETCH(QString, meth);
        QFETCH(QString, shown);
        Program p;
        p.db.execScript(QStringLiteral("INSERT INTO meth (meth_cd, meth_nm) VALUES ('ZM02', '');"
                                       "INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('00010', 'ZM02', 'Y');"));
        const int sample = p.addSample(kSurfaceWater);
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, 'gen1', '00010', :meth, '12.5')"),
                  {{QStringLiteral("id"), sample}, {QStringLiteral("meth"), meth}});
        QString text;
        openForm(QStringLiteral("Larraby.dll"), "do_qwgenericparm", QStringLiteral("TqwGenform"), sample, sample,
                 QStringLiteral("wt"), QStringLiteral("gen1"), [&](const Form& f) {
                     text = f.text(QStringLiteral("parm_info"));
                     f.click("btClose");
                 });
        QCOMPARE(text, shown);
    }

    // The dispatcher opens the water-temperature form for "wt" and the generic form for any other family
    // or when the family form is not asked for; both show the stored row.
    void dispatcherOpensTheForms_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("familyForm");
        QTest::addColumn<QString>("form");
        QTest::newRow("wt") << "wt" << true << "Tqw_wtform";
        QTest::newRow("family without a library") << "zz" << true << "TqwGenform";
        QTest::newRow("wt, generic asked for") << "wt" << false << "TqwGenform";
    }
    void dispatcherOpensTheForms()
    {
        QFETCH(QString, family);
        QFETCH(bool, familyForm);
        QFETCH(QString, form);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.storeWt(sample, QStringLiteral("wt1"), QStringLiteral("spt"), {"7.0"}, QStringLiteral("7"));
        brixtest::MessageRecorder boxes;
        QString value;
        brixtest::onModal(form, [&](QWidget* w) {
            value = Form{static_cast<QDialog*>(w)}.text(QStringLiteral("fld_va"));
            static_cast<QDialog*>(w)->reject();
        });
        QVERIFY(do_qw_parm(sample, family, QStringLiteral("wt1"), familyForm));
        QCOMPARE(value, QStringLiteral("7"));
        QCOMPARE(boxes.texts(), QStringList());
    }

    // Every family's form is crossed by Tab and Shift+Tab, Save and Cancel shown: from Cancel on round to
    // the meter's button (where the family has a meter) and back, in reading order.
    void familyFormsTabRound_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("meter");
        QTest::newRow("pH") << "Ambrith.dll" << "do_qw_ph_parm" << "Tqw_phform" << true;
        QTest::newRow("water temperature") << "Cobblin.dll" << "do_qw_wt_parm" << "Tqw_wtform" << true;
        QTest::newRow("turbidity") << "Gildarn.dll" << "do_qw_tur_parm" << "Tturcalform" << true;
        QTest::newRow("conductance") << "Holvane.dll" << "do_qw_sc_parm" << "Tqw_scform" << true;
        QTest::newRow("dissolved oxygen") << "Ketterel.dll" << "do_qw_do_parm" << "Tqw_doform" << true;
        QTest::newRow("generic") << "Larraby.dll" << "do_qwgenericparm" << "TqwGenform" << false;
        QTest::newRow("barometric pressure") << "Nimbrel.dll" << "do_qw_bp_parm" << "Tqw_bpform" << true;
        QTest::newRow("sulfide sniff") << "Saffel.dll" << "do_qw_slsnf_parm" << "Tqw_slsnfform" << false;
    }
    void familyFormsTabRound()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(bool, meter);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, 'loc1', '99010', 'ZM01', '3.3')"),
                  {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QStringList problems;
        bool meterButton = false;
        const QByteArray entryName = entry.toLatin1();
        openForm(library, entryName.constData(), form, sample, sample, QString(), QStringLiteral("loc1"), [&](const Form& f) {
            f.type(QStringLiteral("result_cm"), QStringLiteral("seen"));
            QTest::qWait(50);  // the tab order is set once the panels are laid out
            ButtonEdit* meterEdit = f.edit(QStringLiteral("meter_info"));
            meterButton = meterEdit && meterEdit->isVisibleTo(f.dlg) && meterEdit->button(0)
                          && meterEdit->button(0)->isVisibleTo(f.dlg);
            auto* cancel = f.dlg->findChild<QPushButton*>(QStringLiteral("btCancelx"));
            problems << brixtest::tabWalkProblems(f.dlg, cancel);
            problems << brixtest::tabWalkProblems(f.dlg, cancel, brixtest::TabWay::Backwards);
            problems << brixtest::readingOrderProblems(f.dlg);
            brixtest::keepShot(f.dlg, QStringLiteral("family-tab-") + QString::fromLatin1(QTest::currentDataTag()));
            f.click("btCancelx");
            f.click("btClose");
        });
        QCOMPARE(meterButton, meter);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    // A subsample origin whose log row names no parameter and method leaves the result with the ones the
    // form shows: reached with the arrow keys (walked over or stopped on) on a sample without the log's row,
    // or by an ordinary choice on a ground-water pH whose purge log was saved without a meter. What Save
    // stores is read back, and the form opened again shows the same parameter.
    void subsampleOriginKeepsTheShownParameter_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("keys");  // after Alt and the key of "Final Value From": u (Up), d (Down)
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("result");  // parm_cd|meth_cd|fld_va as stored
        QTest::addColumn<QString>("meter");   // fld_mtr_id is the program's meter; meter_ser_no as stored
        QTest::addColumn<QString>("shown");   // the parameter line once opened again
        QTest::newRow("wt: arrow keys over the cross-section median and back")
            << "wt" << "uudd" << "spt" << "99010|ZM01|12.4" << "SER1" << "Zed thermistor(99010/ZM01)";
        QTest::newRow("wt: arrow keys stop on the cross-section median")
            << "wt" << "uu" << "xsmdn" << "99010|ZM01|" << "SER1" << "Zed thermistor(99010/ZM01)";
        QTest::newRow("pH: well-purge median of a log saved without a meter")
            << "ph" << "uu" << "wpmdn" << "00400|PH001|7.2" << "PH-77" << "Electrode, field meter(00400/PH001)";
    }
    void subsampleOriginKeepsTheShownParameter()
    {
        QFETCH(QString, family);
        QFETCH(QString, keys);
        QFETCH(QString, origin);
        QFETCH(QString, result);
        QFETCH(QString, meter);
        QFETCH(QString, shown);
        Program p;
        const bool ph = family == QLatin1String("ph");
        const int sample = p.addSample(ph ? kGroundWater : kSurfaceWater);
        const QString loc = family + QLatin1Char('1');
        const Params key{{QStringLiteral("id"), sample}, {QStringLiteral("loc"), loc}, {QStringLiteral("m"), p.meterId}};
        if (ph) {
            // Read from a flow-through chamber; the purge log has its median but no meter, so no pH code.
            p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                     "VALUES (:id, :loc, '00400', 'PH001', '7.4')"),
                      key);
            p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc, qw_samp_loc_cd, fld_mtr_id, "
                                     "meter_ser_no, meter_nm, ph_fld_va1, ph_fld_va2) "
                                     "VALUES (:id, :loc, 'chmb', :m, 'PH-77', 'Farnwick', '7.3', '7.5')"),
                      key);
            p.db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, ph_median_va, ph_avg_va) VALUES (:id, '7.2', '7.2')"),
                      key);
        } else {
            p.storeWt(sample, loc, QStringLiteral("spt"), {"12.3", "12.5"}, QStringLiteral("12.4"));
        }
        const QString library = ph ? QStringLiteral("Ambrith.dll") : QStringLiteral("Cobblin.dll");
        const char* entry = ph ? "do_qw_ph_parm" : "do_qw_wt_parm";
        const QString form = ph ? QStringLiteral("Tqw_phform") : QStringLiteral("Tqw_wtform");
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QString reached, lineBeforeSave, panel;
        openForm(library, entry, form, sample, sample, family, loc, [&](const Form& f) {
            reached = brixtest::focusAfterAlt(f.dlg, QKeySequence::mnemonic(f.dlg->findChild<QLabel*>(QStringLiteral("Label2"))->text()));
            for (const QChar k : keys)
                QTest::keyClick(QApplication::focusWidget(), k == QLatin1Char('u') ? Qt::Key_Up : Qt::Key_Down);
            lineBeforeSave = f.text(QStringLiteral("parm_info"));
            brixtest::pressKeyOf(f.dlg->findChild<QPushButton*>(QStringLiteral("btSaveReadings")));
            panel = f.panel();
            f.click("btClose");
        });
        QCOMPARE(reached, QStringLiteral("qw_samp_loc_info"));
        QCOMPARE(lineBeforeSave, shown);
        QCOMPARE(panel, QStringLiteral("close"));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT parm_cd || '|' || meth_cd || '|' || fld_va FROM qw_sample_fldparm")), result);
        QCOMPARE(p.value(QStringLiteral("SELECT qw_samp_loc_cd || '|' || (fld_mtr_id = :m) || '|' || meter_ser_no FROM "
                                        "qw_sample_fldparm_%1")
                             .arg(family),
                         key),
                 origin + QStringLiteral("|1|") + meter);
        QString again;
        openForm(library, entry, form, sample, sample, family, loc, [&](const Form& f) {
            again = f.text(QStringLiteral("parm_info"));
            f.click("btClose");
        });
        QCOMPARE(again, shown);
    }

    // A field reached by the key of its label is scrolled into view in every family's form, also one below
    // the fold of a form taller than the screen (the result comment): what is typed there is seen, and stored.
    void keyBringsTheFieldIntoView_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("origin");  // the detail table holding "Final Value From"; empty: none
        QTest::newRow("dissolved oxygen") << "Ketterel.dll" << "do_qw_do_parm" << "Tqw_doform" << "qw_sample_fldparm_do";
        QTest::newRow("turbidity") << "Gildarn.dll" << "do_qw_tur_parm" << "Tturcalform" << "qw_sample_fldparm_tur";
        QTest::newRow("conductance") << "Holvane.dll" << "do_qw_sc_parm" << "Tqw_scform" << "qw_sample_fldparm_sc";
        QTest::newRow("pH") << "Ambrith.dll" << "do_qw_ph_parm" << "Tqw_phform" << "qw_sample_fldparm_ph";
        QTest::newRow("water temperature") << "Cobblin.dll" << "do_qw_wt_parm" << "Tqw_wtform" << "qw_sample_fldparm_wt";
        QTest::newRow("barometric pressure") << "Nimbrel.dll" << "do_qw_bp_parm" << "Tqw_bpform" << "";
        QTest::newRow("sulfide sniff") << "Saffel.dll" << "do_qw_slsnf_parm" << "Tqw_slsnfform" << "";
        QTest::newRow("generic") << "Larraby.dll" << "do_qwgenericparm" << "TqwGenform" << "";
    }
    void keyBringsTheFieldIntoView()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, origin);
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        if (!origin.isEmpty())
            p.db.exec(QStringLiteral("INSERT INTO %1 (qw_sample_id, parm_form_loc, qw_samp_loc_cd) VALUES (:id, 'loc1', 'spt')").arg(origin),
                      {{QStringLiteral("id"), sample}});
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, 'loc1', '99010', 'ZM01', '3.3')"),
                  {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QString reached, panel;
        QStringList outOfView;
        const QByteArray entryName = entry.toLatin1();
        openForm(library, entryName.constData(), form, sample, sample, QString(), QStringLiteral("loc1"), [&](const Form& f) {
            // The form opens at its top; where it is taller than the screen, the comment lies below.
            if (auto* area = f.dlg->findChild<QScrollArea*>(QStringLiteral("ScrollBox1")))
                area->verticalScrollBar()->setValue(0);
            const QString label = f.dlg->findChild<QLabel*>(QStringLiteral("Label68"))->text();
            reached = brixtest::focusAfterAlt(f.dlg, QKeySequence::mnemonic(label));
            outOfView = partsOutOfView(QApplication::focusWidget());
            brixtest::keepShot(f.dlg, QStringLiteral("comment-key-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("seen as typed"));
            brixtest::pressKeyOf(f.dlg->findChild<QPushButton*>(QStringLiteral("btSaveReadings")));
            panel = f.panel();
            f.click("btClose");
        });
        QCOMPARE(reached, QStringLiteral("result_cm"));
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(u'\n')));
        QCOMPARE(panel, QStringLiteral("close"));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(p.value(QStringLiteral("SELECT result_cm FROM qw_sample_fldparm")), QStringLiteral("seen as typed"));
    }

    // The parameter button hides the form for the picker; cancelling the picker still counts as an edit.
    void cancelledParameterPickerCountsAsAnEdit()
    {
        Program p;
        const int sample = p.addSample(kSurfaceWater);
        p.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (:id, 'gen1', '99010', 'ZM01', '3.3')"),
                  {{QStringLiteral("id"), sample}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        bool hiddenForThePicker = false;
        brixtest::onModal(QStringLiteral("Tloadparamsform"), [&](QWidget* w) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("TqwGenform"))
                    hiddenForThePicker = !top->isVisible();
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btCancel")))
                b->click();
        });
        QStringList panels;
        openForm(QStringLiteral("Larraby.dll"), "do_qwgenericparm", QStringLiteral("TqwGenform"), sample, sample,
                 QStringLiteral("wt"), QStringLiteral("gen1"), [&](const Form& f) {
                     panels << f.panel();
                     f.edit(QStringLiteral("parm_info"))->button(0)->click();
                     panels << f.panel() << QString::number(f.dlg->isVisible());
                 });
        QVERIFY(hiddenForThePicker);
        QCOMPARE(panels, (QStringList{"close", "save", "1"}));
        QCOMPARE(p.value(QStringLiteral("SELECT parm_cd || '|' || fld_va FROM qw_sample_fldparm")), QStringLiteral("99010|3.3"));
    }
};

BRIX_TEST_MAIN(TestFieldParmFrame)
#include "test_frame.moc"
