#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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
    m_lock = std::make_unique<QLockFile>(m_path);
    // A live copy's lock never ages out; one left by a crashed copy is taken over, its process being gone.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace brix
