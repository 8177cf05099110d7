#pragma once
// The database password is kept only enciphered: RC4 keyed with the SHA-1 digest of a pass phrase,
// written as Base64 text. These routines do that step and its inverse.

#include <QByteArray>
#include <QString>

namespace brix::db {

QByteArray sha1Digest(const QByteArray& data);
QByteArray rc4(const QByteArray& key, const QByteArray& data);

// Base64 decode, then RC4 with SHA-1(phrase) as the key. Empty on a text that is not Base64.
QString decipherText(const QString& phrase, const QString& base64CipherText);
QString encipherText(const QString& phrase, const QString& plainText);

// Overwrites a secret's bytes before it is released.
void burn(QString& secret);
void burn(QByteArray& secret);

}  // namespace brix::db
