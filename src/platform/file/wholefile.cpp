#include "platform/file/wholefile.h"

#include <QSaveFile>

namespace brix::file {

WholeFile::WholeFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path))
{
    // Never written in place: a refused write must leave the old file.
    m_file->setDirectWriteFallback(false);
}

WholeFile::~WholeFile()
{
    cancel();
}

bool WholeFile::open(QString* error)
{
    if (m_file->open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = m_file->errorString();
    return false;
}

bool WholeFile::isOpen() const { return m_file->isOpen(); }

QString WholeFile::fileName() const { return m_file->fileName(); }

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
    // An earlier refused write leaves its error standing even when the caller went on.
    if (!m_file->isOpen() || refused() || !m_file->flush() || refused()) {
        if (error)
            *error = refusal();
        cancel();
        return false;
    }
    if (!m_file->commit()) {
        if (error)
            *error = m_file->errorString();
        return false;
    }
    return true;
}

void WholeFile::cancel()
{
    if (m_file->isOpen())
        m_file->cancelWriting();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    WholeFile file(path);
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
