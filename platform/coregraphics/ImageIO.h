#pragma once
// Image sources and destinations in the shape of ImageIO.
//
// A source reads PNG, JPEG, GIF and WebP (still and animated), chosen by the
// content, never by the file name. Bad input never raises: a source over
// bytes of no known format, or whose header cannot be read, has a count of
// 0 and makes no images. A PNG or JPEG whose header reads but whose image
// data is cut or damaged counts one image that cannot be made. GIF files
// that break off part way keep every frame that was complete before the
// damage; a partly read frame is dropped.
//
// A source may be shared between threads; making its images is serialised.
//
// Images of a source are bitmaps as described in CGImage.h: frames of GIF and
// animated WebP files are whole canvases with the earlier frames composited
// under them (disposal methods applied), not the raw frame rectangles.
//
// Properties are plain structs rather than dictionaries; the key names that
// ImageIO would use are given below for code that builds dictionaries from them.

#include "platform/coregraphics/CGImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Key names of ImageIO's property and option dictionaries.
inline constexpr const char* kCGImagePropertyPixelWidth = "PixelWidth";
inline constexpr const char* kCGImagePropertyPixelHeight = "PixelHeight";
inline constexpr const char* kCGImagePropertyHasAlpha = "HasAlpha";
inline constexpr const char* kCGImagePropertyOrientation = "Orientation";
inline constexpr const char* kCGImagePropertyGIFDictionary = "{GIF}";
inline constexpr const char* kCGImagePropertyGIFDelayTime = "DelayTime";
inline constexpr const char* kCGImagePropertyGIFUnclampedDelayTime = "UnclampedDelayTime";
inline constexpr const char* kCGImagePropertyGIFLoopCount = "LoopCount";
inline constexpr const char* kCGImagePropertyWebPDictionary = "{WebP}";
inline constexpr const char* kCGImagePropertyWebPDelayTime = "DelayTime";
inline constexpr const char* kCGImagePropertyWebPUnclampedDelayTime = "UnclampedDelayTime";
inline constexpr const char* kCGImagePropertyWebPLoopCount = "LoopCount";
inline constexpr const char* kCGImageSourceCreateThumbnailFromImageAlways = "kCGImageSourceCreateThumbnailFromImageAlways";
inline constexpr const char* kCGImageSourceCreateThumbnailFromImageIfAbsent =
    "kCGImageSourceCreateThumbnailFromImageIfAbsent";
inline constexpr const char* kCGImageSourceCreateThumbnailWithTransform = "kCGImageSourceCreateThumbnailWithTransform";
inline constexpr const char* kCGImageSourceThumbnailMaxPixelSize = "kCGImageSourceThumbnailMaxPixelSize";
inline constexpr const char* kCGImageDestinationLossyCompressionQuality = "kCGImageDestinationLossyCompressionQuality";

// Type identifiers.
inline constexpr const char* kUTTypePNG = "public.png";
inline constexpr const char* kUTTypeJPEG = "public.jpeg";
inline constexpr const char* kUTTypeGIF = "com.compuserve.gif";
inline constexpr const char* kUTTypeWebP = "org.webmproject.webp";

/// The animation part of a frame's properties (ImageIO's GIF or WebP dictionary).
struct CGImageAnimationProperties {
    /// Seconds; delays under 0.011 s are reported as 0.1 s. Empty when the
    /// frame has no timing (a GIF frame without a graphic control extension).
    std::optional<double> delayTime;
    /// Seconds as the file says them.
    std::optional<double> unclampedDelayTime;
    /// 0 means forever; empty when the file does not say.
    std::optional<int> loopCount;
};

struct CGImageProperties {
    size_t pixelWidth = 0;
    size_t pixelHeight = 0;
    bool hasAlpha = false;
    /// EXIF orientation 1…8 (1: upright). Read from JPEG files.
    int orientation = 1;
    /// Present for GIF files.
    std::optional<CGImageAnimationProperties> gif;
    /// Present for animated WebP files.
    std::optional<CGImageAnimationProperties> webp;
};

struct CGImageSourceThumbnailOptions {
    /// Sources hold no embedded thumbnails, so a thumbnail is only made when
    /// one of these two is set.
    bool createThumbnailFromImageAlways = false;
    bool createThumbnailFromImageIfAbsent = false;
    /// Applies the EXIF orientation, so the thumbnail is upright.
    bool createThumbnailWithTransform = false;
    /// The longer side is scaled down to at most this many pixels (never up),
    /// keeping the aspect ratio; empty means the full size.
    std::optional<size_t> thumbnailMaxPixelSize;
};

class CGImageSource;
using CGImageSourceRef = std::shared_ptr<CGImageSource>;

/// A source over a copy of the bytes; null only for empty data.
CGImageSourceRef CGImageSourceCreateWithData(const uint8_t* data, size_t length);
CGImageSourceRef CGImageSourceCreateWithData(std::span<const uint8_t> data);
CGImageSourceRef CGImageSourceCreateWithData(std::vector<uint8_t> data);
/// A source over a file's contents; null when the file cannot be read or is empty.
CGImageSourceRef CGImageSourceCreateWithURL(const std::string& path);

/// Number of images (frames); 0 for a null source or unreadable data.
size_t CGImageSourceGetCount(const CGImageSourceRef& source);
/// "public.png", "public.jpeg", "com.compuserve.gif", "org.webmproject.webp",
/// or empty when the content is none of them.
std::string CGImageSourceGetType(const CGImageSourceRef& source);
/// The file as a whole: canvas size, and for animations the loop count in `gif`/`webp`.
std::optional<CGImageProperties> CGImageSourceCopyProperties(const CGImageSourceRef& source);
/// Empty for an index out of range.
std::optional<CGImageProperties> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& source, size_t index);
/// The full-size image at index, as stored (orientation not applied).
CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, size_t index);
CGImageRef CGImageSourceCreateThumbnailAtIndex(const CGImageSourceRef& source, size_t index,
                                               const CGImageSourceThumbnailOptions& options);

/// Applies an EXIF orientation (1…8) to the pixels so the result is upright.
CGImageRef CGImageCreateByApplyingOrientation(const CGImageRef& image, int orientation);

// ---------------------------------------------------------------------------
// Encoding.

struct CGImageDestinationProperties {
    /// JPEG quality 0…1; 0.75 when empty.
    std::optional<double> lossyCompressionQuality;
};

class CGImageDestination;
using CGImageDestinationRef = std::shared_ptr<CGImageDestination>;

/// A destination writing one PNG or JPEG image into *out on finalise. Null
/// for another type, a count other than 1 or a null output.
CGImageDestinationRef CGImageDestinationCreateWithData(std::vector<uint8_t>* out, std::string_view type, size_t count);
void CGImageDestinationAddImage(const CGImageDestinationRef& dest, const CGImageRef& image,
                                const CGImageDestinationProperties& properties = {});
/// False when no image was added or encoding failed; *out is left alone then.
bool CGImageDestinationFinalize(const CGImageDestinationRef& dest);

/// PNG bytes with alpha unless the image's alpha info has none; empty on failure.
std::vector<uint8_t> CGImageCreatePNGData(const CGImageRef& image);
/// JPEG bytes at quality 0…1 (transparent areas come out black); empty on failure.
std::vector<uint8_t> CGImageCreateJPEGData(const CGImageRef& image, double quality);
