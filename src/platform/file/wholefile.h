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
#include <QStringList>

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

// The temporary file a whole-file write fills, made in the folder of the file it is to replace (the rename
// must stay on one volume) under a name of the writers' own: a dot, the file's name, a dot, eight hex digits,
// ".tmp" (".qwsample.0a1b2c3d.tmp"). Where that would be longer than the folder takes a name, only the start
// of the file's name is kept, followed by "~" and eight hex digits of the whole name, so that any name the
// folder takes can be written. The file is held by an open-file lock (filelock.h) from before its first byte
// until it has been renamed or removed: removeLeftovers() of another process tells a live writer's file,
// which it leaves alone, from a killed writer's by that lock. The file is made under a name no clean-up
// takes, ".qwsample.0a1b2c3d.unlocked.tmp", and gets the one above only once the lock holds it; where the
// volume refuses this process the lock it keeps the first name, for good when its writer is killed: another
// copy of the program on the same share, whose locks may work there, could not tell it from a leftover.
// Before it makes its file, create() removes what killed writes of the same file left in that folder
// (removeLeftovers()), so that no writer leaves them there for good.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();  // removes the file unless it was put in place

    // Makes the file beside `finalPath`; a descriptor of it open for writing, which the caller closes (the
    // lock stays with this object), or -1 with errno set.
    int create(const QString& finalPath);
    // Renames the file over the final path and lets go of it: 0, or errno's value (the file then stays, held,
    // until remove() or the destructor).
    int putInPlace();
    // Removes the file and lets go of it.
    void remove();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    void release();
    QString m_path;
    QString m_final;
    int m_held = -1;  // the open that holds the lock
};

// Removes the temporary files that writes of the files named `fileNames` in `folder` left behind when their
// process was killed: files of exactly that pattern whose lock can be taken. A file a live writer holds, in
// this process or any other, stays, and so does one on a volume that takes no locks, and one whose writer was
// refused its lock (named apart, see TemporaryFile). The leftovers removed.
QStringList removeLeftovers(const QString& folder, const QStringList& fileNames);
// The same for the one file at `path`, found where a write with `atLink` puts it (where the link leads, for
// the settings file).
QStringList removeLeftovers(const QString& path, AtLink atLink);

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
    TemporaryFile m_temp;  // the new file until it is put in place
    std::unique_ptr<QFile> m_file;
};

// Replaces the file at `path` by `bytes` whole, or leaves it as it was. False with the reason.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    AtLink atLink = AtLink::Replace);

}  // namespace brix::file
