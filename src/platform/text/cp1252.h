#pragma once
// Single-byte files (batch files, cards, load reports, titration imports) are Windows-1252.

#include <QByteArray>
#include <QString>

namespace brix::text {

// Characters that Windows-1252 cannot hold become '?'; *lossless tells whether any did.
QByteArray toCp1252(const QString& text, bool* lossless = nullptr);
QString fromCp1252(const QByteArray& bytes);

// Whole-file helpers. Writing goes through a temporary file, so a failed write leaves no half file.
bool readCp1252File(const QString& path, QString* text, QString* error = nullptr);
bool writeCp1252File(const QString& path, const QString& text, QString* error = nullptr);

}  // namespace brix::text
