/*
 * Mounts a tmpfs of a fixed size on a temporary folder so that tests can fill a real disk with
 * ordinary writes. The constructor either mounts or leaves a failure text in m_error without
 * throwing, and the destructor detaches the mount only when the constructor got that far.
 * leaveFree sizes a filler file from freeBytes.
 */
#include "smallvolume.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace brixtest {

SmallVolume::SmallVolume(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder to mount on: %1").arg(m_dir.errorString());
        return;
    }
    // With bytes 65536 the options read "size=65536,mode=0700": the size caps the tmpfs and the
    // mode keeps its root to its owner.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        const int e = errno;
        m_error = QStringLiteral("a tmpfs of %1 bytes cannot be mounted on %2: %3 (the test needs root or "
                                 "CAP_SYS_ADMIN)")
                      .arg(bytes)
                      .arg(m_dir.path(), QString::fromLocal8Bit(std::strerror(e)));
        return;
    }
    m_mounted = true;
}

SmallVolume::~SmallVolume()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallVolume::path() const
{
    return m_dir.path();
}

QString SmallVolume::filePath(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

qint64 SmallVolume::freeBytes() const
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &st) != 0)
        return -1;
    // f_bavail counts the blocks left to unprivileged writers, in units of f_frsize: for example,
    // 16 blocks of 4096 give 65536.
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

bool SmallVolume::leaveFree(qint64 bytes)
{
    // A failed statvfs gives -1, so fill is negative for any non-negative bytes and the call
    // returns false.
    const qint64 fill = freeBytes() - bytes;
    if (fill < 0)
        return false;
    QFile filler(filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A fill of 10000 writes 4096, 4096 and then 1808 bytes. A fill of 0 makes an empty block, and
    // the loop then never runs.
    const QByteArray block(int(qMin<qint64>(fill, 4096)), 'x');
    for (qint64 left = fill; left > 0; left -= block.size()) {
        if (filler.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return false;
    }
    // Append mode means a second call adds to the same filler instead of replacing it.
    return filler.flush();
}

}  // namespace brixtest
