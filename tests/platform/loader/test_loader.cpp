// Loading libraries by the name the caller spells, and what crosses an entry.

#include "platform/loader/library.h"
#include "platform/ui/modalguard.h"
#include "support/brixtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <QtTest>

#include <memory>

using brix::EDLLLoadError;
using brix::Library;

class TestLoader : public QObject {
    Q_OBJECT

    std::unique_ptr<brixtest::TempProgram> m_program;

private slots:
    // Plainmod ships with nothing: it is put into a program folder of the test's own.
    void initTestCase()
    {
        // Every later test loads Plainmod by name from this private program folder, so installing
        // it must succeed first.
        m_program = std::make_unique<brixtest::TempProgram>();
        QVERIFY(m_program->installTestLibraries({QStringLiteral("Plainmod")}));
    }
    void cleanupTestCase() { m_program.reset(); }

    // Suffix and case must not matter: all three spellings reach the same library, which sits in
    // the folder as Plainmod.so.
    void namesAsCallersSpellThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("with .dll") << "Plainmod.dll";
        QTest::newRow("upper case") << "PLAINMOD.DLL";
        QTest::newRow("bare") << "plainmod";
    }
    void namesAsCallersSpellThem()
    {
        QFETCH(QString, name);
        Library lib(name, QStringLiteral("Unable to Load Plainmod DLL"));
        auto dbl = lib.entry<int (*)(int*)>("plain_double");
        QVERIFY(dbl);
        int v = 21;
        // plain_double doubles through the pointer and returns -1, so 21 becomes 42.
        QCOMPARE(dbl(&v), -1);
        QCOMPARE(v, 42);
        auto text = lib.entry<int (*)(const QString&, QString&)>("plain_text");
        QString out;
        // The non-ASCII character checks that a QString crosses the entry both ways intact.
        text(QStringLiteral("héllo"), out);
        QCOMPARE(out, QStringLiteral("plain got 'héllo'"));
    }

    void missingEntryAndLibrary()
    {
        Library lib(QStringLiteral("Plainmod.dll"), QStringLiteral("x"));
        // symbol answers null for an absent entry, whereas the constructor throws for an absent
        // library.
        QVERIFY(!lib.symbol("no_such_entry"));
        QVERIFY(!lib.symbol("plain_hidden"));  // only the extern "C" entries are visible

        // A path, even one to a library that is there, reaches outside the program folder.
        const QString roundabout = QStringLiteral("../%1/Plainmod").arg(QDir(m_program->folder()).dirName());
        // The roundabout path leads back into the program folder to this existing file, so its
        // refusal comes from being a path, not from a missing library.
        QVERIFY(QFile::exists(m_program->file(QStringLiteral("Plainmod.so"))));
        // A missing name, a relative path and an empty name must each throw EDLLLoadError.
        for (const QString& name : {QStringLiteral("NoSuchLibrary.dll"), roundabout, QStringLiteral("")}) {
            try {
                Library missing(name, QStringLiteral("Unable to Load  TessvikDLL"));
                QFAIL("loaded a library that must not load");
            } catch (const EDLLLoadError& e) {
                QCOMPARE(e.message(), QStringLiteral("Unable to Load  TessvikDLL"));  // the caller's text, exactly
                // Besides the caller's message, the error must still carry a reason of its own.
                QVERIFY(!e.cause().isEmpty());
            }
        }
    }

    void noExceptionCrossesAnEntry()
    {
        brixtest::MessageRecorder boxes;
        Library lib(QStringLiteral("Plainmod"), QStringLiteral("x"));
        // guardEntry catches the throw inside the library and returns its first argument, 0, in
        // its place.
        QCOMPARE(lib.entry<int (*)()>("plain_throws")(), 0);
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("plain failed inside")});
    }

    void hiddenWhileCalledShownAfterAFailure()
    {
        QWidget form;
        form.show();
        bool hiddenDuringCall = false;
        try {
            // The Library constructor below throws, so the guard's destructor runs while the
            // exception unwinds and must show the form again.
            brix::ui::HideWhileModal guard(&form);
            hiddenDuringCall = !form.isVisible();
            Library lib(QStringLiteral("Nope.dll"), QStringLiteral("Unable to Load Nope"));
        } catch (const EDLLLoadError&) {
        }
        // Checked after the catch: hidden while the guard lived, visible again once the exception
        // left its scope.
        QVERIFY(hiddenDuringCall);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestLoader)
#include "test_loader.moc"
