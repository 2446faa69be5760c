#pragma once
// Animated GIF fixtures written with giflib. Every frame fills the whole
// canvas with one palette entry, and entry i has red = i, so the red channel
// of any decoded pixel says which source frame it came from.

#include "platform/coregraphics/CGImage.h"
#include "platform/foundation/NSData.h"

#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace giftest {

struct Frame {
    /// Palette entry that fills the frame (0…255).
    uint8_t colour = 0;
    /// Hundredths of a second; empty writes no graphic control extension.
    std::optional<int> delay = 5;
};

/// The colour of palette entry i.
inline CGPixel paletteColour(int i) { return CGPixel{uint8_t(i), uint8_t(255 - i), uint8_t((i * 37) & 0xFF), 255}; }

inline std::vector<uint8_t> writeGIF(int width, int height, const std::vector<Frame>& frames) {
    std::vector<uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int length) {
        auto* sink = static_cast<std::vector<uint8_t>*>(gif->UserData);
        sink->insert(sink->end(), bytes, bytes + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    EGifSetGifVersion(gif, true);
    ColorMapObject* palette = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
        CGPixel c = paletteColour(i);
        palette->Colors[i] = GifColorType{c.r, c.g, c.b};
    }
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, palette) == GIF_OK;
    // Loop for ever, as animated backgrounds do.
    const uint8_t loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (const Frame& f : frames) {
        if (f.delay) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSE_DO_NOT;
            gcb.DelayTime = *f.delay;
            gcb.TransparentColor = NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        std::fill(row.begin(), row.end(), f.colour);
        for (int y = 0; ok && y < height; ++y) ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(palette);
    if (!ok) throw std::runtime_error("writing the GIF failed");
    return out;
}

/// `count` frames of colours 0, 1, 2, … with one delay.
inline std::vector<uint8_t> countingGIF(int count, std::optional<int> delay = 5, int width = 4, int height = 2) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) frames.push_back(Frame{uint8_t(i), delay});
    return writeGIF(width, height, frames);
}

inline Strong<NSData> data(const std::vector<uint8_t>& bytes) { return NSData::dataWithVector(bytes); }

/// The source frame an image shows (its red channel), or -1 for no image.
inline int frameIndexOf(const CGImageRef& image) {
    if (!image) return -1;
    return CGImageGetPixel(image, 0, 0).r;
}

} // namespace giftest
