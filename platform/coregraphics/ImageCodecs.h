#pragma once
// Internal: the decoders and encoders behind ImageIO. Each decoder takes
// bytes that it may not trust and answers null (or no frames) instead of
// failing in any other way.

#include "platform/coregraphics/CGImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cg {

enum class ImageFormat { Unknown, PNG, JPEG, GIF, WebP };

/// The format from the first bytes, whatever the file is called.
ImageFormat sniffFormat(std::span<const uint8_t> bytes);
/// "public.png" and so on; empty for Unknown.
const char* utTypeForFormat(ImageFormat format);

/// Decoded images larger than this on a side, or than kMaxPixels in all, are refused.
inline constexpr size_t kMaxSide = 32767;
inline constexpr size_t kMaxPixels = 64u * 1024 * 1024;
inline bool sizeAcceptable(size_t w, size_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

/// What can be known about a still image without decoding all of it.
struct StillInfo {
    size_t width = 0;
    size_t height = 0;
    bool hasAlpha = false;
    /// EXIF orientation, 1…8.
    int orientation = 1;
};

std::optional<StillInfo> probePNG(std::span<const uint8_t> bytes);
CGImageRef decodePNG(std::span<const uint8_t> bytes);
std::optional<StillInfo> probeJPEG(std::span<const uint8_t> bytes);
/// Truncated data (libjpeg's premature end) gives null rather than a part-grey picture.
CGImageRef decodeJPEG(std::span<const uint8_t> bytes);

std::vector<uint8_t> encodePNG(const CGImage& image);
/// quality 0…1.
std::vector<uint8_t> encodeJPEG(const CGImage& image, double quality);

/// One frame of an animation as the container describes it.
struct FrameInfo {
    /// Seconds; both empty when the frame has no timing of its own.
    std::optional<double> delay;
    std::optional<double> unclampedDelay;
};

/// A multi-frame image decoded frame by frame onto a canvas.
class AnimatedDecoder {
public:
    virtual ~AnimatedDecoder() = default;
    virtual size_t frameCount() const = 0;
    virtual const FrameInfo& frameInfo(size_t index) const = 0;
    virtual size_t canvasWidth() const = 0;
    virtual size_t canvasHeight() const = 0;
    virtual bool hasAlpha() const = 0;
    /// 0 means forever; empty when the file does not say.
    virtual std::optional<int> loopCount() const = 0;
    /// The composited canvas after frame `index`; null when it cannot be made.
    virtual CGImageRef frame(size_t index) = 0;
};

/// Reads every complete frame of a GIF. A truncated file keeps the frames
/// before the damage; a file without one complete frame gives null. The
/// decoder keeps a view of `bytes`, which must outlive it, and decodes a
/// frame's pixels again each time it composites it.
std::unique_ptr<AnimatedDecoder> openGIF(std::span<const uint8_t> bytes);
/// Still and animated WebP; null when the data is not readable WebP.
std::unique_ptr<AnimatedDecoder> openWebP(std::span<const uint8_t> bytes);

/// The delay ImageIO reports as clamped: very short delays (under 0.011 s,
/// i.e. 0 or 1 hundredths) play at 0.1 s, as browsers do.
inline double clampedDelay(double seconds) { return seconds < 0.011 ? 0.1 : seconds; }

} // namespace cg
