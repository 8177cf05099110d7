// The lab-request library: the request check, the editor, the sample's request list with the template
// import, and the way from a sample header through a template to the control centre, each driven
// through the library's entries and controls on a fresh database.

#include "modules/lab_requests/Quandel/asrchecksrc.h"
#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Merrowick.h"
#include "common/entries/Quandel.h"
#include "common/entries/Tessvik.h"
#include "common/pickdateform.h"
#include "common/statusInfoSrc.h"
#include "platform/loader/library.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/longtext.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"

#include <QComboBox>
#include <QFile>
#include <QTableView>
#include <QTreeWidget>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

// Loads the library, looks up the named entry as a function of type Fn and calls it with the given
// arguments. If the entry cannot be found it returns 1234, which no test expects: the tests
// compare with 0 or -1, so a missing entry fails the comparison instead of calling through a null
// pointer.
template <typename Fn, typename... Args>
int callQuandel(const char* entry, Args... args)
{
    // The library object is a local that stays in scope across the call, so the resolved entry is
    // only used while `lib` exists. The second string is the text handed to the loader for a
    // failed load.
    const brix::Library lib(QStringLiteral("Quandel.dll"), QStringLiteral("Unable to Load Quandel DLL"));
    const auto fn = lib.entry<Fn>(entry);
    // The entry blocks until the windows it opens are closed. The handlers registered on a Driver
    // beforehand do the clicking, so by this return every window the test drove is already gone.
    return fn ? fn(args...) : 1234;
}

// A template named `name` with two requests, each with a schedule, two lab codes and a container.
int addTemplate(const Connection& db, const QString& name)
{
    // The template row comes first because its generated id is what each request row below carries
    // in template_id.
    db.exec(QStringLiteral("INSERT INTO LU_ZELLASR_TEMPLATEID (TEMPLATEID) VALUES (:n)"), {{QStringLiteral("n"), name}});
    // Read at once, before the request inserts below replace the last insert id.
    const int id = int(db.lastInsertId());
    // Two passes give the template its two requests, "Nutrients" then "Metals". The order matters:
    // tests expect the tree and the import lists to show them in that order. Each request gets the
    // same user code, contact and 15-character project account, the length the request check
    // accepts as valid.
    for (const char* description : {"Nutrients", "Metals"}) {
        // Only template_id ties this row to the template; qw_sample_id is not written, so the
        // request belongs to no sample.
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (template_id, Description, UserCode, DistContactEmail, DistContactPhone, "
                               "ProjectAccount, ProjectName) VALUES (:t, :d, 'ABC', 'a@b.example', '555-1212', '123456789012345', 'Rivers')"),
                {{QStringLiteral("t"), id}, {QStringLiteral("d"), QString::fromLatin1(description)}});
        // The new request's index, bound as :a for its three list inserts.
        const int asr = int(db.lastInsertId());
        // One parameter set is shared by the schedule, lab-code and container inserts, so all
        // three lists hang off the same request.
        const brix::db::Params p{{QStringLiteral("a"), asr}, {QStringLiteral("d"), QString::fromLatin1(description)}};
        // One schedule per request; sampleRequests later shows it as the first of the three parts.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched, Description) VALUES (:a, '2750', :d)"), p);
        // Two lab codes in one statement, one marked A and one D. sampleRequests renders them as
        // "1234A,5678D", which is what the import tests compare against.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel, Description) VALUES (:a, '1234', 'A', :d), "
                               "(:a, '5678', 'D', :d)"),
                p);
        // One container with count '2', shown by sampleRequests as "FCA2".
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, 'FCA', '2')"), p);
    }
    // The id returned is the template's, from LU_ZELLASR_TEMPLATEID, not a request index; callers
    // pass it to manage_asr_template or import_count.
    return id;
}

// Copies the template's requests with their lists into the sample, as an import leaves them.
int import_count(const Connection& db, int sample, int templ)
{
    // Ordering by ASRIndex makes the copies come out in the template's own order, so a copy of
    // "Nutrients" always precedes the copy of "Metals".
    const RowSet r = db.select(QStringLiteral("SELECT ASRIndex FROM LU_ZELLASR WHERE template_id = :t ORDER BY ASRIndex"), {{"t", templ}});
    // Each pass copies one template request and then its three lists.
    for (int i = 0; i < r.count(); ++i) {
        // INSERT ... SELECT copies the named columns from the template request into a new row that
        // carries the sample's id. template_id is not written, and neither is any column missing
        // from the list, such as ProjectName.
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, Description, UserCode, DistContactEmail, DistContactPhone, ProjectAccount) "
                               "SELECT :s, Description, UserCode, DistContactEmail, DistContactPhone, ProjectAccount FROM LU_ZELLASR WHERE ASRIndex = :a"),
                {{"s", sample}, {"a", r.value(i, 0)}});
        // lastInsertId is taken here, right after the request copy and before the list copies, so
        // :n is the new request's index. :a stays the template request's index, the source of the
        // lists.
        const brix::db::Params p{{"n", db.lastInsertId()}, {"a", r.value(i, 0)}};
        // These inserts name no target columns, so they rely on the tables' column order. For
        // ZELLASR_SCHED that is the index, lab_sched and Description, in that order. Each copy
        // therefore gets its own rows; none are shared with the template.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED SELECT :n, lab_sched, Description FROM ZELLASR_SCHED WHERE ASRIndex = :a"), p);
        // Lab codes are copied with their A/D marks, so an imported request shows the same
        // "1234A,5678D" as the template's.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE SELECT :n, labcode, adddel, Description FROM ZELLASR_LABCODE WHERE ASRIndex = :a"), p);
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER SELECT :n, container, bcount FROM ZELLASR_CONTAINER WHERE ASRIndex = :a"), p);
    }
    // The number of template requests copied. For a template built by addTemplate this is 2, which
    // the tests check before relying on the copies.
    return r.count();
}

// The list rows of every request of a sample: "description: schedules | lab codes | containers".
QStringList sampleRequests(const Connection& db, int sample)
{
    QStringList out;
    // Only the sample's own rows are read; template requests have no qw_sample_id and never show
    // here. ASRIndex order puts the requests in the order they were added.
    const RowSet r = db.select(QStringLiteral("SELECT ASRIndex, Description, template_id FROM LU_ZELLASR WHERE qw_sample_id = :s "
                                              "ORDER BY ASRIndex"),
                               {{QStringLiteral("s"), sample}});
    // One output string per request; a sample with no requests gives an empty list.
    for (int i = 0; i < r.count(); ++i) {
        // The request's index, bound for the three list queries.
        const brix::db::Params p{{QStringLiteral("a"), r.value(i, 0)}};
        // The first arg fills %1 with the description and %2 with " (template)" when template_id
        // is set. The second arg fills %3 to %5 with the lists. For example, a copy of "Nutrients"
        // with its lists gives "Nutrients: 2750 | 1234A,5678D | FCA2". A request with no lists
        // gives "x:  |  | ", because group_concat over no rows yields null and null converts to an
        // empty string.
        out << QStringLiteral("%1%2: %3 | %4 | %5")
                   .arg(r.text(i, QStringLiteral("Description")), r.value(i, QStringLiteral("template_id")).isNull() ? "" : " (template)")
                   .arg(db.scalar("SELECT group_concat(lab_sched) FROM ZELLASR_SCHED WHERE ASRIndex = :a", p).toString(),
                        db.scalar("SELECT group_concat(labcode || adddel) FROM ZELLASR_LABCODE WHERE ASRIndex = :a", p).toString(),
                        db.scalar("SELECT group_concat(container || bcount) FROM ZELLASR_CONTAINER WHERE ASRIndex = :a", p).toString());
    }
    // Tests compare this list whole, so both the number of requests and each one's lists must
    // match.
    return out;
}

// The database a test starts from; WithSample: the site "0100" Bear Creek with one surface-water sample
// on it, started 2024-05-06 09:30.
struct RequestDb {
    // NoSample leaves `sample` at 0. Many tests still store requests under sample 1 through
    // addRequest's default, without a sample row.
    enum Sample { NoSample, WithSample };
    // Owns the temporary program folder and the database created in it; it lives as long as the
    // fixture.
    brixtest::TempProgram program;
    // Set by open; copied by the tests into a local Connection for their queries.
    Connection db;
    // The id returned by addSample, only set when open is called with WithSample.
    int sample = 0;

    // Returns false when the database cannot be made. Tests wrap the call in QVERIFY so they stop
    // before touching an unusable connection.
    bool open(Sample s = NoSample)
    {
        // The database must exist before `db` is taken from the program.
        if (!program.makeDatabase())
            return false;
        db = program.db();
        // The site is added first because addSample takes the site's id.
        if (s == WithSample)
            sample = sampletest::addSample(db, 1, sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek")),
                                           QStringLiteral("2024-05-06 09:30:00"));
        return true;
    }

    // A lab request of `ofSample` with `columns` stored; returns its index.
    int addRequest(const brix::db::Params& columns, int ofSample = 1) const
    {
        // The column names and their placeholders are built side by side in the same loop, so each
        // name lines up with its value whatever order the params iterate in. For {Description:
        // "x"}, this gives "(qw_sample_id, Description)" and "(:qw_sample_id, :Description)".
        QStringList names{QStringLiteral("qw_sample_id")}, values{QStringLiteral(":qw_sample_id")};
        for (auto c = columns.cbegin(); c != columns.cend(); ++c) {
            names << c.key();
            values << QLatin1Char(':') + c.key();
        }
        // The bound params are a copy with qw_sample_id added. `columns` must not contain
        // qw_sample_id itself, or the column would be named twice in the insert.
        brix::db::Params bound = columns;
        bound.insert(QStringLiteral("qw_sample_id"), ofSample);
        const QString sep = QStringLiteral(", ");
        // The column list is built from the keys, so each key must be a real LU_ZELLASR column
        // name.
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (%1) VALUES (%2)").arg(names.join(sep), values.join(sep)), bound);
        // The new request's index, which the tests pass to EditASR or use in their queries.
        return int(db.lastInsertId());
    }
};

// Reads column `col` of the named table view as text, top row first. It gives an empty list when
// the window has no view of that name; a view with no model is not expected.
QStringList column(QDialog* dlg, const char* view, int col)
{
    QStringList out;
    // Looked up by object name among all the dialog's children, not only its direct ones.
    auto* v = dlg->findChild<QTableView*>(QLatin1String(view));
    for (int r = 0; v && r < v->model()->rowCount(); ++r)
        out << v->model()->index(r, col).data().toString();
    return out;
}

// The chooser: the template named `name` selected.
void chooseTemplate(Driver& d, const QString& name)
{
    // Registers the handler for the template chooser; it runs later, when the chooser opens.
    // `name` is captured by value because chooseTemplate has returned by then. `d` is captured by
    // reference and must outlive the chooser.
    d.when(QStringLiteral("TSelectTemplateForm"), [&d, name](QDialog* dlg) {
        // find goes through the Driver, which takes part in its problem list; a missing tree only
        // skips the selection.
        auto* tree = d.find<QTreeWidget>(dlg, "ASRTemplateGrid");
        // Selects the template's first request when it has one, otherwise the template row itself.
        // If no top-level row matches, nothing is selected and the select button is still pressed.
        // If two rows share the name, the last one wins.
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == name)
                tree->setCurrentItem(tree->topLevelItem(i)->child(0) ? tree->topLevelItem(i)->child(0) : tree->topLevelItem(i));
        // The select button is what takes the chooser's choice on to the import window.
        d.click(dlg, "btSelectMeter");
    });
}

// The import window: the template chosen, its requests copied `times` times, then closed.
void importStep(QDialog* dlg, Driver& d, int times, QStringList& templateShown)
{
    // The template's requests as the import window lists them, read before any import.
    templateShown = column(dlg, "TemplateASRView", 0);
    // Each press imports the whole template once. Two presses of a two-request template give the
    // sample four requests.
    for (int i = 0; i < times; ++i)
        d.click(dlg, "btImportASR");
    // cxButton1 leaves the import window; the sample list is back in front afterwards.
    d.click(dlg, "cxButton1");
}

// Collects what the sample-header path sees, so the test can check it after the entry has
// returned.
struct ListSeen {
    // afterImport and afterEdit are column 1 of the sample's request list; shownTemplate is column
    // 0 of the import window's template list.
    QStringList importedShown, afterImport, afterEdit, shownTemplate;
    // The hint of the list's status button, read right after the import.
    QString statusHint;
};

// The editor of the current request: its description changed, saved and closed.
void editStep(QDialog* dlg, Driver& d)
{
    // The change to the description is what makes Save ask its question and store the change.
    d.type(dlg, "Description", QStringLiteral("Nutrients, filtered"));
    // Saved before closing, so the close finds the request unchanged.
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

// The sample's request list: import the template twice, edit the first request, close.
void listStep(QDialog* dlg, Driver& d, ListSeen& seen)
{
    // The chooser handler must be in place before the import button is pressed, because that
    // button opens the chooser, which then leads to the import window.
    chooseTemplate(d, QStringLiteral("River run"));
    // Imports twice, and the template's list as shown is kept in `seen`.
    d.when(QStringLiteral("TImportAsrForm"), [&d, &seen](QDialog* imp) { importStep(imp, d, 2, seen.shownTemplate); });
    // Returns only after the chooser and the import window have both been closed by their
    // handlers.
    d.click(dlg, "BtImportASRTemplate");
    // Read after the import window has closed, so the list shows the new rows.
    seen.afterImport = column(dlg, "ASRNameView", 1);
    // The hint is read before the edit, while the imported requests are still unchanged.
    if (auto* s = d.find<QwStatusButton>(dlg, "btasr_status"))
        seen.statusHint = s->hint();
    // The editor works on the list's current row. The test expects the first row to be edited, so
    // the list must stand on its first request after the import.
    d.when(QStringLiteral("TZellAsrForm"), [&d](QDialog* ed) { editStep(ed, d); });
    // Blocks while the editor runs editStep.
    d.click(dlg, "btEditASR");
    // Column 1 again, so the changed description shows whether the list was read again after the
    // edit.
    seen.afterEdit = column(dlg, "ASRNameView", 1);
    d.click(dlg, "btClose");
}

// From the sample header: the ASR button opens the sample's request list, driven by listStep; then
// the header is closed.
void headerStep(QDialog* dlg, Driver& d, ListSeen& seen)
{
    // Registered before the click, since the list window opens from it.
    d.when(QStringLiteral("TViewSampleASRForm"), [&d, &seen](QDialog* list) { listStep(list, d, seen); });
    d.click(dlg, "btQWASR");
    d.click(dlg, "btClose");
}


// Collects what the template-manager path sees: the messages of the name form, what the request
// editor shows, and the tree before and after deletes.
struct TemplateSeen {
    QStringList nameMessages;
    // True when the edit panel shows again after a D mark that follows a save, meaning the mark
    // counts as a change.
    bool changedAfterMark = false;
    // Whether the bottle count-up button shows in the template request editor; templates() expects
    // it hidden.
    bool countUpShown = false;
    QStringList treeAfterAdd, treeAfterDeletes;
    // The adddel mark stored for the new template's request, read from ZELLASR_LABCODE.
    QString storedMark;
};

// Flattens the two-level template tree into text: each template, then its requests indented by two
// spaces. For example, {"River run", "  Nutrients", "  Metals"}. Deeper levels are not read.
QStringList treeTexts(QDialog* dlg)
{
    QStringList out;
    auto* tree = dlg->findChild<QTreeWidget*>(QStringLiteral("ASRTemplateGrid"));
    // A missing tree gives an empty list.
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        out << tree->topLevelItem(i)->text(0);
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            out << QStringLiteral("  ") + tree->topLevelItem(i)->child(j)->text(0);
    }
    return out;
}

// Makes the first item whose text matches exactly current, searching children too. "Nutrients"
// therefore picks the first template's request of that name. When nothing matches, the current
// item stays as it was.
void selectInTree(QDialog* dlg, const QString& text)
{
    auto* tree = dlg->findChild<QTreeWidget*>(QStringLiteral("ASRTemplateGrid"));
    // MatchRecursive is needed because request names are children of template rows.
    const QList<QTreeWidgetItem*> found = tree ? tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
    if (!found.isEmpty())
        tree->setCurrentItem(found.first());
}

// The template request editor of a new template request: a description, a lab code as the picker
// leaves it, saved; then marked "D", which asks for a Save again; saved and closed.
void templateEditorStep(QDialog* dlg, Driver& d, const Connection& db, TemplateSeen& seen)
{
    // Read first, before any change; the template editor is expected to hide the bottle count
    // buttons.
    seen.countUpShown = d.shown(dlg, "btCountUp");
    // Keeps a picture of the editor as it first opens.
    brixtest::keepShot(dlg, QStringLiteral("template-request-editor"));
    // The description is what the template tree shows for the new request.
    d.type(dlg, "Description", QStringLiteral("Field blank"));
    // Writes the lab code into the working table as the picker would, under index 0, because the
    // request has no index of its own before its first Save.
    db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, description) VALUES (0, '1234', 'A', 'x')"));
    // The first Save stores the request and the lab code from the working table.
    d.click(dlg, "btSaveReadings");
    // The first lab-code row is made current, so the D button marks it.
    if (auto* v = d.find<QTableView>(dlg, "LabCodesView"))
        v->setCurrentIndex(v->model()->index(0, 0));
    // Marking after the save should make the editor changed again.
    d.click(dlg, "btAddDelD");
    // Read before the second save, which would hide the edit panel again.
    seen.changedAfterMark = d.shown(dlg, "editBtnPanel");
    // The second Save stores the D mark, which managerStep then reads from ZELLASR_LABCODE.
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

void managerStep(QDialog* dlg, Driver& d, const Connection& db, brixtest::MessageRecorder& boxes, TemplateSeen& seen)
{
    // The name form refuses a blank name and one that exists (in another case), then takes a new one.
    d.when(QStringLiteral("Tgettemplatenameform"), [&d, &boxes, &seen](QDialog* names) {
        // Three names in turn: only blanks, the existing name in other case, and a new name with
        // blanks around it. The first two are refused with a box each; the third is taken and
        // stored trimmed, as "Spring".
        for (const char* name : {"   ", "RIVER RUN", "  Spring  "}) {
            d.type(names, "TemplateID", QString::fromLatin1(name));
            // Each press submits the name typed just before it.
            d.click(names, "BitBtn18");
        }
        // Read after all three tries, so the list holds both refusal texts in order. The third try
        // closes the form without a box.
        seen.nameMessages = boxes.texts();
    });
    // Registered before the add button: the name form is followed by the request editor for the
    // new template.
    d.when(QStringLiteral("TTemplateZellAsrForm"), [&d, &db, &seen](QDialog* ed) { templateEditorStep(ed, d, db, seen); });
    // Returns after the name form and the request editor have both been closed.
    d.click(dlg, "BtaddAsrTemplate");
    // The tree as read again after the add; it should list "Spring" with its one request.
    seen.treeAfterAdd = treeTexts(dlg);
    // Reaches the mark through the request and its template's name, since the new template's id is
    // not known to the test.
    seen.storedMark = db.scalar(QStringLiteral("SELECT adddel FROM ZELLASR_LABCODE l JOIN LU_ZELLASR a ON a.ASRIndex = l.ASRIndex "
                                               "JOIN LU_ZELLASR_TEMPLATEID t ON t.template_id = a.template_id WHERE t.TEMPLATEID = 'Spring'"))
                          .toString();
    // A template with a request is not deleted; once its request is gone, it is.
    selectInTree(dlg, QStringLiteral("Spring"));
    // Refused while "Spring" still has its request; the box says the template must be empty.
    d.click(dlg, "btDeleteTemplate");
    // The request is found by its description under "Spring".
    selectInTree(dlg, QStringLiteral("Field blank"));
    // Asks "Delete ASR ?"; the request goes, with its lists.
    d.click(dlg, "btDeleteAsr");
    selectInTree(dlg, QStringLiteral("Spring"));
    // Now empty, so the template itself is deleted.
    d.click(dlg, "btDeleteTemplate");
    // The tree after the deletes, expected to hold only the first template again.
    seen.treeAfterDeletes = treeTexts(dlg);
    d.click(dlg, "btClose");
}

}  // namespace

// Each slot starts from a fresh RequestDb. Each drives one or more library entries through Driver
// handlers that run inside the entry's windows, then checks what the handlers saw and what the
// database holds.
class TestQuandel : public QObject {
    Q_OBJECT

private slots:
    // Stops the whole run early when the library file cannot be found, instead of failing every
    // slot one by one.
    void initTestCase() { QVERIFY(!brix::resolveLibraryFile(QStringLiteral("Quandel")).isEmpty()); }

    // The request check: warnings for the shipping texts, errors for the user code, the district
    // contact and the project account (15 characters; fewer count as invalid).
    void check_data()
    {
        // The seven fields are passed to check_asr_request in this order.
        QTest::addColumn<QStringList>("fields");  // user code, e-mail, phone, account, ship contact, ship phone, ship date
        // The status is stored as an int so the enum values can go into the test data.
        QTest::addColumn<int>("status");
        // The expected findings, in the order the check reports them.
        QTest::addColumn<QStringList>("messages");
        // All seven fields filled, with a 15-character account: the one case with no findings.
        const QStringList full{"ABC", "a@b.example", "555", "123456789012345", "Kim", "555-1", "05/01/2024"};
        // Gives a copy of `full` with field i replaced, so each row differs from the complete case
        // in one field.
        auto with = [&full](int i, const QString& v) {
            QStringList f = full;
            f[i] = v;
            return f;
        };
        QTest::newRow("complete") << full << int(MSComplete) << QStringList();
        // 14 characters: present but too short, so it is an error rather than a missing account.
        QTest::newRow("account of 14") << with(3, "12345678901234") << int(MSError)
                                       << QStringList{"ASR ERROR: Project Account appears to be invalid"};
        // Blanks around the account are trimmed before its length is counted: 18 characters as
        // typed, 15 after trimming, so it is complete.
        QTest::newRow("account of 15 with blanks around") << with(3, "  123456789012345 ") << int(MSComplete) << QStringList();
        // Only blanks count as no account at all, with its own message, not as an invalid one.
        QTest::newRow("no account") << with(3, "  ") << int(MSError) << QStringList{"ASR ERROR: Missing Project Account Number"};
        // A missing ship date alone is only a warning, so the status is incomplete, not error.
        QTest::newRow("ship date only missing") << with(6, "") << int(MSIncomplete) << QStringList{"ASR WARNING: Missing Ship Date"};
        // Ship date empty and user code null: one warning and one error.
        QStringList both = with(6, "");
        both[0] = QString();
        // The status is error, while the message list keeps the warning first and the error after
        // it.
        QTest::newRow("an error outranks the warning")
            << both << int(MSError) << QStringList{"ASR WARNING: Missing Ship Date", "ASR ERROR: Missing User Code"};
        // Every field empty: the three shipping warnings in field order, then the four errors in
        // field order.
        QTest::newRow("nothing entered")
            << QStringList(7, QString()) << int(MSError)
            << QStringList{"ASR WARNING: Missing Shipping Contact Information", "ASR WARNING: Missing Shipping Contact Phone Number",
                           "ASR WARNING: Missing Ship Date", "ASR ERROR: Missing User Code", "ASR ERROR: Missing District Contact Email",
                           "ASR ERROR: Missing District Contact Phone Number", "ASR ERROR: Missing Project Account Number"};
    }
    void check()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, status);
        QFETCH(QStringList, messages);
        // The request is built from the fields by position, so the order of the data columns must
        // match the request's member order.
        const AsrCheckResult r = check_asr_request({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
        // Compared as int, because the status enum has no printer of its own in the test.
        QCOMPARE(int(r.status), status);
        // Compared as a whole list, so both the findings and their order must match.
        QCOMPARE(r.messages(), messages);
    }

    // Alt+letter of a label of the request editor puts the focus in its field, and no two controls the
    // editor shows answer one letter.
    void editorKeysReachTheirFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        // Each row pairs an Alt key with the object name that should hold the focus after it.
        QTest::newRow("description") << "Alt+R" << "Description";
        QTest::newRow("user code") << "Alt+U" << "DUserCodeInfo";
        QTest::newRow("project account") << "Alt+P" << "dProjectInfo";
        QTest::newRow("ship date") << "Alt+M" << "ShipDate";
        QTest::newRow("sample set") << "Alt+E" << "SampleSet";
    }
    void editorKeysReachTheirFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, field);
        RequestDb fx;
        QVERIFY(fx.open());
        // A stored request, so the editor opens on existing data.
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}});
        // Any message box is recorded rather than left open.
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList clashes;
        QString focused;
        // One handler does all the work while the editor is open: it looks for letter clashes over
        // every shown control, presses the row's key, records the focus, keeps pictures, and
        // closes the editor.
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            clashes = brixtest::mnemonicClashes(dlg);
            // focusAfterAlt returns the object name of the widget that has the focus after the
            // key, compared below with the row's field.
            focused = brixtest::focusAfterAlt(dlg, QKeySequence(key));
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("request-editor-keys-") + QTest::currentDataTag());
            // Closing is needed, or the entry would not return.
            d.click(dlg, "btClose");
        });
        // 0 is what EditASR gives when the editor is closed with the request unchanged; the tests
        // that save expect -1 instead.
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), 0);
        // Driver problems, such as a control it could not find, fail the test with their text.
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
        QCOMPARE(focused, field);
    }

    // The editor shows the check of a stored request: the status, its findings as the hint, the
    // coloured controls.
    void editorShowsTheCheck()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // Every checked field is filled except the ship date, so the check leaves one warning and
        // no errors.
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ProjectAccount", "123456789012345"}, {"ShipContact", "Kim"},
                                       {"ShipContactPhone", "5"}});
        brixtest::MessageRecorder boxes;
        Driver d;
        // -1 stays if the status button is missing, which fails the comparison below.
        int shown = -1;
        QString hint, shipColour, projectColour;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // The status and the hint are read from the editor's own status button while it is
            // open.
            if (auto* s = d.find<QwStatusButton>(dlg, "btasr_status")) {
                shown = s->status();
                hint = s->hint();
            }
            // color() gives each field's current background, compared as a colour name.
            if (auto* e = d.find<brix::ui::ButtonEdit>(dlg, "ShipDate"))
                shipColour = e->color().name();
            if (auto* e = d.find<brix::ui::ButtonEdit>(dlg, "dProjectInfo"))
                projectColour = e->color().name();
            d.click(dlg, "btClose");
        });
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Incomplete, because the only finding is a warning.
        QCOMPARE(shown, int(MSIncomplete));
        // The hint is the finding's text alone.
        QCOMPARE(hint, QStringLiteral("ASR WARNING: Missing Ship Date"));
        // The colours every form uses: a wanted value yellow, no colour of the editor's own.
        QCOMPARE(shipColour, QColor(brix::ui::winColor(brix::ui::colors::LightYellow)).name());
        // The project account is present and valid, so its field does not share the warning
        // colour.
        QVERIFY(projectColour != shipColour);
        // Opening the editor asks nothing.
        QCOMPARE(boxes.texts(), QStringList());
    }

    // A ship date that is not a date (also one typed day first) turns red as it is typed, and Save refuses
    // it before asking anything; nothing is stored (never a guessed day).
    void shipDateNotADateMarkedAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        // The rows cover a month out of range, a day that does not exist in its month, and a date
        // typed day first, which is also out of range when read month first.
        QTest::newRow("month 13") << "13/40/2026";
        QTest::newRow("impossible day") << "02/30/2026";
        QTest::newRow("day first") << "31/12/2026";
    }
    void shipDateNotADateMarkedAtOnce()
    {
        QFETCH(QString, typed);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ProjectAccount", "123456789012345"}, {"ShipContact", "Kim"},
                                       {"ShipContactPhone", "5"}});
        // Every box is answered Yes, so no question can stop the save by being declined.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString typedColour, goodColour;
        QStringList saidOnSave;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // Without the field nothing can be checked; the empty colour fails the comparison
            // below.
            auto* e = d.find<brix::ui::ButtonEdit>(dlg, "ShipDate");
            if (!e)
                return;
            e->setFocus();
            // Typed key by key into the field's line edit, so the colour is the one the field
            // takes as it is typed, not after leaving the field.
            QTest::keyClicks(e->lineEdit(), typed);
            typedColour = e->color().name();
            brixtest::keepShot(dlg, QStringLiteral("request-ship-date-not-a-date"));
            // Save with a date that is not a date: the refusal must come before the save question.
            d.click(dlg, "btSaveReadings");
            // The boxes so far; the check below expects only the refusal, so no "Save changes?"
            // may come first.
            saidOnSave = boxes.texts();
            // Cleared and typed again to show that a real date takes the red away.
            e->lineEdit()->clear();
            QTest::keyClicks(e->lineEdit(), QStringLiteral("05/01/2024"));
            goodColour = e->color().name();
            // Leaving by the close box; together with the refused save, this should leave the
            // stored ship date empty.
            d.leave(dlg, QStringLiteral("close box"));
        });
        // The return is not checked; what counts is what was shown and stored.
        callQuandel<EditASR_t>("EditASR", asr);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Red, as the platform's colour table gives it.
        QCOMPARE(typedColour, QColor(brix::ui::winColor(brix::ui::colors::Red)).name());
        QVERIFY(goodColour != typedColour);
        // The message quotes the text exactly as it was typed.
        QCOMPARE(saidOnSave, QStringList{QStringLiteral("The ship date \"%1\" is not a date: type it as mm/dd/yyyy, or clear it.").arg(typed)});
        // Still null: no part of the bad date and no guessed day was stored.
        QVERIFY(db.scalar(QStringLiteral("SELECT ShipDate FROM LU_ZELLASR WHERE ASRIndex = :a"), {{"a", asr}}).isNull());
    }

    // The ship date typed on the keyboard as digits alone gets its "/" as a masked field's does, and is
    // stored; typed with the "/" it works as before, also with a two-digit year or none (month first, as
    // every date field reads one).
    void shipDateTypedAsDigits_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // The stored form of the first of May 2024, as the database text shows it.
        const QString may1 = QStringLiteral("2024-05-01 00:00:00");
        // Eight digits alone get the two "/" inserted: 05012024 shows as 05/01/2024.
        QTest::newRow("digits alone") << "05012024" << "05/01/2024" << may1;
        // With separators the text stays as typed; only the stored value is normalised.
        QTest::newRow("with separators") << "5/1/2024" << "5/1/2024" << may1;
        // A ninth digit past the four-digit year is not taken, so the text is the same as with
        // eight.
        QTest::newRow("key past the year not taken") << "050120241" << "05/01/2024" << may1;
        // "24" as the year is stored as 2024.
        QTest::newRow("two-digit year") << "5/1/24" << "5/1/24" << may1;
        // Without a year, the current year is stored; it is computed when the rows are built.
        QTest::newRow("no year") << "5/1" << "5/1" << QString::number(QDate::currentDate().year()) + "-05-01 00:00:00";
    }
    void shipDateTypedAsDigits()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ProjectAccount", "123456789012345"}, {"ShipContact", "Kim"},
                                       {"ShipContactPhone", "5"}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString seen, colour;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // Types the keys into the ShipDate field through the Driver.
            d.keys(dlg, "ShipDate", keys);
            if (auto* e = d.find<brix::ui::ButtonEdit>(dlg, "ShipDate")) {
                // Read back after typing, to see the separators the field inserted.
                seen = e->text();
                colour = e->color().name();
                // For the digits-only row, a picture of the field's surroundings is also saved.
                if (QTest::currentDataTag() == QLatin1String("digits alone")) {
                    QDir().mkpath(QStringLiteral("/tmp/shots-digits"));
                    e->parentWidget()->grab().save(QStringLiteral("/tmp/shots-digits/lab-request-ship-date.png"));
                }
            }
            // Save asks its question, which the recorder answers Yes, so the date is stored.
            d.click(dlg, "btSaveReadings");
            // After the save the editor is unchanged, so this closes it.
            d.click(dlg, "btClose");
        });
        callQuandel<EditASR_t>("EditASR", asr);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, shown);
        // A good date never shows red.
        QVERIFY(colour != QColor(brix::ui::winColor(brix::ui::colors::Red)).name());
        // Only the save question; the date raised no refusal.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Save changes?")});
        // The stored value is read as text in the database's date-time form.
        QCOMPARE(db.scalar(QStringLiteral("SELECT ShipDate FROM LU_ZELLASR WHERE ASRIndex = :a"), {{"a", asr}}).toString(),
                 stored);
    }

    // The Program/Project pick adds to what the field holds; a result wider than the request's 20
    // characters is refused with a message and the field keeps its text, never cut.
    void programProjectPickFitsOrIsRefused_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // An empty field takes the pick alone, with no comma.
        QTest::newRow("empty field") << "" << "RESEARCH" << false;
        // 11 + 1 + 8 = 20 characters: "PROGRAMABCD" plus the comma plus "RESEARCH" just fits.
        QTest::newRow("fits exactly") << "PROGRAMABCD" << "PROGRAMABCD,RESEARCH" << false;
        // 12 + 1 + 8 = 21 characters, one past the limit: refused, with the field kept as it was.
        QTest::newRow("one too many") << "PROGRAMABCDE" << "PROGRAMABCDE" << true;
        QTest::newRow("far too many") << "PROGRAMABCDEFGHI" << "PROGRAMABCDEFGHI" << true;
    }
    void programProjectPickFitsOrIsRefused()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        RequestDb fx;
        QVERIFY(fx.open());
        // The field starts from the stored ProgramProject value.
        const int asr = fx.addRequest({{"Description", "x"}, {"ProgramProject", before}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // The Program/Project field is a ButtonEdit; its button opens the code list.
            auto* e = d.find<brix::ui::ButtonEdit>(dlg, "ProgramProject");
            if (!e)
                return;
            // Registered inside the editor's handler, before the button is pressed, because the
            // code list opens from that press.
            d.when(QStringLiteral("Tgetcodesform"), [&d](QDialog* list) {
                // Picks "RESEARCH" in the list's grid; the list is then closed with its close
                // button.
                d.pick(list, "cxGrid1", QStringLiteral("RESEARCH"));
                d.click(list, "btClose");
            });
            // button(0) is the field's pick button; the press returns after the list has closed.
            e->button(0)->click();
            // What the field shows after the pick, either joined or kept as it was.
            shown = e->text();
            // Leaving by the close box, whatever changed.
            d.leave(dlg, QStringLiteral("close box"));
        });
        callQuandel<EditASR_t>("EditASR", asr);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, after);
        // Only boxes that name Program/Project count, so other questions on leaving do not disturb
        // the count.
        const QStringList said = boxes.texts().filter(QStringLiteral("Program/Project"));
        QCOMPARE(said.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(said.first().contains(QStringLiteral("at most 20 characters")), qPrintable(said.first()));
    }

    // A project account chosen through the project picker is checked at once: a full one takes the
    // red off the field, a short one keeps it.
    void projectPickedThroughThePickerIsChecked_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("red");
        // 15 characters is a full account; the request check counts fewer as invalid.
        QTest::newRow("full account") << "123456789012345" << false;
        QTest::newRow("short account") << "1234567890" << true;
    }
    void projectPickedThroughThePickerIsChecked()
    {
        QFETCH(QString, account);
        QFETCH(bool, red);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // No project account is stored, so the editor opens with the account field red.
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ShipContact", "Kim"}, {"ShipContactPhone", "5"}});
        // The picker finds the account through this project row.
        db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief) VALUES ('Upper Basin', :a, 'Lee')"),
                {{QStringLiteral("a"), account}});
        // The red as the platform's colour table gives it.
        const QString errorColour = QColor(brix::ui::winColor(brix::ui::colors::Red)).name();
        brixtest::MessageRecorder boxes;
        Driver d;
        QString before, after, shownText;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            auto* e = d.find<brix::ui::ButtonEdit>(dlg, "dProjectInfo");
            if (!e)
                return;
            // The colour before the pick, expected red.
            before = e->color().name();
            // Sets the project the picker will choose when it opens.
            d.chooseProject(QStringLiteral("Upper Basin"));
            // The pick fills the field and checks the account at once.
            e->button(0)->click();
            after = e->color().name();
            shownText = e->text();
            // cxButton1 drops the picked change, so btClose can close and the entry is expected to
            // return 0.
            d.click(dlg, "cxButton1");
            d.click(dlg, "btClose");
        });
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(before, errorColour);
        // The field starts with the account; more may follow it.
        QVERIFY2(shownText.startsWith(account), qPrintable(shownText));
        // Red after the pick only for the short account.
        QCOMPARE(after == errorColour, red);
    }

    // A picked value longer than the request holds is refused with the field and its width named: the
    // editor keeps what it showed and offers nothing to save. One that fits is taken.
    void pickedValueLongerThanTheRequestIsRefused_data()
    {
        // The object name of the pick field under test.
        QTest::addColumn<QString>("picker");  // the pick field
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");  // what the message names; empty: taken
        // Each row pairs the pick field with a value one character over its width, or one that
        // just fits.
        QTest::newRow("user code of 4") << "DUserCodeInfo" << "WU01" << "User Code";
        // Three characters fit the request's user code and are taken.
        QTest::newRow("user code of 3") << "DUserCodeInfo" << "WU1" << "";
        QTest::newRow("account of 16") << "dProjectInfo" << "AB12CD34EF56GH78" << "Project Account";
        QTest::newRow("account of 15") << "dProjectInfo" << "AB12CD34EF56GH7" << "";
    }
    void pickedValueLongerThanTheRequestIsRefused()
    {
        QFETCH(QString, picker);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // A complete request with a short user code and a full account; these originals are
        // checked again when the pick is refused.
        const int asr = fx.addRequest({{"Description", "x"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ProjectAccount", "123456789012345"},
                                       {"ProjectName", "Rivers"}});
        // The same value goes into both lookup tables, so whichever picker the row uses finds it.
        db.exec(QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber) VALUES (:v, 'w@u.example', '555')"),
                {{QStringLiteral("v"), value}});
        db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief) VALUES ('Upper Basin', :v, 'Lee')"),
                {{QStringLiteral("v"), value}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QString before, after;
        bool offered = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // Found by the row's object name, since the field differs between rows.
            auto* e = dlg->findChild<brix::ui::ButtonEdit*>(picker);
            if (!e)
                return;
            // The text before the pick; a refused pick must leave it as it was.
            before = e->text();
            // The project field opens the project search; the user-code field opens the district
            // code search.
            d.when(picker == QLatin1String("dProjectInfo") ? QStringLiteral("TProjectSrchForm") : QStringLiteral("TDistrictcodesrch"),
                   [&d, &value, &picker](QDialog* list) {
                       // The grid to pick from depends on the list window.
                       d.pick(list, picker == QLatin1String("dProjectInfo") ? "ProjectsView" : "UserCodesView", value);
                       d.click(list, "btSelect");
                   });
            // Opens the picker; returns after the list has been closed with its select button.
            e->button(0)->click();
            after = e->text();
            // The edit panel shows only when the pick was taken and changed the request.
            offered = d.shown(dlg, "editBtnPanel");
            // Saved only when offered, so a refused row stores nothing new.
            if (offered)
                d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        callQuandel<EditASR_t>("EditASR", asr);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Reads back the column behind the row's pick field.
        const QString stored = db.scalar(QStringLiteral("SELECT %1 FROM LU_ZELLASR WHERE ASRIndex = :a")
                                             .arg(picker == QLatin1String("dProjectInfo") ? "ProjectAccount" : "UserCode"),
                                         {{QStringLiteral("a"), asr}})
                                   .toString();
        // Taken: the field starts with the value, Save was offered and the value is stored.
        if (refusal.isEmpty()) {
            QVERIFY2(after.startsWith(value), qPrintable(after));
            QVERIFY(offered);
            QCOMPARE(stored, value);
            return;
        }
        // Exactly one box, the refusal, with no save question after it.
        QCOMPARE(boxes.messages.size(), 1);
        // The width the message must name is one less than the value's length: 3 for "WU01", 15
        // for the 16-character account.
        const QString width = QString::number(value.size() - 1);
        QVERIFY2(boxes.messages.at(0).text.contains(refusal) && boxes.messages.at(0).text.contains(width),
                 qPrintable(boxes.messages.at(0).text));
        QCOMPARE(after, before);
        QVERIFY(!offered);
        // The stored originals of the request are untouched.
        QCOMPARE(stored, picker == QLatin1String("dProjectInfo") ? QStringLiteral("123456789012345") : QStringLiteral("ABC"));
    }

    // The keyboard reaches the buttons that show: Enter presses CLOSE while the request is unchanged and
    // Save once it is changed (its question comes, the request is stored, then Enter closes); each shown
    // button answers an Alt letter.
    void enterAndAltLettersReachTheShownButtons_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("unchanged: CLOSE") << false;
        QTest::newRow("changed: Save, Cancel") << true;
    }
    void enterAndAltLettersReachTheShownButtons()
    {
        QFETCH(bool, changed);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // A request with only a description, so sampleRequests shows it with empty lists.
        const int asr = fx.addRequest({{"Description", "before"}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList withoutAltLetter;
        bool closedByEnter = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // The Enter keys go to the description field.
            auto* description = d.find<QLineEdit>(dlg, "Description");
            if (!description)
                return;
            // setText changes the field; the editor should then show Save and Cancel in place of
            // CLOSE.
            if (changed)
                description->setText(QStringLiteral("after"));
            // Only these three buttons are checked, by exact names. Each one that is visible must
            // have an Alt letter in its text.
            for (auto* b : dlg->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^(btSaveReadings|cxButton1|btClose)$"))))
                if (b->isVisibleTo(dlg) && QKeySequence::mnemonic(b->text()).isEmpty())
                    withoutAltLetter << b->objectName();
            // Enter on an unchanged editor closes it. On a changed one, it saves after the
            // question, and a second Enter then closes it.
            QTest::keyClick(description, Qt::Key_Return);
            // Only pressed again if the first Enter left the editor open.
            if (dlg->isVisible())
                QTest::keyClick(description, Qt::Key_Return);
            closedByEnter = !dlg->isVisible();
            if (dlg->isVisible())  // Enter did nothing: leave, so that the test ends
                dlg->done(QDialog::Rejected);
        });
        // -1 when the request was stored, 0 when it was closed unchanged.
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), changed ? -1 : 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(withoutAltLetter, QStringList());
        QVERIFY(closedByEnter);
        // The save question comes only in the changed row.
        QCOMPARE(boxes.texts(), changed ? QStringList{"Save changes?"} : QStringList());
        // The stored description shows whether Enter saved; the lists stay empty.
        QCOMPARE(sampleRequests(db, 1), QStringList{changed ? "after:  |  | " : "before:  |  | "});
    }

    // With rows in every grid, Tab crosses each lab-request window to its last button and round, both
    // ways: the request editor unchanged (CLOSE) and changed (Save, Cancel), the sample's request list, the
    // template chooser and the import window it leads to, the template manager and its request editor.
    // Every control is reached; a grid lets Tab go at once, its arrow keys move inside.
    void tabCrossesTheRequestWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("changed");
        // Each row names the window to walk and whether the editor is changed first.
        QTest::newRow("editor") << "TZellAsrForm" << false;
        QTest::newRow("editor changed") << "TZellAsrForm" << true;
        QTest::newRow("sample's list") << "TViewSampleASRForm" << false;
        QTest::newRow("template chooser") << "TSelectTemplateForm" << false;
        QTest::newRow("import window") << "TImportAsrForm" << false;
        QTest::newRow("template manager") << "TviewTemplateASRForm" << false;
        QTest::newRow("template request editor") << "TTemplateZellAsrForm" << false;
    }
    void tabCrossesTheRequestWindows()
    {
        QFETCH(QString, window);
        QFETCH(bool, changed);
        RequestDb fx;
        // With a sample, so the sample's list and the import window have rows to show.
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // A template with two requests, each with a schedule, two lab codes and a container, so
        // every grid has rows.
        const int templ = addTemplate(db, QStringLiteral("River run"));
        // Two copies on the sample, so the sample's list and the request editor have rows too.
        QCOMPARE(import_count(db, sample, templ), 2);
        // The first copy, opened by the editor rows.
        const int asr = db.scalar(QStringLiteral("SELECT min(ASRIndex) FROM LU_ZELLASR WHERE qw_sample_id = :s"), {{"s", sample}}).toInt();
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList problems, emptyGrids;
        bool walked = false;
        // The same handler serves whichever window the row names; `walked` shows that it ran.
        d.when(window, [&](QDialog* dlg) {
            walked = true;
            // Only the editor rows have a Description to change; the type marks the editor
            // changed.
            if (changed)
                d.type(dlg, "Description", QStringLiteral("Nutrients, filtered"));
            brixtest::keepShot(dlg, window + (changed ? QStringLiteral("-changed") : QString()));
            // Any visible grid without rows is listed, since a walk over an empty grid would prove
            // nothing.
            for (QAbstractItemView* grid : dlg->findChildren<QAbstractItemView*>())
                if (grid->isVisibleTo(dlg) && grid->model() && grid->model()->rowCount() == 0)
                    emptyGrids << grid->objectName();
            // Walked forwards and backwards; the problems of both ways are collected.
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(dlg, nullptr, way);
            // A button's menu is worked by keyboard too: each entry has a key.
            for (const QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->isVisibleTo(dlg) && b->menu())
                    for (const QAction* a : b->menu()->actions())
                        if (!a->isSeparator() && QKeySequence::mnemonic(a->text()).isEmpty())
                            problems << QStringLiteral("the entry \"%1\" of %2 has no key").arg(a->text(), b->text());
            // The chooser is rejected and every other window accepted, to leave each by its own
            // path.
            if (window == QLatin1String("TSelectTemplateForm"))
                dlg->reject();
            else
                dlg->accept();
        });
        // Each window is reached through its own entry: the editor directly, the template windows
        // through the template manager, the rest through the sample's list.
        if (window == QLatin1String("TZellAsrForm")) {
            callQuandel<EditASR_t>("EditASR", asr);
        } else if (window.startsWith(QLatin1String("TviewTemplate")) || window.startsWith(QLatin1String("TTemplate"))) {
            // The template request editor opens from the manager: the first "Nutrients" request is
            // edited, then the manager is closed.
            if (window == QLatin1String("TTemplateZellAsrForm"))
                d.when(QStringLiteral("TviewTemplateASRForm"), [&](QDialog* manager) {
                    selectInTree(manager, QStringLiteral("Nutrients"));
                    d.click(manager, "btEditAsr");
                    d.click(manager, "btClose");
                });
            // manage_asr_template takes the template id by pointer.
            int id = templ;
            callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        } else {
            // For the chooser and the import window, the sample's list must first press the import
            // button; when the sample's list itself is walked, nothing more is needed.
            if (window != QLatin1String("TViewSampleASRForm"))
                d.when(QStringLiteral("TViewSampleASRForm"), [&](QDialog* list) {
                    // The import window only gets a template when the chooser picks one. For the
                    // chooser's own row, the chooser is walked and rejected instead.
                    if (window == QLatin1String("TImportAsrForm"))
                        chooseTemplate(d, QStringLiteral("River run"));
                    else  // the import window opens without a template once the chooser is left
                        d.when(QStringLiteral("TImportAsrForm"), [&d](QDialog* imp) { d.click(imp, "cxButton1"); });
                    d.click(list, "BtImportASRTemplate");
                    d.click(list, "btClose");
                });
            // manage_sample_asr takes the sample id by pointer.
            int id = sample;
            callQuandel<manage_sample_asr_t>("manage_sample_asr", &id);
        }
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(walked);
        // Every grid had rows when it was walked.
        QCOMPARE(emptyGrids, QStringList{});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // One long text (a request's description or shipping details, a project name) neither widens
    // a request window nor its column: it elides, its whole text the cell's tooltip, and the description
    // takes the spare width.
    void longTextKeepsTheListsWidth_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("list");
        // The :t placeholder gets the long text; some statements also name :asr or :templ.
        QTest::addColumn<QString>("update");  // puts the long text :t into one row
        QTest::addColumn<QString>("stretch");
        QTest::newRow("sample's list, description")
            << "TViewSampleASRForm" << "ASRNameView" << "UPDATE LU_ZELLASR SET Description = :t WHERE ASRIndex = :asr"
            << "ASR Description";
        QTest::newRow("sample's list, shipping")
            << "TViewSampleASRForm" << "ASRNameView" << "UPDATE LU_ZELLASR SET ShipContact = :t WHERE ASRIndex = :asr"
            << "ASR Description";
        QTest::newRow("template manager, project")
            << "TviewTemplateASRForm" << "ASRTemplateGrid"
            << "UPDATE LU_ZELLASR SET ProjectName = :t WHERE template_id = :templ AND Description = 'Metals'"
            << "TEMPLATE NAME / ASR DESCRIPTION";
        QTest::newRow("import window, template request")
            << "TImportAsrForm" << "TemplateASRView"
            << "UPDATE LU_ZELLASR SET Description = :t WHERE template_id = :templ AND Description = 'Metals'" << "Template ASR";
    }
    void longTextKeepsTheListsWidth()
    {
        QFETCH(QString, window);
        QFETCH(QString, list);
        QFETCH(QString, update);
        QFETCH(QString, stretch);
        RequestDb fx;
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // The template and its two copies on the sample give every listed window rows.
        const int templ = addTemplate(db, QStringLiteral("River run"));
        QCOMPARE(import_count(db, sample, templ), 2);
        // The first copy on the sample, used by the rows whose statement names :asr.
        const int asr = db.scalar(QStringLiteral("SELECT min(ASRIndex) FROM LU_ZELLASR WHERE qw_sample_id = :s"), {{"s", sample}}).toInt();
        // One very long text, used both in the row and when checking the cell.
        const QString text = brixtest::veryLongText();
        brix::db::Params params{{QStringLiteral("t"), text}};
        // Only placeholders the statement names are bound, so each statement gets just the values
        // it asks for.
        if (update.contains(QLatin1String(":asr")))
            params.insert(QStringLiteral("asr"), asr);
        if (update.contains(QLatin1String(":templ")))
            params.insert(QStringLiteral("templ"), templ);
        // The long text is in its row before any window opens.
        db.exec(update, params);
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList problems;
        bool seen = false;
        d.when(window, [&](QDialog* dlg) {
            seen = true;
            // Lets the layout settle before the window's size and cells are measured.
            QApplication::processEvents();
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wide2-") + window + u'-' + list);
            // openingSizeProblems checks the window's size on opening. longCellProblems checks
            // that the long cell elides, carries its whole text as a tooltip, and that the named
            // column takes the spare width.
            problems << brixtest::openingSizeProblems(dlg)
                     << brixtest::longCellProblems(dlg->findChild<QAbstractItemView*>(list), text, stretch);
            // Rejected after checking; nothing in these windows is changed.
            dlg->reject();
        });
        if (window == QLatin1String("TviewTemplateASRForm")) {
            int id = templ;
            callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        } else {
            // The import window opens from the sample's list after the chooser picks "River run".
            if (window != QLatin1String("TViewSampleASRForm"))
                d.when(QStringLiteral("TViewSampleASRForm"), [&](QDialog* sampleList) {
                    chooseTemplate(d, QStringLiteral("River run"));
                    d.click(sampleList, "BtImportASRTemplate");
                    d.click(sampleList, "btClose");
                });
            int id = sample;
            callQuandel<manage_sample_asr_t>("manage_sample_asr", &id);
        }
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(seen);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // A request the editor finds complete while the sample's list says ERROR: the list's status button
    // says in a warning which check failed, the sample's coding, not the request.
    void listStatusNamesTheCheckThatFailed()
    {
        RequestDb fx;
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // The sample's codes are set except its medium code, so the sample's coding fails while
        // the request itself is complete.
        db.exec(QStringLiteral("UPDATE qw_sample SET anl_stat_cd = 'A', samp_type_cd = '9', hyd_event_cd = '9', hyd_cond_cd = 'A' "
                               "WHERE qw_sample_id = :s"),
                {{"s", sample}});
        // A request with every checked field and a ship date, so its own check finds nothing.
        const int asr = fx.addRequest({{"Description", "Nutrients"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"},
                                       {"DistContactPhone", "5"}, {"ProjectAccount", "123456789012345"}, {"ShipContact", "Kim"},
                                       {"ShipContactPhone", "5"}, {"ShipDate", "2024-05-01 00:00:00"}},
                                      sample);
        brixtest::MessageRecorder boxes;
        Driver d;
        int editorStatus = -1, listStatus = -1;
        d.when(QStringLiteral("TViewSampleASRForm"), [&](QDialog* dlg) {
            // The list status is read before the editor opens.
            if (auto* s = d.find<QwStatusButton>(dlg, "btasr_status")) {
                listStatus = s->status();
                // The editor's status shows the request's own check.
                d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* ed) {
                    if (auto* e = d.find<QwStatusButton>(ed, "btasr_status"))
                        editorStatus = e->status();
                    d.click(ed, "btClose");
                });
                // The list's current row is the only request.
                d.click(dlg, "btEditASR");
                brixtest::keepShot(dlg, QStringLiteral("sample-request-list"));
                // Pressing the status button's shown glyph brings up the box that explains the
                // status.
                s->button(s->shownGlyph())->click();
            }
            d.click(dlg, "btClose");
        });
        int id = sample;
        callQuandel<manage_sample_asr_t>("manage_sample_asr", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Only used to keep the request's index in the test.
        QVERIFY(asr > 0);
        QCOMPARE(editorStatus, int(MSComplete));
        // ERROR in the list, while the editor says complete, because the list also checks the
        // sample's coding.
        QCOMPARE(listStatus, int(MSError));
        // The one box is the status explanation; no other box came.
        QCOMPARE(boxes.messages.size(), 1);
        const brix::ui::MessageRecord& box = boxes.messages.at(0);
        QCOMPARE(int(box.kind), int(brix::ui::MsgKind::Warning));
        // The box names the failed check and its finding.
        QVERIFY2(box.text.contains(QStringLiteral("Sample coding")) && box.text.contains(QStringLiteral("Medium Code is blank")),
                 qPrintable(box.text));
        // The request's description is not named, since the request is not what failed.
        QVERIFY2(!box.text.contains(QStringLiteral("Nutrients")), qPrintable(box.text));
    }

    // The list's status button tells what is wrong now: once the ship date is set for all, the request
    // with the finding is removed, or the date is saved in the editor (which is then left with a later
    // change let go), the findings of the earlier check are gone from the hint.
    void listStatusHintFollowsTheFix_data()
    {
        QTest::addColumn<QString>("fix");
        QTest::addColumn<QString>("hint");
        // Setting the ship date for every request clears the one finding.
        QTest::newRow("ship date set for all") << "dxSetShipDate" << "VALID ENTRY";
        // With no request left, the hint is the one for a list with nothing started.
        QTest::newRow("request removed") << "btDeleteASR" << "UNSTARTED";
        // The date saved before the later change was let go still counts.
        QTest::newRow("saved in the editor, left changed") << "btEditASR" << "VALID ENTRY";
    }
    void listStatusHintFollowsTheFix()
    {
        QFETCH(QString, fix);
        QFETCH(QString, hint);
        RequestDb fx;
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // All the sample's codes are set, medium included, so the only finding is the request's
        // missing ship date.
        db.exec(QStringLiteral("UPDATE qw_sample SET anl_stat_cd = 'A', samp_type_cd = '9', hyd_event_cd = '9', hyd_cond_cd = 'A', "
                               "medium_cd = 'WS' WHERE qw_sample_id = :s"),
                {{"s", sample}});
        // A request complete except for its ship date.
        fx.addRequest({{"Description", "Nutrients"}, {"UserCode", "ABC"}, {"DistContactEmail", "a@b"}, {"DistContactPhone", "5"},
                       {"ProjectAccount", "123456789012345"}, {"ShipContact", "Kim"}, {"ShipContactPhone", "5"}},
                      sample);
        // Every question is answered Yes: the set-all, the delete, and the editor's save.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString before, after;
        d.when(QStringLiteral("TViewSampleASRForm"), [&](QDialog* dlg) {
            if (auto* s = d.find<QwStatusButton>(dlg, "btasr_status")) {
                // The hint before the action, expected to name the missing ship date.
                before = s->hint();
                // The date form is accepted with whatever date it shows.
                d.when(QStringLiteral("TPickdateform"), [](QDialog* pick) { pick->accept(); });
                // The date is typed and saved; then a change is made and the editor closed without
                // saving it.
                d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* editor) {
                    if (auto* date = d.find<brix::ui::ButtonEdit>(editor, "ShipDate"))
                        QTest::keyClicks(date->lineEdit(), QStringLiteral("05/01/2024"));
                    d.click(editor, "btSaveReadings");
                    d.type(editor, "Description", QStringLiteral("Nutrients, filtered"));
                    editor->close();
                });
                // The object name from the data, as the const char* the Driver's click takes.
                d.click(dlg, fix.toLatin1().constData());
                // Read again from the same status button after the action.
                after = s->hint();
            }
            d.click(dlg, "btClose");
        });
        int id = sample;
        callQuandel<manage_sample_asr_t>("manage_sample_asr", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(before.contains(QStringLiteral("Missing Ship Date")), qPrintable(before));
        // The hint is compared whole, so no finding of the earlier check may remain.
        QCOMPARE(after, hint);
    }

    // A new request is stored by its first Save, with the lists a picker left in the working tables;
    // leaving it afterwards by the close box keeps it, and the library says it was stored. Closed before
    // any Save, nothing is stored.
    void newRequestSavedThenClosedByTheCloseBox_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("never saved") << false;
    }
    void newRequestSavedThenClosedByTheCloseBox()
    {
        QFETCH(bool, save);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes;
        Driver d;
        bool closeShownAfterSave = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // The description is the request's only stored column besides its sample.
            d.type(dlg, "Description", QStringLiteral("Field blank"));
            // As the schedule picker leaves it: the working table rewritten under the request's index.
            db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) VALUES (0, '2750', 'nutrients')"));
            if (save) {
                // The first Save stores the request and carries the schedule into ZELLASR_SCHED
                // under its new index.
                d.click(dlg, "btSaveReadings");
                // The close panel shows again once the request is stored and unchanged.
                closeShownAfterSave = d.shown(dlg, "CloseBtnPanel");
            }
            // Closing by the close box, as a user's window button would.
            dlg->close();
        });
        // add_samp_asr takes the sample id; no sample 42 exists, and the request is stored under
        // that id anyway. It returns -1 when a request was stored, 0 when none was.
        QCOMPARE(callQuandel<add_samp_asr_t>("add_samp_asr", 42), save ? -1 : 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(closeShownAfterSave, save);
        // A save asks "Save changes?"; closing a changed, unsaved editor asks "Cancel Changes?".
        QCOMPARE(boxes.texts(), save ? QStringList{"Save changes?"} : QStringList{"Cancel Changes?"});
        // The saved request holds the schedule from the working table.
        QCOMPARE(sampleRequests(db, 42), save ? QStringList{"Field blank: 2750 |  | "} : QStringList());
        // Only one request row in the whole table, or none.
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), save ? 1 : 0);
    }

    // A sample's new request that the database does not take (its insert refused): the box says "asr load
    // failed!", the editor stays open and changed with what was typed and picked, and the entry, left
    // without a stored request, returns 0.
    void newRequestNotStoredSaysSo()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // Every insert into LU_ZELLASR is aborted, so the first Save of a new request must fail.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON LU_ZELLASR BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        // Yes to the save question, so the insert is tried.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        bool changedAfterFailure = false, openAfterFailure = false;
        QString descriptionAfterFailure;
        QStringList boxesAfterFailure;
        int picksAfterFailure = 0;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            d.type(dlg, "Description", QStringLiteral("Field blank"));
            // A schedule as the picker leaves it, so the test can see it survive the failed save.
            db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) VALUES (0, '2750', 'nutrients')"));
            d.click(dlg, "btSaveReadings");
            // The save question followed by the failure box.
            boxesAfterFailure = boxes.texts();
            openAfterFailure = dlg->isVisible();
            // Still changed: the edit panel shows and the close panel does not.
            changedAfterFailure = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
            // The typed description is still in the field.
            if (auto* e = d.find<QLineEdit>(dlg, "Description"))
                descriptionAfterFailure = e->text();
            // Counted in the working table under index 0, where the next Save would look for it.
            picksAfterFailure = db.scalar("SELECT count(*) FROM ZELLASR_SCHED_tmp WHERE ASRIndex = 0").toInt();
            dlg->close();
        });
        // 0, because no request was stored.
        QCOMPARE(callQuandel<add_samp_asr_t>("add_samp_asr", 42), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxesAfterFailure, (QStringList{"Save changes?", "asr load failed!"}));
        QVERIFY(openAfterFailure);
        QVERIFY(changedAfterFailure);
        QCOMPARE(descriptionAfterFailure, QStringLiteral("Field blank"));
        // The picked schedule is still there for the next Save.
        QCOMPARE(picksAfterFailure, 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), 0);
    }

    // A list entry longer than the request holds for it (a list row stored so by the earlier release)
    // is never stored cut: Save says which entry and stores nothing, the request staying changed.
    void overWideListEntryRefused_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("named");
        // Each row writes one list entry longer than its column holds into a working table, under
        // the unsaved request's index 0, and names what the message should start with.
        QTest::newRow("lab schedule") << "INSERT INTO ZELLASR_SCHED_tmp (ASRIndex, lab_sched, Description) VALUES (0, 'SCHED12345XY', 'x')"
                                      << "Lab schedule \"SCHED12345XY\"";
        QTest::newRow("lab code") << "INSERT INTO ZELLASR_LABCODE_tmp (ASRIndex, labcode, adddel, Description) VALUES (0, 'LC1234567890XY', 'A', 'x')"
                                  << "Lab code \"LC1234567890XY\"";
        QTest::newRow("container") << "INSERT INTO ZELLASR_CONTAINER_tmp (ASRIndex, container, bcount) VALUES (0, 'BOTTLE12345', '1')"
                                   << "Container \"BOTTLE12345\"";
    }
    void overWideListEntryRefused()
    {
        QFETCH(QString, insert);
        QFETCH(QString, named);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        bool stillChanged = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            d.type(dlg, "Description", QStringLiteral("Field blank"));
            // Written after the description is typed, as a picker would.
            db.exec(insert);
            d.click(dlg, "btSaveReadings");
            // The editor stays changed after the refused save.
            stillChanged = d.shown(dlg, "editBtnPanel");
            dlg->close();
        });
        callQuandel<add_samp_asr_t>("add_samp_asr", 42);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(stillChanged);
        // The first box must start with the named entry.
        QVERIFY2(boxes.texts().value(0).startsWith(named), qPrintable(boxes.texts().join("|")));
        // Nothing was stored, not even the request row.
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), 0);
    }

    // A save the database refuses is shown, and the form keeps the edit offered for saving; the next
    // Save stores it. Leaving after a save says the request was saved.
    void failedSaveIsShownAndKeepsTheForm()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "before"}});
        // A container on the request, so the final list check shows that it survived the failed
        // save.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, 'FCA', '2')"), {{"a", asr}});
        // Aborts every update of LU_ZELLASR, so saving a changed request fails.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON LU_ZELLASR BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool offeredAfterFailure = false, closeAfterFailure = true, closeAfterSave = false;
        QStringList messagesAfterFailure;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            d.type(dlg, "Description", QStringLiteral("after"));
            d.click(dlg, "btSaveReadings");
            // After the failure the edit panel still offers Save and the close panel stays hidden.
            offeredAfterFailure = d.shown(dlg, "editBtnPanel");
            closeAfterFailure = d.shown(dlg, "CloseBtnPanel");
            messagesAfterFailure = boxes.texts();
            // With the trigger gone, the same form's next Save goes through.
            db.exec(QStringLiteral("DROP TRIGGER refuse"));
            d.click(dlg, "btSaveReadings");
            // The close panel shows once the save has succeeded.
            closeAfterSave = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        // -1, because a save was made before leaving.
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(offeredAfterFailure);
        QVERIFY(!closeAfterFailure);
        // The question first, then the failure text.
        QCOMPARE(messagesAfterFailure, (QStringList{"Save changes?", "The lab request could not be saved. Your changes are still in the form."}));
        QVERIFY(closeAfterSave);
        // The new description is stored and the container is still there.
        QCOMPARE(sampleRequests(db, 1), QStringList{"after:  |  | FCA2"});
    }

    // The template manager: a new template's name is checked and stored trimmed, its first request
    // lands in it with the mark set in the editor; a template is deleted only once it is empty, and its
    // request goes with its lists.
    void templates()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // One existing template, "River run", to test the name clash and the tree.
        const int river = addTemplate(db, QStringLiteral("River run"));
        brixtest::MessageRecorder boxes;
        Driver d;
        TemplateSeen seen;
        // All the steps run inside the manager's handler.
        d.when(QStringLiteral("TviewTemplateASRForm"), [&d, &db, &boxes, &seen](QDialog* dlg) { managerStep(dlg, d, db, boxes, seen); });
        // manage_asr_template takes the template id by pointer; the test checks afterwards that it
        // is left as it was.
        int id = river;
        // -1 after changes were made in the manager.
        QCOMPARE(callQuandel<manage_asr_template_t>("manage_asr_template", &id), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(id, river);
        // Two refusals, blank then clash; the padded new name is taken without a box.
        QCOMPARE(seen.nameMessages, (QStringList{"Template name can't be blank",
                                                 "The Template \"RIVER RUN\" already exists and can't be added again"}));
        QVERIFY(seen.changedAfterMark);
        // The template request editor hides the bottle count buttons.
        QVERIFY(!seen.countUpShown);
        // The D mark set after the first save was stored by the second.
        QCOMPARE(seen.storedMark, QStringLiteral("D"));
        // "Spring" and its request follow the first template.
        QCOMPARE(seen.treeAfterAdd, (QStringList{"River run", "  Nutrients", "  Metals", "Spring", "  Field blank"}));
        QCOMPARE(seen.treeAfterDeletes, (QStringList{"River run", "  Nutrients", "  Metals"}));
        // The refused template delete came with this box.
        QVERIFY(boxes.texts().contains(QStringLiteral(
            "ERROR: Template must be empty before it can be deleted. Please delete any existing ASRs and try again")));
        QVERIFY(boxes.texts().contains(QStringLiteral("Delete ASR ?")));
        // Only the lists of the template's two requests are left.
        QCOMPARE(db.scalar("SELECT count(*) FROM ZELLASR_LABCODE").toInt(), 4);
        // The two requests of "River run"; the "Spring" request is gone.
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), 2);
    }

    // The template list read again after a request's EDIT ASR or DELETE ASR, or a template's delete,
    // stands on its first template, whichever row was current before.
    void templateListReadAgainStandsOnTheFirstTemplate_data()
    {
        // "Template/Request" picks a request under a template; a bare name picks the template.
        QTest::addColumn<QString>("row");     // made current first
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("tree");  // afterwards
        // The tree with both templates' requests and the empty Gamma. Alpha comes first although
        // Beta was added first.
        const QStringList both{"Alpha", "  Nutrients", "  Metals", "Beta", "  Nutrients", "  Metals", "Gamma"};
        QTest::newRow("EDIT ASR") << "Beta/Metals" << "btEditAsr" << both;
        QTest::newRow("DELETE ASR") << "Beta/Metals" << "btDeleteAsr"
                                    << QStringList{"Alpha", "  Nutrients", "  Metals", "Beta", "  Nutrients", "Gamma"};
        // Deleting Gamma leaves the first six lines.
        QTest::newRow("DELETE ASR TEMPLATE") << "Gamma" << "btDeleteTemplate" << both.mid(0, 6);
    }
    void templateListReadAgainStandsOnTheFirstTemplate()
    {
        QFETCH(QString, row);
        QFETCH(QString, button);
        QFETCH(QStringList, tree);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        // Beta is added first; Alpha's id is the one the manager is opened with.
        addTemplate(db, QStringLiteral("Beta"));
        const int alpha = addTemplate(db, QStringLiteral("Alpha"));
        // Gamma has no requests, so it can be deleted.
        db.exec(QStringLiteral("INSERT INTO LU_ZELLASR_TEMPLATEID (TEMPLATEID) VALUES ('Gamma')"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString before, after;
        QStringList shown;
        d.when(QStringLiteral("TviewTemplateASRForm"), [&](QDialog* manager) {
            auto* grid = d.find<QTreeWidget>(manager, "ASRTemplateGrid");
            if (!grid)
                return;
            // For "Beta/Metals" the parent is "Beta" and the child "Metals". For "Gamma" the child
            // is empty, matches nothing, and the template row itself is made current.
            const QString parent = row.section(QLatin1Char('/'), 0, 0), child = row.section(QLatin1Char('/'), 1);
            for (int i = 0; i < grid->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = grid->topLevelItem(i);
                if (item->text(0) != parent)
                    continue;
                for (int j = 0; j < item->childCount(); ++j)
                    if (item->child(j)->text(0) == child)
                        item = item->child(j);
                // The matching template, or its matching request, becomes current.
                grid->setCurrentItem(item);
            }
            // Recorded to show that the chosen row was current before the button.
            before = grid->currentItem() ? grid->currentItem()->text(0) : QString();
            // For the EDIT ASR row the editor opens and is closed at once; for the other rows it
            // never opens.
            d.when(QStringLiteral("TTemplateZellAsrForm"), [&](QDialog* ed) { d.click(ed, "btClose"); });
            // The button from the data, passed as the const char* the Driver takes. The delete
            // questions are answered Yes.
            d.click(manager, button.toLatin1().constData());
            // The tree as read again after the button.
            shown = treeTexts(manager);
            // The current row after the list is read again, expected to be the first template.
            after = grid->currentItem() ? grid->currentItem()->text(0) : QString();
            d.click(manager, "btClose");
        });
        int id = alpha;
        callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The last part of the row's path: the request's name, or the template's.
        QCOMPARE(before, row.section(QLatin1Char('/'), -1));
        QCOMPARE(shown, tree);
        QCOMPARE(after, QStringLiteral("Alpha"));
    }

    // A new template request left untouched: CLOSE adds it as it stands, Escape and the close box add
    // nothing; none of them asks.
    void newTemplateRequestLeftUntouched_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("requests");
        // CLOSE adds the untouched new request: 2 + 1 = 3 in the template.
        QTest::newRow("CLOSE") << "CLOSE" << 3;
        // Escape and the close box leave the template's two requests alone.
        QTest::newRow("Escape") << "Escape" << 2;
        QTest::newRow("close box") << "close box" << 2;
    }
    void newTemplateRequestLeftUntouched()
    {
        QFETCH(QString, way);
        QFETCH(int, requests);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int river = addTemplate(db, QStringLiteral("River run"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TviewTemplateASRForm"), [&](QDialog* dlg) {
            // The new request goes to the selected template.
            selectInTree(dlg, QStringLiteral("River run"));
            d.when(QStringLiteral("TTemplateZellAsrForm"), [&](QDialog* ed) {
                // The editor is left by the way the row names, without any change.
                d.leave(ed, way);
            });
            // Opens the template request editor for a new request.
            d.click(dlg, "btAddAsrToTemplate");
            d.click(dlg, "btClose");
        });
        int id = river;
        callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // None of the three ways asks anything.
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR WHERE template_id = :t", {{"t", river}}).toInt(), requests);
    }

    // The request list: a delete takes the request's lists with it; a ship date set for all requests
    // is shown in every row and the statuses are checked again.
    void sampleListDeleteAndShipDate()
    {
        RequestDb fx;
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        const int templ = addTemplate(db, QStringLiteral("River run"));
        QCOMPARE(import_count(db, sample, templ), 2);
        // Both copies get shipping contact and phone, so the shipping column shows them with the
        // date.
        db.exec(QStringLiteral("UPDATE LU_ZELLASR SET ShipContact = 'Kim', ShipContactPhone = '555' WHERE qw_sample_id = :s"), {{"s", sample}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shipping, statuses;
        d.when(QStringLiteral("TViewSampleASRForm"), [&](QDialog* dlg) {
            // Deletes the first row, the copy of "Nutrients", after its question.
            d.click(dlg, "btDeleteASR");  // the first row is current
            d.when(QStringLiteral("TPickdateform"), [](QDialog* pick) {
                // The handler gets the dialog as a QDialog. Its class name is TPickdateform, so it
                // is cast to set the date to the first of May 2024 before accepting.
                static_cast<TPickdateform*>(pick)->setDate(QDate(2024, 5, 1));
                pick->accept();
            });
            // The set-all question comes, then the date form.
            d.click(dlg, "dxSetShipDate");
            // Column 2 of the list shows shipping; column 0 shows status.
            shipping = column(dlg, "ASRNameView", 2);
            statuses = column(dlg, "ASRNameView", 0);
            d.click(dlg, "btClose");
        });
        int id = sample;
        // -1 after changes in the list.
        QCOMPARE(callQuandel<manage_sample_asr_t>("manage_sample_asr", &id), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The delete question and the set-all question, in that order.
        QCOMPARE(boxes.texts(), (QStringList{"Would you like to permanantly remove the selected ASR from the Sample?",
                                             "Are you sure you want to set all the entries?"}));
        // Only the Metals copy is left, with its lists.
        QCOMPARE(sampleRequests(db, sample), QStringList{"Metals: 2750 | 1234A,5678D | FCA2"});
        // 6 lab codes: the template's 4 and the remaining copy's 2. The deleted copy's two went
        // with it.
        QCOMPARE(db.scalar("SELECT count(*) FROM ZELLASR_LABCODE").toInt(), 6);
        // One row, with contact, phone and the date in month-first form.
        QCOMPARE(shipping, QStringList{"Kim (555) Date:05/01/2024"});
        QCOMPARE(statuses.size(), 1);
        // The status shown is the word for the status code stored on the remaining request.
        QCOMPARE(statuses.at(0), entry_status_word(db.scalar("SELECT error_status_cd FROM LU_ZELLASR WHERE qw_sample_id = :s", {{"s", sample}})));
    }

    // A picker library that cannot be loaded is named in a message; the editor comes back unchanged.
    void pickerLoadFailures_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("message");
        // Each row names the control that opens a picker, the picker library's name, and the exact
        // text its load failure shows.
        QTest::newRow("user codes") << "DUserCodeInfo" << "Pimbrook" << "Unable to Load Pimbrook.dll";
        QTest::newRow("projects") << "dProjectInfo" << "Norrath" << "Unable to Load NORRATH.dll";
        QTest::newRow("proposals") << "DZELLProposal" << "Ulmerby" << "Unable to Load Ulmerby.dll";
        QTest::newRow("collectors") << "ShipInfo" << "Tarvish" << "Unable to Load TARVISH.dll DLL";
        QTest::newRow("lab schedules") << "btLabSchedule" << "Olwen" << "Unable to Load Olwen.dll";
        QTest::newRow("lab codes") << "btLabCOde" << "Quillon" << "Unable to Load QUILLON DLL";
        QTest::newRow("bottles") << "btBottles" << "Stannow" << "Unable to Load STANNOW.dll";
    }
    void pickerLoadFailures()
    {
        QFETCH(QString, control);
        QFETCH(QString, library);
        QFETCH(QString, message);
        RequestDb fx;
        QVERIFY(fx.open());
        // The test libraries are installed into the program folder so one of them can be removed.
        QVERIFY(fx.program.installTestLibraries({}));
        // Removing the row's library file makes its load fail when the control is used.
        QFile::remove(fx.program.file(library + QStringLiteral(".so")));
        const Connection db = fx.db;
        // A stored request with only a description.
        const int asr = fx.addRequest({{"Description", "x"}});
        brixtest::MessageRecorder boxes;
        Driver d;
        bool shownAgain = false, unchanged = false;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            // A pick field is opened by its button; the other controls are buttons found by name.
            if (auto* e = dlg->findChild<brix::ui::ButtonEdit*>(control))
                e->button(0)->click();
            else
                d.click(dlg, qPrintable(control));
            // The editor is still there after the failed load.
            shownAgain = dlg->isVisible();
            // The close panel shows, so the failed picker changed nothing.
            unchanged = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        // 0, as for an editor closed unchanged.
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Exactly one box, the row's load failure text.
        QCOMPARE(boxes.texts(), QStringList{message});
        QVERIFY(shownAgain);
        QVERIFY(unchanged);
    }

    // A count typed into the containers' grid is stored as typed, or refused where it is typed with a
    // message, the count staying as it was: never emptied or cut without a word.
    void typedCountStoredOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        // A whole number is taken and shown as typed.
        QTest::newRow("whole number") << "12" << "12" << false;
        // An empty count is taken as empty.
        QTest::newRow("emptied") << "" << "" << false;
        // Each refused row keeps the count at its original 7.
        QTest::newRow("decimal comma") << "2,5" << "7" << true;
        QTest::newRow("decimal point") << "2.5" << "7" << true;
        QTest::newRow("letter") << "a" << "7" << true;
        QTest::newRow("negative") << "-3" << "7" << true;
        // Six digits are refused like the other bad counts.
        QTest::newRow("six digits") << "123456" << "7" << true;
    }
    void typedCountStoredOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "x"}});
        // The container's count starts as '7', the value refused rows must keep.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, 'FCA', '7')"), {{"a", asr}});
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString after;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            auto* bottles = d.find<QTableView>(dlg, "ContainersView");
            if (!bottles)
                return;
            // Column 1 of the containers' grid is the count.
            const QModelIndex cell = bottles->model()->index(0, 1);
            // setData on the model, as a finished edit in the grid would commit it.
            bottles->model()->setData(cell, typed);
            // Read back from the model, to see what the grid now shows.
            after = bottles->model()->index(0, 1).data().toString();
            // Leaving by the close box after the change, whatever it was.
            d.leave(dlg, QStringLiteral("close box"));
        });
        callQuandel<EditASR_t>("EditASR", asr);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(after, shown);
        // Only the count refusal is counted, so questions on leaving do not disturb the check.
        const QStringList said = boxes.texts().filter(QStringLiteral("Count must be a whole number"));
        QCOMPARE(said.size(), refused ? 1 : 0);
        if (refused)
            QVERIFY2(said.first().contains(typed), qPrintable(said.first()));
        // The stored request is untouched until a Save.
        QCOMPARE(db.scalar(QStringLiteral("SELECT bcount FROM ZELLASR_CONTAINER WHERE ASRIndex = :a"), {{"a", asr}}).toString(),
                 QStringLiteral("7"));
    }

    // The request editor's lab codes stand one line each, the code and its mark at their usual width and
    // the description taking the room left, usual ones whole: the editor opens as wide with one long
    // description among twelve codes as without it (the long one elides).
    void labCodesKeepTheEditorsWidth()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "x"}});
        // Each code is "LC" followed by 1000 + i, so i = 5 gives LC1005, the code made long below.
        const auto addCode = [&](int i, const QString& description) {
            db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel, Description) VALUES (:a, :c, 'A', :d)"),
                    {{"a", asr}, {"c", QStringLiteral("LC%1").arg(1000 + i)}, {"d", description}});
        };
        brixtest::MessageRecorder boxes;
        Driver d;
        QList<int> widths;
        QStringList problems;
        // Registers the editor handler and opens the editor. Each call records one width and adds
        // any problems found.
        const auto open = [&](const QString& shot) {
            d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
                // Lets the layout settle before the width is read.
                QApplication::processEvents();
                widths << dlg->width();
                // Each list's usual rows whole where the screen has room: the long code elides alone.
                problems << brixtest::cutWhileRoomProblems(dlg);
                brixtest::keepShotsOpenAndSmallest(dlg, shot);
                auto* codes = d.find<QTableView>(dlg, "LabCodesView");
                if (!codes)
                    return;
                QHeaderView* header = codes->horizontalHeader();
                // Wrapping would make a long description take several lines.
                if (codes->wordWrap())
                    problems << QStringLiteral("the lab codes wrap");
                // The description column, column 2, must take the spare width, either stretched
                // itself or as the last section.
                if (header->sectionResizeMode(2) != QHeaderView::Stretch && !header->stretchLastSection())
                    problems << QStringLiteral("the description does not stretch");
                // The code and its mark must not widen to their longest text.
                for (int c = 0; c < 2; ++c)
                    if (header->sectionResizeMode(c) == QHeaderView::ResizeToContents)
                        problems << QStringLiteral("column %1 sizes to its longest text").arg(c);
                d.click(dlg, "btClose");
            });
            // 0: the editor is closed unchanged each time.
            QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), 0);
        };
        // First opening: a single code.
        addCode(0, QStringLiteral("Nitrate plus nitrite, filtered"));
        open(QStringLiteral("request-editor-one-code"));
        // Eleven more, twelve codes in all.
        for (int i = 1; i < 12; ++i)
            addCode(i, QStringLiteral("ORTHOPHOSPHATE, FILTERED, LOW"));
        open(QStringLiteral("request-editor-twelve-codes"));
        // Only LC1005 gets the very long description.
        db.exec(QStringLiteral("UPDATE ZELLASR_LABCODE SET Description = :d WHERE labcode = 'LC1005'"),
                {{"d", brixtest::veryLongText()}});
        open(QStringLiteral("request-editor-twelve-codes-one-long"));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        // Three openings, three widths.
        QCOMPARE(widths.size(), 3);
        // Twelve codes with one long description open as wide as twelve without it. The one-code
        // width is not compared.
        QCOMPARE(widths.at(2), widths.at(1));
    }

    // The template request editor shows the usual rows of its lists whole, as the request editor does.
    void templateRequestShowsItsCodesWhole()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int templ = addTemplate(db, QStringLiteral("River run"));
        // Longer descriptions than addTemplate gives, so that showing them whole means something.
        db.exec(QStringLiteral("UPDATE ZELLASR_LABCODE SET Description = 'Nitrate plus nitrite, filtered' WHERE ASRIndex IN "
                               "(SELECT ASRIndex FROM LU_ZELLASR WHERE template_id = :t)"), {{"t", templ}});
        db.exec(QStringLiteral("UPDATE ZELLASR_SCHED SET Description = 'Nutrients, filtered, low level' WHERE ASRIndex IN "
                               "(SELECT ASRIndex FROM LU_ZELLASR WHERE template_id = :t)"), {{"t", templ}});
        brixtest::MessageRecorder boxes;
        Driver d;
        // Stays as a failure if the editor never opens; the handler replaces it with the real
        // problems.
        QStringList problems{QStringLiteral("no template request editor")};
        d.when(QStringLiteral("TviewTemplateASRForm"), [&](QDialog* manager) {
            d.when(QStringLiteral("TTemplateZellAsrForm"), [&](QDialog* ed) {
                QApplication::processEvents();
                // Cut rows while there is room, and how the window fits.
                problems = brixtest::cutWhileRoomProblems(ed) + brixtest::windowFitProblems(ed);
                brixtest::keepShotsOpenAndSmallest(ed, QStringLiteral("template-request-codes"));
                d.click(ed, "btClose");
            });
            // The first template's "Nutrients" request is opened for editing.
            selectInTree(manager, QStringLiteral("Nutrients"));
            d.click(manager, "btEditAsr");
            d.click(manager, "btClose");
        });
        int id = templ;
        callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // A template's name as long as a usual one (some sixty characters) shows whole when it is renamed.
    void templateNameShowsWhole()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const QString name = QStringLiteral("Upper basin nutrients and metals, spring synoptic, low flow");
        // The template is stored under the long name, so the name form opens with it filled in.
        const int templ = addTemplate(fx.db, name);
        brixtest::MessageRecorder boxes;
        Driver d;
        // Stays as a failure if the name form never opens.
        QStringList problems{QStringLiteral("no name form")};
        d.when(QStringLiteral("TviewTemplateASRForm"), [&](QDialog* manager) {
            d.when(QStringLiteral("Tgettemplatenameform"), [&](QDialog* names) {
                QApplication::processEvents();
                // How the form fits the screen, and its title.
                problems = brixtest::windowFitProblems(names) + brixtest::titleProblems(names);
                if (auto* edit = d.find<QLineEdit>(names, "TemplateID")) {
                    // The edit must be at least the text's width plus 12 pixels, and show the name
                    // unaltered.
                    const int need = edit->fontMetrics().horizontalAdvance(edit->text()) + 12;
                    if (edit->text() != name || edit->width() < need)
                        problems << QStringLiteral("\"%1\" in %2 px, it needs %3").arg(edit->text()).arg(edit->width()).arg(need);
                }
                brixtest::keepShotsOpenAndSmallest(names, QStringLiteral("template-name"));
                d.click(names, "BitBtn1");
            });
            // The template row is found by its long name.
            selectInTree(manager, name);
            // The rename button opens the name form.
            d.click(manager, "btEditTemplateName");
            d.click(manager, "btClose");
        });
        int id = templ;
        callQuandel<manage_asr_template_t>("manage_asr_template", &id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The count buttons step a container's bottles (an empty count counts as 0; below 0 it is empty);
    // the A and D buttons mark the current lab code. Each change asks for a Save, which stores it.
    void countsAndMarks()
    {
        RequestDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int asr = fx.addRequest({{"Description", "x"}});
        // The count starts null, which the buttons count as 0.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, 'FCA', NULL)"), {{"a", asr}});
        // The lab code starts with no mark.
        db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel) VALUES (:a, '1234', NULL)"), {{"a", asr}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList counts;
        bool offered = false;
        QString mark;
        d.when(QStringLiteral("TZellAsrForm"), [&](QDialog* dlg) {
            auto* bottles = d.find<QTableView>(dlg, "ContainersView");
            auto* codes = d.find<QTableView>(dlg, "LabCodesView");
            // Both grids are needed; without them nothing is checked.
            if (!bottles || !codes)
                return;
            auto count = [&] { return bottles->model()->index(0, 1).data().toString(); };
            // The first container row is made current, so the count buttons act on it.
            bottles->setCurrentIndex(bottles->model()->index(0, 0));
            // Null counted as 0, stepped up: "1".
            d.click(dlg, "btCountUp");
            counts << count();
            // The first step already makes the editor offer Save.
            offered = d.shown(dlg, "editBtnPanel");
            // 1 down to "0".
            d.click(dlg, "btCountDown");
            counts << count();
            // Below 0 the count becomes empty, not negative.
            d.click(dlg, "btCountDown");
            counts << count();
            // From empty, two steps up go to "1" and then "2".
            d.click(dlg, "btCountUp");
            d.click(dlg, "btCountUp");
            counts << count();
            // The first lab code is made current for the mark buttons.
            codes->setCurrentIndex(codes->model()->index(0, 0));
            d.click(dlg, "btAddDelA");
            // A then D: the last mark, "D", is what stays.
            d.click(dlg, "btAddDelD");
            // Column 1 of the lab-code grid holds the mark.
            mark = codes->model()->index(0, 1).data().toString();
            // Saves the count of 2 and the D mark together.
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        // -1 after the save.
        QCOMPARE(callQuandel<EditASR_t>("EditASR", asr), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The four counts read after the steps: 1, 0, empty, 2.
        QCOMPARE(counts, (QStringList{"1", "0", "", "2"}));
        QVERIFY(offered);
        QCOMPARE(mark, QStringLiteral("D"));
        // No schedule, the lab code with its D, and the container with its count.
        QCOMPARE(sampleRequests(db, 1), QStringList{"x:  | 1234D | FCA2"});
    }

    // From the header of a sample: the template's two requests imported twice give four requests, each
    // with lists of its own; one is edited; the control centre lists all four with their status.
    void fromTheSampleHeaderToTheControlCentre()
    {
        RequestDb fx;
        QVERIFY(fx.open(RequestDb::WithSample));
        const Connection db = fx.db;
        const int sample = fx.sample;
        // Only the template; the sample starts with no requests.
        addTemplate(db, QStringLiteral("River run"));
        brixtest::MessageRecorder boxes;
        Driver d;
        ListSeen seen;
        // The header's handler walks through the sample's list, the chooser, the import window and
        // the editor.
        d.when(QStringLiteral("Tqw_samp_form"), [&d, &seen](QDialog* dlg) { headerStep(dlg, d, seen); });
        int id = sample;
        // The header entry takes the sample id by pointer and the "EDIT" mode.
        QCOMPARE(sampletest::callHeader<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The template's requests in template order.
        QCOMPARE(seen.shownTemplate, (QStringList{"Nutrients", "Metals"}));
        // Two imports give four rows, in template order each time.
        QCOMPARE(seen.afterImport, (QStringList{"Nutrients", "Metals", "Nutrients", "Metals"}));
        // Only the first row changed.
        QCOMPARE(seen.afterEdit, (QStringList{"Nutrients, filtered", "Metals", "Nutrients", "Metals"}));
        // Every copy keeps its own lists, and the edited one keeps them too.
        QCOMPARE(sampleRequests(db, sample), (QStringList{"Nutrients, filtered: 2750 | 1234A,5678D | FCA2", "Metals: 2750 | 1234A,5678D | FCA2",
                                                          "Nutrients: 2750 | 1234A,5678D | FCA2", "Metals: 2750 | 1234A,5678D | FCA2"}));
        // Each copy has lists of its own: the template's rows are still there besides the four copies.
        QCOMPARE(db.scalar("SELECT count(*) FROM ZELLASR_LABCODE").toInt(), 12);
        // 6 requests hold containers: the template's 2 and the 4 copies.
        QCOMPARE(db.scalar("SELECT count(DISTINCT ASRIndex) FROM ZELLASR_CONTAINER").toInt(), 6);
        // The list's status after the import reports an error.
        QVERIFY(seen.statusHint.contains(QStringLiteral("ERROR")));
        // The edit's save asked its question.
        QVERIFY(boxes.texts().contains(QStringLiteral("Save changes?")));

        // The control centre's lab requests of the sample, with the status each request was given.
        QStringList listed, statuses;
        Driver c;
        // The control centre runs as its own entry with its own Driver, after the header's entry
        // has returned.
        c.when(QStringLiteral("Tmainform"), [&](QDialog* dlg) {
            auto* samples = dlg->findChild<QTableView*>(QStringLiteral("CVXSampleView"));
            // Waits until the samples grid has rows before choosing one.
            QTRY_VERIFY(samples && samples->model()->rowCount() > 0);
            // The sample's row; only one sample exists.
            samples->setCurrentIndex(samples->model()->index(0, 0));
            // Gives the lab-request grid time to load for the chosen sample.
            QTest::qWait(50);
            if (auto* asrs = c.find<QTableView>(dlg, "GVASR1")) {
                for (int r = 0; r < asrs->model()->rowCount(); ++r) {
                    // Column 0 is the status and column 1 the description.
                    statuses << asrs->model()->index(r, 0).data().toString();
                    listed << asrs->model()->index(r, 1).data().toString();
                }
            }
            // Accepting closes the control centre, so the entry returns.
            dlg->accept();
        });
        QCOMPARE(brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol"), -1);
        QVERIFY2(c.problems.isEmpty(), qPrintable(c.problems.join("; ")));
        // The status word for the lowest status code stored among the sample's requests.
        const QString stored = entry_status_word(db.scalar("SELECT min(error_status_cd) FROM LU_ZELLASR WHERE qw_sample_id = :s",
                                                           {{"s", sample}}));
        // All four requests of the sample are listed.
        QCOMPARE(listed.size(), 4);
        QVERIFY(listed.contains(QStringLiteral("Nutrients, filtered")));
        // An empty word would make the status check below meaningless.
        QVERIFY(!stored.isEmpty());
        // All four rows show that same stored status.
        QCOMPARE(statuses, QStringList(4, stored));
    }
};

// Builds the application and runs every slot. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestQuandel)
#include "test_quandel.moc"
