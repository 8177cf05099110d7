// Barometric pressure and the sulfide sniff test: the two small field-parameter forms driven through
// their libraries' entries as the sample header drives them, on a fresh database made by the upgrade
// entry.

#include "common/entries/Nimbrel.h"
#include "common/entries/Saffel.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using brix::db::Connection;

namespace {

struct Form {
    QDialog* d;
    brix::ui::ButtonEdit* edit(const char* name) const { return d->findChild<brix::ui::ButtonEdit*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) const { return d->findChild<QComboBox*>(QLatin1String(name)); }
    bool changed() const
    {
        return !d->findChild<QWidget*>(QStringLiteral("editBtnPanel"))->isHidden()
               && d->findChild<QWidget*>(QStringLiteral("CloseBtnPanel"))->isHidden();
    }
    void click(const char* button) const { QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
};

// Opens the family's form through its edit entry (the clone entry when clone_id differs) and plays the
// user with `act`; a form `act` leaves open is closed, its changes let go (the test's recorder answers).
bool withForm(const char* library, const char* family, int id, int clone_id, const QString& loc,
              const std::function<void(const Form&)>& act)
{
    const QString lib = QLatin1String(library);
    const QString fam = QLatin1String(family);
    bool shown = false;
    brixtest::onModal(lib == QLatin1String("Nimbrel") ? QStringLiteral("Tqw_bpform") : QStringLiteral("Tqw_slsnfform"),
                      [&](QWidget* w) {
                          shown = true;
                          act(Form{static_cast<QDialog*>(w)});
                          if (w->isVisible())
                              static_cast<QDialog*>(w)->reject();
                      });
    brix::Library l(lib + QStringLiteral(".dll"), QStringLiteral("Unable to Load ") + lib);
    const QByteArray edit = "do_qw_" + fam.toLatin1() + "_parm";
    const QByteArray clone = "do_clone_qw_" + fam.toLatin1() + "_parm";
    const int result = id == clone_id ? l.entry<qw_parm_entry_type>(edit.constData())(id, fam, loc)
                                      : l.entry<qw_clone_parm_entry_type>(clone.constData())(id, clone_id, fam, loc);
    return shown && result == -1;
}

}  // namespace

class TestBpSlsnf : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<brixtest::TempProgram> program;
    std::unique_ptr<brixtest::MessageRecorder> messages;
    Connection db() const { return program->db(); }

    void sample(int id, int status = 3)
    {
        db().exec(QStringLiteral("INSERT INTO qw_sample (qw_sample_id, qw_samp_ty_cd, ProcessStatus) VALUES (:id, 1, :st)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("st"), status}});
    }
    QVariant result(int id, const char* column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm WHERE qw_sample_id = :id").arg(QLatin1String(column)),
                           {{QStringLiteral("id"), id}});
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(program->makeDatabase());
    }
    void cleanupTestCase() { program.reset(); }
    void init() { messages = std::make_unique<brixtest::MessageRecorder>(); }
    void cleanup() { messages.reset(); }

    // The value is stored as typed with its meter, check date, remark, qualifier and comment; the
    // origin code the detail row carries goes back unchanged; CLOSE writes nothing.
    void bpSaveRoundTrip()
    {
        sample(201);
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va) "
                                 "VALUES (201, 'bpparm', '00025', 'BAR01', '')"));
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_bp (qw_sample_id, parm_form_loc, qw_samp_loc_cd, fld_mtr_id, "
                                 "meter_ser_no, meter_nm) VALUES (201, 'bpparm', 'othr', 4, 'BP-4', 'Baro')"));
        QVERIFY(withForm("Nimbrel", "bp", 201, 201, QStringLiteral("bpparm"), [](const Form& f) {
            QCOMPARE(f.d->windowTitle(), QStringLiteral("Barometric Pressure"));
            QVERIFY(!f.changed());
            QVERIFY(f.edit("meter_info")->text().startsWith(QStringLiteral("BP-4")));
            f.edit("fld_va")->setText(QStringLiteral("762.5"));
            QVERIFY(f.changed());
            f.combo("rmk_cd")->setEditText(QStringLiteral("E"));
            f.combo("valq_cd")->setEditText(QStringLiteral("d"));
            f.edit("result_cm")->setText(QStringLiteral("windy"));
            f.edit("last_chk_dt")->setText(QStringLiteral("11/02/2026"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(result(201, "fld_va").toString(), QStringLiteral("762.5"));
        QCOMPARE(result(201, "rmk_cd").toString() + result(201, "valq_cd").toString() + result(201, "result_cm").toString(),
                 QStringLiteral("Edwindy"));
        const auto detail = db().select(QStringLiteral("SELECT * FROM qw_sample_fldparm_bp WHERE qw_sample_id = 201"));
        QCOMPARE(detail.count(), 1);
        QCOMPARE(detail.text(0, "qw_samp_loc_cd"), QStringLiteral("othr"));
        QCOMPARE(detail.text(0, "meter_ser_no"), QStringLiteral("BP-4"));
        QCOMPARE(detail.text(0, "last_chk_dt"), QStringLiteral("2026-11-02 00:00:00"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = 201")).toInt(), 2);

        // CLOSE leaves the database as it is, even when the stored value changed under the form.
        QVERIFY(withForm("Nimbrel", "bp", 201, 201, QStringLiteral("bpparm"), [&](const Form& f) {
            QCOMPARE(f.edit("fld_va")->text(), QStringLiteral("762.5"));
            QCOMPARE(f.edit("last_chk_dt")->text(), QStringLiteral("11/02/2026"));
            db().exec(QStringLiteral("UPDATE qw_sample_fldparm SET fld_va = '700' WHERE qw_sample_id = 201"));
            f.click("btClose");
        }));
        QCOMPARE(result(201, "fld_va").toString(), QStringLiteral("700"));
    }

    // A clone takes the meter, the check date, the parameter and the origin code, not the value, remark,
    // qualifier or comment; it opens changed and is stored under the edited sample.
    void bpClone()
    {
        sample(202);
        sample(203);
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                                 "valq_cd, result_cm) VALUES (203, 'bpparm', '00025', 'BAR01', '755', 'E', 'd', 'source')"));
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_bp (qw_sample_id, parm_form_loc, qw_samp_loc_cd, fld_mtr_id, "
                                 "meter_ser_no, meter_nm, last_chk_dt) VALUES (203, 'bpparm', 'othr', 4, 'BP-4', 'Baro', "
                                 "'2026-10-01 00:00:00')"));
        QVERIFY(withForm("Nimbrel", "bp", 202, 203, QStringLiteral("bpparm"), [](const Form& f) {
            QVERIFY(f.changed());
            QCOMPARE(f.edit("fld_va")->text(), QString());
            QCOMPARE(f.combo("rmk_cd")->currentText(), QString());
            QCOMPARE(f.edit("result_cm")->text(), QString());
            QCOMPARE(f.edit("last_chk_dt")->text(), QStringLiteral("10/01/2026"));
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        QCOMPARE(result(202, "parm_cd").toString() + QLatin1Char('/') + result(202, "meth_cd").toString(),
                 QStringLiteral("00025/BAR01"));
        QCOMPARE(result(202, "clone_parm").toInt(), -1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT qw_samp_loc_cd || ' ' || meter_ser_no || ' ' || last_chk_dt "
                                            "FROM qw_sample_fldparm_bp WHERE qw_sample_id = 202")).toString(),
                 QStringLiteral("othr BP-4 2026-10-01 00:00:00"));
    }

    // The answer sets the remark; the stored remark is shown after the answer; the blank answer is
    // stored as a single blank and comes back as the blank answer.
    void slsnfAnswerAndRemark_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Yes") << 0 << "M" << "Yes";
        QTest::newRow("No") << 1 << "U" << "No";
        QTest::newRow("blank") << 2 << "" << " ";
    }
    void slsnfAnswerAndRemark()
    {
        QFETCH(int, answer);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        const int id = 300 + answer;
        sample(id);
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd) "
                                 "VALUES (:id, 'snfparm', '99999', 'SNF01', :va, 'X')"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("va"), answer == 1 ? QStringLiteral("Yes") : QStringLiteral("No")}});
        QVERIFY(withForm("Saffel", "slsnf", id, id, QStringLiteral("snfparm"), [&](const Form& f) {
            QCOMPARE(f.d->windowTitle(), QStringLiteral("Sulfide Sniff Test"));
            QVERIFY(!f.changed());
            QCOMPARE(f.edit("rmk_cd")->text(), QStringLiteral("X"));  // stored remark after the answer
            f.combo("fld_va")->setCurrentIndex(answer);
            QCOMPARE(f.edit("rmk_cd")->text(), remark);
            QVERIFY(f.changed());
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
        }));
        QCOMPARE(result(id, "fld_va").toString(), stored);
        QCOMPARE(result(id, "rmk_cd").toString(), remark);
        QVERIFY(withForm("Saffel", "slsnf", id, id, QStringLiteral("snfparm"), [&](const Form& f) {
            QCOMPARE(f.combo("fld_va")->currentIndex(), answer);
            QCOMPARE(f.edit("rmk_cd")->text(), remark);
            QVERIFY(!f.changed());
            f.edit("rmk_cd")->setText(QStringLiteral("Z"));  // a remark typed by hand is an edit too
            QVERIFY(f.changed());
        }));
    }

    // A new location says what to do before the parameter picker opens; the form then opens changed.
    void slsnfNewLocation()
    {
        sample(310);
        bool pickerCame = false;
        brixtest::onModal(QStringLiteral("Tloadparamsform"), [&](QWidget* w) {
            pickerCame = true;
            QCOMPARE(messages->texts(), QStringList{QStringLiteral("Please select Parameter/Method")});
            brixtest::cancelModal(w);
        });
        QVERIFY(withForm("Saffel", "slsnf", 310, 310, QStringLiteral("snfparm"), [](const Form& f) {
            QVERIFY(f.changed());
        }));
        QVERIFY(pickerCame);
    }

    // A clone takes only the parameter and method; its first save ends clone mode: the form edits the
    // sample's own row from then on, so Cancel asks before it lets an edit go and reloads that row.
    void slsnfSaveEndsCloneMode()
    {
        sample(320);
        sample(321);
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va, rmk_cd, "
                                 "result_cm) VALUES (321, 'snfparm', '99999', 'SNF01', 'Yes', 'M', 'source')"));
        QVERIFY(withForm("Saffel", "slsnf", 320, 321, QStringLiteral("snfparm"), [&](const Form& f) {
            QVERIFY(f.changed());
            QCOMPARE(f.combo("fld_va")->currentIndex(), -1);
            QCOMPARE(f.edit("rmk_cd")->text(), QString());
            QCOMPARE(f.edit("result_cm")->text(), QString());
            f.combo("fld_va")->setCurrentIndex(1);
            f.click("btSaveReadings");
            QVERIFY(!f.changed());
            QCOMPARE(result(320, "clone_parm").toInt(), -1);

            f.combo("fld_va")->setCurrentIndex(0);
            QVERIFY(f.changed());
            messages->setAnswer(QMessageBox::Yes);
            f.click("btCancelx");
            QCOMPARE(messages->texts(), QStringList{QStringLiteral("Cancel Changes?")});
            QVERIFY(f.d->isVisible());
            QVERIFY(!f.changed());
            QCOMPARE(f.combo("fld_va")->currentText(), QStringLiteral("No"));
            QCOMPARE(f.edit("rmk_cd")->text(), QStringLiteral("U"));
            f.click("btClose");
        }));
        QCOMPARE(result(320, "parm_cd").toString() + QLatin1Char('/') + result(320, "meth_cd").toString(),
                 QStringLiteral("99999/SNF01"));
        QCOMPARE(result(320, "fld_va").toString(), QStringLiteral("No"));
        QCOMPARE(result(321, "fld_va").toString(), QStringLiteral("Yes"));
    }
};

QTEST_MAIN(TestBpSlsnf)
#include "test_bp_slsnf.moc"
