// Turbidity: the six calibration standards, their lot text and the two times, on a fresh database made
// by the upgrade entry.

#include "turcalrulessrc.h"

#include "common/TimeUtilitySrc.h"
#include "platform/text/tdatetime.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QtTest>

#include <memory>

using brix::db::Connection;
using namespace turcal;

namespace {

double day(int y, int m, int d)
{
    return brix::text::toTDateTime(QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC));
}

}  // namespace

class TestTur : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<brixtest::TempProgram> program;
    Connection db() const { return program->db(); }

    QVariant stored(int loc, const char* column) const
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7 "
                                          "AND parm_form_loc = 'turparm' AND TableLoc = :n")
                               .arg(QLatin1String(column)),
                           {{QStringLiteral("n"), loc}});
    }

private slots:
    void initTestCase()
    {
        program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(program->makeDatabase());
    }
    void cleanupTestCase() { program.reset(); }

    // Each standard row goes to its own TableLoc and comes back as it was entered; every save writes
    // all six rows, the empty ones too.
    void standardRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("lotInfo");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("init");
        QTest::addColumn<QString>("aftr");
        QTest::addColumn<QString>("stdVa");
        QTest::addColumn<QString>("lotNum");
        QTest::addColumn<double>("prep");
        QTest::addColumn<double>("exp");
        QTest::addColumn<QString>("errorPct");

        QTest::newRow("stock, a chosen lot") << 1 << "Stock Tur. Standard" << "4000 : AB12 :   :  12/31/2027"
                                             << "21.5" << "3990" << "4000" << "4000" << "AB12" << day(2026, 1, 5)
                                             << day(2027, 12, 31) << "";
        QTest::newRow("zero standard, readings only") << 2 << "Zero standard(DIW)" << "" << " 20.1 " << "0.02 "
                                                      << "" << "" << "" << 0.0 << 0.0 << "";
        QTest::newRow("standard 1, nothing entered") << 3 << "Standard 1" << "" << "" << "" << "" << "" << ""
                                                     << 0.0 << 0.0 << "";
        QTest::newRow("standard 2, expiry without preparation")
            << 4 << "Standard 2" << "20 : L-77 :   :  06/30/2027" << "" << "19.8" << "20.0" << "" << "L-77" << 0.0
            << day(2027, 6, 30) << "";
        QTest::newRow("standard 3, an error kept as stored") << 5 << "Standard 3" << "" << "" << "" << "" << "100"
                                                             << "" << 0.0 << 0.0 << "1.5";
        QTest::newRow("standard 4, preparation without expiry")
            << 6 << "Standard 4" << "800 : Q9 :   :" << "22" << "801" << "799" << "800" << "Q9" << day(2026, 2, 28)
            << 0.0 << "";
    }
    void standardRows()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, lotInfo);
        QFETCH(QString, temp);
        QFETCH(QString, init);
        QFETCH(QString, aftr);
        QFETCH(QString, stdVa);
        QFETCH(QString, lotNum);
        QFETCH(double, prep);
        QFETCH(double, exp);
        QFETCH(QString, errorPct);

        QCOMPARE(std_row_caption(row), caption);

        tur_stds stds;
        tur_std_boxes boxes;
        stds[row - 1].set_std_va(stdVa);
        stds[row - 1].set_std_lot_num(lotNum);
        stds[row - 1].set_error_pct_va(errorPct);
        stds[row - 1].std_prep_dt = prep;
        stds[row - 1].std_exp_dt = exp;
        boxes[row - 1] = {lotInfo, temp, init, aftr};
        {
            brix::db::Transaction t(db());
            write_std_rows(db(), 7, QStringLiteral("turparm"), stds, boxes);
            t.commit();
        }

        QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7")).toInt(),
                 kStdRows);
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(TableLoc) FROM (SELECT TableLoc FROM "
                                            "qw_sample_fldparm_tur_rdngs WHERE qw_sample_id = 7 ORDER BY TableLoc)"))
                     .toString(),
                 QStringLiteral("1,2,3,4,5,6"));
        QCOMPARE(stored(row, "std_temp_va").toString(), temp.trimmed());
        QCOMPARE(stored(row, "std_prep_dt").toString(),
                 prep > 0 ? brix::text::tdatetimeToIso(prep) : QString());
        QCOMPARE(stored(row, "std_exp_dt").isNull(), exp <= 0);
        for (int other = 1; other <= kStdRows; ++other) {
            if (other != row)
                QVERIFY(stored(other, "LotDescription").isNull() && stored(other, "std_temp_va").isNull());
        }

        const stored_stds back = read_std_rows(db(), 7, QStringLiteral(" turparm "));
        const std_row_boxes& b = back.boxes[row - 1];
        const tur_std_type& s = back.stds[row - 1];
        QCOMPARE(b.lot_info, lotInfo);
        QCOMPARE(b.temp, temp.trimmed());
        QCOMPARE(b.init_rdng, init.trimmed());
        QCOMPARE(b.aftr_rdng, aftr.trimmed());
        QCOMPARE(s.std_va, stdVa);
        QCOMPARE(s.std_lot_num, lotNum);
        QCOMPARE(s.std_prep_dt, prep);
        QCOMPARE(s.std_exp_dt, exp);
        QCOMPARE(s.error_pct_va, errorPct);
        QVERIFY(s.lotnum_index_va.isEmpty());
    }

    // Stored rows outside 1 to 6 are not standards; values longer than their width are cut.
    void foreignRowsAndWidths()
    {
        db().exec(QStringLiteral("DELETE FROM qw_sample_fldparm_tur_rdngs"));
        db().exec(QStringLiteral("INSERT INTO qw_sample_fldparm_tur_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                                 "std_temp_va, std_va, std_lot_num, error_pct_va) VALUES "
                                 "(8, 'turparm', 7, 'seven', NULL, NULL, NULL), "
                                 "(8, 'turparm', 0, 'zero', NULL, NULL, NULL), "
                                 "(8, 'turparm', 3, ' 3 ', '12345678901234', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '123456789012345')"));
        const stored_stds back = read_std_rows(db(), 8, QStringLiteral("turparm"));
        QStringList temps;
        for (const auto& b : back.boxes)
            temps << b.temp;
        QCOMPARE(temps, QStringList({"", "", "3", "", "", ""}));
        QCOMPARE(back.stds[2].std_va, QStringLiteral("1234567890"));
        QCOMPARE(back.stds[2].std_lot_num, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(back.stds[2].error_pct_va, QStringLiteral("12345678901"));
    }

    void lotText_data()
    {
        QTest::addColumn<QString>("stdVa");
        QTest::addColumn<QString>("serNo");
        QTest::addColumn<QString>("exp");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << "4000" << "AB12" << "2027-12-31 00:00:00" << "4000 : AB12 :   :  12/31/2027";
        QTest::newRow("blanks around") << " 20 " << " L 7 " << "2027-01-02" << "20 : L 7 :   :  01/02/2027";
        QTest::newRow("no expiry") << "10" << "L1" << "" << "10 : L1 :   :";
        QTest::newRow("no standard value") << "" << "L1" << "2027-03-04 00:00:00" << ": L1 :   :  03/04/2027";
    }
    void lotText()
    {
        QFETCH(QString, stdVa);
        QFETCH(QString, serNo);
        QFETCH(QString, exp);
        QFETCH(QString, text);
        QCOMPARE(lot_info_text(stdVa, serNo, exp), text);
    }

    // A chosen lot gives the row its text, serial and days; a lot that is gone gives nothing.
    void chosenLot()
    {
        db().exec(QStringLiteral("INSERT INTO LU_LotNumber (lotnum_fam_cd, lotnum_std_va, lotnum_ser_no, lotnum_prep_dt, "
                                 "lotnum_exp_dt) VALUES ('TUR_STD', '40', ' SER-0123456789012345678 ', "
                                 "'2026-03-01 00:00:00', NULL)"));
        const int index = int(db().lastInsertId());
        chosen_lot lot;
        QVERIFY(read_chosen_lot(db(), index, &lot));
        QCOMPARE(lot.lot_info, QStringLiteral("40 : SER-0123456789012345678 :   :"));
        QCOMPARE(lot.std_lot_num, QStringLiteral("SER-0123456789012345"));
        QCOMPARE(lot.prep_dt, day(2026, 3, 1));
        QCOMPARE(lot.exp_dt, 0.0);

        QVERIFY(!read_chosen_lot(db(), index + 1000, &lot));
        QVERIFY(lot.lot_info.isEmpty() && lot.std_lot_num.isEmpty() && lot.prep_dt == 0 && lot.exp_dt == 0);

        tur_std_type s;
        QCOMPARE(lot_index_in(s), kNoLotIndex);
        s.lotnum_index_va = QString::number(index);
        QCOMPARE(lot_index_in(s), index);
    }

    // A time box stores the time of day cut to the minute, an empty box stores nothing, and a time that
    // was never entered shows empty, never as midnight.
    void times_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shownAgain");
        QTest::newRow("9:05") << "9:05" << true << QVariant("1899-12-30 09:05:00") << "09:05";
        QTest::newRow("09:05 in a mask") << " 09:05" << true << QVariant("1899-12-30 09:05:00") << "09:05";
        QTest::newRow("midnight entered") << "00:00" << true << QVariant("1899-12-30 00:00:00") << "00:00";
        QTest::newRow("empty") << "" << true << QVariant() << "";
        QTest::newRow("empty mask") << "  :  " << true << QVariant() << "";
        QTest::newRow("hour 25") << "25:00" << false << QVariant() << "";
        QTest::newRow("minute 61") << "12:61" << false << QVariant() << "";
        QTest::newRow("half typed") << "12:" << false << QVariant() << "";
    }
    void times()
    {
        QFETCH(QString, box);
        QFETCH(bool, valid);
        QFETCH(QVariant, stored);
        QFETCH(QString, shownAgain);
        QVariant out(QStringLiteral("untouched"));
        QCOMPARE(time_to_stored(box, &out), valid);
        if (!valid) {
            QCOMPARE(out.toString(), QStringLiteral("untouched"));
            return;
        }
        QCOMPARE(out.isNull(), stored.isNull());
        QCOMPARE(out.toString(), stored.toString());
        QCOMPARE(time_box_text(out), shownAgain);
    }

    void storedTimeShown_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("box");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("blank text") << QVariant(" ") << "";
        QTest::newRow("seconds cut") << QVariant("1899-12-30 14:30:59") << "14:30";
        QTest::newRow("a day before it") << QVariant("2026-05-01 07:45:00") << "07:45";
        QTest::newRow("hh:nn text") << QVariant("7:45") << "07:45";
    }
    void storedTimeShown()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, box);
        QCOMPARE(time_box_text(stored), box);
    }
};

QTEST_MAIN(TestTur)
#include "test_tur.moc"
