#pragma once
// The tab bar: items shown as evenly laid out buttons over a bar background.
//
// Subviews, as UIKit builds them: a _UIBarBackground at the back (blur,
// image, and the shadow line along the top edge), then one "UITabBarButton"
// (a UIControl) per item, left to right, each holding a
// "UITabBarSwappableImageView" (UIImageView), a "UITabBarButtonLabel"
// (UILabel) and, with a badge value, a "_UIBadgeView" holding a UILabel.
// Buttons fill the top 49 points (kLSTabBarContentHeight) of the bar.
//
// Methods that host subclasses hook are the runtime's: layoutSubviews (the
// bar's own), setFrame:, setHidden:, didAddSubview: (UIView's),
// setItems:animated:, setSelectedItem:, setBackgroundImage:, setShadowImage:.
//
// Delegate (weak): "tabBar:didSelectItem:" (v@:@@) after a tap selects an
// item. A tab bar controller is the delegate of its bar.

#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UITabBarItem.h"
#include "platform/uikit/UIView.h"


/// Height of a tab bar's buttons; the bar adds the bottom safe area (34).
inline constexpr CGFloat kLSTabBarContentHeight = 49;

class UITabBar : public UIView {
    OBJC_CLASS(UITabBar)
public:
    UITabBar() = default;

    Strong<NSArray> items() const { return objc::send<Strong<NSArray>>(this, SEL_("items")); }
    void setItems(Arg<NSArray> items, bool animated = false) { objc::send<void>(this, SEL_("setItems:animated:"), items, animated); }
    UITabBarItem* selectedItem() const { return objc::send<UITabBarItem*>(this, SEL_("selectedItem")); }
    void setSelectedItem(UITabBarItem* item) { objc::send<void>(this, SEL_("setSelectedItem:"), item); }
    NSObject* delegate() const { return m_delegate.borrow(); }
    void setDelegate(NSObject* d) { m_delegate = d; }

    UIColor* unselectedItemTintColor() const { return m_unselectedItemTintColor.get(); }
    void setUnselectedItemTintColor(UIColor* c);
    UIColor* barTintColor() const { return m_barTintColor.get(); }
    void setBarTintColor(UIColor* c);
    UIImage* backgroundImage() const { return objc::send<UIImage*>(this, SEL_("backgroundImage")); }
    void setBackgroundImage(Arg<UIImage> i) { objc::send<void>(this, SEL_("setBackgroundImage:"), i); }
    UIImage* shadowImage() const { return objc::send<UIImage*>(this, SEL_("shadowImage")); }
    void setShadowImage(UIImage* i) { objc::send<void>(this, SEL_("setShadowImage:"), i); }
    UIImage* selectionIndicatorImage() const { return m_selectionIndicatorImage.get(); }
    void setSelectionIndicatorImage(UIImage* i);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t);
    NSInteger barStyle() const { return m_barStyle; }
    void setBarStyle(NSInteger s) { m_barStyle = s; setNeedsLayout(); }
    /// Never nil; stored as a copy.
    UITabBarAppearance* standardAppearance() const;
    void setStandardAppearance(UITabBarAppearance* a);
    UITabBarAppearance* scrollEdgeAppearance() const { return m_scrollEdgeAppearance.get(); }
    void setScrollEdgeAppearance(UITabBarAppearance* a);

    /// Test API: a tap on the button of item `index`: selects it and tells the
    /// delegate. Answers whether there was such an item.
    bool LSTapItemAtIndex(NSUInteger index);
    /// The buttons, in item order.
    std::vector<UIView*> LSItemButtons() const;
    /// The items, in order (what items answers, without making an array).
    const std::vector<Strong<UITabBarItem>>& LSItemList() const { return m_items; }
    _UIBarBackground* barBackground() const { return m_background.get(); }

    void build();
    void refresh();

private:
    friend struct UITabBarImpl;

    std::vector<Strong<UITabBarItem>> m_items;
    Weak<UITabBarItem> m_selectedItem;
    Weak<NSObject> m_delegate;
    Strong<UIColor> m_unselectedItemTintColor;
    Strong<UIColor> m_barTintColor;
    Strong<UIImage> m_backgroundImage;
    Strong<UIImage> m_shadowImage;
    Strong<UIImage> m_selectionIndicatorImage;
    bool m_translucent = true;
    NSInteger m_barStyle = 0;
    mutable Strong<UITabBarAppearance> m_standardAppearance;
    bool m_standardAppearanceSet = false;
    Strong<UITabBarAppearance> m_scrollEdgeAppearance;
    Strong<_UIBarBackground> m_background;
    std::vector<Strong<UIView>> m_buttons;
};
