// The windows that close only through their buttons: each is opened through its entry (or from the list
// that opens it) on a fresh database, and Escape and a close request of the window system leave it open.
// Escape says nothing in any of them; only the counting form answers the close request with a word on
// how it closes, every other window says nothing to it either. The
// test ends each window afterwards itself, so a window that closed shows as a failure, not a hang.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Fenwarra.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Norrath.h"
#include "common/entries/Olwen.h"
#include "common/entries/Ostrelle.h"
#include "common/entries/Pimbrook.h"
#include "common/entries/Quandel.h"
#include "common/entries/Quillon.h"
#include "common/entries/Stannow.h"
#include "common/entries/Tarvish.h"
#include "common/entries/Tobrin.h"
#include "common/entries/Torvick.h"
#include "common/entries/Ulmerby.h"
#include "common/entries/Ulveston.h"
#include "common/entries/Wystrel.h"
#include "common/entries/qel.h"
#include "common/qwtypes.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"

#include "platform/ui/checkcolumn.h"

#include <QTableView>
#include <QWindow>
#include "formentries.h"

#include <QtTest>

#include <functional>

using brix::db::Connection;

using formtest::call;

namespace {

// The three texts of a header picker, in and out.
struct Texts {
    // Passed to the entry through std::ref, so the entry can write into all three; they live only
    // for the one call in headerPicker's opener.
    QString a, b, c;
};

// One window: how it is opened (on the rows `store` puts in), and, for a window opened from a list,
// that list and its button.
struct Window {
    QString name;                                  // the window's object name
    std::function<void(int key)> open;             // calls the entry; returns once everything closed
    // Left empty, nothing is stored and the window is opened with key 0.
    std::function<int(const Connection&)> store = {};  // the rows it opens on; the key it opens with
    // Left empty, the window is met straight from the entry and no list handler is set up.
    QString list = {};                             // the list the window is opened from ...
    // Only read when `list` is set; "btEdit" goes through clickEditCell, any other name is clicked
    // as a button.
    const char* opener = nullptr;                  // ... by this button (or the first row's edit cell: "btEdit")
    // Checked only for a close request: Escape must say nothing even where this is set.
    QString refusal = {};                          // what a refused close says (empty: nothing)
};

// A sample with a field-parameter row and its counting row, both under the location 'swmbfldparm1'
// that the counting form's opener passes, so the form finds its rows; the sample id is the key.
int countedSample(const Connection& db)
{
    // Read at once, before the next two inserts can change the last insert id.
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, 3)"));
    const int sample = int(db.lastInsertId());
    const brix::db::Params p{{QStringLiteral("id"), sample}};
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                           "valq_cd) VALUES (:id, 'swmbfldparm1', '31501', 'MFTC1', '38', '', '')"),
            p);
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, ProcessedBy, countby, "
                           "inital_count_dt, bugparmtype, filtersize, datatable) VALUES (:id, 'swmbfldparm1', 'JS', 'AB', "
                           "'2026-05-05 09:30:00', 'REGULAR', '0.45', '')"),
            p);
    return sample;
}

// A site and a sample of type 1 on it; the sample id is the key for the header and coding windows.
int surfaceWaterSample(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
    return sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 3);
}

// The level row carries the same field ID as its site; its id, read right after its insert, is the
// key EditWaterLevel opens with.
int storedLevel(const Connection& db)
{
    const int site = sampletest::addSite(db, QStringLiteral("0500"), QStringLiteral("Deep Well"), QStringLiteral("DW-1"));
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt, FieldID) VALUES (:s, 1, "
                           "'2024-05-06 09:00:00', 'DW-1')"),
            {{QStringLiteral("s"), site}});
    return int(db.lastInsertId());
}

// A picker of a lab request's list (by its entry's request index): its add window from NEW, its edit
// window from the first row's edit cell.
Window tickList(const QString& library, const char* entry, const QString& list, const QString& name, const char* opener)
{
    // The key is ignored and 7 is always passed as the request index; `entry` points at a string
    // literal, so copying the pointer into the lambda is enough.
    return {name, [library, entry](int) { call<get_LabCode_t>(library, entry, 7); }, {},
            list, opener};
}

// A click into the first row's edit cell of the list's grid, as the user gives it.
void clickEditCell(brixtest::DialogDriver& d, QDialog* list)
{
    // The first table view of the list, whose model must be a CheckColumnModel to find the edit
    // column by its name.
    auto* view = list->findChild<QTableView*>();
    auto* m = view ? qobject_cast<brix::ui::CheckColumnModel*>(view->model()) : nullptr;
    const int column = m ? m->columnIndex(QStringLiteral("btEdit")) : -1;
    // No view, no such model, no "btEdit" column or no row: recorded as a problem, which fails the
    // test once the entry has returned.
    if (column < 0 || m->rowCount() == 0) {
        d.problems << list->objectName() + QStringLiteral(" has no row to edit");
        return;
    }
    const QModelIndex cell = m->index(0, column);
    // Scrolled in first so the cell's rectangle lies inside the viewport; a cell out of sight
    // would give a point the click misses.
    view->scrollTo(cell);
    // Clicked at the cell's centre in viewport coordinates, where the view takes mouse input.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

// A header picker with a row to edit; its add window from NEW, its edit window from EDIT.
template <typename Fn>
Window headerPicker(const QString& library, const char* entry, const QString& list, const QString& name,
                    const char* opener, const QString& row)
{
    // The key is ignored; the three texts start empty for each opening.
    return {name,
            [library, entry](int) {
                Texts t;
                call<Fn>(library, entry, std::ref(t.a), std::ref(t.b), std::ref(t.c));
            },
            [row](const Connection& db) {
                // The one row lets the list offer a row for EDIT; the returned 0 is the key, which
                // the opener does not use.
                db.exec(row);
                return 0;
            },
            list, opener};
}

// Built once on first use and shared by the data function and the test; its keys are the data
// rows' window names.
const QHash<QString, Window>& windows()
{
    static const QHash<QString, Window> all = [] {
        QHash<QString, Window> w;
        // The only window with a refusal text; its opener passes the stored sample's key together
        // with "mb" and the location the stored rows use.
        w.insert(QStringLiteral("counting form"),
                 {QStringLiteral("Tbugsform"),
                  [](int key) {
                      call<do_qw_mb_parm_t>(QStringLiteral("Fenwarra.dll"), "do_qw_mb_parm", key, QStringLiteral("mb"),
                                            QStringLiteral("swmbfldparm1"));
                  },
                  countedSample, {}, nullptr, QStringLiteral("You must Hit \"close\" button to close this form")});
        // The entry takes the index by address, so it lives in the lambda for the call.
        w.insert(QStringLiteral("media lot, new"), {QStringLiteral("TManageAgarEntryform"), [](int) {
                                                       int index = -9999;
                                                       call<edit_mb_bioagar_t>(QStringLiteral("Wystrel.dll"), "edit_mb_bioagar", &index);
                                                   }});
        w.insert(QStringLiteral("supply lot, new"), {QStringLiteral("TManageSuppliesForm"), [](int) {
                                                        int index = -9999;
                                                        call<edit_mb_supplies_t>(QStringLiteral("Wystrel.dll"), "edit_mb_supplies", &index);
                                                    }});
        // New and edit share the object name TWLForm; only the edit case stores a level and opens
        // on its id.
        w.insert(QStringLiteral("water-level sheet, new"),
                 {QStringLiteral("TWLForm"), [](int) { call<NewWaterLevel_t>(QStringLiteral("Tobrin.dll"), "NewWaterLevel"); }});
        w.insert(QStringLiteral("water-level sheet, edit"),
                 {QStringLiteral("TWLForm"), [](int key) { call<EditWaterLevel_t>(QStringLiteral("Tobrin.dll"), "EditWaterLevel", key); },
                  storedLevel});
        // Each opener gives its own case: "newbtn" names the add case, "btEdit" the edit case,
        // which clickEditCell reaches through the grid's first row.
        for (const char* opener : {"newbtn", "btEdit"}) {
            const QString mode = QLatin1String(opener) == QLatin1String("newbtn") ? QStringLiteral(", add") : QStringLiteral(", edit");
            w.insert(QStringLiteral("lab code") + mode, tickList(QStringLiteral("QUILLON.dll"), "get_LabCode", QStringLiteral("TSelectLabCodesForm"),
                                                                 QStringLiteral("TAddLabCodeForm"), opener));
            w.insert(QStringLiteral("lab schedule") + mode,
                     tickList(QStringLiteral("Olwen.dll"), "get_LabSchedule", QStringLiteral("TSelectLabScheduleForm"),
                              QStringLiteral("TAddLabScheduleForm"), opener));
            w.insert(QStringLiteral("bottle") + mode, tickList(QStringLiteral("STANNOW.dll"), "get_Bottles", QStringLiteral("TSelectBottlesForm"),
                                                               QStringLiteral("TAddBottleForm"), opener));
        }
        // These rows are run by headerPicker's store, one per case, so both add and edit cases
        // find a row in the list.
        const QString project = QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES ('Basin study', 'A1', 'Lee', 0)");
        const QString userCode = QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber, Description, favorite) "
                                                "VALUES ('U1', 'u1@example.org', '555-0100', 'Field office', 0)");
        const QString proposal = QStringLiteral("INSERT INTO LU_ZELLProposal (Proposal, ContactName, ContactEmail, favorite) "
                                                "VALUES ('P-1', 'Kim', 'kim@example.org', 0)");
        // Here the edit opener is the button "Editbtn", clicked like NEW, not a grid cell.
        for (const char* opener : {"newbtn", "Editbtn"}) {
            const QString mode = QLatin1String(opener) == QLatin1String("newbtn") ? QStringLiteral("add") : QStringLiteral("edit");
            w.insert(QStringLiteral("project, ") + mode,
                     headerPicker<get_ProjectInfo_15_t>(QStringLiteral("Norrath.dll"), "get_ProjectInfo_15", QStringLiteral("TProjectSrchForm"),
                                                        QStringLiteral("TAddProjectForm"), opener, project));
            w.insert(QStringLiteral("user code, ") + mode,
                     headerPicker<get_UserCode_t>(QStringLiteral("Pimbrook.dll"), "get_UserCode", QStringLiteral("TDistrictcodesrch"),
                                                  QStringLiteral("TAddUserCodeForm"), opener, userCode));
            w.insert(QStringLiteral("proposal, ") + mode,
                     headerPicker<get_ZELLProposal_t>(QStringLiteral("Ulmerby.dll"), "get_ZELLProposal", QStringLiteral("Tproposalsrch"),
                                                      QStringLiteral("TAddZELLProposalForm"), opener, proposal));
        }
        // The collector list gives only an add case.
        w.insert(QStringLiteral("collector, add"),
                 headerPicker<Get_CollectedBy_t>(QStringLiteral("Tarvish.dll"), "Get_CollectedBy", QStringLiteral("TSampCollectedBy"),
                                                 QStringLiteral("TAddCollectectedByForm"), "newbtn",
                                                 QStringLiteral("INSERT INTO LU_collectedby (collectedby, phone) VALUES ('Lee', '555-0101')")));
        // Opened from the template list by its add button; the entry takes the id by address.
        w.insert(QStringLiteral("template name"), {QStringLiteral("Tgettemplatenameform"),
                                                   [](int) {
                                                       int id = 0;
                                                       call<manage_asr_template_t>(QStringLiteral("Quandel.dll"), "manage_asr_template", &id);
                                                   },
                                                   {}, QStringLiteral("TviewTemplateASRForm"), "BtaddAsrTemplate"});
        // The stored sample's id is copied into `id` because the entry takes it by address, and
        // the header opens in EDIT mode on it.
        w.insert(QStringLiteral("sample header"), {QStringLiteral("Tqw_samp_form"),
                                                   [](int key) {
                                                       int id = key;
                                                       call<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("EDIT"));
                                                   },
                                                   surfaceWaterSample});
        w.insert(QStringLiteral("sample coding"),
                 {QStringLiteral("Tswqw_code_form"),
                  [](int key) { call<do_swqwcodingform_t>(QStringLiteral("Ostrelle.dll"), "do_swqwcodingform", key, cedit); },
                  surfaceWaterSample});
        // The lot window is met straight from the entry, with no list in between.
        w.insert(QStringLiteral("lot, new"), {QStringLiteral("TaddBASEform"), [](int) {
                                                  int index = 0;
                                                  call<add_lot_num_t>(QStringLiteral("qel_base.dll"), "add_lot_num", &index);
                                              }});
        w.insert(QStringLiteral("inflection-point titration"), {QStringLiteral("TIETitrationform"), [](int) {
                                                                    // The text is passed by reference together with six
                                                                    // empty outputs and two empty strings by value.
                                                                    QString t = QStringLiteral("8.45\r\n0\r\n^");
                                                                    QString a, b, c, d, e, f;
                                                                    call<IEtitration_6_t>(QStringLiteral("Torvick.dll"), "IEtitration_6",
                                                                                          std::ref(t), std::ref(a), std::ref(b), std::ref(c),
                                                                                          std::ref(d), std::ref(e), std::ref(f), QString(),
                                                                                          QString());
                                                                }});
        w.insert(QStringLiteral("Gran titration"), {QStringLiteral("Tgrantitrationform"), [](int) {
                                                        QString t = QStringLiteral("7.00\r\n0\r\n^");
                                                        // All texts go by reference and both counts by
                                                        // address, so each one lives in the lambda for the
                                                        // call.
                                                        QString vol = QStringLiteral("100"), unused, end, start, last;
                                                        QString titrator = QStringLiteral("digital");
                                                        int carb = 0, bicarb = 0;
                                                        call<grantitration_t>(QStringLiteral("Ulveston.dll"), "grantitration", std::ref(t),
                                                                              std::ref(vol), std::ref(unused), std::ref(end), std::ref(start),
                                                                              std::ref(last), &carb, &bicarb, std::ref(titrator));
                                                    }});
        return w;
    }();
    return all;
}

}  // namespace

class TestButtonsOnlyClose : public QObject {
    Q_OBJECT

private slots:
    // One row per window and per way of closing it; the names are sorted because QHash gives no
    // fixed order, e.g. "counting form, Escape" and "counting form, close request".
    void refusesEscapeAndCloseRequest_data()
    {
        QTest::addColumn<QString>("window");
        // True: Escape; false: the window system's close request through the window handle.
        QTest::addColumn<bool>("escape");  // else a close request of the window system
        QStringList names = windows().keys();
        names.sort();
        for (const QString& name : names)
            for (const bool escape : {true, false})
                QTest::addRow("%s, %s", qPrintable(name), escape ? "Escape" : "close request") << name << escape;
    }
    void refusesEscapeAndCloseRequest()
    {
        QFETCH(QString, window);
        QFETCH(bool, escape);
        // The name is always one of windows()' keys, since the data rows come from them.
        const Window& w = windows()[window];
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // Rows are stored in the fresh database before any window opens; the returned key is what
        // open() passes on.
        const int key = w.store ? w.store(program.db()) : 0;
        // A question would be answered No, so that it keeps the window as the refusal does: the words
        // asked are what the test sees.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        // The driver runs each handler when a dialog of that object name comes up, while the entry
        // is still running.
        brixtest::DialogDriver d;
        bool stillOpen = false;
        QStringList said;
        d.when(w.name, [&](QDialog* dlg) {
            if (escape) {
                QTest::keyClick(dlg, Qt::Key_Escape);
            } else if (QWindow* handle = dlg->windowHandle()) {
                handle->close();
            } else {
                d.problems << QStringLiteral("the window has no window of the window system");
            }
            // Lets the key press or close event be handled before the visibility check.
            QApplication::processEvents();
            stillOpen = dlg->isVisible();
            // The texts asked so far are taken now, before the test ends the window itself.
            said = boxes.texts();
            // A picture of the window as it stood after the refused close, named after the data
            // row.
            brixtest::keepShot(dlg, QStringLiteral("buttons-only-") + QString::fromLatin1(QTest::currentDataTag()));
            // The test ends the window itself, so a window that did close shows as stillOpen
            // false, not as a hang in the entry.
            if (dlg->isVisible())
                dlg->done(QDialog::Rejected);
        });
        if (!w.list.isEmpty())
            d.when(w.list, [&](QDialog* list) {
                if (QLatin1String(w.opener) == QLatin1String("btEdit"))
                    clickEditCell(d, list);
                else
                    d.click(list, w.opener);
                if (list->isVisible())
                    list->done(QDialog::Rejected);
            });
        // Returns only once every window the entry opened has closed; all checks below read what
        // the handlers recorded.
        w.open(key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(stillOpen);
        // Empty for Escape or when no refusal is set; otherwise exactly the one refusal, e.g. the
        // counting form on a close request must have said its single sentence once.
        QCOMPARE(said, w.refusal.isEmpty() || escape ? QStringList() : QStringList{w.refusal});
    }
};

// Builds the test program's main, which runs every data row of the slot above.
QTEST_MAIN(TestButtonsOnlyClose)
#include "test_buttons_only_close.moc"
