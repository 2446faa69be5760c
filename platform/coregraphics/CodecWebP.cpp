/*
 * Decodes still and animated WebP behind the AnimatedDecoder interface. openWebP reads the
 * bitstream features and picks the class: a still image is decoded at the first frame() call,
 * while an animation is opened and its timings are listed at once by load(). Both classes keep
 * pointing at the caller's bytes, which must outlive them. Both also change cached state in
 * frame(), so calls to it on one decoder must not overlap.
 */
#include "platform/coregraphics/ImageCodecs.h"
#include "platform/coregraphics/PixelFormat.h"

#include <webp/decode.h>
#include <webp/demux.h>

namespace cg {
namespace {

CGImageRef imageFromRGBA(const uint8_t* rgba, size_t w, size_t h, bool alpha) {
    std::vector<uint32_t> words(w * h);
    PixelLayout straight{0, 1, 2, 3, true, false};
    importPixels(rgba, w * 4, straight, words.data(), w, w, h);
    return makeImage(w, h, std::move(words), alpha ? kCGImageAlphaPremultipliedLast : kCGImageAlphaNoneSkipLast,
                     utTypeForFormat(ImageFormat::WebP));
}

/// A still WebP is one frame without timing.
class StillWebP final : public AnimatedDecoder {
public:
    StillWebP(std::span<const uint8_t> bytes, const WebPBitstreamFeatures& f)
        : m_bytes(bytes), m_width(size_t(f.width)), m_height(size_t(f.height)), m_hasAlpha(f.has_alpha) {}

    size_t frameCount() const override { return 1; }
    const FrameInfo& frameInfo(size_t) const override { return m_info; }
    size_t canvasWidth() const override { return m_width; }
    size_t canvasHeight() const override { return m_height; }
    bool hasAlpha() const override { return m_hasAlpha; }
    std::optional<int> loopCount() const override { return std::nullopt; }
    // The image is kept after the first success. A failed decode leaves m_image null, so the next
    // call tries again.
    CGImageRef frame(size_t index) override {
        if (index != 0) return nullptr;
        if (m_image) return m_image;
        int w = 0, h = 0;
        uint8_t* rgba = WebPDecodeRGBA(m_bytes.data(), m_bytes.size(), &w, &h);
        if (!rgba) return nullptr;
        // The size was checked in openWebP from the header, so a decoded size that differs is
        // refused. The buffer belongs to libwebp and is freed in either case.
        if (size_t(w) == m_width && size_t(h) == m_height) m_image = imageFromRGBA(rgba, m_width, m_height, m_hasAlpha);
        WebPFree(rgba);
        return m_image;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_width, m_height;
    bool m_hasAlpha;
    FrameInfo m_info;
    CGImageRef m_image;
};

class AnimatedWebP final : public AnimatedDecoder {
public:
    ~AnimatedWebP() override {
        if (m_decoder) WebPAnimDecoderDelete(m_decoder);
    }

    // May be called once per object. If it returns false part way, the object is still fit to
    // destroy, since the destructor deletes m_decoder whenever it was created.
    bool load(std::span<const uint8_t> bytes) {
        m_data.bytes = bytes.data();
        m_data.size = bytes.size();
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return false;
        // Asks for colour that is not premultiplied, the same form that WebPDecodeRGBA gives, so
        // imageFromRGBA serves both classes.
        options.color_mode = MODE_RGBA;
        options.use_threads = 0;
        m_decoder = WebPAnimDecoderNew(&m_data, &options);
        if (!m_decoder) return false;
        WebPAnimInfo info;
        if (!WebPAnimDecoderGetInfo(m_decoder, &info)) return false;
        m_width = info.canvas_width;
        m_height = info.canvas_height;
        m_loopCount = int(info.loop_count);
        if (!sizeAcceptable(m_width, m_height) || info.frame_count == 0) return false;

        // The demuxer belongs to m_decoder and must not be deleted here.
        const WebPDemuxer* demux = WebPAnimDecoderGetDemuxer(m_decoder);
        WebPIterator it;
        // Frame numbers start at 1 in the demuxer, but at 0 in m_frames and frame().
        if (!WebPDemuxGetFrame(demux, 1, &it)) return false;
        do {
            FrameInfo f;
            // Durations are in milliseconds: 40 gives 0.04 s for both delays, while 10 gives 0.01
            // s unclamped and 0.1 s clamped.
            double raw = it.duration / 1000.0;
            f.unclampedDelay = raw;
            f.delay = clampedDelay(raw);
            m_frames.push_back(f);
            if (it.has_alpha) m_hasAlpha = true;
        } while (WebPDemuxNextFrame(&it));
        WebPDemuxReleaseIterator(&it);
        // Fewer listed frames than the header promises makes openWebP return null, so frameCount()
        // agrees with what the decoder reports.
        return m_frames.size() == info.frame_count;
    }

    size_t frameCount() const override { return m_frames.size(); }
    const FrameInfo& frameInfo(size_t i) const override { return m_frames[i]; }
    size_t canvasWidth() const override { return m_width; }
    size_t canvasHeight() const override { return m_height; }
    bool hasAlpha() const override { return m_hasAlpha; }
    std::optional<int> loopCount() const override { return m_loopCount; }

    // Each frame builds on the canvas of those before it, so the decoder only runs forwards. After
    // frame(3) m_next is 4: frame(3) again returns m_last, frame(5) decodes 4 and 5, and frame(1)
    // resets and decodes 0 and 1.
    CGImageRef frame(size_t index) override {
        if (index >= m_frames.size()) return nullptr;
        if (m_last && index + 1 == m_next) return m_last;
        if (index + 1 < m_next) {
            WebPAnimDecoderReset(m_decoder);
            m_next = 0;
        }
        uint8_t* buf = nullptr;
        while (m_next <= index) {
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(m_decoder, &buf, &timestamp)) {
                // The decoder cannot go on; start over on the next request.
                WebPAnimDecoderReset(m_decoder);
                m_next = 0;
                m_last = nullptr;
                return nullptr;
            }
            ++m_next;
        }
        // buf is the decoder's own canvas, which the next step overwrites, so its pixels are
        // converted into a separate image.
        m_last = imageFromRGBA(buf, m_width, m_height, m_hasAlpha);
        return m_last;
    }

private:
    WebPData m_data{};
    WebPAnimDecoder* m_decoder = nullptr;
    size_t m_width = 0, m_height = 0;
    bool m_hasAlpha = false;
    std::optional<int> m_loopCount;
    std::vector<FrameInfo> m_frames;
    // Number of frames decoded since the last reset, which is also the index of the frame the
    // decoder gives next. m_last is the image of frame m_next - 1.
    size_t m_next = 0;
    CGImageRef m_last;
};

} // namespace

std::unique_ptr<AnimatedDecoder> openWebP(std::span<const uint8_t> bytes) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return nullptr;
    if (features.has_animation) {
        auto d = std::make_unique<AnimatedWebP>();
        if (!d->load(bytes)) return nullptr;
        return d;
    }
    // An animation has its canvas checked in load() instead.
    if (!sizeAcceptable(size_t(features.width), size_t(features.height))) return nullptr;
    return std::make_unique<StillWebP>(bytes, features);
}

} // namespace cg
