// Where the field sheets set long texts, read back word by word from the printed PDF (pdftotext -bbox): a
// memo of any length prints whole, line under line, and never under the box that follows it; the page
// header's station name never runs into the sample identity.
#include "fieldsheetsrc.h"

#include "support/brixtest.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using brix::db::Connection;
using brix::report::Document;

namespace {

struct Word {
    int page = 0;
    QRectF box;  // points
    QString text;
};

// Every word of the PDF with its page (1-based) and box, in reading order.
QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression tagRe(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    auto it = tagRe.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.append({page, QRectF(QPointF(x0, y0), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

// Two words overlap when their boxes share more than a sliver (neighbouring lines' boxes may touch).
bool overlap(const Word& a, const Word& b)
{
    const QRectF i = a.box.intersected(b.box);
    return a.page == b.page && i.width() > 1.0 && i.height() > 1.5;
}

QString describe(const Word& w)
{
    return QStringLiteral("\"%1\" p%2 (%3,%4)-(%5,%6)")
        .arg(w.text)
        .arg(w.page)
        .arg(w.box.left(), 0, 'f', 1)
        .arg(w.box.top(), 0, 'f', 1)
        .arg(w.box.right(), 0, 'f', 1)
        .arg(w.box.bottom(), 0, 'f', 1);
}

// The first pair of overlapping words among these, described; empty when none overlap.
QString firstOverlap(const QList<Word>& words)
{
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size() && words[j].page == words[i].page; ++j)
            if (overlap(words[i], words[j]))
                return describe(words[i]) + QStringLiteral(" and ") + describe(words[j]);
    return QString();
}

}  // namespace

class TestSheetFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void memoPrintsWhole_data();
    void memoPrintsWhole();
    void headerNeverOverprints_data();
    void headerNeverOverprints();

private:
    int addSample(int site, const QString& observations);
    QList<Word> print(SheetKind kind, int sample);

    brixtest::TempProgram program;
    Connection db;
    QTemporaryDir dir;
    int site = 0;
};

void TestSheetFlow::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES "
                           "('ZZZZ', '401234074560001', 'Pine Hollow obs well 3')"));
    site = int(db.lastInsertId());
}

int TestSheetFlow::addSample(int siteId, const QString& observations)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, fld_obs_cm_tx, "
                           "yarb_samp_cm_tx) VALUES (:s, '2026-05-04 08:30:00', 'WG', :o, 'Bottles iced')"),
            {{QStringLiteral("s"), siteId}, {QStringLiteral("o"), observations}});
    return int(db.lastInsertId());
}

QList<Word> TestSheetFlow::print(SheetKind kind, int sample)
{
    FieldSheet sheet(kind);
    Document doc = FieldSheet::newDocument();
    if (!sheet.prepare_print(db, sample, doc))
        return {};
    // BRIX_KEEP_PDF names a folder that keeps the sheets for a look at them.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    const QString path = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/flow-%1.pdf").arg(sample);
    if (!brix::report::writePdf(doc, path))
        return {};
    return pdfWords(path);
}

void TestSheetFlow::memoPrintsWhole_data()
{
    QTest::addColumn<QString>("memo");
    const auto words = [](int n, const QString& sep) {
        QStringList w;
        for (int i = 1; i <= n; ++i)
            w << QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0'));
        return w.join(sep);
    };
    QTest::newRow("a few lines") << words(90, QStringLiteral(" "));
    QTest::newRow("about twenty lines") << words(400, QStringLiteral(" "));
    QTest::newRow("10,000 characters without a line break") << words(1430, QStringLiteral(" "));
    QTest::newRow("many short lines") << words(400, QStringLiteral("\n"));
}

// Every word of the memo is printed, in order; no word overlaps another; the memo ends above the next
// heading's box (on its page) and above the footer line on every page.
void TestSheetFlow::memoPrintsWhole()
{
    QFETCH(QString, memo);
    const QStringList expected = memo.split(QRegularExpression(QStringLiteral("\\s+")));
    const QList<Word> words = print(SheetKind::GroundWater, addSample(site, memo));
    QVERIFY(!words.isEmpty());

    QList<Word> memoWords;
    static const QRegularExpression memoWordRe(QStringLiteral("^m\\d{5}$"));
    for (const Word& w : words)
        if (memoWordRe.match(w.text).hasMatch())
            memoWords << w;
    QStringList printed;
    for (const Word& w : memoWords)
        printed << w.text;
    QCOMPARE(printed.size(), expected.size());
    QCOMPARE(printed, expected);

    const QString clash = firstOverlap(words);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));

    // The box of the next heading starts about 1.3 mm above its text.
    const auto next = std::find_if(words.begin(), words.end(), [](const Word& w) {
        return w.text == QLatin1String("Field") && w.box.height() > 8;  // the heading's 10-point text
    });
    QVERIFY(next != words.end());
    const Word& last = memoWords.last();
    QVERIFY2(last.page < next->page || last.box.bottom() <= next->box.top() - 3.5,
             qPrintable(describe(last) + QStringLiteral(" under the heading ") + describe(*next)));
    for (const Word& w : memoWords) {
        const auto footer = std::find_if(words.begin(), words.end(), [&w](const Word& f) {
            return f.page == w.page && f.text == QLatin1String("Printed");
        });
        QVERIFY(footer != words.end());
        QVERIFY2(w.box.bottom() <= footer->box.top() - 1.5, qPrintable(describe(w) + QStringLiteral(" in the footer")));
    }
}

void TestSheetFlow::headerNeverOverprints_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("70 characters")
        << QStringLiteral("Quarry Brook at Lower Fenwick Mill below Tanner Road crossing no. 2 nr");
    QTest::newRow("100 characters")
        << QStringLiteral("Quarry Brook at Lower Fenwick Mill below Tanner Road crossing no. 2 near Hollisford "
                          "Junction gauge A");
    QTest::newRow("100 characters without a blank") << QString(100, QLatin1Char('W'));
}

// On every page the header's words stand apart: the identity whole, the station name beside it.
void TestSheetFlow::headerNeverOverprints()
{
    QFETCH(QString, name);
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZZ', '401234074560777', :n)"),
            {{QStringLiteral("n"), name}});
    const int sample = addSample(int(db.lastInsertId()), QStringLiteral("Clear"));
    for (const SheetKind kind : {SheetKind::GroundWater, SheetKind::SurfaceWater}) {
        const QList<Word> words = print(kind, sample);
        QVERIFY(!words.isEmpty());
        QList<Word> header;
        for (const Word& w : words)
            if (w.box.bottom() < 18 + 7 * 72 / 25.4)  // above the header rule, 7 mm below the top margin
                header << w;
        const QString clash = firstOverlap(header);
        QVERIFY2(clash.isEmpty(), qPrintable(clash));
        QStringList page1;
        for (const Word& w : header)
            if (w.page == 1)
                page1 << w.text;
        QVERIFY2(page1.join(' ').startsWith(QLatin1String("ZZZZ 401234074560777 @ 05/04/2026 08:30")),
                 qPrintable(page1.join(' ')));
        // The name is there, whole or cut short with an ellipsis.
        const QString shown = page1.mid(5).join(' ');
        const auto bare = [](QString t) { return t.remove(QLatin1Char(' ')); };
        QVERIFY2(!shown.isEmpty() && (bare(name) == bare(shown) || shown.endsWith(QChar(0x2026))), qPrintable(shown));
    }
}

QTEST_MAIN(TestSheetFlow)
#include "test_sheetflow.moc"
