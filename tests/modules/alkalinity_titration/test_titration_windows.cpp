// The two titration windows driven through their entries as the alkalinity form calls them: typing a
// titration, the table handed back on DONE or CLOSE, cancelling, importing, and the Gran end point.

#include "common/entries/Torvick.h"
#include "common/entries/Ulveston.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "platform/ui/colors.h"
#include "support/brixtest.h"
#include "support/dialogdriver.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QtTest>

namespace {

const QString kIeExample = QStringLiteral("8.45\r\n0\r\n0\r\n^8.21\r\n0.5\r\n0.480\r\n^");
const QString kGranRows = QStringLiteral("7.00\r\n0\r\n^4.50\r\n1.0\r\n^4.00\r\n1.5\r\n^3.70\r\n2.0\r\n^");

class Driver : public brixtest::DialogDriver {
public:
    // The grid's rows as "pH/titrant" (plus the differences in the inflection-point window).
    QStringList rows(QDialog* dlg)
    {
        QStringList out;
        auto* view = find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return out;
        const int cols = view->model()->columnCount() - 1;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << view->model()->index(r, c).data().toString();
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    // Keys as the user types them into the cell open for typing.
    QWidget* target()
    {
        if (!m_dlg)
            return nullptr;
        auto* view = m_dlg->findChild<QTableView*>(QStringLiteral("tqtGrid"));
        QWidget* editor = view ? view->indexWidget(view->currentIndex()) : nullptr;
        QWidget* edit = editor ? editor->findChild<QLineEdit*>() : nullptr;
        if (!edit)
            problems << QStringLiteral("no cell is open for typing");
        return edit;
    }
    void begin(QDialog* dlg)
    {
        m_dlg = dlg;
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg));
    }
    void keys(const QString& text)
    {
        if (QWidget* w = target())
            QTest::keyClicks(w, text);
    }
    void key(Qt::Key k)
    {
        if (QWidget* w = target())
            QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    QString focusedCell(QDialog* dlg)
    {
        auto* view = find<QTableView>(dlg, "tqtGrid");
        return view ? QStringLiteral("%1,%2").arg(view->currentIndex().row()).arg(view->currentIndex().column())
                    : QString();
    }
    void trigger(QDialog* dlg, const char* action)
    {
        if (auto* a = dlg->findChild<QAction*>(QLatin1String(action)))
            a->trigger();
        else
            problems << QStringLiteral("no action %1").arg(QLatin1String(action));
    }

private:
    QDialog* m_dlg = nullptr;
};

struct IeArgs {
    QString titration;
    QString phCarb = QStringLiteral("pc");
    QString phBicarb = QStringLiteral("pb");
    QString volCarb = QStringLiteral("vc");
    QString volBicarb = QStringLiteral("vb");
    QString phStart = QStringLiteral("ps");
    QString phEnd = QStringLiteral("pe");
    int call(const QString& temp = QString(), const QString& cond = QString())
    {
        brix::Library lib(QStringLiteral("Torvick.dll"), QStringLiteral("Unable to Load Torvick"));
        auto fn = lib.entry<IEtitration_6_t>("IEtitration_6");
        if (!fn)
            return 99;
        return fn(titration, phCarb, phBicarb, volCarb, volBicarb, phStart, phEnd, temp, cond);
    }
};

struct GranArgs {
    QString titration;
    QString sampVol;
    QString unused = QStringLiteral("untouched");
    QString endpoint = QStringLiteral("ep");
    QString phStart = QStringLiteral("ps");
    QString phEnd = QStringLiteral("pe");
    int carb = 42;
    int bicarb = 0;
    QString titrator;
    int call()
    {
        brix::Library lib(QStringLiteral("Ulveston.dll"), QStringLiteral("Unable to Load Ulveston"));
        auto fn = lib.entry<grantitration_t>("grantitration");
        if (!fn)
            return 99;
        return fn(titration, sampVol, unused, endpoint, phStart, phEnd, &carb, &bicarb, titrator);
    }
};

}  // namespace

class TestTitrationWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedRowByRow_data();
    void typedRowByRow();
    void readingThatIsNoNumberStays_data();
    void readingThatIsNoNumberStays();
    void lastEditAndDeletedRowOnDone();
    void cancelLeavesArguments();
    void escapeAndCloseBox_data();
    void escapeAndCloseBox();
    void numberPadRefreshes();
    void loadsPackedTextAndImports();
    void granEndPoint();
    void granEmptyTableAndTrackBar();
    void granLastEditOnClose();
    void granSampleVolume_data();
    void granSampleVolume();
    void tableColumnsFitTheirContent_data();
    void tableColumnsFitTheirContent();

private:
    std::unique_ptr<brixtest::TempProgram> m_program;
};

void TestTitrationWindows::initTestCase()
{
    m_program = std::make_unique<brixtest::TempProgram>();
    QVERIFY(m_program->installTestLibraries({}));
}

void TestTitrationWindows::typedRowByRow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("pairs");  // "pH/titrant" as typed, one row after the other
    QTest::addColumn<QStringList>("grid");   // the grid after the last Enter
    QTest::addColumn<QString>("titration");  // the table handed back
    QTest::addColumn<QString>("phStart");
    QTest::addColumn<QString>("phEnd");
    QTest::addColumn<QString>("endpoint");   // Gran only
    QTest::addRow("inflection point")
        << "TIETitrationform" << QStringList({"8.60/0", "8.40/10", "8.00/20", "7.20/30", "6.50/40"})
        << QStringList({"8.6/0///", "8.4/10/0.200/10.000/0.020", "8/20/0.400/10.000/0.040",
                        "7.2/30/0.800/10.000/0.080", "6.5/40/0.700/10.000/0.070", "////"})
        << QStringLiteral("8.6\r\n0\r\n0\r\n^8.4\r\n10\r\n0.020\r\n^8\r\n20\r\n0.040\r\n^"
                          "7.2\r\n30\r\n0.080\r\n^6.5\r\n40\r\n0.070\r\n^")
        << "8.6" << "6.5" << QString();
    // Digital counts. A new table holds the track bar at most at 1, so the last two readings are fitted:
    // their line crosses zero at 925 counts.
    QTest::addRow("Gran") << "Tgrantitrationform"
                          << QStringList({"7.00/0", "4.50/800", "4.00/1200", "3.70/1600", "3.50/2000"})
                          << QStringList({"7/0", "4.5/800", "4/1200", "3.7/1600", "3.5/2000", "/"})
                          << QStringLiteral("7\r\n0\r\n^4.5\r\n800\r\n^4\r\n1200\r\n^3.7\r\n1600\r\n^"
                                            "3.5\r\n2000\r\n^")
                          << "7" << "3.5" << "925";
}

void TestTitrationWindows::typedRowByRow()
{
    // pH, Tab, titrant, Enter for every reading: each value lands in the row it was typed for, and
    // Enter after the titrant opens the next row on its pH.
    QFETCH(QString, window);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, grid);
    QFETCH(QString, titration);
    QFETCH(QString, phStart);
    QFETCH(QString, phEnd);
    QFETCH(QString, endpoint);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList seen;
    QStringList focusAfterTab;
    QString focus;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        for (const QString& pair : pairs) {
            d.keys(pair.section(QLatin1Char('/'), 0, 0));
            d.key(Qt::Key_Tab);
            focusAfterTab << d.focusedCell(dlg);
            d.keys(pair.section(QLatin1Char('/'), 1, 1));
            d.key(Qt::Key_Return);
        }
        seen = d.rows(dlg);
        focus = d.focusedCell(dlg);
        brixtest::keepShot(dlg, QStringLiteral("typed-") + window);
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("digital");
    QCOMPARE(ie ? ieArgs.call() : granArgs.call(), ie ? -1 : 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(focusAfterTab, QStringList({"0,1", "1,1", "2,1", "3,1", "4,1"}));
    for (int r = 0; r < grid.size(); ++r)
        QCOMPARE(seen.value(r), grid.at(r));
    QCOMPARE(seen.size(), grid.size());
    QCOMPARE(focus, QStringLiteral("5,0"));
    // The trailing empty row is not handed back.
    QCOMPARE(ie ? ieArgs.titration : granArgs.titration, titration);
    QCOMPARE(ie ? ieArgs.phStart : granArgs.phStart, phStart);
    QCOMPARE(ie ? ieArgs.phEnd : granArgs.phEnd, phEnd);
    if (!ie)
        QCOMPARE(granArgs.endpoint, endpoint);
}

void TestTitrationWindows::readingThatIsNoNumberStays_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("typed");
    QTest::addRow("inflection point, comma") << "TIETitrationform" << "8,3";
    QTest::addRow("inflection point, letter") << "TIETitrationform" << "8x";
    QTest::addRow("Gran, comma") << "Tgrantitrationform" << "4,5";
    QTest::addRow("Gran, unfinished exponent") << "Tgrantitrationform" << "1e";
}

void TestTitrationWindows::readingThatIsNoNumberStays()
{
    // A reading typed that is no number stays in its cell as typed and marked; Tab and CLOSE say which
    // reading and go nowhere, so it is never read as another number or dropped. Typed again as a number,
    // it is handed back.
    QFETCH(QString, window);
    QFETCH(QString, typed);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    brixtest::MessageRecorder boxes;
    QString shown, focusAfterTab;
    bool marked = false, openAfterClose = false;
    int boxesBeforeFix = 0;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        d.keys(typed);
        if (auto* edit = qobject_cast<brix::ui::ButtonEdit*>(d.target() ? d.target()->parentWidget() : nullptr))
            marked = edit->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
        d.key(Qt::Key_Tab);
        focusAfterTab = d.focusedCell(dlg);
        if (QWidget* w = d.target())
            shown = qobject_cast<QLineEdit*>(w)->text();
        d.click(dlg, "btClose");
        openAfterClose = dlg->isVisible();
        boxesBeforeFix = boxes.texts().size();
        if (openAfterClose) {
            if (auto* w = qobject_cast<QLineEdit*>(d.target()))
                w->clear();
            d.keys(QStringLiteral("7.5"));
            d.key(Qt::Key_Tab);
            d.keys(QStringLiteral("0"));
            d.click(dlg, "btClose");
        }
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    granArgs.titrator = QStringLiteral("digital");
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(marked);
    QCOMPARE(focusAfterTab, QStringLiteral("0,0"));
    QCOMPARE(shown, typed);
    QVERIFY(openAfterClose);
    QCOMPARE(boxesBeforeFix, 2);
    QVERIFY2(boxes.texts().value(0).contains(QStringLiteral("\"%1\" is not a number").arg(typed)), qPrintable(boxes.texts().join('|')));
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2((ie ? ieArgs.titration : granArgs.titration).startsWith(QStringLiteral("7.5\r\n0\r\n")),
             qPrintable(ie ? ieArgs.titration : granArgs.titration));
}

void TestTitrationWindows::lastEditAndDeletedRowOnDone()
{
    // Table A; the row 6.00/50 is deleted, and the last pH (3.9 over 4.10) is typed and not confirmed
    // before DONE.
    Driver d;
    brixtest::MessageRecorder answers(QMessageBox::Yes);
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        const QModelIndex del = view->model()->index(5, view->model()->columnCount() - 1);
        emit view->clicked(del);
        view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
        QApplication::processEvents();
        d.keys(QStringLiteral("3.9"));
        d.trigger(dlg, "DONE1");
    });
    IeArgs a;
    a.titration = QStringLiteral("8.60\r\n0\r\n^8.40\r\n10\r\n^8.00\r\n20\r\n^7.20\r\n30\r\n^6.50\r\n40\r\n^"
                                 "6.00\r\n50\r\n^5.00\r\n60\r\n^4.30\r\n70\r\n^4.10\r\n80\r\n^");
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(answers.texts(), QStringList({"Delete the row pH = \"6\" and  Vol = \"50\"?"}));
    QVERIFY2(!a.titration.contains(QLatin1String("6\r\n50")), qPrintable(a.titration));
    QVERIFY2(a.titration.endsWith(QLatin1String("^3.9\r\n80\r\n0.040\r\n^")), qPrintable(a.titration));
    QCOMPARE(a.phEnd, QStringLiteral("3.9"));
    QCOMPARE(a.phCarb, QStringLiteral("7.60"));
    QCOMPARE(a.volCarb, QStringLiteral("25.0"));
    // Without the row 6.00/50 the row 5.00/60 has the slope 0.075 over 20; 4.30/70 (0.070) stays below.
    QCOMPARE(a.phBicarb, QStringLiteral("5.75"));
    QCOMPARE(a.volBicarb, QStringLiteral("50.0"));
}

void TestTitrationWindows::cancelLeavesArguments()
{
    Driver d;
    brixtest::MessageRecorder answers(QMessageBox::No);
    bool stillOpen = false;
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        d.keys(QStringLiteral("7.5"));
        d.trigger(dlg, "CANCELANDCLOSE1");
        stillOpen = dlg->isVisible();
        answers.setAnswer(QMessageBox::Yes);
        d.trigger(dlg, "CANCELANDCLOSE1");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY(stillOpen);
    QCOMPARE(answers.texts(), QStringList({"Close Table without saving changes?", "Close Table without saving changes?"}));
    const IeArgs untouched;
    QCOMPARE(a.titration, kIeExample);
    QCOMPARE(QStringList({a.phCarb, a.phBicarb, a.volCarb, a.volBicarb, a.phStart, a.phEnd}),
             QStringList({untouched.phCarb, untouched.phBicarb, untouched.volCarb, untouched.volBicarb,
                          untouched.phStart, untouched.phEnd}));
}

void TestTitrationWindows::escapeAndCloseBox_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("handedBack");
    for (const bool escape : {true, false}) {
        const char* way = escape ? "Escape" : "close box";
        // The inflection-point window asks as CANCEL AND CLOSE does, also with nothing typed.
        QTest::addRow("inflection point, %s, No", way) << "TIETitrationform" << escape << false << false << true;
        QTest::addRow("inflection point, %s, Yes", way) << "TIETitrationform" << escape << true << true << false;
        // The Gran window has nothing to give up: it leaves without a word, as CLOSE does, handing the
        // table back.
        QTest::addRow("Gran, %s", way) << "Tgrantitrationform" << escape << true << true << true;
    }
}

void TestTitrationWindows::escapeAndCloseBox()
{
    QFETCH(QString, window);
    QFETCH(bool, escape);
    QFETCH(bool, answerYes);
    QFETCH(bool, closed);
    QFETCH(bool, handedBack);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    brixtest::MessageRecorder answers(answerYes ? QMessageBox::Yes : QMessageBox::No);
    bool stillOpen = false;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        if (escape) {
            // Pressed where the user is: in the pH cell open for typing.
            QWidget* at = QApplication::focusWidget();
            if (!at || !dlg->isAncestorOf(at))
                d.problems << QStringLiteral("nothing in the window has the focus");
            QTest::keyClick(at ? at : dlg, Qt::Key_Escape);
        } else {
            dlg->close();
        }
        QApplication::processEvents();
        stillOpen = dlg->isVisible();
        if (stillOpen)
            d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    GranArgs granArgs;
    ieArgs.titration = kIeExample;
    granArgs.titration = kGranRows;
    QCOMPARE(ie ? ieArgs.call() : granArgs.call(), ie ? -1 : 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(!stillOpen, closed);
    QCOMPARE(answers.texts(), ie ? QStringList{QStringLiteral("Close Table without saving changes?")} : QStringList());
    QCOMPARE(ie ? ieArgs.phStart : granArgs.phStart,
             !handedBack ? QStringLiteral("ps") : ie ? QStringLiteral("8.45") : QStringLiteral("7"));
    if (!ie)
        QCOMPARE(granArgs.titration, QStringLiteral("7\r\n0\r\n^4.5\r\n1\r\n^4\r\n1.5\r\n^3.7\r\n2\r\n^"));
}

void TestTitrationWindows::numberPadRefreshes()
{
    // The second reading's pH from the number pad: the row's differences follow at once.
    Driver d;
    QStringList seen;
    QString editorText;
    brixtest::onModal(QStringLiteral("NumberPad"), [](QWidget* pad) {
        for (const char* key : {"btnClear", "btn8", "btnPoint", "btn0", "btn1", "btnOK"})
            if (auto* b = pad->findChild<QPushButton*>(QLatin1String(key)))
                b->click();
    });
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        view->setCurrentIndex(view->model()->index(1, 0));
        QApplication::processEvents();
        auto* edit = qobject_cast<brix::ui::ButtonEdit*>(view->indexWidget(view->currentIndex()));
        if (!edit) {
            d.problems << QStringLiteral("no number-pad field");
            d.click(dlg, "btClose");
            return;
        }
        edit->button(0)->click();
        seen = d.rows(dlg);
        editorText = edit->text();
        d.click(dlg, "btClose");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(seen, QStringList({"8.45/0///", "8.01/0.5/0.440/0.500/0.880"}));
    QCOMPARE(editorText, QStringLiteral("8.01"));
    QCOMPARE(a.titration, QStringLiteral("8.45\r\n0\r\n0\r\n^8.01\r\n0.5\r\n0.880\r\n^"));
}

void TestTitrationWindows::loadsPackedTextAndImports()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("titration.txt"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pH\tVolume\r\n\r\n8.1\t0\r\n7.9\t5\tx\r\n");
    f.close();

    Driver d;
    QStringList loaded;
    QStringList imported;
    d.when(QStringLiteral("TIETitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        loaded = d.rows(dlg);
        brixtest::answerFileDialog(file);
        d.trigger(dlg, "IMPORT1");
        imported = d.rows(dlg);
        d.click(dlg, "btClose");
    });
    IeArgs a;
    a.titration = kIeExample;
    QCOMPARE(a.call(), -1);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(loaded, QStringList({"8.45/0///", "8.21/0.5/0.240/0.500/0.480"}));
    QCOMPARE(imported, QStringList({"8.1/0///"}));
    QCOMPARE(a.titration, QStringLiteral("8.1\r\n0\r\n0\r\n^"));
}

void TestTitrationWindows::granEndPoint()
{
    Driver d;
    QString label;
    QString r;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        if (auto* l = d.find<QLabel>(dlg, "Label9"))
            label = l->text();
        if (auto* e = d.find<QLineEdit>(dlg, "edR"))
            r = e->text();
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.titration = kGranRows;
    a.sampVol = QStringLiteral(" 100 ");
    a.bicarb = 2;
    a.titrator = QStringLiteral("burette");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(label, QStringLiteral("End Point Acid Vol."));
    QCOMPARE(r, QStringLiteral("99.41"));
    QCOMPARE(a.endpoint, QStringLiteral("0.85"));
    QCOMPARE(a.sampVol, QStringLiteral("100"));
    QCOMPARE(a.titration, QStringLiteral("7\r\n0\r\n^4.5\r\n1\r\n^4\r\n1.5\r\n^3.7\r\n2\r\n^"));
    QCOMPARE(a.phStart, QStringLiteral("7"));
    QCOMPARE(a.phEnd, QStringLiteral("3.7"));
    QCOMPARE(a.bicarb, 2);
    QCOMPARE(a.carb, 42);
    QCOMPARE(a.unused, QStringLiteral("untouched"));
    QCOMPARE(a.titrator, QStringLiteral("burette"));
}

void TestTitrationWindows::granEmptyTableAndTrackBar()
{
    Driver d;
    brixtest::MessageRecorder answers;
    QStringList seen;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        seen = d.rows(dlg);
        if (auto* bar = d.find<QSlider>(dlg, "TrackBar1"))
            bar->setValue(1);
        d.click(dlg, "btClose");
    });
    GranArgs a;
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(seen, QStringList({"/0"}));
    QCOMPARE(answers.texts(), QStringList({"Sample Volume must be greater than zero!"}));
    QCOMPARE(a.titrator, QStringLiteral("digital"));
    QCOMPARE(a.phStart, QString());
    QCOMPARE(a.phEnd, QString());
    QCOMPARE(a.endpoint, QString());
    QCOMPARE(a.titration, QStringLiteral("\r\n0\r\n^"));
}

void TestTitrationWindows::granLastEditOnClose()
{
    // A fifth reading typed and not confirmed before CLOSE counts in the table and the fit.
    Driver d;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return;
        view->setCurrentIndex(view->model()->index(3, 1));
        QApplication::processEvents();
        d.key(Qt::Key_Return);
        d.keys(QStringLiteral("3.5"));
        d.key(Qt::Key_Tab);
        d.keys(QStringLiteral("2.5"));
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.titration = kGranRows;
    a.sampVol = QStringLiteral("100");
    a.bicarb = 2;
    a.titrator = QStringLiteral("burette");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(a.titration, QStringLiteral("7\r\n0\r\n^4.5\r\n1\r\n^4\r\n1.5\r\n^3.7\r\n2\r\n^3.5\r\n2.5\r\n^"));
    QCOMPARE(a.phEnd, QStringLiteral("3.5"));
    QVERIFY(a.endpoint != QLatin1String("0.85"));
}

// The Gran window's sample volume is typed as it stands and marked red while it is no number; it goes
// back as typed, for the alkalinity form to mark and refuse.
void TestTitrationWindows::granSampleVolume_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marked");
    QTest::newRow("comma") << "3,5" << true;
    QTest::newRow("letter") << "12x" << true;
    QTest::newRow("over-long") << QString(400, QLatin1Char('9')) << true;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("number") << "100" << false;
}

void TestTitrationWindows::granSampleVolume()
{
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    Driver d;
    brixtest::MessageRecorder answers;
    bool red = !marked;
    d.when(QStringLiteral("Tgrantitrationform"), [&](QDialog* dlg) {
        auto* vol = d.find<brix::ui::ButtonEdit>(dlg, "SampleVol");
        if (!vol)
            return;
        vol->lineEdit()->setFocus(Qt::OtherFocusReason);
        vol->lineEdit()->selectAll();
        QTest::keyClick(vol->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(vol->lineEdit(), typed);
        red = vol->color() == QColor(brix::ui::winColor(brix::ui::colors::Red));
        d.click(dlg, "btClose");
    });
    GranArgs a;
    a.sampVol = QStringLiteral("50");
    QCOMPARE(a.call(), 0);
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QCOMPARE(red, marked);
    QCOMPARE(a.sampVol, typed);
}

void TestTitrationWindows::tableColumnsFitTheirContent_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("inflection point") << "TIETitrationform";
    QTest::newRow("Gran") << "Tgrantitrationform";
}

void TestTitrationWindows::tableColumnsFitTheirContent()
{
    // The pH column is as wide as its readings; the columns fill the table at opening, at the
    // window's smallest and when it is made wider, the extra room going to the last reading column
    // while the delete buttons keep their size at the right edge.
    QFETCH(QString, window);
    const bool ie = window == QLatin1String("TIETitrationform");
    Driver d;
    QStringList problems;
    d.when(window, [&](QDialog* dlg) {
        d.begin(dlg);
        auto* view = d.find<QTableView>(dlg, "tqtGrid");
        if (!view)
            return dlg->reject();
        QHeaderView* header = view->horizontalHeader();
        const int deleteColumn = view->model()->columnCount() - 1;
        const auto look = [&](const QString& when) {
            QApplication::processEvents();
            const int phNeed = qMax(header->sectionSizeHint(0), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0));
            if (header->sectionSize(0) > phNeed + 8)
                problems << QStringLiteral("%1: the pH column is %2 px for readings of %3").arg(when).arg(header->sectionSize(0)).arg(phNeed);
            if (header->length() < view->viewport()->width() - 1)
                problems << QStringLiteral("%1: the columns take %2 of %3 px").arg(when).arg(header->length()).arg(view->viewport()->width());
            if (header->sectionSize(deleteColumn) > qMax(header->sectionSizeHint(deleteColumn), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(deleteColumn)) + 8)
                problems << QStringLiteral("%1: the delete column is %2 px").arg(when).arg(header->sectionSize(deleteColumn));
            for (int c = 0; c < deleteColumn; ++c)
                if (header->sectionSize(c) < header->sectionSizeHint(c) - 1)
                    problems << QStringLiteral("%1: \"%2\" is cut").arg(when, view->model()->headerData(c, Qt::Horizontal).toString());
        };
        look(QStringLiteral("opened"));
        brixtest::keepShot(dlg, QStringLiteral("titration-opened-") + window);
        dlg->resize(dlg->width() + 400, dlg->height());
        look(QStringLiteral("wider"));
        dlg->resize(dlg->minimumSize());
        look(QStringLiteral("smallest"));
        brixtest::keepShot(dlg, QStringLiteral("titration-smallest-") + window);
        d.click(dlg, "btClose");
    });
    IeArgs ieArgs;
    ieArgs.titration = kIeExample;
    GranArgs granArgs;
    granArgs.titration = kGranRows;
    granArgs.sampVol = QStringLiteral("100");
    granArgs.bicarb = 2;
    ie ? ieArgs.call() : granArgs.call();
    QVERIFY2(d.problems.isEmpty(), qPrintable(d.problems.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

QTEST_MAIN(TestTitrationWindows)
#include "test_titration_windows.moc"
