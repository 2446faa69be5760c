#pragma once
// The navigation bar: a stack of navigation items, drawn with the bar's
// appearance, and the legacy bar properties.
//
// Subviews, as UIKit builds them (callers look for these class names):
//   _UIBarBackground            behind everything; reaches up under the status
//     UIImageView                 bar. The background image (hidden without one),
//     UIVisualEffectView          the blur (hidden without an effect),
//     UIImageView                 the shadow line under the bar (hidden without one).
//   _UINavigationBarContentView fills the bar:
//     _UIButtonBarStackView       left: the back button (a _UIButtonBarButton)
//                                 and the left items,
//     UILabel / the title view    centred,
//     _UIButtonBarStackView       right: the right items (the first outermost).
// An item with a custom view shows that view in its stack; other items show
// a _UIButtonBarButton (a UIControl holding a UILabel or a UIImageView) that
// sends the item's action when tapped.
//
// What draws: the top item's standardAppearance, else the bar's
// standardAppearance when one was set, else the legacy properties
// (background image for the default metrics, bar tint colour, translucent
// blur, shadow image). The bar is never "at the scroll edge" here, so the
// scroll-edge appearances are stored and answered but not drawn.
//
// layoutSubviews is the bar's own runtime method; host subclasses hook it.

#include "platform/foundation/NSDictionary.h"
#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <map>


/// Height of the content of navigation bars (and of tab bar buttons).
inline constexpr CGFloat kLSBarContentHeight = 44;
/// The back button's title when the page below's own would leave the bar's
/// title too little room (the system's "Back" in the app's language).
inline constexpr const char* kLSGenericBackTitle = "返回";

enum UIBarStyle : NSInteger { UIBarStyleDefault = 0, UIBarStyleBlack = 1 };
enum UIBarMetrics : NSInteger {
    UIBarMetricsDefault = 0,
    UIBarMetricsCompact = 1,
    UIBarMetricsDefaultPrompt = 101,
    UIBarMetricsCompactPrompt = 102,
};
enum UIBarPosition : NSInteger { UIBarPositionAny = 0, UIBarPositionBottom = 1, UIBarPositionTop = 2, UIBarPositionTopAttached = 3 };

/// The background of navigation bars, tab bars and toolbars.
class _UIBarBackground : public UIView {
    OBJC_CLASS(_UIBarBackground)
public:
    _UIBarBackground() = default;
    /// Builds the three layers (image, effect, shadow) once.
    void build();
    /// Shows `appearance`'s background; `shadowAtTop` for tab bars.
    void apply(UIColor* color, NSObject* effect, UIImage* image, UIViewContentMode imageMode, Arg<UIColor> shadowColor,
               UIImage* shadowImage, bool shadowAtTop);
    /// The three layers, nil until build.
    UIImageView* imageView() const { return m_imageView.get(); }
    UIView* effectView() const { return m_effectView.get(); }
    UIImageView* shadowView() const { return m_shadowView.get(); }

private:
    Strong<UIImageView> m_imageView;
    Strong<UIView> m_effectView;
    Strong<UIImageView> m_shadowView;
};

class UINavigationBar : public UIView {
    OBJC_CLASS(UINavigationBar)
public:
    UINavigationBar() = default;

    // --- items
    Strong<NSArray> items() const { return objc::send<Strong<NSArray>>(this, SEL_("items")); }
    void setItems(NSArray* items, bool animated) { objc::send<void>(this, SEL_("setItems:animated:"), items, animated); }
    UINavigationItem* topItem() const { return objc::send<UINavigationItem*>(this, SEL_("topItem")); }
    UINavigationItem* backItem() const { return objc::send<UINavigationItem*>(this, SEL_("backItem")); }
    void pushNavigationItem(UINavigationItem* item, bool animated) {
        objc::send<void>(this, SEL_("pushNavigationItem:animated:"), item, animated);
    }
    Strong<UINavigationItem> popNavigationItemAnimated(bool animated) {
        return objc::send<Strong<UINavigationItem>>(this, SEL_("popNavigationItemAnimated:"), animated);
    }
    /// Sets the items without going through the runtime (navigation controllers).
    void LSSetItems(Arg<NSArray> items);

    // --- legacy look
    UIBarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(UIBarStyle s) { objc::send<void>(this, SEL_("setBarStyle:"), s); }
    bool isTranslucent() const { return objc::send<bool>(this, SEL_("isTranslucent")); }
    void setTranslucent(bool t) { objc::send<void>(this, SEL_("setTranslucent:"), t); }
    UIColor* barTintColor() const { return objc::send<UIColor*>(this, SEL_("barTintColor")); }
    void setBarTintColor(UIColor* c) { objc::send<void>(this, SEL_("setBarTintColor:"), c); }
    NSDictionary* titleTextAttributes() const { return objc::send<NSDictionary*>(this, SEL_("titleTextAttributes")); }
    void setTitleTextAttributes(Arg<NSDictionary> a) { objc::send<void>(this, SEL_("setTitleTextAttributes:"), a); }
    NSDictionary* largeTitleTextAttributes() const { return m_largeTitleTextAttributes.get(); }
    void setLargeTitleTextAttributes(NSDictionary* a) { m_largeTitleTextAttributes = a; setNeedsLayout(); }
    bool prefersLargeTitles() const { return m_prefersLargeTitles; }
    void setPrefersLargeTitles(bool v) { m_prefersLargeTitles = v; setNeedsLayout(); }
    void setBackgroundImage(UIImage* image, UIBarMetrics metrics) {
        objc::send<void>(this, SEL_("setBackgroundImage:forBarMetrics:"), image, metrics);
    }
    UIImage* backgroundImageForBarMetrics(UIBarMetrics metrics) const {
        return objc::send<UIImage*>(this, SEL_("backgroundImageForBarMetrics:"), metrics);
    }
    UIImage* shadowImage() const { return objc::send<UIImage*>(this, SEL_("shadowImage")); }
    void setShadowImage(UIImage* i) { objc::send<void>(this, SEL_("setShadowImage:"), i); }
    UIImage* backIndicatorImage() const { return m_backIndicatorImage.get(); }
    void setBackIndicatorImage(UIImage* i) { m_backIndicatorImage = i; setNeedsLayout(); }

    // --- appearances (stored as copies; standard is never nil)
    UINavigationBarAppearance* standardAppearance() const {
        return objc::send<UINavigationBarAppearance*>(this, SEL_("standardAppearance"));
    }
    void setStandardAppearance(UINavigationBarAppearance* a) { objc::send<void>(this, SEL_("setStandardAppearance:"), a); }
    UINavigationBarAppearance* scrollEdgeAppearance() const {
        return objc::send<UINavigationBarAppearance*>(this, SEL_("scrollEdgeAppearance"));
    }
    void setScrollEdgeAppearance(UINavigationBarAppearance* a) { objc::send<void>(this, SEL_("setScrollEdgeAppearance:"), a); }
    UINavigationBarAppearance* compactAppearance() const {
        return objc::send<UINavigationBarAppearance*>(this, SEL_("compactAppearance"));
    }
    void setCompactAppearance(UINavigationBarAppearance* a) { objc::send<void>(this, SEL_("setCompactAppearance:"), a); }
    UINavigationBarAppearance* compactScrollEdgeAppearance() const {
        return objc::send<UINavigationBarAppearance*>(this, SEL_("compactScrollEdgeAppearance"));
    }
    void setCompactScrollEdgeAppearance(UINavigationBarAppearance* a) {
        objc::send<void>(this, SEL_("setCompactScrollEdgeAppearance:"), a);
    }
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    // --- parts (for tests and the renderer)
    _UIBarBackground* barBackground() const { return m_background.get(); }
    UIView* contentView() const { return m_contentView.get(); }
    UILabel* titleLabel() const { return m_titleLabel.get(); }
    UIView* leftStack() const { return m_leftStack.get(); }
    UIView* rightStack() const { return m_rightStack.get(); }
    /// The back button shown now, or nil.
    UIView* backButton() const { return m_backButton.get(); }
    /// Taps the back button (what the navigation controller pops on). The
    /// action method "_backButtonAction:" (v@:@) does the same for a control
    /// that stands in for the back button: the navigation controller pops
    /// animated, whatever the sender.
    void LSTapBackButton();

    /// Builds the subviews once (the first layout does it too).
    void build();
    /// Re-applies background, title and buttons from the current state.
    void refresh();
    /// What a tap on the back button runs (the navigation controller pops).
    const std::function<void()>& LSBackHandler() const { return m_onBack; }
    void LSSetBackHandler(std::function<void()> handler) { m_onBack = std::move(handler); }

private:
    friend struct UINavigationBarImpl;

    std::vector<Strong<UINavigationItem>> m_items;
    UIBarStyle m_barStyle = UIBarStyleDefault;
    bool m_translucent = true;
    Strong<UIColor> m_barTintColor;
    Strong<NSDictionary> m_titleTextAttributes;
    Strong<NSDictionary> m_largeTitleTextAttributes;
    bool m_prefersLargeTitles = false;
    std::map<NSInteger, Strong<UIImage>> m_backgroundImages;
    Strong<UIImage> m_shadowImage;
    Strong<UIImage> m_backIndicatorImage;
    mutable Strong<UINavigationBarAppearance> m_standardAppearance;
    bool m_standardAppearanceSet = false;
    Strong<UINavigationBarAppearance> m_scrollEdgeAppearance;
    Strong<UINavigationBarAppearance> m_compactAppearance;
    Strong<UINavigationBarAppearance> m_compactScrollEdgeAppearance;
    Weak<NSObject> m_delegate;
    std::function<void()> m_onBack;

    Strong<_UIBarBackground> m_background;
    Strong<UIView> m_contentView;
    Strong<UILabel> m_titleLabel;
    Strong<UIView> m_leftStack;
    Strong<UIView> m_rightStack;
    Strong<UIView> m_backButton;
    Strong<UIView> m_shownTitleView;
};

/// A button of a bar's button stack.
class _UIButtonBarButton;
