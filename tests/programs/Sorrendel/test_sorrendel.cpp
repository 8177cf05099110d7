// The selectable-parameter editor: the list and its filters, the favourite tick, the add/edit dialog
// with its checks and saves, and the two pick forms; how each window opens, is worked by keyboard and
// guards an edit.

#include "addselparmssrc.h"
#include "listselparmsrc.h"
#include "parmfamilysrchsrc.h"
#include "srchyarbparamssrc.h"

#include "platform/db/database.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/checkcolumn.h"
#include "platform/ui/colors.h"
#include "platform/ui/gridkit.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

using brix::db::Connection;
using brix::ui::ButtonEdit;

namespace {

// Drives each window of the selectable-parameter editor as a user would, on a fresh temporary
// database for each test row, and checks what it shows and what it stores. The helpers at the top
// build a window from a short name, find named children, click buttons and cells, and read a
// dictionary row back as one pipe-joined string, so a test can compare a whole row before and
// after an action. Modal windows are answered from callbacks registered with brixtest::onModal
// before the call that opens them, and each callback arms closeAfterwards so a failed check cannot
// leave the test waiting. Message boxes are captured by a MessageRecorder, which also gives the
// answer to a question.
const QString kRed = QColor(brix::ui::winColor(brix::ui::colors::Red)).name();
// The colour names are taken once as "#rrggbb" strings, so a test compares
// ButtonEdit::color().name() or a palette colour by plain string equality. Yellow is the required
// colour: the family box, a new code, and a refused code box that is changed again.
const QString kYellow = QColor(brix::ui::winColor(brix::ui::colors::LightYellow)).name();
// Green is what dialogColoursAndTabOrder expects on the code box of an edited row, whose code is
// locked.
const QString kGreen = QColor(brix::ui::winColor(brix::ui::colors::LightGreen)).name();
// White is compared against the palette's Base colour of plain line edits, not against
// ButtonEdit::color.
const QString kWhite = QColor(brix::ui::winColor(brix::ui::colors::White)).name();

// Looks up a named descendant of type T, QWidget by default, and logs the name when nothing
// matches, so a renamed object shows up in the test log; it returns null in that case.
template <typename T = QWidget>
T* child(QWidget* w, const QString& name)
{
    // findChild searches all descendants, not only direct children, so a box inside a panel or a
    // tab page is found by its name alone.
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no child %s", qPrintable(name));
    return c;
}

// A dialog a failed check left open is closed, so the test ends instead of waiting on it (done(), not
// reject(), which would ask about an unsaved edit).
auto closeAfterwards(QWidget* w)
{
    // The returned guard runs when it leaves scope, normally at the end of an onModal callback.
    // The queued call lets the current event handling return first, and done(Rejected) ends the
    // dialog's exec with the Rejected result.
    return qScopeGuard([w] {
        // A callback that got as far as clicking CLOSE or Select has already hidden its window, so
        // the close is only posted when a check returned from the callback early.
        if (w->isVisible())
            QMetaObject::invokeMethod(w, "done", Qt::QueuedConnection, Q_ARG(int, QDialog::Rejected));
    });
}

// A caption as the user reads it: without the mnemonic marks.
QString shown(QString text)
{
    // Each "&" not followed by another "&" is removed, so "&Close" reads "Close" and "A&&B" reads
    // "A&B". The first of the pair stays because a "&" follows it, and the second goes because a
    // "B" follows it.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// One of the editor's windows on a fresh database: "main", "dialog" (edit mode), "family" or "yarb".
std::unique_ptr<QWidget> makeWindow(const QString& form, const Connection& db)
{
    // The main list and the dialog are built without the connection. Only the two pick forms are
    // handed db, and any name not matched above or below falls through to the family picker.
    if (form == QLatin1String("main"))
        return std::make_unique<Tlistselparmform>();
    if (form == QLatin1String("dialog")) {
        // The dialog is only prepared, not run: it is returned unshown, in edit mode on 00400, so
        // its boxes hold a stored row when a test shows it.
        auto d = std::make_unique<TaddSelParmsForm>();
        d->prepare(TaddSelParmsForm::editParm, QStringLiteral("00400"));
        return d;
    }
    // "yarb" gives the national parameter picker. Every other name, "family" included, reaches the
    // last line.
    if (form == QLatin1String("yarb"))
        return std::make_unique<TsrchYarbParams>(db);
    return std::make_unique<Tparmfamilysrch>(db);
}


// Sends a real left click to the named push button, so its clicked signal and any default-button
// handling run as they would for a user.
void click(QWidget* w, const QString& button)
{
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

// Reads one dictionary row as family, unit, description, favourite, Fixed and fxd_fg joined by
// "|", for example "obs|||0|0|-1" for a new row with only a family, or "(none)" when the code has
// no row. Tests rely on this column order when they take section 0, 2 or 5.
QString dictionaryRow(const Connection& db, const QString& code)
{
    // The code is bound to :c through the map rather than spliced into the SQL text, so a code
    // with spaces, such as " 39086 " before trimming, is compared as given.
    const auto rows = db.select(QStringLiteral("SELECT parm_fam_cd, ReportingUnits, description, favorite, Fixed, fxd_fg "
                                               "FROM FLU_ParamCodeDictionary WHERE parm_cd = :c"),
                                {{QStringLiteral("c"), code}});
    // When no row matches, "(none)" is returned, which refusedCodeTakesTheNextKeys uses to prove
    // that 50280 is not yet in the dictionary.
    if (rows.isEmpty())
        return QStringLiteral("(none)");
    QStringList t;
    // Only row 0 is joined. Each value goes through toString, so a NULL and an empty text both
    // show as nothing between two bars.
    for (int c = 0; c < rows.columns().size(); ++c)
        t << rows.value(0, c).toString();
    return t.join(QLatin1Char('|'));
}

// Collects key(r) for every row r below q2()'s rowCount, in displayed order. Tests compare the
// whole list, so a wrong order fails as surely as a wrong row.
QStringList listedCodes(const Tlistselparmform& form)
{
    QStringList codes;
    for (int r = 0; r < form.q2()->rowCount(); ++r)
        codes << form.q2()->key(r).toString();
    return codes;
}

// Clicks a cell of a grid as the user would.
void clickCell(QTableView* view, int row, int column)
{
    // visualRect is in viewport coordinates, so the click is sent to the viewport at the cell's
    // centre. The view's own press and release handling then picks the index, as it does for a
    // user.
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

// Gives the row of a code in the list as it is currently filtered, or -1 when the filter hides it.
// index(-1, column) is then an invalid index.
int rowOf(const Tlistselparmform& form, const QString& code)
{
    return listedCodes(form).indexOf(code);
}

// The dialog in the state the main form leaves it in, but not modal, so a test drives it step by step.
struct Dialog {
    // The form is held by value, so it is destroyed with the test's Dialog at the end of the
    // function, and a test calls slots such as btSaveReadingsClick on it directly.
    TaddSelParmsForm form;
    // code is the row loaded in edit mode. In new mode it may stay empty, although
    // dialogColoursAndTabOrder passes 00400 in both modes.
    explicit Dialog(TaddSelParmsForm::EditMode mode, const QString& code = QString())
    {
        // prepare runs before show, so the mode has already set the code box's lock and colour
        // when a test checks them right after construction.
        form.prepare(mode, code);
        form.show();
    }
    // box and edit search for the named child again on each call, so a mistyped name logs a
    // warning through child and yields null.
    ButtonEdit* box(const char* name) { return child<ButtonEdit>(&form, QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(&form, QLatin1String(name)); }
    // True when the panel with Save and Cancel shows and the panel with CLOSE does not, which is
    // the state an unsaved edit puts the dialog in. isVisible also needs the form itself shown,
    // which the constructor does.
    bool changedPanels()
    {
        return child(&form, QStringLiteral("editBtnPanel"))->isVisible()
               && !child(&form, QStringLiteral("CloseBtnPanel"))->isVisible();
    }
    // Writes the family code into the line edit parm_fam_cd, not into the ButtonEdit
    // parm_fam_cd_desc whose colour the checks read. An empty code is how a test leaves the family
    // missing.
    void setFamily(const QString& code) { edit("parm_fam_cd")->setText(code); }
};

}  // namespace

// Each private slot is a test function. QtTest runs a slot once per row added by the slot with the
// same name plus _data, and the row's columns are read with QFETCH.
class TestSorrendel : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and every data row, so no connection outlives
    // the temporary program that row created.
    void cleanup() { brix::db::closeAllConnections(); }

    // Each row names a window, an object and the caption expected on it. In captions(), an empty
    // object means the window title, "tabN" means page N of PageControl1, "headerN" means column N
    // of the first grid, and "headers" means all column captions joined by "|". Any other name is
    // looked up as a button, then a label, then a combo.
    void captions_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("object");  // empty: the window title
        QTest::addColumn<QString>("text");
        QTest::newRow("main title") << "main" << "" << "selectable Parameters Editor";
        QTest::newRow("btNEW") << "main" << "btNEW" << "Add Parameter";
        QTest::newRow("page code") << "main" << "tab0" << "Search Param Code";
        QTest::newRow("page descriptions") << "main" << "tab1" << "Search Descriptions";
        QTest::newRow("code label") << "main" << "lbParamCd" << "Enter partial Param Code";
        QTest::newRow("description label") << "main" << "lbOSFdescription" << "Enter partial Description";
        QTest::newRow("favourites") << "main" << "CBShowFavorite" << "Favorites Only";
        QTest::newRow("family column") << "main" << "header1" << "Parameter Family";
        QTest::newRow("name column") << "main" << "header2" << "Parameter name";
        QTest::newRow("code column") << "main" << "header3" << "Parm Code";
        QTest::newRow("favourite column") << "main" << "header4" << "Favorite";
        QTest::newRow("main close") << "main" << "btClose" << "Close";
        // For a combo the first item is read, so this row checks that the family list starts with
        // ALL.
        QTest::newRow("first family") << "main" << "parm_fam_cd_desc" << "ALL";
        QTest::newRow("dialog title") << "dialog" << "" << "Add Selectable Parameter";
        QTest::newRow("family label") << "dialog" << "lbparm_fam_cd_desc" << "Parameter Family";
        QTest::newRow("code label d") << "dialog" << "lbparm_cd" << "Parameter Code";
        QTest::newRow("unit label") << "dialog" << "lbru" << "Reporting Unit";
        QTest::newRow("description label d") << "dialog" << "lbdescription_txt" << "Description";
        // The trailing spaces in "Save " and "SELECT " are part of the expected caption. shown()
        // removes only ampersands, so these captions compare exactly.
        QTest::newRow("save") << "dialog" << "btSaveReadings" << "Save ";
        QTest::newRow("cancel") << "dialog" << "btCancel" << "Cancel";
        QTest::newRow("close") << "dialog" << "btClose" << "CLOSE";
        QTest::newRow("yarb title") << "yarb" << "" << "Yarb Parameters";
        QTest::newRow("yarb select") << "yarb" << "btSelect" << "SELECT ";
        QTest::newRow("yarb cancel") << "yarb" << "btCancel" << "CANCEL";
        // The header rows read captions from the model, not from the header view, so hidden
        // sections count too and every column is listed in model order.
        QTest::newRow("yarb columns") << "yarb" << "headers" << "Parm Code|Unit|Description";
        QTest::newRow("family title") << "family" << "" << "Parameter Families";
        QTest::newRow("family select") << "family" << "btSelect" << "Select";
        QTest::newRow("family cancel") << "family" << "btCancel" << "Cancel";
        QTest::newRow("family add") << "family" << "btAddFamily" << "Add Family Code";
        QTest::newRow("family columns") << "family" << "headers" << "Description|Family Code|SW |GW|LAKE|QW";
    }
    void captions()
    {
        QFETCH(QString, form);
        QFETCH(QString, object);
        QFETCH(QString, text);
        // Every row builds its own program and database, so rows share no state.
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const std::unique_ptr<QWidget> w = makeWindow(form, program.db());

        QString actual;
        if (object.isEmpty()) {
            actual = w->windowTitle();
        } else if (object.startsWith(QLatin1String("tab"))) {
            // For example "tab1" gives mid(3) = "1", which is page 1. tabText keeps the mnemonic
            // mark, which shown() then removes.
            actual = shown(child<QTabWidget>(w.get(), QStringLiteral("PageControl1"))->tabText(object.mid(3).toInt()));
        } else if (object.startsWith(QLatin1String("header"))) {
            // A findChild without a name takes the first QTableView found, and these windows are
            // read as having one grid.
            auto* view = w->findChild<QTableView*>();
            QStringList captions;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                captions << view->model()->headerData(c, Qt::Horizontal).toString();
            // For example "header3" gives mid(6) = "3", which is column 3. value() returns an
            // empty string for a column that does not exist, so a missing column fails the
            // comparison instead of crashing the test.
            actual = object == QLatin1String("headers") ? captions.join(QLatin1Char('|')) : captions.value(object.mid(6).toInt());
        } else if (auto* b = w->findChild<QAbstractButton*>(object)) {
            actual = shown(b->text());
        } else if (auto* l = w->findChild<QLabel*>(object)) {
            actual = shown(l->text());
        } else if (auto* c = w->findChild<QComboBox*>(object)) {
            actual = c->itemText(0);
        }
        QCOMPARE(actual, text);
    }

    // Every filter lists exactly the rows its condition names; the user's text is taken literally and
    // a family pick shows that family only, also when its description is part of another one's.
    void filters_data()
    {
        // condition is an SQL fragment that filters() puts into the expected query, so the
        // expected rows come from the same data the form reads.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("condition");
        QTest::newRow("partial code") << "ParamCd" << "0030" << "instr(d.parm_cd, '0030') > 0";
        // The typed "temp" is compared against upper(p.parm_nm) as "TEMP", because the box
        // upper-cases what is typed.
        QTest::newRow("partial description") << "OSFdescription" << "temp" << "instr(upper(p.parm_nm), 'TEMP') > 0";
        // instr finds a plain substring, so "%" and "_" match only themselves. In a LIKE pattern
        // they would be wildcards and would match far more rows.
        QTest::newRow("percent is literal") << "OSFdescription" << "%" << "instr(p.parm_nm, '%') > 0";
        QTest::newRow("underscore is literal") << "OSFdescription" << "_" << "instr(p.parm_nm, '_') > 0";
        // The family row picks the combo entry TEMPERATURE, which filters() gives to family airt
        // first. It expects airt's rows alone, although another family's description contains the
        // same word.
        QTest::newRow("family") << "family" << "TEMPERATURE" << "f.parm_fam_cd = 'airt'";
        // The condition "1" keeps every row, so ALL must list the whole dictionary apart from
        // fixed rows.
        QTest::newRow("family ALL") << "family" << "ALL" << "1";
    }
    void filters()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, condition);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // A family whose whole description is part of another's ("WATER TEMPERATURE").
        db.exec(QStringLiteral("UPDATE FAM_CD SET parm_fam_cd_desc = 'TEMPERATURE' WHERE parm_fam_cd = 'airt'"));
        // The expected list leaves out rows whose Fixed value is not 0 and is ordered by family
        // description, then code. The form must match both the rows and their order.
        const auto expected = db.select(
            QStringLiteral("SELECT d.parm_cd FROM FLU_ParamCodeDictionary d JOIN FAM_CD f ON f.parm_fam_cd = d.parm_fam_cd "
                           "JOIN parm p ON p.parm_cd = d.parm_cd WHERE d.Fixed = 0 AND %1 "
                           "ORDER BY f.parm_fam_cd_desc, d.parm_cd")
                .arg(condition));
        QStringList codes;
        for (int r = 0; r < expected.count(); ++r)
            codes << expected.text(r, QStringLiteral("parm_cd"));

        // The form is built after the UPDATE, so its family combo reads the changed description.
        Tlistselparmform form;
        form.show();
        const int all = form.q2()->rowCount();
        // More than ten rows shows that the seeded dictionary was loaded, so the check below that
        // a filter drops rows means something.
        QVERIFY(all > 10);
        if (control == QLatin1String("family")) {
            auto* combo = child<QComboBox>(&form, QStringLiteral("parm_fam_cd_desc"));
            // Choosing another entry first makes sure the final setCurrentIndex changes the index,
            // because a combo emits no change signal for an index that is already current. For
            // ALL, at index 0, this is the only way to set the filter off again.
            combo->setCurrentIndex(combo->count() - 1);  // away from ALL first
            const int i = combo->findText(typed);
            QVERIFY(i >= 0);
            combo->setCurrentIndex(i);
        } else {
            auto* edit = child<QLineEdit>(&form, control);
            // keyClicks types one character at a time, so the filter runs on each partial text.
            // The comparison below shows that the box upper-cases input, for example "temp"
            // becomes "TEMP".
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), typed.toUpper());
        }
        QCOMPARE(listedCodes(form), codes);
        // Every filter but ALL must drop at least one row, so a filter that ignores its input
        // fails here.
        if (typed != QLatin1String("ALL"))
            QVERIFY(codes.size() < all);
    }

    // Each filter reads the list again from its top: its first row is current, whichever row was before
    // and though that row is still listed. The filter is set once to learn what it lists, cleared, the
    // last of those rows made current, and set again.
    void filterReadsFromTheFirstRow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::newRow("partial code") << "ParamCd" << "00";
        QTest::newRow("partial description") << "OSFdescription" << "WATER";
        // The family row carries no value because the test finds a suitable family itself. The
        // favourites row only ticks the box.
        QTest::newRow("family") << "family" << "";
        QTest::newRow("Favorites Only") << "CBShowFavorite" << "";
    }
    void filterReadsFromTheFirstRow()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        // Three rows are marked as favourites first, so "Favorites Only" lists more than one code.
        program.db().exec(QStringLiteral("UPDATE FLU_ParamCodeDictionary SET favorite = -1 WHERE parm_cd IN ('00010', '00400', '00300')"));
        Tlistselparmform form;
        form.show();
        auto* combo = child<QComboBox>(&form, QStringLiteral("parm_fam_cd_desc"));
        // A family with more than one parameter.
        int family = combo->count() - 1;
        // Walks the combo from its last entry downward until an entry lists at least two codes.
        // For the other controls the loop does not run. When no entry qualifies, family ends at 0,
        // which is ALL.
        for (; control == QLatin1String("family") && family > 0; --family) {
            combo->setCurrentIndex(family);
            if (listedCodes(form).size() > 1)
                break;
        }
        // The combo goes back to ALL before any filter is set, so the first filter(true) starts
        // from the full list.
        combo->setCurrentIndex(0);
        // Sets or clears whichever control the row names. Clearing means the ALL entry, an
        // unticked box or an empty text.
        const auto filter = [&](bool on) {
            if (control == QLatin1String("family"))
                combo->setCurrentIndex(on ? family : 0);
            else if (control == QLatin1String("CBShowFavorite"))
                child<QCheckBox>(&form, control)->setChecked(on);
            else
                child<QLineEdit>(&form, control)->setText(on ? value : QString());
        };
        filter(true);
        const QStringList narrowed = listedCodes(form);
        // At least two rows are needed, so that the last narrowed row differs from the first. On
        // failure the narrowed codes are printed.
        QVERIFY2(narrowed.size() > 1, qPrintable(narrowed.join(QLatin1Char(','))));
        filter(false);
        // Clearing must widen the list again. Otherwise the row made current next could not be
        // told apart from a list that was never re-read.
        QVERIFY(listedCodes(form).size() > narrowed.size());
        // The last narrowed code is made current at its row in the full list. It stays listed once
        // the filter is set again, yet row 0 must then be current.
        form.fldParmView()->setCurrentIndex(form.q2()->index(rowOf(form, narrowed.last()), Tlistselparmform::colParmCd));
        QCOMPARE(form.currentParmCd(), narrowed.last());
        filter(true);
        QCOMPARE(listedCodes(form), narrowed);
        // Setting the filter again re-reads the list from its top instead of keeping the previous
        // current row, even though that row is still listed.
        QCOMPARE(form.fldParmView()->currentIndex().row(), 0);
    }

    // A tick is stored as it is made; "Favorites Only" then lists the ticked rows alone.
    void favouriteTickWrittenAtOnce()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Tlistselparmform form;
        form.show();
        const int all = form.q2()->rowCount();
        // Reads the stored favourite straight from the database. A tick is stored as -1 and no
        // tick as 0, which are the values compared below.
        auto favourite = [&](const QString& code) {
            return db.scalar(QStringLiteral("SELECT favorite FROM FLU_ParamCodeDictionary WHERE parm_cd = :c"),
                             {{QStringLiteral("c"), code}}).toInt();
        };

        // Each click on the Favorite cell must be written at once, with no save step, so the
        // database is read right after each click.
        for (const QString& code : {QStringLiteral("00400"), QStringLiteral("00010")}) {
            clickCell(form.fldParmView(), rowOf(form, code), Tlistselparmform::colFavorite);
            QCOMPARE(favourite(code), -1);
        }
        auto* only = child<QCheckBox>(&form, QStringLiteral("CBShowFavorite"));
        only->setChecked(true);
        // The expected order puts 00400 before 00010 although its code sorts later, so the
        // favourites list keeps the family-description order rather than ordering by code.
        QCOMPARE(listedCodes(form), (QStringList{QStringLiteral("00400"), QStringLiteral("00010")}));  // PH, WATER TEMPERATURE

        // The same click on a ticked cell unticks it and stores 0. It is made with the filter on,
        // so rowOf finds the code in the shortened list.
        clickCell(form.fldParmView(), rowOf(form, QStringLiteral("00400")), Tlistselparmform::colFavorite);
        QCOMPARE(favourite(QStringLiteral("00400")), 0);
        // With the filter off every row comes back, including the one just unticked.
        only->setChecked(false);
        QCOMPARE(form.q2()->rowCount(), all);
    }

    // New mode refuses a code that is already in the dictionary (listed or fixed), a code the national
    // table does not know, a blank code and a missing family: one box with every message on a line of
    // its own, each box concerned red with its message as hint, nothing written, the dialog still
    // changed. A red box that is changed again shows its own colour, never white as if it were valid.
    void checkRefusesBadInput_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("codeRed");
        QTest::addColumn<bool>("familyRed");
        // 00010 is already a listed row of the dictionary.
        QTest::newRow("already selectable") << "00010" << "wt"
            << "Parm Code \"00010\" already exists as a selectable Parameter and can't be added again!" << true << false;
        // The spaces around 39086 are trimmed before the check, since the message quotes the bare
        // code. For the same reason the test reads the row by code.trimmed().
        QTest::newRow("fixed row") << " 39086 " << "alk"
            << "Parm Code \"39086\" already exists as a selectable Parameter and can't be added again!" << true << false;
        QTest::newRow("unknown code") << "99999" << "wt"
            << "Parm Code \"99999\" is not a Yarb parameter - pick a parm cd!" << true << false;
        // Two failures give one message with two lines, code first and family second, and both
        // boxes turn red.
        QTest::newRow("blank code, no family") << "  " << ""
            << "Parm Code must not be blank - pick a parm cd!\nMissing Parameter family code- select a parameter family!"
            << true << true;
        // A code that the national table knows but that has no family fails on the family alone,
        // so the code box is not red.
        QTest::newRow("no family") << "50280" << ""
            << "Missing Parameter family code- select a parameter family!" << false << true;
    }
    void checkRefusesBadInput()
    {
        QFETCH(QString, code);
        QFETCH(QString, family);
        QFETCH(QString, message);
        QFETCH(bool, codeRed);
        QFETCH(bool, familyRed);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // The row for this code and the row count, read before the save, let the test prove that
        // nothing was written: the row is unchanged and no row was added.
        const QString before = dictionaryRow(db, code.trimmed());
        const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM FLU_ParamCodeDictionary")).toInt();

        Dialog d(TaddSelParmsForm::newParm);
        // The code is set directly and the check is run through btSaveReadingsClick, so the Enter
        // handling of the code box, tested in refusedCodeTakesTheNextKeys, is not involved here.
        d.box("parm_cd")->setText(code);
        d.setFamily(family);
        d.edit("description_txt")->setText(QStringLiteral("edited"));
        // The recorder captures every message box raised while it lives, which here is the single
        // refusal.
        brixtest::MessageRecorder recorder;
        // btSaveReadingsClick returns false for a refused save, and the dialog stays open with its
        // edit.
        QVERIFY(!d.form.btSaveReadingsClick());
        QCOMPARE(recorder.texts(), QStringList{message});
        QCOMPARE(d.box("parm_cd")->color().name() == kRed, codeRed);
        QCOMPARE(d.box("parm_fam_cd_desc")->color().name() == kRed, familyRed);
        // A red code box carries its own message as tooltip, which is one line of the combined
        // text, so contains() finds it.
        if (codeRed)
            QVERIFY(message.contains(d.box("parm_cd")->toolTip()));
        QVERIFY(d.form.isModified());
        QVERIFY(d.changedPanels());
        QCOMPARE(dictionaryRow(db, code.trimmed()), before);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FLU_ParamCodeDictionary")).toInt(), rows);
        // Changing a red code box again gives yellow, the required colour, because the box is
        // recoloured as required and not as valid.
        d.box("parm_cd")->setText(QStringLiteral("0"));
        QCOMPARE(d.box("parm_cd")->color().name(), kYellow);
    }

    // A refused code is selected when the box is answered, once or twice in a row: the code typed next
    // replaces it (never "00010" and "50280" run together) and is the one stored.
    void refusedCodeTakesTheNextKeys_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("once") << QStringList{"00010"};
        QTest::newRow("twice") << QStringList{"00010", "39086"};
    }
    void refusedCodeTakesTheNextKeys()
    {
        QFETCH(QStringList, refused);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // 50280 must not exist yet, so the final row proves that the code typed after the refusals
        // is the one stored.
        const QString before = dictionaryRow(db, QStringLiteral("50280"));
        QCOMPARE(before, QStringLiteral("(none)"));

        Dialog d(TaddSelParmsForm::newParm);
        // The guard is armed before anything that can fail, so a failed check still closes the
        // dialog, which is shown here without exec.
        const auto guard = closeAfterwards(&d.form);
        // The dialog must be the active window for key clicks to reach its focus widget.
        QApplication::setActiveWindow(&d.form);
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        d.setFamily(QStringLiteral("wt"));
        brixtest::MessageRecorder recorder;
        QStringList focus;
        // Focus goes to the inner line edit of the code box, where the typed keys land.
        d.box("parm_cd")->lineEdit()->setFocus(Qt::ShortcutFocusReason);
        for (const QString& code : refused) {
            // Keys go to whatever has focus, read again each time. If a refusal moved the focus
            // elsewhere, the next code would land in another box and the checks below would show
            // it.
            QTest::keyClicks(QApplication::focusWidget(), code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            // Each refusal records "code selected" when the focus is a line edit inside the code
            // box with all its text selected, the name of any other fully selected line edit, or
            // "caret" otherwise. An empty line edit counts as fully selected.
            focus << (edit && edit->selectedText() == edit->text() ? d.box("parm_cd")->isAncestorOf(edit) ? "code selected" : edit->objectName()
                                                                    : QStringLiteral("caret"));
        }
        // With the refused code selected, these keys replace it. Enter then both checks and saves,
        // so only the refusals raise messages and the dialog ends unchanged.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50280"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(recorder.texts().size(), refused.size());
        QCOMPARE(focus, QStringList(refused.size(), QStringLiteral("code selected")));
        QVERIFY(!d.form.isModified());
        QCOMPARE(d.box("parm_cd")->text(), QStringLiteral("50280"));
        // Only section 0, the family, is compared: it must be wt, the value setFamily put in.
        QCOMPARE(dictionaryRow(db, QStringLiteral("50280")).section(QLatin1Char('|'), 0, 0), QStringLiteral("wt"));
    }

    // Through the grid's button: an edit of one box alone (description included) shows Save/Cancel and
    // is stored; the code cannot be changed in edit mode; the list stays on the row.
    void editOneBoxSaved_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::newRow("description") << "description_txt" << "description";
        // column names the dictionary column each box writes, for example ru writes
        // ReportingUnits.
        QTest::newRow("reporting unit") << "ru" << "ReportingUnits";
    }
    void editOneBoxSaved()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const QString code = QStringLiteral("00300");
        const auto before = db.select(QStringLiteral("SELECT * FROM FLU_ParamCodeDictionary WHERE parm_cd = '00300'"));

        Tlistselparmform form;
        form.show();
        // ran shows that the callback ran at all. Without it, a dialog that never opened would let
        // the test pass.
        bool ran = false;
        // The callback is registered before the grid click that opens the dialog, and its effect
        // is awaited with QTRY_VERIFY below.
        brixtest::onModal(QStringLiteral("TaddSelParmsForm"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            auto* dlg = static_cast<TaddSelParmsForm*>(w);
            ran = true;
            QCOMPARE(dlg->Editmode(), TaddSelParmsForm::editParm);
            auto* codeBox = child<ButtonEdit>(w, QStringLiteral("parm_cd"));
            QCOMPARE(codeBox->text(), code);
            // In edit mode the code box is read-only and its pick button is disabled, so neither
            // typing nor the picker can change the code.
            QVERIFY(codeBox->isReadOnly());
            QVERIFY(!codeBox->button(0)->isEnabled());
            QVERIFY(!dlg->isModified());
            // The main form is hidden while its dialog is open and shows again afterwards, which
            // QTRY_VERIFY(form.isVisible()) waits for.
            QVERIFY(!form.isVisible());
            // The text is stored without its surrounding spaces, since the final comparison
            // expects "Changed text".
            child<QLineEdit>(w, box)->setText(QStringLiteral("  Changed text  "));
            QVERIFY(dlg->isModified());
            // Save shows and CLOSE hides as soon as one box changes.
            QVERIFY(child(w, QStringLiteral("btSaveReadings"))->isVisible());
            QVERIFY(!child(w, QStringLiteral("btClose"))->isVisible());
            brixtest::MessageRecorder recorder;
            click(w, QStringLiteral("btSaveReadings"));
            QVERIFY(recorder.texts().isEmpty());
            QVERIFY(!dlg->isModified());
            // CLOSE is clicked after the save, when the dialog is unchanged again, so it leaves
            // without a question.
            click(w, QStringLiteral("btClose"));
        });
        // colShowInfo is the grid column whose button opens the dialog for its row.
        clickCell(form.fldParmView(), rowOf(form, code), Tlistselparmform::colShowInfo);
        QTRY_VERIFY(ran);
        QTRY_VERIFY(form.isVisible());
        // The list is still on the edited row after the dialog closes.
        QCOMPARE(form.currentParmCd(), code);

        const auto after = db.select(QStringLiteral("SELECT * FROM FLU_ParamCodeDictionary WHERE parm_cd = '00300'"));
        // Every column is compared, so the save must change exactly one column. For example, an
        // edited description leaves ReportingUnits, favorite and the flags as they were.
        for (const QString& c : before.columns())
            QCOMPARE(after.text(0, c), c == column ? QStringLiteral("Changed text") : before.text(0, c));
    }

    // Cancel in edit mode asks; Yes brings the stored values back, No keeps the edit.
    void cancelInEditMode_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void cancelInEditMode()
    {
        QFETCH(bool, yes);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        Dialog d(TaddSelParmsForm::editParm, QStringLiteral("00400"));
        const QString stored = d.edit("description_txt")->text();
        QVERIFY(!stored.isEmpty());
        d.edit("description_txt")->setText(QStringLiteral("typed"));
        // The recorder answers "Cancel Changes?" with Yes or No, as the row asks.
        brixtest::MessageRecorder recorder(yes ? QMessageBox::Yes : QMessageBox::No);
        click(&d.form, QStringLiteral("btCancel"));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Cancel Changes?")});
        // Yes puts the stored description back and leaves the dialog unchanged. No keeps "typed"
        // and leaves it changed.
        QCOMPARE(d.edit("description_txt")->text(), yes ? stored : QStringLiteral("typed"));
        QCOMPARE(d.form.isModified(), !yes);
        // With either answer the dialog stays open: Cancel in edit mode only reverts the edit.
        QVERIFY(d.form.isVisible());
    }

    // Every save marks the selectable parameters that have fixed values, the new one included, and only
    // those.
    void fixedValuesMarked_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("fxd_fg");
        // fxd_fg is the flag expected on the new row: -1 for a code that has fixed values, 0 for
        // one that has none.
        QTest::newRow("coded parameter") << "50280" << -1;
        QTest::newRow("measured parameter") << "00059" << 0;
    }
    void fixedValuesMarked()
    {
        QFETCH(QString, code);
        QFETCH(int, fxd_fg);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // The flag of 01300 is cleared beforehand, so the check below shows that a save marks
        // every such row again, not only the row saved.
        db.exec(QStringLiteral("UPDATE FLU_ParamCodeDictionary SET fxd_fg = 0 WHERE parm_cd = '01300'"));

        Dialog d(TaddSelParmsForm::newParm);
        d.box("parm_cd")->setText(code);
        d.setFamily(QStringLiteral("obs"));
        brixtest::MessageRecorder recorder;
        QVERIFY(d.form.btSaveReadingsClick());
        QVERIFY(recorder.texts().isEmpty());
        // "obs|||0|0|-1" reads as family obs, empty unit and description, favourite 0, Fixed 0,
        // and then the flag.
        QCOMPARE(dictionaryRow(db, code), QStringLiteral("obs|||0|0|%1").arg(fxd_fg));
        QCOMPARE(dictionaryRow(db, QStringLiteral("01300")).section(QLatin1Char('|'), 5), QStringLiteral("-1"));
        // No row may carry the flag without a matching row in fxd, which is the "only those" half
        // of the rule.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FLU_ParamCodeDictionary d WHERE d.fxd_fg <> 0 AND "
                                          "NOT EXISTS (SELECT 1 FROM fxd WHERE fxd.parm_cd = d.parm_cd)")).toInt(), 0);

        // Saved once, the row is edited from then on: a second save is no duplicate.
        QCOMPARE(d.form.Editmode(), TaddSelParmsForm::editParm);
        // After the first save the code box is locked as in edit mode, so the second save updates
        // the same row.
        QVERIFY(d.box("parm_cd")->isReadOnly());
        d.edit("description_txt")->setText(QStringLiteral("second save"));
        QVERIFY(d.form.btSaveReadingsClick());
        QVERIFY(recorder.texts().isEmpty());
        // The second save changes the description and keeps the flag, with no duplicate message.
        QCOMPARE(dictionaryRow(db, code), QStringLiteral("obs||second save|0|0|%1").arg(fxd_fg));
    }

    // A save that fails part way stores nothing, shows why and keeps the dialog changed; the next save
    // after the cause is gone stores the edit.
    void failedSaveKeepsChanges()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // 01300 is cleared first, so the save has a flag to write and reaches the trigger.
        db.exec(QStringLiteral("UPDATE FLU_ParamCodeDictionary SET fxd_fg = 0 WHERE parm_cd = '01300'"));
        // The trigger aborts any update of fxd_fg with a known text, which makes the flag step of
        // a save fail with a message the test can look for.
        db.execScript(QStringLiteral("CREATE TRIGGER no_flags BEFORE UPDATE OF fxd_fg ON FLU_ParamCodeDictionary "
                                     "BEGIN SELECT RAISE(ABORT, 'flags are locked'); END;"));
        const QString before = dictionaryRow(db, QStringLiteral("00400"));

        Dialog d(TaddSelParmsForm::editParm, QStringLiteral("00400"));
        d.edit("description_txt")->setText(QStringLiteral("new description"));
        {
            brixtest::MessageRecorder recorder;
            QVERIFY(!d.form.btSaveReadingsClick());
            // Exactly one message is shown, an error that carries the database's reason.
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.at(0).kind, brix::ui::MsgKind::Error);
            QVERIFY(recorder.messages.at(0).text.contains(QLatin1String("flags are locked")));
        }
        QVERIFY(d.form.isModified());
        QVERIFY(d.changedPanels());
        // Neither the description of 00400 nor the flag of 01300 changed, so the writes of the
        // failed save are undone together.
        QCOMPARE(dictionaryRow(db, QStringLiteral("00400")), before);
        QCOMPARE(dictionaryRow(db, QStringLiteral("01300")).section(QLatin1Char('|'), 5), QStringLiteral("0"));

        // With the trigger gone, the same dialog saves without being edited again, which shows the
        // edit was kept after the failed attempt.
        db.execScript(QStringLiteral("DROP TRIGGER no_flags;"));
        brixtest::MessageRecorder recorder;
        QVERIFY(d.form.btSaveReadingsClick());
        QVERIFY(!d.form.isModified());
        QCOMPARE(dictionaryRow(db, QStringLiteral("00400")).section(QLatin1Char('|'), 2, 2), QStringLiteral("new description"));
        QCOMPARE(dictionaryRow(db, QStringLiteral("01300")).section(QLatin1Char('|'), 5), QStringLiteral("-1"));
    }

    // "Add Parameter" end to end through both pick forms. The family "carb" is part of "bcarb": the box
    // shows the family that is saved.
    void addThroughThePickForms()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Tlistselparmform form;
        form.show();
        bool ran = false;
        brixtest::onModal(QStringLiteral("TaddSelParmsForm"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            auto* code = child<ButtonEdit>(w, QStringLiteral("parm_cd"));
            auto* family = child<ButtonEdit>(w, QStringLiteral("parm_fam_cd_desc"));
            QVERIFY(!code->isReadOnly());
            bool dialogHiddenDuringPick = false;
            // A second onModal is registered inside the first, because the national picker opens
            // from within the dialog, just before its pick button is pressed.
            brixtest::onModal(QStringLiteral("TsrchYarbParams"), [&dialogHiddenDuringPick, w](QWidget* s) {
                auto closer = closeAfterwards(s);
                // Records whether the dialog was hidden while the picker was up.
                dialogHiddenDuringPick = !w->isVisible();
                // The text typed is not a code as it stands, yet the search must end on exactly
                // one row, 50280 in column 0.
                QTest::keyClicks(child<QLineEdit>(s, QStringLiteral("parm_cd_srch")), QStringLiteral("5a02-8"));
                auto* view = child<QTableView>(s, QStringLiteral("srchGrid"));
                QCOMPARE(view->model()->rowCount(), 1);
                QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("50280"));
                click(s, QStringLiteral("btSelect"));
            });
            // buttonClicked(0) is called directly, as if the box's first button were pressed. The
            // checks after it show that it returns once the picker has closed.
            code->buttonClicked(0);
            QVERIFY(dialogHiddenDuringPick);
            QVERIFY(w->isVisible());  // shown again, and still waiting for its own Save or Cancel
            QCOMPARE(code->text(), QStringLiteral("50280"));
            // Picking a code fills the unit and the description from the national table.
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("ru"))->text(), QStringLiteral("code"));
            QCOMPARE(child<QLineEdit>(w, QStringLiteral("description_txt"))->text(), QStringLiteral("Purpose of site visit (code)"));

            brixtest::onModal(QStringLiteral("Tparmfamilysrch"), [](QWidget* s) {
                auto closer = closeAfterwards(s);
                auto* f = static_cast<Tparmfamilysrch*>(s);
                QTest::keyClicks(child<QLineEdit>(s, QStringLiteral("parm_fam_cd_desc")), QStringLiteral("carb"));
                // Two families contain "carb". The row whose column 1 is exactly "carb" is made
                // current, not simply the first match.
                QCOMPARE(f->rows()->rowCount(), 2);  // BICARBONATE, CARBONATE
                f->grid()->setCurrentIndex(f->rows()->index(f->rows()->findItems(QStringLiteral("carb"), Qt::MatchExactly, 1)
                                                                .value(0)->row(), 0));
                click(s, QStringLiteral("btSelect"));
            });
            family->buttonClicked(0);
            // The box shows CARBONATE, the family whose code was picked, not BICARBONATE, which
            // also contains the typed text.
            QCOMPARE(family->text(), QStringLiteral("CARBONATE"));

            brixtest::MessageRecorder recorder;
            click(w, QStringLiteral("btSaveReadings"));
            QVERIFY(recorder.texts().isEmpty());
            ran = true;
            click(w, QStringLiteral("btClose"));
        });
        click(&form, QStringLiteral("btNEW"));
        QVERIFY(ran);
        QVERIFY(form.isVisible());
        // The stored row holds family carb, the unit and description from the pick, favourite 0,
        // Fixed 0 and flag -1, as fixedValuesMarked expects for 50280.
        QCOMPARE(dictionaryRow(db, QStringLiteral("50280")), QStringLiteral("carb|code|Purpose of site visit (code)|0|0|-1"));
        QCOMPARE(form.currentParmCd(), QStringLiteral("50280"));
    }

    // Leaving a changed dialog by any way asks "Cancel Changes?": No keeps the dialog and the edit, Yes
    // leaves without confirming and writes nothing. An unchanged dialog leaves without a question.
    void leavingAChangedDialogAsks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("yes");
        // Changed rows are built for both answers. Cancel is tried in new mode only, because in
        // edit mode Cancel keeps the dialog open, as cancelInEditMode shows.
        for (const bool yes : {true, false}) {
            const char* answer = yes ? "yes" : "no";
            QTest::addRow("new, Cancel, %s", answer) << int(TaddSelParmsForm::newParm) << "cancel" << true << yes;
            QTest::addRow("new, Escape, %s", answer) << int(TaddSelParmsForm::newParm) << "escape" << true << yes;
            QTest::addRow("new, close box, %s", answer) << int(TaddSelParmsForm::newParm) << "close box" << true << yes;
            QTest::addRow("edit, Escape, %s", answer) << int(TaddSelParmsForm::editParm) << "escape" << true << yes;
            QTest::addRow("edit, close box, %s", answer) << int(TaddSelParmsForm::editParm) << "close box" << true << yes;
        }
        // The unchanged rows use yes = true, so stillOpen must be false: the dialog leaves without
        // asking.
        QTest::newRow("unchanged, Escape") << int(TaddSelParmsForm::editParm) << "escape" << false << true;
        QTest::newRow("unchanged, close box") << int(TaddSelParmsForm::newParm) << "close box" << false << true;
    }
    void leavingAChangedDialogAsks()
    {
        QFETCH(int, mode);
        QFETCH(QString, way);
        QFETCH(bool, changed);
        QFETCH(bool, yes);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        // 00059 is a code that new mode can add, since fixedValuesMarked saves it, and 00400 is a
        // stored row for edit mode.
        const QString code = mode == TaddSelParmsForm::newParm ? QStringLiteral("00059") : QStringLiteral("00400");
        const QString before = dictionaryRow(program.db(), code);
        TaddSelParmsForm dialog;
        // -2 is neither run's result, so a result that was never set fails the comparison with 0.
        int result = -2;
        QStringList asked;
        bool stillOpen = false;
        QString kept;
        brixtest::onModal(QStringLiteral("TaddSelParmsForm"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            if (changed) {
                if (mode == TaddSelParmsForm::newParm) {
                    child<ButtonEdit>(w, QStringLiteral("parm_cd"))->setText(code);
                    // New mode also gets a code and a family, so the edit is a complete row that
                    // Yes must still not store.
                    child<QLineEdit>(w, QStringLiteral("parm_fam_cd"))->setText(QStringLiteral("obs"));
                }
                child<QLineEdit>(w, QStringLiteral("description_txt"))->setText(QStringLiteral("typed"));
            }
            // The recorder is created after the edits, so it records only the question raised on
            // leaving.
            brixtest::MessageRecorder recorder(yes ? QMessageBox::Yes : QMessageBox::No);
            // "cancel" clicks the button, "escape" presses Escape in a box, and anything else
            // calls close(), which sends the same close event as the title bar's close box.
            if (way == QLatin1String("cancel"))
                click(w, QStringLiteral("btCancel"));
            else if (way == QLatin1String("escape"))
                QTest::keyClick(child<QLineEdit>(w, QStringLiteral("description_txt")), Qt::Key_Escape);
            else
                w->close();
            // These values are read inside the callback because the dialog is hidden once exec
            // returns.
            asked = recorder.texts();
            stillOpen = w->isVisible();
            kept = child<QLineEdit>(w, QStringLiteral("description_txt"))->text();
        });
        if (mode == TaddSelParmsForm::newParm) {
            QString picked = QStringLiteral("untouched");
            // runNew must leave picked untouched when the dialog is left without a save, and it
            // returns 0 like runEdit.
            result = dialog.runNew(picked);
            QCOMPARE(picked, QStringLiteral("untouched"));
        } else {
            result = dialog.runEdit(code);
        }
        QCOMPARE(asked, changed ? QStringList{QStringLiteral("Cancel Changes?")} : QStringList());
        QCOMPARE(stillOpen, !yes);
        if (changed)
            QCOMPARE(kept, QStringLiteral("typed"));
        QCOMPARE(result, 0);
        QCOMPARE(dictionaryRow(program.db(), code), before);
    }

    // Each window opens at a size where every column shows its caption and its texts whole, without
    // sideways scrolling, one line per row; extra height goes to the grid, not to the boxes above it.
    // The dialog keeps its size when an edit swaps its buttons.
    void windowsOpenReadable_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("fixedPart");  // a part above the grid that must not grow
        QTest::newRow("main") << "main" << "PageControl1";
        QTest::newRow("family picker") << "family" << "parm_fam_cd_desc";
        QTest::newRow("national parameter picker") << "yarb" << "parm_cd_srch";
        QTest::newRow("dialog") << "dialog" << "description_txt";
    }
    void windowsOpenReadable()
    {
        QFETCH(QString, form);
        QFETCH(QString, fixedPart);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const std::unique_ptr<QWidget> w = makeWindow(form, program.db());
        // The size the window asks for, as on a real screen; the test platform's screen is smaller.
        w->resize(w->sizeHint().boundedTo(QSize(1600, 900)));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        // Every visible label must be at least as wide as its size hint, so no caption is cut.
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisible())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
        auto* grid = w->findChild<QTableView*>();
        QWidget* part = child(w.get(), fixedPart);
        if (grid) {
            QHeaderView* header = grid->horizontalHeader();
            // last is the rightmost visible column, which is allowed to take whatever room is
            // left.
            int last = -1;
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    last = c;
            for (int c = 0; c <= last; ++c) {
                if (header->isSectionHidden(c))
                    continue;
                const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
                // Each visible column must be at least as wide as its header hint, so its caption
                // shows whole.
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(caption));
                // A text longer than the column's usual ones elides (its whole text the cell's tooltip).
                if (c < last && header->sectionResizeMode(c) != QHeaderView::Stretch)
                    QVERIFY2(header->sectionSize(c) >= qMin(static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(c),
                                                            brix::ui::usualColumnWidth(grid, c)),
                             qPrintable(caption));
            }
            // The header's total length fits within the viewport, so there is no sideways
            // scrolling.
            QVERIFY(header->length() <= grid->viewport()->width());
            // A row no taller than one text line plus 10 pixels holds a single line.
            QVERIFY(grid->rowHeight(0) <= grid->fontMetrics().height() + 10);

            const int gridHeight = grid->height();
            const int partHeight = part->height();
            // 200 extra pixels must all go to the grid: its height grows by exactly 200 while the
            // part above keeps its height.
            w->resize(w->width(), w->height() + 200);
            QTRY_COMPARE(grid->height(), gridHeight + 200);
            QCOMPARE(part->height(), partHeight);
        } else {
            // Save/Cancel take CLOSE's place: the dialog keeps its size.
            const QSize size = w->size();
            // Changing a box swaps CLOSE for Save and Cancel, and the window size must not change.
            child<QLineEdit>(w.get(), QStringLiteral("ru"))->setText(QStringLiteral("changed"));
            QCOMPARE(w->size(), size);
            const int partHeight = part->height();
            w->resize(w->width(), w->height() + 200);
            QCOMPARE(part->height(), partHeight);
        }
    }

    // The list gives its room to the parameter names, not to the tick column; every filter, the family
    // list too, has a label whose key leads to it.
    void mainFormColumnsAndKeys()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        Tlistselparmform form;
        form.resize(form.sizeHint().boundedTo(QSize(1600, 900)));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTableView* grid = form.fldParmView();
        QHeaderView* header = grid->horizontalHeader();
        int favorite = -1, name = -1;
        for (int c = 0; c < header->count(); ++c) {
            const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
            if (caption == QLatin1String("Favorite"))
                favorite = c;
            else if (caption == QLatin1String("Parameter name"))
                name = c;
        }
        QVERIFY(favorite >= 0 && name >= 0);
        // The tick column may be as wide as the larger of its header hint and its usual width,
        // plus 4 pixels. For example, a hint of 60 and a usual width of 40 allow up to 64.
        const int tickWidth = qMax(header->sectionSizeHint(favorite), brix::ui::usualColumnWidth(grid, favorite));
        QVERIFY2(header->sectionSize(favorite) <= tickWidth + 4, qPrintable(QString::number(header->sectionSize(favorite))));
        // The name column is the one that stretches, so it takes the spare room.
        QCOMPARE(header->sectionResizeMode(name), QHeaderView::Stretch);

        auto* family = child<QComboBox>(&form, QStringLiteral("parm_fam_cd_desc"));
        bool labelled = false;
        // A visible label whose buddy is the combo gives the family list a keyboard shortcut.
        for (const QLabel* label : form.findChildren<QLabel*>())
            labelled = labelled || (label->buddy() == family && label->isVisible());
        QVERIFY(labelled);
        // No two shortcut letters may clash, and every label's key must lead to a widget.
        QCOMPARE(brixtest::mnemonicClashes(&form), QStringList{});
        QCOMPARE(brixtest::labelKeyProblems(&form), QStringList{});
        brixtest::keepShotsOpenAndSmallest(&form, QStringLiteral("sorrendel-main"));
    }

    // A long text that its cell elides shows whole as the cell's tip; a text that fits shows none.
    void elidedTextShowsWholeAsTip()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        TsrchYarbParams form(program.db());
        form.resize(form.sizeHint().boundedTo(QSize(1600, 900)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView* grid = form.grid();
        // Narrowed until the description has little more than the first row's text needs.
        const int first = grid->fontMetrics().horizontalAdvance(grid->model()->index(0, 2).data().toString()) + 24;
        // room is columns 0 and 1 as they are, plus column 2 wide enough for the first row's text
        // plus 24 pixels or for its caption, whichever is larger, plus 4. For example 80 + 60 +
        // max(200, 120) + 4 = 344.
        const int room = grid->columnWidth(0) + grid->columnWidth(1) + qMax(first, grid->horizontalHeader()->sectionSizeHint(2)) + 4;
        // The window is widened or narrowed by the difference between room and the viewport's
        // current width.
        form.resize(form.width() + room - grid->viewport()->width(), form.height());
        QTRY_VERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());
        // Hides any earlier tip, sends a tooltip help event at the cell's centre as the mouse
        // would, and returns the tip shown, or an empty string if none is shown.
        auto tipAt = [grid](int row, int column) {
            QToolTip::hideText();
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const QString text = grid->model()->index(0, 2).data().toString();
        // The first row's text fits with at least 10 pixels to spare, so its cell must show no
        // tip.
        QVERIFY(grid->fontMetrics().horizontalAdvance(text) < grid->columnWidth(2) - 10);
        QCOMPARE(tipAt(0, 2), QString());
        int longRow = -1;
        // Finds the first row whose description is wider than column 2, which must therefore be
        // elided.
        for (int r = 0; r < grid->model()->rowCount() && longRow < 0; ++r)
            if (grid->fontMetrics().horizontalAdvance(grid->model()->index(r, 2).data().toString()) > grid->columnWidth(2))
                longRow = r;
        QVERIFY(longRow >= 0);
        // The row is scrolled into view, so visualRect gives a point on the viewport.
        grid->scrollTo(grid->model()->index(longRow, 2));
        QCOMPARE(tipAt(longRow, 2), grid->model()->index(longRow, 2).data().toString());
    }

    // A list opens with its first row current and the focus in its search box; Escape or Close
    // leaves the main form; Enter in its grid edits the current row.
    void mainFormByKeyboard()
    {
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        Tlistselparmform form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // On opening, the focus is in the code search box and row 0 is current.
        QCOMPARE(QApplication::focusWidget(), child(&form, QStringLiteral("ParamCd")));
        QCOMPARE(form.fldParmView()->currentIndex().row(), 0);
        const QString first = form.q2()->key(0).toString();

        // The focus is moved to the grid, so Enter reaches the grid and not the search box.
        form.fldParmView()->setFocus();
        QString edited;
        brixtest::onModal(QStringLiteral("TaddSelParmsForm"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            edited = child<ButtonEdit>(w, QStringLiteral("parm_cd"))->text();
            // Unchanged, Enter answers CLOSE.
            QTest::keyClick(child<QLineEdit>(w, QStringLiteral("ru")), Qt::Key_Return);
        });
        // Enter in the grid opens the dialog on the current row, the first one, which the callback
        // records from the code box.
        QTest::keyClick(form.fldParmView(), Qt::Key_Return);
        QTRY_COMPARE(edited, first);
        QTRY_VERIFY(form.isVisible());

        // The form is made active again after the dialog, so Escape reaches it.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Escape in the grid hides the main form, and CLOSE, after the form is shown again, does
        // the same.
        QTest::keyClick(form.fldParmView(), Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        form.show();
        click(&form, QStringLiteral("btClose"));
        QVERIFY(!form.isVisible());
    }

    // The pick forms open over their caller with the first row current and the focus in the first
    // search box: Enter picks the current row (the first of the list a search left), a double-click
    // picks the row clicked, Escape picks nothing.
    void pickFormsByKeyboard_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("picked");
        // Two families whose descriptions start with ZQX are added. Enter picks the first, zqa,
        // and a double-click picks the second, zqb.
        QTest::newRow("family, Enter") << "family" << "enter" << "zqa";
        QTest::newRow("family, double-click") << "family" << "double-click" << "zqb";
        QTest::newRow("family, Escape") << "family" << "escape" << "";
        QTest::newRow("national, Enter") << "yarb" << "enter" << "90001";
        QTest::newRow("national, double-click") << "yarb" << "double-click" << "90002";
        QTest::newRow("national, Escape") << "yarb" << "escape" << "";
    }
    void pickFormsByKeyboard()
    {
        QFETCH(QString, form);
        QFETCH(QString, how);
        QFETCH(QString, picked);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const bool family = form == QLatin1String("family");
        // The inserted rows make the search "zqx" list exactly two rows, whatever the seeded data
        // holds.
        program.db().execScript(family ? QStringLiteral("INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc) "
                                                        "VALUES ('zqa', 'ZQX FIRST'), ('zqb', 'ZQX SECOND');")
                                       : QStringLiteral("INSERT INTO parm (parm_cd, parm_ds) "
                                                        "VALUES ('90001', 'ZQX first'), ('90002', 'ZQX second');"));
        // The pick form is opened over this dialog, which must still be showing afterwards.
        QDialog owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        brixtest::onModal(family ? QStringLiteral("Tparmfamilysrch") : QStringLiteral("TsrchYarbParams"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            // On a busy machine the window becomes active a moment after it is shown.
            QTRY_COMPARE(QApplication::focusWidget(), child(w, family ? QStringLiteral("parm_fam_cd_desc") : QStringLiteral("parm_cd_srch")));
            auto* grid = w->findChild<QTableView*>();
            // Row 0 is current when the form opens.
            QCOMPARE(grid->currentIndex().row(), 0);
            // In the national picker the description search is used, not the code search that has
            // the focus first.
            auto* search = child<QLineEdit>(w, family ? QStringLiteral("parm_fam_cd_desc") : QStringLiteral("parm_ds_srch"));
            search->setFocus();
            // The lower-case "zqx" still finds the rows whose descriptions start with "ZQX".
            QTest::keyClicks(search, QStringLiteral("zqx"));
            QCOMPARE(grid->model()->rowCount(), 2);
            if (how == QLatin1String("enter")) {
                QTest::keyClick(search, Qt::Key_Return);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(search, Qt::Key_Escape);
            } else {
                // A single click first makes row 1 current, and the double-click then picks it.
                const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            }
        });
        QString code = QStringLiteral("untouched");
        const int result = family ? pick_parm_family(&owner, program.db(), code) : pick_yarb_parm(&owner, program.db(), code);
        // A pick returns -1 and fills code. Escape returns 0 and leaves code as it was.
        QCOMPARE(result, picked.isEmpty() ? 0 : -1);
        QCOMPARE(code, picked.isEmpty() ? QStringLiteral("untouched") : picked);
        QVERIFY(owner.isVisible());
    }

    // The pick forms open as they are run: wide enough for their columns' usual texts and their titles,
    // and no wider; one long description among the national parameters elides instead of widening it.
    void pickFormsOpenAtTheirWidth_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("family picker") << "family";
        QTest::newRow("national parameter picker") << "yarb";
    }
    void pickFormsOpenAtTheirWidth()
    {
        QFETCH(QString, form);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const bool family = form == QLatin1String("family");
        // One description far longer than the usual ones, which the form must elide instead of
        // widening to fit.
        const QString longText = QStringLiteral("ZQX dissolved solids, residue on evaporation at 180 degrees Celsius, "
                                                "filtered through a 0.45 micrometre membrane, laboratory estimate");
        program.db().exec(family ? QStringLiteral("INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc) VALUES ('zqa', :t)")
                                 : QStringLiteral("INSERT INTO parm (parm_cd, parm_ds, parm_unt_tx) VALUES ('90001', :t, 'mg/L')"),
                          {{QStringLiteral("t"), longText}});
        QDialog owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QStringList unfit;
        brixtest::onModal(family ? QStringLiteral("Tparmfamilysrch") : QStringLiteral("TsrchYarbParams"), [&](QWidget* w) {
            auto guard = closeAfterwards(w);
            // openingSizeProblems is read inside the callback, while the form is showing at the
            // size it opened with.
            unfit = brixtest::openingSizeProblems(w);
            brixtest::keepShotsOpenAndSmallest(w, QStringLiteral("wide-sorrendel-") + form);
        });
        QString code;
        // The result is ignored. The call only drives the form, so the callback runs.
        family ? pick_parm_family(&owner, program.db(), code) : pick_yarb_parm(&owner, program.db(), code);
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    }

    // The dialog's own colours: the family and a new code are required (yellow), an edited row's code
    // is locked (green), the other boxes white; both pick buttons are reached with Tab.
    void dialogColoursAndTabOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("codeColour");
        QTest::newRow("new") << int(TaddSelParmsForm::newParm) << kYellow;
        QTest::newRow("edit") << int(TaddSelParmsForm::editParm) << kGreen;
    }
    void dialogColoursAndTabOrder()
    {
        QFETCH(int, mode);
        QFETCH(QString, codeColour);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        // Both modes load 00400. In new mode the code box is still yellow, and in edit mode it is
        // green.
        Dialog d(TaddSelParmsForm::EditMode(mode), QStringLiteral("00400"));
        QCOMPARE(d.box("parm_cd")->color().name(), codeColour);
        QCOMPARE(d.box("parm_fam_cd_desc")->color().name(), kYellow);
        // Unit and description are plain line edits, so their colour is read from the palette's
        // Base role.
        for (const char* name : {"ru", "description_txt"})
            QCOMPARE(d.edit(name)->palette().color(QPalette::Base).name(), kWhite);

        QList<QWidget*> chain;
        // Follows the focus chain from the family box's line edit and keeps only widgets that Tab
        // stops at, until 12 are collected. Widgets with a focus proxy are skipped, and as the
        // chain wraps round, a dialog with fewer stops repeats them.
        for (QWidget* f = d.box("parm_fam_cd_desc")->lineEdit(); chain.size() < 12; f = f->nextInFocusChain())
            if (f->isVisible() && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus) && !f->focusProxy())
                chain << f;
        // The family's pick button is the stop right after its box, which is at index 0.
        QVERIFY(chain.indexOf(d.box("parm_fam_cd_desc")->button(0)) == 1);
        // In new mode the code box's pick button is stop 3, right after the code box at stop 2.
        if (mode == TaddSelParmsForm::newParm)
            QVERIFY(chain.indexOf(d.box("parm_cd")->button(0)) == 3);

        // From the family, the first and required field, round the whole dialog and back to it, both ways,
        // with CLOSE showing and with Save and Cancel in its place.
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        brixtest::keepShotsOpenAndSmallest(&d.form, QStringLiteral("sorrendel-dialog-") + QString::fromLatin1(QTest::currentDataTag()));
        // The walk is done twice: as opened, and after a change has swapped CLOSE for Save and
        // Cancel.
        for (const bool changed : {false, true}) {
            if (changed)
                d.edit("ru")->setText(QStringLiteral("changed"));
            QWidget* family = d.box("parm_fam_cd_desc")->lineEdit();
            QStringList problems = brixtest::tabWalkProblems(&d.form, family);
            problems += brixtest::tabWalkProblems(&d.form, family, brixtest::TabWay::Backwards);
            problems += brixtest::readingOrderProblems(&d.form, family);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }
    }

    // A list the database cannot give is reported once: on opening (where two readings fail alike) and
    // while the user types into a search box, until a reading succeeds again.
    void failedReadingShownOnce_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("beforeOpening");
        QTest::addColumn<QString>("search");
        // FAM_CD is dropped before the main form opens, so the form's opening readings fail, and
        // together with typing they must still raise one message.
        QTest::newRow("main, opening") << "main" << "FAM_CD" << true << "ParamCd";
        QTest::newRow("main, typing") << "main" << "parm" << false << "ParamCd";
        QTest::newRow("national picker, typing") << "yarb" << "parm" << false << "parm_cd_srch";
        QTest::newRow("family picker, typing") << "family" << "FAM_CD" << false << "parm_fam_cd_desc";
    }
    void failedReadingShownOnce()
    {
        QFETCH(QString, form);
        QFETCH(QString, table);
        QFETCH(bool, beforeOpening);
        QFETCH(QString, search);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // The table is dropped with a script, before or after opening as the row says.
        const QString drop = QStringLiteral("DROP TABLE %1;").arg(table);
        if (beforeOpening)
            db.execScript(drop);
        brixtest::MessageRecorder recorder;
        const std::unique_ptr<QWidget> w = makeWindow(form, db);
        w->show();
        // Opening must succeed first. Only then is the table dropped, so the failure comes from
        // typing.
        if (!beforeOpening) {
            QVERIFY(recorder.messages.isEmpty());
            db.execScript(drop);
        }
        // Two characters give two searches. After the first one fails, the second must not add a
        // message.
        QTest::keyClicks(child<QLineEdit>(w.get(), search), QStringLiteral("12"));
        // Exactly one message is raised, and it names the table that could not be read.
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.at(0).text.contains(table));
    }

    // With rows in its grid, Tab crosses each window to its last button and round, both ways: the grid
    // lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("main") << "main";
        QTest::newRow("family picker") << "family";
        QTest::newRow("national parameter picker") << "yarb";
    }
    void tabLeavesTheGrid()
    {
        QFETCH(QString, form);
        brixtest::TempProgram program(QStringLiteral("Sorrendel"));
        QVERIFY(program.makeDatabase());
        const std::unique_ptr<QWidget> w = makeWindow(form, program.db());
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* grid = w->findChild<QTableView*>();
        // The grid has more than one row, so its arrow keys have somewhere to move and Tab must
        // still leave it.
        QVERIFY(grid && grid->model()->rowCount() > 1);
        // The walk starts from the grid and goes forwards, then backwards. Any stop that is
        // skipped, repeated or caught in the grid is reported.
        QStringList problems = brixtest::tabWalkProblems(w.get(), grid);
        problems += brixtest::tabWalkProblems(w.get(), grid, brixtest::TabWay::Backwards);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

// QTEST_MAIN creates the application object and runs every private slot of TestSorrendel. The
// included moc file supplies the meta-object that the Q_OBJECT class declared here needs.
QTEST_MAIN(TestSorrendel)
#include "test_sorrendel.moc"
