#pragma once
// One-shot buffer compression with the call shapes of the platform's
// compression library. Only LZFSE is offered; its streams are the standard
// block streams ("bvx-", "bvxn", "bvx1", "bvx2", closed by "bvx$"), so any
// conforming LZFSE decoder reads what the encoder writes and vice versa.

#include <cstddef>
#include <cstdint>

enum compression_algorithm {
    COMPRESSION_LZFSE = 0x801,
};

/// Size of the scratch buffer that callers may hand to
/// `compression_encode_buffer` for `algorithm`; 0 for an unknown algorithm.
/// The encoder allocates its own working memory and leaves any scratch buffer
/// untouched, so passing none is always fine.
size_t compression_encode_scratch_buffer_size(compression_algorithm algorithm);

/// Size of the scratch buffer for `compression_decode_buffer`; the decoder
/// needs none, so this is 0 for every algorithm.
size_t compression_decode_scratch_buffer_size(compression_algorithm algorithm);

/// Compresses `src_size` bytes of `src` into `dst` and answers the number of
/// bytes written, or 0 when the stream does not fit in `dst_size` bytes, the
/// algorithm is unknown or an argument is null. Below 2 GiB, incompressible
/// input grows by at most 12 bytes, so `src_size + 4096` is always enough.
size_t compression_encode_buffer(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size, void* scratch,
                                 compression_algorithm algorithm);

/// Decompresses a whole stream from `src` into `dst` and answers the number of
/// bytes written. Any fault (truncated or malformed input, or an output that
/// would not fit in `dst_size` bytes) answers 0; nothing is read or written
/// outside the two buffers.
size_t compression_decode_buffer(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size, void* scratch,
                                 compression_algorithm algorithm);

namespace compression {

/// Why a stream could not be decoded.
enum class DecodeStatus {
    Ok,
    Truncated,      ///< the input ends inside a block or before the end-of-stream block
    BadMagic,       ///< a block starts with an unknown tag
    BadHeader,      ///< a block header holds values that no encoder writes (counts, states, tables)
    LengthPastEnd,  ///< a length in a header reaches past the end of the input
    OutputTooSmall, ///< the decoded bytes do not fit in the destination
    CorruptStream,  ///< the coded payload is inconsistent: a bit stream that ends before its symbols do or
                    ///< has its padding bits set, an undefined opcode, a match reaching before the start of
                    ///< the output, or decoded counts that disagree with the header
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Ok;
    size_t written = 0;  ///< bytes of `dst` holding whole decoded blocks (up to the faulty block on failure)
    size_t consumed = 0; ///< bytes of `src` up to and including the end-of-stream block, or the offset of the
                         ///< faulty block
};

/// Decodes an LZFSE stream and says why it failed. Bytes after the
/// end-of-stream block are left unread. Throws std::bad_alloc when the
/// tables of an entropy-coded block cannot be allocated.
DecodeResult decodeLZFSE(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size);

/// Encodes `src` as an LZFSE stream; answers the stream's size or 0 when it
/// does not fit in `dst_size`. Throws std::bad_alloc when its working memory
/// cannot be allocated.
size_t encodeLZFSE(uint8_t* dst, size_t dst_size, const uint8_t* src, size_t src_size);

/// Short English name of a status, for test messages.
const char* decodeStatusName(DecodeStatus status);

} // namespace compression
