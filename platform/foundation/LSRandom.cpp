/*
 * Draws numbers through LSPlatformRandom, which calls the replaceable source when one is set and
 * otherwise asks OpenSSL; the bounded and byte-filling functions build on it, so one installed
 * source steers all three.
 */
#include "platform/foundation/LSRandom.h"

#include <openssl/rand.h>

#include <cstring>
#include <mutex>
#include <random>

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

std::function<uint32_t()>& sourceOverride() {
    static std::function<uint32_t()> f;
    return f;
}

uint32_t systemRandom() {
    uint32_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) == 1) return v;
    static thread_local std::mt19937 fallback{std::random_device{}()};
    return static_cast<uint32_t>(fallback());
}

} // namespace

uint32_t LSPlatformRandom() {
    std::function<uint32_t()> f;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        // Copied so that the source is called without the lock and may itself replace the source.
        f = sourceOverride();
    }
    return f ? f() : systemRandom();
}

uint32_t LSPlatformRandomUniform(uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Reject the values below 2^32 mod upperBound so that every residue is equally likely.
    uint32_t min = static_cast<uint32_t>(-upperBound) % upperBound;
    for (;;) {
        uint32_t r = LSPlatformRandom();
        // With upperBound 6, min is 4: draws of 0 to 3 are repeated, and the 4294967292 values
        // left divide evenly by six.
        if (r >= min) return r % upperBound;
    }
}

void LSPlatformRandomBytes(void* buf, size_t n) {
    auto* p = static_cast<unsigned char*>(buf);
    while (n > 0) {
        uint32_t r = LSPlatformRandom();
        // The last draw may be cut short: 10 bytes take 4, 4 and 2.
        size_t k = n < sizeof r ? n : sizeof r;
        std::memcpy(p, &r, k);
        p += k;
        n -= k;
    }
}

void LSPlatformSetRandomSource(std::function<uint32_t()> source) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    sourceOverride() = std::move(source);
}
