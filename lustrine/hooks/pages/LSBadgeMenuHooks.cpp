// Hooks of the small views around the lists and bars: the tips buttons, the
// long-press menu and the "+" menu items, the unread badges and the tab bar
// items take the theme's images and text colours. Nothing here is undone
// when the theme goes: the host draws its own look again the next time it
// configures the view.

#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/core/LSSettings.h"
#include "lustrine/core/LSThemeConfig.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "lustrine/hooks/loader/LSTabBannerHelpers.h"
#include "lustrine/hooks/loader/LSThemingGate.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"

#include <algorithm>

namespace {

bool themed() { return LSStartupReady() && LSThemingActive(); }

LSThemeConfig* activeConfig() { return LSThemeResourceStore::shared()->activeConfig(); }

/// What a host getter answers, as a view; nil when the view does not answer
/// it or answers something else. Never raises.
template <class V = UIView>
V* hostMember(UIView* view, SEL getter) {
    if (!view || !objc::respondsToSelector(view, getter)) return nullptr;
    try {
        return objc::as<V>(objc::send<NSObject*>(view, getter));
    } catch (const NSException&) {
        return nullptr;
    }
}

/// The text of a badge's label; empty for a badge without one.
std::string badgeText(UIView* badge) {
    UILabel* label = hostMember<UILabel>(badge, SEL_("badgeLabel"));
    NSString* text = label ? label->text() : nullptr;
    return text ? std::string(text->view()) : std::string();
}

void setBadgeImage(UIView* badge, UIImage* image) {
    Strong<UIImage> original = image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    objc::send<void>(badge, SEL_("setImage:"), original.get());
}

void setBadgeFill(UIView* badge, UIColor* fill) { objc::send<void>(badge, SEL_("setBgColor:"), fill); }

void redrawBadge(UIView* badge, CGFloat diameter, BOOL stretch) {
    objc::msg<void(CGFloat, BOOL)>(badge, SEL_("setRedDotImageWithDiameter:shouldStretch:"), diameter, stretch);
}

CGFloat longerSide(const UIView* view) { return std::max(view->frame().size.width, view->frame().size.height); }

/// The shape of a badge after the host drew it: the theme's picture for the
/// shape (`alias`), else the theme's fill, redrawn at the badge's size; and
/// the theme's text colour on its label either way.
void skinBadgeShape(UIView* badge, LSNameArg alias, BOOL stretch, bool fitPicture) {
    LSThemeConfig* config = activeConfig();
    if (Strong<UIImage> picture = LSThemeImageForAlias(alias)) {
        setBadgeImage(badge, picture.get());
        if (fitPicture && objc::respondsToSelector(badge, SEL_("setContentMode:"))) badge->setContentMode(UIViewContentModeScaleAspectFit);
    } else if (config) {
        if (Strong<UIColor> fill = LSColorForAppearance(config->badgeColor(), config->badgeColorDark())) {
            setBadgeFill(badge, fill.get());
            if (const CGFloat side = longerSide(badge); side > 0) redrawBadge(badge, side, stretch);
        }
    }
    if (!config) return;
    Strong<UIColor> text = LSColorForAppearance(config->badgeTextColor(), config->badgeTextColorDark());
    UILabel* label = hostMember<UILabel>(badge, SEL_("badgeLabel"));
    if (text && label) label->setTextColor(text.get());
}

/// Dot badges are at most this many points on each side.
constexpr CGFloat kDotBadgeSide = 15;

} // namespace

// --- TipsButton

void LSHookTipsButton_layoutSubviews(UIView* self, SEL cmd) {
    orig_TipsButton_layoutSubviews(self, cmd);
    if (!themed()) return;
    Strong<UIImage> background = LSThemeResourceStore::shared()->imageForHostImageName("tips_7010bg_cb");
    if (!background) return;
    const std::vector<Strong<UIView>> children = self->subviews();
    for (const Strong<UIView>& child : children) {
        auto* button = objc::as<UIButton>(child.get());
        if (!button) continue;
        // Set only where it differs: a new picture lays the button out again.
        for (const UIControlState state : {UIControlStateNormal, UIControlStateHighlighted}) {
            if (button->backgroundImageForState(state) != background.get()) button->setBackgroundImage(background.get(), state);
        }
    }
}

// --- MenuItem

void LSHookMenuItem_updateWithItem(UIView* self, SEL cmd, id item) {
    orig_MenuItem_updateWithItem(self, cmd, item);
    if (!themed()) return;
    LSThemeConfig* config = activeConfig();
    UILabel* label = hostMember<UILabel>(self, SEL_("textLabel"));
    if (!config || !label) return;
    if (Strong<UIColor> colour = LSColorForAppearance(config->menuTextColor(), config->menuTextColorDark())) label->setTextColor(colour.get());
}

// --- PlusMenu

void LSHookPlusMenu_layoutSubviews(UIView* self, SEL cmd) {
    orig_PlusMenu_layoutSubviews(self, cmd);
    if (!themed()) return;
    LSThemeConfig* config = activeConfig();
    auto* button = objc::as<UIButton>(self);
    if (!config || !button) return;
    Strong<UIColor> colour = LSColorForAppearance(config->plusMenuTextColor(), config->plusMenuTextColorDark());
    if (!colour) return;
    // A button lays itself out again when a title colour changes, so the
    // colour is set only where it differs: setting it on every pass would
    // never let the layout end.
    for (const UIControlState state : {UIControlStateNormal, UIControlStateHighlighted}) {
        UIColor* current = button->titleColorForState(state);
        if (!current || !current->equals(colour.get())) button->setTitleColor(colour.get(), state);
    }
}

// --- Badge

void LSHookBadge_setRedDotImageWithDiameter_shouldStretch(UIView* self, SEL cmd, CGFloat diameter, BOOL stretch) {
    if (themed() && diameter <= kDotBadgeSide && !stretch) {
        if (Strong<UIImage> dot = LSThemeImageForAlias("badge_dot")) {
            setBadgeImage(self, dot.get());
            return;
        }
    }
    orig_Badge_setRedDotImageWithDiameter_shouldStretch(self, cmd, diameter, stretch);
}

void LSHookBadge_layoutSubviews(UIView* self, SEL cmd) {
    orig_Badge_layoutSubviews(self, cmd);
    if (!themed() || !badgeText(self).empty()) return;
    const CGSize size = self->frame().size;
    if (size.width <= 0 || size.height <= 0 || size.width > kDotBadgeSide || size.height > kDotBadgeSide) return;
    if (Strong<UIImage> dot = LSThemeImageForAlias("badge_dot")) {
        setBadgeImage(self, dot.get());
        return;
    }
    LSThemeConfig* config = activeConfig();
    if (!config) return;
    Strong<UIColor> fill = LSColorForAppearance(config->badgeDotColor(), config->badgeDotColorDark());
    if (!fill) fill = LSColorForAppearance(config->badgeColor(), config->badgeColorDark());
    if (!fill) return;
    // A dot already in the theme's fill is not drawn again on every pass.
    auto* current = hostMember<UIColor>(self, SEL_("bgColor"));
    if (current && current->equals(fill.get())) return;
    setBadgeFill(self, fill.get());
    redrawBadge(self, std::max(size.width, size.height), NO);
}

void LSHookBadge_innerSetBadgeShape(UIView* self, SEL cmd) {
    orig_Badge_innerSetBadgeShape(self, cmd);
    if (themed()) skinBadgeShape(self, "badge_num", YES, true);
}

void LSHookBadge_innerSetCircleShape(UIView* self, SEL cmd) {
    orig_Badge_innerSetCircleShape(self, cmd);
    if (themed()) skinBadgeShape(self, "badge_dot", NO, false);
}

// --- MMTabBarItemView

namespace {

/// The theme's icon for the item at its place in the bar, or nil.
Strong<UIImage> tabIcon(UIView* item, bool selected) {
    NSString* alias = LSTabItemIndex(item, selected);
    return alias ? LSThemeImageForAlias(alias) : nullptr;
}

void showOriginal(UIImageView* view, UIImage* image) {
    Strong<UIImage> original = image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    view->setImage(original.get());
}

} // namespace

void LSHookMMTabBarItemView_setSelected(UIView* self, SEL cmd, BOOL selected) {
    orig_MMTabBarItemView_setSelected(self, cmd, selected);
    if (!themed() || !LSSettings::shared()->themeTabBarEnabled()) return;
    Strong<UIImage> icon = tabIcon(self, selected);
    if (!icon) return;
    auto* imageView = hostMember<UIImageView>(self, SEL_("imageView"));
    if (imageView) showOriginal(imageView, icon.get());
    LSThemeConfig* config = activeConfig();
    if (!config) return;
    Strong<UIColor> colour = selected ? LSColorForAppearance(config->tabbarSelColor(), config->tabbarSelColorDark())
                                      : LSColorForAppearance(config->tabbarNorColor(), config->tabbarNorColorDark());
    if (!colour) return;
    // With tab colours the icon is drawn as a template in the colour of its
    // state, the title in the same colour.
    UIView* iconView = hostMember(self, SEL_("imageView"));
    if (iconView && objc::respondsToSelector(iconView, SEL_("setTintColor:"))) {
        if (auto* picture = objc::as<UIImageView>(iconView); picture && picture->image()) {
            Strong<UIImage> templated = picture->image()->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
            picture->setImage(templated.get());
        }
        iconView->setTintColor(colour.get());
    }
    if (UILabel* title = hostMember<UILabel>(self, SEL_("textLabel"))) title->setTextColor(colour.get());
}

void LSHookMMTabBarItemView_layoutSubviews(UIView* self, SEL cmd) {
    orig_MMTabBarItemView_layoutSubviews(self, cmd);
    if (!themed()) return;
    if (LSSettings::shared()->themeTabBarEnabled()) {
        bool selected = false;
        if (objc::respondsToSelector(self, SEL_("isSelected"))) {
            try {
                selected = objc::send<bool>(self, SEL_("isSelected"));
            } catch (const NSException&) {
                selected = false;
            }
        }
        auto* imageView = hostMember<UIImageView>(self, SEL_("imageView"));
        if (Strong<UIImage> icon = tabIcon(self, selected); icon && imageView) showOriginal(imageView, icon.get());
    }
    // The theme's title, size and offset hold whether or not it draws the icons.
    LSThemeConfig* config = activeConfig();
    if (!config) return;
    if (config->tabbarHideTitle()) {
        if (UILabel* title = hostMember<UILabel>(self, SEL_("textLabel"))) title->setHidden(true);
    }
    UIView* icon = hostMember(self, SEL_("imageView"));
    if (!icon) icon = hostMember(self, SEL_("customIconView"));
    if (!icon) return;
    NSString* sizeText = config->tabbarSize();
    const double side = sizeText && !sizeText->view().empty() ? sizeText->doubleValue() : 0;
    if (side > 0) {
        const CGPoint centre = icon->center();
        const CGRect b = icon->bounds();
        icon->setBounds(CGRectMake(b.origin.x, b.origin.y, side, side));
        icon->setCenter(centre);
    }
    // The host places the icon again on every pass, so the shift is made
    // from where the host put it and two passes leave it in one place.
    if (config->tabbarTopEnabled()) {
        const CGPoint centre = icon->center();
        icon->setCenter(CGPointMake(centre.x, centre.y + CGFloat(config->tabbarTopOffset())));
    }
}
