/*
 * Reads and writes JPEG data through libjpeg, whose fatal errors are turned into a longjmp back to
 * the function that made the calls. Decoding and probing share one routine that stops after the
 * header when only the size and orientation are wanted. Encoding runs the other way, row by row,
 * into a buffer libjpeg allocates. Buffers filled during these calls live in structs owned by the
 * callers, outside the frames that a jump lands in.
 */
#include "platform/coregraphics/ImageCodecs.h"
#include "platform/coregraphics/PixelFormat.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
// After jpeglib.h, which it builds on.
#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace cg {
namespace {

// `base` must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast
// that pointer to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated = false;
};

// libjpeg requires that error_exit never return, and its default ends the process. The jump is
// valid only while the function that called setjmp is still running.
[[noreturn]] void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings. Only a premature end of data is recorded; other corruption
// warnings are dropped and decoding goes on.
void emitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && err->base.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

// Replaces the default, which prints to stderr.
void outputMessage(j_common_ptr) {}

void installErrors(ErrorManager& err) {
    jpeg_std_error(&err.base);
    err.base.error_exit = errorExit;
    err.base.emit_message = emitMessage;
    err.base.output_message = outputMessage;
}

uint16_t rd16(const uint8_t* p, bool le) { return le ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]); }
uint32_t rd32(const uint8_t* p, bool le) {
    return le ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
              : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

/// The orientation tag of an EXIF block ("Exif\0\0" then a TIFF header), or 1.
int exifOrientation(const uint8_t* d, size_t n) {
    // 14 bytes are the 6-byte prefix plus the 8-byte TIFF header, so the reads up to the directory
    // offset stay inside the block.
    if (n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0) return 1;
    const uint8_t* t = d + 6;
    size_t tn = n - 6;
    bool le;
    if (std::memcmp(t, "II*\0", 4) == 0) le = true;
    else if (std::memcmp(t, "MM\0*", 4) == 0) le = false;
    else return 1;
    uint32_t ifd = rd32(t + 4, le);
    // Offsets count from the TIFF header, not from the prefix. Testing ifd > tn first keeps the
    // unsigned subtraction from wrapping.
    if (ifd > tn || tn - ifd < 2) return 1;
    uint16_t count = rd16(t + ifd, le);
    for (uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each after a 2-byte count: with ifd = 8, entry 1 starts at 8 + 2 +
        // 12 = 22 and its value at 30.
        size_t e = size_t(ifd) + 2 + size_t(i) * 12;
        if (e + 12 > tn) break;
        if (rd16(t + e, le) == 0x0112) {
            // A 16-bit value sits in the first two bytes of the 4-byte value field in either byte
            // order, so rd16 suffices. Values outside 1 to 8 count as 1.
            int v = rd16(t + e + 8, le);
            return v >= 1 && v <= 8 ? v : 1;
        }
    }
    return 1;
}

// APP1 also carries other data such as XMP, so the search continues past blocks that yield 1.
int orientationOf(j_decompress_ptr cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1) {
            int o = exifOrientation(m->data, m->data_length);
            if (o != 1) return o;
        }
    return 1;
}

// The vectors are kept here, not as locals of run, because a longjmp out of libjpeg would not
// reliably run destructors in the frames it leaves.
struct Decoded {
    size_t width = 0, height = 0;
    int orientation = 1;
    std::vector<uint8_t> row;
    std::vector<uint32_t> words;
};

/// All libjpeg calls, with the longjmp target in this frame; `out` is the caller's.
bool run(std::span<const uint8_t> bytes, bool headerOnly, Decoded* out) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.base;
    installErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Must come before jpeg_read_header, which otherwise discards APP1 and leaves marker_list
    // empty.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out->width = cinfo.image_width;
    out->height = cinfo.image_height;
    out->orientation = orientationOf(&cinfo);
    // A probe succeeds even for dimensions that sizeAcceptable rejects; a full decode fails here,
    // before any pixel memory is allocated.
    if (headerOnly || !sizeAcceptable(out->width, out->height)) {
        jpeg_destroy_decompress(&cinfo);
        return headerOnly;
    }
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files come out as four
    // components and are reduced to RGB in the loop below.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    size_t w = cinfo.output_width, h = cinfo.output_height;
    size_t comps = size_t(cinfo.output_components);
    // The buffers and loops below rely on this layout. Calling errorExit directly reuses the
    // cleanup at the setjmp above.
    if ((comps != 3 && comps != 4) || w != out->width || h != out->height) errorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    out->row.assign(w * comps, 0);
    out->words.assign(w * h, 0xFF000000u);
    while (cinfo.output_scanline < cinfo.output_height) {
        size_t y = cinfo.output_scanline;
        JSAMPROW rowPtr = out->row.data();
        // At a premature end libjpeg invents data to fill the remaining rows, so the flag is
        // checked after every row, not just the return value.
        if (jpeg_read_scanlines(&cinfo, &rowPtr, 1) != 1 || err.truncated) break;
        uint32_t* d = out->words.data() + y * w;
        const uint8_t* s = out->row.data();
        for (size_t x = 0; x < w; ++x, s += comps) {
            if (cmyk) {
                // Adobe writes CMYK inverted, which is what nearly every such file holds.
                d[x] = packPremultiplied(mulDiv255(s[0], s[3]), mulDiv255(s[1], s[3]), mulDiv255(s[2], s[3]), 255);
            } else {
                d[x] = packPremultiplied(s[0], s[1], s[2], 255);
            }
        }
    }
    // jpeg_finish_decompress raises an error if rows are still unread, so an incomplete decode is
    // destroyed without finishing.
    if (err.truncated || cinfo.output_scanline < cinfo.output_height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Finishing reads on to the end marker and can itself set the flag, so a file cut off after
    // its last row is also refused.
    return !err.truncated;
}

// jpeg_mem_dest allocates `buffer` with malloc because it starts out null, hence the std::free in
// encodeJPEG.
struct Encoded {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;
};

bool runEncode(const CGImage& image, int quality, Encoded* out) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.base;
    installErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the
    // quantisation tables, so the quality comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    size_t w = image.width();
    out->row.assign(w * 3, 0);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Premultiplied colour is the picture over black, as JPEG has no alpha.
        const uint32_t* s = image.words() + size_t(cinfo.next_scanline) * w;
        for (size_t x = 0; x < w; ++x) {
            CGPixel p = unpackPremultiplied(s[x]);
            out->row[3 * x] = p.r;
            out->row[3 * x + 1] = p.g;
            out->row[3 * x + 2] = p.b;
        }
        JSAMPROW rowPtr = out->row.data();
        jpeg_write_scanlines(&cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// Only the header is parsed, so damaged pixel data goes unnoticed here and shows up in decodeJPEG.
std::optional<StillInfo> probeJPEG(std::span<const uint8_t> bytes) {
    Decoded d;
    if (!run(bytes, true, &d) || d.width == 0 || d.height == 0) return std::nullopt;
    return StillInfo{d.width, d.height, false, d.orientation};
}

CGImageRef decodeJPEG(std::span<const uint8_t> bytes) {
    Decoded d;
    if (!run(bytes, false, &d)) return nullptr;
    return makeImage(d.width, d.height, std::move(d.words), kCGImageAlphaNoneSkipLast,
                     utTypeForFormat(ImageFormat::JPEG));
}

std::vector<uint8_t> encodeJPEG(const CGImage& image, double quality) {
    // NaN is caught first because clamp would pass it through to lround. Otherwise 0.85 gives 85,
    // 1.7 gives 100, and 0 gives 0, which is raised to 1, libjpeg's lowest quality.
    int q = std::isnan(quality) ? 75 : static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    Encoded e;
    bool ok = runEncode(image, std::max(q, 1), &e);
    std::vector<uint8_t> out;
    // An empty vector is how failure is reported to the caller.
    if (ok && e.buffer) out.assign(e.buffer, e.buffer + e.size);
    std::free(e.buffer);
    return out;
}

} // namespace cg
