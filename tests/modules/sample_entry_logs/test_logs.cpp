// The subsample logs of Dulvaine, driven through their entries and controls on a fresh database: the
// well-purge log of a ground-water sample and the cross-section log of a surface-water sample.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Dulvaine.h"
#include "common/qwtypes.h"
#include "platform/ini/inifile.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using brix::db::Connection;
using brix::db::RowSet;
using sampletest::Driver;

namespace {

int openLog(bool crossSection, int id, clonemodetype mode = cedit)
{
    const brix::Library lib(QStringLiteral("Dulvaine.dll"), QStringLiteral("Unable to Load Dulvaine DLL"));
    const auto fn = lib.entry<do_gwwellpurge_t>(crossSection ? "do_swxsect" : "do_gwwellpurge");
    return fn ? fn(id, mode) : 1234;
}

// The database a test starts from: the site "0100" Bear Creek with one sample of `type` on it (1 surface
// water, 2 ground water), started 2024-05-06 09:30; WithSubsample gives the sample its (empty)
// qw_subsample row, as of a log saved before.
struct LogDb {
    enum Subsample { NoSubsample, WithSubsample };
    brixtest::TempProgram program;
    Connection db;
    int site = 0;
    int parent = 0;

    bool open(int type, Subsample subsample = NoSubsample, int status = 1)
    {
        if (!program.makeDatabase())
            return false;
        db = program.db();
        site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Bear Creek"));
        parent = sampletest::addSample(db, type, site, QStringLiteral("2024-05-06 09:30:00"), status);
        if (subsample == WithSubsample)
            db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id) VALUES (:id)"), {{QStringLiteral("id"), parent}});
        return true;
    }
};

// The grid of a log, its columns found by their captions as the user reads them.
struct Grid {
    QTableView* view = nullptr;
    QAbstractItemModel* m = nullptr;

    explicit Grid(QDialog* dlg) : view(dlg->findChild<QTableView*>(QStringLiteral("subsamplegrid")))
    {
        m = view ? view->model() : nullptr;
    }
    int rows() const { return m ? m->rowCount() : 0; }
    int col(const QString& captionStart) const
    {
        for (int c = 0; m && c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().startsWith(captionStart))
                return c;
        return -1;
    }
    QString caption(int c) const { return m->headerData(c, Qt::Horizontal).toString(); }
    QString cell(int row, const QString& caption) const { return m->index(row, col(caption)).data().toString(); }
    bool set(int row, const QString& caption, const QString& text)
    {
        return m->setData(m->index(row, col(caption)), text, Qt::EditRole);
    }
    void tick(int row, bool on) { m->setData(m->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole); }
    // Presses the delete button of a row as the user does, with a click in its cell.
    void pressDelete(int row)
    {
        const QModelIndex cell = m->index(row, m->columnCount() - 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QCoreApplication::processEvents();
    }
    // Types `keys` over the TIME cell of the first row as the keyboard does and ends with Enter. Returns
    // what the cell's editor showed before Enter; false when the cell opened no editor.
    bool typeTime(const QString& keys, QString* inEditor = nullptr) const
    {
        const QModelIndex cell = m->index(0, col(QStringLiteral("TIME")));
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, keys);
        if (inEditor)
            *inEditor = editor->text();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        return true;
    }
    bool markedRed(int row, const QString& caption) const
    {
        return m->index(row, col(caption)).data(Qt::BackgroundRole).value<QColor>() == QColor(brix::ui::winColor(brix::ui::colors::Red));
    }
    int rowAt(const QString& time) const
    {
        for (int r = 0; r < rows(); ++r)
            if (cell(r, QStringLiteral("TIME")) == time)
                return r;
        return -1;
    }
};

struct Reading {
    QString time, ph, level;
    bool use = true;
};

// NEW, the reading's time and values, Save. Returns the time NEW offered, or "" when NEW was not offered
// or its row's time repeated another row's.
QString addReading(QDialog* dlg, Driver& d, const Reading& r)
{
    if (!d.enabled(dlg, "btnewitem"))
        return QString();
    d.click(dlg, "btnewitem");
    Grid g(dlg);
    const int row = g.rows() - 1;
    const QString offered = g.cell(row, QStringLiteral("TIME"));
    for (int other = 0; other < row; ++other)
        if (g.cell(other, QStringLiteral("TIME")) == offered)
            return QString();
    if (d.enabled(dlg, "btnewitem"))
        return QString();  // the next NEW waits for Save or Cancel
    if (!r.time.isEmpty())
        g.set(row, QStringLiteral("TIME"), r.time);
    if (!r.ph.isEmpty())
        g.set(row, QStringLiteral("pH"), r.ph);
    if (!r.level.isEmpty())
        g.set(row, QStringLiteral("water Level"), r.level);
    if (!r.use)
        g.tick(row, false);
    d.click(dlg, "btSaveReadings");
    return offered;
}

RowSet readingSamples(const Connection& db, const QString& table)
{
    return db.select(QStringLiteral("SELECT r.*, s.qw_samp_ty_cd, s.site_id, s.sample_start_dt, s.medium_cd, s.samp_type_cd, "
                                    "s.upload_yarb_fg AS sample_upload, s.yarb_er_stat_cd FROM %1 r LEFT JOIN qw_sample s "
                                    "ON r.qw_sample_id = s.qw_sample_id ORDER BY s.sample_start_dt")
                         .arg(table));
}

int count(const Connection& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

struct PurgeSeen {
    bool savedOfferedFirst = false, newBeforeFirstSave = true, newAfterFirstSave = false;
    QStringList offered;
    QList<qlonglong> samplesBefore, samplesAfter;
    QStringList timesShown;
};

void purgeStep(QDialog* dlg, Driver& d, const Connection& db, PurgeSeen& seen)
{
    seen.savedOfferedFirst = d.shown(dlg, "editBtnPanel") && !d.shown(dlg, "CloseBtnPanel");
    seen.newBeforeFirstSave = d.enabled(dlg, "btnewitem");
    d.click(dlg, "btSaveReadings");
    seen.newAfterFirstSave = d.enabled(dlg, "btnewitem") && d.shown(dlg, "CloseBtnPanel");
    for (const Reading& r : {Reading{"10:15", "7.1", "12.5"}, Reading{"10:45", "7.50", "13"}, Reading{"11:05", "9.9", "", false}})
        seen.offered << addReading(dlg, d, r);
    const RowSet before = readingSamples(db, QStringLiteral("qw_subsample_gw"));
    for (int r = 0; r < before.count(); ++r)
        seen.samplesBefore << before.value(r, "qw_sample_id").toLongLong();
    // The first reading moves to an earlier time: it keeps its reading sample.
    Grid g(dlg);
    g.set(g.rowAt(QStringLiteral("10:15")), QStringLiteral("TIME"), QStringLiteral("8:05"));
    d.click(dlg, "btSaveReadings");
    const RowSet after = readingSamples(db, QStringLiteral("qw_subsample_gw"));
    for (int r = 0; r < after.count(); ++r)
        seen.samplesAfter << after.value(r, "qw_sample_id").toLongLong();
    Grid shown(dlg);
    for (int r = 0; r < shown.rows(); ++r)
        seen.timesShown << shown.cell(r, QStringLiteral("TIME"));
    d.click(dlg, "btClose");
}

void deleteAllStep(QDialog* dlg, Driver& d, int& rowsBefore, int& rowsAfterDelete)
{
    Grid g(dlg);
    rowsBefore = g.rows();
    while (g.rows() > 0) {
        const int n = g.rows();
        g.pressDelete(0);
        if (g.rows() == n)
            break;
    }
    rowsAfterDelete = g.rows();
    d.click(dlg, "btSaveReadings");
    d.click(dlg, "btClose");
}

struct BankSeen {
    QString captionAfterChoice, bankOnReopen, captionOnReopen;
};

void bankFirstStep(QDialog* dlg, Driver& d, const QString& bank, BankSeen& seen)
{
    if (auto* box = d.find<QComboBox>(dlg, "cbBank"))
        box->setCurrentText(bank);
    seen.captionAfterChoice = Grid(dlg).caption(Grid(dlg).col(QStringLiteral("ft From")));
    d.click(dlg, "btSaveReadings");
    addReading(dlg, d, Reading{"09:40", "7.2", ""});
    d.click(dlg, "btClose");
}

void bankSecondStep(QDialog* dlg, Driver& d, BankSeen& seen)
{
    if (auto* box = d.find<QComboBox>(dlg, "cbBank"))
        seen.bankOnReopen = box->currentText();
    seen.captionOnReopen = Grid(dlg).caption(Grid(dlg).col(QStringLiteral("ft From")));
    addReading(dlg, d, Reading{"09:55", "7.4", ""});
    d.click(dlg, "btClose");
}

}  // namespace

class TestLogs : public QObject {
    Q_OBJECT

private slots:
    // A sample without a log opens with Save and Cancel and offers NEW only after the first Save. Each
    // reading is a type-4 sample on the parent's site and day at the reading's time; a time edited later
    // keeps the same reading sample. NEW never repeats a row's minute and waits for Save. The averages
    // and medians take the ticked readings only; the parent's transfer status stays as it was.
    void purgeReadings()
    {
        LogDb fx;
        QVERIFY(fx.open(2, LogDb::NoSubsample, 5));
        const Connection db = fx.db;
        const int parent = fx.parent;
        const int other = sampletest::addSite(db, QStringLiteral("0200"), QStringLiteral("Elk Creek"));
        sampletest::addSample(db, 2, other, QStringLiteral("2024-05-07 09:30:00"));
        brixtest::MessageRecorder boxes;
        Driver d;
        PurgeSeen seen;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) { purgeStep(dlg, d, db, seen); });
        QCOMPARE(openLog(false, parent), 0);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QVERIFY(seen.savedOfferedFirst);
        QVERIFY(!seen.newBeforeFirstSave);
        QVERIFY(seen.newAfterFirstSave);
        QCOMPARE(seen.offered.size(), 3);
        QVERIFY2(!seen.offered.contains(QString()), "NEW repeated a minute or did not wait for Save");
        QCOMPARE(seen.timesShown, QStringList({"08:05", "10:45", "11:05"}));

        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample")), 1);
        const RowSet readings = readingSamples(db, QStringLiteral("qw_subsample_gw"));
        QCOMPARE(readings.count(), 3);
        const QStringList starts = {"2024-05-06 08:05:00", "2024-05-06 10:45:00", "2024-05-06 11:05:00"};
        for (int r = 0; r < readings.count(); ++r) {
            QCOMPARE(readings.value(r, "qw_samp_ty_cd").toInt(), 4);
            QCOMPARE(readings.value(r, "site_id").toInt(), fx.site);
            QCOMPARE(readings.text(r, "sample_start_dt"), starts.at(r));
        }
        QCOMPARE(readings.text(0, "wlblwmp_va"), QStringLiteral("12.5"));
        QCOMPARE(readings.text(1, "ph_va"), QStringLiteral("7.50"));
        QCOMPARE(readings.value(2, "use_calc_fg").toInt(), 0);
        QCOMPARE(readings.value(0, "use_calc_fg").toInt(), -1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_samp_ty_cd = 4")), 3);

        // The reading at 10:15 became 08:05 with the same reading sample.
        QCOMPARE(seen.samplesBefore.size(), 3);
        QCOMPARE(seen.samplesAfter.size(), 3);
        QCOMPARE(seen.samplesAfter.value(0), seen.samplesBefore.value(0));
        QCOMPARE(QSet<qlonglong>(seen.samplesAfter.begin(), seen.samplesAfter.end()),
                 QSet<qlonglong>(seen.samplesBefore.begin(), seen.samplesBefore.end()));

        const RowSet head = db.select(QStringLiteral("SELECT * FROM qw_subsample"));
        QCOMPARE(head.value(0, "qw_sample_id").toInt(), parent);
        QCOMPARE(head.text(0, "ph_avg_va"), QStringLiteral("7.30"));
        QCOMPARE(head.text(0, "ph_median_va"), QStringLiteral("7.3"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                           {{QStringLiteral("id"), parent}})
                     .toInt(),
                 5);
    }

    // Deleting every row and saving deletes every stored reading with its reading sample; the log's
    // header stays and its averages and medians are emptied.
    void deleteAll()
    {
        LogDb fx;
        QVERIFY(fx.open(2));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&d](QDialog* dlg) {
            d.click(dlg, "btSaveReadings");
            addReading(dlg, d, Reading{"10:15", "7.1", ""});
            addReading(dlg, d, Reading{"10:45", "7.5", ""});
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_gw")), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ph_avg_va FROM qw_subsample")).toString(), QStringLiteral("7.30"));

        int rowsBefore = -1, rowsAfterDelete = -1;
        d.when(QStringLiteral("TTobrinPurgeForm"),
               [&](QDialog* dlg) { deleteAllStep(dlg, d, rowsBefore, rowsAfterDelete); });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(rowsBefore, 2);
        QCOMPARE(rowsAfterDelete, 0);
        QCOMPARE(boxes.texts(), QStringList({"Delete the well purge reading of 10:15?", "Delete the well purge reading of 10:45?"}));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_gw")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_samp_ty_cd = 4")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_sample")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample")), 1);
        QVERIFY(db.scalar(QStringLiteral("SELECT ph_avg_va FROM qw_subsample")).isNull());
        QVERIFY(db.scalar(QStringLiteral("SELECT ph_median_va FROM qw_subsample")).isNull());
    }

    // With the upload box ticked and the default coding chosen, the coding shows the names of medium
    // "WGQ", sample type "B" and method value "50" without their buttons; Save writes the header
    // before the readings, so a reading saved together with the new coding carries it and the upload
    // flag.
    // Closing keeps the choice in the settings file.
    void uploadWithDefaultCoding()
    {
        LogDb fx;
        QVERIFY(fx.open(2));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList coding;
        bool buttonsHidden = true, codingHiddenBefore = false;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.click(dlg, "btSaveReadings");
            codingHiddenBefore = !d.shown(dlg, "yarbcodingbox");
            // The reading and the coding go to the database in the same Save.
            d.click(dlg, "btnewitem");
            Grid(dlg).set(0, QStringLiteral("TIME"), QStringLiteral("10:15"));
            if (auto* box = d.find<QCheckBox>(dlg, "upload_yarb_fg"))
                box->setChecked(true);
            for (const char* f : {"medium_nm", "samp_type_nm", "p82398"}) {
                coding << d.field(dlg, f);
                if (auto* e = d.find<brix::ui::ButtonEdit>(dlg, f))
                    buttonsHidden = buttonsHidden && !e->isButtonVisible(0);
            }
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY(codingHiddenBefore);
        QCOMPARE(coding, QStringList({"Ground water, quality control", "Other QA", "Point sample"}));
        QVERIFY(buttonsHidden);
        const RowSet head = db.select(QStringLiteral("SELECT * FROM qw_subsample"));
        QCOMPARE(head.text(0, "medium_cd"), QStringLiteral("WGQ"));
        QCOMPARE(head.text(0, "samp_type_cd"), QStringLiteral("B"));
        QCOMPARE(head.text(0, "p82398_va"), QStringLiteral("50"));
        QCOMPARE(head.value(0, "upload_yarb_fg").toInt(), -1);
        QCOMPARE(head.value(0, "default_yarb_coding_fg").toInt(), -1);
        const RowSet readings = readingSamples(db, QStringLiteral("qw_subsample_gw"));
        QCOMPARE(readings.count(), 1);
        QCOMPARE(readings.text(0, "medium_cd"), QStringLiteral("WGQ"));
        QCOMPARE(readings.text(0, "samp_type_cd"), QStringLiteral("B"));
        QCOMPARE(readings.value(0, "sample_upload").toInt(), -1);
        QCOMPARE(readings.value(0, "yarb_er_stat_cd").toInt(), int(MSComplete));
        const brix::IniFile ini(fx.program.iniPath());
        QCOMPARE(ini.readString(QStringLiteral("GWWellPurgeDefault"), QStringLiteral("upload_yarb_fg")), QStringLiteral("Y"));
        QCOMPARE(ini.readString(QStringLiteral("GWWellPurgeDefault"), QStringLiteral("default_yarb_coding_ds")),
                 QStringLiteral("Default Yarb Coding (recommended)"));
    }

    // A Save the database refuses part of is reported and stores nothing at all: not the header's new
    // coding, not the readings; the log stays changed, and the next Save goes through.
    void failedSaveStoresNothing()
    {
        LogDb fx;
        QVERIFY(fx.open(2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        bool changedAfterFailure = false;
        int headersAfterFailure = -1, samplesAfterFailure = -1;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.click(dlg, "btnewitem");
            Grid(dlg).set(0, QStringLiteral("TIME"), QStringLiteral("10:15"));
            if (auto* box = d.find<QCheckBox>(dlg, "upload_yarb_fg"))
                box->setChecked(true);
            db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON qw_subsample_gw BEGIN "
                                   "SELECT RAISE(ABORT, 'disk refused the reading'); END"));
            d.click(dlg, "btSaveReadings");
            changedAfterFailure = d.shown(dlg, "editBtnPanel");
            headersAfterFailure = count(db, QStringLiteral("SELECT count(*) FROM qw_subsample WHERE upload_yarb_fg <> 0"));
            samplesAfterFailure = count(db, QStringLiteral("SELECT count(*) FROM qw_sample"));
            db.exec(QStringLiteral("DROP TRIGGER refuse"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().value(0).startsWith(QStringLiteral("The log was not saved.")));
        QVERIFY(boxes.texts().value(0).contains(QStringLiteral("disk refused the reading")));
        QVERIFY(changedAfterFailure);
        QCOMPARE(headersAfterFailure, 0);
        QCOMPARE(samplesAfterFailure, 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample WHERE upload_yarb_fg <> 0")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_gw")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_samp_ty_cd = 4")), 1);
    }

    // A meter picked for the log fills each column's parameter and method from the meter's probe of
    // that family, and a family without a probe is emptied. "Clear Meter Info ?" answered No keeps the
    // meter but marks the log changed all the same; Yes clears the meter and the codes.
    void meterAndItsCodes()
    {
        LogDb fx;
        QVERIFY(fx.open(2));
        const Connection db = fx.db;
        const int parent = fx.parent;
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, wt_parm_cd, wt_meth_cd) VALUES (:id, '00010', 'THM02')"),
                {{QStringLiteral("id"), parent}});
        db.exec(QStringLiteral("INSERT INTO lu_meter (meter_ser_no, meter_nm, meter_model_no) VALUES ('SN-9', 'Quellmark', 'QM-40')"));
        db.exec(QStringLiteral("INSERT INTO lu_probe (probe_nm, parm_cd, meth_cd) VALUES ('pH probe', '00400', 'PROBE')"));
        db.exec(QStringLiteral("INSERT INTO lu_meterprobe (meter_id, probe_id) VALUES (1, 1)"));
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QString meterShown, phCaption, wtCaption;
        bool changedAfterNo = false;
        QStringList headerAfterNo;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.when(QStringLiteral("TMeterSrchform"), [&d](QDialog* list) {
                d.pick(list, "fieldmeterGrid", QStringLiteral("SN-9"));
                d.click(list, "btSelectMeter");
            });
            if (auto* meter = d.find<brix::ui::ButtonEdit>(dlg, "fld_mtr_info"))
                meter->button(0)->click();
            meterShown = d.field(dlg, "fld_mtr_info");
            phCaption = Grid(dlg).caption(Grid(dlg).col(QStringLiteral("pH")));
            wtCaption = Grid(dlg).caption(Grid(dlg).col(QStringLiteral("T\u00b0C")));
            d.click(dlg, "btSaveReadings");
            if (auto* clear = d.find<QToolButton>(dlg, "clearMtrInfo"))
                clear->click();
            changedAfterNo = d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btSaveReadings");
            const RowSet head = db.select(QStringLiteral("SELECT meter_ser_no, ph_parm_cd, wt_parm_cd FROM qw_subsample"));
            headerAfterNo << head.text(0, "meter_ser_no") << head.text(0, "ph_parm_cd") << head.text(0, "wt_parm_cd");
            boxes.setAnswer(QMessageBox::Yes);
            if (auto* clear = d.find<QToolButton>(dlg, "clearMtrInfo"))
                clear->click();
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(meterShown, QStringLiteral("SN-9  (Quellmark:QM-40)"));
        QCOMPARE(phCaption, QStringLiteral("pH (00400) Method (PROBE)"));
        QCOMPARE(wtCaption, QStringLiteral("T\u00b0C () Method ()"));  // emptied codes keep their brackets
        QCOMPARE(boxes.texts(), QStringList({"Clear Meter Info ?", "Clear Meter Info ?"}));
        QVERIFY(changedAfterNo);
        QCOMPARE(headerAfterNo, QStringList({"SN-9", "00400", ""}));
        const RowSet head = db.select(QStringLiteral("SELECT * FROM qw_subsample"));
        for (const char* column : {"fld_mtr_id", "meter_nm", "meter_model_no", "meter_ser_no", "ph_parm_cd", "ph_meth_cd",
                                   "wt_parm_cd", "wt_meth_cd"})
            QVERIFY2(head.value(0, column).isNull(), column);
    }

    // A click on a column's header picks the parameter and method of its family (F4 in the column does
    // the same): pH from family "ph", the total depth of a cross section from family "dtb"; the caption
    // shows the pair and Save stores it.
    void columnParameterPicker_data()
    {
        QTest::addColumn<bool>("crossSection");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parmColumn");
        QTest::addColumn<QString>("methColumn");
        QTest::addColumn<QString>("method");
        QTest::newRow("pH of a well purge") << false << "pH" << "00400" << "pH (00400) Method (PH002)"
                                            << "ph_parm_cd" << "ph_meth_cd" << "PH002";
        QTest::newRow("total depth of a cross section") << true << "TOTAL DEPTH" << "81903" << "TOTAL DEPTH (81903) "
                                                        << "othr_2_parm_cd" << "othr_2_meth_cd" << "ACOUS";
    }
    void columnParameterPicker()
    {
        QFETCH(bool, crossSection);
        QFETCH(QString, header);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, parmColumn);
        QFETCH(QString, methColumn);
        QFETCH(QString, method);
        LogDb fx;
        QVERIFY(fx.open(crossSection ? 1 : 2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.when(QStringLiteral("Tloadparamsform"), [&](QDialog* picker) {
                d.pick(picker, "fldparmGrid", method);
                d.click(picker, "btSelect");
            });
            Grid g(dlg);
            QHeaderView* h = g.view->horizontalHeader();
            const int c = g.col(header);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
            shown = Grid(dlg).caption(c);
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(crossSection, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, caption);
        const RowSet head = db.select(QStringLiteral("SELECT * FROM qw_subsample"));
        QCOMPARE(head.text(0, parmColumn), code);
        QCOMPARE(head.text(0, methColumn), method);
    }

    // A value cell's button opens the on-screen number pad on the cell; its number goes into the cell
    // and is stored with the next Save.
    void valueFromNumberPad()
    {
        LogDb fx;
        QVERIFY(fx.open(2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.click(dlg, "btnewitem");
            Grid g(dlg);
            const QModelIndex cell = g.m->index(0, g.col(QStringLiteral("pH")));
            g.view->setCurrentIndex(cell);
            g.view->edit(cell);
            // NEW left the row's first reading open; its closed editor may linger until deleted.
            brix::ui::ButtonEdit* editor = nullptr;
            for (auto* e : g.view->viewport()->findChildren<brix::ui::ButtonEdit*>())
                if (e->isVisible())
                    editor = e;
            if (!editor) {
                d.problems << QStringLiteral("no editor on the pH cell");
                dlg->reject();
                return;
            }
            d.when(QStringLiteral("NumberPad"), [&d](QDialog* pad) {
                for (const char* key : {"btn7", "btnPoint", "btn2", "btn5", "btnOK"})
                    d.click(pad, key);
            });
            editor->button(0)->click();
            (void)QTest::qWaitFor([&] { return !g.cell(0, QStringLiteral("pH")).isEmpty(); }, 60000);
            shown = g.cell(0, QStringLiteral("pH"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, QStringLiteral("7.25"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT ph_va FROM qw_subsample_gw")).toString(), QStringLiteral("7.25"));
    }

    // Readings typed straight after NEW land in the new row, one a cell, from its first reading on: nothing
    // goes to another control and nothing shifts a column.
    void newRowTakesTypedReadings()
    {
        LogDb fx;
        QVERIFY(fx.open(2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList typed;
        QString time, comment;
        d.when(QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            dlg->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dlg, 60000));
            QTest::mouseClick(dlg->findChild<QWidget*>(QStringLiteral("btnewitem")), Qt::LeftButton);
            QTest::qWait(20);
            for (const char* text : {"8.1", "0.2", "2.5"}) {
                QWidget* w = QApplication::focusWidget();
                if (!w) {
                    d.problems << QStringLiteral("no focus before \"%1\"").arg(QLatin1String(text));
                    break;
                }
                // Each key goes where the keyboard is at that moment, as the user's keys do.
                for (const char* c = text; *c; ++c)
                    QTest::keyClick(QApplication::focusWidget(), *c);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            Grid g(dlg);
            for (const char* caption : {"water Level", "Draw Down", "Flow rate"})
                typed << g.cell(g.rows() - 1, QLatin1String(caption));
            time = g.cell(g.rows() - 1, QStringLiteral("TIME"));
            comment = g.cell(g.rows() - 1, QStringLiteral("Remarks"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(false, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(typed, (QStringList{"8.1", "0.2", "2.5"}));
        QVERIFY2(QTime::fromString(time, QStringLiteral("hh:mm")).isValid(), qPrintable(time));
        QCOMPARE(comment, QString());
        QCOMPARE(db.scalar(QStringLiteral("SELECT wlblwmp_va FROM qw_subsample_gw")).toString(), QStringLiteral("8.1"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT inst_flow_rate_va FROM qw_subsample_gw")).toString(),
                 QStringLiteral("2.5"));
    }

    // "Cancel Changes?" answered No keeps the new row and the changed state; Yes reads the stored log again.
    void cancelAsksFirst()
    {
        LogDb fx;
        QVERIFY(fx.open(1, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        int rowsAfterNo = -1, rowsAfterYes = -1;
        bool changedAfterNo = false, changedAfterYes = true;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            d.click(dlg, "btnewitem");
            d.click(dlg, "btCancelx");
            rowsAfterNo = Grid(dlg).rows();
            changedAfterNo = d.shown(dlg, "editBtnPanel");
            boxes.setAnswer(QMessageBox::Yes);
            d.click(dlg, "btCancelx");
            rowsAfterYes = Grid(dlg).rows();
            changedAfterYes = d.shown(dlg, "editBtnPanel");
            d.click(dlg, "btClose");
        });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList({"Cancel Changes?", "Cancel Changes?"}));
        QCOMPARE(rowsAfterNo, 1);
        QVERIFY(changedAfterNo);
        QCOMPARE(rowsAfterYes, 0);
        QVERIFY(!changedAfterYes);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_sw")), 0);
    }

    // Opened for an import, a log goes by Cancel at once, changed or not, and by Escape without a
    // question while it is left as it came; once the user changes it, Escape asks "Cancel Changes?" and
    // No keeps the change.
    void leavingAnImport_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Cancel, untouched") << false << false;
        QTest::newRow("Escape, untouched") << true << false;
        QTest::newRow("Cancel, bank changed") << false << true;
        QTest::newRow("Escape, bank changed") << true << true;
    }
    void leavingAnImport()
    {
        QFETCH(bool, escape);
        QFETCH(bool, changed);
        LogDb fx;
        QVERIFY(fx.open(1));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes(QMessageBox::No);
        Driver d;
        QString bankAfterNo;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            auto* bank = d.find<QComboBox>(dlg, "cbBank");
            if (changed && bank)
                bank->setCurrentText(QStringLiteral("Left Bank"));
            const auto leave = [&] { escape ? dlg->reject() : d.click(dlg, "btCancelx"); };
            leave();
            bankAfterNo = dlg->isVisible() && bank ? bank->currentText() : QString();
            boxes.setAnswer(QMessageBox::Yes);
            if (dlg->isVisible())
                leave();
            if (dlg->isVisible()) {
                d.problems << QStringLiteral("the log stayed open");
                dlg->done(QDialog::Rejected);
            }
        });
        openLog(true, parent, cclone);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const bool asks = changed && escape;
        QCOMPARE(boxes.texts(), asks ? QStringList(2, QStringLiteral("Cancel Changes?")) : QStringList());
        QCOMPARE(bankAfterNo, asks ? QStringLiteral("Left Bank") : QString());
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample")), 0);
    }

    // The starting bank decides the distance column's code and caption, is stored only through that
    // code, and is set from it when the log is opened again, so that a later Save keeps a left-bank log
    // a left-bank log. Station readings are type-3 samples.
    void startingBank_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("left bank") << "Left Bank" << "ft From L Bank (00009)" << "00009";
        QTest::newRow("right bank") << "Right Bank" << "ft From R Bank (72103)" << "72103";
    }
    void startingBank()
    {
        QFETCH(QString, bank);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        LogDb fx;
        QVERIFY(fx.open(1));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        BankSeen seen;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) { bankFirstStep(dlg, d, bank, seen); });
        openLog(true, parent);
        QCOMPARE(seen.captionAfterChoice, caption);
        QCOMPARE(db.scalar(QStringLiteral("SELECT othr_1_parm_cd FROM qw_subsample")).toString(), code);

        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) { bankSecondStep(dlg, d, seen); });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(seen.bankOnReopen, bank);
        QCOMPARE(seen.captionOnReopen, caption);
        QCOMPARE(db.scalar(QStringLiteral("SELECT othr_1_parm_cd FROM qw_subsample")).toString(), code);
        const RowSet readings = readingSamples(db, QStringLiteral("qw_subsample_sw"));
        QCOMPARE(readings.count(), 2);
        QCOMPARE(readings.value(0, "qw_samp_ty_cd").toInt(), 3);
        QCOMPARE(readings.value(1, "qw_samp_ty_cd").toInt(), 3);
        QCOMPARE(readings.text(1, "sample_start_dt"), QStringLiteral("2024-05-06 09:55:00"));
    }

    // A station reading whose reading sample is missing is listed without time and status; a Save keeps
    // the reading without a sample until a time is entered, and then gives it one.
    void stationWithoutReadingSample()
    {
        LogDb fx;
        QVERIFY(fx.open(1, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, station_va, ph_va, use_calc_fg) "
                               "VALUES (1, 12, '7.2', -1)"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QString timeShown = QStringLiteral("?"), statusShown = QStringLiteral("?"), stationShown;
        int samplesAfterFirstSave = -1;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            Grid g(dlg);
            timeShown = g.cell(0, QStringLiteral("TIME"));
            statusShown = g.cell(0, QStringLiteral("Yarb STATUS"));
            stationShown = g.cell(0, QStringLiteral("STATION"));
            g.set(0, QStringLiteral("pH"), QStringLiteral("7.3"));
            d.click(dlg, "btSaveReadings");
            samplesAfterFirstSave = count(db, QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_samp_ty_cd = 3"));
            Grid(dlg).set(0, QStringLiteral("TIME"), QStringLiteral("10:20"));
            d.click(dlg, "btSaveReadings");
            d.click(dlg, "btClose");
        });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(timeShown, QString());
        QCOMPARE(statusShown, QString());
        QCOMPARE(stationShown, QStringLiteral("12"));
        QCOMPARE(samplesAfterFirstSave, 0);
        const RowSet readings = readingSamples(db, QStringLiteral("qw_subsample_sw"));
        QCOMPARE(readings.count(), 1);
        QCOMPARE(readings.text(0, "ph_va"), QStringLiteral("7.3"));
        QCOMPARE(readings.value(0, "qw_samp_ty_cd").toInt(), 3);
        QCOMPARE(readings.text(0, "sample_start_dt"), QStringLiteral("2024-05-06 10:20:00"));
    }

    // A value typed into a cell holds a number by the system's rule or it stays as typed, marked red at
    // once; Save then names the column and stores nothing. A number is stored in its plain form.
    void cellNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: refused
        QTest::newRow("comma") << "3,5" << "";
        QTest::newRow("comma and letter") << "5,0x" << "";
        QTest::newRow("letter after the point") << "12.x" << "";
        QTest::newRow("letters and two points") << "abc12..5" << "";
        QTest::newRow("exponent") << "1e3" << "1000";
        QTest::newRow("blanks around") << " 7.1 " << "7.1";
    }
    void cellNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        LogDb fx;
        QVERIFY(fx.open(1, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown, selected;
        bool markedWhileTyped = false, markedInCell = false, changedAfterSave = false;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            d.click(dlg, "btnewitem");
            Grid g(dlg);
            const QModelIndex cell = g.m->index(0, g.col(QStringLiteral("TOTAL DEPTH")));
            g.view->setCurrentIndex(cell);
            g.view->edit(cell);
            auto* editor = qobject_cast<brix::ui::ButtonEdit*>(g.view->indexWidget(cell));
            if (!editor) {
                d.problems << QStringLiteral("no editor on the TOTAL DEPTH cell");
                return dlg->reject();
            }
            QTest::keyClicks(editor->lineEdit(), typed);
            markedWhileTyped = editor->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();  // the grid takes a cell's text after the key
            shown = g.cell(0, QStringLiteral("TOTAL DEPTH"));
            markedInCell = cell.data(Qt::BackgroundRole).value<QColor>() == QColor(brix::ui::winColor(brix::ui::colors::Red));
            d.click(dlg, "btSaveReadings");
            // OK leaves the refused cell open for typing over, its text selected.
            if (auto* e = qobject_cast<QLineEdit*>(dlg->focusWidget()))
                selected = e->selectedText();
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            if (changedAfterSave) {
                boxes.setAnswer(QMessageBox::Yes);
                d.click(dlg, "btCancelx");
            }
            d.click(dlg, "btClose");
        });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const bool refused = stored.isEmpty();
        QCOMPARE(markedWhileTyped, refused);
        QCOMPARE(markedInCell, refused);
        QCOMPARE(changedAfterSave, refused);
        if (refused) {
            QCOMPARE(shown, typed);
            QCOMPARE(selected, typed);
            QCOMPARE(boxes.texts().size(), 2);
            QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("TOTAL DEPTH")) && boxes.texts().value(0).contains(typed),
                     qPrintable(boxes.texts().join("|")));
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_sw")), 0);
        } else {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(shown, stored);
            QCOMPARE(db.scalar(QStringLiteral("SELECT othr_2_va FROM qw_subsample_sw")).toString(), stored);
        }
    }

    // A TIME cell typed on the keyboard: digits alone get their ":" as a masked field's do, typed with
    // the ":" it works as before; a text that is no time stays in the cell, marked, and Save refuses it
    // naming the cell, rather than the row silently keeping the time it had. The well-purge log's TIME is
    // typed as free text, so seconds and AM/PM are taken (to the minute); the cross-section log's is an
    // editor of hours and minutes, which takes no key past the minutes.
    void cellTimes_data()
    {
        QTest::addColumn<bool>("crossSection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");   // what the cell's editor shows
        QTest::addColumn<QString>("shown");   // what the cell shows after Enter
        QTest::addColumn<QString>("stored");  // empty: refused
        for (const bool xs : {true, false}) {
            const char* log = xs ? "cross section" : "well purge";
            const auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s, %s", log, what) << xs; };
            row("digits alone") << "0930" << "09:30" << "09:30" << "2024-05-06 09:30:00";
            row("with separator") << "9:30" << "9:30" << "09:30" << "2024-05-06 09:30:00";
            row("no time of day") << "2575" << "25:75" << "25:75" << "";
            row("hour alone") << "09" << "09" << "09" << "";
            row("one-digit minute") << "093" << "09:3" << "09:3" << "";
            row("digits without a colon") << "152" << "15:2" << "15:2" << "";
            row("hour 24") << "2400" << "24:00" << "24:00" << "";
        }
        QTest::newRow("cross section, key past the minutes not taken") << true << "09305" << "09:30" << "09:30"
                                                                       << "2024-05-06 09:30:00";
        QTest::newRow("cross section, seconds not taken") << true << "14:05:30" << "14:05" << "14:05" << "2024-05-06 14:05:00";
        QTest::newRow("cross section, PM not taken") << true << "2:05 PM" << "2:05" << "02:05" << "2024-05-06 02:05:00";
        QTest::newRow("well purge, seconds") << false << "14:05:30" << "14:05:30" << "14:05" << "2024-05-06 14:05:00";
        QTest::newRow("well purge, seconds as digits") << false << "140530" << "14:05:30" << "14:05" << "2024-05-06 14:05:00";
        QTest::newRow("well purge, PM") << false << "2:05 PM" << "2:05 PM" << "14:05" << "2024-05-06 14:05:00";
        QTest::newRow("well purge, one-digit second") << false << "14:05:3" << "14:05:3" << "14:05:3" << "";
    }
    void cellTimes()
    {
        QFETCH(bool, crossSection);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        LogDb fx;
        QVERIFY(fx.open(crossSection ? 1 : 2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const QString table = crossSection ? QStringLiteral("qw_subsample_sw") : QStringLiteral("qw_subsample_gw");
        brixtest::MessageRecorder boxes;
        Driver d;
        QString inEditor, inCell;
        bool markedInCell = false, changedAfterSave = false;
        d.when(crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            d.click(dlg, "btnewitem");
            const Grid g(dlg);
            if (!g.typeTime(keys, &inEditor)) {
                d.problems << QStringLiteral("no editor on the TIME cell");
                return dlg->reject();
            }
            inCell = g.cell(0, QStringLiteral("TIME"));
            markedInCell = g.markedRed(0, QStringLiteral("TIME"));
            d.click(dlg, "btSaveReadings");
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            if (changedAfterSave) {
                boxes.setAnswer(QMessageBox::Yes);
                d.click(dlg, "btCancelx");
            }
            d.click(dlg, "btClose");
        });
        openLog(crossSection, fx.parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const bool refused = stored.isEmpty();
        QCOMPARE(inEditor, typed);
        QCOMPARE(inCell, shown);
        QCOMPARE(markedInCell, refused);
        QCOMPARE(changedAfterSave, refused);
        if (refused) {
            QCOMPARE(boxes.texts().size(), 2);
            QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("TIME")) && boxes.texts().value(0).contains(shown),
                     qPrintable(boxes.texts().join("|")));
            QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)), 0);
        } else {
            QCOMPARE(boxes.texts(), QStringList());
            // The reading's own sample starts on the parent's day at the typed time.
            QCOMPARE(db.scalar(QStringLiteral("SELECT sample_start_dt FROM qw_sample WHERE qw_sample_id <> :p"),
                               {{QStringLiteral("p"), fx.parent}})
                         .toString(),
                     stored);
        }
    }

    // A stored reading's TIME typed over with a text that is no time of day, in either log: the
    // cell keeps the text as typed, marked, and Save refuses it naming the TIME cell; the stored reading
    // and its reading sample stay as they were (a one-digit minute is never taken as "09:03").
    void storedTimeRefused_data()
    {
        QTest::addColumn<bool>("crossSection");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        for (const bool xs : {false, true}) {
            const char* log = xs ? "cross section" : "well purge";
            QTest::addRow("%s, one-digit minute", log) << xs << "093" << "09:3";
            QTest::addRow("%s, one-digit minute typed with its separator", log) << xs << "9:3" << "9:3";
            QTest::addRow("%s, hour 24", log) << xs << "2400" << "24:00";
            QTest::addRow("%s, minute 60", log) << xs << "1060" << "10:60";
        }
    }
    void storedTimeRefused()
    {
        QFETCH(bool, crossSection);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        LogDb fx;
        QVERIFY(fx.open(crossSection ? 1 : 2, LogDb::WithSubsample));
        const Connection db = fx.db;
        const QString table = crossSection ? QStringLiteral("qw_subsample_sw") : QStringLiteral("qw_subsample_gw");
        const QString form = crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm");
        const QString stored = QStringLiteral("SELECT group_concat(s.sample_start_dt || '|' || r.ph_va) FROM %1 r "
                                              "INNER JOIN qw_sample s ON s.qw_sample_id = r.qw_sample_id")
                                   .arg(table);
        brixtest::MessageRecorder boxes;
        Driver d;
        d.when(form, [&d](QDialog* dlg) {
            addReading(dlg, d, Reading{"10:15", "7.1", ""});
            d.click(dlg, "btClose");
        });
        openLog(crossSection, fx.parent);
        QCOMPARE(db.scalar(stored).toString(), QStringLiteral("2024-05-06 10:15:00|7.1"));

        QString inCell;
        bool markedInCell = false, changedAfterSave = false;
        d.when(form, [&](QDialog* dlg) {
            const Grid g(dlg);
            if (!g.typeTime(keys)) {
                d.problems << QStringLiteral("no editor on the TIME cell");
                return dlg->reject();
            }
            inCell = g.cell(0, QStringLiteral("TIME"));
            markedInCell = g.markedRed(0, QStringLiteral("TIME"));
            d.click(dlg, "btSaveReadings");
            changedAfterSave = d.shown(dlg, "editBtnPanel");
            // The shot shows the cell's mark, not the selection that Save's refusal put on it.
            g.view->setCurrentIndex(g.m->index(0, g.col(QStringLiteral("pH"))));
            brixtest::keepShot(dlg, QStringLiteral("log-time-refused-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
            boxes.setAnswer(QMessageBox::Yes);
            d.click(dlg, "btCancelx");
            d.click(dlg, "btClose");
        });
        openLog(crossSection, fx.parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(inCell, shown);
        QVERIFY(markedInCell);
        QVERIFY(changedAfterSave);
        QCOMPARE(boxes.texts().size(), 2);  // the refusal, then "Cancel Changes?"
        QVERIFY2(boxes.texts().value(0).startsWith(QStringLiteral("TIME")) && boxes.texts().value(0).contains(u'"' + shown + u'"'),
                 qPrintable(boxes.texts().join("|")));
        QCOMPARE(db.scalar(stored).toString(), QStringLiteral("2024-05-06 10:15:00|7.1"));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_sample")), 2);
    }

    // Each NEW puts the keyboard in the new row's first reading, so what is typed at once lands there,
    // a cell each; a station is saved before the next NEW (the first Save makes the log).
    void newStationAfterStation()
    {
        LogDb fx;
        QVERIFY(fx.open(1));
        const Connection db = fx.db;
        const int parent = fx.parent;
        brixtest::MessageRecorder boxes;
        Driver d;
        QList<QStringList> typedRows;
        QStringList offered;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            dlg->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dlg, 60000));
            d.click(dlg, "btSaveReadings");  // a sample without a log: the first Save makes it
            for (const QStringList& station : {QStringList{"2", "4.5", "1.2"}, QStringList{"8", "9", "2.4"}}) {
                if (!d.enabled(dlg, "btnewitem") || !d.find<QWidget>(dlg, "btnewitem")->isVisible()) {
                    offered << QStringLiteral("no NEW");
                    break;
                }
                offered << QStringLiteral("NEW");
                QTest::mouseClick(d.find<QWidget>(dlg, "btnewitem"), Qt::LeftButton);
                QTest::qWait(20);
                if (typedRows.isEmpty())
                    brixtest::keepShot(dlg, QStringLiteral("cross-section-log-after-new"));
                for (const QString& text : station) {
                    // Each key goes where the keyboard is at that moment, as the user's keys do.
                    for (const QChar c : text)
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                Grid g(dlg);
                typedRows << QStringList{g.cell(g.rows() - 1, QStringLiteral("STATION")),
                                         g.cell(g.rows() - 1, QStringLiteral("ft From")),
                                         g.cell(g.rows() - 1, QStringLiteral("TOTAL DEPTH"))};
                d.click(dlg, "btSaveReadings");
            }
            d.click(dlg, "btClose");
        });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(offered, QStringList({"NEW", "NEW"}));
        QCOMPARE(typedRows, (QList<QStringList>{{"2", "4.5", "1.2"}, {"8", "9", "2.4"}}));
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM qw_subsample_sw")), 2);
    }

    // Both logs as shown, with the caption the form gives its load box: no two controls on one letter,
    // the load box's key ticks it and CLOSE's key closes the log.
    void keysOfTheLogs_data()
    {
        QTest::addColumn<bool>("crossSection");
        QTest::addColumn<bool>("pressClose");
        QTest::newRow("well purge: load") << false << false;
        QTest::newRow("well purge: CLOSE") << false << true;
        QTest::newRow("cross section: load") << true << false;
        QTest::newRow("cross section: CLOSE") << true << true;
    }
    void keysOfTheLogs()
    {
        QFETCH(bool, crossSection);
        QFETCH(bool, pressClose);
        LogDb fx;
        QVERIFY(fx.open(crossSection ? 1 : 2, LogDb::WithSubsample));
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QStringList clashes;
        bool done = false;
        d.when(crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm"), [&](QDialog* dlg) {
            clashes = brixtest::mnemonicClashes(dlg);
            auto* load = d.find<QCheckBox>(dlg, "upload_yarb_fg");
            auto* close = d.find<QPushButton>(dlg, "btClose");
            if (!load || !close)
                return;
            if (pressClose) {
                brixtest::focusAfterAlt(dlg, QKeySequence::mnemonic(close->text()));
                done = QTest::qWaitFor([&] { return !dlg->isVisible(); }, 1000);  // a key clicks as animated
            } else {
                const bool before = load->isChecked();
                brixtest::focusAfterAlt(dlg, QKeySequence::mnemonic(load->text()));
                done = QTest::qWaitFor([&] { return load->isChecked() != before; }, 1000);
            }
            if (dlg->isVisible()) {
                brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("log-keys-") + QTest::currentDataTag());
                dlg->reject();
            }
        });
        openLog(crossSection, fx.parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
        QVERIFY(done);
    }

    // Tab crosses the cross-section log, every control it shows, through the grid's cells and out after
    // its last one, and comes back round; Shift+Tab likewise the other way.
    void tabCrossesTheLog()
    {
        LogDb fx;
        QVERIFY(fx.open(1, LogDb::WithSubsample));
        const Connection db = fx.db;
        const int parent = fx.parent;
        db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, station_va, use_calc_fg) VALUES (1, 12, -1)"));
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList problems;
        d.when(QStringLiteral("TswxsectForm"), [&](QDialog* dlg) {
            problems = brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "upload_yarb_fg"));
            problems += brixtest::tabWalkProblems(dlg, d.find<QWidget>(dlg, "upload_yarb_fg"), brixtest::TabWay::Backwards);
            d.click(dlg, "btClose");
        });
        openLog(true, parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    // Both logs: the grid's columns fill its width however wide the window is made (a value column,
    // never the delete buttons, takes the extra room) and none of them is cut at opening; a reading
    // keeps the digits it was typed with, in the cell, in the table and when the log is opened again.
    void gridFillsAndKeepsDigits_data()
    {
        QTest::addColumn<bool>("crossSection");
        QTest::newRow("well purge") << false;
        QTest::newRow("cross section") << true;
    }
    void gridFillsAndKeepsDigits()
    {
        QFETCH(bool, crossSection);
        LogDb fx;
        QVERIFY(fx.open(crossSection ? 1 : 2, LogDb::WithSubsample));
        const QString form = crossSection ? QStringLiteral("TswxsectForm") : QStringLiteral("TTobrinPurgeForm");
        const QString valueColumn = crossSection ? QStringLiteral("TOTAL DEPTH") : QStringLiteral("water Level");
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList gaps, cutHeaders;
        QString typedShown, reopenedShown;
        d.when(form, [&](QDialog* dlg) {
            Grid g(dlg);
            QHeaderView* header = g.view->horizontalHeader();
            int deleteWidth = -1;
            const auto look = [&](const QString& when) {
                QApplication::processEvents();
                const int last = g.m->columnCount() - 1;
                if (header->length() < g.view->viewport()->width() - 1)
                    gaps << QStringLiteral("%1: the columns take %2 of %3 px").arg(when).arg(header->length()).arg(g.view->viewport()->width());
                if (deleteWidth < 0)
                    deleteWidth = header->sectionSize(last);
                else if (header->sectionSize(last) != deleteWidth)
                    gaps << QStringLiteral("%1: the delete column went from %2 to %3 px").arg(when).arg(deleteWidth).arg(header->sectionSize(last));
            };
            d.click(dlg, "btnewitem");
            const int row = g.rows() - 1;
            g.set(row, QStringLiteral("TIME"), QStringLiteral("10:15"));
            g.set(row, QStringLiteral("pH"), QStringLiteral("7.10"));
            g.set(row, valueColumn, QStringLiteral("1.0"));
            typedShown = g.cell(row, valueColumn);
            d.click(dlg, "btSaveReadings");
            for (int c = 0; c < g.m->columnCount(); ++c)
                if (header->sectionSize(c) < header->sectionSizeHint(c) - 1)
                    cutHeaders << g.caption(c);
            look(QStringLiteral("opened"));
            brixtest::keepShot(dlg, QStringLiteral("log-opened-") + QTest::currentDataTag());
            dlg->resize(dlg->width() + 300, dlg->height());
            look(QStringLiteral("wider"));
            dlg->resize(dlg->minimumSize());
            QApplication::processEvents();
            brixtest::keepShot(dlg, QStringLiteral("log-smallest-") + QTest::currentDataTag());
            d.click(dlg, "btClose");
        });
        openLog(crossSection, fx.parent);
        d.when(form, [&](QDialog* dlg) {
            Grid g(dlg);
            reopenedShown = g.rows() ? g.cell(0, valueColumn) + QLatin1Char('/') + g.cell(0, QStringLiteral("pH")) : QString();
            d.click(dlg, "btClose");
        });
        openLog(crossSection, fx.parent);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join("; ")));
        QVERIFY2(cutHeaders.isEmpty(), qPrintable(cutHeaders.join("; ")));
        QCOMPARE(typedShown, QStringLiteral("1.0"));
        QCOMPARE(reopenedShown, QStringLiteral("1.0/7.10"));
        const QString table = crossSection ? QStringLiteral("qw_subsample_sw") : QStringLiteral("qw_subsample_gw");
        const QString column = crossSection ? QStringLiteral("othr_2_va") : QStringLiteral("wlblwmp_va");
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT %1 || '/' || ph_va FROM %2").arg(column, table)).toString(),
                 QStringLiteral("1.0/7.10"));
    }
};

QTEST_MAIN(TestLogs)
#include "test_logs.moc"
