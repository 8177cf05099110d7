#pragma once
// Files that are replaced whole or not at all.
//
// The new file is written under a temporary name in the folder of the one it replaces and renamed over it only
// when every byte reached the disk. Qt's QSaveFile is not used: it keeps the last few kilobytes of a file in its
// buffer until commit(), and Qt 6.4's commit() answers true when that last flush is refused (a full disk),
// leaving an empty or cut file under the final name; and it writes where a symbolic link of that name leads,
// so a link left in a batch folder would have a download or a batch file land anywhere on the disk. Every file
// the system replaces is therefore written through WholeFile, which flushes before it puts the file in place
// and throws the new file away when anything was refused.

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;
class QIODevice;

namespace brix::file {

// What a write does where the name it was given is a symbolic link.
enum class AtLink {
    // The entry itself becomes the new regular file (rename replaces the link, not what it leads to); a file
    // the link led to stays as it was. For every file of the system's own folders: batch files, downloads,
    // reports.
    Replace,
    // The file the link leads to is replaced, the link stays: for a file an installation may place elsewhere
    // on purpose and link in beside the program (the settings file, the known-hosts file).
    WriteTarget,
};

class WholeFile {
public:
    explicit WholeFile(const QString& path, AtLink atLink = AtLink::Replace);
    ~WholeFile();  // without commit(), the new file is thrown away and the old one stays

    // False, with the reason, when the temporary file cannot be made.
    bool open(QString* error = nullptr);
    bool isOpen() const;
    // The name as given.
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
    QString m_path;
    AtLink m_atLink;
    QString m_final;  // the entry the new file replaces
    QString m_temp;   // the new file's name until it is put in place
    std::unique_ptr<QFile> m_file;
};

// Replaces the file at `path` by `bytes` whole, or leaves it as it was. False with the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    AtLink atLink = AtLink::Replace);

}  // namespace brix::file
