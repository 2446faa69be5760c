// Streams assembled by hand, field by field, for every block kind; the
// decoder must read them to the exact bytes, and reject each kind of damage
// with the matching status without touching memory outside its buffers.
#include "platform/compression/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using compression::DecodeStatus;

void put32(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 4)
        b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}
void put16(Bytes& b, size_t at, uint16_t v) {
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }
void appendText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }
Bytes tag(const char* magic) { return Bytes(magic, magic + 4); }
const Bytes kEnd = tag("bvx$");

Bytes rawBlock(const char* text) {
    Bytes b = tag("bvx-");
    put32(b, 4, uint32_t(std::strlen(text)));
    appendText(b, text);
    return b;
}

Bytes lzvnBlock(uint32_t rawBytes, const Bytes& payload) {
    Bytes b = tag("bvxn");
    put32(b, 4, rawBytes);
    put32(b, 8, uint32_t(payload.size()));
    append(b, payload);
    return b;
}

const Bytes kEndOfStreamOp = {0x06, 0, 0, 0, 0, 0, 0, 0};

/// One opcode of each LZVN form, in the order the comments give.
Bytes lzvnAllForms() {
    Bytes p = {0xe3, 'a', 'b', 'c'}; // three literals
    append(p, {0x48, 0x03, 'd'});    // one literal, match 4 at distance 3
    append(p, {0x86, 'x', 'y'});     // two literals, match 3 at the previous distance
    append(p, {0xa4, 0x35, 0x00});   // match 20 at distance 13 (medium form)
    append(p, {0x17, 0x21, 0x00});   // match 5 at distance 33 (large form)
    append(p, {0xf2});               // match 2 at the previous distance
    append(p, {0xf0, 0x04});         // match 20 at the previous distance (large form)
    append(p, {0xe0, 0x01});         // seventeen literals
    appendText(p, "0123456789ABCDEFG");
    append(p, {0x0e}); // no operation
    append(p, kEndOfStreamOp);
    return p;
}
const char* kLZVNAllFormsText = "abcdbcdbxybxyabcdbcdbxybxyabcdbcdabcdbcdbxybxyabcdbcdbxybxya0123456789ABCDEFG";

/// The fields of an entropy-coded block. The default one decodes to
/// kEntropyText: literals "abba" (a and b own half of the 1024 literal
/// states each, so every literal reads one bit), then L=4 M=8 D=2 and
/// L=0 M=5 D=repeat; the L, M and D tables hold two symbols each, one bit per
/// state. Each stream is seven zero bytes and one byte of bits read from its
/// top: literals 1,0,0,1 (0x09, four bits used), L/M/D 1,0,1 and 1,0,1
/// (0x2d, six bits used).
struct EntropyBlock {
    uint32_t rawBytes = 17;
    uint32_t literals = 4;
    uint32_t matches = 2;
    int32_t literalBits = -4;
    uint16_t literalState[4] = {100, 515, 812, 7};
    int32_t lmdBits = -2;
    uint16_t lState = 37, mState = 39, dState = 148;
    uint16_t lFreq[20] = {};
    uint16_t mFreq[20] = {};
    uint16_t dFreq[64] = {};
    uint16_t literalFreq[256] = {};
    Bytes literalPayload = {0, 0, 0, 0, 0, 0, 0, 0x09};
    Bytes lmdPayload = {0, 0, 0, 0, 0, 0, 0, 0x2d};

    EntropyBlock() {
        lFreq[0] = lFreq[4] = 32;
        mFreq[5] = mFreq[8] = 32;
        dFreq[0] = dFreq[2] = 128;
        literalFreq[uint8_t('a')] = literalFreq[uint8_t('b')] = 512;
    }
};
const char* kEntropyText = "abbababababababab";

/// The "bvx1" form: every field stored whole, 772 header bytes.
Bytes v1Block(const EntropyBlock& e, int64_t payloadField = -1) {
    Bytes b = tag("bvx1");
    b.resize(772, 0);
    put32(b, 4, e.rawBytes);
    put32(b, 8, payloadField >= 0 ? uint32_t(payloadField) : uint32_t(e.literalPayload.size() + e.lmdPayload.size()));
    put32(b, 12, e.literals);
    put32(b, 16, e.matches);
    put32(b, 20, uint32_t(e.literalPayload.size()));
    put32(b, 24, uint32_t(e.lmdPayload.size()));
    put32(b, 28, uint32_t(e.literalBits));
    for (int i = 0; i < 4; ++i)
        put16(b, 32 + 2 * i, e.literalState[i]);
    put32(b, 40, uint32_t(e.lmdBits));
    put16(b, 44, e.lState);
    put16(b, 46, e.mState);
    put16(b, 48, e.dState);
    size_t at = 50;
    for (uint16_t f : e.lFreq)
        put16(b, at, f), at += 2;
    for (uint16_t f : e.mFreq)
        put16(b, at, f), at += 2;
    for (uint16_t f : e.dFreq)
        put16(b, at, f), at += 2;
    for (uint16_t f : e.literalFreq)
        put16(b, at, f), at += 2;
    b.resize(772);
    append(b, e.literalPayload);
    append(b, e.lmdPayload);
    return b;
}

/// Little-endian bit packer for the "bvx2" frequency tables.
struct BitPacker {
    Bytes bytes;
    int used = 0;
    void put(uint32_t code, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= uint8_t(((code >> i) & 1) << (used % 8));
            ++used;
        }
    }
};

/// Stored frequency codes for the values the test tables use: 0 is two zero
/// bits; 24 and up are 1111 followed by ten bits of value - 24.
void putFrequency(BitPacker& p, uint16_t v) {
    if (v == 0)
        p.put(0, 2);
    else if (v >= 24)
        p.put(0xf | uint32_t(v - 24) << 4, 14);
    else
        ADD_FAILURE() << "no code spelled out for " << v;
}

/// The "bvx2" form: counts packed in three 64-bit words, tables as prefix
/// codes. `headerSizeDelta` moves the stored header size off the true one.
Bytes v2Block(const EntropyBlock& e, int headerSizeDelta = 0) {
    BitPacker tables;
    for (uint16_t f : e.lFreq)
        putFrequency(tables, f);
    for (uint16_t f : e.mFreq)
        putFrequency(tables, f);
    for (uint16_t f : e.dFreq)
        putFrequency(tables, f);
    for (uint16_t f : e.literalFreq)
        putFrequency(tables, f);
    uint64_t headerSize = 32 + tables.bytes.size();
    uint64_t f0 = e.literals | uint64_t(e.literalPayload.size()) << 20 | uint64_t(e.matches) << 40 |
                  uint64_t(e.literalBits + 7) << 60;
    uint64_t f1 = uint64_t(e.literalState[0]) | uint64_t(e.literalState[1]) << 10 | uint64_t(e.literalState[2]) << 20 |
                  uint64_t(e.literalState[3]) << 30 | uint64_t(e.lmdPayload.size()) << 40 |
                  uint64_t(e.lmdBits + 7) << 60;
    uint64_t f2 = (headerSize + uint64_t(int64_t(headerSizeDelta))) | uint64_t(e.lState) << 32 |
                  uint64_t(e.mState) << 42 | uint64_t(e.dState) << 52;
    Bytes b = tag("bvx2");
    put32(b, 4, e.rawBytes);
    for (int i = 0; i < 2; ++i) {
        put32(b, 8 + 4 * i, uint32_t(f0 >> (32 * i)));
        put32(b, 16 + 4 * i, uint32_t(f1 >> (32 * i)));
        put32(b, 24 + 4 * i, uint32_t(f2 >> (32 * i)));
    }
    append(b, tables.bytes);
    append(b, e.literalPayload);
    append(b, e.lmdPayload);
    return b;
}

Bytes stream(std::initializer_list<Bytes> blocks) {
    Bytes s;
    for (const Bytes& b : blocks)
        append(s, b);
    append(s, kEnd);
    return s;
}

struct GoodCase {
    const char* name;
    Bytes stream;
    std::string expected;
};

TEST(LZFSEDecode, HandMadeStreamsOfEveryBlockKind) {
    // The LZVN block copies from the raw block before it.
    Bytes crossBlock = {0x10, 0x06};
    append(crossBlock, kEndOfStreamOp);
    const GoodCase cases[] = {
        {"end only", kEnd, ""},
        {"raw", stream({rawBlock("hello")}), "hello"},
        {"empty raw", stream({rawBlock("")}), ""},
        {"lzvn", stream({lzvnBlock(77, lzvnAllForms())}), kLZVNAllFormsText},
        {"bvx1", stream({v1Block(EntropyBlock())}), kEntropyText},
        {"bvx2", stream({v2Block(EntropyBlock())}), kEntropyText},
        {"several",
         stream({rawBlock("hello "), lzvnBlock(5, crossBlock), v1Block(EntropyBlock()), v2Block(EntropyBlock())}),
         std::string("hello hello") + kEntropyText + kEntropyText},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.expected.size() + 8, 0xee);
        compression::DecodeResult r =
            compression::decodeLZFSE(out.data(), out.size(), c.stream.data(), c.stream.size());
        ASSERT_EQ(r.status, DecodeStatus::Ok) << compression::decodeStatusName(r.status);
        EXPECT_EQ(std::string(out.begin(), out.begin() + long(r.written)), c.expected);
        EXPECT_EQ(r.consumed, c.stream.size());
        EXPECT_EQ(compression_decode_buffer(out.data(), c.expected.size(), c.stream.data(), c.stream.size(), nullptr,
                                            COMPRESSION_LZFSE),
                  c.expected.size());
    }
}

// Blocks that hold no bytes decode into no buffer at all: a caller that
// expects an empty result may pass a null destination of size 0.
TEST(LZFSEDecode, EmptyBlocksNeedNoDestination) {
    // Two sequences of no literals and no match: every table has a single
    // symbol, so no state reads a bit and both payloads are empty.
    EntropyBlock empty;
    empty.rawBytes = 0;
    empty.literals = 0;
    empty.matches = 2;
    empty.literalBits = 0;
    empty.lmdBits = 0;
    empty.literalPayload.clear();
    empty.lmdPayload.clear();
    empty.lState = empty.mState = empty.dState = 0;
    std::fill(std::begin(empty.lFreq), std::end(empty.lFreq), 0);
    std::fill(std::begin(empty.mFreq), std::end(empty.mFreq), 0);
    std::fill(std::begin(empty.dFreq), std::end(empty.dFreq), 0);
    std::fill(std::begin(empty.literalFreq), std::end(empty.literalFreq), 0);
    empty.lFreq[0] = 64;
    empty.mFreq[0] = 64;
    empty.dFreq[0] = 256;
    const std::pair<const char*, Bytes> cases[] = {
        {"raw", stream({rawBlock("")})},
        {"lzvn", stream({lzvnBlock(0, kEndOfStreamOp)})},
        {"bvx1", stream({v1Block(empty)})},
        {"bvx2", stream({v2Block(empty)})},
        {"all kinds", stream({rawBlock(""), lzvnBlock(0, kEndOfStreamOp), v1Block(empty), v2Block(empty)})},
    };
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        compression::DecodeResult r = compression::decodeLZFSE(nullptr, 0, s.data(), s.size());
        EXPECT_EQ(r.status, DecodeStatus::Ok) << compression::decodeStatusName(r.status);
        EXPECT_EQ(r.written, 0u);
        EXPECT_EQ(r.consumed, s.size());
        EXPECT_EQ(compression_decode_buffer(nullptr, 0, s.data(), s.size(), nullptr, COMPRESSION_LZFSE), 0u);
    }
}

TEST(LZFSEDecode, StopsAtTheEndOfStreamBlock) {
    Bytes s = stream({rawBlock("abc")});
    size_t end = s.size();
    appendText(s, "trailing bytes that are not a block");
    Bytes out(16);
    compression::DecodeResult r = compression::decodeLZFSE(out.data(), out.size(), s.data(), s.size());
    EXPECT_EQ(r.status, DecodeStatus::Ok);
    EXPECT_EQ(r.written, 3u);
    EXPECT_EQ(r.consumed, end);
}

struct BadCase {
    const char* name;
    Bytes stream;
    size_t dstSize;
    DecodeStatus expected;
};

Bytes truncated(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

std::vector<BadCase> badCases() {
    std::vector<BadCase> cases;
    auto entropy = [](auto edit) {
        EntropyBlock e;
        edit(e);
        return e;
    };
    Bytes good1 = stream({v1Block(EntropyBlock())});
    Bytes good2 = stream({v2Block(EntropyBlock())});

    cases.push_back({"empty input", {}, 64, DecodeStatus::Truncated});
    cases.push_back({"three bytes", Bytes{'b', 'v', 'x'}, 64, DecodeStatus::Truncated});
    cases.push_back({"unknown magic", stream({tag("bvx3")}), 64, DecodeStatus::BadMagic});
    cases.push_back({"no end block", rawBlock("abc"), 64, DecodeStatus::Truncated});
    cases.push_back({"raw header cut", truncated(rawBlock("abc"), 6), 64, DecodeStatus::Truncated});
    cases.push_back({"raw length past end", truncated(rawBlock("abcdef"), 11), 64, DecodeStatus::LengthPastEnd});
    cases.push_back({"raw output too small", stream({rawBlock("abcdef")}), 5, DecodeStatus::OutputTooSmall});
    cases.push_back(
        {"second block too large", stream({rawBlock("abc"), rawBlock("def")}), 5, DecodeStatus::OutputTooSmall});

    cases.push_back({"bvx1 header cut", truncated(good1, 500), 64, DecodeStatus::Truncated});
    cases.push_back({"bvx1 payload cut", truncated(good1, 772 + 12), 64, DecodeStatus::LengthPastEnd});
    cases.push_back({"bvx1 output too small", good1, 16, DecodeStatus::OutputTooSmall});
    cases.push_back({"bvx1 literal table sums past 1024",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.literalFreq[uint8_t('a')] = 513; }))}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx1 literal table short of 1024",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.literalFreq[uint8_t('b')] = 511; }))}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx1 distance table sums wrong",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.dFreq[63] = 1; }))}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx1 L state out of range", stream({v1Block(entropy([](EntropyBlock& e) { e.lState = 64; }))}),
                     64, DecodeStatus::BadHeader});
    cases.push_back({"bvx1 literal state out of range",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.literalState[2] = 1024; }))}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx1 too many literals", stream({v1Block(entropy([](EntropyBlock& e) { e.literals = 40004; }))}),
                     64, DecodeStatus::BadHeader});
    cases.push_back({"bvx1 bit count below range",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.literalBits = -8; }))}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx1 bit count above range", stream({v1Block(entropy([](EntropyBlock& e) { e.lmdBits = 1; }))}),
                     64, DecodeStatus::BadHeader});
    cases.push_back(
        {"bvx1 payload total disagrees", stream({v1Block(EntropyBlock(), 15)}), 64, DecodeStatus::BadHeader});
    cases.push_back({"bvx1 raw size disagrees with the triples",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.rawBytes = 18; }))}), 64,
                     DecodeStatus::CorruptStream});
    cases.push_back({"bvx1 padding bits set",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.lmdPayload.back() = 0xed; }))}), 64,
                     DecodeStatus::CorruptStream});
    cases.push_back({"bvx1 L/M/D stream overrun", stream({v1Block(entropy([](EntropyBlock& e) {
                         e.lmdPayload = {0x2d};
                         e.matches = 3;
                     }))}),
                     64, DecodeStatus::CorruptStream});
    cases.push_back({"bvx1 literal stream overrun", stream({v1Block(entropy([](EntropyBlock& e) {
                         e.literalPayload = {0x09};
                         e.literals = 8;
                     }))}),
                     64, DecodeStatus::CorruptStream});
    cases.push_back({"bvx1 more literals taken than decoded",
                     stream({v1Block(entropy([](EntropyBlock& e) { e.literals = 0; }))}), 64,
                     DecodeStatus::CorruptStream});
    // L state 11 is symbol 0 and leads to symbol 0 again: the first match
    // then copies from two bytes before the start of the output.
    cases.push_back({"bvx1 match before the output", stream({v1Block(entropy([](EntropyBlock& e) { e.lState = 11; }))}),
                     64, DecodeStatus::CorruptStream});

    cases.push_back({"bvx2 fixed header cut", truncated(good2, 20), 64, DecodeStatus::Truncated});
    cases.push_back({"bvx2 tables cut", truncated(good2, 60), 64, DecodeStatus::Truncated});
    cases.push_back({"bvx2 header size too small for the tables", stream({v2Block(EntropyBlock(), -1)}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back(
        {"bvx2 header size past the tables", stream({v2Block(EntropyBlock(), 1)}), 64, DecodeStatus::BadHeader});
    cases.push_back({"bvx2 header size below the fixed part", stream({v2Block(EntropyBlock(), -103)}), 64,
                     DecodeStatus::BadHeader});
    cases.push_back({"bvx2 M state out of range", stream({v2Block(entropy([](EntropyBlock& e) { e.mState = 100; }))}),
                     64, DecodeStatus::BadHeader});
    cases.push_back({"bvx2 payload cut", truncated(good2, good2.size() - 6), 64, DecodeStatus::LengthPastEnd});

    auto lzvn = [](std::initializer_list<uint8_t> ops, uint32_t raw) {
        Bytes p(ops);
        append(p, kEndOfStreamOp);
        return stream({lzvnBlock(raw, p)});
    };
    cases.push_back({"lzvn payload past end", truncated(stream({lzvnBlock(77, lzvnAllForms())}), 40), 128,
                     DecodeStatus::LengthPastEnd});
    cases.push_back(
        {"lzvn output too small", stream({lzvnBlock(77, lzvnAllForms())}), 76, DecodeStatus::OutputTooSmall});
    cases.push_back({"lzvn undefined opcode", lzvn({0xe1, 'a', 0x70}, 1), 64, DecodeStatus::CorruptStream});
    cases.push_back({"lzvn undefined high opcode", lzvn({0xe1, 'a', 0xd5}, 1), 64, DecodeStatus::CorruptStream});
    cases.push_back({"lzvn distance before the output", lzvn({0xe3, 'a', 'b', 'c', 0x00, 0x05}, 6), 64,
                     DecodeStatus::CorruptStream});
    cases.push_back(
        {"lzvn zero distance", lzvn({0xe3, 'a', 'b', 'c', 0x00, 0x00}, 6), 64, DecodeStatus::CorruptStream});
    cases.push_back({"lzvn previous distance before any", lzvn({0x46, 'a'}, 4), 64, DecodeStatus::CorruptStream});
    cases.push_back({"lzvn ends early", lzvn({0xe3, 'a', 'b', 'c'}, 4), 64, DecodeStatus::CorruptStream});
    cases.push_back({"lzvn writes past its block", lzvn({0xe3, 'a', 'b', 'c'}, 2), 64, DecodeStatus::CorruptStream});
    cases.push_back(
        {"lzvn literals past payload", stream({lzvnBlock(15, {0xef, 'a', 'b'})}), 64, DecodeStatus::CorruptStream});
    cases.push_back(
        {"lzvn without end opcode", stream({lzvnBlock(3, {0xe3, 'a', 'b', 'c'})}), 64, DecodeStatus::CorruptStream});
    return cases;
}

// Each damaged stream fails with its status, writes nothing past the
// destination size it is given, and the one-shot call answers 0.
TEST(LZFSEDecode, RejectsDamagedStreams) {
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        Bytes out(c.dstSize + 32, 0xee);
        compression::DecodeResult r = compression::decodeLZFSE(out.data(), c.dstSize, c.stream.data(), c.stream.size());
        EXPECT_EQ(r.status, c.expected) << "got " << compression::decodeStatusName(r.status);
        for (size_t i = c.dstSize; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xee) << "byte " << i << " written";
        EXPECT_EQ(compression_decode_buffer(out.data(), c.dstSize, c.stream.data(), c.stream.size(), nullptr,
                                            COMPRESSION_LZFSE),
                  0u);
    }
}

} // namespace
