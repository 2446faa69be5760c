/*
 * Runs the one-shot OpenSSL digest for the chosen algorithm into the caller's buffer, and turns
 * raw bytes into hexadecimal text.
 */
#include "platform/foundation/CommonDigest.h"

#include <openssl/evp.h>

namespace {
// `md` must have room for the full digest, 32 bytes for SHA-256.
unsigned char* digest(const EVP_MD* type, const void* data, size_t len, unsigned char* md) {
    unsigned int outLen = 0;
    EVP_Digest(data, len, md, &outLen, type, nullptr);
    return md;
}
} // namespace

unsigned char* CC_SHA256(const void* data, size_t len, unsigned char* md) { return digest(EVP_sha256(), data, len, md); }
unsigned char* CC_SHA1(const void* data, size_t len, unsigned char* md) { return digest(EVP_sha1(), data, len, md); }
unsigned char* CC_MD5(const void* data, size_t len, unsigned char* md) { return digest(EVP_md5(), data, len, md); }

std::string LSHexString(const unsigned char* bytes, size_t count) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // High half first: 0xAF gives "af", 0x05 gives "05".
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}
