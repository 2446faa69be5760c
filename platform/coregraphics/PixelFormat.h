#pragma once
// Internal: pixel packing shared by images, contexts and codecs. A pixel is
// a native-endian 32-bit word 0xAARRGGBB holding premultiplied colour, the
// layout Cairo calls ARGB32.

#include "platform/coregraphics/CGImage.h"

#include <cstddef>
#include <cstdint>

namespace cg {

inline uint8_t mulDiv255(unsigned v, unsigned a) {
    unsigned t = v * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

inline uint32_t packPremultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (r > a) r = a;
    if (g > a) g = a;
    if (b > a) b = a;
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline uint32_t packStraight(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (a == 255) return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    return packPremultiplied(mulDiv255(r, a), mulDiv255(g, a), mulDiv255(b, a), a);
}

inline uint8_t unpremultiply(unsigned c, unsigned a) {
    if (a == 0) return 0;
    unsigned v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

inline CGPixel unpackStraight(uint32_t p) {
    uint8_t a = uint8_t(p >> 24), r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
    if (a == 255) return {r, g, b, a};
    return {unpremultiply(r, a), unpremultiply(g, a), unpremultiply(b, a), a};
}

inline CGPixel unpackPremultiplied(uint32_t p) {
    return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)};
}

/// Where R, G, B and A sit inside a 4-byte pixel of caller memory.
struct PixelLayout {
    int r = 0, g = 1, b = 2, a = 3;
    bool hasAlpha = true;
    bool premultiplied = true;
    /// True when the bytes are exactly the native ARGB32 word.
    bool isNative() const;
};

/// The layout that a bitmap-info value describes for 8-bit, 4-byte pixels,
/// or false when it describes none (16-bit orders, alpha-only, no alpha at 32 bits).
bool layoutForBitmapInfo(uint32_t bitmapInfo, PixelLayout* out);

/// Converts rows of caller pixels into premultiplied ARGB32 words.
void importPixels(const uint8_t* src, size_t srcStride, const PixelLayout& layout, uint32_t* dst,
                  size_t dstStridePixels, size_t width, size_t height);
/// Converts premultiplied ARGB32 words into caller pixels; skipped alpha
/// bytes are written as 255.
void exportPixels(const uint32_t* src, size_t srcStridePixels, const PixelLayout& layout, uint8_t* dst,
                  size_t dstStride, size_t width, size_t height);

/// Makes an image that owns its words (width × height, rows from the top).
CGImageRef makeImage(size_t width, size_t height, std::vector<uint32_t> pixels, uint32_t bitmapInfo,
                     std::string utType = {});

} // namespace cg
