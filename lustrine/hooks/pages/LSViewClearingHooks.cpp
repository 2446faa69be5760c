#include "lustrine/hooks/pages/LSViewClearingHooks.h"

#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UITableViewCell.h"

#include <string_view>

// Every body calls the host's original first, with the arguments it was given,
// and hands back what the original answered.

namespace {

/// A view that a clearing pass marked and that stays clear whatever colour
/// the host gives it later. Cells keep the colours the cell passes give
/// them, and UIKit's transition and presentation chrome keeps its dimming
/// and shadows even when a pass happened to walk over it.
bool keepsClear(const UIView* view) {
    if (!view || !LSStartupReady()) return false;
    if (!objc::objc_getAssociatedObject(view, &lsKeepClearKey)) return false;
    if (objc::as<UITableViewCell>(const_cast<UIView*>(view))) return false;
    const std::string_view name = objc::class_getName(objc::object_getClass(view));
    for (std::string_view chrome : {"Transition", "Presentation", "Dimming", "DropShadow"}) {
        if (name.find(chrome) != std::string_view::npos) return false;
    }
    return true;
}

} // namespace

// --- HighlightCell

objc::Original<void(BOOL)> orig_HighlightCell_setHighlighted;
void LSHookHighlightCell_setHighlighted(UIView* self, SEL cmd, BOOL highlighted) {
    orig_HighlightCell_setHighlighted(self, cmd, highlighted);
}

objc::Original<void(BOOL, BOOL)> orig_HighlightCell_setHighlighted_animated;
void LSHookHighlightCell_setHighlighted_animated(UIView* self, SEL cmd, BOOL highlighted, BOOL animated) {
    orig_HighlightCell_setHighlighted_animated(self, cmd, highlighted, animated);
}

objc::Original<void()> orig_HighlightCell_layoutSubviews;
void LSHookHighlightCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_HighlightCell_layoutSubviews(self, cmd);
}

// --- AlphaCell

objc::Original<void()> orig_AlphaCell_layoutSubviews;
void LSHookAlphaCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_AlphaCell_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_AlphaCell_setBackgroundColor;
void LSHookAlphaCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_AlphaCell_setBackgroundColor(self, cmd, color);
}

// --- UIView

objc::Original<void(id)> orig_UIView_setBackgroundColor;
void LSHookUIView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    if (!keepsClear(self)) {
        orig_UIView_setBackgroundColor(self, cmd, color);
        return;
    }
    orig_UIView_setBackgroundColor(self, cmd, UIColor::clearColor());
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    self->setOpaque(false);
}

objc::Original<void()> orig_UIView_didMoveToSuperview;
void LSHookUIView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UIView_didMoveToSuperview(self, cmd);
}

objc::Original<void()> orig_UIView_didMoveToWindow;
void LSHookUIView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_UIView_didMoveToWindow(self, cmd);
}

objc::Original<void()> orig_UIView_layoutSubviews;
void LSHookUIView_layoutSubviews(UIView* self, SEL cmd) {
    orig_UIView_layoutSubviews(self, cmd);
}

objc::Original<void(CGRect)> orig_UIView_setFrame;
void LSHookUIView_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_UIView_setFrame(self, cmd, frame);
}

// --- UIWindow

objc::Original<void()> orig_UIWindow_makeKeyAndVisible;
void LSHookUIWindow_makeKeyAndVisible(UIView* self, SEL cmd) {
    orig_UIWindow_makeKeyAndVisible(self, cmd);
}

objc::Original<void()> orig_UIWindow_becomeKeyWindow;
void LSHookUIWindow_becomeKeyWindow(UIView* self, SEL cmd) {
    orig_UIWindow_becomeKeyWindow(self, cmd);
}

// --- CALayer

objc::Original<void(CGColorRef)> orig_CALayer_setBackgroundColor;
void LSHookCALayer_setBackgroundColor(CALayer* self, SEL cmd, CGColorRef color) {
    // A view's colour lives on its layer, so the layer of a view kept clear
    // refuses colours set on it directly as well.
    const bool keepClear = self && LSStartupReady() && keepsClear(objc::as<UIView>(self->delegate().get()));
    orig_CALayer_setBackgroundColor(self, cmd, keepClear ? UIColor::clearColor()->CGColor() : color);
}

// --- UITableView

objc::Original<void()> orig_UITableView_didMoveToSuperview;
void LSHookUITableView_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UITableView_didMoveToSuperview(self, cmd);
}

// --- ClearView

objc::Original<void()> orig_ClearView_layoutSubviews;
void LSHookClearView_layoutSubviews(UIView* self, SEL cmd) {
    orig_ClearView_layoutSubviews(self, cmd);
}

objc::Original<void()> orig_ClearView_didMoveToWindow;
void LSHookClearView_didMoveToWindow(UIView* self, SEL cmd) {
    orig_ClearView_didMoveToWindow(self, cmd);
}

void LSAddedClearView_lsClearViewBackgrounds(UIView* /*self*/, SEL /*cmd*/) {}

// --- PageBgView

objc::Original<void()> orig_PageBgView_layoutSubviews;
void LSHookPageBgView_layoutSubviews(UIView* self, SEL cmd) {
    orig_PageBgView_layoutSubviews(self, cmd);
}

// --- ChatSearchBar

objc::Original<void()> orig_ChatSearchBar_layoutSubviews;
void LSHookChatSearchBar_layoutSubviews(UIView* self, SEL cmd) {
    orig_ChatSearchBar_layoutSubviews(self, cmd);
}

// --- SeparatorCell

objc::Original<void(CGRect)> orig_SeparatorCell_setFrame;
void LSHookSeparatorCell_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_SeparatorCell_setFrame(self, cmd, frame);
}

objc::Original<void()> orig_SeparatorCell_layoutSubviews;
void LSHookSeparatorCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SeparatorCell_layoutSubviews(self, cmd);
}

// --- SessionCell

objc::Original<void()> orig_SessionCell_layoutSubviews;
void LSHookSessionCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_SessionCell_layoutSubviews(self, cmd);
}

// --- UITableViewCell

objc::Original<void()> orig_UITableViewCell_didMoveToSuperview;
void LSHookUITableViewCell_didMoveToSuperview(UIView* self, SEL cmd) {
    orig_UITableViewCell_didMoveToSuperview(self, cmd);
}

objc::Original<void(CGRect)> orig_UITableViewCell_setFrame;
void LSHookUITableViewCell_setFrame(UIView* self, SEL cmd, CGRect frame) {
    orig_UITableViewCell_setFrame(self, cmd, frame);
}

objc::Original<void()> orig_UITableViewCell_layoutSubviews;
void LSHookUITableViewCell_layoutSubviews(UIView* self, SEL cmd) {
    orig_UITableViewCell_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_UITableViewCell_setBackgroundColor;
void LSHookUITableViewCell_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_UITableViewCell_setBackgroundColor(self, cmd, color);
}

objc::Original<void()> orig_UITableViewCell_prepareForReuse;
void LSHookUITableViewCell_prepareForReuse(UIView* self, SEL cmd) {
    orig_UITableViewCell_prepareForReuse(self, cmd);
}

// --- UITableViewHeaderFooterView

objc::Original<void()> orig_UITableViewHeaderFooterView_layoutSubviews;
void LSHookUITableViewHeaderFooterView_layoutSubviews(UIView* self, SEL cmd) {
    orig_UITableViewHeaderFooterView_layoutSubviews(self, cmd);
}

objc::Original<void(id)> orig_UITableViewHeaderFooterView_setBackgroundColor;
void LSHookUITableViewHeaderFooterView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    orig_UITableViewHeaderFooterView_setBackgroundColor(self, cmd, color);
}
