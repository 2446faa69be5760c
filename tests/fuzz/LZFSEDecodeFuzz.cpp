// Fuzz entry for the LZFSE codec. Any input is first decoded as a stream:
// whatever it holds, the decoder stays inside its buffers, answers what the
// plain decoder beside it answers (the same bytes when it accepts), and the
// same thing again; a stream it accepts decodes into a destination of
// exactly its size but not into one byte less. Then the input is encoded:
// the stream must fit the documented bound and decode back to the input.
// A broken promise aborts, which libFuzzer and the replay test report.
#include "LZFSEReference.h"
#include "platform/compression/Compression.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kOutputSize = size_t(1) << 18;
constexpr size_t kRoundTripLimit = size_t(1) << 16;

void require(bool promise) {
    if (!promise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A heap block of exactly the size handed to the decoder, so that an
    // address checker sees any write past it.
    static std::vector<uint8_t>* output = new std::vector<uint8_t>(kOutputSize);
    compression::DecodeResult r = compression::decodeLZFSE(output->data(), output->size(), data, size);
    require(r.written <= output->size() && r.consumed <= size);
    static std::vector<uint8_t>* expected = new std::vector<uint8_t>(kOutputSize);
    compression::DecodeResult want = lzfseref::decode(expected->data(), expected->size(), data, size);
    require(r.status == want.status && r.written == want.written && r.consumed == want.consumed);
    require(r.status != compression::DecodeStatus::Ok || r.written == 0 ||
            std::memcmp(expected->data(), output->data(), r.written) == 0);
    if (r.status == compression::DecodeStatus::Ok) {
        std::vector<uint8_t> exact(r.written);
        compression::DecodeResult again = compression::decodeLZFSE(exact.data(), exact.size(), data, size);
        require(again.status == compression::DecodeStatus::Ok && again.written == r.written &&
                again.consumed == r.consumed);
        require(r.written == 0 || std::memcmp(exact.data(), output->data(), r.written) == 0);
        if (r.written > 0) {
            std::vector<uint8_t> small(r.written - 1);
            require(compression::decodeLZFSE(small.data(), small.size(), data, size).status ==
                    compression::DecodeStatus::OutputTooSmall);
        }
    }

    if (size <= kRoundTripLimit) {
        std::vector<uint8_t> stream(size + 4096);
        size_t n = compression_encode_buffer(stream.data(), stream.size(), data, size, nullptr, COMPRESSION_LZFSE);
        require(n > 0 && n <= size + 12);
        std::vector<uint8_t> back(size);
        require(compression_decode_buffer(back.data(), back.size(), stream.data(), n, nullptr, COMPRESSION_LZFSE) ==
                size);
        require(size == 0 || std::memcmp(back.data(), data, size) == 0);
    }
    return 0;
}
