/*
 * Turns a list of tab items into buttons over a bar background and reports taps on them. Setters
 * store a value and mark the bar for layout; the layout pass then calls refresh(), which brings
 * background, buttons, tints and badges in line with the stored state, so several changes can
 * share one pass. A tap travels from a button to its item, then to the item's index in the bar,
 * and from there to the delegate. The delegate either takes over the whole decision or is told
 * after the bar has selected the item.
 */
#include "platform/uikit/UITabBar.h"

#include "platform/uikit/NSAttributedString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIKitDelegateCall.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UITabBarItem.h"

#include <algorithm>

/// One item's button.
class UITabBarButton : public UIControl {
    OBJC_CLASS(UITabBarButton)
public:
    UITabBarButton() = default;
    // Both links are weak: the bar owns its buttons through m_buttons, so a strong link back would
    // form a cycle.
    Weak<UITabBar> m_bar;
    Weak<UITabBarItem> m_item;
    Strong<UIImageView> m_imageView;
    Strong<UILabel> m_label;
    // Stays null until the item first has a badge value; after that the view is kept and hidden
    // when not needed.
    Strong<UIView> m_badge;
};

class UITabBarSwappableImageView : public UIImageView {
    OBJC_CLASS(UITabBarSwappableImageView)
public:
    UITabBarSwappableImageView() = default;
};
class UITabBarButtonLabel : public UILabel {
    OBJC_CLASS(UITabBarButtonLabel)
public:
    UITabBarButtonLabel() = default;
};
class _UIBadgeView : public UIView {
    OBJC_CLASS(_UIBadgeView)
public:
    _UIBadgeView() = default;
};

// The index is looked up at the time of the tap, not stored in the button, so it stays right when
// the items are reordered. If the bar or the item is gone, the tap does nothing.
static void TabButton_tapped(UITabBarButton* self, SEL) {
    auto bar = self->m_bar.lock();
    auto item = self->m_item.lock();
    if (!bar || !item) return;
    const std::vector<Strong<UITabBarItem>>& items = bar->LSItemList();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) bar->LSTapItemAtIndex(i);
}

OBJC_CLASS_IMPL(UITabBarButton, UIControl) {
    objc::class_addMethod(cls, SEL_("_tabBarButtonTapped"), &TabButton_tapped);
}
OBJC_CLASS_IMPL(UITabBarSwappableImageView, UIImageView) {}
OBJC_CLASS_IMPL(UITabBarButtonLabel, UILabel) {}
OBJC_CLASS_IMPL(_UIBadgeView, UIView) {}

void UITabBar::build() {
    // m_background doubles as the "already built" mark, so both the initializer and each refresh()
    // can call this.
    if (m_background) return;
    m_background = UIView::make<_UIBarBackground>(bounds());
    m_background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_background->build();
    // Index 0 keeps the background behind the buttons, which are added later.
    insertSubview(m_background, 0);
}

void UITabBar::setUnselectedItemTintColor(UIColor* c) { m_unselectedItemTintColor = c; setNeedsLayout(); }
void UITabBar::setBarTintColor(UIColor* c) { m_barTintColor = c; setNeedsLayout(); }
void UITabBar::setSelectionIndicatorImage(UIImage* i) { m_selectionIndicatorImage = i; setNeedsLayout(); }
void UITabBar::setTranslucent(bool t) { m_translucent = t; setNeedsLayout(); }

UITabBarAppearance* UITabBar::standardAppearance() const {
    // Reading the default creates it but leaves m_standardAppearanceSet false, so a mere read does
    // not make refresh() drop barTintColor, backgroundImage and the other single properties.
    if (!m_standardAppearance) m_standardAppearance = objc::make<UITabBarAppearance>();
    return m_standardAppearance.get();
}
void UITabBar::setStandardAppearance(UITabBarAppearance* a) {
    // The bar keeps a copy, so later changes to the caller's object do not reach it. Passing null
    // installs a fresh default and returns refresh() to the single properties.
    m_standardAppearance = a ? objc::as<UITabBarAppearance>(a->copy()) : objc::make<UITabBarAppearance>();
    m_standardAppearanceSet = a != nullptr;
    setNeedsLayout();
}
void UITabBar::setScrollEdgeAppearance(UITabBarAppearance* a) {
    m_scrollEdgeAppearance = a ? objc::as<UITabBarAppearance>(a->copy()) : nullptr;
    setNeedsLayout();
}

// Reflects the last refresh(): after setItems:animated: the buttons still match the old items
// until the next layout, while LSItemList() already has the new ones.
std::vector<UIView*> UITabBar::LSItemButtons() const {
    std::vector<UIView*> out;
    for (const auto& b : m_buttons) out.push_back(b.get());
    return out;
}

bool UITabBar::LSTapItemAtIndex(NSUInteger index) {
    if (index >= m_items.size()) return false;
    // The delegate runs arbitrary code below and may release the bar or replace its items, so both
    // the bar and the tapped item are held for the whole call.
    Strong<UITabBar> keep(this);
    Strong<UITabBarItem> item = m_items[index];
    if (!item->isEnabled()) return false;
    // A tab bar controller decides itself (it may refuse through its delegate).
    NSObject* d = delegate();
    SEL controllerTap = SEL_("_tabBarItemClicked:");
    // A delegate that answers this selector takes over: the bar does not select the item itself.
    // True then means the tap was handed on, even if the controller refuses it.
    if (uikit::responds(d, controllerTap)) {
        objc::send<void>(d, controllerTap, item.get());
        return true;
    }
    // Selection comes first, so a delegate that reads selectedItem in its callback gets the new
    // item.
    setSelectedItem(item);
    SEL sel = SEL_("tabBar:didSelectItem:");
    if (uikit::responds(d, sel)) objc::send<void>(d, sel, this, item.get());
    return true;
}

void UITabBar::refresh() {
    build();
    CGRect b = bounds();
    m_background->setFrame(b);
    // Only an appearance that was set explicitly counts; it then replaces all the single
    // background and shadow properties at once.
    UITabBarAppearance* a = m_standardAppearanceSet ? m_standardAppearance.get() : nullptr;
    if (a) {
        m_background->apply(a->backgroundColor(), a->backgroundEffect(), a->backgroundImage(),
                            a->backgroundImageContentMode(), a->shadowColor(), a->shadowImage(), true);
    } else {
        NSObject* effect = nullptr;
        // Made once, on the first refresh without an appearance, and shared by all bars.
        static Strong<NSObject> s_blur = LSDefaultBarBlurEffect();
        Strong<UIColor> color(m_barTintColor.get());
        // A background image rules out both the blur and the default colour. Without one, a
        // translucent bar gets the blur plus any bar tint, and an opaque bar gets its tint or,
        // with none set, the system background colour.
        if (!m_backgroundImage && m_translucent) effect = s_blur.get();
        else if (!m_backgroundImage && !color) color = UIColor::systemBackgroundColor();
        m_background->apply(color, effect, m_backgroundImage, UIViewContentModeScaleToFill,
                            m_shadowImage ? nullptr : UIColor::colorWithWhite(0, 0.3), m_shadowImage, true);
    }

    // One button per item, reusing buttons that show the same item.
    std::vector<Strong<UIView>> buttons;
    for (auto& item : m_items) {
        Strong<UITabBarButton> button;
        // Matching by item lets a button keep its subviews and badge when the list is reordered or
        // grows.
        for (auto& old : m_buttons)
            if (auto* ob = objc::as<UITabBarButton>(old.get()); ob && ob->m_item.lock() == item) button = ob;
        if (!button) {
            button = UIView::make<UITabBarButton>(CGRectZero);
            button->m_bar = this;
            button->m_item = item;
            button->addTarget(button.get(), SEL_("_tabBarButtonTapped"), UIControlEventTouchUpInside);
            button->m_imageView = UIView::make<UITabBarSwappableImageView>(CGRectZero);
            button->m_label = UIView::make<UITabBarButtonLabel>(CGRectZero);
            button->m_label->setTextAlignment(NSTextAlignmentCenter);
            button->addSubview(button->m_imageView);
            button->addSubview(button->m_label);
        }
        buttons.emplace_back(button.get());
    }
    // Buttons whose item has left the list are taken out of the view tree before m_buttons lets go
    // of them.
    for (auto& old : m_buttons)
        if (std::find(buttons.begin(), buttons.end(), old) == buttons.end()) old->removeFromSuperview();
    m_buttons = buttons;

    Strong<UITabBarItem> selected = m_selectedItem.lock();
    UIColor* selectedTint = tintColor();
    UIColor* normalTint = m_unselectedItemTintColor ? m_unselectedItemTintColor.get() : UIColor::systemGrayColor();
    // The width is shared equally: 375 points and 5 items give 75 each. An empty bar skips the
    // division by zero.
    CGFloat w = m_buttons.empty() ? 0 : b.size.width / static_cast<CGFloat>(m_buttons.size());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        auto* button = objc::as<UITabBarButton>(m_buttons[i].get());
        // m_buttons was just filled in the order of m_items, one button per item, so i serves for
        // both.
        UITabBarItem* item = m_items[i].get();
        bool isSelected = item == selected.get();
        // Reused buttons are already subviews; only new ones are added.
        if (button->superview() != this) addSubview(button);
        button->setFrame(CGRectMake(w * static_cast<CGFloat>(i), 0, w, kLSTabBarContentHeight));
        button->setSelected(isSelected);
        UIImage* image = isSelected ? item->selectedImage() : item->image();
        button->m_imageView->setImage(image);
        button->m_imageView->setTintColor(isSelected ? selectedTint : normalTint);
        CGSize is = image ? image->size() : CGSize{0, 0};
        // Centres the image in a 25-point band from y 5 to 30. An image 20 points high lands at y
        // 7.5; one of 31 points starts at y 2 and sticks out evenly on both sides. Without an
        // image the size is zero.
        button->m_imageView->setFrame(CGRectMake((w - is.width) / 2, 5 + (25 - is.height) / 2, is.width, is.height));
        button->m_label->setText(item->title());
        button->m_label->setFont(UIFont::systemFontOfSize(10, UIFontWeightMedium));
        button->m_label->setTextColor(isSelected ? selectedTint : normalTint);
        button->m_label->setFrame(CGRectMake(0, 33, w, 12));
        NSString* badge = item->badgeValue();
        if (badge) {
            if (!button->m_badge) {
                button->m_badge = UIView::make<_UIBadgeView>(CGRectZero);
                auto label = UIView::make<UILabel>(CGRectZero);
                label->setTextAlignment(NSTextAlignmentCenter);
                label->setFont(UIFont::systemFontOfSize(13));
                label->setTextColor(UIColor::whiteColor());
                button->m_badge->addSubview(label);
                button->addSubview(button->m_badge);
            }
            // The label was the first view added to the badge, which front() relies on; another
            // view put in before it would break the cast.
            auto* label = objc::as<UILabel>(button->m_badge->subviews().front().get());
            label->setText(badge);
            label->sizeToFit();
            // An empty badge text gives a 10-point dot. Otherwise the badge is 18 high and the
            // text width plus 10 wide, but at least 18: text of 6 points gives a circle of 18,
            // text of 20 gives a pill of 30.
            CGFloat bw = badge->length() == 0 ? 10 : std::max(18.0, label->frame().size.width + 10);
            CGFloat bh = badge->length() == 0 ? 10 : 18;
            button->m_badge->setFrame(CGRectMake(w / 2 + 6, 2, bw, bh));
            // sizeToFit() was only for measuring; the label now fills the badge so that its
            // centred text sits in the middle.
            label->setFrame(CGRectMake(0, 0, bw, bh));
            button->m_badge->setBackgroundColor(item->badgeColor() ? item->badgeColor() : UIColor::systemRedColor());
            button->m_badge->layer()->setCornerRadius(bh / 2);
            button->m_badge->setHidden(false);
            button->bringSubviewToFront(button->m_badge);
        } else if (button->m_badge) {
            button->m_badge->setHidden(true);
        }
    }
}

// ---------------------------------------------------------------------------

struct UITabBarImpl {
    static void UITabBar_setupClass(Class cls);

using Tab = UITabBar;

static Strong<UIView> Tab_initWithFrame(Tab* self, SEL cmd, CGRect frame) {
    Strong<UIView> v = objc::sendSuper<Strong<UIView>>(self, Tab::class_(), cmd, frame);
    // Runs after the superclass initializer because build() sizes the background from bounds().
    self->build();
    return v;
}
static void Tab_layoutSubviews(Tab* self, SEL cmd) {
    objc::sendSuper<void>(self, Tab::class_(), cmd);
    self->refresh();
}
static Strong<NSArray> Tab_items(Tab* self, SEL) {
    // No items are reported as null, not as an empty array.
    if (self->m_items.empty()) return nullptr;
    NSArray::Storage s(self->m_items.begin(), self->m_items.end());
    return NSArray::arrayWithVector(std::move(s));
}
static void Tab_setItems(Tab* self, SEL, NSArray* items, bool) {
    // Old items are detached before the list is cleared; otherwise a dropped item would go on
    // asking this bar for layout.
    for (auto& i : self->m_items) i->LSSetChangeHandler(nullptr);
    self->m_items.clear();
    if (items)
        for (const auto& o : *items)
            if (auto* item = objc::as<UITabBarItem>(o.get())) self->m_items.emplace_back(item);
    // The bar owns the items and each item owns its handler, so a strong capture would keep all of
    // them alive in a cycle.
    Weak<Tab> weak(self);
    for (auto& i : self->m_items)
        i->LSSetChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->setNeedsLayout();
        });
    // A selection that is not among the new items is cleared; one that is still listed survives
    // the change.
    if (auto sel = self->m_selectedItem.lock();
        sel && std::find(self->m_items.begin(), self->m_items.end(), sel) == self->m_items.end())
        self->m_selectedItem = nullptr;
    self->setNeedsLayout();
}
static UITabBarItem* Tab_selectedItem(Tab* self, SEL) { return self->m_selectedItem.borrow(); }
static void Tab_setSelectedItem(Tab* self, SEL, UITabBarItem* item) {
    // Membership is not checked: refresh() compares pointers, so an item outside the list, or
    // null, leaves every button unselected.
    self->m_selectedItem = item;
    self->setNeedsLayout();
}
static UIImage* Tab_backgroundImage(Tab* self, SEL) { return self->m_backgroundImage.get(); }
static void Tab_setBackgroundImage(Tab* self, SEL, UIImage* i) {
    self->m_backgroundImage = i;
    self->setNeedsLayout();
}
static UIImage* Tab_shadowImage(Tab* self, SEL) { return self->m_shadowImage.get(); }
static void Tab_setShadowImage(Tab* self, SEL, UIImage* i) {
    self->m_shadowImage = i;
    self->setNeedsLayout();
}
// The width passes through unchanged; the height is 49 + 34 = 83, whatever was asked for.
static CGSize Tab_sizeThatFits(Tab*, SEL, CGSize size) { return CGSize{size.width, kLSTabBarContentHeight + 34}; }
};

OBJC_CLASS_IMPL_WITH(UITabBar, UIView, UITabBarImpl) {
    objc::class_addMethod(cls, SEL_("initWithFrame:"), &Tab_initWithFrame);
    objc::class_addMethod(cls, SEL_("layoutSubviews"), &Tab_layoutSubviews);
    objc::class_addMethod(cls, SEL_("items"), &Tab_items);
    objc::class_addMethod(cls, SEL_("setItems:animated:"), &Tab_setItems);
    objc::class_addMethod(cls, SEL_("selectedItem"), &Tab_selectedItem);
    objc::class_addMethod(cls, SEL_("setSelectedItem:"), &Tab_setSelectedItem);
    objc::class_addMethod(cls, SEL_("backgroundImage"), &Tab_backgroundImage);
    objc::class_addMethod(cls, SEL_("setBackgroundImage:"), &Tab_setBackgroundImage);
    objc::class_addMethod(cls, SEL_("shadowImage"), &Tab_shadowImage);
    objc::class_addMethod(cls, SEL_("setShadowImage:"), &Tab_setShadowImage);
    objc::class_addMethod(cls, SEL_("sizeThatFits:"), &Tab_sizeThatFits);
    objc::class_addIvar(cls, "_barBackground", &Tab::m_background);
}
