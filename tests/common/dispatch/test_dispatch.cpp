// The parameter-family dispatcher, field-parameter rows by location and by key, and the one-line
// parameter descriptions.

#include "common/parameter_utils.h"
#include "common/qw_parm_interface_src.h"
#include "common/qw_sample_IOtools_src.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;
using brix::db::Params;

namespace {

// Every library name of the family table.
const QStringList kLibraries{"Cobblin", "Holvane", "Ambrith", "Ketterel", "Nimbrel", "Carrowby",
                             "Gildarn", "Fenwarra", "Saffel", "Ellisand", "Larraby"};

// Only `library` reaches a test module; any other library named by mistake fails to load.
void routeOnly(const QString& library, const QString& module)
{
    // Every listed library is first sent to a module that does not exist, so a dispatcher that
    // loads any library other than the one the table names fails to load instead of reaching a
    // test module.
    for (const QString& l : kLibraries)
        set_dispatch_library_alias_for_testing(l, QStringLiteral("NoSuchTestLib"));
    // This comes after the loop so that, for a listed name, it overrides the blanket alias. The
    // name is aliased exactly as given, so the table's "Larraby.dll" gets its own alias, apart
    // from "Larraby".
    set_dispatch_library_alias_for_testing(library, module);
}

// Passes an empty alias for each listed name. Only the names in kLibraries are reset here; an
// alias that routeOnly set under any other spelling is not touched.
void clearAliases()
{
    for (const QString& l : kLibraries)
        set_dispatch_library_alias_for_testing(l, QString());
}

// One row of dispatch_calls, in the form the test modules record it. cloneId stays a QVariant so
// that an edit call's NULL clone id can be told apart from a real 0.
struct Call {
    QString module, entry, fam, loc;
    int id = 0;
    QVariant cloneId;
};

// Rows come back ordered by the autoincrement id, so list order is call order; familyTable checks
// positions 0 to 3 against that order.
QList<Call> calls(const Connection& db)
{
    const auto rows = db.select(QStringLiteral("SELECT * FROM dispatch_calls ORDER BY id"));
    QList<Call> out;
    for (int r = 0; r < rows.count(); ++r)
        out << Call{rows.text(r, "module"), rows.text(r, "entry"),       rows.text(r, "parm_fam_cd"),
                    rows.text(r, "parm_form_loc"), rows.value(r, "qw_sample_id").toInt(),
                    rows.value(r, "clone_qw_sample_id")};
    return out;
}

// Returns the new row's id. Callers that need a sample id narrow it to int, which holds for the
// small ids of a fresh test database.
qint64 insert(const Connection& db, const QString& sql, const Params& p = {})
{
    db.exec(sql, p);
    return db.lastInsertId();
}

}  // namespace

// Each test runs against a fresh temporary program with the two test modules installed and a new
// database, all built in init and torn down in cleanup.
class TestDispatch : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> program;
    // Points at the current test's database. It is replaced in each init and emptied in cleanup
    // before the program is destroyed.
    Connection db;

private slots:
    // QtTest calls this before every test function, so aliases, recorded calls and parameter rows
    // never carry over from one test to the next.
    void init()
    {
        program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(program->installTestLibraries({QStringLiteral("TestFamA"), QStringLiteral("TestFamB")}));
        QVERIFY(program->makeDatabase());
        // Taken only after makeDatabase, so the connection opens the database the program just
        // built.
        db = program->db();
        // calls() reads this table; the test modules' entries leave their rows in it, as
        // familyTable's expected rows show.
        db.exec(QStringLiteral("CREATE TABLE dispatch_calls (id INTEGER PRIMARY KEY AUTOINCREMENT, module TEXT, "
                               "entry TEXT, qw_sample_id INTEGER, clone_qw_sample_id INTEGER, parm_fam_cd TEXT, "
                               "parm_form_loc TEXT)"));
    }
    void cleanup()
    {
        clearAliases();
        // The connection is released before the temporary program, and the database file inside
        // it, are removed.
        db = Connection();
        program.reset();
    }

    // ---- dispatcher ---------------------------------------------------------------------------------

    void familyTable_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("familyForm");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("clone");
        // Turns the Latin-1 literals into QStrings so each row matches the QString columns.
        auto row = [](const char* tag, const char* fam, bool ff, const char* lib, const char* edit, const char* clone) {
            QTest::newRow(tag) << QString::fromLatin1(fam) << ff << QString::fromLatin1(lib)
                               << QString::fromLatin1(edit) << QString::fromLatin1(clone);
        };
        // Each known family names its own library and a do_qw_<family>_parm /
        // do_clone_qw_<family>_parm pair of entries.
        row("wt", "wt", true, "Cobblin", "do_qw_wt_parm", "do_clone_qw_wt_parm");
        row("sc", "sc", true, "Holvane", "do_qw_sc_parm", "do_clone_qw_sc_parm");
        row("ph", "ph", true, "Ambrith", "do_qw_ph_parm", "do_clone_qw_ph_parm");
        row("do", "do", true, "Ketterel", "do_qw_do_parm", "do_clone_qw_do_parm");
        row("bp", "bp", true, "Nimbrel", "do_qw_bp_parm", "do_clone_qw_bp_parm");
        // alk, carb, bcarb and anc all share Carrowby and the alk entry pair.
        row("alk", "alk", true, "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm");
        row("carb", "carb", true, "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm");
        row("bcarb", "bcarb", true, "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm");
        row("anc", "anc", true, "Carrowby", "do_qw_alk_parm", "do_clone_qw_alk_parm");
        row("tur", "tur", true, "Gildarn", "do_qw_tur_parm", "do_clone_qw_tur_parm");
        row("mb", "mb", true, "Fenwarra", "do_qw_mb_parm", "do_clone_qw_mb_parm");
        row("slsnf", "slsnf", true, "Saffel", "do_qw_slsnf_parm", "do_clone_qw_slsnf_parm");
        row("tobrin", "tobrin", true, "Ellisand", "do_gwqwwl_fldparm", "do_clone_gwqwwl_fldparm");
        // The generic fallback catches every case below. The family must match exactly: "Alk" and
        // "alk " fall back, and so does a known family whenever family_form is false.
        row("Alk (case)", "Alk", true, "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm");
        row("alk + blank", "alk ", true, "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm");
        row("sc, family_form false", "sc", false, "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm");
        row("unknown family", "smdpt", true, "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm");
        row("empty family", "", true, "Larraby.dll", "do_qwgenericparm", "do_clone_qwgenericparm");
    }
    // The names the table gives, and the entry a call really reaches with the caller's arguments.
    void familyTable()
    {
        QFETCH(QString, family);
        QFETCH(bool, familyForm);
        QFETCH(QString, library);
        QFETCH(QString, edit);
        QFETCH(QString, clone);

        // Both outputs are preset to "x", so passing proves that each call overwrites them.
        QString entry = "x", lib = "x";
        // Returns 1 in every row, the generic fallback included.
        QCOMPARE(get_parm_dll(family, familyForm, entry, lib), 1);
        QCOMPARE(lib, library);
        QCOMPARE(entry, edit);
        QCOMPARE(get_clone_parm_dll(family, familyForm, entry, lib), 1);
        QCOMPARE(lib, library);
        QCOMPARE(entry, clone);

        brixtest::MessageRecorder boxes;
        // Only the library the table gave reaches TestFamA, so a successful call also proves the
        // dispatcher loaded that library.
        routeOnly(library, QStringLiteral("TestFamA"));
        QVERIFY(do_qw_parm(41, family, QStringLiteral("loc3"), familyForm));
        QVERIFY(do_clone_qw_parm(42, 7, family, familyForm, QStringLiteral("loc4")));

        const QList<Call> c = calls(db);
        // Each call leaves two rows: its entry with the arguments, then "form gone" once the form
        // it left is deleted. Two calls give 4 rows.
        QCOMPARE(c.size(), 4);
        QCOMPARE(c[0].module, QStringLiteral("TestFamA"));
        QCOMPARE(c[0].entry, edit);
        QCOMPARE(c[0].id, 41);
        // An edit call passes no clone id, so the recorded column stays NULL.
        QVERIFY(c[0].cloneId.isNull());
        QCOMPARE(c[0].fam, family);  // passed on as the caller spelled it
        QCOMPARE(c[0].loc, QStringLiteral("loc3"));
        // The form the library left for deferred deletion is gone before the call returns.
        QCOMPARE(c[1].entry, QStringLiteral("form gone"));
        QCOMPARE(c[2].entry, clone);
        QCOMPARE(c[2].id, 42);
        // The clone call's second argument, 7, arrives as the clone id, and the first, 42, as the
        // sample id.
        QCOMPARE(c[2].cloneId.toInt(), 7);
        QCOMPARE(c[2].fam, family);
        QCOMPARE(c[2].loc, QStringLiteral("loc4"));
        QCOMPARE(c[3].entry, QStringLiteral("form gone"));
        QVERIFY(boxes.messages.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("module");  // what the library is routed to
        QTest::addColumn<QString>("message");  // empty: loads, but has no such entry
        // The message names the library as the table spells it, which is why the generic row
        // expects "Larraby.dll" although it routes "Larraby".
        QTest::newRow("missing library") << "wt" << "Cobblin" << "NoSuchTestLib" << "Unable to Load library Cobblin";
        QTest::newRow("missing generic library") << "Alk" << "Larraby" << "NoSuchTestLib"
                                                 << "Unable to Load library Larraby.dll";
        // TestFamB loads but lacks the entry. This row must make both calls return false, with no
        // exception.
        QTest::newRow("missing entry") << "sc" << "Holvane" << "TestFamB" << "";
    }
    void failures()
    {
        QFETCH(QString, family);
        QFETCH(QString, library);
        QFETCH(QString, module);
        QFETCH(QString, message);
        brixtest::MessageRecorder boxes;
        routeOnly(library, module);
        // The edit and the clone path are each checked under the same routing.
        for (bool clone : {false, true}) {
            auto call = [&] {
                return clone ? do_clone_qw_parm(1, 2, family, true, QStringLiteral("l"))
                             : do_qw_parm(1, family, QStringLiteral("l"), true);
            };
            if (message.isEmpty()) {
                QVERIFY(!call());
            } else {
                // A load failure arrives as EDLLLoadError, carrying the message, rather than as a
                // false result. If the call returns normally, the test fails.
                try {
                    call();
                    QFAIL("a missing library was reported as called");
                } catch (const brix::EDLLLoadError& e) {
                    QCOMPARE(e.message(), message);
                }
            }
        }
        // An empty table shows that neither failing call reached a test module.
        QVERIFY(calls(db).isEmpty());
        QVERIFY(boxes.messages.isEmpty());  // the caller decides how to show a load failure
    }

    void resultFollowsTheEntry()
    {
        // tur goes to Gildarn in the family table, so only this routing reaches TestFamA.
        routeOnly(QStringLiteral("Gildarn"), QStringLiteral("TestFamA"));
        // The only change from familyTable's calls is the location "answer0"; with it both
        // dispatchers return false, passing on the entry's answer.
        QVERIFY(!do_qw_parm(5, QStringLiteral("tur"), QStringLiteral("answer0"), true));
        QVERIFY(!do_clone_qw_parm(5, 6, QStringLiteral("tur"), true, QStringLiteral("answer0")));
        // The entries still ran and the forms were still deleted, exactly as in a true call.
        QCOMPARE(calls(db).size(), 4);  // called, and the forms gone, all the same
    }

    // ---- rows by location and by key ----------------------------------------------------------------

    void rowsAtLocation()
    {
        // Two maps give the family smdpt two different locations. s1 uses map A, whose stored
        // location carries blanks, and s2 uses map B.
        const qint64 mapA = insert(db, "INSERT INTO qw_parm_map (qw_parm_map_nm) VALUES ('A')");
        const qint64 mapB = insert(db, "INSERT INTO qw_parm_map (qw_parm_map_nm) VALUES ('B')");
        const char* detail = "INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd) VALUES (:m, :l, :f)";
        insert(db, detail, {{"m", mapA}, {"l", " wlparm2 "}, {"f", "smdpt"}});
        insert(db, detail, {{"m", mapB}, {"l", "wlparm5"}, {"f", "smdpt"}});
        const int s1 = insert(db, "INSERT INTO qw_sample (qw_parm_map_id) VALUES (:m)", {{"m", mapA}});
        const int s2 = insert(db, "INSERT INTO qw_sample (qw_parm_map_id) VALUES (:m)", {{"m", mapB}});

        // Preset so the checks can show that a failed lookup leaves loc untouched.
        QString loc = QStringLiteral("kept");
        // A blank family, and a family that is absent from the sample's map, both return false.
        QVERIFY(!get_parm_form_loc(s1, QStringLiteral("  "), loc));
        QVERIFY(!get_parm_form_loc(s1, QStringLiteral("tobrin"), loc));
        QCOMPARE(loc, QStringLiteral("kept"));
        // The family is trimmed before the lookup and the stored location is returned trimmed: "
        // wlparm2 " gives "wlparm2".
        QVERIFY(get_parm_form_loc(s1, QStringLiteral(" smdpt "), loc));
        QCOMPARE(loc, QStringLiteral("wlparm2"));
        QVERIFY(get_parm_form_loc(s2, QStringLiteral("smdpt"), loc));
        QCOMPARE(loc, QStringLiteral("wlparm5"));

        // A user's quote is a value, not SQL.
        QVERIFY(!get_parm_form_loc(s1, QStringLiteral("x' OR '1'='1"), loc));

        // Written twice at one location: one row, values as given; the location is the trimmed key.
        QVERIFY(write_fldparm_at_loc(s1, "wlparm2 ", " 00003", "M1", "<", "", " 12.5 ", "first"));
        // "wlparm2 " and "wlparm2" match once trimmed, so this replaces the first row. The values
        // are stored as given: parm_cd stays " 00003 ", and the remark that was "<" becomes empty.
        QVERIFY(write_fldparm_at_loc(s1, "wlparm2", " 00003 ", "M2", "", "", " 13 ", "it's second"));
        // A blank location is refused and nothing is written.
        QVERIFY(!write_fldparm_at_loc(s1, "  ", "00003", "", "", "", "1", ""));
        auto rows = db.select("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :s", {{"s", s1}});
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, "parm_form_loc"), QStringLiteral("wlparm2"));
        QCOMPARE(rows.text(0, "parm_cd"), QStringLiteral(" 00003 "));
        QCOMPARE(rows.text(0, "fld_va"), QStringLiteral(" 13 "));
        QCOMPARE(rows.text(0, "rmk_cd"), QString());
        QCOMPARE(rows.text(0, "result_cm"), QStringLiteral("it's second"));

        // Only the sample's own map counts: a row at a location another sample's map gives the family is
        // not this sample's family row.
        insert(db, "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                   "VALUES (:s, 'wlparm5', '99999', 'X', '500')", {{"s", s1}});
        QString va = "v", meth = "m", parm = "p";
        // map A gives smdpt the location wlparm2, so that row is read and its values come back
        // trimmed: " 13 " gives "13". The 99999 row at wlparm5 is ignored.
        QVERIFY(get_family_fldparm(s1, QStringLiteral("smdpt "), va, meth, parm));
        QCOMPARE(QStringList({va, meth, parm}), QStringList({"13", "M2", "00003"}));
        // s2's map points at wlparm5, but no row exists for s2 there.
        QVERIFY(!get_family_fldparm(s2, QStringLiteral("smdpt"), va, meth, parm));  // s2's wlparm5 row: none
        // The location is trimmed before the delete, and true reports that a row went.
        QVERIFY(delete_fldparm_at_loc(s1, QStringLiteral(" wlparm2")));
        va = "v";
        QVERIFY(!get_family_fldparm(s1, QStringLiteral("smdpt"), va, meth, parm));
        QCOMPARE(va, QStringLiteral("v"));
        QVERIFY(!delete_fldparm_at_loc(s1, QStringLiteral("  ")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM qw_sample_fldparm").toInt(), 1);  // s1's wlparm5 row
    }

    void readFromDataset()
    {
        insert(db, "INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES ('T0001', 'Depth', ' ft ')");
        const char* row = "INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_key_cd, parm_cd, meth_cd, "
                          "rmk_cd, valq_cd, fld_va, result_cm) VALUES (:s, :l, :k, 'T0001', ' M ', ' < ', ' e ', :v, ' c ')";
        insert(db, row, {{"s", 2}, {"l", "wlparm2"}, {"k", "frwl"}, {"v", "other sample"}});
        insert(db, row, {{"s", 1}, {"l", "WLPARM2"}, {"k", "frwl"}, {"v", " 4.5 "}});
        const QString joined = "SELECT qw_sample_fldparm.*, parm.parm_unt_tx FROM qw_sample_fldparm "
                               "LEFT JOIN parm ON qw_sample_fldparm.parm_cd = parm.parm_cd";

        QString p = "x", m = "x", r = "x", q = "x", v = "x", c = "x", u = "x";
        // The dataset joins parm so that each row carries the parameter's unit, which is read as
        // the last output.
        FldparmDataset rows(joined);
        QVERIFY(read_fldparm_at_loc(&rows, 1, QStringLiteral(" wlparm2 "), p, m, r, q, v, c, u));
        // Every value is returned trimmed: " M " gives "M" and " ft " gives "ft".
        QCOMPARE(QStringList({p, m, r, q, v, c, u}), QStringList({"T0001", "M", "<", "e", "4.5", "c", "ft"}));
        QCOMPARE(rows.text("qw_sample_id"), QStringLiteral("1"));  // the found row is current
        QVERIFY(read_fldparm_by_key(&rows, 1, QStringLiteral("frwl"), p, m, r, q, v, c, u));
        QCOMPARE(v, QStringLiteral("4.5"));

        // Not found, blank or no dataset: false and every output empty; a blank leaves the dataset closed.
        QVERIFY(!read_fldparm_at_loc(&rows, 3, QStringLiteral("wlparm2"), p, m, r, q, v, c, u));
        QCOMPARE(QStringList({p, m, r, q, v, c, u}).join(""), QString());
        FldparmDataset closed(joined);
        v = "x";
        // A blank location returns before the dataset is opened, so a closed dataset stays closed.
        QVERIFY(!read_fldparm_at_loc(&closed, 1, QStringLiteral("  "), p, m, r, q, v, c, u));
        QVERIFY(!closed.isOpen());
        QCOMPARE(v, QString());
        v = "x";
        // A null dataset gives false and clears the outputs.
        QVERIFY(!read_fldparm_by_key(nullptr, 1, QStringLiteral("frwl"), p, m, r, q, v, c, u));
        QCOMPARE(v, QString());

        // A dataset without the unit column still reads the rest.
        FldparmDataset plain(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = 1"));
        QVERIFY(read_fldparm_by_key(&plain, 1, QStringLiteral("frwl"), p, m, r, q, v, c, u));
        QCOMPARE(v, QStringLiteral("4.5"));
        QCOMPARE(u, QString());
    }

    void writeByKey()
    {
        // The dataset is bound to sample 9, the sample that every write below uses.
        FldparmDataset rows(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :s"), {{"s", 9}});
        // The first write inserts a row under the trimmed key "pmppr".
        QVERIFY(write_fldparm_by_key(&rows, 9, QStringLiteral(" pmppr "), " 72004 ", "", "", "", " 15 ", ""));
        // The same key after trimming updates that row. Values are trimmed on this path ("20",
        // "note"), unlike write_fldparm_at_loc, which stored " 00003 " as given.
        QVERIFY(write_fldparm_by_key(&rows, 9, QStringLiteral("pmppr"), "72004", "", "", "", "20", " note "));
        // A blank key and a null dataset are both refused.
        QVERIFY(!write_fldparm_by_key(&rows, 9, QStringLiteral(" "), "72004", "", "", "", "1", ""));
        QVERIFY(!write_fldparm_by_key(nullptr, 9, QStringLiteral("pmppr"), "72004", "", "", "", "1", ""));
        auto saved = db.select("SELECT * FROM qw_sample_fldparm");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.text(0, "parm_key_cd"), QStringLiteral("pmppr"));
        QCOMPARE(saved.text(0, "parm_cd"), QStringLiteral("72004"));
        QCOMPARE(saved.text(0, "fld_va"), QStringLiteral("20"));
        QCOMPARE(saved.text(0, "result_cm"), QStringLiteral("note"));
        // The dataset is read again after the write, with the written row current.
        QCOMPARE(rows.text("fld_va"), QStringLiteral("20"));  // read again, the written row current

        // A dataset that cannot name the row it found writes nothing and says so.
        FldparmDataset noId(QStringLiteral("SELECT qw_sample_id, parm_key_cd, fld_va FROM qw_sample_fldparm"));
        // This select has no row id column, so the write is refused and the stored value stays
        // "20".
        QVERIFY(!write_fldparm_by_key(&noId, 9, QStringLiteral("pmppr"), "72004", "", "", "", "99", ""));
        QCOMPARE(db.scalar("SELECT fld_va FROM qw_sample_fldparm").toString(), QStringLiteral("20"));
    }

    // ---- parameter descriptions ---------------------------------------------------------------------

    void parameterDescriptions()
    {
        // The name, unit and short description are padded so the checks can show that each piece
        // is trimmed in the descriptions.
        db.exec("INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES ('T0010', ' Temperature, water ', ' deg C ')");
        db.exec("INSERT INTO meth (meth_cd, meth_nm) VALUES ('TM01', ' Thermistor ')");
        db.exec("INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('T0010', 'TM01', 'Y'), "
                "('T0010', 'TM02', 'N')");
        db.exec("INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc_short) VALUES ('tstfam', ' TST ')");

        QString info;
        // Built as "(parm/meth) name-method  (unit)" from trimmed pieces; the codes given are
        // trimmed too.
        QVERIFY(get_parm_meth_info("tstfam", " T0010 ", "TM01 ", info));
        QCOMPARE(info, QStringLiteral("(T0010/TM01) Temperature, water-Thermistor  (deg C)"));
        // TM02 has a parm_meth row flagged N but no meth row: the method name is left empty and
        // the result is still true.
        QVERIFY(get_parm_meth_info("tstfam", "T0010", "TM02", info));  // a pair, valid or not; no method row
        QCOMPARE(info, QStringLiteral("(T0010/TM02) Temperature, water-  (deg C)"));
        // Without a parm_meth row the result is false, and info is only the family's trimmed short
        // description followed by "()". The family " tstfam " is trimmed first.
        QVERIFY(!get_parm_meth_info(" tstfam ", "T0010", "TM09", info));
        QCOMPARE(info, QStringLiteral("TST()"));
        // An unknown family leaves only "()".
        QVERIFY(!get_parm_meth_info("nofam", "T0010", "TM09", info));
        QCOMPARE(info, QStringLiteral("()"));
        db.exec("INSERT INTO parm (parm_cd, parm_nm, parm_unt_tx) VALUES ('T0020', 'Count', '  ')");
        db.exec("INSERT INTO parm_meth (parm_cd, meth_cd, parm_meth_vld_fg) VALUES ('T0020', 'TM01', 'Y')");
        QVERIFY(get_parm_meth_info("tstfam", "T0020", "TM01", info));  // no unit: its brackets stand empty
        QCOMPARE(info, QStringLiteral("(T0020/TM01) Count-Thermistor  ()"));

        QString desc = "kept", unit = "kept";
        // This function needs the pair's flag to be "Y", and on false it leaves desc and unit
        // unchanged.
        QVERIFY(!get_valid_parm_meth("tstfam", "T0010", "TM02", desc, unit));  // flag not "Y"
        QVERIFY(!get_valid_parm_meth("tstfam", "T0010", "x' OR 'a'='a", desc, unit));
        QCOMPARE(QStringList({desc, unit}), QStringList({"kept", "kept"}));
        // An empty family is accepted. desc joins name, method name and "(parm/meth)" with no
        // separator between them.
        QVERIFY(get_valid_parm_meth("", "T0010", "TM01", desc, unit));
        QCOMPARE(desc, QStringLiteral("Temperature, waterThermistor(T0010/TM01)"));
        QCOMPARE(unit, QStringLiteral("deg C"));
    }
};

// Runs every private slot, with init before and cleanup after each one.
QTEST_MAIN(TestDispatch)
#include "test_dispatch.moc"
