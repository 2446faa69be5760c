/*
 * Makes identifiers from random bytes, or by parsing their text form, and prints them back as
 * text. Both ways fill the same 16-byte array, which equality, hashing and formatting all read.
 * The Objective-C style selectors are registered at the end, so generic object code compares
 * identifiers by value.
 */
#include "platform/foundation/NSUUID.h"

#include "platform/foundation/LSRandom.h"

#include <cstdio>
#include <cstring>

NSUUID::NSUUID() {
    // The process-wide random source, so a test that fixes it gets fixed identifiers.
    LSPlatformRandomBytes(m_bytes.data(), m_bytes.size());
    // The high four bits of byte 6 hold the version: 0xAB becomes 0x4B.
    m_bytes[6] = static_cast<uint8_t>((m_bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 hold the variant, binary 10: 0xFF becomes 0xBF.
    m_bytes[8] = static_cast<uint8_t>((m_bytes[8] & 0x3F) | 0x80);
}

Strong<NSUUID> NSUUID::initWithUUIDString(NSStringArg s) {
    std::string_view v = s.view();
    if (v.size() != 36) return nullptr;
    // The constructor draws random bytes here too, but a successful parse overwrites all 16: 36
    // characters less 4 hyphens give 32 digits. Version and variant bits are kept as parsed.
    auto u = objc::make<NSUUID>();
    size_t b = 0;
    for (size_t i = 0; i < v.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (v[i] != '-') return nullptr;
            ++i;
            continue;
        }
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // Groups have even lengths, so a pair never straddles a hyphen and i + 1 stays at most 35.
        int hi = hex(v[i]), lo = hex(v[i + 1]);
        if (hi < 0 || lo < 0) return nullptr;
        u->m_bytes[b++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return u;
}

Strong<NSString> NSUUID::UUIDString() const {
    char buf[40];
    const uint8_t* b = m_bytes.data();
    snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4],
             b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return NSString::make(buf);
}

namespace {
bool NSUUID_isEqual(NSUUID* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSUUID*>(other);
    return o && o->bytes() == self->bytes();
}
// Hashes the same bytes that isEqual: compares, so equal identifiers hash alike. The explicit
// length keeps zero bytes from ending the view early.
NSUInteger NSUUID_hash(NSUUID* self, SEL) { return NSString::hashOf(std::string_view(reinterpret_cast<const char*>(self->bytes().data()), 16)); }
Strong<NSString> NSUUID_description(NSUUID* self, SEL) { return self->UUIDString(); }
} // namespace

OBJC_CLASS_IMPL(NSUUID, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSUUID_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSUUID_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSUUID_description);
}
