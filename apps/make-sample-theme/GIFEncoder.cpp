/*
 * Turns a list of equally sized frames into a looping GIF held in memory. All frames share one
 * palette: a histogram of their colours is divided by median cut, refined, and then used to map
 * each dithered pixel to an index. The first frame is written whole and each later one as the
 * rectangle that differs from the frame before, so a patch is right only on top of those already
 * shown. giflib does the compression and hands its bytes to appendBytes. The output is complete
 * only once the giflib handle has been closed, which is why handles live in inner scopes.
 */
#include "apps/make-sample-theme/GIFEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// One less than the 256 a GIF table can hold: colours use indices 0 to 254, and 255 stays free to
// mean transparent.
constexpr int kPaletteColours = 255;
constexpr GifPixelType kTransparent = 255;
/// Strength of the ordered dither in 8-bit levels: about the step between
/// neighbouring palette colours in the smooth skies, so gradients show no bands.
constexpr double kDitherSpread = 4;

struct Colour {
    uint8_t r, g, b;
};

// The top byte of the word is dropped, so any alpha in the frames has no effect.
Colour colourOf(uint32_t word) { return {uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)}; }

// --- Palette: median cut over a histogram of 5-bit colour cells.

struct Cell {
    // For example 0xFF8040 has the 5-bit parts 31, 16 and 8, so its key is 31744 + 512 + 8 =
    // 32264.
    uint16_t key;  // r5 << 10 | g5 << 5 | b5
    uint64_t count;
    // Keeping sums lets a palette entry be the true mean of its pixels, not the centre of a coarse
    // cell.
    uint64_t r, g, b;  // sums of the exact 8-bit components
};

// Channels 0, 1 and 2 are red, green and blue, shifted down by 10, 5 and 0 bits.
int cellChannel(const Cell& c, int channel) { return (c.key >> (10 - 5 * channel)) & 31; }

struct Box {
    std::vector<Cell> cells;
    uint64_t count() const {
        uint64_t n = 0;
        for (const Cell& c : cells) n += c.count;
        return n;
    }
    /// The channel with the widest spread of cells, and that spread.
    std::pair<int, int> widest() const {
        // The spread is in 5-bit steps, 0 to 31. Equal spreads go to the earlier channel, and a
        // box with a single cell has spread 0.
        int best = 0, spread = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 31, hi = 0;
            for (const Cell& c : cells) {
                lo = std::min(lo, cellChannel(c, ch));
                hi = std::max(hi, cellChannel(c, ch));
            }
            if (hi - lo > spread) {
                spread = hi - lo;
                best = ch;
            }
        }
        return {best, spread};
    }
};

/// The cells that the frames' pixels fall into, empty cells left out.
std::vector<Cell> histogram(const std::vector<GIFFrame>& frames) {
    std::vector<Cell> cells(1 << 15);
    // A cell's key is its position for now, so pixels can be counted by direct indexing. Once the
    // empty cells are erased below, position and key no longer agree and only the key tells the
    // colour.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = {uint16_t(i), 0, 0, 0, 0};
    for (const GIFFrame& f : frames) {
        for (uint32_t word : f.image->pixelWords()) {
            Colour k = colourOf(word);
            Cell& cell = cells[(k.r >> 3) << 10 | (k.g >> 3) << 5 | (k.b >> 3)];
            ++cell.count;
            cell.r += k.r;
            cell.g += k.g;
            cell.b += k.b;
        }
    }
    std::erase_if(cells, [](const Cell& c) { return c.count == 0; });
    return cells;
}

// Starts with one box that holds every cell and splits until there are 255 boxes or none can be
// split. Each box then yields its mean colour, so pictures with few colours get a shorter palette.
std::vector<Colour> medianCut(const std::vector<Cell>& cells) {
    std::vector<Box> boxes(1);
    boxes[0].cells = cells;

    while (int(boxes.size()) < kPaletteColours) {
        // Split the box that covers the most pixels weighted by its spread,
        // so that large smooth areas (the sky) get fine steps.
        int pick = -1;
        double best = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].cells.size() < 2) continue;
            // 400 pixels with a spread of 9 score 4000 and are split before 1000 pixels with a
            // spread of 2, which score 3000.
            const double score = double(boxes[i].count()) * (boxes[i].widest().second + 1);
            if (score > best) {
                best = score;
                pick = int(i);
            }
        }
        // Every box is down to a single cell, so there are fewer cells than palette places.
        if (pick < 0) break;
        Box& box = boxes[size_t(pick)];
        const int channel = box.widest().first;
        std::stable_sort(box.cells.begin(), box.cells.end(), [channel](const Cell& a, const Cell& b) {
            return cellChannel(a, channel) < cellChannel(b, channel);
        });
        // Cuts where half the pixels, not half the cells, have been passed. Counts of 10, 50 and
        // 40 give half = 50; the running sum reaches 60 at the second cell, so the cut is 2. The
        // loop stops before the last cell, which keeps both parts non-empty even when that cell
        // holds nearly everything.
        const uint64_t half = box.count() / 2;
        uint64_t running = 0;
        size_t cut = 1;
        for (size_t i = 0; i + 1 < box.cells.size(); ++i) {
            running += box.cells[i].count;
            cut = i + 1;
            if (running >= half) break;
        }
        Box upper;
        upper.cells.assign(box.cells.begin() + long(cut), box.cells.end());
        // `box` refers into `boxes`, and push_back may move the elements, so the box is shrunk
        // before the new one is added.
        box.cells.resize(cut);
        boxes.push_back(std::move(upper));
    }

    std::vector<Colour> palette;
    for (const Box& box : boxes) {
        uint64_t n = 0, r = 0, g = 0, b = 0;
        for (const Cell& c : box.cells) {
            n += c.count;
            r += c.r;
            g += c.g;
            b += c.b;
        }
        if (n == 0) continue;
        // Adding n / 2 rounds to the nearest level: a sum of 500 over 3 pixels gives 501 / 3 =
        // 167.
        palette.push_back({uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)});
    }
    return palette;
}

/// Moves the palette towards the colours it stands for: each entry becomes
/// the mean of the histogram cells nearest to it (a few rounds of Lloyd's
/// algorithm), which spends the entries where the pictures need them.
void refine(std::vector<Colour>& palette, const std::vector<Cell>& cells, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint64_t> n(palette.size()), r(palette.size()), g(palette.size()), b(palette.size());
        for (const Cell& c : cells) {
            // Dividing by the count relies on histogram having removed the empty cells.
            const int cr = int(c.r / c.count), cg = int(c.g / c.count), cb = int(c.b / c.count);
            size_t best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (size_t i = 0; i < palette.size(); ++i) {
                const int dr = cr - palette[i].r, dg = cg - palette[i].g, db = cb - palette[i].b;
                // Squared distance with green weighted most and blue least, close to the eye's
                // sensitivity. PaletteMap uses the same weights, so entries are tuned for the
                // choice made later. The largest value, 9 × 255², fits easily in an int.
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            n[best] += c.count;
            r[best] += c.r;
            g[best] += c.g;
            b[best] += c.b;
        }
        // An entry that no cell chose keeps its colour, which also avoids a division by zero.
        for (size_t i = 0; i < palette.size(); ++i)
            if (n[i]) palette[i] = {uint8_t((r[i] + n[i] / 2) / n[i]), uint8_t((g[i] + n[i] / 2) / n[i]),
                                    uint8_t((b[i] + n[i] / 2) / n[i])};
    }
}

/// The 8 × 8 ordered-dither threshold at a pixel, from −0.5 to 0.5. The
/// pattern belongs to the position, not to the frame, so a pixel whose
/// colour does not change keeps its index from frame to frame.
double bayer(int x, int y) {
    static const int kMatrix[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
        {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    // The 0.5 centres the 64 steps around zero, so values run from about −0.492 to 0.492 and
    // dithering does not brighten or darken the picture as a whole.
    return (kMatrix[y & 7][x & 7] + 0.5) / 64.0 - 0.5;
}

/// Nearest palette entry per exact colour, remembered.
class PaletteMap {
public:
    // The table has a slot for each 24-bit colour, 32 MiB in all, where −1 means not looked up
    // yet. The palette is held by reference, so it must outlive the map, and changing it after the
    // first lookup would leave stale answers.
    explicit PaletteMap(const std::vector<Colour>& palette) : m_palette(palette), m_table(size_t(1) << 24, -1) {}
    GifPixelType index(int r, int g, int b) {
        // Dithering can push a channel just outside 0 to 255; unclamped, it would spill into its
        // neighbour's bits in the key.
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        const size_t key = size_t(r) << 16 | size_t(g) << 8 | size_t(b);
        if (m_table[key] >= 0) return GifPixelType(m_table[key]);
        int best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (size_t i = 0; i < m_palette.size(); ++i) {
            const int dr = r - m_palette[i].r, dg = g - m_palette[i].g, db = b - m_palette[i].b;
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        // Indices stop at 254, so they fit int16_t, with the negative range left for the unset
        // mark.
        m_table[key] = int16_t(best);
        return GifPixelType(best);
    }

private:
    const std::vector<Colour>& m_palette;
    std::vector<int16_t> m_table;
};

// --- Writing

int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        // Closing also writes the GIF's end marker through appendBytes, so the output vector must
        // still exist when the handle is destroyed.
        EGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct MapCloser {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

/// One frame's rectangle of palette indices, rows from the top.
struct Patch {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifPixelType> pixels;
    bool transparent = false;
};

bool writePatch(GifFileType* gif, const Patch& patch, int delay) {
    GraphicsControlBlock control{};
    // Each patch stays on the canvas after its time is up, and the next patch builds on it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = patch.transparent ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // The control extension applies to the image that follows it, so it has to be written before
    // the image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR) return false;
    if (EGifPutImageDesc(gif, patch.left, patch.top, patch.width, patch.height, false, nullptr) == GIF_ERROR)
        return false;
    std::vector<GifPixelType> row(size_t(patch.width));
    for (int y = 0; y < patch.height; ++y) {
        // EGifPutLine wants a writable buffer and the patch is const, so each row goes through
        // this copy.
        std::memcpy(row.data(), patch.pixels.data() + size_t(y) * size_t(patch.width), row.size());
        if (EGifPutLine(gif, row.data(), patch.width) == GIF_ERROR) return false;
    }
    return true;
}

/// Writes a GIF's header with the shared palette (and the loop extension
/// when `loop`) into out.
GifHandle openGif(std::vector<uint8_t>* out, int width, int height, const ColorMapObject* map, bool loop) {
    int error = 0;
    GifHandle gif(EGifOpen(out, appendBytes, &error));
    if (!gif) return nullptr;
    // The version has to be chosen before the screen descriptor, because the header is written
    // along with it. Control and application extensions need the newer GIF89a form.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map) == GIF_ERROR) return nullptr;
    if (loop) {
        static const char kApplication[] = "NETSCAPE2.0";
        static const unsigned char kForever[3] = {1, 0, 0};
        // The length of 11 leaves out the string's terminating zero. In this extension a repeat
        // count of zero means loop without end.
        if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif.get(), 11, kApplication) == GIF_ERROR ||
            EGifPutExtensionBlock(gif.get(), 3, kForever) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
            return nullptr;
    }
    return gif;
}

/// How many bytes a patch takes once compressed, measured by writing it alone.
size_t packedSize(const Patch& patch, int width, int height, const ColorMapObject* map) {
    // The size includes a header and palette, but these are the same for any patch measured with
    // the same map, so comparing two results is still fair. The inner scope closes the handle
    // before the size is read. A failed write reports the largest size and so cannot beat a patch
    // that worked.
    std::vector<uint8_t> scratch;
    {
        GifHandle gif = openGif(&scratch, width, height, map, false);
        if (!gif || !writePatch(gif.get(), patch, 0)) return std::numeric_limits<size_t>::max();
    }
    return scratch.size();
}

} // namespace

std::vector<uint8_t> GIFEncodeAnimation(const std::vector<GIFFrame>& frames) {
    // An empty result stands for every failure: no frames, a missing image, frames of differing
    // sizes, or a giflib error further down.
    if (frames.empty() || !frames[0].image) return {};
    const int width = int(frames[0].image->width());
    const int height = int(frames[0].image->height());
    for (const GIFFrame& f : frames)
        if (!f.image || int(f.image->width()) != width || int(f.image->height()) != height) return {};

    const std::vector<Cell> cells = histogram(frames);
    std::vector<Colour> palette = medianCut(cells);
    refine(palette, cells, 4);
    // giflib wants the number of colours to be a power of two, so the table is filled up to 256
    // with zeros. No pixel is mapped to the unused entries.
    std::array<GifColorType, 256> colours{};
    for (size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    std::unique_ptr<ColorMapObject, MapCloser> map(GifMakeMapObject(256, colours.data()));
    if (!map) return {};

    PaletteMap mapping(palette);
    std::vector<std::vector<GifPixelType>> indexed;
    for (const GIFFrame& f : frames) {
        std::vector<GifPixelType> pixels(size_t(width) * size_t(height));
        const std::vector<uint32_t>& words = f.image->pixelWords();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * size_t(width) + size_t(x);
                const Colour k = colourOf(words[i]);
                // With a spread of 4 the offset is a whole number from −2 to 2. It is the same for
                // all three channels, so it shifts brightness more than hue.
                const int d = int(std::lround(bayer(x, y) * kDitherSpread));
                pixels[i] = mapping.index(k.r + d, k.g + d, k.b + d);
            }
        indexed.push_back(std::move(pixels));
    }

    std::vector<uint8_t> out;
    {
        GifHandle gif = openGif(&out, width, height, map.get(), true);
        if (!gif) return {};
        for (size_t n = 0; n < indexed.size(); ++n) {
            Patch patch;
            if (n == 0) {
                patch = {0, 0, width, height, indexed[0], false};
            } else {
                // Indices are compared, not original colours: a change too small to reach another
                // palette entry counts as no change.
                const auto& now = indexed[n];
                const auto& before = indexed[n - 1];
                // The bounds start inside out so that the first difference sets all four. Changes
                // at (3, 5) and (10, 7) give x 3 to 10 and y 5 to 7, a patch of 8 × 3; x1 stays −1
                // when nothing differs.
                int x0 = width, y0 = height, x1 = -1, y1 = -1;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const size_t i = size_t(y) * size_t(width) + size_t(x);
                        if (now[i] == before[i]) continue;
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                if (x1 < 0) x0 = x1 = y0 = y1 = 0;  // nothing moved: one pixel keeps the timing
                Patch plain{x0, y0, x1 - x0 + 1, y1 - y0 + 1, {}, false};
                Patch masked = plain;
                masked.transparent = true;
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const size_t i = size_t(y) * size_t(width) + size_t(x);
                        plain.pixels.push_back(now[i]);
                        // Masking unchanged pixels often makes long runs of one index, which
                        // compress well.
                        masked.pixels.push_back(now[i] == before[i] ? kTransparent : now[i]);
                    }
                // Masking can also break up patterns that already packed well, so both versions
                // are compressed and measured. A tie goes to the plain one.
                patch = packedSize(masked, width, height, map.get()) < packedSize(plain, width, height, map.get())
                            ? std::move(masked)
                            : std::move(plain);
            }
            if (!writePatch(gif.get(), patch, frames[n].delay)) return {};
        }
    }
    return out;
}
