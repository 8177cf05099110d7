#include "platform/ini/inifile.h"

#include "platform/file/wholefile.h"
#include "platform/text/cp1252.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace brix {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// One line as the file holds it: its bytes without the line end, and the line end itself ("\r\n",
// "\n", or nothing for a last line without one). A line the write does not change goes back
// byte for byte, whatever its bytes are.
struct Line {
    QByteArray bytes;
    QByteArray end;
};

// The file's lines. Settings files are Windows-1252 like every file the system reads; only a file
// that starts with a UTF-8 byte-order mark (saved so by an editor) is read and written as UTF-8.
struct Lines {
    std::vector<Line> lines;
    QByteArray bom;
    bool utf8() const { return !bom.isEmpty(); }
    QString decode(const QByteArray& b) const { return utf8() ? QString::fromUtf8(b) : text::fromCp1252(b); }
};

Lines readLines(const QString& path, bool* ok)
{
    Lines out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *ok = false;
        return out;
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *ok = false;
        return out;
    }
    *ok = true;
    if (data.startsWith(kUtf8Bom)) {
        out.bom = kUtf8Bom;
        data.remove(0, kUtf8Bom.size());
    }
    qsizetype from = 0;
    while (from < data.size()) {
        const qsizetype nl = data.indexOf('\n', from);
        Line l;
        if (nl < 0) {
            l.bytes = data.mid(from);
            from = data.size();
        } else {
            const bool crlf = nl > from && data.at(nl - 1) == '\r';
            l.bytes = data.mid(from, nl - from - (crlf ? 1 : 0));
            l.end = crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            from = nl + 1;
        }
        out.lines.push_back(std::move(l));
    }
    return out;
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
int findKey(const Lines& file, const QString& section, const QString& key, int* sectionStart, int* sectionEnd)
{
    *sectionStart = -1;
    *sectionEnd = -1;
    bool inSection = false;
    int found = -1;
    const int n = int(file.lines.size());
    for (int i = 0; i < n; ++i) {
        const QString line = file.decode(file.lines[i].bytes);
        QString name;
        if (sectionHeader(line, &name)) {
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
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (inSection)
        *sectionEnd = n;
    return found;
}

// The line end a new line at `at` takes: that of the nearest line above with one, else the file's first,
// else "\n".
QByteArray lineEndFor(const Lines& file, int at)
{
    for (int i = std::min(at, int(file.lines.size())) - 1; i >= 0; --i)
        if (!file.lines[i].end.isEmpty())
            return file.lines[i].end;
    for (const Line& l : file.lines)
        if (!l.end.isEmpty())
            return l.end;
    return QByteArrayLiteral("\n");
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    bool ok = false;
    const Lines file = readLines(m_path, &ok);
    if (!ok)
        return def;
    int start = 0, end = 0;
    const int i = findKey(file, section, key, &start, &end);
    if (i < 0)
        return def;
    const QByteArray& bytes = file.lines[i].bytes;
    return file.decode(bytes.mid(bytes.indexOf('=') + 1));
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
    const Lines file = readLines(m_path, &ok);
    int start = 0, end = 0;
    findKey(file, section, QString(), &start, &end);
    return start >= 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    auto breaks = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    if (key.contains(QLatin1Char('=')) || breaks(key) || breaks(value) || section.contains(QLatin1Char(']'))
        || breaks(section))
        throw std::runtime_error("A setting cannot hold a line break, and its name cannot hold '=' or ']'.");
    bool ok = false;
    Lines file = readLines(m_path, &ok);
    if (!ok && QFile::exists(m_path))
        throw std::runtime_error(QStringLiteral("The settings file %1 cannot be read.").arg(m_path).toStdString());

    auto encode = [&file](const QString& text) {
        if (file.utf8())
            return text.toUtf8();
        bool lossless = true;
        const QByteArray bytes = text::toCp1252(text, &lossless);
        if (!lossless)
            throw std::runtime_error(QStringLiteral("\"%1\" holds characters the settings file cannot store; it was not saved.")
                                         .arg(text)
                                         .toStdString());
        return bytes;
    };
    const QByteArray valueBytes = encode(value);

    int start = 0, end = 0;
    const int i = findKey(file, section, key, &start, &end);
    if (i >= 0) {
        // The key keeps the spelling and spacing the file has.
        Line& l = file.lines[size_t(i)];
        l.bytes = l.bytes.left(l.bytes.indexOf('=') + 1) + valueBytes;
    } else if (start >= 0) {
        int at = end;  // after the section's last non-blank line
        while (at > start + 1 && file.decode(file.lines[size_t(at - 1)].bytes).trimmed().isEmpty())
            --at;
        const QByteArray eol = lineEndFor(file, at);
        if (file.lines[size_t(at - 1)].end.isEmpty())
            file.lines[size_t(at - 1)].end = eol;
        file.lines.insert(file.lines.begin() + at, Line{encode(key) + '=' + valueBytes, eol});
    } else {
        const int n = int(file.lines.size());
        const QByteArray eol = lineEndFor(file, n);
        if (n > 0 && file.lines.back().end.isEmpty())
            file.lines.back().end = eol;
        if (n > 0 && !file.decode(file.lines.back().bytes).trimmed().isEmpty())
            file.lines.push_back(Line{QByteArray(), eol});
        file.lines.push_back(Line{'[' + encode(section) + ']', eol});
        file.lines.push_back(Line{encode(key) + '=' + valueBytes, eol});
    }

    QByteArray out = file.bom;
    for (const Line& l : file.lines)
        out += l.bytes + l.end;
    QString why;
    // An installation may keep the settings file elsewhere and link it in beside the program: it is read
    // through the link, and written there too.
    if (!brix::file::writeWholeFile(m_path, out, &why, brix::file::AtLink::WriteTarget))
        throw std::runtime_error(QStringLiteral("The settings file %1 cannot be written: %2").arg(m_path, why).toStdString());
}

}  // namespace brix
