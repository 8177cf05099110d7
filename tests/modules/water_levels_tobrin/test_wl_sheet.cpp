// The water-level editor library (Tobrin) through its entries: a new level on the note sheet with its
// readings and save, the save checks, an edit and a view of a stored level, the level choice of a
// ground-water sample, and the "GW Water Levels" form of a sample (Ellisand) calling the choice and the
// editor.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Ellisand.h"
#include "common/entries/Tobrin.h"
#include "common/entries/Zandrick.h"
#include "common/qwtypes.h"
#include "platform/loader/library.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

using brix::db::Connection;
using brix::ui::ButtonEdit;

namespace {

const QString kLsd = QStringLiteral("WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)");
// The readings grid's column of the time.
constexpr int WLTimeColumn = 1;

struct Driver : brixtest::DialogDriver {
    QStringList readingTitles;

    QString text(QDialog* dlg, const char* name)
    {
        if (auto* b = dlg->findChild<ButtonEdit*>(QLatin1String(name)))
            return b->text();
        if (auto* e = find<QLineEdit>(dlg, name))
            return e->text();
        return QString();
    }
    void set(QDialog* dlg, const char* name, const QString& value)
    {
        if (auto* b = dlg->findChild<ButtonEdit*>(QLatin1String(name)))
            b->setText(value);
        else if (auto* e = find<QLineEdit>(dlg, name))
            e->setText(value);
    }
    // Gives up what the sheet holds not saved: Cancel, answered Yes; the boxes after it are answered OK.
    void giveUpEntries(QDialog* sheet, brixtest::MessageRecorder& boxes)
    {
        boxes.setAnswer(QMessageBox::Yes);
        click(sheet, "btcancel");
        boxes.setAnswer(QMessageBox::Ok);
    }
    // Takes a reading through "TAKE A WATER LEVEL"; the dialog's title goes to readingTitles.
    void takeReading(QDialog* sheet, const QString& time, const QString& hold, const QString& cut)
    {
        when(QStringLiteral("TaddLevelform"), [=, this](QDialog* dlg) {
            readingTitles << dlg->windowTitle();
            set(dlg, "c709", time);
            set(dlg, "DTW_HOLD", hold);
            set(dlg, "DTW_CUT", cut);
            click(dlg, "btSaveReadings");
        });
        click(sheet, "btnewWLRec");
    }
    QStringList grid(QDialog* dlg)
    {
        QStringList rows;
        if (auto* v = find<QTableView>(dlg, "WLGrid"))
            for (int r = 0; r < v->model()->rowCount(); ++r)
                rows << QStringList{v->model()->index(r, 1).data().toString(), v->model()->index(r, 4).data().toString(),
                                    v->model()->index(r, 5).data().toString(),
                                    v->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "*" : ""}
                            .join(' ');
        return rows;
    }
};

int addSite(const Connection& db)
{
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, alt_va, mpnt_height_va, gw_fg) "
                           "VALUES ('ZZZZ', '0500', 'Deep Well', '100', '1.5', -1)"));
    const int site = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO gw_lvl_default (site_id, C243, C276, gw_casing_mat) VALUES (:s, :t, "
                           "'Nearest hundredth foot', 'PVC')"),
            {{"s", site}, {"t", kLsd}});
    return site;
}

// A stored level with one reading, sent on already (status 5).
int addLevel(const Connection& db, int site, const QString& when, int status = 5)
{
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt, FieldID, C16, C323, C238, C239, "
                           "C243, C244, C276, C858, C402, C247, QWWLParamCode, QwWLMethodCode, QWWLRU, qw_wl_va) VALUES (:s, :p, :w, "
                           "'DW-1', '100', '1.5', '1', 'E', 'L', 'S', '2', 'Y', 'EST', 'ZZZZ', '72019', 'ESTIM', "
                           "'ft frm LSD', '6.75')"),
            {{"s", site}, {"p", status}, {"w", when}});
    const int key = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, wl_sequ_num, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                           "VALUES (:k, 1, :w, -1, '10.5', '2.25')"),
            {{"k", key}, {"w", when}});
    return key;
}

// The database a test starts from: the well of addSite and, at `level`, one stored level of addLevel on it.
struct LevelDb {
    brixtest::TempProgram program;
    Connection db;
    int site = 0;
    int key = 0;

    bool open(const char* level = "2024-05-06 09:00:00")
    {
        if (!program.makeDatabase())
            return false;
        db = program.db();
        site = addSite(db);
        if (level)
            key = addLevel(db, site, QString::fromLatin1(level));
        return true;
    }
};

template <typename Fn, typename... A>
int call(const char* entry, A... args)
{
    const brix::Library lib(QStringLiteral("Tobrin.dll"), QStringLiteral("Unable to Load Tobrin DLL"));
    const auto fn = lib.entry<Fn>(entry);
    return fn ? fn(args...) : 1234;
}

// Overwrites the middle of the first page of `table` in the database file, as a failing disk garbles a
// sector, and lets the handle forget its copy of that page; returns the bytes that were there. With
// `heal`, writes them back.
QByteArray garble(const Connection& db, const QString& table, const QByteArray& heal = QByteArray())
{
    const qint64 page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = :t"), {{"t", table}}).toLongLong();
    QFile f(db.path());
    if (page < 2 || !f.open(QIODevice::ReadWrite) || !f.seek((page - 1) * 1024 + 300))
        return QByteArray();
    const QByteArray was = f.read(200);
    f.seek((page - 1) * 1024 + 300);
    f.write(heal.isEmpty() ? QByteArray(200, '\x5a') : heal);
    f.close();
    sqlite3_db_release_memory(db.raw());
    return was;
}

int status(const Connection& db, int key)
{
    return db.scalar(QStringLiteral("SELECT ProcessStatus FROM gw_level WHERE WLSAMPLEINDEX = :k"), {{"k", key}}).toInt();
}


bool isRed(QWidget* w)
{
    return w && w->palette().color(QPalette::Base) == QColor(brix::ui::winColor(brix::ui::colors::Red));
}

// The text selected in the field that has the focus in `dlg` (an open cell's edit included).
QString selectedText(QDialog* dlg)
{
    auto* e = qobject_cast<QLineEdit*>(dlg->focusWidget());
    return e ? e->selectedText() : QString();
}

// Types `text` over what `e` holds, key by key, as a user does (an empty text erases it).
void typeOver(QLineEdit* e, const QString& text)
{
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text);
}

// A screenshot's name for the current data row: `prefix` and the row's tag in letters, digits and "-".
QString shotOfRow(const char* prefix)
{
    return QLatin1String(prefix)
           + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), "-");
}

QLineEdit* editOf(QWidget* w)
{
    if (auto* b = qobject_cast<ButtonEdit*>(w))
        return b->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

// Whether the whole of `w` stands in the visible part of every scroll area around it.
bool inView(QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
            const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            if (!area->viewport()->rect().contains(shown))
                return false;
        }
    return true;
}

// Types `keys` where the focus is, key by key, as the keyboard does; a key name in braces ("{Return}")
// is that key.
void typeWhereFocused(const QString& keys)
{
    static const QMap<QString, Qt::Key> named{{"{Return}", Qt::Key_Return}, {"{Space}", Qt::Key_Space},
                                              {"{Delete}", Qt::Key_Delete}, {"{Tab}", Qt::Key_Tab}};
    static const QRegularExpression token(QStringLiteral("\\{[A-Za-z]+\\}|."));
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const QString k = it.next().captured();
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return;
        if (named.contains(k))
            QTest::keyClick(at, named.value(k));
        else
            QTest::keyClick(at, k.at(0).toLatin1());
        QApplication::processEvents();
    }
}

// The readings of the level as stored: time, hold, cut and "*" for the one in use, latest first.
QStringList storedReadings(const Connection& db)
{
    QStringList rows;
    const auto rs = db.select(QStringLiteral("SELECT substr(DTW_TIME, 12, 5) AS t, ifnull(DTW_HOLD, '') AS h, "
                                             "ifnull(DTW_CUT, '') AS c, CASE WHEN Use <> 0 THEN '*' ELSE '' END AS u "
                                             "FROM gw_level_levels ORDER BY DTW_TIME DESC"));
    for (int r = 0; r < rs.count(); ++r)
        rows << QStringList{rs.text(r, "t"), rs.text(r, "h"), rs.text(r, "c"), rs.text(r, "u")}.join(' ');
    return rows;
}

}  // namespace

class TestWaterLevelSheet : public QObject {
    Q_OBJECT

private slots:
    // A new level: the site chosen through the site search fills the sheet with the site's defaults;
    // two readings, the second in use, each taken in the dialog captioned "addLevelform"; the save stores
    // it as new, a second save leaves it new.
    void newLevel()
    {
        LevelDb fx;
        QVERIFY(fx.open(nullptr));
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList site, readings, afterSave;
        bool c237Shown = false, cleanAfterSave = false;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
                d.type(search, "search_tx", QStringLiteral("0500"));
                d.click(search, "btSelect");
            });
            if (auto* c1 = d.find<ButtonEdit>(sheet, "C1"))
                c1->button(0)->click();
            site = {d.text(sheet, "C1"), d.text(sheet, "SiteName"), d.text(sheet, "alt_va"),
                    d.text(sheet, "mpnt_height_va"), d.text(sheet, "C243"), d.text(sheet, "gw_casing_mat")};
            d.set(sheet, "C238", "Static");
            d.set(sheet, "C239", "Steel-tape measurement");
            d.set(sheet, "C244", "Measured by personnel of the reporting agency");
            d.set(sheet, "C247", "ZZZZ");
            d.set(sheet, "C858", "Ready for web");
            d.set(sheet, "c402", "Eastern Standard Time");
            d.set(sheet, "C235", "05/06/2024");
            d.takeReading(sheet, "09:10", "11", "1");
            d.takeReading(sheet, "09:00", "10.5", "2.25");
            readings = d.grid(sheet);
            c237Shown = d.shown(sheet, "WL_C237");
            readings << d.text(sheet, "C237") << d.text(sheet, "C709");
            d.click(sheet, "btSaveReadings");
            cleanAfterSave = d.shown(sheet, "CloseBtnPanel") && !d.shown(sheet, "editBtnPanel");
            d.set(sheet, "FieldId", "DW-9");
            d.click(sheet, "btSaveReadings");
            afterSave << d.text(sheet, "FieldId");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<NewWaterLevel_t>("NewWaterLevel"), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(site, (QStringList{"(ZZZZ)0500", "Deep Well", "100", "1.5", kLsd, "PVC"}));
        QCOMPARE(readings, (QStringList{"09:00 8.25 6.75 *", "09:10 10 8.5 ", "6.75", "09:00"}));
        QCOMPARE(d.readingTitles, (QStringList{"addLevelform", "addLevelform"}));
        QVERIFY(c237Shown);
        QVERIFY(cleanAfterSave);
        QCOMPARE(boxes.texts(), (QStringList{"Level saved to database!", "Level saved to database!"}));
        // The agency and ready-for-web values become the next new level's defaults.
        QVERIFY(fx.program.readIni().contains("C247=ZZZZ"));
        QVERIFY(fx.program.readIni().contains("C858=Ready for web"));

        const auto rows = db.select(QStringLiteral("SELECT WLSAMPLEINDEX, ProcessStatus, FieldID, well_lvl_dt, C243, C237, "
                                                   "QWWLParamCode, QwWLMethodCode FROM gw_level"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.row(0).mid(1).toList(),
                 (QList<QVariant>{1, "DW-9", "2024-05-06 09:00:00", "L", "6.75", "72019", "STEEL"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level_levels WHERE WLSAMPLEINDEX = :k"),
                           {{"k", rows.value(0, "WLSAMPLEINDEX")}})
                     .toInt(),
                 2);
    }

    // A water-level type typed into the site's defaults in another case than its list's reaches the sheet
    // in the list's spelling, so the sheet's Save finds the type (it compares the description exactly).
    void siteTypeTypedInAnyCase()
    {
        LevelDb fx;
        QVERIFY(fx.open(nullptr));
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString typeShown;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
                d.type(search, "search_tx", QStringLiteral("0500"));
                d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                    d.keys(edit, "C243", QStringLiteral("Water level referenced to Measuring Point (mp)"));
                    d.click(edit, "btSave");
                });
                d.click(search, "btEdit");
                d.click(search, "btSelect");
            });
            if (auto* c1 = d.find<ButtonEdit>(sheet, "C1"))
                c1->button(0)->click();
            typeShown = d.text(sheet, "C243");
            d.set(sheet, "C248", "1");
            d.set(sheet, "C238", "Static");
            d.set(sheet, "C239", "Estimated");
            d.set(sheet, "C244", "Measured by personnel of the reporting agency");
            d.set(sheet, "C247", "ZZZZ");
            d.set(sheet, "C858", "Ready for web");
            d.set(sheet, "c402", "Eastern Standard Time");
            d.set(sheet, "C235", "05/06/2024");
            d.takeReading(sheet, "09:00", "10.5", "2.25");
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<NewWaterLevel_t>("NewWaterLevel"), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(typeShown, QStringLiteral("WATER LEVEL REFERENCED TO MEASURING POINT (MP)"));
        QCOMPARE(boxes.texts(), QStringList{"Level saved to database!"});
        QCOMPARE(db.scalar(QStringLiteral("SELECT C243 FROM gw_level")).toString(), QStringLiteral("M"));
    }

    // A new sheet shows Save, Cancel and CLOSE until its first change, each on a key of its own among all
    // the keys the sheet shows; the first change leaves Save and Cancel. Pressed on the fresh sheet, the
    // Cancel key asks "Cancel Level?" (Yes gives the level up) and the CLOSE key closes at once; neither
    // stores a level.
    void newSheetShowsSaveCancelAndCloseUntilItsFirstChange_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("Cancel") << "btcancel" << 0 << QStringList{"Cancel Level?"};
        QTest::newRow("CLOSE") << "btClose" << -1 << QStringList();
    }
    void newSheetShowsSaveCancelAndCloseUntilItsFirstChange()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QStringList, asked);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen, clashes;
        const auto buttons = [&](QDialog* sheet) {
            return QStringLiteral("%1%2%3")
                .arg(d.shown(sheet, "btSaveReadings") ? "Save " : "", d.shown(sheet, "btcancel") ? "Cancel " : "",
                     d.shown(sheet, "btClose") ? "CLOSE" : "")
                .trimmed();
        };
        // The first change, on a sheet of its own.
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            seen << buttons(sheet);
            clashes = brixtest::mnemonicClashes(sheet);
            brixtest::keepShotsOpenAndSmallest(sheet, QStringLiteral("wl-new-sheet"));
            if (auto* f = d.find<QLineEdit>(sheet, "FieldId"))
                typeOver(f, QStringLiteral("DW-2"));
            seen << buttons(sheet);
            d.click(sheet, "btcancel");
        });
        QCOMPARE(call<NewWaterLevel_t>("NewWaterLevel"), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, (QStringList{"Save Cancel CLOSE", "Save Cancel"}));
        QCOMPARE(clashes, QStringList());
        QCOMPARE(boxes.texts(), QStringList{"Cancel Level?"});

        // The button's own key on a fresh sheet.
        boxes.messages.clear();
        QString key;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* b = d.find<QPushButton>(sheet, qPrintable(button));
            if (!b)
                return;
            const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
            key = mnemonic.toString();
            sheet->activateWindow();
            if (mnemonic.isEmpty() || !QTest::qWaitForWindowActive(sheet)) {
                d.problems << QStringLiteral("%1 has no key").arg(button);
                d.click(sheet, "btClose");
                return;
            }
            QTest::keyClick(sheet, mnemonic[0].key(), mnemonic[0].keyboardModifiers());
        });
        QCOMPARE(call<NewWaterLevel_t>("NewWaterLevel"), result);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(key.startsWith(QStringLiteral("Alt+")));
        QCOMPARE(boxes.texts(), asked);
        QCOMPARE(program.db().scalar(QStringLiteral("SELECT count(*) FROM gw_level")).toInt(), 0);
    }

    // Values typed into the readings grid one after another, each ended with Enter, land in the grid
    // cell by cell down the column; the remarks below the grid stay as they were.
    void enterKeepsTypingInTheGrid()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        fx.db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                  "VALUES (:k, '2024-05-06 08:10:00', 0, '12', '1')"),
                   {{"k", fx.key}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList holds;
        QString remarksBefore, remarksAfter, focusAfter;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* grid = d.find<QTableView>(sheet, "WLGrid");
            auto* remarks = d.find<QPlainTextEdit>(sheet, "C267");
            if (!grid || !remarks)
                return;
            remarksBefore = remarks->toPlainText();
            QApplication::setActiveWindow(sheet);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, 2));
            for (const QString& value : {QStringLiteral("11"), QStringLiteral("13")}) {
                // Each key goes where the focus is, as the user's keys do.
                for (const QChar c : value)
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
            }
            const QWidget* f = QApplication::focusWidget();
            focusAfter = f && (f == grid || grid->isAncestorOf(f)) ? QStringLiteral("grid") : brixtest::controlName(f);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                holds << grid->model()->index(r, 2).data().toString();
            remarksAfter = remarks->toPlainText();
            d.click(sheet, "btcancel");
            d.click(sheet, "btClose");
        });
        call<EditWaterLevel_t>("EditWaterLevel", fx.key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(holds, (QStringList{"11", "13"}));
        QCOMPARE(remarksAfter, remarksBefore);
        QCOMPARE(focusAfter, QStringLiteral("grid"));
    }

    // Tab into the remarks puts the caret after what they hold, to go on writing: after "NOTES:" on a new
    // sheet, after the stored lines on a stored level; backwards too. A click still places it.
    void tabIntoRemarksWritesOn_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("new level") << false << false;
        QTest::newRow("new level, Shift+Tab") << false << true;
        QTest::newRow("stored remarks") << true << false;
    }
    void tabIntoRemarksWritesOn()
    {
        QFETCH(bool, stored);
        QFETCH(bool, backwards);
        LevelDb fx;
        QVERIFY(fx.open(stored ? "2024-05-06 08:00:00" : nullptr));
        if (stored)
            fx.db.exec(QStringLiteral("UPDATE gw_level SET C267 = 'NOTES:' || char(10) || 'cap loose' WHERE WLSAMPLEINDEX = :k"),
                       {{"k", fx.key}});
        brixtest::MessageRecorder boxes;
        Driver d;
        int caret = -1, length = -2, clicked = -1;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* remarks = d.find<QPlainTextEdit>(sheet, "C267");
            if (!remarks)
                return;
            QApplication::setActiveWindow(sheet);
            sheet->setFocus(Qt::OtherFocusReason);
            remarks->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            QApplication::processEvents();
            caret = remarks->textCursor().position();
            length = int(remarks->toPlainText().size());
            // Leaving and clicking at the start keeps the caret where the click put it.
            sheet->setFocus(Qt::OtherFocusReason);
            QTest::mouseClick(remarks->viewport(), Qt::LeftButton, {}, remarks->cursorRect(QTextCursor(remarks->document())).center());
            QApplication::processEvents();
            clicked = remarks->textCursor().position();
            d.click(sheet, "btClose");
            if (d.shown(sheet, "editBtnPanel"))
                d.click(sheet, "btcancel");
        });
        if (stored)
            call<EditWaterLevel_t>("EditWaterLevel", fx.key);
        else
            call<NewWaterLevel_t>("NewWaterLevel");
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(length > 6);
        QCOMPARE(caret, length);
        QCOMPARE(clicked, 0);
    }

    // A sheet with nothing in it lists its findings and stores nothing; Cancel of a new level asks and
    // returns 0.
    void checksStopTheSave()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btcancel");
        });
        QCOMPARE(call<NewWaterLevel_t>("NewWaterLevel"), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY(boxes.texts().at(0).startsWith("INFORMATION NOT SAVED DUE TO ERRORS!\n\nERROR: STATION NUMBER (C1)"));
        QCOMPARE(boxes.texts().at(0).count('\n'), 2 + 6);
        QCOMPARE(boxes.texts().at(1), QStringLiteral("Cancel Level?"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level")).toInt(), 0);
    }

    // The sheet's date takes a date typed short, read month first as every date field reads one, and
    // shows what was taken once the field is left: "7/4/24" is 07/04/2024, "7/4" the 4th of July of this
    // year. The level is stored on that day.
    void sheetDateTypedShort_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("two-digit year") << "7/4/24" << "07/04/2024";
        QTest::newRow("no year") << "7/4" << "07/04/" + year;
        QTest::newRow("whole") << "07/04/2024" << "07/04/2024";
    }
    void sheetDateTypedShort()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString seen;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            if (!QTest::qWaitForWindowActive(sheet))
                d.problems << QStringLiteral("the sheet never became the active window");
            d.keys(sheet, "C235", keys);
            if (auto* next = d.find<QWidget>(sheet, "FieldId"))
                next->setFocus(Qt::TabFocusReason);
            seen = d.text(sheet, "C235");
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList{"Level saved to database!"});
        QCOMPARE(seen, shown);
        const QString day = shown.mid(6, 4) + QLatin1Char('-') + shown.left(2) + QLatin1Char('-') + shown.mid(3, 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT substr(well_lvl_dt, 1, 10) FROM gw_level WHERE WLSAMPLEINDEX = :k"),
                           {{"k", fx.key}})
                     .toString(),
                 day);
    }

    // The Delete key empties the sheet's date and each coded item, wherever the caret stands in it: the
    // sheet is then changed, and Cancel puts the stored level back.
    void deleteEmptiesTheDateAndCodedItems_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("date") << "C235";
        QTest::newRow("water level type") << "C243";
        QTest::newRow("site status") << "C238";
        QTest::newRow("time datum") << "c402";
    }
    void deleteEmptiesTheDateAndCodedItems()
    {
        QFETCH(QString, field);
        LevelDb fx;
        QVERIFY(fx.open());
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString before, after, restored;
        bool changed = false;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            const QByteArray name = field.toLatin1();
            before = d.text(sheet, name.constData());
            if (QLineEdit* e = Driver::editOf(d.find<QWidget>(sheet, name.constData()))) {
                e->setFocus();
                e->deselect();
                e->setCursorPosition(1);
                QTest::keyClick(e, Qt::Key_Delete);
            }
            after = d.text(sheet, name.constData());
            changed = d.shown(sheet, "editBtnPanel");
            if (changed)
                d.click(sheet, "btcancel");
            restored = d.text(sheet, name.constData());
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!before.isEmpty());
        QCOMPARE(after, QString());
        QVERIFY(changed);
        QCOMPARE(restored, before);
    }

    // The date and the times typed on the keyboard as digits alone get their separators as a masked
    // field's do: the sheet's date, the time of a reading taken, and a time typed into a grid cell.
    void datesAndTimesTypedAsDigits()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            d.keys(sheet, "C235", QStringLiteral("05072024"));
            shown << d.text(sheet, "C235");
            d.when(QStringLiteral("TaddLevelform"), [&](QDialog* dlg) {
                d.keys(dlg, "c709", QStringLiteral("1015"));
                shown << d.text(dlg, "c709");
                QDir().mkpath(QStringLiteral("/tmp/shots-digits"));
                dlg->grab().save(QStringLiteral("/tmp/shots-digits/water-level-reading-time.png"));
                d.set(dlg, "DTW_HOLD", QStringLiteral("11"));
                d.set(dlg, "DTW_CUT", QStringLiteral("1"));
                d.click(dlg, "btSaveReadings");
            });
            d.click(sheet, "btnewWLRec");
            // The stored reading's time, typed again in its cell: a key starts the edit, Enter ends it.
            if (auto* grid = d.find<QTableView>(sheet, "WLGrid")) {
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 1).data().toString() == QLatin1String("09:00"))
                        grid->setCurrentIndex(grid->model()->index(r, 1));
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_F2);
                if (auto* cell = grid->findChild<ButtonEdit*>()) {
                    cell->lineEdit()->selectAll();
                    QTest::keyClicks(cell->lineEdit(), QStringLiteral("0845"));
                    shown << cell->text();
                    QTest::keyClick(cell->lineEdit(), Qt::Key_Return);
                    QCoreApplication::processEvents();  // the grid takes a cell's text after the key
                }
            }
            shown << d.grid(sheet);
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList{"Level saved to database!"});
        QCOMPARE(shown.mid(0, 3), (QStringList{"05/07/2024", "10:15", "08:45"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT well_lvl_dt FROM gw_level WHERE WLSAMPLEINDEX = :k"), {{"k", fx.key}}).toString(),
                 QStringLiteral("2024-05-07 10:15:00"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT DTW_TIME AS t FROM gw_level_levels "
                                          "WHERE WLSAMPLEINDEX = :k ORDER BY DTW_TIME)"),
                           {{"k", fx.key}})
                     .toString(),
                 QStringLiteral("2024-05-06 08:45:00 2024-05-07 10:15:00"));
    }

    // Every date and time the water-level windows take, typed as a user types it: the sheet's date, the
    // time in the reading dialog and a reading's time in the grid. A date that cannot be (also one typed
    // day first), a time cut short ("09:3", and "15:2" as "152" types) or past the day ("24:00") turns the
    // field red as it is typed and is refused naming the field, never completed by a guess: nothing stored
    // changes.
    void datesAndTimesWholeOrRefused_data()
    {
        QTest::addColumn<QString>("window");  // sheet (C235), reading (the dialog's c709), grid (TIME cell)
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        const QString date = QStringLiteral("ERROR: Date of Water Level Measurement (C235): \"%1\" is not a date.");
        QTest::newRow("sheet date impossible") << "sheet" << "02302026" << "02/30/2026" << date.arg("02/30/2026");
        QTest::newRow("sheet date month 13") << "sheet" << "13/45/2024" << "13/45/2024" << date.arg("13/45/2024");
        QTest::newRow("sheet date day first") << "sheet" << "31122024" << "31/12/2024" << date.arg("31/12/2024");
        const QString reading = QStringLiteral("Time: \"%1\" is not a time of day.");
        const QString grid = QStringLiteral("TIME of reading 1 (09:00): \"%1\" is not a time of day.");
        for (const auto& [keys, shown] : {std::pair{"09:3", "09:3"}, std::pair{"152", "15:2"}, std::pair{"2400", "24:00"},
                                          std::pair{"9", "9"}}) {
            QTest::addRow("reading time %s", shown) << "reading" << keys << shown << reading.arg(shown);
            QTest::addRow("grid time %s", shown) << "grid" << keys << shown << grid.arg(shown);
        }
    }
    void datesAndTimesWholeOrRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const auto stored = [&] {
            return db.scalar(QStringLiteral("SELECT well_lvl_dt || ' ' || ProcessStatus || ' ' || (SELECT group_concat(DTW_TIME, ',') "
                                            "FROM gw_level_levels) FROM gw_level"))
                .toString();
        };
        const QString before = stored();
        const QString shot = shotOfRow("wl-date-time-");
        brixtest::MessageRecorder boxes;
        Driver d;
        QString seen;
        bool marked = false, keptOpen = false;
        QStringList gridBefore, gridAfter;
        const auto markedRed = [](ButtonEdit* e) { return e && e->color() == QColor(brix::ui::winColor(brix::ui::colors::Red)); };
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            if (window == QLatin1String("sheet")) {
                d.keys(sheet, "C235", keys);
                seen = d.text(sheet, "C235");
                marked = markedRed(sheet->findChild<ButtonEdit*>(QStringLiteral("C235")));
                brixtest::keepShot(sheet, shot);
                d.click(sheet, "btSaveReadings");
                keptOpen = d.shown(sheet, "editBtnPanel");
                d.giveUpEntries(sheet, boxes);
            } else if (window == QLatin1String("reading")) {
                d.when(QStringLiteral("TaddLevelform"), [&](QDialog* dlg) {
                    d.keys(dlg, "c709", keys);
                    seen = d.text(dlg, "c709");
                    marked = markedRed(dlg->findChild<ButtonEdit*>(QStringLiteral("c709")));
                    d.set(dlg, "DTW_HOLD", QStringLiteral("11"));
                    d.set(dlg, "DTW_CUT", QStringLiteral("1"));
                    d.click(dlg, "btSaveReadings");
                    keptOpen = dlg->isVisible();
                    brixtest::keepShot(dlg, shot);
                    if (keptOpen)
                        d.click(dlg, "btcancel");
                });
                d.click(sheet, "btnewWLRec");
            } else {
                auto* grid = d.find<QTableView>(sheet, "WLGrid");
                if (!grid)
                    return;
                gridBefore = d.grid(sheet);
                const QModelIndex cell = grid->model()->index(0, WLTimeColumn);
                grid->setCurrentIndex(cell);
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_F2);
                auto* e = grid->findChild<ButtonEdit*>();
                if (!e) {
                    d.problems << QStringLiteral("no editor on the time cell");
                    return;
                }
                e->lineEdit()->selectAll();
                QTest::keyClicks(e->lineEdit(), keys);
                seen = e->text();
                marked = markedRed(e);
                brixtest::keepShot(sheet, shot);
                QTest::keyClick(e->lineEdit(), Qt::Key_Return);
                // The refusal is shown once the editor has closed.
                if (!QTest::qWaitFor([&] { return !boxes.texts().isEmpty(); }, 2000))
                    d.problems << QStringLiteral("no refusal of the time typed in the cell");
                gridAfter = d.grid(sheet);
                keptOpen = true;
                if (d.shown(sheet, "editBtnPanel")) {
                    d.problems << QStringLiteral("the refused time marked the level changed");
                    d.giveUpEntries(sheet, boxes);
                }
            }
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, shown);
        QVERIFY(marked);
        QVERIFY(keptOpen);
        QVERIFY2(boxes.texts().value(0).contains(refusal), qPrintable(boxes.texts().join("|")));
        QVERIFY2(!boxes.texts().contains(QStringLiteral("Level saved to database!")), qPrintable(boxes.texts().join("|")));
        if (window == QLatin1String("grid"))
            QCOMPARE(gridAfter, gridBefore);
        QCOMPARE(stored(), before);
        QCOMPARE(before, QStringLiteral("2024-05-06 09:00:00 5 2024-05-06 09:00:00"));
    }

    // A cell of the readings grid that is refused as it is typed (a time, a hold, a cut) leaves the user on
    // that cell of that reading, open with its text selected, although Enter had gone on to the next
    // reading: the correction typed next replaces the refused text in the reading it was typed for,
    // and Save stores it there (with the level's own time, for the reading in use). The other reading
    // keeps what it had.
    void refusedReadingCellIsCorrectedInPlace_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("levelTime");
        const QString inUse = QStringLiteral("10:15 10.5 2.25 *");
        QTest::newRow("time, refused as typed")
            << 1 << "152" << "0940" << "TIME of reading 1 (09:30): \"15:2\" is not a time of day."
            << QStringList{inUse, "09:40 12 1 "} << "2024-05-06 10:15:00";
        QTest::newRow("hold, refused as typed")
            << 2 << "1o.5" << "11.5" << "HOLD of reading 1 (09:30): \"1o.5\""
            << QStringList{inUse, "09:30 11.5 1 "} << "2024-05-06 10:15:00";
        QTest::newRow("cut, refused as typed")
            << 3 << "2,5" << "2.5" << "CUT of reading 1 (09:30): \"2,5\""
            << QStringList{inUse, "09:30 12 2.5 "} << "2024-05-06 10:15:00";
    }
    void refusedReadingCellIsCorrectedInPlace()
    {
        QFETCH(int, column);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        QFETCH(QString, refusal);
        QFETCH(QStringList, stored);
        QFETCH(QString, levelTime);
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 10:15:00"));
        fx.db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                  "VALUES (:k, '2024-05-06 09:30:00', 0, '12', '1')"),
                   {{"k", fx.key}});
        QCOMPARE(storedReadings(fx.db), (QStringList{"10:15 10.5 2.25 *", "09:30 12 1 "}));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString landed, selected;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* grid = d.find<QTableView>(sheet, "WLGrid");
            if (!grid)
                return;
            QApplication::setActiveWindow(sheet);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, column));
            // Typed on the cell of reading 1 (09:30) and ended with Enter, which goes on to reading 2 (10:15,
            // the one in use).
            typeWhereFocused(wrong + QStringLiteral("{Return}"));
            if (!QTest::qWaitFor([&] { return !boxes.texts().isEmpty() && selectedText(sheet) != QString(); }, 10000))
                d.problems << QStringLiteral("no refusal of the text typed in the cell");
            const QModelIndex at = grid->currentIndex();
            landed = QStringLiteral("%1,%2").arg(at.row()).arg(at.column());
            selected = selectedText(sheet);
            brixtest::keepShot(sheet, shotOfRow("wl-refused-cell-"));
            typeWhereFocused(right + QStringLiteral("{Return}"));
            d.click(sheet, "btSaveReadings");
            if (d.shown(sheet, "editBtnPanel")) {
                d.problems << QStringLiteral("not saved: ") + boxes.texts().join(QLatin1Char('|'));
                d.giveUpEntries(sheet, boxes);
            }
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.texts().value(0).contains(refusal), qPrintable(boxes.texts().join("|")));
        QCOMPARE(landed, QStringLiteral("0,%1").arg(column));
        // A refused time is not taken: its cell opens on the time the reading keeps; a refused hold or cut
        // on the text typed, for the slip to be put right.
        QCOMPARE(selected, column == 1 ? QStringLiteral("09:30") : wrong);
        QCOMPARE(boxes.texts().value(1), QStringLiteral("Level saved to database!"));
        QCOMPARE(storedReadings(fx.db), stored);
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT well_lvl_dt FROM gw_level")).toString(), levelTime);
    }

    // A hold or cut typed into the grid that is no number is refused as it is typed, with the reading's
    // depths as they were (10.5 - 2.25 below a measuring point 1.5 ft high, land at 100 ft); an empty hold
    // leaves them too, an empty cut counts 0, a number works them out again. A height typed over a level
    // whose stored reading has a hold that is no number names that reading, and the readings from it on
    // keep their depths.
    void readingNumbersRefusedAsTyped_data()
    {
        QTest::addColumn<QString>("where");    // HOLD or CUT of the reading, or the measuring-point height
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // the box at the edit; empty: none
        QTest::addColumn<QString>("depths");   // of the 09:00 reading afterwards: MP, LSD, MSL
        QTest::addColumn<QString>("stored");   // hold and cut of the 09:00 reading after Save (or as it was)
        const QString kept = QStringLiteral("8.25 6.75 93.25");
        QTest::newRow("HOLD 2x5") << "HOLD" << "2x5"
                                  << "HOLD of reading 1 (09:00): \"2x5\" is not a number. Type it with \".\" as the decimal "
                                     "separator, or leave it empty.\n\nThe reading keeps its hold and its depths."
                                  << kept << "10.5 2.25";
        QTest::newRow("CUT 2x5") << "CUT" << "2x5"
                                 << "CUT of reading 1 (09:00): \"2x5\" is not a number. Type it with \".\" as the decimal "
                                    "separator, or leave it empty.\n\nThe reading keeps its cut and its depths."
                                 << kept << "10.5 2.25";
        QTest::newRow("HOLD empty") << "HOLD" << "" << "" << kept << " 2.25";
        QTest::newRow("CUT empty") << "CUT" << "" << "" << "10.5 9 91" << "10.5 ";
        QTest::newRow("HOLD valid") << "HOLD" << "12" << "" << "9.75 8.25 91.75" << "12 2.25";
        QTest::newRow("CUT valid") << "CUT" << "3" << "" << "7.5 6 94" << "10.5 3";
        QTest::newRow("height over a stored hold 2x5")
            << "height" << "2.0"
            << "HOLD of reading 1 (08:30): \"2x5\" is not a number. Type it with \".\" as the decimal separator, or leave "
               "it empty.\n\nThe depths of this reading and of the readings after it are not worked out again until it "
               "is a number."
            << kept << "10.5 2.25";
    }
    void readingNumbersRefusedAsTyped()
    {
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, depths);
        QFETCH(QString, stored);
        LevelDb fx;
        QVERIFY(fx.open());
        fx.db.exec(QStringLiteral("UPDATE gw_level_levels SET DTW_FRM_MP = '8.25', DTW_FRM_LSD = '6.75', DTW_FRM_MSL = '93.25'"));
        const bool height = where == QLatin1String("height");
        if (height)  // as the earlier Windows release could leave it
            fx.db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                      "VALUES (:k, '2024-05-06 08:30:00', 0, '2x5', '1')"),
                       {{"k", fx.key}});
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown, selected, cellText;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* grid = d.find<QTableView>(sheet, "WLGrid");
            if (!grid)
                return;
            const int row = height ? 1 : 0;
            QApplication::setActiveWindow(sheet);
            const QModelIndex cell = grid->model()->index(0, where == QLatin1String("CUT") ? 3 : 2);
            if (height) {
                typeOver(editOf(sheet->findChild<QWidget*>("mpnt_height_va")), typed);
            } else {
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                typeOver(editOf(grid->indexWidget(cell)), typed);
                QTest::keyClick(editOf(grid->indexWidget(cell)), Qt::Key_Return);
            }
            if (!refusal.isEmpty()) {
                // The cell named is open, its text selected: the refused one typed, or the stored one.
                if (!QTest::qWaitFor([&] { return !boxes.texts().isEmpty() && !selectedText(sheet).isEmpty(); }, 10000))
                    d.problems << QStringLiteral("no refusal at the edit: ") + boxes.texts().join(QLatin1Char('|'));
                selected = selectedText(sheet);
                const QModelIndex at = grid->currentIndex();
                cellText = QStringLiteral("%1,%2").arg(at.row()).arg(at.column());
                brixtest::keepShot(sheet, shotOfRow("wl-reading-refused-"));
                if (QWidget* open = sheet->focusWidget())
                    QTest::keyClick(open, Qt::Key_Escape);
            }
            QCoreApplication::processEvents();
            shown = QStringList{grid->model()->index(row, 4).data().toString(), grid->model()->index(row, 5).data().toString(),
                                grid->model()->index(row, 6).data().toString()}
                        .join(' ');
            if (refusal.isEmpty())
                d.click(sheet, "btSaveReadings");
            if (d.shown(sheet, "editBtnPanel"))
                d.giveUpEntries(sheet, boxes);
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, depths);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.texts(), QStringList{"Level saved to database!"});
        } else {
            QCOMPARE(boxes.texts().value(0), refusal);
            QCOMPARE(boxes.texts().count(refusal), 1);
            QCOMPARE(selected, QStringLiteral("2x5"));
            QCOMPARE(cellText, QStringLiteral("0,%1").arg(where == QLatin1String("CUT") ? 3 : 2));
            // Named once, although every key typed into the height worked the depths out again; nothing saved.
            QVERIFY2(!boxes.texts().contains(QStringLiteral("Level saved to database!")), qPrintable(boxes.texts().join('|')));
        }
        const auto r = fx.db.select(QStringLiteral("SELECT ifnull(DTW_HOLD, '') || ' ' || ifnull(DTW_CUT, '') AS v FROM "
                                                   "gw_level_levels WHERE substr(DTW_TIME, 12, 5) = '09:00'"));
        QCOMPARE(r.text(0, "v"), stored);
    }

    // The delete button of a reading from the keyboard: Space, Enter or Delete on its cell deletes that
    // reading (without asking, as the button does) and the sheet stays open; Delete on another cell of
    // the row deletes nothing. Save stores the readings left.
    void readingDeletedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("stored");
        const int del = 7;
        const QStringList left{"10:15 10.5 2.25 *"};
        QTest::newRow("Space on the button") << del << "{Space}" << left;
        QTest::newRow("Enter on the button") << del << "{Return}" << left;
        QTest::newRow("Delete on the button") << del << "{Delete}" << left;
        QTest::newRow("Delete on the hold keeps the reading") << 2 << "{Delete}" << QStringList{"10:15 10.5 2.25 *", "09:30 12 1 "};
    }
    void readingDeletedFromTheKeyboard()
    {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(QStringList, stored);
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 10:15:00"));
        fx.db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                  "VALUES (:k, '2024-05-06 09:30:00', 0, '12', '1')"),
                   {{"k", fx.key}});
        brixtest::MessageRecorder boxes;
        Driver d;
        bool open = false;
        int rows = -1;
        QString focus;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* grid = d.find<QTableView>(sheet, "WLGrid");
            if (!grid)
                return;
            QApplication::setActiveWindow(sheet);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, column));
            typeWhereFocused(keys);
            open = sheet->isVisible();
            brixtest::keepShot(sheet, shotOfRow("wl-reading-deleted-"));
            rows = grid->model()->rowCount();
            const QWidget* f = QApplication::focusWidget();
            focus = f && (f == grid || grid->isAncestorOf(f)) ? QStringLiteral("grid") : brixtest::controlName(f);
            if (!open)
                return;
            if (d.shown(sheet, "editBtnPanel"))
                d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        call<EditWaterLevel_t>("EditWaterLevel", fx.key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(open);
        QCOMPARE(rows, int(stored.size()));
        QCOMPARE(focus, QStringLiteral("grid"));
        QVERIFY2(!boxes.texts().contains(QStringLiteral("Cancel Changes?")), qPrintable(boxes.texts().join("|")));
        QCOMPARE(storedReadings(fx.db), stored);
    }

    // A field the keyboard puts the focus in is scrolled into view on the sheet, which scrolls on the
    // laptop's screen: Shift+Tab from Save into the remarks below the fold, and Tab from the last button
    // round over the top edge into the first fields. What is typed there is seen, and stored.
    void focusedFieldIsScrolledIntoView_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Shift+Tab from Save into the remarks") << true;
        QTest::newRow("Tab from the last button to the top") << false;
    }
    void focusedFieldIsScrolledIntoView()
    {
        QFETCH(bool, backwards);
        LevelDb fx;
        QVERIFY(fx.open());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unseen, walked;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* area = sheet->findChild<QScrollArea*>();
            auto* remarks = d.find<QPlainTextEdit>(sheet, "C267");
            if (!area || !remarks) {
                d.problems << QStringLiteral("the sheet does not scroll on the laptop's screen");
                return;
            }
            QApplication::setActiveWindow(sheet);
            const auto step = [&](Qt::Key key) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QApplication::processEvents();
                QWidget* f = QApplication::focusWidget();
                // A field with buttons is named as a whole; its edit has no name of its own.
                const QString name = brixtest::controlName(f && f->objectName().isEmpty() ? f->parentWidget() : f);
                walked << name;
                if (!inView(f))
                    unseen << name;
            };
            if (backwards) {
                // A change at the top brings up Save; the remarks stand below the fold.
                d.keys(sheet, "FieldId", QStringLiteral("DW-7"));
                area->verticalScrollBar()->setValue(0);
                QApplication::processEvents();
                if (inView(remarks))
                    d.problems << QStringLiteral("the remarks are in view from the start");
                sheet->findChild<QPushButton*>(QStringLiteral("btSaveReadings"))->setFocus(Qt::TabFocusReason);
                step(Qt::Key_Backtab);
                typeWhereFocused(QStringLiteral(" cap loose"));
            } else {
                // Typed into the remarks at the foot, then on to the last button and round.
                remarks->setFocus(Qt::TabFocusReason);
                area->ensureWidgetVisible(remarks);
                typeWhereFocused(QStringLiteral(" cap loose"));
                sheet->findChild<QPushButton*>(QStringLiteral("btcancel"))->setFocus(Qt::TabFocusReason);
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                QApplication::processEvents();
                // Round to the station number (its edit, then its button) and on to the field ID.
                for (int i = 0; i < 6 && walked.value(walked.size() - 1) != QLatin1String("FieldId"); ++i)
                    step(Qt::Key_Tab);
                typeWhereFocused(QStringLiteral("DW-7"));
            }
            brixtest::keepShot(sheet, shotOfRow("wl-focus-in-view-"));
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unseen.isEmpty(), qPrintable("out of view: " + unseen.join(", ") + " (walked " + walked.join(", ") + ")"));
        QCOMPARE(walked.value(walked.size() - 1), backwards ? QStringLiteral("C267") : QStringLiteral("FieldId"));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Level saved to database!")});
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT C267 || '|' || FieldID FROM gw_level")).toString(),
                 QStringLiteral(" cap loose|DW-7"));
    }

    // An edit: "Cancel Changes?" answered No keeps the edit; the save marks the level sent on (5) as
    // updated (2). A key that is not there shows nothing.
    void editLevel()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList loaded;
        bool keptAfterNo = false;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            loaded = {d.text(sheet, "C1"), d.text(sheet, "C243"), d.text(sheet, "c402"), d.text(sheet, "C709"),
                      d.text(sheet, "C237"), d.shown(sheet, "CloseBtnPanel") ? "clean" : "changed"};
            d.set(sheet, "FieldId", "DW-2");
            boxes.setAnswer(QMessageBox::No);
            d.click(sheet, "btcancel");
            keptAfterNo = d.text(sheet, "FieldId") == QLatin1String("DW-2") && d.shown(sheet, "editBtnPanel");
            boxes.setAnswer(QMessageBox::Ok);
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(loaded, (QStringList{"(ZZZZ) 0500", kLsd, "Eastern Standard Time", "09:00", "6.75", "clean"}));
        QVERIFY(keptAfterNo);
        QCOMPARE(boxes.texts(), (QStringList{"Cancel Changes?", "Level saved to database!"}));
        QCOMPARE(status(db, key), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT FieldID FROM gw_level")).toString(), QStringLiteral("DW-2"));

        bool shown = false;
        {
            QObject step;  // the call's return proves that no window came
            brixtest::whenModal([&](QDialog*) { shown = true; }, &step);
            QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key + 1), 0);
        }
        QVERIFY(!shown);
    }

    // Escape and the close box change nothing, on a new sheet and on a stored level, typed into or not:
    // nothing is asked, the sheet stays with what it shows, nothing is stored. It is left afterwards as
    // the sheet allows: a new level by Cancel ("Cancel Level?"), a stored one by CLOSE (after Cancel put
    // back an edit).
    void waysOut_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("fieldId");
        QTest::addColumn<int>("result");
        for (const bool closeBox : {false, true}) {
            const char* way = closeBox ? "close box" : "Escape";
            QTest::addRow("edit, %s, nothing typed", way) << false << closeBox << false << "DW-1" << -1;
            QTest::addRow("edit, %s, typed", way) << false << closeBox << true << "DW-2" << -1;
            QTest::addRow("new, %s, nothing typed", way) << true << closeBox << false << "" << 0;
            QTest::addRow("new, %s, typed", way) << true << closeBox << true << "DW-2" << 0;
        }
    }
    void waysOut()
    {
        QFETCH(bool, isNew);
        QFETCH(bool, closeBox);
        QFETCH(bool, typed);
        QFETCH(QString, fieldId);
        QFETCH(int, result);
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList asked;
        bool stillOpen = false;
        QString shownId;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            if (typed)
                d.set(sheet, "FieldId", "DW-2");
            if (closeBox)
                sheet->close();
            else
                QTest::keyClick(sheet, Qt::Key_Escape);
            asked = boxes.texts();
            stillOpen = sheet->isVisible();
            shownId = d.text(sheet, "FieldId");
            if (!stillOpen)
                return;
            if (d.shown(sheet, "editBtnPanel"))
                d.click(sheet, "btcancel");
            if (sheet->isVisible())
                d.click(sheet, "btClose");
        });
        const int got = isNew ? call<NewWaterLevel_t>("NewWaterLevel") : call<EditWaterLevel_t>("EditWaterLevel", key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(asked, QStringList());
        QVERIFY(stillOpen);
        QCOMPARE(shownId, fieldId);
        QCOMPARE(got, result);
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(FieldID) FROM gw_level")).toString(), QStringLiteral("DW-1"));
    }

    // Cancel's "Cancel Changes?" answered Yes puts the stored level back; when it cannot be read (a page
    // of its readings damaged on the disk, or the level removed meanwhile) the sheet says so and keeps
    // what it shows, readings included, still changed: Cancel asks again, and a save once the disk reads
    // again stores the level with its readings.
    void failedRevertKeepsTheSheet_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("why");
        QTest::addRow("readings damaged") << true << "database disk image is malformed";
        QTest::addRow("level removed") << false << "The water level is no longer in the database.";
    }
    void failedRevertKeepsTheSheet()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, why);
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList before, after;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            d.set(sheet, "FieldId", "DW-2");
            before << d.grid(sheet) << d.text(sheet, "FieldId") << d.text(sheet, "C237");
            QByteArray healed;
            if (damaged && (healed = garble(db, QStringLiteral("gw_level_levels"))).isEmpty())
                d.problems << "the readings' page not found";
            else if (!damaged)
                db.exec(QStringLiteral("DELETE FROM gw_level WHERE WLSAMPLEINDEX = :k"), {{"k", key}});
            boxes.setAnswer(QMessageBox::Yes);
            d.click(sheet, "btcancel");
            after << d.grid(sheet) << d.text(sheet, "FieldId") << d.text(sheet, "C237");
            after << (d.shown(sheet, "editBtnPanel") ? "changed" : "clean");
            boxes.setAnswer(QMessageBox::No);
            d.click(sheet, "btcancel");
            after << (sheet->isVisible() ? "open" : "closed");
            if (damaged) {
                garble(db, QStringLiteral("gw_level_levels"), healed);
                boxes.setAnswer(QMessageBox::Ok);
                d.click(sheet, "btSaveReadings");
            }
            boxes.setAnswer(QMessageBox::Yes);
            d.click(sheet, "btClose");
        });
        call<EditWaterLevel_t>("EditWaterLevel", key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(before.first(), QStringLiteral("09:00 8.25 6.75 *"));
        QCOMPARE(after, (before + QStringList{"changed", "open"}));
        const QStringList texts = boxes.texts();
        QCOMPARE(texts.value(0), QStringLiteral("Cancel Changes?"));
        QVERIFY2(texts.value(1).startsWith("The stored water level could not be read. Nothing on the sheet was "
                                           "changed; your entries are kept.\n\n"),
                 qPrintable(texts.value(1)));
        QVERIFY2(texts.value(1).contains(why), qPrintable(texts.value(1)));
        QCOMPARE(texts.value(2), QStringLiteral("Cancel Changes?"));
        if (!damaged)
            return;
        QCOMPARE(texts.mid(3), (QStringList{"Level saved to database!"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT FieldID FROM gw_level")).toString(), QStringLiteral("DW-2"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DTW_HOLD || '/' || DTW_CUT FROM gw_level_levels WHERE WLSAMPLEINDEX = :k"),
                           {{"k", key}})
                     .toString(),
                 QStringLiteral("10.5/2.25"));
    }

    // A site chosen while the sites cannot be read (their page damaged on the disk) says so and leaves the
    // level on the site it shows: a save once the disk reads again stores that site.
    void failedSiteReadKeepsTheSite()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int site = fx.site;
        const int key = fx.key;
        db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, gw_fg) VALUES ('ZZZZ', '0600', "
                               "'Shallow Well', -1)"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            QByteArray healed;
            d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
                d.type(search, "search_tx", QStringLiteral("0600"));
                healed = garble(db, QStringLiteral("sitefile"));
                d.click(search, "btSelect");
            });
            if (auto* c1 = d.find<ButtonEdit>(sheet, "C1"))
                c1->button(0)->click();
            shown << d.text(sheet, "C1") << d.text(sheet, "SiteName");
            garble(db, QStringLiteral("sitefile"), healed);
            d.set(sheet, "FieldId", "DW-2");
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, (QStringList{"(ZZZZ) 0500", "Deep Well"}));
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().first().contains("malformed"), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.texts().last(), QStringLiteral("Level saved to database!"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT site_id FROM gw_level")).toInt(), site);
    }

    // On a stored level: a hold from the number pad of its cell is computed at once; ticking a reading shows its time and depths, deleting the reading in use empties
    // them; "*" is refused in the remarks and trailing line breaks are not stored; a status without a level
    // hides the level; a save the database refuses says so and keeps the edit; Cancel reloads the stored
    // level.
    void readingsAndRemarks()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        for (const char* t : {"2024-05-06 09:10:00", "2024-05-06 09:20:00"})
            db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                   "VALUES (:k, :t, 0, '12', '1')"),
                    {{"k", key}, {"t", QString::fromLatin1(t)}});
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON gw_level WHEN new.FieldID = 'FAIL' "
                               "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* grid = d.find<QTableView>(sheet, "WLGrid");
            if (!grid)
                return;
            // The hold of the last reading through the number pad of its cell.
            grid->setCurrentIndex(grid->model()->index(2, 2));
            grid->edit(grid->model()->index(2, 2));
            if (auto* cell = grid->viewport()->findChild<ButtonEdit*>()) {
                d.when(QStringLiteral("NumberPad"), [&d](QDialog* pad) {
                    for (const char* padKey : {"btnClear", "btn1", "btn3", "btnOK"})
                        d.click(pad, padKey);
                });
                cell->button(0)->click();
            } else {
                d.problems << "no editor on the hold";
            }
            grid->model()->setData(grid->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            seen << d.grid(sheet).join('|') << d.text(sheet, "C709") << d.text(sheet, "C237");
            const QRect del = grid->visualRect(grid->model()->index(1, 7));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, del.center());
            seen << d.grid(sheet).join('|') << d.text(sheet, "C709") << d.text(sheet, "C237");

            if (auto* remarks = d.find<QPlainTextEdit>(sheet, "C267")) {
                remarks->setPlainText(QStringLiteral("NOTES:\nclear"));
                remarks->moveCursor(QTextCursor::End);
                QTest::keyClick(remarks, '*');
                remarks->appendPlainText(QStringLiteral("\n "));
            }
            d.click(sheet, "btSaveReadings");

            d.set(sheet, "C238", "Dry (no level recorded)");
            seen << (d.shown(sheet, "WL_C237") ? "level shown" : "level hidden") << d.text(sheet, "C237");
            d.set(sheet, "FieldId", "FAIL");
            d.click(sheet, "btSaveReadings");
            seen << (d.shown(sheet, "editBtnPanel") ? "still changed" : "clean");
            d.click(sheet, "btcancel");
            seen << d.text(sheet, "C238") << d.text(sheet, "FieldId") << QString::number(grid->model()->rowCount());
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, (QStringList{"09:00 8.25 6.75 |09:10 11 9.5 *|09:20 12 10.5 ", "09:10", "9.5",
                                    "09:00 8.25 6.75 |09:20 12 10.5 ", "", "",
                                    "level hidden", "", "still changed", "Static", "DW-1", "2"}));
        QCOMPARE(boxes.texts().mid(0, 2),
                 (QStringList{"The * key is not allowed in comments!", "Level saved to database!"}));
        QVERIFY(boxes.texts().value(2).contains("disk refused"));
        QCOMPARE(boxes.texts().mid(3), QStringList{"Cancel Changes?"});
        QCOMPARE(db.scalar(QStringLiteral("SELECT C267 FROM gw_level")).toString(), QStringLiteral("NOTES:\nclear"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level_levels")).toInt(), 2);
    }

    // The remarks hold at most 255 characters: at the limit a key typed inside the text is refused where
    // it went in, the caret stays there and the end of the text is kept; room made there takes the key.
    void remarksLimitKeepsTheCaret()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const QString full = QStringLiteral("NOTES:\nbegin ") + QString(255 - 18, QLatin1Char('m')) + QStringLiteral(" end.");
        QCOMPARE(full.size(), 255);
        QString edited = full;
        edited[7] = QLatin1Char('x');
        brixtest::MessageRecorder boxes;
        Driver d;
        QString atLimit, afterRoom;
        int caretAtLimit = -1;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* remarks = d.find<QPlainTextEdit>(sheet, "C267");
            if (!remarks)
                return;
            remarks->setPlainText(full);
            QTextCursor c = remarks->textCursor();
            c.setPosition(8);
            remarks->setTextCursor(c);
            QTest::keyClick(remarks, 'x');
            atLimit = remarks->toPlainText();
            caretAtLimit = remarks->textCursor().position();
            QTest::keyClick(remarks, Qt::Key_Backspace);
            QTest::keyClick(remarks, 'x');
            afterRoom = remarks->toPlainText();
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(atLimit, full);
        QCOMPARE(caretAtLimit, 8);
        QCOMPARE(afterRoom, edited);
        QCOMPARE(boxes.texts(), QStringList{"Level saved to database!"});
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT C267 FROM gw_level")).toString(), edited);
    }

    // Text the batch cards cannot carry is refused where it is typed, each finding naming the item and the
    // character; nothing is stored and the level keeps its status. "=" and "#" in the person, the tape and
    // the remarks are ordinary text: the next save stores them as typed.
    void cardTextsOnSave()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList stored;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            auto* remarks = d.find<QPlainTextEdit>(sheet, "C267");
            if (!remarks)
                return;
            d.set(sheet, "C246", QStringLiteral("J\tD"));
            d.set(sheet, "C249", QStringLiteral("T\u03A9"));
            remarks->setPlainText(QStringLiteral("NOTES:\nwell \u65E5\u672C"));
            d.click(sheet, "btSaveReadings");
            stored << QString::number(status(db, key))
                   << db.scalar(QStringLiteral("SELECT ifnull(C246, '') || '|' || ifnull(C249, '') || '|' || ifnull(C267, '') "
                                               "FROM gw_level"))
                          .toString();
            d.set(sheet, "C246", QStringLiteral("J#D"));
            d.set(sheet, "C249", QStringLiteral("T=1 #2"));
            remarks->setPlainText(QStringLiteral("NOTES:\nMP = top of casing, Well #2"));
            d.click(sheet, "btSaveReadings");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().value(0), QStringLiteral("INFORMATION NOT SAVED DUE TO ERRORS!\n\n"
                                                        "ERROR: C246 cannot hold TAB, which the batch cards cannot carry.\n"
                                                        "ERROR: C249 cannot hold \"\u03A9\" (U+03A9), which the batch cards "
                                                        "cannot carry.\n"
                                                        "ERROR: C267 cannot hold \"\u65E5\" (U+65E5), which the batch cards "
                                                        "cannot carry."));
        QCOMPARE(stored, (QStringList{"5", "||"}));
        QCOMPARE(boxes.texts().mid(1), QStringList{"Level saved to database!"});
        QCOMPARE(status(db, key), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT C246 || '|' || C249 || '|' || C267 FROM gw_level")).toString(),
                 QStringLiteral("J#D|T=1 #2|NOTES:\nMP = top of casing, Well #2"));
    }

    // Every number the water-level windows take: the note sheet's heights, depths, diameter and
    // measuring-point sequence, a reading's hold and cut in the grid and in the reading dialog, the site
    // editor's well values and the sample form's flow rate and pump period. A comma, a letter or more than
    // the item holds turns the field red as it is typed, and Save refuses naming the field and the text:
    // nothing stored changes. A blank is taken (unless the item is required), and where no capacity
    // applies a long number is stored as typed.
    void numberFields_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("refusal");  // what the refusal names; empty: Save takes it
        QTest::addColumn<QString>("stored");   // read back after Save
        struct Field {
            const char* window;
            const char* field;
            const char* caption;
            const char* was;   // stored before
            const char* blank; // the refusal of a blank, when the item is required
            int capacity;      // 0: none
        };
        const Field fields[] = {
            {"sheet", "mpnt_height_va", "Height of measuring point (C323)", "1.5", "", 10},
            {"sheet", "alt_va", "Altitude of Land Surface (C16)", "100", "Altitude of land surface(C16) is a required field", 10},
            {"sheet", "C83", "Depth to top of open interval (C83)", "40", "", 10},
            {"sheet", "C28", "Well depth (C28)", "150", "", 10},
            {"sheet", "C79", "Diameter of casing (C79)", "2", "", 10},
            {"sheet", "C248", "Measuring Point Sequence Num. (C248)", "1", "Measuring Point(C248)  is a required field", 15},
            {"grid", "HOLD", "HOLD of reading 1 (09:00)", "10.5", "", 10},
            {"grid", "CUT", "CUT of reading 1 (09:00)", "2.25", "", 10},
            {"reading", "DTW_HOLD", "Hold (for DTW)", "10.5", "", 10},
            {"reading", "DTW_CUT", "Cut", "2.25", "", 10},
            {"site", "alt_va", "Altitude of Land Surface (C16)", "100", "", 10},
            {"site", "mpnt_height_va", "Height of measuring point (C323)", "1.5", "", 10},
            {"site", "well_depth_va", "Well depth (C28)", "150", "", 10},
            {"site", "C79", "Diameter of casing (C79)", "2", "", 10},
            {"sample", "va_frwl", "Flow Rate (00059)", "", "", 0},
            {"sample", "va_pmppr", "Pump Period Min (72004)", "", "", 0},
        };
        for (const Field& f : fields) {
            const QString longer = QString(f.capacity ? f.capacity + 1 : 14, QLatin1Char('1'));
            const auto row = [&](const char* kind) -> QTestData& { return QTest::addRow("%s %s, %s", f.window, f.field, kind); };
            row("comma") << f.window << f.field << "3,5" << true << f.caption << f.was;
            row("letter") << f.window << f.field << "12x" << true << f.caption << f.was;
            row("blank") << f.window << f.field << "" << false << f.blank << (*f.blank ? f.was : "");
            if (f.capacity)
                row("over-long") << f.window << f.field << longer << true << f.caption << f.was;
            else
                row("long number") << f.window << f.field << longer << false << "" << longer;
        }
        // The well depth is stored in its plain number form.
        QTest::newRow("sheet C28, plain form") << "sheet" << "C28" << "150.750" << false << "" << "150.75";
    }
    void numberFields()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, red);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        db.exec(QStringLiteral("UPDATE gw_level SET C83 = '40', C28 = '150', C79 = '2', C248 = '1', C243 = :t"),
                {{"t", field == QLatin1String("C248") ? "M" : "L"}});
        db.exec(QStringLiteral("UPDATE sitefile SET well_depth_va = '150'"));
        db.exec(QStringLiteral("UPDATE gw_lvl_default SET C79 = '2'"));
        const int sample = sampletest::addSample(db, 2, fx.site, "2024-05-06 09:30:00", 1,
                                                 sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
        const QString shot = shotOfRow("wl-numbers-");
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, keptOpen = false;
        QString depthShown;  // the grid's depth below the measuring point after a hold or cut was typed
        QString selected;    // the text selected where the focus is once Save was answered

        // Types into `e`, looks at its colour, and presses Save (`save`) on `dlg`.
        const auto typeAndSave = [&](QDialog* dlg, QLineEdit* e, const char* save) {
            if (!e) {
                d.problems << QStringLiteral("no field ") + field;
                return;
            }
            typeOver(e, typed);
            marked = isRed(e);
            for (QWidget* p = e; p; p = p->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(p))
                    area->ensureWidgetVisible(e);
            brixtest::keepShot(dlg, shot);
            d.click(dlg, save);
            selected = selectedText(dlg);
        };
        const auto leaveSheet = [&](QDialog* sheet) {
            if (d.shown(sheet, "editBtnPanel"))
                d.giveUpEntries(sheet, boxes);
            d.click(sheet, "btClose");
        };

        if (window == QLatin1String("sheet")) {
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
                typeAndSave(sheet, editOf(sheet->findChild<QWidget*>(field)), "btSaveReadings");
                keptOpen = d.shown(sheet, "editBtnPanel");
                leaveSheet(sheet);
            });
            QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        } else if (window == QLatin1String("grid")) {
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
                auto* grid = d.find<QTableView>(sheet, "WLGrid");
                if (!grid)
                    return;
                const QModelIndex cell = grid->model()->index(0, field == QLatin1String("HOLD") ? 2 : 3);
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                QLineEdit* e = editOf(grid->indexWidget(cell));
                if (!e) {
                    d.problems << QStringLiteral("no editor on ") + field;
                    return;
                }
                typeOver(e, typed);
                marked = isRed(e);
                QTest::keyClick(e, Qt::Key_Return);
                if (!red) {
                    QCoreApplication::processEvents();
                    depthShown = grid->model()->index(0, 4).data().toString();
                    brixtest::keepShot(sheet, shot);
                    d.click(sheet, "btSaveReadings");
                    selected = selectedText(sheet);
                    keptOpen = d.shown(sheet, "editBtnPanel");
                    leaveSheet(sheet);
                    return;
                }
                // Refused as it is typed: named at once, and the cell open again on the refused text, red
                // and selected; the reading keeps its value and its depth.
                QLineEdit* open = nullptr;
                if (!QTest::qWaitFor([&] {
                        open = editOf(grid->indexWidget(cell));
                        return !boxes.texts().isEmpty() && open && open->text() == typed;
                    }, 10000))
                    d.problems << QStringLiteral("the refused cell is not open again: ") + boxes.texts().join(QLatin1Char('|'));
                keptOpen = open != nullptr;
                marked = marked && isRed(open);
                selected = selectedText(sheet);
                depthShown = grid->model()->index(0, 4).data().toString();
                brixtest::keepShot(sheet, shot);
                // Escape gives the reading's own value back.
                if (open)
                    QTest::keyClick(open, Qt::Key_Escape);
                leaveSheet(sheet);
            });
            QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        } else if (window == QLatin1String("reading")) {
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
                d.when(QStringLiteral("TaddLevelform"), [&](QDialog* dlg) {
                    d.set(dlg, "c709", QStringLiteral("09:30"));
                    d.set(dlg, "DTW_HOLD", QStringLiteral("11"));
                    typeAndSave(dlg, editOf(dlg->findChild<QWidget*>(field)), "btSaveReadings");
                    keptOpen = dlg->isVisible();
                    if (keptOpen)
                        d.click(dlg, "btcancel");
                });
                d.click(sheet, "btnewWLRec");
                if (d.shown(sheet, "editBtnPanel"))
                    d.click(sheet, "btSaveReadings");
                d.click(sheet, "btClose");
            });
            QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        } else if (window == QLatin1String("site")) {
            d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
                d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                    typeAndSave(edit, edit->findChild<QLineEdit*>(field), "btSave");
                    keptOpen = edit->isVisible();
                    if (keptOpen) {
                        boxes.setAnswer(QMessageBox::Yes);
                        d.click(edit, "btCancel");
                        boxes.setAnswer(QMessageBox::Ok);
                    }
                });
                d.click(search, "btEdit");
                d.click(search, "btCancel");
            });
            const brix::Library lib(QStringLiteral("Zandrick.dll"), QStringLiteral("Unable to Load sitesrch DLL"));
            const auto search = lib.entry<sitesearch_full_t>("sitesearch_full");
            QVERIFY(search);
            QString s1, s2;
            int site = fx.site;
            search(s1, s2, &site);
        } else {
            d.when(QStringLiteral("TTobrinForm"), [&](QDialog* form) {
                typeAndSave(form, editOf(form->findChild<QWidget*>(field)), "btSaveReadings");
                keptOpen = d.shown(form, "editBtnPanel");
                if (keptOpen) {
                    boxes.setAnswer(QMessageBox::Yes);
                    d.click(form, "btCancel");
                    boxes.setAnswer(QMessageBox::Ok);
                }
                if (form->isVisible())
                    d.click(form, "btClose");
            });
            const brix::Library lib(QStringLiteral("Ellisand.dll"), QStringLiteral("Unable to Load Ellisand DLL"));
            const auto fn = lib.entry<do_gwqwwl_t>("do_gwqwwl");
            QVERIFY(fn);
            fn(sample, cedit);
        }
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(marked, red);
        // A hold or cut that cannot be stored is not taken: the reading keeps the depth worked out before.
        if (window == QLatin1String("grid") && red)
            QCOMPARE(depthShown, QStringLiteral("8.25"));
        const QString first = boxes.texts().value(0);
        if (refusal.isEmpty()) {
            QVERIFY2(!keptOpen, qPrintable(boxes.texts().join("|")));
            if (window != QLatin1String("site") && window != QLatin1String("sample"))
                QCOMPARE(first, QStringLiteral("Level saved to database!"));
        } else {
            QVERIFY(keptOpen);
            QVERIFY2(first.contains(refusal) && (!red || first.contains(QLatin1Char('"') + typed + QLatin1Char('"'))),
                     qPrintable(boxes.texts().join("|")));
            QVERIFY2(!boxes.texts().contains(QStringLiteral("Level saved to database!")), qPrintable(boxes.texts().join("|")));
            // OK leaves the user on the refused text, selected: the correction typed next replaces it.
            if (red)
                QCOMPARE(selected, typed);
        }

        // What is stored, read back from the database.
        QString now;
        if (window == QLatin1String("sheet")) {
            const QString column = field == QLatin1String("mpnt_height_va") ? "C323" : field == QLatin1String("alt_va") ? "C16" : field;
            now = db.scalar(QStringLiteral("SELECT ifnull(%1, '') FROM gw_level").arg(column)).toString();
            QCOMPARE(status(db, key), refusal.isEmpty() ? 2 : 5);
        } else if (window == QLatin1String("grid") || window == QLatin1String("reading")) {
            const QString column = field.contains(QLatin1String("HOLD")) ? "DTW_HOLD" : "DTW_CUT";
            const auto rows = db.select(QStringLiteral("SELECT ifnull(%1, '') AS v FROM gw_level_levels ORDER BY DTW_TIME").arg(column));
            now = rows.text(rows.count() - 1, QStringLiteral("v"));
            QCOMPARE(rows.count(), window == QLatin1String("reading") && refusal.isEmpty() ? 2 : 1);
            if (window == QLatin1String("reading") && !refusal.isEmpty())
                now = stored;  // nothing was taken: the stored reading is the one checked by the count
        } else if (window == QLatin1String("site")) {
            now = db.scalar(field == QLatin1String("C79") ? QStringLiteral("SELECT ifnull(C79, '') FROM gw_lvl_default")
                                                          : QStringLiteral("SELECT ifnull(%1, '') FROM sitefile").arg(field))
                      .toString();
        } else {
            const auto rows = db.select(QStringLiteral("SELECT ifnull(fld_va, '') AS v FROM qw_sample_fldparm WHERE "
                                                       "qw_sample_id = :s AND parm_key_cd = :k"),
                                        {{"s", sample}, {"k", field.mid(3)}});
            now = rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("v"));
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_gw WHERE qw_sample_id = :s"), {{"s", sample}}).toInt(),
                     refusal.isEmpty() ? 1 : 0);
        }
        QCOMPARE(now, stored);
    }

    // A level stored by the earlier Windows release with a comma in the well depth and the measuring-point
    // height, and a depth longer than its item, opens with each shown whole as stored and marked; Save
    // names them and the stored texts stay.
    void storedTextsAreKept()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        db.exec(QStringLiteral("UPDATE gw_level SET C28 = '150,75', C323 = '2,5', C83 = '12345678901'"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            for (const char* f : {"C28", "mpnt_height_va", "C83"})
                seen << d.text(sheet, f) + (isRed(editOf(sheet->findChild<QWidget*>(QLatin1String(f)))) ? " red" : "");
            seen << d.grid(sheet);
            d.set(sheet, "FieldId", "DW-2");
            d.click(sheet, "btSaveReadings");
            boxes.setAnswer(QMessageBox::Yes);
            d.click(sheet, "btcancel");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The depth below land surface needs the height: with none readable it is not worked out.
        QCOMPARE(seen, (QStringList{"150,75 red", "2,5 red", "12345678901 red", "09:00 8.25  *"}));
        QVERIFY2(boxes.texts().value(0).contains("Well depth (C28): \"150,75\" is not a number")
                     && boxes.texts().value(0).contains("Height of measuring point (C323): \"2,5\" is not a number")
                     && boxes.texts().value(0).contains("(C83): \"12345678901\" is longer than the 10 characters"),
                 qPrintable(boxes.texts().join("|")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT C28 || '|' || C323 || '|' || C83 || '|' || FieldID FROM gw_level")).toString(),
                 QStringLiteral("150,75|2,5|12345678901|DW-1"));
        QCOMPARE(status(db, key), 5);
    }

    // A view: locked, no reading can be taken, nothing is stored.
    void viewLevel()
    {
        LevelDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int key = fx.key;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            seen << sheet->windowTitle() << (d.shown(sheet, "btnewWLRec") ? "take" : "no take")
                 << (d.shown(sheet, "editBtnPanel") ? "save" : "no save");
            if (auto* f = d.find<QLineEdit>(sheet, "FieldId"))
                seen << (f->isReadOnly() ? "read-only" : "editable");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<ViewWaterLevel_t>("ViewWaterLevel", key), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen, (QStringList{"BRIX Water Level Note Sheet   (READ ONLY!)", "no take", "no save", "read-only"}));
        QCOMPARE(status(db, key), 5);
    }

    // The editor and the list of levels fit a 1366x768 screen and can be shrunk to it; the list opens
    // wide enough for its columns, buttons and title.
    void fitsTheLaptopScreen()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        const int site = fx.site;
        const int key = fx.key;
        const int gw = sampletest::addSample(db, 2, site, "2024-05-06 09:30:00");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            unfit << brixtest::windowFitProblems(sheet);
            d.click(sheet, "btClose");
        });
        call<EditWaterLevel_t>("EditWaterLevel", key);
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            unfit << brixtest::windowFitProblems(list) << brixtest::pickerWidthProblems(list);
            d.click(list, "btCancel");
        });
        int out = 99;
        call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The list of levels opens with its title whole, listing levels or none, and keeps it whole when it
    // comes back from a level opened through its edit button.
    void levelListShowsItsTitleWhole()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        const int gw = sampletest::addSample(db, 2, fx.site, "2024-05-06 09:30:00");
        const int other = sampletest::addSample(db, 2, fx.site, "2024-06-01 09:30:00");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit;
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            unfit << brixtest::titleProblems(list);
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("wl-level-list-empty"));
            d.click(list, "btCancel");
        });
        int out = 99;
        call<SelectWaterLevel_t>("SelectWaterLevel", other, &out);
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            unfit << brixtest::openingSizeProblems(list);
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("wl-level-list"));
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) { d.click(sheet, "btClose"); });
            if (auto* v = d.find<QTableView>(list, "cxGrid1"))
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 0)).center());
            unfit << brixtest::titleProblems(list);
            d.click(list, "btCancel");
        });
        call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The list read again after "ADD Water Level" or a level's edit button (each closed with CLOSE)
    // stands on its first level, whichever was current before; Select then hands that level back.
    void levelListReadAgainStandsOnTheFirstRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("ADD Water Level") << "add";
        QTest::newRow("edit button") << "edit";
    }
    void levelListReadAgainStandsOnTheFirstRow()
    {
        QFETCH(QString, action);
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        const int morning = fx.key;
        const int afternoon = addLevel(db, fx.site, "2024-05-06 14:00:00");
        const int gw = sampletest::addSample(db, 2, fx.site, "2024-05-06 09:30:00");
        brixtest::MessageRecorder boxes;
        Driver d;
        int before = -1, after = -1;
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            auto* v = d.find<QTableView>(list, "cxGrid1");
            if (!v)
                return;
            v->setCurrentIndex(v->model()->index(1, 1));
            before = v->currentIndex().row();
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) { d.click(sheet, "btClose"); });
            if (action == QLatin1String("add"))
                d.click(list, "btAdd");
            else
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 0)).center());
            after = v->currentIndex().row();
            d.click(list, "btSelect");
        });
        int out = 99;
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(before, 1);
        QCOMPARE(after, 0);
        QCOMPARE(out, afternoon);
        Q_UNUSED(morning);
    }

    // The levels of the sample's start day, newest first, both midnights left out; Select gives the
    // current one, Cancel -1; a sample without a start date says so and writes nothing.
    void selectForSample()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        const int site = fx.site;
        const int morning = fx.key;
        const int afternoon = addLevel(db, site, "2024-05-06 14:00:00");
        addLevel(db, site, "2024-05-06 00:00:00");
        addLevel(db, site, "2024-05-07 00:00:00");
        const int gw = sampletest::addSample(db, 2, site, "2024-05-06 09:30:00");
        const int sw = sampletest::addSample(db, 1, site, "2024-05-06 09:30:00");
        const int noStart = sampletest::addSample(db, 2, site, QString());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList listed;
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            if (auto* v = d.find<QTableView>(list, "cxGrid1"))
                for (int r = 0; r < v->model()->rowCount(); ++r)
                    listed << v->model()->index(r, 1).data().toString() + " " + v->model()->index(r, 3).data().toString();
            d.click(list, "btSelect");
        });
        int out = 99;
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out), -1);
        QCOMPARE(listed, (QStringList{"(ZZZZ) 0500 05/06/2024 14:00", "(ZZZZ) 0500 05/06/2024 08:00"}));
        QCOMPARE(out, afternoon);

        // The edit button of a row opens the level and comes back to the list.
        bool edited = false;
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
                edited = d.text(sheet, "C709") == QLatin1String("08:00");
                d.click(sheet, "btClose");
            });
            if (auto* v = d.find<QTableView>(list, "cxGrid1")) {
                const QRect cell = v->visualRect(v->model()->index(1, 0));
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
            }
            d.click(list, "btCancel");
        });
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out), 0);
        QCOMPARE(out, -1);
        QVERIFY(edited);
        Q_UNUSED(morning);

        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) { d.click(list, "btSelect"); });
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", sw, &out), -1);
        QCOMPARE(out, 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));

        out = 99;
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", noStart, &out), 0);
        QCOMPARE(call<SelectWaterLevel_t>("SelectWaterLevel", 4242, &out), 0);
        QCOMPARE(out, 99);
        QCOMPARE(boxes.texts(), (QStringList{"ERROR - QW Sample must have a start date before a Water Level can be "
                                             "imported!\n\n\nTO FIX: Set the QW Sample start date and try again."}));
    }

    // The "GW Water Levels" form of a ground-water sample: without a level its button chooses one through
    // the list, with a level it opens the level in the editor; the form shows the chosen level.
    void fromSampleWaterLevelForm()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        const int site = fx.site;
        const int key = fx.key;
        const int sample = sampletest::addSample(db, 2, site, "2024-05-06 09:30:00", 1,
                                                 sampletest::mapId(db, QStringLiteral("GW DEFAULT")));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString chosen, afterEdit;
        QStringList listUnfit{QStringLiteral("the list of levels did not open")};
        bool editorOpened = false;
        d.when(QStringLiteral("TTobrinForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
                listUnfit = brixtest::titleProblems(list);
                d.click(list, "btSelect");
            });
            if (auto* level = d.find<ButtonEdit>(form, "va_tobrin"))
                level->button(0)->click();
            chosen = d.text(form, "va_tobrin");
            d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
                editorOpened = d.text(sheet, "FieldId") == QLatin1String("DW-1");
                d.click(sheet, "btClose");
            });
            if (auto* level = d.find<ButtonEdit>(form, "va_tobrin"))
                level->button(0)->click();
            afterEdit = d.text(form, "va_tobrin");
            d.click(form, "btSaveReadings");
            d.click(form, "btClose");
        });
        const brix::Library lib(QStringLiteral("Ellisand.dll"), QStringLiteral("Unable to Load Ellisand DLL"));
        const auto fn = lib.entry<do_gwqwwl_t>("do_gwqwwl");
        QVERIFY(fn);
        fn(sample, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(chosen, QStringLiteral("6.75"));
        QVERIFY2(listUnfit.isEmpty(), qPrintable(listUnfit.join("; ")));
        QVERIFY(editorOpened);
        QCOMPARE(afterEdit, QStringLiteral("6.75"));
        QCOMPARE(boxes.texts().value(0), QStringLiteral("Select Water Level"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT WLIndex FROM qw_sample_gw WHERE qw_sample_id = :id"), {{"id", sample}})
                     .toInt(),
                 key);
    }

    // With rows in their grids, Tab crosses the note sheet and the list of levels to their last button
    // and round, both ways: a grid lets Tab go, its arrow keys move inside.
    void tabLeavesTheGrids()
    {
        LevelDb fx;
        QVERIFY(fx.open("2024-05-06 08:00:00"));
        const Connection db = fx.db;
        for (const char* t : {"2024-05-06 08:10:00", "2024-05-06 08:20:00"})
            db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_TIME, Use, DTW_HOLD, DTW_CUT) "
                                   "VALUES (:k, :t, 0, '12', '1')"),
                    {{"k", fx.key}, {"t", QString::fromLatin1(t)}});
        addLevel(db, fx.site, "2024-05-06 14:00:00");
        const int gw = sampletest::addSample(db, 2, fx.site, "2024-05-06 09:30:00");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList problems;
        int rows = 0;
        const auto walk = [&](QDialog* dlg, const char* grid) {
            auto* view = d.find<QTableView>(dlg, grid);
            if (!view)
                return;
            rows += view->model()->rowCount();
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                for (const QString& p : brixtest::tabWalkProblems(dlg, view, way))
                    problems << dlg->objectName() + QStringLiteral(": ") + p;
        };
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            walk(sheet, "WLGrid");
            d.click(sheet, "btClose");
        });
        QCOMPARE(call<EditWaterLevel_t>("EditWaterLevel", fx.key), -1);
        d.when(QStringLiteral("TWL_QWLOGFORM"), [&](QDialog* list) {
            walk(list, "cxGrid1");
            d.click(list, "btCancel");
        });
        int out = 99;
        call<SelectWaterLevel_t>("SelectWaterLevel", gw, &out);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(rows, 5);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Alt+letter of a label puts the focus in its field, on the note sheet and in its reading dialog, and
    // no two controls of either answer one letter.
    void keysReachTheirFields_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("sheet: date") << false << "Alt+D" << "C235";
        QTest::newRow("sheet: time datum") << false << "Alt+I" << "c402";
        QTest::newRow("sheet: method") << false << "Alt+M" << "C239";
        QTest::newRow("sheet: well depth") << false << "Alt+2" << "C28";
        QTest::newRow("sheet: primary use") << false << "Alt+U" << "gw_pri_use";
        QTest::newRow("reading: time") << true << "Alt+T" << "c709";
        QTest::newRow("reading: hold") << true << "Alt+H" << "DTW_HOLD";
        QTest::newRow("reading: cut") << true << "Alt+C" << "DTW_CUT";
        QTest::newRow("reading: height of measuring point") << true << "Alt+M" << "mpnt_height_va";
        QTest::newRow("reading: altitude of land surface") << true << "Alt+L" << "alt_va";
    }

    void keysReachTheirFields()
    {
        QFETCH(bool, reading);
        QFETCH(QString, key);
        QFETCH(QString, field);
        LevelDb fx;
        QVERIFY(fx.open());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList clashes;
        QString focused;
        d.when(QStringLiteral("TWLForm"), [&](QDialog* sheet) {
            if (reading) {
                d.when(QStringLiteral("TaddLevelform"), [&](QDialog* dlg) {
                    clashes = brixtest::mnemonicClashes(dlg);
                    focused = brixtest::focusAfterAlt(dlg, QKeySequence(key));
                    brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wl-reading-keys-") + QTest::currentDataTag());
                    d.click(dlg, "btcancel");
                });
                d.click(sheet, "btnewWLRec");
            } else {
                clashes = brixtest::mnemonicClashes(sheet);
                focused = brixtest::focusAfterAlt(sheet, QKeySequence(key));
                brixtest::keepShotsOpenAndSmallest(sheet, QStringLiteral("wl-sheet-keys-") + QTest::currentDataTag());
            }
            if (d.shown(sheet, "editBtnPanel"))
                d.click(sheet, "btcancel");
            d.click(sheet, "btClose");
        });
        call<EditWaterLevel_t>("EditWaterLevel", fx.key);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
        QCOMPARE(focused, field);
    }
};

QTEST_MAIN(TestWaterLevelSheet)
#include "test_wl_sheet.moc"
