/*
 * Implements image sources, thumbnails and destinations on top of the codecs. A source copies or
 * takes over its bytes, sniffs the format and then holds either the header facts of a PNG or JPEG
 * or a frame decoder for GIF or WebP; pixels are decoded when an image is asked for. The free
 * functions mostly test for null and forward to CGImageSource. Encoding goes in order: create a
 * destination, add one image, finalise, and only the last step touches the output vector.
 */
#include "platform/coregraphics/ImageIO.h"

#include "platform/coregraphics/ImageCodecs.h"
#include "platform/coregraphics/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

class CGImageSource {
public:
    // At most one of m_still and m_anim gets set, and the other methods tell the two kinds of
    // source apart by that. If neither is set, count() is 0.
    explicit CGImageSource(std::vector<uint8_t> data) : m_data(std::move(data)) {
        m_format = cg::sniffFormat(m_data);
        switch (m_format) {
        case cg::ImageFormat::PNG: m_still = cg::probePNG(m_data); break;
        case cg::ImageFormat::JPEG: m_still = cg::probeJPEG(m_data); break;
        case cg::ImageFormat::GIF: m_anim = cg::openGIF(m_data); break;
        case cg::ImageFormat::WebP: m_anim = cg::openWebP(m_data); break;
        case cg::ImageFormat::Unknown: break;
        }
        // An oversized still image is dropped here, so the source counts no images, yet m_format
        // stays and the type is still reported.
        if (m_still && !cg::sizeAcceptable(m_still->width, m_still->height)) m_still.reset();
    }

    cg::ImageFormat format() const { return m_format; }

    size_t count() const {
        if (m_anim) return m_anim->frameCount();
        return m_still ? 1 : 0;
    }

    // An empty index asks about the file as a whole. No lock is taken, so a decoder's frame() must
    // not alter anything that is read here or in count().
    std::optional<CGImageProperties> properties(std::optional<size_t> index) const {
        if (index && *index >= count()) return std::nullopt;
        CGImageProperties p;
        if (m_still) {
            p.pixelWidth = m_still->width;
            p.pixelHeight = m_still->height;
            p.hasAlpha = m_still->hasAlpha;
            p.orientation = m_still->orientation;
            return p;
        }
        // Without an image, only the whole-file query gets this far, and it yields default
        // properties with size 0 x 0.
        if (!m_anim) return count() == 0 && !index ? std::optional<CGImageProperties>(p) : std::nullopt;
        p.pixelWidth = m_anim->canvasWidth();
        p.pixelHeight = m_anim->canvasHeight();
        p.hasAlpha = m_anim->hasAlpha();
        // A WebP with a single frame is reported as a plain image, without an animation part.
        bool animatedWebP = m_format == cg::ImageFormat::WebP && m_anim->frameCount() > 1;
        if (m_format != cg::ImageFormat::GIF && !animatedWebP) return p;
        CGImageAnimationProperties a;
        // Delays belong to one frame and the loop count to the whole file, so a query fills one or
        // the other, never both.
        if (index) {
            const cg::FrameInfo& f = m_anim->frameInfo(*index);
            a.delayTime = f.delay;
            a.unclampedDelayTime = f.unclampedDelay;
        } else {
            a.loopCount = m_anim->loopCount();
        }
        (m_format == cg::ImageFormat::GIF ? p.gif : p.webp) = a;
        return p;
    }

    CGImageRef image(size_t index) {
        // Decoding changes shared state, both in the animation decoder and in the still image
        // cache, so one thread at a time may do it.
        std::lock_guard lock(m_mutex);
        if (index >= count()) return nullptr;
        if (m_anim) return m_anim->frame(index);
        if (!m_stillDecoded) {
            // Set before decoding, so that a damaged file is tried once and its null result is
            // remembered.
            m_stillDecoded = true;
            // m_still is only ever set for PNG and JPEG, so anything but PNG is JPEG here.
            m_stillImage = m_format == cg::ImageFormat::PNG ? cg::decodePNG(m_data) : cg::decodeJPEG(m_data);
        }
        return m_stillImage;
    }

private:
    // Decoders keep views into m_data, so it is declared first and never changes.
    const std::vector<uint8_t> m_data;
    cg::ImageFormat m_format = cg::ImageFormat::Unknown;
    std::optional<cg::StillInfo> m_still;
    // Members are destroyed in reverse order, so the decoder goes before the bytes it points into.
    std::unique_ptr<cg::AnimatedDecoder> m_anim;
    std::mutex m_mutex;
    bool m_stillDecoded = false;
    CGImageRef m_stillImage;
};

CGImageSourceRef CGImageSourceCreateWithData(std::vector<uint8_t> data) {
    if (data.empty()) return nullptr;
    return std::make_shared<CGImageSource>(std::move(data));
}

CGImageSourceRef CGImageSourceCreateWithData(const uint8_t* data, size_t length) {
    if (!data || length == 0) return nullptr;
    return CGImageSourceCreateWithData(std::vector<uint8_t>(data, data + length));
}

CGImageSourceRef CGImageSourceCreateWithData(std::span<const uint8_t> data) {
    return CGImageSourceCreateWithData(data.data(), data.size());
}

CGImageSourceRef CGImageSourceCreateWithURL(const std::string& path) {
    std::string p = path;
    if (p.rfind("file://", 0) == 0) p = p.substr(7);
    if (p.empty()) return nullptr;
    std::ifstream in(p, std::ios::binary);
    if (!in) return nullptr;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return nullptr;
    return CGImageSourceCreateWithData(std::move(bytes));
}

size_t CGImageSourceGetCount(const CGImageSourceRef& source) { return source ? source->count() : 0; }

std::string CGImageSourceGetType(const CGImageSourceRef& source) {
    return source ? cg::utTypeForFormat(source->format()) : "";
}

std::optional<CGImageProperties> CGImageSourceCopyProperties(const CGImageSourceRef& source) {
    if (!source) return std::nullopt;
    return source->properties(std::nullopt);
}

std::optional<CGImageProperties> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& source, size_t index) {
    if (!source) return std::nullopt;
    return source->properties(index);
}

CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, size_t index) {
    return source ? source->image(index) : nullptr;
}

// Walks the output and fetches the source pixel for each place. 1 and values outside 1…8 return
// the same image, not a copy.
CGImageRef CGImageCreateByApplyingOrientation(const CGImageRef& image, int o) {
    if (!image || o <= 1 || o > 8) return image;
    size_t w = image->width(), h = image->height();
    // Orientations 5 to 8 exchange rows and columns, so the output takes the source height as its
    // width.
    bool swap = o >= 5;
    size_t ow = swap ? h : w, oh = swap ? w : h;
    std::vector<uint32_t> out(ow * oh);
    const uint32_t* in = image->words();
    for (size_t y = 0; y < oh; ++y) {
        for (size_t x = 0; x < ow; ++x) {
            size_t sx = 0, sy = 0;
            switch (o) {
            case 2: sx = w - 1 - x, sy = y; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sx = x, sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            // A quarter turn clockwise. For a 3 x 2 source the output is 2 x 3, and its pixel (0,
            // 0) comes from (0, 1), the bottom left, at in[3].
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            }
            out[y * ow + x] = in[sy * w + sx];
        }
    }
    return cg::makeImage(ow, oh, std::move(out), image->bitmapInfo(), image->utType());
}

CGImageRef CGImageSourceCreateThumbnailAtIndex(const CGImageSourceRef& source, size_t index,
                                               const CGImageSourceThumbnailOptions& options) {
    if (!options.createThumbnailFromImageAlways && !options.createThumbnailFromImageIfAbsent) return nullptr;
    // A null source gives a null image, so source can be used without a test of its own below.
    CGImageRef image = CGImageSourceCreateImageAtIndex(source, index);
    if (!image) return nullptr;
    // Done before measuring, so the width and height below are those of the upright image.
    if (options.createThumbnailWithTransform) {
        auto props = source->properties(index);
        if (props) image = CGImageCreateByApplyingOrientation(image, props->orientation);
    }
    size_t limit = options.thumbnailMaxPixelSize.value_or(0);
    size_t w = image->width(), h = image->height(), longest = std::max(w, h);
    if (limit == 0 || limit >= longest) return image;
    // One factor serves both sides: 4000 x 3000 with a limit of 200 gives 0.05 and so 200 x 150.
    // For 1000 x 2 with a limit of 100 the height rounds to 0 and is raised to 1.
    double scale = double(limit) / double(longest);
    size_t tw = std::max<size_t>(1, size_t(std::lround(double(w) * scale)));
    size_t th = std::max<size_t>(1, size_t(std::lround(double(h) * scale)));
    // Cairo's good filter averages boxes when shrinking, which is what a
    // thumbnail needs, at a fraction of the cost of its best one.
    return CGImageCreateScaled(image, std::min(tw, limit), std::min(th, limit), kCGInterpolationMedium);
}

// ---------------------------------------------------------------------------
// Encoding.

class CGImageDestination {
public:
    // Borrowed from the caller, so the vector must stay alive until the destination is finalised.
    std::vector<uint8_t>* out = nullptr;
    bool jpeg = false;
    CGImageRef image;
    CGImageDestinationProperties properties;
};

CGImageDestinationRef CGImageDestinationCreateWithData(std::vector<uint8_t>* out, std::string_view type,
                                                       size_t count) {
    if (!out || count != 1) return nullptr;
    if (type != kUTTypePNG && type != kUTTypeJPEG) return nullptr;
    auto d = std::make_shared<CGImageDestination>();
    d->out = out;
    d->jpeg = type == kUTTypeJPEG;
    return d;
}

void CGImageDestinationAddImage(const CGImageDestinationRef& dest, const CGImageRef& image,
                                const CGImageDestinationProperties& properties) {
    // The first image stays; later ones are ignored along with their properties.
    if (!dest || !image || dest->image) return;
    dest->image = image;
    dest->properties = properties;
}

bool CGImageDestinationFinalize(const CGImageDestinationRef& dest) {
    if (!dest || !dest->image) return false;
    // Encodes into a local vector first, so a failure leaves the caller's data as it was. On
    // success the old contents are replaced, not appended to.
    std::vector<uint8_t> bytes =
        dest->jpeg ? CGImageCreateJPEGData(dest->image, dest->properties.lossyCompressionQuality.value_or(0.75))
                   : CGImageCreatePNGData(dest->image);
    if (bytes.empty()) return false;
    *dest->out = std::move(bytes);
    return true;
}

std::vector<uint8_t> CGImageCreatePNGData(const CGImageRef& image) {
    return image ? cg::encodePNG(*image) : std::vector<uint8_t>();
}

std::vector<uint8_t> CGImageCreateJPEGData(const CGImageRef& image, double quality) {
    return image ? cg::encodeJPEG(*image, quality) : std::vector<uint8_t>();
}
