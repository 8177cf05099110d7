#include "common/conndbsrc.h"

#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/ini/inifile.h"
#include "platform/process.h"

#include <QFileInfo>

namespace {

// The database password is never kept in plain; these are the built-in defaults of the two settings
// it is deciphered from, so an installation can move to its own phrase and password.
const char* const kDefaultCipherPhrase = "Brix7:field-sheets&batch-cards/2026!";
const char* const kDefaultCipherText = "kGFQlKT/LyOACnIc/utVl8azE4iofAP6s11FkIGgJZ6gwWq7sGRTquk=";
const char* const kSecuritySection = "BRIXDATABASE";

QString cipherText()
{
    return brix::IniFile(settings_file_name())
        .readString(QLatin1String(kSecuritySection), QStringLiteral("CipherText"), QLatin1String(kDefaultCipherText));
}

}  // namespace

QString settings_file_name()
{
    const QFileInfo program(brix::programFilePath());
    QString name = program.fileName().toLower();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return brix::programFolder() + name + QStringLiteral(".ini");
}

QString local_db_path()
{
    try {
        const QString folder = brix::programFolder();
        const brix::IniFile ini(settings_file_name());
        // A settings file that is there but cannot be read must not send the user to the default
        // database as if nothing had been set.
        if (!ini.canRead())
            return QStringLiteral("./brix7_db.accdb");
        const QString value = ini.readString(QStringLiteral("BRIXMAINFORM"), QStringLiteral("BRIXDBPath"),
                                              folder + QStringLiteral("brix7_db.accdb"));
        const int slash = value.lastIndexOf(QLatin1Char('/'));
        const QString folderPart = value.left(slash + 1);
        if (folderPart.isEmpty() || folderPart == QLatin1String("./"))
            return folder + value.mid(slash + 1).toLower();
        return value;
    } catch (...) {
        return QStringLiteral("./brix7_db.accdb");
    }
}

QString db_cipher_phrase()
{
    return brix::IniFile(settings_file_name())
        .readString(QLatin1String(kSecuritySection), QStringLiteral("CipherPhrase"), QLatin1String(kDefaultCipherPhrase));
}

int access_db_password(QString& password)
{
    password = brix::db::decipherText(db_cipher_phrase(), cipherText());
    return 1;
}

QString access_connection_string(const QString& db_path)
{
    QString password;
    access_db_password(password);
    QString quoted = password;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    const QString result = QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=")
                           + brix::db::quoteConnectionValue(db_path.trimmed())
                           + QStringLiteral(";Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=\"") + quoted
                           + QStringLiteral("\";");
    brix::db::burn(password);
    brix::db::burn(quoted);
    return result;
}

QString yarb_dsn_path()
{
    return (brix::programFolder() + QStringLiteral("YARB.dsn")).trimmed();
}

brix::db::Connection open_db_at(const QString& path)
{
    QString cs = access_connection_string(path.trimmed());
    brix::db::Connection c = brix::db::Connection::open(cs);
    brix::db::burn(cs);
    return c;
}

brix::db::Connection open_local_db()
{
    return open_db_at(local_db_path());
}
