#pragma once
// Where the local database is and how it is opened. Compiled into every deliverable.

#include <QString>

// Settings file of the running program: its file name in lower case, an extension dropped, plus ".ini",
// in the program folder (brix7 -> brix7.ini). A library reads its host program's file.
QString settings_file_name();

// The local database path from [BRIXMAINFORM] BRIXDBPath. A value without a folder, or in "./", names a
// file in the program folder (its name in lower case). Never fails: on any error "./brix7_db.accdb".
QString local_db_path();

// "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=<trimmed path>;Jet OLEDB:Engine Type=5;
//  Jet OLEDB:Database Password="<password>";"  — the password deciphered for this one call.
QString access_connection_string(const QString& db_path);

// The pass phrase the password cipher text is deciphered with.
QString db_cipher_phrase();

// The file DSN of the national server, beside the program.
QString yarb_dsn_path();

// Deciphers the database password into `password`; returns 1.
int access_db_password(QString& password);

// Opens the local database the settings name (the calling pattern of every routine).
namespace brix::db { class Connection; }
brix::db::Connection open_local_db();
// Opens the database at `path` with the system's password (a path box's connection test).
brix::db::Connection open_db_at(const QString& path);
