/*
 * Keeps images as premultiplied words and converts at the edges: creators bring caller pixels into
 * that form and readers unpack them again. Creators fill a fresh word vector and finish in
 * cg::makeImage, except for scaling, which draws into a temporary bitmap context and wraps the
 * result itself. Source images are left unchanged, so an operation yields a new image or, when
 * scaling to the same size, the one it was given. The C-style getters accept a null image and
 * answer with zero, null or an empty value.
 */
#include "platform/coregraphics/CGImage.h"

#include "platform/coregraphics/CGContext.h"
#include "platform/coregraphics/PixelFormat.h"

#include <cmath>

CGImage::CGImage(size_t width, size_t height, std::vector<uint32_t> pixels, CGBitmapInfo bitmapInfo,
                 std::string utType)
    : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_bitmapInfo(bitmapInfo),
      m_utType(std::move(utType)) {}

CGPixel CGImage::pixel(size_t x, size_t y) const {
    // Coordinates are unsigned, so a negative value converted by the caller becomes huge and fails
    // the same test.
    if (x >= m_width || y >= m_height) return {};
    return cg::unpackStraight(m_pixels[y * m_width + x]);
}

CGPixel CGImage::premultipliedPixel(size_t x, size_t y) const {
    if (x >= m_width || y >= m_height) return {};
    return cg::unpackPremultiplied(m_pixels[y * m_width + x]);
}

size_t CGImageGetWidth(const CGImageRef& image) { return image ? image->width() : 0; }
size_t CGImageGetHeight(const CGImageRef& image) { return image ? image->height() : 0; }
size_t CGImageGetBitsPerComponent(const CGImageRef& image) { return image ? 8 : 0; }
size_t CGImageGetBitsPerPixel(const CGImageRef& image) { return image ? 32 : 0; }
size_t CGImageGetBytesPerRow(const CGImageRef& image) { return image ? image->width() * 4 : 0; }
CGImageAlphaInfo CGImageGetAlphaInfo(const CGImageRef& image) { return image ? image->alphaInfo() : kCGImageAlphaNone; }
CGBitmapInfo CGImageGetBitmapInfo(const CGImageRef& image) { return image ? image->bitmapInfo() : 0; }
CGColorSpaceRef CGImageGetColorSpace(const CGImageRef& image) {
    // Device RGB whatever bitmap info the image reports, because the stored words do not vary with
    // it.
    return image ? CGColorSpaceCreateDeviceRGB() : nullptr;
}
std::string CGImageGetUTType(const CGImageRef& image) { return image ? image->utType() : std::string(); }

bool CGImageAlphaInfoHasAlpha(CGImageAlphaInfo info) {
    return info != kCGImageAlphaNone && info != kCGImageAlphaNoneSkipFirst && info != kCGImageAlphaNoneSkipLast;
}

CGImageRef CGImageCreateWithPixels(size_t width, size_t height, size_t bytesPerRow, CGBitmapInfo bitmapInfo,
                                   const uint8_t* data) {
    cg::PixelLayout layout;
    // The layout test also fills layout, which importPixels needs below.
    if (!data || width == 0 || height == 0 || !cg::layoutForBitmapInfo(bitmapInfo, &layout)) return nullptr;
    if (bytesPerRow == 0) bytesPerRow = width * 4;
    // Rows may be padded but not cut short: at width 10 a stride of 48 is accepted and 36 is
    // refused. Padding is dropped, as the words are packed width to a row.
    if (bytesPerRow < width * 4) return nullptr;
    std::vector<uint32_t> words(width * height);
    cg::importPixels(data, bytesPerRow, layout, words.data(), width, width, height);
    return cg::makeImage(width, height, std::move(words), bitmapInfo);
}

CGImageRef CGImageCreateWithRGBA(size_t width, size_t height, const uint8_t* rgba) {
    return CGImageCreateWithPixels(width, height, 0, kCGImageAlphaLast, rgba);
}

CGImageRef CGImageCreateFilled(size_t width, size_t height, CGPixel c) {
    if (width == 0 || height == 0) return nullptr;
    std::vector<uint32_t> words(width * height, cg::packStraight(c.r, c.g, c.b, c.a));
    return cg::makeImage(width, height, std::move(words),
                         c.a == 255 ? kCGImageAlphaNoneSkipLast : kCGImageAlphaPremultipliedLast);
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect) {
    if (!image) return nullptr;
    CGRect bounds = CGRectMake(0, 0, double(image->width()), double(image->height()));
    // CGRectIntegral rounds outwards, so x from 1.5 to 3.5 becomes 1 to 4. Cutting to the bounds
    // afterwards leaves whole, non-negative numbers, which the size_t casts and the row copy rely
    // on.
    CGRect r = CGRectIntersection(CGRectIntegral(rect), bounds);
    if (CGRectIsEmpty(r)) return nullptr;
    size_t x0 = size_t(r.origin.x), y0 = size_t(r.origin.y), w = size_t(r.size.width), h = size_t(r.size.height);
    std::vector<uint32_t> words(w * h);
    for (size_t y = 0; y < h; ++y) {
        const uint32_t* src = image->words() + (y0 + y) * image->width() + x0;
        std::copy(src, src + w, words.begin() + y * w);
    }
    return cg::makeImage(w, h, std::move(words), image->bitmapInfo(), image->utType());
}

CGImageRef CGImageCreateScaled(const CGImageRef& image, size_t width, size_t height, CGInterpolationQuality quality) {
    if (!image || width == 0 || height == 0) return nullptr;
    // Shares the existing image instead of copying it, which works because images are immutable.
    if (width == image->width() && height == image->height()) return image;
    CGContextRef ctx = CGBitmapContextCreate(nullptr, width, height, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                             kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    if (!ctx) return nullptr;
    CGContextSetInterpolationQuality(ctx, quality);
    // Copy mode puts the resampled pixels, alpha included, in place of the destination instead of
    // blending with it.
    CGContextSetBlendMode(ctx, kCGBlendModeCopy);
    CGContextDrawImage(ctx, CGRectMake(0, 0, double(width), double(height)), image);
    CGImageRef scaled = CGBitmapContextCreateImage(ctx);
    if (!scaled) return nullptr;
    // The pixels come from the context but the bitmap info and type from the source, so the
    // working layout does not show in the result.
    return std::make_shared<const CGImage>(width, height, scaled->pixelWords(), image->bitmapInfo(), image->utType());
}

CGImageRef CGImageCreateCopyWithAlphaInfo(const CGImageRef& image, CGImageAlphaInfo info) {
    if (!image) return nullptr;
    std::vector<uint32_t> words = image->pixelWords();
    if (!CGImageAlphaInfoHasAlpha(info)) {
        // Only alpha changes; the premultiplied colour stays. Half-transparent red 0x80800000
        // becomes opaque dark red 0xFF800000, as if laid over black.
        for (uint32_t& w : words) w |= 0xFF000000u;
    }
    // Byte order and the other flags outside the alpha mask are kept.
    CGBitmapInfo bits = (image->bitmapInfo() & ~kCGBitmapAlphaInfoMask) | info;
    return cg::makeImage(image->width(), image->height(), std::move(words), bits, image->utType());
}

CGPixel CGImageGetPixel(const CGImageRef& image, size_t x, size_t y) { return image ? image->pixel(x, y) : CGPixel{}; }

std::vector<uint8_t> CGImageCopyRGBA(const CGImageRef& image) {
    if (!image) return {};
    std::vector<uint8_t> out(image->width() * image->height() * 4);
    cg::PixelLayout straight{0, 1, 2, 3, true, false};
    cg::exportPixels(image->words(), image->width(), straight, out.data(), image->width() * 4, image->width(),
                     image->height());
    return out;
}
