// The database emptying tool: what it empties, what it keeps, and which database it touches.

#include "vastmereformsrc.h"
#include "common/conndbsrc.h"
#include "platform/db/database.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"
#include "programs/brix7/typedpaths.h"

#include <QDir>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QtTest>

using brix::db::Connection;
using brix::ui::ButtonEdit;

namespace {

// Field data, configuration lists and sites: every one of them goes.
const QStringList kEmptied{
    "configure", "gw_csng_01", "gw_hole_01", "gw_level", "gw_level_levels", "gw_lvl_default", "gw_mpnt", "gw_open",
    "lookup_initials", "LU_ASR_LabCode", "LU_ASR_LabSchedule", "LU_BIOAGARINFO", "LU_BIOSUPPLIESINFO",
    "lu_collectedby", "LU_LabCode", "LU_LabSchedule", "LU_LotNumber", "lu_meter", "lu_meter_cm", "lu_meterprobe",
    "LU_ZELLASR", "LU_ZELLASR_TEMPLATEID", "LU_ZELLProposal", "LU_Project", "LU_UserCode", "ZELLASR_CONTAINER",
    "ZELLASR_CONTAINER_tmp", "ZELLASR_LABCODE", "ZELLASR_LABCODE_tmp", "ZELLASR_SCHED", "ZELLASR_SCHED_tmp",
    "PRINTTEMP", "qw_sample", "qw_sample_cal_cm", "qw_sample_fldparm", "qw_sample_fldparm_alk",
    "qw_sample_fldparm_alk_t", "qw_sample_fldparm_bp", "qw_sample_fldparm_do", "qw_sample_fldparm_mb",
    "qw_sample_fldparm_ph", "qw_sample_fldparm_ph_rdngs", "qw_sample_fldparm_sc", "qw_sample_fldparm_sc_rdngs",
    "qw_sample_fldparm_tur", "qw_sample_fldparm_tur_rdngs", "qw_sample_fldparm_wt", "qw_sample_fxd_parm",
    "qw_sample_gw", "qw_sample_lots", "qw_sample_lotum", "qw_sample_yarbpomvist", "qw_sample_sw", "qw_subsample",
    "qw_subsample_sw", "qw_subsample_gw", "sitefile"};

// Compares case-insensitively because counts() keys its map by lower-case name while kEmptied
// keeps the schema's mixed case, so "lu_asr_labcode" from the map matches "LU_ASR_LabCode" here.
bool emptied(const QString& table)
{
    for (const QString& t : kEmptied)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Row count of every table of the database, by its lower-case name.
QMap<QString, qint64> counts(const Connection& db)
{
    QMap<QString, qint64> m;
    // Lists user tables only: LIKE 'sqlite\_%' with the ESCAPE clause skips SQLite's internal
    // tables such as sqlite_sequence, and the escape is needed because an unescaped "_" in LIKE
    // matches any single character.
    const auto tables = db.select(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (int r = 0; r < tables.count(); ++r) {
        // The name goes through checkedTable before it is formatted into the COUNT query, since a
        // table name cannot be bound as a query parameter.
        const QString t = db.checkedTable(tables.text(r, QStringLiteral("name")));
        // Keys are lower-cased so lookups such as "parm" or table.toLower() do not depend on the
        // case the schema uses; SQLite names are case-insensitive, so two tables cannot collide
        // here.
        m.insert(t.toLower(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong());
    }
    return m;
}

// One row in each table that is emptied: defaults everywhere, a value only where a column demands one.
void fillEmptiedTables(const Connection& db)
{
    // Each emptied table gets exactly one row, so a test can tell emptying apart from a table that
    // was already empty (count 1 becomes 0).
    for (const QString& name : kEmptied) {
        const QString t = db.checkedTable(name);
        const auto info = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(t));
        QStringList cols, vals;
        // A column gets a value only if it is NOT NULL, has no default and is not a key column: "x
        // TEXT NOT NULL" gets 1, "y INTEGER NOT NULL DEFAULT 0" is left to its default, and a key
        // column is left for SQLite to assign.
        for (int r = 0; r < info.count(); ++r) {
            if (info.value(r, QStringLiteral("notnull")).toInt() && info.value(r, QStringLiteral("dflt_value")).isNull()
                && !info.value(r, QStringLiteral("pk")).toInt()) {
                cols << info.text(r, QStringLiteral("name"));
                // The literal 1 is accepted by text and numeric columns alike under SQLite's type
                // affinity.
                vals << QStringLiteral("1");
            }
        }
        // DEFAULT VALUES is used when no column needs a value, because an empty column list is not
        // valid INSERT syntax in SQLite.
        db.exec(cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols.join(','), vals.join(',')));
    }
    // configure holds exactly the one row inserted above; giving it a site code and a sync
    // timestamp lets the tool's date label show something, which the first test expects in
    // month/day/year hour:minute form.
    db.exec(QStringLiteral("UPDATE configure SET configure_cd = 'BRIX', last_synch_dt = '2024-03-15 14:05:00'"));
}

// Opens a file directly, apart from program.db(), so a test can read whatever the tool wrote to
// any file, including one it picked itself.
Connection openFile(const QString& path)
{
    QString pw;
    // The password comes back through the out-parameter and is passed on to Connection::openFile.
    access_db_password(pw);
    return Connection::openFile(path, pw);
}

// Wraps the tool's form and finds its widgets by object name; findChild returns null when a name
// changes, so lit(), date() and empty() would then dereference null. lit() reads the "lit"
// property of the connection lamp, and empty() clicks the button that starts emptying.
struct Tool {
    TForm3 form;
    Tool() { form.show(); }
    ButtonEdit* path() { return form.findChild<ButtonEdit*>(QStringLiteral("BRIXdbpath")); }
    bool lit() { return form.findChild<QLabel*>(QStringLiteral("dbconnectedLight"))->property("lit").toBool(); }
    QString date() { return form.findChild<QLabel*>(QStringLiteral("configuredate"))->text(); }
    void empty() { QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton); }
};

}  // namespace

class TestVastmere : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function so that no connection left open by one test carries over into
    // the next.
    void cleanup() { brix::db::closeAllConnections(); }

    // Emptying must hit the file picked in the path box: the filled database is copied to a second
    // file and that copy is picked; afterwards only the copy's kEmptied tables are at 0, every
    // other table keeps its count, and the original file is unchanged.
    void emptiesTheShownDatabaseAndKeepsReferenceTables()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        fillEmptiedTables(program.db());
        const QMap<QString, qint64> before = counts(program.db());
        for (const QString& table : kEmptied)
            QVERIFY2(before.value(table.toLower()) >= 1, qPrintable(table));
        // The made database already fills these reference tables, so their unchanged counts
        // afterwards actually show something was kept.
        QVERIFY(before.value(QStringLiteral("parm")) > 0);
        QVERIFY(before.value(QStringLiteral("qlst_weather_sky")) > 0);
        const QString shown = program.file(QStringLiteral("handover.accdb"));
        // Every connection is closed before the file is copied and before the tool opens its own
        // connection.
        brix::db::closeAllConnections();
        // QFile::copy fails when the destination exists, so the copy needs a new name.
        QVERIFY(QFile::copy(program.dbPath(), shown));

        Tool t;
        QCOMPARE(t.form.windowTitle(), QStringLiteral("Form3"));
        QCOMPARE(t.path()->text(), program.dbPath());
        QVERIFY(t.lit());
        QCOMPARE(t.date(), QStringLiteral("03/15/2024 14:05"));

        // The settings still name the first database; the box shows the chosen one.
        brixtest::answerFileDialog(shown);
        // answerFileDialog is armed first, then pressing the edit's first button opens the file
        // dialog, which is answered with the copy's path.
        t.path()->buttonClicked(0);
        QCOMPARE(t.path()->text(), shown);
        QVERIFY(t.lit());

        // Every message box is answered Yes, and each message's kind, text and default button are
        // recorded.
        brixtest::MessageRecorder rec(QMessageBox::Yes);
        t.empty();
        // Two messages appear, the confirmation naming the chosen file and then the completion
        // notice, after which the form closes.
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.messages[0].kind, brix::ui::MsgKind::Confirmation);
        QVERIFY(rec.messages[0].text.contains(shown));
        QCOMPARE(rec.messages[1].text, QStringLiteral("database empty!"));
        QVERIFY(!t.form.isVisible());

        const QMap<QString, qint64> after = counts(openFile(shown));
        // An equal key set shows that no table was dropped or created while emptying.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // A table outside kEmptied must keep its earlier count, and an emptied one must reach
            // 0.
            const qint64 expected = emptied(it.key()) ? 0 : it.value();
            QVERIFY2(after.value(it.key()) == expected, qPrintable(it.key()));
        }
        QCOMPARE(counts(openFile(program.dbPath())), before);
        // The picked path is written to the settings under BRIXDBPath.
        QVERIFY(program.readIni().contains(QStringLiteral("BRIXDBPath=") + shown));
    }

    // Answering No gives the confirmation alone, with No as its default; no count changes and the
    // form stays open.
    void decliningEmptiesNothing()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        fillEmptiedTables(program.db());
        const auto before = counts(program.db());
        Tool t;
        brixtest::MessageRecorder rec(QMessageBox::No);
        t.empty();
        QCOMPARE(rec.messages.size(), 1);
        QVERIFY(rec.messages[0].text.contains(program.dbPath()));
        QCOMPARE(rec.messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(counts(program.db()), before);
        QVERIFY(t.form.isVisible());
    }

    // The question on screen: over the tool's own window, No the button Enter presses.
    void questionOpensOverTheToolAndDefaultsToNo()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        fillEmptiedTables(program.db());
        const auto before = counts(program.db());
        Tool t;
        QWidget* parent = nullptr;
        bool noIsDefault = false;
        // The callback runs while the box is modal, records its parent and whether No is the
        // default, then presses Return, which triggers the default button, so nothing may be
        // emptied.
        brixtest::whenModal([&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            QVERIFY(box);
            parent = box->parentWidget();
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, Qt::Key_Return);
        });
        t.empty();
        QCOMPARE(parent, &t.form);
        QVERIFY(noIsDefault);
        QCOMPARE(counts(program.db()), before);
        QVERIFY(t.form.isVisible());
    }

    // Escape closes the tool; with the path edited it asks first and No keeps the edit.
    void escape()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        Tool t;
        const QString typed = program.file(QStringLiteral("typed.accdb"));
        t.path()->setText(typed);
        t.form.activateWindow();
        // Key clicks reach the form only once it is the active window, so the test waits for that.
        QVERIFY(QTest::qWaitForWindowActive(&t.form));
        brixtest::MessageRecorder rec(QMessageBox::No);
        QTest::keyClick(&t.form, Qt::Key_Escape);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Cancel Changes?")});
        QCOMPARE(rec.messages[0].defaultButton, QMessageBox::No);
        QCOMPARE(t.path()->text(), typed);
        QVERIFY(t.form.isVisible());

        rec.setAnswer(QMessageBox::Yes);
        QTest::keyClick(&t.form, Qt::Key_Escape);
        QCOMPARE(t.path()->text(), program.dbPath());
        QVERIFY(t.form.isVisible());
        QTest::keyClick(&t.form, Qt::Key_Escape);
        QVERIFY(!t.form.isVisible());
        QCOMPARE(rec.messages.size(), 2);
    }

    // An aborting trigger goes on the first, a middle and the last table of kEmptied, so a failure
    // is tried at every stage of emptying.
    void failurePartWayEmptiesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("first") << "configure";
        QTest::newRow("middle") << "qw_sample_fldparm_ph";
        QTest::newRow("last") << "sitefile";
    }
    void failurePartWayEmptiesNothing()
    {
        QFETCH(QString, table);
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        fillEmptiedTables(program.db());
        // Any DELETE on the table now fails with this message; the tool must show it as an error,
        // restore every count (including tables emptied before the failing one), stay open and
        // leave no transaction open.
        program.db().execScript(QStringLiteral("CREATE TRIGGER keep_rows BEFORE DELETE ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'rows are kept here'); END;")
                                    .arg(table));
        const auto before = counts(program.db());
        Tool t;
        brixtest::MessageRecorder rec(QMessageBox::Yes);
        t.empty();
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.messages[1].kind, brix::ui::MsgKind::Error);
        QVERIFY2(rec.messages[1].text.contains(QStringLiteral("rows are kept here")), qPrintable(rec.messages[1].text));
        QCOMPARE(counts(program.db()), before);
        QVERIFY(t.form.isVisible());
        QVERIFY(!program.db().inTransaction());
    }

    void dateOfLastImport_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shown");
        // A missing row, a NULL date and an empty date all show the same notice; a timestamp at
        // midnight shows the day alone.
        QTest::newRow("no configure row") << "" << "NO SITE INFO AVAILABLE";
        QTest::newRow("no date") << "INSERT INTO configure (configure_cd) VALUES ('BRIX')" << "NO SITE INFO AVAILABLE";
        QTest::newRow("empty date") << "INSERT INTO configure (configure_cd, last_synch_dt) VALUES ('BRIX', '')"
                                    << "NO SITE INFO AVAILABLE";
        QTest::newRow("day") << "INSERT INTO configure (configure_cd, last_synch_dt) VALUES ('BRIX', '2023-12-01 00:00:00')"
                             << "12/01/2023";
    }
    void dateOfLastImport()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shown);
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        // An empty sql leaves the made database as it is.
        if (!sql.isEmpty())
            program.db().exec(sql);
        Tool t;
        // The lamp is lit in every row, so a missing date must not be taken for a failed
        // connection.
        QVERIFY(t.lit());
        QCOMPARE(t.date(), shown);
    }

    // A name typed in the box is the file the lamp shows, the one emptied, the one saved and the one the
    // next start opens: below the program folder, in the case it was typed.
    void typedPathIsOneFile_data() { typedpaths::addRows(); }
    void typedPathIsOneFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        fillEmptiedTables(program.db());
        // typedpaths::place gives the file the typed name must resolve to; an empty result fails
        // the test.
        const QString expected = typedpaths::place(program, typed, file, true);
        QVERIFY(!expected.isEmpty());

        {
            Tool t;
            t.path()->setText(typed);
            QVERIFY2(t.lit(), qPrintable(t.form.connectionError()));
            QCOMPARE(t.form.connectedPath(), expected);
            // btSave stores the path, and local_db_path reads the stored value back.
            QTest::mouseClick(t.form.findChild<QPushButton*>(QStringLiteral("btSave")), Qt::LeftButton);
            QCOMPARE(local_db_path(), expected);

            brixtest::MessageRecorder rec(QMessageBox::Yes);
            // This Tool lives in its own block, so it ends before the files are counted and before
            // the next Tool starts.
            t.empty();
            QCOMPARE(rec.messages.size(), 2);
            QVERIFY2(rec.messages[0].text.contains(expected), qPrintable(rec.messages[0].text));
        }
        QCOMPARE(counts(openFile(expected)).value(QStringLiteral("sitefile")), 0);
        // The original still has the one sitefile row from fillEmptiedTables, so only the resolved
        // file was emptied.
        QCOMPARE(counts(openFile(program.dbPath())).value(QStringLiteral("sitefile")), 1);  // the other one untouched

        // A fresh Tool reads the saved setting and must connect to the same resolved file.
        Tool next;
        QVERIFY(next.lit());
        QCOMPARE(next.form.connectedPath(), expected);
    }

    // Closing saves the box; when an edit cannot be saved, the user is told and the tool stays open.
    void closingWhenTheEditCannotBeSaved()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        QVERIFY(program.makeDatabase());
        Tool t;
        const QString typed = QStringLiteral("/data/\u6e56.accdb");  // no Windows-1252 byte for it
        t.path()->setText(typed);
        brixtest::MessageRecorder rec;
        // Closing tries to save the box; the failure shows one error, keeps the form and the typed
        // text, and writes nothing naming the file to the settings.
        t.form.close();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages.first().kind, brix::ui::MsgKind::Error);
        QVERIFY(t.form.isVisible());
        QCOMPARE(t.path()->text(), typed);
        QVERIFY(!program.readIni().contains(QStringLiteral("accdb")));
    }

    // A database that does not open is never emptied, and nothing is made in its place.
    void unopenableDatabase()
    {
        brixtest::TempProgram program(QStringLiteral("Vastmere"));
        const QString missing = program.file(QStringLiteral("missing.accdb"));
        // The settings name a file that does not exist: the lamp stays dark, the date is blank,
        // emptying gives one error with no confirmation, and the file is not created.
        program.writeIni(QStringLiteral("[BRIXMAINFORM]\nBRIXDBPath=%1\n").arg(missing));
        Tool t;
        QVERIFY(!t.lit());
        QCOMPARE(t.date(), QString());
        brixtest::MessageRecorder rec(QMessageBox::Yes);
        t.empty();
        QCOMPARE(rec.messages.size(), 1);
        QCOMPARE(rec.messages[0].kind, brix::ui::MsgKind::Error);
        QVERIFY(t.form.isVisible());
        QVERIFY(!QFile::exists(missing));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need, and the moc include is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestVastmere)
#include "test_vastmere.moc"
