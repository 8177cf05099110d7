// The lab-request header pickers (projects, user codes, collectors, proposals), driven through their
// entries by the names their callers spell.

#include "common/entries/Norrath.h"
#include "common/entries/Pimbrook.h"
#include "common/entries/Tarvish.h"
#include "common/entries/Ulmerby.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/colors.h"
#include "projectaccountsrc.h"
#include "support/brixtest.h"
#include "support/tabwalk.h"
#include "support/dialogdriver.h"
#include "support/longtext.h"
#include "support/mnemonics.h"
#include "support/windowfit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::ui::CheckColumnModel;

namespace {

struct Program {
    brixtest::TempProgram program;
    Connection db;
    Program()
    {
        // The connection is taken only after makeDatabase, so db refers to the database this test
        // made rather than to whatever the program pointed at before.
        QVERIFY(program.makeDatabase());
        db = program.db();
    }
};

// Each entry of the family takes three texts by reference.
using ThreeTexts = int (*)(QString&, QString&, QString&);

// Loads the named library and calls one of its three-text entries, passing the caller's strings by
// reference so the entry can overwrite them. The tests read a return of -1 as a row handed back
// and 0 as cancel or failure. Each call builds its own Library, so nothing stays loaded from one
// call to the next.
int call(const QString& library, const char* entry, QString& a, QString& b, QString& c)
{
    // The second argument is the text given for a library that cannot be loaded: "Unable to Load "
    // followed by the name as it was spelled, for example "Unable to Load NORRATH.dll".
    brix::Library lib(library, QStringLiteral("Unable to Load ") + library);
    auto fn = lib.entry<ThreeTexts>(entry);
    // A missing entry gives 1234 instead of a call through a null pointer, so a wrong entry name
    // fails the test's QCOMPARE on the return value rather than crashing the run.
    return fn ? fn(a, b, c) : 1234;
}

// Adds grid helpers to the dialog driver. Each one finds a QTableView by object name and reads its
// CheckColumnModel by column caption, and a failed lookup is recorded in the inherited problems
// list that every test compares with an empty list.
class Driver : public brixtest::DialogDriver {
public:
    // Gives null when no view has that name, or when its model is not a CheckColumnModel; the
    // other helpers treat null as nothing to read.
    CheckColumnModel* model(QDialog* dlg, const char* grid)
    {
        auto* view = find<QTableView>(dlg, grid);
        return view ? qobject_cast<CheckColumnModel*>(view->model()) : nullptr;
    }
    // Reads the named column down every row as text, in the model's row order. For a grid holding
    // A, B and C this gives {"A", "B", "C"}. With no model the list is empty, and a comparison
    // with an expected list then fails.
    QStringList column(QDialog* dlg, const char* grid, const char* name)
    {
        QStringList r;
        if (auto* m = model(dlg, grid))
            for (int i = 0; i < m->rowCount(); ++i)
                r << m->value(i, m->columnIndex(QLatin1String(name))).toString();
        return r;
    }
    // Reads the named column at the view's current row. An empty string comes back when the view
    // or model is missing, or when no row is current (row -1), so an unset selection reads
    // differently from any stored value.
    QString current(QDialog* dlg, const char* grid, const char* name)
    {
        auto* view = find<QTableView>(dlg, grid);
        auto* m = model(dlg, grid);
        const int row = view ? view->currentIndex().row() : -1;
        return m && row >= 0 ? m->value(row, m->columnIndex(QLatin1String(name))).toString() : QString();
    }
    // Makes current the first row whose text in the named column equals value exactly, with no
    // trimming. A row stored as " River survey " must therefore be looked up with its blanks. When
    // no row matches, a line naming the grid and the value goes into problems.
    void goTo(QDialog* dlg, const char* grid, const char* name, const QString& value)
    {
        auto* view = find<QTableView>(dlg, grid);
        auto* m = model(dlg, grid);
        // With no model there is nothing to search and nothing is recorded; a caller that depends
        // on the move then fails on what it reads next.
        if (!m)
            return;
        const int c = m->columnIndex(QLatin1String(name));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, c).toString() == value) {
                // Only the first match is used, so when two rows have the same text in this column
                // the later one can never be reached this way.
                view->setCurrentIndex(m->index(r, c));
                return;
            }
        problems << QStringLiteral("%1 does not list %2").arg(QLatin1String(grid), value);
    }
    // Clicks the middle of one cell, so the view handles a real mouse press; the favourites test
    // ticks the favorite check column this way rather than writing to the model.
    void clickCell(QDialog* dlg, const char* grid, int row, const char* name)
    {
        auto* view = find<QTableView>(dlg, grid);
        auto* m = model(dlg, grid);
        if (!m)
            return;
        // visualRect gives where the cell is drawn now, so the cell has to be on screen for the
        // click to land on it.
        const QRect cell = view->visualRect(m->index(row, m->columnIndex(QLatin1String(name))));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// Inserts one project through named parameters and returns its new id from lastInsertId, cut to
// int. In these tests favorite is -1 for a favourite and 0 for any other row.
int addProject(const Connection& db, const QString& name, const QString& account, const QString& chief, int favorite)
{
    db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES (:n, :a, :c, :f)"),
            {{"n", name}, {"a", account}, {"c", chief}, {"f", favorite}});
    return int(db.lastInsertId());
}

}  // namespace

// Each slot drives one entry end to end: a test registers handlers for the windows it expects,
// calls the entry, and then checks what the handlers captured and what the database holds.
class TestPickers : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after every test function and after each data row. Clearing the message
    // box answerer and closing every connection keeps a recorded answer or an open database from
    // carrying into the next row.
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // Callers spell the file names in their own case; each library is found and has its entries.
    void librariesLoadByTheNamesCallersSpell_data()
    {
        // The spelled name is kept exactly as written, so rows that differ only in case each go
        // through the library loader separately.
        QTest::addColumn<QString>("spelled");
        QTest::addColumn<QStringList>("entries");
        // Only this spelling lists both project entries: the 15-character one and the
        // nine-character get_ProjectInfo.
        QTest::newRow("NORRATH.dll") << "NORRATH.dll" << QStringList{"get_ProjectInfo_15", "get_ProjectInfo"};
        QTest::newRow("Norrath.dll") << "Norrath.dll" << QStringList{"get_ProjectInfo_15"};
        QTest::newRow("Pimbrook.dll") << "Pimbrook.dll" << QStringList{"get_UserCode"};
        QTest::newRow("TARVISH.dll") << "TARVISH.dll" << QStringList{"Get_CollectedBy"};
        // Lower-case name with an upper-case extension: the loader has to accept case differences
        // in the extension as well as in the base name.
        QTest::newRow("tarvish.DLL") << "tarvish.DLL" << QStringList{"Get_CollectedBy"};
        QTest::newRow("Ulmerby.dll") << "Ulmerby.dll" << QStringList{"get_ZELLProposal"};
    }
    void librariesLoadByTheNamesCallersSpell()
    {
        QFETCH(QString, spelled);
        QFETCH(QStringList, entries);
        // No entry is called here, so a library that loads and exports the symbol passes even if
        // it could not run.
        brix::Library lib(spelled, QStringLiteral("Unable to Load ") + spelled);
        for (const QString& e : entries)
            QVERIFY2(lib.symbol(e.toLatin1().constData()) != nullptr, qPrintable(e));
    }

    // Without a database the call fails at once with the reason, once, and the texts stay as they were.
    void noDatabaseFailsTheCall()
    {
        // The temp program exists but makeDatabase is never called, so the entry finds no database
        // to open.
        brixtest::TempProgram program;  // no database made
        // Records every message box raised during the call, so the test can count them and read
        // their kind afterwards.
        brixtest::MessageRecorder messages;
        bool listShown = false;
        // Each text starts with its own one-letter value, so any write by the entry shows in the
        // comparison below.
        QString a = "a", b = "b", c = "c";
        {
            // step is passed to whenModal as its third argument and lives only in this block, so
            // the handler stays tied to the single entry call made inside it.
            QObject step;  // the call's return proves that no list came
            brixtest::whenModal(
                [&](QDialog* dlg) {
                    // Set only if a modal dialog opens; rejecting it keeps a wrong run from
                    // waiting on a window nobody closes.
                    listShown = true;
                    dlg->reject();
                },
                &step);
            // A call that fails for lack of a database returns 0, the same value as cancel, so the
            // return alone does not tell the two apart; the checks below do.
            QCOMPARE(call("Ulmerby.dll", "get_ZELLProposal", a, b, c), 0);
        }
        QVERIFY(!listShown);
        QCOMPARE(QStringList({a, b, c}), (QStringList{"a", "b", "c"}));
        // Exactly one message: the reason is given once, not once per lookup.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, brix::ui::MsgKind::Error);
    }

    void last9OfAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("last9");
        // Thirteen characters lose the first four, so "1234ABCDEFGHI" keeps "ABCDEFGHI".
        QTest::newRow("thirteen: the last nine") << "1234ABCDEFGHI" << "ABCDEFGHI";
        QTest::newRow("nine: whole") << "123456789" << "123456789";
        QTest::newRow("fewer: whole") << "12345" << "12345";
        // Trimming comes before the cut. Cut first, the last nine characters of "  123456789  "
        // would be "3456789  ", which gives "3456789" after trimming instead of "123456789".
        QTest::newRow("blanks around: trimmed first") << "  123456789  " << "123456789";
        // "X" followed by eight blanks and "12" is eleven characters with no outer blanks to trim.
        // Its last nine are seven blanks and "12", and trimming them after the cut leaves "12".
        QTest::newRow("blank at the cut: trimmed after") << "X        12" << "12";
        // An empty account stays empty: nothing to trim, nothing to cut.
        QTest::newRow("empty") << "" << "";
    }
    void last9OfAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, last9);
        // last9_of_account comes from projectaccountsrc.h and is tested directly here, without any
        // window.
        QCOMPARE(last9_of_account(account), last9);
    }

    // SELECT PROJECT hands back the chosen row's texts trimmed; the nine-character entry cuts the
    // account to its last nine characters; CANCEL returns 0 and leaves the caller's texts as they were.
    void projectSelectAndCancel_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("returned");
        // The 15 entry hands back the whole account, trimmed of its surrounding blanks.
        QTest::newRow("15, thirteen characters") << QByteArray("get_ProjectInfo_15") << " 1234ABCDEFGHI " << "1234ABCDEFGHI";
        // The nine-character entry trims " 1234ABCDEFGHI " to thirteen characters, then keeps the
        // last nine.
        QTest::newRow("9, thirteen characters") << QByteArray("get_ProjectInfo") << " 1234ABCDEFGHI " << "ABCDEFGHI";
        QTest::newRow("9, nine characters") << QByteArray("get_ProjectInfo") << "ABCDEFGHI" << "ABCDEFGHI";
    }
    void projectSelectAndCancel()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, account);
        QFETCH(QString, returned);
        Program p;
        // A second project that sorts elsewhere, so the chosen row is reached through goTo rather
        // than being the only row.
        addProject(p.db, "Other", "0000000000000", "Someone", 0);
        // Name and chief are stored with blanks on both sides, so the trimmed results below show
        // that the entry trims what it hands back.
        addProject(p.db, " River survey ", account, " J. Doe ", 0);
        Driver d;
        d.when(QStringLiteral("TProjectSrchForm"), [&](QDialog* dlg) {
            // The grid shows the stored text with its blanks, so goTo must be given " River survey
            // " exactly as inserted, or it records a problem.
            d.goTo(dlg, "ProjectsView", "Name", " River survey ");
            d.click(dlg, "btSelect");
        });
        QString name = "n", acc = "a", chief = "c";
        // -1 means a row was handed back through SELECT, with all three texts overwritten.
        QCOMPARE(call("NORRATH.dll", entry.constData(), name, acc, chief), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(name, QStringLiteral("River survey"));
        QCOMPARE(acc, returned);
        QCOMPARE(chief, QStringLiteral("J. Doe"));

        // A new handler for the same window drives the second call, which only presses CANCEL.
        d.when(QStringLiteral("TProjectSrchForm"), [&](QDialog* dlg) { d.click(dlg, "btcancel"); });
        // The texts are reset to their sentinel values so that a cancel which wrote anything would
        // show up.
        name = "n", acc = "a", chief = "c";
        QCOMPARE(call("NORRATH.dll", entry.constData(), name, acc, chief), 0);
        // CANCEL leaves all three texts exactly as the caller passed them.
        QCOMPARE(QStringList({name, acc, chief}), (QStringList{"n", "a", "c"}));
    }

    // Every row shows at first; "Favorites Only" keeps the favourites; a tick is stored at once as -1.
    void favoritesFilter_data()
    {
        // Collectors have no row here: their table is filled without a favorite column elsewhere
        // in these tests.
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("projects") << "Norrath.dll" << "TProjectSrchForm" << "ProjectsView" << "LU_Project" << "Name";
        QTest::newRow("user codes") << "Pimbrook.dll" << "TDistrictcodesrch" << "UserCodesView" << "LU_UserCode" << "UserCode";
        QTest::newRow("proposals") << "Ulmerby.dll" << "Tproposalsrch" << "ProposalsView" << "LU_ZELLProposal" << "Proposal";
    }
    void favoritesFilter()
    {
        QFETCH(QString, library);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QString, table);
        QFETCH(QString, column);
        Program p;
        // A and C are favourites (-1) and B is not (0), so the filtered list must drop exactly one
        // row.
        for (const auto& [value, fav] : {std::pair{"A", -1}, std::pair{"B", 0}, std::pair{"C", -1}})
            p.db.exec(QStringLiteral("INSERT INTO %1 (%2, favorite) VALUES (:v, :f)").arg(table, column), {{"v", value}, {"f", fav}});
        // The Latin-1 copies are held here so their constData pointers stay valid for as long as
        // the handler runs.
        const QByteArray g = grid.toLatin1(), c = column.toLatin1();
        Driver d;
        QStringList first, favourites, afterTick;
        // Starts true, so if the handler never runs, the check that the box opened unticked fails.
        bool boxTicked = true;
        d.when(form, [&](QDialog* dlg) {
            // The box is read before anything is clicked, to check that the list opens with every
            // row shown.
            boxTicked = d.find<QCheckBox>(dlg, "CBShowFavorite")->isChecked();
            first = d.column(dlg, g.constData(), c.constData());
            // Ticking "Favorites Only" re-reads the list; it must now show A and C only.
            d.find<QCheckBox>(dlg, "CBShowFavorite")->click();
            favourites = d.column(dlg, g.constData(), c.constData());
            // Unticking brings B back, so the next click can reach its row.
            d.find<QCheckBox>(dlg, "CBShowFavorite")->click();
            // Row 1 is B, because the first read listed A, B and C in that order; clicking its
            // favorite cell ticks it.
            d.clickCell(dlg, g.constData(), 1, "favorite");
            // Ticking the filter again re-reads from the database, so B can only appear if the
            // tick in the grid was already stored.
            d.find<QCheckBox>(dlg, "CBShowFavorite")->click();
            afterTick = d.column(dlg, g.constData(), c.constData());
            d.click(dlg, "btcancel");
        });
        QString a, b, e;
        // The entry is picked from the library's leading name, so one row of data is enough to
        // reach each list.
        QCOMPARE(call(library, library.startsWith("Norrath") ? "get_ProjectInfo_15" : library.startsWith("Pimbrook") ? "get_UserCode"
                                                                                                                     : "get_ZELLProposal",
                      a, b, e),
                 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY(!boxTicked);
        QCOMPARE(first, (QStringList{"A", "B", "C"}));
        QCOMPARE(favourites, (QStringList{"A", "C"}));
        QCOMPARE(afterTick, (QStringList{"A", "B", "C"}));
        // The database itself holds -1 for B, the same value the seeded favourites use.
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT favorite FROM %1 WHERE %2 = 'B'").arg(table, column)).toInt(), -1);
    }

    // EDIT opens the window on the row; its save stores the entry, takes the favourite mark off and the
    // list comes back on the edited row.
    void editingAProjectStoresItAndDropsTheFavourite()
    {
        Program p;
        // Both projects start as favourites, so the edit's dropping of the mark shows as a change
        // from -1 to 0.
        addProject(p.db, "Alpha", "AAA", "Chief A", -1);
        // The id is kept so the saved row can be read back by key after the list has closed.
        const int id = addProject(p.db, "Beta", "BBB0000000000AB", "Chief B", -1);
        Driver d;
        QString caption, saveText, currentAfter;
        d.when(QStringLiteral("TProjectSrchForm"), [&](QDialog* list) {
            d.goTo(list, "ProjectsView", "Name", "Beta");
            // The entry form's handler is registered before Editbtn is clicked, so it is waiting
            // when the edit window opens.
            d.when(QStringLiteral("TAddProjectForm"), [&](QDialog* form) {
                caption = form->windowTitle();
                // The '&' that marks the button's key is removed, so the caption is compared as it
                // reads on screen.
                saveText = d.find<QPushButton>(form, "btSave")->text().remove(QLatin1Char('&'));
                d.type(form, "dbProjectChief", QStringLiteral("Chief Z"));
                d.click(form, "btSave");
            });
            d.click(list, "Editbtn");
            // Read after the edit window has closed: the list must have been re-read and must
            // stand on the edited row, showing its new chief.
            currentAfter = d.current(list, "ProjectsView", "Chief");
            d.click(list, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call("Norrath.dll", "get_ProjectInfo_15", a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(caption, QStringLiteral("EDIT PROJECT ACCOUNT INFORMATION"));
        QCOMPARE(saveText, QStringLiteral("SAVE"));
        QCOMPARE(currentAfter, QStringLiteral("Chief Z"));
        // Reads the stored row by its projectid.
        const auto row = p.db.select(QStringLiteral("SELECT Name, Chief, favorite FROM LU_Project WHERE projectid = :i"), {{"i", id}});
        QCOMPARE(row.text(0, "Chief"), QStringLiteral("Chief Z"));
        // A saved edit sets favorite to 0 even though the row went in as -1.
        QCOMPARE(row.value(0, "favorite").toInt(), 0);
    }

    // The account takes letters and digits only, letters in upper case; editing keys work as always.
    void accountEditTakesLettersAndDigits()
    {
        Program p;
        Driver d;
        QString typed, afterEditing, stored;
        d.when(QStringLiteral("TProjectSrchForm"), [&](QDialog* list) {
            d.when(QStringLiteral("TAddProjectForm"), [&](QDialog* form) {
                auto* account = d.find<QLineEdit>(form, "dbProjectAccount");
                // Without the field the handler leaves early; typed stays empty and the comparison
                // below fails.
                if (!account)
                    return;
                account->setFocus();
                // The dash and the space are refused and the letters are made upper case, so "ab-1
                // 2c" shows as "AB12C".
                QTest::keyClicks(account, QStringLiteral("ab-1 2c"));
                typed = account->text();
                // Backspace drops the final C, giving "AB12"; Home and Delete then drop the A,
                // giving "B12".
                QTest::keyClick(account, Qt::Key_Backspace);
                QTest::keyClick(account, Qt::Key_Home);
                QTest::keyClick(account, Qt::Key_Delete);
                QTest::keyClick(account, Qt::Key_Right);
                // After Right the cursor stands behind B, so the x goes in there and is made upper
                // case: "BX12".
                QTest::keyClicks(account, QStringLiteral("x"));
                afterEditing = account->text();
                QTest::keyClick(account, Qt::Key_End);
                // Appending at the end gives "BX12345678901AB", fifteen characters.
                QTest::keyClicks(account, QStringLiteral("345678901ab"));
                // A name is typed too, so the save does not depend on the account field alone.
                d.type(form, "dbProjectName", QStringLiteral("New"));
                d.click(form, "btSave");
            });
            d.click(list, "newbtn");
            // The stored account is read from the list's current row once the entry window has
            // closed.
            stored = d.current(list, "ProjectsView", "Account");
            d.click(list, "btcancel");
        });
        QString a, b, c;
        // The return value is not checked; the test is about what the account field accepts.
        call("Norrath.dll", "get_ProjectInfo_15", a, b, c);
        QCOMPARE(d.problems, QStringList{});
        // Dash and space dropped, letters made upper case.
        QCOMPARE(typed, QStringLiteral("AB12C"));
        QCOMPARE(afterEditing, QStringLiteral("BX12"));
        QCOMPARE(stored, QStringLiteral("BX12345678901AB"));
    }

    // Each entry window holds what a lab request can: a value wider than the request's field turns red as it
    // is typed and Save refuses it, naming the width, with nothing stored; a value of the full width is
    // stored as typed. Accounts shorter than the national 15 characters are kept (earlier projects have 9
    // or 13); the request warns of them.
    void entryWidths_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        // Rows with 0 expect the text to be stored as typed; any other value is the width the
        // refusal must name.
        QTest::addColumn<int>("width");  // 0: stored
        // Order in each array: library, entry, list window, entry window, table.
        const QString prj[] = {"Norrath.dll", "get_ProjectInfo_15", "TProjectSrchForm", "TAddProjectForm", "LU_Project"};
        const QString usr[] = {"Pimbrook.dll", "get_UserCode", "TDistrictcodesrch", "TAddUserCodeForm", "LU_UserCode"};
        const QString prop[] = {"Ulmerby.dll", "get_ZELLProposal", "Tproposalsrch", "TAddZELLProposalForm", "LU_ZELLProposal"};
        const QString col[] = {"Tarvish.dll", "Get_CollectedBy", "TSampCollectedBy", "TAddCollectectedByForm", "LU_collectedby"};
        // Builds one data row from a window set plus the field under test, its table column, the
        // text typed and the expected width.
        auto row = [](const char* name, const QString (&w)[5], const char* field, const char* column, const QString& typed, int width) {
            QTest::newRow(name) << w[0] << w[1] << w[2] << w[3] << w[4] << QString::fromLatin1(field) << QString::fromLatin1(column)
                                << typed << width;
        };
        row("account of 9", prj, "dbProjectAccount", "Account", "AB12CD34E", 0);
        row("account of 13", prj, "dbProjectAccount", "Account", "AB12CD34EF56G", 0);
        row("account of 15", prj, "dbProjectAccount", "Account", "AB12CD34EF56GH7", 0);
        // One character over the national 15, so the refusal must name 15.
        row("account of 16", prj, "dbProjectAccount", "Account", "AB12CD34EF56GH78", 15);
        row("project name of 35", prj, "dbProjectName", "Name", QString(35, u'N'), 0);
        // Thirty-seven characters against a 35-character field: refused, naming 35.
        row("project name of 37", prj, "dbProjectName", "Name", QString(37, u'N'), 35);
        // Four characters are already too many; the refusal names 3.
        row("user code of 4", usr, "dbUserCode", "UserCode", "ABCD", 3);
        // 37 e's plus "@a.example" (10 characters) make 47, against a 30-character field.
        row("user e-mail of 47", usr, "dbContactEmail", "ContactEmail", QString(37, u'e') + "@a.example", 30);
        row("user phone of 23", usr, "dbPhoneNumber", "PhoneNumber", QString(23, u'5'), 22);
        row("proposal of 31", prop, "dbProposal", "Proposal", QString(31, u'P'), 30);
        // Exactly the 30-character width: stored.
        row("collector of 30", col, "dbcollectedby", "collectedby", QString(30, u'C'), 0);
        row("collector of 31", col, "dbcollectedby", "collectedby", QString(31, u'C'), 30);
    }
    void entryWidths()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, list);
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(int, width);
        Program p;
        Driver d;
        brixtest::MessageRecorder rec(QMessageBox::Yes);  // Yes also leaves a refused entry
        QString colour;
        d.when(list, [&](QDialog* l) {
            d.when(form, [&](QDialog* f) {
                // Every line edit first gets "X", so no field is empty; empty entries are refused
                // for their own reason, and this keeps that refusal out of the way.
                for (QLineEdit* e : f->findChildren<QLineEdit*>())
                    e->setText(QStringLiteral("X"));
                // Only the field under test is cleared and typed into, through real key clicks, so
                // any check that runs as text is typed sees each character.
                if (auto* e = d.find<QLineEdit>(f, field.toLatin1().constData())) {
                    e->clear();
                    e->setFocus();
                    QTest::keyClicks(e, typed);
                    // The background is read right after typing and before Save, so the colour
                    // must change while typing, not on save.
                    colour = e->palette().color(QPalette::Base).name();
                    // Keeps an image of the window, named after the data row.
                    brixtest::keepShot(f, QStringLiteral("entry-") + QString::fromLatin1(QTest::currentDataTag()));
                }
                d.click(f, "btSave");
                // A refused save leaves the window open, and Cancel then closes it; a stored entry
                // has already closed it.
                if (f->isVisible())
                    d.click(f, "btCancel");
            });
            d.click(l, "newbtn");
            d.click(l, "btcancel");
        });
        QString a, b, c;
        call(library, entry.toLatin1().constData(), a, b, c);
        QCOMPARE(d.problems, QStringList{});
        // scalar reads the first row; with no row stored it gives an invalid QVariant, which the
        // refused case depends on.
        const QVariant stored = p.db.scalar(QStringLiteral("SELECT [%1] FROM %2").arg(column, table));
        // The expected red is built from the same colour table the program uses, then compared as
        // a colour name.
        const QString red = QColor(brix::ui::winColor(brix::ui::colors::Red)).name();
        if (width == 0) {
            // Stored text must equal typed text exactly, with no cut at the width.
            QCOMPARE(stored.toString(), typed);
            QVERIFY(colour != red);
            QCOMPARE(rec.texts(), QStringList{});
        } else {
            QVERIFY(!stored.isValid());
            QCOMPARE(colour, red);
            // The first message must name the width, as in "holds at most 15 characters", and must
            // repeat the text that was refused.
            QVERIFY2(!rec.texts().isEmpty() && rec.texts().first().contains(QStringLiteral("holds at most %1 characters").arg(width))
                         && rec.texts().first().contains(typed),
                     qPrintable(rec.texts().join(u'|')));
        }
    }

    // ADD with nothing in any field (or blanks only) is refused with a message and stores no row; the
    // window stays open until it is left.
    void emptyEntryRefused_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("typed");
        QTest::newRow("project, nothing typed") << "Norrath.dll" << "get_ProjectInfo_15" << "TProjectSrchForm" << "TAddProjectForm"
                                                << "LU_Project" << "";
        QTest::newRow("project, blanks") << "Norrath.dll" << "get_ProjectInfo_15" << "TProjectSrchForm" << "TAddProjectForm"
                                         << "LU_Project" << "   ";
        QTest::newRow("user code") << "Pimbrook.dll" << "get_UserCode" << "TDistrictcodesrch" << "TAddUserCodeForm" << "LU_UserCode" << " ";
        QTest::newRow("proposal") << "Ulmerby.dll" << "get_ZELLProposal" << "Tproposalsrch" << "TAddZELLProposalForm"
                                  << "LU_ZELLProposal" << "";
        QTest::newRow("collector") << "Tarvish.dll" << "Get_CollectedBy" << "TSampCollectedBy" << "TAddCollectectedByForm"
                                   << "LU_collectedby" << "";
    }
    void emptyEntryRefused()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QFETCH(QString, list);
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, typed);
        Program p;
        Driver d;
        brixtest::MessageRecorder rec(QMessageBox::Yes);
        bool openAfterSave = false;
        d.when(list, [&](QDialog* l) {
            brixtest::keepShot(l, list);
            d.when(form, [&](QDialog* f) {
                // Every line edit gets the same empty or blank text, so no single field can make
                // the entry look filled.
                for (QLineEdit* e : f->findChildren<QLineEdit*>())
                    e->setText(typed);
                d.click(f, "btSave");
                brixtest::keepShot(f, form);
                // Visibility is read after Save and before Cancel, so it shows whether the refusal
                // kept the window open.
                openAfterSave = f->isVisible();
                // Cancel is needed here, since a refused entry never closes the window by itself.
                d.click(f, "btCancel");
            });
            d.click(l, "newbtn");
            d.click(l, "btcancel");
        });
        QString a, b, c;
        call(library, entry.toLatin1().constData(), a, b, c);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY(openAfterSave);
        // No row in the table, blank or otherwise.
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0);
        // The first message must be an error whose text contains "empty".
        QVERIFY2(!rec.messages.isEmpty() && rec.messages.first().kind == brix::ui::MsgKind::Error
                     && rec.messages.first().text.contains(QStringLiteral("empty")),
                 qPrintable(rec.texts().join(u'|')));
    }

    // Each list asks its own question before a delete; No keeps the row, Yes removes it.
    void deleteAsksItsQuestion_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("question");
        QTest::newRow("projects") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm" << "LU_Project"
                                  << "INSERT INTO LU_Project (Name, Account, Chief) VALUES ('N', 'ACC1', 'Chief')"
                                  << "delete entry : ACC1 Chief";
        QTest::newRow("user codes") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch" << "LU_UserCode"
                                    << "INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber, Description) "
                                       "VALUES ('ABC', 'a@b.example', '555', 'Office')"
                                    << "delete entry : ABC: a@b.example: Office";
        QTest::newRow("collectors") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy" << "LU_collectedby"
                                    << "INSERT INTO LU_collectedby (collectedby, Phone) VALUES ('J. Doe', '555-1')"
                                    << "delete entry : J. Doe 555-1";
        QTest::newRow("proposals") << "Ulmerby.dll" << QByteArray("get_ZELLProposal") << "Tproposalsrch" << "LU_ZELLProposal"
                                   << "INSERT INTO LU_ZELLProposal (Proposal) VALUES ('P-7')"
                                   << "delete entry : P-7";
    }
    void deleteAsksItsQuestion()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QString, question);
        Program p;
        p.db.exec(insert);
        // Starts answering No, so the first delete must ask and then keep the row.
        brixtest::MessageRecorder messages(QMessageBox::No);
        Driver d;
        int afterNo = -1;
        d.when(form, [&](QDialog* dlg) {
            d.click(dlg, "DeleteBtn");
            // Counted between the two deletes, while the first answer was still No.
            afterNo = p.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
            // Changed to Yes before the second press, so the same row is now removed.
            messages.setAnswer(QMessageBox::Yes);
            d.click(dlg, "DeleteBtn");
            d.click(dlg, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        // The same question text is asked twice, once for each press.
        QCOMPARE(messages.texts(), (QStringList{question, question}));
        QCOMPARE(afterNo, 1);
        // After Yes the table is empty.
        QCOMPARE(p.db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(), 0);
    }

    // The list read again after "Favorites Only" or a delete stands on its first row, whichever row was
    // current before and though it is still listed; the proposals, deleted without the list being read
    // again, stand on the row after the deleted one. Rows A and C are favourites, B is not.
    void rowAfterARead_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");  // the list's order
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("row");  // picked, not the first
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("current");
        // rows fixes one list's library, entry, windows, table and order column, and gives back a
        // maker for its data rows, each tagged with the table name and the action.
        const auto rows = [](const char* library, const char* entry, const char* form, const char* grid, const char* table,
                             const char* column) {
            const QString tag = QString::fromLatin1(table);
            const auto row = [=](const QString& action, const QString& picked, const QStringList& after, const QString& current) {
                QTest::newRow(qPrintable(tag + QStringLiteral(", ") + action))
                    << QString::fromLatin1(library) << QByteArray(entry) << QString::fromLatin1(form) << QString::fromLatin1(grid)
                    << tag << QString::fromLatin1(column) << action << picked << after << current;
            };
            return row;
        };
        const auto projects = rows("Norrath.dll", "get_ProjectInfo_15", "TProjectSrchForm", "ProjectsView", "LU_Project", "Account");
        // C is picked among A, B and C; after the filter only A and C remain, and the current row
        // is A, not C.
        projects("Favorites Only ticked", "C", {"A", "C"}, "A");
        // The row is picked while the filter is ticked, then the filter is cleared: all three rows
        // come back and the current row is A.
        projects("Favorites Only cleared", "C", {"A", "B", "C"}, "A");
        // Deleting B re-reads the list, which then stands on A, the first row.
        projects("delete", "B", {"A", "C"}, "A");
        const auto users = rows("Pimbrook.dll", "get_UserCode", "TDistrictcodesrch", "UserCodesView", "LU_UserCode", "UserCode");
        users("Favorites Only ticked", "C", {"A", "C"}, "A");
        users("delete", "B", {"A", "C"}, "A");
        const auto collectors = rows("TARVISH.dll", "Get_CollectedBy", "TSampCollectedBy", "CollectedByView", "LU_collectedby",
                                     "collectedby");
        // Collectors have no favourites, so delete is their only action here.
        collectors("delete", "B", {"A", "C"}, "A");
        const auto proposals = rows("Ulmerby.dll", "get_ZELLProposal", "Tproposalsrch", "ProposalsView", "LU_ZELLProposal", "Proposal");
        proposals("Favorites Only ticked", "C", {"A", "C"}, "A");
        // Proposals are not re-read after a delete, so the current row moves to C, the row after
        // the deleted B.
        proposals("delete", "B", {"A", "C"}, "C");
    }
    void rowAfterARead()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, action);
        QFETCH(QString, row);
        QFETCH(QStringList, after);
        QFETCH(QString, current);
        Program p;
        // LU_collectedby is filled without a favorite column; every other table gets A and C as
        // favourites.
        const bool favourites = table != QLatin1String("LU_collectedby");
        for (const auto& [value, fav] : {std::pair{"A", -1}, std::pair{"B", 0}, std::pair{"C", -1}})
            p.db.exec(favourites ? QStringLiteral("INSERT INTO %1 (%2, favorite) VALUES (:v, :f)").arg(table, column)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (:v)").arg(table, column),
                      favourites ? brix::db::Params{{"v", value}, {"f", fav}} : brix::db::Params{{"v", value}});
        const QByteArray g = grid.toLatin1(), c = column.toLatin1();
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        Driver d;
        QString picked, shownCurrent;
        QStringList shown;
        d.when(form, [&](QDialog* dlg) {
            const bool deleting = action == QLatin1String("delete");
            // No box is looked up for delete, so the filter is never touched in a delete row.
            auto* box = deleting ? nullptr : d.find<QCheckBox>(dlg, "CBShowFavorite");
            // "Favorites Only cleared" ticks the box first, so the later click clears it again.
            if (box && action == QLatin1String("Favorites Only cleared"))
                box->click();
            // goTo places the list on the picked row, which is never the first, so a move back to
            // the first row can be seen.
            d.goTo(dlg, g.constData(), c.constData(), row);
            picked = d.current(dlg, g.constData(), c.constData());
            if (deleting)
                d.click(dlg, "DeleteBtn");
            else if (box)
                box->click();
            shown = d.column(dlg, g.constData(), c.constData());
            shownCurrent = d.current(dlg, g.constData(), c.constData());
            d.click(dlg, "btcancel");
        });
        QString a, b, e;
        QCOMPARE(call(library, entry.constData(), a, b, e), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(picked, row);
        QCOMPARE(shown, after);
        QCOMPARE(shownCurrent, current);
        // A delete asks exactly one question, which the recorder answers Yes; a filter change asks
        // none.
        QCOMPARE(messages.texts().size(), action == QLatin1String("delete") ? 1 : 0);
    }

    // The user-code list opens on the row the caller's three values name, and hands back that row's.
    void userCodeOpensOnTheCallersRow()
    {
        Program p;
        // Two rows share the code BBB and differ in e-mail and phone, so opening on the right row
        // takes all three values.
        p.db.execScript(QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber) VALUES "
                                       "('AAA', 'a@x.example', '1'), ('BBB', 'b@x.example', '2'), ('BBB', 'b2@x.example', '3');"));
        Driver d;
        QString opened;
        d.when(QStringLiteral("TDistrictcodesrch"), [&](QDialog* dlg) {
            // Read before any key: the row the list opened on.
            opened = d.current(dlg, "UserCodesView", "ContactEmail");
            // Return in the grid selects the current row, with no button pressed.
            QTest::keyClick(d.find<QTableView>(dlg, "UserCodesView"), Qt::Key_Return);
        });
        // Every value carries blanks, so the lookup must trim them to find the second BBB row.
        QString code = " BBB ", email = "b2@x.example ", phone = " 3";
        // The entry must return -1 for a row chosen with Return.
        QCOMPARE(call("Pimbrook.dll", "get_UserCode", code, email, phone), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(opened, QStringLiteral("b2@x.example"));
        // The three values handed back are trimmed.
        QCOMPARE(QStringList({code, email, phone}), (QStringList{"BBB", "b2@x.example", "3"}));
    }

    // A user code deleted behind the list: EDIT says so and adds it anew.
    void editingAUserCodeThatIsGoneAddsIt()
    {
        Program p;
        p.db.exec(QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber) VALUES ('AAA', 'a@x.example', '1')"));
        brixtest::MessageRecorder messages;
        Driver d;
        QString caption, listed;
        d.when(QStringLiteral("TDistrictcodesrch"), [&](QDialog* list) {
            // The only row is deleted after the list is already showing it, so the list still
            // shows AAA while the table holds nothing.
            p.db.exec(QStringLiteral("DELETE FROM LU_UserCode"));
            d.when(QStringLiteral("TAddUserCodeForm"), [&](QDialog* form) {
                caption = form->windowTitle();
                d.type(form, "dbUserCode", QStringLiteral("AAB"));
                d.click(form, "btSave");
            });
            // EDIT on a row that is gone gives the not-found message and opens the add window
            // instead.
            d.click(list, "Editbtn");
            // Read after the save: the list has been re-read and shows only the new AAB.
            listed = d.column(list, "UserCodesView", "UserCode").join(QLatin1Char(','));
            d.click(list, "btcancel");
        });
        QString a, b, c;
        call("Pimbrook.dll", "get_UserCode", a, b, c);
        QCOMPARE(d.problems, QStringList{});
        // The message names the missing code and its e-mail.
        QCOMPARE(messages.texts(), QStringList{"User Code AAA a@x.example not found - please add."});
        // The window that opens carries the add caption, not the edit one.
        QCOMPARE(caption, QStringLiteral("ADD LAB USER INFORMATION"));
        QCOMPARE(listed, QStringLiteral("AAB"));
    }

    // A proposal's save stamps the time and drops the favourite; a proposal number already listed is
    // refused with the reason and the window keeps what was typed.
    void proposalSaveStampsAndRefusesADuplicate()
    {
        Program p;
        // Starts as a favourite, so the later 0 shows the save dropped the mark.
        p.db.exec(QStringLiteral("INSERT INTO LU_ZELLProposal (Proposal, favorite) VALUES ('P-1', -1)"));
        brixtest::MessageRecorder messages;
        Driver d;
        QString keptAfterRefusal;
        d.when(QStringLiteral("Tproposalsrch"), [&](QDialog* list) {
            // The first form handler serves the EDIT of P-1 and is registered before Editbtn is
            // pressed.
            d.when(QStringLiteral("TAddZELLProposalForm"), [&](QDialog* form) {
                d.type(form, "dbContactName", QStringLiteral("Dana"));
                d.click(form, "btSave");
            });
            d.click(list, "Editbtn");
            // The second form handler is registered after the first save, for NEW, and types the
            // proposal number that is already listed.
            d.when(QStringLiteral("TAddZELLProposalForm"), [&](QDialog* form) {
                d.type(form, "dbProposal", QStringLiteral("P-1"));
                d.click(form, "btSave");
                // Read only if the refusal left the window open; otherwise it stays empty and the
                // check fails.
                keptAfterRefusal = form->isVisible() ? d.find<QLineEdit>(form, "dbProposal")->text() : QString();
                // The refused window is closed with its own Cancel button, found by name.
                form->findChild<QPushButton*>("btCancel")->click();
            });
            d.click(list, "newbtn");
            d.click(list, "btcancel");
        });
        QString a, b, c;
        call("Ulmerby.dll", "get_ZELLProposal", a, b, c);
        QCOMPARE(d.problems, QStringList{});
        const auto rows = p.db.select(QStringLiteral("SELECT Proposal, ContactName, favorite, UpDateTag FROM LU_ZELLProposal"));
        // The duplicate was not stored: still one row.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, "ContactName"), QStringLiteral("Dana"));
        QCOMPARE(rows.value(0, "favorite").toInt(), 0);
        // The edit's save stamped UpDateTag with a time.
        QVERIFY(!rows.text(0, "UpDateTag").isEmpty());
        QCOMPARE(keptAfterRefusal, QStringLiteral("P-1"));
        QCOMPARE(messages.messages.size(), 1);  // the refusal; Cancel then gives the entry up at once
        QCOMPARE(messages.messages.at(0).kind, brix::ui::MsgKind::Error);
    }

    // The collector list: NEW adds and comes back on the new entry, the grid's Edit button edits, and
    // SELECT hands back the name, phone and remark.
    void collectorAddEditSelect()
    {
        Program p;
        // Misc holds a remark that no window changes, so seeing it handed back shows SELECT
        // returns the stored row.
        p.db.exec(QStringLiteral("INSERT INTO LU_collectedby (collectedby, Phone, Misc) VALUES ('Zed', '9', 'van 2')"));
        Driver d;
        QString addCaption, editCaption, afterAdd;
        d.when(QStringLiteral("TSampCollectedBy"), [&](QDialog* list) {
            // The entry window's handler for NEW, registered before newbtn is pressed.
            d.when(QStringLiteral("TAddCollectectedByForm"), [&](QDialog* form) {
                addCaption = form->windowTitle();
                d.type(form, "dbcollectedby", QStringLiteral("Ann"));
                d.type(form, "dbphone", QStringLiteral("555"));
                d.click(form, "btSave");
            });
            d.click(list, "newbtn");
            // After the add, the list stands on the new entry.
            afterAdd = d.current(list, "CollectedByView", "collectedby");
            // A new handler for the edit, which changes the phone only.
            d.when(QStringLiteral("TAddCollectectedByForm"), [&](QDialog* form) {
                editCaption = form->windowTitle();
                d.type(form, "dbphone", QStringLiteral("556"));
                d.click(form, "btSave");
            });
            d.goTo(list, "CollectedByView", "collectedby", "Zed");
            // F2 opens what the row's Edit button opens: the list has no EDIT button.
            d.find<QTableView>(list, "CollectedByView")->setFocus();
            QTest::keyClick(d.find<QTableView>(list, "CollectedByView"), Qt::Key_F2);
            // The list is put on Zed again before SELECT, so what is handed back does not depend
            // on where the edit left the current row.
            d.goTo(list, "CollectedByView", "collectedby", "Zed");
            d.click(list, "btSelect");
        });
        QString name, phone, misc;
        // SELECT returns -1 and writes name, phone and remark into the three texts.
        QCOMPARE(call("TARVISH.dll", "Get_CollectedBy", name, phone, misc), -1);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(addCaption, QStringLiteral("ADD COLLECTED BY ENTRY"));
        // The edit caption has two blanks between its words and is compared exactly as written.
        QCOMPARE(editCaption, QStringLiteral("EDIT  ENTRY"));
        QCOMPARE(afterAdd, QStringLiteral("Ann"));
        // The phone is the edited 556, and the remark was kept.
        QCOMPARE(QStringList({name, phone, misc}), (QStringList{"Zed", "556", "van 2"}));
    }

    // Each list opens wide enough for its title, its column captions and its buttons, when it holds
    // nothing yet as when it holds a long row; one long text (an e-mail address, a project name) among
    // usual ones elides instead of widening the list.
    void listOpensWideEnough_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("insert");
        // An empty insert text means the list opens on an empty table.
        QTest::newRow("collectors, none") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy" << "";
        QTest::newRow("collectors, short") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy"
                                           << "INSERT INTO LU_collectedby (collectedby, Phone) VALUES ('J', '5')";
        QTest::newRow("collectors, long") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy"
                                          << "INSERT INTO LU_collectedby (collectedby, Phone) VALUES "
                                             "('Jonathan Q. Fieldtechnician-Hydrographer, district 4', '(555) 123-4567 ext. 8910')";
        QTest::newRow("projects, none") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm" << "";
        QTest::newRow("user codes, none") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch" << "";
        QTest::newRow("proposals, none") << "Ulmerby.dll" << QByteArray("get_ZELLProposal") << "Tproposalsrch" << "";
        QString codes = QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber, Description, favorite) VALUES "
                                       "('DX', 'district.office.water.quality.lead@example.org', '555-0100', 'North office', 0)");
        QString projects = QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES "
                                          "('Regional aquifer recharge and surface-water interaction study, upper basin, phase two', "
                                          "'912345678901234', 'Kay', 0)");
        // Adds six usual rows behind the long one: codes D0 to D5 and projects "Well network 0" to
        // 5. Their accounts are "91234567890123" plus one digit, fifteen characters each.
        for (int i = 0; i < 6; ++i) {
            codes += QStringLiteral(", ('D%1', 'office%1@example.org', '555-010%1', 'Field office %1', 0)").arg(i);
            projects += QStringLiteral(", ('Well network %1', '91234567890123%1', 'Lee', 0)").arg(i);
        }
        QTest::newRow("user codes, one long e-mail") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch" << codes;
        QTest::newRow("projects, one long name") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm" << projects;
    }
    void listOpensWideEnough()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, insert);
        Program p;
        if (!insert.isEmpty())
            p.db.exec(insert);
        Driver d;
        QStringList unfit;
        d.when(form, [&](QDialog* dlg) {
            // Problems with the list's opening size come back as a list of texts; an empty list
            // means it fits.
            unfit = brixtest::openingSizeProblems(dlg);
            // Every button has a key of its own, CANCEL too.
            for (const QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->isVisible() && QKeySequence::mnemonic(b->text()).isEmpty())
                    unfit << QStringLiteral("\"%1\" has no key").arg(b->text());
            // Adds any two controls that share one key.
            unfit += brixtest::mnemonicClashes(dlg);
            // Keeps images of the list as it opened and at its smallest size, named after the data
            // row.
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("w7-") + QString::fromLatin1(QTest::currentDataTag()));
            d.click(dlg, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // A list that opened empty or with short rows and gets usual ones through NEW or EDIT shows them as
    // it would have opened with them: columns whole at their usual width, the stretching column's caption
    // whole, no sideways scrolling; a long text typed elides instead of widening the window.
    void listFitsRowsAddedOrEdited_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("entryForm");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("button");
        // The list alternates field name and text; the handler types them in pairs.
        QTest::addColumn<QStringList>("typed");  // field, text, field, text, ...
        // The caption of the column that stretches; the last typed text is what goes into that
        // column.
        QTest::addColumn<QString>("stretch");     // its caption; the last typed text stands in it
        const QString usr[] = {"Pimbrook.dll", "get_UserCode", "TDistrictcodesrch", "TAddUserCodeForm"};
        const QString prj[] = {"Norrath.dll", "get_ProjectInfo_15", "TProjectSrchForm", "TAddProjectForm"};
        const QString shortCode = QStringLiteral("INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber, Description, favorite) "
                                                 "VALUES ('A', 'a@x.example', '1', 'x', 0)");
        const QString shortProject = QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES ('N', 'A1', 'C', 0)");
        const QStringList code{"dbUserCode", "DX7", "dbContactEmail", "north.office@example.org", "dbPhoneNumber", "555-0100",
                               "dbDescription", "North field office"};
        const QStringList project{"dbProjectAccount", "912345678901234", "dbProjectChief", "Lee Ann Marsh", "dbProjectName",
                                  "Well network 016"};
        auto row = [](const char* name, const QString (&w)[4], const QString& insert, const char* button, const QStringList& typed,
                      const char* stretch) {
            // The entry name is turned into a QByteArray here, because the test fetches entry as
            // one.
            QTest::newRow(name) << w[0] << w[1].toLatin1() << w[2] << w[3] << insert << QString::fromLatin1(button) << typed
                                << QString::fromLatin1(stretch);
        };
        row("user codes, NEW into none", usr, "", "newbtn", code, "Description");
        row("user codes, NEW into short", usr, shortCode, "newbtn", code, "Description");
        row("user codes, EDIT a short one", usr, shortCode, "Editbtn", code, "Description");
        // mid(0, 6) keeps the first three field and text pairs (code, e-mail, phone); the
        // description is then replaced by a very long text.
        row("user codes, NEW with a long description", usr, shortCode, "newbtn",
            QStringList(code.mid(0, 6)) << "dbDescription" << brixtest::veryLongText(), "Description");
        row("projects, NEW into none", prj, "", "newbtn", project, "Project Name");
        row("projects, NEW into short", prj, shortProject, "newbtn", project, "Project Name");
        row("projects, EDIT a short one", prj, shortProject, "Editbtn", project, "Project Name");
    }
    void listFitsRowsAddedOrEdited()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, entryForm);
        QFETCH(QString, insert);
        QFETCH(QString, button);
        QFETCH(QStringList, typed);
        QFETCH(QString, stretch);
        Program p;
        if (!insert.isEmpty())
            p.db.exec(insert);
        Driver d;
        // Starts with "not shown", so if the list's handler never runs the test fails.
        QStringList unfit{QStringLiteral("not shown")};
        d.when(form, [&](QDialog* list) {
            d.when(entryForm, [&](QDialog* dlg) {
                // Stepping by two with i + 1 < size types each full pair and skips a trailing
                // field that has no text.
                for (int i = 0; i + 1 < typed.size(); i += 2)
                    d.type(dlg, typed.at(i).toLatin1().constData(), typed.at(i + 1));
                d.click(dlg, "btSave");
            });
            d.click(list, button.toLatin1().constData());
            // The list's size is checked after the new or edited row is in, as if it had opened
            // with it.
            unfit = brixtest::openingSizeProblems(list);
            auto* view = list->findChild<QTableView*>();
            // Checks how the last typed text sits in the stretching column under its caption.
            unfit += brixtest::longCellProblems(view, typed.last(), stretch);
            // Checks how the very long text is shown: cut with an elision, not widening the list.
            unfit += brixtest::cutCellProblems(view, {brixtest::veryLongText()});
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("after-") + QString::fromLatin1(QTest::currentDataTag()));
            d.click(list, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // The entry windows open as wide as their titles ("ADD PROJECT ACCOUNT INFORMATION").
    void entryWindowShowsItsTitle_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("entryForm");
        QTest::newRow("project") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm" << "TAddProjectForm";
        QTest::newRow("user code") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch" << "TAddUserCodeForm";
    }
    void entryWindowShowsItsTitle()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, entryForm);
        Program p;
        Driver d;
        QStringList unfit;
        QString title;
        d.when(form, [&](QDialog* list) {
            d.when(entryForm, [&](QDialog* dlg) {
                title = dlg->windowTitle();
                // Both checks add to one list, so a window that fits but does not show its whole
                // title still fails.
                unfit = brixtest::windowFitProblems(dlg) + brixtest::titleProblems(dlg);
                brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wide-entry-") + QString::fromLatin1(QTest::currentDataTag()));
                d.click(dlg, "btCancel");
            });
            d.click(list, "newbtn");
            d.click(list, "btcancel");
        });
        QString a, b, c;
        // Any message box raised during the call is answered Yes; it is set up before the call so
        // that it is in place when a box appears.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        // An empty title would make the title check say nothing, so a title must be there.
        QVERIFY(!title.isEmpty());
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // With rows in its list, Tab crosses each pick list to its last button and round, both ways: the
    // list lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("insert");
        QTest::newRow("collectors") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy"
                                    << "INSERT INTO LU_collectedby (collectedby, Phone) VALUES ('J', '5'), ('K', '6')";
        QTest::newRow("projects") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm"
                                  << "INSERT INTO LU_Project (Name, Account, Chief, favorite) VALUES ('N', 'ACC1', 'C', -1), "
                                     "('M', 'ACC2', 'D', -1)";
        QTest::newRow("user codes") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch"
                                    << "INSERT INTO LU_UserCode (UserCode, ContactEmail, PhoneNumber) VALUES "
                                       "('AAA', 'a@x.example', '1'), ('BBB', 'b@x.example', '2')";
        QTest::newRow("proposals") << "Ulmerby.dll" << QByteArray("get_ZELLProposal") << "Tproposalsrch"
                                   << "INSERT INTO LU_ZELLProposal (Proposal, favorite) VALUES ('P-1', -1), ('P-2', -1)";
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        QFETCH(QString, insert);
        Program p;
        p.db.exec(insert);
        Driver d;
        QStringList problems;
        int rows = 0;
        d.when(form, [&](QDialog* dlg) {
            // The first table view of the list; without one, rows stays 0 and the check below
            // fails.
            if (auto* view = dlg->findChild<QTableView*>()) {
                rows = view->model()->rowCount();
                // Tab is walked forwards and then backwards from the grid, and problems from both
                // walks are collected together.
                problems = brixtest::tabWalkProblems(dlg, view);
                problems += brixtest::tabWalkProblems(dlg, view, brixtest::TabWay::Backwards);
            }
            d.click(dlg, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        // At least two rows, so arrow keys inside the grid have somewhere to go and Tab must leave
        // it rather than move down.
        QVERIFY(rows > 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Every button and box of each pick list carries a key of its own, the captions it is given by the
    // list it shows as much as its own.
    void everyButtonHasItsOwnKey_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("form");
        QTest::newRow("collectors") << "TARVISH.dll" << QByteArray("Get_CollectedBy") << "TSampCollectedBy";
        QTest::newRow("projects") << "Norrath.dll" << QByteArray("get_ProjectInfo_15") << "TProjectSrchForm";
        QTest::newRow("user codes") << "Pimbrook.dll" << QByteArray("get_UserCode") << "TDistrictcodesrch";
        QTest::newRow("proposals") << "Ulmerby.dll" << QByteArray("get_ZELLProposal") << "Tproposalsrch";
    }
    void everyButtonHasItsOwnKey()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, entry);
        QFETCH(QString, form);
        Program p;
        Driver d;
        // Starts with "not shown", so a list whose handler never ran fails the comparison.
        QStringList keyless{QStringLiteral("not shown")};
        QStringList clashes;
        d.when(form, [&](QDialog* dlg) {
            // Captions the list gives its buttons and boxes while it is showing are checked here
            // too, as well as the ones it opens with.
            keyless = brixtest::buttonsWithoutKey(dlg);
            clashes = brixtest::mnemonicClashes(dlg);
            d.click(dlg, "btcancel");
        });
        QString a, b, c;
        QCOMPARE(call(library, entry.constData(), a, b, c), 0);
        QCOMPARE(d.problems, QStringList{});
        QCOMPARE(keyless, QStringList{});
        QCOMPARE(clashes, QStringList{});
    }
};

// QTEST_MAIN supplies the program's main, which creates the QtTest application and runs every
// private slot of TestPickers.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
