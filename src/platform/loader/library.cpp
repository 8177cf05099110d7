#include "platform/loader/library.h"

#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include <dlfcn.h>

namespace brix {

EDLLLoadError::EDLLLoadError(const QString& message, const QString& cause)
    : std::runtime_error(message.toStdString()), m_message(message), m_cause(cause)
{
}

QString resolveLibraryFile(const QString& name, const QString& folder)
{
    QString base = name.trimmed();
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    // Only a bare name: a caller never reaches outside the program folder.
    if (base.isEmpty() || base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) || base.startsWith(QLatin1Char('.')))
        return QString();
    const QString wanted = base + QStringLiteral(".so");
    const QDir dir(folder.isEmpty() ? libraryFolder() : folder);
    const QString exact = dir.filePath(wanted);
    if (QFile::exists(exact))
        return exact;
    const QStringList files = dir.entryList({QStringLiteral("*.so"), QStringLiteral("*.SO"), QStringLiteral("*.So"), QStringLiteral("*.sO")},
                                            QDir::Files);
    for (const QString& f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return QString();
}

Library::Library(const QString& name, const QString& loadFailureMessage)
{
    m_file = resolveLibraryFile(name);
    if (m_file.isEmpty())
        throw EDLLLoadError(loadFailureMessage, QStringLiteral("%1: no such library in %2").arg(name, libraryFolder()));
    dlerror();
    // RTLD_NODELETE: Qt may keep pointers into a library's meta-data after its forms are gone (it never
    // unmaps its own plug-ins either), so the code stays mapped; everything else is released.
    m_handle = dlopen(QFile::encodeName(m_file).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char* err = dlerror();
        throw EDLLLoadError(loadFailureMessage, QString::fromLocal8Bit(err ? err : "dlopen failed"));
    }
}

Library::~Library()
{
    if (!m_handle)
        return;
    // Objects the library left for deferred deletion run their destructors while its code is there.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dlclose(m_handle);
}

void* Library::symbol(const char* entryName) const
{
    dlerror();
    return dlsym(m_handle, entryName);
}

}  // namespace brix
