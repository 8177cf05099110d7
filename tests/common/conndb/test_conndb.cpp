// Where the local database is, how its password is kept, and the national-server settings form.

#include "common/conndbsrc.h"
#include "common/yarbserverform.h"
#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/process.h"
#include "support/brixtest.h"
#include "platform/ui/buttonedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <QtTest>

using namespace brix::db;

namespace {
// The built-in password is compared as cipher text, never in plain: this is its cipher text under the
// tests' own phrase, so a password deciphered wrongly (or from the wrong setting) gives another text.
const QString kOwnPhrase = QStringLiteral("the tests' own phrase");
const QString kBuiltInPasswordUnderOwnPhrase = QStringLiteral("SF9VXwRzjG5RhoXwYEce1ZFTP4/0KBIBHVMBkOe9KMtUvILhr5+JLS0=");
}  // namespace

class TestConnDb : public QObject {
    Q_OBJECT

    static brix::ui::ButtonEdit* edit(QWidget& form, const char* name)
    {
        return form.findChild<brix::ui::ButtonEdit*>(QLatin1String(name));
    }

private slots:
    // A relative value lies below the program folder and keeps its case (Linux names are case-sensitive);
    // only where the earlier rules' lower-case spelling is the file that is there is that file taken.
    void localDbPath_data()
    {
        QTest::addColumn<QString>("ini");       // "<none>": no settings file; "<folder>": one that cannot be read
        QTest::addColumn<QStringList>("files");  // made in the program folder first
        QTest::addColumn<QString>("expected");  // "@" stands for the program folder, "%" for the working folder
        QTest::newRow("no settings file") << "<none>" << QStringList() << "@brix7_db.accdb";
        QTest::newRow("no key") << "[BRIXMAINFORM]\nOther=1\n" << QStringList() << "@brix7_db.accdb";
        QTest::newRow("empty value") << "[BRIXMAINFORM]\nBRIXDBPath=\n" << QStringList() << "@";
        QTest::newRow("bare name") << "[brixmainform]\nbrixdbpath=Field.ACCDB\n" << QStringList{"Field.ACCDB"}
                                   << "@Field.ACCDB";
        QTest::newRow("bare name, no file yet") << "[BRIXMAINFORM]\nBRIXDBPath=Field.ACCDB\n" << QStringList()
                                                << "@Field.ACCDB";
        QTest::newRow("bare name with blanks") << "[BRIXMAINFORM]\nBRIXDBPath=  Field.ACCDB \n"
                                               << QStringList{"Field.ACCDB"} << "@Field.ACCDB";
        QTest::newRow("./ mixed case") << "[BRIXMAINFORM]\nBRIXDBPath=./My_DB.ACCDB\n" << QStringList{"My_DB.ACCDB"}
                                       << "@My_DB.ACCDB";
        QTest::newRow("./ name whose file is lower case") << "[BRIXMAINFORM]\nBRIXDBPath=./My_DB.ACCDB\n"
                                                          << QStringList{"my_db.accdb"} << "@my_db.accdb";
        QTest::newRow("both spellings there") << "[BRIXMAINFORM]\nBRIXDBPath=Field.ACCDB\n"
                                              << QStringList{"field.accdb", "Field.ACCDB"} << "@Field.ACCDB";
        QTest::newRow("other relative folder") << "[BRIXMAINFORM]\nBRIXDBPath=sub/DB.accdb\n" << QStringList{"sub/DB.accdb"}
                                               << "@sub/DB.accdb";
        QTest::newRow("full path keeps case") << "[BRIXMAINFORM]\nBRIXDBPath=/Data/Field/BRIX.accdb\n" << QStringList()
                                              << "/Data/Field/BRIX.accdb";
        QTest::newRow("unreadable settings file") << "<folder>" << QStringList{"brix7_db.accdb"} << "%brix7_db.accdb";
    }
    void localDbPath()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        brixtest::TempProgram program;
        for (const QString& name : files) {
            QDir().mkpath(QFileInfo(program.file(name)).path());
            QFile f(program.file(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (ini == QLatin1String("<folder>"))
            QDir().mkpath(program.iniPath());
        else if (ini != QLatin1String("<none>"))
            program.writeIni(ini);
        expected.replace(QLatin1Char('@'), program.folder());
        expected.replace(QLatin1Char('%'), QDir::currentPath() + QLatin1Char('/'));
        QCOMPARE(local_db_path(), expected);
        // The path box's reading of the same text gives the same file.
        if (ini.contains(QLatin1String("BRIXDBPath="), Qt::CaseInsensitive))
            QCOMPARE(resolve_db_path(ini.section(QLatin1Char('='), 1).section(QLatin1Char('\n'), 0, 0)), expected);
    }

    void settingsFileOfTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("ini");
        QTest::newRow("plain") << "brix7" << "brix7.ini";
        QTest::newRow("upper case") << "BRIX7" << "brix7.ini";
        QTest::newRow("with extension") << "Brix7.exe" << "brix7.ini";
    }
    void settingsFileOfTheProgram()
    {
        QFETCH(QString, program);
        brixtest::TempProgram p(program);
        QTEST(QFileInfo(settings_file_name()).fileName(), "ini");
        QCOMPARE(QFileInfo(settings_file_name()).path() + QLatin1Char('/'), p.folder());
        QCOMPARE(yarb_dsn_path(), p.folder() + QStringLiteral("YARB.dsn"));
    }

    // A program starting removes what killed writes of its settings file and of the known-hosts file left beside
    // them (the settings file's beside where its link leads, the known-hosts file's wherever the settings keep
    // it), and nothing else. Whether a writer is still at work is told by its lock: tests/platform/file.
    void settingsLeftovers_data()
    {
        QTest::addColumn<bool>("linked");        // the settings file is a link to one kept elsewhere
        QTest::addColumn<bool>("hostsElsewhere");  // the settings name a known-hosts file outside the program folder
        QTest::newRow("beside the program") << false << false;
        QTest::newRow("settings linked in, known hosts kept elsewhere") << true << true;
    }
    void settingsLeftovers()
    {
        QFETCH(bool, linked);
        QFETCH(bool, hostsElsewhere);
        brixtest::TempProgram program;
        QTemporaryDir elsewhere;
        const QString hosts = hostsElsewhere ? elsewhere.filePath(QStringLiteral("keys/servers")) : program.file(QStringLiteral("yarb_known_hosts"));
        const QString ini = QStringLiteral("[SolvaneDataPump]\n") + (hostsElsewhere ? QStringLiteral("YarbKnownHosts=") + hosts + QLatin1Char('\n') : QString());
        if (linked) {
            QFile real(elsewhere.filePath(QStringLiteral("shared.ini")));
            QVERIFY(real.open(QIODevice::WriteOnly));
            real.write(ini.toLatin1());
            real.close();
            QVERIFY(QFile::link(real.fileName(), program.iniPath()));
        } else {
            program.writeIni(ini);
        }
        QCOMPARE(yarb_known_hosts_path(), hosts);
        QVERIFY(QDir().mkpath(QFileInfo(hosts).path()));
        const QString settingsFolder = linked ? elsewhere.path() + QLatin1Char('/') : program.folder();
        const QString settingsName = linked ? QStringLiteral("shared.ini") : QStringLiteral("brix7.ini");
        const QString hostsFolder = QFileInfo(hosts).path() + QLatin1Char('/');
        const QStringList gone{settingsFolder + QLatin1Char('.') + settingsName + QStringLiteral(".0123abcd.tmp"),
                               hostsFolder + QLatin1Char('.') + QFileInfo(hosts).fileName() + QStringLiteral(".89abcdef.tmp")};
        const QStringList stay{settingsFolder + QLatin1Char('.') + settingsName + QStringLiteral(".bak"),
                               settingsFolder + QStringLiteral(".other.ini.0123abcd.tmp"),
                               hostsFolder + QLatin1Char('.') + QFileInfo(hosts).fileName() + QStringLiteral(".89abcdef.tmp.keep")};
        for (const QString& path : gone + stay) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
        }

        remove_settings_leftovers();

        for (const QString& path : gone)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString& path : stay)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QVERIFY(QFileInfo(program.iniPath()).isSymLink() == linked);
    }

    // Known answers: the RC4 and SHA-1 vectors everyone publishes, and our own stored cipher text.
    void cipherKnownAnswers()
    {
        QCOMPARE(rc4("Key", "Plaintext").toHex(), QByteArray("bbf316e8d940af0ad3"));
        QCOMPARE(rc4("Wiki", "pedia").toHex(), QByteArray("1021bf0420"));
        QCOMPARE(rc4("Secret", "Attack at dawn").toHex(), QByteArray("45a01f645fc35b383552544b9bf5"));
        QCOMPARE(sha1Digest("abc").toHex(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));

        brixtest::TempProgram program;
        QCOMPARE(db_cipher_phrase().size(), 36);
        QString pw;
        QCOMPARE(access_db_password(pw), 1);
        QCOMPARE(encipherText(kOwnPhrase, pw), kBuiltInPasswordUnderOwnPhrase);
        QCOMPARE(encipherText(db_cipher_phrase(), pw).size(), 56);
        const QString odd = encipherText(QStringLiteral("phrase"), QStringLiteral("Grüße\"x"));
        QCOMPARE(encipherText(QStringLiteral("phrase"), decipherText(QStringLiteral("phrase"), odd)), odd);
        QCOMPARE(decipherText(QStringLiteral("phrase"), QStringLiteral("not Base64!")), QString());
    }

    // The phrase and cipher text are settings whose defaults are the built-in values.
    void cipherFromSettings()
    {
        brixtest::TempProgram program;
        const QString text = encipherText(QStringLiteral("another phrase"), QStringLiteral("pa\"ss;word"));
        program.writeIni(QStringLiteral("[BRIXDATABASE]\nCipherPhrase=another phrase\nCipherText=%1\n").arg(text));
        QString pw;
        access_db_password(pw);
        QCOMPARE(encipherText(QStringLiteral("another phrase"), pw), text);
        // The password survives the connection string, quotes and semicolons included.
        QCOMPARE(encipherText(QStringLiteral("another phrase"),
                              ConnectionString::parse(access_connection_string(QStringLiteral("/x.db"))).password),
                 text);
    }

    void connectionString()
    {
        brixtest::TempProgram program;
        const QString cs = access_connection_string(QStringLiteral("  /data/brix7_db.accdb  "));
        QVERIFY(cs.startsWith(QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/brix7_db.accdb;"
                                             "Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=\"")));
        QVERIFY(cs.endsWith(QStringLiteral("\";")));
        QCOMPARE(encipherText(kOwnPhrase, ConnectionString::parse(cs).password), kBuiltInPasswordUnderOwnPhrase);
        QCOMPARE(ConnectionString::parse(access_connection_string(QStringLiteral("/a;b/x.db"))).dataSource,
                 QStringLiteral("/a;b/x.db"));
    }

    void openLocalDb()
    {
        brixtest::TempProgram program;
        QVERIFY_THROWS_EXCEPTION(DbError, open_local_db());  // no database yet, and none made by opening
        QVERIFY(!QFile::exists(program.dbPath()));
        QVERIFY(program.makeDatabase());
        QVERIFY(open_local_db().tableExists(QStringLiteral("configure")));
    }

    void serverForm()
    {
        brixtest::TempProgram program;
        program.writeIni(QStringLiteral("[SolvaneDataPump]\nYarbServerName=natsrv\nYarbDBName=yarbdb\n"));
        Tyarbserverform f;
        f.show();
        QCOMPARE(edit(f, "Server")->text(), QStringLiteral("natsrv"));
        QCOMPARE(edit(f, "userID")->text(), QString());
        QVERIFY(f.findChild<QLineEdit*>("passwd")->hasFocus() || QApplication::focusWidget() == nullptr);
        QCOMPARE(f.ingres_connection_string(),
                 QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER=Ingres; "
                                "SERVER=natsrv;DATABASE=yarbdb;SERVERTYPE=INGRES;GROUP=yarb_select\""));

        // Neither the close box nor Escape closes it before OK.
        f.close();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(f.isVisible());

        edit(f, "Server")->setText(QStringLiteral(" srv2 "));
        edit(f, "yarbDB")->setText(QStringLiteral(" db2 "));
        edit(f, "userID")->setText(QStringLiteral("me"));
        f.findChild<QLineEdit*>("passwd")->setText(QStringLiteral("secret-typed"));
        QTest::mouseClick(f.findChild<QPushButton*>("btClose"), Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const QString ini = program.readIni();
        QVERIFY2(ini.contains(QStringLiteral("YarbServerName= srv2 \n")), qPrintable(ini));  // untrimmed
        QVERIFY(ini.contains(QStringLiteral("YarbDBName=db2\n")));                         // trimmed
        QVERIFY(ini.contains(QStringLiteral("YarbUserId=me\n")));
        QVERIFY(!ini.contains(QStringLiteral("secret-typed")));
    }
};

QTEST_MAIN(TestConnDb)
#include "test_conndb.moc"
