/*
 * Stores text as UTF-8 bytes but answers lengths, indexes and ranges in UTF-16 units, so
 * index-based methods either map an index to a byte offset or convert the whole text first.
 * setUTF8 replaces the text and keeps the ASCII flag and the cached hash in step with it; the flag
 * lets ASCII text use byte positions directly. Deriving methods leave the receiver alone. The
 * mutable subclass edits the same fields, and its replace methods also serve the immutable class,
 * which runs them on a temporary copy. The runtime methods at the end let strings be compared,
 * hashed and copied by message.
 */
#include "platform/foundation/NSString.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSStringUTF8.h"
#include "platform/foundation/NSURL.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <sstream>

// ---------------------------------------------------------------------------
// UTF-8 and UTF-16.

using foundation::appendUTF8;
using foundation::decodeUTF8;

namespace {

std::u16string toUTF16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = decodeUTF8(s, i);
        if (cp >= 0x10000) {
            // The value less 0x10000 has 20 bits, split ten and ten over a surrogate pair: U+1F600
            // gives 0xF600, whose upper bits 0x3D and lower bits 0x200 make D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUTF16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high surrogate joins the next unit only if that is a low one: D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        appendUTF8(out, c);
    }
    return out;
}

// Strict check made before raw bytes or percent-decoded text become a string. Overlong forms,
// surrogates, values above U+10FFFF and cut-off sequences are refused.
bool isValidUTF8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        int extra;
        char32_t cp;
        // C0 and C1 are left out because they could only start overlong forms, so two-byte
        // sequences need no range check later.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // The last continuation byte sits at i + extra and must lie within the text: a three-byte
        // lead at 4 in a 6-byte string is refused, as 4 + 2 >= 6.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The bit patterns alone would let E0 80 80 pass as U+0000, so the decoded value must be
        // one that needs this many bytes.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp < 0xE000))
            return false;
        i += extra + 1;
    }
    return true;
}

bool allASCII(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

/// UTF-16 units of the UTF-8 sequence starting with lead byte `c`.
inline NSUInteger unitsOfLead(unsigned char c) {
    // Continuation bytes count as nothing, so a sum over all bytes counts each character once, at
    // its lead byte. A four-byte sequence takes a surrogate pair: "é" (2 bytes) counts 1, U+1F600
    // (4 bytes) counts 2.
    if ((c & 0xC0) == 0x80) return 0;
    return (c & 0xF8) == 0xF0 ? 2 : 1;
}

// Simple folding maps one code point to one code point, unlike full folding, where "ß" becomes
// "ss".
char32_t simpleFold(char32_t c) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)); }

// Folds in place, so the result has as many units as the unfolded text. Callers rely on this: a
// position found in the folded text is used directly in the unfolded one. A fold that would move a
// character across the 0xFFFF boundary is therefore skipped.
std::u16string foldedUTF16(std::string_view s) {
    std::u16string u = toUTF16(s);
    for (size_t i = 0; i < u.size(); ++i) {
        char16_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size()) {
            char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            char32_t f = simpleFold(cp);
            if (f >= 0x10000) {
                f -= 0x10000;
                u[i] = static_cast<char16_t>(0xD800 + (f >> 10));
                u[i + 1] = static_cast<char16_t>(0xDC00 + (f & 0x3FF));
            }
            ++i;
        } else if (c < 0xD800 || c >= 0xE000) {
            char32_t f = simpleFold(c);
            if (f < 0x10000) u[i] = static_cast<char16_t>(f);
        }
    }
    return u;
}

// Declared noreturn because callers go on to use the index or offset without another check.
[[noreturn]] void raiseRange(const char* what, NSUInteger index, NSUInteger length) {
    char buf[160];
    snprintf(buf, sizeof buf, "-[NSString %s]: Range or index out of bounds (index %lu, length %lu)", what, index, length);
    NSException::raise(NSRangeException, buf);
}

bool isSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

// Borrows the string's bytes, so the argument is valid only while the string lives and is not
// changed. Nil reads as empty text, with the flag to tell the two apart.
NSStringArg::NSStringArg(const NSString* s) : m_view(s ? s->view() : std::string_view()), m_nil(!s) {}

// ---------------------------------------------------------------------------
// NSString: making and reading.

NSString::NSString(std::string utf8) { setUTF8(std::move(utf8)); }

// The flag and the hash are derived from the bytes and must change with them. A hash of 0 means
// not yet computed.
void NSString::setUTF8(std::string s) {
    m_utf8 = std::move(s);
    m_ascii = allASCII(m_utf8);
    m_hash.store(0, std::memory_order_relaxed);
}

// Takes the bytes as they are, with no check of their encoding; initWithBytes checks UTF-8 and
// ASCII input before it comes here.
Strong<NSString> NSString::make(std::string_view utf8) { return objc::make<NSString>(std::string(utf8)); }

Strong<NSString> NSString::stringWithUTF8String(const char* utf8) {
    if (!utf8) return nullptr;
    return make(utf8);
}

Strong<NSString> NSString::stringWithCharacters(const unichar* chars, NSUInteger length) {
    return make(fromUTF16(std::u16string_view(chars, length)));
}

// Answers nil when the bytes do not fit the encoding, or when the encoding is not one of the three
// handled here.
Strong<NSString> NSString::initWithBytes(const void* bytes, NSUInteger length, NSStringEncoding encoding) {
    std::string_view v(static_cast<const char*>(bytes), length);
    if (encoding == NSUTF8StringEncoding) {
        if (!isValidUTF8(v)) return nullptr;
        return make(v);
    }
    if (encoding == NSASCIIStringEncoding) {
        if (!allASCII(v)) return nullptr;
        return make(v);
    }
    if (encoding == NSUTF16StringEncoding) {
        if (length % 2) return nullptr;
        const auto* b = static_cast<const unsigned char*>(bytes);
        bool little = false;
        size_t start = 0;
        // A byte order mark picks the order and is not kept in the text; without one the bytes are
        // read as big-endian. Both FF FE 41 00 and 00 41 give "A".
        if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) { little = true; start = 2; }
        else if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) { start = 2; }
        std::u16string u;
        for (size_t i = start; i + 1 < length; i += 2)
            u += static_cast<char16_t>(little ? (b[i] | (b[i + 1] << 8)) : ((b[i] << 8) | b[i + 1]));
        return make(fromUTF16(u));
    }
    return nullptr;
}

Strong<NSString> NSString::initWithData(const NSData* data, NSStringEncoding encoding) {
    if (!data) return nullptr;
    return initWithBytes(data->bytes(), data->length(), encoding);
}

// Two failures are told apart: the data loader is handed the caller's error for a file it cannot
// read, and bytes that do not decode get the encoding error set here.
Strong<NSString> NSString::stringWithContentsOfFile(NSStringArg path, NSStringEncoding encoding, Strong<NSError>* error) {
    Strong<NSData> data = NSData::dataWithContentsOfFile(path, error);
    if (!data) return nullptr;
    Strong<NSString> s = initWithData(data, encoding);
    if (!s) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSFileReadInapplicableStringEncodingError,
                                        "The file couldn’t be opened using the specified text encoding."));
    }
    return s;
}

// For non-ASCII text the whole string is walked on each call, since the length is not cached.
NSUInteger NSString::length() const {
    if (m_ascii) return m_utf8.size();
    NSUInteger n = 0;
    for (char c : m_utf8) n += unitsOfLead(static_cast<unsigned char>(c));
    return n;
}

std::u16string NSString::utf16() const { return toUTF16(m_utf8); }

// For non-ASCII text each call converts the whole string, so a loop over all indexes costs
// quadratic time; utf16() gives all units in one conversion. A character above U+FFFF is returned
// as one half of its pair.
unichar NSString::characterAtIndex(NSUInteger index) const {
    if (m_ascii) {
        if (index >= m_utf8.size()) raiseRange("characterAtIndex:", index, m_utf8.size());
        return static_cast<unichar>(m_utf8[index]);
    }
    std::u16string u = utf16();
    if (index >= u.size()) raiseRange("characterAtIndex:", index, u.size());
    return u[index];
}

namespace {
/// The byte offset of a UTF-16 index; an index inside a surrogate pair
/// rounds down to the start of its character. NSNotFound-like values past
/// the end answer npos.
size_t byteOffset(const std::string& s, bool ascii, NSUInteger index) {
    // An index equal to the size is accepted and means the end of the text.
    if (ascii) return index <= s.size() ? index : std::string::npos;
    NSUInteger units = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        NSUInteger u = unitsOfLead(static_cast<unsigned char>(s[i]));
        if (u == 0) continue;
        // Stops at the character that contains the index. In "a", U+1F600, "b", index 2 falls
        // inside the pair: 1 unit is counted so far, 1 + 2 > 2, and the answer is byte 1, where
        // that character starts.
        if (units + u > index) return i;
        units += u;
    }
    return units == index ? s.size() : std::string::npos;
}

} // namespace

Strong<NSString> NSString::substringFromIndex(NSUInteger from) const {
    size_t b = byteOffset(m_utf8, m_ascii, from);
    if (b == std::string::npos) raiseRange("substringFromIndex:", from, length());
    return make(std::string_view(m_utf8).substr(b));
}

Strong<NSString> NSString::substringToIndex(NSUInteger to) const {
    size_t b = byteOffset(m_utf8, m_ascii, to);
    if (b == std::string::npos) raiseRange("substringToIndex:", to, length());
    return make(std::string_view(m_utf8).substr(0, b));
}

Strong<NSString> NSString::substringWithRange(NSRange range) const {
    // Bounding both parts first keeps their sum below the unsigned 64-bit limit; a sum that
    // wrapped round could look like a valid index.
    if (range.location > INT64_MAX || range.length > INT64_MAX) raiseRange("substringWithRange:", range.location, length());
    size_t a = byteOffset(m_utf8, m_ascii, range.location);
    // An end inside a pair rounds down too, so {0, 2} of "a", U+1F600 gives just "a".
    size_t b = byteOffset(m_utf8, m_ascii, range.location + range.length);
    if (a == std::string::npos || b == std::string::npos) raiseRange("substringWithRange:", range.location, length());
    return make(std::string_view(m_utf8).substr(a, b - a));
}

// ---------------------------------------------------------------------------
// Comparing and searching.

bool NSString::hasPrefix(NSStringArg prefix) const {
    // An empty prefix matches nothing, as NSString answers.
    return !prefix.view().empty() && view().starts_with(prefix.view());
}

bool NSString::hasSuffix(NSStringArg suffix) const { return !suffix.view().empty() && view().ends_with(suffix.view()); }

// A byte search is enough: in valid UTF-8 a lead byte never looks like a continuation byte, so a
// match starts and ends on character boundaries. Empty text, which find would report at 0, answers
// false.
bool NSString::containsString(NSStringArg s) const { return !s.view().empty() && view().find(s.view()) != std::string_view::npos; }

// Orders by UTF-16 unit value, with no locale rules. Case folding, if asked for, is applied to
// both sides before the walk.
NSComparisonResult NSString::compare(NSStringArg other, NSStringCompareOptions options) const {
    const bool fold = options & NSCaseInsensitiveSearch;
    const bool numeric = options & NSNumericSearch;
    std::u16string a = fold ? foldedUTF16(m_utf8) : toUTF16(m_utf8);
    std::u16string b = fold ? foldedUTF16(other.view()) : toUTF16(other.view());
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs that meet are compared as numbers, by length and then digit by digit, so no
        // run is too long to handle: "file10" comes after "file9" because 2 digits beat 1.
        if (numeric && isDigit(a[i]) && isDigit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie])) ++ie;
            while (je < b.size() && isDigit(b[je])) ++je;
            // Leading zeros are skipped, but the last digit is kept so that "000" still counts as
            // one digit. Runs of equal value are equal whatever their zeros: "a07" and "a7"
            // compare as the same.
            size_t is = i, js = j;
            while (is + 1 < ie && a[is] == u'0') ++is;
            while (js + 1 < je && b[js] == u'0') ++js;
            size_t la = ie - is, lb = je - js;
            if (la != lb) return la < lb ? NSOrderedAscending : NSOrderedDescending;
            for (size_t k = 0; k < la; ++k)
                if (a[is + k] != b[js + k]) return a[is + k] < b[js + k] ? NSOrderedAscending : NSOrderedDescending;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? NSOrderedAscending : NSOrderedDescending;
        ++i;
        ++j;
    }
    // No difference was found up to the end of one side, so the side with text left over sorts
    // last.
    if (i < a.size()) return NSOrderedDescending;
    if (j < b.size()) return NSOrderedAscending;
    return NSOrderedSame;
}

NSRange NSString::rangeOfString(NSStringArg s, NSStringCompareOptions options) const {
    return rangeOfString(s, options, NSMakeRange(0, length()));
}

NSRange NSString::rangeOfString(NSStringArg s, NSStringCompareOptions options, NSRange searchRange) const {
    // This test comes first, so an empty needle answers not found even with a range that would
    // otherwise raise.
    if (s.view().empty()) return NSMakeRange(NSNotFound, 0);
    const bool fold = options & NSCaseInsensitiveSearch;
    std::u16string hay = fold ? foldedUTF16(m_utf8) : toUTF16(m_utf8);
    std::u16string needle = fold ? foldedUTF16(s.view()) : toUTF16(s.view());
    // Written with a subtraction so that location + length cannot overflow; the first test keeps
    // the subtraction from going below zero.
    if (searchRange.location > hay.size() || searchRange.length > hay.size() - searchRange.location)
        raiseRange("rangeOfString:options:range:", searchRange.location, hay.size());
    std::u16string_view window(hay.data() + searchRange.location, searchRange.length);
    if (needle.size() > window.size()) return NSMakeRange(NSNotFound, 0);
    size_t pos;
    // NSAnchoredSearch ties the match to one end of the window: the start or, with
    // NSBackwardsSearch, the end.
    if (options & NSBackwardsSearch) {
        if (options & NSAnchoredSearch)
            pos = window.ends_with(needle) ? window.size() - needle.size() : std::u16string_view::npos;
        else
            pos = window.rfind(needle);
    } else {
        if (options & NSAnchoredSearch)
            pos = window.starts_with(needle) ? 0 : std::u16string_view::npos;
        else
            pos = window.find(needle);
    }
    if (pos == std::u16string_view::npos) return NSMakeRange(NSNotFound, 0);
    // The position is relative to the window, so the location is added back: "c" in "abcabc"
    // within {3, 3} is found at 2 and answers {5, 1}.
    return NSMakeRange(searchRange.location + pos, needle.size());
}

// The set is asked about whole code points, so a match above U+FFFF answers a range of length 2.
NSRange NSString::rangeOfCharacterFromSet(const NSCharacterSet* set, NSStringCompareOptions options) const {
    if (!set) return NSMakeRange(NSNotFound, 0);
    std::u16string u = utf16();
    auto cpAt = [&](size_t i, size_t* len) -> char32_t {
        char16_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size()) {
            *len = 2;
            return 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
        }
        *len = 1;
        return c;
    };
    if (options & NSBackwardsSearch) {
        for (size_t i = u.size(); i-- > 0;) {
            size_t start = i;
            // Going backwards, a low surrogate after a high one is stepped to the start of its
            // pair. i then moves there as well, and the loop's decrement goes on with the
            // character before.
            if (u[i] >= 0xDC00 && u[i] < 0xE000 && i > 0 && u[i - 1] >= 0xD800 && u[i - 1] < 0xDC00) start = i - 1;
            size_t len;
            if (set->characterIsMember(cpAt(start, &len))) return NSMakeRange(start, len);
            i = start;
            // An anchored search looks at the one character at its end and gives up if that is not
            // a member.
            if (options & NSAnchoredSearch) break;
        }
    } else {
        for (size_t i = 0; i < u.size();) {
            size_t len;
            if (set->characterIsMember(cpAt(i, &len))) return NSMakeRange(i, len);
            i += len;
            if (options & NSAnchoredSearch) break;
        }
    }
    return NSMakeRange(NSNotFound, 0);
}

// ---------------------------------------------------------------------------
// Deriving strings.

Strong<NSString> NSString::stringByAppendingString(NSStringArg s) const { return make(m_utf8 + s.str()); }

// Narrows a byte range from both ends and copies once at the end. Text made up only of members
// gives an empty string.
Strong<NSString> NSString::stringByTrimmingCharactersInSet(const NSCharacterSet* set) const {
    if (!set) return make(m_utf8);
    std::string_view v = m_utf8;
    size_t start = 0;
    while (start < v.size()) {
        // decodeUTF8 moves its index past the character, so it gets a copy; start follows only
        // once the character is known to be a member.
        size_t i = start;
        if (!set->characterIsMember(decodeUTF8(v, i))) break;
        start = i;
    }
    size_t end = v.size();
    while (end > start) {
        // Steps back over continuation bytes to the lead byte of the last character, without going
        // below start.
        size_t b = end - 1;
        while (b > start && (static_cast<unsigned char>(v[b]) & 0xC0) == 0x80) --b;
        size_t i = b;
        if (!set->characterIsMember(decodeUTF8(v, i))) break;
        end = b;
    }
    return make(v.substr(start, end - start));
}

Strong<NSString> NSString::stringByReplacingOccurrencesOfString(NSStringArg target, NSStringArg replacement,
                                                                NSStringCompareOptions options) const {
    auto m = NSMutableString::stringWithString(m_utf8);
    m->replaceOccurrencesOfString(target, replacement, options);
    return make(m->str());
}

Strong<NSString> NSString::stringByReplacingCharactersInRange(NSRange range, NSStringArg replacement) const {
    auto m = NSMutableString::stringWithString(m_utf8);
    m->replaceCharactersInRange(range, replacement);
    return make(m->str());
}

// Also shortens: a length not above the current one cuts the text, and the pad is then not looked
// at. Otherwise pad units are taken in a circle from padIndex: "ab" to length 5 with "xyz" from
// index 1 gives "abyzx".
Strong<NSString> NSString::stringByPaddingToLength(NSUInteger newLength, NSStringArg pad, NSUInteger padIndex) const {
    std::u16string u = utf16();
    if (newLength <= u.size()) return stringWithUTF16(std::u16string_view(u).substr(0, newLength));
    std::u16string p = toUTF16(pad.view());
    // An empty pad would make the modulo below divide by zero.
    if (p.empty() || padIndex >= p.size()) NSException::raise(NSRangeException, "stringByPaddingToLength: bad pad string or index");
    size_t k = padIndex;
    while (u.size() < newLength) {
        u += p[k];
        k = (k + 1) % p.size();
    }
    return stringWithUTF16(u);
}

Strong<NSString> NSString::lowercaseString() const {
    if (m_ascii) {
        std::string s = m_utf8;
        for (char& c : s) if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return make(s);
    }
    std::string out;
    // The root locale keeps the result independent of the user's language, such as the Turkish
    // rules for "i".
    icu::UnicodeString::fromUTF8(m_utf8).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return make(out);
}

Strong<NSString> NSString::uppercaseString() const {
    if (m_ascii) {
        std::string s = m_utf8;
        for (char& c : s) if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return make(s);
    }
    std::string out;
    // Full case mapping can change the length: "straße" becomes "STRASSE".
    icu::UnicodeString::fromUTF8(m_utf8).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return make(out);
}

Strong<NSString> NSString::capitalizedString() const {
    // Words are runs of non-white-space; each starts upper case, the rest lower.
    std::string out;
    // True until the first character of a word has been written. Only white space starts a new
    // word, so "o'neil-smith" gives "O'neil-smith".
    bool start = true;
    std::string_view v = m_utf8;
    for (size_t i = 0; i < v.size();) {
        char32_t c = decodeUTF8(v, i);
        if (NSCharacterSet::whitespaceAndNewlineCharacterSet()->characterIsMember(c)) {
            start = true;
            appendUTF8(out, c);
            continue;
        }
        // Title case differs from upper case for digraph letters: U+01C6 becomes U+01C5, not
        // U+01C4.
        appendUTF8(out, static_cast<char32_t>(start ? u_totitle(static_cast<UChar32>(c)) : u_tolower(static_cast<UChar32>(c))));
        start = false;
    }
    return make(out);
}

Strong<NSArray> NSString::componentsSeparatedByString(NSStringArg separator) const {
    NSArray::Storage parts;
    std::string_view v = m_utf8, sep = separator.view();
    // An empty separator would be found again at the same place without end, so the whole text is
    // returned as one part.
    if (sep.empty()) {
        parts.push_back(make(v));
        return NSArray::arrayWithVector(std::move(parts));
    }
    size_t start = 0;
    for (;;) {
        size_t pos = v.find(sep, start);
        if (pos == std::string_view::npos) {
            // The rest is a part even when empty, so there is one part more than separators:
            // "a,b," gives "a", "b" and "".
            parts.push_back(make(v.substr(start)));
            break;
        }
        parts.push_back(make(v.substr(start, pos - start)));
        start = pos + sep.size();
    }
    return NSArray::arrayWithVector(std::move(parts));
}

// Each member character separates on its own: "a, b" split at comma and space gives "a", "" and
// "b". A nil set gives the whole text as one part.
Strong<NSArray> NSString::componentsSeparatedByCharactersInSet(const NSCharacterSet* set) const {
    NSArray::Storage parts;
    std::string_view v = m_utf8;
    size_t start = 0;
    for (size_t i = 0; i < v.size();) {
        size_t at = i;
        char32_t c = decodeUTF8(v, i);
        if (set && set->characterIsMember(c)) {
            parts.push_back(make(v.substr(start, at - start)));
            start = i;
        }
    }
    parts.push_back(make(v.substr(start)));
    return NSArray::arrayWithVector(std::move(parts));
}

// The set is asked about whole characters but the output is per byte: a character not allowed has
// each of its UTF-8 bytes encoded, so "é" becomes %C3%A9. A nil set encodes everything.
Strong<NSString> NSString::stringByAddingPercentEncodingWithAllowedCharacters(const NSCharacterSet* allowed) const {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    std::string_view v = m_utf8;
    for (size_t i = 0; i < v.size();) {
        size_t at = i;
        char32_t c = decodeUTF8(v, i);
        if (allowed && allowed->characterIsMember(c)) {
            out.append(v.substr(at, i - at));
            continue;
        }
        for (size_t k = at; k < i; ++k) {
            unsigned char b = static_cast<unsigned char>(v[k]);
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return make(out);
}

// Nil if the decoder refuses the text or the decoded bytes are not UTF-8, as with "%FF", a byte
// that cannot start a character.
Strong<NSString> NSString::stringByRemovingPercentEncoding() const {
    std::string out;
    if (!LSPercentDecode(m_utf8, &out) || !isValidUTF8(out)) return nullptr;
    return make(out);
}

// ---------------------------------------------------------------------------
// Numbers.

namespace {
// Reads digits up to the first other character and clamps the value to lo..hi. Without digits the
// result is 0, so "12px" gives 12 and "px" gives 0.
long long parseInteger(std::string_view s, long long lo, long long hi) {
    size_t i = 0;
    while (i < s.size() && isSpaceByte(s[i])) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) { neg = s[i] == '-'; ++i; }
    // Accumulate as a negative number so that the minimum value fits.
    long long v = 0;
    bool clamped = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (clamped) continue;
        int d = s[i] - '0';
        // True when v * 10 - d would fall below LLONG_MIN, tested without computing it. With v =
        // -922337203685477580, d = 8 passes and lands exactly on the minimum, while d = 9 clamps.
        if (v < (LLONG_MIN + d) / 10) { clamped = true; v = LLONG_MIN; continue; }
        v = v * 10 - d;
    }
    if (neg) return std::max(v, lo);
    // The negation of LLONG_MIN does not fit in a long long, so this case is answered before the
    // line below.
    if (v == LLONG_MIN) return hi;
    return std::min(-v, hi);
}

// Created once and kept. In the C locale the decimal point is '.', whereas plain strtod follows
// the process locale, where it may be ','.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}
} // namespace

// Clamped before the cast, so "3000000000" gives INT_MAX rather than a wrapped value.
int NSString::intValue() const { return static_cast<int>(parseInteger(m_utf8, INT_MIN, INT_MAX)); }
NSInteger NSString::integerValue() const { return static_cast<NSInteger>(parseInteger(m_utf8, LLONG_MIN, LLONG_MAX)); }
long long NSString::longLongValue() const { return parseInteger(m_utf8, LLONG_MIN, LLONG_MAX); }

// Finds the extent of a plain decimal number and hands strtod_l that piece alone, so other forms
// it accepts are not read: "0x10" and "inf" both give 0.
double NSString::doubleValue() const {
    std::string_view s = m_utf8;
    size_t i = 0;
    while (i < s.size() && isSpaceByte(s[i])) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    }
    // Digits on either side of the point count, so ".5" and "5." are numbers while "." and "-"
    // give 0.
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t e = i + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        // The exponent is taken only if a digit follows; otherwise the number ends before the "e",
        // and "2em" reads as 2.
        if (e < s.size() && s[e] >= '0' && s[e] <= '9') {
            while (e < s.size() && s[e] >= '0' && s[e] <= '9') ++e;
            i = e;
        }
    }
    std::string text(s.substr(start, i - start));
    return strtod_l(text.c_str(), nullptr, cLocale());
}

// Decided by the first character after white space, a sign and leading zeros: "007" and "yes" are
// true; "0", "no" and "0.5" are false.
bool NSString::boolValue() const {
    std::string_view s = m_utf8;
    size_t i = 0;
    while (i < s.size() && isSpaceByte(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// ---------------------------------------------------------------------------
// Paths.

namespace {
/// Collapses repeated slashes and drops a trailing one (except for "/").
std::string fixSlashes(std::string_view p) {
    std::string out;
    out.reserve(p.size());
    for (char c : p) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    // The size test keeps the root: "//a//b/" becomes "/a/b", but "//" becomes "/".
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

/// Start of the extension's dot in the last component, or npos.
size_t extensionDot(const std::string& fixed) {
    size_t slash = fixed.rfind('/');
    size_t compStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = fixed.rfind('.');
    // A dot that begins the component marks a hidden name, so ".profile" has no extension. A dot
    // in an earlier component, as in "v1.2/file", lies before compStart and does not count.
    if (dot == std::string::npos || dot < compStart || dot == compStart) return std::string::npos;
    if (dot + 1 == fixed.size()) return std::string::npos;
    return dot;
}
} // namespace

Strong<NSString> NSString::stringByAppendingPathComponent(NSStringArg component) const {
    std::string c = component.str();
    // Without this case the added slash would turn a relative component into an absolute path.
    if (m_utf8.empty()) return make(fixSlashes(c));
    if (c.empty()) return make(fixSlashes(m_utf8));
    return make(fixSlashes(m_utf8 + "/" + c));
}

Strong<NSString> NSString::stringByAppendingPathExtension(NSStringArg ext) const {
    std::string fixed = fixSlashes(m_utf8);
    // There is no name to extend here, so the answer is nil, which callers must expect.
    if (fixed.empty() || fixed == "/") return nullptr;
    return make(fixed + "." + ext.str());
}

Strong<NSString> NSString::lastPathComponent() const {
    std::string fixed = fixSlashes(m_utf8);
    if (fixed == "/") return make("/");
    size_t slash = fixed.rfind('/');
    return make(slash == std::string::npos ? fixed : fixed.substr(slash + 1));
}

Strong<NSString> NSString::pathExtension() const {
    std::string fixed = fixSlashes(m_utf8);
    size_t dot = extensionDot(fixed);
    return make(dot == std::string::npos ? std::string() : fixed.substr(dot + 1));
}

Strong<NSString> NSString::stringByDeletingPathExtension() const {
    std::string fixed = fixSlashes(m_utf8);
    size_t dot = extensionDot(fixed);
    return make(dot == std::string::npos ? fixed : fixed.substr(0, dot));
}

Strong<NSString> NSString::stringByDeletingLastPathComponent() const {
    std::string fixed = fixSlashes(m_utf8);
    if (fixed == "/") return make("/");
    size_t slash = fixed.rfind('/');
    if (slash == std::string::npos) return make("");
    // Cutting at position 0 would lose the root, so "/usr" is answered with "/"; "/usr/lib" takes
    // the line below and gives "/usr".
    if (slash == 0) return make("/");
    return make(fixed.substr(0, slash));
}

// Only "~" alone or before a slash is expanded; other text, "~name/x" included, comes back
// unchanged.
Strong<NSString> NSString::stringByExpandingTildeInPath() const {
    if (m_utf8 == "~" || m_utf8.starts_with("~/")) return make(fixSlashes(NSHomeDirectory()->str() + m_utf8.substr(1)));
    return make(m_utf8);
}

// Works on the text after tilde expansion and does not consult the file system, so symbolic links
// are not resolved. "/a/./b//../c" gives "/a/c".
Strong<NSString> NSString::stringByStandardizingPath() const {
    std::string p = stringByExpandingTildeInPath()->str();
    bool absolute = !p.empty() && p[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string comp = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (comp == "..") {
            // A ".." removes the component before it. With nothing to remove it is dropped at the
            // root but kept in a relative path, and a kept one is not removed by the next, so
            // "../../x" stays as it is.
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(comp);
        } else if (!comp.empty() && comp != ".") {
            parts.push_back(comp);
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return make(out);
}

// A leading and a trailing slash each become a "/" component, while repeated slashes between names
// are skipped: "/a//b/" gives "/", "a", "b" and "/".
Strong<NSArray> NSString::pathComponents() const {
    NSArray::Storage parts;
    std::string_view v = m_utf8;
    if (v.empty()) return NSArray::array();
    if (v[0] == '/') parts.push_back(make("/"));
    size_t start = 0;
    while (start < v.size()) {
        size_t slash = v.find('/', start);
        if (slash == std::string_view::npos) slash = v.size();
        if (slash > start) parts.push_back(make(v.substr(start, slash - start)));
        start = slash + 1;
    }
    // The size test keeps a lone "/" from being listed twice.
    if (v.size() > 1 && v.back() == '/') parts.push_back(make("/"));
    return NSArray::arrayWithVector(std::move(parts));
}

// ---------------------------------------------------------------------------
// Bytes and files.

Strong<NSData> NSString::dataUsingEncoding(NSStringEncoding encoding) const {
    if (encoding == NSUTF8StringEncoding) return NSData::dataWithString(m_utf8);
    if (encoding == NSASCIIStringEncoding) return m_ascii ? NSData::dataWithString(m_utf8) : nullptr;
    if (encoding == NSUTF16StringEncoding) {
        std::u16string u = utf16();
        // The mark FF FE announces the little-endian order written below. initWithBytes reads
        // unmarked text as big-endian, so without it the bytes would come back swapped.
        std::vector<uint8_t> out{0xFF, 0xFE};
        for (char16_t c : u) {
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            out.push_back(static_cast<uint8_t>(c >> 8));
        }
        return NSData::dataWithVector(std::move(out));
    }
    return nullptr;
}

bool NSString::writeToFile(NSStringArg path, bool atomically, NSStringEncoding encoding, Strong<NSError>* error) const {
    // Encoding comes before the path is touched, so text that cannot be encoded leaves an existing
    // file as it was.
    Strong<NSData> data = dataUsingEncoding(encoding);
    if (!data) {
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSFileWriteInapplicableStringEncodingError,
                                        "The text can’t be written in the specified encoding."));
        return false;
    }
    return data->writeToFile(path, atomically ? NSDataWritingAtomic : 0, error);
}

NSUInteger NSString::hashOf(std::string_view utf8) { return NSData::hashOfBytes(utf8.data(), utf8.size()); }

// Computed on first use. Relaxed order is enough because threads that meet here compute the same
// value from the same bytes, and no other data is published through it. Text that really hashes to
// 0 is hashed again on each call.
NSUInteger NSString::textHash() const {
    NSUInteger h = m_hash.load(std::memory_order_relaxed);
    if (h == 0) {
        h = hashOf(m_utf8);
        m_hash.store(h, std::memory_order_relaxed);
    }
    return h;
}

// ---------------------------------------------------------------------------
// NSMutableString.

void NSMutableString::appendString(NSStringArg s) {
    m_utf8.append(s.view());
    if (m_ascii) m_ascii = allASCII(s.view());
    m_hash.store(0, std::memory_order_relaxed);
}

void NSMutableString::setString(NSStringArg s) { setUTF8(s.str()); }

void NSMutableString::insertString(NSStringArg s, NSUInteger index) { replaceCharactersInRange(NSMakeRange(index, 0), s); }

void NSMutableString::deleteCharactersInRange(NSRange range) { replaceCharactersInRange(range, ""); }

// The new text is built apart and moved in last, so s may view this string's own text, and a range
// out of bounds raises with nothing changed.
void NSMutableString::replaceCharactersInRange(NSRange range, NSStringArg s) {
    size_t a = range.location > INT64_MAX ? std::string::npos : byteOffset(m_utf8, m_ascii, range.location);
    size_t b = range.length > INT64_MAX ? std::string::npos : byteOffset(m_utf8, m_ascii, range.location + range.length);
    if (a == std::string::npos || b == std::string::npos) raiseRange("replaceCharactersInRange:withString:", range.location, length());
    std::string next = m_utf8.substr(0, a);
    next.append(s.view());
    next.append(m_utf8, b, std::string::npos);
    setUTF8(std::move(next));
}

// Matches are found left to right in the old text, so they do not overlap and inserted text is not
// searched again: replacing "aa" by "a" in "aaa" gives "aa" and returns 1. An empty target is
// turned away first, as it would match without end.
NSUInteger NSMutableString::replaceOccurrencesOfString(NSStringArg target, NSStringArg replacement, NSStringCompareOptions options) {
    if (target.view().empty()) return 0;
    NSUInteger n = 0;
    if (!(options & NSCaseInsensitiveSearch)) {
        std::string out;
        std::string_view v = m_utf8, t = target.view();
        size_t start = 0;
        for (;;) {
            size_t pos = v.find(t, start);
            if (pos == std::string_view::npos) break;
            out.append(v.substr(start, pos - start));
            out.append(replacement.view());
            start = pos + t.size();
            ++n;
        }
        if (!n) return 0;
        out.append(v.substr(start));
        setUTF8(std::move(out));
        return n;
    }
    // Positions come from the folded text but the pieces are copied from the unfolded one, so text
    // between matches keeps its case: "Foo BAR" with "bar" replaced by "x" gives "Foo x".
    std::u16string hay = foldedUTF16(m_utf8), needle = foldedUTF16(target.view());
    std::u16string orig = utf16(), rep = toUTF16(replacement.view()), out;
    size_t start = 0;
    for (;;) {
        size_t pos = hay.find(needle, start);
        if (pos == std::u16string::npos) break;
        out.append(orig, start, pos - start);
        out += rep;
        start = pos + needle.size();
        ++n;
    }
    if (!n) return 0;
    out.append(orig, start, std::u16string::npos);
    setUTF8(fromUTF16(out));
    return n;
}

// ---------------------------------------------------------------------------
// Runtime methods.

namespace {
// Equality is by bytes: a mutable and an immutable string can be equal, but a one-code-point "é"
// differs from "e" with a combining accent. The hash covers the same bytes, so equal strings hash
// alike. Null or another class fails the cast and gives false.
bool NSString_isEqual(NSString* self, SEL, NSObject* other) {
    auto* o = dynamic_cast<NSString*>(other);
    return o && o->str() == self->str();
}
NSUInteger NSString_hash(NSString* self, SEL) { return self->textHash(); }
Strong<NSString> NSString_description(NSString* self, SEL) { return Strong<NSString>(self); }
// Immutable text can be shared, so a copy is the same object with one more reference.
Strong<NSObject> NSString_copy(NSString* self, SEL) { return Strong<NSObject>(self); }
Strong<NSObject> NSString_mutableCopy(NSString* self, SEL) { return NSMutableString::stringWithString(self->str()); }
Strong<NSObject> NSMutableString_copy(NSMutableString* self, SEL) { return NSString::make(self->str()); }
NSUInteger NSString_length(NSString* self, SEL) { return self->length(); }
} // namespace

OBJC_CLASS_IMPL(NSString, NSObject) {
    objc::class_addMethod(cls, SEL_("isEqual:"), &NSString_isEqual);
    objc::class_addMethod(cls, SEL_("hash"), &NSString_hash);
    objc::class_addMethod(cls, SEL_("description"), &NSString_description);
    objc::class_addMethod(cls, SEL_("copy"), &NSString_copy);
    objc::class_addMethod(cls, SEL_("mutableCopy"), &NSString_mutableCopy);
    objc::class_addMethod(cls, SEL_("length"), &NSString_length);
}

OBJC_CLASS_IMPL(NSMutableString, NSString) {
    // Replaces the inherited copy, which would hand back the same mutable object and let later
    // edits show in the copy. The other runtime methods are inherited.
    objc::class_addMethod(cls, SEL_("copy"), &NSMutableString_copy);
}
