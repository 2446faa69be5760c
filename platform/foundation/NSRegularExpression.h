#pragma once
// Regular expressions (ICU syntax, as NSRegularExpression uses). Ranges are
// in UTF-16 units of the searched string.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSError.h"

#include <memory>
#include <mutex>
#include <vector>

using NSRegularExpressionOptions = NSUInteger;
inline constexpr NSRegularExpressionOptions NSRegularExpressionCaseInsensitive = 1;
inline constexpr NSRegularExpressionOptions NSRegularExpressionAllowCommentsAndWhitespace = 2;
inline constexpr NSRegularExpressionOptions NSRegularExpressionIgnoreMetacharacters = 4;
inline constexpr NSRegularExpressionOptions NSRegularExpressionDotMatchesLineSeparators = 8;
inline constexpr NSRegularExpressionOptions NSRegularExpressionAnchorsMatchLines = 16;
inline constexpr NSRegularExpressionOptions NSRegularExpressionUseUnixLineSeparators = 32;
inline constexpr NSRegularExpressionOptions NSRegularExpressionUseUnicodeWordBoundaries = 64;

using NSMatchingOptions = NSUInteger;
/// Each match must start where the search (or the previous match) left off.
inline constexpr NSMatchingOptions NSMatchingAnchored = 4;

/// NSCocoaErrorDomain code for a pattern that does not compile.
inline constexpr NSInteger NSFormattingError = 2048;

/// One match: the whole match at index 0, then each capture group; a group
/// that took no part in the match has location NSNotFound.
class NSTextCheckingResult : public NSObject {
    OBJC_CLASS(NSTextCheckingResult)
public:
    NSTextCheckingResult() = default;
    explicit NSTextCheckingResult(std::vector<NSRange> ranges) : m_ranges(std::move(ranges)) {}
    NSRange range() const { return rangeAtIndex(0); }
    NSUInteger numberOfRanges() const { return m_ranges.size(); }
    /// Raises NSRangeException beyond numberOfRanges.
    NSRange rangeAtIndex(NSUInteger index) const;

private:
    std::vector<NSRange> m_ranges;
};

class NSRegularExpression : public NSObject {
    OBJC_CLASS(NSRegularExpression)
public:
    NSRegularExpression() = default;
    ~NSRegularExpression() override;

    /// Nil with an NSCocoaErrorDomain NSFormattingError for a bad pattern.
    static Strong<NSRegularExpression> regularExpressionWithPattern(NSStringArg pattern, NSRegularExpressionOptions options = 0,
                                                                    Strong<NSError>* error = nullptr);
    /// The text with every metacharacter escaped.
    static Strong<NSString> escapedPatternForString(NSStringArg s);
    /// The text with "$" and "\" escaped for use as a template.
    static Strong<NSString> escapedTemplateForString(NSStringArg s);

    NSString* pattern() const { return m_pattern.get(); }
    NSRegularExpressionOptions options() const { return m_options; }
    NSUInteger numberOfCaptureGroups() const { return m_groups; }

    /// All non-overlapping matches in order. Without a range: the whole string.
    Strong<NSArray> matchesInString(NSStringArg s, NSMatchingOptions options = 0) const;
    Strong<NSArray> matchesInString(NSStringArg s, NSMatchingOptions options, NSRange range) const;
    Strong<NSTextCheckingResult> firstMatchInString(NSStringArg s, NSMatchingOptions options = 0) const;
    Strong<NSTextCheckingResult> firstMatchInString(NSStringArg s, NSMatchingOptions options, NSRange range) const;
    NSUInteger numberOfMatchesInString(NSStringArg s, NSMatchingOptions options = 0) const;
    /// {NSNotFound, 0} when nothing matches.
    NSRange rangeOfFirstMatchInString(NSStringArg s, NSMatchingOptions options = 0) const;
    /// Replaces each match by the template: "$n" is group n (as many digits
    /// as name an existing group; a group that did not take part gives ""),
    /// "\" takes the next character literally.
    Strong<NSString> stringByReplacingMatchesInString(NSStringArg s, NSMatchingOptions options, NSRange range,
                                                      NSStringArg templ) const;
    Strong<NSString> stringByReplacingMatchesInString(NSStringArg s, NSStringArg templ) const;

private:
    std::vector<std::vector<NSRange>> run(const std::u16string& text, NSMatchingOptions options, NSRange range, size_t limit) const;

    Strong<NSString> m_pattern;
    NSRegularExpressionOptions m_options = 0;
    NSUInteger m_groups = 0;
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;
};
