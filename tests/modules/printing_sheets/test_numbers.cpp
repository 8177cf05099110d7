// Numbers on the printed reports stand whole: a value, count or reading longer than its column is set on
// one line, in smaller type or in a column that takes it, never broken into parts of which a reader takes
// the first for the whole value. Read from the prepared pages (their text items), one sheet read back from
// the PDF with pdftotext.
#include "fieldsheetsrc.h"
#include "quibasrreportformsrc.h"
#include "WLPrintFNSformsrc.h"

#include "support/brixtest.h"
#include "support/pdflayout.h"

#include <QtTest>

using brix::db::Connection;
using namespace brix::report;

namespace {

// The text items that set `value`, and why the value does not stand whole where it does not.
struct Found {
    QList<TextItem> items;
    QString why;  // empty when every item sets the value whole on one line
};

// Every item whose text is `value` must set it on one line (its width in its font within the item's rect);
// no item may hold a part of it.
Found findWhole(const Document& doc, const QString& value)
{
    Found out;
    QStringList faults;
    // Each page's items are scanned in order, and any item that is not a TextItem is skipped.
    // Because of this, one value may yield several matches, or a match plus fragments, across
    // pages.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const Item& it : doc.page(p).items) {
            const auto* t = std::get_if<TextItem>(&it);
            if (!t)
                continue;
            // The text is trimmed so that blanks the layout adds around a value neither hide an
            // exact match nor turn a whole value into a fragment.
            const QString text = t->text.trimmed();
            if (text == value) {
                out.items << *t;
                // The width is measured by textWidthMm in the item's own font, against the item's
                // rect. The 1e-6 mm slack keeps a value that exactly fills its rect from failing
                // on rounding. For example, a 30.0 mm rect passes a value measured at 30.0000001
                // mm.
                if (textWidthMm(value, t->font) > t->rect.width() + 1e-6)
                    faults << QStringLiteral("\"%1\" wider than its %2 mm").arg(text).arg(t->rect.width(), 0, 'f', 1);
            } else if (text.size() >= 4 && value.contains(text)) {
                // A text of four or more characters that occurs inside the value counts as a
                // fragment. The floor keeps short texts such as "12" or "7.", which stand
                // elsewhere on a sheet, from failing every row. For example, with the value
                // "7.23333333333333", an item "233333333333" is reported here, while "7." is not.
                faults << QStringLiteral("\"%1\"").arg(text);
            }
        }
    // "not printed" is added only when there is neither an exact item nor a fragment. Fragments
    // already say how the value was set, so they are reported instead.
    if (out.items.isEmpty() && faults.isEmpty())
        faults << QStringLiteral("not printed");
    // why stays empty only when every exact item fits its rect and no fragment was seen. Faults
    // from all pages are joined into one message.
    if (!faults.isEmpty())
        out.why = QStringLiteral("printed as ") + faults.join(QStringLiteral(", "));
    return out;
}

}  // namespace

// Qt Test driver. initTestCase creates the site and the parameter-family rows shared by every data
// row. numbersStandWhole then asks prepared for a fresh sample and report per row, so no row reads
// another row's data.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void numbersStandWhole_data();
    void numbersStandWhole();
    void brokenPhReadsWholeFromThePdf();

private:
    int addSample(const QString& medium, int type);
    Document fieldSheet(SheetKind kind, int sample);
    Document prepared(const QString& where, const QString& value);

    // Temporary program whose database every test writes into. db is its connection, taken once in
    // initTestCase.
    brixtest::TempProgram program;
    Connection db;
    // Row id of the one site. Each sample that addSample inserts points at it.
    int site = 0;
};

void TestNumbers::initTestCase()
{
    QVERIFY(program.makeDatabase());
    db = program.db();
    // The site's id is read back through lastInsertId right after the insert, before any other
    // statement can change it.
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES "
                           "('ZZZZ', '401234074560001', 'Pine Hollow obs well 3')"));
    site = int(db.lastInsertId());
    // INSERT ... SELECT ... WHERE NOT EXISTS adds the family row only when the database lacks it,
    // so initTestCase runs whether or not the fresh database already holds the pair. Parameters
    // 31625 and 39086 are the codes the plate, tray and titration rows store.
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '31625', 'mb' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '31625' AND parm_fam_cd = 'mb')"));
    db.exec(QStringLiteral("INSERT INTO FLU_PARM_FAM (parm_cd, parm_fam_cd) SELECT '39086', 'alk' WHERE NOT EXISTS "
                           "(SELECT 1 FROM FLU_PARM_FAM WHERE parm_cd = '39086' AND parm_fam_cd = 'alk')"));
}

// Each call inserts a new sample at the one site with a fixed start time and the given medium and
// type code, then returns its id. No two data rows share a sample.
int TestNumbers::addSample(const QString& medium, int type)
{
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, sample_start_dt, medium_cd, qw_samp_ty_cd) VALUES "
                           "(:s, '2026-05-04 08:30:00', :m, :t)"),
            {{QStringLiteral("s"), site}, {QStringLiteral("m"), medium}, {QStringLiteral("t"), type}});
    return int(db.lastInsertId());
}

// Lays out the field sheet of kind for one sample. A failed prepare_print returns an empty
// Document, which numbersStandWhole rejects through isEmpty.
Document TestNumbers::fieldSheet(SheetKind kind, int sample)
{
    FieldSheet sheet(kind);
    Document doc = FieldSheet::newDocument();
    if (!sheet.prepare_print(db, sample, doc))
        return Document();
    return doc;
}

// The report named by `where` prepared with `value` in that place.
Document TestNumbers::prepared(const QString& where, const QString& value)
{
    // Every bind map starts from v, so :v carries the value under test into whichever column a
    // place stores it in.
    const QVariantMap v{{QStringLiteral("v"), value}};
    // Returns a copy of v with one extra id, so adding :q or :sub never changes v for the next
    // statement.
    const auto with = [&](const char* name, int id) {
        QVariantMap m = v;
        m.insert(QLatin1String(name), id);
        return m;
    };
    // The value is the stored field value of a pH parameter (00400) at form location gwphfldparm1
    // of a ground-water sample.
    if (where == QLatin1String("field parameter")) {
        const int q = addSample(QStringLiteral("WG"), 2);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'gwphfldparm1', '00400', :v)"), with("q", q));
        return fieldSheet(SheetKind::GroundWater, q);
    }
    // Purge log and cross section share one path. A subsample with a meter gets one reading row in
    // the ground-water or surface-water table, with the value in its pH column. The reading row's
    // qw_sample_id points at a second sample of type 4.
    if (where == QLatin1String("purge log") || where == QLatin1String("cross section")) {
        const bool gw = where == QLatin1String("purge log");
        const int q = addSample(gw ? QStringLiteral("WG") : QStringLiteral("WS"), gw ? 2 : 1);
        db.exec(QStringLiteral("INSERT INTO qw_subsample (qw_sample_id, meter_ser_no) VALUES (:q, 'M-1')"), with("q", q));
        const int sub = int(db.lastInsertId());
        const int reading = addSample(QStringLiteral("WG"), 4);
        QVariantMap m = with("sub", sub);
        m.insert(QStringLiteral("r"), reading);
        // The ground-water row also needs a level below MP, and the surface-water row a station.
        // Only the table and that one column differ between the two places.
        db.exec(gw ? QStringLiteral("INSERT INTO qw_subsample_gw (qw_subsample_id, qw_sample_id, wlblwmp_va, ph_va) "
                                    "VALUES (:sub, :r, '10.2', :v)")
                   : QStringLiteral("INSERT INTO qw_subsample_sw (qw_subsample_id, qw_sample_id, station_va, ph_va) "
                                    "VALUES (:sub, :r, '1', :v)"),
                m);
        return fieldSheet(gw ? SheetKind::GroundWater : SheetKind::SurfaceWater, q);
    }
    // The buffer reading needs three rows under the same form location gwphfldparm1: the pH
    // parameter, its calibration row, and a reading row whose meter reading holds the value.
    if (where == QLatin1String("pH buffer reading")) {
        const int q = addSample(QStringLiteral("WG"), 2);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'gwphfldparm1', '00400', '7.2')"), with("q", q));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph (qw_sample_id, parm_form_loc) VALUES (:q, 'gwphfldparm1')"),
                with("q", q));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_ph_rdngs (qw_sample_id, parm_form_loc, TableLoc, "
                               "LotDescription, mtr_rdng_va) VALUES (:q, 'gwphfldparm1', 1, 'PHBUF7', :v)"), with("q", q));
        return fieldSheet(SheetKind::GroundWater, q);
    }
    // The value goes into the conductance calibration's cf_va, beside a fixed field value of 512.
    // The data row gives it 40 characters.
    if (where == QLatin1String("correction factor")) {
        const int q = addSample(QStringLiteral("WG"), 2);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'scparm1', '00095', '512')"), with("q", q));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_sc (qw_sample_id, parm_form_loc, cf_va) VALUES "
                               "(:q, 'scparm1', :v)"), with("q", q));
        return fieldSheet(SheetKind::GroundWater, q);
    }
    // Plate and tray counts both use one mb parameter (31625). Only the packed data table and
    // bugparmtype differ.
    if (where == QLatin1String("plate count") || where == QLatin1String("tray count")) {
        const bool plate = where == QLatin1String("plate count");
        const int q = addSample(QStringLiteral("WG"), 2);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'mbparm1', '31625', '12')"), with("q", q));
        // The packed rows: volume, dilution, then the counts.
        const QString row = plate ? QStringLiteral("100\t1:1\t%1\t12\t5\n").arg(value)
                                  : QStringLiteral("100\t1:1\t%1\t3\t4\t5\t1.1\n").arg(value);
        // The packed table separates cells with tabs, ends the row with a newline and appends "^R"
        // after it. The value is the third cell, the first count. For example, a plate with count
        // "123" packs as "100\t1:1\t123\t12\t5\n^R".
        QVariantMap m = with("q", q);
        m.insert(QStringLiteral("d"), row + QStringLiteral("^R"));
        // REGULAR goes with the five-cell plate row, COLILERT with the seven-cell tray row. The
        // statement binds :t, :d and :q, while :v rides along unused.
        m.insert(QStringLiteral("t"), plate ? QStringLiteral("REGULAR") : QStringLiteral("COLILERT"));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_mb (qw_sample_id, parm_form_loc, bugparmtype, datatable) "
                               "VALUES (:q, 'mbparm1', :t, :d)"), m);
        return fieldSheet(SheetKind::GroundWater, q);
    }
    // Both titration places need the alkalinity parameter, its form row and one titration row
    // flagged as used (use_titration_fg -1).
    if (where == QLatin1String("titration reading") || where == QLatin1String("titration used")) {
        const int q = addSample(QStringLiteral("WG"), 2);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm (qw_sample_id, parm_form_loc, parm_cd, fld_va) VALUES "
                               "(:q, 'alkparm1', '39086', '123')"), with("q", q));
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk (qw_sample_id, parm_form_loc) VALUES (:q, 'alkparm1')"),
                with("q", q));
        const bool reading = where == QLatin1String("titration reading");
        QVariantMap m = with("q", q);
        // For a reading, the value is the first cell of the titration table, whose cells end in CR
        // LF and whose row ends in "^". For the titration used, the table holds a fixed row and
        // the value goes into alk_fld_va instead.
        m.insert(QStringLiteral("t"), reading ? value + QStringLiteral("\r\n230\r\n0.009\r\n^") : QStringLiteral("8.1\r\n0\r\n^"));
        m.insert(QStringLiteral("a"), reading ? QStringLiteral("125") : value);
        db.exec(QStringLiteral("INSERT INTO qw_sample_fldparm_alk_t (qw_sample_id, alk_titration_num, use_titration_fg, "
                               "titrator_type_cd, alk_fld_va, titration_table) VALUES (:q, 1, -1, 'Digital Titrator', :a, :t)"),
                m);
        return fieldSheet(SheetKind::GroundWater, q);
    }
    // The lab request is laid out straight from an AsrPage, without the database. SC, pH and
    // alkalinity start from fixed values, and the field named by the suffix ("pH", otherwise SC)
    // is overwritten with the value.
    if (where.startsWith(QLatin1String("lab request"))) {
        AsrPage page;
        page.f.insert(QStringLiteral("site_no"), QStringLiteral("401234074560001"));
        page.SC_val = QStringLiteral("512");
        page.ph_val = QStringLiteral("7.2");
        page.alk_val = QStringLiteral("123");
        (where.endsWith(QLatin1String("pH")) ? page.ph_val : page.SC_val) = value;
        Document doc = TQUIBSRFORM::newDocument();
        TQUIBSRFORM::layout(doc, {page});
        return doc;
    }
    // Both note-sheet places build a NoteSheet with C243 set to "M". The MP-height place sets only
    // C323.
    if (where.startsWith(QLatin1String("note sheet"))) {
        notesheet::NoteSheet s;
        s.C243 = QStringLiteral("M");
        if (where.endsWith(QLatin1String("MP height"))) {
            s.C323 = value;
            return notesheet::buildNoteSheet(s);
        }
        // The first depth-to-water row gets the value in both hold and frmMp. Every item set to it
        // must then stand whole, so both places are checked at once.
        s.readings.dtw[0].time = QStringLiteral("14:05");
        s.readings.dtw[0].hold = value;
        s.readings.dtw[0].cut = QStringLiteral("1.5");
        s.readings.dtw[0].frmMp = value;
        return notesheet::buildNoteSheet(s);
    }
    // An unknown place returns an empty Document, which fails the isEmpty check in
    // numbersStandWhole.
    return Document();
}

void TestNumbers::numbersStandWhole_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("value");
    const QString ph = QStringLiteral("7.23333333333333");      // 15 significant digits, as the forms store them
    const QString count = QStringLiteral("12345678901234567890");  // 20 characters
    // Each row pairs a place understood by prepared with the value set there. ph is a long decimal
    // and count a 20-digit string, both longer than an ordinary value column.
    QTest::newRow("field sheet: a field parameter's pH") << QStringLiteral("field parameter") << ph;
    QTest::newRow("field sheet: a field parameter's count") << QStringLiteral("field parameter") << count;
    QTest::newRow("field sheet: a purge-log pH") << QStringLiteral("purge log") << ph;
    QTest::newRow("field sheet: a purge-log count") << QStringLiteral("purge log") << count;
    QTest::newRow("field sheet: a cross-section pH") << QStringLiteral("cross section") << ph;
    QTest::newRow("field sheet: a pH buffer reading") << QStringLiteral("pH buffer reading") << count;
    QTest::newRow("field sheet: a plate count") << QStringLiteral("plate count") << count;
    QTest::newRow("field sheet: a tray count") << QStringLiteral("tray count") << count;
    QTest::newRow("field sheet: a titration reading") << QStringLiteral("titration reading") << count;
    QTest::newRow("field sheet: the titration used") << QStringLiteral("titration used") << count;
    QTest::newRow("lab request: the pH") << QStringLiteral("lab request pH") << ph;
    QTest::newRow("lab request: a conductance of 20 characters") << QStringLiteral("lab request SC") << count;
    QTest::newRow("water-level note sheet: a reading") << QStringLiteral("note sheet reading") << count;
    // Longer than any the forms write, stored by other means: beside a label, in a box of the paper form.
    QTest::newRow("field sheet: a correction factor of 40 characters")
        << QStringLiteral("correction factor") << count + count;
    // Thirty characters: count followed by its own first ten digits.
    QTest::newRow("water-level note sheet: an MP height of 30 characters")
        << QStringLiteral("note sheet MP height") << count + count.left(10);
}

// The value is one text item on one line, inside its rect, in type a reader can still read.
void TestNumbers::numbersStandWhole()
{
    QFETCH(QString, where);
    QFETCH(QString, value);
    const Document doc = prepared(where, value);
    // Empty means an unknown place or a failed prepare_print, and nothing else is checked.
    QVERIFY(!doc.isEmpty());
    const Found found = findWhole(doc, value);
    QVERIFY2(found.why.isEmpty(), qPrintable(value + QLatin1Char(' ') + found.why));
    // Every whole setting must use at least 5 pt type. A column is allowed to take a long value in
    // smaller type, but only down to this size.
    for (const TextItem& t : found.items)
        QVERIFY2(t.font.pointSize >= 5, qPrintable(QString::number(t.font.pointSize)));
    // BRIX_KEEP_PDF names a folder that keeps the pages for a look at them.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    // The kept file is named after the data tag with each run of non-word characters turned into
    // "-". For example, "field sheet: a plate count" becomes
    // "numbers-field-sheet-a-plate-count.pdf".
    if (!keep.isEmpty())
        QVERIFY(writePdf(doc, keep + QStringLiteral("/numbers-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                             .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-")))));
}

// The sheet that printed a pH as "7." / "233333333333" / "33": the PDF's text holds it whole, once.
void TestNumbers::brokenPhReadsWholeFromThePdf()
{
    const QString ph = QStringLiteral("7.23333333333333");
    const Document doc = prepared(QStringLiteral("field parameter"), ph);
    // Without BRIX_KEEP_PDF the file lives in dir and is removed when the test returns. With it
    // set, dir stays unused.
    QTemporaryDir dir;
    // BRIX_KEEP_PDF names a folder that keeps the sheet for a look at it.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    const QString path = (keep.isEmpty() ? dir.path() : keep) + QStringLiteral("/numbers-ph.pdf");
    QVERIFY(writePdf(doc, path));
    // pdfText reads the written PDF back as plain text. Splitting on whitespace gives the words a
    // reader would see, so a value broken across lines shows up as separate words.
    const QString text = brixtest::pdfText(path);
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Exactly one whole word equal to the pH: set once, neither lost nor repeated.
    QCOMPARE(words.count(ph), 1);
    // Neither of the first two pieces of the broken setting may stand as a word of its own. The
    // failure message carries the whole extracted text.
    QVERIFY2(!words.contains(QStringLiteral("7.")) && !words.contains(QStringLiteral("233333333333")), qPrintable(text));
}

QTEST_MAIN(TestNumbers)
#include "test_numbers.moc"
