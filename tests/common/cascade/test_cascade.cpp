// Subsample statistics and synchronisation, the duplicate-sample flag, and the delete cascades.

#include "common/DeleteUtilitySrc.h"
#include "common/qwcommonutilitiessrc.h"
#include "platform/db/database.h"
#include "support/brixtest.h"

#include <QtTest>

using brix::db::Connection;
using brix::db::DbError;
using brix::db::Params;
using brix::db::RowSet;

namespace {

using Counts = QMap<QString, int>;

// Builds an INSERT from the map, with one named parameter per key bound to that key's value, and
// returns the new row's id. The columns and placeholders come from the same iteration, so they
// stay aligned. For example, {site_id: 1, medium_cd: "WG"} gives "INSERT INTO t
// (medium_cd,site_id) VALUES (:medium_cd,:site_id)".
qlonglong ins(const Connection& db, const QString& table, const QVariantMap& values)
{
    QStringList cols, names;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        names << QLatin1Char(':') + it.key();
    }
    // The table and column names are spliced into the text while only the values are bound, so
    // every name passed here must be a plain identifier written by the test itself.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), names.join(u',')), values);
    return db.lastInsertId();
}

// Lists every table in sqlite_master, sorted by name, so counts and comparisons built from it come
// out in a stable order.
QStringList allTables(const Connection& db)
{
    const RowSet rs = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    for (int r = 0; r < rs.count(); ++r)
        names << rs.text(r, QStringLiteral("name"));
    return names;
}

// Takes a snapshot of the row count of every table. A snapshot taken before a call and one taken
// after it show any write the call made anywhere, including in tables the test never names.
Counts tableCounts(const Connection& db)
{
    Counts c;
    for (const QString& t : allTables(db))
        c[t] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toInt();
    return c;
}

bool hasColumn(const Connection& db, const QString& table, const QString& column)
{
    const RowSet rs = db.select(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    for (int r = 0; r < rs.count(); ++r) {
        if (rs.text(r, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Every table a sample's own rows sit in (by qw_sample_id), other than the sample, its subsample logs and
// its lab requests, which the fixture fills by hand. PRINTTEMP is the print dialog's scratch list.
QStringList sampleChildTables(const Connection& db)
{
    static const QStringList handMade = {QStringLiteral("qw_sample"),       QStringLiteral("qw_subsample"),
                                         QStringLiteral("qw_subsample_gw"), QStringLiteral("qw_subsample_sw"),
                                         QStringLiteral("LU_ZELLASR"),      QStringLiteral("PRINTTEMP")};
    QStringList out;
    // Keeps each table that has a qw_sample_id column and is not one of the hand-filled tables
    // above, matched without case.
    for (const QString& t : allTables(db)) {
        if (!handMade.contains(t, Qt::CaseInsensitive) && hasColumn(db, t, QStringLiteral("qw_sample_id")))
            out << t;
    }
    return out;
}

// Gives codes 1 to 5 the names in list order, so SWQW is 1, GWQW 2, SWXS 3, GWWP 4 and LAKE 5. The
// NOT EXISTS guard lets this run on a database that already holds some of the codes without adding
// duplicates.
void ensureSampleTypes(const Connection& db)
{
    const QStringList names = {QStringLiteral("SWQW"), QStringLiteral("GWQW"), QStringLiteral("SWXS"),
                               QStringLiteral("GWWP"), QStringLiteral("LAKE")};
    for (int i = 0; i < names.size(); ++i) {
        db.exec(QStringLiteral("INSERT INTO qw_samp_ty_cd (qw_samp_ty_cd, qw_samp_ty_nm) SELECT :cd, :nm "
                               "WHERE NOT EXISTS (SELECT 1 FROM qw_samp_ty_cd WHERE qw_samp_ty_cd = :cd)"),
                {{QStringLiteral("cd"), i + 1}, {QStringLiteral("nm"), names[i]}});
    }
}

// A ground-water sample with everything that can hang on it, and a note of every row made for it.
struct SampleRows {
    // The parent ground-water sample.
    qlonglong id = 0;
    // The parent's log row in qw_subsample, which the purge readings point at.
    qlonglong subsample = 0;
    // Used as the IN list in rowsLeft to find every row tied to any of these samples.
    QList<qlonglong> samples;  // the sample and its reading samples
    // LU_ZELLASR ids, matched against ASRIndex in rowsLeft.
    QList<qlonglong> requests;
    // The number of rows added per table through Builder::add, passed to compareEveryTable as
    // exactly what a full delete must remove.
    Counts rows;
};

// Writes fixture rows and tallies each one in the SampleRows it was given. That SampleRows is held
// by reference, so it must outlive the builder. The child table list is read once, at
// construction, because building adds rows but never tables.
class Builder {
public:
    Builder(const Connection& db, SampleRows& s) : m_db(db), m_s(s), m_children(sampleChildTables(db)) {}

    qlonglong add(const QString& table, const QVariantMap& values)
    {
        // The tally is keyed by the table name exactly as passed. That is the name
        // compareEveryTable later looks up, so callers must use the schema's own spelling.
        ++m_s.rows[table];
        return ins(m_db, table, values);
    }

    // A row in every child table: field parameters of every family, readings, lots, coding, the status
    // report, calibration comments, header rows.
    void children(qlonglong sample)
    {
        // Adds one row per child table, so a cascade that skips any table leaves a row that the
        // counts catch.
        for (const QString& t : m_children) {
            QVariantMap v{{QStringLiteral("qw_sample_id"), sample}};
            // Tables keyed by a form location also get a location value on the row.
            if (hasColumn(m_db, t, QStringLiteral("parm_form_loc")))
                v[QStringLiteral("parm_form_loc")] = QStringLiteral("loc1");
            add(t, v);
        }
    }

    // Adds a sample with medium WG, records its id and fills every child table for it. Reading
    // samples made here therefore carry a full set of child rows too, which a delete must also
    // reach.
    qlonglong sample(int type, int site, const QString& start)
    {
        const qlonglong id = add(QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), type},
                                                               {QStringLiteral("site_id"), site},
                                                               {QStringLiteral("sample_start_dt"), start},
                                                               {QStringLiteral("medium_cd"), QStringLiteral("WG")}});
        m_s.samples << id;
        children(id);
        return id;
    }

    // Adds one lab request for the sample, then the given numbers of schedule, lab code and
    // container rows, each pointing at it by ASRIndex. For example, request(id, 2, 1, 1) adds 1 +
    // 2 + 1 + 1 = 5 rows.
    void request(qlonglong sample, int schedules, int labcodes, int containers)
    {
        const qlonglong asr = add(QStringLiteral("LU_ZELLASR"), {{QStringLiteral("qw_sample_id"), sample}});
        m_s.requests << asr;
        for (int i = 0; i < schedules; ++i)
            add(QStringLiteral("ZELLASR_SCHED"), {{QStringLiteral("ASRIndex"), asr}});
        for (int i = 0; i < labcodes; ++i)
            add(QStringLiteral("ZELLASR_LABCODE"), {{QStringLiteral("ASRIndex"), asr}});
        for (int i = 0; i < containers; ++i)
            add(QStringLiteral("ZELLASR_CONTAINER"), {{QStringLiteral("ASRIndex"), asr}});
    }

private:
    Connection m_db;
    SampleRows& m_s;
    QStringList m_children;
};

// Builds a type-2 parent with two lab requests, one with lists and one with none, and a subsample
// log marked for upload (-1). It adds two type-4 reading samples linked through qw_subsample_gw,
// each with its own request, plus one reading with no sample. qw_sample thus gets 3 rows, which
// deleteSampleWithPurgeLog checks.
SampleRows groundWaterSampleWithPurgeLog(const Connection& db, int site)
{
    SampleRows s;
    brix::db::Transaction tx(db);  // one write to disk, not hundreds
    Builder b(db, s);
    // The site is the only thing that differs between two fixtures, so a test can build two and
    // tell their rows apart.
    s.id = b.sample(2, site, QStringLiteral("2024-05-10 09:30:00"));
    b.request(s.id, 2, 1, 1);
    b.request(s.id, 0, 0, 0);
    s.subsample = b.add(QStringLiteral("qw_subsample"), {{QStringLiteral("qw_sample_id"), s.id},
                                                         {QStringLiteral("medium_cd"), QStringLiteral("WG")},
                                                         {QStringLiteral("upload_yarb_fg"), -1}});
    // i = 0 gives a reading at 09:40 with pH 7.0, and i = 1 one at 09:41 with pH 7.1.
    for (int i = 0; i < 2; ++i) {
        const qlonglong reading = b.sample(4, site, QStringLiteral("2024-05-10 09:4%1:00").arg(i));
        b.request(reading, 1, 1, 0);
        b.add(QStringLiteral("qw_subsample_gw"), {{QStringLiteral("qw_subsample_id"), s.subsample},
                                                  {QStringLiteral("qw_sample_id"), reading},
                                                  {QStringLiteral("use_calc_fg"), -1},
                                                  {QStringLiteral("ph_va"), QStringLiteral("7.%1").arg(i)}});
    }
    // A reading without a sample of its own.
    b.add(QStringLiteral("qw_subsample_gw"),
          {{QStringLiteral("qw_subsample_id"), s.subsample}, {QStringLiteral("ph_va"), QStringLiteral("7.9")}});
    // Commits once, after every row is written.
    tx.commit();
    return s;
}

// Formats the ids as a comma-separated list of numbers for an SQL IN clause. For example, {3, 7}
// gives "3,7".
QString inList(const QList<qlonglong>& ids)
{
    QStringList parts;
    for (qlonglong id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// Rows of `s` still present anywhere.
int rowsLeft(const Connection& db, const SampleRows& s)
{
    int left = 0;
    // Sums the rows tied to s in three ways: by sample id, by lab request index and by subsample
    // id. A row matching two keys counts twice, which is harmless because results are compared
    // only with 0 or with an earlier value of the same sum.
    for (const QString& t : allTables(db)) {
        if (hasColumn(db, t, QStringLiteral("qw_sample_id")))
            left += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE qw_sample_id IN (%2)").arg(t, inList(s.samples)))
                        .toInt();
        if (hasColumn(db, t, QStringLiteral("ASRIndex")))
            left += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ASRIndex IN (%2)").arg(t, inList(s.requests)))
                        .toInt();
        if (hasColumn(db, t, QStringLiteral("qw_subsample_id")))
            left += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE qw_subsample_id = %2").arg(t).arg(s.subsample))
                        .toInt();
    }
    return left;
}

// Compares every table: `after` must be `before` less `gone`.
void compareEveryTable(const Counts& before, const Counts& after, const Counts& gone)
{
    // The table lists must match as well as the counts, so a call that creates or drops a table
    // fails here.
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A table missing from `gone` should lose nothing, because value() gives 0 for an absent
        // key. For example, 10 rows before and gone = 3 require 7 after.
        const int expected = it.value() - gone.value(it.key());
        if (after.value(it.key()) != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2 rows, expected %3").arg(it.key()).arg(after.value(it.key())).arg(expected)));
    }
}

// Reads one column of the row whose key column equals id. The names are spliced in and only the id
// is bound. The tests take an invalid result to mean that no such row is left.
QVariant column(const Connection& db, const QString& table, const QString& col, const QString& key, qlonglong id)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(col, table, key), {{QStringLiteral("id"), id}});
}

QVariant sampleColumn(const Connection& db, qlonglong id, const QString& col)
{
    return column(db, QStringLiteral("qw_sample"), col, QStringLiteral("qw_sample_id"), id);
}

}  // namespace

// Each test makes its own temporary program database through TempProgram and makeDatabase, so no
// rows carry over between tests.
class TestCascade : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the status before the call and the status expected after it. Statuses 1 and 2
    // are kept, 3 and 6 become 2, and a null status stays null.
    void markSampleUpdated_data()
    {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("new stays new") << QVariant(1) << QVariant(1);
        QTest::newRow("updated stays") << QVariant(2) << QVariant(2);
        QTest::newRow("uploaded") << QVariant(3) << QVariant(2);
        QTest::newRow("e-mailed") << QVariant(6) << QVariant(2);
        QTest::newRow("no status") << QVariant() << QVariant();
    }
    void markSampleUpdated()
    {
        QFETCH(QVariant, status);
        QFETCH(QVariant, expected);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const qlonglong id = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("ProcessStatus"), status}});
        // A second sample with status 5 shows that the call changes only the sample it is given.
        const qlonglong other = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("ProcessStatus"), 5}});
        QCOMPARE(mark_sample_updated(int(id)), 0);
        QCOMPARE(sampleColumn(db, id, QStringLiteral("ProcessStatus")), expected);
        QCOMPARE(sampleColumn(db, other, QStringLiteral("ProcessStatus")).toInt(), 5);
        // An id with no row still returns 0.
        QCOMPARE(mark_sample_updated(999), 0);  // no such sample: nothing to do
    }

    // Readings are "value|use"; the other readings table gets values that would spoil the result if read.
    void statistics_data()
    {
        // Readings are written as "value|use", where use "1" becomes a use_calc_fg of -1 and
        // anything else becomes 0.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QVariant>("average");
        QTest::addColumn<QVariant>("median");
        // Only 7.0, 7.5 and 8.0 count: 9.9 is unused, and the empty and blank values are skipped.
        // Their mean 7.5 is expected as "7.50", and the middle value as "7.5".
        const QStringList ph = {"7.0|1", "7.5|1", "8.0|1", "9.9|0", "|1", " |1"};
        QTest::newRow("gw ph, unused and empty readings left out") << 2 << "ph" << ph << QVariant("7.50") << QVariant("7.5");
        QTest::newRow("sw ph") << 1 << "ph" << ph << QVariant("7.50") << QVariant("7.5");
        // Sorted as numbers, the readings are 9, 10 and 100, so the median is 10. Sorted as text,
        // the middle value would be "100". The mean is 119 / 3, about 39.67, which is expected as
        // "39.70".
        QTest::newRow("numbers ordered as numbers") << 2 << "sc" << QStringList{"9|1", "100|1", "10|1"}
                                                    << QVariant("39.70") << QVariant("10");
        // With an even count the median is the mean of the two middle values: (100 + 101) / 2 =
        // 100.5.
        QTest::newRow("two readings") << 1 << "do" << QStringList{"101|1", "100|1"} << QVariant("101.0") << QVariant("100.5");
        // The blanks around the value must not keep it from being read as a number.
        QTest::newRow("one reading") << 2 << "tur" << QStringList{" 4.2 |1"} << QVariant("4.20") << QVariant("4.2");
        // 20 is unused and "abc" is not a number, so nothing is left to use and the stale text
        // must become null, not stay.
        QTest::newRow("none usable empties the stale value")
            << 2 << "wt" << QStringList{"20|0", "abc|1"} << QVariant() << QVariant();
        // Type 5 (LAKE) gets no log statistics, so the seeded "stale" values must survive the
        // call.
        QTest::newRow("lake sample has no log statistics") << 5 << "ph" << ph << QVariant("stale") << QVariant("stale");
    }
    void statistics()
    {
        QFETCH(int, type);
        QFETCH(QString, family);
        QFETCH(QStringList, readings);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const qlonglong parent = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), type}});
        QVariantMap head{{QStringLiteral("qw_sample_id"), parent}};
        // Seeds every family's average and median with "stale", so a value that is neither written
        // nor cleared shows up as a failure.
        for (const char* f : {"ph", "sc", "do", "wt", "tur"}) {
            head[f + QStringLiteral("_avg_va")] = QStringLiteral("stale");
            head[f + QStringLiteral("_median_va")] = QStringLiteral("stale");
        }
        const qlonglong sub = ins(db, QStringLiteral("qw_subsample"), head);
        // Type 1 reads the surface-water readings table and every other type the ground-water one.
        // The other table gets a used reading of 1000, which would shift the result if the wrong
        // table were read.
        const QString own = type == 1 ? QStringLiteral("qw_subsample_sw") : QStringLiteral("qw_subsample_gw");
        const QString other = type == 1 ? QStringLiteral("qw_subsample_gw") : QStringLiteral("qw_subsample_sw");
        for (const QString& r : readings) {
            const QStringList parts = r.split(u'|');
            ins(db, own, {{QStringLiteral("qw_subsample_id"), sub},
                          {family + QStringLiteral("_va"), parts[0]},
                          {QStringLiteral("use_calc_fg"), parts[1] == QLatin1String("1") ? -1 : 0}});
        }
        ins(db, other, {{QStringLiteral("qw_subsample_id"), sub},
                        {family + QStringLiteral("_va"), QStringLiteral("1000")},
                        {QStringLiteral("use_calc_fg"), -1}});

        // Both calls take the parent sample's id, not the subsample's.
        update_subsample_medians(int(parent));
        update_subsample_averages(int(parent));
        const QString table = QStringLiteral("qw_subsample");
        const QString key = QStringLiteral("qw_subsample_id");
        QTEST(column(db, table, family + QStringLiteral("_avg_va"), key, sub), "average");
        QTEST(column(db, table, family + QStringLiteral("_median_va"), key, sub), "median");
    }

    // A family name that is not a plain known one must make both calls throw DbError without
    // writing the out value. A known family given with blanks and in upper case is accepted, but
    // finds no readings, returns false and also leaves the value as it was.
    void statisticsRefuseUnknownFamily()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        QString result = QStringLiteral("kept");
        QVERIFY_THROWS_EXCEPTION(DbError, subsample_average_gw(1, QStringLiteral("ph_va FROM x; --"), result));
        QVERIFY_THROWS_EXCEPTION(DbError, set_subsample_avg(1, QStringLiteral("qw_sample_id"), QStringLiteral("1")));
        QCOMPARE(result, QStringLiteral("kept"));
        QVERIFY(!subsample_median_sw(1, QStringLiteral(" PH "), result));  // known family, no readings
        QCOMPARE(result, QStringLiteral("kept"));
    }

    // Syncing copies the parent's site and the log's medium, trimmed, to each linked reading
    // sample. It also moves each reading's time onto the parent's date, cut to whole minutes:
    // 2023-01-02 14:07:45 becomes 2024-05-10 14:07:00. A reading with no time keeps a null date,
    // and a sample not linked to the log is left alone. The call returns 1.
    void readingSamplesFollowTheParent()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        ensureSampleTypes(db);
        const qlonglong parent = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 2},
                                                                       {QStringLiteral("site_id"), 77},
                                                                       {QStringLiteral("sample_start_dt"), "2024-05-10 09:30:00"}});
        const qlonglong sub = ins(db, QStringLiteral("qw_subsample"), {{QStringLiteral("qw_sample_id"), parent},
                                                                       {QStringLiteral("medium_cd"), QStringLiteral(" WG ")},
                                                                       {QStringLiteral("upload_yarb_fg"), -1}});
        const qlonglong timed = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 4},
                                                                      {QStringLiteral("site_id"), 5},
                                                                      {QStringLiteral("medium_cd"), QStringLiteral("XX")},
                                                                      {QStringLiteral("sample_start_dt"), "2023-01-02 14:07:45"}});
        const qlonglong untimed = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 4}});
        const qlonglong unrelated = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 4},
                                                                          {QStringLiteral("site_id"), 5},
                                                                          {QStringLiteral("sample_start_dt"), "2023-01-02 14:07:45"}});
        for (qlonglong r : {timed, untimed})
            ins(db, QStringLiteral("qw_subsample_gw"), {{QStringLiteral("qw_subsample_id"), sub}, {QStringLiteral("qw_sample_id"), r}});
        // A reading row with no sample of its own must be skipped, not fail the sync.
        ins(db, QStringLiteral("qw_subsample_gw"), {{QStringLiteral("qw_subsample_id"), sub}});

        QCOMPARE(sync_subsample_samples(int(parent)), 1);
        QCOMPARE(sampleColumn(db, timed, QStringLiteral("site_id")).toInt(), 77);
        QCOMPARE(sampleColumn(db, timed, QStringLiteral("sample_start_dt")).toString(), QStringLiteral("2024-05-10 14:07:00"));
        QCOMPARE(sampleColumn(db, timed, QStringLiteral("medium_cd")).toString(), QStringLiteral("WG"));
        QCOMPARE(sampleColumn(db, untimed, QStringLiteral("site_id")).toInt(), 77);
        QVERIFY(sampleColumn(db, untimed, QStringLiteral("sample_start_dt")).isNull());  // no made-up midnight
        QCOMPARE(sampleColumn(db, unrelated, QStringLiteral("sample_start_dt")).toString(), QStringLiteral("2023-01-02 14:07:45"));
        QCOMPARE(sampleColumn(db, unrelated, QStringLiteral("site_id")).toInt(), 5);

        // A log not marked for upload gives its readings no medium.
        db.exec(QStringLiteral("UPDATE qw_subsample SET upload_yarb_fg = 0"));
        QCOMPARE(sync_subsample_samples(int(parent)), 1);
        QVERIFY(sampleColumn(db, timed, QStringLiteral("medium_cd")).isNull());

        // A parent without readings: 0, nothing changed.
        const qlonglong lonely = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 2},
                                                                       {QStringLiteral("site_id"), 9},
                                                                       {QStringLiteral("sample_start_dt"), "2020-01-01 08:00:00"}});
        ins(db, QStringLiteral("qw_subsample"), {{QStringLiteral("qw_sample_id"), lonely}, {QStringLiteral("upload_yarb_fg"), -1}});
        // Snapshots every table's counts and a string of each sample's fields. A sample with a
        // null site or start adds nothing to the string, because || gives null and group_concat
        // skips it, so the counts are compared as well.
        const Counts before = tableCounts(db);
        const QString all = QStringLiteral("SELECT group_concat(qw_sample_id || site_id || sample_start_dt || "
                                           "IFNULL(medium_cd, '-'), ';') FROM qw_sample");
        const QVariant samplesBefore = db.scalar(all);
        // A parent whose log has no readings, and an id with no sample at all, both return 0 and
        // change nothing.
        QCOMPARE(sync_subsample_samples(int(lonely)), 0);
        QCOMPARE(sync_subsample_samples(99999), 0);
        QCOMPARE(db.scalar(all), samplesBefore);
        QCOMPARE(tableCounts(db), before);
    }

    // With the log marked for upload, each linked reading sample gets upload_yarb_fg -1 and
    // yarb_er_stat_cd 3, while the parent keeps its own unset flag, read as 0. Once the log is
    // unmarked, the readings get flag 0 and a null status.
    void uploadFlagReachesReadingSamples()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        ensureSampleTypes(db);
        const qlonglong parent = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 1}});
        const qlonglong sub = ins(db, QStringLiteral("qw_subsample"), {{QStringLiteral("qw_sample_id"), parent},
                                                                       {QStringLiteral("upload_yarb_fg"), -1}});
        // Readings at different minutes, so none is a duplicate of another.
        QList<qlonglong> readings;
        for (int i = 0; i < 2; ++i) {
            readings << ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("qw_samp_ty_cd"), 3},
                                                              {QStringLiteral("site_id"), 1},
                                                              {QStringLiteral("medium_cd"), QStringLiteral("WS")},
                                                              {QStringLiteral("sample_start_dt"), QStringLiteral("2024-01-01 10:0%1:00").arg(i)}});
            ins(db, QStringLiteral("qw_subsample_sw"), {{QStringLiteral("qw_subsample_id"), sub}, {QStringLiteral("qw_sample_id"), readings.last()}});
        }
        sync_subsample_upload_flag(int(sub));
        for (qlonglong r : readings) {
            QCOMPARE(sampleColumn(db, r, QStringLiteral("upload_yarb_fg")).toInt(), -1);
            QCOMPARE(sampleColumn(db, r, QStringLiteral("yarb_er_stat_cd")).toInt(), 3);
        }
        QCOMPARE(sampleColumn(db, parent, QStringLiteral("upload_yarb_fg")).toInt(), 0);

        db.exec(QStringLiteral("UPDATE qw_subsample SET upload_yarb_fg = 0"));
        sync_subsample_upload_flag(int(sub));
        for (qlonglong r : readings) {
            QCOMPARE(sampleColumn(db, r, QStringLiteral("upload_yarb_fg")).toInt(), 0);
            QVERIFY(sampleColumn(db, r, QStringLiteral("yarb_er_stat_cd")).isNull());
        }
    }

    // Samples at one site count as duplicates when their media match without case, their starts
    // fall in the same minute (10:15:00 and 10:15:20) and both are marked for upload. Each
    // duplicate gets status 0. Samples without a duplicate get their status cleared, except the WS
    // sample, which keeps its 3.
    void duplicateSamples()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        auto sample = [&](const QString& start, const QString& medium, bool upload, const QVariant& status) {
            return ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("site_id"), 40},
                                                         {QStringLiteral("sample_start_dt"), start},
                                                         {QStringLiteral("medium_cd"), medium},
                                                         {QStringLiteral("upload_yarb_fg"), upload ? -1 : 0},
                                                         {QStringLiteral("yarb_er_stat_cd"), status}});
        };
        const qlonglong a = sample(QStringLiteral("2024-03-01 10:15:00"), QStringLiteral("WG"), true, 3);
        const qlonglong b = sample(QStringLiteral("2024-03-01 10:15:20"), QStringLiteral("wg"), true, QVariant());
        const qlonglong otherMedium = sample(QStringLiteral("2024-03-01 10:15:00"), QStringLiteral("WS"), true, 3);
        const qlonglong otherMinute = sample(QStringLiteral("2024-03-01 10:16:00"), QStringLiteral("WG"), true, 0);
        const qlonglong noStart = ins(db, QStringLiteral("qw_sample"), {{QStringLiteral("site_id"), 40},
                                                                        {QStringLiteral("medium_cd"), QStringLiteral("WG")},
                                                                        {QStringLiteral("upload_yarb_fg"), -1}});
        auto status = [&](qlonglong id) { return sampleColumn(db, id, QStringLiteral("yarb_er_stat_cd")); };

        mark_duplicate_samples();
        QCOMPARE(status(a), QVariant(0LL));
        QCOMPARE(status(b), QVariant(0LL));
        QCOMPARE(status(otherMedium), QVariant(3LL));
        QVERIFY(status(otherMinute).isNull());  // an earlier error status is cleared
        QVERIFY(status(noStart).isNull());

        // Unmarking a leaves it with 0 because b, which is still marked, matches it. b now has no
        // other marked match, so its status is cleared.
        db.exec(QStringLiteral("UPDATE qw_sample SET upload_yarb_fg = 0 WHERE qw_sample_id = :id"), {{QStringLiteral("id"), a}});
        mark_duplicate_samples();
        QCOMPARE(status(a), QVariant(0LL));  // B is still marked
        QVERIFY(status(b).isNull());         // no other marked sample
    }

    // A ground-water sample with its purge log goes with every row that hangs on it; a second one stays.
    void deleteSampleWithPurgeLog()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const SampleRows a = groundWaterSampleWithPurgeLog(db, 11);
        const SampleRows b = groundWaterSampleWithPurgeLog(db, 22);
        // Checks that the fixture really filled these tables. Without this, an empty fixture would
        // let the delete checks below pass with nothing to delete.
        for (const char* t : {"qw_sample_fldparm_ph_rdngs", "qw_sample_fldparm_alk_t", "qw_sample_cal_cm",
                                 "qw_sample_yarbpomvist", "ZELLASR_SCHED", "ZELLASR_CONTAINER", "qw_subsample_gw"})
            QVERIFY2(a.rows.value(t) > 0, qPrintable(t));
        // The parent and its two reading samples.
        QCOMPARE(a.rows.value(QStringLiteral("qw_sample")), 3);

        const Counts before = tableCounts(db);
        // The second fixture at site 22 shares tables with the first, so its row total must be the
        // same after a's delete.
        const int bBefore = rowsLeft(db, b);
        QCOMPARE(delete_qw_sample(int(a.id)), 1);
        // Exactly the rows built for a go, table by table: its reading samples, requests, lists
        // and log rows, and nothing else anywhere.
        compareEveryTable(before, tableCounts(db), a.rows);
        QCOMPARE(rowsLeft(db, a), 0);
        QCOMPARE(rowsLeft(db, b), bBefore);
    }

    void failedCascadeDeletesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("lab request list") << "ZELLASR_CONTAINER";
        QTest::newRow("reading sample's readings") << "qw_sample_fldparm_tur_rdngs";
        QTest::newRow("purge readings") << "qw_subsample_gw";
        QTest::newRow("the sample row itself") << "qw_sample";
    }
    // A trigger makes deletes from one table abort. The whole cascade must then throw, leave every
    // count as it was and leave no transaction open, so the delete works as one unit. With the
    // trigger dropped, the same delete must remove exactly a's rows.
    void failedCascadeDeletesNothing()
    {
        QFETCH(QString, table);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const SampleRows a = groundWaterSampleWithPurgeLog(db, 11);
        groundWaterSampleWithPurgeLog(db, 22);
        db.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                          .arg(table));
        const Counts before = tableCounts(db);
        QVERIFY_THROWS_EXCEPTION(DbError, delete_qw_sample(int(a.id)));
        QCOMPARE(tableCounts(db), before);
        QVERIFY(!db.inTransaction());

        db.execScript(QStringLiteral("DROP TRIGGER refuse;"));
        delete_qw_sample(int(a.id));
        compareEveryTable(before, tableCounts(db), a.rows);
    }

    void deleteLabRequest()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        SampleRows s;
        Builder b(db, s);
        // The requests point at sample ids 1 and 2, which have no sample rows. Only the request
        // tables matter here.
        b.request(1, 2, 3, 1);
        b.request(1, 0, 0, 0);
        b.request(2, 1, 1, 1);
        const Counts start = tableCounts(db);

        // When the request row itself refuses to go, delete_asr returns false without throwing,
        // and the lists deleted before it must come back too.
        db.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON LU_ZELLASR BEGIN SELECT RAISE(ABORT, 'no'); END;"));
        QVERIFY(!delete_asr(int(s.requests[0])));
        QCOMPARE(tableCounts(db), start);  // its lists stay with it
        db.execScript(QStringLiteral("DROP TRIGGER refuse;"));

        QVERIFY(delete_asr(int(s.requests[0])));
        // The first request goes with its 2 schedules, 3 lab codes and 1 container. The lists of
        // the other two requests stay.
        compareEveryTable(start, tableCounts(db), {{"LU_ZELLASR", 1}, {"ZELLASR_SCHED", 2}, {"ZELLASR_LABCODE", 3}, {"ZELLASR_CONTAINER", 1}});
        QVERIFY(delete_asr(int(s.requests[1])));  // no lists: the request still goes
        QVERIFY(!column(db, QStringLiteral("LU_ZELLASR"), QStringLiteral("ASRIndex"), QStringLiteral("ASRIndex"), s.requests[1]).isValid());
    }

    void deleteReadings()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        const SampleRows a = groundWaterSampleWithPurgeLog(db, 11);
        // The lowest reading id is the first one the fixture wrote, so it belongs to a reading
        // sample.
        const qlonglong firstReading = db.scalar(QStringLiteral("SELECT MIN(qw_subsample_gw_id) FROM qw_subsample_gw")).toLongLong();
        const qlonglong readingSample = column(db, QStringLiteral("qw_subsample_gw"), QStringLiteral("qw_sample_id"),
                                               QStringLiteral("qw_subsample_gw_id"), firstReading).toLongLong();
        const int samples = tableCounts(db).value(QStringLiteral("qw_sample"));
        // The kind is given with blanks and in upper case. Deleting one reading also removes its
        // reading sample and that sample's field parameter rows, which leaves 2 of the 3 readings.
        QCOMPARE(delete_subsample_reading(QStringLiteral(" GW "), int(firstReading)), 1);
        QVERIFY(!sampleColumn(db, readingSample, QStringLiteral("qw_sample_id")).isValid());
        QCOMPARE(tableCounts(db).value(QStringLiteral("qw_sample")), samples - 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_sample_fldparm WHERE qw_sample_id = :id"), {{"id", readingSample}}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_subsample_gw")).toInt(), 2);

        // Removing every reading of the log takes the remaining reading sample with it and leaves
        // only the parent in qw_sample.
        QCOMPARE(delete_subsample_readings(QStringLiteral("gw"), int(a.subsample)), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_subsample_gw")).toInt(), 0);
        QCOMPARE(tableCounts(db).value(QStringLiteral("qw_sample")), 1);  // the parent alone
        // A kind that is not a plain known name must throw rather than run.
        QVERIFY_THROWS_EXCEPTION(DbError, delete_subsample_readings(QStringLiteral("gw; DROP TABLE qw_sample"), 1));
    }

    // Rows at locations ph1, ph2 (pH), alk1 (alkalinity), gen1 (no family) of two samples; the alkalinity
    // calibration row of the pH table sits at "alkphcal". `gone` lists the rows expected to go.
    void deleteFormLocation_data()
    {
        // The location is trimmed before use. ph1 of sample 1 removes its parameter row, its pH
        // row and both ph1 readings. alk1 removes the parameter row and both alkalinity rows (alk1
        // and alk2) of sample 1, with all three of its titration rows. gen1 removes only the
        // parameter row. wt9 removes nothing but still returns 1.
        QTest::addColumn<QString>("loc");
        QTest::addColumn<QStringList>("gone");
        QTest::newRow("ph, location given with blanks")
            << " ph1 " << QStringList{"qw_sample_fldparm=1", "qw_sample_fldparm_ph=1", "qw_sample_fldparm_ph_rdngs=2"};
        QTest::newRow("alkalinity: every alkalinity and titration row")
            << "alk1" << QStringList{"qw_sample_fldparm=1", "qw_sample_fldparm_alk=2", "qw_sample_fldparm_alk_t=3"};
        QTest::newRow("parameter without family") << "gen1" << QStringList{"qw_sample_fldparm=1"};
        QTest::newRow("nothing there") << "wt9" << QStringList{};
    }
    void deleteFormLocation()
    {
        QFETCH(QString, loc);
        QFETCH(QStringList, gone);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // Clears any existing family mapping for the three codes, so the mappings added below are
        // the only ones and 99999 stays without a family.
        db.exec(QStringLiteral("DELETE FROM FLU_PARM_FAM WHERE parm_cd IN ('00400', '00410', '99999')"));
        for (const char* f : {"ph", "alk"}) {
            // Adds each family code to FAM_CD unless it is already there, before FLU_PARM_FAM
            // refers to it.
            db.exec(QStringLiteral("INSERT INTO FAM_CD (parm_fam_cd) SELECT :f WHERE NOT EXISTS "
                                   "(SELECT 1 FROM FAM_CD WHERE parm_fam_cd = :f)"),
                    {{"f", f}});
        }
        ins(db, QStringLiteral("FLU_PARM_FAM"), {{"parm_cd", "00400"}, {"parm_fam_cd", "ph"}});
        ins(db, QStringLiteral("FLU_PARM_FAM"), {{"parm_cd", "00410"}, {"parm_fam_cd", "alk"}});
        for (int sample = 1; sample <= 2; ++sample) {
            // Each sample gets parameter rows at two pH locations, one alkalinity location and one
            // location with no family.
            for (const auto& [l, parm] : {std::pair{"ph1", "00400"}, {"ph2", "00400"}, {"alk1", "00410"}, {"gen1", "99999"}})
                ins(db, QStringLiteral("qw_sample_fldparm"), {{"qw_sample_id", sample}, {"parm_form_loc", l}, {"parm_cd", parm}});
            for (const char* l : {"ph1", "ph2", "alkphcal"})
                ins(db, QStringLiteral("qw_sample_fldparm_ph"), {{"qw_sample_id", sample}, {"parm_form_loc", l}});
            for (const char* l : {"ph1", "ph1", "ph2"})
                ins(db, QStringLiteral("qw_sample_fldparm_ph_rdngs"), {{"qw_sample_id", sample}, {"parm_form_loc", l}});
            for (const char* l : {"alk1", "alk2"})
                ins(db, QStringLiteral("qw_sample_fldparm_alk"), {{"qw_sample_id", sample}, {"parm_form_loc", l}});
            for (int i = 0; i < 3; ++i)
                ins(db, QStringLiteral("qw_sample_fldparm_alk_t"), {{"qw_sample_id", sample}});
        }
        Counts expectedGone;
        // Each entry reads "table=count": the text before '=' is the table and the number after it
        // is the count.
        for (const QString& g : gone)
            expectedGone[g.section(u'=', 0, 0)] = g.section(u'=', 1).toInt();
        const Counts before = tableCounts(db);
        QCOMPARE(delete_form_loc_data(1, loc), 1);
        compareEveryTable(before, tableCounts(db), expectedGone);
        // The alkalinity calibration row in the pH table stays for both samples whatever location
        // is deleted.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_sample_fldparm_ph WHERE parm_form_loc = 'alkphcal'")).toInt(), 2);
    }

    // A plain table name, given with blanks, is emptied. A missing table, a name carrying more SQL
    // and the engine's own sqlite_sequence table must each throw DbError and change nothing.
    void emptyTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("ok");
        QTest::newRow("a table") << " qw_sample_cal_cm " << true;
        QTest::newRow("missing table") << "no_such_table" << false;
        QTest::newRow("not a plain name") << "qw_sample_cal_cm; DROP TABLE qw_sample" << false;
        QTest::newRow("the engine's own table") << "sqlite_sequence" << false;
    }
    void emptyTable()
    {
        QFETCH(QString, table);
        QFETCH(bool, ok);
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        // One row in the target table and one in qw_sample, so the counts show that only the
        // target is emptied.
        ins(db, QStringLiteral("qw_sample_cal_cm"), {{"qw_sample_id", 1}});
        ins(db, QStringLiteral("qw_sample"), {{"site_id", 1}});
        const Counts before = tableCounts(db);
        if (ok) {
            QCOMPARE(empty_table(table), 1);
            compareEveryTable(before, tableCounts(db), {{"qw_sample_cal_cm", 1}});
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, empty_table(table));
            QCOMPARE(tableCounts(db), before);
        }
    }

    // delete_sample_rows removes one sample's rows from the named table and leaves sample 2's row.
    // It returns false for a table that does not exist or has no qw_sample_id column, and deletes
    // nothing in either case.
    void deleteSampleRows()
    {
        brixtest::TempProgram program;
        QVERIFY(program.makeDatabase());
        const Connection db = program.db();
        ins(db, QStringLiteral("qw_sample_lots"), {{"qw_sample_id", 1}});
        ins(db, QStringLiteral("qw_sample_lots"), {{"qw_sample_id", 2}});
        QVERIFY(delete_sample_rows(QStringLiteral("qw_sample_lots"), 1));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_sample_lots")).toInt(), 1);
        QVERIFY(!delete_sample_rows(QStringLiteral("no_such_table"), 2));
        QVERIFY(!delete_sample_rows(QStringLiteral("FAM_CD"), 2));  // no qw_sample_id there
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM qw_sample_lots")).toInt(), 1);
    }
};

// Supplies main, which runs each private slot as a test and feeds every test the rows of its _data
// slot.
QTEST_MAIN(TestCascade)
#include "test_cascade.moc"
