/*
 * Turns an image into the bytes of a launch snapshot. The entry points build on one another: a
 * file is read and decoded, the screen's pixel size is added, and then one function draws the
 * pixels, encodes them as blocks, compresses those and wraps the stream. A stage that fails ends
 * the encoding with null. The screen size is the state shared between threads; a mutex guards it
 * and it is measured once.
 */
#include "lustrine/launch/LSLaunchSnapshot.h"

#include "lustrine/launch/LSAstcEncoder.h"
#include "platform/compression/Compression.h"
#include "platform/coregraphics/CGContext.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

constexpr uint8_t kSignature[8] = {0x41, 0x41, 0x50, 0x4C, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kHeadLength = 84;
// Together with the signature and the head this puts the stream at 8 + 92 + 144 + 12 = 256, so a
// change here must be matched in kLSSnapshotStreamOffset and kLSSnapshotContainerOverhead.
constexpr uint32_t kFillLength = 136;
constexpr size_t kWidthWord = 6;
constexpr size_t kHeightWord = 7;
// The system writes these words into every snapshot; only the pixel size
// (words 6 and 7) differs between files.
constexpr uint32_t kHeadWords[kHeadLength / 4] = {
    1, 0, 0, 0, kLSSnapshotAstc4x4Format, kLSSnapshotBaseFormatRGBA, 0, 0, 1, 0, 1,
    1, 0, 1, 1, 0x55555555, 0x55555555, 0x55555555, 0x55555555, 3, 5,
};
// Room the LZFSE encoder gets beyond the block data, for a stream that
// happens not to shrink.
constexpr size_t kCompressionSlack = 4096;

// Appends through a bare cursor with no bounds check: the caller must size the buffer beforehand
// for everything it will write and keep it in place meanwhile.
class ContainerWriter {
public:
    explicit ContainerWriter(uint8_t* cursor) : m_cursor(cursor) {}
    void bytes(const void* data, size_t length) {
        std::memcpy(m_cursor, data, length);
        m_cursor += length;
    }
    // Shifts the bytes out lowest first, so the result does not depend on the processor's byte
    // order: 84 becomes 54 00 00 00.
    void word(uint32_t value) {
        const uint8_t le[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        bytes(le, 4);
    }
    void tag(const char (&name)[5]) { bytes(name, 4); }
    void zeros(size_t length) {
        std::memset(m_cursor, 0, length);
        m_cursor += length;
    }

private:
    uint8_t* m_cursor;
};

// Guards g_screen. The flag is set after the fields are filled, so a caller that sees it set can
// skip the measuring.
std::mutex g_screenMutex;
std::atomic<bool> g_screenKnown{false};
LSScreenPixels g_screen;

void LSMeasureScreen() {
    std::lock_guard lock(g_screenMutex);
    // Several threads can find the flag unset and queue a measurement each; the later ones stop
    // here.
    if (g_screenKnown.load()) return;
    UIScreen* screen = UIScreen::mainScreen();
    const CGFloat scale = screen->scale();
    const CGRect bounds = screen->bounds();
    g_screen.scale = scale;
    g_screen.width = static_cast<uint32_t>(scale * bounds.size.width);
    g_screen.height = static_cast<uint32_t>(scale * bounds.size.height);
    g_screenKnown.store(true);
}

bool LSOrientationSwapsAxes(UIImageOrientation orientation) {
    switch (orientation) {
    case UIImageOrientationLeft:
    case UIImageOrientationRight:
    case UIImageOrientationLeftMirrored:
    case UIImageOrientationRightMirrored: return true;
    default: return false;
    }
}

/// Maps the rect in which the stored bitmap is drawn, (0, 0, width, height)
/// for the plain and flipped orientations and (0, 0, height, width) for the
/// turned ones, onto a width x height context so that the picture stands
/// upright. Built from exact matrices, not rotations, so that an image that
/// only needs turning lands on whole pixels.
CGAffineTransform LSUprightTransform(UIImageOrientation orientation, CGFloat width, CGFloat height) {
    // With x' = ax + cy + tx and y' = bx + dy + ty, the Right case sends (x, y) to (y, height -
    // x). For a 1179 x 2556 context the drawn rect is 2556 wide and 1179 high; its corner (2556,
    // 1179) lands on (1179, 0) and (0, 0) on (0, 2556), so the context is filled exactly.
    switch (orientation) {
    case UIImageOrientationDown: return CGAffineTransformMake(-1, 0, 0, -1, width, height);
    case UIImageOrientationUpMirrored: return CGAffineTransformMake(-1, 0, 0, 1, width, 0);
    case UIImageOrientationDownMirrored: return CGAffineTransformMake(1, 0, 0, -1, 0, height);
    case UIImageOrientationRight: return CGAffineTransformMake(0, -1, 1, 0, 0, height);
    case UIImageOrientationLeft: return CGAffineTransformMake(0, 1, -1, 0, width, 0);
    case UIImageOrientationLeftMirrored: return CGAffineTransformMake(0, -1, -1, 0, width, height);
    case UIImageOrientationRightMirrored: return CGAffineTransformMake(0, 1, 1, 0, 0, 0);
    default: return CGAffineTransformIdentity;
    }
}

} // namespace

LSScreenPixels LSScreenPixelSize() {
    if (!g_screenKnown.load()) {
        // UIKit answers only on the main thread. The main thread measures in
        // place and never waits, so a background caller that waits for the
        // main queue cannot deadlock against it.
        if (NSThread::isMainThread())
            LSMeasureScreen();
        else
            dispatch_sync(dispatch_get_main_queue(), [] { LSMeasureScreen(); });
    }
    // Copied under the lock, since the three fields are not atomic as a group.
    std::lock_guard lock(g_screenMutex);
    return g_screen;
}

Strong<NSData> LSSnapshotContainer(uint32_t width, uint32_t height, const uint8_t* stream, size_t length) {
    if (!stream && length) return nullptr;
    // The LZFS chunk's length word holds length + 4, which must still fit in 32 bits.
    if (length > UINT32_MAX - 4) return nullptr;
    // The overhead is the sum of the fixed writes below: 8 + 92 + 144 + 12 + 8 = 264. A 1000-byte
    // stream gives a 1264-byte file whose LZFS length word is 1004. Adding or dropping a write
    // means changing the constant too.
    std::vector<uint8_t> file(kLSSnapshotContainerOverhead + length);
    ContainerWriter out(file.data());
    out.bytes(kSignature, sizeof kSignature);
    out.word(kHeadLength);
    out.tag("HEAD");
    for (size_t i = 0; i < std::size(kHeadWords); ++i)
        out.word(i == kWidthWord ? width : i == kHeightWord ? height : kHeadWords[i]);
    out.word(kFillLength);
    out.tag("FILL");
    out.zeros(kFillLength);
    out.word(static_cast<uint32_t>(length + 4));
    out.tag("LZFS");
    out.word(static_cast<uint32_t>(length));
    if (length) out.bytes(stream, length);
    out.word(0);
    out.tag("END ");
    return NSData::dataWithVector(std::move(file));
}

std::vector<uint8_t> LSSnapshotPixels(Arg<UIImage> image, uint32_t width, uint32_t height) {
    if (!image || width == 0 || height == 0) return {};
    CGImageRef bitmap = image->CGImage();
    if (!bitmap) return {};
    const UIImageOrientation orientation = image->imageOrientation();
    const bool swapsAxes = LSOrientationSwapsAxes(orientation);
    // A 2556 x 1179 bitmap marked Right counts as 1179 x 2556 here, so it matches a screen of that
    // size and is not resampled.
    const size_t uprightWidth = swapsAxes ? CGImageGetHeight(bitmap) : CGImageGetWidth(bitmap);
    const size_t uprightHeight = swapsAxes ? CGImageGetWidth(bitmap) : CGImageGetHeight(bitmap);

    std::vector<uint8_t> pixels;
    try {
        // Zero-filled, so whatever the image leaves transparent stays black. A 1179 x 2556 screen
        // takes 12,054,096 bytes.
        pixels.resize(static_cast<size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        return {};
    }
    CGContextRef context = CGBitmapContextCreate(pixels.data(), width, height, 8, static_cast<size_t>(width) * 4,
                                                 CGColorSpaceCreateDeviceRGB(),
                                                 kCGImageAlphaNoneSkipLast | kCGBitmapByteOrderDefault);
    if (!context) return {};
    // A bitmap that already has the snapshot's size is copied as it is;
    // only a resize needs the smoothing filter.
    if (uprightWidth != width || uprightHeight != height)
        CGContextSetInterpolationQuality(context, kCGInterpolationHigh);
    else
        CGContextSetInterpolationQuality(context, kCGInterpolationNone);
    const CGFloat w = width, h = height;
    CGContextConcatCTM(context, LSUprightTransform(orientation, w, h));
    CGContextDrawImage(context, swapsAxes ? CGRectMake(0, 0, h, w) : CGRectMake(0, 0, w, h), bitmap);
    // The context draws into the vector's memory, so it is let go before the vector is handed out.
    context.reset();
    return pixels;
}

Strong<NSData> LSEncodeSnapshotWithPixelSize(UIImage* image, uint32_t width, uint32_t height) {
    // The encoder takes int sizes and a row stride of width x 4, so both must fit. A zero size
    // passes here and is caught by the empty pixel buffer.
    if (width > INT32_MAX / 4 || height > INT32_MAX) return nullptr;
    try {
        std::vector<uint8_t> pixels = LSSnapshotPixels(image, width, height);
        if (pixels.empty()) return nullptr;

        const int w = static_cast<int>(width), h = static_cast<int>(height);
        const size_t blockBytes = LSAstcBlockDataSize(w, h);
        std::unique_ptr<uint8_t[]> blocks(new uint8_t[blockBytes]);
        const int encoded = ls_astc_encode_4x4(pixels.data(), w, h, w * 4, blocks.get(), blockBytes);
        // Swapping with an empty vector really frees the pixels, which clear() would not, before
        // the stream buffer is allocated.
        std::vector<uint8_t>().swap(pixels);
        if (encoded <= 0) return nullptr;

        const size_t capacity = blockBytes + kCompressionSlack;
        std::unique_ptr<uint8_t[]> stream(new uint8_t[capacity]);
        const size_t streamBytes =
            compression_encode_buffer(stream.get(), capacity, blocks.get(), blockBytes, nullptr, COMPRESSION_LZFSE);
        blocks.reset();
        if (streamBytes == 0) return nullptr;
        return LSSnapshotContainer(width, height, stream.get(), streamBytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Strong<NSData> LSEncodeSnapshot(Arg<UIImage> image) {
    if (!image) return nullptr;
    const LSScreenPixels screen = LSScreenPixelSize();
    return LSEncodeSnapshotWithPixelSize(image, screen.width, screen.height);
}

Strong<NSData> LSEncodeLaunchFile(NSStringArg path) {
    Strong<NSData> contents = NSData::dataWithContentsOfFile(path);
    if (!contents) return nullptr;
    Strong<UIImage> image = UIImage::imageWithData(contents.get());
    if (!image) return nullptr;
    return LSEncodeSnapshot(image.get());
}
