// Water-quality batch files: the field rules and record layouts (tables, no database), and the batch run
// through the library's entry on a real database: numbering with gaps, subsample records, failed checks,
// characters the files cannot carry, a disk that fills (a real small volume), statuses that cannot be stored.

#include "qwbatchfilesrc.h"

#include "common/entries/Jorvelle.h"
#include "platform/loader/library.h"
#include "platform/text/cp1252.h"
#include "support/brixtest.h"
#include "support/failvfs.h"
#include "support/smallvolume.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using jorvelle::SampleRecord;

namespace {

// Drops the two-byte CR LF ending and splits on TAB, so "3\tA\t\r\n" gives {"3", "A", ""}. It
// expects a line as linesOf returns it, with its ending kept.
QList<QByteArray> fieldsOf(const QByteArray& line)
{
    return line.chopped(2).split('\t');
}

QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    // Cuts only at CR LF, so a lone LF or CR stays inside a line. Each piece keeps its own CR LF.
    // Bytes after the last CR LF are not returned, and an empty file gives an empty list.
    for (qsizetype at = file.indexOf("\r\n"); at >= 0; at = file.indexOf("\r\n", from)) {
        lines << file.mid(from, at - from + 2);
        from = at + 2;
    }
    return lines;
}

}  // namespace

// Qt Test case over one temporary database. Each *_data slot feeds rows to the slot of the same
// name, cleanup runs after every slot, and the run helpers keep the output folder and report of
// the latest call in the members below.
class TestTransferBatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // pure units
    void projectAccount_data();
    void projectAccount();
    void comment_data();
    void comment();
    void value_data();
    void value();
    void dateTime_data();
    void dateTime();
    void sampleLine();
    void resultLine();

    // batch run
    void numberingWithGaps();
    void resultsFollowTheirSample();
    void purgeRecords();
    void xsectRecords();
    void failedChecks_data();
    void failedChecks();
    void emptyListAndMissingFolder();
    void dateParameters();

    // faults: what the national files cannot carry, a disk that fills, statuses that cannot be stored
    void hostileCharacters_data();
    void hostileCharacters();
    void diskFull_data();
    void diskFull();
    void statusesNotStored();
    void finalNameTaken();

private:
    int addSite(const QString& agency, const QString& siteNo);
    int addSample(int type, const QVariant& siteId, const QVariant& start, const QVariant& medium, int status = 1);
    // Calls the library entry with a fresh output folder and the date bounds. It returns the
    // entry's result, or 99 when the entry cannot be found.
    int run(const QString& sql, double start = 0, double end = 0);
    // Like run, but writes into a folder the caller gives and passes no date bounds.
    int runInto(const QString& folder, const QString& sql);
    QString listOf(const QList<int>& ids) const;
    // ProcessStatus of one sample row. The tests expect 1 as added, 4 when refused, 5 when
    // written, and 2 or 3 as set up.
    int status(int id) const;

    // Owns the temporary program and its database for the whole test case; every helper reaches
    // the database through it.
    std::unique_ptr<brixtest::TempProgram> m_program;
    // Replaced by each run, so files read after a run are that run's alone; the previous folder
    // goes with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_out;
    QString m_report;  // what the last run said of refused samples or of its failure
    // Site added once in initTestCase and shared by every test; cleanup keeps sitefile rows, so
    // the id stays valid.
    int m_site = 0;
};

// Runs once before all slots. The padded agency and site number let the runs show that both are
// trimmed before they are written.
void TestTransferBatch::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->makeDatabase());
    m_site = addSite(QStringLiteral("ZZZZ "), QStringLiteral(" 01234567 "));
}

void TestTransferBatch::cleanup()
{
    // Clears only qw_sample after each slot, so sample ids, list positions and statuses never
    // carry into the next test. The guard covers a test case whose program was never made.
    if (m_program)
        m_program->db().exec(QStringLiteral("DELETE FROM qw_sample"));
}

// ----- pure units

void TestTransferBatch::projectAccount_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("field");
    // project_account_tail trims, keeps the last nine characters, then trims again. "ABCDEFGH
    // 12345678" keeps " 12345678" and ends as "12345678".
    QTest::newRow("twelve characters") << "ABCDEFGHIJKL" << "DEFGHIJKL";
    QTest::newRow("short stays") << "12345" << "12345";
    // Trimming comes first: "  1234567890  " becomes "1234567890", whose last nine are
    // "234567890".
    QTest::newRow("trimmed first") << "  1234567890  " << "234567890";
    QTest::newRow("exactly nine") << "123456789" << "123456789";
    QTest::newRow("tail trimmed again") << "ABCDEFGH 12345678" << "12345678";
    QTest::newRow("empty") << "" << "";
}

void TestTransferBatch::projectAccount()
{
    QFETCH(QString, account);
    QFETCH(QString, field);
    QCOMPARE(jorvelle::project_account_tail(account), field);
}

void TestTransferBatch::comment_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("field");
    QTest::newRow("tab") << "a\tb" << "a b";
    // A TAB right after a blank is dropped rather than giving a second blank.
    QTest::newRow("tab after blank dropped") << "a \tb" << "a b";
    // CR and LF each become a blank, so CR LF leaves two blanks.
    QTest::newRow("cr lf two blanks") << "a\r\nb" << "a  b";
    QTest::newRow("leading tab") << "\tab" << "ab";
    QTest::newRow("trimmed") << "  x y  " << "x y";
    QTest::newRow("350 characters, 300 looked at") << QString(350, u'c') << QString(300, u'c');
    // Cutting to 300 comes before cleaning, so the line end at 301 and the text after it are gone.
    QTest::newRow("line end at 301 not looked at") << QString(300, u'c') + "\r\nzz" << QString(300, u'c');
    // 149 c, a blank, a TAB and 200 d make 351 characters. The first 300 are 149 c, blank, TAB and
    // 149 d. Dropping the TAB leaves 299, so the result is shorter than the limit.
    QTest::newRow("shorter after dropping") << QString(149, u'c') + " \t" + QString(200, u'd')
                                            << QString(149, u'c') + " " + QString(149, u'd');
}

void TestTransferBatch::comment()
{
    QFETCH(QString, comment);
    QFETCH(QString, field);
    QCOMPARE(jorvelle::clean_comment(300, comment), field);
}

void TestTransferBatch::value_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    // A value that reads as a plain decimal number is written as typed, after trimming. The rows
    // below show that text, empty, comma decimals, nan, inf, hex and a "<" prefix all become "#".
    QTest::newRow("kept as typed") << "7.50" << "7.50";
    QTest::newRow("trimmed") << " 12 " << "12";
    QTest::newRow("exponent") << "1.5E-3" << "1.5E-3";
    QTest::newRow("negative") << "-0.2" << "-0.2";
    QTest::newRow("letters") << "abc" << "#";
    QTest::newRow("empty") << "" << "#";
    QTest::newRow("comma decimal") << "7,5" << "#";
    QTest::newRow("nan") << "nan" << "#";
    QTest::newRow("inf") << "inf" << "#";
    QTest::newRow("hex") << "0x1A" << "#";
    QTest::newRow("less-than") << "<0.1" << "#";
}

void TestTransferBatch::value()
{
    QFETCH(QString, value);
    QFETCH(QString, field);
    QCOMPARE(jorvelle::result_value(value), field);
}

void TestTransferBatch::dateTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("ok");
    // Stored "yyyy-MM-dd HH:mm:ss" becomes yyyyMMddHHmm: "2012-03-05 14:07:59" gives
    // "201203051407", with the seconds lost, not rounded.
    QTest::newRow("seconds not written") << "2012-03-05 14:07:59" << "201203051407" << true;
    QTest::newRow("midnight") << "2012-12-31 00:00:00" << "201212310000" << true;
    // Empty input is not a failure: empty field, flag true.
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("no date") << "tomorrow" << "" << false;
}

void TestTransferBatch::dateTime()
{
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(bool, ok);
    // Starts the flag at the opposite of the expected value, so the test only passes if
    // batch_date_time sets it either way.
    bool good = !ok;
    QCOMPARE(jorvelle::batch_date_time(stored, &good), field);
    QCOMPARE(good, ok);
}

// Builds one sample record and checks its exact bytes. Trimming, the account tail and the comment
// cleaning all show in one line.
void TestTransferBatch::sampleLine()
{
    SampleRecord rec;
    rec.n = 17;
    rec.agency_cd = QStringLiteral(" ZZZZ ");
    rec.site_no = QStringLiteral("01234567");
    rec.sample_start_dt = QStringLiteral("2012-03-05 14:07:00");
    rec.medium_cd = QStringLiteral("WS ");
    rec.project_account = QStringLiteral("ABCDEFGHIJKL");
    rec.samp_type_cd = QStringLiteral("9");
    rec.anl_stat_cd = QStringLiteral("H");
    rec.hyd_cond_cd = QStringLiteral("A");
    rec.hyd_event_cd = QStringLiteral("9");
    rec.comment = QStringLiteral("Grüße\tüber");
    rec.coll_ent_cd = QStringLiteral("ZZZZ-FLD");
    const QByteArray line = jorvelle::sample_record_line(rec);
    QVERIFY(line.endsWith("\r\n"));
    QCOMPARE(line.count('\n'), 1);
    // 21 TABs make 22 fields. The expected line has the number at 0, agency 2, site 3, begin 4,
    // end 5, medium 6, account tail 8, type 10, status 11, condition 13, event 14, comment 18 and
    // collecting entity 21.
    QCOMPARE(line.count('\t'), 21);
    // The comment is written as single Windows-1252 bytes, so ü and ß take one byte each, and its
    // TAB becomes a blank.
    const QByteArray expected = "17\t\tZZZZ\t01234567\t201203051407\t\tWS\t\tDEFGHIJKL\t\t9\tH\t\tA\t9\t\t\t\t"
                                "Gr\xfc\xdf" "e \xfc" "ber\t\t\tZZZZ-FLD\r\n";
    QCOMPARE(line, expected);

    SampleRecord empty;
    // A default record still gives all 22 fields, with number 0 and every other field empty.
    QCOMPARE(jorvelle::sample_record_line(empty), QByteArray("0") + QByteArray(21, '\t') + "\r\n");

    rec.sample_end_dt = QStringLiteral("2012-03-05 15:30:00");
    QCOMPARE(fieldsOf(jorvelle::sample_record_line(rec)).at(5), QByteArray("201203051530"));
    rec.sample_end_dt = QStringLiteral("not a date");
    // An end date that cannot be read throws RecordRefused instead of writing an empty field. The
    // batch run turns that into a refused sample, as the "end date unreadable" row shows.
    QVERIFY_THROWS_EXCEPTION(jorvelle::RecordRefused, jorvelle::sample_record_line(rec));
}

void TestTransferBatch::resultLine()
{
    // The arguments fill the number, parameter code, value, remark, method, value qualifier and
    // result comment. The parameter code is trimmed and the comment's CR LF becomes two blanks.
    const QByteArray line = jorvelle::result_record_line(3, QStringLiteral(" 00400 "), QStringLiteral("7.50"),
                                                         QStringLiteral("<"), QStringLiteral("ELE01"),
                                                         QStringLiteral("k"), QStringLiteral("two\r\nlines"));
    // 20 fields: number 0, code 1, value 2, remark 3, method 5, qualifier 7, comment 17. Fields 10
    // and 19 are filled though no argument supplies them.
    QCOMPARE(line, QByteArray("3\t00400\t7.50\t<\t\tELE01\t\tk\t\t\tS\t\t\t\t\t\t\ttwo  lines\t\tWuzo-Obx\r\n"));
    const QByteArray bare = jorvelle::result_record_line(0, QString(), QStringLiteral("abc"), {}, {}, {}, {});
    QCOMPARE(bare.count('\t'), 19);
    // A value that is not a number comes out as "#" here as in result_value.
    QCOMPARE(fieldsOf(bare).at(2), QByteArray("#"));
}

// ----- batch run

int TestTransferBatch::addSite(const QString& agency, const QString& siteNo)
{
    const auto db = m_program->db();
    // Site rows survive cleanup, so each call leaves one more site for the rest of the test case.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES (:a, :s, 'Test creek')"),
            {{QStringLiteral("a"), agency}, {QStringLiteral("s"), siteNo}});
    return int(db.lastInsertId());
}

int TestTransferBatch::addSample(int type, const QVariant& siteId, const QVariant& start, const QVariant& medium,
                                 int status)
{
    const auto db = m_program->db();
    // Every sample gets the same coded fields and comment "clear". Only type, site, begin, medium
    // and status vary, so the tests can set up a failed check by changing just one of them.
    db.exec(QStringLiteral("INSERT INTO qw_sample (qw_samp_ty_cd, site_id, sample_start_dt, medium_cd, ProcessStatus,"
                           " SampProjAct, samp_type_cd, anl_stat_cd, hyd_cond_cd, hyd_event_cd, coll_ent_cd,"
                           " yarb_samp_cm_tx) VALUES (:t, :site, :start, :medium, :status, 'PROJ123456789', '9', 'H',"
                           " 'A', '9', 'ZZZZ-FLD', 'clear')"),
            {{QStringLiteral("t"), type}, {QStringLiteral("site"), siteId}, {QStringLiteral("start"), start},
             {QStringLiteral("medium"), medium}, {QStringLiteral("status"), status}});
    return int(db.lastInsertId());
}

QString TestTransferBatch::listOf(const QList<int>& ids) const
{
    // The list as the control centre hands it over: in the order given.
    QStringList parts;
    for (int i = 0; i < ids.size(); ++i)
        parts << QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd, %1 AS pos FROM qw_sample WHERE qw_sample_id = %2")
                     .arg(i)
                     .arg(ids.at(i));
    // Meant for a non-empty list; emptyListAndMissingFolder writes its own empty query instead.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY pos");
}

int TestTransferBatch::run(const QString& sql, double start, double end)
{
    m_out = std::make_unique<QTemporaryDir>();
    // The library is loaded for each run and released when lib goes out of scope at the end of the
    // call.
    brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
    auto fn = lib.entry<genqwbatch_t>("genqwbatch");
    // 99 is neither -1, which the tests expect for a good run, nor 0, which they expect for a
    // failed one, so a missing entry fails every check.
    if (!fn)
        return 99;
    // Cleared before the call, so m_report holds only what this run added.
    m_report.clear();
    return fn(start, end, sql, m_out->path(), m_report);
}

int TestTransferBatch::runInto(const QString& folder, const QString& sql)
{
    brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
    auto fn = lib.entry<genqwbatch_t>("genqwbatch");
    if (!fn)
        return 99;
    m_report.clear();
    return fn(0, 0, sql, folder, m_report);
}

int TestTransferBatch::status(int id) const
{
    return m_program->db()
        .scalar(QStringLiteral("SELECT ProcessStatus FROM qw_sample WHERE qw_sample_id = :id"), {{QStringLiteral("id"), id}})
        .toInt();
}

void TestTransferBatch::numberingWithGaps()
{
    const QString at = QStringLiteral("2012-03-05 14:07:00");
    // Type 4 is in the list but not written, yet it still takes its list number: the ground-water
    // sample at position 2 is numbered 2, not 1.
    const int sw = addSample(1, m_site, at, QStringLiteral("WS"), 3);
    const int station = addSample(4, m_site, at, QStringLiteral("WS"), 2);
    const int gw = addSample(2, m_site, at, QStringLiteral("WG"));
    QCOMPARE(run(listOf({sw, station, gw})), -1);
    const QList<QByteArray> samples = linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample"))));
    QCOMPARE(samples.size(), 2);
    QCOMPARE(fieldsOf(samples.at(0)).at(0), QByteArray("0"));
    QCOMPARE(fieldsOf(samples.at(1)).at(0), QByteArray("2"));
    QCOMPARE(fieldsOf(samples.at(1)).at(6), QByteArray("WG"));
    // A sample with status 3 is written again and set to 5, while the type 4 sample keeps its
    // status 2.
    QCOMPARE(status(sw), 5);  // was uploaded (3): written again
    QCOMPARE(status(station), 2);
    QCOMPARE(status(gw), 5);
}

void TestTransferBatch::resultsFollowTheirSample()
{
    const auto db = m_program->db();
    const int a = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    const int b = addSample(2, m_site, QStringLiteral("2012-03-06 09:00:00"), QStringLiteral("WG"));
    // Adds a coded parameter row. An empty value is later left out of the results.
    auto fxd = [&](int id, const char* parm, const char* val) {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:i, :p, :v)"),
                {{QStringLiteral("i"), id}, {QStringLiteral("p"), QString::fromLatin1(parm)},
                 {QStringLiteral("v"), QString::fromLatin1(val)}});
    };
    // Adds a field parameter row. The padded remark and comment show that both are trimmed in the
    // result record.
    auto fld = [&](int id, const char* loc, const char* parm, const char* val) {
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va, rmk_cd,"
                               " meth_cd, valq_cd, result_cm) VALUES (:i, :l, :p, :v, ' E ', 'M1', 'k', ' note ')"),
                {{QStringLiteral("i"), id}, {QStringLiteral("l"), QString::fromLatin1(loc)},
                 {QStringLiteral("p"), QString::fromLatin1(parm)}, {QStringLiteral("v"), QString::fromLatin1(val)}});
    };
    fxd(a, "99111", "10");
    fxd(a, "00003", " 1 ");
    fxd(a, "71999", "");
    fld(a, "phloc", "00400", "7.50");
    fld(a, "wtloc", "00010", "abc");
    fld(a, "scloc", "00095", "");
    fxd(b, "00003", "2");
    // The result number matches its sample's record number, so a's results carry 0 and b's carry
    // 1.
    QCOMPARE(run(listOf({a, b})), -1);
    const QList<QByteArray> results = linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwresult"))));
    QStringList got;
    for (const QByteArray& l : results) {
        const QList<QByteArray> f = fieldsOf(l);
        QCOMPARE(f.size(), jorvelle::kResultFieldCount);
        // Keeps number, code, value, remark, method, qualifier and comment. Coded parameters have
        // none of the last four, hence the trailing blanks.
        got << QString::fromLatin1(f.at(0) + " " + f.at(1) + " " + f.at(2) + " " + f.at(3) + " " + f.at(5) + " "
                                   + f.at(7) + " " + f.at(17));
    }
    // coded parameters (by code) before field parameters (by code); empty values give nothing
    QCOMPARE(got, QStringList({"0 00003 1    ", "0 99111 10    ", "0 00010 # E M1 k note",
                               "0 00400 7.50 E M1 k note", "1 00003 2    "}));
}

void TestTransferBatch::purgeRecords()
{
    const auto db = m_program->db();
    const int gw = addSample(2, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WG"));
    const int next = addSample(1, m_site, QStringLiteral("2012-03-07 10:00:00"), QStringLiteral("WS"));
    // upload_yarb_fg = -1 marks the subsample for upload. Its type, medium, entity and 82398 value
    // are what the purge records take from it.
    db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, medium_cd, upload_yarb_fg, samp_type_cd, p82398_va,"
                           " Coll_ent_cd, wt_parm_cd, wt_meth_cd, ph_parm_cd, ph_meth_cd, sc_parm_cd, do_parm_cd,"
                           " tur_parm_cd) VALUES (:i, 'WGQ', -1, '7', '8010', 'ENT', '00010', 'THM01', '00400', 'PH01',"
                           " '00095', '00300', '63680')"),
            {{QStringLiteral("i"), gw}});
    const int sub = int(db.lastInsertId());
    // Two readings under one subsample give two purge records. The second reading has no draw-down
    // or flow value.
    db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wt_va, ph_va, wl_draw_down_va,"
                           " inst_flow_rate_va) VALUES (:s, :i, '12.5', '7.1', '0.42', '3')"),
            {{QStringLiteral("s"), sub}, {QStringLiteral("i"), gw}});
    db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wt_va, ph_va) VALUES (:s, :i,"
                           " '12.7', '7.2')"),
            {{QStringLiteral("s"), sub}, {QStringLiteral("i"), gw}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, meth_cd, fld_va)"
                           " VALUES (:i, 'bploc', '00025', 'BAR01', '760')"),
            {{QStringLiteral("i"), gw}});
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_bp (qw_sample_id, parm_form_loc) VALUES (:i, 'bploc')"),
            {{QStringLiteral("i"), gw}});

    // Numbering counts the purge records: gw is 0, its two readings 1 and 2, and the next sample
    // 3.
    QCOMPARE(run(listOf({gw, next})), -1);
    const QList<QByteArray> samples = linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample"))));
    QCOMPARE(samples.size(), 4);
    const QList<QByteArray> sub1 = fieldsOf(samples.at(1));
    QCOMPARE(sub1.size(), jorvelle::kSampleFieldCount);
    QCOMPARE(sub1.at(0), QByteArray("1"));
    // The purge record takes its begin date and the account tail of "PROJ123456789" from the
    // parent sample. Medium, type and entity come from the subsample, and the parent's comment
    // "clear" is not carried.
    QCOMPARE(sub1.at(4), QByteArray("201203051407"));
    QCOMPARE(sub1.at(5), QByteArray());
    QCOMPARE(sub1.at(6), QByteArray("WGQ"));
    QCOMPARE(sub1.at(8), QByteArray("123456789"));
    QCOMPARE(sub1.at(10), QByteArray("7"));
    QCOMPARE(sub1.at(18), QByteArray());
    QCOMPARE(sub1.at(21), QByteArray("ENT"));
    QCOMPARE(fieldsOf(samples.at(2)).at(0), QByteArray("2"));
    QCOMPARE(fieldsOf(samples.at(3)).at(0), QByteArray("3"));

    QStringList second;
    for (const QByteArray& l : linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwresult"))))) {
        const QList<QByteArray> f = fieldsOf(l);
        // Only the second reading's results, to show what a reading with empty values writes.
        if (f.at(0) == "2")
            second << QString::fromLatin1(f.at(1) + " " + f.at(2) + " " + f.at(5));
    }
    // a purge reading writes empty values too: the draw-down, flow and the unmeasured readings as "#"
    QCOMPARE(second, QStringList({"82398 8010 ", "72040 # ", "00059 # ", "00010 12.7 THM01", "00400 7.2 PH01",
                                  "00095 # ", "00300 # ", "63680 # ", "00025 760 BAR01"}));

    // not flagged for upload: no subsample records
    db.exec(QStringLiteral("UPDATE qw_subsample SET upload_yarb_fg = 0"));
    // With the flag at 0, the same gw sample gives only its own record.
    QCOMPARE(run(listOf({gw})), -1);
    QCOMPARE(linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample")))).size(), 1);
}

void TestTransferBatch::xsectRecords()
{
    const auto db = m_program->db();
    // Surface-water subsample: the same flag and an 82398 value, but it is read through
    // qw_subsample_sw.
    const int sw = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, medium_cd, upload_yarb_fg, samp_type_cd,"
                           " othr_2_parm_cd, othr_2_meth_cd, wt_parm_cd, sc_parm_cd, p82398_va) VALUES (:i, 'WS', -1,"
                           " '9', '99001', 'OT2', '00010', '00095', '10')"),
            {{QStringLiteral("i"), sw}});
    const int sub = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, othr_2_va, wt_va, sc_va)"
                           " VALUES (:s, :i, '4.4', '11.0', '')"),
            {{QStringLiteral("s"), sub}, {QStringLiteral("i"), sw}});
    QCOMPARE(run(listOf({sw})), -1);
    // The parent and one subsample record.
    QCOMPARE(linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample")))).size(), 2);
    QStringList got;
    for (const QByteArray& l : linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwresult")))))
        got << QString::fromLatin1(fieldsOf(l).at(0) + " " + fieldsOf(l).at(1) + " " + fieldsOf(l).at(2));
    // no 82398/72040/00059 and no result for the reading without a conductance value
    QCOMPARE(got, QStringList({"1 99001 4.4", "1 00010 11.0"}));
}

void TestTransferBatch::failedChecks_data()
{
    QTest::addColumn<bool>("site");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("medium");
    QTest::addColumn<QString>("says");
    // Each row breaks one check. The expected text is the end of the report line, which names the
    // site and begin date as far as they are known.
    QTest::newRow("no site") << false << QVariant(QStringLiteral("2012-03-05 14:07:00")) << QVariant(QStringLiteral("WS"))
                             << "(site none, 03/05/2012 14:07): it has no site.";
    QTest::newRow("no begin") << true << QVariant() << QVariant(QStringLiteral("WS"))
                              << "(site 01234567, no begin date): it has no begin date and time.";
    QTest::newRow("begin blank") << true << QVariant(QStringLiteral("  ")) << QVariant(QStringLiteral("WS"))
                                 << "it has no begin date and time.";
    QTest::newRow("begin no date") << true << QVariant(QStringLiteral("05/03/2012")) << QVariant(QStringLiteral("WS"))
                                   << "its begin date and time \"05/03/2012\" cannot be read.";
    QTest::newRow("no medium") << true << QVariant(QStringLiteral("2012-03-05 14:07:00")) << QVariant(QStringLiteral(" "))
                               << "it has no medium code.";
}

void TestTransferBatch::failedChecks()
{
    QFETCH(bool, site);
    QFETCH(QVariant, start);
    QFETCH(QVariant, medium);
    QFETCH(QString, says);
    // The bad sample starts at status 3 to show that a refusal overrides it. The good one follows
    // it in the list.
    const int bad = addSample(1, site ? QVariant(m_site) : QVariant(), start, medium, 3);
    const int good = addSample(2, m_site, QStringLiteral("2012-03-06 14:07:00"), QStringLiteral("WG"));
    QCOMPARE(run(listOf({bad, good})), -1);
    // Refused is stored as 4, written as 5.
    QCOMPARE(status(bad), 4);
    QCOMPARE(status(good), 5);
    const QList<QByteArray> samples = linesOf(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample"))));
    QCOMPARE(samples.size(), 1);
    // The good sample is numbered 1 because the refused one at position 0 keeps its number though
    // nothing is written.
    QCOMPARE(fieldsOf(samples.at(0)).at(0), QByteArray("1"));
    // No result carries number 0, so the refused sample's results are left out as well.
    QVERIFY(!brixtest::fileBytes(m_out->filePath(QStringLiteral("qwresult"))).startsWith("0\t"));
    QVERIFY2(m_report.startsWith(QStringLiteral("Sample %1 ").arg(bad)) && m_report.endsWith(says), qPrintable(m_report));
}

void TestTransferBatch::emptyListAndMissingFolder()
{
    // Status 1 here must stay 1 through all three calls, since none of them writes anything.
    const int a = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    // empty list: 0, the files of an earlier run stay
    m_out = std::make_unique<QTemporaryDir>();
    {
        QFile old(m_out->filePath(QStringLiteral("qwsample")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\r\n");
    }
    brix::Library lib(QStringLiteral("Jorvelle.dll"), QStringLiteral("Unable to Load Jorvelle.dll DLL"));
    auto fn = lib.entry<genqwbatch_t>("genqwbatch");
    QVERIFY(fn);
    // The query returns no rows. The run returns 0 and leaves the folder's earlier qwsample
    // untouched and the report empty.
    QCOMPARE(fn(0, 0, QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE qw_sample_id < 0"),
                m_out->path(), m_report),
             0);
    QCOMPARE(brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample"))), QByteArray("earlier run\r\n"));
    QCOMPARE(status(a), 1);
    QVERIFY2(m_report.isEmpty(), qPrintable(m_report));

    // a folder that is not there: 0, and no sample is marked written
    QCOMPARE(fn(0, 0, listOf({a}), m_out->filePath(QStringLiteral("no/such/folder")), m_report), 0);
    QCOMPARE(status(a), 1);
    QVERIFY2(m_report.contains(m_out->filePath(QStringLiteral("no/such/folder/qwsample")))
                 && m_report.contains(QStringLiteral("the folder is not there")),
             qPrintable(m_report));

    // a list that cannot be read: 0, nothing thrown across the entry
    QCOMPARE(fn(0, 0, QStringLiteral("SELECT nothing FROM nowhere"), m_out->path(), m_report), 0);
    QVERIFY2(m_report.contains(QStringLiteral("no such table: nowhere")), qPrintable(m_report));
}

void TestTransferBatch::dateParameters()
{
    const int in = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    const int out = addSample(1, m_site, QStringLiteral("2012-04-05 14:07:00"), QStringLiteral("WS"));
    const QString sql = QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample WHERE sample_start_dt"
                                       " BETWEEN :start_date AND :end_date ORDER BY qw_sample_id");
    // 2012-03-01 and 2012-03-31 as TDateTime
    QCOMPARE(run(sql, 40969.0, 40999.0), -1);
    QCOMPARE(status(in), 5);
    QCOMPARE(status(out), 1);
}

// ----- faults

namespace {

// Every line of a batch file is a whole record: `fields` fields, nothing below a blank but the TABs between
// them, and no '?' left where a character could not be written.
void verifyRecords(const QByteArray& file, int fields)
{
    // An empty file passes; otherwise the last line must be whole, since linesOf drops a tail with
    // no CR LF.
    QVERIFY2(file.isEmpty() || file.endsWith("\r\n"), file.right(40).constData());
    for (const QByteArray& line : linesOf(file)) {
        const QByteArray body = line.chopped(2);
        QCOMPARE(body.split('\t').size(), fields);
        for (const char c : body)
            QVERIFY2(c == '\t' || static_cast<unsigned char>(c) >= 0x20, body.toHex(' ').constData());
        // A '?' counts as a character that could not be encoded, since none of the test data
        // contains one.
        QVERIFY2(!body.contains('?'), body.constData());
    }
}

}  // namespace

void TestTransferBatch::hostileCharacters_data()
{
    // where: a column of the sample row (qw_sample), of its site (sitefile), of its field parameter
    // (qw_sample_fldparm), its coded parameter (qw_sample_fxd_parm) or of its purge subsample (qw_subsample)
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("says");       // refused: what the sample's report line names
    QTest::addColumn<QByteArray>("written");     // accepted: bytes the files hold

    // Rows name the field and the character as the report line must show them: a control character
    // by name or code point, a character outside Windows-1252 quoted with its U+ code.
    const QString tab = QStringLiteral("TAB");
    QTest::newRow("site number TAB") << "sitefile" << "site_no" << "0123\t4567" << true
                                     << QStringList{"site number", tab} << QByteArray();
    QTest::newRow("site number CR") << "sitefile" << "site_no" << "0123\r4567" << true
                                    << QStringList{"site number", "CR"} << QByteArray();
    QTest::newRow("site number LF") << "sitefile" << "site_no" << "0123\n4567" << true
                                    << QStringList{"site number", "LF"} << QByteArray();
    // A trailing TAB is trimmed away before the check, so the site number goes through whole.
    QTest::newRow("site number trailing TAB trimmed") << "sitefile" << "site_no" << "01234567\t" << false
                                                      << QStringList() << QByteArray("\t01234567\t2012");
    QTest::newRow("agency code non-1252") << "sitefile" << "agency_cd" << "US\u03A9" << true
                                          << QStringList{"agency code", "\"\u03A9\" (U+03A9)"} << QByteArray();
    QTest::newRow("medium code TAB") << "qw_sample" << "medium_cd" << "W\tS" << true
                                     << QStringList{"medium code", tab} << QByteArray();
    QTest::newRow("collecting entity NUL") << "qw_sample" << "coll_ent_cd" << QStringLiteral("ZZZZ") + QChar(0) + "FLD"
                                           << true << QStringList{"collecting entity code", "NUL"} << QByteArray();
    QTest::newRow("analysis status BEL") << "qw_sample" << "anl_stat_cd" << "H\a" + QStringLiteral("x") << true
                                         << QStringList{"analysis status code", "U+0007"} << QByteArray();
    QTest::newRow("event code Japanese") << "qw_sample" << "hyd_event_cd" << "\u65E5\u672C" << true
                                         << QStringList{"hydrologic event code", "\"\u65E5\" (U+65E5)"} << QByteArray();
    // The TAB lies inside the nine-character tail, so it would reach the file and the sample is
    // refused.
    QTest::newRow("account TAB in its tail") << "qw_sample" << "SampProjAct" << "PROJ1234\t6789" << true
                                             << QStringList{"project account", tab} << QByteArray();
    QTest::newRow("comment TAB CR LF cleaned") << "qw_sample" << "yarb_samp_cm_tx" << "a\tb\r\nc" << false
                                               << QStringList() << QByteArray("\ta b  c\t");
    // € and ü fit in Windows-1252 and are written as single bytes 0x80 and 0xFC.
    QTest::newRow("comment 1252 letters fit") << "qw_sample" << "yarb_samp_cm_tx" << "\u20AC and \u00FC fit" << false
                                              << QStringList() << QByteArray("\t\x80 and \xFC fit\t");
    QTest::newRow("comment NUL") << "qw_sample" << "yarb_samp_cm_tx" << QStringLiteral("a") + QChar(0) + "b" << true
                                 << QStringList{"comment", "NUL"} << QByteArray();
    QTest::newRow("comment omega") << "qw_sample" << "yarb_samp_cm_tx" << "50 \u03A9" << true
                                   << QStringList{"comment", "\"\u03A9\" (U+03A9)"} << QByteArray();
    QTest::newRow("comment not-equal") << "qw_sample" << "yarb_samp_cm_tx" << "a \u2260 b" << true
                                       << QStringList{"comment", "\"\u2260\" (U+2260)"} << QByteArray();
    QTest::newRow("comment emoji") << "qw_sample" << "yarb_samp_cm_tx" << "ok \U0001F600" << true
                                   << QStringList{"comment", "\"\U0001F600\" (U+1F600)"} << QByteArray();
    QTest::newRow("end date unreadable") << "qw_sample" << "sample_end_dt" << "not a date" << true
                                         << QStringList{"end date", "not a date"} << QByteArray();
    // Faults in a field parameter name its code 00400 too, so the report says which result was at
    // fault.
    QTest::newRow("field method code TAB") << "qw_sample_fldparm" << "meth_cd" << "M\t1" << true
                                           << QStringList{"00400", "method code", tab} << QByteArray();
    QTest::newRow("field remark code LF") << "qw_sample_fldparm" << "rmk_cd" << "<\n" + QStringLiteral("E") << true
                                          << QStringList{"00400", "remark code", "LF"} << QByteArray();
    QTest::newRow("result comment TAB cleaned") << "qw_sample_fldparm" << "result_cm" << "x\ty" << false
                                                << QStringList() << QByteArray("\tx y\t");
    QTest::newRow("result comment Japanese") << "qw_sample_fldparm" << "result_cm" << "\u65E5" << true
                                             << QStringList{"00400", "result comment", "\"\u65E5\" (U+65E5)"}
                                             << QByteArray();
    QTest::newRow("coded parameter code CR") << "qw_sample_fxd_parm" << "parm_cd" << "000\r03" << true
                                             << QStringList{"parameter code", "CR"} << QByteArray();
    QTest::newRow("purge medium code TAB") << "qw_subsample" << "medium_cd" << "WG\tQ" << true
                                           << QStringList{"medium code", tab} << QByteArray();
}

// Puts one bad text into one column of the middle sample or its rows, and checks that only that
// sample is affected: it is refused whole, or it is written with the text cleaned.
void TestTransferBatch::hostileCharacters()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QStringList, says);
    QFETCH(QByteArray, written);

    const auto db = m_program->db();
    const QString at = QStringLiteral("2012-03-05 14:07:00");
    const int before = addSample(1, m_site, at, QStringLiteral("WS"));
    // A sitefile row gets its own site, so the shared site used by the samples before and after
    // stays clean.
    const int site = table == u"sitefile" ? addSite(QStringLiteral("ZZZZ"), QStringLiteral("01234567")) : m_site;
    // The middle sample gets one coded parameter, one field parameter and one purge subsample, so
    // a text placed in any of those tables has a row to land in.
    const int id = addSample(2, site, at, QStringLiteral("WG"));
    const int after = addSample(1, m_site, at, QStringLiteral("WS"));
    const brix::db::Params idp{{QStringLiteral("i"), id}};
    db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:i, '00003', '1')"), idp);
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va, rmk_cd, meth_cd,"
                           " result_cm) VALUES (:i, 'phloc', '00400', '7.5', 'E', 'M1', 'ok')"),
            idp);
    db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, medium_cd, upload_yarb_fg, samp_type_cd, wt_parm_cd)"
                           " VALUES (:i, 'WGQ', -1, '7', '00010')"),
            idp);
    db.exec(QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wt_va) VALUES (:s, :i, '12.5')"),
            {{QStringLiteral("s"), db.lastInsertId()}, {QStringLiteral("i"), id}});
    // table and column come from this test's own table
    const QString key = table == u"sitefile" ? QStringLiteral("site_id") : QStringLiteral("qw_sample_id");
    // The table and column come from the data rows above, which is why they are joined into the
    // statement instead of bound. The text itself is bound.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = :t WHERE %3 = :k").arg(table, column, key),
            {{QStringLiteral("t"), text}, {QStringLiteral("k"), table == u"sitefile" ? site : id}});

    QCOMPARE(run(listOf({before, id, after})), -1);
    const QByteArray samples = brixtest::fileBytes(m_out->filePath(QStringLiteral("qwsample")));
    const QByteArray results = brixtest::fileBytes(m_out->filePath(QStringLiteral("qwresult")));
    // Whatever the middle sample holds, every line of both files must stay whole.
    verifyRecords(samples, jorvelle::kSampleFieldCount);
    verifyRecords(results, jorvelle::kResultFieldCount);
    // The neighbours are written either way, so one refused sample does not stop the run.
    QCOMPARE(status(before), 5);
    QCOMPARE(status(after), 5);
    QStringList numbers;
    for (const QByteArray& l : linesOf(samples))
        numbers << QString::fromLatin1(fieldsOf(l).at(0));
    if (refused) {
        QCOMPARE(status(id), 4);
        // nothing of it: no sample record, no result, no purge record; the next sample keeps number 2
        QCOMPARE(numbers, QStringList({"0", "2"}));
        // Only the middle sample has parameters, so any 00003 or 00400 result would be its own.
        QVERIFY2(!results.contains("\t00003\t") && !results.contains("\t00400\t"), results.constData());
        // The refusal gives exactly one report line, starting with the sample id and naming the
        // field and the character.
        const QStringList lines = m_report.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Sample %1 ").arg(id)), qPrintable(m_report));
        for (const QString& s : says)
            QVERIFY2(lines.at(0).contains(s), qPrintable(QStringLiteral("%1 | not named: %2").arg(m_report, s)));
    } else {
        QCOMPARE(status(id), 5);
        // Accepted: the middle sample takes 1, its purge record 2, and the sample after it 3.
        QCOMPARE(numbers, QStringList({"0", "1", "2", "3"}));
        QVERIFY2(m_report.isEmpty(), qPrintable(m_report));
        // The cleaned text must appear as it is written, in either file.
        QVERIFY2(samples.contains(written) || results.contains(written), (samples + results).constData());
    }
}

void TestTransferBatch::diskFull_data()
{
    QTest::addColumn<qint64>("freeBytes");  // room left on the volume when the run starts
    QTest::addColumn<int>("result");
    // 3,000 samples: about 220 KB of sample records and 140 KB of results
    QTest::newRow("no room at all") << qint64(0) << 0;
    QTest::newRow("full midway") << qint64(150 * 1024) << 0;
    QTest::newRow("room enough") << qint64(440 * 1024) << -1;
}

void TestTransferBatch::diskFull()
{
    QFETCH(qint64, freeBytes);
    QFETCH(int, result);
    // A real 512 KB volume, so the file system's own errors are met.
    brixtest::SmallVolume volume(512 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    // the files of an earlier run, kept when this one fails before its files are whole
    for (const char* name : {"qwsample", "qwresult"}) {
        QFile old(volume.filePath(QString::fromLatin1(name)));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\r\n");
    }
    // Takes up all room on the volume but freeBytes; the listing below expects its .filler file.
    QVERIFY(volume.leaveFree(freeBytes));

    const auto db = m_program->db();
    QList<int> ids;
    {
        // One transaction for the 6,000 inserts, so they commit together before the run starts.
        brix::db::Transaction tx(db);
        for (int i = 0; i < 3000; ++i) {
            // Types alternate between 1 and 2, and each sample gets one coded parameter, so both
            // files grow with the sample count.
            ids << addSample(1 + i % 2, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
            db.exec(QStringLiteral("INSERT INTO qw_sample_fxd_parm (qw_sample_id, parm_cd, fxd_val) VALUES (:i, '00003',"
                                   " '1.25')"),
                    {{QStringLiteral("i"), ids.last()}});
        }
        tx.commit();
    }
    QCOMPARE(runInto(volume.path(), QStringLiteral("SELECT qw_sample_id, qw_samp_ty_cd FROM qw_sample ORDER BY qw_sample_id")),
             result);

    // Hidden files are listed too, so a leftover temporary file would show beside .filler and the
    // two batch files.
    const QStringList left = QDir(volume.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(left, QStringList({".filler", "qwresult", "qwsample"}));  // no temporary file
    const QByteArray samples = brixtest::fileBytes(volume.filePath(QStringLiteral("qwsample")));
    const QByteArray results = brixtest::fileBytes(volume.filePath(QStringLiteral("qwresult")));
    const QString statuses = db.scalar(QStringLiteral("SELECT group_concat(DISTINCT ProcessStatus) FROM qw_sample")).toString();
    if (result == 0) {
        // On failure the files of the earlier run stay byte for byte, and no sample is marked
        // written.
        QCOMPARE(samples, QByteArray("earlier run\r\n"));
        QCOMPARE(results, QByteArray("earlier run\r\n"));
        QCOMPARE(statuses, QStringLiteral("1"));
        QVERIFY2(m_report.contains(QStringLiteral("the disk is full")), qPrintable(m_report));
        // The report names the volume path as well as the cause.
        QVERIFY2(m_report.contains(volume.path()), qPrintable(m_report));
    } else {
        // statuses and files agree: every sample written, every one marked so
        QCOMPARE(linesOf(samples).size(), 3000);
        QCOMPARE(linesOf(results).size(), 3000);
        QCOMPARE(statuses, QStringLiteral("5"));
        QVERIFY2(m_report.isEmpty(), qPrintable(m_report));
    }
}

void TestTransferBatch::statusesNotStored()
{
    const int a = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    // Without a site, b would be refused, so the run has a status to store for both a written
    // sample and a refused one.
    const int b = addSample(2, QVariant(), QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WG"));
    m_out = std::make_unique<QTemporaryDir>();
    // Starts at 99 so that a run that never returned cannot pass as 0.
    int rc = 99;
    {
        // The failing disk lasts only for this block, so the checks below read the database
        // normally.
        brixtest::FailingDisk disk;
        // Writes fail from the very first one.
        disk.failWritesAfter(0);
        rc = runInto(m_out->path(), listOf({a, b}));
        // Proves the run reached the failing writes instead of stopping earlier for some other
        // reason.
        QVERIFY(disk.failedWrites() > 0);
    }
    QCOMPARE(rc, 0);
    // Neither status changed, not even b's refusal.
    QCOMPARE(status(a), 1);
    QCOMPARE(status(b), 1);
    // no files the statuses do not speak for
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY2(m_report.contains(QStringLiteral("status")), qPrintable(m_report));
}

void TestTransferBatch::finalNameTaken()
{
    // qwsample goes into place, then qwresult cannot (a folder holds its name): the new qwsample must go
    // again, or the folder would hold records without their results and statuses
    const int a = addSample(1, m_site, QStringLiteral("2012-03-05 14:07:00"), QStringLiteral("WS"));
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_out->path()).mkpath(QStringLiteral("qwresult/inside")));
    QCOMPARE(runInto(m_out->path(), listOf({a})), 0);
    QCOMPARE(status(a), 1);
    // Neither batch file is left: the qwsample already in place is taken away again, and the
    // qwresult directory is not listed because only files are.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The report names the qwresult path that could not be taken.
    QVERIFY2(m_report.contains(m_out->filePath(QStringLiteral("qwresult"))), qPrintable(m_report));
}

QTEST_MAIN(TestTransferBatch)
#include "test_transfer_batch.moc"
