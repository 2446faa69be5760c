/*
 * Puts plain buffer calls on top of the LZFSE encoder and decoder. Each coding call checks its
 * algorithm and pointers, hands over both buffers and turns every failure, std::bad_alloc
 * included, into 0. The scratch argument is ignored, and no state is kept between calls.
 */
#include "platform/compression/Compression.h"

#include <new>

namespace {

/// What callers that allocate a scratch buffer get told: the size of the
/// encoder's own match table.
constexpr size_t kEncodeScratchSize = size_t(2) << 20;

} // namespace

size_t compression_encode_scratch_buffer_size(compression_algorithm algorithm) {
    return algorithm == COMPRESSION_LZFSE ? kEncodeScratchSize : 0;
}

size_t compression_decode_scratch_buffer_size(compression_algorithm) { return 0; }

size_t compression_encode_buffer(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size, void*,
                                 compression_algorithm algorithm) {
    if (algorithm != COMPRESSION_LZFSE || dst == nullptr || (src == nullptr && src_size != 0))
        return 0;
    // The call reports failure as 0; working memory it cannot get is one.
    try {
        return compression::encodeLZFSE(dst, dst_size, src, src_size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

size_t compression_decode_buffer(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size, void*,
                                 compression_algorithm algorithm) {
    // A null source is refused even at size 0, since a valid stream holds at least its end block;
    // a null destination passes when its size is 0.
    if (algorithm != COMPRESSION_LZFSE || src == nullptr || (dst == nullptr && dst_size != 0))
        return 0;
    try {
        compression::DecodeResult result = compression::decodeLZFSE(dst, dst_size, src, src_size);
        // On failure `written` may still count blocks decoded before the fault, so it is dropped.
        // A valid stream of no bytes also answers 0.
        return result.status == compression::DecodeStatus::Ok ? result.written : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace compression {

const char* decodeStatusName(DecodeStatus status) {
    switch (status) {
    case DecodeStatus::Ok:
        return "ok";
    case DecodeStatus::Truncated:
        return "truncated";
    case DecodeStatus::BadMagic:
        return "bad magic";
    case DecodeStatus::BadHeader:
        return "bad header";
    case DecodeStatus::LengthPastEnd:
        return "length past end";
    case DecodeStatus::OutputTooSmall:
        return "output too small";
    case DecodeStatus::CorruptStream:
        return "corrupt stream";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

} // namespace compression
