#include "lustrine/hooks/loader/LSHooks.h"

#include "lustrine/hooks/loader/LSPageBackground.h"
#include "lustrine/hooks/loader/LSStartup.h"
#include "platform/uikit/UITableViewCell.h"

#include <string_view>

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

// --- UIView

void LSHookUIView_setBackgroundColor(UIView* self, SEL cmd, id color) {
    if (!keepsClear(self)) {
        orig_UIView_setBackgroundColor(self, cmd, color);
        return;
    }
    orig_UIView_setBackgroundColor(self, cmd, UIColor::clearColor());
    self->layer()->setBackgroundColor(UIColor::clearColor()->CGColor());
    self->setOpaque(false);
}

// --- CALayer

void LSHookCALayer_setBackgroundColor(CALayer* self, SEL cmd, CGColorRef color) {
    // A view's colour lives on its layer, so the layer of a view kept clear
    // refuses colours set on it directly as well.
    const bool keepClear = self && LSStartupReady() && keepsClear(objc::as<UIView>(self->delegate().get()));
    orig_CALayer_setBackgroundColor(self, cmd, keepClear ? UIColor::clearColor()->CGColor() : color);
}
