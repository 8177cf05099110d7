// The alkalinity form with the real inflection-point titration window: a titration typed row by row in
// the window, DONE, the form showing the end points and the results computed from them, and the table
// and results saved (twice, still one alkalinity row and one pair of titration rows); opened again, the
// window shows the stored table, and leaving it without DONE empties the end points.

#include "alkdriver.h"

#include "AlkCalcMathSrc.h"

#include "common/MathFunctionsSrc.h"

#include "common/entries/Carrowby.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"

#include <QAction>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QtTest>

using namespace alktest;
using sampletest::Driver;

namespace {

// Plays the user in the inflection-point window: keys go to the cell open for typing.
class TitrationWindow {
public:
    TitrationWindow(Driver& d, QDialog* dlg) : m_d(d), m_dlg(dlg)
    {
        dlg->activateWindow();
        m_active = QTest::qWaitForWindowActive(dlg);
        if (!m_active)
            d.problems << QStringLiteral("the titration window never became active");
    }
    void keys(const QString& text)
    {
        if (QWidget* w = cell())
            QTest::keyClicks(w, text);
    }
    void key(Qt::Key k)
    {
        if (QWidget* w = cell())
            QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    // As read at the bench: the start pH, Enter, its titrant, Enter; then for every addition the
    // titrant, Enter, the pH, Enter.
    void typeRows(const QList<QPair<QString, QString>>& rows)
    {
        keys(rows.first().first);
        key(Qt::Key_Return);
        keys(rows.first().second);
        key(Qt::Key_Return);
        for (int i = 1; i < rows.size(); ++i) {
            keys(rows[i].second);
            key(Qt::Key_Return);
            keys(rows[i].first);
            key(Qt::Key_Return);
        }
    }
    int rowsWithPh()
    {
        auto* view = m_d.find<QTableView>(m_dlg, "tqtGrid");
        int n = 0;
        for (int r = 0; view && r < view->model()->rowCount(); ++r)
            if (!view->model()->index(r, 0).data().toString().isEmpty())
                ++n;
        return n;
    }
    void trigger(const char* action)
    {
        if (auto* a = m_dlg->findChild<QAction*>(QLatin1String(action)))
            a->trigger();
        else
            m_d.problems << QStringLiteral("no action %1").arg(QLatin1String(action));
    }

private:
    QWidget* cell()
    {
        auto* view = m_dlg->findChild<QTableView*>(QStringLiteral("tqtGrid"));
        QWidget* editor = view ? view->indexWidget(view->currentIndex()) : nullptr;
        QWidget* edit = editor ? editor->findChild<QLineEdit*>() : nullptr;
        if (!edit && view)
            edit = view->findChild<QLineEdit*>();
        if (!edit)
            m_d.problems << QStringLiteral("no cell is open for typing");
        return edit;
    }
    Driver& m_d;
    QDialog* m_dlg;
    bool m_active = false;
};

// The readings of the titration: pH and digital count.
const QList<QPair<QString, QString>> kRows = {{"8.60", "0"},  {"8.40", "10"}, {"8.00", "20"},
                                              {"7.20", "30"}, {"6.50", "40"}, {"6.00", "50"},
                                              {"5.00", "60"}, {"4.30", "70"}, {"3.90", "80"}};

}  // namespace

class TestAlkTitration : public QObject {
    Q_OBJECT

private slots:
    void typedTitrationRecomputedAndSaved()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList shown;
        QString afterSecondSave;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            for (const auto& [name, value] : {std::pair{"alk_samp_vol_va_1", "100"}, std::pair{"alk_acid_normality_va_1", "1.60"},
                                              std::pair{"alk_acid_corr_factor_1", "1.00"}, std::pair{"alk_samp_temp_va_1", "20"},
                                              std::pair{"alk_samp_cond_va_1", "50"}})
                type(form, QLatin1String(name), QLatin1String(value));
            d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
                TitrationWindow w(d, dlg);
                w.typeRows(kRows);
                w.trigger("DONE1");
            });
            d.click(form, "btTitration_1");
            for (const char* f : {"start_ph_va_1", "end_ph_va_1", "ph_nrc_va_1", "cnt_nrc_va_1", "ph_nrbc_va_1",
                                  "cnt_nrbc_va_1", "alk_fld_va_1", "alk_fld_va", "bcarb_fld_va", "carb_fld_va"})
                shown << text(form, QLatin1String(f));
            shown << (d.shown(form, "editBtnPanel") ? QStringLiteral("Save") : QStringLiteral("CLOSE"));
            d.click(form, "btSaveReadings");
            type(form, QStringLiteral("alk_result_cm"), QStringLiteral("titrated twice"));
            d.click(form, "btSaveReadings");
            afterSecondSave = d.shown(form, "CloseBtnPanel") ? QStringLiteral("CLOSE") : QStringLiteral("Save");
            d.click(form, "btClose");
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());

        // The end points of the window at 20 deg C and 50 uS/cm, and the results computed from them:
        // 55.0 counts of 1.60 N acid on 100 mL.
        std::optional<long double> alk;
        QVERIFY(calc_alkalinity(QStringLiteral("55.0"), QStringLiteral("100"), QStringLiteral("1.60"), QStringLiteral("1.00"),
                                false, alk));
        QVERIFY(alk);
        QString carb, bcarb, carbRmk, bcarbRmk;
        QVERIFY(calc_speciation_advanced(QStringLiteral("8.6"), QStringLiteral("50"), QStringLiteral("20"), *alk, carb, bcarb,
                                         carbRmk, bcarbRmk));
        QCOMPARE(shown, (QStringList{"8.6", "3.9", "7.60", "25.0", "5.50", "55.0", "55.0", "55.0", bcarb, carb, "Save"}));
        QCOMPARE(afterSecondSave, QStringLiteral("CLOSE"));

        // Rows after two saves: the results and the acid lot, one alkalinity row, one pair of titrations.
        QCOMPARE(rows(db, QStringLiteral("SELECT parm_form_loc, fld_va, result_cm FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                                         "ORDER BY parm_form_loc"),
                      sample),
                 (QStringList{"AlkAcidLotParm||", "gwalkfldparm1|55.0|titrated twice", "gwbcarbfldparm1|" + bcarb + "|",
                              "gwcarbfldparm1|" + carb + "|"}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_alk")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_alk_t")).toInt(), 2);
        const brix::db::RowSet t = db.select(QStringLiteral("SELECT * FROM qw_sample_fldparm_alk_t WHERE alk_titration_num = 1"));
        QCOMPARE(t.count(), 1);
        const QString table = t.text(0, "titration_table");
        QVERIFY2(table.startsWith(QStringLiteral("8.6\r\n0\r\n0\r\n^8.4\r\n10\r\n0.020\r\n^")), qPrintable(table));
        QCOMPARE(table.count(QLatin1Char('^')), kRows.size());
        QCOMPARE((QStringList{t.text(0, "ph_nrc_va"), t.text(0, "cnt_nrc_va"), t.text(0, "ph_nrbc_va"), t.text(0, "cnt_nrbc_va"),
                              t.text(0, "start_ph_va"), t.text(0, "end_ph_va"), t.text(0, "alk_fld_va")}),
                 (QStringList{"7.6", "25.0", "5.5", "55.0", "8.6", "3.9", "55.0"}));

        // Opened again: the window shows the stored readings; leaving it without DONE keeps the table and
        // empties the end points, and with them the results.
        int rowsShown = 0;
        QStringList afterCancel;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
                TitrationWindow w(d, dlg);
                rowsShown = w.rowsWithPh();
                boxes.setAnswer(QMessageBox::Yes);
                w.trigger("CANCELANDCLOSE1");
            });
            d.click(form, "btTitration_1");
            for (const char* f : {"ph_nrc_va_1", "cnt_nrc_va_1", "ph_nrbc_va_1", "cnt_nrbc_va_1", "start_ph_va_1", "alk_fld_va"})
                afterCancel << text(form, QLatin1String(f));
            boxes.setAnswer(QMessageBox::Yes);
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(rowsShown, kRows.size());
        QCOMPARE(afterCancel, (QStringList{"", "", "", "", "", ""}));
        // Nothing was saved: the stored titration stands.
        QCOMPARE(db.scalar(QStringLiteral("SELECT titration_table FROM qw_sample_fldparm_alk_t WHERE alk_titration_num = 1"))
                     .toString(),
                 table);
    }

    // A Gran titration: the window takes the sample volume and the titrator and gives back the volume
    // it used, the burette, the first and last pH and the end point; the end points of an inflection-point
    // titration are left empty, so a Gran titration has no carbonate end point.
    void granTitration()
    {
        AlkDb fx;
        QVERIFY(fx.open());
        const Connection db = fx.db;
        const int sample = fx.sample;
        brixtest::MessageRecorder boxes(QMessageBox::Yes);
        Driver d;
        QString volumeIn, endPoint;
        QStringList shown;
        d.when(QStringLiteral("TAlkForm"), [&](QDialog* form) {
            type(form, QStringLiteral("alk_titration_type_1"), QStringLiteral("Gran Titration"));
            for (const auto& [name, value] : {std::pair{"alk_samp_vol_va_1", "100"}, std::pair{"alk_acid_normality_va_1", "0.1600"},
                                              std::pair{"alk_acid_corr_factor_1", "1"}, std::pair{"ph_nrc_va_1", "8.3"},
                                              std::pair{"cnt_nrc_va_1", "12"}})
                type(form, QLatin1String(name), QLatin1String(value));
            d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
                TitrationWindow w(d, dlg);
                volumeIn = text(dlg, QStringLiteral("SampleVol"));
                type(dlg, QStringLiteral("SampleVol"), QStringLiteral("50"));
                if (auto* burette = d.find<QRadioButton>(dlg, "rbburette"))
                    burette->setChecked(true);
                w.typeRows({{"7.00", "0"}, {"4.50", "1.0"}, {"4.00", "1.5"}, {"3.70", "2.0"}});
                // The last two readings fitted.
                if (auto* bar = d.find<QSlider>(dlg, "TrackBar1"))
                    bar->setValue(2);
                endPoint = text(dlg, QStringLiteral("edBC_va"));
                d.click(dlg, "btClose");
            });
            d.click(form, "btTitration_1");
            for (const char* f : {"alk_samp_vol_va_1", "titrator_type_cd_1", "start_ph_va_1", "end_ph_va_1", "ph_nrc_va_1",
                                  "cnt_nrc_va_1", "ph_nrbc_va_1", "cnt_nrbc_va_1", "alk_parm_info", "alk_fld_va"})
                shown << text(form, QLatin1String(f));
            form->reject();
        });
        QCOMPARE(callEdit(sample), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(volumeIn, QStringLiteral("100"));
        QVERIFY2(!endPoint.isEmpty(), "the Gran window found no end point");
        std::optional<long double> alk;
        QVERIFY(calc_alkalinity(endPoint, QStringLiteral("50"), QStringLiteral("0.1600"), QStringLiteral("1"), true, alk));
        QVERIFY(alk);
        QCOMPARE(shown, (QStringList{"50", "Burette Titrator", "7", "3.7", "", "", "", endPoint, "Alkalinity(29802/TT057)",
                                    format_fixed(double(*alk), 1)}));
    }
};

QTEST_MAIN(TestAlkTitration)
#include "test_alk_titration.moc"
