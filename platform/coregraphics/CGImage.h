#pragma once
// Bitmap images. A CGImage is immutable and shared through CGImageRef.
//
// Pixels are stored premultiplied, one native-endian 32-bit word per pixel
// (0xAARRGGBB, Cairo's ARGB32; on little-endian machines the bytes are
// B, G, R, A), rows from the top, width words per row. The alpha info and
// bitmap info an image reports describe where it came from (a context's
// layout, a decoder's format); they do not change the storage. Images whose
// alpha info has no alpha store 255 in every alpha slot.

#include "platform/coregraphics/CGColor.h"
#include "platform/coregraphics/CGGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum CGImageAlphaInfo : uint32_t {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7,
};

/// Alpha info in the low five bits, byte order in bits 12–14.
using CGBitmapInfo = uint32_t;
inline constexpr CGBitmapInfo kCGBitmapAlphaInfoMask = 0x1F;
inline constexpr CGBitmapInfo kCGBitmapFloatComponents = 1u << 8;
inline constexpr CGBitmapInfo kCGBitmapByteOrderMask = 0x7000;
inline constexpr CGBitmapInfo kCGBitmapByteOrderDefault = 0;
inline constexpr CGBitmapInfo kCGBitmapByteOrder16Little = 1u << 12;
/// 32-bit words stored least significant byte first: "first" alpha lands in the last byte.
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Little = 2u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder16Big = 3u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Big = 4u << 12;
inline constexpr CGBitmapInfo kCGImageByteOrder32Little = kCGBitmapByteOrder32Little;
inline constexpr CGBitmapInfo kCGImageByteOrder32Big = kCGBitmapByteOrder32Big;

enum CGInterpolationQuality : int32_t {
    kCGInterpolationDefault = 0,
    kCGInterpolationNone = 1,
    kCGInterpolationLow = 2,
    kCGInterpolationMedium = 4,
    kCGInterpolationHigh = 3,
};

/// One pixel as four bytes. Whether the colour is premultiplied depends on
/// the accessor that produced it.
struct CGPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const CGPixel&, const CGPixel&) = default;
};

class CGImage {
public:
    /// `pixels` holds width × height premultiplied ARGB32 words.
    CGImage(size_t width, size_t height, std::vector<uint32_t> pixels, CGBitmapInfo bitmapInfo, std::string utType);

    size_t width() const { return m_width; }
    size_t height() const { return m_height; }
    CGBitmapInfo bitmapInfo() const { return m_bitmapInfo; }
    CGImageAlphaInfo alphaInfo() const { return CGImageAlphaInfo(m_bitmapInfo & kCGBitmapAlphaInfoMask); }
    /// The type identifier of the encoded data the image was decoded from, or empty.
    const std::string& utType() const { return m_utType; }

    /// The premultiplied ARGB32 words, rows from the top.
    const uint32_t* words() const { return m_pixels.data(); }
    const std::vector<uint32_t>& pixelWords() const { return m_pixels; }

    /// Straight (unpremultiplied) colour; out of range gives all zero.
    CGPixel pixel(size_t x, size_t y) const;
    /// Premultiplied colour as stored; out of range gives all zero.
    CGPixel premultipliedPixel(size_t x, size_t y) const;

private:
    size_t m_width;
    size_t m_height;
    std::vector<uint32_t> m_pixels;
    CGBitmapInfo m_bitmapInfo;
    std::string m_utType;
};
using CGImageRef = std::shared_ptr<const CGImage>;

/// Width in pixels; 0 for a null image.
size_t CGImageGetWidth(const CGImageRef& image);
size_t CGImageGetHeight(const CGImageRef& image);
/// Always 8 for a non-null image.
size_t CGImageGetBitsPerComponent(const CGImageRef& image);
/// Always 32 for a non-null image.
size_t CGImageGetBitsPerPixel(const CGImageRef& image);
/// Width × 4 for a non-null image.
size_t CGImageGetBytesPerRow(const CGImageRef& image);
CGImageAlphaInfo CGImageGetAlphaInfo(const CGImageRef& image);
CGBitmapInfo CGImageGetBitmapInfo(const CGImageRef& image);
CGColorSpaceRef CGImageGetColorSpace(const CGImageRef& image);
/// "public.png" and the like for decoded images; empty otherwise.
std::string CGImageGetUTType(const CGImageRef& image);

/// Makes an image from caller pixels, 8 bits per component, 4 bytes per
/// pixel, in any layout a bitmap context accepts and also with straight
/// alpha (kCGImageAlphaLast/First). bytesPerRow 0 means width × 4. Null when
/// the layout is not supported, a size is 0 or the data is null.
CGImageRef CGImageCreateWithPixels(size_t width, size_t height, size_t bytesPerRow, CGBitmapInfo bitmapInfo,
                                   const uint8_t* data);

/// Straight RGBA bytes, rows from the top, each pixel R, G, B, A.
CGImageRef CGImageCreateWithRGBA(size_t width, size_t height, const uint8_t* rgba);
/// Every pixel of a new width × height image set to one straight colour.
CGImageRef CGImageCreateFilled(size_t width, size_t height, CGPixel straight);

/// The part of the image inside rect (pixels, origin top left). The rect is
/// made integral and cut to the image; null when nothing is left.
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);
/// The image resampled to width × height (stretched). Null for a null image or a zero size.
CGImageRef CGImageCreateScaled(const CGImageRef& image, size_t width, size_t height,
                               CGInterpolationQuality quality = kCGInterpolationHigh);
/// The same pixels reporting another alpha info; used to mark an image opaque.
CGImageRef CGImageCreateCopyWithAlphaInfo(const CGImageRef& image, CGImageAlphaInfo info);

/// Straight colour at (x, y) from the top left; zero outside the image.
CGPixel CGImageGetPixel(const CGImageRef& image, size_t x, size_t y);
/// Straight RGBA bytes of the whole image, rows from the top.
std::vector<uint8_t> CGImageCopyRGBA(const CGImageRef& image);
/// True when the alpha info says the image has an alpha channel.
bool CGImageAlphaInfoHasAlpha(CGImageAlphaInfo info);
