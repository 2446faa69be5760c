#pragma once
// Text measurement and drawing (UIKit's NSString and NSAttributedString
// drawing additions), on the deterministic font metrics of UIFont.h.
//
// Layout rules:
// - A character without NSFontAttributeName is measured in Helvetica 12, as
//   UIKit does. NSKernAttributeName adds its value after every character.
//   An attachment character (U+FFFC with NSAttachmentAttributeName) is as
//   wide as the attachment's bounds, or its image when the bounds are empty.
// - Hard line breaks: "\n", "\r", "\r\n", U+2028 and U+2029.
// - Wrapping (only with NSStringDrawingUsesLineFragmentOrigin and a finite
//   width): word wrapping breaks after spaces and on either side of any CJK
//   character or emoji, so CJK text breaks between any two characters; a
//   word longer than the line is broken between characters. Spaces at the
//   end of a wrapped line hang and are not counted. Character wrapping breaks
//   anywhere. The paragraph style's truncating and clipping modes make each
//   paragraph one line, as UIKit's measurement does.
// - A line is as high as the tallest font on it (a line without characters
//   takes the font of the break), adjusted by the paragraph style's
//   lineHeightMultiple, minimumLineHeight and maximumLineHeight; lineSpacing
//   is added between lines and paragraphSpacing between paragraphs.
// - Widths exclude trailing spaces of wrapped lines; the result is the
//   widest line. Sizes are not rounded: callers ceil them as UIKit's do.
//   Empty text measures (0, 0).
// - boundingRectWithSize answers origin (0, 0) and does not cut the height
//   to the size given.
//
// Drawing goes through Pango into the current UIKit graphics context
// (UIGraphics.h), each run placed where the layout puts it and its glyphs
// scaled horizontally to the run's measured width; foreground colour (black
// by default), background colour, stroke (positive width: outline only;
// negative: fill and outline), underline, strikethrough and shadow (offset,
// no blur) are drawn.

#include "platform/coregraphics/CGContext.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIFont.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

using NSStringDrawingOptions = NSInteger;
inline constexpr NSStringDrawingOptions NSStringDrawingUsesLineFragmentOrigin = 1 << 0;
inline constexpr NSStringDrawingOptions NSStringDrawingUsesFontLeading = 1 << 1;
inline constexpr NSStringDrawingOptions NSStringDrawingUsesDeviceMetrics = 1 << 3;
inline constexpr NSStringDrawingOptions NSStringDrawingTruncatesLastVisibleLine = 1 << 5;

/// Passed to boundingRect calls; records the bounds of the last measurement.
class NSStringDrawingContext : public NSObject {
    OBJC_CLASS(NSStringDrawingContext)
public:
    NSStringDrawingContext() = default;
    CGFloat minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(CGFloat f) { m_minimumScaleFactor = f; }
    /// Always 1: text is never shrunk by measurement.
    CGFloat actualScaleFactor() const { return 1; }
    CGRect totalBounds() const { return m_totalBounds; }
    void setTotalBounds(const CGRect& r) { m_totalBounds = r; }

private:
    CGFloat m_minimumScaleFactor = 0;
    CGRect m_totalBounds{};
};

/// One stretch of a line drawn with one attribute dictionary.
struct LSTextSegment {
    std::string utf8;
    Strong<NSDictionary> attributes;
    Strong<UIFont> font;
    CGFloat x = 0;       // from the line's start
    CGFloat width = 0;   // measured advance (kerning included)
};

struct LSTextLine {
    NSRange range;       // UTF-16 range of the characters on the line
    CGFloat y = 0;       // top of the line
    CGFloat width = 0;   // without hanging spaces
    CGFloat height = 0;
    CGFloat ascent = 0;  // baseline below the line's top
    CGFloat indent = 0;  // head indent of the line
    NSTextAlignment alignment = NSTextAlignmentNatural;
    bool truncated = false;
    std::vector<LSTextSegment> segments;
};

struct LSTextLayoutOptions {
    /// Infinity: no limit.
    CGFloat maxWidth = std::numeric_limits<CGFloat>::infinity();
    /// 0: no limit.
    NSInteger maxLines = 0;
    /// False: only hard line breaks.
    bool wrap = true;
    /// Replaces the paragraph styles' line break mode when set (labels).
    std::optional<NSLineBreakMode> lineBreakMode;
    /// Truncates (per the break mode, tail by default) the last line when
    /// maxLines cut the text or a line is wider than maxWidth.
    bool truncateLastLine = false;
};

struct LSTextLayout {
    std::vector<LSTextLine> lines;
    CGSize size{};
};

/// Lays attributed text out under the rules above.
LSTextLayout LSLayoutText(const NSAttributedString* text, const LSTextLayoutOptions& options);
/// Draws a layout into `ctx` (y-down user space) with its top-left at
/// `origin`; lines are aligned within `width` (infinity: the layout's width).
void LSDrawTextLayout(const CGContextRef& ctx, const LSTextLayout& layout, CGPoint origin, CGFloat width);

/// The font measurement uses for a character without a font attribute.
UIFont* LSDefaultTextFont();

// NSString's UIKit drawing additions.
CGSize NSStringSizeWithAttributes(NSStringArg text, Arg<const NSDictionary> attributes);
CGRect NSStringBoundingRectWithSize(NSStringArg text, CGSize size, NSStringDrawingOptions options,
                                    const NSDictionary* attributes, NSStringDrawingContext* context = nullptr);
void NSStringDrawInRect(NSStringArg text, const CGRect& rect, const NSDictionary* attributes);
void NSStringDrawAtPoint(NSStringArg text, CGPoint point, const NSDictionary* attributes);
