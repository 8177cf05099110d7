/*
 * Stores text as base64 of its RC4 stream under a key that is the SHA-1 digest of a phrase's
 * UTF-8, and reads it back. encipherText and decipherText share sha1Digest and rc4, and RC4 is its
 * own inverse, so one phrase reads what it wrote. Each wipes its key and plain bytes with burn
 * before returning.
 */
#include "platform/db/passwordcipher.h"

#include <nettle/arcfour.h>
#include <nettle/sha1.h>

#include <cstring>

namespace brix::db {

QByteArray sha1Digest(const QByteArray& data)
{
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, size_t(data.size()), reinterpret_cast<const uint8_t*>(data.constData()));
    QByteArray digest(SHA1_DIGEST_SIZE, '\0');
    sha1_digest(&ctx, SHA1_DIGEST_SIZE, reinterpret_cast<uint8_t*>(digest.data()));
    std::memset(&ctx, 0, sizeof ctx);
    return digest;
}

QByteArray rc4(const QByteArray& key, const QByteArray& data)
{
    // An empty key yields an empty result, whatever the data. A key longer than Nettle accepts is
    // cut to its maximum, although sha1Digest always gives 20 bytes.
    if (key.isEmpty())
        return QByteArray();
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, size_t(qMin<qsizetype>(key.size(), ARCFOUR_MAX_KEY_SIZE)),
                    reinterpret_cast<const uint8_t*>(key.constData()));
    QByteArray out(data.size(), '\0');
    arcfour_crypt(&ctx, size_t(data.size()), reinterpret_cast<uint8_t*>(out.data()),
                  reinterpret_cast<const uint8_t*>(data.constData()));
    std::memset(&ctx, 0, sizeof ctx);
    return out;
}

QString decipherText(const QString& phrase, const QString& base64CipherText)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64CipherText.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Text that is not valid base64 after trimming yields an empty string, just as an empty cipher
    // text would.
    if (!decoded)
        return QString();
    QByteArray key = sha1Digest(phrase.toUtf8());
    QByteArray plain = rc4(key, *decoded);
    const QString text = QString::fromUtf8(plain);
    burn(key);
    burn(plain);
    return text;
}

QString encipherText(const QString& phrase, const QString& plainText)
{
    QByteArray key = sha1Digest(phrase.toUtf8());
    QByteArray plain = plainText.toUtf8();
    const QString text = QString::fromLatin1(rc4(key, plain).toBase64());
    burn(key);
    burn(plain);
    return text;
}

void burn(QByteArray& secret)
{
    if (!secret.isEmpty()) {
        // Writing through a volatile pointer keeps the zeroing from being dropped as a dead store
        // before clear().
        volatile char* p = secret.data();
        for (qsizetype i = 0; i < secret.size(); ++i)
            p[i] = 0;
    }
    secret.clear();
}

void burn(QString& secret)
{
    if (!secret.isEmpty()) {
        volatile char16_t* p = reinterpret_cast<char16_t*>(secret.data());
        for (qsizetype i = 0; i < secret.size(); ++i)
            p[i] = 0;
    }
    secret.clear();
}

}  // namespace brix::db
