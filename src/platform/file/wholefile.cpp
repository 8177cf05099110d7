#include "platform/file/wholefile.h"

#include <QSaveFile>

namespace brix::file {

namespace {

bool failed(QSaveFile& file, QString* error)
{
    if (error)
        *error = refusalOf(file);
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

}  // namespace

QString refusalOf(QSaveFile& file)
{
    if (file.isOpen() && file.error() != QFileDevice::NoError)
        file.flush();
    return file.errorString();
}

bool writeAll(QSaveFile& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = file.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool commitWhole(QSaveFile& file, QString* error)
{
    if (!file.isOpen())
        return failed(file, error);
    // An earlier refused write leaves its error standing even when the caller went on.
    if (file.error() != QFileDevice::NoError || !file.flush() || file.error() != QFileDevice::NoError)
        return failed(file, error);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes.constData(), bytes.size()))
        return failed(file, error);
    return commitWhole(file, error);
}

}  // namespace brix::file
