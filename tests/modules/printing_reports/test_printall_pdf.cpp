// Print-all on a machine with no printer: the control centre's print dialog offers a PDF file, and the
// real print library writes every chosen form of the listed samples into it. CUPS is pointed at a socket
// where no daemon listens, so the system's printer list is empty whatever the machine has.
#include "common/entries/Pelmora.h"
#include "platform/loader/library.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/mnemonics.h"
#include "support/pdflayout.h"
#include "support/smallvolume.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

using brix::db::Connection;

using brixtest::pdfPageCount;
using brixtest::pdfText;

namespace {

const QString kQuestion = QStringLiteral("You have selected 2 records to print.  Print Selected Records?");

}  // namespace

class TestPrintAllPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dialogOffersAPdfFileWhenNoPrinterIsInstalled();
    void everyControlHasItsOwnKey();
    void printAllThroughTheDialogWritesThePdf();
    void aPdfThatCannotBeWrittenIsNotReportedAsDone();
    void oneFailingSheetIsReportedAndTheRestIsWritten();
    void aFullDiskLeavesTheOlderFileAsItWas_data();
    void aFullDiskLeavesTheOlderFileAsItWas();
    void singlePrintsGoToAPdfFromThePreview_data();
    void singlePrintsGoToAPdfFromThePreview();

private:
    // Opens the control centre, PRINT ALL, and runs `step` on the print dialog.
    void withPrintDialog(brixtest::DialogDriver& d, const std::function<void(QDialog*)>& step);

    QTemporaryDir out;
    QTemporaryDir noCups;
    brixtest::TempProgram program;
    int surface = 0;
    int ground = 0;
};

void TestPrintAllPdf::initTestCase()
{
    qputenv("CUPS_SERVER", (noCups.path() + QStringLiteral("/no-daemon.sock")).toUtf8());
    QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(), "a printer is still listed");
    QVERIFY(program.makeDatabase());
    const Connection db = program.db();
    db.exec(QStringLiteral("INSERT INTO sitefile (agency_cd, site_no, station_nm) VALUES ('ZZZ', '0202', 'PAPERLESS CREEK')"));
    const qint64 site = db.lastInsertId();
    auto sample = [&](int type, const QString& field, const QString& start) {
        db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, qw_samp_ty_cd, sample_start_dt, FieldID, medium_cd, "
                               "anl_stat_cd, samp_type_cd, hyd_event_cd, hyd_cond_cd) "
                               "VALUES (:s, :t, :d, :f, 'WS', 'H', '9', '9', 'A')"),
                {{QStringLiteral("s"), site}, {QStringLiteral("t"), type}, {QStringLiteral("d"), start},
                 {QStringLiteral("f"), field}});
        return int(db.lastInsertId());
    };
    surface = sample(1, QStringLiteral("PDF-SW"), QStringLiteral("2026-05-04 08:30:00"));
    ground = sample(2, QStringLiteral("PDF-GW"), QStringLiteral("2026-05-05 09:00:00"));
    db.exec(QStringLiteral("INSERT INTO qw_sample_yarbpomvist (qw_sample_id, PomVistMemo) VALUES (:q, 'PAPERLESS LOAD REPORT')"),
            {{QStringLiteral("q"), surface}});
}

void TestPrintAllPdf::init()
{
    for (const QString& f : QDir(out.path()).entryList(QDir::Files))
        QFile::remove(out.filePath(f));
}

void TestPrintAllPdf::withPrintDialog(brixtest::DialogDriver& d, const std::function<void(QDialog*)>& step)
{
    d.when(QStringLiteral("Tmainform"), [&d, step](QDialog* control) {
        d.when(QStringLiteral("Tprintform"), step);
        d.click(control, "btPrintALL");
        control->accept();
    });
    QCOMPARE(brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol"), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join(QStringLiteral("; "))));
}

void TestPrintAllPdf::dialogOffersAPdfFileWhenNoPrinterIsInstalled()
{
    brixtest::MessageRecorder messages;
    brixtest::DialogDriver d;
    QStringList entries;
    bool pathShown = false;
    QString chosen;
    withPrintDialog(d, [&](QDialog* print) {
        // Where BRIX_SHOTS names a folder, the dialog at its opening size is kept there to be looked at.
        const QString shots = qEnvironmentVariable("BRIX_SHOTS");
        if (!shots.isEmpty())
            print->grab().save(shots + QStringLiteral("/print-dialog-no-printer.png"));
        auto* printers = d.find<QComboBox>(print, "ovcprinter");
        if (!printers)
            return;
        for (int i = 0; i < printers->count(); ++i)
            entries << printers->itemText(i);
        pathShown = d.shown(print, "pdfPath") && d.shown(print, "btPdfBrowse");
        // The file chooser puts its choice in the path field.
        brixtest::answerFileDialog(out.filePath(QStringLiteral("chosen.pdf")));
        d.click(print, "btPdfBrowse");
        if (auto* path = d.find<QLineEdit>(print, "pdfPath"))
            chosen = path->text();
        print->reject();
    });
    QCOMPARE(entries, QStringList{QStringLiteral("PDF file")});
    QVERIFY(pathShown);
    QCOMPARE(chosen, out.filePath(QStringLiteral("chosen.pdf")));
    QVERIFY(messages.texts().isEmpty());
}

// The dialog as shown: each of the three copies fields is reached by a key of its own, CLOSE has one,
// and no two controls share a letter.
void TestPrintAllPdf::everyControlHasItsOwnKey()
{
    brixtest::MessageRecorder messages;
    brixtest::DialogDriver d;
    QStringList problems{QStringLiteral("no dialog")};
    withPrintDialog(d, [&](QDialog* print) {
        QApplication::processEvents();
        problems = brixtest::mnemonicClashes(print) + brixtest::buttonsWithoutKey(print) + brixtest::labelKeyProblems(print);
        print->reject();
    });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestPrintAllPdf::printAllThroughTheDialogWritesThePdf()
{
    // Where BRIX_KEEP_PDF names a folder, the file is written there to be looked at.
    const QString keep = qEnvironmentVariable("BRIX_KEEP_PDF");
    const QString path = (keep.isEmpty() ? out.path() : keep) + QStringLiteral("/all forms.pdf");
    QFile::remove(path);
    brixtest::MessageRecorder messages;
    brixtest::DialogDriver d;
    withPrintDialog(d, [&](QDialog* print) {
        d.find<QCheckBox>(print, "cbasrprint")->setChecked(false);
        d.type(print, "pdfPath", path);
        d.click(print, "btALLPRINT");
    });
    QCOMPARE(messages.texts(), (QStringList{kQuestion, QStringLiteral("Job written to PDF file:") + path}));
    QVERIFY(QFileInfo::exists(path));
    const QString text = pdfText(path);
    // Both samples' field sheets, newest first as listed, and the surface-water sample's load report.
    const int gw = text.indexOf(QStringLiteral("PDF-GW"));
    const int sw = text.indexOf(QStringLiteral("PDF-SW"));
    QVERIFY2(gw >= 0 && sw > gw, qPrintable(text.left(3000)));
    QVERIFY2(text.contains(QStringLiteral("SAMPLING INFORMATION")), qPrintable(text.left(3000)));
    QVERIFY2(text.contains(QStringLiteral("PAPERLESS LOAD REPORT")), qPrintable(text.right(3000)));
    QVERIFY(pdfPageCount(path) >= 3);
}

void TestPrintAllPdf::aPdfThatCannotBeWrittenIsNotReportedAsDone()
{
    const QString path = out.filePath(QStringLiteral("no such folder/forms.pdf"));
    brixtest::MessageRecorder messages;
    brixtest::DialogDriver d;
    bool closed = false;
    withPrintDialog(d, [&](QDialog* print) {
        d.find<QCheckBox>(print, "cbasrprint")->setChecked(false);
        d.type(print, "pdfPath", path);
        d.click(print, "btALLPRINT");
        closed = !print->isVisible();
    });
    QVERIFY(closed);
    const QString all = messages.texts().join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QStringLiteral("Job submitted to printer:")) && !all.contains(QStringLiteral("Job written")),
             qPrintable(all));
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(messages.texts().at(0), kQuestion);
    QVERIFY2(messages.texts().at(1).startsWith(QStringLiteral("These samples were not printed completely:\n")),
             qPrintable(messages.texts().at(1)));
    QVERIFY2(messages.texts().at(1).contains(path), qPrintable(messages.texts().at(1)));
    QVERIFY(!QFileInfo::exists(path));
}

void TestPrintAllPdf::oneFailingSheetIsReportedAndTheRestIsWritten()
{
    // The second listed sample has lost its site: its field sheet cannot be prepared.
    const Connection db = program.db();
    db.exec(QStringLiteral("INSERT INTO qw_sample (site_id, qw_samp_ty_cd, FieldID) VALUES (999999, 1, 'NO-SITE')"));
    const int orphan = int(db.lastInsertId());
    const QString sql = QStringLiteral("SELECT qw_sample_id, 'SWQW' AS qw_samp_ty_nm FROM qw_sample "
                                       "WHERE qw_sample_id IN (%1, %2) ORDER BY qw_sample_id")
                            .arg(surface)
                            .arg(orphan);
    const QString path = out.filePath(QStringLiteral("one failing.pdf"));
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto printAll = lib.entry<PRINTALL_t>("PRINTALL");
    QVERIFY(printAll);
    brixtest::MessageRecorder messages;
    QCOMPARE(printAll(path, 0, 1, 1, 1, 1, 1, sql), 0);  // not all printed: the caller claims nothing
    db.exec(QStringLiteral("DELETE FROM qw_sample WHERE qw_sample_id = :q"), {{QStringLiteral("q"), orphan}});
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(messages.texts().at(0), kQuestion);
    QCOMPARE(messages.texts().at(1),
             QStringLiteral("These samples were not printed completely:\n%1 field sheet: the sample or its site "
                            "was not found")
                 .arg(orphan));
    // What could be printed is in the file: the first sample's sheet and its load report.
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("PDF-SW")), qPrintable(text.left(2000)));
    QVERIFY(text.contains(QStringLiteral("PAPERLESS LOAD REPORT")));
}

// The disk fills up while the run writes: the user is told, the result claims nothing, and the file of that
// name from before is still whole, with no temporary file beside it. With room for all but the last few
// kilobytes, only the flush of the file's buffered tail meets the full disk.
void TestPrintAllPdf::aFullDiskLeavesTheOlderFileAsItWas_data()
{
    QTest::addColumn<qint64>("shortBy");  // free space: 16 KiB when negative, else the PDF's size less this
    QTest::newRow("16 KiB free") << qint64(-1);
    QTest::newRow("all but the tail free") << qint64(3000);
}

void TestPrintAllPdf::aFullDiskLeavesTheOlderFileAsItWas()
{
    QFETCH(qint64, shortBy);
    const QString sql = QStringLiteral("SELECT qw_sample_id, CASE qw_samp_ty_cd WHEN 1 THEN 'SWQW' ELSE 'GWQW' END "
                                       "AS qw_samp_ty_nm FROM qw_sample WHERE qw_sample_id IN (%1, %2)")
                            .arg(surface)
                            .arg(ground);
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto printAll = lib.entry<PRINTALL_t>("PRINTALL");
    QVERIFY(printAll);
    qint64 free = 16 * 1024;
    if (shortBy >= 0) {
        QTemporaryDir roomy;
        const QString whole = roomy.filePath(QStringLiteral("forms.pdf"));
        brixtest::MessageRecorder quiet;
        QCOMPARE(printAll(whole, 0, 1, 1, 3, 3, 3, sql), -1);
        free = QFileInfo(whole).size() - shortBy;
    }

    brixtest::SmallVolume volume(2 * 1024 * 1024);
    QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
    const QString path = volume.filePath(QStringLiteral("forms.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the older file");
    }
    QVERIFY(volume.leaveFree(free));
    brixtest::MessageRecorder messages;
    QCOMPARE(printAll(path, 0, 1, 1, 3, 3, 3, sql), 0);
    QCOMPARE(messages.texts().size(), 2);
    QVERIFY2(messages.texts().at(1).startsWith(QStringLiteral("These samples were not printed completely:\nUnable to write ") + path),
             qPrintable(messages.texts().at(1)));
    QVERIFY2(messages.texts().at(1).contains(QStringLiteral("No space left on device")), qPrintable(messages.texts().at(1)));
    QCOMPARE(brixtest::fileBytes(path), QByteArray("the older file"));
    QCOMPARE(QDir(volume.path()).entryList({QStringLiteral("forms.pdf*")}, QDir::Files), QStringList{QStringLiteral("forms.pdf")});
}

// The single-sample prints preview first; with no printer their print button asks for a PDF file and
// writes the pages there.
void TestPrintAllPdf::singlePrintsGoToAPdfFromThePreview_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("groundSample");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ground-water field sheet") << "printgwqwfnsform" << true << "PDF-GW";
    QTest::newRow("surface-water field sheet") << "printswqwfnsform" << false << "PDF-SW";
    QTest::newRow("load report") << "printpomvist" << false << "PAPERLESS LOAD REPORT";
}

void TestPrintAllPdf::singlePrintsGoToAPdfFromThePreview()
{
    QFETCH(QString, entry);
    QFETCH(bool, groundSample);
    QFETCH(QString, expected);
    const QString path = out.filePath(QStringLiteral("single.pdf"));
    const brix::Library lib(QStringLiteral("Pelmora.dll"), QStringLiteral("Unable to Load Pelmora.dll"));
    auto print = lib.entry<printgwqwfnsform_t>(entry.toLatin1().constData());
    QVERIFY(print);
    QStringList destinations;
    brixtest::whenModal([&](QDialog* dlg) {
        if (!qobject_cast<QPrintPreviewDialog*>(dlg))
            return;
        for (QAction* a : dlg->findChildren<QAction*>())
            if (a->text() == QLatin1String("Print")) {
                // Qt's print dialog: with no printer its one destination is a PDF file.
                brixtest::whenModal([&](QDialog* printDialog) {
                    if (auto* printers = printDialog->findChild<QComboBox*>(QStringLiteral("printers")))
                        for (int i = 0; i < printers->count(); ++i)
                            destinations << printers->itemText(i);
                    if (auto* file = printDialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                        file->setText(path);
                    printDialog->accept();
                });
                a->trigger();
                break;
            }
    });
    QFile::remove(path);
    QCOMPARE(print(groundSample ? ground : surface), -1);
    QVERIFY2(destinations.size() == 1 && destinations.first().contains(QStringLiteral("PDF")),
             qPrintable(destinations.join(QLatin1Char(','))));
    const QString text = pdfText(path);
    QVERIFY2(text.contains(expected), qPrintable(text.left(2000)));
}

QTEST_MAIN(TestPrintAllPdf)
#include "test_printall_pdf.moc"
