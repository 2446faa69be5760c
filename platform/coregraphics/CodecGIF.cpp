#include "platform/coregraphics/ImageCodecs.h"
#include "platform/coregraphics/PixelFormat.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace cg {
namespace {

struct Reader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int readFn(GifFileType* gif, GifByteType* dst, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t take = std::min(static_cast<size_t>(std::max(n, 0)), r->bytes.size() - r->pos);
    std::memcpy(dst, r->bytes.data() + r->pos, take);
    r->pos += take;
    return static_cast<int>(take);
}

struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlaced = false;
    std::vector<uint32_t> palette; // premultiplied words, one per colour-table entry
    // Where the frame's image descriptor starts in the file. Its pixels are
    // decoded again whenever the frame is composited, so a source holds one
    // frame's indices at a time, not those of every frame (a long full-screen
    // GIF would otherwise keep hundreds of megabytes).
    size_t offset = 0;
    FrameInfo info;
};

class GIFDecoder final : public AnimatedDecoder {
public:
    bool load(std::span<const uint8_t> bytes);

    size_t frameCount() const override { return m_frames.size(); }
    const FrameInfo& frameInfo(size_t i) const override { return m_frames[i].info; }
    size_t canvasWidth() const override { return m_width; }
    size_t canvasHeight() const override { return m_height; }
    bool hasAlpha() const override { return m_hasAlpha; }
    std::optional<int> loopCount() const override { return m_loopCount; }
    CGImageRef frame(size_t index) override;

private:
    bool readFrame(GifFileType* gif, const GraphicsControlBlock* gcb, size_t offset);
    bool readIndices(GifFileType* gif, const GifFrame& f);
    bool decodeIndices(const GifFrame& f);
    void drawFrame(const GifFrame& f);
    void clearRect(const GifFrame& f);

    std::span<const uint8_t> m_bytes;
    std::vector<GifFrame> m_frames;
    // One frame's indices (width × height, rows from the top), reused.
    std::vector<uint8_t> m_indices;
    size_t m_width = 0, m_height = 0;
    bool m_hasAlpha = false;
    std::optional<int> m_loopCount;

    // Compositing state: the canvas after frame m_next - 1.
    std::vector<uint32_t> m_canvas;
    std::vector<uint32_t> m_saved;
    size_t m_next = 0;
    CGImageRef m_last;
};

std::vector<uint32_t> paletteOf(const ColorMapObject* map) {
    std::vector<uint32_t> out;
    if (!map || !map->Colors) return out;
    for (int i = 0; i < map->ColorCount; ++i)
        out.push_back(packPremultiplied(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255));
    return out;
}

bool GIFDecoder::readIndices(GifFileType* gif, const GifFrame& f) {
    m_indices.assign(size_t(f.width) * size_t(f.height), 0);
    // Interlaced frames arrive in four passes of rows.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    auto readRow = [&](int y) { return DGifGetLine(gif, m_indices.data() + size_t(y) * f.width, f.width) == GIF_OK; };
    if (f.interlaced) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < f.height; y += kStep[pass])
                if (!readRow(y)) return false;
    } else {
        for (int y = 0; y < f.height; ++y)
            if (!readRow(y)) return false;
    }
    return true;
}

bool GIFDecoder::readFrame(GifFileType* gif, const GraphicsControlBlock* gcb, size_t offset) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& d = gif->Image;
    GifFrame f;
    f.left = d.Left;
    f.top = d.Top;
    f.width = d.Width;
    f.height = d.Height;
    f.interlaced = d.Interlace;
    f.offset = offset;
    if (f.width <= 0 || f.height <= 0 || !sizeAcceptable(size_t(f.width), size_t(f.height))) return false;
    f.palette = paletteOf(d.ColorMap ? d.ColorMap : gif->SColorMap);
    if (f.palette.empty()) return false;
    if (gcb) {
        f.disposal = gcb->DisposalMode;
        f.transparent = gcb->TransparentColor;
        double raw = gcb->DelayTime / 100.0;
        f.info.unclampedDelay = raw;
        f.info.delay = clampedDelay(raw);
    }
    // Decoded once here so that a frame whose data is damaged is never counted.
    if (!readIndices(gif, f)) return false;
    if (f.transparent != NO_TRANSPARENT_COLOR) m_hasAlpha = true;
    m_frames.push_back(std::move(f));
    return true;
}

bool GIFDecoder::decodeIndices(const GifFrame& f) {
    // The decoder reads the header and the global colour table, then is
    // moved on to the frame's descriptor; it reads nothing ahead, so the
    // jump is safe.
    Reader reader{m_bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readFn, &error);
    if (!gif) return false;
    reader.pos = f.offset;
    GifRecordType type;
    bool ok = DGifGetRecordType(gif, &type) == GIF_OK && type == IMAGE_DESC_RECORD_TYPE &&
              DGifGetImageDesc(gif) == GIF_OK && readIndices(gif, f);
    DGifCloseFile(gif, &error);
    return ok;
}

bool GIFDecoder::load(std::span<const uint8_t> bytes) {
    m_bytes = bytes;
    Reader reader{bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readFn, &error);
    if (!gif) return false;
    m_width = size_t(std::max(gif->SWidth, 0));
    m_height = size_t(std::max(gif->SHeight, 0));

    GraphicsControlBlock gcb{};
    bool haveGcb = false;
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            // The record type was the separator byte just read.
            if (!readFrame(gif, haveGcb ? &gcb : nullptr, reader.pos - 1)) done = true;
            haveGcb = false;
            break;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) {
                done = true;
                break;
            }
            bool netscape = code == APPLICATION_EXT_FUNC_CODE && ext && ext[0] >= 11 &&
                            (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0);
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                haveGcb = DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK;
            }
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) {
                    done = true;
                    break;
                }
                if (netscape && ext && ext[0] >= 3 && ext[1] == 1) {
                    m_loopCount = ext[2] | (ext[3] << 8);
                    netscape = false;
                }
            }
            break;
        }
        case TERMINATE_RECORD_TYPE: done = true; break;
        default: break;
        }
    }
    DGifCloseFile(gif, &error);
    m_indices = {};
    if (m_frames.empty()) return false;

    // A zero logical screen takes the extent of the first frame.
    if (m_width == 0 || m_height == 0) {
        m_width = size_t(m_frames[0].left + m_frames[0].width);
        m_height = size_t(m_frames[0].top + m_frames[0].height);
    }
    if (!sizeAcceptable(m_width, m_height)) return false;
    const GifFrame& first = m_frames[0];
    if (first.left > 0 || first.top > 0 || size_t(first.left + first.width) < m_width ||
        size_t(first.top + first.height) < m_height)
        m_hasAlpha = true;
    return true;
}

void GIFDecoder::clearRect(const GifFrame& f) {
    for (int y = std::max(f.top, 0); y < f.top + f.height && size_t(y) < m_height; ++y)
        for (int x = std::max(f.left, 0); x < f.left + f.width && size_t(x) < m_width; ++x)
            m_canvas[size_t(y) * m_width + size_t(x)] = 0;
}

void GIFDecoder::drawFrame(const GifFrame& f) {
    // The data was whole when the file was opened and cannot change since.
    if (!decodeIndices(f)) return;
    for (int fy = 0; fy < f.height; ++fy) {
        int y = f.top + fy;
        if (y < 0 || size_t(y) >= m_height) continue;
        const uint8_t* row = m_indices.data() + size_t(fy) * f.width;
        for (int fx = 0; fx < f.width; ++fx) {
            int x = f.left + fx;
            if (x < 0 || size_t(x) >= m_width) continue;
            int idx = row[fx];
            // Indices past the colour table draw nothing, like the transparent one.
            if (idx == f.transparent || size_t(idx) >= f.palette.size()) continue;
            m_canvas[size_t(y) * m_width + size_t(x)] = f.palette[size_t(idx)];
        }
    }
}

CGImageRef GIFDecoder::frame(size_t index) {
    if (index >= m_frames.size()) return nullptr;
    if (m_last && index + 1 == m_next) return m_last;
    if (index + 1 < m_next || m_canvas.empty()) {
        // Frames build on each other, so going back starts again from the first.
        m_canvas.assign(m_width * m_height, 0);
        m_saved.clear();
        m_next = 0;
    }
    while (m_next <= index) {
        if (m_next > 0) {
            const GifFrame& prev = m_frames[m_next - 1];
            if (prev.disposal == DISPOSE_BACKGROUND) clearRect(prev);
            else if (prev.disposal == DISPOSE_PREVIOUS && !m_saved.empty()) m_canvas = m_saved;
        }
        const GifFrame& f = m_frames[m_next];
        if (f.disposal == DISPOSE_PREVIOUS) m_saved = m_canvas;
        drawFrame(f);
        ++m_next;
    }
    m_last = makeImage(m_width, m_height, m_canvas,
                       kCGImageAlphaPremultipliedLast, utTypeForFormat(ImageFormat::GIF));
    return m_last;
}

} // namespace

std::unique_ptr<AnimatedDecoder> openGIF(std::span<const uint8_t> bytes) {
    auto d = std::make_unique<GIFDecoder>();
    if (!d->load(bytes)) return nullptr;
    return d;
}

} // namespace cg
