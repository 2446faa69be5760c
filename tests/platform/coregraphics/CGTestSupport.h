#pragma once
// Helpers for the CoreGraphics tests: pixel comparison with a rounding
// allowance, and a small GIF writer so that animation tests can build the
// exact files they need.

#include "platform/coregraphics/CoreGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace cgtest {

inline std::string describe(CGPixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ", " +
           std::to_string(p.a) + ")";
}

/// Every channel within `tolerance` of the expected value.
inline ::testing::AssertionResult near(CGPixel actual, CGPixel expected, int tolerance = 1) {
    auto off = [&](int a, int e) { return std::abs(a - e) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure() << describe(actual) << " is not within " << tolerance << " of "
                                             << describe(expected);
    return ::testing::AssertionSuccess();
}

/// A premultiplied-first, 32-bit little-endian context of its own memory.
inline CGContextRef nativeContext(size_t w, size_t h) {
    return CGBitmapContextCreate(nullptr, w, h, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
}

/// Straight colour of a context pixel, (0, 0) at the top left of the memory.
inline CGPixel contextPixel(const CGContextRef& ctx, size_t x, size_t y) {
    return CGImageGetPixel(CGBitmapContextCreateImage(ctx), x, y);
}

/// Writes GIF files pixel by pixel. Pixel data is stored as 8-bit LZW codes
/// with a clear code every 64 pixels, so the code table never grows and the
/// encoder stays trivial while the decoder still does real LZW work.
class GifWriter {
public:
    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<uint8_t> indices;
        /// Hundredths of a second; empty writes no graphic control extension.
        std::optional<int> delay;
        int disposal = 1;
        std::optional<int> transparent;
        bool interlaced = false;
    };

    static Frame frame(int left, int top, int width, int height, std::vector<uint8_t> indices,
                       std::optional<int> delay = std::nullopt, int disposal = 1,
                       std::optional<int> transparent = std::nullopt) {
        Frame f;
        f.left = left;
        f.top = top;
        f.width = width;
        f.height = height;
        f.indices = std::move(indices);
        f.delay = delay;
        f.disposal = disposal;
        f.transparent = transparent;
        return f;
    }

    GifWriter(int width, int height, std::vector<CGPixel> palette) : m_width(width), m_height(height) {
        palette.resize(4);
        m_palette = palette;
    }
    void setLoopCount(int n) { m_loop = n; }
    void add(Frame f) { m_frames.push_back(std::move(f)); }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> b;
        auto put16 = [&](int v) {
            b.push_back(uint8_t(v & 0xFF));
            b.push_back(uint8_t((v >> 8) & 0xFF));
        };
        for (char c : std::string("GIF89a")) b.push_back(uint8_t(c));
        put16(m_width);
        put16(m_height);
        b.push_back(0x80 | 0x70 | 0x01); // global table of 4 colours
        b.push_back(0);
        b.push_back(0);
        for (const CGPixel& p : m_palette) b.insert(b.end(), {p.r, p.g, p.b});
        if (m_loop) {
            b.insert(b.end(), {0x21, 0xFF, 0x0B});
            for (char c : std::string("NETSCAPE2.0")) b.push_back(uint8_t(c));
            b.insert(b.end(), {0x03, 0x01});
            put16(*m_loop);
            b.push_back(0);
        }
        for (const Frame& f : m_frames) {
            if (f.delay) {
                b.insert(b.end(), {0x21, 0xF9, 0x04});
                b.push_back(uint8_t((f.disposal << 2) | (f.transparent ? 1 : 0)));
                put16(*f.delay);
                b.push_back(uint8_t(f.transparent.value_or(0)));
                b.push_back(0);
            }
            b.push_back(0x2C);
            put16(f.left);
            put16(f.top);
            put16(f.width);
            put16(f.height);
            b.push_back(f.interlaced ? 0x40 : 0x00);
            b.push_back(7); // minimum code size: clear = 128, end = 129, 8-bit codes
            std::vector<uint8_t> codes;
            std::vector<uint8_t> rows = f.interlaced ? interlace(f) : f.indices;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (i % 64 == 0) codes.push_back(0x80);
                codes.push_back(rows[i]);
            }
            codes.push_back(0x81);
            for (size_t i = 0; i < codes.size(); i += 255) {
                size_t n = std::min<size_t>(255, codes.size() - i);
                b.push_back(uint8_t(n));
                b.insert(b.end(), codes.begin() + long(i), codes.begin() + long(i + n));
            }
            b.push_back(0);
        }
        b.push_back(0x3B);
        return b;
    }

private:
    static std::vector<uint8_t> interlace(const Frame& f) {
        std::vector<uint8_t> out;
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < f.height; y += step[pass])
                out.insert(out.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
        return out;
    }

    int m_width, m_height;
    std::vector<CGPixel> m_palette;
    std::optional<int> m_loop;
    std::vector<Frame> m_frames;
};

inline const CGPixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

} // namespace cgtest
