/*
 * Implements bar item accessors as static functions over the item's fields and registers them with
 * the Objective-C runtime. The C++ accessors in the header only send selectors, so a call goes
 * through the runtime before it lands here. The setters store the new value first and then call
 * itemDidChange(), so an override of that hook already reads the new state.
 */
#include "platform/uikit/UIBarItem.h"

#include "platform/uikit/UIImage.h"

// Nothing to tell at this level; UIBarButtonItem overrides the hook.
void UIBarItem::itemDidChange() {}

struct UIBarItemImpl {
    static void UIBarItem_setupClass(Class cls);

static NSString* BarItem_title(UIBarItem* self, SEL) { return self->m_title.get(); }
static void BarItem_setTitle(UIBarItem* self, SEL, NSString* title) {
    // The copy keeps later changes to a caller's mutable string out of the item; null clears the
    // title.
    self->m_title = title ? objc::as<NSString>(title->copy()) : nullptr;
    self->itemDidChange();
}
static UIImage* BarItem_image(UIBarItem* self, SEL) { return self->m_image.get(); }
static void BarItem_setImage(UIBarItem* self, SEL, UIImage* image) {
    self->m_image = image;
    self->itemDidChange();
}
static bool BarItem_isEnabled(UIBarItem* self, SEL) { return self->m_enabled; }
static void BarItem_setEnabled(UIBarItem* self, SEL, bool enabled) {
    self->m_enabled = enabled;
    self->itemDidChange();
}
static NSInteger BarItem_tag(UIBarItem* self, SEL) { return self->m_tag; }
// No itemDidChange() here, since a tag changes nothing that a bar draws.
static void BarItem_setTag(UIBarItem* self, SEL, NSInteger tag) { self->m_tag = tag; }
static void BarItem_setTitleTextAttributes(UIBarItem* self, SEL, NSDictionary* attributes, NSUInteger state) {
    // Null removes the state's entry instead of storing an empty one.
    if (attributes) self->m_titleAttributes[state] = attributes;
    else self->m_titleAttributes.erase(state);
    self->itemDidChange();
}
static NSDictionary* BarItem_titleTextAttributes(UIBarItem* self, SEL, NSUInteger state) {
    // find() leaves the map as it is, where operator[] would add an entry for each state asked
    // about. A state without attributes answers null, with no fallback to the normal state.
    auto it = self->m_titleAttributes.find(state);
    return it == self->m_titleAttributes.end() ? nullptr : it->second.get();
}
};

OBJC_CLASS_IMPL_WITH(UIBarItem, NSObject, UIBarItemImpl) {
    objc::class_addMethod(cls, SEL_("title"), &BarItem_title);
    objc::class_addMethod(cls, SEL_("setTitle:"), &BarItem_setTitle);
    objc::class_addMethod(cls, SEL_("image"), &BarItem_image);
    objc::class_addMethod(cls, SEL_("setImage:"), &BarItem_setImage);
    objc::class_addMethod(cls, SEL_("isEnabled"), &BarItem_isEnabled);
    objc::class_addMethod(cls, SEL_("setEnabled:"), &BarItem_setEnabled);
    objc::class_addMethod(cls, SEL_("tag"), &BarItem_tag);
    objc::class_addMethod(cls, SEL_("setTag:"), &BarItem_setTag);
    objc::class_addMethod(cls, SEL_("setTitleTextAttributes:forState:"), &BarItem_setTitleTextAttributes);
    objc::class_addMethod(cls, SEL_("titleTextAttributesForState:"), &BarItem_titleTextAttributes);
    objc::class_addIvar(cls, "_title", &UIBarItem::m_title);
    objc::class_addIvar(cls, "_image", &UIBarItem::m_image);
    objc::class_addIvar(cls, "_tag", &UIBarItem::m_tag);
}
