/*
 * Turns a saved launch picture into plain RGBA pixels, and finds such pictures on disk. The
 * decoder splits the bytes into tagged chunks, reads format and size from the head, unpacks the
 * one LZFSE stream into ASTC blocks and decodes those to pixels. Each step checks the lengths that
 * the next one relies on, so their order matters. Failures return false with a reason, and the
 * caller's bitmap is written only at the very end. The file reader wraps the decoder and puts the
 * path in front of its reason.
 */
#include "host/launcher/HostLaunchSnapshot.h"

#include "platform/compression/Compression.h"

#include <astcenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kSignature[8] = {0x41, 0x41, 0x50, 0x4C, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kChunkHeaderBytes = 8;
constexpr uint32_t kHeadBytes = 84;
// These three are indexes of 4-byte words from the start of the head's body, so format, width and
// height lie at bytes 16, 24 and 28, well inside the 84 bytes.
constexpr size_t kFormatWord = 4;
constexpr size_t kWidthWord = 6;
constexpr size_t kHeightWord = 7;
constexpr uint32_t kAstc4x4Format = 0x93B0;
constexpr unsigned kBlockEdge = 4;
// A block of 4 x 4 pixels takes 16 bytes, which is one byte per pixel before decoding and four
// after.
constexpr size_t kBytesPerBlock = 16;

// Returns false so that a caller can report and leave in one statement. A null error pointer just
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Reads the low byte first on any machine and needs no alignment. The casts come before the shifts
// because a byte would otherwise be shifted as a signed int. The bytes 54 00 00 00 (hex) give 84.
// The caller must make sure that four bytes are there.
uint32_t readWord(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The body points into the caller's buffer and owns nothing, so a chunk is valid only as long as
// those bytes are. The length leaves out the 8 header bytes.
struct Chunk {
    std::string tag;
    const uint8_t* body = nullptr;
    uint32_t length = 0;
};

struct ContextDeleter {
    void operator()(astcenc_context* context) const { astcenc_context_free(context); }
};

/// Decodes `blocks` (exactly the block data of width x height) into `rgba`.
bool decodeBlocks(const uint8_t* blocks, size_t length, uint32_t width, uint32_t height, std::vector<uint8_t>& rgba,
                  std::string* error) {
    astcenc_config config;
    astcenc_error status = astcenc_config_init(ASTCENC_PRF_LDR, kBlockEdge, kBlockEdge, 1, ASTCENC_PRE_FASTEST,
                                               ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    if (status != ASTCENC_SUCCESS)
        return fail(error, std::string("the ASTC decoder cannot be set up: ") + astcenc_get_error_string(status));
    astcenc_context* raw = nullptr;
    status = astcenc_context_alloc(&config, 1, &raw);
    if (status != ASTCENC_SUCCESS)
        return fail(error, std::string("the ASTC decoder cannot be set up: ") + astcenc_get_error_string(status));
    // Takes ownership only once the allocation has succeeded; from here on each return frees the
    // context.
    std::unique_ptr<astcenc_context, ContextDeleter> context(raw);

    // The cast makes the product a size_t, not a 32-bit number. This may throw bad_alloc, which
    // HostDecodeLaunchSnapshot catches.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // The library wants an array of pointers, one per depth slice. The depth is 1, so the address
    // of a single pointer will do. It points into rgba, which must not be resized until decoding
    // is over.
    void* slice = rgba.data();
    astcenc_image image{width, height, 1, ASTCENC_TYPE_U8, &slice};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    status = astcenc_decompress_image(context.get(), blocks, length, &image, &swizzle, 0);
    if (status != ASTCENC_SUCCESS) {
        rgba.clear();
        return fail(error, std::string("the ASTC blocks do not decode: ") + astcenc_get_error_string(status));
    }
    return true;
}

} // namespace

// A null bitmap is allowed and turns the call into a pure check of the bytes.
bool HostDecodeLaunchSnapshot(const uint8_t* bytes, size_t length, HostLaunchBitmap* bitmap, std::string* error) {
    // Null with length 0 passes here and is turned down by the length check that follows, before
    // anything is read.
    if (!bytes && length) return fail(error, "no snapshot bytes");
    if (length < sizeof kSignature) return fail(error, "the file is too short for a snapshot (" + std::to_string(length) + " bytes)");
    if (std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return fail(error, "the file does not start with the snapshot signature");

    // Walk the chunks up to the end chunk, which must close the file.
    std::vector<Chunk> chunks;
    // The offset never passes length, so length - at cannot wrap below zero. Each round either
    // fails or moves on by at least the 8 header bytes, so the loop ends.
    size_t at = sizeof kSignature;
    bool ended = false;
    while (!ended) {
        if (length - at < kChunkHeaderBytes)
            return fail(error, "the file is truncated: it ends at byte " + std::to_string(length) +
                                   " without the end chunk");
        Chunk chunk;
        chunk.length = readWord(bytes + at);
        chunk.tag.assign(reinterpret_cast<const char*>(bytes + at + 4), 4);
        at += kChunkHeaderBytes;
        // Compares with what is left instead of adding to the offset, so a huge claimed length
        // cannot overflow. At offset 16 of 100 bytes, a claim of 90 fails because 84 are left.
        if (chunk.length > length - at)
            return fail(error, "the file is truncated: chunk \"" + chunk.tag + "\" at byte " +
                                   std::to_string(at - kChunkHeaderBytes) + " claims " +
                                   std::to_string(chunk.length) + " bytes, " + std::to_string(length - at) +
                                   " are left");
        chunk.body = bytes + at;
        at += chunk.length;
        // Tags are exactly four characters, hence the space in this one.
        ended = chunk.tag == "END ";
        chunks.push_back(std::move(chunk));
    }
    if (chunks.back().length != 0) return fail(error, "the end chunk has a body");
    if (at != length) return fail(error, std::to_string(length - at) + " bytes follow the end chunk");

    // The loop has stored at least one chunk, so front() is valid. A file with only the end chunk
    // fails at the tag test.
    const Chunk& head = chunks.front();
    if (head.tag != "HEAD") return fail(error, "the first chunk is \"" + head.tag + "\", not the head");
    if (head.length != kHeadBytes)
        return fail(error, "the head has " + std::to_string(head.length) + " bytes, not " + std::to_string(kHeadBytes));
    const uint32_t format = readWord(head.body + 4 * kFormatWord);
    if (format != kAstc4x4Format) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", format);
        return fail(error, std::string("the texture format is ") + hex + ", not ASTC 4x4 (0x93B0)");
    }
    const uint32_t width = readWord(head.body + 4 * kWidthWord);
    const uint32_t height = readWord(head.body + 4 * kHeightWord);
    // The size is bounded before any memory is reserved from it.
    if (width == 0 || height == 0 || width > kHostLaunchSnapshotMaxEdge || height > kHostLaunchSnapshotMaxEdge)
        return fail(error, "the head gives an impossible size of " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels");

    const Chunk* data = nullptr;
    for (const Chunk& chunk : chunks) {
        // Chunks with other tags are skipped without an error.
        if (chunk.tag != "LZFS") continue;
        if (data) return fail(error, "the file has more than one compressed chunk");
        data = &chunk;
    }
    if (!data) return fail(error, "the file has no compressed chunk");
    // Must come before the read of the stream length, and it also keeps the unsigned length - 4
    // below from wrapping.
    if (data->length < 4) return fail(error, "the compressed chunk is too short for its stream length");
    const uint32_t streamLength = readWord(data->body);
    if (streamLength != data->length - 4)
        return fail(error, "the compressed chunk holds " + std::to_string(data->length - 4) +
                               " stream bytes but says " + std::to_string(streamLength));

    // Rounds each side up to whole blocks: 10 x 6 pixels take 3 x 2 blocks, or 96 bytes.
    const size_t blockBytes = ((size_t(width) + kBlockEdge - 1) / kBlockEdge) *
                              ((size_t(height) + kBlockEdge - 1) / kBlockEdge) * kBytesPerBlock;
    std::unique_ptr<uint8_t[]> blocks(new (std::nothrow) uint8_t[blockBytes]);
    if (!blocks) return fail(error, "no memory for " + std::to_string(blockBytes) + " bytes of block data");
    const size_t decoded =
        compression_decode_buffer(blocks.get(), blockBytes, data->body + 4, streamLength, nullptr, COMPRESSION_LZFSE);
    // The head's size and the stream must agree to the byte, since decodeBlocks is given this
    // length for exactly this width and height. A result of 0 is reported as damage.
    if (decoded != blockBytes)
        return fail(error, "the LZFSE stream does not decode to the " + std::to_string(blockBytes) +
                               " bytes of block data that " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels take" +
                               (decoded ? " (" + std::to_string(decoded) + " bytes)" : std::string(" (it is damaged)")));

    HostLaunchBitmap result;
    result.width = width;
    result.height = height;
    try {
        // decodeBlocks has already filled in the error when it returns false.
        if (!decodeBlocks(blocks.get(), blockBytes, width, height, result.rgba, error)) return false;
    } catch (const std::bad_alloc&) {
        return fail(error, "no memory for a " + std::to_string(width) + " x " + std::to_string(height) + " bitmap");
    }
    if (bitmap) *bitmap = std::move(result);
    return true;
}

bool HostReadLaunchSnapshot(const std::string& path, HostLaunchBitmap* bitmap, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return fail(error, "cannot read " + path);
    // The decoder's reason is kept apart first so that the path can be put in front of it.
    std::string reason;
    if (!HostDecodeLaunchSnapshot(bytes.data(), bytes.size(), bitmap, &reason)) return fail(error, path + ": " + reason);
    return true;
}

std::string HostLaunchSnapshotsFolder(const std::string& containerRoot) {
    return (fs::path(containerRoot) / "Library" / "SplashBoard" / "Snapshots").string();
}

// Looks exactly one level down: files inside the group folders count, files next to those folders
// do not. A missing snapshots folder gives an empty list, and a group that cannot be opened is
// passed over.
std::vector<std::string> HostLaunchSnapshotFiles(const std::string& containerRoot) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::directory_iterator groups(HostLaunchSnapshotsFolder(containerRoot), ec);
    if (ec) return files;
    for (const fs::directory_entry& group : groups) {
        if (!group.is_directory(ec)) continue;
        fs::directory_iterator entries(group.path(), ec);
        if (ec) continue;
        for (const fs::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            if (!name.ends_with(".ktx") || name.find("downscaled") != std::string::npos) continue;
            if (!entry.is_regular_file(ec)) continue;
            files.push_back(entry.path().string());
        }
    }
    // Directory order is not specified, so sorting gives the same list each time; the files of one
    // group stay together.
    std::sort(files.begin(), files.end());
    return files;
}
