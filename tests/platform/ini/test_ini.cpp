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
