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
Strong<UILabel> label(CGFloat fontSize, Arg<UIColor> color, bool bold = false);
/// An image view showing a named host image.
Strong<UIImageView> imageView(std::string_view imageName, CGRect frame = CGRectZero);
/// The designated initialiser of a host view: the superclass's, then `Build`.
template <class C, void (*Build)(C*)>
Strong<UIView> initWithFrame(C* self, SEL cmd, CGRect frame) {
    objc::sendSuper<Strong<UIView>>(self, C::class_(), cmd, frame);
    Build(self);
    return Strong<UIView>(self);
}
/// The designated initialiser of a host cell: the superclass's, then `Build`.
template <class C, void (*Build)(C*)>
Strong<UITableViewCell> initWithStyle(C* self, SEL cmd, NSInteger style, NSString* reuseIdentifier) {
    objc::sendSuper<Strong<UITableViewCell>>(self, C::class_(), cmd, style, reuseIdentifier);
    Build(self);
    return Strong<UITableViewCell>(self);
}
/// Adds `child` to `parent` and hands it back, for `m_x = addTo(view, make...)`.
template <class T>
Strong<T> addTo(UIView* parent, Strong<T> child) {
    parent->addSubview(child.get());
    return child;
}
inline CGFloat width(UIView* v) { return v->bounds().size.width; }
inline CGFloat height(UIView* v) { return v->bounds().size.height; }
/// "09:41", "昨天" or "6月3日", as the session list and the chat show times
/// (China time, relative to the data set's "now").
std::string shortTime(double seconds);

/// A frame's right and bottom edges.
inline CGFloat maxX(const CGRect& r) { return r.origin.x + r.size.width; }
inline CGFloat maxY(const CGRect& r) { return r.origin.y + r.size.height; }

} // namespace host
