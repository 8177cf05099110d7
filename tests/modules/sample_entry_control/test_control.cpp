// The water-quality control centre and its print dialog, driven through their controls on a fresh
// database with a small set of samples. The libraries they call are stand-ins that write each call down
// and run the list SQL they are handed, so the filters are checked by the samples they let through.

#include "common/entries/Tessvik.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/longtext.h"
#include "support/readingorder.h"
#include "support/tabwalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <tuple>

using brix::db::Connection;

namespace {

using Setup = std::function<void(QDialog*)>;

// Columns of the control centre's sample grid that the tests read.
constexpr int kFieldIdColumn = 5;
// The longest a test waits for an event it expects (a window active again after a print run) before it
// counts as never coming: minutes, since the suite shares a busy machine.
constexpr int kEventMs = 120000;

const QStringList kStandIns{QStringLiteral("Merrowick"), QStringLiteral("Varnholt"), QStringLiteral("Eskelin"),
                            QStringLiteral("Harrodel"),  QStringLiteral("Sunnevar"), QStringLiteral("Pelmora"),
                            QStringLiteral("Quandel")};

// Sites whose numbers hold the characters a search text must take literally.
void addSites(const Connection& db)
{
    const std::pair<int, const char*> sites[] = {{1, "01646500"}, {2, "12\"34"}, {3, "50%A"},
                                                 {4, "5000A"},    {5, "O'NEIL"}, {6, "1_2"},
                                                 {7, "132"}};
    for (const auto& [id, number] : sites)
        db.exec(QStringLiteral("INSERT INTO sitefile (site_id, agency_cd, site_no, station_nm) "
                               "VALUES (:id, 'ZZZZ', :n, :s)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("n"), QString::fromUtf8(number)},
                 {QStringLiteral("s"), QStringLiteral("Station %1").arg(id)}});
}

// Sample Sn has the key n. Newest first they are S9, S5, S4, S3, S2, S1, S6, S10 (no start); S7 and S8
// are reading samples of the subsample logs. S2 starts 40 seconds into the minute of S1.
void addSamples(const Connection& db)
{
    struct Sample {
        int id, site, type;
        QVariant status;
        const char* start;
        QVariant yarb;
    };
    const Sample samples[] = {
        {1, 1, 1, 1, "2024-05-01 10:30:00", 3}, {2, 1, 2, 5, "2024-05-01 10:30:40", 3},
        {3, 2, 1, 2, "2024-05-01 10:31:00", 2}, {4, 3, 2, 3, "2024-05-01 14:00:00", QVariant()},
        {5, 4, 5, 4, "2024-05-02 09:00:00", 4}, {6, 5, 1, 6, "2024-04-30 23:59:00", 3},
        {7, 6, 3, 1, "2024-05-01 11:00:00", 3}, {8, 7, 4, 1, "2024-05-01 12:00:00", 3},
        {9, 7, 1, 5, "2024-05-03 08:00:00", 3}, {10, 6, 2, QVariant(), nullptr, 3},
    };
    for (const Sample& s : samples)
        db.exec(QStringLiteral("INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, ProcessStatus, "
                               "sample_start_dt, yarb_er_stat_cd, FieldID, medium_cd, anl_stat_cd, samp_type_cd, "
                               "hyd_event_cd, hyd_cond_cd) VALUES (:id, :site, :type, :status, :start, :yarb, "
                               ":field, 'WS', 'H', '9', '9', 'A')"),
                {{QStringLiteral("id"), s.id},
                 {QStringLiteral("site"), s.site},
                 {QStringLiteral("type"), s.type},
                 {QStringLiteral("status"), s.status},
                 {QStringLiteral("start"), s.start ? QVariant(QString::fromLatin1(s.start)) : QVariant()},
                 {QStringLiteral("yarb"), s.yarb},
                 {QStringLiteral("field"), QStringLiteral("S%1").arg(s.id)}});
    // Water levels: S2 points at level 101, S10 at 102, S4 at none; level 103 belongs to no sample.
    db.exec(QStringLiteral("INSERT INTO gw_level (WLSAMPLEINDEX, site_id, well_lvl_dt) VALUES "
                           "(101, 1, '2024-05-01 10:00:00'), (102, 6, '2024-05-04 10:00:00'), "
                           "(103, 3, '2024-05-01 10:00:00')"));
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (2, 101), (10, 102), (4, -1)"));
}

// A lab request of the sample: "complete", "warning" (no shipping contact) or "error" (no user code).
void addRequest(const Connection& db, int sample, const QString& kind)
{
    db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, Description, UserCode, DistContactEmail, "
                           "DistContactPhone, ProjectAccount, ShipContact, shipdate, ShipContactPhone) VALUES "
                           "(:id, :d, :user, 'a@b.example', '555-0100', '123456789012345', :ship, "
                           "'2024-05-02 00:00:00', '555-0101')"),
            {{QStringLiteral("id"), sample},
             {QStringLiteral("d"), kind},
             {QStringLiteral("user"), kind == QLatin1String("error") ? QVariant() : QVariant(QStringLiteral("U1"))},
             {QStringLiteral("ship"),
              kind == QLatin1String("warning") ? QVariant() : QVariant(QStringLiteral("Lab desk"))}});
}

// Sets a filter control or edit as a user would leave it.
void set(QDialog* dlg, const char* name, const QVariant& value)
{
    QWidget* w = dlg->findChild<QWidget*>(QLatin1String(name));
    QVERIFY2(w, name);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->setChecked(value.toBool());
    else if (auto* time = qobject_cast<QTimeEdit*>(w))
        time->setTime(QTime::fromString(value.toString(), QStringLiteral("HH:mm")));
    else
        w->setProperty("text", value.toString());  // line edits and date fields
}

Setup dateRange(const QString& begin, const QString& beginTime, const QString& end, const QString& endTime)
{
    return [=](QDialog* d) {
        set(d, "esbegindate", begin);
        set(d, "esbegintime", beginTime);
        set(d, "esEndDate", end);
        set(d, "esendtime", endTime);
        set(d, "cbDateRange", true);
    };
}

Setup station(const QString& text)
{
    return [=](QDialog* d) {
        set(d, "cbStationSearch", true);
        set(d, "edStationSearch", text);
    };
}

Setup boxes(const QList<const char*>& names)
{
    return [=](QDialog* d) {
        for (const char* n : names)
            set(d, n, true);
    };
}

QTableView* grid(QDialog* dlg, const char* name = "CVXSampleView")
{
    return dlg->findChild<QTableView*>(QLatin1String(name));
}

// The field ids of the listed samples, in list order.
QStringList listed(QDialog* dlg)
{
    QStringList ids;
    if (QTableView* view = grid(dlg))
        for (int r = 0; r < view->model()->rowCount(); ++r)
            ids << view->model()->index(r, kFieldIdColumn).data().toString();
    return ids;
}

QString current(QDialog* dlg)
{
    QTableView* view = grid(dlg);
    return view ? view->currentIndex().siblingAtColumn(kFieldIdColumn).data().toString() : QString();
}

void pick(QDialog* dlg, const QString& fieldId)
{
    QTableView* view = grid(dlg);
    for (int r = 0; view && r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, kFieldIdColumn).data().toString() == fieldId) {
            view->setCurrentIndex(view->model()->index(r, kFieldIdColumn));
            return;
        }
    QFAIL(qPrintable(QStringLiteral("%1 is not listed").arg(fieldId)));
}

}  // namespace

Q_DECLARE_METATYPE(Setup)

class TestControl : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;
    Connection m_db;

    QString callsFile() const { return m_program->file(QStringLiteral("calls.txt")); }

    // The calls the stand-ins wrote down, one line each.
    QStringList calls() const
    {
        if (!QFile::exists(callsFile()))
            return {};
        QStringList lines = QString::fromUtf8(brixtest::fileBytes(callsFile())).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }

    // Opens the control centre through its entry, runs `step` on it and closes it.
    void withControlCentre(brixtest::DialogDriver& d, const std::function<void(QDialog*)>& step)
    {
        d.when(QStringLiteral("Tmainform"), [step](QDialog* dlg) {
            step(dlg);
            dlg->accept();
        });
        QCOMPARE(brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol"), -1);
        QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join(QStringLiteral("; "))));
    }

    // What PRINT ALL hands the print library, and the word that follows a run: the current printer, or on
    // a machine without one the PDF file, put in the test's folder.
    std::pair<QString, QString> destination(QDialog* print) const
    {
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("ovcprinter"));
        if (printers->currentText() != QLatin1String("PDF file"))
            return {printers->currentText(), QStringLiteral("Job submitted to printer:") + printers->currentText()};
        const QString path = m_program->file(QStringLiteral("forms.pdf"));
        print->findChild<QLineEdit*>(QStringLiteral("pdfPath"))->setText(path);
        return {path, QStringLiteral("Job written to PDF file:") + path};
    }

    // Links the stand-in of `library` into the program folder, or takes it away (a library missing).
    void standIn(const QString& library, bool present) const
    {
        const QString file = m_program->file(library + QStringLiteral(".so"));
        QFile::remove(file);
        if (present)
            QVERIFY(QFile::link(QStringLiteral(BRIX_TEST_LIB_DIR "/tvstub_%1.so").arg(library), file));
    }

private slots:
    void initTestCase()
    {
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        QVERIFY(m_program->installTestLibraries({}));
        m_db = m_program->db();
    }

    void cleanupTestCase()
    {
        m_db = Connection();
        m_program.reset();
    }

    void init()
    {
        for (const QString& lib : kStandIns)
            standIn(lib, true);
        for (const char* table : {"LU_ZELLASR", "qw_sample_gw", "gw_level", "qw_sample", "sitefile"})
            m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        addSites(m_db);
        addSamples(m_db);
        QFile::remove(callsFile());
        qunsetenv("STANDIN_RESULT");
    }

    void entryByTheLaunchersName()
    {
        brix::Library lib(QStringLiteral("Tessvik.dll"), QStringLiteral("Unable to Load  TessvikDLL"));
        QVERIFY(lib.entry<qwcontrol_t>("qwcontrol") != nullptr);
    }

    // Each filter lists exactly the samples it should, newest first, and the list handed to the upload
    // pump selects the same samples.
    void filterListsItsSamples_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{"S9", "S5", "S4", "S3", "S2", "S1", "S6", "S10"};
        QTest::newRow("no filter: all but reading samples, lake included") << Setup() << all;
        QTest::newRow("SWQW") << boxes({"cbSWQW"}) << QStringList{"S9", "S3", "S1", "S6"};
        QTest::newRow("GWQW") << boxes({"cbGWQW"}) << QStringList{"S4", "S2", "S10"};
        QTest::newRow("both types leave the lake out") << boxes({"cbSWQW", "cbGWQW"})
                                                       << QStringList{"S9", "S4", "S3", "S2", "S1", "S6", "S10"};
        QTest::newRow("status box, none ticked") << boxes({"cbMeasStatus"}) << all;
        QTest::newRow("GENERATED BATCH FILES only") << boxes({"cbMeasStatus", "CBGENBATCH"}) << QStringList{"S9", "S2"};
        QTest::newRow("NEW and SENT VIA EMAIL") << boxes({"cbMeasStatus", "cbNEW", "CBEMAIL"}) << QStringList{"S1", "S6"};
        QTest::newRow("statuses ticked, box clear") << boxes({"CBGENBATCH"}) << all;
        QTest::newRow("end date empty") << dateRange("05/01/2024", "00:00", "", "00:00") << all;
        QTest::newRow("begin date empty") << dateRange("", "00:00", "05/01/2024", "23:59") << all;
        QTest::newRow("equal date and time: that minute") << dateRange("05/01/2024", "10:30", "05/01/2024", "10:30")
                                                          << QStringList{"S2", "S1"};
        QTest::newRow("same day, different times") << dateRange("05/01/2024", "10:30", "05/01/2024", "10:31")
                                                   << QStringList{"S3", "S2", "S1"};
        QTest::newRow("whole days") << dateRange("5/1/2024", "00:00", "05/02/2024", "00:00")
                                    << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("begin after end") << dateRange("05/02/2024", "00:00", "05/01/2024", "00:00") << QStringList();
        // The filter reads its dates month first, as the shared date routine does: a two-digit year is one.
        QTest::newRow("two-digit years") << dateRange("5/1/24", "00:00", "5/2/24", "00:00")
                                         << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("station with \"") << station("2\"3") << QStringList{"S3"};
        QTest::newRow("station with % taken literally") << station("0%") << QStringList{"S4"};
        QTest::newRow("station with '") << station("O'N") << QStringList{"S6"};
        QTest::newRow("station with _ taken literally") << station("1_") << QStringList{"S10"};
        QTest::newRow("station text not trimmed") << station("1 ") << QStringList();
        QTest::newRow("station box, no text") << station("") << all;
        QTest::newRow("type and station") << Setup([](QDialog* d) {
            boxes({"cbSWQW"})(d);
            station("1")(d);
        }) << QStringList{"S9", "S3", "S1"};
        QTest::newRow("all four groups") << Setup([](QDialog* d) {
            boxes({"cbGWQW", "cbMeasStatus", "CBGENBATCH"})(d);
            dateRange("05/01/2024", "00:00", "05/01/2024", "23:59")(d);
            station("646")(d);
        }) << QStringList{"S2"};
    }
    void filterListsItsSamples()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, expected);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QStringList seen;
        withControlCentre(d, [&](QDialog* dlg) {
            if (setup)
                setup(dlg);
            seen = listed(dlg);
            d.click(dlg, "btDataPump");
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(seen, expected);
        QCOMPARE(calls(), QStringList{QStringLiteral("qwupload|") + expected.join(QLatin1Char(',')) + "|hidden=1"});
    }

    // A list longer than a page shows its newest samples at once and the rest as they come in; a filter
    // changed meanwhile replaces the read under way, and the list read under it stands on its first row.
    void longListComesInWhole()
    {
        m_db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
            "INSERT INTO qw_sample (qw_sample_id, site_id, qw_samp_ty_cd, ProcessStatus, FieldID, sample_start_dt) "
            "SELECT 1000 + i, 1 + i % 7, 1 + i % 2, 1, 'L' || i, datetime('2023-01-01 00:00:00', '+' || (i * 7 % 250) || ' hours') "
            "FROM n"));
        QStringList expected;
        const auto rows = m_db.select(QStringLiteral(
            "SELECT FieldID FROM qw_sample WHERE qw_samp_ty_cd NOT IN (3, 4) "
            "ORDER BY sample_start_dt DESC, qw_sample_id DESC"));
        for (int r = 0; r < rows.count(); ++r)
            expected << rows.text(r, QStringLiteral("FieldID"));
        QCOMPARE(expected.size(), 258);

        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        // A surface-water sample far below the first page, so the filters keep it and it comes in late.
        QString far;
        for (int i = 150; i < expected.size() && far.isEmpty(); ++i)
            if (expected.at(i).startsWith(QLatin1Char('L')) && expected.at(i).mid(1).toInt() % 2 == 0)
                far = expected.at(i);
        QStringList whole, afterFilters;
        QString currentAfter;
        withControlCentre(d, [&](QDialog* dlg) {
            QTableView* view = grid(dlg);
            QTRY_COMPARE(view->model()->rowCount(), 258);
            whole = listed(dlg);
            pick(dlg, far);
            // Two changes in a row: the first one's read is dropped, only the last one counts.
            set(dlg, "cbSWQW", true);
            set(dlg, "cbSWQW", false);
            QTRY_COMPARE(view->model()->rowCount(), 258);
            QTest::qWait(100);
            afterFilters = listed(dlg);
            currentAfter = current(dlg);
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(whole, expected);
        QCOMPARE(afterFilters, expected);
        QCOMPARE(currentAfter, expected.first());
    }

    // A date that is no date (a day that does not exist, one typed day first) is marked and leaves the
    // list as it was until it is one.
    void dateThatIsNoDateKeepsTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such month") << "13/45/2024";
        QTest::newRow("no such day") << "02/30/2024";
        QTest::newRow("day first") << "31/12/2024";
    }
    void dateThatIsNoDateKeepsTheList()
    {
        QFETCH(QString, typed);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QStringList whileWrong, afterMending;
        withControlCentre(d, [&](QDialog* dlg) {
            dateRange("05/01/2024", "10:30", "05/01/2024", "10:31")(dlg);
            set(dlg, "esEndDate", typed);
            whileWrong = listed(dlg);
            set(dlg, "esEndDate", "05/01/2024");
            afterMending = listed(dlg);
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(whileWrong, (QStringList{"S3", "S2", "S1"}));
        QCOMPARE(afterMending, (QStringList{"S3", "S2", "S1"}));
    }

    // Only a national entry status of 0 (an error) keeps the list from the data pump.
    void dataPumpRefusesErrors_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("error") << QVariant(0) << true;
        QTest::newRow("no status") << QVariant() << false;
        QTest::newRow("incomplete") << QVariant(2) << false;
        QTest::newRow("complete") << QVariant(3) << false;
        QTest::newRow("unstarted") << QVariant(4) << false;
    }
    void dataPumpRefusesErrors()
    {
        QFETCH(QVariant, status);
        QFETCH(bool, blocked);
        m_db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = :s WHERE qw_sample_id = 3"),
                  {{QStringLiteral("s"), status}});
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) { d.click(dlg, "btDataPump"); });
        if (blocked) {
            QCOMPARE(messages.texts(), QStringList{"ERRORS FOUND - CANNOT SEND TO DATA PUMP\n"
                                                   "ERROR: site has error which must be fixed before using data pump "
                                                   ":ZZZZ 12\"3405/01/2024 10:31"});
            QCOMPARE(calls(), QStringList());  // the upload library is not even loaded
        } else {
            QCOMPARE(messages.texts(), QStringList());
            QCOMPARE(calls().size(), 1);
            QVERIFY(calls().at(0).startsWith(QLatin1String("qwupload|S9,")));
        }
    }

    void dataPumpListsEveryErrorOnce()
    {
        m_db.exec(QStringLiteral("UPDATE qw_sample SET yarb_er_stat_cd = 0 WHERE qw_sample_id IN (1, 9, 7)"));
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) { d.click(dlg, "btDataPump"); });
        // S7, a reading sample, is not listed and so does not count.
        const QString line = QStringLiteral("ERROR: site has error which must be fixed before using data pump :");
        QCOMPARE(messages.texts(), QStringList{"ERRORS FOUND - CANNOT SEND TO DATA PUMP\n" + line + "ZZZZ 13205/03/2024 08:00\n"
                                               + line + "ZZZZ 0164650005/01/2024 10:30"});
        QCOMPARE(calls(), QStringList());
    }

    // Harv BATCH OUT shows exactly while a ground-water sample is listed, and hands on the water levels
    // those samples point to.
    void harvButtonFollowsGroundWater_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("levels");
        QTest::newRow("all samples") << Setup() << true << "101,102|ZZZZ 01646500,ZZZZ 1_2";
        QTest::newRow("surface water only") << boxes({"cbSWQW"}) << false << "";
        QTest::newRow("lake only") << station("00A") << false << "";
        QTest::newRow("one minute") << Setup([](QDialog* d) {
            boxes({"cbGWQW"})(d);
            dateRange("05/01/2024", "10:30", "05/01/2024", "10:30")(d);
        }) << true << "101|ZZZZ 01646500";
        QTest::newRow("ground water without a level") << station("50%") << true << "|";
    }
    void harvButtonFollowsGroundWater()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, visible);
        QFETCH(QString, levels);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        bool shown = !visible;
        withControlCentre(d, [&](QDialog* dlg) {
            if (setup)
                setup(dlg);
            shown = d.shown(dlg, "btHarvBatchOut");
            if (shown)
                d.click(dlg, "btHarvBatchOut");
        });
        QCOMPARE(shown, visible);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(calls(), visible ? QStringList{"HARVBATCHOUT|" + levels + "|hidden=1"} : QStringList());
    }

    void newOpensTheHeaderOfItsKind_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::newRow("surface water") << "btSWQW" << "SWQWFORM|-10|NEW|hidden=1";
        QTest::newRow("ground water") << "btGWQW" << "GWQWFORM|-10|NEW|hidden=1";
        QTest::newRow("lake") << "btLake" << "EskelinFORM|-10|NEW|hidden=1";
    }
    void newOpensTheHeaderOfItsKind()
    {
        QFETCH(QString, button);
        QFETCH(QString, call);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QStringList listedAfter;
        bool visibleAfter = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("TMeasTypeForm"), [&](QDialog* kind) { d.click(kind, button.toLatin1().constData()); });
            d.click(dlg, "btNew");
            listedAfter = listed(dlg);
            visibleAfter = dlg->isVisible();
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(calls(), QStringList{call});
        QVERIFY2(listedAfter.contains(QStringLiteral("NEW")), qPrintable(listedAfter.join(',')));
        QVERIFY(visibleAfter);
    }

    // The row that is current once an action has read the list again: the first (newest) row after
    // NEW, whether a kind was chosen or not, since the header does not hand the new sample's id back;
    // the edited sample after a surface-water or lake EDIT, and after a ground-water EDIT whose header
    // reported nothing; the first row after the reload that a ground-water EDIT, a DELETE (whatever the
    // answer) and a lab request ask for once their handler has ended. Each starts on S3 or the sample
    // it edits, never on the first row.
    void currentRowAfterAnAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("sample");  // the row current before the action
        QTest::addColumn<QString>("result");  // what the header returns; empty: its usual answer
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("NEW") << "NEW" << "S3" << "" << "S9" << QStringList{"SWQWFORM|-10|NEW|hidden=1"};
        QTest::newRow("NEW, kind chooser cancelled") << "NEW cancelled" << "S3" << "" << "S9" << QStringList();
        QTest::newRow("EDIT surface water") << "EDIT" << "S3" << "" << "S3" << QStringList{"SWQWFORM|3|EDIT|hidden=1"};
        QTest::newRow("EDIT lake") << "EDIT" << "S5" << "" << "S5" << QStringList{"EskelinFORM|5|EDIT|hidden=1"};
        QTest::newRow("EDIT ground water") << "EDIT" << "S2" << "" << "S9" << QStringList{"GWQWFORM|2|EDIT|hidden=1"};
        QTest::newRow("EDIT ground water, header returns 0")
            << "EDIT" << "S2" << "0" << "S2" << QStringList{"GWQWFORM|2|EDIT|hidden=1"};
        QTest::newRow("DELETE answered Yes") << "DELETE Yes" << "S3" << "" << "S9" << QStringList();
        QTest::newRow("DELETE answered No") << "DELETE No" << "S3" << "" << "S9" << QStringList();
        QTest::newRow("lab request edited") << "lab request" << "S3" << "" << "S9" << QStringList{"EditASR"};
    }
    void currentRowAfterAnAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, sample);
        QFETCH(QString, result);
        QFETCH(QString, current);
        QFETCH(QStringList, calls);
        if (!result.isEmpty())
            qputenv("STANDIN_RESULT", result.toLatin1());
        if (action == QLatin1String("lab request"))
            addRequest(m_db, 3, QStringLiteral("complete"));
        brixtest::MessageRecorder messages(action == QLatin1String("DELETE No") ? QMessageBox::No : QMessageBox::Yes);
        brixtest::DialogDriver d;
        QString before, after;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, sample);
            before = ::current(dlg);
            if (action.startsWith(QLatin1String("NEW"))) {
                const char* button = action == QLatin1String("NEW") ? "btSWQW" : "btCancel";
                d.when(QStringLiteral("TMeasTypeForm"), [&d, button](QDialog* kind) { d.click(kind, button); });
                d.click(dlg, "btNew");
            } else if (action == QLatin1String("EDIT")) {
                d.click(dlg, "btEdit");
            } else if (action.startsWith(QLatin1String("DELETE"))) {
                d.click(dlg, "btDelete");
            } else {
                d.click(dlg, "btEditASR");
            }
            QTest::qWait(50);  // a reload the action posted runs first
            after = ::current(dlg);
        });
        QCOMPARE(before, sample);
        QStringList made = this->calls();
        for (QString& c : made)
            c = c.startsWith(QLatin1String("EditASR")) ? QStringLiteral("EditASR") : c;
        QCOMPARE(made, calls);
        QCOMPARE(after, current);
    }

    // Every read of the list under the filter stands on its first row, whichever sample was current
    // before and though it is still listed: each filter control, DATA PUMP and Harv BATCH OUT once their
    // library reported a change. Each row sets the filter up, stands on a sample that is not the first and
    // stays listed, then makes its change.
    void filterReadStandsOnTheFirstRow_data()
    {
        QTest::addColumn<Setup>("before");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<Setup>("change");
        QTest::addColumn<QStringList>("listedAfter");
        const QStringList all{"S9", "S5", "S4", "S3", "S2", "S1", "S6", "S10"};
        const auto click = [](const char* button) {
            return Setup([button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); });
        };
        QTest::newRow("SWQW") << Setup() << "S3" << boxes({"cbSWQW"}) << QStringList{"S9", "S3", "S1", "S6"};
        QTest::newRow("GWQW") << Setup() << "S2" << boxes({"cbGWQW"}) << QStringList{"S4", "S2", "S10"};
        QTest::newRow("hidden LAKE QW box") << Setup() << "S3" << boxes({"cbLAKE"}) << all;
        QTest::newRow("Yarb Transfer Status") << boxes({"CBGENBATCH"}) << "S2" << boxes({"cbMeasStatus"})
                                             << QStringList{"S9", "S2"};
        QTest::newRow("a transfer status") << boxes({"cbMeasStatus", "CBGENBATCH"}) << "S2" << boxes({"cbNEW"})
                                           << QStringList{"S9", "S2", "S1"};
        QTest::newRow("Date Range") << Setup([](QDialog* d) {
            set(d, "esbegindate", "05/01/2024");
            set(d, "esEndDate", "05/02/2024");
        }) << "S3" << boxes({"cbDateRange"}) << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("end date typed") << dateRange("05/01/2024", "00:00", "05/03/2024", "00:00") << "S3"
                                        << Setup([](QDialog* d) { set(d, "esEndDate", "05/02/2024"); })
                                        << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("begin date typed") << dateRange("04/01/2024", "00:00", "05/02/2024", "00:00") << "S3"
                                          << Setup([](QDialog* d) { set(d, "esbegindate", "05/01/2024"); })
                                          << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("begin time") << dateRange("05/01/2024", "00:00", "05/01/2024", "23:59") << "S3"
                                    << Setup([](QDialog* d) { set(d, "esbegintime", "10:30"); })
                                    << QStringList{"S4", "S3", "S2", "S1"};
        QTest::newRow("end time") << dateRange("05/01/2024", "10:30", "05/01/2024", "23:59") << "S2"
                                  << Setup([](QDialog* d) { set(d, "esendtime", "10:31"); })
                                  << QStringList{"S3", "S2", "S1"};
        QTest::newRow("Partial Station Number") << Setup([](QDialog* d) { set(d, "edStationSearch", "3"); }) << "S3"
                                                << boxes({"cbStationSearch"}) << QStringList{"S9", "S3"};
        QTest::newRow("station text typed") << station("1") << "S3"
                                            << Setup([](QDialog* d) { set(d, "edStationSearch", "3"); })
                                            << QStringList{"S9", "S3"};
        QTest::newRow("DATA PUMP") << Setup() << "S3" << click("btDataPump") << all;
        QTest::newRow("Harv BATCH OUT") << Setup() << "S3" << click("btHarvBatchOut") << all;
    }
    void filterReadStandsOnTheFirstRow()
    {
        QFETCH(Setup, before);
        QFETCH(QString, sample);
        QFETCH(Setup, change);
        QFETCH(QStringList, listedAfter);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QString picked, after;
        QStringList seen;
        withControlCentre(d, [&](QDialog* dlg) {
            if (before)
                before(dlg);
            pick(dlg, sample);
            picked = ::current(dlg);
            change(dlg);
            seen = listed(dlg);
            after = ::current(dlg);
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(picked, sample);
        QCOMPARE(seen, listedAfter);
        QVERIFY(seen.contains(sample));
        QCOMPARE(after, listedAfter.first());
    }

    // Enter on the focused button of NEW QW RECORD chooses as a click does: the kind's header opens, or
    // nothing for CANCEL.
    void enterChoosesTheFocusedKind_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("SURFACE WATER") << "btSWQW" << QStringList{"SWQWFORM|-10|NEW|hidden=1"};
        QTest::newRow("GROUND WATER") << "btGWQW" << QStringList{"GWQWFORM|-10|NEW|hidden=1"};
        QTest::newRow("LAKE") << "btLake" << QStringList{"EskelinFORM|-10|NEW|hidden=1"};
        QTest::newRow("CANCEL") << "btCancel" << QStringList();
    }
    void enterChoosesTheFocusedKind()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        bool leftOpen = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("TMeasTypeForm"), [&](QDialog* kind) {
                // The key goes where the focus is once the chooser has the keyboard (slow to come on a busy
                // machine).
                QVERIFY(QTest::qWaitForWindowActive(kind, kEventMs));
                if (auto* b = d.find<QPushButton>(kind, button.toLatin1().constData())) {
                    b->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(b, Qt::Key_Return);
                }
                leftOpen = kind->isVisible();
                if (leftOpen)
                    kind->done(QDialog::Rejected);
            });
            d.click(dlg, "btNew");
        });
        QVERIFY2(!leftOpen, "Enter left the chooser open");
        QCOMPARE(this->calls(), calls);
        QCOMPARE(messages.texts(), QStringList());
    }

    // However an action that hid the control centre or opened a window over it ends, the control centre
    // has the keyboard again: the print dialog printed, printed nothing, was closed or found no print
    // library; a call of a library the list was hidden for. The boxes on the way are real and answered
    // with Enter.
    void keyboardBackAfterAnAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");  // what the called library returns; empty: its usual answer
        QTest::addColumn<bool>("library");    // the called library is there
        QTest::newRow("PRINT ALL done") << "PRINT ALL" << "" << true;
        QTest::newRow("PRINT ALL, nothing printed") << "PRINT ALL" << "0" << true;
        QTest::newRow("PRINT ALL closed") << "PRINT ALL CLOSE" << "" << true;
        QTest::newRow("PRINT ALL without the print library") << "PRINT ALL" << "" << false;
        QTest::newRow("NEW") << "NEW" << "" << true;
        QTest::newRow("NEW, chooser cancelled") << "NEW cancelled" << "" << true;
        QTest::newRow("NEW without the header library") << "NEW" << "" << false;
        QTest::newRow("EDIT") << "EDIT" << "" << true;
        QTest::newRow("EDIT without the header library") << "EDIT" << "" << false;
        QTest::newRow("lab request") << "lab request" << "" << true;
        QTest::newRow("DATA PUMP") << "DATA PUMP" << "" << true;
        QTest::newRow("Harv BATCH OUT") << "Harv BATCH OUT" << "" << true;
        QTest::newRow("DELETE") << "DELETE" << "" << true;
    }
    void keyboardBackAfterAnAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, result);
        QFETCH(bool, library);
        if (!result.isEmpty())
            qputenv("STANDIN_RESULT", result.toLatin1());
        if (action == QLatin1String("lab request"))
            addRequest(m_db, 3, QStringLiteral("complete"));
        const QString called = action.startsWith(QLatin1String("PRINT")) ? QStringLiteral("Pelmora")
                               : action == QLatin1String("lab request") ? QStringLiteral("Quandel")
                               : action == QLatin1String("DATA PUMP")   ? QStringLiteral("Harrodel")
                               : action == QLatin1String("Harv BATCH OUT") ? QStringLiteral("Sunnevar")
                                                                          : QStringLiteral("Merrowick");
        standIn(called, library);
        // Every box on the way is a real one, answered with Enter where its focus is.
        QStringList boxes;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes << box->text();
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == box ? f : box, Qt::Key_Return);
        });
        answer.start(20);
        brixtest::DialogDriver d;
        QString activeAfter, focusAfter;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, "S3");
            QVERIFY(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }, kEventMs));
            if (action.startsWith(QLatin1String("PRINT ALL"))) {
                d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                    if (action.endsWith(QLatin1String("CLOSE"))) {
                        d.click(print, "btClose");
                        return;
                    }
                    destination(print);
                    set(print, "cbasrprint", false);
                    d.click(print, "btALLPRINT");
                });
                d.click(dlg, "btPrintALL");
            } else if (action.startsWith(QLatin1String("NEW"))) {
                const char* button = action == QLatin1String("NEW") ? "btSWQW" : "btCancel";
                d.when(QStringLiteral("TMeasTypeForm"), [&d, button](QDialog* kind) { d.click(kind, button); });
                d.click(dlg, "btNew");
            } else if (action == QLatin1String("EDIT")) {
                d.click(dlg, "btEdit");
            } else if (action == QLatin1String("lab request")) {
                d.click(dlg, "btEditASR");
            } else if (action == QLatin1String("DATA PUMP")) {
                d.click(dlg, "btDataPump");
            } else if (action == QLatin1String("Harv BATCH OUT")) {
                pick(dlg, "S2");
                d.click(dlg, "btHarvBatchOut");
            } else {
                d.click(dlg, "btDelete");
            }
            // A print run takes seconds of its own on a busy machine: the keyboard's return is awaited, not a time.
            (void)QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }, kEventMs);
            activeAfter = QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none");
            QWidget* f = QApplication::focusWidget();
            focusAfter = f ? f->window()->objectName() : QStringLiteral("none");
        });
        answer.stop();
        QVERIFY2(activeAfter == QLatin1String("Tmainform"),
                 qPrintable(QStringLiteral("active window afterwards: %1 (boxes: %2)").arg(activeAfter, boxes.join(" / "))));
        QCOMPARE(focusAfter, QStringLiteral("Tmainform"));
    }

    // A header library that cannot be loaded is said so, over the list, which is back.
    void newWithoutTheHeaderLibrary()
    {
        standIn(QStringLiteral("Merrowick"), false);
        bool visibleAtMessage = false;
        QStringList texts;
        QDialog* control = nullptr;
        brix::ui::MessageBox::setAnswerer([&](const brix::ui::MessageRecord& r) {
            texts << r.text;
            visibleAtMessage = control && control->isVisible();
            return QMessageBox::Ok;
        });
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) {
            control = dlg;
            d.when(QStringLiteral("TMeasTypeForm"), [&](QDialog* kind) { d.click(kind, "btSWQW"); });
            d.click(dlg, "btNew");
        });
        brix::ui::MessageBox::setAnswerer({});
        QCOMPARE(texts, QStringList{"Unable to Load qwforms DLL"});
        QVERIFY(visibleAtMessage);
    }

    void editOpensTheHeaderOfItsKind_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("call");
        QTest::newRow("surface water") << "S3" << "SWQWFORM|3|EDIT|hidden=1";
        QTest::newRow("ground water") << "S2" << "GWQWFORM|2|EDIT|hidden=1";
        QTest::newRow("lake") << "S5" << "EskelinFORM|5|EDIT|hidden=1";
    }
    void editOpensTheHeaderOfItsKind()
    {
        QFETCH(QString, sample);
        QFETCH(QString, call);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, sample);
            d.click(dlg, "btEdit");
            QTest::qWait(50);  // a reload the edit posted runs first
        });
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(calls(), QStringList{call});
    }

    // The menu bar as the user reads it: each top-level title, then its entries, mnemonics aside; the
    // blank item between SAMPLE and PRINT holds nothing.
    void menuBarReadsAsWritten()
    {
        brixtest::DialogDriver d;
        QStringList menus;
        withControlCentre(d, [&](QDialog* dlg) {
            auto* bar = dlg->findChild<QMenuBar*>();
            if (!bar)
                return;
            for (QAction* top : bar->actions()) {
                QStringList entries;
                if (top->menu())
                    for (QAction* a : top->menu()->actions())
                        entries << QString(a->text()).remove(QLatin1Char('&'));
                menus << QString(top->text()).remove(QLatin1Char('&')) + QStringLiteral(": ") + entries.join(QStringLiteral(" | "));
            }
        });
        QCOMPARE(menus, (QStringList{"FILE: CLOSE", "SAMPLE: New.. | Edit.. | Delete", " : ",
                                     "PRINT: FIELD NOTE SHEET | POMVIST | Zell Analytical Service Request (ASR) | "
                                     "ALL  FORMS(FIELD SHEET,POMVIST, and ASR)"}));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("No") << false << QStringList{"S9", "S5", "S4", "S3", "S2", "S1", "S6", "S10"};
        QTest::newRow("Yes") << true << QStringList{"S9", "S5", "S4", "S2", "S1", "S6", "S10"};
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(QStringList, after);
        brixtest::MessageRecorder messages(yes ? QMessageBox::Yes : QMessageBox::No);
        brixtest::DialogDriver d;
        QStringList listedAfter;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, "S3");
            d.click(dlg, "btDelete");
            QTest::qWait(50);  // the reload is posted
            listedAfter = listed(dlg);
        });
        QCOMPARE(messages.texts(), QStringList{"Permanently delete this record from BRIX?  "});
        QCOMPARE(messages.messages.at(0).kind, brix::ui::MsgKind::Confirmation);
        QCOMPARE(listedAfter, after);
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT count(*) FROM qw_sample WHERE qw_sample_id = 3")).toInt(), yes ? 0 : 1);
    }

    void labRequestOpensInItsEditor()
    {
        addRequest(m_db, 3, QStringLiteral("complete"));
        const int asr = int(m_db.lastInsertId());
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, "S3");
            QTableView* asrs = grid(dlg, "GVASR1");
            QCOMPARE(asrs->model()->rowCount(), 1);
            d.click(dlg, "btEditASR");
            QTest::qWait(50);
        });
        QCOMPARE(calls(), QStringList{QStringLiteral("EditASR|%1|hidden=1").arg(asr)});
    }

    // The single-sample prints: the field sheet of the sample's kind, and the lab requests only after
    // their check lets them.
    void singlePrints_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<QString>("message");
        QTest::newRow("surface-water field sheet") << "S3" << "btFNSprint" << "" << QStringList{"printswqwfnsform|3|hidden=0"} << "";
        QTest::newRow("ground-water field sheet") << "S2" << "btFNSprint" << "" << QStringList{"printgwqwfnsform|2|hidden=0"} << "";
        QTest::newRow("lake: no field sheet") << "S5" << "btFNSprint" << "" << QStringList() << "";
        QTest::newRow("load-report lines") << "S4" << "WLSPrint" << "" << QStringList{"printpomvist|4|hidden=0"} << "";
        QTest::newRow("lab requests complete") << "S3" << "BtASRprint" << "complete" << QStringList{"printasr|3|hidden=0"} << "";
        QTest::newRow("no lab requests") << "S3" << "BtASRprint" << "" << QStringList()
                                         << "ERROR: There are no ASR Forms in associated QW Sample";
        QTest::newRow("lab request with an error") << "S3" << "BtASRprint" << "error" << QStringList()
                                                   << "ASR ERRORS AND WARNINGS FOR THIS SAMPLE:\nERROR: Missing User Code\n"
                                                      "YOU MUST FIX  THE ASR ERRORS BEFORE PRINTING!";
        QTest::newRow("warning, printed anyway") << "S3" << "BtASRprint" << "warning" << QStringList{"printasr|3|hidden=0"}
                                                 << "ASR WARNINGS FOR THIS SAMPLE\nWARNING: Missing Shipping Contact "
                                                    "Information\nPrint ASRs anyway?";
    }
    void singlePrints()
    {
        QFETCH(QString, sample);
        QFETCH(QString, button);
        QFETCH(QString, request);
        QFETCH(QStringList, expectedCalls);
        QFETCH(QString, message);
        if (!request.isEmpty())
            addRequest(m_db, sample.mid(1).toInt(), request);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, sample);
            d.click(dlg, button.toLatin1().constData());
        });
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(calls(), expectedCalls);
    }

    // PRINT ALL: the lab requests of every listed sample are checked first; errors and warnings are
    // asked about in one question, in list order.
    void printAllChecksTheLabRequests_data()
    {
        QTest::addColumn<QStringList>("requests");  // "<sample>:<kind>"
        QTest::addColumn<bool>("includeAsr");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("printed");
        const QString warning = "\nASR WARNINGS for SAMPLE ZZZZ 01646500 05/01/2024 10:30:\n"
                                "WARNING: Missing Shipping Contact Information\n";
        const QString error = "\nASR ERRORS AND WARNINGS for SAMPLE ZZZZ 12\"34 05/01/2024 10:31:\n"
                              "ERROR: Missing User Code\n";
        QTest::newRow("complete") << QStringList{"1:complete", "3:complete"} << true << true << "" << true;
        QTest::newRow("no lab requests at all") << QStringList() << true << true << "" << true;
        QTest::newRow("warning, Yes") << QStringList{"1:warning", "3:complete"} << true << true
                                      << warning + "\nPrint anyway?" << true;
        QTest::newRow("warning, No") << QStringList{"1:warning"} << true << false << warning + "\nPrint anyway?" << false;
        QTest::newRow("warning and error") << QStringList{"1:warning", "3:error"} << true << true
                                           << error + warning + "\nNOTE:  ASRs WITH ERRORS WILL NOT PRINT!!\nSend Print anyway?"
                                           << true;
        QTest::newRow("error, No") << QStringList{"3:error"} << true << false
                                   << error + "\nNOTE:  ASRs WITH ERRORS WILL NOT PRINT!!\nSend Print anyway?" << false;
        QTest::newRow("lab requests not included") << QStringList{"3:error"} << false << true << "" << true;
    }
    void printAllChecksTheLabRequests()
    {
        QFETCH(QStringList, requests);
        QFETCH(bool, includeAsr);
        QFETCH(bool, answerYes);
        QFETCH(QString, question);
        QFETCH(bool, printed);
        for (const QString& r : requests)
            addRequest(m_db, r.section(QLatin1Char(':'), 0, 0).toInt(), r.section(QLatin1Char(':'), 1));
        brixtest::MessageRecorder messages(answerYes ? QMessageBox::Yes : QMessageBox::No);
        brixtest::DialogDriver d;
        QString printer, done;
        bool closed = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                set(print, "cbasrprint", includeAsr);
                std::tie(printer, done) = destination(print);
                d.click(print, "btALLPRINT");
                closed = !print->isVisible();
            });
            d.click(dlg, "btPrintALL");
        });
        QStringList expectedMessages;
        if (!question.isEmpty())
            expectedMessages << question;
        if (printed)
            expectedMessages << done;
        QCOMPARE(messages.texts(), expectedMessages);
        QVERIFY(closed);
        const QString all = QStringLiteral("S9,S5,S4,S3,S2,S1,S6,S10");
        QCOMPARE(calls(), printed ? QStringList{QStringLiteral("PRINTALL|%1|asr=%2 fns=1 pomvist=1|copies=1,1,1|%3|hidden=0")
                                                    .arg(printer)
                                                    .arg(includeAsr ? 1 : 0)
                                                    .arg(all)}
                                  : QStringList());
    }

    // A copies text below 1 shows 1 again at once; an empty one prints no copy. One that is no number
    // stays as typed, marked, and refuses the print with a message naming the document.
    void printCopies_data()
    {
        QTest::addColumn<QStringList>("typed");  // lab requests, field sheets, load-report lines
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("copies");     // empty: refused
        QTest::newRow("zero, not a number, blanks") << QStringList{"0", "abc", " 2 "} << QStringList{"1", "abc", " 2 "} << "";
        QTest::newRow("comma") << QStringList{"1", "1", "2,5"} << QStringList{"1", "1", "2,5"} << "";
        QTest::newRow("negative, a number, empty") << QStringList{"-3", "3", ""} << QStringList{"1", "3", ""}
                                                   << "copies=1,3,0";
    }
    void printCopies()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, copies);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QStringList seen;
        bool stayedOpen = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                const char* edits[] = {"asrcopies", "fnscopies", "pomvistcopies"};
                for (int i = 0; i < 3; ++i) {
                    set(print, edits[i], typed.at(i));
                    seen << print->findChild<QWidget*>(QLatin1String(edits[i]))->property("text").toString();
                }
                brixtest::keepShot(print, QStringLiteral("print-copies-") + QString::fromLatin1(QTest::currentDataTag()));
                d.click(print, "btALLPRINT");
                stayedOpen = print->isVisible();
                if (stayedOpen)
                    d.click(print, "btClose");
            });
            d.click(dlg, "btPrintALL");
        });
        QCOMPARE(seen, shown);
        if (copies.isEmpty()) {
            QVERIFY(stayedOpen);
            QCOMPARE(calls().size(), 0);
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY2(messages.texts().at(0).contains(QStringLiteral("is not a number of copies")), qPrintable(messages.texts().at(0)));
            return;
        }
        QVERIFY2(!stayedOpen, qPrintable(messages.texts().join('|')));
        QCOMPARE(calls().size(), 1);
        QCOMPARE(calls().at(0).section(QLatin1Char('|'), 3, 3), copies);
    }

    // Under a date range the print goes through the date entry with the range's bounds, and the list it
    // is handed selects the listed samples.
    void printAllByDate_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("call");
        QTest::newRow("range") << dateRange("05/01/2024", "10:30", "05/01/2024", "10:31")
                               << "PRINTALLBYDATE|2024-05-01 10:30:00|2024-05-01 10:31:00||asr=0 fns=1 pomvist=1|"
                                  "copies=1,1,1|S3,S2,S1|hidden=0";
        QTest::newRow("one minute") << dateRange("05/01/2024", "10:30", "05/01/2024", "10:30")
                                    << "PRINTALLBYDATE|2024-05-01 10:30:00|1899-12-30 00:00:00||asr=0 fns=1 pomvist=1|"
                                       "copies=1,1,1|S2,S1|hidden=0";
    }
    void printAllByDate()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, call);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        QString printer;
        withControlCentre(d, [&](QDialog* dlg) {
            setup(dlg);
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                set(print, "cbasrprint", false);
                printer = destination(print).first;
                d.click(print, "btALLPRINT");
            });
            d.click(dlg, "btPrintALL");
        });
        QCOMPARE(calls(), QStringList{QString(call).replace(QLatin1String("||"), QLatin1Char('|') + printer + QLatin1Char('|'))});
    }

    // With no printer installed the list offers a PDF file: its path row shows, a path without ".pdf" gets
    // it, an existing file is replaced only on Yes, and a path that names nothing keeps the dialog open.
    void printAllToAPdfFile_data()
    {
        QTest::addColumn<QString>("typed");     // relative to the test's folder; "" types nothing
        QTest::addColumn<bool>("exists");       // a file of that name is there already
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("written");   // the path handed on; "" when nothing is printed
        QTest::addColumn<QString>("firstMessage");
        QTest::newRow("new file") << "forms.pdf" << false << true << "forms.pdf" << "";
        QTest::newRow("no suffix") << "forms" << false << true << "forms.pdf" << "";
        QTest::newRow("existing file, Yes") << "old.pdf" << true << true << "old.pdf" << "@ already exists.\nReplace it?";
        QTest::newRow("existing file, No") << "old.pdf" << true << false << "" << "@ already exists.\nReplace it?";
        QTest::newRow("empty path") << "" << false << true << "" << "Enter the PDF file the forms are written to.";
    }
    void printAllToAPdfFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(bool, answerYes);
        QFETCH(QString, written);
        QFETCH(QString, firstMessage);
        const QString path = typed.isEmpty() ? QString() : m_program->file(typed);
        const QString target = written.isEmpty() ? QString() : m_program->file(written);
        QFile::remove(m_program->file(QStringLiteral("forms.pdf")));
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        brixtest::MessageRecorder messages(answerYes ? QMessageBox::Yes : QMessageBox::No);
        brixtest::DialogDriver d;
        bool rowShown = false, closed = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                auto* printers = d.find<QComboBox>(print, "ovcprinter");
                printers->setCurrentIndex(printers->findText(QStringLiteral("PDF file")));
                rowShown = d.shown(print, "pdfPath") && d.shown(print, "btPdfBrowse");
                set(print, "cbasrprint", false);
                d.type(print, "pdfPath", path);
                d.click(print, "btALLPRINT");
                closed = !print->isVisible();
                if (!closed)
                    print->reject();
            });
            d.click(dlg, "btPrintALL");
        });
        QVERIFY(rowShown);
        QCOMPARE(closed, !target.isEmpty());
        QStringList expected;
        if (!firstMessage.isEmpty())
            expected << QString(firstMessage).replace(QLatin1Char('@'), path);
        if (!target.isEmpty())
            expected << QStringLiteral("Job written to PDF file:") + target;
        QCOMPARE(messages.texts(), expected);
        QCOMPARE(calls(), target.isEmpty() ? QStringList()
                                           : QStringList{QStringLiteral("PRINTALL|%1|asr=0 fns=1 pomvist=1|copies=1,1,1|"
                                                                        "S9,S5,S4,S3,S2,S1,S6,S10|hidden=0")
                                                             .arg(target)});
        if (exists)
            QFile::remove(path);
    }

    // A printer chosen from the list hides the PDF file's row.
    void pdfRowOnlyForThePdfFile()
    {
        brixtest::DialogDriver d;
        bool shownForPrinter = true;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                auto* printers = d.find<QComboBox>(print, "ovcprinter");
                printers->insertItem(0, QStringLiteral("some printer"));  // as a listed printer would be
                printers->setCurrentIndex(0);
                shownForPrinter = d.shown(print, "pdfPath") || d.shown(print, "btPdfBrowse") || d.shown(print, "lbPdfPath");
                print->reject();
            });
            d.click(dlg, "btPrintALL");
        });
        QVERIFY(!shownForPrinter);
    }

    // Without the print library the user is told, and the dialog still ends.
    void printAllWithoutThePrintLibrary()
    {
        standIn(QStringLiteral("Pelmora"), false);
        brixtest::MessageRecorder messages;
        brixtest::DialogDriver d;
        bool closed = false;
        withControlCentre(d, [&](QDialog* dlg) {
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                set(print, "cbasrprint", false);
                d.click(print, "btALLPRINT");
                closed = !print->isVisible();
            });
            d.click(dlg, "btPrintALL");
        });
        QCOMPARE(messages.texts(), QStringList{"Unable to Load Pelmora.dll"});
        QVERIFY(closed);
    }

    // With samples and lab requests listed, Tab crosses the control centre and PRINT ALL to their last
    // button and round, both ways: a list lets Tab go at once, its arrow keys move inside.
    // One long station name, field id or lab request description widens no column of the control centre: it
    // elides, its whole text the cell's tooltip, in the column that takes the spare width; no list then
    // scrolls sideways.
    void longTextKeepsTheListsWidth_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("stretch");
        QTest::newRow("samples, long station name") << "CVXSampleView" << "Station Name";
        QTest::newRow("samples, long field id") << "CVXSampleView" << "Station Name";
        QTest::newRow("lab requests, long description") << "GVASR1" << "Description";
    }
    void longTextKeepsTheListsWidth()
    {
        QFETCH(QString, list);
        QFETCH(QString, stretch);
        // The control centre needs the field laptop's screen (the tests' offscreen one is as large): on a
        // narrower screen, as Qt's own headless one of 800 pixels, it rightly stays inside its screen and
        // its lists scroll whatever they hold.
        if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1366)
            QSKIP("the control centre needs a screen as wide as the field laptop's (run under a 1366x768 display)");
        const QString text = brixtest::veryLongText();
        if (QByteArray(QTest::currentDataTag()).endsWith("field id")) {
            m_db.exec(QStringLiteral("UPDATE qw_sample SET FieldID = :s WHERE qw_sample_id = 3"), {{QStringLiteral("s"), text}});
            addRequest(m_db, 3, QStringLiteral("complete"));
        } else if (list == QLatin1String("CVXSampleView")) {
            m_db.exec(QStringLiteral("UPDATE sitefile SET station_nm = :s WHERE site_id = 2"), {{QStringLiteral("s"), text}});
            addRequest(m_db, 3, QStringLiteral("complete"));
        } else {
            addRequest(m_db, 3, text);
        }
        brixtest::DialogDriver d;
        QStringList problems;
        withControlCentre(d, [&](QDialog* dlg) {
            if (list == QLatin1String("GVASR1"))
                pick(dlg, "S3");
            QApplication::processEvents();
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("wide2-control-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            // The control centre takes the screen whatever its lists hold: what counts is that nothing
            // scrolls sideways or is cut, and that the long text elides.
            problems << brixtest::windowFitProblems(dlg) << brixtest::pickerWidthProblems(dlg)
                     << brixtest::longCellProblems(grid(dlg, qPrintable(list)), text, stretch);
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Tab reads the control centre as a user does: the filters first, then the buttons and lists to
    // their right from the top down, with every filter group open.
    void tabFollowsReadingOrder()
    {
        addRequest(m_db, 3, QStringLiteral("complete"));
        brixtest::DialogDriver d;
        QStringList problems;
        withControlCentre(d, [&](QDialog* dlg) {
            for (const char* box : {"cbMeasStatus", "cbDateRange", "cbStationSearch"})
                set(dlg, box, true);
            pick(dlg, "S3");
            // The window reads in two columns: the filters down the left, then the buttons and lists.
            problems << brixtest::readingOrderProblems(dlg, dlg->findChild<QWidget*>(QStringLiteral("cbSWQW")));
            brixtest::keepShotsOpenAndSmallest(dlg, QStringLiteral("control-centre-tab"));
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void tabLeavesTheLists()
    {
        addRequest(m_db, 3, QStringLiteral("complete"));
        addRequest(m_db, 3, QStringLiteral("complete"));
        brixtest::DialogDriver d;
        QStringList problems;
        QList<int> rows;
        const auto walk = [&](QDialog* dlg, const char* first, const QList<const char*>& lists) {
            for (const char* name : lists)
                rows << grid(dlg, name)->model()->rowCount();
            for (const auto way : {brixtest::TabWay::Forwards, brixtest::TabWay::Backwards})
                for (const QString& p : brixtest::tabWalkProblems(dlg, grid(dlg, first), way))
                    problems << dlg->objectName() + QStringLiteral(": ") + p;
        };
        withControlCentre(d, [&](QDialog* dlg) {
            pick(dlg, "S3");
            walk(dlg, "CVXSampleView", {"CVXSampleView", "GVASR1"});
            d.when(QStringLiteral("Tprintform"), [&](QDialog* print) {
                walk(print, "grid", {"grid"});
                print->reject();
            });
            d.click(dlg, "btPrintALL");
        });
        QCOMPARE(rows.size(), 3);
        for (int n : rows)
            QVERIFY(n > 1);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_MAIN(TestControl)
#include "test_control.moc"
