/*
 * Locates the running program file and the folders beside it. The real path is read once from
 * /proc/self/exe, and tests can replace it through two function-local statics. programFolder
 * follows the program-path override. libraryFolder follows only its own override and otherwise
 * uses the real program's folder.
 */
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace brix {
namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

QString& overrideLibraryFolder()
{
    static QString folder;
    return folder;
}

QString realProgramFilePath()
{
    // The lambda runs once, on the first call; a failed readlink leaves the path empty for the
    // rest of the run.
    static const QString path = [] {
        char buf[4096];
        // readlink writes no terminating zero, so the string is built from the returned length n.
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return QString();
        return QString::fromLocal8Bit(buf, int(n));
    }();
    return path;
}

QString folderOf(const QString& file)
{
    QString dir = QFileInfo(file).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

}  // namespace

QString programFilePath()
{
    return overridePath().isEmpty() ? realProgramFilePath() : overridePath();
}

QString programFolder()
{
    return folderOf(programFilePath());
}

QString libraryFolder()
{
    // This ignores setProgramFilePathForTesting: without its own override it always answers the
    // real program's folder.
    return overrideLibraryFolder().isEmpty() ? folderOf(realProgramFilePath()) : overrideLibraryFolder();
}

void setProgramFilePathForTesting(const QString& path)
{
    overridePath() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

void setLibraryFolderForTesting(const QString& folder)
{
    QString dir = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    overrideLibraryFolder() = dir;
}

}  // namespace brix
