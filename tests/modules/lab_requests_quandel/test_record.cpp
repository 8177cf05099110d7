// The lab-request record: packed list texts, the display texts of the printed form, and a request stored,
// read back and updated on a fresh database.

#include "common/zellasrsrc.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;

namespace {

// Tests the Tzellasr lab-request record at three levels. First it reads its three fixed-capacity
// lists (schedules, lab codes, containers) from packed text with CR-LF line ends and writes them
// back. Then it renders those lists as the display memos of the printed form, and finally it
// round-trips a request through a freshly made database. The helpers in the anonymous namespace
// build packed lines and flatten the used slots of each list into "|"-joined strings, so a whole
// list compares in one QCOMPARE. Each database test makes its own TempProgram database, so no
// state carries from one slot to the next.
const QChar S = kPackedFieldSeparator;

// Builds one packed line from its fields, with the separator between them and CR LF at the end.
// For example, {"FCA","2"} gives FCA, the separator, 2, then "\r\n".
QString line(const QStringList& fields)
{
    return fields.join(S) + QStringLiteral("\r\n");
}

// The fields of the used slots of one list, "|" between fields, for comparing.
QStringList scheduleItems(const Tzellasr& r)
{
    // Walks schedule slots 1 to 12 and skips any slot whose lab_sched is empty, even one between
    // used slots. A used slot with an empty description still yields an item such as "1234|".
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        if (!r.schedules[k].lab_sched.isEmpty())
            out << r.schedules[k].lab_sched + QLatin1Char('|') + r.schedules[k].description;
    return out;
}
// The same flattening over the 15 lab-code slots, giving code|mark|description; a slot counts as
// used only when its labcode is non-empty.
QStringList labCodeItems(const Tzellasr& r)
{
    QStringList out;
    for (int k = 1; k <= 15; ++k)
        if (!r.labcodes[k].labcode.isEmpty())
            out << r.labcodes[k].labcode + QLatin1Char('|') + r.labcodes[k].adddel + QLatin1Char('|') + r.labcodes[k].description;
    return out;
}
// The same flattening over the 20 container slots, giving name|count with the count kept as text,
// e.g. "FCA|2".
QStringList containerItems(const Tzellasr& r)
{
    QStringList out;
    for (int k = 1; k <= 20; ++k)
        if (!r.containers[k].container.isEmpty())
            out << r.containers[k].container + QLatin1Char('|') + r.containers[k].bcount;
    return out;
}

}  // namespace

// A Qt Test class: each private slot is one test, and a slot with a _data twin runs once for each
// row added there.
class TestRecord : public QObject {
    Q_OBJECT

private slots:
    // A packed text read into a list and written back; fields are cut to their widths and the lines
    // beyond the list's capacity dropped.
    void packedLists_data()
    {
        // "list" picks which of the three lists a row exercises, "packed" is the reader's input,
        // "items" is the expected flattened slots and "repacked" is the expected output of that
        // list's writer.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("packed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("repacked");

        // A blank mark and a blank description are kept as single spaces, so this input repacks to
        // exactly itself.
        const QString codeBlanks = line({"1234", " ", " "});
        QTest::newRow("lab code without mark or description") << "labcode" << codeBlanks << QStringList{"1234| | "} << codeBlanks;
        // A missing description reads as empty ("1234|"), but the writer emits a single space for
        // that empty field.
        QTest::newRow("schedule without description") << "sched" << QStringLiteral("1234\r\n") << QStringList{"1234|"}
                                                      << line({"1234", " "});
        // A bare LF also ends a line, and the last line counts without any line end; a line with
        // no separator yields a container with an empty count.
        QTest::newRow("line without separator, LF only") << "container" << QStringLiteral("FCA\nRUR")
                                                          << QStringList{"FCA|", "RUR|"} << line({"FCA", " "}) + line({"RUR", " "});
        // Each field is cut to its width: the 11-character code becomes 10 characters, the
        // 6-character mark becomes 5, and the 60-character description becomes 50.
        QTest::newRow("fields cut to their widths")
            << "labcode" << line({"12345678901", "ADDDEL", QString(60, QLatin1Char('d'))})
            << QStringList{"1234567890|ADDDE|" + QString(50, QLatin1Char('d'))}
            << line({"1234567890", "ADDDE", QString(50, QLatin1Char('d'))});
        // A container name is cut to 10 characters and its count to 5.
        QTest::newRow("count cut to five") << "container" << line({"BOTTLE12345", "123456"}) << QStringList{"BOTTLE1234|12345"}
                                           << line({"BOTTLE1234", "12345"});
        // Sixteen lab-code lines with zero-padded codes C01 to C16; only the first fifteen are
        // expected in both the items and the repacked text.
        QStringList sixteen, fifteen;
        QString in, out;
        for (int i = 1; i <= 16; ++i) {
            const QString code = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            in += line({code, "A", "d"});
            if (i <= 15) {
                fifteen << code + "|A|d";
                out += line({code, "A", "d"});
            }
        }
        QTest::newRow("sixteen lab codes fill fifteen slots") << "labcode" << in << fifteen << out;
        QString s13, s12;
        QStringList twelve;
        // Likewise, thirteen schedule lines against twelve slots; the thirteenth line is expected
        // to be dropped.
        for (int i = 1; i <= 13; ++i) {
            s13 += line({QString::number(i), "x"});
            if (i <= 12) {
                s12 += line({QString::number(i), "x"});
                twelve << QString::number(i) + "|x";
            }
        }
        QTest::newRow("thirteen schedules fill twelve slots") << "sched" << s13 << twelve << s12;
        // Empty input gives no items, and the writer returns an empty string rather than a lone
        // line end.
        QTest::newRow("empty text") << "sched" << QString() << QStringList() << QString();
    }
    void packedLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, packed);
        QFETCH(QStringList, items);
        QFETCH(QString, repacked);
        Tzellasr r;
        // Whatever the list held before is replaced.
        r.String2ScheduleList(line({"OLD1", "x"}) + line({"OLD2", "x"}) + line({"OLD3", "x"}) + line({"OLD4", "x"}) + line({"OLD5", "x"}));
        // Every list is pre-filled before the row's text is read, and five old schedules outnumber
        // most rows' items. Stale slots would therefore show up in the flattened comparison if a
        // reader did not clear the list first.
        r.String2LabCodeList(line({"OLD", "A", "x"}));
        r.String2ContainerList(line({"OLD", "1"}));
        // Each reader must report success for every row, the empty text included.
        if (list == "sched") {
            QVERIFY(r.String2ScheduleList(packed));
            QCOMPARE(scheduleItems(r), items);
            QCOMPARE(r.ScheduleList2String(), repacked);
        } else if (list == "labcode") {
            QVERIFY(r.String2LabCodeList(packed));
            QCOMPARE(labCodeItems(r), items);
            QCOMPARE(r.LabCodeList2String(), repacked);
        } else {
            QVERIFY(r.String2ContainerList(packed));
            QCOMPARE(containerItems(r), items);
            QCOMPARE(r.ContainerList2String(), repacked);
        }
    }

    // The display texts of the printed form.
    void memos_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("packed");
        QTest::addColumn<QString>("memo");
        QTest::newRow("no containers") << "container" << QString() << QString();
        // A container memo entry is its count, a space, then its name, with a tab between entries.
        QTest::newRow("two containers") << "container" << line({"FCA", "2"}) + line({"RUR", "1"}) << QStringLiteral("2 FCA\t1 RUR");
        QString nine, nineMemo;
        for (int i = 1; i <= 9; ++i) {
            nine += line({QStringLiteral("B%1").arg(i), "1"});
            nineMemo += (i == 1 ? "" : "\t") + QStringLiteral("1 B%1").arg(i);
        }
        // With nine containers the memo is followed by twelve "\n\r" pairs, while the
        // two-container row expects no trailing breaks at all.
        QTest::newRow("nine containers end with twelve breaks") << "container" << nine << nineMemo + QString("\n\r").repeated(12);
        // A lab-code entry is "Lab Code: ", the code, two spaces and the mark. A blank mark " "
        // therefore leaves three trailing spaces.
        QTest::newRow("lab codes with and without mark") << "labcode" << line({"1234", "A", "x"}) + line({"5678", " ", "y"})
                                                        << QStringLiteral("Lab Code: 1234  A\tLab Code: 5678   ");
        QString five, fiveMemo;
        for (int i = 1; i <= 5; ++i) {
            // Five lab codes with empty mark and description each render as the code followed by
            // two spaces, and the memo then ends with eleven '\n'.
            five += line({QString::number(i), "", ""});
            fiveMemo += (i == 1 ? "" : "\t") + QStringLiteral("Lab Code: %1  ").arg(i);
        }
        QTest::newRow("five lab codes end with eleven breaks") << "labcode" << five << fiveMemo + QString(11, QLatin1Char('\n'));
        QString eight;
        for (int i = 1; i <= 8; ++i)
            eight += line({QStringLiteral("S%1").arg(i), "d"});
        // Schedules are numbered SCHED1, SCHED2 and so on, separated by tabs, except that a
        // newline follows the sixth entry.
        QTest::newRow("eight schedules")
            << "sched" << eight
            << QStringLiteral("SCHED1: S1\tSCHED2: S2\tSCHED3: S3\tSCHED4: S4\tSCHED5: S5\tSCHED6: S6\nSCHED7: S7\tSCHED8: S8");
    }
    void memos()
    {
        QFETCH(QString, list);
        QFETCH(QString, packed);
        QFETCH(QString, memo);
        // Each row starts from a new record, fills one list and reads that list's memo straight
        // away.
        Tzellasr r;
        if (list == "sched") {
            r.String2ScheduleList(packed);
            QCOMPARE(r.ScheduleList2memo(), memo);
        } else if (list == "labcode") {
            r.String2LabCodeList(packed);
            QCOMPARE(r.LabCodeList2memo(), memo);
        } else {
            r.String2ContainerList(packed);
            QCOMPARE(r.ContainerList2memo(), memo);
        }
    }

    // The printed form's lists come in the table's own order up to the capacity; the editor's readers
    // take them in code order, up to the capacity as well.
    void listReaders()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        QStringList tableOrder;
        // Inserts 25 rows for request 9 into both tables, from B25 down to B01, so insertion order
        // is the reverse of code order. tableOrder keeps the first 20 inserted (B25 to B06),
        // matching the container capacity.
        for (int i = 25; i >= 1; --i) {
            const QString code = QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
            // The count is stored as ' 1 ' but expected back as "1", so the loader trims the
            // count.
            db.exec("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (9, :c, ' 1 ')", {{"c", code}});
            db.exec("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched, Description) VALUES (9, :c, 'd')", {{"c", code}});
            if (tableOrder.size() < 20)
                tableOrder << code + "|1";
        }
        // A container of request 8, which must not appear in request 9's list.
        db.exec("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (8, 'OTHER', '1')");
        Tzellasr r;
        r.LoadContainerList(9);
        QCOMPARE(containerItems(r), tableOrder);
        // The schedule loader also follows table order: B25 comes first and only 12 of the 25 rows
        // are kept.
        r.LoadScheduleList(9);
        QCOMPARE(scheduleItems(r).first(), QStringLiteral("B25|d"));
        QCOMPARE(scheduleItems(r).size(), 12);
        // The editor's reader orders by code instead, giving B01 through B12.
        QVERIFY(r.loadASRScheduleListFromTable(QStringLiteral("ZELLASR_SCHED"), 9));
        QCOMPARE(scheduleItems(r).first(), QStringLiteral("B01|d"));
        QCOMPARE(scheduleItems(r).last(), QStringLiteral("B12|d"));
        // Reading request 8 replaces the twenty containers loaded before with its single row.
        QVERIFY(r.loadASRContainerListFromTable(QStringLiteral("ZELLASR_CONTAINER"), 8));
        QCOMPARE(containerItems(r), QStringList{"OTHER|1"});
    }

    void duplicateGuard()
    {
        // Records the texts of the message boxes the record shows, so the duplicate warning can be
        // checked.
        brixtest::MessageRecorder boxes;
        Tzellasr r;
        for (int k = 1; k <= 5; ++k)
            r.labcodes[k].labcode = QStringLiteral("C%1").arg(k);
        // Slots 1 to 3 hold C1 to C3, slot 4 holds 1234 and slot 5 is cleared.
        r.labcodes[4].labcode = QStringLiteral("1234");
        r.labcodes[5].labcode.clear();
        int row = 0;
        // A code already in the list is refused with one message, and row comes back as 5, the
        // cleared slot.
        QVERIFY(!r.LabCodeOK(QStringLiteral("1234"), row));
        QCOMPARE(row, 5);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("The Lab Code 1234 is already in the list!")});
        // "1234 " with a trailing space is not treated as the same code.
        QVERIFY(r.LabCodeOK(QStringLiteral("1234 "), row));
        // This record has no containers, so FCA is accepted and row is set to the first slot.
        QVERIFY(r.BottleOK(QStringLiteral("FCA"), row));
        QCOMPARE(row, 1);
    }

    // A request stored with its lists reads back whole; the first store keeps the shipping texts, an
    // empty ship date is stored as no date; an update replaces header and lists.
    void storeLoadUpdate()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Tzellasr r;
        QVERIFY(r.clear());
        r.Description = QStringLiteral("Nutrients");
        r.ProjectAccount = QStringLiteral("123456789012345");
        r.ChainOfCustody = QStringLiteral("Y");
        r.SampleSet = QStringLiteral("SET1");
        r.ShipContact = QStringLiteral("Kim");
        r.ZELLHazards = QStringLiteral("acid");
        r.String2ScheduleList(line({"2750", "nutrients"}));
        // The blank description " " of code 1234 is expected to read back empty, as "1234|A|".
        r.String2LabCodeList(line({"1234", "A", " "}) + line({"5678", "D", "x"}));
        r.String2ContainerList(line({"FCA", "2"}));
        int index = 0;
        // AddDbRec writes the new request's ASRIndex through the pointer.
        QVERIFY(r.AddDbRec(QStringLiteral("77"), &index));
        QVERIFY(index > 0);
        // The ship date was never set, so the header's shipdate column is NULL.
        QVERIFY(db.scalar("SELECT shipdate FROM LU_ZELLASR WHERE ASRIndex = :i", {{"i", index}}).isNull());

        Tzellasr back;
        QVERIFY(back.LoadDBRec(index));
        QCOMPARE(back.Description, r.Description);
        QCOMPARE(back.ChainOfCustody, QStringLiteral("Y"));
        QCOMPARE(back.SampleSet, QStringLiteral("SET1"));
        QCOMPARE(back.ShipContact, QStringLiteral("Kim"));
        QCOMPARE(back.ZELLHazards, QStringLiteral("acid"));
        QCOMPARE(back.ShipDate, QString());
        QCOMPARE(labCodeItems(back), (QStringList{"1234|A|", "5678|D|x"}));
        QCOMPARE(containerItems(back), QStringList{"FCA|2"});

        // A ship date given month first with slashes is stored in ISO form with a midnight time,
        // and reads back in the slash form.
        back.ShipDate = QStringLiteral("05/01/2024");
        // Emptying the schedule list must remove the stored schedule rows when the request is
        // updated.
        back.String2ScheduleList(QString());
        back.Description = QStringLiteral("Metals");
        QVERIFY(back.UpdateDbRec(index));
        QCOMPARE(db.scalar("SELECT shipdate FROM LU_ZELLASR WHERE ASRIndex = :i", {{"i", index}}).toString(),
                 QStringLiteral("2024-05-01 00:00:00"));
        Tzellasr again;
        QVERIFY(again.LoadDBRec(index));
        QCOMPARE(again.ShipDate, QStringLiteral("05/01/2024"));
        QCOMPARE(again.Description, QStringLiteral("Metals"));
        QCOMPARE(scheduleItems(again), QStringList());

        // Updating an index that does not exist fails, and so does adding from an unknown
        // template; neither adds a header row, so the count stays at one.
        QVERIFY(!again.UpdateDbRec(index + 100));
        QVERIFY(!again.AddTemplateDbRec(QStringLiteral("no such template")));
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), 1);
    }

    // A list write that fails leaves nothing of the update or of the new request behind.
    void failingListWriteStoresNothing()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        Tzellasr r;
        r.Description = QStringLiteral("first");
        r.String2ContainerList(line({"FCA", "2"}));
        int index = 0;
        // The first request is stored with one container before any failure is armed.
        QVERIFY(r.AddDbRec(QStringLiteral("5"), &index));
        // The trigger aborts every insert into the lab-code table, so any store that writes lab
        // codes now fails part way through.
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON ZELLASR_LABCODE BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
        r.Description = QStringLiteral("second");
        r.String2LabCodeList(line({"1234", "A", "x"}));
        r.String2ContainerList(line({"RUR", "1"}));
        // The failed update leaves the header description as "first" and the container as FCA. The
        // header and container writes made before the lab-code write are therefore undone too.
        QVERIFY(!r.UpdateDbRec(index));
        QCOMPARE(db.scalar("SELECT Description FROM LU_ZELLASR WHERE ASRIndex = :i", {{"i", index}}).toString(), QStringLiteral("first"));
        QCOMPARE(db.scalar("SELECT container FROM ZELLASR_CONTAINER WHERE ASRIndex = :i", {{"i", index}}).toString(), QStringLiteral("FCA"));
        int none = 0;
        // A failing add leaves the index untouched at 0 and adds no header row.
        QVERIFY(!r.AddDbRec(QStringLiteral("5"), &none));
        QCOMPARE(none, 0);
        QCOMPARE(db.scalar("SELECT count(*) FROM LU_ZELLASR").toInt(), 1);
    }
};

// QTEST_MAIN supplies main for this test. The moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(TestRecord)
#include "test_record.moc"
