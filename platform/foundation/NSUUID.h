#pragma once
// Universally unique identifiers (random, version 4).

#include "platform/foundation/NSString.h"

#include <array>
#include <cstdint>

class NSUUID : public NSObject {
    OBJC_CLASS(NSUUID)
public:
    NSUUID();  // a new random identifier
    static Strong<NSUUID> UUID() { return objc::make<NSUUID>(); }
    /// Parses "E621E1F8-C36C-495A-93FC-0C247A3E6E5F" (either case); nil when malformed.
    static Strong<NSUUID> initWithUUIDString(NSStringArg s);

    /// Upper-case, hyphenated.
    Strong<NSString> UUIDString() const;
    const std::array<uint8_t, 16>& bytes() const { return m_bytes; }

private:
    std::array<uint8_t, 16> m_bytes{};
};
