/*
 * Creates tab bar items and supplies the runtime methods behind the header's selectedImage and
 * badgeValue accessors. The setters store the new value first and then call itemDidChange, so the
 * handler installed through LSSetChangeHandler finds the item already updated.
 */
#include "platform/uikit/UITabBarItem.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

Strong<UITabBarItem> UITabBarItem::initWithTitle(NSStringArg title, Arg<UIImage> image, Arg<UIImage> selectedImage) {
    auto item = objc::make<UITabBarItem>();
    // A nil title stays null here instead of becoming an empty string.
    item->m_title = title.isNil() ? nullptr : NSString::make(title.view());
    item->m_image = image;
    item->m_selectedImage = selectedImage;
    return item;
}

Strong<UITabBarItem> UITabBarItem::initWithTitle(NSStringArg title, Arg<UIImage> image, NSInteger tag) {
    // The typed null picks the overload that takes a selected image, so selectedImage falls back
    // to `image`.
    auto item = initWithTitle(title, image, static_cast<UIImage*>(nullptr));
    item->m_tag = tag;
    return item;
}

void UITabBarItem::setBadgeColor(UIColor* c) {
    m_badgeColor = c;
    itemDidChange();
}

void UITabBarItem::itemDidChange() {
    // Does nothing until a handler has been set.
    if (m_onChange) m_onChange();
}

struct UITabBarItemImpl {
    static void UITabBarItem_setupClass(Class cls);

static UIImage* TabItem_selectedImage(UITabBarItem* self, SEL) {
    return self->m_selectedImage ? self->m_selectedImage.get() : self->m_image.get();
}
static void TabItem_setSelectedImage(UITabBarItem* self, SEL, UIImage* i) {
    self->m_selectedImage = i;
    self->itemDidChange();
}
static NSString* TabItem_badgeValue(UITabBarItem* self, SEL) { return self->m_badgeValue.get(); }
static void TabItem_setBadgeValue(UITabBarItem* self, SEL, NSString* v) {
    // Copied, so later changes to a mutable string passed in don't alter the badge; null clears
    // it.
    self->m_badgeValue = v ? objc::as<NSString>(v->copy()) : nullptr;
    self->itemDidChange();
}
};

OBJC_CLASS_IMPL_WITH(UITabBarItem, UIBarItem, UITabBarItemImpl) {
    objc::class_addMethod(cls, SEL_("selectedImage"), &TabItem_selectedImage);
    objc::class_addMethod(cls, SEL_("setSelectedImage:"), &TabItem_setSelectedImage);
    objc::class_addMethod(cls, SEL_("badgeValue"), &TabItem_badgeValue);
    objc::class_addMethod(cls, SEL_("setBadgeValue:"), &TabItem_setBadgeValue);
    objc::class_addIvar(cls, "_badgeValue", &UITabBarItem::m_badgeValue);
}
