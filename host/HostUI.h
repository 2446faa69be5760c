#pragma once
// Helpers for the host's view and controller classes: the common shape of an
// override that runs the superclass's implementation and then the class's
// own work, and small view-making helpers.

#include "host/HostSupport.h"
#include "host/services/WCColorMgr.h"

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/UIViewController.h"

namespace host {

/// An override whose own work runs after the superclass's implementation.
/// `Work` receives the receiver; the registered function has the selector's
/// UIKit signature.
template <class C, void (*Work)(C*) = nullptr>
void afterSuper(C* self, SEL cmd) {
    objc::sendSuper<void>(self, C::class_(), cmd);
    if constexpr (Work != nullptr) Work(self);
}
template <class C, void (*Work)(C*, bool) = nullptr>
void afterSuperBool(C* self, SEL cmd, bool value) {
    objc::sendSuper<void>(self, C::class_(), cmd, value);
    if constexpr (Work != nullptr) Work(self, value);
}
template <class C, void (*Work)(C*, UITraitCollection*) = nullptr>
void afterSuperTraits(C* self, SEL cmd, UITraitCollection* previous) {
    objc::sendSuper<void>(self, C::class_(), cmd, previous);
    if constexpr (Work != nullptr) Work(self, previous);
}
template <class C, void (*Work)(C*) = nullptr>
void afterSuperFrame(C* self, SEL cmd, CGRect frame) {
    objc::sendSuper<void>(self, C::class_(), cmd, frame);
    if constexpr (Work != nullptr) Work(self);
}
template <class C, void (*Work)(C*, UIColor*) = nullptr>
void afterSuperColor(C* self, SEL cmd, UIColor* color) {
    objc::sendSuper<void>(self, C::class_(), cmd, color);
    if constexpr (Work != nullptr) Work(self, color);
}
template <class C, void (*Work)(C*) = nullptr>
void afterSuperOffset(C* self, SEL cmd, CGPoint offset) {
    objc::sendSuper<void>(self, C::class_(), cmd, offset);
    if constexpr (Work != nullptr) Work(self);
}
template <class C>
void afterSuperHighlightAnimated(C* self, SEL cmd, bool highlighted, bool animated) {
    objc::sendSuper<void>(self, C::class_(), cmd, highlighted, animated);
}
template <class C>
void afterSuperImageState(C* self, SEL cmd, UIImage* image, UIControlState state) {
    objc::sendSuper<void>(self, C::class_(), cmd, image, state);
}

/// Registers an override under its selector.
template <class F>
void override_(Class cls, const char* selector, F fn) {
    objc::class_addMethod(cls, objc::sel_registerName(selector), fn);
}

/// A label in the given font size and colour.
Strong<UILabel> label(CGFloat fontSize, UIColor* color, bool bold = false);
/// An image view showing a named host image.
Strong<UIImageView> imageView(std::string_view imageName, CGRect frame = CGRectZero);
/// A frame's right and bottom edges.
inline CGFloat maxX(const CGRect& r) { return r.origin.x + r.size.width; }
inline CGFloat maxY(const CGRect& r) { return r.origin.y + r.size.height; }

} // namespace host
