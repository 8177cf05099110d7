#include "platform/ini/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <stdexcept>

namespace brix {
namespace {

QStringList readLines(const QString& path, bool* ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return {};
    }
    *ok = true;
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool sectionHeader(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Index of the key's line within the section, -1 when absent; *sectionEnd is the index after its last
// line (or -1 when the section is absent).
int findKey(const QStringList& lines, const QString& section, const QString& key, int* sectionStart, int* sectionEnd)
{
    *sectionStart = -1;
    *sectionEnd = -1;
    bool inSection = false;
    int found = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionHeader(lines.at(i), &name)) {
            if (inSection) {
                *sectionEnd = i;
                return found;
            }
            if (*sectionStart < 0 && name.compare(section, Qt::CaseInsensitive) == 0) {
                inSection = true;
                *sectionStart = i;
            }
            continue;
        }
        if (!inSection || found >= 0)
            continue;
        const int eq = lines.at(i).indexOf(QLatin1Char('='));
        if (eq > 0 && lines.at(i).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (inSection)
        *sectionEnd = lines.size();
    return found;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    bool ok = false;
    const QStringList lines = readLines(m_path, &ok);
    if (!ok)
        return def;
    int start = 0, end = 0;
    const int i = findKey(lines, section, key, &start, &end);
    if (i < 0)
        return def;
    const QString& line = lines.at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool IniFile::canRead() const
{
    bool ok = false;
    readLines(m_path, &ok);
    return ok || !QFileInfo::exists(m_path);
}

bool IniFile::sectionExists(const QString& section) const
{
    bool ok = false;
    const QStringList lines = readLines(m_path, &ok);
    int start = 0, end = 0;
    findKey(lines, section, QString(), &start, &end);
    return start >= 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    if (key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\n'))
        || section.contains(QLatin1Char(']')) || section.contains(QLatin1Char('\n')))
        throw std::runtime_error("A setting cannot hold a line break, and its name cannot hold '=' or ']'.");
    bool ok = false;
    QStringList lines = readLines(m_path, &ok);
    if (!ok && QFile::exists(m_path))
        throw std::runtime_error(QStringLiteral("The settings file %1 cannot be read.").arg(m_path).toStdString());
    int start = 0, end = 0;
    const int i = findKey(lines, section, key, &start, &end);
    const QString entry = key + QLatin1Char('=') + value;
    if (i >= 0) {
        // The key keeps the spelling the file has.
        lines[i] = lines.at(i).left(lines.at(i).indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else if (start >= 0) {
        int at = end;  // after the section's last non-blank line
        while (at > start + 1 && lines.at(at - 1).trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("The settings file %1 cannot be written: %2").arg(m_path, f.errorString()).toStdString());
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("The settings file %1 cannot be written: %2").arg(m_path, f.errorString()).toStdString());
}

}  // namespace brix
