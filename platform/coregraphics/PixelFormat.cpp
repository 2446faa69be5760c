/*
 * Converts between caller pixel memory, whose byte order and alpha kind vary, and the
 * premultiplied 32-bit words that images hold. layoutForBitmapInfo turns a bitmap-info value into
 * byte positions and alpha flags, which importPixels and exportPixels then follow row by row.
 * Strides count bytes on the caller's side but whole pixels on the word side. A layout that
 * matches the native word takes a shorter path in both directions.
 */
#include "platform/coregraphics/PixelFormat.h"

#include <bit>
#include <cstring>

namespace cg {

// On a little-endian machine the word 0xAARRGGBB lies in memory as B, G, R, A, hence blue at 0 and
// alpha at 3.
bool PixelLayout::isNative() const {
    if (!hasAlpha || !premultiplied) return false;
    if constexpr (std::endian::native == std::endian::little) return b == 0 && g == 1 && r == 2 && a == 3;
    else return a == 0 && r == 1 && g == 2 && b == 3;
}

bool layoutForBitmapInfo(uint32_t bitmapInfo, PixelLayout* out) {
    if (bitmapInfo & kCGBitmapFloatComponents) return false;
    PixelLayout l;
    bool alphaFirst = false;
    switch (bitmapInfo & kCGBitmapAlphaInfoMask) {
    case kCGImageAlphaPremultipliedLast: break;
    case kCGImageAlphaPremultipliedFirst: alphaFirst = true; break;
    case kCGImageAlphaLast: l.premultiplied = false; break;
    case kCGImageAlphaFirst: l.premultiplied = false; alphaFirst = true; break;
    case kCGImageAlphaNoneSkipLast: l.hasAlpha = false; break;
    case kCGImageAlphaNoneSkipFirst: l.hasAlpha = false; alphaFirst = true; break;
    default: return false;
    }
    // The flags are read back from l, so this has to follow the switch that sets them.
    if (alphaFirst) l = {1, 2, 3, 0, l.hasAlpha, l.premultiplied};
    switch (bitmapInfo & kCGBitmapByteOrderMask) {
    case kCGBitmapByteOrderDefault:
    case kCGBitmapByteOrder32Big: break;
    case kCGBitmapByteOrder32Little:
        // Little order reverses the four bytes, so position p becomes 3 - p: A, R, G, B (r=1, g=2,
        // b=3, a=0) turns into r=2, g=1, b=0, a=3.
        l.r = 3 - l.r;
        l.g = 3 - l.g;
        l.b = 3 - l.b;
        l.a = 3 - l.a;
        break;
    // On failure *out is left untouched.
    default: return false;
    }
    *out = l;
    return true;
}

void importPixels(const uint8_t* src, size_t srcStride, const PixelLayout& l, uint32_t* dst, size_t dstStridePixels,
                  size_t width, size_t height) {
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* s = src + y * srcStride;
        uint32_t* d = dst + y * dstStridePixels;
        if (l.isNative()) {
            for (size_t x = 0; x < width; ++x) {
                uint32_t w;
                std::memcpy(&w, s + 4 * x, 4);
                // Repacking rather than copying the row clamps each colour to its alpha, so
                // imported words keep colour <= alpha.
                d[x] = packPremultiplied(uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w), uint8_t(w >> 24));
            }
            continue;
        }
        for (size_t x = 0; x < width; ++x, s += 4) {
            uint8_t a = l.hasAlpha ? s[l.a] : 255;
            d[x] = l.premultiplied ? packPremultiplied(s[l.r], s[l.g], s[l.b], a) : packStraight(s[l.r], s[l.g], s[l.b], a);
        }
    }
}

void exportPixels(const uint32_t* src, size_t srcStridePixels, const PixelLayout& l, uint8_t* dst, size_t dstStride,
                  size_t width, size_t height) {
    for (size_t y = 0; y < height; ++y) {
        const uint32_t* s = src + y * srcStridePixels;
        uint8_t* d = dst + y * dstStride;
        if (l.isNative()) {
            std::memcpy(d, s, width * 4);
            continue;
        }
        for (size_t x = 0; x < width; ++x, d += 4) {
            // Without alpha the premultiplied colours go out as they are, which equals the pixel
            // drawn over black.
            CGPixel p = l.premultiplied || !l.hasAlpha ? unpackPremultiplied(s[x]) : unpackStraight(s[x]);
            d[l.r] = p.r;
            d[l.g] = p.g;
            d[l.b] = p.b;
            d[l.a] = l.hasAlpha ? p.a : 255;
        }
    }
}

CGImageRef makeImage(size_t width, size_t height, std::vector<uint32_t> pixels, uint32_t bitmapInfo,
                     std::string utType) {
    // Rejects an empty image or a word count that does not match its size.
    if (width == 0 || height == 0 || pixels.size() != width * height) return nullptr;
    return std::make_shared<const CGImage>(width, height, std::move(pixels), bitmapInfo, std::move(utType));
}

} // namespace cg
