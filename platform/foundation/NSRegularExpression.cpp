/*
 * Compiles patterns with ICU and runs them over UTF-16 text, so ranges count UTF-16 units, not
 * UTF-8 bytes. Searches and replacements go through run(), which works on a private clone of the
 * compiled pattern and returns, per match, a list of ranges with the whole match at index 0. The
 * public methods turn those lists into result objects, a count, a range or a rewritten string.
 */
#include "platform/foundation/NSRegularExpression.h"

#include <unicode/uregex.h>

#include <cstring>

// Owns the ICU handle and closes it on destruction. Searches never run on this handle itself,
// since a search keeps its text and position in the handle; they only clone it.
struct NSRegularExpression::Compiled {
    URegularExpression* re = nullptr;
    std::mutex mutex;  // uregex_clone reads the shared pattern
    ~Compiled() {
        if (re) uregex_close(re);
    }
};

namespace {

std::u16string toU16(std::string_view s) { return NSString::make(s)->utf16(); }

} // namespace

// An index past the last group raises, whereas a group that exists but took no part in the match
// returns NSNotFound with length 0.
NSRange NSTextCheckingResult::rangeAtIndex(NSUInteger index) const {
    if (index >= m_ranges.size()) NSException::raise(NSRangeException, "-[NSTextCheckingResult rangeAtIndex:]: index out of bounds");
    return m_ranges[index];
}

OBJC_CLASS_IMPL(NSTextCheckingResult, NSObject) {}

// Defaulted here, after Compiled is defined, because destroying the owned Compiled needs the
// complete type.
NSRegularExpression::~NSRegularExpression() = default;

Strong<NSRegularExpression> NSRegularExpression::regularExpressionWithPattern(NSStringArg pattern, NSRegularExpressionOptions options,
                                                                             Strong<NSError>* error) {
    // Options are translated one at a time into ICU's flags; a bit not tested here has no effect
    // on compiling, though m_options keeps it.
    uint32_t flags = 0;
    if (options & NSRegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & NSRegularExpressionAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & NSRegularExpressionIgnoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & NSRegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & NSRegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & NSRegularExpressionUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & NSRegularExpressionUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
    std::u16string p = toU16(pattern.view());
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    URegularExpression* re = uregex_open(p.data(), static_cast<int32_t>(p.size()), flags, &parseError, &status);
    if (U_FAILURE(status) || !re) {
        if (re) uregex_close(re);
        LSSetError(error, NSError::make(NSCocoaErrorDomain, NSFormattingError,
                                        "The value “" + pattern.str() + "” is invalid."));
        return nullptr;
    }
    auto r = objc::make<NSRegularExpression>();
    r->m_pattern = NSString::make(pattern.view());
    r->m_options = options;
    r->m_compiled = std::make_unique<Compiled>();
    r->m_compiled->re = re;
    status = U_ZERO_ERROR;
    // ICU's count leaves out the whole match, so a pattern with 2 groups yields 3 ranges per
    // match, 0 to m_groups.
    r->m_groups = static_cast<NSUInteger>(uregex_groupCount(re, &status));
    return r;
}

Strong<NSString> NSRegularExpression::escapedPatternForString(NSStringArg s) {
    std::string out;
    for (char c : s.view()) {
        // strchr also finds the terminating NUL, so the test on c keeps a NUL character from being
        // escaped. Bytes of multi-byte UTF-8 characters match nothing in the list and pass
        // through: "a.b" becomes "a\.b".
        if (std::strchr("\\^$.|?*+()[]{}-", c) && c) out += '\\';
        out += c;
    }
    return NSString::make(out);
}

// Escapes just the two characters that the template loop in stringByReplacingMatchesInString
// treats specially, so the result is inserted literally.
Strong<NSString> NSRegularExpression::escapedTemplateForString(NSStringArg s) {
    std::string out;
    for (char c : s.view()) {
        if (c == '\\' || c == '$') out += '\\';
        out += c;
    }
    return NSString::make(out);
}

// Returns at most `limit` matches in text order. `text` must outlive the call, because ICU refers
// to the caller's buffer instead of copying it.
std::vector<std::vector<NSRange>> NSRegularExpression::run(const std::u16string& text, NSMatchingOptions options, NSRange range,
                                                           size_t limit) const {
    // Location is checked first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. With 5 units, location 5 and length 0 is valid, location 4 and length 2
    // raises.
    if (range.location > text.size() || range.length > text.size() - range.location)
        NSException::raise(NSRangeException, "-[NSRegularExpression enumerateMatchesInString:options:range:usingBlock:]: Range out of bounds");
    std::vector<std::vector<NSRange>> out;
    UErrorCode status = U_ZERO_ERROR;
    URegularExpression* re;
    {
        // The lock covers only the cloning; each search then runs on its own clone, so threads can
        // search with one expression at the same time.
        std::lock_guard<std::mutex> lock(m_compiled->mutex);
        re = uregex_clone(m_compiled->re, &status);
    }
    // A failed clone looks to the caller like a text without matches.
    if (U_FAILURE(status) || !re) return out;
    uregex_setText(re, text.data(), static_cast<int32_t>(text.size()), &status);
    uregex_setRegion(re, static_cast<int32_t>(range.location), static_cast<int32_t>(range.location + range.length), &status);
    int64_t expectedStart = static_cast<int64_t>(range.location);
    while (out.size() < limit && U_SUCCESS(status) && uregex_findNext(re, &status)) {
        int32_t start = uregex_start(re, 0, &status);
        // Anchored matches must follow each other without a gap from the start of the range. For
        // "a" in "aaba", the matches at 0 and 1 are kept, then the one at 3 is not the expected 2
        // and ends the search.
        if ((options & NSMatchingAnchored) && start != expectedStart) break;
        std::vector<NSRange> ranges;
        for (NSUInteger g = 0; g <= m_groups; ++g) {
            int32_t s = uregex_start(re, static_cast<int32_t>(g), &status);
            int32_t e = uregex_end(re, static_cast<int32_t>(g), &status);
            // ICU gives -1 for a group that took no part. It still gets an entry, so that
            // positions in the list stay equal to group numbers.
            if (s < 0) ranges.push_back(NSMakeRange(NSNotFound, 0));
            else ranges.push_back(NSMakeRange(static_cast<NSUInteger>(s), static_cast<NSUInteger>(e - s)));
        }
        expectedStart = uregex_end(re, 0, &status);
        out.push_back(std::move(ranges));
    }
    uregex_close(re);
    return out;
}

Strong<NSArray> NSRegularExpression::matchesInString(NSStringArg s, NSMatchingOptions options) const {
    std::u16string text = toU16(s.view());
    NSArray::Storage items;
    for (auto& r : run(text, options, NSMakeRange(0, text.size()), SIZE_MAX)) items.push_back(objc::make<NSTextCheckingResult>(std::move(r)));
    return NSArray::arrayWithVector(std::move(items));
}

Strong<NSArray> NSRegularExpression::matchesInString(NSStringArg s, NSMatchingOptions options, NSRange range) const {
    std::u16string text = toU16(s.view());
    NSArray::Storage items;
    for (auto& r : run(text, options, range, SIZE_MAX)) items.push_back(objc::make<NSTextCheckingResult>(std::move(r)));
    return NSArray::arrayWithVector(std::move(items));
}

Strong<NSTextCheckingResult> NSRegularExpression::firstMatchInString(NSStringArg s, NSMatchingOptions options) const {
    std::u16string text = toU16(s.view());
    // A limit of 1 stops the search after the first match.
    auto r = run(text, options, NSMakeRange(0, text.size()), 1);
    return r.empty() ? nullptr : objc::make<NSTextCheckingResult>(std::move(r[0]));
}

Strong<NSTextCheckingResult> NSRegularExpression::firstMatchInString(NSStringArg s, NSMatchingOptions options, NSRange range) const {
    // The temporary UTF-16 string lives until the end of this full expression, so it is still
    // there while run() uses it.
    auto r = run(toU16(s.view()), options, range, 1);
    return r.empty() ? nullptr : objc::make<NSTextCheckingResult>(std::move(r[0]));
}

NSUInteger NSRegularExpression::numberOfMatchesInString(NSStringArg s, NSMatchingOptions options) const {
    std::u16string text = toU16(s.view());
    return run(text, options, NSMakeRange(0, text.size()), SIZE_MAX).size();
}

NSRange NSRegularExpression::rangeOfFirstMatchInString(NSStringArg s, NSMatchingOptions options) const {
    Strong<NSTextCheckingResult> m = firstMatchInString(s, options);
    return m ? m->range() : NSMakeRange(NSNotFound, 0);
}

Strong<NSString> NSRegularExpression::stringByReplacingMatchesInString(NSStringArg s, NSMatchingOptions options, NSRange range,
                                                                       NSStringArg templ) const {
    std::u16string text = toU16(s.view());
    std::u16string t = toU16(templ.view());
    std::u16string out;
    // End of the last match copied, in the whole text and not relative to `range`; starting at 0
    // keeps what precedes the range.
    size_t last = 0;
    for (const auto& m : run(text, options, range, SIZE_MAX)) {
        out.append(text, last, m[0].location - last);
        for (size_t i = 0; i < t.size(); ++i) {
            char16_t c = t[i];
            // A backslash makes the next character literal, so "\$1" inserts "$1". One at the very
            // end of the template is copied as it is.
            if (c == u'\\' && i + 1 < t.size()) {
                out += t[++i];
                continue;
            }
            if (c == u'$' && i + 1 < t.size() && t[i + 1] >= u'0' && t[i + 1] <= u'9') {
                // As many digits as still name an existing group.
                size_t group = static_cast<size_t>(t[i + 1] - u'0');
                size_t j = i + 2;
                while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') {
                    size_t next = group * 10 + static_cast<size_t>(t[j] - u'0');
                    // With 1 group, "$12" stops here at 12 and means group 1 followed by a literal
                    // "2"; with 12 groups it means group 12.
                    if (next > m_groups) break;
                    group = next;
                    ++j;
                }
                // A group that does not exist or did not take part inserts nothing, but its
                // reference is still consumed.
                if (group <= m_groups && m[group].location != NSNotFound) out.append(text, m[group].location, m[group].length);
                // The loop's own ++i then lands on j, the first character after the reference.
                i = j - 1;
                continue;
            }
            out += c;
        }
        last = m[0].location + m[0].length;
    }
    // Copies the rest, including text beyond the range; without a match this is the whole string.
    out.append(text, last, std::u16string::npos);
    return NSString::stringWithUTF16(out);
}

Strong<NSString> NSRegularExpression::stringByReplacingMatchesInString(NSStringArg s, NSStringArg templ) const {
    // Converted here only to learn the length in UTF-16 units, which differs from the byte length:
    // "é" is 2 bytes but 1 unit.
    std::u16string text = toU16(s.view());
    return stringByReplacingMatchesInString(s, 0, NSMakeRange(0, text.size()), templ);
}

OBJC_CLASS_IMPL(NSRegularExpression, NSObject) {}
