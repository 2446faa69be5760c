#pragma once
// Gzip bodies for the network tests: a compressed reply that inflates far
// beyond its own size, as a hostile server would send it.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lstest {

/// The gzip stream of `inflated` zero bytes (a whole number of MB; about
/// 1 KB per MB). Made in milliseconds however large: after a full flush the
/// compressor starts afresh, so each further MB of zeros compresses to the
/// same bytes, which are repeated; the trailer is worked out for the whole.
inline std::string gzipOfZeros(size_t inflated) {
    const size_t mb = size_t(1) << 20;
    const size_t chunks = std::max<size_t>(1, inflated / mb);
    std::vector<unsigned char> zeros(mb, 0);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    auto run = [&](size_t n, int flush) {
        std::string out;
        std::vector<unsigned char> buffer(1 << 16);
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
        return out;
    };
    std::string result = run(mb, Z_FULL_FLUSH);  // with the gzip header
    const std::string repeated = chunks > 1 ? run(mb, Z_FULL_FLUSH) : std::string();
    std::string end = run(0, Z_FINISH);
    deflateEnd(&z);
    for (size_t i = 1; i < chunks; ++i) result += repeated;
    result += end.substr(0, end.size() - 8);
    uLong oneCrc = crc32(0, zeros.data(), static_cast<uInt>(mb)), crc = 0;
    for (size_t i = 0; i < chunks; ++i) crc = crc32_combine(crc, oneCrc, static_cast<z_off_t>(mb));
    const uint32_t size = static_cast<uint32_t>(chunks * mb);
    for (uint32_t v : {static_cast<uint32_t>(crc), size})
        for (int k = 0; k < 4; ++k) result += static_cast<char>((v >> (8 * k)) & 0xff);
    return result;
}

/// `text` as one gzip stream.
inline std::string gzipOf(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string result(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(result.data());
    z.avail_out = static_cast<uInt>(result.size());
    deflate(&z, Z_FINISH);
    result.resize(result.size() - z.avail_out);
    deflateEnd(&z);
    return result;
}

} // namespace lstest
