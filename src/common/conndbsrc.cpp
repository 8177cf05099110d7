/*
 * Finds the program's settings file and the local database, turns a typed database path into the
 * file the modules open, and builds the ACE connection string with a password deciphered from two
 * settings. The password is held in plain only inside access_connection_string and open_db_at,
 * which burn their copies once the string is built or the connection opened. Every reading of a
 * database path goes through resolve_db_path, whether it comes from local_db_path or from a path
 * box's test.
 */
#include "common/conndbsrc.h"

#include "platform/db/database.h"
#include "platform/db/passwordcipher.h"
#include "platform/file/wholefile.h"
#include "platform/ini/inifile.h"
#include "platform/logging.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The database password is never kept in plain; these are the built-in defaults of the two settings
// it is deciphered from, so an installation can move to its own phrase and password.
const char* const kDefaultCipherPhrase = "Brix7:field-sheets&batch-cards/2026!";
const char* const kDefaultCipherText = "kGFQlKT/LyOACnIc/utVl8azE4iofAP6s11FkIGgJZ6gwWq7sGRTquk=";
const char* const kSecuritySection = "BRIXDATABASE";

// The setting is read from the settings file on every call, so a changed cipher text is used on
// the next connection without a restart.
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
    // Only a dot after the first character ends the name, so "Brix7.EXE" gives "brix7.ini" while a
    // name such as ".brix" is kept whole and gives ".brix.ini".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return brix::programFolder() + name + QStringLiteral(".ini");
}

QString resolve_db_path(const QString& path)
{
    const QString text = path.trimmed();
    if (text.startsWith(QLatin1Char('/')))
        return text;
    const QString folder = brix::programFolder();
    // For a bare name slash is -1, so folderPart is empty and name is the whole text.
    // "sub/Field.ACCDB" has folderPart "sub/" and is cleaned below the program folder.
    // "./Field.ACCDB" falls through with name "Field.ACCDB".
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    const QString folderPart = text.left(slash + 1);
    if (!folderPart.isEmpty() && folderPart != QLatin1String("./"))
        return QDir::cleanPath(folder + text);
    const QString name = text.mid(slash + 1);
    const QString kept = folder + name;
    const QString lower = folder + name.toLower();
    // The lower-case name is taken only when the name as typed is missing and the lower-case one
    // exists. Otherwise the typed case is returned, even for a file that does not exist.
    if (lower != kept && !QFileInfo::exists(kept) && QFileInfo::exists(lower))
        return lower;
    return kept;
}

QString local_db_path()
{
    const QString unreadable = QDir::current().absoluteFilePath(QStringLiteral("brix7_db.accdb"));
    try {
        const brix::IniFile ini(settings_file_name());
        // An unreadable file and any exception both give the working-folder path, never the
        // program-folder default.
        if (!ini.canRead())
            return unreadable;
        return resolve_db_path(ini.readString(QStringLiteral("BRIXMAINFORM"), QStringLiteral("BRIXDBPath"),
                                              brix::programFolder() + QStringLiteral("brix7_db.accdb")));
    } catch (...) {
        qCWarning(brix::log::common()) << "database path setting not read:" << brix::log::currentExceptionText();
        return unreadable;
    }
}

void set_local_db_path(const QString& path)
{
    brix::IniFile(settings_file_name()).writeString(QStringLiteral("BRIXMAINFORM"), QStringLiteral("BRIXDBPath"), path);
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
    // Each double quote is doubled so the password stays one quoted value: a"b is written as a""b.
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

QString yarb_known_hosts_path()
{
    // The login box's section: the server's keys are kept with the rest of what reaches it.
    return brix::IniFile(settings_file_name())
        .readString(QStringLiteral("SolvaneDataPump"), QStringLiteral("YarbKnownHosts"),
                    brix::programFolder() + QStringLiteral("yarb_known_hosts"));
}

void remove_settings_leftovers()
{
    // Written through their links, as every write of them is.
    brix::file::removeLeftovers(settings_file_name(), brix::file::AtLink::WriteTarget);
    brix::file::removeLeftovers(yarb_known_hosts_path(), brix::file::AtLink::WriteTarget);
}

brix::db::Connection open_db_at(const QString& path)
{
    QString cs = access_connection_string(resolve_db_path(path));
    brix::db::Connection c = brix::db::Connection::open(cs);
    brix::db::burn(cs);
    return c;
}

brix::db::Connection open_local_db()
{
    return open_db_at(local_db_path());
}
