// The ground-water-level control centre: the list SQL of the filter panel, the filters on a real
// database (the whole end day, a station text taken literally), delete and edit of a level that a
// ground-water sample uses, and the calls into the editor and the batch library through the entry.

#include "common/entries/Borrun.h"
#include "modules/water_levels/Borrun/levelfiltersrc.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/longtext.h"
#include "support/tabwalk.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>

#include <memory>

using brix::ui::MessageBox;
using brix::ui::MessageRecord;

Q_DECLARE_METATYPE(LevelFilter)

class TestLevelControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filterLines_data();
    void filterLines();
    void filters_data();
    void filters();
    void deleteLevel();
    void readStandsOnTheFirstRow_data();
    void readStandsOnTheFirstRow();
    void editLinkedLevelIsViewOnly();
    void editFromEmptyList();
    void batchGetsTheList();
    void noteSheetOfCurrentLevel();
    void tabLeavesTheList();
    void longStationNameKeepsTheWidth_data();
    void longStationNameKeepsTheWidth();

private:
    int addLevel(int site, int status, const QString& when);
    bool levelExists(int n) const;
    // Runs WaterLevelControl; `act` runs on the control centre, which is closed afterwards.
    void runControl(const std::function<void(QDialog*)>& act);
    static QList<int> listed(QDialog* form);
    void answer(QList<QMessageBox::StandardButton> answers);

    std::unique_ptr<brixtest::TempProgram> m_program;
    QList<MessageRecord> m_boxes;
    int m_site = 0;
    int m_site2 = 0;
};

void TestLevelControl::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    QVERIFY(m_program->installTestLibraries({}));
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '390040', 'Well 40')"));
    m_site = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '12%_4''x', 'Odd well')"));
    m_site2 = int(db.lastInsertId());
}

void TestLevelControl::init()
{
    const auto db = m_program->db();
    for (const char* t : {"gw_level", "gw_level_levels", "qw_sample", "qw_sample_gw"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    m_program->writeIni(QStringLiteral("[HARVBATCHOUT]\nDefaultBatchDir=%1\n").arg(m_program->folder()));
    m_boxes.clear();
    answer({QMessageBox::Yes});
}

void TestLevelControl::cleanup()
{
    MessageBox::setAnswerer({});
}

void TestLevelControl::answer(QList<QMessageBox::StandardButton> answers)
{
    MessageBox::setAnswerer([this, answers](const MessageRecord& r) mutable {
        m_boxes << r;
        const QMessageBox::StandardButton a = answers.size() > 1 ? answers.takeFirst() : answers.first();
        return r.buttons.testFlag(a) ? a : QMessageBox::Ok;
    });
}

int TestLevelControl::addLevel(int site, int status, const QString& when)
{
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO gw_level (site_id, ProcessStatus, well_lvl_dt) VALUES (:s, :p, :w)"),
            {{QStringLiteral("s"), site}, {QStringLiteral("p"), status}, {QStringLiteral("w"), when}});
    const int n = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO gw_level_levels (WLSAMPLEINDEX, DTW_HOLD) VALUES (:n, '10')"), {{QStringLiteral("n"), n}});
    return n;
}

bool TestLevelControl::levelExists(int n) const
{
    return m_program->db()
        .scalar(QStringLiteral("SELECT count(*) FROM gw_level WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), n}})
        .toInt() == 1;
}

void TestLevelControl::runControl(const std::function<void(QDialog*)>& act)
{
    bool seen = false;
    brixtest::onModal(QStringLiteral("Tmainform"), [&](QWidget* w) {
        seen = true;
        auto* form = qobject_cast<QDialog*>(w);
        act(form);
        form->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
    });
    QCOMPARE(brixtest::callEntry(QStringLiteral("Borrun.dll"), "WaterLevelControl"), -1);
    QVERIFY(seen);
}

QList<int> TestLevelControl::listed(QDialog* form)
{
    auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
    QList<int> keys;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        keys << view->model()->index(r, 0).data().toInt();
    return keys;
}

void TestLevelControl::filterLines_data()
{
    QTest::addColumn<LevelFilter>("filter");
    QTest::addColumn<QStringList>("lines");
    const QString head = "FROM sitefile, gw_level";
    const QString join = "AND (gw_level.site_id = sitefile.site_id)";
    QTest::newRow("no filter") << LevelFilter{} << QStringList{head, " WHERE(gw_level.site_id = sitefile.site_id)"};
    LevelFilter twoStates;
    twoStates.statusOn = twoStates.newSamples = twoStates.emailed = true;
    QTest::newRow("new and e-mailed") << twoStates
                                      << QStringList{head, " WHERE(", "gw_level.ProcessStatus = 1", "OR gw_level.ProcessStatus = 6",
                                                     ")", join};
    LevelFilter noBox;
    noBox.statusOn = true;
    QTest::newRow("status on, none ticked") << noBox << QStringList{head, " WHERE(gw_level.site_id = sitefile.site_id)"};
    LevelFilter all;
    all.statusOn = all.batchFiles = true;
    all.dateRange = true;
    all.beginDate = "5/1/2024";
    all.endDate = "05/02/2024";
    all.stationOn = true;
    all.station = "O'N%_\\";
    QTest::newRow("every group")
        << all
        << QStringList{head, " WHERE(", "gw_level.ProcessStatus = 5", ") AND(",
                       "gw_level.well_lvl_dt >= '2024-05-01 00:00:00' AND gw_level.well_lvl_dt < '2024-05-03 00:00:00'",
                       ") AND(",
                       "gw_level.site_id IN (SELECT sitefile.site_id FROM sitefile WHERE sitefile.site_no LIKE '%O''N\\%\\_\\\\%' "
                       "ESCAPE '\\')",
                       ")", join};
    LevelFilter halfRange;
    halfRange.dateRange = true;
    halfRange.beginDate = "05/01/2024";
    QTest::newRow("one date only") << halfRange << QStringList{head, " WHERE(gw_level.site_id = sitefile.site_id)"};
}

void TestLevelControl::filterLines()
{
    QFETCH(LevelFilter, filter);
    QFETCH(QStringList, lines);
    const LevelListSql q = ApplyLevelFilter(filter);
    QStringList got = q.text().split(u'\n');
    QVERIFY(got.first().startsWith(QStringLiteral("SELECT ")));
    QCOMPARE(got.last(), q.orderBy);
    QCOMPARE(got.mid(1, got.size() - 2), lines);
}

void TestLevelControl::filters_data()
{
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QList<int>>("rows");  // indexes into the levels made by the test, the last made first
    // Levels: 0 at 00:00 of the 1st, 1 at 23:59 of the 2nd, 2 at 00:00 of the 3rd (site 390040), 3 on the
    // 2nd at noon at the odd site "12%_4'x".
    QTest::newRow("whole end day") << "05/01/2024" << "05/02/2024" << "" << QList<int>{3, 1, 0};
    // A date is read month first as every date field reads one ("5/1/24" is 05/01/2024); one that is
    // impossible or typed day first is marked and filters nothing (never a guessed day).
    QTest::newRow("begin with a short year") << "5/1/24" << "05/02/2024" << "" << QList<int>{3, 1, 0};
    QTest::newRow("impossible end") << "05/01/2024" << "02/30/2024" << "" << QList<int>{3, 2, 1, 0};
    QTest::newRow("begin day first") << "31/12/2023" << "05/02/2024" << "" << QList<int>{3, 2, 1, 0};
    QTest::newRow("one day") << "05/02/2024" << "05/02/2024" << "" << QList<int>{3, 1};
    QTest::newRow("begin after end") << "05/03/2024" << "05/02/2024" << "" << QList<int>{};
    QTest::newRow("partial station") << "" << "" << "004" << QList<int>{2, 1, 0};
    QTest::newRow("percent taken literally") << "" << "" << "%" << QList<int>{3};
    QTest::newRow("underscore taken literally") << "" << "" << "2%_" << QList<int>{3};
    QTest::newRow("quote") << "" << "" << "4'x" << QList<int>{3};
    QTest::newRow("no match") << "" << "" << "0x" << QList<int>{};
}

void TestLevelControl::filters()
{
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QString, station);
    QFETCH(QList<int>, rows);
    const QList<int> levels{addLevel(m_site, 1, "2024-05-01 00:00:00"), addLevel(m_site, 1, "2024-05-02 23:59:00"),
                            addLevel(m_site, 1, "2024-05-03 00:00:00"), addLevel(m_site2, 1, "2024-05-02 12:00:00")};
    QList<int> expected;
    for (int i : rows)
        expected << levels.at(i);
    runControl([&](QDialog* form) {
        QCOMPARE(listed(form).size(), 4);
        if (!begin.isEmpty()) {
            auto* b = form->findChild<QLineEdit*>(QStringLiteral("esbegindate"));
            auto* e = form->findChild<QLineEdit*>(QStringLiteral("esEndDate"));
            const QColor plain = b->palette().color(QPalette::Base);
            b->setText(begin);
            e->setText(end);
            form->findChild<QCheckBox*>(QStringLiteral("cbDateRange"))->setChecked(true);
            // Marked as typed: a date that is no date, and only that one.
            const bool refused = rows.size() == levels.size();
            QCOMPARE(b->palette().color(QPalette::Base) != plain || e->palette().color(QPalette::Base) != plain, refused);
        }
        if (!station.isEmpty()) {
            form->findChild<QCheckBox*>(QStringLiteral("cbStationSearch"))->setChecked(true);
            form->findChild<QLineEdit*>(QStringLiteral("edStationSearch"))->setText(station);
        }
        QCOMPARE(listed(form), expected);
    });
    QVERIFY(m_boxes.isEmpty());
}

void TestLevelControl::deleteLevel()
{
    const int used = addLevel(m_site, 1, "2024-05-01 10:00:00");
    const int free = addLevel(m_site, 1, "2024-05-02 10:00:00");
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt) VALUES (2, :s, '2024-05-01 09:30:00')"),
            {{QStringLiteral("s"), m_site}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:id, :n)"),
            {{QStringLiteral("id"), db.lastInsertId()}, {QStringLiteral("n"), used}});
    runControl([&](QDialog* form) {
        auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
        view->setCurrentIndex(view->model()->index(listed(form).indexOf(used), 1));
        form->findChild<QPushButton*>(QStringLiteral("btDelete"))->click();
        QCOMPARE(listed(form), (QList<int>{free, used}));
        view->setCurrentIndex(view->model()->index(listed(form).indexOf(free), 1));
        form->findChild<QPushButton*>(QStringLiteral("btDelete"))->click();
        QCOMPARE(listed(form), QList<int>{used});
    });
    QCOMPARE(m_boxes.size(), 3);
    QCOMPARE(m_boxes.at(0).text, QStringLiteral("Permanently delete this Water level record from BRIX?  "));
    QCOMPARE(m_boxes.at(1).text, QStringLiteral(" ERROR:  Water level is associated with QWSAMPLE :ZZZZ 390040@05/01/2024 09:30\n"
                                                "QWSAMPLE must be Deleted before level can be removed!"));
    QVERIFY(levelExists(used));
    QVERIFY(!levelExists(free));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level_levels WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), used}})
                 .toInt(),
             1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM gw_level_levels WHERE WLSAMPLEINDEX = :n"), {{QStringLiteral("n"), free}})
                 .toInt(),
             0);

    // Answered No, nothing goes.
    answer({QMessageBox::No});
    runControl([&](QDialog* form) { form->findChild<QPushButton*>(QStringLiteral("btDelete"))->click(); });
    QVERIFY(levelExists(used));
}

using FormStep = std::function<void(QDialog*)>;
Q_DECLARE_METATYPE(FormStep)

namespace {

void tick(QDialog* form, const char* box)
{
    form->findChild<QCheckBox*>(QLatin1String(box))->setChecked(true);
}

void typeInto(QDialog* form, const char* edit, const QString& text)
{
    form->findChild<QLineEdit*>(QLatin1String(edit))->setText(text);
}

void press(QDialog* form, const char* button)
{
    form->findChild<QPushButton*>(QLatin1String(button))->click();
}

}  // namespace

// Every read of the list stands on its first row, whichever level was current before and though it is
// still listed: each filter control, NEW (its sheet closed at once), DELETE done or refused, and the
// batch. Levels: 0 on the 1st, 1 on the 2nd (status 2), 2 on the 3rd at the odd site, 3 on the 4th; the
// last made is listed first. Level 0 is used by a ground-water sample.
void TestLevelControl::readStandsOnTheFirstRow_data()
{
    QTest::addColumn<FormStep>("before");
    QTest::addColumn<int>("level");  // made current before the change, never the first row
    QTest::addColumn<FormStep>("change");
    QTest::addColumn<QList<int>>("rows");  // listed afterwards
    const FormStep none = [](QDialog*) {};
    const QList<int> all{3, 2, 1, 0};
    QTest::newRow("Transfer Status") << FormStep([](QDialog* f) { tick(f, "cbNEW"); }) << 0
                                     << FormStep([](QDialog* f) { tick(f, "cbMeasStatus"); }) << QList<int>{3, 2, 0};
    QTest::newRow("a transfer status") << FormStep([](QDialog* f) { tick(f, "cbMeasStatus"); }) << 0
                                       << FormStep([](QDialog* f) { tick(f, "cbNEW"); }) << QList<int>{3, 2, 0};
    QTest::newRow("Date Range") << FormStep([](QDialog* f) {
        typeInto(f, "esbegindate", QStringLiteral("05/01/2024"));
        typeInto(f, "esEndDate", QStringLiteral("05/03/2024"));
    }) << 0 << FormStep([](QDialog* f) { tick(f, "cbDateRange"); }) << QList<int>{2, 1, 0};
    QTest::newRow("a date typed") << FormStep([](QDialog* f) {
        typeInto(f, "esbegindate", QStringLiteral("05/01/2024"));
        typeInto(f, "esEndDate", QStringLiteral("05/04/2024"));
        tick(f, "cbDateRange");
    }) << 0 << FormStep([](QDialog* f) { typeInto(f, "esEndDate", QStringLiteral("05/03/2024")); }) << QList<int>{2, 1, 0};
    QTest::newRow("Partial Station Number") << FormStep([](QDialog* f) { typeInto(f, "edStationSearch", QStringLiteral("0040")); })
                                            << 0 << FormStep([](QDialog* f) { tick(f, "cbStationSearch"); })
                                            << QList<int>{3, 1, 0};
    QTest::newRow("station typed") << FormStep([](QDialog* f) {
        tick(f, "cbStationSearch");
        typeInto(f, "edStationSearch", QStringLiteral("0"));
    }) << 0 << FormStep([](QDialog* f) { typeInto(f, "edStationSearch", QStringLiteral("004")); }) << QList<int>{3, 1, 0};
    QTest::newRow("NEW") << none << 0 << FormStep([](QDialog* f) {
        brixtest::onModal(QStringLiteral("TWLForm"), [](QWidget* sheet) {
            sheet->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
        });
        press(f, "BtNewItem");
    }) << all;
    QTest::newRow("DELETE") << none << 2 << FormStep([](QDialog* f) { press(f, "btDelete"); }) << QList<int>{3, 1, 0};
    QTest::newRow("DELETE refused") << none << 0 << FormStep([](QDialog* f) { press(f, "btDelete"); }) << all;
    QTest::newRow("HARV BATCH") << FormStep([](QDialog* f) {
        tick(f, "cbStationSearch");
        typeInto(f, "edStationSearch", QStringLiteral("0040"));
    }) << 0 << FormStep([](QDialog* f) {
        brixtest::onModal(QStringLiteral("Tharvbatchform"), [](QWidget* batch) {
            batch->findChild<QPushButton*>(QStringLiteral("dxButton1"))->click();
        });
        press(f, "btHARVBatch");
    }) << QList<int>{3, 1, 0};
}

void TestLevelControl::readStandsOnTheFirstRow()
{
    QFETCH(FormStep, before);
    QFETCH(int, level);
    QFETCH(FormStep, change);
    QFETCH(QList<int>, rows);
    const QList<int> levels{addLevel(m_site, 1, "2024-05-01 10:00:00"), addLevel(m_site, 2, "2024-05-02 10:00:00"),
                            addLevel(m_site2, 1, "2024-05-03 10:00:00"), addLevel(m_site, 1, "2024-05-04 10:00:00")};
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt) VALUES (2, :s, '2024-05-01 09:30:00')"),
            {{QStringLiteral("s"), m_site}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:id, :n)"),
            {{QStringLiteral("id"), db.lastInsertId()}, {QStringLiteral("n"), levels.at(0)}});
    QList<int> expected;
    for (int i : rows)
        expected << levels.at(i);
    int picked = 0, current = 0;
    QList<int> seen;
    runControl([&](QDialog* form) {
        auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
        before(form);
        const int row = listed(form).indexOf(levels.at(level));
        QVERIFY(row > 0);
        view->setCurrentIndex(view->model()->index(row, 1));
        picked = view->model()->index(view->currentIndex().row(), 0).data().toInt();
        change(form);
        seen = listed(form);
        current = view->model()->index(view->currentIndex().row(), 0).data().toInt();
    });
    QCOMPARE(picked, levels.at(level));
    QCOMPARE(seen, expected);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(current, seen.first());
}

void TestLevelControl::editLinkedLevelIsViewOnly()
{
    const int used = addLevel(m_site, 1, "2024-05-01 10:00:00");
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt) VALUES (2, :s, '2024-05-01 09:30:00')"),
            {{QStringLiteral("s"), m_site}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_gw (qw_sample_id, WLIndex) VALUES (:id, :n)"),
            {{QStringLiteral("id"), db.lastInsertId()}, {QStringLiteral("n"), used}});
    QString title;
    bool controlHidden = false;
    runControl([&](QDialog* form) {
        brixtest::onModal(QStringLiteral("TWLForm"), [&](QWidget* sheet) {
            title = sheet->windowTitle();
            controlHidden = !form->isVisible();
            sheet->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
        });
        form->findChild<QPushButton*>(QStringLiteral("btEditItem"))->click();
        QVERIFY(form->isVisible());
    });
    QVERIFY2(title.endsWith(QStringLiteral("   (READ ONLY!)")), qPrintable(title));
    QVERIFY(controlHidden);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes.first().text.startsWith(QStringLiteral("NOTE - this level is associated with the QW SAMPLE :ZZZZ 390040@05/01/2024 09:30\n")));

    // A level no sample uses opens for editing.
    db.exec(QStringLiteral("DELETE FROM qw_sample_gw"));
    m_boxes.clear();
    runControl([&](QDialog* form) {
        brixtest::onModal(QStringLiteral("TWLForm"), [&](QWidget* sheet) {
            title = sheet->windowTitle();
            sheet->findChild<QPushButton*>(QStringLiteral("btClose"))->click();
        });
        form->findChild<QPushButton*>(QStringLiteral("btEditItem"))->click();
    });
    QVERIFY2(!title.contains(QStringLiteral("READ ONLY")), qPrintable(title));
    QVERIFY(m_boxes.isEmpty());
}

void TestLevelControl::editFromEmptyList()
{
    runControl([&](QDialog* form) { form->findChild<QPushButton*>(QStringLiteral("btEditItem"))->click(); });
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, QStringLiteral("error selecting Water Level measurments"));
}

void TestLevelControl::batchGetsTheList()
{
    const int a = addLevel(m_site, 1, "2024-05-01 10:00:00");
    const int b = addLevel(m_site, 2, "2024-05-02 10:00:00");
    addLevel(m_site2, 1, "2024-05-03 10:00:00");
    int batchRows = -1;
    runControl([&](QDialog* form) {
        form->findChild<QCheckBox*>(QStringLiteral("cbStationSearch"))->setChecked(true);
        form->findChild<QLineEdit*>(QStringLiteral("edStationSearch"))->setText(QStringLiteral("0040"));
        brixtest::onModal(QStringLiteral("Tharvbatchform"), [&](QWidget* batch) {
            batchRows = batch->findChild<QTableView*>(QStringLiteral("cxGrid1"))->model()->rowCount();
            batch->findChild<QPushButton*>(QStringLiteral("dxButton1"))->click();
        });
        form->findChild<QPushButton*>(QStringLiteral("btHARVBatch"))->click();
        // The list shows the new statuses at once.
        auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
        QCOMPARE(view->model()->index(0, 1).data().toString(), view->model()->index(1, 1).data().toString());
    });
    QCOMPARE(batchRows, 2);
    const auto db = m_program->db();
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(ProcessStatus) FROM (SELECT ProcessStatus FROM gw_level ORDER BY WLSAMPLEINDEX)"))
                 .toString(),
             QStringLiteral("5,5,1"));
    Q_UNUSED(a);
    Q_UNUSED(b);
    QCOMPARE(m_boxes.last().text, "HARV Batch information written to file " + m_program->folder() + "HARVBATCH.txt!");
}

void TestLevelControl::noteSheetOfCurrentLevel()
{
    addLevel(m_site, 1, "2024-05-01 10:00:00");
    const int second = addLevel(m_site2, 1, "2024-05-02 10:00:00");
    m_program->db().exec(QStringLiteral("UPDATE gw_level SET FieldID = 'FIELD-TWO' WHERE WLSAMPLEINDEX = :n"),
                         {{QStringLiteral("n"), second}});
    bool controlVisible = false;
    bool previewShown = false;
    runControl([&](QDialog* form) {
        brixtest::whenModal([&](QDialog* preview) {
            previewShown = preview != form;
            controlVisible = form->isVisible();
        });
        form->findChild<QPushButton*>(QStringLiteral("btFNSprint"))->click();
    });
    QVERIFY(previewShown);
    QVERIFY(controlVisible);
    QVERIFY(m_boxes.isEmpty());
}

// With levels listed, Tab goes from the list to the filters and buttons and round to the list again, both
// ways; the arrow keys move inside it.
void TestLevelControl::tabLeavesTheList()
{
    addLevel(m_site, 1, "2024-05-01 10:00:00");
    addLevel(m_site, 2, "2024-05-02 10:00:00");
    addLevel(m_site2, 1, "2024-05-03 10:00:00");
    QStringList problems;
    int rowAfterDown = -1;
    runControl([&](QDialog* form) {
        auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
        QCOMPARE(view->model()->rowCount(), 3);
        problems = brixtest::tabWalkProblems(form, view);
        problems += brixtest::tabWalkProblems(form, view, brixtest::TabWay::Backwards);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Down);
        rowAfterDown = view->currentIndex().row();
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(rowAfterDown, 1);
}

// One long station name (or station number) neither widens the control centre nor its column: it elides,
// its whole text the cell's tooltip, and the station name takes the spare width.
void TestLevelControl::longStationNameKeepsTheWidth_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("station name") << "station_nm";
    QTest::newRow("station number") << "site_no";
}

void TestLevelControl::longStationNameKeepsTheWidth()
{
    QFETCH(QString, column);
    // The control centre needs the field laptop's screen (the tests' offscreen one is as large): on a
    // narrower screen, as Qt's own headless one of 800 pixels, it rightly stays inside its screen and its
    // lists scroll whatever they hold.
    if (QGuiApplication::primaryScreen()->availableGeometry().width() < 1366)
        QSKIP("the control centre needs a screen as wide as the field laptop's (run under a 1366x768 display)");
    const QString text = brixtest::veryLongText();
    const auto db = m_program->db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '390041', 'Well 41')"));
    const int site = int(db.lastInsertId());
    db.exec(QStringLiteral("UPDATE sitefile SET %1 = :t WHERE site_id = :s").arg(column),
            {{QStringLiteral("t"), text}, {QStringLiteral("s"), site}});
    addLevel(m_site, 1, "2024-05-01 10:00:00");
    addLevel(site, 2, "2024-05-02 10:00:00");
    addLevel(m_site2, 1, "2024-05-03 10:00:00");
    QStringList problems;
    runControl([&](QDialog* form) {
        auto* view = form->findChild<QTableView*>(QStringLiteral("wellLevelView"));
        QApplication::processEvents();
        brixtest::keepShotsOpenAndSmallest(form, QStringLiteral("wide2-levelcontrol-") + column);
        problems << brixtest::openingSizeProblems(form) << brixtest::longCellProblems(view, text, QStringLiteral("Station Name"));
    });
    db.exec(QStringLiteral("DELETE FROM sitefile WHERE site_id = :s"), {{QStringLiteral("s"), site}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestLevelControl)
#include "test_level_control.moc"
