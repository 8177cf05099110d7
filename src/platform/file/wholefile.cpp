#include "platform/file/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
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

}  // namespace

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
    m_final = m_atLink == AtLink::WriteTarget ? linkTarget(m_path) : m_path;
    const QFileInfo entry(m_final);
    // A file that is replaced keeps its permissions; a new one gets the usual ones (the umask's). A file made
    // read-only is left alone, although the folder would let the rename replace it.
    struct stat old {};
    const bool replacing = ::lstat(nameOf(m_final).constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && ::access(nameOf(m_final).constData(), W_OK) != 0)
        return fail(QStringLiteral("Existing file %1 is not writable").arg(m_final));

    // A name of its own in the same folder, so that the rename stays on one volume. A process killed before it
    // commits or cancels leaves this file behind: a dot, the file's name, eight hex digits, ".tmp".
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Joined, not formatted: a "%1" in a folder's name must stay as it is.
        const QString hex = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_temp = entry.absolutePath() + QStringLiteral("/.") + entry.fileName() + QLatin1Char('.') + hex + QStringLiteral(".tmp");
        fd = ::open(nameOf(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        openError = errno;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0) {
        m_temp.clear();
        return fail(errnoText(openError));
    }
    auto dropTemp = [&](const QString& why) {
        ::close(fd);
        ::unlink(nameOf(m_temp).constData());
        m_temp.clear();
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
    // rename() replaces the entry of that name, whatever it is: a link is replaced, never followed.
    if (::rename(nameOf(m_temp).constData(), nameOf(m_final).constData()) != 0)
        return fail(errnoText(errno));
    m_temp.clear();
    return true;
}

void WholeFile::cancel()
{
    if (m_file->isOpen())
        m_file->close();
    if (!m_temp.isEmpty())
        ::unlink(nameOf(m_temp).constData());
    m_temp.clear();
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
