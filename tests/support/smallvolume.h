#pragma once
// A real small volume for tests that need a disk that fills up under ordinary file writes: a tmpfs of a
// given size mounted on a temporary folder for the life of the object. Mounting needs root (or
// CAP_SYS_ADMIN); where it is refused, isMounted() is false and error() says why, so that the test can
// fail with that text instead of passing without having tried.

#include <QString>
#include <QTemporaryDir>

namespace brixtest {

class SmallVolume {
public:
    explicit SmallVolume(qint64 bytes);
    ~SmallVolume();  // unmounts (lazily, so a file a failed test left open does not keep it mounted)

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const;
    QString filePath(const QString& name) const;

    // Bytes a new file can still take.
    qint64 freeBytes() const;
    // Fills the volume with a file of its own until `bytes` are left free (within a page); false when the
    // volume already has less free.
    bool leaveFree(qint64 bytes);

    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

}  // namespace brixtest
