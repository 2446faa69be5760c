#pragma once
// UIButtonConfiguration: the content and look of a configuration-based
// button (UIButton's configuration property).
//
// Styles and their colours when the base colours are not set (the tint is
// the button's tintColor):
//   plain   foreground tint, no background
//   tinted  foreground tint, background tint at alpha 0.15
//   gray    foreground tint, background systemGray5Color
//   filled  foreground white, background tint
// Corner styles: fixed uses cornerRadius; dynamic and medium 8, small 4,
// large 12, capsule half the button's height. Default content insets are
// (7, 12, 7, 12) (top, leading, bottom, trailing; leading is left), the
// image padding 0 and the title font system 17 unless titleFont is set.
//
// A button stores a copy; change it by setting it again (or in an update
// handler, which gets the button's own copy).

#include "platform/foundation/NSString.h"
#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIGeometry.h"
#include "platform/uikit/UIImage.h"

enum UIButtonConfigurationCornerStyle : NSInteger {
    UIButtonConfigurationCornerStyleFixed = -1,
    UIButtonConfigurationCornerStyleDynamic = 0,
    UIButtonConfigurationCornerStyleSmall = 1,
    UIButtonConfigurationCornerStyleMedium = 2,
    UIButtonConfigurationCornerStyleLarge = 3,
    UIButtonConfigurationCornerStyleCapsule = 4,
};

/// Where the image sits relative to the title.
enum NSDirectionalRectEdgeValue : NSUInteger {
    NSDirectionalRectEdgeNone = 0,
    NSDirectionalRectEdgeTop = 1 << 0,
    NSDirectionalRectEdgeLeading = 1 << 1,
    NSDirectionalRectEdgeBottom = 1 << 2,
    NSDirectionalRectEdgeTrailing = 1 << 3,
};

class UIButtonConfiguration : public NSObject {
    OBJC_CLASS(UIButtonConfiguration)
public:
    enum class Style { Plain, Tinted, Gray, Filled, Borderless };

    UIButtonConfiguration() = default;

    static Strong<UIButtonConfiguration> plainButtonConfiguration() { return make(Style::Plain); }
    static Strong<UIButtonConfiguration> tintedButtonConfiguration() { return make(Style::Tinted); }
    static Strong<UIButtonConfiguration> grayButtonConfiguration() { return make(Style::Gray); }
    static Strong<UIButtonConfiguration> filledButtonConfiguration() { return make(Style::Filled); }
    static Strong<UIButtonConfiguration> borderlessButtonConfiguration() { return make(Style::Borderless); }
    static Strong<UIButtonConfiguration> make(Style style);

    Strong<UIButtonConfiguration> clone() const;

    Style style() const { return m_style; }
    NSString* title() const { return m_title.get(); }
    void setTitle(NSStringArg t) { m_title = t.isNil() ? nullptr : NSStr(t.view()); }
    NSAttributedString* attributedTitle() const { return m_attributedTitle.get(); }
    void setAttributedTitle(NSAttributedString* t) { m_attributedTitle = t; }
    NSString* subtitle() const { return m_subtitle.get(); }
    void setSubtitle(NSStringArg t) { m_subtitle = t.isNil() ? nullptr : NSStr(t.view()); }
    UIImage* image() const { return m_image.get(); }
    void setImage(UIImage* i) { m_image = i; }
    UIColor* baseForegroundColor() const { return m_baseForeground.get(); }
    void setBaseForegroundColor(UIColor* c) { m_baseForeground = c; }
    UIColor* baseBackgroundColor() const { return m_baseBackground.get(); }
    void setBaseBackgroundColor(UIColor* c) { m_baseBackground = c; }
    /// Overrides the style's background colour (the background configuration's colour).
    UIColor* backgroundColor() const { return m_backgroundColor.get(); }
    void setBackgroundColor(UIColor* c) { m_backgroundColor = c; }
    UIButtonConfigurationCornerStyle cornerStyle() const { return m_cornerStyle; }
    void setCornerStyle(UIButtonConfigurationCornerStyle s) { m_cornerStyle = s; }
    /// The radius of the fixed corner style.
    CGFloat cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(CGFloat r) { m_cornerRadius = r; }
    /// Directional: left is leading, right trailing.
    UIEdgeInsets contentInsets() const { return m_contentInsets; }
    void setContentInsets(const UIEdgeInsets& i) { m_contentInsets = i; }
    CGFloat imagePadding() const { return m_imagePadding; }
    void setImagePadding(CGFloat p) { m_imagePadding = p; }
    CGFloat titlePadding() const { return m_titlePadding; }
    void setTitlePadding(CGFloat p) { m_titlePadding = p; }
    NSDirectionalRectEdgeValue imagePlacement() const { return m_imagePlacement; }
    void setImagePlacement(NSDirectionalRectEdgeValue e) { m_imagePlacement = e; }
    UIFont* titleFont() const { return m_titleFont.get(); }
    void setTitleFont(UIFont* f) { m_titleFont = f; }
    bool showsActivityIndicator() const { return m_showsActivityIndicator; }
    void setShowsActivityIndicator(bool s) { m_showsActivityIndicator = s; }

    /// The colours for a button of tint `tint`.
    Strong<UIColor> resolvedForegroundColor(UIColor* tint) const;
    /// Null when the style has no background.
    Strong<UIColor> resolvedBackgroundColor(UIColor* tint) const;
    CGFloat resolvedCornerRadius(CGSize buttonSize) const;

private:
    Style m_style = Style::Plain;
    Strong<NSString> m_title;
    Strong<NSAttributedString> m_attributedTitle;
    Strong<NSString> m_subtitle;
    Strong<UIImage> m_image;
    Strong<UIColor> m_baseForeground;
    Strong<UIColor> m_baseBackground;
    Strong<UIColor> m_backgroundColor;
    UIButtonConfigurationCornerStyle m_cornerStyle = UIButtonConfigurationCornerStyleDynamic;
    CGFloat m_cornerRadius = 0;
    UIEdgeInsets m_contentInsets{7, 12, 7, 12};
    CGFloat m_imagePadding = 0;
    CGFloat m_titlePadding = 0;
    NSDirectionalRectEdgeValue m_imagePlacement = NSDirectionalRectEdgeLeading;
    Strong<UIFont> m_titleFont;
    bool m_showsActivityIndicator = false;
};
