// Cancel in the modes where a form has nothing of its own stored yet: a new or cloned sample header, a
// detail form or log opened to take over another sample's entries, a new meter, probe or lot, and the
// add and edit windows of the lab-request pick lists. A click on Cancel closes the form at once with
// Cancel, as opened and after typing alike: no question comes up, and the database holds nothing of
// the form (every row of every table reads as it did before the form was touched).

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Brackwen.h"
#include "common/entries/Camvet.h"
#include "common/entries/Dulvaine.h"
#include "common/entries/Ellisand.h"
#include "common/entries/Lomberd.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Norrath.h"
#include "common/entries/Ostrelle.h"
#include "common/entries/Pennick.h"
#include "common/entries/Pimbrook.h"
#include "common/entries/Quillon.h"
#include "common/entries/Tarvish.h"
#include "common/entries/Ulmerby.h"
#include "common/entries/Varnholt.h"
#include "common/entries/Wystrel.h"
#include "common/entries/qel.h"
#include "common/qwtypes.h"
#include "support/brixtest.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include "formentries.h"

#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

using formtest::call;
using formtest::everything;

namespace {

using Step = std::function<void(QDialog*)>;

// One form in one mode: the rows it opens on (the key it is opened with), and the way to it: `reach`
// calls the entry with `atForm` set to run on the form, closing whatever else it opened on the way.
struct CancelCase {
    // The handler in `reach` is keyed on this name.
    QString form;          // the form's object name
    // Looked up by name inside the form when it is reached; not found, the case fails as not
    // offered.
    const char* cancel;    // its Cancel button
    const char* field;     // a field to type into (nullptr: the form is cancelled as opened only)
    // Decides whether the case gets an "as opened" data row.
    bool opensChanged;     // Cancel is offered as the form opens (else only once something is typed)
    // Runs on the fresh database before reach; its result is the key handed to reach.
    std::function<int(const Connection&)> store;
    // Must register atForm for the form before calling the entry, since the form comes up inside
    // the call.
    std::function<void(int key, Driver&, const Step& atForm)> reach;
};

// A sample of type 2 on the given site, with the map id of the template named "GW DEFAULT".
int groundWaterSample(const Connection& db, int site)
{
    return sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), 1,
                                 sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
}

// A ground-water sample with a medium and, at its site, an earlier one to take entries over from.
int sampleWithEarlierOne(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
    const int id = groundWaterSample(db, site);
    // The earlier sample on the same site is the one the picker in importEarlierSample chooses by
    // its time.
    const int source = sampletest::addSample(db, 2, site, QStringLiteral("2024-03-01 09:00:00"));
    // No WHERE clause: both samples get the medium.
    db.exec(QStringLiteral("UPDATE qw_sample SET medium_cd = 'WG'"));
    // A fixed-parameter row on the earlier sample, so the import has an entry to take over.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:s, '50280', '1002')"),
            {{QStringLiteral("s"), source}});
    return id;
}

// The form's menu takes over the earlier sample's entries.
void importEarlierSample(Driver& d, QDialog* dlg)
{
    // Registered before the action fires, so the picker the import opens is answered: its row for
    // the earlier sample is chosen and cloned from.
    d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
        d.pick(picker, "cxGrid1", QStringLiteral("03/01/2024 09:00"));
        d.click(picker, "bdCloneBtn");
    });
    // A form without the CLONE1 action is recorded as a problem and reached without any import.
    if (auto* import = dlg->findChild<QAction*>(QStringLiteral("CLONE1")))
        import->trigger();
    else
        d.problems << QStringLiteral("%1 has no import").arg(dlg->objectName());
}

// A form reached through a list: its `button` opens the form, then the list is left by `leave`.
void throughList(Driver& d, const QString& list, const char* button, const char* leave, const QString& form, const Step& atForm)
{
    // Everything is captured by value because the handler runs after throughList has returned; the
    // form's handler is only set up once the list is up.
    d.when(list, [&d, button, leave, form, atForm](QDialog* l) {
        d.when(form, atForm);
        // The form comes up from this click and is handled by atForm; the list is then left by
        // `leave`.
        d.click(l, button);
        d.click(l, leave);
    });
}

const QHash<QString, CancelCase>& cases()
{
    // Built once on first use, shared by the data function and the test.
    static const QHash<QString, CancelCase> all = [] {
        QHash<QString, CancelCase> c;
        // A ground-water sample on a fresh site, with nothing else, for the clone cases.
        const auto simpleSample = [](const Connection& db) {
            return groundWaterSample(db, sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek")));
        };

        // The key -10 is not used by reach; the site and template are answered by the driver when
        // the NEW path asks for them.
        c.insert(QStringLiteral("sample header, new"),
                 {QStringLiteral("Tqw_samp_form"), "btCancelx", "sample_initials_tx", true,
                  [](const Connection& db) {
                      sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"), QStringLiteral("BC-1"));
                      return -10;
                  },
                  [](int, Driver& d, const Step& atForm) {
                      d.chooseSite(QStringLiteral("0100"));
                      d.chooseTemplate(QStringLiteral("SW DEFAULT"));
                      d.when(QStringLiteral("Tqw_samp_form"), atForm);
                      int id = 0;
                      call<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("NEW"));
                  }});
        // The clone is made from the stored sample, whose id the entry takes by address.
        c.insert(QStringLiteral("sample header, clone"),
                 {QStringLiteral("Tqw_samp_form"), "btCancelx", "sample_initials_tx", true,
                  [](const Connection& db) {
                      const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
                      return sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"));
                  },
                  [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("Tqw_samp_form"), atForm);
                      int id = key;
                      call<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", &id, QStringLiteral("CLONE"));
                  }});

        // Both condition forms come from one library and are called through the same function
        // type; only the form name and entry differ.
        for (const bool gw : {true, false}) {
            const QString form = gw ? QStringLiteral("TgwSampCondForm") : QStringLiteral("TswSampCondForm");
            const char* entry = gw ? "do_gwsampconditions" : "do_swsampconditions";
            c.insert(gw ? QStringLiteral("ground-water conditions, clone") : QStringLiteral("surface-water conditions, clone"),
                     {form, "btCancelx", "weather_temp", true, simpleSample, [form, entry](int key, Driver& d, const Step& atForm) {
                          d.when(form, atForm);
                          call<do_gwsampconditions_t>(QStringLiteral("Brackwen.dll"), entry, key, cclone);
                      }});
        }
        // Both logs are reached in clone mode and have no field to type into, so each gets only an
        // "as opened" row.
        for (const bool gw : {true, false}) {
            const QString form = gw ? QStringLiteral("TTobrinPurgeForm") : QStringLiteral("TswxsectForm");
            const char* entry = gw ? "do_gwwellpurge" : "do_swxsect";
            c.insert(gw ? QStringLiteral("well-purge log, clone") : QStringLiteral("cross-section log, clone"),
                     {form, "btCancelx", nullptr, true, simpleSample, [form, entry](int key, Driver& d, const Step& atForm) {
                          d.when(form, atForm);
                          call<do_gwwellpurge_t>(QStringLiteral("Dulvaine.dll"), entry, key, cclone);
                      }});
        }
        c.insert(QStringLiteral("water level, clone"),
                 {QStringLiteral("TTobrinForm"), "btCancel", "va_frwl", true, simpleSample, [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TTobrinForm"), atForm);
                      call<do_gwqwwl_t>(QStringLiteral("Ellisand.dll"), "do_gwqwwl", key, cclone);
                  }});
        // The same form as the clone case, opened in edit mode on the same kind of sample.
        c.insert(QStringLiteral("water level, sample without its ground-water row"),
                 {QStringLiteral("TTobrinForm"), "btCancel", "va_frwl", true, simpleSample, [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TTobrinForm"), atForm);
                      call<do_gwqwwl_t>(QStringLiteral("Ellisand.dll"), "do_gwqwwl", key, cedit);
                  }});
        // The import runs before atForm, so `before` is taken after the takeover and the test
        // checks that Cancel adds nothing on top of it.
        c.insert(QStringLiteral("sample coding, import"),
                 {QStringLiteral("Tgwqw_code_form"), "btCancel", "gw_sampler_info", true, sampleWithEarlierOne,
                  [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("Tgwqw_code_form"), [&d, atForm](QDialog* dlg) {
                          importEarlierSample(d, dlg);
                          atForm(dlg);
                      });
                      call<do_gwqwcodingform_t>(QStringLiteral("Ostrelle.dll"), "do_gwqwcodingform", key, cedit);
                  }});
        c.insert(QStringLiteral("sample lots, import"),
                 {QStringLiteral("TlotNumForm"), "btCancel", "volPC", true, sampleWithEarlierOne, [](int key, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("TlotNumForm"), [&d, atForm](QDialog* dlg) {
                          importEarlierSample(d, dlg);
                          atForm(dlg);
                      });
                      call<do_lotnumberform_t>(QStringLiteral("Lomberd.dll"), "do_lotnumberform", key);
                  }});

        // Nothing is stored; the form is reached from the meter list's NEW button and the list is
        // then left by its cancel button.
        c.insert(QStringLiteral("meter, new"),
                 {QStringLiteral("TEditMeterProbeForm"), "btCancel", "meter_ser_no", true, [](const Connection&) { return 0; },
                  [](int, Driver& d, const Step& atForm) {
                      throughList(d, QStringLiteral("TMeterSrchform"), "btNEW", "btcancel", QStringLiteral("TEditMeterProbeForm"), atForm);
                      int meter = 0;
                      call<select_qwfield_meter_t>(QStringLiteral("Camvet.dll"), "select_qwfield_meter", QString(), &meter);
                  }});
        c.insert(QStringLiteral("probe, new"),
                 {QStringLiteral("TEditProbeForm"), "btCancel", "probe_nm", true, [](const Connection&) { return 0; },
                  [](int, Driver& d, const Step& atForm) {
                      throughList(d, QStringLiteral("Tselectprobeform"), "btNEW", "cxButton3", QStringLiteral("TEditProbeForm"), atForm);
                      int probe = 0;
                      call<get_meter_probe_t>(QStringLiteral("Pennick.dll"), "get_meter_probe", 0, &probe);
                  }});
        // opensChanged is false, so this case is run only after typing, as "acid lot, new, typed
        // into".
        c.insert(QStringLiteral("acid lot, new"),
                 {QStringLiteral("Taddacidform"), "btcancel", "lotnum_ser_no", false, [](const Connection&) { return 0; },
                  [](int, Driver& d, const Step& atForm) {
                      d.when(QStringLiteral("Taddacidform"), atForm);
                      int index = 0;
                      // The library name comes from qel_library_name for "ACID".
                      call<add_lot_num_t>(qel_library_name(QStringLiteral("ACID")), "add_lot_num", &index);
                  }});
        // Both lot windows come from one library, called through the bioagar function type with
        // the index -9999 from store.
        for (const bool media : {true, false}) {
            const QString form = media ? QStringLiteral("TManageAgarEntryform") : QStringLiteral("TManageSuppliesForm");
            const char* entry = media ? "edit_mb_bioagar" : "edit_mb_supplies";
            c.insert(media ? QStringLiteral("media lot, new") : QStringLiteral("supply lot, new"),
                     {form, "btcancel", "lot_num", true, [](const Connection&) { return -9999; },
                      [form, entry](int key, Driver& d, const Step& atForm) {
                          d.when(form, atForm);
                          int index = key;
                          call<edit_mb_bioagar_t>(QStringLiteral("Wystrel.dll"), entry, &index);
                      }});
        }

        struct Tick {
            QString name, library;
            const char* entry;
            QString list, form;
            const char* field;
        };
        // Each list gives an add case reached by "newbtn" and left by "btClose"; the three entries
        // share the lab-code function type and get the key 7.
        for (const Tick& t : {Tick{"lab code", "QUILLON.dll", "get_LabCode", "TSelectLabCodesForm", "TAddLabCodeForm", "dbLabCode"},
                              Tick{"lab schedule", "Olwen.dll", "get_LabSchedule", "TSelectLabScheduleForm", "TAddLabScheduleForm",
                                   "dbLabSchedule"},
                              Tick{"container", "STANNOW.dll", "get_Bottles", "TSelectBottlesForm", "TAddBottleForm", "dbContainer"}})
            c.insert(t.name + QStringLiteral(", add"),
                     {t.form, "btCancel", t.field, true, [](const Connection&) { return 7; }, [t](int key, Driver& d, const Step& atForm) {
                          throughList(d, t.list, "newbtn", "btClose", t.form, atForm);
                          call<get_LabCode_t>(t.library, t.entry, key);
                      }});

        struct Header {
            QString name, library;
            const char* entry;
            QString list, form;
            const char* field;
            const char* button;
        };
        // The same project row is stored for every header case, whichever list it opens; the key 0
        // is not used.
        const auto project = [](const Connection& db) {
            db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES ('Fennick Basin', 'UB1', 'Chief', -1)"));
            return 0;
        };
        // Only the project has an edit case, reached by "Editbtn" on the stored project row.
        for (const Header& h : {Header{"project, add", "Norrath.dll", "get_ProjectInfo", "TProjectSrchForm", "TAddProjectForm",
                                       "dbProjectName", "newbtn"},
                                Header{"project, edit", "Norrath.dll", "get_ProjectInfo", "TProjectSrchForm", "TAddProjectForm",
                                       "dbProjectName", "Editbtn"},
                                Header{"user code, add", "Pimbrook.dll", "get_UserCode", "TDistrictcodesrch", "TAddUserCodeForm",
                                       "dbUserCode", "newbtn"},
                                Header{"collector, add", "Tarvish.dll", "Get_CollectedBy", "TSampCollectedBy",
                                       "TAddCollectectedByForm", "dbcollectedby", "newbtn"},
                                Header{"proposal, add", "Ulmerby.dll", "get_ZELLProposal", "Tproposalsrch", "TAddZELLProposalForm",
                                       "dbProposal", "newbtn"}})
            c.insert(h.name, {h.form, "btCancel", h.field, true, project, [h](int, Driver& d, const Step& atForm) {
                                  throughList(d, h.list, h.button, "btcancel", h.form, atForm);
                                  QString a, b, e;
                                  // Every header entry is called through the project function type
                                  // with three empty texts by reference.
                                  call<get_ProjectInfo_t>(h.library, h.entry, a, b, e);
                              }});
        return c;
    }();
    return all;
}

}  // namespace

class TestCancel : public QObject {
    Q_OBJECT

private slots:
    // "as opened" only where opensChanged is set, "typed into" only where a field is named; a case
    // with both gives two rows.
    void cancelClosesAtOnce_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("typed");
        QStringList names = cases().keys();
        names.sort();
        for (const QString& name : std::as_const(names)) {
            if (cases().value(name).opensChanged)
                QTest::newRow(qPrintable(name + QStringLiteral(", as opened"))) << name << false;
            if (cases().value(name).field)
                QTest::newRow(qPrintable(name + QStringLiteral(", typed into"))) << name << true;
        }
    }
    void cancelClosesAtOnce()
    {
        QFETCH(QString, which);
        QFETCH(bool, typed);
        const CancelCase& k = cases()[which];
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Rows are stored before anything is opened, so they belong to both snapshots.
        const int key = k.store(db);
        // A question answered No keeps the form: it shows as a form left open.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        bool reached = false, offered = false, closed = false;
        int result = -1;
        QStringList before, after, typedText;
        // All checks below read what this step recorded on the form.
        k.reach(key, d, [&](QDialog* dlg) {
            reached = true;
            // Taken when the form has come up, after whatever reach did on the way, so only the
            // form's own writes can differ.
            before = everything(db);
            if (typed) {
                d.keys(dlg, k.field, QStringLiteral("4"));
                // The field's text is read back, to show the keys reached it; compared below
                // against a single "4".
                if (auto* e = brixtest::DialogDriver::editOf(d.find<QWidget>(dlg, k.field)))
                    typedText << e->text();
            }
            auto* cancel = d.find<QPushButton>(dlg, k.cancel);
            // Without a Cancel button, offered stays false and the check below fails.
            if (!cancel)
                return;
            offered = cancel->isVisibleTo(dlg) && cancel->isEnabled();
            // QDialog::Rejected is 0, the result a dialog starts with; setting -1 first makes a
            // result of 0 afterwards come from the click alone.
            dlg->setResult(-1);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // Read right after the click, so a form that first asks or waits counts as not closed.
            closed = !dlg->isVisible();
            result = dlg->result();
            // Taken before any forced close, so only what Cancel itself did is compared.
            after = everything(db);
            if (!closed) {
                // Let the test fail instead of hanging on a form that stayed.
                boxes.setAnswer(QMessageBox::Yes);
                dlg->done(QDialog::Rejected);
            }
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(reached);
        if (typed)
            QCOMPARE(typedText, QStringList{QStringLiteral("4")});
        QVERIFY2(offered, "Cancel is offered");
        // No question at all, also none from a forced close, since the recorder keeps every text.
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY2(closed, "the form closed at once");
        // Rejected (0), not the -1 set before the click.
        QCOMPARE(result, int(QDialog::Rejected));
        // Every row of every table reads as it did when the form came up.
        QCOMPARE(after, before);
    }
};

// Builds the test program's main, which runs every data row of the slot above.
QTEST_MAIN(TestCancel)
#include "test_cancel.moc"
