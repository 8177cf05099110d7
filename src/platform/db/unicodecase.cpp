#include "platform/db/unicodecase.h"

#include "platform/db/database.h"

#include <sqlcipher/sqlite3.h>

#include <QChar>
#include <QVarLengthArray>

#include <cstring>
#include <new>

namespace brix::db {

namespace {

// A byte that does not start a valid UTF-8 sequence reads as this plus the byte: above every code
// point, never folded, so such text still has one consistent place in the order.
constexpr char32_t kInvalidByte = 0x110000;
// Pattern tokens beside the folded literals, which all lie below kInvalidByte + 0x100.
constexpr char32_t kAnyRun = 0xFFFFFFFFu;
constexpr char32_t kAnyOne = 0xFFFFFFFEu;

inline char32_t asciiFold(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

inline char32_t fold(char32_t c)
{
    if (c < 0x80)
        return asciiFold(c);
    if (c > 0x10FFFF)
        return c;
    return QChar::toCaseFolded(c);
}

// One character at p (p < end); p moves past it.
char32_t readChar(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = *p++;
    if (lead < 0x80)
        return lead;
    int more;
    char32_t cp;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        cp = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        cp = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return kInvalidByte + lead;
    }
    if (end - p < more)
        return kInvalidByte + lead;
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return kInvalidByte + lead;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalidByte + lead;
    p += more;
    return cp;
}

bool isAscii(const unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

using Tokens = QVarLengthArray<char32_t, 128>;

// The pattern as folded literals and wildcards; false when it ends in its escape character.
bool tokenize(const unsigned char* p, const unsigned char* end, char32_t escape, Tokens& out)
{
    while (p < end) {
        const char32_t c = readChar(p, end);
        if (escape != 0 && c == escape) {
            if (p == end)
                return false;
            out.append(fold(readChar(p, end)));
        } else if (c == '%') {
            out.append(kAnyRun);
        } else if (c == '_') {
            out.append(kAnyOne);
        } else {
            out.append(fold(c));
        }
    }
    return true;
}

inline char32_t foldedAt(const unsigned char* text, int i)
{
    return asciiFold(text[i]);
}

inline char32_t foldedAt(const char32_t* text, int i)
{
    return text[i];
}

// Wildcard matching that goes back only to the last "%": each run of fixed-width tokens between two
// "%" is taken at its leftmost place, which finds a match whenever there is one, in at most
// pattern x text steps.
template <typename Text>
bool matchTokens(const Tokens& pat, const Text* text, int n)
{
    const int np = int(pat.size());
    int p = 0;
    int s = 0;
    int runP = -1;
    int runS = 0;
    while (s < n) {
        if (p < np) {
            const char32_t t = pat[p];
            if (t == kAnyRun) {
                runP = ++p;
                runS = s;
                continue;
            }
            if (t == kAnyOne || t == foldedAt(text, s)) {
                ++p;
                ++s;
                continue;
            }
        }
        if (runP < 0)
            return false;
        p = runP;
        s = ++runS;
    }
    while (p < np && pat[p] == kAnyRun)
        ++p;
    return p == np;
}

int collateNoCase(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return compareFolded(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

// like(pattern, text) and like(pattern, text, escape), in the order and with the messages of SQLite's
// own: the pattern's length limit first, then the escape, then NULL in, NULL out.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        if (!e)
            return;
        const unsigned char* end = e + std::strlen(reinterpret_cast<const char*>(e));
        if (e != end)
            escape = readChar(e, end);
        if (e != end || escape == 0) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto* text = sqlite3_value_text(argv[1]);
    const int textBytes = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text)
        return;
    try {
        sqlite3_result_int(ctx, likeFolded(reinterpret_cast<const char*>(pattern), patternBytes,
                                           reinterpret_cast<const char*>(text), textBytes, escape)
                                    ? 1
                                    : 0);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

}  // namespace

int compareFolded(const char* a, int aBytes, const char* b, int bBytes)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    const unsigned char* ea = pa + (aBytes > 0 ? aBytes : 0);
    const unsigned char* eb = pb + (bBytes > 0 ? bBytes : 0);
    while (pa < ea && pb < eb) {
        if ((*pa | *pb) < 0x80) {
            // Both ASCII: the byte path, exactly SQLite's own NOCASE.
            const char32_t fa = asciiFold(*pa++);
            const char32_t fb = asciiFold(*pb++);
            if (fa != fb)
                return fa < fb ? -1 : 1;
            continue;
        }
        const char32_t fa = fold(readChar(pa, ea));
        const char32_t fb = fold(readChar(pb, eb));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

bool likeFolded(const char* pattern, int patternBytes, const char* text, int textBytes, char32_t escape)
{
    const auto* pp = reinterpret_cast<const unsigned char*>(pattern);
    const auto* tp = reinterpret_cast<const unsigned char*>(text);
    patternBytes = patternBytes > 0 ? patternBytes : 0;
    textBytes = textBytes > 0 ? textBytes : 0;
    Tokens tokens;
    if (!tokenize(pp, pp + patternBytes, escape, tokens))
        return false;
    if (isAscii(tp, textBytes))
        return matchTokens(tokens, tp, textBytes);
    QVarLengthArray<char32_t, 256> folded;
    for (const unsigned char* p = tp; p < tp + textBytes;)
        folded.append(fold(readChar(p, tp + textBytes)));
    return matchTokens(tokens, folded.constData(), int(folded.size()));
}

void useUnicodeCase(sqlite3* db, const QString& path)
{
    int rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    for (int args : {2, 3}) {
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            likeFunction, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("The database %1 cannot be opened: %2").arg(path, msg), rc);
    }
}

}  // namespace brix::db
