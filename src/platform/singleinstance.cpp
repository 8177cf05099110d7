#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brix {

SingleInstance::SingleInstance(const QString& name, const QString& lockFolder)
{
    QString folder = lockFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    m_path = QDir(folder).filePath(QStringLiteral("%1-%2.lock").arg(name).arg(::getuid()));
    // The kernel's lock on the open file, not the file's being there: it goes with the process, also when
    // the process crashes, so a copy that broke off never keeps the next one out, and nothing need be
    // written or synced to the disk on the way in.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_failure = qt_error_string(errno);
        return;
    }
    int rc;
    while ((rc = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    m_acquired = rc == 0;
    // Only a lock held elsewhere means another copy runs; any other refusal of the lock says nothing
    // about that.
    if (!m_acquired && errno != EWOULDBLOCK)
        m_failure = qt_error_string(errno);
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace brix
