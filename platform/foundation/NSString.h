#pragma once
// Strings. NSString holds its text as UTF-8; lengths, indexes and ranges are
// counted in UTF-16 code units, as NSString counts them, so "微信" has length 2
// and an emoji outside the Basic Multilingual Plane has length 2.

#include "platform/objc/Runtime.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NSArray;
class NSCharacterSet;
class NSData;
class NSError;
class NSMutableString;

/// One UTF-16 code unit.
using unichar = char16_t;

/// "Not found" for indexes and range locations.
inline constexpr NSUInteger NSNotFound = static_cast<NSUInteger>(INT64_MAX);

struct NSRange {
    NSUInteger location = 0;
    NSUInteger length = 0;
    NSUInteger end() const { return location + length; }
    bool operator==(const NSRange&) const = default;
};
inline NSRange NSMakeRange(NSUInteger location, NSUInteger length) { return NSRange{location, length}; }
inline NSUInteger NSMaxRange(NSRange r) { return r.location + r.length; }
inline bool NSLocationInRange(NSUInteger loc, NSRange r) { return loc >= r.location && loc - r.location < r.length; }

enum NSComparisonResult : NSInteger { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };

using NSStringCompareOptions = NSUInteger;
inline constexpr NSStringCompareOptions NSCaseInsensitiveSearch = 1;
inline constexpr NSStringCompareOptions NSLiteralSearch = 2;
inline constexpr NSStringCompareOptions NSBackwardsSearch = 4;
inline constexpr NSStringCompareOptions NSAnchoredSearch = 8;
inline constexpr NSStringCompareOptions NSNumericSearch = 64;

using NSStringEncoding = NSUInteger;
inline constexpr NSStringEncoding NSASCIIStringEncoding = 1;
inline constexpr NSStringEncoding NSUTF8StringEncoding = 4;
inline constexpr NSStringEncoding NSUTF16StringEncoding = 10;

/// A string argument: accepts NSString (nil reads as empty), C strings,
/// std::string and std::string_view, so the C++ API takes text in any form.
/// It only views the text; it lives for the call it is passed to.
class NSStringArg {
public:
    NSStringArg(const char* s) : m_view(s ? std::string_view(s) : std::string_view()), m_nil(!s) {}
    NSStringArg(std::nullptr_t) : m_nil(true) {}
    NSStringArg(std::string_view s) : m_view(s) {}
    NSStringArg(const std::string& s) : m_view(s) {}
    NSStringArg(const NSString* s);
    template <class T>
        requires std::is_convertible_v<T*, const NSString*>
    NSStringArg(const Strong<T>& s) : NSStringArg(static_cast<const NSString*>(s.get())) {}
    template <class T>
        requires std::is_convertible_v<T*, const NSString*>
    NSStringArg(const Arg<T>& s) : NSStringArg(static_cast<const NSString*>(s.get())) {}

    std::string_view view() const { return m_view; }
    std::string str() const { return std::string(m_view); }
    /// True only for a nil NSString or null C string.
    bool isNil() const { return m_nil; }

private:
    std::string_view m_view;
    bool m_nil = false;
};

/// An immutable string. Equality and hash are by content (NSMutableString
/// compares equal to an NSString of the same text).
class NSString : public NSObject {
    OBJC_CLASS(NSString)
public:
    NSString() = default;
    explicit NSString(std::string utf8);

    // --- making strings
    static Strong<NSString> string() { return make(""); }
    static Strong<NSString> make(std::string_view utf8);
    static Strong<NSString> stringWithUTF8String(const char* utf8);
    static Strong<NSString> stringWithString(NSStringArg s) { return make(s.view()); }
    static Strong<NSString> stringWithCharacters(const unichar* chars, NSUInteger length);
    static Strong<NSString> stringWithUTF16(std::u16string_view s) { return stringWithCharacters(s.data(), s.size()); }
    /// Decodes bytes; nil when they are not valid in the encoding (UTF-8,
    /// ASCII or UTF-16 with an optional byte-order mark).
    static Strong<NSString> initWithData(const NSData* data, NSStringEncoding encoding);
    static Strong<NSString> initWithBytes(const void* bytes, NSUInteger length, NSStringEncoding encoding);
    /// The file's text, nil (with an error) when missing or not valid.
    static Strong<NSString> stringWithContentsOfFile(NSStringArg path, NSStringEncoding encoding, Strong<NSError>* error = nullptr);

    /// printf-style formatting, checked at run time against the arguments:
    /// %@ (an object's description; nil prints "(null)"), %d %i %u %ld %lu
    /// %lld %llu %x %X %o %f %e %g (with flags, width and precision), %s, %c,
    /// %p, %% and positional forms like %1$@. Arguments may be integers,
    /// floating point, bool, C strings, std::string, objects and Strong<>.
    /// A missing argument or one of the wrong kind raises NSInvalidArgumentException.
    template <class... A>
    static Strong<NSString> stringWithFormat(std::string_view fmt, const A&... args);
    template <class... A>
    static Strong<NSString> format(std::string_view fmt, const A&... args) { return stringWithFormat(fmt, args...); }

    // --- reading
    /// Length in UTF-16 code units.
    NSUInteger length() const;
    /// The UTF-16 unit at an index; raises NSRangeException out of range.
    unichar characterAtIndex(NSUInteger index) const;
    const std::string& str() const { return m_utf8; }
    const char* UTF8String() const { return m_utf8.c_str(); }
    std::string_view view() const { return m_utf8; }
    std::u16string utf16() const;
    NSUInteger lengthOfBytesUsingEncoding(NSStringEncoding) const { return m_utf8.size(); }
    bool isASCII() const { return m_ascii; }

    // --- substrings (UTF-16 indexes; out of range raises NSRangeException)
    Strong<NSString> substringFromIndex(NSUInteger from) const;
    Strong<NSString> substringToIndex(NSUInteger to) const;
    Strong<NSString> substringWithRange(NSRange range) const;

    // --- comparing and searching
    bool isEqualToString(NSStringArg other) const { return !other.isNil() && view() == other.view(); }
    bool hasPrefix(NSStringArg prefix) const;
    bool hasSuffix(NSStringArg suffix) const;
    bool containsString(NSStringArg s) const;
    /// Compares UTF-16 unit by unit. NSNumericSearch compares runs of ASCII
    /// digits by value: "1.10" > "1.9", "1.0.0" > "1.0", and runs that differ
    /// only in leading zeros are equal ("01" == "1", "v1.05" == "v1.5"); a
    /// digit run against a non-digit compares as characters. Runs of any length
    /// are compared exactly. NSCaseInsensitiveSearch folds case first.
    NSComparisonResult compare(NSStringArg other, NSStringCompareOptions options = 0) const;
    NSComparisonResult caseInsensitiveCompare(NSStringArg other) const { return compare(other, NSCaseInsensitiveSearch); }
    NSComparisonResult localizedStandardCompare(NSStringArg other) const { return compare(other, NSCaseInsensitiveSearch | NSNumericSearch); }
    /// The first (or with NSBackwardsSearch the last) occurrence, in UTF-16
    /// units; {NSNotFound, 0} when absent or when `s` is empty.
    NSRange rangeOfString(NSStringArg s, NSStringCompareOptions options = 0) const;
    NSRange rangeOfString(NSStringArg s, NSStringCompareOptions options, NSRange searchRange) const;
    NSRange rangeOfCharacterFromSet(const NSCharacterSet* set, NSStringCompareOptions options = 0) const;

    // --- deriving strings
    Strong<NSString> stringByAppendingString(NSStringArg s) const;
    template <class... A>
    Strong<NSString> stringByAppendingFormat(std::string_view fmt, const A&... args) const {
        return stringByAppendingString(stringWithFormat(fmt, args...));
    }
    Strong<NSString> stringByTrimmingCharactersInSet(const NSCharacterSet* set) const;
    Strong<NSString> stringByReplacingOccurrencesOfString(NSStringArg target, NSStringArg replacement,
                                                          NSStringCompareOptions options = 0) const;
    Strong<NSString> stringByReplacingCharactersInRange(NSRange range, NSStringArg replacement) const;
    /// Pads with `pad` (repeated from `padIndex`) or truncates to `newLength` units.
    Strong<NSString> stringByPaddingToLength(NSUInteger newLength, NSStringArg pad, NSUInteger padIndex) const;
    /// Unicode case mapping, independent of locale.
    Strong<NSString> lowercaseString() const;
    Strong<NSString> uppercaseString() const;
    Strong<NSString> capitalizedString() const;
    /// Splits on every occurrence; an empty separator gives the whole string.
    /// Adjacent separators give empty components, as NSString does.
    Strong<NSArray> componentsSeparatedByString(NSStringArg separator) const;
    Strong<NSArray> componentsSeparatedByCharactersInSet(const NSCharacterSet* set) const;
    /// Percent-encodes every character outside `allowed` (as UTF-8 bytes).
    Strong<NSString> stringByAddingPercentEncodingWithAllowedCharacters(const NSCharacterSet* allowed) const;
    /// Nil when a percent escape is malformed or decodes to invalid UTF-8.
    Strong<NSString> stringByRemovingPercentEncoding() const;

    // --- numbers
    /// strtol rules: skips leading white space, an optional sign, then decimal
    /// digits up to the first other character; no digits gives 0. intValue
    /// clamps to INT_MIN/INT_MAX, the others to the 64-bit range.
    int intValue() const;
    NSInteger integerValue() const;
    long long longLongValue() const;
    /// Skips leading white space, reads [sign] digits [. digits] [e [sign]
    /// digits] in the C locale; nothing readable gives 0; overflow gives ±HUGE_VAL.
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    /// Skips leading white space, an optional + or -, and leading zeros; YES
    /// when the next character is Y, y, T, t or a digit 1-9, else NO.
    bool boolValue() const;

    // --- paths ("/"-separated; trailing slashes are ignored, "//" collapse).
    // An extension is what follows the last "." of the last component, unless
    // that dot starts the component (".hidden" has none) or ends it.
    Strong<NSString> stringByAppendingPathComponent(NSStringArg component) const;
    Strong<NSString> stringByAppendingPathExtension(NSStringArg ext) const;
    Strong<NSString> lastPathComponent() const;
    Strong<NSString> pathExtension() const;
    Strong<NSString> stringByDeletingPathExtension() const;
    Strong<NSString> stringByDeletingLastPathComponent() const;
    Strong<NSString> stringByStandardizingPath() const;
    /// "~" and "~/..." become the container's home directory.
    Strong<NSString> stringByExpandingTildeInPath() const;
    /// "/" first for an absolute path, then every non-empty component.
    Strong<NSArray> pathComponents() const;
    bool isAbsolutePath() const { return !m_utf8.empty() && (m_utf8[0] == '/' || m_utf8[0] == '~'); }

    // --- bytes and files
    /// UTF-8 (or ASCII: nil when a character is not ASCII) or UTF-16 little-endian.
    Strong<NSData> dataUsingEncoding(NSStringEncoding encoding) const;
    bool writeToFile(NSStringArg path, bool atomically, NSStringEncoding encoding = NSUTF8StringEncoding,
                     Strong<NSError>* error = nullptr) const;

    // --- hashing, shared by NSDictionary's lookup by text
    static NSUInteger hashOf(std::string_view utf8);
    /// hashOf(str()), worked out once and remembered until the text changes.
    NSUInteger textHash() const;

protected:
    void setUTF8(std::string s);
    std::string m_utf8;
    bool m_ascii = true;
    // 0 when not yet known (a text whose hash is 0 is simply hashed each time).
    // Atomic because shared immutable strings are hashed from many threads.
    mutable std::atomic<NSUInteger> m_hash{0};

private:
    static Strong<NSString> formatImpl(std::string_view fmt, const struct NSFormatArg* args, size_t count);
};

/// A string that changes in place. Not thread-safe, as NSMutableString isn't.
class NSMutableString : public NSString {
    OBJC_CLASS(NSMutableString)
public:
    NSMutableString() = default;
    explicit NSMutableString(std::string utf8) : NSString(std::move(utf8)) {}
    static Strong<NSMutableString> string() { return objc::make<NSMutableString>(); }
    static Strong<NSMutableString> stringWithString(NSStringArg s) { return objc::make<NSMutableString>(s.str()); }
    static Strong<NSMutableString> stringWithCapacity(NSUInteger) { return string(); }

    void appendString(NSStringArg s);
    template <class... A>
    void appendFormat(std::string_view fmt, const A&... args) { appendString(stringWithFormat(fmt, args...)); }
    void setString(NSStringArg s);
    void insertString(NSStringArg s, NSUInteger index);
    void deleteCharactersInRange(NSRange range);
    void replaceCharactersInRange(NSRange range, NSStringArg s);
    /// Answers how many were replaced.
    NSUInteger replaceOccurrencesOfString(NSStringArg target, NSStringArg replacement, NSStringCompareOptions options = 0);
};

/// Shorthand for a new immutable string.
inline Strong<NSString> NSStr(std::string_view utf8) { return NSString::make(utf8); }

// Character sets and the formatting engine's arguments, which this header's
// users have always had with it.
#include "platform/foundation/NSCharacterSet.h"
#include "platform/foundation/NSStringFormat.h"
