#pragma once
// Shared by the launch snapshot tests: pictures to encode, the library's own
// decoder to read blocks back, and a PSNR to judge them by.

#include <astcenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace snapshot_test {

/// Four bytes a pixel, R G B X, rows packed.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const { return bytes.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

/// Soft diagonal gradients with a gentle wave: the kind of picture a launch
/// image is, and one whose 4x4 blocks the fastest preset can follow closely.
/// The fourth byte is `fourth`.
inline Pixels SmoothPicture(int width, int height, uint8_t fourth = 255) {
    Pixels p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
            double u = double(x) / width, v = double(y) / height;
            px[0] = uint8_t(std::lround(40 + 180 * u));
            px[1] = uint8_t(std::lround(60 + 150 * v));
            px[2] = uint8_t(std::lround(128 + 60 * std::sin(6.0 * u + 4.0 * v)));
            px[3] = fourth;
        }
    }
    return p;
}

/// Deterministic bytes for the parts of a test that must not matter.
inline uint8_t NoiseByte(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return uint8_t(state >> 24);
}

/// The library's decoding of 4x4 LDR blocks into R G B A bytes; empty when it refuses.
inline std::vector<uint8_t> DecodeBlocks(const uint8_t* blocks, size_t length, int width, int height) {
    astcenc_config config;
    if (astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config) !=
        ASTCENC_SUCCESS)
        return {};
    astcenc_context* context = nullptr;
    if (astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS) return {};
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    void* slice = rgba.data();
    astcenc_image image{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, &slice};
    const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    astcenc_error status = astcenc_decompress_image(context, blocks, length, &image, &identity, 0);
    astcenc_context_free(context);
    if (status != ASTCENC_SUCCESS) return {};
    return rgba;
}

/// PSNR in dB over the R, G and B bytes of two equally sized four-byte-a-pixel buffers.
inline double PsnrRGB(const uint8_t* a, const uint8_t* b, size_t pixelCount) {
    double squared = 0;
    for (size_t i = 0; i < pixelCount; ++i) {
        for (int c = 0; c < 3; ++c) {
            double d = double(a[i * 4 + c]) - double(b[i * 4 + c]);
            squared += d * d;
        }
    }
    if (squared == 0) return std::numeric_limits<double>::infinity();
    double mse = squared / double(pixelCount * 3);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

/// Number of pixels whose fourth byte is not 255.
inline size_t CountNonOpaque(const std::vector<uint8_t>& rgba) {
    size_t count = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) count += rgba[i] != 255;
    return count;
}

/// The little-endian word at `offset`.
inline uint32_t WordAt(const uint8_t* bytes, size_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

} // namespace snapshot_test
