#pragma once
// Text that compares without regard to case for every letter, not only A to Z.
//
// SQLite's own NOCASE collation and LIKE fold ASCII letters only, so "zürich" would neither equal nor
// find "Zürich". Every keyed connection therefore gets its own NOCASE collation and like() functions
// that fold both sides with Unicode simple case folding (the one-to-one mapping: "ß" stays "ß", so
// "straße" does not equal "STRASSE", while "STRAẞE" with the capital sharp s does equal "straße").
// Pure ASCII text takes a fast path that gives exactly what SQLite's own NOCASE and LIKE give.
//
// An index built under SQLite's own NOCASE is ordered for ASCII folding only; the upgrade step that
// says REINDEX NOCASE rebuilds every such index under this order. A program that opens the database
// without these functions (the sqlcipher shell) sees the ASCII order again and must not write to it.

#include <QString>

struct sqlite3;

namespace brix::db {

// Installs the NOCASE collation and like(pattern, text [, escape]) on `db`. When SQLite refuses, the
// handle is closed and DbError names the database at `path`.
void useUnicodeCase(sqlite3* db, const QString& path);

// The collation on two UTF-8 texts: below, at or above zero as `a` sorts before, with or after `b`.
// Texts whose folded characters are the same compare equal; otherwise the first folded character that
// differs decides by its code point, and a text that is a prefix of the other sorts first. A byte that
// is not part of valid UTF-8 counts as a character of its own above every code point.
int compareFolded(const char* a, int aBytes, const char* b, int bBytes);

// LIKE on UTF-8 texts without regard to case: "%" any run of characters, "_" one character, and
// `escape` (0 for none) takes the next character literally. A pattern that ends in its escape
// character matches nothing.
bool likeFolded(const char* pattern, int patternBytes, const char* text, int textBytes, char32_t escape);

}  // namespace brix::db
