#pragma once
// The national-server settings: the server list read from the Oracle client's tnsnames.ora, and the file
// DSN whose SERVER= and DBQ= lines carry the choice.

#include <QString>
#include <QStringList>

// Text helpers, each on one line of text.
QString text_before_colon(const QString& line);        // before the first ":"
QString text_after_colon(const QString& line);         // after the first ":" up to the next ":"
QString remove_blanks(const QString& line);            // every blank removed
QString text_after_last_equals(const QString& line);   // trimmed, after the last "="
QString text_before_first_equals(const QString& line); // trimmed, up to the first "="

// "server:database" for each entry of the file: a comment line "# DBName = X" names the database of the
// next non-empty line's service. False (and an empty list) when the file cannot be read.
bool parse_tnsnames(const QString& path, QStringList& list);

// The default place of tnsnames.ora: the folder named by TNS_ADMIN, then "tnsnames.ora"; empty when
// TNS_ADMIN is unset or empty.
QString tns_admin_path();

// Writes the server and the database into the DSN's "SERVER=" and "DBQ=" lines (other lines unchanged),
// through "TMP.dsn" in its folder, so that a failure half-way never leaves a half-written DSN. Throws
// std::runtime_error with a message for the user when the DSN is missing or cannot be rewritten.
void rewrite_yarb_dsn(const QString& dsnPath, const QString& server, const QString& database);
