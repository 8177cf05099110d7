// The dissolved-oxygen form on a fresh database: the sample's companion values (its own rows only), the
// calibration and sample computations, the companion forms, saving and reading back the one detail row
// per sample, cloning, and the library's entry.

#include "qwgenericformsrc.h"

#include "common/entries/Ketterel.h"
#include "common/qw_parm_interface_src.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using brix::db::Connection;
using brix::ui::ButtonEdit;

namespace {

// A parameter map from "location:family:fixed" items, e.g. "WTA:wt:1,FP9:gen:0".
int addMap(const Connection& db, const QString& items)
{
    // Every call inserts a new map with the same name, so the id is read back with lastInsertId
    // rather than looked up by name, and each test gets a map of its own in the shared database.
    db.exec(QStringLiteral("INSERT INTO qw_parm_map (qw_parm_map_nm) VALUES ('test map')"));
    const int map = int(db.lastInsertId());
    // SkipEmptyParts makes an empty items string give a map with no detail rows.
    // QStringList::value returns an empty string for a missing part, so an item such as "WTA:wt"
    // is stored with the fixed flag 0.
    for (const QString& item : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = item.trimmed().split(QLatin1Char(':'));
        // The fixed flag becomes -1 only for the text "1" and 0 for anything else. For example,
        // "WTA:wt:1" stores -1, while "WTA:wt:0" stores 0. The companions test relies on 0 keeping
        // a location from feeding the sample block.
        db.exec(QStringLiteral("INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, parm_fxd_fg) "
                               "VALUES (:m, :loc, :fam, :fxd)"),
                {{QStringLiteral("m"), map},
                 {QStringLiteral("loc"), p.value(0)},
                 {QStringLiteral("fam"), p.value(1)},
                 {QStringLiteral("fxd"), p.value(2) == QLatin1String("1") ? -1 : 0}});
    }
    // The returned id is what addSample binds as the sample's qw_parm_map_id.
    return map;
}

int addSample(const Connection& db, int map, int type = 1)
{
    // A map id of 0 is bound as a null QVariant, so the sample has no parameter map at all.
    // ProcessStatus starts at 1; saveRoundTrip overwrites it with 3 so that the 2 a save writes
    // can be told apart.
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus, qw_parm_map_id) VALUES (:t, 1, :m)"),
            {{QStringLiteral("t"), type}, {QStringLiteral("m"), map == 0 ? QVariant() : QVariant(map)}});
    return int(db.lastInsertId());
}

// Companion rows are added without a parameter code. Only the dissolved-oxygen row, passed
// "00300", also gets the LUMIN method code.
void addResult(const Connection& db, int sample, const QString& loc, const QString& value,
               const QString& parm = QString())
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                           "VALUES (:s, :loc, :parm, :meth, :va)"),
            {{QStringLiteral("s"), sample},
             {QStringLiteral("loc"), loc},
             {QStringLiteral("parm"), parm},
             {QStringLiteral("meth"), parm.isEmpty() ? QString() : QStringLiteral("LUMIN")},
             {QStringLiteral("va"), value}});
}

// Results from "location=value" items.
void addResults(const Connection& db, int sample, const QString& items)
{
    // Items are split on ',' before '=', so a value holding a comma would be cut apart. For that
    // reason refusalsAndWarnings splits its rows on ';' and calls addResult itself. An item
    // without '=' stores an empty value.
    for (const QString& item : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = item.trimmed().split(QLatin1Char('='));
        addResult(db, sample, p.value(0), p.value(1));
    }
}

// A missing box yields a "<no name>" marker rather than an empty string. An expected empty text
// therefore fails loudly instead of matching a box that does not exist.
QString text(QWidget* form, const char* name)
{
    auto* e = form->findChild<ButtonEdit*>(QLatin1String(name));
    return e ? e->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// QVERIFY2 in a void helper fails the test but returns only from the helper, so the caller goes
// on. The computing test expects setText alone to count as an edit, since it checks isChanged
// afterwards.
void type(QWidget* form, const char* name, const QString& value)
{
    auto* e = form->findChild<ButtonEdit*>(QLatin1String(name));
    QVERIFY2(e, name);
    e->setText(value);
}

// As in text, a missing label gives a marker, so expecting "no warning" cannot pass when the label
// is absent.
QString warning(QWidget* form)
{
    auto* l = form->findChild<QLabel*>(QStringLiteral("lbsupersatwarning"));
    return l ? l->text() : QStringLiteral("<no warning label>");
}

// QPushButton::click emits its signals synchronously, so the save, close or cancel has run by the
// time this returns.
void click(QWidget* form, const char* button)
{
    auto* b = form->findChild<QPushButton*>(QLatin1String(button));
    QVERIFY2(b, button);
    b->click();
}

// Each companion box must carry exactly one button. That button opens the family's form through
// the dispatch library.
void clickCompanion(QWidget* form, const char* box)
{
    auto* e = form->findChild<ButtonEdit*>(QLatin1String(box));
    QVERIFY2(e && e->buttonCount() == 1, box);
    e->button(0)->click();
}

// This is the same text the calculator test expects do_percent_saturation to write when the
// measured value is above saturation.
const QString kWarning = QStringLiteral("Ensure conditions allow for super saturation!");

}  // namespace

// All tests share one temporary program and database built in initTestCase. Rows pile up from test
// to test, so each test works only with the ids that addMap and addSample return to it, never with
// fixed ids.
class TestDoForm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<brixtest::TempProgram> program;
    // A Connection is handed out by value on each call; every helper takes it as an argument
    // rather than holding one.
    Connection db() const { return program->db(); }

    // The column name is spliced into the SQL text because identifiers cannot be bound as
    // parameters, and callers pass only literal names. The tests compare toString() against an
    // empty string when no row is expected.
    QVariant detail(int sample, const char* column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_do WHERE qw_sample_id = :s").arg(QLatin1String(column)),
                           {{QStringLiteral("s"), sample}});
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(program->makeDatabase());
        // This installs the library whose entries store 20, 760 or 50000 at the location they are
        // given.
        QVERIFY(program->installTestLibraries({QStringLiteral("DoCompanionStandin")}));
    }
    // The temporary program is dropped only after every test has run, since all of them share it.
    void cleanupTestCase() { program.reset(); }

    // The sample block shows the sample's own water temperature, conductance and pressure: its own
    // result rows, at a location its own parameter map fixes for the family, the first in map order.
    // Another sample's result, or a location that only another sample's map gives the family, never.
    void companions_data()
    {
        // The two map columns use addMap's "location:family:fixed" form. The two row columns use
        // addResults' "location=value" form.
        QTest::addColumn<QString>("ownMap");
        QTest::addColumn<QString>("ownRows");
        QTest::addColumn<QString>("otherMap");
        QTest::addColumn<QString>("otherRows");
        // These columns hold the texts expected in the sample block's temperature, conductance and
        // pressure boxes.
        QTest::addColumn<QString>("wt");
        QTest::addColumn<QString>("sc");
        QTest::addColumn<QString>("bp");
        // This map fixes one location for each of the three companion families.
        const QString map = QStringLiteral("WTA:wt:1,SCA:sc:1,BPA:bp:1");
        QTest::newRow("own results") << map << "WTA=12.5,SCA=250,BPA=740" << "" << "" << "12.5" << "250" << "740";
        // The other sample has rows at the very same locations. Only the own BPA=740 may show, so
        // wt and sc stay empty.
        QTest::newRow("another sample's results at the same locations")
            << map << "BPA=740" << map << "WTA=30,SCA=500,BPA=700" << "" << "" << "740";
        // In the own map FP9 belongs to the family gen, while the other map calls it wt. The own
        // FP9=99 must therefore not appear as the temperature.
        QTest::newRow("a location only another sample's map gives the family")
            << "FP9:gen:1,BPA:bp:1" << "FP9=99,BPA=740" << "FP9:wt:1,FP8:sc:1" << "" << "" << "" << "740";
        // WTA has a stored row but is not fixed (flag 0), so the temperature stays empty. The
        // fixed SCA still shows.
        QTest::newRow("a location the map does not fix") << "WTA:wt:0,SCA:sc:1" << "WTA=12.5,SCA=250" << "" << ""
                                                       << "" << "250" << "";
        // Rows are inserted WT2 before WT1, yet 13 is expected. The location is chosen by map
        // order, not by row order.
        QTest::newRow("first location of the map") << "WT1:wt:1,WT2:wt:1" << "WT2=14,WT1=13" << "" << "" << "13"
                                                   << "" << "";
        // Without a map of its own the sample shows nothing, even though the other sample's map
        // fixes all three families.
        QTest::newRow("a sample without a map") << "" << "WTA=12.5" << map << "" << "" << "" << "";
        // The stored value has 24 characters and only the first 20 are shown.
        QTest::newRow("long value cut to 20 characters") << map << "WTA=123456789012345678901234" << "" << ""
                                                         << "12345678901234567890" << "" << "";
    }
    void companions()
    {
        QFETCH(QString, ownMap);
        QFETCH(QString, ownRows);
        QFETCH(QString, otherMap);
        QFETCH(QString, otherRows);
        QFETCH(QString, wt);
        QFETCH(QString, sc);
        QFETCH(QString, bp);

        // The other sample's map comes first, so that a look-up across maps would meet it first.
        const int other = addSample(db(), otherMap.isEmpty() ? 0 : addMap(db(), otherMap));
        addResults(db(), other, otherRows);
        const int own = addSample(db(), ownMap.isEmpty() ? 0 : addMap(db(), ownMap));
        addResults(db(), own, ownRows);
        // A dissolved-oxygen result at DO1, the location the form opens on, is added in every
        // case.
        addResult(db(), own, QStringLiteral("DO1"), QStringLiteral("8"), QStringLiteral("00300"));

        // The recorder captures any message box the form raises, so the test can require that none
        // appear.
        brixtest::MessageRecorder messages;
        Tqw_doform form;
        // Both ids are the same sample. Only the clone test passes a different second id (target,
        // then source), which shows the form to be in clone mode.
        form.loadform(own, own, QStringLiteral("DO1"));
        QCOMPARE(text(&form, "wt_va"), wt);
        QCOMPARE(text(&form, "sc_va"), sc);
        QCOMPARE(text(&form, "bp_va"), bp);
        // Filling the boxes while loading must not count as an edit.
        QVERIFY(!form.isChanged());
        QCOMPARE(messages.texts(), QStringList());
    }

    // A stored location opens with the sample's saturation, factor and percent computed from its
    // companions and the final value, and unchanged. The calibration's table reading is computed from the
    // calibration boxes, whatever was stored with them; the sample's stored ones are not shown without
    // companions to compute them from. Without a stored pressure nothing is computed.
    void opening_data()
    {
        // "rows" holds the companion results. "reading" is both the stored DO1 result and
        // do_fld_va1, and the remaining columns are the expected sample-block outputs.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("dotbl");
        QTest::addColumn<QString>("cf");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<bool>("warned");
        // At 20 C and 760 mm the table gives 9.09, and 9.5 / 9.09 = 104.5 %, which rounds to 105
        // and is above saturation, so the warning shows.
        QTest::newRow("above saturation") << "WTA=20,BPA=760" << "9.5" << "9.09" << "" << "105" << true;
        QTest::newRow("at saturation") << "WTA=20,BPA=760" << "9.09" << "9.09" << "" << "100" << false;
        // At 25 C in sea water the table gives 6.84 with factor 0.83, and 6 / 6.84 = 87.7 %, which
        // shows as 88.
        QTest::newRow("sea water") << "WTA=25,BPA=760,SCA=50000" << "6" << "6.84" << "0.83" << "88" << false;
        // A temperature and conductance without a pressure leave all three outputs empty.
        QTest::newRow("no pressure stored") << "WTA=20,SCA=500" << "9" << "" << "" << "" << false;
        // Without a final value the saturation is still shown, but no percent is.
        QTest::newRow("no final value") << "WTA=20,BPA=760" << "" << "9.09" << "" << "" << false;
    }
    void opening()
    {
        QFETCH(QString, rows);
        QFETCH(QString, reading);
        QFETCH(QString, dotbl);
        QFETCH(QString, cf);
        QFETCH(QString, pct);
        QFETCH(bool, warned);

        // The map fixes the three companions and also DO1 for the family do.
        const int s = addSample(db(), addMap(db(), QStringLiteral("WTA:wt:1,SCA:sc:1,BPA:bp:1,DO1:do:1")));
        addResults(db(), s, rows);
        addResult(db(), s, QStringLiteral("DO1"), reading, QStringLiteral("00300"));
        // The stored computed values '1', '2', '3' and '4' must never appear, since the form
        // recomputes them. The stored calibration of 15 C, 700 mm and 500 uS gives 9.26 and 1.00,
        // as in the calculator test.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1, "
                                 "cal_wt_va, cal_bp_va, cal_sc_va, cal_dotbl_va, cal_cf_va, dotbl_va, cf_va) VALUES "
                                 "(:s, 'DO1', 'spt', :r, '15', '700', '500', '1', '2', '3', '4')"),
                  {{QStringLiteral("s"), s}, {QStringLiteral("r"), reading}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        form.loadform(s, s, QStringLiteral("DO1"));
        // The final value box shows the single reading here.
        QCOMPARE(text(&form, "fld_va"), reading);
        QCOMPARE(text(&form, "cal_dotbl_va"), QStringLiteral("9.26"));
        QCOMPARE(text(&form, "cal_cf_va"), QStringLiteral("1.00"));
        QCOMPARE(text(&form, "dotbl_va"), dotbl);
        QCOMPARE(text(&form, "cf_va"), cf);
        QCOMPARE(text(&form, "do_sat_pct"), pct);
        QCOMPARE(warning(&form), warned ? kWarning : QString());
        QVERIFY(!form.isChanged());
        QCOMPARE(messages.texts(), QStringList());
    }

    // Each block computes again when one of its three conditions changes; a computation that fails
    // empties the boxes it computes rather than leaving values of other conditions. A reading changes
    // the final value but not the percent. Every one of these is an edit of the form.
    void computing_data()
    {
        // "box" is typed over with "value". "computed" lists the outputs expected afterwards, in
        // the order given in the trailing comment.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("computed");  // cal_dotbl_va, cal_cf_va, dotbl_va, cf_va, do_sat_pct
        QTest::addColumn<bool>("warned");
        // At 0 C the calibration table gives 14.6. There is no factor, because the calibration
        // conductance is empty. The sample block keeps 9.09 and 105.
        QTest::newRow("calibration temperature") << "cal_wt_va" << "0"
                                                 << QStringList{"14.6", "", "9.09", "", "105"} << true;
        // At 20 C, 760 mm and 50000 uS the calibration block gives 7.47 with factor 0.82.
        QTest::newRow("calibration conductance") << "cal_sc_va" << "50000"
                                                 << QStringList{"7.47", "0.82", "9.09", "", "105"} << true;
        // A failed calibration computation empties both its boxes rather than keeping the values
        // from 20 C.
        QTest::newRow("calibration temperature not a number")
            << "cal_wt_va" << "warm" << QStringList{"", "", "9.09", "", "105"} << true;
        QTest::newRow("calibration pressure not a number")
            << "cal_bp_va" << "high" << QStringList{"", "", "9.09", "", "105"} << true;
        // The sample table drops to 7.47, and 9.5 / 7.47 = 127.2 % shows as 127, with the warning.
        QTest::newRow("sample conductance") << "sc_va" << "50000"
                                            << QStringList{"9.09", "", "7.47", "0.82", "127"} << true;
        // At 25 C the table gives 8.26, and 9.5 / 8.26 = 115.0 % shows as 115.
        QTest::newRow("sample temperature") << "wt_va" << "25" << QStringList{"9.09", "", "8.26", "", "115"} << true;
        // A temperature that is no number empties the saturation, factor and percent, and the
        // warning goes with them.
        QTest::newRow("sample temperature not a number")
            << "wt_va" << "warm" << QStringList{"9.09", "", "", "", ""} << false;
        // Emptying the pressure clears the sample block just as a bad temperature does.
        QTest::newRow("sample pressure emptied") << "bp_va" << "" << QStringList{"9.09", "", "", "", ""} << false;
        // A second reading of 8.5 beside 9.5 leaves the percent at 105, the same as before typing.
        QTest::newRow("a reading alone") << "do_fld_va2" << "8.5" << QStringList{"9.09", "", "9.09", "", "105"}
                                         << true;
    }
    void computing()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        QFETCH(QStringList, computed);
        QFETCH(bool, warned);

        // SCA is mapped but has no row, so the sample conductance starts empty and no factor is
        // shown.
        const int s = addSample(db(), addMap(db(), QStringLiteral("WTA:wt:1,BPA:bp:1,SCA:sc:1")));
        addResults(db(), s, QStringLiteral("WTA=20,BPA=760"));
        addResult(db(), s, QStringLiteral("DO1"), QStringLiteral("9.5"), QStringLiteral("00300"));
        // The stored calibration of 20 C and 760 mm makes cal_dotbl_va start at 9.09.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1, "
                                 "cal_wt_va, cal_bp_va) VALUES (:s, 'DO1', 'spt', '9.5', '20', '760')"),
                  {{QStringLiteral("s"), s}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        form.loadform(s, s, QStringLiteral("DO1"));
        // This checks the starting state that every row of the table changes from.
        QCOMPARE(text(&form, "do_sat_pct"), QStringLiteral("105"));
        QVERIFY(!form.isChanged());

        // The qPrintable buffer lives until the end of this statement, which is long enough
        // because type uses the name at once.
        type(&form, qPrintable(box), value);
        const QStringList shown{text(&form, "cal_dotbl_va"), text(&form, "cal_cf_va"), text(&form, "dotbl_va"),
                                text(&form, "cf_va"), text(&form, "do_sat_pct")};
        QCOMPARE(shown, computed);
        QCOMPARE(warning(&form), warned ? kWarning : QString());
        // Every typed change counts as an edit, whether or not a computation succeeded.
        QVERIFY(form.isChanged());
        QCOMPARE(messages.texts(), QStringList());
    }

    // A companion result stored as no number ("12,4", as an earlier release let it be) is the companion
    // form's to correct: the dissolved oxygen is saved, and a warning names the box and that form. Typed
    // over here, a sample condition that is no number is the form's own and refused, as is a zero-check
    // date that is no date; OK takes the user to the field named.
    void refusalsAndWarnings_data()
    {
        QTest::addColumn<QString>("rows");    // the companions' stored results, "location=value;..."
        QTest::addColumn<QString>("box");     // typed over (empty: nothing)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");    // the start of the one box shown
        QTest::addColumn<QString>("where");   // in that box too
        QTest::addColumn<bool>("saved");
        // The stored comma decimal is the companion form's problem. The save still goes through,
        // and the single message names both the box and the stored Water Temperature result.
        QTest::newRow("stored temperature") << "WTA=12,4;BPA=760" << "" << ""
                                            << "Sample Temp (deg C): \"12,4\" is not a number."
                                            << "stored Water Temperature result" << true;
        // The letter o in "76o" makes the stored pressure no number.
        QTest::newRow("stored pressure") << "WTA=20;BPA=76o" << "" << ""
                                         << "Sample Barometric Pressure (mm HG): \"76o\" is not a number."
                                         << "stored Barometric Pressure result" << true;
        // The same kind of value typed into the form is refused instead, and the message says that
        // nothing was saved.
        QTest::newRow("typed over") << "WTA=20;BPA=760" << "wt_va" << "12,5"
                                    << "Sample Temp (deg C): \"12,5\" is not a number." << "Nothing was saved." << false;
        // Month 13 and day 45 make the typed zero-check date invalid.
        QTest::newRow("zero-check date") << "WTA=20;BPA=760" << "do_zero_chk_dt" << "13/45/2026"
                                         << "\"DO Zero Check Date:\" is not a date" << "Nothing was saved." << false;
    }
    void refusalsAndWarnings()
    {
        QFETCH(QString, rows);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(QString, where);
        QFETCH(bool, saved);
        // The map fixes SCA, but no conductance row is stored for it.
        const int s = addSample(db(), addMap(db(), QStringLiteral("WTA:wt:1,BPA:bp:1,SCA:sc:1")));
        // section keeps everything after the first '=', so "WTA=12,4" stores "12,4" whole.
        for (const QString& item : rows.split(QLatin1Char(';')))  // a value may hold a comma
            addResult(db(), s, item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
        addResult(db(), s, QStringLiteral("DO1"), QStringLiteral("9.5"), QStringLiteral("00300"));
        // The detail row holds only the first reading, so any second reading found there must have
        // come from this save.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1) "
                                 "VALUES (:s, 'DO1', 'spt', '9.5')"),
                  {{QStringLiteral("s"), s}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        form.loadform(s, s, QStringLiteral("DO1"));
        // The form is shown and exposed so that focus can be checked after a refusal and the
        // screenshot has real content.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        type(&form, "do_fld_va2", QStringLiteral("9.1"));
        if (!box.isEmpty())
            type(&form, qPrintable(box), typed);
        click(&form, "btSaveReadings");
        // A screenshot is kept under a name that includes the data tag, one for each case.
        brixtest::keepShot(&form, QStringLiteral("do-") + QTest::currentDataTag());
        // Exactly one message must appear, whether it is a warning after the save or a refusal.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY2(messages.texts().at(0).startsWith(said) && messages.texts().at(0).contains(where),
                 qPrintable(messages.texts().at(0)));
        // A saved case reports as a Warning and a refused case as Information.
        QCOMPARE(messages.messages.at(0).kind, saved ? brix::ui::MsgKind::Warning : brix::ui::MsgKind::Information);
        // After a refusal the form stays changed, so the typed values are not lost.
        QCOMPARE(form.isChanged(), !saved);
        if (!saved)
            QCOMPARE(brixtest::focusAfterAlt(&form, QKeySequence()), box);
        QCOMPARE(detail(s, "do_fld_va2").toString(), saved ? QStringLiteral("9.1") : QString());
    }

    // The companion buttons open that family's form for the sample at the location the sample's own map
    // gives the family, and take the value stored there; a library that cannot be loaded is told, and
    // the box keeps its value.
    void companionForms()
    {
        set_dispatch_library_alias_for_testing(QStringLiteral("Cobblin"), QStringLiteral("DoCompanionStandin"));
        set_dispatch_library_alias_for_testing(QStringLiteral("Nimbrel"), QStringLiteral("DoCompanionStandin"));
        set_dispatch_library_alias_for_testing(QStringLiteral("Holvane"), QStringLiteral("NoSuchLibrary"));
        // The destructor clears the aliases even when a failed check returns from the test early,
        // so later tests dispatch normally.
        struct Unalias {
            ~Unalias()
            {
                for (const char* lib : {"Cobblin", "Nimbrel", "Holvane"})
                    set_dispatch_library_alias_for_testing(QLatin1String(lib), QString());
            }
        } unalias;

        // Another sample's map with different locations is created first. Rows stored at WTX or
        // BPX would mean the wrong map was used.
        addSample(db(), addMap(db(), QStringLiteral("WTX:wt:1,BPX:bp:1")));  // another sample's map, first
        // No companion results are stored for this sample, so the sample boxes start empty.
        const int s = addSample(db(), addMap(db(), QStringLiteral("OWT:wt:1,OBP:bp:1,OSC:sc:1")));
        addResult(db(), s, QStringLiteral("DO1"), QStringLiteral("9.5"), QStringLiteral("00300"));
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1) "
                                 "VALUES (:s, 'DO1', 'spt', '9.5')"),
                  {{QStringLiteral("s"), s}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        form.loadform(s, s, QStringLiteral("DO1"));
        QCOMPARE(text(&form, "wt_va"), QString());

        clickCompanion(&form, "wt_va");
        clickCompanion(&form, "bp_va");
        QCOMPARE(text(&form, "wt_va"), QStringLiteral("20"));
        QCOMPARE(text(&form, "bp_va"), QStringLiteral("760"));
        // The locations are sorted before group_concat, which makes the expected string
        // independent of insertion order.
        const auto locations = [&] {
            return db().scalar(QStringLiteral("SELECT group_concat(parm_form_loc) FROM (SELECT parm_form_loc FROM "
                                              "qw_sample_fldparm WHERE qw_sample_id = :s ORDER BY parm_form_loc)"),
                               {{QStringLiteral("s"), s}})
                .toString();
        };
        // Only OWT and OBP were written besides DO1. This shows each location was taken from the
        // sample's own map.
        QCOMPARE(locations(), QStringLiteral("DO1,OBP,OWT"));
        // The new companions, 20 C and 760 mm, give 9.09, and 9.5 / 9.09 shows as 105.
        QCOMPARE(text(&form, "dotbl_va"), QStringLiteral("9.09"));
        QCOMPARE(text(&form, "do_sat_pct"), QStringLiteral("105"));
        // Taking values from the companion forms counts as an edit.
        QVERIFY(form.isChanged());
        QCOMPARE(messages.texts(), QStringList());

        // When the library fails to load, the failure is reported by name.
        clickCompanion(&form, "sc_va");
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Unable to Load library Holvane")});
        // The box keeps its empty value, the computed saturation is unchanged, and no result row
        // is added.
        QCOMPARE(text(&form, "sc_va"), QString());
        QCOMPARE(text(&form, "dotbl_va"), QStringLiteral("9.09"));
        QCOMPARE(locations(), QStringLiteral("DO1,OBP,OWT"));
    }

    // Everything the form stores goes into the sample's one detail row and comes back as it was; a
    // second dissolved-oxygen location of the sample shows and saves that same row, which keeps the
    // location it was made at.
    void saveRoundTrip()
    {
        // The three companions (15 C, 700 mm, 500 uS) give a sample saturation of 9.26 with factor
        // 1.00.
        const int s = addSample(db(), addMap(db(), QStringLiteral("WTA:wt:1,BPA:bp:1,SCA:sc:1")));
        addResults(db(), s, QStringLiteral("WTA=15,BPA=700,SCA=500"));
        // DO1 and DO2 are two dissolved-oxygen locations of one sample, both starting without a
        // value.
        addResult(db(), s, QStringLiteral("DO1"), QString(), QStringLiteral("00300"));
        addResult(db(), s, QStringLiteral("DO2"), QString(), QStringLiteral("00300"));
        // A status of 3 is set so that the 2 written by the save can be seen.
        db().exec(QStringLiteral("UPDATE qw_sample SET ProcessStatus = 3 WHERE qw_sample_id = :s"), {{QStringLiteral("s"), s}});

        brixtest::MessageRecorder messages;
        {
            Tqw_doform form;
            form.loadform(s, s, QStringLiteral("DO1"));
            auto* origin = form.findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"));
            QVERIFY(origin);
            // "Single point" is stored as the code spt.
            origin->setCurrentText(QStringLiteral("Single point"));
            type(&form, "do_fld_va1", QStringLiteral("9.4"));
            // The blanks are trimmed, and "9.2" is stored.
            type(&form, "do_fld_va2", QStringLiteral(" 9.2 "));
            type(&form, "do_fld_va3", QStringLiteral("9.3"));
            // Dates typed as month/day/year are stored as year-month-day text with a midnight
            // time.
            type(&form, "last_nist_chk_dt", QStringLiteral("03/01/2026"));
            type(&form, "do_zero_chk_dt", QStringLiteral("03/02/2026"));
            type(&form, "rdng_bfr_adj_va", QStringLiteral("8.8"));
            type(&form, "rdng_afr_adj_va", QStringLiteral("9.09"));
            // A calibration of 20 C and 760 mm without a conductance gives 9.09 and no factor.
            type(&form, "cal_wt_va", QStringLiteral("20"));
            type(&form, "cal_bp_va", QStringLiteral("760"));
            auto* medium = form.findChild<QComboBox*>(QStringLiteral("drft_chk_do_rdng_nm"));
            QVERIFY(medium);
            // Two media are offered, even though the table also holds more codes in the
            // driftMedium test.
            QCOMPARE(medium->count(), 2);
            medium->setCurrentText(QStringLiteral("air-saturated water"));
            // Of the readings 9.4, 9.2 and 9.3 the median 9.3 becomes the final value; the sorted
            // order is 9.2, 9.3, 9.4.
            QCOMPARE(text(&form, "fld_va"), QStringLiteral("9.3"));
            QCOMPARE(text(&form, "dotbl_va"), QStringLiteral("9.26"));
            QCOMPARE(text(&form, "cal_dotbl_va"), QStringLiteral("9.09"));
            click(&form, "btSaveReadings");
            QVERIFY(!form.isChanged());
        }
        QCOMPARE(messages.texts(), QStringList());

        // Saving must update the sample's single detail row and never add a second one.
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_do WHERE qw_sample_id = :s"),
                             {{QStringLiteral("s"), s}})
                     .toInt(),
                 1);
        // The empty fourth reading, calibration conductance and calibration factor are stored as
        // empty strings, not as nulls.
        const QList<std::pair<const char*, QVariant>> stored{
            {"parm_form_loc", "DO1"},       {"qw_samp_loc_cd", "spt"},
            {"do_fld_va1", "9.4"},          {"do_fld_va2", "9.2"},
            {"do_fld_va3", "9.3"},          {"do_fld_va4", ""},
            {"last_nist_chk_dt", "2026-03-01 00:00:00"}, {"do_zero_chk_dt", "2026-03-02 00:00:00"},
            {"rdng_bfr_adj_va", "8.8"},     {"rdng_afr_adj_va", "9.09"},
            {"cal_wt_va", "20"},            {"cal_bp_va", "760"},
            {"cal_sc_va", ""},              {"cal_dotbl_va", "9.09"},
            {"cal_cf_va", ""},              {"dotbl_va", "9.26"},
            {"cf_va", "1.00"},              {"drft_chk_do_rdng_cd", "ASW"}};
        // On a mismatch the message shows the column and what was actually stored.
        for (const auto& [column, value] : stored)
            QVERIFY2(detail(s, column) == value,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(column), detail(s, column).toString())));
        // The DO1 result row takes the final value.
        QCOMPARE(db().scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :s AND parm_form_loc = 'DO1'"),
                             {{QStringLiteral("s"), s}})
                     .toString(),
                 QStringLiteral("9.3"));
        // The save moves the sample's status from 3 to 2.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :s"),
                             {{QStringLiteral("s"), s}})
                     .toInt(),
                 2);

        // The other location: the same row, shown as stored; a change there is saved into it.
        {
            Tqw_doform form;
            // The blanks around " DO2 " are trimmed, and the form opens the same detail row that
            // was saved from DO1.
            form.loadform(s, s, QStringLiteral(" DO2 "));
            QCOMPARE(text(&form, "do_fld_va2"), QStringLiteral("9.2"));
            QCOMPARE(text(&form, "fld_va"), QStringLiteral("9.3"));
            QCOMPARE(text(&form, "last_nist_chk_dt"), QStringLiteral("03/01/2026"));
            QCOMPARE(text(&form, "do_zero_chk_dt"), QStringLiteral("03/02/2026"));
            QCOMPARE(text(&form, "rdng_afr_adj_va"), QStringLiteral("9.09"));
            QCOMPARE(text(&form, "cal_dotbl_va"), QStringLiteral("9.09"));
            QCOMPARE(text(&form, "dotbl_va"), QStringLiteral("9.26"));
            QCOMPARE(text(&form, "cf_va"), QStringLiteral("1.00"));
            // The percent of the median shown, 9.3 against 9.26: above 100 before it is rounded.
            QCOMPARE(text(&form, "do_sat_pct"), QStringLiteral("100"));
            QCOMPARE(warning(&form), kWarning);
            QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("drft_chk_do_rdng_nm"))->currentText(),
                     QStringLiteral("air-saturated water"));
            QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"))->currentText(),
                     QStringLiteral("Single point"));
            QVERIFY(!form.isChanged());
            // A zero check entered while the thermometer check is empty is stored by itself.
            type(&form, "last_nist_chk_dt", QString());
            type(&form, "do_zero_chk_dt", QStringLiteral("04/05/2026"));
            // Adding a calibration conductance of 500 brings in a calibration factor.
            type(&form, "cal_sc_va", QStringLiteral("500"));
            click(&form, "btSaveReadings");
            QVERIFY(!form.isChanged());
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_do WHERE qw_sample_id = :s"),
                             {{QStringLiteral("s"), s}})
                     .toInt(),
                 1);
        // The row keeps DO1, the location it was made at, even though it was saved from DO2.
        QCOMPARE(detail(s, "parm_form_loc").toString(), QStringLiteral("DO1"));
        // The emptied date is stored as NULL.
        QVERIFY(detail(s, "last_nist_chk_dt").isNull());
        QCOMPARE(detail(s, "do_zero_chk_dt").toString(), QStringLiteral("2026-04-05 00:00:00"));
        QCOMPARE(detail(s, "cal_cf_va").toString(), QStringLiteral("1.00"));
        // The factor shows as 1.00, yet the table drops from 9.09 to 9.08, so the unrounded factor
        // is what is applied.
        QCOMPARE(detail(s, "cal_dotbl_va").toString(), QStringLiteral("9.08"));
        // DO2's own result row also takes the final value 9.3.
        QCOMPARE(db().scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :s AND parm_form_loc = 'DO2'"),
                             {{QStringLiteral("s"), s}})
                     .toString(),
                 QStringLiteral("9.3"));
    }

    // The drift-check medium shows by its name and is stored by its code; a code the table does not know
    // shows nothing and is stored as no medium; a medium no longer offered still shows and is kept.
    void driftMedium_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");
        // ASW is an offered code, shown by its name.
        QTest::newRow("offered") << "ASW" << "air-saturated water" << "ASW";
        // A code the table does not know shows nothing and is saved as an empty code.
        QTest::newRow("unknown code") << "XYZ" << "" << "";
        // OLD has the valid flag 0, yet it is still shown and saved back.
        QTest::newRow("no longer offered") << "OLD" << "old medium" << "OLD";
        QTest::newRow("none") << "" << "" << "";
    }
    void driftMedium()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        // NOT EXISTS makes the insert happen only once across the data rows, since the database is
        // shared.
        db().exec(QStringLiteral("INSERT INTO drft_chk_do_rdng_cd (drft_chk_do_rdng_cd, drft_chk_do_rdng_nm, "
                                 "drft_chk_do_rdng_vld_fg, drft_chk_do_rdng_srt_nu) SELECT 'OLD', 'old medium', 0, 3 "
                                 "WHERE NOT EXISTS (SELECT 1 FROM drft_chk_do_rdng_cd WHERE drft_chk_do_rdng_cd = 'OLD')"));
        // No map is needed, because the test touches only the detail row.
        const int s = addSample(db(), 0);
        addResult(db(), s, QStringLiteral("DO1"), QString(), QStringLiteral("00300"));
        // The "none" row binds an empty string as the stored code.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, "
                                 "drft_chk_do_rdng_cd) VALUES (:s, 'DO1', 'spt', :cd)"),
                  {{QStringLiteral("s"), s}, {QStringLiteral("cd"), stored}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        form.loadform(s, s, QStringLiteral("DO1"));
        auto* medium = form.findChild<QComboBox*>(QStringLiteral("drft_chk_do_rdng_nm"));
        QVERIFY(medium);
        QCOMPARE(medium->currentText(), shown);
        // A save without any edit still writes the medium as it is shown.
        click(&form, "btSaveReadings");
        QVERIFY(!form.isChanged());
        QCOMPARE(detail(s, "drft_chk_do_rdng_cd").toString(), saved);
        QCOMPARE(messages.texts(), QStringList());
    }

    // A clone takes the meter, both check dates and the drift-check medium of the source, nothing of the
    // readings, the calibration or the sample block (not even the target's own companions); saving
    // stores them under the target, marked as cloned, and ends clone mode.
    void clone()
    {
        // Both samples share one map, but only the target has companion results.
        const int map = addMap(db(), QStringLiteral("WTA:wt:1,BPA:bp:1"));
        const int source = addSample(db(), map);
        const int target = addSample(db(), map);
        addResults(db(), target, QStringLiteral("WTA=20,BPA=760"));
        addResult(db(), source, QStringLiteral("DO1"), QStringLiteral("9.1"), QStringLiteral("00300"));
        // The source detail row holds a meter, both dates, the medium WSA, calibration values, a
        // reading and a saturation.
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, fld_mtr_id, "
                                 "meter_ser_no, meter_nm, do_fld_va1, last_nist_chk_dt, do_zero_chk_dt, cal_wt_va, cal_bp_va, "
                                 "rdng_bfr_adj_va, dotbl_va, drft_chk_do_rdng_cd) VALUES (:s, 'DO1', 'spt', 7, 'SN-7', 'Sonde', "
                                 "'9.1', '2026-02-01 00:00:00', '2026-02-02 00:00:00', '20', '760', '8.8', '9.09', 'WSA')"),
                  {{QStringLiteral("s"), source}});

        brixtest::MessageRecorder messages;
        Tqw_doform form;
        // A target id that differs from the source id puts the form in clone mode, which starts
        // out changed.
        form.loadform(target, source, QStringLiteral("DO1"));
        QVERIFY(form.isChanged());
        QCOMPARE(text(&form, "last_nist_chk_dt"), QStringLiteral("02/01/2026"));
        QCOMPARE(text(&form, "do_zero_chk_dt"), QStringLiteral("02/02/2026"));
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("drft_chk_do_rdng_nm"))->currentText(),
                 QStringLiteral("water-saturated air"));
        // The meter shows as serial, two spaces, then the name and a colon in parentheses.
        QCOMPARE(text(&form, "meter_info"), QStringLiteral("SN-7  (Sonde:)"));
        // Even the target's own stored companions (20 C, 760 mm) are not shown while cloning.
        for (const char* empty : {"do_fld_va1", "fld_va", "cal_wt_va", "cal_bp_va", "cal_dotbl_va", "rdng_bfr_adj_va",
                                  "wt_va", "bp_va", "dotbl_va", "do_sat_pct"})
            QVERIFY2(text(&form, empty).isEmpty(), empty);
        // The origin is picked before saving.
        form.findChild<QComboBox*>(QStringLiteral("qw_samp_loc_info"))->setCurrentText(QStringLiteral("Single point"));
        click(&form, "btSaveReadings");
        QVERIFY(!form.isChanged());
        QCOMPARE(messages.texts(), QStringList());

        QCOMPARE(detail(target, "meter_ser_no").toString(), QStringLiteral("SN-7"));
        QCOMPARE(detail(target, "fld_mtr_id").toInt(), 7);
        QCOMPARE(detail(target, "do_zero_chk_dt").toString(), QStringLiteral("2026-02-02 00:00:00"));
        QCOMPARE(detail(target, "drft_chk_do_rdng_cd").toString(), QStringLiteral("WSA"));
        QCOMPARE(detail(target, "cal_wt_va").toString(), QString());
        // The target's DO1 result row is created and marked with clone_parm -1.
        QCOMPARE(db().scalar(QStringLiteral("SELECT clone_parm FROM qw_sample_fldparm WHERE qw_sample_id = :s AND parm_form_loc = 'DO1'"),
                             {{QStringLiteral("s"), target}})
                     .toInt(),
                 -1);
        // The source's calibration survives, showing the clone wrote only under the target.
        QCOMPARE(detail(source, "cal_wt_va").toString(), QStringLiteral("20"));  // the source is untouched

        // From now on the form edits the target's own rows: Cancel's reload shows its companions.
        type(&form, "rdng_bfr_adj_va", QStringLiteral("8"));
        // The recorder answers Yes to the question Cancel asks about discarding the edit.
        messages.setAnswer(QMessageBox::Yes);
        click(&form, "btCancelx");
        // The reload now reads the target's own rows, so its temperature of 20 appears and the
        // typed reading is gone.
        QCOMPARE(text(&form, "wt_va"), QStringLiteral("20"));
        QCOMPARE(text(&form, "rdng_bfr_adj_va"), QString());
        QVERIFY(!form.isChanged());
    }

    // The library's entries show the form modally over the caller and return -1; CLOSE leaves a stored,
    // unchanged location as it was.
    void entries()
    {
        const int s = addSample(db(), addMap(db(), QStringLiteral("WTA:wt:1,BPA:bp:1")));
        addResults(db(), s, QStringLiteral("WTA=20,BPA=760"));
        addResult(db(), s, QStringLiteral("DO1"), QStringLiteral("9.5"), QStringLiteral("00300"));
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_do (qw_sample_id, parm_form_loc, qw_samp_loc_cd, do_fld_va1) "
                                 "VALUES (:s, 'DO1', 'spt', '9.5')"),
                  {{QStringLiteral("s"), s}});

        brixtest::MessageRecorder messages;
        // The second argument is the text reported if the library cannot be loaded.
        const brix::Library lib(QStringLiteral("Ketterel.dll"), QStringLiteral("Unable to Load Ketterel DLL"));
        // Each entry is looked up by name with the function type declared for it, and the check
        // that follows requires both.
        const auto edit = lib.entry<do_qw_do_parm_t>("do_qw_do_parm");
        const auto cloneEntry = lib.entry<do_clone_qw_do_parm_t>("do_clone_qw_do_parm");
        QVERIFY(edit && cloneEntry);

        QStringList seen;
        // The handler runs while the form is modal, records its percent, warning and title, and
        // then closes it.
        brixtest::onModal(QStringLiteral("Tqw_doform"), [&](QWidget* w) {
            seen << text(w, "do_sat_pct") << warning(w) << w->windowTitle();
            click(w, "btClose");
        });
        // The location is passed with blanks around it and still finds DO1.
        QCOMPARE(edit(s, QStringLiteral("do"), QStringLiteral(" DO1 ")), -1);
        QCOMPARE(seen, (QStringList{QStringLiteral("105"), kWarning, QStringLiteral("Dissolved Oxygen")}));

        // A target without a map receives the cancelled clone.
        const int target = addSample(db(), 0);
        brixtest::onModal(QStringLiteral("Tqw_doform"), [&](QWidget* w) { click(w, "btCancelx"); });
        // Cancelling the clone form stores no result row under the target.
        QCOMPARE(cloneEntry(target, s, QStringLiteral("do"), QStringLiteral("DO1")), -1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = :s"),
                             {{QStringLiteral("s"), target}})
                     .toInt(),
                 0);
        QCOMPARE(messages.texts(), QStringList());
    }
};

// QTEST_MAIN rather than the GUI-less form, because these tests create and show widgets.
QTEST_MAIN(TestDoForm)
#include "test_doform.moc"
