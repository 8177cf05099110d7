// The lab-request report and the upload transaction report: what prepare reads, and the PDF text.
#include "QWpomvistprintformsrc.h"
#include "dmPASRC.h"
#include "printallformssrc.h"
#include "quibasrreportformsrc.h"

#include "common/entries/Bexwell.h"
#include "common/entries/Pelmora.h"
#include "platform/loader/library.h"
#include "platform/text/tdatetime.h"
#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QtTest>

#include <functional>

using brix::db::Connection;
using namespace brix::report;

using brixtest::pdfInfo;
using brixtest::pdfPageCount;
using brixtest::pdfText;

namespace {

// Where BRIX_KEEP_PDF names a folder, the PDFs are kept there to be looked at.
QString pdfPath(const QTemporaryDir& dir, const QString& name)
{
    // The variable is read on each call, so one run can keep its PDFs by setting it; when it is
    // unset or empty, the file goes into the temporary folder and is removed with it. A kept
    // folder is not created here, so it must already exist.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    return keep.isEmpty() ? dir.filePath(name) : keep + QLatin1Char('/') + name;
}

// Each word of a PDF page as pdftotext -bbox places it: text and its left and top edge in points.
struct PlacedWord {
    QString text;
    // A word that is not found keeps zero for both coordinates, so callers check its text before
    // they trust its position.
    double x = 0;
    double y = 0;
};

// Keeps only each box's text and top-left corner from the helper's word boxes; callers pass 1 for
// the first page.
QList<PlacedWord> pdfWords(const QString& pdf, int page)
{
    QList<PlacedWord> words;
    for (const brixtest::PdfWord& w : brixtest::pdfWordBoxes(pdf, page))
        words << PlacedWord{w.text, w.box.left(), w.box.top()};
    return words;
}

// The first word with this text; text "<missing>" when there is none.
PlacedWord wordOf(const QList<PlacedWord>& words, const QString& text)
{
    // Linear scan in the helper's word order, so a text printed twice resolves to its earlier
    // occurrence.
    for (const PlacedWord& w : words)
        if (w.text == text)
            return w;
    // The sentinel lets callers compare text instead of checking for an empty result; its
    // coordinates stay zero.
    return PlacedWord{QStringLiteral("<missing>")};
}

// 72 points per inch over 25.4 mm per inch is about 2.835 points per mm, so a 33.02 mm column is
// about 93.6 points.
constexpr double kPtPerMm = 72.0 / 25.4;

}  // namespace

// Qt Test runs the private slots in declaration order against the one database that initTestCase
// builds, so slots that change shared rows for samples A and B or the version log put them back
// before later slots read them.
class TestPrintingReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void labRequestsOnePagePerPrintableRequest();
    void labRequestVersionLineWithEmptyLog();
    void labRequestListsPrintEveryItemInColumns();
    void transactionReportTabsKeepTheirColumns();
    void transactionReportPrintsStoredTextsInOrder();
    void entriesPreviewAndReturnMinusOne();
    void loadReportFromBatchFolder();
    void printAllOrderFlagsAndFailures_data();
    void printAllOrderFlagsAndFailures();
    void printAllDatesCutToTheMinute();
    void printAllEntryAsksAndReports();

private:
    int addSample(const QString& fieldId);
    int addRequest(int sample, int status, const QString& sched, const QString& labcode, const QString& bottle);

    // Owns the temporary database; db is the connection taken from it in initTestCase and used by
    // every slot and helper.
    brixtest::TempProgram program;
    Connection db;
    int siteId = 0;
    // Its requests, field values and two stored load reports are all inserted in initTestCase.
    int sampleA = 0;  // two printable requests and one of status 0; pH and alkalinity, no conductance
    int sampleB = 0;  // no requests, no stored texts
    // Indexes of sample A's requests, named by their error_status_cd; they are inserted in the
    // order 1, 0, 2, so the status-0 request falls between the two printable ones.
    int asr1 = 0, asr2 = 0, asr0 = 0;
};

// Every sample gets the fixture site and the same start (08:30) and end (09:45) on one day, which
// the PDF checks look for; only the field id differs. siteId must be set first, which initTestCase
// does before its first call.
int TestPrintingReports::addSample(const QString& fieldId)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, sample_end_dt, medium_cd, samp_type_cd, "
                           "anl_stat_cd, hyd_cond_cd, hyd_event_cd, FieldID) VALUES (:s, '2026-05-04 08:30:00', "
                           "'2026-05-04 09:45:00', 'WG', '9', 'A', '8', '9', :f)"),
            {{QStringLiteral("s"), siteId}, {QStringLiteral("f"), fieldId}});
    return int(db.lastInsertId());
}

// Inserts a request with one schedule, one lab code marked 'A' and one container with count '2'.
// ProjectAccount and the comment are joined in SQL, so sched "2001" gives 'PA-2001' and 'Comment
// for 2001'. Returns the request index that the child rows use.
int TestPrintingReports::addRequest(int sample, int status, const QString& sched, const QString& labcode,
                                    const QString& bottle)
{
    db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, UserCode, ProjectAccount, error_status_cd, "
                           "ZELLComments, Hazards, ShipContact, shipdate) VALUES (:q, 'ABC', 'PA-' || :sched, :st, "
                           "'Comment for ' || :sched, 'none', 'J. Field', '2026-05-06 00:00:00')"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("st"), status}, {QStringLiteral("sched"), sched}});
    // Read right after the request insert, before the child inserts change the last insert id.
    const int asr = int(db.lastInsertId());
    db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (:a, :v)"),
            {{QStringLiteral("a"), asr}, {QStringLiteral("v"), sched}});
    db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel) VALUES (:a, :v, 'A')"),
            {{QStringLiteral("a"), asr}, {QStringLiteral("v"), labcode}});
    db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, :v, '2')"),
            {{QStringLiteral("a"), asr}, {QStringLiteral("v"), bottle}});
    return asr;
}

void TestPrintingReports::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    // The station name is stored with spaces at both ends.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '012345678', ' TEST CREEK AT MILL ')"));
    siteId = int(db.lastInsertId());
    sampleA = addSample(QStringLiteral("FLD-A"));
    sampleB = addSample(QStringLiteral("FLD-B"));
    asr1 = addRequest(sampleA, 1, QStringLiteral("2001"), QStringLiteral("1111"), QStringLiteral("FCA"));
    asr0 = addRequest(sampleA, 0, QStringLiteral("2000"), QStringLiteral("1000"), QStringLiteral("RUX"));
    asr2 = addRequest(sampleA, 2, QStringLiteral("2002"), QStringLiteral("2222"), QStringLiteral("FU"));
    // pH is stored as ' 7.2 ' with remark E, and the lab-request check compares ph_val to "7.2"
    // exactly. No conductance row exists, so SC stays empty.
    db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_cd, fld_va, rmk_cd) VALUES "
                           "(:q, '00400', ' 7.2 ', 'E'), (:q, '39086', '123', '')"),
            {{QStringLiteral("q"), sampleA}});
    // Inserted only when absent, so the fixture works whether or not the new database already maps
    // 39086 to alk; the alkalinity check on "123" depends on this mapping.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
    // Emptying the log first leaves the two rows below as the only versions. The expected version
    // line names 7.3.1, the row with the later vdate.
    db.exec(QStringLiteral("DELETE FROM updates_log"));
    db.exec(QStringLiteral("INSERT INTO updates_log (version, vdate) VALUES ('BRIX 7.2.0', '2025-01-01 00:00:00'), "
                           "('BRIX 7.3.1', '2026-02-01 00:00:00')"));
    // Two stored load reports for sample A, inserted in order. The transaction report checks
    // expect FIRST, including its END line, before SECOND.
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, site_id, PomVistMemo) VALUES "
                           "(:q, :s, :m1), (:q, :s, :m2)"),
            {{QStringLiteral("q"), sampleA}, {QStringLiteral("s"), siteId},
             {QStringLiteral("m1"), QStringLiteral("LOAD REPORT FIRST\n  RECORD 0001   ACCEPTED   P00400  7.2\n  END FIRST")},
             {QStringLiteral("m2"), QStringLiteral("LOAD REPORT SECOND\n  RECORD 0002   REJECTED   P39086  123")}});
}

// Builds one page per printable request of sample A, then lays the pages out into a PDF and checks
// the page size and the printed text.
void TestPrintingReports::labRequestsOnePagePerPrintableRequest()
{
    TdmPA dm;
    TQUIBSRFORM form;
    form.formloading = false;
    const QList<AsrPage> pages = form.prepare(dm, sampleA);
    QCOMPARE(pages.size(), 2);  // the request of status 0 is left out
    QCOMPARE(pages[0].ASRIndex, asr1);
    QCOMPARE(pages[1].ASRIndex, asr2);
    QVERIFY(pages[0].ppLabSchedule.contains(QStringLiteral("2001")));
    QVERIFY(pages[1].ppLabSchedule.contains(QStringLiteral("2002")));
    QVERIFY(!pages[1].ppLabSchedule.contains(QStringLiteral("2001")));
    QVERIFY(pages[1].ppLabCode.contains(QStringLiteral("2222")));
    QVERIFY(pages[1].ppBottles.contains(QStringLiteral("FU")));
    QCOMPARE(pages[0].ph_val, QStringLiteral("7.2"));
    QCOMPARE(pages[0].ph_rmk_cd, QStringLiteral("E"));
    QCOMPARE(pages[0].alk_val, QStringLiteral("123"));
    QVERIFY(pages[0].SC_val.isEmpty() && pages[0].SC_rmk_cd.isEmpty());
    // Built from the newest entry in updates_log, plus fixed revision text.
    QCOMPARE(pages[0].lbBRIXversion, QStringLiteral("Printed from BRIX 7.3.1 Revised 07/07"));
    // Sample B has no requests, so it yields no pages.
    QCOMPARE(form.prepare(dm, sampleB).size(), 0);

    QTemporaryDir dir;
    const QString path = pdfPath(dir, QStringLiteral("asr.pdf"));
    Document doc = TQUIBSRFORM::newDocument();
    // layout returns the number of pages it added, one per prepared request.
    QCOMPARE(TQUIBSRFORM::layout(doc, pages), 2);
    QVERIFY(writePdf(doc, path));
    QCOMPARE(pdfPageCount(path), 2);
    // 612 x 792 points is US Letter in portrait.
    QVERIFY(pdfInfo(path).contains(QStringLiteral("612 x 792 pts")));
    const QString p1 = pdfText(path, 1);
    const QString p2 = pdfText(path, 2);
    // The dates and times come from the sample's start, end and ship date values, each in the form
    // the form prints; the schedule, lab code, bottle and comment come from asr1.
    for (const QString& expected :
         {QStringLiteral("ANALYTICAL SERVICES REQUEST FORM"), QStringLiteral("012345678"), QStringLiteral("2026 05 04"),
          QStringLiteral("08:30"), QStringLiteral("09:45"), QStringLiteral("TEST CREEK AT MILL"), QStringLiteral("FLD-A"),
          QStringLiteral("SCHED1: 2001"), QStringLiteral("Lab Code: 1111"), QStringLiteral("FCA"),
          QStringLiteral("Comment for 2001"), QStringLiteral("05/06/2026"), QStringLiteral("21/00095"),
          QStringLiteral("7.2"), QStringLiteral("123"), QStringLiteral("BRIX/___"),
          QStringLiteral("Printed from BRIX 7.3.1 Revised 07/07"), QStringLiteral("*MANDATORY FOR YARB")})
        QVERIFY2(p1.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + p1));
    // An empty ballot box (U+2610) followed by whitespace and then the USDA label.
    QVERIFY2(p1.contains(QRegularExpression(QStringLiteral("\u2610\\s+USDA"))), qPrintable(p1));
    QVERIFY(p2.contains(QStringLiteral("SCHED1: 2002")) && !p2.contains(QStringLiteral("2001")));
    // Neither page shows the status-0 request's schedule 2000.
    QVERIFY(!p1.contains(QStringLiteral("2000")) && !p2.contains(QStringLiteral("2000")));
}

void TestPrintingReports::labRequestVersionLineWithEmptyLog()
{
    // The rows are saved so they can be put back after the log is emptied.
    const brix::db::RowSet saved = db.select(QStringLiteral("SELECT version, vdate FROM updates_log"));
    db.exec(QStringLiteral("DELETE FROM updates_log"));
    TdmPA dm;
    const QString line = dm.versionLine();
    // The rows are restored before the QCOMPARE, because a failing QCOMPARE returns from the slot
    // and would otherwise leave the log empty for later slots.
    for (int i = 0; i < saved.count(); ++i)
        db.exec(QStringLiteral("INSERT INTO updates_log (version, vdate) VALUES (:v, :d)"),
                {{QStringLiteral("v"), saved.value(i, 0)}, {QStringLiteral("d"), saved.value(i, 1)}});
    // With no version, an empty string sits between "from" and "Revised", which leaves two spaces.
    QCOMPARE(line, QStringLiteral("Printed from  Revised 07/07"));
}

// A request with 8 schedules, 12 lab codes and 11 containers: every item is printed, six schedules, five lab
// codes and nine containers to a line, each in its column.
void TestPrintingReports::labRequestListsPrintEveryItemInColumns()
{
    // A fresh sample whose single request has no child rows from addRequest, so its lists hold
    // only the items inserted below.
    const int sample = addSample(QStringLiteral("FLD-C"));
    db.exec(QStringLiteral("INSERT INTO LU_ZELLASR (qw_sample_id, UserCode, error_status_cd) VALUES (:q, 'ABC', 1)"),
            {{QStringLiteral("q"), sample}});
    const int asr = int(db.lastInsertId());
    // Schedules 7001 to 7008.
    for (int i = 1; i <= 8; ++i)
        db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (:a, :v)"),
                {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QString::number(7000 + i)}});
    for (int i = 1; i <= 12; ++i)
        db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel) VALUES (:a, :v, 'A')"),
                {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QString::number(3100 + i)}});
    // Containers C01 to C11, zero-padded to two digits.
    for (int i = 1; i <= 11; ++i)
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, :v, '1')"),
                {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'))}});

    TdmPA dm;
    TQUIBSRFORM form;
    form.formloading = false;
    const QList<AsrPage> pages = form.prepare(dm, sample);
    QCOMPARE(pages.size(), 1);
    QTemporaryDir dir;
    const QString path = pdfPath(dir, QStringLiteral("asr-lists.pdf"));
    Document doc = TQUIBSRFORM::newDocument();
    TQUIBSRFORM::layout(doc, pages);
    QVERIFY(writePdf(doc, path));
    QCOMPARE(pdfPageCount(path), 1);
    const QList<PlacedWord> words = pdfWords(path, 1);

    // Item i of a list: its word, the line it belongs to and its column on that line.
    struct List {
        QString name;
        int count;
        int perLine;
        double columnMm;
        std::function<QString(int)> word;
    };
    const QList<List> lists{
        {QStringLiteral("schedules"), 8, 6, 33.02, [](int i) { return QString::number(7000 + i); }},
        {QStringLiteral("lab codes"), 12, 5, 40.64, [](int i) { return QString::number(3100 + i); }},
        {QStringLiteral("containers"), 11, 9, 20.32, [](int i) { return QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')); }},
    };
    for (const List& l : lists) {
        const PlacedWord first = wordOf(words, l.word(1));
        for (int i = 1; i <= l.count; ++i) {
            const PlacedWord w = wordOf(words, l.word(i));
            const QString where = QStringLiteral("%1 item %2 (%3)").arg(l.name).arg(i).arg(l.word(i));
            QVERIFY2(w.text != QStringLiteral("<missing>"), qPrintable(where + QStringLiteral(" not printed")));
            const int column = (i - 1) % l.perLine;
            const int line = (i - 1) / l.perLine;
            QVERIFY2(qAbs(w.x - first.x - column * l.columnMm * kPtPerMm) < 2,
                     qPrintable(where + QStringLiteral(" at x %1, first at %2").arg(w.x).arg(first.x)));
            // The first item of the same line gives the y that every item on that line must share.
            const PlacedWord lineStart = wordOf(words, l.word(line * l.perLine + 1));
            QVERIFY2(qAbs(w.y - lineStart.y) < 1, qPrintable(where + QStringLiteral(" not on its line")));
            // pdftotext measures y from the top down, so a later line must be more than 5 points
            // lower than the first one.
            QVERIFY2(line == 0 || w.y > first.y + 5, qPrintable(where + QStringLiteral(" not below the first line")));
        }
    }
    // With eight schedules, the eighth still gets its own label word.
    QVERIFY(wordOf(words, QStringLiteral("SCHED8:")).text != QStringLiteral("<missing>"));

    // Full lists (12, 15 and 20 items, long codes): nothing is dropped and the foot stays on the page.
    db.exec(QStringLiteral("DELETE FROM ZELLASR_SCHED WHERE ASRIndex = :a"), {{QStringLiteral("a"), asr}});
    db.exec(QStringLiteral("DELETE FROM ZELLASR_LABCODE WHERE ASRIndex = :a"), {{QStringLiteral("a"), asr}});
    db.exec(QStringLiteral("DELETE FROM ZELLASR_CONTAINER WHERE ASRIndex = :a"), {{QStringLiteral("a"), asr}});
    QStringList expected;
    // One loop fills all three tables and the expected codes, so each code is expected exactly
    // when it is inserted.
    for (int i = 1; i <= 20; ++i) {
        const QString n = QString::number(i);
        if (i <= 12)
            db.exec(QStringLiteral("INSERT INTO ZELLASR_SCHED (ASRIndex, lab_sched) VALUES (:a, :v)"),
                    {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QStringLiteral("SW%1").arg(i, 2, 10, QLatin1Char('0'))}});
        if (i <= 15)
            db.exec(QStringLiteral("INSERT INTO ZELLASR_LABCODE (ASRIndex, labcode, adddel) VALUES (:a, :v, 'D')"),
                    {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QStringLiteral("LC%1").arg(i, 2, 10, QLatin1Char('0'))}});
        db.exec(QStringLiteral("INSERT INTO ZELLASR_CONTAINER (ASRIndex, container, bcount) VALUES (:a, :v, '12')"),
                {{QStringLiteral("a"), asr}, {QStringLiteral("v"), QStringLiteral("BT%1").arg(i, 2, 10, QLatin1Char('0'))}});
        if (i <= 12)
            expected << QStringLiteral("SW%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i <= 15)
            expected << QStringLiteral("LC%1").arg(i, 2, 10, QLatin1Char('0'));
        expected << QStringLiteral("BT%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    const QString fullPath = pdfPath(dir, QStringLiteral("asr-full-lists.pdf"));
    Document full = TQUIBSRFORM::newDocument();
    // Fresh data module and form objects prepare the refilled request.
    TdmPA dm2;
    TQUIBSRFORM form2;
    form2.formloading = false;
    TQUIBSRFORM::layout(full, form2.prepare(dm2, sample));
    QVERIFY(writePdf(full, fullPath));
    // Everything must still fit on one page.
    QCOMPARE(pdfPageCount(fullPath), 1);
    const QList<PlacedWord> fullWords = pdfWords(fullPath, 1);
    for (const QString& code : expected)
        QVERIFY2(wordOf(fullWords, code).text == code, qPrintable(code + QStringLiteral(" not printed")));
    // The foot's mandatory note is still printed, so the longer lists did not push it off the
    // page.
    QVERIFY(wordOf(fullWords, QStringLiteral("*MANDATORY")).text == QStringLiteral("*MANDATORY"));
}

// A tab in a stored load report moves the next text to the next tab stop, eight characters apart, on the
// same line.
void TestPrintingReports::transactionReportTabsKeepTheirColumns()
{
    // A new sample whose only stored text holds tabs and a newline.
    const int sample = addSample(QStringLiteral("FLD-D"));
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, PomVistMemo) VALUES (:q, :m)"),
            {{QStringLiteral("q"), sample}, {QStringLiteral("m"), QStringLiteral("AB\tCOL2\tCOL3\nNEXT")}});
    TdmPA dm;
    Document doc = TPomvistprtform::newDocument();
    // prepare returns the number of stored texts it laid out into the document.
    QCOMPARE(TPomvistprtform::prepare(doc, dm, sample), 1);
    QTemporaryDir dir;
    const QString path = pdfPath(dir, QStringLiteral("pomvist-tabs.pdf"));
    QVERIFY(writePdf(doc, path));
    QCOMPARE(pdfPageCount(path), 1);
    const QList<PlacedWord> words = pdfWords(path, 1);
    const PlacedWord ab = wordOf(words, QStringLiteral("AB"));
    const PlacedWord col2 = wordOf(words, QStringLiteral("COL2"));
    const PlacedWord col3 = wordOf(words, QStringLiteral("COL3"));
    const PlacedWord next = wordOf(words, QStringLiteral("NEXT"));
    // One tab stop is the width of eight spaces in 8-point mono. "AB" is two characters, yet COL2
    // starts at one stop and COL3 at two, not two characters later.
    const double stop = textWidthMm(QStringLiteral("        "), Font{Face::Mono, 8}) * kPtPerMm;
    QVERIFY2(col2.text == QStringLiteral("COL2") && col3.text == QStringLiteral("COL3"), "a column was cut");
    QVERIFY2(qAbs(col2.x - ab.x - stop) < 1.5, qPrintable(QStringLiteral("COL2 at %1, AB at %2").arg(col2.x).arg(ab.x)));
    QVERIFY2(qAbs(col3.x - ab.x - 2 * stop) < 1.5, qPrintable(QStringLiteral("COL3 at %1").arg(col3.x)));
    QVERIFY(qAbs(col2.y - ab.y) < 1 && qAbs(col3.y - ab.y) < 1);
    // The newline puts NEXT on a lower line.
    QVERIFY(next.y > ab.y + 1);
    // Removes this sample's stored text so the table holds only the initTestCase rows again.
    db.exec(QStringLiteral("DELETE FROM qw_sample_yarbpomvist WHERE qw_sample_id = :q"), {{QStringLiteral("q"), sample}});
}

void TestPrintingReports::transactionReportPrintsStoredTextsInOrder()
{
    TdmPA dm;
    Document doc = TPomvistprtform::newDocument();
    // The same document is reused: sample B adds nothing to it, then sample A adds both of its
    // texts.
    QCOMPARE(TPomvistprtform::prepare(doc, dm, sampleB), 0);
    QCOMPARE(doc.pageCount(), 0);  // nothing stored: no page
    QCOMPARE(TPomvistprtform::prepare(doc, dm, sampleA), 2);

    QTemporaryDir dir;
    const QString path = pdfPath(dir, QStringLiteral("pomvist.pdf"));
    QVERIFY(writePdf(doc, path));
    QCOMPARE(pdfPageCount(path), 1);
    QVERIFY(pdfInfo(path).contains(QStringLiteral("792 x 612 pts")));  // landscape
    const QString text = pdfText(path);
    const int first = text.indexOf(QStringLiteral("LOAD REPORT FIRST"));
    const int second = text.indexOf(QStringLiteral("LOAD REPORT SECOND"));
    QVERIFY2(first >= 0 && second > first, qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("RECORD 0001\\s+ACCEPTED\\s+P00400\\s+7\\.2"))));
    QVERIFY(text.indexOf(QStringLiteral("END FIRST")) < second);

    // A stored text longer than a page goes on over the next pages, and a second sample starts a new page.
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("LINE %1").arg(i, 4, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, PomVistMemo) VALUES (:q, :m)"),
            {{QStringLiteral("q"), sampleB}, {QStringLiteral("m"), many.join(QLatin1Char('\n'))}});
    // Appended after sample A's page in the same document.
    TPomvistprtform::prepare(doc, dm, sampleB);
    // Deleted right after prepare and before the asserts, so a failing check cannot leave sample B
    // with a stored text.
    db.exec(QStringLiteral("DELETE FROM qw_sample_yarbpomvist WHERE qw_sample_id = :q"), {{QStringLiteral("q"), sampleB}});
    QVERIFY(writePdf(doc, path));
    // Sample A's page plus at least two pages of sample B's 120 lines.
    QVERIFY(pdfPageCount(path) >= 3);
    const QString all = pdfText(path);
    QVERIFY(all.contains(QStringLiteral("LINE 0001")) && all.contains(QStringLiteral("LINE 0120")));
    // Page 1 holds only sample A, so sample B's text began on a new page.
    QVERIFY(!pdfText(path, 1).contains(QStringLiteral("LINE 0001")));
}

void TestPrintingReports::entriesPreviewAndReturnMinusOne()
{
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto printasr = lib.entry<printasr_t>("printasr");
    auto printpomvist = lib.entry<printpomvist_t>("printpomvist");
    QVERIFY(printasr && printpomvist);
    // Each entry is called for both samples, and each call must show a print preview.
    for (auto* fn : {printasr, printpomvist}) {
        for (int id : {sampleA, sampleB}) {
            bool shown = false;
            // The handler records whether the dialog it receives is a print preview and rejects
            // it, so the entry does not wait for a user.
            brixtest::whenModal([&shown](QDialog* d) {
                shown = qobject_cast<QPrintPreviewDialog*>(d) != nullptr;
                d->reject();
            });
            // Sample B has no requests and no stored texts, yet the entry still shows a preview
            // and returns -1.
            QCOMPARE(fn(id), -1);  // also a sample with nothing to show
            QVERIFY(shown);
        }
    }
}

void TestPrintingReports::loadReportFromBatchFolder()
{
    const brix::Library lib(QStringLiteral("Bexwell.dll"), QStringLiteral("Unable to Load Bexwell.dll"));
    // The entry takes a folder path and prints the pomvist.txt file found in it.
    auto print = lib.entry<printPomVistFromFile_t>("printPomVistFromFile");
    QVERIFY(print);
    QTemporaryDir dir;
    QByteArray bytes;
    // 100 lines, enough to need a second landscape page.
    for (int i = 1; i <= 100; ++i)
        bytes += "LOAD LINE " + QByteArray::number(i) + " \xb5S/cm\r\n";  // Windows-1252, CR LF
    QFile f(dir.filePath(QStringLiteral("pomvist.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();

    int pages = -1;
    // Takes the page count from the preview widget inside the dialog; pages stays -1 if no preview
    // widget is found.
    brixtest::whenModal([&pages](QDialog* d) {
        if (auto* w = d->findChild<QPrintPreviewWidget*>())
            pages = w->pageCount();
        d->reject();
    });
    // The folder path is padded with a space on each side; the file is still found and previewed,
    // so the entry trims the path.
    QCOMPARE(print(QStringLiteral(" ") + dir.path() + QStringLiteral(" ")), -1);
    QCOMPARE(pages, 2);  // 100 lines of 8 points do not fit on one landscape page

    // A folder without the report says so and shows no preview.
    brixtest::MessageRecorder recorder;
    // The folder does not exist, so no pomvist.txt can be found there.
    QCOMPARE(print(dir.filePath(QStringLiteral("missing"))), 0);
    QCOMPARE(recorder.texts().size(), 1);
    QVERIFY(recorder.texts().first().contains(QStringLiteral("pomvist.txt")));
    QVERIFY2(recorder.texts().first().contains(QStringLiteral("What to check: the load report comes back")),
             qPrintable(recorder.texts().first()));
}

namespace {
// "<title> <first text of the document>" of each print job, so the order and the content show.
QString jobName(const Document& doc)
{
    // Uses the first text item on the first page and only its first line; if that page has no text
    // item, the job name is the title alone.
    for (const Item& it : doc.page(0).items)
        if (const auto* t = std::get_if<TextItem>(&it))
            return doc.title + QStringLiteral(" | ") + t->text.section(QLatin1Char('\n'), 0, 0);
    return doc.title;
}
}  // namespace

void TestPrintingReports::printAllOrderFlagsAndFailures_data()
{
    QTest::addColumn<bool>("asr");
    QTest::addColumn<bool>("fns");
    QTest::addColumn<bool>("pomvist");
    QTest::addColumn<bool>("failTransaction");
    QTest::addColumn<QStringList>("jobs");
    QTest::addColumn<int>("failures");
    // Job names as jobName builds them for each kind of document the run prints.
    const QString sw = QStringLiteral("SW | SW SHEET");
    const QString gw = QStringLiteral("GW | GW SHEET");
    const QString pom = QStringLiteral("Upload transaction report | LOAD REPORT FIRST");
    const QString asr = QStringLiteral("ANALYTICAL SERVICES REQUEST FORM | Wuzo- Zell");
    // Sample A (SWQW) gets its sheet, the transaction report and one lab-request job, in that
    // order. Sample B, typed in lower case as 'gwqw', still gets the GW sheet and nothing else.
    // Sample C's type gets no sheet.
    QTest::newRow("all flags: per sample sheet, transaction report, lab requests")
        << true << true << true << false << QStringList{sw, pom, asr, gw} << 0;
    QTest::newRow("lab requests only") << true << false << false << false << QStringList{asr} << 0;
    QTest::newRow("sheets only") << false << true << false << false << QStringList{sw, gw} << 0;
    // The transaction report's job fails: it is left out of the printed list, one failure is
    // noted, and the jobs after it still print.
    QTest::newRow("a failing step is noted and the run goes on")
        << true << true << true << true << QStringList{sw, asr, gw} << 1;
}

void TestPrintingReports::printAllOrderFlagsAndFailures()
{
    QFETCH(bool, asr);
    QFETCH(bool, fns);
    QFETCH(bool, pomvist);
    QFETCH(bool, failTransaction);
    QFETCH(QStringList, jobs);
    QFETCH(int, failures);
    // Sample A surface water (requests, stored texts), B ground water (nothing else), a third of another type.
    const int sampleC = addSample(QStringLiteral("FLD-C"));
    const brix::db::RowSet list = db.select(
        QStringLiteral("SELECT qw_sample_id, CASE qw_sample_id WHEN :a THEN 'SWQW' WHEN :b THEN 'gwqw' ELSE 'LWQW' END "
                       "AS qw_samp_ty_nm FROM qw_sample WHERE qw_sample_id IN (:a, :b, :c) ORDER BY qw_sample_id"),
        {{QStringLiteral("a"), sampleA}, {QStringLiteral("b"), sampleB}, {QStringLiteral("c"), sampleC}});
    db.exec(QStringLiteral("DELETE FROM qw_sample WHERE qw_sample_id = :c"), {{QStringLiteral("c"), sampleC}});
    FieldSheetSteps sheets;
    // Each sheet step returns a one-text document titled by its kind, whatever the sample id is.
    auto sheet = [](const QString& kind) {
        return [kind](const TdmPA&, int id) {
            Document d;
            d.title = kind;
            d.text(QRectF(0, 0, 50, 5), kind + QStringLiteral(" SHEET"));
            Q_UNUSED(id);
            return d;
        };
    };
    sheets.gw = sheet(QStringLiteral("GW"));
    sheets.sw = sheet(QStringLiteral("SW"));
    QStringList printed;
    QList<int> copies;
    // Fails the transaction report when the row asks for it, filling the error text; every other
    // job is recorded with its copy count.
    const PrintSink sink = [&](const Document& doc, int n, QString* error) {
        if (failTransaction && doc.title == QStringLiteral("Upload transaction report")) {
            *error = QStringLiteral("printer jammed");
            return false;
        }
        printed << jobName(doc);
        copies << n;
        return true;
    };
    TdmPA dm;
    PrintAllOutcome out;
    // The copies check below shows the last three settings: lab requests get 0 copies, sheets 2
    // and the transaction report 3.
    runPrintAll(dm, list, PrintAllSettings{asr, fns, pomvist, 0, 2, 3}, sheets, sink, out);
    QCOMPARE(out.samples, 3);
    QCOMPARE(printed, jobs);
    QCOMPARE(out.failed.size(), failures);
    if (failures)
        QVERIFY(out.failed.first().contains(QStringLiteral("transaction report: printer jammed")));
    for (int i = 0; i < printed.size(); ++i)  // the copies reach the printer as given, 0 included
        QCOMPARE(copies[i], printed[i].startsWith(QStringLiteral("ANALYTICAL")) ? 0
                            : printed[i].startsWith(QStringLiteral("Upload")) ? 3 : 2);
}

void TestPrintingReports::printAllDatesCutToTheMinute()
{
    bool ok = false;
    // 08:30:45 becomes 08:30:00 and 17:59:59 becomes 17:59:00, so the seconds are dropped, not
    // rounded.
    const double start = brix::text::isoToTDateTime(QStringLiteral("2026-05-04 08:30:45"), &ok);
    const double end = brix::text::isoToTDateTime(QStringLiteral("2026-05-05 17:59:59"), &ok);
    const brix::db::Params p = printAllDateParams(start, end);
    QCOMPARE(p.value(QStringLiteral("start_date")).toString(), QStringLiteral("2026-05-04 08:30:00"));
    QCOMPARE(p.value(QStringLiteral("end_date")).toString(), QStringLiteral("2026-05-05 17:59:00"));
}

void TestPrintingReports::printAllEntryAsksAndReports()
{
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto printAll = lib.entry<PRINTALL_t>("PRINTALL");
    auto printAllByDate = lib.entry<PRINTALLBYDATE_t>("PRINTALLBYDATE");
    QVERIFY(printAll && printAllByDate);
    // Selects sample A alone and types it as surface water.
    const QString sql = QStringLiteral("SELECT qw_sample_id, 'SWQW' AS qw_samp_ty_nm FROM qw_sample WHERE qw_sample_id = %1")
                            .arg(sampleA);
    {
        brixtest::MessageRecorder none;
        // "AND 0" makes the list empty, so the entry returns 0 without asking anything.
        QCOMPARE(printAll(QStringLiteral("x"), 1, 1, 1, 1, 1, 1, sql + QStringLiteral(" AND 0")), 0);  // empty list
        QVERIFY(none.texts().isEmpty());
    }
    {
        // Answers the confirmation question with No.
        brixtest::MessageRecorder no(QMessageBox::No);
        QCOMPARE(printAll(QStringLiteral("x"), 1, 1, 1, 1, 1, 1, sql), 0);
        // The question gives the number of records selected.
        QCOMPARE(no.texts(), QStringList{QStringLiteral("You have selected 1 records to print.  Print Selected Records?")});
    }
    {
        // Yes: the run goes through and tells which sample could not be printed on a printer that is not
        // there; with nothing printed as asked, the result claims nothing for the caller to announce.
        brixtest::MessageRecorder yes;
        bool ok = false;
        const double start = brix::text::isoToTDateTime(QStringLiteral("2026-05-04 08:30:45"), &ok);
        // The start 08:30:45 is cut to 08:30:00, so sample A's start of 08:30:00 passes the ">=
        // :start_date" test; without the cut, the sample would fall outside the range.
        QCOMPARE(printAllByDate(start, start + 1, QStringLiteral("brix-no-such-printer"), 1, 0, 1, 1, 1, 1,
                                sql + QStringLiteral(" AND sample_start_dt >= :start_date AND sample_start_dt < :end_date")),
                 0);
        // The confirmation question first, then the report of what failed.
        QCOMPARE(yes.texts().size(), 2);
        // The report names the sample id with each step that failed, and the printer.
        QVERIFY(yes.texts().at(1).contains(QStringLiteral("%1 lab requests").arg(sampleA)));
        QVERIFY(yes.texts().at(1).contains(QStringLiteral("%1 transaction report").arg(sampleA)));
        QVERIFY(yes.texts().at(1).contains(QStringLiteral("brix-no-such-printer")));
    }
}

// Creates the application and runs the slots in declaration order.
QTEST_MAIN(TestPrintingReports)
#include "test_reports.moc"
