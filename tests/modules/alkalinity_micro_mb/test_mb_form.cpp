// The microbiology counting form driven through its entries as the field-readings list drives it: a new
// location chosen in the real parameter picker, counts entered, saved and opened again; the tray count;
// cloning; Cancel and the close rules; the lists of the media library while it is missing.

#include "common/entries/Fenwarra.h"
#include "common/qw_parm_interface_src.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/testmain.h"
#include "support/dialogdriver.h"
#include "support/tabwalk.h"
#include "support/windowfit.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using brix::db::Connection;
using brixtest::DialogDriver;

namespace {

const QString kLoc = QStringLiteral("swmbfldparm1");
const QString kForm = QStringLiteral("Tbugsform");

struct Fixture {
    brixtest::TempProgram program;
    Connection db;

    Fixture()
    {
        if (program.makeDatabase())
            db = program.db();
    }
    int addSample(int status = 3)
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, ProcessStatus) VALUES (1, :s)"),
                {{QStringLiteral("s"), status}});
        return int(db.lastInsertId());
    }
    // A stored plate count as a save of the form leaves it.
    void addPlate(int sample, const QString& fld_va, const QString& datatable)
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, valq_cd) "
                               "VALUES (:id, :loc, '31501', 'MFTC1', :va, '', '')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}, {QStringLiteral("va"), fld_va}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, ProcessedBy, countby, "
                               "inital_count_dt, bugparmtype, filtersize, datatable, mediatable, suppliestable) "
                               "VALUES (:id, :loc, 'JS', 'AB', '2026-05-05 09:30:00', 'REGULAR', '0.45', :dt, "
                               "'Lab\tm-Endo\tL-7\t04/01/2026\t06/30/2026\t \t \t \n^', 'Filter\tVendor\tF-1\t03/01/2026\n^')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}, {QStringLiteral("dt"), datatable}});
    }
    // A stored tray count: row 2 (the reported row) with 10 large wells at "1:10".
    void addTray(int sample, const QString& fld_va)
    {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, valq_cd) "
                               "VALUES (:id, :loc, '50569', 'DST01', :va, '', '')"),
                {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}, {QStringLiteral("va"), fld_va}});
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, countby, inital_count_dt, "
                               "bugparmtype, quantitraytype, colilertuse, datatable) VALUES (:id, :loc, 'AB', "
                               "'2026-05-05 09:30:00', 'COLILERT', 'QT200', 'USE2', :dt)"),
                {{QStringLiteral("id"), sample},
                 {QStringLiteral("loc"), kLoc},
                 {QStringLiteral("dt"), QStringLiteral(" \t1:1\t \t \t \t \t \n100\t1:10\t10\t \t \t \t \n \t1:1\t \t \t \t \t \n^M")}});
    }
    // Everything a save of the form writes for the sample.
    QString stored(int sample) const
    {
        const auto mb = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                  {{QStringLiteral("id"), sample}});
        QStringList cells;
        for (int r = 0; r < mb.count(); ++r)
            for (int c = 0; c < mb.columns().size(); ++c)
                cells << mb.value(r, c).toString();
        return cells.join('|') + QLatin1Char('|') + row(sample) + QLatin1Char('|') + QString::number(status(sample));
    }
    QString row(int sample) const
    {
        const auto r = db.select(QStringLiteral("SELECT fld_va, rmk_cd, valq_cd FROM qw_sample_fldparm "
                                                "WHERE qw_sample_id = :id AND parm_form_loc = :loc"),
                                 {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}});
        return r.isEmpty() ? QStringLiteral("<no row>")
                           : QStringList{r.text(0, "fld_va"), r.text(0, "rmk_cd"), r.text(0, "valq_cd")}.join('|');
    }
    int status(int sample) const
    {
        return db.scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"),
                         {{QStringLiteral("id"), sample}})
            .toInt();
    }
};

// Plate rows 0 and 1 of the stored examples: row 1 holds 100 mL with 45 colonies, row 2 100 mL with 30.
QString plateText(const QString& row1Count, const QString& row2Count)
{
    const QString cleared = QStringLiteral(" \t1:1\t \t \t \n");
    return cleared + QStringLiteral("100\t1:1\t%1\t \t \n100\t1:1\t%2\t \t \n").arg(row1Count, row2Count) +
           cleared.repeated(6) + QStringLiteral("^R");
}

int callEdit(int sample, const QString& loc = kLoc)
{
    const brix::Library lib(QStringLiteral("Fenwarra.dll"), QStringLiteral("Unable to Load Fenwarra DLL"));
    const auto entry = lib.entry<do_qw_mb_parm_t>("do_qw_mb_parm");
    return entry ? entry(sample, QStringLiteral("mb"), loc) : 1234;
}

int callClone(int sample, int source)
{
    const brix::Library lib(QStringLiteral("Fenwarra.dll"), QStringLiteral("Unable to Load Fenwarra DLL"));
    const auto entry = lib.entry<do_clone_qw_mb_parm_t>("do_clone_qw_mb_parm");
    return entry ? entry(sample, source, QStringLiteral("mb"), kLoc) : 1234;
}

struct Form {
    DialogDriver& d;
    QDialog* form;

    QString text(const char* name) const
    {
        if (auto* e = form->findChild<QLineEdit*>(QLatin1String(name)))
            return e->text();
        if (auto* b = form->findChild<brix::ui::ButtonEdit*>(QLatin1String(name)))
            return b->text();
        d.problems << QStringLiteral("no field %1").arg(QLatin1String(name));
        return QString();
    }
    QStandardItemModel* grid(const char* name) const
    {
        auto* v = d.find<QTableView>(form, name);
        return v ? qobject_cast<QStandardItemModel*>(v->model()) : nullptr;
    }
    QString cell(const char* name, int r, int c) const
    {
        auto* m = grid(name);
        return m ? m->item(r, c)->text() : QString();
    }
    // A value confirmed on the number pad (or picked in the dilution list).
    void put(const char* name, int r, int c, const QString& text) const
    {
        if (auto* m = grid(name))
            m->item(r, c)->setText(text);
    }
    bool changed() const { return d.shown(form, "editBtnPanel") && !d.shown(form, "CloseBtnPanel"); }
    bool shown(const char* panel) const { return d.shown(form, panel); }
};

// Types `typed` into a cell of a grid as the user does (the cell's editor opened, what it held replaced),
// then goes to the next row so that the cell takes it; true when the editor was marked red at the end.
bool typeIntoCell(const Form& f, const char* grid, int row, int column, const QString& typed)
{
    auto* view = f.d.find<QTableView>(f.form, grid);
    if (!view)
        return false;
    const QModelIndex index = view->model()->index(row, column);
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(index);
    view->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) {
        f.d.problems << QStringLiteral("no editor on the cell");
        return false;
    }
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, typed);
    const bool marked = editor->palette().color(QPalette::Base) == QColor(brix::ui::winColor(brix::ui::colors::Red));
    view->setCurrentIndex(view->model()->index(row + 1 < view->model()->rowCount() ? row + 1 : row - 1, column));
    QApplication::processEvents();
    return marked;
}

// Opens the form through `call` and runs `act` on it; a form `act` leaves open is closed with CLOSE.
void withForm(DialogDriver& d, const std::function<int()>& call, const std::function<void(const Form&)>& act)
{
    d.when(kForm, [&d, act](QDialog* dlg) {
        Form f{d, dlg};
        act(f);
        if (dlg->isVisible())
            d.click(dlg, "btClose");
    });
    QCOMPARE(call(), -1);
}

}  // namespace

class TestMbForm : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        brix::ui::MessageBox::setAnswerer({});
        brix::db::closeAllConnections();
    }

    // A location without a parameter: the notice, the parameter picked in the real picker, counts entered;
    // one save writes both rows and the status; opened again the form shows what was saved, unchanged.
    void newParameterSavedAndReopened()
    {
        Fixture fx;
        QVERIFY(fx.db.isOpen());
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        DialogDriver d;
        d.when(QStringLiteral("TloadMBparamsform"), [&d](QDialog* picker) {
            auto* grid = d.find<QTableView>(picker, "fldparmGrid");
            if (!grid)
                return;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    if (grid->model()->index(r, c).data().toString() == QLatin1String("MFTC1"))
                        grid->setCurrentIndex(grid->model()->index(r, c));
            d.click(picker, "btSelect");
        });
        struct Seen {
            QString caption, step0, result, rmk, final_va, used1, used2, pct;
            bool regular = false, tray = true, changedAfterCount = false, unchangedAfterSave = false;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            seen.caption = f.form->windowTitle();
            seen.regular = f.shown("panelRegular");
            seen.tray = f.shown("panelColilert");
            seen.step0 = f.cell("T2GridView", 0, 0);
            f.put("t1GridDBTableView1", 1, 0, QStringLiteral("100"));
            f.put("t1GridDBTableView1", 1, 2, QStringLiteral("45"));
            f.put("t1GridDBTableView1", 2, 0, QStringLiteral("100"));
            f.put("t1GridDBTableView1", 2, 2, QStringLiteral("30"));
            f.put("t1GridDBTableView1", 2, 4, QStringLiteral("40"));
            seen.changedAfterCount = f.changed();
            seen.result = f.text("c_result");
            seen.rmk = f.text("c_rmk");
            seen.final_va = f.text("final_va");
            seen.used1 = f.cell("t1GridDBTableView1", 1, 3);
            seen.used2 = f.cell("t1GridDBTableView1", 2, 3);
            seen.pct = f.cell("t1GridDBTableView1", 2, 6);
            // Typed key by key: a blank between words stays while the results follow every key.
            if (auto* e = f.form->findChild<QLineEdit*>(QStringLiteral("processed_by")))
                QTest::keyClicks(e, QStringLiteral("J S"));
            if (auto* e = f.form->findChild<QPlainTextEdit*>(QStringLiteral("result_cm")))
                QTest::keyClicks(e, QStringLiteral("two plates"));
            f.put("T2GridView", 0, 1, QStringLiteral("5/5/2026"));
            f.d.click(f.form, "btSaveReadings");
            seen.unchangedAfterSave = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("A ParamCode value must be selected first before any data can be entered.")});
        QVERIFY(seen.caption.endsWith(QLatin1String("(31501)")));
        QVERIFY(seen.regular);
        QVERIFY(!seen.tray);
        QCOMPARE(seen.step0, QStringLiteral("Sample filtered"));
        QVERIFY(seen.changedAfterCount);
        QCOMPARE(seen.result, QStringLiteral("38"));
        QCOMPARE(seen.rmk, QString());
        QCOMPARE(seen.final_va, QStringLiteral("38"));
        QCOMPARE(seen.used1, QStringLiteral("Yes"));
        QCOMPARE(seen.used2, QStringLiteral("Yes"));
        QCOMPARE(seen.pct, QStringLiteral("25%"));
        QVERIFY(seen.unchangedAfterSave);

        QCOMPARE(fx.row(sample), QStringLiteral("38||"));
        QCOMPARE(fx.status(sample), 2);
        const auto mb = fx.db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), sample}});
        QCOMPARE(mb.count(), 1);
        QCOMPARE(mb.text(0, "ProcessedBy"), QStringLiteral("J S"));
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT result_cm FROM qw_sample_fldparm WHERE qw_sample_id = :id"),
                              {{QStringLiteral("id"), sample}})
                     .toString(),
                 QStringLiteral("two plates"));
        QCOMPARE(mb.text(0, "ICVal"), QStringLiteral("38"));
        QCOMPARE(mb.text(0, "RCVal"), QStringLiteral("40"));
        QVERIFY(mb.value(0, "inital_count_dt").isNull());
        QVERIFY(mb.text(0, "processtable").startsWith(QLatin1String("Sample filtered\t05/05/2026\t \t \n")));

        struct Again {
            QString processed, count2, result;
            bool unchanged = false;
        } again;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            again.processed = f.text("processed_by");
            again.count2 = f.cell("t1GridDBTableView1", 2, 2);
            again.result = f.text("c_result");
            again.unchanged = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(again.processed, QStringLiteral("J S"));
        QCOMPARE(again.count2, QStringLiteral("30"));
        QCOMPARE(again.result, QStringLiteral("38"));
        QVERIFY(again.unchanged);
        QCOMPARE(messages.texts().size(), 1);
    }

    // Without a parameter chosen the grids stay disabled, the caption is the name and code of no parameter,
    // "()", and Cancel leaves a new location at once, writing nothing.
    void noParameterChosen()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        DialogDriver d;
        d.when(QStringLiteral("TloadMBparamsform"), [](QDialog* picker) { picker->reject(); });
        struct Seen {
            bool plate = true, steps = true, pages = true, changed = false;
            QString caption;
        } seen;
        d.when(kForm, [&](QDialog* dlg) {
            Form f{d, dlg};
            seen.caption = dlg->windowTitle();
            brixtest::keepShot(dlg, QStringLiteral("mb-no-parameter"));
            seen.plate = d.find<QTableView>(dlg, "t1GridDBTableView1")->isEnabled();
            seen.steps = d.find<QTableView>(dlg, "T2GridView")->isEnabled();
            seen.pages = d.find<QWidget>(dlg, "PageControl1")->isEnabled();
            seen.changed = f.changed();
            d.click(dlg, "btCancel");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(!seen.plate);
        QVERIFY(!seen.steps);
        QVERIFY(!seen.pages);
        QVERIFY(seen.changed);
        QCOMPARE(seen.caption, QStringLiteral("()"));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("A ParamCode value must be selected first before any data can be entered.")});
        QCOMPARE(fx.row(sample), QStringLiteral("<no row>"));
        QCOMPARE(fx.status(sample), 3);
    }

    // The result comment holds at most 300 characters: at the limit a key typed inside the text is refused
    // where it went in, the caret stays there and the end of the text is kept; room made there takes the key.
    void commentLimitKeepsTheCaret()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1);
        fx.addPlate(sample, QString(), plateText(QStringLiteral("45"), QStringLiteral(" ")));
        const QString full = QStringLiteral("begin ") + QString(300 - 11, QLatin1Char('m')) + QStringLiteral(" end.");
        QCOMPARE(full.size(), 300);
        QString edited = full;
        edited[3] = QLatin1Char('x');
        DialogDriver d;
        QString atLimit, afterRoom;
        int caretAtLimit = -1;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* e = f.form->findChild<QPlainTextEdit*>(QStringLiteral("result_cm"));
            if (!e)
                return;
            e->setPlainText(full);
            QTextCursor c = e->textCursor();
            c.setPosition(4);
            e->setTextCursor(c);
            QTest::keyClick(e, 'x');
            atLimit = e->toPlainText();
            caretAtLimit = e->textCursor().position();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, 'x');
            afterRoom = e->toPlainText();
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(atLimit, full);
        QCOMPARE(caretAtLimit, 4);
        QCOMPARE(afterRoom, edited);
        QCOMPARE(fx.db.scalar(QStringLiteral("SELECT result_cm FROM qw_sample_fldparm WHERE qw_sample_id = :id"),
                              {{QStringLiteral("id"), sample}})
                     .toString(),
                 edited);
    }

    // The form fits a 1366x768 screen, can be shrunk to it, and keeps its size while the user types.
    void fitsTheLaptopScreen()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1);
        fx.addPlate(sample, QString(), plateText(QStringLiteral("45"), QStringLiteral(" ")));
        DialogDriver d;
        QStringList unfit;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            unfit << brixtest::windowFitProblems(f.form) << brixtest::growsWhileTyping(f.form);
        });
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    // The form keeps its opening width through a typical session: counts typed into the grids, the other
    // tray size chosen and back, the pages switched, lots picked into the media and supply rows.
    void widthStaysAsOpened_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("plate count") << false;
        QTest::newRow("tray count") << true;
    }
    void widthStaysAsOpened()
    {
        QFETCH(bool, tray);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1);
        if (tray)
            fx.addTray(sample, QString());
        else
            fx.addPlate(sample, QString(), plateText(QStringLiteral("45"), QStringLiteral(" ")));
        fx.db.exec(QStringLiteral("INSERT INTO LU_BIOAGARINFO (mediatype, mediafrom, lot_num, received_dt, media_exp_dt, "
                                  "media_prep_dt, media_pour_dt, pour_exp_days, favorite) VALUES ('m-Endo broth', "
                                  "'Harlow Fen laboratory', 'MF-2026-000123456', '2026-04-02 00:00:00', '2026-09-30 00:00:00', "
                                  "'2026-04-03 00:00:00', '2026-04-04 00:00:00', 14, -1)"));
        fx.db.exec(QStringLiteral("INSERT INTO LU_BIOSUPPLIESINFO (supply_type, source, lot_num, received_dt, favorite) "
                                  "VALUES ('Filter 0.45 um, gridded', 'Wendle supply', 'S-2026-0004567', '2026-03-20 00:00:00', -1)"));
        DialogDriver d;
        QStringList widths;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            // Under a window manager the window takes its size a moment after it is shown.
            (void)QTest::qWaitForWindowExposed(f.form);
            QTest::qWait(200);
            const int opened = f.form->width();
            const auto note = [&](const QString& step) {
                QTest::qWait(50);
                if (f.form->width() != opened)
                    widths << QStringLiteral("%1: %2 px, opened at %3").arg(step).arg(f.form->width()).arg(opened);
            };
            if (tray) {
                f.put("TQTGridView", 1, 0, QStringLiteral("100.25"));
                f.put("TQTGridView", 1, 2, QStringLiteral("49"));
                note(QStringLiteral("tray counts typed"));
                f.d.find<QRadioButton>(f.form, "rbqt_2000")->click();
                note(QStringLiteral("Quantitray 2000"));
                f.d.find<QRadioButton>(f.form, "rbqt_200")->click();
                note(QStringLiteral("Quantitray 200"));
            } else {
                f.put("t1GridDBTableView1", 0, 0, QStringLiteral("1234567890"));
                f.put("t1GridDBTableView1", 0, 2, QStringLiteral("2500"));
                f.put("t1GridDBTableView1", 3, 2, QStringLiteral("TNTC"));
                note(QStringLiteral("plate counts typed"));
            }
            f.put("T2GridView", 0, 3, QStringLiteral("35.5"));
            note(QStringLiteral("step temperature typed"));
            auto* pages = f.form->findChild<QTabWidget*>();
            for (int i = pages ? pages->count() - 1 : -1; i >= 0; --i) {
                pages->setCurrentIndex(i);
                note(QStringLiteral("page %1").arg(i));
            }
            if (pages)
                pages->setCurrentIndex(pages->count() - 1);
            auto* media = f.d.find<QTableView>(f.form, "TestMediaView");
            auto* supplies = f.d.find<QTableView>(f.form, "SUPPLIESGRIDVIEW");
            if (!media || !supplies)
                return;
            media->setCurrentIndex(media->model()->index(2, 0));
            f.d.when(QStringLiteral("Tselectmediaform"), [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
            f.d.click(f.form, "btTestMediaEdit");
            note(QStringLiteral("media lot picked"));
            supplies->setCurrentIndex(supplies->model()->index(3, 0));
            f.d.when(QStringLiteral("TselectSuppliesform"), [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
            f.d.click(f.form, "bteditSupplies");
            note(QStringLiteral("supply lot picked"));
            brixtest::keepShotsOpenAndSmallest(f.form, QStringLiteral("mb-form-used-") + QString::fromLatin1(QTest::currentDataTag()));
            if (pages)
                pages->setCurrentIndex(0);
            brixtest::keepShot(f.form, QStringLiteral("mb-form-used-counting-") + QString::fromLatin1(QTest::currentDataTag()));
            f.d.click(f.form, "btSaveReadings");
            note(QStringLiteral("saved"));
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY2(widths.isEmpty(), qPrintable(widths.join('\n')));
    }

    // "T" in a count cell writes TNTC and the results follow; the final value has two significant figures
    // while the count result keeps its digits.
    void keysAndRounding()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1);
        fx.addPlate(sample, QString(), plateText(QStringLiteral("45"), QStringLiteral(" ")));
        DialogDriver d;
        struct Seen {
            QString volAfterT, countAfterT, result, rmk, final_va, rounded, roundedIC;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* view = f.d.find<QTableView>(f.form, "t1GridDBTableView1");
            if (!view)
                return;
            view->setFocus();
            view->setCurrentIndex(view->model()->index(1, 0));
            QTest::keyClick(view, Qt::Key_T);
            seen.volAfterT = f.cell("t1GridDBTableView1", 1, 0);
            f.put("t1GridDBTableView1", 1, 0, QStringLiteral("10"));
            f.put("t1GridDBTableView1", 2, 0, QStringLiteral("1"));
            view->setCurrentIndex(view->model()->index(1, 2));
            QTest::keyClick(view, Qt::Key_T);
            view->setCurrentIndex(view->model()->index(2, 2));
            QTest::keyClick(view, Qt::Key_T);
            seen.countAfterT = f.cell("t1GridDBTableView1", 1, 2);
            seen.result = f.text("c_result");
            seen.rmk = f.text("c_rmk");
            seen.final_va = f.text("final_va");
            // 125 colonies on 10 mL, above the ideal range: an estimate of 1250 per 100 mL.
            view->setCurrentIndex(view->model()->index(2, 2));
            QTest::keyClick(view, Qt::Key_Delete);
            f.put("t1GridDBTableView1", 1, 2, QStringLiteral("125"));
            seen.roundedIC = f.text("c_result");
            seen.rounded = f.text("final_va");
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(seen.volAfterT, QStringLiteral("100"));
        QCOMPARE(seen.countAfterT, QStringLiteral("TNTC"));
        QCOMPARE(seen.result, QStringLiteral("8000"));  // max 80 x 100 / 1 mL
        QCOMPARE(seen.rmk, QStringLiteral(">"));
        QCOMPARE(seen.final_va, QStringLiteral("8000"));
        QCOMPARE(seen.roundedIC, QStringLiteral("1250"));
        QCOMPARE(seen.rounded, QStringLiteral("1300"));
        QCOMPARE(fx.row(sample), QStringLiteral("1300|E|k"));
        QCOMPARE(fx.status(sample), 1);  // a new sample stays new
    }

    // The plate grid worked from the keyboard alone as a technician reads the plates: Enter on the current
    // cell opens its number pad, whose keys give the value, Tab goes on to the next cell the user may fill
    // (over the dilution, past the "used" marks to the next row), and every value lands in its own cell;
    // nothing reaches the count date beside the grid, the window keeps its width, and the saved counts
    // come back when the form opens again.
    void plateGridTypedFromTheKeyboard()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(1);
        fx.addPlate(sample, QString(), plateText(QStringLiteral("45"), QStringLiteral(" ")));
        DialogDriver d;
        struct Seen {
            QStringList cells;
            QString countDateBefore, countDate;
            int widthBefore = 0, widthAfter = 0, gridWidthBefore = 0, gridWidthAfter = 0;
        } seen;
        // Each value (between tabs) given on the pad that Enter opens on the current cell, then Tab: each
        // key goes to the control that has the focus, as a keyboard sends it. The pad is looked for as long
        // as its Enter is being pressed.
        const auto type = [&d](QWidget* fallback, const QString& keys) {
            const QStringList values = keys.split(QLatin1Char('\t'));
            for (int i = 0; i < values.size(); ++i) {
                const QString& value = values[i];
                if (!value.isEmpty()) {
                    bool padCame = false;
                    auto pressing = std::make_unique<QObject>();
                    brixtest::ModalWait pad;
                    pad.what = QStringLiteral("the number pad");
                    pad.matches = [](QWidget* w) { return w->objectName().endsWith(QLatin1String("NumberPad")); };
                    pad.act = [&padCame, value](QWidget* w) {
                        padCame = true;
                        QTest::keyClicks(w, value);
                        QTest::keyClick(w, Qt::Key_Return);
                        if (w->isVisible())
                            brixtest::cancelModal(w);
                    };
                    brixtest::waitForModalWhile(pad, pressing.get());
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fallback, Qt::Key_Return);
                    pressing.reset();
                    if (!padCame)
                        d.problems << QStringLiteral("no number pad for ") + value;
                }
                if (i + 1 < values.size())
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fallback, Qt::Key_Tab);
                QApplication::processEvents();
            }
        };
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* view = f.d.find<QTableView>(f.form, "t1GridDBTableView1");
            if (!view)
                return;
            f.form->activateWindow();
            // Under a window manager the window is active only a moment later, and keys go nowhere before.
            (void)QTest::qWaitForWindowActive(f.form);
            view->setFocus(Qt::TabFocusReason);
            view->setCurrentIndex(view->model()->index(0, 0));
            QApplication::processEvents();
            // A column that grew would widen the grid, and with it the window where the screen leaves no
            // room to spare (on a small screen the form scrolls instead).
            seen.widthBefore = f.form->width();
            seen.gridWidthBefore = view->minimumWidth();
            seen.countDateBefore = f.text("count_dt");
            // Row 1: 10 mL, dilution kept, 45 colonies, recount 50; row 2 (stored 100 mL, 45): 20 mL, 38, 36;
            // row 3: a volume as long as its field and a four-digit count.
            type(view, QStringLiteral("10\t\t45\t50\t20\t\t38\t36\t1234567890\t\t2500\t"));
            seen.widthAfter = f.form->width();
            seen.gridWidthAfter = view->minimumWidth();
            for (int r = 0; r < 3; ++r)
                for (int c : {0, 1, 2, 4})
                    seen.cells << f.cell("t1GridDBTableView1", r, c);
            seen.countDate = f.text("count_dt");
            brixtest::keepShot(f.form, QStringLiteral("mb-plate-typed"));
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        const QStringList typed{QStringLiteral("10"),         QStringLiteral("1:1"), QStringLiteral("45"),   QStringLiteral("50"),
                                QStringLiteral("20"),         QStringLiteral("1:1"), QStringLiteral("38"),   QStringLiteral("36"),
                                QStringLiteral("1234567890"), QStringLiteral("1:1"), QStringLiteral("2500"), QString()};
        QCOMPARE(seen.cells, typed);
        QCOMPARE(seen.countDate, seen.countDateBefore);
        QCOMPARE(seen.widthAfter, seen.widthBefore);
        QCOMPARE(seen.gridWidthAfter, seen.gridWidthBefore);
        QCOMPARE(messages.texts(), QStringList());

        QStringList stored;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            for (int r = 0; r < 3; ++r)
                for (int c : {0, 1, 2, 4})
                    stored << f.cell("t1GridDBTableView1", r, c);
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(stored, typed);
        QVERIFY(fx.db.scalar(QStringLiteral("SELECT datatable FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                             {{QStringLiteral("id"), sample}})
                    .toString()
                    .startsWith(QLatin1String("10\t1:1\t45\t")));
    }

    // A key on a cell of the plate grid: on the "used" marks and the percent difference none does
    // anything; elsewhere Delete empties the cell, "T" writes TNTC in a count or recount, Enter, Space and
    // F2 open the cell's number pad (the dilution's list), and every other key, a digit too, is swallowed.
    void plateGridKeys_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");    // the cell's text afterwards; "=" for unchanged
        QTest::addColumn<QString>("opened");  // the pad or list the key opened; empty for none
        struct Column {
            const char* name;
            int column;
            const char* pad;  // what Enter opens
            bool count;
        };
        const Column columns[] = {{"vol", 0, "NumberPad", false},      {"dilution_factor", 1, "list", false},
                                  {"count", 2, "BugNumberPad", true},  {"count_used", 3, "", false},
                                  {"recount", 4, "BugNumberPad", true}, {"recount_used", 5, "", false},
                                  {"pctDiff", 6, "", false}};
        const struct {
            const char* name;
            int key;
        } keys[] = {{"7", Qt::Key_7}, {".", Qt::Key_Period}, {"T", Qt::Key_T}, {"a", Qt::Key_A}, {"Delete", Qt::Key_Delete},
                    {"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"F2", Qt::Key_F2}};
        for (const Column& c : columns) {
            const bool ruled = QByteArray(c.pad).isEmpty();
            for (const auto& k : keys) {
                QString text = QStringLiteral("=");
                QString opened;
                if (!ruled && k.key == Qt::Key_Delete)
                    // The results are recomputed at once, and an empty dilution reads back as "1:1".
                    text = c.column == 1 ? QStringLiteral("1:1") : QString();
                else if (c.count && k.key == Qt::Key_T)
                    text = QStringLiteral("TNTC");
                else if (!ruled && (k.key == Qt::Key_Return || k.key == Qt::Key_Space || k.key == Qt::Key_F2))
                    opened = QLatin1String(c.pad);
                QTest::addRow("%s, %s", c.name, k.name) << c.column << k.key << text << opened;
            }
        }
    }
    void plateGridKeys()
    {
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, opened);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        fx.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_mb SET datatable = :t"),
                   {{QStringLiteral("t"), QStringLiteral(" \t1:1\t \t \t \n100\t1:10\t45\t \t40\t \t \n100\t1:1\t30\t \t \n") +
                                              QStringLiteral(" \t1:1\t \t \t \n").repeated(6) + QStringLiteral("^R")}});
        DialogDriver d;
        QString before, after, seenOpen;
        QStringList said;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* view = f.d.find<QTableView>(f.form, "t1GridDBTableView1");
            if (!view)
                return;
            f.form->activateWindow();
            (void)QTest::qWaitForWindowActive(f.form);
            view->setFocus(Qt::OtherFocusReason);
            view->setCurrentIndex(view->model()->index(1, column));
            before = f.cell("t1GridDBTableView1", 1, column);
            // A pad the key opens is seen as long as the key is being pressed; its return proves that
            // none came.
            auto pressing = std::make_unique<QObject>();
            brixtest::ModalWait pad;
            pad.what = QStringLiteral("a number pad");
            pad.matches = [form = f.form](QWidget* w) { return w != form; };
            pad.act = [&seenOpen](QWidget* w) {
                seenOpen = w->objectName();
                brixtest::cancelModal(w);
            };
            brixtest::waitForModalWhile(pad, pressing.get());
            QTest::keyClick(view, Qt::Key(key));
            QApplication::processEvents();
            pressing.reset();
            if (QWidget* editor = view->indexWidget(view->model()->index(1, column))) {
                seenOpen = qobject_cast<QComboBox*>(editor) ? QStringLiteral("list") : QStringLiteral("an editor");
                // The list left as it was picked.
                view->setCurrentIndex(view->model()->index(2, column));
            }
            after = f.cell("t1GridDBTableView1", 1, column);
            said = messages.texts();
            messages.setAnswer(QMessageBox::Yes);
            if (f.changed())
                f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(seenOpen, opened);
        QCOMPARE(after, text == QLatin1String("=") ? before : text);
        QCOMPARE(said, QStringList());
    }

    // Every number the counting form takes is refused where it is typed when what reads it could not: a
    // step's temperature, the filter size and a tray's volume are numbers with "." or nothing; a plate's
    // volume, its counts and the wells of a tray are whole numbers, as the count reads them (a volume also
    // "Blank", a count also TNTC), or nothing. Anything else is marked red as it is typed and in its cell,
    // and Save names it and stores nothing: opened again, the form shows what was stored. A cell takes no
    // more characters than its stored field: the keys beyond it are not taken.
    void numberFields_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("grid");  // empty: the field "filtersize"
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // what the cell holds after typing
        QTest::addColumn<bool>("refused");
        enum Rule { Number, Whole, Volume, Count };
        struct Field {
            const char* tag;
            bool tray;
            const char* grid;
            int row, column;
            const char* name;
            int width;
            Rule rule;
        };
        const Field fields[] = {{"plate volume", false, "t1GridDBTableView1", 1, 0, "Plate row 2, Vol (mL)", 10, Volume},
                                {"plate count", false, "t1GridDBTableView1", 1, 2, "Plate row 2, Inital count", 10, Count},
                                {"plate recount", false, "t1GridDBTableView1", 1, 4, "Plate row 2, Recount", 10, Count},
                                {"step temperature", false, "T2GridView", 0, 3, ", Temp °C", 100, Number},
                                {"filter size", false, "", 0, 0, "Filter size", 15, Number},
                                {"tray volume", true, "TQTGridView", 1, 0, "Tray row 2, Vol (mL)", 10, Number},
                                {"tray large wells", true, "TQTGridView", 1, 2, "Tray row 2, Initial count large wells", 10, Whole},
                                {"tray small wells", true, "TQTGridView", 1, 3, "Tray row 2, Initial count small wells", 10, Whole},
                                {"tray recount large", true, "TQTGridView", 1, 4, "Tray row 2, Recount large wells", 10, Whole},
                                {"tray recount small", true, "TQTGridView", 1, 5, "Tray row 2, Recount small wells", 10, Whole}};
        const QString overLong(400, QLatin1Char('9'));
        for (const Field& f : fields) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s %s", f.tag, what)
                       << f.tray << QString::fromLatin1(f.grid) << f.row << f.column << QString::fromUtf8(f.name);
            };
            if (f.rule == Number) {
                row("comma") << "3,5" << "3,5" << true;
                row("letter") << "12x" << "12x" << true;
                row("out of range") << "1e999" << "1e999" << true;
                row("over-long") << overLong << overLong.left(f.width) << false;
                row("blank") << " " << " " << false;
                continue;
            }
            for (const char* notWhole : {"0.5", "40.5", "12.5", "1e2", "x"})
                row(notWhole) << notWhole << notWhole << true;
            // Beyond an int, as the count reads it.
            row("over-long") << overLong << overLong.left(f.width) << true;
            if (f.rule == Volume)
                row("Blank") << "Blank" << "Blank" << false;
            if (f.rule == Count)
                row("TNTC") << "TNTC" << "TNTC" << false;
            if (f.column == 2 && f.tray) {
                row("whole") << "40" << "40" << false;
                row("blank") << " " << " " << false;
            }
        }
    }
    void numberFields()
    {
        QFETCH(bool, tray);
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        // The final values are those the form computes from the stored counts, so that opening and closing
        // the form stores nothing of itself.
        if (tray)
            fx.addTray(sample, QStringLiteral("110"));
        else
            fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        DialogDriver d;
        const QString before = fx.stored(sample);
        QString kept, reopened;
        bool markedWhileTyped = false, markedAfter = false, changedAfterSave = false;
        const auto valueOf = [&](const Form& f) {
            return grid.isEmpty() ? f.text("filtersize") : f.cell(qPrintable(grid), row, column);
        };
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            const QColor red(brix::ui::winColor(brix::ui::colors::Red));
            f.form->activateWindow();
            QApplication::setActiveWindow(f.form);
            if (grid.isEmpty()) {
                auto* e = f.form->findChild<QLineEdit*>(QStringLiteral("filtersize"));
                if (!e) {
                    f.d.problems << QStringLiteral("no filter size");
                    return;
                }
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, typed);
                markedWhileTyped = markedAfter = e->palette().color(QPalette::Base) == red;
            } else {
                markedWhileTyped = typeIntoCell(f, qPrintable(grid), row, column, typed);
                markedAfter = f.grid(qPrintable(grid))->index(row, column).data(Qt::BackgroundRole).value<QColor>() == red;
            }
            brixtest::keepShot(f.form, QStringLiteral("mb-number-") + QTest::currentDataTag());
            f.d.click(f.form, "btSaveReadings");
            kept = valueOf(f);
            changedAfterSave = f.changed();
            if (changedAfterSave) {
                messages.setAnswer(QMessageBox::Yes);
                f.d.click(f.form, "btCancel");
            }
        });
        if (!refused)
            withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) { reopened = valueOf(f); });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(markedWhileTyped, refused);
        QCOMPARE(markedAfter, refused);
        QCOMPARE(changedAfterSave, refused);
        if (refused) {
            QCOMPARE(kept, shown);
            QVERIFY2(messages.texts().value(0).contains(name) && messages.texts().value(0).contains(QLatin1Char('"') + shown + QLatin1Char('"')),
                     qPrintable(messages.texts().join('|')));
            QCOMPARE(fx.stored(sample), before);
        } else {
            QCOMPARE(messages.texts().filter(QStringLiteral("not a")), QStringList());
            QCOMPARE(reopened, shown.trimmed());
        }
    }

    // Every date and time of the counting form, fields and cells of the processing steps, is a date or time
    // or refused: an impossible date, one typed day first, a time cut short or past the day is marked red
    // as it is typed, and Save names it and stores nothing, never the value emptied or completed by a
    // guess. A count's date without its time (which would be stored as none) is refused the same way.
    void dateTimeFields_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("grid");   // empty: the field `field`
        QTest::addColumn<QString>("field");  // or the cell row,column of `grid`
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        struct Field {
            bool tray;
            const char* grid;
            const char* field;
            const char* name;
            bool date;
        };
        const Field fields[] = {{false, "T2GridView", "0,1", ", Date", true},
                                {false, "T2GridView", "0,2", ", Time", false},
                                {false, "", "count_dt", "Initial count date", true},
                                {false, "", "count_dt_time", "Initial count time", false},
                                {false, "", "recount_dt", "Recount date", true},
                                {false, "", "recount_dt_time", "Recount time", false},
                                {true, "T2GridView", "1,1", ", Date", true},
                                {true, "", "mpn_count_dt", "Initial count date", true},
                                {true, "", "mpn_count_dt_time", "Initial count time", false},
                                {true, "", "MPN_recount_dt", "Recount date", true},
                                {true, "", "mpn_recount_dt_time", "Recount time", false}};
        for (const Field& f : fields) {
            const QStringList values = f.date ? QStringList{"02/30/2026", "13/45/2026", "31/12/2026"} : QStringList{"09:3", "24:00"};
            for (const QString& v : values)
                QTest::addRow("%s %s %s", f.tray ? "tray" : "plate", f.field, qPrintable(v))
                    << f.tray << QString::fromLatin1(f.grid) << QString::fromLatin1(f.field) << QString::fromLatin1(f.name) << v;
        }
        // The stored count time taken away from its date.
        QTest::newRow("plate count time emptied") << false << QString() << "count_dt_time" << "Initial count time" << QString();
        QTest::newRow("tray count date emptied") << true << QString() << "mpn_count_dt" << "Initial count date" << QString();
    }
    void dateTimeFields()
    {
        QFETCH(bool, tray);
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        if (tray)
            fx.addTray(sample, QStringLiteral("110"));
        else
            fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        fx.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_mb SET processtable = :p"),
                   {{QStringLiteral("p"), QStringLiteral("S\t05/05/2026\t09:00\t20\n").repeated(7) + QLatin1Char('^')}});
        DialogDriver d;
        const QString before = fx.stored(sample);
        const int r = field.section(',', 0, 0).toInt();
        const int c = field.section(',', 1, 1).toInt();
        QString kept;
        bool marked = false, changedAfterSave = false;
        const auto valueOf = [&](const Form& f) { return grid.isEmpty() ? f.text(qPrintable(field)) : f.cell(qPrintable(grid), r, c); };
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            const QColor red(brix::ui::winColor(brix::ui::colors::Red));
            f.form->activateWindow();
            QApplication::setActiveWindow(f.form);
            if (grid.isEmpty()) {
                QLineEdit* e = f.form->findChild<QLineEdit*>(field);
                if (auto* b = f.form->findChild<brix::ui::ButtonEdit*>(field))
                    e = b->lineEdit();
                if (!e) {
                    f.d.problems << QStringLiteral("no field ") + field;
                    return;
                }
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, typed);
                // Leaving the field keeps what is typed as it stands.
                QTest::keyClick(e, Qt::Key_Tab);
                marked = e->palette().color(QPalette::Base) == red;
            } else {
                typeIntoCell(f, qPrintable(grid), r, c, typed);
                marked = f.grid(qPrintable(grid))->index(r, c).data(Qt::BackgroundRole).value<QColor>() == red;
            }
            brixtest::keepShot(f.form, QStringLiteral("mb-date-") + QTest::currentDataTag());
            f.d.click(f.form, "btSaveReadings");
            kept = valueOf(f);
            changedAfterSave = f.changed();
            messages.setAnswer(QMessageBox::Yes);
            if (changedAfterSave)
                f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(marked, !typed.isEmpty());
        QVERIFY(changedAfterSave);
        QCOMPARE(kept, typed);
        QVERIFY2(messages.texts().value(0).contains(name) && messages.texts().value(0).contains(QStringLiteral("Nothing was saved")),
                 qPrintable(messages.texts().join('|')));
        if (!typed.isEmpty())
            QVERIFY2(messages.texts().value(0).contains(QLatin1Char('"') + typed + QLatin1Char('"')), qPrintable(messages.texts().join('|')));
        QCOMPARE(fx.stored(sample), before);
    }

    // After a refused Save the user types the correction straight away, as the box's OK leaves them: the
    // refused field or cell has the focus with its whole text selected, so the keys replace it (a time's
    // "10:4" and "11:05" never merge into "10:41"), also when a plate count was being typed as Save was
    // pressed; the next Save stores the correction. The box is a real one, answered with Enter.
    void correctionTypedAfterRefusal_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("grid");   // empty: the field `field`
        QTest::addColumn<QString>("field");  // or the cell row,column of `grid`
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<bool>("countOpen");  // row 2's count typed over and left open as Save is pressed
        QTest::addColumn<QStringList>("stored");  // column=text a column of qw_sample_fldparm_mb holds
        const QString corrected = QStringLiteral("inital_count_dt=2026-05-05 11:05:00");
        const QString countKept = QStringLiteral("datatable=100\t1:1\t40\t");
        QTest::newRow("count time") << false << "" << "count_dt_time" << "10:4" << "11:05" << false << QStringList{corrected};
        QTest::newRow("count time, a plate count being typed")
            << false << "" << "count_dt_time" << "10:4" << "11:05" << true << QStringList{corrected, countKept};
        QTest::newRow("tray count time") << true << "" << "mpn_count_dt_time" << "10:4" << "11:05" << false
                                         << QStringList{corrected};
        QTest::newRow("step time") << false << "T2GridView" << "0,2" << "10:4" << "11:05" << false
                                   << QStringList{"processtable=\t05/05/2026\t11:05\t20"};
        QTest::newRow("plate volume, a plate count being typed")
            << false << "t1GridDBTableView1" << "1,0" << "1OO" << "50" << true << QStringList{"datatable=50\t1:1\t40\t"};
    }
    void correctionTypedAfterRefusal()
    {
        QFETCH(bool, tray);
        QFETCH(QString, grid);
        QFETCH(QString, field);
        QFETCH(QString, refused);
        QFETCH(QString, correction);
        QFETCH(bool, countOpen);
        QFETCH(QStringList, stored);
        Fixture fx;
        const int sample = fx.addSample(3);
        if (tray)
            fx.addTray(sample, QStringLiteral("110"));
        else
            fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        fx.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_mb SET processtable = :p"),
                   {{QStringLiteral("p"), QStringLiteral("S\t05/05/2026\t09:00\t20\n").repeated(7) + QLatin1Char('^')}});
        DialogDriver d;
        const int r = field.section(',', 0, 0).toInt();
        const int c = field.section(',', 1, 1).toInt();
        const bool plateCell = grid == QLatin1String("t1GridDBTableView1");
        QString boxText, focusedAfterBox;
        QStringList laterBoxes;
        std::optional<brixtest::MessageRecorder> later;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.form->activateWindow();
            (void)QTest::qWaitForWindowActive(f.form);
            if (grid.isEmpty())
                f.d.keys(f.form, qPrintable(field), refused);
            else
                typeIntoCell(f, qPrintable(grid), r, c, refused);
            if (countOpen) {
                auto* plate = f.d.find<QTableView>(f.form, "t1GridDBTableView1");
                if (!plate)
                    return;
                plate->setFocus(Qt::OtherFocusReason);
                plate->setCurrentIndex(plate->model()->index(1, 2));
                plate->edit(plate->model()->index(1, 2));
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
            }
            brixtest::whenModal([&boxText](QDialog* box) {
                if (auto* m = qobject_cast<QMessageBox*>(box))
                    boxText = m->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
            f.d.click(f.form, "btSaveReadings");
            // Whatever comes up from here on is answered and noted.
            later.emplace();
            QWidget* keys = f.form->focusWidget();
            focusedAfterBox = keys ? keys->metaObject()->className() + QLatin1Char(' ') + keys->objectName() : QString();
            // Each key goes where the focus is as it is typed, into a number pad too that a key opens (a
            // plate cell takes its value only so: Enter opens the pad); a pad still open once the keys
            // are typed is closed again, for the check below to tell. The pad is looked for as long as
            // the correction is typed and saved: the second Save, not a clock, proves that none came.
            QString keysTyped = correction;
            if (plateCell)
                keysTyped.prepend(QLatin1Char('\n'));
            if (!grid.isEmpty())
                keysTyped += QLatin1Char('\n');
            const auto typeKeys = [&keysTyped](QWidget* to) {
                while (!keysTyped.isEmpty() && to) {
                    const QChar ch = keysTyped.front();
                    keysTyped.remove(0, 1);
                    const QPointer<QWidget> window = to->window();
                    if (ch == QLatin1Char('\n'))
                        QTest::keyClick(to, Qt::Key_Return);
                    else
                        QTest::keyClick(to, ch.toLatin1());
                    QApplication::processEvents();
                    // A window whose keys go to itself (the pad) has no focus widget.
                    to = window && window->isVisible() ? (window->focusWidget() ? window->focusWidget() : window.data()) : nullptr;
                }
            };
            auto correcting = std::make_unique<QObject>();
            brixtest::ModalWait pad;
            pad.what = QStringLiteral("a dialog opened by the correction");
            pad.matches = [form = f.form](QWidget* w) { return w != form; };
            pad.act = [&typeKeys](QWidget* w) {
                typeKeys(w->focusWidget() ? w->focusWidget() : w);
                if (w->isVisible())
                    brixtest::cancelModal(w);
            };
            brixtest::waitForModalWhile(pad, correcting.get());
            typeKeys(f.form->focusWidget());
            f.d.click(f.form, "btSaveReadings");
            correcting.reset();
            laterBoxes = later->texts();
            later->setAnswer(QMessageBox::Yes);
            if (f.changed())
                f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY2(boxText.contains(QLatin1Char('"') + refused + QLatin1Char('"')), qPrintable(boxText));
        QVERIFY2(laterBoxes.isEmpty(), qPrintable(laterBoxes.join('|') + QStringLiteral(" (focus after the box: ") +
                                                  focusedAfterBox + QLatin1Char(')')));
        for (const QString& want : stored) {
            const QString column = want.section('=', 0, 0);
            const QString saved = fx.db.scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id").arg(column),
                                               {{QStringLiteral("id"), sample}})
                                      .toString();
            QVERIFY2(saved.contains(want.section('=', 1)),
                     qPrintable(QStringLiteral("%1: %2 (focus after the box: %3)").arg(column, saved, focusedAfterBox)));
        }
    }

    // The counting form takes a date typed short, month first, and a time as free text, as the count
    // record reads them: each field and cell shows what was taken once it is left, and the count's date
    // and time and the step's are stored so.
    void shortDatesAndTimesTaken_data()
    {
        QTest::addColumn<QStringList>("typed");  // count date, count time, step date, step time
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("countAt");   // inital_count_dt
        const QString year = QString::number(QDate::currentDate().year());
        QTest::newRow("two-digit year, PM") << QStringList{"7/4/24", "2:05 PM", "7/4/24", "2:05 pm"}
                                            << QStringList{"07/04/2024", "14:05", "07/04/2024", "14:05"}
                                            << "2024-07-04 14:05:00";
        QTest::newRow("no year, seconds") << QStringList{"7/4", "14:05:30", "7/5", "09:10:05"}
                                          << QStringList{"07/04/" + year, "14:05", "07/05/" + year, "09:10"}
                                          << year + "-07-04 14:05:00";
    }
    void shortDatesAndTimesTaken()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, countAt);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        fx.db.exec(QStringLiteral("UPDATE qw_sample_fldparm_mb SET processtable = :p"),
                   {{QStringLiteral("p"), QStringLiteral("S\t05/05/2026\t09:00\t20\n").repeated(7) + QLatin1Char('^')}});
        DialogDriver d;
        QStringList seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.form->activateWindow();
            QApplication::setActiveWindow(f.form);
            const char* fields[] = {"count_dt", "count_dt_time"};
            for (int i = 0; i < 2; ++i) {
                QLineEdit* e = f.form->findChild<QLineEdit*>(QLatin1String(fields[i]));
                if (auto* b = f.form->findChild<brix::ui::ButtonEdit*>(QLatin1String(fields[i])))
                    e = b->lineEdit();
                if (!e) {
                    f.d.problems << QStringLiteral("no field ") + QLatin1String(fields[i]);
                    return;
                }
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Delete);
                QTest::keyClicks(e, typed[i]);
                QTest::keyClick(e, Qt::Key_Tab);
            }
            typeIntoCell(f, "T2GridView", 0, 1, typed[2]);
            typeIntoCell(f, "T2GridView", 0, 2, typed[3]);
            seen << f.text("count_dt") << f.text("count_dt_time") << f.cell("T2GridView", 0, 1) << f.cell("T2GridView", 0, 2);
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(seen, shown);
        const auto mb = fx.db.select(QStringLiteral("SELECT inital_count_dt, processtable FROM qw_sample_fldparm_mb "
                                                    "WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), sample}});
        QCOMPARE(mb.text(0, "inital_count_dt"), countAt);
        QVERIFY2(mb.text(0, "processtable").contains(shown[2] + QLatin1Char('\t') + shown[3] + QLatin1Char('\t')),
                 qPrintable(mb.text(0, "processtable")));
    }

    // Escape and the close box never close the form, changed or not: Escape does nothing, the close box
    // says how the form closes, and the form keeps its entries. Closing stores the final value shown only when it differs from the
    // stored one, and only then marks the sample updated.
    void closingRules_data()
    {
        QTest::addColumn<bool>("escape");  // else the close box
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void closingRules()
    {
        QFETCH(bool, escape);
        Fixture fx;
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        const int same = fx.addSample(3);
        fx.addPlate(same, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        const int differs = fx.addSample(3);
        fx.addPlate(differs, QStringLiteral("99"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        const QString refusal = QStringLiteral("You must Hit \"close\" button to close this form");
        DialogDriver d;
        auto leave = [escape](QDialog* form) {
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->close();
        };
        bool keptUnchanged = false;
        withForm(d, [&] { return callEdit(same); }, [&](const Form& f) {
            leave(f.form);
            keptUnchanged = f.form->isVisible();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(keptUnchanged);
        // Escape says nothing; the close box is answered with the word on the close button.
        const QStringList said = escape ? QStringList() : QStringList{refusal};
        QCOMPARE(messages.texts(), said);
        QCOMPARE(fx.row(same), QStringLiteral("38||"));
        QCOMPARE(fx.status(same), 3);

        // Changed, with Save and Cancel on screen: the edit stays as typed. Cancel then puts back what is
        // stored, and CLOSE stores the final value shown where it differs.
        messages.messages.clear();
        struct Seen {
            bool open = false, changed = false;
            QString kept;
        } seen;
        withForm(d, [&] { return callEdit(differs); }, [&](const Form& f) {
            f.put("t1GridDBTableView1", 1, 2, QStringLiteral("50"));
            leave(f.form);
            seen.open = f.form->isVisible();
            seen.changed = f.changed();
            seen.kept = f.cell("t1GridDBTableView1", 1, 2);
            f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), said + QStringList{QStringLiteral("Cancel Changes?")});
        QVERIFY(seen.open);
        QVERIFY(seen.changed);
        QCOMPARE(seen.kept, QStringLiteral("50"));
        QCOMPARE(fx.row(differs), QStringLiteral("38||"));
        QCOMPARE(fx.status(differs), 2);
    }

    // Cancel of a changed stored parameter asks; No keeps the edit, Yes reads the stored counts again.
    void cancelChanges()
    {
        Fixture fx;
        brixtest::MessageRecorder messages(QMessageBox::No);
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        DialogDriver d;
        struct Seen {
            QString afterNo, afterYes;
            bool changedAfterNo = false, unchangedAfterYes = false;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.put("t1GridDBTableView1", 1, 2, QStringLiteral("50"));
            f.d.click(f.form, "btCancel");
            seen.afterNo = f.cell("t1GridDBTableView1", 1, 2);
            seen.changedAfterNo = f.changed();
            messages.setAnswer(QMessageBox::Yes);
            f.d.click(f.form, "btCancel");
            seen.afterYes = f.cell("t1GridDBTableView1", 1, 2);
            seen.unchangedAfterYes = !f.changed();
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("Cancel Changes?"), QStringLiteral("Cancel Changes?")}));
        QCOMPARE(seen.afterNo, QStringLiteral("50"));
        QVERIFY(seen.changedAfterNo);
        QCOMPARE(seen.afterYes, QStringLiteral("45"));
        QVERIFY(seen.unchangedAfterYes);
        QCOMPARE(fx.status(sample), 3);
    }

    // A clone shows the source's parameter, lots and steps without its counts, people or dates, and starts
    // changed; its save writes the target sample only.
    void cloneTakesSettingsNotCounts()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int source = fx.addSample(3);
        fx.addPlate(source, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        const int target = fx.addSample(1);
        DialogDriver d;
        struct Seen {
            QString count, countby, lot, supply, step, parm;
            bool changed = false;
        } seen;
        withForm(d, [&] { return callClone(target, source); }, [&](const Form& f) {
            seen.count = f.cell("t1GridDBTableView1", 1, 2);
            seen.countby = f.text("countby");
            seen.lot = f.cell("TestMediaView", 0, 2);
            seen.supply = f.cell("SUPPLIESGRIDVIEW", 0, 2);
            seen.step = f.cell("T2GridView", 0, 0);
            seen.parm = f.text("parm_info");
            seen.changed = f.changed();
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(seen.count, QString());
        QCOMPARE(seen.countby, QString());
        QCOMPARE(seen.lot, QStringLiteral("L-7"));
        QCOMPARE(seen.supply, QStringLiteral("F-1"));
        QCOMPARE(seen.step, QStringLiteral("Sample filtered"));
        QVERIFY(seen.parm.endsWith(QLatin1String("(31501/MFTC1)")));
        QVERIFY(seen.changed);
        const auto mb = fx.db.select(QStringLiteral("SELECT mediatable, datatable FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), target}});
        QCOMPARE(mb.count(), 1);
        QVERIFY(mb.text(0, "mediatable").startsWith(QLatin1String("Lab\tm-Endo\tL-7\t04/01/2026")));
        QCOMPARE(mb.text(0, "datatable"), plateText(QStringLiteral(" "), QStringLiteral(" ")).replace("100", " "));
        QCOMPARE(fx.row(source), QStringLiteral("38||"));
    }

    // A tray count through the dispatcher: the large wells of the reported row give the MPN and its
    // limits from the tray table; a count typed by hand marks the form changed.
    void trayCountThroughTheDispatcher()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd) "
                                  "VALUES (:id, :loc, '50569', 'DST01')"),
                   {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}});
        const auto tray = fx.db.select(QStringLiteral("SELECT MPN, LCL, UCL FROM FLU_QTRAY200 WHERE L_Well = 10"));
        DialogDriver d;
        struct Seen {
            QString mpn, lcl, ucl, final_va, ratio;
            bool tray = false, changed = false;
        } seen;
        d.when(kForm, [&](QDialog* dlg) {
            Form f{d, dlg};
            seen.tray = f.shown("panelColilert") && !f.shown("panelRegular");
            f.put("TQTGridView", 1, 1, QStringLiteral("1:10"));
            f.put("TQTGridView", 1, 2, QStringLiteral("10"));
            seen.changed = f.changed();
            seen.mpn = f.text("mpn_c_result");
            seen.lcl = f.text("mpn_C_LCL");
            seen.ucl = f.text("mpn_C_UCL");
            seen.final_va = f.text("final_va");
            seen.ratio = f.cell("TQTGridView", 1, 6);
            f.d.click(dlg, "btSaveReadings");
            f.d.click(dlg, "btClose");
        });
        QVERIFY(do_qw_parm(sample, QStringLiteral("mb"), kLoc, true));
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(seen.tray);
        QVERIFY(seen.changed);
        QCOMPARE(seen.mpn.toDouble(), tray.value(0, 0).toDouble() * 10);
        QCOMPARE(seen.lcl.toDouble(), tray.value(0, 1).toDouble() * 10);
        QCOMPARE(seen.ucl.toDouble(), tray.value(0, 2).toDouble() * 10);
        QCOMPARE(seen.final_va, QStringLiteral("110"));
        QVERIFY(!seen.ratio.isEmpty());
        const auto mb = fx.db.select(QStringLiteral("SELECT bugparmtype, quantitraytype, colilertuse, datatable "
                                                    "FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), sample}});
        QCOMPARE(mb.text(0, "bugparmtype"), QStringLiteral("COLILERT"));
        QCOMPARE(mb.text(0, "quantitraytype"), QStringLiteral("QT200"));
        QCOMPARE(mb.text(0, "colilertuse"), QStringLiteral("USE2"));
        QVERIFY(mb.text(0, "datatable").contains(QLatin1String("\n \t1:10\t10\t \t \t \t")));
        QCOMPARE(fx.row(sample), QStringLiteral("110||"));
    }

    // Lots picked in the real media and supply lists fill the focused row, dates as the form shows them,
    // and are stored with the next save.
    void lotsFromTheLists()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        fx.db.exec(QStringLiteral("INSERT INTO LU_BIOAGARINFO (mediatype, mediafrom, lot_num, received_dt, media_exp_dt, "
                                  "media_prep_dt, media_pour_dt, pour_exp_days, favorite) VALUES ('m-FC', 'Vendor A', 'MF-9', "
                                  "'2026-04-02 00:00:00', '2026-09-30 00:00:00', '2026-04-03 00:00:00', '2026-04-04 00:00:00', 14, -1)"));
        fx.db.exec(QStringLiteral("INSERT INTO LU_BIOSUPPLIESINFO (supply_type, source, lot_num, received_dt, favorite) "
                                  "VALUES ('Filter', 'Vendor B', 'S-3', '2026-03-20 00:00:00', -1)"));
        DialogDriver d;
        struct Seen {
            QStringList media, supply;
            bool changed = false;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* media = f.d.find<QTableView>(f.form, "TestMediaView");
            auto* supplies = f.d.find<QTableView>(f.form, "SUPPLIESGRIDVIEW");
            if (!media || !supplies)
                return;
            media->setCurrentIndex(media->model()->index(1, 0));
            f.d.when(QStringLiteral("Tselectmediaform"), [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
            f.d.click(f.form, "btTestMediaEdit");
            supplies->setCurrentIndex(supplies->model()->index(2, 0));
            f.d.when(QStringLiteral("TselectSuppliesform"), [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
            f.d.click(f.form, "bteditSupplies");
            for (int c = 0; c < 9; ++c)
                seen.media << f.cell("TestMediaView", 1, c);
            for (int c = 0; c < 4; ++c)
                seen.supply << f.cell("SUPPLIESGRIDVIEW", 2, c);
            seen.changed = f.changed();
            f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(seen.media, (QStringList{"m-FC", "Vendor A", "MF-9", "04/02/2026", "09/30/2026", "04/03/2026",
                                          "04/04/2026", "", "14"}));
        QCOMPARE(seen.supply, (QStringList{"Filter", "Vendor B", "S-3", "03/20/2026"}));
        QVERIFY(seen.changed);
        const auto mb = fx.db.select(QStringLiteral("SELECT mediatable, suppliestable FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                     {{QStringLiteral("id"), sample}});
        QCOMPARE(mb.text(0, "mediatable").split('\n').value(1),
                 QStringLiteral("Vendor A\tm-FC\tMF-9\t04/02/2026\t09/30/2026\t04/03/2026\t04/04/2026\t14"));
        QCOMPARE(mb.text(0, "suppliestable").split('\n').value(2), QStringLiteral("Filter\tVendor B\tS-3\t03/20/2026"));
    }

    // A picked lot whose text is longer than the count keeps of it. A text that describes the lot (a media
    // or supply type, a source) is taken cut to its width: the row shows what the count keeps and Save
    // stores it. A lot number (63 characters) or pour expiry days (6 digits), which a cut would turn into
    // another, are refused at the pick, naming the text and the width: nothing is taken into the row and
    // the form is not changed by it.
    void overLongPick_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("taken");
        const QString lot63 = QStringLiteral("LOT-") + QString(59, QLatin1Char('7'));
        QTest::newRow("media type") << true << "mediatype" << "m-Endo broth, ampoules" << "Media type" << 15 << true;
        QTest::newRow("media source") << true << "mediafrom" << "Quillmere Culture Kitchen, Bay 12" << "Source" << 30 << true;
        QTest::newRow("media lot") << true << "lot_num" << lot63 << "Lot Number" << 20 << false;
        QTest::newRow("pour expiry days") << true << "pour_exp_days" << "123456" << "Pour expiry days" << 5 << false;
        QTest::newRow("supply type") << false << "supply_type" << "Filter,Bottle,Reagent,Ampoule,Tube" << "Type" << 30 << true;
        QTest::newRow("supply source") << false << "source" << "Brindlecote Glassworks" << "Source" << 15 << true;
        QTest::newRow("supply lot") << false << "lot_num" << lot63 << "Lot Number" << 20 << false;
    }
    void overLongPick()
    {
        QFETCH(bool, media);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, taken);
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        if (media)
            fx.db.exec(QStringLiteral("INSERT INTO LU_BIOAGARINFO (mediatype, mediafrom, lot_num, received_dt, media_exp_dt, "
                                      "pour_exp_days, favorite) VALUES ('m-FC', 'Vendor A', 'MF-9', '2026-04-02 00:00:00', "
                                      "'2026-09-30 00:00:00', 14, -1)"));
        else
            fx.db.exec(QStringLiteral("INSERT INTO LU_BIOSUPPLIESINFO (supply_type, source, lot_num, received_dt, favorite) "
                                      "VALUES ('Filter', 'Vendor B', 'S-3', '2026-03-20 00:00:00', -1)"));
        fx.db.exec(QStringLiteral("UPDATE %1 SET %2 = :v").arg(media ? QStringLiteral("LU_BIOAGARINFO") : QStringLiteral("LU_BIOSUPPLIESINFO"), column),
                   {{QStringLiteral("v"), value}});
        DialogDriver d;
        const QString before = fx.stored(sample);
        const char* grid = media ? "TestMediaView" : "SUPPLIESGRIDVIEW";
        QStringList rowBefore, rowAfter;
        bool changed = !taken;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            auto* view = f.d.find<QTableView>(f.form, grid);
            if (!view)
                return;
            if (auto* pages = f.d.find<QTabWidget>(f.form, "PageControl1"))
                pages->setCurrentWidget(f.d.find<QWidget>(f.form, "tsMedia"));
            view->setCurrentIndex(view->model()->index(1, 0));
            for (int c = 0; c < view->model()->columnCount(); ++c)
                rowBefore << f.cell(grid, 1, c);
            f.d.when(media ? QStringLiteral("Tselectmediaform") : QStringLiteral("TselectSuppliesform"),
                     [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
            f.d.click(f.form, media ? "btTestMediaEdit" : "bteditSupplies");
            for (int c = 0; c < view->model()->columnCount(); ++c)
                rowAfter << f.cell(grid, 1, c);
            changed = f.changed();
            brixtest::keepShot(f.form, QStringLiteral("mb-pick-") + QTest::currentDataTag());
            if (changed)
                f.d.click(f.form, "btSaveReadings");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        if (taken) {
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(changed);
            QVERIFY2(rowAfter.contains(value.left(width)), qPrintable(rowAfter.join('|')));
            const auto mb = fx.db.select(QStringLiteral("SELECT mediatable, suppliestable FROM qw_sample_fldparm_mb WHERE "
                                                        "qw_sample_id = :id"),
                                         {{QStringLiteral("id"), sample}});
            const QStringList stored =
                mb.text(0, media ? "mediatable" : "suppliestable").split('\n').value(1).split('\t');
            QVERIFY2(stored.contains(value.left(width)), qPrintable(stored.join('|')));
            return;
        }
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("%1 \"%2\" is longer than the %3 characters a microbiology count "
                                                              "holds for it (it has %4), so it was not taken.\nShorten it in "
                                                              "the list, or pick another.")
                                                   .arg(caption, value)
                                                   .arg(width)
                                                   .arg(value.size())});
        QCOMPARE(messages.messages.value(0).kind, brix::ui::MsgKind::Error);
        QCOMPARE(rowAfter, rowBefore);
        QVERIFY(!changed);
        QCOMPARE(fx.stored(sample), before);
    }

    // Every media type of a new database can be picked into a tray count and is stored as it is named.
    void everyDefaultMediaTypeIsPicked()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addTray(sample, QStringLiteral("100"));
        const auto types = fx.db.select(QStringLiteral("SELECT mediaType FROM FLU_AGARMEDIATYPE ORDER BY rowid"));
        QVERIFY(types.count() > 0);
        QStringList expected, picked;
        for (int t = 0; t < types.count(); ++t) {
            const QString type = types.text(t, QStringLiteral("mediaType")).trimmed();
            expected << type;
            fx.db.exec(QStringLiteral("DELETE FROM LU_BIOAGARINFO"));
            fx.db.exec(QStringLiteral("INSERT INTO LU_BIOAGARINFO (mediatype, mediafrom, lot_num, received_dt, media_exp_dt, "
                                      "favorite) VALUES (:t, 'Vendor A', 'MT-1', '2026-04-02 00:00:00', "
                                      "'2026-09-30 00:00:00', -1)"),
                       {{QStringLiteral("t"), type}});
            DialogDriver d;
            withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
                auto* view = f.d.find<QTableView>(f.form, "TestMediaView");
                if (!view)
                    return;
                view->setCurrentIndex(view->model()->index(0, 0));
                f.d.when(QStringLiteral("Tselectmediaform"), [&d = f.d](QDialog* list) { d.click(list, "btSelectLotNum"); });
                f.d.click(f.form, "btTestMediaEdit");
                if (f.changed())
                    f.d.click(f.form, "btSaveReadings");
            });
            QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
            const QString table = fx.db.scalar(QStringLiteral("SELECT mediatable FROM qw_sample_fldparm_mb WHERE qw_sample_id = :id"),
                                               {{QStringLiteral("id"), sample}})
                                      .toString();
            picked << table.split('\n').value(0).section('\t', 1, 1);
        }
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(picked, expected);
    }

    // A save the database refuses says so and keeps the form changed with its values; a missing media
    // library is named and the form stays as it was; a count date that is no date refuses the save.
    void refusedSaveAndMissingLists()
    {
        Fixture fx;
        brixtest::MessageRecorder messages;
        const int sample = fx.addSample(3);
        fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        // The media library is not there (whatever the build holds).
        QVERIFY(fx.program.installTestLibraries({}));
        for (const QString& f : QDir(fx.program.folder()).entryList({QStringLiteral("*.so")}))
            if (f.compare(QLatin1String("Wystrel.so"), Qt::CaseInsensitive) == 0)
                QVERIFY(QFile::remove(fx.program.file(f)));
        fx.db.exec(QStringLiteral("CREATE TRIGGER refuse_mb BEFORE INSERT ON qw_sample_fldparm_mb "
                                  "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"));
        DialogDriver d;
        struct Seen {
            bool changedAfterFail = false, changedAfterBadDate = false;
            QString count;
        } seen;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            f.put("t1GridDBTableView1", 1, 2, QStringLiteral("50"));
            f.d.click(f.form, "btSaveReadings");
            seen.changedAfterFail = f.changed();
            seen.count = f.cell("t1GridDBTableView1", 1, 2);
            f.d.click(f.form, "btTestMediaEdit");
            f.d.click(f.form, "bteditSupplies");
            if (auto* e = f.form->findChild<QLineEdit*>(QStringLiteral("count_dt")))
                e->setText(QStringLiteral("13/45/2026"));
            f.d.click(f.form, "btSaveReadings");
            seen.changedAfterBadDate = f.changed();
            // Leave without saving.
            messages.setAnswer(QMessageBox::Yes);
            f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QVERIFY(seen.changedAfterFail);
        QCOMPARE(seen.count, QStringLiteral("50"));
        QVERIFY(seen.changedAfterBadDate);
        const QStringList texts = messages.texts();
        QCOMPARE(texts.size(), 5);
        QVERIFY2(texts[0].contains(QLatin1String("refused by test")), qPrintable(texts[0]));
        QCOMPARE(texts[1], QStringLiteral("Unable to Load Wystrel DLL"));
        QCOMPARE(texts[2], QStringLiteral("Unable to Load Wystrel DLL"));
        QVERIFY2(texts[3].contains(QLatin1String("13/45/2026")), qPrintable(texts[3]));
        QCOMPARE(texts[4], QStringLiteral("Cancel Changes?"));
        QCOMPARE(fx.row(sample), QStringLiteral("38||"));
        QCOMPARE(fx.status(sample), 3);
    }

    // With rows in its grids, Tab crosses each page of the form to its last button and round, both ways:
    // the plate count unchanged (CLOSE) and changed (Save, Cancel), the tray count, and the page of media
    // and supplies. The count grids are typed cell by cell and let the focus go after their last cell; the
    // lot grids let Tab go at once.
    void tabCrossesThePages_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("media");
        QTest::newRow("plate count") << false << false << false;
        QTest::newRow("plate count changed") << false << true << false;
        QTest::newRow("tray count") << true << false << false;
        QTest::newRow("media and supplies") << false << false << true;
    }
    void tabCrossesThePages()
    {
        QFETCH(bool, tray);
        QFETCH(bool, changed);
        QFETCH(bool, media);
        Fixture fx;
        brixtest::MessageRecorder messages(QMessageBox::Yes);
        const int sample = fx.addSample(3);
        if (tray)
            fx.db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd) "
                                      "VALUES (:id, :loc, '50569', 'DST01')"),
                       {{QStringLiteral("id"), sample}, {QStringLiteral("loc"), kLoc}});
        else
            fx.addPlate(sample, QStringLiteral("38"), plateText(QStringLiteral("45"), QStringLiteral("30")));
        DialogDriver d;
        QStringList problems, emptyGrids;
        bool changedShown = false;
        withForm(d, [&] { return callEdit(sample); }, [&](const Form& f) {
            if (changed)
                f.put("t1GridDBTableView1", 1, 2, QStringLiteral("50"));
            changedShown = f.changed();
            auto* pages = f.d.find<QTabWidget>(f.form, "PageControl1");
            if (!pages)
                return;
            if (media)
                pages->setCurrentWidget(f.d.find<QWidget>(f.form, "tsMedia"));
            for (QTableView* grid : pages->currentWidget()->findChildren<QTableView*>())
                if (grid->isVisibleTo(f.form) && grid->model()->rowCount() == 0)
                    emptyGrids << grid->objectName();
            QWidget* first = f.d.find<QWidget>(f.form, media ? "TestMediaView" : "processed_by");
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                problems += brixtest::tabWalkProblems(f.form, first, way);
            if (f.changed())
                f.d.click(f.form, "btCancel");
        });
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
        QCOMPARE(changedShown, changed);
        QCOMPARE(emptyGrids, QStringList{});
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

BRIX_TEST_MAIN(TestMbForm)
#include "test_mb_form.moc"
