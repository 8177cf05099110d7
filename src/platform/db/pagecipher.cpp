#include "platform/db/pagecipher.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/hmac.h>
#include <nettle/macros.h>
#include <nettle/sha1.h>
#include <nettle/version.h>

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include <strings.h>
#include <sys/random.h>

// The provider table of SQLCipher 3.4, which its header does not install: the order and the
// signatures are the library's ABI (160 bytes, as sqlcipher_activate allocates it).
extern "C" {
struct sqlcipher_provider {
    int (*activate)(void* ctx);
    int (*deactivate)(void* ctx);
    const char* (*get_provider_name)(void* ctx);
    int (*add_random)(void* ctx, void* buffer, int length);
    int (*random)(void* ctx, void* buffer, int length);
    int (*hmac)(void* ctx, unsigned char* hmac_key, int key_sz, unsigned char* in, int in_sz, unsigned char* in2,
                int in2_sz, unsigned char* out);
    int (*kdf)(void* ctx, const unsigned char* pass, int pass_sz, unsigned char* salt, int salt_sz, int workfactor,
               int key_sz, unsigned char* key);
    int (*cipher)(void* ctx, int mode, unsigned char* key, int key_sz, unsigned char* iv, unsigned char* in, int in_sz,
                  unsigned char* out);
    int (*set_cipher)(void* ctx, const char* cipher_name);
    const char* (*get_cipher)(void* ctx);
    int (*get_key_sz)(void* ctx);
    int (*get_iv_sz)(void* ctx);
    int (*get_block_sz)(void* ctx);
    int (*get_hmac_sz)(void* ctx);
    int (*ctx_copy)(void* target_ctx, void* source_ctx);
    int (*ctx_cmp)(void* c1, void* c2);
    int (*ctx_init)(void** ctx);
    int (*ctx_free)(void** ctx);
    int (*fips_status)(void* ctx);
    const char* (*get_provider_version)(void* ctx);
};
static_assert(sizeof(sqlcipher_provider) == 160, "SQLCipher 3.4's provider table");

void sqlcipher_activate(void);
int sqlcipher_register_provider(sqlcipher_provider* p);
}

namespace brix::db {

namespace {

constexpr int kEncrypt = 1;  // SQLCipher's CIPHER_ENCRYPT; CIPHER_DECRYPT is 0

// A connection's provider state: which cipher it was set to. AES-256-CBC is the only one this
// provider has, so the state is just whether it was set.
struct CipherState {
    bool aes256cbc = true;
};

int activate(void*) { return SQLITE_OK; }
int deactivate(void*) { return SQLITE_OK; }
const char* providerName(void*) { return "nettle"; }

// SQLCipher offers entropy of its own ("PRAGMA cipher_add_random"); the kernel's generator needs none.
int addRandom(void*, void*, int) { return SQLITE_OK; }

int randomBytes(void*, void* buffer, int length)
{
    auto* p = static_cast<unsigned char*>(buffer);
    for (size_t left = size_t(length > 0 ? length : 0); left > 0;) {
        const ssize_t n = getrandom(p, left, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SQLITE_ERROR;
        }
        p += n;
        left -= size_t(n);
    }
    return SQLITE_OK;
}

int hmacSha1(void*, unsigned char* key, int keySize, unsigned char* in, int inSize, unsigned char* in2, int in2Size,
             unsigned char* out)
{
    if (key == nullptr || keySize < 0 || inSize < 0 || in2Size < 0)
        return SQLITE_ERROR;
    hmac_sha1_ctx ctx;
    hmac_sha1_set_key(&ctx, size_t(keySize), key);
    hmac_sha1_update(&ctx, size_t(inSize), in);
    if (in2 != nullptr)
        hmac_sha1_update(&ctx, size_t(in2Size), in2);
    hmac_sha1_digest(&ctx, SHA1_DIGEST_SIZE, out);
    std::memset(&ctx, 0, sizeof ctx);
    return SQLITE_OK;
}

int pbkdf2Sha1(void*, const unsigned char* pass, int passSize, unsigned char* salt, int saltSize, int iterations,
               int keySize, unsigned char* key)
{
    if (passSize < 0 || saltSize < 0 || iterations < 1 || keySize < 1)
        return SQLITE_ERROR;
    pbkdf2HmacSha1(pass, size_t(passSize), salt, size_t(saltSize), unsigned(iterations), key, size_t(keySize));
    return SQLITE_OK;
}

int aes256cbc(void*, int mode, unsigned char* key, int keySize, unsigned char* iv, unsigned char* in, int inSize,
              unsigned char* out)
{
    // Pages are whole blocks: SQLCipher ciphers without padding.
    if (keySize != AES256_KEY_SIZE || inSize < 0 || inSize % AES_BLOCK_SIZE != 0)
        return SQLITE_ERROR;
    uint8_t chain[AES_BLOCK_SIZE];
    std::memcpy(chain, iv, sizeof chain);  // CBC moves its IV along; SQLCipher's stays as it is
    aes256_ctx ctx;
    if (mode == kEncrypt) {
        aes256_set_encrypt_key(&ctx, key);
        cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_encrypt), AES_BLOCK_SIZE, chain, size_t(inSize),
                    out, in);
    } else {
        aes256_set_decrypt_key(&ctx, key);
        cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(aes256_decrypt), AES_BLOCK_SIZE, chain, size_t(inSize),
                    out, in);
    }
    std::memset(&ctx, 0, sizeof ctx);
    return SQLITE_OK;
}

int setCipher(void* ctx, const char* name)
{
    const bool known = name != nullptr && strcasecmp(name, "aes-256-cbc") == 0;
    static_cast<CipherState*>(ctx)->aes256cbc = known;
    return known ? SQLITE_OK : SQLITE_ERROR;
}

// The name the library's own provider reports, so that "PRAGMA cipher" reads the same.
const char* cipherName(void*) { return "AES-256-CBC"; }
int keySize(void*) { return AES256_KEY_SIZE; }
int ivSize(void*) { return AES_BLOCK_SIZE; }
int blockSize(void*) { return AES_BLOCK_SIZE; }
int hmacSize(void*) { return SHA1_DIGEST_SIZE; }

int copyState(void* target, void* source)
{
    *static_cast<CipherState*>(target) = *static_cast<CipherState*>(source);
    return SQLITE_OK;
}

// Non-zero when both connections cipher alike, as SQLCipher reads the answer.
int sameState(void* a, void* b)
{
    return static_cast<CipherState*>(a)->aes256cbc == static_cast<CipherState*>(b)->aes256cbc;
}

int newState(void** ctx)
{
    *ctx = sqlite3_malloc(int(sizeof(CipherState)));
    if (*ctx == nullptr)
        return SQLITE_NOMEM;
    new (*ctx) CipherState;
    return SQLITE_OK;
}

int freeState(void** ctx)
{
    sqlite3_free(*ctx);
    *ctx = nullptr;
    return SQLITE_OK;
}

int fipsStatus(void*) { return 0; }

const char* providerVersion(void*)
{
    static char version[16];
    static std::once_flag once;
    std::call_once(once, [] { std::snprintf(version, sizeof version, "%d.%d", nettle_version_major(),
                                            nettle_version_minor()); });
    return version;
}

}  // namespace

void pbkdf2HmacSha1(const uint8_t* password, size_t passwordSize, const uint8_t* salt, size_t saltSize,
                    unsigned iterations, uint8_t* key, size_t keySize)
{
    hmac_sha1_ctx keyed;
    hmac_sha1_set_key(&keyed, passwordSize, password);
    // From the second iteration on, HMAC hashes a 20-byte digest after its 64-byte key block: one block
    // of the digest, its end mark and the length of 84 bytes in bits.
    uint8_t block[SHA1_BLOCK_SIZE] = {};
    block[SHA1_DIGEST_SIZE] = 0x80;
    WRITE_UINT64(block + SHA1_BLOCK_SIZE - 8, uint64_t(SHA1_BLOCK_SIZE + SHA1_DIGEST_SIZE) * 8);
    for (uint32_t index = 1; keySize > 0; ++index) {
        uint8_t sum[SHA1_DIGEST_SIZE];
        hmac_sha1_ctx first = keyed;
        uint8_t count[4];
        WRITE_UINT32(count, index);
        hmac_sha1_update(&first, saltSize, salt);
        hmac_sha1_update(&first, sizeof count, count);
        hmac_sha1_digest(&first, SHA1_DIGEST_SIZE, block);
        std::memcpy(sum, block, sizeof sum);
        for (unsigned i = 1; i < iterations; ++i) {
            uint32_t state[5];
            std::memcpy(state, keyed.inner.state, sizeof state);
            nettle_sha1_compress(state, block);
            for (int w = 0; w < 5; ++w)
                WRITE_UINT32(block + 4 * w, state[w]);
            std::memcpy(state, keyed.outer.state, sizeof state);
            nettle_sha1_compress(state, block);
            for (int w = 0; w < 5; ++w) {
                WRITE_UINT32(block + 4 * w, state[w]);
                for (int b = 0; b < 4; ++b)
                    sum[4 * w + b] ^= block[4 * w + b];
            }
        }
        const size_t part = keySize < sizeof sum ? keySize : sizeof sum;
        std::memcpy(key, sum, part);
        key += part;
        keySize -= part;
        std::memset(sum, 0, sizeof sum);
        std::memset(&first, 0, sizeof first);
    }
    std::memset(block, 0, sizeof block);
    std::memset(&keyed, 0, sizeof keyed);
}

void usePageCipher()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Activation makes the provider lock, and the library's own provider with it (a table of
        // pointers; OpenSSL itself is set up only when a connection is keyed with it). The activation
        // is never undone, so the library never falls back to its own provider once the last
        // connection closes. SQLite must be set up first: activation takes its master lock, and setting
        // up SQLite inside that would take the lock again.
        if (sqlite3_initialize() != SQLITE_OK)
            return;  // the open that follows reports it
        sqlcipher_activate();
        // SQLCipher frees the provider it replaces with sqlite3_free.
        auto* p = static_cast<sqlcipher_provider*>(sqlite3_malloc(int(sizeof(sqlcipher_provider))));
        if (p == nullptr)
            return;  // the library's own provider stays, and reads the same files
        *p = sqlcipher_provider{activate,  deactivate, providerName, addRandom,  randomBytes, hmacSha1,  pbkdf2Sha1,
                                aes256cbc, setCipher,  cipherName,   keySize,    ivSize,      blockSize, hmacSize,
                                copyState, sameState,  newState,     freeState,  fipsStatus,  providerVersion};
        sqlcipher_register_provider(p);
    });
}

}  // namespace brix::db
