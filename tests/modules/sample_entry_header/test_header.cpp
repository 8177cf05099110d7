// The sample header (Merrowick for surface water, Varnholt for ground water, one source), the outside
// field-readings list (Caddow) and the lake header (Eskelin), each driven through its entry and its
// controls, on a fresh database.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Caddow.h"
#include "common/entries/Eskelin.h"
#include "common/entries/Merrowick.h"
#include "common/entries/Varnholt.h"
#include "common/qwtypes.h"
#include "platform/process.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/longtext.h"
#include "support/mnemonics.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

int callForm(bool groundWater, int* id, const QString& mode)
{
    return groundWater ? sampletest::callHeader<GWQWFORM_t>(QStringLiteral("Varnholt.dll"), "GWQWFORM", id, mode)
                       : sampletest::callHeader<SWQWFORM_t>(QStringLiteral("Merrowick.dll"), "SWQWFORM", id, mode);
}

RowSet sampleRow(const Connection& db, int id)
{
    return db.select(QStringLiteral("SELECT * FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}});
}

const char* const kDetailButtons[] = {"btSampCond", "btSampleCoding", "btQWASR", "btLotNumbers", "btFieldRdngs"};

// Steps that open a dialog of their own run as functions: what they use is in their parameters, not in
// a closure that a finished wait may release while the inner dialog runs.

struct RefusalSeen {
    int statusShown = -1, rowsAfterRefusal = -1, rowsAfterFailure = -1;
    bool saveStillOffered = false, saveOfferedAfterFailure = false;
    QString partyKept;
};

void refusalStep(QDialog* dlg, Driver& d, const Connection& db, RefusalSeen& seen)
{
    if (auto* s = d.find<brix::ui::StatusButton>(dlg, "btyarb_status"))
        seen.statusShown = s->value();
    d.setField(dlg, "sample_initials_tx", QStringLiteral("JK"));
    d.click(dlg, "btSaveReadings");
    seen.rowsAfterRefusal = db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt();
    seen.saveStillOffered = d.shown(dlg, "EditBtnPanel") && d.enabled(dlg, "btSaveReadings");
    seen.partyKept = d.field(dlg, "sample_initials_tx");

    d.chooseSite(QStringLiteral("0100"));
    if (auto* site = d.find<brix::ui::ButtonEdit>(dlg, "site_info"))
        site->button(0)->click();
    db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_sample BEGIN "
                           "SELECT RAISE(ABORT, 'disk refused the row'); END"));
    d.click(dlg, "btSaveReadings");
    seen.rowsAfterFailure = db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt();
    seen.saveOfferedAfterFailure = d.shown(dlg, "EditBtnPanel");
    db.exec(QStringLiteral("DROP TRIGGER refuse"));
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

// What the header stores of a sample, for comparing before and after a save.
QStringList headerTexts(const Connection& db, int id)
{
    const RowSet row = db.select(QStringLiteral("SELECT FieldID, sample_initials_tx, SampProjAct, SampProjName, "
                                                "yarb_samp_cm_tx, fld_obs_cm_tx, ProcessStatus, sample_start_dt "
                                                "FROM qw_sample WHERE qw_sample_id = :id"),
                                 {{QStringLiteral("id"), id}});
    QStringList texts;
    for (int c = 0; c < 8; ++c)
        texts << row.value(0, c).toString();
    return texts;
}

struct UnfitSeen {
    QStringList storedAfterSave;
    QString commentKept;
    bool saveStillOffered = false, commentRed = false, accountRed = false, commentRedBeforeSave = false;
};

// Puts `text` into the comment the way a paste does (a TAB or a line break cannot be typed into it),
// chooses the project named "Hostile" when asked to, and saves.
void unfitStep(QDialog* dlg, Driver& d, const Connection& db, int id, const QString& comment, bool pickProject,
               const QString& party, UnfitSeen& seen)
{
    if (pickProject) {
        d.chooseProject(QStringLiteral("Hostile"));
        if (auto* account = d.find<brix::ui::ButtonEdit>(dlg, "samp_proj_acct_num"))
            account->button(0)->click();
    }
    if (!party.isEmpty()) {
        d.setField(dlg, "sample_initials_tx", party);
        d.setField(dlg, "field_id", party);
    }
    auto* cm = d.find<brix::ui::ButtonEdit>(dlg, "yarb_samp_cm_tx");
    if (cm && !comment.isNull()) {
        cm->lineEdit()->selectAll();
        cm->lineEdit()->insert(comment);
    }
    const QColor red(brix::ui::winColor(brix::ui::colors::Red));
    seen.commentRedBeforeSave = cm && cm->color() == red;
    d.click(dlg, "btSaveReadings");
    seen.storedAfterSave = headerTexts(db, id);
    seen.saveStillOffered = d.shown(dlg, "EditBtnPanel");
    seen.commentKept = d.field(dlg, "yarb_samp_cm_tx");
    seen.commentRed = cm && cm->color() == red;
    if (auto* account = d.find<brix::ui::ButtonEdit>(dlg, "samp_proj_acct_num"))
        seen.accountRed = account->color() == red;
    if (seen.saveStillOffered)
        d.click(dlg, "btCancelx");
    d.click(dlg, "btClose");
}

struct KeyboardSeen {
    QString afterTabFromSite, afterTabFromProject, site, account;
};

// A key pressed in `w` of the active form, as the user types it.
void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, key, mods);
}

QString focusName()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

// Site and project chosen without the mouse: F4 in the site field, Tab from the project field to its
// button and Space on it, then Save.
void keyboardStep(QDialog* dlg, Driver& d, KeyboardSeen& seen)
{
    auto* site = d.find<brix::ui::ButtonEdit>(dlg, "site_info");
    auto* account = d.find<brix::ui::ButtonEdit>(dlg, "samp_proj_acct_num");
    if (!site || !account)
        return;
    press(site->lineEdit(), Qt::Key_Tab);
    seen.afterTabFromSite = focusName();
    brixtest::keepShot(dlg, QStringLiteral("header-site-button-") + QTest::currentDataTag());
    d.chooseSite(QStringLiteral("0200"));
    press(site->lineEdit(), Qt::Key_F4);
    seen.site = site->text();
    press(account->lineEdit(), Qt::Key_Tab);
    seen.afterTabFromProject = focusName();
    d.chooseProject(QStringLiteral("Fennick Basin"));
    if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, Qt::Key_Space);
    seen.account = account->text();
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

struct ReadingsSeen {
    QStringList locations, valuesBefore, valuesAfter, statusAfter;
    bool formOpened = false, listBack = false;
};

void readingsStep(QDialog* dlg, Driver& d, bool ambrith, ReadingsSeen& seen)
{
    seen.locations = d.column(dlg, "readings", QStringLiteral("Location"));
    seen.valuesBefore = d.column(dlg, "readings", QStringLiteral("Value"));
    d.pick(dlg, "readings", QStringLiteral("gwphfldparm1"));
    d.when(QStringLiteral("Tfldvalueform"), [&d](QDialog* edit) {
        d.type(edit, "fld_va", QStringLiteral(" 7.4 "));
        d.click(edit, "btSave");
    });
    d.click(dlg, "btEnterValue");
    seen.valuesAfter = d.column(dlg, "readings", QStringLiteral("Value"));
    seen.statusAfter = d.column(dlg, "readings", QStringLiteral("Status"));
    // The pH family's own form, when its library is there; otherwise the dispatcher's message.
    if (ambrith)
        d.when(QStringLiteral("Tqw_phform"), [&seen](QDialog* form) {
            seen.formOpened = true;
            form->reject();
        });
    d.click(dlg, "btOpenForm");
    seen.listBack = dlg->isVisible();
    d.click(dlg, "btClose");
}

void lakeStep(QDialog* dlg, Driver& d, const Connection& db, const QStringList& start, int& rowsWithoutSite)
{
    d.type(dlg, "sample_start_dt", start.value(0));
    d.type(dlg, "sample_start_dt_time", start.value(1));
    if (auto* cm = d.find<QPlainTextEdit>(dlg, "yarb_samp_cm_tx"))
        cm->setPlainText(QStringLiteral("Calm, clear"));
    d.click(dlg, "btSave");
    rowsWithoutSite = db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt();
    d.chooseSite(QStringLiteral("0300"));
    d.click(dlg, "btSiteSearch");
    d.click(dlg, "btSave");
}

// A ground-water sample of the "GW DEFAULT" map at the site, status 3, with the water temperature `reading`
// stored at its first field location.
int gwSampleWithTemperature(const Connection& db, int site, const QString& reading)
{
    const int map = sampletest::mapId(db, QStringLiteral("GW DEFAULT"));
    const int id = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), 3, map);
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                           "VALUES (:id, 'gwwtfldparm1', '00010', :va)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("va"), reading}});
    return id;
}

}  // namespace

class TestHeader : public QObject {
    Q_OBJECT

private slots:
    // NEW: site search, template, then the form; the detail buttons wait for the first save, which
    // writes the whole row with one INSERT (no second write) with the kind's type and status 1; a start
    // date without a time is stored at midnight and the time field then shows it. A detail library
    // that cannot be loaded says so and the header comes back.
    void newSampleFirstSave_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<QString>("mapName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("typeCode");
        QTest::newRow("surface water") << false << "SW DEFAULT" << "BRIX SWQW 7.0" << 1;
        QTest::newRow("ground water") << true << "GW DEFAULT" << "BRIX GWQW 7.0" << 2;
    }
    void newSampleFirstSave()
    {
        QFETCH(bool, groundWater);
        QFETCH(QString, mapName);
        QFETCH(QString, caption);
        QFETCH(int, typeCode);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"), QStringLiteral("BC-1"));
        // Counts every later write of a sample row.
        db.exec(QStringLiteral("CREATE TRIGGER count_updates AFTER UPDATE ON qw_sample BEGIN "
                               "INSERT INTO scratch (va) VALUES (NEW.qw_sample_id); END"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.chooseSite(QStringLiteral("0100"));
        d.chooseTemplate(mapName);
        QString title, fieldId, timeAfterSave;
        bool detailsBefore = true, detailsAfter = false, closeShownAfter = false, shownAgain = false;
        int updatesBySave = -1;
        QStringList boxesAfterSave;
        // The sampling-conditions form comes up when its library is there; otherwise its load message.
        const bool brackwen = !brix::resolveLibraryFile(QStringLiteral("Brackwen")).isEmpty();
        bool conditionsOpened = false;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            title = dlg->windowTitle();
            fieldId = d.field(dlg, "field_id");
            for (const char* b : kDetailButtons)
                detailsBefore = detailsBefore && d.enabled(dlg, b);
            d.setField(dlg, "sample_start_dt", QStringLiteral("03/04/2024"));
            d.click(dlg, "btSaveReadings");
            boxesAfterSave = boxes.texts();
            updatesBySave = db.scalar(QStringLiteral("SELECT count(*) FROM scratch")).toInt();
            timeAfterSave = d.field(dlg, "sample_start_dt_time");
            detailsAfter = true;
            for (const char* b : kDetailButtons)
                detailsAfter = detailsAfter && d.enabled(dlg, b);
            closeShownAfter = d.shown(dlg, "CloseBtnPanel") && !d.shown(dlg, "EditBtnPanel");
            if (brackwen)
                d.when(groundWater ? QStringLiteral("TgwSampCondForm") : QStringLiteral("TswSampCondForm"),
                       [&conditionsOpened](QDialog* form) {
                           conditionsOpened = true;
                           form->reject();
                       });
            d.click(dlg, "btSampCond");
            shownAgain = dlg->isVisible();
            d.click(dlg, "btClose");
        });
        int id = 0;
        QCOMPARE(callForm(groundWater, &id, QStringLiteral("NEW")), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(id, -10);
        QCOMPARE(title, caption);
        QCOMPARE(fieldId, QStringLiteral("BC-1"));
        QVERIFY(!detailsBefore);
        QCOMPARE(boxesAfterSave, QStringList());
        QCOMPARE(updatesBySave, 0);
        QVERIFY(detailsAfter);
        QVERIFY(closeShownAfter);
        QCOMPARE(timeAfterSave, QStringLiteral("00:00"));
        QCOMPARE(conditionsOpened, brackwen);
        QCOMPARE(boxes.texts(), brackwen ? QStringList() : QStringList{QStringLiteral("Unable to Load Brackwen DLL")});
        QVERIFY(shownAgain);

        const RowSet rows = db.select(QStringLiteral("SELECT * FROM qw_sample"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.value(0, "qw_samp_ty_cd").toInt(), typeCode);
        QCOMPARE(rows.value(0, "upload_yarb_fg").toInt(), -1);
        QCOMPARE(rows.value(0, "ProcessStatus").toInt(), 1);
        QCOMPARE(rows.value(0, "site_id").toInt(), site);
        QCOMPARE(rows.text(0, "FieldID"), QStringLiteral("BC-1"));
        QCOMPARE(rows.value(0, "qw_parm_map_id").toInt(), sampletest::mapId(db, mapName));
        QCOMPARE(rows.text(0, "sample_start_dt"), QStringLiteral("2024-03-04 00:00:00"));
        QVERIFY(rows.value(0, "sample_end_dt").isNull());
        // CLOSE stores the statuses: no medium code yet is an error for the national system.
        QCOMPARE(rows.value(0, "yarb_er_stat_cd").toInt(), int(MSError));
        QCOMPARE(rows.value(0, "zell_er_stat_cd").toInt(), int(MSUnstarted));
    }

    // A new header opens with its empty Sample Date (and a site left unchosen) marked as required, not as
    // an error; Save refuses the empty date and marks it then. Keys reach the fields of the header.
    void newHeaderOpensWithoutErrorColours_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::newRow("surface water") << false;
        QTest::newRow("ground water") << true;
    }
    void newHeaderOpensWithoutErrorColours()
    {
        QFETCH(bool, groundWater);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"), QStringLiteral("BC-1"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.chooseSite(QStringLiteral("0100"));
        d.chooseTemplate(groundWater ? QStringLiteral("GW DEFAULT") : QStringLiteral("SW DEFAULT"));
        const QColor red(brix::ui::winColor(brix::ui::colors::Red));
        bool redAtOpening = true, redAfterSave = false;
        QString observationsKey, accountKey;
        QStringList clashes;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            auto* date = d.find<brix::ui::ButtonEdit>(dlg, "sample_start_dt");
            if (!date)
                return;
            redAtOpening = date->color() == red;
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("header-new-") + QTest::currentDataTag());
            clashes = brixtest::mnemonicClashes(dlg) + brixtest::labelKeyProblems(dlg);
            observationsKey = brixtest::focusAfterAlt(dlg, QKeySequence(QStringLiteral("Alt+V")));
            accountKey = brixtest::focusAfterAlt(dlg, QKeySequence(QStringLiteral("Alt+J")));
            d.click(dlg, "btSaveReadings");
            redAfterSave = date->color() == red;
            d.click(dlg, "btCancelx");
            d.click(dlg, "btClose");
        });
        int id = 0;
        callForm(groundWater, &id, QStringLiteral("NEW"));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(!redAtOpening);
        QVERIFY(redAfterSave);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
        QCOMPARE(observationsKey, QStringLiteral("fld_obs_cm_tx"));
        QCOMPARE(accountKey, QStringLiteral("samp_proj_acct_num"));
    }

    // A new sample without a site would never be listed again: its first save is refused and nothing
    // is written, the status button shows the error, and the entries stay for a second try. A failing
    // INSERT leaves nothing behind either and keeps Save offered; the next Save goes through.
    void firstSaveRefusedWithoutSiteOrWhenTheWriteFails()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.chooseSite(QString());
        d.chooseTemplate(QStringLiteral("SW DEFAULT"));
        RefusalSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) { refusalStep(dlg, d, db, seen); });
        int id = 0;
        QCOMPARE(callForm(false, &id, QStringLiteral("NEW")), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen.statusShown, int(MSError));
        QCOMPARE(seen.rowsAfterRefusal, 0);
        QVERIFY(seen.saveStillOffered);
        QCOMPARE(seen.partyKept, QStringLiteral("JK"));
        QCOMPARE(seen.rowsAfterFailure, 0);
        QVERIFY(seen.saveOfferedAfterFailure);
        QCOMPARE(boxes.texts().value(0), QStringLiteral("ERROR: SAMPLE - NO SITE SELECTED!"));
        QVERIFY(boxes.texts().value(1).contains(QStringLiteral("disk refused the row")));
        QCOMPARE(boxes.texts().size(), 2);
        const RowSet rows = db.select(QStringLiteral("SELECT * FROM qw_sample"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, "sample_initials_tx"), QStringLiteral("JK"));
    }

    // NEW without a template, and EDIT of an id that is not a sample of the build's kind, end with
    // "Action Canceled" and write nothing.
    void actionCanceled()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int gw = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        d.chooseSite(QStringLiteral("0100"));
        d.chooseTemplate(QString());
        int id = 0;
        QCOMPARE(callForm(false, &id, QStringLiteral("NEW")), 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Action Canceled")});
        boxes.messages.clear();
        id = gw;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), 0);
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("ERROR - no record found in database!"),
                                            QStringLiteral("Action Canceled")}));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample")).toInt(), 1);
    }

    // Saving an edited sample: a status the national system has seen (3-6) becomes 2, 1 and 2 stay.
    // While the status is 2 or 3 the sample is locked: the record number shows, the start date takes no
    // typing and the site cannot be searched; otherwise the record field is hidden.
    void editStatusAndLock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("locked");
        QTest::newRow("new stays new") << 1 << 1 << false;
        QTest::newRow("updated stays updated") << 2 << 2 << true;
        QTest::newRow("uploaded") << 3 << 2 << true;
        QTest::newRow("upload error") << 4 << 2 << false;
        QTest::newRow("batch file written") << 5 << 2 << false;
        QTest::newRow("sent by e-mail") << 6 << 2 << false;
    }
    void editStatusAndLock()
    {
        QFETCH(int, status);
        QFETCH(int, saved);
        QFETCH(bool, locked);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"), status);
        db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, YARBDB, YARBRecNumber) "
                               "VALUES (:id, ' ZZWS ', ' 00123 ')"),
                {{QStringLiteral("id"), id0}});
        brixtest::MessageRecorder boxes;
        Driver d;
        bool recordShown = false, startReadOnly = false, siteButton = false;
        QString record, startDate, startTime;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            if (auto* r = d.find<brix::ui::ButtonEdit>(dlg, "yarb_recnum"))
                recordShown = r->isVisibleTo(dlg);
            record = d.field(dlg, "yarb_recnum");
            startDate = d.field(dlg, "sample_start_dt");
            startTime = d.field(dlg, "sample_start_dt_time");
            if (auto* s = d.find<brix::ui::ButtonEdit>(dlg, "sample_start_dt"))
                startReadOnly = s->isReadOnly();
            if (auto* s = d.find<brix::ui::ButtonEdit>(dlg, "site_info"))
                siteButton = s->isButtonVisible(0);
            d.setField(dlg, "sample_initials_tx", QStringLiteral("JK"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(startDate, QStringLiteral("05/06/2024"));
        QCOMPARE(startTime, QStringLiteral("09:30"));
        QCOMPARE(recordShown, locked);
        QCOMPARE(record, locked ? QStringLiteral("ZZWS 00123") : QString());
        QCOMPARE(startReadOnly, locked);
        QCOMPARE(siteButton, !locked);
        const RowSet row = sampleRow(db, id0);
        QCOMPARE(row.value(0, "ProcessStatus").toInt(), saved);
        QCOMPARE(row.text(0, "sample_initials_tx"), QStringLiteral("JK"));
        QCOMPARE(row.text(0, "sample_start_dt"), QStringLiteral("2024-05-06 09:30:00"));
    }

    // How the date and time fields become sample_start_dt and sample_end_dt. A start date alone starts
    // at midnight (the time field then shows 00:00); an end needs both, and the form says so and keeps
    // its entries offered for saving when the end time is missing. A date is read month first as the
    // shared date routine reads it ("7/4/24", "7/4" of this year), a time as free text ("14:05:30" and
    // "2:05 PM" are 14:05); a text that is no date or time is refused before anything is written.
    void startAndEnd_data()
    {
        QTest::addColumn<QStringList>("typed");  // start date, start time, end date, end time
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("startTimeShown");
        QTest::addColumn<QString>("message");
        const QString stored = QStringLiteral("2024-05-06 09:30:00");
        QTest::newRow("start date only") << QStringList{"03/04/2024", "", "", ""} << "2024-03-04 00:00:00" << ""
                                         << "00:00" << "";
        QTest::newRow("start date and time") << QStringList{"03/04/2024", "14:35", "", ""} << "2024-03-04 14:35:00"
                                             << "" << "14:35" << "";
        QTest::newRow("one-digit month, day and hour") << QStringList{"3/4/2024", "7:05", "", ""}
                                                       << "2024-03-04 07:05:00" << "" << "07:05" << "";
        QTest::newRow("end date and time") << QStringList{"03/04/2024", "08:00", "03/05/2024", "16:10"}
                                           << "2024-03-04 08:00:00" << "2024-03-05 16:10:00" << "08:00" << "";
        QTest::newRow("end date without time") << QStringList{"03/04/2024", "08:00", "03/05/2024", ""}
                                               << "2024-03-04 08:00:00" << "" << "08:00"
                                               << "The End Date was not saved: it needs an end time.\n"
                                                  "Enter the end time and save again.";
        QTest::newRow("no start date") << QStringList{"", "", "", ""} << "" << "" << "" << "";
        QTest::newRow("impossible date refused") << QStringList{"13/45/2024", "08:00", "", ""} << stored << ""
                                                 << "08:00"
                                                 << "Sample Date \"13/45/2024\" is not a date (mm/dd/yyyy).\n"
                                                    "Nothing was saved.";
        QTest::newRow("unfinished time refused") << QStringList{"03/04/2024", "8:", "", ""} << stored << ""
                                                 << "8:"
                                                 << "Sample time \"8:\" is not a time (hh:nn).\nNothing was saved.";
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("two-digit year, PM") << QStringList{"7/4/24", "2:05 PM", "", ""} << "2024-07-04 14:05:00" << ""
                                            << "14:05" << "";
        QTest::newRow("no year, seconds") << QStringList{"7/4", "14:05:30", "7/5", "4:10 pm"}
                                          << year + "-07-04 14:05:00" << year + "-07-05 16:10:00" << "14:05" << "";
        QTest::newRow("day first refused") << QStringList{"31/12/2024", "08:00", "", ""} << stored << "" << "08:00"
                                           << "Sample Date \"31/12/2024\" is not a date (mm/dd/yyyy).\n"
                                              "Nothing was saved.";
        QTest::newRow("no such day refused") << QStringList{"02/30/2026", "08:00", "", ""} << stored << "" << "08:00"
                                             << "Sample Date \"02/30/2026\" is not a date (mm/dd/yyyy).\n"
                                                "Nothing was saved.";
        // Digits without their colon get it where a masked field puts it: "152" is "15:2", no time.
        QTest::newRow("time without its colon refused") << QStringList{"03/04/2024", "152", "", ""} << stored << ""
                                                        << "15:2"
                                                        << "Sample time \"15:2\" is not a time (hh:nn).\nNothing was saved.";
    }
    void startAndEnd()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, startTimeShown);
        QFETCH(QString, message);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString timeShown;
        bool saveOffered = false;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            d.setField(dlg, "sample_start_dt", typed[0]);
            d.setField(dlg, "sample_start_dt_time", typed[1]);
            d.setField(dlg, "sample_end_dt", typed[2]);
            d.setField(dlg, "sample_end_dt_time", typed[3]);
            d.click(dlg, "btSaveReadings");
            timeShown = d.field(dlg, "sample_start_dt_time");
            saveOffered = d.shown(dlg, "EditBtnPanel");
            if (saveOffered)
                d.click(dlg, "btCancelx");  // "Cancel Changes?" answered Yes: the stored values come back
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(true, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(timeShown, startTimeShown);
        QCOMPARE(saveOffered, !message.isEmpty());
        QCOMPARE(boxes.texts().value(0), message);
        const RowSet row = sampleRow(db, id0);
        QCOMPARE(row.text(0, "sample_start_dt"), start);
        QCOMPARE(row.text(0, "sample_end_dt"), end);
    }

    // A refused Save names every field it refuses, in the order of the form, and OK takes the user to
    // the first, where the correction is typed; the next Save names what is still wrong, and once all is
    // corrected the sample is saved with every other edit. A time whose date is not (yet) a date is
    // hidden, and is not refused.
    void refusalLeadsToTheField_data()
    {
        QTest::addColumn<QStringList>("typed");  // start date, start time, end date, end time
        QTest::addColumn<QStringList>("said");   // the refusals, one box each
        QTest::addColumn<QStringList>("focused");
        QTest::addColumn<QStringList>("fixes");  // typed, one after each refusal, where the focus is
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QString nothing = QStringLiteral("\nNothing was saved.");
        QTest::newRow("end time") << QStringList{"03/04/2024", "08:00", "03/05/2024", "09:3"}
                                  << QStringList{"End time \"09:3\" is not a time (hh:nn)." + nothing}
                                  << QStringList{"sample_end_dt_time"} << QStringList{"09:30"} << "2024-03-04 08:00:00"
                                  << "2024-03-05 09:30:00";
        QTest::newRow("start date and end time")
            << QStringList{"13/45/2024", "08:00", "03/05/2024", "09:3"}
            << QStringList{"Sample Date \"13/45/2024\" is not a date (mm/dd/yyyy).\nEnd time \"09:3\" is not a time (hh:nn)." +
                               nothing,
                           "End time \"09:3\" is not a time (hh:nn)." + nothing}
            << QStringList{"sample_start_dt", "sample_end_dt_time"} << QStringList{"03/04/2024", "09:30"}
            << "2024-03-04 08:00:00" << "2024-03-05 09:30:00";
        QTest::newRow("time of an unfinished date")
            << QStringList{"03/", "08:0", "", ""}
            << QStringList{"Sample Date \"03/\" is not a date (mm/dd/yyyy)." + nothing,
                           "Sample time \"08:0\" is not a time (hh:nn)." + nothing}
            << QStringList{"sample_start_dt", "sample_start_dt_time"} << QStringList{"03/04/2024", "08:00"}
            << "2024-03-04 08:00:00" << "";
    }
    void refusalLeadsToTheField()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, said);
        QFETCH(QStringList, focused);
        QFETCH(QStringList, fixes);
        QFETCH(QString, start);
        QFETCH(QString, end);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList focus;
        bool savedAtLast = false;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            d.setField(dlg, "sample_initials_tx", QStringLiteral("QX"));
            const char* fields[] = {"sample_start_dt", "sample_start_dt_time", "sample_end_dt", "sample_end_dt_time"};
            for (int i = 0; i < 4; ++i)
                d.setField(dlg, fields[i], typed[i]);
            focus = d.correctWhereRefused(dlg, "btSaveReadings", fixes,
                                          QStringLiteral("header-refused-") + QTest::currentDataTag());
            savedAtLast = d.shown(dlg, "CloseBtnPanel");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), said);
        QCOMPARE(focus, focused);
        QVERIFY(savedAtLast);
        const RowSet row = sampleRow(db, id0);
        QCOMPARE(row.text(0, "sample_start_dt"), start);
        QCOMPARE(row.text(0, "sample_end_dt"), end);
        QCOMPARE(row.text(0, "sample_initials_tx"), QStringLiteral("QX"));
    }

    // Dates and times typed on the keyboard as digits alone get their separators as a masked field's do
    // ("12142026" is 12/14/2026, "0930" is 09:30); typed with the separators they work as before, and a
    // key past the last digit of the form is not taken.
    void datesAndTimesTypedAsDigits_data()
    {
        QTest::addColumn<QStringList>("keys");  // start date, start time, end date, end time
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("digits alone") << QStringList{"12142026", "0930", "12152026", "1610"}
                                      << QStringList{"12/14/2026", "09:30", "12/15/2026", "16:10"}
                                      << "2026-12-14 09:30:00" << "2026-12-15 16:10:00";
        QTest::newRow("with separators") << QStringList{"12/14/2026", "09:30", "", ""}
                                         << QStringList{"12/14/2026", "09:30", "", ""} << "2026-12-14 09:30:00" << "";
        QTest::newRow("one-digit month, day and hour") << QStringList{"3/4/2024", "7:05", "", ""}
                                                       << QStringList{"03/04/2024", "07:05", "", ""}
                                                       << "2024-03-04 07:05:00" << "";
        QTest::newRow("keys past the form not taken") << QStringList{"121420269", "0930555", "", ""}
                                                      << QStringList{"12/14/2026", "09:30", "", ""}
                                                      << "2026-12-14 09:30:00" << "";
        // Typed short, a date or time shows what was taken once the field is left.
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("short forms") << QStringList{"7/4/24", "2:05 PM", "7/5", "16:10"}
                                     << QStringList{"07/04/2024", "14:05", "07/05/" + year, "16:10"}
                                     << "2024-07-04 14:05:00" << year + "-07-05 16:10:00";
        QTest::newRow("seconds") << QStringList{"07/04/2024", "14:05:30", "", ""}
                                 << QStringList{"07/04/2024", "14:05", "", ""} << "2024-07-04 14:05:00" << "";
    }
    void datesAndTimesTypedAsDigits()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        QFETCH(QString, start);
        QFETCH(QString, end);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            // A field shows its fixed form when it is left, which takes the window being the active one.
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            const char* fields[] = {"sample_start_dt", "sample_start_dt_time", "sample_end_dt", "sample_end_dt_time"};
            for (int i = 0; i < 4; ++i)
                d.keys(dlg, fields[i], keys[i]);
            for (const char* f : fields)
                seen << d.field(dlg, f);
            if (QTest::currentDataTag() == QLatin1String("digits alone")) {
                QDir().mkpath(QStringLiteral("/tmp/shots-digits"));
                d.find<QWidget>(dlg, "sample_start_dt")->parentWidget()->grab().save(
                    QStringLiteral("/tmp/shots-digits/sample-header-dates.png"));
            }
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(seen, shown);
        const RowSet row = sampleRow(db, id0);
        QCOMPARE(row.text(0, "sample_start_dt"), start);
        QCOMPARE(row.text(0, "sample_end_dt"), end);
    }

    // The comment and the project account go to the national batch files, which cannot carry a control
    // character or one that Windows-1252 has no byte for: Save refuses them where they were entered,
    // naming the field and the character (all findings in one box), keeps the entries and stores nothing.
    // TAB and line breaks in the comment become blanks in the batch file, so they are kept; accented
    // letters, "½" and "€" have their byte. Party and Field ID never reach a national file.
    void unfitCharactersRefusedOnSave_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<QString>("comment");  // null: not touched
        QTest::addColumn<QString>("account");  // of the project "Hostile" chosen; null: none chosen
        QTest::addColumn<QString>("party");    // typed as Party and Field ID
        QTest::addColumn<QStringList>("refusals");
        const QString cmt = QStringLiteral("FIELD SAMPLE COMMENTS holds %1, which the national batch files cannot "
                                           "carry: remove it.");
        const QString acct = QStringLiteral("Project Account holds %1, which the national batch files cannot carry: "
                                            "choose another project or correct its account.");
        const QString none;
        const auto row = [](const char* name) { return &QTest::newRow(name); };
        *row("CJK in the comment") << false << "Taken 橋の下" << none << none
                                   << QStringList{cmt.arg("\"橋\" (U+6A4B)")};
        *row("NUL in the comment") << true << QString::fromUtf16(u"abc\0def", 7) << none << none
                                   << QStringList{cmt.arg("NUL")};
        *row("bell in the comment") << false << "ring\aring" << none << none << QStringList{cmt.arg("U+0007")};
        *row("vertical tab in the comment") << false << "a\vb" << none << none << QStringList{cmt.arg("U+000B")};
        *row("C1 control in the comment") << false << QString::fromUtf16(u"next\u0085line") << none << none
                                          << QStringList{cmt.arg("U+0085")};
        *row("omega in the comment") << true << "Ω of the flow" << none << none
                                     << QStringList{cmt.arg("\"Ω\" (U+03A9)")};
        *row("not-equal sign in the comment") << false << "pH ≠ 7" << none << none
                                              << QStringList{cmt.arg("\"≠\" (U+2260)")};
        *row("emoji in the comment") << false << "clear 😀" << none << none
                                     << QStringList{cmt.arg("\"😀\" (U+1F600)")};
        *row("first unfit character named") << false << "a≠b日c" << none << none
                                            << QStringList{cmt.arg("\"≠\" (U+2260)")};
        *row("omega in the account") << false << none << "ACCT12Ω" << none
                                     << QStringList{acct.arg("\"Ω\" (U+03A9)")};
        *row("TAB in the account") << true << none << "12\t34" << none << QStringList{acct.arg("TAB")};
        *row("CR in the account") << false << none << "12\r34" << none << QStringList{acct.arg("CR")};
        *row("both fields, one box") << false << "a\001b" << "ACCT日" << none
                                     << QStringList{acct.arg("\"日\" (U+65E5)"), cmt.arg("U+0001")};
        *row("accents, half and euro") << false << "Grüße, ½ l, 3 € per litre" << "ÄÖÜ€½" << none << QStringList();
        *row("line breaks and TAB in the comment") << true << "line one\r\nline two\tend" << none << none
                                                   << QStringList();
        *row("CJK in party and field id") << false << none << none << "橋下" << QStringList();
    }
    void unfitCharactersRefusedOnSave()
    {
        QFETCH(bool, groundWater);
        QFETCH(QString, comment);
        QFETCH(QString, account);
        QFETCH(QString, party);
        QFETCH(QStringList, refusals);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, groundWater ? 2 : 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        db.exec(QStringLiteral("UPDATE qw_sample SET FieldID = 'BC-1', sample_initials_tx = 'AB', SampProjAct = 'OLD1', "
                               "SampProjName = 'Old', yarb_samp_cm_tx = 'stored note', fld_obs_cm_tx = 'calm'"));
        if (!account.isNull())
            db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) "
                                   "VALUES ('Hostile', :a, 'Chief', 0)"),
                    {{QStringLiteral("a"), account}});
        const QStringList before = headerTexts(db, id0);
        brixtest::MessageRecorder boxes;
        Driver d;
        UnfitSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            unfitStep(dlg, d, db, id0, comment, !account.isNull(), party, seen);
        });
        int id = id0;
        QCOMPARE(callForm(groundWater, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        if (!refusals.isEmpty()) {
            QCOMPARE(boxes.texts().value(0), refusals.join(QLatin1Char('\n')) + QStringLiteral("\nNothing was saved."));
            QCOMPARE(seen.storedAfterSave, before);
            QVERIFY(seen.saveStillOffered);
            QCOMPARE(seen.commentKept, comment.isNull() ? QStringLiteral("stored note") : comment);
            QCOMPARE(seen.commentRedBeforeSave, !comment.isNull());  // marked while typed, not only on Save
            QCOMPARE(seen.commentRed, !comment.isNull());
            QCOMPARE(seen.accountRed, !account.isNull());
            return;
        }
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(!seen.saveStillOffered);
        QVERIFY(!seen.commentRed && !seen.commentRedBeforeSave);
        QStringList expected = before;
        if (!party.isNull())
            expected[0] = expected[1] = party;
        if (!account.isNull()) {
            expected[2] = account;
            expected[3] = QStringLiteral("Hostile");
        }
        if (!comment.isNull())
            expected[4] = comment;
        expected[6] = QStringLiteral("2");
        QCOMPARE(seen.storedAfterSave, expected);
    }

    // A comment typed key by key is stored as typed, in the order typed.
    void commentTypedStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two digits") << QStringLiteral("47");
        QTest::newRow("words") << QStringLiteral("Pump 12 at 30 ft");
    }
    void commentTypedStoredAsTyped()
    {
        QFETCH(QString, typed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 2, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        db.exec(QStringLiteral("UPDATE qw_sample SET FieldID = 'BC-1', sample_initials_tx = 'AB'"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            auto* cm = d.find<brix::ui::ButtonEdit>(dlg, "yarb_samp_cm_tx");
            if (!cm)
                return;
            QTest::keyClicks(cm->lineEdit(), typed);
            shown = cm->text();
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(true, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, typed);
        QCOMPARE(headerTexts(db, id0).value(4), typed);
    }

    // The required Site and Project are picked from the keyboard alone, on both kinds of header.
    void pickersFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::newRow("surface water") << false;
        QTest::newRow("ground water") << true;
    }
    void pickersFromTheKeyboard()
    {
        QFETCH(bool, groundWater);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int other = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Hollin Creek"));
        const int id0 = sampletest::addSample(db, groundWater ? 2 : 1, site, QStringLiteral("2024-05-06 09:30:00"), 5);
        db.exec(QStringLiteral("INSERT INTO LU_Project (Name, Account, Chief, favorite) "
                               "VALUES ('Fennick Basin', 'UB1', 'Chief', 0)"));
        brixtest::MessageRecorder boxes;
        Driver d;
        KeyboardSeen seen;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) { keyboardStep(dlg, d, seen); });
        int id = id0;
        callForm(groundWater, &id, QStringLiteral("EDIT"));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(seen.afterTabFromSite, QStringLiteral("btSiteSearch"));
        QCOMPARE(seen.afterTabFromProject, QStringLiteral("btProject"));
        QVERIFY2(seen.site.contains(QStringLiteral("Hollin Creek")), qPrintable(seen.site));
        QCOMPARE(seen.account, QStringLiteral("UB1 (Fennick Basin)"));
        const RowSet row = sampleRow(db, id0);
        QCOMPARE(row.value(0, "site_id").toInt(), other);
        QCOMPARE(row.text(0, "SampProjAct"), QStringLiteral("UB1"));
    }

    // Cancel on an edited sample asks first (Enter answering No): No keeps the entries and the changed state, Yes shows the
    // stored values again.
    void cancelEdit()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"));
        db.exec(QStringLiteral("UPDATE qw_sample SET sample_initials_tx = 'AB'"));
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QString afterNo, afterYes;
        bool changedAfterNo = false, changedAfterYes = true;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            d.setField(dlg, "sample_initials_tx", QStringLiteral("XY"));
            d.click(dlg, "btCancelx");
            afterNo = d.field(dlg, "sample_initials_tx");
            changedAfterNo = d.shown(dlg, "EditBtnPanel");
            boxes.setAnswer(QMessageBox::Yes);
            d.click(dlg, "btCancelx");
            afterYes = d.field(dlg, "sample_initials_tx");
            changedAfterYes = d.shown(dlg, "EditBtnPanel");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Cancel Changes?"), QStringLiteral("Cancel Changes?")}));
        QCOMPARE(boxes.messages.first().defaultButton, QMessageBox::No);  // Enter keeps the edit
        QCOMPARE(afterNo, QStringLiteral("XY"));
        QVERIFY(changedAfterNo);
        QCOMPARE(afterYes, QStringLiteral("AB"));
        QVERIFY(!changedAfterYes);
        QCOMPARE(sampleRow(db, id0).text(0, "sample_initials_tx"), QStringLiteral("AB"));
    }

    // The red national status says why it is red when pressed, also when the stored header itself is
    // complete (the medium code is checked by the form), and the button keeps its hint.
    void redStatusSaysWhy()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, 1, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        int shown = -1;
        QString hintBefore, hintAfter;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            if (auto* s = d.find<brix::ui::StatusButton>(dlg, "btyarb_status")) {
                shown = s->shownGlyph();
                hintBefore = s->hint();
                if (s->button(shown))
                    s->button(shown)->click();
                hintAfter = s->hint();
            }
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(false, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(shown, int(MSError));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ERROR: Medium Code is blank!")});
        QCOMPARE(hintBefore, QStringLiteral("ERROR! - press button for more info"));
        QCOMPARE(hintAfter, hintBefore);
    }

    // Tab crosses the header from the site to the last button and comes back round (Shift+Tab the other way), reaching every
    // control on the way: with CLOSE and the status buttons shown, and with Save and Cancel after an edit.
    void tabCrossesTheForm_data()
    {
        QTest::addColumn<bool>("groundWater");
        QTest::addColumn<bool>("changed");
        QTest::newRow("surface water, unchanged") << false << false;
        QTest::newRow("surface water, changed") << false << true;
        QTest::newRow("ground water, unchanged") << true << false;
    }
    void tabCrossesTheForm()
    {
        QFETCH(bool, groundWater);
        QFETCH(bool, changed);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id0 = sampletest::addSample(db, groundWater ? 2 : 1, site, QStringLiteral("2024-05-06 09:30:00"));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList problems;
        d.when(QStringLiteral("Tqw_samp_form"), [&](QDialog* dlg) {
            if (changed)
                d.setField(dlg, "sample_initials_tx", QStringLiteral("JK"));
            brixtest::keepShot(dlg, QStringLiteral("header-tab-") + QTest::currentDataTag());
            problems = brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "site_info"));
            problems += brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "site_info"), brixtest::TabWay::Backwards);
            problems += brixtest::readingOrderProblems(dlg);
            if (changed)
                d.click(dlg, "btCancelx");
            d.click(dlg, "btClose");
        });
        int id = id0;
        QCOMPARE(callForm(groundWater, &id, QStringLiteral("EDIT")), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // The field-readings list shows the field-result locations of the sample's map with what is stored
    // there; a value entered on a row is stored at its location and puts an uploaded sample back to
    // "updated"; a row opens its family's form through the dispatcher (or says the library is missing).
    void fieldReadings()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = gwSampleWithTemperature(db, site, QStringLiteral("11.5"));
        const bool ambrith = !brix::resolveLibraryFile(QStringLiteral("Ambrith")).isEmpty();
        brixtest::MessageRecorder boxes;
        Driver d;
        ReadingsSeen seen;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* dlg) { readingsStep(dlg, d, ambrith, seen); });
        const brix::Library lib(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
        const auto entry = lib.entry<gwqwfldparm_t>("gwqwfldparm");
        QVERIFY(entry);
        entry(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(seen.locations, QStringList({"gwwtfldparm1", "gwscfldparm1", "gwphfldparm1", "gwdofldparm1", "gwturfldparm1",
                                         "gwbpfldparm1", "gwalkfldparm1", "gwbcarbfldparm1", "gwcarbfldparm1",
                                         "gwslsnffldparm1", "gwmbfldparm1", "gwmbfldparm2", "gwmbfldparm3", "tobrin",
                                         "wlparm2"}));
        QCOMPARE(seen.valuesBefore.value(0), QStringLiteral("11.5"));
        QCOMPARE(seen.valuesBefore.value(2), QString());
        QCOMPARE(seen.valuesAfter.value(2), QStringLiteral("7.4"));
        QCOMPARE(seen.statusAfter.value(2), QStringLiteral("Entered"));
        QCOMPARE(seen.statusAfter.value(3), QStringLiteral("Not entered"));
        QVERIFY(seen.listBack);
        QCOMPARE(seen.formOpened, ambrith);
        // The pH form works out a final value of its own here (the value typed in the list has no readings
        // behind it); that is no edit of the user's, so leaving it asks nothing and stores nothing.
        QCOMPARE(boxes.texts(), ambrith ? QStringList{} : QStringList{QStringLiteral("Unable to Load library Ambrith")});
        const RowSet stored = db.select(
            QStringLiteral("SELECT * FROM qw_sample_fldparm WHERE qw_sample_id = :id AND parm_form_loc = 'gwphfldparm1'"),
            {{QStringLiteral("id"), id}});
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.text(0, "fld_va"), QStringLiteral("7.4"));
        QCOMPARE(stored.text(0, "parm_cd"), QStringLiteral("00400"));
        QCOMPARE(stored.text(0, "parm_fam_cd"), QStringLiteral("ph"));
        QCOMPARE(stored.value(0, "site_id").toInt(), site);
        QCOMPARE(sampleRow(db, id).value(0, "ProcessStatus").toInt(), 2);
    }

    // With the locations of the sample's map listed, Tab crosses the field-readings list to its last
    // button and round, both ways: the list lets Tab go at once, its arrow keys move inside.
    void fieldReadingsTabLeavesTheList()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = gwSampleWithTemperature(db, site, QStringLiteral("11.5"));
        Driver d;
        QStringList problems;
        int rows = 0;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* dlg) {
            if (auto* view = d.find<QTableView>(dlg, "readings")) {
                rows = view->model()->rowCount();
                problems = brixtest::tabWalkProblems(dlg, view);
                problems += brixtest::tabWalkProblems(dlg, view, brixtest::TabWay::Backwards);
            }
            dlg->reject();
        });
        const brix::Library lib(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
        const auto entry = lib.entry<gwqwfldparm_t>("gwqwfldparm");
        QVERIFY(entry);
        entry(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(rows > 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // One long parameter name or family description neither widens the field-readings list nor its
    // column: it elides, its whole text the cell's tooltip, and the parameter takes the spare width.
    void fieldReadingsLongTextKeepsTheWidth_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("parameter");
        QTest::newRow("long parameter name") << "Temperature" << brixtest::veryLongText(QStringLiteral("Temperature, water"));
        QTest::newRow("long family description") << brixtest::veryLongText(QStringLiteral("Extra family")) << "Extra";
    }
    void fieldReadingsLongTextKeepsTheWidth()
    {
        QFETCH(QString, family);
        QFETCH(QString, parameter);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = gwSampleWithTemperature(db, site, QStringLiteral("11.5"));
        db.exec(QStringLiteral("INSERT INTO FAM_CD (parm_fam_cd, parm_fam_cd_desc) VALUES ('zzx', :d)"), {{QStringLiteral("d"), family}});
        db.exec(QStringLiteral("INSERT INTO parm (parm_cd, parm_nm) VALUES ('99991', :n)"), {{QStringLiteral("n"), parameter}});
        db.exec(QStringLiteral("INSERT INTO qw_parm_map_detail (qw_parm_map_id, parm_form_loc, parm_fam_cd, default_parm_cd) "
                               "VALUES (:m, 'gwzzxfldparm1', 'zzx', '99991')"),
                {{QStringLiteral("m"), sampletest::mapId(db, QStringLiteral("GW DEFAULT"))}});
        const QString longText = family.size() > parameter.size() ? family : parameter;
        Driver d;
        QStringList problems;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* dlg) {
            QApplication::processEvents();
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wide2-readings-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            problems << brixtest::openingSizeProblems(dlg)
                     << brixtest::longCellProblems(d.find<QTableView>(dlg, "readings"), longText, QStringLiteral("Parameter"));
            dlg->reject();
        });
        const brix::Library lib(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
        const auto entry = lib.entry<gwqwfldparm_t>("gwqwfldparm");
        QVERIFY(entry);
        entry(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // A reading that holds no number ("." is the one decimal separator) is never listed as entered: a
    // typed "3,5" is refused on Save and nothing is stored, and one stored so by an earlier release
    // shows as an error, not with the green tick.
    void readingWithoutNumberIsNotEntered()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Creek"));
        const int id = gwSampleWithTemperature(db, site, QStringLiteral("11,5"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList statusBefore, statusAfter;
        bool editStayed = false;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* dlg) {
            statusBefore = d.column(dlg, "readings", QStringLiteral("Status"));
            d.pick(dlg, "readings", QStringLiteral("gwphfldparm1"));
            d.when(QStringLiteral("Tfldvalueform"), [&](QDialog* edit) {
                d.type(edit, "fld_va", QStringLiteral("3,5"));
                d.click(edit, "btSave");
                editStayed = edit->isVisible();
                d.type(edit, "fld_va", QString());
                d.click(edit, "btCancel");
            });
            d.click(dlg, "btEnterValue");
            statusAfter = d.column(dlg, "readings", QStringLiteral("Status"));
            d.click(dlg, "btClose");
        });
        const brix::Library lib(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
        const auto entry = lib.entry<gwqwfldparm_t>("gwqwfldparm");
        QVERIFY(entry);
        entry(id, cedit);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(statusBefore.value(0) != QStringLiteral("Entered"));
        QVERIFY(editStayed);
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("number")), qPrintable(boxes.texts().join("; ")));
        QCOMPARE(statusAfter.value(2), QStringLiteral("Not entered"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                                          "AND parm_form_loc = 'gwphfldparm1'"),
                           {{QStringLiteral("id"), id}})
                     .toInt(),
                 0);
    }

    // The lake header stores a type-5 sample with its site, start and comments, and refuses one
    // without a site. Its start is typed as in the other headers: the date month first, the time as
    // free text.
    void lakeSample_data()
    {
        QTest::addColumn<QStringList>("start");  // date, time
        QTest::newRow("whole") << QStringList{"07/08/2024", "10:15"};
        QTest::newRow("two-digit year, AM") << QStringList{"7/8/24", "10:15 AM"};
        QTest::newRow("seconds") << QStringList{"7/8/2024", "10:15:40"};
    }
    void lakeSample()
    {
        QFETCH(QStringList, start);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int site = sampletest::addSite(db, QStringLiteral("0300"), QStringLiteral("Mirrow Lake"), QStringLiteral("RL"));
        brixtest::MessageRecorder boxes;
        Driver d;
        int rowsWithoutSite = -1;
        d.when(QStringLiteral("Tlakesampform"), [&](QDialog* dlg) { lakeStep(dlg, d, db, start, rowsWithoutSite); });
        int id = 0;
        QCOMPARE(sampletest::callHeader<EskelinFORM_t>(QStringLiteral("Eskelin.dll"), "EskelinFORM", &id, QStringLiteral("NEW")),
                 -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(rowsWithoutSite, 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("ERROR: SAMPLE - NO SITE SELECTED!")});
        const RowSet rows = db.select(QStringLiteral("SELECT * FROM qw_sample"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.value(0, "qw_samp_ty_cd").toInt(), 5);
        QCOMPARE(rows.value(0, "ProcessStatus").toInt(), 1);
        QCOMPARE(rows.value(0, "site_id").toInt(), site);
        QCOMPARE(rows.text(0, "FieldID"), QStringLiteral("RL"));
        QCOMPARE(rows.text(0, "sample_start_dt"), QStringLiteral("2024-07-08 10:15:00"));
        QCOMPARE(rows.text(0, "yarb_samp_cm_tx"), QStringLiteral("Calm, clear"));
    }
};

QTEST_MAIN(TestHeader)
#include "test_header.moc"
