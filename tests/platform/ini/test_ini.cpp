// The settings file: plain text, found without regard to case, other lines kept.

#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using brix::IniFile;

class TestIni : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        return f.fileName();
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void readsWithoutRegardToCase()
    {
        const IniFile ini(write("a.ini", "; comment\r\n[BRIXMAINFORM]\r\nBRIXDBPath= /x/y.accdb \r\n"
                                         "Eq=a=b\r\n[Other]\r\nbrixdbpath=other\r\n"));
        QCOMPARE(ini.readString("brixmainform", "brixdbpath"), QStringLiteral(" /x/y.accdb "));  // raw value
        QCOMPARE(ini.readString("Other", "BRIXDBPATH"), QStringLiteral("other"));
        QCOMPARE(ini.readString("BRIXMAINFORM", "Eq"), QStringLiteral("a=b"));
        QCOMPARE(ini.readString("BRIXMAINFORM", "missing", "def"), QStringLiteral("def"));
        QCOMPARE(ini.readString("Nope", "BRIXDBPath", "def"), QStringLiteral("def"));
        QCOMPARE(IniFile(dir.filePath("none.ini")).readString("A", "B", "def"), QStringLiteral("def"));
        // A settings "file" that cannot be read gives the defaults.
        QDir(dir.path()).mkdir("folder.ini");
        QCOMPARE(IniFile(dir.filePath("folder.ini")).readString("A", "B", "def"), QStringLiteral("def"));
    }

    void writeKeepsEverythingElse()
    {
        const QString path = write("b.ini", "; keep me\n[One]\nA=1\n\n[Two]\nB=2\n");
        const IniFile ini(path);
        ini.writeString("one", "a", "10");      // existing key, other case
        ini.writeString("One", "New", "x y");   // new key in an existing section
        ini.writeString("Three", "C", "");      // new section, empty value
        QCOMPARE(read(path), QByteArray("; keep me\n[One]\nA=10\nNew=x y\n\n[Two]\nB=2\n\n[Three]\nC=\n"));
        QCOMPARE(ini.readString("THREE", "c", "def"), QString());

        const IniFile fresh(dir.filePath("new.ini"));
        fresh.writeString("S", "K", "v");
        QCOMPARE(fresh.readString("S", "K"), QStringLiteral("v"));
    }

    // Settings files are Windows-1252. A write changes the one line it must and leaves every other byte
    // alone: text in 1252, bytes that are no valid text at all, comments, odd spacing, both line ends.
    void writeKeepsOtherLinesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // "Comment=Grüße 25°C" in 1252, and a line with bytes that are invalid UTF-8 (a lone continuation
        // byte, a cut-off sequence, an overlong form, the undefined 1252 byte 0x81).
        const QByteArray grusse("Comment=Gr\xfc\xdf" "e 25\xb0" "C");
        const QByteArray junk("Junk=\x80\xc3(\xe2\x82 \xc0\xaf \x81\xff");
        const QByteArray head = "; Z\xe4hler \x93quoted\x94\r\n[Paths]\r\n" + grusse + "\r\n  odd  =  spacing  \n" + junk
                                + "\r\n";
        QTest::newRow("existing key, CR LF kept")
            << head + "BRIXDBPath=/old.accdb\r\n\r\n[Other]\nX=\xe9\n"
            << "paths" << "brixdbpath" << "/data/Gr\u00fc\u00dfe.accdb"
            << head + "BRIXDBPath=/data/Gr\xfc\xdf" "e.accdb\r\n\r\n[Other]\nX=\xe9\n";
        QTest::newRow("new key takes its neighbour's line end")
            << head + "\r\n[Other]\nX=\xe9\n"
            << "Paths" << "New" << "\u00b5S/cm"
            << head + "New=\xb5S/cm\r\n\r\n[Other]\nX=\xe9\n";
        QTest::newRow("new section after a last line without line end")
            << head + "Last=\xe9"
            << "Added" << "K" << "v"
            << head + "Last=\xe9\r\n\r\n[Added]\r\nK=v\r\n";
        QTest::newRow("key spelt with other spacing keeps it")
            << head << "Paths" << "ODD" << "x"
            << "; Z\xe4hler \x93quoted\x94\r\n[Paths]\r\n" + grusse + "\r\n  odd  =x\n" + junk + "\r\n";
    }
    void writeKeepsOtherLinesByteForByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = write("cp.ini", before);
        const IniFile ini(path);
        ini.writeString(section, key, value);
        QCOMPARE(read(path), after);
        QCOMPARE(ini.readString(section, key), value);
        QCOMPARE(ini.readString("paths", "comment"), QStringLiteral("Gr\u00fc\u00dfe 25\u00b0C"));
        QCOMPARE(ini.readString("Paths", "Junk"), QStringLiteral("\u20ac\u00c3(\u00e2\u201a \u00c0\u00af \u0081\u00ff"));
    }

    void textTheFileCannotHoldIsRefused()
    {
        const QString path = write("d.ini", "[S]\nK=old\n");
        // A character Windows-1252 has no byte for would come back as '?': refused, nothing written.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, IniFile(path).writeString("S", "K", QStringLiteral("/data/\u6e56.accdb")));
        QCOMPARE(read(path), QByteArray("[S]\nK=old\n"));
    }

    // A file an editor saved as UTF-8 announces it with a byte-order mark; it stays UTF-8.
    void fileMarkedUtf8StaysUtf8()
    {
        const QString path = write("e.ini", "\xEF\xBB\xBF[S]\r\nA=Gr\xC3\xBC\xC3\x9F" "e\r\n");
        const IniFile ini(path);
        QCOMPARE(ini.readString("S", "A"), QStringLiteral("Gr\u00fc\u00dfe"));
        ini.writeString("S", "B", QStringLiteral("25\u00b0C"));
        QCOMPARE(read(path), QByteArray("\xEF\xBB\xBF[S]\r\nA=Gr\xC3\xBC\xC3\x9F" "e\r\nB=25\xC2\xB0" "C\r\n"));
    }

    void writeFailuresLeaveTheFileWhole()
    {
        const IniFile ini(dir.filePath("folder2.ini"));
        QDir(dir.path()).mkdir("folder2.ini");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ini.writeString("S", "K", "v"));
        const QString path = write("c.ini", "[S]\nK=old\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, IniFile(path).writeString("S", "K", "two\nlines"));
        QCOMPARE(read(path), QByteArray("[S]\nK=old\n"));
    }
};

QTEST_GUILESS_MAIN(TestIni)
#include "test_ini.moc"
