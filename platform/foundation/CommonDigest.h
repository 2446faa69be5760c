#pragma once
// Message digests with the CommonCrypto call shapes, over OpenSSL.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t CC_MD5_DIGEST_LENGTH = 16;
inline constexpr size_t CC_SHA1_DIGEST_LENGTH = 20;
inline constexpr size_t CC_SHA256_DIGEST_LENGTH = 32;

/// Writes the digest of `len` bytes into `md` and answers `md`.
unsigned char* CC_SHA256(const void* data, size_t len, unsigned char* md);
unsigned char* CC_SHA1(const void* data, size_t len, unsigned char* md);
unsigned char* CC_MD5(const void* data, size_t len, unsigned char* md);

/// Lower-case hexadecimal of the first `count` bytes.
std::string LSHexString(const unsigned char* bytes, size_t count);
