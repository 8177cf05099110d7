// A desktop log-out while an edit window holds typed entries: the session manager's save request is
// answered by brix::ui::sessionMayEnd, which the programs call with what the session manager allowed.
// Each window is opened through its entry (or from the list that opens it) on a fresh database, a
// field is typed into, and the session's end is asked three times: without leave to interact nothing
// is asked and the entries stay; with it the window's own question comes up, No keeps the entries and
// calls the log-out off, Yes lets the session end. Nothing of the entries is stored on either answer.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Brackwen.h"
#include "common/entries/Camvet.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Ostrelle.h"
#include "common/entries/Quandel.h"
#include "common/entries/Quillon.h"
#include "common/entries/Tobrin.h"
#include "common/entries/Torvick.h"
#include "common/entries/Ulveston.h"
#include "common/entries/Varnholt.h"
#include "common/entries/Wystrel.h"
#include "common/entries/fieldparm.h"
#include "common/qwtypes.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/editwindow.h"
#include "support/brixtest.h"

#include "formentries.h"

#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::RowSet;
using brix::ui::EditWindow;
using sampletest::Driver;

using formtest::call;
using formtest::everything;

namespace {

using Step = std::function<void(QDialog*)>;

// One edit window in one mode: the rows it opens on (the key it is opened with), how it is reached
// (`reach` calls the entry with `atForm` set to run on the window, closing whatever else it opened on
// the way), what is typed into it (nullptr: it holds entries not stored as it opens) and what it asks
// before they go.
struct SessionCase {
    QString form;
    const char* field;
    QString question;
    std::function<int(const Connection&)> store;
    std::function<void(int key, Driver&, const Step& atForm)> reach;
};

int surfaceWaterSample(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
    return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"));
}

int groundWaterSample(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Fenmoor Well"));
    return sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"));
}

int storedLevel(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0500"), QStringLiteral("Deep Well"), QStringLiteral("DW-1"));
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt, FieldID) VALUES (:s, 1, "
                           "'2024-05-06 09:00:00', 'DW-1')"),
            {{QStringLiteral("s"), site}});
    return int(db.lastInsertId());
}

int storedTemperature(const Connection& db)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 1)"));
    const int sample = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_wt (qw_sample_id, parm_form_loc, qw_samp_loc_cd, qw_samp_loc_ds, "
                           "meter_ser_no, meter_nm, wt_fld_va1) VALUES (:id, 'wt1', 'spt', 'as stored', 'SER1', 'Zed meter', "
                           "'7.0')"),
            {{QStringLiteral("id"), sample}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) VALUES "
                           "(:id, 'wt1', '00010', 'THM01', '7')"),
            {{QStringLiteral("id"), sample}});
    return sample;
}

int nothingStored(const Connection&)
{
    return 0;
}

// A window reached through a list: its `button` opens the window, then the list is left by `leave`.
void throughList(Driver& d, const QString& list, const char* button, const char* leave, const QString& form, const Step& atForm)
{
    d.when(list, [&d, button, leave, form, atForm](QDialog* l) {
        d.when(form, atForm);
        d.click(l, button);
        d.click(l, leave);
    });
}

const QString kCancelChanges = QStringLiteral("Cancel Changes?");
const QString kCloseTable = QStringLiteral("Close Table without saving changes?");

// A titration the alkalinity form hands in: the window's loading of it is no entry of the user's.
const QString kStoredTitration = QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n0.5\r\n0.480\r\n^");

void inflectionPointTitration(Driver& d, const Step& atForm)
{
    d.when(QStringLiteral("TIETitrationform"), atForm);
    QString table = kStoredTitration, carbPh, bicarbPh, carbVol, bicarbVol, start, end;
    call<IEtitration_6_t>(QStringLiteral("Torvick.dll"), "IEtitration_6", table, carbPh, bicarbPh, carbVol, bicarbVol,
                          start, end, QStringLiteral("20"), QStringLiteral("400"));
}

void granTitration(Driver& d, const Step& atForm)
{
    d.when(QStringLiteral("Tgrantitrationform"), atForm);
    QString table = kStoredTitration, volume = QStringLiteral("100"), unused, endPoint, start, end;
    QString titrator = QStringLiteral("burette");
    int carb = 0, bicarb = 1;
    call<grantitration_t>(QStringLiteral("Ulveston.dll"), "grantitration", table, volume, unused, endPoint, start, end,
                          &carb, &bicarb, titrator);
}

const QHash<QString, SessionCase>& cases()
{
    static const QHash<QString, SessionCase> all = [] {
        QHash<QString, SessionCase> c;
        c.insert(QStringLiteral("sample header, edit"),
                 {QStringLiteral("Tqw_samp_form"), "sample_initials_tx", kCancelChanges, surfaceWaterSample,
                  [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("Tqw_samp_form"), atForm);
                      int id = key;
                      call<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("EDIT"));
                  }});
        c.insert(QStringLiteral("sample header, new"),
                 {QStringLiteral("Tqw_samp_form"), nullptr, kCancelChanges,
                  [](const Connection& db) {
                      sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"), QStringLiteral("BC-1"));
                      return -10;
                  },
                  [](int, Driver& d, const Step& atForm) {
                      d.chooseSite(QStringLiteral("0100"));
                      d.chooseTemplate(QStringLiteral("GW DEFAULT"));
                      d.when(QStringLiteral("Tqw_samp_form"), atForm);
                      int id = 0;
                      call<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", &id, QStringLiteral("NEW"));
                  }});
        c.insert(QStringLiteral("water-level sheet, new"),
                 {QStringLiteral("TWLForm"), "FieldId", QStringLiteral("Cancel Level?"), nothingStored,
                  [](int, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TWLForm"), atForm);
                      call<NewWaterLevel_t>(QStringLiteral("Tobrin.dll"), "NewWaterLevel");
                  }});
        c.insert(QStringLiteral("water-level sheet, edit"),
                 {QStringLiteral("TWLForm"), "FieldId", kCancelChanges, storedLevel, [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TWLForm"), atForm);
                      call<EditWaterLevel_t>(QStringLiteral("Tobrin.dll"), "EditWaterLevel", key);
                  }});
        c.insert(QStringLiteral("sampling conditions"),
                 {QStringLiteral("TswSampCondForm"), "weather_temp", kCancelChanges, surfaceWaterSample,
                  [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TswSampCondForm"), atForm);
                      call<do_swsampconditions_t>(QStringLiteral("Brackwen.dll"), "do_swsampconditions", key, cedit);
                  }});
        c.insert(QStringLiteral("sample coding"),
                 {QStringLiteral("Tgwqw_code_form"), "gw_sampler_info", kCancelChanges, groundWaterSample,
                  [](int key, Driver& d, const Step& atForm) {
                      // The coding form opens the code search of its first empty code: left without a pick.
                      d.when(QStringLiteral("Tsamcdsrchform"), [](QDialog* search) { search->reject(); });
                      d.when(QStringLiteral("Tgwqw_code_form"), atForm);
                      call<do_gwqwcodingform_t>(QStringLiteral("Ostrelle.dll"), "do_gwqwcodingform", key, cedit);
                  }});
        c.insert(QStringLiteral("water temperature"),
                 {QStringLiteral("Tqw_wtform"), "wt_fld_va1", kCancelChanges, storedTemperature,
                  [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("Tqw_wtform"), atForm);
                      call<qw_parm_entry_type>(QStringLiteral("Cobblin.dll"), "do_qw_wt_parm", key, QStringLiteral("wt"),
                                               QStringLiteral("wt1"));
                  }});
        c.insert(QStringLiteral("meter, new"),
                 {QStringLiteral("TEditMeterProbeForm"), "meter_ser_no", kCancelChanges, nothingStored,
                  [](int, Driver& d, const Step& atForm) {
                      throughList(d, QStringLiteral("TMeterSrchform"), "btNEW", "btcancel", QStringLiteral("TEditMeterProbeForm"), atForm);
                      int meter = 0;
                      call<select_qwfield_meter_t>(QStringLiteral("Camvet.dll"), "select_qwfield_meter", QString(), &meter);
                  }});
        c.insert(QStringLiteral("lab code, add"),
                 {QStringLiteral("TAddLabCodeForm"), "dbLabCode", kCancelChanges, [](const Connection&) { return 7; },
                  [](int key, Driver& d, const Step& atForm) {
                      throughList(d, QStringLiteral("TSelectLabCodesForm"), "newbtn", "btClose", QStringLiteral("TAddLabCodeForm"), atForm);
                      call<get_LabCode_t>(QStringLiteral("QUILLON.dll"), "get_LabCode", key);
                  }});
        c.insert(QStringLiteral("media lot, new"),
                 {QStringLiteral("TManageAgarEntryform"), "lot_num", kCancelChanges, nothingStored,
                  [](int, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TManageAgarEntryform"), atForm);
                      int lot = 0;
                      call<edit_mb_bioagar_t>(QStringLiteral("Wystrel.dll"), "edit_mb_bioagar", &lot);
                  }});
        c.insert(QStringLiteral("lab-request template, name"),
                 {QStringLiteral("Tgettemplatenameform"), "TemplateID", kCancelChanges, nothingStored,
                  [](int, Driver& d, const Step& atForm) {
                      throughList(d, QStringLiteral("TviewTemplateASRForm"), "BtaddAsrTemplate", "btClose",
                                  QStringLiteral("Tgettemplatenameform"), atForm);
                      int id = 0;
                      call<manage_asr_template_t>(QStringLiteral("Quandel.dll"), "manage_asr_template", &id);
                  }});
        // The open pH cell of the table, typed into.
        c.insert(QStringLiteral("inflection-point titration"),
                 {QStringLiteral("TIETitrationform"), "ph_va", kCloseTable, nothingStored,
                  [](int, Driver& d, const Step& atForm) { inflectionPointTitration(d, atForm); }});
        c.insert(QStringLiteral("Gran titration, table"),
                 {QStringLiteral("Tgrantitrationform"), "ph_va", kCloseTable, nothingStored,
                  [](int, Driver& d, const Step& atForm) { granTitration(d, atForm); }});
        c.insert(QStringLiteral("Gran titration, sample volume"),
                 {QStringLiteral("Tgrantitrationform"), "SampleVol", kCloseTable, nothingStored,
                  [](int, Driver& d, const Step& atForm) { granTitration(d, atForm); }});
        return c;
    }();
    return all;
}

}  // namespace

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    // Every edit window holding entries not stored asks at the session's end what it asks before its
    // entries go, and keeps them on No.
    void asksBeforeEntriesGo_data()
    {
        QTest::addColumn<QString>("which");
        QStringList names = cases().keys();
        names.sort();
        for (const QString& name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }
    void asksBeforeEntriesGo()
    {
        QFETCH(QString, which);
        const SessionCase& k = cases()[which];
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int key = k.store(db);
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        bool reached = false, pendingBefore = false, listed = false;
        bool quietEnds = false, noEnds = true, yesEnds = false;
        bool keptOnQuiet = false, keptOnNo = false, givenUpOnYes = false;
        QStringList quietAsked, noAsked, yesAsked, before, after;
        k.reach(key, d, [&](QDialog* dlg) {
            reached = true;
            auto* w = qobject_cast<EditWindow*>(dlg);
            if (!w) {
                d.problems << dlg->objectName() + QStringLiteral(" is not an edit window");
                dlg->done(QDialog::Rejected);
                return;
            }
            before = everything(db);
            // A field with buttons takes its text as a pick would put it (a key there may open its picker).
            if (auto* picked = k.field ? dlg->findChild<brix::ui::ButtonEdit*>(QLatin1String(k.field)) : nullptr)
                picked->setText(QStringLiteral("4"));
            else if (k.field)
                d.keys(dlg, k.field, QStringLiteral("4"));
            pendingBefore = w->isModified();
            listed = brix::ui::editEntriesPending();

            // A session manager that gives no leave to interact: nothing comes up, the entries stay.
            quietEnds = brix::ui::sessionMayEnd(false);
            quietAsked = boxes.texts();
            keptOnQuiet = w->isModified() && dlg->isVisible();

            noEnds = brix::ui::sessionMayEnd(true);
            noAsked = boxes.texts();
            keptOnNo = w->isModified() && dlg->isVisible();

            boxes.setAnswer(QMessageBox::Yes);
            yesEnds = brix::ui::sessionMayEnd(true);
            yesAsked = boxes.texts();
            givenUpOnYes = !w->isModified() && !brix::ui::editEntriesPending();
            after = everything(db);
            brixtest::keepShot(dlg, QStringLiteral("session-end-") + QString::fromLatin1(QTest::currentDataTag()));
            dlg->done(QDialog::Rejected);
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(reached);
        QVERIFY2(pendingBefore, "the window holds entries not stored");
        QVERIFY(quietEnds);
        QCOMPARE(quietAsked, QStringList());
        QVERIFY(keptOnQuiet);
        QVERIFY2(!noEnds, "No keeps the entries and calls the log-out off");
        QCOMPARE(noAsked, QStringList{k.question});
        QVERIFY(keptOnNo);
        QVERIFY2(listed, "the window is among those holding entries");
        QVERIFY(yesEnds);
        QCOMPARE(yesAsked, (QStringList{k.question, k.question}));
        QVERIFY(givenUpOnYes);
        QCOMPARE(after, before);
    }

    // A window opened and left as it was holds nothing to lose: the session ends without a question.
    void asksNothingWithoutEntries_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("sample header, edit") << QStringLiteral("sample header, edit");
        QTest::newRow("inflection-point titration") << QStringLiteral("inflection-point titration");
        QTest::newRow("Gran titration") << QStringLiteral("Gran titration, table");
        QTest::newRow("media lot, new") << QStringLiteral("media lot, new");
    }
    void asksNothingWithoutEntries()
    {
        QFETCH(QString, which);
        const SessionCase& k = cases()[which];
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int key = k.store(program.db());
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        bool reached = false, pending = true, ends = false;
        k.reach(key, d, [&](QDialog* dlg) {
            reached = true;
            pending = brix::ui::editEntriesPending();
            ends = brix::ui::sessionMayEnd(true);
            dlg->done(QDialog::Rejected);
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(reached);
        QVERIFY(!pending);
        QVERIFY(ends);
        QCOMPARE(boxes.texts(), QStringList());
    }
};

QTEST_MAIN(TestSessionEnd)
#include "test_session_end.moc"
