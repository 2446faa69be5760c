#include "platform/compression/LZVN.h"

#include <cstring>

namespace compression::lzvn {

namespace {

enum class Kind : uint8_t {
    SmallDistance,
    MediumDistance,
    LargeDistance,
    PreviousDistance,
    SmallMatch,
    LargeMatch,
    SmallLiteral,
    LargeLiteral,
    EndOfStream,
    Nop,
    Undefined
};

/// What each first byte means. The low three bits select the distance form of
/// the literal-and-match opcodes, except in the rows given over to the
/// medium-distance, literal-run and match-run forms and the unused rows.
constexpr Kind kindOf(unsigned op) {
    if (op == 0x06)
        return Kind::EndOfStream;
    if (op == 0x0e || op == 0x16)
        return Kind::Nop;
    if (op == 0xe0)
        return Kind::LargeLiteral;
    if (op == 0xf0)
        return Kind::LargeMatch;
    if ((op & 0xf0) == 0xe0)
        return Kind::SmallLiteral;
    if ((op & 0xf0) == 0xf0)
        return Kind::SmallMatch;
    if ((op & 0xe0) == 0xa0)
        return Kind::MediumDistance;
    if ((op & 0xf0) == 0x70 || (op & 0xf0) == 0xd0)
        return Kind::Undefined;
    if ((op & 7) == 6)
        return op < 0x40 ? Kind::Undefined : Kind::PreviousDistance;
    if ((op & 7) == 7)
        return Kind::LargeDistance;
    return Kind::SmallDistance;
}

struct KindTable {
    Kind kinds[256];
    constexpr KindTable() : kinds() {
        for (unsigned op = 0; op < 256; ++op)
            kinds[op] = kindOf(op);
    }
};
constexpr KindTable kKinds;

} // namespace

Status decode(const uint8_t* src, size_t srcSize, uint8_t* out, size_t begin, size_t end) {
    size_t in = 0;
    size_t pos = begin;
    size_t previous = 0;
    for (;;) {
        if (in >= srcSize)
            return Status::Truncated;
        unsigned op = src[in];
        size_t literals = 0;
        size_t match = 0;
        size_t distance = previous;
        size_t opLength = 1;
        switch (kKinds.kinds[op]) {
        case Kind::SmallDistance:
            if (srcSize - in < 2)
                return Status::Truncated;
            literals = op >> 6;
            match = ((op >> 3) & 7) + 3;
            distance = (size_t(op & 7) << 8) | src[in + 1];
            opLength = 2;
            break;
        case Kind::MediumDistance: {
            if (srcSize - in < 3)
                return Status::Truncated;
            unsigned w = unsigned(src[in + 1]) | unsigned(src[in + 2]) << 8;
            literals = (op >> 3) & 3;
            match = (((op & 7) << 2) | (w & 3)) + 3;
            distance = w >> 2;
            opLength = 3;
            break;
        }
        case Kind::LargeDistance:
            if (srcSize - in < 3)
                return Status::Truncated;
            literals = op >> 6;
            match = ((op >> 3) & 7) + 3;
            distance = size_t(src[in + 1]) | size_t(src[in + 2]) << 8;
            opLength = 3;
            break;
        case Kind::PreviousDistance:
            literals = op >> 6;
            match = ((op >> 3) & 7) + 3;
            break;
        case Kind::SmallMatch:
            match = op & 15;
            break;
        case Kind::LargeMatch:
            if (srcSize - in < 2)
                return Status::Truncated;
            match = size_t(src[in + 1]) + 16;
            opLength = 2;
            break;
        case Kind::SmallLiteral:
            literals = op & 15;
            break;
        case Kind::LargeLiteral:
            if (srcSize - in < 2)
                return Status::Truncated;
            literals = size_t(src[in + 1]) + 16;
            opLength = 2;
            break;
        case Kind::EndOfStream:
            return pos == end ? Status::Ok : Status::Corrupt;
        case Kind::Nop:
            ++in;
            continue;
        case Kind::Undefined:
            return Status::Corrupt;
        }
        in += opLength;
        if (literals > 0) {
            if (srcSize - in < literals)
                return Status::Truncated;
            if (end - pos < literals)
                return Status::Corrupt;
            std::memcpy(out + pos, src + in, literals);
            in += literals;
            pos += literals;
        }
        if (match > 0) {
            if (distance == 0 || distance > pos || end - pos < match)
                return Status::Corrupt;
            const uint8_t* from = out + pos - distance;
            uint8_t* to = out + pos;
            if (distance >= match) {
                std::memcpy(to, from, match);
            } else {
                for (size_t i = 0; i < match; ++i)
                    to[i] = from[i];
            }
            pos += match;
            previous = distance;
        }
    }
}

} // namespace compression::lzvn
