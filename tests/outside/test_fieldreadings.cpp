// The field-readings list stand-in (Caddow): what it says of each stored value, and the values it takes
// when one is entered in the list. Most readings are numbers; a sulfide sniff test holds its answer and a
// coded parameter (the field observations) one of its fixed values.

#include "modules/sample_entry_header/sampledriver.h"

#include "common/entries/Caddow.h"
#include "common/qwtypes.h"
#include "support/brixtest.h"
#include "support/windowfit.h"

#include <QtTest>

using brix::db::Connection;
using sampletest::Driver;

namespace {

// A sample of `type` (1 surface water, 2 ground water) on its kind's default map, with `value` stored at
// `location`.
int sampleWithValue(const Connection& db, int type, const QString& location, const QVariant& value)
{
    const int site = sampletest::addSite(db, QStringLiteral("0100"), QStringLiteral("Tarnwick Brook"));
    const int map = sampletest::mapId(db, type == 1 ? QStringLiteral("SW DEFAULT") : QStringLiteral("GW DEFAULT"));
    const int id = sampletest::addSample(db, type, site, QStringLiteral("2024-05-06 09:30:00"), 3, map);
    if (!location.isEmpty())
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) "
                               "SELECT :id, parm_form_loc, default_parm_cd, :va FROM qw_parm_map_detail "
                               "WHERE qw_parm_map_id = :map AND parm_form_loc = :loc"),
                {{QStringLiteral("id"), id}, {QStringLiteral("va"), value}, {QStringLiteral("map"), map},
                 {QStringLiteral("loc"), location}});
    return id;
}

void openList(int type, int id)
{
    const brix::Library lib(QStringLiteral("Caddow.dll"), QStringLiteral("Unable to Load Caddow DLL"));
    if (type == 1) {
        if (const auto entry = lib.entry<swqwfldparm_t>("swqwfldparm"))
            entry(id, cedit);
    } else if (const auto entry = lib.entry<gwqwfldparm_t>("gwqwfldparm")) {
        entry(id, cedit);
    }
}

// The Status cell of the row of `location`.
QString statusOf(Driver& d, QDialog* list, const QString& location)
{
    const QStringList locations = d.column(list, "readings", QStringLiteral("Location"));
    return d.column(list, "readings", QStringLiteral("Status")).value(locations.indexOf(location));
}

}  // namespace

class TestFieldReadings : public QObject {
    Q_OBJECT

private slots:
    // A stored value is entered when it is a number, or, for a value that is a fixed text, one of its
    // texts: the sniff test's "No" is an answer, not a reading that failed the number rule. Anything else
    // is named for what it should be.
    void statusOfAStoredValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("status");
        QTest::newRow("sniff test No") << 2 << "gwslsnffldparm1" << QVariant("No") << "Entered";
        QTest::newRow("sniff test Yes") << 2 << "gwslsnffldparm1" << QVariant("Yes") << "Entered";
        QTest::newRow("sniff test blank answer") << 2 << "gwslsnffldparm1" << QVariant(" ") << "Not entered";
        QTest::newRow("sniff test other text") << 2 << "gwslsnffldparm1" << QVariant("Maybe") << "Not one of Yes, No";
        QTest::newRow("pH No") << 2 << "gwphfldparm1" << QVariant("No") << "Not a number";
        QTest::newRow("pH number") << 2 << "gwphfldparm1" << QVariant("7.1") << "Entered";
        QTest::newRow("observation code") << 1 << "fxdparm1" << QVariant("2") << "Entered";
        QTest::newRow("observation not a code") << 1 << "fxdparm1" << QVariant("7") << "Not one of 0, 1, 2, 3, 4";
        QTest::newRow("observation name for its code") << 1 << "fxdparm1" << QVariant("Moderate") << "Not one of 0, 1, 2, 3, 4";
    }
    void statusOfAStoredValue()
    {
        QFETCH(int, type);
        QFETCH(QString, location);
        QFETCH(QVariant, value);
        QFETCH(QString, status);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int id = sampleWithValue(program.db(), type, location, value);
        brixtest::MessageRecorder boxes;
        Driver d;
        QString shown;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* list) {
            shown = statusOf(d, list, location);
            if (QTest::currentDataTag() == QByteArrayLiteral("sniff test No")) {
                d.pick(list, "readings", location);
                brixtest::keepShot(list, QStringLiteral("field-readings-sniff-no"));
            }
            d.click(list, "btClose");
        });
        openList(type, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(shown, status);
    }

    // The list of a sample's field readings opens with its usual rows whole (the parameters' names, as
    // long as they are) while the screen has room, within the screen.
    void listShowsItsRowsWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("surface water") << 1;
        QTest::newRow("ground water") << 2;
    }
    void listShowsItsRowsWhole()
    {
        QFETCH(int, type);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const int id = sampleWithValue(program.db(), type, QString(), QVariant());
        brixtest::MessageRecorder boxes;
        Driver d;
        QStringList unfit{QStringLiteral("no list")};
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* list) {
            QApplication::processEvents();
            unfit = brixtest::windowFitProblems(list) + brixtest::cutWhileRoomProblems(list) + brixtest::titleProblems(list);
            brixtest::keepShotsOpenAndSmallest(list, QStringLiteral("field-readings-") + QString::number(type));
            list->reject();
        });
        openList(type, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("\n")));
    }

    // A value entered in the list at a location whose value is a fixed text is held to its texts, not
    // to the number rule: the sniff test's "No" is stored as typed; another text is refused naming the
    // answers and nothing is stored; a number location still refuses "No".
    void enteredValue_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: stored
        QTest::newRow("sniff test No") << "gwslsnffldparm1" << "No" << "";
        QTest::newRow("sniff test Yes") << "gwslsnffldparm1" << " Yes " << "";
        QTest::newRow("sniff test other text") << "gwslsnffldparm1" << "Maybe" << "Value: \"Maybe\" is not one of Yes, No.";
        QTest::newRow("sniff test number") << "gwslsnffldparm1" << "1" << "Value: \"1\" is not one of Yes, No.";
        QTest::newRow("pH No") << "gwphfldparm1" << "No" << "Value: \"No\" is not a number.";
    }
    void enteredValue()
    {
        QFETCH(QString, location);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const int id = sampleWithValue(db, 2, QString(), QVariant());
        brixtest::MessageRecorder boxes;
        Driver d;
        QString status;
        bool stayed = false;
        d.when(QStringLiteral("Tfldrdngsform"), [&](QDialog* list) {
            d.pick(list, "readings", location);
            d.when(QStringLiteral("Tfldvalueform"), [&](QDialog* edit) {
                d.keys(edit, "fld_va", typed);
                d.click(edit, "btSave");
                stayed = edit->isVisible();
                if (stayed) {
                    d.type(edit, "fld_va", QString());
                    d.click(edit, "btCancel");
                }
            });
            d.click(list, "btEnterValue");
            status = statusOf(d, list, location);
            d.click(list, "btClose");
        });
        openList(2, id);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join("; ")));
        const QVariant stored = db.scalar(QStringLiteral("SELECT fld_va FROM qw_sample_fldparm WHERE qw_sample_id = :id "
                                                         "AND parm_form_loc = :loc"),
                                          {{QStringLiteral("id"), id}, {QStringLiteral("loc"), location}});
        QCOMPARE(stayed, !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.texts(), QStringList());
            QCOMPARE(stored.toString(), typed.trimmed());
            QCOMPARE(status, QStringLiteral("Entered"));
        } else {
            QCOMPARE(boxes.texts().size(), 1);
            QVERIFY2(boxes.texts().value(0).startsWith(refusal), qPrintable(boxes.texts().join("|")));
            QVERIFY(stored.isNull());
            QCOMPARE(status, QStringLiteral("Not entered"));
        }
    }
};

QTEST_MAIN(TestFieldReadings)
#include "test_fieldreadings.moc"
