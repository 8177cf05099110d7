#pragma once
// Single-byte files (batch files, cards, load reports, titration imports) are Windows-1252.

#include <QByteArray>
#include <QString>

#include <optional>

namespace brix::text {

// Characters that Windows-1252 cannot hold become '?'; *lossless tells whether any did.
QByteArray toCp1252(const QString& text, bool* lossless = nullptr);
QString fromCp1252(const QByteArray& bytes);

// The national files (batch files, level cards, load reports) carry one text per TAB-separated field or
// fixed-width column: a control character there splits or shifts a record, and a character Windows-1252
// has no byte for would arrive as '?'. firstUnfitChar() gives the first code point of `text` that is either
// (C0 controls, DEL, C1 controls, anything without a Windows-1252 byte), or nothing when every one fits.
std::optional<char32_t> firstUnfitChar(const QString& text);
// How a message names such a character: "TAB", "CR", "LF", "NUL", "U+0007" for the other controls, and
// "\"日\" (U+65E5)" for a printable one.
QString describeChar(char32_t cp);

// Whole-file helpers. Writing goes through a temporary file, so a failed write leaves no half file.
bool readCp1252File(const QString& path, QString* text, QString* error = nullptr);
bool writeCp1252File(const QString& path, const QString& text, QString* error = nullptr);

}  // namespace brix::text
