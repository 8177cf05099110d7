// The site search and site configuration dialog, and the parameter-template chooser, driven the way a
// user would: through their controls, found by name on the modal dialog in front.

#include "common/entries/Dunmarrow.h"
#include "common/entries/Zandrick.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/gridkit.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/dialogdriver.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using brix::db::Params;

namespace {

// Every lookup that fails is added to problems rather than stopping the test. Each test then
// requires problems to be empty.
class Driver : public brixtest::DialogDriver {
public:
    // The texts of the column headed `caption`, in order; with `markCurrent` the current row's marked "*".
    QStringList rows(QDialog* dlg, const char* listName = "site_list", const QString& caption = QStringLiteral("Site Number"),
                     bool markCurrent = true)
    {
        // When the list or the column is missing, c is -1, the loop does not run, and the result
        // is empty. For example, with rows 0100 and 0200 and row 1 current, the result is {"0100",
        // "*0200"}.
        QStringList r;
        auto* list = find<QTableView>(dlg, listName);
        const int c = list ? column(list, caption) : -1;
        for (int i = 0; c >= 0 && i < list->model()->rowCount(); ++i)
            r << (markCurrent && i == brix::ui::currentRow(list) ? QStringLiteral("*") : QString())
                     + list->model()->index(i, c).data().toString();
        return r;
    }
    // Makes the row whose column headed `caption` shows `text` current.
    void pick(QDialog* dlg, const char* listName, const QString& caption, const QString& text)
    {
        // goToRow returns false when no row's cell equals text exactly; only then is a problem
        // noted. A missing list or column was already reported by find or column.
        auto* list = find<QTableView>(dlg, listName);
        const int c = list ? column(list, caption) : -1;
        if (c >= 0 && !brix::ui::goToRow(list, [&](int r) { return list->model()->index(r, c).data().toString() == text; }))
            problems << QStringLiteral("%1 does not list %2").arg(QLatin1String(listName), text);
    }
    // The shown column headed `caption`, -1 (and a problem noted) when there is none.
    int column(QTableView* list, const QString& caption)
    {
        // Hidden columns are skipped, so a hidden column headed the same way never matches. The
        // first visible match wins.
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (!list->isColumnHidden(c) && list->model()->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        problems << QStringLiteral("%1 shows no column %2").arg(list->objectName(), caption);
        return -1;
    }
};

// Flags in this schema are -1 for true and 0 for false, so every site added here is marked ground
// water. The new row's id is returned.
int addSite(const Connection& db, const QString& agency, const QString& number, const QString& name)
{
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm, gw_fg) VALUES (:a, :n, :s, -1)"),
            {{QStringLiteral("a"), agency}, {QStringLiteral("n"), number}, {QStringLiteral("s"), name}});
    return int(db.lastInsertId());
}

// kind is pasted into the SQL as a column name, so it must be one of the map flag columns, such as
// sw_fg. The map gets one detail row per location, named L0, L1 and so on. For example, ("Test
// SW", "sw_fg", 3) gives L0 to L2 and is listed as "Test SW 3" by parameterTemplate.
int addMap(const Connection& db, const QString& name, const QString& kind, int locations, bool valid = true)
{
    db.exec(QStringLiteral("INSERT INTO qw_parm_map (qw_parm_map_nm, qw_parm_map_ds, %1, qw_parm_map_vld_fg) "
                           "VALUES (:n, 'test map', -1, :v)")
                .arg(kind),
            {{QStringLiteral("n"), name}, {QStringLiteral("v"), valid ? -1 : 0}});
    const int id = int(db.lastInsertId());
    for (int i = 0; i < locations; ++i)
        db.exec(QStringLiteral("INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc) VALUES (:id, :loc)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("loc"), QStringLiteral("L%1").arg(i)}});
    return id;
}

// Returns the query's first value as an int; an empty or null result gives 0.
// deleteOnlyUnusedSites also uses it to read a site_id.
int count(const Connection& db, const QString& sql, const Params& p = {})
{
    return db.scalar(sql, p).toInt();
}

}  // namespace

class TestSites : public QObject {
    Q_OBJECT

private:
    // 1234 is returned when the entry point cannot be found, a value no test expects, so the
    // comparison that follows fails.
    int searchSites(QString& search1, QString& search2, int* siteId)
    {
        brix::Library lib(QStringLiteral("Zandrick.dll"), QStringLiteral("Unable to Load Zandrick DLL"));
        auto fn = lib.entry<sitesearch_full_t>("sitesearch_full");
        return fn ? fn(search1, search2, siteId) : 1234;
    }
    // Opens the search on `site`, its editor with Edit, runs `inEditor` there and leaves the search with
    // Cancel; what the search hands back.
    int inSiteEditor(Driver& d, int site, const std::function<void(QDialog*)>& inEditor)
    {
        // Handlers must be registered before the click that opens a modal dialog, since the click
        // does not return until that dialog has closed. The editor's handler is therefore set up
        // first, then Edit is clicked, then Cancel.
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), inEditor);
            d.click(search, "btEdit");
            d.click(search, "btCancel");
        });
        // The search opens on this site, so Edit opens this site's editor.
        int siteId = site;
        QString s1, s2;
        return searchSites(s1, s2, &siteId);
    }
    // Like searchSites, 1234 means the chooser's entry point was not found.
    int chooseTemplate(uint8_t gw, uint8_t sw, uint8_t lake, int* mapId)
    {
        brix::Library lib(QStringLiteral("Dunmarrow.dll"), QStringLiteral("Unable to Load Dunmarrow DLL"));
        auto fn = lib.entry<get_parameter_template_t>("get_parameter_template");
        return fn ? fn(gw, sw, lake, mapId) : 1234;
    }

private slots:
    // ADD writes the site and its water-level defaults in one go; EDIT loads and rewrites them; the
    // search then finds the site and Select hands back its key.
    void addEditFindAndSelect()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // Two agencies. ZAFLD is the one the editor picks, and ZZZZ belongs to the site that
        // already exists.
        db.exec(QStringLiteral("INSERT INTO agency (agency_cd, favorite, agency_nm) VALUES ('ZZZZ', -1, 'Survey'), ('ZAFLD', 0, 'Centre')"));
        // An existing site, so the list after Add shows two rows and the test can check which one
        // is current.
        addSite(db, QStringLiteral("ZZZZ"), QStringLiteral("09999999"), QStringLiteral("Dry Wash"));
        brixtest::MessageRecorder boxes;
        Driver d;

        QStringList afterAdd, afterSearch, loadedForEdit;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                if (auto* agency = d.find<QComboBox>(edit, "agency_cd"))
                    agency->setCurrentText(QStringLiteral("ZAFLD"));
                // The blanks around the number are dropped on save; the site is later found as
                // 01234567.
                d.type(edit, "site_no", QStringLiteral(" 01234567 "));
                d.type(edit, "station_nm", QStringLiteral("Clear Creek near Bridge"));
                d.type(edit, "FieldID", QStringLiteral("CC-1"));
                if (auto* gw = d.find<QCheckBox>(edit, "gw_fg"))
                    gw->setChecked(true);
                // A coded default typed in any case is stored as its list spells it.
                d.keys(edit, "C243", QStringLiteral("water level referenced to measuring point (mp)"));
                d.type(edit, "alt_va", QStringLiteral("412.5"));
                d.type(edit, "mpnt_height_va", QStringLiteral("1.2"));
                d.type(edit, "C79", QStringLiteral("6"));
                d.type(edit, "gw_pri_use", QStringLiteral("Domestic"));
                d.click(edit, "btSave");
            });
            // The editor handler above runs inside this click. afterAdd is therefore read after
            // the new site has been saved.
            d.click(search, "btAdd");
            afterAdd = d.rows(search);

            d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                // editOf reaches the text of a combo box too, so C243 reads back in the list's
                // upper-case spelling rather than as it was typed.
                for (const char* f : {"site_no", "station_nm", "C243", "alt_va"})
                    if (QLineEdit* e = d.editOf(d.find<QWidget>(edit, f)))
                        loadedForEdit << e->text();
                d.type(edit, "station_nm", QStringLiteral("Clear Creek at Old Bridge"));
                d.keys(edit, "C238", QStringLiteral("Pumping"));
                d.click(edit, "btSave");
            });
            d.click(search, "btEdit");

            // "old BRIDGE" matches the edited name "Clear Creek at Old Bridge" regardless of case.
            // The Dry Wash site does not match, so only the new site stays, and it is current.
            d.type(search, "search_tx", QStringLiteral("old BRIDGE"));
            afterSearch = d.rows(search);
            d.click(search, "btSelect");
        });
        // search2 starts out with text, and search1 empty. Both must come back unchanged, so the
        // text typed into search_tx is not handed back to the caller.
        QString search1, search2 = QStringLiteral("(ZZZZ)09999999");
        int siteId = 0;
        const int result = searchSites(search1, search2, &siteId);

        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(boxes.messages.isEmpty(), qPrintable(boxes.texts().join("; ")));
        // Select returns -1 and sets siteId to the chosen site; Cancel returns 0 elsewhere in
        // these tests.
        QCOMPARE(result, -1);
        const int added = count(db, QStringLiteral("SELECT site_id FROM sitefile WHERE site_no = '01234567'"));
        QVERIFY(added > 0);
        QCOMPARE(siteId, added);
        QCOMPARE(afterAdd, QStringList({"*01234567", "09999999"}));  // positioned on the new site
        QCOMPARE(loadedForEdit, QStringList({"01234567", "Clear Creek near Bridge",
                                             "WATER LEVEL REFERENCED TO MEASURING POINT (MP)", "412.5"}));
        QCOMPARE(afterSearch, QStringList({"*01234567"}));
        QCOMPARE(search1, QString());
        QCOMPARE(search2, QStringLiteral("(ZZZZ)09999999"));

        const auto site = db.select(QStringLiteral("SELECT * FROM sitefile WHERE site_id = :id"), {{"id", added}});
        QCOMPARE(site.text(0, "agency_cd"), QStringLiteral("ZAFLD"));
        QCOMPARE(site.text(0, "station_nm"), QStringLiteral("Clear Creek at Old Bridge"));
        QCOMPARE(site.text(0, "FieldID"), QStringLiteral("CC-1"));
        // The ground-water box was ticked, so gw_fg is -1; surface water was left alone, so sw_fg
        // is 0.
        QCOMPARE(site.value(0, "gw_fg").toInt(), -1);
        QCOMPARE(site.value(0, "sw_fg").toInt(), 0);
        QCOMPARE(site.text(0, "alt_va"), QStringLiteral("412.5"));
        // A field never typed into is stored as NULL, not 0.
        QVERIFY(site.value(0, "well_depth_va").isNull());
        const auto defaults = db.select(QStringLiteral("SELECT * FROM gw_lvl_default WHERE site_id = :id"), {{"id", added}});
        // A single defaults row after both Add and Edit shows that Edit rewrites the row rather
        // than adding a second one.
        QCOMPARE(defaults.count(), 1);
        QCOMPARE(defaults.text(0, "C238"), QStringLiteral("Pumping"));
        QCOMPARE(defaults.text(0, "C79"), QStringLiteral("6"));
        QCOMPARE(defaults.text(0, "gw_pri_use"), QStringLiteral("Domestic"));
        // The columns both tables carry agree, whichever one a reader takes.
        QCOMPARE(defaults.text(0, "alt_va"), QStringLiteral("412.5"));
        QCOMPARE(defaults.text(0, "mpnt_height_va"), QStringLiteral("1.2"));
        QCOMPARE(defaults.text(0, "FieldID"), QStringLiteral("CC-1"));
    }

    // The search: containment in site number or station name without regard to case, its own
    // wildcards taken literally; the list starts on the caller's site; Cancel leaves the key alone.
    void searchAndCancel_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("startOn");
        QTest::addColumn<QStringList>("rows");
        // "*" marks the current row. With an empty search every site is listed, and the list
        // starts on the caller's site, 0200.
        QTest::newRow("empty lists all, on the caller's site") << "" << "0200" << QStringList{"0100", "*0200", "0300", "0400"};
        QTest::newRow("station name, any case") << "CREEK" << "" << QStringList{"*0100", "0300"};
        QTest::newRow("part of the site number") << "30" << "0300" << QStringList{"*0300"};
        // As an SQL LIKE wildcard, "%" would match all four sites. Taken literally it matches only
        // "Tank 100% e_w".
        QTest::newRow("percent is literal") << "%" << "" << QStringList{"*0400"};
        // As a wildcard, "_" would also match "e W" in "Lone Pine Well". Taken literally, only
        // 0400's "e_w" matches.
        QTest::newRow("underscore is literal") << "E_W" << "" << QStringList{"*0400"};
        // A quote and a backslash must neither break the query nor match anything. The list is
        // empty and Select is disabled.
        QTest::newRow("quote and backslash") << "o'\\" << "" << QStringList{};
        // When the caller's site is filtered out, the first remaining row becomes current.
        QTest::newRow("caller's site filtered out") << "creek" << "0200" << QStringList{"*0100", "0300"};
    }
    void searchAndCancel()
    {
        QFETCH(QString, search);
        QFETCH(QString, startOn);
        QFETCH(QStringList, rows);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        QMap<QString, int> ids;
        ids["0100"] = addSite(db, "ZZZZ", "0100", "Bear Creek");
        ids["0200"] = addSite(db, "ZZZZ", "0200", "Lone Pine Well");
        ids["0300"] = addSite(db, "ZZZZ", "0300", "Little creek");
        ids["0400"] = addSite(db, "ZZZZ", "0400", "Tank 100% e_w");
        Driver d;
        QStringList shown;
        bool selectEnabled = true;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* dlg) {
            shown = d.rows(dlg);
            if (auto* b = d.find<QPushButton>(dlg, "btSelect"))
                selectEnabled = b->isEnabled();
            d.click(dlg, "btCancel");
        });
        // -1 stands for no starting site, so the list starts on its first row.
        const int start = startOn.isEmpty() ? -1 : ids[startOn];
        int siteId = start;
        QString search1 = search, search2;
        QCOMPARE(searchSites(search1, search2, &siteId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, rows);
        // Select is enabled only while the list has rows.
        QCOMPARE(selectEnabled, !rows.isEmpty());
        // Cancel leaves both the site key and the search text as the caller passed them.
        QCOMPARE(siteId, start);
        QCOMPARE(search1, search);
    }

    // Refused saves say why, keep the editor open with its entries, and write nothing.
    void refusedSaves_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("agency");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("altitude");
        QTest::addColumn<QString>("message");
        // The agency typed in lower case is the list's ZZZZ.
        QTest::newRow("add a duplicate") << false << "zzzz" << " 0100 " << "" << "Site (ZZZZ) 0100 already exists.";
        QTest::newRow("edit into a duplicate") << true << "ZZZZ" << "0100" << "" << "Site (ZZZZ) 0100 already exists.";
        QTest::newRow("no site number") << false << "ZZZZ" << "  " << "" << "Enter the site number.";
        QTest::newRow("no agency") << false << "" << "0500" << "" << "Enter the agency code of the site.";
        QTest::newRow("altitude not a number") << false << "ZZZZ" << "0500" << "12,5"
                                               << "Altitude of Land Surface (C16): \"12,5\" is not a number.";
    }
    void refusedSaves()
    {
        QFETCH(bool, editing);
        QFETCH(QString, agency);
        QFETCH(QString, number);
        QFETCH(QString, altitude);
        QFETCH(QString, message);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // ZZZZ is put into the agency list so the editor's combo box can offer it.
        db.exec(QStringLiteral("INSERT INTO agency (agency_cd) VALUES ('ZZZZ')"));
        addSite(db, "ZZZZ", "0100", "Bear Creek");
        // The search starts on 0200, so Edit opens 0200, and typing 0100 turns it into a
        // duplicate.
        const int other = addSite(db, "ZZZZ", "0200", "Lone Pine Well");
        brixtest::MessageRecorder boxes;
        Driver d;
        bool stayedOpen = false;
        QString keptNumber;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                // Screenshot names come from the data tag, with spaces turned into dashes.
                brixtest::keepShotsOpenAndSmallest(edit, QStringLiteral("site-edit-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
                if (auto* a = d.find<QComboBox>(edit, "agency_cd"))
                    a->setCurrentText(agency);
                d.type(edit, "site_no", number);
                d.type(edit, "alt_va", altitude);
                // A valid water-level type is always entered, so the refusal can come only from
                // the field the row varies.
                d.keys(edit, "C243", QStringLiteral("Water Level Referenced to Land Surface Datum (LSD)"));
                d.click(edit, "btSave");
                // result() 0 means the editor was not accepted; together with visibility this
                // shows the save was refused, not finished.
                stayedOpen = edit->isVisible() && edit->result() == 0;
                if (auto* e = d.find<QLineEdit>(edit, "site_no"))
                    keptNumber = e->text();
                // Cancel after changed entries asks "Cancel Changes?", and the recorder answers it
                // with its default.
                d.click(edit, "btCancel");
            });
            d.click(search, editing ? "btEdit" : "btAdd");
            d.click(search, "btCancel");
        });
        int siteId = other;  // the list starts on the site to edit
        QString s1, s2;
        QCOMPARE(searchSites(s1, s2, &siteId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(stayedOpen);
        QCOMPARE(keptNumber, number);
        // The refusal, then the question of the Cancel that left the unsaved entries.
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().first().startsWith(message), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.texts().last(), QStringLiteral("Cancel Changes?"));
        // Still exactly the two sites, 0200 keeps its number, and no defaults row was written.
        QCOMPARE(count(db, "SELECT count(*) FROM sitefile"), 2);
        QCOMPARE(db.scalar("SELECT site_no FROM sitefile WHERE site_id = :id", {{"id", other}}).toString(), QStringLiteral("0200"));
        QCOMPARE(count(db, "SELECT count(*) FROM gw_lvl_default"), 0);
    }

    // The defaults the water-level sheet finds by their description in a code list (type, status, method,
    // source, accuracy, and the site's altitude datum) are stored as the list spells them, whatever case
    // they were typed in and with blanks around them dropped; one the list does not hold is refused naming
    // the field, which then holds the focus with the text selected, and nothing is written. An agency code
    // of the agency list is stored as the list spells it too; one the list lacks is stored as typed.
    void codedDefaultsTakeTheListSpelling_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::addColumn<QString>("caption");  // what a refusal names
        QTest::newRow("type in lower case") << "C243" << "water level referenced to land surface datum (lsd)"
                                            << "WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)" << "";
        QTest::newRow("type in mixed case, blanks around") << "C243" << "  Water Level Referenced To Measuring Point (MP) "
                                                           << "WATER LEVEL REFERENCED TO MEASURING POINT (MP)" << "";
        QTest::newRow("status in upper case") << "C238" << "PUMPING" << "Pumping" << "";
        QTest::newRow("method") << "C239" << "steel-TAPE measurement" << "Steel-tape measurement" << "";
        QTest::newRow("source") << "C244" << "measured by personnel of the reporting agency"
                                << "Measured by personnel of the reporting agency" << "";
        QTest::newRow("accuracy") << "C276" << "NEAREST HUNDREDTH FOOT" << "Nearest hundredth foot" << "";
        QTest::newRow("datum") << "alt_datum_cd" << "north american vertical datum of 1988"
                               << "North American Vertical Datum of 1988" << "";
        QTest::newRow("agency in lower case") << "agency_cd" << "zafld" << "ZAFLD" << "";
        // An agency code the list does not hold is accepted and kept exactly as typed, case
        // included.
        QTest::newRow("agency not in the list") << "agency_cd" << "Zq12" << "Zq12" << "";
        QTest::newRow("measuring agency in lower case") << "C247" << " zafld" << "ZAFLD" << "";
        QTest::newRow("type not in the list") << "C243" << "LSD" << "" << "Water Level Type (C243)";
        QTest::newRow("datum not in the list") << "alt_datum_cd" << "NAVD 88" << "" << "Altitude DATUM (C245)";
    }
    void codedDefaultsTakeTheListSpelling()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // ZAFLD is the agency the lower-case rows must resolve to.
        db.exec(QStringLiteral("INSERT INTO agency (agency_cd, agency_nm) VALUES ('ZAFLD', 'Centre')"));
        const int site = addSite(db, "ZZZZ", "0100", "Bear Creek");
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown, selected;
        bool stayedOpen = false;
        inSiteEditor(d, site, [&](QDialog* edit) {
            // keys types the text key by key, the way the user would, rather than setting it in
            // one go.
            d.keys(edit, qPrintable(field), typed);
            d.click(edit, "btSave");
            stayedOpen = edit->isVisible();
            if (stayedOpen)
                brixtest::keepShot(edit, QStringLiteral("site-coded-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            if (QLineEdit* e = d.editOf(d.find<QWidget>(edit, qPrintable(field))))
                shown = e->text();
            // The list with the focus keeps the text in its edit.
            if (auto* list = qobject_cast<QComboBox*>(edit->focusWidget()); list && list->objectName() == field)
                selected = list->lineEdit()->selectedText();
            // Answering Yes ahead of time lets the Cancel below drop the refused entry without
            // keeping the editor open.
            boxes.setAnswer(QMessageBox::Yes);
            if (stayedOpen)
                d.click(edit, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // The site's datum and agency live in sitefile; every other field lives in gw_lvl_default.
        const QString column = field == QLatin1String("alt_datum_cd") || field == QLatin1String("agency_cd") ? "sitefile." + field
                                                                                                               : "gw_lvl_default." + field;
        const QString saved = db.scalar(QStringLiteral("SELECT ifnull(%1, '<none>') FROM sitefile LEFT JOIN gw_lvl_default "
                                                       "ON sitefile.site_id = gw_lvl_default.site_id WHERE sitefile.site_id = :id")
                                            .arg(column),
                                        {{"id", site}})
                                  .toString();
        if (stored.isEmpty()) {
            QVERIFY(stayedOpen);
            // A refusal begins with the field's caption and the trimmed text, for example: Water
            // Level Type (C243): "LSD".
            QVERIFY2(boxes.texts().value(0).startsWith(caption + QStringLiteral(": \"") + typed.trimmed() + '"'),
                     qPrintable(boxes.texts().join('|')));
            // The whole typed text, blanks included, is left selected in the field that keeps the
            // focus.
            QCOMPARE(selected, typed);
            QCOMPARE(saved, QStringLiteral("<none>"));
        } else {
            QVERIFY2(!stayedOpen, qPrintable(boxes.texts().join('|')));
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(saved, stored);
            // The defaults carry the site's datum too: either copy is the same.
            if (field == QLatin1String("alt_datum_cd"))
                QCOMPARE(db.scalar("SELECT alt_datum_cd FROM gw_lvl_default WHERE site_id = :id", {{"id", site}}).toString(), stored);
        }
    }

    // The water-level defaults are told apart by their whole descriptions ("... REFERENCED TO LAND SURFACE
    // DATUM (LSD)" against "... (MP)"): the editor opens wide enough for the longest of each list, as
    // loaded from the site or picked in a new one, and still fits the laptop's screen.
    void codedDefaultsShowWhole_data()
    {
        QTest::addColumn<bool>("loaded");  // the site's stored defaults; else each list's longest picked
        QTest::newRow("edit a site") << true;
        QTest::newRow("add a site, longest of each list picked") << false;
    }
    void codedDefaultsShowWhole()
    {
        QFETCH(bool, loaded);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int site = addSite(db, "ZZZZ", "0100", "Bear Creek");
        // The site's datum is stored in sitefile and in the defaults row, both with the same text.
        db.exec(QStringLiteral("UPDATE sitefile SET alt_datum_cd = 'National Geodetic Vertical Datum of 1929' WHERE site_id = :id"),
                {{"id", site}});
        db.exec(QStringLiteral("INSERT INTO gw_lvl_default (site_id, C243, C238, C239, C244, C276, alt_datum_cd) VALUES (:id, "
                               "'WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)', 'Obstruction (no level recorded)', "
                               "'Uncalibrated electric-cable measurement', "
                               "'Reported by a person other than owner, driller or agency', 'Nearest tenth of a foot', "
                               "'National Geodetic Vertical Datum of 1929')"),
                {{"id", site}});
        // Picking items in a new site changes its entries, so Escape asks; Yes lets the editor go.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList unfit, shown;
        const auto check = [&](QDialog* edit) {
            // For a new site, every combo box, not only the three read below, is set to its item
            // that is widest in pixels in its own font. An empty box keeps -1, which clears its
            // selection.
            if (!loaded)
                for (QComboBox* list : edit->findChildren<QComboBox*>()) {
                    int longest = -1;
                    for (int i = 0; i < list->count(); ++i)
                        if (longest < 0 || list->fontMetrics().horizontalAdvance(list->itemText(i))
                                               > list->fontMetrics().horizontalAdvance(list->itemText(longest)))
                            longest = i;
                    list->setCurrentIndex(longest);
                }
            for (const char* f : {"C243", "C244", "alt_datum_cd"})
                if (auto* list = d.find<QComboBox>(edit, f))
                    shown << list->currentText();
            // The dialog must fit the screen, and no control may cut its text.
            unfit = brixtest::windowFitProblems(edit) + brixtest::cutTextProblems(edit);
            brixtest::keepShot(edit, QStringLiteral("site-defaults-whole-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
            // Escape leaves the editor; Cancel on the search then closes it.
            QTest::keyClick(edit, Qt::Key_Escape);
        };
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), check);
            d.click(search, loaded ? "btEdit" : "btAdd");
            d.click(search, "btCancel");
        });
        int siteId = site;
        QString s1, s2;
        searchSites(s1, s2, &siteId);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
        if (loaded)
            QCOMPARE(shown, QStringList({"WATER LEVEL REFERENCED TO LAND SURFACE DATUM (LSD)",
                                         "Reported by a person other than owner, driller or agency",
                                         "National Geodetic Vertical Datum of 1929"}));
        else
            QCOMPARE(shown.size(), 3);
    }

    // A quick-list default takes no more keys than the note sheet's field holds (30 characters): what the
    // site stores reaches the sheet whole, never cut there in silence.
    void quickListDefaultsFitTheSheet()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int site = addSite(db, "ZZZZ", "0100", "Bear Creek");
        brixtest::MessageRecorder boxes;
        Driver d;
        // The text is 38 characters long. The fields take keys only up to the 30th, so each holds
        // "Galvanized iron, lined, doubl", and no message is shown.
        const QString typed = QStringLiteral("Galvanized iron, lined, double-walled");
        inSiteEditor(d, site, [&](QDialog* edit) {
            for (const char* f : {"gw_casing_mat", "gw_well_type", "gw_pri_use"})
                d.keys(edit, f, typed);
            d.click(edit, "btSave");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        const auto row = db.select("SELECT gw_casing_mat, gw_well_type, gw_pri_use FROM gw_lvl_default WHERE site_id = :id",
                                   {{"id", site}});
        QCOMPARE(row.count(), 1);
        for (const char* c : {"gw_casing_mat", "gw_well_type", "gw_pri_use"})
            QCOMPARE(row.text(0, c), typed.left(30));
    }

    // Leaving the editor by any way asks before changed entries are dropped, and No keeps them; an
    // editor whose entries are as loaded (also after an edit undone) closes without asking.
    void leavingTheEditor_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("station");  // typed into the station name; "Bear Creek" is as loaded
        QTest::addColumn<bool>("asks");
        for (const char* how : {"Cancel", "Escape", "close box"}) {
            // Each way of leaving is run twice: once with the station name changed, once with it
            // typed back to its loaded value.
            QTest::addRow("%s, changed", how) << how << "Bear Creek Mouth" << true;
            QTest::addRow("%s, unchanged", how) << how << "Bear Creek" << false;
        }
        // An empty station stands for a different change, clearing the ground-water box; the name
        // keeps its loaded value.
        QTest::newRow("ground-water flag cleared") << "Cancel" << "" << true;
    }
    void leavingTheEditor()
    {
        QFETCH(QString, how);
        QFETCH(QString, station);
        QFETCH(bool, asks);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int site = addSite(db, "ZZZZ", "0100", "Bear Creek");
        // The first question is answered No, so the editor must stay open with its entries.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        auto leave = [&](QDialog* edit) {
            if (how == QLatin1String("Cancel"))
                d.click(edit, "btCancel");
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                edit->close();
        };
        QString title, kept;
        bool openAfterNo = false, openAfterYes = true;
        const int result = inSiteEditor(d, site, [&](QDialog* edit) {
            title = edit->windowTitle();
            if (station.isEmpty()) {
                if (auto* gw = d.find<QCheckBox>(edit, "gw_fg"))
                    gw->setChecked(false);
            } else {
                // Typing a different text first means the unchanged rows are an edit that was
                // undone. Changes are judged against the loaded values, not by whether anything
                // was typed.
                d.type(edit, "station_nm", QStringLiteral("typed"));
                d.type(edit, "station_nm", station);
            }
            // The first attempt to leave, which the recorder answers No if it asks.
            leave(edit);
            openAfterNo = edit->isVisible();
            if (auto* e = d.find<QLineEdit>(edit, "station_nm"))
                kept = e->text();
            // The second attempt is answered Yes, so the editor closes whether it asked or not.
            boxes.setAnswer(QMessageBox::Yes);
            if (edit->isVisible())
                leave(edit);
            openAfterYes = edit->isVisible();
        });
        QCOMPARE(result, 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(title, QStringLiteral("Edit Site"));
        QCOMPARE(openAfterNo, asks);
        // A changed editor asks on both attempts; an unchanged one never asks.
        QCOMPARE(boxes.texts(), asks ? QStringList({"Cancel Changes?", "Cancel Changes?"}) : QStringList());
        QCOMPARE(kept, station.isEmpty() ? QStringLiteral("Bear Creek") : station);
        QVERIFY(!openAfterYes);
        // The site is never saved, so the stored name stays as loaded.
        QCOMPARE(db.scalar("SELECT station_nm FROM sitefile WHERE site_id = :id", {{"id", site}}).toString(),
                 QStringLiteral("Bear Creek"));
    }

    // An Add left untouched, whichever way, stores nothing and leaves the search and its list as they were.
    void leavingAnUntouchedAdd_data()
    {
        QTest::addColumn<QString>("how");
        for (const char* how : {"Cancel", "Escape", "close box"})
            QTest::newRow(how) << how;
    }
    void leavingAnUntouchedAdd()
    {
        QFETCH(QString, how);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        addSite(db, "ZZZZ", "0100", "Bear Creek");
        addSite(db, "ZZZZ", "0200", "Lone Pine Well");
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QString searchAfter;
        QStringList rowsAfter;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                if (how == QLatin1String("Cancel"))
                    d.click(edit, "btCancel");
                else if (how == QLatin1String("Escape"))
                    QTest::keyClick(edit, Qt::Key_Escape);
                else
                    edit->close();
            });
            d.click(search, "btAdd");
            // The search text and its filtered list must survive the untouched Add.
            searchAfter = d.find<QLineEdit>(search, "search_tx")->text();
            rowsAfter = d.rows(search);
            d.click(search, "btCancel");
        });
        int siteId = 0;
        // "creek" opens the search already filtered to Bear Creek. siteId 0 matches no site, so
        // the first row is current.
        QString s1 = QStringLiteral("creek"), s2;
        QCOMPARE(searchSites(s1, s2, &siteId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // An untouched Add closes without asking, whichever way it is left.
        QVERIFY(boxes.texts().isEmpty());
        QCOMPARE(searchAfter, QStringLiteral("creek"));
        QCOMPARE(rowsAfter, QStringList{"*0100"});
        QCOMPARE(count(db, "SELECT count(*) FROM sitefile"), 2);
    }

    // Add Site: every control has a key of its own, the ground-water and surface-water boxes too, and
    // each label's key reaches its field.
    void addSiteKeys()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        // Alt+G and Alt+U tick their boxes a moment later (a mnemonic clicks as the mouse does), so Cancel may
        // find the entry changed: Yes lets it go.
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList problems;
        QString gw, sw;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* search) {
            d.when(QStringLiteral("Tsiteeditform"), [&](QDialog* edit) {
                // Both checks return texts describing problems: keys used twice, and labels whose
                // key does not reach their field.
                problems = brixtest::mnemonicClashes(edit) + brixtest::labelKeyProblems(edit);
                // Returns the object name of the widget that has the focus after Alt plus the
                // letter.
                gw = brixtest::focusAfterAlt(edit, 'G');
                sw = brixtest::focusAfterAlt(edit, 'U');
                brixtest::keepShotsOpenAndSmallest(edit, QStringLiteral("add-site"));
                d.click(edit, "btCancel");
            });
            d.click(search, "btAdd");
            d.click(search, "btCancel");
        });
        int siteId = 0;
        QString s1, s2;
        searchSites(s1, s2, &siteId);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(gw, QStringLiteral("gw_fg"));
        QCOMPARE(sw, QStringLiteral("sw_fg"));
    }

    // A site that samples or water levels use stays; one nothing uses goes, with its defaults.
    void deleteOnlyUnusedSites()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        const int used = addSite(db, "ZZZZ", "0100", "Bear Creek");
        const int unused = addSite(db, "ZZZZ", "0200", "Lone Pine Well");
        // One sample and two water levels give the counts named in the refusal below.
        db.exec("INSERT INTO qw_sample (site_id) VALUES (:id)", {{"id", used}});
        db.exec("INSERT INTO gw_level (site_id) VALUES (:id), (:id)", {{"id", used}});
        // Both sites have defaults. Only the unused site's row may go, along with its site.
        db.exec("INSERT INTO gw_lvl_default (site_id, C243) VALUES (:u, 'x'), (:n, 'y')", {{"u", used}, {"n", unused}});
        brixtest::MessageRecorder boxes;  // the question is answered Yes
        Driver d;
        QStringList afterDeletes;
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* dlg) {
            // Deleting 0100 is refused with its counts, and no question is asked. Deleting 0200
            // asks, the recorder answers Yes, and the site goes.
            d.pick(dlg, "site_list", QStringLiteral("Site Number"), QStringLiteral("0100"));
            d.click(dlg, "btDelete");
            d.pick(dlg, "site_list", QStringLiteral("Site Number"), QStringLiteral("0200"));
            d.click(dlg, "btDelete");
            afterDeletes = d.rows(dlg);
            d.click(dlg, "btCancel");
        });
        int siteId = 0;
        QString s1, s2;
        QCOMPARE(searchSites(s1, s2, &siteId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(),
                 QStringList({"Site (ZZZZ) 0100 cannot be deleted: it is used by 1 water-quality samples, 2 water levels.",
                              "Delete site (ZZZZ) 0200 Lone Pine Well?"}));
        // After the delete, only 0100 is left, and it is current.
        QCOMPARE(afterDeletes, QStringList({"*0100"}));
        QCOMPARE(count(db, "SELECT count(*) FROM sitefile WHERE site_id = :id", {{"id", used}}), 1);
        QCOMPARE(count(db, "SELECT count(*) FROM sitefile WHERE site_id = :id", {{"id", unused}}), 0);
        QCOMPARE(count(db, "SELECT count(*) FROM gw_lvl_default"), 1);
        // With one row left, count reads its site_id, which must be the used site's.
        QCOMPARE(count(db, "SELECT site_id FROM gw_lvl_default"), used);
    }

    // Only valid maps of the kind asked for are offered, with their number of locations; OK hands
    // back the chosen map, Cancel nothing.
    void parameterTemplate_data()
    {
        QTest::addColumn<int>("gw");
        QTest::addColumn<int>("sw");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("offered");
        // Each expected entry is the map's name, a space, and its number of locations.
        QTest::newRow("ground water") << 1 << 0 << "Test GW" << QStringList{"Test GW 2", "Test SW+GW 1"};
        QTest::newRow("surface water") << 0 << 1 << "Test SW" << QStringList{"Test SW 3", "Test SW+GW 1"};
        QTest::newRow("cancel") << 0 << 1 << "" << QStringList{"Test SW 3", "Test SW+GW 1"};
    }
    void parameterTemplate()
    {
        QFETCH(int, gw);
        QFETCH(int, sw);
        QFETCH(QString, pick);
        QFETCH(QStringList, offered);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        QMap<QString, int> ids;
        // Five maps: surface water with 3 locations, ground water with 2, an invalid ground-water
        // map, a lake map, and one flagged for both surface and ground water.
        ids["Test SW"] = addMap(db, "Test SW", "sw_fg", 3);
        ids["Test GW"] = addMap(db, "Test GW", "gw_fg", 2);
        addMap(db, "Test GW old", "gw_fg", 4, false);
        addMap(db, "Test lake", "lk_fg", 1);
        // addMap returns the new map's id, which is used here to mark the map as ground water as
        // well.
        db.exec(QStringLiteral("UPDATE qw_parm_map SET gw_fg = -1 WHERE qw_parm_map_id = :id"),
                {{"id", addMap(db, "Test SW+GW", "sw_fg", 1)}});
        Driver d;
        QStringList shown;
        d.when(QStringLiteral("Tparmtemplateform"), [&](QDialog* dlg) {
            const QStringList names = d.rows(dlg, "parm_map_list", QStringLiteral("Template"), false);
            const QStringList locations = d.rows(dlg, "parm_map_list", QStringLiteral("Locations"), false);
            // Only maps named "Test " are kept, since the fresh database has maps of its own.
            for (int i = 0; i < names.size() && i < locations.size(); ++i)
                if (names.at(i).startsWith(QLatin1String("Test ")))
                    shown << names.at(i) + " " + locations.at(i);
            if (pick.isEmpty()) {
                d.click(dlg, "btCancel");
                return;
            }
            d.pick(dlg, "parm_map_list", QStringLiteral("Template"), pick);
            d.click(dlg, "btOK");
        });
        // -7 is matched by no map, so it shows whether Cancel left the key alone.
        int mapId = -7;
        const int result = chooseTemplate(uint8_t(gw), uint8_t(sw), 0, &mapId);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, offered);
        // OK returns -1 with the chosen map's id, and Cancel returns 0.
        QCOMPARE(result, pick.isEmpty() ? 0 : -1);
        QCOMPARE(mapId, pick.isEmpty() ? -7 : ids[pick]);
    }

    void noTemplateForTheKind()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        addMap(db, "Test GW", "gw_fg", 2);
        // Every lake and surface-water map is invalidated, the database's own included. This
        // leaves no surface-water template, so the chooser is not shown at all.
        db.exec("UPDATE qw_parm_map SET qw_parm_map_vld_fg = 0 WHERE lk_fg <> 0 OR sw_fg <> 0");
        brixtest::MessageRecorder boxes;
        int mapId = 5;
        QCOMPARE(chooseTemplate(0, 1, 0, &mapId), 0);
        QCOMPARE(mapId, 5);
        // Instead of the chooser, a single message names the kind of sample. The result is 0 and
        // mapId keeps 5.
        QCOMPARE(boxes.texts(), QStringList({"No parameter template is available for surface-water samples."}));
    }

    // A fresh machine can start a ground-water sample: its database ships a template for one.
    void freshDatabaseOffersAGroundWaterTemplate()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Driver d;
        QStringList offered;
        d.when(QStringLiteral("Tparmtemplateform"), [&](QDialog* dlg) {
            // markCurrent is left on, so the current row carries the "*" mark.
            offered = d.rows(dlg, "parm_map_list", QStringLiteral("Template"));
            d.click(dlg, "btCancel");
        });
        int mapId = 0;
        QCOMPARE(chooseTemplate(1, 0, 0, &mapId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!offered.isEmpty());
        QVERIFY2(offered.first().startsWith(QLatin1Char('*')), qPrintable(offered.join(", ")));  // opens on the first
    }

    // With rows in their lists, Tab crosses the site search and the template chooser to their last
    // button and round, both ways: a list lets Tab go at once, its arrow keys move inside.
    void tabLeavesTheLists()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        Connection db = program.db();
        // Three sites and two surface-water maps, so both lists have more than one row and their
        // arrow keys have somewhere to move.
        for (const char* no : {"0100", "0200", "0300"})
            addSite(db, "ZZZZ", no, "Bear Creek");
        addMap(db, "Test SW", "sw_fg", 3);
        addMap(db, "Test SW 2", "sw_fg", 2);
        Driver d;
        QStringList problems;
        int rows = 0;
        const auto walk = [&](QDialog* dlg, const char* list, const char* cancel) {
            if (auto* view = d.find<QTableView>(dlg, list)) {
                // rows counts the dialogs whose list held more than one row. A final 2 shows that
                // both walks ran over real lists.
                rows += view->model()->rowCount() > 1 ? 1 : 0;
                // Each dialog is walked with Tab, then with Shift+Tab; any problem is prefixed
                // with the dialog's name.
                for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                    for (const QString& p : brixtest::tabWalkProblems(dlg, view, way))
                        problems << dlg->objectName() + QStringLiteral(": ") + p;
            }
            d.click(dlg, cancel);
        };
        d.when(QStringLiteral("Tsitesearchform"), [&](QDialog* dlg) { walk(dlg, "site_list", "btCancel"); });
        int siteId = -1;
        QString search1, search2;
        QCOMPARE(searchSites(search1, search2, &siteId), 0);
        // This handler is registered only after the search has returned, so it applies only to the
        // chooser.
        d.when(QStringLiteral("Tparmtemplateform"), [&](QDialog* dlg) { walk(dlg, "parm_map_list", "btCancel"); });
        int mapId = -7;
        QCOMPARE(chooseTemplate(uint8_t(0), uint8_t(1), 0, &mapId), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(rows, 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestSites)
#include "test_sites.moc"
