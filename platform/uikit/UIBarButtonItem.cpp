/*
 * Creates bar button items from a title, an image, a system item or a custom view, and delivers
 * their taps. The factories fill the fields directly, while later changes go through functions
 * registered as runtime methods. Changing the custom view or tint colour calls itemDidChange,
 * which runs the owner's callback if one is set. A tap goes through LSTap, which reads the target
 * and action at that moment.
 */
#include "platform/uikit/UIBarButtonItem.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"

#include <cctype>
#include <cstring>

namespace {

// Returns either a visible title or a symbol image name, and the spelling tells the caller which:
// titles start with a capital, symbol names are lower case. Keep to that when adding a case. Null
// means the item has neither.
const char* systemItemTitle(UIBarButtonSystemItem item) {
    switch (item) {
    case UIBarButtonSystemItemDone: return "Done";
    case UIBarButtonSystemItemCancel: return "Cancel";
    case UIBarButtonSystemItemEdit: return "Edit";
    case UIBarButtonSystemItemSave: return "Save";
    case UIBarButtonSystemItemUndo: return "Undo";
    case UIBarButtonSystemItemRedo: return "Redo";
    case UIBarButtonSystemItemAdd: return "plus";
    case UIBarButtonSystemItemCompose: return "square.and.pencil";
    case UIBarButtonSystemItemReply: return "arrowshape.turn.up.left";
    case UIBarButtonSystemItemAction: return "square.and.arrow.up";
    case UIBarButtonSystemItemOrganize: return "folder";
    case UIBarButtonSystemItemBookmarks: return "book";
    case UIBarButtonSystemItemSearch: return "magnifyingglass";
    case UIBarButtonSystemItemRefresh: return "arrow.clockwise";
    case UIBarButtonSystemItemStop: return "xmark";
    case UIBarButtonSystemItemCamera: return "camera";
    case UIBarButtonSystemItemTrash: return "trash";
    case UIBarButtonSystemItemPlay: return "play.fill";
    case UIBarButtonSystemItemPause: return "pause.fill";
    case UIBarButtonSystemItemRewind: return "backward.fill";
    case UIBarButtonSystemItemFastForward: return "forward.fill";
    case UIBarButtonSystemItemClose: return "xmark";
    default: return nullptr;
    }
}

} // namespace

Strong<UIBarButtonItem> UIBarButtonItem::initWithTitle(NSStringArg title, UIBarButtonItemStyle style, id target,
                                                       SEL action) {
    auto item = objc::make<UIBarButtonItem>();
    // A nil title stays null instead of turning into an empty string.
    item->m_title = title.isNil() ? nullptr : NSString::make(title.view());
    item->m_style = style;
    item->m_target = target;
    item->m_action = action;
    return item;
}

Strong<UIBarButtonItem> UIBarButtonItem::initWithImage(Arg<UIImage> image, UIBarButtonItemStyle style, id target, SEL action) {
    auto item = objc::make<UIBarButtonItem>();
    item->m_image = image;
    item->m_style = style;
    item->m_target = target;
    item->m_action = action;
    return item;
}

Strong<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem system, id target, SEL action) {
    auto item = objc::make<UIBarButtonItem>();
    item->m_systemItem = system;
    item->m_style = system == UIBarButtonSystemItemDone ? UIBarButtonItemStyleDone : UIBarButtonItemStylePlain;
    if (const char* t = systemItemTitle(system)) {
        // A dot or a lower-case first letter marks a symbol name. "square.and.pencil" passes on
        // the dot, "plus" has no dot but passes on its first letter, and "Done" fails both tests
        // and becomes the title. The cast is needed because islower is undefined for negative char
        // values.
        if (std::strchr(t, '.') || std::islower(static_cast<unsigned char>(t[0]))) item->m_image = UIImage::systemImageNamed(t);
        else item->m_title = NSString::make(t);
    }
    item->m_target = target;
    item->m_action = action;
    return item;
}

Strong<UIBarButtonItem> UIBarButtonItem::initWithCustomView(UIView* view) {
    auto item = objc::make<UIBarButtonItem>();
    item->m_customView = view;
    return item;
}

void UIBarButtonItem::itemDidChange() {
    // The callback may be unset, for instance while no bar shows the item, and calling an empty
    // function would throw.
    if (m_onChange) m_onChange();
}

// Returns true once the action has been sent, and false if the item is disabled, has no action or
// has no living target.
bool UIBarButtonItem::LSTap() {
    if (!isEnabled() || !m_action) return false;
    // The item holds its target weakly, so the target may be gone by now. The strong reference
    // keeps it alive until the action returns.
    Strong<NSObject> target = m_target.lock();
    if (!target) return false;
    // The action may remove this item from its bar and drop the last other reference, so the item
    // holds itself until the call is over.
    Strong<UIBarButtonItem> keep(this);
    const char* name = objc::sel_getName(m_action);
    // A colon in the selector means it takes an argument: "save:" receives this item as the
    // sender, while "save" is sent with no arguments.
    if (name && std::strchr(name, ':')) {
        NSObject* arg = this;
        objc::sendBoxed(target.get(), m_action, std::span<NSObject* const>(&arg, 1));
    } else {
        objc::sendBoxed(target.get(), m_action, {});
    }
    return true;
}

struct UIBarButtonItemImpl {
    static void UIBarButtonItem_setupClass(Class cls);

using Item = UIBarButtonItem;

static NSObject* Item_target(Item* self, SEL) { return self->m_target.borrow(); }
// Neither this nor Item_setAction reports a change; LSTap reads both fields at tap time, so a new
// value applies from the next tap.
static void Item_setTarget(Item* self, SEL, NSObject* target) { self->m_target = target; }
static SEL Item_action(Item* self, SEL) { return self->m_action; }
static void Item_setAction(Item* self, SEL, SEL action) { self->m_action = action; }
static UIView* Item_customView(Item* self, SEL) { return self->m_customView.get(); }
static void Item_setCustomView(Item* self, SEL, UIView* view) {
    self->m_customView = view;
    // Must follow the assignment, so that the callback sees the new view when it reads the item.
    self->itemDidChange();
}
static UIColor* Item_tintColor(Item* self, SEL) { return self->m_tintColor.get(); }
static void Item_setTintColor(Item* self, SEL, UIColor* color) {
    self->m_tintColor = color;
    self->itemDidChange();
}
};

OBJC_CLASS_IMPL_WITH(UIBarButtonItem, UIBarItem, UIBarButtonItemImpl) {
    objc::class_addMethod(cls, SEL_("target"), &Item_target);
    objc::class_addMethod(cls, SEL_("setTarget:"), &Item_setTarget);
    objc::class_addMethod(cls, SEL_("action"), &Item_action);
    objc::class_addMethod(cls, SEL_("setAction:"), &Item_setAction);
    objc::class_addMethod(cls, SEL_("customView"), &Item_customView);
    objc::class_addMethod(cls, SEL_("setCustomView:"), &Item_setCustomView);
    objc::class_addMethod(cls, SEL_("tintColor"), &Item_tintColor);
    objc::class_addMethod(cls, SEL_("setTintColor:"), &Item_setTintColor);
    // Exposes these two C++ members to the runtime as named instance variables, in addition to
    // their accessor methods.
    objc::class_addIvar(cls, "_customView", &Item::m_customView);
    objc::class_addIvar(cls, "_target", &Item::m_target);
}
