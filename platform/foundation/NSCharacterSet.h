#pragma once
// Sets of characters for trimming, splitting, searching and percent-encoding
// strings: the system's named sets, a set of given characters, and the
// inverse of a set, by Unicode code point.

#include "platform/foundation/NSString.h"

#include <string>

/// Which characters a trimming or splitting call treats as members.
class NSCharacterSet : public NSObject {
    OBJC_CLASS(NSCharacterSet)
public:
    enum class Kind { Whitespace, WhitespaceAndNewline, Newline, DecimalDigit, Letter, Alphanumeric, Punctuation, Custom, Inverted };

    NSCharacterSet() = default;
    explicit NSCharacterSet(Kind kind) : m_kind(kind) {}
    /// Space separators (Unicode Zs) and tab.
    static NSCharacterSet* whitespaceCharacterSet();
    /// The whitespace set plus U+000A to U+000D, U+0085, U+2028 and U+2029.
    static NSCharacterSet* whitespaceAndNewlineCharacterSet();
    static NSCharacterSet* newlineCharacterSet();
    static NSCharacterSet* decimalDigitCharacterSet();
    static NSCharacterSet* letterCharacterSet();
    static NSCharacterSet* alphanumericCharacterSet();
    static NSCharacterSet* punctuationCharacterSet();
    static Strong<NSCharacterSet> characterSetWithCharactersInString(NSStringArg chars);
    Strong<NSCharacterSet> invertedSet() const;

    /// Membership of one Unicode code point.
    bool characterIsMember(char32_t c) const;

private:
    Kind m_kind = Kind::Custom;
    std::u32string m_chars;  // Custom: sorted members
    Strong<NSCharacterSet> m_base;  // Inverted: the set it inverts
};
