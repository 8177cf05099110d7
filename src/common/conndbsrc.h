#pragma once
// Where the local database is and how it is opened. Compiled into every deliverable.

#include <QString>

// Settings file of the running program: its file name in lower case, an extension dropped, plus ".ini",
// in the program folder (brix7 -> brix7.ini). A library reads its host program's file.
QString settings_file_name();

// The one reading of a database path, shared by every path box's connection test, the saved setting and
// local_db_path, so that what a lamp shows connected is what the modules open: the text trimmed; a path
// that does not start with "/" lies below the program folder ("Field.ACCDB", "./Field.ACCDB",
// "sub/Field.ACCDB"), never below the working folder; the case is kept. A bare name or a "./" name that
// names no file, while the same name in lower case does, gives that file: the earlier Windows release
// opened such names in lower case, and settings saved under its rules rely on it.
QString resolve_db_path(const QString& path);

// The local database path from [BRIXMAINFORM] BRIXDBPath, through resolve_db_path; default the program
// folder's "brix7_db.accdb". Never fails: when the settings file cannot be read, "brix7_db.accdb" in the
// working folder (the earlier Windows release's ".\brix7_db.accdb"), as a full path, so that a settings
// file that cannot be read never sends the user to the default database as if nothing had been set.
QString local_db_path();

// Saves the database path a path box holds, as typed (not trimmed), to [BRIXMAINFORM] BRIXDBPath of the
// program's settings file; it is read back through resolve_db_path. Throws std::runtime_error when it
// cannot be saved.
void set_local_db_path(const QString& path);

// "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=<trimmed path>;Jet OLEDB:Engine Type=5;
//  Jet OLEDB:Database Password="<password>";"  — the password deciphered for this one call.
QString access_connection_string(const QString& db_path);

// The pass phrase the password cipher text is deciphered with.
QString db_cipher_phrase();

// The file DSN of the national server, beside the program.
QString yarb_dsn_path();

// The file of the national server's known keys: [SolvaneDataPump] YarbKnownHosts of the settings file, by
// default "yarb_known_hosts" beside the program.
QString yarb_known_hosts_path();

// Removes what writes of the settings file and the known-hosts file left behind when their program was
// killed part-way (their temporary files), once no live program can still be writing them. Called as a
// program starts; never fails.
void remove_settings_leftovers();

// Deciphers the database password into `password`; returns 1.
int access_db_password(QString& password);

// Opens the local database the settings name (the calling pattern of every routine).
namespace brix::db { class Connection; }
brix::db::Connection open_local_db();
// Opens the database at resolve_db_path(`path`) with the system's password (a path box's connection test).
brix::db::Connection open_db_at(const QString& path);
