/*
 * Converts between QString and Windows-1252 bytes, and checks text for characters that do not fit
 * single-byte records. Code points below 0x80 and from 0xA0 to 0xFF equal their byte. Bytes
 * 0x80-0x9F go through kHigh when reading, and through its inverse, built once by reverseHigh(),
 * when writing. firstUnfitChar and describeChar let a caller refuse and name a character before
 * toCp1252 would turn it into '?'. The file helpers wrap these conversions around a whole-file
 * read or write.
 */
#include "platform/text/cp1252.h"

#include "platform/file/wholefile.h"

#include <QFile>
#include <QHash>

namespace brix::text {

namespace {

// Bytes 0x80-0x9F. The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for
// the C1 control of the same number, so that any byte survives a read and a write unchanged.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

const QHash<char32_t, char>& reverseHigh()
{
    // A function-local static is built once, on the first call, and that start is thread-safe.
    // Each of the 32 table code points maps back to its own byte, so every byte survives a read
    // followed by a write.
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> h;
        for (int i = 0; i < 32; ++i)
            h.insert(kHigh[i], char(0x80 + i));
        return h;
    }();
    return table;
}

}  // namespace

QByteArray toCp1252(const QString& text, bool* lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool allKept = true;
    const auto& high = reverseHigh();
    // Code points, not UTF-16 units: a character outside the BMP becomes one '?', not two.
    for (const char32_t cp : text.toUcs4()) {
        // A C1 control code point falls through to the table. It keeps its byte only if it is one
        // of the five the table holds; any other becomes '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.append(char(cp));
            continue;
        }
        const auto it = high.constFind(cp);
        if (it != high.constEnd()) {
            out.append(it.value());
        } else {
            out.append('?');
            allKept = false;
        }
    }
    if (lossless)
        *lossless = allKept;
    return out;
}

std::optional<char32_t> firstUnfitChar(const QString& text)
{
    const auto& high = reverseHigh();
    for (const char32_t cp : text.toUcs4()) {
        // Controls are refused here even though toCp1252 would keep them, since they break
        // records. 0xA0-0xFF and table code points pass.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
            return cp;
        if (cp > 0xFF && !high.contains(cp))
            return cp;
    }
    return std::nullopt;
}

QString describeChar(char32_t cp)
{
    switch (cp) {
    case 0x00: return QStringLiteral("NUL");
    case 0x09: return QStringLiteral("TAB");
    case 0x0A: return QStringLiteral("LF");
    case 0x0D: return QStringLiteral("CR");
    default: break;
    }
    // Pads to at least four upper-case hex digits: 0x7 gives "U+0007" and 0x1F600 gives "U+1F600".
    const QString code = QStringLiteral("U+%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper();
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return code;
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&cp, 1), code);
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Every table entry is in the BMP, so each byte becomes exactly one UTF-16 unit.
        out.append(b >= 0x80 && b <= 0x9F ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

bool readCp1252File(const QString& path, QString* text, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A read that fails after a successful open returns false instead of handing back partial
    // text.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (text)
        *text = fromCp1252(bytes);
    return true;
}

bool writeCp1252File(const QString& path, const QString& text, QString* error)
{
    // The lossless flag is not asked for, so characters with no byte are written as '?' without
    // any signal to the caller.
    return brix::file::writeWholeFile(path, toCp1252(text), error);
}

}  // namespace brix::text
