#include "common/filefunctionsssrc.h"

#include "platform/file/wholefile.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>

namespace {

bool fail(const QString& existing_name, const QString& new_name, const QString& why)
{
    const QString text = QStringLiteral("Unable to move the file %1 to %2:\n%3")
                             .arg(QDir::toNativeSeparators(existing_name), QDir::toNativeSeparators(new_name), why);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        brix::ui::MessageBox::error(QApplication::activeWindow(), text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return false;
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Across file systems: the copy is written in full and synced under a temporary name before it takes
// the new name, and the file at the old name goes only after that. When that one cannot be removed the
// copy is removed again, so the file is never lost nor left in two places.
bool copyAndRemove(const QString& existing_name, const QString& new_name)
{
    QFile in(existing_name);
    if (!in.open(QIODevice::ReadOnly))
        return fail(existing_name, new_name, in.errorString());
    brix::file::WholeFile out(new_name);
    QString refused;
    if (!out.open(&refused))
        return fail(existing_name, new_name, refused);
    char block[65536];
    for (;;) {
        const qint64 n = in.read(block, sizeof block);
        if (n < 0)
            return fail(existing_name, new_name, in.errorString());
        if (n == 0)
            break;
        if (!out.write(block, n))
            return fail(existing_name, new_name, out.refusal());
    }
    in.close();
    // The check before was not atomic: refuse rather than replace a file that appeared meanwhile.
    if (QFileInfo::exists(new_name) || QFileInfo(new_name).isSymLink())
        return fail(existing_name, new_name, QStringLiteral("a file of that name already exists."));
    if (!out.commit(&refused))
        return fail(existing_name, new_name, refused);
    QFile::setPermissions(new_name, QFileInfo(existing_name).permissions());
    QFile original(existing_name);
    if (!original.remove()) {
        const QString why = original.errorString();
        QFile::remove(new_name);
        return fail(existing_name, new_name, QStringLiteral("the original could not be removed (%1).").arg(why));
    }
    return true;
}

}  // namespace

bool file_move(const QString& existing_name, const QString& new_name)
{
    const QFileInfo source(existing_name);
    if (existing_name.isEmpty() || !source.exists())
        return fail(existing_name, new_name, QStringLiteral("the file does not exist."));
    if (!source.isFile())
        return fail(existing_name, new_name, QStringLiteral("it is not a file."));
    if (new_name.isEmpty())
        return fail(existing_name, new_name, QStringLiteral("no new name was given."));
    const QFileInfo target(new_name);
    if (target.exists() || target.isSymLink())
        return fail(existing_name, new_name, QStringLiteral("a file of that name already exists."));
    if (!target.absoluteDir().exists())
        return fail(existing_name, new_name, QStringLiteral("the folder does not exist."));

    const QByteArray from = QFile::encodeName(existing_name);
    const QByteArray to = QFile::encodeName(new_name);
    // RENAME_NOREPLACE: an existing new name is never replaced, not even by a file made meanwhile.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    const int e = errno;
    if (e == EXDEV)
        return copyAndRemove(existing_name, new_name);
    if (e == EINVAL || e == ENOSYS) {
        // A file system without the flag: the new name was checked free above.
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
        const int e2 = errno;
        if (e2 == EXDEV)
            return copyAndRemove(existing_name, new_name);
        return fail(existing_name, new_name, errnoText(e2));
    }
    return fail(existing_name, new_name, errnoText(e));
}
