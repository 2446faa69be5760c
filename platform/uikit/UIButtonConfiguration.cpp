/*
 * Builds and duplicates button configurations and works out their final colours and corner radius.
 * Explicitly set values win over the style's own, and the caller's tint fills in where the style
 * depends on it. The resolving methods only read the stored fields, so they can be called again
 * whenever the tint or size changes.
 */
#include "platform/uikit/UIButtonConfiguration.h"

namespace {
Strong<NSObject> Configuration_copy(UIButtonConfiguration* self, SEL) { return self->clone(); }
} // namespace

OBJC_CLASS_IMPL(UIButtonConfiguration, NSObject) {
    // Makes a "copy" message sent through the runtime end up in clone().
    objc::class_addMethod(cls, SEL_("copy"), &Configuration_copy);
}

Strong<UIButtonConfiguration> UIButtonConfiguration::make(Style style) {
    auto c = objc::make<UIButtonConfiguration>();
    c->m_style = style;
    if (style == Style::Borderless) c->m_contentInsets = UIEdgeInsetsZero;
    return c;
}

// Fields are copied one by one onto a default object, so a field added to the class must be added
// here too, or copies silently keep its default.
Strong<UIButtonConfiguration> UIButtonConfiguration::clone() const {
    auto c = objc::make<UIButtonConfiguration>();
    c->m_style = m_style;
    c->m_title = m_title;
    c->m_attributedTitle = m_attributedTitle;
    c->m_subtitle = m_subtitle;
    c->m_image = m_image;
    c->m_baseForeground = m_baseForeground;
    c->m_baseBackground = m_baseBackground;
    c->m_backgroundColor = m_backgroundColor;
    c->m_cornerStyle = m_cornerStyle;
    c->m_cornerRadius = m_cornerRadius;
    c->m_contentInsets = m_contentInsets;
    c->m_imagePadding = m_imagePadding;
    c->m_titlePadding = m_titlePadding;
    c->m_imagePlacement = m_imagePlacement;
    c->m_titleFont = m_titleFont;
    c->m_showsActivityIndicator = m_showsActivityIndicator;
    return c;
}

Strong<UIColor> UIButtonConfiguration::resolvedForegroundColor(UIColor* tint) const {
    if (m_baseForeground) return m_baseForeground;
    if (m_style == Style::Filled) return Strong<UIColor>(UIColor::whiteColor());
    return Strong<UIColor>(tint ? tint : UIColor::tintColor());
}

Strong<UIColor> UIButtonConfiguration::resolvedBackgroundColor(UIColor* tint) const {
    // An explicit colour wins for every style, even plain and borderless.
    if (m_backgroundColor) return m_backgroundColor;
    UIColor* base = m_baseBackground ? m_baseBackground.get() : (tint ? tint : UIColor::tintColor());
    switch (m_style) {
    case Style::Plain:
    // Returns the base colour as set, not `base`, so the tint never becomes a background here and
    // the result is null when none was set.
    case Style::Borderless: return m_baseBackground;
    case Style::Tinted: return base->colorWithAlphaComponent(0.15);
    case Style::Gray: return m_baseBackground ? m_baseBackground : Strong<UIColor>(UIColor::systemGray5Color());
    case Style::Filled: return Strong<UIColor>(base);
    }
    return nullptr;
}

CGFloat UIButtonConfiguration::resolvedCornerRadius(CGSize size) const {
    switch (m_cornerStyle) {
    case UIButtonConfigurationCornerStyleFixed: return m_cornerRadius;
    case UIButtonConfigurationCornerStyleSmall: return 4;
    case UIButtonConfigurationCornerStyleLarge: return 12;
    // A button 30 points high gets a radius of 15; the width plays no part.
    case UIButtonConfigurationCornerStyleCapsule: return size.height / 2;
    case UIButtonConfigurationCornerStyleDynamic:
    case UIButtonConfigurationCornerStyleMedium: return 8;
    }
    return 8;
}
