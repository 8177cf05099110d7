#pragma once
// Files that are replaced whole or not at all.
//
// QSaveFile keeps the last few kilobytes of a file in its buffer until commit(), and Qt 6.4's commit()
// answers true when that last flush is refused (a full disk): the file under the final name is then empty
// or cut short, and the old one is gone. Every QSaveFile of the system is therefore committed through
// commitWhole(), which flushes first and throws the new file away when anything was refused.

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace brix::file {

// Flushes `file` and commits it when every byte reached the disk; otherwise cancels it, so the file under
// the final name keeps what it held before. False with the system's reason in `error` (a full disk reads
// "No space left on device"). Also false for a file that was never opened or already had an error.
bool commitWhole(QSaveFile& file, QString* error = nullptr);

// Writes all of `data`, going on after a short write: a disk that fills up takes part of a large write
// without a word, and only the write after it is refused with the reason.
bool writeAll(QSaveFile& file, const char* data, qint64 size);

// Why the disk refused part of `file`. A write cut short sets no reason of the system's ("Unknown error");
// flushing what is still buffered meets the refusal itself. Use it only on a file that will be cancelled.
QString refusalOf(QSaveFile& file);

// Replaces the file at `path` by `bytes` whole, or leaves it as it was. False with the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace brix::file
