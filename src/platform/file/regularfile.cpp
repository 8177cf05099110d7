#include "platform/file/regularfile.h"

#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brix::file {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("an entry of an unknown kind");
}

int failed(QString* why, const QString& reason, int error)
{
    if (why)
        *why = reason;
    errno = error;
    return -1;
}

int refused(QString* why, mode_t mode)
{
    // Not ENOENT: a caller that takes a missing file for an empty one must not take this entry for one.
    return failed(why, QStringLiteral("it is %1, not a regular file").arg(kindOf(mode)), EINVAL);
}

}  // namespace

int openRegularFile(const QString& path, QString* why)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // The entry is looked at before it is opened, since opening a device is already acting on it.
    if (::lstat(name.constData(), &st) != 0) {
        const int error = errno;
        return failed(why, qt_error_string(error), error);
    }
    if (!S_ISREG(st.st_mode))
        return refused(why, st.st_mode);
    // Another program may put something else under the name meanwhile: the open follows no link and waits for
    // no writer of a pipe, and what it opened is looked at once more.
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A link gives ELOOP, a socket ENXIO: the entry itself says what it became.
        if (error != ENOENT && ::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return refused(why, st.st_mode);
        return failed(why, qt_error_string(error), error);
    }
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(why, st.st_mode);
    } else {
        // Reads of the file wait as reads of a file do, whatever a later kernel makes of the flag on one.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return failed(why, qt_error_string(error), error);
    }
    return fd;
}

}  // namespace brix::file
