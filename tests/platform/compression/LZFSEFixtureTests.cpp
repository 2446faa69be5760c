// Streams written by another LZFSE encoder (tests/fixtures/lzfse): each
// decodes to exactly the bytes its manifest line gives, by size and SHA-256,
// without writing past the size it declares.
#include "platform/compression/Compression.h"
#include "platform/foundation/CommonDigest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kFolder = std::string(LUSTRINE_FIXTURES) + "/lzfse/";

// A file that cannot be opened comes back as an empty vector, not an error, so callers have to
// check the size.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ManifestLine {
    std::string file;
    size_t decodedBytes = 0;
    std::string sha256;
    std::string firstBlock;
};

// Fields are split on whitespace, so a file name cannot contain a space, and anything after the
// fourth column is ignored. A row with fewer fields or an unreadable size is skipped; a missing
// manifest gives an empty list.
std::vector<ManifestLine> manifest() {
    std::ifstream in(kFolder + "MANIFEST.tsv");
    std::vector<ManifestLine> lines;
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestLine m;
        if (fields >> m.file >> m.decodedBytes >> m.sha256 >> m.firstBlock)
            lines.push_back(m);
    }
    return lines;
}

TEST(LZFSEFixtures, StreamsOfAnotherEncoderDecodeExactly) {
    std::vector<ManifestLine> lines = manifest();
    // Without the exact count, a missing manifest or a skipped row would let the loop pass with
    // little or nothing tested. Adding a fixture means raising this number.
    ASSERT_EQ(lines.size(), 5u);
    constexpr size_t kGuard = 64;
    for (const ManifestLine& m : lines) {
        SCOPED_TRACE(m.file);
        Bytes s = readFile(kFolder + m.file);
        ASSERT_GE(s.size(), 4u);
        EXPECT_EQ(std::string(s.begin(), s.begin() + 4), m.firstBlock);

        // The decoder is told only decodedBytes, so the 64 bytes behind it must keep their fill
        // value.
        Bytes out(m.decodedBytes + kGuard, 0xa5);
        compression::DecodeResult r = compression::decodeLZFSE(out.data(), m.decodedBytes, s.data(), s.size());
        ASSERT_EQ(r.status, compression::DecodeStatus::Ok) << compression::decodeStatusName(r.status);
        EXPECT_EQ(r.consumed, s.size());
        ASSERT_EQ(r.written, m.decodedBytes);
        for (size_t i = m.decodedBytes; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xa5) << "byte " << i << " written";
        unsigned char digest[CC_SHA256_DIGEST_LENGTH];
        CC_SHA256(out.data(), m.decodedBytes, digest);
        // Compared as text, so the manifest has to spell its digests as LSHexString does, letter
        // case included.
        EXPECT_EQ(LSHexString(digest, sizeof digest), m.sha256);

        // One byte less room is refused without a write past it.
        Bytes small(m.decodedBytes - 1 + kGuard, 0xa5);
        // Needs a fixture that decodes to at least one byte, since the unsigned subtraction would
        // wrap at zero.
        EXPECT_EQ(compression::decodeLZFSE(small.data(), m.decodedBytes - 1, s.data(), s.size()).status,
                  compression::DecodeStatus::OutputTooSmall);
        for (size_t i = m.decodedBytes - 1; i < small.size(); ++i)
            ASSERT_EQ(small[i], 0xa5) << "byte " << i << " written into the smaller buffer";
    }
}

} // namespace
