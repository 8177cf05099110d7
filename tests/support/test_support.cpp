// The dialog driver the tests share: a dialog that never comes, or a wrong one in front, fails the test
// that waited for it within the deadline and leaves nothing hanging; a wait never outlives its test.
// The cases run in a child process, since their point is a failure of the test they run in.

#include "support/brixtest.h"
#include "support/dialogdriver.h"
#include "support/mnemonics.h"
#include "support/tabwalk.h"
#include "support/testmain.h"
#include "platform/ui/gridkit.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

bool g_staleWaitActed = false;

void showModal(const QString& name)
{
    QDialog dlg;
    dlg.setObjectName(name);
    dlg.exec();
}

}  // namespace

// Run as `test_support --probe <function>`: each function misuses the driver on purpose.
class DriverProbe : public QObject {
    Q_OBJECT

private slots:
    void wrongDialogInFront()
    {
        brixtest::onModal(QStringLiteral("Expected"), [](QWidget*) {}, 300);
        showModal(QStringLiteral("Other"));  // returns only once the driver has cancelled it
    }

    void dialogNeverComes()
    {
        brixtest::onModal(QStringLiteral("Expected"), [](QWidget*) {}, 300);
        QTRY_VERIFY_WITH_TIMEOUT(QTest::currentTestFailed(), 3000);
    }

    void fileDialogNeverComes()
    {
        brixtest::answerFileDialog(QString());
        QTRY_VERIFY_WITH_TIMEOUT(QTest::currentTestFailed(), brixtest::kModalDeadlineMs + 3000);
    }

    void driverNotesAWrongDialog()
    {
        brixtest::DialogDriver d;
        d.when(QStringLiteral("Expected"), [](QDialog*) {}, 30);
        showModal(QStringLiteral("Other"));
        QCOMPARE(d.problems, QStringList{"Expected did not come up within 300 ms; Other was in front and was cancelled"});
    }

    // A step of the test's own window that takes longer than a short deadline would allow (a slow
    // machine, made here by a moment of work) and brings a dialog late: a wait that lasts as long as the
    // step sees the dialog, and leaves the window in front alone.
    void dialogLateInAStep()
    {
        QDialog form;
        form.setObjectName(QStringLiteral("Form"));
        bool lateSeen = false, formStayed = false;
        QTimer::singleShot(0, &form, [&] {
            auto step = std::make_unique<QObject>();
            brixtest::ModalWait late;
            late.what = QStringLiteral("Late");
            late.matches = [&form](QWidget* w) { return w != &form; };
            late.act = [&lateSeen](QWidget* w) {
                lateSeen = true;
                brixtest::cancelModal(w);
            };
            brixtest::waitForModalWhile(late, step.get());
            // The dialog comes only after a while, as on a loaded machine; the step ends once it was up.
            bool lateShown = false;
            QTimer::singleShot(1500, &form, [&lateShown] {
                showModal(QStringLiteral("Late"));
                lateShown = true;
            });
            (void)QTest::qWaitFor([&lateShown] { return lateShown; }, 20000);
            step.reset();
            formStayed = form.isVisible();
            form.done(QDialog::Accepted);
        });
        form.exec();
        QVERIFY(lateSeen);
        QVERIFY(formStayed);
    }

    // A wait left behind by a test that stopped early never answers a later test's dialog.
    void leavesAWaitBehind()
    {
        brixtest::onModal(QStringLiteral("Later"), [](QWidget* w) {
            g_staleWaitActed = true;
            brixtest::cancelModal(w);
        });
    }
    void laterTestAnswersItsOwnDialog()
    {
        bool acted = false;
        brixtest::onModal(QStringLiteral("Later"), [&](QWidget* w) {
            acted = true;
            brixtest::cancelModal(w);
        });
        showModal(QStringLiteral("Later"));
        QVERIFY(acted);
        QVERIFY(!g_staleWaitActed);
    }
};

// Run with BRIX_SUPPORT_PARTED set, through the parts' main: a test object that holds a temporary folder,
// as the upload and full-disk tests do.
class PartedProbe : public QObject {
    Q_OBJECT

private slots:
    void first() { QVERIFY(m_scratch.isValid()); }
    void second() { QVERIFY(m_scratch.isValid()); }

private:
    QTemporaryDir m_scratch;
};

class TestSupport : public QObject {
    Q_OBJECT

private slots:
    // A program run in parts: every row QtTest lists runs in exactly one part, whatever the number of
    // parts, and a part past the last row runs none (where QTest::qExec without names would run them all).
    void testRowsInParts()
    {
        const QString dataTags = QStringLiteral(
            "TestX first\n"
            "TestX second plate 0,2 09:3\n"
            "TestX second tray count\n"
            "TestX third\n"
            "TestX global local __global__ g1\n"
            "TestX global local __global__ g2\n");
        const QStringList all{"first", "second:plate 0,2 09:3", "second:tray count", "third", "global"};
        QCOMPARE(brixtest::testRows(dataTags), all);
        QCOMPARE(brixtest::partRows(all, 1, 1), all);
        for (int parts = 2; parts <= 7; ++parts) {
            QStringList seen;
            for (int part = 1; part <= parts; ++part)
                seen += brixtest::partRows(all, part, parts);
            std::sort(seen.begin(), seen.end());
            QStringList want = all;
            std::sort(want.begin(), want.end());
            QCOMPARE(seen, want);
        }
        QCOMPARE(brixtest::partRows(all, 2, 3), (QStringList{"second:plate 0,2 09:3", "global"}));
        QVERIFY(brixtest::partRows(all, 6, 7).isEmpty());
    }

    // A part lists the program's rows in a process of its own, which QtTest ends with exit(): nothing that
    // process's test object made may stay behind in the temporary folder.
    void partsLeaveNoTemporaryFolders()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QProcess part;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("BRIX_TEST_PART"), QStringLiteral("1/2"));
        env.insert(QStringLiteral("BRIX_SUPPORT_PARTED"), QStringLiteral("1"));
        part.setProcessEnvironment(env);
        part.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(part.waitForFinished(120000));
        QCOMPARE(part.exitStatus(), QProcess::NormalExit);
        QCOMPARE(part.exitCode(), 0);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    void dialogDriverIsBounded_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<int>("failures");
        QTest::addColumn<QStringList>("said");  // lines of the child's report
        QTest::newRow("wrong dialog in front")
            << QStringList{"wrongDialogInFront"} << 1
            << QStringList{"FAIL!  : DriverProbe::wrongDialogInFront() Expected did not come up within 300 ms; "
                           "Other was in front and was cancelled",
                           "test_support.cpp("};
        QTest::newRow("dialog never comes")
            << QStringList{"dialogNeverComes"} << 1
            << QStringList{"FAIL!  : DriverProbe::dialogNeverComes() Expected did not come up within 300 ms"};
        QTest::newRow("file dialog never comes")
            << QStringList{"fileDialogNeverComes"} << 1
            << QStringList{"FAIL!  : DriverProbe::fileDialogNeverComes() a file dialog did not come up within 5000 ms"};
        QTest::newRow("driver notes a wrong dialog") << QStringList{"driverNotesAWrongDialog"} << 0 << QStringList{};
        QTest::newRow("dialog late in a step") << QStringList{"dialogLateInAStep"} << 0 << QStringList{};
        QTest::newRow("wait of an earlier test") << QStringList{"leavesAWaitBehind", "laterTestAnswersItsOwnDialog"}
                                                 << 0 << QStringList{};
    }
    void dialogDriverIsBounded()
    {
        QFETCH(QStringList, functions);
        QFETCH(int, failures);
        QFETCH(QStringList, said);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--probe")} + functions);
        QVERIFY(child.waitForFinished(brixtest::kModalDeadlineMs + 10000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitCode() == failures, qPrintable(out));
        for (const QString& line : said)
            QVERIFY2(out.contains(line), qPrintable(out));
    }

    // The Tab walk finds the traps met in real windows: a control handing its focus to a hidden edit,
    // a grid that keeps Tab among its cells; and passes a window that Tab crosses and wraps.
    void tabWalkFindsTraps_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<QString>("finding");
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("hidden focus proxy") << "proxy" << "Tab stays on";
        QTest::newRow("grid keeps Tab") << "grid" << "walks the cells";
        QTest::newRow("grid with rows walks its cells") << "list" << "walks the cells";
        QTest::newRow("list grid lets Tab go") << "quiet list" << QString();
        QTest::newRow("typing grid walks its cells and lets go") << "typing" << QString();
        QTest::newRow("radio group is one stop") << "radios" << QString();
    }
    void tabWalkFindsTraps()
    {
        QFETCH(QString, trap);
        QFETCH(QString, finding);
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        layout->addWidget(first);
        if (trap == QLatin1String("proxy")) {
            auto* shown = new QPushButton(QStringLiteral("Glyph"), &window);
            auto* hidden = new QLineEdit(&window);
            hidden->hide();
            shown->setFocusProxy(hidden);
            layout->addWidget(shown);
        } else if (trap == QLatin1String("grid")) {
            auto* grid = new QTableView(&window);
            grid->setModel(new QStandardItemModel(2, 2, grid));
            layout->addWidget(grid);
        } else if (trap == QLatin1String("radios")) {
            // Tab reaches one button of a group only, the arrow keys choose inside.
            auto* group = new QWidget(&window);
            auto* row = new QHBoxLayout(group);
            for (const char* text : {"One", "Two", "Three"})
                row->addWidget(new QRadioButton(QString::fromLatin1(text), group));
            group->findChildren<QRadioButton*>().at(1)->setChecked(true);
            layout->addWidget(group);
        } else if (!trap.isEmpty()) {
            // A grid of rows: Tab leaves it unless it is typed row by row.
            auto* grid = new QTableView(&window);
            auto* rows = new QStandardItemModel(3, 2, grid);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c)
                    rows->setItem(r, c, new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)));
            grid->setModel(rows);
            if (trap == QLatin1String("quiet list"))
                grid->setTabKeyNavigation(false);
            else if (trap == QLatin1String("typing"))
                brix::ui::makeTypingGrid(grid);
            grid->setCurrentIndex(rows->index(0, 0));
            layout->addWidget(grid);
        }
        layout->addWidget(new QPushButton(QStringLiteral("Save"), &window));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QStringList found = brixtest::tabWalkProblems(&window, first);
        if (finding.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
            const QStringList back = brixtest::tabWalkProblems(&window, first, brixtest::TabWay::Backwards);
            QVERIFY2(back.isEmpty(), qPrintable(back.join(u'\n')));
        }
        else
            QVERIFY2(found.join(u'\n').contains(finding), qPrintable(found.join(u'\n')));
    }

    // The key walk finds every way a window gives one Alt key to two controls, or a label's key to no
    // field: labels on one letter, a label and a button, a box and a tab, a menu and a button, a key
    // given in code after the window was shown; and passes a window whose keys are each one control's
    // (a hidden control takes no key, a label leading to a field reached through its edit is sound).
    void keyWalkFindsClashes_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("none") << QString() << QStringList{};
        QTest::newRow("three labels on one letter")
            << "copies"
            << QStringList{QStringLiteral("Alt+I: \"Cop&ies\" (lbCopies1) and \"Cop&ies\" (lbCopies2) and \"Cop&ies\" (lbCopies3)")};
        QTest::newRow("a label and a button")
            << "start" << QStringList{QStringLiteral("Alt+T: \"&Titration Table...\" (btTable) and \"Star&t\" (lbStart)")};
        QTest::newRow("a group box, a check box and a tab")
            << "boxes"
            << QStringList{QStringLiteral("Alt+A: \"&All\" (cbAll) and \"&Acid\" (gbAcid) and \"&Ages\" (tabs)")};
        QTest::newRow("a menu and a button")
            << "menu" << QStringList{QStringLiteral("Alt+F: \"&Find\" (btFind) and \"&File\" (bar)")};
        QTest::newRow("a key given after showing")
            << "later" << QStringList{QStringLiteral("Alt+G: \"&Go\" (btLater) and \"&Good\" (lbGood)")};
        QTest::newRow("a label leading to a hidden field")
            << "hidden" << QStringList{QStringLiteral("\"&Hidden\" (lbHidden) leads to hiddenEdit, which is hidden")};
        QTest::newRow("a label leading to a disabled field")
            << "disabled" << QStringList{QStringLiteral("\"&Locked\" (lbLocked) leads to lockedEdit, which is disabled")};
        QTest::newRow("a label disabled with its field") << "greyed" << QStringList{};
        QTest::newRow("a label without a field")
            << "loose" << QStringList{QStringLiteral("\"&Loose\" (lbLoose) has a key but no field")};
    }
    void keyWalkFindsClashes()
    {
        QFETCH(QString, trap);
        QFETCH(QStringList, findings);
        QDialog window;
        window.setObjectName(QStringLiteral("Probe"));
        auto* layout = new QVBoxLayout(&window);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        const auto labelled = [&](const char* name, const char* text, const char* field) {
            auto* edit = new QLineEdit(&window);
            edit->setObjectName(QLatin1String(field));
            auto* label = new QLabel(QString::fromUtf8(text), &window);
            label->setObjectName(QLatin1String(name));
            label->setBuddy(edit);
            form->addRow(label, edit);
            return edit;
        };
        const auto button = [&](const char* name, const char* text) {
            auto* b = new QPushButton(QString::fromUtf8(text), &window);
            b->setObjectName(QLatin1String(name));
            layout->addWidget(b);
            return b;
        };
        labelled("lbGood", "&Good", "good");
        // A field with picker buttons is reached through its edit; a hidden button takes no key.
        button("btHiddenGo", "&Go")->hide();
        QPushButton* later = button("btLater", "Later");
        if (trap == QLatin1String("copies")) {
            for (const char* n : {"1", "2", "3"})
                labelled(qPrintable(QStringLiteral("lbCopies") + QLatin1String(n)), "Cop&ies", qPrintable(QStringLiteral("copies") + QLatin1String(n)));
        } else if (trap == QLatin1String("start")) {
            labelled("lbStart", "Star&t", "start_ph_va");
            button("btTable", "&Titration Table...");
        } else if (trap == QLatin1String("boxes")) {
            auto* box = new QGroupBox(QStringLiteral("&Acid"), &window);
            box->setObjectName(QStringLiteral("gbAcid"));
            auto* inBox = new QVBoxLayout(box);
            auto* all = new QCheckBox(QStringLiteral("&All"), box);
            all->setObjectName(QStringLiteral("cbAll"));
            inBox->addWidget(all);
            layout->addWidget(box);
            auto* tabs = new QTabWidget(&window);
            tabs->tabBar()->setObjectName(QStringLiteral("tabs"));
            tabs->addTab(new QWidget, QStringLiteral("&Ages"));
            tabs->addTab(new QWidget, QStringLiteral("&Names"));
            layout->addWidget(tabs);
        } else if (trap == QLatin1String("menu")) {
            auto* bar = new QMenuBar(&window);
            bar->setObjectName(QStringLiteral("bar"));
            bar->addMenu(QStringLiteral("&File"));
            layout->setMenuBar(bar);
            button("btFind", "&Find");
        } else if (trap == QLatin1String("hidden")) {
            labelled("lbHidden", "&Hidden", "hiddenEdit")->hide();
        } else if (trap == QLatin1String("disabled")) {
            labelled("lbLocked", "&Locked", "lockedEdit")->setEnabled(false);
        } else if (trap == QLatin1String("greyed")) {
            QLineEdit* locked = labelled("lbLocked", "&Locked", "lockedEdit");
            locked->setEnabled(false);
            window.findChild<QLabel*>(QStringLiteral("lbLocked"))->setEnabled(false);
        } else if (trap == QLatin1String("loose")) {
            auto* loose = new QLabel(QStringLiteral("&Loose"), &window);
            loose->setObjectName(QStringLiteral("lbLoose"));
            layout->addWidget(loose);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (trap == QLatin1String("later"))
            later->setText(QStringLiteral("&Go"));
        QWidget* focusBefore = QApplication::focusWidget();
        QCOMPARE(brixtest::mnemonicClashes(&window), findings);
        // The walk pressed every key and moved nothing.
        QCOMPARE(QApplication::focusWidget(), focusBefore);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--probe") == 0) {
        DriverProbe probe;
        QStringList args{QString::fromLocal8Bit(argv[0])};
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return QTest::qExec(&probe, args);
    }
    if (qEnvironmentVariableIsSet("BRIX_SUPPORT_PARTED")) {
        PartedProbe probe;
        return brixtest::execPart(&probe, argc, argv);
    }
    TestSupport tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_support.moc"
