#pragma once
// UILabel: text drawn with the deterministic metrics of UIFont.h and the
// layout of UIText.h.
//
// Defaults: system font 17, labelColor (dynamic), natural alignment (drawn
// left), one line, truncating tail, content mode redraw, no background.
//
// Text: setText: replaces any attributed text; setAttributedText: sets text
// to its string. Attributes an attributed text lacks come from the label
// (font, colour, alignment); setting the font, colour or alignment after an
// attributed text applies them to the whole text, as UIKit does.
//
// Measuring (sizeThatFits:, intrinsicContentSize, textRectForBounds:…):
// - a one-line label measures its whole text on one line, whatever width it
//   is offered (UIKit does the same);
// - otherwise the text wraps at the offered width (0 or less: no limit) and
//   stops at numberOfLines lines (0: no limit);
// - sizes are rounded up to the screen's pixel grid (LSCeilToScreenPixel);
//   empty text measures (0, 0). A 17-point "Hello" is 40 × 20.333….
// Drawing: lines laid out in the bounds width, vertically centred, lines
// that do not fit dropped, the last visible line truncated with "…" per the
// line break mode; a one-line label that adjusts its font size to fit the
// width shrinks the text down to minimumScaleFactor first. Highlighted
// labels draw in highlightedTextColor when it is set.
//
// Sent through the runtime: text, setText:, attributedText,
// setAttributedText:, font, setFont:, textColor, setTextColor:,
// setTextAlignment:, setNumberOfLines:, setLineBreakMode:, setHighlighted:,
// textRectForBounds:limitedToNumberOfLines:, drawTextInRect:, drawRect:,
// sizeThatFits:, intrinsicContentSize.

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIText.h"
#include "platform/uikit/UIView.h"

enum UIBaselineAdjustment : NSInteger {
    UIBaselineAdjustmentAlignBaselines = 0,
    UIBaselineAdjustmentAlignCenters = 1,
    UIBaselineAdjustmentNone = 2,
};

class UILabel : public UIView {
    OBJC_CLASS(UILabel)
public:
    UILabel() = default;

    // --- text
    NSString* text() const { return objc::send<NSString*>(this, SEL_("text")); }
    void setText(NSString* text) { objc::send<void>(this, SEL_("setText:"), text); }
    void setText(NSStringArg text) { setText(text.isNil() ? nullptr : NSStr(text.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setText(const Strong<S>& text) { setText(static_cast<NSString*>(text.get())); }
    /// The attributed text as set, or the plain text with the label's
    /// attributes; nil without text.
    Strong<NSAttributedString> attributedText() const {
        return objc::send<Strong<NSAttributedString>>(this, SEL_("attributedText"));
    }
    void setAttributedText(Arg<NSAttributedString> text) { objc::send<void>(this, SEL_("setAttributedText:"), text); }

    // --- style
    UIFont* font() const { return objc::send<UIFont*>(this, SEL_("font")); }
    /// Nil restores the default (system 17).
    void setFont(Arg<UIFont> font) { objc::send<void>(this, SEL_("setFont:"), font); }
    UIColor* textColor() const { return objc::send<UIColor*>(this, SEL_("textColor")); }
    /// Nil restores the default (labelColor).
    void setTextColor(Arg<UIColor> color) { objc::send<void>(this, SEL_("setTextColor:"), color); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment a) { objc::send<void>(this, SEL_("setTextAlignment:"), static_cast<NSInteger>(a)); }
    NSInteger numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(NSInteger n) { objc::send<void>(this, SEL_("setNumberOfLines:"), n); }
    NSLineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode m) { objc::send<void>(this, SEL_("setLineBreakMode:"), static_cast<NSInteger>(m)); }
    UIColor* shadowColor() const { return m_shadowColor.get(); }
    void setShadowColor(UIColor* c) { m_shadowColor = c; setNeedsDisplay(); }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize s) { m_shadowOffset = s; setNeedsDisplay(); }
    UIColor* highlightedTextColor() const { return m_highlightedTextColor.get(); }
    void setHighlightedTextColor(UIColor* c) { m_highlightedTextColor = c; setNeedsDisplay(); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h) { objc::send<void>(this, SEL_("setHighlighted:"), h); }
    bool isEnabled() const { return m_enabled; }
    /// Disabled labels draw at half opacity.
    void setEnabled(bool e) { m_enabled = e; setNeedsDisplay(); }
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool a) { m_adjustsFontSize = a; setNeedsDisplay(); }
    CGFloat minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(CGFloat f) { m_minimumScaleFactor = f; setNeedsDisplay(); }
    UIBaselineAdjustment baselineAdjustment() const { return m_baselineAdjustment; }
    void setBaselineAdjustment(UIBaselineAdjustment b) { m_baselineAdjustment = b; }
    /// The width at which intrinsicContentSize wraps a multi-line label (0: none).
    CGFloat preferredMaxLayoutWidth() const { return m_preferredMaxLayoutWidth; }
    void setPreferredMaxLayoutWidth(CGFloat w) { m_preferredMaxLayoutWidth = w; setNeedsLayout(); }

    // --- measuring and drawing
    CGRect textRectForBounds(const CGRect& bounds, NSInteger numberOfLines) const {
        return objc::send<CGRect>(this, SEL_("textRectForBounds:limitedToNumberOfLines:"), bounds, numberOfLines);
    }
    void drawTextInRect(const CGRect& rect) { objc::send<void>(this, SEL_("drawTextInRect:"), rect); }

    /// The text with every attribute the label supplies, fonts scaled by
    /// `fontScale`, coloured for the current state; nil without text.
    Strong<NSAttributedString> styledText(CGFloat fontScale = 1) const;
    /// The scale the text is drawn at in `width` (1 unless shrinking to fit).
    CGFloat fittingFontScale(CGFloat width) const;
    /// The layout drawn in `rect` (lines that fit, truncation, shrinking).
    LSTextLayout layoutForDrawing(const CGRect& rect) const;
    /// Measures the text for `size` under the rules above, unrounded.
    CGSize measuredSize(CGSize size, NSInteger numberOfLines) const;

private:
    friend struct UILabelImpl;

    Strong<NSString> m_text;
    Strong<NSAttributedString> m_attributedText;  // only when set as attributed
    Strong<UIFont> m_font;
    Strong<UIColor> m_textColor;
    Strong<UIColor> m_highlightedTextColor;
    Strong<UIColor> m_shadowColor;
    CGSize m_shadowOffset{0, -1};
    NSTextAlignment m_alignment = NSTextAlignmentNatural;
    NSInteger m_numberOfLines = 1;
    NSLineBreakMode m_lineBreakMode = NSLineBreakByTruncatingTail;
    bool m_highlighted = false;
    bool m_enabled = true;
    bool m_adjustsFontSize = false;
    CGFloat m_minimumScaleFactor = 0;
    UIBaselineAdjustment m_baselineAdjustment = UIBaselineAdjustmentAlignBaselines;
    CGFloat m_preferredMaxLayoutWidth = 0;

    /// Marks the text as changed: redraw and new intrinsic size.
    void textDidChange();
};
