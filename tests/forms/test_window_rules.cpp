// Where windows open, which stay above the others, the captions they carry and what their password
// fields show. Every window is opened the way its callers open it: through its library's entry, or
// through the program's own form.

#include "aboutformsrc.h"
#include "brix7mainformsrc.h"
#include "vastmereformsrc.h"

#include "common/entries/Ferrilow.h"
#include "common/entries/Lirrow.h"
#include "common/entries/Pennick.h"
#include "common/entries/Torvick.h"
#include "common/entries/Ulveston.h"
#include "common/entries/qel.h"
#include "common/getcodesrc.h"
#include "common/pickdateform.h"
#include "common/yarbserverform.h"
#include "platform/db/database.h"
#include "platform/loader/library.h"
#include "platform/ui/buttonedit.h"
#include "support/brixtest.h"
#include "support/launcher.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include "formentries.h"

#include <QtTest>

#include <functional>
#include <memory>

using formtest::call;

namespace {

using Play = std::function<void()>;

// Ends a window whatever its own rules for leaving are: what is checked here is where and how it opened.
void end(QWidget* w)
{
    if (auto* dlg = qobject_cast<QDialog*>(w))
        dlg->done(QDialog::Rejected);
    else
        w->close();
}

// `act` on the next modal window `matches` accepts.
void onNext(const QString& what, std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> act)
{
    brixtest::ModalWait wait;
    wait.what = what;
    wait.matches = std::move(matches);
    wait.act = std::move(act);
    brixtest::waitForModal(std::move(wait));
}

void onNextBox(std::function<void(QMessageBox*)> act)
{
    onNext(QStringLiteral("a message box"), [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
           [act = std::move(act)](QWidget* w) { act(static_cast<QMessageBox*>(w)); });
}

void onNextFileDialog(std::function<void(QFileDialog*)> act)
{
    onNext(QStringLiteral("a file dialog"), [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
           [act = std::move(act)](QWidget* w) { act(static_cast<QFileDialog*>(w)); });
}

void press(QMessageBox* box, QMessageBox::StandardButton which)
{
    if (QAbstractButton* b = box->button(which))
        b->click();
    else
        box->done(QMessageBox::Cancel);
}

template <typename T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qWarning("%s has no %s", qPrintable(w->objectName()), name);
    return c;
}

void click(QWidget* w, const char* button)
{
    if (auto* b = child<QPushButton>(w, button))
        b->click();
}

using Launcher = brixtest::ShownLauncher;

// What the password field of `w` shows once "s3cret" is typed into it.
QString typedPassword(QWidget* w)
{
    auto* passwd = child<QLineEdit>(w, "passwd");
    if (!passwd)
        return QStringLiteral("(no field)");
    if (passwd->echoMode() != QLineEdit::Password)
        return QStringLiteral("(not masked)");
    passwd->setFocus();
    QTest::keyClicks(passwd, QStringLiteral("s3cret"));
    brixtest::keepShot(w, QStringLiteral("password-") + w->objectName());
    return passwd->displayText();
}

// Whether the window carries the flag that keeps it above other windows, as Qt and the window system see it.
bool staysOnTop(const QWidget* w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           && (!w->windowHandle() || w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Whether `w` stands above `top`: it stays on top itself, or the window system keeps it above `top` as a
// window that belongs to it.
bool opensAbove(const QWidget* w, const QWidget* top)
{
    if (staysOnTop(w))
        return true;
    for (const QWindow* t = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; t; t = t->transientParent())
        if (t == top->windowHandle())
            return true;
    return false;
}

// What the stacking test saw: the windows that must stay on top and do not, the windows opened while one
// of them showed, those of them that may open under it, and windows kept on top that should not be.
struct Stacking {
    QStringList notOnTop, opened, under, keptOnTopWrongly;

    void topmost(QWidget* w, const QString& name)
    {
        if (!staysOnTop(w))
            notOnTop << name;
    }
    void opensOver(QWidget* top, QWidget* w, const QString& name)
    {
        opened << name;
        brixtest::keepShot(w, QStringLiteral("stacking-") + name);
        if (!opensAbove(w, top))
            under << name;
    }
    void opensWhileHidden(QWidget* w, const QString& name)
    {
        opened << name;
        if (staysOnTop(w))
            keptOnTopWrongly << name;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Play)
Q_DECLARE_METATYPE(std::function<void(Stacking&)>)
Q_DECLARE_METATYPE(std::function<QString()>)

class TestWindowRules : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;

private slots:
    void initTestCase()
    {
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->makeDatabase());
        // The print library is a stand-in that prints nothing and says it printed.
        QVERIFY(m_program->installTestLibraries({}));
        QFile::remove(m_program->file(QStringLiteral("Pelmora.so")));
        QVERIFY(QFile::link(QStringLiteral(BRIX_TEST_LIB_DIR "/tvstub_Pelmora.so"), m_program->file(QStringLiteral("Pelmora.so"))));
    }

    void cleanupTestCase() { m_program.reset(); }

    void cleanup() { brix::db::closeAllConnections(); }

    // These windows open in the middle of the screen, whichever window called them: here the caller
    // stands in the screen's top-left corner, where a window placed over its caller would open.
    void opensCentredOnTheScreen_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Play>("open");
        const QString batch = m_program->folder();
        QTest::newRow("quick-list picker") << "Tgetcodesform" << Play([] {
            QString codes;
            get_codes(QStringLiteral("weather_sky"), codes);
        });
        QTest::newRow("about box") << "Taboutform" << Play([] {
            Launcher l;
            l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
        });
        QTest::newRow("control form") << "Tmainform" << Play([] { brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol"); });
        QTest::newRow("print dialog") << "Tprintform" << Play([] {
            brixtest::onModal(QStringLiteral("Tmainform"), [](QWidget* control) {
                click(control, "btPrintALL");
                end(control);
            });
            brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol");
        });
        QTest::newRow("lot list") << "Tselectlotsform" << Play([] {
            int lot = 0;
            call<get_lot_t>("Lirrow.dll", "get_lot", QString(), QString(), &lot);
        });
        QTest::newRow("lot entry") << "TaddBASEform" << Play([] {
            int lot = 0;
            call<add_lot_num_t>("qel_base.dll", "add_lot_num", &lot);
        });
        QTest::newRow("inflection-point titration") << "TIETitrationform" << Play([] {
            QString titration, phCarb, phBicarb, volCarb, volBicarb, phStart, phEnd;
            call<IEtitration_6_t>("Torvick.dll", "IEtitration_6", titration, phCarb, phBicarb, volCarb, volBicarb,
                                  phStart, phEnd, QStringLiteral("20"), QStringLiteral("100"));
        });
        QTest::newRow("Gran titration") << "Tgrantitrationform" << Play([] {
            QString titration, sampleVol, unused, volBicarb, phStart, phEnd, titrator;
            int carb = 0, bicarb = 0;
            call<grantitration_t>("Ulveston.dll", "grantitration", titration, sampleVol, unused, volBicarb, phStart,
                                  phEnd, &carb, &bicarb, titrator);
        });
        QTest::newRow("YARB LOGIN") << "Tloginbox" << Play([batch] {
            call<XFERQWBATCH2Yarb_t>("Ferrilow.dll", "XFERQWBATCH2Yarb", 0, batch);
        });
    }
    void opensCentredOnTheScreen()
    {
        QFETCH(QString, form);
        QFETCH(Play, open);
        QWidget caller;
        caller.setWindowTitle(QStringLiteral("caller"));
        caller.setGeometry(20, 40, 420, 300);
        caller.show();
        QApplication::setActiveWindow(&caller);
        QVERIFY(QTest::qWaitForWindowActive(&caller));

        bool seen = false;
        QRect frame, area;
        brixtest::onModal(form, [&](QWidget* w) {
            seen = true;
            frame = w->frameGeometry();
            area = (w->screen() ? w->screen() : QGuiApplication::primaryScreen())->availableGeometry();
            brixtest::keepShot(w, QStringLiteral("centred-") + form);
            end(w);
        });
        open();
        QVERIFY2(seen, qPrintable(form + QStringLiteral(" did not open")));
        const QPoint off = frame.center() - area.center();
        QVERIFY2(off.manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1 opens at %2,%3 %4x%5, its middle %6,%7 off the middle of the screen's %8x%9")
                                .arg(form).arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                .arg(off.x()).arg(off.y()).arg(area.width()).arg(area.height())));
    }

    // The launcher and the print dialog stay above every other window, and every box and chooser opened
    // while one of them shows opens above it. A module the launcher calls runs while the launcher is
    // hidden: its windows are not kept above the others.
    void keptAboveTheOtherWindows_data()
    {
        QTest::addColumn<std::function<void(Stacking&)>>("play");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("launcher") << std::function<void(Stacking&)>([](Stacking& s) {
            Launcher l;
            s.topmost(&l.form, QStringLiteral("launcher"));
            auto* path = l.form.findChild<brix::ui::ButtonEdit*>(QStringLiteral("BRIXdbpath"));
            QVERIFY(path);
            onNextFileDialog([&](QFileDialog* chooser) {
                s.opensOver(&l.form, chooser, QStringLiteral("path chooser"));
                chooser->reject();
            });
            QTest::mouseClick(path->button(0), Qt::LeftButton);
            // A typed path not yet saved is asked about before anything else runs (here the about box,
            // which the launcher hides itself for).
            QTest::keyClicks(path->lineEdit(), QStringLiteral("x"));
            onNextBox([&](QMessageBox* box) {
                s.opensOver(&l.form, box, box->text());
                brixtest::onModal(QStringLiteral("Taboutform"), [](QWidget* about) { end(about); });
                press(box, QMessageBox::Yes);
            });
            l.form.findChild<QAction*>(QStringLiteral("About1"))->trigger();
            // The module's window, while the launcher is hidden for the call.
            auto* qw = l.form.findChild<QPushButton*>(QStringLiteral("btQW"));
            QVERIFY(qw);
            QTRY_VERIFY(qw->isEnabled());
            brixtest::onModal(QStringLiteral("Tmainform"), [&](QWidget* control) {
                s.opensWhileHidden(control, QStringLiteral("control form"));
                end(control);
            });
            qw->click();
        }) << QStringList{"path chooser", "Cancel Changes?", "control form"};

        QTest::newRow("print dialog") << std::function<void(Stacking&)>([](Stacking& s) {
            const QString existing = QDir(QDir::tempPath()).filePath(QStringLiteral("brix-window-rules-forms.pdf"));
            brixtest::onModal(QStringLiteral("Tmainform"), [&](QWidget* control) {
                brixtest::onModal(QStringLiteral("Tprintform"), [&](QWidget* print) {
                    s.topmost(print, QStringLiteral("print dialog"));
                    // A copies text that is no number is refused with a box.
                    child<QCheckBox>(print, "cbasrprint")->setChecked(false);
                    child<QLineEdit>(print, "fnscopies")->setText(QStringLiteral("abc"));
                    onNextBox([&](QMessageBox* box) {
                        s.opensOver(print, box, QStringLiteral("copies refused"));
                        press(box, QMessageBox::Ok);
                    });
                    click(print, "btALLPRINT");
                    child<QLineEdit>(print, "fnscopies")->setText(QStringLiteral("1"));
                    // Printed into a PDF file: its chooser, the question before an existing file is
                    // replaced, and the word where the job went.
                    auto* printers = child<QComboBox>(print, "ovcprinter");
                    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF file")));
                    onNextFileDialog([&](QFileDialog* chooser) {
                        s.opensOver(print, chooser, QStringLiteral("PDF file chooser"));
                        chooser->reject();
                    });
                    click(print, "btPdfBrowse");
                    QFile file(existing);
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    file.close();
                    child<QLineEdit>(print, "pdfPath")->setText(existing);
                    onNextBox([&](QMessageBox* question) {
                        s.opensOver(print, question, QStringLiteral("Replace it?"));
                        onNextBox([&](QMessageBox* done) {
                            s.opensOver(print, done, done->text().section(QLatin1Char(':'), 0, 0) + QLatin1Char(':'));
                            press(done, QMessageBox::Ok);
                        });
                        press(question, QMessageBox::Yes);
                    });
                    click(print, "btALLPRINT");
                    if (print->isVisible())
                        end(print);
                });
                click(control, "btPrintALL");
                end(control);
            });
            brixtest::callEntry(QStringLiteral("Tessvik.dll"), "qwcontrol");
            QFile::remove(existing);
        }) << QStringList{"copies refused", "PDF file chooser", "Replace it?", "Job written to PDF file:"};
    }
    void keptAboveTheOtherWindows()
    {
        QFETCH(std::function<void(Stacking&)>, play);
        QFETCH(QStringList, opened);
        Stacking s;
        play(s);
        QCOMPARE(s.opened, opened);
        QVERIFY2(s.notOnTop.isEmpty(), qPrintable(QStringLiteral("not kept on top: ") + s.notOnTop.join(QStringLiteral(", "))));
        QVERIFY2(s.under.isEmpty(), qPrintable(QStringLiteral("may open under it: ") + s.under.join(QStringLiteral(", "))));
        QVERIFY2(s.keptOnTopWrongly.isEmpty(),
                 qPrintable(QStringLiteral("kept on top while the launcher is hidden: ") + s.keptOnTopWrongly.join(QStringLiteral(", "))));
    }

    // The captions of windows whose titles are their form names.
    void captions_data()
    {
        QTest::addColumn<std::function<QString()>>("shown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("emptying tool") << std::function<QString()>([] {
            TForm3 form;
            return form.windowTitle();
        }) << "Form3";
        QTest::newRow("date picker") << std::function<QString()>([] {
            TPickdateform form;
            return form.windowTitle();
        }) << "Pickdateform";
        QTest::newRow("probe editor") << std::function<QString()>([] {
            QString title = QStringLiteral("(not opened)");
            brixtest::onModal(QStringLiteral("Tselectprobeform"), [&](QWidget* list) {
                brixtest::onModal(QStringLiteral("TEditProbeForm"), [&](QWidget* editor) {
                    title = editor->windowTitle();
                    end(editor);
                });
                click(list, "btNEW");
                end(list);
            });
            int probe = 0;
            call<get_meter_probe_t>("Pennick.dll", "get_meter_probe", 0, &probe);
            return title;
        }) << "EditProbeForm";
    }
    void captions()
    {
        QFETCH(std::function<QString()>, shown);
        QFETCH(QString, caption);
        QCOMPARE(shown(), caption);
    }

    // The password fields that show each typed character as "#", never the text: the national-server
    // settings and the upload's login box.
    void passwordsShownAsHashes_data()
    {
        QTest::addColumn<std::function<QString()>>("shown");
        const QString batch = m_program->folder();
        QTest::newRow("national-server settings") << std::function<QString()>([] {
            Tyarbserverform form;
            form.show();
            return typedPassword(&form);
        });
        QTest::newRow("YARB LOGIN") << std::function<QString()>([batch] {
            QString shown = QStringLiteral("(not opened)");
            brixtest::onModal(QStringLiteral("Tloginbox"), [&](QWidget* login) {
                shown = typedPassword(login);
                end(login);
            });
            call<XFERQWBATCH2Yarb_t>("Ferrilow.dll", "XFERQWBATCH2Yarb", 0, batch);
            return shown;
        });
    }
    void passwordsShownAsHashes()
    {
        QFETCH(std::function<QString()>, shown);
        QCOMPARE(shown(), QStringLiteral("######"));
    }
};

QTEST_MAIN(TestWindowRules)
#include "test_window_rules.moc"
