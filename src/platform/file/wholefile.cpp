#include "platform/file/wholefile.h"

#include "platform/file/filelock.h"
#include "platform/logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brix::file {

namespace {

QString errnoText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

// Where a link of that name leads, link after link; the name itself when it is no link or the links go round.
QString linkTarget(const QString& path)
{
    QFileInfo fi(path);
    for (int hops = 0; hops < 40 && fi.isSymLink(); ++hops)
        fi.setFile(fi.symLinkTarget());
    return fi.isSymLink() ? path : fi.filePath();
}

// What follows the stem of a temporary name: eight hex digits and ".tmp".
constexpr int kSuffixBytes = 8 + 4;
// The end of the name a temporary file has until its lock holds it, and for good where the volume refuses the
// lock: no name of that end is ever a clean-up's, so a file whose writer cannot be told alive or gone stays.
const QLatin1String kUnlockedEnd(".unlocked.tmp");

// The longest name `folder` takes, in bytes.
long nameMax(const QString& folder)
{
    const long max = ::pathconf(nameOf(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

// The temporary names of writes of `fileName` in `folder` begin with this: ".qwsample." for qwsample. A name
// too long for that, with `suffixBytes` after it, is cut (never inside a character) and told from others cut
// alike by a hash of it whole.
QString temporaryStem(const QString& folder, const QString& fileName, int suffixBytes = kSuffixBytes)
{
    const long max = nameMax(folder);
    const QString plain = QLatin1Char('.') + fileName + QLatin1Char('.');
    if (nameOf(plain).size() + suffixBytes <= max)
        return plain;
    const QString tail = QLatin1Char('~')
                         + QString::fromLatin1(QCryptographicHash::hash(nameOf(fileName), QCryptographicHash::Sha256).toHex().left(8))
                         + QLatin1Char('.');
    QString part = fileName;
    while (!part.isEmpty() && nameOf(QLatin1Char('.') + part + tail).size() + suffixBytes > max)
        part.chop(part.size() >= 2 && part.back().isLowSurrogate() && part.at(part.size() - 2).isHighSurrogate() ? 2 : 1);
    return QLatin1Char('.') + part + tail;
}

// True for the eight lower-case hex digits and ".tmp" a temporary name ends with.
bool isTemporarySuffix(QStringView rest)
{
    if (rest.size() != kSuffixBytes || !rest.endsWith(QLatin1String(".tmp")))
        return false;
    for (int i = 0; i < 8; ++i) {
        const QChar c = rest.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// Renames `from` to `to` unless `to` is there: 0 or errno's value. Another writer's file of the same eight
// digits is never replaced.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A volume without the no-replace rename (some network shares): looking first is all there is.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The entry a write of `path` replaces.
QString finalPathOf(const QString& path, AtLink atLink)
{
    return atLink == AtLink::WriteTarget ? linkTarget(path) : path;
}

}  // namespace

TemporaryFile::~TemporaryFile()
{
    remove();
}

int TemporaryFile::create(const QString& finalPath)
{
    remove();
    const QFileInfo entry(finalPath);
    const QString folder = entry.absolutePath();
    // What killed writes of this file left here goes first, so that no writer leaves it for good (a killed
    // print-all's PDF); a live writer's file, here or in another process, stays.
    removeLeftovers(folder, {entry.fileName()});
    const QString stem = folder + QLatin1Char('/') + temporaryStem(folder, entry.fileName());
    const QString unlockedStem =
        folder + QLatin1Char('/') + temporaryStem(folder, entry.fileName(), 8 + int(kUnlockedEnd.size()));
    int err = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Joined, not formatted: a "%1" in a folder's name must stay as it is.
        const QString digits = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QString path = unlockedStem + digits + kUnlockedEnd;
        const int fd = ::open(nameOf(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            err = errno;
            if (err != EEXIST)
                break;
            continue;
        }
        // The file takes a name of the clean-up's only once its lock holds it. Where the volume refuses this
        // process the lock, another copy of the program on the same share may still take locks there: under
        // a clean-up's name, its clean-up would take this live file for a leftover.
        if (tryLock(fd) == Lock::Taken) {
            const QString held = stem + digits + QStringLiteral(".tmp");
            err = renameNoReplace(nameOf(path), nameOf(held));
            if (err != 0) {
                ::unlink(nameOf(path).constData());
                ::close(fd);
                if (err == EEXIST)
                    continue;
                break;
            }
            path = held;
        }
        const int writer = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (writer < 0) {
            err = errno;
            ::unlink(nameOf(path).constData());
            ::close(fd);
            break;
        }
        m_path = path;
        m_final = finalPath;
        m_held = fd;
        return writer;
    }
    errno = err;
    return -1;
}

int TemporaryFile::putInPlace()
{
    if (m_path.isEmpty())
        return ENOENT;
    // rename() replaces the entry of that name, whatever it is: a link is replaced, never followed. The lock
    // goes only after it, so that no clean-up finds the file unheld while it still has this name.
    if (::rename(nameOf(m_path).constData(), nameOf(m_final).constData()) != 0)
        return errno;
    m_path.clear();
    release();
    return 0;
}

void TemporaryFile::remove()
{
    if (!m_path.isEmpty())
        ::unlink(nameOf(m_path).constData());
    m_path.clear();
    release();
}

void TemporaryFile::release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
    m_final.clear();
}

QStringList removeLeftovers(const QString& folder, const QStringList& fileNames)
{
    QStringList stems;
    for (const QString& name : fileNames)
        stems << temporaryStem(folder, name);
    const QDir dir(folder);
    QStringList removed;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        const bool ours = std::any_of(stems.cbegin(), stems.cend(), [&](const QString& stem) {
            return name.startsWith(stem) && isTemporarySuffix(QStringView(name).mid(stem.size()));
        });
        if (!ours)
            continue;
        const QString path = dir.filePath(name);
        // Not followed, not truncated, and never waiting for a reader (a pipe of that name).
        const int fd = ::open(nameOf(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        // Removed only while this lock keeps any writer from it, and only when the name still is that file:
        // a writer may have put it in place meanwhile, and another taken the name since.
        const bool gone = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && tryLock(fd) == Lock::Taken
                          && ::lstat(nameOf(path).constData(), &named) == 0 && named.st_dev == held.st_dev
                          && named.st_ino == held.st_ino;
        if (gone) {
            if (::unlink(nameOf(path).constData()) == 0)
                removed << path;
            else
                qCWarning(brix::log::platform) << "The leftover of a write that was cut off stays:" << path << std::strerror(errno);
        }
        ::close(fd);
    }
    return removed;
}

QStringList removeLeftovers(const QString& path, AtLink atLink)
{
    const QFileInfo entry(finalPathOf(path, atLink));
    return removeLeftovers(entry.absolutePath(), {entry.fileName()});
}

WholeFile::WholeFile(const QString& path, AtLink atLink)
    : m_path(path), m_atLink(atLink), m_file(std::make_unique<QFile>())
{
}

WholeFile::~WholeFile()
{
    cancel();
}

bool WholeFile::open(QString* error)
{
    cancel();
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    m_final = finalPathOf(m_path, m_atLink);
    // A file that is replaced keeps its permissions; a new one gets the usual ones (the umask's). A file made
    // read-only is left alone, although the folder would let the rename replace it.
    struct stat old {};
    const bool replacing = ::lstat(nameOf(m_final).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && ::access(nameOf(m_final).constData(), W_OK) != 0)
        return fail(QStringLiteral("Existing file %1 is not writable").arg(m_final));

    // A process killed before it commits or cancels leaves the temporary file behind; the next write of the
    // same file (or removeLeftovers()) takes it away, its writer being gone.
    const int fd = m_temp.create(m_final);
    if (fd < 0)
        return fail(errnoText(errno));
    auto dropTemp = [&](const QString& why) {
        ::close(fd);
        m_temp.remove();
        return fail(why);
    };
    if (replacing && ::fchmod(fd, old.st_mode & 0777) != 0)
        return dropTemp(errnoText(errno));
    if (!m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return dropTemp(m_file->errorString());
    return true;
}

bool WholeFile::isOpen() const { return m_file->isOpen(); }

QString WholeFile::fileName() const { return m_path; }

bool WholeFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = m_file->write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

QIODevice* WholeFile::device() { return m_file.get(); }

bool WholeFile::refused() const { return m_file->error() != QFileDevice::NoError; }

QString WholeFile::refusal()
{
    if (m_file->isOpen() && refused())
        m_file->flush();
    return m_file->errorString();
}

bool WholeFile::commit(QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        cancel();
        return false;
    };
    if (!m_file->isOpen())
        return fail(QStringLiteral("The file %1 was not opened for writing.").arg(m_path));
    // An earlier refused write leaves its error standing even when the caller went on.
    if (refused() || !m_file->flush() || refused())
        return fail(refusal());
    // On the disk before it takes the name, so that a power cut leaves the old file or the whole new one.
    if (::fdatasync(m_file->handle()) != 0 && errno != EINVAL)
        return fail(errnoText(errno));
    m_file->close();
    if (refused())
        return fail(m_file->errorString());
    if (const int err = m_temp.putInPlace(); err != 0)
        return fail(errnoText(err));
    return true;
}

void WholeFile::cancel()
{
    if (m_file->isOpen())
        m_file->close();
    m_temp.remove();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error, AtLink atLink)
{
    WholeFile file(path, atLink);
    if (!file.open(error))
        return false;
    if (!file.write(bytes.constData(), bytes.size())) {
        if (error)
            *error = file.refusal();
        return false;
    }
    return file.commit(error);
}

}  // namespace brix::file
