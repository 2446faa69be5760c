#pragma once
// Attributed strings: text with attribute dictionaries over ranges, and the
// paragraph style, shadow and attachment objects that attributes hold.
//
// Lengths, indexes and ranges count UTF-16 code units, as NSString does.
// Attributes are kept as runs: each run is a length and one immutable
// dictionary (NSString keys, the names below). Adjacent runs with equal
// dictionaries are merged, so effectiveRange answers the longest range.

#include "platform/coregraphics/CGGeometry.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"

#include <functional>
#include <vector>

class UIColor;
class UIFont;
class UIImage;
class NSStringDrawingContext;

// Attribute names (the keys of attribute dictionaries).
inline const char* const NSFontAttributeName = "NSFont";
inline const char* const NSForegroundColorAttributeName = "NSColor";
inline const char* const NSBackgroundColorAttributeName = "NSBackgroundColor";
inline const char* const NSStrokeColorAttributeName = "NSStrokeColor";
/// NSNumber, percent of the point size; negative strokes and fills.
inline const char* const NSStrokeWidthAttributeName = "NSStrokeWidth";
inline const char* const NSParagraphStyleAttributeName = "NSParagraphStyle";
/// NSNumber, points added after each character.
inline const char* const NSKernAttributeName = "NSKern";
inline const char* const NSShadowAttributeName = "NSShadow";
/// NSNumber of NSUnderlineStyle.
inline const char* const NSUnderlineStyleAttributeName = "NSUnderline";
inline const char* const NSUnderlineColorAttributeName = "NSUnderlineColor";
inline const char* const NSStrikethroughStyleAttributeName = "NSStrikethrough";
inline const char* const NSBaselineOffsetAttributeName = "NSBaselineOffset";
inline const char* const NSAttachmentAttributeName = "NSAttachment";
inline const char* const NSLinkAttributeName = "NSLink";

enum NSUnderlineStyle : NSInteger {
    NSUnderlineStyleNone = 0,
    NSUnderlineStyleSingle = 1,
    NSUnderlineStyleThick = 2,
    NSUnderlineStyleDouble = 9,
};

enum NSTextAlignment : NSInteger {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

enum NSLineBreakMode : NSInteger {
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

/// Paragraph layout. Immutable once shared; NSMutableParagraphStyle sets.
class NSParagraphStyle : public NSObject {
    OBJC_CLASS(NSParagraphStyle)
public:
    NSParagraphStyle() = default;
    static NSParagraphStyle* defaultParagraphStyle();

    NSTextAlignment alignment() const { return m_alignment; }
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    /// Extra space between lines of a paragraph.
    CGFloat lineSpacing() const { return m_lineSpacing; }
    CGFloat paragraphSpacing() const { return m_paragraphSpacing; }
    /// 0: no limit.
    CGFloat minimumLineHeight() const { return m_minimumLineHeight; }
    CGFloat maximumLineHeight() const { return m_maximumLineHeight; }
    CGFloat lineHeightMultiple() const { return m_lineHeightMultiple; }
    CGFloat firstLineHeadIndent() const { return m_firstLineHeadIndent; }
    CGFloat headIndent() const { return m_headIndent; }

    Strong<NSObject> mutableCopyStyle() const;
    bool equals(const NSParagraphStyle* other) const;

protected:
    NSTextAlignment m_alignment = NSTextAlignmentNatural;
    NSLineBreakMode m_lineBreakMode = NSLineBreakByWordWrapping;
    CGFloat m_lineSpacing = 0;
    CGFloat m_paragraphSpacing = 0;
    CGFloat m_minimumLineHeight = 0;
    CGFloat m_maximumLineHeight = 0;
    CGFloat m_lineHeightMultiple = 0;
    CGFloat m_firstLineHeadIndent = 0;
    CGFloat m_headIndent = 0;
};

class NSMutableParagraphStyle : public NSParagraphStyle {
    OBJC_CLASS(NSMutableParagraphStyle)
public:
    NSMutableParagraphStyle() = default;
    static Strong<NSMutableParagraphStyle> make() { return objc::make<NSMutableParagraphStyle>(); }
    void setAlignment(NSTextAlignment a) { m_alignment = a; }
    void setLineBreakMode(NSLineBreakMode m) { m_lineBreakMode = m; }
    void setLineSpacing(CGFloat s) { m_lineSpacing = s; }
    void setParagraphSpacing(CGFloat s) { m_paragraphSpacing = s; }
    void setMinimumLineHeight(CGFloat h) { m_minimumLineHeight = h; }
    void setMaximumLineHeight(CGFloat h) { m_maximumLineHeight = h; }
    void setLineHeightMultiple(CGFloat m) { m_lineHeightMultiple = m; }
    void setFirstLineHeadIndent(CGFloat i) { m_firstLineHeadIndent = i; }
    void setHeadIndent(CGFloat i) { m_headIndent = i; }
};

class NSShadow : public NSObject {
    OBJC_CLASS(NSShadow)
public:
    NSShadow() = default;
    CGSize shadowOffset() const { return m_offset; }
    void setShadowOffset(CGSize s) { m_offset = s; }
    CGFloat shadowBlurRadius() const { return m_blur; }
    void setShadowBlurRadius(CGFloat r) { m_blur = r; }
    /// Black at alpha 1/3 when unset.
    UIColor* shadowColor() const;
    void setShadowColor(UIColor* c);

private:
    CGSize m_offset{0, -3};
    CGFloat m_blur = 0;
    Strong<NSObject> m_color;
};

/// An inline image; measured as its bounds (or the image size when the bounds are empty).
class NSTextAttachment : public NSObject {
    OBJC_CLASS(NSTextAttachment)
public:
    NSTextAttachment() = default;
    UIImage* image() const;
    void setImage(UIImage* image);
    CGRect bounds() const { return m_bounds; }
    void setBounds(const CGRect& b) { m_bounds = b; }

private:
    Strong<NSObject> m_image;
    CGRect m_bounds{};
};

using NSAttributeDictionary = NSDictionary;

class NSAttributedString : public NSObject {
    OBJC_CLASS(NSAttributedString)
public:
    struct Run {
        NSUInteger length = 0;
        Strong<NSDictionary> attributes;  // never null
    };

    NSAttributedString() = default;
    static Strong<NSAttributedString> make(NSStringArg string, const NSDictionary* attributes = nullptr);

    NSString* string() const { return m_string.get(); }
    NSUInteger length() const;

    /// The attributes at `index`; `effectiveRange` (optional) gets the
    /// longest range around it with the same attributes. Raises
    /// NSRangeException for an index at or past the end.
    NSDictionary* attributesAtIndex(NSUInteger index, NSRange* effectiveRange = nullptr) const;
    /// One attribute at `index` (nil when absent); the effective range is the
    /// run's range.
    NSObject* attributeAtIndex(NSStringArg name, NSUInteger index, NSRange* effectiveRange = nullptr) const;
    /// Calls fn for each stretch of `range` over which the attribute's value
    /// (nil included) stays the same, in order; *stop = true ends early.
    void enumerateAttribute(NSStringArg name, NSRange range,
                            const std::function<void(NSObject* value, NSRange range, bool* stop)>& fn) const;
    void enumerateAttributes(NSRange range,
                             const std::function<void(NSDictionary* attrs, NSRange range, bool* stop)>& fn) const;
    Strong<NSAttributedString> attributedSubstringFromRange(NSRange range) const;
    bool isEqualToAttributedString(const NSAttributedString* other) const;

    const std::vector<Run>& runs() const { return m_runs; }

    // Measurement and drawing (UIText.cpp); see UIText.h for the rules.
    /// The size of the text on unlimited lines (hard line breaks only).
    CGSize size() const;
    CGRect boundingRectWithSize(CGSize size, NSInteger options, NSStringDrawingContext* context = nullptr) const;
    /// Draws into the current graphics context, wrapped to the rect's width
    /// and clipped to its height.
    void drawInRect(const CGRect& rect) const;
    void drawAtPoint(CGPoint point) const;
    Strong<NSObject> mutableCopyAttributed() const;

protected:
    void checkRange(NSRange range) const;
    void splitAt(NSUInteger index);
    void coalesce();
    /// Applies fn to a copy of each run's attributes inside range.
    void modifyRange(NSRange range, const std::function<void(NSMutableDictionary*)>& fn);
    void replaceRange(NSRange range, const NSAttributedString* replacement);

    Strong<NSString> m_string = NSString::string();
    std::vector<Run> m_runs;
};

class NSMutableAttributedString : public NSAttributedString {
    OBJC_CLASS(NSMutableAttributedString)
public:
    NSMutableAttributedString() = default;
    static Strong<NSMutableAttributedString> make(NSStringArg string, const NSDictionary* attributes = nullptr);
    static Strong<NSMutableAttributedString> withAttributedString(const NSAttributedString* other);

    void addAttribute(NSStringArg name, NSObject* value, NSRange range);
    void addAttributes(const NSDictionary* attributes, NSRange range);
    /// Replaces every attribute in range.
    void setAttributes(const NSDictionary* attributes, NSRange range);
    void removeAttribute(NSStringArg name, NSRange range);
    /// New text takes the attributes of the character before it (or after, at 0).
    void replaceCharactersInRange(NSRange range, NSStringArg text);
    void replaceCharactersInRange(NSRange range, const NSAttributedString* text);
    void insertAttributedString(const NSAttributedString* text, NSUInteger index);
    void appendAttributedString(const NSAttributedString* text);
    void deleteCharactersInRange(NSRange range);
    void setAttributedString(const NSAttributedString* text);
    void beginEditing() {}
    void endEditing() {}
};
