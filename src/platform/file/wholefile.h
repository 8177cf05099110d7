#pragma once
// Files that are replaced whole or not at all.
//
// QSaveFile keeps the last few kilobytes of a file in its buffer until commit(), and Qt 6.4's commit()
// answers true when that last flush is refused (a full disk): the file under the final name is then empty
// or cut short, and the old one is gone. Every file the system replaces is therefore written through
// WholeFile, which flushes before it commits and throws the new file away when anything was refused.

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class QSaveFile;

namespace brix::file {

class WholeFile {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile();  // without commit(), the new file is thrown away and the old one stays

    // False, with the reason, when the temporary file cannot be made.
    bool open(QString* error = nullptr);
    bool isOpen() const;
    QString fileName() const;
    // Writes all of `data`, going on after a short write: a disk that fills up takes part of a large write
    // without a word, and only the write after it is refused with the reason.
    bool write(const char* data, qint64 size);
    // For a writer of its own (a PDF engine); whatever it refuses shows in refused() and fails commit().
    QIODevice* device();
    // True once a write was refused.
    bool refused() const;
    // Why the disk refused part of the file. A write cut short sets no reason of the system's ("Unknown
    // error"); flushing what is still buffered meets the refusal itself.
    QString refusal();
    // Flushes and puts the file in place when every byte reached the disk; otherwise throws it away, so the
    // file under the final name keeps what it held. False with the system's reason (a full disk reads "No
    // space left on device"), also for a file never opened.
    bool commit(QString* error = nullptr);
    // Throws the new file away.
    void cancel();

    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

private:
    std::unique_ptr<QSaveFile> m_file;
};

// Replaces the file at `path` by `bytes` whole, or leaves it as it was. False with the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace brix::file
