// The lot-number list and the nine lot-number entry libraries, driven through their entries as their
// callers drive them.

#include "brix7mainformsrc.h"
#include "common/entries/Lirrow.h"
#include "common/entries/qel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::ui::CheckColumnModel;

namespace {

// Each name is "qel_" plus a family code in lower case; the tests strip the first four characters
// with mid(4) to get back to the family.
const QStringList kMembers{"qel_base", "qel_tur_std", "qel_spike", "qel_acid", "qel_blank",
                           "qel_ph_buf", "qel_sc_std", "qel_other", "qel_filter"};

// Inserts one lot with bound values and returns its new row id. Favourite rows use -1 and others
// 0, and callers pass a default QVariant where a lot has no code or no expiry.
int addLot(const Connection& db, const QString& family, const QVariant& parm, const QVariant& exp, int favorite,
           const QString& desc, const QString& serial = QString())
{
    db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, parm_cd, lotnum_exp_dt, favorite, lotnum_desc, lotnum_ser_no) "
                           "VALUES (:f, :p, :e, :fav, :d, :s)"),
            {{"f", family}, {"p", parm}, {"e", exp}, {"fav", favorite}, {"d", desc}, {"s", serial}});
    // The id is narrowed to int, the type every test compares keys and indices as.
    return int(db.lastInsertId());
}

// The column name is formatted into the SQL, and only the id is bound. Tests read an invalid
// result as "no such row", which is how they check a delete.
QVariant lotValue(const Connection& db, int id, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM LU_LotNumber WHERE lotnum_index_va = :id").arg(column), {{"id", id}});
}

// Counts every lot, whatever its family, so a refused or cancelled save shows as an unchanged
// count.
int lotCount(const Connection& db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM LU_LotNumber")).toInt();
}

// The lot list as a test sees it.
struct LotList {
    // The modal list window. Each accessor looks its child up again by object name on every call
    // instead of keeping a pointer.
    QWidget* form;
    QTableView* grid() const { return form->findChild<QTableView*>(QStringLiteral("LotNumberGrid")); }
    // qobject_cast gives null when the grid's model is not a CheckColumnModel.
    CheckColumnModel* model() const { return qobject_cast<CheckColumnModel*>(grid()->model()); }
    QTabBar* tabs() const { return form->findChild<QTabBar*>(QStringLiteral("viewSel")); }
    QStringList tabTexts() const
    {
        QStringList t;
        for (int i = 0; i < tabs()->count(); ++i)
            t << tabs()->tabText(i);
        return t;
    }
    // Columns are found by their database name, such as "lotnum_desc", or by a button column's
    // name, such as "bteditcolumn".
    int column(const char* name) const { return model()->columnIndex(QLatin1String(name)); }
    // Reads descriptions in model row order, which is what the tests use to check both the list's
    // filter and its sort.
    QStringList descriptions() const
    {
        QStringList d;
        for (int r = 0; r < model()->rowCount(); ++r)
            d << model()->value(r, column("lotnum_desc")).toString();
        return d;
    }
    // The model's row key is the lot's id, the same number addLot returns.
    int key(int row) const { return model()->key(row).toInt(); }
    int currentKey() const { return key(grid()->currentIndex().row()); }
    // A linear scan over the rows that returns -1 when the lot is not listed.
    int rowOf(int key) const
    {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (this->key(r) == key)
                return r;
        return -1;
    }
    // Clicks the centre of the cell's rectangle in viewport coordinates, which is where the grid
    // expects its mouse events.
    void clickCell(int row, const char* columnName) const
    {
        const QRect cell = grid()->visualRect(model()->index(row, column(columnName)));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Looks the push button up by object name at the time of the click.
    void click(const char* button) const
    {
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
};

// One lot entry form.
struct LotForm {
    QWidget* form;
    // The type chooser carries the object name of the type-name column it fills.
    QComboBox* type() const { return form->findChild<QComboBox*>(QStringLiteral("lotnum_ty_nm")); }
    QLineEdit* edit(const char* name) const { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    brix::ui::ButtonEdit* date(const char* name) const { return form->findChild<brix::ui::ButtonEdit*>(QLatin1String(name)); }
    QStringList items() const
    {
        QStringList t;
        for (int i = 0; i < type()->count(); ++i)
            t << type()->itemText(i);
        return t;
    }
    // findText gives -1 for a name that is not offered, and setting index -1 leaves no item
    // chosen.
    void choose(const QString& name) const { type()->setCurrentIndex(type()->findText(name)); }
    void click(const char* button) const
    {
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    // True while there are unsaved changes: the edit button panel is shown and the Close panel
    // hidden. The form starts false on opening and goes back to false after a successful save.
    bool editing() const
    {
        return !form->findChild<QWidget*>(QStringLiteral("editBtnPanel"))->isHidden()
               && form->findChild<QWidget*>(QStringLiteral("CloseBtnPanel"))->isHidden();
    }
};

// The families under names of the test's own, and one type of the test's own per family in place of
// the shipped types, so that no change of the shipped reference rows moves a test.
const char* const kOwnNamesAndTypes =
    "UPDATE lotnum_fam_cd SET lotnum_fam_nm = 'Zed ' || lotnum_fam_cd;"
    "DELETE FROM lotnum_ty_cd;"
    "INSERT INTO lotnum_ty_cd (lotnum_ty_cd, lotnum_fam_cd, lotnum_ty_nm, lotnum_ty_desc, lotnum_std_va, parm_cd, meth_cd, "
    "  lotnum_ty_vld_fg, lotnum_ty_srt_nu) VALUES "
    "  ('ZBASE', 'BASE', 'Zed base', 'Zed base lot', '0.1', '', '', -1, 1),"
    "  ('ZTUR', 'TUR_STD', 'Zed turbidity', 'Zed turbidity standard', '4000', '', '', -1, 1),"
    "  ('ZSPK', 'SPIKE', 'Zed spike', 'Zed spike lot', '5', '', '', -1, 1),"
    "  ('ZACID', 'ACID', 'Zed acid', 'Zed acid preservative', '7.5N', '99159', 'ZM1', -1, 1),"
    "  ('ZBLANK', 'BLANK', 'Zed blank', 'Zed blank water', 'x', '99202', '', -1, 1),"
    "  ('ZPH', 'PH_BUF', 'Zed buffer', 'Zed pH buffer', '7.00', '99212', '', -1, 1),"
    "  ('ZSC', 'SC_STD', 'Zed standard', 'Zed conductance standard', '500', '99220', '', -1, 1),"
    "  ('ZOTH', 'OTHER', 'Zed other', 'Zed other lot', '', '', '', -1, 1),"
    "  ('ZFLT', 'FILTER', 'Zed filter', 'Zed filter lot', '', '99206', '', -1, 1);";

// A program folder of the test's own with a fresh database under the test's names and types.
struct Program {
    // The temporary program folder; the database the tests open lives under it.
    brixtest::TempProgram program;
    Connection db;
    // Builds the database first, then runs the script that renames each family to "Zed <code>" and
    // replaces the types. Tabs then read, for example, "Zed ACID", and each type name is unique to
    // its family.
    Program()
    {
        QVERIFY(program.makeDatabase());
        db = program.db();
        db.execScript(QString::fromLatin1(kOwnNamesAndTypes));
    }
};

// Pure red (255, 0, 0) as the field's base colour is the mark for a refused or invalid entry.
bool red(const QWidget* field)
{
    return field->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

// Loads the list library by the name its caller uses and calls get_lot, which blocks until the
// list closes. The tests see -1 when a lot was chosen and the index written, and 0 when nothing
// was chosen.
int callGetLot(const QString& family, const QString& parm, int* index)
{
    brix::Library lirrow(QStringLiteral("Lirrow.dll"), QStringLiteral("Unable to Load Lirrow DLL"));
    return lirrow.entry<get_lot_t>("get_lot")(family, parm, index);
}

// mid(4) strips "qel_" to leave the family code, and qel_library_name spells the file name from
// it. The load-failure text names the member as given.
int callAddLot(const QString& library, int* index)
{
    brix::Library lib(qel_library_name(library.mid(4)), QStringLiteral("Unable to Load ") + library);
    return lib.entry<add_lot_num_t>("add_lot_num")(index);
}

// Opens the member's entry form on a stored lot by its id, the same way callAddLot finds the
// library.
int callEditLot(const QString& library, int index)
{
    brix::Library lib(qel_library_name(library.mid(4)), QStringLiteral("Unable to Load ") + library);
    return lib.entry<edit_lot_num_t>("edit_lot_num")(index);
}

// Runs get_lot with the list answered by `act`, which must close it.
int withLotList(const QString& family, const QString& parm, int* index, std::function<void(const LotList&)> act)
{
    // The handler has to be registered before get_lot opens its modal window, because the call
    // does not return until that window closes. act is captured by value and must close the list,
    // or the call never returns.
    brixtest::onModal(QStringLiteral("Tselectlotsform"), [act](QWidget* w) { act(LotList{w}); });
    return callGetLot(family, parm, index);
}

}  // namespace

class TestLots : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function: it drops any message answerer a test installed and closes
    // every database connection, so the next temporary program opens fresh.
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // Each library loads by the name its caller spells and has its entries.
    void librariesExportTheirEntries_data()
    {
        QTest::addColumn<QString>("spelled");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Lirrow") << "Lirrow.dll" << QStringList{"get_lot"};
        // One row per member. The data function itself checks that the member's spelled name
        // round-trips.
        for (const QString& member : kMembers) {
            // The list spells a member from the family code as stored: "qel_" + code, lower-cased.
            const QString spelled = qel_library_name(member.mid(4).toUpper());
            // For example, "qel_ph_buf" goes through mid(4) to "ph_buf", then toUpper to "PH_BUF",
            // and qel_library_name must give back "qel_ph_buf.dll".
            QCOMPARE(spelled, member + QStringLiteral(".dll"));
            QTest::newRow(qPrintable(member)) << spelled << QStringList{"add_lot_num", "edit_lot_num"};
        }
    }
    void librariesExportTheirEntries()
    {
        QFETCH(QString, spelled);
        QFETCH(QStringList, entries);
        // Loads the library, then looks each entry name up as a symbol; a missing symbol fails the
        // row, with the entry's name as the message.
        brix::Library lib(spelled, QStringLiteral("Unable to Load ") + spelled);
        for (const QString& e : entries)
            QVERIFY2(lib.symbol(e.toLatin1().constData()) != nullptr, qPrintable(e));
    }

    void tabSets_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("tabs");
        // "All" comes first, then every valid family by its name in alphabetical order.
        const QStringList all{"All",       "Zed ACID",   "Zed BASE",  "Zed BLANK",  "Zed FILTER",
                              "Zed OTHER", "Zed PH_BUF", "Zed SC_STD", "Zed SPIKE", "Zed TUR_STD"};
        QTest::newRow("empty: every valid family by name") << "" << all;
        QTest::newRow("unknown family: as empty") << "NOPE" << all;
        QTest::newRow("family: its own tab") << "ACID" << QStringList{"Zed ACID"};
        // " tur_std " matches TUR_STD only once it is trimmed and compared without regard to case.
        QTest::newRow("family trimmed, any case") << " tur_std " << QStringList{"Zed TUR_STD"};
    }
    void tabSets()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, tabs);
        Program p;
        QStringList seen;
        int index = 0;
        // The list is only opened, read and cancelled, so the tab bar is checked exactly as it
        // stands on opening.
        withLotList(family, QString(), &index, [&](const LotList& l) {
            seen = l.tabTexts();
            l.click("btcancel");
        });
        QCOMPARE(seen, tabs);
    }

    // Which lots are listed, and in which order: by family code, the latest expiry first.
    void listFilter_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("parm");
        QTest::addColumn<bool>("favoritesOnly");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("listed");
        // Within ACID the latest expiry comes first: a-null (2027), a2 (2026), a1 (2025). a-nofav
        // has no expiry and is no favourite, so it shows only when all lots are listed, after the
        // dated ones.
        const QStringList acidFavs{"a-null", "a2", "a1"};
        // a-null has no code, yet it is listed because an empty code filter drops nothing.
        QTest::newRow("all favourites, no code listed too")
            << "" << "" << true << "" << acidFavs + QStringList{"b1", "p1"};
        QTest::newRow("all lots") << "" << "" << false << "" << QStringList{"a-null", "a2", "a1", "a-nofav", "b1", "p1"};
        QTest::newRow("one family") << "ACID" << "" << true << "" << acidFavs;
        // "9915" is contained in "99159". a-null has no code, so the code filter drops it.
        QTest::newRow("code contained, family") << "ACID" << "9915" << true << "" << QStringList{"a2", "a1"};
        QTest::newRow("code contained anywhere") << "" << "159" << true << "" << QStringList{"a2", "a1"};
        // " 99 " is trimmed to "99", which is contained in 99159, 99200 and 99211, so lots of
        // three families are listed.
        QTest::newRow("code shared by families") << "" << " 99 " << true << "" << QStringList{"a2", "a1", "b1", "p1"};
        // Taken as SQL LIKE wildcards, "_" and "%" would match every coded lot; the empty result
        // shows they are matched as plain characters.
        QTest::newRow("wildcards are plain text") << "" << "_" << false << "" << QStringList{};
        QTest::newRow("percent is plain text") << "" << "%" << false << "" << QStringList{};
        // With no family given, the tab narrows the list to one family: among the favourites, only
        // b1 is a blank.
        QTest::newRow("tab of a family") << "" << "" << true << "Zed BLANK" << QStringList{"b1"};
        QTest::newRow("tab of a family, all lots") << "" << "" << false << "Zed ACID"
                                                   << QStringList{"a-null", "a2", "a1", "a-nofav"};
    }
    void listFilter()
    {
        QFETCH(QString, family);
        QFETCH(QString, parm);
        QFETCH(bool, favoritesOnly);
        QFETCH(QString, tab);
        QFETCH(QStringList, listed);
        Program p;
        const Connection& db = p.db;
        // The six lots cover two codes within one family, a lot with no code, and one with neither
        // expiry nor favourite tick, across three families.
        addLot(db, "ACID", "99159", "2025-01-01 00:00:00", -1, "a1");
        addLot(db, "ACID", "99159", "2026-06-01 00:00:00", -1, "a2");
        addLot(db, "ACID", QVariant(), "2027-01-01 00:00:00", -1, "a-null");
        addLot(db, "ACID", "", QVariant(), 0, "a-nofav");
        addLot(db, "PH_BUF", "99211", "2024-01-01 00:00:00", -1, "p1");
        addLot(db, "BLANK", "99200", "2025-01-01 00:00:00", -1, "b1");

        QStringList seen;
        int index = 0;
        withLotList(family, parm, &index, [&](const LotList& l) {
            // "Favorites Only" opens ticked, so one click clears it and lists every lot.
            if (!favoritesOnly)
                l.form->findChild<QAbstractButton*>(QStringLiteral("CBShowFavorite"))->click();
            if (!tab.isEmpty())
                l.tabs()->setCurrentIndex(l.tabTexts().indexOf(tab));
            seen = l.descriptions();
            l.click("btcancel");
        });
        QCOMPARE(seen, listed);
    }

    // A family whose name is kept but which is no longer valid still lists its own lots.
    void invalidFamilyListsItsLots()
    {
        // This uses the shipped family names rather than Program's, which is why the one tab reads
        // "Filter".
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // The family keeps its name but is marked not valid before the list opens.
        db.exec(QStringLiteral("UPDATE lotnum_fam_cd SET lotnum_fam_vld_fg = 0 WHERE lotnum_fam_cd = 'FILTER'"));
        addLot(db, "FILTER", "99206", QVariant(), -1, "f1");
        addLot(db, "ACID", "99159", QVariant(), -1, "a1");
        QStringList seen, tabs;
        int index = 0;
        withLotList("FILTER", "", &index, [&](const LotList& l) {
            tabs = l.tabTexts();
            seen = l.descriptions();
            l.click("btcancel");
        });
        // Asked for that family, the list still shows its tab and its own lot, and none of the
        // ACID lot.
        QCOMPARE(tabs, QStringList{"Filter"});
        QCOMPARE(seen, QStringList{"f1"});
    }

    // The list opens with its first lot current, the focus in the grid and a caption over every
    // column; Enter and a double click choose the current lot, Escape leaves with nothing chosen.
    void listKeys()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // It has the later expiry, so it is row 0 when the list opens.
        const int latest = addLot(db, "ACID", "99159", "2026-01-01 00:00:00", -1, "Nitric acid preservative, 7.5N", "HN-2231");
        addLot(db, "ACID", "99159", "2025-01-01 00:00:00", -1, "older", "HN-1");
        brixtest::MessageRecorder messages;
        QString title, focus;
        int current = -1;
        QStringList captions;
        // A value the list must not touch when Escape leaves with nothing chosen.
        int index = 7;
        QCOMPARE(withLotList("ACID", "", &index, [&](const LotList& l) {
                     title = l.form->windowTitle();
                     // focusWidget can be null, and an empty name then fails the focus check.
                     focus = l.form->focusWidget() ? l.form->focusWidget()->objectName() : QString();
                     current = l.grid()->currentIndex().row();
                     const QHeaderView* header = l.grid()->horizontalHeader();
                     // Hidden sections are skipped, so the captions are those of the visible
                     // columns only.
                     for (int c = 0; c < header->count(); ++c)
                         if (!header->isSectionHidden(c))
                             captions << l.model()->headerData(c, Qt::Horizontal).toString();
                     QTest::keyClick(l.form, Qt::Key_Escape);
                 }),
                 0);
        QCOMPARE(index, 7);
        QCOMPARE(title, QStringLiteral("LOT NUMBERS"));
        QCOMPARE(focus, QStringLiteral("LotNumberGrid"));
        QCOMPARE(current, 0);
        QCOMPARE(captions, (QStringList{"Std. Value", "Prep. Date", "Exp Date", "Man. serial/Lot Num.", "Description",
                                        "Yarb #", "Favorite", "Edit", "Delete"}));

        // Return goes to the focused widget, the grid, and chooses the current row, which on
        // opening is the first: the latest lot.
        QCOMPARE(withLotList("ACID", "", &index,
                             [](const LotList& l) { QTest::keyClick(l.form->focusWidget(), Qt::Key_Return); }),
                 -1);
        QCOMPARE(index, latest);

        index = 7;
        QCOMPARE(withLotList("ACID", "", &index, [](const LotList& l) {
                     // A single click makes row 0 current before the double click chooses it.
                     const QPoint cell = l.grid()->visualRect(l.model()->index(0, l.column("lotnum_desc"))).center();
                     QTest::mouseClick(l.grid()->viewport(), Qt::LeftButton, {}, cell);
                     QTest::mouseDClick(l.grid()->viewport(), Qt::LeftButton, {}, cell);
                 }),
                 -1);
        QCOMPARE(index, latest);
        // None of the three ways of leaving shows a message.
        QCOMPARE(messages.texts(), QStringList{});
    }

    // A lot is edited and deleted from the keyboard alone: F2, and Enter, Space or Ctrl+Enter on the
    // Edit cell, open its entry form; Delete, and Enter or Space on the Delete cell, ask the Delete
    // cell's question (No keeps the lot, Yes deletes it). The list stays open.
    void rowButtonsFromTheKeyboard_data()
    {
        // The helper supplies the rows: the cell, the key, its modifiers, and whether the key
        // edits or deletes.
        brixtest::rowButtonKeyRows(QStringLiteral("lotnum_desc"), QStringLiteral("bteditcolumn"), QStringLiteral("btdelentry"));
    }
    void rowButtonsFromTheKeyboard()
    {
        QFETCH(QString, cell);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, edits);
        Program p;
        addLot(p.db, "ACID", "99159", "2031-01-01 00:00:00", -1, "first", "A-1");
        const int second = addLot(p.db, "ACID", "99159", "2030-01-01 00:00:00", -1, "second", "A-2");
        brixtest::MessageRecorder messages(QMessageBox::No);
        QString editedSerial;
        QStringList afterNo, afterYes;
        bool listStillOpen = false;
        int index = 0;
        withLotList("ACID", "", &index, [&](const LotList& l) {
            // Focus and the current cell are set again before each press, because after a delete
            // the list is read again and stands on its first row.
            const auto press = [&] {
                l.grid()->setFocus();
                l.grid()->setCurrentIndex(l.model()->index(l.rowOf(second), l.column(cell.toLatin1().constData())));
                QTest::keyClick(l.grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            };
            if (edits) {
                // The edit form is modal and the key press blocks until it closes, so its handler
                // has to be in place before the press.
                brixtest::onModal(QStringLiteral("Taddacidform"), [&](QWidget* w) {
                    editedSerial = LotForm{w}.edit("lotnum_ser_no")->text();
                    LotForm{w}.click("btClose");
                });
                press();
            } else {
                // The first answer is the recorder's No, which keeps the lot; the answer then
                // changes to Yes and the same key deletes it.
                press();
                afterNo = l.descriptions();
                messages.setAnswer(QMessageBox::Yes);
                press();
                afterYes = l.descriptions();
            }
            listStillOpen = l.form->isVisible();
            l.click("btcancel");
        });
        QVERIFY(listStillOpen);
        if (edits) {
            QCOMPARE(editedSerial, QStringLiteral("A-2"));
            QCOMPARE(messages.texts(), QStringList{});
        } else {
            // The question is "delete entry : " followed by the description, a space and the
            // serial; it is asked once for each press.
            QCOMPARE(messages.texts(), (QStringList{"delete entry : second A-2", "delete entry : second A-2"}));
            // No is the default button, so Enter on the question keeps the lot.
            QCOMPARE(messages.messages.first().defaultButton, QMessageBox::No);
            QCOMPARE(afterNo, (QStringList{"first", "second"}));
            QCOMPARE(afterYes, QStringList{"first"});
            // Gone from the database, not only from the list.
            QVERIFY(!lotValue(p.db, second, "lotnum_desc").isValid());
        }
    }

    // A database that cannot be opened is told once, not once for the tabs and again for the lots.
    void unreadableDatabaseIsToldOnce()
    {
        brixtest::TempProgram program;  // no database made
        brixtest::MessageRecorder messages;
        int index = 3;
        QStringList listed;
        // With nothing chosen the call returns 0, and the list opens empty.
        QCOMPARE(withLotList("", "", &index, [&](const LotList& l) {
                     listed = l.descriptions();
                     l.click("btcancel");
                 }),
                 0);
        QCOMPARE(listed, QStringList{});
        // Exactly one message, an error, although both the tabs and the lots read the database.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, brix::ui::MsgKind::Error);
    }

    void selectReturnsTheLot()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        addLot(db, "ACID", "99159", "2025-01-01 00:00:00", -1, "a1");
        // a2 has the older expiry, so it is row 1; picking a row other than the first shows that
        // Select takes the current row.
        const int a2 = addLot(db, "ACID", "99159", "2024-01-01 00:00:00", -1, "a2");
        int index = 777;
        const int result = withLotList("ACID", "", &index, [&](const LotList& l) {
            l.grid()->setCurrentIndex(l.model()->index(l.rowOf(a2), l.column("lotnum_desc")));
            l.click("btSelectLotNum");
        });
        QCOMPARE(result, -1);
        QCOMPARE(index, a2);

        index = 777;
        // Cancel returns 0 and leaves the index as it was.
        QCOMPARE(withLotList("ACID", "", &index, [&](const LotList& l) { l.click("btcancel"); }), 0);
        QCOMPARE(index, 777);
    }

    void selectOnAnEmptyListReturnsZero()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        addLot(program.db(), "ACID", "99159", QVariant(), -1, "a1");
        int index = 4242;
        // No lot's code contains "55555", so the list opens empty, and Select then returns 0
        // without writing the index.
        const int result = withLotList("ACID", "55555", &index, [&](const LotList& l) {
            QCOMPARE(l.model()->rowCount(), 0);
            l.click("btSelectLotNum");
        });
        QCOMPARE(result, 0);
        QCOMPARE(index, 4242);
    }

    // The per-family table: what a member stores for a chosen type.
    void perFamilyTable_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<bool>("offersOther");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("parm");
        const QVariant none;
        // Columns: the member, its form class, the form caption, the type label, whether "Other"
        // is offered, the type to choose, then the family, type code, value and code expected in
        // the stored row.
        QTest::newRow("base type") << "qel_base" << "TaddBASEform" << "ADD BASE LOT NUMBER" << "Type" << true
                                   << "Zed base" << "BASE" << "ZBASE" << QVariant("0.1") << "";
        // Choosing "Other" stores the OTHER family, the type code "Other Lot" and the value typed,
        // not the type table's values.
        QTest::newRow("base other") << "qel_base" << "TaddBASEform" << "ADD BASE LOT NUMBER" << "Type" << true
                                    << "Other" << "OTHER" << "Other Lot" << QVariant("typed") << "";
        QTest::newRow("turbidity") << "qel_tur_std" << "TaddTUR_STDform" << "ADD TURBIDITY STANDARD LOT NUMBER" << "Type"
                                   << false << "Zed turbidity" << "TUR_STD" << "ZTUR" << QVariant("4000") << "";
        // A spike stores no value at all, so the stored value is null rather than empty.
        QTest::newRow("spike: no value") << "qel_spike" << "TaddSpikeform" << "ADD SPIKE  LOT NUMBER" << "Type" << false
                                         << "Zed spike" << "SPIKE" << "ZSPK" << none << "";
        QTest::newRow("acid type") << "qel_acid" << "Taddacidform" << "ADD ACID  LOT NUMBER" << "Acid Type" << true
                                   << "Zed acid" << "ACID" << "ZACID" << QVariant("7.5N") << "99159";
        // On the acid form the "Other" type code is stored as "OTHER", unlike the base form's
        // "Other Lot".
        QTest::newRow("acid other") << "qel_acid" << "Taddacidform" << "ADD ACID  LOT NUMBER" << "Acid Type" << true
                                    << "Other" << "OTHER" << "OTHER" << QVariant("typed") << "";
        // The blank type's table value is "x", yet the form stores "-".
        QTest::newRow("blank writes a dash") << "qel_blank" << "TaddBLANKform" << "ADD BLANK WATER LOT NUMBER" << "Type"
                                             << true << "Zed blank" << "BLANK" << "ZBLANK" << QVariant("-") << "99202";
        QTest::newRow("ph buffer") << "qel_ph_buf" << "TaddPH_BUFform" << "ADD pH BUFFER LOT NUMBER" << "Buffer Type"
                                   << true << "Zed buffer" << "PH_BUF" << "ZPH" << QVariant("7.00") << "99212";
        QTest::newRow("conductance") << "qel_sc_std" << "TaddSC_STDform" << "ADD CONDUCTANCE STANDARD  LOT NUMBER"
                                     << "Standard Type" << true << "Zed standard" << "SC_STD" << "ZSC"
                                     << QVariant("500") << "99220";
        // An empty table value is stored as an empty text, not as null.
        QTest::newRow("other type") << "qel_other" << "TaddOTHERform" << "ADD OTHER LOT NUMBER" << "Type" << true
                                    << "Zed other" << "OTHER" << "ZOTH" << QVariant("") << "";
        QTest::newRow("other other") << "qel_other" << "TaddOTHERform" << "ADD OTHER LOT NUMBER" << "Type" << true
                                     << "Other" << "OTHER" << "OTHER" << QVariant("typed") << "";
        QTest::newRow("filter: no value") << "qel_filter" << "TaddFilterform" << "ADD FILTER LOT NUMBER" << "Filter Type"
                                          << true << "Zed filter" << "FILTER" << "ZFLT" << none << "99206";
    }
    void perFamilyTable()
    {
        QFETCH(QString, member);
        QFETCH(QString, formClass);
        QFETCH(QString, caption);
        QFETCH(QString, typeLabel);
        QFETCH(bool, offersOther);
        QFETCH(QString, type);
        QFETCH(QString, family);
        QFETCH(QString, typeCode);
        QFETCH(QVariant, value);
        QFETCH(QString, parm);
        Program p;
        brixtest::MessageRecorder messages;

        QString seenCaption, seenLabel;
        QStringList items;
        bool savedAndClosable = false;
        // add_lot_num blocks while its form is open, so the handler is registered before the call.
        brixtest::onModal(formClass, [&](QWidget* w) {
            const LotForm f{w};
            seenCaption = w->windowTitle();
            // The '&' marking the label's mnemonic is removed before comparing.
            seenLabel = w->findChild<QLabel*>(QStringLiteral("lbl_lotnum_ty_nm"))->text().remove(QLatin1Char('&'));
            items = f.items();
            f.choose(type);
            // Choosing a type may already fill the description from the type; a text is typed only
            // when it is still empty, so the save is not refused.
            if (f.edit("lotnum_desc")->text().isEmpty())
                f.edit("lotnum_desc")->setText(QStringLiteral("typed description"));
            // A value is typed only for "Other", and only where the form shows the value field.
            if (f.edit("lotnum_std_va")->isVisibleTo(w) && type == QLatin1String("Other"))
                f.edit("lotnum_std_va")->setText(QStringLiteral(" typed "));
            // The serial is typed with blanks around it, and the stored "LOT-1" shows it is
            // trimmed.
            f.edit("lotnum_ser_no")->setText(QStringLiteral(" LOT-1 "));
            f.click("btSave");
            // A successful save leaves the editing state.
            savedAndClosable = !f.editing();
            f.click("btClose");
        });
        int index = 0;
        // Closing after a save returns -1 and writes the new lot's id.
        QCOMPARE(callAddLot(member, &index), -1);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenLabel, typeLabel);
        QCOMPARE(items.contains(QStringLiteral("Other")), offersOther);
        QVERIFY(savedAndClosable);
        QVERIFY(index > 0);
        const Connection& db = p.db;
        QCOMPARE(lotCount(db), 1);
        QCOMPARE(lotValue(db, index, "lotnum_fam_cd").toString(), family);
        QCOMPARE(lotValue(db, index, "lotnum_ty_cd").toString(), typeCode);
        QCOMPARE(lotValue(db, index, "lotnum_ty_nm").toString(), type);
        const QVariant stored = lotValue(db, index, "lotnum_std_va");
        // Null must match null: a spike or filter row stores no value, while the other rows must
        // store exactly the text expected.
        QCOMPARE(stored.isNull(), value.isNull());
        if (!value.isNull())
            QCOMPARE(stored.toString(), value.toString());
        QCOMPARE(lotValue(db, index, "parm_cd").toString(), parm);
        QCOMPARE(lotValue(db, index, "lotnum_ser_no").toString(), QStringLiteral("LOT-1"));
        // A lot added through a form is stored as a favourite.
        QCOMPARE(lotValue(db, index, "favorite").toInt(), -1);
    }

    // Every label of a lot entry form leads by its key to its field, the captions a family gives its
    // fields included, and no two controls answer one letter.
    void entryKeysReachTheirFields_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("formClass");
        QTest::newRow("acid") << "qel_acid" << "Taddacidform";
        QTest::newRow("filter") << "qel_filter" << "TaddFilterform";
        QTest::newRow("other") << "qel_other" << "TaddOTHERform";
    }
    void entryKeysReachTheirFields()
    {
        QFETCH(QString, member);
        QFETCH(QString, formClass);
        Program p;
        brixtest::MessageRecorder messages;
        QStringList problems;
        QString typeField;
        brixtest::onModal(formClass, [&](QWidget* w) {
            const LotForm f{w};
            // Lists both letter clashes between controls and labels whose key does not reach their
            // field.
            problems = brixtest::mnemonicClashes(w) + brixtest::labelKeyProblems(w);
            // The widget focused after Alt with the type label's letter must be the type chooser.
            typeField = brixtest::focusAfterAlt(w, QKeySequence::mnemonic(w->findChild<QLabel*>(QStringLiteral("lbl_lotnum_ty_nm"))->text()));
            brixtest::keepShotsOpenAndSmallest(w, QStringLiteral("lot-entry-keys-") + member);
            f.click("btClose");
        });
        int index = 0;
        // The result is not checked; the form was closed with CLOSE before anything was saved.
        callAddLot(member, &index);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(typeField, QStringLiteral("lotnum_ty_nm"));
    }

    // A type is looked up among the member's own family even when another family has one of that name.
    void typeDefaultsComeFromTheOwnFamily()
    {
        Program p;
        // Adds an OTHER-family type with the same name as the ACID family's type. Saving on the
        // OTHER form must take this row's code, description and value, and its empty code rather
        // than 99159.
        p.db.exec(QStringLiteral(
            "INSERT INTO lotnum_ty_cd (lotnum_ty_cd, lotnum_fam_cd, lotnum_ty_nm, lotnum_ty_desc, lotnum_std_va, parm_cd, "
            "meth_cd, lotnum_ty_vld_fg, lotnum_ty_srt_nu) VALUES ('OTH_ACID', 'OTHER', 'Zed acid', 'Acid, other use', "
            "'7.5', '', '', -1, 99)"));
        brixtest::onModal(QStringLiteral("TaddOTHERform"), [&](QWidget* w) {
            const LotForm f{w};
            f.choose(QStringLiteral("Zed acid"));
            f.click("btSave");
            f.click("btClose");
        });
        int index = 0;
        QCOMPARE(callAddLot(QStringLiteral("qel_other"), &index), -1);
        QCOMPARE(lotValue(p.db, index, "lotnum_ty_cd").toString(), QStringLiteral("OTH_ACID"));
        QCOMPARE(lotValue(p.db, index, "lotnum_desc").toString(), QStringLiteral("Acid, other use"));
        QCOMPARE(lotValue(p.db, index, "lotnum_std_va").toString(), QStringLiteral("7.5"));
        QCOMPARE(lotValue(p.db, index, "parm_cd").toString(), QString());
    }

    void checkMessages_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("nationalLot");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("message");
        // Each reason is a line starting " ERROR - ". The order is description, type, then the
        // national lot number, then the expiry, and the type's label follows the family.
        QTest::newRow("description and type blank")
            << "qel_acid" << "Taddacidform" << "" << "" << "" << ""
            << " ERROR - \"Description\" cannot be blank.\n ERROR - \"Acid Type\" cannot be blank, please choose an option.";
        // A description of blanks alone counts as blank.
        QTest::newRow("description blanks only") << "qel_ph_buf" << "TaddPH_BUFform" << "Zed buffer" << "   " << "" << ""
                                                  << " ERROR - \"Description\" cannot be blank.";
        QTest::newRow("type blank, family label")
            << "qel_filter" << "TaddFilterform" << "" << "filter" << "" << ""
            << " ERROR - \"Filter Type\" cannot be blank, please choose an option.";
        // Four digits, where five are required.
        QTest::newRow("national lot number not five digits")
            << "qel_base" << "TaddBASEform" << "Zed base" << "x" << "1234" << ""
            << " ERROR - \"Yarb-I Lot Number\" must be five digits.";
        QTest::newRow("expiry not a date") << "qel_sc_std" << "TaddSC_STDform" << "Zed standard" << "x" << ""
                                           << "13/45/2024" << " ERROR - \"Zell Expiration Date\" is not a date (mm/dd/yyyy).";
        // All four reasons come in one message, one line each, in the fixed order.
        QTest::newRow("every reason, one a line")
            << "qel_acid" << "Taddacidform" << "" << "" << "12" << "2/30/2024"
            << " ERROR - \"Description\" cannot be blank.\n ERROR - \"Acid Type\" cannot be blank, please choose an option.\n"
               " ERROR - \"Yarb-I Lot Number\" must be five digits.\n"
               " ERROR - \"Zell Expiration Date\" is not a date (mm/dd/yyyy).";
    }
    void checkMessages()
    {
        QFETCH(QString, member);
        QFETCH(QString, formClass);
        QFETCH(QString, type);
        QFETCH(QString, description);
        QFETCH(QString, nationalLot);
        QFETCH(QString, expiry);
        QFETCH(QString, message);
        Program p;
        brixtest::MessageRecorder messages;
        bool stillOpen = false, descRed = false;
        brixtest::onModal(formClass, [&](QWidget* w) {
            const LotForm f{w};
            // With no type given the chooser is left as it opened, so the blank-type reason is
            // raised.
            if (!type.isEmpty())
                f.choose(type);
            f.edit("lotnum_desc")->setText(description);
            f.edit("lotnum_yarb_id_no")->setText(nationalLot);
            f.date("lotnum_exp_dt")->setText(expiry);
            // A serial is always typed, so only the row's own fields can cause a refusal.
            f.edit("lotnum_ser_no")->setText(QStringLiteral("S"));
            f.click("btSave");
            // A refused save keeps the form open and still editing.
            stillOpen = w->isVisible() && f.editing();
            descRed = red(f.edit("lotnum_desc"));
            f.click("btcancel");  // a new lot: let go at once, entries typed or not
        });
        int index = 99;
        // The lot was never stored, so the call returns 0 and leaves the index as it was.
        QCOMPARE(callAddLot(member, &index), 0);
        QCOMPARE(index, 99);
        QCOMPARE(messages.texts(), (QStringList{message}));
        QCOMPARE(messages.messages.first().kind, brix::ui::MsgKind::Error);
        QVERIFY(stillOpen);
        // The description is marked red exactly when its text is blank once trimmed.
        QCOMPARE(descRed, description.trimmed().isEmpty());
        QCOMPARE(lotCount(p.db), 0);
    }

    // A date field takes only the characters of a date and is marked red as soon as its text is no date,
    // before any save; a valid date or nothing is not marked. Required fields are yellow until a save
    // finds them blank.
    void fieldMarks_data()
    {
        // Columns: the field's object name, the keys typed, the text the field then shows, and
        // whether it is marked red.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("marked");
        QTest::newRow("preparation date, no date") << "lotnum_prep_dt" << "13/45/2024" << "13/45/2024" << true;
        // Half a date is already marked, since the mark follows each key.
        QTest::newRow("preparation date, half typed") << "lotnum_prep_dt" << "01/0" << "01/0" << true;
        QTest::newRow("preparation date, a date") << "lotnum_prep_dt" << "01/02/2023" << "01/02/2023" << false;
        // Letters are dropped as they are typed, so "1x2/3y/20z24" shows "12/3/2024", which is a
        // date and is not marked.
        QTest::newRow("preparation date, letters refused") << "lotnum_prep_dt" << "1x2/3y/20z24" << "12/3/2024" << false;
        // An expiry with a time of day is accepted as a date.
        QTest::newRow("expiry date with a time") << "lotnum_exp_dt" << "3/15/2024 14:30" << "3/15/2024 14:30" << false;
        // The lot number field is marked while it has fewer than five digits.
        QTest::newRow("national lot number, four digits") << "lotnum_yarb_id_no" << "1234" << "1234" << true;
        QTest::newRow("national lot number, five digits") << "lotnum_yarb_id_no" << "12345" << "12345" << false;
    }
    void fieldMarks()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, marked);
        Program p;
        brixtest::MessageRecorder messages;
        QString text;
        bool isRed = false, descYellow = false, descRedAfterSave = false;
        brixtest::onModal(QStringLiteral("TaddBASEform"), [&](QWidget* w) {
            const LotForm f{w};
            // Light yellow (255, 255, 128) marks a required field before any save.
            descYellow = f.edit("lotnum_desc")->palette().color(QPalette::Base) == QColor(255, 255, 128);
            // A date field is a ButtonEdit, and the keys go to its inner line edit; the others are
            // plain line edits.
            QLineEdit* edit = f.edit(qPrintable(field));
            if (!edit)
                edit = f.date(qPrintable(field))->lineEdit();
            // keyClicks types one character at a time, so the field's character filter and live
            // marking both act.
            QTest::keyClicks(edit, typed);
            text = edit->text();
            isRed = edit->palette().color(QPalette::Base) == QColor(255, 0, 0);
            // Saving with the description still empty turns it from yellow to red.
            f.click("btSave");
            descRedAfterSave = red(f.edit("lotnum_desc"));
            messages.setAnswer(QMessageBox::Yes);
            f.click("btcancel");
        });
        int index = 0;
        // Cancel on this form returns 0, and no lot is stored.
        QCOMPARE(callAddLot(QStringLiteral("qel_base"), &index), 0);
        QCOMPARE(text, shown);
        QCOMPARE(isRed, marked);
        QVERIFY(descYellow);
        QVERIFY(descRedAfterSave);
        QCOMPARE(lotCount(p.db), 0);
    }

    // Escape and the title bar change nothing, with entries unsaved or all stored: no question, the form
    // stays; a date with a time is stored as the day; a second save edits the same row; CLOSE returns the
    // new lot.
    void entryFormCloseAndSaveRules()
    {
        Program p;
        brixtest::MessageRecorder messages(QMessageBox::No);
        int rowsAfterFirstSave = -1;
        bool refusedWhileChanged = false, refusedAgain = false;
        brixtest::onModal(QStringLiteral("Taddacidform"), [&](QWidget* w) {
            const LotForm f{w};
            // A freshly opened form has nothing to save.
            QVERIFY(!f.editing());
            f.choose(QStringLiteral("Zed acid"));
            // Choosing a type starts editing and fills the description from the type's own
            // description.
            QVERIFY(f.editing());
            QCOMPARE(f.edit("lotnum_desc")->text(), QStringLiteral("Zed acid preservative"));
            f.date("lotnum_exp_dt")->setText(QStringLiteral("3/15/2024 14:30"));
            f.date("lotnum_prep_dt")->setText(QStringLiteral("01/02/2023"));
            // Neither Escape nor the window's close request ends the form while there are unsaved
            // changes.
            QTest::keyClick(w, Qt::Key_Escape);
            w->close();
            refusedWhileChanged = w->isVisible();
            f.click("btSave");
            QVERIFY(!f.editing());
            // The first save inserts the row.
            rowsAfterFirstSave = lotCount(p.db);
            f.edit("lotnum_desc")->setText(QStringLiteral("second save"));
            QTest::keyClick(w, Qt::Key_Escape);  // unsaved changes again
            refusedAgain = w->isVisible();
            // The second save updates the same row, so the count stays at one.
            f.click("btSave");
            QTest::keyClick(w, Qt::Key_Escape);  // nothing left to save: still only CLOSE closes
            w->close();
            // Once everything is saved, Escape and the close request still leave the form open.
            refusedAgain = refusedAgain && w->isVisible();
            f.click("btClose");
        });
        int index = 0;
        // CLOSE returns -1 and writes the new lot's id.
        QCOMPARE(callAddLot(QStringLiteral("qel_acid"), &index), -1);
        QVERIFY(refusedWhileChanged);
        QVERIFY(refusedAgain);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(rowsAfterFirstSave, 1);
        QCOMPARE(lotCount(p.db), 1);
        // The time 14:30 is dropped and the day is stored at midnight.
        QCOMPARE(lotValue(p.db, index, "lotnum_exp_dt").toString(), QStringLiteral("2024-03-15 00:00:00"));
        QCOMPARE(lotValue(p.db, index, "lotnum_prep_dt").toString(), QStringLiteral("2023-01-02 00:00:00"));
        QCOMPARE(lotValue(p.db, index, "lotnum_desc").toString(), QStringLiteral("second save"));
        QCOMPARE(lotValue(p.db, index, "lotnum_fam_cd").toString(), QStringLiteral("ACID"));

        // Closed before anything was saved: -1 with key 0, as the list expects.
        brixtest::onModal(QStringLiteral("Taddacidform"), [](QWidget* w) { LotForm{w}.click("btClose"); });
        // Starting from 55 shows that the index really is written with 0.
        index = 55;
        QCOMPARE(callAddLot(QStringLiteral("qel_acid"), &index), -1);
        QCOMPARE(index, 0);
    }

    // A standard value the forms later read as a number follows the number rule: a text that is none is
    // marked at once, and Save names the field and refuses, storing nothing and keeping what was typed.
    // An acid's normality ("7.5N") is no number and is kept as typed.
    void standardValueNumberRule_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: stored
        QTest::addColumn<QString>("stored");
        // The refusal names the family's own label for the value field.
        const QString sc = QStringLiteral(" ERROR - \"Standard Value\" is not a number.");
        // A comma is no decimal point here, so "3,5" is refused and the stored 500 stays.
        QTest::newRow("comma") << "SC_STD" << "TaddSC_STDform" << "3,5" << sc << "500";
        QTest::newRow("comma and letter") << "SC_STD" << "TaddSC_STDform" << "5,0x" << sc << "500";
        QTest::newRow("point and letter") << "SC_STD" << "TaddSC_STDform" << "12.x" << sc << "500";
        QTest::newRow("letters and two points") << "SC_STD" << "TaddSC_STDform" << "abc12..5" << sc << "500";
        // An exponent is accepted and stored as typed.
        QTest::newRow("exponent") << "SC_STD" << "TaddSC_STDform" << "1e3" << "" << "1e3";
        // Blanks around a number are trimmed before storing.
        QTest::newRow("blanks around") << "SC_STD" << "TaddSC_STDform" << " 7.1 " << "" << "7.1";
        // An empty value is not refused, and it is stored empty.
        QTest::newRow("empty") << "SC_STD" << "TaddSC_STDform" << "" << "" << "";
        QTest::newRow("pH buffer") << "PH_BUF" << "TaddPH_BUFform" << "7,00" << " ERROR - \"Buffer Value\" is not a number."
                                   << "500";
        QTest::newRow("turbidity") << "TUR_STD" << "TaddTUR_STDform" << "40 NTU"
                                   << " ERROR - \"Concentration\" is not a number." << "500";
        // Acid values are not held to the number rule.
        QTest::newRow("acid normality") << "ACID" << "Taddacidform" << "7.5N" << "" << "7.5N";
    }
    void standardValueNumberRule()
    {
        QFETCH(QString, family);
        QFETCH(QString, formClass);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        Program p;
        // Each row edits a stored lot of its family whose value is 500, which a refused save must
        // leave untouched.
        p.db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_ty_nm, lotnum_desc, lotnum_std_va, favorite) "
                                 "VALUES (:f, 'Zed', 'a lot', '500', -1)"),
                  {{"f", family}});
        const int id = int(p.db.lastInsertId());
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        bool markedAtOnce = false, keptOpen = false, markedAfterSave = false;
        QString shownAfterSave;
        brixtest::onModal(formClass, [&](QWidget* w) {
            const LotForm f{w};
            QLineEdit* value = f.edit("lotnum_std_va");
            // The field is cleared, then typed into key by key, so the live mark is tested before
            // any save.
            value->clear();
            QTest::keyClicks(value, typed);
            markedAtOnce = red(value);
            f.click("btSave");
            keptOpen = w->isVisible() && f.editing();
            markedAfterSave = red(value);
            shownAfterSave = value->text();
            QTest::keyClick(w, Qt::Key_Escape);  // changes nothing, refused save or not
            // A form that will not close is ended here, so the test fails instead of hanging.
            if (w->isVisible())
                static_cast<QDialog*>(w)->done(QDialog::Rejected);
        });
        // The family is lower-cased to spell the member, for example "SC_STD" to "qel_sc_std".
        callEditLot(QStringLiteral("qel_") + family.toLower(), id);
        const bool refused = !refusal.isEmpty();
        QCOMPARE(markedAtOnce, refused);
        QCOMPARE(markedAfterSave, refused);
        QCOMPARE(keptOpen, refused);
        // A refused save keeps exactly the text that was typed.
        QCOMPARE(shownAfterSave, typed);
        QCOMPARE(messages.texts(), refused ? QStringList{refusal} : QStringList{});
        QCOMPARE(lotValue(p.db, id, "lotnum_std_va").toString(), stored);
    }

    // Escape and the title bar change nothing, whether something was typed or not, on a stored lot and on
    // a new one: no question, the form stays with what was typed, nothing is stored.
    void escapeAndTitleBarChangeNothing_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        // A stored lot keeps the family form's caption, "ADD ...", as the earlier Windows release showed it.
        const QString caption = QStringLiteral("ADD CONDUCTANCE STANDARD  LOT NUMBER");
        QTest::newRow("editing, nothing changed") << true << "" << caption;
        QTest::newRow("editing, changed") << true << "x" << caption;
        QTest::newRow("adding, nothing typed") << false << "" << caption;
        QTest::newRow("adding, typed") << false << "x" << caption;
    }
    void escapeAndTitleBarChangeNothing()
    {
        QFETCH(bool, editing);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        Program p;
        // The stored lot exists in every row, so the count of one shows that a new lot typed into
        // was not stored.
        p.db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_ty_nm, lotnum_desc, lotnum_std_va, favorite) "
                                 "VALUES ('SC_STD', 'Zed standard', 'a lot', '500', -1)"));
        const int id = int(p.db.lastInsertId());
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        QString seenTitle, keptText;
        bool openAfterEscape = false, openAfterTitleBar = false;
        brixtest::onModal(QStringLiteral("TaddSC_STDform"), [&](QWidget* w) {
            const LotForm f{w};
            seenTitle = w->windowTitle();
            // Typing an empty string sends no keys, which leaves those rows unchanged.
            QTest::keyClicks(f.edit("lotnum_desc"), typed);
            QTest::keyClick(w, Qt::Key_Escape);
            openAfterEscape = w->isVisible();
            w->close();
            openAfterTitleBar = w->isVisible();
            keptText = f.edit("lotnum_desc")->text();
            if (w->isVisible())  // a form that will not go fails the test instead of hanging it
                static_cast<QDialog*>(w)->done(QDialog::Rejected);
        });
        int index = 0;
        if (editing)
            callEditLot(QStringLiteral("qel_sc_std"), id);
        else
            callAddLot(QStringLiteral("qel_sc_std"), &index);
        QCOMPARE(seenTitle, title);
        QVERIFY(openAfterEscape);
        QVERIFY(openAfterTitleBar);
        QCOMPARE(messages.texts(), QStringList());
        // When editing, the field starts with the stored "a lot" and the typed text is added at
        // its end; a new lot starts empty.
        QCOMPARE(keptText, (editing ? QStringLiteral("a lot") : QString()) + typed);
        QCOMPARE(lotCount(p.db), 1);
        // The stored description never changes.
        QCOMPARE(lotValue(p.db, id, "lotnum_desc").toString(), QStringLiteral("a lot"));
    }

    // The editor fits the laptop's screen and keeps its size while long texts are typed.
    void editorKeepsItsSizeWhileTyping()
    {
        Program p;
        p.db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_ty_nm, lotnum_desc, lotnum_std_va, favorite) "
                                 "VALUES ('SC_STD', 'Zed standard', 'a lot', '500', -1)"));
        const int id = int(p.db.lastInsertId());
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        QStringList problems;
        brixtest::onModal(QStringLiteral("TaddSC_STDform"), [&](QWidget* w) {
            brixtest::keepShot(w, QStringLiteral("lot-editor-opened"));
            // Collects both the fit of the opened window and any growth while typing into one
            // list.
            problems = brixtest::windowFitProblems(w) + brixtest::growsWhileTyping(w);
            brixtest::keepShot(w, QStringLiteral("lot-editor-typed"));
            // The stored lot is left as it was, since the form is ended without saving.
            static_cast<QDialog*>(w)->done(QDialog::Rejected);
        });
        callEditLot(QStringLiteral("qel_sc_std"), id);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void failedSaveShowsItsErrorAndKeepsTheForm()
    {
        Program p;
        // The trigger aborts every insert with its own message, so the save fails as the database
        // reports it.
        p.db.exec(QStringLiteral("CREATE TRIGGER lots_full BEFORE INSERT ON LU_LotNumber "
                                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
        brixtest::MessageRecorder messages;
        bool keptOpen = false;
        brixtest::onModal(QStringLiteral("TaddPH_BUFform"), [&](QWidget* w) {
            const LotForm f{w};
            f.choose(QStringLiteral("Zed buffer"));
            f.click("btSave");
            // A failed save keeps the form open and in editing.
            keptOpen = w->isVisible() && f.editing();
            messages.setAnswer(QMessageBox::No);
            w->close();  // no save: the title bar changes nothing
            keptOpen = keptOpen && w->isVisible();
            f.click("btcancel");  // a new lot: let go at once
        });
        int index = 8;
        // Nothing was stored, so the call returns 0 and leaves the index at 8.
        QCOMPARE(callAddLot(QStringLiteral("qel_ph_buf"), &index), 0);
        QCOMPARE(index, 8);
        QVERIFY(keptOpen);
        // The refusal only: the title bar asks nothing and a new lot's Cancel lets it go without a question.
        QCOMPARE(messages.messages.size(), 1);
        // The message carries the database's own error text.
        QVERIFY(messages.texts().first().contains(QStringLiteral("the disk is full")));
        QCOMPARE(lotCount(p.db), 0);
    }

    void editLoadsSavesAndCancelsChanges()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // The lot has a type code absent from the shipped types, a description padded with blanks,
        // a value and no favourite tick.
        db.exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_ty_nm, lotnum_ty_cd, lotnum_desc, lotnum_std_va, "
                               "lotnum_ser_no, lotnum_exp_dt, parm_cd, favorite) VALUES ('SPIKE', 'Retired spike', 'SPK_OLD', "
                               "' old spike ', 'keep me', 'S-1', '2026-02-03 00:00:00', '', 0)"));
        const int id = int(db.lastInsertId());
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        QString type, expiry, desc, afterCancel;
        brixtest::onModal(QStringLiteral("TaddSpikeform"), [&](QWidget* w) {
            const LotForm f{w};
            type = f.type()->currentText();
            expiry = f.date("lotnum_exp_dt")->text();
            desc = f.edit("lotnum_desc")->text();
            f.edit("lotnum_desc")->setText(QStringLiteral("changed"));
            f.click("btcancel");  // "Cancel Changes?" Yes: the stored lot again
            afterCancel = f.edit("lotnum_desc")->text();
            // Only the serial is changed before the save, so the other stored fields must come
            // back unchanged.
            f.edit("lotnum_ser_no")->setText(QStringLiteral("S-2"));
            f.click("btSave");
            f.click("btClose");
        });
        QCOMPARE(callEditLot(QStringLiteral("qel_spike"), id), -1);
        QCOMPARE(messages.texts(), QStringList{"Cancel Changes?"});
        QCOMPARE(type, QStringLiteral("Retired spike"));  // a type no longer offered still shows
        // The stored "2026-02-03 00:00:00" is shown as mm/dd/yyyy.
        QCOMPARE(expiry, QStringLiteral("02/03/2026"));
        // The description is shown trimmed of its blanks.
        QCOMPARE(desc, QStringLiteral("old spike"));
        QCOMPARE(afterCancel, QStringLiteral("old spike"));
        QCOMPARE(lotCount(db), 1);
        QCOMPARE(lotValue(db, id, "lotnum_ser_no").toString(), QStringLiteral("S-2"));
        QCOMPARE(lotValue(db, id, "lotnum_ty_cd").toString(), QStringLiteral("SPK_OLD"));
        QCOMPARE(lotValue(db, id, "lotnum_std_va").toString(), QStringLiteral("keep me"));  // a spike has no value
        QCOMPARE(lotValue(db, id, "lotnum_exp_dt").toString(), QStringLiteral("2026-02-03 00:00:00"));
        // The favourite tick stays 0; saving an edited lot does not set it.
        QCOMPARE(lotValue(db, id, "favorite").toInt(), 0);
    }

    // Add Entry: family chooser, the family's entry form, then the list stands on the new lot; after a
    // cancelled entry form it stands where it stood.
    void addFromTheList_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void addFromTheList()
    {
        QFETCH(bool, save);
        Program p;
        const Connection& db = p.db;
        addLot(db, "ACID", "99159", "2025-01-01 00:00:00", -1, "a1");
        // The older expiry makes it the second row, which is made current so a cancelled entry can
        // be shown to return to it.
        const int before = addLot(db, "ACID", "99159", "2024-01-01 00:00:00", -1, "a2");
        brixtest::MessageRecorder messages;
        bool listHidden = false;
        int positioned = 0;
        int index = 0;
        QStringList unfit, stretching;
        const int result = withLotList("ACID", "", &index, [&](const LotList& l) {
            l.grid()->setCurrentIndex(l.model()->index(l.rowOf(before), l.column("lotnum_desc")));
            // Select on the chooser opens the entry form modally, so the entry form's handler has
            // to be registered before Select is clicked. l is captured by value for the nested
            // handler.
            brixtest::onModal(QStringLiteral("Tsel_typeform"), [&, l](QWidget* chooser) {
                auto* types = chooser->findChild<QComboBox*>(QStringLiteral("lotnum_ty_nm"));
                types->setCurrentIndex(types->findText(QStringLiteral("Zed ACID")));
                brixtest::onModal(QStringLiteral("Taddacidform"), [&, l](QWidget* w) {
                    // The list is hidden while the entry form is up.
                    listHidden = !l.form->isVisible();
                    const LotForm f{w};
                    if (save) {
                        f.choose(QStringLiteral("Zed acid"));
                        f.edit("lotnum_ser_no")->setText(QStringLiteral("NEW-1"));
                        f.edit("lotnum_desc")->setText(QStringLiteral("Nitric acid preservative, 7.5N, opened at the north district field office"));
                        f.click("btSave");
                        f.click("btClose");
                    } else {
                        f.click("btcancel");
                    }
                });
                QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btSelect")), Qt::LeftButton);
            });
            // This one click runs the whole chain: the chooser, the entry form, then the list
            // again.
            l.click("btNEW");
            // The list goes on after the entry form: it is the modal window again, not ended by hiding.
            brixtest::onModal(QStringLiteral("Tselectlotsform"), [&](QWidget* again) {
                const LotList back{again};
                positioned = back.currentKey();
                // The new row's long description elides in the column that stretches; the buttons stay in view.
                unfit = brixtest::pickerWidthProblems(again);
                // Collects the captions of the columns set to stretch; only Description may
                // stretch.
                for (int c = 0; c < back.model()->columnCount(); ++c)
                    if (back.grid()->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch)
                        stretching << back.model()->headerData(c, Qt::Horizontal).toString();
                // Select returns whichever lot the list stands on.
                back.click("btSelectLotNum");
            });
        });
        QVERIFY(listHidden);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(result, -1);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
        QCOMPARE(stretching, QStringList{QStringLiteral("Description")});
        if (save) {
            // Ids grow, so the new lot's id is above that of every earlier lot.
            const int added = db.scalar(QStringLiteral("SELECT lotnum_index_va FROM LU_LotNumber WHERE lotnum_ser_no = 'NEW-1'")).toInt();
            QVERIFY(added > before);
            QCOMPARE(positioned, added);
            QCOMPARE(index, added);
        } else {
            QCOMPARE(lotCount(db), 2);
            QCOMPARE(positioned, before);
            QCOMPARE(index, before);
        }
    }

    void familyChooserCancelled()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brixtest::MessageRecorder messages;
        int index = 0;
        withLotList("", "", &index, [&](const LotList& l) {
            // Cancelling the chooser shows " no code selected :" and adds nothing.
            brixtest::onModal(QStringLiteral("Tsel_typeform"), [](QWidget* chooser) {
                QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btCancel")), Qt::LeftButton);
            });
            l.click("btNEW");
            l.click("btcancel");
        });
        QCOMPARE(messages.texts(), QStringList{" no code selected :"});
        QCOMPARE(lotCount(program.db()), 0);
    }

    // Edit goes to the lot's family library; the list shows what it saved.
    void editFromTheList()
    {
        Program p;
        const Connection& db = p.db;
        // The lot's family, not the list's tab, decides that TaddTUR_STDform opens.
        const int id = addLot(db, "TUR_STD", "", QVariant(), -1, "turbid", "T-1");
        QString serialShown;
        int index = 0;
        withLotList("", "", &index, [&](const LotList& l) {
            brixtest::onModal(QStringLiteral("TaddTUR_STDform"), [](QWidget* w) {
                const LotForm f{w};
                f.choose(QStringLiteral("Zed turbidity"));
                f.edit("lotnum_ser_no")->setText(QStringLiteral("T-2"));
                f.click("btSave");
                f.click("btClose");
            });
            l.clickCell(l.rowOf(id), "bteditcolumn");
            // Read back after the form closes, the list already shows the saved serial.
            serialShown = l.model()->value(l.rowOf(id), l.column("lotnum_ser_no")).toString();
            l.click("btcancel");
        });
        QCOMPARE(serialShown, QStringLiteral("T-2"));
        QCOMPARE(lotValue(db, id, "lotnum_ser_no").toString(), QStringLiteral("T-2"));
    }

    // A lot whose family has no entry library: the load failure is shown over the list again.
    void editWithoutAnEntryLibrary_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("message");
        // The family code goes into the library name as it stands, "qel_" + family + ".dll", and
        // the message names that file.
        QTest::newRow("unknown family") << "NOPE" << "Unable to Load qel_NOPE.dll";
        QTest::newRow("family that names a path") << "../Lirrow" << "Unable to Load qel_../Lirrow.dll";
    }
    void editWithoutAnEntryLibrary()
    {
        QFETCH(QString, family);
        QFETCH(QString, message);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int id = addLot(program.db(), family, "", QVariant(), -1, "odd");
        QStringList texts;
        bool visibleAtMessage = false;
        int index = 0;
        withLotList("", "", &index, [&](const LotList& l) {
            // Records every message and whether the list was visible when it was shown, answering
            // Ok; the answerer is cleared right after the click.
            brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
                texts << r.text;
                visibleAtMessage = l.form->isVisible();
                return QMessageBox::Ok;
            });
            l.clickCell(l.rowOf(id), "bteditcolumn");
            brix::ui::MessageBox::setAnswerer({});
            l.click("btcancel");
        });
        QCOMPARE(texts, QStringList{message});
        QVERIFY(visibleAtMessage);
    }

    void deleteAsksAndShowsErrors()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Neither lot has an expiry; the questions tell them apart by description and serial.
        const int keep = addLot(db, "ACID", "", QVariant(), -1, "kept", "K-1");
        const int gone = addLot(db, "ACID", "", QVariant(), -1, "acid lot", "A-7");
        brixtest::MessageRecorder messages(QMessageBox::No);
        QStringList afterNo, afterYes, afterFailure;
        int index = 0;
        withLotList("ACID", "", &index, [&](const LotList& l) {
            l.clickCell(l.rowOf(gone), "btdelentry");
            afterNo = l.descriptions();
            messages.setAnswer(QMessageBox::Yes);
            l.clickCell(l.rowOf(gone), "btdelentry");
            afterYes = l.descriptions();
            // The trigger is created while the list is open, so only the third delete fails.
            db.exec(QStringLiteral("CREATE TRIGGER lots_kept BEFORE DELETE ON LU_LotNumber "
                                   "BEGIN SELECT RAISE(ABORT, 'lot is in use'); END"));
            l.clickCell(l.rowOf(keep), "btdelentry");
            afterFailure = l.descriptions();
            l.click("btcancel");
        });
        QCOMPARE(afterNo, (QStringList{"kept", "acid lot"}));
        QCOMPARE(afterYes, QStringList{"kept"});
        QCOMPARE(afterFailure, QStringList{"kept"});
        // Four messages: the question answered No, the question answered Yes, the question for the
        // kept lot, and its error.
        QCOMPARE(messages.messages.size(), 4);
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("delete entry : acid lot A-7"));
        QCOMPARE(messages.messages.at(2).text, QStringLiteral("delete entry : kept K-1"));
        QCOMPARE(messages.messages.at(3).kind, brix::ui::MsgKind::Error);
        QVERIFY(messages.messages.at(3).text.contains(QStringLiteral("lot is in use")));
        QVERIFY(lotValue(db, keep, "lotnum_desc").isValid());
        QVERIFY(!lotValue(db, gone, "lotnum_desc").isValid());
    }

    // The list read again after another tab, a change of "Favorites Only" or a delete (done or failed)
    // stands on its first lot, whichever lot was current before and though it is still listed.
    void reopenedListStandsOnTheFirstLot_data()
    {
        QTest::addColumn<QString>("tab");     // the tab the lot is picked on
        QTest::addColumn<QString>("lot");     // picked, not the first row
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("after");  // the lots listed afterwards, the first current
        // The lot picked is never the first listed afterwards, so standing on row 0 shows the list
        // moved.
        QTest::newRow("All to a family") << "All" << "acid old" << "tab Zed ACID" << QStringList{"acid new", "acid old"};
        QTest::newRow("a family to All") << "Zed ACID" << "acid old" << "tab All"
                                         << QStringList{"acid new", "acid old", "blank"};
        QTest::newRow("Favorites Only cleared") << "All" << "blank" << "favorites off"
                                                << QStringList{"acid new", "acid old", "blank", "blank, not a favourite"};
        QTest::newRow("Favorites Only ticked") << "All" << "blank" << "favorites off, on"
                                               << QStringList{"acid new", "acid old", "blank"};
        QTest::newRow("delete") << "All" << "acid old" << "delete" << QStringList{"acid new", "blank"};
        // A failed delete still reads the list again, and every lot stays listed.
        QTest::newRow("delete that fails") << "All" << "blank" << "delete fails"
                                           << QStringList{"acid new", "acid old", "blank"};
    }
    void reopenedListStandsOnTheFirstLot()
    {
        QFETCH(QString, tab);
        QFETCH(QString, lot);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        Program p;
        addLot(p.db, "ACID", "", "2025-01-01 00:00:00", -1, "acid new");
        addLot(p.db, "ACID", "", "2024-01-01 00:00:00", -1, "acid old");
        addLot(p.db, "BLANK", "", QVariant(), -1, "blank");
        addLot(p.db, "BLANK", "", QVariant(), 0, "blank, not a favourite");
        // Every delete then fails with the trigger's message.
        if (action == QLatin1String("delete fails"))
            p.db.exec(QStringLiteral("CREATE TRIGGER lots_kept BEFORE DELETE ON LU_LotNumber "
                                     "BEGIN SELECT RAISE(ABORT, 'lot is in use'); END"));
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        QString picked;
        QStringList seen;
        int current = -1;
        int index = 0;
        withLotList("", "", &index, [&](const LotList& l) {
            auto* favorites = l.form->findChild<QAbstractButton*>(QStringLiteral("CBShowFavorite"));
            const auto select = [&](const QString& name) { l.tabs()->setCurrentIndex(l.tabTexts().indexOf(name)); };
            // The filter is cleared first and ticked again after the pick, so "blank" was picked
            // from the full list.
            if (action == QLatin1String("favorites off, on"))
                favorites->click();
            select(tab);
            // The row is found by description on the chosen tab.
            const int row = l.descriptions().indexOf(lot);
            l.grid()->setCurrentIndex(l.model()->index(row, l.column("lotnum_desc")));
            picked = l.model()->value(l.grid()->currentIndex().row(), l.column("lotnum_desc")).toString();
            if (action.startsWith(QLatin1String("tab ")))
                select(action.mid(4));
            else if (action.startsWith(QLatin1String("favorites")))
                favorites->click();
            else
                l.clickCell(row, "btdelentry");
            seen = l.descriptions();
            current = l.grid()->currentIndex().row();
            l.click("btcancel");
        });
        QCOMPARE(picked, lot);
        QVERIFY(after.indexOf(lot) != 0);
        QCOMPARE(seen, after);
        QCOMPARE(current, 0);
        if (action.startsWith(QLatin1String("delete"))) {
            // These lots have no serial, so the question ends with the description and a space.
            QCOMPARE(messages.messages.value(0).text, QStringLiteral("delete entry : ") + lot + QLatin1Char(' '));
            // A delete that fails is still told.
            QCOMPARE(messages.messages.size(), action == QLatin1String("delete fails") ? 2 : 1);
            if (action == QLatin1String("delete fails"))
                QVERIFY(messages.messages.at(1).text.contains(QStringLiteral("lot is in use")));
        } else {
            QCOMPARE(messages.texts(), QStringList{});
        }
    }

    // The launcher's Lot Numbers button opens the list of every family, hidden behind it meanwhile.
    void launcherOpensTheList()
    {
        brixtest::TempProgram program;
        TBrix7MainForm launcher;
        launcher.show();
        QStringList tabs;
        bool launcherHidden = false;
        // Registered before the click, since the button opens the list modally.
        brixtest::onModal(QStringLiteral("Tselectlotsform"), [&](QWidget* w) {
            const LotList l{w};
            tabs = l.tabTexts();
            launcherHidden = !launcher.isVisible();
            l.click("btcancel");
        });
        // The click returns only after the list closes, and the launcher is shown again by then.
        QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("btLotNumbers")), Qt::LeftButton);
        QCOMPARE(tabs.value(0), QStringLiteral("All"));
        // "All" plus the nine families.
        QCOMPARE(tabs.size(), 10);
        QVERIFY(launcherHidden);
        QVERIFY(launcher.isVisible());
    }

    // A tick is stored at once; "Favorites Only" then shows the lot.
    void favouriteTickIsStored()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Not a favourite, so the list opens on it empty under "Favorites Only".
        const int id = addLot(db, "BLANK", "", QVariant(), 0, "not yet");
        QStringList before, after;
        int index = 0;
        withLotList("BLANK", "", &index, [&](const LotList& l) {
            before = l.descriptions();
            auto* favorites = l.form->findChild<QAbstractButton*>(QStringLiteral("CBShowFavorite"));
            // The filter is cleared to reach the lot, the tick is set through the model, then the
            // filter is ticked again.
            favorites->click();
            QVERIFY(l.model()->setChecked(l.rowOf(id), true));
            favorites->click();
            after = l.descriptions();
            l.click("btcancel");
        });
        QCOMPARE(before, QStringList{});
        QCOMPARE(after, QStringList{"not yet"});
        // The tick is stored as -1, the favourite value addLot uses.
        QCOMPARE(lotValue(db, id, "favorite").toInt(), -1);
    }

    // The list opens wide enough for every column, its Favorite, Edit and Delete buttons and its title,
    // on every family's tab as on the tab of all families, and no wider.
    void listOpensWideEnough_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("lots");
        const QString longText = QStringLiteral("Zed acid preservative, nitric, 7.5N, opened in the field");
        QTest::newRow("all families, short lots") << "" << "a" << 2;
        QTest::newRow("all families, long lots") << "" << longText << 2;
        QTest::newRow("one family, long lots") << "ACID" << longText << 2;
        QTest::newRow("one family, more lots than rows") << "ACID" << longText << 60;
        QTest::newRow("one family, empty") << "FILTER" << "" << 0;
    }
    void listOpensWideEnough()
    {
        QFETCH(QString, family);
        QFETCH(QString, description);
        QFETCH(int, lots);
        // The long lots' columns take more than the 800 pixels of Qt's own headless screen (the tests'
        // offscreen screen is the laptop's); the list rightly stays inside a screen that narrow and scrolls.
        if (description.size() > 20 && QGuiApplication::primaryScreen()->availableGeometry().width() < 1366)
            QSKIP("the long lots need a screen as wide as the field laptop's (run under a 1366x768 display)");
        Program p;
        // Lots alternate: even ones are ACID with the full description and a long serial, odd ones
        // BLANK with its first 12 characters and serial "7". For example, 60 lots list 30 on the
        // ACID tab.
        for (int i = 0; i < lots; ++i)
            addLot(p.db, i % 2 ? "BLANK" : "ACID", "99159", QStringLiteral("2031-05-17"), -1, i % 2 ? description.left(12) : description,
                   i % 2 ? QStringLiteral("7") : QStringLiteral("SN-000123456789-B"));
        QStringList unfit;
        int index = 0;
        withLotList(family, QString(), &index, [&](const LotList& l) {
            brixtest::keepShotsOpenAndSmallest(l.form, QStringLiteral("w7-lots-") + QString::fromLatin1(QTest::currentDataTag()));
            // A too-small opening fails here; the width check below adds a too-wide one.
            unfit = brixtest::openingSizeProblems(l.form);
            // Not wider than its widest row needs: the columns whole, the family tabs, the title.
            QTableView* grid = l.grid();
            const QHeaderView* header = grid->horizontalHeader();
            // Both frame edges plus the vertical scroll bar, then each visible column at the
            // larger of its header hint and its content hint.
            int columns = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    columns += qMax(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c));
            // The title's text width plus 110 pixels for the title bar.
            const int title = l.form->fontMetrics().horizontalAdvance(l.form->windowTitle()) + 110;
            // The widest of columns, tabs and title, plus 11 pixels of margin on each side;
            // opening more than 24 pixels wider than that is a problem.
            const int need = qMax(qMax(columns, l.tabs()->sizeHint().width()), title) + 2 * 11;
            if (l.form->width() > need + 24)
                unfit << QStringLiteral("opens %1 px wide, its columns, tabs and title need %2").arg(l.form->width()).arg(need);
            l.click("btcancel");
        });
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // With lots listed, Tab crosses the lot list to its last button and round, both ways, with one
    // family, with the family tabs, and as the list comes back after a lot is added: the list lets Tab go
    // at once, its arrow keys move inside.
    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("add");
        QTest::newRow("one family") << "ACID" << false;
        QTest::newRow("family tabs") << "" << false;
        QTest::newRow("after a lot is added") << "ACID" << true;
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, family);
        QFETCH(bool, add);
        Program p;
        addLot(p.db, "ACID", "99159", "2031-01-01 00:00:00", -1, "a1", "SN-1");
        addLot(p.db, "ACID", "99159", "2030-01-01 00:00:00", -1, "a2", "SN-2");
        addLot(p.db, "BLANK", "99202", "2030-01-01 00:00:00", -1, "b1", "SN-3");
        brixtest::MessageRecorder messages;
        QStringList problems;
        int rows = 0;
        // Walks Tab forwards and then backwards through the list, checking the grid lets Tab
        // leave, before closing the list.
        const auto walk = [&](const LotList& l) {
            rows = l.model()->rowCount();
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(l.form, l.grid(), way);
            l.click("btcancel");
        };
        int index = 0;
        withLotList(family, QString(), &index, [&](const LotList& l) {
            if (!add) {
                walk(l);
                return;
            }
            // Goes through the same chooser and entry chain as addFromTheList, saving one ACID lot
            // before the list comes back.
            brixtest::onModal(QStringLiteral("Tsel_typeform"), [](QWidget* chooser) {
                auto* types = chooser->findChild<QComboBox*>(QStringLiteral("lotnum_ty_nm"));
                types->setCurrentIndex(types->findText(QStringLiteral("Zed ACID")));
                brixtest::onModal(QStringLiteral("Taddacidform"), [](QWidget* w) {
                    const LotForm f{w};
                    f.choose(QStringLiteral("Zed acid"));
                    f.edit("lotnum_ser_no")->setText(QStringLiteral("NEW-1"));
                    f.click("btSave");
                    f.click("btClose");
                });
                QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("btSelect")), Qt::LeftButton);
            });
            l.click("btNEW");
            // The list shown again after the entry form is walked, not the first one.
            brixtest::onModal(QStringLiteral("Tselectlotsform"), [&](QWidget* again) { walk(LotList{again}); });
        });
        QCOMPARE(messages.texts(), QStringList{});
        // With no family all three lots are listed; ACID lists its two, or three once one is
        // added.
        QCOMPARE(rows, family.isEmpty() ? 3 : add ? 3 : 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

BRIX_TEST_MAIN(TestLots)
#include "test_lots.moc"
