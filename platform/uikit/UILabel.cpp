/*
 * Styles, measures and draws a label's text. Setters store a property and ask for a redraw; those
 * that can change the size go through textDidChange, which also invalidates the intrinsic size.
 * styledText merges the text with the label's properties into one attributed string, and both
 * measuredSize and layoutForDrawing start from it, so measuring and drawing agree on the
 * attributes. Drawing runs from drawRect: through drawTextInRect: to layoutForDrawing, which may
 * shrink the font or cut lines to fit.
 */
#include "platform/uikit/UILabel.h"

#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScreen.h"

#include <limits>

struct UILabelImpl {
    static void UILabel_setupClass(Class cls);

static UIFont* defaultLabelFont() {
    // The leaked reference keeps this one font alive for good, so the plain pointer handed out
    // stays valid.
    static UIFont* s_font = UIFont::systemFontOfSize(17).leak();
    return s_font;
}

static constexpr CGFloat kInfinity = std::numeric_limits<CGFloat>::infinity();

static Strong<UIView> Label_initWithFrame(UILabel* self, SEL, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, UILabel::class_(), SEL_("initWithFrame:"), frame);
    if (!v) return v;
    self->m_userInteractionEnabled = false;
    // A size change then draws the text afresh instead of stretching the old bitmap.
    self->setContentMode(UIViewContentModeRedraw);
    // Gives the layer's bitmap the screen's pixel density, so the text is sharp.
    self->layer()->setContentsScale(UIScreen::mainScreen()->scale());
    self->layer()->setNeedsDisplay();
    return v;
}

static NSString* Label_text(UILabel* self, SEL) { return self->m_text.get(); }
static void Label_setText(UILabel* self, SEL, NSString* text) {
    // Holds a copy, so a later change to a mutable string passed in does not reach the label.
    self->m_text = text ? objc::as<NSString>(text->copy()) : nullptr;
    // Must go, as styledText prefers attributed text and would go on showing the old one.
    self->m_attributedText = nullptr;
    self->textDidChange();
}
static Strong<NSAttributedString> Label_attributedText(UILabel* self, SEL) {
    if (self->m_attributedText) return self->m_attributedText;
    if (!self->m_text) return nullptr;
    // Plain text is answered with the label's font, colour and alignment applied. Empty plain text
    // gives null, as styledText does.
    return self->styledText(1);
}
static void Label_setAttributedText(UILabel* self, SEL, NSAttributedString* text) {
    if (!text) {
        self->m_attributedText = nullptr;
        self->m_text = nullptr;
    } else {
        self->m_attributedText = NSMutableAttributedString::withAttributedString(text);
        // Keeps the plain text in step, so the text getter answers for attributed text too.
        self->m_text = NSStr(text->string() ? text->string()->view() : std::string_view());
    }
    self->textDidChange();
}

/// Applies one attribute to the whole attributed text, if there is one.
static void applyToAttributed(UILabel* self, const char* name, NSObject* value) {
    if (!self->m_attributedText || !value) return;
    // Changes a copy, because the attributedText getter hands out the stored object and a caller
    // may still hold it.
    auto copy = NSMutableAttributedString::withAttributedString(self->m_attributedText.get());
    copy->addAttribute(name, value, NSMakeRange(0, copy->length()));
    self->m_attributedText = copy;
}

static UIFont* Label_font(UILabel* self, SEL) { return self->m_font ? self->m_font.get() : defaultLabelFont(); }
static void Label_setFont(UILabel* self, SEL, UIFont* font) {
    self->m_font = font;
    // Reads the font back after storing it, so a null argument puts the default font on the whole
    // text. Fonts of single runs are overwritten.
    applyToAttributed(self, NSFontAttributeName, self->font());
    self->textDidChange();
}
static UIColor* Label_textColor(UILabel* self, SEL) { return self->m_textColor ? self->m_textColor.get() : UIColor::labelColor(); }
static void Label_setTextColor(UILabel* self, SEL, UIColor* color) {
    self->m_textColor = color;
    applyToAttributed(self, NSForegroundColorAttributeName, self->textColor());
    // A colour does not change the size, so the intrinsic size stays valid.
    self->setNeedsDisplay();
}
static void Label_setTextAlignment(UILabel* self, SEL, NSInteger alignment) {
    self->m_alignment = static_cast<NSTextAlignment>(alignment);
    // Plain text needs nothing here, as styledText reads m_alignment each time.
    if (self->m_attributedText) {
        auto para = NSMutableParagraphStyle::make();
        para->setAlignment(self->m_alignment);
        applyToAttributed(self, NSParagraphStyleAttributeName, para.get());
    }
    self->setNeedsDisplay();
}
static void Label_setNumberOfLines(UILabel* self, SEL, NSInteger n) {
    self->m_numberOfLines = n;
    self->textDidChange();
}
static void Label_setLineBreakMode(UILabel* self, SEL, NSInteger mode) {
    self->m_lineBreakMode = static_cast<NSLineBreakMode>(mode);
    self->textDidChange();
}
static void Label_setHighlighted(UILabel* self, SEL, bool h) {
    if (self->m_highlighted == h) return;
    self->m_highlighted = h;
    self->setNeedsDisplay();
}

static CGRect Label_textRectForBounds(UILabel* self, SEL, CGRect bounds, NSInteger lines) {
    CGSize s = self->measuredSize(bounds.size, lines);
    // The width is capped at the bounds, the height is not: text 100.2 wide in bounds of 100
    // answers 100.
    return CGRect{bounds.origin, {std::min(LSCeilToScreenPixel(s.width), bounds.size.width), LSCeilToScreenPixel(s.height)}};
}

static void Label_drawTextInRect(UILabel* self, SEL, CGRect rect) {
    CGContextRef ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    LSTextLayout layout = self->layoutForDrawing(rect);
    if (layout.lines.empty()) return;
    // Centres the text vertically: 30 points of text in a 40-point rect start 5 points down.
    // Taller text gives a negative offset and sticks out equally above and below.
    CGFloat y = rect.origin.y + (rect.size.height - layout.size.height) / 2;
    // Saving and restoring the state keeps the half opacity of a disabled label out of later
    // drawing.
    CGContextSaveGState(ctx);
    if (!self->m_enabled) CGContextSetAlpha(ctx, 0.5);
    LSDrawTextLayout(ctx, layout, CGPoint{rect.origin.x, y}, rect.size.width);
    CGContextRestoreGState(ctx);
}

static void Label_drawRect(UILabel* self, SEL, CGRect) { self->drawTextInRect(self->bounds()); }

static CGSize Label_sizeThatFits(UILabel* self, SEL, CGSize size) {
    CGSize s = self->measuredSize(size, self->m_numberOfLines);
    // Rounded up, as a frame a fraction too narrow could truncate the text it was measured for.
    return {LSCeilToScreenPixel(s.width), LSCeilToScreenPixel(s.height)};
}

static CGSize Label_intrinsicContentSize(UILabel* self, SEL) {
    // Without a preferred width the text is measured with no width limit.
    CGFloat w = self->m_preferredMaxLayoutWidth > 0 ? self->m_preferredMaxLayoutWidth : kInfinity;
    CGSize s = self->measuredSize({w, kInfinity}, self->m_numberOfLines);
    return {LSCeilToScreenPixel(s.width), LSCeilToScreenPixel(s.height)};
}

static void Label_traitCollectionDidChange(UILabel* self, SEL, UITraitCollection* previous) {
    objc::sendSuper<void>(self, UILabel::class_(), SEL_("traitCollectionDidChange:"), previous);
    // Dynamic colours may resolve differently under the new traits.
    self->setNeedsDisplay();
}

};

// Makes the functions above answer the label's selectors; a new one has no effect at run time
// until it is added here. The ivars at the end are found by these names, whatever the members are
// called.
OBJC_CLASS_IMPL_WITH(UILabel, UIView, UILabelImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Label_initWithFrame);
    objc::class_addMethod(cls, SEL_("text"), &Label_text);
    objc::class_addMethod(cls, SEL_("setText:"), &Label_setText);
    objc::class_addMethod(cls, SEL_("attributedText"), &Label_attributedText);
    objc::class_addMethod(cls, SEL_("setAttributedText:"), &Label_setAttributedText);
    objc::class_addMethod(cls, SEL_("font"), &Label_font);
    objc::class_addMethod(cls, SEL_("setFont:"), &Label_setFont);
    objc::class_addMethod(cls, SEL_("textColor"), &Label_textColor);
    objc::class_addMethod(cls, SEL_("setTextColor:"), &Label_setTextColor);
    objc::class_addMethod(cls, SEL_("setTextAlignment:"), &Label_setTextAlignment);
    objc::class_addMethod(cls, SEL_("setNumberOfLines:"), &Label_setNumberOfLines);
    objc::class_addMethod(cls, SEL_("setLineBreakMode:"), &Label_setLineBreakMode);
    objc::class_addMethod(cls, SEL_("setHighlighted:"), &Label_setHighlighted);
    objc::class_addMethod(cls, SEL_("textRectForBounds:limitedToNumberOfLines:"), &Label_textRectForBounds);
    objc::class_addMethod(cls, SEL_("drawTextInRect:"), &Label_drawTextInRect);
    objc::class_addMethod(cls, SEL_("drawRect:"), &Label_drawRect);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Label_sizeThatFits);
    objc::class_addMethod(cls, SEL_("intrinsicContentSize"), &Label_intrinsicContentSize);
    objc::class_addMethod(cls, SEL_("traitCollectionDidChange:"), &Label_traitCollectionDidChange);
    objc::class_addIvar(cls, "_textColor", &UILabel::m_textColor);
    objc::class_addIvar(cls, "_font", &UILabel::m_font);
    objc::class_addIvar(cls, "_numberOfLines", &UILabel::m_numberOfLines);
}

void UILabel::textDidChange() {
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

// Builds the string to lay out, or null when there is no text. Attributed text wins over plain
// text, and every font size is multiplied by fontScale.
Strong<NSAttributedString> UILabel::styledText(CGFloat fontScale) const {
    bool hasAttributed = m_attributedText && m_attributedText->length() > 0;
    if (!hasAttributed && (!m_text || m_text->length() == 0)) return nullptr;

    UIColor* color = textColor();
    if (m_highlighted && m_highlightedTextColor) color = m_highlightedTextColor.get();
    auto para = NSMutableParagraphStyle::make();
    para->setAlignment(m_alignment == NSTextAlignmentNatural ? NSTextAlignmentLeft : m_alignment);
    // The label-wide attributes. They cover plain text completely, but only fill gaps in
    // attributed text.
    auto base = NSMutableDictionary::dictionary();
    base->setObject(font(), NSFontAttributeName);
    base->setObject(color, NSForegroundColorAttributeName);
    base->setObject(para.get(), NSParagraphStyleAttributeName);
    if (m_shadowColor) {
        auto shadow = objc::make<NSShadow>();
        shadow->setShadowColor(m_shadowColor.get());
        shadow->setShadowOffset(m_shadowOffset);
        base->setObject(shadow.get(), NSShadowAttributeName);
    }

    Strong<NSMutableAttributedString> out;
    if (!hasAttributed) {
        out = NSMutableAttributedString::make(m_text.get(), base.get());
    } else {
        out = NSMutableAttributedString::withAttributedString(m_attributedText.get());
        // Fill in what each run lacks; collected first, as adding splits runs.
        std::vector<std::pair<NSRange, Strong<NSMutableDictionary>>> missing;
        out->enumerateAttributes(NSMakeRange(0, out->length()), [&](NSDictionary* attrs, NSRange range, bool*) {
            auto add = NSMutableDictionary::dictionary();
            Strong<NSArray> keys = base->allKeys();
            for (const Strong<NSObject>& key : *keys) {
                // A run that has just a font keeps it and gains the colour, the paragraph style
                // and any shadow.
                if (!attrs || !attrs->objectForKey(key.get())) add->setObject(base->objectForKey(key.get()), key.get());
            }
            if (add->count()) missing.emplace_back(range, add);
        });
        for (auto& [range, attrs] : missing) out->addAttributes(attrs.get(), range);
        // Comes after the filling and overrides the runs' own colours, so a highlighted label has
        // one text colour.
        if (m_highlighted && m_highlightedTextColor)
            out->addAttribute(NSForegroundColorAttributeName, m_highlightedTextColor.get(), NSMakeRange(0, out->length()));
    }
    if (fontScale != 1) {
        // Each run is scaled from its own size, which keeps the proportions: at 0.8, runs of 20
        // and 10 points become 16 and 8.
        std::vector<std::pair<NSRange, Strong<UIFont>>> fonts;
        out->enumerateAttribute(NSFontAttributeName, NSMakeRange(0, out->length()), [&](NSObject* value, NSRange range, bool*) {
            if (auto* f = dynamic_cast<UIFont*>(value)) fonts.emplace_back(range, f->fontWithSize(f->pointSize() * fontScale));
        });
        for (auto& [range, f] : fonts) out->addAttribute(NSFontAttributeName, f.get(), range);
    }
    return out;
}

// Size of the text before rounding to pixels. The height passed in is not used. A single line
// ignores the width too and gives its natural width, which fittingFontScale relies on. For other
// line counts, a width of zero or less means no limit.
CGSize UILabel::measuredSize(CGSize size, NSInteger numberOfLines) const {
    Strong<NSAttributedString> text = styledText(1);
    if (!text) return {0, 0};
    LSTextLayoutOptions o;
    o.maxLines = numberOfLines;
    o.lineBreakMode = m_lineBreakMode;
    if (numberOfLines == 1) {
        o.wrap = false;
    } else {
        o.wrap = true;
        o.maxWidth = size.width > 0 ? size.width : UILabelImpl::kInfinity;
    }
    return LSLayoutText(text.get(), o).size;
}

// Scale that makes a single line fit the width, not below the minimum factor. A natural width of
// 200 in 150 gives just under 0.75; in 80 it would be 0.4, so a minimum of 0.5 wins and the line
// is still too wide.
CGFloat UILabel::fittingFontScale(CGFloat width) const {
    if (!m_adjustsFontSize || m_numberOfLines != 1 || m_minimumScaleFactor <= 0 || m_minimumScaleFactor >= 1) return 1;
    CGFloat natural = measuredSize({UILabelImpl::kInfinity, UILabelImpl::kInfinity}, 1).width;
    // Text that fits is never enlarged, and the second test guards the division. The factor just
    // below 1 in the result keeps rounding from making the scaled line a hair too wide.
    if (natural <= width || natural <= 0) return 1;
    // Advances are proportional to the point size, so the ratio fits exactly.
    return std::max(m_minimumScaleFactor, width / natural * (1 - 1e-9));
}

// Lays the text out for a rect, in a second pass if the first is too tall.
LSTextLayout UILabel::layoutForDrawing(const CGRect& rect) const {
    Strong<NSAttributedString> text = styledText(fittingFontScale(rect.size.width));
    if (!text) return {};
    LSTextLayoutOptions o;
    o.maxWidth = rect.size.width;
    o.maxLines = m_numberOfLines;
    o.wrap = m_numberOfLines != 1;
    o.lineBreakMode = m_lineBreakMode;
    o.truncateLastLine = true;
    LSTextLayout layout = LSLayoutText(text.get(), o);
    // The first pass is limited by the line count alone. Five lines of 20 points in a height of 50
    // end at 20, 40 and 60, so two fit, and the second pass puts the truncation on the second
    // line. The 0.01 absorbs rounding, so a frame of exactly the measured height loses no line.
    if (layout.lines.size() > 1 && layout.size.height > rect.size.height + 0.01) {
        NSInteger fit = 0;
        for (const LSTextLine& line : layout.lines) {
            if (line.y + line.height > rect.size.height + 0.01) break;
            ++fit;
        }
        // At least one line stays, even in a rect lower than a line.
        o.maxLines = std::max<NSInteger>(1, fit);
        layout = LSLayoutText(text.get(), o);
    }
    return layout;
}
