/*
 * Answers whether a Unicode code point belongs to a set. A set is only a kind tag plus, for two
 * kinds, some data: a sorted string for a custom set, or a reference to another set for an
 * inverted one. The factories fill these fields once, and characterIsMember branches on the kind
 * and asks ICU for the general category where one is needed. The shown methods change nothing
 * after creation, and the named sets are shared by the whole process.
 */
#include "platform/foundation/NSCharacterSet.h"

#include "platform/foundation/NSStringUTF8.h"

#include <unicode/uchar.h>

#include <algorithm>

using foundation::decodeUTF8;

namespace {
// The named sets are handed out as raw pointers held in function-local statics. Making them
// immortal keeps those pointers valid whatever callers retain or release.
NSCharacterSet* makeSet(NSCharacterSet::Kind kind) {
    auto* s = new NSCharacterSet(kind);
    s->makeImmortal();
    return s;
}
} // namespace

OBJC_CLASS_IMPL(NSCharacterSet, NSObject) {}

NSCharacterSet* NSCharacterSet::whitespaceCharacterSet() { static NSCharacterSet* s = makeSet(Kind::Whitespace); return s; }
NSCharacterSet* NSCharacterSet::whitespaceAndNewlineCharacterSet() { static NSCharacterSet* s = makeSet(Kind::WhitespaceAndNewline); return s; }
NSCharacterSet* NSCharacterSet::newlineCharacterSet() { static NSCharacterSet* s = makeSet(Kind::Newline); return s; }
NSCharacterSet* NSCharacterSet::decimalDigitCharacterSet() { static NSCharacterSet* s = makeSet(Kind::DecimalDigit); return s; }
NSCharacterSet* NSCharacterSet::letterCharacterSet() { static NSCharacterSet* s = makeSet(Kind::Letter); return s; }
NSCharacterSet* NSCharacterSet::alphanumericCharacterSet() { static NSCharacterSet* s = makeSet(Kind::Alphanumeric); return s; }
NSCharacterSet* NSCharacterSet::punctuationCharacterSet() { static NSCharacterSet* s = makeSet(Kind::Punctuation); return s; }

Strong<NSCharacterSet> NSCharacterSet::characterSetWithCharactersInString(NSStringArg chars) {
    auto s = objc::make<NSCharacterSet>();
    std::u32string cps;
    std::string_view v = chars.view();
    // The loop has no step of its own: decodeUTF8 moves i past each sequence it reads.
    for (size_t i = 0; i < v.size();) cps += decodeUTF8(v, i);
    // characterIsMember uses a binary search, which needs sorted input. Duplicates do no harm, and
    // an empty string gives a set without members.
    std::sort(cps.begin(), cps.end());
    s->m_kind = Kind::Custom;
    s->m_chars = std::move(cps);
    return s;
}

Strong<NSCharacterSet> NSCharacterSet::invertedSet() const {
    auto s = objc::make<NSCharacterSet>();
    s->m_kind = Kind::Inverted;
    // The strong reference keeps the base alive as long as its inverse. Inverting twice builds a
    // chain of two lookups.
    s->m_base = const_cast<NSCharacterSet*>(this);
    return s;
}

bool NSCharacterSet::characterIsMember(char32_t c) const {
    auto isNewline = [](char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; };
    auto isWhite = [](char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; };
    // Declared ahead of the switch because a case label may not jump past an initialised variable.
    int8_t type = 0;
    switch (m_kind) {
    case Kind::Whitespace: return isWhite(c);
    case Kind::WhitespaceAndNewline: return isWhite(c) || isNewline(c);
    case Kind::Newline: return isNewline(c);
    case Kind::DecimalDigit: return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
    case Kind::Letter:
    case Kind::Alphanumeric:
        type = u_charType(static_cast<UChar32>(c));
        // Combining marks count as letters, so U+0301 is in both sets, while the digit 7 goes on
        // to the test below and passes for Alphanumeric only.
        if (type == U_UPPERCASE_LETTER || type == U_LOWERCASE_LETTER || type == U_TITLECASE_LETTER || type == U_MODIFIER_LETTER ||
            type == U_OTHER_LETTER || type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK)
            return true;
        return m_kind == Kind::Alphanumeric &&
               (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER);
    case Kind::Punctuation:
        type = u_charType(static_cast<UChar32>(c));
        return type == U_DASH_PUNCTUATION || type == U_START_PUNCTUATION || type == U_END_PUNCTUATION ||
               type == U_CONNECTOR_PUNCTUATION || type == U_OTHER_PUNCTUATION || type == U_INITIAL_PUNCTUATION ||
               type == U_FINAL_PUNCTUATION;
    case Kind::Custom: return std::binary_search(m_chars.begin(), m_chars.end(), c);
    case Kind::Inverted: return !m_base->characterIsMember(c);
    }
    return false;
}
