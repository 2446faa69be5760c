#pragma once
// What a navigation bar shows for one controller: title or title view, the
// bar button items on each side, the back button, the large-title mode and
// per-item bar appearances.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIBarAppearance.h"
#include "platform/uikit/UIBarButtonItem.h"

#include <functional>


enum UINavigationItemLargeTitleDisplayMode : NSInteger {
    UINavigationItemLargeTitleDisplayModeAutomatic = 0,
    UINavigationItemLargeTitleDisplayModeAlways = 1,
    UINavigationItemLargeTitleDisplayModeNever = 2,
};

class UINavigationItem : public NSObject {
    OBJC_CLASS(UINavigationItem)
public:
    UINavigationItem() = default;
    static Strong<UINavigationItem> initWithTitle(NSStringArg title);

    NSString* title() const { return objc::send<NSString*>(this, SEL_("title")); }
    void setTitle(NSString* title) { objc::send<void>(this, SEL_("setTitle:"), title); }
    void setTitle(NSStringArg title) { setTitle(title.isNil() ? nullptr : NSString::make(title.view())); }
    template <class S>
        requires std::is_convertible_v<S*, NSString*>
    void setTitle(const Strong<S>& title) { setTitle(static_cast<NSString*>(title.get())); }
    /// Replaces the title label when set.
    UIView* titleView() const { return objc::send<UIView*>(this, SEL_("titleView")); }
    void setTitleView(UIView* view) { objc::send<void>(this, SEL_("setTitleView:"), view); }
    NSString* prompt() const { return m_prompt.get(); }
    void setPrompt(NSString* p) { m_prompt = p; changed(); }

    /// The first of the left items (nil when there are none).
    UIBarButtonItem* leftBarButtonItem() const { return objc::send<UIBarButtonItem*>(this, SEL_("leftBarButtonItem")); }
    /// Sets the left items to this one item (nil: none).
    void setLeftBarButtonItem(Arg<UIBarButtonItem> item) { objc::send<void>(this, SEL_("setLeftBarButtonItem:"), item); }
    void setLeftBarButtonItem(UIBarButtonItem* item, bool animated) {
        objc::send<void>(this, SEL_("setLeftBarButtonItem:animated:"), item, animated);
    }
    /// Nil when there are none.
    Strong<NSArray> leftBarButtonItems() const { return objc::send<Strong<NSArray>>(this, SEL_("leftBarButtonItems")); }
    void setLeftBarButtonItems(NSArray* items) { objc::send<void>(this, SEL_("setLeftBarButtonItems:"), items); }
    UIBarButtonItem* rightBarButtonItem() const { return objc::send<UIBarButtonItem*>(this, SEL_("rightBarButtonItem")); }
    void setRightBarButtonItem(Arg<UIBarButtonItem> item) { objc::send<void>(this, SEL_("setRightBarButtonItem:"), item); }
    void setRightBarButtonItem(UIBarButtonItem* item, bool animated) {
        objc::send<void>(this, SEL_("setRightBarButtonItem:animated:"), item, animated);
    }
    /// In UIKit's order: the first item is the outermost (rightmost).
    Strong<NSArray> rightBarButtonItems() const { return objc::send<Strong<NSArray>>(this, SEL_("rightBarButtonItems")); }
    void setRightBarButtonItems(Arg<NSArray> items) { objc::send<void>(this, SEL_("setRightBarButtonItems:"), items); }
    /// What the next controller's back button shows for this one.
    UIBarButtonItem* backBarButtonItem() const { return objc::send<UIBarButtonItem*>(this, SEL_("backBarButtonItem")); }
    void setBackBarButtonItem(UIBarButtonItem* item) { objc::send<void>(this, SEL_("setBackBarButtonItem:"), item); }
    NSString* backButtonTitle() const { return m_backButtonTitle.get(); }
    void setBackButtonTitle(NSString* t) { m_backButtonTitle = t; changed(); }
    bool hidesBackButton() const { return objc::send<bool>(this, SEL_("hidesBackButton")); }
    void setHidesBackButton(bool h) { objc::send<void>(this, SEL_("setHidesBackButton:"), h); }
    void setHidesBackButton(bool h, bool) { setHidesBackButton(h); }
    bool leftItemsSupplementBackButton() const { return m_leftItemsSupplementBackButton; }
    void setLeftItemsSupplementBackButton(bool v) { m_leftItemsSupplementBackButton = v; changed(); }
    UINavigationItemLargeTitleDisplayMode largeTitleDisplayMode() const { return m_largeTitleDisplayMode; }
    void setLargeTitleDisplayMode(UINavigationItemLargeTitleDisplayMode m) { m_largeTitleDisplayMode = m; changed(); }

    /// Per-item appearances; nil falls back to the bar's.
    UINavigationBarAppearance* standardAppearance() const { return m_standardAppearance.get(); }
    void setStandardAppearance(UINavigationBarAppearance* a);
    UINavigationBarAppearance* scrollEdgeAppearance() const { return m_scrollEdgeAppearance.get(); }
    void setScrollEdgeAppearance(UINavigationBarAppearance* a);
    UINavigationBarAppearance* compactAppearance() const { return m_compactAppearance.get(); }
    void setCompactAppearance(UINavigationBarAppearance* a);
    UINavigationBarAppearance* compactScrollEdgeAppearance() const { return m_compactScrollEdgeAppearance.get(); }
    void setCompactScrollEdgeAppearance(UINavigationBarAppearance* a);
    /// A UISearchController, kept (no search bar is shown).
    NSObject* searchController() const { return m_searchController.get(); }
    void setSearchController(NSObject* c) { m_searchController = c; changed(); }
    bool hidesSearchBarWhenScrolling() const { return m_hidesSearchBarWhenScrolling; }
    void setHidesSearchBarWhenScrolling(bool v) { m_hidesSearchBarWhenScrolling = v; }

    /// The bar button items, in order (what leftBarButtonItems and
    /// rightBarButtonItems answer, without making an array).
    const std::vector<Strong<UIBarButtonItem>>& LSLeftItemList() const { return m_leftItems; }
    const std::vector<Strong<UIBarButtonItem>>& LSRightItemList() const { return m_rightItems; }
    /// The bar showing the item relays out on changes (set by the bar).
    void LSSetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void changed() const { if (m_onChange) m_onChange(); }

private:
    friend struct UINavigationItemImpl;

    std::function<void()> m_onChange;

    Strong<NSString> m_title;
    Strong<UIView> m_titleView;
    Strong<NSString> m_prompt;
    std::vector<Strong<UIBarButtonItem>> m_leftItems;
    std::vector<Strong<UIBarButtonItem>> m_rightItems;
    Strong<UIBarButtonItem> m_backItem;
    Strong<NSString> m_backButtonTitle;
    bool m_hidesBackButton = false;
    bool m_leftItemsSupplementBackButton = false;
    bool m_hidesSearchBarWhenScrolling = true;
    UINavigationItemLargeTitleDisplayMode m_largeTitleDisplayMode = UINavigationItemLargeTitleDisplayModeAutomatic;
    Strong<UINavigationBarAppearance> m_standardAppearance;
    Strong<UINavigationBarAppearance> m_scrollEdgeAppearance;
    Strong<UINavigationBarAppearance> m_compactAppearance;
    Strong<UINavigationBarAppearance> m_compactScrollEdgeAppearance;
    Strong<NSObject> m_searchController;
};
