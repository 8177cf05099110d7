#pragma once
// SQLCipher's page cipher, done with Nettle.
//
// SQLCipher ciphers and signs each page through a table of functions it calls its crypto provider.
// The one built into the library calls OpenSSL, whose first use sets up every algorithm it knows:
// several megabytes and milliseconds of a start that only ever needs AES-256-CBC, HMAC-SHA1 and
// PBKDF2-HMAC-SHA1. Nettle, which the database layer links anyway, does those three alike: a file is
// byte for byte what the library's own provider writes and reads, so files of the earlier releases
// and the sqlcipher shell's keep working both ways.

#include <cstddef>
#include <cstdint>

namespace brix::db {

// PBKDF2 with HMAC-SHA1, as SQLCipher derives a file's key from its password: `keySize` bytes into
// `key`. The same result as Nettle's generic routine in a third of the time: HMAC's two key blocks
// are hashed once, and each iteration is then two compressions of one block.
void pbkdf2HmacSha1(const uint8_t* password, size_t passwordSize, const uint8_t* salt, size_t saltSize,
                    unsigned iterations, uint8_t* key, size_t keySize);

// Makes Nettle SQLCipher's provider for every connection keyed after this call. Safe to call from any
// thread and any number of times; the database layer calls it before it keys its first connection.
void usePageCipher();

}  // namespace brix::db
