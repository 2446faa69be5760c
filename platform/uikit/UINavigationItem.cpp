/*
 * Holds the storage side of a navigation item: the functions behind the selectors that the typed
 * accessors in the header send, and the registration that binds the two. A call such as setTitle()
 * goes out through the runtime and comes back to a function here, which updates the item's private
 * fields. Every setter, the animated forms included, ends up in changed(), which runs the handler
 * the bar installed and does nothing when there is none. The appearance setters are plain C++
 * methods that skip the runtime but notify in the same way.
 */
#include "platform/uikit/UINavigationItem.h"

#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UINavigationBarAppearance.h"
#include "platform/uikit/UIView.h"

using NavItem = UINavigationItem;

// The title takes the ordinary setter path, so it is copied like a later one, and a nil argument
// leaves the item untitled. A new item has no change handler yet, so the notification in that path
// has no effect here.
Strong<UINavigationItem> UINavigationItem::initWithTitle(NSStringArg title) {
    auto item = objc::make<UINavigationItem>();
    item->setTitle(title);
    return item;
}

void UINavigationItem::setStandardAppearance(UINavigationBarAppearance* a) { m_standardAppearance = a; changed(); }
void UINavigationItem::setScrollEdgeAppearance(UINavigationBarAppearance* a) { m_scrollEdgeAppearance = a; changed(); }
void UINavigationItem::setCompactAppearance(UINavigationBarAppearance* a) { m_compactAppearance = a; changed(); }
void UINavigationItem::setCompactScrollEdgeAppearance(UINavigationBarAppearance* a) {
    m_compactScrollEdgeAppearance = a;
    changed();
}

struct UINavigationItemImpl {
    static void UINavigationItem_setupClass(Class cls);

// Answers nil, not an empty array, when the side has no items, so callers must allow for nil.
// Otherwise each call builds a new array, a snapshot that later changes to the item don't reach.
static Strong<NSArray> itemsArray(const std::vector<Strong<UIBarButtonItem>>& items) {
    if (items.empty()) return nullptr;
    NSArray::Storage out(items.begin(), items.end());
    return NSArray::arrayWithVector(std::move(out));
}

// Keeps order and duplicates but silently drops objects that aren't bar button items: an array of
// item, string, item yields two entries. Nil yields an empty list, so setting nil clears the side.
static std::vector<Strong<UIBarButtonItem>> itemsFrom(NSArray* items) {
    std::vector<Strong<UIBarButtonItem>> out;
    if (!items) return out;
    for (const auto& o : *items)
        if (auto* b = objc::as<UIBarButtonItem>(o.get())) out.emplace_back(b);
    return out;
}

static NSString* NavItem_title(NavItem* self, SEL) { return self->m_title.get(); }
// Stores a copy, so a mutable string edited by the caller afterwards can't alter the title without
// changed() being called. Nil clears the title.
static void NavItem_setTitle(NavItem* self, SEL, NSString* title) {
    self->m_title = title ? objc::as<NSString>(title->copy()) : nullptr;
    self->changed();
}
static UIView* NavItem_titleView(NavItem* self, SEL) { return self->m_titleView.get(); }
static void NavItem_setTitleView(NavItem* self, SEL, UIView* view) {
    self->m_titleView = view;
    self->changed();
}
static UIBarButtonItem* NavItem_left(NavItem* self, SEL) {
    return self->m_leftItems.empty() ? nullptr : self->m_leftItems.front().get();
}
// Replaces the whole left list, not just its first entry: with three items set, passing one leaves
// one, and passing nil leaves none.
static void NavItem_setLeft(NavItem* self, SEL, UIBarButtonItem* item) {
    self->m_leftItems.clear();
    if (item) self->m_leftItems.emplace_back(item);
    self->changed();
}
// The animated flag is ignored. Forwarding through the plain setter sends its selector too, so a
// hook on that one sees this change as well, and the bar is notified once.
static void NavItem_setLeftAnimated(NavItem* self, SEL, UIBarButtonItem* item, bool) { self->setLeftBarButtonItem(item); }
static Strong<NSArray> NavItem_leftItems(NavItem* self, SEL) { return itemsArray(self->m_leftItems); }
static void NavItem_setLeftItems(NavItem* self, SEL, NSArray* items) {
    self->m_leftItems = itemsFrom(items);
    self->changed();
}
static UIBarButtonItem* NavItem_right(NavItem* self, SEL) {
    return self->m_rightItems.empty() ? nullptr : self->m_rightItems.front().get();
}
static void NavItem_setRight(NavItem* self, SEL, UIBarButtonItem* item) {
    self->m_rightItems.clear();
    if (item) self->m_rightItems.emplace_back(item);
    self->changed();
}
static void NavItem_setRightAnimated(NavItem* self, SEL, UIBarButtonItem* item, bool) { self->setRightBarButtonItem(item); }
static Strong<NSArray> NavItem_rightItems(NavItem* self, SEL) { return itemsArray(self->m_rightItems); }
static void NavItem_setRightItems(NavItem* self, SEL, NSArray* items) {
    self->m_rightItems = itemsFrom(items);
    self->changed();
}
static UIBarButtonItem* NavItem_back(NavItem* self, SEL) { return self->m_backItem.get(); }
static void NavItem_setBack(NavItem* self, SEL, UIBarButtonItem* item) {
    self->m_backItem = item;
    self->changed();
}
static bool NavItem_hidesBack(NavItem* self, SEL) { return self->m_hidesBackButton; }
// Notifies even when the value is unchanged, as do the other setters; none of them compares old
// with new.
static void NavItem_setHidesBack(NavItem* self, SEL, bool h) {
    self->m_hidesBackButton = h;
    self->changed();
}

};

// The selector strings must match those sent by the header's accessors exactly, since nothing at
// compile time ties the two together. The functions are named without qualification because this
// body belongs to the Impl struct.
OBJC_CLASS_IMPL_WITH(UINavigationItem, NSObject, UINavigationItemImpl) {
    objc::class_addMethod(cls, SEL_("title"), &NavItem_title);
    objc::class_addMethod(cls, SEL_("setTitle:"), &NavItem_setTitle);
    objc::class_addMethod(cls, SEL_("titleView"), &NavItem_titleView);
    objc::class_addMethod(cls, SEL_("setTitleView:"), &NavItem_setTitleView);
    objc::class_addMethod(cls, SEL_("leftBarButtonItem"), &NavItem_left);
    objc::class_addMethod(cls, SEL_("setLeftBarButtonItem:"), &NavItem_setLeft);
    objc::class_addMethod(cls, SEL_("setLeftBarButtonItem:animated:"), &NavItem_setLeftAnimated);
    objc::class_addMethod(cls, SEL_("leftBarButtonItems"), &NavItem_leftItems);
    objc::class_addMethod(cls, SEL_("setLeftBarButtonItems:"), &NavItem_setLeftItems);
    objc::class_addMethod(cls, SEL_("rightBarButtonItem"), &NavItem_right);
    objc::class_addMethod(cls, SEL_("setRightBarButtonItem:"), &NavItem_setRight);
    objc::class_addMethod(cls, SEL_("setRightBarButtonItem:animated:"), &NavItem_setRightAnimated);
    objc::class_addMethod(cls, SEL_("rightBarButtonItems"), &NavItem_rightItems);
    objc::class_addMethod(cls, SEL_("setRightBarButtonItems:"), &NavItem_setRightItems);
    objc::class_addMethod(cls, SEL_("backBarButtonItem"), &NavItem_back);
    objc::class_addMethod(cls, SEL_("setBackBarButtonItem:"), &NavItem_setBack);
    objc::class_addMethod(cls, SEL_("hidesBackButton"), &NavItem_hidesBack);
    objc::class_addMethod(cls, SEL_("setHidesBackButton:"), &NavItem_setHidesBack);
    // Only these two fields are registered as ivars, under their underscored names; the other
    // fields can't be found by name through this registration.
    objc::class_addIvar(cls, "_title", &NavItem::m_title);
    objc::class_addIvar(cls, "_titleView", &NavItem::m_titleView);
}
