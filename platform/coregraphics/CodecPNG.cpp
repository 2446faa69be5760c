/*
 * Converts PNG bytes to bitmap images and back through libpng, and reads size and alpha from the
 * chunks without decoding pixels. decodePNG and encodePNG own the vectors, while readInto and
 * writeFrom drive libpng, which moves its bytes through readFn and writeFn. A libpng error jumps
 * to the setjmp branch of whichever of the two is running; it frees the structs and returns false,
 * which callers see as null or an empty vector. Those two functions must not create objects with
 * destructors while libpng can still jump, because a jump would skip them.
 */
#include "platform/coregraphics/ImageCodecs.h"
#include "platform/coregraphics/PixelFormat.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace cg {
namespace {

struct Reader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

struct Writer {
    std::vector<uint8_t>* out;
};

void readFn(png_structp png, png_bytep dst, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // pos never passes the size, so this subtraction cannot wrap, while pos + n could. With 10
    // bytes and pos at 8, a request for 4 fails because 2 < 4.
    if (r->bytes.size() - r->pos < n) png_error(png, "truncated");
    std::memcpy(dst, r->bytes.data() + r->pos, n);
    r->pos += n;
}

void writeFn(png_structp png, png_bytep src, png_size_t n) {
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    w->out->insert(w->out->end(), src, src + n);
}

void flushFn(png_structp) {}

// libpng requires that an error handler does not return. The 1 becomes the second result of setjmp
// and so selects the cleanup branch.
[[noreturn]] void errorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warningFn(png_structp, png_const_charp) {}

uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

/// Runs libpng's reading with longjmp confined to this frame; all C++
/// objects it fills belong to the caller.
bool readInto(std::span<const uint8_t> bytes, std::vector<uint32_t>* words, size_t* width, size_t* height,
              bool* hasAlpha, std::vector<uint8_t>* rowBuffer) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorFn, warningFn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reader reader{bytes, 0};
    // The branch uses only png and info, which are not changed after setjmp, so their values are
    // still defined after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, &reader, readFn);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // png_read_info stops at the image data, so a tRNS chunk before it is already known. This has
    // to be asked before the transforms, which give opaque images an alpha channel too.
    int colorType = png_get_color_type(png, info);
    *hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // The user limits bound each side only; this adds the area, before the row buffer is
    // allocated. 32767 x 2048 passes, 32767 x 2049 does not.
    if (!sizeAcceptable(w, h)) png_error(png, "size");
    // Together these four bring each colour type and depth to 8-bit RGBA: palettes, low-depth grey
    // and tRNS are expanded, 16-bit samples reduced, grey tripled, and a missing alpha filled with
    // 0xFF.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced file takes 7 passes, any other 1. Each pass fills in more pixels of the same
    // rows, so the whole buffer has to persist between passes.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below step by w * 4 bytes, so another row size would make libpng write
    // outside its row.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "layout");
    rowBuffer->assign(size_t(w) * h * 4, 0);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, rowBuffer->data() + size_t(y) * w * 4, nullptr);
    // No libpng call follows, so nothing below can jump back into the cleanup branch.
    png_destroy_read_struct(&png, &info, nullptr);
    *width = w;
    *height = h;
    PixelLayout straight{0, 1, 2, 3, true, false};
    words->resize(size_t(w) * h);
    importPixels(rowBuffer->data(), size_t(w) * 4, straight, words->data(), w, w, h);
    return true;
}

// rows must be packed without padding, 4 bytes per pixel with alpha and 3 without. After a failure
// out may hold part of a file, which encodePNG discards.
bool writeFrom(const std::vector<uint8_t>& rows, size_t w, size_t h, bool alpha, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, errorFn, warningFn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    Writer writer{out};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &writer, writeFn, flushFn);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    size_t stride = w * (alpha ? 4 : 3);
    for (size_t y = 0; y < h; ++y) png_write_row(png, rows.data() + y * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

// The 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data and 4
// CRC.
std::optional<StillInfo> probePNG(std::span<const uint8_t> b) {
    // Signature, then IHDR: length, "IHDR", width, height, depth, colour type.
    if (b.size() < 33 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    StillInfo info;
    info.width = be32(b.data() + 16);
    info.height = be32(b.data() + 20);
    uint8_t colorType = b[25];
    // Bit 4 is set in colour types 4 (grey with alpha) and 6 (RGBA).
    info.hasAlpha = colorType & 4;
    // A tRNS chunk before the image data also means alpha.
    for (size_t pos = 8; pos + 8 <= b.size() && !info.hasAlpha;) {
        uint32_t len = be32(b.data() + pos);
        const uint8_t* type = b.data() + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) break;
        if (std::memcmp(type, "tRNS", 4) == 0) info.hasAlpha = true;
        if (len > b.size()) break;
        // The 12 covers length, type and CRC. IHDR at 8 has length 13, so the next chunk is at 8 +
        // 13 + 12 = 33.
        pos += size_t(len) + 12;
    }
    if (info.width == 0 || info.height == 0) return std::nullopt;
    return info;
}

CGImageRef decodePNG(std::span<const uint8_t> bytes) {
    std::vector<uint32_t> words;
    std::vector<uint8_t> rows;
    size_t w = 0, h = 0;
    bool alpha = false;
    if (!readInto(bytes, &words, &w, &h, &alpha, &rows)) return nullptr;
    return makeImage(w, h, std::move(words), alpha ? kCGImageAlphaPremultipliedLast : kCGImageAlphaNoneSkipLast,
                     utTypeForFormat(ImageFormat::PNG));
}

std::vector<uint8_t> encodePNG(const CGImage& image) {
    bool alpha = CGImageAlphaInfoHasAlpha(image.alphaInfo());
    size_t w = image.width(), h = image.height();
    std::vector<uint8_t> rows(w * h * (alpha ? 4 : 3));
    uint8_t* d = rows.data();
    for (size_t i = 0; i < w * h; ++i) {
        // PNG stores colour that is not multiplied by alpha, hence the straight form when alpha is
        // written; otherwise p.a is dropped.
        CGPixel p = alpha ? unpackStraight(image.words()[i]) : unpackPremultiplied(image.words()[i]);
        *d++ = p.r;
        *d++ = p.g;
        *d++ = p.b;
        if (alpha) *d++ = p.a;
    }
    std::vector<uint8_t> out;
    if (!writeFrom(rows, w, h, alpha, &out)) return {};
    return out;
}

} // namespace cg
