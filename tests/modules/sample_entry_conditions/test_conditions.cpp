// The sampling conditions of Brackwen, driven through their entries and controls on a fresh database,
// and opened from the sample header's "Sample Conditions" button.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Brackwen.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Varnholt.h"
#include "common/qwtypes.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

// Looks up the ground-water or surface-water entry in Brackwen.dll by name and calls it with the
// sample id and clone mode. Both entries are cast to do_swsampconditions_t. When the entry is not
// found the call is skipped and 1234 comes back, so the checks that expect 0 fail instead of
// passing silently.
int openConditions(bool groundWater, int id, clonemodetype mode = cedit)
{
    const brix::Library lib(QStringLiteral("Brackwen.dll"), QStringLiteral("Unable to Load Brackwen DLL"));
    const auto fn = lib.entry<do_swsampconditions_t>(groundWater ? "do_gwsampconditions" : "do_swsampconditions");
    return fn ? fn(id, mode) : 1234;
}

// Reads the stored fxd_val for one sample and parameter code, taking only the first row. When no
// row exists it returns the text "<no row>" rather than an empty value, so tests can tell a
// deleted row from a row kept with an empty value (surfaceWaterSave checks both cases).
QVariant fxdValue(const Connection& db, int id, const QString& parm)
{
    const RowSet r = db.select(QStringLiteral("SELECT fxd_val FROM qw_sample_fxd_parm WHERE qw_sample_id = :id AND parm_cd = :p"),
                               {{QStringLiteral("id"), id}, {QStringLiteral("p"), parm}});
    return r.isEmpty() ? QVariant(QStringLiteral("<no row>")) : r.value(0, 0);
}

// Inserts a fixed-parameter row straight into the table without looking for an existing one, so
// each test seeds each sample and parameter pair once.
void addFxd(const Connection& db, int id, const QString& parm, const QString& value)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:id, :p, :v)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("p"), parm}, {QStringLiteral("v"), value}});
}

// Reads the sample's ProcessStatus; tests compare it before and after a save to see whether the
// save moved the status.
int processStatus(const Connection& db, int id)
{
    return db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
        .toInt();
}

// Leaving a field, as the user's Tab does.
void leave(QDialog* dlg, const char* field)
{
    // A missing field is passed over silently. The FocusOut with TabFocusReason goes to the inner
    // line edit, not the ButtonEdit, because that is where focus-out is delivered. In importStep
    // this is what turns the imported weather code into a confirmed value.
    if (auto* f = dlg->findChild<brix::ui::ButtonEdit*>(QLatin1String(field))) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(f->lineEdit(), &out);
    }
}

// Returns false when the field is absent. Otherwise it compares the field's colour with the
// platform orange from winColor; tests use orange to tell that a value is imported but not yet
// confirmed.
bool isOrange(QDialog* dlg, const char* field)
{
    auto* f = dlg->findChild<brix::ui::ButtonEdit*>(QLatin1String(field));
    return f && f->color() == QColor(brix::ui::winColor(brix::ui::colors::Orange));
}

// Values copied out of the form while it is open, so the test can check them after openConditions
// has returned and the dialog is gone.
struct ImportSeen {
    QString weatherCode, stream, parameter;
    bool codeOrange = false, parameterOrange = false;
};

// The picker handler is registered before the import action is triggered, because triggering opens
// Tclonectrlform and it needs a handler ready. The picker selects the row "Hollin Creek", the
// source site in the tests that call this. A missing IMPORTSAMPCOND action goes into d.problems,
// which every test requires to be empty.
void importStep(QDialog* dlg, Driver& d, ImportSeen& seen)
{
    d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
        d.pick(picker, "cxGrid1", QStringLiteral("Hollin Creek"));
        d.click(picker, "bdCloneBtn");
    });
    if (auto* import = dlg->findChild<QAction*>(QStringLiteral("IMPORTSAMPCOND")))
        import->trigger();
    else
        d.problems << QStringLiteral("no import menu entry");
    // Fields and colours are read before leave(), so the orange marks still show the state
    // straight after the import.
    seen.weatherCode = d.field(dlg, "p00041");
    seen.stream = d.field(dlg, "sw_color_info");
    seen.parameter = d.field(dlg, "sampcondparm1_bt");
    seen.codeOrange = isOrange(dlg, "p00041");
    seen.parameterOrange = isOrange(dlg, "sampcondparm1_bt");
    // The weather code is confirmed; the sampling-condition parameter is not.
    leave(dlg, "p00041");
    // Save comes before Close, so the stored rows reflect exactly the confirmed and unconfirmed
    // states set up above.
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

// Flags set by the two handlers headerStep registers, checked by openedFromHeader after the header
// call returns.
struct HeaderSeen {
    bool formOpened = false, shownOnReopen = false;
    QString afterReopen;
};

// Marks that the form really opened, then types "Rain" into weather_sky and saves it before
// closing, so a later opening can show the stored value.
void conditionsEditStep(QDialog* form, Driver& d, HeaderSeen& seen)
{
    seen.formOpened = true;
    d.setField(form, "weather_sky", QStringLiteral("Rain"));
    d.click(form, "btSaveReadings");
    d.click(form, "btClose");
}

// A handler is registered before each click on btSampCond. The first opening edits and saves; the
// second only reads weather_sky and closes. This shows the saved value coming back from storage,
// not from the still-open form.
void headerStep(QDialog* header, Driver& d, const QString& formName, HeaderSeen& seen)
{
    d.when(formName, [&d, &seen](QDialog* form) { conditionsEditStep(form, d, seen); });
    d.click(header, "btSampCond");
    d.when(formName, [&d, &seen](QDialog* form) {
        seen.shownOnReopen = true;
        seen.afterReopen = d.field(form, "weather_sky");
        d.click(form, "btClose");
    });
    d.click(header, "btSampCond");
    d.click(header, "btClose");
}

}  // namespace

// Each test body makes its own program and database with TempProgram and makeDatabase, then seeds
// a site and samples with sampletest helpers. It registers form handlers on a Driver and opens the
// conditions form through openConditions or a header entry. Afterwards it checks d.problems, the
// message box texts held by MessageRecorder, and the stored rows. Sample kind 1 is surface water
// and 2 is ground water, as openedFromHeader shows.
class TestConditions : public QObject {
    Q_OBJECT

private slots:
    // Saving a surface-water sample with an empty weather code removes its 00041 row; an empty cloud
    // cover keeps its 00032 row with an empty value; the stream fields get their row; a sample the
    // national system has seen goes back to "updated".
    void surfaceWaterSave()
    {
        // A fresh temporary program per test, so no rows or triggers carry over from another test.
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        // Kind 1 is surface water; the last argument seeds ProcessStatus as 5, which the save is
        // expected to turn into 2.
        const int id = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // Three fixed parameters are seeded: a weather code, cloud cover and a third one the form
        // must leave alone (00035 stays "3").
        addFxd(db, id, QStringLiteral("00041"), QStringLiteral("1"));
        addFxd(db, id, QStringLiteral("00032"), QStringLiteral("40"));
        addFxd(db, id, QStringLiteral("00035"), QStringLiteral("3"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString codeShown, coverShown;
        // The handler first records what the form shows for the stored code "1" and cover "40",
        // then empties both and fills the stream colour.
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            codeShown = d.field(dlg, "p00041");
            coverShown = d.field(dlg, "p00032");
            d.setField(dlg, "p00041", QString());
            d.setField(dlg, "p00032", QString());
            d.setField(dlg, "sw_color_info", QStringLiteral("Brown"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        // 0 is what the entry returns on the path where the form was closed normally.
        QCOMPARE(openConditions(false, id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(codeShown, QStringLiteral("Partly cloudy"));
        QCOMPARE(coverShown, QStringLiteral("40"));
        // The emptied weather code must have no row at all, so fxdValue returns its "<no row>"
        // marker.
        QCOMPARE(fxdValue(db, id, QStringLiteral("00041")).toString(), QStringLiteral("<no row>"));
        // Here, by contrast, a row must remain: "<no row>" is not empty, so isEmpty passes only
        // when the 00032 row exists with an empty value.
        QVERIFY(fxdValue(db, id, QStringLiteral("00032")).toString().isEmpty());
        QCOMPARE(fxdValue(db, id, QStringLiteral("00035")).toString(), QStringLiteral("3"));
        // 72053 was never seeded, so this passes only when the save created a row for it with an
        // empty value.
        QVERIFY(fxdValue(db, id, QStringLiteral("72053")).toString().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT sw_color_info FROM qw_sample_sw WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), id}})
                     .toString(),
                 QStringLiteral("Brown"));
        // Status 5 before the save, 2 after.
        QCOMPARE(processStatus(db, id), 2);
    }

    // A save the database refuses part of is reported and stores nothing: the weather code row and the
    // weather stay as they were, the form stays changed.
    void failedSaveStoresNothing()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        addFxd(db, id, QStringLiteral("00041"), QStringLiteral("1"));
        // The trigger aborts every insert into qw_sample_sw with its own message, so the save
        // fails partway through. The first message box must quote that text.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_sample_sw BEGIN "
                               "SELECT RAISE(ABORT, 'disk refused the row'); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        bool changedAfterFailure = false;
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            d.setField(dlg, "p00041", QString());
            d.setField(dlg, "weather_sky", QStringLiteral("Rain"));
            d.click(dlg, "btSaveReadings");
            // EditBtnPanel still showing means the form still counts as changed after the failed
            // save.
            changedAfterFailure = d.shown(dlg, "EditBtnPanel");
            // The answer is set to Yes before reject, so the "Cancel Changes?" question that
            // follows closes the form. That question is the second recorded box.
            boxes.setAnswer(QMessageBox::Yes);
            dlg->reject();
        });
        // The return value is not checked; the effects are checked through boxes and rows.
        openConditions(false, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 2);
        QVERIFY(boxes.texts().value(0).contains(QStringLiteral("disk refused the row")));
        QCOMPARE(boxes.texts().value(1), QStringLiteral("Cancel Changes?"));
        QVERIFY(changedAfterFailure);
        // The weather code was emptied on the form, yet its row still holds "1". Together with the
        // null weather_sky and status 5, this shows the whole save was rolled back, not only the
        // refused insert.
        QCOMPARE(fxdValue(db, id, QStringLiteral("00041")).toString(), QStringLiteral("1"));
        // There is no WHERE clause; only one sample exists in this database.
        QVERIFY(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample")).isNull());
        QCOMPARE(processStatus(db, id), 5);
    }

    // A ground-water sample without its qw_sample_gw row gets one on the first save, with the contact
    // boxes as ticked; the weather goes to the sample; status 5 becomes 2, a new sample stays new.
    void groundWaterFirstSave_data()
    {
        // status is the ProcessStatus seeded; saved is the status expected after the first save (5
        // becomes 2, 1 stays 1).
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("saved");
        QTest::newRow("batch file written") << 5 << 2;
        QTest::newRow("new") << 1 << 1;
    }
    void groundWaterFirstSave()
    {
        QFETCH(int, status);
        QFETCH(int, saved);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        // Kind 2 is ground water, and no qw_sample_gw row is seeded, so the save has to create it.
        const int id = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), status);
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TgwSampCondForm"), [&](QDialog* dlg) {
            d.setField(dlg, "gw_color", QStringLiteral("Clear"));
            d.setField(dlg, "weather_sky", QStringLiteral("Rain"));
            // Only con_oxy_fg is ticked; con_atm_fg is left as it is, to check both stored flag
            // values.
            if (auto* b = d.find<QCheckBox>(dlg, "con_oxy_fg"))
                b->setChecked(true);
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openConditions(true, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        const RowSet gw = db.select(QStringLiteral("SELECT * FROM qw_sample_gw"));
        // Exactly one gw row must exist: created once, not duplicated.
        QCOMPARE(gw.count(), 1);
        QCOMPARE(gw.value(0, "qw_sample_id").toInt(), id);
        QCOMPARE(gw.text(0, "gw_color"), QStringLiteral("Clear"));
        // A ticked box is stored as -1 and an unticked one as 0.
        QCOMPARE(gw.value(0, "con_oxy_fg").toInt(), -1);
        QCOMPARE(gw.value(0, "con_atm_fg").toInt(), 0);
        // The weather goes to qw_sample, not to the gw row.
        QCOMPARE(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample")).toString(), QStringLiteral("Rain"));
        QCOMPARE(processStatus(db, id), saved);
    }

    // Importing from another sample brings its weather code and sampling-condition parameter in orange
    // and empties the observations of the visit; the save writes to the form's own sample only: the
    // confirmed weather code is taken, the unconfirmed parameter is not, and the source stays as it was.
    void importSavesIntoOwnSample()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int ownSite = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int sourceSite = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Hollin Creek"));
        const int own = sampletest::addSample(db, 1, ownSite, QStringLiteral("2024-05-06 09:30:00"));
        const int source = sampletest::addSample(db, 1, sourceSite, QStringLiteral("2024-04-02 11:00:00"));
        // The own sample has its own weather code and cloud cover and a stream colour of Brown.
        // The source has a different code, Green, and a field parameter at location
        // samplecondparm1 with code 00009.
        addFxd(db, own, QStringLiteral("00041"), QStringLiteral("0"));
        addFxd(db, own, QStringLiteral("00032"), QStringLiteral("40"));
        addFxd(db, source, QStringLiteral("00041"), QStringLiteral("2"));
        db.exec(QStringLiteral("INSERT INTO qw_sample_sw (qw_sample_id, sw_color_info) VALUES (:o, 'Brown'), (:s, 'Green')"),
                {{QStringLiteral("o"), own}, {QStringLiteral("s"), source}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:s, 'samplecondparm1', '00009', 'TAGLN', '15')"),
                {{QStringLiteral("s"), source}});
        // Lists every row of the four tables for one sample as "table:cell|cell…" strings, ordered
        // by the first two columns so the order is stable. Comparing two snapshots catches any
        // insert, delete or change to that sample's rows.
        const auto snapshot = [&](int id) {
            QStringList rows;
            for (const char* table : {"qw_sample", "qw_sample_sw", "qw_sample_fxd_parm", "qw_sample_fldparm"}) {
                const RowSet r = db.select(QStringLiteral("SELECT * FROM %1 WHERE qw_sample_id = :id ORDER BY 1, 2")
                                               .arg(QLatin1String(table)),
                                           {{QStringLiteral("id"), id}});
                for (int i = 0; i < r.count(); ++i) {
                    QStringList cells;
                    for (const QVariant& v : r.row(i))
                        cells << v.toString();
                    rows << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
                }
            }
            return rows;
        };
        // Taken before the form opens, so any write to the source during import or save would show
        // up as a difference.
        const QStringList sourceBefore = snapshot(source);

        brixtest::MessageRecorder boxes;
        Driver d;
        ImportSeen seen;
        // All of the form work happens in importStep; the results are copied into seen.
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) { importStep(dlg, d, seen); });
        openConditions(false, own);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        // The source's stored code "2" must be shown as "Overcast" after the import.
        QCOMPARE(seen.weatherCode, QStringLiteral("Overcast"));
        QVERIFY(seen.codeOrange);
        QVERIFY(seen.parameterOrange);
        QVERIFY2(seen.parameter.contains(QStringLiteral("00009")), qPrintable(seen.parameter));
        // The stream colour (Brown before) is empty after the import, because importing empties
        // the visit's observations.
        QCOMPARE(seen.stream, QString());

        // The source's rows must be identical to the snapshot: import and save wrote nothing to
        // them.
        QCOMPARE(snapshot(source), sourceBefore);
        // Because the weather code was confirmed with leave(), the own row now holds the source's
        // "2". Cloud cover, which the source did not have, keeps its "40".
        QCOMPARE(fxdValue(db, own, QStringLiteral("00041")).toString(), QStringLiteral("2"));
        QCOMPARE(fxdValue(db, own, QStringLiteral("00032")).toString(), QStringLiteral("40"));
        // The emptied stream colour was saved as null on the own sample.
        QVERIFY(db.scalar(QStringLiteral("SELECT sw_color_info FROM qw_sample_sw WHERE qw_sample_id = :id"),
                          {{QStringLiteral("id"), own}})
                    .isNull());
        const RowSet fld = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), own}});
        // The location row exists once, but parm_cd is null: the unconfirmed 00009 from the import
        // was not stored.
        QCOMPARE(fld.count(), 1);
        QCOMPARE(fld.text(0, "parm_form_loc"), QStringLiteral("samplecondparm1"));
        QVERIFY(fld.value(0, "parm_cd").isNull());
    }

    // An import goes by Cancel at once, typed into or not, and by Escape without a question while it is
    // left as it came; once the user has typed into it, Escape asks "Cancel Changes?" and No keeps the
    // form and the typed text.
    void leavingAnImport_data()
    {
        // escape chooses reject() over the btCancelx button; typed chooses whether weather_sky was
        // changed after the import.
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("typed");
        QTest::newRow("Cancel, untouched") << false << false;
        QTest::newRow("Escape, untouched") << true << false;
        QTest::newRow("Cancel, typed") << false << true;
        QTest::newRow("Escape, typed") << true << true;
    }
    void leavingAnImport()
    {
        QFETCH(bool, escape);
        QFETCH(bool, typed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int own = sampletest::addSample(db, 1, sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek")),
                                              QStringLiteral("2024-05-06 09:30:00"));
        const int source = sampletest::addSample(db, 1, sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Hollin Creek")),
                                                 QStringLiteral("2024-04-02 11:00:00"));
        addFxd(db, source, QStringLiteral("00041"), QStringLiteral("2"));
        // The first answer is No, so the first "Cancel Changes?" keeps the form open. It switches
        // to Yes further down.
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        bool openAfterNo = false;
        QString keptText;
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            // Registered inside the form handler, because the picker is opened from this form by
            // the import action.
            d.when(QStringLiteral("Tclonectrlform"), [&d](QDialog* picker) {
                d.pick(picker, "cxGrid1", QStringLiteral("Hollin Creek"));
                d.click(picker, "bdCloneBtn");
            });
            if (auto* import = dlg->findChild<QAction*>(QStringLiteral("IMPORTSAMPCOND")))
                import->trigger();
            if (typed)
                d.setField(dlg, "weather_sky", QStringLiteral("Rain"));
            // This local leave shadows the namespace function of the same name; it either rejects
            // the dialog (Escape) or clicks btCancelx.
            const auto leave = [&] { escape ? dlg->reject() : d.click(dlg, "btCancelx"); };
            leave();
            // True only when a question was asked and answered No. For example, Escape after
            // typing keeps the form open with "Rain" in keptText.
            openAfterNo = dlg->isVisible();
            keptText = d.field(dlg, "weather_sky");
            boxes.setAnswer(QMessageBox::Yes);
            // The second attempt runs only if the first kept the form open, and now gets Yes.
            if (dlg->isVisible())
                leave();
            // A fallback so the handler never returns with the dialog still open; the case is
            // recorded as a problem.
            if (dlg->isVisible()) {
                d.problems << QStringLiteral("the form stayed open");
                dlg->done(QDialog::Rejected);
            }
        });
        openConditions(false, own);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        // Only Escape after typing asks a question. It asks twice: once answered No, once Yes,
        // which gives two identical texts. All other cases expect no box.
        const bool asks = typed && escape;
        QCOMPARE(boxes.texts(), asks ? QStringList(2, QStringLiteral("Cancel Changes?")) : QStringList());
        QCOMPARE(openAfterNo, asks);
        if (asks)
            QCOMPARE(keptText, QStringLiteral("Rain"));
        // Nothing was stored: the own sample had no weather code row and still has none, even
        // though the source's "2" was imported.
        QCOMPARE(fxdValue(db, own, QStringLiteral("00041")).toString(), QStringLiteral("<no row>"));
        QVERIFY(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), own}})
                    .isNull());
    }

    // The quick list of a field: the pick fills an empty field or follows its text after a comma,
    // without blanks; a text that would not fit the field's width is refused with a message and the
    // field keeps its text; Cancel changes nothing.
    void quickListAppend_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // A worked case: an empty field takes the pick as it is, with no comma.
        QTest::newRow("empty field takes the pick") << "" << "Clear" << "Clear" << false;
        // The blanks around " Fog " are dropped before the comma is added, which gives "Fog,Rain".
        QTest::newRow("appended after a comma") << " Fog " << "Rain" << "Fog,Rain" << false;
        // 24 characters, plus a comma, plus 5 for "Clear" makes 30, which fits the 30-character
        // width.
        QTest::newRow("exactly the width") << "Mostly cloudy, then sunn" << "Clear" << "Mostly cloudy, then sunn,Clear"
                                           << false;
        // 25 characters plus the comma and 5 makes 31, so the pick is refused and the field keeps
        // its text.
        QTest::newRow("beyond the width") << "Mostly cloudy, then sunny" << "Clear" << "Mostly cloudy, then sunny"
                                          << true;
        // An empty pick makes the list handler click btCancel instead of choosing.
        QTest::newRow("cancel") << "Fog" << "" << "Fog" << false;
    }
    void quickListAppend()
    {
        QFETCH(QString, before);
        QFETCH(QString, pick);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        // A ground-water sample; weather_sky is the field whose quick list is used.
        const int id = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("TgwSampCondForm"), [&](QDialog* dlg) {
            d.setField(dlg, "weather_sky", before);
            // pick is captured by value. The list handler is registered before the button is
            // clicked, because the click opens Tgetcodesform.
            d.when(QStringLiteral("Tgetcodesform"), [&d, pick](QDialog* list) {
                if (pick.isEmpty()) {
                    d.click(list, "btCancel");
                    return;
                }
                d.pick(list, "cxGrid1", pick);
                d.click(list, "btClose");
            });
            // button(0) of the weather_sky ButtonEdit is what opens the quick list.
            if (auto* sky = d.find<brix::ui::ButtonEdit>(dlg, "weather_sky"))
                sky->button(0)->click();
            shown = d.field(dlg, "weather_sky");
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openConditions(true, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, after);
        // A refusal shows exactly one box; every other row shows none.
        QCOMPARE(boxes.texts().size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(boxes.texts().value(0).contains(QStringLiteral("at most 30 characters")));
        // The stored weather is compared with after, trimmed.
        QCOMPARE(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample")).toString(), after.trimmed());
    }

    // A label's mnemonic on the ground-water conditions puts the focus into its own field, an edit
    // with a quick-list button; the letter never lands in the field that had the focus.
    void mnemonicReachesItsField_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("target");
        // Each row types into start, presses Alt with key, and expects target to get the focus.
        // For Alt+T the start is moved to weather_wind_vel, because weather_temp is its own
        // target.
        QTest::newRow("Alt+V") << int(Qt::Key_V) << "weather_temp" << "weather_wind_vel";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << "weather_temp" << "weather_cm";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "weather_wind_vel" << "weather_temp";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << "weather_temp" << "gw_odor";
        QTest::newRow("Alt+K") << int(Qt::Key_K) << "weather_temp" << "weather_sky";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "weather_temp" << "samp_pt_desc";
    }
    void mnemonicReachesItsField()
    {
        QFETCH(int, key);
        QFETCH(QString, start);
        QFETCH(QString, target);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        // Status 5 and a Yes answer let the reject at the end close the form, even if the typed
        // "18" counts as a change.
        const int id = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString focused, startText;
        d.when(QStringLiteral("TgwSampCondForm"), [&](QDialog* dlg) {
            auto* from = d.find<brix::ui::ButtonEdit>(dlg, qPrintable(start));
            if (!from)
                return;
            // The dialog is made active so the key events and QApplication::focusWidget apply to
            // it.
            QApplication::setActiveWindow(dlg);
            from->setFocus(Qt::OtherFocusReason);
            // "18" is typed into the start field first. After the Alt key, startText must still be
            // "18", which proves the mnemonic letter did not land there.
            QTest::keyClicks(from->lineEdit(), QStringLiteral("18"));
            QTest::keyClick(from->lineEdit(), Qt::Key(key), Qt::AltModifier);
            const QWidget* f = QApplication::focusWidget();
            const auto* owner = f ? qobject_cast<const brix::ui::ButtonEdit*>(f->parentWidget()) : nullptr;
            focused = owner ? owner->objectName() : f ? f->objectName() : QStringLiteral("<none>");
            startText = from->text();
            brixtest::keepShot(dlg, QStringLiteral("gw-conditions-") + QTest::currentDataTag());
            dlg->reject();
        });
        openConditions(true, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(focused, target);
        QCOMPARE(startText, QStringLiteral("18"));
    }

    // Every number field of the surface-water conditions takes a number with "." or nothing. Anything
    // else is marked red as it is typed, and Save names the field and the value and stores nothing: the
    // stored value is what the form shows when opened again.
    void numberFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        // The literal "<refused>" in stored marks rows where Save must refuse the value. Blank
        // rows expect an empty stored value, and "7.5" is stored as typed.
        QTest::addColumn<QString>("stored");  // "<refused>": the stored 40 stays
        const QString refused = QStringLiteral("<refused>");
        // 400 characters, so the over-long row tests a value far beyond any field width.
        const QString overLong(400, QLatin1Char('9'));
        const QList<std::pair<QString, QString>> fields{
            {QStringLiteral("p00032"), QStringLiteral("Percent Cloud Cover (00032)")},
            {QStringLiteral("p00035"), QStringLiteral("Wind Speed (00035)")},
            {QStringLiteral("p72053"), QStringLiteral("Days since last rainfall event (72053)")},
            {QStringLiteral("va_sampcondparm1"), QStringLiteral("Sampling Condition, Location in cross section")}};
        for (const auto& [field, name] : fields) {
            // Adds a row tagged "<field> <what>" and fills the field and name columns; each call
            // below adds the typed and stored columns.
            const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s %s", qPrintable(field), what) << field << name; };
            row("comma") << QStringLiteral("3,5") << refused;
            row("letter") << QStringLiteral("12x") << refused;
            row("over-long") << overLong << refused;
            row("blank") << QStringLiteral(" ") << QString();
            row("number") << QStringLiteral("7.5") << QStringLiteral("7.5");
        }
    }
    void numberFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const bool refused = stored == QLatin1String("<refused>");
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // Every number field starts with a stored 40: three fixed parameters plus the fld_va of
        // samplecondparm1. So "the stored 40 stays" can be checked for any field.
        for (const char* parm : {"00032", "00035", "72053"})
            addFxd(db, id, QLatin1String(parm), QStringLiteral("40"));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                               "VALUES (:id, 'samplecondparm1', '00009', 'TAGLN', '40')"),
                {{QStringLiteral("id"), id}});
        // Field names starting with 'p' map to a fixed-parameter code by dropping the 'p'
        // ("p72053" becomes "72053"). va_sampcondparm1 reads fld_va of its location row instead.
        const auto storedValue = [&] {
            if (field.startsWith(QLatin1Char('p')))
                return fxdValue(db, id, field.mid(1)).toString();
            return db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE parm_form_loc = 'samplecondparm1'"))
                .toString();
        };
        brixtest::MessageRecorder boxes;
        Driver d;
        bool marked = false, changedAfterSave = false;
        QString kept, reopened;
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            auto* f = d.find<brix::ui::ButtonEdit>(dlg, qPrintable(field));
            if (!f)
                return;
            // Select all and Delete empty the field key by key before typing, so the red mark is
            // the one set while typing, not one set by setField.
            f->lineEdit()->setFocus(Qt::OtherFocusReason);
            f->lineEdit()->selectAll();
            QTest::keyClick(f->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(f->lineEdit(), typed);
            // Scrolls the field into view before the screenshot is kept under the data tag.
            if (auto* scroll = dlg->findChild<QScrollArea*>())
                scroll->ensureWidgetVisible(f);
            brixtest::keepShot(dlg, QStringLiteral("sw-conditions-") + QTest::currentDataTag());
            // Read before Save, so it reflects only the marking done while typing.
            marked = f->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btSaveReadings");
            kept = f->text();
            changedAfterSave = d.shown(dlg, "EditBtnPanel");
            boxes.setAnswer(QMessageBox::Yes);
            // After a refused save the form is still changed. Cancel with the answer Yes discards
            // the change before Close; an accepted save goes straight to Close.
            if (changedAfterSave)
                d.click(dlg, "btCancelx");
            d.click(dlg, "btClose");
        });
        QCOMPARE(openConditions(false, id), 0);
        // A second handler, registered for the reopening, reads what the form shows from storage.
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            reopened = d.field(dlg, qPrintable(field));
            d.click(dlg, "btClose");
        });
        QCOMPARE(openConditions(false, id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(marked, refused);
        QCOMPARE(changedAfterSave, refused);
        // When refused, the field keeps the raw typed text (for example "3,5"). Otherwise its
        // trimmed text equals the stored value: "7.5", or empty for " ".
        QCOMPARE(refused ? kept : kept.trimmed(), refused ? typed : stored);
        if (refused) {
            // Two boxes: the refusal, then the one answered Yes when Cancel discards the change.
            QCOMPARE(boxes.texts().size(), 2);
            // Only the first 40 typed characters are required in the message, so the 400-character
            // value need not appear in full.
            QVERIFY2(boxes.texts().value(0).contains(name) && boxes.texts().value(0).contains(typed.left(40)),
                     qPrintable(boxes.texts().join("|")));
            QCOMPARE(storedValue(), QStringLiteral("40"));
            QCOMPARE(reopened, QStringLiteral("40"));
            // Status stays 5, because a refused save writes nothing.
            QCOMPARE(processStatus(db, id), 5);
        } else {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(storedValue(), stored);
            QCOMPARE(reopened, stored);
        }
    }

    // A value the earlier Windows release stored with a comma is shown as it stands, marked; Save
    // refuses it by name until it is put right, and it stays stored as it was.
    void storedCommaStaysAndIsMarked()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // A comma value seeded straight into storage, bypassing the form's checks.
        addFxd(db, id, QStringLiteral("00032"), QStringLiteral("3,5"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString shown;
        bool marked = false;
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            shown = d.field(dlg, "p00032");
            auto* f = d.find<brix::ui::ButtonEdit>(dlg, "p00032");
            marked = f && f->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            // An unrelated change, so Save has something valid to store; it must still be refused
            // as a whole.
            d.setField(dlg, "weather_sky", QStringLiteral("Rain"));
            d.click(dlg, "btSaveReadings");
            // reject() with the Yes answer closes the form after the refusal.
            dlg->reject();
        });
        QCOMPARE(openConditions(false, id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, QStringLiteral("3,5"));
        QVERIFY(marked);
        // The refusal names the field and quotes the stored value as it stands.
        QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("Percent Cloud Cover (00032): \"3,5\"")),
                 qPrintable(boxes.texts().join("|")));
        QCOMPARE(fxdValue(db, id, QStringLiteral("00032")).toString(), QStringLiteral("3,5"));
        // The weather typed alongside was not stored either, since nothing is saved while a value
        // is refused.
        QVERIFY(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample")).isNull());
    }

    // Two number fields red at once, as an earlier release stored them: one box names both, and OK
    // takes the user to the first; put right where the focus is, one after the other, the weather typed
    // meanwhile is saved with them.
    void everyRefusedFieldIsNamed()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        // Two bad values are seeded, so one Save meets two refused fields at once.
        addFxd(db, id, QStringLiteral("00035"), QStringLiteral("12,4"));
        addFxd(db, id, QStringLiteral("72053"), QStringLiteral("3x"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList focus;
        bool savedAtLast = false;
        d.when(QStringLiteral("TswSampCondForm"), [&](QDialog* dlg) {
            d.setField(dlg, "weather_sky", QStringLiteral("Rain"));
            // correctWhereRefused is given the save button, the corrections in field order and a
            // screenshot name. It returns the names of the fields that held the focus in turn. The
            // expected results below show the first box naming both fields and the second naming
            // only the one still wrong.
            focus = d.correctWhereRefused(dlg, "btSaveReadings", {QStringLiteral("12.4"), QStringLiteral("3")},
                                          QStringLiteral("sw-conditions-two-refused"));
            // CloseBtnPanel showing means the last save went through and left no pending change.
            savedAtLast = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        QCOMPARE(openConditions(false, id), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(),
                 (QStringList{QStringLiteral("Wind Speed (00035): \"12,4\" is not a number.\n"
                                             "Days since last rainfall event (72053): \"3x\" is not a number.\n"
                                             "Type each number with \".\" as the decimal separator, or leave the field "
                                             "empty.\nNothing was saved."),
                              QStringLiteral("Days since last rainfall event (72053): \"3x\" is not a number.\n"
                                             "Type the number with \".\" as the decimal separator, or leave the field "
                                             "empty.\nNothing was saved.")}));
        // The focus went first to p00035, the first field named, then to p72053.
        QCOMPARE(focus, (QStringList{"p00035", "p72053"}));
        QVERIFY(savedAtLast);
        // The corrected values and the weather typed before the refusals are all stored, and the
        // status moves from 5 to 2.
        QCOMPARE(fxdValue(db, id, QStringLiteral("00035")).toString(), QStringLiteral("12.4"));
        QCOMPARE(fxdValue(db, id, QStringLiteral("72053")).toString(), QStringLiteral("3"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT weather_sky FROM qw_sample")).toString(), QStringLiteral("Rain"));
        QCOMPARE(processStatus(db, id), 2);
    }

    // From the sample header, "Sample Conditions" opens the form of the header's kind on the stored
    // sample; a change saved there is what the form shows when opened again.
    void openedFromHeader_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::newRow("surface water") << false;
        QTest::newRow("ground water") << true;
    }
    void openedFromHeader()
    {
        QFETCH(bool, groundWater);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int other = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Hollin Creek"));
        // A sample of the same kind at another site is added first, so the header's sample is not
        // the only row. The checks then show that only the header's own sample was changed.
        sampletest::addSample(db, groundWater ? 2 : 1, other, QStringLiteral("2024-05-01 08:00:00"));
        const int id = sampletest::addSample(db, groundWater ? 2 : 1, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        HeaderSeen seen;
        const QString formName = groundWater ? QStringLiteral("TgwSampCondForm") : QStringLiteral("TswSampCondForm");
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* header) { headerStep(header, d, formName, seen); });
        // A modifiable copy of the id, since the header entry takes a pointer to the sample.
        int sample = id;
        const int r = groundWater
                          ? sampletest::callHeader<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", &sample, "EDIT")
                          : sampletest::callHeader<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", &sample, "EDIT");
        // -1 is what the header entry returns here after the header's Close.
        QCOMPARE(r, -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(seen.formOpened);
        QVERIFY(seen.shownOnReopen);
        QCOMPARE(seen.afterReopen, QStringLiteral("Rain"));
        const RowSet rows = db.select(QStringLiteral("SELECT qw_sample_id, weather_sky FROM qw_sample ORDER BY qw_sample_id"));
        // Row 0 is the other sample (inserted first), whose weather must stay empty; row 1 must be
        // the header's sample, holding "Rain".
        QCOMPARE(rows.text(0, "weather_sky"), QString());
        QCOMPARE(rows.value(1, "qw_sample_id").toInt(), id);
        QCOMPARE(rows.text(1, "weather_sky"), QStringLiteral("Rain"));
    }
};

// QTEST_MAIN runs every slot of TestConditions, and the moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestConditions)
#include "test_conditions.moc"
